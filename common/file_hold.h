// A shared hold on a marker file, for files whose existence tells other
// programs that something is in use (a model's lock file). Every holder
// keeps the file open under a shared flock; the system drops the flock of a
// program that ends in any way, so a file that exists while nobody holds it
// was left by a program that has ended.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace common {

// The message of a folder that cannot be written (a read-only file system, no
// right to write): it names the folder and why. `err` is the errno.
std::string FolderNotWritableText(const std::filesystem::path& folder, int err);
// The errno that keeps this program from writing in `folder` (EROFS, EACCES
// or EPERM), or 0 when it may write there or the folder cannot be judged.
int FolderWriteError(const std::filesystem::path& folder);

// The one routine by which every lock of the system holds its file: opens
// `file` (created when missing) and flocks it with `op` (LOCK_SH or LOCK_EX;
// with LOCK_NB the lock is not waited for, or only until `until`, asked for
// again every few milliseconds). A lock had on a file that no longer goes by
// that name (its last holder removed it as it let go) keeps nobody out: it is
// given up and the name opened anew. Returns the descriptor that holds the
// lock, or -1 when another holder keeps it. `existed` tells whether the file
// was there before. The rule for every lock: a file that cannot be created,
// or a file system that cannot lock it, throws FileError naming the file and
// why (a folder that cannot be written: FolderNotWritableText), and nothing
// goes on unguarded.
int LockFileByName(const std::filesystem::path& file, int op,
                   std::optional<std::chrono::steady_clock::time_point> until = std::nullopt,
                   bool* existed = nullptr);

class FileHold {
public:
    // What Take() found.
    struct Taken {
        bool OthersHold = false;  // another live holder held the file
        bool LeftBehind = false;  // the file existed with no live holder
    };

    FileHold() = default;
    // Gives the hold up (Release).
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    FileHold(FileHold&& o) noexcept;
    FileHold& operator=(FileHold&& o) noexcept;

    // Takes a hold on `file`, creating it (empty) when missing; a hold held
    // before is given up first. `whileSole`, when given, runs while no other
    // holder can take the file, and only when nobody else held it. Throws
    // common::FileError naming the file when it cannot be created or locked.
    Taken Take(const std::filesystem::path& file, const std::function<void()>& whileSole = {});
    // Gives the hold up and removes the file when no other holder is left.
    // Nothing happens without a hold.
    void Release();
    // Gives the hold up and leaves the file in place.
    void Drop();

    bool Held() const { return fd_ >= 0; }
    const std::filesystem::path& File() const { return file_; }
    int Descriptor() const { return fd_; }

    // True when `file` exists and some live holder (of any program, this one
    // included) holds it.
    static bool HeldByAnyone(const std::filesystem::path& file);

private:
    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace common
