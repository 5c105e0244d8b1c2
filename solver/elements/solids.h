// The three-dimensional solids: the tetrahedron of 4 or 10 nodes (type 71),
// the selectively integrated hexahedron (type 70, options 1 to 3) and the
// hexahedron with incompatible modes (type 70, option 0). Three translations
// per node in global axes. The stiffness routines TETRA, HEXA and CKQM are
// declared with the other families in element_routines.h; this header holds
// what they share with the stress recovery.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

// Refuses, with the element report naming s.ELEMNO, a solid the routines do
// not have: a tetrahedron (type 71) of other than 4 or 10 nodes, a
// hexahedron (type 70) of other than 8 nodes or with an option outside 0..3.
// Other type codes pass.
void NeedSolidShape(const ElementState& s, int type, int n, int option);

// The global co-ordinates of the n nodes of processing position p (node
// numbers in absolute value), widened to double.
void SolidCoords(const ElementState& s, int p, int n, ElementCoords& X);

// The natural co-ordinates (r, s, t) of hexahedron node k (1..8), as SHPHEX
// numbers them.
void HexNode(int k, double& r, double& s, double& t);

}  // namespace solver
