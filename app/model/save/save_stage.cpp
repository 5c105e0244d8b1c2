#include "app/model/save/save_stage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <optional>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace model {

namespace fs = std::filesystem;

namespace {

fs::path Folder(const fs::path& p)
{
    return p.parent_path().empty() ? fs::path(".") : p.parent_path();
}

// Every regular file of target's folder whose name equals target's without
// regard to case.
std::vector<fs::path> Spellings(const fs::path& target)
{
    std::vector<fs::path> out;
    const std::string name = target.filename().string();
    std::error_code ec;
    fs::directory_iterator it(Folder(target), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ec2;
        if (it->is_directory(ec2)) {
            continue;
        }
        if (common::SameNameNoCase(it->path().filename().string(), name)) {
            out.push_back(it->path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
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

namespace {

constexpr std::string_view kJournalHead = "KESTRAV COMMIT";
constexpr std::string_view kPhaseUndo = "PHASE UNDO";
constexpr std::string_view kPhaseComplete = "PHASE COMPLETE";

struct Journal {
    bool complete = false;
    std::vector<std::pair<fs::path, fs::path>> staged;  // target, staged
    std::vector<std::pair<fs::path, fs::path>> aside;   // original, backup
};

void WriteJournal(const fs::path& file, const Journal& j)
{
    std::string text = std::string(kJournalHead) + "\r\n";
    text += std::string(j.complete ? kPhaseComplete : kPhaseUndo) + "\r\n";
    for (const auto& [target, staged] : j.staged) {
        text += "STAGE\t" + target.string() + "\t" + staged.string() + "\r\n";
    }
    for (const auto& [original, backup] : j.aside) {
        text += "ASIDE\t" + original.string() + "\t" + backup.string() + "\r\n";
    }
    common::WriteFileAtomic(file, text);
}

std::optional<Journal> ReadJournal(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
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
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) {
            return std::nullopt;
        }
        const std::string kind = line.substr(0, t1);
        std::pair<fs::path, fs::path> pair{line.substr(t1 + 1, t2 - t1 - 1), line.substr(t2 + 1)};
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

void MoveOrThrow(const fs::path& from, const fs::path& to, const char* action)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        throw common::FileError(std::string("Cannot ") + action + " " + to.string() + ": " + Reason(ec));
    }
}

// The staged files of the model: <model name>.~SV<ext>-<process>-<count>.
std::vector<fs::path> StagedFilesOf(const std::string& modelPath)
{
    const fs::path model(modelPath);
    const std::string prefix = common::UCase(model.filename().string() + ".~SV");
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(Folder(model), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && common::UCase(name.substr(0, prefix.size())) == prefix) {
            out.push_back(it->path());
        }
    }
    return out;
}

fs::path JournalOf(const std::string& modelPath)
{
    return common::ModelFile(modelPath, kCommitJournalExt);
}

}  // namespace

void SaveStage::Commit()
{
    struct Moved {
        fs::path original;
        fs::path backup;
    };
    std::vector<Moved> backups;
    std::vector<fs::path> placed;
    Journal journal;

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
        }
        for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
            std::error_code ec;
            fs::rename(it->backup, it->original, ec);
        }
        Discard();
        if (!journal_.empty()) {
            RemoveQuietly(journal_);
        }
    };
    auto moved = [&]() {
        if (AfterMove) {
            AfterMove();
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

    // Every old file that a staged one replaces, or that is to be deleted,
    // is first set aside under a name of its own that keeps its extension.
    std::vector<Moved> aside;
    for (const Item& item : items_) {
        if (!item.staged.empty()) {
            journal.staged.emplace_back(item.target, item.staged);
        }
        for (const fs::path& old : Spellings(item.target)) {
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

Recovery RecoverCommit(const std::string& modelPath)
{
    Recovery done = Recovery::Nothing;
    const fs::path journalFile = common::ResolveNoCase(JournalOf(modelPath));
    std::error_code ec;
    if (fs::exists(journalFile, ec)) {
        const std::optional<Journal> j = ReadJournal(journalFile);
        if (!j) {
            throw common::FileError("The commit journal " + journalFile.string() +
                                    " of an unfinished save cannot be read");
        }
        if (j->complete) {
            for (const auto& [target, staged] : j->staged) {
                if (fs::exists(staged, ec)) {
                    MoveOrThrow(staged, target, "complete");
                }
            }
            for (const auto& [original, backup] : j->aside) {
                RemoveQuietly(backup);
            }
            done = Recovery::Completed;
        } else {
            for (const auto& [original, backup] : j->aside) {
                if (fs::exists(backup, ec) && !fs::exists(original, ec)) {
                    MoveOrThrow(backup, original, "restore");
                }
            }
            for (const auto& [target, staged] : j->staged) {
                RemoveQuietly(staged);
            }
            done = Recovery::Undone;
        }
        RemoveQuietly(journalFile);
    }
    for (const fs::path& p : StagedFilesOf(modelPath)) {
        RemoveQuietly(p);
    }
    return done;
}

std::string RecoveryText(Recovery r, const std::string& modelPath)
{
    switch (r) {
        case Recovery::Completed:
            return "An unfinished save of the model " + modelPath +
                   " was completed: the set it was saving is in place.";
        case Recovery::Undone:
            return "An unfinished save of the model " + modelPath +
                   " was undone: the set saved before it is in place.";
        case Recovery::Nothing:
            break;
    }
    return {};
}

std::string SetFingerprint(const std::string& modelPath)
{
    const std::optional<fs::path> header = common::FindFileNoCase(common::ModelFile(modelPath, ".XSZ"));
    struct stat st {};
    if (!header || ::stat(header->c_str(), &st) != 0) {
        return {};
    }
    return modelPath + "|" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

bool CommitLeftOver(const std::string& modelPath)
{
    return common::FileExistsNoCase(JournalOf(modelPath)) || !StagedFilesOf(modelPath).empty();
}

}  // namespace model
