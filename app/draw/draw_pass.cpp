// The drawing pass: every picture of the model is drawn between BeginDraw and
// EndDraw on one surface, with the plot area of the active view mapped onto
// it, the symbol unit and character height of the surface measured, and the
// screen's caption strip and triad box (or the printer's margins) clipped away.
#include <cmath>
#include <string>

#include "app/draw/graphics.h"
#include "app/session/session.h"

namespace draw {

void Graphics::TargetActiveView()
{
    if (host == nullptr) {
        return;
    }
    gfx::Canvas* canvas = host->ViewCanvas(s.CurView);
    if (canvas != DrawTarget) {
        // A new surface starts without a logical scale of its own.
        DrawTarget = canvas;
        TargetScale = {};
    }
}

bool Graphics::BeginDraw(std::int32_t kind)
{
    if (DrawTarget == nullptr) {
        return false;
    }
    gfx::Canvas& dc = *DrawTarget;
    DrawDC = DrawTarget;
    PassKind = kind;
    fillFailures_ = 0;
    SavedDC = dc.SaveState();

    views::ViewRecord& v = View();
    const std::int32_t u0 = SymbolUnit;
    if (kind == 1 && PrinterOrientation == 2) {
        WindowOriginX = v.PlotLeft - 20 * u0;
        WindowOriginY = -v.PlotTop;
        v.PlotRight -= 20 * u0;
    } else if (kind == 1) {
        WindowOriginX = v.PlotLeft - 6 * u0;
        WindowOriginY = 20 * u0 - v.PlotTop;
        v.PlotTop -= 20 * u0;
    } else {
        WindowOriginX = v.PlotLeft;
        WindowOriginY = -v.PlotTop;
    }
    dc.SetOrigin({WindowOriginX, WindowOriginY});

    CharHeight = dc.TextExtent("N").cy;
    SymbolUnit = RoundHalfEven(double(dc.DpiY()) / 50.0);
    const std::int32_t u = SymbolUnit;
    const gfx::Size size = dc.SurfaceSize();
    const int sw = size.cx;
    const int sh = std::abs(size.cy);

    if (kind == 0) {
        dc.SetClipRect({0, 0, sw, sh});
        ClipRegion = 1;
        if (v.OrientTriadDisplay == 1) {
            dc.ExcludeClipRect({v.PlotLeft, -(v.PlotBottom + 40 * u), v.PlotLeft + 40 * u, -v.PlotBottom});
        }
        dc.ExcludeClipRect({v.PlotLeft, -(v.PlotBottom + CharHeight) - u, v.PlotRight, -v.PlotBottom});
    } else if (kind == 1) {
        if (PrinterOrientation == 2) {
            dc.SetClipRect({30 * u + 2, 24 * u + 2, sw - 10 * u - 2, sh - 40 * u - 2});
        } else {
            dc.SetClipRect({30 * u + 2, 10 * u + 2, sw - 4 * u - 2, sh - 60 * u - 2});
        }
        ClipRegion = 1;
    }
    return true;
}

void Graphics::EndDraw()
{
    if (DrawDC != nullptr && hooks.EndPlotLabels) {
        hooks.EndPlotLabels();
    }
    if (DrawDC != nullptr) {
        DrawDC->RestoreState(SavedDC);
    }
    ClipRegion = 0;
    if (fillFailures_ > 0) {
        // One message for the pass, however many faces failed.
        const std::string text = "The faces of " + std::to_string(fillFailures_) +
                                 " element(s) could not be filled: " + fillFailure_;
        fillFailures_ = 0;
        s.prompter.Message(text);
    }
}

}  // namespace draw
