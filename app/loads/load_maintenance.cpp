#include "app/loads/load_maintenance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

#include "app/loads/combinations.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/model/save/model_prepare.h"
#include "app/model/store/model_store.h"
#include "common/case_model.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/model_names.h"
#include "common/prepared_loads.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/text.h"

namespace loads {

namespace {

using model::ModelStore;

// The records whose first field RenumberLoadFiles renumbers in `mode`.
std::vector<const char*> RenumberedKeywords(int mode)
{
    switch (mode) {
        case 1:
            return {"ED", "EP", "FP", "UDL", "TEPR", "ESTR", "SEFO"};
        case 2:
            return {"ND", "NF", "NT"};
        case 3:
            return {"PUDL", "PTEMP", "PPRESS"};
        default:
            break;
    }
    throw std::invalid_argument("Renumbering mode " + std::to_string(mode) + " is not 1, 2 or 3");
}

// The line with its label field renumbered, or the line as it is.
std::string RenumberLine(const std::string& raw, const std::vector<const char*>& keywords,
                         const common::Array1<std::int16_t>& map, bool& gone)
{
    gone = false;
    const std::string line = common::Trim(raw);
    const std::size_t c = line.find(',');
    if (c == std::string::npos) {
        return line;
    }
    const std::string keyword = line.substr(0, c);
    const std::string upper = common::UCase(keyword);
    bool match = false;
    for (const char* k : keywords) {
        match = match || upper == k;
    }
    if (!match) {
        return line;
    }
    const std::string rest = common::Trim(line.substr(c + 1));
    const std::size_t c2 = rest.find(',');
    // A line the case's reader refuses is left as written, for that reader to
    // name: its label is neither read as another number nor rewritten clean.
    const std::optional<double> label = common::ReadNumberField(rest.substr(0, c2));
    if (!label || *label != std::floor(*label) || *label < 1 || *label > 32767 ||
        !common::LoadLineRefusal(common::UCase(line)).empty()) {
        return line;
    }
    const std::int16_t old = std::int16_t(*label);
    if (!map.InRange(old)) {
        return line;
    }
    if (map[old] == 0) {
        // The item is gone: its load goes with it rather than onto label 0.
        gone = true;
        return line;
    }
    // The whole label field is replaced, so a label written in any number
    // form is carried over.
    return keyword + "," + std::to_string(map[old]) +
           (c2 == std::string::npos ? std::string() : rest.substr(c2));
}

// The SCASE text of a case file as its reader takes it (the last SCASE line,
// from its seventh character), empty when it has none.
std::string CaseMarker(const std::string& path)
{
    std::string marker;
    common::TextReader in(path);
    while (auto l = in.ReadLine()) {
        const std::string line = common::Trim(*l);
        if (common::UCase(line.substr(0, std::min<std::size_t>(5, line.size()))) == "SCASE") {
            marker = common::RTrim(line.size() > 6 ? line.substr(6) : std::string());
        }
    }
    return marker;
}

}  // namespace

MergeCommand SplitMergeCommandLine(std::string_view commandLine)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t p = commandLine.find('/'); p != std::string_view::npos;
         p = commandLine.find('/', start)) {
        fields.emplace_back(commandLine.substr(start, p - start));
        start = p + 1;
    }
    MergeCommand cmd;
    if (fields.size() > 1) {
        cmd.Combination = common::LTrim(fields[1]);
    }
    if (fields.size() > 2) {
        cmd.TargetCase = common::LTrim(fields[2]);
    }
    if (fields.size() > 3) {
        cmd.Description = common::LTrim(fields[3]);
    }
    return cmd;
}

void ComputeElementLengths(model::ModelStore& s)
{
    const int top = std::min({int(s.ElementCount), s.ElemLength.Hi(), s.ElemNode1.Hi(), s.ElemNode2.Hi()});
    for (int e = 1; e <= top; ++e) {
        const int n1 = s.ElemNode1[e], n2 = s.ElemNode2[e];
        float len = 0;
        if (s.NodeX.InRange(n1) && s.NodeX.InRange(n2)) {
            const float dx = s.NodeX[n2] - s.NodeX[n1];
            const float dy = s.NodeY[n2] - s.NodeY[n1];
            const float dz = s.NodeZ[n2] - s.NodeZ[n1];
            len = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        s.ElemLength[e] = len == 0 ? 1E-10f : len;
    }
}

bool MergeCombinationCase(LoadContext& ctx, std::string_view commandLine, bool* notFactoredSum)
{
    if (notFactoredSum != nullptr) {
        *notFactoredSum = false;
    }
    ModelStore& s = ctx.store;
    LoadSession& ses = ctx.session;
    const MergeCommand cmd = SplitMergeCommandLine(commandLine);

    const auto comb = ItemNumberFromText(cmd.Combination, s.MaxNamedSets);
    if (!comb) {
        ctx.prompter.Message(BadItemNumberText("Combination", cmd.Combination, s.MaxNamedSets));
        return false;
    }
    // The merged case is written, and written cases run from 1.
    const auto target = ItemNumberFromText(cmd.TargetCase, s.MaxNamedSets, 1);
    if (!target) {
        ctx.prompter.Message(BadItemNumberText("Load case", cmd.TargetCase, s.MaxNamedSets, 1));
        return false;
    }
    ses.CurComb = std::to_string(*comb);

    ComputeElementLengths(s);

    try {
        if (!CombinationFile(ctx, 1)) {
            return false;
        }
    } catch (const std::exception& e) {
        ctx.prompter.Message(e.what(), "Load Case Combinations");
        return false;
    }

    // An empty combination would write an empty case over the target.
    if (ses.CombCount < 1) {
        ctx.prompter.Message("Combination " + ses.CurComb + " holds no Load Cases", "Load Case Combinations");
        return false;
    }
    // Every case is looked for before any is read, so that a missing one
    // stops the merge before the target is touched.
    for (int i = 1; i <= ses.CombCount; ++i) {
        const int c = s.CombCases[i];
        if (c < 0 || c > s.MaxNamedSets) {
            ctx.prompter.Message(BadItemNumberText("Load case", std::to_string(c), s.MaxNamedSets));
            return false;
        }
        if (!common::FileExistsNoCase(common::CaseFile(s.ModelPath, ".L", c))) {
            ctx.prompter.Message("Load Case " + std::to_string(c) + " DOES not Exist",
                                 "Load Case Combinations");
            return false;
        }
    }

    // The SCASE marker of every case merged, read before anything is: a
    // wave-load or motion case takes its loads from files of its own number,
    // so it is merged only into itself and alone, and keeps its marker.
    std::vector<std::string> markers;
    for (int i = 1; i <= ses.CombCount; ++i) {
        markers.push_back(CaseMarker(common::CaseFile(s.ModelPath, ".L", s.CombCases[i])));
    }
    for (int i = 1; i <= ses.CombCount; ++i) {
        const std::string& m = markers[std::size_t(i - 1)];
        const bool wave = m.rfind("WLOAD", 0) == 0;
        if ((wave || m.rfind("MOTIO", 0) == 0) && (ses.CombCount > 1 || s.CombCases[i] != *target)) {
            ctx.prompter.Message("Load Case " + std::to_string(s.CombCases[i]) + " is a " +
                                     (wave ? "wave-load" : "motion") + " case (SCASE," + m +
                                     "): its loads lie in files of its own number and cannot be merged with "
                                     "other cases or into another case",
                                 "Load Case Combinations");
            ctx.prompter.Message("Load Case " + std::to_string(*target) + " not written");
            return false;
        }
    }
    // Cases that share a marker keep it; cases of different kinds merge into
    // a general case.
    const bool oneMarker = std::all_of(markers.begin(), markers.end(),
                                       [&](const std::string& m) { return m == markers.front(); });

    try {
        for (int i = 1; i <= ses.CombCount; ++i) {
            ses.DialogResult = std::int16_t(i);
            s.LoadCaseText = std::to_string(s.CombCases[i]);
            if (OpenLoadCase(ctx, 2) != OpenResult::Opened) {
                ctx.prompter.Message("Load Case " + std::to_string(*target) + " not written");
                return false;
            }
        }

        s.LoadCaseText = std::to_string(*target);
        s.LoadDesc =
            cmd.Description.empty() ? "Merged Load Case from Combination " + ses.CurComb : cmd.Description;
        ses.CurNamedSet = FreeNamedSet();
        ses.CurNamedSet.Flags[1] = 1;
        ses.CurNamedSet.Description = s.LoadDesc;
        ses.CurNamedSet.DateTime = DateTimeText(LocalNow(ses));
        // Cases that share a marker keep it; cases of different kinds merge
        // into a general case.
        if (!oneMarker) {
            s.StdCaseRef.clear();
        }
        // The merged case is written without load totals.
        ses.DialogResult = 0;
        WriteLoadCase(s, ses);
    } catch (const std::exception& e) {
        ctx.prompter.Message(e.what());
        ctx.prompter.Message("Load Case " + std::to_string(*target) + " not written");
        return false;
    }
    // The case is written as the user asked for it; where it cannot be the
    // factored sum of its cases, the run says so last.
    std::vector<int> entries;
    for (int i = 1; i <= ses.CombCount; ++i) {
        entries.push_back(i);
    }
    const std::vector<std::string> items = CombinationNotSumItems(ctx, entries);
    if (!items.empty()) {
        ctx.prompter.Message(NotFactoredSumMessage("Load Case " + std::to_string(*target) +
                                                       " was written from Combination " + ses.CurComb,
                                                   items),
                             "Load Case Combinations", common::Icon::Exclamation);
        if (notFactoredSum != nullptr) {
            *notFactoredSum = true;
        }
    }
    return true;
}

namespace {

// The path of every load case in use whose file exists; an index that
// cannot be read is named in `problems`.
std::vector<std::string> CaseFilesInUse(const model::ModelStore& s, std::vector<std::string>& problems)
try {
    std::vector<std::string> files;
    const auto index = ReadNamedSetIndex(s.ModelPath, kLoadCaseIndex, int(s.MaxNamedSets) + 1);
    for (int n = 0; n <= s.MaxNamedSets && std::size_t(n) < index.size(); ++n) {
        const std::string path = common::CaseFile(s.ModelPath, ".L", n);
        if (index[std::size_t(n)].InUse() && common::FileExistsNoCase(path)) {
            // Read whatever the spelling, written in the canonical one.
            files.push_back(path);
        }
    }
    return files;
} catch (const std::exception& e) {
    problems.push_back(e.what());
    return {};
}

// Rewrites `path` line by line through `change` (a line to the lines in its
// place), only when a line changes, through a temporary name.
template <class Change>
void RewriteCase(const std::string& path, Change&& change, std::vector<std::string>& problems)
{
    try {
        std::vector<std::string> lines;
        bool changed = false;
        {
            common::TextReader in(path);
            while (auto line = in.ReadLine()) {
                std::vector<std::string> now = change(*line);
                changed = changed || now.size() != 1 || now[0] != *line;
                lines.insert(lines.end(), now.begin(), now.end());
            }
        }
        if (!changed) {
            return;
        }
        common::TextWriter out(path);
        for (const std::string& l : lines) {
            out.Line(l);
        }
        out.Commit();
    } catch (const std::exception& e) {
        problems.push_back(e.what());
    }
}

bool IsNodeKeyword(const std::string& k)
{
    return k == "ND" || k == "NF" || k == "NT";
}

bool IsElementKeyword(const std::string& k)
{
    return k == "ED" || k == "EP" || k == "FP" || k == "UDL" || k == "TEPR" || k == "ESTR" || k == "SEFO";
}

// The fields of a record after its keyword (split at commas, as written).
std::vector<std::string> FieldsOf(const std::string& line)
{
    std::vector<std::string> f;
    std::size_t start = line.find(',');
    while (start != std::string::npos) {
        const std::size_t next = line.find(',', start + 1);
        f.push_back(line.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1));
        start = next;
    }
    return f;
}

// Field k's value; the line has passed the case's reader, so every field
// given is a number.
double FieldValue(const std::vector<std::string>& f, std::size_t k)
{
    return k < f.size() ? common::ReadNumberField(f[k]).value_or(0.0) : 0.0;
}

// The code field `field` of record `keyword` (f[field - 1], as written),
// a blank one as the record table gives it.
int CodeField(std::string_view keyword, const std::vector<std::string>& f, int field)
{
    const std::size_t k = std::size_t(field - 1);
    return common::LoadCodeOf(keyword, field, k < f.size() ? std::string_view(f[k]) : std::string_view());
}

std::string Joined(const std::string& keyword, const std::vector<std::string>& f)
{
    std::string t = keyword;
    for (const std::string& x : f) {
        t += "," + x;
    }
    return t;
}

std::string Number(double v)
{
    return common::ShortFormSingle(float(v));
}

// Where a place `d` along the parent lies on piece `p`, and how much longer
// the piece is than the part of the parent it takes over (1 for a straight
// part of the member).
double PlaceOn(const shell::ElementPiece& p, double d)
{
    const double span = double(p.to) - p.from;
    const double k = p.length > 0 && span > 0 ? p.length / span : 1.0;
    return (p.at + (p.reversed ? p.to - d : d - p.from) * k) * p.saved;
}
// Place `d` along the parent, within the reach of a piece's end, put at
// that end (a node): the save rounds the co-ordinates to four decimals and
// the pieces' ends are measured in single precision, so that a place a
// later division makes a node neither leaves a sliver before it nor moves.
double AtPieceEnd(double d, const shell::ElementReplacement& r)
{
    const auto near = [d](float end) { return std::fabs(d - end) <= 1e-4 + 1e-6 * std::fabs(double(end)); };
    for (const shell::ElementPiece& p : r.pieces) {
        if (near(p.from)) {
            return p.from;
        }
        if (near(p.to)) {
            return p.to;
        }
    }
    return d;
}

// Place `d` along the parent as written on piece `p`: at one of the piece's
// ends exactly as the piece gives it, so that a reader finds the place on
// the node, elsewhere to seven digits.
std::string PlaceText(const shell::ElementPiece& p, double d)
{
    const double v = PlaceOn(p, d);
    return d == p.from || d == p.to ? common::WrittenSingle(float(v)) : Number(v);
}

double Stretch(const shell::ElementPiece& p)
{
    const double span = double(p.to) - p.from;
    return (p.length > 0 && span > 0 ? p.length / span : 1.0) * p.saved;
}

// A piece off the parent's line that knows the parent's axes takes a load
// given in the member's own axes (code 2), or a distributed one projected on
// it (code 3), in global axes.
bool InGlobalAxes(const shell::ElementPiece& p, int code, bool distributed)
{
    return p.turned && !p.turn && p.parentAxes && (code == 2 || (distributed && code == 3));
}

// A piece whose axes are not the parent's takes a load given in the member's
// own axes or projected on it (code 2 or 3) nowhere, unless it can be turned
// onto the piece's axes or written in global axes: the direction would
// change.
bool AxesHold(const shell::ElementPiece& p, int code, bool distributed = true)
{
    return !p.turned || code == 1 || p.turn.has_value() || InGlobalAxes(p, code, distributed);
}

// Fields k, k + step, k + 2 * step of g (the three components of a load in
// the member's axes, code 2, or per length projected on it, code 3) as the
// global components of the same force per length of the member, for a piece
// that takes it in global axes: code 2 turned by the parent's axes, code 3
// each times the share of the parent's length seen across its axis.
void GlobalComponents(const shell::ElementPiece& p, int code, std::vector<std::string>& g, std::size_t k,
                      std::size_t step = 1)
{
    if (!p.parentAxes || g.size() < k + 2 * step + 1) {
        return;
    }
    const std::array<double, 9>& axes = *p.parentAxes;
    const std::array<double, 3> v{FieldValue(g, k), FieldValue(g, k + step), FieldValue(g, k + 2 * step)};
    for (std::size_t m = 0; m < 3; ++m) {
        double w = 0;
        if (code == 2) {
            for (std::size_t i = 0; i < 3; ++i) {
                w += axes[3 * i + m] * v[i];
            }
        } else {
            const double a = axes[(m + 1) % 3], b = axes[(m + 2) % 3];
            w = std::sqrt(a * a + b * b) * v[m];
        }
        g[k + m * step] = Number(w);
    }
}

// Fields k, k + step, k + 2 * step of g (the three components of a load
// given in the member's axes, code 2) turned onto a piece whose axes are
// turned against the parent's; a load in global axes (code 1, 3) stays.
void TurnComponents(const shell::ElementPiece& p, int code, std::vector<std::string>& g, std::size_t k,
                    std::size_t step = 1)
{
    if (code != 2 || !p.turn || g.size() < k + 2 * step + 1) {
        return;
    }
    const std::array<double, 3> v{FieldValue(g, k), FieldValue(g, k + step), FieldValue(g, k + 2 * step)};
    for (std::size_t i = 0; i < 3; ++i) {
        double w = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            w += (*p.turn)[3 * i + j] * v[j];
        }
        g[k + i * step] = Number(w);
    }
}

// A piece that is the whole parent, measured the same (the member
// reversed, or the member a duplicate merged into).
bool WholeParent(const shell::ElementPiece& p, const shell::ElementReplacement& r)
{
    return p.from <= 0 && p.to >= r.length && p.length == 0 && p.at == 0;
}

// Whether the place of a member load (ED, EP: fields from the label on) lies
// off the parent of `r`, by the one rule of every reader.
bool OffTheMember(const std::string& upper, const std::vector<std::string>& f,
                  const shell::ElementReplacement& r)
{
    if (upper != "ED" && upper != "EP") {
        return false;
    }
    const auto given = [&f](std::size_t k) {
        return k < f.size() && !common::Trim(f[k]).empty() ? std::optional<double>(FieldValue(f, k))
                                                           : std::nullopt;
    };
    return !common::MemberLoadPlaceFault(upper, given(2), given(3), r.length).empty();
}

// A distributed load (fields: label, code, start, end, then the start and
// end values of three directions) over the pieces that hold part of it, each
// with its own start, end and values at them; on a piece longer or shorter
// than the part it takes over, the values change so that the load's total
// stands. The parts on pieces that cannot take it are named in `dropped`.
std::vector<std::string> SplitDistributed(const std::string& keyword, const std::vector<std::string>& f,
                                          const shell::ElementReplacement& r, const std::string& line,
                                          std::vector<std::string>& dropped)
{
    // A start of 0 is the member's clear start: where the pieces on an arc
    // over the whole member begin, at its rigid end's reach along its line.
    double start = FieldValue(f, 2);
    double end = FieldValue(f, 3);
    const bool onArc =
        !r.pieces.empty() &&
        std::all_of(r.pieces.begin(), r.pieces.end(), [](const shell::ElementPiece& p) { return p.turned; });
    if (start == 0 && onArc) {
        start = std::min_element(r.pieces.begin(), r.pieces.end(), [](const auto& a, const auto& b) {
                    return a.from < b.from;
                })->from;
    }
    if (end == 0) {
        end = r.length;
    }
    start = start != 0 ? AtPieceEnd(start, r) : start;
    end = AtPieceEnd(end, r);
    const int code = CodeField("ED", f, 2);
    std::vector<std::string> out;
    bool lost = false;
    for (const shell::ElementPiece& p : r.pieces) {
        const double lo = std::max<double>(start, p.from), hi = std::min<double>(end, p.to);
        if (!(hi > lo)) {
            continue;
        }
        if (!AxesHold(p, code)) {
            lost = true;
            continue;
        }
        const double k = Stretch(p);
        std::vector<std::string> g = f;
        g.resize(std::max<std::size_t>(g.size(), 10), "0");
        g[0] = std::to_string(p.label);
        const double a = p.reversed ? hi : lo, b = p.reversed ? lo : hi;
        g[2] = PlaceText(p, a);
        g[3] = PlaceText(p, b);
        if (p.reversed && start == 0 && WholeParent(p, r)) {
            // A start of 0 is the member's clear start, which on the member
            // reversed is its clear end, an end of 0: mirrored on the node
            // length it would stand past an offset at that end.
            g[3] = "0";
        }
        for (std::size_t d = 0; d < 3; ++d) {
            const double vs = FieldValue(f, 4 + 2 * d), ve = FieldValue(f, 5 + 2 * d);
            auto at = [&](double x) {
                return (end > start ? vs + (ve - vs) * (x - start) / (end - start) : vs) / k;
            };
            g[4 + 2 * d] = Number(at(a));
            g[5 + 2 * d] = Number(at(b));
        }
        if (InGlobalAxes(p, code, true)) {
            GlobalComponents(p, code, g, 4, 2);
            GlobalComponents(p, code, g, 5, 2);
            g[1] = "1";
        }
        TurnComponents(p, code, g, 4, 2);
        TurnComponents(p, code, g, 5, 2);
        out.push_back(Joined(keyword, g));
    }
    if (lost && !out.empty()) {
        dropped.push_back(line + " (its part on the bend)");
    }
    // The pieces fill the member: a part that lay off it has none to go to.
    if (!out.empty() && OffTheMember("ED", f, r)) {
        dropped.push_back(line + " (its part off its member)");
    }
    return out;
}

// A uniform load (fields: label, three values, code) over the pieces: a
// straight part of the member takes it as it stands; a piece that is not
// takes the part it replaces as a distributed load of the same total.
std::vector<std::string> SplitUniform(const std::string& keyword, const std::vector<std::string>& f,
                                      const shell::ElementReplacement& r, const std::string& line,
                                      std::vector<std::string>& dropped)
{
    const int code = CodeField("UDL", f, 5);
    std::vector<std::string> out;
    bool lost = false;
    for (const shell::ElementPiece& p : r.pieces) {
        // A uniform load in global or projected axes is the same load on
        // the member reversed; one in the member's own axes (code 2) turns
        // with it.
        if ((p.length == 0 && p.at == 0 && !p.reversed && !p.turned) || (WholeParent(p, r) && p.turn)) {
            std::vector<std::string> g = f;
            g[0] = std::to_string(p.label);
            TurnComponents(p, code, g, 1);
            out.push_back(Joined(keyword, g));
            continue;
        }
        if (!AxesHold(p, code)) {
            lost = true;
            continue;
        }
        const double k = Stretch(p);
        const double a = PlaceOn(p, p.reversed ? p.to : p.from), b = PlaceOn(p, p.reversed ? p.from : p.to);
        std::vector<std::string> g{std::to_string(p.label), std::to_string(code), Number(a), Number(b)};
        for (std::size_t d = 0; d < 3; ++d) {
            const std::string v = Number(FieldValue(f, 1 + d) / k);
            g.push_back(v);
            g.push_back(v);
        }
        if (InGlobalAxes(p, code, true)) {
            GlobalComponents(p, code, g, 4, 2);
            GlobalComponents(p, code, g, 5, 2);
            g[1] = "1";
        }
        TurnComponents(p, code, g, 4, 2);
        TurnComponents(p, code, g, 5, 2);
        out.push_back(Joined("ED", g));
    }
    if (lost && !out.empty()) {
        dropped.push_back(line + " (its part on the bend)");
    }
    return out;
}

// A member of no length has no span to place a load along and no axes to
// turn one by: whatever the edit (reversed, divided, merged), its loads stay
// as written. A uniform load, which loads nothing there, goes to each piece;
// a distributed or point load to the first piece alone, so that nothing is
// written twice.
std::vector<std::string> OnMemberOfNoLength(const std::string& keyword, const std::string& upper,
                                            std::vector<std::string> f, const shell::ElementReplacement& r)
{
    std::vector<std::string> out;
    for (const shell::ElementPiece& p : r.pieces) {
        f[0] = std::to_string(p.label);
        out.push_back(Joined(keyword, f));
        if (upper != "UDL") {
            break;
        }
    }
    return out;
}

// Every piece takes the record as it stands, under its own label.
std::vector<std::string> ToEveryPiece(const std::string& keyword, std::vector<std::string> f,
                                      const shell::ElementReplacement& r)
{
    std::vector<std::string> out;
    for (const shell::ElementPiece& p : r.pieces) {
        f[0] = std::to_string(p.label);
        out.push_back(Joined(keyword, f));
    }
    return out;
}

// ---- face pressures on the pieces of a plate or solid ----------------------

using Natural = std::array<float, 3>;

enum class Shape { Quadrilateral, Triangle, Hexahedron, Tetrahedron };

// A solid's faces go by its node count, as the preparation loads them: four
// or ten nodes make a tetrahedron (a type 71 piece that stands for its whole
// parent, with no node count, too).
Shape ShapeOf(std::int16_t type, int count)
{
    if (type >= 70) {
        return count == 4 || count == 10 || (count == 0 && type == 71) ? Shape::Tetrahedron
                                                                       : Shape::Hexahedron;
    }
    return count == 3 || count == 6 ? Shape::Triangle : Shape::Quadrilateral;
}

int CornerCount(Shape shape)
{
    switch (shape) {
        case Shape::Hexahedron:
            return 8;
        case Shape::Triangle:
            return 3;
        default:
            return 4;
    }
}

// Corner c (0-based) in the element's natural coordinates: xi, eta = -1 or 1
// for a quadrilateral, the area coordinates L2, L3 for a triangle, xi, eta,
// zeta = -1 or 1 for a hexahedron, the volume coordinates L2, L3, L4 for a
// tetrahedron.
Natural CornerAt(Shape shape, int c)
{
    static const Natural kQuad[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    static const Natural kTriangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    static const Natural kHex[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    static const Natural kTetrahedron[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    switch (shape) {
        case Shape::Hexahedron:
            return kHex[c];
        case Shape::Triangle:
            return kTriangle[c];
        case Shape::Tetrahedron:
            return kTetrahedron[c];
        default:
            return kQuad[c];
    }
}

// The corner (0-based) at position k (1-based) of the node list of an
// element of `count` nodes, or -1 for a mid-side node (six- and eight-node
// surfaces hold their corners at the odd positions, a ten-node tetrahedron
// at the first four).
int CornerOfPosition(Shape shape, int count, int k)
{
    if (count == CornerCount(shape)) {
        return k - 1;
    }
    if (shape == Shape::Tetrahedron) {
        return k <= 4 ? k - 1 : -1;
    }
    return k % 2 == 1 ? (k - 1) / 2 : -1;
}

// Where position k of the node list lies in the element's natural
// coordinates; a mid-side node half way between the corners beside it (those
// of a ten-node tetrahedron on edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4).
Natural PositionAt(Shape shape, int count, int k)
{
    if (const int c = CornerOfPosition(shape, count, k); c >= 0) {
        return CornerAt(shape, c);
    }
    int c1 = 0, c2 = 0;
    if (shape == Shape::Tetrahedron) {
        static const int kEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
        const int edge = std::clamp(k - 5, 0, 5);
        c1 = kEdges[edge][0], c2 = kEdges[edge][1];
    } else {
        const int n = CornerCount(shape), c = k / 2 - 1;
        c1 = c % n, c2 = (c + 1) % n;
    }
    const Natural a = CornerAt(shape, c1), b = CornerAt(shape, c2);
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
}

// The shape function of corner c at q: bilinear over a quadrilateral,
// linear over a triangle or a tetrahedron, trilinear over a hexahedron.
float CornerShape(Shape shape, int c, const Natural& q)
{
    if (shape == Shape::Triangle) {
        return c == 0 ? 1 - q[0] - q[1] : q[std::size_t(c) - 1];
    }
    if (shape == Shape::Tetrahedron) {
        return c == 0 ? 1 - q[0] - q[1] - q[2] : q[std::size_t(c) - 1];
    }
    const Natural at = CornerAt(shape, c);
    const float n = 0.25f * (1 + at[0] * q[0]) * (1 + at[1] * q[1]);
    return shape == Shape::Hexahedron ? n * 0.5f * (1 + at[2] * q[2]) : n;
}

// A face pressure of a parent as the preparation places it (the parent's
// loaded positions and the pressure at each), as a pressure over the parent.
struct LoadedFace {
    enum class Form { Surface, Edge, SolidFace } form = Form::Surface;
    Shape shape = Shape::Quadrilateral;
    std::vector<Natural> at;  // the loaded points
    std::vector<int> corner;  // their corners (surfaces and faces)
    std::vector<float> values;

    static constexpr float kTolerance = 1E-4f;

    // Whether q lies on the loaded surface, edge or face.
    bool Holds(const Natural& q) const
    {
        if (form == Form::Surface) {
            return true;
        }
        if (form == Form::SolidFace) {
            for (std::size_t d = 0; d < 3; ++d) {
                if (std::all_of(at.begin(), at.end(), [&](const Natural& p) { return p[d] == at[0][d]; })) {
                    return std::fabs(q[d] - at[0][d]) <= kTolerance;
                }
            }
            // A tetrahedron's face across its first corner: on the plane
            // of its three corners.
            if (at.size() < 3) {
                return false;
            }
            const Natural n = Normal();
            float off = 0, size = 0;
            for (std::size_t d = 0; d < 3; ++d) {
                off += n[d] * (q[d] - at[0][d]);
                size += n[d] * n[d];
            }
            return std::fabs(off) <= kTolerance * std::sqrt(size);
        }
        const float s = Along(q);
        const Natural &a = at.front(), &b = at.back();
        float gap = 0;
        for (std::size_t d = 0; d < 3; ++d) {
            gap = std::max(gap, std::fabs(a[d] + s * (b[d] - a[d]) - q[d]));
        }
        return gap <= kTolerance && s >= -kTolerance && s <= 1 + kTolerance;
    }
    // The normal of a solid's face by the order of its first three corners,
    // as the preparation's face axes turn.
    Natural Normal() const { return NormalOf(at[0], at[1], at[2]); }
    static Natural NormalOf(const Natural& a, const Natural& b, const Natural& c)
    {
        const Natural u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    }
    // The place of q along an edge: 0 at its first point, 1 at its last.
    float Along(const Natural& q) const
    {
        const Natural &a = at.front(), &b = at.back();
        float num = 0, den = 0;
        for (std::size_t d = 0; d < 3; ++d) {
            num += (q[d] - a[d]) * (b[d] - a[d]);
            den += (b[d] - a[d]) * (b[d] - a[d]);
        }
        return den > 0 ? num / den : 0;
    }
    // The pressure at q: over a surface or a solid's face from its corner
    // values by the parent's shape functions, along an edge linearly between
    // its two values or through its three.
    float At(const Natural& q) const
    {
        if (form == Form::Edge) {
            const float s = Along(q);
            if (values.size() == 3) {
                return values[0] * 2 * (s - 0.5f) * (s - 1) + values[1] * 4 * s * (1 - s) +
                       values[2] * 2 * s * (s - 0.5f);
            }
            return values.front() + (values.back() - values.front()) * s;
        }
        float v = 0;
        for (std::size_t k = 0; k < corner.size(); ++k) {
            v += values[k] * CornerShape(shape, corner[k], q);
        }
        return v;
    }
};

// A quadrilateral's point at natural q through its corners x (model units),
// with the two tangents along its natural axes.
struct QuadPoint {
    std::array<double, 3> x{}, a{}, b{};
};
QuadPoint QuadAt(const std::vector<std::array<float, 3>>& x, double q0, double q1)
{
    QuadPoint p;
    for (int c = 0; c < 4; ++c) {
        const Natural k = CornerAt(Shape::Quadrilateral, c);
        const double n = 0.25 * (1 + k[0] * q0) * (1 + k[1] * q1);
        const double da = 0.25 * k[0] * (1 + k[1] * q1), db = 0.25 * k[1] * (1 + k[0] * q0);
        for (std::size_t d = 0; d < 3; ++d) {
            p.x[d] += n * x[std::size_t(c)][d];
            p.a[d] += da * x[std::size_t(c)][d];
            p.b[d] += db * x[std::size_t(c)][d];
        }
    }
    return p;
}

double CrossLength(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const double n0 = a[1] * b[2] - a[2] * b[1], n1 = a[2] * b[0] - a[0] * b[2],
                 n2 = a[0] * b[1] - a[1] * b[0];
    return std::sqrt(n0 * n0 + n1 * n1 + n2 * n2);
}

// The natural point of the quadrilateral with corners x that lies at (or,
// off its surface, nearest) the point p, found from `start` by Newton's
// method on the map's tangents.
std::array<double, 2> QuadNaturalOf(const std::vector<std::array<float, 3>>& x,
                                    const std::array<double, 3>& p, std::array<double, 2> q)
{
    for (int it = 0; it < 20; ++it) {
        const QuadPoint at = QuadAt(x, q[0], q[1]);
        double aa = 0, ab = 0, bb = 0, ra = 0, rb = 0;
        for (std::size_t d = 0; d < 3; ++d) {
            const double r = p[d] - at.x[d];
            aa += at.a[d] * at.a[d], ab += at.a[d] * at.b[d], bb += at.b[d] * at.b[d];
            ra += at.a[d] * r, rb += at.b[d] * r;
        }
        const double det = aa * bb - ab * ab;
        if (det <= 0) {
            break;
        }
        const double d0 = (bb * ra - ab * rb) / det, d1 = (aa * rb - ab * ra) / det;
        q[0] += d0, q[1] += d1;
        if (std::fabs(d0) + std::fabs(d1) < 1E-12) {
            break;
        }
    }
    return q;
}

// How much every pressure of a piece of a loaded surface must change for
// the piece's own field (linear over a triangle, bilinear over a
// quadrilateral, through its corners) to carry what the parent's field
// carries over it: 0 where the two fields agree (a piece of a grid in the
// parent's coordinates, a field without a twist over a triangle). Where the
// replacement keeps the parent's corners, the piece is integrated over its
// own surface through its corners (where the parent's coordinates place
// them) and the parent's field is read at the parent's point under each of
// its points, so that a skewed parent (a piece of a transition divided
// again) gives its pieces exactly what it carries; otherwise the parent's
// coordinates are taken to measure area evenly.
double TotalCorrection(const LoadedFace& loaded, Shape shape, const shell::ElementPiece& piece,
                       const shell::ElementReplacement& r)
{
    const bool placed = r.corners.size() == 4 && loaded.shape == Shape::Quadrilateral;
    const int count = int(piece.natural.size()), corners = CornerCount(shape);
    std::vector<Natural> at;
    std::vector<std::array<float, 3>> x;  // the piece's corners in model units
    std::vector<double> f;
    double largest = 0;
    for (int c = 0; c < corners; ++c) {
        const int pos = count == corners ? c + 1 : 2 * c + 1;
        if (pos > count) {
            return 0;
        }
        at.push_back(piece.natural[std::size_t(pos) - 1]);
        f.push_back(loaded.At(at.back()));
        largest = std::max(largest, std::fabs(f.back()));
        if (placed) {
            const QuadPoint p = QuadAt(r.corners, at.back()[0], at.back()[1]);
            x.push_back({float(p.x[0]), float(p.x[1]), float(p.x[2])});
        }
    }
    // Gauss points of the piece's own coordinates: three over a triangle,
    // three by three over a quadrilateral (exact for the degrees met here).
    struct Point {
        double a, b, w;
    };
    std::vector<Point> points;
    if (shape == Shape::Triangle) {
        points = {{1.0 / 6, 1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6, 1.0 / 6}, {1.0 / 6, 2.0 / 3, 1.0 / 6}};
    } else {
        const double g[3] = {-std::sqrt(0.6), 0, std::sqrt(0.6)}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                points.push_back({g[i], g[j], w[i] * w[j]});
            }
        }
    }
    double area = 0, gap = 0;
    for (const Point& p : points) {
        double n[4], da[4], db[4];
        if (shape == Shape::Triangle) {
            n[0] = 1 - p.a - p.b, n[1] = p.a, n[2] = p.b;
            da[0] = -1, da[1] = 1, da[2] = 0;
            db[0] = -1, db[1] = 0, db[2] = 1;
        } else {
            for (int c = 0; c < 4; ++c) {
                const Natural k = CornerAt(shape, c);
                n[c] = 0.25 * (1 + k[0] * p.a) * (1 + k[1] * p.b);
                da[c] = 0.25 * k[0] * (1 + k[1] * p.b);
                db[c] = 0.25 * k[1] * (1 + k[0] * p.a);
            }
        }
        Natural q{0, 0, 0};
        double xa = 0, xb = 0, ya = 0, yb = 0, own = 0;
        std::array<double, 3> point{}, ta{}, tb{};
        for (int c = 0; c < corners; ++c) {
            q[0] += float(n[c] * at[std::size_t(c)][0]);
            q[1] += float(n[c] * at[std::size_t(c)][1]);
            xa += da[c] * at[std::size_t(c)][0], xb += db[c] * at[std::size_t(c)][0];
            ya += da[c] * at[std::size_t(c)][1], yb += db[c] * at[std::size_t(c)][1];
            own += n[c] * f[std::size_t(c)];
            for (std::size_t d = 0; placed && d < 3; ++d) {
                point[d] += n[c] * x[std::size_t(c)][d];
                ta[d] += da[c] * x[std::size_t(c)][d];
                tb[d] += db[c] * x[std::size_t(c)][d];
            }
        }
        double j = std::fabs(xa * yb - xb * ya) * p.w;
        if (placed) {
            j = CrossLength(ta, tb) * p.w;
            const std::array<double, 2> under = QuadNaturalOf(r.corners, point, {q[0], q[1]});
            q = {float(under[0]), float(under[1]), 0};
        }
        area += j;
        gap += j * (loaded.At(q) - own);
    }
    const double delta = area > 0 ? gap / area : 0;
    return std::fabs(delta) > 1E-5 * largest ? delta : 0;
}

// The pressures P1..P4 of an FP record as the preparation reads them: fields
// 4 to 7, and a point left blank or at 0 takes the pressure of point 1.
void PressuresOf(const std::vector<std::string>& f, float (&p)[5])
{
    p[0] = 0;
    for (std::size_t j = 1; j <= 4; ++j) {
        p[j] = float(FieldValue(f, 2 + j));
        if (p[j] == 0) {
            p[j] = p[1];
        }
    }
}

// The faces (or edges) of a piece of `type` that load the same kind of
// place as face `face` of the parent: the surface itself, an edge, a face.
std::vector<int> FacesLike(LoadedFace::Form form, std::int16_t type, Shape shape, int face)
{
    if (form == LoadedFace::Form::Surface) {
        return type >= 50 && type < 70 ? std::vector<int>{face} : std::vector<int>{};
    }
    if (form == LoadedFace::Form::SolidFace) {
        switch (shape) {
            case Shape::Hexahedron:
                return {1, 2, 3, 4, 5, 6};
            case Shape::Tetrahedron:
                return {1, 2, 3, 4};
            default:
                return {};
        }
    }
    std::vector<int> faces;
    for (int k = 1; type < 70 && k <= CornerCount(shape); ++k) {
        faces.push_back(type < 50 ? k : k + 2);
    }
    return faces;
}

// The sign the preparation gives the pressures of face `face` of an element
// of `type`: face 1 of a shell or solid is loaded from the other side.
float FaceSign(std::int16_t type, int face)
{
    return type >= 50 && std::abs(face) == 1 ? -1.0f : 1.0f;
}

// The face an FP record loads (field 2, 1 when blank).
int FaceOf(const std::vector<std::string>& f)
{
    return CodeField("FP", f, 2);
}

// What face `face` of the parent of `r` is: a solid's face, a shell's
// surface, an edge.
LoadedFace::Form FormOf(const shell::ElementReplacement& r, int face)
{
    return r.parentType >= 70                          ? LoadedFace::Form::SolidFace
           : r.parentType >= 50 && std::abs(face) <= 2 ? LoadedFace::Form::Surface
                                                       : LoadedFace::Form::Edge;
}

// An FP record of a divided plate or solid over its pieces: each piece's
// face or edge that lies on the loaded one takes the pressure at its points,
// from the parent's by the parent's shape functions, so that the load is
// where it was. A pressure even over the parent keeps its fields as written.
// No line when no piece lies on the loaded face.
std::vector<std::string> FaceToPieces(const std::string& keyword, const std::vector<std::string>& f,
                                      const shell::ElementReplacement& r)
{
    const Shape parentShape = ShapeOf(r.parentType, r.parentNodes);
    const int face = FaceOf(f);
    const LoadedFace::Form form = FormOf(r, face);
    if (std::all_of(r.pieces.begin(), r.pieces.end(),
                    [](const shell::ElementPiece& p) { return p.natural.empty(); })) {
        // Pieces that stand for the whole parent take it, but those of a
        // family with no such face (a shell's surface pressure on type 30
        // pieces).
        shell::ElementReplacement taking = r;
        taking.pieces.clear();
        for (const shell::ElementPiece& p : r.pieces) {
            if (p.type == 0 || r.parentType == 0 ||
                !FacesLike(form, p.type, ShapeOf(p.type, 0), face).empty()) {
                taking.pieces.push_back(p);
            }
        }
        return ToEveryPiece(keyword, f, taking);
    }
    float p[5];
    PressuresOf(f, p);
    const auto parentLoad = common::FaceLoadOf(1, r.parentType, r.parentNodes, face, 1, p);
    if (!parentLoad) {
        return {};
    }
    LoadedFace loaded;
    loaded.shape = parentShape;
    loaded.form = form;
    for (std::size_t k = 0; k < parentLoad->Points.size(); ++k) {
        const int pos = parentLoad->Points[k];
        const int c = CornerOfPosition(parentShape, r.parentNodes, pos);
        // A surface goes by its corners: its mid-side values are their means.
        if (loaded.form != LoadedFace::Form::Edge && c < 0) {
            continue;
        }
        loaded.at.push_back(PositionAt(parentShape, r.parentNodes, pos));
        loaded.corner.push_back(c);
        loaded.values.push_back(parentLoad->Values[k]);
    }
    const bool even = std::all_of(p + 1, p + 5, [&p](float v) { return v == p[1]; });
    std::vector<std::string> out;
    for (const shell::ElementPiece& piece : r.pieces) {
        std::vector<std::string> g = f;
        g[0] = std::to_string(piece.label);
        const int count = int(piece.natural.size());
        const Shape shape = ShapeOf(piece.type, count);
        // A plate turned over holds the loaded side as its other surface,
        // and its normal points the other way.
        const bool turnedOver = loaded.form == LoadedFace::Form::Surface && piece.reversed;
        // A solid over a plate's surface: the plate's surface is where its
        // nodes lie at zeta 0, its other nodes stand off it.
        const bool solidOverSurface = loaded.form == LoadedFace::Form::Surface && piece.type >= 70;
        const auto onLoaded = [&](const Natural& q) {
            return loaded.Holds(q) && (!solidOverSurface || std::fabs(q[2]) <= LoadedFace::kTolerance);
        };
        // The solid a plate was extruded into holds the plate's surface as
        // one of its faces.
        const std::vector<int> faces =
            solidOverSurface && shape == Shape::Hexahedron
                ? std::vector<int>{1, 2, 3, 4, 5, 6}
                : FacesLike(loaded.form, piece.type, shape, turnedOver ? 3 - std::abs(face) : face);
        for (int k : faces) {
            // Probe pressures 1..4 tell which point each loaded position takes.
            const float probe[5] = {0, 1, 2, 3, 4};
            const auto points = common::FaceLoadOf(1, piece.type, count, k, 1, probe);
            if (!points || !std::all_of(points->Points.begin(), points->Points.end(), [&](std::int16_t pos) {
                    return pos >= 1 && pos <= count && onLoaded(piece.natural[std::size_t(pos) - 1]);
                })) {
                continue;
            }
            // The corners of the piece's face, in the order the preparation
            // takes them: a mid-side node takes the mean of its corners.
            std::vector<std::size_t> corners;
            for (std::size_t j = 0; j < points->Points.size(); ++j) {
                const float which = std::fabs(points->Values[j]);
                if (which == std::floor(which) && (loaded.form == LoadedFace::Form::Edge ||
                                                   CornerOfPosition(shape, count, points->Points[j]) >= 0)) {
                    corners.push_back(j);
                }
            }
            float sign = turnedOver ? -FaceSign(piece.type, k) : FaceSign(piece.type, k);
            // A solid's face pressure acts across the face as the order of
            // its corners turns: a face whose corners run the other way round
            // (a solid turned inside out) takes the pressure with its sign
            // changed, so that it acts as before.
            if (loaded.form == LoadedFace::Form::SolidFace && corners.size() >= 3 && loaded.at.size() >= 3) {
                const auto at = [&](std::size_t c) {
                    return piece.natural[std::size_t(points->Points[corners[c]]) - 1];
                };
                const Natural own = LoadedFace::NormalOf(at(0), at(1), at(2)), was = loaded.Normal();
                if (own[0] * was[0] + own[1] * was[1] + own[2] * was[2] < 0) {
                    sign = -sign;
                }
            }
            // An edge load acts along the edge (direction code 2), across
            // the element's plane (3, a shell's own normal), or else in the
            // plane across the edge: the edge's direction turned by the
            // plane's normal (a plane element's is global Z). An edge that
            // runs the other way, or a shell turned over, changes the sign
            // each turns.
            if (loaded.form == LoadedFace::Form::Edge && points->Points.size() >= 2) {
                const bool backwards = loaded.Along(piece.natural[std::size_t(points->Points.front()) - 1]) >
                                       loaded.Along(piece.natural[std::size_t(points->Points.back()) - 1]);
                const int code = CodeField("FP", f, 3);
                if (code == 2 ? backwards : code == 3 ? piece.reversed : backwards != piece.reversed) {
                    sign = -sign;
                }
            }
            // The pressure of each corner by its place among P1..P4; a
            // tetrahedron's face takes those of its own three corners.
            std::vector<float> values;
            std::vector<bool> given;
            for (std::size_t j : corners) {
                const std::size_t which = std::size_t(std::fabs(points->Values[j]));
                values.resize(std::max(values.size(), which), 0.0f);
                given.resize(values.size(), false);
                values[which - 1] = sign * loaded.At(piece.natural[std::size_t(points->Points[j]) - 1]);
                given[which - 1] = true;
            }
            // A field with a twist over a piece that cannot follow it keeps
            // its total there.
            if (loaded.form == LoadedFace::Form::Surface && !even && !solidOverSurface) {
                const float delta = sign * float(TotalCorrection(loaded, shape, piece, r));
                for (float& v : values) {
                    v += delta;
                }
            }
            std::vector<std::string> h = g;
            h.resize(std::max<std::size_t>(h.size(), 2));
            h[1] = std::to_string(k);
            if (!even || sign != FaceSign(r.parentType, face)) {
                h.resize(3);
                if (h[2].empty()) {
                    h[2] = "1";
                }
                for (std::size_t j = 0; j < values.size(); ++j) {
                    // A point written 0 takes point 1's pressure: a pressure
                    // that falls to nought there is written as a negligible one.
                    // One the face does not hold is written 0.
                    const float v =
                        values[j] == 0 && j > 0 && values[0] != 0 && given[j] ? 1E-30f : values[j];
                    h.push_back(Number(v));
                }
            } else if (k == face) {
                h[1] = f[1];
            }
            out.push_back(Joined(keyword, h));
        }
    }
    return out;
}

std::vector<std::string> ToPieces(const std::string& keyword, const std::string& upper,
                                  const std::vector<std::string>& f, const shell::ElementReplacement& r,
                                  const std::string& line, std::vector<std::string>& dropped)
{
    const bool uniform = upper == "TEPR" || upper == "ESTR" || upper == "SEFO";
    switch (r.kind) {
        case shell::ReplacedKind::Line:
            if (uniform) {
                std::vector<std::string> out;
                std::vector<std::string> g = f;
                for (const shell::ElementPiece& p : r.pieces) {
                    if (p.uniform) {
                        g[0] = std::to_string(p.label);
                        out.push_back(Joined(keyword, g));
                    }
                }
                return out;
            }
            if (!(r.length > 0)) {
                return OnMemberOfNoLength(keyword, upper, f, r);
            }
            if (r.reversal && OffTheMember(upper, f, r)) {
                // A place off the member has no mirror on it: the line stays
                // as written, named when the reversal is asked.
                return ToEveryPiece(keyword, f, r);
            }
            if (upper == "UDL") {
                return SplitUniform(keyword, f, r, line, dropped);
            }
            if (upper == "ED") {
                return SplitDistributed(keyword, f, r, line, dropped);
            }
            if (upper == "EP") {
                // Divisions of divisions neither move the load nor lose it
                // off its member.
                const double d = AtPieceEnd(FieldValue(f, 2), r);
                const int code = CodeField("EP", f, 2);
                for (const shell::ElementPiece& p : r.pieces) {
                    if (d >= p.from && (d <= p.to || WholeParent(p, r))) {
                        if (!AxesHold(p, code, false)) {
                            return {};
                        }
                        std::vector<std::string> g = f;
                        g[0] = std::to_string(p.label);
                        g[2] = PlaceText(p, d);
                        if (InGlobalAxes(p, code, false)) {
                            g.resize(std::max<std::size_t>(g.size(), 9), "0");
                            GlobalComponents(p, code, g, 3);
                            GlobalComponents(p, code, g, 6);
                            g[1] = "1";
                        }
                        TurnComponents(p, code, g, 3);
                        TurnComponents(p, code, g, 6);
                        return {Joined(keyword, g)};
                    }
                }
            }
            return {};
        case shell::ReplacedKind::Surface:
        case shell::ReplacedKind::Solid:
            if (uniform) {
                return ToEveryPiece(keyword, f, r);
            }
            return upper == "FP" ? FaceToPieces(keyword, f, r) : std::vector<std::string>{};
    }
    return {};
}

// `carry` with each piece of a line element measured on the element as the
// saved model will hold it: the save rounds the nodes' co-ordinates after the
// edit measured its pieces, and a place measured before could lie beyond the
// saved element's end. The pieces of `going` (taken away before the save, so
// that the save finds no element to measure) keep the edit's measure, as the
// save names their lines.
LabelCarry OnSavedLengths(const model::ModelStore& s, LabelCarry carry,
                          const std::vector<std::int16_t>& going = {})
{
    std::vector<std::int16_t> labels;
    std::vector<shell::ElementReplacement*> lines;
    for (auto* list : {&carry.replaced, &carry.mergedOnto}) {
        for (shell::ElementReplacement& r : *list) {
            if (r.kind == shell::ReplacedKind::Line) {
                lines.push_back(&r);
                for (const shell::ElementPiece& p : r.pieces) {
                    labels.push_back(p.label);
                }
            }
        }
    }
    if (labels.empty()) {
        return carry;
    }
    const std::vector<float> saved = model::LengthsAsSaved(s, labels);
    std::size_t k = 0;
    for (shell::ElementReplacement* line : lines) {
        shell::ElementReplacement& r = *line;
        if (r.kind != shell::ReplacedKind::Line) {
            continue;
        }
        for (shell::ElementPiece& p : r.pieces) {
            const std::int16_t e = p.label;
            const float after = saved[k++];
            if (!(after > 0) || !s.ElemNode1.InRange(e) ||
                std::find(going.begin(), going.end(), e) != going.end()) {
                continue;
            }
            const int n1 = s.ElemNode1[e], n2 = s.ElemNode2[e];
            const double dx = double(s.NodeX[n1]) - s.NodeX[n2], dy = double(s.NodeY[n1]) - s.NodeY[n2],
                         dz = double(s.NodeZ[n1]) - s.NodeZ[n2];
            const double now = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (now > 0) {
                p.saved = double(after) / now;
            }
        }
    }
    return carry;
}

bool Holds(const std::vector<std::int16_t>& v, long l)
{
    return std::find(v.begin(), v.end(), l) != v.end();
}

// The carry the pieces of replacement `k` of `rest` pass their shares on
// by: without that replacement, and without the deletions of its pieces'
// labels made before it (they took away other items than the pieces).
void PassOn(LabelCarry& rest, std::size_t k)
{
    const shell::ElementReplacement r = rest.replaced[k];
    rest.replaced.erase(rest.replaced.begin() + std::ptrdiff_t(k));
    if (rest.deletedElementOrders.size() != rest.deletedElements.size()) {
        return;
    }
    const std::vector<std::int16_t> deleted = std::move(rest.deletedElements);
    const std::vector<std::uint32_t> orders = std::move(rest.deletedElementOrders);
    rest.deletedElements.clear();
    rest.deletedElementOrders.clear();
    for (std::size_t i = 0; i < deleted.size(); ++i) {
        const std::int16_t gone = deleted[i];
        const bool piece = std::any_of(r.pieces.begin(), r.pieces.end(),
                                       [gone](const shell::ElementPiece& p) { return p.label == gone; });
        if (!piece || orders[i] > r.order) {
            rest.deletedElements.push_back(gone);
            rest.deletedElementOrders.push_back(orders[i]);
        }
    }
}

// Where the point at natural `s` of piece `p` of `r` (divided again by
// `again`, whose corners are p's) lies in the parent of r's coordinates.
// Over a parent measured by its corners, the point is placed through p's
// corners and the parent's point under it found, as the sub-mesh placed
// it; otherwise p's shape functions carry it.
Natural InParent(const shell::ElementReplacement& r, const shell::ElementPiece& p,
                 const shell::ElementReplacement& again, const Natural& s)
{
    const int count = int(p.natural.size());
    const Shape shape = ShapeOf(p.type, count);
    const int corners = CornerCount(shape);
    const bool placed = r.corners.size() == 4 &&
                        ShapeOf(r.parentType, r.parentNodes) == Shape::Quadrilateral &&
                        int(again.corners.size()) == corners;
    Natural guess{0, 0, 0};
    std::array<double, 3> point{};
    for (int c = 0; c < corners; ++c) {
        const int pos = count == corners ? c + 1 : 2 * c + 1;
        const double n = CornerShape(shape, c, s);
        for (std::size_t d = 0; d < 2; ++d) {
            guess[d] += float(n * p.natural[std::size_t(pos) - 1][d]);
        }
        for (std::size_t d = 0; placed && d < 3; ++d) {
            point[d] += n * again.corners[std::size_t(c)][d];
        }
    }
    if (!placed) {
        return guess;
    }
    const std::array<double, 2> q = QuadNaturalOf(r.corners, point, {guess[0], guess[1]});
    return {float(q[0]), float(q[1]), 0};
}

// A surface pressure of a parent whose pieces were divided again before the
// save: each piece divided again gives way to its own pieces, placed in the
// parent's coordinates, so that they take the parent's field over their
// own areas rather than the field of the piece's record, which follows the
// parent's only in total. The replacements taken in go from `rest`, as the
// pieces would have passed the record on. A piece deleted or merged since,
// or divided into pieces of another kind, is left to pass its share on.
void TakeInDividedPieces(const std::vector<std::string>& f, shell::ElementReplacement& r, LabelCarry& rest)
{
    if (r.kind != shell::ReplacedKind::Surface || FormOf(r, FaceOf(f)) != LoadedFace::Form::Surface) {
        return;
    }
    std::vector<std::uint32_t> made(r.pieces.size(), r.order);  // when each piece was made
    for (std::size_t i = 0; i < r.pieces.size();) {
        const shell::ElementPiece p = r.pieces[i];
        const auto merged = std::find_if(rest.mergedElements.begin(), rest.mergedElements.end(),
                                         [&p](const auto& m) { return m.first == p.label; });
        const auto again =
            std::find_if(rest.replaced.begin(), rest.replaced.end(),
                         [&p](const shell::ElementReplacement& x) { return x.parent == p.label; });
        const bool takes =
            !p.natural.empty() && !Holds(rest.deletedElements, p.label) &&
            merged == rest.mergedElements.end() && again != rest.replaced.end() &&
            again->kind == shell::ReplacedKind::Surface && again->order > made[i] && !again->pieces.empty() &&
            std::all_of(again->pieces.begin(), again->pieces.end(), [](const shell::ElementPiece& q) {
                return !q.natural.empty() && q.type >= 50 && q.type < 70;
            });
        if (!takes) {
            ++i;
            continue;
        }
        std::vector<shell::ElementPiece> pieces = again->pieces;
        for (shell::ElementPiece& q : pieces) {
            for (Natural& s : q.natural) {
                s = InParent(r, p, *again, s);
            }
            // A piece of a plate turned over (a reversal, then its division)
            // stands turned over on the parent as its own parent did.
            q.reversed = q.reversed != p.reversed;
        }
        const std::uint32_t order = again->order;
        PassOn(rest, std::size_t(again - rest.replaced.begin()));
        r.pieces.erase(r.pieces.begin() + std::ptrdiff_t(i));
        r.pieces.insert(r.pieces.begin() + std::ptrdiff_t(i), pieces.begin(), pieces.end());
        made.erase(made.begin() + std::ptrdiff_t(i));
        made.insert(made.begin() + std::ptrdiff_t(i), pieces.size(), order);
    }
}

// The carry by which the lines merge `m` of `carry` handed to the member
// kept go on: the edits made since the member took them, without that merge
// (the member as the merge measured them had none of the edits before).
LabelCarry SinceMerge(const LabelCarry& carry, std::size_t m)
{
    LabelCarry rest = carry;
    const std::uint32_t at = carry.mergedElementOrders[m];
    std::erase_if(rest.replaced, [at](const shell::ElementReplacement& r) { return r.order < at; });
    rest.mergedElements.clear();
    rest.mergedElementOrders.clear();
    rest.mergedOnto.clear();
    for (std::size_t i = 0; i < carry.mergedElements.size() && i < carry.mergedElementOrders.size(); ++i) {
        if (i == m || carry.mergedElementOrders[i] < at) {
            continue;
        }
        const std::int16_t gone = carry.mergedElements[i].first;
        rest.mergedElements.push_back(carry.mergedElements[i]);
        rest.mergedElementOrders.push_back(carry.mergedElementOrders[i]);
        for (const shell::ElementReplacement& r : carry.mergedOnto) {
            if (r.parent == gone) {
                rest.mergedOnto.push_back(r);
            }
        }
    }
    if (carry.deletedElementOrders.size() == carry.deletedElements.size()) {
        rest.deletedElements.clear();
        rest.deletedElementOrders.clear();
        for (std::size_t i = 0; i < carry.deletedElements.size(); ++i) {
            if (carry.deletedElementOrders[i] > at) {
                rest.deletedElements.push_back(carry.deletedElements[i]);
                rest.deletedElementOrders.push_back(carry.deletedElementOrders[i]);
            }
        }
    }
    return rest;
}

// `lines`, handed to the member kept by merge `m` of `carry` from the line
// `original`, taken on through the edits of that member made since.
std::vector<std::string> OnSinceMerge(std::vector<std::string> lines, const std::string& original,
                                      const LabelCarry& carry, std::size_t m,
                                      std::vector<std::string>& dropped)
{
    if (m >= carry.mergedElementOrders.size()) {
        return lines;
    }
    const LabelCarry rest = SinceMerge(carry, m);
    std::vector<std::string> out, gone;
    for (const std::string& l : lines) {
        for (std::string& q : CarryLoadLine(l, rest, gone)) {
            out.push_back(std::move(q));
        }
    }
    // What goes is named as the files hold it, on the member merged.
    if (!gone.empty()) {
        dropped.push_back(original);
    }
    return out;
}

}  // namespace

std::vector<std::string> CarryLoadLine(const std::string& raw, const LabelCarry& carry,
                                       std::vector<std::string>& dropped)
{
    const std::string line = common::Trim(raw);
    const std::size_t c = line.find(',');
    if (c == std::string::npos) {
        return {raw};
    }
    const std::string keyword = line.substr(0, c);
    const std::string upper = common::UCase(common::Trim(keyword));
    const bool node = IsNodeKeyword(upper);
    const bool couple = upper == "CDISP" || upper == "CFACT";
    if (!node && !couple && !IsElementKeyword(upper)) {
        return {raw};
    }
    const std::vector<std::string> f = FieldsOf(line);
    if (f.empty()) {
        return {raw};
    }
    // A line the case's reader refuses stays as written, for that reader to
    // name when the case is read: none of its fields is carried as another
    // number.
    const std::optional<double> v = common::ReadNumberField(f[0]);
    if (!v || !(*v >= 1 && *v <= 32767) || *v != std::floor(*v) ||
        !common::LoadLineRefusal(common::UCase(line)).empty()) {
        return {raw};
    }
    const long label = long(*v);
    if (couple) {
        if (Holds(carry.deletedCouples, label)) {
            dropped.push_back(line);
            return {};
        }
        std::vector<std::string> g = f;
        bool turned = false;
        for (const auto& [k, turn] : carry.turnedCouples) {
            if (k == label && upper == "CDISP") {
                // The freedom along or about an axis of the couple goes to
                // the new axis that lies on it, with its sign; one that no
                // new axis lies on cannot be given as one freedom.
                const int old = f.size() > 2 ? int(FieldValue(f, 1)) : 0;
                const int axis = (old - 1) % 3;
                int now = 0;
                double sign = 0;
                for (int i = 0; old >= 1 && old <= 6 && i < 3; ++i) {
                    const double v = turn[std::size_t(3 * i + axis)];
                    if (std::fabs(std::fabs(v) - 1) < 1E-9) {
                        now = old - axis + i;
                        sign = v;
                    }
                }
                if (now == 0) {
                    dropped.push_back(line);
                    return {};
                }
                g[1] = std::to_string(now);
                g[2] = Number(sign * FieldValue(f, 2));
                turned = true;
            }
        }
        if (std::size_t(label) >= carry.couples.size() || carry.couples[std::size_t(label)] == label) {
            return {turned ? Joined(keyword, g) : raw};
        }
        if (carry.couples[std::size_t(label)] == 0) {
            dropped.push_back(line);
            return {};
        }
        g[0] = std::to_string(carry.couples[std::size_t(label)]);
        return {Joined(keyword, g)};
    }
    if (Holds(node ? carry.deletedNodes : carry.deletedElements, label) ||
        (node && Holds(carry.unloadedNodes, label))) {
        dropped.push_back(line);
        return {};
    }
    // A member reversed before it was merged passes its loads on through the
    // reversal first, as the merge measured them.
    const bool reversedFirst = !node && std::any_of(carry.replaced.begin(), carry.replaced.end(),
                                                    [label](const shell::ElementReplacement& r) {
                                                        return r.reversal && r.parent == label;
                                                    });
    const auto& merged = node ? carry.mergedNodes : carry.mergedElements;
    for (std::size_t m = 0; m < merged.size(); ++m) {
        const auto& [gone, kept] = merged[m];
        if (gone == label && !reversedFirst) {
            // On a member that runs the other way or has other axes, the
            // places are mirrored and the components turned as for a piece.
            for (const shell::ElementReplacement& r :
                 node ? std::vector<shell::ElementReplacement>{} : carry.mergedOnto) {
                if (r.parent == label) {
                    std::vector<std::string> out = ToPieces(keyword, upper, f, r, line, dropped);
                    if (out.empty()) {
                        dropped.push_back(line);
                    }
                    return OnSinceMerge(std::move(out), line, carry, m, dropped);
                }
            }
            std::vector<std::string> g = f;
            g[0] = std::to_string(kept);
            if (node) {
                return {Joined(keyword, g)};
            }
            return OnSinceMerge({Joined(keyword, g)}, line, carry, m, dropped);
        }
    }
    if (node) {
        return {raw};
    }
    for (std::size_t k = 0; k < carry.replaced.size(); ++k) {
        const shell::ElementReplacement& r = carry.replaced[k];
        if (r.parent == label) {
            // A piece taken away, merged or replaced since passes its share
            // on as its own load would go.
            LabelCarry rest = carry;
            PassOn(rest, k);
            shell::ElementReplacement whole = r;
            if (upper == "FP") {
                TakeInDividedPieces(f, whole, rest);
            }
            const std::vector<std::string> pieces = ToPieces(keyword, upper, f, whole, line, dropped);
            if (pieces.empty()) {
                dropped.push_back(line);
                return {};
            }
            std::vector<std::string> out;
            for (const std::string& p : pieces) {
                for (std::string& q : CarryLoadLine(p, rest, dropped)) {
                    out.push_back(std::move(q));
                }
            }
            return out;
        }
    }
    return {raw};
}

std::optional<std::array<float, 3>> NodeNatural(std::int16_t type, int count, int k)
{
    const Shape shape = ShapeOf(type, count);
    const bool placed = shape == Shape::Hexahedron ? type == 70 && count == 8
                        : shape == Shape::Tetrahedron
                            ? count == 4 || count == 10
                            : type >= 30 && (count == 3 || count == 4 || count == 6 || count == 8);
    if (!placed || k < 1 || k > count) {
        return std::nullopt;
    }
    return PositionAt(shape, count, k);
}

namespace {

// The lines of the case files `paths` that `carry` drops, as "<file>:
// <line>" texts after `named`; with `everyChange`, each line it would move,
// divide or drop, as written.
std::vector<std::string> DroppedLines(const std::vector<std::string>& paths, const LabelCarry& carry,
                                      std::vector<std::string> named, bool everyChange = false)
{
    try {
        for (const std::string& path : paths) {
            common::TextReader in(path);
            const std::string name = std::filesystem::path(path).filename().string();
            while (auto line = in.ReadLine()) {
                std::vector<std::string> dropped;
                const std::vector<std::string> now = CarryLoadLine(*line, carry, dropped);
                if (everyChange) {
                    if (!dropped.empty() || now.size() != 1 || now.front() != *line) {
                        named.push_back(name + ": " + common::Trim(*line));
                    }
                    continue;
                }
                for (const std::string& d : dropped) {
                    named.push_back(name + ": " + d);
                }
            }
        }
    } catch (const std::exception& e) {
        named.push_back(e.what());
    }
    return named;
}

}  // namespace

std::vector<std::string> LoadsNotCarried(const model::ModelStore& s, const LabelCarry& carry)
{
    if (carry.Empty()) {
        return {};
    }
    std::vector<std::string> problems;
    const std::vector<std::string> paths = CaseFilesInUse(s, problems);
    return DroppedLines(paths, carry, std::move(problems));
}

std::vector<std::string> LoadsLeftUnlisted(const model::ModelStore& s, const LabelCarry& carry)
{
    return carry.Empty() ? std::vector<std::string>{}
                         : DroppedLines(UnlistedCaseFiles(s.ModelPath, int(s.MaxNamedSets)), carry, {}, true);
}

CodeLoadLines ReadCodeLoadLines(const model::ModelStore& s)
{
    CodeLoadLines cases;
    try {
        std::vector<char> finiteNodes;
        const common::CaseModelView view = CaseView(s, &finiteNodes);
        for (const std::string& path : CaseFilesInUse(s, cases.problems)) {
            std::vector<std::string> lines;
            common::TextReader in(path);
            while (auto line = in.ReadLine()) {
                lines.push_back(std::move(*line));
            }
            const std::string name = std::filesystem::path(path).filename().string();
            for (common::CaseLine& c : common::ReadCaseLines(lines, view)) {
                const std::string& key = c.Fields.Keyword;
                if (c.Verdict == common::CaseVerdict::Taken &&
                    (key == "PUDL" || key == "PTEMP" || key == "PPRESS")) {
                    cases.lines.push_back({name, common::Trim(c.Text), std::move(c.Fields)});
                }
            }
        }
    } catch (const std::exception& e) {
        cases.problems.push_back(e.what());
    }
    return cases;
}

std::vector<std::string> CodeLoadsOfMember(const CodeLoadLines& cases, int element, int code, double length,
                                           const std::array<double, 3>& cosines)
{
    std::vector<std::string> named;
    if (code < 1) {
        return named;
    }
    named = cases.problems;
    for (const CodeLoadLine& l : cases.lines) {
        const auto& v = l.fields.Value;
        if (v[1] != std::optional<double>(code)) {
            continue;
        }
        std::string text = l.file + ": " + l.text + " (element " + std::to_string(element);
        const int axis = v[2] ? int(std::fabs(*v[2])) : 0;
        if (l.fields.Keyword == "PUDL" && v[3] && axis >= 1 && axis <= 3) {
            // Projected: the length across the load's direction.
            const double c = cosines[std::size_t(axis - 1)];
            const double across = *v[2] < 0 ? std::sqrt(std::max(0.0, 1 - c * c)) : 1.0;
            const double force = *v[3] * length * across;
            text += ": " + common::Format(force, "0.0") + " in " + "XYZ"[axis - 1];
        }
        named.push_back(text + ")");
    }
    return named;
}

std::vector<std::vector<std::string>> NodeLoadsNotCarried(const model::ModelStore& s,
                                                          const std::vector<std::int16_t>& nodes)
{
    std::vector<std::vector<std::string>> named(nodes.size());
    LabelCarry carry;
    std::map<long, std::vector<std::size_t>> at;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i] != 0) {
            carry.deletedNodes.push_back(nodes[i]);
            at[nodes[i]].push_back(i);
        }
    }
    if (carry.Empty()) {
        return named;
    }
    // A case that cannot be read is named for every node, as each node's
    // own look at the cases would name it.
    const auto everywhere = [&](const std::string& problem) {
        for (const auto& [label, rows] : at) {
            for (const std::size_t i : rows) {
                named[i].push_back(problem);
            }
        }
    };
    std::vector<std::string> problems;
    const std::vector<std::string> files = CaseFilesInUse(s, problems);
    for (const std::string& p : problems) {
        everywhere(p);
    }
    try {
        for (const std::string& path : files) {
            common::TextReader in(path);
            const std::string name = std::filesystem::path(path).filename().string();
            while (auto line = in.ReadLine()) {
                std::vector<std::string> dropped;
                CarryLoadLine(*line, carry, dropped);
                if (dropped.empty()) {
                    continue;
                }
                // Only node records go under deleted nodes: the node is the
                // record's first field.
                const std::vector<std::string> f = FieldsOf(common::Trim(*line));
                const std::optional<double> v = f.empty() ? std::nullopt : common::ReadNumberField(f[0]);
                const auto rows = v ? at.find(long(*v)) : at.end();
                if (rows == at.end()) {
                    continue;
                }
                for (const std::size_t i : rows->second) {
                    for (const std::string& d : dropped) {
                        named[i].push_back(name + ": " + d);
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        everywhere(e.what());
    }
    return named;
}

namespace {

// The lines the save writes for `line` under `onSaved` (a carry measured on
// the saved lengths, OnSavedLengths); the lines it drops are added to `gone`.
std::vector<std::string> SavedLines(const std::string& line, const LabelCarry& onSaved,
                                    std::vector<std::string>& gone)
{
    std::vector<std::string> now = CarryLoadLine(line, onSaved, gone);
    if (now != std::vector<std::string>{line}) {
        // The share of a piece a renumbering took away since (deleted, its
        // label gone with the map) has no label: it goes, named.
        const auto unlabelled = [](const std::string& l) {
            const std::vector<std::string> f = FieldsOf(common::Trim(l));
            return !f.empty() && common::ReadNumberField(f[0]) == 0.0;
        };
        std::copy_if(now.begin(), now.end(), std::back_inserter(gone), unlabelled);
        now.erase(std::remove_if(now.begin(), now.end(), unlabelled), now.end());
    }
    return now;
}

// "<file>: <line> (element <e>: <why>)" when the member load `text` lies off
// element `e` as it stands; empty otherwise.
std::string OffTheMemberNow(const model::ModelStore& s, const std::string& name, const std::string& text,
                            const std::map<long, std::int16_t>& members)
{
    if (common::KindOfLoadLine(text) != common::LoadLineKind::Record) {
        return {};
    }
    common::LoadRecordFields fields;
    if (!common::ReadLoadRecordFields(text, fields).empty() ||
        (fields.Keyword != "ED" && fields.Keyword != "EP") || !fields.Value[1]) {
        return {};
    }
    const auto member = members.find(long(*fields.Value[1]));
    if (member == members.end()) {
        return {};
    }
    const std::optional<model::ClearSpan> span = MemberSpanOf(s, member->second);
    if (!span) {
        return {};
    }
    const std::string why = common::MemberLoadPlaceFault(fields.Keyword, fields.Value[3], fields.Value[4],
                                                         span->length, span->shift);
    return why.empty()
               ? std::string()
               : name + ": " + text + " (element " + std::to_string(member->second) + ": " + why + ")";
}

// Each line the save `save` writes for the case files `paths` (the element
// map first, then the edits since the last save, each on its label then),
// handed to `take` with its file's name.
void EachLineAsSaved(const model::ModelStore& s, const std::vector<std::string>& paths,
                     const CasesAsSaved& save,
                     const std::function<void(const std::string& name, const std::string& line)>& take,
                     const std::vector<std::int16_t>& going = {})
{
    const std::vector<const char*> elementKeywords = RenumberedKeywords(1);
    const LabelCarry onSaved = OnSavedLengths(s, save.carry, going);
    for (const std::string& path : paths) {
        common::TextReader in(path);
        const std::string name = std::filesystem::path(path).filename().string();
        while (auto line = in.ReadLine()) {
            std::string mapped = *line;
            if (save.elementMap) {
                bool gone = false;
                mapped = RenumberLine(*line, elementKeywords, *save.elementMap, gone);
                if (gone) {
                    continue;
                }
            }
            std::vector<std::string> gone;
            const std::vector<std::string> written =
                save.carry.Empty() ? std::vector<std::string>{mapped} : SavedLines(mapped, onSaved, gone);
            for (const std::string& w : written) {
                take(name, common::Trim(w));
            }
        }
    }
}

}  // namespace

std::vector<std::string> MemberLoadsOffTheirMembers(const model::ModelStore& s,
                                                    const std::vector<MemberOnFile>& members,
                                                    const CasesAsSaved* save)
{
    std::map<long, std::int16_t> onFile, now;
    for (const MemberOnFile& m : members) {
        if (m.file != 0 && m.now != 0) {
            onFile.emplace(m.file, m.now);
        }
        if (m.now != 0) {
            now.emplace(m.now, m.now);
        }
    }
    if (save == nullptr ? onFile.empty() : now.empty()) {
        return {};
    }
    std::vector<std::string> named;
    const std::vector<std::string> inUse = CaseFilesInUse(s, named);
    try {
        if (save != nullptr) {
            EachLineAsSaved(s, inUse, *save, [&](const std::string& name, const std::string& w) {
                if (std::string off = OffTheMemberNow(s, name, w, now); !off.empty()) {
                    named.push_back(std::move(off));
                }
            });
        }
        // The case files the index does not list hold such lines too: no
        // save changes them, and they are named with the others as written.
        std::vector<std::string> files = UnlistedCaseFiles(s.ModelPath, int(s.MaxNamedSets));
        if (save == nullptr) {
            files.insert(files.begin(), inUse.begin(), inUse.end());
        }
        for (const std::string& path : files) {
            common::TextReader in(path);
            const std::string name = std::filesystem::path(path).filename().string();
            while (auto line = in.ReadLine()) {
                if (std::string off = OffTheMemberNow(s, name, common::Trim(*line), onFile); !off.empty()) {
                    named.push_back(std::move(off));
                }
            }
        }
    } catch (const std::exception& e) {
        named.push_back(e.what());
    }
    return named;
}

std::vector<std::string> LoadsOnAsSaved(const model::ModelStore& s, const std::vector<std::int16_t>& elements,
                                        const CasesAsSaved& save)
{
    std::vector<std::string> named;
    const std::vector<std::string> inUse = CaseFilesInUse(s, named);
    const std::vector<const char*> keywords = RenumberedKeywords(1);
    try {
        // The pieces taken away are measured as the save that finds them
        // gone names their lines.
        EachLineAsSaved(
            s, inUse, save,
            [&](const std::string& name, const std::string& w) {
                const std::size_t c = w.find(',');
                if (c == std::string::npos ||
                    std::find(keywords.begin(), keywords.end(),
                              common::UCase(common::Trim(w.substr(0, c)))) == keywords.end()) {
                    return;
                }
                const std::vector<std::string> f = FieldsOf(w);
                const std::optional<double> label = f.empty() ? std::nullopt : common::ReadNumberField(f[0]);
                if (label && std::find(elements.begin(), elements.end(), *label) != elements.end()) {
                    named.push_back(name + ": " + w);
                }
            },
            elements);
    } catch (const std::exception& e) {
        named.push_back(e.what());
    }
    return named;
}

std::vector<std::string> CarryLoadFiles(const model::ModelStore& s, const LabelCarry& carry,
                                        const std::vector<std::string>& leaveAlone,
                                        const LabelCarry& onOldLabels, std::vector<std::string>& dropped)
{
    std::vector<std::string> problems;
    if (carry.Empty() && onOldLabels.Empty()) {
        return problems;
    }
    const LabelCarry onSaved = OnSavedLengths(s, carry), oldOnSaved = OnSavedLengths(s, onOldLabels);
    const std::vector<std::string> files = CaseFilesInUse(s, problems);
    for (const std::string& path : files) {
        const bool stale = std::any_of(leaveAlone.begin(), leaveAlone.end(), [&path](const std::string& f) {
            return common::UCase(f) == common::UCase(path);
        });
        if (stale ? onOldLabels.Empty() : carry.Empty()) {
            continue;
        }
        const LabelCarry& lines = stale ? oldOnSaved : onSaved;
        // Such a case keeps its time, so that it still reads as older than
        // the renumbering map that waits for it.
        std::error_code timeError;
        const auto time = std::filesystem::last_write_time(path, timeError);
        const std::string name = std::filesystem::path(path).filename().string();
        RewriteCase(
            path,
            [&](const std::string& line) {
                std::vector<std::string> gone;
                std::vector<std::string> now = SavedLines(line, lines, gone);
                for (const std::string& g : gone) {
                    dropped.push_back(name + ": " + g);
                }
                return now;
            },
            problems);
        if (stale && !timeError) {
            std::filesystem::last_write_time(path, time, timeError);
        }
    }
    return problems;
}

std::vector<std::string> LoadsTakenAway(const model::ModelStore& s, int mode,
                                        const common::Array1<std::int16_t>& map)
{
    const std::vector<const char*> keywords = RenumberedKeywords(mode);
    std::vector<std::string> named;
    for (const std::string& path : CaseFilesInUse(s, named)) {
        const std::string name = std::filesystem::path(path).filename().string();
        try {
            common::TextReader in(path);
            while (auto line = in.ReadLine()) {
                bool gone = false;
                const std::string now = RenumberLine(*line, keywords, map, gone);
                if (gone) {
                    named.push_back(name + ": " + now);
                }
            }
        } catch (const std::exception& e) {
            named.push_back(e.what());
        }
    }
    return named;
}

std::vector<std::string> RenumberLoadFiles(const model::ModelStore& s, int mode,
                                           const common::Array1<std::int16_t>& map,
                                           std::vector<std::string>* dropped)
{
    const std::vector<const char*> keywords = RenumberedKeywords(mode);
    std::vector<std::string> problems;
    const std::vector<std::string> files = CaseFilesInUse(s, problems);
    for (const std::string& path : files) {
        const std::string name = std::filesystem::path(path).filename().string();
        try {
            common::TextReader in(path);
            common::TextWriter out(path);
            while (auto line = in.ReadLine()) {
                bool gone = false;
                const std::string now = RenumberLine(*line, keywords, map, gone);
                if (!gone) {
                    out.Line(now);
                } else if (dropped != nullptr) {
                    dropped->push_back(name + ": " + now);
                }
            }
            out.Commit();
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

}  // namespace loads
