// The main program's side of the group sets: the set files read and written
// for the session's current set and active view, and the selection of nodes
// or elements into the active group.
#pragma once

#include <cstdint>

namespace shell {

class Session;

// Set CurGroupSet of the session: mode 0 read (into the active view), 1 write
// with the session's current named-set record, 2 delete. False when nothing
// was done (the user was told why).
bool GroupSetFile(Session& s, std::int16_t mode);
// Whether the .NSG entry of `set` is in use (false when it cannot be read).
bool GroupSetInUse(Session& s, std::int16_t set);
// Fills the session's group set services with the two above.
void InstallGroupSetServices(Session& s);

// Pick states of a selection into the active group.
inline constexpr std::int16_t kPickGroupNode = 5;
inline constexpr std::int16_t kPickGroupElem = 6;
inline constexpr std::int16_t kPickGroupNodeWindow = 7;
inline constexpr std::int16_t kPickGroupElemWindow = 8;

// Starts the selection that the caller set up (SelectMode, SelectEntity,
// PickAction): the pick and window methods show their prompt and arm the
// pick state; label range, group, displayed and all select at once through
// the node or element selection.
void PromptGroupPick(Session& s);

}  // namespace shell
