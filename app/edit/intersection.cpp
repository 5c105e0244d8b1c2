#include "app/edit/intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/fittings.h"
#include "app/edit/generation.h"
#include "app/edit/label_carry.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr const char* kNoIntersection = "Elements do not intersect";
constexpr const char* kNearEnd = "Intersection at/or near to element end";

void TellIntersection(EditContext& c, const std::string& text)
{
    c.s.prompter.Message(text, shell::kProduct);
}

bool IntersectionLine(const model::ModelStore& st, int e)
{
    return ElementLabel(st, e) && st.ElemType[e] < 30 && st.ElemNode1[e] != st.ElemNode2[e] &&
           NodeLabel(st, st.ElemNode1[e]) && NodeLabel(st, st.ElemNode2[e]);
}

struct D3 {
    double x = 0, y = 0, z = 0;
};
D3 operator-(D3 a, D3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator+(D3 a, D3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator*(double f, D3 a)
{
    return {f * a.x, f * a.y, f * a.z};
}
double Dot(D3 a, D3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Norm(D3 a)
{
    return std::sqrt(Dot(a, a));
}
D3 At(const model::ModelStore& st, int node)
{
    return {st.NodeX[node], st.NodeY[node], st.NodeZ[node]};
}

// Where along an element (0 node 1, 1 node 2) the crossing lies: outside it,
// near one of its ends or well inside.
enum class Place { Outside, NearEnd, Inside };
Place PlaceOn(double s, double length, double endDistance)
{
    const double tolerance = endDistance / length;
    if (s < -tolerance || s > 1 + tolerance) {
        return Place::Outside;
    }
    return std::min(s, 1 - s) < tolerance ? Place::NearEnd : Place::Inside;
}

}  // namespace

void IntersectElements(EditContext& c, std::int16_t p, std::int16_t q)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    if (!IntersectionLine(st, p) || !IntersectionLine(st, q) || p == q) {
        TellIntersection(c, kNoIntersection);
        return;
    }
    const D3 a = At(st, st.ElemNode1[p]), b = At(st, st.ElemNode2[p]);
    const D3 cq = At(st, st.ElemNode1[q]), dq = At(st, st.ElemNode2[q]);
    const D3 u = b - a, w = dq - cq, r = a - cq;
    const double uu = Dot(u, u), uw = Dot(u, w), ww = Dot(w, w), ur = Dot(u, r), wr = Dot(w, r);
    const double denominator = uu * ww - uw * uw;
    const double length = std::sqrt(uu), lengthQ = std::sqrt(ww);
    // Parallel lines (within rounding) have no single closest pair.
    if (!(length > 0) || !(lengthQ > 0) || !(denominator > 1E-12 * uu * ww)) {
        TellIntersection(c, kNoIntersection);
        return;
    }
    const double sp = (uw * wr - ww * ur) / denominator;
    const double tq = (uu * wr - uw * ur) / denominator;
    const D3 onP = a + sp * u, onQ = cq + tq * w;
    if (!std::isfinite(sp) || !std::isfinite(tq) || Norm(onP - onQ) > 0.005 * length) {
        TellIntersection(c, kNoIntersection);
        return;
    }
    const Place first = PlaceOn(sp, length, 0.01 * length);
    const Place second = PlaceOn(tq, lengthQ, 0.01 * lengthQ);
    if (first == Place::Outside || second == Place::Outside) {
        TellIntersection(c, kNoIntersection);
        return;
    }
    if (first == Place::NearEnd || second == Place::NearEnd) {
        TellIntersection(c, kNearEnd);
        return;
    }
    const auto node = std::int16_t(st.NodeCount + 1);
    if (!NodeLabelsFit(c, {std::int64_t(st.NodeCount) + 1}) ||
        !ElementLabelsFit(c, {std::int64_t(st.ElementCount) + 1, std::int64_t(st.ElementCount) + 2})) {
        return;
    }

    c.journal.OpenStep();
    s.ItemNo = p;
    s.DialogReal = float(st.ElemNode1[p]);
    s.ScratchSingle = float(length);
    c.GenDistance = float(sp * length);
    c.pick.GenNode1 = st.ElemNode1[p];
    c.pick.GenNode2 = st.ElemNode2[p];
    c.ArcGeneration = 0;
    s.DialogInts = {node, node};
    s.DialogInts2 = 1;
    s.DialogResult = 0;
    if (!GenerateNodesInStep(c, 1)) {
        return;
    }
    c.UseElemDefaults = true;
    GenerateLineElements(c, 1);
    c.pick.GenNode1 = st.ElemNode1[q];
    c.pick.GenNode2 = st.ElemNode2[q];
    s.DialogInts = {node, node};
    s.DialogInts2 = 1;
    s.ItemNo = q;
    c.UseElemDefaults = true;
    GenerateLineElements(c, 1);
}

namespace {

// The active codes of new line elements, as the user set them.
struct ActiveCodes {
    std::int16_t n3 = 0, geom = 0, mat = 0, relY = 0, relZ = 0, group = 0;
    float rot = 0;

    static ActiveCodes Of(const EditContext& c)
    {
        const model::InputState& in = c.st.input;
        return {in.ActN3, in.ActGeom, in.ActMat, in.ActRelY, in.ActRelZ, c.s.viewShared.ActEGroup[0],
                in.ActRot};
    }
    void PutBack(EditContext& c) const
    {
        model::InputState& in = c.st.input;
        in.ActN3 = n3, in.ActGeom = geom, in.ActMat = mat, in.ActRelY = relY, in.ActRelZ = relZ;
        in.ActRot = rot;
        c.s.viewShared.ActEGroup[0] = group;
    }
};

D3 Cross(D3 a, D3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A segment of a bend: where its ends lie along the bend, from the first
// arm's tangent point (0) to the second's (1), and its length.
struct BendSegment {
    std::int16_t label = 0;
    double uA = 0, uB = 0, length = 0;
};

// Where a point of the arc lies along the bend, by its angle about the centre.
struct BendArc {
    D3 centre, start;
    double sweep = 0;  // the angle the bend turns through, radians
    double U(D3 p) const
    {
        const D3 a = start - centre, b = p - centre;
        return std::atan2(Norm(Cross(a, b)), Dot(a, b)) / sweep;
    }
};

// Arm `e` (its length before the bend, its corner at end `end`) as the bend
// replaces it: itself on its shortened length, and the segments over the
// half of the bend on its side (the first arm's from 0 to 0.5), each taking
// the part of the arm it rounds, so that what the corner carried lies along
// the bend with its total; with the arm's `axes` (as it stood before the
// bend), a segment takes a load in the arm's axes, or projected on it, in
// global axes.
shell::ElementReplacement ArmCarry(std::int16_t e, double length, double tangent, int end, bool first,
                                   const std::vector<BendSegment>& segments,
                                   const std::optional<std::array<double, 9>>& axes)
{
    shell::ElementReplacement r;
    r.parent = e;
    r.kind = shell::ReplacedKind::Line;
    r.length = float(length);
    shell::ElementPiece arm;
    arm.label = e;
    arm.from = float(end == 2 ? 0.0 : tangent);
    arm.to = float(end == 2 ? length - tangent : length);
    r.pieces.push_back(arm);
    const double lo = first ? 0.0 : 0.5, hi = first ? 0.5 : 1.0;
    const auto along = [&](double u) {
        const double fromCorner = (first ? 0.5 - u : u - 0.5) * 2 * tangent;
        return end == 2 ? length - fromCorner : fromCorner;
    };
    for (const BendSegment& g : segments) {
        const double u0 = std::max(std::min(g.uA, g.uB), lo), u1 = std::min(std::max(g.uA, g.uB), hi);
        // A share within rounding of nothing is none.
        if (!(u1 - u0 > 1E-6) || g.uA == g.uB) {
            continue;
        }
        const auto x = [&g](double u) { return g.length * (u - g.uA) / (g.uB - g.uA); };
        const double d0 = along(u0), d1 = along(u1);
        const double xf = d0 < d1 ? x(u0) : x(u1), xt = d0 < d1 ? x(u1) : x(u0);
        shell::ElementPiece p;
        p.label = g.label;
        p.from = float(std::min(d0, d1));
        p.to = float(std::max(d0, d1));
        p.reversed = xt < xf;
        p.at = float(std::min(xf, xt));
        p.length = float(std::fabs(xt - xf));
        p.turned = true;
        p.parentAxes = axes;
        // A segment across the bend's middle (within rounding) is the first arm's.
        const double mid = (g.uA + g.uB) / 2;
        p.uniform = first ? mid <= 0.5 + 1E-6 : mid > 0.5 + 1E-6;
        r.pieces.push_back(p);
    }
    return r;
}

// How the bend changes the length over which arm `e` (its corner at end
// `end`, `r` from the corner to its far node, of `length`) takes a load
// along its whole length, where it has an offset at the corner: such a load
// acted over the clear span between its offset ends; the offset then stands
// at the tangent node, and the bend takes the part it rounds from node to
// node (`tangent`). Empty where nothing changes.
std::string ArmSpanChange(model::ModelStore& st, std::int16_t e, int end, std::int16_t corner, D3 r,
                          double length, double tangent)
{
    if (!st.ElemOffsetCode.InRange(e) || st.ElemOffsetCode[e] == 0) {
        return {};
    }
    const int code = st.ElemOffsetCode[e] < 0 ? 3 : st.ElemOffsetCode[e];
    if ((code & end) == 0) {
        return {};
    }
    try {
        const double before = model::MemberClearSpan(st, e).length;
        const D3 at = At(st, corner) + (tangent / length) * r;
        const double arm =
            model::MemberClearSpanWithEndAt(st, e, end, {float(at.x), float(at.y), float(at.z)}).length;
        const double after = arm + tangent;
        if (std::fabs(after - before) < 5E-5) {
            return {};
        }
        return "Element " + std::to_string(e) + ": " + common::Format(before, "0.0000") + " before, " +
               common::Format(after, "0.0000") + " after (" + common::Format(arm, "0.0000") +
               " to its offset end, " + common::Format(tangent, "0.0000") + " on the bend)";
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

void InsertBend(EditContext& c, std::int16_t e1, std::int16_t e2)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    model::MdlSharedParams& sh = s.Interpreter().shared;
    if (!IntersectionLine(st, e1) || !IntersectionLine(st, e2)) {
        TellIntersection(c, "Cannot insert bend");
        return;
    }
    // The shared node C and the far nodes F1, F2; which end of each element
    // was C (1 or 2).
    const std::int16_t a1 = st.ElemNode1[e1], a2 = st.ElemNode2[e1];
    const std::int16_t b1 = st.ElemNode1[e2], b2 = st.ElemNode2[e2];
    std::int16_t corner = 0, far1 = 0, far2 = 0;
    int end1 = 0, end2 = 0;
    if (a2 == b1) {
        corner = a2, far1 = a1, far2 = b2, end1 = 2, end2 = 1;
    } else if (a2 == b2) {
        corner = a2, far1 = a1, far2 = b1, end1 = 2, end2 = 2;
    } else if (a1 == b1) {
        corner = a1, far1 = a2, far2 = b2, end1 = 1, end2 = 1;
    } else if (a1 == b2) {
        corner = a1, far1 = a2, far2 = b1, end1 = 1, end2 = 2;
    } else {
        TellIntersection(c, "Elements not connected");
        return;
    }
    const D3 r1 = At(st, far1) - At(st, corner), r2 = At(st, far2) - At(st, corner);
    const double length1 = Norm(r1), length2 = Norm(r2);
    // The arms' axes before the bend shortens them.
    const std::optional<std::array<double, 9>> axes1 = MemberAxisRows(st, e1), axes2 = MemberAxisRows(st, e2);
    if (!(length1 > 0) || !(length2 > 0)) {
        return;
    }
    const double cosine = Dot(r1, r2) / (length1 * length2);
    if (std::fabs(float(cosine)) >= 1.0f) {
        TellIntersection(c, "Cannot insert bend");
        return;
    }
    // The values of the bend command itself, never a hand-over value another
    // command may have written since it was armed.
    const float radius = st.input.InsertBendRadius;
    const int segments = c.StressElem;
    if (!(radius > 0)) {
        TellIntersection(c, "No Radius defined");
        return;
    }
    if (segments < 1) {
        TellIntersection(c, "Number of segments cannot be < 1");
        return;
    }
    const double theta = std::acos(std::clamp(cosine, -1.0, 1.0));
    const double tangent = double(radius) / std::tan(theta / 2);
    if (0.95 * length1 < tangent || 0.95 * length2 < tangent) {
        TellIntersection(c, "Radius too large\rPicked elements must be longer (5% min) than the radius");
        return;
    }
    // The arms leave the corner for their tangent points: whatever else ends
    // there would stay on the bend's reference node, cut off from the frame.
    if (const std::string others = JoinedElsewhere(st, corner, e1, e2); !others.empty()) {
        TellIntersection(c, "Node " + std::to_string(corner) + " also joins " + others +
                                ": a bend can be inserted only where the two picked members alone meet. "
                                "Nothing was changed");
        return;
    }
    const int m = s.BendStartNode;
    const bool next = m == st.NodeCount + 1;
    // Every label is checked before anything changes: the tangent and arc
    // nodes, the label a single segment skips, and the new elements.
    std::vector<std::int64_t> nodes{m, m + 1};
    if (segments > 1) {
        nodes.push_back(m + segments);
    } else {
        nodes.push_back(std::int64_t(std::max<int>(st.NodeCount, m + 1)) + 1);
    }
    if (!NodeLabelsFit(c, nodes)) {
        return;
    }
    // The tangent and arc nodes take m.. as new nodes: over a standing node
    // they would move it and every element on it.
    if (const std::int16_t taken = StandingNode(st, m, m + std::max(segments, 1)); taken != 0) {
        TellIntersection(c, NodeInUse(taken) + ". Nothing was changed");
        return;
    }
    if (next && !ElementLabelsFit(c, {std::int64_t(st.ElementCount) + segments})) {
        return;
    }
    if (!next && (s.services.Forms.count("frmELEGEN") == 0 || !s.services.Forms.find("frmELEGEN")->second)) {
        s.NotAvailable("Element Generation");
        return;
    }

    // The corner's loads go along the bend: what cannot is named before the
    // user accepts it.
    BendArc arc;
    {
        const D3 d1 = (1 / length1) * r1, d2 = (1 / length2) * r2;
        const D3 bisector = d1 + d2;
        arc.centre = At(st, corner) + (double(radius) / std::sin(theta / 2) / Norm(bisector)) * bisector;
        arc.start = At(st, corner) + tangent * d1;
        arc.sweep = 3.14159265358979323846 - theta;
    }
    {
        std::vector<BendSegment> planned;
        const double chord = 2 * double(radius) * std::sin(arc.sweep / (2 * segments));
        for (int k = 0; k < segments; ++k) {
            planned.push_back({0, double(k) / segments, double(k + 1) / segments, chord});
        }
        const std::string notice =
            BendNotice(s,
                       {ArmCarry(e1, length1, tangent, end1, true, planned, axes1),
                        ArmCarry(e2, length2, tangent, end2, false, planned, axes2)},
                       corner, st.input.InsertBendMode == 1 || st.input.InsertBendMode == 2,
                       {ArmSpanChange(st, e1, end1, corner, r1, length1, tangent),
                        ArmSpanChange(st, e2, end2, corner, r2, length2, tangent)});
        if (!notice.empty() && s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                              common::Icon::None, common::Answer::Ok) != common::Answer::Ok) {
            s.PickState[0] = 0;
            s.SetStatus("");
            return;
        }
    }
    const auto armPrint = [&st](std::int16_t e) {
        shell::LabelEdits::Replaced r;
        r.before = shell::ElementPrint(st, e);
        return r;
    };
    shell::LabelEdits::Replaced arm1 = armPrint(e1), arm2 = armPrint(e2);
    arm1.fileParent = MapStartLabel(s, false, e1);
    arm2.fileParent = MapStartLabel(s, false, e2);

    c.journal.OpenStep();
    const auto tangentNode = [&](std::int16_t far, double length, int label) {
        s.ItemNo = 0;
        c.pick.GenNode1 = corner;
        c.pick.GenNode2 = far;
        s.ScratchSingle = float(length);
        c.GenDistance = float(tangent);
        c.ArcGeneration = 0;
        s.DialogInts = {std::int16_t(label), std::int16_t(label)};
        s.DialogInts2 = 1;
        s.DialogResult = 0;
        GenerateNodesInStep(c, 1);
    };
    const auto moveEnd = [&](std::int16_t e, int end, int label) {
        c.journal.JournalElement(e);
        (end == 1 ? st.ElemNode1[e] : st.ElemNode2[e]) = std::int16_t(label);
        c.DrawElement(1, e);
    };
    tangentNode(far1, length1, m);
    moveEnd(e1, end1, m);
    tangentNode(far2, length2, m + 1);
    moveEnd(e2, end2, m + 1);

    c.pick.GenNode1 = std::int16_t(m);
    c.pick.GenNode2 = std::int16_t(m + 1);
    // The arc's values are handed to the generation in this step.
    sh.ArcRadius = radius;
    sh.GenAlignNode = corner;
    sh.GenRotation = 0;
    views::ViewRecord& view = ActiveView(c);
    if (segments > 1) {
        s.DialogInts = {std::int16_t(m + 2), std::int16_t(m + segments)};
        s.DialogInts2 = 1;
        GenerateArcNodesInStep(c, 1, 1);
        st.NodeCount = std::max(st.NodeCount, std::int16_t(m + segments));
        view.NodeTo = std::max(view.NodeTo, std::int16_t(m + segments));
    } else {
        s.DialogInts = {std::int16_t(m + 1), std::int16_t(m)};
        s.DialogInts2 = 1;
        st.NodeCount = std::int16_t(st.NodeCount + 1);
        view.NodeTo = st.NodeCount;
        GenerateArcNodesInStep(c, 1, 2);
    }

    model::InputState& in = st.input;
    const std::int16_t mode = in.InsertBendMode;
    // The bend's elements take the first element's codes and the corner (or
    // the far node) as third node; the active codes the user set for later
    // elements are given back once they are made, so no later command takes
    // codes the user never saw.
    const ActiveCodes userCodes = ActiveCodes::Of(c);
    in.ActN3 = far1;
    if (mode == 1 || mode == 2) {
        in.ActN3 = corner;
        c.journal.JournalNode(corner);
        if (mode == 2) {
            // The corner becomes the bend's centre, described globally.
            st.NodeX[corner] = st.NodeX[0], st.NodeY[corner] = st.NodeY[0], st.NodeZ[corner] = st.NodeZ[0];
            st.NodeLocal(1, corner) = st.NodeX[0];
            st.NodeLocal(2, corner) = st.NodeY[0];
            st.NodeLocal(3, corner) = st.NodeZ[0];
            st.NodeCsys[corner] = 0;
        }
        st.NodeVisible[corner] = 1;
        st.NodeDefined[corner] = corner;
    }

    s.viewShared.ActEGroup[0] = st.ElemGroup[e1];
    in.ActGeom = st.ElemGeom[e1];
    in.ActMat = st.ElemMat[e1];
    in.ActRelY = in.ActRelZ = 0;
    in.ActRot = 0;
    c.UseElemDefaults = next;
    s.DialogInts2Start = c.DialogInts3[0] = st.ElementCount;
    c.DialogInts3[1] = 1;
    if (GenerateLineElements(c, 3)) {
        const int step = std::max<int>(c.DialogInts3[1], 1);
        const bool coefficients = c.ApplyBendCoeffs == 1 && s.FittingRecord.KFlex > 0;
        const std::int16_t keptItem = c.GenLoopI, keptFlag = s.AcceptFlag;
        for (int e = s.DialogInts2Start; e <= c.DialogInts3[0]; e += step) {
            if (mode > 0) {
                st.ElemBendRadius[e] = radius;
                st.BeamType[e] = std::int16_t(mode + 1);
            }
            if (coefficients) {
                c.GenLoopI = std::int16_t(e);
                s.AcceptFlag = 1;
                PutElementFitting(c);
            }
        }
        c.GenLoopI = keptItem, s.AcceptFlag = keptFlag;
        // Each arm's loads, group and design entries go to itself and to
        // the segments over the part of it the bend takes over.
        const int lastArcNode = m + std::max(segments, 1);
        const auto onBend = [&](int n) { return n == m || n == m + 1 || (n >= m + 2 && n <= lastArcNode); };
        std::vector<BendSegment> made;
        for (int e = s.DialogInts2Start; e <= c.DialogInts3[0]; e += step) {
            if (e < 1 || e == e1 || e == e2 || !ElementLabel(st, e) || !onBend(st.ElemNode1[e]) ||
                !onBend(st.ElemNode2[e])) {
                continue;
            }
            const D3 a = At(st, st.ElemNode1[e]), b = At(st, st.ElemNode2[e]);
            made.push_back({std::int16_t(e), arc.U(a), arc.U(b), Norm(b - a)});
        }
        std::sort(made.begin(), made.end(), [](const BendSegment& x, const BendSegment& y) {
            return std::min(x.uA, x.uB) < std::min(y.uA, y.uB);
        });
        arm1.carry = ArmCarry(e1, length1, tangent, end1, true, made, axes1);
        arm2.carry = ArmCarry(e2, length2, tangent, end2, false, made, axes2);
        // A corner kept as the bend's third node stays in the model on no
        // member: the loads named on it go, as those of a corner the save
        // clears do.
        if (mode == 1 || mode == 2) {
            arm1.carry.unloadedNode = FileLabel(s, true, corner);
        }
        s.PendingLabelEdits.replaced.push_back(arm1);
        s.PendingLabelEdits.replaced.push_back(arm2);
    } else {
        // Cancelled or refused at the Element Generation dialog: the arms,
        // the corner and the new nodes go back as they were, and the step
        // is forgotten.
        userCodes.PutBack(c);
        c.journal.DiscardStep();
        c.g.ViewCommand(0);
        s.PickState[0] = 0;
        s.SetStatus("");
        return;
    }
    userCodes.PutBack(c);
    st.ModelModified = 1;
    // The arms were shortened: the view is drawn again so their old ends go.
    c.g.ViewCommand(0);
    s.BendStartNode = st.NodeCount + 1;
    if (!next) {
        s.PickState[0] = 0;
        s.SetStatus("");
    }
}

void RegisterIntersection(const std::shared_ptr<EditContext>& c)
{
    auto* view = dynamic_cast<views::ViewPickServices*>(&c->pick.Services());
    if (view == nullptr) {
        return;
    }
    auto arg = [](const std::vector<int>& a, std::size_t i) { return std::int16_t(i < a.size() ? a[i] : 0); };
    view->Calls["IntersectElements"] = [c, arg](const std::vector<int>& a) {
        IntersectElements(*c, arg(a, 0), arg(a, 1));
    };
    view->Calls["InsertBend"] = [c, arg](const std::vector<int>& a) { InsertBend(*c, arg(a, 0), arg(a, 1)); };
}

}  // namespace edit
