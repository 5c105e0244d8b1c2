/*
 * Works out flexibility and stress intensification factors for bends and tees, and supplies fixed
 * ones for connections and valves. For a bend, BendForElement joins the dialog's choices with an
 * element's own section, material and radius, and EvaluateBend checks them through BendProblem
 * before it applies the formulas. For a tee, TeeGeometryProblem tests that the elements meet,
 * EvaluateTee gives the factors, and TeeWrites turns a finished record into one write per element.
 * The store is read but not changed here; results go back to the caller.
 */
#include "app/props/pipe_fittings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/model/language/numeric_fields.h"
#include "common/text.h"
#include "common/value_range.h"

namespace props {

namespace {

// A float argument widens to double unchanged, so an infinity or NaN in single precision is still
// caught.
bool Finite(double v)
{
    return std::isfinite(v);
}

// The functions below index the element arrays directly once this has passed, so both the element
// count and the array's own bounds are tested.
bool ElementInModel(const model::ModelStore& st, std::int32_t e)
{
    return e >= 1 && e <= st.ElementCount && st.ElemNode1.InRange(e);
}

}  // namespace

// The section and modulus are tested first because the radius and pressure limits are computed
// from them.
std::string BendProblem(const BendInput& in)
{
    const float t = in.Wall;
    const float d = in.OD;
    // The comparisons are written as negations so that a NaN, which fails every comparison, is
    // refused too.
    if (!(t > 0) || !(d > 0) || !(in.Modulus > 0) || t >= d || !Finite(d) || !Finite(in.Modulus)) {
        return kBendFailure;
    }
    const float outer = d / 2.0f;
    if (std::string r = common::RangeRefusal("Bend Radius", in.Radius, common::AtLeast(outer)); !r.empty()) {
        return r + " (the pipe's outer radius)";
    }
    if (in.Kind == BendKind::Mitre) {
        // Both ends are excluded: at 0 the tangent is 0 and EvaluateBend would divide by it.
        if (std::string r = common::RangeRefusal("Mitre Angle", in.MitreAngle, common::Inside(0, 90));
            !r.empty()) {
            return r + " degrees";
        }
    }
    // The bound in single precision, as the modulus is kept, so that the
    // message shows the number it tests.
    const float most = in.Modulus / 100.0f;
    if (std::string r = common::RangeRefusal("Pressure", in.Pressure, common::Between(0, most)); !r.empty()) {
        return r + " (a hundredth of the material's elastic modulus)";
    }
    return {};
}

std::optional<model::PipeParamRecord> EvaluateBend(const BendInput& in, std::string* why)
{
    if (std::string problem = BendProblem(in); !problem.empty()) {
        if (why != nullptr) {
            *why = std::move(problem);
        }
        return std::nullopt;
    }
    const float t = in.Wall;
    const float d = in.OD;
    const float bendR = in.Radius;
    // The mean radius, to the middle of the wall. D = 110 and t = 10 give r = 50; with R = 150, h
    // is 10 x 150 / 2500 = 0.6 and k is 1.65 / 0.6 = 2.75. Socket welded elbows keep this h and k,
    // while mitres replace both.
    const float r = (d - t) / 2.0f;
    float h = t * bendR / (r * r);
    float k = 1.65f / h;
    float sifo = 0;
    float sifi = 0;
    std::int16_t type = 1;
    switch (in.Kind) {
        case BendKind::Elbow: {
            sifo = float(0.75 / std::pow(double(h), 2.0 / 3.0));
            sifi = float(double(sifo) * 0.9 / 0.75);
            float c = 1;
            // One flange or two enter here first, and the test for both then overrides type and c,
            // so the order matters. With h = 0.6, c is about 0.918 for one flange and 0.843 for
            // two, which lowers k from 2.75 to about 2.53 or 2.32.
            if (in.Flange1 || in.Flange2) {
                type = 2;
                c = float(std::pow(double(h), 0.16667));
            }
            if (in.Flange1 && in.Flange2) {
                type = 3;
                c = float(std::pow(double(h), 0.33333));
            }
            k *= c;
            sifi *= c;
            sifo *= c;
            break;
        }
        case BendKind::Mitre: {
            type = 4;
            const float thetaR = 3.1415927f * in.MitreAngle / 180.0f;
            const double tanT = std::tan(double(thetaR));
            const float s = float(2.0 * double(bendR) * tanT);
            const float closeLimit = float(double(r) * (1.0 + tanT));
            const double cotT = 1.0 / tanT;
            // Chooses between closely and widely spaced cuts. With r = 50, R = 150 and t = 10, an
            // angle of 15 degrees gives s of about 80.4 against a limit of 63.4, so the wide
            // formula applies and h is about 0.473. At 11.25 degrees s is about 59.7 against 59.9,
            // so the close one applies; there the tangents cancel, leaving t x R / r², or 0.6.
            if (closeLimit >= s) {
                h = float(cotT / 2.0 * double(t) * double(s) / double(r * r));
            } else {
                h = float((1.0 + cotT) / 2.0 * double(t) / double(r));
            }
            k = float(1.52 / std::pow(double(h), 5.0 / 6.0));
            sifo = float(0.9 / std::pow(double(h), 2.0 / 3.0));
            sifi = sifo;
            break;
        }
        case BendKind::SocketWelded:
            type = 5;
            sifo = float(0.625 * std::pow(double(r) / double(t), 0.6666));
            sifi = float(double(sifo) * 0.9 / 0.75);
            break;
    }
    // Pressure stiffens the bend: both divisors are 1 at zero pressure and grow with it. For P =
    // 20, E = 200000, r / t = 5 and R / r = 3, ck is about 1.037, so a k of 2.75 falls to about
    // 2.65.
    const double pe = in.Pressure / double(in.Modulus);
    const double rt = double(r) / double(t);
    const double rr = double(bendR) / double(r);
    const double ck = 1.0 + 6.0 * pe * std::pow(rt, 2.3333) * std::pow(rr, 0.3333);
    const double ci = 1.0 + 3.25 * pe * std::pow(rt, 2.5) * std::pow(rr, 0.66666);
    k = float(double(k) / ck);
    sifo = float(double(sifo) / ci);
    sifi = float(double(sifi) / ci);
    // Must come before the floors of 1 below, because std::max would pass an infinity or a NaN in
    // its first argument straight into the record.
    if (!Finite(k) || !Finite(sifo) || !Finite(sifi) || !Finite(h)) {
        if (why != nullptr) {
            *why = kBendFailure;
        }
        return std::nullopt;
    }
    model::PipeParamRecord rec;
    rec.Type = type;
    rec.End = 3;
    rec.KFlex = std::max(k, 1.0f);
    rec.SifIn = std::max(sifi, 1.0f);
    rec.SifOut = std::max(sifo, 1.0f);
    rec.BendRadius = bendR;
    rec.MitreAngle = in.MitreAngle;
    return rec;
}

std::optional<BendInput> ElementBendInput(const model::ModelStore& st, std::int32_t e)
{
    if (!ElementInModel(st, e)) {
        return std::nullopt;
    }
    BendInput in;
    // A code outside the tables yields zeros here, which BendProblem later refuses with
    // kBendFailure.
    const int g = st.ElemGeom.At(e);
    const int m = st.ElemMat.At(e);
    in.Wall = st.GeomWall.At(g);
    in.OD = st.GeomOD.At(g);
    in.Modulus = st.MatE.At(m);
    return in;
}

float DefaultBendRadius(const model::ModelStore& st, std::int32_t e, bool longRadius)
{
    if (!ElementInModel(st, e)) {
        return 0;
    }
    const float own = st.ElemBendRadius.At(e);
    // An own radius of 0 means none was given.
    if (own != 0) {
        return own;
    }
    const float d = st.GeomOD.At(st.ElemGeom.At(e));
    return longRadius ? 1.5f * d : d;
}

float SelectionRadius(const model::ModelStore& st, const BendSelection& sel, std::int32_t e)
{
    // Tested before the element's own radius, so what stands in the dialog's box wins for the
    // element it evaluated.
    if (e == sel.DialogElem) {
        return sel.Shown.Radius;
    }
    const float own = ElementInModel(st, e) ? st.ElemBendRadius.At(e) : 0.0f;
    if (own != 0) {
        return own;
    }
    // The own radius is known to be 0 here, so DefaultBendRadius comes down to D or 1.5 x D, or to
    // 0 for an element outside the model.
    return sel.RadiusFollows ? DefaultBendRadius(st, e, sel.LongRadius) : sel.Shown.Radius;
}

std::optional<model::PipeParamRecord> BendForElement(const model::ModelStore& st, const BendSelection& sel,
                                                     std::int32_t e, std::string& why)
{
    std::optional<BendInput> in = ElementBendInput(st, e);
    if (!in) {
        why = "Element " + std::to_string(e) + " is not in the model";
        return std::nullopt;
    }
    // Saved because the whole of Shown is copied over the input next, to bring in kind, flanges,
    // angle and pressure. The element's own wall, diameter and modulus then have to be put back.
    const BendInput own = *in;
    *in = sel.Shown;
    in->Wall = own.Wall;
    in->OD = own.OD;
    in->Modulus = own.Modulus;
    in->Radius = SelectionRadius(st, sel, e);
    std::optional<model::PipeParamRecord> rec = EvaluateBend(*in, &why);
    if (!rec) {
        why = "Element " + std::to_string(e) + ": " + why;
    }
    return rec;
}

std::string BendBoxText(float v)
{
    // A radius worked out in single precision (1.5 x 168.3 is 252.450012) is
    // proposed to the seven figures a float carries, as a user would type it.
    const float shown = model::ParseRealText(common::PlainFormSingle(v)).value_or(v);
    // Exactly 10000 still takes the fixed pattern.
    return model::AllDigitsInPattern(shown, shown <= 10000.0f ? "####0.0###" : "0.000E-00");
}

std::string PressureBoxText(float v)
{
    return model::AllDigitsInPattern(v, v <= 10000.0f ? "#####0.0##" : "0.000E-00");
}

void KeyFilterCapitalE(std::int16_t& key)
{
    if (key == 'e') {
        key = 'E';
    }
}

// The rewritten text replaces what was typed, so digits past the third decimal are lost to later
// readers of the box.
std::string TeeBoxLeft(std::string text)
{
    const std::optional<float> v = model::ParseRealText(text);
    return v ? common::FormatSingle(*v, "0.000") : text;
}

std::string CoefficientText(float v)
{
    return common::FormatSingle(v, "#0.000");
}

// The order follows the kind codes from kFirstTeeKind: the second entry, the reinforced tee, is
// kind 5, whose formula takes a pad thickness. Moving an entry would pair its text with another
// formula.
const std::vector<std::string>& TeeEntries()
{
    static const std::vector<std::string> entries = {
        "Welding Tee per ANSI B16.9  ", "Reinforced fabricated tee with pad or saddle ",
        "Unreinforced fabricated tee ", "Extruded welding tee",
        "Welded-in contour insert",     "Branch welded on fitting (integrally reinforced)",
    };
    return entries;
}

// Ordered by kind from kFirstConnKind, so the sixth entry, corrugated pipe, is kind 15 and gets a
// flexibility of 5 from ConnectionCoefficients.
const std::vector<std::string>& ConnEntries()
{
    static const std::vector<std::string> entries = {
        "Buttwelded joint, reducer or weld neck flange ",
        "Double-welded slip-on flange  ",
        "Fillet-welded joint or socket weld flange",
        "Lap joint flange (with ANSI B16.9 lap joint stub)",
        "Screwed pipe joint or screwed flange",
        "Corrogated straight pipe or corrugated or creased bend",
        "User Defined",
    };
    return entries;
}

const std::string& ValveEntry()
{
    static const std::string entry = "Valves Type Components ";
    return entry;
}

std::string CoefficientProblem(const std::string& name, double v)
{
    return common::RangeRefusal(name, v, common::Above(0));
}

std::string TeeExtraProblem(const std::string& name, double v)
{
    return common::RangeRefusal(name, v, common::AtLeast(0));
}

// Kinds 4..16 become types 6..18, which keeps them clear of the bend types 1..5 and of 19 for
// valves.
std::int16_t FittingTypeOfKind(int kind)
{
    return std::int16_t(kind == kValveKind ? kValveKind : kind + 2);
}

std::optional<TeeCoefficients> EvaluateTee(int kind, float od, float wall, float extra)
{
    const float t = wall;
    const float r = (od - t) / 2.0f;
    // A mean radius above 0 also means the wall is thinner than the diameter. The kind range is
    // settled here, so the default case below stands for kind 9.
    if (!(t > 0) || !(r > 0) || kind < 4 || kind > 9) {
        return std::nullopt;
    }
    TeeCoefficients c;
    switch (kind) {
        case 4:
        case 8:
            c.H = 3.1f * t / r;
            break;
        case 5:
            // With t = 10, r = 50 and a pad of 10, H is about 0.551. With extra at 0, this and
            // kind 7 both come down to t / r = 0.2, the value of the unreinforced kind 6.
            c.H = float(std::pow(double(t + extra / 2.0f), 2.5) / (std::pow(double(t), 1.5) * double(r)));
            break;
        case 6:
            c.H = t / r;
            break;
        case 7:
            c.H = (1.0f + extra / r) * t / r;
            break;
        default:
            c.H = 3.3f * t / r;
            break;
    }
    c.SifOut = float(0.9 / std::pow(double(c.H), 2.0 / 3.0));
    // For H = 0.2, SifOut is about 2.63 and SifIn 0.75 x 2.63 + 0.25, about 2.22. Kind 9 uses the
    // same factor in both planes.
    c.SifIn = kind == 9 ? double(c.SifOut) : 0.75 * double(c.SifOut) + 0.25;
    if (!Finite(c.H) || !Finite(c.SifOut) || !Finite(c.SifIn)) {
        return std::nullopt;
    }
    c.SifOut = std::max(c.SifOut, 1.0f);
    c.SifIn = std::max(c.SifIn, 1.0);
    return c;
}

std::array<float, 3> ConnectionCoefficients(int kind)
{
    switch (kind) {
        case 11:
            return {1, 1.2f, 1.2f};
        case 12:
            return {1, 1.3f, 1.3f};
        case 13:
            return {1, 1.6f, 1.6f};
        case 14:
            return {1, 2.3f, 2.3f};
        case 15:
            return {5, 2.5f, 2.5f};
        case kValveKind:
            return {0.1f, 0.1f, 0.1f};
        // Takes in kinds 10 and 16, and any kind not listed.
        default:
            return {1, 1, 1};
    }
}

std::int16_t TeeEndCode(const model::ModelStore& st, std::int32_t p1, std::int32_t b)
{
    if (!ElementInModel(st, p1) || !ElementInModel(st, b)) {
        return 0;
    }
    // Later matches overwrite earlier ones. A run pipe 5-7 and a branch 7-9 match at the last test
    // and give 2; two elements sharing both nodes also end as 2.
    std::int16_t end = 0;
    if (st.ElemNode1[p1] == st.ElemNode1[b]) {
        end = 1;
    }
    if (st.ElemNode2[p1] == st.ElemNode2[b]) {
        end = 2;
    }
    if (st.ElemNode1[p1] == st.ElemNode2[b]) {
        end = 1;
    }
    if (st.ElemNode2[p1] == st.ElemNode1[b]) {
        end = 2;
    }
    return end;
}

std::string TeeGeometryProblem(const model::ModelStore& st, std::int32_t p1, std::int32_t p2, std::int32_t b)
{
    const std::pair<std::int32_t, const char*> boxes[] = {
        {p1, "first run pipe"}, {p2, "second run pipe"}, {b, "branch"}};
    // Existence is settled first, since the node tests below index the arrays unchecked.
    for (const auto& [e, name] : boxes) {
        if (!ElementInModel(st, e)) {
            return std::string("The ") + name + " element is not in the model";
        }
    }
    if (p1 == p2 || p1 == b || p2 == b) {
        return "The run pipes and the branch must be three different elements";
    }
    const std::int16_t end = TeeEndCode(st, p1, b);
    if (end == 0) {
        return "The branch does not meet the first run pipe";
    }
    // The tee's node, which the second run pipe must also touch: for p1 = 5-7 and a branch 7-9 it
    // is 7.
    const std::int16_t n = end == 1 ? st.ElemNode1[p1] : st.ElemNode2[p1];
    if (st.ElemNode1[b] != n && st.ElemNode2[b] != n) {
        return "The branch does not meet the first run pipe";
    }
    if (st.ElemNode1[p2] != n && st.ElemNode2[p2] != n) {
        return "The second run pipe does not meet the first at the branch";
    }
    return {};
}

// For p1 = 5-7, p2 = 7-8 and b = 7-9 with end 2, p1 gets end 2 and orientation node 9, p2 end 1
// and node 9, and the branch end 1 and node 5. An end other than 1 or 2 gives no writes.
std::vector<TeeWrite> TeeWrites(const model::ModelStore& st, std::int32_t p1, std::int16_t end,
                                std::int32_t p2, std::int32_t b, const model::PipeParamRecord& record)
{
    std::vector<TeeWrite> out;
    if (!ElementInModel(st, p1) || (end != 1 && end != 2)) {
        return out;
    }
    const std::int16_t n = end == 1 ? st.ElemNode1[p1] : st.ElemNode2[p1];
    const std::int16_t p1Far = end == 1 ? st.ElemNode2[p1] : st.ElemNode1[p1];
    std::int16_t branchFar = 0;
    const bool hasBranch = b > 0 && ElementInModel(st, b);
    if (hasBranch) {
        branchFar = st.ElemNode1[b] == n ? st.ElemNode2[b] : st.ElemNode1[b];
    }
    // One object is refilled for each element. push_back copies it, so the type and factors carry
    // over while End and the orientation node change.
    TeeWrite w;
    w.Element = p1;
    w.Record = record;
    w.Record.End = end;
    // Without a branch there is no far node to point at, so each run pipe keeps its own third
    // node.
    w.OrientationNode = hasBranch ? branchFar : st.ElemNode3[p1];
    out.push_back(w);
    if (p2 > 0 && ElementInModel(st, p2)) {
        w.Element = p2;
        // Not being node 1 is taken to mean node 2, so p2 must already be known to meet the tee,
        // as TeeGeometryProblem tests.
        w.Record.End = std::int16_t(st.ElemNode1[p2] == n ? 1 : 2);
        w.OrientationNode = hasBranch ? branchFar : st.ElemNode3[p2];
        out.push_back(w);
    }
    if (hasBranch) {
        w.Element = b;
        w.Record.End = std::int16_t(st.ElemNode1[b] == n ? 1 : 2);
        w.OrientationNode = p1Far;
        out.push_back(w);
    }
    return out;
}

std::optional<double> NumberBox(const std::string& text)
{
    return common::ParseDouble(text);
}

}  // namespace props
