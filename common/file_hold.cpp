#include "common/file_hold.h"

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"
#include "common/file_handle.h"

namespace common {

namespace fs = std::filesystem;

namespace {

int FlockRetry(int fd, int op)
{
    for (;;) {
        if (::flock(fd, op) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

// True when the name still leads to the file open on fd: a holder that
// removed the file meanwhile leaves a descriptor that keeps nobody out.
bool SameFile(int fd, const fs::path& file)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

constexpr std::chrono::milliseconds kLockPoll{10};

}  // namespace

std::string FolderNotWritableText(const std::filesystem::path& folder, int err)
{
    return "The folder " + (folder.empty() ? std::string(".") : folder.string()) + " cannot be written (" +
           ErrorText(err) + "): nothing can be saved, merged or run there";
}

int FolderWriteError(const std::filesystem::path& folder)
{
    const fs::path at = folder.empty() ? fs::path(".") : folder;
    if (::access(at.c_str(), W_OK) == 0) {
        return 0;
    }
    return errno == EROFS || errno == EACCES || errno == EPERM ? errno : 0;
}

int LockFileByName(const fs::path& file, int op, std::optional<std::chrono::steady_clock::time_point> until,
                   bool* existed)
{
    for (;;) {
        std::error_code ec;
        const bool there = fs::exists(file, ec);
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int err = errno;
            if (err == EROFS || err == EACCES) {
                throw FileError(FolderNotWritableText(file.parent_path(), err));
            }
            throw FileError(FileErrorText("create", file, err));
        }
        int err = FlockRetry(fd, op);
        while (err == EWOULDBLOCK && until && std::chrono::steady_clock::now() < *until) {
            std::this_thread::sleep_for(kLockPoll);
            err = FlockRetry(fd, op);
        }
        if (err == EWOULDBLOCK) {
            ::close(fd);
            return -1;
        }
        if (err != 0) {
            ::close(fd);
            if (err == ENOLCK || err == EOPNOTSUPP) {
                throw FileError(FileErrorText("lock", file, err) +
                                " (the file system of this folder cannot lock files, so it cannot keep two "
                                "programs from writing one model)");
            }
            throw FileError(FileErrorText("lock", file, err));
        }
        if (SameFile(fd, file)) {
            if (existed != nullptr) {
                *existed = there;
            }
            return fd;
        }
        ::close(fd);
    }
}

FileHold::~FileHold()
{
    Release();
}

FileHold::FileHold(FileHold&& o) noexcept : fd_(std::exchange(o.fd_, -1)), file_(std::move(o.file_)) {}

FileHold& FileHold::operator=(FileHold&& o) noexcept
{
    if (this != &o) {
        Release();
        fd_ = std::exchange(o.fd_, -1);
        file_ = std::move(o.file_);
    }
    return *this;
}

FileHold::Taken FileHold::Take(const fs::path& file, const std::function<void()>& whileSole)
{
    Drop();
    Taken taken;
    bool existed = false;
    // An exclusive lock had at once means that nobody holds the file.
    int fd = LockFileByName(file, LOCK_EX | LOCK_NB, std::nullopt, &existed);
    if (fd >= 0) {
        taken.LeftBehind = existed;
        if (whileSole) {
            try {
                whileSole();
            } catch (...) {
                ::close(fd);
                throw;
            }
        }
        // Shared from here, so that other sessions can hold it as well.
        if (const int err = FlockRetry(fd, LOCK_SH); err != 0) {
            ::close(fd);
            throw FileError(FileErrorText("lock", file, err));
        }
    } else {
        taken.OthersHold = true;
        // This waits only for a holder that is removing the file as it lets
        // go, or that runs its whileSole step.
        fd = LockFileByName(file, LOCK_SH);
    }
    fd_ = fd;
    file_ = file;
    return taken;
}

void FileHold::Release()
{
    if (fd_ < 0) {
        return;
    }
    // Only the last holder removes the file, and only while it is still the
    // file of that name.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 && SameFile(fd_, file_)) {
        ::unlink(file_.c_str());
    }
    Drop();
}

void FileHold::Drop()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    file_.clear();
}

bool FileHold::HeldByAnyone(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace common
