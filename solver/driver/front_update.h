// The update of front rows by a block of eliminated pivots: every row takes
// the contributions of all the block's pivots in one pass over its entries,
// worked as a matrix product in tiles of a few rows by a few vectors of
// columns that stay in registers while the pivots go by. The front is read
// and written once per block rather than once per pivot. Internal to the
// driver.
#pragma once

#include <cstddef>
#include <cstdint>

namespace solver {

// A block of pivot rows: pivot i (0 <= i < pivots) over the slots at
// w + i x stride, holding at least as many entries as the longest row that
// takes the update (zeros where the pivot has no term).
struct PivotBlock {
    const double* w = nullptr;
    std::size_t stride = 0;
    int pivots = 0;
};

// One update of the packed front `front` (lower triangle by rows: slot k,
// 1-based, starts at k (k - 1) / 2 and holds k entries):
//   for each listed row k and l = 1..k,
//   entry (k, l) = entry (k, l) - sum over i of f_i(k) x w_i(l).
// `rows` lists the rows to change (slots, ascending); `factors` holds the
// block's factors of each listed row side by side (row j at j x pivots).
// Each entry takes the pivots' terms in pivot order, with fused
// multiply-subtracts where the machine has them; the outcome does not depend
// on the thread count.
struct FrontUpdate {
    double* front = nullptr;
    const std::int32_t* rows = nullptr;
    std::size_t rowCount = 0;
    const double* factors = nullptr;
    PivotBlock block;
};

// The same update of `rowCount` full rows of `width` entries each, row j at
// x + j x stride (the rows of a panel taken out of the front).
struct RowsUpdate {
    double* x = nullptr;
    std::size_t stride = 0;
    std::size_t rowCount = 0;
    std::int32_t width = 0;
    const double* factors = nullptr;
    PivotBlock block;
};

// Apply the updates, sharing the rows among the update threads (see
// SetFrontThreads) when the update is large enough to repay them.
void ApplyFrontUpdate(const FrontUpdate& u);
void ApplyRowsUpdate(const RowsUpdate& u);

// The number of threads the update may use, the calling thread included: 1
// makes every update run on the calling thread, and the solver's scratch
// files are then written on it too (see SetBackgroundWrites); with more, full
// buffers of the scratch files are written on threads of their own. The
// default is 1, or the value of KESTRAV_SOLVER_THREADS when that is set to a
// whole number from 1 up (at most 64).
void SetFrontThreads(int threads);
int FrontThreads();

}  // namespace solver
