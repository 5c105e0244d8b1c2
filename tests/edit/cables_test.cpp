// The cable catenary against closed forms worked here: the inextensible
// and the elastic level catenary, the vertical balance of an inclined cable,
// the chord stiffness as the inverse of the closed form's flexibility, the
// curvature's floor, and the lay integration (T = T0 + w dY).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/edit/cables.h"

namespace {

edit::CableState Cable(float spanH, float spanV, float length, float w, float ea, int subs)
{
    edit::CableState c;
    c.CableSpanH = spanH;
    c.CableSpanV = spanV == 0 ? 0.0001f : spanV;
    c.CableLength = length;
    c.CableWeight = w;
    c.CableArea = 1;
    c.CableModulus = ea;
    c.NewPoints(subs + 1);
    return c;
}

// Bisection of f on [lo, hi] (f changes sign there).
double Root(const std::function<double(double)>& f, double lo, double hi)
{
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        ((f(lo) < 0) == (f(mid) < 0) ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Level elastic catenary (Irvine, Cable Structures): span =
// 2 (H / w) asinh(wL / 2H) + H L / EA; V = wL / 2 at each end. With EA
// infinite, 110 = 2a sinh(50 / a), H = wa = 654.96 for w = 10.
TEST(Cables, LevelCatenaryMatchesClosedForms)
{
    const double w = 10, L = 110, span = 100;
    for (double ea : {1e30, 2e5}) {
        edit::CableState c = Cable(float(span), 0, float(L), float(w), float(ea), 10);
        ASSERT_TRUE(edit::SolveCatenary(c, ea == 1e30 ? 1 : 0)) << ea;
        const double H = Root(
            [&](double h) { return 2 * (h / w) * std::asinh(w * L / (2 * h)) + h * L / ea - span; }, 1, 1e5);
        if (ea == 1e30) {
            EXPECT_NEAR(H, 654.96, 0.01);
        }
        EXPECT_NEAR(std::fabs(c.CableEndForces[0]), H, 1e-4 * H) << ea;
        EXPECT_NEAR(std::fabs(c.CableEndForces[2]), H, 1e-4 * H) << ea;
        EXPECT_NEAR(c.CableEndForces[1], w * L / 2, 1e-3) << ea;
        EXPECT_NEAR(c.CableEndForces[3], w * L / 2, 1e-3) << ea;
        // The points run from node 1 to node 2 although the level cable is
        // solved from node 2; the sag is symmetric.
        EXPECT_NEAR(c.CablePoints[1][0], 0, 1e-3);
        EXPECT_NEAR(c.CablePoints[11][0], span, 1e-3);
        EXPECT_NEAR(c.CablePoints[11][1], 0, 1e-3);
        EXPECT_NEAR(c.CablePoints[3][1], c.CablePoints[9][1], 1e-3);
        EXPECT_LT(c.CablePoints[6][1], -10);
    }
}

// Inclined cables, either end higher: the supports carry the whole weight.
TEST(Cables, InclinedCablesCarryTheirWeight)
{
    const float w = 25, L = 80;
    for (float spanV : {30.0f, -30.0f, 60.0f}) {
        edit::CableState c = Cable(50, spanV, L, w, 1e9f, 8);
        edit::SolveCatenary(c, 0);
        EXPECT_TRUE(c.Converged) << spanV;
        EXPECT_NEAR(c.CableEndForces[1] + c.CableEndForces[3], w * L, 1e-3 * w * L) << spanV;
        EXPECT_NEAR(c.CableEndForces[0], -c.CableEndForces[2], 1e-3) << spanV;
        EXPECT_NEAR(c.CablePoints[9][0], 50, 1e-2) << spanV;
        EXPECT_NEAR(c.CablePoints[9][1], spanV, 1e-2) << spanV;
    }
}

// A taut cable far shorter than its chord cannot close: after 11 passes
// the solve says it did not converge.
TEST(Cables, NonConvergenceIsReported)
{
    edit::CableState c = Cable(100, 0, 50, 10, 1e30f, 4);
    EXPECT_FALSE(edit::SolveCatenary(c, 1));
    EXPECT_FALSE(c.Converged);
}

// The chord stiffness of the level elastic cable: the closed form's span
// l(H, V) and height h(H, V) differentiated numerically in the test give
// the flexibility; its inverse matches K(7..8, 7..8) within 1e-3.
TEST(Cables, StiffnessIsTheInverseFlexibility)
{
    const double w = 10, L = 110, ea = 2e6;
    for (float spanV : {0.0f, -20.0f, 30.0f}) {
        edit::CableState c = Cable(100, spanV, float(L), float(w), float(ea), 10);
        edit::SolveCatenary(c, 0);
        edit::EvaluateCableStiffness(c);
        // Closed form from the lower end (Irvine): forces H, V at the end at
        // s = L, with V0 = V - wL at the other end.
        auto spans = [&](double H, double V) {
            const double v0 = V - w * L;
            const double l = H * L / ea + (H / w) * (std::asinh(V / H) - std::asinh(v0 / H));
            const double h = (V * V - v0 * v0) / (2 * ea * w) +
                             (std::sqrt(H * H + V * V) - std::sqrt(H * H + v0 * v0)) / w;
            return std::array<double, 2>{l, h};
        };
        const double H = std::fabs(c.CableEndForces[2]), V = c.CableEndForces[3];
        const double e = 1e-3;
        const auto a = spans(H, V), dh = spans(H + e, V), dv = spans(H, V + e);
        const double f11 = (dh[0] - a[0]) / e, f21 = (dh[1] - a[1]) / e;
        const double f12 = (dv[0] - a[0]) / e, f22 = (dv[1] - a[1]) / e;
        const double det = f11 * f22 - f12 * f21;
        const double k11 = f22 / det, k22 = f11 / det, k12 = -(f12 + f21) / 2 / det;
        const auto& K = c.CableStiffness;
        // Forward differences over 0.0001 of the span: 1e-3 on the level
        // cable, 3e-3 on the inclined ones.
        const double tol = spanV == 0 ? 1e-3 : 3e-3;
        EXPECT_NEAR(K[7][7], k11, tol * std::fabs(k11)) << spanV;
        EXPECT_NEAR(K[8][8], k22, tol * std::fabs(k22)) << spanV;
        EXPECT_NEAR(K[7][8], k12, tol * std::fabs(k11)) << spanV;
        EXPECT_EQ(K[7][8], K[8][7]);
        EXPECT_EQ(K[1][1], K[7][7]);
        EXPECT_EQ(K[1][7], -K[7][7]);
        EXPECT_EQ(K[2][8], -K[8][8]);
    }
}

TEST(Cables, CurvatureFloorWithFewPointsAndArcOtherwise)
{
    edit::CableState few = Cable(100, 0, 110, 10, 1e30f, 2);
    edit::SolveCatenary(few, 1);
    EXPECT_FLOAT_EQ(edit::CatenaryCurvature(few, {0, 0, 0}), 0.0001f);
    EXPECT_FLOAT_EQ(1 / edit::CatenaryCurvature(few, {0, 0, 0}), 10000.0f);
    // The curvature of y = a cosh(x / a) is largest at the bottom: 1 / a.
    edit::CableState c = Cable(100, 0, 110, 10, 1e30f, 100);
    edit::SolveCatenary(c, 1);
    c.PlanCosX = 0.6f, c.PlanCosZ = 0.8f;
    const double a = std::fabs(c.CableEndForces[0]) / 10;
    EXPECT_NEAR(edit::CatenaryCurvature(c, {5, 6, 7}), 1 / a, 2e-3 / a);
}

// A cable leaving the bottom horizontally: T = T0 + w y along it.
TEST(Cables, LayReachesTheHeight)
{
    struct Case {
        float t0, w, dY;
    };
    for (const Case& k : {Case{50e3f, 500, 100}, Case{0, 500, 100}, Case{5e6f, 500, 100}}) {
        const edit::LayResult r = edit::LayCatenary(k.t0, k.w, k.dY);
        ASSERT_TRUE(r.reached) << k.t0;
        const double t0 = k.t0 == 0 ? k.w : k.t0;
        EXPECT_NEAR(r.topTension, t0 + k.w * k.dY, 1e-3 * (t0 + k.w * k.dY)) << k.t0;
        EXPECT_GE(r.length, k.dY) << k.t0;
        // Closed form: offset = a asinh(tan(top angle)) with a = T0 / w.
        const double a = t0 / k.w;
        EXPECT_NEAR(r.offset, a * std::asinh(std::tan(r.topAngle)), 0.01 * r.offset + 0.2) << k.t0;
    }
    const edit::LayResult none = edit::LayCatenary(1000, 0, 10);
    EXPECT_FALSE(none.reached);
    EXPECT_FALSE(none.message.empty());
}

}  // namespace
