// Integration rules and shape functions of the continuum elements.
#include <algorithm>
#include <cmath>

#include "solver/elements/continuum_kernels.h"

namespace solver {

namespace {

// The outer abscissa of the 3-point rule as the element library has always
// used it: it differs from sqrt(3/5) in the eighth digit, and the results of
// every 3-point integral carry that difference.
constexpr double kGauss3 = 0.7745966807838732;

// The 4-point tetrahedron rule's co-ordinates a = 0.5854102 and b =
// 0.1381966 as the library's single-precision constants hold them, widened:
// a + 3b is 1.0000000447, not exactly 1.
constexpr double kTetA = 0.5854102373123169;
constexpr double kTetB = 0.13819660246372223;

}  // namespace

// Fills x and w with the n-point Gauss-Legendre rule on -1..1, abscissas ascending and weights
// summing to 2. Entries beyond n keep what they held.
void GAUSS(int n, Fixed1<3>& x, Fixed1<3>& w)
{
    // An order outside 1..3 falls to the nearest rule, 0 giving one point and 5 giving three; the
    // caller's own count is not changed.
    n = std::clamp(n, 1, 3);
    if (n == 1) {
        x(1) = 0.0;
        w(1) = 2.0;
        return;
    }
    if (n == 2) {
        x(1) = -1.0 / std::sqrt(3.0);
        w(1) = 1.0;
    } else {
        x(1) = -kGauss3;
        x(2) = 0.0;
        w(1) = 5.0 / 9.0;
        w(2) = 8.0 / 9.0;
    }
    // Only the negative half is set above, and the rest is mirrored. With n = 3 the single pass
    // fills entry 3 from entry 1 and leaves the middle point alone; with n = 2 it fills entry 2.
    for (int i = 1; i <= n / 2; ++i) {
        x(n + 1 - i) = -x(i);
        w(n + 1 - i) = w(i);
    }
}

// Each row holds (L1, L2), from which SHPTRI forms L3. The weights sum to 1, so the triangle's
// area factor is left to the caller. Every n from 2 up gives the three-point rule.
void GSTRI(int n, Fixed2<3, 2>& points, Fixed1<3>& w)
{
    if (n < 2) {
        points(1, 1) = 1.0 / 3.0;
        points(1, 2) = 1.0 / 3.0;
        w(1) = 1.0;
        return;
    }
    const double a = 2.0 / 3.0;
    const double b = 1.0 / 6.0;
    points(1, 1) = a;
    points(1, 2) = b;
    points(2, 1) = b;
    points(2, 2) = a;
    points(3, 1) = b;
    points(3, 2) = b;
    for (int i = 1; i <= 3; ++i) {
        w(i) = 1.0 / 3.0;
    }
}

// The weights sum to 1 here too: TETRA divides by 6 to turn the determinant into a volume.
void GSTET(int n, Fixed2<4, 3>& points, Fixed1<4>& w)
{
    if (n < 2) {
        for (int j = 1; j <= 3; ++j) {
            points(1, j) = 0.25;
        }
        w(1) = 1.0;
        return;
    }
    const double a = kTetA;
    const double b = kTetB;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 3; ++j) {
            // Row 4 never meets i == j, so it is (b, b, b), and its large co-ordinate arises only
            // as L4 = 1 - 3b in the shape functions.
            points(i, j) = i == j ? a : b;
        }
        w(i) = 0.25;
    }
}

// Note the argument order, eta before xi, while row 1 of dN is the xi derivative and row 2 the eta
// one. Any n other than 4 gives the eight-node functions plus a ninth.
void SHPQUAD(double eta, double xi, ShapeDerivatives& dN, ShapeValues& N, int n)
{
    if (n == 4) {
        static constexpr double kXi[4] = {-1, 1, 1, -1};
        static constexpr double kEta[4] = {-1, -1, 1, 1};
        for (int k = 1; k <= 4; ++k) {
            const double a = kXi[k - 1];
            const double b = kEta[k - 1];
            N(k) = (1.0 + xi * a) * (1.0 + eta * b) / 4.0;
            dN(1, k) = a * (1.0 + eta * b) / 4.0;
            dN(2, k) = b * (1.0 + xi * a) / 4.0;
        }
        return;
    }
    static constexpr double kXi[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    static constexpr double kEta[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
    for (int k = 1; k <= 8; ++k) {
        const double a = kXi[k - 1];
        const double b = kEta[k - 1];
        // Corners have both co-ordinates non-zero. At the centre each corner gives -1/4 and each
        // mid-side 1/2, so the eight sum to 1.
        if (a != 0.0 && b != 0.0) {
            const double p = 1.0 + xi * a;
            const double q = 1.0 + eta * b;
            const double r = xi * a + eta * b - 1.0;
            N(k) = p * q * r / 4.0;
            dN(1, k) = a * q * (r + p) / 4.0;
            dN(2, k) = b * p * (r + q) / 4.0;
        } else if (a == 0.0) {
            N(k) = (1.0 - xi * xi) * (1.0 + eta * b) / 2.0;
            dN(1, k) = -xi * (1.0 + eta * b);
            dN(2, k) = b * (1.0 - xi * xi) / 2.0;
        } else {
            N(k) = (1.0 + xi * a) * (1.0 - eta * eta) / 2.0;
            dN(1, k) = a * (1.0 - eta * eta) / 2.0;
            dN(2, k) = -eta * (1.0 + xi * a);
        }
    }
    // A bubble that is zero on all four sides and 1 at the centre. The first eight already sum to
    // 1 and are not reduced for it, so its coefficient adds to their field.
    N(9) = (1.0 - xi * xi) * (1.0 - eta * eta);
    dN(1, 9) = -2.0 * xi * (1.0 - eta * eta);
    dN(2, 9) = -2.0 * eta * (1.0 - xi * xi);
}

// L1 and L2 are the independent co-ordinates, so each derivative includes dL3 = -1. For n other
// than 3 or 6, N and dN stay untouched.
void SHPTRI(double L1, double L2, ShapeDerivatives& dN, ShapeValues& N, int n)
{
    const double L3 = 1.0 - L1 - L2;
    if (n == 3) {
        N(1) = L1;
        N(2) = L2;
        N(3) = L3;
        dN(1, 1) = 1.0;
        dN(2, 1) = 0.0;
        dN(1, 2) = 0.0;
        dN(2, 2) = 1.0;
        dN(1, 3) = -1.0;
        dN(2, 3) = -1.0;
    } else if (n == 6) {
        // Corners take the odd numbers and mid-sides the even ones between them, an order that
        // SIGMBT and DrillingParent also follow.
        N(1) = L1 * (2.0 * L1 - 1.0);
        N(2) = 4.0 * L1 * L2;
        N(3) = L2 * (2.0 * L2 - 1.0);
        N(4) = 4.0 * L2 * L3;
        N(5) = L3 * (2.0 * L3 - 1.0);
        N(6) = 4.0 * L3 * L1;
        dN(1, 1) = 4.0 * L1 - 1.0;
        dN(2, 1) = 0.0;
        dN(1, 2) = 4.0 * L2;
        dN(2, 2) = 4.0 * L1;
        dN(1, 3) = 0.0;
        dN(2, 3) = 4.0 * L2 - 1.0;
        dN(1, 4) = -4.0 * L2;
        dN(2, 4) = 4.0 * (L3 - L2);
        dN(1, 5) = 1.0 - 4.0 * L3;
        dN(2, 5) = 1.0 - 4.0 * L3;
        dN(1, 6) = 4.0 * (L3 - L1);
        dN(2, 6) = -4.0 * L1;
    }
}

namespace {

// The tetrahedron's values with the true derivatives dN_k/dL_i (L4
// dependent); `sign` -1 gives the negated form.
void Tetrahedron(double L1, double L2, double L3, ShapeDerivatives& dN, ShapeValues& N, int n, double sign)
{
    // Entry 0 is padding, so that L[k] belongs to corner k.
    const double L[5] = {0.0, L1, L2, L3, 1.0 - L1 - L2 - L3};
    // dL_j/dL_i for j = 1..4 and i = 1..3.
    auto dL = [](int j, int i) { return j == 4 ? -1.0 : (j == i ? 1.0 : 0.0); };
    if (n == 4) {
        for (int k = 1; k <= 4; ++k) {
            N(k) = L[k];
            for (int i = 1; i <= 3; ++i) {
                dN(i, k) = sign * dL(k, i);
            }
        }
        return;
    }
    for (int k = 1; k <= 4; ++k) {
        N(k) = L[k] * (2.0 * L[k] - 1.0);
        for (int i = 1; i <= 3; ++i) {
            dN(i, k) = sign * (4.0 * L[k] - 1.0) * dL(k, i);
        }
    }
    // Unlike the six-node triangle, the corners come first and the mid-edge nodes follow as 5 to
    // 10 in this order.
    static constexpr int kEdge[6][2] = {{1, 2}, {2, 3}, {1, 3}, {1, 4}, {2, 4}, {3, 4}};
    for (int m = 0; m < 6; ++m) {
        const int a = kEdge[m][0];
        const int b = kEdge[m][1];
        const int k = 5 + m;
        N(k) = 4.0 * L[a] * L[b];
        for (int i = 1; i <= 3; ++i) {
            dN(i, k) = sign * 4.0 * (dL(a, i) * L[b] + L[a] * dL(b, i));
        }
    }
}

}  // namespace

// Negating all three derivative rows flips the Jacobian determinant's sign but leaves Cartesian
// derivatives unchanged. With corners at the origin and the x, y and z unit points, in that order,
// the determinant is +1 here and -1 with SHPTET2.
void SHPTET(double L1, double L2, double L3, ShapeDerivatives& dN, ShapeValues& N, int n)
{
    Tetrahedron(L1, L2, L3, dN, N, n, -1.0);
}

void SHPTET2(double L1, double L2, double L3, ShapeDerivatives& dN, ShapeValues& N, int n)
{
    Tetrahedron(L1, L2, L3, dN, N, n, 1.0);
}

void SHPHEX(double r, double s, double t, ShapeDerivatives& dN, ShapeValues& N, int n)
{
    if (n != 8) {
        return;
    }
    // HexNode repeats these tables, so the two must change together.
    static constexpr double kR[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    static constexpr double kS[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    static constexpr double kT[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
    for (int k = 1; k <= 8; ++k) {
        const double a = 1.0 + r * kR[k - 1];
        const double b = 1.0 + s * kS[k - 1];
        const double c = 1.0 + t * kT[k - 1];
        N(k) = a * b * c / 8.0;
        dN(1, k) = kR[k - 1] * b * c / 8.0;
        dN(2, k) = kS[k - 1] * a * c / 8.0;
        dN(3, k) = kT[k - 1] * a * b / 8.0;
    }
}

}  // namespace solver
