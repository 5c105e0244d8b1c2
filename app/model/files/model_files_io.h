// Shared helpers of the model file codecs (model_files_*.cpp): reading a
// byte-stream file with checks that name the file and the item, assembling a
// file in memory, and the list-form text lines of .XSZ, .XOP and .XDE.
// Internal to the model library; callers use model_files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.h"

namespace model::files_detail {

namespace fs = std::filesystem;

// Throws common::FormatError "Model file <name> is damaged: <detail>".
[[noreturn]] void Damaged(const fs::path& file, const std::string& detail);

// Throws common::FileError "Model file <name> is missing".
[[noreturn]] void Missing(const fs::path& file);

// Throws common::FormatError "Model file <name> cannot be held: <detail>" for
// a file whose counts are beyond the tables of the store.
[[noreturn]] void TooLarge(const fs::path& file, const std::string& detail);

// "element 12", "node 3" and the like.
std::string Item(std::string_view kind, long number);

// A whole byte-stream file in memory, read from its first byte. Every read
// is preceded by Need(), so a short file is reported with the item it ends in.
class BinaryIn {
public:
    // Reads the file (found in any letter case); Missing() when it is not there.
    explicit BinaryIn(const fs::path& path);

    const fs::path& Path() const { return path_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Remaining() const { return reader_.Remaining(); }
    std::size_t Position() const { return reader_.Position(); }

    // Damaged("it ends inside <what>") unless n more bytes remain.
    void Need(std::size_t n, const std::string& what) const;

    std::uint8_t U8() { return reader_.U8(); }
    std::int16_t I16() { return reader_.I16(); }
    std::int32_t I32() { return reader_.I32(); }
    float F32() { return reader_.F32(); }
    std::string Text(std::size_t n) { return reader_.Text(n); }
    std::vector<std::uint8_t> Bytes(std::size_t n);

    // Damaged("<what> holds <field> <value>, outside lo..hi") unless lo <= value <= hi.
    void CheckRange(long value, long lo, long hi, const std::string& what, std::string_view field) const;

private:
    fs::path path_;
    std::vector<std::uint8_t> bytes_;
    common::RecordReader reader_;
};

// A byte-stream file assembled in memory and written whole.
class BinaryOut {
public:
    BinaryOut() : writer_(bytes_) {}
    common::RecordWriter& W() { return writer_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    // Writes the file through a temporary name; throws common::FileError.
    void Commit(const fs::path& path) const;

private:
    std::vector<std::uint8_t> bytes_;
    common::RecordWriter writer_;
};

// Throws TooLarge() unless 0 <= count <= hi (the top index of the table the
// count walks).
void CheckFits(const fs::path& file, long count, long hi, std::string_view what);

// For the writers: throws std::out_of_range naming the file unless
// 0 <= count <= hi, so that a counter beyond its table is never walked.
void RequireCount(const fs::path& file, long count, long hi, std::string_view what);

// ---- list-form text lines ------------------------------------------------

// The lines of a text file (found in any letter case); Missing() when absent.
std::vector<std::string> ReadLines(const fs::path& path);

// Line `lineNo` (from 1) of `lines`; Damaged("it ends before line n") when
// the file is shorter.
const std::string& LineAt(const fs::path& file, const std::vector<std::string>& lines, int lineNo);

// The text value of a line: a value that starts with a double quote is read
// as a quoted list field (commas inside kept, "" standing for one quote);
// any other line is its whole text without the surrounding blanks, so a text
// with a comma that an older writer left unquoted still reads whole.
std::string TextValue(std::string_view line);

// A text value as the writers put it on its line: unchanged, unless it holds
// a comma or starts with a double quote; then it is quoted with inner quotes
// doubled, so that list-field readers take it back whole.
std::string TextLine(std::string_view value);

// The first n numbers of a line (separated by blanks, tabs or commas), each
// rounded to a whole number half to even. Damaged() naming the line when it
// holds fewer than n, a field that is not a number, or a value outside
// lo..hi.
std::vector<long> LineIntegers(const fs::path& file, std::string_view line, int lineNo, int n, long lo,
                               long hi);

// Numbers in the list form of the system: " 12  3 " for 12 and 3.
std::string IntegerLine(const std::vector<long>& values);

}  // namespace model::files_detail
