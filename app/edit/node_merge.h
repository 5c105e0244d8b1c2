// Merging coincident nodes: the nodes of the chosen elements are joined to
// the lowest-labelled node below them that lies in the same place, and nodes
// that nothing uses any more are removed. Coincidence is a box test on the
// global coordinates: each of the three differences, taken in single
// precision, strictly below the session's CoincidentTolerance.
//
// Both routines change the model at once (they set AcceptFlag to 1, so the
// dispatcher asks no question) and journal every item before they change it;
// the element dispatcher opens one step for a whole merge command.
#pragma once

#include <cstdint>

namespace edit {

class EditContext;

// Line element GenLoopI: each end moves to the lowest coincident node below
// it, unless its node is one that must stay (a couple, a restraint or a
// coordinate system defined by nodes names it); a node left unused is
// removed. Unless the session's MergeNodesOnly is 1, a line element that
// then joins the same two nodes (either way round) is removed, the higher
// label of the pair going. Does nothing for a finite element or a free label.
void MergeCoincidentNodes(EditContext& c);

// Finite element GenLoopI (type 30 or above): each listed node moves to the
// lowest coincident node below it, unless a restraint or a coordinate system
// names it; the old node is removed when nothing (a couple included) uses it.
// Another finite element whose nodes add up to the same global point sums
// is drawn and named, and while the session's MergeWarnings is below 10 the
// user is warned of it ("Warning - Coincident Element E" and its label).
void MergeSolidNodes(EditContext& c);

// Registers the routines as element codes 74 (line elements) and 174
// (finite elements).
void RegisterNodeMerge(EditContext& c);

inline constexpr const char* kCoincidentWarning = "Warning - Coincident Element E";
inline constexpr const char* kCoincidentWarningTitle = "Only 10 warnings are given";

}  // namespace edit
