// The list of files still naming nodes and elements by labels the model no
// longer gives them: written when a save leaves the load cases, groups and
// design data as they were after a renumbering (No to the update question),
// read by every run before it prepares a load case, whether the run starts
// from the analysis dialog or outside it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace common {

// <model>.OLDLAB lists those files, one path a line (CR LF). A file listed
// that has not been written since the list still names nodes and elements
// by the labels they had before the edit. The purge of the analysis files
// leaves it: it is no result, and it stays until the cases are written again.
inline constexpr const char* kOldLabelsExt = ".OLDLAB";

// A list left by a renumbering of the nodes alone ends with this line: the
// files it lists name elements by their labels now. A list without it (one
// written before the line was, or left by an element renumbering) says
// nothing of their element labels. No reader takes the line for a file.
inline constexpr const char* kNodeLabelsOnlyLine = "*NODE LABELS ONLY";

// Writes the list of `files` (through a temporary name; throws
// common::FileError), or removes it when `files` is empty; with
// `nodeLabelsOnly`, closed by kNodeLabelsOnlyLine.
void WriteOldLabelFiles(const std::string& modelPath, const std::vector<std::string>& files,
                        bool nodeLabelsOnly = false);

// True when the line of a list is kNodeLabelsOnlyLine (with or without its
// line end), which names no file.
bool IsNodeLabelsOnlyLine(const std::string& line);

// True when the list at `modelPath` holds files (FilesWithOldLabels) left by
// a renumbering of the nodes alone: their element labels are the model's.
bool OldLabelsOfNodesOnly(const std::string& modelPath);

// The files of the list that still hold the old labels (listed, present, and
// not written after the list was), in the list's order; empty without a list
// or when it cannot be read.
std::vector<std::string> FilesWithOldLabels(const std::string& modelPath);

// True when `file` is among FilesWithOldLabels(modelPath) (names compared
// without case): its labels name other items than the model's.
bool HasOldLabels(const std::string& modelPath, const std::string& file);

// The load-case files (.L and a case number) among FilesWithOldLabels.
std::vector<std::string> CasesWithOldLabels(const std::string& modelPath);

// The write times of files, to be put back (PutBackWriteTimes) once an edit
// that moves no label (a deletion's carry, a property code followed) has
// rewritten them: a file left on the labels before a renumbering must still
// read as older than the list of such files and than the map that waits.
using FileWriteTimes = std::vector<std::pair<std::filesystem::path, std::filesystem::file_time_type>>;
// Those of the files of `files` that stand.
FileWriteTimes WriteTimesOf(const std::vector<std::string>& files);
void PutBackWriteTimes(const FileWriteTimes& times);

// What a run tells the user before it prepares load case file `caseFile`
// of the model when that file is among CasesWithOldLabels; empty otherwise.
std::string OldLabelCaseWarning(const std::string& modelPath, const std::string& caseFile);

}  // namespace common
