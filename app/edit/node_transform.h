// The node operations of the node dispatcher: translation with rotation
// and scaling (operation code 4), copying (3), reflection in a plane (5),
// alignment (16) and conversion to the active coordinate system (29).
//
// Each works on node GenLoopI. With the pass flag 0 (AcceptFlag; for copies
// CopyAcceptFlag) it only computes the new place into the scratch node 0
// and draws a marker there; otherwise it journals every node it changes or
// makes and then changes the store.
//
// The values come from their homes: the translation, rotation and origin
// node (TranslateX/Y/Z, RotateX/Y/Z, ScratchSingle) and the copy increments
// (CopyIncX/Y/Z) from the interpreter's shared parameters, the scale factors
// from the store's input state, the copy count, start label, attachment and
// sequence from the editing context. A reflection takes its direction
// (1 X, 2 Y, 3 Z) from CopyCount and twice the mirror plane's coordinate
// from TranslateX/Y/Z.
//
// A copy or reflection whose labels would pass the node capacity is refused
// whole ("Node or Element label Exceeds config.ini settings "): the preview
// pass (or, for one picked node, a look ahead) follows the labels first, and
// nothing is made.
#pragma once

#include <cstdint>

namespace edit {

class EditContext;

void TranslateNode(EditContext& c, std::int16_t node);
void CopyNodes(EditContext& c);
void ReflectNodes(EditContext& c);
// Operation 0 sets the ticked coordinates (ArmedReals 1..3, ticks at 4..6
// as 1.0), after re-expressing the node in the active system when
// AlignToActCsys is 1; operations 1 to 3 (AlignOperation) move the node to a
// surface, roll it out or roll it up (node_tools.h).
void AlignNode(EditContext& c);
// Re-describes the node in the active coordinate system with the axes the
// command loaded (CoordSysTriad).
void ConvertNode(EditContext& c);

// Starts following the labels of a node copy or reflection afresh.
void ResetNodePlan(EditContext& c);

// Whether the copies of one picked node n can all be made: false when n
// holds no node (nothing to do) or when a copy's label would pass the node
// capacity (told, as CopyNodes tells it). The copy driver asks before it
// opens the pick's undo step, so a refused pick leaves no step behind.
bool PickedCopyFits(EditContext& c, std::int16_t n);

// Registers codes 3, 4, 5, 16 and 29 for nodes.
void RegisterNodeTransforms(EditContext& c);

}  // namespace edit
