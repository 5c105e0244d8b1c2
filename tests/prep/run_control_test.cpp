// The texts of the run control: the error report of every kind and stage, the
// command-line fields, config.ini and the name files.
#include "prep/run_control.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <exception>

#include "common/errors.h"
#include "common/file_handle.h"
#include "common/run_lock.h"
#include "prep/prep_errors.h"
#include "tests/common/temp_folder.h"

namespace {

using prep::BuildErrorReport;

// The state behind the expected texts: CaseText and CaseSpec are both "12", so these tests cannot
// tell which of the two a message prints. ModelName ends up in the box title.
prep::PrepState CaseTwelve()
{
    prep::PrepState s;
    s.CaseSpec = "12";
    s.CaseText = "12";
    s.ModelName = "FRAME";
    return s;
}

// The box and the log are worded separately and compared to the last blank: the box has "Er 9 Li
// 305  Model", the log "Er 9  Li 305   Model". Aligning the spacing of one with the other breaks
// the match.
TEST(ErrorReportTest, MessagesAndLogLinesByKindAndStage)
{
    struct Case {
        int number, stage;
        const char* box;
        std::vector<std::string> log;
    };
    // Number and stage choose the text together. With 53, stage 305 names a load case, stages 26,
    // 35 and 38 name a combination, and these replace the general line in the log too. Stage 38
    // with 13 stays general. For 70 and 61 the box shows the cause alone, while the log puts the
    // cause first and the general line after it.
    const Case cases[] = {
        {9,
         305,
         "C 12 L12 Er 9 Li 305  Model or Data Error - Check Model & Re-Run\nPossible load size limit "
         "exceeded",
         {"Possible load size limit exceeded",
          "QUENLAP  C 12 L12 Er 9  Li 305   Model or Data Error - Check Model & Re-Run"}},
        {13,
         38,
         "C 12 L12 Er 13 Li 38  Model or Data Error - Check Model & Re-Run",
         {"QUENLAP  C 12 L12 Er 13  Li 38   Model or Data Error - Check Model & Re-Run"}},
        {70,
         305,
         "File in Use by another Running Application",
         {"QUENLAP File in Use by another Running Application",
          "QUENLAP  C 12 L12 Er 70  Li 305   Model or Data Error - Check Model & Re-Run"}},
        {61,
         500,
         "Disc Full",
         {"QUENLAP Disc Full",
          "QUENLAP  C 12 L12 Er 61  Li 500   Model or Data Error - Check Model & Re-Run"}},
        {53, 305, "Load Case  7  NOT Found", {"QUENLAP  Load Case 7 NOT Found "}},
        {53, 26, "Load Case Combination 12  NOT Found", {"QUENLAP  Load Case Combination 12 NOT Found "}},
        {53,
         35,
         "Load Case Combination or Combination in 12  NOT Found",
         {"QUENLAP  Load Case Combination or Combination in 12 NOT Found "}},
        {53, 38, "Load Case Combination 12  NOT Found", {"QUENLAP  Load Case Combination 12 NOT Found "}},
        // A missing file elsewhere gets the general message.
        {53,
         23,
         "C 12 L12 Er 53 Li 23  Model or Data Error - Check Model & Re-Run",
         {"QUENLAP  C 12 L12 Er 53  Li 23   Model or Data Error - Check Model & Re-Run"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " in " + std::to_string(c.stage));
        // The 7 differs from the state's 12 on purpose of telling them apart: "Load Case 7" in the
        // 53 at 305 row comes from this argument, the 12 elsewhere from the state.
        const prep::ErrorReport r = BuildErrorReport(CaseTwelve(), c.number, c.stage, 7);
        EXPECT_EQ(r.BoxText, c.box);
        EXPECT_EQ(r.BoxTitle, "Analysis Preparation: FRAME");
        EXPECT_EQ(r.LogLines, c.log);
    }
}

// A file that cannot be written for want of the right or in a read-only
// folder is said to be so; only a busy file or another run of the model is
// "in use".
TEST(ErrorReportTest, AFileThatCannotBeWrittenBlamesNoOtherProgram)
{
    // Exception pointers let one table hold FileError and RunInProgress without losing their
    // types. The errno value reaches FileError only through what FileErrorText returns, so the
    // difference between EACCES and EBUSY has to survive there.
    const std::pair<std::exception_ptr, int> cases[] = {
        {std::make_exception_ptr(common::FileError(common::FileErrorText("delete", "/m/ANAL.CNT", EROFS))),
         prep::kErrNoAccess},
        {std::make_exception_ptr(common::FileError(common::FileErrorText("write", "/m/F.CR", EACCES))),
         prep::kErrNoAccess},
        {std::make_exception_ptr(common::FileError(common::FileErrorText("write", "/m/F.CR", EBUSY))),
         prep::kErrInUse},
        {std::make_exception_ptr(common::RunInProgress("The model /m/F is being prepared")), prep::kErrInUse},
    };
    for (const auto& [error, number] : cases) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // The handler sees a std::exception reference, so ErrorNumberOf has to work out the
            // number from the object's real type. Catching by value would slice that type away.
            SCOPED_TRACE(e.what());
            EXPECT_EQ(prep::ErrorNumberOf(e), number);
        }
    }
    // This kind prints neither case nor stage, so zeros do for both.
    const prep::ErrorReport r = BuildErrorReport(CaseTwelve(), prep::kErrNoAccess, 0, 0);
    EXPECT_EQ(r.BoxText, "A file of the run cannot be written");
    EXPECT_EQ(r.BoxTitle, "Analysis Preparation: FRAME");
}

TEST(RunControlTest, CommandFields)
{
    struct Case {
        const char* args;
        std::vector<std::string> fields;
    };
    // A "/" closes a field, so "5/0/2/" and "5/0/2" both give three. Empty text still gives one
    // empty field, a leading "/" keeps its empty field, and whatever follows the fifth field is
    // dropped.
    const Case cases[] = {
        {"5/0/2/", {"5", "0", "2"}},
        {"7", {"7"}},
        {"", {""}},
        {"C3/0/0/", {"C3", "0", "0"}},
        {"5/0/2", {"5", "0", "2"}},  // text after the last "/" is a field too
        {"5/0/0/9", {"5", "0", "0", "9"}},
        {"5/1/2/3/4/5/6/", {"5", "1", "2", "3", "4"}},
        {"/1/", {"", "1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prep::SplitCommandFields(c.args), c.fields) << c.args;
    }
}

TEST(RunControlTest, RunListText)
{
    // The case number is padded with blanks to 14 columns: 1 digit and 13 blanks here, 4 digits
    // and 10 blanks below.
    EXPECT_EQ(prep::RunListText("5"), " 1 \r\n5" + std::string(13, ' ') + " 1 \r\nTemporary Run Comb\r\n");
    EXPECT_EQ(prep::RunListText("1234"),
              " 1 \r\n1234" + std::string(10, ' ') + " 1 \r\nTemporary Run Comb\r\n");
}

TEST(RunControlTest, LoadEntryCapacityFromConfigIni)
{
    testing_support::TempFolder tmp;
    struct Case {
        const char* text;  // nullptr: no file
        int capacity;
        const char* problem = "";  // what the run says of a file it does not use
    };
    // A value counts as whole by its amount, not its spelling: "1200." and "1.2E3" pass, "1200.6"
    // does not. A refused value falls back to 5000 with a reason. An absent file gives 5000
    // silently, but an empty one is reported.
    const Case cases[] = {
        {nullptr, 5000},
        {"Load entries,1200\r\nElements,100\r\n", 1200},
        {"\"Load, entries\",800\r\n", 800},
        {"Load entries,1200.\r\n", 1200},
        {"Load entries,1.2E3\r\n", 1200},
        {"Load entries,1200.6\r\n", 5000, "line 1: \"1200.6\" is not a whole number"},
        {"Load entries,abc\r\n", 5000, "line 1: \"abc\" is not a number"},
        {"Load entries,-3\r\n", 5000, "line 1: \"-3\" is negative"},
        {"Load entries,99999\r\n", 5000, "line 1: \"99999\" is outside the Integer range"},
        {"Load entries\r\n", 5000, "line 1: no value after the label"},
        {"", 5000, "ends before line 1"},
    };
    for (const Case& c : cases) {
        // Clears the previous row's file, so that a nullptr row meets no file wherever it stands
        // in the table. Removing an absent file is no error.
        std::filesystem::remove(tmp / "config.ini");
        if (c.text != nullptr) {
            tmp.Write("config.ini", c.text);
        }
        // The preset text proves that the call empties the string when there is nothing to report;
        // left untouched, it would fail the comparison with "".
        std::string problem = "unset";
        EXPECT_EQ(prep::ReadLoadEntryCapacity(tmp / "config.ini", &problem), c.capacity)
            << (c.text ? c.text : "(none)");
        EXPECT_EQ(problem, c.problem) << (c.text ? c.text : "(none)");
    }
}

TEST(RunControlTest, NameFileLinesAreWhole)
{
    testing_support::TempFolder tmp;
    struct Case {
        const char* text;
        const char* path;
        const char* name;
    };
    // A comma does not split a line, outer quotes are taken off, and blanks survive only inside
    // quotes. Lines after the second are ignored, a bare "\n" ends a line as well, and a missing
    // second line leaves the name empty.
    const Case cases[] = {
        {"/u/models/frame\r\nframe\r\n/u/models\r\n", "/u/models/frame", "frame"},
        {"/u/models, old/frame\r\nframe, 2\r\n", "/u/models, old/frame", "frame, 2"},
        {"\"/u/a, b/frame\"\r\n\" padded \"\r\n", "/u/a, b/frame", " padded "},
        {"  /u/m/frame  \n", "/u/m/frame", ""},
    };
    for (const Case& c : cases) {
        tmp.Write("MODEL.NAM", c.text);
        const prep::NameFileFields f = prep::ReadModelNameFile(tmp / "MODEL.NAM");
        EXPECT_EQ(f.ModelPath, c.path);
        EXPECT_EQ(f.ModelName, c.name);
    }
    // The path line is required, unlike the name line: an empty file throws.
    tmp.Write("MODEL.NAM", "");
    EXPECT_THROW(prep::ReadModelNameFile(tmp / "MODEL.NAM"), prep::PrepError);
    try {
        prep::ReadModelNameFile(tmp / "NONE.NAM");
        // Reached only if the absent file raised nothing. EXPECT_THROW would check the type but
        // not the number.
        ADD_FAILURE();
    } catch (const prep::PrepError& e) {
        EXPECT_EQ(e.Number(), prep::kErrNotFound);
    }
}

}  // namespace
