// The all-or-nothing write of a model set: each file is written under a
// staging name beside its target; Commit() then sets the old files aside,
// moves the staged ones into place and, when every move went through, drops
// the old ones. A failure at any point puts the old files back, so a save
// either replaces the set it names or leaves it as it was.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace model {

class SaveStage {
public:
    SaveStage() = default;
    // Removes whatever staged files were not committed.
    ~SaveStage();
    SaveStage(const SaveStage&) = delete;
    SaveStage& operator=(const SaveStage&) = delete;

    // The staging name for `target` (its folder, its name with ".~SV"
    // inserted before the extension and the process and a count of the
    // process after it, so that no other save uses it); the target is
    // replaced by Commit(). Staging the same target twice gives the same name.
    std::filesystem::path Stage(const std::filesystem::path& target);
    // Marks a file (every spelling of its name) to be deleted by Commit().
    void Delete(const std::filesystem::path& target);

    // Puts every staged file in place and deletes the marked ones. Throws
    // common::FileError naming the file that failed, after the old files were
    // put back and the staged ones removed.
    void Commit();
    // Removes the staged files without touching the targets.
    void Discard();

    // The targets staged so far, in order.
    std::vector<std::filesystem::path> Targets() const;

private:
    struct Item {
        std::filesystem::path target;
        std::filesystem::path staged;  // empty for a deletion
    };
    std::vector<Item> items_;
    bool done_ = false;
};

}  // namespace model
