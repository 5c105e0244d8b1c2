// Node and element selection for the group, display and plot commands: the
// nodes, elements and couples of one selection method (label range, group,
// displayed, all, pick, window, or the whole model for the groups from
// coordinate systems and property codes) receive the pending action
// (Session::PickAction) one by one, each highlighted on the active view.
// A selection keeps no list: its results are the changed group numbers and
// display flags and the highlights, which stay until the next redraw.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace views {

class PickServices;
class ViewPickServices;

// The undo record of one group command while the Model Definition journal is
// open: the first change opens a step, and each node, element or couple is
// recorded once, just before its first change, so that undoing an earlier
// edit never reverts the group. Each change marks the groups, never the model
// (shell::JournalGroupItem); without the journal's services nothing is recorded.
class GroupJournal {
public:
    explicit GroupJournal(shell::Session& s) : s_(s) {}
    void Node(std::int16_t n);
    void Element(std::int16_t e);
    void Couple(std::int16_t c);
    // Whether any item's group changed through this journal.
    bool Changed() const { return changed_; }

private:
    bool Begin(int kind, std::int16_t label);
    shell::Session& s_;
    bool open_ = false;
    bool changed_ = false;
    std::set<std::pair<int, int>> done_;
};

class Selection {
public:
    Selection(shell::Session& s, draw::Graphics& g, PickServices& x) : s_(s), g_(g), x_(x) {}

    // Nodes by method: 1 label range (DialogInts, DialogInts2; labels that
    // hold no node included), 2 group SelectGroup, 3 displayed, 4 all, 5 the
    // node under the last click, 7 window (drawn nodes of the view's range
    // and node group, undeformed, strictly inside), 8 every node of a local
    // coordinate system into the group of that system. Actions 0 add to the
    // active node group, 1 remove, 2 the attached elements and couples into
    // the active element group, 50 show, 51 hide. No redraw, no visibility.
    void SelectNodes(std::int16_t& method);
    // Elements and couples by method: 1 label range (elements only), 2
    // group, 3 displayed, 4 all, 6 the item under the last click, 8 window,
    // 9 groups from the geometric and couple property codes, 10 every group
    // cleared. Actions 0 to 4, 10, 50 to 53 and 70 (result plot). Ends with
    // the visibility of the active view recomputed, except after a pick, a
    // display action, or a clear that keeps the view (CurGroupSet -100).
    void SelectElements(std::int16_t& method);

    // The result plot of action 70 for one element or couple, each in a
    // drawing pass of its own; empty until the result drawing provides it,
    // and then the chosen items are only highlighted.
    std::function<void(std::int16_t element)> PlotElement;
    std::function<void(std::int16_t couple)> PlotCouple;

private:
    void NodeStep(std::int16_t n, GroupJournal& j);
    void AttachedToNode(std::int16_t n, GroupJournal& j);
    void ElementStep(std::int16_t e, GroupJournal& j, bool& displayEdit);
    void CoupleStep(std::int16_t c, GroupJournal& j, bool& displayEdit);
    void SetNodeGroup(std::int16_t n, std::int16_t group, GroupJournal& j);
    void SetElemGroup(std::int16_t e, std::int16_t group, GroupJournal& j);
    void SetCoupleGroup(std::int16_t c, std::int16_t group, GroupJournal& j);
    bool NodeInWindow(std::int16_t n);
    bool ElementInWindow(std::int16_t e);
    bool CoupleInWindow(std::int16_t c);
    void GroupsFromCodes(GroupJournal& j);
    void ClearGroups(GroupJournal& j);

    shell::Session& s_;
    draw::Graphics& g_;
    PickServices& x_;
};

// Sets the session's SelectNodes and SelectElements services and the pick
// services' calls of those names ({method}) to one Selection.
std::shared_ptr<Selection> InstallSelection(shell::Session& s, draw::Graphics& g, ViewPickServices& x);

}  // namespace views
