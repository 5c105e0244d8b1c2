// Two sessions on one model: each keeps its own offsets and its own hold on
// the lock, a save over a set another session saved asks first, and a save
// killed inside its commit leaves a set that the next open or save finishes.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/model/files/model_read.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_lock.h"
#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"
#include "tests/model/save_support.h"

namespace {

namespace fs = std::filesystem;
using common::Answer;
using testing_support::TempFolder;

// One session: its store and its prompter.
struct Window {
    model::ModelStore store;
    common::ScriptedPrompter prompter;

    bool Open(const std::string& modelPath, std::int16_t mode = model::kLockWarn)
    {
        store.InitModelStore();
        const fs::path p(modelPath);
        store.ModelPath = modelPath;
        store.ModelName = p.filename().string();
        store.ModelDir = p.parent_path().string();
        return model::ReadModel(store, mode, prompter).Ok();
    }
    bool Line(const std::string& line)
    {
        model::MdlInterpreter in(store, prompter);
        return in.InterpretModelCommand(line);
    }
    bool Save()
    {
        model::PreparedModel prepared = model::PrepareModelForSave(store);
        model::SaveOptions options;
        options.hooks.Now = save_support::FixedTime;
        return model::SaveModel(store, prepared, prompter, options).Ok;
    }
    bool Asked(const std::string& part) const
    {
        for (const auto& shown : prompter.Log()) {
            if (shown.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    ~Window() { model::LockModel(store, model::kLockRelease, prompter); }
};

class ModelSessions : public ::testing::Test {
protected:
    ModelSessions()
        : model(save_support::SaveDefinitionText(
              fs::path(KESTRAV_SOURCE_DIR) / "examples" / "portal_frame.mdl", folder.Path(), "portal_frame"))
    {
    }

    bool Exists(const std::string& ext) const { return fs::exists(model + ext); }

    TempFolder folder;
    std::string model;
};

TEST_F(ModelSessions, ASecondOpenLeavesTheFirstSessionsOffsets)
{
    Window one;
    ASSERT_TRUE(one.Open(model));
    ASSERT_TRUE(one.Line("EOF,3,1,0,0.7,0.8,0.9,0,1.1,1.2,1.3"));
    {
        Window two;
        ASSERT_TRUE(two.Open(model));
        EXPECT_TRUE(two.Asked(model::kModelInUseMessage));
        EXPECT_NE(model::OffsetScratchFile(two.store), model::OffsetScratchFile(one.store));
    }
    // The second session's own scratch file went with it.
    for (const auto& e : fs::directory_iterator(folder.Path())) {
        EXPECT_EQ(e.path().filename().string().find(".~OF-"), std::string::npos) << e.path();
    }
    ASSERT_TRUE(one.Save());

    Window check;
    ASSERT_TRUE(check.Open(model));
    ASSERT_NE(check.store.ElemOffsetCode[3], 0);
    const model::ElemOffsetRecord r = model::ReadOffsetRecord(check.store, 3);
    EXPECT_FLOAT_EQ(r.End1DX, 0.7f);
}

TEST_F(ModelSessions, TheLockStaysWhileAnySessionHoldsTheModel)
{
    auto one = std::make_unique<Window>();
    ASSERT_TRUE(one->Open(model));
    EXPECT_FALSE(one->Asked(model::kModelInUseMessage));
    {
        Window two;
        ASSERT_TRUE(two.Open(model));
        EXPECT_TRUE(two.Asked(model::kModelInUseMessage));
    }  // the second window ends
    EXPECT_TRUE(Exists(".~US"));
    {
        Window three;
        ASSERT_TRUE(three.Open(model));
        EXPECT_TRUE(three.Asked(model::kModelInUseMessage));
    }
    one.reset();
    EXPECT_FALSE(Exists(".~US"));

    // A session killed while it held the model leaves the file, which the
    // next open tells apart from a live hold.
    const pid_t pid = ::fork();
    if (pid == 0) {
        Window killed;
        killed.Open(model, model::kLockQuiet);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(Exists(".~US"));
    Window next;
    ASSERT_TRUE(next.Open(model));
    EXPECT_FALSE(next.Asked(model::kModelInUseMessage));
    EXPECT_TRUE(next.Asked(model::kModelLeftLockedMessage));
}

TEST_F(ModelSessions, ASaveOverAnotherSessionsSaveAsksFirst)
{
    Window one;
    Window two;
    ASSERT_TRUE(one.Open(model));
    ASSERT_TRUE(two.Open(model));
    ASSERT_TRUE(one.Line("N,20,1,1,1"));
    ASSERT_TRUE(one.Save());
    ASSERT_TRUE(one.Line("N,21,1,1,2"));
    ASSERT_TRUE(one.Save());  // its own set: no question
    EXPECT_FALSE(one.Asked("saved by another session"));

    ASSERT_TRUE(two.Line("N,30,2,2,2"));
    two.prompter.QueueAnswer(Answer::No);
    EXPECT_FALSE(two.Save());
    EXPECT_TRUE(two.Asked("The model portal_frame (" + model + ") was saved by another session"));
    {
        Window check;
        ASSERT_TRUE(check.Open(model, model::kLockQuiet));
        EXPECT_NE(check.store.NodeDefined[20], 0);
        EXPECT_EQ(check.store.NodeCount, 21);
    }
    two.prompter.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(two.Save());
    Window check;
    ASSERT_TRUE(check.Open(model, model::kLockQuiet));
    EXPECT_NE(check.store.NodeDefined[30], 0);
    EXPECT_EQ(check.store.NodeDefined[20], 0);
}

// A text written over the model's definition text while the save's commit
// runs (before the text is set aside) stays in place: the commit is undone
// and the save says why.
TEST_F(ModelSessions, ATextWrittenDuringTheCommitIsLeftInPlace)
{
    Window w;
    ASSERT_TRUE(w.Open(model));
    ASSERT_TRUE(w.Line("N,20,1,1,1"));
    const std::string xyz = TempFolder::Read(model + ".XYZ");
    const std::string users = "com, written while the save ran\r\n";
    w.store.ModelModified = 1;
    model::PreparedModel prepared = model::PrepareModelForSave(w.store);
    model::SaveOptions options;
    options.hooks.Now = save_support::FixedTime;
    options.AfterCommitMove = [&] {
        if (TempFolder::Read(model + ".MDL") != users) {
            folder.Write("portal_frame.MDL", users);
        }
    };
    const model::SaveResult r = model::SaveModel(w.store, prepared, w.prompter, options);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(w.Asked("portal_frame.MDL was written or changed while the model was being saved"));
    EXPECT_EQ(TempFolder::Read(model + ".MDL"), users);
    EXPECT_EQ(TempFolder::Read(model + ".XYZ"), xyz);
    EXPECT_EQ(w.store.ModelModified, 1);
}

// The model's files and their bytes, the commit's working files left out.
std::map<std::string, std::string> SetFiles(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.find(".~") == std::string::npos) {
            out[name] = TempFolder::Read(e.path());
        }
    }
    return out;
}

// Killed at every move of its commit, the save is finished by the next open
// of the folder where it stands: a copy taken at that moment (a backup) and
// the folder moved elsewhere are each finished in their own place, and the
// folder copied from is left as it was.
// The message that says how an unfinished save was finished waits for the
// user: by then the model's write lock is free, so another program that
// writes the model does not wait on the user's OK.
TEST_F(ModelSessions, TheRecoveryMessageWaitsWithTheWriteLockGivenUp)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        Window w;
        w.Open(model, model::kLockQuiet);
        w.Line("N,20,1,1,1");
        model::PreparedModel prepared = model::PrepareModelForSave(w.store);
        model::SaveOptions options;
        options.hooks.Now = save_support::FixedTime;
        options.AfterCommitMove = [] { ::raise(SIGKILL); };
        model::SaveModel(w.store, prepared, w.prompter, options);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(model::CommitLeftOver(model));

    struct Probe : common::ScriptedPrompter {
        std::string modelPath;
        std::vector<bool> lockFree;
        void Message(const std::string& text, const std::string& title, common::Icon icon) override
        {
            const int fd = common::LockFileByName(common::ModelFile(modelPath, ".~WL"), LOCK_EX | LOCK_NB);
            lockFree.push_back(fd >= 0);
            if (fd >= 0) {
                ::close(fd);
            }
            ScriptedPrompter::Message(text, title, icon);
        }
    };
    Probe probe;
    probe.modelPath = model;
    model::ModelStore store;
    store.InitModelStore();
    store.ModelPath = model;
    store.ModelName = fs::path(model).filename().string();
    store.ModelDir = fs::path(model).parent_path().string();
    ASSERT_TRUE(model::ReadModel(store, model::kLockQuiet, probe).Ok());
    ASSERT_FALSE(probe.Messages().empty());
    EXPECT_NE(probe.Messages().front().find("An unfinished save of the model"), std::string::npos);
    ASSERT_FALSE(probe.lockFree.empty());
    EXPECT_TRUE(probe.lockFree.front());
    EXPECT_FALSE(model::CommitLeftOver(model));
}

TEST_F(ModelSessions, ASaveKilledAtAnyMoveOfItsCommitIsFinishedWhereTheFolderStands)
{
    const std::map<std::string, std::string> before = SetFiles(folder.Path());
    std::map<std::string, std::string> after;
    {
        Window w;
        ASSERT_TRUE(w.Open(model, model::kLockQuiet));
        ASSERT_TRUE(w.Line("N,20,1,1,1"));
        ASSERT_TRUE(w.Save());
        after = SetFiles(folder.Path());
        // Back to the old set for the kills.
        for (const auto& [name, bytes] : after) {
            fs::remove(folder / name);
        }
        for (const auto& [name, bytes] : before) {
            folder.Write(name, bytes);
        }
    }
    ASSERT_NE(before, after);

    const TempFolder elsewhere;
    const std::string name = fs::path(model).filename().string();
    bool sawOld = false;
    bool sawNew = false;
    for (int kill = 1;; ++kill) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Window w;
            w.Open(model, model::kLockQuiet);
            w.Line("N,20,1,1,1");
            // The program stops at the kill-th move of the commit.
            int moves = 0;
            model::PreparedModel prepared = model::PrepareModelForSave(w.store);
            model::SaveOptions options;
            options.hooks.Now = save_support::FixedTime;
            options.AfterCommitMove = [&] {
                if (++moves == kill) {
                    ::raise(SIGKILL);
                }
            };
            model::SaveModel(w.store, prepared, w.prompter, options);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const bool killed = WIFSIGNALED(status);
        ASSERT_TRUE(model::CommitLeftOver(model) || !killed) << kill;

        // First a copy of the folder, then the folder itself moved away.
        const fs::path copy = elsewhere / "copy";
        const fs::path moved = elsewhere / "moved";
        fs::copy(folder.Path(), copy, fs::copy_options::recursive);
        std::map<std::string, std::string> seen;
        for (const fs::path& at : {copy, moved}) {
            SCOPED_TRACE("kill at move " + std::to_string(kill) + " in " + at.filename().string());
            if (at == moved) {
                // The copy left the folder copied from untouched.
                EXPECT_EQ(model::CommitLeftOver(model), killed);
                fs::rename(folder.Path(), moved);
            }
            {
                Window next;
                ASSERT_TRUE(next.Open((at / name).string(), model::kLockQuiet));
                const std::map<std::string, std::string> now = SetFiles(at);
                ASSERT_TRUE(now == before || now == after);
                EXPECT_FALSE(model::CommitLeftOver((at / name).string()));
                for (const auto& e : fs::directory_iterator(at)) {
                    const std::string file = e.path().filename().string();
                    EXPECT_EQ(file.find(".~BK"), std::string::npos) << file;
                    EXPECT_EQ(file.find(".~SV"), std::string::npos) << file;
                }
                if (killed) {
                    EXPECT_TRUE(next.Asked(now == before ? "was undone" : "was completed"));
                }
                // The copy and the folder end alike.
                if (!seen.empty()) {
                    EXPECT_EQ(now, seen);
                }
                seen = now;
            }
        }
        fs::rename(moved, folder.Path());
        fs::remove_all(copy);
        sawOld = sawOld || seen == before;
        sawNew = sawNew || seen == after;
        if (!killed) {
            break;  // the save went through: every move was tried
        }
        // The next kill starts from the old set again.
        for (const auto& [file, bytes] : seen) {
            fs::remove(folder / file);
        }
        for (const auto& [file, bytes] : before) {
            folder.Write(file, bytes);
        }
    }
    EXPECT_TRUE(sawOld);
    EXPECT_TRUE(sawNew);
}

}  // namespace
