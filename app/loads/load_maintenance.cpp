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
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/text.h"

namespace loads {

namespace {

using model::ModelStore;

// The line with its label field renumbered, or the line as it is.
std::string RenumberLine(const std::string& raw, const std::vector<const char*>& keywords,
                         const common::Array1<std::int16_t>& map)
{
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
    std::int16_t old = 0;
    try {
        old = common::CInt(common::Val(rest.substr(0, c2)));
    } catch (const common::OverflowError&) {
        return line;
    }
    if (old < 1 || !map.InRange(old)) {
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

std::vector<std::string> RenumberLoadFiles(const model::ModelStore& s, int mode,
                                           const common::Array1<std::int16_t>& map)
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
    const auto index = ReadNamedSetIndex(s.ModelPath, kLoadCaseIndex, int(s.MaxNamedSets) + 1);
    for (int n = 0; n <= s.MaxNamedSets; ++n) {
        if (!index[std::size_t(n)].InUse()) {
            continue;
        }
        const std::string path = common::CaseFile(s.ModelPath, ".L", n);
        if (!common::FileExistsNoCase(path)) {
            continue;
        }
        try {
            common::TextReader in(path);
            common::TextWriter out(path);
            while (auto line = in.ReadLine()) {
                out.Line(RenumberLine(*line, keywords, map));
            }
            out.Commit();
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

void WriteOldLabelFiles(const std::string& modelPath, const std::vector<std::string>& files)
{
    const std::string list = common::ModelFile(modelPath, kOldLabelsExt);
    if (files.empty()) {
        if (common::FileExistsNoCase(list)) {
            common::DeleteFileNoCase(list);
        }
        return;
    }
    std::string text;
    for (const std::string& f : files) {
        text += f + "\r\n";
    }
    common::WriteFileAtomic(list, text);
}

std::vector<std::string> FilesWithOldLabels(const std::string& modelPath)
{
    const std::string list = common::ModelFile(modelPath, kOldLabelsExt);
    std::vector<std::string> stale;
    if (!common::FileExistsNoCase(list)) {
        return stale;
    }
    try {
        const std::filesystem::path found = common::ResolveNoCase(list);
        const auto listed = std::filesystem::last_write_time(found);
        common::TextReader in(found);
        while (const std::optional<std::string> line = in.ReadLine()) {
            const std::string path = common::Trim(*line);
            std::error_code ec;
            if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
                continue;
            }
            const auto written = std::filesystem::last_write_time(path, ec);
            if (!ec && written <= listed) {
                stale.push_back(path);
            }
        }
    } catch (const std::exception&) {
        // A list that cannot be read warns of nothing.
        return {};
    }
    return stale;
}

}  // namespace loads
