// Loads applied by picking and copied by label increment through the editing
// driver, then the whole chain: the case written by the main program's
// writer is merged, prepared and solved, and the reactions are checked
// against statics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "common/prepared_loads.h"

namespace {

using namespace chain_testing;

// A simply supported beam of four elements 2 m long along +X: a pin at node 1
// (X, Y, Z and the rotations about X and Y held) and a roller at node 5 (Y, Z
// and the same rotations held).
std::string SimpleBeam()
{
    return Text({"REFORMAT", "NAME,ssbeam", "TITLE,Simply supported beam", "UNIT,S.I. (m_kg_N_s)",
                 "N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "N,4,6,0,0", "N,5,8,0,0", "REST,1,1,1,1,1,1,0",
                 "REST,5,0,1,1,1,1,0", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
                 "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1",
                 "E,2,2,3", "E,3,3,4", "E,4,4,5", "END OF DATA"});
}

int CountLines(const std::string& text, const std::string& start)
{
    int n = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (text.compare(at, start.size(), start) == 0) {
            ++n;
        }
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return n;
}

// The editing driver run on the chain's model with the script `lines`.
ProgramOutput EditLoads(Chain& chain, const std::string& lines)
{
    std::error_code ec;
    const fs::path program = chain.Program() / "modeledit";
    if (!fs::exists(program)) {
        fs::create_hard_link(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", program, ec);
    }
    if (ec) {
        fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", chain.Program() / "modeledit");
    }
    const fs::path script = chain.User() / "loads.txt";
    Chain::WriteText(script, lines);
    return chain.Run("modeledit", {chain.ModelPath(), script.string()});
}

TEST(LoadApplicationChain, PickedAndCopiedPointLoadsGiveTheStaticReactions)
{
    // Source: statics of a simply supported span L = 8 m with loads P = 1000 N
    // at a = 1 m (picked on element 1) and at 5 m (its copy onto element 3):
    // R(8 m) = P (1 + 5) / 8 = 750 N, R(0) = 2P - 750 = 1250 N. Tolerance
    // 1E-4 relative (single precision on file).
    Chain chain("ssbeam");
    const ProgramOutput defined = chain.Define(SimpleBeam());
    ASSERT_EQ(defined.status, 0) << defined.err;

    const ProgramOutput edited = EditLoads(chain,
                                           "case open 1\n"
                                           "method pick\n"
                                           "apply 60 0 0 -1000 0 0 0 0 1.0 1\n"
                                           "pick element 1\n"
                                           "apply 83 inc=2\n"
                                           "pick element 1\n"
                                           "case save\n");
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
    EXPECT_NE(edited.out.find("PointLoadCount 2\n"), std::string::npos) << edited.out;

    const std::string text = testing_support::TempFolder::Read(chain.ModelFile(".L1"));
    ASSERT_EQ(CountLines(text, "EP,"), 2) << text;
    EXPECT_NE(text.find("EP,1,"), std::string::npos) << text;
    EXPECT_NE(text.find("EP,3,"), std::string::npos) << text;

    const ProgramOutput merged = chain.AddCase(1, text, "Copied point loads");
    ASSERT_EQ(merged.status, 0) << merged.err;
    const ProgramOutput prepared = chain.Prepare("1");
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    const ProgramOutput solved = chain.Solve();
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;

    const result_testing::ResultFile r = chain.Result("1");
    ASSERT_EQ(r.reactions.size(), 2u);
    EXPECT_EQ(r.reactions[0].node, 1);
    EXPECT_NEAR(r.reactions[0].value[1], 1250, 1250 * 1e-4);
    EXPECT_EQ(r.reactions[1].node, 5);
    EXPECT_NEAR(r.reactions[1].value[1], 750, 750 * 1e-4);
}

TEST(LoadApplicationChain, SharedLoadOverABeamGivesTheUniformLoadAnswers)
{
    // Source: a simply supported span L = 6 m under a uniform load w (any
    // table of beam formulas): reactions wL/2, mid-span deflection
    // 5 w L^4 / (384 EI). W = -60000 N shared over the four elements of
    // 1.5 m gives w = 10000 N/m. EI = 2E+11 * 1E-05 = 2E+06 N m2. Tolerance
    // 1E-4 relative (single precision on file).
    Chain chain("ssbeam");
    const ProgramOutput defined = chain.Define(
        Text({"REFORMAT", "NAME,ssbeam", "TITLE,Simply supported beam", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
              "N,2,1.5,0,0", "N,3,3,0,0", "N,4,4.5,0,0", "N,5,6,0,0", "REST,1,1,1,1,1,1,0",
              "REST,5,0,1,1,1,1,0", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
              "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1", "E,2,2,3",
              "E,3,3,4", "E,4,4,5", "END OF DATA"}));
    ASSERT_EQ(defined.status, 0) << defined.err;

    const ProgramOutput edited = EditLoads(chain,
                                           "case open 1\n"
                                           "method range\n"
                                           "range 1 4 1\n"
                                           "share elements 0 -60000 0\n"
                                           "case save\n");
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;

    const std::string text = testing_support::TempFolder::Read(chain.ModelFile(".L1"));
    ASSERT_EQ(CountLines(text, "UDL,"), 4) << text;
    EXPECT_NE(text.find("UDL,3,0,-10000,0,1"), std::string::npos) << text;

    ASSERT_EQ(chain.AddCase(1, text, "Shared load").status, 0);
    const ProgramOutput prepared = chain.Prepare("1");
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    const ProgramOutput solved = chain.Solve();
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;

    const double w = 10000, len = 6, ei = 2e6;
    const result_testing::ResultFile r = chain.Result("1");
    ASSERT_EQ(r.reactions.size(), 2u);
    EXPECT_NEAR(r.reactions[0].value[1], w * len / 2, w * len / 2 * 1e-4);
    EXPECT_NEAR(r.reactions[1].value[1], w * len / 2, w * len / 2 * 1e-4);
    const double mid = 5 * w * std::pow(len, 4) / (384 * ei);
    EXPECT_NEAR(r.Disp(3, 2), -mid, mid * 1e-4);
}

TEST(LoadApplicationChain, AFieldThatIsNoNumberIsRefusedNamingTheLineAndTheField)
{
    // A script is a file: its numbers are read as the definition language's,
    // with a point and never a decimal comma.
    Chain chain("ssbeam");
    ASSERT_EQ(chain.Define(SimpleBeam()).status, 0);
    const struct {
        const char* line;
        const char* told;
    } rows[] = {
        {"apply 60 0 0 six", "line 2: field 4 is not a number: \"six\""},
        {"apply 60 0 0 -1000,5", "line 2: field 4 is not a number: \"-1000,5\""},
        {"apply 60 0 0 1E39", "line 2: field 4 is out of range: \"1E39\""},
        {"apply 6O", "line 2: the load code: field 1 is not a number: \"6O\""},
        {"apply 60.5", "line 2: the load code: field 1 is a label and holds a fraction: \"60.5\""},
        {"apply 83 inc=2x", "line 2: the increment: field 2 is not a number: \"2x\""},
        {"share elements 0 -6E4 nil", "line 2: field 4 is not a number: \"nil\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const ProgramOutput edited =
            EditLoads(chain, std::string("case open 1\n") + row.line + "\ncase save\n");
        EXPECT_EQ(edited.status, 2) << edited.out << edited.err;
        EXPECT_NE(edited.err.find(row.told), std::string::npos) << edited.err;
        EXPECT_FALSE(fs::exists(chain.ModelFile(".L1")));
    }
    const ProgramOutput first = EditLoads(chain, "case open 1.5\n");
    EXPECT_NE(first.err.find("line 1: the case number: field 2 is a label and holds a fraction: \"1.5\""),
              std::string::npos)
        << first.err;
}

// ---- a wave-load case --------------------------------------------------------------

// Source: a cantilever under a uniform load w (Euler-Bernoulli): tip
// deflection w L^4 / (8 EI). The chain's cantilever (L = 4 m, EI = 2E+06 N m2)
// carries w = 1000 N/m in member y, given as a wave-load case: the wave
// program's files .W1 (one segment over each member), its listing .21 and the
// case text with SCASE,WLOAD. The case goes through the batch merge (which
// must keep its marker, and names the lines a wave case does not apply), the preparation (which names the
// lines of its text a wave case does not apply: the self weight here) and the solver. Tolerance 1E-4
// relative.
TEST(LoadApplicationChain, WaveLoadCaseKeepsItsMarkerAndNamesWhatItDoesNotApply)
{
    Chain chain("cantilever");
    const ProgramOutput defined = chain.Define(CantileverDefinition());
    ASSERT_EQ(defined.status, 0) << defined.err;
    WriteCantileverWaveFiles(chain, "1");
    const ProgramOutput added = chain.AddCase(
        1, Text({"LCASE,1", "LDESC,Waves", "SCASE,WLOAD 1 year", "ACCEL,0,-9.81,0", "END OF FILE"}), "Waves");
    // The merge names the line the wave case does not apply, as the
    // preparation does, and says so by its status.
    ASSERT_EQ(added.status, common::kLoadsNotAppliedStatus) << added.err;
    EXPECT_NE(
        (added.out + added.err).find("line 4: ACCEL,0,-9.81,0 - not applied by a wave-load or motion case"),
        std::string::npos)
        << added.out << added.err;
    const std::string merged = testing_support::TempFolder::Read(chain.ModelFile(".L1"));
    EXPECT_NE(merged.find("\r\nSCASE,WLOAD 1 year\r\n"), std::string::npos) << merged;

    // The line it drops leaves the preparation not complete.
    const ProgramOutput prepared = chain.Prepare("1");
    ASSERT_EQ(prepared.status, common::kLoadsNotAppliedStatus) << prepared.out << prepared.err;
    const std::string log = testing_support::TempFolder::Read(chain.ModelFile(".LOG"));
    EXPECT_NE(log.find("Not Applied by a Wave-Load or Motion Case: ACCEL,0,-9.81,0"), std::string::npos)
        << log;
    const ProgramOutput solved = chain.Solve();
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    const double tip = 1000.0 * 256 / (8 * 2e6);
    const result_testing::ResultFile r = chain.Result("1");
    EXPECT_NEAR(std::fabs(r.Disp(5, 2)), tip, 1e-4 * tip);
}

}  // namespace

namespace {

// Source: statics. A lumped mass of 50 kg at the cantilever's tip under an
// acceleration of -9.81 m/s2 in Y weighs -490.5 N; the totals the
// preparation writes (.#1) hold that weight, the members' own and the tip's
// force of -1000 N,
// whichever line the case gives first, and the support's reaction balances
// them (tolerance 1E-6 relative).
TEST(LoadApplicationChain, ALumpedMassWeighsUnderTheCaseAccelerationWhateverTheLineOrder)
{
    const std::vector<std::vector<std::string>> orders = {
        {"NF,5,0,-1000,0,0,0,0,50", "ACCEL,0,-9.81,0"},
        {"ACCEL,0,-9.81,0", "NF,5,0,-1000,0,0,0,0,50"},
    };
    for (const std::vector<std::string>& lines : orders) {
        SCOPED_TRACE(lines.front());
        Chain chain("cantilever");
        ASSERT_EQ(chain.Define(CantileverDefinition()).status, 0);
        Chain::WriteText(chain.ModelFile(".L1"), CaseText(1, lines));
        ASSERT_EQ(chain.Prepare("1").status, 0);
        // The tip's force, the mass's weight and the members' own weight
        // (7850 kg/m3 x 0.01 m2 x 4 m).
        const double weight = -1000 - 50 * 9.81 - 7850 * 0.01 * 4 * 9.81;
        const common::CaseTotals totals = common::ReadCaseTotals(chain.ModelFile(".#1"));
        EXPECT_NEAR(totals.Total[1], weight, 1e-6 * std::fabs(weight));
        ASSERT_EQ(chain.Solve().status, 0);
        double fy = 0;
        for (const result_testing::ReactionGroup& g : chain.Result("1").reactions) {
            fy += g.node == 1 ? double(g.value[1]) : 0.0;
        }
        EXPECT_NEAR(std::fabs(fy), std::fabs(weight), 1e-6 * std::fabs(weight));
    }
}

}  // namespace
