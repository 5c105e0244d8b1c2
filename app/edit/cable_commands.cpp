#include "app/edit/cable_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/edit/entry_checks.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/element_blank.h"
#include "app/model/store/element_types.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"
#include "common/value_range.h"

namespace edit {

namespace {

constexpr double kGravity = 9.81;

void Say(EditContext& c, const std::string& text)
{
    c.s.prompter.Message(text, shell::kProduct);
}

// The checks made before anything changes; false after telling the user.
bool Check(EditContext& c, const CableRequest& r, std::int32_t& points)
{
    const model::ModelStore& st = c.st;
    const int e = r.element;
    if (e < 1 || e > st.ElementCount || st.ElemType[e] != 0 || !NodeDefinedAt(st, st.ElemNode1[e]) ||
        !NodeDefinedAt(st, st.ElemNode2[e]) || st.ElemNode1[e] == st.ElemNode2[e]) {
        Say(c, "Element " + std::to_string(e) + " is not a line element of the model.");
        return false;
    }
    if (st.BeamType[e] != 15) {
        Say(c, kNotCable);
        return false;
    }
    const std::string subs = common::Trim(r.subs);
    const std::optional<double> read = common::ReadNumberField(subs);
    const double n = read.value_or(0);
    const int least = r.command == 1 ? 2 : 1;
    if (subs.empty() || !read || n != std::floor(n) || n < least || n > 32766) {
        Say(c, "\"No of Sub Elems\" " + (subs.empty() ? std::string("(empty)") : subs) +
                   " is refused: it must be a whole number " +
                   common::RangeText(common::Between(least, 32766)) + ".");
        return false;
    }
    points = std::int32_t(n) + 1;
    if (r.command == 1) {
        const long nodes = long(st.NodeCount) + points - 2, elems = long(st.ElementCount) + points - 1;
        if (nodes > st.MaxNodes || elems > st.MaxElems || nodes > 32767 || elems > 32767) {
            Say(c, "The model has no room for " + std::to_string(points - 2) + " nodes and " +
                       std::to_string(points - 1) + " elements.");
            return false;
        }
    }
    return true;
}

// The cable as the command takes it. A section without area or modulus is
// solved with stand-in values; `undefined` tells the caller to say so.
CableState Read(EditContext& c, const CableRequest& r, std::int32_t points, bool& undefined)
{
    const model::ModelStore& st = c.st;
    const int e = r.element;
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    CableState s;
    s.ItemNo = std::int16_t(e);
    const float dx = st.NodeX[n2] - st.NodeX[n1], dz = st.NodeZ[n2] - st.NodeZ[n1];
    s.CableSpanV = st.NodeY[n2] - st.NodeY[n1];
    if (s.CableSpanV == 0) {
        s.CableSpanV = 0.0001f;
    }
    s.CableSpanH = std::sqrt(dx * dx + dz * dz);
    const bool noPlan = s.CableSpanH == 0;
    if (noPlan) {
        s.CableSpanH = 0.0001f;
    }
    s.CableLength = r.length;
    const int g = st.ElemGeom[e], m = st.ElemMat[e];
    const bool gOk = g >= 0 && g <= st.MaxProps, mOk = m >= 0 && m <= st.MaxProps;
    const float area = gOk ? st.GeomArea[g] : 0.0f;
    const float modulus = mOk ? st.MatE[m] : 0.0f;
    const float density = mOk ? st.MatDensity[m] : 0.0f;
    s.CableWeight = float((double(r.mass) + double(density) * area) * kGravity);
    if (s.CableWeight == 0) {
        s.CableWeight = 0.001f;
    }
    s.CableArea = area;
    s.CableModulus = modulus;
    undefined = area == 0 || modulus == 0;
    if (undefined) {
        s.CableArea = 1;
        s.CableModulus = 2e11f;
    }
    s.PlanCosX = noPlan ? 1.0f : dx / s.CableSpanH;
    s.PlanCosZ = noPlan ? 0.0f : dz / s.CableSpanH;
    s.ChordLength = std::sqrt(s.CableSpanV * s.CableSpanV + s.CableSpanH * s.CableSpanH);
    s.NewPoints(points);
    return s;
}

// A value in a message: the plain number as the fields hold it (single
// precision), or the word for one that is not finite.
std::string Shown(double v)
{
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-Inf" : "Inf";
    }
    return common::PlainFormSingle(float(v));
}

// The values typed, checked against the cable before anything changes: a
// cable hangs from its ends only when its unstretched length is longer than
// its chord, and it has a catenary only when it has a weight. False after
// telling the user, naming the field and the value.
bool CheckValues(EditContext& c, const CableRequest& r, const CableState& s)
{
    const model::ModelStore& st = c.st;
    const std::string e = std::to_string(r.element);
    const int m = st.ElemMat[r.element], g = st.ElemGeom[r.element];
    const double own = m >= 0 && m <= st.MaxProps && g >= 0 && g <= st.MaxProps
                           ? double(st.MatDensity[m]) * double(st.GeomArea[g])
                           : 0.0;
    const double mass = double(r.mass) + own;
    // The section's own mass per length is a product of two singles, each
    // rounded: an added mass that cancels it (-7.85 on 7850 x 0.001) leaves
    // a remainder of that rounding, not a weight. A total within a few units
    // of single precision of its terms is none.
    const double rounding =
        8 * double(std::numeric_limits<float>::epsilon()) * (std::fabs(double(r.mass)) + std::fabs(own));
    if (!std::isfinite(r.mass) || !std::isfinite(mass) || !(mass > rounding)) {
        Say(c, "\"+ w(kg/m)\" " + Shown(r.mass) + " leaves cable element " + e +
                   " no weight (its section and " + "material give " + Shown(own) +
                   " kg/m): it must be a finite number " +
                   common::RangeText(common::Above(own == 0 ? 0.0 : -own)) + ".");
        return false;
    }
    if (r.command <= 2 && (!std::isfinite(r.length) || !(r.length > s.ChordLength))) {
        Say(c, "\"Unstreched Length\" " + Shown(r.length) +
                   " is not longer than the chord of cable element " + e + " (" +
                   common::FormatSingle(s.ChordLength, "0.0##") +
                   " m): the unstretched length must be a finite number longer than the chord.");
        return false;
    }
    return true;
}

// The bottom tension of the lay command in N, by the leading-number rule (an
// empty or cancelled answer is 0); nullopt after telling the user when it is
// negative or beyond any number.
std::optional<float> BottomTension(EditContext& c, const std::string& text)
{
    // Read as a real box reads its text ("1,5" is 1.5); no answer is 0 (the
    // tension of the cable's own weight), and a text that is no number is
    // refused rather than read as the number it starts with.
    const std::string t = common::Trim(text);
    std::optional<float> kN = 0.0f;
    if (!t.empty()) {
        kN = model::ParseRealText(t);
    }
    const auto n = kN ? float(double(*kN) * 1000) : std::numeric_limits<float>::quiet_NaN();
    if (!std::isfinite(n) || n < 0) {
        Say(c, "The bottom tension \"" + common::Trim(text) + "\" kN is not a finite number of 0 or more.");
        return std::nullopt;
    }
    return n;
}

// A solve gave a curve when it converged and every point lies within the
// cable's length of both ends, stretched by its greatest tension unless the
// cable was taken as inextensible. A point further out comes from a length
// so far above the chord that the stand-in modulus of an inextensible cable
// stretches it many times over, or from sums that lost their digits.
bool Solved(const CableState& s, bool inextensible)
{
    const int n = s.CablePointCount;
    double tension = 0;
    for (int j = 1; j <= n; ++j) {
        tension = std::max(tension, double(s.CableTensions[std::size_t(j)]));
    }
    const double stretch = inextensible ? 0 : tension / (double(s.CableModulus) * double(s.CableArea));
    const double reach = double(s.CableLength) * (1 + stretch) * 1.001;
    const auto& last = s.CablePoints[std::size_t(n)];
    for (int j = 1; j <= n; ++j) {
        const auto& p = s.CablePoints[std::size_t(j)];
        const double fromFirst = std::hypot(double(p[0]), double(p[1]));
        const double fromLast = std::hypot(double(p[0]) - last[0], double(p[1]) - last[1]);
        if (!std::isfinite(s.CableTensions[std::size_t(j)]) || !(fromFirst <= reach) ||
            !(fromLast <= reach)) {
            return false;
        }
    }
    return s.Converged;
}

std::string E3(float x)
{
    return common::FormatSingle(x, "0.000E+00");
}

// The chain an earlier Generate left on the cable's end nodes: line elements
// of the cable's section joined end to end from node 1 to node 2 through
// nodes that no other line element touches, in order from node 1; empty when
// there is none. The cable element itself is no part of it.
std::vector<int> EarlierChain(const model::ModelStore& st, int cable)
{
    const int n1 = st.ElemNode1[cable], n2 = st.ElemNode2[cable];
    const auto isLine = [&st](int e) {
        const int a = st.ElemNode1[e], b = st.ElemNode2[e];
        return st.ElemType[e] == 0 && a != b && a >= 1 && b >= 1 && a <= st.NodeCount && b <= st.NodeCount;
    };
    std::vector<std::vector<int>> at(std::size_t(st.NodeCount) + 1);
    for (int e = 1; e <= st.ElementCount; ++e) {
        if (e != cable && isLine(e)) {
            at[std::size_t(st.ElemNode1[e])].push_back(e);
            at[std::size_t(st.ElemNode2[e])].push_back(e);
        }
    }
    const auto across = [&st](int e, int from) {
        return st.ElemNode1[e] == from ? st.ElemNode2[e] : st.ElemNode1[e];
    };
    for (const int first : at[std::size_t(n1)]) {
        if (st.ElemGeom[first] != st.ElemGeom[cable]) {
            continue;
        }
        std::vector<int> chain{first};
        int node = across(first, n1);
        while (node != n2 && node != n1 && at[std::size_t(node)].size() == 2 && chain.size() <= at.size()) {
            const std::vector<int>& here = at[std::size_t(node)];
            const int next = here[0] == chain.back() ? here[1] : here[0];
            if (st.ElemGeom[next] != st.ElemGeom[cable]) {
                break;
            }
            chain.push_back(next);
            node = across(next, node);
        }
        if (node == n2 && chain.size() >= 2) {
            return chain;
        }
    }
    return {};
}

// Whether a chain is to be generated where an earlier one lies: a second
// chain beside the first doubles the cable, so the user says so first.
bool AskChainAgain(EditContext& c, int cable)
{
    const std::vector<int> chain = EarlierChain(c.st, cable);
    if (chain.empty()) {
        return true;
    }
    const auto [lo, hi] = std::minmax_element(chain.begin(), chain.end());
    const std::string text = "Nodes " + std::to_string(c.st.ElemNode1[cable]) + " and " +
                             std::to_string(c.st.ElemNode2[cable]) + " of cable element " +
                             std::to_string(cable) + " are joined by a chain of " +
                             std::to_string(chain.size()) + " elements already (" + std::to_string(*lo) +
                             " to " + std::to_string(*hi) + ")\r\r" + kChainAgainText;
    return c.s.prompter.Ask(text, kChainAgainTitle, common::Buttons::YesNo, common::Icon::Question,
                            common::Answer::No) == common::Answer::Yes;
}

// The chain of line elements from node 1 through new nodes at the inner
// points to node 2, in one undo step, and its tension file.
void Generate(EditContext& c, const CableState& s, CableOutcome& out)
{
    model::ModelStore& st = c.st;
    const int e = s.ItemNo, n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    const std::array<float, 3> origin{st.NodeX[n1], st.NodeY[n1], st.NodeZ[n1]};
    const std::int16_t nc = st.NodeCount, ec = st.ElementCount;
    const int n = s.CablePointCount;
    const std::int16_t geom = st.ElemGeom[e];
    c.journal.OpenStep();
    shell::Session& ses = c.s;
    const std::int16_t nodeGroup = std::max<std::int16_t>(ses.viewShared.ActEGroup[1], 0);
    for (int j = 2; j <= n - 1; ++j) {
        const auto k = std::int16_t(st.NodeCount + 1);
        c.journal.JournalNode(k);
        const auto p = CablePointGlobal(s, origin, j);
        st.NodeCount = k;
        st.NodeX[k] = p[0], st.NodeY[k] = p[1], st.NodeZ[k] = p[2];
        st.NodeLocal(1, k) = p[0], st.NodeLocal(2, k) = p[1], st.NodeLocal(3, k) = p[2];
        st.NodeCsys[k] = 0;
        st.NodeGroup[k] = nodeGroup;
        st.NodeVisible[k] = 1;
        st.NodeDefined[k] = -1;
        if (ses.CurView >= 0 && std::size_t(ses.CurView) < ses.views.size()) {
            std::int16_t& to = ses.views[std::size_t(ses.CurView)].NodeTo;
            to = std::max(to, k);
        }
    }
    ses.CoupleMode = false;
    st.input.ActGeom = geom;
    st.input.ActTaper = 0;
    std::string xis;
    for (int j = 1; j <= n - 1; ++j) {
        const auto el = std::int16_t(st.ElementCount + 1);
        c.journal.JournalElement(el);
        model::BlankElement(st, el);
        const model::InputState& in = st.input;
        st.ElemNode1[el] = std::int16_t(j == 1 ? n1 : nc + j - 1);
        st.ElemNode2[el] = std::int16_t(j == n - 1 ? n2 : nc + j);
        st.ElemNode3[el] = in.ActN3;
        st.ElemType[el] = 0;
        st.ElemRot[el] = in.ActRot;
        st.ElemGeom[el] = geom;
        st.ElemMat[el] = in.ActMat;
        st.ElemTaper[el] = 0;
        st.ElemRelZ[el] = in.ActRelZ;
        st.ElemRelY[el] = in.ActRelY;
        st.ElemCon[el] = in.ActCon;
        st.BeamType[el] = in.ActType;
        st.ElemBendRadius[el] = in.ActF13;
        if (st.ElemGroup[el] == 0) {
            st.ElemGroup[el] = ses.viewShared.ActEGroup[0];
        }
        st.ElemVisible[el] = 1;
        st.ElementCount = el;
        if (ses.CurView >= 0 && std::size_t(ses.CurView) < ses.views.size()) {
            std::int16_t& to = ses.views[std::size_t(ses.CurView)].ElemTo;
            to = std::max(to, el);
        }
        const float mean = (s.CableTensions[std::size_t(j)] + s.CableTensions[std::size_t(j) + 1]) / 2;
        common::PrintLine line;
        line.Integer(el).Zone().Single(mean);
        xis += line.Str() + "\r\n";
    }
    st.ModelModified = 1;
    (void)ec;
    try {
        common::WriteFileAtomic(common::ModelFile(st.ModelPath, ".XIS"), xis);
    } catch (const std::exception& ex) {
        Say(c, ex.what());
    }
    (void)out;
}

}  // namespace

CableOutcome RunCableCommand(EditContext& c, const CableRequest& r)
{
    CableOutcome out;
    std::int32_t points = 0;
    if (!Check(c, r, points)) {
        out.refused = true;
        return out;
    }
    bool undefined = false;
    CableState s = Read(c, r, points, undefined);
    std::optional<float> bottom;
    if (!CheckValues(c, r, s) || (r.command == 3 && !(bottom = BottomTension(c, r.bottomTension)))) {
        out.refused = true;
        return out;
    }
    if (undefined) {
        Say(c, "A or E not defined");
    }
    model::ModelStore& st = c.st;
    if (r.command == 0 || r.command == 1) {
        out.list.push_back("Element Lenght = " + common::FormatSingle(s.ChordLength, "0.0##"));
        out.list.push_back("Vertical Projection  =" + common::StrSingle(s.CableSpanV) +
                           "   Horizonat Projection =" + common::StrSingle(s.CableSpanH));
        const bool converged = SolveCatenary(s, std::int16_t(r.command));
        const auto& f = s.CableEndForces;
        out.list.push_back("Reaction at Node1 =" + E3(f[0]) + "   " + E3(f[1]) + "  Angle=" +
                           common::FormatSingle(float(std::atan(double(f[1]) / f[0]) * 57.2958), "0.000"));
        out.list.push_back("Reaction at Node2 =" + E3(f[2]) + "    " + E3(f[3]) + "  Angle=" +
                           common::FormatSingle(float(std::atan(double(f[3]) / f[2]) * 57.2958), "0.000"));
        // In double: the square of a tension above 1E+19 N is beyond a single.
        out.list.push_back("Tension at Node1 =" + E3(float(std::hypot(double(f[0]), double(f[1])))));
        out.list.push_back("Tension at Node2 =" + E3(float(std::hypot(double(f[2]), double(f[3])))));
        const bool solved = Solved(s, r.command == 1);
        if (!converged) {
            out.list.push_back("The catenary did not converge in 11 iterations");
        } else if (!solved) {
            out.list.push_back("The catenary did not give a curve within the cable's length");
        }
        // The chain's elements take the active type and release codes with
        // the cable's geometric code: codes their members cannot be formed
        // with are refused before anything is made.
        const std::string misfit =
            r.command == 1
                ? model::ReleaseCodeMisfit(st.ElementCount + 1, st.input.ActType, st.ElemGeom[r.element],
                                           st.input.ActRelZ, st.input.ActRelY)
                : std::string();
        if (r.command == 1 && !solved) {
            // Nodes off any curve and tensions of no meaning would be saved.
            Say(c, "The catenary of cable element " + std::to_string(r.element) +
                       " did not converge to a curve: nothing was generated.");
            out.refused = true;
        } else if (!misfit.empty()) {
            Say(c, misfit);
            out.refused = true;
        } else if (r.command == 1 && !AskChainAgain(c, r.element)) {
            out.refused = true;
        } else if (r.command == 1) {
            Generate(c, s, out);
        } else {
            const int n1 = st.ElemNode1[r.element];
            const std::array<float, 3> origin{st.NodeX[n1], st.NodeY[n1], st.NodeZ[n1]};
            // The curve in the view: a mark at each point and the segments
            // between them; the next redraw takes them away.
            std::vector<std::array<float, 3>> marks, segments;
            for (int j = 1; j <= s.CablePointCount; ++j) {
                marks.push_back(CablePointGlobal(s, origin, j));
                if (j > 1) {
                    segments.push_back(marks[marks.size() - 2]);
                    segments.push_back(marks.back());
                }
            }
            c.g.DrawPreviewPoints(marks);
            c.g.DrawPreviewPolygon(segments, 2);
            const float k = CatenaryCurvature(s, origin);
            out.list.push_back("Max curvature =" + E3(k) +
                               "    Radius = " + common::FormatSingle(1 / k, "0.000"));
        }
    } else if (r.command == 2) {
        EvaluateCableStiffness(s);
        const auto& K = s.CableStiffness;
        out.list.push_back(E3(K[1][1]) + "   " + E3(K[1][2]));
        out.list.push_back(E3(K[2][1]) + "   " + E3(K[2][2]));
    } else if (r.command == 3) {
        const int n1 = st.ElemNode1[r.element], n2 = st.ElemNode2[r.element];
        const LayResult lay = LayCatenary(*bottom, s.CableWeight, st.NodeY[n1] - st.NodeY[n2]);
        if (!lay.reached) {
            Say(c, lay.message);
            return out;
        }
        out.list.push_back("Axis Offset is   (m):  " + common::FormatSingle(lay.offset, "##0.0##"));
        out.list.push_back("Initial Length   (m):  " + common::PlainFormSingle(lay.length));
        out.list.push_back("Bottom Tension  (kN):  " + common::FormatSingle(*bottom / 1000, "##0.0##"));
        out.list.push_back("Top Tension     (kN):  " +
                           common::FormatSingle(lay.topTension / 1000, "##0.0##"));
        out.list.push_back("Top Angle      (Deg):  " +
                           common::FormatSingle(lay.topAngle * 57.2957f, "##0.0##"));
        if (lay.topAngle < 1.5706f &&
            c.s.prompter.Ask("Update settings for Lay Catenary Generation", shell::kProduct,
                             common::Buttons::YesNo) == common::Answer::Yes) {
            // Node 2 goes to node 1's plan position plus the offset along the
            // plan direction, its height kept, in global coordinates.
            c.journal.OpenStep();
            c.journal.JournalNode(std::int16_t(n2));
            st.NodeX[n2] = st.NodeX[n1] + lay.offset * s.PlanCosX;
            st.NodeZ[n2] = st.NodeZ[n1] + lay.offset * s.PlanCosZ;
            st.NodeCsys[n2] = 0;
            st.NodeLocal(1, n2) = st.NodeX[n2];
            st.NodeLocal(2, n2) = st.NodeY[n2];
            st.NodeLocal(3, n2) = st.NodeZ[n2];
            st.ModelModified = 1;
            out.newLength = common::PlainFormSingle(lay.length);
        }
    }
    return out;
}

}  // namespace edit
