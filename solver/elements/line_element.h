// The general line element (type codes 0 and 4..29): the straight member of
// the beam with shear deformation, end releases of the two bending rotations
// and, in P-delta runs without shear rigidity, the exact beam-column
// (stability function) stiffness of the axial force.
#pragma once

#include <cstdint>
#include <utility>

#include "solver/elements/element_state.h"

namespace solver {

// The stability functions s (rotation stiffness factor of the near end) and
// c (carry-over factor) of a member of length len and rigidity ei under the
// axial force n (tension positive): s -> 4 and c -> 0.5 as n -> 0. Forces
// below ei 5e-5 / len^2 in magnitude, and members with u = (len / 2)
// sqrt(|n / ei|) above 50, take s = 4 and c = 0.5.
struct StabilityFunctions {
    double s = 4;
    double c = 0.5;
};
StabilityFunctions Stability(double n, double ei, double len);

// The release codes about local z and y that LINEL and BEAM take for the
// record xe2 (model::MemberReleases): 3 in both planes for a cable and for
// every member of a pin-jointed run (s.PinJointed), the record's own
// otherwise.
std::pair<std::int16_t, std::int16_t> LineReleases(const ElementState& s, const ElementRecord& xe2);

// LINEL: the 12 x 12 stiffness of the line element at processing position p
// in global axes, in ESTIF(1..12, 1..12). .XE1 as for BEAM; .XE2 adds the
// release codes RelZ, RelY (bytes 20, 22: 0 none, 1 end 1 pinned, 2 end 2
// pinned, other values no bending in that plane; a cable, type code 15,
// and every member of a pin-jointed run take 3 in both planes) and the shear
// rigidities
// GAy, GAz (bytes 24, 28; 0 = rigid). With the P-delta switch on the
// element's .RAF record receives P = -N three times while IFORCE is 1.
// Stops the run (SolverStop) for a zero length and for stability functions
// without a finite value. The seventh argument is not used.
void LINEL(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t ITER,
           std::int32_t TCONLY, std::int32_t PDELTA, std::int32_t unused);

}  // namespace solver
