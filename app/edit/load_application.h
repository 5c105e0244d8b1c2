// The load operations of the Load Definition task over the chosen nodes and
// elements: the appliers run the armed load code (GenTask) on every node or
// element that the selection method (SelectMode) chooses, through the
// dispatchers' walk and window tests; each new entry is drawn at once in
// the active view, deletions are seen at the next redraw. The find routines
// of the view windows' edit picks, the load share picks and the face loads
// by node group live here too.
//
// An operation tells the user once of what it could not do: a full list
// (naming it and its capacity), a face the element does not have, a full
// pick list.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace shell {
class Session;
}

namespace edit {

class EditContext;

// Node codes 50, 51, 53, 54, 531, 541 (define and delete forces,
// displacements, temperatures), 80, 81, 811 (copies by LoadCopyIncrement) and 85
// (load share pick).
void ApplyNodeLoadSet(EditContext& c);
// Element codes 60, 61, 63, 64, 66, 67 (point, distributed and thermal
// loads), 163, 185, 164 (face pressures), 82, 182, 83, 84 (copies) and 85.
void ApplyElementLoadSet(EditContext& c);

// The entry of the last picked node or element (PickedLabel) into
// DialogResult (0 when none). Several forces, point loads, distributed loads
// or face pressures open their list for the user to choose (forces and
// distributed loads after the message); a lone partial or varying
// distributed load opens frmDISTLDS.
void FindNodeForce(EditContext& c);
void FindNodeDisp(EditContext& c);
void FindNodeTemp(EditContext& c);
void FindPointLoad(EditContext& c);
void FindDistLoad(EditContext& c);
void FindFacePressure(EditContext& c);

// The load share picks of node or element `label`.
void AddToPickList(EditContext& c, int label);
void AddElementToPickList(EditContext& c, int label);
// The face pressure in DialogReals (useDistribution 0) or the distributed
// face pressure on every face whose nodes lie in the active node group.
void ApplyFaceLoadsByGroup(EditContext& c, int useDistribution);

// Registers the operations "ApplyNodeLoadSet", "ApplyElementLoadSet", the
// six find routines, "AddToPickList" and "AddElementToPickList" (on
// PickedLabel) and "ApplyFaceLoadsByGroup" (the distributed face pressure
// when GenTask is 185) in the session's services.
void InstallLoadApplication(shell::Session& s, const std::shared_ptr<EditContext>& c);

// The load lines of the editing script driver, given as the words of one
// line (the driver enters the Load Definition task before `case open`):
//   case open N                     reads case N into the load lists (they
//                                   stay empty when its file is missing)
//   case save                       writes the current case
//   apply CODE [inc=N] v0 v1 ...    ArmedReals from index 0, the increment
//                                   of a copy in LoadCopyIncrement, then SelectEntity
//                                   and GenTask by the code and the applier
//                                   over the current selection method, as
//                                   the load menus arm it (code 66 sets the
//                                   pressures and the temperatures)
// Returns the lines to print: the load list counts, "name value" a line.
// Empty for a line that is none of these; throws std::invalid_argument with
// the reason for a bad one.
std::vector<std::string> RunLoadScriptLine(EditContext& c, const std::vector<std::string>& words);

// "Multiple Loads on Node  9  Scroll Display List to Select Load" and its
// element twin: the label written with a blank for its sign.
std::string MultipleLoadsText(bool node, int label);

}  // namespace edit
