/*
 * Turns stored node and couple results into fixed-column text lines: the label, six 11-character
 * values and the case number. Each listing checks its label against the model first and returns no
 * lines when that fails, then reads the results and scales them as the unit box asks. Reactions
 * and couple forces share one conversion, while displacements and prescribed records carry their
 * own. The unit names are chosen in a separate switch, so a factor changed in a listing must be
 * changed there too, or heading and figures disagree.
 */
#include "app/results/result_listings.h"

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/text.h"

namespace results {

namespace {

constexpr std::int16_t kColumn = 11;
constexpr const char* kListingExponent = "0.000E+00";

bool NodeExists(const model::ModelStore& s, std::int16_t node)
{
    // The range tests come before the lookup, so a label such as 0 or one past NodeCount never
    // indexes the array.
    return node >= 1 && node <= s.NodeCount && s.NodeDefined.InRange(node) && s.NodeDefined[node] != 0;
}

std::string Column(float v, const char* pattern)
{
    return model::FormatRight(v, pattern, kColumn);
}

// The unit factors and form of the force listings: forces and moments x 0.001
// (moments / 12 more in inch units) in "#####0.00" with the box ticked.
struct ForceForm {
    // Factors of 1 leave figures as stored; the early return of ForceFormOf relies on these
    // defaults.
    float force = 1, moment = 1;
    const char* pattern = kListingExponent;
};
ForceForm ForceFormOf(const ListingInput& in)
{
    if (!in.engineersUnits) {
        return {};
    }
    const float unit = 0.001f;
    // In an inch model a stored moment of 24000 shows as 24000 x 0.001 / 12 = 2.00, while a force
    // of 1500 shows as 1.50.
    return {unit, in.store.InchUnits == 1 ? unit / 12.0f : unit, "#####0.00"};
}

// The first three values take the force factor and the last three the moment factor; a sign of -1
// reverses all six.
std::string ForceValues(const std::array<float, 6>& v, const ForceForm& f, float sign = 1)
{
    std::string t;
    for (std::size_t k = 0; k < 6; ++k) {
        t += Column(sign * v[k] * (k < 3 ? f.force : f.moment), f.pattern);
    }
    return t;
}

}  // namespace

std::string ListingUnits(const model::ModelStore& store, ListingQuantity quantity, bool engineersUnits)
{
    // Plate moments leave here whether or not the box is ticked, so their case below only
    // completes the switch.
    if (!engineersUnits || quantity == ListingQuantity::PlateMoments) {
        return store.ModelUnits;
    }
    const bool inch = store.InchUnits == 1;
    switch (quantity) {
        case ListingQuantity::Forces:
            return inch ? "kips kip-ft" : "kN kNm";
        case ListingQuantity::PrescribedForces:
            // Every value x 0.001: moments stay per inch in an inch model.
            return inch ? "kips kip-in" : "kN kNm";
        case ListingQuantity::Displacements:
            return inch ? "in rad" : "mm rad";
        case ListingQuantity::Stresses:
            return inch ? "ksi" : "MPa";
        case ListingQuantity::PlateMoments:
            break;
    }
    return store.ModelUnits;
}

// A label longer than the width is not cut: 123456 in a width of 5 takes six characters and moves
// the rest of its line one place right.
std::string LabelField(std::int32_t label, std::size_t width)
{
    std::string t = std::to_string(label);
    if (t.size() < width) {
        t.append(width - t.size(), ' ');
    }
    return t;
}

std::string CaseField(std::int16_t resultCase)
{
    return common::Str(std::int32_t(resultCase));
}

std::vector<std::string> ListNodeDisplacements(const ListingInput& in, std::int16_t node)
{
    if (!NodeExists(in.store, node)) {
        return {};
    }
    // Translations x 1000 in S.I. units, as stored in inch units; rotations as stored.
    float scale = 1;
    const char* translation = kListingExponent;
    const char* rotation = kListingExponent;
    if (in.engineersUnits) {
        scale = in.store.InchUnits == 1 ? 1.0f : 1000.0f;
        translation = "#####0.000";
        rotation = "##0.00000";
    }
    const auto read = [&in](std::int16_t n) {
        return in.modal != nullptr ? in.modal->GetModalDisplacement(n, in.mode)
                                   : in.file.GetNodeDisplacement(n);
    };
    std::array<float, 6> d = read(node);
    // A reference node's own displacements, from the same case or mode.
    if (in.deflRefNode > 0 && NodeExists(in.store, in.deflRefNode)) {
        const std::array<float, 6> ref = read(in.deflRefNode);
        // Only the translations become relative; rotations stay the node's own. The difference is
        // taken before scaling: 0.012 less 0.010 shows as 2.000 at a scale of 1000.
        for (std::size_t k = 0; k < 3; ++k) {
            d[k] -= ref[k];
        }
    }
    std::string line = LabelField(node, 5);
    for (std::size_t k = 0; k < 6; ++k) {
        line += k < 3 ? Column(d[k] * scale, translation) : Column(d[k], rotation);
    }
    return {line + "  " + CaseField(in.resultCase)};
}

std::vector<std::string> ListReactions(const ListingInput& in, std::int16_t node)
{
    if (!NodeExists(in.store, node)) {
        return {};
    }
    const ForceForm form = ForceFormOf(in);
    std::vector<std::string> lines;
    // The whole restraint list is searched, so a node entered more than once gets a line for each
    // entry and an unrestrained node gets none.
    for (int k = 1; k <= in.store.RestCount; ++k) {
        if (!in.store.RestNode.InRange(k) || in.store.RestNode[k] != node) {
            continue;
        }
        const NodeRecord r = in.file.GetReactionAt(k, node);
        lines.push_back(LabelField(node, 4) + ForceValues(r.Values, form) + "  " + CaseField(in.resultCase));
    }
    return lines;
}

std::vector<std::string> ListPrescribedDisplacements(const ListingInput& in, std::int16_t node)
{
    if (!NodeExists(in.store, node)) {
        return {};
    }
    // One factor serves all six values, without the division by 12 that ForceFormOf makes, which
    // is why ListingUnits gives these records kip-in.
    const float scale = in.engineersUnits ? 0.001f : 1.0f;
    const char* pattern = in.engineersUnits ? "#####0.00" : kListingExponent;
    std::vector<std::string> lines;
    for (int k = 1; k <= in.file.D; ++k) {
        const NodeRecord r = in.file.GetPrescribedDisplacement(k);
        if (r.Node != node) {
            continue;
        }
        std::string line = LabelField(node, 4);
        for (float v : r.Values) {
            line += Column(v * scale, pattern);
        }
        lines.push_back(line + "  " + CaseField(in.resultCase));
    }
    return lines;
}

std::vector<std::string> ListCoupleForces(const ListingInput& in, std::int16_t couple)
{
    const model::ModelStore& s = in.store;
    // A first node of 0 marks a couple that is not listed. Both node arrays are range-checked here
    // because both are read below.
    if (couple < 1 || couple > s.CoupleCount || !s.CoupleNode1.InRange(couple) ||
        !s.CoupleNode2.InRange(couple) || s.CoupleNode1[couple] == 0) {
        return {};
    }
    const ForceForm form = ForceFormOf(in);
    const std::array<float, 12> f = in.file.GetCoupleForces(couple);
    std::array<float, 6> end1{}, end2{};
    std::copy(f.begin(), f.begin() + 6, end1.begin());
    std::copy(f.begin() + 6, f.end(), end2.begin());
    const std::int16_t n1 = s.CoupleNode1[couple];
    const std::int16_t n2 = s.CoupleNode2[couple];
    const std::int16_t prop = s.CoupleProp.InRange(couple) ? s.CoupleProp[couple] : 0;
    // A property code with no StabFlag entry counts as type 0 and so takes the two-line form.
    const std::int16_t type = s.StabFlag.InRange(prop) ? s.StabFlag[prop] : 0;
    const std::string caseText = " " + CaseField(in.resultCase);
    const std::string node1 = model::FormatRight(n1, "####", 5);
    // Types 0 and 7 list each end on its own line, end 1 with its signs reversed and end 2 as
    // stored. The second line is left out when both ends are the same node.
    if (type == 0 || type == 7) {
        std::vector<std::string> lines{LabelField(couple, 5) + node1 + std::string(6, ' ') +
                                       ForceValues(end1, form, -1) + caseText};
        if (n2 != n1) {
            lines.push_back(std::string(5, ' ') + model::FormatRight(n2, "####", 5) + std::string(6, ' ') +
                            ForceValues(end2, form) + caseText);
        }
        return lines;
    }
    // The other types show end 1 alone, reversed, with both nodes on the line. The second node's
    // six characters replace the six blanks of the two-line form, so values start at the same
    // column in both.
    const std::string node2 = n2 == n1 ? std::string(6, ' ') : model::FormatRight(n2, "####", 6);
    return {LabelField(couple, 5) + node1 + node2 + ForceValues(end1, form, -1) + caseText};
}

}  // namespace results
