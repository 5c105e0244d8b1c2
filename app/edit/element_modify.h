// Element modification: the current element defaults given to an existing
// element, attribute group by attribute group (EditContext::ModifyFlags,
// set by the element modification dialog or by a property list).
//
// Line elements (operation code 1), flags in order 0 to 6: rotation and
// third node, geometric code and taper, material, releases, end offsets
// (copied from element ModifyOffsetSource, or removed when that is 0),
// constant set, type (with the default bend radius for bends 2 and 3).
// Node-list elements (code 100, or code 1 on such an element), in the order
// 0, 1, 2, 3, 6, 5, 4: rotation, geometric code, material, type with its
// "SOpt" value, the "Offset" value, constant set, and the node count: a
// quadrilateral 4 <-> 8, a triangle 3 <-> 6, a tetrahedron 4 <-> 10. New
// mid-side nodes sit at the corners' mid-points in global coordinates, with
// the next labels from NodeCount + 1; an element whose new nodes would pass
// the node capacity keeps its count (the groups before it stay assigned).
//
// A line element whose geometric code, releases or type as given would
// leave release codes its member cannot be formed with (ReleaseCodeMisfit)
// is named and keeps all it holds.
//
// The preview pass (AcceptFlag 0) only highlights; the real pass journals
// the element and every new node first.
#pragma once

#include <cstdint>

namespace edit {

class EditContext;

void ModifyBeamElement(EditContext& c);
void ModifySolidElement(EditContext& c);

// Registers codes 1 and 100 for elements.
void RegisterElementModify(EditContext& c);

}  // namespace edit
