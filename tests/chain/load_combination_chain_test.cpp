// The load records of a combination through the whole chain: the main
// program's merge (and its case writer), the preparation's own combination
// and the preparation of the same loads written by hand by the user, each
// against the closed-form reaction of a bar held at both ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain_fixture.h"

namespace {

using namespace chain_testing;

// A bar of two beams along X, nodes 1 and 3 held in every direction, node 2
// free: L = 2 m, EA = 2E+09 N, alpha = 1.2E-05 per degree.
std::string BarDefinition()
{
    return Text({"REFORMAT", "NAME,bar", "TITLE,Bar held at both ends", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
                 "N,2,1,0,0", "N,3,2,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                 "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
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
};

std::string CaseText(int n, const std::vector<std::string>& records)
{
    std::vector<std::string> lines = {"LCASE," + std::to_string(n)};
    lines.insert(lines.end(), records.begin(), records.end());
    lines.push_back("END OF FILE");
    return TextOf(lines);
}

std::string CombinationText(const std::vector<std::pair<int, double>>& terms)
{
    std::string t = " " + std::to_string(terms.size()) + " \r\n";
    for (const auto& [c, f] : terms) {
        const std::string n = std::to_string(c);
        t += n + std::string(14 - n.size(), ' ') + Decimal(f) + " \r\n";
    }
    return t + "Combination\r\n";
}

// |Fx| of the reaction at node 1 in the results of `label`.
double Reaction(const Chain& chain, const std::string& label)
{
    for (const result_testing::ReactionGroup& g : chain.Result(label).reactions) {
        if (g.node == 1) {
            return std::fabs(double(g.value[0]));
        }
    }
    ADD_FAILURE() << "no reaction at node 1 in case " << label;
    return 0;
}

// Prepares case (or pre-combination) `caseField`, solves it and gives the
// reaction of the results `label`.
double Solved(Chain& chain, const std::string& caseField, const std::string& label, const std::string& what)
{
    const ProgramOutput prepared = chain.Prepare(caseField);
    EXPECT_EQ(prepared.status, 0) << what << "\n" << prepared.out << prepared.err;
    const ProgramOutput solved = chain.Solve();
    EXPECT_EQ(solved.status, 0) << what << "\n" << solved.out << solved.err;
    return Reaction(chain, label);
}

TEST(LoadCombinationChain, EveryRecordCarriesTheFactoredSumOfItsCases)
{
    const Row rows[] = {
        {"ND, one case", {{{"ND,3,0.001,0,0,0,0,0"}, 1}}, {"ND,3,0.001"}, DisplacementReaction(0.001)},
        {"ND, two lines in a case: the first holds",
         {{{"ND,3,0.001,0,0,0,0,0", "ND,3,0.002,0,0,0,0,0"}, 1}},
         {"ND,3,0.001"},
         DisplacementReaction(0.001)},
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
    };

    Chain chain("bar");
    ASSERT_EQ(chain.Define(BarDefinition()).status, 0);
    int next = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The cases as the user wrote them, and the combination.
        std::vector<std::pair<int, double>> terms;
        for (const Component& c : row.components) {
            const int n = next++;
            Chain::WriteText(chain.ModelFile(".L" + std::to_string(n)), CaseText(n, c.lines));
            terms.push_back({n, c.factor});
        }
        const std::string combination = CombinationText(terms);

        // The user's own case of the same loads, prepared as it stands.
        const int hand = next++;
        Chain::WriteText(chain.ModelFile(".L" + std::to_string(hand)), CaseText(hand, row.byHand));
        EXPECT_NEAR(Solved(chain, std::to_string(hand), std::to_string(hand), row.what), row.reaction,
                    1e-4 * row.reaction);

        // The preparation's own combination of the cases as written.
        const int pre = next++;
        Chain::WriteText(chain.ModelFile(".C" + std::to_string(pre)), combination);
        EXPECT_NEAR(Solved(chain, "P" + std::to_string(pre), std::to_string(pre), row.what), row.reaction,
                    1e-4 * row.reaction);

        // The main program's merge: one case at factor 1 is rewritten in
        // place (the case writer's amendment of the user's lines), a
        // combination is written as a new case.
        const bool inPlace = terms.size() == 1 && terms[0].second == 1;
        const int target = inPlace ? terms[0].first : next++;
        const std::string t = std::to_string(target);
        Chain::WriteText(chain.ModelFile(".C" + t), combination);
        const ProgramOutput merged = chain.Run("Pelgrave", {"L/" + t + "/" + t + "/merged/"});
        ASSERT_EQ(merged.status, 0) << merged.out << merged.err;
        fs::remove(chain.ModelFile(".C" + t));
        EXPECT_NEAR(Solved(chain, t, t, row.what), row.reaction, 1e-4 * row.reaction)
            << testing_support::TempFolder::Read(chain.ModelFile(".L" + t));
    }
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
