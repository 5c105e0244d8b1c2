// The couple: six uncoupled springs along and about its own axes, between two
// nodes or from one node to the ground, optionally with rigid end offsets;
// gap couples drop their axial spring while the gap is open in the passes of
// a tension/compression-only run.
#pragma once

#include <cstdint>

#include "solver/elements/element_state.h"

namespace solver {

// LINEX: the 12 x 12 stiffness of the couple at processing position p in
// global axes, in ESTIF(1..12, 1..12), nodes |ELNODE(p, 1)| and
// |ELNODE(p, 2)|. .XE1: direction cosines of the couple's x axis (bytes
// 4-15), angle in degrees (16), offset code (22) and end offsets (24-47,
// couple axes). .XE2: couple type (bytes 0-1: 8 every spring K6; 10, -10, 12
// gap closing in compression; 11, -11 gap working in tension; other values
// linear), ground flag (2-3, non-zero: end 1 alone), K1..K6 (4-27). From the
// second pass with TCONLY on, the elongation of the previous pass (.XDAT10)
// decides whether the gap is open.
void LINEX(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t ITER,
           std::int32_t TCONLY);

}  // namespace solver
