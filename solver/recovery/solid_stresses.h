// The nodal stresses of the solids, which the stress recovery forms itself:
// global axes, sigma-x, sigma-y, sigma-z, tau-xy, tau-yz, tau-zx in columns
// 1-6 of the stress table, one row per node.
#pragma once

#include "solver/elements/element_state.h"
#include "solver/elements/sequential_file.h"

namespace solver {

// Hexahedron at processing position p. Option 0 (the incompatible-mode
// element): its internal modes from its condensation group of s.T9, every
// node evaluated with the corner and mode functions. Other options: each
// node evaluated, its shears replaced by those of the centroid; every node
// the centroid's stresses when nodes 7 and 8 are one node.
void HexahedronStresses(ElementState& s, int p, int option, double E, double nu, ElementStresses& S);

// Tetrahedron of 4 nodes (one evaluation for every node) or 10 (the corners
// evaluated, each mid-edge node the mean of its two corners).
void TetrahedronStresses(ElementState& s, int p, int n, double E, double nu, ElementStresses& S);

// The initial-stress records of a thermal solid from TT, six doubles each,
// added to S: tetrahedron of 4 nodes one record for every node, of 10 nodes
// four for the corners with the mid-edge means; hexahedron eight for the
// nodes 1, 2, 4, 3, 5, 6, 8, 7. Throws common::FormatError naming the element
// when TT ends early or holds a record of another length.
void AddSolidThermalStresses(ElementState& s, SequentialFile& TT, int type, int n, ElementStresses& S);

}  // namespace solver
