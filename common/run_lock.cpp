#include "common/run_lock.h"

#include <sys/file.h>
#include <unistd.h>

#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"

namespace common {

ModelRunLock::ModelRunLock(const std::string& modelPath) : file_(ResolveNoCase(ModelFile(modelPath, ".~RN")))
{
    fd_ = LockFileByName(file_, LOCK_EX | LOCK_NB);
    if (fd_ < 0) {
        throw RunInProgress(
            "The model " + modelPath +
            " is being prepared or solved by another run; start this run when that one has ended");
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
