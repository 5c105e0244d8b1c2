// The built Brevost program, run as the main program runs it: from the user
// folder named by the per-user settings, without a terminal on its standard
// input, its exit status telling success from failure.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "common/model_names.h"
#include "common/prepared_loads.h"
#include "common/process.h"
#include "common/run_lock.h"
#include "solver/driver/solver_main.h"
#include "solver_test_model.h"

namespace {

using namespace solver_testing;

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs Brevost in the folder with standard input from /dev/null; a run that
// waited for a key would be ended by the time limit (status 124).
ProgramRun RunBrevost(const SolverFolder& folder, const std::string& arguments = {})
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
                                config.string() + "' timeout 60 '" + program.string() + "' " + arguments +
                                " < /dev/null > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = testing_support::TempFolder::Read(out);
    run.err = testing_support::TempFolder::Read(err);
    return run;
}

// The cantilever and a run of one case, case 1, with a load at its tip.
void WriteTipLoadRun(SolverFolder& folder)
{
    folder.WriteModel(Cantilever());
    TestCase tip;
    tip.loads = {{3, {-10, -1, 0, 0, 0, 0}}};
    folder.WriteCase("1", tip);
    folder.WriteRunControl({"1"});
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
    // The case scratch files are gone, the reduced equations too (FACMODE 0),
    // and with them the condensation records no later run can use.
    EXPECT_FALSE(fs::exists(folder.ModelFile(".~T7")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".~T3")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".XF2")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".~T9")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".XDAT10")));
}

TEST(BrevostProgram, NonConvergenceWarnsAndSaysSoInItsStatus)
{
    // P-delta with a tolerance of 0 and a limit of 2 passes: the second pass
    // still changes, so the run warns and is no success; the results of the
    // last pass stand and nothing waits. The axial load is below the
    // buckling load of the cantilever (4.6 N).
    SolverFolder folder;
    folder.WriteModel(Cantilever());
    TestCase c;
    c.loads = {{3, {-2, -1, 0, 0, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"});
    folder.WriteText("FRAME.UPT", "1\r\n0\r\n0\r\n2\r\n");
    const ProgramRun run = RunBrevost(folder);
    EXPECT_EQ(run.status, solver::kNotConverged) << run.err;
    EXPECT_NE(run.out.find("  Iteration No =  2  MaxDisp="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" ** Warning Soln not converged within MAXno of Iterations"), std::string::npos);
    // The warning names the case that did not converge.
    EXPECT_NE(run.out.find("Load cases not converged: 1"), std::string::npos) << run.out;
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

TEST(BrevostProgram, BadPipeBendsStopWithTheirMessageAndNoResults)
{
    // A quarter bend of radius 2 from node 1 to node 2 about its centre,
    // node 3; each case spoils it in one way.
    struct Case {
        const char* what;
        std::function<void(TestModel&)> spoil;
        const char* message;
    };
    const auto inLine = [](TestModel& m) {
        m.nodes[1] = {3, 0, 0};
        m.nodes[2] = {1, 0, 0};
    };
    const Case cases[] = {
        {"type 2 with its nodes in one line",
         [&](TestModel& m) {
             inLine(m);
             m.lines[0].type = 2;
         },
         "ERROR IN BEND TRANS"},
        {"type 3 with its nodes in one line", inLine, "ZERO CHORD LENGTH IN BEND"},
        {"no third node", [](TestModel& m) { m.lines[0].n3 = 0; }, "ERROR IN BEND TRANS"},
        {"chord longer than the diameter", [](TestModel& m) { m.lines[0].offsets[0] = 1; },
         "BEND CHORD LONGER"},
        {"tiny angle",
         [](TestModel& m) {
             m.nodes[1] = {2e-5f, 0, 0};
             m.nodes[2] = {0, 1000, 0};
             m.lines[0].offsets[0] = 1000;
             m.lines[0].ea = 1e12f;
             m.lines[0].eiy = m.lines[0].eiz = 1e8f;
         },
         "ERROR INVERTING BEND STIFFNESS MATRIX"},
    };
    for (const Case& c : cases) {
        TestModel m;
        m.nodes = {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        m.restraints = {{1}};
        TestLine bend;
        bend.n1 = 1;
        bend.n2 = 2;
        bend.n3 = 3;
        bend.type = 3;
        bend.offsets = {2, 0.3f, 0.3f, 0.01f, 12, 2e5f};  // R, OD, nu, wall, mass, E
        m.lines = {bend};
        c.spoil(m);
        SolverFolder folder;
        folder.WriteModel(m);
        folder.WriteCase("1", {});
        folder.WriteRunControl({"1"});
        const ProgramRun run = RunBrevost(folder);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(" Element"), std::string::npos) << c.what << "\n" << run.err;
        EXPECT_FALSE(fs::exists(folder.ModelFile(".R1"))) << c.what;
        EXPECT_EQ(run.out.find("Hit Return"), std::string::npos) << c.what;
    }
}

}  // namespace

namespace {

TestLine Member(std::int16_t a, std::int16_t b, float ea, float ei, float gj)
{
    TestLine l;
    l.n1 = a;
    l.n2 = b;
    l.ea = ea;
    l.eiy = ei;
    l.eiz = ei;
    l.gj = gj;
    return l;
}

constexpr std::array<std::int16_t, 6> kPinned{1, 1, 1, 0, 0, 0};

TEST(BrevostProgram, MechanismsStopWithoutResultsOrScratchFiles)
{
    struct Row {
        const char* what;
        TestModel model;
        TestCase loads;
        const char* where;  // the node and direction named
    };
    // A portal frame of one bay pinned at both feet, loaded in its plane and
    // out of it: nothing holds the frame's rotation about the line of its
    // feet.
    TestModel portal;
    portal.nodes = {{0, 0, 0}, {0, 4, 0}, {6, 4, 0}, {6, 0, 0}, {3, 4, 0}};
    portal.restraints = {{1, kPinned}, {4, kPinned}};
    for (auto [a, b] : {std::pair<std::int16_t, std::int16_t>{1, 2}, {2, 5}, {5, 3}, {4, 3}}) {
        portal.lines.push_back(Member(a, b, 2e11f, 2e6f, 1.54e6f));
    }
    TestCase portalLoad;
    portalLoad.loads = {{2, {10000, 0, 1000, 0, 0, 0}}};
    // An inclined bar pinned at both ends, twisted about its own axis: it
    // turns as a whole.
    TestModel bar;
    bar.nodes = {{0, 0, 0}, {3, 4, 1.5f}};
    bar.restraints = {{1, kPinned}, {2, kPinned}};
    bar.lines = {Member(1, 2, 3.1e9f, 2.7e6f, 1.9e6f)};
    TestCase torque;
    torque.loads = {{2, {0, 0, 0, 300, 400, 150}}};
    // A beam on two supports that hold it up and sideways but not along its
    // length, loaded with a little push along it: it rolls away.
    TestModel rolling;
    rolling.nodes = {{0, 0, 0}, {3.7f, 0, 0}, {7.3f, 0, 0}};
    rolling.restraints = {{1, {0, 1, 1, 1, 0, 0}}, {3, {0, 1, 1, 0, 0, 0}}};
    rolling.lines = {Member(1, 2, 2.1e11f * 0.0071f, 1.3e7f, 9.1e6f),
                     Member(2, 3, 2.1e11f * 0.0071f, 1.3e7f, 9.1e6f)};
    TestCase push;
    push.loads = {{2, {1, -5000, 0, 0, 0, 0}}};

    for (const Row& row : {Row{"pinned portal", portal, portalLoad, "No stiffness at Node 3 in direction RX"},
                           Row{"twisted bar", bar, torque, "No stiffness at Node 2 in direction RZ"},
                           Row{"rolling beam", rolling, push, "No stiffness at Node 3 in direction X"}}) {
        SolverFolder folder;
        folder.WriteModel(row.model);
        folder.WriteCase("1", row.loads);
        folder.WriteRunControl({"1"});
        const ProgramRun run = RunBrevost(folder);
        EXPECT_EQ(run.status, 1) << row.what << "\n" << run.out << run.err;
        EXPECT_NE(run.err.find(" **** ERROR *****  Soln Terminated.   Model not completly\n"
                               " connected or correctly restrained: Check Restraints \n"
                               " Possibly El "),
                  std::string::npos)
            << row.what << "\n"
            << run.err;
        EXPECT_NE(run.err.find(std::string(" ") + row.where + "\n"), std::string::npos) << row.what << "\n"
                                                                                        << run.err;
        for (const char* ext : {".R1", ".~R1", ".XF2", ".~T3", ".~T4", ".~T7", ".~TT"}) {
            EXPECT_FALSE(fs::exists(folder.ModelFile(ext))) << row.what << ": " << ext;
        }
    }
}

TEST(BrevostProgram, ACompleteReducedEquationFileKeptForReSolutionSurvivesALaterStop)
{
    // Case 1 solves and keeps its reduced equations (FACMODE 1); case 2 has
    // no load file and stops the run: the equations stay for a later run.
    SolverFolder folder;
    folder.WriteModel(Cantilever());
    TestCase c;
    c.loads = {{3, {0, -1, 0, 0, 0, 0}}};
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1", "2"}, 0, 1);
    const ProgramRun run = RunBrevost(folder);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(fs::exists(folder.ModelFile(".R1")));
    EXPECT_TRUE(fs::exists(folder.ModelFile(".XF2")));
    // The beams write no condensation records: an empty .~T9 serves no
    // later run either.
    for (const char* ext : {".R2", ".~T3", ".~T4", ".~T7", ".~TT", ".~T9"}) {
        EXPECT_FALSE(fs::exists(folder.ModelFile(ext))) << ext;
    }
}

// A case without any load solves to zeros, and the run says why.
TEST(BrevostProgram, ACaseWithoutLoadIsNamed)
{
    SolverFolder folder;
    folder.WriteModel(Cantilever());
    folder.WriteCase("5", TestCase{});
    folder.WriteRunControl({"5"});
    const ProgramRun run = RunBrevost(folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("** Warning Load case 5 holds no load: its results are all zero"),
              std::string::npos)
        << run.out;
}

// Another run of the model holds it (a preparation, or a solution of another
// case): this one is refused before it touches a file, the other run's
// scratch files included, and names the model.
TEST(BrevostProgram, ASecondRunOfTheModelIsRefused)
{
    SolverFolder folder;
    WriteTipLoadRun(folder);
    folder.WriteText("FRAME.~T3", "the other run's scratch");
    {
        const common::ModelRunLock other(folder.ModelPath());
        const ProgramRun run = RunBrevost(folder);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("File in Use by another Running Application"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(folder.ModelPath()), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(folder.ModelFile(".R1")));
        EXPECT_TRUE(fs::exists(folder.ModelFile(".~T3")));
    }
    fs::remove(folder.ModelFile(".~T3"));
    const ProgramRun run = RunBrevost(folder);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder.ModelFile(".R1")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".~RN")));
}

// The other run holds the model while it rewrites the files this run would
// read: the refusal names that run, and nothing of its files is read (a
// control file it has removed or half written is not judged) or touched.
// Once the other run has ended, the run goes on.
TEST(BrevostProgram, ARunRefusedForAnotherHolderReadsNothingOfItsFiles)
{
    struct Row {
        const char* what;
        bool ownControl;  // the model named on the command line, with its own control file
        std::function<void(SolverFolder&)> midway;
    };
    const Row rows[] = {
        {"own control file removed", true,
         [](SolverFolder& f) { fs::remove(common::RunControlFile(f.ModelPath())); }},
        {"ANAL.CNT half written", false,
         [](SolverFolder& f) {
             f.WriteText("ANAL.CNT", f.ModelPath() + "\r\n" + f.ModelPath() + ".CR\r\n");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SolverFolder folder;
        WriteTipLoadRun(folder);
        const std::string own = common::RunControlFile(folder.ModelPath());
        fs::copy_file(folder.User() / "ANAL.CNT", own);
        const std::string arguments = row.ownControl ? "'--model=" + folder.ModelPath() + "'" : "";
        folder.WriteText("FRAME.~T3", "the other run's scratch");
        {
            const common::ModelRunLock other(folder.ModelPath());
            row.midway(folder);
            const ProgramRun run = RunBrevost(folder, arguments);
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find("File in Use by another Running Application"), std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find("(process " + std::to_string(::getpid()) + ") holds it"),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(run.err.find("No Load Case Defined"), std::string::npos) << run.err;
            EXPECT_EQ(run.out.find(" Model "), std::string::npos) << run.out;
            EXPECT_FALSE(fs::exists(folder.ModelFile(".R1")));
            EXPECT_EQ(testing_support::TempFolder::Read(folder.ModelFile(".~T3")), "the other run's scratch");
        }
        // The other run has ended, leaving its files whole.
        fs::remove(folder.ModelFile(".~T3"));
        folder.WriteRunControl({"1"});
        fs::copy_file(folder.User() / "ANAL.CNT", own, fs::copy_options::overwrite_existing);
        const ProgramRun run = RunBrevost(folder, arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::exists(folder.ModelFile(".R1")));
        EXPECT_FALSE(fs::exists(folder.ModelFile(".~RN")));
    }
}

TEST(BrevostProgram, WarningsOfLoadsAndIterations)
{
    struct Row {
        const char* what;
        const char* upt;  // P-delta, tension-only, tolerance, iteration limit; no file when empty
        TestCase loads;
        const char* shown;  // a line shown, or nothing
        bool loadWarning;
        bool limitWarning;
    };
    TestCase unheld;  // node 4 belongs to no element
    unheld.loads = {{3, {0, -1, 0, 0, 0, 0}}, {4, {0, 0, 5, 0, 0, 0}}};
    // The tip's axial load lies below the cantilever's buckling load
    // (pi^2 EIy / 4 L^2 = 4.6 N): the iterations converge.
    TestCase tip;
    tip.loads = {{3, {-2, -1, 0, 0, 0, 0}}};
    const Row rows[] = {
        {"load on a node of no element", "", unheld,
         " LOAD ON NODE 4 NOT APPLIED: NO ELEMENT HOLDS THE NODE IN LOAD CASE 1\n", true, false},
        {"linear run, limit 0", "0\r\n0\r\n0\r\n0\r\n", tip, "", false, false},
        {"linear run, limit 10", "0\r\n0\r\n0\r\n10\r\n", tip, "", false, false},
        {"P-delta converged on the last pass", "1\r\n0\r\n.3\r\n3\r\n", tip, "  Iteration No =  3 ", false,
         false},
        {"P-delta converged before the limit", "1\r\n0\r\n.3\r\n4\r\n", tip, "  Iteration No =  3 ", false,
         false},
        // Nothing moves: the passes agree without a ratio of zero to zero.
        {"P-delta without load",
         "1\r\n0\r\n1E-3\r\n10\r\n",
         {},
         "MaxDisp= 0.000E+00   ConTol=.000E+00   1\n",
         false,
         false},
    };
    for (const Row& row : rows) {
        SolverFolder folder;
        TestModel m = Cantilever();
        m.nodes.push_back({9, 9, 9});
        folder.WriteModel(m);
        folder.WriteCase("1", row.loads);
        folder.WriteRunControl({"1"});
        if (*row.upt != '\0') {
            folder.WriteText("FRAME.UPT", row.upt);
        }
        const ProgramRun run = RunBrevost(folder);
        // A load not applied leaves the run incomplete, and its last line says so.
        EXPECT_EQ(run.status, row.limitWarning  ? solver::kNotConverged
                              : row.loadWarning ? common::kLoadsNotAppliedStatus
                                                : 0)
            << row.what << "\n"
            << run.err;
        EXPECT_EQ(run.err.find("loads of load case 1 were not applied") != std::string::npos, row.loadWarning)
            << row.what << "\n"
            << run.err;
        EXPECT_TRUE(fs::exists(folder.ModelFile(".R1"))) << row.what;
        EXPECT_NE(run.out.find(row.shown), std::string::npos) << row.what << "\n" << run.out;
        EXPECT_EQ(run.out.find("NOT APPLIED") != std::string::npos, row.loadWarning) << row.what;
        EXPECT_EQ(
            run.out.find(" ** Warning Soln not converged within MAXno of Iterations") != std::string::npos,
            row.limitWarning)
            << row.what << "\n"
            << run.out;
    }
}

}  // namespace

namespace {

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cantilever with a tip load, solved as a P-delta case: a result file
// and a member force file of case 1.
void SolvePDeltaCantilever(SolverFolder& folder)
{
    folder.WriteModel(Cantilever());
    TestCase tip;
    tip.loads = {{3, {0, -1, 0, 0, 0, 0}}};
    folder.WriteCase("1", tip);
    folder.WriteRunControl({"1"});
    folder.WriteText("FRAME.UPT", "1\r\n0\r\n1\r\n3\r\n");
    ASSERT_EQ(RunBrevost(folder).status, 0);
    ASSERT_TRUE(fs::exists(folder.ModelFile(".RAF1")));
}

TEST(BrevostProgram, AFailedRunKeepsTheResultsOfTheLastGoodOne)
{
    // Each row spoils the solved case in one way; the run stops and the
    // results of the run before it stay as they were.
    struct Row {
        std::string what;
        std::function<void(SolverFolder&)> spoil;
    };
    std::vector<Row> rows;
    for (const char* ext : {".11", ".1F1", ".#1", ".XE1"}) {
        rows.push_back(
            {std::string("cut ") + ext, [ext](SolverFolder& f) { fs::resize_file(f.ModelFile(ext), 1); }});
        rows.push_back(
            {std::string("removed ") + ext, [ext](SolverFolder& f) { fs::remove(f.ModelFile(ext)); }});
    }
    rows.push_back({"free beam", [](SolverFolder& f) {
                        TestModel m = Cantilever();
                        m.restraints.clear();
                        f.WriteModel(m);
                    }});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SolverFolder folder;
        SolvePDeltaCantilever(folder);
        const std::string results = FileBytes(folder.ModelFile(".R1"));
        const std::string forces = FileBytes(folder.ModelFile(".RAF1"));
        ASSERT_FALSE(results.empty());
        ASSERT_FALSE(forces.empty());
        row.spoil(folder);
        const ProgramRun run = RunBrevost(folder);
        EXPECT_EQ(run.status, 1) << row.what << "\n" << run.out << run.err;
        EXPECT_NE(run.err, "") << row.what;
        EXPECT_EQ(FileBytes(folder.ModelFile(".R1")), results) << row.what;
        EXPECT_EQ(FileBytes(folder.ModelFile(".RAF1")), forces) << row.what;
        EXPECT_FALSE(fs::exists(folder.ModelFile(".~R1"))) << row.what;
        EXPECT_FALSE(fs::exists(folder.ModelFile(".~RAF1"))) << row.what;
    }
}

TEST(BrevostProgram, TheCaseTitleTextsStandStillOverRepeatedRuns)
{
    // Each run writes the case's load totals into its title file and the two
    // texts after them again: a text of the full 75 characters keeps its
    // tail, and a second and third run write the file the first one wrote.
    SolverFolder folder;
    WriteTipLoadRun(folder);
    const std::string title = "01/02/2024 " + std::string(56, '-') + "the tail";
    ASSERT_EQ(title.size(), 75u);
    folder.WriteText("FRAME.#1", " 0  0  0\r\n" + title + "\r\n10:11:12\r\n");
    std::string first;
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE("run " + std::to_string(pass));
        ASSERT_EQ(RunBrevost(folder).status, 0);
        const std::string written = FileBytes(folder.ModelFile(".#1"));
        EXPECT_NE(written.find(title), std::string::npos) << written;
        if (pass == 1) {
            first = written;
        } else {
            EXPECT_EQ(written, first);
        }
    }
}

TEST(BrevostProgram, ALinearRunAfterAPDeltaRunLeavesNoStaleMemberForces)
{
    SolverFolder folder;
    SolvePDeltaCantilever(folder);
    folder.WriteText("FRAME.UPT", "0\r\n0\r\n0\r\n10\r\n");
    ASSERT_EQ(RunBrevost(folder).status, 0);
    EXPECT_TRUE(fs::exists(folder.ModelFile(".R1")));
    EXPECT_FALSE(fs::exists(folder.ModelFile(".RAF1")));
}

}  // namespace

namespace {

TEST(BrevostProgram, AModelOrCaseWithoutStiffnessUnderItsLoadsIsRefused)
{
    struct Row {
        const char* what;
        TestModel model;
        TestCase loads;
        const char* message;
    };
    TestModel bare = Cantilever();
    bare.lines.clear();
    TestModel withLoose = Cantilever();
    withLoose.nodes.push_back({9, 9, 9});
    TestCase onNode2;
    onNode2.loads = {{2, {0, -1, 0, 0, 0, 0}}};
    TestCase onLoose;
    onLoose.loads = {{4, {0, -1, 0, 0, 0, 0}}};
    for (const Row& row : {Row{"no element", bare, onNode2, "Model has no elements"},
                           Row{"no element, no load", bare, {}, "Model has no elements"},
                           Row{"loads on a node of no element only", withLoose, onLoose,
                               "No load of case 1 reaches an element"}}) {
        SolverFolder folder;
        folder.WriteModel(row.model);
        folder.WriteCase("1", row.loads);
        folder.WriteRunControl({"1"});
        const ProgramRun run = RunBrevost(folder);
        EXPECT_EQ(run.status, 1) << row.what << "\n" << run.out << run.err;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << row.what << "\n" << run.err;
        EXPECT_EQ(run.out.find("WRITING RESULTS FILES"), std::string::npos) << row.what;
        EXPECT_FALSE(fs::exists(folder.ModelFile(".R1"))) << row.what;
    }
}

}  // namespace
