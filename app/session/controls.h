// The state of the main window's menus, buttons, labels and palettes as the
// commands leave it: shown or hidden, enabled or disabled, checked, caption.
// The commands change this model only; the window copies it onto its widgets
// after every command, so the rules stay testable without a window.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One control of the main window.
struct ControlState {
    std::string Caption;
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
};

// The named controls of the main window. Names are those of the form
// ("mnuNode", "mnuSaveAs(1)", "frmToolP.cmd(4)"); asking for a name that was
// never declared throws std::out_of_range, so a misspelt name fails loudly.
class ControlModel {
public:
    // Declares a control with its design state.
    void Declare(std::string_view name, std::string caption, bool visible = true, bool enabled = true);
    bool Has(std::string_view name) const;

    const ControlState& Get(std::string_view name) const;
    void Show(std::string_view name, bool visible);
    void Enable(std::string_view name, bool enabled);
    void Check(std::string_view name, bool checked);
    void SetCaption(std::string_view name, std::string caption);

    bool Visible(std::string_view name) const { return Get(name).Visible; }
    bool Enabled(std::string_view name) const { return Get(name).Enabled; }
    bool Checked(std::string_view name) const { return Get(name).Checked; }
    const std::string& Caption(std::string_view name) const { return Get(name).Caption; }

    // Every control name in declaration order.
    const std::vector<std::string>& Names() const { return order_; }

private:
    ControlState& At(std::string_view name);
    std::map<std::string, ControlState, std::less<>> items_;
    std::vector<std::string> order_;
};

// Indexed control names: Indexed("mnuTASK", 3) is "mnuTASK(3)".
std::string Indexed(std::string_view name, int index);

// ---- names of the main window's controls ----------------------------------

// The menu bar, in its order.
inline constexpr const char* kMenuBar[] = {
    "mnuFILE",    "mnuView",    "mnuINSPECT", "mnuDisplay",  "mnuGROUPs",  "mnuTSK",
    "mnuCOMB",    "mnuMUTIL",   "mnuSOLVE",   "mnuNode",     "mnuElem",    "mnuSolidM",
    "mnuSPRING",  "mnuRESTR",   "mnuPROP",    "mnuMem",      "mnuCan",     "mnuNLOADS",
    "mnuNODDISP", "mnuEPTLD",   "mnuELDIST",  "mnuFEPressM", "mnuPRT",     "mnuPLDS",
    "mnuGRAV",    "mnuNLEff",   "mnuLSumM",   "mnuPOST",     "mnuRESULTS", "mnuFEF",
    "mnuRESULT",  "mnuRESULTR", "mnuDESIGN",  "mnuWINDOW",   "mnuHELP",    "mnuLabel"};

// The six model menus of the Model Definition task.
inline constexpr const char* kModelMenus[] = {"mnuNode",   "mnuElem",  "mnuSolidM",
                                              "mnuSPRING", "mnuRESTR", "mnuPROP"};
// The load menus of the Load Definition task.
inline constexpr const char* kLoadMenus[] = {"mnuNLOADS", "mnuNODDISP", "mnuGRAV", "mnuFEPressM", "mnuPRT",
                                             "mnuEPTLD",  "mnuELDIST",  "mnuPLDS", "mnuLSumM",    "mnuNLEff"};
// The result menus of the Output/Results task (PostPro apart).
inline constexpr const char* kResultMenus[] = {"mnuRESULTS", "mnuRESULT", "mnuDESIGN", "mnuRESULTR",
                                               "mnuFEF"};

// File menu.
inline constexpr const char* kNew = "mnuNEWMODEL";
inline constexpr const char* kOpen = "mnuOPEN";
inline constexpr const char* kSave = "mnuSave";
inline constexpr const char* kSaveAs = "mnuSaveAs(1)";
inline constexpr const char* kSaveArchive = "mnuSaveAs(2)";
inline constexpr const char* kPurge = "mnuDELETE(0)";
inline constexpr const char* kDeleteModel = "mnuDELETE(1)";
inline constexpr const char* kMergeLoads = "mnuMERGE";
// Its three items "mnuMergeLds(0..2)": by selection, by combination, by
// combination with save and comment.
inline constexpr const char* kMergeLoadsItem = "mnuMergeLds";
// Sum > "All Visible (Excl FE)".
inline constexpr const char* kLoadSum = "mnuLSum";
// Comb: "mnuCombItem(0..3)" create and edit a combination, create and edit a
// results SET.
inline constexpr const char* kCombItem = "mnuCombItem";
inline constexpr const char* kPrintLoadCase = "mnuPrint(2)";
inline constexpr const char* kPrinterSetting = "mnuPrint(0)";
inline constexpr const char* kPrintGraphics = "mnuPrint(1)";
inline constexpr const char* kRunEditor = "mnuRunEditor";
inline constexpr const char* kRunGraph = "mnuRunGraph";
inline constexpr const char* kRunAppl = "mnuRunAppl";
inline constexpr const char* kRunArchiveUtility = "mnuRunArchive";
inline constexpr const char* kExit = "mnuEXIT";
// "mnuCUT(0..2)", "mnuINTERPC(1..2)", "mnuRecent(0..8)" are indexed.

// TASK menu.
inline constexpr const char* kFrameWizard = "mnuMGen(0)";
inline constexpr const char* kLoadGenerators = "mnuLGen";
// "mnuTASK(0..5)" and "mnuLGen(0..3)" are indexed.

// View and Display menus.
// "mnuToolBars(0..3)" are indexed.
inline constexpr const char* kLoadDisplayOptions = "mnuDISPSW(2)";
inline constexpr const char* kNodesByElemAssoc = "mnuDispM(0)";
// Display menu: "&Element Display", "&Node Display", "&Spring/Couple Display";
// View menu: "Model Display Options", "View Settings".
inline constexpr const char* kElementDisplay = "mnuDISPLAY(1)";
inline constexpr const char* kNodeDisplay = "mnuDISPLAY(2)";
inline constexpr const char* kCoupleDisplay = "mnuDISPLAY(3)";
inline constexpr const char* kModelDisplayOptions = "mnuDISPSW(0)";
inline constexpr const char* kViewSettings = "mnuDISPSW(1)";
// "mnuDispApp(0..1)" (append display) and "mnuDISPP(1)" ("Caption Prompt
// Switch") are checked by the view windows; "mnuMultiPick" "Multiple
// Selection (Mouse Pick)". Window menu: "mnuWIN(0..3)".
// Ticked: the graphics print asks for its caption first.
inline constexpr const char* kCaptionPromptSwitch = "mnuDISPP(1)";

// Solution menu: the analysis dialog's four types (3-D standard, 3-D
// non-linear, heat transfer, 2-D pile); "ReSeq": the optimiser dialogs.
inline constexpr const char* kSolveStandard = "mnuAnalS";
inline constexpr const char* kSolveNonLinear3D = "mnuAnal2";
inline constexpr const char* kSolveHeat = "mnuAnal";
inline constexpr const char* kSolvePile = "mnuPileAn";
inline constexpr const char* kWavefrontOptim = "mnuUTIL(1)";
inline constexpr const char* kBandwidthOptim = "mnuUTIL(2)";

// "&Prop" menu: the property table dialogs; "Data" menu: the real constant table.
inline constexpr const char* kGeomProps = "mnuGPROP";
inline constexpr const char* kMatProps = "mnuMPROP";
inline constexpr const char* kCoupleProps = "mnuSPROP";
inline constexpr const char* kIntConstProps = "mnuConstants(0)";
inline constexpr const char* kRealConstProps = "mnuConstants(1)";
inline constexpr const char* kRealConstTable = "mnuCo(1)";
// "Data" menu: the element properties window, report collation and the
// "View/Print Report Data" items "mnuOutView(0..3)" (definition data,
// standard results, member design, joint design).
inline constexpr const char* kElementDataFull = "mnuEQ";
// The check-marked "Stress Contour Plot Switch", mirroring the beam stress contours.
inline constexpr const char* kStressContourSwitch = "mnuBMCont";
inline constexpr const char* kReportCollation = "mnuPrintOut";
inline constexpr const char* kViewReportData = "mnuOutView";
// The control dialogs of the companion programs: "&StdOut" items
// "mnuOUT(0..2)" (single-case and multiple-case formats, sorted ratios), the
// sorted design ratios of "&Design" and "Format Definition Data" of "Data".
inline constexpr const char* kStdOutItems = "mnuOUT";
inline constexpr const char* kDesignSortedRatios = "mnuDesUR";
inline constexpr const char* kFormatDefinition = "mnuFormatDefn";
// "&Design": the code checks "mnuCodeChk(0..5)" (members) and
// "mnuCodeChk(10..15)" (tubular joints), by their request codes.
inline constexpr const char* kCodeChecks = "mnuCodeChk";

// "&Insp": the results inspection windows, "mnuRESHOW(1..7)" indexed.

// Solution and Design menus (companion programs).
inline constexpr const char* kSolveEigen = "mnuSolveEigen";
inline constexpr const char* kSolveResponse = "mnuSolveResponse";
inline constexpr const char* kSolveNonLinear = "mnuSolveNonLin";
inline constexpr const char* kDesignPipework = "mnuDesignPipework";

// Help menu.
inline constexpr const char* kAbout = "mnuAbout";

// Side bar and tool bar. "optGROUP(1..6)" and "cmdTOOLe(0..1)" are indexed.
inline constexpr const char* kBatch = "cmdBatch";
inline constexpr const char* kStatusPrompt = "LAB";
inline constexpr const char* kCsysLabel = "labCSys";
inline constexpr const char* kCaseScroll = "UpDown4";
inline constexpr const char* kCaseLabel = "lblCase";
// Side bar scrollers: "UpDown1" entity label with "labTOOL(4)", "UpDown2"
// saved views, "UpDown3" active groups with "labTOOL(1)" (elements) and
// "labTOOL(0)" (nodes).

// Palettes: the General ("Gen"), Pipework ("Pipe") and Results ("Res")
// palettes; "frmToolP.cmd(0..5)" are the Pipework palette's buttons.
inline constexpr const char* kGeneralPalette = "frmTool";
inline constexpr const char* kPipePalette = "frmToolP";
inline constexpr const char* kResultsPalette = "frmToolR";

// The controls that the session and the subsystems below the main window set,
// with their design states and captions: the status prompt, the "Select"
// frame, the entity label and active-group labels of the tool bar, and the
// display items the view windows tick ("Nodes - Only by Elem Assoc", "Append
// Display", "Caption Prompt Switch", "Multiple Selection (Mouse Pick)"). A
// session starts with these; the main window declares the rest of its
// controls around them (shell::DesignControls).
ControlModel SessionControls();

// Caption of the status prompt at design time.
inline constexpr const char* kStatusPromptDesign = "  Activity Status/Instruction";

}  // namespace shell
