/*
 * Turns the choices of the run dialogs into case names, argument strings and batch lines. Case
 * text is first normalised by CaseOfBox and then matched with the kind option by CaseForKind; the
 * string builders do no such checks and join what they are given. Unusable input comes back as
 * nullopt or nullptr, and separate functions word the refusals. Nothing is kept between calls, and
 * only AppendAnalysisBatch writes to a file.
 */
#include "app/run/run_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "app/loads/combinations.h"
#include "app/loads/load_maintenance.h"
#include "app/model/store/model_store.h"
#include "app/session/load_session.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/text.h"

namespace run {

namespace {

// Indexed directly by the type value, so row order must match the constants such as kNonLinear3D.
// The null rows hold the places of values 1 and 4, which are not analysis types.
constexpr AnalysisTypeInfo kTypes[] = {
    {"Heat Transfer (Band)", "Calvery", "CALVERY ", false},
    {nullptr, nullptr, nullptr, false},
    {"2-D Pile Analysis (Band)", "Stakmere", "STAKMERE ", false},
    {"3-D Non Linear (Band)", "Gorrand", "GORRAND ", false},
    {nullptr, nullptr, nullptr, false},
    {"3-D Standard   (Front)", "Brevost", "BREVOST ", true},
};

bool StartsWithLetter(const std::string& s, char upper)
{
    // The cast is needed because toupper is undefined for negative char values. The letter passed
    // in must be a capital.
    return !s.empty() && std::toupper(static_cast<unsigned char>(s.front())) == upper;
}

}  // namespace

const AnalysisTypeInfo* AnalysisTypeOf(std::int32_t type)
{
    // The range tests come first because they guard the index; a null Solver then marks a gap in
    // the table.
    if (type < 0 || type >= std::int32_t(std::size(kTypes)) || kTypes[type].Solver == nullptr) {
        return nullptr;
    }
    return &kTypes[type];
}

std::string AnalysisArgumentString(const std::string& caseText, bool soft, std::int16_t matrixOption,
                                   std::int32_t type)
{
    const std::string option = std::to_string(matrixOption);
    std::string s = caseText + "/" + (soft ? "1" : "0") + "/" + option + "/";
    // Case "4" with soft set and matrix option 2 gives "4/1/2/" for other types and "4/1/2/2/1/"
    // here.
    if (type == kNonLinear3D) {
        s += option + "/1/";
    }
    return s;
}

namespace {

// The box's text split into its prefix ("", "C", "P" or "CP") and the
// number's text after it.
std::pair<std::string, std::string> SplitCaseBox(const std::string& text)
{
    std::string t = common::Trim(text);
    std::string prefix;
    // CP must be tried before C: otherwise "CP4" would split into "C" and "P4", and "P4" is no
    // number. The match ignores case, and the prefix is returned in capitals.
    for (const char* p : {"CP", "C", "P"}) {
        if (common::UCase(t).rfind(p, 0) == 0) {
            prefix = p;
            t.erase(0, prefix.size());
            break;
        }
    }
    // The second trim drops blanks between the letters and the number, so "C 4" gives "C" and "4".
    return {prefix, common::Trim(t)};
}

}  // namespace

std::optional<std::string> CaseOfBox(const std::string& text)
{
    // The number is read as the preparation reads its command line: by the
    // field reader of every text a user edits, a whole number from 1.
    const auto [prefix, number] = SplitCaseBox(text);
    const std::optional<double> n = common::ReadNumberField(number);
    // The emptiness of n is tested before it is dereferenced. The upper limit also keeps the
    // conversion to int below in range.
    if (number.empty() || !n || *n != std::floor(*n) || *n < 1 || *n > 32767) {
        return std::nullopt;
    }
    return prefix + std::to_string(int(*n));
}

std::string CaseBoxRefusal(const std::string& text)
{
    const std::string number = SplitCaseBox(text).second;
    // With nothing after the prefix, as in "C", there is no number to explain, so the bracketed
    // cause is left out.
    const std::string cause = number.empty() ? std::string() : common::FieldRefusal(1, number, true);
    return "Load Case/Combination \"" + text +
           "\" names no case: give a load case number from 1 to 32767, or C, P or CP and a combination "
           "number" +
           (cause.empty() ? std::string() : " (" + cause + ")");
}

std::optional<std::string> CaseForKind(const std::string& caseText, CaseKind kind)
{
    // One digit in front is enough to call the text bare, because CaseOfBox has already checked
    // the rest.
    const bool bare = !caseText.empty() && caseText.front() >= '0' && caseText.front() <= '9';
    switch (kind) {
        case CaseKind::Combination:
            if (bare) {
                return "C" + caseText;
            }
            // "C4" stands, while "CP4" is excluded explicitly since it also begins with C.
            return caseText.rfind("C", 0) == 0 && caseText.rfind("CP", 0) != 0 ? std::optional(caseText)
                                                                               : std::nullopt;
        case CaseKind::PreCombine:
            if (bare) {
                return "P" + caseText;
            }
            return caseText.rfind("P", 0) == 0 || caseText.rfind("CP", 0) == 0 ? std::optional(caseText)
                                                                               : std::nullopt;
        case CaseKind::LoadCase:
            break;
    }
    return caseText;
}

std::string CaseKindRefusal(const std::string& typed, CaseKind kind)
{
    const char* option = kind == CaseKind::Combination ? "Combination" : "Pre-Combine";
    return "Load Case/Combination \"" + typed + "\" does not name a " +
           (kind == CaseKind::Combination ? "combination" : "pre-combination") + ", but the option \"" +
           option + "\" is chosen: give the number alone, or choose the option the case names";
}

std::string PostProcessorCase(const std::string& caseText, std::int32_t type, bool forBatch)
{
    std::string t = forBatch ? common::UCase(caseText) : caseText;
    // P is removed before C is looked for, so a C uncovered by the removal can go too. "C4"
    // becomes "4" for types 0 and 3 but stays "C4" for type 5.
    if (StartsWithLetter(t, 'P')) {
        t.erase(0, 1);
    }
    if ((type == kNonLinear3D || type == kHeatTransfer) && StartsWithLetter(t, 'C')) {
        t.erase(0, 1);
    }
    return t;
}

std::optional<std::string> OldLabelQuestion(const std::string& modelPath, const std::string& caseText)
{
    const std::vector<std::string> cases = common::CasesWithOldLabels(modelPath);
    if (cases.empty()) {
        return std::nullopt;
    }
    std::string t = common::Trim(caseText);
    if (StartsWithLetter(t, 'P')) {
        t.erase(0, 1);
    }
    // At most five digits keeps stoi within range. A combination such as "C4" skips this
    // narrowing, so any case with old labels raises the question.
    if (!t.empty() && t.size() <= 5 && t.find_first_not_of("0123456789") == std::string::npos) {
        // Both names are compared in capitals, so a difference in letter case does not hide a
        // match.
        const std::string mine = common::UCase(common::CaseFile(modelPath, ".L", std::stoi(t)));
        const bool stale = std::any_of(cases.begin(), cases.end(),
                                       [&mine](const std::string& f) { return common::UCase(f) == mine; });
        if (!stale) {
            return std::nullopt;
        }
    }
    std::string q =
        "These load cases were written for node and element labels that the model no longer gives to the "
        "same items (renumbered, deleted or replaced by a sub-mesh), and were not brought up to the model "
        "as saved:\r";
    for (const std::string& f : cases) {
        q += std::filesystem::path(f).filename().string() + "\r";
    }
    return q + "\rTheir loads may act on other nodes and elements than intended.\r\rAnalyse anyway?";
}

std::int16_t SortAxis(const std::array<bool, 3>& directions)
{
    std::int16_t axis = 0;
    for (std::int16_t k = 0; k < 3; ++k) {
        if (directions[std::size_t(k)]) {
            axis = std::int16_t(k + 1);
        }
    }
    return axis;
}

std::optional<std::int16_t> StartNodeOf(const std::string& text, std::int16_t nodeCount)
{
    const std::string t = common::Trim(text);
    if (t.empty()) {
        // Zero stands for no start node: ResequenceForSolution and AnalysisBatchLines then leave
        // out the renumbering.
        return std::int16_t(0);
    }
    // A node label: a word, a typo or a fraction names no node.
    const std::optional<double> v = common::ReadNumberField(t);
    // The limit is itself an int16, so a value that passes fits the cast below. With 40 nodes,
    // "40" passes while "41" and "2.5" are refused.
    if (!v || *v != std::floor(*v) || *v < 0 || *v > nodeCount) {
        return std::nullopt;
    }
    return std::int16_t(*v);
}

std::array<std::string, 4> AnalysisBatchLines(const AnalysisChoices& c)
{
    std::array<std::string, 4> lines;
    const AnalysisTypeInfo* info = AnalysisTypeOf(c.type);
    if (info == nullptr) {
        return lines;
    }
    if (info->Wavefront) {
        if (const std::int16_t axis = SortAxis(c.directions); axis != 0) {
            lines[0] = std::string("FALLORN ") + AxisLetter(axis);
        }
    } else if (common::ReadNumberField(common::Trim(c.nodeText)).value_or(0) != 0) {
        // The number read only decides whether the line is written; the text goes in as typed. An
        // empty box, "0" or unreadable text leaves the line empty.
        lines[0] = "KERRITH " + c.nodeText;
    }
    lines[1] = "QUENLAP " + AnalysisArgumentString(c.caseText, c.soft, c.matrixOption, c.type);
    lines[2] = info->Keyword;
    if (c.postProcessing) {
        lines[3] = "TESSALY " + PostProcessorCase(c.caseText, c.type, true);
    }
    return lines;
}

bool AppendAnalysisBatch(loads::LoadContext& ctx, const std::array<std::string, 4>& lines)
{
    std::string ext = "-";
    // The extension is used below to name the file, so this call has to come before the writer is
    // opened.
    loads::AppendBatchCommand(ctx, ext);
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Each of the four lines is shown, so one that does not apply appears blank in the box
        // though it is skipped in the file.
        text += (k == 0 ? "" : "\n") + lines[k];
    }
    if (ctx.prompter.Ask(text, "Append Command Lines to Batch File", common::Buttons::OkCancel) !=
        common::Answer::Ok) {
        return false;
    }
    common::TextWriter out(ctx.store.ModelPath + "." + ext, common::TextWriter::Mode::Append);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Index 2 is where AnalysisBatchLines puts the solver keyword, so the two must change
        // together.
        if (!lines[k].empty() || k == 2) {
            out.Line(lines[k]);
        }
    }
    // True is returned only after the commit, so an exception here never passes for a finished
    // append.
    out.Commit();
    return true;
}

std::string PostArgumentString(const PostChoices& c)
{
    // The fields are told apart by position, so an empty one still keeps its slash. Combination 4
    // with solids averaged, group set 2, groups 1 to 3 and no shell options gives
    // "C4/1/2/1/3/0//".
    std::string s = (c.combination ? "C" : "") + common::Trim(c.caseText);
    s += "/" + std::string(c.averageSolids ? "1" : "0");
    s += "/" + common::LTrim(c.averageGroupSet);
    s += "/" + common::LTrim(c.firstGroup) + "/" + common::LTrim(c.lastGroup);
    s += "/" + std::string(c.shellsToGlobal ? "1" : "0");
    s += "/" + common::LTrim(c.shellGroupSet) + "/";
    return s;
}

std::optional<std::string> PostFieldWithSlash(const PostChoices& c)
{
    // Listed in the order of the argument string, so the first offending field is the one named.
    // The check boxes are absent because they can only yield 1 or 0.
    const std::pair<const std::string*, const char*> fields[] = {
        {&c.caseText, "Load Case/Combination"}, {&c.averageGroupSet, "Group SET"},
        {&c.firstGroup, "Group Range"},         {&c.lastGroup, "Group Range"},
        {&c.shellGroupSet, "Group SET"},
    };
    for (const auto& [text, caption] : fields) {
        if (text->find('/') != std::string::npos) {
            return std::string(caption);
        }
    }
    return std::nullopt;
}

}  // namespace run
