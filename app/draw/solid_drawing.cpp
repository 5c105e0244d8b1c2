// Finite elements (plane, shell, membrane and solid families) drawn from
// their node lists: the centroid mark, the edges of each family, local axes,
// shrink and shell offset, and the faces filled when the view shows solids.
// A solid is filled face by face, only on the faces that look towards the
// viewer; the redraw visits the elements farthest first, so nearer faces
// cover farther ones.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "app/draw/graphics.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

namespace {

using Face = SolidFace;
constexpr Face kHexFaces[6] = {{4, {1, 2, 3, 4}, {1, 4, 3}}, {4, {5, 6, 7, 8}, {5, 6, 7}},
                               {4, {1, 4, 8, 5}, {1, 5, 8}}, {4, {2, 3, 7, 6}, {2, 3, 7}},
                               {4, {1, 5, 6, 2}, {1, 2, 5}}, {4, {4, 8, 7, 3}, {4, 8, 7}}};
constexpr Face kTetFaces[4] = {{3, {1, 2, 3, 0}, {1, 3, 2}},
                               {3, {1, 2, 4, 0}, {1, 2, 4}},
                               {3, {2, 3, 4, 0}, {2, 3, 4}},
                               {3, {3, 1, 4, 0}, {3, 1, 4}}};

constexpr int kHexEdges[12][2] = {{2, 1}, {3, 2}, {4, 3}, {4, 1}, {5, 6}, {6, 7},
                                  {7, 8}, {5, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
// The tetrahedron's polyline 1-2-3-1-4-2, then 4-3.
constexpr int kTetEdges[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {4, 2}, {4, 3}};

// The outline strokes of element e between its corner pixels (1..count).
void Outline(gfx::Canvas& dc, int type, int count, const std::array<gfx::Point, 11>& p)
{
    auto line = [&](int a, int b) {
        dc.MoveTo(p[std::size_t(a)].x, p[std::size_t(a)].y);
        dc.LineTo(p[std::size_t(b)].x, p[std::size_t(b)].y);
    };
    if (type < 70) {
        if (count < 1) {
            return;
        }
        for (int k = 1; k < count; ++k) {
            line(k + 1, k);
        }
        line(count, 1);
    } else if (count == 8) {
        for (const auto& e : kHexEdges) {
            line(e[0], e[1]);
        }
    } else if (count == 4 || count == 10) {
        for (const auto& e : kTetEdges) {
            line(e[0], e[1]);
        }
    }
}

}  // namespace

const SolidFace* SolidFaces(int nodeCount, int& faces)
{
    faces = nodeCount == 8 ? 6 : 4;
    return nodeCount == 8 ? kHexFaces : kTetFaces;
}

std::array<float, 3> Graphics::PlotDisplacement(int node, bool modal, bool relative)
{
    const auto& read = modal ? hooks.GetModalDisplacement : hooks.GetNodeDisplacement;
    std::array<float, 6> d{};
    if (read) {
        d = read(node);
    }
    if (relative) {
        if (s.DeflRefNode > 0) {
            for (int j = 0; j < 3; ++j) {
                d[std::size_t(j)] -= results.RefNodeDispl[std::size_t(j)];
            }
        }
        const float m = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (std::isfinite(m) && m > s.ScratchSingle) {
            s.ScratchSingle = m;
            results.PlotMaxLabel = std::int16_t(node);
        }
    }
    return {d[0], d[1], d[2]};
}

float Graphics::LastDepth() const
{
    return DepthCoef1 * PointP1 + DepthCoef2 * PointP2 + DepthCoef3 * PointP3 + st.view.FocalDistance;
}

void Graphics::SolidCentre(std::int16_t e)
{
    const int count = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
    float x = 0, y = 0, z = 0;
    for (int k = 1; k <= count; ++k) {
        const int n = st.ElemNodes(k, e);
        if (!st.NodeX.InRange(n)) {
            throw std::out_of_range("node " + std::to_string(n) + " of element " + std::to_string(e) +
                                    " lies outside the node table");
        }
        x += st.NodeX[n];
        y += st.NodeY[n];
        z += st.NodeZ[n];
    }
    if (count > 0) {
        x /= float(count);
        y /= float(count);
        z /= float(count);
    }
    ElemCentroidX = x;
    ElemCentroidY = y;
    ElemCentroidZ = z;
    ShellOffset = {};
    const int type = st.ElemType[e];
    if (View().OffsetDisplay == 1 && st.ElemF14[e] != 0 && type >= 50 && type <= 59) {
        if (model::FEElementAxes(st, axes, e, 0) == model::AxesStatus::Ok) {
            for (int j = 1; j <= 3; ++j) {
                ShellOffset[std::size_t(j)] = st.ElemF14[e] * axes.AxisMatrix(3, j);
            }
        }
    }
}

void Graphics::SelectFaceBrush(std::int16_t e)
{
    if (st.view.SolidFill != 1 || DrawDC == nullptr) {
        return;  // the face takes the surface's current brush
    }
    const std::int16_t active = s.viewShared.ActEGroup[0];
    std::size_t index = 0;
    if (Drawing != 0 && active == 0) {
        index = st.ElemColour[e];
    } else if (!(active == 0 || (st.ElemGroup[e] == active && active > 0))) {
        index = 1;
    }
    // The palette brushes are made from the palette colours; one not made yet
    // fills with its palette colour all the same.
    const shell::ColourScheme& cs = s.colours;
    if (index < cs.FillBrushes.size()) {
        const shell::Colour c = cs.FillBrushes[index] ? *cs.FillBrushes[index] : cs.PaletteColours[index];
        DrawDC->SetBrush(gfx::Brush::Solid(gfx::Colour(std::uint32_t(c) & 0xFFFFFFu)));
    } else {
        DrawDC->SetBrush(gfx::Brush::Hollow());
    }
}

void Graphics::SolidFaceNodes(std::int16_t e)
{
    int faces = 0;
    const Face* table = SolidFaces(st.ElemNodeCount[e], faces);
    const float s10 = float(10 * SymbolUnit) / View().ViewScale;
    for (int f = 1; f <= faces; ++f) {
        const Face& face = table[f - 1];
        float c[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int n = st.ElemNodes(face.normal[k], e);
            if (!st.NodeX.InRange(n)) {
                throw std::out_of_range("node " + std::to_string(n) + " of element " + std::to_string(e) +
                                        " lies outside the node table");
            }
            st.ElemNodes(k + 1, 0) = std::int16_t(n);
            c[0] += st.NodeX[n];
            c[1] += st.NodeY[n];
            c[2] += st.NodeZ[n];
        }
        for (float& v : c) {
            v /= 3;
        }
        st.ElemNodeCount[0] = 3;
        PointP1 = c[0];
        PointP2 = -c[2];
        PointP3 = c[1];
        ProjectPoint();
        const float d0 = LastDepth();
        // A face whose three nodes form no plane keeps no normal and is drawn.
        float d1 = d0;
        if (model::FEElementAxes(st, axes, 0, 0) == model::AxesStatus::Ok) {
            PointP1 = c[0] + s10 * axes.AxisMatrix(3, 1);
            PointP2 = -(c[2] + s10 * axes.AxisMatrix(3, 3));
            PointP3 = c[1] + s10 * axes.AxisMatrix(3, 2);
            ProjectPoint();
            d1 = LastDepth();
        }
        // A face seen edge-on faces the viewer; the angles of the plane views
        // are not exact in single precision, so a depth change of a ten-
        // thousandth of the offset counts as none.
        SectionOrder[std::size_t(f)] = d1 - d0 > 1E-4f * std::fabs(s10) ? 1000 : f;
    }
}

void Graphics::FillPolygon(std::int16_t e)
{
    if (DrawDC == nullptr || !st.ElemType.InRange(e)) {
        return;
    }
    // The centroid and shell offset of this element, whoever calls.
    try {
        SolidCentre(e);
    } catch (const std::exception& x) {
        if (fillFailures_++ == 0) {
            fillFailure_ = x.what();
        }
        return;
    }
    FillFaces(e);
}

void Graphics::FillFaces(std::int16_t e)
{
    gfx::Canvas& dc = *DrawDC;
    const views::ViewRecord& v = View();
    try {
        if (st.view.ColourByGeomCode[0] == 1 && st.GeomColour.InRange(st.ElemGeom[e])) {
            st.ElemColour[e] = st.GeomColour[st.ElemGeom[e]];
        }
        int faces = 1;
        const Face* table = nullptr;
        if (st.ElemType[e] >= 70) {
            table = SolidFaces(st.ElemNodeCount[e], faces);
            SolidFaceNodes(e);
        } else {
            SectionOrder[1] = 1;
        }
        const int planeCount = std::min<int>(st.ElemNodeCount[e], 8);
        // The view stays as it is while the element is filled: its terms are
        // read once for every corner.
        const PixelProjection project = Projection();
        for (int f = 1; f <= faces; ++f) {
            if (SectionOrder[std::size_t(f)] != f) {
                continue;
            }
            SelectPen(s.colours.PenGrey);
            dc.SetFillMode(gfx::FillMode::Winding);
            SelectFaceBrush(e);
            const int count = table != nullptr ? table[f - 1].count : planeCount;
            std::vector<gfx::Point>& points = facePolygon_;
            points.clear();
            bool drawable = true;
            for (int i = 0; i < count; ++i) {
                const int k = table != nullptr ? table[f - 1].corners[i] : i + 1;
                const int n = st.ElemNodes(k, e);
                if (!st.NodeX.InRange(n)) {
                    throw std::out_of_range("node " + std::to_string(n) + " of element " + std::to_string(e) +
                                            " lies outside the node table");
                }
                float x = st.NodeX[n], y = st.NodeY[n], z = st.NodeZ[n];
                if (results.AnimFrameFlag == 1) {
                    const std::array<float, 3> d = PlotDisplacement(n, v.ViewPlotKind == 10, true);
                    x += results.DeflectionScale * d[0];
                    y += results.DeflectionScale * d[1];
                    z += results.DeflectionScale * d[2];
                } else if (ShrinkElements == 1) {
                    x = ElemCentroidX + 0.7f * (x - ElemCentroidX);
                    y = ElemCentroidY + 0.7f * (y - ElemCentroidY);
                    z = ElemCentroidZ + 0.7f * (z - ElemCentroidZ);
                } else {
                    x += ShellOffset[1];
                    y += ShellOffset[2];
                    z += ShellOffset[3];
                }
                gfx::Point p;
                if (!project(x, y, z, p.x, p.y)) {
                    drawable = false;  // a corner behind the eye: the face is not drawn
                    break;
                }
                FacePoints[std::size_t(i + 1)] = p;
                points.push_back(p);
            }
            if (drawable) {
                dc.Polygon(points);
            }
        }
    } catch (const std::exception& x) {
        if (fillFailures_++ == 0) {
            fillFailure_ = x.what();
        }
    }
}

void Graphics::DrawSolid(std::int16_t e)
{
    if (DrawDC == nullptr || !st.ElemVisible.InRange(e) || st.ElemVisible[e] == 0) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    const views::ViewRecord& v = View();
    const shell::ColourScheme& cs = s.colours;
    const std::int16_t active = s.viewShared.ActEGroup[0];
    const bool outside = !(active == 0 || (st.ElemGroup[e] == active && active > 0));
    const int count = std::min<int>(st.ElemNodeCount[e], 10);
    const int type = st.ElemType[e];
    try {
        SolidCentre(e);
    } catch (const std::out_of_range&) {
        return;  // a node beyond the table: this element alone is skipped
    }
    const float cxm = ElemCentroidX, cym = ElemCentroidY, czm = ElemCentroidZ;
    std::int32_t cx = 0, cy = 0;
    PointP1 = cxm;
    PointP2 = -czm;
    PointP3 = cym;
    const bool seen = ProjectPoint() && ScreenPixel(cx, cy);
    const float dc0 = LastDepth();
    if (seen) {
        const std::array<float, 4> offset = ShellOffset;
        if (st.view.SolidFill == 1) {
            FillFaces(e);
        }
        // The fill may have met another element's values; this element's stay.
        ElemCentroidX = cxm;
        ElemCentroidY = cym;
        ElemCentroidZ = czm;
        ShellOffset = offset;
        if (results.ContourKeepRange == 1) {
            if (hooks.DrawStressContours) {
                hooks.DrawStressContours(e, 0);
            }
            return;
        }
        if (s.ContourOnDeformed != 1) {
            SelectPen(cs.PenLine);
            dc.Rectangle(cx - 1, cy - 1, cx + 1, cy + 1);
            // The corners make the outline, which filled faces do without.
            const bool outlined = st.view.SolidFill != 1;
            const PixelProjection project = Projection();
            std::array<gfx::Point, 11> corner{};
            bool corners = outlined;
            for (int k = 1; k <= count && outlined; ++k) {
                const int n = st.ElemNodes(k, e);
                float x = st.NodeX[n], y = st.NodeY[n], z = st.NodeZ[n];
                if (ShrinkElements == 1) {
                    x = cxm + 0.75f * (x - cxm);
                    y = cym + 0.75f * (y - cym);
                    z = czm + 0.75f * (z - czm);
                } else {
                    x += ShellOffset[1];
                    y += ShellOffset[2];
                    z += ShellOffset[3];
                }
                corners = corners && project(x, y, z, corner[std::size_t(k)].x, corner[std::size_t(k)].y);
            }
            if (v.LocalRotationDisplay == 1 && (active == 0 || st.ElemGroup[e] == active) &&
                model::FEElementAxes(st, axes, e, 0) == model::AxesStatus::Ok) {
                const float l = float(10 * SymbolUnit) / v.ViewScale;
                const shell::Pen* pens[3] = {&cs.PenSymbol, &cs.PenRed, &cs.PenAccent};
                for (int i = 1; i <= 3; ++i) {
                    SelectPen(*pens[i - 1]);
                    std::int32_t tx = 0, ty = 0;
                    if (!ProjectToPixel(cxm + l * axes.AxisMatrix(i, 1), cym + l * axes.AxisMatrix(i, 2),
                                        czm + l * axes.AxisMatrix(i, 3), tx, ty)) {
                        continue;
                    }
                    if (i == 3 && LastDepth() > dc0) {
                        // The z axis points away from the viewer.
                        dc.Rectangle(cx - 3, cy - 3, cx + 3, cy + 3);
                    }
                    dc.MoveTo(cx, cy);
                    dc.LineTo(tx, ty);
                }
            }
            if (outlined && corners) {
                SelectPen(outside ? cs.PenGrey : cs.PenFore);
                Outline(dc, type, count, corner);
            }
        }
    }
    if (st.view.ResultsShown > 0 && !outside) {
        if (v.ViewPlotKind == 9 && hooks.DrawJointUnityRatios) {
            hooks.DrawJointUnityRatios(e);
        }
        if (v.ViewResultCase >= 0 && v.ViewPlotKind > 19 && hooks.DrawStressContours) {
            hooks.DrawStressContours(e, 0);
        }
    }
}

void Graphics::DrawSolidElement(std::int16_t e)
{
    if (!st.ElemType.InRange(e)) {
        return;
    }
    TargetActiveView();
    if (!BeginDraw(0)) {
        return;
    }
    if (st.view.SolidFill == 1) {
        FillPolygon(e);
    } else {
        try {
            SolidCentre(e);
            const int count = std::min<int>(st.ElemNodeCount[e], 10);
            const bool shrink = View().ViewPlotKind == 9;
            std::array<gfx::Point, 11> corner{};
            bool corners = true;
            for (int k = 1; k <= count; ++k) {
                const int n = st.ElemNodes(k, e);
                float x = st.NodeX[n], y = st.NodeY[n], z = st.NodeZ[n];
                if (shrink) {
                    x = ElemCentroidX + 0.75f * (x - ElemCentroidX);
                    y = ElemCentroidY + 0.75f * (y - ElemCentroidY);
                    z = ElemCentroidZ + 0.75f * (z - ElemCentroidZ);
                }
                corners =
                    corners && ProjectToPixel(x, y, z, corner[std::size_t(k)].x, corner[std::size_t(k)].y);
            }
            if (corners) {
                SelectPen(s.colours.PenHighlight);
                Outline(*DrawDC, st.ElemType[e], count, corner);
            }
        } catch (const std::out_of_range&) {
            // a node beyond the table: nothing to show
        }
    }
    EndDraw();
    if (host != nullptr) {
        host->ViewDrawn(s.CurView);
    }
}

}  // namespace draw
