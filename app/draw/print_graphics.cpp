// The graphics print: the active view on one page, drawn by the same routines
// as the screen with the print colour scheme and pens, inside a frame with a
// title block across its foot (banner, model and results, view parameters).
// Whatever happens on the way, the screen state comes back in full; a print
// that fails leaves no document behind and says why.
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/controls.h"
#include "app/session/session.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"
#include "gfx/recorder.h"

namespace draw {

namespace {

constexpr const char* kCaptionPrompt =
    "Enter Printer Graphics Caption\n\nCancel will delete the current Graphics Caption and cancel the "
    "caption "
    "prompt";

std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// Lines 5 and 6 of the model header file: the date and time of the last save.
std::pair<std::string, std::string> SaveStamp(const std::string& modelPath)
{
    common::TextReader in(common::ModelFile(modelPath, ".XSZ"));
    std::string date, time;
    for (int n = 1; n <= 6; ++n) {
        const std::optional<std::string> line = in.ReadLine();
        if (!line) {
            break;
        }
        if (n == 5) {
            date = *line;
        } else if (n == 6) {
            time = *line;
        }
    }
    return {date, time};
}

// The symbol unit of the page: 1/50 inch.
std::int32_t PageUnit(const gfx::Canvas& dc)
{
    return RoundHalfEven(double(dc.DpiY()) / 50.0);
}

// The band the title block takes from the plot area: along the right edge
// of a landscape page, along the top of a portrait one.
void ReserveTitleBand(views::ViewRecord& v, bool landscape, std::int32_t u)
{
    if (landscape) {
        v.PlotRight -= 20 * u;
    } else {
        v.PlotTop -= 20 * u;
    }
}

}  // namespace

void Graphics::PrintTitleBlock()
{
    gfx::Canvas& dc = *DrawTarget;
    DrawDC = &dc;
    const int saved = dc.SaveState();
    struct Restore {
        gfx::Canvas& dc;
        int level;
        ~Restore() { dc.RestoreState(level); }
    } restore{dc, saved};
    SymbolUnit = PageUnit(dc);
    const std::int32_t u = SymbolUnit;
    dc.SetPen({gfx::PenStyle::Solid, 2, gfx::Rgb(0, 0, 255)});
    // The frame is drawn over the picture: its boxes fill nothing.
    dc.SetBrush(gfx::Brush::Hollow());
    views::ViewRecord& v = View();
    const bool landscape = PrinterOrientation == 2;
    if (landscape) {
        dc.SetOrigin({v.PlotLeft - 20 * u, -v.PlotTop});
    } else {
        dc.SetOrigin({v.PlotLeft - 6 * u, 20 * u - v.PlotTop});
    }
    ReserveTitleBand(v, landscape, u);
    const std::int32_t l = v.PlotLeft, r = v.PlotRight, b = v.PlotBottom, t = v.PlotTop;
    const auto height = [&](std::int32_t h) { return -(b + h); };
    const auto depth = [&](std::int32_t d) { return d - t; };
    const auto box = [&](std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2) {
        dc.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    };
    if (landscape) {
        box(l - 10 * u, l + 10 * u, height(10 * u), depth(24 * u));
        box(l + 10 * u, r - 10 * u, height(10 * u), depth(24 * u));
        box(l + 10 * u, r - 10 * u, height(40 * u), depth(24 * u));
    } else {
        box(l + 24 * u, r - 10 * u, height(-10 * u), height(10 * u));
        box(l + 24 * u, r - 10 * u, height(10 * u), depth(10 * u));
        box(l + 24 * u, r - 10 * u, height(40 * u), depth(10 * u));
    }
    for (const std::int32_t x : {l + 50 * u, r - 85 * u, l + 88 * u}) {
        dc.MoveTo(x, height(10 * u));
        dc.LineTo(x, height(40 * u));
    }

    const std::string arial = gfx::FaceFor("Arial");
    auto font = [&](double points, bool bold, bool italic) {
        gfx::Font f;
        f.face = arial;
        f.height = gfx::FontHeightForPoints(points, dc.DpiY());
        f.bold = bold;
        f.italic = italic;
        dc.SetFont(f);
        return dc.TextExtent("N").cy;
    };
    dc.SetTextColour(gfx::kBlack);
    const std::int32_t top = height(40 * u);
    const auto row = [&](std::int32_t x, int k, std::int32_t ch, const std::string& text) {
        dc.TextOut(x, top + k * ch, text);
    };
    // Banner.
    const std::int32_t banner = l + 52 * u;
    font(14, true, true);
    row(banner, 0, 0, "Kestrav");
    std::int32_t ch = font(6, false, true);
    row(banner, 2, ch, "Advanced");
    row(banner, 3, ch, "Structural");
    row(banner, 4, ch, "Analysis");
    font(6, true, true);
    row(banner, 5, ch, "Dunmorrow Ltd");

    // Model and results.
    const auto [date, time] = SaveStamp(st.ModelPath);
    const std::int32_t model = l + 90 * u;
    ch = font(8, false, false);
    int k = 0;
    const std::string& caption = st.EntityLabelTitle;
    if (caption.empty()) {
        font(8, true, false);
        row(model, k++, ch, s.UserName + "       Ref:" + st.ModelRef);
        font(8, false, false);
    }
    row(model, k++, ch, "Model:" + st.ModelName + "    Date:" + date + " " + time);
    switch (s.TaskMode) {
        case shell::kTaskOutputResults:
            if (v.ViewPlotKind == 10 && !common::Trim(s.ModalCaseText).empty()) {
                // A mode shape is of its modal case, as the window's title
                // says, whatever static case the view holds.
                row(model, k++, ch,
                    "Results Case  " + common::Trim(s.ModalCaseText) + " " + TrimRight(s.ModalCaseTitle));
            } else if (v.ViewPlotKind != 0 && v.ViewPlotKind != 9) {
                row(model, k++, ch,
                    "Results Case " + common::Str(std::int32_t(v.ViewResultCase)) + " " +
                        TrimRight(v.ViewCaseTitle));
            }
            // The caption line of the screen, of the figures the page's own
            // pass met.
            if (hooks.PlotCaptionLine) {
                row(model, k++, ch, hooks.PlotCaptionLine());
            }
            break;
        case shell::kTaskLoadDefinition:
            row(model, k++, ch, "Load Case : " + st.LoadCaseText + "   " + st.LoadDesc);
            break;
        case shell::kTaskDesignParameters:
            row(model, k++, ch, "Design Parameters");
            break;
        default:
            row(model, k++, ch, "Desc.:" + st.ModelTitle);
            break;
    }
    if (!caption.empty()) {
        row(model, k, ch, caption);
    }

    // View parameters.
    const std::int32_t params = r - 83 * u;
    font(8, false, false);
    row(params, 0, 0, "View Control Parameters");
    ch = font(7, false, false);
    const std::int32_t first = top + dc.TextExtent("N").cy;
    int p = 0;
    auto param = [&](const std::string& text) { dc.TextOut(params, first + p++ * ch, text); };
    if (v.ClipActive != 0) {
        param("Clip Plane Active");
    }
    if (v.ViewGeomFilter != 0) {
        param("Geometric Property Code : " + std::to_string(v.ViewGeomFilter));
    }
    if (v.ViewMatFilter != 0) {
        param("Material Property Code : " + std::to_string(v.ViewMatFilter));
    }
    bool groups = false;
    if (v.ViewElemGroup != 0) {
        param("Element Group: " + std::to_string(v.ViewElemGroup));
        groups = true;
    }
    if (v.ViewNodeGroup != 0) {
        param("Node Group: " + std::to_string(v.ViewNodeGroup));
        groups = true;
    }
    const auto& active = s.viewShared.ActEGroup;
    if (active[0] != 0 || active[1] != 0) {
        std::string text = "ActGrp:";
        if (active[0] != 0) {
            text += " E" + std::to_string(active[0]);
        }
        if (active[1] != 0) {
            text += " N" + std::to_string(active[1]);
        }
        param(text);
        groups = true;
    }
    if (groups) {
        param("Group Set: " + std::to_string(s.CurGroupSet));
    }
}

void Graphics::PrintGraphics()
{
    if (!OpenPrinter) {
        s.prompter.Message("Print (Graphics) - no printer is available");
        return;
    }
    views::ViewRecord& v = View();
    shell::ColourScheme& cs = s.colours;
    const bool landscape = PrinterOrientation != 1;

    // The caption prompt, before anything changes.
    if (s.controls.Has(shell::kCaptionPromptSwitch) && s.controls.Checked(shell::kCaptionPromptSwitch)) {
        const std::optional<std::string> answer =
            s.prompter.InputText(kCaptionPrompt, shell::kProduct, st.EntityLabelTitle);
        st.EntityLabelTitle = answer ? *answer : std::string();
        s.controls.Check(shell::kCaptionPromptSwitch, false);
    }

    // The page shows the view's own plot at the scales fitted to the view
    // as it stands, whatever other views drew since.
    if (st.view.ResultsShown > 0 && hooks.RefitPlotScales) {
        hooks.RefitPlotScales(false);
    }

    // What the print changes, to be put back whatever happens.
    const float extents[4] = {v.ViewXMin, v.ViewXMax, v.ViewYMin, v.ViewYMax};
    const float focal = st.view.FocalDistance;
    const std::array<float, 4> saved = SavedExtents;
    const std::int32_t plot[4] = {v.PlotLeft, v.PlotRight, v.PlotBottom, v.PlotTop};
    std::unique_ptr<gfx::PageJob> job;
    std::string error;
    s.window.SetWaitCursor(true);
    try {
        Drawing = std::int16_t(s.PrintColourFill);
        shell::SetColourScheme(cs, 1, shell::kPrinterDevice, &st);
        const shell::Pen blackThin{shell::PenStyle::Solid, 1, 0};
        if (st.view.ColourByGeomCode[1] == 1) {
            cs.PenGrey = blackThin;
        }
        if (v.ViewPlotKind == 9) {
            cs.PenRed = {shell::PenStyle::Solid, 4, cs.LabelColour};
            cs.PenFore = {shell::PenStyle::Dot, 1, cs.TextColour};
        }
        if (st.view.BeamSolidView == 1 && Drawing == 0) {
            cs.FillBrushes[0] = shell::Rgb(255, 255, 255);
            cs.FillBrushes[1] = shell::Rgb(255, 255, 255);
            cs.PenGrey = blackThin;
        }
        ZoomStep(12, 0);

        job = OpenPrinter(landscape, error);
        if (!job) {
            // No error text: the user cancelled the choice of a file.
            throw std::runtime_error(error);
        }
        DrawTarget = &job->Page();
        TargetScale = {};
        SetViewScale();
        const std::int32_t sw = ScaleWidth(), sh = ScaleHeight();
        // The picture first, in the area the title block leaves: the block
        // then names the figures this page's own pass met, never those of an
        // earlier reading of the results.
        const std::array<std::int32_t, 4> page = {v.PlotLeft, v.PlotRight, v.PlotBottom, v.PlotTop};
        gfx::Canvas& paper = *DrawTarget;
        const auto beginPicture = [&](gfx::Canvas& target) {
            DrawTarget = &target;
            v.PlotLeft = page[0];
            v.PlotRight = page[1];
            v.PlotBottom = page[2];
            v.PlotTop = page[3];
            DrawDC = DrawTarget;
            SymbolUnit = PageUnit(*DrawTarget);
            ReserveTitleBand(v, PrinterOrientation == 2, SymbolUnit);
            // The legend's place is known before the picture, so that no
            // value label is placed where it will be written.
            PageLegendAt.reset();
            if (v.ViewResultCase >= 0 && hooks.DrawContourLegend &&
                (v.ViewPlotKind > 19 ||
                 (v.ViewPlotKind < 7 && v.ViewPlotItem > 1 && results.BeamStressContours == 1) ||
                 (v.ViewPlotKind == 9 && results.URContours == 1))) {
                PageLegendAt = {landscape ? v.PlotLeft + 0.03f * sw : v.PlotLeft + 0.07f * sw,
                                landscape ? v.PlotTop + 0.07f * sh : v.PlotTop + 0.03f * sh};
            }

            SelectLabelFont(s.PrinterFontName, s.PrinterFontSize);
            if (!BeginDraw(1)) {
                throw std::runtime_error("the page could not be drawn");
            }
            // The legend is written inside the picture's frame: on a
            // portrait page of a narrow view its place would stand above it.
            if (PageLegendAt && DrawDC->Current().clip.active) {
                const gfx::Point o = DrawDC->Current().origin;
                const gfx::Rect& frame = DrawDC->Current().clip.base;
                const float left = float(frame.left + o.x + SymbolUnit);
                const float top = float(frame.top + o.y + SymbolUnit);
                (*PageLegendAt)[0] = std::max((*PageLegendAt)[0], left);
                (*PageLegendAt)[1] = std::min((*PageLegendAt)[1], -top);
            }
            SelectLabelFont(s.PrinterFontName, s.PrinterFontSize);
            DeflDrawFactor = RoundHalfEven(SymbolUnit / 2.0);
            DrawDC->SetFillMode(gfx::FillMode::Winding);
        };
        // A plot whose legend takes the range its own pass met (beam stress
        // contours) finds that range on a probe of the page first: the page
        // cannot be drawn over as the screen is, and its levels and legend
        // must be those of the figures it shows, not of an earlier drawing.
        if (st.view.ResultsShown > 0 && hooks.TakeOwnContourRange) {
            gfx::Recorder probe(paper.SurfaceSize(), paper.DpiY());
            beginPicture(probe);
            DrawModel();
            EndDraw();
            hooks.TakeOwnContourRange();
        }
        beginPicture(paper);
        DrawModel();
        DrawLabels();
        // The free edges go on the page with the model.
        if (results.FreeEdgeCheck == 1) {
            DrawFreeEdgeList(FreeEdgeList());
        }
        if (PageLegendAt) {
            hooks.DrawContourLegend(2, (*PageLegendAt)[0], (*PageLegendAt)[1]);
        }
        gfx::Font small;
        small.face = gfx::FaceFor("Arial");
        small.height = gfx::FontHeightForPoints(6, DrawDC->DpiY());
        DrawDC->SetFont(small);
        if (v.CsysTriadDisplay == 1) {
            DrawAxesTriad(1, 0);
        }
        if (v.OrientTriadDisplay == 1) {
            DrawAxesTriad(3, 0);
        }
        EndDraw();
        v.PlotLeft = page[0];
        v.PlotRight = page[1];
        v.PlotBottom = page[2];
        v.PlotTop = page[3];
        PrintTitleBlock();
        if (!job->Finish(error)) {
            throw std::runtime_error(error.empty() ? "the document could not be completed" : error);
        }
        job.reset();
    } catch (const std::exception& x) {
        error = x.what();
        if (job) {
            job->Abort();
            job.reset();
        }
    }

    // The screen state, in full.
    PageLegendAt.reset();
    DrawDC = nullptr;
    SavedDC = 0;
    ClipRegion = 0;
    PassKind = 0;
    v.ViewXMin = extents[0];
    v.ViewXMax = extents[1];
    v.ViewYMin = extents[2];
    v.ViewYMax = extents[3];
    SavedExtents = saved;
    st.view.FocalDistance = focal;
    DrawTarget = nullptr;
    TargetScale = {};
    TargetActiveView();
    if (DrawTarget != nullptr) {
        SetViewScale();
    } else {
        v.PlotLeft = plot[0];
        v.PlotRight = plot[1];
        v.PlotBottom = plot[2];
        v.PlotTop = plot[3];
    }
    Drawing = 0;
    shell::SetColourScheme(cs, st.view.WhiteBackground == 1 ? 1 : 2, shell::kScreenDevice, &st);
    s.window.SetWaitCursor(false);
    if (!error.empty()) {
        s.prompter.Message("Print (Graphics) failed: " + error);
    }
}

}  // namespace draw
