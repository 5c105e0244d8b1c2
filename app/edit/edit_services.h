// The model editing routines as the main window and the run dialogs reach
// them: through the session's services, with their arguments and results in
// the session's hand-over values and their messages shown to the user.
#pragma once

#include <memory>

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}
namespace views {
class PickMachine;
}

namespace edit {

// Fills the session's services WavefrontSort, BandwidthRenumber,
// RenumberNodes, RenumberElements, ApplyRenumberMaps and those of
// InstallLabelCarry.
void InstallEditServices(shell::Session& s);

// Fills the session's service CarryLabelEdits, by which every save takes
// the loads, group set entries and design entries of the items taken away
// (by an edit, or by the save's own clearing of one-node members and unused
// nodes) out of the files beside the model, or hands them to the pieces
// that replace them, and names what it took out. Every session that saves
// a model has it, the batch interpretation's too.
void InstallLabelCarry(shell::Session& s);

class EditContext;

// The status line of Undo and Re-do when there is nothing to take back or
// to redo.
inline constexpr const char* kNothingToUndo = "Undo - nothing to take back";
inline constexpr const char* kNothingToRedo = "Re-do - nothing to redo";

// Creates the editing context of the program and fills the session's
// services OpenUndoJournal, CloseUndoJournal, ResetUndoJournal, ForgetEntryState,
// OpenUndoStep, JournalNode, JournalElement, JournalCouple and JournalSave, and the
// operations "RunNodeTask", "RunElementTask", "RunCoupleTask", "RunNodeCopy",
// "UndoStep", "RedoStep", "FindRestraint" and "PickOffsetEnd". The services keep the context alive; the
// session, graphics and pick machine must outlive every use of them.
std::shared_ptr<EditContext> InstallEditing(shell::Session& s, draw::Graphics& g, views::PickMachine& pick);

}  // namespace edit
