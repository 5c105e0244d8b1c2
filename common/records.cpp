/*
 * Turns values into little-endian bytes and back, and keeps such bytes in files of fixed-length
 * records, in plain byte files and in text files. RecordWriter and RecordReader work in memory
 * only; RecordFile and ByteFile move raw bytes and know nothing of the fields inside. Both file
 * classes open through OpenForMode, which also reports the name really used, so that later errors
 * name that file. Failures of the system are thrown as FileError, data that is too short or out of
 * range as FormatError. TextReader loads its whole text at the start, and TextWriter gathers its
 * text until Commit.
 */
#include "common/records.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <limits>
#include <stdexcept>

#include "common/code_page.h"
#include "common/errors.h"
#include "common/files.h"

namespace common {

namespace {

// Values are taken apart and put together byte by byte, so the files come out
// little-endian whatever the byte order of the machine.
template <class U>
void PutLE(std::vector<std::uint8_t>& out, U v)
{
    // Lowest byte first: the 16-bit value 0x0102 goes out as 02 01. U is unsigned at each call, so
    // the shift brings in zeros.
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        out.push_back(std::uint8_t(v >> (8 * i)));
    }
}

template <class U>
U GetLE(const std::uint8_t* p)
{
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        // The byte is widened to U before the shift, since a plain int could not hold the upper
        // bytes of a 64-bit value. The outer cast brings a 16-bit result back from int.
        v = U(v | (U(p[i]) << (8 * i)));
    }
    return v;
}

std::string DataNamed(const std::string& what)
{
    return what.empty() ? std::string("data") : what;
}

// Opens path for a record or byte-stream file by the rules of OpenMode.
FileHandle OpenForMode(const std::filesystem::path& path, OpenMode mode, std::filesystem::path& opened)
{
    switch (mode) {
        case OpenMode::Read:
            // The resolved name is handed back in opened, so messages may show another spelling
            // than the caller gave.
            opened = ResolveNoCase(path);
            return OpenOrThrow(opened, O_RDONLY);
        case OpenMode::ReadWrite: {
            std::error_code ec;
            // A file under the exact name wins, and no other spelling is looked for then. With ec
            // passed, a failed check counts as absent instead of throwing, and the open below
            // reports what is wrong.
            if (!std::filesystem::exists(path, ec)) {
                // Carry on from the contents of a copy written under another
                // spelling, under the canonical name; that copy stays as it is.
                if (auto other = FindFileNoCase(path)) {
                    CopyFileReplace(*other, path);
                }
            }
            opened = path;
            return OpenOrThrow(path, O_RDWR | O_CREAT);
        }
        // Other spellings are not searched for here, as old contents would be dropped anyway.
        case OpenMode::Truncate: {
            opened = path;
            return OpenOrThrow(path, O_RDWR | O_CREAT | O_TRUNC, "create");
        }
    }
    // Reached only when mode holds a value outside the three enumerators, as each case above
    // returns or throws.
    throw std::invalid_argument("unknown open mode");
}

}  // namespace

// ---- RecordWriter -----------------------------------------------------------

RecordWriter& RecordWriter::U8(std::uint8_t v)
{
    out_.push_back(v);
    return *this;
}

RecordWriter& RecordWriter::I16(std::int16_t v)
{
    // The cast to unsigned keeps the two's complement bits: -2 becomes 0xFFFE and is stored as FE
    // FF.
    PutLE(out_, std::uint16_t(v));
    return *this;
}

RecordWriter& RecordWriter::I32(std::int32_t v)
{
    PutLE(out_, std::uint32_t(v));
    return *this;
}

RecordWriter& RecordWriter::F32(float v)
{
    // The bits of the float are stored, not a converted number: 1.0f is 0x3F800000 and goes out as
    // 00 00 80 3F.
    PutLE(out_, std::bit_cast<std::uint32_t>(v));
    return *this;
}

RecordWriter& RecordWriter::F64(double v)
{
    PutLE(out_, std::bit_cast<std::uint64_t>(v));
    return *this;
}

// Adds exactly n bytes so that the fields after it keep their place: a longer text is cut, a
// shorter one filled with spaces. "AB" with n = 4 gives 41 42 20 20. Bytes are taken as they are,
// with no change of code page.
RecordWriter& RecordWriter::Text(std::string_view s, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        out_.push_back(i < s.size() ? std::uint8_t(s[i]) : std::uint8_t(' '));
    }
    return *this;
}

RecordWriter& RecordWriter::Bytes(std::span<const std::uint8_t> b)
{
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
}

// ---- RecordReader -----------------------------------------------------------

void RecordReader::Need(std::size_t n) const
{
    // Each read calls this before it touches the data, so a failed read leaves pos_ where it was.
    // Comparing n with what is left avoids a sum of pos_ and n that could wrap round.
    if (n > Remaining()) {
        throw FormatError(DataNamed(what_) + ": unexpected end of data (" + std::to_string(n) +
                          " bytes needed at byte " + std::to_string(pos_) + ", " +
                          std::to_string(Remaining()) + " left)");
    }
}

std::uint8_t RecordReader::U8()
{
    Need(1);
    return in_[pos_++];
}

std::int16_t RecordReader::I16()
{
    Need(2);
    const auto v = GetLE<std::uint16_t>(in_.data() + pos_);
    pos_ += 2;
    return std::bit_cast<std::int16_t>(v);
}

std::int32_t RecordReader::I32()
{
    Need(4);
    const auto v = GetLE<std::uint32_t>(in_.data() + pos_);
    pos_ += 4;
    return std::bit_cast<std::int32_t>(v);
}

float RecordReader::F32()
{
    Need(4);
    const auto v = GetLE<std::uint32_t>(in_.data() + pos_);
    pos_ += 4;
    return std::bit_cast<float>(v);
}

double RecordReader::F64()
{
    Need(8);
    const auto v = GetLE<std::uint64_t>(in_.data() + pos_);
    pos_ += 8;
    return std::bit_cast<double>(v);
}

// Returns all n bytes, padding included: "AB" written with a width of 4 comes back with its two
// trailing spaces, and trimming is up to the caller.
std::string RecordReader::Text(std::size_t n)
{
    Need(n);
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return s;
}

void RecordReader::Skip(std::size_t n)
{
    Need(n);
    pos_ += n;
}

void RecordReader::Seek(std::size_t pos)
{
    // The position just past the last byte is allowed; a read of one byte or more from there then
    // fails in Need.
    if (pos > in_.size()) {
        throw FormatError(DataNamed(what_) + ": position " + std::to_string(pos) +
                          " beyond the end of data (" + std::to_string(in_.size()) + " bytes)");
    }
    pos_ = pos;
}

// ---- RecordFile -------------------------------------------------------------

RecordFile::RecordFile(const std::filesystem::path& path, std::size_t recordLength, OpenMode mode)
    : length_(recordLength)
{
    // The length is a divisor in RecordCount and Offset, so 0 is refused, and before the open,
    // which might create or empty the file.
    if (recordLength == 0) {
        throw std::invalid_argument("record length 0 for " + path.string());
    }
    f_ = OpenForMode(path, mode, path_);
    writable_ = mode != OpenMode::Read;
}

RecordFile::~RecordFile() = default;
RecordFile::RecordFile(RecordFile&&) noexcept = default;
RecordFile& RecordFile::operator=(RecordFile&&) noexcept = default;

bool RecordFile::IsOpen() const
{
    return f_.Valid();
}

void RecordFile::NeedOpen() const
{
    if (!f_.Valid()) {
        throw FileError("Record file " + path_.string() + " is not open");
    }
}

std::int64_t RecordFile::RecordCount() const
{
    NeedOpen();
    // A negative result carries the error number with its sign turned; PReadFull reports its
    // failures the same way.
    const std::int64_t size = FileSizeOf(f_.Get());
    if (size < 0) {
        throw FileError(FileErrorText("read", path_, int(-size)));
    }
    // Counts whole records only: 250 bytes with a length of 100 give 2, though Read(3) still
    // returns the last 50 bytes followed by zeros.
    return size / std::int64_t(length_);
}

std::int64_t RecordFile::Offset(std::int64_t n) const
{
    // Records are numbered from 1, so with a length of 100 record 3 starts at byte 200. The upper
    // bound is found by dividing, which keeps the product below from overflowing.
    if (n < 1 || n > std::numeric_limits<std::int64_t>::max() / std::int64_t(length_)) {
        throw FormatError(path_.string() + ": record number " + std::to_string(n) + " out of range");
    }
    return (n - 1) * std::int64_t(length_);
}

// The result is always length_ bytes long. A record beyond the end of the file is not an error but
// comes back as zeros, so callers who must tell the difference have to ask RecordCount.
std::vector<std::uint8_t> RecordFile::Read(std::int64_t n) const
{
    NeedOpen();
    const std::int64_t at = Offset(n);
    std::vector<std::uint8_t> rec(length_, 0);
    const std::int64_t got = PReadFull(f_.Get(), rec.data(), length_, at);
    if (got < 0) {
        throw FileError(FileErrorText("read", path_, int(-got)));
    }
    return rec;  // bytes not in the file stay zero
}

void RecordFile::Write(std::int64_t n, std::span<const std::uint8_t> record)
{
    NeedOpen();
    if (!writable_) {
        throw FileError("Cannot write " + path_.string() + ": opened for reading only");
    }
    if (record.size() > length_) {
        throw std::invalid_argument(path_.string() + ": record of " + std::to_string(record.size()) +
                                    " bytes for a record length of " + std::to_string(length_));
    }
    const std::int64_t at = Offset(n);
    // A whole record is written each time: a shorter one is filled up with zeros, which also
    // overwrites what an earlier, longer one left there.
    std::vector<std::uint8_t> rec(length_, 0);
    std::copy(record.begin(), record.end(), rec.begin());
    if (const int err = PWriteAll(f_.Get(), rec.data(), rec.size(), at)) {
        throw FileError(FileErrorText("write", path_, err));
    }
}

void RecordFile::Flush()
{
    NeedOpen();
    // For a file opened for reading there is nothing to bring to disk, so only the check for an
    // open file applies.
    if (writable_ && ::fsync(f_.Get()) != 0) {
        throw FileError(FileErrorText("write", path_, errno));
    }
}

void RecordFile::Close()
{
    if (const int err = f_.Close()) {
        throw FileError(FileErrorText("close", path_, err));
    }
}

// ---- ByteFile ---------------------------------------------------------------

ByteFile::ByteFile(const std::filesystem::path& path, OpenMode mode)
{
    f_ = OpenForMode(path, mode, path_);
    writable_ = mode != OpenMode::Read;
}

ByteFile::~ByteFile() = default;
ByteFile::ByteFile(ByteFile&&) noexcept = default;
ByteFile& ByteFile::operator=(ByteFile&&) noexcept = default;

bool ByteFile::IsOpen() const
{
    return f_.Valid();
}

void ByteFile::NeedOpen() const
{
    if (!f_.Valid()) {
        throw FileError("File " + path_.string() + " is not open");
    }
}

std::int64_t ByteFile::Size() const
{
    NeedOpen();
    const std::int64_t size = FileSizeOf(f_.Get());
    if (size < 0) {
        throw FileError(FileErrorText("read", path_, int(-size)));
    }
    return size;
}

// Only notes the position for the next Read or Write. It may lie beyond the end: a Read of one
// byte or more there throws FormatError.
void ByteFile::Seek(std::int64_t pos)
{
    if (pos < 0) {
        throw std::invalid_argument(path_.string() + ": negative file position " + std::to_string(pos));
    }
    pos_ = pos;
}

std::vector<std::uint8_t> ByteFile::Read(std::size_t n)
{
    NeedOpen();
    std::vector<std::uint8_t> buf(n);
    const std::int64_t got = PReadFull(f_.Get(), buf.data(), n, pos_);
    if (got < 0) {
        throw FileError(FileErrorText("read", path_, int(-got)));
    }
    // All or nothing: with 10 bytes in the file and pos_ at 8, Read(4) gets 2 bytes and throws,
    // and pos_ stays at 8 so that the caller can try a smaller read.
    if (std::size_t(got) < n) {
        throw FormatError(path_.string() + ": unexpected end of file (" + std::to_string(n) +
                          " bytes needed at byte " + std::to_string(pos_) + ", " + std::to_string(got) +
                          " left)");
    }
    pos_ += std::int64_t(n);
    return buf;
}

void ByteFile::Write(std::span<const std::uint8_t> bytes)
{
    NeedOpen();
    if (!writable_) {
        throw FileError("Cannot write " + path_.string() + ": opened for reading only");
    }
    if (const int err = PWriteAll(f_.Get(), bytes.data(), bytes.size(), pos_)) {
        throw FileError(FileErrorText("write", path_, err));
    }
    // Moved only after the whole write succeeded. After a failure the position is unchanged, even
    // if part of the bytes reached the file.
    pos_ += std::int64_t(bytes.size());
}

void ByteFile::Flush()
{
    NeedOpen();
    if (writable_ && ::fsync(f_.Get()) != 0) {
        throw FileError(FileErrorText("write", path_, errno));
    }
}

void ByteFile::Close()
{
    if (const int err = f_.Close()) {
        throw FileError(FileErrorText("close", path_, err));
    }
}

// ---- whole files ------------------------------------------------------------

std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path)
{
    const std::filesystem::path p = ResolveNoCase(path);
    FileHandle f = OpenOrThrow(p, O_RDONLY);
    std::vector<std::uint8_t> out;
    std::int64_t size = FileSizeOf(f.Get());
    // The size only saves reallocations, so a failed size query is no error here: nothing is
    // reserved and the loop reads on.
    out.reserve(size > 0 ? std::size_t(size) : 0);
    // Read until the end rather than trusting the size: the file may grow or
    // be a pseudo-file whose size reads as 0.
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t r = ::read(f.Get(), chunk, sizeof chunk);
        if (r < 0) {
            // A signal broke off the read before it got data, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            throw FileError(FileErrorText("read", p, errno));
        }
        if (r == 0) {
            break;
        }
        out.insert(out.end(), chunk, chunk + r);
    }
    return out;
}

// ---- TextReader -------------------------------------------------------------

// The byte-order mark an editor may put before a text is no part of its first
// line: a reader starts past it.
TextReader::TextReader(const std::filesystem::path& path) : path_(path)
{
    const auto bytes = ReadAllBytes(path);
    text_.assign(bytes.begin(), bytes.end());
    // The difference in length is the size of the mark: a text of 13 bytes with the 3-byte mark
    // leaves 10, so reading starts at 3; without a mark it starts at 0.
    pos_ = text_.size() - WithoutUtf8Mark(text_).size();
}

TextReader TextReader::FromString(std::string text)
{
    TextReader r;
    r.text_ = std::move(text);
    r.pos_ = r.text_.size() - WithoutUtf8Mark(r.text_).size();
    return r;
}

// Takes a carriage return, a line feed or the pair as one line end. "a\r\n\nb" gives "a", an empty
// line and "b". A line end at the very end of the text adds no empty line after it.
std::optional<std::string> TextReader::ReadLine()
{
    if (pos_ >= text_.size()) {
        return std::nullopt;
    }
    const std::size_t end = text_.find_first_of("\r\n", pos_);
    std::string line;
    if (end == std::string::npos) {
        line = text_.substr(pos_);
        pos_ = text_.size();
    } else {
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        // Without this step the line feed of a pair would be read as an empty line of its own.
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
        }
    }
    ++line_;
    return line;
}

bool TextReader::AtEnd() const
{
    // The same test as in ReadLine, so false here means that the next ReadLine returns a line,
    // perhaps an empty one.
    return pos_ >= text_.size();
}

// ---- TextWriter -------------------------------------------------------------

TextWriter::TextWriter(std::filesystem::path path, Mode mode) : path_(std::move(path)), mode_(mode) {}

// Only adds to the text in memory; the file is first touched in Commit. The line end is the pair
// on each platform.
TextWriter& TextWriter::Line(std::string_view s)
{
    text_.append(s);
    text_.append("\r\n");
    return *this;
}

TextWriter& TextWriter::Put(std::string_view s)
{
    text_.append(s);
    return *this;
}

// May be called more than once. Replace writes the whole text again each time, while the other
// mode adds only what came since the last Commit: after "ab" was committed and "c" put, just "c"
// is written.
void TextWriter::Commit()
{
    if (mode_ == Mode::Replace) {
        WriteFileAtomic(path_, std::string_view(text_));
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        // The file under another spelling is the one appended to: a read-only
        // one is refused before it is renamed.
        if (auto other = FindFileNoCase(path_)) {
            RefuseReadOnlyFile(*other);
            // Renamed, not copied as in OpenForMode, so the old contents and the new text end up
            // in one file under the canonical name.
            RenameReplace(*other, path_);
        }
    }
    FileHandle f = OpenOrThrow(path_, O_WRONLY | O_CREAT | O_APPEND);
    if (const int err = WriteAll(f.Get(), text_.data() + committed_, text_.size() - committed_)) {
        throw FileError(FileErrorText("write", path_, err));
    }
    // A write error may show only at the close, so its result is checked before the text counts as
    // committed.
    if (const int err = f.Close()) {
        throw FileError(FileErrorText("write", path_, err));
    }
    committed_ = text_.size();
}

}  // namespace common
