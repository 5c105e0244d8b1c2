#include "app/shell/result_menus.h"

#include <utility>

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

// "UR (Unity Ratios)": the unity ratio plot in the view, its settings
// through the unity ratio plot dialog.
void UnityRatioPlot(Session& s)
{
    if (s.plot.PersistPlot == 0) {
        s.store.view.ResultsShown = 3;
    }
    s.UpdateStatusBar();
    s.views.at(std::size_t(s.CurView)).ViewPlotKind = 9;
    if (s.services.StopAnimation) {
        s.services.StopAnimation();
    }
    s.ShowForm("frmURPLOT", "The unity ratio plot dialog");
}

std::vector<MenuItem> BuildItems()
{
    std::vector<MenuItem> items;
    AddVectorItems<results::kReactionVectorKind>(items, kReactionVectorItems, "Reaction Forces & Moments",
                                                 std::make_integer_sequence<int, 8>{});
    AddVectorItems<results::kCoupleVectorKind>(items, kCoupleVectorItems, "Couple Forces & Moments",
                                               std::make_integer_sequence<int, 8>{});
    items.push_back({"mnuRESULTS", kUnityRatioPlot, "UR (Unity Ratios)", "", UnityRatioPlot});
    return items;
}

}  // namespace

const std::vector<MenuItem>& ResultMenuItems()
{
    static const std::vector<MenuItem> items = BuildItems();
    return items;
}

bool RunResultMenuItem(Session& s, const std::string& name)
{
    return RunMenuItem(ResultMenuItems(), s, name);
}

void VectorPlotCommand(Session& s, std::int16_t kind, int index)
{
    if (s.views.at(std::size_t(s.CurView)).ViewResultCase == -1) {
        FileOpen(s);
    }
    if (s.services.StopAnimation) {
        s.services.StopAnimation();
    }
    // A cancelled case selection (now or earlier) stops here; so does a case
    // whose results could not be read, which is not brought into the view.
    views::ViewRecord& view = s.views.at(std::size_t(s.CurView));
    if (s.DialogMode == -1 || view.ViewResultCase < 0) {
        return;
    }
    const std::string what = index >= 4 ? "Vector plots of moments" : "Vector plots of forces";
    if (!s.RunOperation(results::VectorPlotOperation(kind, index), what) || view.ViewPlotKind != kind ||
        s.plot.VectorComponent != index + 1) {
        return;  // the results side has told why
    }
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

}  // namespace shell
