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
inline constexpr std::int16_t kLockRelease = 0;  // delete the lock file
inline constexpr std::int16_t kLockQuiet = 1;    // lock without the warning
inline constexpr std::int16_t kLockWarn = 2;     // lock, warning when already locked

// The message shown when a model being opened is already locked.
inline constexpr const char* kModelInUseMessage = "This model maybe opened by another Kestrav";

// mode 0 deletes <model>.~US. Any other mode: with mode 2, warns once through
// the prompter when <model>.~US exists (the open goes on); clears the store's
// OffsetRecord; (re)opens <model>.~OF as store.OffsetFile with MaxElems zero
// records of 30 bytes (a longer file keeps its tail); then creates the empty
// lock file, leaving an existing one unchanged. The lock is a warning only.
// Returns false, after telling the user through the prompter, when a step
// fails (no model path, a file that cannot be created, opened or written);
// the steps done until then stay done.
bool LockModel(ModelStore& store, std::int16_t mode, common::Prompter& prompter);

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

// Makes SIGTERM, SIGINT and SIGHUP remove the lock file that the last
// successful LockModel of this program created or took over (until it was
// released), and then end the program by that signal as before: nothing is
// saved, and the next start does not find the model locked.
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

// Deletes every file of the model's folder named <model name> followed by one
// of kAnalysisFilePatterns and `suffix` ("*" = every load case), matched
// without regard to case. The model name is matched literally, so wild-card
// characters in it reach no other model's files. <model>.MDL, .MOD and .MLA
// are never deleted, whatever matches. Then clears, in every record
// 1..MaxNamedSets+1 of <model>.NSS, flags 2..10, and of <model>.NSP flags 0..10
// (both files are created when missing). A file that does not exist or a
// pattern that matches nothing is no failure; a file that cannot be removed
// or an index file that cannot be updated is listed in the result and told to
// the user once through the prompter. With no model path nothing is deleted.
PurgeResult DeleteAnalysisFiles(ModelStore& store, std::string_view suffix, common::Prompter& prompter);

}  // namespace model
