// The figures a benchmark program prints for a set of timed runs: the median
// and the worst, in the unit of the times given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace common {

struct BenchFigures {
    double median = 0, worst = 0;
};

inline BenchFigures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    BenchFigures f;
    if (!ms.empty()) {
        const std::size_t n = ms.size();
        f.median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
        f.worst = ms.back();
    }
    return f;
}

}  // namespace common
