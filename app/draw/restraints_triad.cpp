// Restraint symbols and the axes triads. A restrained node gets a square and
// one arrowhead per fixed direction along the global axes: a double head for
// a rotation, a single head for a translation. The triads show the axes of
// the active coordinate system at its origin, or the orientation of the view
// in a small box at the bottom-left corner.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/draw/graphics.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "gfx/recorder.h"

namespace draw {

void Graphics::DrawRestraints(std::int16_t entry)
{
    if (entry < 0) {
        return;
    }
    const views::ViewRecord& v = View();
    if (st.view.ResultsShown > 0) {
        ReopenCaseResults(v.ViewResultCase);
    }
    const int first = entry == 0 ? 1 : entry;
    const int last = entry == 0 ? st.RestCount : entry;
    if (entry != 0) {
        TargetActiveView();
        if (!BeginDraw(0)) {
            return;
        }
    }
    if (DrawDC != nullptr) {
        gfx::Canvas& dc = *DrawDC;
        const shell::ColourScheme& cs = s.colours;
        const std::int32_t h = RoundHalfEven(SymbolUnit / 2.0);
        const float size = float(SymbolUnit * 8) / v.ViewScale;
        for (int i = first; i <= last; ++i) {
            // A record or node beyond the tables is skipped; the others are drawn.
            if (!st.RestNode.InRange(i) || !st.RestCodes.InRange(6, i)) {
                continue;
            }
            const int node = st.RestNode[i];
            CurNode2 = std::int16_t(node);
            if (!st.NodeVisible.InRange(node) || st.NodeVisible[node] == 0 || node < v.NodeFrom ||
                node > v.NodeTo) {
                continue;
            }
            if (!NodePixel(node, PixelX2, PixelY2)) {
                continue;
            }
            SelectPen(cs.PenSymbol);
            dc.Rectangle(PixelX2 - h, PixelY2 - h, PixelX2 + h, PixelY2 + h);
            dc.MoveTo(PixelX2, PixelY2);
            dc.LineTo(PixelX2, PixelY2);
            const float x = st.NodeX[node], y = st.NodeY[node], z = st.NodeZ[node];
            if (std::isfinite(size)) {
                SelectPen(cs.PenRed);
                for (int d = 4; d <= 6; ++d) {
                    if (st.RestCodes(d, i) == 1) {
                        DrawArrow(0, d - 3, 2, size, x, y, z, 0);
                    }
                }
                SelectPen(cs.PenSymbol);
                for (int d = 1; d <= 3; ++d) {
                    if (st.RestCodes(d, i) == 1) {
                        DrawArrow(0, d, 1, size, x, y, z, 0);
                    }
                }
            }
            if (v.ViewResultCase >= 0 && v.ViewPlotKind == 12 && hooks.DrawReactionVectors) {
                hooks.DrawReactionVectors(std::int16_t(i));
            }
        }
    }
    if (entry != 0) {
        EndDraw();
        if (host != nullptr) {
            host->ViewDrawn(s.CurView);
        }
    }
}

void Graphics::DrawAxesTriad(std::int16_t mode, std::int16_t target)
{
    if (DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    const views::ViewRecord& v = View();
    const shell::ColourScheme& cs = s.colours;
    // The triad is drawn flat, in the global axes for the orientation triad;
    // both switches and the pass's own clip come back afterwards.
    const std::int16_t perspective = st.view.PerspectiveOn;
    const std::int16_t active = st.input.ActCsys;
    st.view.PerspectiveOn = 0;
    if (mode == 3) {
        st.input.ActCsys = 0;
    }
    const int level = dc.SaveState();
    struct Restore {
        Graphics& g;
        gfx::Canvas& dc;
        int level;
        std::int16_t perspective, active;
        ~Restore()
        {
            dc.RestoreState(level);
            g.st.view.PerspectiveOn = perspective;
            g.st.input.ActCsys = active;
        }
    } restore{*this, dc, level, perspective, active};

    const std::int32_t u = SymbolUnit;
    const double hgt = ScaleHeight();
    float a = 0;
    if (target == 1) {
        const double sz = 30.0 * u;
        PixelX1 = RoundHalfEven(v.PlotLeft + sz / 1.5);
        PixelY1 = RoundHalfEven(-double(v.PlotTop) - hgt - sz / 1.2);
        if (mode != 1) {
            const int top = int(-hgt) - 40 * u;
            dc.SetClipRect({0, top, 40 * u, int(-hgt)});
        }
        a = float(15 * u) / v.ViewScale;
    } else {
        const double sz = 17.0 * u;
        dc.ClearClip();
        if (PrinterOrientation == 1) {
            PixelX1 = RoundHalfEven(v.PlotLeft + 2.2 * sz);
            PixelY1 = RoundHalfEven(-double(v.PlotTop) - hgt - 2.7 * sz);
            a = float(10 * u) / v.ViewScale;
        } else {
            PixelX1 = RoundHalfEven(v.PlotLeft + 1.7 * sz);
            PixelY1 = RoundHalfEven(-double(v.PlotTop) - hgt - 1.5 * sz);
            a = float(12 * u) / v.ViewScale;
        }
    }
    const std::int16_t sys = std::int16_t(-st.input.ActCsys);
    auto global = [&](float c1, float c2, float c3, model::Vec3& p) {
        try {
            model::CoordToGlobal(st, sys, c1, c2, c3, p.X, p.Y, p.Z);
            return true;
        } catch (const std::out_of_range&) {
            return false;  // an active system beyond the table: no triad
        }
    };
    model::Vec3 origin;
    if (!global(0, 0, 0, origin) || !ProjectToPixel(origin.X, origin.Y, origin.Z, PixelX2, PixelY2)) {
        return;
    }
    std::int32_t dx = 0, dy = 0;
    if (mode == 1) {
        PixelX1 = PixelX2;
        PixelY1 = PixelY2;
    } else {
        const float sc = v.ViewScale;
        dx = RoundHalfEven(double(PixelX1) - double(ScreenX * sc));
        dy = RoundHalfEven(-double(PixelY1) - double(ScreenY * sc));
    }
    if (target == 0) {
        SelectPen(cs.PenLightBlue);
        dc.SetTextColour(gfx::kBlack);
    } else {
        SelectPen(cs.PenSymbol);
        dc.SetTextColour(gfx::Colour(std::uint32_t(cs.AxisLabelColour) & 0xFFFFFFu));
    }
    const std::int32_t ox = PixelX1, oy = PixelY1;
    auto axis = [&](float c1, float c2, float c3, const char* name) {
        model::Vec3 p;
        if (!global(c1, c2, c3, p) || !ProjectToPixel(p.X, p.Y, p.Z, PixelX2, PixelY2)) {
            return;
        }
        const std::int32_t ex = PixelX2 + dx, ey = PixelY2 - dy;
        dc.MoveTo(ox, oy);
        dc.LineTo(ex, ey);
        dc.TextOut(ex, ey, name);
    };
    axis(a, 0, 0, "X");
    axis(0, a, 0, "Y");
    if (target == 1) {
        SelectPen(cs.PenAccent);
        dc.SetTextColour(gfx::Colour(std::uint32_t(cs.AxisColours[0]) & 0xFFFFFFu));
    }
    axis(0, 0, a, "Z");
}

std::vector<gfx::Rect> Graphics::SymbolBoxes(std::vector<SymbolLine>* heads, std::vector<gfx::Rect>* extents)
{
    std::vector<gfx::Rect> out;
    if (DrawDC == nullptr) {
        return out;
    }
    // The projection's work values belong to the drawing this is asked from.
    const float sx = ScreenX, sy = ScreenY, p1 = PointP1, p2 = PointP2, p3 = PointP3;
    const std::int32_t x1 = PixelX1, y1 = PixelY1, x2 = PixelX2, y2 = PixelY2;
    gfx::Canvas& real = *DrawDC;
    const views::ViewRecord& v = View();
    const std::int32_t u = std::max<std::int32_t>(1, SymbolUnit);
    if (v.RestraintDisplay == 1) {
        const float size = float(SymbolUnit * 8) / v.ViewScale;
        for (int i = 1; i <= st.RestCount; ++i) {
            if (!st.RestNode.InRange(i) || !st.RestCodes.InRange(6, i)) {
                continue;
            }
            const int node = st.RestNode[i];
            if (!st.NodeVisible.InRange(node) || st.NodeVisible[node] == 0 || node < v.NodeFrom ||
                node > v.NodeTo) {
                continue;
            }
            std::int32_t px = 0, py = 0;
            if (!NodePixel(node, px, py)) {
                continue;
            }
            const gfx::Rect square{px - u, py - u, px + u, py + u};
            gfx::Rect box = square;
            const float at[3] = {st.NodeX[node], st.NodeY[node], st.NodeZ[node]};
            for (int d = 1; d <= 6 && std::isfinite(size); ++d) {
                if (st.RestCodes(d, i) != 1) {
                    continue;
                }
                // As DrawArrow draws it without a shaft: the tip at the
                // node, a head one barb length long (a rotation's two heads
                // two), its barbs a third of one to the side.
                const float head = d > 3 ? 0.75f * size : size;
                const float barb = st.view.ArrowSizePct * head / 100;
                float end[3] = {at[0], at[1], at[2]};
                end[(d - 1) % 3] -= (d > 3 ? 2 : 1) * barb;
                std::int32_t ex = 0, ey = 0;
                if (ProjectToPixel(end[0], end[1], end[2], ex, ey)) {
                    const std::int32_t side =
                        std::max<std::int32_t>(u, std::int32_t(std::ceil(barb * v.ViewScale / 3)) + 1);
                    box = {std::min(box.left, ex - side), std::min(box.top, ey - side),
                           std::max(box.right, ex + side), std::max(box.bottom, ey + side)};
                    box = {std::min(box.left, px - side), std::min(box.top, py - side),
                           std::max(box.right, px + side), std::max(box.bottom, py + side)};
                    if (heads != nullptr) {
                        heads->push_back({{px, py}, {ex, ey}, 2 * side + 1});
                    }
                }
            }
            if (extents != nullptr) {
                extents->push_back(box);
            }
            out.push_back(heads != nullptr ? square : box);
        }
    }
    if (v.CsysTriadDisplay == 1 || v.OrientTriadDisplay == 1) {
        // The triads drawn on a probe: their lines and letters as drawn.
        gfx::Recorder probe(real.SurfaceSize(), real.DpiY());
        probe.SetOrigin(real.Current().origin);
        DrawDC = &probe;
        try {
            if (v.CsysTriadDisplay == 1) {
                DrawAxesTriad(1, 1);
            }
            if (v.OrientTriadDisplay == 1) {
                DrawAxesTriad(3, 1);
            }
        } catch (...) {
            DrawDC = &real;
            throw;
        }
        DrawDC = &real;
        for (const gfx::Recorder::Entry& e : probe.Entries()) {
            if (e.kind == "line" && e.points.size() == 2) {
                const gfx::Point a = e.points[0], b = e.points[1];
                out.push_back({std::min(a.x, b.x) - u, std::min(a.y, b.y) - u, std::max(a.x, b.x) + u,
                               std::max(a.y, b.y) + u});
            } else if (e.kind == "text" && !e.points.empty()) {
                const gfx::Size t = real.TextExtent(e.text);
                const gfx::Point a = e.points[0];
                out.push_back({a.x - u, a.y - u, a.x + t.cx + u, a.y + t.cy + u});
            }
        }
    }
    ScreenX = sx, ScreenY = sy, PointP1 = p1, PointP2 = p2, PointP3 = p3;
    PixelX1 = x1, PixelY1 = y1, PixelX2 = x2, PixelY2 = y2;
    return out;
}

}  // namespace draw
