// The empty state of an element label, from which every element that an
// editing operation creates starts, so that no field keeps what a label
// held before.
#pragma once

#include <cstdint>

namespace model {

class ModelStore;

// Puts every per-element array of label `e` (0..MaxElems) to its empty value:
// no end or third node, type 0, no node list, property codes, rotation,
// releases, taper, constant set, bend radius, real value, group, geometry and
// display flag 0. Its end offsets are dropped (code 0 and, when .~OF is open
// and holds the record, an empty record) and so is its pipe fitting (the
// fitting type 0, so no save copies its .XEP record). The load tables and the
// member design data are not touched. Throws std::out_of_range for a label
// outside the element arrays, common::FileError when .~OF cannot be written.
void BlankElement(ModelStore& store, std::int16_t e);

}  // namespace model
