// Generation of nodes and line elements from existing nodes: nodes between
// two nodes (on the straight line or on an arc) and on a line element, line
// elements and couples on a pattern of existing nodes, and the split of an
// element at new nodes.
//
// The routines take their values from the hand-over values: GenNode1 and
// GenNode2 of the pick machine; DialogInts, DialogInts2 (the node step),
// DialogInts2Start (the first label made), ItemNo, ScratchSingle,
// DialogReal and UpdateGroupSets of the session; ArcRadius, GenAlignNode
// and GenRotation of the interpreter's shared values; DialogInts3,
// ArcGeneration, GenDistance and UseElemDefaults of the editing context.
// Their dialogs are shown through the session's forms: "frmNODEGEN",
// "frmNODON" and "frmELEGEN"; while one is missing the routine says that it
// is not available and changes nothing.
//
// A generation whose labels would leave the tables, whose label step is 0 or
// whose span is not a whole number of steps is refused with a message
// before anything is made; so is a generation of elements or couples on a
// label that bears no node ("Node 7 is not defined", as the entry dialogs
// refuse it) or of new elements while a geometric or material code is 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace edit {

class EditContext;

// Line elements on the node pattern DialogInts(0) step DialogInts2 to
// DialogInts(1), labelled from DialogInts2Start in steps of DialogInts3(1).
// Mode 0: with the element defaults, in an undo step of its own, after the
// element generation dialog. Mode 1: splits element ItemNo (from GenNode1
// to GenNode2) at the pattern nodes; the element keeps its label as the last
// piece. Mode 3: chains GenNode1, the pattern nodes and GenNode2 with the
// element defaults. Modes 1 and 3 join the caller's undo step and show the
// dialog only when UseElemDefaults is not set (then the labels run from
// ElementCount + 1 in steps of 1). DialogInts3(0) is left at the highest
// label made. False when nothing was made (cancelled or refused).
bool GenerateLineElements(EditContext& c, std::int16_t mode);

// Couples on the node pattern with the couple defaults, after the element
// generation dialog in couple mode, in an undo step of their own.
bool GenerateCouples(EditContext& c);

// Nodes between GenNode1 and GenNode2, or on element ItemNo measured from
// its end node or remote reference node DialogReal. Mode 0 shows the node
// generation (or remote reference) dialog; any other mode takes the values
// the caller set, with the reference length in ScratchSingle. One node is
// made at once; several are previewed and made after "Accept Changes". With
// `chain` (Line Gen between two Nodes) the new nodes are then chained by line
// elements. The views' call of this name takes mode and chain as its
// arguments; the operation runs mode 0 without chain.
void GenerateNodesBetween(EditContext& c, std::int16_t mode, bool chain = false);

// Nodes on the arc of radius ArcRadius between GenNode1 and GenNode2, in the
// plane that GenRotation or GenAlignNode fixes, labelled DialogInts(0) step
// DialogInts2 to DialogInts(1), described in system 0. firstAccept 0
// previews them and asks "Accept Changes" (Cancel leaves DialogInts(0) at
// 0); 1 makes them at once. centreMode 1 marks the arc's centre (left in the
// scratch node 0) first, 2 only finds and marks it. False, after a message,
// when the arc is refused.
bool GenerateArcNodes(EditContext& c, std::int16_t firstAccept, std::int16_t centreMode);

// Nodes on line element ItemNo from its reference node DialogReal, then the
// split of the element at them.
void GenerateNodeOnElement(EditContext& c);

// The same routines for callers that hold the undo step themselves (the
// intersection and the bend insertion): no step is opened, and the nodes
// on a straight line are placed and described globally, since the caller
// needs them on the line itself.
// GenerateNodesInStep is true when nodes were made.
bool GenerateNodesInStep(EditContext& c, std::int16_t mode);

// Whether every label lies in the node (element) table; else, after telling
// the first one outside, false.
bool NodeLabelsFit(EditContext& c, const std::vector<std::int64_t>& labels);
bool ElementLabelsFit(EditContext& c, const std::vector<std::int64_t>& labels);
bool GenerateArcNodesInStep(EditContext& c, std::int16_t firstAccept, std::int16_t centreMode);

// Registers the operations "GenerateLineElements", "GenerateCouples",
// "GenerateNodesBetween" and "GenerateNodeOnElement", and the views' calls of
// the same names.
void RegisterGeneration(const std::shared_ptr<EditContext>& c);

}  // namespace edit
