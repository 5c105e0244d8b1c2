#include "common/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstdlib>

#include "common/file_handle.h"
#include "common/files.h"
#include "common/model_names.h"

namespace common {

namespace {

// An open file of this program that holds the flock of the lock file named
// `named`: one inherited from the program that started this one. -1 when
// there is none.
int HandedLock(const struct stat& named)
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return -1;
    }
    int found = -1;
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own) {
            continue;
        }
        struct stat st {};
        // Taking the lock again through a file that already holds it
        // succeeds; through any other it is refused.
        if (::fstat(int(fd), &st) == 0 && st.st_dev == named.st_dev && st.st_ino == named.st_ino &&
            ::flock(int(fd), LOCK_EX | LOCK_NB) == 0) {
            found = int(fd);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

ModelRunLock::ModelRunLock(const std::string& modelPath) : ModelRunLock(modelPath, Join::No) {}

ModelRunLock::ModelRunLock(const std::string& modelPath, Join join)
    : file_(ResolveNoCase(ModelFile(modelPath, ".~RN")))
{
    for (;;) {
        const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            throw FileError("Cannot create the run lock " + file_.string() + ": " + ErrorText(errno));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EINTR) {
                continue;
            }
            if (err == ENOLCK || err == EOPNOTSUPP) {
                // A file system without locks: the run goes on unguarded, as
                // it did before there was a lock.
                return;
            }
            if (err == EWOULDBLOCK) {
                struct stat named {};
                if (join == Join::Starter && ::stat(file_.c_str(), &named) == 0) {
                    if (const int handed = HandedLock(named); handed >= 0) {
                        ::fcntl(handed, F_SETFD, FD_CLOEXEC);
                        fd_ = handed;
                        joined_ = true;
                        return;
                    }
                }
                throw RunInProgress("The model " + modelPath +
                                    " is being prepared or solved by another run; start this run when "
                                    "that one has ended");
            }
            throw FileError("Cannot lock the run lock " + file_.string() + ": " + ErrorText(err));
        }
        // The run before this one removes the file as it ends: a lock on a
        // file no longer under that name keeps nobody out, so the name is
        // opened anew.
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && ::stat(file_.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

ModelRunLock::~ModelRunLock()
{
    if (fd_ >= 0) {
        // Removed while still held, so that a run waiting on this file sees
        // that it is gone; a lock shared with other programs stays, for they
        // may hold it still.
        if (!joined_ && !handedOver_) {
            ::unlink(file_.c_str());
        }
        ::close(fd_);
    }
}

void ModelRunLock::PassToChildren(bool on)
{
    if (fd_ < 0) {
        return;
    }
    if (on) {
        handedOver_ = true;
    }
    ::fcntl(fd_, F_SETFD, on ? 0 : FD_CLOEXEC);
}

}  // namespace common
