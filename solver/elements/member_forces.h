// The end forces of the line elements and couples of a case, recovered once
// after the last solution pass: every line element and couple is formed again
// with the settings of that pass and its matrix multiplied by the element's
// end displacements. In a P-delta case the line-element routines write the
// member-force file .RAF<case> on the way (while IFORCE is 1).
#pragma once

#include <cstdint>
#include <span>

#include "common/records.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/element_state.h"

namespace solver {

// Twelve end forces per processing position follow the solution vector in the
// front store: FRONTA(NEQMAX + 12 (p - 1) + i), i = 1..12 (1-based).
inline constexpr int kEndForcesPerElement = 12;

// MEMFOR: for every processing position p = 1..NELEM whose element
// e = ELORD(p, 2) is a line element or couple (ELCONT(e) = 0), forms the
// element again (LINEX for e above NE, BENDST mode 3 for type codes 2 and 3,
// BEAM for type 1, LINEL otherwise; the type code from the .XE2 record), with
// ITER, TCONLY and PDELTA of the last pass, and stores F = ESTIF U (+ V for a
// bend, the end-load vector of BENDST in s.BENDRES) in FRONTA(NEQMAX + 12
// (p - 1) + 1..12): forces and moments of end 1, then of end 2, global axes
// (a bend: its own end frames), in the units of the model.
// U is the element's twelve end displacements, FRONTA(6 (a - 1) + 1..6) and
// FRONTA(6 (b - 1) + 1..6) for end nodes a = |ELNODE(p, 1)|, b =
// |ELNODE(p, 2)|. FRONTA is the 1-based front store seen as a 0-based span.
// A bend sets ACCVEC(4) and ACCVEC(5) to ELCASV(e, 1) and ELCASV(e, 2) first
// and, with IFORCE 1, writes three single zeros to its .RAF record.
// Positions the assembly passes over (a line element whose two ends are one
// node, an unused label) and elements whose end nodes lie outside 1..NNODE
// get twelve zeros: they carry no stiffness and no force.
// Throws std::length_error when FRONTA is shorter than NEQMAX + 12 NELEM
// values, common::FileError for the element records, and whatever the
// element routines throw.
void MEMFOR(ElementState& s, const ElementRoutines& routines, const common::RecordFile& XE1,
            const common::RecordFile& XE2, std::span<double> FRONTA, std::int32_t NE, std::int32_t ITER,
            std::int32_t TCONLY, std::int32_t PDELTA, CaseVector& ACCVEC, std::int32_t NEQMAX);

}  // namespace solver
