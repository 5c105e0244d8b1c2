/*
 * Wraps the POSIX file calls so that callers deal with one owner per descriptor and with whole
 * transfers. Opening reports failure by throwing FileError, while the transfer and size functions
 * hand back errno, negated where the result is itself a count. Release is the one way a descriptor
 * leaves its handle, and both moving and closing go through it.
 */
#include "common/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

#include "common/errors.h"

namespace common {

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept
{
    // Without this test a self-move would close the descriptor it is meant to keep.
    if (this != &o) {
        Reset();
        fd_ = o.Release();
    }
    return *this;
}

int FileHandle::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int FileHandle::Close()
{
    if (fd_ < 0) {
        return 0;
    }
    // The handle is emptied before the close, so a later Close or the destructor cannot close a
    // number the system has since given to another file.
    const int fd = Release();
    // A close interrupted by a signal has still released the descriptor on
    // Linux, so it is never retried.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

void RefuseReadOnlyFile(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    // AT_EACCESS judges by the effective user, as open itself does; the default is the real user.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        throw FileError(FileErrorText("write", path, errno));
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        throw FileError(FileErrorText("write", path, EACCES));
    }
}

FileHandle OpenOrThrow(const std::filesystem::path& path, int flags, const char* what)
{
    // Checked before the open, since O_TRUNC would empty the file during the call.
    if ((flags & O_ACCMODE) != O_RDONLY) {
        RefuseReadOnlyFile(path);
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw FileError(FileErrorText(what, path, errno));
    }
    // Owned from here, so the throw below closes the descriptor.
    FileHandle h(fd);
    struct stat st {};
    // A folder can be opened for reading without an error, so it is refused here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        throw FileError(FileErrorText(what, path, EISDIR));
    }
    return h;
}

int WriteAll(int fd, const void* data, std::size_t n)
{
    auto p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // If 4 of 10 bytes are taken, the next call starts at byte 4 with 6 left. After a failure
        // the earlier bytes stay written.
        p += w;
        n -= std::size_t(w);
    }
    return 0;
}

int PWriteAll(int fd, const void* data, std::size_t n, std::int64_t offset)
{
    auto p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, off_t(offset));
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        p += w;
        n -= std::size_t(w);
        // pwrite leaves the descriptor's own position alone, so the offset is advanced by hand.
        offset += w;
    }
    return 0;
}

std::int64_t PReadFull(int fd, void* data, std::size_t n, std::int64_t offset)
{
    auto p = static_cast<char*>(data);
    std::int64_t got = 0;
    while (n > 0) {
        const ssize_t r = ::pread(fd, p, n, off_t(offset));
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -std::int64_t(errno);
        }
        // Zero bytes mean the end of the file: asked for 100 with 30 left, the result is 30.
        if (r == 0) {
            break;
        }
        p += r;
        n -= std::size_t(r);
        offset += r;
        got += r;
    }
    return got;
}

std::int64_t FileSizeOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return -std::int64_t(errno);
    }
    return std::int64_t(st.st_size);
}

std::string ErrorText(int err)
{
    return std::system_category().message(err);
}

std::string FileErrorText(const char* action, const std::filesystem::path& path, int err)
{
    return std::string("Cannot ") + action + " " + path.string() + ": " + ErrorText(err);
}

}  // namespace common
