// The design, analysis and output menus: every item with the dialog,
// operation or companion it asks for, the request codes it leaves and
// whether it marks the model modified; the "Active" switch from either menu;
// the design removal by each selection method.
#include "app/shell/design_menus.h"

#include <gtest/gtest.h>

#include "app/session/controls.h"
#include "app/session/operations.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class DesignMenus : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        const char* forms[] = {"frmDesPara", "frmJTPara",  "frmDesMElst", "frmANAL1",   "frmWAVEFRONT",
                               "frmBAND",    "frmPOST",    "frmFERRIXF",  "frmCLAVENT", "frmCODECHK",
                               "frmINPUT",   "frmOUTVIEW", "frmPrintOut"};
        for (const char* f : forms) {
            session->services.Forms[f] = [this, f] { asked += f; };
        }
        // The range dialog answers Cancel.
        session->services.Forms["frmSELRANGE"] = [this] {
            asked += "frmSELRANGE";
            shell::CancelRange(*session);
        };
        session->services.Operations[shell::kDesignElementTask] = [this] { asked += "run"; };
        session->services.UnloadForm = [this](std::string_view f) {
            asked += "unload " + std::string(f) + ";";
        };
    }
    std::string asked;
};

TEST_F(DesignMenus, EveryItem)
{
    constexpr std::int16_t kKeep = -7;
    struct Row {
        std::string name;
        std::string asks;             // forms and operations in order, "" for a companion
        std::int16_t mode = kKeep;    // DialogMode left
        std::int16_t result = kKeep;  // DialogResult left
        std::int32_t analysis = -1;   // AnalysisType left, -1 unchanged
        const char* file = "";        // DialogFileName left
        bool modifies = false;
    };
    std::vector<Row> rows = {
        {Indexed("mnuMemD", 0), "frmDesPara", kKeep, 0, -1, "", true},
        {Indexed("mnuMemD", 1), "run", kKeep, kKeep, -1, "", true},
        {Indexed("mnuMemD", 2), "unload frmDesMElst;frmDesMElst", 1, kKeep, -1, "", true},
        {Indexed("mnuCanD", 0), "frmJTPara", kKeep, 0, -1, "", true},
        {Indexed("mnuCanD", 1), "run", kKeep, kKeep, -1, "", true},
        {Indexed("mnuCanD", 2), "unload frmDesMElst;frmDesMElst", 0, kKeep, -1, "", true},
        {shell::kMemDesignActive, "", kKeep, kKeep, -1, "", true},
        {shell::kCanDesignActive, "", kKeep, kKeep, -1, "", true},
        {shell::kSolveStandard, "frmANAL1", kKeep, kKeep, 5},
        {shell::kSolveNonLinear3D, "frmANAL1", kKeep, kKeep, 3},
        {shell::kSolveHeat, "frmANAL1", kKeep, kKeep, 0},
        {shell::kSolvePile, "frmANAL1", kKeep, kKeep, 2},
        {shell::kSolveEigen, ""},
        {shell::kSolveResponse, ""},
        {shell::kSolveNonLinear, ""},
        {shell::kWavefrontOptim, "frmWAVEFRONT"},
        {shell::kBandwidthOptim, "frmBAND"},
        {"mnuPOST", "frmPOST"},
        {Indexed(shell::kStdOutItems, 0), "frmFERRIXF", 8},
        {Indexed(shell::kStdOutItems, 1), "frmFERRIXF", 9},
        {Indexed(shell::kStdOutItems, 2), "frmCLAVENT", 4},
        {shell::kContourSettings, ""},  // not available: its message
        {shell::kDesignPipework, ""},
        {shell::kDesignSortedRatios, "frmCLAVENT", 5},
        {shell::kFormatDefinition, "frmINPUT"},
        {Indexed(shell::kViewReportData, 0), "frmOUTVIEW", kKeep, kKeep, -1, "PRAVEL"},
        {Indexed(shell::kViewReportData, 1), "frmOUTVIEW", kKeep, kKeep, -1, "STD"},
        {Indexed(shell::kViewReportData, 2), "frmOUTVIEW", kKeep, kKeep, -1, "MR"},
        {Indexed(shell::kViewReportData, 3), "frmOUTVIEW", kKeep, kKeep, -1, "JR"},
        {shell::kReportCollation, "frmPrintOut"},
    };
    for (int code : {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15}) {
        rows.push_back({Indexed(shell::kCodeChecks, code), "frmCODECHK", std::int16_t(code)});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        store.ModelModified = 0;
        store.input.SelectMode = shell::kSelectAll;
        session->DialogMode = kKeep;
        session->DialogResult = kKeep;
        session->AnalysisType = -1;
        session->DialogFileName.clear();
        asked.clear();
        const std::size_t messages = prompter.Messages().size();
        ASSERT_TRUE(shell::RunDesignMenuItem(*session, r.name));
        EXPECT_EQ(asked, r.asks);
        EXPECT_EQ(session->DialogMode, r.mode);
        EXPECT_EQ(session->DialogResult, r.result);
        EXPECT_EQ(session->AnalysisType, r.analysis);
        EXPECT_EQ(session->DialogFileName, r.file);
        // Opening a dialog or arming a removal stores nothing.
        EXPECT_EQ(store.ModelModified, 0);
        // A companion program that is not installed, and a dialog not
        // available, say so; nothing else shows a message.
        const bool told = r.asks.empty() && r.name.find("Active") == std::string::npos;
        EXPECT_EQ(prompter.Messages().size(), messages + (told ? 1 : 0));
    }
    EXPECT_FALSE(shell::RunDesignMenuItem(*session, "mnuNoSuchItem"));

    // Every item has its caption declared, and the four report shortcuts.
    std::vector<std::string> keys;
    for (const shell::MenuItem& m : shell::DesignMenuItems()) {
        EXPECT_EQ(session->controls.Caption(m.name), m.caption) << m.name;
        if (m.shortcut != nullptr) {
            keys.emplace_back(m.shortcut);
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Ctrl+D", "Ctrl+S", "Ctrl+M", "Ctrl+J"}));
    // A report kind after the collation's one-file request lists its files.
    session->DialogMode = shell::kViewerOneFile;
    shell::RunDesignMenuItem(*session, Indexed(shell::kViewReportData, 1));
    EXPECT_EQ(session->DialogMode, 0);
}

TEST_F(DesignMenus, ActiveFromEitherMenuSwitchesTheData)
{
    EXPECT_TRUE(session->controls.Checked(shell::kMemDesignActive));
    EXPECT_FALSE(session->controls.Checked(shell::kCanDesignActive));
    // Chosen in either menu, "Active" makes the other data set active and
    // the view is drawn again to mark its members.
    int redrawn = 0;
    session->services.ViewCommand = [&redrawn](std::int16_t code) { redrawn += code == 0 ? 1 : 0; };
    for (const char* item : {shell::kMemDesignActive, shell::kMemDesignActive, shell::kCanDesignActive,
                             shell::kCanDesignActive}) {
        const std::int16_t before = session->CanDesignActive;
        shell::RunDesignMenuItem(*session, item);
        EXPECT_EQ(session->CanDesignActive, before == 0 ? 1 : 0) << item;
        EXPECT_EQ(session->controls.Checked(shell::kMemDesignActive), session->CanDesignActive == 0);
        EXPECT_EQ(session->controls.Checked(shell::kCanDesignActive), session->CanDesignActive != 0);
    }
    EXPECT_EQ(redrawn, 4);
}

TEST_F(DesignMenus, RemovalBySelectionMethod)
{
    struct Row {
        std::int16_t method;
        const char* item;
        std::string asked;
        const char* prompt;
        std::int16_t pickState;
        std::int16_t task;
    };
    const Row rows[] = {
        {shell::kSelectPick, "mnuMemD", "", "Ele Des Para Remove - Pick Element", shell::kPickElem, 70},
        {shell::kSelectWindow, "mnuCanD", "", "Ele Des Para Remove - Window Select", shell::kPickElemWindow,
         72},
        {shell::kSelectLabel, "mnuMemD", "frmSELRANGE", "Before", 0, 0},  // range dialog cancelled
        {shell::kSelectDisplayed, "mnuCanD", "run", "Ele Des Para Remove", 0, 72},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        session->SetStatus("Before");
        session->PickState[0] = 0;
        store.input.SelectMode = r.method;
        asked.clear();
        shell::RunDesignMenuItem(*session, Indexed(r.item, 1));
        EXPECT_EQ(asked, r.asked);
        EXPECT_EQ(session->StatusPrompt, r.prompt);
        EXPECT_EQ(session->PickState[0], r.pickState);
        EXPECT_EQ(session->GenTask, r.task);
        EXPECT_EQ(session->PickAction, 2);
    }
}

// A method chosen on the side bar while the removal waits for its pick
// starts the removal again in that method; any other pick is dropped.
TEST_F(DesignMenus, AMethodChosenDuringTheRemovalStartsItAgainInThatMethod)
{
    struct Row {
        const char* item;
        std::int16_t method;
        std::string asked;
        std::int16_t task;
    };
    const Row rows[] = {
        {"mnuMemD", shell::kSelectLabel, "frmSELRANGE", 0},  // the range dialog, here cancelled
        {"mnuCanD", shell::kSelectDisplayed, "run", 72},
        {"mnuMemD", shell::kSelectWindow, "", 70},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        store.input.SelectMode = shell::kSelectPick;
        shell::RunDesignMenuItem(*session, Indexed(r.item, 1));
        ASSERT_EQ(session->PickState[0], shell::kPickElem);
        asked.clear();
        shell::ChooseSelectMethod(*session, r.method);
        EXPECT_EQ(store.input.SelectMode, r.method);
        EXPECT_EQ(asked, r.asked);
        EXPECT_EQ(session->GenTask, r.task);
    }
    // A define-by-selection of the parameter window is no removal: dropped.
    session->GenTask = shell::kTaskMemberDesign;
    session->PickAction = 0;
    session->PickState[0] = shell::kPickElem;
    asked.clear();
    shell::ChooseSelectMethod(*session, shell::kSelectLabel);
    EXPECT_EQ(asked, "");
    EXPECT_EQ(session->GenTask, 0);
}

}  // namespace
}  // namespace shelltest
