// The formatted output files that the output, code-check and definition
// listing programs leave beside a model, as the output file viewer finds,
// shows, searches and deletes them. The programs that write them are not part
// of this program; nothing here writes an output file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
class Session;
}

namespace results {

// Output kind codes the viewer is opened with.
inline constexpr const char* kOutputStandard = "STD";
inline constexpr const char* kOutputMemberDesign = "MR";
inline constexpr const char* kOutputJointDesign = "JR";
inline constexpr const char* kOutputDefinition = "PRAVEL";
// The extension of formatted definition data.
inline constexpr const char* kDefinitionExt = ".MTM";

// What an option of an output kind selects: the extension of its files, the
// case chooser's mode (8 results cases of .NSP, 9 results SETs of .NSS) and
// the index flag that marks the output.
struct OutputChoice {
    std::string ext;
    std::int16_t chooserMode = 8;
    std::int16_t flag = 2;
};

// The choice of option 0..3 of kind "STD", "MR" or "JR"; nullopt for any
// other kind (and an option outside 0..3), which leaves the viewer's choice
// as it was.
std::optional<OutputChoice> OutputFileChoice(std::string_view kind, int option);

// The index file of a chooser mode: ".NSP" for 8, ".NSS" for 9.
const char* IndexOfChooser(std::int16_t chooserMode);

// The two file patterns of an output: name ext number and name ".*" ext
// number (number empty for definition data).
std::vector<std::string> OutputPatterns(std::string_view modelName, std::string_view ext,
                                        std::string_view number);

// The files of folder whose names match one of the patterns without regard to
// case, in name order (compared without case); folders are left out. An
// unreadable or missing folder gives none.
std::vector<std::string> MatchingFiles(const std::filesystem::path& folder,
                                       const std::vector<std::string>& patterns);

// The text of an output file as the viewer shows it: the whole file less one
// trailing line end (CR LF, LF or CR). nullopt when it cannot be read.
std::optional<std::string> ReadOutputText(const std::filesystem::path& file);

// The first occurrence of what in text at or after the 0-based position from,
// compared without regard to case; nullopt when there is none.
std::optional<std::size_t> FindNoCase(std::string_view text, std::string_view what, std::size_t from);

// Clears flag `flag` of item `item` of the model's index file `indexExt`,
// leaving every other byte as it was. A missing index file, or an item beyond
// its end, is left alone (nothing is created). False then. Throws
// common::FileError when the file cannot be read or written.
bool ClearIndexFlag(const std::string& modelPath, std::string_view indexExt, int item, int flag);

}  // namespace results
