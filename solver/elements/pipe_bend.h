// The pipe bend (type codes 2 and 3): a circular arc of constant radius
// between two nodes, formed by the flexibility of a thin curved beam (axial,
// shear, bending and torsion energy along the arc) inverted to the stiffness
// of its free end and carried to the other end by the equilibrium of the arc;
// and the loads the arc carries along its length (its weight under the case's
// acceleration, a free axial strain from temperature and internal pressure),
// as equivalent nodal loads before the solution and as end forces after it.
#pragma once

#include <array>
#include <cstdint>

#include "solver/elements/element_state.h"

namespace solver {

using Vector3 = std::array<double, 3>;

// The bend's own axes: e1 the tangent at end 1 pointing into the bend, e2 in
// the bend plane toward the centre, e3 = e1 x e2 its normal; alpha the bend
// angle in radians.
struct BendFrame {
    Vector3 e1{};
    Vector3 e2{};
    Vector3 e3{};
    double alpha = 0;
};

// The bend axes from the type code (2: the third node at the intersection of
// the end tangents; any other: the third node at the centre of the arc), the
// radius and the node positions p1, p2 (ends) and p3. Stops the run
// (SolverStop, naming ELEMNO) with "ERROR IN BEND TRANS" or "ZERO CHORD
// LENGTH IN BEND" for nodes that fix no plane, and for a chord longer than
// the bend's diameter, which no arc of that radius spans.
BendFrame BendAxes(const ElementState& s, int type, double radius, const Vector3& p1, const Vector3& p2,
                   const Vector3& p3);

// Inverts the n x n matrix a (column by column, leading dimension lda) in
// place by Gauss-Jordan exchange steps on the diagonal, without interchanges.
// A pivot of magnitude 1e-20 or less stops the run with the pivot and "ERROR
// INVERTING BEND STIFFNESS MATRIX".
void InvertInPlace(const ElementState& s, double* a, int n, int lda);

// BENDST for the bend at processing position p. .XE1: R, OD, Poisson's ratio,
// wall, mass per length, E (bytes 24-47). .XE2: type code, EA, EIo, EIi (bytes
// 0, 4, 8, 12) and the shear rigidity GAs (24; 0 = rigid). The torsional
// rigidity is EIi / (1 + nu). `work`: the case acceleration (1-3), the bend's
// free thermal strain (4) and internal pressure (5).
// Mode 2: the stiffness in global axes, lower triangle of ESTIF(1..12, 1..12).
// Mode 1: the twelve equivalent nodal loads in global axes in s.BENDRES.
// Any other mode: the force matrix in all of ESTIF(1..12, 1..12) and the
// end-load vector in s.BENDRES, so that ESTIF U + BENDRES gives the forces at
// the end sections, end 1 then end 2, each in its own end frame (axial
// tension positive).
// Stops the run for a third node outside the model, a radius or rigidity not
// above 0, a pressure on a pipe without wall or modulus, and the failures of
// BendAxes and InvertInPlace.
void BENDST(ElementState& s, int mode, int p, const ElementRecord& xe1, const ElementRecord& xe2,
            CaseVector& work);

}  // namespace solver
