/*
 * Turns line and FE element results into fixed-width text lines. Each listing checks the element
 * label and returns nothing when it does not fit, then reads from the results file, scales the
 * values and pads them into columns. The line element listings go through a local StationValues,
 * which shares the store's station arrays, while the FE listings read one FeStresses per element
 * and index it by the node's position in the element. The profile list gathers and sorts nodes in
 * two of the store's work arrays, then builds its data lines with the single-line functions, and
 * the file text is joined from the finished lines.
 */
#include "app/results/element_listings.h"

#include <cmath>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/results/principal_stresses.h"
#include "app/results/station_values.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace results {

namespace {

constexpr const char* kExponent = "0.000E+00";
constexpr const char* kEngineers = "#####0.00";
constexpr const char* kCoordinate = "###0.0000";

std::string Right(float v, const char* pattern, int width)
{
    return model::FormatRight(v, pattern, std::int16_t(width));
}

std::string Blanks(std::size_t n)
{
    return std::string(n, ' ');
}

// The label range and both InRange tests come before the indexing, so a bad label stops at the &&
// chain. An element with the same node at both ends does not count as a line element.
bool IsLineElement(const model::ModelStore& s, std::int32_t e)
{
    return e >= 1 && e <= s.ElementCount && s.ElemNode1.InRange(e) && s.ElemNode2.InRange(e) &&
           s.ElemNode1[e] != s.ElemNode2[e];
}

// Types 2 and 3 are the bends, which ListStationForces treats as a single interval between the two
// ends.
bool IsBend(const model::ModelStore& s, std::int32_t e)
{
    const std::int16_t t = s.BeamType.At(e);
    return t == 2 || t == 3;
}

// An FE element with a node list that the results file can hold.
bool IsFeElement(const model::ModelStore& s, std::int32_t e)
{
    // The label is tested first because ElemType may be asked only about a label in
    // 1..ElementCount. Types below 30 are not FE elements here.
    if (e < 1 || e > s.ElementCount || s.ElemType.At(e) < 30) {
        return false;
    }
    const std::int16_t count = s.ElemNodeCount.At(e);
    return count >= 1 && count <= 10;
}

// These types have stresses on two surfaces that both count. For the other FE types the listings
// use Surface1 alone.
bool IsShell(std::int16_t type)
{
    return type >= 50 && type <= 59;
}

// The last position of node n in element e's node list; 0 when it is not there.
int PositionOf(const model::ModelStore& s, std::int32_t e, std::int16_t n)
{
    int found = 0;
    // Zero is turned away before the scan, so a zero entry in a node list can never match.
    if (n == 0) {
        return 0;
    }
    // The scan does not stop at a match, so a repeated node gives its last place: in the list 4,
    // 9, 9 node 9 gives 3.
    for (int p = 1; p <= s.ElemNodeCount.At(e); ++p) {
        if (s.ElemNodes.At(p, e) == n) {
            found = p;
        }
    }
    return found;
}

// The positions an FE listing covers: the node's own, or all of them.
std::vector<int> Positions(const model::ModelStore& s, std::int32_t e, std::int16_t node)
{
    std::vector<int> ps;
    if (node != 0) {
        if (const int p = PositionOf(s, e, node); p > 0) {
            ps.push_back(p);
        }
        // The result is empty when the node is not on the element, and the listings then return no
        // lines without reading the file. Positions count from 1, like the slots of Surface1 and
        // Surface2.
        return ps;
    }
    for (int p = 1; p <= s.ElemNodeCount.At(e); ++p) {
        ps.push_back(p);
    }
    return ps;
}

// Callers run IsFeElement first, so the node count passed on is within 1..10.
FeStresses ReadStresses(const ListingInput& in, std::int32_t e)
{
    return in.file.GetFeElementStresses(e, in.store.ElemNodeCount.At(e), in.store.ElemType.At(e));
}

// The stress factor of the FE and beam stress listings: N/m^2 to N/mm^2, or
// psi to ksi in an inch model, with "Engineers Units".
float StressFactor(const ListingInput& in)
{
    if (!in.engineersUnits) {
        return 1.0f;
    }
    // A stress of 2.5e8 N/m^2 becomes 250, and 36000 psi in an inch model becomes 36.
    return in.store.InchUnits == 1 ? 0.001f : 1e-6f;
}
// Follows the same flag as StressFactor, so scaled values get two decimals and unscaled ones the
// exponent form. Use the two together.
const char* ValueForm(const ListingInput& in)
{
    return in.engineersUnits ? kEngineers : kExponent;
}

// The element field of an FE listing: its digits on the first line, blanks after.
std::string ElementField(std::int32_t e, bool first)
{
    return first ? LabelField(e, 6) : Blanks(6);
}

std::string Digits(std::int32_t v)
{
    return std::to_string(v);
}

// Averages the two surfaces of a shell component by component to get its middle surface.
std::array<float, 6> Mean(const std::array<float, 6>& a, const std::array<float, 6>& b)
{
    std::array<float, 6> m{};
    for (std::size_t k = 0; k < 6; ++k) {
        m[k] = (a[k] + b[k]) / 2.0f;
    }
    return m;
}

std::string Components(const std::array<float, 6>& s, float f, const char* form)
{
    std::string t;
    for (float v : s) {
        t += Right(v * f, form, 11);
    }
    return t;
}

// PrincipalStresses works in place on an array counted from 1. The components go into slots 1..6,
// the five derived values are taken from slots 1..5, and slot 0 plays no part.
std::string Principal(const std::array<float, 6>& s, float f, const char* form)
{
    PrincipalStress ps{};
    for (std::size_t k = 0; k < 6; ++k) {
        ps[k + 1] = s[k];
    }
    PrincipalStresses(ps);
    std::string t;
    for (std::size_t k = 1; k <= 5; ++k) {
        // The unit factor is applied only here, after the derivation, so the components go in as
        // they were read.
        t += Right(ps[k] * f, form, 11);
    }
    return t;
}

std::string Coordinates(const model::ModelStore& s, std::int16_t n)
{
    std::string t;
    for (int k = 1; k <= 3; ++k) {
        t += Right(s.NodeLocal.At(k, n), kCoordinate, 9);
    }
    return t;
}

// q = t^2 / 6 of a shell element: its thickness is the area value of its
// geometric code.
float SectionModulus(const model::ModelStore& s, std::int32_t e)
{
    const float t = s.GeomArea.At(s.ElemGeom.At(e));
    return t * t / 6.0f;
}

}  // namespace

// ---- station forces ------------------------------------------------------------------------

std::vector<std::string> ListStationForces(model::ModelStore& store, const ListingInput& in, std::int16_t e,
                                           int locations)
{
    if (!IsLineElement(store, e)) {
        return {};
    }
    StationValues sv(store, in.file);
    // The order matters: the end forces and the pressure end force must both be read before
    // CorrectedEndForces combines them. E refers to the corrected array, so both end lines print
    // corrected values.
    sv.GetElementForces(e);
    sv.GetElementPressures(e);
    CorrectedEndForces(sv.Forces.EndForces, sv.ElementPressures.EndForce);
    const std::array<float, 12>& E = sv.Forces.EndForces;

    const float unit = in.engineersUnits ? 0.001f : 1.0f;
    // The exact comparison with 1 works because unit is set from literals. In an inch model a
    // moment is also divided by 12, so 24000 becomes 24000 x 0.001 / 12 = 2.
    const float moment = unit == 1.0f ? unit : (store.InchUnits == 1 ? unit / 12.0f : unit);
    const char* form = in.engineersUnits ? kEngineers : kExponent;
    // Takes six consecutive values, three forces and then three moments. End 1 and the stations
    // are printed with sign -1 and end 2 with +1, so end forces of -5 and 5 along an element both
    // print as 5.
    auto values = [&](const float* v, float sign) {
        std::string t;
        for (std::size_t k = 0; k < 6; ++k) {
            t += Right(sign * v[k] * (k < 3 ? unit : moment), form, 11);
        }
        return t;
    };

    // The number of intervals, one less than the stations: 5 locations give 4 intervals, with the
    // end-2 line added after the loop. The lower limit of 1 keeps the division for step valid when
    // locations is 1 or less.
    const int n = IsBend(store, e) ? 1 : std::max(1, locations - 1);
    const float length = sv.Length(e);
    const float step = length / float(n);
    sv.StationX = 0;
    std::vector<std::string> lines;
    for (int k = 1; k <= n; ++k) {
        // An element without length keeps its stations at the fractions of the span.
        const float pos = length > 0 ? sv.StationX / length : float(k - 1) / float(n);
        // The first line prints the corrected end forces directly; only the inner stations are
        // computed with StationForces.
        if (k == 1) {
            lines.push_back(LabelField(e, 5) + Right(store.ElemNode1[e], "####", 6) + values(&E[0], -1) +
                            " " + CaseField(in.resultCase));
        } else {
            sv.StationForces(e);
            lines.push_back(Blanks(6) + Right(pos, ".00", 5) + values(&sv.StationResult[1], -1));
        }
        // StationX moves on after each pass, the first included, so pass k works at (k - 1) x
        // step. With length 8 and 4 intervals the passes stand at 0, 2, 4 and 6, and the second
        // prints the fraction .25.
        sv.StationX = sv.StationX + step;
    }
    // E holds twelve values, end 1 in 0..5 and end 2 in 6..11.
    lines.push_back(Right(store.ElemNode2[e], "####", 11) + values(&E[6], 1));
    lines.push_back(" ");
    return lines;
}

// ---- beam and pipe section stresses -------------------------------------------------------------

std::vector<std::string> ListBeamStresses(model::ModelStore& store, const ListingInput& in, std::int16_t e,
                                          int locations, bool allPoints)
{
    if (!IsLineElement(store, e) || store.ElemGeom.At(e) == -1) {
        return {};
    }
    StationValues sv(store, in.file);
    // StationCount must be set before StationStresses runs. The loop below goes by the count that
    // call returns, not by the number requested, and fewer than two stations list nothing.
    sv.StationCount = std::int16_t(std::clamp(locations, 2, 21));
    const int stations = sv.StationStresses(e);
    if (stations < 2) {
        return {};
    }
    const float f = StressFactor(in);
    const char* form = ValueForm(in);
    const std::int16_t code = store.ElemGeom.At(e);
    // An outside diameter other than zero marks a tube, which gets one summary line per station in
    // place of the stress point lines.
    const bool tube = store.GeomOD.At(code) != 0;
    const float yield = store.MatYield.At(store.ElemMat.At(e));
    const char* ratioForm = "###0.0###";

    std::vector<std::string> lines;
    for (int i = 1; i <= stations; ++i) {
        // The three kinds of line start fill the same ten columns: label and node 1, node 2 alone,
        // or the position of an inner station.
        std::string line;
        if (i == 1) {
            line = LabelField(e, 5) + Right(store.ElemNode1[e], "####", 5);
        } else if (i == stations) {
            line = Right(store.ElemNode2[e], "####", 10);
        } else {
            line = Right(store.StationPos[i], ".00", 10);
        }
        line += Blanks(4);
        // StationStresses left these values in the store's station arrays, counted from 1. They
        // are still unscaled, and the factor is applied as each one is printed.
        for (float v : {store.StationAxial[i], store.StationShearY[i], store.StationShearZ[i],
                        store.StationTorsion[i], store.StationHoop[i]}) {
            line += Right(v * f, form, 11);
        }
        if (i == 1) {
            line += Blanks(6) + CaseField(in.resultCase);
        }
        lines.push_back(line);

        if (tube) {
            // For a tube the z bending stress is taken from point 1 and the y bending stress from
            // point 2. Their resultant is the root of the sum of squares, so 30 and 40 give 50.
            const float bz = store.StationBendZ(i, 1), by = store.StationBendY(i, 2);
            const float resultant = float(std::sqrt(double(bz) * double(bz) + double(by) * double(by)));
            const float vm =
                TubeMaxVonMises(store.StationAxial[i], bz, by, store.StationShearY[i], store.StationShearZ[i],
                                store.StationTorsion[i], store.StationHoop[i]);
            std::string t = Blanks(14);
            for (float v : {bz, by, resultant, store.StationCombined(i, 1), vm}) {
                t += Right(v * f, form, 11);
            }
            // The ratio divides two unscaled stresses, so the unit factor must stay out of it:
            // 1.5e8 against a yield of 2.5e8 gives 0.6. A material with no positive yield stress
            // gets no ratio, which also avoids a division by zero.
            if (yield > 0) {
                t += Right(store.StationCombined(i, 1) / yield, ratioForm, 11);
            }
            lines.push_back(t);
            // Tubes skip the point lines below, so allPoints makes no difference to them.
            continue;
        }
        auto point = [&](int j) {
            // The combined stress has a field of 22, twice the usual width, which leaves an empty
            // column before it. The ratio is set in the same way.
            std::string t = Blanks(10) + Right(float(j), "#", 4) +
                            Right(store.StationBendZ(i, j) * f, form, 11) +
                            Right(store.StationBendY(i, j) * f, form, 11) +
                            Right(store.StationCombined(i, j) * f, form, 22);
            if (yield > 0) {
                t += Right(store.StationCombined(i, j) / yield, ratioForm, 22);
            }
            lines.push_back(t);
        };
        if (allPoints) {
            for (int j = 1; j <= 4; ++j) {
                point(j);
            }
        } else {
            // The stored number of the governing point is rounded to a whole number before use.
            // Outside 1..4 the station keeps its stress line and gets no point line.
            const double m = std::nearbyint(double(store.StationMaxPoint[i]));
            if (m >= 1 && m <= 4) {
                point(int(m));
            }
        }
    }
    lines.push_back(" ");
    return lines;
}

// ---- FE stresses -------------------------------------------------------------------------------

std::vector<std::string> ListFeStresses(const ListingInput& in, std::int16_t e, std::int16_t node,
                                        bool derived)
{
    const model::ModelStore& s = in.store;
    if (!IsFeElement(s, e)) {
        return {};
    }
    const std::vector<int> positions = Positions(s, e, node);
    if (positions.empty()) {
        return {};
    }
    const float f = StressFactor(in);
    const char* form = ValueForm(in);
    // One read serves every position listed, since the result holds the stresses of all the
    // element's nodes.
    const FeStresses st = ReadStresses(in, e);
    const std::int16_t type = s.ElemType[e];
    const bool membrane = type >= 60 && type <= 69;
    const std::string caseText = CaseField(in.resultCase);
    // Every line of values passes through here, so the choice between components and derived
    // values holds for the mean, T and B lines alike.
    auto values = [&](const std::array<float, 6>& v) {
        return derived ? Principal(v, f, form) : Components(v, f, form);
    };
    // After the values: one blank before the case, or four after the five
    // derived values of a shell or membrane.
    const std::string gap = derived && (IsShell(type) || membrane) ? Blanks(4) : Blanks(1);

    std::vector<std::string> lines;
    bool first = true;
    for (const int p : positions) {
        const std::string prefix = ElementField(e, first) + Right(s.ElemNodes.At(p, e), "####", 6);
        first = false;
        const auto& s1 = st.Surface1[std::size_t(p)];
        if (IsShell(type)) {
            const auto& s2 = st.Surface2[std::size_t(p)];
            // The mean is taken over the components before any principal values are derived.
            // Averaging the principal values of the two surfaces would in general give other
            // numbers.
            lines.push_back(prefix + values(Mean(s1, s2)) + gap + caseText);
            lines.push_back(Blanks(10) + "T " + values(s1));
            lines.push_back(Blanks(10) + "B " + values(s2));
        } else {
            lines.push_back(prefix + values(s1) + gap + caseText);
        }
    }
    return lines;
}

// ---- plate moments ------------------------------------------------------------------------------

std::vector<std::string> ListPlateForces(const ListingInput& in, std::int16_t e, std::int16_t node)
{
    const model::ModelStore& s = in.store;
    // ElemType is indexed only after IsFeElement has confirmed the label, so the order of these
    // tests matters.
    if (!IsFeElement(s, e) || !IsShell(s.ElemType[e])) {
        return {};
    }
    const std::vector<int> positions = Positions(s, e, node);
    if (positions.empty()) {
        return {};
    }
    const float q = SectionModulus(s, e);
    const FeStresses st = ReadStresses(in, e);
    std::vector<std::string> lines;
    bool first = true;
    for (const int p : positions) {
        // The moments come from the stresses of both surfaces at the node and the q of the
        // element, all without unit factor, so thickness is read once per element.
        const PlateMoments m = PlateMomentsAt(st.Surface1[std::size_t(p)], st.Surface2[std::size_t(p)], q);
        const std::string moments =
            Right(m.Mx, kExponent, 11) + Right(m.My, kExponent, 11) + Right(m.Mxy, kExponent, 11);
        // The second argument picks the surface, 0 for top and 1 for bottom. Mx, My and Mxy are
        // the same in both lines; only the two design moments differ.
        const DesignMoments top = WoodArmerNode(m, 0);
        const DesignMoments bottom = WoodArmerNode(m, 1);
        lines.push_back(ElementField(e, first) + Right(s.ElemNodes.At(p, e), "####", 6) + Blanks(10) + "T " +
                        moments + Right(top.Mx, kExponent, 11) + Right(top.My, kExponent, 11) + " " +
                        CaseField(in.resultCase));
        // The 22 blanks stand for the element field of 6, the node field of 6 and the gap of 10,
        // which puts the B under the T.
        lines.push_back(Blanks(22) + "B " + moments + Right(bottom.Mx, kExponent, 11) +
                        Right(bottom.My, kExponent, 11));
        first = false;
    }
    return lines;
}

std::optional<std::string> PlateMomentLine(const ListingInput& in, std::int16_t e, std::int16_t n,
                                           std::int16_t shellSurface)
{
    const model::ModelStore& s = in.store;
    // Node 0 gives no line here, whereas in ListPlateForces it stands for every node.
    if (n == 0 || !IsFeElement(s, e) || !IsShell(s.ElemType[e])) {
        return std::nullopt;
    }
    const int p = PositionOf(s, e, n);
    if (p == 0) {
        return std::nullopt;
    }
    const FeStresses st = ReadStresses(in, e);
    const PlateMoments m =
        PlateMomentsAt(st.Surface1[std::size_t(p)], st.Surface2[std::size_t(p)], SectionModulus(s, e));
    const DesignMoments d = WoodArmerNode(m, shellSurface);
    std::string line = Digits(e) + "  " + Digits(n) + "  " + Coordinates(s, n);
    // The repeated d.My fills a sixth value column, so this line has as many fields as one from
    // FeStressLine.
    for (float v : {m.Mx, m.My, m.Mxy, d.Mx, d.My, d.My}) {
        line += Right(v, kExponent, 11);
    }
    return line + "  " + common::Str(std::int32_t(shellSurface)) + "   " + CaseField(in.resultCase);
}

std::optional<std::string> FeStressLine(const ListingInput& in, std::int16_t e, std::int16_t n,
                                        std::int16_t shellSurface)
{
    const model::ModelStore& s = in.store;
    if (n == 0 || !IsFeElement(s, e)) {
        return std::nullopt;
    }
    const int p = PositionOf(s, e, n);
    if (p == 0) {
        return std::nullopt;
    }
    const FeStresses st = ReadStresses(in, e);
    // Starts from the first surface, which is the answer for other families and for a shell's top.
    // Only surface 1 or 2 of a shell replaces it.
    std::array<float, 6> v = st.Surface1[std::size_t(p)];
    if (IsShell(s.ElemType[e])) {
        const auto& s2 = st.Surface2[std::size_t(p)];
        if (shellSurface == 2) {
            v = Mean(v, s2);
        } else if (shellSurface == 1) {
            v = s2;
        }
    }
    return Digits(e) + "  " + Digits(n) + "  " + Coordinates(s, n) +
           Components(v, StressFactor(in), ValueForm(in)) + "  " + common::Str(std::int32_t(shellSurface)) +
           "   " + CaseField(in.resultCase);
}

// ---- the profile plot list ----------------------------------------------------------------------

int ProfileSortAxis(float extentX, float extentY, float extentZ)
{
    // Only a strictly larger extent moves the choice on: 3, 8, 8 gives 2, and three equal extents
    // give 1.
    int axis = 1;
    float largest = extentX;
    if (extentY > largest) {
        axis = 2;
        largest = extentY;
    }
    if (extentZ > largest) {
        axis = 3;
    }
    return axis;
}

// Works in four steps: collect the nodes of the active groups, choose the sort axis from their
// extents, sort them, then write lines for each node in that order.
std::vector<std::string> ListPlateMoments(model::ModelStore& store, const ListingInput& in,
                                          const ProfileSettings& p)
{
    if (in.resultCase == -1) {
        return {};
    }
    // The work arrays: NodeMark marks the nodes taken, ElemMark holds the
    // node list; both are released however the listing ends.
    struct Release {
        model::ModelStore& s;
        ~Release()
        {
            s.NodeMark.Clear();
            s.ElemMark.Clear();
        }
    } release{store};
    const int nodes = std::max<int>(store.NodeCount, 0);
    // The releaser already exists at this point, so a failure while the second array is made still
    // clears the first. Slot 0 goes unused, and room for NodeCount entries is enough because each
    // node is taken at most once.
    store.NodeMark = common::Array1<std::int16_t>(0, nodes);
    store.ElemMark = common::Array1<std::int16_t>(0, nodes);

    const std::int16_t eg = p.elementGroup, ng = p.nodeGroup;
    // A group number of 0 or below selects nothing. IsFeElement also holds the node count to 1..10
    // for the loops that rely on this test.
    auto inGroup = [&](int e) { return eg > 0 && store.ElemGroup.At(e) == eg && IsFeElement(store, e); };
    // The limits start reversed so that the first node replaces both. With no nodes the three
    // extents are equal and the axis is 1, which has no effect on an empty list.
    std::array<float, 4> hi{0, -1000000.0f, -1000000.0f, -1000000.0f};
    std::array<float, 4> lo{0, 1000000.0f, 1000000.0f, 1000000.0f};
    int count = 0;
    for (int e = 1; e <= store.ElementCount; ++e) {
        if (!inGroup(e)) {
            continue;
        }
        for (int j = 1; j <= store.ElemNodeCount[e]; ++j) {
            const std::int16_t n = store.ElemNodes.At(j, e);
            // The range test must come first, because it protects the index into NodeMark. The
            // mark keeps a node shared by neighbouring elements from being listed again.
            if (n < 1 || n > nodes || store.NodeMark[n] != 0 || ng <= 0 || store.NodeGroup.At(n) != ng) {
                continue;
            }
            store.NodeMark[n] = 1;
            store.ElemMark[++count] = n;
            for (int k = 1; k <= 3; ++k) {
                const float c = store.NodeLocal.At(k, n);
                hi[std::size_t(k)] = std::max(hi[std::size_t(k)], c);
                lo[std::size_t(k)] = std::min(lo[std::size_t(k)], c);
            }
        }
    }
    const int axis = ProfileSortAxis(hi[1] - lo[1], hi[2] - lo[2], hi[3] - lo[3]);

    // Comb sort, ascending along the axis; equal coordinates keep the order
    // the passes leave them in.
    auto key = [&](int i) { return store.NodeLocal.At(axis, store.ElemMark[i]); };
    if (count > 1) {
        int gap = count;
        for (;;) {
            // The gap shrinks by 1.3 each pass: 10 nodes are compared at distances 7, 5, 3, 2 and
            // 1. From 1 the floor would give 0, so it is held at 1.
            gap = int(std::floor(double(gap) / 1.3));
            if (gap < 1) {
                gap = 1;
            }
            int swaps = 0;
            for (int i = 1; i <= count - gap; ++i) {
                // The strict comparison leaves equal coordinates alone; swapping them would keep
                // the swap count above zero and the loop would not end.
                if (key(i) > key(i + gap)) {
                    std::swap(store.ElemMark[i], store.ElemMark[i + gap]);
                    ++swaps;
                }
            }
            // Only a pass over direct neighbours without a swap proves the order. A quiet pass
            // with a larger gap does not.
            if (gap == 1 && swaps == 0) {
                break;
            }
        }
    }

    std::vector<std::string> data;
    for (int i = 1; i <= count; ++i) {
        const std::int16_t n = store.ElemMark[i];
        bool taken = false;
        // Elements are searched again for each node, in ascending label order, so the data lines
        // follow the sorted nodes and not the element order.
        for (int e = 1; e <= store.ElementCount && !taken; ++e) {
            if (!inGroup(e)) {
                continue;
            }
            for (int j = 1; j <= store.ElemNodeCount[e] && !taken; ++j) {
                if (store.ElemNodes.At(j, e) != n) {
                    continue;
                }
                // Either function may return no line, as the moment line does for an element that
                // is not a shell. The count line is therefore taken from the finished data and not
                // from the number of nodes.
                const std::optional<std::string> line =
                    p.contourKind == 2 ? PlateMomentLine(in, std::int16_t(e), n, p.shellSurface)
                                       : FeStressLine(in, std::int16_t(e), n, p.shellSurface);
                if (line) {
                    data.push_back(*line);
                }
                // Each node once: the lowest element of the group that holds it.
                taken = !p.allPairs;
            }
        }
    }

    std::vector<std::string> lines;
    // The count says how many data lines follow, so the graph program never
    // takes the header for data.
    if (!data.empty()) {
        lines.push_back(Digits(std::int32_t(data.size())));
    }
    lines.insert(lines.end(), data.begin(), data.end());
    if (p.contourKind == 2) {
        lines.push_back(p.shellSurface == 0
                            ? "Elem     Node      x         y         z          Mx         My         "
                              "Mxy      Mxt-WA     Myt-WA"
                            : "Elem     Node      x         y         z          Mx         My         "
                              "Mxy      Mxb-WA     Myb-WA");
    } else {
        lines.push_back(
            "Elem     Node     x       y       z         Sx         Sy         Sz          Sxy         Syz   "
            "      Sxz");
    }
    return lines;
}

// The lines A and B give A, CR, B, CR, CR, CR, LF. An empty list still gives CR, CR, LF.
std::string ProfilePlotText(const std::vector<std::string>& lines)
{
    std::string t;
    for (const std::string& l : lines) {
        t += l + "\r";
    }
    return t + "\r\r\n";
}

void WriteProfilePlotFile(const std::string& modelPath, const std::vector<std::string>& lines)
{
    common::WriteFileAtomic(common::ModelFile(modelPath, kProfilePlotExt), ProfilePlotText(lines));
}

}  // namespace results
