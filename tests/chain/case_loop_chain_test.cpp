// The solver's case loop through the whole chain: the P-delta iteration of a
// column against the amplification of its sway, and three cases solved in
// one run against the same cases solved one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "chain_fixture.h"
#include "common/prepared_loads.h"

namespace {

using namespace chain_testing;

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// A column of eight beams, fixed at its foot (see the P-delta test below).
std::string ColumnDefinition()
{
    return Text({"REFORMAT",
                 "NAME,column",
                 "TITLE,Column with an axial and a side load",
                 "UNIT,S.I. (m_kg_N_s)",
                 "N,1,0,0,0",
                 "N,2,0,.5,0",
                 "N,3,0,1,0",
                 "N,4,0,1.5,0",
                 "N,5,0,2,0",
                 "N,6,0,2.5,0",
                 "N,7,0,3,0",
                 "N,8,0,3.5,0",
                 "N,9,0,4,0",
                 "REST,1,1,1,1,1,1,1",
                 "GTAB1,1,1,USD,-1,I, 0, 0",
                 "GTAB2,1,0,0,.01,1E-05,1E-05,2E-05",
                 "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08",
                 "E,1,1,2,0,0,1,1,0,0,0,1",
                 "E,2,2,3",
                 "E,3,3,4",
                 "E,4,4,5",
                 "E,5,5,6",
                 "E,6,6,7",
                 "E,7,7,8",
                 "E,8,8,9",
                 "END OF DATA"});
}

// The column with case 1 of side load H and axial load P at its top,
// prepared for a P-delta run with the options as the option dialog leaves
// them: P-delta on, tension-only off, tolerance, iteration limit.
void PreparePushedColumn(Chain& chain, const char* forceLine)
{
    ASSERT_EQ(chain.Define(ColumnDefinition()).status, 0);
    ASSERT_EQ(chain.AddCase(1, Text({"LCASE,1", forceLine, "END OF FILE"}), "Push").status, 0);
    Chain::WriteText(chain.ModelFile(".UPT"), "1\r\n0\r\n1E-05\r\n30\r\n");
    ASSERT_EQ(chain.Prepare("1").status, 0);
}

TEST(CaseLoopChain, PDeltaColumnAmplifiesItsSway)
{
    // A column L = 4 m of eight beams, fixed at its foot, EI = 2E+06 N m2,
    // under an axial load P = 90 kN and a side load H = 1 kN at its free top.
    // Source: the P-delta amplification of a sway, 1 / (1 - P/Pcr) with the
    // Euler load of the cantilever Pcr = pi^2 EI / (4 L^2) (any stability
    // text); the first-order sway is H L^3 / (3 EI). Tolerance 2%. The exact
    // answer of the beam-column, 3 (tan u - u) / u^3 with u = L sqrt(P/EI)
    // (Timoshenko and Gere), is met within 0.5%.
    Chain chain("column");
    ASSERT_NO_FATAL_FAILURE(PreparePushedColumn(chain, "NF,9,1000,-90000,0,0,0,0,0"));
    const ProgramOutput solved = chain.Solve();
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    EXPECT_GE(Count(solved.out, "  Iteration No ="), 2u) << solved.out;
    EXPECT_EQ(Count(solved.out, "Warning"), 0u) << solved.out;

    const double ei = 2e6, len = 4, p = 90000, h = 1000;
    const double pcr = M_PI * M_PI * ei / (4 * len * len);
    const double u = len * std::sqrt(p / ei);
    const double sway0 = h * len * len * len / (3 * ei);
    const double amplification = chain.Result("1").Disp(9, 1) / sway0;
    EXPECT_NEAR(amplification, 1 / (1 - p / pcr), 0.02 / (1 - p / pcr));
    EXPECT_NEAR(amplification, 3 * (std::tan(u) - u) / (u * u * u), 0.005 * amplification);

    // The member-force file: for every beam -N three times, N = -P.
    const std::string raf = testing_support::TempFolder::Read(chain.ModelFile(".RAF1"));
    ASSERT_EQ(raf.size(), 8u * 24u);
    for (std::size_t i = 0; i < raf.size() / 8; ++i) {
        double v = 0;
        std::memcpy(&v, raf.data() + 8 * i, 8);
        EXPECT_NEAR(v, p, 1e-3 * p) << i;
    }
}

// The P-delta column below, near and above its critical load, and with the
// iteration limit met on the pass that converges. Source: the exact sway of
// the beam-column, 3 (tan u - u) / u^3 times H L^3 / (3 EI) with
// u = L sqrt(P/EI), and the Euler load of the cantilever
// Pcr = pi^2 EI / (4 L^2) (Timoshenko and Gere); tolerance 0.5 % below the
// critical load, 2 % at 0.98 of it (the sway is 50 times the first-order one
// there, and the eight beams' critical load lies 0.03 % from the exact one).
// Above the critical load no stable equilibrium exists: the run ends
// non-zero naming the case, and writes no results of it.
TEST(CaseLoopChain, PDeltaBelowNearAndAboveTheCriticalLoad)
{
    const double ei = 2e6, len = 4, h = 1000;
    const double pcr = M_PI * M_PI * ei / (4 * len * len);
    struct Row {
        const char* what;
        double ratio;  // P / Pcr
        bool stable;
        double tolerance;
    };
    const Row rows[] = {
        {"half the critical load", 0.5, true, 0.005},
        {"near the critical load", 0.98, true, 0.02},
        {"above the critical load", 1.5, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const double p = row.ratio * pcr;
        Chain chain("column");
        ASSERT_NO_FATAL_FAILURE(
            PreparePushedColumn(chain, ("NF,9," + Decimal(h) + "," + Decimal(-p) + ",0,0,0,0,0").c_str()));
        const ProgramOutput solved = chain.Solve();
        if (!row.stable) {
            EXPECT_NE(solved.status, 0) << solved.out << solved.err;
            const std::string said = solved.out + solved.err;
            EXPECT_NE(said.find("Load case 1 is unstable"), std::string::npos) << said;
            EXPECT_NE(said.find("buckling load"), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
            continue;
        }
        ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        EXPECT_EQ(Count(solved.out, "Warning"), 0u) << solved.out;
        const double u = len * std::sqrt(p / ei);
        const double exact = 3 * (std::tan(u) - u) / (u * u * u) * h * len * len * len / (3 * ei);
        EXPECT_NEAR(chain.Result("1").Disp(9, 1), exact, row.tolerance * exact);

        // The same run with its limit at the pass that converged: converged,
        // status 0, no warning.
        const std::size_t tests = Count(solved.out, "  Iteration No =");
        ASSERT_GE(tests, 1u);
        const std::string limit = std::to_string(tests + 1);
        Chain::WriteText(chain.ModelFile(".UPT"), "1\r\n0\r\n1E-05\r\n" + limit + "\r\n");
        const ProgramOutput atLimit = chain.Solve();
        EXPECT_EQ(atLimit.status, 0) << limit << "\n" << atLimit.out << atLimit.err;
        EXPECT_EQ(Count(atLimit.out, "Warning"), 0u) << atLimit.out;
        EXPECT_EQ(Count(atLimit.out, "  Iteration No ="), tests) << atLimit.out;
    }
}

// A P-delta run of three cases whose middle one lies above the critical
// load: each case is a solution of its own, so the run names the unstable
// case, writes no results of it and goes on to the third, whose results are
// those of the first (the same loads) and of the closed form; the run ends
// non-zero, its last line naming the cases solved and the one not solved.
// Source: the exact sway of the beam-column (Timoshenko and Gere), as in the
// test above; tolerance 0.5 %.
TEST(CaseLoopChain, AnUnstableMiddleCaseOfAPDeltaRunIsNamedAndTheCasesAfterItAreSolved)
{
    const double ei = 2e6, len = 4, h = 1000;
    const double pcr = M_PI * M_PI * ei / (4 * len * len);
    Chain chain("column");
    ASSERT_EQ(chain.Define(ColumnDefinition()).status, 0);
    const double ratios[] = {0.5, 1.5, 0.5};
    for (int c = 1; c <= 3; ++c) {
        const std::string line = "NF,9," + Decimal(h) + "," + Decimal(-ratios[c - 1] * pcr) + ",0,0,0,0,0";
        ASSERT_EQ(
            chain.AddCase(c, TextOf({"LCASE," + std::to_string(c), line, "END OF FILE"}), "Push").status, 0);
    }
    Chain::WriteText(chain.ModelFile(".UPT"), "1\r\n0\r\n1E-05\r\n30\r\n");
    Chain::WriteText(chain.ModelFile(".C4"),
                     " 3 \r\n1             1 \r\n2             1 \r\n3             1 \r\nThree pushes\r\n");
    ASSERT_EQ(chain.Prepare("C4").status, 0);
    const ProgramOutput solved = chain.Solve();
    EXPECT_EQ(solved.status, common::kCaseNotSolvedStatus) << solved.out << solved.err;
    EXPECT_NE(solved.err.find("Load case 2 is unstable"), std::string::npos) << solved.err;
    EXPECT_EQ(solved.err.substr(solved.err.rfind('\n', solved.err.size() - 2) + 1),
              " Load cases 1 and 3 solved; load case 2 not solved: unstable, its axial loads exceed the "
              "buckling load\n");
    EXPECT_EQ(Count(solved.out, "READING LOAD CASE"), 3u) << solved.out;
    EXPECT_FALSE(fs::exists(chain.ModelFile(".R2")));
    EXPECT_FALSE(fs::exists(chain.ModelFile(".RAF2")));
    ASSERT_TRUE(fs::exists(chain.ModelFile(".R3")));
    EXPECT_TRUE(fs::exists(chain.ModelFile(".RAF3")));
    const result_testing::ResultFile first = chain.Result("1");
    const result_testing::ResultFile third = chain.Result("3");
    EXPECT_EQ(third.disp, first.disp);
    EXPECT_EQ(third.force, first.force);
    const double p = 0.5 * pcr;
    const double u = len * std::sqrt(p / ei);
    const double exact = 3 * (std::tan(u) - u) / (u * u * u) * h * len * len * len / (3 * ei);
    EXPECT_NEAR(third.Disp(9, 1), exact, 0.005 * exact);
    for (const char* ext : {".~T3", ".~T4", ".~T7", ".~RAF2", ".~R2"}) {
        EXPECT_FALSE(fs::exists(chain.ModelFile(ext))) << ext;
    }
}

// An initial strain (ESTR) enters only the axial force of the geometric
// stiffness, which a P-delta run alone forms: whether it acts is judged by
// the options the case is solved with, not those it was prepared with. The
// column under P = 0.3 Pcr and H at its top, every beam given the strain
// eps0 with EA eps0 = 0.3 Pcr: solved with P-delta, the column, free at its
// top, lengthens by eps0 L under the strain, which adds no force to it, so
// its top stands where it started (the shortening P L / EA undone) and the
// sway is the beam-column's under P alone (the exact sway as in the tests
// above, tolerance 0.5 %); solved without, the top shortens by P L / EA, the
// sway is the first-order one H L^3 / (3 EI) and the run names the strains
// it leaves out. The preparation names none, whatever the options at its
// time.
TEST(CaseLoopChain, AnInitialStrainIsJudgedByTheOptionsTheCaseIsSolvedWith)
{
    const double ei = 2e6, ea = 2e9, len = 4, h = 1000;
    const double pcr = M_PI * M_PI * ei / (4 * len * len);
    const double eps0 = 0.3 * pcr / ea;
    Chain chain("column");
    ASSERT_EQ(chain.Define(ColumnDefinition()).status, 0);
    std::vector<std::string> lines = {"LCASE,1",
                                      "NF,9," + Decimal(h) + "," + Decimal(-0.3 * pcr) + ",0,0,0,0,0"};
    for (int e = 1; e <= 8; ++e) {
        lines.push_back("ESTR," + std::to_string(e) + "," + Decimal(eps0));
    }
    lines.push_back("END OF FILE");
    ASSERT_EQ(chain.AddCase(1, TextOf(lines), "Push and strain").status, 0);

    const std::string linear = "0\r\n0\r\n1E-05\r\n30\r\n";
    const std::string pDelta = "1\r\n0\r\n1E-05\r\n30\r\n";
    const std::string tensionOnly = "0\r\n1\r\n1E-05\r\n30\r\n";
    const double u = len * std::sqrt(0.3 * pcr / ei);
    const double shortening = 0.3 * pcr * len / ea;
    const double amplified = 3 * (std::tan(u) - u) / (u * u * u) * h * len * len * len / (3 * ei);
    const double firstOrder = h * len * len * len / (3 * ei);
    struct Row {
        const char* what;
        const std::string& prepared;  // the options when the case is prepared
        const std::string& solved;    // the options when it is solved
        bool acts;
    };
    const Row rows[] = {
        {"linear when prepared, P-delta when solved", linear, pDelta, true},
        {"P-delta when prepared, linear when solved", pDelta, linear, false},
        {"P-delta when prepared, tension-only when solved", pDelta, tensionOnly, false},
    };
    const std::string named =
        "Load Case 1  8 Load(s) Not Applied: ESTR 1, ESTR 2, ESTR 3, ESTR 4, ESTR 5, ...";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Chain::WriteText(chain.ModelFile(".UPT"), row.prepared);
        const ProgramOutput prepared = chain.Prepare("1");
        ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
        EXPECT_EQ((prepared.out + prepared.err).find("Not Applied"), std::string::npos)
            << prepared.out << prepared.err;
        Chain::WriteText(chain.ModelFile(".UPT"), row.solved);
        const ProgramOutput solved = chain.Solve();
        // A strain left out leaves the run not complete; its results are written.
        ASSERT_EQ(solved.status, row.acts ? 0 : common::kLoadsNotAppliedStatus) << solved.out << solved.err;
        const std::string said = solved.out + solved.err;
        EXPECT_EQ(said.find(named) != std::string::npos, !row.acts) << said;
        EXPECT_EQ(said.find("an initial strain (ESTR) acts in a P-delta run only") != std::string::npos,
                  !row.acts)
            << said;
        const double sway = chain.Result("1").Disp(9, 1);
        const double expected = row.acts ? amplified : firstOrder;
        EXPECT_NEAR(sway, expected, 0.005 * expected);
        const double rise = (row.acts ? eps0 * len : 0.0) - shortening;
        EXPECT_NEAR(chain.Result("1").Disp(9, 2), rise, 0.005 * shortening);
    }
    // Solved again with P-delta, the same prepared case: the strains act.
    Chain::WriteText(chain.ModelFile(".UPT"), pDelta);
    const ProgramOutput again = chain.Solve();
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ((again.out + again.err).find("Not Applied"), std::string::npos) << again.out;
    EXPECT_NEAR(chain.Result("1").Disp(9, 1), amplified, 0.005 * amplified);
}

// A P-delta run puts its result file and its member-force file in place
// together: when the second cannot go, the run ends non-zero with both of
// the earlier run as they were; a preparation of the case removes both.
TEST(CaseLoopChain, APDeltaRunReplacesItsTwoFilesTogether)
{
    Chain chain("column");
    ASSERT_NO_FATAL_FAILURE(PreparePushedColumn(chain, "NF,9,1000,-90000,0,0,0,0,0"));
    ASSERT_EQ(chain.Solve().status, 0);
    const std::string result = testing_support::TempFolder::Read(chain.ModelFile(".R1"));

    ASSERT_EQ(chain.AddCase(1, Text({"LCASE,1", "NF,9,2000,-90000,0,0,0,0,0", "END OF FILE"}), "Push").status,
              0);
    ASSERT_EQ(chain.Prepare("1").status, 0);
    EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
    EXPECT_FALSE(fs::exists(chain.ModelFile(".RAF1")));
    ASSERT_EQ(chain.Solve().status, 0);
    const std::string second = testing_support::TempFolder::Read(chain.ModelFile(".R1"));
    const std::string forces = testing_support::TempFolder::Read(chain.ModelFile(".RAF1"));
    ASSERT_NE(second, result);

    // Solved again with fewer iterations (other results), the member-force
    // file's name taken by a folder, so that it cannot be replaced.
    Chain::WriteText(chain.ModelFile(".UPT"), "1\r\n0\r\n1E-05\r\n2\r\n");
    const fs::path kept = chain.ModelFile(".kept");
    fs::rename(chain.ModelFile(".RAF1"), kept);
    fs::create_directory(chain.ModelFile(".RAF1"));
    const ProgramOutput failed = chain.Solve();
    EXPECT_NE(failed.status, 0);
    EXPECT_EQ(testing_support::TempFolder::Read(chain.ModelFile(".R1")), second);
    EXPECT_TRUE(fs::is_directory(chain.ModelFile(".RAF1")));
    for (const char* ext : {".~R1", ".~RAF1", ".~RB1", ".~RAB1"}) {
        EXPECT_FALSE(fs::exists(chain.ModelFile(ext))) << ext;
    }
    fs::remove(chain.ModelFile(".RAF1"));
    fs::rename(kept, chain.ModelFile(".RAF1"));
    EXPECT_EQ(testing_support::TempFolder::Read(chain.ModelFile(".RAF1")), forces);
}

TEST(CaseLoopChain, ThreeCasesInOneRunEqualThreeSeparateSolutions)
{
    // The verification portal with its three cases: a side load, a
    // settlement of the foot of column 4-3 (a prescribed displacement) and a
    // uniform load on the beam. Solved together, the first case factorises
    // and the other two re-solve with its reduced equations (MODE 1, 2, 3);
    // each must equal its own full solution to single precision, and the
    // settlement must not stay with the third case.
    Chain chain("portal_frame");
    ASSERT_EQ(chain.Define(ReadSource("examples/portal_frame.mdl")).status, 0);
    for (int c = 1; c <= 3; ++c) {
        const std::string text = ReadSource("examples/portal_frame.L" + std::to_string(c));
        const ProgramOutput added = chain.AddCase(c, text, "Case " + std::to_string(c));
        ASSERT_EQ(added.status, 0) << added.err;
    }
    // Combination 4 names the three cases; "C4" hands it to the solver as its
    // run list.
    Chain::WriteText(chain.ModelFile(".C4"),
                     " 3 \r\n1             1 \r\n2             1 \r\n3             1 \r\nThree cases\r\n");
    ASSERT_EQ(chain.Prepare("C4").status, 0);
    const ProgramOutput together = chain.Solve();
    ASSERT_EQ(together.status, 0) << together.out << together.err;
    EXPECT_EQ(Count(together.out, "READING LOAD CASE"), 3u);
    EXPECT_EQ(Count(together.out, "MAXIMUM MODEL FRONT WIDTH="), 1u) << together.out;
    EXPECT_EQ(Count(together.out, "FULL SOLUTION"), 0u) << together.out;
    std::vector<result_testing::ResultFile> joint;
    for (int c = 1; c <= 3; ++c) {
        joint.push_back(chain.Result(std::to_string(c)));
    }
    EXPECT_EQ(joint[1].prescribedCount, 1);
    EXPECT_NEAR(joint[1].Disp(4, 2), -0.01f, 1e-7f);

    for (int c = 1; c <= 3; ++c) {
        const std::string label = std::to_string(c);
        ASSERT_EQ(chain.Prepare(label).status, 0);
        const ProgramOutput alone = chain.Solve();
        ASSERT_EQ(alone.status, 0) << alone.out << alone.err;
        const result_testing::ResultFile full = chain.Result(label);
        const result_testing::ResultFile& same = joint[std::size_t(c - 1)];
        float scale = 0;
        for (const auto& f : full.force) {
            for (float v : f) {
                scale = std::max(scale, std::fabs(v));
            }
        }
        for (int n = 1; n <= 5; ++n) {
            for (int k = 1; k <= 6; ++k) {
                EXPECT_NEAR(same.Disp(n, k), full.Disp(n, k), 1e-6f * 0.03f) << c << " node " << n;
            }
        }
        for (int e = 1; e <= 4; ++e) {
            for (int i = 1; i <= 12; ++i) {
                EXPECT_NEAR(same.Force(e, i), full.Force(e, i), 1e-5f * scale) << c << " element " << e;
            }
        }
        ASSERT_EQ(same.reactions.size(), full.reactions.size());
        for (std::size_t j = 0; j < full.reactions.size(); ++j) {
            for (int k = 0; k < 6; ++k) {
                EXPECT_NEAR(same.reactions[j].value[std::size_t(k)], full.reactions[j].value[std::size_t(k)],
                            1e-5f * scale)
                    << c;
            }
        }
        EXPECT_EQ(same.prescribedCount, full.prescribedCount) << c;
    }
}

}  // namespace
