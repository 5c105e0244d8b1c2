// The routines of the stress recovery that the assembly calls while it forms
// shells (the element displacements of the previous pass, the membrane
// stresses behind the geometric stiffness, the bending part of the type-52
// shell, which serves the assembly in mode 1 and the stress recovery in mode
// 2), and the surface routines that STRESS chooses through its table
// (stress_recovery.h). Argument lists as in ElementRoutines
// (solver/elements/element_frame.h) and StressRoutines.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

class SequentialFile;

// Nodal displacements of the element at position p: mode 0 from .XDAT10,
// other modes from the solution vector.
void ELDISP(ElementState& s, int p, int mode, ElementCoords& c, int n, const ElementRecord& xe1);
// Membrane stresses of a 4-node quadrilateral (SIGQ2 for option 0) or of a
// 3-node triangle, for the geometric stiffness, from the element
// displacements in s.ELDISPL: the forces F = (-t sigma-x, -t sigma-y, -t
// tau-xy), element means, in out(1, 1..3).
void SIGQ1(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
           const ElementRecord& xe1, int mode, double& scalar, ElementStresses& out);
void SIGQ2(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
           const ElementRecord& xe1, int mode, double& scalar, ElementStresses& out);
void SIGTRI(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, int mode, double& scalar, ElementStresses& out);
// Bending of the type-52 shell.
void SHELL52(ElementState& s, int mode, int p, ElementCoords& c, int n, const SurfaceProps& props,
             double& scalar, ElementStresses& result);

// Preparation of a surface element: local node co-ordinates into c and the
// element displacements into s.ELDISPL (mode 0 shells and membranes in
// element axes, 1 plane, 2 axisymmetric elements in global X, Y).
void STPREP(ElementState& s, int p, int mode, ElementCoords& c, int n, const ElementRecord& xe1);
// The next initial-stress record of element s.ELEMNO from TT into v: exactly
// `count` doubles. Throws common::FormatError naming the element when TT ends
// early or the record has another length.
void ReadInitialStresses(const ElementState& s, SequentialFile& TT, double* v, int count);

// Thermal correction of a surface element from its records of .~TT (four
// doubles each: one record for 3 nodes, the corners 1, 3, 5 for 6 nodes, the
// 2 x 2 points for 4 and 8 nodes), brought to the nodes and added to columns
// 1 and 2 (mode 1), 1 to 4 (mode 5), or 1 and 2 with sigma-z = nu (sigma-x +
// sigma-y) + T4 (mode 2, plane strain, nu the element's Poisson's ratio).
// Throws common::FormatError naming s.ELEMNO when TT ends early or holds a
// record of another length.
void STTEMP(ElementState& s, SequentialFile& TT, ElementStresses& S, int n, int mode, double nu);
// In-plane stresses into columns 1-6 of S (state 0 shells and membranes, 1
// plane, 2 axisymmetric).
void SIGMBQ(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, int state, ElementStresses& S);
void SIGQM6(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, int state, ElementStresses& S);
// The in-plane displacements of one point evaluation, d = (u1, v1, u2, v2,
// ...): u, v of up to eight functions.
using InPlaneDisplacements = Fixed1<16>;
// SIGQPT: the in-plane stresses at (xi, eta) of the 4-node quadrilateral c
// (element position p) into row k of S, over m = 4 functions (the bilinear
// corners, d(1..8)) or m = 6 (with the incompatible modes 1 - xi^2 and 1 -
// eta^2, amplitudes d(9), d(10) and d(11), d(12), whose Cartesian
// derivatives are invJ0 times the natural ones times detJ0 / det J; J0 is
// the Jacobian at the centre, invJ0(i, j) = d(natural j)/d(Cartesian i),
// neither read when m = 4). Stress size 3: (sigma-x, sigma-y, 0, tau-xy);
// size 4, axisymmetric: (radial, axial, hoop, shear) at the radius x of the
// point, at least 0.0001. Columns 5 and 6 of the row are cleared; the
// plane-strain sigma-z is the caller's. The point's co-ordinates go to
// column k of P.
void SIGQPT(const ElementState& s, int p, const ElementCoords& c, int m, const InPlaneDisplacements& d,
            double eta, double xi, int size, int k, const Elasticity& D, PointCoords& P, ElementStresses& S,
            double detJ0, const Fixed2<2, 2>& invJ0);
void SIGMQ3(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, int state, ElementStresses& S);
void SIGMT2(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, int state, ElementStresses& S);
void SIGMBT(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, int state, ElementStresses& S);
// The four 2 x 2 Gauss-point values G1..G4 (rows 1..4 of G; (xi, eta) =
// (-,-), (+,-), (-,+), (+,+)) extrapolated to the corners of a 4- or 8-node
// element (nodes 1..4, or 1, 3, 5, 7 with each mid-side the mean of its two
// corners), columns c1..c2 of S.
void ExtrapolateCorners(const ElementStresses& G, int n, int c1, int c2, ElementStresses& S);
// Bending resultants into columns 7-12 of S.
void SIGPLQ(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, ElementStresses& S);
void SIGBQ4(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, ElementStresses& S);
void SIGPLT(ElementState& s, int p, ElementCoords& c, int n, const SurfaceProps& props,
            const ElementRecord& xe1, ElementStresses& S);
// Corner moments of the 3-node thin shell: M(1, k) = Mx, M(2, k) = My,
// M(3, k) = Mxy at corner k, from the plate elasticity D (state 3, size 5).
void SIGST3(ElementState& s, ElementCoords& c, const Elasticity& D, Fixed2<3, 3>& M);

}  // namespace solver
