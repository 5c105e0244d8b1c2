// Reading one standard section from a section library file into a geometric
// property code: the record found by its designation, its values derived by
// the rules of its kind, converted to the model's units, and the code marked
// with the library it came from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace props {

// Where a section is read from: the user-defined section buffer (deleted once
// read), the model's own library of the kind, or a library of the user folder.
enum class LibraryMode { Buffer = 1, ModelLibrary = 2, UserLibrary = 3 };

// The message of every failed read.
inline constexpr const char* kLibraryReadError = "Error Reading Property Library";

// Reads the section `designation` of the library `file` into geometric code
// `code` (0..MaxProps, checked by the caller). A library whose first line
// starts with "INCH" holds inches; the second line is a header. A record is
// one line: the designation and exactly the count of values of the kind (the
// last letter of the file name). The values are derived into a temporary and
// stored only when the whole read succeeds: the section values, stress
// points, GeomDesig (the designation's magnitude), GeomOD and GeomWall 0,
// GeomType 2 (4 for the kinds I, 1, 2), GeomStressModY/Z and GeomKind by the
// mode ("USD"; the kind letter and "MD"; the file name's last three letters
// before the extension, in capitals). In the buffer mode the file is deleted
// after a successful read. A missing file, a designation not found, a line
// that carries the designation without the right count of numbers and a
// derivation that would divide by zero show "Error Reading Property Library"
// once and change nothing: false.
bool ReadLibrarySection(model::ModelStore& st, std::int16_t code, const std::filesystem::path& file,
                        LibraryMode mode, std::int32_t designation, common::Prompter& prompter);

// ---- the section library browser --------------------------------------------

// The section kinds as the browser offers them: caption, tool tip, extension
// and the kind letter handed back (the double angle hands "T").
struct LibraryKind {
    const char* caption;
    const char* toolTip;
    const char* extension;
    char letter;
};
inline constexpr LibraryKind kLibraryKinds[10] = {
    {"I Section", "", ".PRI", 'I'},
    {"C Channel", "", ".PRC", 'C'},
    {"B Box", "", ".PRB", 'B'},
    {"T Tee", "", ".PRT", 'T'},
    {"A Angle(T/S)", "Angles without Bending Stiffness (Tie/Strut)", ".PRA", 'A'},
    {"L Angle", "Angles with Bending Capacity", ".PRL", 'L'},
    {"Rect Bar", "", ".PRR", 'R'},
    {"Type 1Beam", "", ".PR1", '1'},
    {"Type 2 Beam", "", ".PR2", '2'},
    {"Double Angle", "", ".PRD", 'T'},
};

inline constexpr const char* kBufferEntry = "USD Buffer";

// The library list of a kind: the model's own library (when it exists) and
// every file of the user folder with the extension (found without regard to
// case), both in capitals, and "USD Buffer", sorted.
std::vector<std::string> LibraryEntries(const model::ModelStore& st, const std::filesystem::path& userFolder,
                                        const std::string& extension);

// What the browser shows while the list of a kind holds no library (only the
// buffer entry): where library files are looked for. Empty when the list
// holds a library.
std::string NoLibraryText(const std::vector<std::string>& entries, const LibraryKind& kind,
                          const std::filesystem::path& userFolder);

// What the library list window shows when its file gives no line: the file
// is missing or empty (the buffer before the utility has written it).
std::string EmptyLibraryText(const std::filesystem::path& file);

// The file and read mode of a list entry: the model's own library by name
// (mode 2, from the model's folder), "USD Buffer" (the buffer file, mode 1),
// any other entry a file of the user folder (mode 3).
struct LibraryFile {
    std::filesystem::path file;
    LibraryMode mode;
};
LibraryFile ResolveLibraryEntry(const model::ModelStore& st, const std::filesystem::path& userFolder,
                                const std::string& extension, const std::string& entry);

// The designation of a library line: its first 20 characters without leading
// blanks, cut at the first blank within 11, the number at its start (Val
// rules) rounded half to even. nullopt (and "Error reading property library")
// when that number is beyond the 32-bit range.
std::optional<std::int32_t> GetDesig(const std::string& line, common::Prompter& prompter);

// Every line of a library file, header lines included; what could be read of
// a file that cannot be read whole (nothing for a missing file).
std::vector<std::string> LibraryLines(const std::filesystem::path& file);

}  // namespace props
