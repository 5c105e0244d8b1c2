// The update of front rows by a block of pivots against the plain sum of the
// pivots' terms: rows that end inside the update's tiles, lists of rows with
// gaps, groups of rows of every size, one thread and several.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "solver/driver/front_update.h"

namespace {

struct Block {
    std::vector<double> w;
    std::size_t stride = 0;
    int pivots = 0;
};

// Pivot rows over `width` slots, zeros from there to the stride.
Block RandomBlock(std::mt19937& rng, int pivots, int width)
{
    std::uniform_real_distribution<double> value(-1, 1);
    Block b;
    b.pivots = pivots;
    b.stride = std::size_t(width) + 5;
    b.w.assign(std::size_t(pivots) * b.stride, 0.0);
    for (int i = 0; i < pivots; ++i) {
        for (int l = 0; l < width; ++l) {
            b.w[std::size_t(i) * b.stride + std::size_t(l)] = value(rng);
        }
    }
    return b;
}

std::vector<double> RandomValues(std::mt19937& rng, std::size_t n)
{
    std::uniform_real_distribution<double> value(-1, 1);
    std::vector<double> v(n);
    for (double& x : v) {
        x = value(rng);
    }
    return v;
}

// Entry l of row j after the update, summed plainly.
double Expected(double entry, const Block& b, const std::vector<double>& factors, std::size_t j, int l)
{
    double s = entry;
    for (int i = 0; i < b.pivots; ++i) {
        s -= factors[j * std::size_t(b.pivots) + std::size_t(i)] *
             b.w[std::size_t(i) * b.stride + std::size_t(l)];
    }
    return s;
}

class ThreadCount {
public:
    explicit ThreadCount(int n) : before_(solver::FrontThreads()) { solver::SetFrontThreads(n); }
    ~ThreadCount() { solver::SetFrontThreads(before_); }

private:
    int before_;
};

TEST(FrontUpdate, PackedRowsTakeEveryPivotAndNothingElseChanges)
{
    struct Case {
        int width;   // slots of the front
        int pivots;  // pivots of the block
        int first;   // first listed row
        int step;    // listed rows first, first + step, ...
    };
    // Small fronts for the tiles' edges, a wide one with a full block for the
    // threads; every list leaves a group of fewer rows than a tile at its end.
    const Case cases[] = {{1, 1, 1, 1},  {7, 3, 1, 1},    {17, 5, 2, 3},   {40, 32, 1, 1}, {45, 7, 3, 2},
                          {61, 1, 5, 7}, {250, 32, 1, 1}, {250, 32, 2, 3}, {253, 9, 1, 1}};
    std::mt19937 rng(17);
    for (const Case& c : cases) {
        const Block b = RandomBlock(rng, c.pivots, c.width);
        std::vector<std::int32_t> rows;
        for (int k = c.first; k <= c.width; k += c.step) {
            rows.push_back(k);
        }
        const std::vector<double> factors = RandomValues(rng, rows.size() * std::size_t(c.pivots));
        // The packed front and the row after it, which no update may touch.
        const std::size_t entries = std::size_t(c.width + 1) * std::size_t(c.width + 2) / 2;
        const std::vector<double> start = RandomValues(rng, entries);

        std::vector<std::vector<double>> outcomes;
        for (int threads : {1, 3}) {
            const ThreadCount setting(threads);
            std::vector<double> front = start;
            solver::FrontUpdate u;
            u.front = front.data();
            u.rows = rows.data();
            u.rowCount = rows.size();
            u.factors = factors.data();
            u.block = {b.w.data(), b.stride, b.pivots};
            solver::ApplyFrontUpdate(u);
            outcomes.push_back(front);
        }
        EXPECT_EQ(outcomes[0], outcomes[1]) << "width " << c.width;

        const std::vector<double>& front = outcomes[0];
        std::vector<double> expected = start;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            const std::int32_t k = rows[j];
            const std::size_t base = std::size_t(k) * std::size_t(k - 1) / 2;
            for (int l = 0; l < k; ++l) {
                expected[base + std::size_t(l)] = Expected(start[base + std::size_t(l)], b, factors, j, l);
            }
        }
        for (std::size_t e = 0; e < entries; ++e) {
            ASSERT_NEAR(front[e], expected[e], 1e-13 * c.pivots) << "width " << c.width << " entry " << e;
            if (expected[e] == start[e]) {
                ASSERT_EQ(front[e], start[e]) << "width " << c.width << " entry " << e;
            }
        }
    }
}

TEST(FrontUpdate, FullRowsTakeEveryPivotAndNothingElseChanges)
{
    struct Case {
        int rows;
        int width;
        int pivots;
    };
    const Case cases[] = {{1, 1, 1}, {2, 15, 4}, {5, 17, 6}, {6, 33, 31}, {7, 100, 32}, {12, 558, 32}};
    std::mt19937 rng(23);
    for (const Case& c : cases) {
        const Block b = RandomBlock(rng, c.pivots, c.width);
        const std::vector<double> factors = RandomValues(rng, std::size_t(c.rows) * std::size_t(c.pivots));
        // Rows with room after them, which no update may touch.
        const std::size_t stride = std::size_t(c.width) + 9;
        const std::vector<double> start = RandomValues(rng, std::size_t(c.rows) * stride);
        std::vector<double> x = start;
        solver::RowsUpdate u;
        u.x = x.data();
        u.stride = stride;
        u.rowCount = std::size_t(c.rows);
        u.width = c.width;
        u.factors = factors.data();
        u.block = {b.w.data(), b.stride, b.pivots};
        solver::ApplyRowsUpdate(u);
        for (std::size_t j = 0; j < std::size_t(c.rows); ++j) {
            for (std::size_t l = 0; l < stride; ++l) {
                const double before = start[j * stride + l];
                if (l < std::size_t(c.width)) {
                    ASSERT_NEAR(x[j * stride + l], Expected(before, b, factors, j, int(l)), 1e-13 * c.pivots)
                        << "rows " << c.rows << " width " << c.width << " at " << j << ", " << l;
                } else {
                    ASSERT_EQ(x[j * stride + l], before) << "rows " << c.rows << " width " << c.width;
                }
            }
        }
    }
}

}  // namespace
