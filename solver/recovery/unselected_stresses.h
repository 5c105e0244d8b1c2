// Stress routines of the library that no element type, option or node count
// reaches: alternative bending recoveries of the plates and shells and a
// placement of the thermal records without extrapolation. A run of the
// solver gives the same results with or without them.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

class SequentialFile;

// The 3-node thin shell's corner moments with D formed from props: rows 1..3,
// columns first..first+5 of S = (Mx, My, 0, Mxy, 0, 0).
void DktTriangleResultants(ElementState& s, const ElementCoords& c, const SurfaceProps& props, int first,
                           ElementStresses& S);

// A 4-node thin shell recovered from the two triangles (1, 2, 3) and (1, 3,
// 4) without a centre: nodes 1 and 3 the mean of their two values, 2 and 4
// the value of their one triangle; columns first..first+5 as above.
void TwoTriangleResultants(ElementState& s, const ElementCoords& c, const SurfaceProps& props, int first,
                           ElementStresses& S);

// A thick plate at the point (a, b) (area co-ordinates for 3 and 6 nodes,
// (xi, eta) otherwise) with its rotations taken as slopes: row `row` of S,
// columns first..first+5 = (-D11 tx,x - D12 ty,y, -D21 tx,x - D22 ty,y, 0,
// -D33 (ty,x + tx,y), D55 (w,y - ty), D44 (w,x - tx)).
void MindlinSlopeResultants(ElementState& s, int p, const ElementCoords& c, int n, const Elasticity& D,
                            double a, double b, int row, int first, ElementStresses& S);

// The thermal records of element s.ELEMNO from TT placed at the nodes as they
// are (3 nodes one record at node 1, 6 nodes at 1, 3, 5, 8 nodes at 1, 3, 5,
// 7, mid-sides the means) and added: mode 2 to columns 1, 3, 2, 4; any other
// mode to columns 1, 2, 4.
void PlaceThermalRecords(ElementState& s, SequentialFile& TT, ElementStresses& S, int n, int mode);

}  // namespace solver
