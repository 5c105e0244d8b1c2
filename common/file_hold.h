// A shared hold on a marker file, for files whose existence tells other
// programs that something is in use (a model's lock file). Every holder
// keeps the file open under a shared flock; the system drops the flock of a
// program that ends in any way, so a file that exists while nobody holds it
// was left by a program that has ended.
#pragma once

#include <filesystem>
#include <functional>

namespace common {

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
