// The body-force and face-load routines of the continuum elements by direct
// calls: totals against rho V g and p A, the closed-form shares of each node,
// and closed surfaces that carry no net load.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "solver/driver/continuum_load_routines.h"

namespace {

using namespace solver;
using P3 = std::array<double, 3>;

// An element at position 1 whose node slot k is node k at xyz[k - 1].
ElementState Element(const std::vector<P3>& xyz)
{
    ElementState s;
    s.ELEMNO = 3;
    s.NNODE = int(xyz.size());
    s.XYZ.Resize(s.NNODE, 3);
    s.ELNODE.Resize(1, 10);
    for (int k = 1; k <= s.NNODE; ++k) {
        s.ELNODE(1, k) = k;
        for (int j = 1; j <= 3; ++j) {
            s.XYZ(k, j) = float(xyz[std::size_t(k - 1)][std::size_t(j - 1)]);
        }
    }
    return s;
}

std::vector<P3> WithMidSides(const std::vector<P3>& corners)
{
    std::vector<P3> out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const P3& a = corners[i];
        const P3& b = corners[(i + 1) % corners.size()];
        out.push_back(a);
        out.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
    return out;
}

double Sum(const ElementLoads& F, int n, int stride, int c)
{
    double s = 0;
    for (int k = 0; k < n; ++k) {
        s += F[std::size_t(stride * k + c)];
    }
    return s;
}

// Body forces: every kind's terms sum to rho V g in each direction, spread as
// the closed forms give.
TEST(ContinuumLoadRoutines, BodyForcesSumToTheWeightAndSpreadAsTheShapeFunctions)
{
    const BodyLoad b{{1.0, -2.0, 0.5}, 3.0};
    const std::vector<P3> rect{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    const std::vector<P3> tri{{0, 0, 0}, {2, 0, 0}, {0.5, 1.5, 0}};
    struct Case {
        const char* name;
        std::vector<P3> xyz;
        double area;
    };
    const Case plane[] = {
        {"4-node quadrilateral", rect, 2.0},
        {"8-node quadrilateral", WithMidSides(rect), 2.0},
        {"3-node triangle", tri, 1.5},
        {"6-node triangle", WithMidSides(tri), 1.5},
    };
    for (const Case& c : plane) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (mode == 0 ? " in its plane" : " plane"));
            ElementState s = Element(c.xyz);
            ElementCoords xy;
            for (int k = 1; k <= int(c.xyz.size()); ++k) {
                xy(1, k) = c.xyz[std::size_t(k - 1)][0];
                xy(2, k) = c.xyz[std::size_t(k - 1)][1];
            }
            ElementLoads F{};
            const int n = int(c.xyz.size());
            (n == 4 || n == 8 ? BODYQ : BODYT)(s, 1, xy, n, 0.5, mode, b, F);
            for (int d = 0; d < 3; ++d) {
                EXPECT_NEAR(Sum(F, n, 6, d), b.rho * 0.5 * c.area * b.G[d], 1e-12);
            }
            const double W = b.rho * 0.5 * c.area * b.G[1];
            for (int k = 0; k < n; ++k) {
                const double share = n == 8   ? (k % 2 == 0 ? -1.0 / 12 : 1.0 / 3)
                                     : n == 6 ? (k % 2 == 0 ? 0.0 : 1.0 / 3)
                                              : 1.0 / n;
                EXPECT_NEAR(F[std::size_t(6 * k + 1)], share * W, 1e-12) << k;
                EXPECT_EQ(F[std::size_t(6 * k + 3)], 0.0);
            }
        }
    }
    // Axisymmetric: the ring r = 1..2, z = 0..1 (no thickness factor); G1 the
    // angular velocity: radial total 2 pi rho w^2 (r2^3 - r1^3) / 3, axial 2
    // pi rho G2 (r2^2 - r1^2) / 2.
    const std::vector<P3> ring{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
    const std::vector<P3> ringTri{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
    const double twoPi = 6.2831854820251465;
    for (const auto& xyz : {ring, WithMidSides(ring), WithMidSides(ringTri), ringTri}) {
        const int n = int(xyz.size());
        SCOPED_TRACE(n);
        ElementState s = Element(xyz);
        ElementCoords c;
        ElementLoads F{};
        (n == 4 || n == 8 ? BODYQ : BODYT)(s, 1, c, n, 0.5, 2, b, F);
        const bool quad = n == 4 || n == 8;
        const double axial =
            quad ? twoPi * b.rho * b.G[1] * 1.5 : twoPi * b.rho * b.G[1] * (1 + 2 + 2) / 3 / 2;
        EXPECT_NEAR(Sum(F, n, 6, 1), axial, 1e-9);
        if (n != 3) {  // the quadratic radial term is exact on these rules
            // integral of r^2 over the triangle (1,0), (2,0), (2,1): 17/12
            const double radial = quad ? twoPi * b.rho * 7.0 / 3 : twoPi * b.rho * 17.0 / 12;
            EXPECT_NEAR(Sum(F, n, 6, 0), radial, 1e-9);
        }
    }
    // Solids in a mixed model (stride 6): the unit cube and the tetrahedron
    // (0,0,0), (1,0,0), (0,1,0), (0,0,1), volume 1/6, quarters at its corners.
    {
        ElementState s =
            Element({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}});
        ElementLoads F{};
        BODYH(s, 1, 8, 6, b, F);
        for (int d = 0; d < 3; ++d) {
            EXPECT_NEAR(Sum(F, 8, 6, d), b.rho * b.G[d], 1e-12);
            EXPECT_NEAR(F[std::size_t(d)], b.rho * b.G[d] / 8, 1e-12);
        }
    }
    const std::vector<P3> tet{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int n : {4, 10}) {
        std::vector<P3> xyz = tet;
        if (n == 10) {
            const int edge[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
            for (const auto& e : edge) {
                const P3& a = tet[std::size_t(e[0])];
                const P3& c = tet[std::size_t(e[1])];
                xyz.push_back({(a[0] + c[0]) / 2, (a[1] + c[1]) / 2, (a[2] + c[2]) / 2});
            }
        }
        ElementState s = Element(xyz);
        ElementLoads F{};
        BODYTE(s, 1, n, 3, b, F);
        for (int d = 0; d < 3; ++d) {
            EXPECT_NEAR(Sum(F, n, 3, d), b.rho * b.G[d] / 6, 1e-12) << n;
        }
        if (n == 4) {
            EXPECT_NEAR(F[1], b.rho * b.G[1] / 24, 1e-12);
        } else {
            // Corners -1/20 and mid-edges 1/5 of the weight (the rule's
            // points held in single precision).
            EXPECT_NEAR(F[1], -b.rho * b.G[1] / 6 / 20, 1e-7);
            EXPECT_NEAR(F[3 * 4 + 1], b.rho * b.G[1] / 6 / 5, 1e-7);
        }
    }
}

// Edges of a plane element: codes 1 (pressure along the left-hand normal), 2
// (traction along the edge), 3 (a line load across the plane), and the
// axisymmetric 2 pi r; a whole shell surface along local z.
TEST(ContinuumLoadRoutines, EdgeAndSurfaceLoads)
{
    const std::vector<P3> rect{{1, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}};
    struct Case {
        int code, mode;
        P3 expected;  // at each of the two edge nodes
    };
    const double p = 5, L = 2;
    const Case cases[] = {
        {1, 1, {0, p * L / 2, 0}},
        {2, 1, {p * L / 2, 0, 0}},
        {3, 1, {0, 0, -p * L / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ElementState s = Element(rect);
        ElementCoords xy;
        FaceRecord r;
        r.code = c.code;
        r.count = 2;
        r.point = {1, 2};
        r.value = {float(p), float(p)};
        ElementLoads F{};
        FLQUAD(s, 1, xy, 4, c.mode, r, F);
        for (int k = 0; k < 2; ++k) {
            for (int d = 0; d < 3; ++d) {
                EXPECT_NEAR(F[std::size_t(6 * k + d)], c.expected[std::size_t(d)], 1e-12) << k << " " << d;
            }
        }
        EXPECT_EQ(F[12], 0.0);
    }
    {
        // Axisymmetric: p 2 pi r along the edge r = 1..3, z = 0: the total
        // p 2 pi (r1 + r2) / 2 L, into the element.
        ElementState s = Element(rect);
        ElementCoords xy;
        FaceRecord r;
        r.count = 2;
        r.point = {1, 2};
        r.value = {float(p), float(p)};
        ElementLoads F{};
        FLQUAD(s, 1, xy, 4, 2, r, F);
        EXPECT_NEAR(F[1] + F[7], p * 6.283183 * 2 * L, 1e-9);
        // The linear 2 pi r p shared consistently: (r1 + 2 r2) / (2 r1 + r2).
        EXPECT_NEAR(F[7] / F[1], (1 + 2 * 3.0) / (2 * 1 + 3.0), 1e-12);
    }
    {
        // A whole shell surface: p A / 4 along local z at each corner; a
        // traction (code 2) over the whole surface gives nothing.
        ElementState s = Element(rect);
        ElementCoords xy;
        for (int k = 1; k <= 4; ++k) {
            xy(1, k) = rect[std::size_t(k - 1)][0] - 1;
            xy(2, k) = rect[std::size_t(k - 1)][1];
        }
        FaceRecord r;
        r.count = 4;
        r.point = {1, 2, 3, 4};
        r.value = {float(p), float(p), float(p), float(p)};
        ElementLoads F{};
        FLQUAD(s, 1, xy, 4, 0, r, F);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(F[std::size_t(6 * k + 2)], p * 2 / 4, 1e-12);
        }
        r.code = 2;
        FLQUAD(s, 1, xy, 4, 0, r, F);
        for (double v : F) {
            EXPECT_EQ(v, 0.0);
        }
    }
}

// A pressure on every face of a closed hexahedron and of closed 4- and
// 10-node tetrahedra sums to zero; each hexahedron corner takes p A / 4
// along the inward normal of each of its faces.
TEST(ContinuumLoadRoutines, ClosedSolidsCarryNoNetPressure)
{
    const double p = 7;
    // The unit cube in the solver's node order (corners of s = -1, then s = +1).
    const std::vector<P3> cube{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                               {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    ElementState s = Element(cube);
    // Faces listed anticlockwise seen from outside (normal outward).
    const int faces[6][4] = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5},
                             {4, 8, 7, 3}, {1, 5, 8, 4}, {2, 3, 7, 6}};
    ElementLoads total{};
    for (const auto& f : faces) {
        FaceRecord r;
        r.count = 4;
        for (int i = 0; i < 4; ++i) {
            r.point[std::size_t(i)] = f[i];
            r.value[std::size_t(i)] = float(p);
        }
        ElementLoads F{};
        HexahedronFace(s, 1, r, 3, F);
        // Inward along the face's normal: each corner -p A / 4 times the
        // outward normal.
        P3 out{};
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 4; ++k) {
                out[std::size_t(i)] += cube[std::size_t(f[k] - 1)][std::size_t(i)];
            }
            out[std::size_t(i)] = out[std::size_t(i)] / 4 - 0.5;
        }
        for (int k = 0; k < 4; ++k) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(F[std::size_t(3 * (f[k] - 1) + i)], -p / 4 * 2 * out[std::size_t(i)], 1e-12);
            }
        }
        for (std::size_t i = 0; i < total.size(); ++i) {
            total[i] += F[i];
        }
    }
    for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(Sum(total, 8, 3, d), 0.0, 1e-12);
    }
    const std::vector<P3> tet{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<P3> tet10 = tet;
    const int edge[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (const auto& e : edge) {
        const P3& a = tet[std::size_t(e[0])];
        const P3& b = tet[std::size_t(e[1])];
        tet10.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
    }
    // Faces of corners (a, b, c) with their mid-edge slots between.
    const int tfaces[4][6] = {
        {1, 7, 3, 6, 2, 5}, {1, 5, 2, 9, 4, 8}, {2, 6, 3, 10, 4, 9}, {1, 8, 4, 10, 3, 7}};
    for (int n : {4, 10}) {
        ElementState t = Element(n == 4 ? tet : tet10);
        ElementLoads sum{};
        for (const auto& f : tfaces) {
            FaceRecord r;
            r.count = n == 4 ? 3 : 6;
            for (int i = 0; i < r.count; ++i) {
                r.point[std::size_t(i)] = n == 4 ? f[2 * i] : f[i];
                r.value[std::size_t(i)] = float(p);
            }
            ElementLoads F{};
            TetrahedronFace(t, 1, n, r, 3, F);
            double load = 0;
            for (double v : F) {
                load += std::fabs(v);
            }
            EXPECT_GT(load, 0.0);
            for (std::size_t i = 0; i < sum.size(); ++i) {
                sum[i] += F[i];
            }
        }
        for (int d = 0; d < 3; ++d) {
            EXPECT_NEAR(Sum(sum, n, 3, d), 0.0, 1e-12) << n;
        }
    }
}

}  // namespace
