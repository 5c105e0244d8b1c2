// The rule every merging program reads a combination by: where the case
// merged from the cases cannot be the factored sum of their own solutions,
// each item is named with its cases. The expected texts are the notices as
// written for each row.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/load_superposition.h"

namespace {

// One load case as text lines plus the factor the combination gives it. It carries no number of
// its own: its place in Row::cases, counted from 1, becomes the name the notices print.
struct Case {
    std::vector<std::string> lines;
    float factor;
};

// A row is one combination and the exact notices it must bring. An empty items list is a real
// expectation: the merged case equals the factored sum, so nothing may be named.
struct Row {
    const char* what;
    std::vector<Case> cases;  // load cases 1, 2, ... in order
    std::vector<std::string> items;
    // Left out by most rows, which then run with no freedom restrained. Freedoms count from 1 in
    // the order of the ND fields, so {5, 2} is Ty of node 5 and {5, 1} its Tx.
    std::set<std::pair<int, int>> restrained = {};  // (node, freedom) the model holds
};

// Nodes 1-9, beams 1-3 of property code 1, one couple: the model each case's
// lines are judged against, as every reader judges them.
common::CaseModelView Model()
{
    // The counts are the bounds the rows play against: node 12 and element 7 lie outside them, so
    // lines on those items must neither hold nor load. Both callbacks give fixed answers, which
    // makes all three beams the same type. Raising a count can turn a silent row into one that
    // expects a notice.
    common::CaseModelView v{.NodeCount = 9, .ElementCount = 3, .GeomCount = 1, .CoupleCount = 1};
    v.ElementType = [](int) { return 0; };
    v.LineElementCodes = [] { return std::vector<char>{0, 1}; };
    return v;
}

// Each row goes through NotFactoredSumItems as a whole combination. Two rules are exercised: a
// freedom held by ND in one case but free in another that loads the model, and a lumped mass of
// one case meeting the acceleration of another.
TEST(LoadSuperposition, AMergedCaseIsNamedWhereItCannotBeTheFactoredSum)
{
    // Shared by the rows built on "ND,5,,-0.01": the first field after the node is blank and the
    // second is given, so Ty is held and Tx stays free.
    const std::string held =
        "node 5 Ty is held by load case 1 (ND) and free in load case 2, which loads the model";
    // In an NF line the mass is the seventh value after the node: "NF,5,0,-1000,0,0,0,0,100" puts
    // -1000 on Ty and a mass of 100 on node 5.
    const std::string massMet =
        "the lumped mass at node 5 of load case 1 (NF) meets the acceleration of load case 2 (ACCEL)";
    // Factors act differently on the two rules. A factor of 0 on either side silences a held
    // freedom, yet a mass still counts from a case of factor 0. With accelerations factored and
    // masses not, the case listed twice shows why: merged, 100 + 100 = 200 meets 1 + 0.5 = 1.5
    // times the acceleration, giving 300, while the factored sum is 100 + 50 = 150. Order matters
    // too: nodes 5 and 3 are named in the order of their lines, not by number.
    const Row rows[] = {
        {"a free node prescribed by one case, loaded by another",
         {{{"ND,5,,-0.01"}, 1}, {{"NF,5,0,-1000"}, 1}},
         {held}},
        {"the other case loads another node, an element",
         {{{"ND,5,,-0.01"}, 1}, {{"UDL,2,0,-300,0"}, 1.5f}},
         {held}},
        {"the other case's own prescribed displacement of another freedom",
         {{{"ND,5,,-0.01"}, 1}, {{"ND,5,0.002"}, 1}},
         {held, "node 5 Tx is held by load case 2 (ND) and free in load case 1, which loads the model"}},
        {"the model restrains the freedom", {{{"ND,5,,-0.01"}, 1}, {{"NF,5,0,-1000"}, 1}}, {}, {{5, 2}}},
        {"the model restrains another freedom of the node",
         {{{"ND,5,,-0.01"}, 1}, {{"NF,5,0,-1000"}, 1}},
         {held},
         {{5, 1}}},
        {"both cases hold the freedom",
         {{{"ND,5,,-0.01", "NF,3,100"}, 1}, {{"ND,5,,0.02", "NF,5,0,-1000"}, 2}},
         {}},
        {"a field given as 0 holds its freedom at 0",
         {{{"ND,5,0"}, 1}, {{"NF,5,0,-1000"}, 1}},
         {"node 5 Tx is held by load case 1 (ND) and free in load case 2, which loads the model"}},
        {"blank fields hold nothing", {{{"ND,5,,-0.01,,"}, 1}, {{"ND,5,,-0.01", "NF,4,0,0,100"}, 1}}, {}},
        {"a second ND line on a node is passed over within its case",
         {{{"ND,5,,-0.01", "ND,5,0.01"}, 1}, {{"ND,5,,0.01", "NF,3,100"}, 1}},
         {}},
        {"the case that leaves it free has a factor of 0", {{{"ND,5,,-0.01"}, 1}, {{"NF,5,0,-1000"}, 0}}, {}},
        {"the holding case has a factor of 0", {{{"ND,5,,-0.01"}, 0}, {{"NF,5,0,-1000"}, 1}}, {}},
        {"the other case loads nothing: a lumped mass, accelerations that cancel, a temperature at its "
         "ambient",
         {{{"ND,5,,-0.01"}, 1},
          {{"NF,4,0,0,0,0,0,0,50", "ACCEL,0,-9.81,0", "ACCEL,0,9.81,0", "AMBT,20", "TEPR,1,20", "EP,1,1,0.5"},
           1}},
         {}},
        {"a temperature off its case's ambient loads",
         {{{"ND,5,,-0.01"}, 1}, {{"AMBT,20", "PTEMP,1,30"}, 1}},
         {held}},
        {"a wave-load case loads from files of its own and holds no freedom of its text",
         {{{"ND,5,,-0.01"}, 1}, {{"ND,5,,-0.01", "SCASE,WLOAD 1"}, 1}},
         {held}},
        {"the other case holds only lines whose codes their records do not take",
         {{{"ND,5,,-0.01"}, 1}, {{"EP,1,3,0.5,0,-1000", "ED,1,0,0,0,0,0,-1,-1"}, 1}},
         {}},
        {"the other case holds only records the solver never reads",
         {{{"ND,5,,-0.01"}, 1}, {{"SEFO,1,100", "CDISP,1,2,0.01", "CFACT,1,2"}, 1}},
         {}},
        {"several cases on either side",
         {{{"ND,5,,-0.01"}, 1}, {{"NF,2,100"}, 1}, {{"ND,5,,0.01"}, 1}, {{"ACCEL,0,-9.81"}, 1}},
         {"node 5 Ty is held by load cases 1 and 3 (ND) and free in load cases 2 and 4, which load the "
          "model"}},
        {"a lumped mass of one case meets the acceleration of another",
         {{{"NF,5,0,-1000,0,0,0,0,100"}, 1}, {{"ACCEL,0,-9.81,0"}, 1}},
         {massMet}},
        {"the mass is not factored: a case of factor 0 still brings it",
         {{{"NF,5,0,0,0,0,0,0,100"}, 0}, {{"ACCEL,0,-9.81,0"}, 1.35f}},
         {massMet}},
        {"masses at two nodes, the acceleration of two cases",
         {{{"NF,5,0,0,0,0,0,0,100", "NF,3,0,0,0,0,0,0,40"}, 1}, {{"ACCEL,0,-9.81"}, 1}, {{"ACCEL,2"}, 1}},
         {"the lumped masses at nodes 5 and 3 of load case 1 (NF) meet the acceleration of load cases 2 and "
          "3 "
          "(ACCEL)"}},
        {"one case listed twice takes its mass twice",
         {{{"NF,5,0,0,0,0,0,0,100", "ACCEL,0,-9.81"}, 1}, {{"NF,5,0,0,0,0,0,0,100", "ACCEL,0,-9.81"}, 0.5f}},
         {"the lumped mass at node 5 of load case 1 (NF) meets the acceleration of load case 2 (ACCEL)",
          "the lumped mass at node 5 of load case 2 (NF) meets the acceleration of load case 1 (ACCEL)"}},
        {"the other case loads only items the model does not hold, or of a kind their record does not fit",
         {{{"ND,5,,-0.01"}, 1}, {{"NF,12,0,-1000", "UDL,7,0,-300,0", "PUDL,2,-2,5", "FP,1,1,1,1000"}, 1}},
         {}},
        {"a node the model does not hold is held by nothing",
         {{{"ND,12,,-0.01"}, 1}, {{"NF,5,0,-1000"}, 1}},
         {}},
        {"a mass on a node the model does not hold weighs nothing",
         {{{"NF,12,0,0,0,0,0,0,100"}, 1}, {{"ACCEL,0,-9.81,0"}, 1}},
         {}},
        {"a mass and an acceleration in one case, none in the other",
         {{{"NF,5,0,0,0,0,0,0,100", "ACCEL,0,-9.81"}, 1}, {{"NF,5,0,-1000"}, 1}},
         {}},
        {"the other case's acceleration of 0",
         {{{"NF,5,0,0,0,0,0,0,100"}, 1}, {{"ACCEL,0,0,0", "NF,5,100"}, 1}},
         {}},
        {"temperatures of different ambients, pressures, a couple's time curve: a factored sum",
         {{{"AMBT,20", "TEPR,1,70", "PPRESS,1,1E5", "CFACT,1,2"}, 1.35f},
          {{"AMBT,10", "PTEMP,1,40", "CFACT,1,3"}, 1.5f}},
         {}},
    };
    for (const Row& row : rows) {
        // Puts the row's description into a failure message, since all rows share one expectation.
        SCOPED_TRACE(row.what);
        std::vector<common::CombinedCase> cases;
        for (std::size_t k = 0; k < row.cases.size(); ++k) {
            // Names start at "1" to match the case numbers in the expected texts; k itself starts
            // at 0.
            cases.push_back({std::to_string(k + 1), row.cases[k].factor, row.cases[k].lines});
        }
        // Holds the current row by reference, so it must not outlive this pass of the loop. A pair
        // missing from the set reads as a free freedom.
        const auto restrained = [&row](int node, int freedom) {
            return row.restrained.contains({node, freedom});
        };
        // Whole vectors are compared, so wording, order and number of notices all count; an extra
        // notice fails the row just as a missing one does.
        EXPECT_EQ(common::NotFactoredSumItems(cases, restrained, Model()), row.items);
    }
}

// The second argument limits how many items are shown, and the third goes between them.
TEST(LoadSuperposition, AListShowsItsFirstItemsAndCountsTheRest)
{
    const std::vector<std::string> items = {"a", "b", "c"};
    EXPECT_EQ(common::NotFactoredSumList(items, 5, "; "), "a; b; c");
    // Three items less the two shown leave 1 for the tail, which is set off by the same separator.
    // The limit of 5 above exceeds the three items, so no tail appears there.
    EXPECT_EQ(common::NotFactoredSumList(items, 2, "\n"), "a\nb\nand 1 more");
    // No items give an empty text, not a tail counting 0.
    EXPECT_EQ(common::NotFactoredSumList({}, 2, "; "), "");
}

}  // namespace
