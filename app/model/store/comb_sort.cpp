/*
 * Sorts an index list by the keys it refers to, checking every entry first and then making passes
 * with a shrinking gap. Wide gaps carry entries far in few exchanges, and the passes with gap 1
 * finish the order.
 */
#include "app/model/store/comb_sort.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace model {

void CombSortIndex(const common::Array1<std::int16_t>& keys, common::Array1<std::int16_t>& index,
                   std::int16_t first, std::int16_t last)
{
    const int n = int(last) - int(first) + 1;
    for (int j = 1; j <= n; ++j) {
        if (!index.InRange(j)) {
            throw std::out_of_range("index sort: position " + std::to_string(j) +
                                    " is outside the index list");
        }
        if (!keys.InRange(index[j])) {
            throw std::out_of_range("index sort: entry " + std::to_string(index[j]) + " at position " +
                                    std::to_string(j) + " has no key");
        }
    }

    // For n = 10 the passes use gaps 7, 5, 3, 2 and 1, and the gap then stays at 1.
    int gap = n;
    for (;;) {
        // The integer part of the double-precision quotient; a gap below 1
        // (n of 0 or less) becomes 1, so an empty range ends after one pass.
        gap = int(std::floor(double(gap) / 1.3));
        if (gap < 1) {
            gap = 1;
        }
        int swaps = 0;
        for (int j = 1; j <= n - gap; ++j) {
            const int i = j + gap;
            if (keys[index[j]] > keys[index[i]]) {
                std::swap(index[j], index[i]);
                ++swaps;
            }
        }
        // Only a pass over direct neighbours proves the order, so a wider pass without exchanges
        // must not end the sort.
        if (gap == 1 && swaps == 0) {
            break;
        }
    }
}

}  // namespace model
