#include "app/shell/interp_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "app/edit/label_carry.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/mdl_paste_check.h"
#include "app/model/language/mdl_writer.h"
#include "app/model/save/model_save.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/pipe_params.h"
#include "app/props/section_library.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "common/case_model.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/model_names.h"
#include "common/text.h"

namespace shell {

namespace {

using common::Answer;
using common::Buttons;
using common::Icon;

// Lines a message lists before it only counts the rest.
constexpr std::size_t kListedLines = 15;

// The lines by file and line, one a line after a CR: the first few, then
// how many more.
std::string ListedLines(const std::vector<model::MdlError>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < kListedLines; ++i) {
        text += "\r" + lines[i].Message();
    }
    if (lines.size() > kListedLines) {
        text += "\r... and " + std::to_string(lines.size() - kListedLines) + " more";
    }
    return text;
}

// Tells the user which lines could not be interpreted, by file and line.
void ReportLines(Session& s, const std::vector<model::MdlError>& lines)
{
    if (lines.empty()) {
        return;
    }
    s.prompter.Message("Lines that could not be interpreted:" + ListedLines(lines), kProduct,
                       Icon::Exclamation);
}

// A text refused whole, with the lines that refused it: nothing of it was
// kept, so the mended text is interpreted again from its start.
void RefuseText(Session& s, const std::string& name, const std::vector<model::MdlError>& lines)
{
    s.prompter.Message(name + " not interpreted - mend the file and interpret it again:" + ListedLines(lines),
                       kProduct, Icon::Exclamation);
}

// The session's paste values handed to the interpreter before a text is read.
model::MdlInterpreter& PreparedInterpreter(Session& s)
{
    model::MdlInterpreter& in = s.Interpreter();
    in.MergeMode = s.MergeMode == 1 ? 1 : 0;
    in.MergeNodeOffset = s.MergeNodeOffset;
    in.MergeElemOffset = s.MergeElemOffset;
    in.MergeCoupleOffset = s.MergeCoupleOffset;
    in.MergeGeomOffset = s.MergeGeomOffset;
    in.MergeMatOffset = s.MergeMatOffset;
    in.MergeStabOffset = s.MergeStabOffset;
    in.MergeICOffset = s.MergeICOffset;
    in.MergeRCOffset = s.MergeRCOffset;
    in.InterpIntoModel = s.InterpIntoModel;
    return in;
}

// The active view's displayed label ranges lent to the interpreter for one
// text and taken back as it raised them, so that the redraw after the text
// (the fit included) shows the items the text made.
class ActiveViewRange {
public:
    ActiveViewRange(Session& s, model::MdlInterpreter& in) : s_(s), in_(in)
    {
        in_.ActiveView = &in_.OwnView;
        if (const views::ViewRecord* v = View()) {
            in_.OwnView = {v->NodeTo, v->ElemTo, v->CoupleTo};
        }
        before_ = in_.OwnView;
    }
    ~ActiveViewRange()
    {
        if (views::ViewRecord* v = View()) {
            v->NodeTo = std::max(v->NodeTo, in_.OwnView.NodeTo);
            v->ElemTo = std::max(v->ElemTo, in_.OwnView.ElemTo);
            v->CoupleTo = std::max(v->CoupleTo, in_.OwnView.CoupleTo);
        }
    }
    ActiveViewRange(const ActiveViewRange&) = delete;
    ActiveViewRange& operator=(const ActiveViewRange&) = delete;
    // The text was refused: the view keeps its ranges.
    void Forget() { in_.OwnView = before_; }

private:
    views::ViewRecord* View() const
    {
        const std::size_t v = std::size_t(s_.CurView);
        return v < s_.views.size() ? &s_.views[v] : nullptr;
    }
    Session& s_;
    model::MdlInterpreter& in_;
    model::ViewRange before_;
};

// What a text read into the model in hand changes, as it stood before the
// text: the model's definition, the interpreter's context (what the lines
// leave for the next), the current group set and the model's offset scratch
// and pipe parameter files. A text refused whole is put back with it, so
// that nothing of it stays. Taking it throws common::FileError when a file
// cannot be read.
class TextBefore {
public:
    TextBefore(Session& s, model::MdlInterpreter& in)
        : s_(s),
          in_(in),
          definition_(s.store.CopyDefinition()),
          curNode_(in.CurNode),
          actEGroup_(in.ActEGroup),
          actNGroup_(in.ActNGroup),
          keepSaveDate_(in.KeepSaveDate),
          interpGroupSet_(in.CurGroupSet),
          recordsTaken_(in.RecordsTaken),
          shared_(in.shared),
          curGroupSet_(s.CurGroupSet)
    {
        for (common::RecordFile* f : {&s.store.OffsetFile, &s.store.PipeParamFile}) {
            if (f->IsOpen()) {
                f->Flush();
                files_.push_back({f, common::FileSnapshot::Take(f->Path())});
            }
        }
    }
    TextBefore(const TextBefore&) = delete;
    TextBefore& operator=(const TextBefore&) = delete;

    void PutBack()
    {
        s_.store.RestoreDefinition(std::move(definition_));
        in_.CurNode = curNode_;
        in_.ActEGroup = actEGroup_;
        in_.ActNGroup = actNGroup_;
        in_.KeepSaveDate = keepSaveDate_;
        in_.CurGroupSet = interpGroupSet_;
        in_.RecordsTaken = recordsTaken_;
        in_.shared = shared_;
        s_.CurGroupSet = curGroupSet_;
        for (const auto& [file, bytes] : files_) {
            const std::filesystem::path path = file->Path();
            const std::size_t length = file->RecordLength();
            file->Close();
            try {
                bytes.Restore();
                *file = common::RecordFile(path, length, common::OpenMode::ReadWrite);
            } catch (const common::FileError& e) {
                s_.prompter.Message(e.what(), kProduct, Icon::Exclamation);
            }
        }
    }

private:
    Session& s_;
    model::MdlInterpreter& in_;
    model::DefinitionCopy definition_;
    std::int16_t curNode_, actEGroup_, actNGroup_, keepSaveDate_, interpGroupSet_;
    int recordsTaken_;
    model::MdlSharedParams shared_;
    std::int16_t curGroupSet_;
    std::vector<std::pair<common::RecordFile*, common::FileSnapshot>> files_;
};

// Takes the model's write lock for an interpretation into `writing`; false,
// after telling the user, when another program writes the model too long.
// Without a model path there is nothing to lock.
bool TakeWriteLock(Session& s, std::optional<model::ModelWriteLock>& writing)
{
    if (s.store.ModelPath.empty()) {
        return true;
    }
    try {
        writing.emplace(s.store.ModelPath);
        return true;
    } catch (const common::FileError& e) {
        s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
        return false;
    }
}

// Names the offsets and couples that the lines read put into global axes
// because they deleted or wrote over the element whose axes they took, what
// goes at the save with the items they deleted or wrote others over (loads,
// group and design entries), and the nodes they left with loads that act on
// no member, as the menu's Delete names them (the lines cannot be declined:
// they are told once read, in one message).
void TellReleasedAxes(Session& s, model::MdlInterpreter& in)
{
    const std::string offsets = in.ReleasedAxes.empty()
                                    ? std::string()
                                    : edit::OffsetsNotice(in.ReleasedAxes, "deleted", edit::kGlobalAxes);
    in.ReleasedAxes.clear();
    // The items taken away, by deleted (or written over), then couple (or
    // element); one written again as it stood keeps what names it.
    std::array<std::array<std::vector<std::int16_t>, 2>, 2> gone;
    for (const auto& t : in.TakenItems) {
        if (model::PrintOf(s.store, t.couple ? model::LabelKind::Couple : model::LabelKind::Element,
                           t.label) != t.before) {
            gone[t.deleted ? 0 : 1][t.couple ? 1 : 0].push_back(t.label);
        }
    }
    in.TakenItems.clear();
    const std::string entries =
        edit::JoinedNotices(edit::EntriesGoingNotice(s, "deleted", gone[0][0], gone[0][1]),
                            edit::EntriesGoingNotice(s, "replaced", gone[1][0], gone[1][1]));
    // A node both freed by a deletion and by a line written over an item is
    // named once, as the deletion's.
    std::vector<std::pair<bool, std::int16_t>> replaced;
    for (const auto& held : in.ReplacedItemNodes) {
        if (std::none_of(in.DeletedItemNodes.begin(), in.DeletedItemNodes.end(),
                         [&held](const auto& d) { return d.second == held.second; })) {
            replaced.push_back(held);
        }
    }
    const std::string freed = edit::JoinedNotices(edit::DeletionFreedNotice(s, in.DeletedItemNodes),
                                                  edit::DeletionFreedNotice(s, replaced, {}, {}, "replaced"));
    if (const std::string told = edit::JoinedNotices(edit::JoinedNotices(offsets, entries), freed);
        !told.empty()) {
        s.prompter.Message(told, kProduct, Icon::Information);
    }
    in.DeletedItemNodes.clear();
    in.ReplacedItemNodes.clear();
}

// An item of the model in hand as it stood before a text that initialises
// the model was read.
struct HeldItem {
    model::LabelKind kind;
    std::int16_t label;
    model::ItemPrint print;
};

std::vector<HeldItem> HeldItems(const model::ModelStore& st)
{
    std::vector<HeldItem> held;
    const std::pair<model::LabelKind, int> counts[] = {{model::LabelKind::Node, st.NodeCount},
                                                       {model::LabelKind::Element, st.ElementCount},
                                                       {model::LabelKind::Couple, st.CoupleCount}};
    for (const auto& [kind, count] : counts) {
        for (int label = 1; label <= count && label <= 32767; ++label) {
            if (model::ItemPrint print = model::PrintOf(st, kind, label); model::Stands(print)) {
                held.push_back({kind, std::int16_t(label), std::move(print)});
            }
        }
    }
    return held;
}

// A text that initialises the model takes away each item of the model it
// replaces that it does not hold as it stood: a node it leaves out, an
// element or couple it leaves out or writes on other nodes. Each is told to
// the store as a deletion tells it, so that the save drops the loads, group
// and design entries that name it and names them, and nothing lands on an
// item the text wrote at a freed label; the user is told now what goes.
void TakeAwayItemsLeftOut(Session& s, const std::vector<HeldItem>& held)
{
    model::ModelStore& st = s.store;
    std::vector<std::int16_t> nodes, elements, couples;
    for (const HeldItem& h : held) {
        const model::ItemPrint now = model::PrintOf(st, h.kind, h.label);
        // A node moved is the same node; one left out is gone.
        if (h.kind == model::LabelKind::Node ? model::Stands(now) : now == h.print) {
            continue;
        }
        if (st.hooks.LabelRemoved) {
            st.hooks.LabelRemoved(h.kind, h.label, h.print);
        }
        (h.kind == model::LabelKind::Node      ? nodes
         : h.kind == model::LabelKind::Element ? elements
                                               : couples)
            .push_back(h.label);
    }
    if (const std::string notice = edit::EntriesGoingNotice(s, "deleted", elements, couples, nodes);
        !notice.empty()) {
        s.prompter.Message(notice, kProduct, Icon::Information);
    }
}

// How a definition text is read into the model.
enum class TextInto {
    // A new model under the open model's name (the store initialised, the
    // lock kept and the offset scratch file started empty): the lines as a
    // whole definition text takes them; a line that fails refuses the text
    // whole and the model in hand comes back.
    NewModel,
    // The model in hand: the lines are held to the entry checks of typed
    // lines (MdlInterpreter::TextEntry), and a line refused refuses the text
    // whole, nothing of it kept.
    ModelInHand,
};

// Interprets the definition file `path` into the model. False when the file
// could not be read, or was refused (told to the user).
bool InterpretModelText(Session& s, const std::filesystem::path& path, TextInto into)
{
    const NodeMovesTold told(s);
    // The text writes the model's offset scratch file and pipe parameters:
    // no other program's interpretation or save of the model runs meanwhile.
    std::optional<model::ModelWriteLock> writing;
    if (!TakeWriteLock(s, writing)) {
        return false;
    }
    model::MdlInterpreter& in = PreparedInterpreter(s);
    in.ClearErrors();
    in.ReleasedAxes.clear();
    in.DeletedItemNodes.clear();
    in.ReplacedItemNodes.clear();
    in.TakenItems.clear();
    const bool checked = into == TextInto::ModelInHand;
    // The model in hand is kept until the text is read and accepted, so that
    // a text refused or unread changes nothing, whichever way it was read.
    std::optional<TextBefore> before;
    bool read = true;
    const std::vector<HeldItem> held =
        into == TextInto::NewModel ? HeldItems(s.store) : std::vector<HeldItem>();
    s.window.SetWaitCursor(true);
    try {
        before.emplace(s, in);
        if (into == TextInto::NewModel) {
            s.store.InitModelStore();
            if (!model::LockModel(s.store, model::kLockQuiet, s.prompter)) {
                before->PutBack();
                s.window.SetWaitCursor(false);
                return false;
            }
        }
        ActiveViewRange range(s, in);
        in.TextEntry = checked;
        try {
            in.InterpretCommandFile(path);
        } catch (...) {
            in.TextEntry = false;
            throw;
        }
        in.TextEntry = false;
        if (!in.Errors().empty()) {
            range.Forget();
        }
    } catch (const common::FileError& e) {
        s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
        read = false;
    }
    in.MergeMode = 0;
    if (!read && before) {
        before->PutBack();
    }
    if (read && !in.Errors().empty()) {
        // The model, and the undo steps that describe it, stay as they were.
        before->PutBack();
        s.window.SetWaitCursor(false);
        RefuseText(s, path.filename().string(), in.Errors());
        return false;
    }
    s.window.SetWaitCursor(false);
    ResetUndoJournal(s);
    ReportLines(s, in.Errors());
    if (checked) {
        TellReleasedAxes(s, in);
    } else if (read) {
        TakeAwayItemsLeftOut(s, held);
    }
    in.ReleasedAxes.clear();
    in.DeletedItemNodes.clear();
    in.ReplacedItemNodes.clear();
    in.TakenItems.clear();
    return read;
}

void ShowActiveGroups(Session& s)
{
    s.DialogMode = 0;
    if (auto it = s.services.Forms.find("frmGROUPACT"); it != s.services.Forms.end() && it->second) {
        it->second();
    }
}

// The end of a failed or cancelled interpretation.
void EndInterpretation(Session& s)
{
    s.InterpIntoModel = 0;
    s.MergeMode = 0;
}

bool PipeFileReopened(Session& s)
{
    try {
        ReopenPipeParamFile(s);
        return true;
    } catch (const common::FileError& e) {
        s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
        return false;
    }
}

// Opens the record files that definition lines write, the offsets and the
// pipe fittings, where they are not open, as the reading of a definition text
// does. Empty when both are open; otherwise why the lines cannot be taken,
// naming the model's folder, never a working file of the model.
std::string OpenDefinitionRecordFiles(Session& s)
{
    model::ModelStore& st = s.store;
    try {
        if (!st.PipeParamFile.IsOpen()) {
            ReopenPipeParamFile(s);
        }
        if (!st.OffsetFile.IsOpen()) {
            st.OffsetFile = common::RecordFile(model::OffsetScratchFile(st), model::kElemOffsetRecordLength,
                                               common::OpenMode::ReadWrite);
        }
    } catch (const common::FileError& e) {
        if (!st.ReadOnlyFolder.empty()) {
            return e.what();  // the folder a viewed model cannot be written in
        }
        return "the offsets and pipe fittings of the model cannot be stored in its folder " + st.ModelDir;
    }
    return {};
}

void InterpretModelFile(Session& s, const std::string& chosen)
{
    const std::string upper = common::UCase(chosen);
    const bool initialised = s.MergeMode == 0 && upper.size() >= 3 &&
                             upper.compare(upper.size() - 3, 3, "MDL") == 0 &&
                             s.prompter.Ask("Initialise Model Definition", "MDL Interpretation",
                                            Buttons::YesNo, Icon::Question, Answer::No) == Answer::Yes;
    if (const std::string refusal = OpenDefinitionRecordFiles(s); !refusal.empty()) {
        s.prompter.Message(refusal, kProduct, Icon::Exclamation);
        EndInterpretation(s);
        return;
    }
    s.InterpIntoModel = 1;
    if (s.MergeMode == 1) {
        ShowActiveGroups(s);
    }
    if (!InterpretModelText(s, chosen, initialised ? TextInto::NewModel : TextInto::ModelInHand)) {
        EndInterpretation(s);
        return;
    }
    if (initialised && s.services.ResetView0) {
        s.services.ResetView0();
    }
    s.MergeMode = 0;
    s.ViewCommand(2);
}

// What became of one line of the load command language.
enum class LoadLine {
    Taken,
    NotApplied,  // read, but cannot act where it stands: kept in the case in hand, and named
    Failed,      // refused, or the list is full: nothing of it is kept
};

// The line the case in hand holds for the item of a typed line that gives
// the item its values in place of the held ones (ND on a node, PPRESS on a
// property code, ESTR and SEFO on an element), or an empty text.
std::string HeldLineOnItem(const model::ModelStore& st, const common::CaseLine& line)
{
    if (line.Kind != common::LoadLineKind::Record || !line.Fields.Value[1] ||
        !(std::fabs(*line.Fields.Value[1]) < 32768)) {
        return {};
    }
    const std::string& key = line.Fields.Keyword;
    const int label = int(*line.Fields.Value[1]);
    if (key == "PPRESS") {
        return loads::CodePressureLine(st, label);
    }
    if (key == "ESTR") {
        return loads::InitialStrainLine(st, label);
    }
    if (key == "SEFO") {
        return loads::InitialForceLine(st, label);
    }
    if (line.Verdict != common::CaseVerdict::Taken || key != "ND") {
        return {};
    }
    const double node = *line.Fields.Value[1];
    const int top = std::min<int>(st.NodeDispCount, std::min(st.NodeDispNode.Hi(), st.NodeDispValue.Hi2()));
    for (int i = 1; i <= top; ++i) {
        if (st.NodeDispNode[i] == node) {
            return loads::PrescribedDisplacementLine(st, i);
        }
    }
    return {};
}

// Interprets one line of the load command language. A line not applied
// (common::LoadCodeNotTaken and the verdict beside it) is kept in the case in
// hand as written, as Open Loads keeps it, so that the case's save holds it;
// `reason` says why it does not act, or why the line failed. A taken line
// that gives an item the values another line gave it before (HeldLineOnItem)
// sets `replaced` to that line, as the case held it.
LoadLine InterpretLoadLine(Session& s, std::string line, std::string& reason, std::string& replaced)
{
    s.loads.LoadFactor = 1.0f;
    loads::LoadContext ctx{s.store, s.loads, s.prompter};
    const std::string written = common::Trim(line);
    try {
        // A line on no item the model holds, on an item of a kind its
        // record does not load, or with a code its record does not take is
        // not applied, as a case file's line is: nothing of it enters the
        // case's loads.
        const common::CaseLine verdict = common::CaseLineVerdict(written, loads::CaseView(s.store));
        using common::CaseVerdict;
        const bool aside = verdict.Verdict == CaseVerdict::Absent || verdict.Verdict == CaseVerdict::Misfit ||
                           verdict.Verdict == CaseVerdict::CodeNotTaken;
        const std::string held = aside ? std::string() : HeldLineOnItem(s.store, verdict);
        if (!aside && loads::InterpretLoadCommand(ctx, line)) {
            replaced = held;
            // Taken, and yet nothing reads it where it stands (a node's
            // temperature on no shell or solid, a record the solver never
            // reads, a line the case's wave-load or motion text does not
            // apply): named, as a case file's line is; the case holds it.
            reason = verdict.Verdict == CaseVerdict::NotActing ? verdict.Why : std::string();
            if (reason.empty() && verdict.Kind == common::LoadLineKind::Record &&
                !common::StandardCaseApplies(s.store.StdCaseRef, verdict.Fields)) {
                reason = common::kNotAppliedByWaveCase;
            }
            return reason.empty() ? LoadLine::Taken : LoadLine::NotApplied;
        }
        reason = aside ? verdict.Why : loads::RecordMisfit(s.store, line);
        if (reason.empty()) {
            reason = "its label or code names nothing the model holds";
        }
        s.store.KeptLoadLines.push_back(written);
        return LoadLine::NotApplied;
    } catch (const loads::LoadRecordError& e) {
        reason = e.what();
    } catch (const common::OverflowError&) {
        reason = "a value is outside its range";
    } catch (const std::out_of_range&) {
        reason = "a label is outside the tables";
    }
    return LoadLine::Failed;
}

// Names the lines taken in place of a line the case in hand held on the
// same item.
void ReportReplaced(Session& s, const std::vector<model::MdlError>& lines)
{
    if (lines.empty()) {
        return;
    }
    s.prompter.Message("Lines that replace a line the case held on the same item:" + ListedLines(lines),
                       kProduct, Icon::Information);
}

// Names the lines kept in the case in hand but not applied.
void ReportNotApplied(Session& s, const std::vector<model::MdlError>& lines)
{
    if (lines.empty()) {
        return;
    }
    s.prompter.Message("Loads not applied, kept in the case:" + ListedLines(lines), kProduct,
                       Icon::Exclamation);
}

void InterpretLoadFile(Session& s, const std::string& chosen)
{
    std::ifstream file(common::ResolveNoCase(chosen), std::ios::binary);
    if (!file) {
        s.prompter.Message("The file " + chosen + " cannot be read", kProduct, Icon::Exclamation);
        EndInterpretation(s);
        return;
    }
    const std::string name = std::filesystem::path(chosen).filename().string();
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
    }
    // Every line is checked by the case reader first (with the profile file
    // an ETPR line names): a file holding a line it refuses is refused whole,
    // so that no part of it joins the case.
    std::vector<model::MdlError> refused;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::string why = loads::LoadTextLineRefusal(s.store, lines[i]); !why.empty()) {
            refused.push_back({name, int(i + 1), lines[i], why});
        }
    }
    if (!refused.empty()) {
        RefuseText(s, name, refused);
        EndInterpretation(s);
        return;
    }
    if (s.store.LoadListCapacity == 0) {
        s.store.AllocLoadTables();
    }
    // A line not applied is named and kept in the case, the rest taken; a
    // line that fails (a full list) refuses the file: the case in hand is
    // put back as it was, so that the mended file is interpreted again onto
    // the case it had.
    model::LoadCaseCopy before = s.store.CopyLoadCase();
    const std::int16_t modified = s.store.ModelModified;
    s.window.SetWaitCursor(true);
    s.store.ModelModified = 1;
    // The file is a case text: a line that another line of its record on the
    // same item overrides does not act here either, and is named.
    const std::vector<common::PassedOverLine> passedOver = common::LinesPassedOver(lines);
    std::vector<model::MdlError> failed, notApplied, replaced;
    int number = 0;
    for (const std::string& line : lines) {
        ++number;
        if (std::any_of(passedOver.begin(), passedOver.end(),
                        [number](const common::PassedOverLine& p) { return p.Line == number; })) {
            continue;
        }
        std::string reason, held;
        const LoadLine taken = InterpretLoadLine(s, line, reason, held);
        if (taken == LoadLine::Failed) {
            failed.push_back({name, number, line, reason});
        } else {
            if (taken == LoadLine::NotApplied) {
                notApplied.push_back({name, number, line, reason});
            }
            if (!held.empty()) {
                replaced.push_back({name, number, line, "replaces " + held});
            }
        }
    }
    if (!failed.empty()) {
        s.store.RestoreLoadCase(std::move(before));
        s.store.ModelModified = modified;
    }
    s.ViewCommand(0);
    s.window.SetWaitCursor(false);
    if (!failed.empty()) {
        RefuseText(s, name, failed);
    } else {
        if (!passedOver.empty()) {
            std::string text = "Lines that do not act, as another line on the same item holds:";
            for (const common::PassedOverLine& p : passedOver) {
                text += "\n" + name + " line " + std::to_string(p.Line) + ": " + p.Text + " - " + p.Why;
            }
            s.prompter.Message(text, kProduct, Icon::Exclamation);
        }
        ReportReplaced(s, replaced);
        ReportNotApplied(s, notApplied);
    }
}

// True when element group `group` holds a standing element or couple.
bool GroupHoldsElements(const model::ModelStore& st, std::int16_t group)
{
    for (int e = 1; e <= st.ElementCount && st.ElemGroup.InRange(e); ++e) {
        if (st.ElemGroup[e] == group && model::Stands(model::ElementPrint(st, e))) {
            return true;
        }
    }
    for (int c = 1; c <= st.CoupleCount && st.CoupleGroup.InRange(c); ++c) {
        if (st.CoupleGroup[c] == group && model::Stands(model::CouplePrint(st, c))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::filesystem::path ClipboardFile(const Session& s)
{
    return common::ResolveNoCase(std::filesystem::path(s.UserFolder) / "Buffer.mdl");
}

void InterpretFile(Session& s)
{
    if (!PipeFileReopened(s)) {
        EndInterpretation(s);
        return;
    }
    const bool loadTask = s.TaskMode == kTaskLoadDefinition;
    const std::optional<std::string> chosen = s.window.OpenFileDialog(
        s.store.ModelDir, "", loadTask ? kInterpretLoadFilter : kInterpretModelFilter);
    if (!chosen) {
        EndInterpretation(s);
        return;
    }
    if (s.TaskMode == kTaskModelDefinition) {
        InterpretModelFile(s, *chosen);
    } else if (loadTask) {
        InterpretLoadFile(s, *chosen);
    }
}

void Paste(Session& s)
{
    model::ModelStore& st = s.store;
    s.MergeCoupleOffset = st.CoupleCount;
    s.MergeElemOffset = st.ElementCount;
    s.MergeNodeOffset = st.NodeCount;
    s.MergeMode = 1;
    const std::filesystem::path buffer = ClipboardFile(s);
    if (!common::FileExistsNoCase(buffer) ||
        s.prompter.Ask("Model Exists in Clipboard - Recover", "Model Paste", Buttons::YesNo, Icon::Question,
                       Answer::No) != Answer::Yes) {
        // A file of the user's own keeps its property codes as written.
        s.MergeGeomOffset = s.MergeMatOffset = s.MergeStabOffset = s.MergeICOffset = s.MergeRCOffset = 0;
        InterpretFile(s);
        return;
    }
    bool assign =
        s.prompter.Ask("Assign Property Codes in paste buffer", kProduct, Buttons::YesNo) == Answer::Yes;
    if (!assign) {
        // The buffer's codes as written would give properties this model
        // holds already other values, and its own items would change with them.
        std::vector<std::string> replaced;
        try {
            replaced = model::PropertiesReplacedByPaste(st, buffer);
        } catch (const common::FileError& e) {
            s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
            EndInterpretation(s);
            return;
        }
        if (!replaced.empty()) {
            std::string names;
            for (std::size_t i = 0; i < replaced.size() && i < kListedLines; ++i) {
                names += (i == 0 ? "" : ", ") + replaced[i];
            }
            if (replaced.size() > kListedLines) {
                names += " and " + std::to_string(replaced.size() - kListedLines) + " more";
            }
            if (s.prompter.Ask("The paste buffer gives property codes of this model other values: " + names +
                                   ".\r\rYes: the buffer's properties take new codes (Assign Property Codes)"
                                   "\rNo: nothing is pasted",
                               "Model Paste", Buttons::YesNo, Icon::Exclamation, Answer::No) != Answer::Yes) {
                EndInterpretation(s);
                return;
            }
            assign = true;
        }
    }
    if (assign) {
        s.MergeGeomOffset = st.GeomCount;
        s.MergeMatOffset = st.MatCount;
        s.MergeStabOffset = st.CouplePropCount;
        s.MergeICOffset = st.IntConstCount;
        s.MergeRCOffset = st.RealConstCount;
    } else {
        s.MergeGeomOffset = s.MergeMatOffset = s.MergeStabOffset = s.MergeICOffset = s.MergeRCOffset = 0;
    }
    ShowActiveGroups(s);
    if (PipeFileReopened(s)) {
        InterpretModelText(s, buffer, TextInto::ModelInHand);
    }
    s.MergeMode = 0;
    s.ViewCommand(2);
}

void CopyModelEntities(Session& s)
{
    if (!s.services.CopyPropertyBuffer) {
        s.NotAvailable("Copy Model Entities");
        return;
    }
    s.window.SetWaitCursor(true);
    const bool reopened = PipeFileReopened(s);
    // Success is told only when the clipboard file was written.
    const bool written = reopened && s.services.CopyPropertyBuffer();
    s.window.SetWaitCursor(false);
    if (written) {
        s.prompter.Message("Active Group copied to Clipboard", kProduct);
    }
}

void CopySubModel(Session& s)
{
    const Neighbours& n = s.services;
    const auto has = [&n](const char* op) {
        auto it = n.Operations.find(op);
        return it != n.Operations.end() && it->second;
    };
    if (!n.RenumberElements || !n.RenumberNodes || !has("CompactCouples") || !has("DeleteUnusedProperties")) {
        s.NotAvailable("Copy Sub Model");
        return;
    }
    model::ModelStore& st = s.store;
    // The sub-model is the active element group's elements and couples: a
    // group that holds none would replace the user's clipboard with one
    // that holds no item (the nodes the restraints keep, written bare).
    if (!GroupHoldsElements(st, s.viewShared.ActEGroup[0])) {
        s.prompter.Message(model::kClipboardNothingToCopy, kProduct, Icon::Exclamation);
        return;
    }
    // The copy reads the model back from its files at the end: unsaved
    // changes would be lost, so they are saved first or the copy stops.
    if (st.ModelModified != 0) {
        if (s.prompter.Ask("The model has changes that are not saved.\r\rSave the model before the copy ?",
                           "Copy Sub Model", Buttons::YesNo, Icon::Question) != Answer::Yes ||
            !SaveCurrentModel(s)) {
            return;
        }
    }
    s.window.SetWaitCursor(true);
    s.window.ProcessEvents();
    s.MergeMode = -1;
    n.RenumberElements(1, st.ElementCount, 1);
    s.RunOperation("CompactCouples", "Copy Sub Model");
    n.RenumberNodes(0, 1, st.ElementCount, 1, st.NodeCount);
    s.MergeMode = 0;

    model::ClipboardChoice choice;
    choice.ChooseProperties = [&s, &st] {
        const bool properties =
            s.prompter.Ask("Copy Property Code Data", kProduct, Buttons::YesNo) == Answer::Yes;
        if (properties) {
            // The compaction marks with the same arrays: the written nodes stay marked.
            std::vector<std::int16_t> nodeMarks;
            for (int i = 0; i <= st.NodeCount && st.NodeMark.InRange(i); ++i) {
                nodeMarks.push_back(st.NodeMark[i]);
            }
            s.RunOperation("DeleteUnusedProperties", "Copy Sub Model");
            model::ClearMdlMarks(st);
            for (std::size_t i = 0; i < nodeMarks.size(); ++i) {
                st.NodeMark[int(i)] = nodeMarks[i];
            }
        }
        ReopenPipeParamFile(s);
        return properties;
    };
    choice.PipeParams = [&st](std::int32_t e) { return model::ReadPipeParams(st.PipeParamFile, e); };
    const std::string failure = model::WriteMdlClipboard(st, ClipboardFile(s), choice);
    const bool written = failure.empty();
    if (!written) {
        s.prompter.Message(failure, kProduct, Icon::Exclamation);
    }
    // The pipe parameters the cut-out renumbered are put back from their copy.
    try {
        const std::filesystem::path kept = common::ResolveNoCase(common::ModelFile(st.ModelPath, ".~xep"));
        if (common::FileExistsNoCase(kept)) {
            st.PipeParamFile.Close();
            common::CopyFileReplace(kept, common::ResolveNoCase(common::ModelFile(st.ModelPath, ".XEP")));
            common::DeleteFileExact(kept);
        }
    } catch (const std::exception& e) {
        s.prompter.Message(std::string("The pipe parameter file could not be restored: ") + e.what(),
                           kProduct, Icon::Exclamation);
    }
    // The model as it was saved; the cut-out lives only in the clipboard.
    st.InitModelStore();
    if (ReadCurrentModel(s, model::kLockQuiet)) {
        st.ModelModified = 0;  // the model as it was saved
    }
    s.window.SetWaitCursor(false);
    if (written) {
        s.prompter.Message(
            "Active Group copied to Clipboard\r\r"
            "Exit and re-enter Model Definition TASK if pasting into the same Model",
            kProduct);
    }
}

void InterpretCommandWindow(Session& s)
{
    s.ShowForm("frmINTERP", "Interp Command");
}

std::vector<std::string> InterpretTypedLines(Session& s, const std::string& text, bool redraw)
{
    // A line that moves a node is told of the member loads it leaves off
    // their members, once every line is read.
    const NodeMovesTold told(s);
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            pieces.push_back(piece);
            piece.clear();
            if (text[i] == '\r') {
                ++i;
            }
        } else {
            piece += text[i];
        }
    }
    pieces.push_back(piece);

    std::vector<model::MdlError> failed, notApplied, replaced;
    std::vector<std::string> released;
    s.Interpreter().DeletedItemNodes.clear();
    s.Interpreter().ReplacedItemNodes.clear();
    s.Interpreter().TakenItems.clear();
    bool anyTaken = false;
    // Offset and fittings lines write their records at once: the files are
    // opened first, or every line is refused saying why.
    std::string cannotStore;
    if (s.TaskMode == kTaskModelDefinition && !s.store.ModelPath.empty() &&
        std::any_of(pieces.begin(), pieces.end(),
                    [](const std::string& p) { return !common::Trim(p).empty(); })) {
        cannotStore = OpenDefinitionRecordFiles(s);
    }
    for (const std::string& raw : pieces) {
        const std::string line = common::Trim(raw);
        if (line.empty()) {
            continue;
        }
        if (!cannotStore.empty()) {
            failed.push_back({"", 0, line, cannotStore});
        } else if (s.TaskMode == kTaskModelDefinition) {
            model::MdlInterpreter& in = PreparedInterpreter(s);
            in.ClearErrors();
            const ActiveViewRange range(s, in);
            in.TypedEntry = true;
            in.ReleasedAxes.clear();
            const bool taken = in.InterpretModelCommand(line);
            in.TypedEntry = false;
            released.insert(released.end(), in.ReleasedAxes.begin(), in.ReleasedAxes.end());
            if (!taken) {
                failed.insert(failed.end(), in.Errors().begin(), in.Errors().end());
            }
            anyTaken = anyTaken || taken;
        } else if (s.TaskMode == kTaskLoadDefinition) {
            std::string reason, held;
            const LoadLine taken = InterpretLoadLine(s, line, reason, held);
            if (taken == LoadLine::Failed) {
                failed.push_back({"", 0, line, reason});
            } else {
                // A line taken that does not act (SEFO) still replaces
                // the line the case held on its item.
                if (taken == LoadLine::NotApplied) {
                    notApplied.push_back({"", 0, line, reason});
                }
                if (!held.empty()) {
                    replaced.push_back({"", 0, line, "replaces " + held});
                }
                anyTaken = true;
            }
        }
    }
    // A refused line stores nothing; a line taken has changed the model or
    // the case.
    if (anyTaken) {
        s.store.ModelModified = 1;
    }
    if (s.TaskMode == kTaskModelDefinition) {
        // The nodes that the lines' restraints name must exist once all of
        // them were read.
        model::MdlInterpreter& in = s.Interpreter();
        in.ClearErrors();
        in.CheckNamedNodes();
        failed.insert(failed.end(), in.Errors().begin(), in.Errors().end());
        // The journal does not record what the interpreter changes: the
        // steps before the lines would be taken back onto a model they no
        // longer describe, so they are forgotten, and the user is told.
        if (anyTaken) {
            const bool history = s.services.UndoHistory && s.services.UndoHistory();
            ResetUndoJournal(s);
            if (history) {
                s.prompter.Message(kInterpretEndsUndo, kProduct, Icon::Information);
            }
        }
    }
    ReportLines(s, failed);
    ReportReplaced(s, replaced);
    ReportNotApplied(s, notApplied);
    if (s.TaskMode == kTaskModelDefinition) {
        model::MdlInterpreter& in = s.Interpreter();
        in.ReleasedAxes = released;
        TellReleasedAxes(s, in);
    }
    if (redraw) {
        s.ViewCommand(2);
    }
    std::vector<std::string> refused;
    for (const model::MdlError& e : failed) {
        if (std::find(refused.begin(), refused.end(), e.Text) == refused.end()) {
            refused.push_back(e.Text);
        }
    }
    return refused;
}

std::vector<model::MdlError> InterpretDefinitionText(Session& s, const std::filesystem::path& mdl,
                                                     int* records)
{
    model::ModelStore& st = s.store;
    const common::ModelNames names{st.ModelPath, st.ModelName, st.ModelDir};
    ReopenPipeParamFile(s);
    model::MdlInterpreter in(st, s.prompter);
    in.UserFolder = s.UserFolder;
    in.ReadGroupSet = [&s](std::int16_t set) { return ReadGroupSetForInterpreter(s, set); };
    in.ReadLibrarySection = [&s](std::int16_t code, const std::filesystem::path& file, std::int32_t section) {
        return props::ReadLibrarySection(s.store, code, file, props::LibraryMode::UserLibrary, section,
                                         s.prompter);
    };
    // The model's own text is noted as read: its save keeps these bytes as
    // .MLA and leaves a text written since in place.
    namespace fs = std::filesystem;
    const fs::path own(common::ModelFile(names.ModelPath, ".MDL"));
    const fs::path resolved = common::ResolveNoCase(mdl);
    const bool ownText = resolved.parent_path() == own.parent_path() &&
                         common::SameNameNoCase(resolved.filename().string(), own.filename().string());
    const auto texts = ownText ? model::ReadDefinitionTexts(names.ModelPath)
                               : std::vector<std::pair<std::string, std::string>>();
    in.InterpretCommandFile(resolved);
    if (ownText) {
        st.TextsOnDisc = texts;
        st.TextReadFrom = resolved.string();
    }
    if (records != nullptr) {
        *records = in.RecordsTaken;
    }
    s.KeepSaveDate = in.KeepSaveDate;
    st.ModelPath = names.ModelPath;
    st.ModelName = names.ModelName;
    st.ModelDir = names.ModelDir;
    return in.Errors();
}

}  // namespace shell
