#include "app/edit/dependent_files.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/loads/group_sets.h"
#include "app/loads/load_maintenance.h"
#include "app/model/files/named_sets.h"
#include "app/results/design_data.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/records.h"
#include "common/text.h"

namespace edit {

namespace {

// The element label of field k of line `lineNo` of `file`, read by the field
// reader: one that is no number, or holds a fraction, throws FormatError
// naming the file, the line and the field, so that the file is left as it
// was rather than renumbered by the number the field starts with. nullopt
// for a number beyond the 16-bit labels (the line is kept).
std::optional<long> LabelField(const std::string& field, const std::string& file, int lineNo, int k)
{
    const std::string refusal = common::FieldRefusal(k, field, true);
    if (!refusal.empty()) {
        throw common::FormatError(file + " line " + std::to_string(lineNo) + ": " + refusal);
    }
    const double v = *common::ReadNumberField(field);
    if (std::fabs(v) > 32767.0) {
        return std::nullopt;
    }
    return long(v);
}

// `line` with the first occurrence of the decimal text of `label` replaced by
// that of its image; unchanged when the label lies outside the map.
std::string ReplaceLabel(const std::string& line, long label, const LabelMap& map)
{
    if (label < 0 || label > map.Hi()) {
        return line;
    }
    const std::string old = std::to_string(label);
    const std::size_t at = line.find(old);
    if (at == std::string::npos) {
        return line;
    }
    return line.substr(0, at) + std::to_string(map[int(label)]) + line.substr(at + old.size());
}

// Rewrites a text file line by line through a temporary name; change(line,
// its number from 1) gives the new text. A line that throws leaves the whole
// file as it was, and is named in the report.
template <class F>
void RewriteFile(const std::filesystem::path& path, F&& change, DependentFilesReport& report)
{
    try {
        common::TextReader in(path);
        std::string text;
        int lineNo = 0;
        while (const std::optional<std::string> line = in.ReadLine()) {
            text += change(*line, ++lineNo) + "\r\n";
        }
        common::WriteFileAtomic(path, text);
    } catch (const std::exception& e) {
        report.failed.push_back(e.what());
    }
}

std::optional<LabelMap> LoadMap(const std::string& path, DependentFilesReport& report)
{
    if (!common::FileExistsNoCase(path)) {
        return std::nullopt;
    }
    try {
        return ReadMapFile(path);
    } catch (const std::exception& e) {
        report.failed.push_back(std::string(e.what()) + " (the renumbering map; it is kept)");
        return std::nullopt;
    }
}

void Add(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

void RenumberDesign(const std::string& modelPath, const LabelMap* nodes, const LabelMap* elements,
                    DependentFilesReport& report, const LabelMap* members = nullptr)
{
    try {
        Add(report.dropped, results::RenumberDesignFiles(modelPath, nodes, elements, members).Dropped);
    } catch (const std::exception& e) {
        report.failed.push_back(e.what());
    }
}

void DeleteMap(const std::string& path, DependentFilesReport& report)
{
    try {
        common::DeleteFileExact(path);
    } catch (const common::FileError& e) {
        report.failed.push_back(std::string(e.what()) + " (the renumbering map could not be deleted)");
    }
}

// The wave (kind 1) or wind (any other kind) files of the model, in name
// order: <model>.wav / <model>.win followed by nothing or a number, in any
// letter case. Nothing else of that name is one (pf.window photo.jpg is a
// user's file, never rewritten as a wind file).
std::vector<std::filesystem::path> WaveWindFiles(const std::string& modelPath, int kind)
{
    const common::ModelNames names = common::SplitModelPath(modelPath);
    const std::filesystem::path folder = std::filesystem::path(modelPath).parent_path();
    const std::string prefix = names.ModelName + (kind == 1 ? ".wav" : ".win");
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.size() < prefix.size() ||
            !common::SameNameNoCase(name.substr(0, prefix.size()), prefix)) {
            continue;
        }
        const std::string number = name.substr(prefix.size());
        if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::string DependentFilesReport::Message() const
{
    std::string text;
    if (!dropped.empty()) {
        text +=
            "These loads, design entries and group set entries named items that were deleted, which the "
            "renumbering gave no new label, and were removed:\r";
        for (const std::string& d : dropped) {
            text += d + "\r";
        }
    }
    const std::string removed = text;
    if (!failed.empty()) {
        text += (text.empty() ? "" : "\r");
        text += "These files could not be brought up to the new numbering and were left as they were:\r";
        for (const std::string& f : failed) {
            text += f + "\r";
        }
    }
    if (!leftAlone.empty()) {
        text += (text.empty() ? "" : "\r");
        text +=
            "These files were written after the renumbering, already hold the new labels and were left "
            "as they are:\r";
        for (const std::string& f : leftAlone) {
            text += f + "\r";
        }
    }
    return text == removed ? text : text + "\rCheck them before the model is analysed.";
}

void RenumberUpnFile(const std::string& modelPath, const LabelMap& map, DependentFilesReport& report)
{
    const std::string path = common::ModelFile(modelPath, ".UPN");
    if (!common::FileExistsNoCase(path)) {
        return;
    }
    const std::filesystem::path file = common::ResolveNoCase(path);
    RewriteFile(
        file,
        [&](const std::string& raw, int lineNo) {
            const std::string line = common::Trim(raw);
            const std::size_t blank = line.find(' ');
            if (blank == std::string::npos) {
                return line;
            }
            const std::optional<long> label = LabelField(line.substr(0, blank), file.string(), lineNo, 1);
            return label && *label > 0 ? ReplaceLabel(line, *label, map) : line;
        },
        report);
}

void RenumberWaveWindFiles(const std::string& modelPath, int kind, const LabelMap& map,
                           DependentFilesReport& report)
{
    for (const std::filesystem::path& file : WaveWindFiles(modelPath, kind)) {
        RewriteFile(
            file,
            [&](const std::string& raw, int lineNo) {
                const std::string line = common::Trim(raw);
                if (line.compare(0, 4, "ECOF") != 0) {
                    return line;
                }
                const std::string rest = common::Trim(line.size() > 5 ? line.substr(5) : "");
                const std::string field = rest.substr(0, rest.find(','));
                if (common::Trim(field).empty()) {
                    return line;  // no label to follow the map
                }
                const std::optional<long> label = LabelField(field, file.string(), lineNo, 1);
                if (!label || *label < 0 || *label > map.Hi()) {
                    return line;
                }
                return "ECOF," + ReplaceLabel(rest, *label, map);
            },
            report);
    }
}

// A design file the maps were applied to holds the new labels, though no
// label in it moved and it was left unwritten: it is written again with its
// own bytes, so that the list of files on old labels no longer counts it and
// a save carries edits into it. A file waits while a map that bears on it
// does (the member file on the element map, the joint files on both).
void DesignFilesBroughtUp(const std::string& modelPath, const std::vector<std::string>& onOldLabels,
                          DependentFilesReport& report)
{
    const bool nodesWait = common::FileExistsNoCase(common::ModelFile(modelPath, kNodeMapExt));
    const bool elementsWait = common::FileExistsNoCase(common::ModelFile(modelPath, kElementMapExt));
    for (const char* ext : {".ELN", ".ECI", ".UJClass"}) {
        const bool member = std::string(ext) == ".ELN";
        const std::string file = common::ModelFile(modelPath, ext);
        if (elementsWait || (!member && nodesWait) || !common::FileExistsNoCase(file)) {
            continue;
        }
        const std::string found = common::ResolveNoCase(file).string();
        const auto listed = [&found](const std::vector<std::string>& files) {
            return std::any_of(files.begin(), files.end(),
                               [&found](const std::string& f) { return common::SameNameNoCase(f, found); });
        };
        if (!listed(onOldLabels) || !listed(common::FilesWithOldLabels(modelPath))) {
            continue;
        }
        try {
            common::FileSnapshot::Take(found).Restore();
        } catch (const std::exception& e) {
            report.failed.push_back(e.what());
        }
    }
}

std::map<std::filesystem::path, std::filesystem::file_time_type> GroupSetTimes(const std::string& modelPath)
{
    std::map<std::filesystem::path, std::filesystem::file_time_type> written;
    const common::ModelNames names = common::SplitModelPath(modelPath);
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(modelPath).parent_path(), ec)) {
        if (entry.is_regular_file() &&
            common::WildcardMatch(names.ModelName + ".G*", entry.path().filename().string())) {
            written[entry.path()] = entry.last_write_time(ec);
        }
    }
    return written;
}

DependentFilesReport ApplyRenumberMaps(const model::ModelStore& store, const MapApplication& what)
{
    DependentFilesReport report;
    const std::string& path = store.ModelPath;
    // The group sets' times before anything is rewritten: the node pass must
    // not make a set look newer than the element map, nor the save's own
    // give-back a set it wrote on the labels before the renumbering.
    const std::map<std::filesystem::path, std::filesystem::file_time_type> written =
        what.setTimes ? *what.setTimes : GroupSetTimes(path);
    // A set still listed on the old labels holds them however lately it was
    // written (a Save As copies it, a save takes deleted items out of it):
    // the map brings it up.
    const std::vector<std::string> onOldLabels = common::FilesWithOldLabels(path);
    auto savedSince = [&written,
                       &onOldLabels](const std::optional<std::filesystem::file_time_type>& started) {
        return [&written, &onOldLabels, started](const std::filesystem::path& set) {
            if (std::any_of(onOldLabels.begin(), onOldLabels.end(), [&set](const std::string& f) {
                    return common::SameNameNoCase(std::filesystem::path(f).string(), set.string());
                })) {
                return false;
            }
            const auto it = written.find(set);
            return started && it != written.end() && it->second > *started;
        };
    };
    if (what.nodes) {
        const std::string file = common::ModelFile(path, kNodeMapExt);
        if (const std::optional<LabelMap> map = LoadMap(file, report)) {
            Add(report.failed, loads::RenumberGroupFiles(store, 2, *map, savedSince(what.nodeMapStarted),
                                                         &report.leftAlone, &report.dropped));
            RenumberDesign(path, &*map, nullptr, report);
            Add(report.failed, loads::RenumberLoadFiles(store, 2, *map, &report.dropped));
            DeleteMap(file, report);
            report.nodeMapApplied = true;
        }
    }
    if (what.elements) {
        const std::string file = common::ModelFile(path, kElementMapExt);
        if (const std::optional<LabelMap> map = LoadMap(file, report)) {
            // A replaced parent the renumbering took away keeps its loads,
            // group entries and member design entry on its holding label,
            // for the carry to hand to its pieces.
            const LabelMap loadMap = WithHeldParents(*map, what.elementLoadHolds);
            Add(report.failed,
                loads::RenumberGroupFiles(store, 1, loadMap, savedSince(what.elementMapStarted),
                                          &report.leftAlone, &report.dropped));
            RenumberDesign(path, nullptr, &*map, report, &loadMap);
            Add(report.failed, loads::RenumberLoadFiles(store, 1, loadMap, &report.dropped));
            RenumberUpnFile(path, *map, report);
            RenumberWaveWindFiles(path, 1, *map, report);
            RenumberWaveWindFiles(path, 2, *map, report);
            DeleteMap(file, report);
            report.elementMapApplied = true;
        }
    }
    if (report.nodeMapApplied || report.elementMapApplied) {
        DesignFilesBroughtUp(path, onOldLabels, report);
        // With no map left waiting and every file listed on the old labels
        // brought up, the list names nothing.
        const bool mapWaits = common::FileExistsNoCase(common::ModelFile(path, kNodeMapExt)) ||
                              common::FileExistsNoCase(common::ModelFile(path, kElementMapExt));
        if (!mapWaits && common::FilesWithOldLabels(path).empty()) {
            try {
                common::WriteOldLabelFiles(path, {});
            } catch (const std::exception& e) {
                report.failed.push_back(e.what());
            }
        }
    }
    return report;
}

std::vector<std::string> FilesNamingLabels(const model::ModelStore& store, bool nodes, bool elements)
{
    std::vector<std::string> found;
    if (!nodes && !elements) {
        return found;
    }
    const std::string& path = store.ModelPath;
    auto add = [&found](const std::string& file) {
        if (common::FileExistsNoCase(file)) {
            const std::string resolved = common::ResolveNoCase(file).string();
            if (std::find(found.begin(), found.end(), resolved) == found.end()) {
                found.push_back(resolved);
            }
        }
    };
    // The load cases and group sets flagged in use in their indexes.
    auto inUse = [&](const char* indexExt, const char* ext, int from) {
        try {
            const auto index = loads::ReadNamedSetIndex(path, indexExt, int(store.MaxNamedSets) + 1);
            for (int n = from; n <= store.MaxNamedSets && std::size_t(n) < index.size(); ++n) {
                if (index[std::size_t(n)].InUse()) {
                    add(common::CaseFile(path, ext, n));
                }
            }
        } catch (const std::exception&) {
            // Without an index nothing of its kind is in use.
        }
    };
    inUse(loads::kLoadCaseIndex, ".L", 0);
    inUse(loads::kGroupSetIndex, ".G", 1);
    // The design data: the joint files name both, the member file elements.
    add(common::ModelFile(path, ".ECI"));
    add(common::ModelFile(path, ".UJClass"));
    if (elements) {
        add(common::ModelFile(path, ".ELN"));
        add(common::ModelFile(path, ".UPN"));
        for (int kind : {1, 2}) {
            for (const std::filesystem::path& file : WaveWindFiles(path, kind)) {
                add(file.string());
            }
        }
    }
    return found;
}

std::string OldLabelsText(const std::vector<std::string>& files)
{
    if (files.empty()) {
        return {};
    }
    std::string text = "These files still name nodes and elements by their labels before the renumbering:\r";
    for (const std::string& f : files) {
        text += std::filesystem::path(f).filename().string() + "\r";
    }
    return text +
           "\rThey do not match the model as saved. The analysis asks before it runs a load case among them; "
           "bring them up to the new labels before they are used.";
}

}  // namespace edit
