#include "app/shell/result_menus.h"

#include <utility>

#include "app/results/fe_contours.h"
#include "app/results/plot_commands.h"
#include "app/results/vectors.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "app/shell/file_commands.h"
#include "app/shell/group_commands.h"

namespace shell {

namespace {

constexpr const char* kVectorCaptions[8] = {"X Force",  "Y Force",  "Z Force",       "X Moment",
                                            "Y Moment", "Z Moment", "X, Y, Z Force", "X, Y, Z Moment"};

template <std::int16_t Kind, int Index>
void VectorItem(Session& s)
{
    VectorPlotCommand(s, Kind, Index);
}

template <std::int16_t Kind, int... I>
void AddVectorItems(std::vector<MenuItem>& items, const char* name, const char* submenu,
                    std::integer_sequence<int, I...>)
{
    (items.push_back({"mnuRESULTS", Indexed(name, I), kVectorCaptions[I], submenu, VectorItem<Kind, I>}),
     ...);
}

// The items of "&FE-Plots" in menu order, plot kinds 20 to 30.
constexpr const char* kFeContourCaptions[11] = {
    "Sx-Direct",    "Sy-Direct",    "Sz-Direct",    "Sxy-Shear",        "Syz-Shear", "Sxz-Shear",
    "S1-Principal", "S2-Principal", "S3-Principle", "Stress Intensity", "Von-Mises"};

template <int Index>
void FeContourItem(Session& s)
{
    FeContourCommand(s, Index);
}

template <int... I>
void AddFeContourItems(std::vector<MenuItem>& items, std::integer_sequence<int, I...>)
{
    (items.push_back({"mnuFEF", Indexed(kFeContourItems, I), kFeContourCaptions[I], "", FeContourItem<I>}),
     ...);
}

// The end of a plot command: the pick of the elements of a persistent plot,
// or the view redrawn with the plot.
void DrawOrPick(Session& s)
{
    if (s.plot.PersistPlot != 0) {
        s.PickAction = 70;
        s.SelectEntity = 2;
        const std::int16_t method = s.store.input.SelectMode;
        if (method == kSelectLabel || method == kSelectGroup) {
            ShowRangeDialog(s);
            if (s.SelectionActive != 1) {
                return;  // the range was cancelled: nothing is selected
            }
        }
        PromptGroupPick(s);
        return;
    }
    s.store.view.ResultsShown = 2;
    s.ViewCommand(0);
    s.PickAction = 0;
    s.SetStatus("");
    s.ControlsChanged();
}

// "UR (Unity Ratios)": the unity ratio plot in the view, its settings
// through the unity ratio plot dialog. The dialog closed without a plot
// leaves the view with the plot it had.
void UnityRatioPlot(Session& s)
{
    const std::int16_t shown = s.store.view.ResultsShown;
    const std::size_t view = std::size_t(s.CurView);
    const std::int16_t kind = s.views.at(view).ViewPlotKind;
    const std::string caption = s.plot.PlotCaption;
    if (s.plot.PersistPlot == 0) {
        s.store.view.ResultsShown = 3;
    }
    s.UpdateStatusBar();
    s.views.at(std::size_t(s.CurView)).ViewPlotKind = 9;
    if (s.services.StopAnimation) {
        s.services.StopAnimation();
    }
    if (!s.ShowForm("frmURPLOT", "The unity ratio plot dialog")) {
        s.store.view.ResultsShown = shown;
        s.views.at(view).ViewPlotKind = kind;
        s.plot.PlotCaption = caption;
        s.UpdateStatusBar();
    }
}

// ---- the force, stress, element table and deflection items ---------------------------------

// The case the view shows, chosen first when it has none: false when the
// choice is cancelled now or brings no readable case. What the chooser
// answered counts, not what the view holds once it returns (another
// command may have put a case there meanwhile); nor does what an earlier
// dialog left behind (a cancelled chooser's DialogMode).
bool ViewHasCase(Session& s)
{
    if (s.views.at(std::size_t(s.CurView)).ViewResultCase == -1) {
        return ChooseResultCase(s);
    }
    return s.views.at(std::size_t(s.CurView)).ViewResultCase >= 0;
}

// A plot item of "&Plots": the case chosen first when the view has none,
// the plot set up on the result side, then the view redrawn or the
// elements of a persistent plot picked.
void PlotItemCommand(Session& s, const std::string& item)
{
    if (!ViewHasCase(s)) {
        return;
    }
    if (s.RunOperation(results::PlotOperation(item), "Result plots")) {
        DrawOrPick(s);
    }
}

// An item whose result side does all (switches, settings, motion).
void ResultSideItem(Session& s, const std::string& item, const char* what)
{
    s.RunOperation(results::PlotOperation(item), what);
}

template <int Index>
void ForceItem(Session& s)
{
    PlotItemCommand(s, Indexed("mnuPLOT", Index));
}

template <int Index>
void StressItem(Session& s)
{
    PlotItemCommand(s, Indexed("mnuPLOTS", Index));
}

template <int Index>
void ElementTableItem(Session& s)
{
    PlotItemCommand(s, Indexed("mnuETable", Index));
}

// "Deflections" takes the case first (and stops without one); the mode
// shapes ask for theirs.
template <int Index>
void DeflectionItem(Session& s)
{
    if (Index == 0 && !ViewHasCase(s)) {
        return;
    }
    ResultSideItem(s, Indexed("mnuPLOTD", Index), "Deflected and mode shapes");
}

template <int Index>
void PersistItem(Session& s)
{
    ResultSideItem(s, Indexed("mnuPersist", Index), "Persistent plots");
}

template <int Index>
void PersFeItem(Session& s)
{
    ResultSideItem(s, Indexed("mnuPersFe", Index), "Persistent plots");
}

template <int Index>
void TimeItem(Session& s)
{
    ResultSideItem(s, Indexed("mnuTime", Index), Index == 0 ? "Time History" : "Disp Vectors");
}

void AddPlotItems(std::vector<MenuItem>& items)
{
    const char* plots = "mnuRESULTS";
    items.push_back({plots, Indexed("mnuPLOT", 1), "Axial Force", "", ForceItem<1>});
    items.push_back({plots, Indexed("mnuPLOT", 2), "Shear Force", "", ForceItem<2>});
    items.push_back({plots, Indexed("mnuPLOT", 3), "Moment", "", ForceItem<3>});
    items.push_back({plots, Indexed("mnuPLOT", 4), "Torsion", "", ForceItem<4>});
    using Run = void (*)(Session&);
    const Run stress[] = {StressItem<1>, StressItem<2>, StressItem<3>,
                          StressItem<4>, StressItem<5>, StressItem<6>};
    for (int i = 1; i <= 6; ++i) {
        items.push_back({plots, Indexed("mnuPLOTS", i), results::StressItemCaption(i), "", stress[i - 1]});
    }
    const std::pair<int, Run> tables[] = {{0, ElementTableItem<0>},
                                          {2, ElementTableItem<2>},
                                          {3, ElementTableItem<3>},
                                          {4, ElementTableItem<4>}};
    for (const auto& [i, run] : tables) {
        items.push_back({plots, Indexed("mnuETable", i), results::ElementTableCaption(i), "", run});
    }
    items.push_back(
        {plots, Indexed("mnuPLOTD", 0), "Deflections", "", DeflectionItem<0>, nullptr, false, true});
    items.push_back({plots, Indexed("mnuPLOTD", 1), "Vibration Modes", "", DeflectionItem<1>});
    items.push_back({plots, Indexed("mnuPLOTD", 2), "Buckling Modes", "", DeflectionItem<2>});
    items.push_back({plots, kAnimateDisplacements, "Animate Displacements", "",
                     [](Session& s) { ResultSideItem(s, kAnimateDisplacements, "Animate Displacements"); },
                     nullptr, true});
    items.push_back({plots, kAnimateResults, "Animate Results (Scan)", "",
                     [](Session& s) { ResultSideItem(s, kAnimateResults, "Animate Results (Scan)"); }});
    items.push_back({plots, Indexed(kTimeItems, 0), "Time History", "", TimeItem<0>});
    items.push_back({plots, Indexed(kTimeItems, 1), "Disp Vectors", "", TimeItem<1>});
    items.push_back(
        {plots, Indexed("mnuPersist", 0), "Persistant Plot Switch", "", PersistItem<0>, nullptr, true, true});
    items.push_back({plots, Indexed("mnuPersist", 1), "Basic Geometry", "", PersistItem<1>});
    items.push_back({plots, Indexed("mnuSCALE", 0), "Line Diagram Settings", "Settings",
                     [](Session& s) { s.ShowForm("frmSCALE", "Line Plot Settings"); }});
    items.push_back({plots, Indexed("mnuSCALE", 1), "Contour Settings", "Settings",
                     [](Session& s) { s.ShowForm("frmContour", "The contour settings dialog"); }});
    items.push_back({"mnuFEF", Indexed("mnuPersFe", 0), "Persistant Plot Switch", "", PersFeItem<0>, nullptr,
                     true, true});
    items.push_back({"mnuFEF", Indexed("mnuPersFe", 1), "Basic Geometry", "", PersFeItem<1>});
}

std::vector<MenuItem> BuildResultItems()
{
    std::vector<MenuItem> items;
    AddVectorItems<results::kReactionVectorKind>(items, kReactionVectorItems, "Reaction Forces & Moments",
                                                 std::make_integer_sequence<int, 8>{});
    AddVectorItems<results::kCoupleVectorKind>(items, kCoupleVectorItems, "Couple Forces & Moments",
                                               std::make_integer_sequence<int, 8>{});
    items.push_back({"mnuRESULTS", kUnityRatioPlot, "UR (Unity Ratios)", "", UnityRatioPlot});
    AddFeContourItems(items, std::make_integer_sequence<int, 11>{});
    items.push_back({"mnuRESULTS", kStressContourSwitch, "Stress Contour Plot Switch", "",
                     StressContourSwitch, nullptr, true});
    AddPlotItems(items);
    return items;
}

}  // namespace

const std::vector<MenuItem>& ResultMenuItems()
{
    static const std::vector<MenuItem> items = BuildResultItems();
    return items;
}

bool RunResultMenuItem(Session& s, const std::string& name)
{
    return RunMenuItem(ResultMenuItems(), s, name);
}

void VectorPlotCommand(Session& s, std::int16_t kind, int index)
{
    const bool hasCase = ViewHasCase(s);
    if (s.services.StopAnimation) {
        s.services.StopAnimation();
    }
    // A case selection cancelled now stops here; so does a case whose
    // results could not be read, which is not brought into the view.
    if (!hasCase) {
        return;
    }
    views::ViewRecord& view = s.views.at(std::size_t(s.CurView));
    const std::string what = index >= 4 ? "Vector plots of moments" : "Vector plots of forces";
    if (!s.RunOperation(results::VectorPlotOperation(kind, index), what) || view.ViewPlotKind != kind ||
        s.plot.VectorComponent != index + 1) {
        return;  // the results side has told why
    }
    DrawOrPick(s);
}

void FeContourCommand(Session& s, int index)
{
    if (index < 0 || index > results::kLastContourKind - results::kFirstContourKind) {
        return;
    }
    // No case chosen, or one whose results could not be read: nothing changes.
    if (!ViewHasCase(s)) {
        return;
    }
    views::ViewRecord& view = s.views.at(std::size_t(s.CurView));
    if (s.services.StopAnimation) {
        s.services.StopAnimation();
    }
    s.plot.PlotCaption = kFeContourCaptions[index];
    if (!s.RunOperation(results::FeContourOperation(index), "Contour plots") ||
        view.ViewPlotKind != results::kFirstContourKind + index) {
        return;  // the results side has told why
    }
    DrawOrPick(s);
}

void StressContourSwitch(Session& s)
{
    s.controls.Check(kStressContourSwitch, !s.controls.Checked(kStressContourSwitch));
    s.RunOperation(results::kStressContourSwitchOperation, "Beam stress contours");
}

void ResultPaletteClick(Session& s, int index)
{
    if (index == 5) {
        RunResultMenuItem(s, kUnityRatioPlot);
    } else if (index >= 0 && index <= 7) {
        s.RunOperation(results::PlotOperation(results::PaletteButtonName(index)), "The results palette");
    }
}

}  // namespace shell
