#include "solver/driver/front_update.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace solver {

namespace {

// Entry (k, l) of up to eight pivots at a time: the entry is loaded once,
// takes the pivots' terms in order and is stored once. C is fixed so that
// the compiler keeps the pivots' factors and row pointers in registers and
// turns the loop over l into vector operations.
template <int C>
[[gnu::always_inline]] inline void UpdateRowChunk(double* __restrict a, std::int32_t n,
                                                  const double* const* w, const double* f)
{
    const double* p[C];
    double g[C];
    for (int i = 0; i < C; ++i) {
        p[i] = w[i];
        g[i] = f[i];
    }
    for (std::int32_t l = 0; l < n; ++l) {
        double x = a[l];
        for (int i = 0; i < C; ++i) {
            x = x - p[i][l] * g[i];
        }
        a[l] = x;
    }
}

// The listed rows first..last - 1 of one update. Built for the vector units
// the machine has; the choice is made once, when the program starts.
__attribute__((target_clones("avx512f", "avx2", "default"))) void UpdateRows(const FrontUpdate& u,
                                                                             std::size_t first,
                                                                             std::size_t last)
{
    const int pivots = u.pivots;
    for (std::size_t j = first; j < last; ++j) {
        const std::int32_t k = u.rows[j];
        double* a = u.front + std::int64_t(k) * (k - 1) / 2;
        const double* f = u.factors + j * std::size_t(pivots);
        int i = 0;
        for (; i + 8 <= pivots; i += 8) {
            UpdateRowChunk<8>(a, k, u.w + i, f + i);
        }
        switch (pivots - i) {
            case 7:
                UpdateRowChunk<7>(a, k, u.w + i, f + i);
                break;
            case 6:
                UpdateRowChunk<6>(a, k, u.w + i, f + i);
                break;
            case 5:
                UpdateRowChunk<5>(a, k, u.w + i, f + i);
                break;
            case 4:
                UpdateRowChunk<4>(a, k, u.w + i, f + i);
                break;
            case 3:
                UpdateRowChunk<3>(a, k, u.w + i, f + i);
                break;
            case 2:
                UpdateRowChunk<2>(a, k, u.w + i, f + i);
                break;
            case 1:
                UpdateRowChunk<1>(a, k, u.w + i, f + i);
                break;
            default:
                break;
        }
    }
}

}  // namespace

void ApplyFrontUpdate(const FrontUpdate& u)
{
    if (u.rowCount == 0 || u.pivots == 0) {
        return;
    }
    UpdateRows(u, 0, u.rowCount);
}

void SetFrontThreads(int) {}

int FrontThreads()
{
    return 1;
}

}  // namespace solver
