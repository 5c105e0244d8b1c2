#include "app/loads/load_interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/loads/batch_merge.h"
#include "app/loads/combinations.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_command_entry.h"
#include "app/model/store/element_offsets.h"
#include "common/errors.h"
#include "common/load_case_lines.h"
#include "common/prepared_loads.h"
#include "common/records.h"
#include "common/refused_files.h"
#include "load_fixture.h"
#include "tests/common/face_load_rows.h"
#include "tests/common/refused_fields.h"

namespace {

using loads::NotGiven;
using loads::OpenResult;
using loads_test::LoadFixture;
namespace fs = std::filesystem;

class InterpreterTest : public LoadFixture {
protected:
    void Run(std::initializer_list<const char*> lines)
    {
        auto ctx = Ctx();
        for (const char* l : lines) {
            std::string line = l;
            loads::InterpretLoadCommand(ctx, line);
        }
    }
};

TEST_F(InterpreterTest, FieldsAreSplitWithEmptyFieldsNotGiven)
{
    struct Case {
        const char* line;
        int count;
        std::vector<float> fields;  // 1..count
    } cases[] = {
        {"NF,12, ,5", 3, {12, NotGiven, 5}},
        {"NF,12,5,", 3, {12, 5, 0}},  // an empty last field is 0
        {"NF, 12 , 5", 2, {12, 5}},
        {"NF,1 2,&H10,-1.5E1", 3, {12, 16, -15}},
        {"END OF FILE", 0, {}},
    };
    for (const auto& c : cases) {
        int count = -1;
        const std::string kw = loads::SplitLoadFields(session, c.line, count);
        EXPECT_EQ(count, c.count) << c.line;
        for (int k = 1; k <= 20; ++k) {
            const float want = k <= c.count ? c.fields[std::size_t(k - 1)] : NotGiven;
            EXPECT_EQ(session.LoadField[k], want) << c.line << " field " << k;
        }
    }
    // A word where a number belongs would read as 0: the record is refused, naming it.
    int words = 0;
    for (const char* line : {"NF,3,six,0", "NF,3,nan", "NF,3,6x", "NF,3,6;5"}) {
        try {
            loads::SplitLoadFields(session, line, words);
            ADD_FAILURE() << line;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("field 2 is not a number"), std::string::npos) << e.what();
        }
    }
    // Blank fields after the record's eight are passed over, up to twenty;
    // a field that holds something there is refused.
    std::string twenty = "NF", twentyOne;
    for (int k = 1; k <= 20; ++k) {
        twenty += k <= 8 ? "," + std::to_string(k) : std::string(", ");
    }
    twentyOne = twenty + ", ";
    int count = 0;
    EXPECT_NO_THROW(loads::SplitLoadFields(session, twenty, count));
    EXPECT_EQ(session.LoadField[8], 8);
    EXPECT_EQ(session.LoadField[20], NotGiven);
    EXPECT_THROW(loads::SplitLoadFields(session, twentyOne, count), loads::LoadRecordError);
    EXPECT_THROW(loads::SplitLoadFields(session, "NF,1,2,3,4,5,6,7,8,9", count), loads::LoadLineRefused);
}

TEST_F(InterpreterTest, RecordsFillTheListsOfTheirKind)
{
    Run({
        "NF,2,,,-10",   // empty fields count as 0
        "nf,2,,,-10,",  // letter case does not matter; a trailing comma adds a 0
        "NF,9,1",       // no node 9
        "ND,1,0,0,1",
        "ND,1,0,0,2",    // a typed line gives the node its one prescribed displacement
        "UDL,2,0,-3,0",  // no code: global
        "UDL,3,0,-1,0,3",
        "EP,5,1,1,0,-1",   // a shell takes no point load
        "FP,1,1,1,5",      // a line element takes no face pressure
        "FP,5,,,5,5,5,5",  // face and direction default to 1
        "TEPR,1,40",      "PUDL,2,-2,5",
        "PUDL,2,1,3",     // each line keeps its own kind
        "CDISP,1,7,0.5",  // freedom out of 1..6
        "CDISP,1,3,0.5",
        "CFACT,1,0",                                                    // time curve below 1
        "CFACT,2,2",      "NT,0,5",      "NT,4,60",         "NT,4,70",  // and its one temperature
        "ESTR,2,0.001",   "SEFO,3,100",  "ACCEL,0,-9.81,0", "ACCEL,0,-0.19,1", "AMBT,25",
    });
    ASSERT_EQ(store.NodeForceCount, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(store.NodeForceNode[i], 2);
        EXPECT_EQ(store.NodeForceValue(3, i), -10);
        EXPECT_EQ(store.NodeForceValue(1, i) + store.NodeForceValue(2, i) + store.NodeForceValue(4, i), 0);
    }
    EXPECT_EQ(store.NodeDispCount, 1);
    EXPECT_EQ(store.NodeDispValue(3, 1), 2);
    ASSERT_EQ(store.DistLoadCount, 2);
    EXPECT_EQ(store.DistLoadCode[1], 1);
    EXPECT_EQ(store.DistLoadValue(3, 1), -3);
    EXPECT_EQ(store.DistLoadValue(4, 1), -3);
    EXPECT_EQ(store.DistLoadCode[2], 3);
    EXPECT_EQ(store.PointLoadCount, 0);
    ASSERT_EQ(store.FacePressCount, 1);
    EXPECT_EQ(store.FacePressElem[1], 5);
    EXPECT_EQ(store.FacePressFace[1], 1);
    EXPECT_EQ(store.FacePressDir[1], 1);
    EXPECT_EQ(store.ElemTemp[1], 40);
    EXPECT_EQ(store.ElemTempOpp[1], 40);
    EXPECT_EQ(store.ElemPressIn[1], 0);
    EXPECT_EQ(store.ElemTempCount, 1);
    // X as given 3, Y projected 5: no line of one kind becomes the other.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(store.PropUDL(k, 2), k == 0 ? 3 : k == 4 ? 5 : 0) << k;
    }
    // A direction of 0 names none: a code the record does not take, not
    // applied (the caller names and keeps it), nothing stored.
    std::string noDirection = "PUDL,2,0,9";
    auto refusing = Ctx();
    EXPECT_FALSE(loads::InterpretLoadCommand(refusing, noDirection));
    EXPECT_EQ(common::LoadCodeNotTaken(noDirection), "field 2 is 0, which it cannot be: \"0\"");
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(store.PropUDL(k, 2), k == 0 ? 3 : k == 4 ? 5 : 0) << k;
    }
    ASSERT_EQ(store.HPlotItemCount, 1);
    EXPECT_EQ(store.CDispValue(0, 1), 3);
    ASSERT_EQ(store.CFactCount, 1);
    EXPECT_EQ(store.CFactValue(0, 1), 2);
    EXPECT_EQ(store.NodeTempCount, 1);
    EXPECT_EQ(store.NodeTempNode[1], 4);
    EXPECT_EQ(store.NodeTempValue[1], 70);
    EXPECT_FLOAT_EQ(store.ElemStrain[2], 0.001f);
    EXPECT_EQ(store.ElemForce[3], 100);
    EXPECT_FLOAT_EQ(store.AccelY, -10);
    EXPECT_EQ(store.AccelZ, 1);
    EXPECT_EQ(store.AmbientTemp, 25);
    EXPECT_TRUE(prompter.Messages().empty());
}

// A member load placed off its element (element 1 is 3 m long, element 4
// 5 m) is refused naming the field, as the preparation refuses it: never
// moved to mid-span nor cut to the element's end in silence.
TEST_F(InterpreterTest, LoadsOffTheirElementAreRefusedNamingTheField)
{
    auto ctx = Ctx();
    const std::pair<const char*, const char*> refused[] = {
        {"EP,1,1,7,0,-1", "field 3 (distance 7) lies beyond the element's length of 3"},
        {"EP,1,1,-0.2,0,-1", "field 3 (distance -.2) lies before the element's start"},
        {"ED,4,1,-1,9,0,0,-1,-1,0,0", "field 3 (start -1) lies before the element's start"},
        {"ED,4,1,0,9,0,0,-1,-1,0,0", "field 4 (end 9) lies beyond the element's length of 5"},
        {"ED,4,1,3,1,0,0,-1,-1,0,0", "field 3 (start 3) lies after field 4 (end 1)"},
    };
    for (const auto& [text, why] : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(loads::LoadTextLineRefusal(store, text), why);
        std::string line = text;
        try {
            loads::InterpretLoadCommand(ctx, line);
            ADD_FAILURE() << "taken";
        } catch (const loads::LoadLineRefused& e) {
            EXPECT_EQ(std::string(e.what()), why);
        }
    }
    EXPECT_EQ(store.PointLoadCount, 0);
    EXPECT_EQ(store.DistLoadCount, 0);
    EXPECT_TRUE(prompter.Messages().empty());
    Run({"ED,4,1,1,2", "EP,1,1,3,0,-1"});
    EXPECT_EQ(store.DistLoadStartEnd(1, 1), 1);
    EXPECT_EQ(store.DistLoadStartEnd(2, 1), 2);
    EXPECT_EQ(store.PointLoadDist[1], 3);
}

// A member with a rigid offset along it at end 1 (element 2, 4 m between its
// nodes on x) is loaded on its clear length, a place measured from node 1
// acting at place + shift. The load reader takes and refuses a place by the
// rule the preparation applies, on the clear length its nodes and offsets
// give, whatever length is held (the clear length the last save left, the
// node length, or none on a model just read).
TEST_F(InterpreterTest, AMemberLoadIsPlacedOnTheClearLengthOfAnOffsetMember)
{
    struct Row {
        float offset;  // end-1 offset along x
        float held;    // ElemLength as held
        const char* line;
        const char* refused;  // empty: taken
    };
    const Row rows[] = {
        // Clear length 3.5, shift -0.5.
        {0.5f, 3.5f, "ED,2,1,1,4,0,0,-1,-1,0,0", ""},
        {0.5f, 3.5f, "EP,2,1,3.9,0,-1", ""},
        {0.5f, 4.0f, "ED,2,1,1,4.2,0,0,-1,-1,0,0",
         "field 4 (end 4.2) lies beyond the element's length of 3.5 measured from .5"},
        {0.5f, 4.0f, "EP,2,1,4.1,0,-1",
         "field 3 (distance 4.1) lies beyond the element's length of 3.5 measured from .5"},
        // Clear length 4.5, shift +0.5: 1 to 4.5, then 1 to 4.7 (on the
        // clear length only if measured from its start).
        {-0.5f, 4.0f, "ED,2,1,0.5,4.0,0,0,-1,-1,0,0", ""},
        {-0.5f, 4.0f, "ED,2,1,0.5,4.2,0,0,-1,-1,0,0",
         "field 4 (end 4.2) lies beyond the element's length of 4.5 measured from -.5"},
        {-0.5f, 4.0f, "ED,2,1,0.5,4.7,0,0,-1,-1,0,0",
         "field 4 (end 4.7) lies beyond the element's length of 4.5 measured from -.5"},
        {-0.5f, 0.0f, "EP,2,1,3.9,0,-1", ""},
        {-0.5f, 0.0f, "EP,2,1,4.1,0,-1",
         "field 3 (distance 4.1) lies beyond the element's length of 4.5 measured from -.5"},
    };
    store.OffsetFile = common::RecordFile(folder.Path() / "frame.~OF", model::kElemOffsetRecordLength,
                                          common::OpenMode::Truncate);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        model::ElemOffsetRecord values;
        values.End1DX = row.offset;
        model::AccessElemOffsets(store, 1, 2, 1, values);
        store.ElemOffsetCode[2] = 1;
        store.ElemLength[2] = row.held;
        EXPECT_EQ(loads::LoadTextLineRefusal(store, row.line), row.refused);
        std::string line = row.line;
        auto ctx = Ctx();
        try {
            EXPECT_TRUE(loads::InterpretLoadCommand(ctx, line));
            EXPECT_STREQ(row.refused, "");
        } catch (const loads::LoadLineRefused& e) {
            EXPECT_EQ(std::string(e.what()), row.refused);
        }
    }
    EXPECT_EQ(store.DistLoadCount, 2);
    EXPECT_EQ(store.PointLoadCount, 2);
    // Each place taken is held as written.
    EXPECT_EQ(store.DistLoadStartEnd(1, 1), 1);
    EXPECT_EQ(store.DistLoadStartEnd(2, 1), 4);
    EXPECT_EQ(store.DistLoadStartEnd(1, 2), 0.5f);
    EXPECT_EQ(store.DistLoadStartEnd(2, 2), 4);
    EXPECT_FLOAT_EQ(store.PointLoadDist[1], 3.9f);
    EXPECT_FLOAT_EQ(store.PointLoadDist[2], 3.9f);
    EXPECT_TRUE(prompter.Messages().empty());
}

// On a member without offsets whose length has not been worked out since the
// model was read (element 1, 3 m between its nodes, 0 held), a place is
// judged on the length its nodes give: one on it is kept as written, one off
// it refused.
TEST_F(InterpreterTest, APlaceIsJudgedOnTheLengthTheNodesGive)
{
    store.ElemLength[1] = 0;
    auto ctx = Ctx();
    Run({"ED,1,1,1,2,0,0,-1,-1,0,0", "EP,1,1,2.5,0,-1"});
    ASSERT_EQ(store.DistLoadCount, 1);
    ASSERT_EQ(store.PointLoadCount, 1);
    EXPECT_EQ(store.DistLoadStartEnd(1, 1), 1);
    EXPECT_EQ(store.DistLoadStartEnd(2, 1), 2);
    EXPECT_EQ(store.PointLoadDist[1], 2.5f);
    EXPECT_TRUE(prompter.Messages().empty());
    const char* why = "field 3 (distance 7) lies beyond the element's length of 3";
    EXPECT_EQ(loads::LoadTextLineRefusal(store, "EP,1,1,7,0,-1"), why);
    std::string line = "EP,1,1,7,0,-1";
    EXPECT_THROW(loads::InterpretLoadCommand(ctx, line), loads::LoadLineRefused);
}

// Which element each record may load is the preparation's rule too: a
// temperature and pressure reach a member, not the plate 5 (which reads its
// nodes' temperatures), nor does a member load.
TEST_F(InterpreterTest, EachRecordLoadsTheElementsOfItsKind)
{
    auto ctx = Ctx();
    for (const auto& [text, taken] : std::vector<std::pair<std::string, bool>>{{"TEPR,5,30", false},
                                                                               {"TEPR,2,40", true},
                                                                               {"UDL,5,0,-1000,0,1", false},
                                                                               {"FP,2,1,1,10", false}}) {
        std::string line = text;
        EXPECT_EQ(loads::InterpretLoadCommand(ctx, line), taken) << text;
    }
    EXPECT_EQ(store.ElemTemp[5], 0.0f);
    EXPECT_EQ(store.ElemTemp[2], 40.0f);
    EXPECT_EQ(loads::RecordMisfit(store, "TEPR,5,30"), "element 5 is a finite element (type " +
                                                           std::to_string(store.ElemType[5]) +
                                                           "): TEPR loads line elements only");
}

// Open Loads gives a face pressure on the shell (element 5) the verdict every
// reader gives it: taken, or not applied naming the line and why, the line
// kept in the case.
TEST_F(InterpreterTest, AFacePressureActsAsWrittenOrIsNamedNotApplied)
{
    for (const testing_support::FaceLoadRow& row : testing_support::FaceLoadRows()) {
        const std::string line = testing_support::FaceLoadLine(5, row);
        SCOPED_TRACE(line);
        store.EraseLoadTables();
        store.AllocLoadTables();
        const std::size_t said = prompter.Messages().size();
        const std::string text = "LCASE,2\r\n" + line + "\r\nEND OF FILE\r\n";
        folder.Write("frame.L2", text);
        store.LoadCaseText = "2";
        auto ctx = Ctx();
        ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
        if (row.why == nullptr) {
            EXPECT_EQ(store.FacePressCount, 1);
            EXPECT_EQ(loads::RecordMisfit(store, line), "");
            EXPECT_EQ(prompter.Messages().size(), said);
            continue;
        }
        EXPECT_EQ(store.FacePressCount, 0);
        EXPECT_NE(loads::RecordMisfit(store, line).find(row.why), std::string::npos)
            << loads::RecordMisfit(store, line);
        EXPECT_EQ(store.KeptLoadLines, std::vector<std::string>{line});
        ASSERT_EQ(prompter.Messages().size(), said + 1);
        EXPECT_NE(prompter.Messages().back().find("line 2: " + line + " ("), std::string::npos)
            << prompter.Messages().back();
    }
    // The batch merge carries each line and ends with the status of a run
    // that did not apply every load where one is not applied.
    WriteLines(".C3", {" 1 ", "2              1", "Faces"});
    for (const testing_support::FaceLoadRow& row : testing_support::FaceLoadRows()) {
        const std::string line = testing_support::FaceLoadLine(5, row);
        SCOPED_TRACE("batch merge " + line);
        folder.Write("frame.L2", "LCASE,2\r\n" + line + "\r\nEND OF FILE\r\n");
        loads::LoadSession batch;
        const auto out = loads::RunBatchMerge(store, batch, "L/3/3/T/");
        EXPECT_EQ(out.ExitStatus, row.why == nullptr ? 0 : common::kLoadsNotAppliedStatus);
        if (row.why != nullptr) {
            std::string all;
            for (const auto& m : out.Messages) {
                all += m + "\n";
            }
            EXPECT_NE(all.find(row.why), std::string::npos) << all;
            EXPECT_NE(Read(File(".L3")).find("\r\n" + line + "\r\n"), std::string::npos) << Read(File(".L3"));
        }
    }
}

TEST_F(InterpreterTest, HeaderRecordsSetTheCaseTexts)
{
    Run({"  LDESC,0123456789012345678901234567890123456789012345678901234567890123456789  ",
         "LDATE,01/02/2004  ", "SCASE,Pre-Comb 4"});
    EXPECT_EQ(store.LoadDesc, "0123456789012345678901234567890123456789012345678901234");
    EXPECT_EQ(store.SaveDate, "01/02/2004");
    EXPECT_EQ(store.StdCaseRef, "Pre-Comb 4");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].substr(0, 43), "Warning - This is\\was a Generated Load Case");
}

TEST_F(InterpreterTest, CommentsAndHeadersNeverStopTheRead)
{
    // Lines that no handler takes may hold any number of commas and numbers
    // beyond every range; the loads after them are still read.
    std::string comment = "com, drawing 12";
    for (int i = 0; i < 25; ++i) {
        comment += ", rev " + std::to_string(i);
    }
    WriteLines(".L2", {"REFORMAT", "TITLE,Rack 1E999, bay 70000", comment.c_str(),
                       "COF,0,1,2,3,4,5,6,7,8,9,10,11,"
                       "12,13,14,15,16,17,18,19,20,21",
                       "NF,2,1,0,0,0,0,0,0", "END OF FILE"});
    store.LoadCaseText = "2";
    auto ctx = Ctx();
    EXPECT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    EXPECT_EQ(store.NodeForceCount, 1);
    EXPECT_TRUE(prompter.Messages().empty());

    // A load record with too many fields still stops the read.
    std::string many = "NF,2";
    for (int i = 0; i < 20; ++i) {
        many += ",1";
    }
    EXPECT_THROW(loads::InterpretLoadCommand(ctx, many), loads::LoadRecordError);
}

class MergeTest : public InterpreterTest {
protected:
    MergeTest()
    {
        WriteLines(".L3", {"LCASE,3", "LDESC,Dead", "ACCEL,0,-9.81,0", "NF,5,0,-10,0,0,0,0,0", "TEPR,1,40",
                           "PUDL,1,2,1", "END OF FILE"});
        WriteLines(".L5", {"LCASE,5", "LDESC,Wind load", "ACCEL,0,-1,0", "NF,2,3,0,0,0,0,0,7", "TEPR,1,50,2",
                           "ESTR,2,0.001", "SEFO,3,100", "PTEMP,1,20", "PPRESS,2,4,1", "PUDL,1,2,1.5",
                           "END OF FILE"});
        store.LoadCaseText = "3";
        auto ctx = Ctx();
        EXPECT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    }
};

TEST_F(MergeTest, MergeByFactorAddsEntriesAndKeepsTheCurrentCase)
{
    std::vector<std::string> shown;
    session.hooks.ShowCaseText = [&shown](const std::string& t) { shown.push_back(t); };
    store.LoadCaseText = "5";
    prompter.QueueText("2");
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 1), OpenResult::Opened);

    ASSERT_EQ(store.NodeForceCount, 2);
    EXPECT_EQ(store.NodeForceValue(1, 2), 6);
    EXPECT_EQ(store.NodeForceValue(7, 2), 7);  // a mass is not scaled
    EXPECT_FLOAT_EQ(store.AccelY, -11.81f);
    EXPECT_EQ(store.ElemTemp[1], 140);  // 40 held, and the merged case's rise of 50 twice
    EXPECT_EQ(store.ElemPressIn[1], 4);
    EXPECT_EQ(store.ElemTempOpp[1], 140);
    EXPECT_FLOAT_EQ(store.ElemStrain[2], 0.002f);
    EXPECT_EQ(store.ElemForce[3], 200);
    EXPECT_EQ(store.PropTemp[1], 40);
    EXPECT_EQ(store.PropPressIn[2], 8);
    EXPECT_EQ(store.PropPressOut[2], 2);
    EXPECT_EQ(store.PropUDL(1, 1), 4);  // added
    EXPECT_EQ(store.LoadCaseText, "3");
    EXPECT_EQ(store.LoadCaseNo, 3);
    EXPECT_EQ(store.LoadDesc, "Dead");
    EXPECT_EQ(session.LoadComment, "L5  LF=2  Wind load");
    EXPECT_EQ(shown, std::vector<std::string>{"5"});
}

// A case merged at factor 0 prescribes nothing: a node it alone prescribes
// gets no entry, which Save Loads would write as an ND line holding nothing.
TEST_F(MergeTest, ACaseOfFactorZeroPrescribesNoNode)
{
    WriteLines(".L6", {"LCASE,6", "ND,2,0.01,,0", "END OF FILE"});
    store.LoadCaseText = "6";
    prompter.QueueText("0");
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 1), OpenResult::Opened);
    EXPECT_EQ(store.NodeDispCount, 0);
}

// A case merged at factor 0 contributes no line of any record: the merged
// case, saved, holds what the case in hand held and no line of the case
// merged (a line of 0 would still be named by the run, as an ESTR is where
// P-delta is off), but its lumped mass, which the merge takes unfactored.
TEST_F(MergeTest, ACaseOfFactorZeroContributesNoLine)
{
    WriteLines(".L6",
               {"LCASE,6", "NF,1,5,0,0,0,0,0,0", "NF,4,0,0,0,0,0,0,3", "EP,2,1,1,0,-10",
                "ED,2,1,1,2,0,0,-10,-10", "UDL,3,-5", "FP,5,1,1,-500", "TEPR,4,30", "NT,6,20", "ESTR,2,0.001",
                "SEFO,3,100", "PTEMP,2,20", "PPRESS,2,4,1", "PUDL,2,1,1.5", "END OF FILE"});
    store.LoadCaseText = "6";
    prompter.QueueText("0");
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 1), OpenResult::Opened);
    store.LoadCaseText = "3";
    loads::WriteLoadCase(store, session);
    const std::string saved = Read(File(".L3"));
    for (const char* none : {"NF,1", "EP,", "ED,", "UDL,", "FP,", "TEPR,4", "NT,", "ESTR,", "SEFO,",
                             "PTEMP,2", "PPRESS,", "PUDL,2"}) {
        EXPECT_EQ(saved.find("\r\n" + std::string(none)), std::string::npos) << none << "\n" << saved;
    }
    EXPECT_NE(saved.find("\r\nNF,4,0,0,0,0,0,0,3\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nNF,5,0,-10,0,0,0,0,0\r\n"), std::string::npos) << saved;
}

// The factor is read as a real box reads it: a decimal comma is a point.
TEST_F(MergeTest, AFactorWithADecimalCommaScalesTheCase)
{
    store.LoadCaseText = "5";
    prompter.QueueText("1,5");
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 1), OpenResult::Opened);
    EXPECT_EQ(store.NodeForceValue(1, 2), 4.5);
    EXPECT_EQ(session.LoadComment, "L5  LF=1.5  Wind load");
}

TEST_F(MergeTest, CancelledMergeChangesNothing)
{
    for (const char* reply : {"", "  ", "two"}) {
        store.LoadCaseText = "5";
        if (*reply) {
            prompter.QueueText(std::string(reply));
        }  // else: the factor box is cancelled
        auto ctx = Ctx();
        EXPECT_EQ(loads::OpenLoadCase(ctx, 1), OpenResult::Cancelled) << reply;
        EXPECT_EQ(store.NodeForceCount, 1);
        EXPECT_EQ(store.ElemTemp[1], 40);
        EXPECT_EQ(store.ElemStrain[2], 0);
        EXPECT_EQ(store.PropTemp[1], 0);
        EXPECT_EQ(store.LoadCaseText, "3");
    }
    // A cancel says nothing; an empty factor and one that is no number say so.
    const std::vector<std::string> told = prompter.Messages();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "No Load Factor was given - Load Case 5 not merged");
}

TEST_F(MergeTest, AFullListStopsTheReadAndTheCurrentCaseStaysCurrent)
{
    std::string text = "LCASE,7\r\nLDESC,Many\r\n";
    for (int i = 0; i < 25; ++i) {
        text += "NF,2,1,0,0,0,0,0,0\r\n";
    }
    folder.Write("frame.L7", text);
    store.LoadCaseText = "7";
    session.CombCount = 1;
    store.CombFactors[1] = 1;
    session.DialogResult = 1;
    auto ctx = Ctx();
    const float force = store.NodeForceValue(1, 1);
    EXPECT_EQ(loads::OpenLoadCase(ctx, 2), OpenResult::CapacityError);
    // Nothing of the merge stays: case 3 holds its one nodal force as before.
    EXPECT_EQ(store.NodeForceCount, 1);
    EXPECT_EQ(store.NodeForceValue(1, 1), force);
    EXPECT_EQ(store.ElemTemp[1], 40);
    EXPECT_EQ(prompter.Messages().back().rfind(loads::kLoadCapacityMessage, 0), 0u);
    // Case 3 holds one nodal force already: the merge fills the list at
    // the file's twentieth.
    EXPECT_NE(prompter.Messages().back().find("frame.L7 line 22: "), std::string::npos)
        << prompter.Messages().back();
    EXPECT_EQ(store.LoadCaseText, "3");
    EXPECT_EQ(store.LoadDesc, "Dead");

    // The same file opened by itself keeps nothing: a case read in part
    // would be saved short.
    store.LoadCaseText = "7";
    EXPECT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::CapacityError);
    EXPECT_EQ(store.NodeForceCount, 0);
    EXPECT_EQ(store.LoadCaseNo, -1);
}

// A prompter that fails as the ETPR line shows its line's length: an error
// other than a full list in the middle of a case read.
class FailingAtProfile : public common::ScriptedPrompter {
public:
    void Message(const std::string& text, const std::string& title, common::Icon icon) override
    {
        if (text.rfind("Total length of line", 0) == 0) {
            throw std::runtime_error("the window could not be shown");
        }
        ScriptedPrompter::Message(text, title, icon);
    }
};

// An open stopped at a line by an error other than a full list keeps the
// lines before it and
// says which lines are held and which are not; the file is noted as read in
// part, so that a save asks before it writes the case over it, naming the
// lines it would lose.
TEST_F(MergeTest, AnOpenStoppedAtALineHoldsTheLinesBeforeItAndSaysSo)
{
    for (int e = 1; e <= 3; ++e) {
        store.ElemGroup[e] = 7;  // the line the ETPR lines name
    }
    folder.Write("frame.UTP1", "2\r\n0,20\r\n10,100\r\n");
    FailingAtProfile failing;
    struct Row {
        std::vector<const char*> lines;
        const char *said, *notHeld;
        int forces;
    };
    const Row rows[] = {
        {{"LCASE,9", "NF,5,0,-10,0,0,0,0,0", "ETPR,1,7,1", "NF,2,1,0,0,0,0,0,0", "END OF FILE"},
         "Lines 1 to 2 are held; line 3 and the lines after it are not",
         "frame.L9 lines 3 to 5 (line 3: ETPR,1,7,1 - ",
         1},
        {{"ETPR,1,7,1", "NF,2,1,0,0,0,0,0,0"},
         "No line is held; line 1 and the lines after it are not",
         "frame.L9 lines 1 to 2 (line 1: ETPR,1,7,1 - ",
         0},
        {{"LCASE,9", "NF,5,0,-10,0,0,0,0,0", "ETPR,1,7,1"},
         "Lines 1 to 2 are held; line 3 is not",
         "frame.L9 line 3 (line 3: ETPR,1,7,1 - ",
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.notHeld);
        std::string text;
        for (const char* l : row.lines) {
            text += std::string(l) + "\r\n";
        }
        folder.Write("frame.L9", text);
        store.LoadCaseText = "9";
        loads::LoadContext ctx{store, session, failing};
        ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::ReadInPart)
            << testing::PrintToString(failing.Messages());
        EXPECT_EQ(store.NodeForceCount, row.forces);
        EXPECT_EQ(store.LoadCaseNo, 9);
        const std::string said = failing.Messages().back();
        EXPECT_EQ(said.rfind("Load Case 9 read only in part - frame.L9 line ", 0), 0u) << said;
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        EXPECT_EQ(store.RefusedReads.HeldOf(File(".L9")), common::Held::AllButNamed);
        EXPECT_EQ(store.RefusedReads.Why(File(".L9")).rfind(row.notHeld, 0), 0u)
            << store.RefusedReads.Why(File(".L9"));
        // The save's question names what it would lose; No keeps the file.
        prompter.QueueAnswer(common::Answer::No);
        EXPECT_FALSE(common::AgreedToWriteOver(store.RefusedReads, prompter, File(".L9"),
                                               "the load case in hand", "Save Load Case",
                                               [] { return std::string(); }));
        const std::string asked = prompter.Log().back().text;
        EXPECT_NE(asked.find("was read only in part"), std::string::npos) << asked;
        EXPECT_NE(asked.find(row.notHeld), std::string::npos) << asked;
        EXPECT_EQ(Read(File(".L9")), text);
    }
}

TEST_F(MergeTest, MissingOrBadCaseLeavesTheCurrentCase)
{
    auto ctx = Ctx();
    store.LoadCaseText = "8";
    EXPECT_EQ(loads::OpenLoadCase(ctx, 1), OpenResult::Missing);
    EXPECT_EQ(store.LoadCaseText, "3");
    store.LoadCaseText = "5x";
    EXPECT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::BadNumber);
    EXPECT_EQ(store.LoadCaseText, "3");
    EXPECT_EQ(store.NodeForceCount, 1);
    EXPECT_EQ(prompter.Messages().back(), "Load case number \"5x\" is not a whole number from 0 to 10");
}

TEST_F(MergeTest, SteppingOpensTheNextOrPreviousExistingCase)
{
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(store.ModelPath, ".NSL", 3, used);
    loads::WriteNamedSet(store.ModelPath, ".NSL", 5, used);
    int redraws = 0, prints = 0;
    session.hooks.ViewCommand = [&redraws](std::int32_t) { ++redraws; };
    session.hooks.PrintGraphics = [&prints] { ++prints; };
    session.LoadMergeMode = 1;  // stepping never merges, whatever the last command was

    auto ctx = Ctx();
    ASSERT_TRUE(loads::StepLoadCase(ctx, 1));
    EXPECT_EQ(store.LoadCaseNo, 5);
    EXPECT_EQ(store.LoadDesc, "Wind load");
    EXPECT_EQ(store.NodeForceCount, 1);
    EXPECT_FALSE(loads::StepLoadCase(ctx, 1));  // nothing after the highest case
    store.view.AutoPrintScrolling = 1;
    ASSERT_TRUE(loads::StepLoadCase(ctx, 0));
    EXPECT_EQ(store.LoadCaseNo, 3);
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(prints, 1);
    // Case 5's element force, which the solver never reads, is named as
    // every opening of the case names it.
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("frame.L5 line 7: SEFO,3,100 - SEFO is not read by the solver"),
              std::string::npos)
        << prompter.Messages()[0];
}

class ProfileTest : public InterpreterTest {
protected:
    ProfileTest()
    {
        for (int e = 1; e <= 3; ++e) {
            store.ElemGroup[e] = 7;  // the line 1-2-3-4: lengths 3, 4, 3
        }
        store.ElemPressIn[2] = 3;
    }
};

TEST_F(ProfileTest, TemperaturesFollowTheProfileAlongTheLine)
{
    // The first element's mid-point (1.5) lies before the profile: it takes 0
    // and the elements after it are still interpolated.
    folder.Write("frame.UTP4", "3\r\n2,20\r\n6,60\r\n10,100\r\n");
    Run({"ETPR,1,7,4"});
    EXPECT_EQ(store.ElemTemp[1], 0);
    EXPECT_FLOAT_EQ(store.ElemTemp[2], 50);
    EXPECT_FLOAT_EQ(store.ElemTempOpp[2], 50);
    EXPECT_FLOAT_EQ(store.ElemTemp[3], 85);
    EXPECT_EQ(store.ElemPressIn[2], 3);
    EXPECT_EQ(store.ElemTempCount, 2);  // elements 2 and 3 hold loading
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Total length of line 10  m"});
}

// In a case, an element the profile does not reach keeps what an earlier
// line gave it, and one it reaches takes the profile's temperature, the
// earlier line named; the saved case holds every element's temperature.
TEST_F(ProfileTest, AProfileInACaseKeepsWhatItDoesNotReachAndNamesWhatItSets)
{
    folder.Write("frame.UTP4", "3\r\n2,20\r\n6,60\r\n10,100\r\n");
    WriteLines(".L6", {"LCASE,6", "TEPR,1,10,0,10,0", "TEPR,2,5,0,5,0", "ETPR,1,7,4", "END OF FILE"});
    store.LoadCaseText = "6";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    EXPECT_FLOAT_EQ(store.ElemTemp[1], 10);
    EXPECT_FLOAT_EQ(store.ElemTemp[2], 50);
    EXPECT_FLOAT_EQ(store.ElemTemp[3], 85);
    EXPECT_NE(
        prompter.Messages().back().find("ETPR,1,7,4 sets the temperatures of element(s) 2, which earlier "
                                        "lines of the case gave"),
        std::string::npos)
        << prompter.Messages().back();
    loads::WriteLoadCase(store, session);
    const std::string saved = Read(File(".L6"));
    for (const char* line : {"TEPR,1, 10, 0, 10, 0", "TEPR,2, 50, 0, 50, 0", "TEPR,3, 85, 0, 85, 0"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    }
}

// A profile whose line holds no element sets nothing: it is named with why
// and kept in the case as written.
TEST_F(ProfileTest, AProfileOnALineOfNoElementIsNamedAndKept)
{
    folder.Write("frame.UTP4", "3\r\n2,20\r\n6,60\r\n10,100\r\n");
    WriteLines(".L6", {"LCASE,6", "TEPR,1,10,0,10,0", "ETPR,1,99,4", "END OF FILE"});
    store.LoadCaseText = "6";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    EXPECT_NE(prompter.Messages().back().find(
                  "frame.L6 line 3: ETPR,1,99,4 (no element of group 99 runs from node 1)"),
              std::string::npos)
        << prompter.Messages().back();
    EXPECT_EQ(store.KeptLoadLines, std::vector<std::string>{"ETPR,1,99,4"});
    loads::WriteLoadCase(store, session);
    const std::string saved = Read(File(".L6"));
    EXPECT_NE(saved.find("\r\nETPR,1,99,4\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nTEPR,1, 10, 0, 10, 0\r\n"), std::string::npos) << saved;
}

// The line temperature window marks the loads changed when an element's
// temperature changed: not when the profile file is missing, nor when the
// same profile is given again.
TEST_F(ProfileTest, TheProfileWindowMarksOnlyAChangedTemperature)
{
    auto ctx = Ctx();
    const auto marked = [&] {
        store.ModelModified = 0;
        EXPECT_TRUE(loads::GenerateLineTempProfile(ctx, 1, 7, 4));
        return store.ModelModified;
    };
    EXPECT_EQ(marked(), 0);  // "Temp Dist File does not exist"
    folder.Write("frame.UTP4", "3\r\n2,20\r\n6,60\r\n10,100\r\n");
    EXPECT_EQ(marked(), 1);
    EXPECT_FLOAT_EQ(store.ElemTemp[2], 50);
    EXPECT_EQ(marked(), 0);
}

// The profile file is a user's text: a point count, distance or temperature
// that is no number (or a count with a fraction) is refused naming the file,
// the line and the field, and no element takes a temperature from it, typed
// or read from a case, whose open then changes nothing.
TEST_F(ProfileTest, AProfileFieldThatIsNoNumberGivesNoTemperature)
{
    WriteLines(".L3", {"LCASE,3", "NF,5,0,-10,0,0,0,0,0", "END OF FILE"});
    WriteLines(".L6", {"LCASE,6", "NF,2,0,-1,0,0,0,0,0", "ETPR,1,7,4", "END OF FILE"});
    store.LoadCaseText = "3";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    const auto rows = testing_support::PlacedRefusals({
        {"@\r\n2,20\r\n6,60\r\n10,100\r\n", 1, 1, false},
        {"3\r\n2,20\r\n@,60\r\n10,100\r\n", 3, 1, true},
        {"3\r\n2,20\r\n6,60\r\n10 @\r\n", 4, 2, true},
    });
    for (const auto& [text, cause] : rows) {
        SCOPED_TRACE(text);
        folder.Write("frame.UTP4", text);
        const std::string named = File(".UTP4") + " " + cause;

        std::string line = "ETPR,1,7,4";
        try {
            loads::InterpretLoadCommand(ctx, line);
            ADD_FAILURE() << "the profile was read";
        } catch (const loads::LoadLineRefused& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
        EXPECT_EQ(store.ElemTemp[2], 0);
        EXPECT_EQ(store.ElemTemp[3], 0);
        EXPECT_EQ(store.ElemTempCount, 0);

        for (std::int16_t mode : {0, 2}) {
            store.LoadCaseText = "6";
            session.CombCount = 1;
            store.CombFactors[1] = 1;
            session.DialogResult = 1;
            EXPECT_EQ(loads::OpenLoadCase(ctx, mode), OpenResult::Refused) << mode;
            const std::string m = prompter.Messages().back();
            EXPECT_NE(m.find("frame.L6 line 3: "), std::string::npos) << m;
            EXPECT_NE(m.find(named), std::string::npos) << m;
            EXPECT_EQ(store.LoadCaseNo, 3);
            EXPECT_EQ(store.NodeForceCount, 1);
            EXPECT_EQ(store.NodeForceNode[1], 5);
            EXPECT_EQ(store.ElemTempCount, 0);
        }
    }
}

TEST_F(ProfileTest, MissingProfileOrEmptyLineChangesNothing)
{
    Run({"ETPR,1,7,9", "ETPR,1,99,4", "ETPR,1,7"});
    EXPECT_EQ(prompter.Messages(),
              (std::vector<std::string>{"Total length of line 10  m", "Temp Dist File does not exist",
                                        "Total length of line 0  m", "Temp Dist File does not exist"}));
    EXPECT_EQ(store.ElemTemp[2], 0);
    EXPECT_EQ(store.ElemTempCount, 0);
}

}  // namespace

namespace {

// ---- the one table of refused fields --------------------------------------------------

class RefusedLineTest : public InterpreterTest {
protected:
    // The lines of the shared table: each row in a force value (when it is no
    // number) and in a node label, then an unknown record and an ambient
    // temperature that is no number; with what each refusal says, the field
    // quoted as the user wrote it.
    static std::vector<std::pair<std::string, std::string>> RefusedLines()
    {
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& row : testing_support::kRefusedFields) {
            if (!row.onlyAsLabel) {
                lines.push_back(
                    {std::string("NF,3,0,") + row.text + ",0,0,0,0,500", testing_support::RefusalOf(3, row)});
            }
            lines.push_back({std::string("NF,") + row.text + ",0,-5000", testing_support::RefusalOf(1, row)});
        }
        lines.push_back({"XX,5,0,-20000", "unknown record \"XX\""});
        lines.push_back({"AMBT,twenty", "field 1 is not a number: \"twenty\""});
        return lines;
    }
    static constexpr const char* kGoodLines = "LCASE,4\r\nLDESC,Ten loads\r\nNF,2,0,-20000,0,0,0,0,0\r\n";
};

// Open, merge by factor and merge by combination: the case is named with the
// file, line and field, and nothing changes, neither the store nor the file.
TEST_F(RefusedLineTest, AnOpenOrMergeThatRefusesALineChangesNothing)
{
    WriteLines(".L3", {"LCASE,3", "LDESC,Dead", "NF,5,0,-10,0,0,0,0,0", "AMBT,20", "END OF FILE"});
    store.LoadCaseText = "3";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    session.CombCount = 1;
    store.CombFactors[1] = 1;
    for (const auto& [line, what] : RefusedLines()) {
        const std::string text = std::string(kGoodLines) + line + "\r\nUDL,2,0,-5000,0,1\r\nEND OF FILE\r\n";
        folder.Write("frame.L4", text);
        for (std::int16_t mode : {0, 1, 2}) {
            SCOPED_TRACE(line + " mode " + std::to_string(mode));
            const std::size_t before = prompter.Messages().size();
            session.DialogResult = 1;
            store.LoadCaseText = "4";
            // Refused before a merge's factor is asked for.
            EXPECT_EQ(loads::OpenLoadCase(ctx, mode), OpenResult::Refused);
            ASSERT_EQ(prompter.Messages().size(), before + 1);
            const std::string m = prompter.Messages().back();
            EXPECT_NE(m.find("frame.L4 line 4: " + what), std::string::npos) << m;
            EXPECT_NE(m.find(line), std::string::npos) << m;
            EXPECT_EQ(store.LoadCaseText, "3");
            EXPECT_EQ(store.LoadCaseNo, 3);
            EXPECT_EQ(store.NodeForceCount, 1);
            EXPECT_EQ(store.DistLoadCount, 0);
            EXPECT_EQ(store.AmbientTemp, 20);
            EXPECT_EQ(Read(File(".L4")), text);
        }
        // A line typed or read by the interpret commands is refused the same way.
        std::string typed = line;
        EXPECT_THROW(loads::InterpretLoadCommand(ctx, typed), loads::LoadLineRefused);
        EXPECT_EQ(store.NodeForceCount, 1);
    }
}

// With no case in hand, a refused open leaves none: a save that follows does
// not take the refused case for the one in hand and propose its number.
TEST_F(RefusedLineTest, ARefusedOpenWithNoCaseInHandLeavesNone)
{
    folder.Write("frame.L1", std::string(kGoodLines) + "NF,2,ten\r\nEND OF FILE\r\n");
    ASSERT_EQ(store.LoadCaseNo, -1);
    auto ctx = Ctx();
    for (std::int16_t mode : {0, 1}) {
        store.LoadCaseText = "1";
        EXPECT_EQ(loads::OpenLoadCase(ctx, mode), OpenResult::Refused);
        EXPECT_EQ(store.LoadCaseText, "-1");
        EXPECT_EQ(store.LoadCaseNo, -1);
    }
}

// The batch merge of a combination whose case holds a refused line writes
// nothing and ends with a failure naming the line.
TEST_F(RefusedLineTest, TheBatchMergeRefusesTheCombinationWhole)
{
    WriteLines(".C2", {" 1 ", "4              1", "Refused"});
    for (const auto& [line, what] : RefusedLines()) {
        SCOPED_TRACE(line);
        folder.Write("frame.L4", std::string(kGoodLines) + line + "\r\nEND OF FILE\r\n");
        const auto out = loads::RunBatchMerge(store, session, "L/2/2/T/");
        EXPECT_NE(out.ExitStatus, 0);
        std::string all;
        for (const auto& m : out.Messages) {
            all += m + "\n";
        }
        EXPECT_NE(all.find("frame.L4 line 4: " + what), std::string::npos) << all;
        EXPECT_FALSE(fs::exists(File(".L2")));
    }
}

// A load on an element the model does not hold is named as not applied by
// every reader and kept in every case written from it: Open Loads keeps it
// for the save, and the batch merge carries it into the merged case times
// its factor, naming it, with the rest of the case, and ends with the status
// of a run that did not apply every load.
TEST_F(RefusedLineTest, TheBatchMergeCarriesLoadsOnAbsentItemsAndNamesThem)
{
    WriteLines(".C2", {" 1 ", "4              1.5", "Absent"});
    folder.Write("frame.L4", std::string(kGoodLines) + "UDL,9,0,-1000,0,1\r\nEND OF FILE\r\n");
    const auto out = loads::RunBatchMerge(store, session, "L/2/2/T/");
    EXPECT_EQ(out.ExitStatus, common::kLoadsNotAppliedStatus);
    std::string all;
    for (const auto& m : out.Messages) {
        all += m + "\n";
    }
    EXPECT_NE(
        all.find("Loads on items the model does not hold, carried into the merged case times its factor:"
                 "\nframe.L4 line 4: UDL,9,0,-1000,0,1"),
        std::string::npos)
        << all;
    const std::string merged = Read(File(".L2"));
    EXPECT_NE(merged.find("\r\nNF,2,0,-30000,0,0,0,0,0\r\n"), std::string::npos) << merged;
    EXPECT_NE(merged.find("\r\nUDL,9,0,-1500,0,1\r\n"), std::string::npos) << merged;
}

// A record that does not fit the kind of the element it names (a face
// pressure on a member, a distributed load on a plate) is named as such by
// the batch merge, which carries it, and by Open Loads, not as a load on an
// item the model does not hold.
TEST_F(RefusedLineTest, ARecordOfAnotherKindIsNamedAsSuch)
{
    store.ElemType[2] = 50;  // element 2 a plate
    store.ElemNodeCount[2] = 4;
    const std::string lines[] = {
        "frame.L4 line 4: FP,1,1,1,-500 (element 1 is a line element: FP loads finite elements (type 30 and "
        "above) only)",
        "frame.L4 line 5: UDL,2,0,-1000,0,1 (element 2 is a finite element (type 50): UDL loads line "
        "elements only)"};
    WriteLines(".C2", {" 1 ", "4              1", "Misfit"});
    folder.Write("frame.L4",
                 std::string(kGoodLines) + "FP,1,1,1,-500\r\nUDL,2,0,-1000,0,1\r\nEND OF FILE\r\n");
    const auto out = loads::RunBatchMerge(store, session, "L/2/2/T/");
    EXPECT_EQ(out.ExitStatus, common::kLoadsNotAppliedStatus);
    std::string merged;
    for (const auto& m : out.Messages) {
        merged += m + "\n";
    }
    store.LoadCaseText = "4";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    for (const std::string& told : {merged, prompter.Messages().back()}) {
        EXPECT_NE(told.find("Loads on items of a kind their record does not fit"), std::string::npos) << told;
        for (const std::string& line : lines) {
            EXPECT_NE(told.find(line), std::string::npos) << line << "\n" << told;
        }
    }
}

// A combination is read by the field reader too: a count, case or factor
// that is no number (or a count or case with a fraction) is refused naming
// the file, the line and the field, and nothing is merged or written, by the
// batch merge or by the opening of the combination for a selection.
TEST_F(RefusedLineTest, ACombinationFieldThatIsNoNumberMergesNothing)
{
    folder.Write("frame.L4", std::string(kGoodLines) + "END OF FILE\r\n");
    const auto rows = testing_support::PlacedRefusals({
        {" @ \r\n4             1 \r\nT\r\n", 1, 1, false},
        {" 2 \r\n4             1 \r\n@             1 \r\nT\r\n", 3, 1, false},
        {" 1 \r\n4             @ \r\nT\r\n", 2, 2, true},
        // A factor on a line of its own is named where it stands.
        {" 1 \r\n4\r\n@\r\nT\r\n", 3, 1, true},
    });
    for (const auto& [text, cause] : rows) {
        SCOPED_TRACE(text);
        folder.Write("frame.C2", text);
        const auto out = loads::RunBatchMerge(store, session, "L/2/2/T/");
        EXPECT_NE(out.ExitStatus, 0);
        ASSERT_FALSE(out.Messages.empty());
        EXPECT_EQ(out.Messages.front(), File(".C2") + " " + cause);
        EXPECT_FALSE(fs::exists(File(".L2")));
        EXPECT_FALSE(fs::exists(File(".NSL")));

        // Opened for a selection: the combination in hand stays as it was.
        session.CurComb = "2";
        session.CurCombTitle = "Held";
        session.CombCount = 1;
        store.CombCases[1] = 4;
        store.CombFactors[1] = 0.5f;
        auto ctx = Ctx();
        EXPECT_THROW(loads::CombinationFile(ctx, 1), common::FormatError);
        EXPECT_EQ(session.CombCount, 1);
        EXPECT_EQ(store.CombCases[1], 4);
        EXPECT_EQ(store.CombFactors[1], 0.5f);
        EXPECT_EQ(session.CurCombTitle, "Held");
    }
}

// Loads on labels the model does not hold are named when the case is read,
// and its save writes them back: nothing is lost without a word.
TEST_F(InterpreterTest, LoadsOnLabelsNotInTheModelAreNamedAndKeptBySave)
{
    WriteLines(".L4", {"REFORMAT", "LCASE,4", "LDESC,Some on nothing", "NF,2,0,-1,0,0,0,0,0",
                       "NF,9,0,-2,0,0,0,0,0", "UDL,11,0,-3,0,1", "PTEMP,7,30", "END OF FILE"});
    store.LoadCaseText = "4";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const std::string m = prompter.Messages()[0];
    for (const char* named :
         {"frame.L4 line 5: NF,9", "frame.L4 line 6: UDL,11", "frame.L4 line 7: PTEMP,7"}) {
        EXPECT_NE(m.find(named), std::string::npos) << m;
    }
    EXPECT_EQ(m.find("line 4:"), std::string::npos) << m;
    EXPECT_EQ(store.NodeForceCount, 1);

    loads::WriteLoadCase(store, session);
    const std::string saved = Read(File(".L4"));
    for (const char* kept :
         {"\r\nNF,9,0,-2,0,0,0,0,0\r\n", "\r\nUDL,11,0,-3,0,1\r\n", "\r\nPTEMP,7,30\r\n"}) {
        EXPECT_NE(saved.find(kept), std::string::npos) << saved;
    }
    // Read again, the case is what it was.
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
    EXPECT_EQ(store.KeptLoadLines.size(), 3u);
    EXPECT_EQ(store.NodeForceCount, 1);
}

}  // namespace

namespace {

// A standard-case text marks a wave-load case as the preparation reads it:
// in capitals. A case whose text reads "wload" is prepared as a general case,
// so Open Loads names none of its loads as not applied by a wave-load case;
// one marked "WLOAD" names the loads such a case does not apply.
TEST_F(InterpreterTest, AWaveLoadCaseIsKnownByItsTextAsThePreparationReadsIt)
{
    for (const char* mark : {"SCASE,wload north", "SCASE,WLOAD north"}) {
        SCOPED_TRACE(mark);
        WriteLines(".L4", {"REFORMAT", "LCASE,4", mark, "NF,2,0,-1,0,0,0,0,0", "END OF FILE"});
        store.LoadCaseText = "4";
        const std::size_t from = prompter.Messages().size();
        auto ctx = Ctx();
        ASSERT_EQ(loads::OpenLoadCase(ctx, 0), OpenResult::Opened);
        std::string told;
        for (std::size_t i = from; i < prompter.Messages().size(); ++i) {
            told += prompter.Messages()[i];
        }
        const bool wave = mark[6] == 'W';
        EXPECT_EQ(
            told.find("frame.L4 line 4: NF,2,0,-1,0,0,0,0,0 - not applied by a wave-load or motion case") !=
                std::string::npos,
            wave)
            << told;
        EXPECT_EQ(store.NodeForceCount, 1);
    }
}

}  // namespace
