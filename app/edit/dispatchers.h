// The operation dispatchers: they apply the armed operation (GenTask) to
// every node, element or couple that the selection method (SelectMode: 1
// pick, 2 window, 3 label range, 4 group, 5 displayed, 6 all) chooses.
//
// Most operations run in two passes: a preview pass that only highlights,
// the question "Accept Changes", and on OK the real pass as one new undo
// step. A single pick changes the model at once, as a step of its own; the
// codes that run without the question (element 3, 13, 103; couple 13; node
// 3 and every node code above 29) skip the preview. An operation whose
// routine is not registered says once that it is not available and changes
// nothing.
#pragma once

namespace edit {

class EditContext;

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
