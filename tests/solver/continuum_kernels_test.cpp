// The natural-coordinate kernels of the continuum elements: the point rules
// integrate the polynomials of their degree, the shape sets are partitions of
// unity that interpolate their nodes with derivatives matching central
// differences, the Jacobians give areas, volumes and exact Cartesian
// derivatives on affine elements and stop the run on inverted ones, and the
// elasticity matrices meet their check values and refuse undefined
// materials.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "solver/elements/continuum_kernels.h"
#include "solver/elements/solver_stop.h"

namespace {

using namespace solver;

// Exact integrals of monomials: over [-1, 1], x^k gives 2/(k+1) for even k;
// over the unit triangle L1^a L2^b gives a! b! / (a + b + 2)!; over the unit
// tetrahedron L1^a L2^b L3^c gives a! b! c! / (a + b + c + 3)!.
double Fact(int n)
{
    return n <= 1 ? 1.0 : n * Fact(n - 1);
}

TEST(IntegrationRules, GaussIsExactToDegreeTwoNMinusOne)
{
    for (int n = 1; n <= 3; ++n) {
        Fixed1<3> x, w;
        GAUSS(n, x, w);
        for (int k = 0; k <= 2 * n - 1; ++k) {
            double sum = 0.0;
            for (int i = 1; i <= n; ++i) {
                sum += w(i) * std::pow(x(i), k);
            }
            // The 3-point abscissa is a fixed constant off sqrt(3/5) in the
            // eighth digit: its quartic is exact to about 1e-7.
            EXPECT_NEAR(sum, k % 2 == 0 ? 2.0 / (k + 1) : 0.0, 1e-7) << "n " << n << " degree " << k;
        }
    }
    Fixed1<3> x, w;
    GAUSS(3, x, w);
    EXPECT_EQ(x(1), -0.7745966807838732);
    EXPECT_EQ(x(3), 0.7745966807838732);
    EXPECT_EQ(w(1), 5.0 / 9.0);
    EXPECT_EQ(w(2), 8.0 / 9.0);
    GAUSS(1, x, w);
    EXPECT_EQ(x(1), 0.0);
    EXPECT_EQ(w(1), 2.0);
}

TEST(IntegrationRules, TriangleAndTetrahedronRulesAreExactToDegreeTwo)
{
    for (int n : {1, 3}) {
        Fixed2<3, 2> pt;
        Fixed1<3> w;
        GSTRI(n, pt, w);
        const int count = n < 2 ? 1 : 3;
        for (int a = 0; a <= 2; ++a) {
            for (int b = 0; a + b <= (n < 2 ? 1 : 2); ++b) {
                double sum = 0.0;
                for (int i = 1; i <= count; ++i) {
                    sum += w(i) * std::pow(pt(i, 1), a) * std::pow(pt(i, 2), b) / 2.0;
                }
                EXPECT_NEAR(sum, Fact(a) * Fact(b) / Fact(a + b + 2), 1e-15) << n << " " << a << " " << b;
            }
        }
    }
    for (int n : {1, 4}) {
        Fixed2<4, 3> pt;
        Fixed1<4> w;
        GSTET(n, pt, w);
        const int count = n < 2 ? 1 : 4;
        double wsum = 0.0;
        for (int i = 1; i <= count; ++i) {
            wsum += w(i);
        }
        EXPECT_EQ(wsum, 1.0);
        const int degree = n < 2 ? 1 : 2;
        for (int a = 0; a <= degree; ++a) {
            for (int b = 0; a + b <= degree; ++b) {
                for (int c = 0; a + b + c <= degree; ++c) {
                    double sum = 0.0;
                    for (int i = 1; i <= count; ++i) {
                        sum += w(i) * std::pow(pt(i, 1), a) * std::pow(pt(i, 2), b) * std::pow(pt(i, 3), c) /
                               6.0;
                    }
                    const double exact = Fact(a) * Fact(b) * Fact(c) / Fact(a + b + c + 3);
                    // a + 3b = 1.0000000447: the quadratics come out 1.2e-7 high.
                    EXPECT_NEAR(sum, exact, 2e-7 * exact) << n << " " << a << b << c;
                }
            }
        }
    }
    Fixed2<4, 3> pt;
    Fixed1<4> w;
    GSTET(4, pt, w);
    EXPECT_EQ(pt(1, 1), 0.5854102373123169);
    EXPECT_EQ(pt(1, 2), 0.13819660246372223);
}

// One shape set: its node count, the natural co-ordinates of its nodes and
// an evaluation at a point (up to three co-ordinates).
struct ShapeSet {
    const char* name;
    int nodes;
    int dims;
    std::vector<std::array<double, 3>> at;  // natural co-ordinates of node k
    std::function<void(const std::array<double, 3>&, ShapeDerivatives&, ShapeValues&)> eval;
    double sign = 1.0;  // -1 where the routine returns negated derivatives
};

std::vector<ShapeSet> ShapeSets()
{
    std::vector<ShapeSet> sets;
    auto quad = [](int n) {
        return [n](const std::array<double, 3>& p, ShapeDerivatives& d, ShapeValues& v) {
            SHPQUAD(p[1], p[0], d, v, n);
        };
    };
    sets.push_back({"quad4", 4, 2, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, quad(4)});
    sets.push_back(
        {"quad8",
         8,
         2,
         {{-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}},
         quad(8)});
    auto tri = [](int n) {
        return [n](const std::array<double, 3>& p, ShapeDerivatives& d, ShapeValues& v) {
            SHPTRI(p[0], p[1], d, v, n);
        };
    };
    sets.push_back({"tri3", 3, 2, {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, tri(3)});
    sets.push_back(
        {"tri6", 6, 2, {{1, 0, 0}, {.5, .5, 0}, {0, 1, 0}, {0, .5, 0}, {0, 0, 0}, {.5, 0, 0}}, tri(6)});
    auto tet = [](int n, bool negated) {
        return [n, negated](const std::array<double, 3>& p, ShapeDerivatives& d, ShapeValues& v) {
            (negated ? SHPTET : SHPTET2)(p[0], p[1], p[2], d, v, n);
        };
    };
    const std::vector<std::array<double, 3>> tet10 = {{1, 0, 0},   {0, 1, 0},   {0, 0, 1},   {0, 0, 0},
                                                      {.5, .5, 0}, {0, .5, .5}, {.5, 0, .5}, {.5, 0, 0},
                                                      {0, .5, 0},  {0, 0, .5}};
    sets.push_back({"tet4", 4, 3, {tet10.begin(), tet10.begin() + 4}, tet(4, true), -1.0});
    sets.push_back({"tet10", 10, 3, tet10, tet(10, true), -1.0});
    sets.push_back({"tet10 true sign", 10, 3, tet10, tet(10, false)});
    sets.push_back(
        {"hex8",
         8,
         3,
         {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
         [](const std::array<double, 3>& p, ShapeDerivatives& d, ShapeValues& v) {
             SHPHEX(p[0], p[1], p[2], d, v, 8);
         }});
    return sets;
}

TEST(ShapeFunctions, PartitionOfUnityNodalInterpolationAndDerivatives)
{
    const std::array<double, 3> point{0.21, 0.17, 0.33};
    for (const ShapeSet& set : ShapeSets()) {
        SCOPED_TRACE(set.name);
        ShapeDerivatives d;
        ShapeValues v;
        set.eval(point, d, v);
        double sum = 0.0;
        for (int k = 1; k <= set.nodes; ++k) {
            sum += v(k);
        }
        EXPECT_NEAR(sum, 1.0, 1e-14);
        for (int j = 1; j <= set.nodes; ++j) {
            set.eval(set.at[std::size_t(j - 1)], d, v);
            for (int k = 1; k <= set.nodes; ++k) {
                EXPECT_NEAR(v(k), j == k ? 1.0 : 0.0, 1e-14) << "node " << j << " function " << k;
            }
        }
        // Central differences of the values against the derivative rows.
        const double h = 1e-6;
        ShapeDerivatives dp, dm, d0;
        ShapeValues vp, vm, v0;
        set.eval(point, d0, v0);
        for (int r = 1; r <= set.dims; ++r) {
            std::array<double, 3> a = point, b = point;
            a[std::size_t(r - 1)] += h;
            b[std::size_t(r - 1)] -= h;
            set.eval(a, dp, vp);
            set.eval(b, dm, vm);
            for (int k = 1; k <= set.nodes; ++k) {
                EXPECT_NEAR(set.sign * (vp(k) - vm(k)) / (2 * h), d0(r, k), 1e-8)
                    << "row " << r << " node " << k;
            }
        }
    }
}

TEST(ShapeFunctions, QuadrilateralCentreBubbleAndLinearTetrahedronColumns)
{
    ShapeDerivatives d;
    ShapeValues v;
    SHPQUAD(0.0, 0.0, d, v, 8);
    EXPECT_EQ(v(9), 1.0);
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(v(k), k % 2 == 1 ? -0.25 : 0.5) << k;
    }
    // The 4-node set leaves positions 5..9 as they were.
    v(5) = 7.0;
    v(9) = 7.0;
    SHPQUAD(0.3, -0.2, d, v, 4);
    EXPECT_EQ(v(5), 7.0);
    EXPECT_EQ(v(9), 7.0);

    SHPTET(0.1, 0.2, 0.3, d, v, 4);
    const double columns[4][3] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 1, 1}};
    for (int k = 1; k <= 4; ++k) {
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(d(r, k), columns[k - 1][r - 1]) << r << " " << k;
        }
    }
    // Unknown node counts change nothing.
    v(1) = 5.0;
    SHPTRI(0.2, 0.3, d, v, 4);
    SHPHEX(0.2, 0.3, 0.1, d, v, 20);
    EXPECT_EQ(v(1), 5.0);
}

// An affine map x = A xi + c of the natural co-ordinates: the Jacobian is A^T
// (rows natural), and the Cartesian derivatives of any linear function are
// its gradient.
TEST(Jacobians, AffineElementsGiveAreaVolumeAndExactDerivatives)
{
    ElementState s;
    s.ELEMNO = 4;
    {
        // A parallelogram as a 4-node quadrilateral: area 5.5 = 4 det.
        ElementCoords X;
        const double xy[4][2] = {{0, 0}, {3, 0.5}, {4, 2.5}, {1, 2}};
        for (int k = 1; k <= 4; ++k) {
            X(1, k) = xy[k - 1][0];
            X(2, k) = xy[k - 1][1];
        }
        ShapeDerivatives dN, C;
        ShapeValues N;
        PointCoords P;
        SHPQUAD(0.3, -0.4, dN, N, 4);
        double det = 0.0;
        Jac2(s, 1, 2, 4, P, X, C, dN, N, det);
        EXPECT_NEAR(4 * det, 5.5, 1e-13);
        // f = 2 x - 3 y at the nodes.
        double fx = 0.0, fy = 0.0;
        for (int k = 1; k <= 4; ++k) {
            const double f = 2 * X(1, k) - 3 * X(2, k);
            fx += C(1, k) * f;
            fy += C(2, k) * f;
        }
        EXPECT_NEAR(fx, 2.0, 1e-13);
        EXPECT_NEAR(fy, -3.0, 1e-13);
        EXPECT_NEAR(P(1, 2), N(1) * X(1, 1) + N(2) * X(1, 2) + N(3) * X(1, 3) + N(4) * X(1, 4), 1e-15);
    }
    {
        // The 8-node quadrilateral transforms its bubble column too.
        ElementCoords X;
        const double xy[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
        for (int k = 1; k <= 8; ++k) {
            X(1, k) = xy[k - 1][0];
            X(2, k) = xy[k - 1][1];
        }
        ShapeDerivatives dN, C;
        ShapeValues N;
        PointCoords P;
        SHPQUAD(0.5, 0.25, dN, N, 8);
        double det = 0.0;
        Jac2(s, 1, 1, 8, P, X, C, dN, N, det);
        EXPECT_NEAR(det, 1.0, 1e-14);
        EXPECT_NEAR(C(1, 9), dN(1, 9), 1e-14);
        EXPECT_NEAR(C(2, 9), dN(2, 9), 1e-14);
    }
    {
        // A tetrahedron of volume 1 (det 6) and a sheared hexahedron of volume 8.
        ElementCoords X;
        const double t[4][3] = {{1, 1, 1}, {3, 1, 1}, {1, 4, 1}, {1, 1, 2}};
        for (int k = 1; k <= 4; ++k) {
            for (int i = 1; i <= 3; ++i) {
                X(i, k) = t[k - 1][i - 1];
            }
        }
        ShapeDerivatives dN, C;
        ShapeValues N;
        PointCoords P;
        SHPTET(0.25, 0.25, 0.25, dN, N, 4);
        double det = 0.0;
        Jac3(s, 1, 1, 4, P, X, C, dN, N, det, 4);
        EXPECT_NEAR(det / 6.0, 1.0, 1e-14);
        double g[3] = {};
        for (int k = 1; k <= 4; ++k) {
            const double f = X(1, k) + 2 * X(2, k) - 5 * X(3, k);
            for (int i = 0; i < 3; ++i) {
                g[i] += C(i + 1, k) * f;
            }
        }
        EXPECT_NEAR(g[0], 1.0, 1e-13);
        EXPECT_NEAR(g[1], 2.0, 1e-13);
        EXPECT_NEAR(g[2], -5.0, 1e-13);
        EXPECT_NEAR(P(3, 1), 1.25, 1e-15);

        static constexpr double kR[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
        static constexpr double kS[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
        static constexpr double kT[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
        for (int k = 1; k <= 8; ++k) {
            X(1, k) = 1 + kR[k - 1] + 0.5 * kS[k - 1];
            X(2, k) = 1 + kS[k - 1];
            X(3, k) = 1 + kT[k - 1] + 0.25 * kR[k - 1];
        }
        SHPHEX(0.3, -0.6, 0.1, dN, N, 8);
        Jac3B(s, 1, 1, 8, P, X, C, dN, N, det, 8);
        EXPECT_NEAR(8 * det, 8.0, 1e-13);
        double h[3] = {};
        for (int k = 1; k <= 8; ++k) {
            const double f = 3 * X(1, k) - X(2, k) + 0.5 * X(3, k);
            for (int i = 0; i < 3; ++i) {
                h[i] += C(i + 1, k) * f;
            }
        }
        EXPECT_NEAR(h[0], 3.0, 1e-13);
        EXPECT_NEAR(h[1], -1.0, 1e-13);
        EXPECT_NEAR(h[2], 0.5, 1e-13);
    }
}

TEST(Jacobians, InvertedElementsStopWithTheNodeReport)
{
    ElementState s;
    s.ELEMNO = 12;
    ElementCoords X;
    // Nodes 2 and 3 of the unit tetrahedron exchanged: clockwise from node 4.
    const double t[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int k = 1; k <= 4; ++k) {
        for (int i = 1; i <= 3; ++i) {
            X(i, k) = t[k - 1][i - 1];
        }
    }
    ShapeDerivatives dN, C;
    ShapeValues N;
    PointCoords P;
    SHPTET(0.25, 0.25, 0.25, dN, N, 4);
    double det = 0.0;
    try {
        Jac3(s, 1, 1, 4, P, X, C, dN, N, det, 4);
        FAIL() << "an inverted tetrahedron passed";
    } catch (const SolverStop& stop) {
        ASSERT_EQ(stop.Lines().size(), 6u);
        EXPECT_EQ(stop.Lines()[0], " Elem          12 Fatal Error Jac3:Node Connectivity");
        EXPECT_NE(stop.Lines()[2].find("1.0000000000000000"), std::string::npos) << stop.Lines()[2];
        EXPECT_EQ(stop.Lines()[5], "  ");
        EXPECT_EQ(stop.Prompt(), "Hit Enter to Continue");
    }
    // A degenerate quadrilateral (two nodes on one point) fails too: the test
    // is det > 0.
    const double q[4][2] = {{0, 0}, {1, 0}, {1, 0}, {0, 1}};
    for (int k = 1; k <= 4; ++k) {
        X(1, k) = q[k - 1][0];
        X(2, k) = q[k - 1][1];
        X(3, k) = 0;
    }
    SHPQUAD(1.0, 1.0, dN, N, 4);
    try {
        Jac2(s, 1, 1, 4, P, X, C, dN, N, det);
        FAIL() << "a zero Jacobian passed";
    } catch (const SolverStop& stop) {
        EXPECT_EQ(stop.Lines()[0], " Elem          12 Fatal Error Jac2:Node Connectivity");
        EXPECT_EQ(stop.Lines().size(), 6u);
    }
}

TEST(Elasticity, CheckValuesOfTheStates)
{
    ElementState s;
    Elasticity D;
    DMAT(s, 1, 3, D, 1.0, 0.0, 0.0);
    EXPECT_EQ(D(1, 1), 1.0);
    EXPECT_EQ(D(2, 2), 1.0);
    EXPECT_EQ(D(1, 2), 0.0);
    EXPECT_EQ(D(3, 3), 0.5);
    DMAT(s, 4, 6, D, 1.0, 0.0, 0.0);
    EXPECT_EQ(D(1, 1), 1.0);
    EXPECT_EQ(D(4, 4), 0.5);
    DMAT(s, 3, 5, D, 12.0, 0.0, 1.0);
    EXPECT_EQ(D(1, 1), 1.0);
    EXPECT_NEAR(D(4, 4), 5.0, 5.0 * 1e-7);
    EXPECT_EQ(D(4, 4), 12.0 / double(2.4f));
    // Solid with nu = 0.25: the off-diagonal term and G = E / (2 (1 + nu)).
    DMAT(s, 4, 6, D, 1e6, 0.25, 0.0);
    EXPECT_NEAR(D(1, 1), 1.2e6, 1e-6);
    EXPECT_NEAR(D(2, 3), 0.4e6, 1e-6);
    EXPECT_NEAR(D(6, 6), 0.4e6, 1e-6);
    // Axisymmetric: the solid's normal block and one shear term.
    D(5, 5) = 9.0;
    DMAT(s, 5, 4, D, 1e6, 0.25, 0.0);
    EXPECT_NEAR(D(3, 1), 0.4e6, 1e-6);
    EXPECT_NEAR(D(4, 4), 0.4e6, 1e-6);
    EXPECT_EQ(D(5, 5), 9.0);  // outside the 4 x 4 block
    // Plane strain and an unknown state.
    DMAT(s, 2, 3, D, 1e6, 0.25, 0.0);
    EXPECT_NEAR(D(1, 1), 1.2e6, 1e-6);
    EXPECT_NEAR(D(3, 3), 0.4e6, 1e-6);
    DMAT(s, 9, 3, D, 1e6, 0.25, 0.0);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(D(i, j), 0.0);
        }
    }
}

TEST(Elasticity, UndefinedMaterialsStopNamingTheElement)
{
    ElementState s;
    s.ELEMNO = 31;
    struct Case {
        int state;
        double E, nu;
        bool refused;
    };
    const Case cases[] = {
        {4, 1e6, 0.5, true},   {5, 1e6, 0.5, true},  {2, 1e6, 0.5, true},          {4, 1e6, -1.0, true},
        {4, 0.0, 0.3, true},   {1, -5.0, 0.3, true}, {4, std::nan(""), 0.3, true}, {1, 1e6, 0.5, false},
        {3, 1e6, 0.9, false},  {1, 1e6, 1.0, true},  {3, 1e6, -1.0, true},         {4, 1e6, 0.4999, false},
        {4, 1e6, -0.2, false},
    };
    for (const Case& c : cases) {
        Elasticity D;
        bool stopped = false;
        try {
            DMAT(s, c.state, c.state == 3 ? 5 : 6, D, c.E, c.nu, 0.1);
        } catch (const SolverStop& stop) {
            stopped = true;
            EXPECT_EQ(stop.Lines()[0].rfind(" Elem          31 Fatal Error DMAT:", 0), 0u) << stop.Lines()[0];
        }
        EXPECT_EQ(stopped, c.refused) << "state " << c.state << " E " << c.E << " nu " << c.nu;
        if (!stopped) {
            for (int i = 1; i <= 3; ++i) {
                EXPECT_TRUE(std::isfinite(D(i, i)) && D(i, i) > 0.0);
            }
        }
    }
}

TEST(StrainMatrices, BandProductAndPatterns)
{
    Elasticity D;
    StrainMatrix B, DB;
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            D(i, j) = 10 * i + j;
        }
        for (int j = 1; j <= 4; ++j) {
            B(i, j) = i - j;
            DB(i, j) = -99;
        }
    }
    DBMULT(4, 6, 4, DB, B, D);
    for (int j = 1; j <= 4; ++j) {
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(DB(i, j), -99) << i << " " << j;
        }
        for (int i = 4; i <= 6; ++i) {
            double sum = 0;
            for (int k = 4; k <= 6; ++k) {
                sum += D(i, k) * B(k, j);
            }
            EXPECT_EQ(DB(i, j), sum);
        }
    }
    DBMULT(3, 2, 4, DB, B, D);  // an empty band changes nothing
    EXPECT_EQ(DB(1, 1), -99);

    // BMAT3D: the strain of a linear field u = (a . x, b . x, c . x).
    ShapeDerivatives C;
    C(1, 1) = 2;
    C(2, 1) = 3;
    C(3, 1) = 5;
    StrainMatrix Bs;
    BMAT3D(1, Bs, C);
    const double expected[6][3] = {{2, 0, 0}, {0, 3, 0}, {0, 0, 5}, {3, 2, 0}, {0, 5, 3}, {5, 0, 2}};
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(Bs(r, c), expected[r - 1][c - 1]) << r << " " << c;
        }
    }
    // BMATPB with 27 columns writes the ninth (bubble) node as well.
    ShapeValues N;
    N(9) = 0.5;
    C(1, 9) = 1.5;
    C(2, 9) = -2.5;
    StrainMatrix Bp;
    BMATPB(5, 27, 4, Bp, N, C);
    EXPECT_EQ(Bp(1, 27), 1.5);
    EXPECT_EQ(Bp(2, 26), 2.5);
    EXPECT_EQ(Bp(4, 27), 0.5);
    EXPECT_EQ(Bp(5, 26), -0.5);
}

}  // namespace
