#include "solver/driver/front_update.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "solver/elements/sequential_file.h"

// This file alone is built with fused multiply-adds allowed (see the
// folder's CMakeLists.txt): the update below is the one place where the
// solver trades the order of its roundings for speed. Every other file keeps
// each product and sum rounded on its own.

namespace solver {

namespace {

// ---- the tiles -------------------------------------------------------------------

// The vector units the update is built for. A tile is kRows rows by kVecs
// vectors of kLanes columns: kRows x kVecs accumulators, kVecs pivot vectors
// and one broadcast factor, all within the machine's vector registers.
struct Avx512 {
    typedef double V __attribute__((vector_size(64)));
    static constexpr int kLanes = 8, kVecs = 2, kRows = 4;
};
struct Avx2 {
    typedef double V __attribute__((vector_size(32)));
    static constexpr int kLanes = 4, kVecs = 2, kRows = 6;
};
struct Sse2 {
    typedef double V __attribute__((vector_size(16)));
    static constexpr int kLanes = 2, kVecs = 2, kRows = 4;
};

// What one update works on. Row j is a row of the packed front (slot
// rows[j], rows[j] entries) or, without `rows`, a full row of `width`
// entries at base + j x stride. The pivots come packed by column tiles (see
// PackPivots): tile c holds, pivot after pivot, the tile's columns of each.
struct Job {
    double* base = nullptr;
    const std::int32_t* rows = nullptr;
    std::size_t stride = 0;
    std::int32_t width = 0;
    std::size_t rowCount = 0;
    const double* factors = nullptr;
    int pivots = 0;
    const double* packed = nullptr;
};

double* RowOf(const Job& job, std::size_t j, std::int32_t& length)
{
    if (job.rows != nullptr) {
        const std::int32_t k = job.rows[j];
        length = k;
        return job.base + std::int64_t(k) * (k - 1) / 2;
    }
    length = job.width;
    return job.base + j * job.stride;
}

// One tile: R rows of kVecs x kLanes columns from p[r] take every pivot of
// the block, the pivots' columns from w (pivot i at w + i x kVecs x kLanes),
// row r's factors from f[r]. Each entry is loaded once, takes the pivots in
// order and is stored once.
template <class Isa, int R>
[[gnu::always_inline]] inline void Tile(double* const* p, const double* const* f, const double* w, int pivots)
{
    using V = typename Isa::V;
    constexpr int L = Isa::kLanes;
    constexpr int N = Isa::kVecs;
    V acc[R][N];
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
#pragma GCC unroll 4
        for (int v = 0; v < N; ++v) {
            std::memcpy(&acc[r][v], p[r] + v * L, sizeof(V));
        }
    }
    for (int i = 0; i < pivots; ++i) {
        V x[N];
#pragma GCC unroll 4
        for (int v = 0; v < N; ++v) {
            std::memcpy(&x[v], w + (i * N + v) * L, sizeof(V));
        }
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r) {
            const double g = f[r][i];
#pragma GCC unroll 4
            for (int v = 0; v < N; ++v) {
                acc[r][v] -= g * x[v];
            }
        }
    }
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
#pragma GCC unroll 4
        for (int v = 0; v < N; ++v) {
            std::memcpy(p[r] + v * L, &acc[r][v], sizeof(V));
        }
    }
}

// Rows first..first + R - 1 of the job, tile after tile along their
// columns. Where a row ends inside a tile, the tile works a copy of the row's
// last entries, padded, so that no entry beyond the row is touched.
template <class Isa, int R>
[[gnu::always_inline]] inline void RowGroup(const Job& job, std::size_t first)
{
    constexpr int T = Isa::kLanes * Isa::kVecs;
    double* row[R];
    std::int32_t length[R];
    const double* f[R];
    std::int32_t shortest = 0;
    std::int32_t longest = 0;
    for (int r = 0; r < R; ++r) {
        row[r] = RowOf(job, first + std::size_t(r), length[r]);
        f[r] = job.factors + (first + std::size_t(r)) * std::size_t(job.pivots);
        shortest = r == 0 ? length[r] : std::min(shortest, length[r]);
        longest = std::max(longest, length[r]);
    }
    alignas(64) double spare[R][T];
    const std::size_t tileSize = std::size_t(job.pivots) * T;
    for (std::int32_t lo = 0, c = 0; lo < longest; lo += T, ++c) {
        double* p[R];
        const double* w = job.packed + std::size_t(c) * tileSize;
        if (lo + T <= shortest) {
            for (int r = 0; r < R; ++r) {
                p[r] = row[r] + lo;
            }
            Tile<Isa, R>(p, f, w, job.pivots);
            continue;
        }
        int n[R];
        for (int r = 0; r < R; ++r) {
            n[r] = std::clamp(length[r] - lo, 0, T);
            std::fill(spare[r] + n[r], spare[r] + T, 0.0);
            std::copy_n(row[r] + lo, n[r], spare[r]);
            p[r] = spare[r];
        }
        Tile<Isa, R>(p, f, w, job.pivots);
        for (int r = 0; r < R; ++r) {
            std::copy_n(spare[r], n[r], row[r] + lo);
        }
    }
}

// Rows first..last - 1 of the job in groups of the tile's rows; the last
// group may be smaller.
template <class Isa>
[[gnu::always_inline]] inline void UpdatePiece(const Job& job, std::size_t first, std::size_t last)
{
    constexpr int R = Isa::kRows;
    std::size_t j = first;
    for (; j + R <= last; j += R) {
        RowGroup<Isa, R>(job, j);
    }
    switch (last - j) {
        case 5:
            if constexpr (R > 5) {
                RowGroup<Isa, 5>(job, j);
            }
            break;
        case 4:
            if constexpr (R > 4) {
                RowGroup<Isa, 4>(job, j);
            }
            break;
        case 3:
            RowGroup<Isa, 3>(job, j);
            break;
        case 2:
            RowGroup<Isa, 2>(job, j);
            break;
        case 1:
            RowGroup<Isa, 1>(job, j);
            break;
        default:
            break;
    }
}

__attribute__((target("avx512f,avx2,fma"))) void UpdatePieceAvx512(const Job& job, std::size_t first,
                                                                   std::size_t last)
{
    UpdatePiece<Avx512>(job, first, last);
}

__attribute__((target("avx2,fma"))) void UpdatePieceAvx2(const Job& job, std::size_t first, std::size_t last)
{
    UpdatePiece<Avx2>(job, first, last);
}

void UpdatePieceSse2(const Job& job, std::size_t first, std::size_t last)
{
    UpdatePiece<Sse2>(job, first, last);
}

// The tiles for the machine's vector units, chosen once when the program
// starts: the width of a tile's columns and the routine that works a piece.
struct Kernel {
    int tileColumns;
    void (*piece)(const Job&, std::size_t, std::size_t);
};

Kernel ChooseKernel()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) {
        return {Avx512::kLanes * Avx512::kVecs, UpdatePieceAvx512};
    }
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        return {Avx2::kLanes * Avx2::kVecs, UpdatePieceAvx2};
    }
    return {Sse2::kLanes * Sse2::kVecs, UpdatePieceSse2};
}

const Kernel& TheKernel()
{
    static const Kernel k = ChooseKernel();
    return k;
}

// The block's pivots over columns 0..columns - 1, rearranged tile by tile so
// that a tile reads its pivots' columns one after the other; zeros pad the
// last tile.
const double* PackPivots(const PivotBlock& b, std::int32_t columns, int tileColumns)
{
    thread_local std::vector<double> store;
    const std::size_t tiles =
        (std::size_t(columns) + std::size_t(tileColumns) - 1) / std::size_t(tileColumns);
    const std::size_t tileSize = std::size_t(b.pivots) * std::size_t(tileColumns);
    // Room to start on a 64-byte boundary.
    if (store.size() < tiles * tileSize + 8) {
        store.resize(tiles * tileSize + 8);
    }
    double* out = store.data();
    out += ((64 - reinterpret_cast<std::uintptr_t>(out) % 64) % 64) / sizeof(double);
    for (std::size_t c = 0; c < tiles; ++c) {
        const std::size_t lo = c * std::size_t(tileColumns);
        const std::size_t n = std::min(std::size_t(tileColumns), std::size_t(columns) - lo);
        double* t = out + c * tileSize;
        for (int i = 0; i < b.pivots; ++i) {
            const double* w = b.w + std::size_t(i) * b.stride + lo;
            std::copy_n(w, n, t);
            std::fill(t + n, t + tileColumns, 0.0);
            t += tileColumns;
        }
    }
    return out;
}

// ---- the threads -----------------------------------------------------------------

// Below this many multiply-subtracts an update runs on the calling thread:
// waking the helpers would cost more than it saves.
constexpr std::int64_t kThreadedWork = 1 << 18;

// The helpers of the update: threads that wait for an update and then take
// pieces of its rows, as the calling thread does, until none is left; the
// caller returns when every piece is done. A helper that is slow to wake
// leaves its pieces to the others. Every entry is worked by one thread with
// the same arithmetic whatever the piece, so the result does not depend on
// the thread count.
class UpdateThreads {
public:
    explicit UpdateThreads(int threads)
    {
        for (int t = 1; t < threads; ++t) {
            helpers_.emplace_back([this] { Serve(); });
        }
    }
    ~UpdateThreads()
    {
        stop_.store(true, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (std::thread& h : helpers_) {
            h.join();
        }
    }
    UpdateThreads(const UpdateThreads&) = delete;
    UpdateThreads& operator=(const UpdateThreads&) = delete;

    int Count() const { return int(helpers_.size()) + 1; }

    // `work` is the count of the job's entries.
    void Apply(const Job& job, std::int64_t work)
    {
        // Pieces of about equal work, a few per thread.
        const std::size_t pieces = std::min<std::size_t>(job.rowCount, std::size_t(4 * Count()));
        bounds_.assign(pieces + 1, job.rowCount);
        bounds_[0] = 0;
        std::size_t j = 0;
        std::int64_t done = 0;
        for (std::size_t t = 1; t < pieces; ++t) {
            const std::int64_t target = work * std::int64_t(t) / std::int64_t(pieces);
            while (j < job.rowCount && done < target) {
                done += job.rows != nullptr ? job.rows[j] : job.width;
                ++j;
            }
            bounds_[t] = j;
        }
        job_ = &job;
        finished_.store(0, std::memory_order_relaxed);
        const std::uint64_t round = ++round_;
        next_.store(round << 32 | std::uint64_t(pieces) << 16, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        Work(round);
        for (int spin = 0; finished_.load(std::memory_order_acquire) != pieces; ++spin) {
            if (spin > 4096) {
                std::this_thread::yield();
            }
        }
    }

private:
    // Takes pieces of the update of `round` while there are any. The word
    // next_ holds the round, the piece count and the next piece, so that a
    // helper that comes late takes nothing of a later round.
    void Work(std::uint64_t round)
    {
        std::uint64_t word = next_.load(std::memory_order_acquire);
        for (;;) {
            const std::uint64_t next = word & 0xffff;
            if ((word >> 32) != round || next >= ((word >> 16) & 0xffff)) {
                return;
            }
            if (!next_.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
                continue;
            }
            // The caller waits for this piece, so the job stays as it is.
            TheKernel().piece(*job_, bounds_[next], bounds_[next + 1]);
            finished_.fetch_add(1, std::memory_order_release);
            word = next_.load(std::memory_order_acquire);
        }
    }

    void Serve()
    {
        std::uint32_t seen = 0;
        for (;;) {
            // Wait briefly by watching, then by sleeping: updates follow one
            // another closely while a front is eliminated.
            std::uint32_t now = generation_.load(std::memory_order_acquire);
            for (int spin = 0; now == seen && spin < 50000; ++spin) {
                now = generation_.load(std::memory_order_acquire);
            }
            while (now == seen) {
                generation_.wait(seen, std::memory_order_acquire);
                now = generation_.load(std::memory_order_acquire);
            }
            seen = now;
            if (stop_.load(std::memory_order_relaxed)) {
                return;
            }
            Work(next_.load(std::memory_order_acquire) >> 32);
        }
    }

    std::vector<std::size_t> bounds_;
    const Job* job_ = nullptr;
    std::uint64_t round_ = 0;
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::size_t> finished_{0};
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> helpers_;
};

// One thread unless KESTRAV_SOLVER_THREADS asks for more. The update runs
// at the speed of the arithmetic on one core; shared among threads, it moves
// the rows of the front from one core's cache to another's at every update,
// and the elimination, which visits every row between updates, then pays for
// that more than the threads save.
int DefaultThreads()
{
    if (const char* v = std::getenv("KESTRAV_SOLVER_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1) {
            return int(std::min(n, 64L));
        }
    }
    return 1;
}

struct ThreadSetting {
    std::mutex lock;
    int threads = 1;
    std::unique_ptr<UpdateThreads> pool;

    ThreadSetting() { Set(DefaultThreads()); }
    void Set(int n)
    {
        threads = n;
        // One thread does all the work: the scratch files too.
        SetBackgroundWrites(n > 1);
    }
};

ThreadSetting& Setting()
{
    static ThreadSetting s;
    return s;
}

// The setting is made when the program starts, before any scratch file is
// written.
[[maybe_unused]] const int kSettingAtStart = Setting().threads;

void Run(const Job& job, std::int64_t work)
{
    const Kernel& kernel = TheKernel();
    ThreadSetting& s = Setting();
    if (s.threads > 1 && work * job.pivots >= kThreadedWork && job.rowCount >= std::size_t(4 * s.threads)) {
        if (!s.pool) {
            const std::lock_guard<std::mutex> hold(s.lock);
            try {
                s.pool = std::make_unique<UpdateThreads>(s.threads);
            } catch (const std::system_error&) {
                // No threads to be had: the update runs on this one.
                s.Set(1);
            }
        }
        if (s.pool) {
            s.pool->Apply(job, work);
            return;
        }
    }
    kernel.piece(job, 0, job.rowCount);
}

}  // namespace

void ApplyFrontUpdate(const FrontUpdate& u)
{
    if (u.rowCount == 0 || u.block.pivots == 0) {
        return;
    }
    std::int64_t work = 0;
    for (std::size_t j = 0; j < u.rowCount; ++j) {
        work += u.rows[j];
    }
    Job job;
    job.base = u.front;
    job.rows = u.rows;
    job.rowCount = u.rowCount;
    job.factors = u.factors;
    job.pivots = u.block.pivots;
    job.packed = PackPivots(u.block, u.rows[u.rowCount - 1], TheKernel().tileColumns);
    Run(job, work);
}

void ApplyRowsUpdate(const RowsUpdate& u)
{
    if (u.rowCount == 0 || u.block.pivots == 0 || u.width <= 0) {
        return;
    }
    Job job;
    job.base = u.x;
    job.stride = u.stride;
    job.width = u.width;
    job.rowCount = u.rowCount;
    job.factors = u.factors;
    job.pivots = u.block.pivots;
    job.packed = PackPivots(u.block, u.width, TheKernel().tileColumns);
    Run(job, std::int64_t(u.rowCount) * u.width);
}

void SetFrontThreads(int threads)
{
    ThreadSetting& s = Setting();
    const std::lock_guard<std::mutex> hold(s.lock);
    s.pool.reset();
    s.Set(std::max(threads, 1));
}

int FrontThreads()
{
    return Setting().threads;
}

}  // namespace solver
