#include "common/run_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "common/file_hold.h"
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
    fd_ = LockFileByName(file_, LOCK_EX | LOCK_NB);
    if (fd_ >= 0) {
        return;
    }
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
                        " is being prepared or solved by another run; start this run when that one has ended");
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
