// The loads, restraints, group members and design entries of the items an
// edit takes away: named before the edit is accepted, and carried to the
// items that take their place, or dropped and named, when the model is saved
// (shell::LabelEdits holds the edits until then).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/session/label_edits.h"

namespace shell {
class Session;
}

namespace edit {

class EditContext;
struct RenumberOutcome;

// The text added to "Accept Changes" for the nodes (true) and elements of
// `items` that are about to be deleted: their restraints and the loads of
// the load cases in use that go with them; empty when nothing goes.
std::string DeletionNotice(const shell::Session& s, const std::vector<std::pair<bool, std::int16_t>>& items);

// The same for sub-meshed parents of these kinds: the loads that cannot go
// to the pieces (a face pressure on a split solid face, an uneven pressure
// on a plate, a member load on a surface element).
std::string SubMeshNotice(const shell::Session& s,
                          const std::vector<std::pair<std::int16_t, shell::ReplacedKind>>& parents);

// The question put before a deletion or sub-mesh acts: "Accept Changes" and
// the notice.
std::string AcceptQuestion(const std::string& notice);

// The label that the load cases give to node (true) or element `label` now:
// the label itself while no renumbering map waits for the save, else the
// label the map started from; 0 when the map gives no case's label this one
// (the item was made after the renumbering) or cannot be read.
std::int16_t FileLabel(const shell::Session& s, bool nodes, std::int16_t label);

// After a renumbering: the pending edits follow its labels.
void FollowRenumbering(shell::Session& s, bool nodes, const RenumberOutcome& outcome);

// At the save: the deletions and sub-meshes still standing carried into the
// load cases (except those still on old labels), the group sets and the
// design data; what was dropped is named in one message. The pending edits
// are forgotten.
void CarryPendingLabelEdits(shell::Session& s);

}  // namespace edit
