// Restraint symbols and the axes triads. A restrained node gets a square and
// one arrowhead per fixed direction along the global axes: a double head for
// a rotation, a single head for a translation. The triads show the axes of
// the active coordinate system at its origin, or the orientation of the view
// in a small box at the bottom-left corner.
#include <cmath>
#include <stdexcept>

#include "app/draw/graphics.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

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

}  // namespace draw
