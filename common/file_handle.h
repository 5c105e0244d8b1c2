// An owned operating-system file descriptor and the whole-buffer reads and
// writes that the record, byte-stream and text files are built on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace common {

// Owns one open descriptor and closes it when destroyed (errors on that close
// are dropped; call Close() where they matter).
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { Reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& o) noexcept : fd_(o.Release()) {}
    FileHandle& operator=(FileHandle&& o) noexcept;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Gives up ownership; the caller closes the descriptor.
    int Release();
    // Closes the descriptor; 0, or the errno of a failed close.
    int Close();
    void Reset() { (void)Close(); }

private:
    int fd_ = -1;
};

// Opens path with open(2) flags (O_CLOEXEC is added) and mode 0666 before the
// umask. Throws FileError naming path, with `what` ("open", "create") in the text.
// An open for writing refuses a read-only file first, as RefuseReadOnlyFile.
FileHandle OpenOrThrow(const std::filesystem::path& path, int flags, const char* what = "open");

// The one rule of every writer: a file the user made read-only is never
// written, replaced, truncated or appended to. Throws FileError ("Cannot write
// <path>: Permission denied") when path, or the file a symbolic link at path
// leads to, exists and this process may not write it: no write permission for
// this user, or none for anyone (which the super-user could otherwise write).
// A missing file, or a folder, passes.
void RefuseReadOnlyFile(const std::filesystem::path& path);

// Writes the whole buffer at the current offset, retrying short writes and
// interrupted calls. 0, or the errno of the failure.
int WriteAll(int fd, const void* data, std::size_t n);
// Writes the whole buffer at byte offset `offset`. 0 or errno.
int PWriteAll(int fd, const void* data, std::size_t n, std::int64_t offset);
// Reads up to n bytes at `offset`; fewer only at the end of the file. The
// number read, or -errno.
std::int64_t PReadFull(int fd, void* data, std::size_t n, std::int64_t offset);
// Size in bytes of the open file, or -errno.
std::int64_t FileSizeOf(int fd);

// The system's text for an errno value ("No such file or directory").
std::string ErrorText(int err);
// "Cannot <action> <path>: <reason>", the form of every file error message.
std::string FileErrorText(const char* action, const std::filesystem::path& path, int err);

}  // namespace common
