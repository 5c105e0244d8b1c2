// A member subdivided by the editing driver's sub-mesh, then analysed
// through the whole chain against the closed-form cantilever.
#include <gtest/gtest.h>

#include <cmath>

#include "chain_fixture.h"

namespace {

using namespace chain_testing;

TEST(SubMeshChain, SubdividedCantileverKeepsTheTipDeflection)
{
    // Source: Euler-Bernoulli cantilever under a tip load P (any strength of
    // materials text): tip deflection P L^3 / (3 EI) and rotation
    // P L^2 / (2 EI), with EI = 2E+06 N m2 and L = 4 m. A beam element is
    // exact for this load at its nodes, so the one member cut into four
    // pieces must give the same tip. Tolerance 1E-4 relative.
    Chain chain("subcant");
    const ProgramOutput defined = chain.Define(Text(
        {"REFORMAT", "NAME,subcant", "TITLE,Cantilever of one member", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
         "N,2,4,0,0", "REST,1,1,1,1,1,1,1", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
         "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1", "END OF DATA"}));
    ASSERT_EQ(defined.status, 0) << defined.err;

    // The line-mode sub-mesh on a picked member: four pieces, start labels
    // the next free ones (node 3, element 2).
    std::error_code ec;
    fs::create_hard_link(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", chain.Program() / "modeledit", ec);
    if (ec) {
        fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", chain.Program() / "modeledit", ec);
    }
    Chain::WriteText(chain.User() / "subdivide.txt",
                     "method pick\nsubmesh mode=2 nx=4\nanswer ok\npick element 1\nsave\n");
    const ProgramOutput edited = chain.Run("modeledit", {chain.ModelPath(), "subdivide.txt"});
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
    EXPECT_NE(edited.out.find("ask Accept Changes"), std::string::npos) << edited.out;

    const ProgramOutput added = chain.AddCase(
        1, Text({"LCASE,1", "LDESC,Tip load", "NF,2,0,-1000,0,0,0,0,0", "END OF FILE"}), "Tip load");
    ASSERT_EQ(added.status, 0) << added.err;
    const ProgramOutput prepared = chain.Prepare("1");
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    const ProgramOutput solved = chain.Solve();
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;

    const double p = 1000, len = 4, ei = 2e6;
    const result_testing::ResultFile r = chain.Result("1");
    EXPECT_NEAR(r.Disp(2, 2), -p * len * len * len / (3 * ei), 1e-4 * p * len * len * len / (3 * ei));
    EXPECT_NEAR(r.Disp(2, 6), -p * len * len / (2 * ei), 1e-4 * p * len * len / (2 * ei));
    // The new nodes at the quarter points, labelled from the Start Node the
    // dialog shows (3, 4, 5), follow v(x) = P x^2 (3L - x) / (6 EI).
    for (int n = 3; n <= 5; ++n) {
        const double x = n - 2;
        EXPECT_NEAR(r.Disp(n, 2), -p * x * x * (3 * len - x) / (6 * ei), 1e-4 * 0.0107) << n;
    }
}

}  // namespace
