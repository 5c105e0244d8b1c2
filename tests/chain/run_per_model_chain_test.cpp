// Two models of one user folder, each prepared and solved by the programs
// themselves with the model on their command lines: one after the other and
// side by side, each run solves its own model, whichever model MODEL.NAM
// names, and hands over through its own control file; the solver refuses
// prepared files made for another model or case, or changed since; a chain
// holds the model from the preparation to the solver; the preparation sums up
// the loads it did not apply.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <thread>

#include "common/file_hold.h"
#include "common/model_names.h"
#include "common/prepared_loads.h"
#include "common/run_lock.h"
#include "tests/chain/chain_fixture.h"

namespace {

namespace fs = std::filesystem;
using chain_testing::Chain;
using chain_testing::ProgramOutput;
using chain_testing::ScopedEnv;
using chain_testing::Text;

// EI of the cantilever, N m2, and its length, m (chain_fixture.h).
constexpr double kEI = 2e6;
constexpr double kLength = 4;

std::string ModelArg(const std::string& modelPath)
{
    return std::string(common::kModelOption) + modelPath;
}

// The programs started as a user starts them, without a display, with the
// chain's per-user settings.
struct Headless {
    explicit Headless(const Chain& chain)
        : config("KESTRAV_CONFIG_HOME", chain.Config().string()),
          display("DISPLAY", std::nullopt),
          wayland("WAYLAND_DISPLAY", std::nullopt),
          offscreen("QT_QPA_PLATFORM", "offscreen")
    {
    }
    ScopedEnv config, display, wayland, offscreen;
};

class TwoModels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chain.Define(chain_testing::CantileverDefinition()).status, 0);
        ASSERT_EQ(chain.AddCase(1, Tip(1000), "Tip").status, 0);
        // The second model of the folder, through the same batch modes.
        ASSERT_EQ(chain.DefineModel("beam", chain_testing::CantileverDefinition()).status, 0);
        ASSERT_EQ(chain.AddCaseOf("beam", 1, Tip(500), "Tip").status, 0);
        // The window that opened last named the beam.
        common::WriteNameFile(chain.User() / "MODEL.NAM", {beam(), "beam", chain.User().string()});
    }

    static std::string Tip(int load)
    {
        const std::string nf = "NF,5,0,-" + std::to_string(load) + ",0,0,0,0,0";
        return Text({"LCASE,1", "LDESC,Tip", nf.c_str(), "END OF FILE"});
    }

    // Case 2 of the frame: twice case 1's load.
    ProgramOutput AddTwice()
    {
        return chain.AddCase(2, Text({"LCASE,2", "LDESC,Twice", "NF,5,0,-2000,0,0,0,0,0", "END OF FILE"}),
                             "Twice");
    }

    std::string frame() const { return chain.ModelPath(); }
    std::string beam() const { return (chain.User() / "beam").string(); }

    ProgramOutput Prepare(const std::string& modelPath, const std::string& caseSpec = "1")
    {
        return chain.Run("Quenlap", {"M" + caseSpec + "/0/0/", ModelArg(modelPath)});
    }
    ProgramOutput Solve(const std::string& modelPath) { return chain.Run("Brevost", {ModelArg(modelPath)}); }

    // The tip deflection of case 1 of a model.
    double Tip(const std::string& modelPath) const
    {
        return result_testing::ReadResultFile(modelPath + ".R1", 5, 4, 1, {}).Disp(5, 2);
    }

    // Each program of both models started at once, then awaited.
    void SideBySide(const std::string& program, const std::vector<std::string>& frameArgs,
                    const std::vector<std::string>& beamArgs)
    {
        ScopedEnv config("KESTRAV_CONFIG_HOME", chain.Config().string());
        ScopedEnv display("DISPLAY", std::nullopt);
        ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
        common::ChildProcess a = common::ChildProcess::Start(
            chain.Program() / program, frameArgs, chain.User(), chain.User() / ("frame." + program + ".out"));
        common::ChildProcess b = common::ChildProcess::Start(
            chain.Program() / program, beamArgs, chain.User(), chain.User() / ("beam." + program + ".out"));
        EXPECT_EQ(a.Wait(), 0) << program;
        EXPECT_EQ(b.Wait(), 0) << program;
    }

    Chain chain{"frame"};
};

TEST_F(TwoModels, EachRunSolvesItsOwnModelOneAfterTheOtherAndSideBySide)
{
    // Source: cantilever tip deflection PL^3/3EI; tolerance 1E-4 relative.
    const double unit = std::pow(kLength, 3) / (3 * kEI);
    for (const std::string& m : {frame(), beam()}) {
        const ProgramOutput prepared = Prepare(m);
        ASSERT_EQ(prepared.status, 0) << prepared.err;
        const ProgramOutput solved = Solve(m);
        ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        EXPECT_NE(solved.out.find("Model " + m), std::string::npos);
    }
    const double frameAlone = Tip(frame()), beamAlone = Tip(beam());
    EXPECT_NEAR(frameAlone, -1000 * unit, 1e-4 * 1000 * unit);
    EXPECT_NEAR(beamAlone, -500 * unit, 1e-4 * 500 * unit);
    // Each run handed over through its model's own control file; the shared
    // one was neither written nor read.
    EXPECT_TRUE(fs::exists(common::RunControlFile(frame())));
    EXPECT_TRUE(fs::exists(common::RunControlFile(beam())));
    EXPECT_FALSE(fs::exists(chain.User() / "ANAL.CNT"));

    for (const std::string& m : {frame(), beam()}) {
        fs::remove(m + ".R1");
    }
    SideBySide("Quenlap", {"M1/0/0/", ModelArg(frame())}, {"M1/0/0/", ModelArg(beam())});
    SideBySide("Brevost", {ModelArg(frame())}, {ModelArg(beam())});
    EXPECT_EQ(Tip(frame()), frameAlone);
    EXPECT_EQ(Tip(beam()), beamAlone);
}

TEST_F(TwoModels, SolverRefusesPreparedFilesOfAnotherModelOrCaseOrChangedSince)
{
    ASSERT_EQ(
        chain.AddCase(2, Text({"LCASE,2", "LDESC,Other", "NF,5,0,-10,0,0,0,0,0", "END OF FILE"}), "Other")
            .status,
        0);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> copies;  // from, over
        std::string said;
    };
    const Case cases[] = {
        {"another model's prepared set",
         {{beam() + ".11", frame() + ".11"},
          {beam() + ".1F1", frame() + ".1F1"},
          {beam() + ".#1", frame() + ".#1"},
          {beam() + ".21", frame() + ".21"},
          {beam() + ".41", frame() + ".41"}},
         "were prepared for load case 1 of " + beam()},
        {"another case's prepared set",
         {{frame() + ".12", frame() + ".11"},
          {frame() + ".1F2", frame() + ".1F1"},
          {frame() + ".#2", frame() + ".#1"}},
         "were prepared for load case 2 of " + frame()},
        {"another model's load file alone",
         {{beam() + ".11", frame() + ".11"}},
         frame() + ".11 is not the one"},
    };
    ASSERT_EQ(Prepare(beam()).status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Prepare(frame(), "2").status, 0);
        ASSERT_EQ(Prepare(frame()).status, 0);
        fs::remove(frame() + ".R1");
        for (const auto& [from, over] : c.copies) {
            fs::copy_file(from, over, fs::copy_options::overwrite_existing);
        }
        const ProgramOutput solved = Solve(frame());
        EXPECT_NE(solved.status, 0);
        EXPECT_NE((solved.out + solved.err).find(c.said), std::string::npos) << solved.out << solved.err;
        EXPECT_NE((solved.out + solved.err).find("load case 1 of " + frame()), std::string::npos);
        EXPECT_FALSE(fs::exists(frame() + ".R1"));
    }
    // Prepared again, the files are the model's own.
    ASSERT_EQ(Prepare(frame()).status, 0);
    EXPECT_EQ(Solve(frame()).status, 0);
}

TEST_F(TwoModels, ChainHoldsTheModelFromPreparationToSolver)
{
    // The main program's chain takes the model's lock and hands it to its
    // programs: they run under it, and a run of the model that it did not
    // start is refused from the preparation to the solver's end.
    auto lock = std::make_unique<common::ModelRunLock>(frame());
    lock->PassToChildren(true);
    EXPECT_EQ(Prepare(frame()).status, 0);
    lock->PassToChildren(false);
    const ProgramOutput other = Prepare(frame());
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("File in Use by another Running Application"), std::string::npos) << other.err;
    EXPECT_EQ(Solve(frame()).status, 1);
    // The other model is free.
    EXPECT_EQ(Prepare(beam()).status, 0);
    lock->PassToChildren(true);
    EXPECT_EQ(Solve(frame()).status, 0);
    lock.reset();
    EXPECT_EQ(Prepare(frame()).status, 0);
}

// A shell script started with its standard input and output on pipes of
// the test: the test reads what its programs say, line by line as they say
// it, and answers when the script asks. Nothing is awaited by the clock.
class Piped {
public:
    // `ownGroup`: the script leads a process group of its own, as a command
    // typed at a terminal does.
    Piped(const std::string& script, bool ownGroup = false)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        if (ownGroup) {
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
            posix_spawnattr_setpgroup(&attr, 0);
        }
        std::string sh = "/bin/sh", c = "-c", text = script;
        char* argv[] = {sh.data(), c.data(), text.data(), nullptr};
        const int failed = ::posix_spawn(&pid_, "/bin/sh", &actions, &attr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(in[0]);
        ::close(out[1]);
        in_ = in[1];
        out_ = out[0];
        if (failed != 0) {
            pid_ = -1;
        }
    }
    ~Piped()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        ::close(in_);
        ::close(out_);
    }
    Piped(const Piped&) = delete;
    Piped& operator=(const Piped&) = delete;

    pid_t Pid() const { return pid_; }
    // The next line that holds one of `marks`, or "" when the output ends
    // first.
    std::string Next(const std::vector<std::string>& marks)
    {
        for (;;) {
            std::size_t eol;
            while ((eol = pending_.find('\n')) != std::string::npos) {
                const std::string line = pending_.substr(0, eol);
                pending_.erase(0, eol + 1);
                said_ += line + "\n";
                for (const std::string& m : marks) {
                    if (line.find(m) != std::string::npos) {
                        return line;
                    }
                }
            }
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) {
                said_ += pending_;
                pending_.clear();
                return "";
            }
            pending_.append(buf, std::size_t(n));
        }
    }
    void Answer(const std::string& line)
    {
        const std::string text = line + "\n";
        [[maybe_unused]] const ssize_t n = ::write(in_, text.data(), text.size());
    }
    // Ends the script's input, reads to the end of its output and returns
    // its status.
    int Wait()
    {
        ::close(in_);
        in_ = -1;
        Next({});
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Said() const { return said_; }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string pending_, said_;
};

std::string Quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

// Two batch runs of one model, each a preparation and then a solver started
// by its own controller, overlapping at every hand-over: a preparation that
// finds the model busy waits for its turn, a solver of another batch is
// refused while the first batch's files stand prepared, the first batch's
// solver is not refused by a run that holds the lock a moment as it starts,
// and each run solves the case it asked for. Each overlap is made by holding
// the lock, starting the program and letting go once it says it waits.
TEST_F(TwoModels, TwoBatchChainsOfOneModelTakeTurns)
{
    ASSERT_EQ(AddTwice().status, 0);
    const Headless headless(chain);
    // A controller as a batch runs it: the preparation, then, once
    // answered, the solver.
    auto controller = [&](const std::string& caseSpec) {
        return "cd " + Quoted(chain.User()) + " && " + Quoted(chain.Program() / "Quenlap") + " " + caseSpec +
               "/0/0/; echo \"prep $?\"; read go; " + Quoted(chain.Program() / "Brevost") +
               " </dev/null; echo \"solve $?\"";
    };
    const std::vector<std::string> waitsOrEnds = {"waits for it", "prep ", "solve "};

    // Another run holds the model as the first batch starts.
    auto busy = std::make_unique<common::ModelRunLock>(frame());
    Piped a(controller("1"));
    ASSERT_NE(a.Next(waitsOrEnds).find("this preparation waits for it"), std::string::npos) << a.Said();
    busy.reset();
    ASSERT_EQ(a.Next(waitsOrEnds), "prep 0") << a.Said();

    // The first batch's files stand prepared for its solver: a solver of
    // another batch is refused, solving nothing, and the second batch's
    // preparation waits.
    const ProgramOutput other = chain.Run("Brevost", {});
    EXPECT_EQ(other.status, 1);
    EXPECT_NE((other.out + other.err).find("was prepared by another batch run"), std::string::npos)
        << other.out << other.err;
    EXPECT_FALSE(fs::exists(frame() + ".R1"));
    Piped b(controller("2"));
    ASSERT_NE(b.Next(waitsOrEnds).find("this preparation waits for it"), std::string::npos) << b.Said();

    // A run holds the lock a moment, as a run waiting for its turn takes it
    // to look, while the first batch's solver starts: that solver waits.
    {
        const std::unique_ptr<int, void (*)(int*)> held(
            new int(common::LockFileByName(common::ModelFile(frame(), ".~RN"), LOCK_EX | LOCK_NB)),
            [](int* fd) {
                ::close(*fd);
                delete fd;
            });
        ASSERT_GE(*held, 0);
        a.Answer("go");
        ASSERT_NE(a.Next(waitsOrEnds).find("this chain's solver waits for it"), std::string::npos)
            << a.Said();
    }
    ASSERT_EQ(a.Next(waitsOrEnds), "solve 0") << a.Said();
    ASSERT_EQ(b.Next(waitsOrEnds), "prep 0") << b.Said();
    b.Answer("go");
    ASSERT_EQ(b.Next(waitsOrEnds), "solve 0") << b.Said();
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);

    // Source: cantilever tip deflection PL^3/3EI; tolerance 1E-4 relative.
    const double unit = std::pow(kLength, 3) / (3 * kEI);
    ASSERT_TRUE(fs::exists(frame() + ".R1"));
    ASSERT_TRUE(fs::exists(frame() + ".R2"));
    EXPECT_NEAR(Tip(frame()), -1000 * unit, 1e-4 * 1000 * unit);
    EXPECT_NEAR(chain.Result("2").Disp(5, 2), -2000 * unit, 1e-4 * 2000 * unit);
    // Both batches have ended: the model is free.
    EXPECT_EQ(Prepare(frame()).status, 0);
}

// Two chains typed as a user types them, "Quenlap M<case>/0/0/ --model=...;
// Brevost --model=...", overlapping: the second preparation is refused while
// the first chain's files stand prepared, and the second chain's solver,
// before and after the first chain's solver has run, is refused too, so that
// no chain ends 0 having solved a case it did not ask for. The same where
// each program is started through a time limit, which ends with it.
TEST_F(TwoModels, ATypedChainEndsWellOnlyWithItsOwnCaseSolved)
{
    ASSERT_EQ(AddTwice().status, 0);
    const Headless headless(chain);
    const std::string model = "'" + ModelArg(frame()) + "'";
    for (const std::string through : {"", "timeout 120 "}) {
        SCOPED_TRACE(through);
        auto controller = [&](const std::string& caseSpec) {
            return "cd " + Quoted(chain.User()) + " && " + through + Quoted(chain.Program() / "Quenlap") +
                   " M" + caseSpec + "/0/0/ " + model + "; echo \"prep $?\"; read go; " + through +
                   Quoted(chain.Program() / "Brevost") + " " + model +
                   " </dev/null; echo \"solve $?\"; read end; exit 0";
        };
        const std::vector<std::string> ends = {"prep ", "solve "};
        Piped a(controller("1"));
        ASSERT_EQ(a.Next(ends), "prep 0") << a.Said();
        Piped b(controller("2"));
        ASSERT_EQ(b.Next(ends), "prep 1") << b.Said();
        EXPECT_NE(b.Said().find("was prepared by another batch run"), std::string::npos) << b.Said();
        a.Answer("go");
        ASSERT_EQ(a.Next(ends), "solve 0") << a.Said();
        b.Answer("go");
        ASSERT_EQ(b.Next(ends), "solve 1") << b.Said();
        EXPECT_NE(b.Said().find("whose solver has solved them"), std::string::npos) << b.Said();
        EXPECT_EQ(a.Wait(), 0);
        EXPECT_EQ(b.Wait(), 0);
        // Source: cantilever tip deflection PL^3/3EI; tolerance 1E-4 relative.
        const double unit = std::pow(kLength, 3) / (3 * kEI);
        EXPECT_NEAR(Tip(frame()), -1000 * unit, 1e-4 * 1000 * unit);
        EXPECT_FALSE(fs::exists(frame() + ".R2"));
    }
}

// A chain whose preparation was refused prepared nothing: its solver is
// refused too, naming why, even once the chain whose files stand prepared has
// wholly ended and nothing else holds the model; a later chain prepares and
// solves as before.
TEST_F(TwoModels, AChainWhosePreparationWasRefusedSolvesNothing)
{
    ASSERT_EQ(AddTwice().status, 0);
    const Headless headless(chain);
    const std::string model = "'" + ModelArg(frame()) + "'";
    auto controller = [&](const std::string& caseSpec) {
        return "cd " + Quoted(chain.User()) + " && " + Quoted(chain.Program() / "Quenlap") + " M" + caseSpec +
               "/0/0/ " + model + "; echo \"prep $?\"; read go; " + Quoted(chain.Program() / "Brevost") +
               " " + model + " </dev/null; echo \"solve $?\"; read end; exit 0";
    };
    const std::vector<std::string> ends = {"prep ", "solve "};
    Piped a(controller("1"));
    ASSERT_EQ(a.Next(ends), "prep 0") << a.Said();
    Piped b(controller("2"));
    ASSERT_EQ(b.Next(ends), "prep 1") << b.Said();
    a.Answer("go");
    ASSERT_EQ(a.Next(ends), "solve 0") << a.Said();
    EXPECT_EQ(a.Wait(), 0);

    // The first chain has ended: only the refusal keeps the second chain's
    // solver from case 1's files.
    b.Answer("go");
    ASSERT_EQ(b.Next(ends), "solve 1") << b.Said();
    EXPECT_NE(b.Said().find("The preparation of this batch run of the model " + frame() + " was refused"),
              std::string::npos)
        << b.Said();
    EXPECT_EQ(b.Wait(), 0);
    EXPECT_FALSE(fs::exists(frame() + ".R2"));

    Piped c(controller("2"));
    ASSERT_EQ(c.Next(ends), "prep 0") << c.Said();
    c.Answer("go");
    ASSERT_EQ(c.Next(ends), "solve 0") << c.Said();
    EXPECT_EQ(c.Wait(), 0);
    // Source: cantilever tip deflection PL^3/3EI; tolerance 1E-4 relative.
    const double unit = std::pow(kLength, 3) / (3 * kEI);
    EXPECT_NEAR(Tip(frame()), -1000 * unit, 1e-4 * 1000 * unit);
    EXPECT_NEAR(chain.Result("2").Disp(5, 2), -2000 * unit, 1e-4 * 2000 * unit);
    EXPECT_FALSE(fs::exists(frame() + ".~RF"));
}

// A preparation started on its own, as one typed at a terminal, claims the
// model for no chain: nothing holds the model once it has ended, whatever
// its starter. A run refused names what holds the model and how it is freed.
TEST_F(TwoModels, AClaimEndsWithItsRunAndARefusalNamesTheHolder)
{
    const Headless headless(chain);
    for (const std::string& args : {std::string("1/0/0/"), "M1/0/0/ '" + ModelArg(frame()) + "'"}) {
        SCOPED_TRACE(args);
        Piped typed("cd " + Quoted(chain.User()) + " && exec " + Quoted(chain.Program() / "Quenlap") + " " +
                        args + " </dev/null",
                    true);
        EXPECT_EQ(typed.Wait(), 0) << typed.Said();
        EXPECT_FALSE(fs::exists(frame() + ".~RC"));
    }

    // Held by a run of this program: each taker names it.
    const std::string self = "(process " + std::to_string(::getpid()) + ") holds it";
    {
        // The batch save "Pelgrave I" saves the model BATCH.NAM names, the
        // beam.
        const common::ModelRunLock running(frame()), runningBeam(beam());
        for (const ProgramOutput& refused :
             {Prepare(frame()), Solve(frame()), chain.Run("Pelgrave", {"I"})}) {
            EXPECT_EQ(refused.status, 1);
            EXPECT_NE((refused.out + refused.err).find(self + ", and frees it when it ends"),
                      std::string::npos)
                << refused.out << refused.err;
        }
    }
    // Held by another chain for its solver: the controller is named.
    Piped other("cd " + Quoted(chain.User()) + " && " + Quoted(chain.Program() / "Quenlap") + " 1/0/0/ '" +
                ModelArg(frame()) + "'; echo \"prep $?\"; read go; exit 0");
    ASSERT_EQ(other.Next({"prep "}), "prep 0") << other.Said();
    const ProgramOutput refused = Prepare(frame());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("(process " + std::to_string(other.Pid()) +
                               ") started that run and holds the model"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(other.Wait(), 0);
}

TEST_F(TwoModels, PreparationSumsUpLoadsNotAppliedAndACaseWithoutLoad)
{
    // A load on an element the model does not have is dropped; a case whose
    // every load is dropped applies none. Both are summed up on the console
    // and in the log, where the main program finds them.
    struct Case {
        int number;
        const char* text;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {2,
         "LCASE,2\r\nNF,5,0,-10,0,0,0,0,0\r\nUDL,9,0,-1000,0,1\r\nUDL,8,0,-1000,0,1\r\nEND OF FILE\r\n",
         {"Load Case 2  2 Load(s) Not Applied: UDL 9, UDL 8"}},
        {3,
         "LCASE,3\r\nUDL,9,0,-1000,0,1\r\nEND OF FILE\r\n",
         {"Load Case 3  1 Load(s) Not Applied: UDL 9", "Load Case 3  Applies No Load"}},
        {4, "LCASE,4\r\nEND OF FILE\r\n", {"Load Case 4  Applies No Load"}},
        {1, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string n = std::to_string(c.number);
        if (c.text != nullptr) {
            Chain::WriteText(frame() + ".L" + n, c.text);
        }
        const ProgramOutput prepared = Prepare(frame(), n);
        // A case that applies none of its loads is prepared, and the run ends
        // 2; one that left a load not applied ends 4.
        const bool none = std::any_of(c.said.begin(), c.said.end(), [](const std::string& s) {
            return s.find(common::kAppliesNoLoadText) != std::string::npos;
        });
        ASSERT_EQ(prepared.status, none             ? common::kCaseWithoutLoadStatus
                                   : c.said.empty() ? 0
                                                    : common::kLoadsNotAppliedStatus)
            << prepared.err;
        std::size_t summaries = 0;
        for (const std::string& s : c.said) {
            EXPECT_NE(prepared.err.find(s), std::string::npos) << prepared.err;
        }
        for (std::size_t at = 0; (at = prepared.err.find("QUENLAP  Load Case " + n, at)) != std::string::npos;
             ++at) {
            const std::string line = prepared.err.substr(at, prepared.err.find('\n', at) - at);
            summaries += common::IsPreparationSummary(line) ? 1 : 0;
        }
        EXPECT_EQ(summaries, c.said.size()) << prepared.err;
    }
}

TEST_F(TwoModels, PreparationRefusesAnElementOfAnUnknownType)
{
    // A model set whose element 2 carries type 99 (written by a program
    // before the interpreter refused it): the preparation names the element
    // and its type, and prepares nothing the solver could run.
    ASSERT_EQ(Prepare(frame()).status, 0);
    fs::remove(common::RunControlFile(frame()));
    std::fstream xec(frame() + ".XEC", std::ios::binary | std::ios::in | std::ios::out);
    xec.seekp(28 + 26);  // element 2's record of 28 bytes, its type last
    xec.put(99).put(0);
    xec.close();
    const ProgramOutput prepared = Prepare(frame());
    EXPECT_EQ(prepared.status, 1);
    EXPECT_NE(prepared.err.find("element 2 is of type 99"), std::string::npos) << prepared.err;
    EXPECT_FALSE(fs::exists(common::RunControlFile(frame())));
}

}  // namespace
