#include "app/loads/load_maintenance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/loads/batch_merge.h"
#include "common/text.h"
#include "load_fixture.h"

namespace {

namespace fs = std::filesystem;
using loads_test::LoadFixture;

TEST(MergeCommandLine, FieldsCountOnlyWhenASlashEndsThem)
{
    struct Case {
        const char* line;
        const char* comb;
        const char* target;
        const char* desc;
    } cases[] = {
        {"L/3/12/Dead plus wind/", "3", "12", "Dead plus wind"},
        {"L/3/12/Dead plus wind", "3", "12", ""},
        {"l/2/5//", "2", "5", ""},
        {"Lxyz/ 3/ 12 /  Storm envelope /extra/", "3", "12 ", "Storm envelope "},
        {"L", "", "", ""},
    };
    for (const auto& c : cases) {
        const auto cmd = loads::SplitMergeCommandLine(c.line);
        EXPECT_EQ(cmd.Combination, c.comb) << c.line;
        EXPECT_EQ(cmd.TargetCase, c.target) << c.line;
        EXPECT_EQ(cmd.Description, c.desc) << c.line;
    }
}

class BatchMergeTest : public LoadFixture {
protected:
    BatchMergeTest()
    {
        WriteLines(".L1", {"REFORMAT", "LCASE,1", "LDESC,Dead", "ACCEL,0,-9.81,0", "NF,2,0,-10,0,0,0,0,0",
                           "UDL,2,0,-2,0,1", "END OF FILE"});
        WriteLines(".L2",
                   {"LCASE,2", "LDESC,Wind", "NF,3,4,0,0,0,0,0,0", "EP,4,1,9,1,0,0,0,0,0", "END OF FILE"});
        WriteLines(".C3", {" 2 ", "1              1.5", "2              .5", "Dead plus wind"});
        WriteLines(".C4", {" 2 ", "1              1", "9              1", "Needs case 9"});
        WriteLines(".C8", {" 0 ", "Nothing yet"});
        // Nothing of the model's own load tables is dimensioned before the run.
        store.EraseLoadTables();
        store.ElemLength[4] = 0;  // lengths come from the nodes
    }
};

TEST_F(BatchMergeTest, WritesTheMergedCaseAndItsIndexRecord)
{
    const auto out = loads::RunBatchMerge(store, session, "L/3/6/Dead plus wind/");
    EXPECT_EQ(out.ExitStatus, 0);
    // The point load lay beyond its element and is moved to mid-span.
    EXPECT_EQ(out.Messages, std::vector<std::string>{"Point Load Re-postioned to Mid Span on Element 4"});
    EXPECT_EQ(Read(File(".L6")),
              "REFORMAT\r\n"
              "MODEL,frame\r\n"
              "TITLE,Test frame\r\n"
              "LCASE,6\r\n"
              "LDESC,Dead plus wind\r\n"
              "LDATE,25/03/2004\r\n"
              "LTIME,14:05:09\r\n"
              "ACCEL,0,-14.715,0\r\n"
              "NF,2,0,-15,0,0,0,0,0\r\n"
              "NF,3,2,0,0,0,0,0,0\r\n"
              "EP,4,1,2.5,0.5,0,0,0,0,0\r\n"
              "UDL,2,0,-3,0,1\r\n"
              "END OF FILE\r\n");
    const auto rec = loads::ReadNamedSet(store.ModelPath, ".NSL", 6);
    EXPECT_TRUE(rec.InUse());
    EXPECT_EQ(common::RTrim(rec.Description), "Dead plus wind");
    EXPECT_EQ(rec.DateTime, "25/03/2004 14:05:09 ");
    EXPECT_FLOAT_EQ(store.ElemLength[4], 5);

    // Without a description the case is named after the combination.
    EXPECT_EQ(loads::RunBatchMerge(store, session, "L/3/7/").ExitStatus, 0);
    EXPECT_EQ(common::RTrim(loads::ReadNamedSet(store.ModelPath, ".NSL", 7).Description),
              "Merged Load Case from Combination 3");
}

TEST_F(BatchMergeTest, MissingCombinationOrCaseFailsAndLeavesTheTargetAlone)
{
    WriteLines(".L6", {"LCASE,6", "LDESC,Keep me", "NF,2,1,0,0,0,0,0,0", "END OF FILE"});
    const std::string before = Read(File(".L6"));
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"L/5/6/x/", "Combination DOES not Exist"},
        {"L/4/6/x/", "Load Case 9 DOES not Exist"},
        {"L/8/6/x/", "Combination 8 holds no Load Cases"},
        {"L/3x/6/x/", "Combination number \"3x\" is not a whole number from 0 to 10"},
        {"L/3/60/x/", "Load case number \"60\" is not a whole number from 1 to 10"},
        {"L/3/0/x/", "Load case number \"0\" is not a whole number from 1 to 10"},
        {"L/3/", "Load case number \"\" is not a whole number from 1 to 10"},
    };
    for (const auto& c : cases) {
        const auto out = loads::RunBatchMerge(store, session, c.line);
        EXPECT_NE(out.ExitStatus, 0) << c.line;
        ASSERT_FALSE(out.Messages.empty()) << c.line;
        EXPECT_EQ(out.Messages.front(), c.message) << c.line;
    }
    EXPECT_EQ(Read(File(".L6")), before);
    EXPECT_FALSE(fs::exists(File(".BAK.L6")));
    EXPECT_FALSE(fs::exists(File(".NSL")));
}

class RenumberTest : public LoadFixture {
protected:
    RenumberTest()
    {
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        loads::WriteNamedSet(store.ModelPath, ".NSL", 2, used);
        loads::WriteNamedSet(store.ModelPath, ".NSL", 4, used);  // listed, but its file is gone
        // Written by another program in lower case: found, and rewritten in
        // the canonical spelling.
        WriteLines(".l2",
                   {"LCASE,2", "  ND,5,0,0,1,0,0,0  ", "nf,5,1,0,0,0,0,0,0", "NT,5, 20", "EP,5,1,1,0,-1",
                    "NF,6,1", "NF,40000,1", "COM, node 5 is the crown", "END OF FILE"});
        WriteLines(".L3", {"ND,5,0,0,1,0,0,0"});  // not in the index
        map.Resize(0, 6);
        for (int i = 1; i <= 6; ++i) {
            map[i] = std::int16_t(i);
        }
        map[5] = 12;
        map[6] = 0;  // deleted
    }
    common::Array1<std::int16_t> map;
};

TEST_F(RenumberTest, NodeMapChangesNodeRecordsOnly)
{
    EXPECT_TRUE(loads::RenumberLoadFiles(store, 2, map).empty());
    EXPECT_EQ(Read(File(".L2")),
              "LCASE,2\r\n"
              "ND,12,0,0,1,0,0,0\r\n"
              "nf,12,1,0,0,0,0,0,0\r\n"
              "NT,12, 20\r\n"
              "EP,5,1,1,0,-1\r\n"
              "NF,0,1\r\n"
              "NF,40000,1\r\n"
              "COM, node 5 is the crown\r\n"
              "END OF FILE\r\n");
    EXPECT_FALSE(fs::exists(File(".l2")));
    EXPECT_EQ(Read(File(".L3")), "ND,5,0,0,1,0,0,0\r\n");

    EXPECT_TRUE(loads::RenumberLoadFiles(store, 1, map).empty());
    EXPECT_NE(Read(File(".L2")).find("EP,12,1,1,0,-1\r\n"), std::string::npos);
    EXPECT_NE(Read(File(".L2")).find("ND,12,0,0,1"), std::string::npos);
    EXPECT_THROW(loads::RenumberLoadFiles(store, 3, map), std::invalid_argument);
}

}  // namespace
