/*
 * Turns the command line, the name file and config.ini into settings of a run, and turns the run's
 * state into the control file, the run list and the error report. Building a text is kept apart
 * from writing it: RunControlText and RunListText return strings, which WriteRunControl and
 * WriteRunList pass to an atomic file write. CommandLineFault judges the arguments first;
 * CommandLineNumber and CaseFieldText then split a case field through the same SplitCaseField, so
 * all three agree on prefix and number. PrepState is only read here, never changed.
 */
#include "prep/run_control.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/model/store/element_types.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/prep_errors.h"

namespace prep {

namespace fs = std::filesystem;

namespace {

std::string WholeNumber(std::int32_t n)
{
    return common::PrintLine().Integer(n).Str();
}

// Writing and removing both take the path from here, so they meet the same file only while
// RunControlFile and UserFolder stay unchanged between the two calls.
fs::path RunControlPath(const PrepState& s)
{
    return s.RunControlFile.empty() ? fs::path(s.UserFolder) / common::kSharedRunControl
                                    : fs::path(s.RunControlFile);
}

}  // namespace

std::string RunControlText(const PrepState& s, const std::string& runListPath)
{
    std::string t;
    // The braced list holds its own copies of the strings and lives until the loop ends, so the
    // reference stays valid even for the temporaries.
    for (const std::string& line :
         {s.ModelPath, runListPath, WholeNumber(s.RunOption2), WholeNumber(s.RunOption3),
          WholeNumber(s.BatchMode), std::to_string(s.RunOption5)}) {
        t += line;
        t += "\r\n";
    }
    // Line common::kPinJointedControlLine.
    if (model::PinJointedRun(s.RunOption4)) {
        t += WholeNumber(s.RunOption4) + "\r\n";
    }
    return t;
}

void WriteRunControl(const PrepState& s, const std::string& runListPath)
{
    common::WriteFileAtomic(RunControlPath(s), RunControlText(s, runListPath));
}

void RemoveRunControl(const PrepState& s)
{
    // With both names empty the path would be the bare file name, and the delete would fall on the
    // current directory.
    if (!s.UserFolder.empty() || !s.RunControlFile.empty()) {
        common::DeleteFileExact(RunControlPath(s));
    }
}

std::string RunListText(const std::string& caseText)
{
    // Naming the vector type selects the overload for several cases; passing caseText itself would
    // call this function again without end.
    return RunListText(std::vector<std::string>{caseText});
}

std::string RunListText(const std::vector<std::string>& cases)
{
    std::string t = WholeNumber(std::int32_t(cases.size())) + "\r\n";
    for (const std::string& c : cases) {
        t += common::PrintLine().Text(c).Zone().Integer(1).Str() + "\r\n";
    }
    return t + "Temporary Run Comb\r\n";
}

void WriteRunList(const PrepState& s, const std::string& caseText)
{
    common::WriteFileAtomic(s.ModelPath + ".CR", RunListText(caseText));
}

namespace {

// Only leading blanks go before the quote test, so blanks inside quotes are kept. For the line
// "ab" x the closing quote is at index 3, so two characters, ab, are taken and the rest is
// dropped. Without a closing quote the text runs to the end of the line.
std::string NameLine(const std::string& line)
{
    const std::string t = common::LTrim(line);
    if (!t.empty() && t.front() == '"') {
        const auto close = t.find('"', 1);
        return t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return common::Trim(t);
}

}  // namespace

NameFileFields ReadModelNameFile(const fs::path& file)
{
    RequireFile(file.string());
    common::TextReader in(file);
    NameFileFields f;
    const auto first = in.ReadLine();
    // Only a file without any line fails here; a blank first line is accepted and gives an empty
    // ModelPath.
    if (!first) {
        throw PrepError(kErrPastEnd, file.string() + ": the file names no model");
    }
    f.ModelPath = NameLine(*first);
    if (const auto second = in.ReadLine()) {
        f.ModelName = NameLine(*second);
    }
    return f;
}

std::int16_t ReadLoadEntryCapacity(const fs::path& configIni, std::string* problem)
{
    std::string why;
    std::optional<std::int16_t> n;
    if (problem != nullptr) {
        // Cleared at once because a missing file returns early, before the assignment at the end,
        // and must count as no problem.
        problem->clear();
    }
    try {
        if (!common::FileExistsNoCase(configIni)) {
            return kDefaultMaxLoadEntries;
        }
        common::TextReader in(common::ResolveNoCase(configIni));
        const auto line = in.ReadLine();
        if (!line) {
            why = "ends before line 1";
        } else if (n = common::ReadSettingsCount(*line, why); !n) {
            why = "line 1: " + why;
        }
    } catch (const std::exception& e) {
        // A failed read leaves n empty, so the run goes on with the default capacity and the
        // reason reaches the caller only through problem.
        why = std::string("cannot be read: ") + e.what();
    }
    if (problem != nullptr) {
        *problem = n ? std::string() : why;
    }
    return n.value_or(kDefaultMaxLoadEntries);
}

// The result has at least one field, even for empty arguments, so callers may use fields[0]. An
// empty field between two slashes is kept to hold the later ones in position: "1//2" gives "1", ""
// and "2". A slash at the very end adds no field.
std::vector<std::string> SplitCommandFields(const std::string& args)
{
    std::vector<std::string> fields;
    if (args.find('/') == std::string::npos) {
        fields.push_back(args);
        return fields;
    }
    std::size_t start = 0;
    for (std::size_t slash = args.find('/'); slash != std::string::npos && fields.size() < 5;
         slash = args.find('/', start)) {
        fields.push_back(args.substr(start, slash - start));
        start = slash + 1;
    }
    // Text after the last slash is a field as well: "M1/0/0/9" reads as
    // "M1/0/0/9/" does, never as "M1/0/0/".
    if (fields.size() < 5 && start < args.size()) {
        fields.push_back(args.substr(start));
    }
    return fields;
}

namespace {

// The value of a field of the command line as the one field reader reads it,
// when it is a whole number from 0 to 32767; nullopt for any other text.
std::optional<int> WholeField(const std::string& field)
{
    // The upper limit is that of std::int16_t, to which CommandLineNumber narrows the value. The
    // limits are tested before the conversion to int, so that conversion cannot overflow.
    const std::optional<double> v = common::ReadNumberField(field);
    if (!v || *v != std::floor(*v) || *v < 0 || *v > 32767) {
        return std::nullopt;
    }
    return int(*v);
}

// Why field k of the command line is no whole number, after the reason the
// line is refused: the field reader's cause ("field 1 is not a number:
// \"1X\"", "field 1 is a label and holds a fraction: \"1.5\""), or nothing
// for an empty field or a whole number out of range.
std::string FieldCause(int k, const std::string& field)
{
    const std::string t = common::Trim(field);
    const std::string cause = t.empty() ? std::string() : common::FieldRefusal(k, t, true);
    return cause.empty() ? std::string() : "; " + cause;
}

}  // namespace

namespace {

struct CaseField {
    std::string Prefix;         // "", "C", "P" or "CP"
    std::string Text;           // the number as written after the prefix
    std::optional<int> Number;  // nullopt: no whole number
};

CaseField SplitCaseField(const std::string& field)
{
    CaseField f;
    std::string rest = common::Trim(field);
    const std::string upper = common::UCase(rest);
    // "CP" must be tried before "C": otherwise "CP3" would lose only its C and leave "P3", which
    // is no number. The match is made on the upper-case copy, so "cp3" also gives the prefix "CP".
    for (const char* prefix : {"CP", "C", "P"}) {
        if (upper.rfind(prefix, 0) == 0) {
            f.Prefix = prefix;
            rest.erase(0, f.Prefix.size());
            break;
        }
    }
    f.Text = rest;
    f.Number = WholeField(rest);
    return f;
}

}  // namespace

// The text is rebuilt from the parsed value, not copied: "c 07" splits into "C" and 7 and comes
// back as "C7".
std::optional<std::string> CaseFieldText(const std::string& field)
{
    const CaseField f = SplitCaseField(field);
    if (!f.Number || *f.Number < 1) {
        return std::nullopt;
    }
    return f.Prefix + std::to_string(*f.Number);
}

// Reports the first fault only, the case field before the options and these from left to right.
std::string CommandLineFault(const std::string& args)
{
    const std::vector<std::string> fields = SplitCommandFields(args);
    const CaseField caseField = SplitCaseField(fields[0]);
    // Zero is a readable whole number and gets its own message, as for "C0". A negative number
    // leaves Number empty and falls to the next test.
    if (caseField.Number && *caseField.Number < 1) {
        return std::string(caseField.Prefix.empty() ? "load case " : "combination ") + caseField.Prefix +
               std::to_string(*caseField.Number) +
               " is no case: case and combination numbers run from 1 to 32767";
    }
    if (!caseField.Number) {
        return "it names no load case (\"" + common::Trim(fields[0]) +
               "\"): give a case number, or C, P or CP and a combination number, each field ended by \"/\"" +
               FieldCause(1, caseField.Text);
    }
    struct Option {
        const char* name;
        int high;
    };
    // The order follows fields 2 to 5: fields[k] is field k + 1 and uses kOptions[k - 1].
    // SplitCommandFields returns at most five fields, so the index stays within 0 to 3; a new
    // option needs both places changed.
    static const Option kOptions[] = {{"the soft-spring option", 1},
                                      {"the matrix option", 2},
                                      {"the fourth option", 2},
                                      {"the fifth option", 1}};
    for (std::size_t k = 1; k < fields.size(); ++k) {
        if (common::Trim(fields[k]).empty()) {
            continue;  // an option not given is 0
        }
        const Option& o = kOptions[k - 1];
        const std::optional<int> v = WholeField(fields[k]);
        if (!v || *v > o.high) {
            return std::string(o.name) + " (field " + std::to_string(k + 1) + ") is \"" + fields[k] +
                   "\"; it must be a whole number from 0 to " + std::to_string(o.high) +
                   FieldCause(int(k) + 1, fields[k]);
        }
    }
    return {};
}

// An unreadable field also gives 0, the same as an empty one, so CommandLineFault must have
// accepted the line first.
std::int16_t CommandLineNumber(const std::string& field)
{
    return std::int16_t(SplitCaseField(field).Number.value_or(0));
}

// The box shows one message, where a specific cause replaces the general text; the log can hold
// several lines. A "not found" error at a stage without its own wording keeps the general text in
// both.
ErrorReport BuildErrorReport(const PrepState& s, int number, int stage, int componentCase)
{
    const std::string general = "  Model or Data Error - Check Model & Re-Run";
    const std::string component = common::Trim(std::to_string(componentCase));
    ErrorReport r;
    r.BoxTitle = "Analysis Preparation: " + s.ModelName;

    std::string m = "C " + s.CaseSpec + " L" + s.CaseText + " Er" + common::Str(std::int32_t(number)) +
                    " Li" + common::Str(std::int32_t(stage)) + general;
    if (number == kErrIndex) {
        // Added to the general text here, whereas in the log the same hint comes as a separate
        // line before the general one.
        m += "\nPossible load size limit exceeded";
    }
    if (number == kErrInUse) {
        m = "File in Use by another Running Application";
    }
    if (number == kErrDiskFull) {
        m = "Disc Full";
    }
    if (number == kErrNoAccess) {
        m = "A file of the run cannot be written";
    }
    if (number == kErrNotFound) {
        if (stage == kStageCase) {
            m = "Load Case  " + component + "  NOT Found";
        } else if (stage == kStageCommand || stage == kStageRunList) {
            m = "Load Case Combination " + s.CaseSpec + "  NOT Found";
        } else if (stage == kStageNested) {
            m = "Load Case Combination or Combination in " + s.CaseSpec + "  NOT Found";
        }
    }
    r.BoxText = m;

    if (number == kErrInUse) {
        r.LogLines.push_back("QUENLAP File in Use by another Running Application");
    }
    if (number == kErrDiskFull) {
        r.LogLines.push_back("QUENLAP Disc Full");
    }
    if (number == kErrNoAccess) {
        r.LogLines.push_back("QUENLAP A file of the run cannot be written");
    }
    if (number == kErrNotFound) {
        if (stage == kStageCase) {
            r.LogLines.push_back("QUENLAP  Load Case " + component + " NOT Found ");
            // Returning here leaves out the general line, which would otherwise follow; the other
            // "not found" stages do the same.
            return r;
        }
        if (stage == kStageCommand || stage == kStageRunList) {
            r.LogLines.push_back("QUENLAP  Load Case Combination " + s.CaseSpec + " NOT Found ");
            return r;
        }
        if (stage == kStageNested) {
            r.LogLines.push_back("QUENLAP  Load Case Combination or Combination in " + s.CaseSpec +
                                 " NOT Found ");
            return r;
        }
    }
    if (number == kErrIndex) {
        r.LogLines.push_back("Possible load size limit exceeded");
    }
    r.LogLines.push_back("QUENLAP  C " + s.CaseSpec + " L" + s.CaseText + " Er" + WholeNumber(number) +
                         " Li" + WholeNumber(stage) + general);
    return r;
}

}  // namespace prep
