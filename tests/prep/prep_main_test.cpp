// The main flow of the preparation program, run in-process on the FRAME model:
// the control files it hands to the solver, the prepared files of a case, the
// run modes of the command line and what a failed run leaves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "common/prepared_loads.h"
#include "common/run_lock.h"
#include "common/text.h"
#include "prep/case_directory.h"
#include "prep_test_support.h"

namespace {

using prep_testing::Bytes;
using prep_testing::kFixedDate;
using prep_testing::kFixedTime;

class PrepMainTest : public prep_testing::PrepFixture {
protected:
    std::string ExpectedAnalCnt(const std::string& runList, const std::string& opt2, const std::string& opt3,
                                const std::string& batch, const std::string& opt5) const
    {
        return ModelPath() + "\r\n" + runList + "\r\n" + opt2 + "\r\n" + opt3 + "\r\n" + batch + "\r\n" +
               opt5 + "\r\n";
    }
    prep::CaseDirectoryRecord Directory(int n) const { return prep::ReadCaseRecord(ModelPath(), n); }
};

TEST_F(PrepMainTest, SingleCaseWritesControlFilesAndPreparedFilesByteForByte)
{
    WriteModelText(".L5", {"REFORMAT", "LCASE,5", "LDESC,Empty case", "END OF FILE"});
    // The case is prepared whole; the run says it applies no load.
    ASSERT_EQ(Run("M5/0/2/"), common::kCaseWithoutLoadStatus);
    EXPECT_TRUE(prompter.Messages().empty());

    EXPECT_EQ(AnalCnt(), ExpectedAnalCnt(ModelPath() + ".CR", " 0 ", " 2 ", " 0 ", "0"));
    EXPECT_EQ(ReadModelFile(".CR"), " 1 \r\n5" + std::string(13, ' ') + " 1 \r\nTemporary Run Comb\r\n");

    // Four elements, no loads: labels and resolved end nodes, zero loads.
    Bytes one;
    const std::int16_t nodes[4][2] = {{1, 2}, {2, 4}, {4, 4}, {1, 2}};
    for (int e = 0; e < 4; ++e) {
        one.I16(std::int16_t(e + 1)).I16(nodes[e][0]).Zeros(24).I16(nodes[e][1]).Zeros(24);
    }
    one.Zeros(12).F32(0).F32(0).Zeros(4 * 20).I16(0).I32(0).I32(0);
    EXPECT_EQ(one.Str().size(), 74u * 4 + 30);
    EXPECT_EQ(ReadModelFile(".15"), one.Str());

    EXPECT_EQ(ReadModelFile(".1F5"), Bytes().I16(0).I16(0).F32(0).Str());
    // Line 4 marks the files with the model and case they were made for.
    const std::string mark = common::FormatPreparedMark(common::MarkOfPreparedFiles(ModelPath(), "5"));
    EXPECT_NE(mark.find(" model " + ModelPath()), std::string::npos);
    EXPECT_EQ(ReadModelFile(".#5"),
              std::string(" 0  0  0\r\n") + kFixedDate + "\r\n" + kFixedTime + "\r\n" + mark + "\r\n");

    Bytes two;
    two.Text("Empty case", 55).Text(kFixedDate, 55).Text(kFixedTime, 55);
    two.F32(4).F32(6).F32(0).F32(0).F32(0).F32(0).I16(1).I16(2).I16(3).I16(4);
    EXPECT_EQ(ReadModelFile(".25"), two.Str());
    EXPECT_EQ(ReadModelFile(".45"), std::string(48, '\0'));

    const prep::CaseDirectoryRecord r = Directory(5);
    EXPECT_EQ(r.Flags[2], 1);
    EXPECT_EQ(r.Description, common::RTrim("Empty case") + std::string(40, ' '));
    EXPECT_EQ(r.DateTime, std::string(kFixedDate) + " " + kFixedTime + " ");
    EXPECT_FALSE(ModelFileExists(".~SCF"));
    EXPECT_FALSE(ModelFileExists(".~SCD"));
}

TEST_F(PrepMainTest, CommandLineForms)
{
    WriteModelText(".L5", {"LDESC,Five"});
    WriteModelText(".L7", {"LDESC,Seven"});
    struct Case {
        const char* command;
        std::string caseLine;  // line 2 of .CR
        const char* anal;      // lines 3 to 6 of ANAL.CNT, and 7 in a pin-jointed run
        const char* prepared;  // the case file prepared, or "" for none
    };
    const Case cases[] = {
        {"5/0/2/", "5" + std::string(13, ' ') + " 1 ", " 0 \r\n 2 \r\n 1 \r\n0\r\n",
         ".15"},  // batch: BATCH.NAM, line 5 = 1
        {"m7", "7" + std::string(13, ' ') + " 1 ", " 0 \r\n 0 \r\n 0 \r\n0\r\n",
         ".17"},  // no "/": the whole text
        {"M5/1/2/0/1/9/", "5" + std::string(13, ' ') + " 1 ", " 1 \r\n 2 \r\n 0 \r\n1\r\n",
         ".15"},  // fields after the fifth dropped
        // The case field read as its number: the run list names case 5.
        {"M05/0/0/", "5" + std::string(13, ' ') + " 1 ", " 0 \r\n 0 \r\n 0 \r\n0\r\n", ".15"},
        {"M00005/0/0/", "5" + std::string(13, ' ') + " 1 ", " 0 \r\n 0 \r\n 0 \r\n0\r\n", ".15"},
        {"M 5/0/0/", "5" + std::string(13, ' ') + " 1 ", " 0 \r\n 0 \r\n 0 \r\n0\r\n", ".15"},
        // Option 4 pins every member: the solver is told so in a seventh line.
        {"M5/0/0/1/", "5" + std::string(13, ' ') + " 1 ", " 0 \r\n 0 \r\n 0 \r\n0\r\n 1 \r\n", ".15"},
        {"M5/0/2/2/", "5" + std::string(13, ' ') + " 1 ", " 0 \r\n 2 \r\n 0 \r\n0\r\n", ".15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        for (const char* f : {".15", ".17", ".20", ".25"}) {
            std::filesystem::remove(ModelFile(f));
        }
        // The cases hold no load: prepared, and said to apply none.
        ASSERT_EQ(Run(c.command), common::kCaseWithoutLoadStatus);
        EXPECT_EQ(ReadModelFile(".CR"), std::string(" 1 \r\n") + c.caseLine + "\r\nTemporary Run Comb\r\n");
        EXPECT_EQ(AnalCnt(), ModelPath() + "\r\n" + ModelPath() + ".CR\r\n" + c.anal);
        if (*c.prepared != '\0') {
            EXPECT_TRUE(ModelFileExists(c.prepared));
        }
        if (std::string(c.command).rfind("M5/1/", 0) == 0) {
            // Run option 5 with a single case copies its listing to that of entry 0.
            EXPECT_EQ(ReadModelFile(".20"), ReadModelFile(".25"));
        }
    }
}

TEST_F(PrepMainTest, MissingCaseInBatchRunLogsOneLineAndFails)
{
    // A batch run takes its model from BATCH.NAM.
    WriteNameFile("MODEL.NAM", (tmp.Path() / "elsewhere" / "NONE").string(), "NONE");
    tmp.Write("user/ANAL.CNT", "stale\r\n");
    tmp.Write("models/FRAME.CR", "earlier run list\r\n");
    EXPECT_EQ(Run("12/0/0/"), 1);
    EXPECT_EQ(ReadModelFile(".LOG"), "QUENLAP  Load Case 12 NOT Found \r\n");
    EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));
    // The run list does not send the solver after the case that failed.
    EXPECT_EQ(ReadModelFile(".CR"), "earlier run list\r\n");
    EXPECT_TRUE(prompter.Log().empty());

    // The log only grows.
    EXPECT_EQ(Run("12/0/0/"), 1);
    EXPECT_EQ(ReadModelFile(".LOG"),
              "QUENLAP  Load Case 12 NOT Found \r\nQUENLAP  Load Case 12 NOT Found \r\n");
}

TEST_F(PrepMainTest, MissingCaseInInteractiveRunShowsItsMessage)
{
    EXPECT_EQ(Run("M12/0/0/"), 1);
    ASSERT_EQ(prompter.Log().size(), 1u);
    // The program's own message, then the cause: the file that is missing.
    EXPECT_EQ(prompter.Log()[0].text,
              "Load Case  12  NOT Found\nCannot open " + ModelPath() + ".L12: No such file or directory");
    EXPECT_EQ(prompter.Log()[0].title, "Analysis Preparation: FRAME");
    EXPECT_FALSE(ModelFileExists(".LOG"));
    EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));
    EXPECT_FALSE(ModelFileExists(".CR"));
}

TEST_F(PrepMainTest, AFailureBeforeTheRunListNamesTheCaseAndTheCause)
{
    std::filesystem::remove(ModelFile(".XSZ"));
    EXPECT_EQ(Run("M5/0/0/"), 1);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const std::string text = prompter.Messages()[0];
    EXPECT_EQ(text.rfind("C 5 L5 Er 53 ", 0), 0u) << text;
    ASSERT_NE(text.find("  Model or Data Error - Check Model & Re-Run\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FRAME.XSZ", text.find('\n')), std::string::npos) << text;
}

TEST_F(PrepMainTest, ACommandLineThatNamesNoCaseOrOptionsOutOfRangeIsRefusedWritingNothing)
{
    WriteModelText(".L5", {"LDESC,Five"});
    WriteModelText(".L0", {"LDESC,Zero"});
    struct Case {
        const char* command;
        const char* why;         // in the message after the command line
        const char* cause = "";  // at the end of the message
    };
    const Case cases[] = {
        {"", "it names no load case"},
        {"M", "it names no load case"},
        {"MX/0/0/", "it names no load case"},
        {"M0/0/0/", "load case 0 is no case: case and combination numbers run from 1"},
        {"MC00/0/0/", "combination C0 is no case"},
        {"MC/0/0/", "it names no load case"},
        {"M1/9/9/", "the soft-spring option (field 2) is \"9\""},
        {"M5/0/3/", "the matrix option (field 3) is \"3\""},
        {"M5/0/0/3/", "the fourth option (field 4) is \"3\""},
        {"M5/0/0/0/2/", "the fifth option (field 5) is \"2\""},
        {"5/A/0/", "the soft-spring option (field 2) is \"A\""},
        // The field reader's cause follows the reason.
        {"M1X/0/0/", "it names no load case", "; field 1 is not a number: \"1X\""},
        {"M1.5/0/0/", "it names no load case", "; field 1 is a label and holds a fraction: \"1.5\""},
        {"MC2.5/0/0/", "it names no load case", "; field 1 is a label and holds a fraction: \"2.5\""},
        {"MX/0/0/", "it names no load case", "; field 1 is not a number: \"X\""},
        {"M5/0.5/0/", "the soft-spring option (field 2) is \"0.5\"",
         "; field 2 is a label and holds a fraction: \"0.5\""},
        {"M5/0/1E/", "the matrix option (field 3) is \"1E\"", "; field 3 is not a number: \"1E\""},
        // Fields are quoted as written, in the user's own letters.
        {"Mten/0/0/", "it names no load case (\"ten\")", "; field 1 is not a number: \"ten\""},
        {"mc2x/0/0/", "it names no load case (\"c2x\")", "; field 1 is not a number: \"2x\""},
        {"M5/0/1e/", "the matrix option (field 3) is \"1e\"", "; field 3 is not a number: \"1e\""},
        {"5/a/0/", "the soft-spring option (field 2) is \"a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        prompter = common::ScriptedPrompter();
        std::filesystem::remove(ModelFile(".LOG"));
        tmp.Write("models/FRAME.CR", "earlier run list\r\n");
        EXPECT_EQ(Run(c.command), 1);
        const bool batch = c.command[0] != 'M' && c.command[0] != 'm';
        const std::string shown = batch ? ReadModelFile(".LOG") : prompter.Messages().at(0);
        const std::string expected =
            std::string(batch ? "QUENLAP  " : "") + "Command line \"" + c.command + "\" refused: " + c.why;
        EXPECT_EQ(shown.substr(0, expected.size()), expected);
        const std::string cause = c.cause;
        const std::string line = shown.substr(0, shown.find_first_of("\r\n"));
        EXPECT_TRUE(line.size() >= cause.size() &&
                    line.compare(line.size() - cause.size(), cause.size(), cause) == 0)
            << line;
        EXPECT_EQ(ReadModelFile(".CR"), "earlier run list\r\n");
        EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));
        for (const char* f : {".15", ".10", ".1F5", ".25"}) {
            EXPECT_FALSE(ModelFileExists(f)) << f;
        }
    }
}

// Another preparation or solution of the model is in progress: this run is
// refused before it touches a file (the other run's control file, run list
// and prepared files included) and names the model.
TEST_F(PrepMainTest, ASecondRunOfTheModelIsRefusedTouchingNothing)
{
    WriteModelText(".L5", {"LDESC,Five"});
    tmp.Write("user/ANAL.CNT", "the other run's control file\r\n");
    tmp.Write("models/FRAME.CR", "the other run's list\r\n");
    {
        const common::ModelRunLock other(ModelPath());
        EXPECT_EQ(Run("M5/0/0/"), 1);
        ASSERT_EQ(prompter.Log().size(), 1u);
        EXPECT_EQ(prompter.Log()[0].text,
                  "File in Use by another Running Application\nThe model " + ModelPath() +
                      " is being prepared or solved by another run: prep_tests (process " +
                      std::to_string(::getpid()) +
                      ") holds it, and frees it when it ends; start this run when that one has ended");
        EXPECT_EQ(prompter.Log()[0].title, "Analysis Preparation: FRAME");
        EXPECT_EQ(testing_support::TempFolder::Read(User() / "ANAL.CNT"), "the other run's control file\r\n");
        EXPECT_EQ(ReadModelFile(".CR"), "the other run's list\r\n");
        EXPECT_FALSE(ModelFileExists(".15"));
    }
    prompter = common::ScriptedPrompter();
    EXPECT_EQ(Run("M5/0/0/"), common::kCaseWithoutLoadStatus);
    EXPECT_TRUE(ModelFileExists(".15"));
    EXPECT_FALSE(ModelFileExists(".~RN"));
}

// A folder that cannot be written is named as such, with the model's name in
// the title; no other program is blamed.
TEST_F(PrepMainTest, AFolderThatCannotBeWrittenIsNamed)
{
    WriteModelText(".L5", {"LDESC,Five"});
    namespace fs = std::filesystem;
    fs::permissions(User(), fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(tmp.Path() / "models", fs::perms::owner_write, fs::perm_options::remove);
    if (::access(User().c_str(), W_OK) == 0) {
        GTEST_SKIP() << "run with the right to write anywhere";
    }
    EXPECT_EQ(Run("M5/0/0/"), 1);
    fs::permissions(User(), fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(tmp.Path() / "models", fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(prompter.Log().size(), 1u);
    const std::string& text = prompter.Log()[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "A file of the run cannot be written");
    EXPECT_NE(text.find("Permission denied"), std::string::npos) << text;
    EXPECT_EQ(prompter.Log()[0].title, "Analysis Preparation: FRAME");
}

TEST_F(PrepMainTest, MissingCombinationsAreNamedByTheirFile)
{
    EXPECT_EQ(Run("C3/0/0/"), 1);
    EXPECT_EQ(Run("P4/0/0/"), 1);
    WriteModelText(".C6", {" 1 ", "2             1 ", "Outer"});
    EXPECT_EQ(Run("CP6/0/0/"), 1);
    EXPECT_EQ(ReadModelFile(".LOG"),
              "QUENLAP  Load Case Combination " + ModelPath() + ".C3 NOT Found \r\n" +
                  "QUENLAP  Load Case Combination " + ModelPath() + ".C4 NOT Found \r\n" +
                  "QUENLAP  Load Case Combination or Combination in " + ModelPath() + ".C6 NOT Found \r\n");
}

TEST_F(PrepMainTest, FailedPreparationLeavesTheCaseUnflaggedAndNoControlFile)
{
    prep::CaseDirectoryRecord before = Directory(4);
    before.Flags[1] = before.Flags[2] = 1;
    before.Description = "Kept";
    prep::WriteCaseRecord(ModelPath(), 4, before);
    // Element 1 has lost its length: a point load on it cannot be spread, and
    // the case must fail, not pass with a load missing or a division by zero
    // in its files.
    std::string xe1 = ReadModelFile(".XE1");
    std::memset(xe1.data(), 0, 4);
    tmp.Write("models/FRAME.XE1", xe1);
    WriteModelText(".L4", {"LDESC,Point", "EP,1,1,2.0,0,-10"});
    EXPECT_EQ(Run("4/0/0/"), 1);
    EXPECT_EQ(Directory(4).Flags[2], 0);
    EXPECT_EQ(Directory(4).Flags[1], 1);
    EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));
    EXPECT_FALSE(ModelFileExists(".14"));
    EXPECT_EQ(ReadModelFile(".LOG"),
              "QUENLAP  Load Case 4  Element 1 Has No Length: its point load 1 cannot be applied\r\n"
              "QUENLAP  C 4 L4 Er 11  Li 305   Model or Data Error - Check Model & Re-Run\r\n");
}

TEST_F(PrepMainTest, FullLoadListEndsTheRunWithTheLoadSizeMessage)
{
    tmp.Write("user/config.ini", "Load entries,2\r\nElements,100\r\n");
    WriteModelText(".L2", {"SEFO,1,5", "SEFO,2,6", "SEFO,4,7"});
    EXPECT_EQ(Run("2/0/0/"), 1);
    EXPECT_EQ(ReadModelFile(".LOG"),
              "QUENLAP  Load Case 2 3 Record(s) Dropped: 1 Load List Full, 2 Not Applied\r\n"
              "QUENLAP  Load Case 2 Line 1 Not Applied: SEFO,1,5 - SEFO is not read by the solver: an "
              "element's initial force is not applied\r\n"
              "QUENLAP  Load Case 2 Line 2 Not Applied: SEFO,2,6 - SEFO is not read by the solver: an "
              "element's initial force is not applied\r\n"
              "QUENLAP  Load Case 2 Line 3 Load List Full: SEFO,4,7\r\n"
              "QUENLAP  Fatal Error - Possible load size limit exceeded\r\n");
    EXPECT_FALSE(std::filesystem::exists(User() / "ANAL.CNT"));

    // Interactive: the message box.
    EXPECT_EQ(Run("M2/0/0/"), 1);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0], "Fatal Error - Possible load size limit exceeded");
}

// A config.ini that is there but cannot be used is named, with its line and
// the capacity used, and the run goes on with it; a fraction is never rounded.
TEST_F(PrepMainTest, AnUnreadableCapacityIsNamedWithTheValueUsed)
{
    tmp.Write("user/config.ini", "Load entries,2.5\r\nElements,100\r\n");
    WriteModelText(".L2", {"SEFO,1,5", "SEFO,2,6", "SEFO,4,7"});
    // Every entry is taken; the solver reads none of them (named as not
    // applied), so the case applies no load.
    EXPECT_EQ(Run("2/0/0/"), common::kCaseWithoutLoadStatus);
    const std::string log = ReadModelFile(".LOG");
    EXPECT_EQ(
        log.substr(0, log.find("\r\n")),
        "QUENLAP  config.ini line 1: \"2.5\" is not a whole number: the load entry capacity 5000 is used");
    EXPECT_EQ(log.find("Load List Full"), std::string::npos) << log;
}

TEST_F(PrepMainTest, DroppedRecordsAreReportedAndTheRestIsPrepared)
{
    WriteModelText(".L3", {"NF,0,5", "NF,99999,5", "NF,1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20",
                           "NF,1E39,1", "NF,2,5", "LSUM, 5, 0, 0"});
    ASSERT_EQ(Run("M3/0/0/"), common::kLoadsNotAppliedStatus);
    EXPECT_EQ(
        ReadModelFile(".LOG"),
        "QUENLAP  Load Case 3 4 Record(s) Dropped: 2 Label Out of Range, 1 More than 20 Fields, 1 Value Too "
        "Large\r\n"
        "QUENLAP  Load Case 3 Line 1 Label Out of Range: NF,0,5\r\n"
        "QUENLAP  Load Case 3 Line 2 Label Out of Range: NF,99999,5\r\n"
        "QUENLAP  Load Case 3 Line 3 More than 20 Fields: "
        "NF,1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n"
        "QUENLAP  Load Case 3 Line 4 Value Too Large: NF,1E39,1\r\n"
        "QUENLAP  Load Case 3  4 Load(s) Not Applied: NF 0, NF 99999, NF 1, NF 1E39\r\n");
    // Only NF,2,5 reached the prepared file.
    const std::string one = ReadModelFile(".13");
    const std::size_t section3 = 4 * 54 + 12;
    EXPECT_EQ(one.substr(section3, 4 + 32), Bytes().F32(1).F32(2).F32(5).Zeros(6 * 4).Str());
    EXPECT_EQ(ReadModelFile(".#3").substr(0, 10), " 5  0  0\r\n");
}

// A case applies a load only by what the solver reads and acts on: an
// element's initial force and a couple's displacement (which the solver does
// not read) and a node at the ambient temperature move nothing, and a case of
// them alone is said to apply none; beside a load that acts, a record the
// solver does not read is a load not applied.
TEST_F(PrepMainTest, ACaseOfLoadsThatMoveNothingAppliesNone)
{
    struct Row {
        std::vector<std::string> lines;
        int status;
        bool appliesNone;
    };
    const Row rows[] = {
        {{"CDISP,1,1,0.5"}, common::kCaseWithoutLoadStatus, true},
        {{"SEFO,1,5"}, common::kCaseWithoutLoadStatus, true},
        {{"AMBT,20", "NT,1,20"}, common::kCaseWithoutLoadStatus, true},
        {{"AMBT,20", "NT,1,21"}, 0, false},
        {{"CDISP,1,1,0.5", "NF,2,5"}, common::kLoadsNotAppliedStatus, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines.front());
        std::filesystem::remove(ModelFile(".LOG"));
        WriteModelText(".L5", row.lines);
        EXPECT_EQ(Run("M5/0/0/"), row.status);
        const std::string log = ReadModelFile(".LOG");
        EXPECT_EQ(log.find("QUENLAP  Load Case 5  Applies No Load") != std::string::npos, row.appliesNone)
            << log;
    }
}

TEST_F(PrepMainTest, EachEntryStartsWithoutTheAmbientTemperatureAndDescriptionOfTheLast)
{
    WriteModelText(".C3", {" 2 ", "1             1 ", "2             1 ", "Both"});
    WriteModelText(".L1", {"LDESC,First", "AMBT,20", "NT,1,50"});
    WriteModelText(".L2", {"NT,2,60"});
    prep::CaseDirectoryRecord old = Directory(2);
    old.Flags[1] = 1;
    old.Description = "Second as entered";
    prep::WriteCaseRecord(ModelPath(), 2, old);

    ASSERT_EQ(Run("MC3/0/0/"), 0);
    EXPECT_EQ(AnalCnt(), ExpectedAnalCnt(ModelPath() + ".C3", " 0 ", " 0 ", " 0 ", "0"));
    EXPECT_EQ(ReadModelFile(".1F1"), Bytes().I16(0).I16(1).F32(20).I16(1).F32(50).Str());
    EXPECT_EQ(ReadModelFile(".1F2"), Bytes().I16(0).I16(1).F32(0).I16(2).F32(60).Str());
    EXPECT_EQ(common::RTrim(Directory(1).Description), "First");
    EXPECT_EQ(common::RTrim(Directory(2).Description), "Second as entered");
    EXPECT_EQ(Directory(1).Flags[2], 1);
    EXPECT_EQ(Directory(2).Flags[2], 1);
    EXPECT_FALSE(ModelFileExists(".CR"));
}

TEST_F(PrepMainTest, StaleScratchFilesDoNotJoinTheLoads)
{
    tmp.Write("models/FRAME.~SCF", " 1 \r\n99\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    WriteModelText(".L6", {"NF,2,1"});
    ASSERT_EQ(Run("M6/0/0/"), 0);
    const std::string one = ReadModelFile(".16");
    EXPECT_EQ(one.substr(4 * 54 + 12, 8), Bytes().F32(1).F32(2).Str());
}

TEST_F(PrepMainTest, RigidLinkWarningsWaitForNobodyInABatchRun)
{
    // Element 3 is a rigid link from node 4: a force there gives a warning; a
    // displacement there, which the link's other end moves, is named not
    // applied; the case is still prepared.
    WriteModelText(".L8", {"NF,4,1", "ND,4,0,0.5", "NF,1,2"});
    // Added mass for elements 1 and 2 only.
    tmp.Write("models/FRAME.WMass", Bytes().I32(2).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).Str());
    ASSERT_EQ(Run("8/0/0/"), common::kLoadsNotAppliedStatus);
    const std::string warning = "QUENLAP  WARNING  Nodal Force Applied to Fore end of a rigid link E 3\r\n";
    EXPECT_EQ(
        ReadModelFile(".LOG"),
        warning +
            "QUENLAP  Load Case 8  Displacement at Node 4 Not Applied: the node is the fore end of rigid "
            "link E3, which moves it with the link's other end\r\n"
            "QUENLAP  Load Case 8  1 Load(s) Not Applied: Node 4\r\n");
    EXPECT_TRUE(prompter.Log().empty());
    EXPECT_EQ(ReadModelFile(".48"), Bytes().F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).Zeros(24).Str());

    ASSERT_EQ(Run("M8/0/0/"), common::kLoadsNotAppliedStatus);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0], "WARNING  Nodal Force Applied to Fore end of a rigid link E 3");
}

TEST_F(PrepMainTest, NameFileLinesAreTakenWhole)
{
    const auto odd = tmp.Path() / "models, old";
    std::filesystem::create_directories(odd);
    for (const auto& e : std::filesystem::directory_iterator(Models())) {
        std::filesystem::copy_file(e.path(), odd / e.path().filename());
    }
    const std::string path = (odd / "FRAME").string();
    WriteNameFile("MODEL.NAM", path, "FRAME");
    tmp.Write("models, old/FRAME.L1", "NF,1,1\r\n");
    ASSERT_EQ(Run("M1/0/0/"), 0);
    EXPECT_TRUE(std::filesystem::exists(path + ".11"));
    EXPECT_EQ(AnalCnt().substr(0, path.size() + 2), path + "\r\n");
}

}  // namespace
