// The load menus: every item with the dialog or applier it asks for, the
// values it leaves and whether it marks the model modified; the ambient
// temperature question.
#include "app/shell/load_menus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/session/controls.h"
#include "app/session/operations.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class LoadMenus : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        const char* forms[] = {
            "frmNODELOAD",   "frmSHLoad",    "frmNLList",   "frmNODEPRESC", "frmFXList",
            "frmPOINTLD",    "frmPTLIST",    "frmUDL",      "frmDISTLDS",   "frmEDLIST",
            "frmFEPress",    "frmPressDist", "frmFEPreLst", "frmPRESS",     "frmPRList",
            "frmNoTemp",     "frmNTList",    "frmTempProf", "frmPROPLOADS", "frmPRPLDSList",
            "frmNL_LoadEFF", "frmGRAV",      "frmTEMP",     "frmLCOMB",     "frmRESSET"};
        for (const char* f : forms) {
            session->services.Forms[f] = [this, f] { asked += f; };
        }
        // The case selection: chooses an entry, or is cancelled (its
        // request becomes -1).
        session->services.SelectCase = [this](std::int16_t request) {
            asked += "select " + std::to_string(request) + ";";
            if (cancelSelection) {
                session->DialogMode = -1;
            }
            return !cancelSelection;
        };
        for (const char* o : {"ApplyNodeLoadSet", "ApplyElementLoadSet"}) {
            session->services.Operations[o] = [this, o] { asked = o; };
        }
    }
    std::string asked;
    bool cancelSelection = false;
};

TEST_F(LoadMenus, EveryItem)
{
    auto I = [](const char* menu, int k) { return Indexed(std::string(menu) + "I", k); };
    struct Row {
        std::string name;
        const char* asks;         // form, applier, or "" (prompt only)
        std::int16_t value;       // DialogResult of a dialog, GenTask of a delete or copy
        std::int16_t entity = 0;  // SelectEntity of a delete or copy
        bool modifies = true;
        const char* increment = nullptr;  // the copy's answer
        std::int16_t mode = -7;           // DialogMode left by a dialog
    };
    const Row rows[] = {
        {I("mnuNLOADS", 0), "frmNODELOAD", 0},
        {I("mnuNLOADS", 1), "ApplyNodeLoadSet", 51, 1},
        {I("mnuNLOADS", 2), "ApplyNodeLoadSet", 80, 1, true, "3"},
        {I("mnuNLOADS", 3), "frmSHLoad", -1},
        {I("mnuNLOADS", 4), "frmNLList", -1},
        {I("mnuNODDISP", 0), "frmNODEPRESC", 0},
        {I("mnuNODDISP", 1), "ApplyNodeLoadSet", 54, 1},
        {I("mnuNODDISP", 2), "ApplyNodeLoadSet", 81, 1, true, "3"},
        {I("mnuNODDISP", 3), "frmFXList", -1},
        {I("mnuEPTLD", 0), "frmPOINTLD", 0},
        {I("mnuEPTLD", 1), "ApplyElementLoadSet", 61, 2},
        {I("mnuEPTLD", 2), "ApplyElementLoadSet", 83, 2, true, "3"},
        {I("mnuEPTLD", 3), "frmPTLIST", -1},
        {I("mnuELDIST", 0), "frmUDL", 0},
        {I("mnuELDIST", 1), "frmDISTLDS", 0},
        {I("mnuELDIST", 2), "ApplyElementLoadSet", 64, 2},
        {I("mnuELDIST", 3), "ApplyElementLoadSet", 82, 2, true, "3"},
        {I("mnuELDIST", 4), "frmSHLoad", -1},
        {I("mnuELDIST", 5), "frmEDLIST", -1},
        {I("mnuFEPressM", 0), "frmFEPress", 0},
        {I("mnuFEPressM", 1), "frmPressDist", -1, 0, false},
        {I("mnuFEPressM", 2), "ApplyElementLoadSet", 164, 2},
        {I("mnuFEPressM", 3), "ApplyElementLoadSet", 182, 2, true, "3"},
        {I("mnuFEPressM", 4), "frmFEPreLst", -1},
        {I("mnuPRT", 0), "frmPRESS", 0},
        {I("mnuPRT", 1), "ApplyElementLoadSet", 67, 2},
        {I("mnuPRT", 2), "ApplyElementLoadSet", 84, 2, true, "3"},
        {I("mnuPRT", 3), "frmPRList", -1},
        {I("mnuPRT", 4), "frmNoTemp", 0},
        {I("mnuPRT", 5), "ApplyNodeLoadSet", 541, 1},
        {I("mnuPRT", 6), "ApplyNodeLoadSet", 811, 1, true, "3"},
        {I("mnuPRT", 7), "frmNTList", -1},
        {I("mnuPRT", 8), "frmTempProf", -1, 0, false},
        {I("mnuPLDS", 0), "frmPROPLOADS", 1, 0, false},
        {I("mnuPLDS", 1), "frmPRPLDSList", -1, 0, false},
        {I("mnuNLEff", 0), "frmNL_LoadEFF", 1, 0, false},
        {I("mnuNLEff", 3), "frmNL_LoadEFF", 4, 0, false},
        {"mnuGRAV", "frmGRAV", -1},
        {shell::kLoadSum, "frmTEMP", -1, 0, false},
        {Indexed(shell::kMergeLoadsItem, 0), "select 2;", -1, 0, false, nullptr, 2},
        {Indexed(shell::kMergeLoadsItem, 1), "select 11;", -1, 0, false, nullptr, 11},
        {Indexed(shell::kMergeLoadsItem, 2), "", -1, 0, false, nullptr, -7},  // no case yet
        {Indexed(shell::kCombItem, 0), "frmLCOMB", -1, 0, false, nullptr, -1},
        {Indexed(shell::kCombItem, 1), "select 5;frmLCOMB", -1, 0, false, nullptr, 5},
        {Indexed(shell::kCombItem, 2), "frmRESSET", -1, 0, false, nullptr, -1},
        {Indexed(shell::kCombItem, 3), "select 9;frmRESSET", -1, 0, false, nullptr, 9},
    };
    for (const Row& r : rows) {
        const std::string& name = r.name;
        SCOPED_TRACE(name);
        store.ModelModified = 0;
        store.input.SelectMode = shell::kSelectAll;
        session->DialogResult = -1;
        session->DialogMode = -7;
        session->GenTask = 0;
        session->SelectEntity = 0;
        session->LoadCopyIncrement = 0;
        asked.clear();
        if (r.increment != nullptr) {
            prompter.QueueText(r.increment);
        }
        ASSERT_TRUE(shell::RunLoadMenuItem(*session, name));
        EXPECT_EQ(asked, r.asks);
        // Opening a window or arming a command stores nothing.
        EXPECT_EQ(store.ModelModified, 0);
        if (r.entity != 0) {
            EXPECT_EQ(session->GenTask, r.value);
            EXPECT_EQ(session->SelectEntity, r.entity);
            // The copy keeps its increment apart from the dialogs' hand-over values.
            EXPECT_EQ(session->LoadCopyIncrement, r.increment != nullptr ? 3 : 0);
            EXPECT_EQ(session->DialogMode, -7);
        } else if (r.value >= 0) {
            EXPECT_EQ(session->DialogResult, r.value);
        }
        if (r.entity == 0 && r.mode != -7) {
            EXPECT_EQ(session->DialogMode, r.mode);
        }
    }
    // "By Combination - Save and Comment" before any case only tells the
    // user to save one; with a case it merges as "By Combination".
    EXPECT_EQ(prompter.Messages().back(), "Use Save Loads command first");
    store.LoadCaseNo = 1;
    asked.clear();
    shell::RunLoadMenuItem(*session, Indexed(shell::kMergeLoadsItem, 2));
    EXPECT_EQ(asked, "select 11;");
    EXPECT_EQ(session->loads.MergeLoadsMethod, 2);
    EXPECT_EQ(session->loads.LoadMergeMode, 2);
    // A cancelled selection opens no combination or results SET dialog.
    cancelSelection = true;
    for (int k : {1, 3}) {
        asked.clear();
        shell::RunLoadMenuItem(*session, Indexed(shell::kCombItem, k));
        EXPECT_EQ(asked, k == 1 ? "select 5;" : "select 9;");
        EXPECT_EQ(session->DialogMode, -1);
    }
    // The share items tell the dialog which loads it shares.
    shell::RunLoadMenuItem(*session, Indexed("mnuELDISTI", 4));
    EXPECT_EQ(session->DialogMode, 2);
    // A copy with an empty increment arms nothing and keeps the previous code.
    session->GenTask = 12;
    prompter.QueueText("");
    shell::RunLoadMenuItem(*session, Indexed("mnuNLOADSI", 2));
    EXPECT_EQ(session->GenTask, 12);
    // Every item has its caption declared (the menu's own for "&Grv").
    for (const shell::MenuItem& m : shell::LoadMenuItems()) {
        EXPECT_EQ(session->controls.Caption(m.name), m.caption);
    }
}

TEST_F(LoadMenus, AmbientTemperature)
{
    store.AmbientTemp = 15;
    // Only another temperature stored marks the loads changed.
    struct Case {
        std::optional<std::string> answer;
        float expect;
        bool refused;
        int marked;
    };
    const Case cases[] = {{"18,25", 18.25f, false, 1},
                          {"20.5", 20.5f, false, 1},
                          {"20.5", 20.5f, false, 0},
                          {std::nullopt, 20.5f, false, 0},
                          {"warm", 20.5f, true, 0},
                          {"", 0, true, 1},
                          {"", 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(Cancel)"));
        prompter.QueueText(c.answer);
        store.ModelModified = 0;
        const std::size_t before = prompter.Messages().size();
        shell::AskAmbientTemp(*session);
        EXPECT_FLOAT_EQ(store.AmbientTemp, c.expect);
        EXPECT_EQ(prompter.Messages().size(), before + (c.refused ? 1 : 0));
        EXPECT_EQ(store.ModelModified, c.marked);
    }
    // The question offers the current value; a refused answer is offered
    // again as typed, and the next answer is taken.
    prompter.QueueText("7,5x");
    prompter.QueueText("7,25");
    store.AmbientTemp = 7.5f;
    shell::AskAmbientTemp(*session);
    std::vector<std::string> offered;
    for (const auto& shown : prompter.Log()) {
        if (shown.kind == "input") {
            offered.push_back(shown.offered);
        }
    }
    ASSERT_GE(offered.size(), 2u);
    EXPECT_EQ(offered[offered.size() - 2], "7.5");
    EXPECT_EQ(offered.back(), "7,5x");
    EXPECT_FLOAT_EQ(store.AmbientTemp, 7.25f);

    // A temperature held as -0, answered as offered, is no change.
    store.AmbientTemp = -0.0f;
    store.ModelModified = 0;
    prompter.QueueText(std::nullopt);
    shell::AskAmbientTemp(*session);
    prompter.QueueText(prompter.Log().back().offered);
    shell::AskAmbientTemp(*session);
    EXPECT_TRUE(store.AmbientTemp == 0 && std::signbit(store.AmbientTemp)) << store.AmbientTemp;
    EXPECT_EQ(store.ModelModified, 0);
}

}  // namespace
}  // namespace shelltest
