// The solution chain with a stand-in program under the name of every program
// of the chain: the command lines of each type, the strict order, the stops
// on a failed or missing program and on Close.
#include "app/run/solution_chain.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/run/run_commands.h"
#include "common/prepared_loads.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace run;

struct LogLine {
    std::string program, args, folder;
    long long start = 0, end = 0;
};

class ChainFixture : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        store.ModelPath = (user / "frame").string();
        for (const char* p : {"Quenlap", "Brevost", "Calvery", "Stakmere", "Gorrand", "Tessaly"}) {
            fs::copy_file(KESTRAV_CHAIN_STUB, program / p);
        }
    }

    // Ticks until the chain ends (at most about 10 s).
    void RunToEnd(SolutionChain& chain)
    {
        for (int i = 0; i < 1000 && chain.Running(); ++i) {
            chain.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(chain.Running());
    }

    // Waits until the program's log line is there (the post-processor is not awaited).
    std::vector<LogLine> Log(std::size_t atLeast = 0)
    {
        std::vector<LogLine> lines;
        for (int i = 0; i < 500; ++i) {
            lines.clear();
            std::istringstream in(ReadText(user / "chain.log"));
            LogLine l;
            while (in >> l.program >> l.args >> l.folder >> l.start >> l.end) {
                lines.push_back(l);
            }
            if (lines.size() >= atLeast) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    ProcessLauncher launcher;
};

TEST_F(ChainFixture, CommandLinesOfEachTypeInStrictOrder)
{
    struct Case {
        std::int32_t type;
        const char* caseText;
        bool soft;
        const char* solver;
        const char* post;
    };
    const Case cases[] = {
        {5, "12", false, "Brevost", "M12"},
        {3, "C4", true, "Gorrand", "M4"},
        {0, "P2", false, "Calvery", "M2"},
        {2, "7", false, "Stakmere", "M7"},
    };
    const fs::path here = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solver);
        fs::remove(user / "chain.log");
        SolutionChain chain(*session, launcher);
        const std::string args = AnalysisArgumentString(c.caseText, c.soft, 0, c.type);
        ASSERT_TRUE(chain.Start({c.type, args, PostProcessorCase(c.caseText, c.type, false)}));
        EXPECT_EQ(chain.StageText(), "Preparing loads - Quenlap");
        RunToEnd(chain);
        EXPECT_EQ(chain.Outcome(), "Solution complete - Tessaly started");
        const auto log = Log(3);
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].program, "Quenlap");
        // The model travels on the command lines, never through MODEL.NAM.
        const std::string model = "|--model=" + store.ModelPath;
        EXPECT_EQ(log[0].args, "M" + args + model);
        EXPECT_EQ(log[1].program, c.solver);
        EXPECT_EQ(log[1].args, args + model);
        EXPECT_EQ(log[2].program, "Tessaly");
        EXPECT_EQ(log[2].args, c.post);
        for (const LogLine& l : log) {
            EXPECT_EQ(l.folder, user.string());
        }
        // Each starts only after the one before it has ended.
        EXPECT_GT(log[1].start, log[0].end);
        EXPECT_GT(log[2].start, log[1].end);
        // The console output stays beside the run.
        EXPECT_EQ(ReadText(store.ModelPath + "." + c.solver + ".OUT"),
                  std::string(c.solver) + " console line 1\n" + c.solver + " console line 2\n");
    }
    EXPECT_EQ(fs::current_path(), here);  // the main program's folder never changes
}

TEST_F(ChainFixture, FailedPreparationStopsTheChainAndSaysWhy)
{
    // Without a run control file nothing was prepared and the solver never
    // starts; a stale control file is removed first. The message sends the
    // user to the log only when this run named a failed case there; a run
    // that stopped before its cases (a missing case file) wrote none, and its
    // console says why. The log is appended to, so its earlier lines do not count.
    const std::string head = "Quenlap ended with status 1 - the loads were not prepared.\n\n";
    const std::string failedLine = "QUENLAP  Load Case 7 NOT prepared - no case file\r\n";
    const std::string console = "Quenlap console line 1\nQuenlap console line 2";
    struct Case {
        const char* name;
        std::string logBefore, logDuring, message;
    };
    const Case cases[] = {
        {"no log", "", "", head + console},
        {"failed case of an earlier run", failedLine, "", head + console},
        {"log without a failed case", "", "QUENLAP  dropped record\r\n", head + console},
        {"failed case of this run", failedLine, failedLine, head + "See " + store.ModelPath + ".LOG"},
    };
    WriteText(user / "Quenlap.status", "1");
    WriteText(user / "Quenlap.sleep", "100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(user / "chain.log");
        fs::remove(user / "frame.LOG");
        if (!c.logBefore.empty()) {
            WriteText(user / "frame.LOG", c.logBefore);
        }
        WriteText(user / "frame.CNT", "stale\r\n");
        WriteText(user / "ANAL.CNT", "another run's\r\n");
        const std::size_t shown = prompter.Messages().size();
        SolutionChain chain(*session, launcher);
        ASSERT_TRUE(chain.Start({5, "7/0/0/", "7"}));
        if (!c.logDuring.empty()) {
            WriteText(user / "frame.LOG", c.logBefore + c.logDuring);
        }
        RunToEnd(chain);
        EXPECT_FALSE(fs::exists(user / "frame.CNT"));
        EXPECT_TRUE(fs::exists(user / "ANAL.CNT"));  // another run's control file is not touched
        EXPECT_EQ(chain.Outcome(), "Stopped - Quenlap ended with status 1");
        ASSERT_EQ(prompter.Messages().size(), shown + 1);
        EXPECT_EQ(prompter.Messages().back(), c.message);
        EXPECT_EQ(Log(1).size(), 1u);
    }
}

TEST_F(ChainFixture, PartlyPreparedRunOffersTheOtherCases)
{
    // The stand-in cannot write the control file itself: a preparation that takes a
    // moment lets the test put one there while it runs, as a run that
    // prepared some cases leaves it.
    WriteText(user / "Quenlap.status", "1");
    WriteText(user / "Quenlap.sleep", "300");
    for (common::Answer answer : {common::Answer::No, common::Answer::Yes}) {
        fs::remove(user / "chain.log");
        SolutionChain chain(*session, launcher);
        chain.SetPostProcessing(false);
        ASSERT_TRUE(chain.Start({5, "C1/0/0/", "C1"}));
        WriteText(user / "frame.CNT", "control\r\n");
        prompter.QueueAnswer(answer);
        RunToEnd(chain);
        const auto log = Log(answer == common::Answer::Yes ? 2 : 1);
        EXPECT_EQ(log.size(), answer == common::Answer::Yes ? 2u : 1u);
        // A combination's end names how its figures are formed.
        const std::string expected =
            answer == common::Answer::Yes
                ? "Solution complete - Brevost ended normally - Combination C1: its load "
                  "cases solved, each on its own."
                : "Stopped - Quenlap ended with status 1";
        EXPECT_EQ(chain.Outcome(), expected);
    }
    EXPECT_TRUE(Asked("Solve the cases that were prepared?"));
}

TEST_F(ChainFixture, ACombinationOfANonLinearRunSaysItsResultsDoNotAdd)
{
    // P-delta or tension-only members: the cases' results do not superpose,
    // and the end of the run says so in place of how to add them.
    struct Row {
        const char* upt;  // none when empty
        bool nonLinear;
    };
    const Row rows[] = {{"", false},
                        {"0\r\n0\r\n1E-05\r\n20\r\n", false},
                        {"1\r\n0\r\n1E-05\r\n20\r\n", true},
                        {"0\r\n1\r\n1E-05\r\n20\r\n", true}};
    for (const Row& row : rows) {
        fs::remove(user / "frame.UPT");
        if (*row.upt != '\0') {
            WriteText(user / "frame.UPT", row.upt);
        }
        prompter = common::ScriptedPrompter();
        SolutionChain chain(*session, launcher);
        chain.SetPostProcessing(false);
        ASSERT_TRUE(chain.Start({5, "C1/0/0/", "C1"}));
        RunToEnd(chain);
        ASSERT_FALSE(prompter.Messages().empty()) << row.upt;
        const std::string m = prompter.Messages().back();
        EXPECT_EQ(m.find("superposition does not hold") != std::string::npos, row.nonLinear) << row.upt << m;
        EXPECT_EQ(m.find("formed from the processed results") != std::string::npos, !row.nonLinear)
            << row.upt << m;
    }
}

TEST_F(ChainFixture, ASecondChainOfTheModelIsRefusedUntilTheFirstHasEnded)
{
    // The first chain holds the model from its preparation to its solver's
    // end: a second one, from another window, lands nowhere in between.
    WriteText(user / "Quenlap.sleep", "200");
    SolutionChain first(*session, launcher);
    first.SetPostProcessing(false);
    ASSERT_TRUE(first.Start({5, "1/0/0/", "1"}));
    SolutionChain second(*session, launcher);
    EXPECT_FALSE(second.Start({5, "2/0/0/", "2"}));
    EXPECT_EQ(second.Outcome(), "Stopped - File in Use by another Running Application");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find(store.ModelPath), std::string::npos);
    RunToEnd(first);
    EXPECT_EQ(first.Outcome(), "Solution complete - Brevost ended normally");
    SolutionChain third(*session, launcher);
    third.SetPostProcessing(false);
    EXPECT_TRUE(third.Start({5, "2/0/0/", "2"}));
    RunToEnd(third);
    EXPECT_EQ(Log(4).size(), 4u);
}

TEST_F(ChainFixture, FailedSolverQuotesItsConsoleAndNoPostProcessor)
{
    WriteText(user / "Brevost.status", "1");
    SolutionChain chain(*session, launcher);
    ASSERT_TRUE(chain.Start({5, "12/0/0/", "12"}));
    RunToEnd(chain);
    EXPECT_EQ(chain.Outcome(), "Stopped - Brevost ended with status 1");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0],
              "Brevost ended with status 1.\n\nBrevost console line 1\nBrevost console line 2");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Log(2).size(), 2u);
}

TEST_F(ChainFixture, ASolverThatWentPastACaseItCouldNotSolveEndsNotCompleteNamingItsLastLine)
{
    // The solver's status for a run that solved some cases and not others:
    // not "Stopped", and the status line quotes the solver's closing line.
    WriteText(user / "Brevost.status", std::to_string(common::kCaseNotSolvedStatus));
    SolutionChain chain(*session, launcher);
    chain.SetPostProcessing(false);
    ASSERT_TRUE(chain.Start({5, "C4/0/0/", "C4"}));
    RunToEnd(chain);
    EXPECT_EQ(chain.Outcome(),
              "Solution NOT complete - Brevost ended with status 3 - Brevost console line 2");
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0],
              "Brevost ended with status 3.\n\nBrevost console line 1\nBrevost console line 2");
}

TEST_F(ChainFixture, ALoadTheSolverLeavesOutMakesTheRunNotComplete)
{
    // The solver names a load the options it solves with leave out (an
    // initial strain without P-delta) in the preparation's form: the end of
    // the run quotes it and does not call the solution complete.
    const std::string line =
        "** Load Case 1  1 Load(s) Not Applied: ESTR 3 - an initial strain (ESTR) acts in a P-delta run only";
    WriteText(user / "Brevost.say", line + "\n");
    SolutionChain chain(*session, launcher);
    chain.SetPostProcessing(false);
    ASSERT_TRUE(chain.Start({5, "1/0/0/", "1"}));
    RunToEnd(chain);
    EXPECT_EQ(chain.Outcome().rfind("Solution NOT complete - Brevost ended normally", 0), 0u)
        << chain.Outcome();
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_NE(prompter.Messages().back().find(line), std::string::npos) << prompter.Messages().back();
}

TEST_F(ChainFixture, ARunThatLeftALoadNotAppliedGoesOnAndEndsNotComplete)
{
    // The preparation's or the solver's status for a run that went to its end
    // but left a load not applied is no stop: the solver runs and the results
    // stand, and the end never calls the solution complete. A summary line of
    // the preparation says the same whatever its status.
    const std::string prepLine = "QUENLAP  Load Case 1  1 Load(s) Not Applied: UDL 9";
    const std::string solverLine =
        "** Load Case 1  1 Load(s) Not Applied: ESTR 3 - an initial strain (ESTR) acts in a P-delta run only";
    const std::string four = std::to_string(common::kLoadsNotAppliedStatus);
    struct Row {
        const char* what;
        std::string quenlapStatus, quenlapSays, brevostStatus, brevostSays;
        bool post;  // the post-processor follows, and is missing
        std::string outcome;
        std::string said;  // in the last message
    };
    const Row rows[] = {
        {"the preparation's status", four, prepLine, "0", "", false,
         "Solution NOT complete - Brevost ended normally - Load Case 1  1 Load(s) Not Applied: UDL 9",
         "Load Case 1  1 Load(s) Not Applied: UDL 9"},
        {"the preparation's summary line", "0", prepLine, "0", "", false,
         "Solution NOT complete - Brevost ended normally - Load Case 1  1 Load(s) Not Applied: UDL 9",
         "Load Case 1  1 Load(s) Not Applied: UDL 9"},
        {"the solver's status", "0", "", four, solverLine, false,
         "Solution NOT complete - Brevost ended with status " + four + " - " + solverLine, solverLine},
        {"the solver's status with its last line", "0", "", four, "", false,
         "Solution NOT complete - Brevost ended with status " + four + " - Brevost console line 2",
         "Brevost console line 2"},
        {"the preparation's status, the post-processor missing", four, prepLine, "0", "", true,
         "Solution NOT complete - Tessaly NOT found - Load Case 1  1 Load(s) Not Applied: UDL 9",
         "The solution itself ended, but is not complete:\n\nLoad Case 1  1 Load(s) Not Applied: UDL 9"},
    };
    fs::remove(program / "Tessaly");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove(user / "chain.log");
        WriteText(user / "Quenlap.status", row.quenlapStatus);
        WriteText(user / "Quenlap.say", row.quenlapSays.empty() ? "" : row.quenlapSays + "\n");
        WriteText(user / "Brevost.status", row.brevostStatus);
        WriteText(user / "Brevost.say", row.brevostSays.empty() ? "" : row.brevostSays + "\n");
        prompter = common::ScriptedPrompter();
        SolutionChain chain(*session, launcher);
        chain.SetPostProcessing(row.post);
        ASSERT_TRUE(chain.Start({5, "1/0/0/", "1"}));
        RunToEnd(chain);
        EXPECT_EQ(chain.Outcome(), row.outcome);
        EXPECT_EQ(Log(2).size(), 2u);  // the solver ran
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_NE(prompter.Messages().back().find(row.said), std::string::npos) << prompter.Messages().back();
        EXPECT_EQ(prompter.Messages().back().find("The solution itself is complete"), std::string::npos)
            << prompter.Messages().back();
    }
}

TEST_F(ChainFixture, ANodeHeldByAxialForcesAloneIsSaidAtTheEnd)
{
    // A P-delta case whose node only the axial forces of its members hold is
    // solved: the window quotes the solver's warning, and the run stays
    // complete.
    const std::string line =
        "** Warning Load case 1: Node 2 in direction Y has no elastic stiffness and is held by the axial "
        "forces of its members alone (element 1 turns by 0.500E-02 rad): its figures hold while the members "
        "there turn little";
    WriteText(user / "Brevost.say", line + "\n");
    SolutionChain chain(*session, launcher);
    chain.SetPostProcessing(false);
    ASSERT_TRUE(chain.Start({5, "1/0/0/", "1"}));
    RunToEnd(chain);
    EXPECT_EQ(chain.Outcome().rfind("Solution complete - Brevost ended normally - ** Warning Load case 1", 0),
              0u)
        << chain.Outcome();
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_NE(prompter.Messages().back().find(line), std::string::npos) << prompter.Messages().back();
}

TEST_F(ChainFixture, MissingProgramsAreNamed)
{
    // A missing solver stops the chain; a missing post-processor leaves a
    // complete solution.
    fs::remove(program / "Gorrand");
    fs::remove(program / "Tessaly");
    SolutionChain chain(*session, launcher);
    ASSERT_TRUE(chain.Start({3, "1/0/0/0/1/", "1"}));
    RunToEnd(chain);
    EXPECT_EQ(chain.Outcome(), "Stopped - Gorrand NOT found");
    EXPECT_EQ(prompter.Messages().back(), "Application NOT Found\n\n" + (program / "Gorrand").string());

    SolutionChain second(*session, launcher);
    ASSERT_TRUE(second.Start({5, "1/0/0/", "1"}));
    RunToEnd(second);
    EXPECT_EQ(second.Outcome(), "Solution complete - Tessaly NOT found");
    EXPECT_EQ(prompter.Messages().back(), "Application NOT Found\n\n" + (program / "Tessaly").string() +
                                              "\n\nThe solution itself is complete.");

    fs::remove(program / "Quenlap");
    SolutionChain third(*session, launcher);
    EXPECT_FALSE(third.Start({5, "1/0/0/", "1"}));
    EXPECT_EQ(third.Outcome(), "Stopped - Quenlap NOT found");
}

TEST_F(ChainFixture, CloseDuringPreparationStartsNothingMore)
{
    WriteText(user / "Quenlap.sleep", "200");
    SolutionChain chain(*session, launcher);
    ASSERT_TRUE(chain.Start({5, "12/0/0/", "12"}));
    chain.Tick();
    chain.Stop();
    EXPECT_FALSE(chain.Running());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    chain.Tick();
    const auto log = Log(1);
    ASSERT_EQ(log.size(), 1u);  // the preparation ran on to its end; nothing followed it
    EXPECT_EQ(log[0].program, "Quenlap");
}

TEST_F(ChainFixture, PostProcessingChoiceCountsAsTheSolverStarts)
{
    WriteText(user / "Quenlap.sleep", "100");
    SolutionChain chain(*session, launcher);
    ASSERT_TRUE(chain.Start({5, "12/0/0/", "12"}));
    chain.SetPostProcessing(false);  // cleared while the preparation runs
    RunToEnd(chain);
    EXPECT_EQ(chain.Outcome(), "Solution complete - Brevost ended normally");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Log(2).size(), 2u);
}

}  // namespace
