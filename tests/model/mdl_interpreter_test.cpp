#include "app/model/language/mdl_interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "tests/common/refused_fields.h"
#include "tests/common/temp_folder.h"
#include "tests/model/mdl_test_support.h"

namespace {

using model::MdlInterpreter;
using model::NotGiven;
using testing_support::Fingerprint;
using testing_support::MdlTest;

class MdlInterpreterTest : public MdlTest {};

TEST(MdlNotGiven, HasTheBitPatternOfTheLanguage)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &NotGiven, sizeof bits);
    EXPECT_EQ(bits, 0xC61DD400u);
}

// ---- tokenizer ---------------------------------------------------------------------

struct SplitCase {
    const char* line;
    int count;
    std::vector<float> fields;  // fields 1..n expected
};

TEST_F(MdlInterpreterTest, SplitReadsEachFieldByTheLanguageRules)
{
    const SplitCase cases[] = {
        {"N,1", 1, {1, NotGiven}},                           // a field the line does not reach
        {"N,1, ,3", 3, {1, NotGiven, 3}},                    // one blank: not given
        {"N,1,  ,3", 3, {1, 0, 3}},                          // two blanks read 0
        {"N,1,-10101", 2, {1, NotGiven}},                    // written as the value itself
        {"N,1,2,", 3, {1, 2, 0}},                            // empty last field after a comma: 0
        {"N,1 2,-1.5E2,2.5D1,&H10", 4, {12, -150, 25, 16}},  // blanks join digits; D exponent; hex
        {"N,ABC,3X", 2, {0, 0}},                             // a word reads 0 until a record refuses it
        {"END OF DATA", 0, {NotGiven}},
    };
    for (const SplitCase& c : cases) {
        const model::MdlSplit s = in.SplitCommandFields(c.line);
        EXPECT_EQ(s.Count, c.count) << c.line;
        for (std::size_t k = 0; k < c.fields.size(); ++k) {
            EXPECT_EQ(in.CmdField[k + 1], c.fields[k]) << c.line << " field " << k + 1;
        }
    }
    EXPECT_EQ(in.SplitCommandFields("E ,1").Keyword, "E ");
}

TEST_F(MdlInterpreterTest, SplitTakesTwentyFieldsAndRefusesMore)
{
    std::string line = "S";
    for (int k = 1; k <= 20; ++k) {
        line += "," + std::to_string(k);
    }
    EXPECT_EQ(in.SplitCommandFields(line).Count, 20);
    EXPECT_EQ(in.CmdField[20], 20.0f);
    EXPECT_THROW(in.SplitCommandFields(line + ",21"), model::MdlLineError);
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(in.CmdField[std::size_t(k)], NotGiven);  // left preset
    }
}

TEST_F(MdlInterpreterTest, EmptyFieldBetweenCommasIsNotGivenButEmptyLastFieldIsZero)
{
    // The current point supplies coordinates that are not given.
    RunAll({"N,1,7,8,9", "N,2,,5", "N,3,1,2,"});
    EXPECT_EQ(store.NodeLocal(1, 2), 7.0f);
    EXPECT_EQ(store.NodeLocal(2, 2), 5.0f);
    EXPECT_EQ(store.NodeLocal(3, 2), 9.0f);
    EXPECT_EQ(store.NodeLocal(3, 3), 0.0f);
}

// ---- header records -----------------------------------------------------------------

TEST_F(MdlInterpreterTest, HeaderRecordsTakeTheirTextFromTheUnchangedLine)
{
    const std::string longTitle = "  Title with leading blanks and more than forty-five characters";
    RunAll({"NAME,Frame One", "title," + longTitle, "UNIT,S.I. (m_kg_N_s) and a unit text longer than forty",
            "BY,Someone  ", "DESC,Description", "DATE,01/02/2024", "TIME,10:11:12", "UDEF, 1 "});
    EXPECT_EQ(store.ModelName, "Frame One");
    EXPECT_EQ(store.ModelTitle, longTitle.substr(0, 45));
    EXPECT_EQ(store.ModelUnits,
              std::string("S.I. (m_kg_N_s) and a unit text longer than forty").substr(0, 40));
    EXPECT_EQ(store.ModelBy, "Someone");
    EXPECT_EQ(store.ModelDesc, "Description");
    EXPECT_EQ(store.SaveDate, "01/02/2024");
    EXPECT_EQ(store.SaveTime, "10:11:12");
    EXPECT_EQ(store.InchUnits, 1);

    // A title cut just after a word does not keep the blank it ends in, so a
    // saved text reads back as the same title.
    RunAll({"TITLE,Verification: fixed-base portal frame of one bay"});
    EXPECT_EQ(store.ModelTitle, "Verification: fixed-base portal frame of one");

    // A first line REFORMAT is a REF header: the text from its fifth character.
    RunAll({"REFORMAT"});
    EXPECT_EQ(store.ModelRef, "RMAT");

    in.InterpIntoModel = 1;
    RunAll({"NAME,Other"});
    EXPECT_EQ(store.ModelName, "Frame One");

    RunAll({"ARC"});
    EXPECT_EQ(in.KeepSaveDate, 1);
    EXPECT_TRUE(in.Errors().empty());
}

TEST_F(MdlInterpreterTest, LinesWithoutRecordsChangeNothing)
{
    const std::string before = Fingerprint(store);
    for (const char* line :
         {"", "    ", "Kestrav VERSION Rev  1 - 0 - 0", "COM, a comment,,,,,,,,,,,,,,,,,,,,,,,,",
          "END OF DATA", "END OF DATA  ", "\t "}) {
        EXPECT_TRUE(Run(line)) << line;
    }
    EXPECT_EQ(Fingerprint(store), before);
    EXPECT_TRUE(in.Errors().empty());
}

TEST_F(MdlInterpreterTest, KeywordsAreTakenInAnyCaseButNotWithABlankBeforeTheComma)
{
    EXPECT_TRUE(Run("n,4,1,2,3"));
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_FALSE(Run("N ,5,1,2,3"));
    EXPECT_NE(LastReason().find("unknown record"), std::string::npos);
    EXPECT_EQ(store.NodeCount, 4);
}

// ---- setting records -------------------------------------------------------------

TEST_F(MdlInterpreterTest, SettingRecordsAndTheActiveCodeRule)
{
    RunAll({"ACTMAT,0"});
    EXPECT_EQ(store.input.ActMat, 1);
    RunAll({"ACTGEOM,-1"});
    EXPECT_EQ(store.input.ActGeom, -1);
    RunAll({"ACTGEOM,-4"});
    EXPECT_EQ(store.input.ActGeom, 1);
    RunAll({"ACTMAT,5", "ACTGEOM,3"});
    EXPECT_EQ(store.MatCount, 5);
    EXPECT_EQ(store.GeomCount, 3);

    RunAll({"NGROUP,4", "EGROUP,7", "ACTROT,22.5", "ACTRELY,2", "ACTRELZ,3", "ACTN3,9", "ACTCSYS,1",
            "ACTTYPE,40", "ACTCON,6"});
    EXPECT_EQ(in.ActNGroup, 4);
    EXPECT_EQ(in.ActEGroup, 7);
    EXPECT_EQ(store.input.ActRot, 22.5f);
    EXPECT_EQ(store.input.ActRelY, 2);
    EXPECT_EQ(store.input.ActRelZ, 3);
    EXPECT_EQ(store.input.ActN3, 9);
    EXPECT_EQ(store.input.ActCsys, 1);
    EXPECT_EQ(store.input.ActType, 40);
    EXPECT_EQ(store.input.ActFEType, 40);
    EXPECT_EQ(store.input.ActCon, 6);

    RunAll({"ACTCSYS,0", "N,3,1,2,3", "N,4,5,6,7", "ACTN,3"});
    EXPECT_EQ(in.CurNode, 3);
    EXPECT_EQ(store.input.CmdInputX, 1.0f);
    EXPECT_EQ(store.input.CmdInputZ, 3.0f);

    // NMAX and EMAX set the counters outright, also lower.
    RunAll({"NMAX,2", "EMAX,40"});
    EXPECT_EQ(store.NodeCount, 2);
    EXPECT_EQ(store.ElementCount, 40);
}

TEST_F(MdlInterpreterTest, SettingRecordsWithoutAValueAreRefused)
{
    RunAll({"NGROUP,2", "EGROUP,3", "ACTROT,30", "ACTRELZ,1", "ACTN3,4", "ACTTYPE,2", "ACTCON,1"});
    // A missing value would become the not-given number and pass on to every
    // new item; an empty last field after the comma is a 0 and is taken.
    for (const char* line : {"NGROUP", "EGROUP", "ACTROT", "ACTRELY, ", "ACTRELZ", "ACTN3", "ACTTYPE",
                             "ACTCON", "ACTCSYS", "ACTN", "NMAX", "EMAX", "GRPSET"}) {
        EXPECT_FALSE(Run(line)) << line;
        EXPECT_NE(LastReason().find("has no value"), std::string::npos) << line << ": " << LastReason();
    }
    EXPECT_EQ(in.ActNGroup, 2);
    EXPECT_EQ(in.ActEGroup, 3);
    EXPECT_EQ(store.input.ActRot, 30.0f);
    EXPECT_EQ(store.input.ActRelZ, 1);
    EXPECT_EQ(store.input.ActN3, 4);
    EXPECT_EQ(store.input.ActType, 2);
    EXPECT_EQ(store.input.ActCon, 1);
    RunAll({"ACTRELZ,"});
    EXPECT_EQ(store.input.ActRelZ, 0);

    // The active material and section have their own rule: they become 1.
    RunAll({"ACTMAT,5", "ACTGEOM,3", "ACTMAT", "ACTGEOM"});
    EXPECT_EQ(store.input.ActMat, 1);
    EXPECT_EQ(store.input.ActGeom, 1);
}

TEST_F(MdlInterpreterTest, GroupSetClearsTheGroupsAndHandsTheSetToItsReader)
{
    RunAll({"NGROUP,3", "N,1,0,0,0", "N,2,1,0,0"});
    std::vector<std::int16_t> asked;
    in.ReadGroupSet = [&](std::int16_t set) {
        asked.push_back(set);
        EXPECT_EQ(store.NodeGroup[1], 0);
        store.NodeGroup[2] = 5;
        return true;
    };
    RunAll({"GRPSET,4"});
    EXPECT_EQ(asked, std::vector<std::int16_t>{4});
    EXPECT_EQ(in.CurGroupSet, 4);
    EXPECT_EQ(store.NodeGroup[1], 0);
    EXPECT_EQ(store.NodeGroup[2], 5);

    // A set that cannot be read leaves the groups as they were.
    in.ReadGroupSet = [&](std::int16_t) {
        store.NodeGroup[2] = 9;
        return false;
    };
    EXPECT_FALSE(Run("GRPSET,6"));
    EXPECT_EQ(store.NodeGroup[2], 5);
    EXPECT_EQ(in.CurGroupSet, 4);
}

// ---- bad lines ----------------------------------------------------------------------

struct BadLine {
    const char* line;
    const char* reason;  // part of the message
};

TEST_F(MdlInterpreterTest, BadLinesAreReportedAndChangeNothing)
{
    RunAll({"N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "REST,1,1,1,1,1,1,1", "GTAB1,1,0,PIP,0,P", "MTAB,1"});
    const BadLine cases[] = {
        {"XYZ,1,2", "unknown record"},
        {",1,2", "unknown record"},
        {"N,1,2,3,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "more than 20 fields"},
        {"N,40000", "whole-number range"},
        {"N,1,1E39", "single-precision range"},
        {"N,63,0,0,0", "node capacity"},
        {"NR,70,1", "node capacity"},
        {"N,4,0,0,0,21", "coordinate system 21"},
        {"NGEN,1,3,60,63", "node capacity"},
        {"NCOPY,1,3,1,1,61", "node capacity"},
        {"NTRANS,1,3,1,0,0,0,0,0,0,99", "centre node 99"},
        {"CSYS,21,1", "coordinate system 21"},
        {"REST,63,1", "node capacity"},
        {"NMAX,63", "node capacity"},
        {"NMAX,-1", "field 1 is a count below 0"},
        {"EMAX,41", "element capacity"},
        {"ACTCSYS,22", "coordinate system 22"},
        {"ACTN,99", "outside the node table"},
        {"ACTMAT,11", "property capacity"},
        {"GTAB1,11,0,PIP", "outside the property tables"},
        {"GTAB2,12,0.2,0.01", "outside the property tables"},
        {"IC,11", "outside the property tables"},
        {"MTABT,1,,20", "point is missing"},
        {"UDEF,abc", "not a number"},
        {"GRPSET,1", "group sets"},
        {"SECT,UB,1,1", "section libraries"},
    };
    for (const BadLine& c : cases) {
        const std::string before = Fingerprint(store);
        const std::size_t errorsBefore = in.Errors().size();
        EXPECT_FALSE(Run(c.line)) << c.line;
        ASSERT_EQ(in.Errors().size(), errorsBefore + 1) << c.line;
        EXPECT_NE(LastReason().find(c.reason), std::string::npos) << c.line << ": " << LastReason();
        EXPECT_EQ(in.Errors().back().Text, c.line);
        EXPECT_EQ(Fingerprint(store), before) << c.line;
    }
}

// A number field holding a word would read as 0 (a node at the origin, a
// material without stiffness): the line is refused naming the field and the
// text as written. Every form the writer and the examples write is a number.
TEST_F(MdlInterpreterTest, WordsInNumberFieldsAreRefused)
{
    RunAll({"N,1,0,0,0"});
    const BadLine words[] = {
        {"N,3,six,4,0", "field 2 is not a number: \"six\""},
        {"N,3,nan,4,0", "field 2 is not a number: \"nan\""},
        {"N,3,6x,4,0", "field 2 is not a number: \"6x\""},
        {"N,3,6;5,4,0", "field 2 is not a number: \"6;5\""},
        {"N,3,6,4, inf", "field 4 is not a number: \" inf\""},
        {"MTAB,1,abc,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "field 2 is not a number: \"abc\""},
        {"GTAB1,1,1,UB,big,I", "field 4 is not a number: \"big\""},
        {"SECT,UB,three,1", "field 2 is not a number: \"three\""},
    };
    for (const BadLine& c : words) {
        const std::string before = Fingerprint(store);
        EXPECT_FALSE(Run(c.line)) << c.line;
        EXPECT_NE(LastReason().find(c.reason), std::string::npos) << c.line << ": " << LastReason();
        EXPECT_EQ(Fingerprint(store), before) << c.line;
    }
    struct Good {
        const char* line;
        float x;
    };
    const Good numbers[] = {
        {"N,3,1E+03,4,0", 1000},    {"N,3,.5,4,0", 0.5f}, {"N,3,-0,4,0", 0},
        {"N,3,2.0E+11,4,0", 2e11f}, {"N,3, 7 ,4,0", 7},
    };
    for (const Good& c : numbers) {
        EXPECT_TRUE(Run(c.line)) << c.line << ": " << LastReason();
        EXPECT_EQ(store.NodeX[3], c.x) << c.line;
    }
    // Names stay names.
    EXPECT_TRUE(Run("MTAB,1,2.05E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08")) << LastReason();
}

// Lines that the language defines as doing nothing are taken: nothing
// changes, a warning names them, and they are no failed lines.
TEST_F(MdlInterpreterTest, LinesThatDoNothingAreTakenWithAWarning)
{
    ASSERT_TRUE(Run("N,1,0,0,0"));
    ASSERT_TRUE(Run("N,2,1,0,0"));
    ASSERT_TRUE(Run("E,1,1,2"));
    const std::string lines[] = {
        "EMOD,1,1,1,0,3",     "EMOD,1,1,1,5,3",     "MTABT,1,0,20", "MTABT,1,16,20", "NARC,1,1,20,22,1,5",
        "NARC,0,2,20,22,1,5", "NARC,1,2,20,99,1,5", "EGEN,0,5",     "EGEN,5,5",      "PIPE",
        "PIPE,0,0.01",
    };
    for (const std::string& line : lines) {
        const std::string before = Fingerprint(store);
        const std::size_t warnings = in.Warnings().size();
        EXPECT_TRUE(Run(line)) << line;
        EXPECT_TRUE(in.Errors().empty()) << line;
        ASSERT_EQ(in.Warnings().size(), warnings + 1) << line;
        EXPECT_EQ(in.Warnings().back().Text, line);
        EXPECT_EQ(Fingerprint(store), before) << line;
    }

    // In a file they do not count as failed lines.
    testing_support::TempFolder folder;
    const auto path = folder.Path() / "noop.mdl";
    std::ofstream(path) << "N,3,2,0,0\r\nEMOD,1,1,1,0,3\r\nPIPE\r\nN,4,3,0,0\r\n";
    EXPECT_EQ(in.InterpretCommandFile(path), 0);
    EXPECT_NE(store.NodeDefined[4], 0);
}

TEST_F(MdlInterpreterTest, AFullRestraintTableIsReported)
{
    const int capacity = store.RestNode.Hi();
    for (int n = 1; n <= capacity; ++n) {
        ASSERT_TRUE(Run("REST," + std::to_string(n) + ",1"));
    }
    const std::string before = Fingerprint(store);
    EXPECT_FALSE(Run("REST," + std::to_string(capacity + 1) + ",1"));
    EXPECT_NE(LastReason().find("restraint table is full"), std::string::npos);
    EXPECT_FALSE(Run("RESTCOPY,1,40,41"));
    EXPECT_EQ(Fingerprint(store), before);
}

// ---- file driver --------------------------------------------------------------------

TEST_F(MdlInterpreterTest, AFileReportsTheRestraintsOfNodesItNeverDefinesByTheirLines)
{
    testing_support::TempFolder folder;
    const auto path = folder.Path() / "rest.mdl";
    std::ofstream(path, std::ios::binary) << "REST,1,1,1,1\r\nREST,40,1,1,1,1,1,1\r\nN,1,0,0,0\r\n";
    EXPECT_EQ(in.InterpretCommandFile(path), 1);
    ASSERT_EQ(in.Errors().size(), 1u);
    EXPECT_EQ(in.Errors()[0].Message(), "rest.mdl line 2: node 40 does not exist: REST,40,1,1,1,1,1,1");
    ASSERT_EQ(store.RestCount, 1);
    EXPECT_EQ(store.RestNode[1], 1);
}

TEST_F(MdlInterpreterTest, FileDriverReadsEveryLineEndingAndCountsFailedLines)
{
    testing_support::TempFolder folder;
    const auto path = folder.Path() / "bad.mdl";
    {
        std::ofstream f(path, std::ios::binary);
        f << "N,1,0,0,0\r\nN,2,1,0,0\nXYZ,1\rN,3,2,0,0\r\nN,999,0,0,0";
    }
    in.ActiveView->NodeTo = 1;
    EXPECT_EQ(in.InterpretCommandFile(path), 2);
    EXPECT_EQ(store.NodeCount, 3);
    EXPECT_EQ(store.ModelModified, 1);
    EXPECT_EQ(in.ActiveView->NodeTo, 3);
    ASSERT_EQ(in.Errors().size(), 2u);
    EXPECT_EQ(in.Errors()[0].Message(), "bad.mdl line 3: unknown record \"XYZ\": XYZ,1");
    EXPECT_EQ(in.Errors()[1].Line, 5);

    EXPECT_EQ(in.InterpretCommandFile({}), 0);
    EXPECT_THROW(in.InterpretCommandFile(folder.Path() / "missing.mdl"), common::FileError);

    // A single line carries no file and line in its message.
    in.ClearErrors();
    EXPECT_FALSE(Run("XYZ"));
    EXPECT_EQ(in.Errors()[0].Message(), "unknown record \"XYZ\": XYZ");
}

// A text saved by an editor in UTF-8, with or without its byte-order mark,
// gives the store what the same text in the code page gives; a line with a
// character the code page lacks is refused, naming it.
TEST_F(MdlInterpreterTest, TextsInUtf8AreTakenIntoTheCodePage)
{
    testing_support::TempFolder folder;
    const std::string title = "TITLE,Brücke Süd über die Donau, Träger und Stützfüße\r\n";
    const std::string materials = "MTAB,1,2E11,,,,,,Stahl-Güte\r\nMTAB,2,3E10,,,,,,Béton-Süd\r\n";
    const std::string codePage =
        "TITLE,Br\xFC"
        "cke S\xFC"
        "d \xFC"
        "ber die Donau, Tr\xE4"
        "ger und St\xFC"
        "tzf\xFC\xDF"
        "e\r\nMTAB,1,2E11,,,,,,Stahl-G\xFC"
        "te\r\nMTAB,2,3E10,,,,,,B\xE9ton-S\xFC"
        "d\r\n";
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"code page", codePage},
        {"UTF-8", title + materials},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + title + materials},
    };
    for (const auto& t : texts) {
        store.InitModelStore();
        in.ClearErrors();
        const auto path = folder.Path() / "utf8.mdl";
        std::ofstream(path, std::ios::binary) << t.text;
        EXPECT_EQ(in.InterpretCommandFile(path), 0) << t.name << ": " << LastReason();
        // 45 characters, the last one a letter of two UTF-8 bytes.
        EXPECT_EQ(store.ModelTitle,
                  "Br\xFC"
                  "cke S\xFC"
                  "d \xFC"
                  "ber die Donau, Tr\xE4"
                  "ger und St\xFC"
                  "tzf\xFC")
            << t.name;
        EXPECT_EQ(store.MatName[1], "STAHL-G\xDC") << t.name;
        EXPECT_EQ(store.MatName[2], "B\xC9TON-S\xDC") << t.name;
    }

    // A mark before a text of plain ASCII is no part of its first record.
    std::ofstream(folder.Path() / "marked.mdl", std::ios::binary) << "\xEF\xBB\xBFN,1,0,0,0\r\n";
    EXPECT_EQ(in.InterpretCommandFile(folder.Path() / "marked.mdl"), 0) << LastReason();

    const std::string polish = "MTAB,3,2E11,,,,,,Béton-ŁΩ";
    std::ofstream(folder.Path() / "polish.mdl", std::ios::binary)
        << materials << polish << "\r\nN,2,1,0,0\r\n";
    EXPECT_EQ(in.InterpretCommandFile(folder.Path() / "polish.mdl"), 1);
    ASSERT_FALSE(in.Errors().empty());
    EXPECT_EQ(in.Errors().back().Message(), "polish.mdl line 3: the code page holds no \"Ł\": " + polish);
    EXPECT_EQ(store.MatCount, 2);
    EXPECT_EQ(store.NodeCount, 2);

    // The model's name is a file name: it keeps the bytes the file system
    // spells it with, within the code page or beyond it.
    for (const std::string name : {"Rama \xC5\x81 \xC3\xA9 \xE4\xB8\xAD", "Tr\xC3\xA4ger", "Tr\xE4ger"}) {
        store.InitModelStore();
        in.ClearErrors();
        std::ofstream(folder.Path() / "named.mdl", std::ios::binary)
            << "NAME," << name << "\r\nN,1,0,0,0\r\n";
        EXPECT_EQ(in.InterpretCommandFile(folder.Path() / "named.mdl"), 0) << name << ": " << LastReason();
        EXPECT_EQ(store.ModelName, name);
    }
}

TEST_F(MdlInterpreterTest, ContextCarriesFromFileToFile)
{
    testing_support::TempFolder folder;
    std::ofstream(folder.Path() / "a.mdl") << "N,1,0,0,0,1\n";
    std::ofstream(folder.Path() / "b.mdl") << "NR,2,0,90,0\n";
    EXPECT_EQ(in.InterpretCommandFile(folder.Path() / "a.mdl"), 0);
    EXPECT_EQ(in.InterpretCommandFile(folder.Path() / "b.mdl"), 0);
    // The cylindrical system made active by the first file places node 2.
    EXPECT_EQ(store.NodeCsys[2], 1);
    EXPECT_EQ(in.CurNode, 2);
}

// ---- the example model ----------------------------------------------------------

TEST(MdlExampleModel, InterpretsIntoAFreshStore)
{
    testing_support::TempFolder folder;
    common::ScriptedPrompter prompter;
    model::ModelStore store;
    std::vector<model::MdlError> errors;
    const int failed = model::InterpretModelFile(
        store, std::string(KESTRAV_SOURCE_DIR) + "/examples/frame.mdl", folder.Path(), prompter, &errors);
    for (const model::MdlError& e : errors) {
        ADD_FAILURE() << e.Message();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(store.OffsetFile.IsOpen());
    EXPECT_TRUE(store.PipeParamFile.IsOpen());
    EXPECT_EQ(store.ModelPath, (folder.Path() / "frame").string());

    EXPECT_EQ(store.ModelName, "frame");
    EXPECT_EQ(store.ModelTitle, "Pipe rack: portal frames carrying a pipe ring");
    EXPECT_EQ(store.ModelBy, "Dunmorrow Ltd");
    EXPECT_EQ(store.ModelRef, "EX-1");

    // Nodes: the copied frame, the generated mid-span node, the ring.
    EXPECT_EQ(store.NodeCount, 13);
    EXPECT_EQ(store.NodeZ[5], 3.0f);
    EXPECT_EQ(store.NodeX[7], 4.0f);
    EXPECT_EQ(store.NodeY[7], 3.0f);
    EXPECT_EQ(store.NodeX[9], 2.0f);
    EXPECT_EQ(store.NodeDefined[10], 0);
    EXPECT_EQ(store.NodeCsys[12], 6);
    EXPECT_EQ(store.NodeLocal(2, 12), 45.0f);
    EXPECT_NEAR(store.NodeX[12], 5 + std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(store.NodeY[12], 3.0, 1e-5);
    EXPECT_NEAR(store.NodeZ[12], -std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(store.NodeX[13], 5.0, 1e-5);
    EXPECT_NEAR(store.NodeZ[13], -2.0, 1e-5);
    EXPECT_EQ(store.input.ActCsys, 0);

    // Restraints: two fixed bases, two pinned.
    ASSERT_EQ(store.RestCount, 4);
    EXPECT_EQ(store.RestNode[2], 4);
    EXPECT_EQ(store.RestNode[4], 8);
    EXPECT_EQ(store.RestCodes(4, 2), 1);
    EXPECT_EQ(store.RestCodes(4, 4), 0);

    // Properties.
    EXPECT_EQ(store.GeomCount, 2);
    EXPECT_EQ(store.GeomKind[1], "UB ");
    EXPECT_EQ(store.GeomDesig[1], 254146);
    EXPECT_EQ(store.GeomShape[1], 'I');
    EXPECT_EQ(store.GeomArea[1], 0.00374f);
    EXPECT_EQ(store.GeomStressPtZ(4, 1), 0.0516f);
    EXPECT_EQ(store.GeomKind[2], "PIP");
    EXPECT_EQ(store.GeomOD[2], 0.1683f);
    EXPECT_EQ(store.input.ActGeom, 2);
    EXPECT_EQ(store.GeomExt6[2], 12.5f);
    EXPECT_EQ(store.MatName[1], "S275    ");
    EXPECT_FLOAT_EQ(store.MatG[1], 2.05E+11f / 2.0f / 1.3f);
    EXPECT_EQ(store.MatUltimate[1], 4.3E+08f);
    EXPECT_EQ(store.MatExt1[1], 1.38E+08f);
    EXPECT_EQ(store.MatTempTab2(2, 1), 1.95E+11f);
    EXPECT_EQ(store.StabFlag[1], 1);
    EXPECT_EQ(store.IntConstTab(0, 1), 2);
    EXPECT_EQ(store.RealConstTab2(0, 1), 0.25f);
}

}  // namespace

namespace {

// ---- the one table of refused fields --------------------------------------------------

// Each row of the shared table in a node's label and coordinate, and in an
// element's node: the line is refused naming the field and its text, and
// nothing of it is stored.
TEST_F(MdlInterpreterTest, RefusedFieldsOfTheSharedTableStoreNothing)
{
    RunAll({"N,2,0,0,0", "N,4,1,0,0", "E,2,2,4"});
    for (const auto& row : testing_support::kRefusedFields) {
        SCOPED_TRACE(row.text);
        struct Line {
            std::string text;
            int field;
            bool refused;
        };
        const Line lines[] = {
            {std::string("N,") + row.text + ",6,4,0", 1, true},
            {std::string("N,3,") + row.text + ",4,0", 2, !row.onlyAsLabel},
            {std::string("E,3,2,") + row.text, 3, true},
        };
        for (const Line& l : lines) {
            SCOPED_TRACE(l.text);
            const int nodes = store.NodeCount, elements = store.ElementCount;
            const float x2 = store.NodeX[2];
            const bool taken = Run(l.text);
            EXPECT_EQ(taken, !l.refused);
            if (l.refused) {
                EXPECT_NE(LastReason().find("field " + std::to_string(l.field)), std::string::npos)
                    << LastReason();
                EXPECT_NE(LastReason().find(std::string("\"") + row.text + "\""), std::string::npos)
                    << LastReason();
                EXPECT_EQ(store.NodeCount, nodes);
                EXPECT_EQ(store.ElementCount, elements);
                EXPECT_EQ(store.NodeX[2], x2);
            }
        }
    }
}

}  // namespace

namespace {

// Lines typed into the command box name what the model holds: a missing node
// or code, or a label below 0, is refused at entry and nothing is made up.
TEST_F(MdlInterpreterTest, TypedLinesNamingWhatDoesNotExistAreRefusedAtEntry)
{
    RunAll({"N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "ACTGEOM,2", "ACTMAT,1", "ACTGEOM,1"});
    in.TypedEntry = true;
    struct Row {
        const char* line;
        const char* reason;
    };
    const Row rows[] = {
        {"E,10,7,8", "node 7 does not exist"},
        {"E,11,3", "does not exist"},  // the second node would be the current one + 1
        {"E,12,1,3,0,0,9,9", "geometric code 9 is not defined: the model has codes 1 to 2"},
        {"E,12,1,3,0,0,1,9", "material code 9 is not defined: the model has codes 1 to 1"},
        {"E,12,1,3,0,0,1,1,0,0,0,0,1",
         "CO value 1 names no integer constant set: the model has none (define it under Prop > IC "
         "(Constants))"},
        {"N,-3,1,1,1", "field 1 is a label below 0: \"-3\""},
        {"E,-2,1,3", "field 1 is a label below 0: \"-2\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_FALSE(Run(r.line));
        EXPECT_NE(LastReason().find(r.reason), std::string::npos) << LastReason();
        EXPECT_EQ(store.NodeCount, 3);
        EXPECT_EQ(store.ElementCount, 0);
        EXPECT_EQ(store.GeomCount, 2);
    }
    EXPECT_TRUE(Run("E,1,1,3,0,0,2,1"));
    EXPECT_TRUE(Run("N,0,5,0,0"));  // 0 is the next label
    EXPECT_EQ(store.NodeCount, 4);
    // A set the model defines is taken.
    EXPECT_TRUE(Run("IC,1,0,0,0,0,0,0,0"));
    EXPECT_TRUE(Run("E,2,1,3,0,0,1,1,0,0,0,0,1")) << LastReason();
    EXPECT_EQ(store.ElemCon[2], 1);
}

}  // namespace
