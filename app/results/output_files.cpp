/*
 * Finds, lists, reads and searches the text output files of a model, and clears flags in its index
 * files. A kind and option select a file extension, which OutputPatterns joins with the model name
 * and a number into the wildcard patterns that MatchingFiles tests folder entries against. The
 * functions share no state, and mostly report absence by an empty result; only a failed open or
 * write of an index throws.
 */
#include "app/results/output_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/model/files/named_sets.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace results {

namespace fs = std::filesystem;

std::optional<OutputChoice> OutputFileChoice(std::string_view kind, int option)
{
    struct Row {
        const char* kind;
        OutputChoice choice[4];
    };
    static const Row rows[] = {
        {kOutputStandard, {{".O", 8, 2}, {".M", 9, 2}, {".7", 8, 0}, {".T", 9, 3}}},
        {kOutputMemberDesign, {{".I", 8, 4}, {".S", 8, 7}, {".8", 8, 11}, {".9", 9, 4}}},
        {kOutputJointDesign, {{".K", 8, 10}, {".J", 8, 9}, {".{", 8, 12}, {".}", 9, 5}}},
    };
    // Checked before the table is touched, since option indexes the four choices of a row
    // directly.
    if (option < 0 || option > 3) {
        return std::nullopt;
    }
    for (const Row& r : rows) {
        if (kind == r.kind) {
            return r.choice[option];
        }
    }
    return std::nullopt;
}

const char* IndexOfChooser(std::int16_t chooserMode)
{
    return chooserMode == 9 ? loads::kResultSetIndex : loads::kResultsIndex;
}

std::vector<std::string> OutputPatterns(std::string_view modelName, std::string_view ext,
                                        std::string_view number)
{
    const std::string name(modelName), tail = std::string(ext) + std::string(number);
    // Model "Frame" with ".O" and "3" gives "Frame.O3" and "Frame.*.O3".
    return {name + tail, name + ".*" + tail};
}

std::vector<std::string> MatchingFiles(const fs::path& folder, const std::vector<std::string>& patterns)
{
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing: the loop ends
    // and the names found so far, perhaps none, are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (std::any_of(patterns.begin(), patterns.end(),
                        [&](const std::string& p) { return common::WildcardMatch(p, name); })) {
            found.push_back(name);
        }
    }
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        const std::string ua = common::UCase(a), ub = common::UCase(b);
        // Names that differ only in case fall back to an exact comparison, so the order does not
        // depend on how the folder lists them.
        return ua != ub ? ua < ub : a < b;
    });
    return found;
}

std::optional<std::string> ReadOutputText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    // Only one line ending is dropped: "a\r\n\r\n" becomes "a\r\n". The pair is tested first, or
    // its "\r" would be left behind.
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n') || text.ends_with('\r')) {
        text.pop_back();
    }
    return text;
}

std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view what, std::size_t from)
{
    if (what.empty() || from > text.size()) {
        return std::nullopt;
    }
    // The position found in the upper-cased copy is returned as one in text, which relies on UCase
    // keeping the length.
    const std::string t = common::UCase(text), w = common::UCase(what);
    const std::size_t p = t.find(w, from);
    if (p == std::string::npos) {
        return std::nullopt;
    }
    return p;
}

bool ClearIndexFlag(const std::string& modelPath, std::string_view indexExt, int item, int flag)
{
    const fs::path index = common::ResolveNoCase(modelPath + std::string(indexExt));
    std::error_code ec;
    if (item < 0 || flag < 0 || flag > 15 || !fs::is_regular_file(index, ec)) {
        return false;
    }
    const auto size = fs::file_size(index, ec);
    // The whole record must exist, so the seek below cannot land past the end and lengthen the
    // file. Item counts from 0: item 2 needs three records.
    if (ec || size < (std::uintmax_t(item) + 1) * loads::kNamedSetRecordLength) {
        return false;
    }
    // The flag is one byte of the record: only that byte is rewritten.
    std::fstream f(index, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) {
        throw common::FileError("Cannot open " + index.string());
    }
    f.seekp(std::streamoff(item) * std::streamoff(loads::kNamedSetRecordLength) + flag);
    f.put('\0');
    // Flushing here brings a failed write to the check below; left to the destructor it would go
    // unnoticed.
    f.flush();
    if (!f) {
        throw common::FileError("Cannot write " + index.string());
    }
    return true;
}

}  // namespace results
