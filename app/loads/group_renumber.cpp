/*
 * Carries a renumbering of nodes or elements over to the group set files of the model. The set
 * index tells which sets are in use, and each of their files is read line by line, its text
 * rebuilt in memory with the mapped item numbers, and then written in one go. A failure on one
 * file is added to the returned texts and the next set goes on.
 */
#include "app/loads/group_renumber.h"

#include <optional>
#include <stdexcept>

#include "app/loads/named_sets.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace loads {

namespace {

// The three whole numbers of a set line, separated by blanks or commas.
std::optional<std::array<long, 3>> SetLine(const std::string& line)
{
    // A run of blanks, tabs and commas counts as one separator, so "1,, 25 3" gives 1, 25, 3. A
    // missing, overflowing or partly numeric item such as "3x" gives nullopt; text after the third
    // number is ignored.
    std::array<long, 3> v{};
    std::size_t pos = 0;
    for (long& x : v) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == ',' || line[pos] == '\t')) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != ',' && line[pos] != '\t') {
            ++pos;
        }
        const std::string item = line.substr(start, pos - start);
        std::size_t used = 0;
        try {
            x = std::stol(item, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (used != item.size()) {
            return std::nullopt;
        }
    }
    return v;
}

}  // namespace

std::vector<std::string> RenumberGroupFiles(
    const model::ModelStore& s, int kind, const common::Array1<std::int16_t>& map,
    const std::function<bool(const std::filesystem::path&)>& alreadyCurrent,
    std::vector<std::string>* leftAlone)
{
    if (kind != 1 && kind != 2) {
        throw std::invalid_argument("Group renumbering kind " + std::to_string(kind) + " is not 1 or 2");
    }
    std::vector<std::string> problems;
    std::vector<NamedSetRecord> index;
    try {
        // One more than MaxNamedSets, because sets are numbered from 1 and used directly as
        // subscripts. Without the index no set can be found, so its error ends the run.
        index = ReadNamedSetIndex(s.ModelPath, kGroupSetIndex, int(s.MaxNamedSets) + 1);
    } catch (const common::FileError& e) {
        problems.push_back(e.what());
        return problems;
    }
    for (int set = 1; set <= s.MaxNamedSets && set < int(index.size()); ++set) {
        if (!index[std::size_t(set)].InUse()) {
            continue;
        }
        const std::string path = common::CaseFile(s.ModelPath, ".G", set);
        if (!common::FileExistsNoCase(path)) {
            continue;
        }
        try {
            const std::filesystem::path found = common::ResolveNoCase(path);
            // A file saved after the renumbering already holds the new numbers; mapping it again
            // would send its items to wrong ones.
            if (alreadyCurrent && alreadyCurrent(found)) {
                if (leftAlone != nullptr) {
                    leftAlone->push_back(found.string());
                }
                continue;
            }
            common::TextReader in(path);
            std::string text;
            bool title = true;
            while (const std::optional<std::string> line = in.ReadLine()) {
                if (title) {
                    text += *line + "\r\n";
                    title = false;
                    continue;
                }
                if (common::Trim(*line).empty()) {
                    text += *line + "\r\n";
                    continue;
                }
                std::optional<std::array<long, 3>> v = SetLine(common::Trim(*line));
                if (!v) {
                    // Thrown before the write below, so one bad line leaves the whole file
                    // untouched.
                    throw common::FormatError(path + ": line " + std::to_string(in.LineNumber()) +
                                              " is not a group line");
                }
                // With kind 1, lines of kind 1 and 4 both name elements and are mapped; with kind
                // 2 only the node lines are.
                const bool follows = (*v)[0] == kind || (kind == 1 && (*v)[0] == 4);
                if (!follows) {
                    text += *line + "\r\n";
                    continue;
                }
                long& item = (*v)[1];
                // If the map sends 12 to 9, the line "1 12 3" becomes 1, 9, 3 under kind 1 and is
                // copied as it stands under kind 2. A negative number or one above the map's end
                // is kept.
                if (item >= 0 && item <= map.Hi()) {
                    item = map[int(item)];
                }
                text += common::PrintLine()
                            .Integer(std::int32_t((*v)[0]))
                            .Zone()
                            .Integer(std::int32_t(item))
                            .Zone()
                            .Integer(std::int32_t((*v)[2]))
                            .Str() +
                        "\r\n";
            }
            common::WriteFileAtomic(path, text);
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

}  // namespace loads
