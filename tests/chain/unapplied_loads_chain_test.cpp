// A console run of the preparation or the solver that names a load it did not
// apply ends with a status of its own (common::kLoadsNotAppliedStatus), and
// its last line on the error stream says so; a failure, a case without load
// (the preparation) or a case not solved or not converged (the solver) takes
// precedence.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chain_fixture.h"
#include "common/prepared_loads.h"

namespace {

using namespace chain_testing;

// The last line of a program's error output that is not blank, trimmed.
std::string LastLine(const std::string& err)
{
    // Stays empty when the text is empty or holds only blank lines, so a comparison with an
    // expected line then fails.
    std::string last;
    std::size_t at = 0;
    while (at < err.size()) {
        std::size_t end = err.find('\n', at);
        // A last line without a newline still counts: it runs to the end of the text, and the step
        // past `end` then stops the loop.
        if (end == std::string::npos) {
            end = err.size();
        }
        // Blank lines do not overwrite `last`. For "a\nb\n\n" the loop sees "a", "b" and an empty
        // line, and returns "b".
        if (const std::string line = common::Trim(err.substr(at, end - at)); !line.empty()) {
            last = line;
        }
        at = end + 1;
    }
    return last;
}

// The two option files differ only in their first line, 0 here and 1 for the P-delta run.
constexpr const char* kLinear = "0\r\n0\r\n1E-05\r\n30\r\n";
constexpr const char* kPDelta = "1\r\n0\r\n1E-05\r\n30\r\n";

TEST(UnappliedLoadsChain, ARunThatNamesALoadNotAppliedEndsWithItsOwnStatusAndSaysSoLast)
{
    Chain chain("cantilever");
    ASSERT_EQ(chain.Define(CantileverDefinition()).status, 0);
    // Put into a case beside the load that is not applied, so that the case still has a load. The
    // row without it expects kCaseWithoutLoadStatus instead.
    const std::string tip = "NF,5,0,-1000,0,0,0,0,0";
    // Both summaries are compared as whole lines, so a change of wording in either program has to
    // be followed here.
    const std::string prepIncomplete = "Quenlap: the preparation is not complete: loads of ";
    const std::string solveIncomplete = "The solution is not complete: loads of ";
    struct Row {
        const char* what;
        // Lines are joined by "\r\n" with none at the end, as the loop below adds the last one and
        // END OF FILE.
        std::vector<std::pair<int, std::string>> cases;  // each case file's lines after LCASE
        std::string prepare;                             // the case field of the preparation
        const char* options;                             // <model>.UPT
        int prepared;                                    // the preparation's status
        std::string preparedLast;                        // its last error line; empty: not checked
        int solved;                                      // the solver's status; -1: not run
        std::string solvedLast;
    };
    // All rows share one model, so each takes case numbers of its own (1 to 13) and cannot pick up
    // a case file left by an earlier row.
    const Row rows[] = {
        {"a record that cannot act where it stands",
         {{1, tip + "\r\nETPR,1,1,4"}},
         "1",
         kLinear,
         common::kLoadsNotAppliedStatus,
         prepIncomplete + "load case 1 were not applied",
         0,
         ""},
        {"a label out of range",
         {{2, tip + "\r\nUDL,9,0,-1000,0,1"}},
         "2",
         kLinear,
         common::kLoadsNotAppliedStatus,
         prepIncomplete + "load case 2 were not applied",
         0,
         ""},
        {"a line a wave-load case drops",
         {{3, "SCASE,WLOAD 1 year\r\nACCEL,0,-9.81,0"}},
         "3",
         kLinear,
         common::kLoadsNotAppliedStatus,
         prepIncomplete + "load case 3 were not applied",
         0,
         ""},
        {"a case of a combination, named alone",
         {{4, tip}, {5, tip + "\r\nUDL,9,0,-1000,0,1"}},
         "C45",
         kLinear,
         common::kLoadsNotAppliedStatus,
         prepIncomplete + "load case 5 were not applied",
         0,
         ""},
        {"every load not applied: a case without load outweighs it",
         {{6, "UDL,9,0,-1000,0,1"}},
         "6",
         kLinear,
         common::kCaseWithoutLoadStatus,
         "Quenlap: the preparation is not complete: load case 6 applies none of its loads",
         -1,
         ""},
        {"a case that fails outweighs it",
         {{7, tip + "\r\nUDL,9,0,-1000,0,1"}, {8, "NF,5,x"}},
         "C78",
         kLinear,
         1,
         "",
         -1,
         ""},
        {"every load applied", {{9, tip}}, "9", kLinear, 0, "", 0, ""},
        {"an initial strain without P-delta",
         {{10, tip + "\r\nESTR,1,1E-4"}},
         "10",
         kLinear,
         0,
         "",
         common::kLoadsNotAppliedStatus,
         solveIncomplete + "load case 10 were not applied"},
        {"an initial strain of a combination's case without P-delta",
         {{11, tip}, {12, tip + "\r\nESTR,2,1E-4"}},
         "C1112",
         kLinear,
         0,
         "",
         common::kLoadsNotAppliedStatus,
         solveIncomplete + "load case 12 were not applied"},
        {"an initial strain with P-delta", {{13, tip + "\r\nESTR,1,1E-4"}}, "13", kPDelta, 0, "", 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& [n, lines] : row.cases) {
            const std::string c = std::to_string(n);
            Chain::WriteText(chain.ModelFile(".L" + c),
                             "LCASE," + c + "\r\n" + lines + "\r\nEND OF FILE\r\n");
            // The wave-load case needs further files, which have to be there before the
            // preparation runs.
            if (lines.find("WLOAD") != std::string::npos) {
                WriteCantileverWaveFiles(chain, c);
            }
        }
        // A field such as "C45" names a combination: its file is the model's ".C45", listing cases
        // 4 and 5. The heading is fixed text and does not follow the size of `row.cases`; each
        // such row has two cases.
        if (row.prepare.front() == 'C') {
            std::string c = " 2 \r\n";
            for (const auto& [n, lines] : row.cases) {
                const std::string label = std::to_string(n);
                // The label is padded to 14 columns: "4" gets 13 spaces and "11" gets 12, so the
                // next field starts at the same place.
                c += label + std::string(14 - label.size(), ' ') + "1 \r\n";
            }
            Chain::WriteText(chain.ModelFile(".C" + row.prepare.substr(1)), c + "Both\r\n");
        }
        // Written anew for each row, so that the options of one row do not carry over to the next.
        Chain::WriteText(chain.ModelFile(".UPT"), row.options);
        const ProgramOutput prepared = chain.Prepare(row.prepare);
        EXPECT_EQ(prepared.status, row.prepared) << prepared.out << prepared.err;
        if (!row.preparedLast.empty()) {
            EXPECT_EQ(LastLine(prepared.err), row.preparedLast) << prepared.err;
        }
        // Both summaries contain "not complete", so this looks through the whole error text and
        // not just its last line.
        if (row.prepared == 0) {
            EXPECT_EQ(prepared.err.find("not complete"), std::string::npos) << prepared.err;
        }
        if (row.solved < 0) {
            continue;
        }
        // Solve takes no case, so it has to follow this row's own preparation.
        const ProgramOutput solved = chain.Solve();
        EXPECT_EQ(solved.status, row.solved) << solved.out << solved.err;
        // Rows whose preparation left a load out still expect 0 here: the solver reports only what
        // it did not apply itself, such as an initial strain without P-delta.
        if (row.solved == 0) {
            EXPECT_EQ(solved.err.find("not complete"), std::string::npos) << solved.err;
        } else {
            EXPECT_EQ(LastLine(solved.err), row.solvedLast) << solved.out << solved.err;
        }
    }
}

// A case that fails in a run of several leaves nothing of its own to the
// summary of the case prepared after it.
TEST(UnappliedLoadsChain, ACaseThatFailsLeavesNoLoadNotAppliedToTheNextCase)
{
    Chain chain("cantilever");
    ASSERT_EQ(chain.Define(CantileverDefinition()).status, 0);
    // The load on label 9 comes before the malformed NF line, so there is a load to report by the
    // time the case fails.
    Chain::WriteText(chain.ModelFile(".L1"), "LCASE,1\r\nUDL,9,0,-1000,0,1\r\nNF,5,x\r\nEND OF FILE\r\n");
    Chain::WriteText(chain.ModelFile(".L2"), "LCASE,2\r\nNF,5,0,-1000,0,0,0,0,0\r\nEND OF FILE\r\n");
    // Case 1 is listed first, so that the failing case comes before the good one.
    Chain::WriteText(chain.ModelFile(".C3"), " 2 \r\n1             1 \r\n2             1 \r\nBoth\r\n");
    const ProgramOutput prepared = chain.Prepare("C3");
    EXPECT_EQ(prepared.status, 1) << prepared.err;
    EXPECT_NE(prepared.err.find("Load Case 1 NOT prepared"), std::string::npos) << prepared.err;
    // The two spaces after the number are part of the text searched for; a message that goes on
    // differently after "Load Case 2" is not caught.
    EXPECT_EQ(prepared.err.find("Load Case 2  "), std::string::npos) << prepared.err;
    // Shows that the run went on after the failure; without it the check above would also pass if
    // case 2 had never been reached.
    EXPECT_TRUE(fs::exists(chain.ModelFile(".12")));
}

}  // namespace
