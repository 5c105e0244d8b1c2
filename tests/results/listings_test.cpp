// The node and couple listings, the element tables, the deformed axes and the
// modal file, against files from the generator; the lines are worked by hand.
#include "app/results/result_listings.h"

#include <gtest/gtest.h>

#include "app/model/store/model_store.h"
#include "app/results/element_tables.h"
#include "common/prompter.h"
#include "common/text.h"
#include "results_fixture.h"

namespace {

using namespace results;
using results_testing::Generated;
namespace fs = std::filesystem;

const Generated& ListingFiles()
{
    // Case 3: twelve nodes, restraint entries at nodes 12, 5 and 12, a
    // prescribed displacement at node 2, two couples, two modes, the tables.
    static const Generated g({
        {3,
         "--elements 10 --nodes 12 --restraints 3 --couples 2 --presc 1 --modal 2 --etable --axes "
         "--disp-of 12:0.0012,-0.0005,0,0.0001,0,0 --reaction-of 1:1200,-3400,0,24000,0,1200 "
         "--reaction-nodes 12,5,12"},
        // Case 4: the same, but reaction record 2 names node 6, which the
        // model does not restrain.
        {4, "--elements 10 --nodes 12 --restraints 3 --couples 2 --presc 1 --reaction-nodes 12,6,12"},
    });
    return g;
}

class Listings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ListingFiles().status, 0);
        store.ModelPath = ListingFiles().ModelPath();
        store.ElementCount = 10;
        store.NodeCount = 12;
        store.RestCount = 3;
        store.CoupleCount = 2;
        store.NodeDefined.Resize(0, 12);
        for (int n = 1; n <= 12; ++n) {
            store.NodeDefined[n] = n == 7 ? 0 : 1;  // node 7 is not defined
        }
        store.RestNode.Resize(0, 3);
        store.RestNode[1] = 12;
        store.RestNode[2] = 5;
        store.RestNode[3] = 12;
        store.CoupleNode1.Resize(0, 2);
        store.CoupleNode2.Resize(0, 2);
        store.CoupleProp.Resize(0, 2);
        store.CoupleNode1[1] = 5, store.CoupleNode2[1] = 9, store.CoupleProp[1] = 1;
        store.CoupleNode1[2] = 7, store.CoupleNode2[2] = 7, store.CoupleProp[2] = 2;
        store.StabFlag.Resize(0, 2);
        store.StabFlag[1] = 0;
        store.StabFlag[2] = 3;
        store.ETableValues.Resize(0, 1, 0, 10);
        ASSERT_EQ(file.ReadHeader(ResultsFile::PathOf(store.ModelPath, 3), CountsOf(store)),
                  ResultsFile::Header::Read);
    }
    ListingInput In(bool eng) const { return {store, file, 3, eng}; }

    model::ModelStore store;
    ResultsFile file;
    common::ScriptedPrompter prompter;
};

TEST_F(Listings, NodeDisplacements)
{
    EXPECT_EQ(ListNodeDisplacements(In(false), 12),
              (std::vector<std::string>{
                  "12     1.200E-03 -5.000E-04  0.000E+00  1.000E-04  0.000E+00  0.000E+00   3"}));
    EXPECT_EQ(ListNodeDisplacements(In(true), 12),
              (std::vector<std::string>{
                  "12         1.200     -0.500      0.000    0.00010    0.00000    0.00000   3"}));
    // Inch units: translations as stored.
    store.InchUnits = 1;
    EXPECT_EQ(ListNodeDisplacements(In(true), 12)[0].substr(0, 27), "12         0.001     -0.001");
    // Nodes that are not there list nothing.
    EXPECT_TRUE(ListNodeDisplacements(In(false), 7).empty());
    EXPECT_TRUE(ListNodeDisplacements(In(false), 13).empty());
    EXPECT_TRUE(ListNodeDisplacements(In(false), 0).empty());

    // Relative to node 12 itself: zero translations, rotations as read.
    ListingInput relative = In(false);
    relative.deflRefNode = 12;
    EXPECT_EQ(ListNodeDisplacements(relative, 12),
              (std::vector<std::string>{
                  "12     0.000E+00  0.000E+00  0.000E+00  1.000E-04  0.000E+00  0.000E+00   3"}));

    // A mode shape: node 3 of mode 2, from the modal file.
    ModalResultsFile modal(ModalResultsFile::PathOf(store.ModelPath, " 3"));
    EXPECT_EQ(modal.ModeCount(), 2);
    EXPECT_EQ(modal.Eigenvalues()[1], 25.0);
    ListingInput mode = In(false);
    mode.modal = &modal;
    mode.mode = 2;
    const auto& g = ListingFiles().Of(3);
    const std::string line = ListNodeDisplacements(mode, 3).at(0);
    EXPECT_EQ(line.substr(0, 16), "3      2.030E+00");
    EXPECT_EQ(std::stof(line.substr(60, 11)),
              std::stof(common::FormatSingle(g.Real("Mode[2,3,6]"), "0.000E+00")));
    EXPECT_THROW(modal.GetModalDisplacement(13, 1), ResultsError);
}

TEST_F(Listings, AReactionRecordOfAnotherNodeIsDamage)
{
    const std::string path = ResultsFile::PathOf(store.ModelPath, 4);
    ASSERT_EQ(file.ReadHeader(path, CountsOf(store)), ResultsFile::Header::Read);
    EXPECT_EQ(ListReactions(In(false), 12).size(), 2u);
    try {
        ListReactions(In(false), 5);
        ADD_FAILURE() << "a reaction of node 6 was listed for node 5";
    } catch (const ResultsError& e) {
        EXPECT_EQ(std::string(e.what()), "The results file " + path +
                                             " is damaged or incomplete: reaction record 2 names node 6, "
                                             "but restraint 2 of the model restrains node 5");
    }
}

TEST_F(Listings, ReactionsAndPrescribedDisplacements)
{
    // Node 12 has two restraint entries: two lines, in entry order.
    EXPECT_EQ(ListReactions(In(false), 12),
              (std::vector<std::string>{
                  "12    1.200E+03 -3.400E+03  0.000E+00  2.400E+04  0.000E+00  1.200E+03   3",
                  "12    1.510E+02  1.520E+02  1.530E+02  1.540E+02  1.550E+02  1.560E+02   3"}));
    // Engineer's units in inch: forces / 1000, moments / 12000.
    store.InchUnits = 1;
    EXPECT_EQ(ListReactions(In(true), 12)[0],
              "12         1.20      -3.40       0.00       2.00       0.00       0.10   3");
    EXPECT_TRUE(ListReactions(In(false), 3).empty());
    EXPECT_EQ(ListPrescribedDisplacements(In(false), 2),
              (std::vector<std::string>{
                  "2     5.100E-01  5.200E-01  5.300E-01  5.400E-01  5.500E-01  5.600E-01   3"}));
    EXPECT_TRUE(ListPrescribedDisplacements(In(false), 3).empty());
}

TEST_F(Listings, CoupleForces)
{
    // Type value 0, nodes 5 and 9: end 1 reversed, then end 2 under node 9.
    EXPECT_EQ(ListCoupleForces(In(false), 1),
              (std::vector<std::string>{
                  "1        5       -7.125E+00 -7.250E+00 -7.375E+00 -7.500E+00 -7.625E+00 -7.750E+00  3",
                  "         9        7.875E+00  8.000E+00  8.125E+00  8.250E+00  8.375E+00  8.500E+00  3"}));
    // Another type with both nodes equal: one line, six blanks for node 2.
    EXPECT_EQ(ListCoupleForces(In(false), 2),
              (std::vector<std::string>{
                  "2        7       -1.413E+01 -1.425E+01 -1.438E+01 -1.450E+01 -1.463E+01 -1.475E+01  3"}));
    EXPECT_TRUE(ListCoupleForces(In(false), 3).empty());
}

TEST_F(Listings, ElementTablesAndDeformedAxes)
{
    const auto& g = ListingFiles().Of(3);
    for (int e = 0; e <= 10; ++e) {
        store.ETableValues(0, e) = -1;
        store.ETableValues(1, e) = -1;
    }
    // The text table lists elements 4 and 9 only; 4's group runs across a line end.
    ASSERT_TRUE(LoadElementTable(store, prompter, 3, 5, 2, 0));
    EXPECT_EQ(store.ETableValues(0, 4), 1.5f);
    EXPECT_EQ(store.ETableValues(1, 4), 2.5f);
    EXPECT_EQ(store.ETableValues(0, 9), -3.0f);
    EXPECT_EQ(store.ETableValues(1, 9), 4.25f);
    EXPECT_EQ(store.ETableValues(0, 5), -1.0f);
    // Binary stress table: fields 3 and 7, or 5 and 9 on the major axis; strains 4 and 8.
    struct Case {
        std::int16_t kind, axis;
        int f0, f1;
    };
    for (const Case& c : {Case{3, 0, 3, 7}, Case{3, 1, 5, 9}, Case{4, 2, 4, 8}, Case{4, 1, 6, 10}}) {
        ASSERT_TRUE(LoadElementTable(store, prompter, 3, c.kind, 2, c.axis));
        for (int e = 1; e <= 10; ++e) {
            EXPECT_EQ(store.ETableValues(0, e), g.Real(results_testing::Key("ETab", e, c.f0)));
            EXPECT_EQ(store.ETableValues(1, e), g.Real(results_testing::Key("ETab", e, c.f1)));
        }
    }
    EXPECT_TRUE(prompter.Messages().empty());

    // Label 0 is stored in slot 0; a label above the elements stops the load.
    std::ofstream(store.ModelPath + ".~ETAB.6.3") << "0 7 8\n3 1 2\n11 5 5\n4 9 9\n";
    EXPECT_FALSE(LoadElementTable(store, prompter, 3, 5, 6, 0));
    EXPECT_EQ(store.ETableValues(0, 0), 7.0f);
    EXPECT_EQ(store.ETableValues(1, 3), 2.0f);
    EXPECT_NE(store.ETableValues(0, 4), 9.0f);
    EXPECT_EQ(prompter.Messages().back(), "Error in ETable");
    EXPECT_FALSE(LoadElementTable(store, prompter, 3, 5, 7, 0));
    EXPECT_EQ(prompter.Messages().back(), "ETable 7 does not exists");
    EXPECT_FALSE(LoadElementTable(store, prompter, 4, 3, 2, 0));
    EXPECT_EQ(prompter.Messages().back(), "ETable does not exists");
    // A binary table shorter than the model: an error, the earlier elements kept.
    const std::string binary = testing_support::TempFolder::Read(store.ModelPath + ".~ETAB.1.3");
    std::ofstream(store.ModelPath + ".~ETAB.1.5", std::ios::binary) << binary.substr(0, 40 * 4);
    EXPECT_FALSE(LoadElementTable(store, prompter, 5, 3, 2, 0));
    EXPECT_EQ(prompter.Messages().back(), "Error in ETable");
    EXPECT_EQ(store.ETableValues(0, 4), g.Real("ETab[4,3]"));

    // Deformed axes: local axis by row, global component by column.
    DeformedAxesFile axes;
    EXPECT_FALSE(axes.Open(store.ModelPath, 3, false));
    ASSERT_TRUE(axes.Open(store.ModelPath, 3, true));
    const auto m = axes.Axes(2);
    ASSERT_TRUE(m);
    EXPECT_EQ((*m)[0][0], g.Real("Axes[2,1]"));
    EXPECT_EQ((*m)[1][0], g.Real("Axes[2,2]"));
    EXPECT_EQ((*m)[0][1], g.Real("Axes[2,4]"));
    EXPECT_EQ((*m)[2][2], g.Real("Axes[2,9]"));
    EXPECT_FALSE(axes.Axes(11));
    // Not on the deformed geometry: an open file is closed.
    EXPECT_FALSE(axes.Open(store.ModelPath, 3, false));
    EXPECT_FALSE(axes.IsOpen());
}

}  // namespace
