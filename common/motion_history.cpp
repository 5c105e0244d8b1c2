/*
 * Reads single item records of a motion file on demand, keeping only the path and the two header
 * numbers in memory. Item checks its step and item against those numbers and the file's length
 * before it reads.
 */
#include "common/motion_history.h"

#include <vector>

#include "common/errors.h"

namespace common {

MotionHistoryFile::MotionHistoryFile(const std::string& path)
    : file_(path, kMotionRecordLength, OpenMode::Read), path_(path)
{
    if (file_.RecordCount() < 1) {
        throw FormatError(path + " has no header");
    }
    const std::vector<std::uint8_t> header = file_.Read(1);
    RecordReader r(header, path);
    n_ = r.I32();
    s_ = r.F32();
}

std::int64_t MotionHistoryFile::ItemRecords() const
{
    const std::int64_t n = file_.RecordCount() - 1;
    return n < 0 ? 0 : n;
}

std::int32_t MotionHistoryFile::WholeSteps() const
{
    return n_ > 0 ? static_cast<std::int32_t>(ItemRecords() / n_) : 0;
}

MotionRecord MotionHistoryFile::Item(std::int32_t step, std::int32_t item) const
{
    // An N of 0 or less refuses every item here, so the step arithmetic below runs only with a
    // positive N.
    if (item < 1 || item > n_ || step < 1) {
        throw FormatError(path_ + ": item " + std::to_string(item) + " of step " + std::to_string(step) +
                          " outside the file");
    }
    // The header is the file's first record: item record k is record k + 1.
    const std::int64_t k = static_cast<std::int64_t>(step - 1) * n_ + item;
    // With N = 4, item 3 of step 2 gives k = 1 x 4 + 3 = 7, read as record 8.
    if (k > ItemRecords()) {
        throw FormatError(path_ + " ends before step " + std::to_string(step));
    }
    const std::vector<std::uint8_t> bytes = file_.Read(k + 1);
    RecordReader r(bytes, path_);
    MotionRecord out;
    out.Node = r.I32();
    for (float& v : out.Values) {
        v = r.F32();
    }
    return out;
}

}  // namespace common
