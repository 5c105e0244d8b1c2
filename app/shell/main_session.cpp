#include "app/shell/main_session.h"

#include "app/edit/edit_services.h"
#include "app/session/controls.h"
#include "app/session/session.h"
#include "app/shell/design_menus.h"
#include "app/shell/group_commands.h"
#include "app/shell/load_menus.h"
#include "app/shell/model_menus.h"
#include "app/shell/result_menus.h"
#include "app/shell/tool_buttons.h"
#include "app/shell/view_menus.h"

namespace shell {

ControlModel DesignControls()
{
    // The controls the session declares for the subsystems come first.
    ControlModel c = SessionControls();
    struct Menu {
        const char* name;
        const char* caption;
        bool visible;
        bool enabled;
    };
    // The menu bar as designed: the model menus start disabled, the menus of
    // the tasks start hidden.
    const Menu menus[] = {
        {"mnuFILE", "&File", true, true},       {"mnuView", "View", true, true},
        {"mnuINSPECT", "Data", true, false},    {"mnuDisplay", "Display", true, false},
        {"mnuGROUPs", "Group", true, false},    {"mnuTSK", "TASK", true, false},
        {"mnuCOMB", "Comb", true, false},       {"mnuMUTIL", "ReSeq", false, true},
        {"mnuSOLVE", "&Solution", false, true}, {"mnuNode", "&Nodes", false, true},
        {"mnuElem", "&Beam-Elem", false, true}, {"mnuSolidM", "FE-Solids", false, true},
        {"mnuSPRING", "&Couple", false, true},  {"mnuRESTR", "&Rest", false, true},
        {"mnuPROP", "&Prop", false, true},      {"mnuMem", "MemDesign", false, true},
        {"mnuCan", "CanDesign", false, true},   {"mnuNLOADS", "&NL", false, true},
        {"mnuNODDISP", "&ND", false, true},     {"mnuEPTLD", "&El.Pt", false, true},
        {"mnuELDIST", "&El.Dl", false, true},   {"mnuFEPressM", "&FE-Solids", false, true},
        {"mnuPRT", "&Tp/Pr", false, true},      {"mnuPLDS", "PropLDS", false, true},
        {"mnuGRAV", "&Grv", false, true},       {"mnuNLEff", "Non-Lin Eff", false, true},
        {"mnuLSumM", "Sum", false, true},       {"mnuPOST", "&PostPro", false, true},
        {"mnuRESULTS", "&Plots", false, true},  {"mnuFEF", "&FE-Plots", false, true},
        {"mnuRESULT", "&Insp", false, true},    {"mnuRESULTR", "&StdOut", false, true},
        {"mnuDESIGN", "&Design", false, true},  {"mnuWINDOW", "&Window", true, true},
        {"mnuHELP", "Help", true, true},        {"mnuLabel", "Label/List", false, true},
    };
    for (const Menu& m : menus) {
        c.Declare(m.name, m.caption, m.visible, m.enabled);
    }

    // File menu.
    c.Declare(kNew, "New");
    c.Declare(kOpen, "Open");
    c.Declare(kSave, "Save", true, false);
    c.Declare(kSaveAs, "Save-As", true, false);
    c.Declare(kSaveArchive, "Save (Archive)");
    c.Declare(kPurge, "Purge Results");
    c.Declare(kDeleteModel, "Delete Model", true, false);
    c.Declare(Indexed("mnuCUT", 0), "Copy Sub Model", false);
    c.Declare(Indexed("mnuCUT", 1), "Copy Model Entities", false);
    c.Declare(Indexed("mnuCUT", 2), "Paste", false);
    c.Declare(Indexed("mnuINTERPC", 1), "Interpret File", false);
    c.Declare(Indexed("mnuINTERPC", 2), "Interp Command", false);
    c.Declare(kMergeLoads, "Merge Loads", false);
    c.Declare(kPrinterSetting, "Printer Setting");
    c.Declare(kPrintGraphics, "Print (Graphics)");
    c.Declare(kPrintLoadCase, "Print Current Load Case - Unformatted", false);
    c.Declare(kRunEditor, "Run Editor......");
    c.Declare(kRunGraph, "Run Graph......");
    c.Declare(kRunAppl, "Run  Appl.......");
    c.Declare(kRunArchiveUtility, "Run Archive Utility....");
    c.Declare(kExit, "&EXIT");
    c.Declare(Indexed("mnuRecent", 0), "-", false);
    for (int k = 1; k <= 8; ++k) {
        c.Declare(Indexed("mnuRecent", k), "", false);
    }

    // TASK menu.
    const char* tasks[] = {"Primary",           "Model Definition  ",   "Load Definition  ",
                           "Design Parameters", "Analysis            ", "Output/Results             "};
    for (int t = 0; t <= 5; ++t) {
        c.Declare(Indexed("mnuTASK", t), tasks[t]);
    }
    c.Check(Indexed("mnuTASK", 0), true);
    c.Declare(kFrameWizard, "Frame Wizard", false);
    c.Declare(kLoadGenerators, "Load Generators");
    const char* generators[] = {"Ockenby", "Dralvin", "Jorvek", "Yesslar"};
    for (int i = 0; i <= 3; ++i) {
        c.Declare(Indexed("mnuLGen", i), generators[i]);
    }

    // View and Display menus.
    c.Declare(Indexed("mnuToolBars", 0), "General");
    c.Declare(Indexed("mnuToolBars", 1), "Pipework Coeff");
    c.Declare(Indexed("mnuToolBars", 2), "Results");
    c.Declare(Indexed("mnuToolBars", 3), "Initialise Tool Bar Locations", false, false);
    c.Declare(kLoadDisplayOptions, "Loading Display Options", true, false);
    c.Declare(kElementDisplay, "&Element Display");
    c.Declare(kNodeDisplay, "&Node Display");
    c.Declare(kCoupleDisplay, "&Spring/Couple Display");
    c.Declare(kModelDisplayOptions, "Model Display Options");
    c.Declare(kViewSettings, "View Settings");
    const char* windows[] = {"&Add View", "&Remove Last View", "Single View", "Scale to Printer"};
    for (int i = 0; i <= 3; ++i) {
        c.Declare(Indexed("mnuWIN", i), windows[i]);
    }

    // "&Prop" menu (Model Definition) and the property item of the "Data" menu.
    c.Declare(kGeomProps, "&Geometric");
    c.Declare(kMatProps, "&Material");
    c.Declare(kCoupleProps, "&Couple Ele Const");
    c.Declare(kIntConstProps, "IC (Constants)");
    c.Declare(kRealConstProps, "RC (Constants)");
    c.Declare(kRealConstTable, "RC (Constants) Table");
    c.Declare(kElementDataFull, "Element Data (View Full List Box)");
    c.Declare(kStressContourSwitch, "Stress Contour Plot Switch");

    // The model definition menus and "Model Checking".
    for (const MenuItem& m : ModelMenuItems()) {
        c.Declare(m.name, m.caption);
    }
    // The load menus of the Load Definition task, and the design, analysis,
    // output and report menus; an item that stands in its menu's place keeps
    // the menu's own state.
    for (const auto* items : {&LoadMenuItems(), &DesignMenuItems(), &ResultMenuItems()}) {
        for (const MenuItem& m : *items) {
            if (m.name != m.menu) {
                c.Declare(m.name, m.caption);
            }
        }
    }
    c.Check(kMemDesignActive, true);
    // Both "Persistant Plot Switch" items carry their mark while plots are
    // not persistent, as at start-up.
    c.Check(Indexed("mnuPersist", 0), true);
    c.Check(Indexed("mnuPersFe", 0), true);

    // The view, display, group, data-list, window, printer and help items.
    for (const ViewMenuItem& m : ViewMenuItems()) {
        if (!c.Has(m.name)) {
            c.Declare(m.name, m.caption, m.visible);
        }
        if (m.checked) {
            c.Check(m.name, true);
        }
    }

    // Insp and Help menus.
    const char* inspection[] = {"Deflections", "Forces",    "Beam-Stresses", "FE-Stresses",
                                "Couples",     "Reactions", "Presc Disp"};
    for (int i = 1; i <= 7; ++i) {
        c.Declare(Indexed("mnuRESHOW", i), inspection[i - 1]);
    }
    c.Declare(kAbout, "About");

    // Side bar: batch button, undo and redo (the "Select" frame is the session's).
    c.Declare(kBatch, "Batch");
    c.Declare(Indexed("cmdTOOLe", 1), "Undo", false);
    c.Declare(Indexed("cmdTOOLe", 0), "Re-do", false);

    // Tool bar (the status prompt and the group labels are the session's).
    c.Declare(kCsysLabel, "CSys=0");
    c.Declare(kCaseScroll, "", true, false);
    c.Declare(kCaseLabel, "");
    c.Declare("UpDown1", "");
    c.Declare("UpDown2", "");
    c.Declare("UpDown3", "");
    // The view and tool buttons of both bars; the test button 24 stays hidden.
    for (const BarButton& b : ViewButtons()) {
        c.Declare(ViewButtonName(b.Index), b.Caption);
    }
    for (const BarButton& b : ToolButtons()) {
        c.Declare(ToolName(b.Index), b.Caption, b.Index != 24);
    }
    c.Check(ToolName(28), true);  // landscape pages from start-up on

    // Palettes: shown by the start-up as the settings say; the pipework
    // buttons other than the query are shown by their tasks.
    c.Declare(kGeneralPalette, "Gen", false);
    c.Declare(kPipePalette, "Pipe", false);
    c.Declare(kResultsPalette, "Res", false);
    const char* pipeButtons[] = {"Pipe Bend Coefficients",   "Insert Bend",
                                 "Pipe Coefficients",        "Query Pipe Coefficients",
                                 "Delete Pipe Coefficients", "TP"};
    for (int i = 0; i <= 5; ++i) {
        c.Declare(Indexed("frmToolP.cmd", i), pipeButtons[i], i == 3);
    }
    // The general palette's buttons show short glyphs; their tooltips name them.
    const char* generalButtons[] = {"N?", "E?", "MD", "EL", "NE", "CR", "Refresh", "ED", "SD"};
    for (int i = 0; i <= 8; ++i) {
        c.Declare(Indexed("frmTool.cmd", i), generalButtons[i]);
    }
    return c;
}

void PrepareMainSession(Session& s)
{
    s.controls = DesignControls();
    InstallGroupSetServices(s);
    // A save without the editing windows (the batch interpretation) clears
    // one-node members and unused nodes as every save does: what names them
    // in the files beside the model goes with them, named.
    edit::InstallLabelCarry(s);
}

}  // namespace shell
