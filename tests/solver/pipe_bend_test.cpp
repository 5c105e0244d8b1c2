// The pipe bend BENDST: its axes from either kind of third node, the
// triangle it leaves for the assembly, the equivalent loads of its weight and
// free strain, its member-force matrix, and its stops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "bend_test_support.h"
#include "solver/elements/solver_stop.h"

namespace {

using namespace bend_testing;

// A bend in a tilted plane, away from the origin.
Bend Tilted(std::int16_t type, double degrees)
{
    Bend b;
    const double s = std::sqrt(0.5);
    b.type = type;
    b.alpha = degrees * M_PI / 180;
    b.e1 = {s, 0, s};
    b.e2 = {-0.5, s, 0.5};
    b.origin = {1, 2, -3};
    return b;
}

TEST(PipeBend, CornerOrCentreNodeGiveOneMatrixInTheLowerTriangle)
{
    // The quarter bend of radius 2 from the origin along +X to (2, 2, 0):
    // corner (2, 0, 0) for type 2, centre (0, 2, 0) for type 3.
    Bend corner;
    corner.type = 2;
    Bend centre;
    const auto a = Stiffness(corner);
    const auto b = Stiffness(centre);
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            EXPECT_NEAR(a[std::size_t(i)][std::size_t(j)], b[std::size_t(i)][std::size_t(j)],
                        1e-9 * std::fabs(a[0][0]))
                << i << "," << j;
        }
    }
    // Only the lower triangle is written; in-plane and out-of-plane
    // freedoms do not mix when the plane is X-Y.
    const ElementState s = Bendst(centre, 2);
    for (int i = 1; i <= 12; ++i) {
        for (int j = i + 1; j <= 12; ++j) {
            EXPECT_EQ(s.ESTIF(i, j), 0.0) << i << "," << j;
        }
    }
    EXPECT_EQ(s.ESTIF(3, 1), 0.0);
    EXPECT_EQ(s.ESTIF(6, 4), 0.0);
    EXPECT_GT(s.ESTIF(6, 6), 0.0);

    // No shear rigidity given is a shear rigidity of 1E+30.
    Bend rigid = centre;
    rigid.gas = 0;
    Bend huge = centre;
    huge.gas = 1e30f;
    EXPECT_EQ(Stiffness(rigid), Stiffness(huge));
}

TEST(PipeBend, WeightLoadsBalanceTheWeightOfTheArc)
{
    // The twelve equivalent loads of the weight add up to m R alpha a, and
    // their moment about any point is that of the distributed weight
    // (Simpson's rule along the arc). Tolerance 1E-9 relative.
    for (std::int16_t type : {2, 3}) {
        for (double degrees : {40.0, 90.0, 160.0}) {
            const Bend b = Tilted(type, degrees);
            const double alpha = StoredAngle(b);
            const V3 acc{0.5, -9.75, 1.25};
            const ElementState s = Bendst(b, 1, acc);
            const double m = b.mass, r = b.radius;
            const auto nodes = Nodes(b);
            const V3 q{5, -1, 2};  // any point
            V3 force{}, moment{};
            for (int end = 0; end < 2; ++end) {
                const V3 f{s.BENDRES[std::size_t(6 * end)], s.BENDRES[std::size_t(6 * end + 1)],
                           s.BENDRES[std::size_t(6 * end + 2)]};
                const V3 arm{nodes[std::size_t(end)][0] - q[0], nodes[std::size_t(end)][1] - q[1],
                             nodes[std::size_t(end)][2] - q[2]};
                const V3 am = Cross(arm, f);
                for (int k = 0; k < 3; ++k) {
                    force[std::size_t(k)] += f[std::size_t(k)];
                    moment[std::size_t(k)] += am[std::size_t(k)] + s.BENDRES[std::size_t(6 * end + 3 + k)];
                }
            }
            V3 want{};
            const int n = 2000;
            for (int i = 0; i <= n; ++i) {
                const double t = alpha * i / n;
                const double w = (i == 0 || i == n) ? 1 : (i % 2 == 1 ? 4 : 2);
                const V3 p = At(b, r * std::sin(t), r * (1 - std::cos(t)));
                const V3 arm{p[0] - q[0], p[1] - q[1], p[2] - q[2]};
                const V3 c = Cross(arm, {m * acc[0], m * acc[1], m * acc[2]});
                for (int k = 0; k < 3; ++k) {
                    want[std::size_t(k)] += w * c[std::size_t(k)] * (alpha / n) / 3 * r;
                }
            }
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(force[std::size_t(k)], m * r * alpha * acc[std::size_t(k)], 1e-9 * m * r * 10)
                    << type << " " << degrees;
                EXPECT_NEAR(moment[std::size_t(k)], want[std::size_t(k)], 1e-6 * m * r * 10 * 10)
                    << type << " " << degrees << " moment " << k;
            }
        }
    }
}

TEST(PipeBend, LoadsOfEachKindInTheirOwnFreedoms)
{
    Bend b;  // the quarter bend in X-Y: bend axes are global axes
    // Nothing loads the bend: no loads, and a mode-1 call leaves ESTIF alone.
    ElementState none = Bendst(b, 1);
    for (double v : none.BENDRES) {
        EXPECT_EQ(v, 0.0);
    }
    // Acceleration along local x loads the in-plane freedoms 1, 2, 6 of each
    // end, along z the out-of-plane freedoms 3, 4, 5.
    const ElementState inPlane = Bendst(b, 1, {2, 0, 0});
    const ElementState outOfPlane = Bendst(b, 1, {0, 0, 2});
    for (int i = 0; i < 12; ++i) {
        const bool in = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
        EXPECT_EQ(inPlane.BENDRES[std::size_t(i)] != 0.0, in) << i;
        EXPECT_EQ(outOfPlane.BENDRES[std::size_t(i)] != 0.0, !in) << i;
    }
    // A free strain has no resultant, and pushes the ends apart along the
    // chord; a pressure gives the strain pin (OD - t)(1 - 2 nu) / (4 t E).
    const Bend t = Tilted(3, 120);
    const auto nodes = Nodes(t);
    const ElementState strained = Bendst(t, 1, {}, 1e-3f);
    V3 chord{}, sum{};
    for (int k = 0; k < 3; ++k) {
        chord[std::size_t(k)] = nodes[1][std::size_t(k)] - nodes[0][std::size_t(k)];
        sum[std::size_t(k)] = strained.BENDRES[std::size_t(k)] + strained.BENDRES[std::size_t(6 + k)];
        EXPECT_NEAR(sum[std::size_t(k)], 0.0, 1e-9 * std::fabs(strained.BENDRES[0]) + 1e-12);
    }
    EXPECT_GT(Dot({strained.BENDRES[6], strained.BENDRES[7], strained.BENDRES[8]}, chord), 0.0);
    const double eps = double(1e-3f);
    const double pin = eps * 4 * double(t.wall) * double(t.modulus) /
                       ((double(t.od) - double(t.wall)) * (1 - 2 * double(t.nu)));
    const ElementState pressed = Bendst(t, 1, {}, 0, float(pin));
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(pressed.BENDRES[std::size_t(i)], strained.BENDRES[std::size_t(i)],
                    1e-6 * std::fabs(strained.BENDRES[6]))
            << i;
    }
    // A solid bar (OD <= 2t) takes no pressure strain.
    Bend bar = t;
    bar.wall = bar.od / 2;
    for (double v : Bendst(bar, 1, {}, 0, 5.0f).BENDRES) {
        EXPECT_EQ(v, 0.0);
    }
}

TEST(PipeBend, MemberForcesOfRigidMotionsAndOfFixedEnds)
{
    const Bend b = Tilted(2, 70);
    // With U = 0 the forces are the end-load vector; mode 3 fills all of
    // ESTIF.
    const ElementState loaded = Bendst(b, 3, {1, 2, 3}, 1e-4f);
    int filled = 0;
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j <= 12; ++j) {
            filled += loaded.ESTIF(i, j) != 0.0 ? 1 : 0;
        }
    }
    EXPECT_GT(filled, 100);
    // Held at both ends, a lengthening arc is compressed: the axial force at
    // both end sections is negative (tension positive in both end frames),
    // and alike by symmetry.
    const ElementState strained = Bendst(b, 3, {}, 1e-3f);
    EXPECT_LT(strained.BENDRES[0], 0.0);
    EXPECT_NEAR(strained.BENDRES[6], strained.BENDRES[0], 1e-9 * std::fabs(strained.BENDRES[0]));
    // A rigid motion without loads gives no end forces.
    const ElementState rigid = Bendst(b, 3);
    const auto nodes = Nodes(b);
    double largest = 0;
    for (int i = 1; i <= 12; ++i) {
        for (int j = 1; j <= 12; ++j) {
            largest = std::max(largest, std::fabs(rigid.ESTIF(i, j)));
        }
    }
    for (int mode = 0; mode < 6; ++mode) {
        std::array<double, 12> u{};
        for (int end = 0; end < 2; ++end) {
            if (mode < 3) {
                u[std::size_t(6 * end + mode)] = 1;
                continue;
            }
            V3 w{};
            w[std::size_t(mode - 3)] = 1;
            const V3 v = Cross(
                w, {nodes[std::size_t(end)][0], nodes[std::size_t(end)][1], nodes[std::size_t(end)][2]});
            for (int k = 0; k < 3; ++k) {
                u[std::size_t(6 * end + k)] = v[std::size_t(k)];
                u[std::size_t(6 * end + 3 + k)] = w[std::size_t(k)];
            }
        }
        for (int i = 1; i <= 12; ++i) {
            double f = rigid.BENDRES[std::size_t(i - 1)];
            for (int j = 1; j <= 12; ++j) {
                f += rigid.ESTIF(i, j) * u[std::size_t(j - 1)];
            }
            EXPECT_NEAR(f, 0.0, 1e-6 * largest * 5) << "mode " << mode << " force " << i;
        }
    }
}

TEST(PipeBend, BadBendsStopTheRunNamingTheElement)
{
    struct Row {
        const char* what;
        std::function<void(Bend&, ElementState&)> spoil;
        const char* message;
    };
    const Row rows[] = {
        {"type 2 in one line",
         [](Bend& b, ElementState& s) {
             b.type = 2;
             s.XYZ(3, 1) = 1, s.XYZ(3, 2) = 0, s.XYZ(2, 1) = 3, s.XYZ(2, 2) = 0;
         },
         "ERROR IN BEND TRANS"},
        {"type 3 in one line",
         [](Bend&, ElementState& s) { s.XYZ(3, 1) = 1, s.XYZ(3, 2) = 0, s.XYZ(2, 1) = 3, s.XYZ(2, 2) = 0; },
         "ZERO CHORD LENGTH IN BEND"},
        {"third node missing", [](Bend&, ElementState& s) { s.ELNODE(1, 3) = 0; }, "ERROR IN BEND TRANS"},
        {"third node beyond the model", [](Bend&, ElementState& s) { s.ELNODE(1, 3) = 9; },
         "ERROR IN BEND TRANS"},
        {"chord above the diameter", [](Bend& b, ElementState&) { b.radius = 1; }, "BEND CHORD LONGER"},
        {"no radius", [](Bend& b, ElementState&) { b.radius = 0; }, "MUST BE ABOVE ZERO"},
        {"no bending rigidity", [](Bend& b, ElementState&) { b.eio = 0; }, "MUST BE ABOVE ZERO"},
        {"pressure without wall", [](Bend& b, ElementState&) { b.wall = 0; }, "WALL THICKNESS"},
        {"tiny angle",
         [](Bend& b, ElementState& s) {
             b.radius = 1e3;
             b.eii = b.eio = 1e8f;
             b.ea = 1e12f;
             b.gas = 0;
             s.XYZ(2, 1) = 2e-5f, s.XYZ(2, 2) = 0, s.XYZ(3, 1) = 0, s.XYZ(3, 2) = 1e3f;
         },
         "ERROR INVERTING BEND STIFFNESS MATRIX"},
    };
    for (const Row& row : rows) {
        Bend b;  // the quarter bend of radius 2 in X-Y, centre node
        ElementState s = OneElement(Nodes(b), 4, 4);
        row.spoil(b, s);
        solver::CaseVector work;
        work(5) = 1.0f;  // a pressure: the wall matters
        try {
            solver::BENDST(s, 1, 1, Xe1(b), Xe2(b), work);
            ADD_FAILURE() << row.what << ": no stop";
        } catch (const solver::SolverStop& stop) {
            std::string all;
            for (const std::string& l : stop.Lines()) {
                all += l + "\n";
            }
            EXPECT_NE(all.find(row.message), std::string::npos) << row.what << "\n" << all;
            EXPECT_NE(stop.Lines().back().find("Element"), std::string::npos) << row.what;
            EXPECT_NE(stop.Lines().back().find("4"), std::string::npos) << row.what;
            EXPECT_TRUE(stop.Prompt().empty()) << row.what << ": the bend's stops do not pause";
        }
    }
}

}  // namespace
