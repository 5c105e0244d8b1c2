// Index sort of the restraint table and the load lists: orders an index array
// so that the keys it points to ascend, without moving the keys.
#pragma once

#include <cstdint>

#include "common/array2.h"

namespace model {

// Comb sort with the shrink factor 1.3 over index positions 1..n, where
// n = last - first + 1 (the positions always start at 1, whatever `first`).
// Before every pass the gap becomes the integer part of gap / 1.3 (at least
// 1); a pass exchanges index(j) and index(j + gap) when the key of the second
// is strictly smaller; the sort ends after a pass with gap 1 that exchanges
// nothing. Equal keys are never exchanged with each other in one comparison,
// but their final order is that of the passes, not the order on entry; saved
// files depend on it. Position 0 and positions above n are not touched, nor
// are the keys. With n below 1 nothing changes.
// Throws std::out_of_range, before anything changes, when a position 1..n is
// outside `index` or an entry of positions 1..n is outside `keys`.
void CombSortIndex(const common::Array1<std::int16_t>& keys, common::Array1<std::int16_t>& index,
                   std::int16_t first, std::int16_t last);

}  // namespace model
