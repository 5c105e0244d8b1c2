// The restraint table: search, definition in place or at the end, and
// removal with the later entries moving down. The definition language and
// the interactive restraint commands both go through these routines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

class ModelStore;

// Entry (1..RestCount) of node `node`, the first one found; 0 when the node
// has none.
std::int16_t FindRestraintEntry(const ModelStore& store, std::int16_t node);

// Gives node `node` the direction codes codes[1..6] (codes[0] is not used):
// its entry is changed in place, or a new entry is added after the last.
// Returns the entry, or 0 when a new entry would lie beyond the table's
// bound (the smaller of RestraintCapacity() and the arrays); nothing is
// stored then.
std::int16_t SetRestraintEntry(ModelStore& store, std::int16_t node,
                               const std::array<std::int16_t, 7>& codes);

// Whether node `node` has an entry holding exactly the codes codes[1..6]:
// setting them again changes nothing.
bool RestraintHolds(const ModelStore& store, std::int16_t node, const std::array<std::int16_t, 7>& codes);

// Whether codes[1..6] hold at least one direction: a restraint with none
// restrains nothing and is refused wherever one is entered (the definition
// language, the restraint window and its picks).
bool HoldsADirection(const std::array<std::int16_t, 7>& codes);

// What the model read says of the restraint entries of `nodes` that a model
// file holds with no direction: they restrain nothing and are left out.
std::string RestraintsLeftOutText(const std::vector<std::int16_t>& nodes);

// Removes the entry of node `node`; the later entries move down one place
// in their order and the slot beyond the new count keeps its old contents.
// Returns the entry removed, 0 when the node had none.
std::int16_t RemoveRestraintEntry(ModelStore& store, std::int16_t node);

// The highest entry number the table can hold.
std::int16_t RestraintBound(const ModelStore& store);

}  // namespace model
