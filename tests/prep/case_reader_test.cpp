// The load-case reader: splitting records into fields, the sixteen record
// handlers with their factors and accumulation, the records it drops, and the
// stale files a case deletes.
#include "prep/case_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/errors.h"

#include "prep/load_records.h"
#include "tests/common/face_load_rows.h"
#include "tests/common/refused_fields.h"
#include "tests/common/temp_folder.h"

namespace {

using prep::kNotGiven;

class CaseReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.ElementCount = 10;
        s.NodeCount = 20;
        s.GeomCount = 5;
        s.MatCount = 2;
        s.CoupleCount = 4;
        s.MaxLoadEntries = 10;
        prep::AllocateTables(s);
        s.model.NodeDefined.Fill(1);
        s.model.ElemType[9] = 50;  // a plate on nodes 6 to 9
        s.model.ElemNodeCount[9] = 4;
        for (int j = 1; j <= 4; ++j) {
            s.model.ElemNodes(9, j) = std::int16_t(j + 5);
        }
        prep::ClearCaseTables(s);
    }
    prep::ParseOutcome Parse(std::string line, float factor = 1.0f)
    {
        s.LoadFactor = factor;
        return prep::ParseLoadRecord(s, line);
    }
    prep::PrepState s;
};

TEST_F(CaseReaderTest, SplitRecordFields)
{
    struct Case {
        const char* line;
        const char* keyword;
        int count;
        std::vector<float> fields;  // fields 1.. as stored
    };
    const Case cases[] = {
        {"NF,12, ,5", "NF", 3, {12, kNotGiven, 5, kNotGiven}},
        {"NF,12,5,", "NF", 3, {12, 5, 0, kNotGiven}},  // an empty last field reads 0
        {"NF, 12 , 5", "NF", 2, {12, 5, kNotGiven}},
        {"ACCEL", "ACCEL", 0, {kNotGiven}},
        {"ED,1 2,2,-3.5E1,&H10", "ED", 4, {12, 2, -35, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line, keyword;
        EXPECT_EQ(prep::SplitRecordFields(s, line, keyword), c.count);
        EXPECT_EQ(keyword, c.keyword);
        EXPECT_EQ(s.RecordFields[0], 0.0f);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(s.RecordFields[i + 1], c.fields[i]) << "field " << i + 1;
        }
    }
    std::string tooMany = "NF", keyword;
    for (int i = 1; i <= 21; ++i) {
        tooMany += "," + std::to_string(i);
    }
    // More than 20 fields: nothing of the line stored.
    EXPECT_THROW(prep::SplitRecordFields(s, tooMany, keyword), std::runtime_error);
    EXPECT_EQ(s.RecordFields[1], kNotGiven);
}

TEST_F(CaseReaderTest, EmptyFieldsAreNotGivenAndKeywordsCompareExactly)
{
    EXPECT_EQ(Parse("nf,12,,5"), prep::ParseOutcome::Stored);
    EXPECT_EQ(s.RecordFields[1], 12.0f);
    EXPECT_EQ(s.RecordFields[2], kNotGiven);
    EXPECT_EQ(s.RecordFields[3], 5.0f);
    EXPECT_EQ(s.ScfPending, " 12 \r\n0\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");

    EXPECT_EQ(Parse("NF ,12"), prep::ParseOutcome::Stored);  // blanks around a keyword are no part of it
    for (const char* line : {"MODEL,/u/frame", "LSUM, 1, 2, 3", "END OF FILE", "", "COM a comment,,"}) {
        EXPECT_EQ(Parse(line), prep::ParseOutcome::Ignored) << line;
    }
    EXPECT_EQ(s.loads.NodeForceCount, 2.0f);
}

TEST_F(CaseReaderTest, DescriptionStandardCaseAndAmbientKeepTheirText)
{
    const std::string seventy(70, 'd');
    Parse("LDESC," + seventy + "   ", 2.0f);
    EXPECT_EQ(s.LoadDesc, std::string(55, 'd'));
    Parse("ldesc,Wind from North  ");
    EXPECT_EQ(s.LoadDesc, "Wind from North");
    Parse("SCASE,WLOADwave 1");
    EXPECT_EQ(s.StdCaseRef, "WLOADwave 1");
    Parse("AMBT,15", 2.0f);
    EXPECT_EQ(s.AmbientTemp, 15.0f);  // not factored
}

TEST_F(CaseReaderTest, NodalForcesGoToTheScratchTextWithTheirTotals)
{
    Parse("ACCEL,2,,", 2.0f);
    EXPECT_EQ(s.loads.AccelX, 4.0f);
    EXPECT_EQ(s.loads.AccelY, 0.0f);
    Parse("NF,12,1,,3,,,,2.5", 2.0f);
    EXPECT_EQ(s.ScfPending, " 12 \r\n2\r\n0\r\n6\r\n0\r\n0\r\n0\r\n2.5\r\n");
    // The lumped mass weighs under the acceleration of the whole case, once
    // every line is read: the running totals hold the forces and the mass.
    EXPECT_EQ(s.loads.SumFx, 2.0f);
    EXPECT_EQ(s.loads.SumFz, 6.0f);
    EXPECT_EQ(s.loads.LumpedMassSum, 2.5f);
    // A node not in use counts but adds nothing to the totals.
    s.model.NodeDefined[3] = 0;
    Parse("NF,3,100,0,0,0,0,0,7");
    EXPECT_EQ(s.loads.NodeForceCount, 2.0f);
    EXPECT_EQ(s.loads.SumFx, 2.0f);
    EXPECT_EQ(s.loads.LumpedMassSum, 2.5f);
    Parse("ND,4,0.1,,,,,0.4", 3.0f);
    EXPECT_EQ(s.ScdPending, " 4 \r\n" + std::string("0.3\r\n0\r\n0\r\n0\r\n0\r\n") + "1.2\r\n");
    // Labels out of range and labels too large for 16 bits store nothing.
    for (const char* line : {"NF,0,5", "NF,99999,5", "NF,21,5", "NF"}) {
        EXPECT_EQ(Parse(line), prep::ParseOutcome::OutOfRange) << line;
    }
    // A label below 0 is a slip the reader refuses, naming it.
    EXPECT_THROW(Parse("ND,-1,1"), std::runtime_error);
    EXPECT_EQ(s.loads.NodeForceCount, 2.0f);
    EXPECT_EQ(s.loads.NodeDispCount, 1.0f);
}

TEST_F(CaseReaderTest, TemperaturesAndPressuresAccumulate)
{
    prep::CaseTables& c = s.loads;
    c.ElemPressIn[7] = 1;
    c.ElemPressOut[7] = 2;
    Parse("TEPR,7,20,,30", 1.5f);
    EXPECT_EQ(c.ElemTemp[7], 30.0f);
    EXPECT_EQ(c.ElemPressIn[7], 1.0f);
    EXPECT_EQ(c.ElemTempOpp[7], 45.0f);
    EXPECT_EQ(c.ElemPressOut[7], 2.0f);  // not given: what was there stays

    // Without an opposite temperature both surfaces take the record's own.
    Parse("TEPR,7,10");
    EXPECT_EQ(c.ElemTemp[7], 40.0f);
    EXPECT_EQ(c.ElemTempOpp[7], 55.0f);
    // A plate takes no element temperature (it reads its nodes') and no
    // member load, as the main program's reader has it: each is named as
    // not applied, with its reason.
    for (const char* line : {"TEPR,9,25", "UDL,9,0,-1000,0", "ED,9,1,-1,0", "EP,9,1,-1,0"}) {
        s.Misfit.clear();
        EXPECT_EQ(Parse(line), prep::ParseOutcome::CannotAct) << line;
        EXPECT_NE(s.Misfit.find("line elements only"), std::string::npos) << s.Misfit;
    }
    Parse("TEPR,8,20");
    EXPECT_EQ(c.ElemTemp[8], 20.0f);
    EXPECT_EQ(c.ElemTempOpp[8], 20.0f);
    EXPECT_EQ(c.ElemPressOut[8], 0.0f);

    Parse("PPRESS,2,1,3");
    Parse("PPRESS,2,5", 2.0f);
    EXPECT_EQ(c.PropPressIn[2], 11.0f);
    EXPECT_EQ(c.PropPressOut[2], 3.0f);
    Parse("PTEMP,2,50", 0.5f);
    Parse("PTEMP,2,50");
    EXPECT_EQ(c.PropTemp[2], 75.0f);
    Parse("ESTR,3,1E-4", 2.0f);
    EXPECT_FLOAT_EQ(c.ElemStrain[3], 2e-4f);
    EXPECT_EQ(Parse("PTEMP,6,1"), prep::ParseOutcome::OutOfRange);
}

TEST_F(CaseReaderTest, UniformLoadsKeepFractions)
{
    prep::CaseTables& c = s.loads;
    Parse("UDL,3,0.4");
    EXPECT_EQ(c.ElemUDL(3, 0), 0.4f);
    Parse("UDL,4,,1.4");
    Parse("UDL,4,,1.4,,1");
    EXPECT_EQ(c.ElemUDL(4, 1), 1.4f + 1.4f);
    // A line in the element's own axes is a distributed load over the whole
    // member in those axes, as the main program holds it.
    Parse("UDL,4,,1.4,,2", 2.0f);
    EXPECT_EQ(c.ElemUDL(4, 1), 1.4f + 1.4f);
    ASSERT_EQ(c.DistLoadCount, 1);
    EXPECT_EQ(c.DistLoadElem[1], 4.0f);
    EXPECT_EQ(c.DistLoadCode[1], 2);
    EXPECT_EQ(c.DistLoadStart[1], 0.0f);
    EXPECT_EQ(c.DistLoadEnd[1], 0.0f);
    EXPECT_EQ(c.DistLoadV1[1], 0.0f);
    EXPECT_EQ(c.DistLoadV3[1], 2.8f);
    EXPECT_EQ(c.DistLoadV4[1], 2.8f);
    EXPECT_EQ(c.DistLoadV6[1], 0.0f);
    // A projected line keeps its code beside the lines as given.
    Parse("UDL,4,,-0.5,,3");
    EXPECT_EQ(c.ElemUDL(4, 1), 1.4f + 1.4f);
    EXPECT_EQ(c.ElemUDL(4, 4), -0.5f);
    EXPECT_EQ(c.DistLoadsPresent, 1);

    // A negative direction is per unit projected length, in columns 3..5.
    Parse("PUDL,3,-2,5", 2.0f);
    EXPECT_EQ(c.PropUDL(3, 4), 10.0f);
    // A direction not given is refused naming the field; one out of range,
    // or 0, is a code the record does not take: named as not applied.
    EXPECT_EQ(Parse("PUDL,3,4,5"), prep::ParseOutcome::CannotAct);
    EXPECT_EQ(s.Misfit, "field 2 is outside -3 to 3: \"4\"");
    EXPECT_EQ(Parse("PUDL,3,0,5"), prep::ParseOutcome::CannotAct);
    EXPECT_EQ(s.Misfit, "field 2 is 0, which it cannot be: \"0\"");
    try {
        Parse("PUDL,3,,5");
        ADD_FAILURE() << "PUDL,3,,5 was taken";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("field 2 is not given: PUDL needs it"), std::string::npos)
            << e.what();
    }
    // A line of the other kind keeps its own column beside it; one of the
    // same kind and direction adds.
    Parse("PUDL,3,2,1");
    Parse("PUDL,3,-2,0.5");
    EXPECT_EQ(c.PropUDL(3, 1), 1.0f);
    EXPECT_EQ(c.PropUDL(3, 4), 10.5f);
    for (int k : {0, 2, 3, 5}) {
        EXPECT_EQ(c.PropUDL(3, k), 0.0f) << k;
    }
}

TEST_F(CaseReaderTest, ListRecords)
{
    prep::CaseTables& c = s.loads;
    Parse("EP,2,,1.5,0,-10", 2.0f);
    EXPECT_EQ(c.PointLoadCount, 1.0f);
    EXPECT_EQ(c.PointLoadElem[1], 2);
    EXPECT_EQ(c.PointLoadCode[1], 1);
    EXPECT_EQ(c.PointLoadDist[1], 1.5f);
    EXPECT_EQ(c.PointLoadValue(1, 2), -20.0f);
    EXPECT_EQ(c.PointLoadValue(1, 6), 0.0f);

    Parse("ED,5,3,1,4,1,2,3,4,5,6", 0.5f);
    EXPECT_EQ(c.DistLoadElem[1], 5.0f);
    EXPECT_EQ(c.DistLoadCode[1], 3);
    EXPECT_EQ(c.DistLoadStart[1], 1.0f);
    EXPECT_EQ(c.DistLoadEnd[1], 4.0f);
    EXPECT_EQ(c.DistLoadV1[1], 0.5f);
    EXPECT_EQ(c.DistLoadV6[1], 3.0f);

    Parse("SEFO,4,7", 2.0f);
    Parse("NT,6,50", 0.5f);
    EXPECT_EQ(c.ElemForceElem[1], 4);
    EXPECT_EQ(c.ElemForceValue[1], 14.0f);
    EXPECT_EQ(c.NodeTempNode[1], 6);
    EXPECT_EQ(c.NodeTempValue[1], 25.0f);

    // A point left at zero takes the pressure of point 1.
    Parse("FP,9,2,,10,0,20", 2.0f);
    EXPECT_EQ(c.FacePressCount, 1);
    EXPECT_EQ(c.FacePressFace[1], 2);
    EXPECT_EQ(c.FacePressDir[1], 1);
    EXPECT_EQ(c.FacePressValue(1, 1), 20.0f);
    EXPECT_EQ(c.FacePressValue(1, 2), 20.0f);
    EXPECT_EQ(c.FacePressValue(1, 3), 40.0f);
    EXPECT_EQ(c.FacePressValue(1, 4), 20.0f);
    EXPECT_EQ(Parse("FP,8,1,1,10"), prep::ParseOutcome::CannotAct);  // a line element

    // A direction code outside 1..6 is followed by an empty entry.
    Parse("CDISP,4,9,1.0", 3.0f);
    EXPECT_EQ(c.CDispCount, 2);
    EXPECT_EQ(c.CDispCouple[1], 4);
    EXPECT_EQ(c.CDispValue(1, 0), 9.0f);
    EXPECT_EQ(c.CDispValue(1, 1), 3.0f);
    EXPECT_EQ(c.CDispCouple[2], 0);
    EXPECT_EQ(c.CDispValue(2, 1), 0.0f);
    // Kept for the prepared file, and named: the solver reads no couple
    // displacement.
    s.Misfit.clear();
    EXPECT_EQ(Parse("CDISP,2,3,0.5"), prep::ParseOutcome::CannotAct);
    EXPECT_EQ(s.Misfit, "CDISP is not read by the solver: a couple's displacement is not applied");
    EXPECT_EQ(c.CDispCount, 3);
    EXPECT_EQ(Parse("CDISP,5,1,1"), prep::ParseOutcome::OutOfRange);

    Parse("CFACT,2,0", 9.0f);
    Parse("CFACT,3,7", 9.0f);
    EXPECT_EQ(c.CFactCount, 3);
    EXPECT_EQ(c.CFactValue(1, 0), 2);
    EXPECT_EQ(c.CFactValue(1, 1), 0);
    EXPECT_EQ(c.CFactValue(3, 1), 7);  // not factored
}

// A face pressure that would act otherwise than written (a face the shell
// does not have, a traction along an edge on its surface) is named as not
// applied and stores nothing; every other is taken.
TEST_F(CaseReaderTest, AFacePressureActsAsWrittenOrIsNamedNotApplied)
{
    for (const testing_support::FaceLoadRow& row : testing_support::FaceLoadRows()) {
        const std::string line = testing_support::FaceLoadLine(9, row);
        SCOPED_TRACE(line);
        prep::ClearCaseTables(s);
        s.Misfit.clear();
        const prep::ParseOutcome outcome = Parse(line);
        if (row.why == nullptr) {
            EXPECT_EQ(s.loads.FacePressCount, 1);
            EXPECT_EQ(s.Misfit, "");
        } else {
            EXPECT_EQ(outcome, prep::ParseOutcome::CannotAct);
            EXPECT_EQ(s.loads.FacePressCount, 0);
            EXPECT_NE(s.Misfit.find(row.why), std::string::npos) << s.Misfit;
        }
    }
}

TEST_F(CaseReaderTest, RecordsThatCannotBeTakenLeaveNothingBehind)
{
    prep::CaseTables& c = s.loads;
    // A face code too large for 16 bits: the list keeps no half entry.
    EXPECT_THROW(Parse("FP,9,99999,1,1000"), common::OverflowError);
    EXPECT_EQ(c.FacePressCount, 0);
    // A load system other than 1 (global) or 2 (local) for a point load, or
    // 1 to 3 (and projected) for a distributed one (an older build wrote EP
    // with 3, ED with 0), is a code the table every reader reads does not
    // take: the line is named as not applied, with the field, and stores
    // nothing.
    for (const auto& [line, why] : {std::pair{"EP,2,99999,1", "field 2 is outside 1 to 2: \"99999\""},
                                    std::pair{"EP,2,0,1", "field 2 is outside 1 to 2: \"0\""},
                                    std::pair{"EP,2,3,1", "field 2 is outside 1 to 2: \"3\""},
                                    std::pair{"ED,2,0,0,0,1,1", "field 2 is outside 1 to 3: \"0\""},
                                    std::pair{"ED,2,4,0,0,1,1", "field 2 is outside 1 to 3: \"4\""}}) {
        SCOPED_TRACE(line);
        s.Misfit.clear();
        EXPECT_EQ(Parse(line), prep::ParseOutcome::CannotAct);
        EXPECT_EQ(s.Misfit, why);
    }
    EXPECT_EQ(c.PointLoadCount, 0.0f);
    EXPECT_EQ(c.DistLoadCount, 0.0f);
    EXPECT_THROW(Parse("TEPR,2,3E38,,3E38", 10.0f), common::OverflowError);
    EXPECT_EQ(c.ElemTemp[2], 0.0f);

    // A full list: the count stays past the capacity for the preparation to see.
    for (int i = 1; i <= 10; ++i) {
        Parse("SEFO,1," + std::to_string(i));
    }
    EXPECT_THROW(Parse("SEFO,1,11"), prep::IndexError);
    EXPECT_EQ(c.ElemForceCount, 11);
}

// A model of two elements and `nodes` nodes, every node in use, whose case
// `caseText` the preparation reads from the folder `tmp`.
prep::PrepState TwoElementModel(const testing_support::TempFolder& tmp, const char* name,
                                const char* caseText, int nodes)
{
    prep::PrepState s;
    s.ModelPath = (tmp / name).string();
    s.ScratchBase = s.ModelPath;
    s.CaseText = caseText;
    s.ElementCount = 2;
    s.NodeCount = nodes;
    prep::AllocateTables(s);
    s.model.NodeDefined.Fill(1);
    return s;
}

TEST(ReadLoadCaseTest, StaleFilesByCaseKind)
{
    testing_support::TempFolder tmp;
    prep::PrepState s = TwoElementModel(tmp, "M", "5", 2);
    const std::vector<std::string> exts = {".R", ".RAF", ".$", ".3", ".4", ".RH", ".#", ".1", ".1F", ".2"};
    struct Case {
        const char* scase;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"", {}},
        {"SCASE,WLOAD north", {".2"}},
        {"SCASE,MOTIO heave", {".#", ".1", ".1F", ".2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scase);
        for (const auto& e : exts) {
            tmp.Write("M" + e + "5", "x");
        }
        tmp.Write("m.r15", "other case");
        tmp.Write("M.L5", std::string(c.scase) + "\r\nNF,1,2\r\nNF,2,3\r\nND,1,0,1\r\n");
        s.CaseFilePath = s.ModelPath + ".L5";
        prep::ReadLoadCase(s);
        for (const auto& e : exts) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), e) != c.kept.end();
            EXPECT_EQ(std::filesystem::exists(s.ModelPath + e + "5"), kept) << e;
        }
        EXPECT_TRUE(std::filesystem::exists(tmp / "m.r15"));
    }
    // The scratch files grow with every case read until the preparation
    // takes them; the cases read into one entry are a combination's, and the
    // prescribed displacements of one node add into one entry: X given as
    // 0 is held at 0, the freedoms not given stay free.
    EXPECT_EQ(testing_support::TempFolder::Read(tmp / "M.~SCD"),
              " 1 \r\n1.1754944e-38\r\n3\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(s.loads.NodeDispCount, 1.0f);
    EXPECT_EQ(s.loads.NodeForceCount, 6.0f);

    s.CaseFilePath = s.ModelPath + ".L9";
    EXPECT_THROW(prep::ReadLoadCase(s), prep::PrepError);
}

TEST(DroppedRecordReportTest, SummaryAndFirstLines)
{
    std::vector<prep::DroppedRecord> dropped;
    EXPECT_TRUE(prep::DroppedRecordReport(dropped, "4").empty());
    for (int i = 1; i <= 12; ++i) {
        dropped.push_back(
            {i, i == 2 ? prep::DropReason::ListFull : prep::DropReason::LabelOutOfRange, "NF,0"});
    }
    const auto lines = prep::DroppedRecordReport(dropped, "4");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "QUENLAP  Load Case 4 12 Record(s) Dropped: 11 Label Out of Range, 1 Load List Full");
    EXPECT_EQ(lines[2], "QUENLAP  Load Case 4 Line 2 Load List Full: NF,0");
    EXPECT_EQ(lines[11], "QUENLAP  Load Case 4 2 further record(s) dropped");
}

}  // namespace

namespace {

// Each row of the shared table in a nodal force's value and label, and an
// unknown record: the line is named (file, line, field) and the case is not
// prepared.
TEST(ReadLoadCaseTest, RefusedFieldsOfTheSharedTableStopTheCase)
{
    testing_support::TempFolder tmp;
    prep::PrepState s = TwoElementModel(tmp, "pf", "1", 6);
    s.CaseFilePath = s.ModelPath + ".L1";
    // The line, and what its refusal says: the field quoted as written.
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& row : testing_support::kRefusedFields) {
        if (!row.onlyAsLabel) {
            lines.push_back(
                {std::string("NF,5,0,") + row.text + ",0,0,0,0,0", testing_support::RefusalOf(3, row)});
        }
        lines.push_back({std::string("NF,") + row.text + ",10000,0", testing_support::RefusalOf(1, row)});
    }
    lines.push_back({"XX,5,0,-20000", "unknown record \"XX\""});
    lines.push_back({"AMBT,twenty", "field 1 is not a number: \"twenty\""});
    for (const auto& [line, what] : lines) {
        SCOPED_TRACE(line);
        prep::ClearCaseTables(s);
        tmp.Write("pf.L1", "LCASE,1\r\nNF,2,10000,0\r\n" + line + "\r\nEND OF FILE\r\n");
        prep::ReadLoadCase(s);
        ASSERT_EQ(s.Dropped.size(), 1u);
        EXPECT_EQ(s.Dropped[0].Reason, prep::DropReason::Refused);
        EXPECT_EQ(s.Dropped[0].Cause.rfind("pf.L1 line 3: " + what, 0), 0u) << s.Dropped[0].Cause;
        try {
            prep::RequireReadCase(s);
            ADD_FAILURE() << "the case was not stopped";
        } catch (const prep::PrepError& e) {
            EXPECT_EQ(e.Number(), prep::kErrBadData);
            EXPECT_NE(std::string(e.what()).find(line), std::string::npos) << e.what();
        }
        const auto report = prep::DroppedRecordReport(s.Dropped, "1");
        ASSERT_EQ(report.size(), 2u);
        EXPECT_EQ(report[1].rfind("QUENLAP  Load Case 1 Line 3 Not Read: " + line + " - pf.L1 line 3: ", 0),
                  0u)
            << report[1];
    }
}

}  // namespace

namespace {

// An initial strain acts from the solver's second pass on: it is named as
// not applied unless the model's option file asks for a non-linear run, read
// as the solver reads it.
TEST_F(CaseReaderTest, AnInitialStrainIsKeptWhateverTheOptionsAndItsElementNamedForTheSolver)
{
    // Whether an initial strain acts is judged by the solver with the options
    // it solves with; the preparation keeps it and names its element, a
    // strain of 0 given included, whatever the option file says now.
    testing_support::TempFolder dir;
    s.ModelPath = (dir / "m").string();
    const char* options[] = {nullptr, " 0 \r\n 0 \r\n0.005\r\n20\r\n", " 1 \r\n 0 \r\n0.005\r\n20\r\n",
                             " 0 \r\n 1 \r\n0.005\r\n20\r\n"};
    float strain = 0;
    for (const char* o : options) {
        SCOPED_TRACE(o == nullptr ? "no option file" : o);
        std::filesystem::remove(dir / "m.UPT");
        if (o != nullptr) {
            dir.Write("m.UPT", o);
        }
        s.Misfit.clear();
        EXPECT_EQ(Parse("ESTR,2,0.001"), prep::ParseOutcome::Stored);
        EXPECT_EQ(Parse("ESTR,3,0"), prep::ParseOutcome::Stored);
        EXPECT_EQ(Parse("ESTR,1"), prep::ParseOutcome::Stored);
        EXPECT_TRUE(s.Misfit.empty()) << s.Misfit;
        strain += 0.001f;
        EXPECT_FLOAT_EQ(s.loads.ElemStrain[2], strain);
        EXPECT_EQ(prep::StrainElements(s), (std::vector<int>{2, 3}));
    }
}

// Only a straight line element reads an initial strain (in a P-delta run): on
// a pipe bend or a finite element it is named as not applied, with its line
// and why, and its element is not passed to the solver.
TEST_F(CaseReaderTest, AnInitialStrainOnAnElementThatReadsNoneIsNamedAsNotApplied)
{
    testing_support::TempFolder tmp;
    s.ModelPath = (tmp / "m").string();
    s.CaseFilePath = s.ModelPath + ".L1";
    // A line element's type is its own (.XE1), apart from a list element's
    // (.XEN, 0 for a line element), as the model files keep them.
    s.model.BeamType[1] = 1;  // a beam
    s.model.BeamType[4] = 2;  // pipe bends
    s.model.BeamType[5] = 3;
    tmp.Write("m.L1",
              "LCASE,1\r\nESTR,1,0.001\r\nESTR,4,0.001\r\nESTR,5,0.001\r\nESTR,9,0.001\r\n"
              "END OF FILE\r\n");
    prep::ReadLoadCase(s);
    EXPECT_EQ(prep::StrainElements(s), (std::vector<int>{1}));
    const auto report = prep::DroppedRecordReport(s.Dropped, "1");
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0], "QUENLAP  Load Case 1 3 Record(s) Dropped: 3 Not Applied");
    EXPECT_EQ(report[1],
              "QUENLAP  Load Case 1 Line 3 Not Applied: ESTR,4,0.001 - element 4 is a pipe bend (type 2): "
              "ESTR loads straight line elements only");
    EXPECT_NE(report[2].find("Line 4 Not Applied: ESTR,5,0.001 - element 5 is a pipe bend (type 3)"),
              std::string::npos)
        << report[2];
    EXPECT_NE(report[3].find("Line 5 Not Applied: ESTR,9,0.001 - element 9 is a finite element (type 50): "
                             "ESTR loads straight line elements only"),
              std::string::npos)
        << report[3];
}

}  // namespace

// A load on a node label the model does not use names no node: the
// preparation names the line as the main program does and prepares nothing
// of it (the main program's Open Loads keeps it aside for the case's save).
TEST(ReadLoadCaseTest, ALoadOnANodeNotInUseIsNamedAndNotPrepared)
{
    testing_support::TempFolder tmp;
    prep::PrepState s = TwoElementModel(tmp, "pf", "1", 6);
    s.model.NodeDefined[4] = 0;
    s.CaseFilePath = s.ModelPath + ".L1";
    tmp.Write("pf.L1", "LCASE,1\r\nNF,2,10000,0\r\nNF,4,500,0\r\nND,4,0.1\r\nEND OF FILE\r\n");
    prep::ReadLoadCase(s);
    ASSERT_EQ(s.Dropped.size(), 2u);
    EXPECT_EQ(s.Dropped[0].LineNumber, 3);
    EXPECT_EQ(s.Dropped[0].Reason, prep::DropReason::LabelOutOfRange);
    EXPECT_EQ(s.Dropped[1].LineNumber, 4);
    EXPECT_EQ(s.loads.NodeForceCount, 1.0f);
    EXPECT_EQ(s.loads.NodeDispCount, 0.0f);
    EXPECT_EQ(s.loads.SumFx, 10000.0f);
}
