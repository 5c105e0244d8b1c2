// Binary and text file access with the layouts of the model and result files:
// packed little-endian values, fixed-length record files, byte-stream files and
// CR LF text files. Every handle owns its file and closes it when destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_handle.h"

namespace common {

// Appends packed little-endian values to a byte buffer.
// Integer = int16, Long = int32, Single = float32, Double = float64.
class RecordWriter {
public:
    explicit RecordWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    RecordWriter& U8(std::uint8_t v);
    RecordWriter& I16(std::int16_t v);
    RecordWriter& I32(std::int32_t v);
    RecordWriter& F32(float v);
    RecordWriter& F64(double v);
    // Exactly n bytes: the text cut to n, or padded with blanks.
    RecordWriter& Text(std::string_view s, std::size_t n);
    RecordWriter& Bytes(std::span<const std::uint8_t> b);
    std::size_t Size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

// Reads packed little-endian values from a byte span. Reading past the end
// throws FormatError naming `what` (usually the file name).
class RecordReader {
public:
    RecordReader(std::span<const std::uint8_t> in, std::string what = {}) : in_(in), what_(std::move(what)) {}
    std::uint8_t U8();
    std::int16_t I16();
    std::int32_t I32();
    float F32();
    double F64();
    // n bytes as they stand (blank padding kept).
    std::string Text(std::size_t n);
    void Skip(std::size_t n);
    std::size_t Position() const { return pos_; }
    void Seek(std::size_t pos);
    std::size_t Remaining() const { return in_.size() - pos_; }
    bool AtEnd() const { return pos_ >= in_.size(); }

private:
    void Need(std::size_t n) const;
    std::span<const std::uint8_t> in_;
    std::string what_;
    std::size_t pos_ = 0;
};

enum class OpenMode {
    Read,       // must exist; read only; found in any letter case
    ReadWrite,  // created when missing; kept when present (a copy in another
                // letter case is copied to the given spelling first and stays)
    Truncate,   // created or emptied in the given spelling; other spellings stay
};

// Random-access file of fixed-length records: record n (from 1) lies at
// (n - 1) x length. A read beyond the end of the file yields zero bytes, as a
// never-written record; a write beyond the end extends the file with zeros.
// Open failures throw FileError naming the file; writes reach the system at
// once (Flush also forces them to the disk).
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const std::filesystem::path& path, std::size_t recordLength, OpenMode mode);
    ~RecordFile();
    RecordFile(RecordFile&&) noexcept;
    RecordFile& operator=(RecordFile&&) noexcept;

    bool IsOpen() const;
    const std::filesystem::path& Path() const { return path_; }
    std::size_t RecordLength() const { return length_; }
    // Number of whole records in the file (a short last record is not counted).
    std::int64_t RecordCount() const;

    // Record n (n >= 1) into a buffer of RecordLength() bytes; the part beyond
    // the end of the file reads as zeros. A record number below 1 throws
    // FormatError naming the file.
    std::vector<std::uint8_t> Read(std::int64_t n) const;
    // Writes record n (n >= 1); a buffer shorter than RecordLength() is padded
    // with zeros, a longer one throws std::invalid_argument. Throws FileError
    // when the file was opened for reading only or the write fails.
    void Write(std::int64_t n, std::span<const std::uint8_t> record);
    void Flush();
    void Close();

private:
    std::int64_t Offset(std::int64_t n) const;
    void NeedOpen() const;
    std::filesystem::path path_;
    std::size_t length_ = 0;
    bool writable_ = false;
    FileHandle f_;
};

// Byte-stream file with a current position (from 0).
class ByteFile {
public:
    ByteFile() = default;
    ByteFile(const std::filesystem::path& path, OpenMode mode);
    ~ByteFile();
    ByteFile(ByteFile&&) noexcept;
    ByteFile& operator=(ByteFile&&) noexcept;

    bool IsOpen() const;
    const std::filesystem::path& Path() const { return path_; }
    std::int64_t Size() const;
    std::int64_t Position() const { return pos_; }
    // Moves the position (bytes from the start; beyond the end is allowed, a
    // write there fills the gap with zeros). A negative position throws
    // std::invalid_argument.
    void Seek(std::int64_t pos);
    // Reads n bytes at the position and moves past them; throws FormatError
    // naming the file when it is shorter (the position then stays).
    std::vector<std::uint8_t> Read(std::size_t n);
    // Writes at the position and moves past the bytes; throws FileError.
    void Write(std::span<const std::uint8_t> bytes);
    void Flush();
    void Close();

private:
    void NeedOpen() const;
    std::filesystem::path path_;
    std::int64_t pos_ = 0;
    bool writable_ = false;
    FileHandle f_;
};

// Reads a whole file (found in any letter case); throws FileError naming it
// when it is missing or cannot be read.
std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);

// Sequential text file read line by line; accepts CR LF, LF or a lone CR. A
// last line without an ending is still a line; an empty file has no lines.
class TextReader {
public:
    explicit TextReader(const std::filesystem::path& path);  // any letter case; throws FileError
    static TextReader FromString(std::string text);
    // The next line without its ending, or nullopt at the end of the file.
    std::optional<std::string> ReadLine();
    bool AtEnd() const;
    int LineNumber() const { return line_; }  // of the last line returned
    const std::filesystem::path& Path() const { return path_; }

private:
    TextReader() = default;
    std::filesystem::path path_;
    std::string text_;
    std::size_t pos_ = 0;
    int line_ = 0;
};

// Text written line by line with CR LF endings, collected in memory and
// written whole (through a temporary name) by Commit(), or appended to an
// existing file when opened for appending (created when missing; a second
// Commit appends only the text added since the first).
class TextWriter {
public:
    enum class Mode { Replace, Append };
    explicit TextWriter(std::filesystem::path path, Mode mode = Mode::Replace);
    TextWriter& Line(std::string_view s = {});  // s followed by CR LF
    TextWriter& Put(std::string_view s);        // s with no line end
    const std::string& Text() const { return text_; }
    // Writes the file; throws FileError. Nothing is written before this call.
    void Commit();

private:
    std::filesystem::path path_;
    Mode mode_;
    std::string text_;
    std::size_t committed_ = 0;  // Append: bytes of text_ already in the file
};

}  // namespace common
