// The undo journal of the Model Definition task: Undo and Re-do walk the
// editing operations back and forth step by step.
//
// Every change to a node, an element or a couple made while the journal is
// open goes through it. An operation calls JournalNode, JournalElement or
// JournalCouple immediately before it changes the item, and the records
// written between the opening of one step and the opening of the next form
// that step. A record holds the item's whole model state, so undoing a step
// puts back exactly what was there before it:
//   - a node: every per-node array (defined flag, coordinate system, local
//     and global coordinates, group) and its restraint entry with its place
//     in the table (or, when it has none, the table slot that an added entry
//     would take);
//   - an element: every per-element array (end and third nodes, type, node
//     list, property codes, rotation, releases, taper, constant set, bend
//     radius, real value, pipe flag, group, offset code, direction and
//     length), its origin (ElemOrigin), its record in the offset scratch file
//     .~OF and its record in the pipe parameter file .XEP;
//   - a couple: every per-couple array and its offset record (item
//     ElementCount + c, as it stood when recorded).
// The view's visibility flags are not recorded; restoring derives them
// (a node is shown when defined, a line element when its end nodes differ,
// a node-list element always, a couple when its first node is not 0).
//
// Because records are whole items, a change made while the journal is open
// but not journalled would be reverted by undoing an earlier step that
// recorded the same item. So EVERY change to a node, element or couple goes
// through the journal, in a step of its own when its command opens none
// (OpenStep first): input dialogs, group commands, mesh generation and any
// later operation included. Commands that change the model outside the
// journal's reach (reading a model, interpreting a definition text or a
// paste, renumbering, compaction) call Reset afterwards, so that no step is
// replayed on a model it no longer describes.
//
// Undo exchanges each record of the step, newest first, with the item's
// present state; Re-do does the same oldest first. An item recorded twice in
// one step thus returns to its state before the step. Undo sets NodeCount,
// ElementCount, CoupleCount and RestCount to their values when the step was
// opened, Re-do to their values when it was undone. Both set ModelModified,
// unless every step they take back or replay changed groups alone, and
// clear it where they give back the model as the last save (or the reading
// of an unchanged model) left it, value for value, with no file due to
// change: a change made outside the journal since then is not taken back,
// so it keeps the model marked.
//
// A save changes the model too (connection marks, removed items cleared, the
// counts lowered, coordinates rounded): JournalSave records those changes as
// a hidden step at the present place. Undo takes back the hidden steps at
// the top before the step it takes back, so the user's steps come back
// exactly as they were made whatever was saved in between; Re-do replays a
// hidden step that lies below the step it redoes (that step was recorded on
// the saved model), and the hidden steps right above it, which Undo took
// back with it, so that a Re-do back to a save gives the model as saved. A save made while steps are left to
// redo is forgotten by the next Undo or Re-do once taken back, since those steps were recorded on the model
// before it.
//
// The files that name labels (load cases, group sets, design data, the list
// of files on old labels) follow the model by construction. A save that went
// through keeps in its hidden step the bytes of every such file as it left
// them: they belong to the model at that place in the journal. The first
// save since the journal was emptied keeps the files as they stood before it
// (with what was pending for them), which belong to the model at step 0. A
// user's step keeps the label edits it made (deletions, merges, sub-meshes).
// After every Undo and Re-do across a save, the files due at the next save
// are those of the nearest save at or below the present place, with the
// edits of the user's steps made since it carried on top: the pending file
// restores name each file whose bytes differ from those the last save left
// (ApplyFileRestores names a file the user changed or removed since, and
// any later give-back over it names it again), and the pending label edits
// are those steps' edits. Nothing is replayed from the carries of the saves
// taken back or replayed. A file the user changed or removed since the last
// save (a load case written by hand or by its window) is, at the next save,
// the version of the place it is due at, so that an Undo across that save
// gives it back as the user left it. The renumbering maps waiting for the
// files are kept with each save in the same way, and an Undo or Re-do across
// saves puts back at once the maps of the place the files are due at: a save
// that leaves a renumbering out takes the items it carries away out of the
// maps, and the items such an Undo brings back are named by the files again.
//
// Storage: the records live in the file model path + ".XLog", one slot of
// kSlotBytes per record, slot n holding the n-th record of the journal from
// its reset (little-endian: the kind byte 1 node, 2 element, 3 couple, the
// label as Integer, then the fields in the order of Pack* in the source).
// The steps themselves (their first record, record count and counts) are
// kept in memory. Nothing bounds the number of steps or records: the file
// grows. When the file cannot be opened the slots are kept in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "app/session/label_edits.h"
#include "common/array2.h"
#include "common/records.h"

namespace edit {

class UndoJournal {
public:
    // Bytes of one record slot in the journal file.
    static constexpr std::size_t kSlotBytes = 160;

    // `elemOrigin` is the origins of split elements (the session's); it may
    // be empty, and then an origin is recorded as 0.
    UndoJournal(model::ModelStore& store, common::Array1<std::int16_t>& elemOrigin);
    ~UndoJournal();
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;

    // Entry to the Model Definition task: the journal starts empty at step 0
    // on the file `path`, made (or emptied) when the first record is written.
    void Open(const std::filesystem::path& path);
    // Leaving the task: the file is closed and removed, and nothing is
    // journalled. The journal's end does the same.
    void Close();
    bool IsOpen() const { return open_; }
    // Empties the journal: step 0, nothing to undo or redo.
    void Reset();

    // Opens a new step: the steps above the current one are dropped (nothing
    // is left to redo) and the counts of the model are taken as the step's
    // "before". Does nothing while the journal is closed.
    void OpenStep();
    // The step the element copies and deletions open before a single pick.
    // Every step carries the counts of all kinds, so it is OpenStep.
    void OpenElementJournalStep() { OpenStep(); }

    // Records the present state of an item in the current step. Nothing is
    // recorded while the journal is closed, at step 0 or for a label outside
    // the item's arrays. Any record drops the steps above the current one.
    // The item is about to change: the model is marked modified.
    void JournalNode(std::int16_t node);
    void JournalElement(std::int16_t element);
    void JournalCouple(std::int16_t couple);
    // The same for an item whose group alone is about to change: the model
    // is not marked, and Undo and Re-do of a step made of such records alone
    // leave ModelModified as it is (the groups carry their own mark).
    void JournalGroupNode(std::int16_t node);
    void JournalGroupElement(std::int16_t element);
    void JournalGroupCouple(std::int16_t couple);

    // Runs `save` (the preparation and writing of a save) and records what it
    // changed in the items as a hidden step. Without a step to undo or redo
    // (or with the journal closed) it records no step. An exception of
    // `save` passes on once its changes are recorded.
    //
    // With AttachLabelState, a save that went through (it clears
    // ModelModified) also keeps the files it left, and every Undo and Re-do
    // then sets the pending restores and label edits to what the next save
    // must write for the model in hand (see above).
    void JournalSave(const std::function<void()>& save);
    // Called by the save under way once it has brought the files to a
    // renumbering's new labels (before it carries the pending edits): the
    // model at step 0 already stands on those labels, so its files are taken
    // from here rather than from before the save.
    void RenumberingApplied();
    // `codes` (optional): the map of geometric property codes the load
    // cases name to the model's codes (Session::PendingGeomCodes), which a
    // give-back of files from before a save brings back with them.
    void AttachLabelState(shell::LabelEdits* edits, shell::FileRestores* restores,
                          std::vector<std::int16_t>* codes = nullptr)
    {
        edits_ = edits;
        restores_ = restores;
        codes_ = codes;
    }
    // The loads, group set entries and design entries the save under way
    // took out of their files and named: kept with the save, so that a
    // give-back of its files (or of a later save's) over a file that holds
    // them again names them as it takes them out.
    void NoteNamedRemovals(const std::vector<shell::NamedRemoval>& removed);

    // Gives the current step a change of values outside the items (the
    // current group SET after a set was opened): `exchange` swaps the values
    // it holds with those in force, and is called when the step is taken back
    // and when it is replayed. Does nothing while closed or at step 0.
    // `ofGroups`: the values go with the items' groups (the group SET in
    // force), so that a step of group changes and such exchanges alone marks
    // the groups when it is taken back or replayed, never the model.
    void AttachExchange(std::function<void()> exchange, bool ofGroups = false);

    // False, with nothing changed, when there is no step of the user's to
    // take back (undo) or to redo (redo).
    bool UndoStep();
    bool RedoStep();
    // Takes back the current step and forgets it, leaving nothing to redo:
    // a change the user declined after the command made it. False, with
    // nothing changed, when there is no step of the user's to take back.
    bool DiscardStep();
    bool CanUndo() const;
    bool CanRedo() const;

    int JournalStep() const { return step_; }
    int JournalTopStep() const { return int(steps_.size()); }
    std::size_t RecordCount() const { return records_.size(); }
    // How many records have been made since the journal was built (never
    // lowered): a command compares it to tell whether it changed the model.
    std::size_t ChangeCount() const { return changes_; }

private:
    struct Counts {
        std::int16_t nodes = 0, elements = 0, couples = 0, rests = 0;
    };
    struct Record {
        std::uint8_t kind = 0;
        std::int16_t label = 0;
    };
    // The files of the model set that name labels, by their extension in
    // upper case: the extension as spelled and the bytes.
    struct FileCopy {
        std::string ext, bytes;
    };
    using FileSet = std::map<std::string, FileCopy>;
    struct Step {
        std::size_t first = 0;  // index of its first record
        std::size_t count = 0;
        std::size_t groupRecords = 0;  // of count, the records of a group's change
        Counts before, after;
        bool hidden = false;     // a save's changes, taken back and replayed with the steps around it
        bool transient = false;  // a hidden step made while steps were left to redo
        // A user's step: the label edits it made (deletions, merges,
        // sub-meshes), as the save carries them.
        std::optional<shell::LabelEdits> made;
        // A save that went through: the files that name labels as it left
        // them, and the edits it left pending.
        std::optional<FileSet> files;
        shell::LabelEdits pending;
        // The property code map it left pending (none once it carried it).
        std::vector<std::int16_t> codes;
        // The renumbering maps waiting for the files as it left them: a save
        // that leaves a renumbering out takes the items it carries away out
        // of them.
        FileSet maps;
        // The entries it named as it removed them, by their file's
        // extension in upper case.
        std::multimap<std::string, shell::NamedRemoval> named;
        std::vector<std::function<void()>> exchanges;  // AttachExchange's, in order
        std::size_t groupExchanges = 0;                // of exchanges, those of the groups
    };

    Counts Now() const;
    // The user's step open at the top: the label edits made since it was
    // opened are kept in it.
    void CloseStep();
    void MarkStep();
    // Keeps the model as it stands when it is unchanged since its save (its
    // reading), to be told again after an Undo or Re-do.
    void NoteSaved();
    // After an Undo or Re-do: marks the model when `model` (the steps
    // changed more than groups), and unmarks it when it stands as saved.
    void SettleMark(bool model);
    // Sets the pending restores and label edits to those of the model in
    // hand (after an Undo or Re-do), once a save has given the journal the
    // files of a place.
    void SettleFiles();
    static FileSet FilesOf(const std::map<std::string, std::string>& byPath);
    // The renumbering maps waiting at the set of the model at `modelPath`.
    static FileSet MapsOf(const std::string& modelPath);
    // The files of the nearest save at or below the present place (step 0's
    // when none): those the next save is due to leave, before the edits
    // made since.
    int AnchorIndex() const;
    FileSet& AnchorFiles();
    // Before a save: a file the user changed or removed since the last save
    // (a load case, group set or design data written by hand or by its
    // window) is taken as the version of the place the files are due at, so
    // that an Undo across this save gives back the user's file (or none),
    // not the one the last save left. A file with a give-back pending is
    // left to it.
    void TakeFilesChangedSince();
    void SetCounts(const Counts& c);
    void DropRedo();
    void Add(std::uint8_t kind, std::int16_t label);
    void AddGroupItem(std::uint8_t kind, std::int16_t label);
    // True when taking back or replaying the step changes nothing but groups
    // (`after`: the counts at its top, Now() while it stands).
    static bool GroupsOnly(const Step& s, const Counts& after);
    std::vector<std::uint8_t> Capture(std::uint8_t kind, std::int16_t label) const;
    void Restore(std::uint8_t kind, std::int16_t label, const std::vector<std::uint8_t>& bytes);
    void Exchange(std::size_t index);
    // Takes back / replays the step at index i of steps_ (step_ moves by one).
    void TakeBack(std::size_t i);
    void Replay(std::size_t i);
    void WriteSlot(std::size_t index, const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> ReadSlot(std::size_t index) const;

    std::vector<std::uint8_t> PackNode(std::int16_t n) const;
    std::vector<std::uint8_t> PackElement(std::int16_t e) const;
    std::vector<std::uint8_t> PackCouple(std::int16_t c) const;
    void RestoreNode(std::int16_t n, common::RecordReader& r);
    void RestoreElement(std::int16_t e, common::RecordReader& r);
    void RestoreCouple(std::int16_t c, common::RecordReader& r);

    model::ModelStore& st_;
    common::Array1<std::int16_t>& elemOrigin_;
    shell::LabelEdits* edits_ = nullptr;
    shell::FileRestores* restores_ = nullptr;
    std::vector<std::int16_t>* codes_ = nullptr;
    // The files of the model at step 0 and the edits pending for them, once
    // a save since the journal was emptied has shown them.
    bool anchored_ = false;
    FileSet baseFiles_;
    shell::LabelEdits baseEdits_;
    // The property code map pending for step 0's files: a compaction ends
    // the history, so no step within it changes the codes.
    std::vector<std::int16_t> baseCodes_;
    // The model as the last save (or the reading of an unchanged model)
    // left it; none when the journal was emptied on a marked model.
    struct Saved {
        model::DefinitionCopy definition;
        model::LoadCaseCopy loadCase;
    };
    std::optional<Saved> saved_;
    // The files as the last save left them, and the model path it saved.
    FileSet disc_;
    std::string discModel_;
    // The renumbering maps of step 0 (as the files of step 0 are), and as
    // the last save or give-back left them on the disc.
    FileSet baseMaps_, discMaps_;
    // Gives back at once the maps of the place the files are due at: what a
    // map holds is how the files on the disc name the items of the model in
    // hand, which the edits made since read from it before the next save.
    void SettleMaps(const FileSet& wanted);
    // Files a save found changed or removed by hand while a give-back was
    // pending for them (named, and left as the user left them): the bytes
    // the user wrote (none: the user removed the file), and what the journal
    // had left there before. A later give-back over those bytes, or where
    // the removed file stood, is checked against the latter, so it is named
    // too. A removal is forgotten once a save leaves the file there again.
    struct HandFile {
        std::optional<std::string> bytes;
        std::optional<std::string> left;
    };
    std::map<std::string, HandFile> handFiles_;
    // The entries named by the save under way (NoteNamedRemovals).
    bool saving_ = false;
    // Step 0's files as the save under way found them, until it anchors.
    std::optional<std::map<std::string, std::string>> savingBase_;
    std::optional<FileSet> savingBaseMaps_;
    shell::FileRestores savingRestores_;
    // The pending edits as the save under way applied a renumbering's map:
    // the holding labels it gave the parents the renumbering took away.
    std::optional<shell::LabelEdits> savingHolds_;
    std::multimap<std::string, shell::NamedRemoval> savingNamed_;
    // Where the open user's step began in the pending edits.
    bool marked_ = false;
    std::size_t markDeleted_ = 0, markReplaced_ = 0, markTaken_ = 0, markTurned_ = 0;
    std::vector<std::int16_t> markCouples_;
    std::vector<std::size_t> standingDeleted_, standingReplaced_;
    bool open_ = false;
    int step_ = 0;
    std::vector<Step> steps_;  // step s at s - 1
    std::vector<Record> records_;
    std::size_t changes_ = 0;
    common::RecordFile file_;
    std::filesystem::path path_;  // the file named at Open
    bool made_ = false;           // the file was made by this journal
    bool unwritable_ = false;     // it could not be made: the slots stay in memory
    void RemoveFile();
    // The model's pipe parameter file, looked up once per step, undo or redo.
    common::RecordFile* PipeFile() const;
    void ForgetPipeFile() const;
    mutable common::RecordFile pipe_;
    mutable bool pipeLooked_ = false;
    std::vector<std::vector<std::uint8_t>> memory_;  // the slots when the file could not be opened
};

}  // namespace edit
