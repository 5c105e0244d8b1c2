/*
 * Puts a stored group set in the place of the current groups, or over them, as a single Undo step.
 * The caller asks first through AgreedToReplaceGroups, then OpenGroupSetInPlace clears, reads and
 * journals the change of set.
 */
#include "app/loads/group_set_open.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/loads/group_sets.h"
#include "app/session/session.h"
#include "common/prompter.h"

namespace loads {

bool AgreedToReplaceGroups(shell::Session& s, std::int16_t chosen)
{
    const std::int16_t current = s.CurGroupSet;
    if (!loads::GroupsDifferFromSet(s.store, current)) {
        return true;
    }
    return s.prompter.Ask(UnsavedGroupsText(current) + ".\n\nOpen Group SET " + std::to_string(chosen) +
                              " in their place?",
                          "Open Group SET", common::Buttons::YesNo,
                          common::Icon::Question) == common::Answer::Yes;
}

std::string UnsavedGroupsText(std::int16_t current)
{
    return current >= 1
               ? "The groups in force differ from Group SET " + std::to_string(current) + " and are not saved"
               : "The groups in force are not saved in a Group SET";
}

SetOpened OpenGroupSetInPlace(shell::Session& s, std::int16_t set,
                              const std::function<bool(std::int16_t mode)>& read, bool replace)
{
    // Checked before anything is altered; an empty read function counts as Missing too.
    if (!read || !loads::GroupSetFileExists(s.store.ModelPath, set)) {
        return SetOpened::Missing;
    }
    // What the open replaces besides the items' groups: Undo gives it back.
    struct Held {
        std::int16_t set, viewSet;
        std::string title;
    };
    const std::size_t view = std::size_t(std::max<int>(s.CurView, 0));
    // Looked up anew at each use, because the views may have changed by the time Undo runs; null
    // when that view no longer exists.
    const auto viewSet = [&s, view]() -> std::int16_t* {
        return view < s.views.size() ? &s.views[view].ViewGroupSet : nullptr;
    };
    Held held{s.CurGroupSet, viewSet() != nullptr ? *viewSet() : std::int16_t(-1), s.CurGroupSetTitle};
    // Opened ahead of the clearing so that clearing and reading fall into the same step.
    const shell::UndoStepScope oneStep(s);
    if (replace && s.services.SelectElements) {
        s.services.SelectElements(10);
    }
    // Set before the read, which is handed only a mode and no set number.
    s.CurGroupSet = set;
    if (!read(0)) {
        s.CurGroupSet = held.set;
        return SetOpened::Failed;
    }
    if (s.services.JournalGroupExchange && s.services.OpenUndoStep) {
        if (!oneStep.Opened()) {
            s.services.OpenUndoStep();  // the groups stayed; the set changed
        }
        // Swapping lets one function serve both directions: after opening set 5 over set 3, the
        // first run restores 3 and holds 5, and the next brings 5 back.
        s.services.JournalGroupExchange([&s, viewSet, held]() mutable {
            std::swap(s.CurGroupSet, held.set);
            std::swap(s.CurGroupSetTitle, held.title);
            if (std::int16_t* v = viewSet()) {
                std::swap(*v, held.viewSet);
            }
            s.UpdateStatusBar();
        });
    }
    return SetOpened::Read;
}

}  // namespace loads
