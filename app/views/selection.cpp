/*
 * Applies the armed pick action to a set of nodes, elements or couples chosen by a method number.
 * SelectNodes and SelectElements walk the candidates of the method and hand them to a step
 * function, which reads s_.PickAction and changes a group or a visibility flag, or starts a plot.
 * Group changes go through setters that journal the item before they overwrite it, and one
 * GroupJournal per call gathers them into a single undo step. Some methods work on groups directly
 * and ignore the pick action. InstallSelection makes both entry points callable from the rest of
 * the program.
 */
#include "app/views/selection.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_services.h"
#include "common/files.h"

namespace views {

namespace {

// The kind is part of the key in done_, so that node 5 and element 5 count as different items.
constexpr int kJournalNode = 0, kJournalElement = 1, kJournalCouple = 2;

bool IsLineElement(const model::ModelStore& st, std::int16_t e)
{
    // Codes below 30 keep their nodes in ElemNode1 to ElemNode3; the others list them in ElemNodes
    // with a count.
    return st.ElemType[e] < 30;
}

// The nodes of element e: a line element's two ends and (when `third`) its
// orientation node, an FE element's listed nodes; 0 entries dropped.
std::vector<std::int16_t> ElementNodes(const model::ModelStore& st, std::int16_t e, bool third)
{
    std::vector<std::int16_t> out;
    // Drops labels outside 1..MaxNodes, so callers may index the node arrays with the result
    // without checking again.
    auto add = [&](std::int16_t n) {
        if (n > 0 && n <= st.MaxNodes) {
            out.push_back(n);
        }
    };
    if (IsLineElement(st, e)) {
        add(st.ElemNode1[e]);
        add(st.ElemNode2[e]);
        if (third) {
            add(st.ElemNode3[e]);
        }
    } else {
        // The stored count is capped at the first dimension of ElemNodes, so that a larger count
        // cannot index past the table.
        const int count = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
        for (int k = 1; k <= count; ++k) {
            add(st.ElemNodes(k, e));
        }
    }
    return out;
}

}  // namespace

// ---- journal ------------------------------------------------------------------------

bool GroupJournal::Begin(int kind, std::int16_t label)
{
    // Set before the undo test, so Changed() and GroupsModified also report a change that is not
    // journalled because there is no undo service or the item was journalled earlier.
    changed_ = true;
    s_.store.GroupsModified = 1;
    const shell::Neighbours& n = s_.services;
    // The insert fails for an item already in this journal: its state before the command is kept,
    // and a second change must not replace it. True goes back to the caller only when the item
    // still has to be journalled.
    if (!n.OpenUndoStep || !done_.insert({kind, label}).second) {
        return false;
    }
    // The undo step is opened at the first real change and then shared by the whole journal, so a
    // command that changes nothing leaves no empty step behind.
    if (!open_) {
        n.OpenUndoStep();
        open_ = true;
    }
    return true;
}

void GroupJournal::Node(std::int16_t n)
{
    if (Begin(kJournalNode, n)) {
        shell::JournalGroupItem(s_, shell::GroupItem::Node, n);
    }
}

void GroupJournal::Element(std::int16_t e)
{
    if (Begin(kJournalElement, e)) {
        shell::JournalGroupItem(s_, shell::GroupItem::Element, e);
    }
}

void GroupJournal::Couple(std::int16_t c)
{
    if (Begin(kJournalCouple, c)) {
        shell::JournalGroupItem(s_, shell::GroupItem::Couple, c);
    }
}

// ---- group changes ---------------------------------------------------------------------

void Selection::SetNodeGroup(std::int16_t n, std::int16_t group, GroupJournal& j)
{
    model::ModelStore& st = s_.store;
    // An item already in the wanted group returns here, before the journal is touched; otherwise a
    // command without effect would mark the groups as modified and open an undo step.
    if (n < 1 || n > st.MaxNodes || st.NodeGroup[n] == group) {
        return;
    }
    // The journal call receives the label but no group value, so it has to run while the store
    // still holds the old group.
    j.Node(n);
    st.NodeGroup[n] = group;
}

void Selection::SetElemGroup(std::int16_t e, std::int16_t group, GroupJournal& j)
{
    model::ModelStore& st = s_.store;
    // The range test comes first because the group comparison indexes the array with e.
    if (e < 1 || e > st.MaxElems || st.ElemGroup[e] == group) {
        return;
    }
    j.Element(e);
    st.ElemGroup[e] = group;
}

void Selection::SetCoupleGroup(std::int16_t c, std::int16_t group, GroupJournal& j)
{
    model::ModelStore& st = s_.store;
    // Callers may pass couple labels unchecked; one outside 1..MaxCouples is ignored here.
    if (c < 1 || c > st.MaxCouples || st.CoupleGroup[c] == group) {
        return;
    }
    j.Couple(c);
    st.CoupleGroup[c] = group;
}

// ---- nodes ------------------------------------------------------------------------------

void Selection::AttachedToNode(std::int16_t n, GroupJournal& j)
{
    const model::ModelStore& st = s_.store;
    // Elements and couples both take entry 0 of ActEGroup; entry 1 is the group for nodes.
    const std::int16_t group = s_.viewShared.ActEGroup[0];
    const int elements = std::min<int>(st.ElementCount, st.MaxElems);
    // The counter is an int: a 16-bit one could not step past 32767, so the loop would not end at
    // a count that large.
    for (int e = 1; e <= elements; ++e) {
        const auto label = std::int16_t(e);
        // The orientation node is left out, so an element that uses n merely for its orientation
        // does not count as attached.
        const std::vector<std::int16_t> nodes = ElementNodes(st, label, false);
        if (std::find(nodes.begin(), nodes.end(), n) != nodes.end()) {
            SetElemGroup(label, group, j);
        }
    }
    const int couples = std::min<int>(st.CoupleCount, st.MaxCouples);
    for (int c = 1; c <= couples; ++c) {
        if (st.CoupleNode1[c] == n || st.CoupleNode2[c] == n) {
            SetCoupleGroup(std::int16_t(c), group, j);
        }
    }
}

void Selection::NodeStep(std::int16_t n, GroupJournal& j)
{
    model::ModelStore& st = s_.store;
    if (n < 1 || n > st.MaxNodes) {
        return;
    }
    // The node is drawn before the action runs, so this drawing still sees the old group and
    // visibility.
    g_.DrawNode(n);
    switch (s_.PickAction) {
        case 0:
            SetNodeGroup(n, s_.viewShared.ActEGroup[1], j);
            break;
        case 1:
            SetNodeGroup(n, 0, j);
            break;
        // Action 2 leaves the node's own group alone and moves what is connected to it.
        case 2:
            AttachedToNode(n, j);
            break;
        // Visibility is written straight to the store without a journal entry, so it does not
        // become part of the undo step opened here.
        case 50:
            st.NodeVisible[n] = 1;
            break;
        case 51:
            st.NodeVisible[n] = 0;
            break;
        default:
            break;
    }
}

bool Selection::NodeInWindow(std::int16_t n)
{
    const model::ModelStore& st = s_.store;
    if (n < 1 || n > st.MaxNodes || st.NodeDefined[n] == 0 || st.NodeVisible[n] == 0) {
        return false;
    }
    // A filter above 0 limits the window to that group; 0 and negative values let the nodes of any
    // group through.
    const std::int16_t filter = g_.View().ViewNodeGroup;
    if (filter > 0 && st.NodeGroup[n] != filter) {
        return false;
    }
    return g_.InsideWindow(st.NodeX[n], st.NodeY[n], st.NodeZ[n]);
}

void Selection::SelectNodes(std::int16_t& method)
{
    model::ModelStore& st = s_.store;
    // One journal serves the whole call, so undo takes back the complete selection and not node by
    // node.
    GroupJournal j(s_);
    const ViewRecord& v = g_.View();
    const int count = std::min<int>(st.NodeCount, st.MaxNodes);
    switch (method) {
        case 1: {
            // A step of 0 would never end: the range then holds nothing.
            const int step = s_.DialogInts2;
            if (step > 0) {
                // Labels from 3 to 12 with step 4 give 3, 7 and 11. Labels outside 1..MaxNodes are
                // dropped by NodeStep.
                for (int n = s_.DialogInts[0]; n <= s_.DialogInts[1]; n += step) {
                    NodeStep(std::int16_t(n), j);
                }
            }
            break;
        }
        case 2:
            for (int n = 1; n <= count; ++n) {
                if (st.NodeGroup[n] == s_.SelectGroup) {
                    NodeStep(std::int16_t(n), j);
                }
            }
            break;
        case 3:
            draw::ForRange(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
                // The bounds are tested here although NodeStep repeats them, because NodeVisible
                // is read first.
                if (n >= 1 && n <= st.MaxNodes && st.NodeVisible[n] != 0) {
                    NodeStep(std::int16_t(n), j);
                }
            });
            break;
        // Hidden nodes are included, and the view's node range is not consulted.
        case 4:
            for (int n = 1; n <= count; ++n) {
                NodeStep(std::int16_t(n), j);
            }
            break;
        case 5: {
            // The pick leaves its result in s_.PickedLabel, which therefore has to be read after
            // the call.
            x_.PickNode();
            // The origin marker of the active system (MaxNodes + 1) is no node.
            const std::int16_t n = s_.PickedLabel;
            if (n >= 1 && n <= st.MaxNodes) {
                NodeStep(n, j);
            }
            break;
        }
        case 7:
            draw::ForRange(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
                if (NodeInWindow(std::int16_t(n))) {
                    NodeStep(std::int16_t(n), j);
                }
            });
            break;
        // The group is taken from NodeCsys and the pick action plays no part: a node with value 3
        // goes to group 3, one with 0 keeps its group.
        case 8:
            for (int n = 1; n <= count; ++n) {
                if (st.NodeCsys[n] > 0) {
                    SetNodeGroup(std::int16_t(n), st.NodeCsys[n], j);
                }
            }
            break;
        default:
            break;
    }
}

// ---- elements and couples ------------------------------------------------------------------

void Selection::ElementStep(std::int16_t e, GroupJournal& j, bool& displayEdit)
{
    model::ModelStore& st = s_.store;
    // With element display switched off the step does nothing at all, group changes included,
    // whichever method chose the element.
    if (g_.View().ElementDisplay == 0 || e < 1 || e > st.MaxElems) {
        return;
    }
    const std::int16_t elemGroup = s_.viewShared.ActEGroup[0];
    const std::int16_t nodeGroup = s_.viewShared.ActEGroup[1];
    const std::int16_t action = s_.PickAction;
    // The orientation node is included here, so it follows its element into a group or out of
    // sight, unlike in AttachedToNode.
    auto nodes = [&] { return ElementNodes(st, e, true); };
    switch (action) {
        case 0:
            SetElemGroup(e, elemGroup, j);
            break;
        case 1:
            SetElemGroup(e, 0, j);
            break;
        // Action 2 assigns the active groups and action 3 puts element and nodes back to group 0.
        // Nodes shared with neighbouring elements move as well.
        case 2:
        case 3:
            SetElemGroup(e, action == 2 ? elemGroup : std::int16_t(0), j);
            for (std::int16_t n : nodes()) {
                SetNodeGroup(n, action == 2 ? nodeGroup : std::int16_t(0), j);
            }
            break;
        // Only the nodes move; the element keeps its own group.
        case 4:
            for (std::int16_t n : nodes()) {
                SetNodeGroup(n, nodeGroup, j);
            }
            break;
        // The group is copied from ElemGeom; an element whose value is 0 or less keeps the group
        // it has.
        case 10:
            if (st.ElemGeom[e] > 0) {
                SetElemGroup(e, st.ElemGeom[e], j);
            }
            break;
        case 50:
        case 51:
            st.ElemVisible[e] = action == 50 ? 1 : 0;
            break;
        case 52:
        case 53:
            st.ElemVisible[e] = action == 52 ? 1 : 0;
            for (std::int16_t n : nodes()) {
                // No range test is needed, since ElementNodes has already dropped invalid labels.
                // Hiding an element this way also hides nodes that visible neighbours share with
                // it.
                st.NodeVisible[n] = action == 52 ? 1 : 0;
            }
            break;
        default:
            break;
    }
    // Tells SelectElements that visibility was edited by hand, which makes it skip SetVisibility
    // at its end.
    if (action >= 50 && action <= 53) {
        displayEdit = true;
    }
    // Drawn after the action, so the new group and visibility are already in the store; NodeStep
    // does it the other way round.
    if (IsLineElement(st, e)) {
        g_.DrawElement(1, e, 0);
    } else {
        g_.DrawSolidElement(e);
    }
    // Action 70 matches no case of the switch above and acts here. PlotElement may be empty, and
    // calling an empty std::function would throw.
    if (action == 70 && st.ElemVisible[e] == 1 && PlotElement) {
        PlotElement(e);
    }
}

void Selection::CoupleStep(std::int16_t c, GroupJournal& j, bool& displayEdit)
{
    model::ModelStore& st = s_.store;
    if (g_.View().CoupleDisplay == 0 || c < 1 || c > st.MaxCouples) {
        return;
    }
    const std::int16_t elemGroup = s_.viewShared.ActEGroup[0];
    const std::int16_t nodeGroup = s_.viewShared.ActEGroup[1];
    const std::int16_t action = s_.PickAction;
    // An end may be 0 for a couple to ground; SetNodeGroup ignores labels below 1, so the loops
    // below need no test.
    const std::int16_t ends[2] = {st.CoupleNode1[c], st.CoupleNode2[c]};
    switch (action) {
        case 0:
            SetCoupleGroup(c, elemGroup, j);
            break;
        case 1:
            SetCoupleGroup(c, 0, j);
            break;
        case 2:
        case 3:
            SetCoupleGroup(c, action == 2 ? elemGroup : std::int16_t(0), j);
            for (std::int16_t n : ends) {
                SetNodeGroup(n, action == 2 ? nodeGroup : std::int16_t(0), j);
            }
            break;
        // As for elements, the end nodes change group and the couple itself does not.
        case 4:
            for (std::int16_t n : ends) {
                SetNodeGroup(n, nodeGroup, j);
            }
            break;
        case 50:
        case 51:
            st.CoupleVisible[c] = action == 50 ? 1 : 0;
            break;
        default:
            break;
    }
    if (action >= 50 && action <= 53) {
        displayEdit = true;
    }
    if (action == 70 && st.CoupleVisible[c] == 1 && PlotCouple) {
        PlotCouple(c);
    }
}

bool Selection::ElementInWindow(std::int16_t e)
{
    const model::ModelStore& st = s_.store;
    if (e < 1 || e > st.MaxElems || st.ElemVisible[e] == 0) {
        return false;
    }
    if (!IsLineElement(st, e)) {
        // A finite element by its centroid, whatever its group.
        const std::vector<std::int16_t> nodes = ElementNodes(st, e, false);
        // An element without a valid node has no centroid, and the division below would be by
        // zero.
        if (nodes.empty()) {
            return false;
        }
        float x = 0, y = 0, z = 0;
        for (std::int16_t n : nodes) {
            x += st.NodeX[n];
            y += st.NodeY[n];
            z += st.NodeZ[n];
        }
        // The centroid is the plain average of the listed nodes: x values 0, 4, 4 and 0 give 2. An
        // element can thus count as inside while some of its corners lie outside.
        const float k = float(nodes.size());
        return g_.InsideWindow(x / k, y / k, z / k);
    }
    const std::int16_t n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    if (n1 == n2 || n1 < 0 || n2 < 0 || n1 > st.MaxNodes || n2 > st.MaxNodes) {
        return false;
    }
    const std::int16_t filter = g_.View().ViewElemGroup;
    if (filter > 0 && st.ElemGroup[e] != filter) {
        return false;
    }
    // Both ends have to be inside; a line that merely crosses the window is not chosen.
    return g_.InsideWindow(st.NodeX[n1], st.NodeY[n1], st.NodeZ[n1]) &&
           g_.InsideWindow(st.NodeX[n2], st.NodeY[n2], st.NodeZ[n2]);
}

bool Selection::CoupleInWindow(std::int16_t c)
{
    const model::ModelStore& st = s_.store;
    if (c < 1 || c > st.MaxCouples || st.CoupleVisible[c] == 0) {
        return false;
    }
    // A couple to ground (either node 0) has no second point to window.
    const std::int16_t n1 = st.CoupleNode1[c], n2 = st.CoupleNode2[c];
    if (n1 < 1 || n2 < 1 || n1 > st.MaxNodes || n2 > st.MaxNodes) {
        return false;
    }
    // Couples have no filter of their own and follow the view's element group filter.
    const std::int16_t filter = g_.View().ViewElemGroup;
    if (filter > 0 && st.CoupleGroup[c] != filter) {
        return false;
    }
    return g_.InsideWindow(st.NodeX[n1], st.NodeY[n1], st.NodeZ[n1]) &&
           g_.InsideWindow(st.NodeX[n2], st.NodeY[n2], st.NodeZ[n2]);
}

void Selection::GroupsFromCodes(GroupJournal& j)
{
    const model::ModelStore& st = s_.store;
    const int elements = std::min<int>(st.ElementCount, st.MaxElems);
    for (int e = 1; e <= elements; ++e) {
        if (st.ElemGeom[e] > 0) {
            SetElemGroup(std::int16_t(e), st.ElemGeom[e], j);
        }
    }
    const int couples = std::min<int>(st.CoupleCount, st.MaxCouples);
    for (int c = 1; c <= couples; ++c) {
        // There is no test for a positive value as there is for elements, so a couple whose
        // CoupleProp is 0 goes to group 0.
        SetCoupleGroup(std::int16_t(c), st.CoupleProp[c], j);
    }
    // The descriptions of the view's group set no longer match its groups;
    // when no group changed they still do.
    if (j.Changed() && !st.ModelPath.empty()) {
        // With group set 2 the name is the model path followed by ".BG2".
        const std::string name = st.ModelPath + ".BG" + std::to_string(g_.View().ViewGroupSet);
        if (auto found = common::FindFileNoCase(name)) {
            // The error_code form does not throw, so a file that cannot be removed leaves the
            // group change standing.
            std::error_code ec;
            std::filesystem::remove(*found, ec);
        }
    }
}

void Selection::ClearGroups(GroupJournal& j)
{
    const model::ModelStore& st = s_.store;
    // The setters skip items already in group 0, so the undo step holds just those that had a
    // group.
    for (int e = 1; e <= std::min<int>(st.ElementCount, st.MaxElems); ++e) {
        SetElemGroup(std::int16_t(e), 0, j);
    }
    for (int c = 1; c <= std::min<int>(st.CoupleCount, st.MaxCouples); ++c) {
        SetCoupleGroup(std::int16_t(c), 0, j);
    }
    for (int n = 1; n <= std::min<int>(st.NodeCount, st.MaxNodes); ++n) {
        SetNodeGroup(std::int16_t(n), 0, j);
    }
    ViewRecord& v = g_.View();
    v.ViewElemGroup = 0;
    // A node filter of -2 survives the clearing; other values are reset, since a filter on a group
    // that is now empty would match nothing.
    if (v.ViewNodeGroup != -2) {
        v.ViewNodeGroup = 0;
    }
    const std::string label = shell::Indexed("labTOOL", 4);
    // The label may be absent from the controls, and then neither the caption nor the change
    // notice is needed.
    if (s_.controls.Has(label)) {
        s_.controls.SetCaption(label, "");
        s_.ControlsChanged();
    }
}

void Selection::SelectElements(std::int16_t& method)
{
    model::ModelStore& st = s_.store;
    // The plot action accumulates its largest value and contour range over
    // the items of one call.
    g_.results.PlotMaxValue = 0;
    g_.results.NotANumberLabel = 0;
    // The limits start crossed, with the maximum far below the minimum, so the first ordinary
    // value can replace both: after a single value of 250 the range is 250 to 250.
    g_.results.ContourMax = -1E+12f;
    g_.results.ContourMin = 1E+12f;

    GroupJournal j(s_);
    // Passed by reference through the steps, which set it when an item was reached with one of the
    // actions 50 to 53.
    bool displayEdit = false;
    bool keepView = false;
    const ViewRecord& v = g_.View();
    const int elements = std::min<int>(st.ElementCount, st.MaxElems);
    const int couples = std::min<int>(st.CoupleCount, st.MaxCouples);
    switch (method) {
        case 1: {
            const int step = s_.DialogInts2;
            if (step > 0) {
                for (int e = s_.DialogInts[0]; e <= s_.DialogInts[1]; e += step) {
                    ElementStep(std::int16_t(e), j, displayEdit);
                }
            }
            break;
        }
        // One group number selects from elements and couples alike, as both draw their groups from
        // the same numbering.
        case 2:
            for (int e = 1; e <= elements; ++e) {
                if (st.ElemGroup[e] == s_.SelectGroup) {
                    ElementStep(std::int16_t(e), j, displayEdit);
                }
            }
            for (int c = 1; c <= couples; ++c) {
                if (st.CoupleGroup[c] == s_.SelectGroup) {
                    CoupleStep(std::int16_t(c), j, displayEdit);
                }
            }
            break;
        case 3:
            draw::ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, [&](int e) {
                // The range comes from the view and may run past the arrays, so the label is
                // checked before ElemVisible is read.
                if (e >= 1 && e <= st.MaxElems && st.ElemVisible[e] != 0) {
                    ElementStep(std::int16_t(e), j, displayEdit);
                }
            });
            draw::ForRange(v.CoupleFrom, v.CoupleTo, v.CoupleStep, [&](int c) {
                if (c >= 1 && c <= st.MaxCouples && st.CoupleVisible[c] != 0) {
                    CoupleStep(std::int16_t(c), j, displayEdit);
                }
            });
            break;
        case 4:
            for (int e = 1; e <= elements; ++e) {
                ElementStep(std::int16_t(e), j, displayEdit);
            }
            for (int c = 1; c <= couples; ++c) {
                CoupleStep(std::int16_t(c), j, displayEdit);
            }
            break;
        case 6: {
            const std::int16_t kind = x_.PickElement();
            const std::int16_t label = s_.PickedLabel;
            // Kind 1 is an element and 2 a couple; any other kind, or a label below 1, means that
            // nothing usable was picked.
            if (label >= 1 && (kind == 1 || kind == 2)) {
                g_.DrawElement(kind, label, 0);
                if (kind == 1) {
                    ElementStep(label, j, displayEdit);
                } else {
                    CoupleStep(label, j, displayEdit);
                }
            }
            break;
        }
        case 8:
            draw::ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, [&](int e) {
                if (ElementInWindow(std::int16_t(e))) {
                    ElementStep(std::int16_t(e), j, displayEdit);
                }
            });
            draw::ForRange(v.CoupleFrom, v.CoupleTo, v.CoupleStep, [&](int c) {
                if (CoupleInWindow(std::int16_t(c))) {
                    CoupleStep(std::int16_t(c), j, displayEdit);
                }
            });
            break;
        // Works without ElementStep, so the groups are assigned even while elements or couples are
        // not displayed.
        case 9:
            GroupsFromCodes(j);
            break;
        case 10:
            ClearGroups(j);
            // Has to be read before the next line resets CurGroupSet, or the value -100 that asks
            // to keep the view would be lost.
            keepView = s_.CurGroupSet == -100;
            s_.CurGroupSet = 0;
            break;
        default:
            break;
    }
    // A single pick, a visibility edit and a clear that keeps the view leave out this call. An
    // unknown method still gets here, and so does a visibility action that reached no item,
    // because displayEdit then stayed false.
    if (method != 6 && !displayEdit && !keepView) {
        s_.SetVisibility(0);
    }
}

std::shared_ptr<Selection> InstallSelection(shell::Session& s, draw::Graphics& g, ViewPickServices& x)
{
    // The closures below share ownership, so the object lives as long as one of them is installed,
    // even if the caller drops the returned pointer.
    auto sel = std::make_shared<Selection>(s, g, x);
    // An empty argument list gives method 0, which matches no case in either function.
    auto method = [](const std::vector<int>& a) { return std::int16_t(a.empty() ? 0 : a[0]); };
    x.Calls["SelectNodes"] = [sel, method](const std::vector<int>& a) {
        // A named variable is needed because SelectNodes takes its method by non-const reference.
        std::int16_t m = method(a);
        sel->SelectNodes(m);
    };
    x.Calls["SelectElements"] = [sel, method](const std::vector<int>& a) {
        std::int16_t m = method(a);
        sel->SelectElements(m);
    };
    s.services.SelectNodes = [sel](std::int16_t m) { sel->SelectNodes(m); };
    s.services.SelectElements = [sel](std::int16_t m) { sel->SelectElements(m); };
    return sel;
}

}  // namespace views
