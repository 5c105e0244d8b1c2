// The load-case file reader: reads a case file .L<n> record by record into the
// case load tables, appends its nodal forces and prescribed displacements to
// the scratch files, and deletes the stale result and prepared files of the
// case being prepared.
#pragma once

#include <string>

#include "common/case_model.h"
#include "prep/prep_state.h"

namespace prep {

// SplitRecordFields: sets RecordFields(1..20) to -10101 and stores each
// comma-separated field as the load-case reader reads it
// (common::ReadLoadRecordFields): a field that is exactly one blank is not
// given (-10101); an empty one reads 0. keyword is the text before the first
// comma; the result is the number of fields after the keyword. A field that
// is no number, a label or code with a fraction, a value beyond the Single
// range or more than 20 fields throw std::runtime_error naming the field, and
// nothing of the line is stored.
int SplitRecordFields(PrepState& s, std::string& line, std::string& keyword);

// ParseLoadRecord: takes one line of a case file. LDESC (first 55 characters
// of its text), SCASE and AMBT are kept with their own text; every other line
// is upper-cased, its empty fields become single blanks (not given), and the
// record goes to the handler of its keyword. Header, summary and comment lines
// and unknown keywords are passed over. Returns the handler's outcome, or
// Stored for a line that needs none; handler failures propagate.
enum class ParseOutcome { Stored, Ignored, OutOfRange, CannotAct };

// The model as a case's lines are judged against it (common::ReadCaseLines).
common::CaseModelView CaseView(PrepState& s);
ParseOutcome ParseLoadRecord(PrepState& s, std::string& line);

// ReadLoadCase: reads CaseFilePath. StdCaseRef is emptied first. Records that
// cannot be taken (a label out of range, a full list, a value too large for
// its type) are dropped and listed in s.Dropped; the case goes on. A record
// the field reader refuses, or an unknown one, is listed as Refused with its
// cause (file, line, field): RequireReadCase then stops the case. Then the stale files of CaseText are
// deleted: .R, .$, .3, .4, .RH always; .#, .1, .1F unless the case is a motion case (SCASE "MOTIO..."); .2
// unless it is a motion or a wave-load case ("WLOAD..."). Files that cannot be
// deleted stay. Throws PrepError(53) when the case file is missing and
// common::FileError when the scratch files cannot be written.
void ReadLoadCase(PrepState& s);

// Throws PrepError(13) naming the first refused record of s.Dropped (file,
// line, field, text), so that a case whose text is not wholly read is never
// prepared.
void RequireReadCase(const PrepState& s);

// How a dropped record is named among the loads not applied: its record
// word and its label, as the record gives them ("NF 99999"); the word alone
// for a record without a label.
std::string DroppedLoadName(const DroppedRecord& d);

// The log lines that report the records dropped while a case file was read
// (none when nothing was dropped): a summary with the count by reason, then
// the first dropped lines themselves.
std::vector<std::string> DroppedRecordReport(const std::vector<DroppedRecord>& dropped,
                                             const std::string& caseText);

}  // namespace prep
