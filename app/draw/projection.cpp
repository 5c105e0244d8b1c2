// Projection of model points into the active view: the coefficients of the
// view's two angles, the point projector, the scale and plot area, the
// rotate-model matrix, the extents of the displayed model and the painter's
// order of the elements.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

// The plot area edges, window origins and symbol sizes made here are held
// to a quarter of the 32-bit range (a value that is not a number gives 0):
// with the pixels of ProjectToPixel, refused beyond half of it, every sum
// and difference the drawing makes of them stays within 32 bits, whatever
// the extents of the view.
constexpr double kRoundedLimit = double(std::numeric_limits<std::int32_t>::max()) / 4;

std::int32_t RoundHalfEven(double x)
{
    if (std::isnan(x)) {
        return 0;
    }
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return std::int32_t(std::nearbyint(std::clamp(x, -kRoundedLimit, kRoundedLimit)));
}

gfx::Pen CanvasPen(const shell::Pen& pen)
{
    gfx::Pen p;
    p.style = pen.Style == shell::PenStyle::Dot ? gfx::PenStyle::Dot : gfx::PenStyle::Solid;
    p.width = pen.Width;
    p.colour = gfx::Colour(std::uint32_t(pen.Value) & 0xFFFFFFu);
    return p;
}

Graphics::Graphics(shell::Session& session, ViewHost* viewHost)
    : s(session), st(session.store), host(viewHost)
{
}

views::ViewRecord& Graphics::View()
{
    const std::size_t v = s.CurView < 0 ? 0 : std::size_t(s.CurView);
    if (v >= s.views.size()) {
        s.views.resize(v + 1);
    }
    return s.views[v];
}

void Graphics::SelectPen(const shell::Pen& pen)
{
    if (DrawDC != nullptr) {
        DrawDC->SetPen(CanvasPen(pen));
    }
}

void Graphics::ViewCoefficients()
{
    views::ViewRecord& v = View();
    const float pi = st.PiValue;
    const float twoPi = 2 * pi;
    auto wrap = [&](float& a) {
        if (a > pi) {
            a = a - twoPi;
        } else if (a < -pi) {
            a = a + twoPi;
        }
    };
    wrap(v.ViewAngleV);
    wrap(v.ViewAngleH);
    const double h = v.ViewAngleH;
    const double w = v.ViewAngleV;
    ViewSinH = float(std::sin(h));
    ViewCosH = float(std::cos(h));
    ViewSinV = float(std::sin(w));
    ViewCosV = float(std::cos(w));
    ProjCoefX1 = float(-std::sin(h));
    ProjCoefX2 = float(std::cos(h));
    ProjCoefY1 = float(-std::cos(h) * std::cos(w));
    ProjCoefY2 = float(-std::sin(h) * std::cos(w));
    ProjCoefY3 = float(std::sin(w));
    DepthCoef1 = float(-std::cos(h) * std::sin(w));
    DepthCoef2 = float(-std::sin(h) * std::sin(w));
    DepthCoef3 = float(-std::cos(w));
    if ((v.ViewPlotKind > 19 && st.view.ContourFilled == 1) || st.view.SolidFill == 1) {
        DepthSort();
    }
}

PixelProjection Graphics::Projection()
{
    const views::ViewRecord& v = View();
    PixelProjection t;
    t.OriginP1 = v.ViewOriginP1;
    t.OriginP2 = v.ViewOriginP2;
    t.OriginP3 = v.ViewOriginP3;
    t.Rotate = v.RotMatrixOn == 1;
    if (t.Rotate) {
        const auto& r = st.view.RotMatrix;
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                t.Rot[std::size_t(3 * (i - 1) + j - 1)] = r(i, j);
            }
        }
    }
    t.X1 = ProjCoefX1;
    t.X2 = ProjCoefX2;
    t.Y1 = ProjCoefY1;
    t.Y2 = ProjCoefY2;
    t.Y3 = ProjCoefY3;
    t.Perspective = st.view.PerspectiveOn == 1;
    t.Focal = st.view.FocalDistance;
    t.D1 = DepthCoef1;
    t.D2 = DepthCoef2;
    t.D3 = DepthCoef3;
    t.Scale = v.ViewScale;
    return t;
}

void Graphics::ShiftAndRotate(float& p1, float& p2, float& p3)
{
    Projection().Shift(p1, p2, p3);
}

bool Graphics::ProjectPoint()
{
    const PixelProjection t = Projection();
    t.Shift(PointP1, PointP2, PointP3);
    return t.Screen(PointP1, PointP2, PointP3, ProjX, ProjY, PointDepth, ScreenX, ScreenY);
}

bool Graphics::ScreenPixel(std::int32_t& x, std::int32_t& y) const
{
    return PixelProjection::ToPixel(ScreenX, ScreenY, const_cast<Graphics*>(this)->View().ViewScale, x, y);
}

bool Graphics::ProjectToPixel(float x, float y, float z, std::int32_t& px, std::int32_t& py)
{
    PointP1 = x;
    PointP2 = -z;
    PointP3 = y;
    return ProjectPoint() && ScreenPixel(px, py);
}

bool Graphics::NodePixel(int n, std::int32_t& px, std::int32_t& py)
{
    if (!st.NodeX.InRange(n)) {
        return false;
    }
    return ProjectToPixel(st.NodeX[n], st.NodeY[n], st.NodeZ[n], px, py);
}

bool Graphics::ProjectEnd1(int node)
{
    if (!st.NodeX.InRange(node)) {
        return false;
    }
    PointP1 = st.NodeX[node];
    PointP2 = -st.NodeZ[node];
    PointP3 = st.NodeY[node];
    End1PointP1 = PointP1;
    End1PointP2 = PointP2;
    End1PointP3 = PointP3;
    return ProjectPoint() && ScreenPixel(PixelX1, PixelY1);
}

std::int32_t Graphics::ScaleWidth() const
{
    if (TargetScale.Set) {
        return TargetScale.Width;
    }
    return DrawTarget != nullptr ? DrawTarget->SurfaceSize().cx : 0;
}

std::int32_t Graphics::ScaleHeight() const
{
    if (TargetScale.Set) {
        return TargetScale.Height;
    }
    return DrawTarget != nullptr ? DrawTarget->SurfaceSize().cy : 0;
}

void Graphics::SetViewScale()
{
    DrawDC = DrawTarget;
    if (DrawTarget == nullptr) {
        return;  // no surface yet: nothing to scale to
    }
    views::ViewRecord& v = View();
    const gfx::Size size = DrawTarget->SurfaceSize();
    const std::int16_t sw = std::int16_t(std::min(size.cx, 32767));
    const std::int16_t sh = std::int16_t(std::min(std::abs(size.cy), 32767));
    float fx = 0, fy = 0;
    const float spanX = v.ViewXMax - v.ViewXMin;
    const float spanY = v.ViewYMax - v.ViewYMin;
    if (spanX > 0.0001f) {
        fx = float(sw) / spanX;
    }
    if (spanY > 0.0001f) {
        fy = float(sh) / spanY;
    }
    auto byY = [&] {
        v.PlotLeft = RoundHalfEven(fy * v.ViewXMin - (float(sw) - fy * spanX) / 2);
        v.PlotBottom = RoundHalfEven(fy * v.ViewYMin);
        v.ViewScale = fy;
    };
    auto byX = [&] {
        v.PlotLeft = RoundHalfEven(fx * v.ViewXMin);
        v.PlotBottom = RoundHalfEven(fx * v.ViewYMin - (float(sh) - fx * spanY) / 2);
        v.ViewScale = fx;
    };
    if (fx > fy) {
        byY();
    } else {
        byX();
    }
    if (fy == 0) {
        byX();
    }
    if (fx == 0) {
        byY();
    }
    if (v.ViewScale == 0) {
        v.ViewScale = 1;
    }
    v.PlotRight = v.PlotLeft + sw;
    v.PlotTop = v.PlotBottom + sh;
    TargetScale.Set = true;
    TargetScale.Top = v.PlotTop;
    TargetScale.Height = v.PlotBottom - v.PlotTop;
    TargetScale.Left = v.PlotLeft;
    TargetScale.Width = v.PlotRight - v.PlotLeft;
}

void Graphics::SetRotationMatrix()
{
    const float pi = st.PiValue;
    const float alpha = float(ModelRotAngles[0]) * pi / 180;
    const float beta = float(ModelRotAngles[1]) * pi / 180;
    const float gamma = float(ModelRotAngles[2]) * pi / 180;
    const double sa = std::sin(double(alpha)), ca = std::cos(double(alpha));
    const double sb = std::sin(double(beta)), cb = std::cos(double(beta));
    const double sg = std::sin(double(gamma)), cg = std::cos(double(gamma));
    auto& r = st.view.RotMatrix;
    r(1, 1) = float(cg * cb);
    r(1, 2) = float(sa * sb - sg * cb * ca);
    r(1, 3) = float(sg * cb * sa + ca * sb);
    r(2, 1) = float(sg);
    r(2, 2) = float(cg * ca);
    r(2, 3) = float(-cg * sa);
    r(3, 1) = float(-cg * sb);
    r(3, 2) = float(sg * sb * ca + sa * cb);
    r(3, 3) = float(ca * cb - sg * sb * sa);

    // The outline box for the rotation dialog's preview, in the scratch slots
    // above the model's nodes.
    const int base = st.NodeCount + 3;
    if (!st.NodeX.InRange(base + 8) || !st.ElemNodes.InRange(8, 0)) {
        return;
    }
    const float xs[2] = {ModelXMin, ModelXMax};
    const float ys[2] = {ModelYMin, ModelYMax};
    const float zs[2] = {ModelZMin, ModelZMax};
    // Corner order: the bottom face anticlockwise, then the top face.
    const int cx[8] = {0, 1, 1, 0, 0, 1, 1, 0};
    const int cy[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    const int cz[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    for (int k = 1; k <= 8; ++k) {
        const int n = base + k;
        st.NodeX[n] = xs[cx[k - 1]];
        st.NodeY[n] = ys[cy[k - 1]];
        st.NodeZ[n] = zs[cz[k - 1]];
        st.ElemNodes(k, 0) = std::int16_t(n);
    }
    st.ElemNodeCount[0] = 8;
    st.ElemType[0] = 70;
    st.ElemRot[0] = 0;
}

void Graphics::ModelExtents()
{
    const views::ViewRecord& v = View();
    if (v.NodeTo == 0) {
        return;
    }
    float lo[3] = {1E10f, 1E10f, 1E10f};
    float hi[3] = {-1E10f, -1E10f, -1E10f};
    bool any = false;
    ForRange(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
        if (!st.NodeDefined.InRange(n) || !st.NodeVisible.InRange(n) || st.NodeDefined[n] == 0 ||
            st.NodeVisible[n] == 0) {
            return;
        }
        const float p[3] = {st.NodeX[n], st.NodeY[n], st.NodeZ[n]};
        for (int k = 0; k < 3; ++k) {
            if (p[k] < lo[k]) {
                lo[k] = p[k];
            }
            if (p[k] > hi[k]) {
                hi[k] = p[k];
            }
        }
        any = true;
    });
    if (!any) {
        // Nothing displayed: the extents and the focal distance stay as they were.
        return;
    }
    const float sx = hi[0] - lo[0], sy = hi[1] - lo[1], sz = hi[2] - lo[2];
    float big = sx > sy ? sx : sy;
    if (sz > big) {
        big = sz;
    }
    for (int k = 0; k < 3; ++k) {
        if (hi[k] == lo[k]) {
            hi[k] += big * 0.01f;
            lo[k] -= big * 0.005f;
        }
    }
    ModelXMin = lo[0];
    ModelXMax = hi[0];
    ModelYMin = lo[1];
    ModelYMax = hi[1];
    ModelZMin = lo[2];
    ModelZMax = hi[2];
    ModelCentreX = (hi[0] + lo[0]) / 2;
    ModelCentreY = (hi[1] + lo[1]) / 2;
    ModelCentreZ = (hi[2] + lo[2]) / 2;
    st.view.FocalDistance = big * 1.5f;
    ExtentsFocalDistance = st.view.FocalDistance;
    ExtentsDone = 1;
}

void Graphics::DepthSort()
{
    const int count = st.ElementCount;
    if (count < 1 || !st.DrawOrder.InRange(count) || !st.ElemDepth.InRange(count)) {
        return;
    }
    const PixelProjection project = Projection();
    // Each element with its depth, in the order the sort works on: the sort
    // reads the depths beside the labels instead of through them.
    struct Item {
        float depth;
        std::int16_t element;
    };
    std::vector<Item> items(std::size_t(count) + 1);
    for (int i = 1; i <= count; ++i) {
        float x = 0, y = 0, z = 0;
        int used = 0;
        auto add = [&](int n) {
            if (st.NodeX.InRange(n)) {
                x += st.NodeX[n];
                y += st.NodeY[n];
                z += st.NodeZ[n];
            }
            ++used;
        };
        if (st.ElemType[i] >= 30) {
            const int nodes = std::min<int>(st.ElemNodeCount[i], st.ElemNodes.Hi1());
            for (int k = 1; k <= nodes; ++k) {
                add(st.ElemNodes(k, i));
            }
        } else {
            add(st.ElemNode1[i]);
            add(st.ElemNode2[i]);
        }
        if (used > 0) {
            x /= float(used);
            y /= float(used);
            z /= float(used);
        }
        float p1 = x, p2 = -z, p3 = y;
        project.Shift(p1, p2, p3);
        st.ElemDepth[i] = DepthCoef2 * p2 + DepthCoef1 * p1 + DepthCoef3 * p3;
        items[std::size_t(i)] = {st.ElemDepth[i], std::int16_t(i)};
    }
    // Comb sort, farthest (largest depth) first. Elements of equal depth keep
    // the places this sort gives them, so the faces of a picture overlap the
    // same way from one redraw to the next.
    Item* const order = items.data();
    int gap = count;
    for (;;) {
        gap = int(double(gap) / 1.3);
        if (gap < 1) {
            gap = 1;
        }
        int swaps = 0;
        for (int i = 1; i <= count - gap; ++i) {
            if (order[i].depth < order[i + gap].depth) {
                std::swap(order[i], order[i + gap]);
                ++swaps;
            }
        }
        if (gap == 1 && swaps == 0) {
            break;
        }
    }
    for (int i = 1; i <= count; ++i) {
        st.DrawOrder[i] = order[i].element;
    }
}

}  // namespace draw
