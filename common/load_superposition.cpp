#include "common/load_superposition.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/field_kinds.h"
#include "common/load_case_lines.h"
#include "common/prepared_loads.h"
#include "common/text.h"

namespace common {

namespace {

constexpr const char* kFreedomNames[] = {"Tx", "Ty", "Tz", "Rx", "Ry", "Rz"};

// The real fields of a record that give no load of their own: a place along
// the element, the lumped mass of a node (it meets an acceleration), and the
// temperatures, which load the model only where they stand off the case's
// ambient. Every other real field of the record table is a load.
enum class FieldUse { Place, Mass, Temperature };
struct FieldUseRow {
    std::string_view keyword;
    int field;
    FieldUse use;
};
constexpr FieldUseRow kFieldUses[] = {
    {"EP", 3, FieldUse::Place},       {"ED", 3, FieldUse::Place},          {"ED", 4, FieldUse::Place},
    {"NF", 8, FieldUse::Mass},        {"TEPR", 2, FieldUse::Temperature},  {"TEPR", 4, FieldUse::Temperature},
    {"NT", 2, FieldUse::Temperature}, {"PTEMP", 2, FieldUse::Temperature},
};

const FieldUseRow* UseOf(std::string_view keyword, int field)
{
    for (const FieldUseRow& r : kFieldUses) {
        if (r.keyword == keyword && r.field == field) {
            return &r;
        }
    }
    return nullptr;
}

std::string_view KindsOf(std::string_view keyword)
{
    for (const LoadRecordKinds& r : LoadRecordTable()) {
        if (r.keyword == keyword) {
            return r.kinds;
        }
    }
    return {};
}

// Whether a record line moves the model in its case's own solution.
bool LineLoads(const LoadRecordFields& f, const LoadRecordCombining& rule, float ambient)
{
    if (rule.reach != Reach::Solver) {
        return false;  // the solver never sees it
    }
    const std::string_view kinds = KindsOf(f.Keyword);
    for (int k = 1; k <= f.Count; ++k) {
        const std::optional<FieldRule> kind = FieldRuleOf(kinds, k);
        const std::optional<double>& v = f.Value[std::size_t(k)];
        if (!kind || kind->kind != FieldKind::Real || !v) {
            continue;
        }
        const FieldUseRow* use = UseOf(f.Keyword, k);
        if (use == nullptr ? *v != 0 : use->use == FieldUse::Temperature && float(*v) != ambient) {
            return true;
        }
    }
    return false;
}

// What a case brings to the merged case that superposition turns on.
struct CaseFacts {
    bool loads = false;        // its own solution moves the model
    bool accelerates = false;  // its ACCEL lines sum to an acceleration
    // The freedoms its ND lines hold, node by node (the line that holds within
    // the case, as the combining table says).
    std::vector<std::pair<int, std::array<bool, 6>>> held;
    std::vector<int> massNodes;  // nodes its NF lines give a lumped mass
};

// The case's SCASE text (its last SCASE line, from the seventh character).
std::string CaseMarker(std::span<const std::string> lines)
{
    std::string marker;
    for (const std::string& line : lines) {
        const std::string trimmed = Trim(line);
        if (UCase(trimmed.substr(0, 5)) == "SCASE") {
            marker = trimmed.size() > 6 ? trimmed.substr(6) : std::string();
        }
    }
    return marker;
}

CaseFacts FactsOf(const CombinedCase& c, const CaseModelView& model)
{
    CaseFacts facts;
    const std::string marker = CaseMarker(c.Lines);
    if (marker.rfind("WLOAD", 0) == 0 || marker.rfind("MOTIO", 0) == 0) {
        // A wave-load or motion case takes its loads from files of its own,
        // and no displacement, mass or acceleration from its text.
        facts.loads = c.Factor != 0;
        return facts;
    }
    const float ambient = CaseAmbient(c.Lines);
    std::array<double, 3> accel{};
    for (const CaseLine& line : ReadCaseLines(c.Lines, model)) {
        // Only a line that acts loads, holds or weighs anything.
        const bool acts = LineActs(line);
        const LoadRecordCombining* rule = CombiningOf(line.Fields.Keyword);
        if (line.Kind != LoadLineKind::Record || !acts || rule == nullptr) {
            continue;
        }
        const LoadRecordFields& f = line.Fields;
        const int item = f.Count >= 1 && f.Value[1] ? int(*f.Value[1]) : 0;
        if (f.Keyword == "ACCEL") {
            for (int k = 1; k <= 3 && k <= f.Count; ++k) {
                accel[std::size_t(k - 1)] += f.Value[std::size_t(k)].value_or(0.0);
            }
            continue;
        }
        if (f.Keyword == "ND" && item >= 1) {
            std::array<bool, 6> held{};
            for (int j = 1; j <= 6; ++j) {
                const std::optional<double>& v = f.Value[std::size_t(j + 1)];
                // A field given holds its freedom, at 0 too (PrescribedValue).
                held[std::size_t(j - 1)] = HoldsFreedom(PrescribedValue(v, c.Factor));
            }
            if (std::ranges::find(held, true) != held.end()) {
                facts.held.push_back({item, held});
            }
        }
        if (f.Keyword == "NF" && item >= 1 && f.Count >= 8 && f.Value[8] && *f.Value[8] != 0 &&
            std::ranges::find(facts.massNodes, item) == facts.massNodes.end()) {
            facts.massNodes.push_back(item);
        }
        facts.loads = facts.loads || LineLoads(f, *rule, ambient);
    }
    facts.accelerates = std::ranges::any_of(accel, [](double a) { return a != 0; });
    facts.loads = facts.loads || facts.accelerates;
    if (c.Factor == 0) {
        // The case adds nothing to the merged case but its lumped masses.
        facts.loads = facts.accelerates = false;
        facts.held.clear();
    }
    return facts;
}

bool Holds(const CaseFacts& f, int node, int freedom)
{
    return std::ranges::any_of(
        f.held, [&](const auto& h) { return h.first == node && h.second[std::size_t(freedom - 1)]; });
}

std::string NodeListText(const std::vector<int>& nodes)
{
    std::string t = nodes.size() == 1 ? "node " : "nodes ";
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        t += (k == 0 ? "" : k + 1 == nodes.size() ? " and " : ", ") + std::to_string(nodes[k]);
    }
    return t;
}

}  // namespace

std::vector<std::string> NotFactoredSumItems(std::span<const CombinedCase> cases,
                                             const RestrainedFreedom& restrained, const CaseModelView& model)
{
    std::vector<CaseFacts> facts;
    for (const CombinedCase& c : cases) {
        facts.push_back(FactsOf(c, model));
    }
    std::vector<std::string> items;

    // A freedom held in the merged case that a loading case leaves free.
    std::vector<std::pair<int, int>> freedoms;
    for (const CaseFacts& f : facts) {
        for (const auto& [node, held] : f.held) {
            for (int j = 1; j <= 6; ++j) {
                if (held[std::size_t(j - 1)] &&
                    std::ranges::find(freedoms, std::pair{node, j}) == freedoms.end()) {
                    freedoms.push_back({node, j});
                }
            }
        }
    }
    for (const auto& [node, j] : freedoms) {
        if (restrained && restrained(node, j)) {
            continue;
        }
        std::vector<std::string> holding, free;
        for (std::size_t i = 0; i < facts.size(); ++i) {
            if (Holds(facts[i], node, j)) {
                holding.push_back(cases[i].Name);
            } else if (facts[i].loads) {
                free.push_back(cases[i].Name);
            }
        }
        if (!free.empty()) {
            items.push_back("node " + std::to_string(node) + " " + kFreedomNames[j - 1] + " is held by " +
                            CaseListText(holding) + " (ND) and free in " + CaseListText(free) +
                            (free.size() == 1 ? ", which loads" : ", which load") + " the model");
        }
    }

    // A lumped mass of one case under the acceleration of another.
    for (std::size_t a = 0; a < facts.size(); ++a) {
        if (facts[a].massNodes.empty()) {
            continue;
        }
        std::vector<std::string> accelerating;
        for (std::size_t b = 0; b < facts.size(); ++b) {
            if (b != a && facts[b].accelerates) {
                accelerating.push_back(cases[b].Name);
            }
        }
        if (!accelerating.empty()) {
            const bool one = facts[a].massNodes.size() == 1;
            items.push_back(std::string(one ? "the lumped mass at " : "the lumped masses at ") +
                            NodeListText(facts[a].massNodes) + " of " + CaseListText({cases[a].Name}) +
                            (one ? " (NF) meets" : " (NF) meet") + " the acceleration of " +
                            CaseListText(accelerating) + " (ACCEL)");
        }
    }
    return items;
}

std::string NotFactoredSumList(const std::vector<std::string>& items, std::size_t shown,
                               std::string_view separator)
{
    std::string t;
    for (std::size_t k = 0; k < items.size() && k < shown; ++k) {
        t += (k == 0 ? std::string() : std::string(separator)) + items[k];
    }
    if (items.size() > shown) {
        t += std::string(separator) + "and " + std::to_string(items.size() - shown) + " more";
    }
    return t;
}

}  // namespace common
