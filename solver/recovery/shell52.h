// The bending part of the 4-node thick shell of type 52: the thick-plate
// quadrilateral with 2 x 2 points whose transverse shear comes from an
// assumed field tied to the mid-points of its sides. SHELL52 (stress_routines.h)
// serves the assembly (mode 1) and the stress recovery (mode 2); the forms
// here are its parts and the alternative SHELL52B.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

// Strain rows (kx, ky, kxy, gxz, gyz) over the twelve bending freedoms (w,
// theta-x, theta-y of nodes 1..4).
using Shell52Strains = Fixed2<5, 12>;
using Shell52Matrix = Fixed2<12, 12>;

// Jac2S: the Jacobian of the bilinear quadrilateral at (r, s), with node 1 at
// (1, 1), 2 at (-1, 1), 3 at (-1, -1) and 4 at (1, -1). det is written before
// the check; unless it is above 0 the run stops with the element's
// connectivity report. inv(i, j) = d(natural j)/d(Cartesian i).
void Jac2S(const ElementState& s, int p, const ElementCoords& c, double r, double st, double& det,
           Fixed2<2, 2>& inv);

// BSHEAR4: rows 4 and 5 (gxz, gyz) of B at (r, s) from the covariant shears
// of the side mid-points; rows 1-3 are not touched.
void BSHEAR4(double r, double st, const ElementCoords& c, double det, Shell52Strains& B);

// BBEND4: rows 1-3 (kx, ky, kxy) of B at (r, s).
void BBEND4(double r, double st, const Fixed2<2, 2>& inv, Shell52Strains& B);

// DBMUL5: DB(i, k) = sum over l = i1..i2 of D(i, l) B(l, k), rows i1..i2,
// columns 1..cols.
void DBMUL5(int i1, int i2, int cols, Shell52Strains& DB, const Shell52Strains& B, const Elasticity& D);

// KACC12: K(i, j) += factor sum over the five rows of B(., i) DB(., j), upper
// triangle i <= j.
void KACC12(const Shell52Strains& B, const Shell52Strains& DB, double factor, Shell52Matrix& K);

// PLTRES: the resultants of one point, (Mx, My, 0, Mxy, Qy, Qx), from DB and
// the twelve bending freedoms U.
void PLTRES(const Shell52Strains& DB, const double U[12], double out[6]);

// SHELL52B: SHELL52 with the points +-1/sqrt(3) held in single precision.
void SHELL52B(ElementState& s, int mode, int p, ElementCoords& c, int n, const SurfaceProps& props,
              double& scalar, ElementStresses& result);

}  // namespace solver
