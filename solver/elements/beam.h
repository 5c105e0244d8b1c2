// The straight two-node beam (type code 1): axial, torsional and two-plane
// bending stiffness of a prismatic member with stiff end connections,
// end releases of the two bending rotations, optional rigid end offsets, tension-only or compression-only
// axial behaviour in non-linear runs, and the geometric (P-delta) stiffness of the axial force of the
// previous pass.
#pragma once

#include <array>
#include <cstdint>

#include "solver/elements/element_state.h"

namespace solver {

// Rows local x, y, z of the member axes in global components, from the .XE1
// record (direction cosines at bytes 4-15, orientation angle in degrees at
// 16). A member with cx = cz = 0 exactly is vertical: its local z lies along
// global +Z and its local y along -X when it points up, +X when it points
// down. Values in single precision, as the element forms them.
std::array<std::array<float, 3>, 3> BeamRotation(const ElementRecord& xe1);

// BEAM: the 12 x 12 stiffness of the beam at processing position p, in global
// axes, in ESTIF(1..12, 1..12) (freedoms u, v, w, theta-x, theta-y, theta-z of
// end 1, then of end 2). .XE1: length, direction cosines, angle, offset code
// (bytes 22-23) and end offsets (24-47, local axes). .XE2: section kind
// (bytes 2-3: 10 compression only, 11 tension only), EA, EIy, EIz, GJ (4-19),
// the release codes RelZ, RelY (bytes 20, 22: 0 none, 1 end 1, 2 end 2, any
// other value both ends; 3 for every member of a pin-jointed run), whose
// released rotations are condensed out.
// In passes with ITER above 1 the end displacements of the previous pass come
// from .XDAT10; with the P-delta switch on and IFORCE 1 the element's .RAF
// record receives -N three times. The seventh argument is not used.
void BEAM(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t ITER,
          std::int32_t TCONLY, std::int32_t PDELTA, std::int32_t unused);

}  // namespace solver
