/*
 * Buffers the packed values of a result file and writes them to a temporary file in blocks.
 * Integer and Single append to the buffer and spill it once it reaches the block size, so the byte
 * count includes values not yet on disk. Commit or Finish ends the stream; otherwise the
 * destructor discards it.
 */
#include "solver/recovery/result_stream.h"

#include <system_error>

#include "common/files.h"

namespace solver {

namespace {

// Values are gathered in memory and written in blocks of this size.
constexpr std::size_t kSpillBytes = 1 << 16;

}  // namespace

ResultStream::ResultStream(std::filesystem::path finalPath, std::filesystem::path tempPath)
    : final_(std::move(finalPath)), temp_(std::move(tempPath))
{
    file_ = common::ByteFile(temp_, common::OpenMode::Truncate);
    buffer_.reserve(kSpillBytes);
}

ResultStream::~ResultStream()
{
    if (!done_) {
        Discard();
    }
}

void ResultStream::Integer(std::int16_t v)
{
    common::RecordWriter(buffer_).I16(v);
    written_ += 2;
    if (buffer_.size() >= kSpillBytes) {
        Spill();
    }
}

void ResultStream::Single(float v)
{
    common::RecordWriter(buffer_).F32(v);
    written_ += 4;
    if (buffer_.size() >= kSpillBytes) {
        Spill();
    }
}

void ResultStream::Spill()
{
    if (!buffer_.empty()) {
        file_.Write(buffer_);
        buffer_.clear();
    }
}

void ResultStream::Commit()
{
    Spill();
    file_.Flush();
    file_.Close();
    common::RenameReplace(temp_, final_);
    // Set only after the rename has succeeded: if an earlier step throws, the destructor still
    // removes the temporary file.
    done_ = true;
}

void ResultStream::Finish()
{
    Spill();
    file_.Flush();
    file_.Close();
    done_ = true;
}

void ResultStream::Discard() noexcept
{
    done_ = true;
    buffer_.clear();
    try {
        file_.Close();
    } catch (...) {
        // Closing a file about to be removed: nothing of it is kept.
    }
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
}

}  // namespace solver
