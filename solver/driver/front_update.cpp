#include "solver/driver/front_update.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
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

// Below this many multiply-subtracts an update runs on the calling thread:
// waking the helpers would cost more than it saves.
constexpr std::int64_t kThreadedWork = 1 << 17;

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

    void Apply(const FrontUpdate& u, std::int64_t work)
    {
        // Pieces of about equal work (row k costs k entries), a few per thread.
        const std::size_t pieces = std::min<std::size_t>(u.rowCount, std::size_t(4 * Count()));
        bounds_.assign(pieces + 1, u.rowCount);
        bounds_[0] = 0;
        std::size_t j = 0;
        std::int64_t done = 0;
        for (std::size_t t = 1; t < pieces; ++t) {
            const std::int64_t target = work * std::int64_t(t) / std::int64_t(pieces);
            while (j < u.rowCount && done < target) {
                done += u.rows[j];
                ++j;
            }
            bounds_[t] = j;
        }
        job_ = &u;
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
            UpdateRows(*job_, bounds_[next], bounds_[next + 1]);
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
    const FrontUpdate* job_ = nullptr;
    std::uint64_t round_ = 0;
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::size_t> finished_{0};
    std::atomic<std::uint32_t> generation_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> helpers_;
};

int DefaultThreads()
{
    if (const char* v = std::getenv("KESTRAV_SOLVER_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1) {
            return int(std::min(n, 64L));
        }
    }
    // The cores that other work leaves idle: helpers on busy cores would
    // keep the caller waiting for their share.
    const int cores = int(std::thread::hardware_concurrency());
    double load[1] = {0.0};
    const int busy = ::getloadavg(load, 1) == 1 ? int(load[0]) : 0;
    return std::clamp(cores - busy, 1, 8);
}

struct ThreadSetting {
    std::mutex lock;
    int threads = DefaultThreads();
    std::unique_ptr<UpdateThreads> pool;
};

ThreadSetting& Setting()
{
    static ThreadSetting s;
    return s;
}

}  // namespace

void ApplyFrontUpdate(const FrontUpdate& u)
{
    if (u.rowCount == 0 || u.pivots == 0) {
        return;
    }
    std::int64_t work = 0;
    for (std::size_t j = 0; j < u.rowCount; ++j) {
        work += u.rows[j];
    }
    ThreadSetting& s = Setting();
    if (s.threads > 1 && work * u.pivots >= kThreadedWork && u.rowCount >= std::size_t(s.threads)) {
        if (!s.pool) {
            const std::lock_guard<std::mutex> hold(s.lock);
            try {
                s.pool = std::make_unique<UpdateThreads>(s.threads);
            } catch (const std::system_error&) {
                // No threads to be had: the update runs on this one.
                s.threads = 1;
            }
        }
        if (s.pool) {
            s.pool->Apply(u, work);
            return;
        }
    }
    UpdateRows(u, 0, u.rowCount);
}

void SetFrontThreads(int threads)
{
    ThreadSetting& s = Setting();
    const std::lock_guard<std::mutex> hold(s.lock);
    s.pool.reset();
    s.threads = std::max(threads, 1);
}

int FrontThreads()
{
    return Setting().threads;
}

}  // namespace solver
