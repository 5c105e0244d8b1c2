// Sequential unformatted record files of the solver's scratch store (.XF2,
// .~T3, .~T4, .~T9, .~TT): records written one after another, read forwards,
// rewound, and stepped back over one record at a time, so that the
// back-substitution can stream the reduced equations from the end.
//
// Each record is framed by its payload length as a 32-bit count before and
// after it; the payload bytes are written as the caller gives them (the
// scratch files never leave the machine that wrote them). A write ends the
// file after the record written, as a sequential write does. Writes and reads
// go through buffers of their own, so a record costs no system call; a full
// write buffer goes to the system on a thread of its own while the next one
// fills (unless background writes are off), and every other operation waits
// for it first. The write buffers are given back once their records are
// written out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <span>
#include <vector>

#include "common/file_handle.h"

namespace solver {

class SequentialFile {
public:
    enum class Open {
        Keep,      // created when missing, kept when present; positioned at the start
        Truncate,  // created or emptied
    };

    SequentialFile() = default;
    SequentialFile(const std::filesystem::path& path, Open mode) { OpenFile(path, mode); }
    ~SequentialFile();
    SequentialFile(const SequentialFile&) = delete;
    SequentialFile& operator=(const SequentialFile&) = delete;
    SequentialFile(SequentialFile&&) noexcept;
    SequentialFile& operator=(SequentialFile&&) noexcept;

    // Opens path (closing any file open before). Throws common::FileError.
    void OpenFile(const std::filesystem::path& path, Open mode);
    bool IsOpen() const { return f_.Valid(); }
    const std::filesystem::path& Path() const { return path_; }

    // Back to the first record.
    void Rewind();
    // Writes one record made of the parts in order at the position; the file
    // then ends after it. Throws common::FileError when a write fails.
    void WriteRecord(std::initializer_list<std::span<const std::uint8_t>> parts);
    // Reads the next record into `payload`; false (payload untouched) at the
    // end of the file. Throws common::FormatError naming the file when the
    // framing is broken (a short or damaged file).
    bool ReadRecord(std::vector<std::uint8_t>& payload);
    // Steps back over the record before the position; nothing at the start.
    // Throws common::FormatError when the framing is broken.
    void Backspace();
    // Replaces the payload of the first record by one of the same length,
    // leaving the position where it is. Throws common::FormatError when the
    // file has no first record of that length.
    void OverwriteFirstRecord(std::span<const std::uint8_t> payload);
    // Writes buffered records to the system.
    void Flush();
    // Closes the file, deleting it when asked. Throws common::FileError when
    // buffered records cannot be written.
    void Close(bool remove = false);

    std::int64_t Position() const { return pos_; }
    // Whether the position is at the end of the file.
    bool AtEnd() const { return pos_ >= end_; }

private:
    void NeedOpen() const;
    void FlushWrites();
    // Writes the write buffer here and now.
    void WriteOut();
    // Hands the full write buffer to a thread of its own, or writes it here
    // when background writes are off.
    void WriteBehind();
    // The fill of the write buffer at which it goes to the system.
    std::size_t WriteWindow() const;
    // Waits for the buffer in flight; throws common::FileError when its
    // write failed.
    void WaitWrites();
    void Fetch(std::int64_t offset, std::size_t n, std::uint8_t* dst, bool backward);
    std::uint32_t LengthAt(std::int64_t offset, bool backward);
    [[noreturn]] void Broken(const char* what) const;

    std::filesystem::path path_;
    common::FileHandle f_;
    std::int64_t pos_ = 0;       // logical position
    std::int64_t end_ = 0;       // logical end of the file
    std::int64_t physical_ = 0;  // size of the file on disk
    std::vector<std::uint8_t> wbuf_;
    std::int64_t wbufStart_ = 0;  // file offset of wbuf_[0]
    std::vector<std::uint8_t> rbuf_;
    std::int64_t rbufStart_ = 0;          // file offset of rbuf_[0]
    std::vector<std::uint8_t> inflight_;  // the buffer being written, or a spare
    std::int64_t inflightStart_ = 0;
    std::future<int> inflightDone_;  // the error number of its write, 0 when written
    bool background_ = true;         // full buffers of this run of writes are written behind
};

// Whether full write buffers go to the system on a thread of their own (the
// default) or on the writing thread, for every file from its next run of
// writes on. Returns the setting it replaces.
bool SetBackgroundWrites(bool on);

// The bytes of n values starting at p, for WriteRecord.
template <class T>
std::span<const std::uint8_t> RecordBytes(const T* p, std::size_t n = 1)
{
    return {reinterpret_cast<const std::uint8_t*>(p), n * sizeof(T)};
}

}  // namespace solver
