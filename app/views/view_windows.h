// The view windows of the main program and the life of their per-view
// records: the defaults of a view, the per-user display switches, the Window
// menu (add, remove the last, back to one, shape of the printed page), the
// caption of a view, the steps a view takes when its window gets the focus,
// and the side-bar scrollers that act on the active view.
//
// The windows themselves are reached through ViewFrame, so every rule here
// runs without a window. View numbers start at 0 ("View  1").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/session/session.h"

namespace common {
class IniFile;
}
namespace draw {
class Graphics;
}
namespace results {
class ResultsState;
}

namespace views {

using shell::ViewWindowGeometry;

// Twips per pixel at the usual 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// A printer page in twips.
struct PageSize {
    int Width = 0, Height = 0;
};

// The working area of the view windows in twips: the main window's area
// between the side bar and the palettes.
struct AreaSize {
    int Width = 0, Height = 0;
};

// What the rules ask of the view windows.
class ViewFrame {
public:
    virtual ~ViewFrame() = default;
    // Number of view windows (the highest view number + 1).
    virtual int WindowCount() const = 0;
    // Creates window `view` (its Load takes the saved geometry) and shows it.
    virtual void CreateWindow(int view) = 0;
    // Unloads window `view` (the program closes it; no question asked).
    virtual void UnloadWindow(int view) = 0;
    // Position and size in twips, state 0 normal, 1 minimised, 2 maximised.
    virtual ViewWindowGeometry Geometry(int view) const = 0;
    // Puts the window in the normal state with this position and size.
    virtual void SetGeometry(int view, const ViewWindowGeometry& g) = 0;
    virtual void SetWindowCaption(int view, const std::string& caption) = 0;
    // Gives window `view` the focus (its focus steps run).
    virtual void Focus(int view) = 0;
    // The working area the windows are fitted into.
    virtual AreaSize WorkingArea() const = 0;
    virtual void ProcessEvents() {}
    // The printer's page in the orientation (1 portrait, 2 landscape); an A4
    // page when no printer is installed.
    virtual PageSize PrinterPage(int orientation) const = 0;
};

// The geometry a new view window takes: "Forms" "ViewT", "ViewL", "ViewH",
// "ViewW" and "ViewState" fitted into the working area (the main window's
// area between the side bar and the palettes) by FitIntoArea; when any is
// missing, not numeric or beyond a whole number (1E300, inf), the whole
// working area in the normal state. Sizes in twips.
ViewWindowGeometry LoadWindowGeometry(const common::IniFile& settings, int areaWidth, int areaHeight);

// A window made no larger than the working area and moved, as little as
// needed, to lie inside it, so that no part of its picture is hidden. A
// window of no size, or an area of no size, is left as it is. Any one unit.
ViewWindowGeometry FitIntoArea(ViewWindowGeometry g, int areaWidth, int areaHeight);

// The numeric value of a setting: nullopt when missing or not a number.
std::optional<double> NumericSetting(const common::IniFile& settings, std::string_view section,
                                     std::string_view key);

// The caption of view `view` from its record.
std::string ViewCaptionText(const shell::Session& s, int view);

// Entity label flags for a task (0..6 cleared, then set as the task needs).
void EntLabs(model::ModelStore& store, std::int16_t task);

// The mark of labTOOL(4) when a view gets the focus: "M", "P" or "G" with the
// number after a blank, the last filter set winning; empty when none.
std::string FocusFilterMark(const ViewRecord& v);

class ViewWindows {
public:
    ViewWindows(shell::Session& s, draw::Graphics& g, results::ResultsState& r, ViewFrame& frame)
        : s_(s), g_(g), r_(r), frame_(frame)
    {
    }

    // Fills the session's IniView, EntLabs and ViewScan services with these rules.
    void Wire();

    // The defaults of view `view` and the shared values, in the order of the
    // defaults; does not redraw.
    void IniView(int view);
    // The per-user display switches and snap step into view `view`; a key
    // missing or not numeric keeps the value held.
    void ReadOptions(int view);
    // Rebuilds the caption of window `view`.
    void ViewCaption(int view);

    // ---- the Window menu ---------------------------------------------------------

    // Creates the next view window; its number, or -1 while the active window
    // is minimised.
    int NewView();
    // A new view showing what the active one shows: its ranges, switches,
    // angles, extents, origin, model rotation, scale, clip box and result
    // case (filters, labels, plot kind and title stay the number's own).
    void AddView();
    void RemoveLastView();
    // Back to view 0 alone, with the saved geometry (REWIN) as far as it
    // reads, fitted into the working area.
    void SingleView();
    void ScaleToPrinter();
    // Window menu item 0..3.
    void WindowMenu(int index);

    // ---- focus -----------------------------------------------------------------------

    // Window `view` got the focus.
    void GotFocus(int view);
    // The result file of view `view`'s case is read again (counts, load
    // element lists, FE record positions, trailer). When the file has gone the
    // user is told which, the view shows no case and its caption is renewed;
    // nothing is created. False then.
    bool ReopenViewResults(int view);

    // ---- side-bar scrollers ----------------------------------------------------------

    // The entity label scroller moved to `value` (UpDown1 Change).
    void EntityScrollChange(std::int16_t value);
    // Steps through the saved views: index 0 back, 1 forward, 2 prints every
    // saved view of first..last.
    void ViewScan(std::int16_t index, std::int16_t& first, std::int16_t& last);
    // Active group scroller: +1 up, -1 down (never below 0).
    void ActiveGroupStep(int by);
    // "Multiple Selection (Mouse Pick)" clicked.
    void ToggleMultiPick();

private:
    ViewRecord& Rec(int view);
    void SetLabel(int index, const std::string& text);

    shell::Session& s_;
    draw::Graphics& g_;
    results::ResultsState& r_;
    ViewFrame& frame_;
    bool adding_ = false;
};

// Control names of the side bar and the view menus.
inline constexpr const char* kEntityLabel = "labTOOL(4)";
inline constexpr const char* kNodeGroupLabel = "labTOOL(0)";
inline constexpr const char* kElemGroupLabel = "labTOOL(1)";
inline constexpr const char* kMultiPick = "mnuMultiPick";
inline constexpr const char* kCaptionPrompt = "mnuDISPP(1)";

}  // namespace views
