// The header of a case's result file <model>.R<case>: six Singles, each 3 in
// the file of a case whose solution converged, and in every file written
// before the mark below existed. A non-linear case stopped at its iteration
// limit has its sixth value written as kNotConvergedHeaderValue, so that a
// reader tells its results from converged ones; the layout is unchanged.
#pragma once

#include <array>

namespace common {

inline constexpr float kResultHeaderValue = 3.0f;
inline constexpr float kNotConvergedHeaderValue = -3.0f;

// The six header values of a result file.
inline std::array<float, 6> ResultHeader(bool converged)
{
    std::array<float, 6> h;
    h.fill(kResultHeaderValue);
    if (!converged) {
        h[5] = kNotConvergedHeaderValue;
    }
    return h;
}

// Whether a header read from a result file marks a case stopped at its
// iteration limit.
inline bool HeaderSaysNotConverged(const std::array<float, 6>& header)
{
    return header[5] == kNotConvergedHeaderValue;
}

}  // namespace common
