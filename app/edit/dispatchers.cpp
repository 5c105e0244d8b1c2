#include "app/edit/dispatchers.h"

#include <algorithm>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/deletion.h"
#include "app/edit/design_operations.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/fittings.h"
#include "app/edit/label_carry.h"
#include "app/edit/node_transform.h"
#include "app/edit/submesh.h"
#include "app/model/store/element_constant_set.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr const char* kZeroIncrement = "A label increment of 0 selects nothing";
constexpr std::int16_t kNodeDeleteCode = 6, kSpringsCode = 110;
constexpr std::int16_t kCoupleDeleteCode = 24;
constexpr std::int16_t kSubMeshTask = 117;

// Visits the labels from `first` to `last` by `step` (down when the step is
// negative). A step of 0 is refused: nothing is visited and the user is told.
template <class Visit>
void Walk(EditContext& c, int first, int last, int step, Visit&& visit)
{
    if (step == 0) {
        // A command walks once for its preview and once per copy number:
        // the user is told once.
        if (c.CommandDepth == 0 || !c.ZeroIncrementTold) {
            c.s.prompter.Message(kZeroIncrement, shell::kProduct, common::Icon::Exclamation);
        }
        c.ZeroIncrementTold = true;
        return;
    }
    draw::ForRange(first, last, step, visit);
}

// The labels a selection method visits: the view's range for the window and
// displayed items, the dialog's range, or every label up to the count.
template <class Visit>
void WalkLabels(EditContext& c, std::int16_t method, std::int16_t from, std::int16_t to, std::int16_t step,
                std::int16_t count, Visit&& visit)
{
    switch (method) {
        case 2:
        case 5:
            Walk(c, from, to, step, visit);
            break;
        case 3:
            Walk(c, c.s.DialogInts[0], c.s.DialogInts[1], c.s.DialogInts2, visit);
            break;
        case 4:
        case 6:
            Walk(c, 1, count, 1, visit);
            break;
        default:
            break;
    }
}

bool GroupPasses(std::int16_t group, std::int16_t filter)
{
    return filter < 1 || group == filter;
}

// The offsets and couples on the axes of the members a preview reversed,
// but for the couples that act as before on the turned axes.
std::vector<std::string> ReversedAxesNamed(const EditContext& c)
{
    std::vector<std::string> named = OffsetsOnAxesOf(c.st, c.PreviewReversed);
    std::erase_if(named, [&c](const std::string& t) {
        return std::find(c.PreviewCouplesInPlace.begin(), c.PreviewCouplesInPlace.end(), t) !=
               c.PreviewCouplesInPlace.end();
    });
    return named;
}

// The lists a preview pass fills, emptied.
void ClearPreview(EditContext& c)
{
    c.PreviewReversed.clear();
    c.PreviewCouplesInPlace.clear();
    c.PreviewDeleted.clear();
    c.PreviewDeletedCouples.clear();
    c.PreviewReversedLines.clear();
    c.PreviewTurnedCouples.clear();
    c.PreviewNotReversed.clear();
}

// What the preview pass found to name before the edit stands, its lists
// then cleared.
std::string PreviewNotice(EditContext& c)
{
    // A deletion's preview names what goes with the items it chose.
    const std::string notice = JoinedNotices(
        JoinedNotices(JoinedNotices(DeletionNotice(c.s, c.PreviewDeleted, c.PreviewDeletedCouples),
                                    UnturnedNotice(c.s, c.PreviewReversedLines, c.PreviewTurnedCouples)),
                      NotReversedNotice(c.PreviewNotReversed)),
        c.PreviewReversed.empty() ? std::string()
                                  : OffsetsNotice(ReversedAxesNamed(c), "reversed", kReversedCoupleAxes));
    ClearPreview(c);
    return notice;
}

// "Accept Changes" with OK and Cancel: 1 for OK, 2 for Cancel. The window
// pick that led here is complete either way.
std::int16_t AskAccept(EditContext& c)
{
    // The nodes a deletion's preview refused are told first; the question
    // then names only what goes with the items it takes.
    if (!c.NodesKept.empty()) {
        ReportNodesKept(c);
        c.NodesKeptTold = true;
    }
    const std::string notice = PreviewNotice(c);
    const common::Answer a = c.s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                              common::Icon::None, common::Answer::Ok);
    c.pick.PickBusy = 0;
    return a == common::Answer::Ok ? 1 : 2;
}

// Whether a picked edit goes ahead: at once with nothing to name, else
// after OK to "Accept Changes" naming `notice`.
bool AcceptedIfNamed(EditContext& c, const std::string& notice)
{
    if (notice.empty()) {
        return true;
    }
    const common::Answer a = c.s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                              common::Icon::None, common::Answer::Ok);
    c.pick.PickBusy = 0;
    return a == common::Answer::Ok;
}

// A picked element reversed acts at once, unless the preview of `operate`
// on it finds something to name (loads it cannot turn, offsets and couples
// on its axes, lines of the case files the index does not list): then they
// are named and the user decides.
template <class Operate>
bool ConfirmPickedReversal(EditContext& c, Operate&& operate)
{
    ClearPreview(c);
    c.s.AcceptFlag = 0;
    operate();
    return AcceptedIfNamed(c, PreviewNotice(c));
}

// The routine of operation `code` on `target`, or nullptr after saying once
// that the operation is not available in this version.
const Routine* FindOrSay(EditContext& c, Target target, std::int16_t code)
{
    const Routine* op = c.Find(target, code);
    if (op == nullptr) {
        c.s.NotAvailable(c.OperationName(target, code));
    }
    return op;
}

// The preview pass, then, unless the operation changes at once (AcceptFlag
// 1), "Accept Changes" and on OK one undo step holding the real pass.
// A preview that chose nothing has nothing to accept: the command ends as
// a Cancel would.
bool NothingChosen(EditContext& c, std::int32_t chosenBefore)
{
    if (c.WalkChosen != chosenBefore) {
        return false;
    }
    c.pick.PickBusy = 0;
    return true;
}

template <class Pass>
void PreviewThenApply(EditContext& c, Pass&& pass, bool openStep = true)
{
    const std::int32_t chosenBefore = c.WalkChosen;
    ClearPreview(c);
    pass();
    if (c.s.AcceptFlag == 1) {
        return;
    }
    if (NothingChosen(c, chosenBefore)) {
        c.s.AcceptFlag = 2;
        return;
    }
    c.s.AcceptFlag = AskAccept(c);
    if (c.s.AcceptFlag != 1) {
        return;
    }
    if (openStep) {
        c.journal.OpenStep();
    }
    pass();
}

// A merge acts at once: what it took away that goes when the model is saved
// (group set and design entries, the loads of an element shrunk to a point)
// and the offsets it put into global axes are then named in "Accept
// Changes", before the merge stands; Cancel takes the whole merge back,
// leaving nothing to redo. `firstEdit` is where the merge's edits begin in
// the pending label edits, `modified` the model's flag before it.
void ConfirmMerge(EditContext& c, std::size_t firstEdit, std::int16_t modified)
{
    std::vector<shell::LabelEdits::Deleted>& deleted = c.s.PendingLabelEdits.deleted;
    firstEdit = std::min(firstEdit, deleted.size());
    const std::vector<shell::LabelEdits::Deleted> made(deleted.begin() + std::ptrdiff_t(firstEdit),
                                                       deleted.end());
    const std::vector<std::string> offsets = std::move(c.MergeOffsetsReleased);
    c.MergeOffsetsReleased.clear();
    const std::vector<std::string> codeLoads = std::move(c.MergeCodeLoads);
    c.MergeCodeLoads.clear();
    c.MergeCodeCases.reset();
    const std::string notice = MergeNotice(c.s, made, offsets, codeLoads);
    if (notice.empty()) {
        return;
    }
    const common::Answer a = c.s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                              common::Icon::None, common::Answer::Ok);
    c.pick.PickBusy = 0;
    if (a == common::Answer::Ok || !c.journal.DiscardStep()) {
        return;
    }
    deleted.resize(firstEdit);
    c.st.ModelModified = modified;
    c.s.ViewCommand(0);
}

bool ConfirmPickedDeletion(EditContext& c, bool node, int label, bool couple = false)
{
    return AcceptedIfNamed(c, couple ? DeletionNotice(c.s, {}, {std::int16_t(label)})
                                     : DeletionNotice(c.s, {{node, std::int16_t(label)}}));
}

void Lower(EditContext& c, int node)
{
    if (node < c.s.DialogResult) {
        c.s.DialogResult = std::int16_t(node);
    }
}

// ---- elements ---------------------------------------------------------------------

bool IsNodeList(const model::ModelStore& st, int e)
{
    return st.ElemType[e] >= 30;
}

}  // namespace

CommandScope::CommandScope(EditContext& c) : c_(c)
{
    if (c_.CommandDepth++ == 0) {
        c_.ZeroIncrementTold = false;
        c_.ChangesAtCommand = c_.journal.ChangeCount();
    }
}

CommandScope::~CommandScope()
{
    // The highlights of a selection walk (window, range, group, display,
    // all) are drawn over the old picture: a command that changed the model
    // through one shows the model as it now is. A single pick draws its own
    // change and leaves the picked item's details on the status bar.
    if (--c_.CommandDepth == 0 && c_.journal.ChangeCount() != c_.ChangesAtCommand &&
        c_.st.input.SelectMode != shell::kSelectPick) {
        c_.s.ViewCommand(0);
    }
}

bool NodeInWindow(EditContext& c, int n)
{
    return NodeLabel(c.st, n) && c.InsideWindow(c.st.NodeX[n], c.st.NodeY[n], c.st.NodeZ[n]);
}

bool ElementInWindow(EditContext& c, int e)
{
    const model::ModelStore& st = c.st;
    if (st.ElemVisible[e] == 0) {
        return false;
    }
    if (IsNodeList(st, e)) {
        const int count = std::min<int>(st.ElemNodeCount[e], 10);
        if (count < 1) {
            return false;
        }
        float x = 0, y = 0, z = 0;
        for (int k = 1; k <= count; ++k) {
            const int n = st.ElemNodes(k, e);
            if (!NodeLabel(st, n)) {
                return false;
            }
            x += st.NodeX[n];
            y += st.NodeY[n];
            z += st.NodeZ[n];
        }
        return c.InsideWindow(x / float(count), y / float(count), z / float(count));
    }
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    return n1 != n2 && GroupPasses(st.ElemGroup[e], ActiveView(c).ViewElemGroup) && NodeInWindow(c, n2) &&
           NodeInWindow(c, n1);
}

void WalkMethod(EditContext& c, std::int16_t method, std::int16_t from, std::int16_t to, std::int16_t step,
                std::int16_t count, const std::function<void(int)>& visit)
{
    WalkLabels(c, method, from, to, step, count, visit);
}

namespace {

void LowestOfElement(EditContext& c, int e, std::int16_t method)
{
    const model::ModelStore& st = c.st;
    if (IsNodeList(st, e)) {
        const int count = std::min<int>(st.ElemNodeCount[e], 10);
        for (int k = 1; k <= count; ++k) {
            Lower(c, st.ElemNodes(k, e));
        }
        return;
    }
    if (method >= 3 && st.ElemNode1[e] == st.ElemNode2[e]) {
        return;
    }
    Lower(c, st.ElemNode1[e]);
    Lower(c, st.ElemNode2[e]);
    if (st.BeamType[e] == 2 || st.BeamType[e] == 3) {
        Lower(c, st.ElemNode3[e]);
    }
}

// Whether code `code` acts on element e under `method` (the dispatcher's
// table of methods and element forms).
bool ElementApplies(std::int16_t code, std::int16_t method, bool nodeList)
{
    if (method == 2) {
        if (nodeList) {
            return code == 1 || code == 100 || code == 103 || code == 104 || code == 105 || code == 117 ||
                   code == 174 || code == 13;
        }
        return code != 100 && code != 103 && code != 104 && code != 174;
    }
    if (method == 4 || method == 6) {
        return code != 117;
    }
    return true;
}

}  // namespace

void RunElementTask(EditContext& c)
{
    const CommandScope command(c);
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    if (s.SelectionActive == 0) {
        s.PickState[0] = 0;
        return;
    }
    const std::int16_t code = s.GenTask;
    const std::int16_t method = st.input.SelectMode;
    if (method == 1 && c.pick.PickedKind == 2) {
        return;
    }
    const Routine* op = nullptr;
    if (code != 13 && code != 2) {
        op = FindOrSay(c, Target::Element, code);
        if (op == nullptr) {
            return;
        }
    }
    // A modification that gives the elements a CO value takes it by the rule
    // of every element entry; a refused one modifies no element.
    if ((code == 1 || code == 100) && c.ModifyFlags[5] == 1) {
        if (const std::string why = model::ElementConstantSetMisfit(st, 0, st.input.ActCon); !why.empty()) {
            s.prompter.Message(why + ": nothing was modified", shell::kProduct, common::Icon::Exclamation);
            return;
        }
    }
    s.AcceptFlag = (code == 3 || code == 13 || code == 103) ? 1 : 0;
    const bool merge = code == 74 || code == 174;
    const std::size_t mergeEdits = s.PendingLabelEdits.deleted.size();
    const std::int16_t mergeModified = st.ModelModified;
    c.MergeOffsetsReleased.clear();
    c.MergeCodeLoads.clear();
    c.MergeCodeCases.reset();

    // Sub-meshing creates elements inside the range being walked: its
    // parents are gathered first and meshed from that list.
    std::vector<std::int16_t>* subMeshParents = nullptr;
    auto operate = [&](int e) {
        if (subMeshParents != nullptr) {
            subMeshParents->push_back(std::int16_t(e));
            return;
        }
        c.GenLoopI = std::int16_t(e);
        if (code == 13) {
            LowestOfElement(c, e, method);
            return;
        }
        if (code == 2) {
            return;
        }
        const Routine* routine = op;
        if (method == 2 && code == 1 && IsNodeList(st, e)) {
            routine = c.Find(Target::Element, 100);
        }
        if (routine != nullptr) {
            (*routine)(c);
        }
    };

    if (method == 1) {
        const int e = s.PickedLabel;
        if (e < 1 || e > st.ElemNode1.Hi()) {
            return;
        }
        c.GenLoopI = std::int16_t(e);
        if (IsNodeList(st, e)) {
            c.DrawSolidElement(std::int16_t(e));
        } else {
            c.DrawElement(1, std::int16_t(e));
        }
        // A single picked deletion acts at once, unless loads or restraints
        // go with it: then they are named and the user decides.
        if ((code == 4 || code == 104) && !ConfirmPickedDeletion(c, false, e)) {
            return;
        }
        if (code == 105 && !ConfirmPickedReversal(c, [&] { operate(e); })) {
            return;
        }
        s.AcceptFlag = 1;
        c.CopyAcceptFlag = 1;
        c.CopyPreviewCount = 1;
        const int lastCopy = s.ItemNo + c.CopyCount - 1;
        c.FirstAttachElem = std::int16_t(std::min(32767, std::max<int>(st.ElementCount, lastCopy) + 1));
        c.pick.NextElemLabel = c.FirstAttachElem;
        // Every change is a step of its own (the element copies and deletions
        // open theirs by the element opener); sub-meshing opens its own steps.
        if (code == 3 || code == 4 || code == 103 || code == 104) {
            c.journal.OpenElementJournalStep();
        } else if (code != 13 && code != 2 && code != 117 && !IsDesignOperation(code)) {
            c.journal.OpenStep();
        }
        operate(e);
        if (merge) {
            ConfirmMerge(c, mergeEdits, mergeModified);
        }
        return;
    }

    // The merges change at once, the whole walk one step; what they take
    // away is named after it.
    if (merge) {
        c.journal.OpenStep();
    }
    const views::ViewRecord& v = ActiveView(c);
    auto pass = [&] {
        WalkLabels(c, method, v.ElemFrom, v.ElemTo, v.ElemStep, st.ElementCount, [&](int e) {
            if (e < 1 || e > st.ElemNode1.Hi()) {
                return;
            }
            bool chosen = true;
            switch (method) {
                case 2:
                    chosen = ElementInWindow(c, e);
                    break;
                case 4:
                    chosen = s.SelectGroup > 0 && st.ElemGroup[e] == s.SelectGroup;
                    break;
                case 5:
                    chosen = st.ElemVisible[e] == 1;
                    break;
                default:
                    break;
            }
            if (chosen && ElementApplies(code, method, IsNodeList(st, e))) {
                ++c.WalkChosen;
                operate(e);
            }
        });
    };
    if (code == kSubMeshTask) {
        std::vector<std::int16_t> parents;
        subMeshParents = &parents;
        pass();
        subMeshParents = nullptr;
        SubMeshSelection(c, parents);
        return;
    }
    PreviewThenApply(c, pass, !IsDesignOperation(code));
    if (merge) {
        ConfirmMerge(c, mergeEdits, mergeModified);
    }
}

// ---- couples ----------------------------------------------------------------------

bool NodeChosen(EditContext& c, const views::ViewRecord& v, std::int16_t method, int n)
{
    const model::ModelStore& st = c.st;
    switch (method) {
        case 2:
            return st.NodeDefined[n] != 0 && st.NodeVisible[n] != 0 &&
                   GroupPasses(st.NodeGroup[n], v.ViewNodeGroup) && NodeInWindow(c, n);
        case 4:
            return c.s.SelectGroup > 0 && st.NodeGroup[n] == c.s.SelectGroup;
        case 5:
            return st.NodeVisible[n] == 1;
        default:
            return true;
    }
}

bool CoupleChosen(EditContext& c, const views::ViewRecord& v, std::int16_t method, int k)
{
    const model::ModelStore& st = c.st;
    switch (method) {
        case 2: {
            const int n1 = st.CoupleNode1[k], n2 = st.CoupleNode2[k];
            return n2 != 0 && st.CoupleVisible[k] != 0 && GroupPasses(st.CoupleGroup[k], v.ViewElemGroup) &&
                   NodeInWindow(c, n2) && NodeInWindow(c, n1);
        }
        case 4:
            return c.s.SelectGroup > 0 && st.CoupleGroup[k] == c.s.SelectGroup;
        case 5:
            return st.CoupleVisible[k] == 1;
        default:
            return true;
    }
}

void RunCoupleTask(EditContext& c)
{
    const CommandScope command(c);
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    if (s.SelectionActive == 0) {
        return;
    }
    const std::int16_t code = s.GenTask;
    const std::int16_t method = st.input.SelectMode;
    if (method == 1 && c.pick.PickedKind == 1) {
        return;
    }
    const Routine* op = nullptr;
    if (code != 13 && code != 22) {
        op = FindOrSay(c, Target::Couple, code);
        if (op == nullptr) {
            return;
        }
    }
    s.AcceptFlag = code == 13 ? 1 : 0;

    // The couple action: the highlight of the preview, or the modification
    // from the couple defaults.
    auto action = [&](int k) {
        if (s.AcceptFlag == 0) {
            c.DrawElement(2, std::int16_t(k));
            return;
        }
        if (code != 22) {
            return;
        }
        c.journal.JournalCouple(std::int16_t(k));
        if (c.ModifyFlags[0] != 0) {
            st.CoupleRot[k] = c.ActCoupleRot;
            st.CoupleF1[k] = c.ActCoupleRefElem;
        }
        if (c.ModifyFlags[1] != 0) {
            st.CoupleProp[k] = st.input.ActCoupleCsys;
        }
        if (c.ModifyFlags[2] != 0) {
            st.CoupleF2[k] = c.ActCoupleProp;
        }
        st.ModelModified = 1;
    };
    auto operate = [&](int k) {
        c.GenLoopI = std::int16_t(k);
        if (code == 13) {
            Lower(c, st.CoupleNode1[k]);
            Lower(c, st.CoupleNode2[k]);
        } else if (op != nullptr) {
            (*op)(c);
        }
    };

    if (method == 1) {
        const int k = s.PickedLabel;
        if (k < 1 || k > st.CoupleNode1.Hi()) {
            return;
        }
        c.GenLoopI = std::int16_t(k);
        c.DrawElement(2, std::int16_t(k));
        // A picked couple's loads go with it: they are named first.
        if (code == kCoupleDeleteCode && !ConfirmPickedDeletion(c, false, k, true)) {
            return;
        }
        s.AcceptFlag = 1;
        // The step opens before the couple action, which changes the couple.
        if (code != 13) {
            c.journal.OpenStep();
        }
        action(k);
        operate(k);
        return;
    }

    const views::ViewRecord& v = ActiveView(c);
    auto pass = [&] {
        WalkLabels(c, method, v.CoupleFrom, v.CoupleTo, v.CoupleStep, st.CoupleCount, [&](int k) {
            if (k < 1 || k > st.CoupleNode1.Hi()) {
                return;
            }
            if (!CoupleChosen(c, v, method, k)) {
                return;
            }
            ++c.WalkChosen;
            c.GenLoopI = std::int16_t(k);
            if (method == 4) {
                c.DrawElement(2, std::int16_t(k));
            }
            action(k);
            if (method == 3) {
                c.DrawElement(2, std::int16_t(k));
            }
            operate(k);
        });
    };
    PreviewThenApply(c, pass);
}

// ---- nodes ------------------------------------------------------------------------

namespace {

// The labels a routine passed over for want of a node, after the prompt of
// the operation on the status line.
void ReportSkippedLabels(EditContext& c)
{
    if (c.SkippedLabels < 1) {
        return;
    }
    const std::string prompt = shell::OperationPrompt(1, c.s.GenTask, c.s.PickAction);
    c.s.SetStatus((prompt.empty() ? std::string() : prompt + " - ") + std::to_string(c.SkippedLabels) +
                  (c.SkippedLabels == 1 ? " label" : " labels") + " without a node skipped");
}

// Whether node code `code` acts on the chosen nodes of `method`.
bool NodeApplies(std::int16_t code, std::int16_t method)
{
    if (method == 5) {
        return code != 30;
    }
    if (method == 6) {
        // The align, surface and roll task 16 takes every defined node.
        return code != 9 && code != 30 && code != 38 && code != 110;
    }
    return true;
}

}  // namespace

void RunNodeTask(EditContext& c)
{
    const CommandScope command(c);
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const std::int16_t code = s.GenTask;
    const std::int16_t method = st.input.SelectMode;
    // A stale pick (above the count after an undo) ends a pick only.
    if ((method == 1 && s.PickedNode > st.NodeCount) || s.SelectionActive == 0) {
        return;
    }
    const Routine* op = FindOrSay(c, Target::Node, code);
    if (op == nullptr) {
        return;
    }
    s.AcceptFlag = (code == 3 || code > 29) ? 1 : 0;
    // The labels of a reflection are followed afresh (a copy's by its driver).
    if (code != 3) {
        ResetNodePlan(c);
    }
    // Nodes that deletion keeps are told once, when the command ends.
    c.NodesKept.clear();
    c.SkippedLabels = 0;

    auto operate = [&](int n) {
        c.GenLoopI = std::int16_t(n);
        (*op)(c);
    };

    if (method == 1) {
        const int n = s.PickedLabel;
        if (!NodeLabel(st, n)) {
            return;
        }
        c.GenLoopI = std::int16_t(n);
        c.DrawNode(std::int16_t(n));
        if (code == kNodeDeleteCode && !ConfirmPickedDeletion(c, true, n)) {
            return;
        }
        if (code == kSpringsCode && !SpringsAccepted(c, {n})) {
            return;
        }
        // The copy driver opens one step for all the copies of the pick.
        if (code != 3) {
            c.journal.OpenStep();
        }
        s.AcceptFlag = 1;
        c.CopyAcceptFlag = 1;
        const bool defined = st.NodeDefined[n] != 0;
        operate(n);
        if (code == kNodeDeleteCode && defined && st.NodeDefined[n] == 0) {
            // The picked node was drawn highlighted: the views are drawn
            // again so that it goes now, not at the next Refresh.
            c.g.ViewCommand(0);
        }
        ReportNodesKept(c);
        ReportSkippedLabels(c);
        return;
    }

    if (!NodeApplies(code, method)) {
        return;
    }
    const views::ViewRecord& v = ActiveView(c);
    if (code == kSpringsCode) {
        // The couples the springs write over are named before any is written.
        std::vector<int> nodes;
        WalkLabels(c, method, v.NodeFrom, v.NodeTo, v.NodeStep, st.NodeCount, [&](int n) {
            if (NodeLabel(st, n) && NodeChosen(c, v, method, n)) {
                nodes.push_back(n);
            }
        });
        if (!SpringsAccepted(c, nodes)) {
            return;
        }
    }
    // The codes that run without the question change the nodes in this walk
    // (the copies are stepped by their driver): their changes form one step.
    if (s.AcceptFlag == 1 && code != 3) {
        c.journal.OpenStep();
    }
    auto pass = [&] {
        WalkLabels(c, method, v.NodeFrom, v.NodeTo, v.NodeStep, st.NodeCount, [&](int n) {
            if (!NodeLabel(st, n)) {
                return;
            }
            // Method 6 (all) takes the defined nodes, every label for code 31.
            const bool chosen =
                method == 6 ? code == 31 || st.NodeDefined[n] != 0 : NodeChosen(c, v, method, n);
            if (!chosen) {
                return;
            }
            ++c.WalkChosen;
            if (method >= 2 && method <= 4) {
                c.DrawNode(std::int16_t(n));
            }
            operate(n);
        });
    };
    // A deletion walk finds what names each node once, not once per node.
    if (code == kNodeDeleteCode) {
        c.NodeUsers = FindNodeUsers(st);
    }
    PreviewThenApply(c, pass);
    c.NodeUsers.clear();
    if (c.NodesKeptTold) {
        c.NodesKept.clear();
        c.NodesKeptTold = false;
    }
    ReportNodesKept(c);
    ReportSkippedLabels(c);
}

void RunNodeCopy(EditContext& c)
{
    const CommandScope command(c);
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    if (s.SelectionActive == 0) {
        return;
    }
    if (FindOrSay(c, Target::Node, 3) == nullptr) {
        return;
    }
    ResetNodePlan(c);
    c.CopyAcceptFlag = 0;
    // One picked node: refused before anything opens, else its copies are
    // one undo step.
    if (st.input.SelectMode == 1) {
        c.CopyLabelOffset = 0;
        if (s.PickedNode > st.NodeCount || !PickedCopyFits(c, s.PickedLabel)) {
            return;
        }
        c.journal.OpenStep();
    }
    auto pass = [&] {
        c.CopyLabelOffset = 0;
        for (int l = 1; l <= c.CopyCount; ++l) {
            c.GenLoopL = std::int16_t(l);
            RunNodeTask(c);
        }
    };
    const std::int32_t chosenBefore = c.WalkChosen;
    pass();
    if (c.CopyAcceptFlag == 0 && NothingChosen(c, chosenBefore)) {
        c.CopyAcceptFlag = 2;
    }
    if (c.CopyAcceptFlag == 0) {
        c.CopyAcceptFlag = AskAccept(c);
        if (c.CopyAcceptFlag == 1) {
            c.journal.OpenStep();
            pass();
        }
    }
    // The finish step, after Cancel too.
    if (c.CopyStartLabel > st.NodeCount) {
        st.NodeCount = c.CopyStartLabel;
        c.NodeInputLabelText = common::Str(std::int32_t(st.NodeCount) + 1);
    }
    views::ViewRecord& v = ActiveView(c);
    if (v.NodeTo < c.CopyStartLabel) {
        v.NodeTo = c.CopyStartLabel;
    }
    c.CopyStartLabelText = common::Str(std::int32_t(c.CopyStartLabel) + 1);
    if (c.CopyStartLabelChanged) {
        c.CopyStartLabelChanged();
    }
}

}  // namespace edit
