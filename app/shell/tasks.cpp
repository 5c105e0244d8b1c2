/*
 * Switches the main window from one task to another. SwitchTask runs ExitTask, which takes down
 * the menus, tables and files of the task being left, and then the entry function of the new task,
 * which puts up its own. The tasks with data to save may refuse to be left, on Cancel or when a
 * save does not go through; the refusal travels as -1 in DialogResult, and TaskMode then stays.
 * Those tasks share ModelModified as their flag for unsaved data, so each of their exits clears it
 * for the next task.
 */
#include "app/shell/tasks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/loads/group_set_open.h"
#include "app/loads/group_sets.h"
#include "app/model/files/model_read.h"
#include "app/session/controls.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "app/session/status_line.h"
#include "app/shell/file_commands.h"
#include "app/shell/recent_models.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"

namespace shell {

// A task without a case of its own, such as the primary task, shows the model name alone: a model
// "A" gives "Kestrav  Model:A", while the analysis task adds " TASK-ANALYSIS".
std::string TaskCaption(std::int16_t task, const std::string& modelName)
{
    switch (task) {
        case kTaskModelDefinition:
            return "Kestrav   Model:" + modelName + "  TASK - MODEL DEFINITION";
        case kTaskLoadDefinition:
            return "Kestrav  Model:" + modelName + " TASK-LOAD DEFINITION";
        case kTaskDesignParameters:
            return "Kestrav  Model:" + modelName + " DESIGN DEFINITION";
        case kTaskAnalysis:
            return "Kestrav  Model:" + modelName + " TASK-ANALYSIS";
        case kTaskOutputResults:
            return "Kestrav  Model:" + modelName + " TASK-OUTPUT/RESULTS";
        default:
            return "Kestrav  Model:" + modelName;
    }
}

// Enables the menus that need a model when DialogResult is 1 and disables them for any other
// value. The caller therefore sets DialogResult first, as OpenStartupModel does once the model has
// been read.
void Menabe(Session& s)
{
    const bool on = s.DialogResult == 1;
    for (const char* name :
         {kDeleteModel, kSaveAs, "mnuGROUPs", "mnuCOMB", "mnuDisplay", "mnuTSK", "mnuView", "mnuINSPECT"}) {
        s.controls.Enable(name, on);
    }
    s.ControlsChanged();
}

void UnloadForms(Session& s)
{
    s.window.UnloadForms();
    // The Results palette is one of the forms closed here.
    s.controls.Show(kResultsPalette, false);
    // Index 2 is the check mark of the Results palette, and 0 and 1 are those of the general and
    // pipe palettes. Clearing it here keeps the menu in step with the hidden palette.
    s.controls.Check(Indexed("mnuToolBars", 2), false);
}

namespace {

void ShowAll(Session& s, std::initializer_list<const char*> names, bool visible)
{
    for (const char* n : names) {
        s.controls.Show(n, visible);
    }
}

// Serves names held in a built-in array, whose length N is deduced from the argument, so a longer
// table needs no change here. A braced list at the call goes to the overload above.
template <std::size_t N>
void ShowAll(Session& s, const char* const (&names)[N], bool visible)
{
    for (const char* n : names) {
        s.controls.Show(n, visible);
    }
}

void ShowPipeButtons(Session& s, bool visible)
{
    // Button 3 is not switched here, and button 5 belongs to the load task, which shows and hides
    // it itself.
    for (int i : {0, 1, 2, 4}) {
        s.controls.Show(Indexed("frmToolP.cmd", i), visible);
    }
}

void ShowUndoButtons(Session& s, bool visible)
{
    s.controls.Show(Indexed("cmdTOOLe", 0), visible);
    s.controls.Show(Indexed("cmdTOOLe", 1), visible);
}

// Every node that exists without a connection (NodeDefined -1) shown or hidden.
void SetFreeNodesVisible(Session& s, std::uint8_t visible)
{
    model::ModelStore& st = s.store;
    // The smaller of the count and the upper bound ends the loop, so a count beyond the allocated
    // array reads nothing outside it.
    const int last = std::min<int>(st.NodeCount, st.NodeDefined.Hi());
    for (int n = 1; n <= last; ++n) {
        if (st.NodeDefined[n] == -1) {
            st.NodeVisible[n] = visible;
        }
    }
}

// ---- exit actions -------------------------------------------------------------

// The groups of the items, as held in memory.
struct HeldGroups {
    // Taken before InitModelStore and put back after the model is read again. The element and
    // group colours travel with the groups, so that the groups look as they did.
    common::Array1<std::int16_t> node, elem, couple;
    common::Array1<std::uint8_t> elemColour, groupColour;

    explicit HeldGroups(const model::ModelStore& st)
        : node(st.NodeGroup),
          elem(st.ElemGroup),
          couple(st.CoupleGroup),
          elemColour(st.ElemColour),
          groupColour(st.GroupColour)
    {
    }
    // Back onto the items of the model read again, label by label.
    void PutBack(model::ModelStore& st) const
    {
        // Copies the indexes both arrays have, up to the count. With held indexes 1 to 10, a new
        // array of 1 to 20 and a count of 8, entries 1 to 8 are copied; the held entries 9 and 10
        // are dropped, as those items are not in the saved model.
        const auto put = [](auto& to, const auto& from, int count) {
            for (int i = std::max(to.Lo(), from.Lo()); i <= std::min({to.Hi(), from.Hi(), count}); ++i) {
                to[i] = from[i];
            }
        };
        put(st.NodeGroup, node, st.NodeCount);
        put(st.ElemGroup, elem, st.ElementCount);
        put(st.ElemColour, elemColour, st.ElementCount);
        put(st.CoupleGroup, couple, st.CoupleCount);
        // This array goes by group and not by item, so there is no item count to pass. The held
        // upper bound takes its place, and the bounds of the two arrays alone limit the copy.
        put(st.GroupColour, groupColour, groupColour.Hi());
    }
};

// No to the Model Definition prompt: the edits go and the saved model is read
// again, keeping the active view's group SET. Where that set's file is gone
// and the question named no group work, the groups held in memory stay (No
// gives up only what the question named) and the user is told.
void DiscardModelEdits(Session& s)
{
    const std::int16_t groupSet = s.views.at(std::size_t(s.CurView)).ViewGroupSet;
    // Decided before InitModelStore, while GroupsModified still tells whether the question named
    // group work. A negative set number is not looked up as a file.
    const bool setGone = groupSet >= 0 && s.store.GroupsModified != 1 &&
                         !loads::GroupSetFileExists(s.store.ModelPath, groupSet);
    std::optional<HeldGroups> held;
    if (setGone) {
        held.emplace(s.store);
    }
    s.store.InitModelStore();
    ReadCurrentModel(s, model::kLockQuiet);
    // The view and the session both get the number kept from before the read, so neither depends
    // on what the read left there, and GroupSetFile finds them in agreement.
    s.views.at(std::size_t(s.CurView)).ViewGroupSet = groupSet;
    s.CurGroupSet = groupSet;
    if (held) {
        held->PutBack(s.store);
        s.prompter.Message("Group SET " + std::to_string(groupSet) +
                               " no longer exists: the groups in force are kept as they were",
                           "Task Exit - Model Definition", common::Icon::Information);
    } else if (groupSet >= 0 && s.services.GroupSetFile) {
        s.services.GroupSetFile(0);
    }
    // The value and its label are reset together, so that the label does not show a system that is
    // no longer in force.
    s.store.input.ActCsys = 0;
    s.controls.SetCaption(kCsysLabel, CsysLabelText(0));
}

// The save prompt of a task: Yes runs the task's Save and leaves the task only
// when it went through; Cancel, or a save that did not happen, refuses the
// switch. Returns false when the task must stay.
bool AskToSaveTask(Session& s, const std::string& text, const std::string& title)
{
    const common::Answer a = s.prompter.Ask(text, title, common::Buttons::YesNoCancel,
                                            common::Icon::Exclamation, common::Answer::Yes);
    if (a == common::Answer::Cancel) {
        return false;
    }
    if (a == common::Answer::Yes) {
        return SaveWentThrough(FileSave(s));
    }
    // The answer was No: the caller goes on and erases the data the question was about.
    return true;
}

// Each way to refuse comes before the first change to this task's menus and tables, so a false
// result leaves them in place for the user to go on with.
bool ExitModelDefinition(Session& s)
{
    model::ModelStore& st = s.store;
    if (st.ModelModified == 1) {
        // No reads the saved model and its group SET again: unsaved group
        // work goes with the model edits, and the question says so.
        const std::string groups = st.GroupsModified == 1 ? "\n" + loads::UnsavedGroupsText(s.CurGroupSet) +
                                                                ": No gives them up with the model edits"
                                                          : "";
        const common::Answer a = s.prompter.Ask("Changes to the model require to be SAVED" + groups +
                                                    "\n\nDo you wish to return to save model data",
                                                "Task Exit - Model Definition", common::Buttons::YesNoCancel,
                                                common::Icon::None, common::Answer::Yes);
        if (a == common::Answer::Cancel) {
            return false;
        }
        if (a == common::Answer::Yes) {
            if (!SaveWentThrough(FileSave(s))) {
                return false;
            }
        } else {
            DiscardModelEdits(s);
        }
    }
    s.controls.Show(kFrameWizard, false);
    s.controls.Show(kLoadGenerators, true);
    s.controls.Enable(kSave, false);
    for (int i = 0; i <= 2; ++i) {
        s.controls.Show(Indexed("mnuCUT", i), false);
    }
    s.controls.Enable(kNew, false);
    ShowAll(s, kModelMenus, false);
    s.controls.Show("mnuCOMB", true);

    // The next task uses the same flag for its own data. Left at 1, it would make
    // ExitLoadDefinition ask about unsaved loads when none had been changed.
    st.ModelModified = 0;
    s.ElemOrigin.Clear();
    st.AllocPipeTables(1);
    // Hides the unconnected nodes that EnterModelDefinition made visible.
    SetFreeNodesVisible(s, 0);
    ShowPipeButtons(s, false);
    // The services are callbacks that may be unset, so each one is tested before it is called,
    // here and in the other functions of the task switch.
    if (s.services.CloseUndoJournal) {
        s.services.CloseUndoJournal();
    }
    ShowUndoButtons(s, false);
    return true;
}

bool ExitLoadDefinition(Session& s)
{
    model::ModelStore& st = s.store;
    if (st.ModelModified == 1 &&
        !AskToSaveTask(
            s,
            "Current loads in memory not SAVED to a Load Case will be lost\nDo you wish to return to "
            "save load data",
            "Task Exit - Load Definition")) {
        return false;
    }
    // The entry to this task renamed the File items, for example "Save" to "Save Loads". The names
    // must be set back here, because the entry functions of the other tasks enable these items
    // without naming them, except for the Open item of the results task.
    s.controls.Enable(kSaveAs, false);
    s.controls.SetCaption(kSaveAs, "Save-As");
    s.controls.Show(kPrintLoadCase, false);
    s.controls.Enable(kSave, false);
    s.controls.Enable(kNew, false);
    s.controls.SetCaption(kNew, "New");
    s.controls.SetCaption(kSave, "Save");
    s.controls.SetCaption(kOpen, "Open");
    s.controls.SetCaption(kDeleteModel, "Delete Model");

    ShowAll(s, kLoadMenus, false);
    s.controls.Enable(kCaseScroll, false);
    s.controls.SetCaption(kCaseLabel, "");
    s.controls.Enable(kLoadDisplayOptions, false);
    s.controls.Show(kMergeLoads, false);
    s.controls.Show("mnuCOMB", true);
    s.controls.Show(Indexed("frmToolP.cmd", 5), false);

    s.ToolPlotTemp = 0;
    st.ModelModified = 0;
    // The loads in memory go only now, after the save question has been settled. The next entry
    // allocates the tables again.
    st.EraseLoadTables();
    s.UpdateStatusBar();
    return true;
}

bool ExitDesignParameters(Session& s)
{
    model::ModelStore& st = s.store;
    // Changes in this task are counted by two flags of their own and folded into ModelModified
    // here: a member flag of 0 and a joint flag of 1 give 1. QueryExit applies the same rule when
    // the program closes, so a change to one belongs in both.
    st.ModelModified = (s.MemberDesignDirty == 1 || s.JointDesignDirty == 1) ? 1 : 0;
    if (st.ModelModified == 1 &&
        !AskToSaveTask(s,
                       // The question names the data it is about: the design
                       // data, not the loads.
                       "Current Design Parameters in memory not SAVED will be lost\nDo you wish to return to "
                       "save design data",
                       "Task Exit - Design Parameters")) {
        return false;
    }
    s.controls.Enable(kSave, false);
    ShowAll(s, {"mnuMem", "mnuCan"}, false);
    s.controls.Show("mnuCOMB", true);
    st.ModelModified = 0;
    st.EraseDesignArrays();
    s.UpdateStatusBar();
    // Both flags are cleared along with ModelModified, which is worked out from them at the next
    // exit. One left at 1 would bring up the save question again for data already erased.
    s.MemberDesignDirty = 0;
    s.JointDesignDirty = 0;
    return true;
}

// Asks nothing and cannot refuse. The mnuCOMB menu, which the entry showed with these three, is
// left up for the tasks that keep it; those that do not hide it on entry.
void ExitAnalysis(Session& s)
{
    ShowAll(s, {"mnuMUTIL", "mnuSOLVE", "mnuPOST"}, false);
    s.UpdateStatusBar();
}

// Returns nothing, since this task has no save question and so cannot refuse to be left.
void ExitOutputResults(Session& s)
{
    model::ModelStore& st = s.store;
    s.controls.Show("mnuPOST", false);
    s.ContourOnDeformed = 0;
    s.DeformedGeomActive = 0;
    if (s.services.CloseResultFiles) {
        s.services.CloseResultFiles();
    }
    st.PipeParamFile.Close();
    s.DeformedAxesOpen = 0;

    ShowAll(s, kResultMenus, false);
    s.controls.Enable(kCaseScroll, false);
    s.controls.SetCaption(kCaseLabel, "");
    s.controls.SetCaption(kOpen, "Open");
    // Done before the result tables are erased, so that no animation is left running on tables
    // that have gone. A negative AnimSign skips the call.
    if (st.view.AnimSign >= 0 && s.services.StopAnimation) {
        s.services.StopAnimation();
    }
    for (std::size_t v = 0; v < s.views.size(); ++v) {
        // The case goes back to -1, the value EnterOutputResults also starts from, and the plot
        // kind to 0, so that RedrawViews finds no result plot to draw again.
        s.views[v].ViewResultCase = -1;
        s.window.SetViewCaption(int(v));
        s.views[v].ViewPlotKind = 0;
    }
    st.EraseResultTables();
    s.UpdateStatusBar();
    s.controls.Show(kResultsPalette, false);
    s.controls.Check(Indexed("mnuToolBars", 2), false);
}

// ---- entry actions -------------------------------------------------------------

void EnterPrimary(Session& s)
{
    s.SetCaption(TaskCaption(kTaskPrimary, s.store.ModelName));
    s.PickState[0] = 0;
    s.UpdateStatusBar();
    s.SetStatus("");
    // SwitchTask disables the File items other than Open before it calls an entry function, so
    // each task enables the ones it offers. Open keeps the state of the task before, which is why
    // every entry function sets it.
    for (const char* n : {kNew, kSaveAs, kSaveArchive, kDeleteModel, kOpen}) {
        s.controls.Enable(n, true);
    }
    s.controls.Enable(kSave, false);
    s.controls.Show("mnuCOMB", true);
    ShowRecentItems(s, true);
}

void EnterModelDefinition(Session& s)
{
    model::ModelStore& st = s.store;
    // Sized by the capacity and not by the present element count, so that elements added during
    // the task have a place. ExitModelDefinition clears it.
    s.ElemOrigin.Resize(0, st.MaxElems);

    s.controls.Show(kFrameWizard, true);
    s.controls.Enable(kOpen, false);
    s.controls.Show(kLoadGenerators, false);
    for (int i = 0; i <= 2; ++i) {
        s.controls.Show(Indexed("mnuCUT", i), true);
    }
    s.controls.Show(Indexed("mnuINTERPC", 1), true);
    s.controls.Show(Indexed("mnuINTERPC", 2), true);
    s.controls.Show("mnuCOMB", false);
    ShowAll(s, kModelMenus, true);
    s.controls.Enable(kSaveAs, true);
    s.controls.Enable(kSave, true);
    ShowPipeButtons(s, true);

    s.UpdateGroupSets = 0;
    s.NodesRenumbered = 0;
    s.ElementsRenumbered = 0;
    // The three pending lists start empty at each entry. ExitModelDefinition does not clear them
    // itself, so entries from edits given up with No could otherwise carry over into this stay.
    s.PendingLabelEdits.Clear();
    s.PendingFileRestores.clear();
    s.PendingGeomCodes.clear();
    // Renumbering maps left from an earlier session describe labels that no
    // longer hold.
    try {
        common::DeleteFileExact(common::ModelFile(st.ModelPath, ".~RENN"));
        common::DeleteFileExact(common::ModelFile(st.ModelPath, ".~RENE"));
    } catch (const common::FileError&) {
        // A map that cannot be removed is rewritten by the next renumbering.
    }
    s.SetCaption(TaskCaption(kTaskModelDefinition, st.ModelName));
    SetFreeNodesVisible(s, 1);

    if (st.PipeTablesPresent == 1) {
        // The tables are allocated before the read that fills them. A failed read is told to the
        // user, and the task is entered all the same.
        st.AllocPipeTables(0);
        std::string problem;
        if (!model::ReadPipeTables(st, &problem)) {
            s.prompter.Message("The pipework tables could not be read: " + problem, kProduct,
                               common::Icon::Exclamation);
        }
    }
    if (s.services.EntLabs) {
        s.services.EntLabs(kTaskModelDefinition);
    }
    // Closed before it is opened, so that the journal of this stay begins anew whatever state the
    // last one was left in.
    if (s.services.CloseUndoJournal) {
        s.services.CloseUndoJournal();
    }
    if (s.services.OpenUndoJournal) {
        s.services.OpenUndoJournal();
    }
    ShowUndoButtons(s, true);
}

void EnterLoadDefinition(Session& s)
{
    model::ModelStore& st = s.store;
    s.SelectionActive = 1;

    s.controls.SetCaption(kNew, "New Loads");
    s.controls.Enable(kNew, true);
    s.controls.SetCaption(kOpen, "Open Loads");
    s.controls.Enable(kOpen, true);
    s.controls.SetCaption(kSave, "Save Loads");
    s.controls.Enable(kSave, true);
    s.controls.SetCaption(kSaveAs, "Save Loads and Add Comment");
    s.controls.Enable(kSaveAs, true);
    s.controls.SetCaption(kDeleteModel, "Delete Load Case");
    s.controls.Enable(kDeleteModel, true);
    s.controls.Show(kPrintLoadCase, true);

    ShowAll(s, kLoadMenus, true);
    s.controls.Show(kMergeLoads, true);
    s.controls.Show(Indexed("mnuINTERPC", 1), true);
    s.controls.Show(Indexed("mnuINTERPC", 2), true);
    s.controls.Enable(kCaseScroll, true);
    s.controls.Show(Indexed("frmToolP.cmd", 5), true);
    s.controls.Enable(kLoadDisplayOptions, true);

    // Lengths are worked out afresh from the node positions, since Model Definition may have moved
    // nodes or changed elements. Differences of 3, 4 and 0 between the ends give a length of 5.
    const int last = std::min<int>(st.ElementCount, st.ElemLength.Hi());
    for (int e = 1; e <= last; ++e) {
        const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
        float length = 0;
        // An end whose label lies outside the node arrays leaves the length at 0. Only NodeX is
        // tested, so NodeY and NodeZ must have the same bounds.
        if (st.NodeX.InRange(n1) && st.NodeX.InRange(n2)) {
            const float dx = st.NodeX[n2] - st.NodeX[n1];
            const float dy = st.NodeY[n2] - st.NodeY[n1];
            const float dz = st.NodeZ[n2] - st.NodeZ[n1];
            length = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
        // A length of 0, from coincident ends or a missing node, is stored as 1E-10, so that a
        // later division by the length does not meet a zero.
        st.ElemLength[e] = length == 0 ? 1E-10f : length;
    }
    st.AllocLoadTables();
    s.SetCaption(TaskCaption(kTaskLoadDefinition, st.ModelName));
}

void EnterDesignParameters(Session& s)
{
    // Allocated ahead of the two design files, which are read at the end of this function.
    s.store.AllocDesignArrays();
    s.SetCaption(TaskCaption(kTaskDesignParameters, s.store.ModelName));
    ShowAll(s, {"mnuCan", "mnuMem"}, true);
    s.controls.Show("mnuCOMB", false);
    s.controls.Enable(kSave, true);
    s.controls.Enable(kOpen, false);
    if (s.services.ReadMemberDesignFile) {
        s.services.ReadMemberDesignFile();
    }
    if (s.services.ReadJointDesignFile) {
        s.services.ReadJointDesignFile();
    }
}

// Changes only the caption and the menus. Nothing is allocated, so ExitAnalysis has no tables to
// erase.
void EnterAnalysis(Session& s)
{
    s.SetCaption(TaskCaption(kTaskAnalysis, s.store.ModelName));
    s.controls.Enable(kOpen, false);
    s.controls.Enable(kSave, false);
    ShowAll(s, {"mnuMUTIL", "mnuSOLVE", "mnuPOST", "mnuCOMB"}, true);
}

void EnterOutputResults(Session& s)
{
    s.SetCaption(TaskCaption(kTaskOutputResults, s.store.ModelName));
    // A width of 640 takes the first branch and 641 the second. The wide branch need not show
    // mnuCOMB, because the exits of the tasks that hide it have shown it again by now.
    if (s.window.ScreenWidth() < 641) {
        // A narrow screen has no room for the combinations beside the result menus.
        s.controls.Show("mnuCOMB", false);
    } else {
        s.controls.Show("mnuPOST", true);
    }
    s.store.view.ContourFilled = 1;
    s.plot.DimensionStressDivisors(s.store.GeomCount);
    s.controls.Show(kResultsPalette, true);
    s.controls.Enable(kSave, false);
    s.controls.Enable(kOpen, true);
    s.controls.SetCaption(kOpen, "Open Proc. Results");
    ShowAll(s, kResultMenus, true);
    s.controls.Check(Indexed("mnuToolBars", 2), true);
    s.controls.Enable(kCaseScroll, true);
    // No view has a result case yet, so the first plot item chosen in a view has to settle the
    // case before it can draw.
    for (ViewSlot& v : s.views) {
        v.ViewResultCase = -1;
    }
    s.URPlotSource = 0;
}

// Every view is drawn again from the state a task switch leaves: the last
// result diagram and its caption, or items of discarded edits, would
// otherwise stay on the screen as if they were the model.
void RedrawViews(Session& s)
{
    // SetVisibility and ViewCommand are given no view number and work on CurView, so CurView is
    // moved through the views in turn and then put back.
    const std::int16_t active = s.CurView;
    for (std::size_t v = 0; v < s.views.size(); ++v) {
        s.CurView = std::int16_t(v);
        s.SetVisibility(0);
        s.ViewCommand(0);
    }
    s.CurView = active;
    // The loop leaves the visibility worked out for the last view. With three views and view 0
    // active it ends on view 2, so the step is repeated for the active one. The test covers an
    // empty list and a number outside it.
    if (active >= 0 && std::size_t(active) < s.views.size()) {
        s.SetVisibility(0);
    }
}

}  // namespace

// Leaves the task named by TaskMode, which it does not change itself. DialogResult is written only
// on a refusal, as -1, so the caller must give it another value beforehand to tell the two
// outcomes apart.
void ExitTask(Session& s)
{
    // Common to every task: the interpretation items go, the prompt is
    // emptied, picking stops and the dialogs close.
    s.controls.Show(Indexed("mnuINTERPC", 1), false);
    s.controls.Show(Indexed("mnuINTERPC", 2), false);
    s.SetStatus("");
    s.PickState[0] = 0;
    UnloadForms(s);

    bool left = true;
    switch (s.TaskMode) {
        case kTaskPrimary:
            ShowRecentItems(s, false);
            break;
        case kTaskModelDefinition:
            left = ExitModelDefinition(s);
            break;
        case kTaskLoadDefinition:
            left = ExitLoadDefinition(s);
            break;
        case kTaskDesignParameters:
            left = ExitDesignParameters(s);
            break;
        case kTaskAnalysis:
            ExitAnalysis(s);
            break;
        case kTaskOutputResults:
            ExitOutputResults(s);
            break;
        default:
            break;
    }
    if (!left) {
        s.DialogResult = -1;
    }
}

// Returns true when the chosen task is in force at the end, including when it already was, and
// false for an index out of range or a refused exit.
bool SwitchTask(Session& s, std::int16_t index)
{
    if (index < kTaskPrimary || index > kTaskOutputResults) {
        return false;
    }
    // The task already chosen stays as it is: entering it again would
    // reallocate its tables (design data, loads) and lose what is in memory.
    if (s.TaskMode == index) {
        return true;
    }
    // Cleared because ExitTask does not report success: a -1 left by an earlier dialog would read
    // as a refusal.
    s.DialogResult = 0;
    ExitTask(s);
    // TaskMode and the check marks have not been touched yet, so the old task stays in force,
    // though its dialogs are closed and the prompt is empty.
    if (s.DialogResult == -1) {
        s.ControlsChanged();
        return false;
    }
    // Set only after the exit, because ExitTask picks its steps by the old value and a save made
    // on the way out goes by the task being left.
    s.TaskMode = index;
    for (const char* n : {kNew, kSaveArchive, kSave, kSaveAs, kDeleteModel}) {
        s.controls.Enable(n, false);
    }
    for (int t = 0; t <= 5; ++t) {
        s.controls.Check(Indexed("mnuTASK", t), t == index);
    }
    switch (index) {
        case kTaskPrimary:
            EnterPrimary(s);
            break;
        case kTaskModelDefinition:
            EnterModelDefinition(s);
            break;
        case kTaskLoadDefinition:
            EnterLoadDefinition(s);
            break;
        case kTaskDesignParameters:
            EnterDesignParameters(s);
            break;
        case kTaskAnalysis:
            EnterAnalysis(s);
            break;
        case kTaskOutputResults:
            EnterOutputResults(s);
            break;
        default:
            break;
    }
    if (s.services.EntLabs) {
        s.services.EntLabs(index);
    }
    // Comes after the entry function, so that the views are drawn from the state it has set, such
    // as the free nodes made visible for Model Definition.
    RedrawViews(s);
    s.ControlsChanged();
    return true;
}

}  // namespace shell
