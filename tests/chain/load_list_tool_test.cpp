// The load lists printed by the editing driver as their windows fill them:
// loads applied by picking, then "list FORM" for each list.
#include <gtest/gtest.h>

#include <string>

#include "chain_fixture.h"

namespace {

using namespace chain_testing;

// Defines a two-element model, runs a script of editing commands through modeledit and searches
// its printed output for the lists, once before and once after two loads are applied.
TEST(LoadListTool, CounterAndFirstPage)
{
    Chain chain("lbeam");
    const ProgramOutput defined = chain.Define(
        Text({"REFORMAT", "NAME,lbeam", "TITLE,Listed loads", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
              "N,2,2,0,0", "N,3,4,0,0", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05",
              "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "E,1,1,2,0,0,1,1,0,0,0,1", "E,2,2,3",
              "END OF DATA"}));
    ASSERT_EQ(defined.status, 0) << defined.err;
    std::error_code ec;
    // The error_code overload reports a failed link, as across file systems, in ec instead of
    // throwing, so the copy below can take over; that copy throws if it fails too.
    fs::create_hard_link(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", chain.Program() / "modeledit", ec);
    if (ec) {
        fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", chain.Program() / "modeledit");
    }
    const fs::path script = chain.User() / "lists.txt";
    // Order matters: the first list must run while the case is empty, and each pick uses the
    // values of the apply before it.
    Chain::WriteText(script,
                     "case open 1\n"
                     "list frmPTLIST\n"
                     "method pick\n"
                     "apply 60 0 0 -1000 0 0 0 0 0.5 1\n"
                     "pick element 2\n"
                     "apply 63 0 0 0 -2 -2 0 0 0 0 1\n"
                     "pick element 1\n"
                     "list frmPTLIST\n"
                     "list frmEDLIST\n");
    const ProgramOutput out = chain.Run("modeledit", {chain.ModelPath(), script.string()});
    ASSERT_EQ(out.status, 0) << out.out << out.err;
    EXPECT_NE(out.out.find("message No Loads Exist\n"), std::string::npos) << out.out;
    // The row starts with the picked element, 2, not a running number. The 0.5 given near the end
    // of the apply line is printed first, ahead of the components 0, -1000, 0, 0, 0, 0.
    EXPECT_NE(
        out.out.find("counter  1 El Point Loads\n"
                     "line 2      G    0.500     0.000 -1000.000     0.000     0.000     0.000     0.000\n"),
        std::string::npos)
        << out.out;
    // The counter is 1 again although two loads now exist, as each list counts its own kind. The
    // zeros after the six components 0, 0, -2, -2, 0, 0 print as 0.0 and FullSpan.
    EXPECT_NE(out.out.find("counter  1 Dist Element Loads\n"
                           "line 1      G      0.0 FullSpan       0.0       0.0      -2.0      -2.0       0.0"
                           "       0.0\n"),
              std::string::npos)
        << out.out;
}

}  // namespace
