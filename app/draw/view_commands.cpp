// The view commands: every change of a view (fit, zoom, pan, rotation, iso
// and plane views, centring on a node) ends in one redraw of the active view
// in a fixed order: grid, nodes, elements, couples, restraints, loads,
// labels, triads, result caption; then the caption of the window, the contour
// legend and the free edges.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"

namespace draw {

namespace {

constexpr const char* kZoomWindowPrompt = "Zoom Window - Select Window";

}  // namespace

void Graphics::ViewCommand(std::int16_t command)
{
    // A redraw never starts another view command of its own (a resize or a
    // paint arriving while the picture is drawn waits for the next one).
    if (inCommand_) {
        return;
    }
    inCommand_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inCommand_};
    shell::WaitCursor wait(s);

    PlaneView = 0;
    // The rotation dialog's outline boxes lie on the overlay: a redraw drops them.
    if (OutlineShown > 0 && host != nullptr) {
        host->ClearOverlay(s.CurView);
    }
    OutlineShown = 0;
    s.UpdateStatusBar();
    if (RubberLineOn == 1) {
        RubberBand(0);
    }
    views::ViewRecord& v = View();
    if (AlignMode() == 1) {
        v.ViewOriginP1 = 0;
        v.ViewOriginP2 = 0;
        v.ViewOriginP3 = 0;
    }
    Drawing = 1;
    TargetActiveView();
    // A plot chosen in a view as Full left it is fitted as Full fits it.
    const bool refit =
        command == 0 && st.view.ResultsShown > 0 && hooks.FitsAnotherPlot && hooks.FitsAnotherPlot();
    const std::int16_t code = refit ? 2 : command;

    const float pi = st.PiValue;
    const float halfPi = pi / 2;
    const float step = pi * st.view.RotateStep / 180;
    bool rescale = false;
    auto fit = [&](bool withPlot) {
        ViewCoefficients();
        ZoomFit(withPlot);
        rescale = true;
    };
    switch (code) {
        case 0:
            rescale = true;
            break;
        case 1:
            s.SavedStatusText = s.StatusPrompt;
            s.SetStatus(kZoomWindowPrompt);
            s.PickState[1] = s.PickState[0];
            s.PickState[0] = s.PickState[0] == 1 ? 0 : 1;
            break;
        case 2:
            // Full: the model, with the plot's automatic scale fitted to it,
            // and then the plot drawn on it: under a factor above 1 at that
            // scale (beyond the model), which the view keeps, else at the
            // scale fitted to the view as it then stands.
            fit(false);
            if (st.view.ResultsShown > 0 && hooks.RefitPlotScales) {
                SetViewScale();
                hooks.RefitPlotScales(false);
                fit(true);
                SetViewScale();
                hooks.RefitPlotScales(true);
            } else if (hooks.RefitPlotScales) {
                // Fitted with no plot: a plot chosen while the view stands so
                // is fitted as Full fits it.
                SetViewScale();
                hooks.RefitPlotScales(true);
            }
            break;
        case 3:
            ZoomStep(10, 0);
            rescale = true;
            break;
        case 4:
            ZoomStep(-10, 0);
            rescale = true;
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            if (code == 6) {
                v.ViewAngleH += step;
            } else if (code == 7) {
                v.ViewAngleV += step;
            } else if (code == 8) {
                v.ViewAngleV -= step;
            } else {
                v.ViewAngleH -= step;
            }
            ViewCoefficients();
            rescale = v.ClipActive == 1;
            break;
        case 10:
        case 11:
        case 12:
        case 13: {
            const float w = float(ScaleWidth()) / v.ViewScale / 4;
            const float h = float(ScaleHeight()) / v.ViewScale / 4;
            if (code == 10) {
                v.ViewXMin += w;
                v.ViewXMax += w;
            } else if (code == 11) {
                v.ViewYMin += h;
                v.ViewYMax += h;
            } else if (code == 12) {
                v.ViewYMin -= h;
                v.ViewYMax -= h;
            } else {
                v.ViewXMin -= w;
                v.ViewXMax -= w;
            }
            rescale = true;
            break;
        }
        case 14:
            v.ViewAngleH = s.ReverseView == 1 ? st.view.IsoAngleH + pi : st.view.IsoAngleH;
            v.ViewAngleV = st.view.IsoAngleV;
            fit(false);
            break;
        case 15:
            v.ViewAngleH = s.ReverseView != 0 ? halfPi : -halfPi;
            v.ViewAngleV = halfPi;
            if (AlignMode() == 1 && hooks.SelectAlignPlane) {
                hooks.SelectAlignPlane(2);
            }
            fit(false);
            break;
        case 16:
            v.ViewAngleV = halfPi;
            v.ViewAngleH = s.ReverseView != 0 ? pi : 0;
            if (AlignMode() == 1 && hooks.SelectAlignPlane) {
                hooks.SelectAlignPlane(0);
            }
            fit(false);
            break;
        case 17:
            v.ViewAngleH = -halfPi;
            v.ViewAngleV = s.ReverseView != 0 ? pi : 0;
            if (AlignMode() == 1 && hooks.SelectAlignPlane) {
                hooks.SelectAlignPlane(1);
            }
            fit(false);
            break;
        case 18:
            ZoomOnNode();
            rescale = true;
            break;
        default:
            break;  // 5 and any other code: redraw only
    }
    if (rescale) {
        SetViewScale();
    }

    const float h = v.ViewAngleH, a = v.ViewAngleV;
    if ((h == -halfPi && a == halfPi) || (h == 0 && a == halfPi) || (h == -halfPi && a == 0)) {
        PlaneView = 1;
    }
    if (code == 1) {
        return;  // the zoom window is armed; Drawing stays 1 until the next redraw
    }
    // A plot drawn at its automatic scale fits the view it is drawn in,
    // however the view came to be as it is.
    if (st.view.ResultsShown > 0 && hooks.RefitPlotScales) {
        hooks.RefitPlotScales(false);
    }
    Redraw();
}

void Graphics::Redraw()
{
    const int view = s.CurView;
    struct Keep {
        std::int16_t& flag;
        std::int16_t was;
        ~Keep() { flag = was; }
    } keep{s.ContourOnDeformed, s.ContourOnDeformed};
    if (AnimatedView >= 0 && view != AnimatedView) {
        s.ContourOnDeformed = 0;
    }
    views::ViewRecord& v = View();
    if (host != nullptr) {
        host->HideContourLegend(view);
    }
    TargetActiveView();
    // One pass: the window cleared, the model, its plot and the caption.
    auto pass = [&] {
        if (DrawTarget != nullptr) {
            // Clear the window to the background of the scheme.
            const gfx::Size size = DrawTarget->SurfaceSize();
            const gfx::Point o = DrawTarget->Current().origin;
            DrawTarget->FillRect(
                {o.x, o.y, o.x + size.cx, o.y + size.cy},
                gfx::Brush::Solid(gfx::Colour(std::uint32_t(s.colours.BackColour) & 0xFFFFFFu)));
        }
        if (BeginDraw(0)) {
            if (GridOn() == 1 && PlaneView == 1) {
                PlaneGrid();
            }
            DrawDC->SetFillMode(gfx::FillMode::Winding);
            DeflDrawFactor = SymbolUnit;
            DrawModel();
            if (s.ContourOnDeformed == 0) {
                if (results.PlotOnDeformedGeom == 1) {
                    ReopenCaseResults(v.ViewResultCase);
                }
                SelectLabelFont(s.LabelFontName, s.LabelFontSize);
                DrawLabels();
            }
            if (v.CsysTriadDisplay == 1) {
                DrawAxesTriad(1, 1);
            }
            if (v.OrientTriadDisplay == 1) {
                DrawAxesTriad(3, 1);
            }
            if (st.view.ResultsShown > 0 && hooks.DrawPlotCaption) {
                hooks.DrawPlotCaption();
            }
            EndDraw();
        }
    };
    pass();
    // A plot whose legend takes the range its own pass met is drawn once
    // more, at the levels of that range.
    if (st.view.ResultsShown > 0 && hooks.TakeOwnContourRange && hooks.TakeOwnContourRange()) {
        pass();
    }
    s.window.SetViewCaption(view);
    if (ShowsContourLegend()) {
        hooks.DrawContourLegend(1, 0, 0);
    }
    Drawing = 0;
    if (results.FreeEdgeCheck == 1) {
        DrawSolidFreeEdges();
    }
    if (host != nullptr) {
        host->ViewDrawn(view);
    }
}

bool Graphics::ShowsContourLegend() const
{
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    if (st.view.ResultsShown <= 0 || !hooks.DrawContourLegend) {
        return false;
    }
    if (v.ViewPlotKind == 9 && results.URContours == 1) {
        return true;
    }
    return v.ViewResultCase >= 0 && (v.ViewPlotKind > 19 || (v.ViewPlotKind < 7 && v.ViewPlotItem > 1 &&
                                                             results.BeamStressContours == 1));
}

gfx::Size Graphics::ContourLegendRoom()
{
    if (DrawTarget == nullptr || host == nullptr || !hooks.ContourLegendExtent || !ShowsContourLegend() ||
        host->ViewCanvas(s.CurView) != DrawTarget) {
        return {0, 0};
    }
    gfx::Canvas& dc = *DrawTarget;
    const std::int32_t room = ContourLegendHeightRoom();
    dc.SaveState();
    dc.SetFont(gfx::Font{});
    const gfx::Size content = hooks.ContourLegendExtent(dc, room);
    dc.RestoreState();
    return ContourLegendBoxSize(content, room);
}

std::int32_t Graphics::ContourLegendHeightRoom()
{
    if (PassKind == 1 && DrawDC != nullptr) {
        if (!PageLegendAt) {
            return 0;
        }
        // Down to the frame of the picture, a symbol unit clear of it.
        const gfx::Canvas::State& state = DrawDC->Current();
        const std::int32_t bottom = state.clip.active ? state.clip.base.bottom + state.origin.y
                                                      : std::abs(DrawDC->SurfaceSize().cy) + state.origin.y;
        return std::max<std::int32_t>(1, bottom - SymbolUnit + RoundHalfEven((*PageLegendAt)[1]));
    }
    gfx::Canvas* view = host != nullptr ? host->ViewCanvas(s.CurView) : nullptr;
    if (view == nullptr) {
        return 0;
    }
    return std::max<std::int32_t>(1, std::abs(view->SurfaceSize().cy) - kContourLegendCorner.y);
}

gfx::Rect Graphics::ContourLegendArea()
{
    if (DrawDC == nullptr || !hooks.ContourLegendExtent) {
        return {};
    }
    gfx::Canvas& dc = *DrawDC;
    if (PassKind == 1) {
        // The page writes its legend where the print placed it, in its own
        // font, without a box.
        if (!PageLegendAt) {
            return {};
        }
        const std::int32_t room = ContourLegendHeightRoom();
        dc.SaveState();
        dc.SetFont(PageLegendFont(dc));
        const gfx::Size size = hooks.ContourLegendExtent(dc, room);
        dc.RestoreState();
        const std::int32_t x = RoundHalfEven((*PageLegendAt)[0]);
        const std::int32_t y = -RoundHalfEven((*PageLegendAt)[1]);
        return {x, y, x + size.cx, y + size.cy};
    }
    const gfx::Size size = ContourLegendRoom();
    if (size.cx <= 0) {
        return {};
    }
    // The surface's top left corner in the pass's pixels.
    const gfx::Point o = dc.Current().origin;
    gfx::Point corner = host->ContourLegendAt(s.CurView);
    // A box that would run past the bottom of the view stands higher.
    if (gfx::Canvas* view = host->ViewCanvas(s.CurView); view != nullptr) {
        corner.y = std::max(0, std::min(corner.y, std::abs(view->SurfaceSize().cy) - size.cy));
    }
    const gfx::Point at{o.x + corner.x, o.y + corner.y};
    return {at.x, at.y, at.x + size.cx, at.y + size.cy};
}

gfx::Font Graphics::PageLegendFont(const gfx::Canvas& page) const
{
    gfx::Font font;
    font.face = gfx::FaceFor(s.PrinterFontName);
    font.height = gfx::FontHeightForPoints(8, page.DpiY());
    return font;
}

void Graphics::DrawModel()
{
    const views::ViewRecord& v = View();
    if (v.NodeDisplay == 1) {
        DrawNodes();
    }
    if (v.ElementDisplay == 1) {
        DrawElements();
    }
    if (v.CoupleDisplay == 1) {
        DrawCouples();
    }
    if (v.RestraintDisplay == 1) {
        DrawRestraints(0);
    }
    if (s.TaskMode == shell::kTaskLoadDefinition && hooks.DrawAllLoads) {
        hooks.DrawAllLoads(0);
    }
}

void Graphics::DrawLabels()
{
    const views::ViewRecord& v = View();
    if (v.NodeDisplay == 1 && v.NodeLabelOn == 1) {
        DrawNodeLabels(v.NodeFrom, v.NodeTo, v.NodeStep, 0);
    }
    if (v.ElementLabelKind > 0) {
        if (v.ElementDisplay == 1) {
            DrawElementLabels(1, v.ElemFrom, v.ElemTo, v.ElemStep, 0);
        }
        if (v.CoupleDisplay == 1) {
            DrawCoupleLabels(v.CoupleFrom, v.CoupleTo, v.CoupleStep, 0);
        }
    }
}

void Graphics::ZoomFit(bool withPlot)
{
    if (st.NodeCount == 0) {
        return;
    }
    views::ViewRecord& v = View();
    const float before[4] = {v.ViewXMin, v.ViewXMax, v.ViewYMin, v.ViewYMax};
    auto start = [&] {
        v.ViewXMax = -100000;
        v.ViewXMin = 100000;
        v.ViewYMax = -100000;
        v.ViewYMin = 100000;
    };
    auto widen = [&] {
        v.ViewXMin = std::min(v.ViewXMin, ScreenX);
        v.ViewXMax = std::max(v.ViewXMax, ScreenX);
        v.ViewYMin = std::min(v.ViewYMin, ScreenY);
        v.ViewYMax = std::max(v.ViewYMax, ScreenY);
    };
    int fitted = 0;
    if (v.NodeFrom != v.NodeTo) {
        start();
        ForRange(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
            if (!st.NodeVisible.InRange(n) || !st.NodeX.InRange(n) || st.NodeVisible[n] == 0) {
                return;
            }
            PointP1 = st.NodeX[n];
            PointP2 = -st.NodeZ[n];
            PointP3 = st.NodeY[n];
            if (ProjectPoint()) {
                widen();
                ++fitted;
            }
        });
    }
    if (fitted == 0 && v.ElementDisplay != 0 && v.ElemFrom != v.ElemTo) {
        start();
        ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, [&](int e) {
            if (!st.ElemVisible.InRange(e) || st.ElemVisible[e] == 0) {
                return;
            }
            // The mid-point of a line element; the mean of the node list of a
            // face or solid element.
            float x = 0, y = 0, z = 0;
            int count = 0;
            auto add = [&](int n) {
                if (st.NodeX.InRange(n)) {
                    x += st.NodeX[n];
                    y += st.NodeY[n];
                    z += st.NodeZ[n];
                    ++count;
                }
            };
            if (st.ElemType[e] >= 30) {
                const int nodes = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
                for (int k = 1; k <= nodes; ++k) {
                    add(st.ElemNodes(k, e));
                }
            } else {
                add(st.ElemNode1[e]);
                add(st.ElemNode2[e]);
            }
            if (count == 0) {
                return;
            }
            PointP1 = x / float(count);
            PointP2 = -z / float(count);
            PointP3 = y / float(count);
            if (ProjectPoint()) {
                widen();
                ++fitted;
            }
        });
    }
    if (fitted > 0 && withPlot && st.view.ResultsShown > 0 && hooks.ForEachPlotPoint) {
        // A diagram reaches beyond the model: Full shows it whole.
        hooks.ForEachPlotPoint([&](float x, float y, float z) {
            PointP1 = x;
            PointP2 = -z;
            PointP3 = y;
            if (ProjectPoint()) {
                widen();
            }
        });
    }
    if (fitted == 0) {
        // Nothing to fit: the view keeps its extents.
        v.ViewXMin = before[0];
        v.ViewXMax = before[1];
        v.ViewYMin = before[2];
        v.ViewYMax = before[3];
        st.view.FocalDistance = BaseFocalDistance;
        return;
    }
    if (std::fabs(v.ViewYMax - v.ViewYMin) < 1E-6f && std::fabs(v.ViewXMax - v.ViewXMin) < 1E-6f) {
        // One point: a box 20 high about it; the width follows from the height.
        const float y = (v.ViewYMax + v.ViewYMin) / 2;
        v.ViewYMax = y + 10;
        v.ViewYMin = y - 10;
    }
    const float sx = v.ViewXMax - v.ViewXMin;
    const float sy = v.ViewYMax - v.ViewYMin;
    v.ViewXMin -= sx / 30;
    v.ViewXMax += sx / 30;
    v.ViewYMin -= sy / 10;
    v.ViewYMax += sy / 10;
    LeaveLegendRoom(withPlot && st.view.ResultsShown > 0);
    st.view.FocalDistance = BaseFocalDistance;
}

void Graphics::LeaveLegendRoom(bool captionRoom)
{
    gfx::Size legend = ContourLegendRoom();
    // A box the user dragged elsewhere is only kept clear of the labels: the
    // fit leaves room for it where it stands by default.
    if (host == nullptr || host->ContourLegendAt(s.CurView) != kContourLegendCorner) {
        legend = {0, 0};
    }
    // A plot's caption takes a line and a gap along the bottom: the model and
    // its diagrams stand above it.
    const float bottom = captionRoom ? float(2 * CharHeight + SymbolUnit) : 0.0f;
    if ((legend.cx <= 0 && bottom <= 0) || DrawTarget == nullptr) {
        return;
    }
    views::ViewRecord& v = View();
    const gfx::Size size = DrawTarget->SurfaceSize();
    const float sw = float(size.cx);
    float sh = float(std::abs(size.cy));
    const float spanX = v.ViewXMax - v.ViewXMin;
    const float spanY = v.ViewYMax - v.ViewYMin;
    const bool hasX = spanX > 0.0001f, hasY = spanY > 0.0001f;
    if (!hasX && !hasY) {
        return;
    }
    // The room keeps a support's symbol (up to 12 symbol units from its
    // node) and the box's own 2 pixels from the top clear of the box too.
    if (legend.cx > 0) {
        legend = {legend.cx + 12 * SymbolUnit, legend.cy + 2 + 12 * SymbolUnit};
    }
    const float sh0 = sh;
    sh -= bottom;
    const auto scaleIn = [&](float w, float h) {
        const float inf = std::numeric_limits<float>::infinity();
        return std::min(hasX ? w / spanX : inf, hasY ? h / spanY : inf);
    };
    // Beside the box or below it, whichever shows the model larger; a model
    // seen edge on stands beside it at mid-height, and a box taller than the
    // window leaves room beside it alone.
    const bool beside = legend.cx > 0 && float(legend.cx) < sw;
    const bool below = legend.cx > 0 && float(legend.cy) < sh && hasX && hasY;
    float left = 0, top = 0;
    if (beside && (!below || scaleIn(sw - float(legend.cx), sh) >= scaleIn(sw, sh - float(legend.cy)))) {
        left = float(legend.cx);
    } else if (below) {
        top = float(legend.cy);
    } else if (bottom <= 0 || !(sh > 0)) {
        return;
    }
    const float fitW = sw - left, fitH = sh - top;
    const float f = scaleIn(fitW, fitH);
    if (!(f > 0) || !std::isfinite(f)) {
        return;
    }
    // The extents of the whole window at that scale, the model centred in
    // the part the box leaves.
    const float x0 = v.ViewXMin - (left + (fitW - f * spanX) / 2) / f;
    const float y0 = v.ViewYMin - (bottom + (fitH - f * spanY) / 2) / f;
    v.ViewXMin = x0;
    v.ViewXMax = x0 + sw / f;
    v.ViewYMin = y0;
    v.ViewYMax = y0 + sh0 / f;
}

void Graphics::ZoomStep(std::int32_t step, std::int32_t restore)
{
    views::ViewRecord& v = View();
    if (restore == 1) {
        v.ViewXMin = SavedExtents[0];
        v.ViewYMin = SavedExtents[1];
        v.ViewXMax = SavedExtents[2];
        v.ViewYMax = SavedExtents[3];
        return;
    }
    if (step == 0) {
        return;
    }
    SavedExtents = {v.ViewXMin, v.ViewYMin, v.ViewXMax, v.ViewYMax};
    const float sx = v.ViewXMax - v.ViewXMin;
    const float sy = v.ViewYMax - v.ViewYMin;
    const float k = float(step);
    v.ViewXMin -= sx / k;
    v.ViewXMax += sx / k;
    v.ViewYMin -= sy / k;
    v.ViewYMax += sy / k;
    st.view.FocalDistance = float((2.0 / double(step) + 1.0) * double(st.view.FocalDistance));
}

void Graphics::ZoomOnNode()
{
    views::ViewRecord& v = View();
    const int node = s.PickedNode;
    if (!st.NodeX.InRange(node)) {
        return;
    }
    const float half = std::fabs(v.ViewXMax - v.ViewXMin) / 2;
    float x = st.NodeX[node], y = st.NodeY[node], z = st.NodeZ[node];
    if (s.DeformedGeomActive == 1 && hooks.GetNodeDisplacement) {
        const std::array<float, 6> d = hooks.GetNodeDisplacement(node);
        x += results.DeflectionScale * d[0];
        y += results.DeflectionScale * d[1];
        z += results.DeflectionScale * d[2];
    }
    v.ViewXMax = -100000;
    v.ViewXMin = 100000;
    v.ViewYMax = -100000;
    v.ViewYMin = 100000;
    v.ViewOriginP1 = -x;
    v.ViewOriginP2 = z;
    v.ViewOriginP3 = -y;
    GraphicsOrigin = node;
    const std::int16_t perspective = st.view.PerspectiveOn;
    st.view.PerspectiveOn = 0;
    for (int k = 0; k < 8; ++k) {
        PointP1 = x + ((k & 1) ? half : -half);
        PointP2 = -(z + ((k & 4) ? half : -half));
        PointP3 = y + ((k & 2) ? half : -half);
        ProjectPoint();
        v.ViewXMin = std::min(v.ViewXMin, ScreenX);
        v.ViewXMax = std::max(v.ViewXMax, ScreenX);
        v.ViewYMin = std::min(v.ViewYMin, ScreenY);
        v.ViewYMax = std::max(v.ViewYMax, ScreenY);
    }
    st.view.PerspectiveOn = perspective;
}

void Graphics::ClipReset(std::int16_t mode)
{
    views::ViewRecord& v = View();
    if (mode == 0) {
        s.PickState[1] = s.PickState[0];
        s.PickState[0] = s.PickState[0] == 2 ? 0 : 2;
    } else if (mode == 1) {
        BaseFocalDistance = ExtentsFocalDistance;
        st.view.FocalDistance = BaseFocalDistance;
        v.ClipActive = 0;
        v.ClipXMin = v.ClipYMin = v.ClipZMin = -1E8f;
        v.ClipXMax = v.ClipYMax = v.ClipZMax = 1E8f;
        SetVisibility(0);
        ViewCommand(0);
    } else if (mode == 2) {
        v.LocalRotationDisplay = v.LocalRotationDisplay == 0 ? 1 : 0;
        ViewCommand(0);
    }
}

void Graphics::PlaneGrid()
{
    if (DrawDC == nullptr) {
        return;
    }
    const views::ViewRecord& v = View();
    const double g = st.input.GridSize;
    const double sc = v.ViewScale;
    if (!(g > 0) || !(sc > 0)) {
        return;
    }
    const double cols = std::nearbyint(std::fabs(double(v.PlotLeft) - double(v.PlotRight)) / g / sc);
    const double rows = std::nearbyint(std::fabs(double(v.PlotBottom) - double(v.PlotTop)) / g / sc);
    if (cols > 100 || rows > 100) {
        return;
    }
    const double x0 = std::floor(double(v.PlotLeft) / g / sc) * g * sc;
    const double y0 = std::floor(double(-v.PlotTop) / g / sc) * g * sc;
    const gfx::Colour colour = gfx::Colour(std::uint32_t(s.colours.NodeColour) & 0xFFFFFFu);
    for (int i = 0; i <= int(rows); ++i) {
        const double y = y0 + i * g * sc;
        for (int j = 0; j <= int(cols); ++j) {
            const double x = x0 + j * g * sc;
            PixelX1 = RoundHalfEven(x);
            PixelY1 = RoundHalfEven(y);
            DrawDC->SetPixel(PixelX1, PixelY1, colour);
        }
    }
}

}  // namespace draw
