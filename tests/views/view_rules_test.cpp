// The rules of the view windows without a window: the defaults of a view,
// the per-user switches, Add View's copy rules, captions, the focus steps,
// the entity label flags of the tasks, the Window menu and the scrollers.
#include <gtest/gtest.h>

#include <fstream>

#include "app/model/files/named_sets.h"
#include "app/session/controls.h"
#include "tests/views/views_fixture.h"

namespace viewstest {
namespace {

TEST_F(ViewsFixture, IniViewSetsTheDefaultsAndThePerUserSwitchesOverride)
{
    views::ViewRecord& v = View();
    v.ElemFrom = 4, v.ViewMatFilter = 2, v.ViewNodeGroup = -2, v.ClipActive = 1, v.ViewResultCase = 5;
    v.ElemRangeFixed = 1, v.ViewOriginP1 = 7, v.NodeLabelOn = 1;  // not reset
    store.input.ActMat = 4, store.input.ActCoupleCsys = 3;
    graphics.PrinterOrientation = 1;
    session.NodesByElemAssoc = 1;
    session.controls.SetCaption("labTOOL(4)", "M2");
    // Missing keys keep the defaults, a text that is not a number too.
    session.settings.Set("ViewEnts", "SHE", "0");
    session.settings.Set("ViewEnts", "SHN", "abc");
    session.settings.Set("ViewEnts", "SHL", " 1 ");
    session.settings.Set("ViewEnts", "Snap", "0.5");
    session.settings.Set("ViewEnts", "SHP", "");
    session.services.IniView(0);

    EXPECT_EQ(v.ElemFrom, 1);
    EXPECT_EQ(v.ElemTo, 12);
    EXPECT_EQ(v.NodeTo, 15);
    EXPECT_EQ(v.CoupleTo, 3);
    EXPECT_EQ(v.ViewXMax, 5);
    EXPECT_EQ(v.ViewYMin, -1);
    EXPECT_EQ(v.ClipXMin, -1E8f);
    EXPECT_EQ(v.ClipZMax, 1E8f);
    EXPECT_EQ(v.ClipActive, 0);
    EXPECT_EQ(v.ViewAngleH, store.view.IsoAngleH);
    EXPECT_EQ(v.ViewMatFilter, 0);
    EXPECT_EQ(v.ViewNodeGroup, 0);
    EXPECT_EQ(v.ViewGroupSet, -1);
    EXPECT_EQ(v.ViewResultCase, -1);
    EXPECT_EQ(v.ViewTitle, std::string(50, ' '));
    EXPECT_EQ(v.ElementDisplay, 0);        // from the settings
    EXPECT_EQ(v.NodeDisplay, 1);           // not numeric: the default stays
    EXPECT_EQ(v.LocalRotationDisplay, 1);  // from the settings
    EXPECT_EQ(v.PipeCoeffDisplay, 0);      // empty: the default stays
    EXPECT_EQ(v.OffsetDisplay, 0);
    EXPECT_EQ(v.DistLoadDisplay, 1);
    EXPECT_EQ(store.input.SnapSetting, 0.5f);
    EXPECT_EQ(v.ElemRangeFixed, 1);
    EXPECT_EQ(v.ViewOriginP1, 7);
    EXPECT_EQ(v.NodeLabelOn, 1);
    EXPECT_EQ(store.input.ActMat, 1);
    EXPECT_EQ(store.input.ActCoupleCsys, 1);
    EXPECT_EQ(graphics.PrinterOrientation, 2);
    EXPECT_EQ(session.NodesByElemAssoc, 0);
    EXPECT_EQ(Label(4), "");
    EXPECT_TRUE(calls.empty()) << "IniView does not redraw";
}

TEST_F(ViewsFixture, AddViewCopiesTheTableEntriesAndKeepsTheOthersOfAReusedNumber)
{
    views::ViewRecord& a = View();
    a.ElemFrom = 2, a.NodeStep = 3, a.ViewXMax = 9, a.ViewAngleV = 0.5f, a.ClipXMin = -4, a.ViewScale = 2.5f;
    a.ElementDisplay = 0, a.DistLoadDisplay = -1, a.ViewGroupSet = 2, a.PlotRight = 640,
    a.ViewResultPos = 1234;
    a.ViewOriginP1 = -3, a.ViewOriginP2 = 2, a.ViewOriginP3 = -0.5f, a.RotMatrixOn = 1;
    a.ViewMatFilter = 6, a.ViewPlotKind = 3, a.ViewTitle = "Front", a.NodeLabelOn = 1;  // not copied
    rules.AddView();

    ASSERT_EQ(frame.WindowCount(), 2);
    EXPECT_EQ(session.CurView, 1);
    EXPECT_EQ(frame.captions[1], "View  2");
    const views::ViewRecord& v = View(1);
    EXPECT_EQ(v.ElemFrom, 2);
    EXPECT_EQ(v.NodeStep, 3);
    EXPECT_EQ(v.ViewXMax, 9);
    EXPECT_EQ(v.ViewAngleV, 0.5f);
    EXPECT_EQ(v.ClipXMin, -4);
    EXPECT_EQ(v.ViewScale, 2.5f);
    EXPECT_EQ(v.ElementDisplay, 0);
    EXPECT_EQ(v.DistLoadDisplay, -1);
    EXPECT_EQ(v.ViewGroupSet, 2);
    EXPECT_EQ(v.PlotRight, 640);
    EXPECT_EQ(v.ViewResultPos, 1234);
    // The origin and the model rotation place the model within the extents.
    EXPECT_EQ(v.ViewOriginP1, -3);
    EXPECT_EQ(v.ViewOriginP2, 2);
    EXPECT_EQ(v.ViewOriginP3, -0.5f);
    EXPECT_EQ(v.RotMatrixOn, 1);
    EXPECT_EQ(v.ViewMatFilter, 0);
    EXPECT_EQ(v.ViewPlotKind, 0);
    EXPECT_EQ(v.ViewTitle, "");
    EXPECT_EQ(v.NodeLabelOn, 0);
    // The active window's geometry is kept for the next session.
    EXPECT_EQ(session.settings.GetInt("Forms", "ViewW", 0), 4000);
    EXPECT_EQ(session.settings.GetInt("Forms", "ViewT", 0), 100);
    // The new window took the active window's place and size.
    EXPECT_EQ(frame.windows[1].Width, 4000);
    EXPECT_EQ(calls.back(), "view 0");

    // A number used before keeps what the view held there; a clip box in
    // force fits the new view.
    rules.RemoveLastView();
    View(1).ViewMatFilter = 8;
    View(1).ViewTitle = "Back";
    session.CurView = 0;
    View(0).ClipActive = 1;
    rules.AddView();
    EXPECT_EQ(View(1).ViewMatFilter, 8);
    EXPECT_EQ(View(1).ViewTitle, "Back");
    EXPECT_EQ(View(1).ClipActive, 1);
    EXPECT_EQ(calls.back(), "view 2");
    EXPECT_EQ(frame.captions[1], "View  2");
}

TEST_F(ViewsFixture, NothingIsAddedWhileTheActiveWindowIsMinimised)
{
    frame.windows[0].State = 1;
    rules.AddView();
    EXPECT_EQ(frame.WindowCount(), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ViewsFixture, CaptionsAndFilterMarks)
{
    views::ViewRecord& v = View();
    v.ClipActive = 1;
    v.ViewGeomFilter = 3;
    v.ViewMatFilter = 2;
    EXPECT_EQ(views::ViewCaptionText(session, 0), "View  1 - Clip On - M2");
    EXPECT_EQ(views::FocusFilterMark(v), "P 3");
    v = views::ViewRecord{};
    v.ViewElemGroup = 4;
    v.ViewResultCase = 3;
    v.ViewCaseTitle = "  Dead load ";
    v.ViewTitle = "Saved  ";
    EXPECT_EQ(views::ViewCaptionText(session, 0), "View  1 - G4 - Case:3 Dead load Saved");
    // A mode shape is titled by its modal case, not the static case the view holds.
    session.ModalCaseText = " 7";
    session.ModalCaseTitle = "Modes";
    v.ViewPlotKind = 10;
    EXPECT_EQ(views::ViewCaptionText(session, 0), "View  1 - G4 - Case:7 Modes Saved");
    v.ViewPlotKind = 3;
    EXPECT_EQ(views::ViewCaptionText(session, 0), "View  1 - G4 - Case:3 Dead load Saved");
    EXPECT_EQ(views::FocusFilterMark(v), "G 4");
    EXPECT_EQ(views::FocusFilterMark(views::ViewRecord{}), "");
}

TEST_F(ViewsFixture, FocusSteps)
{
    rules.AddView();
    calls.clear();
    frame.captions.clear();
    // The window that is already active changes nothing.
    View(1).ElemTo = 5;
    rules.GotFocus(1);
    EXPECT_TRUE(frame.captions.empty());
    EXPECT_EQ(View(1).ElemTo, 5);

    // View 0 follows the counts, except a range narrowed below them.
    views::ViewRecord& v = View(0);
    v.NodeTo = 3, v.ElemTo = 4, v.ElemRangeFixed = 1, v.CoupleTo = 1;
    v.ViewNodeGroup = -2;
    v.ViewGroupSet = 2;
    std::ofstream(store.ModelPath + ".G2", std::ios::binary) << "Two\r\n";
    std::vector<std::int16_t> sets;
    session.services.GroupSetFile = [&](std::int16_t mode) {
        sets.push_back(mode == 0 ? session.CurGroupSet : std::int16_t(-1));
        return true;
    };
    session.viewShared.AppendDisplay = 1;
    rules.GotFocus(0);
    EXPECT_EQ(session.CurView, 0);
    EXPECT_EQ(v.NodeTo, 15);
    EXPECT_EQ(v.ElemTo, 4);
    EXPECT_EQ(v.CoupleTo, 3);
    EXPECT_EQ(session.NodesByElemAssoc, 1);
    EXPECT_TRUE(session.controls.Checked(shell::kNodesByElemAssoc));
    EXPECT_EQ(session.viewShared.AppendDisplay, 0);
    EXPECT_EQ(sets, std::vector<std::int16_t>{2});
    EXPECT_EQ(frame.captions[0], "View  1");
    EXPECT_EQ(calls, std::vector<std::string>{"visibility 0"});

    // The same SET is not read again; a pick past state 4 drops the query list.
    session.CurView = 1;
    session.PickState[0] = 5;
    session.QueryListMode = 1;
    rules.GotFocus(0);
    EXPECT_EQ(sets.size(), 1u);
    EXPECT_EQ(session.QueryListMode, 0);

    // A view whose set is gone keeps the groups in force, says so once and
    // then names no set.
    View(1).ViewGroupSet = 7;
    rules.GotFocus(1);
    EXPECT_EQ(sets.size(), 1u);
    EXPECT_EQ(session.CurGroupSet, 2);
    EXPECT_EQ(View(1).ViewGroupSet, -1);
    EXPECT_EQ(
        prompter.Messages(),
        std::vector<std::string>{"Group SET 7 of this view no longer exists: the groups in force are kept"});
}

TEST_F(ViewsFixture, EntityLabelFlagsOfTheTasks)
{
    const std::pair<int, const char*> rows[] = {{-1, "0000000"}, {0, "0100000"}, {1, "0100000"},
                                                {2, "1110000"},  {3, "1111000"}, {4, "0100000"},
                                                {5, "0100000"},  {6, "0000000"}};
    for (const auto& [task, flags] : rows) {
        for (int i = 0; i <= 6; ++i) {
            store.view.EntityLabelFlags[i] = 1;
        }
        session.services.EntLabs(std::int16_t(task));
        std::string got;
        for (int i = 0; i <= 6; ++i) {
            got += char('0' + store.view.EntityLabelFlags[i]);
        }
        EXPECT_EQ(got, flags) << "task " << task;
    }
}

TEST_F(ViewsFixture, WindowMenuRemovesRestoresAndScales)
{
    rules.RemoveLastView();
    EXPECT_TRUE(frame.log.empty()) << "one view: nothing happens";

    rules.AddView();
    rules.AddView();
    View(2).ViewResultCase = 4;
    frame.log.clear();
    rules.RemoveLastView();
    EXPECT_EQ(frame.log, (std::vector<std::string>{"unload 2", "focus 1"}));
    EXPECT_EQ(session.CurView, 1);
    EXPECT_EQ(View(2).ViewResultCase, -1);
    EXPECT_EQ(session.views.size(), 3u) << "the records stay";

    // Single View: the saved geometry as far as it reads.
    session.settings.Set("Forms", "ViewT", "300");
    session.settings.Set("Forms", "ViewL", "600");
    session.settings.Set("Forms", "ViewH", "x");
    frame.log.clear();
    rules.SingleView();
    EXPECT_EQ(frame.log, (std::vector<std::string>{"unload 1", "focus 0"}));
    EXPECT_EQ(session.CurView, 0);
    EXPECT_EQ(frame.windows[0].Top, 300);
    EXPECT_EQ(frame.windows[0].Left, 600);
    EXPECT_EQ(frame.windows[0].Height, 3000);

    // Scale to Printer: the window takes the page's shape.
    frame.windows[0].State = 2;
    frame.page = {16838, 11906};
    rules.WindowMenu(3);
    EXPECT_EQ(frame.windows[0].State, 0);
    EXPECT_EQ(frame.windows[0].Width, int(16838.0 * 3000 / 11906));
    EXPECT_EQ(calls.back(), "view 0");
}

TEST(LoadWindowGeometry, FallsBackWhenAnyKeyIsMissingOrNotNumeric)
{
    common::IniFile ini;
    // A first start: the view fills the working area.
    const views::ViewWindowGeometry fallback = views::LoadWindowGeometry(ini, 15000, 12000);
    EXPECT_EQ(fallback.Width, 15000);
    EXPECT_EQ(fallback.Height, 12000);
    EXPECT_EQ(fallback.Top, 0);
    EXPECT_EQ(fallback.Left, 0);
    EXPECT_EQ(fallback.State, 0);
    for (const char* key : {"ViewT", "ViewL", "ViewH", "ViewW", "ViewState"}) {
        ini.Set("Forms", key, "2");
    }
    ini.Set("Forms", "ViewW", "3000.6");
    EXPECT_EQ(views::LoadWindowGeometry(ini, 15000, 12000).Width, 3000);
    EXPECT_EQ(views::LoadWindowGeometry(ini, 15000, 12000).State, 2);
    ini.Set("Forms", "ViewState", "max");
    EXPECT_EQ(views::LoadWindowGeometry(ini, 15000, 12000).Width, 15000);
    // A value no window can have is ignored as well: the first-start layout.
    ini.Set("Forms", "ViewState", "0");
    for (const char* key : {"ViewT", "ViewL", "ViewH", "ViewW", "ViewState"}) {
        for (const char* bad : {"1E300", "-1E300", "inf", "-inf", "nan", "3E9"}) {
            common::IniFile saved = ini;
            saved.Set("Forms", key, bad);
            const views::ViewWindowGeometry g = views::LoadWindowGeometry(saved, 15000, 12000);
            EXPECT_EQ(std::vector<int>({g.Top, g.Left, g.Height, g.Width, g.State}),
                      std::vector<int>({0, 0, 12000, 15000, 0}))
                << key << " = " << bad;
        }
    }
}

// A saved layout made on a larger screen or window comes back inside the
// working area: no part of the view lies under the palettes.
TEST(LoadWindowGeometry, SavedLayoutIsFittedIntoTheWorkingArea)
{
    struct Case {
        views::ViewWindowGeometry saved, expected;
    };
    // Top, Left, Height, Width, State; an area of 15000 x 12000 twips.
    const Case cases[] = {
        {{200, 300, 5000, 6000, 0}, {200, 300, 5000, 6000, 0}},       // inside: kept
        {{200, 200, 8400, 18432, 0}, {200, 0, 8400, 15000, 0}},       // too wide
        {{9000, 12000, 5000, 6000, 0}, {7000, 9000, 5000, 6000, 0}},  // reaches beyond: moved in
        {{-300, -50, 20000, 4000, 2}, {0, 0, 12000, 4000, 2}},        // above and left, too high
    };
    for (const Case& c : cases) {
        common::IniFile ini;
        ini.SetInt("Forms", "ViewT", c.saved.Top);
        ini.SetInt("Forms", "ViewL", c.saved.Left);
        ini.SetInt("Forms", "ViewH", c.saved.Height);
        ini.SetInt("Forms", "ViewW", c.saved.Width);
        ini.SetInt("Forms", "ViewState", c.saved.State);
        const views::ViewWindowGeometry g = views::LoadWindowGeometry(ini, 15000, 12000);
        EXPECT_EQ(std::vector<int>({g.Top, g.Left, g.Height, g.Width, g.State}),
                  std::vector<int>({c.expected.Top, c.expected.Left, c.expected.Height, c.expected.Width,
                                    c.expected.State}))
            << "saved " << c.saved.Top << " " << c.saved.Left << " " << c.saved.Height << " "
            << c.saved.Width;
    }
}

// Back to one view after File > Open: a saved size larger than the working
// area comes back inside it, as at start-up; a value no window can have is
// not read.
TEST_F(ViewsFixture, SingleViewFitsTheSavedSizeIntoTheWorkingArea)
{
    frame.area = {13500, 9600};  // a 900 x 640 pixel area
    session.settings.SetInt("Forms", "ViewT", 0);
    session.settings.SetInt("Forms", "ViewL", 0);
    session.settings.SetInt("Forms", "ViewH", 12045);  // saved at 1156 x 803 pixels
    session.settings.SetInt("Forms", "ViewW", 17340);
    rules.SingleView();
    const views::ViewWindowGeometry& g = frame.windows[0];
    EXPECT_EQ(std::vector<int>({g.Top, g.Left, g.Height, g.Width}), std::vector<int>({0, 0, 9600, 13500}));

    session.settings.SetInt("Forms", "ViewT", 3000);
    session.settings.SetInt("Forms", "ViewL", 9000);
    session.settings.SetInt("Forms", "ViewH", 4000);
    session.settings.SetInt("Forms", "ViewW", 6000);
    rules.SingleView();
    EXPECT_EQ(std::vector<int>({g.Top, g.Left, g.Height, g.Width}),
              std::vector<int>({3000, 7500, 4000, 6000}))
        << "moved in as little as needed";

    session.settings.Set("Forms", "ViewH", "1E300");
    rules.SingleView();
    EXPECT_EQ(std::vector<int>({g.Top, g.Left, g.Height, g.Width}),
              std::vector<int>({3000, 7500, 4000, 6000}))
        << "the height and what follows it are not read";
}

// ---- scrollers -----------------------------------------------------------------------

class Scrollers : public ViewsFixture {
protected:
    void SavedViews(std::initializer_list<int> numbers)
    {
        for (int n : numbers) {
            loads::NamedSetRecord r = loads::FreeNamedSet();
            r.Flags[1] = 1;
            loads::WriteNamedSet(store.ModelPath, loads::kSavedViewIndex, n, r);
        }
        session.services.ViewFiles = [this](std::int16_t, std::int16_t n) { shown.push_back(n); };
        session.services.ApplyViewRecord = [](std::int16_t) {};
        session.services.PrintGraphics = [this] { printed.push_back(store.view.CurSavedView); };
    }
    int Scan(std::int16_t index, std::int16_t first = 0, std::int16_t last = 0)
    {
        shown.clear();
        rules.ViewScan(index, first, last);
        return shown.empty() ? -1 : shown.back();
    }
    std::vector<int> shown, printed;
};

TEST_F(Scrollers, SavedViewsStepBothWaysAndPrint)
{
    SavedViews({0, 3, 7});
    store.view.CurSavedView = 3;
    store.view.AutoPrintScrolling = 1;
    EXPECT_EQ(Scan(1), 7);
    EXPECT_EQ(Scan(0), 3);
    EXPECT_EQ(Scan(0), 0);
    EXPECT_EQ(Scan(0), -1);
    EXPECT_EQ(store.view.CurSavedView, 0);
    EXPECT_EQ(printed, std::vector<int>{7}) << "only an up scroll prints";
    EXPECT_EQ(Scan(1), 3);
    store.view.CurSavedView = 20;
    EXPECT_EQ(Scan(1), -1) << "past the last possible view nothing is read";

    printed.clear();
    EXPECT_EQ(Scan(2, 2, 5), 3);
    EXPECT_EQ(printed, std::vector<int>{3});
    printed.clear();
    Scan(2, 0, 7);
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(printed, (std::vector<int>{0, 3, 7}));
    EXPECT_TRUE(session.controls.Checked(views::kCaptionPrompt) == false);
}

TEST_F(Scrollers, SavedViewsWithoutTheirServiceSaySo)
{
    SavedViews({1});
    session.services.ViewFiles = nullptr;
    Scan(1);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("not available"), std::string::npos);
}

TEST_F(Scrollers, EntityLabelShowsTheFilterAndItsProperty)
{
    store.MatName[5] = "STEEL-S5";
    View().ViewMatFilter = 4;
    rules.EntityScrollChange(5);
    EXPECT_EQ(View().ViewMatFilter, 5);
    EXPECT_EQ(Label(4), "M5");
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "STEEL-S5");
    EXPECT_EQ(calls, (std::vector<std::string>{"visibility 0", "view 0"}));

    View().ViewMatFilter = 0;
    View().ViewGeomFilter = 1;
    store.GeomKind[2] = "PIP";
    store.GeomOD[2] = 0.5f;
    store.GeomWall[2] = 0.02f;
    store.GeomKind[3] = "UB ";
    store.GeomDesig[3] = 305;
    rules.EntityScrollChange(2);
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "PIP   OD = .5 t = .02");
    EXPECT_EQ(Label(4), "P2");
    rules.EntityScrollChange(3);
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "UB  305");
    // No filter: nothing redrawn; the node group follows the element group.
    View().ViewGeomFilter = 0;
    View().ViewNodeGroup = 6;
    calls.clear();
    rules.EntityScrollChange(4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(View().ViewNodeGroup, 0);
    EXPECT_EQ(Label(4), "");
}

TEST_F(Scrollers, ActiveGroupsAndMultiPick)
{
    rules.ActiveGroupStep(-1);
    EXPECT_EQ(session.viewShared.ActEGroup[0], 0);
    EXPECT_EQ(Label(1), "E ActGr  0");
    EXPECT_EQ(Label(0), "N ActGr  0");
    rules.ActiveGroupStep(1);
    rules.ActiveGroupStep(1);
    EXPECT_EQ(Label(1), "E ActGr  2");
    EXPECT_EQ(session.viewShared.ActEGroup[1], 2);

    EXPECT_TRUE(session.controls.Checked(views::kMultiPick));
    EXPECT_EQ(session.MultiPickOff, 0);
    rules.ToggleMultiPick();
    EXPECT_FALSE(session.controls.Checked(views::kMultiPick));
    EXPECT_EQ(session.MultiPickOff, 1);
    rules.ToggleMultiPick();
    EXPECT_EQ(session.MultiPickOff, 0);
}

}  // namespace
}  // namespace viewstest
