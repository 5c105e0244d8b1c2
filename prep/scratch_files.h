// The text scratch files beside the model that carry the nodal forces (.~SCF,
// 8 lines per entry) and prescribed nodal displacements (.~SCD, 7 lines per
// entry) of the entry being prepared from the case reading to the prepared
// load file. Line 1 of an entry is the node as a whole number (" 12 "); the
// other lines hold one number each in the shortest form that reads back to
// the same Single.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace prep {

inline constexpr int kForceEntryValues = 7;  // Fx..Mz and the lumped mass
inline constexpr int kDispEntryValues = 6;   // Dx..Rz

// The text of a number line: exact for every finite Single ("0.4", "1e-05").
std::string ScratchNumber(float v);
// Appends an entry (node line, then one line per value) to text.
void AppendScratchEntry(std::string& text, std::int16_t node, std::span<const float> values);

// One entry read back.
struct ScratchEntry {
    float Node = 0;
    std::vector<float> Values;
};
// Reads the entries of a scratch file (found in any letter case); a missing
// file has none. Throws common::FormatError naming the file for a line that
// is not a number or an entry cut short.
std::vector<ScratchEntry> ReadScratchEntries(const std::string& path, int valuesPerEntry);

}  // namespace prep
