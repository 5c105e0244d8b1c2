#include "common/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_handle.h"
#include "common/files.h"
#include "common/model_names.h"

namespace common {

ModelRunLock::ModelRunLock(const std::string& modelPath) : file_(ResolveNoCase(ModelFile(modelPath, ".~RN")))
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
        // that it is gone.
        ::unlink(file_.c_str());
        ::close(fd_);
    }
}

}  // namespace common
