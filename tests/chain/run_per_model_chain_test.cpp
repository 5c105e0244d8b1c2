// Two models of one user folder, each prepared and solved by the programs
// themselves with the model on their command lines: one after the other and
// side by side, each run solves its own model, whichever model MODEL.NAM
// names, and hands over through its own control file; the solver refuses
// prepared files made for another model or case, or changed since; a chain
// holds the model from the preparation to the solver; the preparation sums up
// the loads it did not apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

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

// Two batch runs of one model, each a preparation and then a solver started
// by its own controller: the second preparation waits while the files of the
// first stand prepared for the first's solver, a solver of another batch is
// refused meanwhile, and each run solves the case it asked for.
TEST_F(TwoModels, TwoBatchChainsOfOneModelTakeTurns)
{
    ASSERT_EQ(
        chain.AddCase(2, Text({"LCASE,2", "LDESC,Twice", "NF,5,0,-2000,0,0,0,0,0", "END OF FILE"}), "Twice")
            .status,
        0);
    const fs::path user = chain.User();
    const std::string program = chain.Program().string();
    // A controller: the preparation, then (after `gate` is there) the
    // solver, their statuses written to `statuses`; `statuses` + ".prep"
    // is there once the preparation has ended.
    auto controller = [&](const std::string& caseSpec, const std::string& gate, const std::string& statuses) {
        return "'" + program + "/Quenlap' " + caseSpec + "/0/0/; q=$?; echo $q > '" + statuses +
               ".prep'; while [ ! -f '" + gate + "' ]; do sleep 0.05; done; '" + program +
               "/Brevost'; b=$?; echo \"$q $b\" > '" + statuses + "'; exit 0";
    };
    auto await = [](const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    };
    ScopedEnv config("KESTRAV_CONFIG_HOME", chain.Config().string());
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
    const fs::path go = user / "go", open = user / "open";
    std::ofstream(open) << "";
    common::ChildProcess a = common::ChildProcess::Start(
        "/bin/sh", {"-c", controller("1", go.string(), (user / "a.status").string())}, user, user / "a.out");
    // The claim is written before the preparation ends, and while it runs
    // another run is refused for the run lock instead: the test goes on once
    // the preparation has ended.
    ASSERT_TRUE(await([&] { return fs::exists(user / "a.status.prep"); }))
        << "the first preparation did not end";
    ASSERT_TRUE(fs::exists(frame() + ".~RC"));
    // A solver of another batch meanwhile: refused, nothing solved.
    const ProgramOutput other = chain.Run("Brevost", {});
    EXPECT_EQ(other.status, 1);
    EXPECT_NE((other.out + other.err).find("was prepared by another batch run"), std::string::npos)
        << other.out << other.err;
    EXPECT_FALSE(fs::exists(frame() + ".R1"));
    // The second batch's preparation waits, and says so.
    common::ChildProcess b = common::ChildProcess::Start(
        "/bin/sh", {"-c", controller("2", open.string(), (user / "b.status").string())}, user,
        user / "b.out");
    EXPECT_TRUE(await([&] {
        return testing_support::TempFolder::Read(user / "b.out").find("this preparation waits") !=
               std::string::npos;
    })) << testing_support::TempFolder::Read(user / "b.out");
    EXPECT_FALSE(fs::exists(user / "b.status"));
    std::ofstream(go) << "";
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    EXPECT_EQ(testing_support::TempFolder::Read(user / "a.status"), "0 0\n");
    EXPECT_EQ(testing_support::TempFolder::Read(user / "b.status"), "0 0\n")
        << testing_support::TempFolder::Read(user / "b.out");
    // Source: cantilever tip deflection PL^3/3EI; tolerance 1E-4 relative.
    const double unit = std::pow(kLength, 3) / (3 * kEI);
    ASSERT_TRUE(fs::exists(frame() + ".R1"));
    ASSERT_TRUE(fs::exists(frame() + ".R2"));
    EXPECT_NEAR(Tip(frame()), -1000 * unit, 1e-4 * 1000 * unit);
    EXPECT_NEAR(chain.Result("2").Disp(5, 2), -2000 * unit, 1e-4 * 2000 * unit);
    EXPECT_FALSE(fs::exists(frame() + ".~RC"));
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
