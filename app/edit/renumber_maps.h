// The renumbering map files <model>.~RENN (nodes) and <model>.~RENE
// (elements): the labels that items had when the map was started (base
// labels) against their labels now, 0 for an item that is gone. A text file
// of print fields with CR LF endings: line 1 holds n (the highest base
// label) and the highest label in use when it was last written, each further
// line a base label 1..n and its current label, the second field starting in
// column 15. Read back as values separated by blanks or commas.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/array2.h"

namespace edit {

// Entry L (0..n) holds the current label of base label L; entry 0 is 0.
using LabelMap = common::Array1<std::int16_t>;

inline constexpr const char* kNodeMapExt = ".~RENN";
inline constexpr const char* kElementMapExt = ".~RENE";

// The file text of a map (lines 1..n of `map`) with `count` on line 1.
std::string MapFileText(const LabelMap& map, std::int32_t count);

// Reads a map file. Throws common::FileError when it cannot be read and
// common::FormatError when its numbers do not form a map (n below 0 or above
// 32767, a base label out of order, a current label outside 0..32767, the
// file ending before base label n).
LabelMap ReadMapFile(const std::string& path);

// The element map as the load cases take it: a replaced parent the
// renumbering took away (`holds`: its base label, its holding label) keeps
// its loads on the holding label, for the carry to hand to its pieces.
LabelMap WithHeldParents(LabelMap map, const std::vector<std::pair<std::int16_t, std::int16_t>>& holds);

// The map to compose with: the file's when it exists (read as above), else
// the identity over 1..highest.
LabelMap StartingMap(const std::string& path, std::int32_t highest);

// Writes `base` composed with one renumbering `step` (old label -> new label,
// 0 gone; the caller keeps step(0) = 0), with `count` on line 1, through a
// temporary name. Throws common::FileError.
void WriteComposedMap(const std::string& path, const LabelMap& base, const std::function<int(int)>& step,
                      std::int32_t count);

// Takes the items now labelled `gone` (deleted, merged or replaced by an
// edit the save carries) out of the map file at `path`, when there is one:
// their base labels map to 0, so that what the files still name by a base
// label goes, named, when the map is applied, and never reaches an item that
// takes the freed label later. The file keeps its line 1. Throws
// common::FileError and common::FormatError.
void DropFromMapFile(const std::string& path, const std::vector<std::int16_t>& gone);
// Sets the entries (base label, label now) of the map file at `path`, when
// there is one; the file keeps its line 1. Throws common::FileError and
// common::FormatError.
void SetMapEntries(const std::string& path,
                   const std::vector<std::pair<std::int16_t, std::int16_t>>& entries);

}  // namespace edit
