// Line members drawn as solids: the outline of the cross-section at both
// ends, built from the section's stress points (or a twelve-sided tube for a
// property with an outside diameter), placed with the member's axes, and the
// side faces between the two outlines filled farthest first.
#include <cmath>
#include <exception>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

namespace {

// A point in the plane of the section, in the member's local y and z; the local x, 0 or the member
// length, is added when the point is placed.
struct Local {
    float y = 0, z = 0;
};

// The outline points of one end of a section of letter `letter` from
// property c, each shifted by (ys, zs); empty for a letter without an outline.
std::vector<Local> SectionOutline(const model::ModelStore& st, char letter, int c, float radius, float ys,
                                  float zs)
{
    // Callers must have checked that row 4 exists for property c, since points 1 to 4 are read
    // without a check here.
    auto sp = [&](int k) { return Local{st.GeomStressPtY(k, c), st.GeomStressPtZ(k, c)}; };
    auto mid = [](Local a, Local b) { return Local{(a.y + b.y) / 2, (a.z + b.z) / 2}; };
    std::vector<Local> p;
    switch (letter) {
        case 'P':
            for (int j = 1; j <= 12; ++j) {
                // The step is used as written: twelve steps fall just short of a turn.
                const float t = float(j - 1) * 0.523598f;
                p.push_back({radius * std::sin(t), radius * std::cos(t)});
            }
            break;
        case 'I':
            // The order fits the face table: points 1 and 3 end one flange, 4 and 6 the other, and
            // the two midpoints, 2 and 5, end the web.
            p = {sp(1), mid(sp(1), sp(4)), sp(4), sp(3), mid(sp(3), sp(2)), sp(2)};
            break;
        case '1':
            // sp(3) appears twice to keep six points, so this letter can share the faces of 'I';
            // its web starts at the z of sp(3) instead of at the middle of the flange.
            p = {sp(1), {(sp(1).y + sp(4).y) / 2, sp(3).z}, sp(4), sp(3), sp(3), sp(2)};
            break;
        case 'B':
        case 'C':
            p = {sp(1), sp(2), sp(3), sp(4)};
            break;
        case 'T':
            p = {sp(1), sp(2), sp(3), mid(sp(1), sp(3))};
            break;
        case 'A':
            p = {sp(1), sp(2), sp(3)};
            break;
        default:
            break;
    }
    for (Local& l : p) {
        l.y += ys;
        l.z += zs;
    }
    return p;
}

// Side faces of a section by its letter (point numbers: end 1 from 1, end 2
// from n + 1).
std::vector<std::array<int, 4>> SideFaces(char letter)
{
    switch (letter) {
        case 'P': {
            std::vector<std::array<int, 4>> f;
            for (int k = 1; k <= 11; ++k) {
                // Each face goes along the member, across end 2 and back: k = 1 gives {1, 13, 14,
                // 2}. The last face is written out separately because it must wrap round to points
                // 13 and 1.
                f.push_back({k, k + 12, k + 13, k + 1});
            }
            f.push_back({12, 24, 13, 1});
            return f;
        }
        case 'I':
        case '1':
            return {{1, 7, 9, 3}, {5, 11, 8, 2}, {6, 12, 10, 4}};
        case 'B':
            return {{1, 5, 8, 4}, {3, 7, 8, 4}, {2, 6, 7, 3}, {2, 6, 5, 1}};
        case 'C':
            // The same as 'B' without the side between points 1 and 2, which leaves the channel
            // open there.
            return {{1, 5, 8, 4}, {3, 7, 8, 4}, {2, 6, 7, 3}};
        case 'T':
            return {{1, 5, 7, 3}, {2, 6, 8, 4}};
        case 'A':
            return {{1, 4, 5, 2}, {2, 5, 6, 3}};
        default:
            return {};
    }
}

}  // namespace

// Replaces the node-to-node axes by those of the line between the offset ends, and leaves end 1 of
// that line in OffsetEnd1X, Y and Z. `length` and the matrix change only after the length test has
// passed, but the OffsetEnd1 members may already be overwritten when it returns false.
bool Graphics::OffsetMemberAxes(std::int16_t e, float& length)
{
    model::ElemOffsetRecord off;
    try {
        off = model::AccessElemOffsets(st, 0, e);
        model::ElemOffsetGeometry(st, axes, 1, e, off);
    } catch (const std::exception&) {
        return false;
    }
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return false;
    }
    OffsetEnd1X = st.NodeX[n1] + off.End1DX;
    OffsetEnd1Y = st.NodeY[n1] + off.End1DY;
    OffsetEnd1Z = st.NodeZ[n1] + off.End1DZ;
    const float dx = st.NodeX[n2] + off.End2DX - OffsetEnd1X;
    const float dy = st.NodeY[n2] + off.End2DY - OffsetEnd1Y;
    const float dz = st.NodeZ[n2] + off.End2DZ - OffsetEnd1Z;
    const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as !(l > 0) so that a NaN length is refused as well as zero.
    if (!(l > 0) || !std::isfinite(l)) {
        return false;  // the offset ends meet: no axes, nothing to draw
    }
    length = l;
    float cx = dx / l, cy = dy / l, cz = dz / l;
    model::SnapDirCos(cx, cz);
    // ElemRot is in degrees. For a member with a third node it is MemberAxes that refreshes it, so
    // that call has to come first.
    float rotation = st.PiValue * st.ElemRot[e] / 180;
    model::LineElementAxes(cx, cy, cz, rotation, axes.DirCosMatrix);
    return true;
}

// Besides drawing, this can write to the store: the element's colour, the shape letter of its
// property and, through MemberAxes, its rotation. It also leaves the last section's data in
// SectionOrder, FaceDepth and FacePoints.
void Graphics::RenderBeamSection(std::int16_t e)
{
    if (DrawDC == nullptr || !st.ElemGeom.InRange(e) || st.ElemGeom[e] < 0) {
        return;
    }
    const int c1 = st.ElemGeom[e];
    // The taper entry names the property at end 2, possibly with a minus sign; zero means the same
    // section at both ends.
    const int c2 = st.ElemTaper[e] != 0 ? std::abs(st.ElemTaper[e]) : c1;
    if (!st.GeomOD.InRange(c1) || !st.GeomOD.InRange(c2) || !st.GeomStressPtY.InRange(4, c1) ||
        !st.GeomStressPtY.InRange(4, c2)) {
        return;
    }
    if (!MemberAxes(e)) {
        return;
    }
    const bool offsets = st.ElemOffsetCode.InRange(e) && st.ElemOffsetCode[e] != 0;
    // Runs after MemberAxes and overrides its matrix and SectionLength, so the solid spans the
    // offset ends rather than the nodes.
    if (offsets && !OffsetMemberAxes(e, SectionLength)) {
        return;
    }
    const float length = SectionLength;
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    if (!(length > 1E-8f) || !std::isfinite(length) || !st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return;  // a member of no length has no sides
    }
    float ys1 = 0, zs1 = 0, ys2 = 0, zs2 = 0;
    // The section shift is applied only with solid fill on; otherwise the outline stays where the
    // stress points put it.
    if (st.view.SolidFill == 1) {
        if (st.view.ColourByGeomCode[0] == 1 && st.GeomColour.InRange(c1)) {
            st.ElemColour[e] = st.GeomColour[c1];
        }
        ys1 = ys2 = st.GeomSectionPair(0, c1);
        zs1 = zs2 = st.GeomSectionPair(1, c1);
        if (st.ElemTaper[e] != 0) {
            ys2 = st.GeomSectionPair(0, c2);
            zs2 = st.GeomSectionPair(1, c2);
        }
    }
    // An outside diameter takes precedence over any stored letter, and the change stays in the
    // property.
    if (st.GeomOD[c1] > 0) {
        st.GeomShape[c1] = 'P';
    }
    const char letter = char(st.GeomShape[c1]);
    auto radius = [&](int c) {
        // The two doublings multiply: a diameter of 0.2 gives 0.1 normally, 0.2 with one of them
        // and 0.4 with both. The result matters only for letter 'P'.
        float r = st.GeomOD[c] / 2;
        if (st.ElemHasPipeParams[e] == 19) {
            r *= 2;  // a valve
        }
        if (FittingDrawFlag == 1) {
            r *= 2;  // a connection stub
        }
        return r;
    };
    const std::vector<Local> end1 = SectionOutline(st, letter, c1, radius(c1), ys1, zs1);
    // End 2 takes its letter from c1, not c2, so both outlines have the same number of points and
    // the faces can join them one to one.
    const std::vector<Local> end2 = SectionOutline(st, letter, c2, radius(c2), ys2, zs2);
    const std::vector<std::array<int, 4>> sides = SideFaces(letter);
    if (end1.empty() || sides.empty()) {
        return;
    }
    const int n = int(end1.size());
    const model::Vec3 origin = offsets ? model::Vec3{OffsetEnd1X, OffsetEnd1Y, OffsetEnd1Z}
                                       : model::Vec3{st.NodeX[n1], st.NodeY[n1], st.NodeZ[n1]};
    // Slot 0 is unused so that the indices equal the point numbers in SideFaces. For an 'I', n is
    // 6: end 1 fills 1 to 6 and end 2 fills 7 to 12.
    std::vector<model::Vec3> pts(std::size_t(2 * n) + 1);
    for (int k = 0; k < 2 * n; ++k) {
        const Local& l = k < n ? end1[std::size_t(k)] : end2[std::size_t(k - n)];
        const model::Vec3 g = CarryToGlobal(axes.DirCosMatrix, {k < n ? 0.0f : length, l.y, l.z});
        pts[std::size_t(k + 1)] = {origin.X + g.X, origin.Y + g.Y, origin.Z + g.Z};
    }

    // Deflected shapes: each end's outline moves rigidly with its node.
    const views::ViewRecord& v = View();
    if (v.ViewPlotKind == 8 || v.ViewPlotKind == 10) {
        const bool modal = v.ViewPlotKind == 10;
        for (int end = 0; end < 2; ++end) {
            const int node = end == 0 ? n1 : n2;
            // The mode shape has no reference node and no largest value.
            const std::array<float, 3> d = PlotDisplacement(node, modal, !modal);
            for (int k = end * n + 1; k <= (end + 1) * n; ++k) {
                // The points are shifted before the depths are taken, so the faces are sorted in
                // their deflected position. The outline is moved but not turned.
                pts[std::size_t(k)].X += results.DeflectionScale * d[0];
                pts[std::size_t(k)].Y += results.DeflectionScale * d[1];
                pts[std::size_t(k)].Z += results.DeflectionScale * d[2];
            }
        }
    }

    // Face depths at the face centres, then a comb sort farthest first.
    const int count = int(sides.size());
    for (int f = 1; f <= count; ++f) {
        float x = 0, y = 0, z = 0;
        for (const int k : sides[std::size_t(f - 1)]) {
            x += pts[std::size_t(k)].X;
            y += pts[std::size_t(k)].Y;
            z += pts[std::size_t(k)].Z;
        }
        // The mean of the four corners, put in the (x, -z, y) order of the projection members
        // before ShiftAndRotate changes it in place.
        float p1 = x / 4, p2 = -z / 4, p3 = y / 4;
        ShiftAndRotate(p1, p2, p3);
        FaceDepth[std::size_t(f)] = DepthCoef1 * p1 + DepthCoef2 * p2 + DepthCoef3 * p3;
        SectionOrder[std::size_t(f)] = f;
    }
    int gap = 6;
    for (;;) {
        // The gaps run 4, 3, 2, 1 and then stay at 1, since 1 / 1.3 cuts to 0 and is raised again.
        // A gap as large as the face count simply makes an empty pass.
        gap = std::max(1, int(float(gap) / 1.3f));
        int swaps = 0;
        for (int j = 1; j <= count - gap; ++j) {
            auto& a = SectionOrder[std::size_t(j)];
            auto& b = SectionOrder[std::size_t(j + gap)];
            // Only the order list is swapped; FaceDepth stays indexed by face number. The strict
            // comparison leaves equal depths alone, without which the loop would swap them for
            // ever.
            if (FaceDepth[std::size_t(a)] < FaceDepth[std::size_t(b)]) {
                std::swap(a, b);
                ++swaps;
            }
        }
        // A pass at gap 1 without a swap proves the neighbours are in order; reaching gap 1 alone
        // does not.
        if (gap == 1 && swaps == 0) {
            break;
        }
    }

    gfx::Canvas& dc = *DrawDC;
    // Nearer faces are painted over farther ones, so hidden sides need no separate test. The ends
    // of the member are not closed by a face.
    for (int i = 1; i <= count; ++i) {
        const std::array<int, 4>& face = sides[std::size_t(SectionOrder[std::size_t(i)] - 1)];
        SelectPen(s.colours.PenGrey);
        dc.SetFillMode(gfx::FillMode::Winding);
        SelectFaceBrush(e);
        std::vector<gfx::Point> poly;
        for (int k = 0; k < 4; ++k) {
            const model::Vec3& p = pts[std::size_t(face[std::size_t(k)])];
            gfx::Point px;
            if (!ProjectToPixel(p.X, p.Y, p.Z, px.x, px.y)) {
                // One corner that cannot be projected drops this face only; the remaining faces
                // are still drawn.
                poly.clear();
                break;
            }
            FacePoints[std::size_t(k + 1)] = px;
            poly.push_back(px);
        }
        if (!poly.empty()) {
            dc.Polygon(poly);
        }
    }
}

}  // namespace draw
