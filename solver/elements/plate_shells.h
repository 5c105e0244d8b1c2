// Plate and shell bending: the discrete Kirchhoff triangle (its curvature
// coefficients QQMAT and the exact stiffness alpha' DQ alpha), the 3-node and
// 4-node thin shells built from it, and the thick (Mindlin) plates of 3, 4, 6
// and 8 nodes. The routines the assembly selects are declared in
// element_routines.h; this header adds the shared pieces and the forms that
// no element type selects.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

using DktMatrix = Fixed2<9, 9>;

// QQMAT: the curvature coefficients alpha of the discrete Kirchhoff triangle
// on the corners in columns 1..3 of c (x, y in the element plane) and the
// scale DEN = 24 x 2A. Row 3m-2, 3m-1, 3m of alpha are the coefficients of 1,
// xi and eta of 2A times curvature m (kx, ky, kxy); columns are w, theta-x,
// theta-y of corners 1..3. DEN is written before the check: a triangle that
// is not anticlockwise in its plane (DEN not above 0) stops the run with the
// element's connectivity report.
void QQMAT(const ElementState& s, const ElementCoords& c, DktMatrix& alpha, double& DEN);

// The exact bending stiffness alpha' DQ alpha of one triangle from the 3 x 3
// bending block of D.
void DktStiffness(const Elasticity& D, const DktMatrix& alpha, double DEN, DktMatrix& K);

// SHELLTD: the triangle's 9 x 9 bending stiffness with D given.
void SHELLTD(const ElementState& s, const Elasticity& D, const ElementCoords& c, DktMatrix& K);

// SHELLQ2: a 4-node bending stiffness from the two triangles (1, 2, 3) and
// (1, 3, 4), into the bending rows and columns of ESTIF.
void SHELLQ2(ElementState& s, const ElementCoords& c, const SurfaceProps& props);

// PLATEQS: PLATEQ with the 8-node element on its eight serendipity functions
// alone (no internal freedoms and no condensation records).
void PLATEQS(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, double& scalar);

// Writes a 3-freedom-per-node bending matrix K (order 3 n, node-major w,
// theta-x, theta-y) into the bending rows and columns of ESTIF.
template <class M>
void SetBendingBlock(ElementState& s, const M& K, int n)
{
    for (int a = 1; a <= n; ++a) {
        for (int b = 1; b <= n; ++b) {
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    s.ESTIF(6 * (a - 1) + 2 + i, 6 * (b - 1) + 2 + j) = K(3 * (a - 1) + i, 3 * (b - 1) + j);
                }
            }
        }
    }
}

}  // namespace solver
