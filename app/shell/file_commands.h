// The File menu of the main window: New, Open, Save, Save As, Save (Archive),
// Purge Results, Delete Model and the recent models, with their meaning in
// each task; and the end of an archive unpack, which Timer1 polls.
#pragma once

#include <string>

namespace shell {

class Session;

// The outcome of the Save command of the current task.
enum class SaveOutcome {
    Saved,          // the task's data were written
    NothingToSave,  // the task has nothing to save
    Cancelled,      // the user stopped it
    Failed,         // it did not write what it should (told to the user)
};
inline bool SaveWentThrough(SaveOutcome o)
{
    return o == SaveOutcome::Saved || o == SaveOutcome::NothingToSave;
}

// Filters of the file dialogs.
inline constexpr const char* kModelFilter = "Standard Models |*.XYZ";
inline constexpr const char* kArchiveFilter = "Archive Models |*.MOD";
inline constexpr const char* kOpenFilter = "Standard Models  |*.XYZ|Archive Models (MOD Files) |*.MOD";

// New. Primary: a new, empty model under a chosen name (checked before the
// current model is let go). Load Definition: clears the loads in memory.
void FileNew(Session& s);

// Open. Primary: a model (.XYZ) or an archive (.MOD, unpacked by the archive
// program and then rebuilt from its definition text); the choice is checked
// before the current model is let go. Load Definition and Output/Results:
// a load case or a result case.
void FileOpen(Session& s);

// The result case chooser of Output/Results for a command that needs a case:
// true only when this chooser brought a readable case into the active view
// (a cancel, a case that cannot be read, or a chooser already open give
// false; the last is refused with kChooserOpen).
bool ChooseResultCase(Session& s);
inline constexpr const char* kChooserOpen =
    "A result case is being chosen in \"Retrieve Processed Results\": finish or cancel it first";

// Save of the current task (Model Definition: the model; Load Definition: the
// loads as a case; Design Parameters: the design files).
SaveOutcome FileSave(Session& s);

// mnuSaveAs(index): 1 Save As (Load Definition: the loads with a comment),
// 2 Save (Archive).
void FileSaveAs(Session& s, int index);

// Purge Results: every analysis file of the model, after a question.
void PurgeResults(Session& s);

// Delete Model (Primary): every file of the model, keeping its archive;
// Load Definition: a load case.
void DeleteModel(Session& s);

// Click of mnuRecent(k), k 1..8: opens the k-th recent model.
void OpenRecent(Session& s, int k);

// One tick of Timer1 while an archive is unpacked: nothing while the archive
// program runs; when it has ended, the unpacked model is rebuilt from its
// definition text and saved.
void ArchiveTimerTick(Session& s);

}  // namespace shell
