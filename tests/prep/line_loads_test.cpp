// The pieces of the element load steps that stand on their own: the weight
// of a pipe bend and the projected loads.
#include "prep/line_loads.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LineLoadsTest, BendWeightIsTheWeightOfItsArc)
{
    const double pi = 3.141592654;
    struct Case {
        const char* what;
        float chord, radius;
        double arc;  // expected arc length; 0 for no weight
    };
    const Case cases[] = {
        {"quarter circle", float(std::sqrt(2.0)), 1.0f, pi / 2},
        {"third of a circle", float(std::sqrt(3.0)), 1.0f, 2 * pi / 3},
        {"half circle: the chord is the diameter", 2.0f, 1.0f, pi},
        {"half circle, chord a rounding above the diameter", 2.0000002f, 1.0f, pi},
        {"radius shorter than half the chord", 2.5f, 1.0f, 0},
        {"no radius", 1.0f, 0.0f, 0},
        {"no chord", 0.0f, 1.0f, 0},
    };
    const float area = 0.005f, density = 8000.0f, factor = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(prep::BendWeight(area, density, c.chord, factor, c.radius),
                    area * density * factor * c.arc, 1e-4 * area * density * factor * pi);
    }
}

TEST(LineLoadsTest, ProjectedLoadsActOnTheProjectedLength)
{
    prep::MemberRecord alongX{2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 0, {}};
    prep::MemberRecord alongY{2.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, {}};
    prep::MemberRecord slope{2.0f, 0.6f, 0.8f, 0.0f, 0.0f, 0, 0, {}};
    const std::array<float, 6> v = {0, 0, -10, -20, 0, 0};  // Y only, growing

    const auto x = prep::EntryIntensities(3, v, prep::ProjectionFactorsOf(alongX));
    EXPECT_FLOAT_EQ(x.Start[1], -10.0f);
    EXPECT_FLOAT_EQ(x.End[1], -20.0f);
    EXPECT_FLOAT_EQ(prep::EntryMassLine(x, 0.0f, 2.0f, 2.0f), 15.0f);

    const auto y = prep::EntryIntensities(3, v, prep::ProjectionFactorsOf(alongY));
    EXPECT_EQ(y.Start[1], 0.0f);
    EXPECT_EQ(prep::EntryMassLine(y, 0.0f, 2.0f, 2.0f), 0.0f);

    const auto s = prep::EntryIntensities(3, v, prep::ProjectionFactorsOf(slope));
    EXPECT_FLOAT_EQ(s.End[1], -12.0f);  // the horizontal share 0.6
    // Given as entered (code 1), over half the member: half the mean.
    const auto g = prep::EntryIntensities(1, v, prep::ProjectionFactorsOf(slope));
    EXPECT_FLOAT_EQ(g.End[1], -20.0f);
    EXPECT_FLOAT_EQ(prep::EntryMassLine(g, 0.5f, 1.5f, 2.0f), 7.5f);
}

TEST(LineLoadsTest, PointLoadsInMemberOrGlobalAxes)
{
    prep::MemberWork w;
    w.Member = {3.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0, 0, {}};
    prep::MemberTransform(w);
    const prep::Six global = {5, 0, 0, 0, 0, 0};  // along global X
    // A column along Y: global X is member -y.
    const auto rotated = prep::PointLoadToLocal(w.MemberRot, 1, global);
    ASSERT_TRUE(rotated.has_value());
    EXPECT_NEAR((*rotated)[prep::kFy], -5.0f, 1e-6);
    EXPECT_NEAR((*rotated)[prep::kFx], 0.0f, 1e-6);
    EXPECT_EQ(*prep::PointLoadToLocal(w.MemberRot, 2, global), global);
    EXPECT_FALSE(prep::PointLoadToLocal(w.MemberRot, 4, global).has_value());
    EXPECT_FALSE(prep::PointLoadCoefficientsOf(4, 1.0f, 3.0f).has_value());
}

}  // namespace
