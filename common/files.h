// File-system helpers with the naming rules of the model files: files are
// found without regard to letter case and written in one canonical spelling;
// whole-file writes go through a temporary name and a rename.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

namespace fs = std::filesystem;

// The existing file whose name equals path's name without regard to case, in
// path's folder (the exact spelling first). nullopt when there is none.
std::optional<fs::path> FindFileNoCase(const fs::path& path);

// True when FindFileNoCase finds the file.
bool FileExistsNoCase(const fs::path& path);

// path when it exists in that spelling; otherwise the case-insensitive match;
// otherwise path itself. For opening a file that may have been written by
// another program in another spelling.
fs::path ResolveNoCase(const fs::path& path);

// Removes every file of path's folder whose name equals path's name without
// regard to case but not in path's own spelling, so that a file written under
// its canonical name leaves no second copy.
void RemoveOtherSpellings(const fs::path& path);

// Whole-file writes: the bytes go to a temporary file in the same folder,
// which is flushed and renamed over path; other spellings of the name are
// removed. Throws FileError (naming path) and leaves any old file intact.
void WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const fs::path& path, std::string_view text);

// Matches a name against a pattern with * and ? without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Deletes every file of folder whose name matches pattern (without regard to
// case). Returns the paths deleted; a file that could not be deleted is put in
// `failed` (when given) and the others are still deleted.
std::vector<fs::path> DeleteMatching(const fs::path& folder, std::string_view pattern,
                                     std::vector<fs::path>* failed = nullptr);

// Copies from -> to, replacing to; throws FileError.
void CopyFileReplace(const fs::path& from, const fs::path& to);
// Renames from -> to, replacing to; throws FileError.
void RenameReplace(const fs::path& from, const fs::path& to);
// Deletes path when it exists (any spelling); returns whether a file went.
bool DeleteFileNoCase(const fs::path& path);

}  // namespace common
