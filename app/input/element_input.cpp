#include "app/input/element_input.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/deletion.h"
#include "app/edit/edit_context.h"
#include "app/edit/element_picking.h"
#include "app/edit/entry_checks.h"
#include "app/edit/label_carry.h"
#include "app/input/node_list.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/element_types.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace input {

using edit::NamedNodesDefined;
using edit::PropertyCodesGiven;

namespace {

constexpr std::int16_t kElementQuery = 4, kFirstNode = 11, kNodeList = 15;
constexpr std::int16_t kCreate = 1;

// The overwrite question, with what goes with the members written over
// (`notice`) when something does.
bool AskOverwrite(edit::EditContext& c, const std::string& notice = {})
{
    const std::string text =
        notice.empty() ? std::string(kOverwriteText) : kOverwriteText + ("\r\r" + notice);
    return c.s.prompter.Ask(text, kOverwriteTitle, common::Buttons::YesNo) == common::Answer::Yes;
}

// The member standing at `e` that an entry whose print is `after` writes
// over (none when the same member is entered again, other fields and all):
// it goes as an element line over the label takes it.
std::vector<std::int16_t> WrittenOver(const model::ModelStore& st, std::int16_t e,
                                      const model::ItemPrint& after)
{
    std::vector<std::int16_t> standing = edit::StandingElements(st, {e});
    if (!standing.empty() && model::ElementPrint(st, e) == after) {
        standing.clear();
    }
    return standing;
}

// The entry's question when `ask`, naming what goes with the member it
// writes over and the nodes it leaves that the new one (on `joining`) does
// not join. False: the user declined.
bool OverwriteAccepted(edit::EditContext& c, bool ask, const std::vector<std::int16_t>& over,
                       const std::vector<std::int16_t>& joining)
{
    return !ask || AskOverwrite(c, edit::ReplacedNotice(c.s, over, {}, joining));
}

// Within the entry's undo step: the member written over taken away, journalled;
// unless the question named them, what goes with it at the save, the offsets
// that go with it and the nodes it leaves with loads are named as an element
// line over its label names them.
void TakeWrittenOver(edit::EditContext& c, const std::vector<std::int16_t>& over, bool asked,
                     const std::vector<std::int16_t>& joining)
{
    std::vector<std::pair<bool, std::int16_t>> held;
    for (const std::int16_t e : over) {
        for (const int n : model::NodesOf(c.st, model::LabelKind::Element, e)) {
            held.emplace_back(false, std::int16_t(n));
        }
    }
    const std::string freed =
        asked ? std::string()
              : edit::JoinedNotices(edit::EntriesGoingNotice(c.s, "replaced", over),
                                    edit::DeletionFreedNotice(c.s, held, over, {}, "replaced", joining));
    const std::vector<std::string> released = edit::RemoveReplaced(c, over);
    if (asked) {
        return;
    }
    if (const std::string told = edit::JoinedNotices(
            released.empty() ? std::string() : edit::OffsetsNotice(released, "deleted", edit::kGlobalAxes),
            freed);
        !told.empty()) {
        c.s.prompter.Message(told, shell::kProduct, common::Icon::Information);
    }
}

// A command armed by a menu or another window (a Delete waiting for its
// pick) while an element is entered by typing: the entry runs as the
// dialogs' own creation, and the command is given back as it was, for an
// entry ends only the dialogs' own pick.
class OtherCommand {
public:
    explicit OtherCommand(shell::Session& s)
        : s_(s),
          held_(s.GenTask != 0 && s.GenTask != kCreate),
          task_(s.GenTask),
          state_(s.PickState[0]),
          status_(s.StatusPrompt)
    {
    }
    ~OtherCommand()
    {
        if (held_) {
            s_.GenTask = task_;
            s_.PickState[0] = state_;
            s_.SetStatus(status_);
        }
    }
    bool Held() const { return held_; }

private:
    shell::Session& s_;
    bool held_;
    std::int16_t task_, state_;
    std::string status_;
};

// The start of "Enter" in both dialogs: the dialogs' own pick in progress is
// abandoned (the element query keeps its state) and the status line is
// cleared; another command's pick goes on.
void LeavePicking(edit::EditContext& c, const OtherCommand& other)
{
    if (!other.Held() && c.s.PickState[0] != kElementQuery) {
        c.s.PickState[0] = 0;
        c.s.SetStatus("");
    }
}

bool LabelUsable(const edit::EditContext& c, std::int32_t label)
{
    return label >= 1 && label <= c.st.MaxElems;
}

std::string Fmt(std::int32_t v, const char* pattern)
{
    return common::FormatSingle(float(v), pattern);
}

// The steps "Pick Nodes" of both dialogs share: the label checked, the
// overwrite question where `ask` wants it for the label, the prompt, the
// dialog's defaults, and pick state `state` for creating elements from node
// 1 on (a GenTask left by an element move would make the picks a move).
bool ArmCreationPick(edit::EditContext& c, std::string_view labelText,
                     const std::function<bool(std::int32_t)>& ask, std::int16_t state,
                     const std::string& prompt, const std::function<void()>& applyDefaults)
{
    c.s.SetStatus("");
    const std::int32_t e = FieldInt32(labelText);
    if (!LabelUsable(c, e)) {
        edit::CheckElemLabel(c);
        return false;
    }
    if (ask(e) && !AskOverwrite(c)) {
        c.s.PickState[0] = 0;
        return false;
    }
    c.pick.PickNodeIndex = 1;
    c.s.SetStatus(prompt + std::string(labelText));
    if (applyDefaults) {
        applyDefaults();
    }
    if (!PropertyCodesGiven(c, e)) {
        c.s.SetStatus("");
        c.s.PickState[0] = 0;
        return false;
    }
    c.pick.NextElemLabel = std::int16_t(e);
    c.s.CoupleMode = false;
    c.s.GenTask = kCreate;
    c.s.PickState[0] = state;
    return true;
}

}  // namespace

// ---- numeric fields -------------------------------------------------------------

std::int32_t FieldInt32(std::string_view text)
{
    if (common::Trim(text).empty()) {
        return 0;
    }
    // Read whole by the reader of typed texts: a word, a typo or a fraction is
    // no label, and lies below every range the fields take.
    const std::optional<double> read = common::ReadNumberField(text);
    if (!read || *read != std::floor(*read)) {
        return -32769;
    }
    const double v = *read;
    if (!(v >= -32768.0)) {
        return -32769;
    }
    if (v > 32767.0) {
        return 32768;
    }
    return std::int32_t(v);
}

std::optional<std::int16_t> FieldInt16(std::string_view text)
{
    const std::int32_t v = FieldInt32(text);
    if (v < -32768 || v > 32767) {
        return std::nullopt;
    }
    return std::int16_t(v);
}

// ---- type lists ----------------------------------------------------------------------

const std::array<const char*, 8> kBeamTypeEntries = {
    "0   -  Linear",
    "2  -   Linear Bend",
    "3  -   Linear Bend",
    "6  -   General Non-Linear GNL",
    "7   -  Beam - Ground Supp GNL",
    "8   -  Beam - Non-linear Supp GNL",
    "15  -  Spar",
    "16  -  Elast Large Disp/StrStif",
};

const std::array<const char*, 8> kSolidTypeEntries = {
    "30  -  2-D Plane Solid (3,4 & 8 Node)", "40  -  Axisymmetric Solid (3,4 & 8 Node)",
    "50  -  Thin Shell(3 & 4 Node)",         "51  -  Thick Shell(3,4 & 8 Node)",
    "53  -  Thin Shell LDisp(3 & 4 Node)",   "60  -  Membrane Shell (3,4 & 8 Node)",
    "70  -  3-D Solid Hex (8 Node)",         "71  -  3-D Solid Tetra (4 & 10 Node)",
};

std::optional<std::string> NodeCountForType(std::string_view type)
{
    if (type == "50" || type == "51" || type == "71") {
        return "4";
    }
    if (type == "70") {
        return "8";
    }
    return std::nullopt;
}

std::optional<std::string> CorrectedNodeCount(std::string_view nn)
{
    if (nn.empty()) {
        return std::nullopt;
    }
    const std::int32_t v = FieldInt32(nn);
    if (v < 1 || v > 10 || v == 5 || v == 7) {
        return "4";
    }
    return std::nullopt;
}

// ---- existing elements --------------------------------------------------------------

bool IsLineElement(const model::ModelStore& st, std::int32_t label)
{
    return st.ElemNode1.InRange(label) && st.ElemNode1[label] != st.ElemNode2[label];
}

bool IsNodeListElement(const model::ModelStore& st, std::int32_t label)
{
    return st.ElemType.InRange(label) && st.ElemType[label] >= 30;
}

bool ElementDefined(const model::ModelStore& st, std::int32_t label)
{
    return label >= 1 && (IsLineElement(st, label) || IsNodeListElement(st, label));
}

// ---- beam element entry -------------------------------------------------------------

EntryResult EnterBeamElement(edit::EditContext& c, std::int16_t node1, std::int16_t node2,
                             bool overwriteCheck)
{
    model::ModelStore& st = c.st;
    const OtherCommand other(c.s);
    LeavePicking(c, other);
    if (node1 == 0 || node2 == 0 || node1 == node2) {
        return EntryResult::Nothing;
    }
    const std::int16_t e = c.pick.NextElemLabel;
    // Label 0 is the scratch element of previews.
    if (!LabelUsable(c, e) || node1 < 0 || node2 < 0 || node1 > st.MaxNodes || node2 > st.MaxNodes) {
        edit::CheckElemLabel(c);
        return EntryResult::Refused;
    }
    // An element on a label without a node would be stored, drawn and saved,
    // and only the solver would refuse the model.
    if (!NamedNodesDefined(c, {node1, node2, st.input.ActN3})) {
        return EntryResult::Refused;
    }
    if (!PropertyCodesGiven(c, e)) {
        return EntryResult::Refused;
    }
    // Release codes 0 to 3 only, as the preparation takes them.
    if (const std::string why = model::ReleaseCodeMisfit(e, st.input.ActType, st.input.ActGeom,
                                                         st.input.ActRelZ, st.input.ActRelY);
        !why.empty()) {
        c.s.prompter.Message(why);
        return EntryResult::Refused;
    }
    const std::vector<std::int16_t> over = WrittenOver(st, e, model::ElementPrintOf(0, node1, node2));
    const bool ask = overwriteCheck && (IsLineElement(st, e) || IsNodeListElement(st, e));
    if (!OverwriteAccepted(c, ask, over, {node1, node2})) {
        return EntryResult::Refused;
    }
    const model::InputState& in = st.input;
    if (IsLineElement(st, e) && e <= st.ElementCount && st.ElemType[e] == 0 && st.ElemNode1[e] == node1 &&
        st.ElemNode2[e] == node2 && st.ElemNode3[e] == in.ActN3 &&
        edit::SameStored(st.ElemRot[e], in.ActRot) && st.ElemGeom[e] == in.ActGeom &&
        st.ElemMat[e] == in.ActMat && st.ElemTaper[e] == in.ActTaper && st.ElemRelZ[e] == in.ActRelZ &&
        st.ElemRelY[e] == in.ActRelY && st.ElemCon[e] == in.ActCon && st.BeamType[e] == in.ActType &&
        edit::SameStored(st.ElemBendRadius[e], in.ActF13) &&
        (st.ElemGroup[e] != 0 || c.s.viewShared.ActEGroup[0] == 0) && st.ElemVisible[e] == 1) {
        // The element as it stands, entered again: nothing is stored or
        // marked; the entry goes on to the next label as after a store.
        c.NextElemNode1 = node2;
        c.NextElemNode2 = std::int16_t(std::min<std::int32_t>(node2 + 1, 32767));
        c.pick.NextElemLabel = std::int16_t(e + 1);
        c.LeaveElemInputLabel(c.pick.NextElemLabel);
        return EntryResult::Stored;
    }
    c.journal.OpenStep();
    c.journal.JournalElement(e);
    // Another member standing on the label goes first, as a deletion takes
    // it: nothing of it (its node list, offsets, group) stays for the new one.
    TakeWrittenOver(c, over, ask, {node1, node2});
    st.ElemNode1[e] = node1;
    st.ElemNode2[e] = node2;
    st.ElemCleared[e] = 0;
    c.NextElemNode1 = node2;
    c.NextElemNode2 = std::int16_t(std::min<std::int32_t>(node2 + 1, 32767));
    // A GenTask left by an element move would turn the creation into a move.
    c.s.GenTask = kCreate;
    c.s.CoupleMode = false;
    const std::int16_t state = c.s.PickState[0];
    c.s.PickState[0] = 0;
    edit::PickBeamElement(c, 1);
    if (state == kElementQuery) {
        c.s.PickState[0] = state;
    }
    return EntryResult::Stored;
}

bool ArmBeamPick(edit::EditContext& c, std::string_view labelText, bool overwriteCheck,
                 const std::function<void()>& applyDefaults)
{
    // A line element at the label is asked about even with the check off.
    const auto ask = [&c, overwriteCheck](std::int32_t e) {
        return IsLineElement(c.st, e) || (overwriteCheck && IsNodeListElement(c.st, e));
    };
    return ArmCreationPick(c, labelText, ask, kFirstNode, "Pick First Node for Ele  ", applyDefaults);
}

// ---- solid element entry --------------------------------------------------------------

Connectivity ParseConnectivity(std::string_view text, std::int32_t nodeCount, std::int32_t maxNodes)
{
    Connectivity out;
    const std::size_t first = text.find_first_not_of(' ');
    std::string work;
    if (first != std::string_view::npos) {
        work = std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
    }
    work += ' ';
    std::size_t start = 0;
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (work[i] != ' ') {
            continue;
        }
        if (out.nodes.size() == 10) {
            out.status = ConnectivityStatus::TooManyNodes;
            return out;
        }
        const std::string_view field = std::string_view(work).substr(start, i - start);
        // A field that is no whole number names no node: it is refused, never
        // read as the number it starts with ("12,13", "2x") or rounded ("4.6").
        if (std::string refusal = common::FieldRefusal(int(out.nodes.size()) + 1, field, true);
            !field.empty() && !refusal.empty()) {
            out.status = ConnectivityStatus::NotALabel;
            out.refusal = std::move(refusal);
            return out;
        }
        const std::int32_t v = FieldInt32(field);
        if (v < 0 || v > maxNodes) {
            out.status = ConnectivityStatus::NodeOutOfRange;
            return out;
        }
        out.nodes.push_back(std::int16_t(v));
        start = i + 1;
    }
    if (std::int32_t(out.nodes.size()) != nodeCount) {
        out.status = ConnectivityStatus::WrongCount;
    }
    return out;
}

const char* ConnectivityMessage(ConnectivityStatus status)
{
    switch (status) {
        case ConnectivityStatus::NodeOutOfRange:
            return "Node Label Out of Range";
        case ConnectivityStatus::TooManyNodes:
            return "Incorrect nodes";
        case ConnectivityStatus::WrongCount:
            return "Incorrect number of nodes";
        case ConnectivityStatus::NotALabel:
            return "\"Nodal Connectivity\" takes node labels, whole numbers separated by blanks";
        case ConnectivityStatus::Ok:
            break;
    }
    return "";
}

EntryResult EnterSolidElement(edit::EditContext& c, std::string_view connectivity, bool overwriteCheck)
{
    model::ModelStore& st = c.st;
    const OtherCommand other(c.s);
    LeavePicking(c, other);
    const Connectivity conn = ParseConnectivity(connectivity, st.input.ActFENodes, st.MaxNodes);
    if (conn.status != ConnectivityStatus::Ok) {
        std::string message = ConnectivityMessage(conn.status);
        if (!conn.refusal.empty()) {
            message += ": " + conn.refusal;
        }
        c.s.prompter.Message(message, shell::kProduct);
        return EntryResult::Refused;
    }
    const std::int16_t e = c.pick.NextElemLabel;
    if (!LabelUsable(c, e)) {
        edit::CheckElemLabel(c);
        return EntryResult::Refused;
    }
    if (!NamedNodesDefined(c, conn.nodes)) {
        return EntryResult::Refused;
    }
    if (!PropertyCodesGiven(c, e)) {
        return EntryResult::Refused;
    }
    const bool wasLine = IsLineElement(st, e);
    const model::InputState& in = st.input;
    const std::vector<std::int16_t> over =
        WrittenOver(st, e,
                    model::ElementPrintOf(in.ActFEType, st.ElemNode1[e], st.ElemNode2[e],
                                          std::vector<int>(conn.nodes.begin(), conn.nodes.end())));
    const bool ask = overwriteCheck && (wasLine || IsNodeListElement(st, e));
    if (!OverwriteAccepted(c, ask, over, conn.nodes)) {
        return EntryResult::Refused;
    }
    // A save gives a node-list element both line ends at one node (the first
    // connected one): the element is the same as long as it has no line.
    bool unchanged = IsNodeListElement(st, e) && e <= st.ElementCount && st.ElemType[e] == in.ActFEType &&
                     st.ElemNodeCount[e] == in.ActFENodes && st.ElemGeom[e] == in.ActGeom &&
                     st.ElemMat[e] == in.ActMat && edit::SameStored(st.ElemRot[e], in.ActRot) &&
                     st.ElemRelZ[e] == in.ActFENodeVal && edit::SameStored(st.ElemF14[e], in.ActFEVal2) &&
                     st.ElemCon[e] == in.ActCon && !wasLine &&
                     (st.ElemGroup[e] != 0 || c.s.viewShared.ActEGroup[0] == 0) && st.ElemVisible[e] == 1;
    for (std::size_t k = 0; unchanged && k < conn.nodes.size(); ++k) {
        unchanged = st.ElemNodes(int(k) + 1, e) == conn.nodes[k];
    }
    if (unchanged) {
        // The element as it stands, entered again: nothing is stored or
        // marked; the entry goes on to the next label as after a store.
        c.pick.NextElemLabel = std::int16_t(e + 1);
        c.LeaveElemInputLabel(c.pick.NextElemLabel);
        return EntryResult::Stored;
    }
    c.journal.OpenStep();
    c.journal.JournalElement(e);
    // What belonged to the member written over (a line element's offsets
    // and pipe data, its group) does not pass to its successor.
    TakeWrittenOver(c, over, ask, conn.nodes);
    for (std::size_t k = 0; k < conn.nodes.size(); ++k) {
        st.ElemNodes(int(k) + 1, e) = conn.nodes[k];
    }
    c.s.GenTask = kCreate;
    c.s.CoupleMode = false;
    c.pick.PickNodeIndex = std::int16_t(conn.nodes.size() + 1);
    const std::int16_t state = c.s.PickState[0];
    c.s.PickState[0] = 0;
    edit::PickSolidElement(c);
    c.s.PickState[0] = state;
    return EntryResult::Stored;
}

bool ArmSolidPick(edit::EditContext& c, std::string_view labelText, bool overwriteCheck,
                  const std::function<void()>& applyDefaults)
{
    const auto ask = [&c, overwriteCheck](std::int32_t e) {
        return overwriteCheck && (IsLineElement(c.st, e) || IsNodeListElement(c.st, e));
    };
    return ArmCreationPick(c, labelText, ask, kNodeList, "Pick Node 1 for Ele  ", applyDefaults);
}

// ---- element list ---------------------------------------------------------------------

std::string ElementListRow(const model::ModelStore& st, std::int32_t label)
{
    const std::int32_t count = std::max<std::int32_t>(st.ElementCount, 1);
    if (label < 1 || label > count || !st.ElemNode1.InRange(label)) {
        return {};
    }
    std::string row = Fmt(label, "#####");
    const bool line = IsLineElement(st, label);
    if (!line && !IsNodeListElement(st, label)) {
        return row;
    }
    PadTo(row, 6);
    row += Fmt(st.ElemGroup[label], "####");
    PadTo(row, 12);
    if (!line) {
        row += "FEType " + std::to_string(st.ElemType[label]) + "-" +
               std::to_string(st.ElemNodeCount[label]) + "N";
        PadTo(row, 28);
        row += model::FormatRight(st.ElemRot[label], "###0.0##", 8);
        PadTo(row, 39);
        row += Fmt(st.ElemGeom[label], "###0");
        PadTo(row, 44);
        row += Fmt(st.ElemMat[label], "###0");
        PadTo(row, 66);
        row += Fmt(st.ElemCon[label], "###0");
        return row;
    }
    row += Fmt(st.ElemNode1[label], "###0");
    PadTo(row, 18);
    row += Fmt(st.ElemNode2[label], "###0");
    PadTo(row, 24);
    row += Fmt(st.ElemNode3[label], "###0");
    PadTo(row, 30);
    row += model::FormatRight(st.ElemRot[label], "###0.0##", 8);
    PadTo(row, 40);
    const std::int16_t rest[] = {st.ElemGeom[label], st.ElemMat[label],  st.ElemTaper[label],
                                 st.ElemRelZ[label], st.ElemRelY[label], st.BeamType[label]};
    const std::size_t ends[] = {44, 49, 54, 58, 62, 66};
    for (std::size_t k = 0; k < 6; ++k) {
        row += Fmt(rest[k], "###0");
        PadTo(row, ends[k]);
    }
    row += Fmt(st.ElemCon[label], "###0");
    return row;
}

NodeListPaging ElementListPages(const model::ModelStore& st)
{
    return ListPages(st.ElementCount, kElementListPage);
}

std::string ElementMaxLabelText(const model::ModelStore& st, bool afterUpdate)
{
    return std::string(afterUpdate ? "Max Label =" : " Max Label = ") +
           common::Str(std::int32_t(st.ElementCount));
}

// ---- end moment releases -----------------------------------------------------------------

std::int16_t ReleaseCode(bool node1End, bool node2End)
{
    return std::int16_t((node1End ? 1 : 0) + (node2End ? 2 : 0));
}

bool Releases(std::int16_t code, int end)
{
    return end == 1 ? (code == 1 || code == 3) : (code == 2 || code == 3);
}

void StoreReleases(edit::EditContext& c, std::int16_t element, std::int16_t relZ, std::int16_t relY)
{
    model::ModelStore& st = c.st;
    if (!st.ElemRelZ.InRange(element) || element < 1) {
        return;
    }
    if (st.ElemRelZ[element] == relZ && st.ElemRelY[element] == relY) {
        return;  // the releases as they stand: nothing stored or marked
    }
    c.journal.OpenStep();
    c.journal.JournalElement(element);
    st.ElemRelZ[element] = relZ;
    st.ElemRelY[element] = relY;
    st.ModelModified = 1;
}

// ---- typed end offsets -------------------------------------------------------------------

model::ElemOffsetRecord ReadOffsets(edit::EditContext& c, std::int16_t element)
{
    try {
        return model::AccessElemOffsets(c.st, 0, element);
    } catch (const std::exception&) {
        return {};
    }
}

bool EnterOffsetEnd(edit::EditContext& c, std::int16_t element, std::int16_t endNode, std::int16_t refElem,
                    const std::array<float, 3>& components)
{
    model::ModelStore& st = c.st;
    if (element < 1 || element > st.ElementCount) {
        return false;
    }
    if (!IsLineElement(st, element)) {
        c.s.prompter.Message("Element " + std::to_string(element) +
                             " is not a line element: it takes no offsets");
        return false;
    }
    model::ElemOffsetRecord values;
    std::int16_t end = 0;
    if (endNode == st.ElemNode1[element]) {
        end = 1;
        values.End1RefElem = refElem;
        values.End1DX = components[0], values.End1DY = components[1], values.End1DZ = components[2];
    } else if (endNode == st.ElemNode2[element]) {
        end = 2;
        values.End2RefElem = refElem;
        values.End2DX = components[0], values.End2DY = components[1], values.End2DZ = components[2];
    } else {
        // NodeEnd names the end by its node, not by its number.
        c.s.prompter.Message("NodeEnd " + std::to_string(endNode) + " is not an end of element " +
                             std::to_string(element) + ": its ends are nodes " +
                             std::to_string(st.ElemNode1[element]) + " and " +
                             std::to_string(st.ElemNode2[element]));
        return false;
    }
    return edit::SetOffsetEnd(c, element, end, values);
}

}  // namespace input
