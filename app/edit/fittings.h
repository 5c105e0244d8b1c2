// Fittings, reversal and springs: small operations on the item GenLoopI with
// the pass flag AcceptFlag (0 only highlights, any other value journals the
// item and changes it), and the triad of a coordinate system.
#pragma once

#include <cstdint>
#include <vector>

namespace edit {

class EditContext;

// Line element GenLoopI receives the session's FittingRecord as its pipe
// parameter record (.XEP) and its type as ElemHasPipeParams; a record of type
// 0 removes its coefficients. Finite elements and free labels are left.
void PutElementFitting(EditContext& c);

// Every line element that ends at node GenLoopI receives FittingRecord with
// the end that touches the node (End 1 or 2), or 3 when the element already
// has a fitting at its other end. An element holding a bend, mitre or elbow
// record (types 1 to 5) keeps it.
void PutNodeFitting(EditContext& c);

// By the session's ReverseKind: 1 exchanges the end nodes of line element
// GenLoopI (the orientation node stays), 2 those of couple GenLoopI, 0
// reverses the node order (the normal) of finite element GenLoopI. A
// finite element whose node count has no rule is left, and so is a couple to
// ground (one node at both ends, or none at its far end).
void ReverseConnectivity(EditContext& c);

// Makes couple NextElemLabel at node GenLoopI: from NextCoupleNode2 to the
// node, or from the node to ground when NextCoupleNode2 is 0, with the couple
// defaults; NextElemLabel then moves on by one. A couple label outside
// 1..MaxCouples, or a common node outside 0..MaxNodes, is refused with
// "Label out of range" (told once in a walk) and nothing changes.
void SpringsOnNodes(EditContext& c);
// Before springs are put on `nodes` (in the order the walk takes them):
// when the couples they would be written as (from NextElemLabel on) stand
// at their labels on other nodes, "Accept Changes" names what goes with
// them and the nodes they leave with loads, as a couple deletion names
// them. False: the user declined, and nothing is to change.
bool SpringsAccepted(EditContext& c, const std::vector<int>& nodes);

// The axes of coordinate system `system` (0..20) into the drawing's
// AxisMatrix, from the system's origin and the points (1, 0, 0) and (1, 1, 0)
// along its axes. The points are held apart from the node arrays, so that no
// slot above NodeCount is used. A system outside the table, or one whose
// defining nodes lie outside the node arrays, leaves the matrix as it is.
void CoordSysTriad(EditContext& c, std::int16_t system);

// Registers the routines: element codes 8 and 105, node codes 9 and 110,
// couple code 115.
void RegisterFittings(EditContext& c);

inline constexpr const char* kCoupleLabelOutOfRange = "Label out of range";

}  // namespace edit
