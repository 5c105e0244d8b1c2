// The view, display, group, data-list, window, printer and help items as
// rules, without a window: what each item asks for and leaves, the view and
// display initialisation, the node filter by element association, the
// repeating selection, the group questions, the group SET commands and the
// refit of every view after the windows are arranged.
#include "app/shell/view_menus.h"

#include <gtest/gtest.h>

#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/session/view_record.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using common::Answer;
using shell::Indexed;

// Fixture that swaps the shell's services and host callbacks for recorders. A call appends a short
// tag to log: a letter or form name, then the argument, and for view commands and visibility "@"
// with the current view. Tests run an item by name and compare the whole log, so a missing, extra
// or misplaced call fails as surely as a wrong argument. A test that runs several items clears log
// between them when it wants to judge each alone.
class ViewMenus : public ShellFixture {
protected:
    // The base setup and Start come first because everything below writes through session. A test
    // may still replace a recorder afterwards, since items look the services up when they run.
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        auto& n = session->services;
        // Reads CurView when the service is called, not when the recorder is installed, so a tag
        // such as "V2@1" proves which view was current at that moment.
        auto at = [this] { return "@" + std::to_string(session->CurView); };
        n.ViewCommand = [this, at](std::int16_t c) { Note("V" + std::to_string(c) + at()); };
        n.SetVisibility = [this, at](std::int16_t m) { Note("S" + std::to_string(m) + at()); };
        // Unlike the plain recorders this one also does the real initialisation of the slot, so a
        // test can check the defaults that end up in the view.
        n.IniView = [this](int v) {
            Note("I" + std::to_string(v));
            views::IniView(session->views.at(std::size_t(v)), store);
        };
        n.SelectElements = [this](std::int16_t m) { Note("E" + std::to_string(m)); };
        n.SelectNodes = [this](std::int16_t m) { Note("N" + std::to_string(m)); };
        // Logs the request and the DialogMode in force at the call, as "C1/1". Returning true
        // without reading a set stands for a selection that leaves the groups as they were.
        n.SelectCase = [this](std::int16_t r) {
            Note("C" + std::to_string(r) + "/" + std::to_string(session->DialogMode));
            return true;
        };
        n.UnloadForm = [this](std::string_view f) { Note("U" + std::string(f)); };
        n.ShortCutMenu = [this](std::int16_t k) { Note("K" + std::to_string(k)); };
        const char* forms[] = {"frmDISPLAYE", "frmDISPLAYM", "frmDISPLAYL",  "frmEntLab",  "frmDim",
                               "frmGROUPACT", "frmGroupAtt", "frmGColor",    "frmEVLIST",  "frmEQ",
                               "frmSPRCPL",   "frmVLIST",    "frmCoord",     "frmRESList", "frmGEOMLIST",
                               "frmMATLIST",  "frmSPRGLIST", "frmCONSTLIST", "frmPRINTSET"};
        // The form name is captured as a pointer by value. It points at a string literal, so it
        // stays valid after the forms array is gone.
        for (const char* f : forms) {
            n.Forms[f] = [this, f] { Note(std::string(f) + "/" + std::to_string(session->DialogMode)); };
        }
        host.ClipReset = [this](std::int16_t m) { Note("R" + std::to_string(m)); };
        host.SetWindowClipMode = [this](std::int16_t m) { clipMode = m; };
        host.ClearContourKeepRange = [this] { contourCleared = true; };
        host.FocusView = [this](int v) { Note("F" + std::to_string(v)); };
        // Three different counts, so that a range end taken from the wrong count shows up: 12 can
        // only be elements, 7 nodes and 3 couples.
        store.ElementCount = 12;
        store.NodeCount = 7;
        store.CoupleCount = 3;
    }

    void Note(const std::string& what) { log.push_back(what); }
    // The assertion leaves Run alone, not the calling test, which goes on to its own checks after
    // a failure here. It relies on RunViewMenuItem returning false for a name it doesn't know.
    void Run(const std::string& name) { ASSERT_TRUE(shell::RunViewMenuItem(*session, host, name)) << name; }
    // Slots count from 0, and the at() call rejects an index beyond the current size, so a test
    // that uses a second view resizes session->views first.
    shell::ViewSlot& View(int v = 0) { return session->views.at(std::size_t(v)); }

    shell::ViewMenuHost host;
    std::vector<std::string> log;
    std::int16_t clipMode = 0;
    bool contourCleared = false;
};

using Log = std::vector<std::string>;

// Ties the item table to the controls: an item without a control of the same name could be neither
// checked nor hidden. The last line pins the false result for an unknown name, on which Run
// depends.
TEST_F(ViewMenus, EveryItemIsAControlAndTheHiddenOnesStayHidden)
{
    for (const shell::ViewMenuItem& item : shell::ViewMenuItems()) {
        EXPECT_TRUE(session->controls.Has(item.name)) << item.name;
    }
    EXPECT_FALSE(session->controls.Visible(shell::kGroupDescriptions));
    EXPECT_FALSE(session->controls.Visible("mnuLabel"));
    EXPECT_TRUE(session->controls.Checked(shell::kViewSelectControls));
    EXPECT_FALSE(shell::RunViewMenuItem(*session, host, "mnuNoSuchItem"));
}

// The items that only show a dialog or run a service, with the hand-over
// value they set.
TEST_F(ViewMenus, DialogAndServiceItems)
{
    struct Row {
        std::string item;
        const char* expected;  // what the services saw
    };
    // Several items share one form and differ in the DialogMode they hand over: frmDISPLAYE opens
    // with 2 for the view settings and with 1 for the model display options.
    const Row rows[] = {
        {shell::kViewSettings, "frmDISPLAYE/2"},
        {shell::kModelDisplayOptions, "frmDISPLAYE/1"},
        {shell::kLoadDisplayOptions, "frmDISPLAYL/9"},
        {shell::kEntityLabelOptions, "frmEntLab/9"},
        {shell::kDimension, "frmDim/9"},
        {shell::kElementDisplay, "frmDISPLAYM/1"},
        {shell::kNodeDisplay, "frmDISPLAYM/2"},
        {shell::kCoupleDisplay, "frmDISPLAYM/3"},
        {shell::kActiveGroup, "frmGROUPACT/9"},
        {Indexed(shell::kGroupItem, 5), "frmGroupAtt/9"},
        {shell::kGroupColours, "frmGColor/9"},
        {shell::kGroupDescriptions, "frmGColor/9"},
        {shell::kElementList, "frmEVLIST/9"},
        {shell::kElementDataFull, "frmEQ/9"},
        {shell::kCoupleList, "frmSPRCPL/9"},
        {shell::kNodeList, "frmVLIST/9"},
        {shell::kCoordSystemList, "frmCoord/1"},
        {shell::kRestraintList, "frmRESList/9"},
        {Indexed(shell::kPropertyList, 0), "frmGEOMLIST/9"},
        {Indexed(shell::kPropertyList, 1), "frmMATLIST/9"},
        {Indexed(shell::kPropertyList, 2), "frmSPRGLIST/9"},
        {Indexed(shell::kPropertyList, 3), "frmCONSTLIST/9"},
        {shell::kPrinterSetting, "frmPRINTSET/0"},
        {shell::kPrintGraphics, "frmPRINTSET/1"},
        {Indexed(shell::kLabelItem, 1), "K1"},
        {Indexed(shell::kLabelItem, 6), "K6"},
        {Indexed(shell::kLabelItem, 10), "K10"},
    };
    for (const Row& r : rows) {
        log.clear();
        // 9 is a marker that no item here sets itself. An expected "/9" therefore means that the
        // item left DialogMode alone, while "/0" to "/3" are values it wrote before showing the
        // form.
        session->DialogMode = 9;
        Run(r.item);
        EXPECT_EQ(log, Log{r.expected}) << r.item;
    }
    // Has to stand before the services are removed below, because from there on the items do raise
    // messages.
    EXPECT_TRUE(prompter.Log().empty());

    // Without their services the items say so and change nothing.
    session->services.Forms.clear();
    // With the service gone Run still expects true: the item counts as handled, and the user gets
    // a message instead of a form or menu.
    session->services.ShortCutMenu = nullptr;
    Run(shell::kDimension);
    Run(Indexed(shell::kLabelItem, 3));
    Run(shell::kHelpContents);
    EXPECT_TRUE(Asked("Dimension - not available"));
    EXPECT_TRUE(Asked("Short-cut commands - not available"));
    EXPECT_TRUE(Asked("Help - not available"));
}

// Each switch is run twice, so both directions are checked and the state ends where it began. The
// stored value and the check mark have to move together.
TEST_F(ViewMenus, SwitchesFollowTheirCheckMarks)
{
    Run(shell::kViewUpdateSwitch);
    // On is stored as -1 and off as 0, so code that compares this switch with 1 would miss the on
    // state.
    EXPECT_EQ(store.view.ViewUpdateSwitch, -1);
    EXPECT_TRUE(session->controls.Checked(shell::kViewUpdateSwitch));
    Run(shell::kViewUpdateSwitch);
    EXPECT_EQ(store.view.ViewUpdateSwitch, 0);
    EXPECT_FALSE(session->controls.Checked(shell::kViewUpdateSwitch));

    Run(shell::kCaptionPromptSwitch);
    EXPECT_TRUE(session->controls.Checked(shell::kCaptionPromptSwitch));
    Run(shell::kCaptionPromptSwitch);
    EXPECT_FALSE(session->controls.Checked(shell::kCaptionPromptSwitch));

    bool sideBar = true;
    // The side bar starts visible to agree with the check mark, which is set at start. Both
    // callbacks refer to the local variable, so they must not be called once this test body has
    // ended.
    host.SideBarVisible = [&sideBar] { return sideBar; };
    host.ShowSideBar = [&sideBar](bool v) { sideBar = v; };
    Run(shell::kViewSelectControls);
    EXPECT_FALSE(sideBar);
    EXPECT_FALSE(session->controls.Checked(shell::kViewSelectControls));
    Run(shell::kViewSelectControls);
    EXPECT_TRUE(sideBar);
    EXPECT_TRUE(session->controls.Checked(shell::kViewSelectControls));
}

TEST_F(ViewMenus, ViewInitialiseGivesTheDefaultsThenTheIsoView)
{
    session->views.resize(2);
    session->CurView = 1;
    View(1).ViewElemGroup = 4;
    View(1).ElemTo = 2;
    Run(shell::kInitialiseView);
    // The slot gets its defaults first, so the visibility pass and the view command that follow
    // already work on the new values.
    EXPECT_EQ(log, (Log{"I1", "S0@1", "V14@1"}));
    EXPECT_EQ(View(1).ViewElemGroup, 0);
    EXPECT_EQ(View(1).ElemTo, 12);
    EXPECT_EQ(View(0).ElemTo, 0);  // the other view is left alone
}

TEST_F(ViewMenus, DisplayInitialiseTakesTheCountsAndFits)
{
    // The filters and the element and node ranges are moved off their defaults first, so the
    // checks below show that the item wrote them rather than found them so.
    shell::ViewSlot& v = View();
    v.ViewMatFilter = 2;
    v.ViewGeomFilter = 3;
    v.ViewElemGroup = 4;
    v.ViewNodeGroup = -2;
    v.ElemFrom = 5;
    v.ElemTo = 6;
    v.ElemStep = 2;
    v.NodeFrom = 3;
    v.NodeTo = 3;
    v.NodeStep = 3;
    v.CoupleTo = 1;
    v.ElemRangeFixed = 1;
    // The flag and its check mark are set as a pair, the state the menu item itself would leave,
    // and the initialisation has to clear both.
    session->NodesByElemAssoc = 1;
    session->controls.Check(shell::kNodesByElemAssoc, true);

    Run(shell::kInitialiseDisplay);
    // No "I" tag appears: this item resets filters and ranges itself and does not call IniView,
    // which is where it differs from initialising the view.
    EXPECT_EQ(log, (Log{"S0@0", "V2@0"}));
    EXPECT_EQ(v.ViewMatFilter, 0);
    EXPECT_EQ(v.ViewGeomFilter, 0);
    EXPECT_EQ(v.ViewElemGroup, 0);
    EXPECT_EQ(v.ViewNodeGroup, 0);
    // From, to and step for elements, nodes and couples in turn. Each range runs from 1 to its
    // count in steps of 1, so the element range 5 to 6 by 2 becomes 1 to 12 by 1.
    EXPECT_EQ(std::vector<int>({v.ElemFrom, v.ElemTo, v.ElemStep, v.NodeFrom, v.NodeTo, v.NodeStep,
                                v.CoupleFrom, v.CoupleTo, v.CoupleStep}),
              std::vector<int>({1, 12, 1, 1, 7, 1, 1, 3, 1}));
    EXPECT_EQ(v.ElemRangeFixed, 0);
    EXPECT_EQ(session->NodesByElemAssoc, 0);
    EXPECT_FALSE(session->controls.Checked(shell::kNodesByElemAssoc));
    EXPECT_TRUE(contourCleared);
}

TEST_F(ViewMenus, NodesOnlyByElemAssocOffRestoresTheNodeFilterFromTheElementFilter)
{
    session->views.resize(2);
    session->CurView = 1;
    View(1).ViewElemGroup = 4;
    View(1).ViewNodeGroup = 3;
    Run(shell::kNodesByElemAssoc);
    // -2 in the node group marks the filter by element association. It overwrites the 3 that stood
    // there, and that value is not kept.
    EXPECT_EQ(View(1).ViewNodeGroup, -2);
    EXPECT_EQ(session->NodesByElemAssoc, 1);
    EXPECT_TRUE(session->controls.Checked(shell::kNodesByElemAssoc));
    Run(shell::kNodesByElemAssoc);
    // Switching off copies the element group, 4, and does not bring back the earlier node group 3.
    EXPECT_EQ(View(1).ViewNodeGroup, 4);
    EXPECT_EQ(session->NodesByElemAssoc, 0);
    EXPECT_FALSE(session->controls.Checked(shell::kNodesByElemAssoc));
    // The visibility pass differs by direction, 0 when switching on and 2 when switching off, and
    // each is followed by view command 0.
    EXPECT_EQ(log, (Log{"S0@1", "V0@1", "S2@1", "V0@1"}));
    EXPECT_EQ(View(0).ViewNodeGroup, 0);
}

// The nine group items that select and the six display set items, with the
// pick method: each arms once with its PickAction and entity kind.
TEST_F(ViewMenus, SelectionItemsArmTheirPickOnce)
{
    struct Row {
        std::string item;
        std::int16_t action, entity;
    };
    // Action and entity are read together: group items 0 and 6 both use action 0, with entity 2
    // for elements and 1 for nodes. Group item 5 is absent because it opens a dialog instead of
    // arming a pick.
    const Row rows[] = {
        {Indexed(shell::kGroupItem, 0), 0, 2},   {Indexed(shell::kGroupItem, 1), 1, 2},
        {Indexed(shell::kGroupItem, 2), 2, 2},   {Indexed(shell::kGroupItem, 3), 3, 2},
        {Indexed(shell::kGroupItem, 4), 2, 1},   {Indexed(shell::kGroupItem, 6), 0, 1},
        {Indexed(shell::kGroupItem, 7), 1, 1},   {Indexed(shell::kGroupItem, 8), 4, 2},
        {Indexed(shell::kDisplaySet, 0), 50, 1}, {Indexed(shell::kDisplaySet, 1), 51, 1},
        {Indexed(shell::kDisplaySet, 2), 50, 2}, {Indexed(shell::kDisplaySet, 3), 51, 2},
        {Indexed(shell::kDisplaySet, 4), 52, 2}, {Indexed(shell::kDisplaySet, 5), 53, 2},
    };
    int ranges = 0;
    session->services.Forms["frmSELRANGE"] = [&ranges] { ++ranges; };
    store.input.SelectMode = shell::kSelectPick;
    for (const Row& r : rows) {
        // Both fields start at values the item must change: PickState[0] has to become 5 for nodes
        // or 6 for elements, and SelectionActive has to drop to 0.
        session->PickState[0] = 0;
        session->SelectionActive = 1;
        Run(r.item);
        EXPECT_EQ(session->PickAction, r.action) << r.item;
        EXPECT_EQ(session->SelectEntity, r.entity) << r.item;
        EXPECT_EQ(session->SelectionActive, 0) << r.item;
        EXPECT_EQ(session->PickState[0], r.entity == 1 ? 5 : 6) << r.item;
        EXPECT_EQ(session->StatusPrompt,
                  r.entity == 1 ? "Pick Nodes for Active Group " : "Pick Elements for Active Group ")
            << r.item;
    }
    // Under the pick method neither the range dialog nor a selection service runs while arming;
    // the selection waits for the picks.
    EXPECT_EQ(ranges, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewMenus, RangeMethodAsksAgainUntilCancel)
{
    int answers = 2;
    int shown = 0;
    // Plays the user at the range dialog. With answers at 2, the first two showings accept a range
    // and the third cancels, which gives three showings but two selections.
    session->services.Forms["frmSELRANGE"] = [&] {
        ++shown;
        if (answers-- > 0) {
            shell::TakeRange(*session, 2, 5, 1, 0);
        } else {
            // Cancelling is what ends the repetition; a stub that went on accepting ranges would
            // be shown again and again.
            shell::CancelRange(*session);
        }
    };
    store.input.SelectMode = shell::kSelectLabel;
    Run(Indexed(shell::kGroupItem, 0));  // "Add Elements"
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(log, (Log{"E1", "E1"}));
    EXPECT_EQ(session->SelectionActive, 0);

    // The group method the same; "Display" selects once with no dialog.
    answers = 1;
    shown = 0;
    log.clear();
    // The number passed to the selection service follows the method: 1 by label, 2 by group, 3 for
    // what is displayed.
    store.input.SelectMode = shell::kSelectGroup;
    Run(Indexed(shell::kGroupItem, 6));  // "Add Nodes"
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(log, (Log{"N2"}));
    shown = 0;
    log.clear();
    store.input.SelectMode = shell::kSelectDisplayed;
    session->services.SelectElements = [this](std::int16_t m) {
        Note("E" + std::to_string(m));
        session->SelectionActive = 1;  // whatever the selection leaves, no second pass
    };
    Run(Indexed(shell::kDisplaySet, 2));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(log, (Log{"E3"}));
}

TEST_F(ViewMenus, InitialiseAllGroupsAsksFirst)
{
    struct Row {
        int item;
        Answer answer;
        std::int16_t set;  // CurGroupSet after
        bool cleared;
    };
    // The items differ in what happens to the current set: item 0 keeps 7, item 1 changes it to
    // -100. A cancelled question leaves both the set and the groups alone.
    const Row rows[] = {
        {0, Answer::Ok, 7, true},
        {1, Answer::Ok, -100, true},
        {1, Answer::Cancel, 7, false},
    };
    for (const Row& r : rows) {
        log.clear();
        session->CurGroupSet = 7;
        // The answer is queued before the item runs because the question is asked, and answered,
        // inside Run.
        prompter.QueueAnswer(r.answer);
        Run(Indexed(shell::kGroupInitialise, r.item));
        EXPECT_EQ(session->CurGroupSet, r.set) << r.item;
        EXPECT_EQ(log, r.cleared ? Log{"E10"} : Log{}) << r.item;
    }
    EXPECT_EQ(prompter.Log().back().text, "This will remove all current Groups");
    EXPECT_EQ(prompter.Log().back().title, "Initialise All Group Attributes");
}

TEST_F(ViewMenus, AssignGeometricCodesAndCoordinateSystems)
{
    struct Row {
        Answer answer;
        std::int16_t set;
        const char* title;
        bool assigned;
    };
    // Yes assigns the groups and also resets the set to 0 with its own title, No assigns them but
    // keeps set 4 "Frame", and Cancel does neither.
    const Row rows[] = {
        {Answer::Yes, 0, "Geometric Code Groups", true},
        {Answer::No, 4, "Frame", true},
        {Answer::Cancel, 4, "Frame", false},
    };
    for (const Row& r : rows) {
        log.clear();
        session->CurGroupSet = 4;
        session->CurGroupSetTitle = "Frame";
        session->GroupsFromGeomCodes = 0;
        prompter.QueueAnswer(r.answer);
        Run(shell::kGeomCodesAll);
        EXPECT_EQ(session->CurGroupSet, r.set);
        EXPECT_EQ(session->CurGroupSetTitle, r.title);
        EXPECT_EQ(session->GroupsFromGeomCodes, r.assigned ? -1 : 0);
        EXPECT_EQ(log, r.assigned ? Log{"E9"} : Log{});
    }
    EXPECT_EQ(
        prompter.Log().back().text,
        "This will re-define all current Element Groups\r\rDo you also wish to initialise the current SET");

    log.clear();
    prompter.QueueAnswer(Answer::Cancel);
    Run(shell::kCoordSystemsAll);
    prompter.QueueAnswer(Answer::Ok);
    Run(shell::kCoordSystemsAll);
    // The log covers both runs, so the single entry shows that the cancelled one selected nothing.
    EXPECT_EQ(log, Log{"N8"});

    // By selection: one pass with PickAction 10 on elements.
    log.clear();
    store.input.SelectMode = shell::kSelectAll;
    Run(shell::kGeomCodesSelect);
    EXPECT_EQ(session->PickAction, 10);
    EXPECT_EQ(session->GroupsFromGeomCodes, -1);
    EXPECT_EQ(log, Log{"E4"});
}

TEST_F(ViewMenus, GroupSetItemsGoThroughTheSelectionDialog)
{
    // Open clears the groups only when a set is read (see the window test):
    // the selection that reads nothing leaves them.
    session->SavedGroupSet = 3;
    Run(Indexed(shell::kGroupSet, 0));
    // The selection form is unloaded before it is asked for again, so it does not come up in an
    // earlier state. Items 0 and 1 make the same request; item 2 differs in both argument and
    // DialogMode.
    EXPECT_EQ(log, (Log{"UfrmSELCASE", "C0/0"}));
    EXPECT_EQ(session->SavedGroupSet, 3);
    log.clear();
    Run(Indexed(shell::kGroupSet, 1));
    EXPECT_EQ(log, (Log{"UfrmSELCASE", "C0/0"}));
    log.clear();
    Run(Indexed(shell::kGroupSet, 2));
    EXPECT_EQ(log, (Log{"UfrmSELCASE", "C1/1"}));

    // Opening without the clearing of the groups would merge: it stops.
    log.clear();
    session->services.SelectElements = nullptr;
    Run(Indexed(shell::kGroupSet, 0));
    // An empty log means the item stopped before it even unloaded the selection form, not after
    // the user had chosen a set.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Asked("not available"));
}

TEST_F(ViewMenus, TilingRefitsEveryViewFromTheHighestAndLeavesViewOneActive)
{
    const std::pair<int, shell::Arrangement> items[] = {{0, shell::Arrangement::Cascade},
                                                        {1, shell::Arrangement::SideBySide},
                                                        {2, shell::Arrangement::OneAboveTheOther}};
    session->views.resize(3);
    host.ViewWindowCount = [] { return 3; };
    for (const auto& [k, how] : items) {
        // Starts empty, so a host that was never asked to arrange anything can't be mistaken for
        // one asked to cascade.
        std::optional<shell::Arrangement> arranged;
        host.ArrangeWindows = [&arranged](shell::Arrangement a) { arranged = a; };
        log.clear();
        session->CurView = 1;
        Run(Indexed(shell::kArrange, k));
        EXPECT_EQ(arranged, how);
        // The FocusView recorder does not touch CurView, so the changing "@" numbers show that the
        // item itself makes each view current before refitting it. The closing "F0" gives the
        // focus back to the first view.
        EXPECT_EQ(log, (Log{"F2", "S0@2", "V2@2", "F1", "S0@1", "V2@1", "F0", "S0@0", "V2@0", "F0"}));
        EXPECT_EQ(session->CurView, 0);
    }
}

TEST_F(ViewMenus, WindowClipIsoArmsTheClipWindow)
{
    // Puts a prompt in place first, to show that arming the clip keeps the interrupted text in
    // SavedStatusText before showing its own.
    session->SetStatus("Node Delete");
    Run(shell::kWindowClipIso);
    EXPECT_EQ(clipMode, 5);
    EXPECT_EQ(log, Log{"R0"});
    EXPECT_EQ(session->SavedStatusText, "Node Delete");
    EXPECT_EQ(session->StatusPrompt, "Iso Window Clip - Select Window");
}

TEST_F(ViewMenus, ScreenColoursAndFonts)
{
    // Run twice, since the item toggles: the flag and the background colour go to white together
    // and return to black together.
    Run(shell::kScreenColours);
    EXPECT_EQ(store.view.WhiteBackground, 1);
    EXPECT_EQ(session->colours.BackColour, 0xFFFFFF);
    EXPECT_EQ(window.resets, 1);
    EXPECT_EQ(log, Log{"V0@0"});
    Run(shell::kScreenColours);
    EXPECT_EQ(store.view.WhiteBackground, 0);
    EXPECT_EQ(session->colours.BackColour, 0);

    // Stands for the outcome of the font dialog: a value is the chosen font, an empty optional is
    // a cancelled dialog.
    std::optional<shell::FontChoice> answer = shell::FontChoice{"Liberation Mono", 11};
    shell::FontChoice started;
    std::string viewFont;
    host.ChooseFont = [&](const shell::FontChoice& start, bool) {
        started = start;
        return answer;
    };
    host.SetActiveViewFont = [&viewFont](const shell::FontChoice& f) { viewFont = f.Name; };
    session->LabelFontName = "Liberation Sans";
    session->LabelFontSize = 8;
    Run(shell::kScreenFont);
    EXPECT_EQ(started.Name, "Liberation Sans");
    EXPECT_EQ(session->LabelFontName, "Liberation Mono");
    EXPECT_EQ(session->LabelFontSize, 11);
    EXPECT_EQ(viewFont, "Liberation Mono");

    session->PrinterFontName = "Liberation Serif";
    session->PrinterFontSize = 9;
    answer.reset();  // cancelled: nothing changes
    Run(shell::kPrinterFont);
    // The printer dialog opens on the printer's own font, not on the screen font chosen just
    // before.
    EXPECT_EQ(started.Name, "Liberation Serif");
    EXPECT_EQ(session->PrinterFontName, "Liberation Serif");
    answer = shell::FontChoice{"Liberation Sans", 14};
    Run(shell::kPrinterFont);
    EXPECT_EQ(session->PrinterFontName, "Liberation Sans");
    EXPECT_EQ(session->PrinterFontSize, 14);
    // The two fonts are independent: choosing one for the printer leaves the label font as the
    // screen item set it.
    EXPECT_EQ(session->LabelFontName, "Liberation Mono");
}

}  // namespace
}  // namespace shelltest
