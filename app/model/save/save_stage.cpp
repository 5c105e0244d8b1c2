#include "app/model/save/save_stage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include <unistd.h>

#include "common/errors.h"
#include "common/files.h"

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

void SaveStage::Commit()
{
    struct Moved {
        fs::path original;
        fs::path backup;
    };
    std::vector<Moved> backups;
    std::vector<fs::path> placed;

    auto rollBack = [&]() {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);
        }
        for (auto it = backups.rbegin(); it != backups.rend(); ++it) {
            std::error_code ec;
            fs::rename(it->backup, it->original, ec);
        }
        Discard();
    };

    // Every old file that a staged one replaces, or that is to be deleted,
    // is first set aside under a name of its own.
    for (const Item& item : items_) {
        for (const fs::path& old : Spellings(item.target)) {
            fs::path backup;
            do {
                backup = Folder(old) / (item.target.stem().string() + ".~BK" + UniqueTail());
            } while (fs::exists(backup));
            std::error_code ec;
            fs::rename(old, backup, ec);
            if (ec) {
                const std::string why = "Cannot replace " + old.string() + ": " + Reason(ec);
                rollBack();
                throw common::FileError(why);
            }
            backups.push_back({old, backup});
        }
    }
    for (const Item& item : items_) {
        if (item.staged.empty()) {
            continue;
        }
        std::error_code ec;
        fs::rename(item.staged, item.target, ec);
        if (ec) {
            const std::string why = "Cannot write " + item.target.string() + ": " + Reason(ec);
            rollBack();
            throw common::FileError(why);
        }
        placed.push_back(item.target);
    }
    for (const Moved& m : backups) {
        std::error_code ec;
        fs::remove(m.backup, ec);
    }
    done_ = true;
}

}  // namespace model
