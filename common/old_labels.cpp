/*
 * Keeps a list file beside the model and answers from it which files still carry superseded
 * labels. The test is one of time: a listed file counts as old while its write time is not later
 * than the list's, so rewriting it clears it without touching the list. FilesWithOldLabels makes
 * that test and the other queries build on its result, reading the list again at each call.
 */
#include "common/old_labels.h"

#include <filesystem>
#include <optional>

#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace common {

void WriteOldLabelFiles(const std::string& modelPath, const std::vector<std::string>& files,
                        bool nodeLabelsOnly)
{
    const std::string list = common::ModelFile(modelPath, kOldLabelsExt);
    if (files.empty()) {
        if (common::FileExistsNoCase(list)) {
            common::DeleteFileExact(list);
        }
        return;
    }
    std::string text;
    for (const std::string& f : files) {
        text += f + "\r\n";
    }
    // The line closes the list here, but OldLabelsOfNodesOnly finds it at any position.
    if (nodeLabelsOnly) {
        text += std::string(kNodeLabelsOnlyLine) + "\r\n";
    }
    // The write time this gives the list is the reference for every later test, so a file saved
    // afterwards no longer counts as old.
    common::WriteFileAtomic(list, text);
}

std::vector<std::string> FilesWithOldLabels(const std::string& modelPath)
{
    const std::string list = common::ModelFile(modelPath, kOldLabelsExt);
    std::vector<std::string> stale;
    if (!common::FileExistsNoCase(list)) {
        return stale;
    }
    try {
        const std::filesystem::path found = common::ResolveNoCase(list);
        // This overload throws, unlike the one used for the listed files below: a list whose time
        // cannot be read ends in the catch with an empty result.
        const auto listed = std::filesystem::last_write_time(found);
        common::TextReader in(found);
        while (const std::optional<std::string> line = in.ReadLine()) {
            const std::string path = common::Trim(*line);
            std::error_code ec;
            if (path.empty() || IsNodeLabelsOnlyLine(path) || !std::filesystem::is_regular_file(path, ec)) {
                continue;
            }
            const auto written = std::filesystem::last_write_time(path, ec);
            // Equal times count as old, so a file saved in the same clock tick as the list is
            // still reported.
            if (!ec && written <= listed) {
                stale.push_back(path);
            }
        }
    } catch (const std::exception&) {
        // A list that cannot be read warns of nothing.
        return {};
    }
    return stale;
}

bool IsNodeLabelsOnlyLine(const std::string& line)
{
    std::string_view l = line;
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) {
        l.remove_suffix(1);
    }
    return common::Trim(l) == kNodeLabelsOnlyLine;
}

bool OldLabelsOfNodesOnly(const std::string& modelPath)
{
    // The closing line alone does not decide: once the listed files are all gone or rewritten the
    // answer is false, though the list still holds the line.
    if (FilesWithOldLabels(modelPath).empty()) {
        return false;
    }
    try {
        common::TextReader in(common::ResolveNoCase(common::ModelFile(modelPath, kOldLabelsExt)));
        while (const std::optional<std::string> line = in.ReadLine()) {
            if (IsNodeLabelsOnlyLine(*line)) {
                return true;
            }
        }
    } catch (const std::exception&) {
        // A list that cannot be read tells nothing of the element labels.
    }
    return false;
}

bool HasOldLabels(const std::string& modelPath, const std::string& file)
{
    const std::string mine = common::UCase(file);
    for (const std::string& f : FilesWithOldLabels(modelPath)) {
        if (common::UCase(f) == mine) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> CasesWithOldLabels(const std::string& modelPath)
{
    std::vector<std::string> cases;
    for (const std::string& f : FilesWithOldLabels(modelPath)) {
        const std::string ext = common::UCase(std::filesystem::path(f).extension().string());
        // At least one digit must follow: MODEL.L12 passes, MODEL.L and MODEL.LST do not.
        if (ext.size() > 2 && ext.compare(0, 2, ".L") == 0 &&
            ext.find_first_not_of("0123456789", 2) == std::string::npos) {
            cases.push_back(f);
        }
    }
    return cases;
}

std::string OldLabelCaseWarning(const std::string& modelPath, const std::string& caseFile)
{
    std::error_code ec;
    for (const std::string& f : CasesWithOldLabels(modelPath)) {
        // The first test matches two spellings of one file's path; where it fails with an error,
        // the caseless comparison can still match.
        if (std::filesystem::equivalent(f, caseFile, ec) ||
            common::UCase(f) == common::UCase(std::filesystem::path(caseFile).string())) {
            return "WARNING  " + std::filesystem::path(f).filename().string() +
                   " was written for node and element labels that the model no longer gives to the same "
                   "items (a renumbering, deletion or sub-mesh saved without updating it): its loads may "
                   "act on other nodes and elements than intended";
        }
    }
    return {};
}

FileWriteTimes WriteTimesOf(const std::vector<std::string>& files)
{
    FileWriteTimes times;
    for (const std::string& f : files) {
        std::error_code ec;
        const auto t = std::filesystem::last_write_time(f, ec);
        if (!ec) {
            times.emplace_back(f, t);
        }
    }
    return times;
}

void PutBackWriteTimes(const FileWriteTimes& times)
{
    // A file whose time cannot be set is passed over, and the others still get theirs back.
    for (const auto& [file, time] : times) {
        std::error_code ec;
        std::filesystem::last_write_time(file, time, ec);
    }
}

}  // namespace common
