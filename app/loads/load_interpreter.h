// The load command interpreter: one line of the load-case format into the
// load lists of the current case, each magnitude multiplied by the load
// factor. It reads every load-case file (open, merge, step) and the lines
// typed or read by the loads task's interpret commands.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/store/element_offsets.h"
#include "app/session/load_session.h"
#include "common/case_model.h"

namespace loads {

// The message of a load-case file that could not be read to its end.
inline constexpr const char* kLoadCapacityMessage =
    "ERROR Probably maximum number of loads exceeded - Increase max value in INI file";

// A record that cannot be taken: its load list is full, or a label does not
// fit its type.
class LoadRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line the case reader (common::LoadLineRefusal) refuses: a field that is no
// number, a label or code with a fraction, a value beyond the single range,
// more than 20 fields, an AMBT value that is no number or an unknown record.
// what() names the field and why.
class LoadLineRefused : public LoadRecordError {
public:
    using LoadRecordError::LoadRecordError;
};

// Executes one record. The line is trimmed and put into capitals in place.
// Comment, header and total lines are taken whatever their fields. Returns
// false for a record not applied (common::LoadCodeNotTaken and the verdict
// beside it): its label names nothing the model holds, or RecordMisfit says
// why it cannot act (it is not stored); true otherwise.
// LDESC, LDATE, LTIME and SCASE set store.LoadDesc (at most 55 characters),
// store.SaveDate, store.SaveTime and store.StdCaseRef (SCASE also shows its
// warning); AMBT sets store.AmbientTemp (a case file's ambient is taken by
// OpenLoadCase before its lines). The lines of a case file read by
// OpenLoadCase combine as common::LoadCombiningTable says (within the case
// and, in a merge, across cases); a line interpreted outside a case read (a
// typed line, a dialog's values) gives its item the values it holds. Throws LoadLineRefused for a line
// the case reader refuses (nothing of it is stored) and LoadRecordError for
// a full list; what was stored before the failing record stays.
bool InterpretLoadCommand(LoadContext& ctx, std::string& line);

// The model in hand as a reader of a case judges a line against it
// (common::ReadCaseLines). `finiteNodes`, where given, keeps the nodes of the
// shells and solids once found, for a reader of many lines (empty until then).
common::CaseModelView CaseView(const model::ModelStore& store, std::vector<char>* finiteNodes = nullptr);

// Why a record that InterpretLoadCommand did not take cannot act where it
// stands, when the model holds what it names: a code its record does not
// take (common::LoadCodeNotTaken), an element of another kind ("element 5 is
// a finite element (type 50): UDL loads line elements only"), or an ETPR
// profile file that does not exist ("Temp Dist File does not exist:
// frame.UTP7"); empty when the record names nothing the model holds.
// `finiteNodes`, where given, holds the nodes of the shells and solids once
// found, for a reader of many lines (empty until then).
std::string RecordMisfit(const model::ModelStore& store, const std::string& line,
                         std::vector<char>* finiteNodes = nullptr);

// Why a line of a load text (a case file, a file of load commands) is refused
// before anything of the text is taken, or an empty text: the case reader's
// refusal (common::LoadLineRefusal), or for an ETPR record the refusal of the
// temperature profile file it names, whose numbers are read by the field
// reader (a missing or unreadable profile is told when the line runs).
std::string LoadTextLineRefusal(model::ModelStore& store, std::string_view line);

// Splits a record at its commas into session.LoadField by the case reader
// (common::ReadLoadRecordFields): index 0 is 0, index k the k-th field after
// the keyword; a field of exactly one blank, and every field not present, is
// NotGiven. Returns the keyword (the text before the first comma) and sets
// count to the number of fields after it. Throws LoadLineRefused, naming the
// field, for a line the reader refuses.
std::string SplitLoadFields(LoadSession& session, std::string_view line, int& count);

// Handlers of the records, reading session.LoadField and session.LoadFactor.
// The dialogs that call one directly fill LoadField first. Each throws
// LoadRecordError when its list is full or a label does not fit its type,
// and returns false when its label or code names nothing the model holds.
bool LoadCmdACCEL(LoadContext& ctx);
bool LoadCmdNF(LoadContext& ctx);
bool LoadCmdEP(LoadContext& ctx);
bool LoadCmdED(LoadContext& ctx);
bool LoadCmdUDL(LoadContext& ctx);
bool LoadCmdFP(LoadContext& ctx);
bool LoadCmdTEPR(LoadContext& ctx);
bool LoadCmdND(LoadContext& ctx);
bool LoadCmdNT(LoadContext& ctx);
bool LoadCmdESTR(LoadContext& ctx);
bool LoadCmdSEFO(LoadContext& ctx);
bool LoadCmdPUDL(LoadContext& ctx);
bool LoadCmdPTEMP(LoadContext& ctx);
bool LoadCmdPPRESS(LoadContext& ctx);
bool LoadCmdCDISP(LoadContext& ctx);
bool LoadCmdCFACT(LoadContext& ctx);
// Temperature profile along the line of elements of group field 2 that starts
// at node field 1, from the profile file model path + ".UTP" + field 3
// (free-format: the number of points, then pairs of distance and
// temperature). Each element takes the temperature interpolated at its
// mid-point (0 outside the profile) as its temperature on both surfaces.
// Shows the total length of the line, and a message when the file is missing.
// A field of the profile that is no number, or a point count with a
// fraction, throws LoadLineRefused naming the file, the line and the field;
// no element takes a temperature from it.
bool LoadCmdETPR(LoadContext& ctx);

// Line element e's clear span and the shift of its load places
// (common::MemberLoadPlaceFault) as the preparation reads them from the
// saved element file: from its nodes' points and its offsets, whether or not
// its length has been worked out since the model was read (reading an
// element's offsets moves the offset file's place alone). Every program part
// that places, checks, totals or reverses a member load takes this span.
// Nothing for a label outside the element tables.
std::optional<model::ClearSpan> MemberSpanOf(const model::ModelStore& s, int e);
// Distributed-load entry k as the load lists and the element query show
// it, placed where every reader places it (common::PlaceMemberPiece on the
// clear span MemberSpanOf gives): `full` when it loads all of the clear span
// (the start as held), else its two ends measured from node 1 as its
// distances are, a distance of 0 standing for the clear start or end; and
// the length it loads. On an element without a clear span, the distances as
// held, an end of 0 standing for `length`.
struct DistLoadReach {
    float start = 0, end = 0, loaded = 0;
    bool full = false;
};
DistLoadReach ShownDistLoad(const model::ModelStore& s, int k, float length = 0);

// Point-load entry `entry` placed off its element, by the one rule of every
// reader (common::MemberLoadPlaceFault on the member's clear span from its
// nodes and offsets), is moved to the middle of that span, with a message
// naming the element. A place on the member is never changed.
void CheckPointLoadPosition(LoadContext& ctx, int entry);
// Distances `start` and `end` of a distributed load a load window is to
// store on line element e (typed, or copied from another element), judged
// by the same rule before anything is stored. An end off the member on its
// own side (a start before the clear start, an end beyond the clear end) is
// set to 0, that end of the member, with a message naming the element and
// why. A piece every reader would still refuse (its start beyond the
// member's length, its end before the member's start, or its start after
// its end) is refused: false, after a message of `refused` ("Distributed
// Load on Element 2 not entered") and why, naming the field; the distances
// are left as they were. A place on the member is never changed.
bool FitDistLoadLimits(LoadContext& ctx, int e, float& start, float& end, const std::string& refused);
// FitDistLoadLimits in two steps, for a window that asks something between
// the verdict and the store: the verdict, told nothing yet, ...
struct DistLoadFit {
    std::string refusal;       // why every reader refuses the piece; empty: it is stored
    std::string setWhy;        // why an end was set to the member's end; empty: none was
    float start = 0, end = 0;  // the distances to store
};
DistLoadFit JudgeDistLoadLimits(const model::ModelStore& s, int e, float start, float end);
// ... then told: false after the refusal's message (`refused` and why), else
// true after the message of an end set, if any.
bool TellDistLoadFit(LoadContext& ctx, int e, const DistLoadFit& fit, const std::string& refused);

enum class OpenResult {
    Opened,         // the file was read to its end
    Missing,        // no load-case file: nothing changed
    Cancelled,      // a merge whose load factor was not given: nothing changed
    BadNumber,      // store.LoadCaseText is no case number: reported, nothing changed
    CapacityError,  // a load list was full: reported; nothing of the case is kept
    Refused,        // a line LoadTextLineRefusal refuses, or a merge of a record no combination
                    // carries: reported, nothing changed
    ReadInPart,     // an open stopped at a line by another error: reported; the lines before it
                    // are held, and a save asks before it writes the case over its file
};

// Reads the file of case store.LoadCaseText in the mode session.LoadMergeMode:
// 0 opens the case (the lists are emptied first and the case becomes
// current); 1 merges it with a load factor that the user types; 2 merges it
// with the factor CombFactors(session.DialogResult). After a merge into a
// current case (LoadCaseNo not -1) that case keeps its number and
// description, whatever the outcome, so a later save writes the right file;
// session.LoadComment names the merged case and its factor. Every line is
// checked first: a refused line is named and nothing changes. Lines not
// applied (on labels the model does not hold, of a kind their record does
// not fit, with a code their record does not take, an ETPR whose profile is
// missing) are named and kept in store.KeptLoadLines for the case's save:
// an open keeps them as written, a merge carries them times the case's
// factor (common::CarriedLoadLine). An open stopped at a line by an error
// other than a full list keeps the lines before it, says which lines are
// held and which are not, and notes the file as read in part
// (common::Held::AllButNamed); a merge so stopped is undone and rethrows.
OpenResult OpenLoadCase(LoadContext& ctx);
// The same with the mode given (0, 1 or 2; any other throws std::invalid_argument).
OpenResult OpenLoadCase(LoadContext& ctx, std::int16_t mode);

// Opens the next (direction 1) or previous (direction 0) case whose ".NSL"
// record carries the flag store.view.CurResults, as a plain open, then
// redraws, and prints when printing while scrolling is on. False when there
// is no such case.
bool StepLoadCase(LoadContext& ctx, int direction);

}  // namespace loads
