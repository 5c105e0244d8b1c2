// The built Quenlap program, run as the main program runs it: headless, from
// the per-user settings, with its exit status telling success from failure.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/process.h"
#include "prep_test_support.h"

namespace {

namespace fs = std::filesystem;

class QuenlapProgramTest : public prep_testing::PrepFixture {
protected:
    void SetUp() override
    {
        PrepFixture::SetUp();
        const fs::path config = tmp.Path() / "config";
        fs::create_directories(config);
        tmp.Write("config/user.ini",
                  "[Setup]\nFiles1=" + User().string() + "\nFiles2=" KESTRAV_PROGRAM_DIR "\n");
        ::setenv("KESTRAV_CONFIG_HOME", config.c_str(), 1);
        // No window and no message box may wait for a person.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    int RunProgram(const std::string& args)
    {
        const fs::path program = fs::path(KESTRAV_PROGRAM_DIR) / "Quenlap";
        if (!common::ProgramPresent(program)) {
            ADD_FAILURE() << "build the Quenlap target first: " << program;
            return -1;
        }
        return common::ChildProcess::Start(program, {args}, tmp.Path()).Wait();
    }
};

TEST_F(QuenlapProgramTest, MissingCaseFailsWithALogLine)
{
    EXPECT_NE(RunProgram("12/0/0/"), 0);
    EXPECT_EQ(ReadModelFile(".LOG"), "QUENLAP  Load Case 12 NOT Found \r\n");
    EXPECT_FALSE(fs::exists(User() / "ANAL.CNT"));

    EXPECT_NE(RunProgram("M12/0/0/"), 0);
    EXPECT_FALSE(fs::exists(User() / "ANAL.CNT"));
}

TEST_F(QuenlapProgramTest, PreparedCaseSucceedsHeadless)
{
    WriteModelText(".L12", {"LDESC,Twelve", "NF,2,0,-5"});
    EXPECT_EQ(RunProgram("M12/0/0/"), 0);
    EXPECT_EQ(AnalCnt(), ModelPath() + "\r\n" + ModelPath() + ".CR\r\n 0 \r\n 0 \r\n 0 \r\n0\r\n");
    EXPECT_TRUE(ModelFileExists(".112"));
    EXPECT_TRUE(ModelFileExists(".1F12"));
    EXPECT_EQ(ReadModelFile(".#12").substr(0, 9), " 0 -5  0\r");
}

}  // namespace
