// The operation dispatchers: they apply the armed operation (GenTask) to
// every node, element or couple that the selection method (SelectMode: 1
// pick, 2 window, 3 label range, 4 group, 5 displayed, 6 all) chooses.
//
// Most operations run in two passes: a preview pass that only highlights,
// the question "Accept Changes", and on OK the real pass as one new undo
// step. A preview that chose nothing asks nothing and changes nothing. A single pick changes the model at
// once, as a step of its own; the codes that run without the question (element 3, 13, 103; couple 13; node 3
// and every node code above 29) skip the preview. An operation whose routine is not registered says once that
// it is not available and changes nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace views {
struct ViewRecord;
}

namespace edit {

class EditContext;

// The labels selection method `method` visits, in order: from..to by step
// (the view's range) for the window (2) and displayed (5) methods, the range
// dialog's labels for 3, 1..count for the group (4) and all (6) methods;
// nothing for any other method. A step of 0 visits nothing and says so
// (once in a command).
void WalkMethod(EditContext& c, std::int16_t method, std::int16_t from, std::int16_t to, std::int16_t step,
                std::int16_t count, const std::function<void(int)>& visit);
// The window tests of the dispatchers: node n projects strictly inside the
// window box; element e is displayed and, for a line element, in the view's
// element group with both ends strictly inside, for a finite element with
// the mean of its nodes strictly inside (no group filter).
bool NodeInWindow(EditContext& c, int n);
bool ElementInWindow(EditContext& c, int e);
// The selection tests of node n and couple k under method `method` in view
// `v`: for the window (2) defined (nodes) and shown, in the view's node or
// element group and strictly inside the window (a couple both its nodes);
// in the chosen group (4); shown (5). Any other method chooses every label.
bool NodeChosen(EditContext& c, const views::ViewRecord& v, std::int16_t method, int n);
bool CoupleChosen(EditContext& c, const views::ViewRecord& v, std::int16_t method, int k);

// One command of the dispatchers, however many passes and copy numbers its
// walks take: the outermost scope starts the command, so that a refused
// label increment is told once in it, and when it ends having changed the
// model (the journal recorded a change) over a selection other than a
// single pick the view is redrawn.
class CommandScope {
public:
    explicit CommandScope(EditContext& c);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    EditContext& c_;
};

void RunElementTask(EditContext& c);
void RunCoupleTask(EditContext& c);
void RunNodeTask(EditContext& c);
// The node copy driver: RunNodeTask once per copy number GenLoopL, then the
// finish step (NodeCount, the view's node range and the label boxes).
void RunNodeCopy(EditContext& c);

// The title and text of the question.
inline constexpr const char* kAcceptTitle = "Model Generation";
inline constexpr const char* kAcceptText = "Accept Changes";

}  // namespace edit
