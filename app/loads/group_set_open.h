// Opening a group SET as the current one from the main program's commands
// (Group > Open and Merge Group SET, a saved view, the activation of a view),
// so that the change of the groups and of the current set is one Undo step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace shell {
class Session;
}

namespace loads {

// Opens group SET `set` in place of the groups in force (with `replace`
// false: over them, as Merge does), as one Undo step: when the set's file is
// there, every group is cleared (the elements' method 10), `set` becomes the
// current one and `read` (the group set read) reads it. Undo gives back the
// groups, the current set, its title and the active view's set. Without the
// file nothing is changed and Missing is returned; the caller tells the user.
// Failed when the read refused the file (it said why); the current set stays.
enum class SetOpened { Read, Missing, Failed };

// The question before group SET `chosen` takes the place of group work no set
// keeps (the groups in force differ from the current set's file, or no set
// holds them). True when nothing would be lost or the user agreed (Yes); the
// one question of every step that replaces the groups in force.
bool AgreedToReplaceGroups(shell::Session& s, std::int16_t chosen);
// What that question and the one at exit say of the groups in force that no
// set keeps: "The groups in force differ from Group SET 3 and are not saved",
// or "...are not saved in a Group SET" when no set is current.
std::string UnsavedGroupsText(std::int16_t current);
SetOpened OpenGroupSetInPlace(shell::Session& s, std::int16_t set,
                              const std::function<bool(std::int16_t mode)>& read, bool replace = true);

}  // namespace loads
