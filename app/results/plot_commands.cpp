/*
 * Turns plot menu items and palette buttons into changes of the active view's record and the
 * result plot state, and steps that view to another result case or mode. Wire registers the
 * handlers by name as session operations, which is how control arrives here. The force, stress and
 * element table items run SetUpPlot, set their own state and end in FinishPlot without a redraw,
 * while BasicGeometry and the scale buttons redraw the view themselves. ResultScan moves the view
 * to the new case before loading it and puts the old case back when loading fails. Tell and Told
 * share one notice, so a later success can remove an earlier refusal.
 */
#include "app/results/plot_commands.h"

#include <algorithm>
#include <cmath>

#include "app/draw/graphics.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/model_store.h"
#include "app/results/deflections.h"
#include "app/results/element_tables.h"
#include "app/results/line_diagrams.h"
#include "app/results/plot_motion.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/results/unity_ratios.h"
#include "app/session/controls.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "common/errors.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/text.h"

namespace results {

namespace {

// Builds a control name from its parts: Indexed("mnuPLOT", 3) gives "mnuPLOT(3)". The result
// becomes an operation key, so it has to match the name used by the menus letter for letter.
std::string Indexed(const char* name, int index)
{
    return std::string(name) + "(" + std::to_string(index) + ")";
}

}  // namespace

PlotCommands::PlotCommands(ResultPlot& plot) : plot_(plot) {}

// The handlers capture this and a copy of their index, so this object has to outlive the entries
// it leaves in Operations.
void PlotCommands::Wire()
{
    auto& ops = plot_.s.services.Operations;
    for (int i = 1; i <= 4; ++i) {
        ops[PlotOperation(Indexed("mnuPLOT", i))] = [this, i] { ForcePlot(i); };
    }
    for (int i = 1; i <= 6; ++i) {
        ops[PlotOperation(Indexed("mnuPLOTS", i))] = [this, i] { StressPlot(i); };
    }
    // Index 1 has no element table item, hence a list of indices instead of a counted range.
    for (int i : {0, 2, 3, 4}) {
        ops[PlotOperation(Indexed("mnuETable", i))] = [this, i] { ElementTablePlot(i); };
    }
    for (int i = 0; i <= 2; ++i) {
        ops[PlotOperation(Indexed("mnuPLOTD", i))] = [this, i] { DeflectionPlot(i); };
    }
    // The switch at index 0 has to know its menu, because switching off from mnuPersFe also
    // releases the contour range; the geometry item at index 1 acts alike for both.
    for (const char* menu : {"mnuPersist", "mnuPersFe"}) {
        const bool fe = std::string(menu) == "mnuPersFe";
        ops[PlotOperation(Indexed(menu, 0))] = [this, fe] { PersistSwitch(fe); };
        ops[PlotOperation(Indexed(menu, 1))] = [this] { BasicGeometry(false); };
    }
    for (int i = 0; i <= 7; ++i) {
        if (i != 5) {
            ops[PlotOperation(PaletteButtonName(i))] = [this, i] { PaletteButton(i); };
        }
    }
    for (int d : {0, 1}) {
        ops[ResultScanOperation(d)] = [this, d] { ResultScan(d); };
    }
}

// ---- the plot items ----------------------------------------------------------------------

void PlotCommands::SetUpPlot(std::int16_t kind, std::int16_t item)
{
    // The animation is stopped before the view's kind and item change, because stopping it redraws
    // the view: with the new kind already set, that redraw would show a plot whose data is not yet
    // prepared.
    shell::Session& s = plot_.s;
    s.ContourOnDeformed = 0;
    plot_.Motion().StopAnimationOfView();
    views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    {
        // The inner block ends the wait cursor as soon as the axes file has been opened for the
        // view's case.
        shell::WaitCursor wait(s);
        plot_.Diagrams().OpenDeformedAxesFile(v.ViewResultCase);
    }
    v.ViewPlotKind = kind;
    v.ViewPlotItem = item;
    s.DialogMode = 0;
}

void PlotCommands::FinishPlot()
{
    // A persistent plot goes on the elements chosen next, on the geometry as
    // it stands; the menus then arm the selection or redraw.
    shell::Session& s = plot_.s;
    // With PersistPlot on, the deformed geometry is switched off whatever PlotOnDeformedGeom says;
    // otherwise that setting is taken over as it stands.
    s.DeformedGeomActive = s.plot.PersistPlot != 0 ? 0 : plot_.g.results.PlotOnDeformedGeom;
}

void PlotCommands::ForcePlot(int index)
{
    SetUpPlot(std::int16_t(index), 1);
    FinishPlot();
}

void PlotCommands::StressPlot(int index)
{
    shell::Session& s = plot_.s;
    SetUpPlot(std::int16_t(index), 2);
    // Caption and legend view are set after SetUpPlot, whose stop of a running animation redraws
    // the view and should still find the old plot's values.
    s.plot.LegendView = s.CurView;
    s.plot.PlotCaption = StressItemCaption(index);
    FinishPlot();
}

void PlotCommands::ElementTablePlot(int index)
{
    shell::Session& s = plot_.s;
    // The item is one above the menu index: index 0 becomes item 1, which loads no table here, and
    // indices 2, 3 and 4 become items 3, 4 and 5, which do.
    const std::int16_t item = std::int16_t(index + 1);
    SetUpPlot(5, item);
    s.plot.PlotCaption = ElementTableCaption(index);
    if (item > 2) {
        LoadElementTableScaled(item);
    }
    FinishPlot();
}

// Chooses DeflectionScale so that the largest table value spans 8 percent of the view's width.
// With a width of 100, a ViewScale of 1 and a peak of 4, the scale is 0.08 x 100 / 4 = 2, which
// draws the peak 8 units long.
void PlotCommands::LoadElementTableScaled(std::int16_t item)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    s.plot.ETableCase = s.views.at(std::size_t(s.CurView)).ViewResultCase;
    LoadElementTable(st, s.prompter, s.plot.ETableCase, item, st.view.ETableNumber, s.plot.DiagramAxis);
    float r = 0;
    const auto& t = st.ETableValues;
    for (int e = 1; e <= st.ElementCount; ++e) {
        for (int k = 0; k <= 1; ++k) {
            if (t.InRange(k, e)) {
                // The peak is taken by magnitude over both values of an element. A value that is
                // not a number loses the comparison inside std::max and leaves r as it was, so it
                // cannot spoil the scale.
                r = std::max(r, std::fabs(t(k, e)));
            }
        }
    }
    if (!(r > 0)) {
        return;  // an empty table keeps the scale
    }
    // Item 4 has its peak converted by the label divisor and the factor 100 before the scale is
    // formed: a peak of 0.002 with a divisor of 1 counts as 0.2.
    if (item == 4) {
        r = r * st.view.LabelUnitDivisor * 100;
    }
    g.TargetActiveView();
    const double scale = 0.08 * g.ScaleWidth() / r / g.View().ViewScale;
    // The scale is tested as a double and again as a float, since a very small peak can give a
    // value that a float cannot hold. If either test fails, the previous scale stays.
    if (std::isfinite(scale) && std::isfinite(float(scale))) {
        g.results.DeflectionScale = float(scale);
    }
}

void PlotCommands::DeflectionPlot(int index)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    // While a persistent plot is on, ResultsShown is left as it is; PersistSwitch has set it to 0.
    if (s.plot.PersistPlot == 0) {
        s.store.view.ResultsShown = 1;
    }
    s.DeformedGeomActive = g.results.PlotOnDeformedGeom;
    plot_.Motion().StopAnimationOfView();
    if (index == 0) {
        views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
        v.ViewPlotKind = 8;
        v.ViewPlotItem = 0;
        // This has to follow StopAnimationOfView, which clears ContourOnDeformed when it stops a
        // running animation.
        s.ContourOnDeformed = std::int16_t(s.store.view.SolidFill);
        s.ViewCommand(0);
        return;
    }
    // Menu index 1 becomes mode plot kind 0 (vibration) and index 2 becomes kind 1 (buckling).
    s.plot.ModePlotKind = std::int16_t(index - 1);
    plot_.Shapes().PlotDeflectedShape(0);
}

// Gives both menus the same new check mark, derived from the menu that was used, while PersistPlot
// flips on its own value. The marks and the flag therefore agree only as long as they started in
// step.
void PlotCommands::PersistSwitch(bool fromFe)
{
    shell::Session& s = plot_.s;
    const std::string mine = Indexed(fromFe ? "mnuPersFe" : "mnuPersist", 0);
    // The old mark is read before the loop below, which overwrites it. A window without this menu
    // counts as unchecked.
    const bool checked = s.controls.Has(mine) && s.controls.Checked(mine);
    for (const char* menu : {"mnuPersist", "mnuPersFe"}) {
        if (s.controls.Has(Indexed(menu, 0))) {
            s.controls.Check(Indexed(menu, 0), !checked);
        }
    }
    // checked is the state before the switch, so this runs when persistence is being turned off
    // from mnuPersFe.
    if (checked && fromFe) {
        plot_.g.results.ContourKeepRange = 0;
    }
    s.store.view.ResultsShown = 0;
    s.plot.PersistPlot = s.plot.PersistPlot == 0 ? 1 : 0;
    s.ControlsChanged();
}

// Kind 0 is the plain model. The menus leave DeformedGeomActive alone, so their geometry may still
// be drawn deformed; the palette button turns it off.
void PlotCommands::BasicGeometry(bool fromPalette)
{
    shell::Session& s = plot_.s;
    s.ContourOnDeformed = 0;
    if (fromPalette) {
        s.DeformedGeomActive = 0;
    }
    plot_.Motion().StopAnimationOfView();
    s.views.at(std::size_t(s.CurView)).ViewPlotKind = 0;
    s.ViewCommand(0);
}

// Buttons that break out of the switch share the redraw and the Told at the end. Those that return
// early open a dialog or redraw through BasicGeometry, and leave an earlier notice standing.
void PlotCommands::PaletteButton(int index)
{
    shell::Session& s = plot_.s;
    ResultPlotState& p = s.plot;
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    switch (index) {
        case 0:
            p.ShowMagnitudes = p.ShowMagnitudes == 0 ? 1 : 0;
            break;
        case 1:
            // The axis cycles 0, 1, 2 and back to 0.
            p.DiagramAxis = std::int16_t((p.DiagramAxis + 1) % 3);
            break;
        case 2:
            s.ShowForm("frmSCALE", "Line Plot Settings");
            return;
        case 3:
            s.ShowForm("frmContour", "The contour settings dialog");
            return;
        case 4:
            BasicGeometry(true);
            return;
        case 6:
        case 7: {
            const bool up = index == 6;
            const float by = up ? 2.0f : 0.5f;
            // The drawn scale and the user's factor on it move together: the
            // caption and the settings dialog show the factor, and the
            // dialog's OK draws factor x automatic scale again.
            bool scaled = true;
            // A factor of 0 to 5 indexes both the table below and PlotScaleFactors, so the order
            // of the six pointers has to stay that of PlotFactorIndex. A negative value means the
            // plot has no such factor.
            const int factor = PlotFactorIndex(v.ViewPlotKind, v.ViewPlotItem);
            float* const drawn[6] = {&plot_.g.results.DeflectionScale,
                                     &p.AxialForceScale,
                                     &p.TorsionScale,
                                     &p.ShearForceScale,
                                     &p.MomentScale,
                                     &p.StressDiagramScale};
            if (factor >= 0) {
                *drawn[factor] *= by;
                // For example, a drawn scale of 0.4 with a factor of 1.5 becomes 0.8 with 3.0 on
                // ">>", and "<<" takes both back.
                p.PlotScaleFactors[std::size_t(factor)] *= by;
            } else if (v.ViewPlotKind == 11 || v.ViewPlotKind == 12) {
                p.VectorScale *= by;
            } else if (v.ViewPlotKind == 9) {
                // The unity ratio plot has a threshold instead of a scale. It moves by 0.05 and
                // stops at zero: 0.03 reduced gives -0.02, which is raised to 0. The drawn limit
                // then follows it.
                p.URPlotLowerLimit += up ? 0.05f : -0.05f;
                if (p.URPlotLowerLimit < 0) {
                    p.URPlotLowerLimit = 0;
                }
                p.URDrawLowerLimit = p.URPlotLowerLimit;
            } else {
                // Mode shapes and contours only redraw.
                scaled = false;
            }
            if (!scaled) {
                // The view is redrawn even though nothing was scaled, and the early return skips
                // Told, which would erase the notice just given.
                s.ViewCommand(0);
                Tell(std::string("No diagram to ") + (up ? "enlarge" : "reduce"));
                return;
            }
            if (plot_.painters.UpdateLineDialog) {
                plot_.painters.UpdateLineDialog();
            }
            break;
        }
        default:
            return;
    }
    s.ViewCommand(0);
    Told();
}

// ---- stepping ----------------------------------------------------------------------------

bool PlotCommands::ResultScan(int direction)
{
    // Takes one of two paths: a mode shape (kind 10) changes ModeNumber within the case it has,
    // and any other plot looks through the processed-results index for a flagged case and reloads
    // what depends on it.
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    ResultPlotState& p = s.plot;
    views::ViewRecord& v = s.views.at(std::size_t(s.CurView));

    if (v.ViewPlotKind == 10) {
        // The mode plot keeps its number within 1 and the number of modes.
        std::int32_t mode = s.ModeNumber;
        if (direction == 1) {
            ++mode;
        } else if (mode > 1) {
            --mode;
        }
        // The upper limit applies once ModeCount is known. On mode 5 of 5 a step up gives 6, is
        // cut back to 5, counts as unchanged and reports "No mode above 5".
        if (plot_.Shapes().ModeCount > 0) {
            mode = std::min(mode, plot_.Shapes().ModeCount);
        }
        const bool changed = mode != s.ModeNumber;
        s.ModeNumber = mode;
        s.ViewCommand(0);
        if (!changed) {
            Tell((direction == 1 ? "No mode above " : "No mode below ") + std::to_string(mode));
        } else {
            Told();
        }
        return changed;
    }

    // The next case the processed-results index holds with the flag in use.
    const int flag = st.view.CurResults;
    // The flag indexes the 16 Flags of a record, so a value outside 0 to 15 ends the step here,
    // without a notice.
    if (flag < 0 || flag > 15) {
        return false;
    }
    int found = -1;
    loads::NamedSetRecord record;
    try {
        const std::vector<loads::NamedSetRecord> index =
            loads::ReadNamedSetIndex(st.ModelPath, loads::kResultsIndex, st.MaxNamedSets + 1);
        // Copies the record as well as its number, because the index is gone after the try block
        // while the description and flags are needed further down.
        auto take = [&](int c) {
            if (c >= 0 && std::size_t(c) < index.size() &&
                index[std::size_t(c)].Flags[std::size_t(flag)] == 1) {
                found = c;
                record = index[std::size_t(c)];
                return true;
            }
            return false;
        };
        // The loop bodies are empty because take, in the condition, ends the search. From case 3
        // with cases 5 and 7 flagged, a step up tests 4, then 5, and stops there.
        if (direction == 1) {
            for (int c = v.ViewResultCase + 1; c <= st.MaxNamedSets && !take(c); ++c) {
            }
        } else {
            for (int c = v.ViewResultCase - 1; c >= 0 && !take(c); --c) {
            }
        }
    } catch (const std::exception& e) {
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    if (found < 0) {
        // Cases are numbered from 1; a view on no case (0) has none below 1.
        Tell(direction == 1 ? "No result case above " + std::to_string(v.ViewResultCase)
                            : "No result case below " + std::to_string(std::max<int>(1, v.ViewResultCase)));
        return false;
    }
    Told();

    // Kept so that a case that cannot be opened can be undone, since the view already carries the
    // new number and title while it is being read.
    const std::int16_t before = v.ViewResultCase;
    const std::string beforeTitle = v.ViewCaseTitle;
    const std::int16_t c = std::int16_t(found);
    v.ViewResultCase = c;
    v.ViewTitle.clear();
    v.ViewCaseTitle = record.Description;
    s.window.SetViewCaption(s.CurView);
    {
        shell::WaitCursor wait(s);
        st.AllocResultTables();
        // The header read names the result file's title; the model keeps its own.
        const std::string title = st.ModelTitle;
        // A view that held no results yet has no scales: the case it steps
        // to is scanned as a case opened in it.
        const bool scanned = plot_.r.Active(s).HasHeader();
        // The range scan runs only if the case opened and the view had no header before. The title
        // is put back ahead of the failure test, so both outcomes keep the model's own.
        const bool read = OpenResultCase(s, plot_.r, c) && (scanned || plot_.ScanResultRanges());
        st.ModelTitle = title;
        if (!read) {
            v.ViewResultCase = before;
            v.ViewCaseTitle = beforeTitle;
            s.window.SetViewCaption(s.CurView);
            s.ViewCommand(0);
            return false;
        }
        plot_.Diagrams().OpenDeformedAxesFile(c);
        if (s.controls.Has(shell::kCaseLabel)) {
            s.controls.SetCaption(shell::kCaseLabel, std::to_string(c));
        }

        if (v.ViewPlotKind >= 20) {
            // The range pass of the new case; its levels come from the one
            // level function, so offset limits hold on the stepped case too.
            if (st.view.ContourAutoScale == 1) {
                plot_.RefreshContourPlot(1);
            } else {
                g.results.ContourKeepRange = 1;
                s.ViewCommand(0);
                g.results.ContourKeepRange = 0;
            }
        }
        // Uses the plain load and not LoadElementTableScaled, so DeflectionScale stays put and
        // successive cases can be compared at one scale.
        if (v.ViewPlotItem > 2) {
            p.ETableCase = c;
            LoadElementTable(st, s.prompter, c, v.ViewPlotItem, st.view.ETableNumber, p.DiagramAxis);
        }
        // The file is closed before it is opened again. If opening throws, PipeParamFile stays
        // closed, the message is shown and the step still goes through.
        st.PipeParamFile.Close();
        try {
            st.PipeParamFile = common::RecordFile(common::ModelFile(st.ModelPath, ".XEP"),
                                                  model::kPipeParamRecordLength, common::OpenMode::ReadWrite);
        } catch (const common::FileError& e) {
            s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        }
        if (v.ViewPlotKind == 9) {
            const int kind = p.DesignCodeType;
            // The new case needs its own flag for the design code in use. Without it a message
            // appears and no ratios are loaded, yet the step counts as done.
            if (kind >= 0 && kind <= 15 && record.Flags[std::size_t(kind)] == 1) {
                p.URCaseText = "Result Case " + common::Str(std::int32_t(c));
                p.URCaseDescription = common::Trim(v.ViewCaseTitle);
                plot_.Ratios().LoadUnityRatios(0);
            } else {
                s.prompter.Message("No URs for this Case", shell::kProduct);
            }
        }
    }
    s.ViewCommand(0);
    // The print comes after the redraw, so that the new case is already drawn. A step that found
    // or opened no case has returned before this point.
    if (st.view.AutoPrintScrolling == 1) {
        s.controls.Check(shell::kCaptionPromptSwitch, false);
        if (s.services.PrintGraphics) {
            s.services.PrintGraphics();
        }
    }
    s.ControlsChanged();
    return true;
}

// ---- what a command that did nothing says -----------------------------------------------

void PlotCommands::Tell(const std::string& text)
{
    // The text is remembered as well as shown, so that Told can recognise its own notice later.
    notice_ = text;
    plot_.s.SetStatus(text);
}

void PlotCommands::Told()
{
    // The notice goes once the command acts, unless something else has
    // replaced it on the status line since.
    if (!notice_.empty() && plot_.s.StatusPrompt == notice_) {
        plot_.s.SetStatus("");
    }
    notice_.clear();
}

// ---- the persistent plot on chosen elements ----------------------------------------------

void ResultPlot::DrawPlotOnElement(std::int16_t e)
{
    // Kinds 8 and 10, the static and mode shapes, are drawn here; other kinds go to
    // PlotElementAlone.
    const std::int16_t kind = s.views.at(std::size_t(s.CurView)).ViewPlotKind;
    if (kind != 8 && kind != 10) {
        PlotElementAlone(e);
        return;
    }
    // The displaced shape of the element alone, in a pass of its own, at
    // the scale of the view as it now stands.
    if (!s.store.ElemType.InRange(e)) {
        return;
    }
    RefitPlotScales();
    if (!g.BeginDraw(0)) {
        return;
    }
    g.SelectPen(s.colours.NegValuePen);
    // Types below 30 are drawn as beams, the rest as solids. The two routines number the shapes in
    // opposite ways: static is 1 for beams and 2 for solids, a mode is 2 for beams and 1 for
    // solids.
    if (s.store.ElemType[e] < 30) {
        Shapes().DrawBeamDeflection(e, kind == 8 ? 1 : 2);
    } else {
        Shapes().DrawSolidDeflection(e, kind == 8 ? 2 : 1, 1);
    }
    DrawPlotCaption();
    g.EndDraw();
    if (g.host != nullptr) {
        g.host->ViewDrawn(s.CurView);
    }
}

}  // namespace results
