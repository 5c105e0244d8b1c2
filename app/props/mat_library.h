// The material library of the user folder: the library file (".prm", one
// line of name and seven values per material) and the extension file
// (".pre", one block of pipework values and temperature points per
// material), written from the material dialog and read back into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "app/props/mat_props.h"
#include "common/prompter.h"

namespace props {

// The two files of library `name` in the user folder, as written (an
// existing file of another letter case is used).
std::filesystem::path MatLibraryFile(const std::filesystem::path& userFolder, const std::string& name);
std::filesystem::path MatExtensionFile(const std::filesystem::path& userFolder, const std::string& name);

// The message of a library file that cannot be opened for writing.
inline constexpr const char* kLibraryReadOnly = "Cannot write to Property Lib. Read Only File ?";

// The library line of the boxes: the name box text, ",", then five blanks and
// each value box text as shown (E, nu, G, alpha, density, yield, ultimate).
// A name holding a comma could not be read back: nullopt.
std::optional<std::string> MatLibraryLine(const MatBoxes& b);

// The extension block of material `code` under the name box text `name`: the
// pipework values and the temperature points from the table, numbers by the
// print rule; the points counted are those whose elastic modulus, expansion
// coefficient and allowable stress add up to more than 0.
std::string MatExtensionBlock(const model::ModelStore& st, std::int16_t code, const std::string& name);

// "Add to Library": appends the library line and, when withExtension, the
// extension block of `code` to the library `libName` of the user folder
// (files created when missing). A name with a comma is refused with a message
// and nothing is written; a file that cannot be opened gives
// kLibraryReadOnly, any other write failure a message naming the file.
// False when anything was refused or failed.
bool AddToMatLibrary(const model::ModelStore& st, const std::filesystem::path& userFolder,
                     const std::string& libName, const MatBoxes& b, bool withExtension, std::int16_t code,
                     common::Prompter& prompter);

// The libraries of the user folder ("*.prm" without regard to case), their
// names without the extension, sorted.
std::vector<std::string> MaterialLibraries(const std::filesystem::path& userFolder);

// What the browser shows while library `name` lists no line: where material
// libraries are looked for, and the libraries that are there.
std::string NoMaterialsText(const std::filesystem::path& userFolder, const std::string& name);

// The lines of a library file, unchanged; nothing for a missing file.
std::vector<std::string> MatLibraryLines(const std::filesystem::path& file);

// A library line read back into the boxes: the name (up to the first comma,
// leading blanks skipped) and the numbers that follow, each as plain number
// text, into E, nu, G, alpha, density, yield and ultimate in turn. Returns
// the count of numbers read (7 for a whole line). A library is a text a user
// may edit: a line with a field that is no number is not read (-1, the boxes
// left as they were); MatLibraryLineRefusal names that field.
int ReadMatLibraryLine(const std::string& line, MatBoxes& b);
std::string MatLibraryLineRefusal(const std::string& line);

// Writes the listed lines back to the library file whole (through a
// temporary file); false with a message when it cannot be written.
bool RewriteMatLibrary(const std::filesystem::path& file, const std::vector<std::string>& lines,
                       common::Prompter& prompter);

// GetMatLib: the first block of the extension file whose name equals the name
// box (without regard to case) into the edit buffer (rows 1..15, zeros where
// the block has no row) and the pipework boxes (cold allowable stress,
// quality factor 1, pressure coefficient 0.4, ultimate stress, point 1). No
// block of the name: zeros. A missing file gives "Pipe Material Libray does
// not Exist", a block that cannot be read (more than 15 points, cut short)
// "Error reading extended material library - <name>.pre"; the boxes and the
// buffer are then left as they were (false).
bool GetMatLib(model::ModelStore& st, const std::filesystem::path& userFolder, const std::string& libName,
               MatBoxes& b, common::Prompter& prompter);

}  // namespace props
