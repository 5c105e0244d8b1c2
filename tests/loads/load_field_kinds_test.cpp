// Every field of every load record read by its kind in the main program: the
// rows of the one table of field texts stand in each field of each record of
// the load-case table; a refused line names its field, quoted as written, and
// stores nothing, and a code outside its record's range is named as not
// applied. Combination lines hold a case and its factor.
#include <gtest/gtest.h>

#include "app/loads/combinations.h"
#include "app/loads/load_interpreter.h"
#include "common/errors.h"
#include "common/load_case_lines.h"
#include "tests/common/field_rows.h"
#include "tests/loads/load_fixture.h"

namespace {

class LoadFieldKindsTest : public loads_test::LoadFixture {
protected:
    // What a refused line must leave as it was.
    std::string Lists() const
    {
        const auto& s = store;
        return std::to_string(s.NodeForceCount) + " " + std::to_string(s.PointLoadCount) + " " +
               std::to_string(s.DistLoadCount) + " " + std::to_string(s.NodeDispCount) + " " +
               std::to_string(s.FacePressCount) + " " + std::to_string(s.AccelX) + " " +
               std::to_string(s.AmbientTemp) + " " + std::to_string(s.NodeTempCount);
    }

    // The refusal of a line, or an empty text when it is taken.
    std::string Interpret(const std::string& text)
    {
        auto ctx = Ctx();
        std::string line = text;
        try {
            loads::InterpretLoadCommand(ctx, line);
        } catch (const loads::LoadLineRefused& e) {
            return e.what();
        } catch (const loads::LoadRecordError&) {
            // a full list: not a refusal of the line's form
        }
        return {};
    }
};

TEST_F(LoadFieldKindsTest, EveryFieldOfEveryRecordIsReadByItsKind)
{
    // Element 1 long enough between its nodes to hold every place a row
    // writes: a place off the element is another rule (load_interpreter_test).
    store.NodeY[2] = 1.0e18f;
    int lines = 0;
    for (const common::LoadRecordKinds& record : testing_support::LoadCaseRecords()) {
        for (const testing_support::RowLine& r : testing_support::RowLines(record.keyword, record.kinds)) {
            SCOPED_TRACE(r.line);
            ++lines;
            store.AllocLoadTables();
            const std::string before = Lists();
            EXPECT_EQ(Interpret(r.line), r.refusal);
            EXPECT_EQ(common::LoadLineRefusal(r.line), r.refusal);
            if (!r.refusal.empty()) {
                EXPECT_EQ(Lists(), before);
            }
            // A code its record does not take is read and named as not
            // applied, storing nothing.
            EXPECT_EQ(common::LoadCodeNotTaken(r.line), r.notApplied);
            if (!r.notApplied.empty()) {
                EXPECT_EQ(loads::RecordMisfit(store, r.line), r.notApplied);
                EXPECT_EQ(Lists(), before);
            }
        }
    }
    EXPECT_GT(lines, 1000);
}

TEST_F(LoadFieldKindsTest, FormsTheFormatAllowsAreRead)
{
    auto ctx = Ctx();
    for (const char* text : {"AMBT,", "AMBT,20,", "NF ,2,1,5,0,0,0,0,0,", "NF,3,1,0", "nf,4,.5,1.E+03"}) {
        std::string line = text;
        EXPECT_NO_THROW(loads::InterpretLoadCommand(ctx, line)) << text;
    }
    EXPECT_EQ(store.AmbientTemp, 20.0f);
    ASSERT_EQ(store.NodeForceCount, 3);
    EXPECT_EQ(store.NodeForceNode[1], 2);
    EXPECT_EQ(store.NodeForceValue(2, 1), 5.0f);
    EXPECT_EQ(store.NodeForceValue(1, 3), 0.5f);
    EXPECT_EQ(store.NodeForceValue(2, 3), 1000.0f);
    std::string blank = "AMBT, ";
    store.AmbientTemp = 7;
    loads::InterpretLoadCommand(ctx, blank);
    EXPECT_EQ(store.AmbientTemp, 0.0f);
}

TEST_F(LoadFieldKindsTest, ACombinationLineHoldsACaseAndItsFactor)
{
    session.CurComb = "3";
    for (const char* text :
         {"1\r\n 1  1,5\r\nTitle\r\n", "1 1\r\n 1  1.5\r\nTitle\r\n", "1\r\n 1  1.5 2\r\nTitle\r\n"}) {
        folder.Write("frame.C3", text);
        auto ctx = Ctx();
        session.CombCount = 0;
        try {
            loads::CombinationFile(ctx, 1);
            ADD_FAILURE() << text << " was read";
        } catch (const common::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("the line holds more than"), std::string::npos) << e.what();
        }
        EXPECT_EQ(session.CombCount, 0);
    }
    folder.Write("frame.C3", "2\r\n 1             1.5 \r\n 2  .5,\r\nTitle\r\n");
    auto ctx = Ctx();
    EXPECT_TRUE(loads::CombinationFile(ctx, 1));
    ASSERT_EQ(session.CombCount, 2);
    EXPECT_EQ(store.CombFactors[1], 1.5f);
    EXPECT_EQ(store.CombFactors[2], 0.5f);
}

}  // namespace
