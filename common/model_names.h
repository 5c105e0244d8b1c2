// Model paths and the name files MODEL.NAM and BATCH.NAM of the user folder.
// A model path is the folder, "/", and the model name without extension; every
// file of the model is the model path followed by its extension (and, for case
// files, the case number).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace common {

struct ModelNames {
    std::string ModelPath;  // folder and name, no extension
    std::string ModelName;  // name without folder
    std::string ModelDir;   // folder without the final separator
};

// The text before the last "." of text, or text itself when it has none. A "."
// in a folder name counts like any other.
std::string StripExt(std::string_view text);

// Splits a model path at its last separator into ModelDir and ModelName; with
// no separator both stay as given in `previous`.
ModelNames SplitModelPath(std::string_view modelPath, const ModelNames& previous = {});

// modelPath + ext, and modelPath + ext + case number written without blanks.
std::string ModelFile(std::string_view modelPath, std::string_view ext);
std::string CaseFile(std::string_view modelPath, std::string_view ext, int caseNumber);

// MODEL.NAM / BATCH.NAM: lines 1-3 are the model path, the name and the
// folder, lines 4-6 empty, CR LF endings; written whole (through a temporary
// name). A reader takes from each of lines 1-3 the text up to the first comma
// (a quoted text up to its closing quote), leading blanks skipped. Values are
// written unquoted, except that a value holding a comma, or blanks at either
// end, is put in double quotes so that every reader takes it back whole; such
// a value holding a double quote too cannot be written and throws FileError,
// as does a failed write.
void WriteNameFile(const std::filesystem::path& file, const ModelNames& names);
// Throws FileError when the file is missing or has fewer than three lines.
// The file is found in any letter case.
ModelNames ReadNameFile(const std::filesystem::path& file);

inline constexpr const char* kModelNameFile = "MODEL.NAM";
inline constexpr const char* kBatchNameFile = "BATCH.NAM";

// A run of one model named on the preparation's and the solver's command
// lines ("--model=" and the model path) hands its run over through the
// model's own control file, <model>.CNT, in the layout of the user folder's
// ANAL.CNT, which serves a run whose model comes from a name file: runs of
// two models of one folder never meet in one control file.
inline constexpr std::string_view kModelOption = "--model=";
inline constexpr const char* kSharedRunControl = "ANAL.CNT";
inline std::string RunControlFile(std::string_view modelPath)
{
    return ModelFile(modelPath, ".CNT");
}
// The control file's six lines (model path, run-list path, the soft-spring
// and matrix options, the batch flag, option 5) are followed, in a
// pin-jointed run alone, by a seventh: the whole number 1, which makes the
// solver pin every member as the preparation prepared its end loads. A file
// of six lines is a run with the members' own end conditions.
inline constexpr std::size_t kPinJointedControlLine = 7;
// The full path of path, its bytes kept: a relative path is taken from the
// current folder, and "." and ".." parts are resolved as written. An empty
// path stays empty.
std::string FullPath(std::string_view path);
// True when two model paths name one model (their FullPath is one).
bool SameModelPath(std::string_view a, std::string_view b);

}  // namespace common
