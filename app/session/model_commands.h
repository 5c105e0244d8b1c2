// The model steps that the File menu, the task switch, the start-up and the
// batch mode share, and that the offscreen drawing reads a model with: the
// name files MODEL.NAM and BATCH.NAM, reading and saving the current model
// with the session's hooks, the model's extent and the checks of a model name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace model {
class CarriedFiles;
}

namespace shell {

class Session;

// NAMPREP: mode 1 first removes the extension of ModelPath; any mode then
// splits ModelPath at its last "/" into ModelDir and ModelName (both kept
// when there is none) and writes MODEL.NAM. False, after telling the user,
// when MODEL.NAM could not be written.
bool NamPrep(Session& s, int mode);

// ReadNam: which 0 reads MODEL.NAM, any other value BATCH.NAM, of the user
// folder into ModelPath, ModelName and ModelDir. Throws common::FileError when
// the file is missing or short.
void ReadNam(Session& s, int which);

// Copies DEFAULT.DC1 and DEFAULT.DC2 of the user folder to the model's .DC1
// and .DC2; the first failure ends it quietly.
void CopyDCFiles(Session& s);

// Deletes the companion programs' control files of the user folder that this
// session wrote (NoteControlFileWritten) and that still hold what it wrote,
// by their exact names; another window's, and a model's own control file
// (<model>.CNT), are never touched.
void DeleteControlFiles(Session& s);
// Notes that this session has just written the control file `file`;
// `stoodBefore` says whether the file was there before this write. Only a
// file this session created is noted (and so removed by DeleteControlFiles).
void NoteControlFileWritten(Session& s, const std::filesystem::path& file, bool stoodBefore);

// Closes the files held open for the loaded model (offsets, pipe parameters,
// results).
void CloseModelFiles(Session& s);

// ReadModel with the session's hooks (wait cursor, caption and status bar,
// view 0, palette). The undo journal is emptied and the entry state of the
// model in memory before (ForgetEntryState) is forgotten. True when the model
// was read and locked.
bool ReadCurrentModel(Session& s, std::int16_t lockMode);

// Forgets what the entry dialogs and picks took from the model in memory:
// the picked node, element and labels, the node-to-node pick, and the
// editing's next labels and node chains. A model read again (edits
// discarded) or another model read has none of them for certain.
void ForgetEntryState(Session& s);

// Empties the undo journal: run by every command that changes the model
// outside it (reading a model, interpretation, renumbering, compaction), so
// that no step is replayed on a model it no longer describes.
void ResetUndoJournal(Session& s);

// PrepareModelForSave, then SaveModel: MODEL.NAM in the user folder, the user
// name in the settings, the model set. True only when everything was written;
// a failed save has been told to the user and leaves the model modified.
// Every save goes through here, so none is silent about labels: after a
// renumbering of this session it asks "The model has been renumbered" first
// (Yes: the load cases, groups and design data follow it; No: they are listed
// on the old labels for the analysis), and the deletions and sub-meshes of
// the session are carried into those files (Neighbours::CarryLabelEdits).
// The model's write lock (model::ModelWriteLock) is held throughout: a save
// of the same model by another program is waited for, at most
// model::kModelWriteWait, and then this save fails.
// With purgeResults the results of the model go with the save (SaveOptions::PurgeResults);
// `replaced` are the files under the model's name that the save's commit
// removes with it (SaveOptions::ReplacedFiles). The files given back and
// carried are written after the save's locks and questions, each noted in
// `carried` (Save As hands its own record; else the save keeps one), so that
// they stand only when the save's commit goes through; a save that does not
// keeps them to give back and carry at the next.
bool SaveCurrentModel(Session& s, bool purgeResults = false,
                      const std::vector<std::filesystem::path>& replaced = {},
                      model::CarriedFiles* carried = nullptr);

// Closes the model's pipe parameter file (.XEP) and opens it again for
// reading and writing, created when missing. Throws common::FileError, naming
// the folder for a model only viewed (ModelStore::ReadOnlyFolder).
void ReopenPipeParamFile(Session& s);

// The centre of the extents of the displayed nodes of the active view, as the
// drawing computes them (the origin while no drawing is wired): x, y, z in
// model units.
struct ModelCentre {
    float X = 0, Y = 0, Z = 0;
};
ModelCentre ModelExtents(const Session& s);
// The active view looks at the model centre: origin (-X, Z, -Y).
void CentreActiveView(Session& s);

// The name check of New (and Save As): `title` is the chosen file's name
// without folder. A name without a "." is accepted; one with a "." is
// accepted only when that "." is its only one and starts an extension of at
// most three characters after a name of at least one character.
bool LegalModelTitle(std::string_view title);
inline constexpr const char* kIllegalNameMessage = "Illegal Modelname - Do not include . ";

// A path without the extension of its file name: the text from the last "."
// of the name part on is removed; a "." in a folder name is left alone.
std::string StripModelExtension(std::string_view path);

// The file name part of a path (after the last "/").
std::string FileTitle(std::string_view path);

}  // namespace shell
