// File-system helpers with the naming rules of the model files: files are
// found without regard to letter case and written in one canonical spelling;
// whole-file writes go through a temporary name and a rename. Letter case is
// compared for the ASCII letters; other bytes of a name must match exactly.
// A write or a removal acts on the exact name it is given and never on another
// spelling of it: on this system PF.R1 and pf.R1 are two files, and a file
// under another spelling than the one the system writes is a user's.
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
// path's folder (the exact spelling first, else the first match in byte
// order). Folders do not count. nullopt when there is none or the folder
// cannot be read.
std::optional<fs::path> FindFileNoCase(const fs::path& path);

// True when FindFileNoCase finds the file.
bool FileExistsNoCase(const fs::path& path);

// path when it exists in that spelling; otherwise the case-insensitive match;
// otherwise path itself. For opening a file that may have been written by
// another program in another spelling.
fs::path ResolveNoCase(const fs::path& path);

// Every file of path's folder whose name equals path's name without regard to
// case, in byte order of the names (folders do not count). Empty when there is
// none or the folder cannot be read. Here and in FindFileNoCase, where a model
// set stands under the exact stem of path's name (the part up to its last
// ".": a .XYZ or .XSZ of that exact spelling), only the extension's letters
// may differ: beside pf's set, PF.MDL is another model's, and FRAME.MDL beside
// frame's a user's copy.
std::vector<fs::path> AllSpellings(const fs::path& path);

// Of AllSpellings(path), the one last written; nullopt when there is none.
// Of spellings written at the same moment, the first in byte order.
std::optional<fs::path> NewestSpelling(const fs::path& path);

// Whole-file writes: the bytes go to a temporary file in the same folder,
// which is flushed and renamed over path; another spelling of the name stays
// as it is (FindFileNoCase finds the exact spelling first). Throws FileError
// (naming path) and leaves any old file intact; the temporary file is removed
// on every failure.
void WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes);
void WriteFileAtomic(const fs::path& path, std::string_view text);

// A file's bytes at one moment, so that a run that fails part way leaves the
// file as it found it.
struct FileSnapshot {
    fs::path Path;                     // as found (any letter case)
    std::optional<std::string> Bytes;  // nullopt: the file did not exist

    // Throws FileError when the file exists but cannot be read.
    static FileSnapshot Take(const fs::path& path);
    // The bytes written back whole (WriteFileAtomic), or the file removed
    // when it did not exist. Throws FileError.
    void Restore() const;
};

// A killed whole-file write leaves its temporary file behind: a hidden
// .<name>.<process>-<count>.tmp beside the target. This removes those of
// `folder` whose name (after the leading point) begins with `namePrefix`,
// without regard to case, and whose process has ended; a live writer's file
// is left alone. Returns the files removed.
std::vector<fs::path> RemoveEndedWriteTemporaries(const fs::path& folder, std::string_view namePrefix);
// The files RemoveEndedWriteTemporaries would remove.
std::vector<fs::path> EndedWriteTemporaries(const fs::path& folder, std::string_view namePrefix);

// The process named by a tail "<process>-<count>" that the whole-file writes
// and the staged commit give their working files; nullopt when `tail` is not
// of that form.
std::optional<long> ProcessOfTail(std::string_view tail);

// True when no process of that number runs any more.
bool ProcessEnded(long process);

// True when a and b are equal without regard to the case of ASCII letters.
bool SameNameNoCase(std::string_view a, std::string_view b);

// Matches a name against a pattern with * and ? without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// Deletes every file of folder whose name matches pattern (without regard to
// case); folders are never deleted. Returns the paths deleted, in name order.
// A file that could not be deleted is put in `failed` and the others are still
// deleted; without `failed`, such files are named in a FileError thrown after
// the others went. A missing folder deletes nothing; an unreadable one, or a
// pattern holding a "/", throws FileError.
std::vector<fs::path> DeleteMatching(const fs::path& folder, std::string_view pattern,
                                     std::vector<fs::path>* failed = nullptr);

// Copies from (found in any letter case) -> to, replacing to through a
// temporary name as WriteFileAtomic does; throws FileError.
void CopyFileReplace(const fs::path& from, const fs::path& to);
// Renames from (found in any letter case) -> to, replacing to under its exact
// name; across file systems the file is copied and the source removed. Throws
// FileError when from is missing or the rename fails.
void RenameReplace(const fs::path& from, const fs::path& to);
// What tells one version of the file of path's exact name from another: its
// identity, size and modification time, which a whole-file write (a new file
// renamed in place) always changes. Empty when there is no such file.
std::string FileStamp(const fs::path& path);

// Deletes the file of path's exact name, never another spelling of it (a file
// found without regard to case is passed as found); returns whether a file
// went. A folder is left. Throws FileError when the file cannot be deleted.
bool DeleteFileExact(const fs::path& path);

}  // namespace common
