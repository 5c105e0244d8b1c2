/*
 * Each delete command checks the label it is given and then runs in one of two ways. With
 * AcceptFlag 0 it lists the item for the preview and draws it; otherwise it journals the item
 * before changing it and sets ModelModified. Node deletion first looks for an element, couple or
 * coordinate system that still names the node, and collects refusals in NodesKept until
 * ReportNodesKept tells them together. Restraint and end offset commands share the journal but
 * first turn away input that would store nothing new. RegisterDeletion ties the routines to their
 * operation codes.
 */
#include "app/edit/deletion.h"

#include <algorithm>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/entry_checks.h"
#include "app/edit/label_carry.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/restraints.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace edit {

namespace {

// Calls note(node, user) for every node that an element, a couple or a
// coordinate system names, in the order elements, couples, systems: the
// nodes the save marks as defined whatever their own mark.
template <class Note>
void SweepNodeUsers(const model::ModelStore& st, Note&& note)
{
    using Kind = NodeUser::Kind;
    for (int e = 1; e <= st.ElementCount && e <= st.ElemNode1.Hi(); ++e) {
        const NodeUser user{Kind::Element, std::int16_t(e)};
        // Equal end nodes mean the label holds no line element, the same test DeleteBeamElement
        // makes, so its ends count as no use.
        if (st.ElemNode1[e] != st.ElemNode2[e]) {
            note(st.ElemNode1[e], user);
            note(st.ElemNode2[e], user);
        }
        note(st.ElemNode3[e], user);
        if (st.ElemType[e] >= 30) {
            for (int k = 1; k <= st.ElemNodeCount[e] && k <= st.ElemNodes.Hi1(); ++k) {
                note(st.ElemNodes(k, e), user);
            }
        }
    }
    for (int k = 1; k <= st.CoupleCount && k <= st.CoupleNode1.Hi(); ++k) {
        const NodeUser user{Kind::Couple, std::int16_t(k)};
        note(st.CoupleNode1[k], user);
        note(st.CoupleNode2[k], user);
    }
    // Only systems from 6 up whose column 9 is -1 are read as defined by nodes; their columns 1 to
    // 3 then hold node labels stored as reals.
    for (int sys = 6; sys <= model::kMaxCoordSys; ++sys) {
        if (st.CoordSysTable(sys, 9) != -1.0f) {
            continue;
        }
        for (int j = 1; j <= 3; ++j) {
            const double v = common::RoundHalfEven(double(st.CoordSysTable(sys, j)));
            // The range is tested before the conversion to int, so a 0, a negative or an oversized
            // entry is not passed on as a label.
            if (v >= 1 && v <= 32767) {
                note(int(v), NodeUser{Kind::CoordSys, std::int16_t(sys)});
            }
        }
    }
}

// Runs the whole sweep for one node and keeps the first user met, so an element wins over a couple
// and a couple over a coordinate system. In a walk over many nodes, a filled NodeUsers saves this
// sweep per node.
NodeUser FindNodeUser(const model::ModelStore& st, int n)
{
    NodeUser found;
    SweepNodeUsers(st, [&](int node, const NodeUser& user) {
        if (node == n && found.kind == NodeUser::Kind::None) {
            found = user;
        }
    });
    return found;
}

// A defined node that something still uses is kept and noted in NodesKept.
bool KeptInUse(EditContext& c, int n)
{
    if (c.st.NodeDefined[n] == 0) {
        return false;
    }
    // A filled NodeUsers is believed as it stands. It must therefore be found after the last
    // change to elements, couples and coordinate systems, or a node could be kept for a user that
    // has gone, or deleted under a new one.
    const NodeUser user =
        std::size_t(n) < c.NodeUsers.size() ? c.NodeUsers[std::size_t(n)] : FindNodeUser(c.st, n);
    if (user.kind == NodeUser::Kind::None) {
        return false;
    }
    // Each refusal adds an entry without looking for an earlier one of the same node; the list
    // grows until ReportNodesKept empties it.
    c.NodesKept.emplace_back(std::int16_t(n), user);
    return true;
}

std::string UserText(const NodeUser& u)
{
    const std::string label = std::to_string(u.label);
    switch (u.kind) {
        case NodeUser::Kind::Element:
            return "Element " + label;
        case NodeUser::Kind::Couple:
            return "Spring/Couple " + label;
        case NodeUser::Kind::CoordSys:
            return "Coord System " + label;
        case NodeUser::Kind::None:
            break;
    }
    return {};
}

}  // namespace

std::vector<NodeUser> FindNodeUsers(const model::ModelStore& st)
{
    // One slot more than the highest label lets the label itself be the index, with slot 0 left at
    // None. The max keeps a negative bound from turning into a huge size.
    std::vector<NodeUser> users(std::size_t(std::max(st.NodeDefined.Hi(), 0)) + 1);
    SweepNodeUsers(st, [&](int node, const NodeUser& user) {
        // The first user of a node stays, which gives the lowest label of the first kind. Node 0,
        // which stands in the fields of deleted items, and labels beyond the table are passed
        // over.
        if (node >= 1 && std::size_t(node) < users.size() &&
            users[std::size_t(node)].kind == NodeUser::Kind::None) {
            users[std::size_t(node)] = user;
        }
    });
    return users;
}

void ReportNodesKept(EditContext& c)
{
    const auto& kept = c.NodesKept;
    if (kept.empty()) {
        return;
    }
    std::string text;
    if (kept.size() == 1) {
        text = "Node " + std::to_string(kept[0].first) + " not deleted - used by " + UserText(kept[0].second);
    } else {
        // At most ten nodes are named: with 13 kept, the text starts with "13 Nodes not deleted",
        // names ten with their users and ends with "and 3 more".
        constexpr std::size_t kNamed = 10;
        text = std::to_string(kept.size()) + " Nodes not deleted - still used:";
        for (std::size_t i = 0; i < kept.size() && i < kNamed; ++i) {
            text += (i == 0 ? " node " : ", node ") + std::to_string(kept[i].first) + " by " +
                    UserText(kept[i].second);
        }
        if (kept.size() > kNamed) {
            text += " and " + std::to_string(kept.size() - kNamed) + " more";
        }
    }
    // kept refers to this same list, so nothing may read it after this line; the text is complete
    // by now.
    c.NodesKept.clear();
    c.s.prompter.Message(text, shell::kProduct, common::Icon::Exclamation);
}

void DeleteNode(EditContext& c)
{
    model::ModelStore& st = c.st;
    const int n = c.GenLoopI;
    if (!NodeLabel(st, n)) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        // A node still in use is refused here, before "Accept Changes", so
        // that the question names only what goes.
        if (KeptInUse(c, n)) {
            return;
        }
        c.PreviewDeleted.emplace_back(true, std::int16_t(n));
        // The marker is drawn at the scratch node.
        st.NodeX[0] = st.NodeX[n];
        st.NodeY[0] = st.NodeY[n];
        st.NodeZ[0] = st.NodeZ[n];
        // The scratch node is visible only for this one draw; left visible, entry 0 would stay
        // marked as a node to show.
        st.NodeVisible[0] = 1;
        c.DrawNode(0);
        st.NodeVisible[0] = 0;
        return;
    }
    // The real pass asks again and does not rely on the preview's answer.
    if (KeptInUse(c, n)) {
        return;
    }
    // The journal entry comes first, while the definition, visibility and restraint of the node
    // still stand; taken later, it would record a node already half removed.
    c.journal.JournalNode(std::int16_t(n));
    model::NoteLabelRemoved(st, model::LabelKind::Node, n);
    st.NodeDefined[n] = 0;
    c.DrawNode(std::int16_t(n));
    st.NodeVisible[n] = 0;
    model::RemoveRestraintEntry(st, std::int16_t(n));
    st.ModelModified = 1;
}

void DeleteBeamElement(EditContext& c)
{
    model::ModelStore& st = c.st;
    const int e = c.GenLoopI;
    // Together with the test in DeleteSolidElement this splits the labels by type: below 30 here,
    // 30 and up there. A range that mixes both kinds is thus left untouched where it does not
    // belong to the command.
    if (!ElementLabel(st, e) || st.ElemType[e] >= 30 || st.ElemNode1[e] == st.ElemNode2[e]) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        c.PreviewDeleted.emplace_back(false, std::int16_t(e));
        c.DrawElement(1, std::int16_t(e));
        return;
    }
    c.journal.JournalElement(std::int16_t(e));
    // Drawn before RemoveElement, because the removal clears the end nodes that give the line its
    // place.
    c.DrawElement(1, std::int16_t(e));
    RemoveElement(c, std::int16_t(e));
    st.ModelModified = 1;
}

void DeleteSolidElement(EditContext& c)
{
    model::ModelStore& st = c.st;
    const int e = c.GenLoopI;
    if (!ElementLabel(st, e) || st.ElemType[e] < 30) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        c.PreviewDeleted.emplace_back(false, std::int16_t(e));
        c.DrawSolidElement(std::int16_t(e));
        return;
    }
    c.journal.JournalElement(std::int16_t(e));
    c.DrawSolidElement(std::int16_t(e));
    RemoveElement(c, std::int16_t(e));
    st.ModelModified = 1;
}

void DeleteCouple(EditContext& c, std::int16_t k)
{
    model::ModelStore& st = c.st;
    if (k < 1 || k > st.CoupleNode1.Hi()) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        c.PreviewDeletedCouples.push_back(k);
        c.DrawElement(2, k);
        return;
    }
    c.journal.JournalCouple(k);
    c.DrawElement(2, k);
    // Each label RemoveCouple hands to the callback is journalled as a node, so node changes that
    // come with the removal can be undone along with the couple.
    model::RemoveCouple(st, k, [&c](model::LabelKind, int n) { c.journal.JournalNode(std::int16_t(n)); });
    // Only the top couple lowers the count, and only by one: with 5 couples, deleting 3 leaves the
    // count at 5, and deleting 5 then makes it 4, even if couple 4 was deleted before.
    if (k == st.CoupleCount) {
        st.CoupleCount = std::int16_t(k - 1);
    }
    st.ModelModified = 1;
}

bool SetNodeRestraint(EditContext& c, std::int16_t node)
{
    model::ModelStore& st = c.st;
    if (!NodeLabel(st, node)) {
        return false;
    }
    // A label range visits labels that bear no node: they get no entry.
    if (st.NodeDefined[node] == 0) {
        ++c.SkippedLabels;
        return false;
    }
    const std::array<std::int16_t, 7>& codes = c.s.Interpreter().shared.RestInput;
    // The directions are those of the window when the node is picked: a
    // restraint with none restrains nothing and is never stored.
    if (!model::HoldsADirection(codes)) {
        c.s.prompter.Message("No Restraint Defined: node " + common::Trim(common::Str(std::int32_t(node))) +
                                 " is not restrained (tick at least one direction)",
                             "Restraints", common::Icon::Exclamation);
        return false;
    }
    // A full table stops only a node without an entry; one that has an entry is changed in place
    // and needs no room.
    if (model::FindRestraintEntry(st, node) == 0 && st.RestCount >= model::RestraintBound(st)) {
        c.s.prompter.Message(std::string(kRestraintTableFull) + " (" +
                                 common::Trim(common::Str(std::int32_t(model::RestraintBound(st)))) +
                                 " entries): node " + common::Trim(common::Str(std::int32_t(node))) +
                                 " is not restrained",
                             shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    if (model::RestraintHolds(st, node, codes)) {
        return true;  // the node is restrained so already: nothing changes
    }
    // Reached only when something will change, so refused or repeated restraints leave nothing in
    // the journal.
    c.journal.JournalNode(node);
    const std::int16_t entry = model::SetRestraintEntry(st, node, codes);
    st.ModelModified = 1;
    c.g.DrawRestraints(entry);
    return entry != 0;
}

void DeleteRestraint(EditContext& c)
{
    model::ModelStore& st = c.st;
    const std::int16_t n = c.GenLoopI;
    if (!NodeLabel(st, n) || model::FindRestraintEntry(st, n) == 0) {
        return;
    }
    c.journal.JournalNode(n);
    model::RemoveRestraintEntry(st, n);
    st.ModelModified = 1;
}

void FindRestraint(EditContext& c)
{
    c.s.DialogResult = model::FindRestraintEntry(c.st, c.s.PickedLabel);
}

void PickOffsetEnd(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const int e = s.ItemNo;
    if (!ElementLabel(st, e) || st.ElemType[e] >= 30) {
        return;
    }
    // The picked node decides the end: for an element from node 5 to node 9, picking 9 gives end
    // 2. A node that is neither end leaves the pick as it is.
    std::int16_t end = 0;
    if (c.pick.GenNode1 == st.ElemNode1[e]) {
        end = 1;
    } else if (c.pick.GenNode1 == st.ElemNode2[e]) {
        end = 2;
    } else {
        return;
    }
    model::ElemOffsetRecord values;
    const std::int16_t ref = c.pick.GenNode2;
    const float dx = s.ArmedReals[4], dy = s.ArmedReals[5], dz = s.ArmedReals[6];
    if (end == 1) {
        values.End1RefElem = ref;
        values.End1DX = dx, values.End1DY = dy, values.End1DZ = dz;
    } else {
        values.End2RefElem = ref;
        values.End2DX = dx, values.End2DY = dy, values.End2DZ = dz;
    }
    // When nothing could be stored, the pick state stays put; only a stored or unchanged offset
    // moves on to the next element.
    if (!SetOffsetEnd(c, std::int16_t(e), end, values)) {
        return;
    }
    s.GenTask = 7;
    s.PickState[0] = 14;
    s.SetStatus("Offset Defn - Select Element, then Node End");
}

bool SetOffsetEnd(EditContext& c, std::int16_t element, std::int16_t end,
                  const model::ElemOffsetRecord& values)
{
    model::ModelStore& st = c.st;
    // An end without offsets takes one only from values given: offsets of 0
    // there would store an offset record nobody typed.
    const std::int16_t held = st.ElemOffsetCode.InRange(element) ? st.ElemOffsetCode[element] : 0;
    // The offset code is 0 for none, 1 or 2 for that end alone and 3 for both, so code 3 holds
    // either end.
    const bool endHeld = held == 3 || held == end;
    const bool zero = end == 1 ? values.End1DX == 0 && values.End1DY == 0 && values.End1DZ == 0
                               : values.End2DX == 0 && values.End2DY == 0 && values.End2DZ == 0;
    // Zeros are refused only at an end that has no offset yet; at an end that has one they pass,
    // and so set it back to 0. A reference element alone does not count as an offset.
    if (!endHeld && zero && (end == 1 || end == 2)) {
        c.s.prompter.Message("Element " + std::to_string(element) + " has no offset at end " +
                             std::to_string(end) + " and X, Y and Z are 0: nothing was stored");
        return false;
    }
    if (endHeld && (end == 1 || end == 2)) {
        // The end's offset entered as it stands stores nothing and marks nothing.
        try {
            // Access mode 0 reads the record; mode 1 further down writes the given end and returns
            // the record as it then stands.
            const model::ElemOffsetRecord held = model::AccessElemOffsets(st, 0, element);
            const bool one = end == 1;
            if ((one ? held.End1RefElem == values.End1RefElem : held.End2RefElem == values.End2RefElem) &&
                SameStored(one ? held.End1DX : held.End2DX, one ? values.End1DX : values.End2DX) &&
                SameStored(one ? held.End1DY : held.End2DY, one ? values.End1DY : values.End2DY) &&
                SameStored(one ? held.End1DZ : held.End2DZ, one ? values.End1DZ : values.End2DZ)) {
                // True although nothing was written: the caller learns that the end holds the
                // values, and PickOffsetEnd goes on to the next element.
                return true;
            }
        } catch (const std::exception&) {
            // Not read: the entry is stored as typed below.
        }
    }
    // Opened only after the checks above, so a refused or unchanged entry adds no empty undo step.
    c.journal.OpenStep();
    c.journal.JournalElement(element);
    try {
        const model::ElemOffsetRecord rec = model::AccessElemOffsets(st, 1, element, end, values);
        // The element's code is copied from the record just written and not worked out here, which
        // keeps the two in agreement: an element with code 1 that gains end 2 gets 3.
        st.ElemOffsetCode[element] = rec.Code;
    } catch (const std::exception& ex) {
        c.s.prompter.Message(std::string("The offset could not be stored: ") + ex.what(), shell::kProduct,
                             common::Icon::Exclamation);
        return false;
    }
    st.ModelModified = 1;
    c.g.TargetActiveView();
    // If drawing cannot begin, the offset is still stored and the result is still true.
    if (c.g.BeginDraw(0)) {
        c.g.DrawOffsets(element);
        c.g.EndDraw();
    }
    return true;
}

// The codes are what a command is found by, so changing one here cuts off whoever asks for it.
// Couple Delete hands GenLoopI over as an argument, since DeleteCouple takes its label from the
// caller.
void RegisterDeletion(EditContext& c)
{
    c.Register(
        Target::Node, 6, [](EditContext& x) { DeleteNode(x); }, "Node Delete");
    c.Register(
        Target::Node, 30, [](EditContext& x) { SetNodeRestraint(x, x.GenLoopI); }, "Restraint Define");
    c.Register(
        Target::Node, 31, [](EditContext& x) { DeleteRestraint(x); }, "Restraint Delete");
    c.Register(
        Target::Element, 4, [](EditContext& x) { DeleteBeamElement(x); }, "Element Delete");
    c.Register(
        Target::Element, 104, [](EditContext& x) { DeleteSolidElement(x); }, "Solid Element Delete");
    c.Register(
        Target::Couple, 24, [](EditContext& x) { DeleteCouple(x, x.GenLoopI); }, "Couple Delete");
}

}  // namespace edit
