// The beam stress scan on a model saved by the main program, against stresses
// worked by hand from the section values of the definition text.
#include "graph/beam_scan.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/graph/history_fixture.h"

namespace {

using graph_test::UserFolder;

class BeamScan : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new UserFolder("beams");
        ASSERT_TRUE(folder->SaveModel(graph_test::kBeamModel));
        graph::LoadBeamSections(model, folder->ModelPath());
    }
    static void TearDownTestSuite()
    {
        model.PipeFile.reset();
        delete folder;
        folder = nullptr;
    }

    // Component c of element e under the forces given (F1..F12, Nc, p).
    static float Stress(int e, int c, std::array<float, 14> f)
    {
        graph::LoadFittingFactors(model, e);
        return graph::ScanBeamStress(model, e, c, f);
    }
    static std::array<float, 14> Forces(std::initializer_list<std::pair<int, float>> set)
    {
        std::array<float, 14> f{};
        for (const auto& [i, v] : set) {
            f[i - 1] = v;
        }
        return f;
    }

    static UserFolder* folder;
    static graph::BeamModel model;
};

UserFolder* BeamScan::folder = nullptr;
graph::BeamModel BeamScan::model;

TEST_F(BeamScan, ReadsTheSavedTables)
{
    EXPECT_EQ(model.counts.ElementCount, 6);
    EXPECT_EQ(model.counts.GeomCount, 8);
    EXPECT_EQ(model.ElemTaper[4], -7);
    EXPECT_FLOAT_EQ(model.GeomArea[1], 0.006f);
    EXPECT_FLOAT_EQ(model.GeomOD[7], 0.3f);
    EXPECT_FLOAT_EQ(model.GeomStressPtY[2][0], 0.13f);
    EXPECT_FLOAT_EQ(model.GeomStressPtZ[2][1], -0.05f);
    EXPECT_FLOAT_EQ(model.GeomTorsionStressMod[2], 0.0002f);
    EXPECT_FLOAT_EQ(model.MatYield[1], 2.5e8f);
    EXPECT_FLOAT_EQ(model.MatYield[2], 1e12f);  // 0 in the model
    EXPECT_FLOAT_EQ(model.GeomArea[3], 1e15f);  // an empty code
    EXPECT_TRUE(model.PipeFile.has_value());
}

TEST_F(BeamScan, TubeStresses)
{
    // Axial force alone: von Mises is the axial stress.
    const float ax = -(-600.0f) / 0.006f;
    EXPECT_NEAR(Stress(1, 1, Forces({{1, -600}})), ax, 1e-9 * ax);
    EXPECT_NEAR(Stress(1, 13, Forces({{1, -600}})), std::fabs(ax), 1e-9 * ax);
    EXPECT_FLOAT_EQ(Stress(1, 2, Forces({{1, -600}})), 1e-10f);

    // Bending about both axes with internal pressure: the worse fibre.
    const double bz = 0.1 * 40 / 3e-5, by = -30 * 0.1 / 3e-5, b = std::hypot(by, bz);
    const double hs = 0.2 * 2e6 / 2 / 0.01;
    const double worst = std::max(std::sqrt(b * b - b * hs + hs * hs), std::sqrt(b * b + b * hs + hs * hs));
    const auto f = Forces({{5, 30}, {6, 40}, {14, 2e6f}});
    EXPECT_NEAR(Stress(1, 13, f), worst, 1e-5 * worst);
    EXPECT_NEAR(Stress(1, 15, f), b, 1e-5 * b);  // combined bending
    EXPECT_NEAR(Stress(1, 16, f), hs, 1e-5 * hs);

    // The larger end for component 23, each end at its own point.
    const auto ends = Forces({{1, -600}, {7, 1200}});
    EXPECT_NEAR(Stress(1, 23, ends), 1200 / 0.006, 0.2);
    EXPECT_NEAR(Stress(1, 24, ends), 1200 / 0.006 / 2.5e8, 1e-9);
}

TEST_F(BeamScan, FourPointSectionTakesItsWorstPoint)
{
    // Bending about Y alone: all four points alike, the first is taken.
    EXPECT_NEAR(Stress(2, 5, Forces({{5, 10}})), -10 * 0.05 / 6e-6, 0.2);
    // With bending about Z the third point (Y .13, Z -.05) is the worst; the
    // fourth is as bad and comes later.
    const double by3 = -10 * -0.05 / 6e-6, bz3 = 0.13 * 5 / 5e-5;
    EXPECT_NEAR(Stress(2, 13, Forces({{5, 10}, {6, 5}})), by3 + bz3, 0.2);
    EXPECT_NEAR(Stress(2, 5, Forces({{5, 10}, {6, 5}})), by3, 0.2);
    EXPECT_NEAR(Stress(2, 6, Forces({{5, 10}, {6, 5}})), bz3, 0.2);
}

TEST_F(BeamScan, FittingFactorsTaperAndMissingValues)
{
    // Factors at end 2 of element 3 (in-plane 2, out-of-plane 3) scale the
    // end-2 bending only.
    const auto m = Forces({{6, 40}, {12, 40}});
    EXPECT_NEAR(Stress(3, 6, m), Stress(1, 6, m), 1e-3);
    EXPECT_NEAR(Stress(3, 12, m), 2 * Stress(1, 12, m), 0.2);
    EXPECT_NEAR(Stress(1, 12, m), -40 * 0.1 / 3e-5, 0.2);
    const auto my = Forces({{11, 30}});
    EXPECT_NEAR(Stress(3, 11, my), 3 * Stress(1, 11, my), 0.2);

    // Taper -7: end 2 on section 7.
    EXPECT_NEAR(Stress(4, 7, Forces({{7, 900}})), 900 / 0.018, 0.2);
    EXPECT_NEAR(Stress(1, 7, Forces({{7, 900}})), 900 / 0.006, 0.2);

    // Yield 0: the ratio over 1e12, and the element is marked.
    const float vm = Stress(5, 13, Forces({{1, -600}}));
    EXPECT_FLOAT_EQ(Stress(5, 14, Forces({{1, -600}})), vm / 1e12f);
    EXPECT_TRUE(graph::UsesSubstitutes(model, 5, 14));
    EXPECT_FALSE(graph::UsesSubstitutes(model, 5, 13));
    EXPECT_FALSE(graph::UsesSubstitutes(model, 1, 24));

    // End 2 of element 6 has no wall: no hoop stress there, and no division
    // by zero; its area is missing and the element is marked.
    const auto p = Forces({{14, 1e6f}});
    EXPECT_EQ(Stress(6, 22, p), 0.0f);
    EXPECT_NEAR(Stress(6, 16, p), 1e7, 1);
    EXPECT_TRUE(graph::UsesSubstitutes(model, 6, 13));
}

TEST(ComponentTitles, ByComponentAndEnd)
{
    struct Case {
        int component;
        int aft;
        const char* stress;
    };
    for (const Case& c :
         {Case{13, 0, "VM Stress Fore"}, Case{22, 1, "Hoop Stress Aft"}, Case{23, 1, "VM Stress Fore&Aft"},
          Case{23, 0, "VM Stress Fore"}, Case{7, 1, "Axial Stress Aft"}, Case{17, 1, "kept"}}) {
        EXPECT_EQ(graph::StressComponentTitle(c.component, static_cast<std::int16_t>(c.aft), "kept"),
                  c.stress);
    }
    EXPECT_EQ(graph::ForceComponentTitle(6, ""), "Bending Z Fore");
    EXPECT_EQ(graph::ForceComponentTitle(10, ""), "Torsion Aft");
    EXPECT_EQ(graph::ForceComponentTitle(13, "kept"), "kept");
}

}  // namespace
