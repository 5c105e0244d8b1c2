#include "app/loads/load_maintenance.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/loads/combinations.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/text.h"

namespace loads {

namespace {

using model::ModelStore;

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

bool MergeCombinationCase(LoadContext& ctx, std::string_view commandLine)
{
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
        s.StdCaseRef.clear();
        // The merged case is written without load totals.
        ses.DialogResult = 0;
        WriteLoadCase(s, ses);
    } catch (const std::exception& e) {
        ctx.prompter.Message(e.what());
        ctx.prompter.Message("Load Case " + std::to_string(*target) + " not written");
        return false;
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

// A distributed load (fields: label, code, start, end, then the start and
// end values of three directions) over the pieces that hold part of it, each
// with its own start, end and values at them.
std::vector<std::string> SplitDistributed(const std::string& keyword, const std::vector<std::string>& f,
                                          const shell::ElementReplacement& r)
{
    const double start = FieldValue(f, 2);
    double end = FieldValue(f, 3);
    if (end == 0) {
        end = r.length;
    }
    std::vector<std::string> out;
    for (const shell::ElementPiece& p : r.pieces) {
        const double lo = std::max<double>(start, p.from), hi = std::min<double>(end, p.to);
        if (!(hi > lo)) {
            continue;
        }
        std::vector<std::string> g = f;
        g.resize(std::max<std::size_t>(g.size(), 10), "0");
        g[0] = std::to_string(p.label);
        g[2] = Number(lo - p.from);
        g[3] = Number(hi - p.from);
        for (std::size_t d = 0; d < 3; ++d) {
            const double vs = FieldValue(f, 4 + 2 * d), ve = FieldValue(f, 5 + 2 * d);
            auto at = [&](double x) {
                return end > start ? vs + (ve - vs) * (x - start) / (end - start) : vs;
            };
            g[4 + 2 * d] = Number(at(lo));
            g[5 + 2 * d] = Number(at(hi));
        }
        out.push_back(Joined(keyword, g));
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

// A face pressure is carried to a plate's pieces when it is even over the
// face, read as the preparation reads it: fields 4 to 7 are the pressures at
// points 1 to 4, and a point left blank or at 0 takes the pressure of point 1.
bool EvenPressure(const std::vector<std::string>& f)
{
    const float first = float(FieldValue(f, 3));
    for (std::size_t k = 4; k < 7; ++k) {
        const float v = float(FieldValue(f, k));
        if (v != 0.0f && v != first) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> ToPieces(const std::string& keyword, const std::string& upper,
                                  const std::vector<std::string>& f, const shell::ElementReplacement& r)
{
    const bool uniform = upper == "TEPR" || upper == "ESTR" || upper == "SEFO";
    switch (r.kind) {
        case shell::ReplacedKind::Line:
            if (uniform || upper == "UDL") {
                return ToEveryPiece(keyword, f, r);
            }
            if (upper == "ED") {
                return SplitDistributed(keyword, f, r);
            }
            if (upper == "EP") {
                const double d = FieldValue(f, 2);
                for (const shell::ElementPiece& p : r.pieces) {
                    if (d >= p.from && d <= p.to) {
                        std::vector<std::string> g = f;
                        g[0] = std::to_string(p.label);
                        g[2] = Number(d - p.from);
                        return {Joined(keyword, g)};
                    }
                }
            }
            return {};
        case shell::ReplacedKind::Surface:
            if (uniform || (upper == "FP" && EvenPressure(f))) {
                return ToEveryPiece(keyword, f, r);
            }
            return {};
        case shell::ReplacedKind::Solid:
            return uniform ? ToEveryPiece(keyword, f, r) : std::vector<std::string>{};
    }
    return {};
}

bool Holds(const std::vector<std::int16_t>& v, long l)
{
    return std::find(v.begin(), v.end(), l) != v.end();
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
        if (std::size_t(label) >= carry.couples.size() || carry.couples[std::size_t(label)] == label) {
            return {raw};
        }
        if (carry.couples[std::size_t(label)] == 0) {
            dropped.push_back(line);
            return {};
        }
        std::vector<std::string> g = f;
        g[0] = std::to_string(carry.couples[std::size_t(label)]);
        return {Joined(keyword, g)};
    }
    if (Holds(node ? carry.deletedNodes : carry.deletedElements, label)) {
        dropped.push_back(line);
        return {};
    }
    for (const auto& [gone, kept] : node ? carry.mergedNodes : carry.mergedElements) {
        if (gone == label) {
            std::vector<std::string> g = f;
            g[0] = std::to_string(kept);
            return {Joined(keyword, g)};
        }
    }
    if (node) {
        return {raw};
    }
    for (std::size_t k = 0; k < carry.replaced.size(); ++k) {
        const shell::ElementReplacement& r = carry.replaced[k];
        if (r.parent == label) {
            const std::vector<std::string> pieces = ToPieces(keyword, upper, f, r);
            if (pieces.empty()) {
                dropped.push_back(line);
                return {};
            }
            // A piece taken away, merged or replaced since passes its share
            // on as its own load would go.
            LabelCarry rest = carry;
            rest.replaced.erase(rest.replaced.begin() + std::ptrdiff_t(k));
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

std::vector<std::string> LoadsNotCarried(const model::ModelStore& s, const LabelCarry& carry)
{
    std::vector<std::string> named;
    if (carry.Empty()) {
        return named;
    }
    try {
        for (const std::string& path : CaseFilesInUse(s, named)) {
            common::TextReader in(path);
            const std::string name = std::filesystem::path(path).filename().string();
            while (auto line = in.ReadLine()) {
                std::vector<std::string> dropped;
                CarryLoadLine(*line, carry, dropped);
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

std::vector<std::string> CarryLoadFiles(const model::ModelStore& s, const LabelCarry& carry,
                                        const std::vector<std::string>& leaveAlone,
                                        std::vector<std::string>& dropped)
{
    std::vector<std::string> problems;
    if (carry.Empty()) {
        return problems;
    }
    const std::vector<std::string> files = CaseFilesInUse(s, problems);
    for (const std::string& path : files) {
        const bool stale = std::any_of(leaveAlone.begin(), leaveAlone.end(), [&path](const std::string& f) {
            return common::UCase(f) == common::UCase(path);
        });
        if (stale) {
            continue;
        }
        const std::string name = std::filesystem::path(path).filename().string();
        RewriteCase(
            path,
            [&](const std::string& line) {
                std::vector<std::string> gone;
                std::vector<std::string> now = CarryLoadLine(line, carry, gone);
                for (const std::string& g : gone) {
                    dropped.push_back(name + ": " + g);
                }
                return now;
            },
            problems);
    }
    return problems;
}

std::vector<std::string> RenumberLoadFiles(const model::ModelStore& s, int mode,
                                           const common::Array1<std::int16_t>& map,
                                           std::vector<std::string>* dropped)
{
    std::vector<const char*> keywords;
    if (mode == 2) {
        keywords = {"ND", "NF", "NT"};
    } else if (mode == 1) {
        keywords = {"ED", "EP", "FP", "UDL", "TEPR", "ESTR", "SEFO"};
    } else {
        throw std::invalid_argument("Renumbering mode " + std::to_string(mode) + " is not 1 or 2");
    }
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
