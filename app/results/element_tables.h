// Element tables and the deformed-axes file of a case, written beside the
// results file by the post-processor.
//
// Text table <model>.~ETAB.<n>.<case>: groups of an element label and two
// values, separated by commas, blanks or line ends, in any order. Binary
// table <model>.~ETAB.1.<case>: a 40-byte record of ten Singles per element
// 1..E. Deformed axes <model>.FR<case>: per element a 36-byte record of nine
// Singles, the global X components of local x, y, z, then the Y and the Z
// components.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/records.h"

namespace model {
class ModelStore;
}
namespace common {
class Prompter;
}

namespace results {

// LoadElementTable: kind 3 (pipe stresses) and 4 (pipe strains) read the
// binary table, 5 the text table number etableNumber; the two values of each
// element go into store.ETableValues (0..1, e). diagramAxis 1 takes fields 5
// and 9 (kind 3) or 6 and 10 (kind 4), else 3 and 7 or 4 and 8. A missing
// table: "ETable <n> does not exists" or "ETable does not exists"; a bad
// label, value or group, or a binary table shorter than the model: "Error in
// ETable", the values stored before it stay. False after a message.
bool LoadElementTable(model::ModelStore& store, common::Prompter& prompter, std::int16_t caseNumber,
                      std::int16_t kind, std::int16_t etableNumber, std::int16_t diagramAxis);

// The deformed-axes file of the shown case: Open closes any earlier one and,
// when diagrams go on the deformed geometry and the file exists, opens it.
class DeformedAxesFile {
public:
    // OpenDeformedAxesFile; true when the file is now open (DeformedAxesOpen).
    bool Open(const std::string& modelPath, std::int16_t caseNumber, bool plotOnDeformedGeometry);
    void Close() { file_.Close(); }
    bool IsOpen() const { return file_.IsOpen(); }
    // The direction cosines of element e, row = local axis x, y, z, column =
    // global component X, Y, Z; nullopt when the file holds no record for it.
    std::optional<std::array<std::array<float, 3>, 3>> Axes(std::int32_t element) const;

private:
    mutable common::ByteFile file_;
};

}  // namespace results
