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
// new ones in (it is then completed: the new set is put in place). The
// journal names its files relative to its own folder, so a folder copied or
// moved after the kill is finished where it stands. The result files of a
// solution are filed by the same commit under the same journal.
// RecoverCommit() does this for the next program that opens the model or its
// results.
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
    // Marks the file of that exact name to be deleted by Commit(); another
    // spelling of the name is not the file the commit made, and stays.
    void Delete(const std::filesystem::path& target);
    // Takes a file written already under `written` (in target's folder) as
    // the staged file of `target`.
    void Adopt(const std::filesystem::path& target, const std::filesystem::path& written);

    // Puts every staged file in place and deletes the marked ones. Throws
    // common::FileError naming the file that failed, after the old files were
    // put back and the staged ones removed.
    void Commit();
    // Removes the staged files without touching the targets.
    void Discard();

    // The targets staged so far, in order.
    std::vector<std::filesystem::path> Targets() const;
    // True when `target`, by its exact name, is staged or marked for
    // deletion already: the commit sets each old file aside once.
    bool Holds(const std::filesystem::path& target) const;

    // What a commit files: the model set or the result files of a solution
    // (recovery tells the user which).
    enum class Files { ModelSet, Results };
    // The journal of Commit(), in the folder of every target: without one
    // the commit keeps none.
    void SetJournal(const std::filesystem::path& journal, Files files = Files::ModelSet)
    {
        journal_ = journal;
        files_ = files;
    }
    // Called after each file Commit() moves or, undoing a failed commit,
    // removes or moves back (tests stop the program there).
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
    Files files_ = Files::ModelSet;
};

// The extension of a model's commit journal.
inline constexpr const char* kCommitJournalExt = ".~CM";

// Files a command puts under a model's name before it saves the model there
// (Save As carries the old model's own files under the new name, for the
// save to read). Each file is noted before it is written: its bytes as they
// stood are set aside beside it and listed in the model's carry record
// (kCarryRecordExt), which names this process. Unless the save went through
// (Keep), every file noted is put back when this goes. The save's commit
// removes the record with the files it replaces (give it Record()), so a
// program killed before that commit completed leaves the files to be put
// back by the next program that finishes the model's commit (RecoverCommit).
class CarriedFiles {
public:
    explicit CarriedFiles(std::string modelPath);
    ~CarriedFiles();
    CarriedFiles(const CarriedFiles&) = delete;
    CarriedFiles& operator=(const CarriedFiles&) = delete;
    // The save went through: the files written stay.
    void Keep();
    // Notes `file` (under the model's name) before it is written.
    void Note(const std::filesystem::path& file);
    // Notes `file`, which a writer has just made where none stood: it goes
    // again unless the save goes through.
    void NoteMade(const std::filesystem::path& file);
    // Removes `file` (its exact name; another spelling stays), noted first.
    void Remove(const std::filesystem::path& file);
    // `files` without those noted (by their exact names).
    std::vector<std::filesystem::path> Without(const std::vector<std::filesystem::path>& files) const;
    // The carry record, once a file was noted; empty before.
    std::filesystem::path Record() const;

private:
    struct Held {
        std::filesystem::path file;
        std::filesystem::path aside;  // empty: the file was not there
    };
    void WriteRecord() const;
    void PutBack() const;
    void RemoveAsides() const;

    std::string modelPath_;
    std::vector<Held> held_;
    bool kept_ = false;
};

// The extension of a model's carry record; its set-aside files add a number.
inline constexpr const char* kCarryRecordExt = ".~CY";

// What RecoverCommit found.
enum class Recovery { Nothing, Completed, Undone, ResultsCompleted, ResultsUndone };

// Finishes a commit of the model at modelPath that a killed program left
// unfinished, in the journal's own folder: from its journal, completes it or
// undoes it (see the file comment). A commit that cannot be completed because
// a staged file is gone is undone; undoing puts every set-aside file back
// over whatever stands under its name. Then removes the journal, the files
// it staged or set aside that are left, and the staged files and whole-file
// write temporaries of the model whose process has ended. The caller holds
// the model's write lock. Throws common::FileError naming the unfinished save
// and the files missing when it can be neither completed nor undone, or when
// a file cannot be moved; the journal then stays for the next attempt.
// Last, files a killed program carried under the model's name for a save
// that did not go through (a carry record of an ended process) are put back.
Recovery RecoverCommit(const std::string& modelPath);
// The text that tells the user what RecoverCommit did to the model; empty
// for Nothing.
std::string RecoveryText(Recovery r, const std::string& modelPath);
// For every program that opens a model set or its results: when a killed
// save or filing of results left the model unfinished, takes the model's
// write lock and finishes it (RecoverCommit). Returns RecoveryText of what
// was done (empty when nothing was left). Throws common::FileError naming
// the unfinished save when it cannot be finished.
std::string FinishUnfinishedSave(const std::string& modelPath);
// What tells one saved set of the model from another: the model path and
// the identity, size and time of its header file .XSZ, which every commit
// puts in place anew. Empty when the model has no header file.
std::string SetFingerprint(const std::string& modelPath);

// True when the model has a commit journal, or staged files or whole-file
// write temporaries of an ended process, left.
bool CommitLeftOver(const std::string& modelPath);

}  // namespace model
