/*
 * Checks how the current combination or result set moves between memory and the model's files, and
 * how command lines reach the batch file. CombinationFile writes with 0, reads with 1 and deletes
 * with 2; ResultSetFile is used here with 0 and 1. Both work on the number, title and count in the
 * session and the member arrays in the store, so a test fills these through SetCombination first
 * and empties them before reading back. Saving also writes an index record under the same number.
 */
#include "app/loads/combinations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/errors.h"
#include "load_fixture.h"

namespace {

namespace fs = std::filesystem;
using loads_test::LoadFixture;

class CombinationTest : public LoadFixture {
protected:
    // Members start at element 1, so the arrays run from 0 to the member count. An empty list
    // leaves a count of 0, which proves that later values came from the file. The number stays
    // text, as the dialogs could supply it.
    void SetCombination(const std::string& number, const std::string& title,
                        std::initializer_list<std::pair<int, float>> cases)
    {
        session.CurComb = number;
        session.CurCombTitle = title;
        session.CombCount = std::int16_t(cases.size());
        store.CombCases.Resize(0, int(cases.size()));
        store.CombFactors.Resize(0, int(cases.size()));
        int i = 1;
        for (const auto& [c, f] : cases) {
            store.CombCases[i] = std::int16_t(c);
            store.CombFactors[i++] = f;
        }
    }
};

TEST_F(CombinationTest, FileLayoutByteForByte)
{
    SetCombination("4", "Wind plus dead", {{12, 1.5f}, {3, 0.9f}});
    auto ctx = Ctx();
    EXPECT_TRUE(loads::CombinationFile(ctx, 0));
    // The case number, blanks up to column 14, the factor with its sign place.
    const std::string want =
        " 2 \r\n"
        "12" +
        std::string(12, ' ') +
        " 1.5\r\n"
        "3" +
        std::string(13, ' ') +
        " .9\r\n"
        "Wind plus dead\r\n";
    // Factors have no leading zero: 0.9 is written as a blank sign place and ".9".
    EXPECT_EQ(Read(File(".C4")), want);
}

TEST_F(CombinationTest, SaveReadBackAndIndex)
{
    // The commas in the title matter: reading back must take the whole line, not stop at "Dead".
    // The negative factor puts its minus in the sign place, where 1 has a blank.
    SetCombination("7", "Dead, wind, and snow", {{1, 1}, {2, -1.5f}});
    session.CurNamedSet.Flags[1] = 1;
    session.CurNamedSet.Description = "Dead, wind, and snow";
    session.CurNamedSet.DateTime = "25/03/2004 14:05:09";
    auto ctx = Ctx();
    ASSERT_TRUE(loads::CombinationFile(ctx, 0));
    EXPECT_EQ(Read(File(".C7")),
              " 2 \r\n"
              "1" +
                  std::string(13, ' ') +
                  " 1\r\n"
                  "2" +
                  std::string(13, ' ') +
                  "-1.5\r\n"
                  "Dead, wind, and snow\r\n");
    const std::string index = Read(File(".NSC"));
    ASSERT_EQ(index.size(), 8u * 86);  // record 8 is the last written
    // Record n starts at n * 86, counting from 0, so entry 7 begins at byte 602 and is the eighth
    // and last. Flags[1] is its byte 1 and the description starts at its byte 16.
    EXPECT_EQ(index[7 * 86 + 1], 1);
    EXPECT_EQ(index.substr(7 * 86 + 16, 20), "Dead, wind, and snow");

    SetCombination("7", "", {});
    ASSERT_TRUE(loads::CombinationFile(ctx, 1));
    ASSERT_EQ(session.CombCount, 2);
    EXPECT_EQ(store.CombCases[1], 1);
    EXPECT_EQ(store.CombFactors[1], 1);
    EXPECT_EQ(store.CombCases[2], 2);
    EXPECT_EQ(store.CombFactors[2], -1.5f);
    EXPECT_EQ(session.CurCombTitle, "Dead, wind, and snow");

    // Deleting frees the entry; a second delete of the missing file does too.
    session.CurNamedSet.Flags[1] = 0;
    ASSERT_TRUE(loads::CombinationFile(ctx, 2));
    EXPECT_FALSE(fs::exists(File(".C7")));
    ASSERT_TRUE(loads::CombinationFile(ctx, 2));
    EXPECT_FALSE(loads::ReadNamedSet(store.ModelPath, ".NSC", 7).InUse());
}

TEST_F(CombinationTest, UnreadableCombinationLeavesTheCurrentOne)
{
    SetCombination("2", "Current", {{5, 2}});
    auto ctx = Ctx();
    EXPECT_FALSE(loads::CombinationFile(ctx, 1));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Combination DOES not Exist"});
    EXPECT_EQ(prompter.Log().back().title, "Load Case Combinations");

    // The count promises three members but only two follow. The values must be replaced only after
    // the whole file has been read, or case 5 would already be overwritten by 1 when the error is
    // thrown.
    WriteLines(".C2", {" 3 ", "1             1", "2             1"});
    EXPECT_THROW(loads::CombinationFile(ctx, 1), common::FormatError);
    EXPECT_EQ(session.CombCount, 1);
    EXPECT_EQ(store.CombCases[1], 5);
    EXPECT_EQ(session.CurCombTitle, "Current");
}

TEST_F(CombinationTest, NumbersThatAreNoItemNumbersNameNoFile)
{
    auto ctx = Ctx();
    // The number becomes part of the file name, so it must be a whole number in range: "7.5" is a
    // fraction, 11 is too high and "../7" would lead out of the folder. The check comes before any
    // write, so not even an index appears.
    for (const char* number : {"7.5", "-1", "11", "../7", ""}) {
        SetCombination(number, "T", {{1, 1}});
        EXPECT_THROW(loads::CombinationFile(ctx, 0), std::invalid_argument) << number;
        EXPECT_THROW(loads::ResultSetFile(ctx, 0), std::invalid_argument) << number;
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(CombinationTest, ResultSetsSkipEmptyFields)
{
    SetCombination("3", "Envelope, all", {{4, 0}, {9, 0}});
    auto ctx = Ctx();
    ASSERT_TRUE(loads::ResultSetFile(ctx, 0));
    // A result set has neither a count line nor factors: the title, then one case per line.
    EXPECT_EQ(Read(File(".Q3")), "Envelope, all\r\n4\r\n9\r\n");
    EXPECT_EQ(Read(File(".NSS")).size(), 4u * 86);

    // The title is taken as a whole line, while later lines split at commas. The blank line is
    // skipped, so 4, 9 and 10 become members 1 to 3.
    WriteLines(".Q3", {"Envelope, all", "4", "", "9,10"});
    SetCombination("3", "", {});
    ASSERT_TRUE(loads::ResultSetFile(ctx, 1));
    ASSERT_EQ(session.CombCount, 3);
    EXPECT_EQ(store.CombCases[1], 4);
    EXPECT_EQ(store.CombCases[3], 10);
    EXPECT_EQ(session.CurCombTitle, "Envelope, all");

    // A title without members is a valid, empty set, so the read succeeds.
    WriteLines(".Q3", {"Title only"});
    ASSERT_TRUE(loads::ResultSetFile(ctx, 1));
    EXPECT_EQ(session.CombCount, 0);

    session.CurComb = "4";
    EXPECT_FALSE(loads::ResultSetFile(ctx, 1));
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"SET DOES not Exist"});
}

TEST_F(CombinationTest, BatchFileTakesConfirmedLines)
{
    auto ctx = Ctx();
    // A line of "-" asks for the batch file's extension: it is returned in line, the result is
    // false and nothing is appended. Without an .XBT file the answer is "BRM".
    std::string line = "-";
    EXPECT_FALSE(loads::AppendBatchCommand(ctx, line));
    EXPECT_EQ(line, "BRM");

    // Only the first field counts, with its leading blanks removed.
    WriteLines(".XBT", {"  BAT,more text"});
    line = "-";
    loads::AppendBatchCommand(ctx, line);
    EXPECT_EQ(line, "BAT");

    line = "PREP M 3";
    EXPECT_TRUE(loads::AppendBatchCommand(ctx, line));
    // The queued Cancel answers just the next prompt, so SOLVE is left out and POST is appended
    // again.
    prompter.QueueAnswer(common::Answer::Cancel);
    line = "SOLVE 3";
    EXPECT_FALSE(loads::AppendBatchCommand(ctx, line));
    line = "POST 3";
    EXPECT_TRUE(loads::AppendBatchCommand(ctx, line));
    EXPECT_EQ(Read(File(".BAT")), "PREP M 3\r\nPOST 3\r\n");
    EXPECT_EQ(prompter.Log().front().title, "Append Command Line to Batch File");

    WriteLines(".XBT", {"../BAT"});
    line = "-";
    EXPECT_THROW(loads::AppendBatchCommand(ctx, line), common::FormatError);
}

}  // namespace
