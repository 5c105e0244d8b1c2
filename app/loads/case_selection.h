// The selection of load cases and named sets: the listing of one index file
// per request code, and what OK and Delete do with the chosen number. The
// requester sets the request code (DialogMode, 0..15) and the values the mode
// reads, shows the selection dialog and reads the results afterwards; OK
// leaves the request code in place, Cancel and an empty listing set it to -1.
//
// Request codes: 0 retrieve and 1 save a group SET, 2 retrieve, 3 save and 4
// delete a load case, 5 edit or delete and 6 save a combination, 7 a load case
// with raw results, 8 processed results, 9 retrieve and 10 save a results SET,
// 11 merge the cases of a combination, 12 retrieve and 13 save a view, 14 the
// group descriptions of the current group SET, 15 processed results for the
// active view.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/session/load_session.h"

namespace loads {

inline constexpr const char* kNoFilesExist = "No Files Exist";
inline constexpr const char* kCaseOutOfRange = "Case Out of Range";
inline constexpr const char* kLoadCaseExists = "Load case exists - Are you sure";
inline constexpr int kListNumberWidth = 6;

// How a question or message names group SET n: "Group SET n" and, when its
// index record holds one, its description ("Group SET 2 (Set two)").
std::string GroupSetName(int n, const NamedSetRecord& record);

// The values of the main program that the selection reads and sets besides
// the load session, and the services of the subsystems it calls. An empty
// service makes its step say that it is not available.
struct SelectionEnv {
    LoadContext ctx;
    std::int16_t& DialogMode;
    std::int16_t TaskMode = 0;  // 2 = Load Definition
    std::int16_t& CurGroupSet;
    std::string& CurGroupSetTitle;
    std::string& DialogFileName;
    std::string& SavedStatusText;
    // The active view's result case, title and case title.
    std::int16_t* ViewResultCase = nullptr;
    std::string* ViewTitle = nullptr;
    std::string* ViewCaseTitle = nullptr;

    // Group SET files: 0 read, 1 write (with the index record), 2 delete (with
    // the index record and the description file) set CurGroupSet. False when
    // the set could not be read or written (the service has said why).
    std::function<bool(std::int16_t mode)> GroupSetFile;
    // Saved views: retrieve (0) into or save (1) from the active view, or
    // retitle (2) a saved view.
    std::function<bool(std::int16_t mode, std::int16_t view, const std::string& title)> SavedView;
    // Redraws the active view (code 0).
    std::function<void(std::int16_t code)> ViewCommand;
    // The load totals dialog: sets ctx.session.DialogResult to 1 when the
    // totals are to be written with the case, else 0; closing it by its window
    // box leaves the value.
    std::function<void()> ShowTotals;
    // Closes the selection dialog before the long work of a save or a view.
    std::function<void()> CloseDialog;
    std::function<void(bool)> SetWaitCursor;
    // "<what> - not available in this version".
    std::function<void(const std::string& what)> NotAvailable;
    // The installation's program folder, where the result reader rdump lies
    // beside the programs; empty: rdump is named without a folder.
    std::string ProgramFolder;
};

// The group description file of a group SET (model path, ".BG", set): 66-byte
// records, group n in record n + 1: 16 flag bytes (flag 1 = description
// present) and a 50-character description.
inline constexpr std::size_t kGroupDescRecordLength = 66;
struct GroupDescRecord {
    std::array<std::uint8_t, 16> Flags{};
    std::string Description;  // 50 characters as stored
};
// Records 1..count of the file (groups 0..count - 1); missing records read as free.
std::vector<GroupDescRecord> ReadGroupDescriptions(const std::string& modelPath, int groupSet, int count);
// The same, of a descriptions file named whole (a staged one of a save).
std::vector<GroupDescRecord> ReadGroupDescriptionFile(const std::filesystem::path& file, int count);
// The records of set groupSet as the dialogs show them: the file's, with
// the descriptions typed since (session.TypedGroupDescriptions) over them.
std::vector<GroupDescRecord> ShownGroupDescriptions(const LoadSession& session, const std::string& modelPath,
                                                    int groupSet, int count);
// Notes a description typed for `group` (in use or freed); no file changes.
void TypeGroupDescription(LoadSession& session, int group, bool inUse, const std::string& text);
// Writes the descriptions typed since into the file of set groupSet (each
// record keeping its other flags) and forgets them. Throws common::FileError.
void WriteTypedGroupDescriptions(LoadSession& session, const std::string& modelPath, int groupSet);
void WriteTypedGroupDescriptionsTo(LoadSession& session, const std::filesystem::path& file);
// Writes the record of group n. Throws common::FileError.
void WriteGroupDescription(const std::string& modelPath, int groupSet, int group, const GroupDescRecord& r);
void WriteGroupDescriptionTo(const std::filesystem::path& file, int group, const GroupDescRecord& r);

// A list line: the number without a leading blank, padded to six characters,
// then the description as stored.
std::string SelectionLine(int number, const std::string& description);
// The number of a list line, read whole from its number column; -1 when the
// column holds none.
int SelectionLineNumber(const std::string& line);

// The contents of the dialog after a listing.
struct SelectionListing {
    bool validMode = false;  // a request code 0..15: the caption is set
    std::string caption;
    std::string what;  // the kind of set the number names ("Group SET", "Combination")
    std::vector<std::string> lines;
    bool okEnabled = true;
    bool deleteEnabled = true;
    bool deleteVisible = true;
    // The boxes: nullopt keeps what the box holds.
    std::optional<std::string> numberText;
    std::optional<std::string> descriptionText;
    // False when nothing is offered: notFoundText ("No Files Exist", for
    // processed results with the processed results files <model>.F<case> of
    // the solved cases, that their post-processor is not part of the
    // installation, and that rdump reads the solver's own results) is to be
    // shown, the request code has become -1 and the dialog closes itself.
    bool found = false;
    std::string notFoundText;
};

// Lists the index file of request code DialogMode. Index files that cannot be
// read throw common::FileError. `numberBox` is what the number box holds now
// (a value below 0 becomes "0").
SelectionListing ListSelection(SelectionEnv& env, const std::string& numberBox);

// What the dialog does after OK or Delete.
enum class SelectionOutcome {
    Close,     // the request is done (or refused with a message): close
    StayOpen,  // keep the dialog, list unchanged
    Refill,    // keep the dialog and list again
};

// OK with the boxes' texts. Numbers that are not whole numbers 0..MaxNamedSets
// are refused with a message, and nothing is read or written. Saving the
// loads in memory (mode 3) over an existing case other than the one in memory
// asks kLoadCaseExists first; No writes nothing and keeps the dialog open.
// Read and write failures are reported. `selectedLine` is the list line
// selected now, to be selected again when the list is refilled.
SelectionOutcome SelectionOk(SelectionEnv& env, const std::string& numberText,
                             const std::string& description);

// Delete with the number box's text: asks "Are you SURE" (not in mode 14),
// then deletes the set. Any failure is reported; the list is to be refilled
// in every case once the delete was tried.
SelectionOutcome SelectionDelete(SelectionEnv& env, const std::string& numberText);

// Save Loads and Add Comment: the totals of all loads, the totals dialog,
// then the case in memory (LoadCaseNo) written with `comment` as its comment
// line. False when the write failed (reported).
bool SaveCaseWithComment(SelectionEnv& env, const std::string& comment);

// True for the requests whose description box only shows the entry of the
// number (their OK and Delete read the number alone): there the box follows
// the number typed, showing the listed entry of that number or nothing.
bool DescriptionFollowsNumber(std::int16_t mode);

// The line to select after a refill: the remembered one when it still
// exists, else the one before it; -1 for none.
int LineAfterDelete(int remembered, int lineCount);

}  // namespace loads
