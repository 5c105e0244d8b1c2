// Element plane axes (ELAXES) and the area integrals of the foundation
// springs (AREAQ, AREAT) of the plate, shell and membrane types.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_routines.h"

namespace solver {

namespace {

using Square = Fixed2<kMaxElementFreedoms, kMaxElementFreedoms>;

struct AxesWork {
    Square a;
    Square b;
};

// The one work area is static, so every call shares it and nothing in it outlasts the next call.
// ELAXES fills the entries of a that it reads before reading them.
AxesWork& AxesWorkArea()
{
    static AxesWork w;
    return w;
}

}  // namespace

// Any mode but 2 fills c with the node coordinates in element axes, measured from the element's
// first node. Mode 2 leaves c alone and turns the leading m x m block of ESTIF in place, first for
// the offset e and then from element to global axes. The offset comes first because its terms are
// written in element axes.
void ELAXES(ElementState& s, int p, ElementCoords& c, int n, const ElementRecord& xe1, int mode,
            std::int32_t nevmax)
{
    if (mode != 2) {
        const int first = std::abs(s.ELNODE(p, 1));
        for (int k = 1; k <= n; ++k) {
            const int node = std::abs(s.ELNODE(p, k));
            double d[4];
            for (int j = 1; j <= 3; ++j) {
                // The difference is formed in the type XYZ holds and widened to double afterwards.
                // For k = 1 it is zero, so the first node is the origin.
                d[j] = double(s.XYZ(node, j) - s.XYZ(first, j));
            }
            for (int i = 1; i <= 3; ++i) {
                c(i, k) = ElementAxis(xe1, i, 1) * d[1] + ElementAxis(xe1, i, 2) * d[2] +
                          ElementAxis(xe1, i, 3) * d[3];
            }
        }
        return;
    }
    // The clamp keeps the loops inside the work arrays; a nevmax of zero or less leaves ESTIF
    // unchanged.
    const int m = std::clamp<int>(nevmax, 0, kMaxElementFreedoms);
    AxesWork& w = AxesWorkArea();
    const double e = double(xe1.Single(44));
    if (e != 0.0) {
        // From the mid-surface to the plane of the nodes: u_mid = u + e theta-y,
        // v_mid = v - e theta-x, so K_nodes = W K W^T with W(theta-x, v) = -e and
        // W(theta-y, u) = +e in every node group.
        auto W = [&](int i, int j) {
            double v = i == j ? 1.0 : 0.0;
            for (int k = 1; k <= 8; ++k) {
                // With six freedoms to a node, k = 1 puts -e at (4, 2) and +e at (5, 1); k = 8
                // puts them at (46, 44) and (47, 43).
                if (i == 6 * k - 2 && j == 6 * k - 4) {
                    v = -e;
                } else if (i == 6 * k - 1 && j == 6 * k - 5) {
                    v = e;
                }
            }
            return v;
        };
        // Whole rows of ESTIF are read, so both triangles must be filled on entry. The product
        // goes to w.a because ESTIF is still being read.
        for (int i = 1; i <= m; ++i) {  // a = K W^T
            for (int j = 1; j <= m; ++j) {
                double sum = 0.0;
                for (int k = 1; k <= m; ++k) {
                    sum += s.ESTIF(i, k) * W(j, k);
                }
                w.a(i, j) = sum;
            }
        }
        for (int i = 1; i <= m; ++i) {  // K = W a
            for (int j = 1; j <= m; ++j) {
                double sum = 0.0;
                for (int k = 1; k <= m; ++k) {
                    sum += W(i, k) * w.a(k, j);
                }
                s.ESTIF(i, j) = sum;
            }
        }
    }
    // R: one copy of T for each group of three freedoms; K = R^T K R.
    auto R = [&](int i, int j) {
        const int gi = (i - 1) / 3;
        const int gj = (j - 1) / 3;
        return gi == gj ? ElementAxis(xe1, (i - 1) % 3 + 1, (j - 1) % 3 + 1) : 0.0;
    };
    for (int i = 1; i <= m; ++i) {  // a = K R
        for (int j = 1; j <= m; ++j) {
            double sum = 0.0;
            // Only the group of three holding j contributes: j = 5 gives g = 3 and k = 4 to 6. The
            // std::min cuts the last group short when m is not a multiple of three.
            const int g = 3 * ((j - 1) / 3);
            for (int k = g + 1; k <= std::min(g + 3, m); ++k) {
                sum += s.ESTIF(i, k) * R(k, j);
            }
            w.a(i, j) = sum;
        }
    }
    for (int i = 1; i <= m; ++i) {  // K = R^T a
        const int g = 3 * ((i - 1) / 3);
        for (int j = 1; j <= m; ++j) {
            double sum = 0.0;
            for (int k = g + 1; k <= std::min(g + 3, m); ++k) {
                sum += R(k, i) * w.a(k, j);
            }
            s.ESTIF(i, j) = sum;
        }
    }
}

// Integrates over the quadrilateral with 2 x 2 Gauss points: result becomes the sum of det, and
// each node's share the sum of N value det. Entries of shares past n stay zero.
void AREAQ(ElementState& s, int p, ElementCoords& c, int n, double value,
           std::array<double, kMaxElementNodes>& shares, double& result)
{
    shares.fill(0.0);
    result = 0.0;
    // The two-point Gauss abscissae have unit weights, so no weight appears in the sums.
    const double a = 1.0 / std::sqrt(3.0);
    const double x[2] = {-a, a};
    ShapeValues N;
    ShapeDerivatives dN, C;
    PointCoords P;
    int point = 0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            SHPQUAD(x[i], x[j], dN, N, n);
            double det = 0.0;
            Jac2(s, p, ++point, n, P, c, C, dN, N, det);
            for (int k = 1; k <= n; ++k) {
                shares[std::size_t(k - 1)] += N(k) * value * det;
            }
            result += det;
        }
    }
}

void AREAT(ElementState& s, int p, ElementCoords& c, int n, double value,
           std::array<double, kMaxElementNodes>& shares, double& result)
{
    shares.fill(0.0);
    result = 0.0;
    Fixed2<3, 2> pt;
    Fixed1<3> w;
    GSTRI(n == 6 ? 3 : 1, pt, w);
    const int count = n == 6 ? 3 : 1;
    ShapeValues N;
    ShapeDerivatives dN, C;
    PointCoords P;
    for (int g = 1; g <= count; ++g) {
        SHPTRI(pt(g, 1), pt(g, 2), dN, N, n);
        double det = 0.0;
        Jac2(s, p, g, n, P, c, C, dN, N, det);
        // The reference triangle has area 1/2, hence the factor 0.5 that the quadrilateral does
        // not need.
        const double dA = det * 0.5 * w(g);
        for (int k = 1; k <= n; ++k) {
            shares[std::size_t(k - 1)] += N(k) * value * dA;
        }
        result += dA;
    }
}

}  // namespace solver
