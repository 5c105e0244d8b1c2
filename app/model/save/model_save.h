// Saving a model: every save runs PrepareModelForSave (model_prepare.h) and
// then SaveModel, which writes the model file set, the derived files that the
// solver and the other programs read, the definition text .MDL, MODEL.NAM in
// the user folder and the user name in the per-user settings.
//
// A save is all or nothing for the model set: every file is first written to
// a staging name beside the model, and only when all of them were written are
// they moved over the old files (the old ones are kept aside until the last
// move succeeded, and put back when one fails). A failed save leaves the old
// set as it was, says so through the prompter and in its result, and leaves
// the model marked modified. The save holds the model's write lock
// (ModelWriteLock) from its first file to its last, so another program's
// save of the same model waits for it and the two never mix, and its run
// lock (SaveRunHold), so that no preparation or solution reads a set half
// replaced. The definition text the model was read from is kept as .MLA as
// the bytes that were read; a user's text is never removed unkept
// (NoteDefinitionTexts).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/files/model_files.h"
#include "app/model/save/model_prepare.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace common {
class IniFile;
}

namespace model {

// The program's version, written into the version line of the definition text.
inline constexpr int kVersionMajor = 8;
inline constexpr int kVersionMinor = 10;
inline constexpr int kVersionRevision = 140;

// Title of the save's message boxes.
inline constexpr const char* kSaveTitle = "Kestrav";
// The message of a save stopped by a full disc.
inline constexpr const char* kDiscFullMessage = "Cannot Save Model - Disc is Full";

// Calls from the save into other subsystems; each may be empty.
struct SaveHooks {
    // Stores the user name in the per-user settings (section "StartUp", key
    // "User"). Throws common::FileError when the settings cannot be written.
    std::function<void()> StoreUserName;
    // Called once the whole model was written: the editing subsystem clears
    // its renumbering flags (NodesRenumbered, ElementsRenumbered), since the
    // saved labels are now the model's own.
    std::function<void()> ModelSaved;
    // The current local time; the system clock when empty.
    std::function<std::tm()> Now;
    // Called once the save has taken its locks and every answer it asks for,
    // before it writes anything: the caller writes what the save carries
    // (load cases, group sets, design data) and fills the prepared model.
    // Returns files the commit removes with the model's (a carry record).
    // Throws to stop the save, which is then told as not saved.
    std::function<std::vector<std::filesystem::path>()> BeforeWrites;
};

struct SaveOptions {
    // Folder of MODEL.NAM; empty: MODEL.NAM is not written.
    std::filesystem::path UserFolder;
    // The interpreter's flag set by an ARC header (MdlInterpreter::KeepSaveDate):
    // when it is 1 the save keeps SaveDate and SaveTime and clears it.
    std::int16_t* KeepSaveDate = nullptr;
    SaveHooks hooks;
    // Called after each file the commit moves (SaveStage::AfterMove).
    std::function<void()> AfterCommitMove;
    // Removes every result and prepared file of the model (the files of
    // AnalysisFiles, model_lock.h) and clears the result flags of its
    // indexes, as one with the model set.
    bool PurgeResults = false;
    // Files under the name saved to that are not of the model saved (the
    // set, or the other files of that name, that a Save As was allowed to
    // replace): removed by the commit, or replaced where the save writes a
    // file of that name, and so only when the save goes through. The results
    // among them are of no set this save replaces, and are not named.
    std::vector<std::filesystem::path> ReplacedFiles;
};

struct SaveResult {
    // True when the model set was saved (its commit went through); only then
    // is ModelModified cleared.
    bool Ok = false;
    // What stopped the save, each with its reason.
    std::vector<std::string> Failed;
    // What failed after the set was saved (MODEL.NAM, the user name of the
    // settings), each with its reason: the save stands and says so.
    std::vector<std::string> NotWritten;
    // The check messages shown (restraints, nodes, bends, tapers, rigid links).
    std::vector<std::string> Messages;
    // The result and prepared files the save removed (see SaveModel).
    std::vector<std::filesystem::path> ResultsRemoved;
    // The files made outside the system for the set before (the wave time
    // history .WTHist and the added masses .WMass) that the save removed.
    std::vector<std::filesystem::path> OutsideRemoved;
};

// Writes the prepared model (see the file comment). ModelPath is rebuilt as
// ModelDir + "/" + ModelName. `prepared` must come from the PrepareModelForSave
// run just before; its couple-to-ground table is released. The offset scratch
// file .~OF must be open (store.OffsetFile) when an element has offsets. The
// checks of the model (restraints without a node or a direction, elements
// and couples naming missing nodes, bend radii, taper codes, rigid-link
// loops) are shown as messages and the save goes on; a file that cannot be
// written stops the save before any old file is replaced. Closes
// store.PipeParamFile at its end.
//
// The results of the model go with its set, in the same commit and only when
// the save goes through: all of them when options.PurgeResults asks, else
// those made for the set before whenever a file that the analysis reads
// changes, so that none is read as the new set's. The files removed are
// named to the user and listed in ResultsRemoved.
SaveResult SaveModel(ModelStore& store, PreparedModel& prepared, common::Prompter& prompter,
                     const SaveOptions& options = {});

// The names of `files`: "a", "a and b", "a, b and c".
std::string FileNamesText(const std::vector<std::filesystem::path>& files);

// True when `text` is the definition text the save of the set that stands at
// modelPath wrote: it holds the DATE and TIME lines of that set's header
// (.XSZ). A text a user wrote, or one of another save, does not.
bool BearsSetStamp(const std::string& modelPath, const std::string& text);

// Every spelling of the model's definition text <model>.MDL as it stands,
// with its bytes, in name order. A spelling that cannot be read is left out.
std::vector<std::pair<std::string, std::string>> ReadDefinitionTexts(const std::string& modelPath);

// Notes in the store (TextsOnDisc, TextReadFrom) the definition texts that
// stand now and the one the model was read from: `readFrom`, or when empty
// the canonical spelling where it stands, else the one spelling there is.
// SaveModel keeps the bytes noted of that text as .MLA. Of the texts noted,
// only that one and the canonical spelling are replaced by a save; any
// other spelling, and a text written or changed since it was noted, would
// be lost: the save then asks (one text) or is refused naming the spellings.
void NoteDefinitionTexts(ModelStore& store, const std::filesystem::path& readFrom = {});

// Purge Results: takes the model's run lock (SaveRunHold) and write lock,
// finishes a killed save first, and then removes the results of the model as
// one commit (SaveStage): every file of AnalysisFiles(modelPath, "*") and the
// result flags of .NSS and .NSP, or nothing when a step fails. A run of the
// model refuses the purge. Tells the user what was removed or why nothing
// was; true when the purge went through.
bool PurgeModelResults(ModelStore& store, common::Prompter& prompter);

// The model's run lock (common::ModelRunLock) held for a save, so that no
// preparation or solution of the model runs while its set is replaced and
// no second batch save runs beside the first. Taken again by a save inside
// a hold of this program (the batch save holds it from the reading of its
// text), it nests. Throws common::RunInProgress naming the model when a run
// or another program's save holds it, common::FileError when the lock file
// cannot be made.
class SaveRunHold {
public:
    explicit SaveRunHold(const std::string& modelPath);
    ~SaveRunHold();
    SaveRunHold(const SaveRunHold&) = delete;
    SaveRunHold& operator=(const SaveRunHold&) = delete;

private:
    std::string key_;
};

// Writes the model's .XDE file with the ten display switches of view 0 and
// stores the same values in `settings` (section "ViewEnts", keys "SHE",
// "SHN", "SHS", "SHR", "SHT", "SHOT", "SHL", "SHO", "SHH", "SHP"), which is
// then saved when given. Throws common::FileError.
void SaveDisplaySettings(const ModelStore& store, const DisplaySwitches& switches, common::IniFile* settings);

}  // namespace model
