// The result file of a case, <model>.R<case>: an unformatted byte stream of
// packed little-endian values without record markers, read outside the
// system by the post-processor. The case loop writes its first blocks and the
// end marker, the stress recovery appends the element stress blocks between
// them.
//
// The stream is written under a temporary name and put in place by Commit(),
// so that a run stopped part way never leaves a result file that looks
// complete, and a file rewritten by a later run never keeps the tail of an
// earlier, longer one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/records.h"

namespace solver {

class ResultStream {
public:
    // Creates (or empties) tempPath for writing; finalPath is where Commit()
    // puts it. Throws common::FileError when tempPath cannot be created.
    ResultStream(std::filesystem::path finalPath, std::filesystem::path tempPath);
    // A stream not committed is discarded: its temporary file is removed.
    ~ResultStream();
    ResultStream(const ResultStream&) = delete;
    ResultStream& operator=(const ResultStream&) = delete;

    // One Integer (2 bytes) and one Single (4 bytes).
    void Integer(std::int16_t v);
    void Single(float v);
    // Bytes written so far.
    std::int64_t Size() const { return written_; }

    // Writes what is buffered, closes the file and renames it to the final
    // name, replacing any file there. Throws common::FileError.
    void Commit();
    // Writes what is buffered and closes the file under its temporary name,
    // for the caller to put in place with other files. Throws
    // common::FileError.
    void Finish();
    // Closes and removes the temporary file; the final file is not touched.
    void Discard() noexcept;

    const std::filesystem::path& FinalPath() const { return final_; }

private:
    void Spill();
    std::filesystem::path final_;
    std::filesystem::path temp_;
    common::ByteFile file_;
    std::vector<std::uint8_t> buffer_;
    std::int64_t written_ = 0;
    bool done_ = false;
};

}  // namespace solver
