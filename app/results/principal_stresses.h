// Principal stresses of one stress state by cyclic Jacobi rotations in single
// precision: the three principal stresses (largest first), the maximum
// stress difference (stress intensity) and the von Mises stress. The FE
// stress listings and the stress contours call it per node and surface, so
// it allocates nothing and makes at most 22 sweeps.
#pragma once

#include <array>

#include "app/results/results_file.h"

namespace results {

// PrincipalStress slots 1..6 (slot 0 unused). On entry slots 1..6 hold Sx,
// Sy, Sz, Sxy, Syz, Sxz; on return slots 1..3 hold the principal stresses,
// largest first, slot 4 the stress intensity and slot 5 the von Mises
// stress; slot 6 keeps its input.
using PrincipalStress = std::array<float, 7>;

void PrincipalStresses(PrincipalStress& ps);
// The same from node position 1..10 of an FE record's first surface.
void PrincipalStresses(PrincipalStress& ps, const FeStresses& fe, int position);

}  // namespace results
