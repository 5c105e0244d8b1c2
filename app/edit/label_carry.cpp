#include "app/edit/label_carry.h"

#include <algorithm>
#include <filesystem>

#include "app/edit/dispatchers.h"
#include "app/edit/renumber.h"
#include "app/edit/renumber_maps.h"
#include "app/loads/group_sets.h"
#include "app/loads/load_maintenance.h"
#include "app/model/files/named_sets.h"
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

// A list of texts, the first `most` of them, and how many more.
std::string Listed(const std::vector<std::string>& items, std::size_t most = 20)
{
    std::string t;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        t += items[i] + "\r";
    }
    if (items.size() > most) {
        t += "and " + std::to_string(items.size() - most) + " more\r";
    }
    return t;
}

// The identity over 1..hi with `gone` taken to 0.
common::Array1<std::int16_t> DropMap(int hi, const std::vector<std::int16_t>& gone)
{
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
// in the load cases left as they are.
void DropDesignEntries(const std::string& modelPath, const results::RenumberMap* nodes,
                       const results::RenumberMap* elements, const std::vector<std::string>& stale)
{
    const auto current = [&](const char* ext) {
        const std::string path = common::ModelFile(modelPath, ext);
        return common::FileExistsNoCase(path) && !OnOldLabels(common::ResolveNoCase(path), stale);
    };
    const bool joints = current(".ECI"), classes = current(".UJClass");
    results::RenumberReport report;
    if (nodes != nullptr) {
        if (joints) {
            results::RenumberJointDesignFiles(modelPath, 2, *nodes, report);
        }
        if (classes) {
            results::RenumberJointDesignFiles(modelPath, 3, *nodes, report);
        }
    }
    if (elements != nullptr) {
        if (current(".ELN")) {
            results::RenumberMemberDesignFile(modelPath, *elements, report);
        }
        if (joints) {
            results::RenumberJointDesignFiles(modelPath, 1, *elements, report);
        }
        if (classes) {
            results::RenumberJointDesignFiles(modelPath, 4, *elements, report);
        }
    }
}

// The entries of the group sets in use (but those on old labels) that name
// the nodes and elements of `nodes` and `elements`, as "<file>: node 4 in
// group 2" texts: what goes from the sets with those items. A set that
// cannot be read is named.
std::vector<std::string> GroupMembersOf(const model::ModelStore& st, const std::vector<std::int16_t>& nodes,
                                        const std::vector<std::int16_t>& elements)
{
    const std::vector<std::string> stale = common::FilesWithOldLabels(st.ModelPath);
    std::vector<std::string> named;
    if (nodes.empty() && elements.empty()) {
        return named;
    }
    auto holds = [](const std::vector<std::int16_t>& v, long l) {
        return std::find(v.begin(), v.end(), l) != v.end();
    };
    try {
        const auto index =
            loads::ReadNamedSetIndex(st.ModelPath, loads::kGroupSetIndex, int(st.MaxNamedSets) + 1);
        for (int set = 1; set <= st.MaxNamedSets && std::size_t(set) < index.size(); ++set) {
            const std::string path = common::CaseFile(st.ModelPath, ".G", set);
            if (!index[std::size_t(set)].InUse() || !common::FileExistsNoCase(path) ||
                OnOldLabels(common::ResolveNoCase(path), stale)) {
                continue;
            }
            const std::string name = common::ResolveNoCase(path).filename().string();
            common::TextReader in(common::ResolveNoCase(path));
            in.ReadLine();  // the title
            while (const std::optional<std::string> line = in.ReadLine()) {
                const auto v = loads::ParseGroupLine(*line);
                if (!v) {
                    continue;
                }
                const long kind = (*v)[0], item = (*v)[1], value = (*v)[2];
                if (kind == loads::kGroupNode && holds(nodes, item)) {
                    named.push_back(name + ": node " + std::to_string(item) + " in group " +
                                    std::to_string(value));
                } else if (kind == loads::kGroupElement && holds(elements, item)) {
                    named.push_back(name + ": element " + std::to_string(item) + " in group " +
                                    std::to_string(value));
                } else if (kind == loads::kGroupElementColour && holds(elements, item)) {
                    named.push_back(name + ": colour " + std::to_string(value) + " of element " +
                                    std::to_string(item));
                }
            }
        }
    } catch (const std::exception& e) {
        named.push_back(e.what());
    }
    return named;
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
// labels, followed by a text naming those cases as left as they are.
std::vector<std::string> WithoutCasesOnOldLabels(const model::ModelStore& st, std::vector<std::string> named)
{
    const std::vector<std::string> stale = CasesOnOldLabels(st);
    if (stale.empty()) {
        return named;
    }
    named.erase(std::remove_if(named.begin(), named.end(),
                               [&stale](const std::string& n) {
                                   return std::any_of(stale.begin(), stale.end(), [&n](const std::string& f) {
                                       return common::UCase(n).rfind(common::UCase(f) + ": ", 0) == 0;
                                   });
                               }),
                named.end());
    std::string left =
        "Load cases left as they are, on the labels before a renumbering (the analysis asks before it runs "
        "them):";
    for (const std::string& f : stale) {
        left += " " + f;
    }
    named.push_back(left);
    return named;
}

}  // namespace

std::string AcceptQuestion(const std::string& notice)
{
    return notice.empty() ? std::string(kAcceptText) : std::string(kAcceptText) + "\r\r" + notice;
}

std::string DeletionNotice(const shell::Session& s, const std::vector<std::pair<bool, std::int16_t>>& items)
{
    const model::ModelStore& st = s.store;
    loads::LabelCarry carry;
    std::vector<std::string> named;
    for (const auto& [node, label] : items) {
        // The load cases name the items by the labels a renumbering map
        // waiting for the save started from.
        if (const std::int16_t inCases = FileLabel(s, node, label); inCases != 0) {
            (node ? carry.deletedNodes : carry.deletedElements).push_back(inCases);
        }
        if (node && model::FindRestraintEntry(st, label) != 0) {
            named.push_back("Restraint of node " + std::to_string(label));
        }
    }
    for (const std::string& l : loads::LoadsNotCarried(st, carry)) {
        named.push_back(l);
    }
    if (!named.empty() || !carry.deletedNodes.empty() || !carry.deletedElements.empty()) {
        named = WithoutCasesOnOldLabels(st, named);
    }
    for (const std::string& g : GroupMembersOf(st, carry.deletedNodes, carry.deletedElements)) {
        named.push_back(g);
    }
    if (named.empty()) {
        return {};
    }
    return "These go with the deleted items, and are removed from the model, its load cases and its group "
           "sets when it is saved:\r" +
           Listed(named);
}

std::string SubMeshNotice(const shell::Session& s,
                          const std::vector<std::pair<std::int16_t, shell::ReplacedKind>>& parents)
{
    loads::LabelCarry carry;
    for (const auto& [parent, kind] : parents) {
        // One piece over the whole parent: only what no piece can take is named.
        shell::ElementReplacement r;
        r.parent = FileLabel(s, false, parent);
        if (r.parent == 0) {
            continue;
        }
        r.kind = kind;
        r.length = 3.0E38f;
        r.pieces.push_back({parent, 0, 3.0E38f});
        carry.replaced.push_back(r);
    }
    std::vector<std::string> named = loads::LoadsNotCarried(s.store, carry);
    if (named.empty()) {
        return {};
    }
    named = WithoutCasesOnOldLabels(s.store, named);
    return "These loads cannot go to the new elements and are removed from their load cases when the model "
           "is saved:\r" +
           Listed(named);
}

std::int16_t FileLabel(const shell::Session& s, bool nodes, std::int16_t label)
{
    if ((nodes ? s.NodesRenumbered : s.ElementsRenumbered) != 1) {
        return label;
    }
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

void FollowRenumbering(shell::Session& s, bool nodes, const RenumberOutcome& outcome)
{
    if (outcome.changed) {
        s.PendingLabelEdits.Renumbered(nodes, outcome.step);
    }
}

void CarryPendingLabelEdits(shell::Session& s)
{
    shell::LabelEdits& pending = s.PendingLabelEdits;
    if (pending.Empty()) {
        return;
    }
    const model::ModelStore& st = s.store;
    loads::LabelCarry carry;
    carry.deletedNodes = pending.StillDeleted(st, true);
    carry.deletedElements = pending.StillDeleted(st, false);
    carry.replaced = pending.StillReplaced(st);
    carry.mergedNodes = pending.StillMerged(st, true);
    carry.mergedElements = pending.StillMerged(st, false);
    carry.couples = pending.couples;
    pending.Clear();

    std::vector<std::string> dropped, failed;
    const std::vector<std::string> stale = common::FilesWithOldLabels(st.ModelPath);
    for (const std::string& f : loads::CarryLoadFiles(st, carry, stale, dropped)) {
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
        goneElements.push_back(r.parent);
    }
    for (const auto& m : carry.mergedElements) {
        goneElements.push_back(m.first);
    }
    const std::vector<std::string> members = GroupMembersOf(st, goneNodes, goneElements);
    const auto leftOnOldLabels = [&stale](const std::filesystem::path& set) {
        return OnOldLabels(set, stale);
    };
    try {
        if (!goneNodes.empty()) {
            const auto map = DropMap(st.NodeCount, goneNodes);
            for (const std::string& f : loads::RenumberGroupFiles(st, 2, map, leftOnOldLabels, nullptr)) {
                failed.push_back(f);
            }
            DropDesignEntries(st.ModelPath, &map, nullptr, stale);
        }
        if (!goneElements.empty()) {
            const auto map = DropMap(st.ElementCount, goneElements);
            for (const std::string& f : loads::RenumberGroupFiles(st, 1, map, leftOnOldLabels, nullptr)) {
                failed.push_back(f);
            }
            if (!carry.deletedElements.empty()) {
                const auto design = DropMap(st.ElementCount, carry.deletedElements);
                DropDesignEntries(st.ModelPath, nullptr, &design, stale);
            }
        }
    } catch (const std::exception& e) {
        failed.push_back(e.what());
    }
    std::string text;
    if (!dropped.empty()) {
        text += "These loads named deleted or replaced items and were removed from their load cases:\r" +
                Listed(dropped, 40);
    }
    if (!stale.empty() && !carry.Empty()) {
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
        text += "These group set entries named deleted or replaced items and were removed:\r" +
                Listed(members, 40);
    }
    if (!failed.empty()) {
        text += (text.empty() ? "" : "\r");
        text +=
            "These files could not be brought up to the deletions and sub-meshes and were left as they "
            "were:\r" +
            Listed(failed, 40) + "\rCheck them before the model is analysed.";
    }
    if (!text.empty()) {
        s.prompter.Message(text, shell::kProduct, common::Icon::Exclamation);
    }
}

}  // namespace edit
