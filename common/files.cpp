#include "common/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/errors.h"
#include "common/file_handle.h"

namespace common {

namespace {

// Letter case is folded for the ASCII letters only: names are kept as bytes,
// and folding bytes above 127 could join names of another encoding.
char Fold(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

fs::path FolderOf(const fs::path& path)
{
    const fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool IsFolder(const fs::directory_entry& e)
{
    std::error_code ec;
    return e.is_directory(ec);
}

// Every name of path's folder that equals path's name without regard to case
// and is not a folder, sorted. An unreadable or missing folder gives none.
// Where a model set stands under the exact stem of path's name (the part up
// to its last ".": its node file .XYZ or its header .XSZ in the spelling the
// save writes), a spelling of another stem is left out: "PF.R1" or a user's
// "FRAME.MDL" is another model's file, or a copy, beside the model pf or
// frame, whose files go by the name they are written under; only the
// extension's letters may differ ("pf.xep" is pf's .XEP).
std::vector<std::string> SpellingsOf(const fs::path& path)
{
    std::vector<std::string> out;
    const std::string name = path.filename().string();
    if (name.empty()) {
        return out;
    }
    std::error_code ec;
    fs::directory_iterator it(FolderOf(path), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (SameNameNoCase(entry, name) && !IsFolder(*it)) {
            out.push_back(entry);
        }
    }
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        const std::string stem = name.substr(0, dot + 1);
        const bool otherStem = std::any_of(out.begin(), out.end(),
                                           [&stem](const std::string& e) { return !e.starts_with(stem); });
        std::error_code existsEc;
        if (otherStem && (fs::exists(FolderOf(path) / (stem + "XYZ"), existsEc) ||
                          fs::exists(FolderOf(path) / (stem + "XSZ"), existsEc))) {
            std::erase_if(out, [&stem](const std::string& e) { return !e.starts_with(stem); });
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A whole-file write's temporary: kTempLead + name + "." + process-count + kTempTail.
constexpr std::string_view kTempLead = ".";
constexpr std::string_view kTempTail = ".tmp";

// Removes the temporary file of an atomic write unless the write went through.
class TempFileGuard {
public:
    explicit TempFileGuard(fs::path p) : path_(std::move(p)) {}
    ~TempFileGuard()
    {
        if (armed_) {
            ::unlink(path_.c_str());
        }
    }
    void Disarm() { armed_ = false; }

private:
    fs::path path_;
    bool armed_ = true;
};

// The file a whole-file write of `path` replaces: path itself, or the file a
// symbolic link at path leads to (through further links), so that the link
// stays a link. A link whose file is missing leads to where that file is made.
fs::path WrittenFile(const fs::path& path)
{
    fs::path p = path;
    for (int links = 0;; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            return p;
        }
        if (links == 40) {
            throw FileError(FileErrorText("write", path, ELOOP));
        }
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) {
            throw FileError(FileErrorText("write", path, ec.value()));
        }
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
}

// Writes target whole through a temporary file of its folder: `fill` writes the
// contents into the descriptor it is given (throwing on failure); the file is
// then synced and renamed over target. Other spellings stay. A target that
// may not be written is refused before anything is written; a symbolic link
// is written through, to the file it leads to.
void AtomicWrite(const fs::path& named, const std::function<void(int fd)>& fill)
{
    const std::string name = named.filename().string();
    if (name.empty() || name == "." || name == "..") {
        throw FileError("Cannot write " + named.string() + ": not a file name");
    }
    const fs::path target = WrittenFile(named);
    RefuseReadOnlyFile(named);
    static std::atomic<unsigned> counter{0};
    // A leading point keeps the temporary name out of the wild-card deletes of
    // the model files; the base is cut so that long names stay within limits.
    const std::string base = std::string(kTempLead) + target.filename().string().substr(0, 180) + "." +
                             std::to_string(::getpid()) + "-";
    FileHandle f;
    fs::path temp;
    for (int attempt = 0; !f.Valid(); ++attempt) {
        temp = target.parent_path() / (base + std::to_string(counter++) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            f = FileHandle(fd);
        } else if (errno != EEXIST && errno != EINTR) {
            throw FileError(FileErrorText("write", named, errno));
        } else if (attempt > 1000) {
            throw FileError(FileErrorText("write", named, EEXIST));
        }
    }
    TempFileGuard guard(temp);
    fill(f.Get());

    // A rewritten file keeps the permissions of the file it replaces.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        (void)::fchmod(f.Get(), st.st_mode & 07777);
    }
    if (::fsync(f.Get()) != 0) {
        throw FileError(FileErrorText("write", named, errno));
    }
    if (const int err = f.Close()) {
        throw FileError(FileErrorText("write", named, err));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        throw FileError(FileErrorText("write", named, errno));
    }
    guard.Disarm();

    // The rename is made durable by syncing the folder; a failure here does not
    // undo a write that has already replaced the file.
    FileHandle dir(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid()) {
        (void)::fsync(dir.Get());
    }
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> FindFileNoCase(const fs::path& path)
{
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (!ec && fs::exists(st) && !fs::is_directory(st)) {
        return path;
    }
    const auto names = SpellingsOf(path);
    if (names.empty()) {
        return std::nullopt;
    }
    return path.parent_path() / names.front();
}

bool FileExistsNoCase(const fs::path& path)
{
    return FindFileNoCase(path).has_value();
}

fs::path ResolveNoCase(const fs::path& path)
{
    return FindFileNoCase(path).value_or(path);
}

std::vector<fs::path> AllSpellings(const fs::path& path)
{
    std::vector<fs::path> out;
    for (const std::string& name : SpellingsOf(path)) {
        out.push_back(path.parent_path() / name);
    }
    return out;
}

std::optional<fs::path> NewestSpelling(const fs::path& path)
{
    std::optional<fs::path> newest;
    fs::file_time_type newestTime{};
    for (const fs::path& p : AllSpellings(path)) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(p, ec);
        if (!newest || (!ec && t > newestTime)) {
            newest = p;
            newestTime = ec ? fs::file_time_type{} : t;
        }
    }
    return newest;
}

void WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    AtomicWrite(path, [&](int fd) {
        if (const int err = WriteAll(fd, bytes.data(), bytes.size())) {
            throw FileError(FileErrorText("write", path, err));
        }
    });
}

void WriteFileAtomic(const fs::path& path, std::string_view text)
{
    AtomicWrite(path, [&](int fd) {
        if (const int err = WriteAll(fd, text.data(), text.size())) {
            throw FileError(FileErrorText("write", path, err));
        }
    });
}

FileSnapshot FileSnapshot::Take(const fs::path& path)
{
    FileSnapshot snap{ResolveNoCase(path), std::nullopt};
    if (FileExistsNoCase(path)) {
        std::ifstream in(snap.Path, std::ios::binary);
        if (!in) {
            throw FileError("The file " + snap.Path.string() + " cannot be read");
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        snap.Bytes = bytes.str();
    }
    return snap;
}

void FileSnapshot::Restore() const
{
    if (Bytes) {
        WriteFileAtomic(Path, *Bytes);
    } else {
        DeleteFileExact(Path);
    }
}

bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // Let the last star take one more character and try again.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<fs::path> DeleteMatching(const fs::path& folder, std::string_view pattern,
                                     std::vector<fs::path>* failed)
{
    if (pattern.find('/') != std::string_view::npos) {
        throw FileError("Cannot delete " + (folder / std::string(pattern)).string() +
                        ": the pattern names a folder");
    }
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    std::vector<fs::path> deleted;
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        return deleted;
    }
    std::vector<std::string> names;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (WildcardMatch(pattern, name) && !IsFolder(*it)) {
            names.push_back(name);
        }
    }
    if (ec) {
        throw FileError(FileErrorText("read the folder", dir, ec.value()));
    }
    std::sort(names.begin(), names.end());

    std::vector<fs::path> notDeleted;
    std::string reason;
    for (const auto& name : names) {
        const fs::path p = folder / name;
        if (::unlink(p.c_str()) == 0 || errno == ENOENT) {
            deleted.push_back(p);
        } else {
            reason = ErrorText(errno);
            notDeleted.push_back(p);
        }
    }
    if (!notDeleted.empty()) {
        if (failed) {
            failed->insert(failed->end(), notDeleted.begin(), notDeleted.end());
        } else {
            std::string list;
            for (const auto& p : notDeleted) {
                list += (list.empty() ? "" : ", ") + p.string();
            }
            throw FileError("Cannot delete " + list + ": " + reason);
        }
    }
    return deleted;
}

void CopyFileReplace(const fs::path& from, const fs::path& to)
{
    const fs::path source = ResolveNoCase(from);
    FileHandle in = OpenOrThrow(source, O_RDONLY);
    AtomicWrite(to, [&](int fd) {
        char chunk[65536];
        for (;;) {
            const ssize_t r = ::read(in.Get(), chunk, sizeof chunk);
            if (r < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw FileError(FileErrorText("read", source, errno));
            }
            if (r == 0) {
                break;
            }
            if (const int err = WriteAll(fd, chunk, std::size_t(r))) {
                throw FileError(FileErrorText("write", to, err));
            }
        }
    });
}

void RenameReplace(const fs::path& from, const fs::path& to)
{
    RefuseReadOnlyFile(to);
    const fs::path source = ResolveNoCase(from);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(source, ec))) {
        throw FileError(FileErrorText("rename", from, ENOENT));
    }
    if (::rename(source.c_str(), to.c_str()) != 0) {
        const int err = errno;
        if (err != EXDEV) {
            throw FileError("Cannot rename " + source.string() + " to " + to.string() + ": " +
                            ErrorText(err));
        }
        // Another file system: copy whole, then remove the source.
        CopyFileReplace(source, to);
        if (::unlink(source.c_str()) != 0) {
            throw FileError(FileErrorText("delete", source, errno));
        }
    }
}

std::string FileStamp(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {};
    }
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) +
           ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

bool DeleteFileExact(const fs::path& path)
{
    std::error_code ec;
    const auto st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st) || fs::is_directory(st)) {
        return false;
    }
    if (::unlink(path.c_str()) == 0) {
        return true;
    }
    if (errno == ENOENT) {
        return false;
    }
    throw FileError(FileErrorText("delete", path, errno));
}

std::optional<long> ProcessOfTail(std::string_view tail)
{
    const std::size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size() || dash > 12) {
        return std::nullopt;
    }
    auto digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) {
        return std::nullopt;
    }
    return std::stol(std::string(tail.substr(0, dash)));
}

bool ProcessEnded(long process)
{
    if (process <= 0) {
        return false;
    }
    return ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
}

std::vector<fs::path> RemoveEndedWriteTemporaries(const fs::path& folder, std::string_view namePrefix)
{
    std::vector<fs::path> gone;
    for (const fs::path& p : EndedWriteTemporaries(folder, namePrefix)) {
        std::error_code ec;
        if (fs::remove(p, ec)) {
            gone.push_back(p);
        }
    }
    return gone;
}

std::vector<fs::path> EndedWriteTemporaries(const fs::path& folder, std::string_view namePrefix)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t lead = kTempLead.size();
        if (name.size() <= lead + namePrefix.size() + kTempTail.size() ||
            name.compare(0, lead, kTempLead) != 0 ||
            !SameNameNoCase(std::string_view(name).substr(lead, namePrefix.size()), namePrefix) ||
            name.compare(name.size() - kTempTail.size(), kTempTail.size(), kTempTail) != 0 || IsFolder(*it)) {
            continue;
        }
        const std::string_view stem = std::string_view(name).substr(0, name.size() - kTempTail.size());
        const std::size_t dot = stem.rfind('.');
        if (dot == std::string_view::npos || dot < lead + namePrefix.size() - 1) {
            continue;
        }
        const std::optional<long> process = ProcessOfTail(stem.substr(dot + 1));
        if (process && ProcessEnded(*process)) {
            found.push_back(it->path());
        }
    }
    return found;
}

}  // namespace common
