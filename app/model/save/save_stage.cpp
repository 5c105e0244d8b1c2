#include "app/model/save/save_stage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "app/model/store/model_lock.h"
#include "common/errors.h"
#include "common/file_handle.h"
#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

namespace fs = std::filesystem;

namespace {

fs::path Folder(const fs::path& p)
{
    return p.parent_path().empty() ? fs::path(".") : p.parent_path();
}

// The file a commit replaces or deletes for `target`: the one of its exact
// name, when it stands and is no folder. Another spelling of the name is a
// file the commit did not make (PF.R1 beside pf.R1), and stays.
std::vector<fs::path> StandingFiles(const fs::path& target)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(target, ec);
    if (ec || !fs::exists(st) || fs::is_directory(st)) {
        return {};
    }
    return {target};
}

std::string Reason(const std::error_code& ec)
{
    return ec.message();
}

// A tail that no other program, and no other save of this one, gives a
// staged or set-aside file: the process and a counter of the process.
std::string UniqueTail()
{
    static std::atomic<unsigned> counter{0};
    return "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

SaveStage::~SaveStage()
{
    if (!done_) {
        Discard();
    }
}

fs::path SaveStage::Stage(const fs::path& target)
{
    for (const Item& it : items_) {
        if (it.target == target && !it.staged.empty()) {
            return it.staged;
        }
    }
    const std::string stem = target.stem().string();
    const std::string ext = target.extension().string();
    fs::path staged =
        Folder(target) / (stem + ".~SV" + (ext.empty() ? std::string() : ext.substr(1)) + UniqueTail());
    items_.push_back({target, staged});
    return staged;
}

void SaveStage::Delete(const fs::path& target)
{
    items_.push_back({target, {}});
}

std::vector<fs::path> SaveStage::Targets() const
{
    std::vector<fs::path> out;
    for (const Item& it : items_) {
        if (!it.staged.empty()) {
            out.push_back(it.target);
        }
    }
    return out;
}

bool SaveStage::Holds(const fs::path& target) const
{
    return std::any_of(items_.begin(), items_.end(), [&target](const Item& it) {
        return Folder(it.target) == Folder(target) && it.target.filename() == target.filename();
    });
}

void SaveStage::Discard()
{
    for (const Item& it : items_) {
        if (!it.staged.empty()) {
            std::error_code ec;
            fs::remove(it.staged, ec);
        }
    }
    done_ = true;
}

void SaveStage::Adopt(const fs::path& target, const fs::path& written)
{
    items_.push_back({target, written});
}

namespace {

constexpr std::string_view kJournalHead = "KESTRAV COMMIT";
constexpr std::string_view kPhaseUndo = "PHASE UNDO";
constexpr std::string_view kPhaseComplete = "PHASE COMPLETE";
constexpr std::string_view kFilesResults = "FILES RESULTS";

// The journal's pairs are file names in the journal's own folder.
struct Journal {
    bool complete = false;
    bool results = false;
    std::vector<std::pair<fs::path, fs::path>> staged;  // target, staged
    std::vector<std::pair<fs::path, fs::path>> aside;   // original, backup
};

void WriteJournal(const fs::path& file, const Journal& j)
{
    std::string text = std::string(kJournalHead) + "\r\n";
    text += std::string(j.complete ? kPhaseComplete : kPhaseUndo) + "\r\n";
    if (j.results) {
        text += std::string(kFilesResults) + "\r\n";
    }
    for (const auto& [target, staged] : j.staged) {
        text += "STAGE\t" + target.filename().string() + "\t" + staged.filename().string() + "\r\n";
    }
    for (const auto& [original, backup] : j.aside) {
        text += "ASIDE\t" + original.filename().string() + "\t" + backup.filename().string() + "\r\n";
    }
    common::WriteFileAtomic(file, text);
}

// Reads the journal; each file it names is taken in the journal's folder
// (a journal of an earlier version named full paths: their folder is not
// this one when the folder was moved or copied since).
std::optional<Journal> ReadJournal(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const fs::path folder = Folder(file);
    auto here = [&](const std::string& name) { return folder / fs::path(name).filename(); };
    Journal j;
    std::string line;
    int n = 0;
    bool phase = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        ++n;
        if (n == 1) {
            if (line != kJournalHead) {
                return std::nullopt;
            }
            continue;
        }
        if (line == kPhaseUndo || line == kPhaseComplete) {
            j.complete = line == kPhaseComplete;
            phase = true;
            continue;
        }
        if (line == kFilesResults) {
            j.results = true;
            continue;
        }
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) {
            return std::nullopt;
        }
        const std::string kind = line.substr(0, t1);
        const std::string first = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string second = line.substr(t2 + 1);
        if (fs::path(first).filename().empty() || fs::path(second).filename().empty()) {
            return std::nullopt;
        }
        std::pair<fs::path, fs::path> pair{here(first), here(second)};
        if (kind == "STAGE") {
            j.staged.push_back(pair);
        } else if (kind == "ASIDE") {
            j.aside.push_back(pair);
        } else {
            return std::nullopt;
        }
    }
    if (!phase) {
        return std::nullopt;
    }
    return j;
}

void RemoveQuietly(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
}

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void MoveOrThrow(const fs::path& from, const fs::path& to, const char* action)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw common::FileError(std::string("Cannot ") + action + " " + to.string() + ": " + Reason(ec));
    }
}

// The staged files of the model whose process has ended:
// <model name>.~SV<ext>-<process>-<count>, and those of its files whose
// names go on after the model's with more than one dot
// (<model name>.BAK.~SV<ext>-<process>-<count> for <model name>.BAK.<ext>).
std::vector<fs::path> StagedFilesOf(const std::string& modelPath)
{
    const fs::path model(modelPath);
    const std::string prefix = common::UCase(model.filename().string() + ".");
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(Folder(model), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string upper = common::UCase(name);
        if (upper.size() <= prefix.size() || upper.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const std::size_t mark = upper.find(".~SV", prefix.size() - 1);
        if (mark == std::string::npos) {
            continue;
        }
        // The tail is -<process>-<count>, after the extension.
        const std::size_t second = name.rfind('-');
        const std::size_t first =
            second == std::string::npos || second == 0 ? second : name.rfind('-', second - 1);
        if (first == std::string::npos || first < mark + 4) {
            continue;
        }
        const std::optional<long> process = common::ProcessOfTail(std::string_view(name).substr(first + 1));
        if (process && common::ProcessEnded(*process)) {
            out.push_back(it->path());
        }
    }
    return out;
}

// The prefix of every file name of the model: the whole-file writes of its
// files leave temporaries named after it.
std::string FileNamePrefix(const std::string& modelPath)
{
    return fs::path(modelPath).filename().string() + ".";
}

fs::path JournalOf(const std::string& modelPath)
{
    return common::ModelFile(modelPath, kCommitJournalExt);
}

std::string NameList(const std::vector<fs::path>& files)
{
    std::string out;
    for (const fs::path& f : files) {
        out += (out.empty() ? "" : ", ") + f.filename().string();
    }
    return out;
}

fs::path CarryRecordOf(const std::string& modelPath)
{
    return common::ModelFile(modelPath, kCarryRecordExt);
}

constexpr std::string_view kCarryHead = "KESTRAV CARRY ";

// The process a carry record names; nullopt when the record cannot be read.
std::optional<long> CarryProcess(const fs::path& record)
{
    try {
        common::TextReader in(record);
        const std::optional<std::string> head = in.ReadLine();
        if (!head || head->rfind(kCarryHead, 0) != 0) {
            return std::nullopt;
        }
        return std::stol(head->substr(kCarryHead.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The files a killed program carried under the model's name for a save that
// did not go through are put back as they stood, from the carry record of
// an ended process; a record of a live one (a save going on) is left alone.
// Set-aside files without a record (their save went through) are removed.
// True when a record was found and its files put back.
bool PutBackCarried(const std::string& modelPath)
{
    const fs::path record = CarryRecordOf(modelPath);
    const fs::path folder = Folder(record);
    bool putBack = false;
    if (Exists(record)) {
        const std::optional<long> process = CarryProcess(record);
        if (process && !common::ProcessEnded(*process)) {
            return false;
        }
        common::TextReader in(record);
        in.ReadLine();
        while (const std::optional<std::string> line = in.ReadLine()) {
            const std::size_t bar = line->find('|');
            if (bar == std::string::npos || bar == 0) {
                continue;
            }
            const fs::path file = folder / line->substr(0, bar);
            const std::string aside = line->substr(bar + 1);
            if (aside.empty()) {
                RemoveQuietly(file);
            } else if (Exists(folder / aside)) {
                MoveOrThrow(folder / aside, file, "put back");
            }
        }
        RemoveQuietly(record);
        putBack = true;
    }
    const std::string prefix = common::UCase(record.filename().string());
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = common::UCase(it->path().filename().string());
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
            RemoveQuietly(it->path());
        }
    }
    return putBack;
}

}  // namespace

CarriedFiles::CarriedFiles(std::string modelPath) : modelPath_(std::move(modelPath)) {}

CarriedFiles::~CarriedFiles()
{
    try {
        if (kept_) {
            RemoveAsides();
        } else {
            PutBack();
        }
    } catch (const std::exception&) {
        // What cannot be put back now is put back by the next recovery.
    }
}

void CarriedFiles::Keep()
{
    kept_ = true;
}

void CarriedFiles::Note(const fs::path& file)
{
    for (const Held& h : held_) {
        if (h.file.filename() == file.filename()) {
            return;
        }
    }
    // The record names the set-aside copy before it is made: a copy made
    // and not listed would be taken for one whose save went through.
    Held h{file, {}};
    std::error_code ec;
    const bool present = fs::is_regular_file(file, ec);
    if (present) {
        h.aside = fs::path(CarryRecordOf(modelPath_).string() + std::to_string(held_.size() + 1));
    }
    held_.push_back(h);
    WriteRecord();
    if (present) {
        common::CopyFileReplace(file, h.aside);
    }
}

void CarriedFiles::NoteMade(const fs::path& file)
{
    for (const Held& h : held_) {
        if (h.file.filename() == file.filename()) {
            return;
        }
    }
    held_.push_back(Held{file, {}});
    WriteRecord();
}

void CarriedFiles::Remove(const fs::path& file)
{
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
        Note(file);
        common::DeleteFileExact(file);
    }
}

std::vector<fs::path> CarriedFiles::Without(const std::vector<fs::path>& files) const
{
    std::vector<fs::path> left;
    for (const fs::path& f : files) {
        const bool noted = std::any_of(held_.begin(), held_.end(),
                                       [&f](const Held& h) { return h.file.filename() == f.filename(); });
        if (!noted) {
            left.push_back(f);
        }
    }
    return left;
}

fs::path CarriedFiles::Record() const
{
    return held_.empty() ? fs::path() : CarryRecordOf(modelPath_);
}

void CarriedFiles::WriteRecord() const
{
    std::string text = std::string(kCarryHead) + std::to_string(long(::getpid())) + "\r\n";
    for (const Held& h : held_) {
        text += h.file.filename().string() + "|" + h.aside.filename().string() + "\r\n";
    }
    common::WriteFileAtomic(CarryRecordOf(modelPath_), std::string_view(text));
}

void CarriedFiles::PutBack() const
{
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (it->aside.empty()) {
            RemoveQuietly(it->file);
        } else {
            MoveOrThrow(it->aside, it->file, "put back");
        }
    }
    if (!held_.empty()) {
        RemoveQuietly(CarryRecordOf(modelPath_));
    }
}

void CarriedFiles::RemoveAsides() const
{
    for (const Held& h : held_) {
        if (!h.aside.empty()) {
            RemoveQuietly(h.aside);
        }
    }
    if (!held_.empty()) {
        RemoveQuietly(CarryRecordOf(modelPath_));
    }
}

void SaveStage::Commit()
{
    struct Moved {
        fs::path original;
        fs::path backup;
    };
    std::vector<Moved> backups;
    std::vector<fs::path> placed;
    Journal journal;
    journal.results = files_ == Files::Results;
    auto moved = [&]() {
        if (AfterMove) {
            AfterMove();
        }
    };

    auto rollBack = [&]() {
        // Killed while putting the old files back, the commit is undone.
        if (!journal_.empty() && journal.complete) {
            journal.complete = false;
            try {
                WriteJournal(journal_, journal);
            } catch (const common::FileError&) {
            }
        }
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);
            moved();
        }
        for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
            std::error_code ec;
            fs::rename(it->backup, it->original, ec);
            moved();
        }
        Discard();
        if (!journal_.empty()) {
            RemoveQuietly(journal_);
        }
    };
    // Renames from to to; a rename that fails undoes the commit so far and is
    // told as failure and the path named.
    auto rename = [&](const fs::path& from, const fs::path& to, const char* failure, const fs::path& named) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            const std::string why = failure + named.string() + ": " + Reason(ec);
            rollBack();
            throw common::FileError(why);
        }
    };

    // The journal names its files by name alone: every one of them lies in
    // the journal's folder.
    if (!journal_.empty()) {
        const fs::path folder = Folder(journal_).lexically_normal();
        for (const Item& item : items_) {
            if (Folder(item.target).lexically_normal() != folder ||
                (!item.staged.empty() && Folder(item.staged).lexically_normal() != folder)) {
                Discard();
                throw common::FileError("Cannot write " + item.target.string() +
                                        ": it lies outside the folder of the set it is saved with");
            }
        }
    }

    // A file the user made read-only is not replaced: the commit is refused
    // before any file moves.
    for (const Item& item : items_) {
        if (!item.staged.empty()) {
            try {
                common::RefuseReadOnlyFile(item.target);
            } catch (const common::FileError&) {
                Discard();
                throw;
            }
        }
    }

    // Every old file that a staged one replaces, or that is to be deleted,
    // is first set aside under a name of its own that keeps its extension.
    std::vector<Moved> aside;
    for (const Item& item : items_) {
        if (!item.staged.empty()) {
            journal.staged.emplace_back(item.target, item.staged);
        }
        for (const fs::path& old : StandingFiles(item.target)) {
            const std::string ext = old.extension().string();
            fs::path backup;
            do {
                backup = Folder(old) / (old.stem().string() + ".~BK" +
                                        (ext.empty() ? std::string() : ext.substr(1)) + UniqueTail());
            } while (fs::exists(backup));
            aside.push_back({old, backup});
            journal.aside.emplace_back(old, backup);
        }
    }
    try {
        if (!journal_.empty()) {
            WriteJournal(journal_, journal);
        }
    } catch (const common::FileError&) {
        Discard();
        throw;
    }
    for (const Moved& m : aside) {
        rename(m.original, m.backup, "Cannot replace ", m.original);
        backups.push_back(m);
        moved();
    }
    if (CheckSetAside) {
        std::vector<std::pair<fs::path, fs::path>> setAside;
        for (const Moved& m : backups) {
            setAside.emplace_back(m.original, m.backup);
        }
        try {
            CheckSetAside(setAside);
        } catch (...) {
            rollBack();
            throw;
        }
    }
    // From here a killed commit is completed, not undone.
    if (!journal_.empty()) {
        journal.complete = true;
        try {
            WriteJournal(journal_, journal);
        } catch (const common::FileError&) {
            rollBack();
            throw;
        }
    }
    for (const Item& item : items_) {
        if (item.staged.empty()) {
            continue;
        }
        rename(item.staged, item.target, "Cannot write ", item.target);
        placed.push_back(item.target);
        moved();
    }
    for (const Moved& m : backups) {
        RemoveQuietly(m.backup);
    }
    if (!journal_.empty()) {
        RemoveQuietly(journal_);
    }
    done_ = true;
}

namespace {

// The files an undo needs and cannot find: set-aside files gone under both
// names.
std::vector<fs::path> MissingForUndo(const Journal& j)
{
    std::vector<fs::path> out;
    for (const auto& [original, backup] : j.aside) {
        if (!Exists(backup) && !Exists(original)) {
            out.push_back(original);
        }
    }
    return out;
}

// Undoes the commit: the new files it put in place go, every set-aside file
// comes back over whatever stands under its name, the staged files go.
void Undo(const Journal& j)
{
    auto setAside = [&](const fs::path& p) {
        return std::any_of(j.aside.begin(), j.aside.end(), [&](const auto& a) { return a.first == p; });
    };
    for (const auto& [target, staged] : j.staged) {
        // Moved in already, and under a name that no old file had.
        if (!setAside(target) && !Exists(staged) && Exists(target)) {
            std::error_code ec;
            fs::remove(target, ec);
            if (ec) {
                throw common::FileError("Cannot remove " + target.string() + ": " + Reason(ec));
            }
        }
    }
    for (const auto& [original, backup] : j.aside) {
        if (Exists(backup)) {
            MoveOrThrow(backup, original, "restore");
        }
    }
    for (const auto& [target, staged] : j.staged) {
        RemoveQuietly(staged);
    }
}

}  // namespace

Recovery RecoverCommit(const std::string& modelPath)
{
    Recovery done = Recovery::Nothing;
    const fs::path journalFile = common::ResolveNoCase(JournalOf(modelPath));
    if (Exists(journalFile)) {
        const std::optional<Journal> j = ReadJournal(journalFile);
        const std::string unfinished = "An unfinished save of the model " + modelPath;
        if (!j) {
            throw common::FileError(unfinished + " cannot be completed or undone: its commit journal " +
                                    journalFile.string() + " cannot be read");
        }
        std::vector<fs::path> missing;
        for (const auto& [target, staged] : j->staged) {
            if (!Exists(staged) && !Exists(target)) {
                missing.push_back(target);
            }
        }
        bool completed = false;
        if (j->complete && missing.empty()) {
            try {
                for (const auto& [target, staged] : j->staged) {
                    if (Exists(staged)) {
                        MoveOrThrow(staged, target, "complete");
                    }
                }
                completed = true;
            } catch (const common::FileError&) {
                // A new file that cannot be put in place: the commit is
                // undone below, as the program killed would have done.
                if (!MissingForUndo(*j).empty()) {
                    throw;
                }
            }
        }
        if (completed) {
            for (const auto& [original, backup] : j->aside) {
                RemoveQuietly(backup);
            }
            done = j->results ? Recovery::ResultsCompleted : Recovery::Completed;
        } else {
            // A commit whose new files are not all there is undone, when the
            // old ones are.
            const std::vector<fs::path> lost = MissingForUndo(*j);
            if (!lost.empty()) {
                if (!j->complete) {
                    missing.clear();
                }
                for (const fs::path& p : lost) {
                    if (std::find(missing.begin(), missing.end(), p) == missing.end()) {
                        missing.push_back(p);
                    }
                }
                throw common::FileError(
                    unfinished + " can be neither completed nor undone: " + NameList(missing) +
                    (missing.size() == 1 ? " is" : " are") + " missing from " + Folder(journalFile).string());
            }
            Undo(*j);
            done = j->results ? Recovery::ResultsUndone : Recovery::Undone;
        }
        RemoveQuietly(journalFile);
    }
    for (const fs::path& p : StagedFilesOf(modelPath)) {
        RemoveQuietly(p);
    }
    common::RemoveEndedWriteTemporaries(Folder(modelPath), FileNamePrefix(modelPath));
    // A save killed before its commit, after it carried files under the
    // model's name (a Save As, a carry of deletions): undone, and said so.
    if (PutBackCarried(modelPath) && done == Recovery::Nothing) {
        done = Recovery::Undone;
    }
    return done;
}

std::string RecoveryText(Recovery r, const std::string& modelPath)
{
    if (r == Recovery::Nothing) {
        return {};
    }
    const bool results = r == Recovery::ResultsCompleted || r == Recovery::ResultsUndone;
    const bool completed = r == Recovery::Completed || r == Recovery::ResultsCompleted;
    return std::string("An unfinished ") + (results ? "filing of the results" : "save") + " of the model " +
           modelPath +
           (completed ? (results ? " was completed: the results it was filing are in place."
                                 : " was completed: the set it was saving is in place.")
                      : (results ? " was undone: the results filed before it are in place."
                                 : " was undone: the set saved before it is in place."));
}

std::string SetFingerprint(const std::string& modelPath)
{
    const std::optional<fs::path> header = common::FindFileNoCase(common::ModelFile(modelPath, ".XSZ"));
    const std::string stamp = header ? common::FileStamp(*header) : std::string();
    return stamp.empty() ? std::string() : modelPath + "|" + stamp;
}

bool CommitLeftOver(const std::string& modelPath)
{
    const fs::path carry = CarryRecordOf(modelPath);
    const std::optional<long> carrier = Exists(carry) ? CarryProcess(carry) : std::nullopt;
    return common::FileExistsNoCase(JournalOf(modelPath)) || !StagedFilesOf(modelPath).empty() ||
           (carrier && common::ProcessEnded(*carrier)) ||
           !common::EndedWriteTemporaries(Folder(modelPath), FileNamePrefix(modelPath)).empty();
}

std::string FinishUnfinishedSave(const std::string& modelPath)
{
    if (!CommitLeftOver(modelPath)) {
        return {};
    }
    if (const int err = common::FolderWriteError(Folder(modelPath))) {
        // Where nothing can be written nothing can be completed or undone. A
        // commit's journal or a carry record says the set stands part old,
        // part new: nothing is read from it. Staged or temporary files alone
        // lie beside a whole set, which is read as it stands.
        const fs::path journal = common::ResolveNoCase(JournalOf(modelPath));
        const fs::path carry = CarryRecordOf(modelPath);
        const fs::path record = Exists(journal) ? journal : Exists(carry) ? carry : fs::path();
        if (record.empty()) {
            return {};
        }
        throw common::FileError(
            "An unfinished save of the model " + modelPath + " is recorded in " + record.filename().string() +
            ", and the folder " + Folder(modelPath).string() + " cannot be written (" +
            common::ErrorText(err) +
            "): the save can be neither completed nor undone there, and the model's files "
            "may be part of the old set and part of the new. No file was changed. Give "
            "the folder write access, or copy it whole to a folder that can be written, "
            "and open the model again");
    }
    const ModelWriteLock writing(modelPath);
    return RecoveryText(RecoverCommit(modelPath), modelPath);
}

}  // namespace model
