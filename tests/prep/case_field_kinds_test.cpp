// Every field of every load record read by its kind in the preparation: the
// rows of the one table of field texts stand in each field of each record of
// the load-case table shared with the main program.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/load_case_lines.h"
#include "prep/case_reader.h"
#include "prep/load_records.h"
#include "tests/common/field_rows.h"

namespace {

class CaseFieldKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.ElementCount = 10;
        s.NodeCount = 20;
        s.GeomCount = 5;
        s.MatCount = 2;
        s.CoupleCount = 4;
        s.MaxLoadEntries = 30000;
        prep::AllocateTables(s);
        s.model.NodeDefined.Fill(1);
        prep::ClearCaseTables(s);
    }
    // Why a line is not read, or an empty text when it is.
    std::string Parse(const std::string& text)
    {
        std::string line = text;
        s.Misfit.clear();
        try {
            outcome = prep::ParseLoadRecord(s, line);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    prep::ParseOutcome outcome = prep::ParseOutcome::Ignored;
    prep::PrepState s;
};

TEST_F(CaseFieldKindsTest, EveryFieldOfEveryRecordIsReadByItsKind)
{
    for (const common::LoadRecordKinds& record : testing_support::LoadCaseRecords()) {
        for (const testing_support::RowLine& r : testing_support::RowLines(record.keyword, record.kinds)) {
            SCOPED_TRACE(r.line);
            const std::string scf = s.ScfPending;
            const float forces = s.loads.NodeForceCount;
            const float ambient = s.AmbientTemp;
            const std::string why = Parse(r.line);
            if (!r.notApplied.empty()) {
                // A code its record does not take: read, named as not
                // applied, nothing stored.
                EXPECT_EQ(why, "");
                EXPECT_EQ(outcome, prep::ParseOutcome::CannotAct);
                EXPECT_EQ(s.Misfit, r.notApplied);
                EXPECT_EQ(s.ScfPending, scf);
            } else if (r.refusal.empty()) {
                EXPECT_FALSE(testing_support::RefusesForm(why, r.field)) << why;
            } else {
                EXPECT_EQ(why, r.refusal);
                EXPECT_EQ(s.ScfPending, scf);
                EXPECT_EQ(s.loads.NodeForceCount, forces);
                EXPECT_EQ(s.AmbientTemp, ambient);
            }
        }
    }
}

TEST_F(CaseFieldKindsTest, BlankValuesAndAKeywordWithBlanksAreReadAsTheFormatAllows)
{
    s.AmbientTemp = 5;
    EXPECT_EQ(Parse("AMBT,"), "");
    EXPECT_EQ(s.AmbientTemp, 0.0f);
    EXPECT_EQ(Parse("AMBT,20,"), "");
    EXPECT_EQ(s.AmbientTemp, 20.0f);
    EXPECT_EQ(Parse("AMBT,20,5"), "field 2 is beyond the 1 fields of AMBT: \"5\"");
    EXPECT_EQ(Parse("NF ,9,1,2"), "");
    EXPECT_EQ(s.loads.NodeForceCount, 1);
    EXPECT_EQ(Parse("NF,2,1,5,0,0,0,0,0,0"), "field 9 is beyond the 8 fields of NF: \"0\"");
    EXPECT_EQ(Parse("NF,2,1,0,0,0,0,0,0,99"), "field 9 is beyond the 8 fields of NF: \"99\"");
    EXPECT_EQ(Parse("NF,2,ten"), "field 2 is not a number: \"ten\"");
    EXPECT_EQ(s.loads.NodeForceCount, 1);
}

}  // namespace
