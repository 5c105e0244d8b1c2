// Adding a prepared component case into the prepared files of a combination.
#include "prep/component_merge.h"

#include <gtest/gtest.h>

#include "common/prepared_loads.h"
#include "common/records.h"
#include "prep/element_listing.h"
#include "prep_test_support.h"

namespace {

using prep_testing::Bytes;

// Checks that merging a component into a combination leaves the target plus the factor times the
// source, first in the prepared load file and its totals, then in the element listing, and that
// absent input raises an error. The fixture sets up a temporary model path whose extensions end in
// the case text, so .14 is merged into .19, .#4 into .#9 and .24 into .29. The tests write these
// files, call the merge and read the target back, since it is updated in place.
class MergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.ModelPath = (tmp / "M").string();
        // Must agree with the two case terms that File() makes and with the count passed when the
        // merged file is read back.
        s.ElementCount = 2;
        s.NodeCount = 3;
        s.CaseText = "4";  // the component
        s.CombText = "9";  // the combination
        // Halves of these small numbers are exact in a float, so the tests can compare with
        // equality instead of a tolerance.
        s.LoadFactor = 0.5f;
    }
    common::PreparedLoadFile File() const
    {
        common::PreparedLoadFile f;
        f.EndLoads = {{1, 1, {}, 2, {}}, {2, 2, {}, 3, {}}};
        f.CaseTerms.resize(2);
        return f;
    }
    testing_support::TempFolder tmp;
    prep::PrepState s;
    // Members are initialised in the order they are declared, so s has to stand before the context
    // built from it.
    prep::PrepContext ctx{s, nullptr, nullptr, prep_testing::FixedTime};
};

TEST_F(MergeTest, LoadFileSectionsAndTotals)
{
    common::PreparedLoadFile source = File(), target = File();
    source.EndLoads[1].Load2 = {2, 4, 6, 8, 10, 12};
    target.EndLoads[1].Load2 = {1, 1, 1, 1, 1, 1};
    source.Acceleration = {0, -10, 0};
    target.Acceleration = {1, 0, 0};
    source.CaseTerms[0] = {2, 4, 6, 8, 10};
    target.CaseTerms[0] = {1, 1, 1, 1, 1};
    // Node 1 is loaded in both files and node 3 twice in the target, to show that entries are not
    // added up by node.
    source.NodalForces = {{1, {2, 0, 0, 0, 0, 0}, 4}, {2, {0, 6, 0, 0, 0, 0}, 0}};
    target.NodalForces = {{3, {1, 0, 0, 0, 0, 0}, 1}, {3, {1, 0, 0, 0, 0, 0}, 1}, {1, {9, 0, 0, 0, 0, 0}, 0}};
    source.PrescribedDisplacements = {{2, {0, 0, 4, 0, 0, 0}}};
    target.ElementForces = {{2, 7}};
    source.CoupleDisplacements = {{1, 3, 8}};
    target.CoupleDisplacements = {{2, 9, 1}};
    source.CoupleSettings = {{1, 5}};
    target.CoupleSettings = {{2, 6}};
    // The initial strains no end load carries add up by element, as section 5.
    source.RecordStrains = {{1, 2}, {2, 4}};
    target.RecordStrains = {{2, 1}};
    common::WritePreparedLoadFile(s.ModelPath + ".14", source);
    common::WritePreparedLoadFile(s.ModelPath + ".19", target);
    common::WriteCaseTotals(s.ModelPath + ".#4", {{10, 0, 0}, "d", "t"});
    common::WriteCaseTotals(s.ModelPath + ".#9", {{1, 2, 3}, "d", "t"});

    prep::MergeComponentLoads(s, ctx);

    const auto m = common::ReadPreparedLoadFile(s.ModelPath + ".19", 2, common::PreparedSections::All);
    EXPECT_EQ(m.EndLoads[0], target.EndLoads[0]);
    EXPECT_EQ(m.EndLoads[1].Load2, (std::array<float, 6>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m.EndLoads[1].Node2, 3);
    EXPECT_EQ(m.Acceleration, (std::array<float, 3>{1, -5, 0}));
    EXPECT_EQ(m.CaseTerms[0], (common::ElementCaseTerms{2, 3, 4, 5, 6}));
    // Two scaled source entries come first, then the three target entries unchanged, the repeated
    // node 3 included.
    ASSERT_EQ(m.NodalForces.size(), 5u);
    EXPECT_EQ(m.NodalForces[0], (common::NodalForceItem{1, {1, 0, 0, 0, 0, 0}, 2}));
    EXPECT_EQ(m.NodalForces[1].Load[1], 3.0f);
    EXPECT_EQ(m.NodalForces[4], target.NodalForces[2]);
    ASSERT_EQ(m.PrescribedDisplacements.size(), 1u);
    EXPECT_EQ(m.PrescribedDisplacements[0].Value[2], 2.0f);
    EXPECT_EQ(m.ElementForces, target.ElementForces);
    EXPECT_EQ(m.CoupleDisplacements, (std::vector<common::CoupleDisplacementItem>{{1, 3, 4}, {2, 9, 1}}));
    // Settings are carried over without the factor: 5 stays 5, while the couple displacement 8
    // above becomes 4.
    EXPECT_EQ(m.CoupleSettings, (std::vector<common::CoupleSettingItem>{{1, 5}, {2, 6}}));
    // Element 1 stands only in the source and gives 0.5 * 2 = 1; element 2 stands in both and
    // gives 1 + 0.5 * 4 = 3.
    EXPECT_EQ(m.RecordStrains, (std::vector<common::RecordStrainItem>{{1, 1}, {2, 3}}));
    const std::string totals = testing_support::TempFolder::Read(s.ModelPath + ".#9");
    // The first total is 1 + 0.5 * 10 = 6. The "d" and "t" of the inputs give way to the date and
    // time of the context's fixed clock.
    EXPECT_EQ(totals, std::string(" 6  2  3\r\n") + prep_testing::kFixedDate + "\r\n" +
                          prep_testing::kFixedTime + "\r\n");
}

TEST_F(MergeTest, ElementListing)
{
    // Element and node counts, then the nodal-force, displacement, point and
    // distributed entry counts.
    auto header = [](const char* desc, float forces, float lists) {
        return Bytes()
            .Text(desc, 55)
            .Text("d", 55)
            .Text("t", 55)
            .F32(2)
            .F32(3)
            .F32(forces)
            .F32(0)
            .F32(lists)
            .F32(lists);
    };
    // Source: element 1 with a body load and a point load; element 2 with a
    // distributed load.
    Bytes source = header("Wave", 2, 1);
    source.I16(1).I16(-1).F32(2).F32(2).F32(4).F32(4).F32(0).F32(0);
    source.I16(-3).I16(1).F32(1.5f).F32(2).F32(0).F32(0).F32(0).F32(0).F32(0);
    source.I16(2).I16(-2).I16(1).F32(0).F32(3).F32(2).F32(2).F32(2).F32(2).F32(2).F32(2);
    // Target: element 1 a pressure record with zero end force; element 2 a
    // pressure record that stays.
    Bytes target = header("Combined", 1, 1);
    target.I16(1).I16(-4).F32(0).F32(5).F32(5);
    target.I16(2).I16(-4).F32(3).F32(1).F32(0);
    tmp.Write("M.24", source.Str());
    tmp.Write("M.29", target.Str());

    prep::MergeComponentElementLoads(s);

    // The title is the target's, and the entry counts are plain sums without the factor: 2 + 1
    // forces, 1 + 1 in both lists.
    Bytes expected = header("Combined", 3, 2);
    expected.I16(1).I16(-1).F32(1).F32(1).F32(2).F32(2).F32(0).F32(0);
    // Only the load values are halved, 2 to 1; the 1.5 before them stays. Element 1's pressure
    // record from the target, with its zero end force, is dropped.
    expected.I16(-3).I16(1).F32(1.5f).F32(1).F32(0).F32(0).F32(0).F32(0).F32(0);
    // Neither file has a body load for element 2, yet the merged element still opens with a body
    // record, filled with six zero floats.
    expected.I16(2).I16(-1).Zeros(24);
    expected.I16(-2).I16(1).F32(0).F32(3).F32(1).F32(1).F32(1).F32(1).F32(1).F32(1);
    expected.I16(-4).F32(3).F32(1).F32(0);
    EXPECT_EQ(testing_support::TempFolder::Read(tmp / "M.29"), expected.Str());
    // No temporary file may stay behind beside the merged listing.
    EXPECT_FALSE(std::filesystem::exists(tmp / "M.tmp"));
}

TEST_F(MergeTest, MissingFilesAreReported)
{
    // Only the target load file exists here, so the first merge lacks its source and the second
    // lacks both listings.
    common::WritePreparedLoadFile(s.ModelPath + ".19", File());
    EXPECT_THROW(prep::MergeComponentLoads(s, ctx), prep::PrepError);
    EXPECT_THROW(prep::MergeComponentElementLoads(s), prep::PrepError);
}

}  // namespace
