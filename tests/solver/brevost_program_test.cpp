// The built Brevost program, run as the main program runs it: from the user
// folder named by the per-user settings, without a terminal on its standard
// input, its exit status telling success from failure.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>

#include "common/process.h"
#include "solver_test_model.h"

namespace {

using namespace solver_testing;

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs Brevost in the folder with standard input from /dev/null; a run that
// waited for a key would be ended by the time limit (status 124).
ProgramRun RunBrevost(const SolverFolder& folder)
{
    const fs::path program = fs::path(KESTRAV_PROGRAM_DIR) / "Brevost";
    ProgramRun run;
    if (!common::ProgramPresent(program)) {
        ADD_FAILURE() << "build the Brevost target first: " << program;
        return run;
    }
    const fs::path config = folder.User() / "config";
    fs::create_directories(config);
    std::ofstream(config / "user.ini") << "[Setup]\nFiles1=" << folder.User().string() << "\n";
    const fs::path out = folder.User() / "stdout.txt";
    const fs::path err = folder.User() / "stderr.txt";
    const std::string command = "cd '" + folder.User().string() + "' && KESTRAV_CONFIG_HOME='" +
                                config.string() + "' timeout 60 '" + program.string() + "' < /dev/null > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = testing_support::TempFolder::Read(out);
    run.err = testing_support::TempFolder::Read(err);
    return run;
}

TEST(BrevostProgram, SolvesTheCasesOfTheRunList)
{
    SolverFolder folder;
    folder.WriteModel(Cantilever());
    TestCase c;
    c.loads = {{3, {0, -1, 0, 0, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteCase("2", c);
    folder.WriteRunControl({"1", "2"});
    const ProgramRun run = RunBrevost(folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("LINEAR STRUCTURAL ANALYSIS"), std::string::npos);
    EXPECT_NE(run.out.find(" READING CONNECTIVITY"), std::string::npos);
    EXPECT_NE(run.out.find(" READING LOAD CASE 2   "), std::string::npos);
    EXPECT_NE(run.out.find(" MAXIMUM MODEL FRONT WIDTH="), std::string::npos);
    EXPECT_EQ(run.err, "");
    // The case scratch files are gone, the reduced equations too (FACMODE 0).
    EXPECT_FALSE(fs::exists(folder.ModelFile(".~T7")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".~T3")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".XF2")));
}

TEST(BrevostProgram, NonConvergenceWarnsAndEndsNormally)
{
    // P-delta with a tolerance of 0 and a limit of 2 passes: the second pass
    // still changes, so the run warns; the results stand and nothing waits.
    SolverFolder folder;
    folder.WriteModel(Cantilever());
    TestCase c;
    c.loads = {{3, {-10, -1, 0, 0, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"});
    folder.WriteText("FRAME.UPT", "1\r\n0\r\n0\r\n2\r\n");
    const ProgramRun run = RunBrevost(folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("  Iteration No =  2  MaxDisp="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" ** Warning Soln not converged within MAXno of Iterations"), std::string::npos);
    EXPECT_EQ(run.out.find("Hit Return"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder.ModelFile(".R1")));
    EXPECT_TRUE(fs::exists(folder.ModelFile(".RAF1")));
}

TEST(BrevostProgram, EveryReportedErrorEndsWithANonZeroStatus)
{
    struct Case {
        const char* what;
        std::function<void(SolverFolder&)> set;
        const char* message;
    };
    const Case cases[] = {
        {"no run control", [](SolverFolder&) {}, " No Load Case Defined "},
        {"front too wide",
         [](SolverFolder& f) {
             f.WriteRunControl({"1"});
             f.WriteModuleLimits(8);
         },
         "Model wavefront too large: Try Wavefront Optimiser"},
        {"missing load case", [](SolverFolder& f) { f.WriteRunControl({"9"}); }, "FRAME.19"},
        {"missing model header",
         [](SolverFolder& f) {
             f.WriteRunControl({"1"});
             fs::remove(f.ModelFile(".XSZ"));
         },
         "FRAME.XSZ"},
        {"mechanism",
         [](SolverFolder& f) {
             TestModel m = Cantilever();
             m.restraints.clear();
             f.WriteModel(m);
             f.WriteRunControl({"1"});
         },
         "Possibly El "},
    };
    for (const Case& c : cases) {
        SolverFolder folder;
        folder.WriteModel(Cantilever());
        folder.WriteCase("1", {});
        c.set(folder);
        const ProgramRun run = RunBrevost(folder);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_EQ(run.out.find("Hit Return"), std::string::npos) << c.what;
    }
}

}  // namespace
