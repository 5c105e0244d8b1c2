// The face-load file writer: turns the face-pressure entries of the case
// ("FP" records) into the loaded edges and faces of each element's own node
// list and writes them, with the nodal temperatures of the case, to
// .1F<case>.
#pragma once

#include <optional>

#include "common/prepared_loads.h"
#include "prep/prep_context.h"
#include "prep/prep_state.h"

namespace prep {

// The load record of one face-pressure entry (common::FaceLoadOf).
using common::FaceLoadOf;

// The whole file of the current case from the tables.
common::FaceLoadFile BuildFaceLoadFile(const PrepState& s, std::vector<int>* unplaced = nullptr);

// WriteFaceLoadFile: writes ModelPath & ".1F" & CaseText whole. An entry whose
// face the element does not have is left out, and the model's log says so.
void WriteFaceLoadFile(PrepState& s, PrepContext& ctx);

}  // namespace prep
