/*
 * Finds the eigenvalues of a symmetric 3 x 3 stress tensor by turning its off-diagonal terms
 * towards zero, pair by pair, until the turns of a sweep are negligible. The diagonal that remains
 * is sorted into slots 1 to 3, and slots 4 and 5 follow from its differences. The overload for FE
 * records copies six stored components into the slots and runs the same solver.
 */
#include "app/results/principal_stresses.h"

#include <cmath>

namespace results {

namespace {

using Matrix = std::array<std::array<float, 4>, 4>;  // 1-based, row then column

// Square roots are taken in double and kept in single, as every other value.
float Root(float x)
{
    return float(std::sqrt(double(x)));
}

}  // namespace

void PrincipalStresses(PrincipalStress& ps)
{
    Matrix a{};
    a[1][1] = ps[1];
    a[2][2] = ps[2];
    a[3][3] = ps[3];
    a[1][2] = a[2][1] = ps[4];
    a[2][3] = a[3][2] = ps[5];
    a[1][3] = a[3][1] = ps[6];

    constexpr int kPairs[3][2] = {{3, 1}, {1, 2}, {2, 3}};
    for (int sweep = 1; sweep <= 22; ++sweep) {
        float sum = 0;
        for (const auto& pair : kPairs) {
            const int p = pair[0], q = pair[1];
            // A term this small needs no turn, and skipping it keeps the next line from dividing
            // by zero.
            if (std::fabs(a[q][p]) < 1e-15f) {
                continue;
            }
            const float theta = (a[p][p] - a[q][q]) / (2.0f * a[q][p]);
            float r = Root(theta * theta + 1.0f);
            // With the sign of theta, r adds to it instead of cancelling it, so t is the smaller
            // root, at most 1 in size. Equal diagonal terms give theta 0 and t 1, a turn of 45
            // degrees.
            if (theta < 0) {
                r = -r;
            }
            const float t = 1.0f / (r + theta);
            sum += std::fabs(t);
            // The identity with -t at (p, q) and t at (q, p), each column
            // divided by its length.
            Matrix rot{};
            for (int i = 1; i <= 3; ++i) {
                rot[i][i] = 1.0f;
            }
            rot[p][q] = -t;
            rot[q][p] = t;
            for (int j = 1; j <= 3; ++j) {
                float len = 0;
                for (int i = 1; i <= 3; ++i) {
                    len += rot[i][j] * rot[i][j];
                }
                len = Root(len);
                for (int i = 1; i <= 3; ++i) {
                    rot[i][j] /= len;
                }
            }
            Matrix w{};
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    float s = 0;
                    for (int k = 1; k <= 3; ++k) {
                        s += rot[k][i] * a[k][j];
                    }
                    w[i][j] = s;
                }
            }
            for (int i = 1; i <= 3; ++i) {
                for (int j = 1; j <= 3; ++j) {
                    float s = 0;
                    for (int k = 1; k <= 3; ++k) {
                        s += w[i][k] * rot[k][j];
                    }
                    a[i][j] = s;
                }
            }
        }
        // A diagonal tensor skips the three pairs, leaves sum at 0 and ends in the first sweep.
        if (sum <= 0.00001f) {
            break;
        }
    }

    const float a1 = a[1][1], a2 = a[2][2], a3 = a[3][3];
    const float hi = a1 > a2 ? a1 : a2;
    const float lo = a1 > a2 ? a2 : a1;
    // Pure shear Sxy = 10 leaves 10, -10 and 0 on the diagonal: sorted 10, 0, -10, with intensity
    // 20 and von Mises stress Root(300), about 17.3.
    if (a3 <= lo) {
        ps[1] = hi, ps[2] = lo, ps[3] = a3;
    } else if (a3 <= hi) {
        ps[1] = hi, ps[2] = a3, ps[3] = lo;
    } else {
        ps[1] = a3, ps[2] = hi, ps[3] = lo;
    }
    const float d12 = std::fabs(a1 - a2), d23 = std::fabs(a2 - a3), d13 = std::fabs(a1 - a3);
    ps[4] = std::fmax(d12, std::fmax(d23, d13));
    ps[5] = Root((d12 * d12 + d23 * d23 + d13 * d13) / 2.0f);
}

void PrincipalStresses(PrincipalStress& ps, const FeStresses& fe, int position)
{
    const auto& s = fe.Surface1.at(std::size_t(position));
    // The solver takes Sxz through slot 6, so the caller's own value is put back afterwards.
    const float keep = ps[6];
    for (std::size_t k = 0; k < 6; ++k) {
        ps[k + 1] = s[k];
    }
    PrincipalStresses(ps);
    ps[6] = keep;
}

}  // namespace results
