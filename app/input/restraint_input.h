// The restraint dialog's and the restrained node list's routines: the rows
// and pages of the list, a restraint entered for one node and an entry
// deleted from the list, each as one undo step.
#pragma once

#include <cstdint>
#include <string>

namespace model {
class ModelStore;
}
namespace edit {
class EditContext;
}

namespace input {

inline constexpr std::int16_t kRestListPage = 12;  // rows of a full page

// The row of entry r: the node after a blank, then "X" (fixed) or "-" (free)
// for the six directions at positions 7, 13, 19, 25, 31 and 37; empty for an
// entry above RestCount or one without a node.
std::string RestraintRow(const model::ModelStore& store, std::int32_t r);

// RestCount as Str writes it, then " Restrained Nodes".
std::string RestraintCountText(const model::ModelStore& store);

enum class RestraintResult {
    Stored,   // the entry was written (a new one appended or the node's own rewritten)
    NoLabel,  // node 0 or an empty field: nothing to do
    NoNode,   // a label that bears no node: nothing stored
    Refused,  // the table is full (told): nothing stored
};

// "Enter": the codes of RestInput for node `node` as one undo step.
RestraintResult EnterRestraint(edit::EditContext& c, std::int16_t node);

// "Delete" of the list: entry `r` (1..RestCount) removed as one undo step,
// the later entries moving down. False, with nothing changed, for any other r.
bool RemoveRestraintRecord(edit::EditContext& c, std::int32_t r);

}  // namespace input
