// Two operations on a pair of line elements picked one after the other: the
// split of both at the point where they cross, and a bend in place of the
// sharp corner between two elements that share a node. Each is one undo
// step; a refused pair changes nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace edit {

class EditContext;

// Makes a node where the lines of line elements p and q cross and splits
// both there (new pieces from ElementCount + 1). The crossing is the pair of
// closest points of the two lines: it must lie within both elements, more
// than 1 % of an element's length from its ends, and the lines may pass no
// further apart than 0.5 % of p's length.
void IntersectElements(EditContext& c, std::int16_t p, std::int16_t q);

// Replaces the corner between line elements e1 and e2 by a bend of radius
// InsertBendRadius in StressElem segments: tangent nodes from the start label
// BendStartNode, the arc nodes after them, the two elements shortened to
// the tangent nodes and the segments made with e1's codes as standard beams
// or bend elements (InsertBendMode), with the active bend coefficients when
// ApplyBendCoeffs is 1; the active codes of new elements are left as they
// were. BendStartNode then proposes the next free node.
void InsertBend(EditContext& c, std::int16_t e1, std::int16_t e2);

// Registers the views' calls "IntersectElements" and "InsertBend" {first,
// second}.
void RegisterIntersection(const std::shared_ptr<EditContext>& c);

}  // namespace edit
