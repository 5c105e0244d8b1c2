/*
 * Carries an armed load operation, a code in GenTask with its values in ArmedReals, to the nodes
 * or elements the selection method chooses, and adds, deletes, copies or collects entries through
 * the load routines. A pick acts on one label; the other methods walk labels and filter them
 * before the same node or element action runs. A LoadRun spans one application: it holds the
 * symbols that draw new entries, marks the model changed and keeps messages until it is destroyed.
 * The finds leave an entry number in DialogResult and may open a list for the user to choose from.
 * Script lines arm the same operations as the menus do, with the same session fields filled
 * beforehand.
 */
#include "app/edit/load_application.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/loads/display/load_symbols.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_entries.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/load_share.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/case_model.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace edit {

namespace {

using loads::EntryOutcome;
using loads::EntryStatus;
using loads::LoadList;

// One run of a load operation: the load routines' context, the symbols that
// draw each new entry at once, and what the user is to be told, each text
// once, when the run ends.
class LoadRun {
public:
    explicit LoadRun(EditContext& c) : c_(c), ctx_{c.st, c.s.loads, c.s.prompter}, symbols_(c.g) {}
    // Not copied, because the destructor shows the messages: a copy would tell the user the same
    // texts twice.
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;
    ~LoadRun()
    {
        // The texts appear in the order they were first noted and after the walk has ended, so a
        // long range is not stopped by a box at each item.
        for (const std::string& text : notes_) {
            c_.s.prompter.Message(text, shell::kProduct, common::Icon::Exclamation);
        }
    }

    loads::LoadContext& Ctx() { return ctx_; }
    loads::LoadSymbols& Symbols() { return symbols_; }

    void Note(const std::string& text)
    {
        // A plain search keeps the order of first noting. A list found full at 200 items of a
        // range is therefore told once.
        for (const std::string& t : notes_) {
            if (t == text) {
                return;
            }
        }
        notes_.push_back(text);
    }

    // A load was stored, changed or removed: the case is marked changed.
    // A run that stores nothing (a pick of an item without loads, a list
    // that is full) leaves the mark as it was.
    void Stored() { c_.st.ModelModified = 1; }
    // An outcome with nothing removed leaves the mark alone; the caller reads its count to decide
    // whether to open a list instead.
    void Removed(const loads::DeleteOutcome& out)
    {
        if (out.removed) {
            Stored();
        }
    }

    // The entry of an add, or 0 after noting why there is none.
    int Entry(const EntryOutcome& out, LoadList list, int element = 0)
    {
        // The entry and the status are judged apart: a positive entry marks the case changed, and
        // the status decides whether something is noted. The callers draw a symbol for a nonzero
        // return and skip it on 0.
        if (out.entry > 0) {
            Stored();
        }
        if (out.status == EntryStatus::Full) {
            Note(loads::ListFullMessage(c_.st, list));
        } else if (out.status == EntryStatus::NoFace && !noFaceTold_) {
            // Told for the first element of the run that has no such face. The message is built
            // from the element label, so the comparison of texts in Note could not be relied on to
            // fold the refusals of a whole range into one.
            noFaceTold_ = true;
            Note(loads::NoFaceMessage(element, FaceOf()));
        }
        return out.entry;
    }

    // The entries of a copy, noting a full list.
    const std::vector<int>& Copied(const loads::CopyOutcome& out, LoadList list)
    {
        // A copy can fill the list part of the way through, so the full list is noted and the
        // entries that were made are still returned for drawing.
        if (out.full) {
            Note(loads::ListFullMessage(c_.st, list));
        }
        if (!out.entries.empty()) {
            Stored();
        }
        // Kept in the run because the callers loop over the returned reference while the outcome,
        // a temporary in their loop header, is already gone. The reference holds until the next
        // call of Copied, which overwrites the list.
        copied_ = out.entries;
        return copied_;
    }

    void Pick(loads::PickStatus status)
    {
        if (status == loads::PickStatus::Full) {
            Note(loads::ListFullMessage(c_.st, LoadList::PickList));
        }
    }

private:
    int FaceOf() const
    {
        // The first armed value is read as the face number for the message. The range is tested
        // before the conversion to a 16-bit whole number: 3.0 gives 3, while 40000 or a value that
        // is not a number gives 0.
        const float f = c_.s.ArmedReals[0];
        return (f > -32768.0f && f < 32768.0f) ? common::CInt(double(f)) : 0;
    }

    EditContext& c_;
    loads::LoadContext ctx_;
    loads::LoadSymbols symbols_;
    std::vector<std::string> notes_;
    std::vector<int> copied_;
    bool noFaceTold_ = false;
};

const views::ViewRecord& ActiveView(const shell::Session& s)
{
    // A negative view index is taken as view 0, and an index past the end falls back to the first
    // view. At least one view record must exist.
    const std::size_t v = s.CurView < 0 ? 0 : std::size_t(s.CurView);
    return v < s.views.size() ? s.views[v] : s.views.front();
}

bool Picking(const EditContext& c)
{
    return c.st.input.SelectMode == 1;
}

// Closes list `form` when it is open, names the item it is to show and shows
// it modally for the user to choose.
void ShowList(EditContext& c, const char* form, std::int16_t& listItem, int label, const char* what)
{
    // The closing service may not be installed, so it is tested before it is called.
    if (c.s.services.UnloadForm) {
        c.s.services.UnloadForm(form);
    }
    // Set before the form is shown: the form is modal, so the label has to be in place when it
    // opens.
    listItem = std::int16_t(label);
    c.s.ShowForm(form, what);
}

void MultipleLoads(EditContext& c, bool node, int label)
{
    c.s.prompter.Message(MultipleLoadsText(node, label), shell::kProduct);
}

// ---- one node, one element --------------------------------------------------------------

// A load added by a pick to an item that already holds loads of the list's
// kind is added beside them only on the user's Yes, as the window's Enter
// asks. A range, the displayed items or all of them ask nothing.
bool AddBesideHeld(EditContext& c, const char* item, int label, LoadList list)
{
    // The question needs both a pick and at least one entry held: a range over 50 loaded nodes
    // adds to them without asking.
    const int held = loads::ScanEntries(c.st, list, label).count;
    if (!Picking(c) || held == 0) {
        return true;
    }
    return c.s.prompter.Ask(
               loads::AddBesideHeldQuestion(std::string(item) + " " + std::to_string(label), held),
               shell::kProduct, common::Buttons::YesNo, common::Icon::Question) == common::Answer::Yes;
}

void NodeAction(EditContext& c, LoadRun& run, std::int16_t code, int n)
{
    // Runs one operation on node n, chosen by its code; a code not listed does nothing. Of the
    // adds here, the nodal force alone asks before it is put beside entries already held. The
    // appliers check n against the node table before they call this.
    model::ModelStore& st = c.st;
    const loads::EntryReals& r = c.s.ArmedReals;
    loads::LoadSymbols& sym = run.Symbols();
    switch (code) {
        case 50:
            if (!AddBesideHeld(c, "Node", n, LoadList::NodeForce)) {
                break;
            }
            if (const int k = run.Entry(loads::AddNodeForce(st, n, r), LoadList::NodeForce)) {
                sym.DrawNodeForce(k, 1);
            }
            break;
        case 51: {
            // The pick flag is handed to the delete. When it comes back with nothing removed and a
            // count above 1, the choice is left to the user, who gets a message and then the list
            // for this node.
            const loads::DeleteOutcome out = loads::DeleteNodeForce(st, n, Picking(c));
            run.Removed(out);
            if (!out.removed && out.count > 1) {
                MultipleLoads(c, true, n);
                ShowList(c, "frmNLList", c.s.NodeForceListNode, n, "Nodal Load List");
            }
            break;
        }
        case 53:
            if (const int k = run.Entry(loads::AddNodeDisp(st, n, r), LoadList::NodeDisp)) {
                sym.DrawNodeDisp(k, 1);
            }
            break;
        case 54:
            run.Removed(loads::DeleteNodeDisp(st, n));
            break;
        case 531:
            if (const int k = run.Entry(loads::AddNodeTemp(st, n, r), LoadList::NodeTemp)) {
                sym.DrawNodeTemp(k, 1);
            }
            break;
        case 541:
            run.Removed(loads::DeleteNodeTemp(st, n));
            break;
        case 80:
            // The step between labels is read from LoadCopyIncrement, which must be set before the
            // operation runs. Each new entry gets its own symbol.
            for (int k :
                 run.Copied(loads::CopyNodeForces(st, n, c.s.LoadCopyIncrement), LoadList::NodeForce)) {
                sym.DrawNodeForce(k, 1);
            }
            break;
        case 81:
            for (int k : run.Copied(loads::CopyNodeDisps(st, n, c.s.LoadCopyIncrement), LoadList::NodeDisp)) {
                sym.DrawNodeDisp(k, 1);
            }
            break;
        case 811:
            for (int k : run.Copied(loads::CopyNodeTemps(st, n, c.s.LoadCopyIncrement), LoadList::NodeTemp)) {
                sym.DrawNodeTemp(k, 1);
            }
            break;
        case 85: {
            // Collecting a node for a load share changes no load, so the case is not marked
            // changed here. The node is redrawn only when it was stored, and a full list is noted
            // for the end of the run.
            const loads::PickStatus status = loads::AddToPickList(st, n);
            run.Pick(status);
            if (status == loads::PickStatus::Stored) {
                c.DrawNode(std::int16_t(n));
            }
            break;
        }
        default:
            break;
    }
}

void ElementAction(EditContext& c, LoadRun& run, std::int16_t code, int e)
{
    // The element counterpart of NodeAction, with line loads, face pressures and thermal loads
    // under separate codes. Refusals are noted and the walk goes on to the next element.
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const loads::EntryReals& r = s.ArmedReals;
    loads::LoadSymbols& sym = run.Symbols();
    const bool pick = Picking(c);
    switch (code) {
        case 60:
            // Tested before the question about loads already held, so the user is not asked about
            // a load that is then refused.
            if (loads::IsRigidLink(st, e)) {
                run.Note(common::RigidLinkLoadRefusal(e));
                break;
            }
            if (!AddBesideHeld(c, "Element", e, LoadList::PointLoad)) {
                break;
            }
            if (const int k = run.Entry(loads::AddPointLoad(run.Ctx(), e, r), LoadList::PointLoad)) {
                sym.DrawPointLoad(k, 1);
            }
            break;
        case 61: {
            // As for nodal forces, a count above 1 with nothing removed opens the list, here
            // without a message before it.
            const loads::DeleteOutcome out = loads::DeletePointLoad(st, e, pick);
            run.Removed(out);
            if (!out.removed && out.count > 1) {
                ShowList(c, "frmPTLIST", s.PointLoadListElem, e, "Point Load List");
            }
            break;
        }
        case 63:
            // The same refusal as for a point load, made before the load's piece is looked at.
            if (loads::IsRigidLink(st, e)) {
                run.Note(common::RigidLinkLoadRefusal(e));
                break;
            }
            // Asked once the piece is judged: a refused piece asks nothing.
            if (const int k = run.Entry(
                    loads::AddDistLoad(run.Ctx(), e, r,
                                       [&] { return AddBesideHeld(c, "Element", e, LoadList::DistLoad); }),
                    LoadList::DistLoad)) {
                sym.DrawDistLoad(k, 1);
            }
            break;
        case 163:
            if (!AddBesideHeld(c, "Element", e, LoadList::FacePress)) {
                break;
            }
            // The element label goes along so that the message about a missing face can name it.
            if (const int k = run.Entry(loads::AddFacePressure(st, e, r), LoadList::FacePress, e)) {
                sym.DrawFacePressure(k, 0, 1);
            }
            break;
        case 185:
            // Code 185 stores into the same list as 163 and draws the same symbol, but asks
            // nothing about pressures already held, even on a pick.
            if (const int k = run.Entry(loads::AddDistFacePressure(st, e, r), LoadList::FacePress, e)) {
                sym.DrawFacePressure(k, 0, 1);
            }
            break;
        case 64: {
            const loads::DeleteOutcome out = loads::DeleteDistLoad(st, e, pick);
            run.Removed(out);
            if (!out.removed && out.count > 1) {
                MultipleLoads(c, false, e);
                ShowList(c, "frmEDLIST", s.DistLoadListElem, e, "Distributed Load List");
            }
            break;
        }
        case 164: {
            const loads::DeleteOutcome out = loads::DeleteFacePressure(st, e, pick);
            run.Removed(out);
            if (!out.removed && out.count > 1) {
                ShowList(c, "frmFEPreLst", s.FacePressListElem, e, "Face Pressure List");
            }
            break;
        }
        case 66:
            // The entry serves here only as the sign that something was set; the symbol is drawn
            // by element label. ThermalApply must be filled before the operation runs, as it is
            // passed on with the values.
            if (loads::SetElemThermal(st, e, r, s.ThermalApply).entry != 0) {
                run.Stored();
                sym.DrawElemTemp(e, 1);
            }
            break;
        case 67:
            if (loads::ClearElemThermal(st, e)) {
                run.Stored();
            }
            break;
        case 82:
            for (int k :
                 run.Copied(loads::CopyDistLoads(run.Ctx(), e, s.LoadCopyIncrement), LoadList::DistLoad)) {
                sym.DrawDistLoad(k, 1);
            }
            break;
        case 182:
            for (int k :
                 run.Copied(loads::CopyFacePressures(st, e, s.LoadCopyIncrement), LoadList::FacePress)) {
                sym.DrawFacePressure(k, 0, 1);
            }
            break;
        case 83:
            for (int k :
                 run.Copied(loads::CopyPointLoads(run.Ctx(), e, s.LoadCopyIncrement), LoadList::PointLoad)) {
                sym.DrawPointLoad(k, 1);
            }
            break;
        case 84:
            // The entries of this copy are drawn as element labels, in keeping with the other
            // thermal operations. An empty copy leaves the changed mark as it was.
            for (int target : loads::CopyElemThermal(st, e, s.LoadCopyIncrement).entries) {
                run.Stored();
                sym.DrawElemTemp(target, 1);
            }
            break;
        case 85: {
            // As for a node: no changed mark, and a redraw only when the element was stored.
            const loads::PickStatus status = loads::AddElementToPickList(st, e);
            run.Pick(status);
            if (status == loads::PickStatus::Stored) {
                c.DrawElement(1, std::int16_t(e));
            }
            break;
        }
        default:
            break;
    }
}

bool IsLineCode(std::int16_t code)
{
    // Consulted for a window selection. Code 85 is in this set and not in the face set, so a
    // window collects line elements for a load share and passes over elements of type 30 and
    // above.
    for (int k : {60, 61, 63, 64, 66, 67, 82, 83, 84, 85}) {
        if (code == k) {
            return true;
        }
    }
    return false;
}

bool IsFaceCode(std::int16_t code)
{
    // The codes a window gives to elements of type 30 and above. A new element operation has to be
    // put in this set or the line set, or a window selection will skip it for every element.
    return code == 163 || code == 185 || code == 164 || code == 182;
}

}  // namespace

std::string MultipleLoadsText(bool node, int label)
{
    return std::string(node ? "Multiple Loads on Node " : "Multiple Loads on Element ") +
           common::Str(std::int32_t(label)) + "  Scroll Display List to Select Load";
}

// ---- the appliers -------------------------------------------------------------------------

void ApplyNodeLoadSet(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const std::int16_t method = st.input.SelectMode;
    // PickedNode serves only as this gate against the node count; the label acted on below is
    // PickedLabel.
    if ((method == 1 && s.PickedNode > st.NodeCount) || s.SelectionActive == 0) {
        return;
    }
    // Read once, so that the whole walk runs one operation even if a dialog opened on the way
    // changes GenTask.
    const std::int16_t code = s.GenTask;
    LoadRun run(c);
    // Labels are checked against the upper bound of the node table before the table is read or the
    // node drawn.
    const int hi = st.NodeDefined.Hi();
    if (method == 1) {
        const int n = s.PickedLabel;
        if (n < 1 || n > hi) {
            return;
        }
        c.DrawNode(std::int16_t(n));
        NodeAction(c, run, code, n);
        return;
    }
    const views::ViewRecord& v = ActiveView(s);
    // The limits and step come from the active view's record and may lie outside the table, so
    // each label is tested before NodeChosen looks at it.
    WalkMethod(c, method, v.NodeFrom, v.NodeTo, v.NodeStep, st.NodeCount, [&](int n) {
        if (n < 1 || n > hi) {
            return;
        }
        if (NodeChosen(c, v, method, n)) {
            NodeAction(c, run, code, n);
        }
    });
}

void ApplyElementLoadSet(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    if (s.SelectionActive == 0) {
        // With no selection active, the pick state is also cleared, which the node applier does
        // not do.
        s.PickState[0] = 0;
        return;
    }
    const std::int16_t code = s.GenTask;
    const std::int16_t method = st.input.SelectMode;
    // The smallest upper bound of the four tables read below: with bounds of 500, 500, 400 and
    // 500, labels above 400 are skipped, so one check covers them all.
    const int hi = std::min({st.ElemNode1.Hi(), st.ElemType.Hi(), st.ElemVisible.Hi(), st.ElemGroup.Hi()});
    LoadRun run(c);
    if (method == 1) {
        const int e = s.PickedLabel;
        // A pick of kind 2 gets nothing, even when its label is also within the range of element
        // labels.
        if (c.pick.PickedKind == 2 || e < 1 || e > hi) {
            return;
        }
        // The picked element is redrawn first, by the routine for its type, and the symbol of a
        // new load is drawn after it.
        if (st.ElemType[e] >= 30) {
            c.DrawSolidElement(std::int16_t(e));
        } else {
            c.DrawElement(1, std::int16_t(e));
        }
        ElementAction(c, run, code, e);
        return;
    }
    const views::ViewRecord& v = ActiveView(s);
    WalkMethod(c, method, v.ElemFrom, v.ElemTo, v.ElemStep, st.ElementCount, [&](int e) {
        if (e < 1 || e > hi) {
            return;
        }
        // Methods 2, 4 and 5 filter by window, group and visibility; the others take each label
        // the walk gives that lies within the tables.
        switch (method) {
            case 2:
                if (!ElementInWindow(c, e)) {
                    return;
                }
                // A window gives line loads to line elements and face loads
                // to finite elements only.
                if (st.ElemType[e] >= 30 ? !IsFaceCode(code) : !IsLineCode(code)) {
                    return;
                }
                break;
            case 4:
                // A selected group of 0 or below chooses nothing, so elements whose own group is 0
                // are not taken when no group is set.
                if (s.SelectGroup <= 0 || st.ElemGroup[e] != s.SelectGroup) {
                    return;
                }
                break;
            case 5:
                if (st.ElemVisible[e] != 1) {
                    return;
                }
                break;
            default:
                break;
        }
        ElementAction(c, run, code, e);
    });
}

// ---- finds ---------------------------------------------------------------------------------

void FindNodeForce(EditContext& c)
{
    shell::Session& s = c.s;
    const int label = s.PickedLabel;
    const loads::EntryScan scan = loads::ScanEntries(c.st, LoadList::NodeForce, label);
    // DialogResult is set to the last entry before the list opens, not after, so a choice the
    // modal list writes there is not overwritten.
    s.DialogResult = std::int16_t(scan.last);
    if (scan.count >= 2) {
        MultipleLoads(c, true, label);
        ShowList(c, "frmNLList", s.NodeForceListNode, label, "Nodal Load List");
    }
}

void FindNodeDisp(EditContext& c)
{
    // Gives the first entry of the node, where the nodal force find gives the last, and opens no
    // list when there are several.
    c.s.DialogResult = std::int16_t(loads::ScanEntries(c.st, LoadList::NodeDisp, c.s.PickedLabel).first);
}

void FindNodeTemp(EditContext& c)
{
    c.s.DialogResult = std::int16_t(loads::ScanEntries(c.st, LoadList::NodeTemp, c.s.PickedLabel).first);
}

void FindPointLoad(EditContext& c)
{
    shell::Session& s = c.s;
    const int label = s.PickedLabel;
    const loads::EntryScan scan = loads::ScanEntries(c.st, LoadList::PointLoad, label);
    s.DialogResult = std::int16_t(scan.last);
    if (scan.count >= 2) {
        ShowList(c, "frmPTLIST", s.PointLoadListElem, label, "Point Load List");
    }
}

void FindDistLoad(EditContext& c)
{
    shell::Session& s = c.s;
    const int label = s.PickedLabel;
    const loads::EntryScan scan = loads::ScanEntries(c.st, LoadList::DistLoad, label);
    s.DialogResult = std::int16_t(scan.last);
    // Several loads go to the list. A single one opens the distributed load form only when it is
    // partial or varying; otherwise the entry number in DialogResult is the whole answer.
    if (scan.count >= 2) {
        MultipleLoads(c, false, label);
        ShowList(c, "frmEDLIST", s.DistLoadListElem, label, "Distributed Load List");
    } else if (scan.count == 1 && loads::DistLoadPartialOrVarying(c.st, scan.last)) {
        s.ShowForm("frmDISTLDS", "Distributed Loads");
    }
}

void FindFacePressure(EditContext& c)
{
    shell::Session& s = c.s;
    const int label = s.PickedLabel;
    const loads::EntryScan scan = loads::ScanEntries(c.st, LoadList::FacePress, label);
    s.DialogResult = std::int16_t(scan.last);
    if (scan.count >= 2) {
        ShowList(c, "frmFEPreLst", s.FacePressListElem, label, "Face Pressure List");
    }
}

// ---- load share and face groups ---------------------------------------------------------------

void AddToPickList(EditContext& c, int label)
{
    // Runs code 85 directly, whatever GenTask holds. A full pick list is told when the run ends on
    // return.
    LoadRun run(c);
    NodeAction(c, run, 85, label);
}

void AddElementToPickList(EditContext& c, int label)
{
    LoadRun run(c);
    ElementAction(c, run, 85, label);
}

void ApplyFaceLoadsByGroup(EditContext& c, int useDistribution)
{
    LoadRun run(c);
    // The values come from DialogReals here, not from ArmedReals, and the group from ActEGroup.
    // Each outcome then takes the same path as a single add: marked, noted or drawn.
    const std::vector<EntryOutcome> outs =
        loads::ApplyFaceLoadsByGroup(c.st, c.s.viewShared.ActEGroup[1], c.s.DialogReals, useDistribution);
    for (const EntryOutcome& out : outs) {
        if (const int k = run.Entry(out, LoadList::FacePress)) {
            run.Symbols().DrawFacePressure(k, 0, 1);
        }
    }
}

// ---- script lines ------------------------------------------------------------------------------

namespace {

// The entity kind of a load code that the appliers run, 0 for any other.
std::int16_t EntityOfCode(int code)
{
    // A code of the node or element action is open to scripts only when it is listed here. Code 85
    // is left out, so "apply 85" is refused and the share line does the collecting.
    for (int k : {50, 51, 53, 54, 531, 541, 80, 81, 811}) {
        if (code == k) {
            return 1;
        }
    }
    for (int k : {60, 61, 63, 64, 66, 67, 163, 164, 185, 82, 182, 83, 84}) {
        if (code == k) {
            return 2;
        }
    }
    return 0;
}

bool IsCopyCode(int code)
{
    // These are the codes whose actions read LoadCopyIncrement. A copy code absent from this set
    // would run from a script with the increment left by an earlier command.
    return code == 80 || code == 81 || code == 811 || code == 82 || code == 182 || code == 83 || code == 84;
}

// Field k of a script line (1 for the first word after the command), read by
// the field reader of every text a user edits: a word, a typo or a decimal
// comma is refused naming the field, as is a magnitude the dialog's single
// precision value cannot hold.
double ScriptReal(const std::string& text, int k)
{
    const std::string field = common::Trim(text);
    const std::optional<double> v = common::ReadNumberField(field);
    if (!v) {
        throw std::invalid_argument(common::FieldRefusal(k, field, false));
    }
    if (std::fabs(*v) > double(std::numeric_limits<float>::max())) {
        throw std::invalid_argument("field " + std::to_string(k) + " is out of range: \"" + field + "\"");
    }
    return *v;
}

// A whole number in field k of a script line, refused when it is not one.
int ScriptWhole(const std::string& text, int k, const char* what)
{
    const std::string field = common::Trim(text);
    // An empty refusal means the field reads as a whole number, which is what allows the value to
    // be taken without a test below.
    if (const std::string refusal = common::FieldRefusal(k, field, true); !refusal.empty()) {
        throw std::invalid_argument(std::string(what) + ": " + refusal);
    }
    const double v = *common::ReadNumberField(field);
    // The callers narrow codes and increments to 16 bits: 40000 is refused here instead of turning
    // into -25536.
    if (std::fabs(v) > 32767) {
        throw std::invalid_argument(std::string(what) + ": field " + std::to_string(k) +
                                    " is out of range: \"" + field + "\"");
    }
    return int(v);
}

std::vector<std::string> ListCounts(const model::ModelStore& st)
{
    // The answer to a script line: comparing it with the previous one shows how many entries the
    // line added or removed.
    return {"NodeForceCount " + std::to_string(st.NodeForceCount),
            "NodeDispCount " + std::to_string(st.NodeDispCount),
            "NodeTempCount " + std::to_string(st.NodeTempCount),
            "PointLoadCount " + std::to_string(st.PointLoadCount),
            "DistLoadCount " + std::to_string(st.DistLoadCount),
            "FacePressCount " + std::to_string(st.FacePressCount),
            "ElemTempCount " + std::to_string(st.ElemTempCount)};
}

}  // namespace

namespace {

// "share nodes|elements Wx Wy Wz": Select over the selection method, then
// End Select; a refused share is an error of the line.
std::vector<std::string> RunShareLine(EditContext& c, const std::vector<std::string>& words)
{
    shell::Session& s = c.s;
    if (words.size() != 5 || (words[1] != "nodes" && words[1] != "elements")) {
        throw std::invalid_argument("share nodes|elements Wx Wy Wz");
    }
    double w[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        // Wx, Wy and Wz are fields 2, 3 and 4, since the kind is field 1. They are read before the
        // share starts, so a mistyped number leaves the share state as it was.
        w[i] = ScriptReal(words[i + 2], int(i) + 2);
    }
    const loads::ShareKind kind = words[1] == "nodes" ? loads::ShareKind::Nodes : loads::ShareKind::Elements;
    // The order matters: the share is started, code 85 is armed to collect the selected items, and
    // EndShare then gives the loads to what was collected. The value of the kind is passed as the
    // entity, so it has to agree with the kinds EntityOfCode returns.
    loads::StartShare(c.st);
    s.SetStatus("Share Load");
    shell::ArmLoadCommand(s, std::int16_t(kind), 85);
    const loads::ShareOutcome out = loads::EndShare(c.st, kind, w[0], w[1], w[2]);
    // The pick state and status text are reset before the refusal is thrown, so a refused share
    // does not leave the session in the middle of a selection.
    s.PickState[0] = 0;
    s.SetStatus("");
    if (!out.refusal.empty()) {
        throw std::invalid_argument(out.refusal);
    }
    return ListCounts(c.st);
}

}  // namespace

// Runs one script line already split into words. An empty line or an unknown first word returns an
// empty list and is no error; a known command with wrong words throws std::invalid_argument with
// the text to show. A line that succeeds returns the list counts.
std::vector<std::string> RunLoadScriptLine(EditContext& c, const std::vector<std::string>& words)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    if (words.empty()) {
        return {};
    }
    if (words[0] == "case") {
        if (words.size() == 3 && words[1] == "open") {
            const int number = ScriptWhole(words[2], 2, "the case number");
            // Tested before the tables are erased, so a number out of range leaves the case in
            // memory untouched. Case 0 is accepted.
            if (number < 0 || number > st.MaxNamedSets) {
                throw std::invalid_argument("no case " + words[2]);
            }
            // What the tables hold is dropped without being saved; a script that wants to keep it
            // gives "case save" first.
            st.EraseLoadTables();
            st.AllocLoadTables();
            // Set before the open, which finds its case through the store, and set again
            // afterwards so that the number stands whatever the open did to it.
            st.LoadCaseText = std::to_string(number);
            s.loads.LoadMergeMode = 0;
            loads::LoadContext ctx{st, s.loads, s.prompter};
            const loads::OpenResult r = loads::OpenLoadCase(ctx, 0);
            // A missing file counts as success, so a script can start a new case by opening its
            // number and saving it.
            if (r != loads::OpenResult::Opened && r != loads::OpenResult::Missing) {
                throw std::invalid_argument("case " + words[2] + " could not be read");
            }
            // A case whose file is missing starts empty under its number.
            st.LoadCaseText = std::to_string(number);
            return ListCounts(st);
        }
        if (words.size() == 2 && words[1] == "save") {
            loads::WriteLoadCase(st, s.loads);
            return ListCounts(st);
        }
        throw std::invalid_argument("case open N or case save");
    }
    if (words[0] == "share") {
        return RunShareLine(c, words);
    }
    if (words[0] != "apply") {
        return {};
    }
    if (words.size() < 2) {
        throw std::invalid_argument("apply takes a load code");
    }
    const int code = ScriptWhole(words[1], 1, "the load code");
    const std::int16_t entity = EntityOfCode(code);
    if (entity == 0) {
        throw std::invalid_argument("no load operation " + words[1]);
    }
    std::size_t next = 2;
    if (IsCopyCode(code)) {
        // The word must begin with "inc=", and the rest is read as a whole number: "inc=10" gives
        // 10, and a negative step is allowed.
        if (words.size() < 3 || words[2].rfind("inc=", 0) != 0) {
            throw std::invalid_argument("a copy takes inc=N");
        }
        const int increment = ScriptWhole(words[2].substr(4), 2, "the increment");
        if (increment == 0) {
            throw std::invalid_argument("a label increment of 0 copies nothing");
        }
        s.LoadCopyIncrement = std::int16_t(increment);
        next = 3;
    }
    // The subtraction cannot wrap: there are at least 2 words here, and at least 3 when next is 3.
    if (words.size() - next > s.ArmedReals.size()) {
        throw std::invalid_argument("at most " + std::to_string(s.ArmedReals.size()) + " values");
    }
    // Cleared first, so values left off the end of the line are 0 and not those of the last
    // operation. In "apply 50 0 0 -5" the values start at word 2, so -5, in word 4, goes to
    // ArmedReals[2].
    s.ArmedReals = {};
    for (std::size_t i = next; i < words.size(); ++i) {
        s.ArmedReals[i - next] = float(ScriptReal(words[i], int(i)));
    }
    if (code == 66) {
        // The line has no word for choosing between the two flags, so both are set for a thermal
        // load.
        s.ThermalApply = {1, 1};
    }
    // As the load menus arm an operation; the increment is given already.
    shell::ArmLoadCommand(s, entity, std::int16_t(code), "", "");
    return ListCounts(st);
}

void InstallLoadApplication(shell::Session& s, const std::shared_ptr<EditContext>& c)
{
    // Each operation holds its own share of the context, which therefore lives as long as any of
    // them is installed. Labels and codes are read from the session when an operation is called,
    // not when it is installed. Code 185 in GenTask is what turns on the distribution for face
    // loads by group.
    shell::Neighbours& n = s.services;
    n.Operations["ApplyNodeLoadSet"] = [c] { ApplyNodeLoadSet(*c); };
    n.Operations["ApplyElementLoadSet"] = [c] { ApplyElementLoadSet(*c); };
    n.Operations["FindNodeForce"] = [c] { FindNodeForce(*c); };
    n.Operations["FindNodeDisp"] = [c] { FindNodeDisp(*c); };
    n.Operations["FindNodeTemp"] = [c] { FindNodeTemp(*c); };
    n.Operations["FindPointLoad"] = [c] { FindPointLoad(*c); };
    n.Operations["FindDistLoad"] = [c] { FindDistLoad(*c); };
    n.Operations["FindFacePressure"] = [c] { FindFacePressure(*c); };
    n.Operations["AddToPickList"] = [c] { AddToPickList(*c, c->s.PickedLabel); };
    n.Operations["AddElementToPickList"] = [c] { AddElementToPickList(*c, c->s.PickedLabel); };
    n.Operations["ApplyFaceLoadsByGroup"] = [c] { ApplyFaceLoadsByGroup(*c, c->s.GenTask == 185 ? 1 : 0); };
}

}  // namespace edit
