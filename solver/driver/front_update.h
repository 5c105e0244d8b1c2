// The update of the front matrix by a panel of eliminated equations: every
// remaining row of the packed lower triangle takes the contributions of all
// the panel's pivots in one pass over its entries, so that the front is read
// and written once per panel rather than once per pivot. Internal to the
// driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// One update of the packed front `front` (lower triangle by rows: slot k,
// 1-based, starts at k (k - 1) / 2 and holds k entries):
//   for each listed row k, for l = 1..k and each pivot i in order,
//   entry (k, l) = entry (k, l) - w_i(l) x f_i(k).
// `rows` lists the rows to change (slots, ascending); `factors` holds the
// `pivots` factors of each listed row side by side (row j at j x pivots);
// `w` the pivots' rows over the slots, each at least as long as the highest
// listed row. The subtractions of one entry are made in pivot order, so the
// outcome is that of the pivots applied one after the other.
struct FrontUpdate {
    double* front = nullptr;
    const std::int32_t* rows = nullptr;
    std::size_t rowCount = 0;
    const double* factors = nullptr;
    const double* const* w = nullptr;
    int pivots = 0;
};

// Applies the update, sharing the rows among the update threads (see
// SetFrontThreads) when the update is large enough to repay them.
void ApplyFrontUpdate(const FrontUpdate& u);

// The number of threads the update may use, the calling thread included: 1
// makes every update run on the calling thread. The default is the count of
// the machine's cores less the load average when the program starts (the
// cores other work leaves idle), from 1 to 8, or the value of
// KESTRAV_SOLVER_THREADS when that is set to a whole number from 1 up.
void SetFrontThreads(int threads);
int FrontThreads();

}  // namespace solver
