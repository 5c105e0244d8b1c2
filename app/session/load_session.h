// Session values of the load cases that the model store does not hold: the
// current named-set record, the merge and comment-write modes, the load
// factor and fields of the line being interpreted, the current combination
// and the load totals. The main program keeps one LoadSession for its run and
// passes it by reference with the store.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/model/files/named_sets.h"

namespace model {
class ModelStore;
}
namespace common {
class Prompter;
}

namespace loads {

// The field value "not given": every field of a record starts as -10101
// before the line is split, and an empty field keeps it.
inline constexpr float NotGiven = -10101.0f;
// Fields of one record after its keyword.
inline constexpr int kMaxLoadFields = 20;

// Totals of the loads of the current case and the lines of action of each
// total (model units); written by the load totals, read by the load-case
// writer for its LSUM and COF records.
struct LoadTotals {
    float ScratchSingle = 0;  // total Fx
    float LoadSumFy = 0, LoadSumFz = 0;
    float LoadCentreFxY = 0, LoadCentreFxZ = 0;  // y, z of the line of action of total Fx
    float LoadCentreFyX = 0, LoadCentreFyZ = 0;  // x, z of that of total Fy
    float LoadCentreFzX = 0, LoadCentreFzY = 0;  // x, y of that of total Fz
};

// Calls out of the load-case routines into the windows; each may be empty.
struct LoadHooks {
    std::function<void()> UpdateStatusBar;                 // after a case's index record is written
    std::function<void(const std::string&)> ShowCaseText;  // the main window's case label
    std::function<void(std::int32_t)> ViewCommand;         // 0 = redraw the active view
    std::function<void()> ClearCaptionPrompt;              // untick "Caption Prompt Switch"
    std::function<void()> PrintGraphics;                   // print the active view
    // Local date and time of the moment of saving; the system clock when empty.
    std::function<std::tm()> Now;
    // Called after each file the case save's commit moves (tests stop the
    // program there).
    std::function<void()> AfterCommitMove;
};

struct LoadSession {
    // The current named-set record: routines that write an index record store
    // this one, routines that read one fill it.
    NamedSetRecord CurNamedSet = FreeNamedSet();
    // Description of the current case, kept across merges.
    std::string SavedLoadDesc;

    std::int16_t LoadMergeMode = 0;     // 0 open, 1 merge by selection, 2 merge by combination
    std::int16_t MergeLoadsMethod = 0;  // 0 by selection, 1 by combination, 2 by combination with comment
    std::int16_t MergeWriteMode = 0;    // 1 while a comment write runs
    std::string LoadComment;            // text of the comment line of a comment write
    std::string LoadFilePath;           // load-case file last read or written

    float LoadFactor = 1.0f;                            // multiplies the load magnitudes being read
    std::array<float, kMaxLoadFields + 1> LoadField{};  // fields of the current record, 0..20

    // Hand-over value of the dialogs: 1 = write the load totals with the case;
    // during a merge by combination, the index of the case within it.
    std::int16_t DialogResult = 0;

    // The current combination or result set (its cases and factors are
    // CombCases and CombFactors of the store, 1..CombCount).
    std::string CurComb;  // its number as typed
    std::string CurCombTitle;
    std::int16_t CombCount = 0;
    // How many combination or SET files have been read whole into the
    // members: a pick that leaves it as it was read none.
    std::uint32_t CombReads = 0;

    // Group descriptions typed (group -> in use, text) since the group set was
    // last read or saved: they describe the groups in force and go into the
    // set saved next, so a set already saved changes only when saved again.
    std::map<int, std::pair<bool, std::string>> TypedGroupDescriptions;

    LoadTotals Totals;
    LoadHooks hooks;

    // The case file being read into the store (open or merge): its own
    // ambient temperature, the elements and property codes it has given a
    // temperature so far, the nodes it has prescribed a displacement, and the
    // temperature each node it gives one starts from.
    // Lines interpreted outside a case read (Reading false) are lines of the
    // case in hand.
    struct CaseRead {
        bool Reading = false;
        float Ambient = 0;
        std::vector<char> ElemTempGiven, PropTempGiven, NodeDispGiven;
        std::map<int, float> NodeTempStart;
    } Case;

    // The open case's file (its size and a hash of its bytes; empty: no
    // file) as this window last read or wrote it, and the set its model was
    // then read from or saved as (the store's SetOnDisc), so that a case save
    // finds what another window did to them since. Case -1: none noted.
    struct CaseOnDisc {
        int Case = -1;
        std::string File, Set;
    } OpenCase;

    // The lines of the case files read since the batch merge began that do
    // not act (those another line overrides, common::LinesPassedOver, and
    // those not applied where they stand), as named to the user: a run that
    // named one is not complete.
    std::vector<std::string> LinesNotActing;
};

// What the load routines work on: the store, the session and the user.
struct LoadContext {
    model::ModelStore& store;
    LoadSession& session;
    common::Prompter& prompter;
};

// Notes load case `caseNo`'s file and the model set as they stand now as
// what this window holds of them (LoadSession::OpenCase).
void NoteCaseOnDisc(const model::ModelStore& store, LoadSession& session, int caseNo);

// What became of the file of load case `caseNo` since this window noted it:
// AsNoted also for a case not noted (another number than OpenCase.Case, or
// a model read, made or saved here since). ChangedElsewhere: another window
// wrote or deleted the file, the set on disc being the one this window's
// model stands on: it is written over only when the user agrees (the text
// is the question). ChangedWithModel: the set was saved anew elsewhere too,
// so the loads held here may stand on labels that save renumbered or
// deleted: never written back (the text says why and how to go on).
enum class CaseOnDiscState { AsNoted, ChangedElsewhere, ChangedWithModel };
struct CaseOnDiscCheck {
    CaseOnDiscState state = CaseOnDiscState::AsNoted;
    std::string text;
};
CaseOnDiscCheck CheckCaseOnDisc(const model::ModelStore& store, const LoadSession& session, int caseNo);

// The local date and time: hooks.Now when set, else the system clock.
std::tm LocalNow(const LoadSession& session);

}  // namespace loads
