// One preparation or solution of a model at a time. The preparation and the
// solver of one model share its prepared files, its run list and the
// solver's scratch files, which are named from the model path alone: a
// second run beside the first would file one case's answers under another
// case's number. Each takes this lock before it touches a file of the model
// and holds it to its end; a second run is refused at once, naming the model.
//
// It is an exclusive flock on <model>.~RN, which the system drops with a
// program that ends in any way, and it is apart from the lock file .~US of
// the windows that have the model open.
#pragma once

#include <filesystem>
#include <string>

#include "common/errors.h"

namespace common {

// Thrown when another run of the model holds the lock.
class RunInProgress : public FileError {
public:
    using FileError::FileError;
};

class ModelRunLock {
public:
    // Takes the lock of the model at modelPath (folder + "/" + name). Throws
    // RunInProgress when another run holds it, FileError naming the lock file
    // when it cannot be made or locked (a read-only folder, no such folder, a
    // file system without locks: see LockFileByName).
    explicit ModelRunLock(const std::string& modelPath);
    ~ModelRunLock();
    ModelRunLock(const ModelRunLock&) = delete;
    ModelRunLock& operator=(const ModelRunLock&) = delete;

private:
    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace common
