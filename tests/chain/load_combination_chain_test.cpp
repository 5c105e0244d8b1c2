// The load records of a combination through the whole chain: the main
// program's merge (and its case writer), the preparation's own combination
// and the preparation of the same loads written by hand by the user, each
// against the closed-form reaction of a bar held at both ends; and the
// combinations whose merged case cannot be the factored sum of their cases,
// which every merge names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/loads/case_selection.h"
#include "app/loads/load_maintenance.h"
#include "app/model/files/model_read.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "chain_fixture.h"
#include "common/prepared_loads.h"
#include "common/prompter.h"
#include "tests/common/random_case_lines.h"

namespace {

using namespace chain_testing;

// A bar of two beams along X, nodes 1 and 3 held in every direction, node 2
// free: L = 2 m, EA = 2E+09 N, alpha = 1.2E-05 per degree.
// `section` gives the outside diameter and the wall of the section; its
// stress points at y = +-0.1 give a section without a diameter its depth,
// across which a temperature difference acts.
std::string BarDefinition(const std::string& section = "0,0")
{
    const std::string gtab2 = "GTAB2,1," + section + ",.01,1E-05,2E-05,3E-05";
    return Text({"REFORMAT", "NAME,bar", "TITLE,Bar held at both ends", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
                 "N,2,1,0,0", "N,3,2,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                 "GTAB1,1,1,USD,-1,I, 0, 0", gtab2.c_str(), "GTAB4,1,.1,0,-.1,0",
                 "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1",
                 "E,2,2,3", "END OF DATA"});
}

constexpr double kEA = 2.0e9, kAlpha = 1.2e-5, kLength = 2.0;

// Node 3 moved d along the bar: the bar stretches by d.
double DisplacementReaction(double d)
{
    return kEA * d / kLength;
}
// A rise on element 1 (half the bar) alone; the whole bar held: the rise's
// free elongation alpha r L/2 is taken back over the whole length.
double ElementRiseReaction(double rise)
{
    return kEA * kAlpha * rise * (kLength / 2) / kLength;
}
// A rise on both elements (a property code's temperature).
double BarRiseReaction(double rise)
{
    return kEA * kAlpha * rise;
}

struct Component {
    std::vector<std::string> lines;  // the case's records
    double factor;
};

struct Row {
    const char* what;
    std::vector<Component> components;
    std::vector<std::string> byHand;  // the same loads as the user writes them in one case
    double reaction;                  // closed form, N
    // A line of its cases does not act (a second line on one item): the
    // merge and the preparation name it and end with the status that says so.
    bool named = false;
};

// |Fx| (or the component given) of the reaction at node 1 in the results of
// `label`.
double Reaction(const Chain& chain, const std::string& label, int component = 0)
{
    for (const result_testing::ReactionGroup& g : chain.Result(label).reactions) {
        if (g.node == 1) {
            return std::fabs(double(g.value[std::size_t(component)]));
        }
    }
    ADD_FAILURE() << "no reaction at node 1 in case " << label;
    return 0;
}

// Prepares case (or pre-combination) `caseField`, solves it and gives the
// reaction of the results `label`.
double Solved(Chain& chain, const std::string& caseField, const std::string& label, const std::string& what,
              int component = 0, bool noLoad = false, bool named = false)
{
    // A case whose loads all stand at nothing (a temperature at the
    // ambient) is prepared and named as applying no load.
    const ProgramOutput prepared = chain.Prepare(caseField);
    const int status = noLoad ? common::kCaseWithoutLoadStatus : named ? common::kLoadsNotAppliedStatus : 0;
    EXPECT_EQ(prepared.status, status) << what << "\n" << prepared.out << prepared.err;
    const ProgramOutput solved = chain.Solve();
    EXPECT_EQ(solved.status, 0) << what << "\n" << solved.out << solved.err;
    return Reaction(chain, label, component);
}

// Each row through every reader: the user's own case of the same loads
// (when the row has one), the preparation's combination of the cases as
// written, and the main program's merge (one case at factor 1 rewritten in
// place by the case writer, a combination written as a new case), each
// prepared and solved against the row's closed-form reaction.
void RunRows(Chain& chain, std::span<const Row> rows, int component = 0)
{
    int next = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const double tol = std::max(1e-4 * row.reaction, 1e-3);
        std::vector<std::pair<int, double>> terms;
        for (const Component& c : row.components) {
            const int n = next++;
            Chain::WriteText(chain.ModelFile(".L" + std::to_string(n)), CaseText(n, c.lines));
            terms.push_back({n, c.factor});
        }
        const std::string combination = CombinationText(terms);

        if (!row.byHand.empty()) {
            const int hand = next++;
            Chain::WriteText(chain.ModelFile(".L" + std::to_string(hand)), CaseText(hand, row.byHand));
            EXPECT_NEAR(Solved(chain, std::to_string(hand), std::to_string(hand), row.what, component,
                               row.reaction == 0),
                        row.reaction, tol);
        }

        const int pre = next++;
        Chain::WriteText(chain.ModelFile(".C" + std::to_string(pre)), combination);
        EXPECT_NEAR(Solved(chain, "P" + std::to_string(pre), std::to_string(pre), row.what, component,
                           row.reaction == 0, row.named),
                    row.reaction, tol);

        const bool inPlace = terms.size() == 1 && terms[0].second == 1;
        const int target = inPlace ? terms[0].first : next++;
        const std::string t = std::to_string(target);
        Chain::WriteText(chain.ModelFile(".C" + t), combination);
        const ProgramOutput merged = chain.Run("Pelgrave", {"L/" + t + "/" + t + "/merged/"});
        ASSERT_EQ(merged.status, row.named ? common::kLoadsNotAppliedStatus : 0) << merged.out << merged.err;
        fs::remove(chain.ModelFile(".C" + t));
        EXPECT_NEAR(Solved(chain, t, t, row.what, component, row.reaction == 0), row.reaction, tol)
            << testing_support::TempFolder::Read(chain.ModelFile(".L" + t));
    }
}

TEST(LoadCombinationChain, EveryRecordCarriesTheFactoredSumOfItsCases)
{
    const Row rows[] = {
        {"ND, one case", {{{"ND,3,0.001,0,0,0,0,0"}, 1}}, {"ND,3,0.001"}, DisplacementReaction(0.001)},
        {"ND, two lines in a case: the first holds",
         {{{"ND,3,0.001,0,0,0,0,0", "ND,3,0.002,0,0,0,0,0"}, 1}},
         {"ND,3,0.001"},
         DisplacementReaction(0.001),
         true},
        {"ND, a combination adds",
         {{{"ND,3,0.001,0,0,0,0,0"}, 1}, {{"ND,3,0.002,0,0,0,0,0"}, 1}},
         {"ND,3,0.003"},
         DisplacementReaction(0.003)},
        {"ND, a combination with factors",
         {{{"ND,3,0.001,0,0,0,0,0"}, 1.5}, {{"ND,3,0.002,0,0,0,0,0"}, 2}},
         {"ND,3,0.0055"},
         DisplacementReaction(0.0055)},
        {"TEPR, one case", {{{"TEPR,1,50,0,50,0"}, 1}}, {"TEPR,1,50,0,50,0"}, ElementRiseReaction(50)},
        {"TEPR, two lines in a case add",
         {{{"TEPR,1,50,0,50,0", "TEPR,1,30,0,30,0"}, 1}},
         {"TEPR,1,80,0,80,0"},
         ElementRiseReaction(80)},
        {"TEPR, a combination with factors adds",
         {{{"TEPR,1,50,0,50,0"}, 1.5}, {{"TEPR,1,30,0,30,0"}, 2}},
         {"TEPR,1,135,0,135,0"},
         ElementRiseReaction(135)},
        {"TEPR over an ambient: the factor takes the rise",
         {{{"TEPR,1,70,0,70,0", "AMBT,20"}, 1.35}},
         {"AMBT,20", "TEPR,1,87.5,0,87.5,0"},
         ElementRiseReaction(67.5)},
        {"TEPR, cases of different ambients",
         {{{"AMBT,20", "TEPR,1,70,0,70,0"}, 1}, {{"TEPR,1,40,0,40,0", "AMBT,10"}, 2}},
         {"AMBT,20", "TEPR,1,130,0,130,0"},
         ElementRiseReaction(110)},
        {"PTEMP, a combination adds",
         {{{"PTEMP,1,50"}, 1}, {{"PTEMP,1,30"}, 1}},
         {"PTEMP,1,80"},
         BarRiseReaction(80)},
        // A value of 0 is a value: a temperature of 0 below an ambient of 20
        // is a fall of 20, whether written so or reached by a factor.
        {"TEPR at 0 degrees below the ambient",
         {{{"AMBT,20", "TEPR,1,0,0,0,0"}, 1}},
         {"AMBT,20", "TEPR,1,0,0,0,0"},
         ElementRiseReaction(20)},
        {"PTEMP at 0 degrees below the ambient",
         {{{"AMBT,20", "PTEMP,1,0"}, 1}},
         {"AMBT,20", "PTEMP,1,0"},
         BarRiseReaction(20)},
        {"PTEMP, a fall of 10 twice: the factored temperature is 0",
         {{{"AMBT,20", "PTEMP,1,10"}, 2}},
         {"AMBT,20", "PTEMP,1,0"},
         BarRiseReaction(20)},
        {"TEPR, a fall of 10 twice: the factored temperature is 0",
         {{{"AMBT,20", "TEPR,1,10,0,10,0"}, 2}},
         {"AMBT,20", "TEPR,1,0,0,0,0"},
         ElementRiseReaction(20)},
        {"TEPR, the opposite surface's temperature alone",
         {{{"TEPR,1,0,0,40,0"}, 1}},
         {"TEPR,1,0,0,40,0"},
         ElementRiseReaction(20)},
        // An element no record gives a temperature stands at the ambient.
        {"TEPR at the ambient, the other element given none",
         {{{"AMBT,20", "TEPR,1,20,0,20,0"}, 1}},
         {"AMBT,20", "TEPR,1,20,0,20,0"},
         0},
        // Within a case element 1's own temperature holds over its code's;
        // across cases the rises of the two add: element 1 takes both.
        {"TEPR by one case, PTEMP of its code by another",
         {{{"AMBT,20", "TEPR,1,50"}, 1.35}, {{"PTEMP,1,40", "AMBT,10"}, 1.5}},
         {"AMBT,20", "TEPR,1,105.5", "PTEMP,1,65"},
         ElementRiseReaction(1.35 * 30 + 1.5 * 30) + ElementRiseReaction(1.5 * 30)},
        {"PTEMP by one case, TEPR of an element of the code by another",
         {{{"PTEMP,1,40", "AMBT,10"}, 1.35}, {{"AMBT,20", "TEPR,1,50"}, 1.5}},
         {"AMBT,10", "PTEMP,1,50.5", "TEPR,1,95.5"},
         ElementRiseReaction(1.35 * 30 + 1.5 * 30) + ElementRiseReaction(1.35 * 30)},
        {"TEPR and PTEMP in one case, PTEMP in another",
         {{{"AMBT,20", "TEPR,1,30", "PTEMP,1,60"}, 1}, {{"PTEMP,1,10"}, 2}},
         {"AMBT,20", "TEPR,1,50", "PTEMP,1,80"},
         ElementRiseReaction(10 + 2 * 10) + ElementRiseReaction(40 + 2 * 10)},
        // Node 2 prescribed +d and -d by two cases is held at 0: element 1,
        // held at both ends, takes its whole rise.
        {"ND, a combination summing to 0 holds the node",
         {{{"ND,2,0.001", "TEPR,1,50,0,50,0"}, 1}, {{"ND,2,-0.001"}, 1}},
         {},
         kEA * kAlpha * 50},
        // A case of factor 0 adds nothing: a member load placed off its
        // element (each is 1 m long) is neither judged nor refused there.
        {"ED off its element in a case of factor 0",
         {{{"ED,1,1,0,1.5,0,0,-100,-100,0,0", "TEPR,1,50,0,50,0"}, 0}, {{"TEPR,1,30,0,30,0"}, 1}},
         {"TEPR,1,30,0,30,0"},
         ElementRiseReaction(30)},
        {"EP off its element in a case of factor 0",
         {{{"EP,1,1,1.2,0,-100"}, 0}, {{"ND,3,0.001,0,0,0,0,0"}, 1}},
         {"ND,3,0.001"},
         DisplacementReaction(0.001)},
    };

    Chain chain("bar");
    ASSERT_EQ(chain.Define(BarDefinition()).status, 0);
    RunRows(chain, rows);
}

// A prescribed displacement given as 0 holds its freedom at 0; a field not
// given leaves it free. Element 1 of the bar rises by 50: with node 2 held
// along the bar it takes its whole rise; with node 2 free along the bar (held
// across it alone) the whole bar takes it, half the reaction. Through every
// reader: the case as written, the preparation's combination, the main
// program's merge and its case writer.
TEST(LoadCombinationChain, AFieldGivenAsZeroHoldsItsFreedomAndOneNotGivenLeavesItFree)
{
    const Row rows[] = {
        {"ND,2,0 holds node 2 along the bar",
         {{{"ND,2,0", "TEPR,1,50,0,50,0"}, 1}},
         {"ND,2,0", "TEPR,1,50,0,50,0"},
         kEA * kAlpha * 50},
        {"ND,2,0,0,0,0,0,0 holds node 2 whole",
         {{{"ND,2,0,0,0,0,0,0", "TEPR,1,50,0,50,0"}, 1}},
         {"ND,2,0,0,0,0,0,0", "TEPR,1,50,0,50,0"},
         kEA * kAlpha * 50},
        {"ND,2,,-0.01 holds node 2 across the bar alone",
         {{{"ND,2,,-0.01", "TEPR,1,50,0,50,0"}, 1}},
         {"ND,2,,-0.01", "TEPR,1,50,0,50,0"},
         ElementRiseReaction(50)},
        {"ND,2,0 in a combination with factors",
         {{{"ND,2,0", "TEPR,1,50,0,50,0"}, 1.5}, {{"ND,2,0", "TEPR,1,20,0,20,0"}, 2}},
         {"ND,2,0", "TEPR,1,115,0,115,0"},
         kEA * kAlpha * 115},
        {"ND,2,,0 holds node 2 across the bar alone",
         {{{"ND,2,,0", "TEPR,1,50,0,50,0"}, 1}},
         {"ND,2,,0", "TEPR,1,50,0,50,0"},
         ElementRiseReaction(50)},
    };
    Chain chain("bar");
    ASSERT_EQ(chain.Define(BarDefinition()).status, 0);
    RunRows(chain, rows);

    // The solver holds node 2 at exactly 0 and lists its reaction: the force
    // element 1's whole rise puts on it.
    Chain::WriteText(chain.ModelFile(".L2"), CaseText(2, {"ND,2,0", "TEPR,1,50,0,50,0"}));
    Solved(chain, "2", "2", "ND,2,0");
    const result_testing::ResultFile r = chain.Result("2");
    ASSERT_GE(r.disp.size(), 2u);
    EXPECT_EQ(r.disp[1][0], 0.0f);
    ASSERT_EQ(r.prescribed.size(), 1u);
    EXPECT_EQ(r.prescribed[0].node, 2);
    EXPECT_NEAR(std::fabs(double(r.prescribed[0].value[0])), kEA * kAlpha * 50, 1e-4 * kEA * kAlpha * 50);
}

// The same bar as a tube of 0.2 m outside and 0.18 m inside (its area kept):
// an internal pressure p on an element is an end force pi/4 0.18^2 p, whose
// part (1 - 2 nu) = 0.4 the held bar takes, half of it when only element 1
// carries it. Within a case element 1's own pressure holds over its code's;
// across cases the two add.
TEST(LoadCombinationChain, AnElementsOwnPressureAndItsCodesAddAcrossTheCases)
{
    const auto reaction = [](double p1, double p2) {
        const double force = 3.14159265358979 / 4 * 0.18 * 0.18;
        return 0.4 * force * (p1 + p2) / 2;
    };
    const Row rows[] = {
        {"TEPR pressure by one case, PPRESS of its code by another",
         {{{"TEPR,1,,1000000"}, 1.35}, {{"PPRESS,1,1000000"}, 1.5}},
         {"TEPR,1,,2850000", "PPRESS,1,1500000"},
         reaction(2.85e6, 1.5e6)},
        {"PPRESS by one case, TEPR pressure of an element of the code by another",
         {{{"PPRESS,1,1000000"}, 1.35}, {{"TEPR,1,,1000000"}, 1.5}},
         {"TEPR,1,,2850000", "PPRESS,1,1350000"},
         reaction(2.85e6, 1.35e6)},
    };
    Chain chain("bar");
    ASSERT_EQ(chain.Define(BarDefinition(".2,.01")).status, 0);
    RunRows(chain, rows);
}

// A rafter from (0,0) to (3,4), held at its root: a load along the member
// (code 1) of w per metre over L = 5 m and a projected one (code 3) of p per
// metre over the 3 m plan give a root FY of 5 w + 3 p, each line with its
// own code, in one case and in a combination.
TEST(LoadCombinationChain, UniformLoadsOfTwoCodesOnOneElementEachKeepTheirCode)
{
    const std::string rafter = Text(
        {"REFORMAT", "NAME,rafter", "TITLE,Rafter held at its root", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
         "N,2,3,4,0", "REST,1,1,1,1,1,1,1", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
         "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1", "END OF DATA"});
    const Row rows[] = {
        {"two codes in one case",
         {{{"UDL,1,0,-1000,0,1", "UDL,1,0,-500,0,3"}, 1}},
         {"UDL,1,0,-500,0,3", "UDL,1,0,-1000,0,1"},
         6500},
        {"two codes in a combination",
         {{{"UDL,1,0,-1000,0,1"}, 1.35}, {{"UDL,1,0,-500,0,3"}, 1.5}},
         {"UDL,1,0,-1350,0,1", "UDL,1,0,-750,0,3"},
         9000},
    };
    Chain chain("rafter");
    ASSERT_EQ(chain.Define(rafter).status, 0);
    RunRows(chain, rows, 1);
}

// A temperature profile sets the temperatures of a chain of elements: a
// combination cannot carry it as a factored sum, and the merge is refused
// naming the line, with no case written.
TEST(LoadCombinationChain, ARecordACombinationCannotCarryIsRefusedNamingTheLine)
{
    Chain chain("bar");
    ASSERT_EQ(chain.Define(BarDefinition()).status, 0);
    Chain::WriteText(chain.ModelFile(".L2"), CaseText(2, {"TEPR,1,50,0,50,0"}));
    Chain::WriteText(chain.ModelFile(".L3"), CaseText(3, {"ETPR,1,1,4"}));
    Chain::WriteText(chain.ModelFile(".C13"), CombinationText({{2, 1}, {3, 1.5}}));
    const ProgramOutput merged = chain.Run("Pelgrave", {"L/13/13/merged/"});
    EXPECT_NE(merged.status, 0);
    const std::string said = merged.out + merged.err;
    EXPECT_NE(said.find("ETPR cannot be combined"), std::string::npos) << said;
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(chain.ModelFile(".L13")));
}

}  // namespace

namespace {

using namespace chain_testing;

// A member load placed off its element (each element of the bar is 1 m
// long) is refused by every reader, naming its line and the field: the
// preparation of the case as written, the preparation's combination of it,
// and the main program's merge, which writes no case.
TEST(LoadCombinationChain, AMemberLoadOffItsElementIsRefusedNamingTheLineAndTheField)
{
    struct Misplaced {
        const char* line;
        const char* field;
    };
    const Misplaced rows[] = {
        {"ED,1,1,0,1.5,0,0,-100,-100,0,0", "field 4 (end 1.5) lies beyond"},
        {"ED,1,1,0.3,0.1,0,0,-100,-100,0,0", "field 3 (start .3) lies after field 4 (end .1)"},
        {"EP,1,1,1.2,0,-100", "field 3 (distance 1.2) lies beyond"},
        {"EP,1,1,-0.2,0,-100", "field 3 (distance -.2) lies before"},
    };
    Chain chain("bar");
    ASSERT_EQ(chain.Define(BarDefinition()).status, 0);
    int next = 40;
    for (const Misplaced& row : rows) {
        SCOPED_TRACE(row.line);
        const int n = next++;
        const std::string c = std::to_string(n);
        Chain::WriteText(chain.ModelFile(".L" + c), CaseText(n, {"NF,2,100", row.line}));
        const std::string named = "line 3";

        const ProgramOutput prepared = chain.Prepare(c);
        EXPECT_NE(prepared.status, 0);
        EXPECT_NE((prepared.out + prepared.err).find(named), std::string::npos)
            << prepared.out << prepared.err;
        EXPECT_NE((prepared.out + prepared.err).find(row.field), std::string::npos) << prepared.err;

        const int pre = next++;
        Chain::WriteText(chain.ModelFile(".C" + std::to_string(pre)), CombinationText({{n, 1.5}}));
        const ProgramOutput combined = chain.Prepare("P" + std::to_string(pre));
        EXPECT_NE(combined.status, 0);
        EXPECT_NE((combined.out + combined.err).find(row.field), std::string::npos) << combined.err;

        const std::string t = std::to_string(next++);
        Chain::WriteText(chain.ModelFile(".C" + t), CombinationText({{n, 2}}));
        const ProgramOutput merged = chain.Run("Pelgrave", {"L/" + t + "/" + t + "/merged/"});
        EXPECT_NE(merged.status, 0);
        const std::string said = merged.out + merged.err;
        EXPECT_NE(said.find(named), std::string::npos) << said;
        EXPECT_NE(said.find(row.field), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(chain.ModelFile(".L" + t)));
    }
}

}  // namespace

namespace {

using namespace chain_testing;

// Element 1 of the bar with a 0.2 m rigid offset along it at end 1: its
// clear length is 0.8 m, and a place measured from node 1 acts 0.2 m less
// far along it. A place on the clear length is prepared, one beyond it is
// refused naming the field.
TEST(LoadCombinationChain, AMemberLoadIsPlacedOnTheClearLengthOfAnOffsetMember)
{
    struct Placed {
        const char* line;
        const char* refused;  // null: prepared
    };
    const Placed rows[] = {
        {"ED,1,1,0.5,1,0,0,-100,-100,0,0", nullptr},
        {"EP,1,1,0.9,0,-100", nullptr},
        {"ED,1,1,0.5,1.1,0,0,-100,-100,0,0",
         "field 4 (end 1.1) lies beyond the element's length of .8 measured from .2"},
    };
    std::string bar = BarDefinition();
    bar.insert(bar.find("END OF DATA"), "EOF,1,1,0,.2,0,0\r\n");
    Chain chain("bar");
    ASSERT_EQ(chain.Define(bar).status, 0);
    int next = 60;
    for (const Placed& row : rows) {
        SCOPED_TRACE(row.line);
        const int n = next++;
        const std::string c = std::to_string(n);
        Chain::WriteText(chain.ModelFile(".L" + c), CaseText(n, {"NF,2,100", row.line}));
        const ProgramOutput prepared = chain.Prepare(c);
        const std::string said = prepared.out + prepared.err;
        if (row.refused == nullptr) {
            EXPECT_EQ(prepared.status, 0) << said;
        } else {
            EXPECT_NE(prepared.status, 0);
            EXPECT_NE(said.find(row.refused), std::string::npos) << said;
        }
    }
}

}  // namespace

namespace {

using namespace chain_testing;

// The bar's node 1 slaved by a rigid link to node 4, held, 0.5 m behind it
// along the bar: the solver takes node 1's end of element 1 from node 4, and
// a place is still measured from node 1. The bar from x = 0 to node 3 at
// x = 2, held rigidly at both ends, carries each load as a beam fixed at both
// ends (any strength of materials text): a point load P at a from the left
// end, b = L - a, gives the right end P a^2 (L + 2b) / L^3; a load w over
// x1..x2 the integral of that over its length. Tolerance 1E-4 relative.
TEST(LoadCombinationChain, AMemberLoadIsPlacedFromTheNodeARigidLinkSlaves)
{
    const auto right = [](double p, double a) { return p * a * a * (2 + 2 * (2 - a)) / 8; };
    const auto spread = [](double w, double x1, double x2) {
        // w a^2 (6 - 2a) / 8, integrated from x1 to x2.
        const auto f = [w](double x) { return w * (2 * x * x * x - x * x * x * x / 2) / 8; };
        return f(x2) - f(x1);
    };
    struct Placed {
        const char* line;
        double right;  // the reaction of node 3 along Y
    };
    const Placed rows[] = {
        {"EP,1,1,0.2,0,-100", right(100, 0.2)},
        {"ED,1,1,0.5,1,0,0,-100,-100,0,0", spread(100, 0.5, 1)},
    };
    const std::string bar =
        Text({"REFORMAT", "NAME,bar", "TITLE,Bar held through a rigid link", "UNIT,S.I. (m_kg_N_s)",
              "N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "N,4,-.5,0,0", "REST,3,1,1,1,1,1,1",
              "REST,4,1,1,1,1,1,1", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
              "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1", "E,2,2,3",
              "E,3,1,4,0,0,-1,1,0,0,0,1", "END OF DATA"});
    for (const Placed& row : rows) {
        SCOPED_TRACE(row.line);
        Chain chain("bar");
        ASSERT_NO_FATAL_FAILURE(Analyse(chain, bar, Text({"LCASE,1", row.line, "END OF FILE"})));
        const result_testing::ResultFile r = chain.Result("1");
        const auto at3 =
            std::find_if(r.reactions.begin(), r.reactions.end(), [](const auto& q) { return q.node == 3; });
        ASSERT_NE(at3, r.reactions.end());
        EXPECT_NEAR(at3->value[1], row.right, 1e-4 * row.right);
    }
}

}  // namespace

namespace {

using namespace chain_testing;

// A record that cannot act is never passed over in silence: a temperature
// line on a shell (only line elements read an element's own temperature), a
// temperature profile (read by the main program alone), a node temperature
// on a node of line elements only (only shells and solids read one), a
// member load with a load system no reader knows are each named as not
// applied, with the line and why, by the preparation. The main program's
// merge refuses a combination of the profile naming the line, writing
// nothing (a profile cannot be combined); the others it carries, naming
// them with why and ending with the status of a run that did not apply
// every load, and the preparation of the merged case names them again.
TEST(LoadCombinationChain, ARecordOnAnElementThatCannotTakeItIsNamedAsNotApplied)
{
    Chain chain("sheet");
    ASSERT_EQ(
        chain
            .Define(Text(
                {"REFORMAT", "NAME,sheet", "TITLE,One held shell", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
                 "N,2,1,0,0", "N,3,1,1,0", "N,4,0,1,0", "N,5,2,0,0", "REST,1,1,1,1,1,1,1",
                 "REST,2,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1", "REST,4,1,1,1,1,1,1", "GTAB1,1,1,USD,-1,I, 0, 0",
                 "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05", "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08",
                 "S,1,50,4,1,2,3,4,1,1,0,1", "E,2,2,5,0,0,1,1,0,0,0,1", "END OF DATA"}))
            .status,
        0);
    struct Unfit {
        const char* line;
        const char* named;     // as the preparation names the load not applied
        const char* why;       // as the preparation names why
        const char* mergeWhy;  // as the merge refuses a combination of it; none when it carries it
    };
    const Unfit rows[] = {
        {"TEPR,1,50,0,50,0", "Not Applied: TEPR 1", "TEPR loads line elements only", nullptr},
        {"ETPR,1,1,4", "Not Applied: ETPR 1", "ETPR is applied by the main program",
         "ETPR cannot be combined"},
        {"NT,5,50", "Not Applied: NT 5", "node 5 is on no finite element", nullptr},
        // A load system no reader knows, as an older build wrote one (1
        // global, 2 local, and 3 projected for a distributed load).
        {"EP,2,3,0.5,0,-100", "Not Applied: EP 2", "field 2 is outside 1 to 2: \"3\"", nullptr},
        {"EP,2,0,0.5,0,-100", "Not Applied: EP 2", "field 2 is outside 1 to 2: \"0\"", nullptr},
        {"ED,2,0,0,0,0,0,-100,-100,0,0", "Not Applied: ED 2", "field 2 is outside 1 to 3: \"0\"", nullptr},
    };
    int next = 60;
    for (const Unfit& row : rows) {
        SCOPED_TRACE(row.line);
        const int n = next++;
        const std::string c = std::to_string(n);
        Chain::WriteText(chain.ModelFile(".L" + c), CaseText(n, {"NF,5,100", "AMBT,20", row.line}));

        const ProgramOutput prepared = chain.Prepare(c);
        const std::string told = prepared.out + prepared.err;
        EXPECT_NE(told.find(row.named), std::string::npos) << told;
        EXPECT_NE(told.find(std::string("Line 4 ")), std::string::npos) << told;
        EXPECT_NE(told.find(row.line), std::string::npos) << told;
        EXPECT_NE(told.find(row.why), std::string::npos) << told;
        EXPECT_EQ(told.find("Label Out of Range"), std::string::npos) << told;

        const std::string t = std::to_string(next++);
        Chain::WriteText(chain.ModelFile(".C" + t), CombinationText({{n, 2}}));
        const ProgramOutput merged = chain.Run("Pelgrave", {"L/" + t + "/" + t + "/merged/"});
        const std::string said = merged.out + merged.err;
        if (row.mergeWhy != nullptr) {
            EXPECT_NE(merged.status, 0);
            EXPECT_NE(said.find("line 4"), std::string::npos) << said;
            EXPECT_NE(said.find(row.mergeWhy), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(chain.ModelFile(".L" + t)));
            continue;
        }
        // The merged case holds the line, which still does not act: the
        // run is not complete.
        EXPECT_EQ(merged.status, common::kLoadsNotAppliedStatus) << said;
        EXPECT_NE(said.find("line 4: " + std::string(row.line)), std::string::npos) << said;
        EXPECT_NE(said.find(row.why), std::string::npos) << said;
        const ProgramOutput again = chain.Prepare(t);
        const std::string retold = again.out + again.err;
        EXPECT_NE(retold.find(row.named), std::string::npos) << retold;
        EXPECT_NE(retold.find(row.why), std::string::npos) << retold;
    }
}

}  // namespace

namespace {

using namespace chain_testing;

std::vector<unsigned> CombinationSeeds()
{
    // 6 and 8 drew an element's own temperature in one case and its code's
    // in another, which the combination once failed to add.
    std::vector<unsigned> seeds = {1, 2, 3, 6, 8};
    if (const char* more = std::getenv("KESTRAV_COMBINATION_SEEDS")) {
        std::stringstream in(more);
        for (std::string s; std::getline(in, s, ',');) {
            seeds.push_back(unsigned(std::stoul(s)));
        }
    }
    return seeds;
}

// A value as a user writes it: often 0, often negative.
std::string RandomValue(std::mt19937& rng, double scale)
{
    const int pick = std::uniform_int_distribution<int>(0, 4)(rng);
    if (pick == 0) {
        return "0";
    }
    const double v = std::uniform_real_distribution<double>(-scale, scale)(rng);
    return Decimal(std::round(v * 1000) / 1000);
}

// A random line of a record the bar can take: every kind the cases of a
// combination carry as a factored sum on line elements (ETPR is refused in a
// combination, FP loads finite elements, CDISP and CFACT couples, which the
// bar has none of). Places lie on the 1 m elements; ND moves node 3, which
// the model holds in every case, so that its freedoms are held in each case
// and the cases superpose. Temperatures come by element (TEPR) and by code
// (PTEMP), on the same element in one case and across the cases.
std::string RandomRecord(std::mt19937& rng)
{
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto v = [&rng](double scale) { return RandomValue(rng, scale); };
    const std::string e = std::to_string(pick(1, 2));
    switch (pick(0, 11)) {
        case 0:
            return "NF,2," + v(1000) + "," + v(1000) + "," + v(1000) + "," + v(100) + "," + v(100) + "," +
                   v(100);
        case 1:
            return "ND,3," + v(0.001);
        case 2:
            return "PTEMP,1," + v(50);
        case 3:
            return "TEPR," + e + "," + v(50) + ",0," + v(50) + ",0";
        case 4:
            return "TEPR," + e + "," + v(50);
        case 5:
            return "UDL," + e + "," + v(500) + "," + v(500) + "," + v(500) + "," + (pick(0, 1) ? "1" : "3");
        case 6: {
            const double a = pick(0, 4) / 10.0, b = a + pick(1, 5) / 10.0;
            return "ED," + e + "," + std::to_string(pick(1, 3)) + "," + Decimal(a) + "," + Decimal(b) + "," +
                   v(500) + "," + v(500) + "," + v(500) + "," + v(500) + "," + v(500) + "," + v(500);
        }
        case 7:
            return "EP," + e + "," + std::to_string(pick(1, 2)) + "," + Decimal(pick(0, 10) / 10.0) + "," +
                   v(1000) + "," + v(1000) + "," + v(1000) + "," + v(100) + "," + v(100) + "," + v(100);
        case 8:
            return "ACCEL," + v(10) + "," + v(10) + "," + v(10);
        case 9:
            return "PUDL,1," + std::to_string(pick(1, 3) * (pick(0, 1) ? 1 : -1)) + "," + v(500);
        case 10:
            return "PPRESS,1," + v(1e5) + "," + v(1e5);
        default:
            return "AMBT," + v(30);
    }
}

// The kind of quantity a figure of the results is: each is held against the
// scale of its own kind, never against a larger one of another (a
// displacement of 1E-04 m beside a reaction of 1E+04 N).
enum class FigureKind { Displacement, Force, Stress };

const char* FigureKindName(FigureKind k)
{
    switch (k) {
        case FigureKind::Displacement:
            return "displacement";
        case FigureKind::Force:
            return "force";
        case FigureKind::Stress:
            return "stress";
    }
    return "";
}

struct Figure {
    FigureKind kind = FigureKind::Force;
    double value = 0;
};
// Figures by a name that says where they stand ("node 2 freedom 3").
using Figures = std::map<std::string, Figure>;

// The factored sum of the cases' own figures, and for each kind the largest
// factored figure of a case: the scale a combination's figure of that kind
// is held to.
struct FactoredSum {
    Figures sum;
    std::map<FigureKind, double> scale;

    void Add(const Figures& own, double factor)
    {
        for (const auto& [name, f] : own) {
            Figure& s = sum[name];
            s.kind = f.kind;
            s.value += factor * f.value;
            scale[f.kind] = std::max(scale[f.kind], std::fabs(factor * f.value));
        }
    }
};

// Each figure of `got` equals the factored sum to 1E-04 of its kind's scale;
// a figure one side lacks is 0 there. The text of the failures, empty when
// there are none.
std::string FactoredSumFaults(const Figures& got, const FactoredSum& expected)
{
    std::string faults;
    std::set<std::string> names;
    for (const auto* figures : {&got, &expected.sum}) {
        for (const auto& [name, f] : *figures) {
            names.insert(name);
        }
    }
    for (const std::string& name : names) {
        const auto g = got.find(name);
        const auto e = expected.sum.find(name);
        const FigureKind kind = g != got.end() ? g->second.kind : e->second.kind;
        const double value = g != got.end() ? g->second.value : 0.0;
        const double sum = e != expected.sum.end() ? e->second.value : 0.0;
        const auto scale = expected.scale.find(kind);
        const double tolerance = 1e-4 * (scale != expected.scale.end() ? scale->second : 0.0);
        if (!(std::fabs(value - sum) <= tolerance)) {
            faults += "  " + name + ": " + Decimal(value) + ", factored sum " + Decimal(sum) + " (" +
                      FigureKindName(kind) + "s to " + Decimal(tolerance) + ")\n";
        }
    }
    return faults;
}

// The results of `label`: every node's displacements, every element's and
// couple's end forces, the reactions of the model's restraints and of the
// case's prescribed displacements on other nodes (by node, 0 where a case
// prescribes none), and the stresses of the elements `shells` (twelve
// values a node).
Figures ResultFigures(const Chain& chain, const std::string& label, const std::set<int>& shells = {})
{
    const result_testing::ResultFile r = chain.Result(label, shells);
    Figures out;
    for (std::size_t n = 0; n < r.disp.size(); ++n) {
        for (std::size_t k = 0; k < 6; ++k) {
            out["node " + std::to_string(n + 1) + " freedom " + std::to_string(k + 1)] = {
                FigureKind::Displacement, r.disp[n][k]};
        }
    }
    for (std::size_t e = 0; e < r.force.size(); ++e) {
        for (std::size_t k = 0; k < 12; ++k) {
            out["element " + std::to_string(e + 1) + " end force " + std::to_string(k + 1)] = {
                FigureKind::Force, r.force[e][k]};
        }
    }
    for (std::size_t i = 0; i < r.reactions.size(); ++i) {
        for (std::size_t k = 0; k < 6; ++k) {
            out["restraint " + std::to_string(i + 1) + " at node " + std::to_string(r.reactions[i].node) +
                " freedom " + std::to_string(k + 1)] = {FigureKind::Force, r.reactions[i].value[k]};
        }
    }
    // A prescribed node the model restrains has its reactions among the
    // restraints' in every case; those of a node held by the case alone
    // stand in the case's own block.
    std::set<int> restrained;
    for (const result_testing::ReactionGroup& g : r.reactions) {
        restrained.insert(g.node);
    }
    for (const result_testing::ReactionGroup& g : r.prescribed) {
        if (restrained.count(g.node) != 0) {
            continue;
        }
        for (std::size_t k = 0; k < 6; ++k) {
            Figure& f =
                out["prescribed node " + std::to_string(g.node) + " freedom " + std::to_string(k + 1)];
            f.kind = FigureKind::Force;
            f.value += g.value[k];
        }
    }
    for (const result_testing::StressBlock& b : r.stresses) {
        if (shells.count(b.label) == 0) {
            continue;
        }
        for (std::size_t n = 0; n < b.node.size(); ++n) {
            for (std::size_t k = 0; k < b.node[n].size(); ++k) {
                out["element " + std::to_string(b.label) + " stress at node " + std::to_string(n + 1) +
                    " value " + std::to_string(k + 1)] = {FigureKind::Stress, b.node[n][k]};
            }
        }
    }
    return out;
}

// The figures of the bar's results: node 2's displacements and the
// reactions at nodes 1 and 3.
Figures BarFigures(const Chain& chain, const std::string& label)
{
    Figures all = ResultFigures(chain, label);
    Figures out;
    for (const auto& [name, f] : all) {
        if (name.starts_with("node 2 ") || name.starts_with("restraint ")) {
            out[name] = f;
        }
    }
    return out;
}

// Random cases of random records, values 0 and negative among them, combined
// with random factors: the solved combination, by the preparation's own
// combination and by the main program's merge, equals the factored sum the
// test forms from the cases' own result files: node 2's displacements to
// 1E-04 of the largest factored displacement of a case, the reactions to
// 1E-04 of the largest factored reaction.
TEST(LoadCombinationChain, ARandomCombinationEqualsTheFactoredSumOfItsCasesResults)
{
    Chain chain("bar");
    // A tube, through whose outside diameter the cases' pressures act.
    ASSERT_EQ(chain.Define(BarDefinition(".2,.01")).status, 0);
    int next = 60;
    for (unsigned seed : CombinationSeeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const int cases = std::uniform_int_distribution<int>(2, 3)(rng);
        std::vector<std::pair<int, double>> terms;
        FactoredSum sum;
        std::string written;
        // A second ND line on node 3, or a second AMBT line, in one case does
        // not act: the runs that read it name it and end with the status
        // that says so.
        bool named = false;
        const auto statusTaken = [&named](int status) {
            return status == 0 || status == common::kCaseWithoutLoadStatus ||
                   (named && status == common::kLoadsNotAppliedStatus);
        };
        for (int k = 0; k < cases; ++k) {
            std::vector<std::string> records;
            const int count = std::uniform_int_distribution<int>(1, 5)(rng);
            int nd = 0, ambt = 0;
            for (int j = 0; j < count; ++j) {
                records.push_back(RandomRecord(rng));
                nd += records.back().starts_with("ND,") ? 1 : 0;
                ambt += records.back().starts_with("AMBT,") ? 1 : 0;
            }
            const bool caseNamed = nd > 1 || ambt > 1;
            const int n = next++;
            const double factor = std::uniform_int_distribution<int>(-15, 20)(rng) / 10.0;
            // A case of factor 0 adds nothing to the combination: its lines
            // are named by no merge.
            named = named || (caseNamed && factor != 0);
            Chain::WriteText(chain.ModelFile(".L" + std::to_string(n)), CaseText(n, records));
            written += "case " + std::to_string(n) + " x " + Decimal(factor) + ":\n" + TextOf(records);
            terms.push_back({n, factor});
            const ProgramOutput prepared = chain.Prepare(std::to_string(n));
            ASSERT_TRUE(prepared.status == 0 || prepared.status == common::kCaseWithoutLoadStatus ||
                        (caseNamed && prepared.status == common::kLoadsNotAppliedStatus))
                << written << prepared.out << prepared.err;
            ASSERT_EQ(chain.Solve().status, 0) << written;
            sum.Add(BarFigures(chain, std::to_string(n)), factor);
        }
        const std::string combination = CombinationText(terms);

        const int pre = next++;
        Chain::WriteText(chain.ModelFile(".C" + std::to_string(pre)), combination);
        const ProgramOutput prepared = chain.Prepare("P" + std::to_string(pre));
        ASSERT_TRUE(statusTaken(prepared.status)) << written << prepared.out << prepared.err;
        ASSERT_EQ(chain.Solve().status, 0) << written;
        EXPECT_EQ(FactoredSumFaults(BarFigures(chain, std::to_string(pre)), sum), "") << written;

        const std::string t = std::to_string(next++);
        Chain::WriteText(chain.ModelFile(".C" + t), combination);
        const ProgramOutput merged = chain.Run("Pelgrave", {"L/" + t + "/" + t + "/merged/"});
        ASSERT_EQ(merged.status, named ? common::kLoadsNotAppliedStatus : 0)
            << written << merged.out << merged.err;
        // The merged case holds the lines that act alone.
        const ProgramOutput mergedPrepared = chain.Prepare(t);
        ASSERT_TRUE(mergedPrepared.status == 0 || mergedPrepared.status == common::kCaseWithoutLoadStatus)
            << written << mergedPrepared.out << mergedPrepared.err;
        ASSERT_EQ(chain.Solve().status, 0) << written;
        EXPECT_EQ(FactoredSumFaults(BarFigures(chain, t), sum), "")
            << written << testing_support::TempFolder::Read(chain.ModelFile(".L" + t));
    }
}

// Random cases of every record of the one table of load records, each field
// in the forms a user writes, several lines on one item
// (tests/common/random_case_lines.h), on a portal with a brace, a held shell
// and two couples, combined with factors drawn among them 0 and negative:
// the combination, by the preparation's own combination and by the main
// program's batch merge, each prepared and solved, equals the factored sum
// of the cases' own results, each figure against the scale of its kind.
// Where the cases cannot superpose (a node held by a prescribed displacement
// in some cases and not in others, a lumped mass of one case meeting the
// acceleration of another) the combination equals the factored sum or the
// run says it cannot: the merge does not end 0 in silence, the preparation
// does not end 0. Seeds: a fixed list, more by KESTRAV_CASE_SEEDS.
std::vector<unsigned> CaseSeeds()
{
    // Seeds kept for what they drew: 2 a free node prescribed by one case
    // only, combined in silence; 344 a property code's load along the
    // member in one case and per projected length in the other, and a
    // distributed load whose line ends before its code.
    std::vector<unsigned> seeds = {2, 344};
    if (const char* more = std::getenv("KESTRAV_CASE_SEEDS")) {
        std::stringstream in(more);
        for (std::string s; std::getline(in, s, ',');) {
            seeds.push_back(unsigned(std::stoul(s)));
        }
    }
    return seeds;
}

// Why the cases cannot superpose, from their lines as drawn; empty when
// they can. A prescribed displacement holds the freedoms of its node in
// the case that gives it, and a node's lumped mass takes the acceleration
// of the whole combined case.
std::string WhyNotSuperposed(const std::vector<std::vector<case_testing::CaseLine>>& cases,
                             const std::vector<double>& factors, const case_testing::CaseModel& m)
{
    std::map<int, int> casesHolding;
    std::vector<bool> mass(cases.size()), acceleration(cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::set<int> held;
        for (const case_testing::CaseLine& l : cases[c]) {
            if (l.keyword == "ND") {
                held.insert(l.label);
            }
            if (l.keyword == "NF" && l.values.size() >= 8 && l.values[7].value_or(0) != 0) {
                mass[c] = true;
            }
            if (l.keyword == "ACCEL") {
                for (const auto& v : l.values) {
                    acceleration[c] = acceleration[c] || (v.value_or(0) != 0 && factors[c] != 0);
                }
            }
        }
        for (int n : held) {
            ++casesHolding[n];
        }
    }
    for (const auto& [node, count] : casesHolding) {
        const bool restrained = std::find(m.heldNodes.begin(), m.heldNodes.end(), node) != m.heldNodes.end();
        if (!restrained && count != int(cases.size())) {
            return "node " + std::to_string(node) + " is prescribed by some cases only";
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (std::size_t j = 0; j < cases.size(); ++j) {
            if (i != j && mass[i] && acceleration[j]) {
                return "a lumped mass of case " + std::to_string(i + 1) + " meets the acceleration of case " +
                       std::to_string(j + 1);
            }
        }
    }
    return {};
}

// The lines of case n that its preparation names as not applied ("Load Case
// 2 Line 3 Not Applied: ..."), and the lines of case files a refused merge
// names ("rcases.L2 line 3: ..."), as case and line.
std::set<std::pair<int, int>> LinesNamed(const std::string& said, const std::string& before,
                                         const std::string& between)
{
    std::set<std::pair<int, int>> named;
    for (std::size_t at = said.find(before); at != std::string::npos; at = said.find(before, at + 1)) {
        const char* p = said.c_str() + at + before.size();
        char* after = nullptr;
        const long c = std::strtol(p, &after, 10);
        if (after == p || std::string_view(after).substr(0, between.size()) != between) {
            continue;
        }
        named.insert({int(c), int(std::strtol(after + between.size(), nullptr, 10))});
    }
    return named;
}

bool SolvedWell(int status)
{
    return status == 0 || status == common::kLoadsNotAppliedStatus;
}

// One seed: its cases 1 to 3, the preparation's combination 4 and the
// merged case 5.
void RunRandomCombination(Chain& chain, unsigned seed)
{
    const case_testing::CaseModel m = case_testing::RandomCaseModel();
    const std::vector<std::string> pool = case_testing::CaseRecordPool();
    const std::set<int> shells(m.finiteElements.begin(), m.finiteElements.end());
    std::mt19937 rng(seed);
    case_testing::DrawRules rules;
    rules.wholeFreeND = true;
    rules.maxLines = 8;
    const int count = case_testing::Pick(rng, 2, 3);
    std::vector<std::vector<case_testing::CaseLine>> cases;
    std::vector<double> factors;
    std::vector<std::pair<int, double>> terms;
    FactoredSum sum;
    std::string written;
    std::set<std::pair<int, int>> notApplied;
    for (int n = 1; n <= count; ++n) {
        cases.push_back(case_testing::RandomCaseLines(rng, m, pool, rules));
        factors.push_back(case_testing::Pick(rng, 0, 5) == 0 ? 0.0 : case_testing::Pick(rng, -15, 20) / 10.0);
        const std::string c = std::to_string(n);
        Chain::WriteText(chain.ModelFile(".L" + c), case_testing::CaseFileText(n, cases.back()));
        written +=
            "case " + c + " x " + Decimal(factors.back()) + ":\n" + case_testing::LinesText(cases.back());
        terms.push_back({n, factors.back()});
        // A case may name a line it does not apply, or apply no load.
        const ProgramOutput prepared = chain.Prepare(c);
        ASSERT_TRUE(prepared.status == 0 || prepared.status == common::kCaseWithoutLoadStatus ||
                    prepared.status == common::kLoadsNotAppliedStatus)
            << written << prepared.out << prepared.err;
        const std::set<std::pair<int, int>> named =
            LinesNamed(prepared.out + prepared.err, "Load Case ", " Line ");
        notApplied.insert(named.begin(), named.end());
        const ProgramOutput solved = chain.Solve();
        ASSERT_TRUE(SolvedWell(solved.status)) << written << solved.out << solved.err;
        sum.Add(ResultFigures(chain, c, shells), factors.back());
    }
    const std::string why = WhyNotSuperposed(cases, factors, m);
    const std::string combination = CombinationText(terms);

    // The preparation's own combination: where the cases superpose it is
    // their factored sum; where they do not it is, or the run says so.
    Chain::WriteText(chain.ModelFile(".C4"), combination);
    const ProgramOutput prepared = chain.Prepare("P4");
    if (why.empty() || prepared.status != 1) {
        ASSERT_NE(prepared.status, 1) << written << prepared.out << prepared.err;
        const ProgramOutput solved = chain.Solve();
        ASSERT_TRUE(SolvedWell(solved.status)) << written << solved.out << solved.err;
        const std::string faults = FactoredSumFaults(ResultFigures(chain, "4", shells), sum);
        if (why.empty()) {
            EXPECT_EQ(faults, "") << written << "the preparation's combination";
        } else if (!faults.empty()) {
            EXPECT_NE(prepared.status, 0) << written << why << ": the preparation's combination is not "
                                          << "the factored sum and its run ends 0\n"
                                          << faults;
        }
    }

    // The main program's merge into a case of its own, prepared and solved
    // alone. It may refuse the combination for lines the preparation names
    // as not applied, or where the cases cannot superpose.
    fs::remove(chain.ModelFile(".L5"));
    Chain::WriteText(chain.ModelFile(".C5"), combination);
    const ProgramOutput merged = chain.Run("Pelgrave", {"L/5/5/merged/"});
    const std::set<std::pair<int, int>> namedByMerge =
        LinesNamed(merged.out + merged.err, "rcases.L", " line ");
    const bool namedAsPrepared =
        std::includes(notApplied.begin(), notApplied.end(), namedByMerge.begin(), namedByMerge.end());
    if (merged.status != 0 && merged.status != common::kLoadsNotAppliedStatus) {
        ASSERT_TRUE((!namedByMerge.empty() && namedAsPrepared) || !why.empty())
            << written << "the merge refused lines the preparation applies:\n"
            << merged.out << merged.err;
        return;
    }
    // The merged case is written: the lines it names are those the
    // preparation names, and its status says whether it named any.
    EXPECT_TRUE(namedAsPrepared) << written << "the merge names lines the preparation applies:\n"
                                 << merged.out << merged.err;
    if (why.empty()) {
        EXPECT_EQ(merged.status == 0, namedByMerge.empty()) << written << merged.out << merged.err;
    }
    const ProgramOutput mergedPrepared = chain.Prepare("5");
    ASSERT_NE(mergedPrepared.status, 1) << written << mergedPrepared.out << mergedPrepared.err;
    const ProgramOutput solved = chain.Solve();
    ASSERT_TRUE(SolvedWell(solved.status)) << written << solved.out << solved.err;
    const std::string faults = FactoredSumFaults(ResultFigures(chain, "5", shells), sum);
    const std::string mergedCase = testing_support::TempFolder::Read(chain.ModelFile(".L5"));
    if (why.empty()) {
        EXPECT_EQ(faults, "") << written << "merged as:\n" << mergedCase;
    } else if (!faults.empty()) {
        EXPECT_EQ(merged.status, common::kLoadsNotAppliedStatus)
            << written << why << ": the merged case is not the factored sum and the merge ends 0\n"
            << merged.out << merged.err << "merged as:\n"
            << mergedCase << faults;
    }
}

TEST(LoadCombinationChain, RandomCasesOfEveryRecordCombineToTheFactoredSumOfTheirResults)
{
    Chain chain("rcases");
    const ProgramOutput defined = chain.Define(case_testing::RandomCaseModelText());
    ASSERT_EQ(defined.status, 0) << defined.out << defined.err;
    for (const unsigned seed : CaseSeeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunRandomCombination(chain, seed);
    }
}

}  // namespace

namespace {

using namespace chain_testing;

// A combination whose merged case cannot be the factored sum of its cases'
// own solutions, through every program that merges one: the main program's
// merge by combination (in the window, run here in-process on the model set
// as saved), the batch merge "Pelgrave L/..." and the preparation's
// Pre-Combine. Each says so, naming the cases and the item, and the merged
// case is still made as asked; a merge whose cases superpose says nothing.

// The main program's merge by combination, as the window runs it once the
// user has picked combination `comb` under "Merge Load Cases by Comb": the
// model set read as the window reads it, no case in hand. Gives the
// messages shown; `forces` and `displacements` the entries merged.
std::vector<std::string> MergeInWindow(const Chain& chain, int comb, int& forces, int& displacements)
{
    auto store = std::make_unique<model::ModelStore>();
    store->InitModelStore();
    store->ModelPath = chain.ModelPath();
    store->ModelName = fs::path(chain.ModelPath()).filename().string();
    store->ModelDir = chain.User().string();
    common::ScriptedPrompter prompter;
    if (!model::ReadModel(*store, model::kLockQuiet, prompter).Ok()) {
        ADD_FAILURE() << "the model set cannot be read";
        return {};
    }
    store->EraseLoadTables();
    store->AllocLoadTables();
    store->LoadCaseNo = -1;
    store->LoadCaseText = "-1";
    loads::ComputeElementLengths(*store);
    loads::LoadSession session;
    session.LoadMergeMode = 2;
    session.MergeLoadsMethod = 1;
    std::int16_t dialogMode = 11, groupSet = 0;
    std::string groupTitle, fileName, status;
    loads::SelectionEnv env{loads::LoadContext{*store, session, prompter},
                            dialogMode,
                            2,
                            groupSet,
                            groupTitle,
                            fileName,
                            status,
                            nullptr,
                            nullptr,
                            nullptr,
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {},
                            {}};
    loads::SelectionOk(env, std::to_string(comb), "");
    forces = store->NodeForceCount;
    displacements = store->NodeDispCount;
    model::LockModel(*store, model::kLockRelease, prompter);
    return prompter.Messages();
}

std::string MessagesText(const std::vector<std::string>& lines)
{
    std::string t;
    for (const std::string& l : lines) {
        t += l + "\n";
    }
    return t;
}

TEST(LoadCombinationChain, EveryMergeSaysWhereItsCaseIsNotTheFactoredSum)
{
    struct Example {
        const char* what;
        std::vector<std::string> first, second;  // the two cases' records
        double firstFactor, secondFactor;
        const char* item;  // the notice's item, as written; null: the cases superpose
    };
    // The cantilever's tip is node 5, free; its root node 1 is held.
    const Example examples[] = {
        {"the tip prescribed by one case and loaded by the other",
         {"ND,5,,-0.01"},
         {"NF,5,0,-1000"},
         1,
         1.5,
         "node 5 Ty is held by load case 11 (ND) and free in load case 12, which loads the model"},
        {"a lumped mass at the tip in one case, the other's acceleration",
         {"NF,5,0,-1000,0,0,0,0,100"},
         {"ACCEL,0,-9.81,0"},
         1,
         1,
         "the lumped mass at node 5 of load case 11 (NF) meets the acceleration of load case 12 (ACCEL)"},
        {"the held root prescribed by one case, the tip loaded by the other",
         {"ND,1,0,-0.01"},
         {"NF,5,0,-1000"},
         1,
         1.5,
         nullptr},
    };
    int next = 30;
    for (const Example& ex : examples) {
        SCOPED_TRACE(ex.what);
        // Each example in a model set of its own: the cases are 11 and 12.
        Chain chain("cantilever");
        ASSERT_EQ(chain.Define(CantileverDefinition()).status, 0);
        Chain::WriteText(chain.ModelFile(".L11"), CaseText(11, ex.first));
        Chain::WriteText(chain.ModelFile(".L12"), CaseText(12, ex.second));
        const std::string combination = CombinationText({{11, ex.firstFactor}, {12, ex.secondFactor}});
        const std::string item = ex.item != nullptr ? ex.item : "";
        const int expectedStatus = ex.item != nullptr ? common::kLoadsNotAppliedStatus : 0;

        {
            SCOPED_TRACE("the batch merge");
            const std::string t = std::to_string(next++);
            Chain::WriteText(chain.ModelFile(".C" + t), combination);
            const ProgramOutput merged = chain.Run("Pelgrave", {"L/" + t + "/" + t + "/merged/"});
            const std::string said = merged.out + merged.err;
            EXPECT_EQ(merged.status, expectedStatus) << said;
            // The case is written as asked, whatever the notice says.
            EXPECT_TRUE(fs::exists(chain.ModelFile(".L" + t))) << said;
            if (ex.item != nullptr) {
                EXPECT_NE(said.find("Load Case " + t + " was written from Combination " + t),
                          std::string::npos)
                    << said;
                EXPECT_NE(said.find("is not the factored sum of its cases"), std::string::npos) << said;
                EXPECT_NE(said.find(item), std::string::npos) << said;
            } else {
                EXPECT_EQ(said.find("factored sum"), std::string::npos) << said;
            }
        }
        {
            SCOPED_TRACE("Pre-Combine");
            const std::string t = std::to_string(next++);
            Chain::WriteText(chain.ModelFile(".C" + t), combination);
            const ProgramOutput prepared = chain.Prepare("P" + t);
            const std::string said = prepared.out + prepared.err;
            EXPECT_EQ(prepared.status, expectedStatus) << said;
            const std::string log = testing_support::TempFolder::Read(chain.ModelFile(".LOG"));
            if (ex.item != nullptr) {
                const std::string summary =
                    "QUENLAP  Load Case " + t + std::string(common::kNotFactoredSumText) + item;
                EXPECT_NE(said.find(summary), std::string::npos) << said;
                EXPECT_NE(log.find(summary), std::string::npos) << log;
                EXPECT_TRUE(common::IsPreparationSummary(summary));
                EXPECT_NE(said.find("load case " + t + " is not the factored sum of its cases"),
                          std::string::npos)
                    << said;
            } else {
                EXPECT_EQ(said.find(common::kNotFactoredSumText), std::string::npos) << said;
            }
            // The case is prepared all the same: the solver runs it.
            EXPECT_EQ(chain.Solve().status, 0);
        }
        {
            SCOPED_TRACE("the main program's merge by combination");
            const int t = next++;
            Chain::WriteText(chain.ModelFile(".C" + std::to_string(t)), combination);
            int forces = 0, displacements = 0;
            const std::string said = MessagesText(MergeInWindow(chain, t, forces, displacements));
            // The merge stands: every line of both cases is in hand.
            EXPECT_EQ(forces, ex.first[0].starts_with("NF") ? 1 : ex.second[0].starts_with("NF") ? 1 : 0);
            EXPECT_EQ(displacements, ex.first[0].starts_with("ND") ? 1 : 0);
            if (ex.item != nullptr) {
                EXPECT_NE(
                    said.find("Combination " + std::to_string(t) + " was merged into the loads in hand"),
                    std::string::npos)
                    << said;
                EXPECT_NE(said.find(item), std::string::npos) << said;
            } else {
                EXPECT_EQ(said.find("factored sum"), std::string::npos) << said;
            }
        }
    }
}

// The numbers of the first example: the cantilever of four 1 m beams (EI =
// 2E+06 N m2, L = 4 m) with its tip moved 0.01 m down (case 11) carries the
// tip force 3 EI d / L^3 = 937.5 N, a root moment of 3,750 N m; 1,000 N on
// the tip (case 12) gives 4,000 N m. The combination 11 + 1.5 x 12 is by
// hand 3,750 + 6,000 = 9,750 N m; merged into one case the tip is held where
// case 11 puts it, the load goes into that hold, and the root takes 3,750 N m.
// Each case and the merged case against the closed form, 1E-4 relative.
TEST(LoadCombinationChain, AMergedCaseTheRunNamesDiffersFromTheFactoredSumByHand)
{
    const double ei = 2.0e6, length = 4.0, d = 0.01, load = 1000, factor = 1.5;
    const double heldTip = 3 * ei * d / (length * length * length) * length;  // 3,750
    const double loadedTip = load * length;                                   // 4,000
    const double sumByHand = heldTip + factor * loadedTip;                    // 9,750

    Chain chain("cantilever");
    ASSERT_EQ(chain.Define(CantileverDefinition()).status, 0);
    Chain::WriteText(chain.ModelFile(".L11"), CaseText(11, {"ND,5,0,-0.01"}));
    Chain::WriteText(chain.ModelFile(".L12"), CaseText(12, {"NF,5,0,-1000"}));
    const auto rootMoment = [&chain](const std::string& label) {
        for (const result_testing::ReactionGroup& g : chain.Result(label).reactions) {
            if (g.node == 1) {
                return std::fabs(double(g.value[5]));
            }
        }
        ADD_FAILURE() << "no reaction at node 1 in case " << label;
        return 0.0;
    };
    for (const auto& [c, expected] : {std::pair{11, heldTip}, std::pair{12, loadedTip}}) {
        ASSERT_EQ(chain.Prepare(std::to_string(c)).status, 0);
        ASSERT_EQ(chain.Solve().status, 0);
        EXPECT_NEAR(rootMoment(std::to_string(c)), expected, 1e-4 * expected) << "case " << c;
    }

    Chain::WriteText(chain.ModelFile(".C21"), CombinationText({{11, 1}, {12, factor}}));
    const ProgramOutput prepared = chain.Prepare("P21");
    EXPECT_EQ(prepared.status, common::kLoadsNotAppliedStatus) << prepared.out << prepared.err;
    ASSERT_EQ(chain.Solve().status, 0);
    const double byPreCombine = rootMoment("21");

    Chain::WriteText(chain.ModelFile(".C22"), CombinationText({{11, 1}, {12, factor}}));
    const ProgramOutput merged = chain.Run("Pelgrave", {"L/22/22/merged/"});
    EXPECT_EQ(merged.status, common::kLoadsNotAppliedStatus) << merged.out << merged.err;
    ASSERT_EQ(chain.Prepare("22").status, 0);
    ASSERT_EQ(chain.Solve().status, 0);
    const double byMerge = rootMoment("22");

    for (const double m : {byPreCombine, byMerge}) {
        EXPECT_NEAR(m, heldTip, 1e-4 * heldTip);
        EXPECT_GT(std::fabs(m - sumByHand), 0.5 * sumByHand);
    }
}

}  // namespace
