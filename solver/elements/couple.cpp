/*
 * Builds a couple's stiffness as a spring matrix in its own axes, then carries it through end
 * offsets and the turn to global axes. From the second pass the previous displacements decide
 * whether a gap's axial spring stays.
 */
#include "solver/elements/couple.h"

#include <cstdlib>

#include "solver/elements/beam.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/line_matrix.h"

namespace solver {

void LINEX(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t ITER,
           std::int32_t TCONLY)
{
    const std::int16_t type = xe2.Integer(0);
    const bool grounded = xe2.Integer(2) != 0;

    std::array<double, 6> spring{};
    for (int i = 0; i < 6; ++i) {
        // Type 8 reads byte 24 for all six springs; other types read spring i at 4 + 4i, so i = 2
        // comes from byte 12.
        spring[std::size_t(i)] = double(xe2.Single(std::size_t(4 + 4 * (type == 8 ? 5 : i))));
    }

    // The couple turns as the line elements do.
    const LineAxes r = BeamRotation(xe1);

    LineMatrix k{};
    for (int i = 1; i <= 6; ++i) {
        const double v = spring[std::size_t(i - 1)];
        k[i - 1][i - 1] = v;
        if (!grounded) {
            SetPair(k, i + 6, i + 6, v);
            SetPair(k, i, i + 6, -v);
        }
    }

    // An open gap carries nothing along the axis for this pass.
    if (ITER >= 2) {
        const std::array<double, 6> ua = PreviousDisplacements(s, std::abs(s.ELNODE(p, 1)));
        const std::array<double, 6> ub = PreviousDisplacements(s, std::abs(s.ELNODE(p, 2)));
        if (TCONLY != 0) {
            double along = 0.0;
            for (int j = 0; j < 3; ++j) {
                const double x = double(r[0][std::size_t(j)]);
                along += grounded ? x * ua[std::size_t(j)] : x * ub[std::size_t(j)] - x * ua[std::size_t(j)];
            }
            const bool closing = type == 10 || type == -10 || type == 12;
            const bool opening = type == 11 || type == -11;
            // Zero elongation keeps the spring, for either kind of gap.
            if ((closing && along > 0.0) || (opening && along < 0.0)) {
                // This must precede the offsets and the turn, while the axial terms still stand
                // alone in rows 0 and 6.
                k[0][0] = 0.0;
                k[6][6] = 0.0;
                k[0][6] = 0.0;
                k[6][0] = 0.0;
            }
        }
    }

    ApplyRecordOffsets(k, xe1);
    TurnToGlobal(s, k, r);
    // Run last, so that the zero test sees the finished global diagonal, including the empty end 2
    // of a grounded couple.
    SoftSpringDiagonals(s, 12);
}

}  // namespace solver
