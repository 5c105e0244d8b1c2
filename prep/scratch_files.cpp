/*
 * Writes entries of a node and its values as one number per line and reads them back. The text
 * holds no count or entry marks, so the reader must be given the same number of values per entry
 * as was appended.
 */
#include "prep/scratch_files.h"

#include <charconv>

#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace prep {

std::string ScratchNumber(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr; 32 characters hold the
    // shortest form of any float.
    return std::string(buf, r.ptr);
}

void AppendScratchEntry(std::string& text, std::int16_t node, std::span<const float> values)
{
    text += common::PrintLine().Integer(node).Str();
    text += "\r\n";
    for (float v : values) {
        text += ScratchNumber(v);
        text += "\r\n";
    }
}

std::vector<ScratchEntry> ReadScratchEntries(const std::string& path, int valuesPerEntry)
{
    std::vector<ScratchEntry> out;
    if (!common::FileExistsNoCase(path)) {
        return out;
    }
    common::TextReader in(path);
    std::vector<float> numbers;
    while (const auto line = in.ReadLine()) {
        // from_chars does not skip leading blanks, and node lines have them.
        const std::string t = common::Trim(*line);
        if (t.empty()) {
            continue;
        }
        float v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole line must be consumed, so "12 x" is refused.
        if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
            throw common::FormatError(path + ": line " + std::to_string(in.LineNumber()) +
                                      " is not a number");
        }
        numbers.push_back(v);
    }
    const std::size_t per = std::size_t(valuesPerEntry) + 1;
    // With 7 values per is 8, so 15 numbers leave 7 over and throw.
    if (numbers.size() % per != 0) {
        throw common::FormatError(path + ": the last entry is cut short");
    }
    for (std::size_t i = 0; i < numbers.size(); i += per) {
        ScratchEntry e;
        e.Node = numbers[i];
        e.Values.assign(numbers.begin() + std::ptrdiff_t(i + 1), numbers.begin() + std::ptrdiff_t(i + per));
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace prep
