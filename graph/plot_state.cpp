/*
 * Keeps all curves in one flat vector, curve after curve with X and Y side by side; Resize sets
 * its extent and Index finds a value.
 */
#include "graph/plot_state.h"

#include <algorithm>
#include <cassert>

namespace graph {

std::size_t PlotArray::Index(int point, int component, int curve) const
{
    assert(Holds(point, curve) && (component == 0 || component == 1));
    // With lastPoint_ 10, Y of point 3 on curve 1 is (1 * 11 + 3) * 2 + 1 = 29.
    return (static_cast<std::size_t>(curve) * static_cast<std::size_t>(lastPoint_ + 1) +
            static_cast<std::size_t>(point)) *
               2 +
           static_cast<std::size_t>(component);
}

void PlotArray::Resize(int lastPoint, int curves)
{
    lastPoint_ = std::max(lastPoint, -1);
    curves_ = std::max(curves, 0);
    data_.assign(static_cast<std::size_t>(lastPoint_ + 1) * static_cast<std::size_t>(curves_) * 2, 0.0f);
}

}  // namespace graph
