// Every program that opens a model set or its results finishes a save, or a
// filing of results, that a killed program left unfinished, and says whether
// it completed or undid it: the batch save, the preparation, the solver and
// the developer dumps, each after a kill in either half of the commit.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <functional>
#include <memory>
#include <string>

#include "app/model/files/model_read.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "chain_fixture.h"
#include "common/prompter.h"
#include "solver/driver/case_loop.h"

namespace {

using namespace chain_testing;

// Runs `step` in a child process that is killed at the kill-th move of its
// commit (0: never); returns the number of moves the commit made when it was
// not killed.
int InChild(const std::function<void(const std::function<void()>&)>& step, int kill)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        int moves = 0;
        step([&] {
            if (++moves == kill) {
                ::raise(SIGKILL);
            }
        });
        (void)!::write(pipeFds[1], &moves, sizeof moves);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int moves = -1;
    if (::read(pipeFds[0], &moves, sizeof moves) != sizeof moves) {
        moves = -1;
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return moves;
}

// The model read and saved again, as the window saves it.
void SaveModel(const std::string& modelPath, const std::function<void()>& afterMove)
{
    auto store = std::make_unique<model::ModelStore>();
    store->InitModelStore();
    store->ModelPath = modelPath;
    store->ModelName = fs::path(modelPath).filename().string();
    store->ModelDir = fs::path(modelPath).parent_path().string();
    common::ScriptedPrompter prompter;
    if (!model::ReadModel(*store, model::kLockQuiet, prompter).Ok()) {
        return;
    }
    model::PreparedModel prepared = model::PrepareModelForSave(*store);
    model::SaveOptions options;
    options.AfterCommitMove = afterMove;
    model::SaveModel(*store, prepared, prompter, options);
    model::LockModel(*store, model::kLockRelease, prompter);
}

// Case 1's result file filed again, as the solver files it.
void FileResults(const std::string& modelPath, const std::function<void()>& afterMove)
{
    const auto run = std::make_unique<solver::SolverRun>();
    run->MODELPATH = modelPath;
    fs::copy_file(modelPath + ".R1", modelPath + ".~R1", fs::copy_options::overwrite_existing);
    solver::CommitCaseFiles(*run, "1", false, afterMove);
}

TEST(UnfinishedSaveChain, EveryProgramFinishesAKilledCommitFirstAndSaysWhich)
{
    struct Row {
        const char* program;
        bool results;  // a filing of results killed, else a save of the model
    };
    const Row rows[] = {{"Pelgrave", false}, {"Quenlap", false}, {"Brevost", false}, {"modeldump", false},
                        {"rdump", false},    {"Brevost", true},  {"rdump", true}};
    for (const Row& row : rows) {
        for (const bool late : {false, true}) {
            SCOPED_TRACE(std::string(row.program) +
                         (row.results ? " after a filing of results" : " after a save") +
                         (late ? " killed moving the new files in" : " killed setting the old files aside"));
            Chain chain("cantilever");
            for (const char* tool : {"rdump", "modeldump"}) {
                std::error_code ec;
                fs::create_hard_link(fs::path(KESTRAV_PROGRAM_DIR) / tool, chain.Program() / tool, ec);
            }
            ASSERT_EQ(chain
                          .RunModel(CantileverDefinition(),
                                    Text({"LCASE,1", "NF,2,0,-1000,0,0,0,0,0", "END OF FILE"}))
                          .status,
                      0);
            // Prepared again for the solver rows; the preparation removes the
            // case's results, which are put back as the earlier ones.
            const std::string earlier = testing_support::TempFolder::Read(chain.ModelFile(".R1"));
            ASSERT_EQ(chain.Prepare("1").status, 0);
            Chain::WriteText(chain.ModelFile(".R1"), earlier);
            const std::string model = chain.ModelPath();
            const std::function<void(const std::function<void()>&)> step =
                [&](const std::function<void()>& afterMove) {
                    row.results ? FileResults(model, afterMove) : SaveModel(model, afterMove);
                };
            const int moves = InChild(step, 0);
            ASSERT_GT(moves, 1);
            ASSERT_EQ(InChild(step, late ? moves : 1), -1);
            ASSERT_TRUE(model::CommitLeftOver(model));

            const std::string name = row.program;
            const ProgramOutput r =
                name == "Pelgrave"  ? chain.Run("Pelgrave", {"I"})
                : name == "Quenlap" ? chain.Prepare("1")
                : name == "Brevost" ? chain.Solve()
                                    : chain.Run(name, name == "rdump" ? std::vector<std::string>{model, "1"}
                                                                      : std::vector<std::string>{model});
            EXPECT_EQ(r.status, 0) << r.out << r.err;
            const std::string told =
                r.out + r.err + testing_support::TempFolder::Read(chain.ModelFile(".LOG"));
            EXPECT_NE(told.find(row.results ? "An unfinished filing of the results" : "An unfinished save"),
                      std::string::npos)
                << told;
            EXPECT_NE(told.find(late ? "was completed" : "was undone"), std::string::npos) << told;
            EXPECT_FALSE(model::CommitLeftOver(model));
            EXPECT_TRUE(fs::exists(chain.ModelFile(".XSZ")));
            EXPECT_TRUE(fs::exists(chain.ModelFile(".R1")) || name == "Quenlap" || name == "Pelgrave");
        }
    }
}

}  // namespace
