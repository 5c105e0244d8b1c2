// Renumbering of the design files: the label fields of their record lines
// follow the renumbering maps; every other text stays as it was.
#include <cctype>
#include <functional>
#include <optional>
#include <utility>

#include "app/results/design_data.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace results {

namespace {

// The label at the start of a record's remaining text: an optional sign, the
// digits and a fraction, ended by a blank, a comma or any other character.
struct LabelToken {
    std::size_t length = 0;
    std::optional<std::int32_t> value;  // nothing when the text is no whole number ("2.5", "-")
};

LabelToken LeadingLabel(const std::string& r)
{
    std::size_t i = 0;
    if (i < r.size() && (r[i] == '-' || r[i] == '+')) {
        ++i;
    }
    while (i < r.size() && (std::isdigit(static_cast<unsigned char>(r[i])) || r[i] == '.')) {
        ++i;
    }
    LabelToken t;
    t.length = i;
    t.value = common::ReadWholeField(r.substr(0, i), -32768, 32767);
    return t;
}

class Renumbering {
public:
    Renumbering(const RenumberMap& map, std::string file, RenumberReport& report)
        : map_(map), file_(std::move(file)), report_(report)
    {
    }

    // The new label text of an old label: its own text while the map keeps
    // it; a label beyond the map keeps its text and is reported; a label the
    // map takes to 0 marks the line to go.
    std::string Mapped(long old, const std::string& text)
    {
        if (old < map_.Lo() || old > map_.Hi()) {
            report_.Unmapped.push_back(file_ + ": label " + std::to_string(old));
            return text;
        }
        const long now = map_[int(old)];
        if (now == old) {
            return text;
        }
        if (now == 0) {
            gone_ = true;
            return text;
        }
        ++mapped_;
        return std::to_string(now);
    }
    // A line whose labels all stay where they are (or lie beyond the map)
    // is kept as it was.
    std::optional<std::string> Line(const std::string& changed)
    {
        const bool any = mapped_ > 0;
        mapped_ = 0;
        return any ? std::optional<std::string>(changed) : std::nullopt;
    }
    // True once after a line that names a label the map takes to 0.
    bool TakeGone() { return std::exchange(gone_, false); }
    // r with its leading label replaced.
    std::string ReplaceLeading(const std::string& r)
    {
        const LabelToken t = LeadingLabel(r);
        if (t.length == 0) {
            return r;
        }
        // A label that is no whole number names no item: it is never rounded
        // onto one, but kept as written and reported.
        if (!t.value) {
            report_.Unmapped.push_back(file_ + ": \"" + r.substr(0, t.length) + "\" is no label");
            return r;
        }
        return Mapped(*t.value, r.substr(0, t.length)) + r.substr(t.length);
    }

private:
    const RenumberMap& map_;
    std::string file_;
    RenumberReport& report_;
    int mapped_ = 0;
    bool gone_ = false;
};

bool StartsWithNoCase(const std::string& line, const char* key)
{
    const std::string k(key);
    return line.size() >= k.size() && common::SameNameNoCase(line.substr(0, k.size()), k);
}

// The text after the first comma of r, blanks removed at both ends, and the
// text before it; without a comma the label's own end serves (records whose
// numbers stand apart by blanks only).
std::pair<std::string, std::string> SplitAfterLabel(const std::string& r)
{
    const std::size_t comma = r.find(',');
    const LabelToken t = LeadingLabel(r);
    const std::size_t cut = comma != std::string::npos && (t.length == 0 || comma >= t.length) &&
                                    common::Trim(r.substr(t.length, comma - t.length)).empty()
                                ? comma + 1
                                : t.length;
    return {r.substr(0, t.length), common::Trim(r.substr(cut))};
}

// Rewrites a file line by line; `change` gives the new text of a line or
// nullopt to keep it, and a line that names a label `rn` takes to 0 is left
// out (named in report.Dropped). The file is written whole through a
// temporary name, and only when a line changed; with `write` false nothing
// is written.
template <class F>
void RewriteLines(const common::fs::path& path, Renumbering& rn, RenumberReport& report, bool write,
                  F&& change)
{
    if (!common::FileExistsNoCase(path)) {
        return;
    }
    const common::fs::path found = common::ResolveNoCase(path);
    common::TextReader in(found);
    std::string text;
    bool changed = false;
    while (const std::optional<std::string> line = in.ReadLine()) {
        const std::optional<std::string> now = change(*line);
        if (rn.TakeGone()) {
            report.Dropped.push_back(found.filename().string() + ": " + common::Trim(*line));
            changed = true;
            continue;
        }
        changed = changed || now.has_value();
        text += (now ? *now : *line) + "\r\n";
    }
    if (write && changed) {
        common::WriteFileAtomic(found, text);
    }
}

}  // namespace

void RenumberMemberDesignFile(const std::string& modelPath, const RenumberMap& map, RenumberReport& report,
                              bool write)
{
    const std::string file = common::ModelFile(modelPath, ".ELN");
    Renumbering rn(map, file, report);
    RewriteLines(file, rn, report, write, [&](const std::string& line) -> std::optional<std::string> {
        if (!StartsWithNoCase(line, "ME")) {
            return std::nullopt;
        }
        const std::string r = common::Trim(line.size() > 3 ? line.substr(3) : "");
        return rn.Line(line.substr(0, std::min<std::size_t>(3, line.size())) + rn.ReplaceLeading(r));
    });
}

void RenumberJointDesignFiles(const std::string& modelPath, int mode, const RenumberMap& map,
                              RenumberReport& report, bool write)
{
    if (mode == 1 || mode == 2) {
        const std::string file = common::ModelFile(modelPath, ".ECI");
        Renumbering rn(map, file, report);
        RewriteLines(file, rn, report, write, [&](const std::string& line) -> std::optional<std::string> {
            if (!StartsWithNoCase(line, "CN")) {
                return std::nullopt;
            }
            const std::string prefix = line.substr(0, std::min<std::size_t>(3, line.size()));
            const std::string r = common::Trim(line.size() > 3 ? line.substr(3) : "");
            if (mode == 1) {
                return rn.Line(prefix + rn.ReplaceLeading(r));
            }
            const auto [element, rest] = SplitAfterLabel(r);
            return rn.Line(prefix + " " + element + ", " + rn.ReplaceLeading(rest));
        });
        return;
    }
    const std::string file = common::ModelFile(modelPath, ".UJClass");
    Renumbering rn(map, file, report);
    RewriteLines(file, rn, report, write, [&](const std::string& line) -> std::optional<std::string> {
        const bool chord = StartsWithNoCase(line, "JCH");
        if (!chord && !StartsWithNoCase(line, "JBC")) {
            return std::nullopt;
        }
        const std::string prefix = line.substr(0, std::min<std::size_t>(4, line.size()));
        const std::string r = common::Trim(line.size() > 4 ? line.substr(4) : "");
        if (mode == 3) {
            return rn.Line(prefix + rn.ReplaceLeading(r));
        }
        const auto [node, rest] = SplitAfterLabel(r);
        const std::string head = prefix.substr(0, 3) + ", " + node + ", ";
        if (!chord) {
            return rn.Line(head + rn.ReplaceLeading(rest));
        }
        // A chord line names two elements; the fields after them stay.
        const auto [first, after] = SplitAfterLabel(rest);
        const std::string a = rn.ReplaceLeading(first);
        return rn.Line(head + a + ", " + rn.ReplaceLeading(after));
    });
}

RenumberReport RenumberDesignFiles(const std::string& modelPath, const RenumberMap* nodeMap,
                                   const RenumberMap* elementMap, const RenumberMap* memberMap)
{
    RenumberReport report;
    if (nodeMap != nullptr) {
        RenumberJointDesignFiles(modelPath, 2, *nodeMap, report);
        RenumberJointDesignFiles(modelPath, 3, *nodeMap, report);
    }
    if (elementMap != nullptr) {
        const RenumberMap& members = memberMap != nullptr ? *memberMap : *elementMap;
        RenumberMemberDesignFile(modelPath, members, report);
        RenumberJointDesignFiles(modelPath, 1, members, report);
        RenumberJointDesignFiles(modelPath, 4, members, report);
    }
    return report;
}

void GiveJointEntriesToPieces(const std::string& modelPath,
                              const std::function<std::int16_t(std::int16_t, std::int16_t)>& heir)
{
    // The element text of `r` (from its start) with the heir at `node`.
    const auto handed = [&heir](const std::string& element, const std::string& node) {
        const LabelToken e = LeadingLabel(element), n = LeadingLabel(node);
        if (e.length == 0 || !e.value || !n.value) {
            return std::optional<std::string>();
        }
        const std::int16_t to = heir(std::int16_t(*e.value), std::int16_t(*n.value));
        return to == 0 ? std::optional<std::string>()
                       : std::optional<std::string>(std::to_string(to) + element.substr(e.length));
    };
    RenumberMap none(0, 0);
    RenumberReport report;
    Renumbering rn(none, "", report);
    RewriteLines(common::ModelFile(modelPath, ".ECI"), rn, report, true,
                 [&](const std::string& line) -> std::optional<std::string> {
                     if (!StartsWithNoCase(line, "CN")) {
                         return std::nullopt;
                     }
                     const std::string prefix = line.substr(0, std::min<std::size_t>(3, line.size()));
                     const std::string r = common::Trim(line.size() > 3 ? line.substr(3) : "");
                     const auto [element, rest] = SplitAfterLabel(r);
                     const std::optional<std::string> to = handed(element, rest);
                     return to ? std::optional<std::string>(prefix + *to + r.substr(element.size()))
                               : std::nullopt;
                 });
    RewriteLines(common::ModelFile(modelPath, ".UJClass"), rn, report, true,
                 [&](const std::string& line) -> std::optional<std::string> {
                     const bool chord = StartsWithNoCase(line, "JCH");
                     if (!chord && !StartsWithNoCase(line, "JBC")) {
                         return std::nullopt;
                     }
                     const std::string prefix = line.substr(0, std::min<std::size_t>(4, line.size()));
                     const std::string r = common::Trim(line.size() > 4 ? line.substr(4) : "");
                     const auto [node, rest] = SplitAfterLabel(r);
                     const auto [first, after] = SplitAfterLabel(rest);
                     const std::optional<std::string> a = handed(chord ? first : rest, node);
                     const std::optional<std::string> b =
                         chord ? handed(after, node) : std::optional<std::string>();
                     if (!a && !b) {
                         return std::nullopt;
                     }
                     const std::string head = prefix.substr(0, 3) + ", " + node + ", ";
                     if (!chord) {
                         return head + *a;
                     }
                     return head + a.value_or(first) + ", " + b.value_or(after);
                 });
}

}  // namespace results
