/*
 * Builds the table that ties these menu items to their handlers, and runs an entry by its control
 * name. The table is made once by BuildDesignItems; DesignMenuItems hands it out and
 * RunDesignMenuItem searches it through RunMenuItem. A handler receives just the Session, so
 * whatever a dialog must know is first stored in a session field such as DialogMode, AnalysisType
 * or DialogFileName, and the form is shown after that. Removing design parameters works
 * differently: it leaves a pending pick in the session, which ChooseSelectMethod can recognise and
 * arm again.
 */
#include "app/shell/design_menus.h"

#include "app/session/companions.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/session/session.h"

namespace shell {

namespace {

// The design parameter dialogs and list of "MemDesign" and "CanDesign": the
// model is marked modified when they store design data, and only then.
void DesignParams(Session& s, const char* form, const char* what)
{
    // Cleared before the form opens, so that a 1 left by an earlier command does not stand as this
    // dialog's result.
    s.DialogResult = 0;
    s.ShowForm(form, what);
}

// Mode 1 comes from the member menu and 0 from the can menu; both share one form.
void DesignList(Session& s, std::int16_t mode)
{
    s.DialogMode = mode;
    // The list form is unloaded first, so that one still open from the other menu does not stay up
    // with the old mode. The service may be unset, and calling an empty std::function throws.
    if (s.services.UnloadForm) {
        s.services.UnloadForm("frmDesMElst");
    }
    s.ShowForm("frmDesMElst", "The design parameter list");
}

// The type travels in AnalysisType, not in DialogMode, which keeps whatever value it had.
void Analysis(Session& s, std::int32_t type)
{
    s.AnalysisType = type;
    s.ShowForm("frmANAL1", "The analysis dialog");
}

// The mode has to be stored before ShowForm, which is given nothing but the form's name and a
// description.
void Request(Session& s, std::int16_t mode, const char* form, const char* what)
{
    s.DialogMode = mode;
    s.ShowForm(form, what);
}

void CodeCheck(Session& s, std::int16_t mode)
{
    Request(s, mode, "frmCODECHK", "The code check dialog");
}

// The output viewer on the files of one kind, not modal.
void Report(Session& s, const char* kind)
{
    s.DialogFileName = kind;
    // A report collation may have left the one-file request here. With it the viewer would take
    // the kind, such as "STD", for a file name instead of listing the files of that kind, so it is
    // reset; other modes already list by kind.
    if (s.DialogMode == kViewerOneFile) {
        s.DialogMode = 0;
    }
    s.ShowForm("frmOUTVIEW", "The output file viewer");
}

// Taking the companion as a template argument gives a plain function of the Session, which fits a
// table entry without a lambda.
template <Companion C>
void Start(Session& s)
{
    StartCompanion(s, C);
}

constexpr const char* kReportData = "View/Print Report Data";

// The order of the entries is the menu order promised by DesignMenuItems, so a new item belongs at
// its place within its menu.
std::vector<MenuItem> BuildDesignItems()
{
    const char* mem = "mnuMem";
    const char* can = "mnuCan";
    const char* solve = "mnuSOLVE";
    const char* reseq = "mnuMUTIL";
    const char* out = "mnuRESULTR";
    const char* des = "mnuDESIGN";
    const char* data = "mnuINSPECT";
    std::vector<MenuItem> items = {
        {mem, Indexed("mnuMemD", 0), "Define/Edit", "",
         [](Session& s) { DesignParams(s, "frmDesPara", "The member design parameter dialog"); }},
        {mem, Indexed("mnuMemD", 1), "Remove Defn- SelectBy", "",
         [](Session& s) { ArmDesignRemoval(s, kTaskMemberDesign); }},
        {mem, Indexed("mnuMemD", 2), "Display List", "", [](Session& s) { DesignList(s, 1); }},
        {mem, kMemDesignActive, "Active", "", ToggleCanDesignActive, nullptr, true},
        {can, Indexed("mnuCanD", 0), "Define/Edit", "",
         [](Session& s) { DesignParams(s, "frmJTPara", "The joint design parameter dialog"); }},
        {can, Indexed("mnuCanD", 1), "Remove Defn- SelectBy", "",
         [](Session& s) { ArmDesignRemoval(s, kTaskCanData); }},
        {can, Indexed("mnuCanD", 2), "Display List", "", [](Session& s) { DesignList(s, 0); }},
        {can, kCanDesignActive, "Active", "", ToggleCanDesignActive, nullptr, true},

        {solve, kSolveStandard, "3-D Standard   (Front)", "", [](Session& s) { Analysis(s, 5); }},
        {solve, kSolveNonLinear3D, "3-D Non Linear (Band)", "", [](Session& s) { Analysis(s, 3); }},
        {solve, kSolveHeat, "Heat Transfer (Band)", "", [](Session& s) { Analysis(s, 0); }},
        {solve, kSolvePile, "2-D Pile Analysis (Band)", "", [](Session& s) { Analysis(s, 2); }},
        {solve, kSolveEigen, "Eigen Frequency-Buckling (Band)", "", Start<Companion::Ostram1>, nullptr, false,
         true},
        {solve, kSolveResponse, "Dynamic Response", "", Start<Companion::Wyrdel1>},
        {solve, kSolveNonLinear, "Wendrath (Band)", "", Start<Companion::Sendrik>},

        {reseq, kWavefrontOptim, "&WaveFront Optim", "",
         [](Session& s) { s.ShowForm("frmWAVEFRONT", "The wavefront optimiser"); }},
        {reseq, kBandwidthOptim, "&Bandwidth Optim", "",
         [](Session& s) { s.ShowForm("frmBAND", "The bandwidth optimiser"); }},
        {"mnuPOST", "mnuPOST", "&PostPro", "",
         [](Session& s) { s.ShowForm("frmPOST", "The post-processing dialog"); }},

        {out, Indexed(kStdOutItems, 0), "&Individual Results Format", "",
         [](Session& s) { Request(s, 8, "frmFERRIXF", "The results output format dialog"); }},
        {out, Indexed(kStdOutItems, 1), "&Multiple Results Format", "",
         [](Session& s) { Request(s, 9, "frmFERRIXF", "The results output format dialog"); }},
        {out, Indexed(kStdOutItems, 2), "&Sorted Unity Ratios (UR)", "",
         [](Session& s) { Request(s, 4, "frmCLAVENT", "The unity ratio sort dialog"); }},
        {"mnuFEF", kContourSettings, "Contour Settings", "",
         [](Session& s) { s.ShowForm("frmContour", "The contour settings dialog"); }},
    };

    // "&Design": the member checks 0..5 and the joint checks 10..15 by their
    // request codes, the pipework utility and the sorted ratios.
    const char* checks[] = {"BS 5950  Member",
                            "API/AISC  WSD  Member",
                            "API LRFD Member(CHS)",
                            "AISC 360 Member",
                            "EC3 Member",
                            "ISO 19902 Member(CHS)",
                            "API-WSD Tubular Joints (CHS)",
                            "DEn Tubular Joints (CHS)",
                            "EC3 Tubular Joints",
                            "API-LRFD Tubular Joints (CHS)",
                            "ISO 19902 Tubular Joints (CHS)",
                            "AISC 360 Tubular Joints"};
    using Run = void (*)(Session&);
    // Parallel to the names above: entry i runs the check named by checks[i]. The codes are
    // written out because a function pointer cannot capture a loop variable.
    const Run runs[] = {
        [](Session& s) { CodeCheck(s, 0); },  [](Session& s) { CodeCheck(s, 1); },
        [](Session& s) { CodeCheck(s, 2); },  [](Session& s) { CodeCheck(s, 3); },
        [](Session& s) { CodeCheck(s, 4); },  [](Session& s) { CodeCheck(s, 5); },
        [](Session& s) { CodeCheck(s, 10); }, [](Session& s) { CodeCheck(s, 11); },
        [](Session& s) { CodeCheck(s, 12); }, [](Session& s) { CodeCheck(s, 13); },
        [](Session& s) { CodeCheck(s, 14); }, [](Session& s) { CodeCheck(s, 15); },
    };
    for (int i = 0; i < 12; ++i) {
        // Skips codes 6 to 9: i = 5 gives 5, i = 6 gives 10 and i = 11 gives 15. The control name
        // carries this code, so it must equal the one passed in runs[i].
        const int code = i < 6 ? i : i + 4;
        items.push_back({des, Indexed(kCodeChecks, code), checks[i], "", runs[i], nullptr, false, i == 6});
    }
    items.push_back({des, kDesignPipework, "Pipework", "", Start<Companion::Tuvenn>, nullptr, false, true});
    items.push_back({des, kDesignSortedRatios, "Sorted Unity Ratios (UR)", "",
                     [](Session& s) { Request(s, 5, "frmCLAVENT", "The unity ratio sort dialog"); }});

    // "Data": the definition listing, the report files by kind, the report
    // collation.
    items.push_back({data, kFormatDefinition, "Format Definition Data", "",
                     [](Session& s) { s.ShowForm("frmINPUT", "The definition listing dialog"); }});
    items.push_back({data, Indexed(kViewReportData, 0), "Formatted Definition Data", kReportData,
                     [](Session& s) { Report(s, "PRAVEL"); }, "Ctrl+D"});
    items.push_back({data, Indexed(kViewReportData, 1), "Standard Analysis Results", kReportData,
                     [](Session& s) { Report(s, "STD"); }, "Ctrl+S"});
    items.push_back({data, Indexed(kViewReportData, 2), "Member Design Results", kReportData,
                     [](Session& s) { Report(s, "MR"); }, "Ctrl+M"});
    items.push_back({data, Indexed(kViewReportData, 3), "Joint Design Results", kReportData,
                     [](Session& s) { Report(s, "JR"); }, "Ctrl+J"});
    items.push_back({data, kReportCollation, "Report Collation- Data Selection", "",
                     [](Session& s) { s.ShowForm("frmPrintOut", "The report collation dialog"); }});
    return items;
}

}  // namespace

const std::vector<MenuItem>& DesignMenuItems()
{
    // Built on the first call and kept until the program ends, so references to the table and its
    // items stay valid.
    static const std::vector<MenuItem> items = BuildDesignItems();
    return items;
}

bool RunDesignMenuItem(Session& s, const std::string& name)
{
    return RunMenuItem(DesignMenuItems(), s, name);
}

void ArmDesignRemoval(Session& s, std::int16_t genTask)
{
    // PickAction 2 together with GenTask is what ChooseSelectMethod later tests to tell that a
    // removal is waiting, so both must be set here.
    s.SelectEntity = 2;
    s.PickAction = 2;
    s.GenTask = genTask;
    ArmModelOperation(s, kDesignElementTask, "Removing design parameters");
}

void ChooseSelectMethod(Session& s, std::int16_t method)
{
    // Read before SelectMethod, which drops the waiting pick and with it the state tested here.
    // PickAction 2 alone is not enough: the task must also be one of the two design tasks.
    const std::int16_t task = s.GenTask;
    const bool removing = s.PickAction == 2 && (task == kTaskMemberDesign || task == kTaskCanData);
    SelectMethod(s, method);
    // Armed again after the new method is in place, with the saved task, so a can data removal
    // stays one for can data.
    if (removing) {
        ArmDesignRemoval(s, task);
    }
}

void ToggleCanDesignActive(Session& s)
{
    // Any non-zero value counts as can data active and turns to 0; 0 turns to 1.
    s.CanDesignActive = s.CanDesignActive != 0 ? 0 : 1;
    // Both marks are derived from the new value, so exactly one item is checked: after a switch
    // from 0 to 1, "Active" is unchecked under the member menu and checked under the can menu.
    s.controls.Check(kMemDesignActive, s.CanDesignActive == 0);
    s.controls.Check(kCanDesignActive, s.CanDesignActive != 0);
    s.ControlsChanged();
    // The view marks the members of the data now active.
    s.ViewCommand(0);
}

}  // namespace shell
