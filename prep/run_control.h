// The small text files around a run: the solver control file ANAL.CNT and the
// run list .CR that hand the run to the solver, the name file that names the
// model, config.ini with the load-entry capacity, and the texts of the error
// report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "prep/prep_state.h"

namespace prep {

// The six lines of ANAL.CNT: model path, run-list path, RunOption2, RunOption3
// and BatchMode as whole numbers (" 0 "), RunOption5 as text without blanks;
// in a pin-jointed run (model::PinJointedRun of RunOption4) a seventh, " 1 "
// (common::kPinJointedControlLine).
std::string RunControlText(const PrepState& s, const std::string& runListPath);
// WriteRunControl: writes the run's control file (s.RunControlFile, or
// UserFolder/ANAL.CNT without one) whole through a temporary name, so that
// the solver never meets a part-written one. Throws common::FileError.
void WriteRunControl(const PrepState& s, const std::string& runListPath);
// Removes the run's control file (any letter case); throws common::FileError
// when one exists and cannot be removed.
void RemoveRunControl(const PrepState& s);

// The three lines of the run list: " 1 ", the case text and the factor 1 in
// the next print zone, "Temporary Run Comb".
std::string RunListText(const std::string& caseText);
// The run list of several cases: their count, one line each, the title.
std::string RunListText(const std::vector<std::string>& cases);
// WriteRunList: writes ModelPath & ".CR" whole. Throws common::FileError.
void WriteRunList(const PrepState& s, const std::string& caseText);

// The model path and the model name: the first two lines of MODEL.NAM or
// BATCH.NAM, each taken whole (a comma belongs to the path); a line in double
// quotes gives the text inside them; blanks around an unquoted line are
// dropped. A missing second line gives an empty name. Throws PrepError(53)
// for a missing file, PrepError(62) for a file without a first line.
struct NameFileFields {
    std::string ModelPath;
    std::string ModelName;
};
NameFileFields ReadModelNameFile(const std::filesystem::path& file);

// MaxLoadEntries from line 1 of config.ini (a label, a comma, a whole number
// 0..32767, common::ReadSettingsCount); kDefaultMaxLoadEntries when the file
// is missing or the line cannot be read so. `problem`, when given, receives
// why a file that is there was not used ("line 1: \"5000.5\" is not a whole
// number"), or an empty text.
std::int16_t ReadLoadEntryCapacity(const std::filesystem::path& configIni, std::string* problem = nullptr);

// Splits the argument part of the command line at each "/" that ends a field:
// field 1 is the case designator, fields 2..5 the run options. Fields after
// the fifth are dropped; text after the last "/" is a field as well; without
// any "/" the whole text is field 1.
std::vector<std::string> SplitCommandFields(const std::string& args);

// Why the argument part of the command line cannot be run, or empty when it
// can: field 1 must name a load case (a whole number from 1) or a combination
// ("C", "P" or "CP" and a whole number from 1); the options, when given, must
// be whole numbers within their ranges (field 2 the soft-spring flag 0 or 1,
// fields 3 and 4 the matrix option 0 to 2, field 5 0 or 1). Each field is
// read by the field reader of the texts a user edits: a field that is no
// number or holds a fraction is refused with its cause after the reason.
std::string CommandLineFault(const std::string& args);

// The number of a field CommandLineFault has taken (a case, combination or
// option field, the prefix of a case field aside): 0 for an empty field.
std::int16_t CommandLineNumber(const std::string& field);

// Field 1 of the command line as the files name it: the prefix ("", "C", "P"
// or "CP") and the number without blanks or leading zeros ("01" -> "1",
// " 1" -> "1", "C 02" -> "C2"); nullopt when the field names no case or
// combination from 1 (CommandLineFault says why).
std::optional<std::string> CaseFieldText(const std::string& field);

// ---- the error report -------------------------------------------------------

// Stage codes of the run, shown after "Li" in the general message.
inline constexpr int kStageStart = 0;
inline constexpr int kStageConfig = 21;
inline constexpr int kStageHeader = 23;
inline constexpr int kStageCommand = 26;
inline constexpr int kStageNested = 35;
inline constexpr int kStageRunList = 38;
inline constexpr int kStageEntries = 76;
inline constexpr int kStageEntryStart = 455;
inline constexpr int kStageCase = 305;
inline constexpr int kStageEnd = 500;

struct ErrorReport {
    std::string BoxText;                // interactive run: the message box text
    std::string BoxTitle;               // "Analysis Preparation: " & ModelName
    std::vector<std::string> LogLines;  // batch run: the lines for <model>.LOG
};
// The report of error `number` raised in `stage`; componentCase is the
// component being handled (for the missing case file of stage 305).
ErrorReport BuildErrorReport(const PrepState& s, int number, int stage, int componentCase);

}  // namespace prep
