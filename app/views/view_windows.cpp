/*
 * Manages the view windows and the view record kept for each: window geometry and captions,
 * creating and removing views, the steps run when a view gets the focus, and the side-bar
 * scrollers. Records and windows share one index, but a record outlives its window and is reused
 * when that number comes back. Session::CurView names the active view, so it is switched before
 * the graphics are retargeted or redrawn. Filters, group sets and ranges are settled first, then
 * visibility, then the view coefficients or the redraw. Optional session services are mostly
 * tested before they are called.
 */
#include "app/views/view_windows.h"

#include <algorithm>
#include <cstdlib>

#include "app/draw/graphics.h"
#include "app/loads/group_set_open.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/model_store.h"
#include "app/results/results_state.h"
#include "app/session/controls.h"
#include "common/errors.h"
#include "common/settings.h"
#include "common/text.h"

namespace views {

namespace {

constexpr const char* kForms = "Forms";
constexpr const char* kViewEnts = "ViewEnts";

std::string Trim(std::string_view text)
{
    return common::LTrim(common::RTrim(text));
}

// A whole-number setting for a 16-bit value, rounded half to even; nullopt
// when missing, not numeric or too large.
std::optional<std::int16_t> IntegerSetting(const common::IniFile& ini, std::string_view key)
{
    const std::optional<double> v = NumericSetting(ini, kViewEnts, key);
    if (!v) {
        return std::nullopt;
    }
    // CInt throws when the rounded value does not fit 16 bits; the setting then counts as missing,
    // so the caller keeps its default.
    try {
        return common::CInt(*v);
    } catch (const common::OverflowError&) {
        return std::nullopt;
    }
}

// A position or size in twips from the saved layout; nullopt when missing,
// not numeric, or beyond what a whole number holds (1E300, inf), which no
// window ever had.
std::optional<int> TwipsSetting(const common::IniFile& settings, std::string_view key)
{
    const std::optional<double> v = NumericSetting(settings, kForms, key);
    // The range test is negated so that a NaN, for which every comparison is false, is refused as
    // well. Testing before the cast matters because converting an out-of-range double to int is
    // undefined.
    if (!v || !(*v > -2147483648.0 && *v < 2147483648.0)) {
        return std::nullopt;
    }
    // The fraction is cut off, not rounded: 1200.9 gives 1200.
    return int(*v);
}

}  // namespace

// Missing, blank and partly numeric texts all give nullopt, so a caller can't mistake them for a
// real 0. The text "inf" does parse, so callers that need a bounded value check the range
// themselves.
std::optional<double> NumericSetting(const common::IniFile& settings, std::string_view section,
                                     std::string_view key)
{
    const std::optional<std::string> text = settings.Get(section, key);
    if (!text) {
        return std::nullopt;
    }
    const std::string t = Trim(*text);
    if (t.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole trimmed text must be used up: "120" passes, while "120 tw" stops at the blank and
    // is refused.
    if (end == t.c_str() || *end != '\0') {
        return std::nullopt;
    }
    return v;
}

// The saved layout counts only when all five values read; one unreadable entry discards the rest,
// because a mixed position and size could not be relied on to fit together.
ViewWindowGeometry LoadWindowGeometry(const common::IniFile& settings, int areaWidth, int areaHeight)
{
    const auto top = TwipsSetting(settings, "ViewT");
    const auto left = TwipsSetting(settings, "ViewL");
    const auto height = TwipsSetting(settings, "ViewH");
    const auto width = TwipsSetting(settings, "ViewW");
    const auto state = TwipsSetting(settings, "ViewState");
    ViewWindowGeometry g;
    if (top && left && height && width && state) {
        g.Top = *top;
        g.Left = *left;
        g.Height = *height;
        g.Width = *width;
        // A state outside 0 to 2 is pulled to the nearest end, so a saved 7 becomes 2.
        g.State = std::clamp(*state, 0, 2);
        return FitIntoArea(g, areaWidth, areaHeight);
    }
    // A first start: the view takes the whole working area, so that a fit
    // shows the model where the user can see it.
    g.Width = std::max(areaWidth, 0);
    g.Height = std::max(areaHeight, 0);
    return g;
}

// Shrinks first and moves afterwards. With an area 10000 wide, a window of width 12000 at left 500
// becomes width 10000 at left 0; one of width 4000 at left 8000 keeps its width and moves to 6000.
// An area or window without a positive size returns unchanged.
ViewWindowGeometry FitIntoArea(ViewWindowGeometry g, int areaWidth, int areaHeight)
{
    if (areaWidth <= 0 || areaHeight <= 0 || g.Width <= 0 || g.Height <= 0) {
        return g;
    }
    g.Width = std::min(g.Width, areaWidth);
    g.Height = std::min(g.Height, areaHeight);
    // The size was cut to the area just above, so the upper bound is never below 0, which
    // std::clamp requires.
    g.Left = std::clamp(g.Left, 0, areaWidth - g.Width);
    g.Top = std::clamp(g.Top, 0, areaHeight - g.Height);
    return g;
}

// Builds the caption in fixed order: view number from 1, clip state, filter mark, result source,
// saved title. The view must have a record, since at() throws otherwise; ViewCaption checks this
// before calling.
std::string ViewCaptionText(const shell::Session& s, int view)
{
    const ViewRecord& v = s.views.at(std::size_t(view));
    std::string caption = "View " + common::Str(std::int32_t(view + 1));
    if (v.ClipActive == 1) {
        caption += " - Clip On";
    }
    // The last filter that holds gives the mark.
    std::string mark;
    // Each later test overwrites the mark, so an element group wins over a node group, then
    // material, then geometric code. With geometric code 3 and material 2 set, the mark is "M2".
    if (v.ViewGeomFilter >= 1) {
        mark = "P" + std::to_string(v.ViewGeomFilter);
    }
    if (v.ViewMatFilter > 0) {
        mark = "M" + std::to_string(v.ViewMatFilter);
    }
    if (v.ViewNodeGroup > 0) {
        mark = "G" + std::to_string(v.ViewNodeGroup);
    }
    if (v.ViewElemGroup > 0) {
        mark = "G" + std::to_string(v.ViewElemGroup);
    }
    if (!mark.empty()) {
        caption += " - " + mark;
    }
    // The plot kind decides the source before the static case does. A kind 10 or 9 view whose own
    // text is empty falls through to the case, and a negative case number adds nothing.
    if (v.ViewPlotKind == 10 && !Trim(s.ModalCaseText).empty()) {
        // A mode shape is of its modal case, whatever static case the view holds.
        caption += " - Case:" + Trim(s.ModalCaseText) + " " + s.ModalCaseTitle;
    } else if (v.ViewPlotKind == 9 && !v.ViewResultsSet.empty()) {
        // Unity ratios of a results SET are of the SET, not of the case the view holds.
        caption += " - SET:" + v.ViewResultsSet + " " + Trim(v.ViewSetTitle);
    } else if (v.ViewResultCase >= 0) {
        caption += " - Case:" + std::to_string(v.ViewResultCase) + " " + Trim(v.ViewCaseTitle);
    }
    // The saved view's title ends the caption; no blank is left after an
    // empty one.
    if (const std::string title = Trim(v.ViewTitle); !title.empty()) {
        caption += " " + title;
    }
    return caption;
}

// Clears all seven flags, then sets those of the task: task 2 sets flags 0 to 2, task 3 sets 0 to
// 3, and tasks 0, 1, 4 and 5 set flag 1 alone. Another task number leaves every flag off.
void EntLabs(model::ModelStore& store, std::int16_t task)
{
    auto& flags = store.view.EntityLabelFlags;
    for (int i = 0; i <= 6; ++i) {
        flags[i] = 0;
    }
    int on = 0;
    if (task == 2) {
        on = 3;
    } else if (task == 3) {
        on = 4;
    }
    for (int i = 0; i < on; ++i) {
        flags[i] = 1;
    }
    if (task == 0 || task == 1 || task == 4 || task == 5) {
        flags[1] = 1;
    }
}

// The side-bar mark for a view that gets the focus. The order differs from the caption's: here a
// geometric code overrides a material, and a node group gives no mark of its own.
std::string FocusFilterMark(const ViewRecord& v)
{
    std::string mark;
    if (v.ViewMatFilter != 0) {
        mark = "M" + common::Str(std::int32_t(v.ViewMatFilter));
    }
    if (v.ViewGeomFilter != 0) {
        mark = "P" + common::Str(std::int32_t(v.ViewGeomFilter));
    }
    if (v.ViewElemGroup != 0) {
        mark = "G" + common::Str(std::int32_t(v.ViewElemGroup));
    }
    return mark;
}

// ---- ViewWindows ---------------------------------------------------------------------

void ViewWindows::Wire()
{
    s_.services.IniView = [this](int view) { IniView(view); };
    s_.services.EntLabs = [this](std::int16_t task) { EntLabs(s_.store, task); };
    s_.services.ViewScan = [this](std::int16_t mode, std::int16_t& first, std::int16_t& last) {
        ViewScan(mode, first, last);
    };
}

// Grows the list on demand, so asking for a record never fails; a negative number gives record 0.
// Growth may move the records, so a reference taken earlier must not be used after a call with a
// higher number.
ViewRecord& ViewWindows::Rec(int view)
{
    if (view < 0) {
        view = 0;
    }
    if (std::size_t(view) >= s_.views.size()) {
        s_.views.resize(std::size_t(view) + 1);
    }
    return s_.views[std::size_t(view)];
}

void ViewWindows::SetLabel(int index, const std::string& text)
{
    s_.controls.SetCaption(shell::Indexed("labTOOL", index), text);
}

// Resets the view's record and also the session-wide state that goes with a fresh view: active
// material and geometry codes, model rotation, printer orientation and the contour switches. These
// are shared, so calling this for one view affects the others too.
void ViewWindows::IniView(int view)
{
    if (view < 0) {
        return;
    }
    ViewRecord& v = Rec(view);
    // Clip box, angles, switches, extents, filters, ranges, title: the record's
    // own defaults; the per-user switches then override the defaults.
    views::IniView(v, s_.store);
    // Must follow the reset above, which would otherwise overwrite the user's switches with the
    // defaults.
    ReadOptions(view);
    s_.SavedGroupSet = 0;
    SetLabel(4, "");
    s_.NodesByElemAssoc = 0;
    s_.controls.Check(shell::kNodesByElemAssoc, false);
    g_.ModelRotAngles = {0, 0, 0};
    s_.store.input.ActMat = 1;
    s_.store.input.ActGeom = 1;
    s_.store.input.ActCoupleCsys = 1;
    g_.PrinterOrientation = 2;
    g_.results.ContourKeepRange = 0;
    s_.store.EntityLabelTitle.clear();
    s_.ContourOnDeformed = 0;
    if (s_.services.UnloadForm) {
        s_.services.UnloadForm("frmRotateMod");
    }
    if (s_.services.FillDimensionList) {
        s_.services.FillDimensionList(0);
    }
    g_.ViewCoefficients();
    g_.TargetActiveView();
    // The scale is set only when there is a drawing target; without one the record keeps its
    // default extents.
    if (g_.DrawTarget != nullptr) {
        g_.SetViewScale();
    }
}

void ViewWindows::ReadOptions(int view)
{
    const common::IniFile& ini = s_.settings;
    if (const auto snap = NumericSetting(ini, kViewEnts, "Snap")) {
        s_.store.input.SnapSetting = float(*snap);
    }
    ViewRecord& v = Rec(view);
    // Pairs each settings key with the record member it fills, so a new display switch needs only
    // a row here. A missing or unreadable key leaves the member as it was.
    const std::pair<const char*, std::int16_t ViewRecord::*> keys[] = {
        {"SHE", &ViewRecord::ElementDisplay},       {"SHN", &ViewRecord::NodeDisplay},
        {"SHS", &ViewRecord::CoupleDisplay},        {"SHR", &ViewRecord::RestraintDisplay},
        {"SHT", &ViewRecord::OrientTriadDisplay},   {"SHOT", &ViewRecord::CsysTriadDisplay},
        {"SHL", &ViewRecord::LocalRotationDisplay}, {"SHO", &ViewRecord::OffsetDisplay},
        {"SHH", &ViewRecord::ReleaseDisplay},       {"SHP", &ViewRecord::PipeCoeffDisplay},
    };
    for (const auto& [key, member] : keys) {
        if (const auto value = IntegerSetting(ini, key)) {
            v.*member = *value;
        }
    }
}

// Does nothing unless the view has both a window and a record. Records can outnumber windows after
// a view was removed.
void ViewWindows::ViewCaption(int view)
{
    if (view < 0 || view >= frame_.WindowCount() || std::size_t(view) >= s_.views.size()) {
        return;
    }
    frame_.SetWindowCaption(view, ViewCaptionText(s_, view));
}

// ---- the Window menu ---------------------------------------------------------------

int ViewWindows::NewView()
{
    const ViewWindowGeometry active = frame_.Geometry(s_.CurView);
    if (active.State == 1) {
        return -1;
    }
    const int n = frame_.WindowCount();
    // The record is made before the window, so that anything the window's creation triggers finds
    // it.
    Rec(n);
    frame_.CreateWindow(n);
    frame_.SetWindowCaption(n, "View " + common::Str(std::int32_t(n + 1)));
    // The active window's geometry is copied only when the new window came up in state 0; in
    // another state it keeps what the frame gave it.
    if (frame_.Geometry(n).State == 0) {
        ViewWindowGeometry g = active;
        g.State = 0;
        frame_.SetGeometry(n, g);
    }
    return n;
}

// Creates the window, copies the active view's settings member by member, then makes the new view
// current. The filters, the node group, the saved title and the range-fixed flags are not among
// the copied members.
void ViewWindows::AddView()
{
    const int from = s_.CurView;
    const ViewWindowGeometry active = frame_.Geometry(from);
    if (active.State == 1) {
        return;
    }
    // The new window's own activation must not run the focus steps on its
    // empty record: Add View makes it the active view itself.
    adding_ = true;
    const int n = NewView();
    adding_ = false;
    if (n < 0) {
        return;
    }
    common::IniFile& ini = s_.settings;
    // The active window's layout is stored as the saved one, which LoadWindowGeometry and
    // SingleView read back. This happens only after a window was really created.
    ini.SetInt(kForms, "ViewT", active.Top);
    ini.SetInt(kForms, "ViewL", active.Left);
    ini.SetInt(kForms, "ViewH", active.Height);
    ini.SetInt(kForms, "ViewW", active.Width);
    ini.SetInt(kForms, "ViewState", active.State);

    // The record grows to the new number and keeps what it held beyond it: a
    // view number used before keeps its entries that are not copied.
    Rec(n);
    const ViewRecord& a = s_.views[std::size_t(from)];
    ViewRecord& v = s_.views[std::size_t(n)];
    v.ElemFrom = a.ElemFrom, v.ElemTo = a.ElemTo, v.ElemStep = a.ElemStep;
    v.NodeFrom = a.NodeFrom, v.NodeTo = a.NodeTo, v.NodeStep = a.NodeStep;
    v.CoupleFrom = a.CoupleFrom, v.CoupleTo = a.CoupleTo, v.CoupleStep = a.CoupleStep;
    v.ViewXMax = a.ViewXMax, v.ViewXMin = a.ViewXMin, v.ViewYMax = a.ViewYMax, v.ViewYMin = a.ViewYMin;
    v.ViewAngleH = a.ViewAngleH, v.ViewAngleV = a.ViewAngleV;
    // The extents are measured from the view's origin and after its model
    // rotation: without these the new view would show the model shifted.
    v.ViewOriginP1 = a.ViewOriginP1, v.ViewOriginP2 = a.ViewOriginP2, v.ViewOriginP3 = a.ViewOriginP3;
    v.RotMatrixOn = a.RotMatrixOn;
    v.ClipXMin = a.ClipXMin, v.ClipXMax = a.ClipXMax, v.ClipYMin = a.ClipYMin, v.ClipYMax = a.ClipYMax;
    v.ClipZMin = a.ClipZMin, v.ClipZMax = a.ClipZMax, v.ClipActive = a.ClipActive;
    v.ViewScale = a.ViewScale;
    v.ViewGroupSet = a.ViewGroupSet;
    v.ElementDisplay = a.ElementDisplay, v.NodeDisplay = a.NodeDisplay, v.CoupleDisplay = a.CoupleDisplay;
    v.RestraintDisplay = a.RestraintDisplay, v.OrientTriadDisplay = a.OrientTriadDisplay;
    v.CsysTriadDisplay = a.CsysTriadDisplay, v.LocalRotationDisplay = a.LocalRotationDisplay;
    v.OffsetDisplay = a.OffsetDisplay, v.ReleaseDisplay = a.ReleaseDisplay;
    v.PipeCoeffDisplay = a.PipeCoeffDisplay;
    v.NodalLoadDisplay = a.NodalLoadDisplay, v.PrescDispDisplay = a.PrescDispDisplay;
    v.DistLoadDisplay = a.DistLoadDisplay, v.PointLoadDisplay = a.PointLoadDisplay;
    v.ThermalLoadDisplay = a.ThermalLoadDisplay;
    v.ViewResultCase = a.ViewResultCase;
    v.ViewCaseTitle = a.ViewCaseTitle;
    v.PlotLeft = a.PlotLeft, v.PlotRight = a.PlotRight, v.PlotBottom = a.PlotBottom, v.PlotTop = a.PlotTop;
    // Result positions are kept for every view number.
    v.ViewResultPos = a.ViewResultPos;
    // A view number used before starts on the plain model: nothing of the
    // plot a removed view showed there carries over to the new view.
    v.ViewPlotKind = 0;
    v.ViewPlotItem = 0;
    v.ViewResultsSet.clear();
    v.ViewSetTitle.clear();
    if (g_.hooks.ForgetViewPlot) {
        g_.hooks.ForgetViewPlot(std::int16_t(n));
    }

    // The new view reads its case's header for itself.
    if (v.ViewResultCase >= 0) {
        ReopenViewResults(n);
    }
    if (v.ViewResultCase != -1) {
        frame_.SetWindowCaption(n, "View " + common::Str(std::int32_t(n + 1)) + " " +
                                       common::Str(std::int32_t(v.ViewResultCase)) + " " +
                                       common::RTrim(v.ViewCaseTitle));
    }
    // TargetActiveView is given no view number, so the current view has to change before it.
    s_.CurView = std::int16_t(n);
    if (s_.services.SetVisibility) {
        s_.services.SetVisibility(0);
    }
    g_.TargetActiveView();
    s_.NodesByElemAssoc = 0;
    s_.controls.Check(shell::kNodesByElemAssoc, false);
    s_.ViewCommand(v.ClipActive == 1 ? 2 : 0);
}

// View 0 is never removed. The record stays in the list, but its case is set to -1 so that the
// number does not come back with old results.
void ViewWindows::RemoveLastView()
{
    const int u = frame_.WindowCount() - 1;
    if (u <= 0) {
        return;
    }
    frame_.UnloadWindow(u);
    Rec(u).ViewResultCase = -1;
    // CurView is not changed here; GotFocus does that when the view below receives the focus.
    frame_.Focus(u - 1);
}

void ViewWindows::SingleView()
{
    // Goes from the highest number down, so the windows still to be removed keep their numbers.
    for (int i = frame_.WindowCount() - 1; i >= 1; --i) {
        frame_.UnloadWindow(i);
        Rec(i).ViewResultCase = -1;
    }
    ViewWindowGeometry g = frame_.Geometry(0);
    if (g.State == 0) {
        // The saved geometry, as far as it reads.
        int ViewWindowGeometry::*fields[] = {&ViewWindowGeometry::Top, &ViewWindowGeometry::Left,
                                             &ViewWindowGeometry::Height, &ViewWindowGeometry::Width};
        const char* keys[] = {"ViewT", "ViewL", "ViewH", "ViewW"};
        for (int k = 0; k < 4; ++k) {
            const auto value = TwipsSetting(s_.settings, keys[k]);
            // Stops at the first value that doesn't read and keeps those already taken: with ViewH
            // missing, Top and Left come from the settings while Height and Width stay the
            // window's own.
            if (!value) {
                break;
            }
            g.*fields[k] = *value;
        }
        // A layout saved in a larger main window comes back inside this one,
        // as at start-up, so that no part of the view lies under the palettes.
        const AreaSize area = frame_.WorkingArea();
        frame_.SetGeometry(0, FitIntoArea(g, area.Width, area.Height));
    }
    frame_.ProcessEvents();
    // Set before the focus call, so that GotFocus finds view 0 already current and leaves out its
    // switching steps.
    s_.CurView = 0;
    frame_.Focus(0);
    g_.TargetActiveView();
}

// Gives the active window the page's proportions by changing its width only. A window 6000 high
// and a page of 12000 by 9000 give a width of 8000.
void ViewWindows::ScaleToPrinter()
{
    ViewWindowGeometry g = frame_.Geometry(s_.CurView);
    g.State = 0;
    const PageSize page = frame_.PrinterPage(g_.PrinterOrientation);
    // Guards the division; without a usable page height the width stays as it is. The product is
    // formed in double so that two large sizes can't overflow an int.
    if (page.Height > 0) {
        g.Width = int(double(page.Width) * g.Height / page.Height);
    }
    frame_.SetGeometry(s_.CurView, g);
    s_.ViewCommand(0);
}

void ViewWindows::WindowMenu(int index)
{
    switch (index) {
        case 0:
            AddView();
            break;
        case 1:
            RemoveLastView();
            break;
        case 2:
            SingleView();
            break;
        case 3:
            ScaleToPrinter();
            break;
        default:
            break;
    }
}

// ---- focus ---------------------------------------------------------------------------

void ViewWindows::GotFocus(int view)
{
    if (s_.PickState[0] > 4) {
        s_.QueryListMode = 0;
    }
    if (view == s_.CurView || view < 0 || adding_) {
        return;
    }
    s_.CurView = std::int16_t(view);
    // The view's plot keeps its own scales and legend.
    if (g_.hooks.HoldViewPlot) {
        g_.hooks.HoldViewPlot();
    }
    ViewRecord& v = Rec(view);
    // Append mode does not carry over to another view: both menu checks and the shared flag are
    // cleared together so that they agree.
    s_.controls.Check(shell::Indexed("mnuDispApp", 0), false);
    s_.controls.Check(shell::Indexed("mnuDispApp", 1), false);
    s_.viewShared.AppendDisplay = 0;
    SetLabel(4, FocusFilterMark(v));
    ViewCaption(view);
    // A node group of -2 is how the record stores "nodes by element association"; the session flag
    // and the menu check are derived from it.
    s_.NodesByElemAssoc = v.ViewNodeGroup == -2 ? 1 : 0;
    s_.controls.Check(shell::kNodesByElemAssoc, s_.NodesByElemAssoc == 1);
    if (v.RotMatrixOn == 0 && s_.services.UnloadForm) {
        s_.services.UnloadForm("frmRotateMod");
    }
    // Ranges that follow the counts show what was created meanwhile.
    if (v.NodeRangeFixed == 0) {
        v.NodeTo = s_.store.NodeCount;
    }
    if (v.ElemRangeFixed == 0) {
        v.ElemTo = s_.store.ElementCount;
    }
    if (v.CoupleRangeFixed == 0) {
        v.CoupleTo = s_.store.CoupleCount;
    }
    // A negative set number means the view names no set, so the groups in force stay. The set is
    // opened before visibility is recomputed, because visibility depends on the groups.
    if (v.ViewGroupSet >= 0 && v.ViewGroupSet != s_.CurGroupSet) {
        // A view's set that is gone leaves the groups in force and the
        // current set as they are; the view then names no set, so that it is
        // said once.
        if (loads::OpenGroupSetInPlace(s_, v.ViewGroupSet, s_.services.GroupSetFile) ==
                loads::SetOpened::Missing &&
            s_.services.GroupSetFile) {
            // A missing set 0 is dropped without a message; only numbers from 1 up are reported.
            if (v.ViewGroupSet >= 1) {
                s_.prompter.Message("Group SET " + std::to_string(v.ViewGroupSet) +
                                        " of this view no longer exists: the groups in force are kept",
                                    "Groups", common::Icon::Exclamation);
            }
            v.ViewGroupSet = -1;
        }
        s_.UpdateStatusBar();
        SetLabel(4, "");
    }
    if (s_.services.SetVisibility) {
        s_.services.SetVisibility(0);
    }
    g_.ViewCoefficients();
    s_.ContourOnDeformed = 0;
    g_.TargetActiveView();
    // Comes last because a failed read sets the case to -1 and rewrites the caption, which must
    // stay the final word on this view.
    if (v.ViewResultCase >= 0) {
        ReopenViewResults(view);
    }
}

// Returns true when no error was thrown, even if the header was not read; the old result position
// then stays. A ResultsError is shown to the user and detaches the case, so the same message does
// not return at every focus change.
bool ViewWindows::ReopenViewResults(int view)
{
    ViewRecord& v = Rec(view);
    if (v.ViewResultCase < 0) {
        return false;
    }
    results::ResultsFile& file = r_.OfView(view);
    try {
        const std::string path = results::ResultsFile::PathOf(s_.store.ModelPath, v.ViewResultCase);
        // The model's present counts go along with the path for the header read, so they must be
        // current when this is called.
        if (file.ReadHeader(path, results::CountsOf(s_.store)) == results::ResultsFile::Header::Read) {
            v.ViewResultPos = file.FeTablePosition;
        }
        return true;
    } catch (const results::ResultsError& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
    }
    v.ViewResultCase = -1;
    ViewCaption(view);
    return false;
}

// ---- side-bar scrollers --------------------------------------------------------------

void ViewWindows::EntityScrollChange(std::int16_t value)
{
    const model::ModelStore& st = s_.store;
    ViewRecord& v = Rec(s_.CurView);
    s_.SetStatus("");
    s_.EntityScrollValue = value;
    std::string mark;
    bool redraw = false;
    if (v.ViewMatFilter != 0) {
        v.ViewMatFilter = value;
        mark = "M" + std::to_string(value);
        // The value may lie beyond the names stored, so the range is tested before the lookup and
        // an empty status shown instead.
        s_.SetStatus(st.MatName.InRange(value) ? st.MatName[value] : std::string());
        redraw = true;
    }
    if (v.ViewGeomFilter != 0) {
        v.ViewGeomFilter = value;
        mark = "P" + std::to_string(value);
        std::string text;
        if (st.GeomKind.InRange(value)) {
            const std::string& kind = st.GeomKind[value];
            if (kind == "PIP") {
                text = kind + "   OD =" + common::StrSingle(st.GeomOD[value]) +
                       " t =" + common::StrSingle(st.GeomWall[value]);
            } else {
                text = kind + common::Str(st.GeomDesig[value]);
            }
        }
        s_.SetStatus(text);
        redraw = true;
    }
    if (v.ViewElemGroup != 0) {
        v.ViewElemGroup = value;
        mark = "G" + std::to_string(value);
        redraw = true;
    }
    // The node group follows the element group, even when that is 0, so nodes and elements show
    // the same group. The value -2 is left alone because it stands for nodes by element
    // association.
    if (v.ViewNodeGroup != -2) {
        v.ViewNodeGroup = v.ViewElemGroup;
    }
    // When several filters are on, the last mark set wins: group over geometric code over
    // material.
    SetLabel(4, value > 0 ? mark : std::string());
    if (redraw) {
        if (s_.services.SetVisibility) {
            s_.services.SetVisibility(0);
        }
        s_.ViewCommand(0);
    }
}

// Index 1 looks upward from the current saved view, 0 looks downward to record 0, and another
// index walks from first to last. With view 4 current, index 1 tries 5, 6 and so on, and stops at
// the first record that qualifies. If none does, the current view stays.
void ViewWindows::ViewScan(std::int16_t index, std::int16_t& first, std::int16_t& last)
{
    model::ModelStore& st = s_.store;
    int start = 0, end = 0, step = 1;
    if (index == 1) {
        start = st.view.CurSavedView + 1;
        end = st.MaxNamedSets;
    } else if (index == 0) {
        start = st.view.CurSavedView - 1;
        end = 0;
        step = -1;
    } else {
        // A last below first is raised to it, so at least one number is tried; the caller sees the
        // change, as last is a reference.
        if (last < first) {
            last = first;
        }
        start = first;
        end = last;
    }
    if (start > st.MaxNamedSets || end > st.MaxNamedSets) {
        return;
    }
    // The end test depends on the direction. From saved view 0, going down starts at -1, which is
    // already below the end, so the loop does not run.
    for (int n = start; step > 0 ? n <= end : n >= end; n += step) {
        if (n < 0) {
            continue;
        }
        loads::NamedSetRecord rec;
        try {
            rec = loads::ReadNamedSet(st.ModelPath, loads::kSavedViewIndex, n);
        } catch (const common::FileError& e) {
            s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
            return;
        }
        const int flag = st.view.CurResults;
        // CurResults picks the flag that must be 1 for a record to be used. Its own range is
        // checked first, so an index outside the flags skips the record instead of reading past
        // them.
        if (flag < 0 || flag >= int(rec.Flags.size()) || rec.Flags[std::size_t(flag)] != 1) {
            continue;
        }
        // Tested only once a matching record is found, so a scan without a match ends quietly.
        if (!s_.services.ViewFiles || !s_.services.ApplyViewRecord) {
            s_.NotAvailable("Saved Views");
            return;
        }
        if (s_.services.FillDimensionList) {
            s_.services.FillDimensionList(0);
        }
        // The record is loaded before it is applied, and the title is read only afterwards,
        // because applying it is what can change the view's title.
        s_.services.ViewFiles(0, std::int16_t(n));
        s_.services.ApplyViewRecord(std::int16_t(n));
        st.EntityLabelTitle = Trim(Rec(s_.CurView).ViewTitle);
        s_.controls.Check(kCaptionPrompt, true);
        st.view.CurSavedView = std::int16_t(n);
        if ((index == 1 && st.view.AutoPrintScrolling == 1) || index == 2) {
            s_.controls.Check(kCaptionPrompt, false);
            if (s_.services.PrintGraphics) {
                s_.services.PrintGraphics();
            } else {
                s_.NotAvailable("Print Graphics");
            }
        }
        // Only index 2 goes on, printing each matching view in the range; the others stop after
        // the first match.
        if (index != 2) {
            break;
        }
    }
}

// Steps the element and node groups separately, so a difference between them remains until one
// reaches a limit. The sum is formed in int before clamping: 32767 plus 1 stays 32767 instead of
// wrapping to a negative group.
void ViewWindows::ActiveGroupStep(int by)
{
    auto& groups = s_.viewShared.ActEGroup;
    for (std::int16_t& g : groups) {
        g = std::int16_t(std::clamp(int(g) + by, 0, 32767));
    }
    SetLabel(1, "E ActGr " + common::Str(std::int32_t(groups[0])));
    SetLabel(0, "N ActGr " + common::Str(std::int32_t(groups[1])));
    s_.ViewCommand(0);
}

// MultiPickOff is the opposite of the menu check: unchecking the item sets it to 1, checking it
// sets it to 0. Both change here together so that menu and picking agree.
void ViewWindows::ToggleMultiPick()
{
    const bool checked = s_.controls.Checked(kMultiPick);
    s_.controls.Check(kMultiPick, !checked);
    s_.MultiPickOff = checked ? 1 : 0;
}

}  // namespace views
