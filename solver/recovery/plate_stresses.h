// The bending resultants of the plates and shells: the pieces that the
// routines of stress_routines.h share with the forms no element selects.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

// The corner moments of a discrete Kirchhoff triangle on the corners in
// columns 1..3 of c with the nine bending freedoms d (w, theta-x, theta-y of
// each corner): M(1, k) = Mx, M(2, k) = My, M(3, k) = Mxy at corner k.
void DktCornerMoments(const ElementState& s, const ElementCoords& c, const double d[9], const Elasticity& D,
                      Fixed2<3, 3>& M);

// The resultants of a thick plate at one point whose shape functions are in
// w.N and Cartesian derivatives in w.C (n nodes, a ninth bubble rotation
// when `bubble`), from the bending freedoms d (three per function):
// out = (Mx, My, 0, Mxy, Qy, Qx).
void MindlinResultants(int n, bool bubble, const ShapeValues& N, const ShapeDerivatives& C, const double* d,
                       const Elasticity& D, double out[6]);

}  // namespace solver
