// Two programs writing one model at once. Each holds the model's write lock
// from the start of its interpretation to the end of its save, as the batch
// mode does; the second waits for the first, so the set left behind is the
// one of the two saves in one order or the other, byte for byte, never a mix.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_save.h"
#include "app/model/store/model_lock.h"
#include "common/errors.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"
#include "tests/model/save_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        out[e.path().filename().string()] = TempFolder::Read(e.path());
    }
    return out;
}

// Interprets `text` as the model "frame" of `folder` and saves it, under the
// write lock, at the tests' fixed time. True when it was saved.
bool InterpretAndSave(const fs::path& text, const fs::path& folder)
{
    try {
        common::ScriptedPrompter prompter;
        model::ModelStore store;
        const model::ModelWriteLock writing((folder / "frame").string());
        if (model::InterpretModelFile(store, text, folder, prompter) != 0) {
            return false;
        }
        model::PreparedModel prepared = model::PrepareModelForSave(store);
        model::SaveOptions options;
        options.hooks.Now = save_support::FixedTime;
        return model::SaveModel(store, prepared, prompter, options).Ok;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs InterpretAndSave in a child process once the pipe `start` is closed
// by every other holder of its writing end.
pid_t Writer(const fs::path& text, const fs::path& folder, const int start[2])
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(start[1]);
        char c;
        while (::read(start[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::_exit(InterpretAndSave(text, folder) ? 0 : 1);
    }
    return pid;
}

int ExitCode(pid_t pid)
{
    int status = -1;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class SaveRace : public ::testing::Test {
protected:
    SaveRace()
    {
        // A row of eight beams with end offsets on elements 2, 3 and 8, and
        // the same row with other offsets and a title of its own.
        std::string a =
            "REFORMAT\r\nNAME,frame\r\nTITLE,Row of beams\r\n"
            "GTAB1,1,1,UB,254146,I, 0, 0\r\nGTAB2,1,0,0,.00374,5.54E-05,6.77E-06,9.6E-08\r\n"
            "MTAB,1,2.05E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";
        for (int n = 1; n <= 9; ++n) {
            a += "N," + std::to_string(n) + "," + std::to_string(n - 1) + ",0,0\r\n";
        }
        a += "E,1,1,2,0,0,1,1,0,0\r\n";
        for (int e = 2; e <= 8; ++e) {
            a += "E," + std::to_string(e) + "," + std::to_string(e) + "," + std::to_string(e + 1) + "\r\n";
        }
        a += "EOF,2,3,0,0,-.127,0,0,0,-.127,0\r\nEOF,3,3,0,0,-.127,0,0,0,-.127,0\r\nEOF,8,1,8,.2,0,0\r\n"
             "REST,1,1,1,1,1,1,1\r\nEND OF DATA\r\n";
        const std::string b = Replaced(Replaced(a, "-.127", "-.145"), "Row of", "Other row of");
        textA = sources.Write("a.mdl", a);
        textB = sources.Write("b.mdl", b);
        fs::create_directory(sources / "model");
        model = sources / "model";
    }

    void Clear() const
    {
        for (const auto& e : fs::directory_iterator(model)) {
            fs::remove_all(e.path());
        }
    }

    // The set the two saves leave one after the other.
    std::map<std::string, std::string> Serial(const fs::path& first, const fs::path& second) const
    {
        Clear();
        EXPECT_TRUE(InterpretAndSave(first, model));
        EXPECT_TRUE(InterpretAndSave(second, model));
        return Files(model);
    }

    TempFolder sources;
    fs::path textA, textB, model;
};

TEST_F(SaveRace, TwoSavesAtOnceLeaveOneSetOrTheOther)
{
    const auto ab = Serial(textA, textB);
    const auto ba = Serial(textB, textA);
    ASSERT_NE(ab, ba);
    ASSERT_NE(ab.at("frame.MDL").find("-.145"), std::string::npos);
    ASSERT_EQ(ab.count("frame.~WL"), 0u);  // the lock leaves no file

    constexpr int kRounds = 6;
    int mixed = 0;
    for (int round = 0; round < kRounds; ++round) {
        Clear();
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        const pid_t a = Writer(textA, model, start);
        const pid_t b = Writer(textB, model, start);
        ::close(start[1]);  // both go
        ::close(start[0]);
        EXPECT_EQ(ExitCode(a), 0) << "round " << round;
        EXPECT_EQ(ExitCode(b), 0) << "round " << round;
        const auto now = Files(model);
        if (now != ab && now != ba) {
            ++mixed;
        }
    }
    EXPECT_EQ(mixed, 0) << "of " << kRounds << " rounds";
}

// Another thread of the program waits as another program does; the holder
// may take the lock again; a writer that waits too long is told which model.
TEST(ModelWriteLock, WaitsForItsHolderAndGivesUpNamingTheModel)
{
    TempFolder folder;
    const std::string path = (folder / "frame").string();
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        const model::ModelWriteLock outer(path);
        const model::ModelWriteLock nested(path, std::chrono::milliseconds(0));
        held = true;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    while (!held) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    try {
        const model::ModelWriteLock second(path, std::chrono::milliseconds(50));
        ADD_FAILURE() << "taken while held";
    } catch (const common::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("another program"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::exists(folder / "frame.~WL"));

    // Released while the second one waits: it goes on.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    {
        const model::ModelWriteLock second(path, std::chrono::seconds(10));
        EXPECT_TRUE(release);
    }
    releaser.join();
    holder.join();
    EXPECT_FALSE(fs::exists(folder / "frame.~WL"));

    // No folder: the lock cannot be made, and says so.
    EXPECT_THROW(model::ModelWriteLock((folder / "gone" / "frame").string()), common::FileError);
}

}  // namespace
