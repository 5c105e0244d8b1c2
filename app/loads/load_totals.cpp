#include "app/loads/load_totals.h"

#include <cmath>
#include <optional>
#include <vector>

#include "app/loads/load_interpreter.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/text.h"

namespace loads {

namespace {

// A force or intensity in global components, single precision.
struct F3 {
    float x = 0, y = 0, z = 0;
};

bool Finite(const F3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The running sums of one run: totals and the six moment sums.
struct Sums {
    float fx = 0, fy = 0, fz = 0;
    float sxy = 0, sxz = 0, syx = 0, syz = 0, szx = 0, szy = 0;

    // A force acting at point p; each sum is stored back after its addition.
    void Add(const F3& f, const model::Vec3& p)
    {
        fx = fx + f.x;
        fy = fy + f.y;
        fz = fz + f.z;
        sxy = sxy + p.Y * f.x;
        sxz = sxz + p.Z * f.x;
        syx = syx + p.X * f.y;
        syz = syz + p.Z * f.y;
        szx = szx + p.X * f.z;
        szy = szy + p.Y * f.z;
    }
};

// The pipe weight factors of the model, element e at byte 4 (e - 1); an
// element beyond the end of the file, or every element without the file,
// has the factor 1.
class PipeWeights {
public:
    explicit PipeWeights(const std::string& modelPath)
    {
        const std::string path = common::ModelFile(modelPath, ".XPL");
        if (common::FileExistsNoCase(path)) {
            bytes_ = common::ReadAllBytes(path);
        }
    }
    float Factor(int element) const
    {
        const std::size_t at = std::size_t(element - 1) * 4;
        if (element < 1 || at + 4 > bytes_.size()) {
            return 1.0f;
        }
        common::RecordReader r(std::span<const std::uint8_t>(bytes_).subspan(at, 4));
        return r.F32();
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// The working values of one element.
struct Span {
    model::Vec3 p1, p2;  // clear end points
    float lc = 0;        // clear length
    float e1 = 0;        // axial shift of positions measured from node 1
    float cx = 0, cy = 0, cz = 0;
    float px = 0, py = 0, pz = 0;  // projection factors
    model::AxisMat axes;           // rows: local x, y, z in global components
    F3 f1, f2;                     // end forces

    F3 ToGlobal(float l1, float l2, float l3) const
    {
        F3 g;
        g.x = axes(1, 1) * l1 + axes(2, 1) * l2 + axes(3, 1) * l3;
        g.y = axes(1, 2) * l1 + axes(2, 2) * l2 + axes(3, 2) * l3;
        g.z = axes(1, 3) * l1 + axes(2, 3) * l2 + axes(3, 3) * l3;
        return g;
    }
};

float Length(const model::Vec3& a, const model::Vec3& b)
{
    const float dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
    float l = std::sqrt(dx * dx + dy * dy + dz * dz);
    return l == 0 ? 1e-10f : l;
}

// The local axes of a line element from its cosines and rotation angle.
void LocalAxes(Span& s, float rotationDegrees, float pi)
{
    float beta = pi * rotationDegrees / 180.0f;
    const bool vertical = s.cx == 0 && s.cz == 0;
    if (vertical && s.cy > 0) {
        beta = beta - pi / 2.0f;
    } else if (vertical && s.cy < 0) {
        beta = beta + pi / 2.0f;
    }
    const float sn = std::sin(beta), k = std::cos(beta);
    s.axes.Clear();
    if (vertical) {
        s.axes.SetRow(1, {0, s.cy, 0});
        s.axes.SetRow(2, {sn, 0, k * s.cy});
        s.axes.SetRow(3, {k, 0, -sn * s.cy});
        return;
    }
    const float h = std::sqrt(s.cx * s.cx + s.cz * s.cz);
    s.axes.SetRow(1, {s.cx, s.cy, s.cz});
    s.axes.SetRow(2, {(-s.cx * s.cy * k - sn * s.cz) / h, h * k, (-s.cy * s.cz * k + sn * s.cx) / h});
    s.axes.SetRow(3, {(s.cx * s.cy * sn - k * s.cz) / h, -h * sn, (s.cy * s.cz * sn + k * s.cx) / h});
}

// End forces of a load varying linearly from wa at position a to wb at b on
// a simply supported span lc, one component. Coinciding positions carry no
// load (and would divide by zero).
void Integrate(float lc, float a, float b, float wa, float wb, float& f1, float& f2)
{
    if (b - a == 0) {
        return;
    }
    const float wl = wa + (wb - wa) * (lc - a) / (b - a);
    auto r1 = [&](float x, float w0) {
        return (lc - x) * (lc - x) * (w0 / 2.0f) / lc + (lc - x) * (lc - x) * ((wl - w0) / 6.0f) / lc;
    };
    auto r2 = [&](float x, float w0) { return ((w0 + wl) / 2.0f) * (lc - x) - r1(x, w0); };
    f1 = f1 + (r1(a, wa) - r1(b, wb));
    f2 = f2 + (r2(a, wa) - r2(b, wb));
}

void Integrate(Span& s, float a, float b, const F3& wa, const F3& wb)
{
    Integrate(s.lc, a, b, wa.x, wb.x, s.f1.x, s.f2.x);
    Integrate(s.lc, a, b, wa.y, wb.y, s.f1.y, s.f2.y);
    Integrate(s.lc, a, b, wa.z, wb.z, s.f1.z, s.f2.z);
}

// The clear end points, the clear length, the cosines, the projection factors
// and the local axes of element e; ElemLength ends as the node-to-node length.
Span ElementSpan(model::ModelStore& st, int e)
{
    Span s;
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    const model::Vec3 node1 = model::NodePoint(st, n1), node2 = model::NodePoint(st, n2);
    s.p1 = node1;
    s.p2 = node2;
    if (st.ElemOffsetCode[e] != 0) {
        model::AxisWork work;
        model::ElemOffsetRecord rec = model::AccessElemOffsets(st, 0, e);
        model::ElemOffsetGeometry(st, work, 1, e, rec);
        s.p1 = {node1.X + rec.End1DX, node1.Y + rec.End1DY, node1.Z + rec.End1DZ};
        s.p2 = {node2.X + rec.End2DX, node2.Y + rec.End2DY, node2.Z + rec.End2DZ};
        rec = model::AccessElemOffsets(st, 0, e);
        model::ElemOffsetGeometry(st, work, 2, e, rec);
        s.e1 = rec.End1DX;
    }
    const float lc = Length(s.p1, s.p2);
    st.ElemLength[e] = lc;
    float cx = (s.p2.X - s.p1.X) / lc, cy = (s.p2.Y - s.p1.Y) / lc, cz = (s.p2.Z - s.p1.Z) / lc;
    model::SnapDirCos(cx, cz);
    st.ElemCosX[e] = cx;
    st.ElemCosY[e] = cy;
    st.ElemCosZ[e] = cz;
    s.cx = cx;
    s.cy = cy;
    s.cz = cz;
    s.px = std::sqrt(cz * cz + cy * cy);
    s.py = std::sqrt(cz * cz + cx * cx);
    s.pz = std::sqrt(cx * cx + cy * cy);
    s.lc = st.ElemLength[e];
    st.ElemLength[e] = Length(node1, node2);
    // Loads are placed on the clear span every reader and the preparation
    // place them on.
    if (const std::optional<model::ClearSpan> span = MemberSpanOf(st, e)) {
        s.lc = span->length;
        s.e1 = span->shift;
    }
    LocalAxes(s, st.ElemRot[e], st.PiValue);
    return s;
}

// Whether the element's labels and codes lie inside the tables it indexes.
bool ElementUsable(const model::ModelStore& st, int e)
{
    const int g1 = st.ElemGeom[e];
    const int g2 = st.ElemTaper[e] != 0 ? std::abs(int(st.ElemTaper[e])) : g1;
    return st.NodeX.InRange(st.ElemNode1[e]) && st.NodeX.InRange(st.ElemNode2[e]) &&
           st.GeomArea.InRange(g1) && st.GeomArea.InRange(g2) &&
           st.PropUDL.InRange(common::kPropUDLColumns - 1, g1) && st.MatDensity.InRange(st.ElemMat[e]);
}

// Self weight and the property loads of the element's geometric code, as one
// load over the whole clear length.
void SelfWeight(model::ModelStore& st, Span& s, int e, float pipeFactor)
{
    float f = pipeFactor * st.MatDensity[st.ElemMat[e]];
    const int g1 = st.ElemGeom[e];
    const int g2 = st.ElemTaper[e] != 0 ? std::abs(int(st.ElemTaper[e])) : g1;
    if (st.BeamType[e] == 2 || st.BeamType[e] == 3) {
        f = f * BendArcOverChord(st.ElemBendRadius[e], st.ElemLength[e]);
    }
    const float a1 = f * st.GeomArea[g1], a2 = f * st.GeomArea[g2];
    F3 wa{a1 * st.AccelX, a1 * st.AccelY, a1 * st.AccelZ};
    F3 wb{a2 * st.AccelX, a2 * st.AccelY, a2 * st.AccelZ};
    // The code's loads as given and its projected loads, each of its own kind.
    const F3 q{st.PropUDL(0, g1) + s.px * st.PropUDL(3, g1), st.PropUDL(1, g1) + s.py * st.PropUDL(4, g1),
               st.PropUDL(2, g1) + s.pz * st.PropUDL(5, g1)};
    wa = {wa.x + q.x, wa.y + q.y, wa.z + q.z};
    wb = {wb.x + q.x, wb.y + q.y, wb.z + q.z};
    if (st.DistLoadStartEnd.Hi2() >= 0) {
        st.DistLoadStartEnd(1, 0) = 0;
        st.DistLoadStartEnd(2, 0) = 0;
    }
    Integrate(s, 0, s.lc, wa, wb);
}

void DistributedLoads(LoadContext& ctx, Span& s, int e)
{
    model::ModelStore& st = ctx.store;
    for (int j = 1; j <= st.DistLoadCount; ++j) {
        if (st.DistLoadElem[j] != e) {
            continue;
        }
        const auto u = [&](int k) { return st.DistLoadValue(k, j); };
        F3 wa, wb;
        switch (st.DistLoadCode[j]) {
            case 1:
                wa = {u(1), u(3), u(5)};
                wb = {u(2), u(4), u(6)};
                break;
            case 3:
                wa = {s.px * u(1), s.py * u(3), s.pz * u(5)};
                wb = {s.px * u(2), s.py * u(4), s.pz * u(6)};
                break;
            case 2:
                wa = s.ToGlobal(u(1), u(3), u(5));
                wb = s.ToGlobal(u(2), u(4), u(6));
                break;
            default:
                break;
        }
        const float start = st.DistLoadStartEnd(1, j), end = st.DistLoadStartEnd(2, j);
        // Each end off the member is told, by the rule every reader applies
        // (an end of 0 is the member's end); so is a start after the end.
        const bool startOff = !common::MemberLoadPlaceFault("ED", start, 0.0, s.lc, s.e1).empty();
        const bool endOff = !common::MemberLoadPlaceFault("ED", 0.0, end, s.lc, s.e1).empty();
        const int told =
            int(startOff) + int(endOff) +
            int(!startOff && !endOff && !common::MemberLoadPlaceFault("ED", start, end, s.lc, s.e1).empty());
        for (int k = 0; k < told; ++k) {
            ctx.prompter.Message(std::string(kDistLoadOffElement) + " " + std::to_string(e));
        }
        const common::PlacedPiece piece = common::PlaceMemberPiece(start, end, s.lc, s.e1);
        if (common::PieceWithoutLength(piece, s.lc)) {
            continue;  // a piece of no length loads nothing
        }
        Integrate(s, piece.From, piece.To, wa, wb);
    }
}

void PointLoads(LoadContext& ctx, Span& s, int e)
{
    model::ModelStore& st = ctx.store;
    for (int j = 1; j <= st.PointLoadCount; ++j) {
        if (st.PointLoadElems[j] != e) {
            continue;
        }
        const float c1 = st.PointLoadComp(1, j), c2 = st.PointLoadComp(2, j), c3 = st.PointLoadComp(3, j);
        F3 p;
        if (st.PointLoadCode[j] == 1) {
            p = {c1, c2, c3};
        } else if (st.PointLoadCode[j] == 2) {
            p = s.ToGlobal(c1, c2, c3);
        }
        const float x = st.PointLoadDist[j] + s.e1;
        if (!common::MemberLoadPlaceFault("EP", st.PointLoadDist[j], std::nullopt, s.lc, s.e1).empty()) {
            ctx.prompter.Message(std::string(kPointLoadOffElement) + " " + std::to_string(e));
        }
        const float w1 = (s.lc - x) / s.lc, w2 = x / s.lc;
        s.f1 = {s.f1.x + p.x * w1, s.f1.y + p.y * w1, s.f1.z + p.z * w1};
        s.f2 = {s.f2.x + p.x * w2, s.f2.y + p.y * w2, s.f2.z + p.z * w2};
    }
}

}  // namespace

void SumVisibleLoads(LoadContext& ctx, std::int16_t mode)
{
    model::ModelStore& st = ctx.store;
    LoadTotals& t = ctx.session.Totals;
    t = LoadTotals{};
    const bool visibleOnly = mode == 1;
    const PipeWeights weights(st.ModelPath);
    Sums sums;

    for (int e = 1; e <= st.ElementCount; ++e) {
        if (st.ElemGeom[e] < 0 || (visibleOnly && st.ElemVisible[e] == 0)) {
            continue;
        }
        // Finite elements and node lists have no two-node span.
        if (!ElementUsable(st, e)) {
            continue;
        }
        Span s = ElementSpan(st, e);
        SelfWeight(st, s, e, weights.Factor(e));
        DistributedLoads(ctx, s, e);
        PointLoads(ctx, s, e);
        // An element of (almost) no length under a load can still overflow;
        // it then adds nothing, so the totals stay readable.
        if (!Finite(s.f1) || !Finite(s.f2)) {
            continue;
        }
        sums.Add(s.f1, s.p1);
        sums.Add(s.f2, s.p2);
    }

    for (int j = 1; j <= st.NodeForceCount; ++j) {
        const int n = st.NodeForceNode[j];
        if (!st.NodeDefined.InRange(n) || st.NodeDefined[n] == 0 || (visibleOnly && st.NodeVisible[n] == 0)) {
            continue;
        }
        const float m = st.NodeForceValue(7, j);
        const F3 f{st.NodeForceValue(1, j) + st.AccelX * m, st.NodeForceValue(2, j) + st.AccelY * m,
                   st.NodeForceValue(3, j) + st.AccelZ * m};
        if (Finite(f)) {
            sums.Add(f, model::NodePoint(st, n));
        }
    }

    t.ScratchSingle = sums.fx;
    t.LoadSumFy = sums.fy;
    t.LoadSumFz = sums.fz;
    auto centre = [](float moment, float total) {
        const float c = moment / total;
        return std::isfinite(c) ? c : 0.0f;
    };
    if (sums.fx != 0) {
        t.LoadCentreFxY = centre(sums.sxy, sums.fx);
        t.LoadCentreFxZ = centre(sums.sxz, sums.fx);
    }
    if (sums.fy != 0) {
        t.LoadCentreFyX = centre(sums.syx, sums.fy);
        t.LoadCentreFyZ = centre(sums.syz, sums.fy);
    }
    if (sums.fz != 0) {
        t.LoadCentreFzX = centre(sums.szx, sums.fz);
        t.LoadCentreFzY = centre(sums.szy, sums.fz);
    }
    if (visibleOnly) {
        st.EntityLabelTitle = VisibleLoadsCaption(t);
    }
}

float BendArcOverChord(float radius, float chord)
{
    // A radius that is not positive can make no arc over the chord, as a
    // chord of at least twice the radius cannot.
    const float sr = radius > 0 ? (chord / 2.0f) / radius : 1.0f;
    if (1.0f - sr * sr <= 0 || chord <= 0) {
        return 0;
    }
    const float theta = 2.0f * std::atan(sr / std::sqrt(1.0f - sr * sr));
    return theta * radius / chord;
}

std::string VisibleLoadsCaption(const LoadTotals& t)
{
    using common::FormatSingle;
    return "Total Visible Loads Fx=" + FormatSingle(t.ScratchSingle, "0.00E-00") +
           "  Fy=" + FormatSingle(t.LoadSumFy, "0.00E-00") + "  Fz=" + FormatSingle(t.LoadSumFz, "0.00E-00") +
           "  COGx=" + FormatSingle(t.LoadCentreFyX, "##0.0##") +
           "  GOGz=" + FormatSingle(t.LoadCentreFyZ, "##0.0##");
}

}  // namespace loads
