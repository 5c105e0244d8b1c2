// The task switch: which menus, File items and buttons each task shows, and
// the save prompts on leaving a task, which can refuse the switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/session/model_commands.h"
#include "app/shell/recent_models.h"
#include "app/shell/tasks.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace shell;

// Every test starts with the portal model open in the session, read from its own file, and gives
// its lock back at the end. The tests then drive SwitchTask and queue the answers to its questions
// in advance.
class Tasks : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        // BuildPortal leaves the model both in its files and in memory. The store is emptied
        // before opening, so the node count checked below can only come from reading the file. If
        // that fatal check fails, gtest skips the test body but still runs TearDown.
        model = BuildPortal();
        store.InitModelStore();
        OpenStartupModel(*session, model + ".XYZ");
        ASSERT_GT(store.NodeCount, 0);
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    // Collects the visible menus by walking kMenuBar, so the result has the order of that table,
    // whatever order a task shows them in. Comparing it with an expected list therefore checks the
    // order, and also that no further menu is visible.
    std::vector<std::string> ShownMenus() const
    {
        std::vector<std::string> out;
        for (const char* m : kMenuBar) {
            if (session->controls.Visible(m)) {
                out.push_back(m);
            }
        }
        return out;
    }

    // Path of the portal model without its extension; ".XYZ" is added where a file name is needed.
    std::string model;
};

using Menus = std::vector<std::string>;

TEST_F(Tasks, EachTaskShowsItsMenus)
{
    // The menus common to all six tasks that stand ahead of the task's own. mnuWINDOW and mnuHELP
    // are common too, but they come last on the bar, so each case names them at its end to keep
    // the order right.
    const Menus always = {"mnuFILE", "mnuView", "mnuINSPECT", "mnuDisplay", "mnuGROUPs", "mnuTSK"};
    auto with = [&](Menus extra) {
        Menus m = always;
        m.insert(m.end(), extra.begin(), extra.end());
        return m;
    };
    struct Case {
        std::int16_t task;
        Menus menus;
        std::string caption;
    };
    // Captions are compared to the character: three blanks follow "Kestrav" in Model Definition
    // and two in the other tasks.
    const Case cases[] = {
        {kTaskModelDefinition,
         with(
             {"mnuNode", "mnuElem", "mnuSolidM", "mnuSPRING", "mnuRESTR", "mnuPROP", "mnuWINDOW", "mnuHELP"}),
         "Kestrav   Model:portal  TASK - MODEL DEFINITION"},
        {kTaskLoadDefinition,
         with({"mnuCOMB", "mnuNLOADS", "mnuNODDISP", "mnuEPTLD", "mnuELDIST", "mnuFEPressM", "mnuPRT",
               "mnuPLDS", "mnuGRAV", "mnuNLEff", "mnuLSumM", "mnuWINDOW", "mnuHELP"}),
         "Kestrav  Model:portal TASK-LOAD DEFINITION"},
        {kTaskDesignParameters, with({"mnuMem", "mnuCan", "mnuWINDOW", "mnuHELP"}),
         "Kestrav  Model:portal DESIGN DEFINITION"},
        {kTaskAnalysis, with({"mnuCOMB", "mnuMUTIL", "mnuSOLVE", "mnuPOST", "mnuWINDOW", "mnuHELP"}),
         "Kestrav  Model:portal TASK-ANALYSIS"},
        {kTaskOutputResults,
         with({"mnuCOMB", "mnuPOST", "mnuRESULTS", "mnuFEF", "mnuRESULT", "mnuRESULTR", "mnuDESIGN",
               "mnuWINDOW", "mnuHELP"}),
         "Kestrav  Model:portal TASK-OUTPUT/RESULTS"},
        {kTaskPrimary, with({"mnuCOMB", "mnuWINDOW", "mnuHELP"}), "Kestrav  Model:portal"},
    };
    // The cases run in one session, each switch leaving the task before it. As the lists must
    // match exactly, this also proves that the previous menus are hidden: mnuNode, shown in the
    // first case, must be gone in the second.
    for (const Case& c : cases) {
        ASSERT_TRUE(SwitchTask(*session, c.task)) << c.task;
        EXPECT_EQ(ShownMenus(), c.menus) << c.task;
        EXPECT_EQ(session->Caption, c.caption);
        // The task number is itself the index of its mnuTASK item.
        EXPECT_TRUE(session->controls.Checked(Indexed("mnuTASK", c.task)));
        EXPECT_EQ(session->TaskMode, c.task);
    }
}

TEST_F(Tasks, FileMenuFollowsTheTask)
{
    struct Item {
        const char* name;
        bool enabled;
        std::string caption;
    };
    struct Case {
        std::int16_t task;
        std::vector<Item> items;
    };
    // A case lists just the items it checks. The order matters, since captions have to be put
    // back: Open reads "Open Loads" in Load Definition, must read "Open" again in Design
    // Parameters, and becomes "Open Proc. Results" later.
    const Case cases[] = {
        {kTaskModelDefinition,
         {{kNew, false, "New"},
          {kOpen, false, "Open"},
          {kSave, true, "Save"},
          {kSaveAs, true, "Save-As"},
          {kSaveArchive, false, "Save (Archive)"},
          {kDeleteModel, false, "Delete Model"}}},
        {kTaskLoadDefinition,
         {{kNew, true, "New Loads"},
          {kOpen, true, "Open Loads"},
          {kSave, true, "Save Loads"},
          {kSaveAs, true, "Save Loads and Add Comment"},
          {kSaveArchive, false, "Save (Archive)"},
          {kDeleteModel, true, "Delete Load Case"}}},
        {kTaskDesignParameters, {{kNew, false, "New"}, {kOpen, false, "Open"}, {kSave, true, "Save"}}},
        {kTaskAnalysis, {{kOpen, false, "Open"}, {kSave, false, "Save"}, {kSaveAs, false, "Save-As"}}},
        {kTaskOutputResults, {{kOpen, true, "Open Proc. Results"}, {kSave, false, "Save"}}},
        {kTaskPrimary,
         {{kNew, true, "New"},
          {kOpen, true, "Open"},
          {kSave, false, "Save"},
          {kSaveAs, true, "Save-As"},
          {kSaveArchive, true, "Save (Archive)"},
          {kDeleteModel, true, "Delete Model"}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SwitchTask(*session, c.task));
        for (const Item& i : c.items) {
            EXPECT_EQ(session->controls.Enabled(i.name), i.enabled) << c.task << " " << i.name;
            EXPECT_EQ(session->controls.Caption(i.name), i.caption) << c.task << " " << i.name;
        }
    }
    // Buttons and items that belong to one task.
    ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    EXPECT_TRUE(session->controls.Visible(Indexed("cmdTOOLe", 1)));
    EXPECT_TRUE(session->controls.Visible(Indexed("frmToolP.cmd", 4)));
    // Palette button 5 is the counterpart of cmdTOOLe 1: hidden here and shown in Load Definition,
    // where cmdTOOLe 1 disappears.
    EXPECT_FALSE(session->controls.Visible(Indexed("frmToolP.cmd", 5)));
    EXPECT_TRUE(session->controls.Visible(Indexed("mnuCUT", 2)));
    EXPECT_FALSE(session->controls.Visible(kLoadGenerators));
    ASSERT_TRUE(SwitchTask(*session, kTaskLoadDefinition));
    EXPECT_FALSE(session->controls.Visible(Indexed("cmdTOOLe", 1)));
    EXPECT_TRUE(session->controls.Visible(Indexed("frmToolP.cmd", 5)));
    EXPECT_TRUE(session->controls.Visible(kMergeLoads));
    EXPECT_TRUE(session->controls.Enabled(kCaseScroll));
    ASSERT_TRUE(SwitchTask(*session, kTaskOutputResults));
    EXPECT_TRUE(session->controls.Visible(kResultsPalette));
    EXPECT_FALSE(session->controls.Visible(kMergeLoads));
    ASSERT_TRUE(SwitchTask(*session, kTaskAnalysis));
    EXPECT_FALSE(session->controls.Visible(kResultsPalette));
}

TEST_F(Tasks, RecentItemsShowOnlyInPrimary)
{
    // Three recent models: the separator and exactly three items.
    session->settings.Set(kLastModelsSection, "Recent1", "/a/A");
    session->settings.Set(kLastModelsSection, "Recent2", "/b/B");
    session->settings.Set(kLastModelsSection, "Recent3", "/c/C");
    // Nothing but the two switches runs between writing the settings and the checks, so the
    // switches themselves have to fill the recent items.
    ASSERT_TRUE(SwitchTask(*session, kTaskAnalysis));
    EXPECT_FALSE(session->controls.Visible(Indexed("mnuRecent", 1)));
    ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));
    EXPECT_TRUE(session->controls.Visible(Indexed("mnuRecent", 0)));
    // Index 0 is the separator, so the models start at 1: items 1 to 3 show and 4 to 8, which have
    // no setting, stay hidden.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(session->controls.Visible(Indexed("mnuRecent", k)), k <= 3) << k;
    }
    EXPECT_EQ(session->controls.Caption(Indexed("mnuRecent", 2)), "/b/B");
}

TEST_F(Tasks, OutputResultsFollowsTheScreenAndLeavesPlainViews)
{
    struct Case {
        int width;
        bool comb, postPro;
    };
    // A narrow screen has no room for Comb beside the result menus; PostPro
    // then stays hidden as well.
    const Case cases[] = {{640, false, false}, {641, true, true}};
    for (const Case& c : cases) {
        // The width must be set before the switch, which decides the menus on entering the task.
        window.screenWidth = c.width;
        ASSERT_TRUE(SwitchTask(*session, kTaskOutputResults));
        EXPECT_EQ(session->controls.Visible("mnuCOMB"), c.comb) << c.width;
        EXPECT_EQ(session->controls.Visible("mnuPOST"), c.postPro) << c.width;

        // Leaving the task: every view back to plain geometry without a case.
        session->views[0].ViewResultCase = 2;
        session->views[0].ViewPlotKind = 3;
        ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));
        // No case is -1, not 0, while plain geometry is plot kind 0.
        EXPECT_EQ(session->views[0].ViewResultCase, -1);
        EXPECT_EQ(session->views[0].ViewPlotKind, 0);
        EXPECT_FALSE(session->controls.Visible(kResultsPalette));
    }
}

// One pending edit meets three answers in turn. Each refusal must leave ModelModified at 1, or the
// next switch would have no question to ask and the queued answer would go unused.
TEST_F(Tasks, ModelDefinitionExitAsksAndCanBeRefused)
{
    ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    const float x = store.NodeX[2];
    store.NodeX[2] = x + 5;
    store.ModelModified = 1;

    // Cancel: the task, the edit and the menus stay.
    prompter.QueueAnswer(common::Answer::Cancel);
    EXPECT_FALSE(SwitchTask(*session, kTaskAnalysis));
    EXPECT_EQ(session->TaskMode, kTaskModelDefinition);
    EXPECT_FLOAT_EQ(store.NodeX[2], x + 5);
    EXPECT_TRUE(session->controls.Visible("mnuNode"));

    // Yes with the description cancelled: the save did not happen, so the task stays.
    prompter.QueueAnswer(common::Answer::Yes);
    // The 0 makes the description dialog return as cancelled, which stops the save.
    window.descriptions.push_back(0);
    EXPECT_FALSE(SwitchTask(*session, kTaskAnalysis));
    EXPECT_EQ(session->TaskMode, kTaskModelDefinition);
    EXPECT_EQ(store.ModelModified, 1);

    // No: the saved model is read again, the view's group SET kept, CSys 0.
    session->views[0].ViewGroupSet = 4;
    // Values other than the defaults, so that the reset of the coordinate system and the keeping
    // of the group set both show after the model is read again.
    store.input.ActCsys = 6;
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_TRUE(SwitchTask(*session, kTaskAnalysis));
    // The old coordinate is back although memory held x + 5, so it was read from the file.
    EXPECT_FLOAT_EQ(store.NodeX[2], x);
    EXPECT_EQ(session->CurGroupSet, 4);
    EXPECT_EQ(store.input.ActCsys, 0);
    EXPECT_EQ(session->controls.Caption(kCsysLabel), "CSys= 0");
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_FALSE(session->controls.Visible("mnuNode"));
}

TEST_F(Tasks, ModelDefinitionExitYesSavesTheEdit)
{
    ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    const float x = store.NodeX[2];
    store.NodeX[2] = x + 5;
    store.NodeLocal(1, 2) = x + 5;  // the save works the global position out from the local one
    store.ModelModified = 1;
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_TRUE(SwitchTask(*session, kTaskPrimary));
    // The description is asked for once, and with nothing queued for it the save goes through.
    EXPECT_EQ(window.descriptionsShown, 1);
    // Memory is cleared before reading, so the x + 5 found below must have reached the file.
    store.InitModelStore();
    ASSERT_TRUE(ReadCurrentModel(*session, model::kLockQuiet));
    EXPECT_FLOAT_EQ(store.NodeX[2], x + 5);
}

TEST_F(Tasks, LoadAndDesignPromptsCanRefuse)
{
    store.ElemNode2[3] = store.ElemNode1[3];  // an element whose ends coincide
    ASSERT_TRUE(SwitchTask(*session, kTaskLoadDefinition));
    EXPECT_FLOAT_EQ(store.ElemLength[2], 4.0f);  // the beam from node 2 to node 3
    // Element 3 runs from a node to itself. Entering the task works out the lengths, and one of
    // zero is held as 1E-10 instead.
    EXPECT_FLOAT_EQ(store.ElemLength[3], 1E-10f);
    // The question about unsaved loads hangs on the same flag as the one about model edits.
    store.ModelModified = 1;
    // A status text to be cleared: it must be gone even though the switch is refused.
    session->SetStatus("Nodal Load Defn");
    prompter.QueueAnswer(common::Answer::Cancel);
    EXPECT_FALSE(SwitchTask(*session, kTaskPrimary));
    EXPECT_EQ(session->TaskMode, kTaskLoadDefinition);
    EXPECT_TRUE(session->controls.Visible("mnuNLOADS"));
    // The common exit actions have run all the same.
    EXPECT_EQ(session->controls.Caption(kStatusPrompt), "");

    // Yes, but saving loads as a case is not there yet: the loads are kept.
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_FALSE(SwitchTask(*session, kTaskPrimary));
    EXPECT_TRUE(Asked("not available"));
    // The refused Yes kept the loads marked as changed, so the question comes again, and No lets
    // the switch through.
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_TRUE(SwitchTask(*session, kTaskDesignParameters));

    // No change to the design data: no question.
    const auto questions = [&] {
        // Counts only the questions, so a plain message in the log does not disturb the
        // comparison. The log keeps growing through the test, hence a count before and after.
        return std::count_if(prompter.Log().begin(), prompter.Log().end(),
                             [](const auto& shown) { return shown.kind == "ask"; });
    };
    const auto asked = questions();
    EXPECT_TRUE(SwitchTask(*session, kTaskAnalysis));
    EXPECT_EQ(questions(), asked);

    ASSERT_TRUE(SwitchTask(*session, kTaskDesignParameters));
    // This flag alone makes leaving Design Parameters ask. Answering No gives up the changes and
    // clears it, so the question is not repeated.
    session->JointDesignDirty = 1;
    prompter.QueueAnswer(common::Answer::No);
    EXPECT_TRUE(SwitchTask(*session, kTaskAnalysis));
    EXPECT_TRUE(Asked("Current Design Parameters in memory not SAVED will be lost"));
    EXPECT_EQ(session->JointDesignDirty, 0);
}

}  // namespace
}  // namespace shelltest
