/*
 * Backs the model file readers and writers with loading, checking and line parsing. A binary
 * reader builds a BinaryIn, which loads the whole file at once, and calls Need() before the typed
 * reads of an item. A text reader takes the result of ReadLines through LineAt to TextValue or
 * LineIntegers. Failed checks on a file end in Damaged, Missing or TooLarge, which throw, so
 * callers test no status; RequireCount guards the writing side with a different exception.
 */
#include "app/model/files/model_files_io.h"

#include <cmath>
#include <stdexcept>

#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace model::files_detail {

namespace {

std::string FileName(const fs::path& file)
{
    return file.filename().string();
}

std::vector<std::uint8_t> LoadBytes(const fs::path& path)
{
    if (!common::FileExistsNoCase(path)) {
        Missing(path);
    }
    return common::ReadAllBytes(path);
}

}  // namespace

void Damaged(const fs::path& file, const std::string& detail)
{
    throw common::FormatError("Model file " + FileName(file) + " is damaged: " + detail);
}

void Missing(const fs::path& file)
{
    throw common::FileError("Model file " + FileName(file) + " is missing");
}

void TooLarge(const fs::path& file, const std::string& detail)
{
    throw common::FormatError("Model file " + FileName(file) + " cannot be held: " + detail);
}

std::string Item(std::string_view kind, long number)
{
    return std::string(kind) + " " + std::to_string(number);
}

// bytes_ must stay declared before reader_ in the class: members are initialised in declaration
// order, and reader_ is built from the loaded bytes.
BinaryIn::BinaryIn(const fs::path& path)
    : path_(path), bytes_(LoadBytes(path)), reader_(bytes_, FileName(path))
{
}

void BinaryIn::Need(std::size_t n, const std::string& what) const
{
    // Nothing is consumed here; the position stays where it was. With 9-byte shape records and a
    // file of 20 bytes, two records leave 2 bytes, so Need(9) for the third reports "it ends
    // inside geometric code 3 (20 bytes)".
    if (reader_.Remaining() < n) {
        Damaged(path_, "it ends inside " + what + " (" + std::to_string(bytes_.size()) + " bytes)");
    }
}

std::vector<std::uint8_t> BinaryIn::Bytes(std::size_t n)
{
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = reader_.U8();
    }
    return out;
}

void BinaryIn::CheckRange(long value, long lo, long hi, const std::string& what, std::string_view field) const
{
    if (value < lo || value > hi) {
        Damaged(path_, what + " holds " + std::string(field) + " " + std::to_string(value) + ", outside " +
                           std::to_string(lo) + ".." + std::to_string(hi));
    }
}

void BinaryOut::Commit(const fs::path& path) const
{
    common::WriteFileAtomic(path, bytes_);
}

// A negative hi lets no count through, not even 0, and appears as 0 in the message.
void CheckFits(const fs::path& file, long count, long hi, std::string_view what)
{
    if (count < 0) {
        Damaged(file, "the " + std::string(what) + " count is " + std::to_string(count));
    }
    if (count > hi) {
        TooLarge(file, std::to_string(count) + " " + std::string(what) + " entries, the store holds " +
                           std::to_string(hi < 0 ? 0 : hi));
    }
}

// The count comes from the store here and not from a file, hence an exception type other than the
// FormatError of CheckFits.
void RequireCount(const fs::path& file, long count, long hi, std::string_view what)
{
    if (count < 0 || count > hi) {
        throw std::out_of_range("Cannot write " + FileName(file) + ": " + std::to_string(count) + " " +
                                std::string(what) + " entries, the store holds " +
                                std::to_string(hi < 0 ? 0 : hi));
    }
}

std::vector<std::string> ReadLines(const fs::path& path)
{
    if (!common::FileExistsNoCase(path)) {
        Missing(path);
    }
    common::TextReader in(path);
    std::vector<std::string> lines;
    while (auto line = in.ReadLine()) {
        lines.push_back(std::move(*line));
    }
    return lines;
}

// The result refers into `lines`, so the caller must keep that vector alive and unchanged while
// using it.
const std::string& LineAt(const fs::path& file, const std::vector<std::string>& lines, int lineNo)
{
    if (lineNo < 1 || std::size_t(lineNo) > lines.size()) {
        Damaged(file, "it ends before line " + std::to_string(lineNo));
    }
    return lines[std::size_t(lineNo - 1)];
}

std::string TextValue(std::string_view line)
{
    const std::string trimmed = common::Trim(line);
    if (!trimmed.empty() && trimmed.front() == '"') {
        common::ListInput in(trimmed);
        return in.Field().value_or(std::string());
    }
    return trimmed;
}

std::string TextLine(std::string_view value)
{
    // The quote is looked for behind leading blanks because TextValue trims before it tests the
    // first character. The value 6" pipe stays as it is, while 6" pipe, old becomes "6"" pipe,
    // old".
    const std::string trimmed = common::LTrim(value);
    const bool quote =
        value.find(',') != std::string_view::npos || (!trimmed.empty() && trimmed.front() == '"');
    if (!quote) {
        return std::string(value);
    }
    std::string out = "\"";
    for (char c : value) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::vector<long> LineIntegers(const fs::path& file, std::string_view line, int lineNo, int n, long lo,
                               long hi)
{
    const std::string where = "line " + std::to_string(lineNo);
    std::vector<long> out;
    std::size_t pos = 0;
    while (int(out.size()) < n) {
        // A run of separators counts as one, so "4,,7" gives 4 and 7 with no zero between them.
        // Text after the nth number is not looked at.
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == ',')) {
            ++pos;
        }
        if (pos >= line.size()) {
            Damaged(file, where + " holds " + std::to_string(out.size()) + " of its " + std::to_string(n) +
                              " numbers");
        }
        std::size_t end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != ',') {
            ++end;
        }
        const std::string field(line.substr(pos, end - pos));
        pos = end;
        const std::optional<double> v = common::ParseDouble(field);
        if (!v) {
            Damaged(file, where + " holds \"" + field + "\" where a number belongs");
        }
        // Rounding comes before the range test: with hi at 32767, 32767.4 passes as 32767, while
        // 32767.5 goes to the even 32768 and is refused. The isfinite test is needed for NaN, for
        // which both comparisons are false.
        const double whole = common::RoundHalfEven(*v);
        if (!std::isfinite(whole) || whole < double(lo) || whole > double(hi)) {
            Damaged(file, where + " holds " + field + ", outside " + std::to_string(lo) + ".." +
                              std::to_string(hi));
        }
        out.push_back(long(whole));
    }
    return out;
}

std::string IntegerLine(const std::vector<long>& values)
{
    common::PrintLine line;
    for (long v : values) {
        line.Integer(std::int32_t(v));
    }
    return line.Str();
}

}  // namespace model::files_detail
