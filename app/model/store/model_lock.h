// Files beside an open model: the lock file <model>.~US, the offset scratch
// file <model>.~OF, and the purge of the files that an analysis leaves.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace model {

// Modes of LockModel.
inline constexpr std::int16_t kLockRelease = 0;  // give up this session's hold
inline constexpr std::int16_t kLockQuiet = 1;    // lock without the warning
inline constexpr std::int16_t kLockWarn = 2;     // lock, warning when already locked

// The message shown when a model being opened is held by another session.
inline constexpr const char* kModelInUseMessage = "This model maybe opened by another Kestrav";
// The message shown when a model's lock file was left by a session that has
// ended (its program is gone): the lock is taken over.
inline constexpr const char* kModelLeftLockedMessage =
    "This model was left locked by a Kestrav that has ended: the lock is taken over";

// The lock file <model>.~US is held by every session that has the model open
// (a shared hold, store.LockHold, that the system drops with a program that
// ends in any way); it exists while any session holds it.
//
// mode 0 gives up this session's hold and removes <model>.~US only when no
// other session holds it; a session's own scratch file goes with it. Without
// a hold of this session nothing happens. Any other mode: takes the hold
// (kept when the session holds this model already); with mode 2, warns once
// through the prompter when another live session holds the model
// (kModelInUseMessage) or when the lock file was left by one that has ended
// (kModelLeftLockedMessage); the open goes on. Clears the store's
// OffsetRecord and (re)opens the session's offset scratch file as
// store.OffsetFile with MaxElems zero records of 30 bytes (a longer file
// keeps its tail): <model>.~OF when no other session holds the model, else a
// file of this session's own (store.OffsetScratch), so that an open never
// changes the offsets another session holds. Returns false, after telling
// the user through the prompter, when a step fails (no model path, a file
// that cannot be created, opened or written); the steps done until then
// stay done.
//
// A model whose folder this program cannot write (a read-only file system,
// no right to write) takes no hold: store.ReadOnlyFolder names the folder,
// the offsets go to a scratch file of this session's own in the system's
// temporary folder, and mode 2 tells the user (ReadOnlyFolderText). Writing
// steps are refused by their locks, which name the folder.
bool LockModel(ModelStore& store, std::int16_t mode, common::Prompter& prompter);

// What a model opened from a folder that cannot be written is told: the
// folder, why (`err`, an errno), and that the model is open for viewing.
std::string ReadOnlyFolderText(const std::string& folder, int err);

// What the lock file <model>.~US of a model says.
enum class LockState {
    Free,        // no lock file
    Held,        // a live session holds the model
    LeftBehind,  // the file was left by a session that has ended
};
LockState ModelLockState(const std::string& modelPath);

// The offset scratch file of this session: store.OffsetScratch once
// LockModel chose it, else <model>.~OF.
std::filesystem::path OffsetScratchFile(const ModelStore& store);

// Save As: takes a hold on the lock of the model at newModelPath, copies the
// session's offset records into its scratch file there (opened as
// store.OffsetFile) and gives up the hold on the current model. The caller
// sets the model path. Throws common::FileError when a file cannot be
// created, copied or opened.
void CarryLockTo(ModelStore& store, const std::string& newModelPath);

// How long an interpretation or save waits for another program writing the
// same model before it gives up.
inline constexpr std::chrono::seconds kModelWriteWait{60};

// Sole right to write one model's set, held from the start of an
// interpretation or save until its last file is in place, so that two
// programs (or two threads) never mix their files in one set. It is an
// exclusive flock on <model>.~WL, taken by the constructor and given up, with
// the file removed, by the destructor; the system drops it with a program
// that ends in any way, and a file left by one is simply taken over. The
// thread that holds it may take it again (nested); any other thread or
// program waits. Unlike the lock file .~US this is no warning: the second
// writer waits for the first, at most `wait`, and then throws
// common::FileError naming the model. A lock file that cannot be created
// (no folder, no right to write) throws as well, naming the file.
class ModelWriteLock {
public:
    explicit ModelWriteLock(const std::string& modelPath, std::chrono::milliseconds wait = kModelWriteWait);
    ~ModelWriteLock();
    ModelWriteLock(const ModelWriteLock&) = delete;
    ModelWriteLock& operator=(const ModelWriteLock&) = delete;

private:
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

// Makes SIGTERM, SIGINT and SIGHUP give up the hold that the last
// successful LockModel of this program took (until it was released),
// removing the lock file when no other session holds it, and then end the
// program by that signal as before: nothing is saved.
void ReleaseLockOnSignals();

// The 51 patterns of the analysis-file purge, in the order they are applied;
// each is followed by the purge's suffix and put after the model path.
extern const std::vector<std::string_view> kAnalysisFilePatterns;

// What a purge did.
struct PurgeResult {
    std::vector<std::filesystem::path> Deleted;     // files removed
    std::vector<std::filesystem::path> NotDeleted;  // matched but could not be removed
    std::vector<std::string> Errors;                // other failures (index files, folder)
    bool Ok() const { return NotDeleted.empty() && Errors.empty(); }
};

// True when `tail` (a file name after the model name) is the exact form of a
// result or prepared file the programs write: one of kAnalysisFilePatterns
// with its case or mode number (`suffix`, or one or more digits for "*"; a
// plot file may have none), its extension in the letter case the programs
// write it (".r1" is no result file); in the ".*."
// patterns the "*" is a tag of letters, digits, "_" and "-". With "*" the
// formatted definition listing (.MTM, .<tag>.MTM) is one too, as are the
// solver's .RAF and the graph program's .~plotf and .~plotscr. A pattern never
// decides it: ".txt", ".Report.txt", ".old.mdl" and ".R1.bak" are a user's.
bool IsAnalysisFileTail(std::string_view tail, std::string_view suffix);

// The files of the model's folder that the purge removes: named <model name>
// followed by a tail of IsAnalysisFileTail(tail, suffix), with the model name
// taken literally in its exact letter case (PF.R1 beside pf is a user's
// file), and <model>.MDL, .MOD, .MLA and .OLDLAB left out; in name order. Nothing
// without a model name or folder. Throws common::FileError when the folder
// cannot be read.
std::vector<std::filesystem::path> AnalysisFiles(const std::string& modelPath, std::string_view suffix);

// Clears flags firstFlag..10 of records 1..maxNamedSets+1 of the named-set
// index `file` (created when missing) and writes the rest of each record back
// unchanged: the purge's step for .NSS (from flag 2) and .NSP (from flag 0).
// Throws common::FileError.
void ClearResultFlags(const std::filesystem::path& file, int firstFlag, std::int16_t maxNamedSets);

// Deletes every file of AnalysisFiles(model path, suffix). The model name is matched literally, so wild-card
// characters in it reach no other model's files. <model>.MDL, .MOD and .MLA
// are never deleted, whatever matches. Then clears, in every record
// 1..MaxNamedSets+1 of <model>.NSS, flags 2..10, and of <model>.NSP flags 0..10
// (both files are created when missing). A file that does not exist or a
// pattern that matches nothing is no failure; a file that cannot be removed
// or an index file that cannot be updated is listed in the result and told to
// the user once through the prompter. With no model path nothing is deleted.
PurgeResult DeleteAnalysisFiles(ModelStore& store, std::string_view suffix, common::Prompter& prompter);

}  // namespace model
