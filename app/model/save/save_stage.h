// The all-or-nothing write of a model set: each file is written under a
// staging name beside its target; Commit() then sets the old files aside,
// moves the staged ones into place and, when every move went through, drops
// the old ones. A failure at any point puts the old files back, so a save
// either replaces the set it names or leaves it as it was.
//
// A program killed inside Commit() cannot put anything back, so the commit
// keeps a journal beside the set (the model path followed by ".~CM") from
// its first move to its last: it names every staged file and every old file
// set aside, and says whether the commit was still setting the old files
// aside (it is then undone: the old set comes back) or already moving the
// new ones in (it is then completed: the new set is put in place).
// RecoverCommit() does this for the next open or save of the model.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace model {

class SaveStage {
public:
    SaveStage() = default;
    // Removes whatever staged files were not committed.
    ~SaveStage();
    SaveStage(const SaveStage&) = delete;
    SaveStage& operator=(const SaveStage&) = delete;

    // The staging name for `target` (its folder, its name with ".~SV"
    // inserted before the extension and the process and a count of the
    // process after it, so that no other save uses it); the target is
    // replaced by Commit(). Staging the same target twice gives the same name.
    std::filesystem::path Stage(const std::filesystem::path& target);
    // Marks a file (every spelling of its name) to be deleted by Commit().
    void Delete(const std::filesystem::path& target);

    // Puts every staged file in place and deletes the marked ones. Throws
    // common::FileError naming the file that failed, after the old files were
    // put back and the staged ones removed.
    void Commit();
    // Removes the staged files without touching the targets.
    void Discard();

    // The targets staged so far, in order.
    std::vector<std::filesystem::path> Targets() const;

    // The journal of Commit(): without one the commit keeps none.
    void SetJournal(const std::filesystem::path& journal) { journal_ = journal; }
    // Called after each file Commit() moves (tests stop the program there).
    std::function<void()> AfterMove;
    // Called once every old file is set aside and before the first new one
    // moves in, with each old file and its set-aside name: a throw undoes
    // the commit and is passed on.
    std::function<void(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>&)>
        CheckSetAside;

private:
    struct Item {
        std::filesystem::path target;
        std::filesystem::path staged;  // empty for a deletion
    };
    std::vector<Item> items_;
    bool done_ = false;
    std::filesystem::path journal_;
};

// The extension of a model's commit journal.
inline constexpr const char* kCommitJournalExt = ".~CM";

// What RecoverCommit found.
enum class Recovery { Nothing, Completed, Undone };

// Finishes a commit of the model at modelPath that a killed program left
// unfinished: from its journal, completes it or undoes it (see the file
// comment); then removes the journal, the files it staged or set aside that
// are left, and every staged file of the model that no journal names (a save
// killed while it wrote them). The caller holds the model's write lock, so
// no live save is among them. Throws common::FileError when a file cannot be
// moved back or forth; the journal then stays for the next attempt.
Recovery RecoverCommit(const std::string& modelPath);
// The text that tells the user what RecoverCommit did to the model; empty
// for Nothing.
std::string RecoveryText(Recovery r, const std::string& modelPath);
// What tells one saved set of the model from another: the model path and
// the identity, size and time of its header file .XSZ, which every commit
// puts in place anew. Empty when the model has no header file.
std::string SetFingerprint(const std::string& modelPath);

// True when the model has a commit journal or staged files left.
bool CommitLeftOver(const std::string& modelPath);

}  // namespace model
