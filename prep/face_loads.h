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

// The load record of one face-pressure entry: the element's type code t and
// node count n choose the row (plane and axisymmetric t < 50: edges;
// shells and membranes 50 <= t < 70: faces 0..2 the surface, higher the
// edges; solids t >= 70: faces); |face| picks the edge or face. Values P1..P4;
// face 1 of a shell or solid (t >= 50) is negated. nullopt when the element's
// row has no such face or no row has that node count.
std::optional<common::FaceLoadRecord> FaceLoadOf(std::int16_t element, std::int16_t typeCode, int nodeCount,
                                                 int face, std::int16_t direction, const float (&p)[5]);

// The whole file of the current case from the tables.
common::FaceLoadFile BuildFaceLoadFile(const PrepState& s, std::vector<int>* unplaced = nullptr);

// WriteFaceLoadFile: writes ModelPath & ".1F" & CaseText whole. An entry whose
// face the element does not have is left out, and the model's log says so.
void WriteFaceLoadFile(PrepState& s, PrepContext& ctx);

}  // namespace prep
