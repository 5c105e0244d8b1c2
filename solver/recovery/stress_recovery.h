// The stress recovery of a case: the nodal stresses of every continuum
// element, appended to the case's result file after the reactions.
#pragma once

#include <cstdint>

#include "common/records.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/element_state.h"
#include "solver/elements/sequential_file.h"
#include "solver/recovery/result_stream.h"

namespace solver {

// STRESS: walks the processing positions 1..NELEM and appends one stress block
// to `out` for every continuum element (ELCONT(e) not 0) of a type that has
// stresses (Integer label, Integer node count, then the node groups), reading
// the element's initial-stress records from TT (at its start) when ELCONT(e)
// is -1 and its condensation records from s.T9 (rewound). Line elements and
// couples give nothing, so a model without continuum elements leaves `out`
// as it was. NELDOF is the length of one element vector (s.NEVMAX).
// Throws ElementUnavailable for a continuum element whose stress routines
// this build does not include, and the file errors of its reads.
void STRESS(ElementState& s, const ElementRoutines& routines, ResultStream& out, SequentialFile& TT,
            const common::RecordFile& XE1, const common::RecordFile& XE2, std::int32_t NELEM,
            std::int32_t NELDOF);

}  // namespace solver
