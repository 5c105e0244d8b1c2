// The lines of the combination and SET dialogs and what they hand over,
// without widgets.
#include <gtest/gtest.h>

#include "app/loads/combination_lines.h"
#include "app/loads/combinations.h"
#include "app/model/files/named_sets.h"
#include "load_fixture.h"
#include "tests/common/refused_fields.h"

namespace {

using loads_test::LoadFixture;

class CombinationLines : public LoadFixture {
protected:
    // Writes entry n straight into the index, with no case or combination file behind it. Setting
    // Flags[1] is what makes the entry count as in use.
    void InUse(const char* index, int n)
    {
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        r.Description = "Entry " + std::to_string(n);
        loads::WriteNamedSet(store.ModelPath, index, n, r);
    }
};

TEST_F(CombinationLines, LineLayouts)
{
    const std::string desc(50, 'd');
    // The number follows one blank and is padded so that the description starts at column 8: " 3"
    // plus five blanks, or " 12345" plus one.
    EXPECT_EQ(loads::ExistingCaseLine(3, desc).text, " 3     " + desc);
    EXPECT_EQ(loads::ExistingCaseLine(12345, desc).text, " 12345 " + desc);
    EXPECT_EQ(loads::ProcessedResultsLine(12, desc).text, "12    " + desc);
    EXPECT_EQ(loads::SelectedSetLine(" 12", 12, desc).text, " 12         " + desc);
    // Combination lines: the factor in "##0.0###" after the case, both padded to 15.
    const std::pair<float, const char*> factors[] = {
        {1.5f, " 3    1.5      "},     {2.0f, " 3    2.0      "}, {0.5f, " 3    0.5      "},
        {1.23456f, " 3    1.2346   "}, {0.0f, " 3    0.0      "}, {1234.5f, " 3    1234.5   "},
    };
    // The text rounds to four decimals, 1.23456 showing as 1.2346, so the line carries the exact
    // factor and case number beside it.
    for (const auto& [f, text] : factors) {
        const loads::CaseLine l = loads::CombinationLine(" 3", 3, f, "");
        EXPECT_EQ(l.text, text) << f;
        EXPECT_EQ(l.factor, f);
        EXPECT_EQ(l.caseNo, 3);
    }
    // Columns count from 1, so column 7 is the last blank before "desc". A text that ends before
    // the column gives an empty string.
    EXPECT_EQ(loads::FromColumn(" 3     desc", 7), " desc");
    EXPECT_EQ(loads::FromColumn("short", 7), "");
}

TEST_F(CombinationLines, CaseNumbersFromText)
{
    // Here -1 stands for a refusal, because 0 is a real result: empty text gives 0. The limit is
    // inclusive, so 10 passes and 11 fails.
    const std::pair<const char*, int> cases[] = {{"3", 3},   {" 3    ", 3}, {"", 0},     {"10", 10},
                                                 {"11", -1}, {"-1", -1},    {"2.5", -1}, {"1E400", -1}};
    for (const auto& [text, want] : cases) {
        const auto n = loads::CaseFromText(text, 10);
        EXPECT_EQ(n ? int(*n) : -1, want) << text;
    }
    // A case number is a label: every row of the shared table is refused.
    for (const testing_support::RefusedField& f : testing_support::kRefusedFields) {
        EXPECT_FALSE(loads::CaseFromText(f.text, 10)) << f.text;
    }
}

TEST_F(CombinationLines, NextInUseStepsBothWays)
{
    InUse(loads::kCombinationIndex, 2);
    InUse(loads::kCombinationIndex, 7);
    auto ctx = Ctx();
    struct Row {
        int from;
        bool up;
        int want;
    } rows[] = {{0, true, 2},   {3, true, 7},  {8, true, -1},  {10, true, -1}, {6, false, 2},
                {1, false, -1}, {7, false, 7}, {11, true, -1}, {-1, false, -1}};
    // The start itself is a candidate: 7 going down finds 7, while 3 going up moves on to 7. A
    // start outside the index, such as 11 or -1, finds nothing, shown as -1.
    for (const Row& r : rows) {
        const auto n = loads::NextInUse(ctx, loads::kCombinationIndex, r.from, r.up);
        EXPECT_EQ(n ? int(*n) : -1, r.want) << r.from << (r.up ? " up" : " down");
    }
}

TEST_F(CombinationLines, StoredMembersAndHandOver)
{
    // Entry 1 exists in both indexes and 9 in neither, so each list below gets one described and
    // one missing member.
    InUse(loads::kLoadCaseIndex, 1);
    InUse(loads::kResultsIndex, 1);
    const std::vector<loads::CaseLine> lines = {loads::CombinationLine(" 1", 1, 0.25f, ""),
                                                loads::CombinationLine(" 9", 9, 1.23456f, "")};
    auto ctx = Ctx();
    loads::HandOverLines(ctx, lines, true);
    // The arrays count from 1, so the second line lands in element 2. Case 9 is handed over
    // although no entry describes it.
    ASSERT_EQ(session.CombCount, 2);
    EXPECT_EQ(store.CombCases[2], 9);
    EXPECT_EQ(store.CombFactors[2], 1.23456f);

    const auto comb = loads::StoredCombinationLines(ctx);
    ASSERT_EQ(comb.size(), 2u);
    // "Entry 1" comes back padded to 50 characters, hence the 43 blanks.
    EXPECT_EQ(comb[0].text, " 1    0.25     Entry 1" + std::string(43, ' '));
    EXPECT_EQ(comb[1].text, " 9    1.2346   Does NOT currently exist");
    EXPECT_EQ(comb[1].factor, 1.23456f);
    const auto set = loads::StoredSetLines(ctx);
    EXPECT_EQ(set[0].text, "1            Entry 1" + std::string(43, ' '));
    EXPECT_EQ(set[1].text, "9            Does NOT currently exist");

    // A member number outside the index is listed as missing, not read.
    store.CombCases[2] = -4;
    EXPECT_EQ(loads::StoredSetLines(ctx)[1].text, "-4           Does NOT currently exist");
}

}  // namespace
