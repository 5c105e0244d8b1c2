// The plate and shell bending routines by direct calls: their published check
// values, rigid-body motions with their zero-energy modes from an independent
// eigen-decomposition, the forms no element selects against their twins, and
// the geometric stiffness, which buckles a simply supported plate in a small
// dense assembly at the classical load.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "solver/elements/condensation_records.h"
#include "solver/elements/element_routines.h"
#include "solver/elements/geometric_stiffness.h"
#include "solver/elements/plate_shells.h"
#include "solver/elements/sequential_file.h"
#include "solver/elements/solver_stop.h"
#include "solver/recovery/plate_stresses.h"
#include "solver/recovery/shell52.h"
#include "solver/recovery/stress_routines.h"
#include "solver/recovery/unselected_stresses.h"
#include "tests/common/temp_folder.h"
#include "tests/solver_reference/zero_modes.h"

namespace {

using namespace solver;
using XY = std::vector<std::array<double, 2>>;

// The check material of the bending routines: t = 0.5, E = 1000, nu = 0.25.
const SurfaceProps kCheck{0.5f, 1000.0f, 0.25f};

ElementCoords Coords(const XY& xy)
{
    ElementCoords c;
    for (std::size_t k = 0; k < xy.size(); ++k) {
        c(1, int(k + 1)) = xy[k][0];
        c(2, int(k + 1)) = xy[k][1];
    }
    return c;
}

// Corners with the mid-side nodes between them, corner first.
XY WithMidSides(const XY& corners)
{
    XY out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        out.push_back(a);
        out.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2});
    }
    return out;
}

enum class Bend { ShellT, ShellQ, PlateQ, PlateT, Shell52, Shell52B, ShellQ2, PlateQS };

// One element's state with a condensation file of its own.
struct Bench {
    testing_support::TempFolder tmp;
    SequentialFile t9;
    ElementState s;
    Bench() : t9(tmp.Path() / "p.~T9", SequentialFile::Open::Truncate)
    {
        s.ELEMNO = 7;
        s.T9 = &t9;
        s.NEVMAX = 60;
        s.ESTIF.Clear(60);
    }

    // Forms the bending part of `r` on xy into ESTIF and returns it over the
    // bending freedoms (w, theta-x, theta-y of each node).
    Eigen::MatrixXd Form(Bend r, const XY& xy, const SurfaceProps& props = kCheck)
    {
        const int n = int(xy.size());
        ElementCoords c = Coords(xy);
        double scalar = 0;
        switch (r) {
            case Bend::ShellT:
                SHELLT(s, c, props, scalar);
                break;
            case Bend::ShellQ:
                SHELLQ(s, c, props);
                break;
            case Bend::PlateQ:
                PLATEQ(s, 1, c, n, props, scalar);
                break;
            case Bend::PlateT:
                PLATET(s, 1, c, n, props, scalar);
                break;
            case Bend::Shell52:
                SHELL52(s, 1, 1, c, n, props, scalar, s.ELSTRS);
                break;
            case Bend::Shell52B:
                SHELL52B(s, 1, 1, c, n, props, scalar, s.ELSTRS);
                break;
            case Bend::ShellQ2:
                SHELLQ2(s, c, props);
                break;
            case Bend::PlateQS:
                PLATEQS(s, 1, c, n, props, scalar);
                break;
        }
        Eigen::MatrixXd K(3 * n, 3 * n);
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < n; ++b) {
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) {
                        K(3 * a + i, 3 * b + j) = s.ESTIF(6 * a + 3 + i, 6 * b + 3 + j);
                    }
                }
            }
        }
        return K;
    }

    // Sets the bending freedoms of the element displacements.
    void Displace(const Eigen::VectorXd& u)
    {
        s.ELDISPL.Clear();
        for (int k = 0; k < int(u.size()) / 3; ++k) {
            for (int i = 0; i < 3; ++i) {
                s.ELDISPL(3 + i, k + 1) = u(3 * k + i);
            }
        }
    }

    // The resultants (columns 7..12) of the recovery that matches r, after
    // Form (whose condensation group is read back).
    ElementStresses Recover(Bend r, const XY& xy, const SurfaceProps& props = kCheck)
    {
        t9.Rewind();
        const int n = int(xy.size());
        ElementCoords c = Coords(xy);
        ElementStresses S;
        double scalar = 0;
        const ElementRecord xe1;
        switch (r) {
            case Bend::ShellT: {
                Elasticity D;
                DMAT(s, 3, 5, D, props.Modulus, props.Poisson, props.Thickness);
                Fixed2<3, 3> M;
                SIGST3(s, c, D, M);
                for (int k = 1; k <= 3; ++k) {
                    S(k, 7) = M(1, k);
                    S(k, 8) = M(2, k);
                    S(k, 10) = M(3, k);
                }
                break;
            }
            case Bend::ShellQ:
                SIGBQ4(s, 1, c, n, props, xe1, S);
                break;
            case Bend::PlateQ:
                SIGPLQ(s, 1, c, n, props, xe1, S);
                break;
            case Bend::PlateT:
                SIGPLT(s, 1, c, n, props, xe1, S);
                break;
            default:
                SHELL52(s, 2, 1, c, n, props, scalar, S);
                break;
        }
        return S;
    }
};

// The three rigid-body motions of a plate on its nodes: w = 1; w = y with
// theta-x = 1; w = -x with theta-y = 1.
std::vector<Eigen::VectorXd> RigidMotions(const XY& xy)
{
    const int n = int(xy.size());
    std::vector<Eigen::VectorXd> u(3, Eigen::VectorXd::Zero(3 * n));
    for (int k = 0; k < n; ++k) {
        u[0](3 * k) = 1;
        u[1](3 * k) = xy[std::size_t(k)][1];
        u[1](3 * k + 1) = 1;
        u[2](3 * k) = -xy[std::size_t(k)][0];
        u[2](3 * k + 2) = 1;
    }
    return u;
}

const XY kTriangle{{0, 0}, {2, 0}, {0.5, 1.5}};
const XY kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const XY kQuad{{0, 0}, {2, 0.2}, {2.3, 1.7}, {-0.2, 1.4}};

void ExpectRelative(double actual, double expected, double rel, const char* what)
{
    EXPECT_NEAR(actual, expected, rel * std::max(1.0, std::fabs(expected))) << what;
}

TEST(PlateShellReference, CheckValuesOfTheBendingRoutines)
{
    {
        Bench b;
        DktMatrix alpha;
        double DEN = 0;
        QQMAT(b.s, Coords(kTriangle), alpha, DEN);
        EXPECT_DOUBLE_EQ(DEN, 72.0);
        const double row1[9] = {4.5, 0, -6, -4.5, 0, -3, 0, 0, 0};
        const double row2[9] = {-9, 0, 9, 9, 0, 9, 0, 0, 0};
        for (int j = 1; j <= 9; ++j) {
            EXPECT_NEAR(alpha(1, j), row1[j - 1], 1e-12) << "QQMAT row 1 column " << j;
            EXPECT_NEAR(alpha(2, j), row2[j - 1], 1e-12) << "QQMAT row 2 column " << j;
        }
    }
    struct Entry {
        Bend routine;
        const XY* xy;
        int i, j;  // over the bending freedoms, 1-based
        double value;
    };
    const XY plateQuad = kUnitSquare;
    const XY plateTri{{0, 0}, {1, 0}, {0, 1}};
    const Entry table[] = {
        {Bend::ShellT, &kTriangle, 1, 1, 34.21875},
        {Bend::ShellT, &kTriangle, 1, 2, 13.90625},
        {Bend::ShellT, &kTriangle, 2, 2, 15.885416666666666},
        {Bend::ShellT, &kTriangle, 3, 3, 12.291666666666666},
        {Bend::ShellT, &kTriangle, 9, 9, 8.958333333333333},
        {Bend::PlateQ, &plateQuad, 1, 1, 83.33333002196431},
        {Bend::PlateQ, &plateQuad, 1, 2, 20.83333250549108},
        {Bend::PlateQ, &plateQuad, 2, 2, 15.509258845338131},
        {Bend::PlateQ, &plateQuad, 3, 3, 15.509258845338131},
        {Bend::PlateQ, &plateQuad, 1, 4, 0.0},
        {Bend::PlateQ, &plateQuad, 2, 5, 10.879629215708503},
        {Bend::PlateT, &plateTri, 1, 1, 166.66666004392863},
        {Bend::PlateT, &plateTri, 1, 2, 27.777776673988104},
        {Bend::PlateT, &plateTri, 1, 3, -27.777776673988104},
        {Bend::PlateT, &plateTri, 2, 2, 16.898147780218256},
        {Bend::PlateT, &plateTri, 3, 3, 16.898147780218256},
    };
    for (const Entry& e : table) {
        Bench b;
        const Eigen::MatrixXd K = b.Form(e.routine, *e.xy);
        ExpectRelative(K(e.i - 1, e.j - 1), e.value, 1e-6, "table entry");
    }

    // The quadrilateral shells on the unit square: every diagonal, the first
    // row and (SHELLQ) the first 15 condensation values.
    struct Square {
        Bend routine;
        double w, theta;
        std::array<double, 12> row1;
    };
    const Square squares[] = {
        {Bend::ShellQ,
         122.395833,
         18.570837,
         {122.395833, 30.598958, -30.598958, -66.666667, -2.734375, -22.265625, 10.9375, 5.598958, -5.598958,
          -66.666667, 22.265625, 2.734375}},
        {Bend::Shell52,
         111.1111111,
         18.98148148,
         {111.1111111, 27.77777778, -27.77777778, -27.77777778, 13.88888889, -27.77777778, -55.55555556,
          13.88888889, -13.88888889, -27.77777778, 27.77777778, -13.88888889}},
    };
    for (const Square& q : squares) {
        Bench b;
        const Eigen::MatrixXd K = b.Form(q.routine, kUnitSquare);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(K(3 * k, 3 * k), q.w, 1e-6 * q.w);
            EXPECT_NEAR(K(3 * k + 1, 3 * k + 1), q.theta, 1e-6 * q.w);
            EXPECT_NEAR(K(3 * k + 2, 3 * k + 2), q.theta, 1e-6 * q.w);
        }
        for (int j = 0; j < 12; ++j) {
            EXPECT_NEAR(K(0, j), q.row1[std::size_t(j)], 1e-6 * q.w) << "first row, column " << j + 1;
        }
        if (q.routine == Bend::ShellQ) {
            b.t9.Rewind();
            std::array<double, 45> rows{};
            ReadCondensation(b.s, CondensationKind::ShellQuad, rows);
            const double first[15] = {-225,   -56.25, 56.25, -225,  -56.25, -56.25, -225, 56.25,
                                      -56.25, -225,   56.25, 56.25, 900,    0,      0};
            for (int j = 0; j < 15; ++j) {
                EXPECT_NEAR(rows[std::size_t(j)], first[j], 1e-9) << "record " << j + 1;
            }
        }
    }
}

// Rigid-body motions leave no force and no resultant; the zero-energy modes
// of each matrix, with their reasons, from an eigen-decomposition.
TEST(PlateShellReference, RigidBodyMotionsAndZeroEnergyModes)
{
    struct Case {
        const char* name;
        Bend routine;
        XY xy;
        int zeros;  // -1: not counted
    };
    const Case cases[] = {
        // The discrete Kirchhoff elements and the type-52 shell: the three
        // rigid-body motions and nothing else.
        {"3-node thin shell", Bend::ShellT, kTriangle, 3},
        {"4-node thin shell", Bend::ShellQ, kQuad, 3},
        {"type-52 shell", Bend::Shell52, kQuad, 3},
        // The 4-node plate's one-point shear leaves the w hourglass and a
        // twist mode besides the rigid-body motions.
        {"4-node plate", Bend::PlateQ, kQuad, 5},
        {"8-node plate", Bend::PlateQ, WithMidSides(kQuad), -1},
        {"3-node plate", Bend::PlateT, kTriangle, -1},
        {"6-node plate", Bend::PlateT, WithMidSides(kTriangle), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        const Eigen::MatrixXd K = b.Form(c.routine, c.xy);
        const double scale = K.cwiseAbs().maxCoeff();
        if (c.zeros >= 0) {
            EXPECT_EQ(reference_testing::ZeroModes(K), c.zeros);
        }
        for (const Eigen::VectorXd& u : RigidMotions(c.xy)) {
            EXPECT_LT((K * u).cwiseAbs().maxCoeff(), 1e-10 * scale);
            b.Displace(u);
            const ElementStresses S = b.Recover(c.routine, c.xy);
            for (int k = 1; k <= int(c.xy.size()); ++k) {
                for (int col = 7; col <= 12; ++col) {
                    EXPECT_NEAR(S(k, col), 0.0, 1e-10 * scale) << "node " << k << " column " << col;
                }
            }
        }
    }
}

// A constant curvature field (theta-y = x, w = -x^2/2) gives Mx = D11, My =
// D21, Mxy = 0 and no shear at every node of every bending recovery.
TEST(PlateShellReference, ConstantCurvatureGivesEqualResultantsEverywhere)
{
    const double D11 = 1000.0 * 0.125 / (12 * (1 - 0.0625));
    const std::pair<Bend, XY> cases[] = {
        {Bend::ShellT, kTriangle},
        {Bend::ShellQ, kQuad},
        {Bend::Shell52, kQuad},
        {Bend::PlateQ, kQuad},
        {Bend::PlateQ, WithMidSides(kQuad)},
        {Bend::PlateT, WithMidSides(kTriangle)},
    };
    for (const auto& [routine, xy] : cases) {
        Bench b;
        b.Form(routine, xy);
        Eigen::VectorXd u = Eigen::VectorXd::Zero(3 * Eigen::Index(xy.size()));
        for (std::size_t k = 0; k < xy.size(); ++k) {
            u(3 * Eigen::Index(k)) = -xy[k][0] * xy[k][0] / 2;
            u(3 * Eigen::Index(k) + 2) = xy[k][0];
        }
        b.Displace(u);
        const ElementStresses S = b.Recover(routine, xy);
        const bool mindlin = routine == Bend::PlateQ || routine == Bend::PlateT;
        for (int k = 1; k <= int(xy.size()); ++k) {
            EXPECT_NEAR(S(k, 7), D11, 1e-6 * D11) << int(routine) << " node " << k;
            EXPECT_NEAR(S(k, 8), 0.25 * D11, 1e-6 * D11) << int(routine) << " node " << k;
            EXPECT_NEAR(S(k, 10), 0.0, 1e-9 * D11) << int(routine) << " node " << k;
            if (!mindlin) {
                // The thin elements and the tied shear of the type-52 shell
                // see no shear from an exact Kirchhoff field.
                EXPECT_NEAR(S(k, 11), 0.0, 1e-9 * D11);
                EXPECT_NEAR(S(k, 12), 0.0, 1e-9 * D11);
            }
        }
    }
}

// The type-52 shell is one element whatever corner is node 1: its matrix over
// a parallelogram turned by one, two and three places is the same matrix with
// its node blocks turned, and its shear forces keep their sign.
TEST(PlateShellReference, TheType52ShellDoesNotDependOnItsNumbering)
{
    const XY para{{0, 0}, {2, 0}, {2.8, 1.2}, {0.8, 1.2}};
    Bench base;
    const Eigen::MatrixXd K0 = base.Form(Bend::Shell52, para);
    // A field with shear: w = x (rotations 0).
    Eigen::VectorXd u0 = Eigen::VectorXd::Zero(12);
    for (int k = 0; k < 4; ++k) {
        u0(3 * k) = para[std::size_t(k)][0];
    }
    base.Displace(u0);
    const ElementStresses S0 = base.Recover(Bend::Shell52, para);
    const double D44 = 1000.0 * 0.5 / (double(2.4f) * 1.25);
    EXPECT_GT(S0(1, 12), 0.0);  // Qx = D44 gamma-xz with gamma-xz = dw/dx > 0
    EXPECT_LT(S0(1, 12), 1.0001 * D44);
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        XY xy;
        for (int k = 0; k < 4; ++k) {
            xy.push_back(para[std::size_t((k + turn) % 4)]);
        }
        Bench b;
        const Eigen::MatrixXd K = b.Form(Bend::Shell52, xy);
        for (int a = 0; a < 4; ++a) {
            for (int c = 0; c < 4; ++c) {
                const int a0 = (a + turn) % 4, c0 = (c + turn) % 4;
                for (int i = 0; i < 3; ++i) {
                    for (int j = 0; j < 3; ++j) {
                        EXPECT_NEAR(K(3 * a + i, 3 * c + j), K0(3 * a0 + i, 3 * c0 + j), 1e-9 * K0.norm());
                    }
                }
            }
        }
        Eigen::VectorXd u = Eigen::VectorXd::Zero(12);
        for (int k = 0; k < 4; ++k) {
            u(3 * k) = xy[std::size_t(k)][0];
        }
        b.Displace(u);
        const ElementStresses S = b.Recover(Bend::Shell52, xy);
        double sum0 = 0, sum = 0;
        for (int k = 1; k <= 4; ++k) {
            sum0 += S0(k, 12);
            sum += S(k, 12);
        }
        EXPECT_NEAR(sum, sum0, 1e-9 * D44);
    }
}

// The forms no element selects against the forms the assembly uses.
TEST(PlateShellReference, UnselectedFormsEqualTheirTwins)
{
    // SHELLTD with D given is SHELLT.
    {
        Bench b;
        const Eigen::MatrixXd K = b.Form(Bend::ShellT, kTriangle);
        Elasticity D;
        DMAT(b.s, 3, 5, D, 1000, 0.25, 0.5);
        DktMatrix Kd;
        SHELLTD(b.s, D, Coords(kTriangle), Kd);
        for (int i = 1; i <= 9; ++i) {
            for (int j = 1; j <= 9; ++j) {
                EXPECT_NEAR(Kd(i, j), K(i - 1, j - 1), 1e-12 * K.norm());
            }
        }
    }
    // SHELLQ2 is the sum of SHELLT on (1, 2, 3) and (1, 3, 4).
    {
        Bench q, t1, t2;
        const Eigen::MatrixXd K = q.Form(Bend::ShellQ2, kQuad);
        const Eigen::MatrixXd A = t1.Form(Bend::ShellT, {kQuad[0], kQuad[1], kQuad[2]});
        const Eigen::MatrixXd B = t2.Form(Bend::ShellT, {kQuad[0], kQuad[2], kQuad[3]});
        Eigen::MatrixXd sum = Eigen::MatrixXd::Zero(12, 12);
        const int ta[3] = {0, 1, 2}, tb[3] = {0, 2, 3};
        for (int a = 0; a < 3; ++a) {
            for (int c = 0; c < 3; ++c) {
                sum.block(3 * ta[a], 3 * ta[c], 3, 3) += A.block(3 * a, 3 * c, 3, 3);
                sum.block(3 * tb[a], 3 * tb[c], 3, 3) += B.block(3 * a, 3 * c, 3, 3);
            }
        }
        EXPECT_LT((K - sum).norm(), 1e-12 * K.norm());
        EXPECT_EQ(K.block(3, 9, 3, 3).norm(), 0.0);
    }
    // SHELL52B holds 1/sqrt(3) in single precision; PLATEQS is PLATEQ with 4
    // nodes and, with 8, a plate without internal freedoms.
    {
        Bench a, b;
        const Eigen::MatrixXd K = a.Form(Bend::Shell52, kQuad);
        const Eigen::MatrixXd KB = b.Form(Bend::Shell52B, kQuad);
        EXPECT_LT((K - KB).norm(), 1e-6 * K.norm());
        EXPECT_GT((K - KB).norm(), 0.0);
        Bench c, d;
        EXPECT_LT((c.Form(Bend::PlateQ, kQuad) - d.Form(Bend::PlateQS, kQuad)).norm(), 1e-12 * K.norm());
        Bench e;
        const XY q8 = WithMidSides(kQuad);
        const Eigen::MatrixXd K8 = e.Form(Bend::PlateQS, q8);
        for (const Eigen::VectorXd& u : RigidMotions(q8)) {
            EXPECT_LT((K8 * u).cwiseAbs().maxCoeff(), 1e-10 * K8.norm());
        }
        e.t9.Rewind();
        std::vector<std::uint8_t> none;
        EXPECT_FALSE(e.t9.ReadRecord(none));  // no condensation records
    }
}

// The geometric stiffness of the check shapes: the triangle, the 2 x 1
// rectangle (one half of its w-block with the rotational terms) and the same
// rectangle with corner 3 moved (the subdivided, condensed form).
TEST(PlateShellReference, GeometricStiffnessCheckValues)
{
    ElementStresses S;
    S(1, 1) = -1.0;  // N = (1, 0.5, 0.3)
    S(1, 2) = -0.5;
    S(1, 3) = -0.3;
    auto wBlock = [](const ElementState& s, int n) {
        Eigen::MatrixXd K(n, n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                K(i, j) = s.ESTIF(6 * i + 3, 6 * j + 3);
            }
        }
        return K;
    };
    {
        ElementState s;
        s.ESTIF.Clear(60);
        ElementCoords c = Coords(kTriangle);
        GEOSTT(s, S, c, 1);
        const Eigen::MatrixXd K = wBlock(s, 3);
        const double expected[3][3] = {
            {0.7875, -0.3875, -0.4}, {-0.3875, 0.320833333, 0.0666666667}, {-0.4, 0.0666666667, 0.333333333}};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(K(i, j), expected[i][j], 1e-6);
            }
        }
    }
    {
        ElementState s;
        s.ESTIF.Clear(60);
        ElementCoords c = Coords({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
        GEOSTQ(s, S, c, 1);
        const Eigen::MatrixXd K = wBlock(s, 4);
        EXPECT_NEAR(K(0, 0), 0.5 * 0.65, 1e-12);
        EXPECT_NEAR(K(0, 1), 0.0, 1e-12);
        EXPECT_NEAR(K(0, 2), 0.5 * -0.4, 1e-12);
        EXPECT_NEAR(K(0, 3), 0.5 * -0.25, 1e-12);
        EXPECT_NEAR(K(1, 1), 0.5 * 0.35, 1e-12);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(s.ESTIF(6 * k + 4, 6 * k + 4), 0.125, 1e-12);
            EXPECT_NEAR(s.ESTIF(6 * k + 5, 6 * k + 5), 0.25, 1e-12);
        }
    }
    {
        ElementState s;
        s.ESTIF.Clear(60);
        ElementCoords c = Coords({{0, 0}, {2, 0}, {2.1, 1.05}, {0, 1}});
        GEOSTQ(s, S, c, 1);
        const Eigen::MatrixXd K = wBlock(s, 4);
        EXPECT_NEAR(K(0, 0), 0.67613, 1e-5);
        EXPECT_NEAR(K(0, 1), -0.04313, 1e-5);
        EXPECT_LT((K - K.transpose()).norm(), 1e-12);
        EXPECT_EQ(s.ESTIF(4, 4), 0.0);
        EXPECT_DOUBLE_EQ(c(1, 5), 1.025);
        // Without membrane forces nothing is added, not a NaN.
        ElementState z;
        z.ESTIF.Clear(60);
        ElementStresses none;
        GEOSTQ(z, none, c, 1);
        EXPECT_EQ(z.ESTIF(3, 3), 0.0);
    }
}

// The critical uniform compression Nx of a simply supported square plate (a
// = b = 1) from K and the geometric stiffness of the element routines in a
// dense assembly: 4 pi^2 D / b^2 (Timoshenko and Gere, Theory of Elastic
// Stability, plate buckling with m = 1), within 5 % at 8 x 8 and 2 % at 16 x
// 16, for a rectangular mesh and one with its interior nodes moved by 5 % of
// an element.
double CriticalLoad(int m, bool moved)
{
    const int nodes = (m + 1) * (m + 1);
    auto id = [&](int i, int j) { return j * (m + 1) + i; };
    XY at(static_cast<std::size_t>(nodes));
    for (int j = 0; j <= m; ++j) {
        for (int i = 0; i <= m; ++i) {
            double x = double(i) / m, y = double(j) / m;
            if (moved && i > 0 && i < m && j > 0 && j < m) {
                x += 0.05 / m * std::sin(7.0 * i + 3.0 * j);
                y += 0.05 / m * std::cos(5.0 * i + 11.0 * j);
            }
            at[std::size_t(id(i, j))] = {x, y};
        }
    }
    Eigen::MatrixXd K = Eigen::MatrixXd::Zero(3 * nodes, 3 * nodes);
    Eigen::MatrixXd G = Eigen::MatrixXd::Zero(3 * nodes, 3 * nodes);
    Bench b;
    ElementStresses unit;
    unit(1, 1) = 1.0;  // Nx = -1: unit compression
    for (int j = 0; j < m; ++j) {
        for (int i = 0; i < m; ++i) {
            const int n[4] = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
            XY xy;
            for (int k : n) {
                xy.push_back(at[std::size_t(k)]);
            }
            const Eigen::MatrixXd ke = b.Form(Bend::ShellQ, xy, {0.01f, 1e6f, 0.3f});
            b.s.ESTIF.Clear(60);
            ElementCoords c = Coords(xy);
            GEOSTQ(b.s, unit, c, 1);
            for (int a = 0; a < 4; ++a) {
                for (int d = 0; d < 4; ++d) {
                    for (int p = 0; p < 3; ++p) {
                        for (int q = 0; q < 3; ++q) {
                            K(3 * n[a] + p, 3 * n[d] + q) += ke(3 * a + p, 3 * d + q);
                            G(3 * n[a] + p, 3 * n[d] + q) -= b.s.ESTIF(6 * a + 3 + p, 6 * d + 3 + q);
                        }
                    }
                }
            }
        }
    }
    std::vector<int> keep;
    for (int j = 0; j <= m; ++j) {
        for (int i = 0; i <= m; ++i) {
            const bool edge = i == 0 || j == 0 || i == m || j == m;
            for (int f = 0; f < 3; ++f) {
                if (!(edge && f == 0)) {
                    keep.push_back(3 * id(i, j) + f);
                }
            }
        }
    }
    const Eigen::Index r = Eigen::Index(keep.size());
    Eigen::MatrixXd Kr(r, r), Gr(r, r);
    for (Eigen::Index a = 0; a < r; ++a) {
        for (Eigen::Index c = 0; c < r; ++c) {
            Kr(a, c) = K(keep[std::size_t(a)], keep[std::size_t(c)]);
            Gr(a, c) = G(keep[std::size_t(a)], keep[std::size_t(c)]);
        }
    }
    // G is semi-definite (no stiffness for the rotations of the subdivided
    // form): solve G x = mu K x for the largest mu = 1 / load.
    const Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> eig(Gr, Kr, Eigen::Ax_lBx);
    if (eig.info() != Eigen::Success) {
        return 0;
    }
    return 1.0 / eig.eigenvalues().maxCoeff();
}

TEST(PlateShellReference, BucklingOfASimplySupportedPlate)
{
    const double D = 1e6 * 1e-6 / (12 * (1 - 0.09));
    const double exact = 4 * std::numbers::pi * std::numbers::pi * D;
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved interior nodes" : "rectangular mesh");
        EXPECT_NEAR(CriticalLoad(8, moved), exact, 0.05 * exact);
        EXPECT_NEAR(CriticalLoad(16, moved), exact, 0.02 * exact);
    }
}

TEST(PlateShellReference, MindlinSlopeResultantsAndTheTwoTriangleRecovery)
{
    // Two triangles against SIGST3 on each: nodes 2 and 4 are their
    // triangle's corner, 1 and 3 the means.
    Bench b;
    const XY xy = kQuad;
    Eigen::VectorXd u(12);
    u << 0.1, 0.2, -0.1, 0.3, -0.2, 0.4, -0.1, 0.5, 0.2, 0.2, -0.3, -0.4;
    b.Displace(u);
    ElementStresses S;
    TwoTriangleResultants(b.s, Coords(xy), kCheck, 7, S);
    Elasticity D;
    DMAT(b.s, 3, 5, D, 1000, 0.25, 0.5);
    auto corners = [&](std::array<int, 3> t) {
        ElementCoords c;
        double d[9];
        for (int a = 0; a < 3; ++a) {
            c(1, a + 1) = xy[std::size_t(t[std::size_t(a)] - 1)][0];
            c(2, a + 1) = xy[std::size_t(t[std::size_t(a)] - 1)][1];
            for (int f = 0; f < 3; ++f) {
                d[3 * a + f] = u(3 * (t[std::size_t(a)] - 1) + f);
            }
        }
        Fixed2<3, 3> M;
        DktCornerMoments(b.s, c, d, D, M);
        return M;
    };
    const Fixed2<3, 3> A = corners({1, 2, 3}), B = corners({1, 3, 4});
    for (int m = 1; m <= 3; ++m) {
        const int col = m == 3 ? 10 : 6 + m;
        EXPECT_NEAR(S(1, col), (A(m, 1) + B(m, 1)) / 2, 1e-12);
        EXPECT_NEAR(S(2, col), A(m, 2), 1e-12);
        EXPECT_NEAR(S(3, col), (A(m, 3) + B(m, 2)) / 2, 1e-12);
        EXPECT_NEAR(S(4, col), B(m, 3), 1e-12);
    }
    // The slope convention, by hand: theta-x = 0.01 x, theta-y = 0.02 y,
    // w = 0.003 x + 0.001 (y - x) gives Mx = -(D11 0.01 + D12 0.02), My =
    // -(D21 0.01 + D22 0.02), Mxy = 0 and the shears D55 (w,y - theta-y),
    // D44 (w,x - theta-x) at the point (0.25, 0.25) of a 4-node plate.
    Bench p;
    const XY sq = kUnitSquare;
    for (int k = 1; k <= 4; ++k) {
        const double x = sq[std::size_t(k - 1)][0], y = sq[std::size_t(k - 1)][1];
        p.s.ELDISPL(3, k) = 0.003 * x + 0.001 * (y - x);
        p.s.ELDISPL(4, k) = 0.01 * x;
        p.s.ELDISPL(5, k) = 0.02 * y;
    }
    ElementStresses R;
    MindlinSlopeResultants(p.s, 1, Coords(sq), 4, D, -0.5, -0.5, 2, 1, R);
    EXPECT_NEAR(R(2, 1), -(D(1, 1) * 0.01 + D(1, 2) * 0.02), 1e-12);
    EXPECT_NEAR(R(2, 2), -(D(2, 1) * 0.01 + D(2, 2) * 0.02), 1e-12);
    EXPECT_NEAR(R(2, 4), 0.0, 1e-12);
    EXPECT_NEAR(R(2, 5), D(5, 5) * (0.001 - 0.02 * 0.25), 1e-9);
    EXPECT_NEAR(R(2, 6), D(4, 4) * (0.002 - 0.01 * 0.25), 1e-9);
}

TEST(PlateShellReference, AClockwiseShellStopsWithTheConnectivityReport)
{
    const XY clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::pair<Bend, const char*> cases[] = {
        {Bend::ShellQ, " Fatal Error QQMAT:Node Connectivity"},
        {Bend::Shell52, " Fatal Error Jac2:Node Connectivity"},
    };
    for (const auto& [routine, text] : cases) {
        Bench b;
        try {
            b.Form(routine, clockwise);
            ADD_FAILURE() << text;
        } catch (const SolverStop& stop) {
            ASSERT_FALSE(stop.Lines().empty());
            EXPECT_NE(stop.Lines()[0].find(text), std::string::npos) << stop.Lines()[0];
            EXPECT_NE(stop.Lines()[0].find(" 7 "), std::string::npos) << stop.Lines()[0];
        }
        b.t9.Rewind();
        std::vector<std::uint8_t> none;
        EXPECT_FALSE(b.t9.ReadRecord(none));
    }
}

}  // namespace
