// The in-plane elements: the isoparametric quadrilateral MEMBQ and triangle
// MEMBT, the incompatible-mode quadrilateral QM6 (and Q6, its form with the
// point Jacobian, which no element selects), and the quadrilateral MEMBQ3 and
// triangle MEMBT2 with drilling rotations. MEMBQ, MEMBT, QM6, MEMBQ3 and
// MEMBT2 are declared with the other families in element_routines.h; this
// header holds what the stress recovery shares with them.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

// 2 pi as the in-plane elements hold it, the single-precision 6.283183.
inline constexpr double kTwoPi = double(6.283183f);

// The stress state of an in-plane element: kind 2 (axisymmetric) state 5 with
// four strains; kinds 0 and 1 plane stress (t not 0) or plane strain (t = 0)
// with three. Fills D through DMAT and returns the number of strains.
int InPlaneElasticity(const ElementState& s, int kind, const SurfaceProps& props, Elasticity& D);

// Kinds 1 and 2: rows 1 and 2 of c take the global X and Y of the n nodes of
// position p.
void GlobalPlaneCoords(const ElementState& s, int p, int n, ElementCoords& c);

// Q6: the incompatible-mode quadrilateral with the modes' derivatives taken
// from each point's own Jacobian (no centre check, no det0/det factor); the
// same matrix and .~T9 group layout as QM6, to which it is equal on a
// parallelogram. No element type selects it.
void Q6(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props, int mode, double& scalar);

}  // namespace solver
