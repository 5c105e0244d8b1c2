// Every field of every record of the definition language read by its kind:
// the rows of the one table of field texts stand in each field of each record
// of the language's table of field kinds, and a refused line names its field
// (quoted as written) and changes nothing.
#include <gtest/gtest.h>

#include <set>

#include "tests/common/field_rows.h"
#include "tests/model/mdl_test_support.h"

namespace {

using testing_support::Fingerprint;
using testing_support::MdlTest;

class MdlFieldKindsTest : public MdlTest {
protected:
    void SetUp() override
    {
        // Items a plain record can name: nodes 1-3, element 1, codes 1.
        RunAll({"N,1,0,0,0", "N,2,1,0,0", "N,3,1,1,0", "MTAB,1", "GTAB1,1,0,USD,0,?,0,0", "E,1,1,2,3"});
        in.ClearErrors();
    }
};

TEST_F(MdlFieldKindsTest, EveryFieldOfEveryRecordIsReadByItsKind)
{
    std::set<std::string_view> keywords;
    int lines = 0;
    for (const model::MdlRecordKinds& record : model::MdlRecordTable()) {
        keywords.insert(record.Keyword);
        for (const testing_support::RowLine& r : testing_support::RowLines(record.Keyword, record.Kinds)) {
            SCOPED_TRACE(r.line);
            ++lines;
            in.ClearErrors();
            const std::string before = Fingerprint(store);
            const bool taken = Run(r.line);
            if (!r.refusal.empty()) {
                EXPECT_FALSE(taken);
                EXPECT_EQ(LastReason(), r.refusal);
                EXPECT_EQ(Fingerprint(store), before);
            } else if (!taken) {
                EXPECT_FALSE(testing_support::RefusesForm(LastReason(), r.field)) << LastReason();
            }
        }
    }
    // Every record the language knows has its row.
    for (const char* k :
         {"N", "NR", "E", "S", "SC", "REST", "MTAB", "GTAB1", "EOF", "PPARAM", "NMAX", "ACTROT"}) {
        EXPECT_TRUE(keywords.contains(k)) << k;
    }
    EXPECT_GT(lines, 5000);
}

TEST_F(MdlFieldKindsTest, LabelsAndCodesAreNeverRoundedOntoAnotherItem)
{
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"REST,2.5,1,1,1,1,1,1", "field 1 is a label and holds a fraction: \"2.5\""},
        {"REST,2,1,1,1,1,1,0.5", "field 7 is a code and holds a fraction: \"0.5\""},
        {"NR,7.5,1,0,0", "field 1 is a label and holds a fraction: \"7.5\""},
        {"MTAB,2.5,2.0E+11,8E+10,0.3,7850,1.2E-05,2.5E+08,S2,0",
         "field 1 is a label and holds a fraction: \"2.5\""},
        {"E,5,1,3,0,0,1,1,0,0,0,1.5", "field 11 is a code and holds a fraction: \"1.5\""},
        {"N,4,1,2,0,1.5", "field 5 is a code and holds a fraction: \"1.5\""},
        {"NMAX,2.5", "field 1 is a count and holds a fraction: \"2.5\""},
        {"S,7,50,2.5,9,10", "field 3 is a count and holds a fraction: \"2.5\""},
        {"N,-3,1,2,0", "field 1 is a label below 0: \"-3\""},
        {"n,Six,1,2,0", "field 1 is not a number: \"Six\""},
        {"UDEF,1.5", "the unit flag holds a fraction: \"1.5\""},
        {"E,5,1,3,0,0,1,1,0,0,0,1,0,0,7", "field 14 is beyond the 13 fields of E: \"7\""},
        {"N,9,1,5,0,0,0", "field 6 is beyond the 5 fields of N: \"0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string before = Fingerprint(store);
        EXPECT_FALSE(Run(c.line));
        EXPECT_EQ(LastReason(), c.reason);
        EXPECT_EQ(Fingerprint(store), before);
    }
    // A short line, and blank fields after the last, are read as before.
    RunAll({"N,9,1,5", "N,10,1,6,0,0,,", "REST,9,1,1,1,1,1,1,"});
    EXPECT_EQ(store.NodeCount, 10);
}

}  // namespace
