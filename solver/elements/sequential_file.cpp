#include "solver/elements/sequential_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <system_error>

#include "common/errors.h"

namespace solver {

static_assert(std::endian::native == std::endian::little,
              "the scratch records are written as the machine holds them; the system's files are "
              "little-endian");

namespace {

// Records are gathered into a buffer of this size before they are written,
// and read back through a window of the same size, so that the forward and
// backward passes over the reduced equations cost a system call per window.
// At this size the calls cost little beside the copying of the bytes, and the
// buffers little beside the rest of a solution's memory.
constexpr std::size_t kWindow = std::size_t(1) << 20;

std::atomic<bool> backgroundWrites{true};

// Gives a buffer's memory back.
void Release(std::vector<std::uint8_t>& b)
{
    std::vector<std::uint8_t>().swap(b);
}

}  // namespace

bool SetBackgroundWrites(bool on)
{
    return backgroundWrites.exchange(on, std::memory_order_relaxed);
}

SequentialFile::~SequentialFile()
{
    try {
        Close();
    } catch (...) {
        // A scratch file that cannot be finished here is of no further use.
    }
}

SequentialFile::SequentialFile(SequentialFile&& o) noexcept
    : path_(std::move(o.path_)),
      f_(std::move(o.f_)),
      pos_(o.pos_),
      end_(o.end_),
      physical_(o.physical_),
      wbuf_(std::move(o.wbuf_)),
      wbufStart_(o.wbufStart_),
      rbuf_(std::move(o.rbuf_)),
      rbufStart_(o.rbufStart_),
      inflight_(std::move(o.inflight_)),
      inflightStart_(o.inflightStart_),
      inflightDone_(std::move(o.inflightDone_)),
      background_(o.background_)
{
}

SequentialFile& SequentialFile::operator=(SequentialFile&& o) noexcept
{
    if (this != &o) {
        try {
            Close();
        } catch (...) {
        }
        path_ = std::move(o.path_);
        f_ = std::move(o.f_);
        pos_ = o.pos_;
        end_ = o.end_;
        physical_ = o.physical_;
        wbuf_ = std::move(o.wbuf_);
        wbufStart_ = o.wbufStart_;
        rbuf_ = std::move(o.rbuf_);
        rbufStart_ = o.rbufStart_;
        inflight_ = std::move(o.inflight_);
        inflightStart_ = o.inflightStart_;
        inflightDone_ = std::move(o.inflightDone_);
        background_ = o.background_;
    }
    return *this;
}

void SequentialFile::OpenFile(const std::filesystem::path& path, Open mode)
{
    Close();
    const int flags = O_RDWR | O_CREAT | (mode == Open::Truncate ? O_TRUNC : 0);
    f_ = common::OpenOrThrow(path, flags, mode == Open::Truncate ? "create" : "open");
    path_ = path;
    const std::int64_t size = common::FileSizeOf(f_.Get());
    if (size < 0) {
        const int err = int(-size);
        f_.Reset();
        throw common::FileError(common::FileErrorText("read", path, err));
    }
    physical_ = end_ = size;
    pos_ = 0;
    wbuf_.clear();
    rbuf_.clear();
    wbufStart_ = rbufStart_ = 0;
}

void SequentialFile::NeedOpen() const
{
    if (!f_.Valid()) {
        throw common::FileError("Scratch file " + path_.string() + " is not open");
    }
}

void SequentialFile::Broken(const char* what) const
{
    throw common::FormatError(path_.string() + ": the scratch file is damaged or shorter than its records (" +
                              what + ")");
}

void SequentialFile::Rewind()
{
    NeedOpen();
    pos_ = 0;
}

void SequentialFile::WaitWrites()
{
    if (!inflightDone_.valid()) {
        return;
    }
    const int err = inflightDone_.get();
    physical_ = std::max(physical_, inflightStart_ + std::int64_t(inflight_.size()));
    inflight_.clear();
    if (err != 0) {
        throw common::FileError(common::FileErrorText("write", path_, err));
    }
}

void SequentialFile::WriteOut()
{
    if (const int err = common::PWriteAll(f_.Get(), wbuf_.data(), wbuf_.size(), wbufStart_)) {
        wbuf_.clear();
        throw common::FileError(common::FileErrorText("write", path_, err));
    }
    physical_ = std::max(physical_, wbufStart_ + std::int64_t(wbuf_.size()));
    wbuf_.clear();
}

void SequentialFile::WriteBehind()
{
    WaitWrites();
    if (!background_) {
        // Written here and now; the buffer is kept for the records to come.
        WriteOut();
        return;
    }
    std::swap(inflight_, wbuf_);
    inflightStart_ = wbufStart_;
    wbuf_.clear();
    // The buffer and the descriptor stay put until WaitWrites has collected
    // the outcome: the buffer is not touched and the file not closed before.
    const int fd = f_.Get();
    const std::uint8_t* data = inflight_.data();
    const std::size_t size = inflight_.size();
    const std::int64_t at = inflightStart_;
    try {
        inflightDone_ = std::async(std::launch::async,
                                   [fd, data, size, at] { return common::PWriteAll(fd, data, size, at); });
    } catch (const std::system_error&) {
        // No thread to be had: the buffer is written here and now.
        std::promise<int> done;
        done.set_value(common::PWriteAll(fd, data, size, at));
        inflightDone_ = done.get_future();
    }
}

void SequentialFile::FlushWrites()
{
    WaitWrites();
    if (!wbuf_.empty()) {
        WriteOut();
    }
    // Writing is over for now: the buffers' memory goes back.
    if (wbuf_.capacity() != 0 || inflight_.capacity() != 0) {
        Release(wbuf_);
        Release(inflight_);
    }
    if (physical_ > end_) {
        if (::ftruncate(f_.Get(), end_) != 0) {
            throw common::FileError(common::FileErrorText("write", path_, errno));
        }
        physical_ = end_;
    }
}

std::size_t SequentialFile::WriteWindow() const
{
    // Two buffers take turns when one is written behind: together they take
    // the room of the one that is used otherwise.
    return background_ ? kWindow / 2 : kWindow;
}

void SequentialFile::Flush()
{
    NeedOpen();
    FlushWrites();
}

void SequentialFile::WriteRecord(std::initializer_list<std::span<const std::uint8_t>> parts)
{
    NeedOpen();
    std::size_t total = 0;
    for (const auto& part : parts) {
        total += part.size();
    }
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        throw common::FileError("Cannot write " + path_.string() + ": record of " + std::to_string(total) +
                                " bytes is too long");
    }
    if (!wbuf_.empty() && wbufStart_ + std::int64_t(wbuf_.size()) != pos_) {
        FlushWrites();
    }
    if (wbuf_.empty()) {
        wbufStart_ = pos_;
        if (wbuf_.capacity() == 0) {
            // A run of writes begins: the read window is not needed meanwhile,
            // and a buffer that can hold a window and the record that fills
            // it is never moved while it fills.
            Release(rbuf_);
            background_ = backgroundWrites.load(std::memory_order_relaxed);
            wbuf_.reserve(WriteWindow() + std::max<std::size_t>(total + 8, 64 << 10));
        }
    }
    const auto len = std::uint32_t(total);
    const auto* lenBytes = reinterpret_cast<const std::uint8_t*>(&len);
    wbuf_.insert(wbuf_.end(), lenBytes, lenBytes + 4);
    for (const auto& part : parts) {
        wbuf_.insert(wbuf_.end(), part.begin(), part.end());
    }
    wbuf_.insert(wbuf_.end(), lenBytes, lenBytes + 4);
    pos_ += std::int64_t(total) + 8;
    end_ = pos_;
    rbuf_.clear();
    if (wbuf_.size() >= WriteWindow()) {
        WriteBehind();
    }
}

void SequentialFile::Fetch(std::int64_t offset, std::size_t n, std::uint8_t* dst, bool backward)
{
    const std::int64_t stop = offset + std::int64_t(n);
    if (offset >= rbufStart_ && stop <= rbufStart_ + std::int64_t(rbuf_.size())) {
        std::memcpy(dst, rbuf_.data() + (offset - rbufStart_), n);
        return;
    }
    if (n >= kWindow) {
        const std::int64_t got = common::PReadFull(f_.Get(), dst, n, offset);
        if (got < 0) {
            throw common::FileError(common::FileErrorText("read", path_, int(-got)));
        }
        if (got != std::int64_t(n)) {
            Broken("short record");
        }
        return;
    }
    const std::int64_t start = backward ? std::max<std::int64_t>(0, stop - std::int64_t(kWindow)) : offset;
    const std::int64_t length = std::min<std::int64_t>(std::int64_t(kWindow), end_ - start);
    if (length < stop - start) {
        Broken("record beyond the end");
    }
    rbuf_.resize(std::size_t(length));
    const std::int64_t got = common::PReadFull(f_.Get(), rbuf_.data(), rbuf_.size(), start);
    if (got < 0) {
        rbuf_.clear();
        throw common::FileError(common::FileErrorText("read", path_, int(-got)));
    }
    rbuf_.resize(std::size_t(got));
    rbufStart_ = start;
    if (got < stop - start) {
        rbuf_.clear();
        Broken("short record");
    }
    std::memcpy(dst, rbuf_.data() + (offset - rbufStart_), n);
}

std::uint32_t SequentialFile::LengthAt(std::int64_t offset, bool backward)
{
    std::uint32_t len = 0;
    Fetch(offset, 4, reinterpret_cast<std::uint8_t*>(&len), backward);
    return len;
}

bool SequentialFile::ReadRecord(std::vector<std::uint8_t>& payload)
{
    NeedOpen();
    FlushWrites();
    if (pos_ >= end_) {
        return false;
    }
    if (end_ - pos_ < 8) {
        Broken("record framing");
    }
    const std::uint32_t len = LengthAt(pos_, false);
    if (std::int64_t(len) > end_ - pos_ - 8) {
        Broken("record length");
    }
    payload.resize(len);
    if (len > 0) {
        Fetch(pos_ + 4, len, payload.data(), false);
    }
    if (LengthAt(pos_ + 4 + len, false) != len) {
        Broken("record framing");
    }
    pos_ += std::int64_t(len) + 8;
    return true;
}

void SequentialFile::Backspace()
{
    NeedOpen();
    FlushWrites();
    if (pos_ == 0) {
        return;
    }
    if (pos_ < 8) {
        Broken("record framing");
    }
    const std::uint32_t len = LengthAt(pos_ - 4, true);
    const std::int64_t start = pos_ - 8 - std::int64_t(len);
    if (start < 0 || LengthAt(start, true) != len) {
        Broken("record framing");
    }
    pos_ = start;
}

void SequentialFile::OverwriteFirstRecord(std::span<const std::uint8_t> payload)
{
    NeedOpen();
    FlushWrites();
    if (end_ < std::int64_t(payload.size()) + 8 || LengthAt(0, false) != payload.size()) {
        Broken("first record");
    }
    if (const int err = common::PWriteAll(f_.Get(), payload.data(), payload.size(), 4)) {
        throw common::FileError(common::FileErrorText("write", path_, err));
    }
    rbuf_.clear();
}

void SequentialFile::Close(bool remove)
{
    if (!f_.Valid()) {
        return;
    }
    std::exception_ptr failure;
    try {
        FlushWrites();
    } catch (...) {
        failure = std::current_exception();
    }
    f_.Reset();
    wbuf_.clear();
    rbuf_.clear();
    if (remove) {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    if (failure && !remove) {
        std::rethrow_exception(failure);
    }
}

}  // namespace solver
