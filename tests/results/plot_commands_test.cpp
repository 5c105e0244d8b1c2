// The plot commands of the Output/Results task run on a session without a
// window: the items of the Plots menu with and without the persistent plot,
// the element table scale, the persistent switch, "Basic Geometry", the
// palette's scale buttons, and the stepping from case to case (and mode to
// mode) over a processed-results index written by the generator.
#include "app/results/plot_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/results/deflections.h"
#include "app/results/plot_motion.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/results/unity_ratios.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/shell/file_commands.h"
#include "app/shell/load_commands.h"
#include "app/shell/result_menus.h"
#include "app/views/plot_settings.h"
#include "common/model_names.h"
#include "results_fixture.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;

// Cases 1, 3 and 4 are in the processed-results index, case 2 is not (its
// files exist). Case 1 has element tables and member ratios, case 4 three
// modes.
results_testing::Generated& Cases()
{
    return results_testing::Shared(
        {{1, "--elements 2 --nodes 3 --nsp --etable --ur-flag 5 --ur 5||Ratios|1:0.5,2:0.8"},
         {2, "--elements 2 --nodes 3"},
         {3, "--elements 2 --nodes 3 --nsp"},
         {4, "--elements 2 --nodes 3 --nsp --modal 3"}});
}

class PlotCommandsTest : public drawtest::DrawFixture {
protected:
    PlotCommandsTest() : gen(Cases())
    {
        plot.Wire();
        store.ModelPath = gen.ModelPath();
        store.ModelTitle = "My model";
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 10, 5, 0);
        Element(1, 1, 2);
        Element(2, 2, 3);
        store.AllocLoadTables();
        ShowAll();
        PlaneXY(10);
        session.TaskMode = shell::kTaskOutputResults;
        session.plot.DimensionStressDivisors(store.GeomCount);
        store.AllocResultTables();
        EXPECT_TRUE(OpenResultCase(session, resultsState, 1));
        View().ViewResultCase = 1;
        store.input.SelectMode = shell::kSelectPick;
        // Redraws are counted, then done.
        const auto redraw = session.services.ViewCommand;
        session.services.ViewCommand = [this, redraw](std::int16_t code) {
            ++redraws;
            redraw(code);
        };
    }
    bool Run(const std::string& item) { return shell::RunResultMenuItem(session, item); }
    ResultPlotState& p() { return session.plot; }

    results_testing::Generated& gen;
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
    int redraws = 0;
};

TEST_F(PlotCommandsTest, EveryPlotItemWithAndWithoutThePersistentPlot)
{
    const struct {
        const char* item;
        int kind, item_;
        const char* caption;  // nullptr: the caption is left as it was
        bool legend;
        int shown;  // ResultsShown without the persistent plot
        bool picks;
    } rows[] = {
        {"mnuPLOT(1)", 1, 1, nullptr, false, 2, true},
        {"mnuPLOT(4)", 4, 1, nullptr, false, 2, true},
        {"mnuPLOTS(1)", 1, 2, "Axial Stress", true, 2, true},
        {"mnuPLOTS(3)", 3, 2, "Bending Stress", true, 2, true},
        {"mnuPLOTS(6)", 6, 2, "Von-Mises Stress", true, 2, true},
        {"mnuETable(0)", 5, 1, "X Displacements", false, 2, true},
        {"mnuETable(2)", 5, 3, "Elasto-Plastic Pipe Stresses", false, 2, true},
        {"mnuETable(3)", 5, 4, "Elasto-Plastic Pipe Strains", false, 2, true},
        {"mnuPLOTD(0)", 8, 0, nullptr, false, 1, false},
    };
    g.results.PlotOnDeformedGeom = 1;
    for (int persist : {0, 1}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.item) + " persist " + std::to_string(persist));
            session.plot.PersistPlot = std::int16_t(persist);
            store.view.ResultsShown = 0;
            session.plot.PlotCaption = "before";
            session.plot.LegendView = 5;
            session.DeformedGeomActive = 7;
            session.PickAction = 0;
            session.StatusPrompt = "old";
            ASSERT_TRUE(Run(r.item));
            EXPECT_EQ(View().ViewPlotKind, r.kind);
            EXPECT_EQ(View().ViewPlotItem, r.item_);
            EXPECT_EQ(session.plot.PlotCaption, r.caption != nullptr ? r.caption : "before");
            EXPECT_EQ(session.plot.LegendView, r.legend ? 0 : 5);
            if (persist == 0) {
                EXPECT_EQ(store.view.ResultsShown, r.shown);
                EXPECT_EQ(session.DeformedGeomActive, 1);
                EXPECT_EQ(session.StatusPrompt, r.picks ? "" : "old");
                EXPECT_EQ(session.PickAction, 0);
            } else {
                // The plot goes on the elements picked next; nothing is shown yet.
                EXPECT_EQ(store.view.ResultsShown, 0);
                EXPECT_EQ(session.DeformedGeomActive, r.picks ? 0 : 1);
                EXPECT_EQ(session.PickAction, r.picks ? 70 : 0);
                EXPECT_EQ(session.StatusPrompt, r.picks ? "Pick Elements to Plot" : "old");
            }
        }
    }
}

TEST_F(PlotCommandsTest, ACancelledCaseSelectionStopsEveryPlotItem)
{
    // Without a case selection dialog the open command does nothing, as a
    // cancelled one leaves the view without a case.
    View().ViewResultCase = -1;
    for (const char* item : {"mnuPLOT(2)", "mnuPLOTS(2)", "mnuETable(2)", "mnuPLOTD(0)"}) {
        View().ViewPlotKind = 0;
        ASSERT_TRUE(Run(item));
        EXPECT_EQ(View().ViewPlotKind, 0) << item;
    }
    EXPECT_EQ(redraws, 0);
}

// The case chooser is not modal: a second plot command while it waits is
// refused rather than opening a second chooser, and the first command ends
// with its own chooser's answer, not with the case some other command put
// into the view meanwhile.
TEST_F(PlotCommandsTest, APlotCommandTakesOnlyItsOwnChoosersAnswer)
{
    View().ViewResultCase = -1;
    View().ViewPlotKind = 0;
    int chooserOpened = 0;
    session.services.SelectCase = [&](std::int16_t) {
        if (++chooserOpened == 1) {
            // Plots > Deflections while "Retrieve Processed Results" waits
            // for Plots > Moment; then Cancel in the first chooser.
            EXPECT_TRUE(Run("mnuPLOTD(0)"));
            session.DialogMode = -1;
            return false;
        }
        View().ViewResultCase = 1;
        return true;
    };
    const std::size_t said = prompter.Messages().size();
    ASSERT_TRUE(Run("mnuPLOT(3)"));
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_EQ(View().ViewPlotKind, 0);
    EXPECT_EQ(View().ViewResultCase, -1);
    EXPECT_EQ(redraws, 0);
    ASSERT_EQ(prompter.Messages().size(), said + 1);
    EXPECT_EQ(prompter.Messages().back(), shell::kChooserOpen);
    EXPECT_FALSE(session.ChoosingResultCase);
}

TEST_F(PlotCommandsTest, ADialogCancelledEarlierStopsNoPlotItem)
{
    // What a chooser cancelled before leaves behind; the view shows case 1.
    for (const char* item : {"mnuPLOT(3)", "mnuPLOTS(2)", "mnuETable(0)"}) {
        session.DialogMode = -1;
        View().ViewPlotKind = 0;
        store.view.ResultsShown = 0;
        ASSERT_TRUE(Run(item));
        EXPECT_NE(View().ViewPlotKind, 0) << item;
        EXPECT_EQ(store.view.ResultsShown, 2) << item;
    }
}

TEST_F(PlotCommandsTest, ElementTableScaleIsEightPerCentOfTheWidth)
{
    g.TargetActiveView();
    const double w = g.ScaleWidth();
    const double vs = View().ViewScale;
    // Stresses: fields 3 and 7 of the binary table, largest 2 + 0.7.
    ASSERT_TRUE(Run("mnuETable(2)"));
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, float(0.08 * w / 2.7f / vs));
    const double vs2 = View().ViewScale;
    EXPECT_EQ(session.plot.ETableCase, 1);
    // Strains: fields 4 and 8, times the divisor and 100 (the surface's
    // width and the view's scale as the redraw of the first plot left them).
    store.view.LabelUnitDivisor = 1000;
    const double w2 = g.ScaleWidth();
    ASSERT_TRUE(Run("mnuETable(3)"));
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, float(0.08 * w2 / (2.8f * 1000 * 100) / vs2));

    // Case 3 has no table: it is told, the values are zero and the scale stays.
    store.AllocResultTables();
    ASSERT_TRUE(OpenResultCase(session, resultsState, 3));
    View().ViewResultCase = 3;
    g.results.DeflectionScale = 0.25f;
    prompter = {};
    ASSERT_TRUE(Run("mnuETable(2)"));
    EXPECT_EQ(g.results.DeflectionScale, 0.25f);
    EXPECT_FALSE(prompter.Messages().empty());
}

TEST_F(PlotCommandsTest, PersistentSwitchKeepsBothMarksEqualAndDoesNotRedraw)
{
    session.controls.Declare("mnuPersist(0)", "Persistant Plot Switch");
    session.controls.Declare("mnuPersFe(0)", "Persistant Plot Switch");
    session.controls.Check("mnuPersist(0)", true);
    session.controls.Check("mnuPersFe(0)", true);
    g.results.ContourKeepRange = 1;
    store.view.ResultsShown = 2;
    const struct {
        const char* item;
        std::int16_t persist;
        bool checked;
        std::int16_t keepRange;
    } steps[] = {
        {"mnuPersist(0)", 1, false, 1},  // from Plots: the range switch is left alone
        {"mnuPersFe(0)", 0, true, 1},    // checking does not touch it either
        {"mnuPersFe(0)", 1, false, 0},   // unchecking from FE-Plots clears it
        {"mnuPersist(0)", 0, true, 0},
    };
    for (const auto& st : steps) {
        ASSERT_TRUE(Run(st.item));
        EXPECT_EQ(session.plot.PersistPlot, st.persist) << st.item;
        EXPECT_EQ(session.controls.Checked("mnuPersist(0)"), st.checked);
        EXPECT_EQ(session.controls.Checked("mnuPersFe(0)"), st.checked);
        EXPECT_EQ(g.results.ContourKeepRange, st.keepRange);
        EXPECT_EQ(store.view.ResultsShown, 0);
    }
    EXPECT_EQ(redraws, 0);
}

TEST_F(PlotCommandsTest, BasicGeometryFromThePaletteAlsoClearsTheDeformedGeometry)
{
    for (const bool palette : {false, true}) {
        View().ViewPlotKind = 3;
        session.ContourOnDeformed = 1;
        session.DeformedGeomActive = 1;
        redraws = 0;
        if (palette) {
            shell::ResultPaletteClick(session, 4);
        } else {
            ASSERT_TRUE(Run("mnuPersFe(1)"));
        }
        EXPECT_EQ(View().ViewPlotKind, 0);
        EXPECT_EQ(session.ContourOnDeformed, 0);
        EXPECT_EQ(session.DeformedGeomActive, palette ? 0 : 1);
        EXPECT_EQ(redraws, 1);
    }
}

TEST_F(PlotCommandsTest, PaletteScaleButtonsByKind)
{
    ResultPlotState& p = session.plot;
    auto reset = [&] {
        p.AxialForceScale = p.ShearForceScale = p.MomentScale = p.TorsionScale = 1;
        p.StressDiagramScale = p.VectorScale = 1;
        g.results.DeflectionScale = 1;
    };
    auto press = [&](int kind, int item, int button) {
        View().ViewPlotKind = std::int16_t(kind);
        View().ViewPlotItem = std::int16_t(item);
        redraws = 0;
        shell::ResultPaletteClick(session, button);
        EXPECT_EQ(redraws, 1) << kind;
    };
    // ">>" on an axial stress diagram doubles the stress scale alone.
    reset();
    press(1, 2, 6);
    EXPECT_EQ(p.AxialForceScale, 1);
    EXPECT_EQ(p.StressDiagramScale, 2);
    press(1, 2, 7);
    press(1, 2, 7);
    EXPECT_EQ(p.AxialForceScale, 1);
    EXPECT_EQ(p.StressDiagramScale, 0.5f);
    // Each kind its own scale.
    const struct {
        int kind;
        float* scale;
    } kinds[] = {{2, &p.ShearForceScale},
                 {3, &p.MomentScale},
                 {4, &p.TorsionScale},
                 {5, &g.results.DeflectionScale},
                 {8, &g.results.DeflectionScale},
                 {11, &p.VectorScale},
                 {12, &p.VectorScale}};
    for (const auto& k : kinds) {
        reset();
        press(k.kind, 1, 6);
        EXPECT_EQ(*k.scale, 2) << k.kind;
    }
    // Mode shapes and contours only redraw, whatever their item.
    for (int kind : {10, 20, 25}) {
        reset();
        press(kind, 2, 6);
        for (float s : {p.AxialForceScale, p.ShearForceScale, p.MomentScale, p.TorsionScale,
                        p.StressDiagramScale, p.VectorScale, g.results.DeflectionScale}) {
            EXPECT_EQ(s, 1) << kind;
        }
    }
    // Unity ratios: the lower limit moves by 0.05 and never below 0.
    p.URPlotLowerLimit = 0.03f;
    press(9, 0, 6);
    EXPECT_FLOAT_EQ(p.URPlotLowerLimit, 0.08f);
    EXPECT_EQ(p.URDrawLowerLimit, p.URPlotLowerLimit);
    press(9, 0, 7);
    press(9, 0, 7);
    EXPECT_EQ(p.URPlotLowerLimit, 0);
    EXPECT_EQ(p.URDrawLowerLimit, 0);
    // Labels and axes.
    press(1, 1, 0);
    EXPECT_EQ(p.ShowMagnitudes, 1);
    for (int want : {1, 2, 0}) {
        press(1, 1, 1);
        EXPECT_EQ(p.DiagramAxis, want);
    }
}

// ">>" and "<<" move the drawn scale and the user's factor on it together:
// the caption shows the factor, the settings dialog is told, and its OK
// draws factor x automatic scale, which is the scale the buttons left.
TEST_F(PlotCommandsTest, PaletteScaleIsTheFactorTheCaptionAndTheSettingsShow)
{
    ResultPlotState& p = session.plot;
    int dialogTold = 0;
    plot.painters.UpdateLineDialog = [&dialogTold] { ++dialogTold; };
    const struct {
        int kind, item;
        std::size_t factor;
        float* scale;
        const char* caption;
    } rows[] = {
        {1, 1, 1, &p.AxialForceScale, "Axial Force Sc 2.0  Max ="},
        {2, 1, 3, &p.ShearForceScale, "Shear Force Sc 2.0  Max ="},
        {3, 1, 4, &p.MomentScale, "Moment Sc 2.0  Max ="},
        {4, 1, 2, &p.TorsionScale, "Torsion Sc 2.0  Max ="},
        {5, 1, 0, &g.results.DeflectionScale, "X Displacements Sc 2.0  Max ="},
        {8, 0, 0, &g.results.DeflectionScale, "Deflections Sc 2.0  Max ="},
        {3, 2, 5, &p.StressDiagramScale, "Bending Stress Sc 2.0  Max ="},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        p.PlotScales = {0.5f, 4, 8, 16, 32, 64};
        p.PlotScaleFactors = {1, 1, 1, 1, 1, 1};
        ASSERT_EQ(views::ApplyLineSettings(session, g.results, views::LoadLineSettings(session, g.results)),
                  "");
        const float base = p.PlotScales[r.factor];
        ASSERT_EQ(*r.scale, base);
        View().ViewPlotKind = std::int16_t(r.kind);
        View().ViewPlotItem = std::int16_t(r.item);
        dialogTold = 0;
        for (int button : {6, 6, 7}) {
            shell::ResultPaletteClick(session, button);
        }
        EXPECT_EQ(*r.scale, 2 * base);
        EXPECT_EQ(p.PlotScaleFactors[r.factor], 2);
        EXPECT_EQ(dialogTold, 3);
        const std::string caption = PlotCaptionText(plot.CurrentCaptionInputs()).Text;
        EXPECT_EQ(caption.rfind(r.caption, 0), 0u) << caption;
        // The settings show the factor, and their OK keeps the drawn scale.
        const views::LineSettingsForm shown = views::LoadLineSettings(session, g.results);
        EXPECT_EQ(shown.scale[r.factor], "2");
        EXPECT_EQ(views::ApplyLineSettings(session, g.results, shown), "");
        EXPECT_EQ(*r.scale, 2 * base);
    }
}

// Every kind and item: ">>" doubles the drawn scale and the factor of the one
// line plot settings factor the table names for it, and nothing else; the
// caption shows that factor, the settings dialog is told, and a plot drawn
// at no factor says there is no diagram to enlarge.
TEST_F(PlotCommandsTest, PaletteScaleFollowsTheFactorTableOverEveryKindAndItem)
{
    ResultPlotState& p = session.plot;
    int dialogTold = 0;
    plot.painters.UpdateLineDialog = [&dialogTold] { ++dialogTold; };
    float* const drawn[6] = {&g.results.DeflectionScale, &p.AxialForceScale, &p.TorsionScale,
                             &p.ShearForceScale,         &p.MomentScale,     &p.StressDiagramScale};
    std::vector<std::int16_t> kinds;
    for (std::int16_t k = 0; k <= 30; ++k) {
        kinds.push_back(k);
    }
    for (const std::int16_t kind : kinds) {
        for (std::int16_t item = 0; item <= 5; ++item) {
            const std::string what = "kind " + std::to_string(kind) + " item " + std::to_string(item);
            for (float* d : drawn) {
                *d = 1;
            }
            p.VectorScale = 1;
            p.URPlotLowerLimit = p.URDrawLowerLimit = 0.5f;
            p.PlotScaleFactors = {1, 1, 1, 1, 1, 1};
            View().ViewPlotKind = kind;
            View().ViewPlotItem = item;
            dialogTold = 0;
            shell::ResultPaletteClick(session, 6);
            const int factor = PlotFactorIndex(kind, item);
            for (int i = 0; i < 6; ++i) {
                const float want = i == factor ? 2.0f : 1.0f;
                EXPECT_EQ(*drawn[i], want) << what << " scale " << i;
                EXPECT_EQ(p.PlotScaleFactors[std::size_t(i)], want) << what << " factor " << i;
            }
            const bool vectors = kind == 11 || kind == 12;
            EXPECT_EQ(p.VectorScale, vectors ? 2.0f : 1.0f) << what;
            const bool scaled = factor >= 0 || vectors || kind == 9;
            EXPECT_EQ(dialogTold, scaled ? 1 : 0) << what;
            EXPECT_EQ(session.StatusPrompt, scaled ? "" : "No diagram to enlarge") << what;
            if (factor >= 0 && kind != 8 && item != 5) {
                // The diagram's own factor is the one its caption shows (an
                // element table names its column instead).
                const std::string caption = PlotCaptionText(plot.CurrentCaptionInputs()).Text;
                const bool shown = caption.find(" Sc 2.0") != std::string::npos ||
                                   (item >= 3 && caption.find(" Sc2.0") != std::string::npos);
                EXPECT_TRUE(shown) << what << ": " << caption;
            }
        }
    }
    // The table itself: forces, X displacements, stresses and deflected shapes.
    EXPECT_EQ(PlotFactorIndex(1, 1), 1);
    EXPECT_EQ(PlotFactorIndex(2, 1), 3);
    EXPECT_EQ(PlotFactorIndex(3, 1), 4);
    EXPECT_EQ(PlotFactorIndex(4, 1), 2);
    EXPECT_EQ(PlotFactorIndex(5, 1), 0);
    EXPECT_EQ(PlotFactorIndex(5, 2), 5);
    EXPECT_EQ(PlotFactorIndex(6, 2), 5);
    EXPECT_EQ(PlotFactorIndex(6, 1), -1);
    EXPECT_EQ(PlotFactorIndex(8, 0), 0);
    EXPECT_EQ(PlotFactorIndex(10, 1), -1);
    EXPECT_EQ(PlotFactorIndex(11, 1), -1);
    EXPECT_EQ(PlotFactorIndex(20, 0), -1);
}

// A press or a step that can do nothing says so on the status line; the
// next one that acts takes the notice away.
TEST_F(PlotCommandsTest, NothingToScaleOrStepToIsSaidOnTheStatusLine)
{
    View().ViewPlotKind = 0;
    shell::ResultPaletteClick(session, 6);
    EXPECT_EQ(session.StatusPrompt, "No diagram to enlarge");
    shell::ResultPaletteClick(session, 7);
    EXPECT_EQ(session.StatusPrompt, "No diagram to reduce");
    EXPECT_EQ(plot.Commands().Notice(), "No diagram to reduce");
    View().ViewPlotKind = 3;
    View().ViewPlotItem = 1;
    shell::ResultPaletteClick(session, 6);
    EXPECT_EQ(session.StatusPrompt, "");
    EXPECT_EQ(plot.Commands().Notice(), "");

    const struct {
        int from, direction;
        const char* status;
    } steps[] = {
        {4, 1, "No result case above 4"},
        {4, 0, ""},
        {1, 0, "No result case below 1"},
        {1, 1, ""},
    };
    for (const auto& st : steps) {
        View().ViewResultCase = std::int16_t(st.from);
        shell::StepCase(session, st.direction);
        EXPECT_EQ(session.StatusPrompt, st.status) << st.from << " " << st.direction;
    }
    // Another command's prompt stays when a step acts.
    View().ViewResultCase = 4;
    shell::StepCase(session, 1);
    session.SetStatus("Pick Element");
    shell::StepCase(session, 0);
    EXPECT_EQ(session.StatusPrompt, "Pick Element");

    prompter.QueueText("4");
    prompter.QueueText("1");
    ASSERT_TRUE(Run("mnuPLOTD(1)"));
    shell::StepCase(session, 0);
    EXPECT_EQ(session.StatusPrompt, "No mode below 1");
    for (int k = 0; k < 3; ++k) {
        shell::StepCase(session, 1);
    }
    EXPECT_EQ(session.StatusPrompt, "No mode above 3");
}

TEST_F(PlotCommandsTest, SteppingSkipsUnflaggedCasesAndStopsAtBothEnds)
{
    View().ViewPlotKind = 3;
    View().ViewPlotItem = 1;
    p().MomentScale = 0.125f;
    const struct {
        int from, direction, to;
    } steps[] = {
        {1, 1, 3},                          // case 2 is not in the index
        {3, 1, 4},   {4, 1, 4},             // the last case: nothing changes
        {4, 0, 3},   {3, 0, 1}, {1, 0, 1},  // no case below 1 in the index
        {-1, 0, -1},                        // a view without a case steps up only
        {-1, 1, 1},
    };
    for (const auto& st : steps) {
        View().ViewResultCase = std::int16_t(st.from);
        shell::StepCase(session, st.direction);
        EXPECT_EQ(View().ViewResultCase, st.to) << st.from << " " << st.direction;
    }
    // Stepping keeps kind, item and scales, and the model its title.
    EXPECT_EQ(View().ViewPlotKind, 3);
    EXPECT_EQ(View().ViewPlotItem, 1);
    EXPECT_EQ(p().MomentScale, 0.125f);
    EXPECT_EQ(store.ModelTitle, "My model");
    EXPECT_EQ(View().ViewCaseTitle.substr(0, 16), "Processed case 1");
}

TEST_F(PlotCommandsTest, SteppingAModePlotStaysWithinItsModes)
{
    prompter.QueueText("4");
    prompter.QueueText("1");
    ASSERT_TRUE(Run("mnuPLOTD(1)"));
    ASSERT_EQ(View().ViewPlotKind, 10);
    ASSERT_EQ(plot.Shapes().ModeCount, 3);
    const struct {
        int direction, mode;
    } steps[] = {{0, 1}, {1, 2}, {1, 3}, {1, 3}, {0, 2}};
    for (const auto& st : steps) {
        shell::StepCase(session, st.direction);
        EXPECT_EQ(session.ModeNumber, st.mode);
    }
    EXPECT_EQ(View().ViewResultCase, 1);  // the case stays
}

TEST_F(PlotCommandsTest, SteppingAContourPlotTakesOffsetLevelsOfTheOneFunction)
{
    // Element 2 a shell whose contour values run from 2 to 12.
    Fe(2, 41, {1, 2, 3});
    plot.painters.DrawStressContours = [this](std::int16_t, std::int16_t) {
        g.results.ContourMin = std::min(g.results.ContourMin, 2.0f);
        g.results.ContourMax = std::max(g.results.ContourMax, 12.0f);
    };
    store.view.ResultsShown = 2;
    View().ViewPlotKind = 20;
    store.view.ContourAutoScale = 1;
    session.plot.ContourOffsetLimits = 1;
    session.colours.ContourCount = 5;
    session.plot.LegendMin = 0;
    session.plot.LegendMax = 1;
    session.plot.ContourLevels = {};
    shell::StepCase(session, 1);
    ASSERT_EQ(View().ViewResultCase, 3);
    EXPECT_EQ(session.plot.LegendMin, 2);
    EXPECT_EQ(session.plot.LegendMax, 12);
    std::array<float, 21> want{};
    float tolerance = 0;
    ComputeContourLevels(session.plot.LegendMin, session.plot.LegendMax, 5, true, want, tolerance);
    EXPECT_EQ(session.plot.ContourLevels, want);
    EXPECT_LT(want[0], session.plot.LegendMin);  // the offset holds on the stepped case
}

TEST_F(PlotCommandsTest, SteppingAUnityRatioViewReloadsOrSaysThereAreNone)
{
    View().ViewPlotKind = 9;
    session.plot.DesignCodeType = 5;
    View().ViewResultCase = 0;
    shell::StepCase(session, 1);
    ASSERT_EQ(View().ViewResultCase, 1);
    EXPECT_EQ(session.plot.URCaseText, "Result Case  1");
    EXPECT_EQ(session.plot.URCaseDescription, "Processed case 1");
    EXPECT_FLOAT_EQ(plot.Ratios().Ratio(2), 0.8f);
    EXPECT_TRUE(prompter.Messages().empty());
    // Case 3 has no ratios: told, and the ratios read before stay.
    shell::StepCase(session, 1);
    ASSERT_EQ(View().ViewResultCase, 3);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"No URs for this Case"});
    EXPECT_FLOAT_EQ(plot.Ratios().Ratio(2), 0.8f);
    EXPECT_EQ(session.plot.URCaseText, "Result Case  1");
}

TEST_F(PlotCommandsTest, AutoprintPrintsEveryStepWithoutTheCaptionPrompt)
{
    store.view.AutoPrintScrolling = 1;
    std::vector<bool> prompts;
    session.services.PrintGraphics = [&] {
        prompts.push_back(session.controls.Checked(shell::kCaptionPromptSwitch));
        session.controls.Check(shell::kCaptionPromptSwitch, true);  // as a user would tick it again
    };
    session.controls.Check(shell::kCaptionPromptSwitch, true);
    shell::StepCase(session, 1);
    shell::StepCase(session, 1);
    shell::StepCase(session, 1);  // no further case: nothing printed
    EXPECT_EQ(prompts, (std::vector<bool>{false, false}));
}

// The printed page states what its view shows: for every plot kind, after
// the palette's scale buttons, the title block's caption line is the line
// the screen wrote, and its heading names the case the window's title names.
TEST_F(PlotCommandsTest, ThePrintedPageReadsAsTheScreen)
{
    std::unique_ptr<gfx::Recorder> page;
    g.OpenPrinter = drawtest::RecorderPrinter(page);
    drawtest::WriteSaveStamp(store.ModelPath);
    const auto onPage = [&](const std::string& text) {
        const std::vector<std::string> t = drawtest::RecordedTexts(*page);
        return std::find(t.begin(), t.end(), text) != t.end();
    };
    struct Row {
        const char* what;
        std::function<void()> show;
        std::vector<int> palette;  // 6 ">>", 7 "<<"
        const char* heading;       // nullptr: none
    };
    const auto run = [this](const char* item) { return [this, item] { ASSERT_TRUE(Run(item)); }; };
    const auto ratios = [this] {
        // The ratios of case 1 from a results SET of the design dialog.
        View().ViewPlotKind = 9;
        session.plot.DesignCodeType = 5;
        View().ViewResultCase = 0;
        shell::StepCase(session, 1);
        session.plot.URCaseText = "Results SET 5";
        session.DialogFileName = "EC3 Members";
        store.LoadDesc = "not the plot's";
        store.view.ResultsShown = 2;
    };
    const auto mode = [this] {
        prompter.QueueText("4");
        prompter.QueueText("2");
        ASSERT_TRUE(Run("mnuPLOTD(1)"));
        store.view.ResultsShown = 2;
    };
    const Row rows[] = {
        {"moment diagram", run("mnuPLOT(3)"), {}, "Results Case  1 Processed case 1"},
        {"moment diagram >> << <<", run("mnuPLOT(3)"), {6, 7, 7}, "Results Case  1 Processed case 1"},
        {"torsion diagram >>", run("mnuPLOT(4)"), {6}, "Results Case  1 Processed case 1"},
        {"axial stress <<", run("mnuPLOTS(1)"), {7}, "Results Case  1 Processed case 1"},
        {"X displacements >>", run("mnuETable(0)"), {6}, "Results Case  1 Processed case 1"},
        {"deflections >> >>", run("mnuPLOTD(0)"), {6, 6}, "Results Case  1 Processed case 1"},
        {"reactions", run("mnuReactDraw(6)"), {}, "Results Case  1 Processed case 1"},
        {"reactions >> << <<", run("mnuReactDraw(6)"), {6, 7, 7}, "Results Case  1 Processed case 1"},
        {"couples >>", run("mnuSFDir(7)"), {6}, "Results Case  1 Processed case 1"},
        {"unity ratios of a SET", ratios, {}, nullptr},
        {"unity ratios >>", ratios, {6}, nullptr},
        {"mode 2 of modal case 4", mode, {}, "Results Case  4 Processed case 4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store.view.ResultsShown = 0;
        View().ViewResultCase = 1;
        View().ViewCaseTitle = "Processed case 1";
        p().PlotScaleFactors = {1, 1, 1, 1, 1, 1};
        r.show();
        for (const int button : r.palette) {
            shell::ResultPaletteClick(session, button);
        }
        g.ViewCommand(0);
        const std::string screen = p().LastPlotCaption;
        ASSERT_FALSE(screen.empty());
        page.reset();
        g.PrintGraphics();
        ASSERT_TRUE(page);
        EXPECT_TRUE(onPage(screen)) << screen;
        if (r.heading != nullptr) {
            EXPECT_TRUE(onPage(r.heading)) << r.heading;
        }
        // The screen's line is not changed by the print.
        g.ViewCommand(0);
        EXPECT_EQ(p().LastPlotCaption, screen);
    }
}

// The page's picture and its title block come from one reading of the
// results: a results file rewritten after the screen's draw prints its new
// figures, under a caption of the same figures.
TEST_F(PlotCommandsTest, APrintAfterTheResultsChangeNamesTheNewFigures)
{
    std::unique_ptr<gfx::Recorder> page;
    g.OpenPrinter = drawtest::RecorderPrinter(page);
    drawtest::WriteSaveStamp(store.ModelPath);
    ASSERT_TRUE(Run("mnuPLOT(3)"));
    const std::string before = p().LastPlotCaption;
    ASSERT_NE(before.find("in Elem"), std::string::npos) << before;

    // Every end force of the case doubled on disc, as a re-run at twice the
    // load writes them; the file is put back afterwards.
    const std::string file = common::ModelFile(store.ModelPath, ".F1");
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct PutBack {
        std::string file, bytes;
        ~PutBack() { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }
    } putBack{file, bytes};
    const std::size_t forces = std::size_t(gen.Of(1).Whole("LengthsAt") - 1) + 4 * 2;
    std::string doubled = bytes;
    for (std::size_t at = forces; at < forces + 4 * 18 * 2; at += 4) {
        float v = 0;
        std::memcpy(&v, doubled.data() + at, 4);
        v *= 2;
        std::memcpy(doubled.data() + at, &v, 4);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << doubled;

    g.PrintGraphics();
    ASSERT_TRUE(page);
    const std::vector<std::string> texts = drawtest::RecordedTexts(*page);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), before), texts.end()) << before;
    // The screen drawn now reads the file the page read, and says the same.
    g.ViewCommand(0);
    const std::string after = p().LastPlotCaption;
    EXPECT_NE(after, before);
    EXPECT_NE(std::find(texts.begin(), texts.end(), after), texts.end()) << after;
}

}  // namespace

namespace {

TEST_F(PlotCommandsTest, ThePersistentPlotDrawsOnAChosenElementWhateverItsKind)
{
    for (const int kind : {1, 8}) {
        View().ViewPlotKind = std::int16_t(kind);
        View().ViewPlotItem = std::int16_t(kind == 8 ? 0 : 1);
        store.view.ResultsShown = std::int16_t(kind == 8 ? 1 : 2);
        session.ViewCommand(0);  // the case's file opened, as after a redraw
        store.view.ResultsShown = 0;
        canvas.Clear();
        plot.DrawPlotOnElement(1);
        EXPECT_FALSE(canvas.OfKind("line").empty()) << kind;
        EXPECT_FALSE(canvas.OfKind("text").empty()) << kind;  // the caption line
    }
}

}  // namespace
