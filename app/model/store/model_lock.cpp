#include "app/model/store/model_lock.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"
#include "common/file_handle.h"
#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

namespace fs = std::filesystem;

const std::vector<std::string_view> kAnalysisFilePatterns = {
    ".R",      ".RH",      ".1",       ".1F",  ".2",   ".3",   ".4",   ".H",   ".$N",  ".#",   ".~plot",
    ".~hplot", ".~fhplot", ".~stplot", ".F",   ".FR",  ".O",   ".M",   ".T",   ".7",   ".V",   ".I",
    ".S",      ".5",       ".^",       ".^E",  ".8",   ".9",   ".J",   ".K",   ".{",   ".}",   ".6",
    ".Y",      ".Z",       ".WSP",     ".*.O", ".*.M", ".*.7", ".*.T", ".*.V", ".*.I", ".*.S", ".*.8",
    ".*.9",    ".*.5",     ".*.K",     ".*.J", ".*.{", ".*.}", ".*.6",
};

namespace {

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A sub-case or code tag between the model name and the extension: letters,
// digits, "_" and "-", at least one.
bool IsFileTag(std::string_view tag)
{
    return !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
               c == '-';
    });
}

// `rest` is `ext` followed by the case or mode number the suffix allows: one
// or more digits for "*" (none for a plot file's default name), else the
// suffix itself.
bool ExtensionAndNumber(std::string_view rest, std::string_view ext, std::string_view suffix)
{
    if (rest.size() < ext.size() || rest.substr(0, ext.size()) != ext) {
        return false;
    }
    const std::string_view number = rest.substr(ext.size());
    if (suffix != "*") {
        return number == suffix;
    }
    const bool plotFile = ext.starts_with(".~");
    return AllDigits(number) && (plotFile || !number.empty());
}

// The formatted definition listing: <model>.MTM, or with a tag
// <model>.<tag>.MTM.
constexpr std::string_view kDefinitionListing = ".MTM";

// Result files of the programs beside those of the patterns: the solver's
// member forces (.RAF and the case) and the graph program's time-history
// plots (.~plotf and the case) and copy file (.~plotscr).
constexpr std::string_view kOtherResultForms[] = {".RAF", ".~plotf", ".~plotscr"};

// The lock file this program holds, for the signal handler: written only
// while heldLockValid is 0, so the handler never reads half a path.
char heldLockPath[4096];
volatile std::sig_atomic_t heldLockFd = -1;
volatile std::sig_atomic_t heldLockValid = 0;

void HoldLock(const common::FileHold& hold)
{
    heldLockValid = 0;
    const std::string p = hold.File().string();
    if (p.size() < sizeof heldLockPath) {
        std::memcpy(heldLockPath, p.c_str(), p.size() + 1);
        heldLockFd = hold.Descriptor();
        heldLockValid = 1;
    }
}

void ReleaseHeldLock(const common::FileHold& hold)
{
    if (heldLockValid != 0 && hold.Descriptor() == heldLockFd && hold.File().string() == heldLockPath) {
        heldLockValid = 0;
    }
}

extern "C" void ReleaseLockAndEnd(int sig)
{
    // As FileHold::Release: the file goes only when no other session holds it.
    if (heldLockValid != 0 && ::flock(heldLockFd, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(heldLockPath);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Holds back SIGTERM, SIGINT and SIGHUP while a hold is taken or given up, so
// that the handler never meets a lock file that exists while the hold it
// knows of is not yet (or no longer) the store's; a signal that came is
// handled when they are let through again.
class SignalsHeldBack {
public:
    SignalsHeldBack()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            sigaddset(&held, sig);
        }
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t before_{};
};

// A session that opens a model another session holds keeps its offsets in a
// scratch file of its own: <model>.~OF-<process>-<count>.
constexpr std::string_view kOwnScratchMark = ".~OF-";

bool IsOwnScratch(const fs::path& p)
{
    return p.filename().string().find(kOwnScratchMark) != std::string::npos;
}

fs::path OwnScratchName(const std::string& modelPath)
{
    static std::atomic<unsigned> counter{0};
    return common::ModelFile(modelPath, std::string(kOwnScratchMark) + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++));
}

// Removes the own scratch files of sessions that have ended; run while no
// session holds the model, so none of them is in use.
void SweepOwnScratches(const std::string& modelPath, const fs::path& keep)
{
    const fs::path model(modelPath);
    const fs::path folder = model.parent_path().empty() ? fs::path(".") : model.parent_path();
    const std::string prefix = model.filename().string() + std::string(kOwnScratchMark);
    std::error_code ec;
    std::vector<fs::path> gone;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() &&
            common::UCase(name.substr(0, prefix.size())) == common::UCase(prefix) && it->path() != keep) {
            gone.push_back(it->path());
        }
    }
    for (const fs::path& p : gone) {
        std::error_code rmEc;
        fs::remove(p, rmEc);
    }
}

// Gives up the store's hold on its lock file (removed when no other session
// holds it) and removes its own scratch file.
void LetGo(ModelStore& store)
{
    const SignalsHeldBack held;
    ReleaseHeldLock(store.LockHold);
    if (IsOwnScratch(store.OffsetScratch)) {
        std::error_code ec;
        fs::remove(store.OffsetScratch, ec);
    }
    store.LockHold.Release();
    store.OffsetScratch.clear();
}

// Takes a hold on the lock file of modelPath into `hold` and names the
// offset scratch file to use: the shared <model>.~OF when no other session
// holds the model, else one of this session's own.
common::FileHold::Taken TakeHold(common::FileHold& hold, const std::string& modelPath, const fs::path& keep,
                                 fs::path& scratch)
{
    const fs::path lockFile = common::ResolveNoCase(common::ModelFile(modelPath, ".~US"));
    const common::FileHold::Taken taken = hold.Take(lockFile, [&] { SweepOwnScratches(modelPath, keep); });
    if (scratch.empty()) {
        scratch = taken.OthersHold ? OwnScratchName(modelPath)
                                   : common::ResolveNoCase(common::ModelFile(modelPath, ".~OF"));
    }
    return taken;
}

constexpr std::size_t kNamedSetRecordLength = 86;

// The model's definition text, its archive and the previous definition text:
// the purge's patterns (.M* above all) must never reach them.
// The list of cases on old labels (.OLDLAB) is no result: a purge keeps it.
constexpr std::string_view kKeptExtensions[] = {".MDL", ".MOD", ".MLA", ".OLDLAB"};

bool IsKeptFile(std::string_view fileName, std::string_view modelName)
{
    const std::string upper = common::UCase(fileName);
    for (std::string_view ext : kKeptExtensions) {
        if (upper == common::UCase(std::string(modelName) + std::string(ext))) {
            return true;
        }
    }
    return false;
}

void ClearIndexFlags(const fs::path& file, int firstFlag, std::int16_t maxNamedSets, PurgeResult& result)
{
    try {
        ClearResultFlags(file, firstFlag, maxNamedSets);
    } catch (const std::exception& e) {
        result.Errors.push_back(e.what());
    }
}

// The write locks this program holds, by the lock file's device and inode,
// so that the thread holding one may take it again. A flock belongs to an
// open file, not to a thread: another thread of this program opens the file
// anew and waits on it as another program would.
struct HeldWriteLock {
    std::thread::id owner;
    int depth = 0;
    int fd = -1;
    fs::path file;
};
using WriteLockKey = std::pair<std::uint64_t, std::uint64_t>;
std::mutex heldWriteMutex;
std::map<WriteLockKey, HeldWriteLock> heldWrites;

std::string BusyText(const std::string& modelPath, std::chrono::milliseconds wait)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
    return "The model " + modelPath + " is being written by another program: waited " +
           std::to_string(seconds) + " seconds for it to finish";
}

WriteLockKey KeyOf(const struct stat& st)
{
    return WriteLockKey{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

}  // namespace

ModelWriteLock::ModelWriteLock(const std::string& modelPath, std::chrono::milliseconds wait)
{
    const fs::path file = common::ResolveNoCase(common::ModelFile(modelPath, ".~WL"));
    const std::thread::id me = std::this_thread::get_id();
    {
        // This thread holds it already: taken again.
        std::lock_guard<std::mutex> guard(heldWriteMutex);
        struct stat named {};
        if (::stat(file.c_str(), &named) == 0) {
            const auto it = heldWrites.find(KeyOf(named));
            if (it != heldWrites.end() && it->second.owner == me) {
                ++it->second.depth;
                device_ = it->first.first;
                inode_ = it->first.second;
                return;
            }
        }
    }
    const int fd = common::LockFileByName(file, LOCK_EX | LOCK_NB, std::chrono::steady_clock::now() + wait);
    if (fd < 0) {
        throw common::FileError(BusyText(modelPath, wait));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
        const int err = errno;
        ::close(fd);
        throw common::FileError(common::FileErrorText("lock", file, err));
    }
    const WriteLockKey key = KeyOf(opened);
    std::lock_guard<std::mutex> guard(heldWriteMutex);
    heldWrites[key] = HeldWriteLock{me, 1, fd, file};
    device_ = key.first;
    inode_ = key.second;
}

ModelWriteLock::~ModelWriteLock()
{
    std::lock_guard<std::mutex> guard(heldWriteMutex);
    const auto it = heldWrites.find({device_, inode_});
    if (it == heldWrites.end() || --it->second.depth > 0) {
        return;
    }
    // Removed while still locked, so that whoever waits on this file sees
    // that it is gone and opens the name anew.
    ::unlink(it->second.file.c_str());
    ::close(it->second.fd);
    heldWrites.erase(it);
}

void ReleaseLockOnSignals()
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(sig, ReleaseLockAndEnd);
    }
}

LockState ModelLockState(const std::string& modelPath)
{
    const std::optional<fs::path> lockFile = common::FindFileNoCase(common::ModelFile(modelPath, ".~US"));
    if (!lockFile) {
        return LockState::Free;
    }
    return common::FileHold::HeldByAnyone(*lockFile) ? LockState::Held : LockState::LeftBehind;
}

std::filesystem::path OffsetScratchFile(const ModelStore& store)
{
    if (!store.OffsetScratch.empty()) {
        return store.OffsetScratch;
    }
    return common::ResolveNoCase(common::ModelFile(store.ModelPath, ".~OF"));
}

namespace {

// Opens the offset scratch file `scratch` as store.OffsetFile with MaxElems
// zero records (a longer file keeps its tail).
void OpenOffsetScratch(ModelStore& store, const fs::path& scratch)
{
    store.OffsetRecord = ElemOffsetRecord{};
    store.OffsetFile.Close();
    store.OffsetFile = common::RecordFile(scratch, kElemOffsetRecordLength, common::OpenMode::ReadWrite);
    if (!store.OffsetFile.IsOpen()) {
        throw common::FileError("cannot open " + scratch.string());
    }
    const auto zero = PackOffsetRecord(store.OffsetRecord);
    for (int e = 1; e <= store.MaxElems; ++e) {
        store.OffsetFile.Write(e, zero);
    }
    store.OffsetFile.Flush();
}

// LockModel for a model whose folder this program cannot write.
bool OpenForReading(ModelStore& store, const fs::path& folder, int err, std::int16_t mode,
                    common::Prompter& prompter)
{
    static std::atomic<unsigned> counter{0};
    try {
        LetGo(store);
        std::error_code ec;
        const fs::path scratch =
            fs::temp_directory_path(ec) /
            (fs::path(store.ModelPath).filename().string() + std::string(kOwnScratchMark) +
             std::to_string(::getpid()) + "-" + std::to_string(counter++));
        store.OffsetScratch = scratch;
        OpenOffsetScratch(store, scratch);
        store.ReadOnlyFolder = folder.empty() ? std::string(".") : folder.string();
        if (mode == kLockWarn) {
            prompter.Message(ReadOnlyFolderText(store.ReadOnlyFolder, err));
        }
        return true;
    } catch (const std::exception& e) {
        prompter.Message(std::string("The model could not be opened for reading: ") + e.what());
        return false;
    }
}

}  // namespace

std::string ReadOnlyFolderText(const std::string& folder, int err)
{
    return "The folder " + folder + " cannot be written (" + common::ErrorText(err) +
           "): the model is open for viewing and its results for reading; it cannot be saved, merged into "
           "or run there.";
}

bool LockModel(ModelStore& store, std::int16_t mode, common::Prompter& prompter)
{
    if (mode == kLockRelease) {
        LetGo(store);
        return true;
    }
    if (store.ModelPath.empty()) {
        prompter.Message("The model cannot be locked: no model path is set.");
        return false;
    }
    const fs::path lockFile = common::ResolveNoCase(common::ModelFile(store.ModelPath, ".~US"));
    // No hold is needed where nothing can be written: the model opens for
    // viewing, with its offsets in a scratch file of this session's own.
    if (const int err = common::FolderWriteError(lockFile.parent_path()); err != 0) {
        return OpenForReading(store, lockFile.parent_path(), err, mode, prompter);
    }
    store.ReadOnlyFolder.clear();

    try {
        // A session that locks its own model again keeps its scratch file;
        // a hold on another model is given up first.
        const bool own = store.LockHold.Held() && store.LockHold.File() == lockFile;
        if (!own) {
            LetGo(store);
        }
        fs::path scratch = own ? store.OffsetScratch : fs::path();
        common::FileHold::Taken taken;
        {
            const SignalsHeldBack held;
            taken = TakeHold(store.LockHold, store.ModelPath, scratch, scratch);
            HoldLock(store.LockHold);
        }
        store.OffsetScratch = scratch;
        if (mode == kLockWarn && taken.OthersHold) {
            prompter.Message(kModelInUseMessage);
        } else if (mode == kLockWarn && taken.LeftBehind && !own) {
            prompter.Message(kModelLeftLockedMessage);
        }

        OpenOffsetScratch(store, scratch);
        return true;
    } catch (const std::exception& e) {
        prompter.Message(std::string("The model could not be locked: ") + e.what());
        return false;
    }
}

void CarryLockTo(ModelStore& store, const std::string& newModelPath)
{
    const fs::path oldScratch = OffsetScratchFile(store);
    const SignalsHeldBack held;
    common::FileHold hold;
    fs::path scratch;
    TakeHold(hold, newModelPath, fs::path(), scratch);
    store.OffsetFile.Close();
    if (common::FileExistsNoCase(oldScratch)) {
        common::CopyFileReplace(oldScratch, scratch);
    }
    store.OffsetFile = common::RecordFile(scratch, kElemOffsetRecordLength, common::OpenMode::ReadWrite);
    LetGo(store);
    store.LockHold = std::move(hold);
    store.OffsetScratch = scratch;
    HoldLock(store.LockHold);
}

bool IsAnalysisFileTail(std::string_view tail, std::string_view suffix)
{
    if (suffix == "*" && tail == kDefinitionListing) {
        return true;
    }
    for (std::string_view form : kOtherResultForms) {
        if (ExtensionAndNumber(tail, form, suffix)) {
            return true;
        }
    }
    for (std::string_view p : kAnalysisFilePatterns) {
        if (!p.starts_with(".*.")) {
            if (ExtensionAndNumber(tail, p, suffix)) {
                return true;
            }
            continue;
        }
        // .<tag><ext><number>: the tag ends at the first point after it.
        if (tail.size() < 2 || tail[0] != '.') {
            continue;
        }
        const std::size_t point = tail.find('.', 1);
        if (point == std::string_view::npos || !IsFileTag(tail.substr(1, point - 1))) {
            continue;
        }
        const std::string_view rest = tail.substr(point);
        if (ExtensionAndNumber(rest, p.substr(2), suffix) || (suffix == "*" && rest == kDefinitionListing)) {
            return true;
        }
    }
    return false;
}

std::vector<fs::path> AnalysisFiles(const std::string& modelPath, std::string_view suffix)
{
    const fs::path model(modelPath);
    const std::string modelName = model.filename().string();
    std::vector<fs::path> out;
    if (modelName.empty()) {
        return out;
    }
    const fs::path folder = model.parent_path().empty() ? fs::path(".") : model.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return out;
    }
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            continue;
        }
        // The model name is taken literally and in its exact letter case:
        // wild-card characters in it reach no other model's files, and
        // PF.R1 beside pf is a user's.
        const std::string name = it->path().filename().string();
        if (name.size() <= modelName.size() || name.compare(0, modelName.size(), modelName) != 0 ||
            IsKeptFile(name, modelName)) {
            continue;
        }
        const std::string_view tail = std::string_view(name).substr(modelName.size());
        if (IsAnalysisFileTail(tail, suffix)) {
            out.push_back(model.parent_path() / name);
        }
    }
    if (ec) {
        throw common::FileError("Cannot read the folder " + folder.string() + ": " + ec.message());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ClearResultFlags(const fs::path& file, int firstFlag, std::int16_t maxNamedSets)
{
    common::RecordFile index(common::ResolveNoCase(file), kNamedSetRecordLength, common::OpenMode::ReadWrite);
    if (!index.IsOpen()) {
        throw common::FileError("cannot open " + file.string());
    }
    for (int n = 0; n <= maxNamedSets; ++n) {
        std::vector<std::uint8_t> record = index.Read(n + 1);
        record.resize(kNamedSetRecordLength, 0);
        for (int f = firstFlag; f <= 10; ++f) {
            record[std::size_t(f)] = 0;
        }
        index.Write(n + 1, record);
    }
    index.Close();
}

PurgeResult DeleteAnalysisFiles(ModelStore& store, std::string_view suffix, common::Prompter& prompter)
{
    PurgeResult result;
    const fs::path modelPath(store.ModelPath);
    const std::string modelName = modelPath.filename().string();
    if (store.ModelPath.empty() || modelName.empty()) {
        result.Errors.push_back("no model path is set");
        prompter.Message("Purge Results: no model is open; nothing was deleted.");
        return result;
    }
    fs::path folder = modelPath.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        result.Errors.push_back("the model folder " + folder.string() + " does not exist");
        prompter.Message("Purge Results: the model folder " + folder.string() + " does not exist.");
        return result;
    }

    try {
        for (const fs::path& p : AnalysisFiles(store.ModelPath, suffix)) {
            std::error_code rmEc;
            if (fs::remove(p, rmEc)) {
                result.Deleted.push_back(p);
            } else if (rmEc) {
                result.NotDeleted.push_back(p);
            }
        }
    } catch (const std::exception& e) {
        result.Errors.push_back(e.what());
    }

    ClearIndexFlags(common::ModelFile(store.ModelPath, ".NSS"), 2, store.MaxNamedSets, result);
    ClearIndexFlags(common::ModelFile(store.ModelPath, ".NSP"), 0, store.MaxNamedSets, result);

    if (!result.Ok()) {
        std::string text = "Purge Results: not everything could be purged.";
        for (const fs::path& p : result.NotDeleted) {
            text += "\rNot deleted: " + p.string();
        }
        for (const std::string& e : result.Errors) {
            text += "\r" + e;
        }
        prompter.Message(text);
    }
    return result;
}

}  // namespace model
