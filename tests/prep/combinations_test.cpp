// Combinations: the expansion of nested combinations, pre-combinations merged
// with their factors into one prepared case, generated cases and the number
// clash that stops a run.
#include "prep/combinations.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/prepared_loads.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/case_directory.h"
#include "prep/prep_errors.h"
#include "prep_test_support.h"
#include "tests/common/refused_fields.h"

namespace {

using prep_testing::kFixedDate;
using prep_testing::kFixedTime;

class CombinationTest : public prep_testing::PrepFixture {
protected:
    common::PreparedLoadFile Prepared(const std::string& caseText) const
    {
        return common::ReadPreparedLoadFile(ModelFile(".1" + caseText), 4, common::PreparedSections::All);
    }
    std::vector<std::string> Lines(const std::string& ext) const
    {
        std::vector<std::string> out;
        common::TextReader in = common::TextReader::FromString(ReadModelFile(ext));
        while (auto l = in.ReadLine()) {
            out.push_back(*l);
        }
        return out;
    }
};

TEST_F(CombinationTest, NestedCombinationExpandsToItsFactors)
{
    WriteModelText(".C9", {" 2 ", "2             2 ", "3             .5 ", "Nested"});
    WriteModelText(".C2", {" 2 ", "1             1 ", "4             .5 ", "Two"});
    WriteModelText(".C3", {" 1 ", "1             1 ", "Three"});
    WriteModelText(".L1", {"NF,1,10"});
    WriteModelText(".L4", {"NF,2,0,8"});

    ASSERT_EQ(Run("MCP9/0/0/"), 0);
    EXPECT_EQ(ReadModelFile(".~12"),
              " 3 \r\n1             2\r\n4             1\r\n1             .5\r\nNested\r\n");
    EXPECT_FALSE(ModelFileExists(".~1234"));

    // Case 1 is merged twice, so its loads count 2.5 times in all.
    const auto f = Prepared("9");
    ASSERT_EQ(f.NodalForces.size(), 3u);
    EXPECT_EQ(f.NodalForces[0].Node, 1.0f);
    EXPECT_EQ(f.NodalForces[0].Load[0], 20.0f);
    EXPECT_EQ(f.NodalForces[1].Node, 2.0f);
    EXPECT_EQ(f.NodalForces[1].Load[1], 8.0f);
    EXPECT_EQ(f.NodalForces[2].Load[0], 5.0f);
    EXPECT_EQ(ReadModelFile(".#9").substr(0, 10), " 25  8  0\r");
    EXPECT_EQ(Lines(".L9")[4], "LDESC,PRE-C9  Nested");
    EXPECT_EQ(ReadModelFile(".CR"), " 1 \r\n9" + std::string(13, ' ') + " 1 \r\nTemporary Run Comb\r\n");
}

TEST_F(CombinationTest, PreCombinationBecomesAGeneratedCase)
{
    WriteModelText(".C3", {" 2 ", "1             1.5 ", "2             .5 ", "Dead plus live"});
    WriteModelText(".L1", {"LDESC,Dead", "NF,1,10", "SEFO,2,4"});
    WriteModelText(".L2", {"LDESC,Live", "NF,2,0,4", "NT,3,10", "AMBT,5"});

    // Case 2's NT and case 1's SEFO are named as not applied (below).
    ASSERT_EQ(Run("MP3/0/0/"), common::kLoadsNotAppliedStatus);
    EXPECT_EQ(AnalCnt(), ModelPath() + "\r\n" + ModelPath() + ".CR\r\n 0 \r\n 0 \r\n 0 \r\n0\r\n");
    const auto f = Prepared("3");
    ASSERT_EQ(f.NodalForces.size(), 2u);
    EXPECT_EQ(f.NodalForces[0].Load[0], 15.0f);
    EXPECT_EQ(f.NodalForces[1].Load[1], 2.0f);
    ASSERT_EQ(f.ElementForces.size(), 1u);
    EXPECT_EQ(f.ElementForces[0].Value, 6.0f);
    const auto faces = common::ReadFaceLoadFileBytes(ModelFile(".1F3"));
    EXPECT_EQ(faces.AmbientTemperature, 5.0f);
    // The frame has no shell or solid to read a node's temperature: case 2's
    // NT is named as not applied, not carried in silence.
    EXPECT_EQ(faces.Temperatures.size(), 0u);
    EXPECT_NE(ReadModelFile(".LOG").find("Line 3 Not Applied: NT,3,10 - node 3 is on no finite element"),
              std::string::npos)
        << ReadModelFile(".LOG");

    EXPECT_EQ(Lines(".L3"), (std::vector<std::string>{
                                "REFORMAT", "MODEL," + ModelPath(), "TITLE,Test frame, two bays", "LCASE,3",
                                "LDESC,PRE-C3  Dead plus live", std::string("LDATE,") + kFixedDate,
                                std::string("LTIME,") + kFixedTime, "SCASE,Pre-Comb", "LSUM, 15, 2, 0"}));
    const prep::CaseDirectoryRecord r = prep::ReadCaseRecord(ModelPath(), 3);
    EXPECT_EQ(r.Flags[1], 1);
    EXPECT_EQ(r.Flags[2], 1);
    EXPECT_EQ(r.Flags[3], 1);
    EXPECT_EQ(common::RTrim(r.Description), "PRE-C3  Dead plus live");
    EXPECT_EQ(r.DateTime, std::string(kFixedDate) + " " + kFixedTime + " ");

    // The generated case may be prepared again under the same number.
    ASSERT_EQ(Run("MP3/0/0/"), common::kLoadsNotAppliedStatus);
}

TEST_F(CombinationTest, TimeHistoryCombinationGetsAHeaderOnlyCase)
{
    WriteModelText(".C7", {" 2 ", "1             1 ", "2             1 ", "Wind"});
    WriteModelText(".L1", {"NF,1,1"});
    WriteModelText(".L2", {"NF,2,1"});
    ASSERT_EQ(Run("MC7/0/0/0/1/"), 0);
    const auto lines = Lines(".L7");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[4], "LDESC,Ti Hist C7 Wind");
    EXPECT_EQ(lines[7], "SCASE,Pre-Comb");
    EXPECT_EQ(common::RTrim(prep::ReadCaseRecord(ModelPath(), 7).Description), "Ti Hist C7 Wind");
    EXPECT_EQ(ReadModelFile(".27"), ReadModelFile(".21"));
    EXPECT_EQ(AnalCnt(), ModelPath() + "\r\n" + ModelPath() + ".C7\r\n 0 \r\n 0 \r\n 0 \r\n1\r\n");
    // With the option the prescribed displacements are kept for later cases.
    EXPECT_TRUE(ModelFileExists(".~SCDW"));
}

TEST_F(CombinationTest, NumberClashStopsTheRunBeforeAnythingIsWritten)
{
    struct Case {
        const char* command;
        std::vector<std::string> combination;
        std::string message;
    };
    WriteModelText(".L1", {"NF,1,1"});
    WriteModelText(".L2", {"LDESC,A load case of the user's", "NF,1,1"});
    const Case cases[] = {
        {"MP3/0/0/", {" 2 ", "1             1 ", "3             1 ", "Self"}, prep::kCaseNumberClash},
        {"MC3/0/0/0/1/", {" 1 ", "3             1 ", "Self"}, prep::kCaseNumberClash},
        // The number of an existing load case: its file must not be overwritten,
        // and the message says so.
        {"MP2/0/0/", {" 1 ", "1             1 ", "Taken"}, prep::UserCaseClashText(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompter = common::ScriptedPrompter();
        WriteModelText(".C3", c.combination);
        WriteModelText(".C2", c.combination);
        tmp.Write("user/ANAL.CNT", "stale");
        EXPECT_EQ(Run(c.command), 1);
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_EQ(prompter.Messages()[0], c.message);
        EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));
        EXPECT_FALSE(ModelFileExists(".L3"));
        EXPECT_EQ(ReadModelFile(".L2"), "LDESC,A load case of the user's\r\nNF,1,1\r\n");
    }
}

TEST_F(CombinationTest, FailedCaseOfACombinationLeavesTheOthersPrepared)
{
    // Case 4 has no file: it is named and left out, the others are prepared
    // and the solver is handed a run list of those alone.
    WriteModelText(".C5", {" 3 ", "1             1 ", "4             1 ", "2             1 ", "Three"});
    WriteModelText(".L1", {"NF,1,1"});
    WriteModelText(".L2", {"NF,2,1"});
    EXPECT_EQ(Run("MC5/0/0/"), 1);
    EXPECT_EQ(AnalCnt(), ModelPath() + "\r\n" + ModelPath() + ".CR\r\n 0 \r\n 0 \r\n 0 \r\n0\r\n");
    EXPECT_EQ(ReadModelFile(".CR"), " 2 \r\n1" + std::string(13, ' ') + " 1 \r\n2" + std::string(13, ' ') +
                                        " 1 \r\nTemporary Run Comb\r\n");
    EXPECT_NE(ReadModelFile(".LOG").find("QUENLAP  Load Case 4 NOT prepared"), std::string::npos);
    EXPECT_EQ(prep::ReadCaseRecord(ModelPath(), 1).Flags[2], 1);
    EXPECT_EQ(prep::ReadCaseRecord(ModelPath(), 2).Flags[2], 1);
    EXPECT_EQ(prep::ReadCaseRecord(ModelPath(), 4).Flags[2], 0);

    // When no case could be prepared there is nothing to solve.
    WriteModelText(".C6", {" 1 ", "4             1 ", "None"});
    EXPECT_EQ(Run("MC6/0/0/"), 1);
    EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));
}

TEST(CombinationParseTest, ListsAndTheirEnds)
{
    const auto c = prep::ParseCombination(
        " 2 \r\n3             1.5 \r\n12            -.25 \r\nTitle, with comma\r\n", "C");
    ASSERT_EQ(c.Lines.size(), 2u);
    EXPECT_EQ(c.Lines[1].Case, 12);
    EXPECT_EQ(c.Lines[1].Factor, -0.25f);
    EXPECT_EQ(c.Title, "Title");  // the title is cut at a comma
    EXPECT_EQ(prep::ParseCombination(" 0 \r\nNothing\r\n", "C").Title, "Nothing");
    EXPECT_THROW(prep::ParseCombination(" 2 \r\n3 1\r\n", "C"), prep::PrepError);
    // No title line: a blank title, as the main program's merge reads it.
    EXPECT_EQ(prep::ParseCombination(" 1 \r\n3 1\r\n", "C").Title, "");
    EXPECT_THROW(prep::ParseCombination("-1\r\nT\r\n", "C"), common::FormatError);
}

// The combination's numbers are read by the field reader shared with the main
// program: a refusal names the line and the field where they stand, also when
// a factor stands on a line of its own.
TEST(CombinationParseTest, AFieldThatIsNoNumberIsNamedWhereItStands)
{
    const auto texts = testing_support::PlacedRefusals({
        {" @ \r\n3             1 \r\nT\r\n", 1, 1, false},
        {" 2 \r\n3             1 \r\n@             1 \r\nT\r\n", 3, 1, false},
        {" 1 \r\n3\r\n@\r\nT\r\n", 3, 1, true},
    });
    for (const auto& [text, cause] : texts) {
        SCOPED_TRACE(text);
        try {
            prep::ParseCombination(text, "C");
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            EXPECT_EQ(prep::ErrorNumberOf(e), prep::kErrBadData);
            EXPECT_EQ(std::string(e.what()), "C " + cause);
        }
    }
}

// A combination line holds a case and its factor: a decimal comma, or a
// further number, is refused naming the line, never read as the title.
TEST(CombinationParseTest, ALineWithMoreThanItsRecordHoldsIsRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {" 1 \r\n1             1,5 \r\nT\r\n",
         "C line 2: the line holds more than a case and its factor: \"5\""},
        {" 1 \r\n1  1.5  2\r\nT\r\n", "C line 2: the line holds more than a case and its factor: \"2\""},
        {" 1 1 \r\n1  1.5\r\nT\r\n", "C line 1: the line holds more than the number of cases: \"1\""},
    };
    for (const auto& [text, cause] : cases) {
        SCOPED_TRACE(text);
        try {
            prep::ParseCombination(text, "C");
            ADD_FAILURE() << "read";
        } catch (const common::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), cause);
        }
    }
    // A comma that ends a line holds no field.
    EXPECT_EQ(prep::ParseCombination(" 1 \r\n1  1.5,\r\nT\r\n", "C").Lines[0].Factor, 1.5f);
}

}  // namespace
