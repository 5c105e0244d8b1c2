#include "app/edit/label_carry.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/renumber.h"
#include "app/edit/renumber_maps.h"
#include "app/loads/group_sets.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/load_maintenance.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/restraints.h"
#include "app/results/design_data.h"
#include "app/session/session.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/records.h"
#include "common/text.h"

namespace edit {

namespace {

// A list of "<file>: <entry>" texts short enough for a message box on any
// screen: a short list whole; a long one as counts by file and kind ("lt.L1:
// 40 UDL"), the first few texts, and how many more.
std::string Listed(const std::vector<std::string>& items)
{
    constexpr std::size_t kWhole = 8, kGroups = 5, kFirst = 3;
    std::string t;
    if (items.size() <= kWhole) {
        for (const std::string& i : items) {
            t += i + "\r";
        }
        return t;
    }
    // The kind: the entry's first word (its keyword, "element", "ME").
    std::vector<std::pair<std::string, std::size_t>> groups;
    for (const std::string& i : items) {
        // "<file>: <entry>", where the file is one word.
        std::size_t colon = i.find(": ");
        if (colon != std::string::npos && i.substr(0, colon).find_first_of(" ,") != std::string::npos) {
            colon = std::string::npos;
        }
        const std::string file = colon == std::string::npos ? std::string() : i.substr(0, colon);
        const std::string entry = colon == std::string::npos ? i : i.substr(colon + 2);
        const std::string kind = common::Trim(entry.substr(0, entry.find_first_of(", ")));
        const std::string key = file.empty() ? kind : file + ": " + kind;
        auto g = std::find_if(groups.begin(), groups.end(), [&key](const auto& x) { return x.first == key; });
        if (g == groups.end()) {
            groups.emplace_back(key, 1);
        } else {
            ++g->second;
        }
    }
    for (std::size_t k = 0; k < groups.size() && k < kGroups; ++k) {
        const auto& [key, n] = groups[k];
        const std::size_t colon = key.rfind(": ");
        t += colon == std::string::npos
                 ? std::to_string(n) + " " + key + "\r"
                 : key.substr(0, colon + 2) + std::to_string(n) + " " + key.substr(colon + 2) + "\r";
    }
    if (groups.size() > kGroups) {
        t += "and " + std::to_string(groups.size() - kGroups) + " more files or kinds\r";
    }
    t += "The first of them:\r";
    for (std::size_t i = 0; i < kFirst; ++i) {
        t += items[i] + "\r";
    }
    t += "and " + std::to_string(items.size() - kFirst) + " more\r";
    return t;
}

// A paragraph of a notice: `heading` and the items listed, or nothing
// without items.
std::string Paragraph(const std::string& heading, const std::vector<std::string>& items)
{
    return items.empty() ? std::string() : heading + "\r" + Listed(items);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// The identity over 1..hi (at least up to every label of `gone`) with
// `gone` taken to 0.
common::Array1<std::int16_t> DropMap(int hi, const std::vector<std::int16_t>& gone)
{
    for (std::int16_t g : gone) {
        hi = std::max<int>(hi, g);
    }
    common::Array1<std::int16_t> map(0, std::max(hi, 0));
    for (int l = 1; l <= map.Hi(); ++l) {
        map[l] = std::int16_t(l);
    }
    for (std::int16_t g : gone) {
        if (map.InRange(g)) {
            map[g] = 0;
        }
    }
    return map;
}

// True when `path` is one of the files still on the labels before a
// renumbering: an edit's labels name other items there.
bool OnOldLabels(const std::filesystem::path& path, const std::vector<std::string>& stale)
{
    const std::string mine = common::UCase(path.string());
    return std::any_of(stale.begin(), stale.end(),
                       [&mine](const std::string& f) { return common::UCase(f) == mine; });
}

// The design entries of the labels `nodes` and `elements` take to 0 go, file
// by file, except from the design files still on the labels before a
// renumbering (`stale`): a label there names another member or joint, as
// in the load cases left as they are. A node label the map moves to another
// node carries its joint entries there. `member` false leaves the member
// design file alone (a replaced member's entry reaches its pieces through
// the save). Returns the lines that go ("<file>: <line>"), written only
// with `write`. With `onOldLabels` the maps name the labels of the files
// on old labels, and only those files are rewritten.
std::vector<std::string> DropDesignEntries(const std::string& modelPath, const results::RenumberMap* nodes,
                                           const results::RenumberMap* elements,
                                           const std::vector<std::string>& stale, bool member, bool write,
                                           bool onOldLabels = false)
{
    const auto current = [&](const char* ext) {
        const std::string path = common::ModelFile(modelPath, ext);
        return common::FileExistsNoCase(path) &&
               OnOldLabels(common::ResolveNoCase(path), stale) == onOldLabels;
    };
    const bool joints = current(".ECI"), classes = current(".UJClass");
    results::RenumberReport report;
    if (nodes != nullptr) {
        if (joints) {
            results::RenumberJointDesignFiles(modelPath, 2, *nodes, report, write);
        }
        if (classes) {
            results::RenumberJointDesignFiles(modelPath, 3, *nodes, report, write);
        }
    }
    if (elements != nullptr) {
        if (member && current(".ELN")) {
            results::RenumberMemberDesignFile(modelPath, *elements, report, write);
        }
        if (joints) {
            results::RenumberJointDesignFiles(modelPath, 1, *elements, report, write);
        }
        if (classes) {
            results::RenumberJointDesignFiles(modelPath, 4, *elements, report, write);
        }
    }
    // Without writing, a line both maps take away is found by each.
    std::vector<std::string> named;
    for (const std::string& d : report.Dropped) {
        if (std::find(named.begin(), named.end(), d) == named.end()) {
            named.push_back(d);
        }
    }
    return named;
}

// A replaced element one of whose pieces stands on its label (an arm a bend
// shortened): the label is not taken away, and what names it stays.
bool KeepsLabel(const shell::ElementReplacement& r)
{
    return std::any_of(r.pieces.begin(), r.pieces.end(),
                       [&r](const shell::ElementPiece& p) { return p.label == r.parent; });
}

// The labels of the pieces of `r` that take its group and design entries:
// uniform pieces not taken away since (`deleted`, taken away at `orders`)
// nor by a renumbering (label 0); a piece divided again by a later
// replacement of `replaced` gives way to that one's pieces, as its loads
// go. A label beyond the elements (a holding label) takes none.
std::vector<std::int16_t> HeirsOf(const std::vector<shell::ElementReplacement>& replaced,
                                  const shell::ElementReplacement& r,
                                  const std::vector<std::int16_t>& deleted,
                                  const std::vector<std::uint32_t>& orders, int elements)
{
    std::vector<std::int16_t> heirs;
    for (const shell::ElementPiece& p : r.pieces) {
        bool goneSince = false;
        for (std::size_t k = 0; k < deleted.size() && k < orders.size(); ++k) {
            goneSince = goneSince || (deleted[k] == p.label && orders[k] > r.order);
        }
        if (!p.uniform || goneSince || p.label == 0) {
            continue;
        }
        const auto again = std::find_if(
            replaced.begin(), replaced.end(),
            [&](const shell::ElementReplacement& x) { return x.parent == p.label && x.order > r.order; });
        if (again != replaced.end()) {
            const std::vector<std::int16_t> more = HeirsOf(replaced, *again, deleted, orders, elements);
            heirs.insert(heirs.end(), more.begin(), more.end());
        } else if (p.label <= elements) {
            heirs.push_back(p.label);
        }
    }
    return heirs;
}

// The joint entries (.ECI, .UJClass) of each member of `replaced` divided
// into pieces go, at each of its nodes, to the piece that ends there, so
// that the joint is designed as it was; an entry at a node no piece ends at
// is left for the save to drop. The files still on the labels before a
// renumbering are left alone.
void GiveJointEntries(const model::ModelStore& st, const std::vector<shell::ElementReplacement>& replaced,
                      const std::vector<std::int16_t>& deleted, const std::vector<std::uint32_t>& orders,
                      const std::vector<std::string>& stale)
{
    for (const char* ext : {".ECI", ".UJClass"}) {
        const std::string path = common::ModelFile(st.ModelPath, ext);
        if (common::FileExistsNoCase(path) && OnOldLabels(common::ResolveNoCase(path), stale)) {
            return;
        }
    }
    results::GiveJointEntriesToPieces(st.ModelPath, [&](std::int16_t element, std::int16_t node) {
        for (const shell::ElementReplacement& r : replaced) {
            if (r.parent != element || r.kind != shell::ReplacedKind::Line || KeepsLabel(r)) {
                continue;
            }
            for (const std::int16_t p : HeirsOf(replaced, r, deleted, orders, st.ElementCount)) {
                if (st.ElemNode1.InRange(p) && (st.ElemNode1[p] == node || st.ElemNode2[p] == node)) {
                    return p;
                }
            }
        }
        return std::int16_t(0);
    });
}

// The member design entry ("ME" line of .ELN) of each replaced element goes
// to every piece that has none of its own and is taken from the parent's
// label, so that the pieces are designed as the member was and no entry is
// left on the freed label. The file is left alone when it is still on the
// labels before a renumbering. A piece whose label was taken away after the
// replacement (`deleted`, taken away at `orders`) takes none: an item that
// took the label since is another. Returns the file, named with the cause,
// when it could not be rewritten.
std::vector<std::string> CopyMemberEntries(const std::string& modelPath, int elements,
                                           const std::vector<shell::ElementReplacement>& replaced,
                                           const std::vector<std::string>& stale,
                                           const std::vector<std::int16_t>& deleted,
                                           const std::vector<std::uint32_t>& orders)
{
    const std::string path = common::ModelFile(modelPath, ".ELN");
    if (replaced.empty() || !common::FileExistsNoCase(path) ||
        OnOldLabels(common::ResolveNoCase(path), stale)) {
        return {};
    }
    // The label of an "ME" line and where it ends; 0 for any other line.
    const auto labelOf = [](const std::string& line, std::size_t& end) -> long {
        if (line.size() < 3 || common::UCase(line.substr(0, 2)) != "ME") {
            return 0;
        }
        std::size_t i = 3;
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        const std::size_t first = i;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            ++i;
        }
        end = i;
        return i == first || i - first > 5 ? 0 : std::stol(line.substr(first, i - first));
    };
    const std::filesystem::path resolved = common::ResolveNoCase(path);
    try {
        std::vector<std::string> lines;
        std::vector<long> held;
        {
            common::TextReader in(resolved);
            while (const std::optional<std::string> line = in.ReadLine()) {
                std::size_t end = 0;
                const long label = labelOf(*line, end);
                // A parent's own line is handed on below, also to a piece
                // on its label (an arm a bend shortened).
                if (label != 0 &&
                    std::none_of(replaced.begin(), replaced.end(),
                                 [label](const shell::ElementReplacement& x) { return x.parent == label; })) {
                    held.push_back(label);
                }
                lines.push_back(*line);
            }
        }
        std::string text;
        bool changed = false;
        for (const std::string& l : lines) {
            std::size_t end = 0;
            const long label = labelOf(l, end);
            const auto r =
                std::find_if(replaced.begin(), replaced.end(),
                             [label](const shell::ElementReplacement& x) { return x.parent == label; });
            if (label == 0 || r == replaced.end()) {
                text += l + "\r\n";
                continue;
            }
            changed = true;
            for (const std::int16_t piece : HeirsOf(replaced, *r, deleted, orders, elements)) {
                if (std::find(held.begin(), held.end(), long(piece)) == held.end()) {
                    text += l.substr(0, 3) + " " + std::to_string(piece) + l.substr(end) + "\r\n";
                }
            }
        }
        if (changed) {
            common::WriteFileAtomic(resolved, std::string_view(text));
        }
    } catch (const std::exception& e) {
        return {resolved.filename().string() + ": " + e.what()};
    }
    return {};
}

// The group set files in use, resolved, but those on old labels (only
// those, with `onOldLabels`).
std::vector<std::filesystem::path> GroupSetsInUse(const model::ModelStore& st,
                                                  const std::vector<std::string>& stale,
                                                  bool onOldLabels = false)
{
    std::vector<std::filesystem::path> sets;
    const auto index =
        loads::ReadNamedSetIndex(st.ModelPath, loads::kGroupSetIndex, int(st.MaxNamedSets) + 1);
    for (int set = 1; set <= st.MaxNamedSets && std::size_t(set) < index.size(); ++set) {
        const std::string path = common::CaseFile(st.ModelPath, ".G", set);
        if (index[std::size_t(set)].InUse() && common::FileExistsNoCase(path) &&
            OnOldLabels(common::ResolveNoCase(path), stale) == onOldLabels) {
            sets.push_back(common::ResolveNoCase(path));
        }
    }
    return sets;
}

// The element group and colour entries (kinds 1 and 4) of each replaced
// element go to every piece that has no entry of that kind of its own, in
// every group set in use but those on old labels, so that the pieces stand
// in the groups the member stood in; the parent's line goes. A piece whose
// label was taken away after the replacement (`deleted`, at `orders`) takes
// none. Returns each set file, named with the cause, that could not be
// rewritten.
std::vector<std::string> CopyGroupEntries(const model::ModelStore& st,
                                          const std::vector<shell::ElementReplacement>& replaced,
                                          const std::vector<std::string>& stale,
                                          const std::vector<std::int16_t>& deleted,
                                          const std::vector<std::uint32_t>& orders)
{
    std::vector<std::string> failed;
    if (replaced.empty()) {
        return failed;
    }
    const auto parentOf = [&replaced](long label) {
        return std::find_if(replaced.begin(), replaced.end(),
                            [label](const shell::ElementReplacement& r) { return r.parent == label; });
    };
    std::vector<std::filesystem::path> sets;
    try {
        sets = GroupSetsInUse(st, stale);
    } catch (const std::exception& e) {
        return {e.what()};
    }
    for (const std::filesystem::path& resolved : sets) {
        try {
            std::vector<std::string> lines;
            std::vector<std::pair<long, long>> held;  // kind, item of the pieces' own lines
            {
                common::TextReader in(resolved);
                while (const std::optional<std::string> line = in.ReadLine()) {
                    const auto v = lines.empty() ? std::nullopt : loads::ParseGroupLine(*line);
                    if (v && parentOf((*v)[1]) == replaced.end()) {
                        held.emplace_back((*v)[0], (*v)[1]);
                    }
                    lines.push_back(*line);
                }
            }
            std::string text;
            bool changed = false;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const auto v = i == 0 ? std::nullopt : loads::ParseGroupLine(lines[i]);
                const long kind = v ? (*v)[0] : 0;
                const auto r = v ? parentOf((*v)[1]) : replaced.end();
                if ((kind != loads::kGroupElement && kind != loads::kGroupElementColour) ||
                    r == replaced.end()) {
                    text += lines[i] + "\r\n";
                    continue;
                }
                changed = true;
                for (const std::int16_t piece :
                     HeirsOf(replaced, *r, deleted, orders, int(st.ElementCount))) {
                    if (std::find(held.begin(), held.end(), std::pair<long, long>(kind, piece)) ==
                        held.end()) {
                        text += loads::GroupLine(int(kind), piece, int((*v)[2])) + "\r\n";
                    }
                }
            }
            if (changed) {
                common::WriteFileAtomic(resolved, std::string_view(text));
            }
        } catch (const std::exception& e) {
            failed.push_back(resolved.filename().string() + ": " + e.what());
        }
    }
    return failed;
}

// True when the files on old labels were left by a node renumbering alone
// and no element map waits for them: they name elements by their labels
// now. A list that does not say so may hold files an element renumbering
// of an earlier session left, whose map is gone: their element labels are
// not known.
bool ElementLabelsCurrent(const model::ModelStore& st)
{
    return common::OldLabelsOfNodesOnly(st.ModelPath) &&
           !common::FileExistsNoCase(common::ModelFile(st.ModelPath, kElementMapExt));
}

// The map the joint design files on old labels take for the nodes of
// `onOld` (by those files' labels, as OnOldLabelsCarry gives them): a
// deleted node's entries go, a merged node's follow the element ends to the
// node kept.
common::Array1<std::int16_t> OldLabelJointMap(const model::ModelStore& st, const loads::LabelCarry& onOld)
{
    std::vector<std::int16_t> gone = onOld.deletedNodes;
    for (const auto& m : onOld.mergedNodes) {
        gone.push_back(m.first);
    }
    auto joints = DropMap(st.NodeCount, gone);
    for (const auto& [g, kept] : onOld.mergedNodes) {
        joints[g] = kept;
    }
    return joints;
}

// The node entries the joint design files on old labels lose with the
// nodes of `onOld`, named before the edit as the save takes them.
std::vector<std::string> OldLabelJointEntriesOf(const model::ModelStore& st, const loads::LabelCarry& onOld)
{
    if (onOld.deletedNodes.empty() && onOld.mergedNodes.empty()) {
        return {};
    }
    try {
        const std::vector<std::string> stale = common::FilesWithOldLabels(st.ModelPath);
        if (stale.empty()) {
            return {};
        }
        const auto joints = OldLabelJointMap(st, onOld);
        return DropDesignEntries(st.ModelPath, &joints, nullptr, stale, true, false, true);
    } catch (const std::exception& e) {
        return {e.what()};
    }
}

// The design entries that go with the deleted nodes and elements (and, from
// the joint files only, with the replaced elements), named before the edit:
// labels as the files hold them.
std::vector<std::string> DesignEntriesOf(const model::ModelStore& st, const std::vector<std::int16_t>& nodes,
                                         const std::vector<std::int16_t>& elements,
                                         const std::vector<std::int16_t>& replaced = {})
{
    std::vector<std::string> named;
    try {
        const std::vector<std::string> stale = common::FilesWithOldLabels(st.ModelPath);
        // Joint files a node renumbering alone left name elements by their
        // labels now: the elements' entries go from them as the save takes
        // them, the nodes' stay named by the labels there.
        const std::vector<std::string> staleElements =
            ElementLabelsCurrent(st) ? std::vector<std::string>{} : stale;
        const auto nodeMap = DropMap(st.NodeCount, nodes), elementMap = DropMap(st.ElementCount, elements);
        if (staleElements == stale) {
            named = DropDesignEntries(st.ModelPath, nodes.empty() ? nullptr : &nodeMap,
                                      elements.empty() ? nullptr : &elementMap, stale, true, false);
        } else {
            named = DropDesignEntries(st.ModelPath, nodes.empty() ? nullptr : &nodeMap, nullptr, stale, true,
                                      false);
            for (const std::string& d :
                 DropDesignEntries(st.ModelPath, nullptr, elements.empty() ? nullptr : &elementMap,
                                   staleElements, true, false)) {
                if (std::find(named.begin(), named.end(), d) == named.end()) {
                    named.push_back(d);
                }
            }
        }
        if (!replaced.empty()) {
            const auto parents = DropMap(st.ElementCount, replaced);
            Append(named, DropDesignEntries(st.ModelPath, nullptr, &parents, staleElements, false, false));
        }
    } catch (const std::exception& e) {
        named.push_back(e.what());
    }
    return named;
}

// The entries of the group sets in use (but those on old labels; only
// those, with `onOldLabels`) that name the nodes and elements of `nodes` and
// `elements`, each with its line and named as "node 4 in group 2": what goes
// from the sets with those items. A set that cannot be read is named (with
// no file). `leftOld`, when given, stands for the files on old labels.
std::vector<shell::NamedRemoval> GroupEntriesOf(const model::ModelStore& st,
                                                const std::vector<std::int16_t>& nodes,
                                                const std::vector<std::int16_t>& elements,
                                                const std::vector<std::int16_t>& couples = {},
                                                bool onOldLabels = false,
                                                const std::vector<std::string>* leftOld = nullptr)
{
    const std::vector<std::string> stale = leftOld ? *leftOld : common::FilesWithOldLabels(st.ModelPath);
    std::vector<shell::NamedRemoval> named;
    if (nodes.empty() && elements.empty() && couples.empty()) {
        return named;
    }
    auto holds = [](const std::vector<std::int16_t>& v, long l) {
        return std::find(v.begin(), v.end(), l) != v.end();
    };
    try {
        for (const std::filesystem::path& path : GroupSetsInUse(st, stale, onOldLabels)) {
            const std::string name = path.filename().string();
            common::TextReader in(path);
            in.ReadLine();  // the title
            while (const std::optional<std::string> line = in.ReadLine()) {
                const auto v = loads::ParseGroupLine(*line);
                if (!v) {
                    continue;
                }
                const long kind = (*v)[0], item = (*v)[1];
                if ((kind == loads::kGroupNode && holds(nodes, item)) ||
                    ((kind == loads::kGroupElement || kind == loads::kGroupElementColour) &&
                     holds(elements, item)) ||
                    (kind == loads::kGroupCouple && holds(couples, item))) {
                    named.push_back({name, *line, loads::GroupEntryWords(kind, item, (*v)[2]),
                                     shell::kGroupEntriesRemovedHeading});
                }
            }
        }
    } catch (const std::exception& e) {
        named.push_back({"", "", e.what(), shell::kGroupEntriesRemovedHeading});
    }
    return named;
}

// Each removal as "<file>: <entry>" (the entry alone without a file).
std::vector<std::string> Texts(const std::vector<shell::NamedRemoval>& removed)
{
    std::vector<std::string> texts;
    for (const shell::NamedRemoval& r : removed) {
        texts.push_back(r.file.empty() ? r.text : r.file + ": " + r.text);
    }
    return texts;
}

// The entries of the group sets in use that name `nodes`, `elements` and
// `couples`, as "<file>: node 4 in group 2" texts (GroupEntriesOf).
std::vector<std::string> GroupMembersOf(const model::ModelStore& st, const std::vector<std::int16_t>& nodes,
                                        const std::vector<std::int16_t>& elements,
                                        const std::vector<std::int16_t>& couples = {})
{
    return Texts(GroupEntriesOf(st, nodes, elements, couples));
}

// The "<file>: <line>" texts of lines taken out of their files as they
// stood, each named under `heading`.
std::vector<shell::NamedRemoval> LinesRemoved(const std::vector<std::string>& texts, const char* heading)
{
    std::vector<shell::NamedRemoval> removed;
    for (const std::string& t : texts) {
        const std::size_t colon = t.find(": ");
        if (colon == std::string::npos) {
            removed.push_back({"", "", t, heading});
        } else {
            removed.push_back({t.substr(0, colon), t.substr(colon + 2), t.substr(colon + 2), heading});
        }
    }
    return removed;
}

// The file names of the load cases still on the labels before a renumbering
// the user chose not to carry into them: an edit's current labels name other
// items there, so nothing is taken from them, and the analysis asks before
// it runs one.
std::vector<std::string> CasesOnOldLabels(const model::ModelStore& st)
{
    std::vector<std::string> names;
    for (const std::string& f : common::CasesWithOldLabels(st.ModelPath)) {
        names.push_back(std::filesystem::path(f).filename().string());
    }
    return names;
}

// `named` ("<file>: <line>" texts) without the lines of the cases on old
// labels (but those of `going`, which go from them all the same), followed
// by a text naming those cases as left as they are.
std::vector<std::string> WithoutCasesOnOldLabels(const model::ModelStore& st, std::vector<std::string> named,
                                                 const std::vector<std::string>& going = {})
{
    const std::vector<std::string> stale = CasesOnOldLabels(st);
    if (stale.empty()) {
        return named;
    }
    const auto onOld = [&stale](const std::string& n) {
        return std::any_of(stale.begin(), stale.end(), [&n](const std::string& f) {
            return common::UCase(n).rfind(common::UCase(f) + ": ", 0) == 0;
        });
    };
    named.erase(std::remove_if(named.begin(), named.end(),
                               [&](const std::string& n) {
                                   return onOld(n) && std::find(going.begin(), going.end(), n) == going.end();
                               }),
                named.end());
    for (const std::string& g : going) {
        if (onOld(g) && std::find(named.begin(), named.end(), g) == named.end()) {
            named.push_back(g);
        }
    }
    std::string left =
        "Load cases left as they are, on the labels before a renumbering (the analysis asks before it runs "
        "them):";
    for (const std::string& f : stale) {
        left += " " + f;
    }
    named.push_back(left);
    return named;
}

// The deletions and merges of nodes and the deletions of couples (`nodes`,
// `merged` by their labels now, `couples` as the load cases name them) as
// the files left on the labels before a renumbering name their items: a
// couple by its label in the other files, a node by the label a node map
// that waits started from (by its label now when none waits: an element
// renumbering moves no node). A node merged into one such a file cannot
// name counts there as deleted.
loads::LabelCarry OnOldLabelsCarry(const shell::Session& s, const std::vector<std::int16_t>& nodes,
                                   const std::vector<std::pair<std::int16_t, std::int16_t>>& merged,
                                   const std::vector<std::int16_t>& couples)
{
    loads::LabelCarry onOld;
    onOld.deletedCouples = couples;
    for (const std::int16_t n : nodes) {
        if (const std::int16_t l = MapStartLabel(s, true, n); l != 0) {
            onOld.deletedNodes.push_back(l);
        }
    }
    for (const auto& [gone, kept] : merged) {
        const std::int16_t g = MapStartLabel(s, true, gone), k = MapStartLabel(s, true, kept);
        if (g != 0 && k != 0) {
            onOld.mergedNodes.emplace_back(g, k);
        } else if (g != 0) {
            onOld.deletedNodes.push_back(g);
        }
    }
    return onOld;
}

// The edits of `carry` (nodes by their labels now, elements and couples as
// the cases in use name them) as the files left on the labels before a
// renumbering take them: the nodes and couples as OnOldLabelsCarry gives
// them, and, where those files name elements by their labels now
// (`elementsCurrent`, ElementLabelsCurrent), every element edit; none
// otherwise, since a label there may name another element.
loads::LabelCarry CarryOnOldLabels(const shell::Session& s, const loads::LabelCarry& carry,
                                   bool elementsCurrent)
{
    const loads::LabelCarry nodesOnOld =
        OnOldLabelsCarry(s, carry.deletedNodes, carry.mergedNodes, carry.deletedCouples);
    loads::LabelCarry onOld;
    if (elementsCurrent) {
        onOld = carry;
        onOld.unloadedNodes.clear();
        for (const std::int16_t n : carry.unloadedNodes) {
            if (const std::int16_t l = MapStartLabel(s, true, n); l != 0) {
                onOld.unloadedNodes.push_back(l);
            }
        }
    }
    onOld.deletedNodes = nodesOnOld.deletedNodes;
    onOld.mergedNodes = nodesOnOld.mergedNodes;
    onOld.couples = carry.couples;
    onOld.deletedCouples = carry.deletedCouples;
    return onOld;
}

// What a notice names of the loads `carry` drops (`named`, as
// LoadsNotCarried names them for the cases in use): the lines of the cases
// still on the labels before a renumbering go out but those the same edits
// take from them (CarryOnOldLabels, with the nodes of `carry` by their
// labels now), and those cases are named as left (WithoutCasesOnOldLabels).
std::vector<std::string> NamedBesideCasesOnOldLabels(const shell::Session& s, std::vector<std::string> named,
                                                     const loads::LabelCarry& carry)
{
    const loads::LabelCarry onOld = CarryOnOldLabels(s, carry, ElementLabelsCurrent(s.store));
    const std::vector<std::string> going =
        onOld.Empty() ? std::vector<std::string>{} : loads::LoadsNotCarried(s.store, onOld);
    if (named.empty() && going.empty()) {
        return named;
    }
    return WithoutCasesOnOldLabels(s.store, std::move(named), going);
}

}  // namespace

std::string OffsetsNotice(const std::vector<std::string>& released, const std::string& what,
                          const std::string& coupleAxes)
{
    // An element's own offsets (named without axes) go with the member
    // written over its label; the rest took their axes from it.
    std::vector<std::string> named, own;
    for (const std::string& t : released) {
        (t.rfind("Offset ", 0) == 0 && t.find(": axes of ") == std::string::npos ? own : named).push_back(t);
    }
    const std::string ownText =
        Paragraph("These offsets belonged to the members written over, and are removed with them:", own);
    if (named.empty()) {
        return ownText;
    }
    const auto any = [&named](const char* start) {
        return std::any_of(named.begin(), named.end(),
                           [start](const std::string& t) { return t.rfind(start, 0) == 0; });
    };
    const bool offsets = any("Offset "), couples = any("Couple ");
    std::string heading = std::string("These ") +
                          (offsets && couples ? "offsets and couples"
                           : couples          ? "couples"
                                              : "offsets") +
                          " take their axes from the " + what + " elements: ";
    if (!couples) {
        heading += "the reference goes and each is kept in global axes where it stands:";
    } else if (!offsets) {
        heading += "each takes " + coupleAxes + ":";
    } else {
        heading +=
            "each offset's reference goes and it is kept in global axes where it stands; each couple "
            "takes " +
            coupleAxes + ":";
    }
    return JoinedNotices(Paragraph(heading, named), ownText);
}

std::vector<std::string> OffsetsOnAxesOf(const model::ModelStore& st,
                                         const std::vector<std::int16_t>& elements)
{
    std::vector<std::string> named;
    for (int k = 1; k <= st.CoupleCount && k <= st.CoupleF1.Hi(); ++k) {
        if (st.CoupleNode2[k] != 0 &&
            std::find(elements.begin(), elements.end(), st.CoupleF1[k]) != elements.end()) {
            named.push_back(model::CoupleAxesText(k, st.CoupleF1[k]));
        }
    }
    try {
        model::EachOffset(st, [&](int item, const model::ElemOffsetRecord& r) {
            if (item <= st.ElementCount &&
                std::find(elements.begin(), elements.end(), item) != elements.end()) {
                return;
            }
            for (const auto& [end, ref] : {std::pair<int, int>{1, r.End1RefElem}, {2, r.End2RefElem}}) {
                if ((r.Code & end) != 0 &&
                    std::find(elements.begin(), elements.end(), ref) != elements.end()) {
                    named.push_back(model::OffsetText(st, item, end, ref));
                }
            }
        });
    } catch (const std::exception& e) {
        named.push_back(e.what());
    }
    return named;
}

namespace {

// The journal keeps each item a removal changes besides the one it takes away.
model::ItemTouched Journal(EditContext& c)
{
    return [&c](model::LabelKind kind, int label) {
        if (kind == model::LabelKind::Couple) {
            c.journal.JournalCouple(std::int16_t(label));
        } else if (kind == model::LabelKind::Node) {
            c.journal.JournalNode(std::int16_t(label));
        } else {
            c.journal.JournalElement(std::int16_t(label));
        }
    };
}

// The offsets and couples `r` released; what it could not change is shown.
std::vector<std::string> Told(EditContext& c, model::AxesReleased r)
{
    for (const std::string& f : r.failed) {
        c.s.prompter.Message(f, shell::kProduct, common::Icon::Exclamation);
    }
    return std::move(r.released);
}

}  // namespace

std::vector<std::string> ReleaseOffsetAxes(EditContext& c, std::int16_t element)
{
    return Told(c, model::ReleaseOffsetAxes(c.st, element, Journal(c)));
}

std::vector<std::string> ReleaseCoupleAxes(EditContext& c, std::int16_t element, std::int16_t heir)
{
    return Told(c, model::ReleaseCoupleAxes(c.st, element, heir, Journal(c)));
}

std::vector<std::string> RemoveElement(EditContext& c, std::int16_t element, std::int16_t heir)
{
    return Told(c, model::RemoveElement(c.st, element, Journal(c), heir));
}

std::vector<std::string> ReleaseElement(EditContext& c, std::int16_t element)
{
    return Told(c, model::ReleaseElement(c.st, element, Journal(c)));
}

std::string JoinedNotices(const std::string& a, const std::string& b)
{
    return a.empty() ? b : (b.empty() ? a : a + "\r" + b);
}

std::string AcceptQuestion(const std::string& notice)
{
    return notice.empty() ? std::string(kAcceptText) : std::string(kAcceptText) + "\r\r" + notice;
}

bool ReplacementAccepted(EditContext& c, bool stands, const std::string& notice)
{
    return !stands || c.s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                       common::Icon::None, common::Answer::Ok) == common::Answer::Ok;
}

namespace {

// What goes at the save with the nodes (true) and elements of `items` and
// the `couples` taken away: restraints, the loads of the cases in use, with
// `ownOffsets` the elements' and couples' own offsets, the group set entries
// and the design entries, each as the save names it.
// `carry`, which takes `elements` away, with the merges held for the save
// into those elements: the loads the merged items hand them go too.
loads::LabelCarry WithMergesInto(const shell::Session& s, loads::LabelCarry carry,
                                 const std::vector<std::int16_t>& elements)
{
    const std::vector<std::pair<std::int16_t, std::int16_t>> merged =
        s.PendingLabelEdits.StillMerged(s.store, false);
    const std::vector<std::uint32_t> orders = s.PendingLabelEdits.StillMergedOrders(s.store, false);
    for (std::size_t m = 0; m < merged.size() && m < orders.size(); ++m) {
        const auto [gone, kept] = merged[m];
        const std::int16_t goneInCases = FileLabel(s, false, gone), keptInCases = FileLabel(s, false, kept);
        if (goneInCases != 0 && keptInCases != 0 &&
            std::find(elements.begin(), elements.end(), kept) != elements.end()) {
            carry.mergedElements.emplace_back(goneInCases, keptInCases);
            carry.mergedElementOrders.push_back(orders[m]);
        }
    }
    // Taken away after every merge held.
    carry.deletedElementOrders.assign(carry.deletedElements.size(),
                                      std::numeric_limits<std::uint32_t>::max());
    return carry;
}

std::vector<std::string> GoingWith(const shell::Session& s,
                                   const std::vector<std::pair<bool, std::int16_t>>& items,
                                   const std::vector<std::int16_t>& couples, bool ownOffsets,
                                   std::vector<std::string>* leftUnlisted = nullptr)
{
    const model::ModelStore& st = s.store;
    loads::LabelCarry carry;
    for (const std::int16_t k : couples) {
        if (const std::int16_t inCases = CoupleFileLabel(s, k); inCases != 0) {
            carry.deletedCouples.push_back(inCases);
        }
    }
    std::vector<std::string> named;
    std::vector<std::int16_t> elements, nodes;
    for (const auto& [node, label] : items) {
        if (node) {
            nodes.push_back(label);
        }
        // The load cases name the items by the labels a renumbering map
        // waiting for the save started from.
        if (const std::int16_t inCases = FileLabel(s, node, label); inCases != 0) {
            (node ? carry.deletedNodes : carry.deletedElements).push_back(inCases);
        }
        if (node && model::FindRestraintEntry(st, label) != 0) {
            named.push_back("Restraint of node " + std::to_string(label));
        }
        if (!node) {
            elements.push_back(label);
        }
    }
    for (const std::string& l : loads::LoadsNotCarried(st, WithMergesInto(s, carry, elements))) {
        named.push_back(l);
    }
    if (leftUnlisted != nullptr) {
        *leftUnlisted = loads::LoadsLeftUnlisted(st, carry);
    }
    // A moved element keeps its label but not its own end offsets: they
    // belonged to the member that stood there, as do those of an element
    // another is written over.
    if (ownOffsets) {
        for (const std::int16_t e : elements) {
            Append(named, model::OwnOffsetTexts(st, e));
        }
        for (const std::int16_t k : couples) {
            Append(named, model::CoupleOwnOffsetTexts(st, k));
        }
    }
    // The cases and group sets on old labels lose the node and couple
    // entries all the same, and the element entries where only a node
    // renumbering left them.
    loads::LabelCarry onOld = OnOldLabelsCarry(s, nodes, {}, carry.deletedCouples);
    if (ElementLabelsCurrent(st)) {
        onOld.deletedElements = carry.deletedElements;
    }
    // A piece of a member divided since the save holds its share of the
    // member's loads only once the save writes them: named as written then.
    std::vector<std::int16_t> pieces;
    const std::vector<shell::ElementReplacement> divided = DivisionsAsNextSaved(s);
    for (const std::int16_t e : elements) {
        const auto pieceOf = [e](const shell::ElementReplacement& r) {
            return !r.reversal && r.parent != e &&
                   std::any_of(r.pieces.begin(), r.pieces.end(),
                               [e](const shell::ElementPiece& p) { return p.label == e; });
        };
        if (std::any_of(divided.begin(), divided.end(), pieceOf)) {
            pieces.push_back(e);
        }
    }
    if (!pieces.empty()) {
        std::string problem;
        if (const std::optional<loads::CasesAsSaved> save = CasesAsNextSaved(s, problem)) {
            Append(named, loads::LoadsOnAsSaved(st, pieces, *save));
        } else {
            named.push_back(problem);
        }
    }
    const std::vector<std::string> going = loads::LoadsNotCarried(st, onOld);
    if (!named.empty() || !carry.Empty()) {
        named = WithoutCasesOnOldLabels(st, named, going);
    }
    Append(named, GroupMembersOf(st, carry.deletedNodes, carry.deletedElements, carry.deletedCouples));
    Append(named,
           Texts(GroupEntriesOf(st, onOld.deletedNodes, onOld.deletedElements, onOld.deletedCouples, true)));
    Append(named, DesignEntriesOf(st, carry.deletedNodes, carry.deletedElements));
    Append(named, OldLabelJointEntriesOf(st, onOld));
    return named;
}

// The paragraph naming what goes with the `what` ("deleted") items.
std::string GoingParagraph(const std::string& what, const std::vector<std::string>& named)
{
    return Paragraph("These go with the " + what +
                         " items, and are removed from the model, its load cases, its group sets and its "
                         "design data when it is saved:",
                     named);
}

// The paragraph naming the lines of the user's own case files beside the
// model which the case index does not list (`unlisted`) that stand on the
// `what` items: no save changes them, so they stay as written.
std::string UnlistedParagraph(const std::string& what, const std::vector<std::string>& unlisted)
{
    return Paragraph(
        "These load case files are not in the list of load cases and are left unchanged when "
        "the model is saved, with their loads on the " +
            what + " items:",
        unlisted);
}

// What goes with the `what` items at the save, then the lines of the case
// files the case index does not list on them.
std::string GoingAndUnlistedNotice(const shell::Session& s, const std::string& what,
                                   const std::vector<std::pair<bool, std::int16_t>>& items,
                                   const std::vector<std::int16_t>& couples, bool ownOffsets)
{
    std::vector<std::string> unlisted;
    const std::string going = GoingParagraph(what, GoingWith(s, items, couples, ownOffsets, &unlisted));
    return JoinedNotices(going, UnlistedParagraph(what, unlisted));
}

}  // namespace

std::string UnlistedNotice(const shell::Session& s, const loads::LabelCarry& carry, const std::string& what)
{
    return UnlistedParagraph(what, loads::LoadsLeftUnlisted(s.store, carry));
}

std::string EntriesGoingNotice(const shell::Session& s, const std::string& what,
                               const std::vector<std::int16_t>& elements,
                               const std::vector<std::int16_t>& couples,
                               const std::vector<std::int16_t>& nodes)
{
    std::vector<std::pair<bool, std::int16_t>> items;
    for (const std::int16_t n : nodes) {
        items.emplace_back(true, n);
    }
    for (const std::int16_t e : elements) {
        items.emplace_back(false, e);
    }
    return items.empty() && couples.empty() ? std::string()
                                            : GoingAndUnlistedNotice(s, what, items, couples, false);
}

std::string DeletionNotice(const shell::Session& s, const std::vector<std::pair<bool, std::int16_t>>& items,
                           const std::vector<std::int16_t>& couples, const std::string& what)
{
    const model::ModelStore& st = s.store;
    std::vector<std::int16_t> elements;
    for (const auto& [node, label] : items) {
        if (!node) {
            elements.push_back(label);
        }
    }
    const std::string notice =
        JoinedNotices(GoingAndUnlistedNotice(s, what, items, couples, what != "deleted"),
                      OffsetsNotice(OffsetsOnAxesOf(st, elements), what, kGlobalAxes));
    if (what != "deleted") {
        return notice;
    }
    // The nodes the deletion leaves stay with their loads (the one rule).
    std::vector<std::pair<bool, std::int16_t>> held;
    const auto hold = [&](model::LabelKind kind, const std::vector<std::int16_t>& items) {
        for (const std::int16_t i : items) {
            for (const int n : model::NodesOf(st, kind, i)) {
                held.emplace_back(kind == model::LabelKind::Couple, std::int16_t(n));
            }
        }
    };
    hold(model::LabelKind::Element, elements);
    hold(model::LabelKind::Couple, couples);
    return JoinedNotices(notice, DeletionFreedNotice(s, held, elements, couples));
}

std::vector<std::int16_t> StandingElements(const model::ModelStore& st,
                                           const std::vector<std::int64_t>& labels, std::int16_t except)
{
    std::vector<std::int16_t> standing;
    for (const std::int64_t l : labels) {
        if (l < 1 || l == except || !st.ElemType.InRange(int(l)) || !st.ElemNode1.InRange(int(l))) {
            continue;
        }
        const auto e = std::int16_t(l);
        if (model::Stands(model::ElementPrint(st, e)) &&
            std::find(standing.begin(), standing.end(), e) == standing.end()) {
            standing.push_back(e);
        }
    }
    return standing;
}

std::vector<std::int16_t> StandingCouples(const model::ModelStore& st,
                                          const std::vector<CoupleWritten>& written)
{
    std::vector<std::int16_t> standing;
    for (const CoupleWritten& w : written) {
        const model::ItemPrint before = model::CouplePrint(st, w.label);
        if (model::Stands(before) && before != model::ItemPrint{1.0f, float(w.node1), float(w.node2)} &&
            std::find(standing.begin(), standing.end(), w.label) == standing.end()) {
            standing.push_back(w.label);
        }
    }
    return standing;
}

std::int16_t StandingNode(const model::ModelStore& st, int first, int last)
{
    std::vector<std::int64_t> labels;
    for (int n = std::max(first, 1); n <= last && n <= st.NodeCount; ++n) {
        labels.push_back(n);
    }
    return StandingNode(st, labels);
}

std::int16_t StandingNode(const model::ModelStore& st, const std::vector<std::int64_t>& labels)
{
    for (const std::int64_t n : labels) {
        if (n >= 1 && n <= st.NodeCount && st.NodeDefined.InRange(int(n)) && st.NodeDefined[int(n)] != 0) {
            return std::int16_t(n);
        }
    }
    return 0;
}

std::string NodeInUse(std::int16_t node)
{
    return "Node label " + std::to_string(node) + " is in use: the new nodes need free labels";
}

std::string ReplacedNotice(const shell::Session& s, const std::vector<std::int16_t>& standing,
                           const std::vector<std::int16_t>& couples, const std::vector<std::int16_t>& joining)
{
    std::vector<std::pair<bool, std::int16_t>> items;
    for (const std::int16_t e : standing) {
        items.emplace_back(false, e);
    }
    if (items.empty() && couples.empty()) {
        return {};
    }
    std::vector<std::pair<bool, std::int16_t>> held;
    for (const auto& [kind, labels] :
         {std::pair{model::LabelKind::Element, standing}, std::pair{model::LabelKind::Couple, couples}}) {
        for (const std::int16_t i : labels) {
            for (const int n : model::NodesOf(s.store, kind, i)) {
                held.emplace_back(kind == model::LabelKind::Couple, std::int16_t(n));
            }
        }
    }
    return JoinedNotices(DeletionNotice(s, items, couples, "replaced"),
                         DeletionFreedNotice(s, held, standing, couples, "replaced", joining));
}

std::vector<std::string> RemoveReplaced(EditContext& c, const std::vector<std::int16_t>& standing,
                                        const std::vector<std::int16_t>& couples)
{
    std::vector<std::string> released;
    for (const std::int16_t e : standing) {
        c.journal.JournalElement(e);
        const std::vector<std::string> own = model::OwnOffsetTexts(c.st, e);
        Append(released, RemoveElement(c, e));
        Append(released, own);
    }
    for (const std::int16_t k : couples) {
        c.journal.JournalCouple(k);
        Append(released, model::CoupleOwnOffsetTexts(c.st, k));
        model::RemoveCouple(c.st, k, Journal(c));
    }
    return released;
}

// What else joins node `n` than elements `e1` and `e2` (and couple `k`):
// each member end, finite element and couple there, named as "element 6" or
// "elements 4, 5 and couple 2"; empty when nothing does.
std::string JoinedElsewhere(const model::ModelStore& st, std::int16_t n, std::int16_t e1, std::int16_t e2,
                            std::int16_t k)
{
    std::vector<int> elements, couples;
    for (int e = 1; e <= st.ElementCount; ++e) {
        if (e == e1 || e == e2) {
            continue;
        }
        if (st.ElemType[e] >= 30) {
            for (int k = 1; k <= st.ElemNodeCount[e] && k <= st.ElemNodes.Hi1(); ++k) {
                if (st.ElemNodes(k, e) == n) {
                    elements.push_back(e);
                    break;
                }
            }
        } else if (st.ElemNode1[e] != st.ElemNode2[e] && (st.ElemNode1[e] == n || st.ElemNode2[e] == n)) {
            elements.push_back(e);
        }
    }
    for (int c = 1; c <= st.CoupleCount; ++c) {
        if (c != k && (st.CoupleNode1[c] == n || st.CoupleNode2[c] == n)) {
            couples.push_back(c);
        }
    }
    const auto named = [](const char* one, const std::vector<int>& labels) {
        std::string text = labels.size() == 1 ? one : std::string(one) + "s";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            text += (i == 0 ? " " : ", ") + std::to_string(labels[i]);
        }
        return text;
    };
    std::string text;
    if (!elements.empty()) {
        text = named("element", elements);
    }
    if (!couples.empty()) {
        text += (text.empty() ? "" : " and ") + named("couple", couples);
    }
    return text;
}

namespace {

// The freed-nodes paragraphs of FreedNodesNotice for each (node, what) of
// `nodes`, the case files read once for them all.
std::string FreedNodesParagraphs(const shell::Session& s,
                                 const std::vector<std::pair<std::int16_t, std::string>>& nodes)
{
    std::vector<std::int16_t> inCases;
    for (const auto& [n, what] : nodes) {
        inCases.push_back(FileLabel(s, true, n));
    }
    const std::vector<std::vector<std::string>> loadsOn = loads::NodeLoadsNotCarried(s.store, inCases);
    std::string text;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::vector<std::string> named = loadsOn[i];
        if (!named.empty()) {
            named = WithoutCasesOnOldLabels(s.store, named);
        }
        text = JoinedNotices(text, Paragraph("No element or couple joins node " +
                                                 std::to_string(nodes[i].first) + " once " + nodes[i].second +
                                                 ": the node stays in the model with these loads, which act "
                                                 "on no member:",
                                             named));
    }
    return text;
}

}  // namespace

std::string FreedNodesNotice(const shell::Session& s, const std::vector<std::int16_t>& nodes,
                             const std::string& what)
{
    std::vector<std::pair<std::int16_t, std::string>> each;
    for (const std::int16_t n : nodes) {
        each.emplace_back(n, what);
    }
    return FreedNodesParagraphs(s, each);
}

std::string DeletionFreedNotice(const shell::Session& s,
                                const std::vector<std::pair<bool, std::int16_t>>& held,
                                const std::vector<std::int16_t>& elements,
                                const std::vector<std::int16_t>& couples, const std::string& verb,
                                const std::vector<std::int16_t>& joining)
{
    const model::ModelStore& st = s.store;
    // What held each node, elements and couples counted apart, in the order
    // first held.
    std::map<std::int16_t, std::pair<int, int>> holders;
    std::vector<std::int16_t> order;
    for (const auto& [couple, n] : held) {
        if (n < 1 || !st.NodeDefined.InRange(n) || st.NodeDefined[n] == 0) {
            continue;
        }
        auto [it, first] = holders.try_emplace(n, 0, 0);
        ++(couple ? it->second.second : it->second.first);
        if (first) {
            order.push_back(n);
        }
    }
    if (order.empty()) {
        return {};
    }
    // The nodes the items that stay join, found in one sweep. A line
    // element's third node only orients it; a cleared slot names one node
    // twice and joins nothing.
    const std::set<std::int16_t> goneElements(elements.begin(), elements.end()),
        goneCouples(couples.begin(), couples.end());
    std::set<int> joined(joining.begin(), joining.end());
    for (int e = 1; e <= st.ElementCount && e <= st.ElemNode1.Hi(); ++e) {
        if (goneElements.count(std::int16_t(e)) != 0) {
            continue;
        }
        const std::vector<int> on = model::NodesOf(st, model::LabelKind::Element, e);
        const std::size_t ends = st.ElemType[e] >= 30 ? on.size() : (on.size() < 2 || on[0] == on[1] ? 0 : 2);
        joined.insert(on.begin(), on.begin() + std::ptrdiff_t(ends));
    }
    for (int k = 1; k <= st.CoupleCount && k <= st.CoupleNode1.Hi(); ++k) {
        if (goneCouples.count(std::int16_t(k)) == 0) {
            joined.insert({st.CoupleNode1[k], st.CoupleNode2[k]});
        }
    }
    std::vector<std::pair<std::int16_t, std::string>> freed;
    for (const std::int16_t n : order) {
        if (joined.count(n) != 0) {
            continue;
        }
        // What held the node: "the element is", "the elements and couple are".
        const auto [byElements, byCouples] = holders.at(n);
        std::string subject;
        if (byElements > 0) {
            subject = byElements == 1 ? "element" : "elements";
        }
        if (byCouples > 0) {
            subject += std::string(subject.empty() ? "" : " and ") + (byCouples == 1 ? "couple" : "couples");
        }
        freed.emplace_back(n, "the " + subject + (byElements + byCouples > 1 ? " are " : " is ") + verb);
    }
    return FreedNodesParagraphs(s, freed);
}

std::string SubMeshNotice(const shell::Session& s,
                          const std::vector<std::pair<std::int16_t, shell::ReplacedKind>>& parents,
                          const std::vector<std::int16_t>& pieceTypes)
{
    loads::LabelCarry carry;
    std::vector<std::int16_t> elements, inFiles, surfaces;
    const std::vector<std::int16_t> divided = DividedSinceSave(s);
    std::vector<loads::MemberOnFile> asSaved;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        const auto& [parent, kind] = parents[i];
        elements.push_back(parent);
        // A member's joint entries go to the pieces that end at its nodes.
        if (kind != shell::ReplacedKind::Line) {
            if (const std::int16_t l = FileLabel(s, false, parent); l != 0) {
                surfaces.push_back(l);
            }
        }
        // A piece of a member divided since the save, or an element the
        // cases name by another label until the save (a renumbering waits
        // for it), holds the lines the save writes for it, named as written
        // then: those judged off it there have no piece to go to.
        if (const std::int16_t l = FileLabel(s, false, parent);
            kind == shell::ReplacedKind::Line &&
            (std::find(divided.begin(), divided.end(), parent) != divided.end() || l != parent)) {
            asSaved.push_back({0, parent});
            if (l != 0) {
                inFiles.push_back(l);
            }
            continue;
        }
        // One piece over the whole parent: only what no piece can take is named.
        shell::ElementReplacement r;
        r.parent = FileLabel(s, false, parent);
        if (r.parent == 0) {
            continue;
        }
        inFiles.push_back(r.parent);
        r.kind = kind;
        r.length = 3.0E38f;
        r.pieces.emplace_back().label = parent;
        r.pieces.back().to = 3.0E38f;
        // A member's pieces fill its span and no more: a load placed off it
        // has no piece to go to. Places are measured from node 1, so the
        // pieces reach the clear end 2 that far from it (past an end-1
        // offset along the member, as the save measures its pieces).
        if (kind == shell::ReplacedKind::Line) {
            const std::optional<model::ClearSpan> span = loads::MemberSpanOf(s.store, parent);
            // A member whose nodes stand at one place has no span to measure
            // (its held length may be from before a node moved onto the other).
            const model::Vec3 a = model::NodePoint(s.store, s.store.ElemNode1[parent]);
            const model::Vec3 b = model::NodePoint(s.store, s.store.ElemNode2[parent]);
            const bool apart = a.X != b.X || a.Y != b.Y || a.Z != b.Z;
            const float reach = span ? span->length - span->shift : 0.0f;
            if (span && apart && span->length > 0 && reach > 0) {
                r.length = reach;
                r.pieces.back().to = reach;
                r.pieces.back().length = reach;
            }
        }
        // The pieces' family tells which face loads they can take.
        if (kind != shell::ReplacedKind::Line && s.store.ElemType.InRange(parent)) {
            r.parentType = s.store.ElemType[parent];
            r.parentNodes = s.store.ElemNodeCount[parent];
            r.pieces.back().type = i < pieceTypes.size() && pieceTypes[i] != 0 ? pieceTypes[i] : r.parentType;
        }
        carry.replaced.push_back(r);
    }
    std::vector<std::string> named =
        NamedBesideCasesOnOldLabels(s, loads::LoadsNotCarried(s.store, carry), carry);
    Append(named, LoadsOffAsSaved(s, asSaved));
    // The files the index does not list keep their lines on the parents,
    // whose labels the pieces do not take.
    loads::LabelCarry parentsGone;
    parentsGone.deletedElements = inFiles;
    // The pieces take the parent's group entries and its member design entry.
    std::vector<std::string> entries = DesignEntriesOf(s.store, {}, {}, surfaces);
    const std::string text = JoinedNotices(
        Paragraph("These loads cannot go to the new elements and are removed from their load cases when the "
                  "model is saved:",
                  named),
        Paragraph("These group set and design entries name the elements replaced and are removed when the "
                  "model is saved:",
                  entries));
    // A couple on a member's axes keeps them from its first piece; on a
    // plate's or solid's, it goes to global axes.
    const bool lines = std::all_of(parents.begin(), parents.end(),
                                   [](const auto& p) { return p.second == shell::ReplacedKind::Line; });
    const bool none = std::none_of(parents.begin(), parents.end(),
                                   [](const auto& p) { return p.second == shell::ReplacedKind::Line; });
    const char* coupleAxes = lines  ? "the axes of the first new element of its element"
                             : none ? kGlobalAxes
                                    : "the axes of the first new element of its element when that is a line "
                                      "element, else the global axes";
    return JoinedNotices(JoinedNotices(text, UnlistedNotice(s, parentsGone, "replaced")),
                         OffsetsNotice(OffsetsOnAxesOf(s.store, elements), "replaced", coupleAxes));
}

std::string BendNotice(const shell::Session& s, std::vector<shell::ElementReplacement> arms,
                       std::int16_t corner, bool cornerKept, const std::vector<std::string>& spanChanges)
{
    // An arm's offset at the corner cannot stand where it stood: the bend
    // replaces the corner, and the arm's end moves to its tangent node.
    std::vector<std::string> cornerOffsets;
    const model::ModelStore& st = s.store;
    for (const shell::ElementReplacement& r : arms) {
        const std::int16_t e = r.parent;
        if (corner == 0 || !st.ElemOffsetCode.InRange(e) || st.ElemOffsetCode[e] == 0) {
            continue;
        }
        const int code = st.ElemOffsetCode[e] < 0 ? 3 : st.ElemOffsetCode[e];
        const int end = st.ElemNode1[e] == corner ? 1 : st.ElemNode2[e] == corner ? 2 : 0;
        if (end != 0 && (code & end) != 0) {
            cornerOffsets.push_back(model::OffsetText(st, e, end, 0));
        }
    }
    loads::LabelCarry carry;
    for (shell::ElementReplacement& r : arms) {
        r.parent = FileLabel(s, false, r.parent);
        if (r.parent != 0) {
            carry.replaced.push_back(r);
        }
    }
    std::vector<std::string> named = loads::LoadsNotCarried(s.store, carry);
    std::vector<std::string> cornerNamed;
    if (corner != 0) {
        loads::LabelCarry freed;
        if (const std::int16_t inCases = FileLabel(s, true, corner); inCases != 0) {
            freed.deletedNodes.push_back(inCases);
        }
        cornerNamed = loads::LoadsNotCarried(s.store, freed);
        // A corner kept as the bend's third node keeps its group entries
        // and restraint: only its loads go.
        if (!cornerKept) {
            Append(cornerNamed, GroupMembersOf(s.store, freed.deletedNodes, {}));
            if (model::FindRestraintEntry(s.store, corner) != 0) {
                cornerNamed.push_back("Restraint of node " + std::to_string(corner));
            }
        }
    }
    named = NamedBesideCasesOnOldLabels(s, std::move(named), carry);
    if (corner != 0) {
        // The files on the labels before a renumbering lose the corner's
        // loads as the save takes them: a corner the save clears goes from
        // them with its group entries, one kept as the bend's third node
        // loses its loads only.
        loads::LabelCarry cleared;
        if (cornerKept) {
            if (const std::int16_t inCases = FileLabel(s, true, corner); inCases != 0) {
                cleared.unloadedNodes.push_back(inCases);
            }
        } else {
            cleared.deletedNodes.push_back(corner);
        }
        cornerNamed = NamedBesideCasesOnOldLabels(s, std::move(cornerNamed), cleared);
        if (!cornerKept) {
            Append(cornerNamed,
                   Texts(GroupEntriesOf(s.store, OnOldLabelsCarry(s, {corner}, {}, {}).deletedNodes, {}, {},
                                        true)));
        }
    }
    std::vector<std::string> spans;
    for (const std::string& t : spanChanges) {
        if (!t.empty()) {
            spans.push_back(t);
        }
    }
    const std::string offsets = JoinedNotices(
        Paragraph("These offsets stood at the corner node " + std::to_string(corner) +
                      ", which the bend replaces, and now act at their arm's tangent node:",
                  cornerOffsets),
        Paragraph("A load along the whole length of these arms (a uniform load, or one by property code) "
                  "acted over the clear span between the offset ends; with the offset at the tangent node "
                  "and the bend taking the part it rounds from node to node, its total changes by its value "
                  "per unit length times the change of that length:",
                  spans));
    return JoinedNotices(
        JoinedNotices(
            Paragraph("These loads cannot go from the corner to the bend (a load in the member's axes, or "
                      "projected, on the part of an arm the bend takes over) and are removed from their load "
                      "cases when the model is saved:",
                      named),
            Paragraph(cornerKept
                          ? "No member end joins the corner node " + std::to_string(corner) +
                                " once the bend is in: it stays as the bend's third node with its group "
                                "entries and restraint, and these loads on it act on no member and are "
                                "removed from their load cases when the model is saved:"
                          : "No member end joins the corner node " + std::to_string(corner) +
                                " once the bend is in: these name it and act on no member, and its loads "
                                "are removed from their load cases when the model is saved:",
                      cornerNamed)),
        offsets);
}

namespace {

// The edits the next save carries into the load cases, read from `pending`
// (nothing is changed): the carry of the files on the labels now, the
// replacements held for the files still on the labels before a renumbering
// (`staleElements`: those that name elements so), and the parents no longer
// held for them, which the map drops.
struct SaveCarry {
    loads::LabelCarry carry;
    std::vector<shell::LabelEdits::Replaced> waiting;
    std::vector<std::int16_t> letGo;
};

SaveCarry CarryOfSave(const shell::Session& s, const shell::LabelEdits& pending,
                      const std::vector<std::string>& staleElements)
{
    const model::ModelStore& st = s.store;
    SaveCarry out;
    loads::LabelCarry& carry = out.carry;
    std::vector<shell::LabelEdits::Replaced>& waiting = out.waiting;
    std::vector<std::int16_t>& letGo = out.letGo;
    carry.deletedNodes = pending.StillDeleted(st, true);
    carry.deletedElements = pending.StillDeleted(st, false);
    carry.deletedElementOrders = pending.DeletionOrders(carry.deletedElements, false);
    carry.replaced = pending.StillReplaced(st);
    // A replacement an earlier save carried into the files on the current
    // labels waits for those still on the labels before a renumbering.
    if (!staleElements.empty()) {
        std::erase_if(carry.replaced, [&pending](const shell::ElementReplacement& r) {
            return std::any_of(pending.replaced.begin(), pending.replaced.end(),
                               [&r](const shell::LabelEdits::Replaced& h) {
                                   return h.onOldLabelsOnly && h.carry.order == r.order;
                               });
        });
    }
    // The files left on the labels before a renumbering take this save's
    // replacements only once the map brings them up: those whose parent
    // the files can name are held for that save.
    if (!staleElements.empty()) {
        for (shell::LabelEdits::Replaced r : pending.replaced) {
            const bool still =
                r.carry.parent == 0 ||
                std::any_of(carry.replaced.begin(), carry.replaced.end(),
                            [&r](const shell::ElementReplacement& c) { return c.order == r.carry.order; });
            // A piece divided again follows the division that made it, by
            // its label or, once a renumbering took that away, by the link
            // the piece keeps to this replacement.
            const bool ofPiece =
                std::any_of(waiting.begin(), waiting.end(), [&r](const shell::LabelEdits::Replaced& h) {
                    return h.carry.order < r.carry.order &&
                           std::any_of(h.carry.pieces.begin(), h.carry.pieces.end(),
                                       [&r](const shell::ElementPiece& p) {
                                           return r.carry.parent != 0 ? p.label == r.carry.parent
                                                                      : p.dividedBy == r.carry.order;
                                       });
                });
            // One of its pieces taken away since: this save forgets that, so
            // the replacement is not held either (the map drops the
            // parent's loads and names them).
            bool pieceTaken = false;
            for (const shell::ElementPiece& p : r.carry.pieces) {
                for (std::size_t k = 0; k < carry.deletedElements.size(); ++k) {
                    pieceTaken = pieceTaken || (carry.deletedElements[k] == p.label &&
                                                k < carry.deletedElementOrders.size() &&
                                                carry.deletedElementOrders[k] > r.carry.order);
                }
                for (const auto& m : pending.StillMerged(st, false)) {
                    pieceTaken = pieceTaken || m.first == p.label;
                }
            }
            // A member deleted, or written over, before the element then at
            // its label was divided: this save takes the member out of the
            // map, which drops what the files hold on its label; the pieces
            // of the other element take none of it, now or once a later
            // renumbering takes the parent's label away.
            if (pending.ParentDeletedBefore(r)) {
                r.fileParent = 0;
            }
            if ((r.fileParent != 0 || ofPiece) && (still || r.onOldLabelsOnly) && !pieceTaken) {
                r.onOldLabelsOnly = true;
                waiting.push_back(r);
            } else if (r.onOldLabelsOnly && r.carry.parent != 0) {
                // Held for those files until now: the map drops the parent.
                letGo.push_back(r.carry.parent);
            }
        }
    }
    for (const shell::ElementReplacement& r : carry.replaced) {
        if (r.unloadedNode != 0) {
            carry.unloadedNodes.push_back(r.unloadedNode);
        }
    }
    carry.mergedNodes = pending.StillMerged(st, true);
    carry.mergedElements = pending.StillMerged(st, false);
    carry.mergedElementOrders = pending.StillMergedOrders(st, false);
    carry.mergedOnto = pending.StillMergedOnto(st);
    // A piece that stands nowhere, though no deletion or merge held now
    // took it away (one an earlier save carried while the replacement was
    // held for the files on the labels before a renumbering), takes no
    // share: it goes, named, as a piece a renumbering took away.
    for (shell::ElementReplacement& r : carry.replaced) {
        for (shell::ElementPiece& p : r.pieces) {
            const auto gone = [&p](const auto& m) { return m.first == p.label; };
            const bool held =
                p.label == 0 || p.label == r.parent ||
                std::find(carry.deletedElements.begin(), carry.deletedElements.end(), p.label) !=
                    carry.deletedElements.end() ||
                std::any_of(carry.mergedElements.begin(), carry.mergedElements.end(), gone) ||
                std::any_of(carry.replaced.begin(), carry.replaced.end(),
                            [&p](const shell::ElementReplacement& q) { return q.parent == p.label; });
            if (!held && !model::Stands(shell::ElementPrint(st, p.label))) {
                p.label = 0;
            }
        }
    }
    carry.couples = pending.couples;
    for (const shell::LabelEdits::CoupleTurned& t : pending.StillTurnedCouples(st)) {
        carry.turnedCouples.emplace_back(t.fileLabel, t.turn);
    }
    for (const std::int16_t k : pending.StillDeletedCouples(st)) {
        if (const std::int16_t inCases = CoupleFileLabel(s, k); inCases != 0) {
            carry.deletedCouples.push_back(inCases);
        }
    }
    return out;
}

}  // namespace

NodePlaces NodePlacesOf(const model::ModelStore& st)
{
    NodePlaces p;
    const int top =
        std::min({int(st.NodeCount), st.NodeX.Hi(), st.NodeY.Hi(), st.NodeZ.Hi(), st.NodeDefined.Hi()});
    for (int n = 0; n <= top; ++n) {
        p.at.push_back({st.NodeX[n], st.NodeY[n], st.NodeZ[n]});
        p.defined.push_back(char(st.NodeDefined[n] != 0));
    }
    return p;
}

std::vector<std::int16_t> MovedNodes(const model::ModelStore& st, const NodePlaces& before)
{
    std::vector<std::int16_t> moved;
    const NodePlaces now = NodePlacesOf(st);
    for (std::size_t n = 1; n < now.at.size() && n < before.at.size(); ++n) {
        if (now.defined[n] && before.defined[n] && now.at[n] != before.at[n]) {
            moved.push_back(std::int16_t(n));
        }
    }
    return moved;
}

std::optional<loads::CasesAsSaved> CasesAsNextSaved(const shell::Session& s, std::string& problem)
{
    const model::ModelStore& st = s.store;
    loads::CasesAsSaved save;
    shell::LabelEdits pending = s.PendingLabelEdits;
    const bool renumbered = s.NodesRenumbered == 1 || s.ElementsRenumbered == 1;
    if (const std::string map = common::ModelFile(st.ModelPath, kElementMapExt);
        renumbered && common::FileExistsNoCase(map)) {
        try {
            save.elementMap = WithHeldParents(
                ReadMapFile(map), pending.HoldRenumberedParents(int(st.MaxElems) + int(st.MaxCouples)));
        } catch (const std::exception& e) {
            problem = e.what();
            return std::nullopt;
        }
    }
    // A save that follows a renumbering brings every case up to the labels
    // now; one that does not leaves those on the labels before it alone.
    const std::vector<std::string> stale =
        renumbered ? std::vector<std::string>{} : common::FilesWithOldLabels(st.ModelPath);
    save.carry = CarryOfSave(s, pending, ElementLabelsCurrent(st) ? std::vector<std::string>{} : stale).carry;
    return save;
}

std::vector<shell::ElementReplacement> DivisionsAsNextSaved(const shell::Session& s)
{
    const std::vector<shell::LabelEdits::Replaced>& held = s.PendingLabelEdits.replaced;
    if (std::none_of(held.begin(), held.end(),
                     [](const shell::LabelEdits::Replaced& r) { return !r.carry.reversal; })) {
        return {};
    }
    // A division whose parent's label a renumbering took away since is
    // carried by the save under a holding label: it is one of them too.
    std::string problem;
    const std::optional<loads::CasesAsSaved> save = CasesAsNextSaved(s, problem);
    std::vector<shell::ElementReplacement> out =
        save ? save->carry.replaced : s.PendingLabelEdits.StillReplaced(s.store);
    std::erase_if(out, [](const shell::ElementReplacement& r) { return r.reversal; });
    return out;
}

std::vector<std::int16_t> DividedSinceSave(const shell::Session& s)
{
    std::vector<std::int16_t> divided;
    for (const shell::ElementReplacement& r : DivisionsAsNextSaved(s)) {
        if (!r.reversal) {
            divided.push_back(r.parent);
            for (const shell::ElementPiece& p : r.pieces) {
                divided.push_back(p.label);
            }
        }
    }
    return divided;
}

std::string MovedNodesNotice(const shell::Session& s, const std::vector<std::int16_t>& moved)
{
    if (moved.empty()) {
        return {};
    }
    const model::ModelStore& st = s.store;
    // The case files the index does not list keep their lines as written: a
    // member divided since the save holds none there under its label now.
    const std::vector<std::int16_t> divided = DividedSinceSave(s);
    std::vector<loads::MemberOnFile> members;
    const int top = std::min({int(st.ElementCount), st.ElemNode1.Hi(), st.ElemNode2.Hi()});
    for (int e = 1; e <= top; ++e) {
        const std::int16_t n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
        const auto at = [&moved](std::int16_t n) {
            return n != 0 && std::find(moved.begin(), moved.end(), n) != moved.end();
        };
        if (n1 == n2 || !(at(n1) || at(n2))) {
            continue;
        }
        const bool pieceOrParent =
            std::find(divided.begin(), divided.end(), std::int16_t(e)) != divided.end();
        members.push_back(
            {pieceOrParent ? std::int16_t(0) : FileLabel(s, false, std::int16_t(e)), std::int16_t(e)});
    }
    if (members.empty()) {
        return {};
    }
    // The cases in use are judged as the next save writes them.
    std::string problem;
    const std::optional<loads::CasesAsSaved> save = CasesAsNextSaved(s, problem);
    if (!save) {
        return Paragraph("The loads on the members at the nodes moved could not be checked:", {problem});
    }
    std::vector<std::string> named = loads::MemberLoadsOffTheirMembers(st, members, &*save);
    if (!named.empty()) {
        named = WithoutCasesOnOldLabels(st, named);
    }
    return Paragraph(
        "These loads lie off their members once the nodes are moved: the move stands and the "
        "loads stay as written, and the analysis refuses them until they are changed:",
        named);
}

std::vector<std::string> LoadsOffAsSaved(const shell::Session& s,
                                         const std::vector<loads::MemberOnFile>& members)
{
    if (members.empty()) {
        return {};
    }
    std::string problem;
    const std::optional<loads::CasesAsSaved> save = CasesAsNextSaved(s, problem);
    if (!save) {
        return {problem};
    }
    std::vector<std::string> named = loads::MemberLoadsOffTheirMembers(s.store, members, &*save);
    if (!named.empty()) {
        named = WithoutCasesOnOldLabels(s.store, named);
    }
    return named;
}

void TellLoadsOffMovedMembers(shell::Session& s, const NodePlaces& before)
{
    if (const std::string told = MovedNodesNotice(s, MovedNodes(s.store, before)); !told.empty()) {
        s.prompter.Message(told, shell::kProduct, common::Icon::Exclamation);
    }
}

std::string UnturnedNotice(const shell::Session& s, const std::vector<shell::ElementReplacement>& reversed,
                           const std::vector<std::pair<std::int16_t, std::array<double, 9>>>& couples)
{
    loads::LabelCarry carry;
    carry.turnedCouples = couples;
    std::vector<loads::MemberOnFile> lines;
    const std::vector<std::int16_t> divided = DividedSinceSave(s);
    for (shell::ElementReplacement r : reversed) {
        const std::int16_t now = r.parent;
        r.parent = FileLabel(s, false, r.parent);
        // A member of no length, or of no clear length between its offsets,
        // keeps its loads as written, and the reversal names it so itself.
        // The lines are judged as the save writes them (a piece of a member
        // divided since holds none under its label in the files).
        const std::optional<model::ClearSpan> span = loads::MemberSpanOf(s.store, now);
        if (r.kind == shell::ReplacedKind::Line && r.length > 0 && span && span->length > 1E-6f) {
            const bool pieceOrParent = std::find(divided.begin(), divided.end(), now) != divided.end();
            lines.push_back({pieceOrParent ? std::int16_t(0) : r.parent, now});
        }
        if (r.parent != 0) {
            carry.replaced.push_back(std::move(r));
        }
    }
    const std::vector<std::string> named =
        NamedBesideCasesOnOldLabels(s, loads::LoadsNotCarried(s.store, carry), carry);
    const std::vector<std::string> off = LoadsOffAsSaved(s, lines);
    return JoinedNotices(
        JoinedNotices(Paragraph("These loads in the axes of the items reversed cannot be turned with them (a "
                                "member's axes not found, or a couple's displacement that no one freedom "
                                "gives) and are removed from their load cases when the model is saved:",
                                named),
                      Paragraph("These loads lie off the members reversed, where no place on them mirrors "
                                "theirs: they stay as written, and the analysis refuses them until they are "
                                "changed:",
                                off)),
        UnlistedNotice(s, carry, "reversed"));
}

std::string ExtrusionNotice(const shell::Session& s, const std::vector<shell::ElementReplacement>& extruded)
{
    loads::LabelCarry carry;
    for (shell::ElementReplacement r : extruded) {
        r.parent = FileLabel(s, false, r.parent);
        if (r.parent != 0) {
            carry.replaced.push_back(std::move(r));
        }
    }
    return Paragraph(
        "These loads on edges of the elements extruded have no face of their solids to stand on and are "
        "removed from their load cases when the model is saved:",
        NamedBesideCasesOnOldLabels(s, loads::LoadsNotCarried(s.store, carry), carry));
}

std::string NotReversedNotice(const std::vector<std::string>& left)
{
    return Paragraph(
        "These solids have a node count their type does not take (8 for type 70, 4 or 10 for type "
        "71): they are not reversed, and stay as they stand with their loads:",
        left);
}

std::string MergeNotice(const shell::Session& s, const std::vector<shell::LabelEdits::Deleted>& edits,
                        const std::vector<std::string>& offsets, const std::vector<std::string>& codeLoads)
{
    std::vector<std::int16_t> nodes, elements, oldNodes;
    std::vector<std::pair<std::int16_t, std::int16_t>> mergedNodes;
    // Elements whose ends met: their loads go too; and elements kept on a
    // member that runs the other way or on other axes: the loads that
    // cannot be turned onto it go, and the part of a load that lay off the
    // merged member, which the member kept has no place for.
    loads::LabelCarry shrunk;
    for (const shell::LabelEdits::Deleted& d : edits) {
        // The files left on the labels before a node renumbering name a
        // merged node by the label the map started from.
        if (const std::int16_t onOld = d.node ? MapStartLabel(s, true, d.label) : 0; onOld != 0) {
            oldNodes.push_back(onOld);
            mergedNodes.emplace_back(d.label, d.into);
        }
        if (const std::int16_t inFiles = FileLabel(s, d.node, d.label); inFiles != 0) {
            (d.node ? nodes : elements).push_back(inFiles);
            if (!d.node && d.into == 0) {
                shrunk.deletedElements.push_back(inFiles);
            } else if (!d.node && d.onto && d.onto->pieces.size() == 1) {
                shell::ElementReplacement onto = *d.onto;
                onto.parent = inFiles;
                shrunk.mergedElements.emplace_back(inFiles, d.into);
                shrunk.mergedOnto.push_back(std::move(onto));
            }
        }
    }
    // Items merged before into those merged now, whose loads in member
    // axes cannot be turned onto the member they now reach.
    if (!edits.empty()) {
        const std::uint32_t from =
            std::min_element(edits.begin(), edits.end(), [](const auto& a, const auto& b) {
                return a.order < b.order;
            })->order;
        for (shell::ElementReplacement onto : s.PendingLabelEdits.MergedOntoAxesLostSince(s.store, from)) {
            if (const std::int16_t inFiles = FileLabel(s, false, onto.parent); inFiles != 0) {
                onto.parent = inFiles;
                shrunk.mergedElements.emplace_back(inFiles, onto.pieces.front().label);
                shrunk.mergedOnto.push_back(std::move(onto));
            }
        }
    }
    std::vector<std::string> named =
        NamedBesideCasesOnOldLabels(s, loads::LoadsNotCarried(s.store, shrunk), shrunk);
    // A merged node's joint design entries go to the node kept, with the
    // element ends that moved there; an element's go with it. The group
    // sets on old labels lose the merged nodes' entries, and the elements'
    // where those sets name elements by their labels now.
    Append(named, GroupMembersOf(s.store, nodes, elements));
    Append(named, Texts(GroupEntriesOf(s.store, oldNodes,
                                       ElementLabelsCurrent(s.store) ? elements : std::vector<std::int16_t>{},
                                       {}, true)));
    Append(named, DesignEntriesOf(s.store, {}, elements));
    Append(named, OldLabelJointEntriesOf(s.store, OnOldLabelsCarry(s, {}, mergedNodes, {})));
    // The files the index does not list keep their lines on the merged
    // items' labels.
    loads::LabelCarry gone;
    gone.deletedNodes = nodes;
    gone.deletedElements = elements;
    return JoinedNotices(
        JoinedNotices(
            JoinedNotices(Paragraph("These name the merged items, and are removed from the load cases, the "
                                    "group sets and the design data when the model is saved:",
                                    named),
                          Paragraph("These loads by property code no longer act on the merged members, whose "
                                    "shares go:",
                                    codeLoads)),
            UnlistedNotice(s, gone, "merged")),
        OffsetsNotice(offsets, "merged", "the axes of the element kept"));
}

std::int16_t FileLabel(const shell::Session& s, bool nodes, std::int16_t label)
{
    if ((nodes ? s.NodesRenumbered : s.ElementsRenumbered) != 1) {
        return label;
    }
    return MapStartLabel(s, nodes, label);
}

std::int16_t MapStartLabel(const shell::Session& s, bool nodes, std::int16_t label)
{
    const std::string path = common::ModelFile(s.store.ModelPath, nodes ? kNodeMapExt : kElementMapExt);
    if (!common::FileExistsNoCase(path)) {
        return label;
    }
    try {
        const LabelMap map = ReadMapFile(path);
        for (int b = 1; b <= map.Hi(); ++b) {
            if (map[b] == label) {
                return std::int16_t(b);
            }
        }
        return label > map.Hi() ? label : std::int16_t(0);
    } catch (const std::exception&) {
        return 0;
    }
}

std::int16_t CoupleFileLabel(const shell::Session& s, std::int16_t couple)
{
    const std::vector<std::int16_t>& map = s.PendingLabelEdits.couples;
    if (map.empty()) {
        return couple;
    }
    for (std::size_t l = 1; l < map.size(); ++l) {
        if (map[l] == couple) {
            return std::int16_t(l);
        }
    }
    return std::size_t(couple) >= map.size() ? couple : std::int16_t(0);
}

std::optional<model::AxisMat> MemberAxes(model::ModelStore& st, std::int16_t e)
{
    try {
        model::AxisWork work;
        float angle = 0, rotation = 0, length = 0;
        if (st.ElemNode3[e] != 0) {
            st.ElemRot[e] = 0;
            model::ElemEndCoordinates(st, work, e, angle, rotation, length, st.ElemNode3[e]);
            st.ElemRot[e] = angle;
        }
        angle = model::kAxesOnly;
        rotation = model::DegToRad(st.ElemRot[e]);
        model::ElemEndCoordinates(st, work, e, angle, rotation, length, 1);
        if (!(length > 1E-6f)) {
            return std::nullopt;
        }
        return work.DirCosMatrix;
    } catch (const std::exception&) {
        return std::nullopt;  // the element's nodes or offsets cannot be read
    }
}

std::optional<std::array<double, 9>> MemberAxisRows(model::ModelStore& st, std::int16_t e)
{
    const std::optional<float> rotation =
        st.ElemRot.InRange(e) ? std::optional<float>(st.ElemRot[e]) : std::nullopt;
    const std::optional<model::AxisMat> axes = MemberAxes(st, e);
    if (rotation) {
        st.ElemRot[e] = *rotation;
    }
    if (!axes) {
        return std::nullopt;
    }
    std::array<double, 9> rows{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            rows[std::size_t(3 * (i - 1) + (j - 1))] = (*axes)(i, j);
        }
    }
    return rows;
}

std::array<double, 9> TurnBetween(const model::AxisMat& from, const model::AxisMat& to)
{
    // Within rounding of a whole number a value is that number, so that a
    // turn by right angles is exact.
    std::array<double, 9> turn{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            double v = 0;
            for (int k = 1; k <= 3; ++k) {
                v += double(to(i, k)) * from(j, k);
            }
            if (std::fabs(v - std::round(v)) < 1E-5) {
                v = std::round(v);
            }
            turn[std::size_t(3 * (i - 1) + (j - 1))] = v;
        }
    }
    return turn;
}

std::optional<model::AxisMat> CoupleNodeAxes(const model::ModelStore& st, std::int16_t k)
{
    if (k < 1 || k > st.CoupleNode1.Hi()) {
        return std::nullopt;
    }
    const int n1 = st.CoupleNode1[k], n2 = st.CoupleNode2[k];
    if (n1 < 1 || n2 < 1 || n1 > st.NodeX.Hi() || n2 > st.NodeX.Hi()) {
        return std::nullopt;
    }
    const int sys = st.CoupleF2[k];
    if (sys >= 1 && sys <= model::kMaxCoordSys && st.CoordSysTable(sys, 0) > 0) {
        // A system whose directions change from point to point gives the
        // couple its axes at its first node, as the save takes them.
        model::AxisWork work;
        try {
            if (model::NodeCsysAxes(st, work, std::int16_t(n1), std::int16_t(sys)) != model::AxesStatus::Ok) {
                return std::nullopt;
            }
        } catch (const std::out_of_range&) {
            return std::nullopt;
        }
        return work.AxisMatrix;
    }
    if (st.CoupleF1[k] != 0 || sys != 0) {
        return std::nullopt;
    }
    const double dx = double(st.NodeX[n2]) - st.NodeX[n1], dy = double(st.NodeY[n2]) - st.NodeY[n1],
                 dz = double(st.NodeZ[n2]) - st.NodeZ[n1];
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (l < 1E-6) {
        return std::nullopt;  // global X whichever way it runs
    }
    model::AxisMat axes;
    float rotation = model::DegToRad(st.CoupleRot[k]);
    model::LineElementAxes(float(dx / l), float(dy / l), float(dz / l), rotation, axes);
    return axes;
}

std::optional<shell::ElementReplacement> MemberOnto(model::ModelStore& st, std::int16_t e,
                                                    const std::optional<model::AxisMat>& from,
                                                    std::int16_t onto, bool reversed)
{
    const std::optional<model::AxisMat> to = MemberAxes(st, onto);
    shell::ElementPiece piece;
    piece.label = onto;
    piece.reversed = reversed;
    bool same = !reversed;
    if (from && to) {
        piece.turn = TurnBetween(*from, *to);
        same = same && *piece.turn == TurnBetween(*from, *from);
    } else {
        same = false;
    }
    if (same) {
        return std::nullopt;
    }
    piece.turned = true;
    const int n1 = st.ElemNode1[onto], n2 = st.ElemNode2[onto];
    const double dx = double(st.NodeX[n2]) - st.NodeX[n1], dy = double(st.NodeY[n2]) - st.NodeY[n1],
                 dz = double(st.NodeZ[n2]) - st.NodeZ[n1];
    shell::ElementReplacement r;
    r.parent = e;
    r.kind = shell::ReplacedKind::Line;
    r.length = float(std::sqrt(dx * dx + dy * dy + dz * dz));
    piece.to = r.length;
    r.pieces.push_back(piece);
    return r;
}

std::vector<std::int16_t> MergedFileLabels(const shell::Session& s, bool nodes)
{
    std::vector<std::int16_t> labels;
    for (const shell::LabelEdits::Deleted& d : s.PendingLabelEdits.deleted) {
        const bool merged = d.node == nodes && !d.couple && d.into != 0;
        labels.push_back(merged ? FileLabel(s, nodes, d.label) : std::int16_t(0));
    }
    return labels;
}

namespace {

std::int16_t StepOf(const std::vector<std::int16_t>& step, std::int16_t l)
{
    return l >= 0 && std::size_t(l) < step.size() ? step[std::size_t(l)] : l;
}

// The merges of `fileLabels` whose labels `step` takes away get holding
// labels, from 32767 down, that no item can hold and no label the map or an
// edit held uses; the map file sends their labels in the cases there.
void HoldMergedLabels(shell::Session& s, bool nodes, const std::vector<std::int16_t>& step,
                      const std::vector<std::int16_t>& fileLabels)
{
    shell::LabelEdits& pending = s.PendingLabelEdits;
    const std::string path = common::ModelFile(s.store.ModelPath, nodes ? kNodeMapExt : kElementMapExt);
    if (fileLabels.size() != pending.deleted.size() || !common::FileExistsNoCase(path)) {
        return;
    }
    LabelMap map;
    try {
        map = ReadMapFile(path);
    } catch (const std::exception&) {
        return;  // the save names a map it cannot read
    }
    const int highest = nodes ? int(s.store.MaxNodes) : int(s.store.MaxElems) + int(s.store.MaxCouples);
    const auto used = [&](int label) {
        for (int b = 1; b <= map.Hi(); ++b) {
            if (map[b] == label) {
                return true;
            }
        }
        for (const shell::LabelEdits::Deleted& d : pending.deleted) {
            if (d.node == nodes && !d.couple && (d.label == label || d.into == label)) {
                return true;
            }
        }
        return !nodes && std::any_of(pending.replaced.begin(), pending.replaced.end(),
                                     [label](const shell::LabelEdits::Replaced& r) {
                                         return r.carry.parent == label ||
                                                std::any_of(r.carry.pieces.begin(), r.carry.pieces.end(),
                                                            [label](const shell::ElementPiece& p) {
                                                                return p.label == label;
                                                            });
                                     });
    };
    int next = 32767;
    std::vector<std::pair<std::int16_t, std::int16_t>> held;
    for (std::size_t k = 0; k < pending.deleted.size(); ++k) {
        shell::LabelEdits::Deleted& d = pending.deleted[k];
        const std::int16_t b = fileLabels[k];
        if (b < 1 || b > map.Hi() || map[b] != 0 || d.into == 0 || StepOf(step, d.label) != 0 ||
            StepOf(step, d.into) == 0) {
            continue;
        }
        while (next > highest && used(next)) {
            --next;
        }
        if (next <= highest) {
            break;
        }
        held.emplace_back(b, std::int16_t(next));
        // A member reversed before it was merged passes its loads on through
        // the reversal first, as the merge measured them: the reversal goes
        // to the holding label with it.
        if (!nodes) {
            for (shell::LabelEdits::Replaced& r : pending.replaced) {
                if (r.carry.reversal && r.carry.parent == d.label && r.carry.order < d.order &&
                    r.carry.pieces.size() == 1 && r.carry.pieces.front().label == d.label) {
                    r.carry.parent = r.carry.pieces.front().label = std::int16_t(next);
                    r.before = shell::kHeldPrint;
                }
            }
        }
        d.label = std::int16_t(next--);
        d.before = shell::kHeldPrint;
    }
    try {
        SetMapEntries(path, held);
    } catch (const std::exception&) {
        // The map as the renumbering wrote it: the save drops and names the
        // merged items' loads.
    }
}

}  // namespace

void FollowRenumbering(shell::Session& s, bool nodes, const RenumberOutcome& outcome,
                       const std::vector<std::int16_t>& fileLabels)
{
    if (outcome.changed) {
        HoldMergedLabels(s, nodes, outcome.step, fileLabels);
        s.PendingLabelEdits.Renumbered(nodes, outcome.step);
    }
}

std::vector<shell::NamedRemoval> CarryPendingLabelEdits(shell::Session& s)
{
    shell::LabelEdits& pending = s.PendingLabelEdits;
    if (pending.Empty()) {
        return {};
    }
    const model::ModelStore& st = s.store;
    const std::vector<std::string> stale = common::FilesWithOldLabels(st.ModelPath);
    // Files a node renumbering alone left name elements by their labels now
    // (no element map waits to bring them up): element edits reach them as
    // they reach every other file.
    const bool elementsCurrent = ElementLabelsCurrent(st);
    const std::vector<std::string> staleElements = elementsCurrent ? std::vector<std::string>{} : stale;
    // Each file on old labels keeps its time whatever this carry writes to
    // it, so that it still reads as older than the list and the map.
    const common::FileWriteTimes staleTimes = common::WriteTimesOf(stale);
    SaveCarry built = CarryOfSave(s, pending, staleElements);
    const loads::LabelCarry& carry = built.carry;
    const std::vector<shell::LabelEdits::Replaced>& waiting = built.waiting;
    const std::vector<std::int16_t>& letGo = built.letGo;
    const std::vector<shell::LabelEdits::GroupTaken> takenNodes = pending.StillTaken(st, true),
                                                     takenElements = pending.StillTaken(st, false);
    pending.Clear();
    pending.replaced = waiting;

    std::vector<std::string> dropped, failed;
    // The files left on the labels before a renumbering name couples by their
    // labels now and nodes by those a node map that waits started from (by
    // their labels now when none waits: an element renumbering moves no
    // node). A deletion or merge of these reaches them as it reaches every
    // other file; held back, it would be lost with the edits, and the map,
    // once carried, would leave the item's loads and entries on its label.
    loads::LabelCarry onOld;
    if (!stale.empty()) {
        onOld = CarryOnOldLabels(s, carry, elementsCurrent);
    }
    onOld.couples = carry.couples;
    onOld.deletedCouples = carry.deletedCouples;
    for (const std::string& f : loads::CarryLoadFiles(st, carry, stale, onOld, dropped)) {
        failed.push_back(f);
    }
    // Group members and design entries of the labels taken away go, so that
    // no item that later takes such a label inherits them; a replaced
    // member's design data reaches its pieces through the save.
    std::vector<std::int16_t> goneNodes = carry.deletedNodes;
    for (const auto& m : carry.mergedNodes) {
        goneNodes.push_back(m.first);
    }
    std::vector<std::int16_t> goneElements = carry.deletedElements;
    for (const shell::ElementReplacement& r : carry.replaced) {
        if (!KeepsLabel(r)) {
            goneElements.push_back(r.parent);
        }
    }
    for (const auto& m : carry.mergedElements) {
        goneElements.push_back(m.first);
    }
    // The files a renumbering left on the labels before it name these items
    // by their base labels: the waiting map takes them out, so that a later
    // item on a freed label takes none of their entries. A parent whose
    // replacement is held for those files stays in the map, which brings its
    // loads and entries to its label for that replacement to hand to the
    // pieces (a renumbering that takes the label away gives it a holding
    // label instead); it goes once the replacement is no longer held.
    std::vector<std::int16_t> mapGoneElements = goneElements;
    std::erase_if(mapGoneElements, [&waiting](std::int16_t e) {
        return std::any_of(waiting.begin(), waiting.end(),
                           [e](const shell::LabelEdits::Replaced& w) { return w.carry.parent == e; });
    });
    mapGoneElements.insert(mapGoneElements.end(), letGo.begin(), letGo.end());
    for (const bool nodes : {true, false}) {
        try {
            DropFromMapFile(common::ModelFile(st.ModelPath, nodes ? kNodeMapExt : kElementMapExt),
                            nodes ? goneNodes : mapGoneElements);
        } catch (const std::exception& e) {
            failed.push_back(e.what());
        }
    }
    // A set is rewritten only when it names a label taken away.
    const std::vector<shell::NamedRemoval> nodeMembers = GroupEntriesOf(st, goneNodes, {});
    // A replaced member's group entries go to its pieces first: only the
    // entries of items taken away for good are named. A parent whose label
    // was deleted or merged before it was defined again holds the entries of
    // the item that went: those go, as its design entries do.
    // A member turned the other way keeps its label and its entries; one at
    // a holding label hands them to its piece, which a division took.
    std::vector<shell::ElementReplacement> divided;
    std::copy_if(carry.replaced.begin(), carry.replaced.end(), std::back_inserter(divided),
                 [](const shell::ElementReplacement& r) { return !r.reversal || !KeepsLabel(r); });
    std::vector<shell::ElementReplacement> carried;
    for (const shell::ElementReplacement& r : divided) {
        const auto gone = [&r](std::int16_t e) { return e == r.parent; };
        if (std::none_of(carry.deletedElements.begin(), carry.deletedElements.end(), gone) &&
            std::none_of(carry.mergedElements.begin(), carry.mergedElements.end(),
                         [&r](const auto& m) { return m.first == r.parent; })) {
            carried.push_back(r);
        }
    }
    using SetTest = std::function<bool(const std::filesystem::path&)>;
    const SetTest leftOnOldLabels = [&stale](const std::filesystem::path& set) {
        return OnOldLabels(set, stale);
    };
    const SetTest leftOnOldElementLabels = [&staleElements](const std::filesystem::path& set) {
        return OnOldLabels(set, staleElements);
    };
    // The entries of labels deleted or merged away go before the pieces
    // take theirs, so that a piece on such a label takes the member's
    // entries and keeps them; then the lines of the replaced parents that
    // no piece stands on.
    std::vector<std::int16_t> goneItems = carry.deletedElements, goneParents;
    for (const auto& m : carry.mergedElements) {
        goneItems.push_back(m.first);
    }
    for (const shell::ElementReplacement& r : carry.replaced) {
        if (!KeepsLabel(r)) {
            goneParents.push_back(r.parent);
        }
    }
    // The groups a split's new items take are read before any line goes:
    // the item they came from may be deleted since, and its pieces and node
    // that still stand keep its entries.
    // An item made from one that an earlier split made (a node put on a
    // piece of a member divided before) takes that one's groups, which the
    // files do not hold yet.
    const auto groupsOf = [&](const std::vector<shell::LabelEdits::GroupTaken>& taken) {
        std::vector<std::vector<std::pair<int, int>>> groups;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const shell::LabelEdits::GroupTaken& t = taken[i];
            const auto made = std::find_if(taken.rbegin() + std::ptrdiff_t(taken.size() - i), taken.rend(),
                                           [&t](const shell::LabelEdits::GroupTaken& m) {
                                               return m.node == t.node && m.label == t.from;
                                           });
            groups.push_back(
                made != taken.rend()
                    ? groups[std::size_t(taken.rend() - made) - 1]
                    : loads::ItemGroups(st, t.from, t.node ? loads::kGroupNode : loads::kGroupElement,
                                        t.node ? leftOnOldLabels : leftOnOldElementLabels, &failed));
        }
        return groups;
    };
    const std::vector<std::vector<std::pair<int, int>>> nodeGroups = groupsOf(takenNodes),
                                                        elementGroups = groupsOf(takenElements);
    std::vector<shell::NamedRemoval> elementMembers =
        GroupEntriesOf(st, {}, goneItems, {}, false, &staleElements);
    try {
        if (!elementMembers.empty()) {
            Append(failed, loads::RenumberGroupFiles(st, 1, DropMap(st.ElementCount, goneItems),
                                                     leftOnOldElementLabels, nullptr));
        }
    } catch (const std::exception& e) {
        failed.push_back(e.what());
    }
    // The items a split made take the group of the one they came from once
    // the entries of the labels that went are gone, and before a replaced
    // member's pieces take the member's.
    const auto takeGroups = [&](const std::vector<shell::LabelEdits::GroupTaken>& taken,
                                const std::vector<std::vector<std::pair<int, int>>>& groups) {
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const shell::LabelEdits::GroupTaken& t = taken[i];
            Append(failed,
                   loads::FindItemGroupSet(st, groups[i], t.node ? loads::kGroupNode : loads::kGroupElement,
                                           t.label, t.node ? leftOnOldLabels : leftOnOldElementLabels));
        }
    };
    takeGroups(takenElements, elementGroups);
    Append(failed,
           CopyGroupEntries(st, carried, staleElements, carry.deletedElements, carry.deletedElementOrders));
    const std::vector<shell::NamedRemoval> parentMembers =
        GroupEntriesOf(st, {}, goneParents, {}, false, &staleElements);
    elementMembers.insert(elementMembers.end(), parentMembers.begin(), parentMembers.end());
    // A couple's group entries follow it as its load records do: those of a
    // deleted couple go, those of one a compaction moved go to its label now.
    std::vector<std::int16_t> goneCouples = carry.deletedCouples;
    for (std::size_t l = 1; l < carry.couples.size(); ++l) {
        if (carry.couples[l] == 0) {
            goneCouples.push_back(std::int16_t(l));
        }
    }
    // A couple keeps its label in the sets on old labels too.
    std::vector<shell::NamedRemoval> coupleMembers = GroupEntriesOf(st, {}, {}, goneCouples);
    for (shell::NamedRemoval& r : GroupEntriesOf(st, {}, {}, goneCouples, true)) {
        coupleMembers.push_back(std::move(r));
    }
    // The nodes taken away, as the files on old labels name them.
    std::vector<std::int16_t> goneOldNodes = onOld.deletedNodes;
    int highestOldNode = st.NodeCount;
    for (const auto& m : onOld.mergedNodes) {
        goneOldNodes.push_back(m.first);
    }
    for (const std::int16_t n : goneOldNodes) {
        highestOldNode = std::max<int>(highestOldNode, n);
    }
    const std::vector<shell::NamedRemoval> oldNodeMembers = GroupEntriesOf(st, goneOldNodes, {}, {}, true);
    std::vector<shell::NamedRemoval> members = nodeMembers;
    members.insert(members.end(), oldNodeMembers.begin(), oldNodeMembers.end());
    members.insert(members.end(), elementMembers.begin(), elementMembers.end());
    members.insert(members.end(), coupleMembers.begin(), coupleMembers.end());
    std::vector<std::string> design;
    try {
        if (!goneNodes.empty()) {
            const auto map = DropMap(st.NodeCount, goneNodes);
            if (!nodeMembers.empty()) {
                Append(failed, loads::RenumberGroupFiles(st, 2, map, leftOnOldLabels, nullptr));
            }
            // A merged node's joint entries follow the element ends to the
            // node kept.
            auto joints = DropMap(st.NodeCount, goneNodes);
            for (const auto& [gone, kept] : carry.mergedNodes) {
                if (joints.InRange(gone)) {
                    joints[gone] = kept;
                }
            }
            Append(design, DropDesignEntries(st.ModelPath, &joints, nullptr, stale, true, true));
        }
        if (!goneOldNodes.empty()) {
            // The sets and joint design files on old labels, by their labels.
            const auto onlyOld = [&stale](const std::filesystem::path& set) {
                return !OnOldLabels(set, stale);
            };
            if (!oldNodeMembers.empty()) {
                Append(failed, loads::RenumberGroupFiles(st, 2, DropMap(highestOldNode, goneOldNodes),
                                                         onlyOld, nullptr));
            }
            const auto joints = OldLabelJointMap(st, onOld);
            Append(design, DropDesignEntries(st.ModelPath, &joints, nullptr, stale, true, true, true));
        }
        takeGroups(takenNodes, nodeGroups);
        if (!carry.couples.empty() || !goneCouples.empty()) {
            auto map = DropMap(std::max<int>(st.CoupleCount, int(carry.couples.size()) - 1), goneCouples);
            for (std::size_t l = 1; l < carry.couples.size(); ++l) {
                map[int(l)] = carry.couples[l];
            }
            for (const std::int16_t g : carry.deletedCouples) {
                if (map.InRange(g)) {
                    map[g] = 0;
                }
            }
            if (!coupleMembers.empty() || !carry.couples.empty()) {
                Append(failed, loads::RenumberGroupFiles(st, loads::kGroupCouple, map, {}, nullptr));
            }
        }
        if (goneElements.empty()) {
            // An arm a bend shortened keeps its label: its pieces take its
            // entry though no label goes.
            Append(failed, CopyMemberEntries(st.ModelPath, int(st.ElementCount), divided, staleElements,
                                             carry.deletedElements, carry.deletedElementOrders));
        } else {
            if (!parentMembers.empty()) {
                Append(failed, loads::RenumberGroupFiles(st, 1, DropMap(st.ElementCount, goneParents),
                                                         leftOnOldElementLabels, nullptr));
            }
            // A deleted or merged member's design entries go with it; a
            // replaced one's member entry reaches its pieces through the save.
            std::vector<std::int16_t> withDesign = carry.deletedElements;
            for (const auto& m : carry.mergedElements) {
                withDesign.push_back(m.first);
            }
            if (!withDesign.empty()) {
                const auto gone = DropMap(st.ElementCount, withDesign);
                Append(design, DropDesignEntries(st.ModelPath, nullptr, &gone, staleElements, true, true));
            }
            Append(failed, CopyMemberEntries(st.ModelPath, int(st.ElementCount), divided, staleElements,
                                             carry.deletedElements, carry.deletedElementOrders));
            if (!carry.replaced.empty()) {
                std::vector<std::int16_t> parents;
                for (const shell::ElementReplacement& r : carry.replaced) {
                    if (!KeepsLabel(r)) {
                        parents.push_back(r.parent);
                    }
                }
                if (!parents.empty()) {
                    GiveJointEntries(st, carry.replaced, carry.deletedElements, carry.deletedElementOrders,
                                     staleElements);
                    const auto gone = DropMap(st.ElementCount, parents);
                    Append(design,
                           DropDesignEntries(st.ModelPath, nullptr, &gone, staleElements, false, true));
                }
            }
        }
    } catch (const std::exception& e) {
        failed.push_back(e.what());
    }
    common::PutBackWriteTimes(staleTimes);
    std::string text;
    if (!dropped.empty()) {
        text += std::string(shell::kLoadsRemovedHeading) + "\r" + Listed(dropped);
    }
    if (!staleElements.empty() && !carry.Empty()) {
        text += (text.empty() ? "" : "\r");
        text +=
            "These load cases still name nodes and elements by their labels before a renumbering and were "
            "left as they are: the loads of the deleted, replaced and renumbered items were not carried into "
            "them, and the analysis asks before it runs them:\r";
        for (const std::string& f : stale) {
            text += std::filesystem::path(f).filename().string() + "\r";
        }
    }
    if (!members.empty()) {
        text += (text.empty() ? "" : "\r");
        text += std::string(shell::kGroupEntriesRemovedHeading) + "\r" + Listed(Texts(members));
    }
    if (!design.empty()) {
        text += (text.empty() ? "" : "\r");
        text += std::string(shell::kDesignEntriesRemovedHeading) + "\r" + Listed(design);
    }
    if (!failed.empty()) {
        text += (text.empty() ? "" : "\r");
        text +=
            "These files could not be brought up to the deletions and sub-meshes and were left as they "
            "were:\r" +
            Listed(failed) + "\rCheck them before the model is analysed.";
    }
    if (!text.empty()) {
        s.prompter.Message(text, shell::kProduct, common::Icon::Exclamation);
    }
    // What was named, for a give-back that takes it out again to name.
    std::vector<shell::NamedRemoval> named = LinesRemoved(dropped, shell::kLoadsRemovedHeading);
    named.insert(named.end(), members.begin(), members.end());
    for (const shell::NamedRemoval& d : LinesRemoved(design, shell::kDesignEntriesRemovedHeading)) {
        named.push_back(d);
    }
    return named;
}

namespace {

model::Vec3 PointOf(const model::ModelStore& st, int n)
{
    return {st.NodeX[n], st.NodeY[n], st.NodeZ[n]};
}

// The straight member from `p1` to `p2` as its pieces are measured on it,
// with its axes when they are known.
struct MemberLine {
    model::Vec3 p1, p2;
    std::optional<std::array<double, 9>> axes;

    // The straight distance of `p` from p1.
    float Along(const model::Vec3& p) const
    {
        const float dx = p.X - p1.X, dy = p.Y - p1.Y, dz = p.Z - p1.Z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    float Length() const { return Along(p2); }

    // The piece from `a` to `b`. A piece on the member's line spans the
    // part of the member between its own ends. A piece off it (its nodes
    // put on an arc over the member) takes over the part of the member under
    // it, between its ends' projections on the member's line, and lies over
    // that part on its own length: a load given per length of the member is
    // spread over the piece so that the part under it keeps its total, and a
    // point load stands on the piece over its place. Such a piece runs
    // another way than the member, so a load given in the member's own axes
    // or projected on it is written on it in global axes, with the force it
    // had on that part; without the member's axes the carry takes such a
    // load to no such piece and names it.
    shell::ElementPiece Piece(int label, const model::Vec3& a, const model::Vec3& b) const
    {
        shell::ElementPiece piece;
        piece.label = std::int16_t(label);
        const double ux = double(p2.X) - p1.X, uy = double(p2.Y) - p1.Y, uz = double(p2.Z) - p1.Z;
        const double length = std::sqrt(ux * ux + uy * uy + uz * uz);
        // A node a straight split puts on the line lies off it only by the
        // co-ordinates' rounding; an arc that stands off by no more changes
        // no total that a load case can hold.
        const double size =
            std::max({std::fabs(double(p1.X)), std::fabs(double(p1.Y)), std::fabs(double(p1.Z)),
                      std::fabs(double(p2.X)), std::fabs(double(p2.Y)), std::fabs(double(p2.Z))});
        const double tolerance = 1E-3 * length + 1E-5 * size;
        const auto projected = [&](const model::Vec3& p) {
            const double dx = double(p.X) - p1.X, dy = double(p.Y) - p1.Y, dz = double(p.Z) - p1.Z;
            const double along = length > 0 ? (dx * ux + dy * uy + dz * uz) / length : 0.0;
            const double off = std::sqrt(std::max(0.0, dx * dx + dy * dy + dz * dz - along * along));
            return std::pair{std::clamp(along, 0.0, length), off};
        };
        const auto [ta, offA] = projected(a);
        const auto [tb, offB] = projected(b);
        if (!(length > 0) || (offA <= tolerance && offB <= tolerance)) {
            piece.from = Along(a);
            piece.to = Along(b);
            return piece;
        }
        const double ex = double(b.X) - a.X, ey = double(b.Y) - a.Y, ez = double(b.Z) - a.Z;
        piece.from = float(std::min(ta, tb));
        piece.to = float(std::max(ta, tb));
        piece.reversed = tb < ta;
        piece.length = float(std::sqrt(ex * ex + ey * ey + ez * ez));
        piece.turned = true;
        piece.parentAxes = axes;
        return piece;
    }
};

// Turned piece `piece` (on an arc over `line`) with its rigid end offsets
// `g` (in global axes): it takes over the part of the member between its
// clear ends' places along the member's line (the offsets between its
// pieces' ends run along the member, so the pieces' clear ends meet there
// and the member's own clear ends are those of its end pieces), and lies
// over it on its own clear length, which a place on it reaches from its
// node 1 past its end-1 offset along that length (`at`), as the preparation
// measures it. A place of the member past its clear ends is taken by none.
void ClearSpanOnTheLine(const model::ModelStore& st, const MemberLine& line, const model::ElemOffsetRecord& g,
                        shell::ElementPiece& piece)
{
    const std::int16_t e = piece.label;
    const bool o1 = (g.Code & 1) != 0, o2 = (g.Code & 2) != 0;
    const model::Vec3 n1 = PointOf(st, st.ElemNode1[e]), n2 = PointOf(st, st.ElemNode2[e]);
    const std::array<double, 3> a{double(n1.X) + (o1 ? g.End1DX : 0.0), double(n1.Y) + (o1 ? g.End1DY : 0.0),
                                  double(n1.Z) + (o1 ? g.End1DZ : 0.0)};
    const std::array<double, 3> b{double(n2.X) + (o2 ? g.End2DX : 0.0), double(n2.Y) + (o2 ? g.End2DY : 0.0),
                                  double(n2.Z) + (o2 ? g.End2DZ : 0.0)};
    const std::array<double, 3> u{double(line.p2.X) - line.p1.X, double(line.p2.Y) - line.p1.Y,
                                  double(line.p2.Z) - line.p1.Z};
    const double memberLength = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const std::array<double, 3> span{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double clear = std::sqrt(span[0] * span[0] + span[1] * span[1] + span[2] * span[2]);
    if (!(memberLength > 0) || !(clear > 0)) {
        return;
    }
    const auto along = [&](const std::array<double, 3>& p) {
        return ((p[0] - line.p1.X) * u[0] + (p[1] - line.p1.Y) * u[1] + (p[2] - line.p1.Z) * u[2]) /
               memberLength;
    };
    const double ta = along(a), tb = along(b);
    if (!(std::fabs(tb - ta) > 0)) {
        return;
    }
    piece.from = float(std::min(ta, tb));
    piece.to = float(std::max(ta, tb));
    piece.reversed = tb < ta;
    piece.length = float(clear);
    piece.at = o1 ? float((g.End1DX * span[0] + g.End1DY * span[1] + g.End1DZ * span[2]) / clear) : 0.0f;
}

}  // namespace

bool OffMemberLine(const model::ModelStore& st, int n1, int n2, const std::vector<model::Vec3>& points)
{
    const MemberLine line{PointOf(st, n1), PointOf(st, n2)};
    return std::any_of(points.begin(), points.end(),
                       [&line](const model::Vec3& p) { return line.Piece(0, line.p1, p).turned; });
}

void PlaceLinePieces(model::ModelStore& st, int n1, int n2, const std::vector<int>& pieces,
                     shell::ElementReplacement& carry, const std::optional<std::array<double, 9>>& axes)
{
    const MemberLine line{PointOf(st, n1), PointOf(st, n2), axes};
    carry.length = line.Length();
    for (const int e : pieces) {
        carry.pieces.push_back(line.Piece(e, PointOf(st, st.ElemNode1[e]), PointOf(st, st.ElemNode2[e])));
    }
    // A place on a member with rigid end offsets is measured from its node 1
    // and acts on the member's clear length between its offset ends (a
    // start or end of 0 is that clear end). Pieces on the line with offsets
    // along it meet where their clear ends meet, not at their shared node:
    // each piece holds the part of the member over its clear length, on it
    // from its node 1 (`at`), and the member's end 0 is its clear end 2.
    const double length = line.Length();
    if (!(length > 0)) {
        return;
    }
    const double ux = (double(line.p2.X) - line.p1.X) / length, uy = (double(line.p2.Y) - line.p1.Y) / length,
                 uz = (double(line.p2.Z) - line.p1.Z) / length;
    for (shell::ElementPiece& piece : carry.pieces) {
        const std::int16_t e = piece.label;
        if (!(piece.to > piece.from) || st.ElemOffsetCode[e] == 0 || !st.OffsetFile.IsOpen() ||
            st.OffsetFile.RecordCount() < e) {
            continue;
        }
        model::ElemOffsetRecord g = model::ReadOffsetRecord(st, e);
        model::AxisWork work;
        model::ElemOffsetGeometry(st, work, 1, e, g);
        if (piece.turned) {
            ClearSpanOnTheLine(st, line, g, piece);
            if (st.ElemNode2[e] == n2 || st.ElemNode1[e] == n2) {
                carry.length = piece.to;
            }
            continue;
        }
        const auto along = [&](bool end1) {
            if ((g.Code & (end1 ? 1 : 2)) == 0) {
                return 0.0;
            }
            return end1 ? g.End1DX * ux + g.End1DY * uy + g.End1DZ * uz
                        : g.End2DX * ux + g.End2DY * uy + g.End2DZ * uz;
        };
        const double node1 = piece.from;
        if (st.ElemNode1[e] != n1) {
            piece.at = float(along(true));
            piece.from = float(node1 + along(true));
        }
        piece.to = float(piece.to + along(false));
        if (st.ElemNode2[e] == n2) {
            carry.length = piece.to;
        }
    }
}

std::string ArcSplitNotice(shell::Session& s, std::int16_t member, const std::vector<model::Vec3>& points)
{
    model::ModelStore& st = s.store;
    if (!st.ElemNode1.InRange(member)) {
        return {};
    }
    // No element on the arc runs the member's way: an offset or couple on
    // its axes is put into global axes at the split.
    const int n1 = st.ElemNode1[member], n2 = st.ElemNode2[member];
    const bool offLine = OffMemberLine(st, n1, n2, points);
    std::string axes =
        offLine ? OffsetsNotice(OffsetsOnAxesOf(st, {member}), "divided", kGlobalAxes) : std::string();
    // The member's own rigid ends stay at its end nodes; a node on the arc
    // takes the offset between them at its place along the member.
    if (offLine) {
        axes = JoinedNotices(
            Paragraph("These offsets of the divided member stay at its end nodes, in global axes, and each "
                      "node on the arc takes the offset between them at its place along the member:",
                      model::OwnOffsetTexts(st, member)),
            axes);
    }
    shell::ElementReplacement r;
    r.parent = FileLabel(s, false, member);
    if (r.parent == 0) {
        return axes;
    }
    const MemberLine line{PointOf(st, n1), PointOf(st, n2), MemberAxisRows(st, member)};
    r.kind = shell::ReplacedKind::Line;
    r.length = line.Length();
    model::Vec3 from = line.p1;
    for (std::size_t k = 0; k <= points.size(); ++k) {
        const model::Vec3 to = k < points.size() ? points[k] : line.p2;
        r.pieces.push_back(line.Piece(member, from, to));
        from = to;
    }
    loads::LabelCarry carry;
    carry.replaced.push_back(r);
    const std::vector<std::string> named =
        NamedBesideCasesOnOldLabels(s, loads::LoadsNotCarried(st, carry), carry);
    return JoinedNotices(
        Paragraph("These loads are given in the member's own axes, or projected on it, which the elements on "
                  "the arc do not share, and are removed from their load cases when the model is saved:",
                  named),
        axes);
}

}  // namespace edit
