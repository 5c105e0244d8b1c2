// A line a merge cannot apply is carried into the merged case times its
// factor (common::CarriedLoadLine). Carried lines on items the model holds,
// read as a case of their own, must give each item what the merge of the
// same lines gives it: so the roles the carry gives each field (factored, a
// temperature over the ambients, as written) are those of the readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loads/batch_merge.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "common/load_case_lines.h"
#include "common/prepared_loads.h"
#include "load_fixture.h"

namespace {

using loads::OpenResult;
using loads_test::LoadFixture;

class CarriedLinesTest : public LoadFixture {
protected:
    // The record lines of a written case: from the ACCEL line to the end,
    // the header (case number, description, date) left out.
    std::string Records(const std::string& ext) const
    {
        const std::string text = Read(File(ext));
        return text.substr(text.find("ACCEL,"));
    }
};

struct Case {
    float factor, ambient;
    std::vector<std::string> lines;
};

TEST_F(CarriedLinesTest, CarriedLinesReadAsACaseGiveWhatTheMergeGives)
{
    // Every record a merge can carry, on items the portal holds: element 1-4
    // line elements of code 1, 5 a shell, nodes 1-6, codes 1-2 (no element of
    // code 2, whose loads reach none), couples 1-2. Two cases
    // of other ambients and factors, two lines on one item where lines add
    // and where the last holds; values exact in binary.
    const Case cases[] = {
        {2.0f,
         10.0f,
         {"NF,2,1,2,3,4,5,6,7", "EP,1,2,1.5,1,2,3,4,5,6", "ED,4,2,1,2,1,2,3,4,5,6", "UDL,2,1,2,3,3",
          "FP,5,1,1,1,2,3,4", "TEPR,1,50,2,60,3", "TEPR,1,5", "TEPR,3, ,1, ,2", "TEPR,2, , ,40",
          "ND,3,.25,.5,.75,1,1.25,1.5", "NT,4,30", "NT,4,35", "ESTR,2,.25", "SEFO,3,100", "PTEMP,2,25",
          "PPRESS,2,3,4", "CDISP,1,3,.5", "CFACT,2,2"}},
        {0.5f,
         20.0f,
         {"NF,2,8,0,0,0,0,0,1", "TEPR,1,70", "TEPR,2,44", "NT,4,50", "NT,6,12", "PTEMP,2,45", "PPRESS,2,6",
          "ESTR,2,.5"}},
    };
    std::string merged = "2\r\n", carried;
    std::vector<std::string> held;
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        std::string text =
            "LCASE," + std::to_string(4 + c) + "\r\nAMBT," + std::to_string(int(k.ambient)) + "\r\n";
        for (const std::string& l : k.lines) {
            text += l + "\r\n";
        }
        folder.Write("frame.L" + std::to_string(4 + c), text + "END OF FILE\r\n");
        merged += std::to_string(4 + c) + std::string(13, ' ') + (c == 0 ? "2" : ".5") + "\r\n";

        // The merged case keeps the ambient of its first case that holds a
        // temperature.
        const std::size_t before = held.size();
        for (const std::string& l : k.lines) {
            const std::span<const std::string> all(held);
            const auto line = common::CarriedLoadLine(
                l, {k.factor, k.ambient, cases[0].ambient, all.first(before), all.subspan(before)});
            ASSERT_TRUE(line) << l;
            held.push_back(*line);
        }
    }
    folder.Write("frame.C2", merged + "Both\r\n");
    for (const std::string& l : held) {
        carried += l + "\r\n";
    }
    // A factor of 1 over its own ambient: the line as written.
    EXPECT_EQ(held[0], "NF,2,2,4,6,8,10,12,7");
    EXPECT_EQ(*common::CarriedLoadLine("TEPR,2, , ,40", {1.0f, 5.0f, 5.0f, {}, {}}), "TEPR,2, , ,40");

    const auto out = loads::RunBatchMerge(store, session, "L/2/2/Both/");
    // Case 4's SEFO, CDISP and CFACT lines, which the solver never reads,
    // are named; node 4's two NT lines in case 4: the earlier does not act
    // and is named; case 4 holds node 3 that case 5 loads free: not the
    // factored sum. The batch merge writes the case and says so by its
    // status.
    ASSERT_EQ(out.ExitStatus, common::kLoadsNotAppliedStatus);
    ASSERT_EQ(out.Messages.size(), 4u);
    for (const char* line : {"frame.L4 line 16: SEFO,3,100 - SEFO is not read by the solver",
                             "frame.L4 line 19: CDISP,1,3,.5 - CDISP is not read by the solver",
                             "frame.L4 line 20: CFACT,2,2 - CFACT is not read by the solver"}) {
        EXPECT_NE(out.Messages[0].find(line), std::string::npos) << out.Messages[0];
    }
    EXPECT_NE(out.Messages[1].find("frame.L4 line 13: NT,4,30 - node 4 takes its temperature from line 14"),
              std::string::npos)
        << out.Messages[1];
    EXPECT_NE(out.Messages[2].find("The merged case is not the factored sum of its cases"), std::string::npos)
        << out.Messages[2];
    EXPECT_NE(out.Messages[3].find("do not act"), std::string::npos) << out.Messages[3];

    folder.Write("frame.L3", "LCASE,3\r\nAMBT,10\r\n" + carried + "END OF FILE\r\n");
    store.LoadCaseText = "3";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    EXPECT_TRUE(store.KeptLoadLines.empty());
    store.LoadCaseText = "9";
    loads::WriteLoadCase(store, session);
    EXPECT_EQ(Records(".L9"), Records(".L2"));
}

// Where the merged case could not read a carried line as the sum of its
// cases, the line is not carried: a second case's displacement of a node
// whose first line holds would be passed over.
TEST_F(CarriedLinesTest, ALineWhoseRecordsSecondLineDoesNotAddIsNotCarriedOverAnotherCases)
{
    const std::vector<std::string> held = {"ND,9,.5"};
    EXPECT_FALSE(common::CarriedLoadLine("ND,9,.25", {2.0f, 0, 0, held, {}}));
    EXPECT_EQ(common::CarriedLoadLine("ND,9,.25", {2.0f, 0, 0, {}, held}), "ND,9,0.5");
    EXPECT_FALSE(common::CarriedLoadLine("ETPR,1,1,7", {1.0f, 0, 0, {}, {}}));
}

}  // namespace
