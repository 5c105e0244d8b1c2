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
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/controls.h"
#include "app/session/session.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace draw {

namespace {

constexpr const char* kCaptionPrompt =
    "Enter Printer Graphics Caption\n\nCancel will delete the current Graphics Caption and cancel the "
    "caption "
    "prompt";

std::string F(float v, std::string_view pattern)
{
    return common::FormatSingle(v, pattern);
}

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

}  // namespace

views::CaptionFigures Graphics::CaptionOfView()
{
    const views::ViewRecord& v = View();
    if (v.Caption.Set) {
        return v.Caption;
    }
    // No caption drawn in the view yet: the figures the last redraw met.
    return {false,
            results.PlotMaxValue,
            results.PlotMaxLabel,
            s.ScratchSingle,
            LabelFormat,
            st.view.LabelUnitDivisor,
            results.ContourMax,
            results.ContourMin,
            results.NotANumberLabel,
            legend.ContourKind,
            legend.ShellSurface,
            legend.ModePlotKind,
            legend.PlotCaption};
}

std::string Graphics::LegendLine()
{
    const views::ViewRecord& v = View();
    const LegendState& lg = legend;
    // The view's own figures: another view may have drawn a plot since.
    const views::CaptionFigures fig = CaptionOfView();
    // A factor keeps its significant digits: 2E-05 must not read as 0.0.
    const auto factor = [&](int n, std::string_view pattern) {
        return model::AllDigitsInPattern(lg.PlotScaleFactors[std::size_t(n)], pattern);
    };
    std::string scale;
    if (v.ViewPlotItem == 1) {
        switch (v.ViewPlotKind) {
            case 1:
                scale = "Axial Force Sc " + factor(1, "###0.0#");
                break;
            case 2:
                scale = "Shear Force Sc " + factor(3, "###0.0#");
                break;
            case 3:
                scale = "Moment Sc " + factor(4, "###0.0#");
                break;
            case 4:
                scale = "Torsion Sc " + factor(2, "###0.0");
                break;
            case 5:
                scale = "X Displacements Sc " + factor(0, "###0.0#");
                break;
            case 11:
                scale = "Couple Sc " + factor(2, "###0.0");
                break;
            case 12:
                scale = "Reaction Sc " + factor(2, "###0.0");
                break;
            default:
                break;
        }
    } else if (v.ViewPlotItem == 2 && v.ViewPlotKind >= 1 && v.ViewPlotKind <= 6) {
        static const char* const names[6] = {"Axial Stress Sc ",   "Shear Stress Sc ", "Bending Stress Sc ",
                                             "Torsion Stress Sc ", "Hoop Stress Sc",   "Von-Mises Stress Sc"};
        scale = names[v.ViewPlotKind - 1] + factor(5, "###0.0");
    } else if (v.ViewPlotItem == 3) {
        scale = "Plast Stress Sc" + factor(5, "###0.0");
    } else if (v.ViewPlotItem == 4) {
        scale = "% Total Strain Sc" + factor(5, "###0.0");
    } else if (v.ViewPlotItem > 4) {
        scale = "ETableX X=" + std::to_string(st.view.ETableNumber);
    }
    const float divisor = fig.LabelUnitDivisor;
    const std::string max = "  Max =";
    const int kind = v.ViewPlotKind;
    if (kind == 9) {
        if (s.URPlotSource == 3) {
            return "Design Checked Elements/Joints";
        }
        std::string line = s.DialogFileName + " : " + st.LoadDesc;
        if (!lg.ResultCodeText.empty()) {
            line += lg.ResultCodeText;
        }
        return line + " : Max =" + F(fig.PlotMaxValue, "#0.0##") + "(E" + std::to_string(fig.PlotMaxLabel) +
               " RC" + std::to_string(lg.VectorPlotOptions[0]) +
               ") PlotRange=" + F(lg.URPlotLowerLimit, "#0.0##") + "-" + F(lg.URPlotUpperLimit, "#0.0##");
    }
    // The maximum and its item; "n/a" alone when the redraw met no item.
    const auto maxAt = [&](float value, const char* at) {
        return fig.PlotMaxLabel > 0
                   ? CaptionNumber(value, fig.LabelFormat) + at + std::to_string(fig.PlotMaxLabel)
                   : "n/a";
    };
    if (kind >= 1 && kind <= 6) {
        return scale + max + maxAt(fig.PlotMaxValue / divisor, " in Elem ");
    }
    if (kind == 8) {
        std::string line = "Deflections Sc " +
                           model::AllDigitsInPattern(std::fabs(lg.PlotScaleFactors[0]), "###0.0#") + max +
                           maxAt(fig.ScratchSingle * divisor, " at Node ");
        return lg.VectorPlotOptions[1] == 1 ? line + "  TrueScale" : line;
    }
    if (kind == 10) {
        const float f = fig.ScratchSingle;
        if (fig.ModePlotKind != 0) {
            const float w = f * 6.283f;
            return "Buckling Load Factor =" + model::FormatRight(w * w, "####0.0##", 9) + " in Mode " +
                   std::to_string(fig.PlotMaxLabel);
        }
        // A mode of no frequency has no period: it is left out.
        const std::string period = f != 0 ? "(" + model::FormatRight(1 / f, "####0.0##", 9) + " Secs)" : "";
        return "Freq =" + model::FormatRight(f, "####0.0##", 9) + "Hz " + period + " in Mode " +
               std::to_string(fig.PlotMaxLabel);
    }
    if (kind == 11 || kind == 12) {
        return scale + max + maxAt(fig.PlotMaxValue / divisor, kind == 11 ? " in Couple " : " at Node ");
    }
    if (kind > 19) {
        static const char* const what[3] = {"Stress:", "Disp:", "Force:"};
        static const char* const surface[3] = {" Top", " Bot", " Mid"};
        std::string line = (fig.ContourKind >= 0 && fig.ContourKind <= 2 ? what[fig.ContourKind] : "") +
                           fig.PlotCaption +
                           (fig.ShellSurface >= 0 && fig.ShellSurface <= 2 ? surface[fig.ShellSurface] : "");
        float unitDivisor = 1;
        if (st.view.ResultEngUnits == 1) {
            std::string unit;
            if (fig.ContourKind != 0) {
                unit = st.InchUnits == 1 ? "in" : "mm";
                unitDivisor = st.InchUnits == 1 ? 1 : 1000;
            } else {
                unit = st.InchUnits == 1 ? "ksi" : "MPa";
                unitDivisor = st.InchUnits == 1 ? 1000 : 1000000;
            }
            LabelFormat = "0.0##" + unit;
        } else {
            LabelFormat = "0.00E-00";
        }
        st.view.LabelUnitDivisor = unitDivisor;
        // Both cases read "Max =", the first one although its value is the
        // minimum; an element is named only when the plot met one.
        const auto element = [](double label) {
            return label >= 1 && label <= 32767 ? " (E" + std::to_string(int(label)) + ")" : std::string();
        };
        if (fig.ContourMin > fig.ContourMax) {
            line += "   Max =n/a";
        } else if (std::fabs(fig.ContourMin) >= std::fabs(fig.ContourMax)) {
            line += "  Max =" + CaptionNumber(fig.ContourMin / unitDivisor, LabelFormat) +
                    element(fig.PlotMaxValue);
        } else {
            line += "   Max =" + CaptionNumber(fig.ContourMax / unitDivisor, LabelFormat) +
                    element(fig.PlotMaxLabel);
        }
        if (fig.ContourKind == 0) {
            if (lg.ResultAve == 1) {
                line += " Ave";
            }
            if (lg.ResultAS >= 0) {
                line += " AS" + std::to_string(lg.ResultAS) + " " + std::to_string(lg.ResultAS2) + "-" +
                        std::to_string(lg.ResultAS3);
            }
            if (lg.ResultGSh == 1) {
                line += " GSh";
            }
            if (lg.ResultCS >= 0) {
                line += " CS" + std::to_string(lg.ResultCS);
            }
        }
        return line;
    }
    return scale;
}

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
    SymbolUnit = RoundHalfEven(double(dc.DpiY()) / 50.0);
    const std::int32_t u = SymbolUnit;
    dc.SetPen({gfx::PenStyle::Solid, 2, gfx::Rgb(0, 0, 255)});
    views::ViewRecord& v = View();
    const bool landscape = PrinterOrientation == 2;
    if (landscape) {
        dc.SetOrigin({v.PlotLeft - 20 * u, -v.PlotTop});
        v.PlotRight -= 20 * u;
    } else {
        dc.SetOrigin({v.PlotLeft - 6 * u, 20 * u - v.PlotTop});
        v.PlotTop -= 20 * u;
    }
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
            if (v.ViewPlotKind != 0 && v.ViewPlotKind != 9) {
                row(model, k++, ch,
                    "Results Case " + common::Str(std::int32_t(v.ViewResultCase)) + " " +
                        TrimRight(v.ViewCaseTitle));
            }
            // The screen's caption names an element left out for a value
            // that is not a number; so does the page.
            row(model, k++, ch, LegendLine() + ResultState::NotANumberNote(CaptionOfView().NotANumberLabel));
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
    if (hooks.FillLegend) {
        hooks.FillLegend();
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
        PrintTitleBlock();

        SelectLabelFont(s.PrinterFontName, s.PrinterFontSize);
        if (!BeginDraw(1)) {
            throw std::runtime_error("the page could not be drawn");
        }
        SelectLabelFont(s.PrinterFontName, s.PrinterFontSize);
        DeflDrawFactor = RoundHalfEven(SymbolUnit / 2.0);
        DrawDC->SetFillMode(gfx::FillMode::Winding);
        DrawModel();
        DrawLabels();
        // The free edges go on the page with the model.
        if (results.FreeEdgeCheck == 1) {
            DrawFreeEdgeList(FreeEdgeList());
        }
        if (v.ViewResultCase >= 0 && hooks.DrawContourLegend) {
            const float x = landscape ? v.PlotLeft + 0.03f * sw : v.PlotLeft + 0.07f * sw;
            const float y = landscape ? v.PlotTop + 0.07f * sh : v.PlotTop + 0.03f * sh;
            if (v.ViewPlotKind > 19) {
                hooks.DrawContourLegend(2, x, y);
            }
            if (v.ViewPlotKind < 7 && v.ViewPlotItem > 1 && results.BeamStressContours == 1) {
                hooks.DrawContourLegend(2, x, y);
            }
            if (v.ViewPlotKind == 9 && results.URContours == 1) {
                hooks.DrawContourLegend(2, x, y);
            }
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
