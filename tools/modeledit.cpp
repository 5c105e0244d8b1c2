// modeledit <model path> <script> [--png FILE]: edits a saved model as the
// main program's Model Definition task does, one command a line of the
// script, without a window.
//
// The model is read as modelview reads it; the session, the drawing, the
// hit tests, the pick machine and the editing are put together as the main
// window puts them together, the task is entered and view 1 is fitted. Then
// each line runs (blank lines and lines starting with # are skipped):
//
//   menu NAME                 a menu item by control name (mnuElems(6)) or
//                             caption ("Move"), of the model menus, the view
//                             menus or the File menu's model items
//   method pick|window|range|group|displayed|all
//                             the selection method, as its option button
//   range F L S               the "Select By" dialog's answer, queued
//   group G                   the same for a group
//   pick node|element|couple N
//                             a click at the item's projected point
//   window x,y,z x,y,z        a window dragged between two model points
//   key C                     a key typed in the view (one character, or esc)
//   answer ok|cancel|yes|no   the answer to the next question, queued
//   input TEXT                the text of the next input box, queued
//   form NAME field=value ... the next showing of dialog NAME writes these
//                             hand-over values and closes with OK; shown
//                             with nothing queued it is cancelled. The tool
//                             windows frmTRANS and frmCOPY (not in its node
//                             definition mode) close by "Select": the
//                             translation or copy is armed by the method
//                             and runs at once for the methods above 2
//   set field=value ...       hand-over values written at once
//   undo | redo | save        the tool buttons and File > Save (after a
//                             renumbering it asks whether the load cases
//                             follow: queue the answer first)
//   shortcut N VALUE          short-cut command N (1..10, the keys N E S P M
//                             G A C H V) answered VALUE in its input box
//   query node|element|couple N
//                             the entity's query as a short-cut command
//                             makes it: the two status lines printed as the
//                             status bar shows them; an element's listing is
//                             written beside the model while ElemQueryOpen
//                             is set to 1
//   dump                      the modeldump lines of the model as it stands
//                             (a grouped item ends its line with "group N")
//   meshprops                 the section properties of the 3-node elements
//                             the view displays: the listing of the element
//                             properties window as it stands (CR, LF), then
//                             a newline
//   cable E length=L mass=M subs=N show|generate|stiffness|lay [tension=T]
//                             a command of the cable dialog on element E
//                             (unstretched length m, added mass kg/m,
//                             sub-elements, lay bottom tension kN): its list
//                             lines printed; generate writes the chain as
//                             one undo step and the .XIS file; lay asks its
//                             question (queue the answer first)
//   view CODE                 a view command (15, 16, 17: the X-Y, Z-Y and
//                             X-Z plane views)
//   view capture              "Capture View": the active view into the view
//                             record
//   view save N TITLE         the record saved as view N with TITLE (the
//                             view, its index entry and its dimension lines)
//   view open N               view N read and applied: then "title TEXT"
//   dim x|y|z|undo|clear|link|save|read
//                             a command of the " Add Dimensions" dialog,
//                             opened first (creation on, axis Y): an axis
//                             button, "Undo Last", "Remove All" (answer its
//                             question first), "Link" clicked, "S", "R";
//                             then "dimensions COUNT" and one line "dim I
//                             NODE1 NODE2 AXIS OFFX OFFY OFFZ" a line (the
//                             placement values as "##0.000#"); node queries
//                             add the lines
//   case open N               the Load Definition task with load case N read
//                             (empty when its file is missing)
//   apply CODE [inc=N] v0 v1 ...
//                             a load operation: ArmedReals from index 0, the
//                             increment of a copy, then the applier over the
//                             selection of the method, range and pick lines
//   share nodes|elements Wx Wy Wz
//                             the load share: Select over the selection of
//                             the method, range and pick lines, then End
//                             Select (W / N per node, W / L per element)
//   case save                 the load case written
//                             (each of the three prints the load list counts)
//   interp LINE               LINE entered in the command window ("Interp
//                             Command") of the task in hand; each line it
//                             refuses printed as "refused LINE"
//   list FORM                 a load list window (frmNLList, frmNTList,
//                             frmPTLIST, frmEDLIST, frmPRList) as it opens:
//                             "counter" and its counter text, then "line" and
//                             each line of its first page ("message No Loads
//                             Exist" for an empty list)
//   submesh key=value ...     the sub-mesh dialog's Select: keys mode (0
//                             normal, 1 transitions, 2 line), nx, ny, nz,
//                             type, nodes, node, elem (start labels), b1..b6
//                             (bias X first, X last, Y first, Y last, Z
//                             first, Z last), pattern, orient; the others
//                             keep the dialog's defaults. Arms element task
//                             117 and runs the selection of the method and
//                             range lines before it
//   surface system=S dir=D target=T translate=x|y|z
//                             the move-to-surface dialog's Select: the target
//                             system, its coordinate, the target value and
//                             the node's coordinate that moves; arms node
//                             task 16 and runs the selection of the method
//                             and range lines before it
//   roll out|up               the Nodes menu's "Roll Out" or "Roll Up"
//                             (both then print each moved node as "node N
//                             system S local A B C global X Y Z")
//
// A field is a session, editing or active-default value by its name;
// members of an array are written DialogInts(0)=10, DialogReals(1)=4.
//
// Each message, question, input box and status prompt is printed in order
// as "<kind> <text>" (kind message, ask, input or status; an emptied status
// line is "status" alone); at the end the counts line of modeldump. The
// status prompts of opening the model and entering the task are left out. With --png the active view is drawn
// into FILE. Exit status: 0 done, 1 the model cannot be read (or the picture not written), 2 a bad line (its
// number on standard error) or bad arguments.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/draw/offscreen.h"
#include "app/edit/cable_commands.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_services.h"
#include "app/edit/load_application.h"
#include "app/input/transform_input.h"
#include "app/loads/load_lists.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/model_dump.h"
#include "app/model/store/capacities.h"
#include "app/model/store/coord_systems.h"
#include "app/session/model_commands.h"
#include "app/session/operations.h"
#include "app/shell/interp_commands.h"
#include "app/shell/main_session.h"
#include "app/shell/model_menus.h"
#include "app/shell/tasks.h"
#include "app/shell/view_menus.h"
#include "app/views/entity_info.h"
#include "app/views/entity_pick.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "app/views/saved_views.h"
#include "app/views/selection.h"
#include "app/views/short_cut.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"
#include "tools/offscreen_model.h"
#include "ui/image_canvas.h"

namespace {

int Usage()
{
    std::cerr << "usage: modeledit <model path> <script> [--png FILE]\n";
    return 2;
}

// A line that cannot be run.
struct BadLine {
    std::string why;
};

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return s;
}

// A caption as the user reads it: no access-key ampersands, no blanks at
// the ends, any case.
std::string Plain(std::string_view caption)
{
    std::string out;
    for (char ch : caption) {
        if (ch != '&') {
            out += ch;
        }
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return Lower(out.substr(first, out.find_last_not_of(' ') - first + 1));
}

int WholeNumber(const std::string& text)
{
    int v = 0;
    if (const std::string why = dumptools::WholeRefusal(text, -32768, 32767, v); !why.empty()) {
        throw BadLine{"not a whole number: " + text + " (" + why + ")"};
    }
    return v;
}

// A real as the dialogs' number boxes take it: "nan", "inf" and magnitudes
// beyond single precision are no numbers there, and none here.
float RealNumber(const std::string& text)
{
    if (const std::optional<float> v = common::ParseSingle(text)) {
        return *v;
    }
    throw BadLine{"not a number a dialog box takes: " + text};
}

// A value of the cable window, read by the field reader of every text a user
// edits: a word or a typo is refused here, while a number beyond the single
// range reaches the window, whose own check names it.
float CableNumber(const std::string& text)
{
    if (const std::optional<double> v = common::ReadNumberField(text)) {
        return float(*v);
    }
    throw BadLine{"not a number: " + text + " (" + common::FieldRefusal(1, text, false) + ")"};
}

// The values a script may write, by name: 16-bit integers, singles and
// switches, each alone or as an array.
class Fields {
public:
    void Int(const std::string& name, std::int16_t* first, int count = 1)
    {
        ints_[Lower(name)] = {first, count};
    }
    void Int32(const std::string& name, std::int32_t* first, int count = 1)
    {
        longs_[Lower(name)] = {first, count};
    }
    void Real(const std::string& name, float* first, int count = 1) { reals_[Lower(name)] = {first, count}; }
    void Flag(const std::string& name, bool* value) { flags_[Lower(name)] = value; }

    // "Name=value" or "Name(i)=value".
    void Write(const std::string& assignment) const
    {
        const auto eq = assignment.find('=');
        if (eq == std::string::npos || eq == 0) {
            throw BadLine{"not field=value: " + assignment};
        }
        std::string name = Lower(assignment.substr(0, eq));
        const std::string value = assignment.substr(eq + 1);
        int index = 0;
        if (const auto open = name.find('('); open != std::string::npos) {
            if (name.back() != ')') {
                throw BadLine{"bad array member: " + assignment};
            }
            index = WholeNumber(name.substr(open + 1, name.size() - open - 2));
            name.resize(open);
        }
        if (auto it = ints_.find(name); it != ints_.end()) {
            Check(index, it->second.second, assignment);
            it->second.first[index] = std::int16_t(WholeNumber(value));
        } else if (auto l = longs_.find(name); l != longs_.end()) {
            Check(index, l->second.second, assignment);
            l->second.first[index] = WholeNumber(value);
        } else if (auto r = reals_.find(name); r != reals_.end()) {
            Check(index, r->second.second, assignment);
            r->second.first[index] = RealNumber(value);
        } else if (auto f = flags_.find(name); f != flags_.end() && index == 0) {
            *f->second = WholeNumber(value) != 0;
        } else {
            throw BadLine{"no field " + name};
        }
    }

private:
    static void Check(int index, int count, const std::string& assignment)
    {
        if (index < 0 || index >= count) {
            throw BadLine{"index out of range: " + assignment};
        }
    }

    std::map<std::string, std::pair<std::int16_t*, int>> ints_;
    std::map<std::string, std::pair<std::int32_t*, int>> longs_;
    std::map<std::string, std::pair<float*, int>> reals_;
    std::map<std::string, bool*> flags_;
};

// Everything the main window puts together for editing, over the offscreen
// view of the model.
class Driver {
public:
    explicit Driver(draw::OffscreenView& v) : view(v), s(v.session), g(v.graphics)
    {
        pickServices = std::make_unique<views::ViewPickServices>(s, g);
        pick = std::make_unique<views::PickMachine>(s, g, *pickServices);
        entityPick = std::make_unique<views::EntityPick>(s, g, *pick);
        // Several items under the pointer: the one the script names.
        entityPick->ShowList = [this](const std::vector<std::string>&) {
            const auto& found = entityPick->Candidates();
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (found[i].Label == wantedLabel && (wantedKind < 0 || found[i].Kind == wantedKind)) {
                    return std::int16_t(i + 1);
                }
            }
            return std::int16_t(1);
        };
        pickServices->Picker = entityPick.get();
        info = views::InstallEntityInfo(s, g, *pickServices);
        views::InstallSelection(s, g, *pickServices);
        shortCuts = views::InstallShortCuts(s, g, *pickServices);
        savedViews = views::InstallSavedViews(s, g);
        savedViews->SwitchTask = [this](std::int16_t task) { return shell::SwitchTask(s, task); };
        edit::InstallEditServices(s);
        ctx = edit::InstallEditing(s, g, *pick);
        s.services.Forms["frmSELRANGE"] = [this] { AnswerRange(); };
        DeclareFields();
    }

    void Run(const std::vector<std::string>& w, const std::string& line);
    // Prints what was shown since the last call; `statuses` false leaves
    // out the status prompts (those of opening the model and the task).
    void PrintShown(bool statuses = true);

    draw::OffscreenView& view;
    shell::Session& s;
    draw::Graphics& g;
    std::unique_ptr<views::ViewPickServices> pickServices;
    std::unique_ptr<views::PickMachine> pick;
    std::unique_ptr<views::EntityPick> entityPick;
    std::shared_ptr<views::EntityInfo> info;
    std::shared_ptr<views::ShortCuts> shortCuts;
    std::shared_ptr<views::SavedViews> savedViews;
    std::shared_ptr<edit::EditContext> ctx;

private:
    struct RangeAnswer {
        std::int16_t first = 0, last = 0, step = 1, group = 0;
    };

    void DeclareFields();
    void AnswerRange();
    void ShowScriptedForm(const std::string& name);
    void Menu(const std::string& name);
    void Pick(const std::string& kind, int label);
    void Window(const std::string& a, const std::string& b);
    void Click(float x, float y);
    views::PlotPoint PlotOf(float x, float y, float z);
    void SubMesh(const std::vector<std::string>& w);
    void NodeAlign(const std::vector<std::string>& w);
    void CableCommand(const std::vector<std::string>& w);
    void SavedViewCommand(const std::vector<std::string>& w, const std::string& line);
    void DimensionCommand(const std::vector<std::string>& w);
    bool dimensionsOpen_ = false;

    Fields fields_;
    std::deque<RangeAnswer> ranges_;
    std::map<std::string, std::deque<std::vector<std::string>>> forms_;
    std::size_t shown_ = 0;
    std::int16_t wantedLabel = 0;
    int wantedKind = -1;
    views::DragState drag_;
};

void Driver::DeclareFields()
{
    Fields& f = fields_;
    f.Int("DialogMode", &s.DialogMode);
    f.Int("DialogResult", &s.DialogResult);
    f.Int("GenTask", &s.GenTask);
    f.Int("DialogInts", s.DialogInts.data(), int(s.DialogInts.size()));
    f.Int("DialogInts2", &s.DialogInts2);
    f.Int("SelectGroup", &s.SelectGroup);
    f.Int("SelectEntity", &s.SelectEntity);
    f.Int("PickAction", &s.PickAction);
    f.Int("ReverseKind", &s.ReverseKind);
    f.Int("MergeNodesOnly", &s.MergeNodesOnly);
    f.Int("ItemNo", &s.ItemNo);
    f.Int("ApplyBendCoeffs", &s.ApplyBendCoeffs);
    f.Int("BendSegments", &s.BendSegments);
    f.Int("BendStartNode", &s.BendStartNode);
    f.Int("MultiPickOff", &s.MultiPickOff);
    f.Int("PickState", s.PickState.data(), int(s.PickState.size()));
    f.Real("DialogReal", &s.DialogReal);
    f.Real("DialogReals", s.DialogReals.data(), int(s.DialogReals.size()));
    f.Real("ArmedReals", s.ArmedReals.data(), int(s.ArmedReals.size()));
    f.Real("CoincidentTolerance", &s.CoincidentTolerance);
    f.Flag("CoupleMode", &s.CoupleMode);
    f.Int32("ElemQueryOpen", &s.ElemQueryOpen);
    f.Int32("EQOptions", s.EQOptions.data(), int(s.EQOptions.size()));
    f.Int("ActEGroup", s.viewShared.ActEGroup.data(), int(s.viewShared.ActEGroup.size()));

    edit::EditContext& c = *ctx;
    f.Int("CopyCount", &c.CopyCount);
    f.Int("CopyStartLabel", &c.CopyStartLabel);
    f.Int("CopyAttach", &c.CopyAttach);
    f.Int("CopyLabelOffset", &c.CopyLabelOffset);
    f.Int("CopyNodeInc", &c.CopyNodeInc);
    f.Int("CopyNewNodes", &c.CopyNewNodes);
    f.Int("PreserveSequence", &c.PreserveSequence);
    f.Int("ModifyFlags", c.ModifyFlags.data(), int(c.ModifyFlags.size()));
    f.Real("ActCoupleRot", &c.ActCoupleRot);
    f.Int("ActCoupleRefElem", &c.ActCoupleRefElem);
    f.Int("ActCoupleProp", &c.ActCoupleProp);
    f.Int("NextElemLabel", &pick->NextElemLabel);
    f.Int("PickNodeIndex", &pick->PickNodeIndex);

    model::InputState& in = s.store.input;
    f.Int("ActFEType", &in.ActFEType);
    f.Int("ActFENodes", &in.ActFENodes);
    f.Int("ActFENodeVal", &in.ActFENodeVal);
    f.Real("ActFEVal2", &in.ActFEVal2);
    f.Int("ActN3", &in.ActN3);
    f.Real("ActRot", &in.ActRot);
    f.Int("ActGeom", &in.ActGeom);
    f.Int("ActMat", &in.ActMat);
    f.Int("ActCoupleCsys", &in.ActCoupleCsys);
    f.Int("ActTaper", &in.ActTaper);
    f.Int("ActRelZ", &in.ActRelZ);
    f.Int("ActRelY", &in.ActRelY);
    f.Int("ActCon", &in.ActCon);
    f.Int("ActType", &in.ActType);
    f.Real("ActF13", &in.ActF13);
    f.Int("ActCsys", &in.ActCsys);

    model::MdlSharedParams& shared = s.Interpreter().shared;
    f.Real("CopyIncX", &shared.CopyIncX);
    f.Real("CopyIncY", &shared.CopyIncY);
    f.Real("CopyIncZ", &shared.CopyIncZ);
    // Node translation, reflection and alignment.
    f.Real("TranslateX", &shared.TranslateX);
    f.Real("TranslateY", &shared.TranslateY);
    f.Real("TranslateZ", &shared.TranslateZ);
    f.Real("RotateX", &shared.RotateX);
    f.Real("RotateY", &shared.RotateY);
    f.Real("RotateZ", &shared.RotateZ);
    f.Real("ScratchSingle", &shared.ScratchSingle);
    f.Real("ScaleFactors", &in.ScaleFactors[1], 3);
    f.Int("ReflectGlobalAxes", &c.ReflectGlobalAxes);
    f.Int("ReflectLabelOffset", &c.ReflectLabelOffset);
    f.Int("AlignToActCsys", &c.AlignToActCsys);
    f.Int("AlignOperation", &s.AlignOperation);
    f.Int("ModifyOffsetSource", &c.ModifyOffsetSource);
    // Generation, intersection and bend insertion.
    f.Int("DialogInts2Start", &s.DialogInts2Start);
    f.Int("DialogInts3", c.DialogInts3.data(), int(c.DialogInts3.size()));
    f.Int("ArcGeneration", &c.ArcGeneration);
    f.Real("GenDistance", &c.GenDistance);
    f.Flag("UseElemDefaults", &c.UseElemDefaults);
    f.Int("UpdateGroupSets", &s.UpdateGroupSets);
    f.Real("ArcRadius", &shared.ArcRadius);
    f.Int("GenAlignNode", &shared.GenAlignNode);
    f.Real("GenRotation", &shared.GenRotation);
    f.Int("InsertBendMode", &in.InsertBendMode);
    f.Real("InsertBendRadius", &in.InsertBendRadius);
    f.Int("GenNode1", &pick->GenNode1);
    f.Int("GenNode2", &pick->GenNode2);
}

void Driver::AnswerRange()
{
    if (ranges_.empty()) {
        shell::CancelRange(s);
        return;
    }
    const RangeAnswer a = ranges_.front();
    ranges_.pop_front();
    shell::TakeRange(s, a.first, a.last, a.step, a.group);
}

void Driver::ShowScriptedForm(const std::string& name)
{
    auto& queue = forms_[name];
    if (queue.empty()) {
        s.DialogResult = -1;
        return;
    }
    const std::vector<std::string> values = queue.front();
    queue.pop_front();
    // The reflection dialog loads with the command live and its label offset
    // cleared; the script's values come after.
    if (name == "frmREFLECT") {
        s.SelectionActive = 1;
        ctx->ReflectLabelOffset = 0;
    }
    for (const std::string& v : values) {
        fields_.Write(v);
    }
    // The translation and node copy tool windows arm their operation by
    // "Select" as they close.
    const bool copyTool = name == "frmCOPY" && s.DialogMode != input::kNodeDefinitionMode;
    if (name == "frmTRANS" || copyTool) {
        s.SelectEntity = 1;
        s.GenTask = std::int16_t(copyTool ? 3 : 4);
        shell::ArmModelOperation(s, copyTool ? "RunNodeCopy" : "RunNodeTask",
                                 copyTool ? "Node Copy" : "Node Translation");
    }
}

void Driver::PrintShown(bool statuses)
{
    const auto& log = view.prompter.Log();
    for (; shown_ < log.size(); ++shown_) {
        const auto& entry = log[shown_];
        if (!statuses && entry.kind == "status") {
            continue;
        }
        std::cout << entry.kind;
        if (!entry.text.empty()) {
            std::cout << ' ' << entry.text;
        }
        std::cout << '\n';
    }
}

void Driver::Menu(const std::string& name)
{
    // The File menu's model items, when the task shows and enables them.
    static const std::pair<const char*, void (*)(shell::Session&)> fileItems[] = {
        {"mnuCUT(0)", shell::CopySubModel},
        {"mnuCUT(1)", shell::CopyModelEntities},
        {"mnuCUT(2)", shell::Paste},
    };
    std::vector<std::function<void()>> found;
    std::vector<std::string> names;
    const std::string plain = Plain(name);
    for (const shell::MenuItem& m : shell::ModelMenuItems()) {
        if (m.name == name || Plain(m.caption) == plain) {
            found.push_back([this, &m] { shell::RunModelMenuItem(s, m.name); });
            names.push_back(m.name);
        }
    }
    for (const shell::ViewMenuItem& m : shell::ViewMenuItems()) {
        if (m.name == name || Plain(m.caption) == plain) {
            found.push_back([this, &m] {
                shell::ViewMenuHost host;
                m.run(s, host);
            });
            names.push_back(m.name);
        }
    }
    for (const auto& item : fileItems) {
        const char* control = item.first;
        void (*run)(shell::Session&) = item.second;
        if (control == name || Plain(s.controls.Caption(control)) == plain) {
            if (!s.controls.Visible(control) || !s.controls.Enabled(control)) {
                throw BadLine{"menu item " + std::string(control) + " is not enabled in this task"};
            }
            found.push_back([this, run] { run(s); });
            names.push_back(control);
        }
    }
    if (found.empty()) {
        throw BadLine{"no menu item " + name};
    }
    if (found.size() > 1) {
        std::string list;
        for (const std::string& n : names) {
            list += " " + n;
        }
        throw BadLine{"\"" + name + "\" stands in several menus; name one of" + list};
    }
    found.front()();
}

views::PlotPoint Driver::PlotOf(float x, float y, float z)
{
    std::int32_t px = 0, py = 0;
    if (!g.ProjectToPixel(x, y, z, px, py)) {
        throw BadLine{"the point cannot be drawn in the view"};
    }
    // The pick machine's positions: plot pixels of the view, y down.
    return {float(px), float(-py)};
}

void Driver::Click(float x, float y)
{
    pick->MouseDown(views::kButtonLeft, 0, x, y, drag_);
    pick->MouseUp(views::kButtonLeft, 0, x, y);
}

void Driver::Pick(const std::string& kind, int label)
{
    const model::ModelStore& st = s.store;
    float x = 0, y = 0, z = 0;
    const auto nodeAt = [&](int n, float& px, float& py, float& pz) {
        if (!st.NodeX.InRange(n)) {
            throw BadLine{"no node " + std::to_string(n)};
        }
        px = st.NodeX[n], py = st.NodeY[n], pz = st.NodeZ[n];
    };
    std::vector<int> nodes;
    if (kind == "node") {
        if (label < 1 || label > st.NodeCount || st.NodeDefined[label] == 0) {
            throw BadLine{"no node " + std::to_string(label)};
        }
        nodes = {label};
        wantedKind = 0;
    } else if (kind == "element") {
        if (label < 1 || label > st.ElementCount) {
            throw BadLine{"no element " + std::to_string(label)};
        }
        if (st.ElemType[label] > 29) {
            for (int j = 1; j <= st.ElemNodeCount[label] && j <= st.ElemNodes.Hi1(); ++j) {
                if (st.ElemNodes(j, label) > 0) {
                    nodes.push_back(st.ElemNodes(j, label));
                }
            }
        } else {
            nodes = {st.ElemNode1[label], st.ElemNode2[label]};
        }
        wantedKind = 1;
    } else if (kind == "couple") {
        if (label < 1 || label > st.CoupleCount) {
            throw BadLine{"no couple " + std::to_string(label)};
        }
        nodes = {st.CoupleNode1[label]};
        if (st.CoupleNode2[label] > 0) {
            nodes.push_back(st.CoupleNode2[label]);
        }
        wantedKind = 2;
    } else {
        throw BadLine{"pick node, element or couple"};
    }
    // An item's point: a node itself, the middle of a line or couple, the
    // centroid of a node list.
    for (int n : nodes) {
        float px = 0, py = 0, pz = 0;
        nodeAt(n, px, py, pz);
        x += px, y += py, z += pz;
    }
    if (nodes.empty()) {
        throw BadLine{kind + " " + std::to_string(label) + " has no nodes"};
    }
    const float k = float(nodes.size());
    const views::PlotPoint p = PlotOf(x / k, y / k, z / k);
    wantedLabel = std::int16_t(label);
    Click(p.X, p.Y);
    wantedLabel = 0;
    wantedKind = -1;
}

void Driver::Window(const std::string& a, const std::string& b)
{
    const auto point = [](const std::string& text) {
        std::vector<float> v;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, ',');) {
            v.push_back(RealNumber(part));
        }
        if (v.size() != 3) {
            throw BadLine{"a corner is x,y,z: " + text};
        }
        return v;
    };
    const std::vector<float> p = point(a), q = point(b);
    const views::PlotPoint from = PlotOf(p[0], p[1], p[2]);
    const views::PlotPoint to = PlotOf(q[0], q[1], q[2]);
    pick->MouseDown(views::kButtonLeft, 0, from.X, from.Y, drag_);
    pick->MouseUp(views::kButtonLeft, 0, from.X, from.Y);
    pick->MouseMove(0, 0, to.X, to.Y, drag_);
    Click(to.X, to.Y);
}

void Driver::CableCommand(const std::vector<std::string>& w)
{
    if (w.size() < 3) {
        throw BadLine{"cable E length=L mass=M subs=N show|generate|stiffness|lay [tension=T]"};
    }
    edit::CableRequest r;
    r.element = WholeNumber(w[1]);
    int command = -1;
    static const char* const commands[] = {"show", "generate", "stiffness", "lay"};
    for (std::size_t i = 2; i < w.size(); ++i) {
        const std::string& item = w[i];
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            for (int k = 0; k < 4; ++k) {
                if (Lower(item) == commands[k]) {
                    command = k;
                }
            }
            if (command < 0) {
                throw BadLine{"not a cable command: " + item};
            }
            continue;
        }
        const std::string key = Lower(item.substr(0, eq)), value = item.substr(eq + 1);
        if (key == "length") {
            r.length = CableNumber(value);
        } else if (key == "mass") {
            r.mass = CableNumber(value);
        } else if (key == "subs") {
            r.subs = value;
        } else if (key == "tension") {
            r.bottomTension = value;
        } else {
            throw BadLine{"not a cable key: " + key};
        }
    }
    if (command < 0) {
        throw BadLine{"cable needs show, generate, stiffness or lay"};
    }
    r.command = command;
    const edit::CableOutcome out = edit::RunCableCommand(*ctx, r);
    PrintShown();
    for (const std::string& line : out.list) {
        std::cout << line << '\n';
    }
    if (!out.newLength.empty()) {
        std::cout << "length " << out.newLength << '\n';
    }
}

void Driver::SavedViewCommand(const std::vector<std::string>& w, const std::string& line)
{
    if (w[1] == "capture") {
        if (w.size() != 2) {
            throw BadLine{"view capture takes no value"};
        }
        savedViews->CaptureViewRecord();
        return;
    }
    if (w.size() < 3 || (w[1] == "open" && w.size() != 3)) {
        throw BadLine{"view save N TITLE or view open N"};
    }
    const int n = WholeNumber(w[2]);
    if (n < 0 || n > s.store.MaxNamedSets) {
        throw BadLine{"a view number is 0.." + std::to_string(s.store.MaxNamedSets)};
    }
    if (w[1] == "save") {
        // The title: the rest of the line after the number.
        const std::size_t at = line.find(w[2], line.find("save") + 4) + w[2].size();
        const std::string title = at < line.size() ? line.substr(at) : std::string();
        s.loads.CurNamedSet = loads::ReadNamedSet(s.store.ModelPath, loads::kSavedViewIndex, n);
        savedViews->SavedView(1, std::int16_t(n), title);
        return;
    }
    if (savedViews->SavedView(0, std::int16_t(n), {})) {
        PrintShown();
        std::cout << "title " << s.views.at(std::size_t(s.CurView)).ViewTitle << "\n";
    }
}

void Driver::DimensionCommand(const std::vector<std::string>& w)
{
    if (w.size() != 2) {
        throw BadLine{"dim x|y|z|undo|clear|link|save|read"};
    }
    if (!dimensionsOpen_) {
        // The dialog as it loads: creation on, the Y axis chosen.
        savedViews->DimActiveSwitch(true);
        savedViews->DimAxis(1);
        dimensionsOpen_ = true;
    }
    const std::string& c = w[1];
    if (c == "x" || c == "y" || c == "z") {
        savedViews->DimAxis(c[0] - 'x');
    } else if (c == "undo") {
        savedViews->DimUndo();
    } else if (c == "clear") {
        savedViews->DimRemoveAll(false);
    } else if (c == "link") {
        savedViews->DimLinkSwitch(g.DimLink == 0);
    } else if (c == "save") {
        savedViews->DimSaveScratch();
    } else if (c == "read") {
        savedViews->DimRestoreScratch();
    } else {
        throw BadLine{"dim x|y|z|undo|clear|link|save|read"};
    }
    PrintShown();
    std::cout << "dimensions " << g.DimCount << "\n";
    for (int i = 1; i <= g.DimCount; ++i) {
        const draw::Graphics::DimensionLine& d = g.DimLines[std::size_t(i)];
        std::cout << "dim " << i << ' ' << d.Node1 << ' ' << d.Node2 << ' ' << d.Kind << ' '
                  << common::FormatSingle(d.Off[0], "##0.000#") << ' '
                  << common::FormatSingle(d.Off[1], "##0.000#") << ' '
                  << common::FormatSingle(d.Off[2], "##0.000#") << "\n";
    }
}

void Driver::SubMesh(const std::vector<std::string>& w)
{
    // The dialog as it loads: its form defaults, the active element type and
    // node count, the next free labels.
    const model::ModelStore& st = s.store;
    std::map<std::string, float> v = {{"mode", 0},
                                      {"nx", 5},
                                      {"ny", 5},
                                      {"nz", 3},
                                      {"type", float(st.input.ActFEType)},
                                      {"nodes", float(st.input.ActFENodes)},
                                      {"node", float(st.NodeCount + 1)},
                                      {"elem", float(st.ElementCount + 1)},
                                      {"pattern", 1},
                                      {"orient", 1}};
    for (int k = 1; k <= 6; ++k) {
        v["b" + std::to_string(k)] = 1;
    }
    bool nodesGiven = false;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const auto eq = w[i].find('=');
        const std::string key = Lower(w[i].substr(0, eq == std::string::npos ? 0 : eq));
        if (eq == std::string::npos || v.find(key) == v.end()) {
            throw BadLine{
                "submesh takes mode, nx, ny, nz, type, nodes, node, elem, b1..b6, pattern and orient: " +
                w[i]};
        }
        float value = RealNumber(w[i].substr(eq + 1));
        // A zero typed into a field is replaced when the field loses the
        // focus: the type by 50, the node count by 4, the others by 1.
        if (value == 0 && key != "mode") {
            value = key == "type" ? 50.0f : (key == "nodes" ? 4.0f : 1.0f);
        }
        v[key] = value;
        nodesGiven = nodesGiven || key == "nodes";
    }
    const int mode = int(v["mode"]);
    if (v["mode"] != float(mode) || mode < 0 || mode > 2) {
        throw BadLine{"submesh mode is 0, 1 or 2"};
    }
    if (mode == 2 && !nodesGiven) {
        v["nodes"] = 2;
    }
    // SetDef.
    const char* const reals[] = {"nx", "ny", "type", "nodes", "node", "elem"};
    for (int k = 1; k <= 6; ++k) {
        ctx->SubMeshReals[std::size_t(k)] = v[reals[k - 1]];
        ctx->EndForces[std::size_t(k)] = v["b" + std::to_string(k)];
    }
    const float nz = v["nz"];
    if (nz < -32768 || nz > 32767) {
        throw BadLine{"submesh nz out of range"};
    }
    ctx->SubMeshDivZ = std::int16_t(common::RoundHalfEven(double(nz)));
    ctx->TransitionMesh = mode == 1 ? 1 : 0;
    if (mode == 1) {
        ctx->SubMeshReals[0] = v["pattern"];
        ctx->SubMeshReals[1] = v["orient"];
    }
    s.SelectEntity = 2;
    s.GenTask = 117;
    shell::ArmModelOperation(s, "RunElementTask", "Sub Mesh");
}

void Driver::NodeAlign(const std::vector<std::string>& w)
{
    model::ModelStore& st = s.store;
    // What each node was, to tell the moved ones afterwards.
    std::vector<std::array<float, 7>> before;
    for (int n = 0; n <= st.NodeCount; ++n) {
        before.push_back({float(st.NodeCsys[n]), st.NodeLocal(1, n), st.NodeLocal(2, n), st.NodeLocal(3, n),
                          st.NodeX[n], st.NodeY[n], st.NodeZ[n]});
    }
    if (w[0] == "roll") {
        if (w.size() != 2 || (w[1] != "out" && w[1] != "up")) {
            throw BadLine{"roll out or roll up"};
        }
        Menu(w[1] == "out" ? "Roll Out" : "Roll Up");
    } else {
        std::map<std::string, std::string> v;
        for (std::size_t i = 1; i < w.size(); ++i) {
            const auto eq = w[i].find('=');
            const std::string key = Lower(w[i].substr(0, eq == std::string::npos ? 0 : eq));
            if (eq == std::string::npos ||
                (key != "system" && key != "dir" && key != "target" && key != "translate")) {
                throw BadLine{"surface takes system, dir, target and translate: " + w[i]};
            }
            v[key] = w[i].substr(eq + 1);
        }
        if (v.size() != 4) {
            throw BadLine{"surface system=S dir=D target=T translate=x|y|z"};
        }
        const int system = WholeNumber(v["system"]), dir = WholeNumber(v["dir"]);
        const std::string axis = Lower(v["translate"]);
        if (system < 0 || system > model::kMaxCoordSys || dir < 1 || dir > 3 ||
            (axis != "x" && axis != "y" && axis != "z")) {
            throw BadLine{"surface: system 0..20, dir 1..3, translate x, y or z"};
        }
        s.SurfaceCsys = std::int16_t(system);
        s.SurfaceCoordDir = dir;
        s.SurfaceCoord = RealNumber(v["target"]);
        s.SurfaceMoveDir = axis[0] - 'x' + 1;
        s.AlignOperation = 1;
        s.SelectEntity = 1;
        s.GenTask = 16;
        shell::ArmModelOperation(s, "RunNodeTask", "Node Align");
    }
    PrintShown();
    const auto number = [](float x) { return common::FormatSingle(x, "0.0###"); };
    for (int n = 1; n <= st.NodeCount && std::size_t(n) < before.size(); ++n) {
        const std::array<float, 7> now = {
            float(st.NodeCsys[n]), st.NodeLocal(1, n), st.NodeLocal(2, n), st.NodeLocal(3, n),
            st.NodeX[n],           st.NodeY[n],        st.NodeZ[n]};
        if (st.NodeDefined[n] == 0 || now == before[std::size_t(n)]) {
            continue;
        }
        std::cout << "node " << n << " system " << st.NodeCsys[n] << " local " << number(now[1]) << ' '
                  << number(now[2]) << ' ' << number(now[3]) << " global " << number(now[4]) << ' '
                  << number(now[5]) << ' ' << number(now[6]) << '\n';
    }
}

void Driver::Run(const std::vector<std::string>& w, const std::string& line)
{
    const std::string& cmd = w[0];
    const auto need = [&](std::size_t n) {
        if (w.size() != n) {
            throw BadLine{cmd + " takes " + std::to_string(n - 1) + " value(s)"};
        }
    };
    if (cmd == "menu") {
        if (w.size() < 2) {
            throw BadLine{"menu takes a name"};
        }
        std::string name = line.substr(line.find("menu") + 4);
        name = name.substr(name.find_first_not_of(' '));
        Menu(name);
    } else if (cmd == "method") {
        need(2);
        static const char* const methods[] = {"pick", "window", "range", "group", "displayed", "all"};
        const auto it = std::find(std::begin(methods), std::end(methods), w[1]);
        if (it == std::end(methods)) {
            throw BadLine{"no selection method " + w[1]};
        }
        shell::SelectMethod(s, std::int16_t(it - std::begin(methods) + 1));
    } else if (cmd == "range") {
        need(4);
        ranges_.push_back({std::int16_t(WholeNumber(w[1])), std::int16_t(WholeNumber(w[2])),
                           std::int16_t(WholeNumber(w[3])), 0});
    } else if (cmd == "group") {
        need(2);
        ranges_.push_back({0, 0, 1, std::int16_t(WholeNumber(w[1]))});
    } else if (cmd == "pick") {
        need(3);
        Pick(w[1], WholeNumber(w[2]));
    } else if (cmd == "window") {
        need(3);
        Window(w[1], w[2]);
    } else if (cmd == "key") {
        need(2);
        if (Lower(w[1]) == "esc") {
            pick->KeyPress(27);
        } else if (w[1].size() == 1) {
            pick->KeyPress(static_cast<unsigned char>(w[1][0]));
        } else {
            throw BadLine{"a key is one character or esc"};
        }
    } else if (cmd == "answer") {
        need(2);
        static const std::pair<const char*, common::Answer> answers[] = {{"ok", common::Answer::Ok},
                                                                         {"cancel", common::Answer::Cancel},
                                                                         {"yes", common::Answer::Yes},
                                                                         {"no", common::Answer::No}};
        bool known = false;
        for (const auto& [word, answer] : answers) {
            if (w[1] == word) {
                view.prompter.QueueAnswer(answer);
                known = true;
            }
        }
        if (!known) {
            throw BadLine{"answer ok, cancel, yes or no"};
        }
    } else if (cmd == "shortcut") {
        need(3);
        const int command = WholeNumber(w[1]);
        if (command < 1 || command > 10) {
            throw BadLine{"shortcut command 1..10"};
        }
        view.prompter.QueueText(w[2]);
        std::int16_t c = std::int16_t(command), value = 0;
        shortCuts->ShortCutMenu(c, value);
    } else if (cmd == "query") {
        need(3);
        const int label = WholeNumber(w[2]);
        const model::ModelStore& st = s.store;
        const std::string& kind = w[1];
        const int last = kind == "node"      ? st.MaxNodes + 1
                         : kind == "element" ? st.ElementCount
                                             : st.CoupleCount;
        if ((kind != "node" && kind != "element" && kind != "couple") || label < 1 || label > last) {
            throw BadLine{"query node|element|couple N of the model"};
        }
        std::int16_t n = std::int16_t(-label);
        if (kind == "node") {
            info->ShowNodeInfo(n);
        } else {
            std::int16_t k = kind == "element" ? 1 : 2;
            info->ShowElementInfo(n, k);
        }
        PrintShown();
        for (const std::string& text : views::StatusBarTexts(s.StatusBar)) {
            std::cout << text << "\n";
        }
    } else if (cmd == "cable") {
        CableCommand(w);
    } else if (cmd == "meshprops") {
        need(1);
        std::cout << s.services.MeshSectionProps() << "\n";
    } else if (cmd == "dump") {
        need(1);
        PrintShown();
        model::DumpModel(view.store, std::cout);
    } else if (cmd == "input") {
        std::string text = line.substr(line.find("input") + 5);
        if (!text.empty() && text[0] == ' ') {
            text.erase(0, 1);
        }
        view.prompter.QueueText(text);
    } else if (cmd == "interp") {
        std::string text = line.substr(line.find("interp") + 6);
        if (!text.empty() && text[0] == ' ') {
            text.erase(0, 1);
        }
        const std::vector<std::string> refused = shell::InterpretTypedLines(s, text, false);
        PrintShown();
        for (const std::string& r : refused) {
            std::cout << "refused " << r << '\n';
        }
    } else if (cmd == "form") {
        if (w.size() < 2) {
            throw BadLine{"form takes a dialog name"};
        }
        const std::vector<std::string> values(w.begin() + 2, w.end());
        for (const std::string& v : values) {
            if (v.find('=') == std::string::npos) {
                throw BadLine{"not field=value: " + v};
            }
        }
        forms_[w[1]].push_back(values);
        const std::string name = w[1];
        s.services.Forms[name] = [this, name] { ShowScriptedForm(name); };
    } else if (cmd == "set") {
        if (w.size() < 2) {
            throw BadLine{"set takes field=value"};
        }
        for (std::size_t i = 1; i < w.size(); ++i) {
            fields_.Write(w[i]);
        }
    } else if (cmd == "undo") {
        need(1);
        s.RunOperation("UndoStep", "Undo");
    } else if (cmd == "redo") {
        need(1);
        s.RunOperation("RedoStep", "Re-do");
    } else if (cmd == "save") {
        need(1);
        shell::SaveCurrentModel(s);
    } else if (cmd == "view" && w.size() >= 2 && (w[1] == "capture" || w[1] == "save" || w[1] == "open")) {
        SavedViewCommand(w, line);
    } else if (cmd == "dim") {
        DimensionCommand(w);
    } else if (cmd == "view") {
        need(2);
        const int code = WholeNumber(w[1]);
        if (code < 0 || code > 18) {
            throw BadLine{"view command 0..18"};
        }
        g.ViewCommand(std::int16_t(code));
    } else if (cmd == "submesh") {
        SubMesh(w);
    } else if (cmd == "surface" || cmd == "roll") {
        NodeAlign(w);
    } else if (cmd == "list") {
        need(2);
        const std::optional<loads::LoadListKind> kind = loads::ListKindOfForm(w[1]);
        if (!kind) {
            throw BadLine{"no load list " + w[1]};
        }
        const int count = loads::ListCount(s.store, *kind);
        if (count == 0) {
            s.prompter.Message("No Loads Exist", shell::kProduct);
            PrintShown();
            return;
        }
        const int length = loads::ListLength(s.store, *kind);
        const int page =
            *kind == loads::LoadListKind::ElemThermal ? length : loads::ListPages(length).LargeChange;
        std::cout << "counter " << loads::ListCounter(*kind, count, false) << '\n';
        for (const std::string& line : loads::ListPage(s.store, *kind, 1, page, false)) {
            std::cout << "line " << line << '\n';
        }
    } else if (cmd == "case" || cmd == "apply" || cmd == "share") {
        if (cmd == "case" && w.size() == 3 && w[1] == "open" && s.TaskMode != shell::kTaskLoadDefinition &&
            !shell::SwitchTask(s, shell::kTaskLoadDefinition)) {
            throw BadLine{"the Load Definition task cannot be entered"};
        }
        try {
            const std::vector<std::string> counts = edit::RunLoadScriptLine(*ctx, w);
            PrintShown();  // what the operation said, before its counts
            for (const std::string& out : counts) {
                std::cout << out << '\n';
            }
        } catch (const std::invalid_argument& e) {
            throw BadLine{e.what()};
        }
    } else {
        throw BadLine{"unknown command " + cmd};
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string png;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--png") {
            if (i + 1 >= argc) {
                return Usage();
            }
            png = argv[++i];
        } else {
            args.emplace_back(argv[i]);
        }
    }
    if (args.size() != 2) {
        return Usage();
    }
    const std::string& modelPath = args[0];
    std::ifstream script(args[1], std::ios::binary);
    if (!script) {
        std::cerr << "modeledit: the script " << args[1] << " cannot be read\n";
        return 2;
    }
    if (dumptools::ModelLocked("modeledit", modelPath)) {
        return 1;
    }
    const dumptools::ScratchGuard scratch(modelPath);
    namespace fs = std::filesystem;
    ui::EnsureApplication();
    const common::ModelNames names = common::SplitModelPath(modelPath);
    ui::ImageCanvas canvas(1200, 800, gfx::kBlack);
    int status = 0;
    {
        draw::OffscreenView view(modelPath, model::ReadCapacities(fs::path(names.ModelDir) / "config.ini"),
                                 &canvas);
        // Messages are printed in order on standard output instead.
        view.prompter.echoToStderr = false;
        shell::PrepareMainSession(view.session);
        if (!view.Open()) {
            // What the read said: which file is damaged, and how.
            for (std::string m : view.prompter.Messages()) {
                // A message box breaks its lines with carriage returns.
                std::replace(m.begin(), m.end(), '\r', '\n');
                std::cerr << "modeledit: " << m << "\n";
            }
            std::cerr << "modeledit: " << modelPath << " could not be read\n";
            return 1;
        }
        Driver d(view);
        shell::SwitchTask(view.session, shell::kTaskModelDefinition);
        view.graphics.ViewCommand(2);
        d.PrintShown(false);
        std::string line;
        int number = 0;
        while (std::getline(script, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::vector<std::string> w = Words(line);
            if (w.empty() || w[0][0] == '#') {
                continue;
            }
            try {
                d.Run(w, line);
            } catch (const BadLine& bad) {
                d.PrintShown();
                std::cerr << "modeledit: line " << number << ": " << bad.why << "\n";
                status = 2;
                break;
            }
            d.PrintShown();
        }
        if (status == 0) {
            std::ostringstream dump;
            model::DumpModel(view.store, dump);
            std::istringstream lines(dump.str());
            for (std::string l; std::getline(lines, l);) {
                if (l.rfind("Counts ", 0) == 0) {
                    std::cout << l << "\n";
                }
            }
            if (!png.empty()) {
                view.graphics.ViewCommand(0);
                if (!canvas.SavePng(png)) {
                    std::cerr << "modeledit: the picture could not be written to " << png << "\n";
                    status = 1;
                }
            }
        }
    }
    std::cout.flush();
    return status;
}
