#include "prep/prep_errors.h"

#include <cerrno>
#include <new>
#include <string_view>

#include "common/errors.h"
#include "common/file_handle.h"
#include "common/files.h"
#include "common/run_lock.h"

namespace prep {

IndexError::IndexError(int index, int lo, int hi)
    : PrepError(kErrIndex, "index " + std::to_string(index) + " outside the table bounds " +
                               std::to_string(lo) + ".." + std::to_string(hi))
{
}

namespace {

bool Mentions(std::string_view text, int err)
{
    return text.find(common::ErrorText(err)) != std::string_view::npos;
}

// The file layer names the system's reason in its message; that reason is the
// only trace of the kind of failure it met.
int FileErrorNumber(std::string_view text)
{
    if (Mentions(text, ENOENT) || Mentions(text, ENOTDIR)) {
        return kErrNotFound;
    }
    if (Mentions(text, ENOSPC) || Mentions(text, EDQUOT)) {
        return kErrDiskFull;
    }
    if (Mentions(text, EBUSY) || Mentions(text, ETXTBSY)) {
        return kErrInUse;
    }
    // No right to write, or a read-only folder: no other program is to blame.
    if (Mentions(text, EACCES) || Mentions(text, EPERM) || Mentions(text, EROFS)) {
        return kErrNoAccess;
    }
    return kErrIo;
}

}  // namespace

int ErrorNumberOf(const std::exception& e)
{
    if (const auto* p = dynamic_cast<const PrepError*>(&e)) {
        return p->Number();
    }
    if (dynamic_cast<const common::RunInProgress*>(&e) != nullptr) {
        return kErrInUse;
    }
    if (const auto* f = dynamic_cast<const common::FileError*>(&e)) {
        return FileErrorNumber(f->what());
    }
    if (dynamic_cast<const common::FormatError*>(&e) != nullptr) {
        return kErrBadData;
    }
    if (dynamic_cast<const common::OverflowError*>(&e) != nullptr) {
        return kErrOverflow;
    }
    if (dynamic_cast<const std::out_of_range*>(&e) != nullptr) {
        return kErrIndex;
    }
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
        return kErrNoMemory;
    }
    return kErrNotAvailable;
}

void RequireFile(const std::string& path)
{
    if (!common::FileExistsNoCase(path)) {
        throw PrepError(kErrNotFound, "Cannot open " + path + ": " + common::ErrorText(ENOENT));
    }
}

}  // namespace prep
