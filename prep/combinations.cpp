/*
 * Reads combination texts into lists of cases and factors, flattens a combination of combinations
 * into one list, and writes the case file and directory entry of a generated case.
 * ParseCombination takes its numbers through NextNumber, and ExpandNestedCombination relies on it
 * for the outer file and for each inner one. The SCASE line that GeneratedCaseLines puts in a case
 * file is the mark GeneratedCaseNumberFree looks for, so the two must agree on its text.
 * PreCombinationNotSumItems stands apart: it gathers the component case files and hands them to a
 * common check.
 */
#include "prep/combinations.h"

#include <algorithm>

#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/load_superposition.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/case_directory.h"
#include "prep/case_reader.h"
#include "prep/prep_errors.h"

namespace prep {

namespace {

std::string ReadText(const std::string& path)
{
    RequireFile(path);
    const auto bytes = common::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The next number of the combination, read by the field reader of every
// user's text: a word, or a fraction in a count or case number, is refused
// naming the file, the line and the field where it stands (error 13).
double NextNumber(common::ListInput& in, const std::string& what, bool whole)
{
    const auto v = common::NextListNumber(in, what, whole);
    // An empty result means the text ran out; a field that is no number has already thrown inside
    // NextListNumber.
    if (!v) {
        throw PrepError(kErrPastEnd, what + ": the combination ends early");
    }
    return *v;
}

// Gives exactly n characters for a fixed-width field: "Wind" with n = 6 gets two blanks,
// "Windward" becomes "Windwa", and an empty text gives n blanks.
std::string Fit(const std::string& text, std::size_t n)
{
    std::string t = text.substr(0, n);
    t.resize(n, ' ');
    return t;
}

}  // namespace

CombinationList ParseCombination(const std::string& text, const std::string& what)
{
    common::ListInput in(text);
    const std::int16_t count = common::CInt(NextNumber(in, what, true));
    common::RefuseRestOfLine(in, what, "the number of cases");
    // Must come before the resize, where -1 turned into std::size_t would ask for an enormous
    // list. A count of 0 passes and leaves the list empty, with the title read next.
    if (count < 0) {
        throw common::FormatError(what + ": the combination has a negative count");
    }
    CombinationList c;
    c.Lines.resize(std::size_t(count));
    for (CombinationLine& l : c.Lines) {
        l.Case = common::CInt(NextNumber(in, what, true));
        l.Factor = float(NextNumber(in, what, false));
        common::RefuseRestOfLine(in, what, "a case and its factor");
    }
    // A combination without its title line has a blank title, as the main
    // program's merge reads it.
    c.Title = in.Field().value_or(std::string());
    return c;
}

CombinationList ReadCombinationFile(const std::string& path)
{
    return ParseCombination(ReadText(path), path);
}

std::string ExpandNestedCombination(const PrepState& s, const std::string& path)
{
    const CombinationList outer = ReadCombinationFile(path);
    std::int32_t total = 0;
    std::string lines;
    for (const CombinationLine& o : outer.Lines) {
        const std::string innerPath = s.ModelPath + ".C" + std::to_string(o.Case);
        const CombinationList inner = ReadCombinationFile(innerPath);
        total += std::int32_t(inner.Lines.size());
        for (const CombinationLine& i : inner.Lines) {
            lines += common::PrintLine().Integer(i.Case).Zone().Single(o.Factor * i.Factor).Str();
            lines += "\r\n";
        }
    }
    lines += outer.Title;
    lines += "\r\n";
    const std::string stepPath = s.ModelPath + ".~1234";
    common::WriteFileAtomic(stepPath, lines);

    // Every text field of the intermediate list becomes a line of its own.
    common::ListInput fields(ReadText(stepPath));
    std::string expanded = common::PrintLine().Integer(total).Str() + "\r\n";
    // Tests whether a field exists, not whether it has text, so a blank field does not end the
    // loop.
    while (const auto f = fields.Field()) {
        expanded += common::LTrim(*f);
        expanded += "\r\n";
    }
    common::WriteFileAtomic(s.ModelPath + ".~12", expanded);
    common::DeleteFileExact(stepPath);
    return expanded;
}

std::vector<std::string> GeneratedCaseLines(const PrepState& s, const PrepContext& ctx,
                                            const std::array<float, 3>& totals)
{
    // Taken once, so that LDATE and LTIME describe the same moment.
    const std::tm now = ctx.Now();
    std::vector<std::string> lines = {
        "REFORMAT",
        "MODEL," + s.ModelPath,
        "TITLE," + s.model.ModelTitle,
        "LCASE," + s.CaseText,
        "LDESC," + s.RunTitle,
        "LDATE," + ShortDate(now),
        "LTIME," + LongTime(now),
        "SCASE,Pre-Comb",
    };
    if (s.RunOption5 == 0) {
        lines.push_back("LSUM," + common::StrSingle(totals[0]) + "," + common::StrSingle(totals[1]) + "," +
                        common::StrSingle(totals[2]));
    }
    return lines;
}

void WriteGeneratedCaseHeader(const PrepState& s, const PrepContext& ctx, const std::array<float, 3>& totals)
{
    common::TextWriter out(s.ModelPath + ".L" + s.CaseText);
    for (const std::string& line : GeneratedCaseLines(s, ctx, totals)) {
        out.Line(line);
    }
    out.Commit();
}

void WriteGeneratedCaseEntry(const PrepState& s, const PrepContext& ctx, int caseNumber)
{
    // The record is read first so that whatever is not set below, Flags[0] included, goes back
    // unchanged.
    CaseDirectoryRecord r = ReadCaseRecord(s.ModelPath, caseNumber);
    r.Flags[1] = r.Flags[2] = r.Flags[3] = 1;
    r.Description = Fit(s.RunTitle, 50);
    r.DateTime = Fit(ctx.DateTimeText(), 20);
    WriteCaseRecord(s.ModelPath, caseNumber, r);
}

bool GeneratedCaseNumberFree(const PrepState& s, int caseNumber)
{
    const std::string path = s.ModelPath + ".L" + std::to_string(caseNumber);
    if (!common::FileExistsNoCase(path)) {
        return true;
    }
    common::TextReader in(path);
    while (const auto line = in.ReadLine()) {
        const std::string t = common::Trim(*line);
        if (common::UCase(t.substr(0, 6)) == "SCASE,") {
            // The first SCASE line decides. The keyword matches in any letter case, but the value
            // must begin with exactly "Pre-Comb", right after the comma.
            return t.substr(6).rfind("Pre-Comb", 0) == 0;
        }
    }
    // A file without an SCASE line counts as the user's, so its number is not free.
    return false;
}

std::vector<std::string> PreCombinationNotSumItems(PrepState& s)
{
    std::vector<common::CombinedCase> cases;
    for (int k = 1; k <= s.ComponentCount; ++k) {
        // The component tables are used from index 1, so k must stay below both sizes; the loop
        // ends at the shorter table.
        if (std::size_t(k) >= s.ComponentCase.size() || std::size_t(k) >= s.ComponentFactor.size()) {
            break;
        }
        const std::string component = std::to_string(s.ComponentCase[std::size_t(k)]);
        common::CombinedCase c{component, s.ComponentFactor[std::size_t(k)], {}};
        try {
            common::TextReader in(s.ModelPath + ".L" + component);
            while (auto line = in.ReadLine()) {
                c.Lines.push_back(std::move(*line));
            }
        } catch (const std::exception&) {
            // The component is added to the list after its last line is read, so a failure halfway
            // leaves no partial case behind.
            continue;
        }
        cases.push_back(std::move(c));
    }
    // Freedoms count from 1 and Codes from 0, so freedom 3 looks at Codes[2]. One restraint entry
    // with a code of 1 or more is enough, even if the node has several entries.
    const auto restrained = [&s](int node, int freedom) {
        return std::ranges::any_of(s.model.Restraints, [&](const ModelTables::Restraint& r) {
            return r.Node == node && r.Codes[std::size_t(freedom - 1)] >= 1;
        });
    };
    return common::NotFactoredSumItems(cases, restrained, CaseView(s));
}

std::string UserCaseClashText(int caseNumber)
{
    const std::string n = std::to_string(caseNumber);
    return "Load Case " + n + " is a user's load case and would be overwritten by the combined case " + n +
           " - Re-Number Combination";
}

}  // namespace prep
