// The menus that change how the model is shown rather than the model: "View"
// (view defaults, display and label options, dimensions, fonts, screen
// colours, the side bar), "Display" (display filters and the display set),
// "Group" (active groups, group attributes, group SETs), the entity lists of
// "Data", the view windows' pop-up "Label/List", the arrangement items of
// "&Window", the printer items of "&File" and "Help".
//
// The dialogs, the node and element selections and the short-cut commands
// belong to other subsystems and are reached through the session's services;
// what the drawing and the main window must do beyond them goes through
// ViewMenuHost, so every rule here runs without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

class Session;

// A font as the font dialog hands it over; size in points (0 = own size).
struct FontChoice {
    std::string Name;
    float Size = 0;
};

// The ways "&Window" arranges the view windows.
enum class Arrangement { Cascade, SideBySide, OneAboveTheOther };

// What the view menus ask of the drawing and the main window. Each may be
// empty; the rule then goes on without that step.
struct ViewMenuHost {
    // ClipReset(mode) of the active view (0 toggles the clip-window pick state).
    std::function<void(std::int16_t mode)> ClipReset;
    // The drawing's window clip mode (5 = iso window clip).
    std::function<void(std::int16_t mode)> SetWindowClipMode;
    // Clears the result drawing's ContourKeepRange, so that the next result
    // drawing scans its values again.
    std::function<void()> ClearContourKeepRange;
    // Number of view windows (the highest view number + 1); when empty, the
    // number of view records.
    std::function<int()> ViewWindowCount;
    std::function<void(Arrangement how)> ArrangeWindows;
    // Gives view window `view` the focus.
    std::function<void(int view)> FocusView;
    // The side bar of the main window.
    std::function<bool()> SideBarVisible;
    std::function<void(bool visible)> ShowSideBar;
    // The font dialog, starting with `start`; nullopt (or an empty name) when
    // cancelled. `printer` chooses among the printer's fonts.
    std::function<std::optional<FontChoice>(const FontChoice& start, bool printer)> ChooseFont;
    // The active view window takes the label font.
    std::function<void(const FontChoice& font)> SetActiveViewFont;
    // The active view window is unloaded and shown again (new colours).
    std::function<void()> ReloadActiveView;
};

// One item of these menus: the menu it stands in (control name), its control
// name and caption, whether it carries a check mark, whether it starts
// checked or hidden, and its command.
struct ViewMenuItem {
    const char* menu;
    std::string name;
    const char* caption;
    bool checkable;
    bool checked;
    bool visible;
    void (*run)(Session&, ViewMenuHost&);
};

// Every item, menu by menu, in menu order. Some are the existing controls of
// the window (the display dialogs, the caption prompt switch, the printer
// items, the element properties window); they keep their names.
const std::vector<ViewMenuItem>& ViewMenuItems();

// Runs the item with control name `name`; false when there is none.
bool RunViewMenuItem(Session& s, ViewMenuHost& host, const std::string& name);

// ---- rules the palettes and the tool buttons reach as well ----------------------

// The three display option items (mnuDISPSW_Click): 1 "View Settings",
// 2 "Model Display Options", 3 "Loading Display Options"; others do nothing.
void DisplayOptionsClick(Session& s, int index);
// "Nodes - Only by Elem Assoc" (mnuDISPM_Click(0)): a toggle; switched off,
// the active view's node group filter follows its element group filter.
void NodesOnlyByElemAssoc(Session& s);

// ---- the single rules, public for the tests ------------------------------------

// View > "Initialise": the active view's defaults, visibility, iso view.
void InitialiseView(Session& s);
// Display > "Initialise": no filters, the whole label ranges, fit.
void InitialiseDisplay(Session& s, ViewMenuHost& host);
// The repeating group or display selection with its PickAction and
// SelectEntity: the range dialog comes back after each range or group until
// it is cancelled; the pick methods arm once.
void RepeatingSelection(Session& s, std::int16_t pickAction, std::int16_t selectEntity);
// Group > "Initialise All " (keepView false) and "Initialse All - Maintain
// View" (true, the SET number becomes -100).
void InitialiseGroups(Session& s, bool keepView);
// Group > "&Assign Elem Geom Codes - All".
void AssignGeomCodesAll(Session& s);
// Group > "Assign Elem Geom Codes - SelBy".
void AssignGeomCodesSelect(Session& s);
// Group > "Assign Node Coord Sys - All".
void AssignCoordSystemsAll(Session& s);
// Group > "&Open Group SET" (0), "Merge Group SET" (1), "Save Group SET" (2).
void GroupSetCommand(Session& s, int which);
// "&Window" > "&Cascade", "&Tile Vertical", "Tile Horizontal": then every
// view, from the highest down, is made visible and fitted; view 1 stays active.
void ArrangeViewWindows(Session& s, ViewMenuHost& host, Arrangement how);
// View > "Screen (Black/White)".
void ToggleScreenColours(Session& s, ViewMenuHost& host);
// View > "Screen Label Fonts" (printer false) and "Printer Label Fonts-Graphics".
void ChooseLabelFont(Session& s, ViewMenuHost& host, bool printer);

// Control names of the items built here (the existing ones are in controls.h).
inline constexpr const char* kInitialiseView = "mnuINIVIEW";
inline constexpr const char* kEntityLabelOptions = "mnuEntLab";
inline constexpr const char* kViewUpdateSwitch = "mnuViewUpdate";
inline constexpr const char* kDimension = "mnuDim";
inline constexpr const char* kScreenFont = "mnuFONT(0)";
inline constexpr const char* kPrinterFont = "mnuFONT(1)";
inline constexpr const char* kScreenColours = "mnuScreenBW";
inline constexpr const char* kViewSelectControls = "mnuViewSelect";
inline constexpr const char* kInitialiseDisplay = "mnuDISPINI";
// "mnuDISPSET(0..5)": append and remove nodes, elements, elements with their nodes.
inline constexpr const char* kDisplaySet = "mnuDISPSET";
inline constexpr const char* kWindowClipIso = "mnuClipIso";
inline constexpr const char* kActiveGroup = "mnuGRPACT";
// "mnuGRPINI(0..1)": "Initialise All ", "Initialse All - Maintain View".
inline constexpr const char* kGroupInitialise = "mnuGRPINI";
// "mnuGRP(0..8)": the six element group items and the three node group items.
inline constexpr const char* kGroupItem = "mnuGRP";
inline constexpr const char* kGeomCodesAll = "mnuGRPGEOM(0)";
inline constexpr const char* kGeomCodesSelect = "mnuGRPGEOM(1)";
inline constexpr const char* kCoordSystemsAll = "mnuGRPCSYS";
// "mnuGRPSET(0..2)": open, merge, save a group SET.
inline constexpr const char* kGroupSet = "mnuGRPSET";
inline constexpr const char* kGroupColours = "mnuGColor";
inline constexpr const char* kGroupDescriptions = "mnuGDesc";
// "Data" entity lists; "mnuPropList(0..3)" the four property tables.
inline constexpr const char* kElementList = "mnuEList";
inline constexpr const char* kCoupleList = "mnuCList";
inline constexpr const char* kNodeList = "mnuNList";
inline constexpr const char* kCoordSystemList = "mnuCoordList";
inline constexpr const char* kRestraintList = "mnuRestList";
inline constexpr const char* kPropertyList = "mnuPropList";
// "mnuLab(1..10)": the short-cut commands of the pop-up "Label/List".
inline constexpr const char* kLabelItem = "mnuLab";
// "mnuARRANGE(0..2)": cascade, side by side, one above the other.
inline constexpr const char* kArrange = "mnuARRANGE";
inline constexpr const char* kHelpContents = "mnuHelpContents";

}  // namespace shell
