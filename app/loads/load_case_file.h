// The load-case file (model path, ".L", case number): a CR LF text of one
// record a line, written from the load lists of the current case. A case
// saved for the first time, or whose file begins with "REFORMAT", is written
// in full in a fixed order; any other file is amended so that the user's
// comment lines and the order of the existing load lines stay, and loads added
// since the last save follow a dated comment line. The analysis preparation
// program reads the same file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/session/load_session.h"

namespace model {
class ModelStore;
}

namespace loads {

// The text of the amendment comment line, before its date and time.
inline constexpr const char* kAmendmentComment = "COM, -------------------------  Load Amendments  ";

// Writes the current case (store.LoadCaseText, which must be a whole number
// 0..MaxNamedSets) to its load-case file, keeping the previous file as
// ".BAK.L" and the case number, then stores session.CurNamedSet with flag 1
// set, the other flags cleared and LoadDesc as description (its date-time
// text as the caller set it) as the case's ".NSL" record, and deletes the
// case's analysis and result files (but not the files a wave-load case's
// SCASE "WLOAD..." takes its loads from, .W, .WN and .2, nor for a motion
// case "MOTIO..." those and its prepared .1 and .#: they are made outside
// the system). The file, its backup, the index record
// and the removal of the results are one commit of the model's staged
// commit (with its journal), so a failed write, or a program killed on the
// way, leaves the old file, the index and the results as they were or the
// new file without them, and the model stays marked modified;
// ModelModified is cleared only after a complete save.
// session.DialogResult = 1 adds the LSUM and COF records of session.Totals;
// session.MergeWriteMode = 1 writes LoadComment as a comment line: in an
// amended file in place of the amendment line, in a file written whole
// ("REFORMAT" first, as a new case is) after the comment lines kept from the
// file it replaces. Either save keeps the layout the file has. Throws std::invalid_argument for a bad case
// number and common::FileError for a file that cannot be read or written;
// common::RunInProgress, naming the model, while a run holds it (nothing is
// written).
// The case this window has open (LoadSession::OpenCase) is checked first
// (CheckCaseOnDisc): a file another window changed or deleted since throws
// CaseChangedElsewhere unless `overChanged` (the user agreed to its
// question); one changed along with a new save of the model always throws
// it, naming why. Nothing is written then.
void WriteLoadCase(model::ModelStore& store, LoadSession& session, bool overChanged = false);

// A case save stopped by what another window did to the case file: the text
// is the question (MayWriteOver) or the refusal.
class CaseChangedElsewhere : public std::runtime_error {
public:
    CaseChangedElsewhere(const std::string& text, bool mayWriteOver);
    bool MayWriteOver;
};

// The analysis and result files of a case, by extension before the case
// number.
inline constexpr const char* kCaseResultExts[] = {".2",  ".R", ".1",  ".3",      ".#",
                                                  ".$N", ".W", ".WN", ".UWDATA", ".ULDATA"};

// Deletes the analysis and result files of a case (".2", ".R", ".1", ".3",
// ".#", ".$N", ".W", ".WN", ".UWDATA", ".ULDATA" with the case number), by
// their exact names. A file that is missing or cannot be deleted is passed
// over.

void DeleteCaseResults(const std::string& modelPath, int caseNumber);

// Deletes case store.LoadCaseText in one commit: writes session.CurNamedSet
// (whose flag 1 the caller has cleared) as its ".NSL" record, deletes its
// load-case file and every result and prepared file of the case (those of
// kCaseResultExts and every exact result form of the case number,
// model::AnalysisFiles); the ".BAK.L" backup stays. Throws
// std::invalid_argument for a bad case number, common::RunInProgress naming
// the model while a run holds it, and common::FileError when the index or the
// files cannot be changed; then nothing is changed. Only files of those exact
// names go (PF.L1 beside pf is a user's). Returns the files removed.
std::vector<std::filesystem::path> DeleteLoadCase(model::ModelStore& store, LoadSession& session);

// The keyword (the text before the first comma) and the second field (the
// label between the first and the second comma, read by the field reader) of
// a load line. False when the line has no comma, no second comma, or a label
// that is no whole number fitting a 16-bit integer.
bool SplitKeyAndNumber(std::string_view line, std::string& keyword, std::int16_t& number);

// A text as one line of a text file: carriage returns and line feeds become
// blanks, so that a description can never add a record of its own.
std::string SingleLine(std::string_view text);

// True when distributed-load entry i has the shape of the UDL record: code 1
// or 3, both distances 0 and equal intensities at both ends.
bool IsUniformDistLoad(const model::ModelStore& store, int i);

// The ND line the case writer writes for prescribed-displacement entry i: a
// free freedom a field not given, one held at 0 written 0.
std::string PrescribedDisplacementLine(const model::ModelStore& store, int i);

// The lines the case writer writes for a property code's pressures, an
// element's initial strain and its initial force; empty where the case in
// hand gives the item none.
std::string CodePressureLine(const model::ModelStore& store, int g);
std::string InitialStrainLine(const model::ModelStore& store, int e);
std::string InitialForceLine(const model::ModelStore& store, int e);

}  // namespace loads
