// The geometric (initial-stress) stiffness of the flat 3- and 4-node shells:
// the stiffness that the mean membrane forces of the previous pass give to
// the element's transverse displacement. GEOSTQ and GEOSTT (element_routines.h)
// add it to ESTIF; the forms here return it instead.
#pragma once

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_state.h"

namespace solver {

// GEOTRI: the 3 x 3 w-block of a triangle under the membrane forces N = -S
// (S = (-t sx, -t sy, -t txy)).
void GEOTRI(const double S[3], const ElementCoords& c, Fixed2<3, 3>& K);

// GEOREC: the rectangle's 4 x 4 w-block G for half-lengths a (x) and b (y),
// and the rotational terms Nx a b and Ny a b, neither halved nor added.
void GEOREC(const double S[3], double a, double b, Fixed2<4, 4>& G, double& nxab, double& nyab);

// The offset of a shell's mid-surface e from its node plane, applied to the
// element displacements in element axes: u += e theta-y, v -= e theta-x.
void OffsetTransfer(ElementDisplacements& U, int n, double e);

}  // namespace solver
