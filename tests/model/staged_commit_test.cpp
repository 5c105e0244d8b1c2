// The staged commit and its recovery: killed at any move, a failed commit
// killed while it puts the old files back, journals of folders that were
// copied or moved, and the working files that killed writers leave.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/model/save/save_stage.h"
#include "common/errors.h"
#include "common/files.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// The files of the folder and their bytes (folders as "<folder>").
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        out[e.path().filename().string()] = e.is_directory() ? "<folder>" : TempFolder::Read(e.path());
    }
    return out;
}

// A process number that has ended: a child that exits at once.
long EndedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return long(pid);
}

// Three files a.X, a.Y, a.Z replace the old a.X and a.Y. With `failAtZ`, a.Z
// is a folder holding a file, so that its move-in fails and the commit is
// undone on the way.
struct Set {
    TempFolder folder;
    bool failAtZ;
    explicit Set(bool fail) : failAtZ(fail)
    {
        folder.Write("a.X", "old X");
        folder.Write("a.Y", "old Y");
        if (failAtZ) {
            fs::create_directory(folder / "a.Z");
            folder.Write("a.Z/inside", "kept");
        }
    }
    std::string Model() const { return (folder / "a").string(); }
    // Commits the new files; the program stops at move `kill` (0: never).
    void Commit(int kill) const
    {
        model::SaveStage stage;
        stage.SetJournal(folder / "a.~CM");
        for (const char* ext : {"X", "Y", "Z"}) {
            const fs::path staged = stage.Stage(folder / (std::string("a.") + ext));
            std::ofstream(staged, std::ios::binary) << "new " << ext;
        }
        int moves = 0;
        stage.AfterMove = [&] {
            if (++moves == kill) {
                ::raise(SIGKILL);
            }
        };
        try {
            stage.Commit();
        } catch (const common::FileError&) {
        }
    }
};

TEST(StagedCommit, KilledAtAnyMoveTheNextRecoveryLeavesTheOldSetOrTheNew)
{
    for (const bool failAtZ : {false, true}) {
        std::map<std::string, std::string> old, done;
        {
            Set set(failAtZ);
            old = Contents(set.folder.Path());
            set.Commit(0);
            done = Contents(set.folder.Path());
        }
        // A failed commit leaves the old set as it was.
        EXPECT_EQ(failAtZ, done == old);
        for (int kill = 1;; ++kill) {
            SCOPED_TRACE("fail at Z " + std::to_string(failAtZ) + ", killed at move " + std::to_string(kill));
            Set set(failAtZ);
            const pid_t pid = ::fork();
            if (pid == 0) {
                set.Commit(kill);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            const model::Recovery r = model::RecoverCommit(set.Model());
            const auto now = Contents(set.folder.Path());
            if (failAtZ) {
                EXPECT_EQ(now, old);
            } else {
                EXPECT_TRUE(now == old || now == done);
            }
            if (WIFSIGNALED(status)) {
                EXPECT_EQ(r, now == old ? model::Recovery::Undone : model::Recovery::Completed);
            } else {
                break;  // every move was tried
            }
        }
    }
}

// Journals as a killed program leaves them, written here by hand: the names
// of the journal are taken in its own folder, an undo puts every set-aside
// file back whatever stands in its place, and a commit whose new files are
// gone is undone, never called completed.
// A file of the set that the user made read-only is not replaced: the commit
// is refused naming it before any file moves, with or without a journal, and
// the folder holds what it held (no staged file, no journal).
TEST(StagedCommit, AReadOnlyFileOfTheSetRefusesTheWholeCommit)
{
    for (const bool journal : {true, false}) {
        SCOPED_TRACE(journal ? "journal" : "no journal");
        Set set(false);
        fs::permissions(set.folder / "a.Y", fs::perms::owner_read | fs::perms::group_read);
        const auto old = Contents(set.folder.Path());
        model::SaveStage stage;
        if (journal) {
            stage.SetJournal(set.folder / "a.~CM");
        }
        for (const char* ext : {"X", "Y", "Z"}) {
            std::ofstream(stage.Stage(set.folder / (std::string("a.") + ext)), std::ios::binary) << "new";
        }
        try {
            stage.Commit();
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const common::FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write " + (set.folder / "a.Y").string() + ": Permission denied");
        }
        EXPECT_EQ(Contents(set.folder.Path()), old);
        EXPECT_EQ(fs::status(set.folder / "a.Y").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read);
    }
}

TEST(StagedCommit, RecoveryOfAJournalActsInItsOwnFolder)
{
    struct Case {
        const char* what;
        const char* phase;
        std::map<std::string, std::string> files;  // before the recovery, beside the journal
        std::string pairs;                         // the journal's lines after the phase
        model::Recovery expected;
        std::map<std::string, std::string> after;
    };
    const std::string elsewhere = "/no/such/folder/";
    const std::vector<Case> cases = {
        {"undo with a new file placed over a set-aside name",
         "UNDO",
         {{"a.X", "new X"}, {"a.~BKX-1-1", "old X"}, {"a.Y", "old Y"}, {"a.~SVY-1-2", "new Y"}},
         "STAGE\ta.X\ta.~SVX-1-1\r\nSTAGE\ta.Y\ta.~SVY-1-2\r\nASIDE\ta.X\ta.~BKX-1-1\r\n",
         model::Recovery::Undone,
         {{"a.X", "old X"}, {"a.Y", "old Y"}}},
        {"undo removes a placed file that no old file named",
         "UNDO",
         {{"a.X", "new X"}, {"a.N", "new N"}, {"a.~BKX-1-1", "old X"}},
         "STAGE\ta.X\ta.~SVX-1-1\r\nSTAGE\ta.N\ta.~SVN-1-2\r\nASIDE\ta.X\ta.~BKX-1-1\r\n",
         model::Recovery::Undone,
         {{"a.X", "old X"}}},
        {"complete with a staged file gone is undone",
         "COMPLETE",
         {{"a.~BKX-1-1", "old X"}, {"a.~BKY-1-3", "old Y"}, {"a.Y", "new Y"}},
         "STAGE\ta.X\ta.~SVX-1-2\r\nSTAGE\ta.Y\ta.~SVY-1-4\r\nASIDE\ta.X\ta.~BKX-1-1\r\nASIDE\ta.Y\ta."
         "~BKY-1-3\r\n",
         model::Recovery::Undone,
         {{"a.X", "old X"}, {"a.Y", "old Y"}}},
        {"full paths of another folder are taken here",
         "COMPLETE",
         {{"a.~SVX-1-2", "new X"}, {"a.~BKX-1-1", "old X"}},
         "STAGE\t" + elsewhere + "a.X\t" + elsewhere + "a.~SVX-1-2\r\nASIDE\t" + elsewhere + "a.X\t" +
             elsewhere + "a.~BKX-1-1\r\n",
         model::Recovery::Completed,
         {{"a.X", "new X"}}},
        {"results filed half-way are completed",
         "COMPLETE\r\nFILES RESULTS",
         {{"a.R1", "new R"}, {"a.~BKR1-1-1", "old R"}, {"a.~RAF1", "new F"}},
         "STAGE\ta.R1\ta.~R1\r\nSTAGE\ta.RAF1\ta.~RAF1\r\nASIDE\ta.R1\ta.~BKR1-1-1\r\n",
         model::Recovery::ResultsCompleted,
         {{"a.R1", "new R"}, {"a.RAF1", "new F"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        for (const auto& [name, bytes] : c.files) {
            folder.Write(name, bytes);
        }
        folder.Write("a.~CM", std::string("KESTRAV COMMIT\r\nPHASE ") + c.phase + "\r\n" + c.pairs);
        const model::Recovery r = model::RecoverCommit((folder / "a").string());
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(Contents(folder.Path()), c.after);
        EXPECT_NE(model::RecoveryText(r, (folder / "a").string())
                      .find(r == model::Recovery::Undone ? "was undone" : "was completed"),
                  std::string::npos);
    }
}

TEST(StagedCommit, ACommitThatCanBeNeitherCompletedNorUndoneNamesWhatIsMissing)
{
    TempFolder folder;
    folder.Write("a.~CM",
                 "KESTRAV COMMIT\r\nPHASE COMPLETE\r\nSTAGE\ta.X\ta.~SVX-1-2\r\nASIDE\ta.X\ta.~BKX-1-1\r\n");
    try {
        model::RecoverCommit((folder / "a").string());
        ADD_FAILURE() << "no error";
    } catch (const common::FileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("An unfinished save of the model"), std::string::npos) << what;
        EXPECT_NE(what.find("a.X is missing"), std::string::npos) << what;
    }
    // The journal stays for a later attempt.
    EXPECT_TRUE(fs::exists(folder / "a.~CM"));
}

// Working files of killed writers: staged files and whole-file write
// temporaries of an ended process go with the recovery; those of a live one,
// and of another model, stay.
TEST(StagedCommit, RecoveryClearsWhatEndedWritersOfTheModelLeft)
{
    TempFolder folder;
    const std::string ended = std::to_string(EndedProcess());
    const std::string live = std::to_string(::getpid());
    // A file whose name goes on after the model's with more than one dot
    // (a.BAK.G2) is staged as a.BAK.~SVG2-<process>-<count>.
    const std::vector<std::string> gone = {
        "a.~SVMDL-" + ended + "-3",    ".a.~SVMDL-" + ended + "-3." + ended + "-4.tmp",
        ".a.~CM." + ended + "-5.tmp",  ".a.XSZ." + ended + "-0.tmp",
        "a.BAK.~SVG2-" + ended + "-1", "A.bak.~svL3-" + ended + "-2"};
    const std::vector<std::string> kept = {"a.~SVMDL-" + live + "-3",
                                           ".a.XSZ." + live + "-1.tmp",
                                           ".b.XSZ." + ended + "-1.tmp",
                                           "a.XSZ",
                                           ".a.XSZ.tmp",
                                           "a.BAK.~SVG2-" + live + "-1",
                                           "ab.BAK.~SVG2-" + ended + "-1",
                                           "a.BAK.G2-" + ended + "-1",
                                           "a.BAK.~SVG2"};
    for (const auto& names : {gone, kept}) {
        for (const std::string& n : names) {
            folder.Write(n, "x");
        }
    }
    EXPECT_TRUE(model::CommitLeftOver((folder / "a").string()));
    EXPECT_EQ(model::FinishUnfinishedSave((folder / "a").string()), "");
    for (const std::string& n : gone) {
        EXPECT_FALSE(fs::exists(folder / n)) << n;
    }
    for (const std::string& n : kept) {
        EXPECT_TRUE(fs::exists(folder / n)) << n;
    }
    EXPECT_FALSE(model::CommitLeftOver((folder / "a").string()));
}

}  // namespace
