/*
 * Runs the commands behind the menus that change how the model is shown and grouped.
 * BuildViewItems lists them in one table, and RunViewMenuItem finds an entry by control name and
 * calls it with the session and the host. The commands share state in the session: they set
 * filters, ranges, pick codes or DialogMode first and then call the service, form or view command
 * that follows, so that order must be kept. Services and host functions can be empty; a host step
 * that is empty is left out, while a service the command depends on is reported to the user as not
 * available.
 */
#include "app/shell/view_menus.h"

#include <algorithm>
#include <functional>

#include "app/loads/group_set_open.h"
#include "app/loads/group_sets.h"
#include "app/session/colour_scheme.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "app/shell/group_commands.h"
#include "app/shell/tool_buttons.h"

namespace shell {

namespace {

using common::Answer;
using common::Buttons;
using common::Icon;

// Repairs the state before handing it out: an empty list gets one record, and a CurView outside
// the list becomes 0. With 2 records, a CurView of 2 or -1 gives view 0. The result refers into
// s.views, so do not keep it across a change of that list's size.
ViewSlot& ActiveView(Session& s)
{
    if (s.views.empty()) {
        s.views.resize(1);
    }
    if (s.CurView < 0 || std::size_t(s.CurView) >= s.views.size()) {
        s.CurView = 0;
    }
    return s.views[std::size_t(s.CurView)];
}

void UnloadView(Session& s, const char* form)
{
    if (s.services.UnloadForm) {
        s.services.UnloadForm(form);
    }
}

// The element selection of `mode` (9 geometric codes as groups, 10 every
// group cleared); false, after saying so, when it is not there.
bool SelectElements(Session& s, std::int16_t mode, const std::string& what)
{
    if (!s.services.SelectElements) {
        s.NotAvailable(what);
        return false;
    }
    s.services.SelectElements(mode);
    return true;
}

// ---- View ------------------------------------------------------------------------

void ToggleView(Session& s, const char* name)
{
    // The check mark itself holds the state here; there is no separate variable to keep in step.
    s.controls.Check(name, !s.controls.Checked(name));
}

void ViewUpdateSwitch(Session& s, ViewMenuHost&)
{
    std::int16_t& sw = s.store.view.ViewUpdateSwitch;
    // On is -1 and off is 0. A value other than -1 counts as off, so 1 becomes -1 and the item is
    // checked.
    sw = sw == -1 ? std::int16_t(0) : std::int16_t(-1);
    s.controls.Check(kViewUpdateSwitch, sw == -1);
}

void ViewSelectControls(Session& s, ViewMenuHost& h)
{
    // The window's own answer comes before the check mark, because the bar can differ from the
    // mark. Without SideBarVisible the mark is the only record of the state, and it is flipped
    // below even if ShowSideBar is empty.
    const bool visible = h.SideBarVisible ? h.SideBarVisible() : s.controls.Checked(kViewSelectControls);
    if (h.ShowSideBar) {
        h.ShowSideBar(!visible);
    }
    s.controls.Check(kViewSelectControls, !visible);
}

// ---- Display -----------------------------------------------------------------------

// The iso window clip tool button's rule.
void WindowClipIso(Session& s, ViewMenuHost& h)
{
    // The two host functions are handed on unchecked; ArmWindowClip leaves out an empty one.
    ArmWindowClip(s, kIsoWindowClip, h.SetWindowClipMode, h.ClipReset);
}

// The table stores plain function pointers, which cannot carry data. The codes of an item are
// therefore template arguments, so that each pair of codes gives a function of its own; the
// templates below do the same.
template <std::int16_t PickAction, std::int16_t Entity>
void Selection(Session& s, ViewMenuHost&)
{
    RepeatingSelection(s, PickAction, Entity);
}

// ---- items -------------------------------------------------------------------------

template <int N>
void ShortCut(Session& s, ViewMenuHost&)
{
    if (s.services.ShortCutMenu) {
        s.services.ShortCutMenu(std::int16_t(N));
    } else {
        s.NotAvailable("Short-cut commands");
    }
}

// How is cast straight to Arrangement, so the menu index must follow the order of that enum: 0
// Cascade, 1 SideBySide, 2 OneAboveTheOther. "&Tile Vertical" is thus the side by side
// arrangement.
template <int How>
void Arrange(Session& s, ViewMenuHost& h)
{
    ArrangeViewWindows(s, h, Arrangement(How));
}

template <int Index>
void DisplayOptions(Session& s, ViewMenuHost&)
{
    DisplayOptionsClick(s, Index);
}

template <std::int16_t Mode>
void DisplayFilter(Session& s, ViewMenuHost&)
{
    // One form serves three items and DialogMode tells them apart, so it is set before the form is
    // shown. Mode must be 1 to 3: entry 0 of the captions is a blank filler, and 4 would read past
    // the end of the array.
    s.DialogMode = Mode;
    const char* what[] = {"", "Element Display", "Node Display", "Spring/Couple Display"};
    s.ShowForm("frmDISPLAYM", what[Mode]);
}

template <int Which>
void GroupSet(Session& s, ViewMenuHost&)
{
    GroupSetCommand(s, Which);
}

// Both printer items open the same form; Mode 0 is the setting and 1 the printing, passed on in
// DialogMode as well as in the caption.
template <std::int16_t Mode>
void PrinterSettings(Session& s, ViewMenuHost&)
{
    s.DialogMode = Mode;
    s.ShowForm("frmPRINTSET", Mode == 0 ? "Printer Setting" : "Print (Graphics)");
}

// A dialog without hand-over values.
#define KESTRAV_FORM(form, what) [](Session& s, ViewMenuHost&) { s.ShowForm(form, what); }

// Builds the rows in menu order. The three flags after the caption are checkable, checked and
// visible, in that order; swapping them still compiles. A lambda used as a command must not
// capture anything, or it no longer converts to the function pointer in the row.
std::vector<ViewMenuItem> BuildViewItems()
{
    const char* view = "mnuView";
    const char* disp = "mnuDisplay";
    const char* grp = "mnuGROUPs";
    const char* data = "mnuINSPECT";
    const char* label = "mnuLabel";
    const char* win = "mnuWINDOW";
    const char* file = "mnuFILE";
    // The numbers in Selection are the pick action and then the entity, 1 for nodes and 2 for
    // elements. Selection<50, 1> appends nodes to the display, and Selection<51, 2> removes
    // elements from it. "Add Elem by Node Assoc" is Selection<2, 1> because the user picks nodes
    // there, although elements are added.
    std::vector<ViewMenuItem> items = {
        {view, kInitialiseView, "Initialise", false, false, true,
         [](Session& s, ViewMenuHost&) { InitialiseView(s); }},
        {view, kViewSettings, "View Settings", false, false, true, DisplayOptions<1>},
        {view, kModelDisplayOptions, "Model Display Options", false, false, true, DisplayOptions<2>},
        {view, kLoadDisplayOptions, "Loading Display Options", false, false, true, DisplayOptions<3>},
        {view, kEntityLabelOptions, "Entity Label Options", false, false, true,
         KESTRAV_FORM("frmEntLab", "Entity Label Options")},
        {view, kViewUpdateSwitch, "Open View-Update Setting Switch", true, false, true, ViewUpdateSwitch},
        {view, kDimension, "Dimension", false, false, true, KESTRAV_FORM("frmDim", "Dimension")},
        {view, kCaptionPromptSwitch, "Caption Prompt Switch", true, false, true,
         [](Session& s, ViewMenuHost&) { ToggleView(s, kCaptionPromptSwitch); }},
        {view, kScreenFont, "Screen Label Fonts", false, false, true,
         [](Session& s, ViewMenuHost& h) { ChooseLabelFont(s, h, false); }},
        {view, kPrinterFont, "Printer Label Fonts-Graphics", false, false, true,
         [](Session& s, ViewMenuHost& h) { ChooseLabelFont(s, h, true); }},
        {view, kScreenColours, "Screen (Black/White)", false, false, true, ToggleScreenColours},
        {view, kViewSelectControls, "View/Select Controls", true, true, true, ViewSelectControls},

        {disp, kInitialiseDisplay, "Initialise", false, false, true, InitialiseDisplay},
        {disp, kNodesByElemAssoc, "Nodes - Only by Elem Assoc", true, false, true,
         [](Session& s, ViewMenuHost&) { NodesOnlyByElemAssoc(s); }},
        {disp, kElementDisplay, "&Element Display", false, false, true, DisplayFilter<1>},
        {disp, kNodeDisplay, "&Node Display", false, false, true, DisplayFilter<2>},
        {disp, kCoupleDisplay, "&Spring/Couple Display", false, false, true, DisplayFilter<3>},
        {disp, Indexed(kDisplaySet, 0), "Append Nodes to Display", false, false, true, Selection<50, 1>},
        {disp, Indexed(kDisplaySet, 1), "Remove Nodes from Display", false, false, true, Selection<51, 1>},
        {disp, Indexed(kDisplaySet, 2), "Append Elements to Display", false, false, true, Selection<50, 2>},
        {disp, Indexed(kDisplaySet, 3), "Remove Elems from Display", false, false, true, Selection<51, 2>},
        {disp, Indexed(kDisplaySet, 4), "Append Elems + Att Nodes to Display", false, false, true,
         Selection<52, 2>},
        {disp, Indexed(kDisplaySet, 5), "Remove Elems + Att Nodes from Display", false, false, true,
         Selection<53, 2>},
        {disp, kWindowClipIso, "Window Clip - Iso View", false, false, true, WindowClipIso},

        {grp, kActiveGroup, "Define Active Group", false, false, true,
         KESTRAV_FORM("frmGROUPACT", "Define Active Group")},
        {grp, Indexed(kGroupInitialise, 0), "Initialise All ", false, false, true,
         [](Session& s, ViewMenuHost&) { InitialiseGroups(s, false); }},
        {grp, Indexed(kGroupInitialise, 1), "Initialse All - Maintain View", false, false, true,
         [](Session& s, ViewMenuHost&) { InitialiseGroups(s, true); }},
        {grp, Indexed(kGroupItem, 0), "Add Elements", false, false, true, Selection<0, 2>},
        {grp, Indexed(kGroupItem, 1), "Re&move Elements", false, false, true, Selection<1, 2>},
        {grp, Indexed(kGroupItem, 2), "Add Elem + Att Nodes", false, false, true, Selection<2, 2>},
        {grp, Indexed(kGroupItem, 3), "Remove Ele + Att Nodes", false, false, true, Selection<3, 2>},
        {grp, Indexed(kGroupItem, 4), "Add Elem by Node Assoc", false, false, true, Selection<2, 1>},
        {grp, Indexed(kGroupItem, 5), "Add Elem by Attribute", false, false, true,
         KESTRAV_FORM("frmGroupAtt", "Add Elem by Attribute")},
        {grp, Indexed(kGroupItem, 6), "Add Nodes", false, false, true, Selection<0, 1>},
        {grp, Indexed(kGroupItem, 7), "Remove Nodes", false, false, true, Selection<1, 1>},
        {grp, Indexed(kGroupItem, 8), "Add Nodes by Elem Assoc", false, false, true, Selection<4, 2>},
        {grp, kGeomCodesAll, "&Assign Elem Geom Codes - All", false, false, true,
         [](Session& s, ViewMenuHost&) { AssignGeomCodesAll(s); }},
        {grp, kGeomCodesSelect, "Assign Elem Geom Codes - SelBy", false, false, true,
         [](Session& s, ViewMenuHost&) { AssignGeomCodesSelect(s); }},
        {grp, kCoordSystemsAll, "Assign Node Coord Sys - All", false, false, true,
         [](Session& s, ViewMenuHost&) { AssignCoordSystemsAll(s); }},
        {grp, Indexed(kGroupSet, 0), "&Open Group SET", false, false, true, GroupSet<0>},
        {grp, Indexed(kGroupSet, 1), "Merge Group SET", false, false, true, GroupSet<1>},
        {grp, Indexed(kGroupSet, 2), "Save Group SET", false, false, true, GroupSet<2>},
        {grp, kGroupColours, "Descriptions-Colors", false, false, true,
         KESTRAV_FORM("frmGColor", "Descriptions-Colors")},
        {grp, kGroupDescriptions, "Descriptions", false, false, false,
         KESTRAV_FORM("frmGColor", "Descriptions-Colors")},

        {data, kElementList, "Element Data", false, false, true, KESTRAV_FORM("frmEVLIST", "Element Data")},
        {data, kElementDataFull, "Element Data (View Full List Box)", false, false, true,
         KESTRAV_FORM("frmEQ", "Element Data (View Full List Box)")},
        {data, kCoupleList, "Couple Data", false, false, true, KESTRAV_FORM("frmSPRCPL", "Couple Data")},
        {data, kNodeList, "Node Data", false, false, true, KESTRAV_FORM("frmVLIST", "Node Data")},
        {data, kCoordSystemList, "Coord System", false, false, true,
         [](Session& s, ViewMenuHost&) {
             // Set before the form is shown, as this form takes a mode that the KESTRAV_FORM items
             // do not hand over.
             s.DialogMode = 1;
             s.ShowForm("frmCoord", "Coord System");
         }},
        {data, kRestraintList, "&Restrained Nodes", false, false, true,
         KESTRAV_FORM("frmRESList", "Restrained Nodes")},
        {data, Indexed(kPropertyList, 0), "Geom Property Table", false, false, true,
         KESTRAV_FORM("frmGEOMLIST", "Geom Property Table")},
        {data, Indexed(kPropertyList, 1), "Mat Property Table", false, false, true,
         KESTRAV_FORM("frmMATLIST", "Mat Property Table")},
        {data, Indexed(kPropertyList, 2), "Couple Ele Const. Table", false, false, true,
         KESTRAV_FORM("frmSPRGLIST", "Couple Ele Const. Table")},
        {data, Indexed(kPropertyList, 3), "IC  (Constants) Table", false, false, true,
         KESTRAV_FORM("frmCONSTLIST", "IC  (Constants) Table")},

        {label, Indexed(kLabelItem, 1), "Label Node      N", false, false, true, ShortCut<1>},
        {label, Indexed(kLabelItem, 2), "Label &Element  E", false, false, true, ShortCut<2>},
        {label, Indexed(kLabelItem, 3), "Label Couple    S", false, false, true, ShortCut<3>},
        {label, Indexed(kLabelItem, 4), "Show Geom      P", false, false, true, ShortCut<4>},
        {label, Indexed(kLabelItem, 5), "Show Mat         M", false, false, true, ShortCut<5>},
        {label, Indexed(kLabelItem, 6), "Show Grp         G", false, false, true, ShortCut<6>},
        {label, Indexed(kLabelItem, 7), "Active Groups   A", false, false, true, ShortCut<7>},
        {label, Indexed(kLabelItem, 8), "Active Coord    C", false, false, true, ShortCut<8>},
        {label, Indexed(kLabelItem, 9), "View Rot Hori   H", false, false, true, ShortCut<9>},
        {label, Indexed(kLabelItem, 10), "View Rot Vert   V", false, false, true, ShortCut<10>},

        {win, Indexed(kArrange, 0), "&Cascade", false, false, true, Arrange<0>},
        {win, Indexed(kArrange, 1), "&Tile Vertical", false, false, true, Arrange<1>},
        {win, Indexed(kArrange, 2), "Tile Horizontal", false, false, true, Arrange<2>},

        {file, kPrinterSetting, "Printer Setting", false, false, true, PrinterSettings<0>},
        {file, kPrintGraphics, "Print (Graphics)", false, false, true, PrinterSettings<1>},

        {"mnuHELP", kHelpContents, "Main - Contents", false, false, true,
         [](Session& s, ViewMenuHost&) { s.NotAvailable("Help"); }},
    };
    return items;
}

#undef KESTRAV_FORM

}  // namespace

const std::vector<ViewMenuItem>& ViewMenuItems()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference and to the names in it.
    static const std::vector<ViewMenuItem> items = BuildViewItems();
    return items;
}

// Compares the whole control name, index included, such as "mnuGRP(3)", and stops at the first
// match. The result tells that the item exists, not that its command succeeded: a cancelled
// question or a missing service still gives true.
bool RunViewMenuItem(Session& s, ViewMenuHost& host, const std::string& name)
{
    for (const ViewMenuItem& item : ViewMenuItems()) {
        if (item.name == name) {
            item.run(s, host);
            return true;
        }
    }
    return false;
}

// ---- View ------------------------------------------------------------------------

void InitialiseView(Session& s)
{
    // Called for its repair of the view list and of CurView; the service below is given CurView
    // and needs a valid number.
    ActiveView(s);
    if (s.services.IniView) {
        // A view's defaults are the view's: the codes new elements and
        // couples take stay as the user set them.
        model::InputState& in = s.store.input;
        // Copied before the call because IniView can overwrite them. With ActMat at 4, the user
        // still has material code 4 afterwards, whatever the service put there.
        const std::int16_t geom = in.ActGeom, mat = in.ActMat, coupleCsys = in.ActCoupleCsys;
        s.services.IniView(s.CurView);
        in.ActGeom = geom, in.ActMat = mat, in.ActCoupleCsys = coupleCsys;
    }
    // The visibility is worked out from the new defaults before the view command draws the iso
    // view.
    s.SetVisibility(0);
    s.ViewCommand(14);
}

void DisplayOptionsClick(Session& s, int index)
{
    // Items 1 and 2 share a form, and their DialogMode values run crosswise: item 1 sets 2, item 2
    // sets 1. Item 3 has its own form and leaves DialogMode as it is.
    switch (index) {
        case 1:
            s.DialogMode = 2;
            s.ShowForm("frmDISPLAYE", "View Settings");
            break;
        case 2:
            s.DialogMode = 1;
            s.ShowForm("frmDISPLAYE", "Model Display Options");
            break;
        case 3:
            s.ShowForm("frmDISPLAYL", "Loading Display Options");
            break;
        default:
            break;
    }
}

void ToggleScreenColours(Session& s, ViewMenuHost& host)
{
    std::int16_t& white = s.store.view.WhiteBackground;
    // A value other than 1 counts as black, so the first switch from such a value gives white.
    white = white == 1 ? std::int16_t(0) : std::int16_t(1);
    // The hook, when set, takes the place of the direct call; running both would apply the scheme
    // twice. The windows are reset and reloaded after this point so that they come up with the new
    // colours.
    if (s.store.hooks.SetColourScheme) {
        s.store.hooks.SetColourScheme(white, kScreenDevice);
    } else {
        SetColourScheme(s.colours, white, kScreenDevice, &s.store);
    }
    s.window.ResetViewWindows();
    if (host.ReloadActiveView) {
        host.ReloadActiveView();
    }
    s.ViewCommand(0);
}

void ChooseLabelFont(Session& s, ViewMenuHost& host, bool printer)
{
    if (!host.ChooseFont) {
        return;
    }
    // The references bind to either the printer's or the screen's pair, so the code below writes
    // the right one without asking again. The dialog gets a copy, and a cancelled choice leaves
    // both values untouched.
    std::string& name = printer ? s.PrinterFontName : s.LabelFontName;
    float& size = printer ? s.PrinterFontSize : s.LabelFontSize;
    const std::optional<FontChoice> chosen = host.ChooseFont(FontChoice{name, size}, printer);
    if (!chosen || chosen->Name.empty()) {
        return;
    }
    name = chosen->Name;
    size = chosen->Size;
    // The printer font does not show on the screen, so only a new screen font is passed to the
    // view window and followed by a view command.
    if (!printer) {
        if (host.SetActiveViewFont) {
            host.SetActiveViewFont(*chosen);
        }
        s.ViewCommand(0);
    }
}

// ---- Display -----------------------------------------------------------------------

void InitialiseDisplay(Session& s, ViewMenuHost& host)
{
    // Filter value 0 means no filter. Setting ViewNodeGroup to 0 also takes away the -2 that
    // NodesOnlyByElemAssoc puts there, which is why that switch is turned off here too.
    ViewSlot& v = ActiveView(s);
    v.ViewMatFilter = 0;
    v.ViewGeomFilter = 0;
    v.ViewElemGroup = 0;
    v.ViewNodeGroup = 0;
    // The check mark and the flag are two records of one switch and must change together, since
    // NodesOnlyByElemAssoc decides by the flag alone.
    s.controls.Check(kNodesByElemAssoc, false);
    s.NodesByElemAssoc = 0;
    if (host.ClearContourKeepRange) {
        host.ClearContourKeepRange();
    }
    const model::ModelStore& st = s.store;
    // The ranges include both ends and start at 1. With 120 elements the range is 1 to 120 in
    // steps of 1; with none it is 1 to 0, which is empty.
    v.ElemFrom = 1;
    v.ElemTo = std::int16_t(st.ElementCount);
    v.ElemStep = 1;
    v.NodeFrom = 1;
    v.NodeTo = std::int16_t(st.NodeCount);
    v.NodeStep = 1;
    v.CoupleFrom = 1;
    v.CoupleTo = std::int16_t(st.CoupleCount);
    v.CoupleStep = 1;
    // The whole ranges follow the counts again as items are added.
    v.ElemRangeFixed = v.NodeRangeFixed = v.CoupleRangeFixed = 0;
    // Filters and ranges must be in place by now: the visibility follows from them, and the fit in
    // view command 2 comes after it.
    s.SetVisibility(0);
    s.ViewCommand(2);
}

void NodesOnlyByElemAssoc(Session& s)
{
    ViewSlot& v = ActiveView(s);
    // Switching on replaces the node group filter with -2 and does not keep the old value. With
    // element filter 3 and node filter 5, on gives -2 and off gives 3, not 5.
    if (s.NodesByElemAssoc != 0) {
        s.controls.Check(kNodesByElemAssoc, false);
        s.NodesByElemAssoc = 0;
        v.ViewNodeGroup = v.ViewElemGroup;
        s.SetVisibility(2);
    } else {
        s.controls.Check(kNodesByElemAssoc, true);
        s.NodesByElemAssoc = 1;
        v.ViewNodeGroup = -2;
        s.SetVisibility(0);
    }
    s.ViewCommand(0);
}

// Each pass sets up the pick again and reads SelectMode afresh. The loop counts on SelectionActive
// being 1 when a range dialog was answered; clearing it first keeps the answer of the last pass
// from being taken for a new one.
void RepeatingSelection(Session& s, std::int16_t pickAction, std::int16_t selectEntity)
{
    for (;;) {
        s.SelectionActive = 0;
        s.PickAction = pickAction;
        s.SelectEntity = selectEntity;
        const std::int16_t method = s.store.input.SelectMode;
        const bool ranged = method == kSelectLabel || method == kSelectGroup;
        if (ranged) {
            ShowRangeDialog(s);
        }
        // Reached for the pick methods, which have no dialog, and also after a cancelled dialog,
        // because the test for the end comes after it.
        PromptGroupPick(s);
        // Only an answered range dialog asks again: a pass without one would
        // otherwise repeat for ever.
        if (!ranged || s.SelectionActive != 1) {
            break;
        }
    }
}

// ---- Group -------------------------------------------------------------------------

void InitialiseGroups(Session& s, bool keepView)
{
    // Cancel is the preset answer, so pressing Enter by mistake does not clear the groups. The
    // service is checked before CurGroupSet is touched, so a command that cannot run leaves the
    // set number alone.
    if (s.prompter.Ask("This will remove all current Groups", "Initialise All Group Attributes",
                       Buttons::OkCancel, Icon::Exclamation, Answer::Cancel) != Answer::Ok) {
        return;
    }
    if (!s.services.SelectElements) {
        s.NotAvailable("Clearing the group attributes");
        return;
    }
    // Set before the clearing, so the service already finds -100 when it runs.
    if (keepView) {
        s.CurGroupSet = -100;
    }
    s.services.SelectElements(10);
    s.UpdateStatusBar();
}

void AssignGeomCodesAll(Session& s)
{
    // Three answers: Yes assigns the codes and also starts a new set, No assigns them but keeps
    // the number and title of the current set, and Cancel changes nothing.
    const Answer a = s.prompter.Ask(
        "This will re-define all current Element Groups\r\rDo you also wish to initialise the current SET",
        "Assign Geom Property Codes to Group Attributes", Buttons::YesNoCancel, Icon::Question);
    if (a == Answer::Cancel) {
        return;
    }
    if (!SelectElements(s, 9, "Assigning geometric codes to groups")) {
        return;
    }
    // Recorded only after the selection has run; when the service is missing, the flag, the set
    // number and the title all stay as they were.
    s.GroupsFromGeomCodes = -1;
    if (a == Answer::Yes) {
        s.CurGroupSet = 0;
        s.CurGroupSetTitle = "Geometric Code Groups";
    }
    s.UpdateStatusBar();
}

// Arms one selection with pick action 10 on elements. Unlike RepeatingSelection, the range dialog
// is shown at most once.
void AssignGeomCodesSelect(Session& s)
{
    s.PickAction = 10;
    s.SelectEntity = 2;
    s.GroupsFromGeomCodes = -1;
    const std::int16_t method = s.store.input.SelectMode;
    if (method == kSelectLabel || method == kSelectGroup) {
        ShowRangeDialog(s);
    }
    PromptGroupPick(s);
}

void AssignCoordSystemsAll(Session& s)
{
    // The groups of the nodes are overwritten, so the question comes first; any answer but Ok ends
    // the command with nothing changed.
    if (s.prompter.Ask("This will re-define all current Node Groups",
                       "Assign Node Coord Sys to Group Attributes", Buttons::OkCancel,
                       Icon::Question) != Answer::Ok) {
        return;
    }
    if (!s.services.SelectNodes) {
        s.NotAvailable("Assigning coordinate systems to groups");
        return;
    }
    s.services.SelectNodes(8);
    s.UpdateStatusBar();
}

// Save goes straight to the set selection. Open and Merge put a wrapper around the GroupSetFile
// service while the selection runs, so that the checks and the question come between the user's
// choice and the reading of the file.
void GroupSetCommand(Session& s, int which)
{
    if (!s.services.SelectCase) {
        s.NotAvailable("The Group SET selection");
        return;
    }
    if (which == 0 && !s.services.SelectElements) {
        // The set read replaces the groups: without the clearing it would be
        // merged into them, so the command stops here.
        s.NotAvailable("Clearing the group attributes");
        return;
    }
    // The selection knows two requests, 1 to save and 0 to read. Open (0) and Merge (1) both
    // become 0 and are told apart by `replace` further down.
    const std::int16_t request = which == 2 ? 1 : 0;
    s.DialogMode = request;
    UnloadView(s, "frmSELCASE");
    // Without a GroupSetFile service there is nothing to wrap, so the selection runs as it is.
    if (which == 2 || !s.services.GroupSetFile) {
        s.services.SelectCase(request);
        s.UpdateStatusBar();
        return;
    }
    // Open and Merge: the groups change only once a set has been chosen and
    // its file is there to be read; Open replaces them only when the user
    // agreed to give up group work that no set keeps. The change of the
    // groups and of the current set is one Undo step. A cancelled or empty
    // choice, a set without a file or a No leaves everything as it was.
    const auto read = s.services.GroupSetFile;
    // Puts the original service back when the function is left, by an exception too. Otherwise the
    // wrapper would stay installed, and the next Open or Merge would wrap it again. The selection
    // must therefore call the service before SelectCase returns.
    struct Restore {
        Session& session;
        std::function<bool(std::int16_t)> read;
        ~Restore() { session.services.GroupSetFile = read; }
    } restore{s, read};
    const std::int16_t before = s.CurGroupSet;
    const bool replace = which == 0;
    // `read` is captured by value: the wrapper calls the original service, while going through
    // s.services.GroupSetFile would call itself without end.
    s.services.GroupSetFile = [&s, read, before, replace](std::int16_t mode) {
        // Modes other than 0 are not reads of a set and pass through unchanged.
        if (mode != 0) {
            return read(mode);
        }
        // The selection has already written the chosen number into CurGroupSet. With set 2 current
        // and 5 chosen, `before` is 2 and `chosen` is 5.
        const std::int16_t chosen = s.CurGroupSet;
        if (!loads::GroupSetFileExists(s.store.ModelPath, chosen)) {
            const bool done = read(mode);  // says "Group DOES not Exist"; nothing changes
            s.CurGroupSet = before;
            return done;
        }
        // The old number returns before the question, so a No leaves set 2 current in that
        // example, and the opening starts from the state that Undo has to bring back.
        s.CurGroupSet = before;
        if (replace && !loads::AgreedToReplaceGroups(s, chosen)) {
            return false;
        }
        const loads::SetOpened opened = loads::OpenGroupSetInPlace(s, chosen, read, replace);
        if (replace) {
            s.SavedGroupSet = 0;
        }
        // Any outcome other than Read is reported to the selection as a failure.
        return opened == loads::SetOpened::Read;
    };
    s.services.SelectCase(request);
    s.UpdateStatusBar();
}

// ---- Window ------------------------------------------------------------------------

void ArrangeViewWindows(Session& s, ViewMenuHost& host, Arrangement how)
{
    if (host.ArrangeWindows) {
        host.ArrangeWindows(how);
    }
    int count = host.ViewWindowCount ? host.ViewWindowCount() : int(s.views.size());
    // The host may count more windows than there are records; with 3 windows and 2 records the
    // loop handles views 1 and 0 and does not index past the list.
    count = std::min(count, int(s.views.size()));
    // Going down ends at view 0. CurView is set before the focus and the two calls after it,
    // because they work on the current view.
    for (int v = count - 1; v >= 0; --v) {
        s.CurView = std::int16_t(v);
        if (host.FocusView) {
            host.FocusView(v);
        }
        s.SetVisibility(0);
        s.ViewCommand(2);
    }
    // Needed for the case of no views, where the loop did not run and CurView could still hold an
    // old number.
    s.CurView = 0;
    if (host.FocusView) {
        host.FocusView(0);
    }
}

}  // namespace shell
