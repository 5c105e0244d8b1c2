// The view, display, group, data-list, window and help items in the main
// window, offscreen: they stand in their menus in the tasks that show them,
// a click reaches its rule, and the tiled view windows each show the model.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "app/loads/case_selection.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/model/files/named_sets.h"
#include "app/session/controls.h"
#include "app/shell/view_menus.h"
#include "app/views/forms/view_window.h"
#include "app/views/view_windows.h"
#include "tests/ui/when_shown.h"
#include "ui/field_kit.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class ViewMenusWindow : public WindowFixture {
protected:
    // The example open in Model Definition in a 1280 x 800 main window;
    // returns the place of its one view window before Add View is pressed
    // twice.
    QRect FrameWithThreeViews()
    {
        const std::string example = BuildModel("examples/frame.mdl", "frame");
        EXPECT_TRUE(mdi->StartUp(example + ".XYZ", Paths()));
        Trigger(Indexed("mnuTASK", 1));
        mdi->setWindowState(Qt::WindowNoState);
        mdi->resize(1280, 800);
        mdi->show();
        QApplication::processEvents();
        const QRect single = mdi->MdiArea()->subWindowList().front()->geometry();
        Trigger(Indexed("mnuWIN", 0));
        Trigger(Indexed("mnuWIN", 0));
        EXPECT_EQ(mdi->ViewWindowCount(), 3);
        QApplication::processEvents();
        return single;
    }
};

TEST_F(ViewMenusWindow, ItemsStandInTheirMenusAndReachTheirRules)
{
    const std::string model = BuildPortal();
    ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
    shell::Session& s = mdi->session();
    Trigger(Indexed("mnuTASK", 1));

    // Every item is there, in its menu, once; the menus are open in the task.
    for (const shell::ViewMenuItem& item : shell::ViewMenuItems()) {
        QAction* a = mdi->Action(item.name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->isVisible(), item.visible) << item.name;
        EXPECT_EQ(mdi->findChildren<QAction*>(QString::fromStdString(item.name)).size(), 1) << item.name;
    }
    for (const char* menu : {"mnuView", "mnuDisplay", "mnuGROUPs", "mnuINSPECT", "mnuWINDOW", "mnuHELP"}) {
        EXPECT_TRUE(mdi->Action(menu)->isEnabled()) << menu;
    }
    EXPECT_TRUE(mdi->Action(shell::kInitialiseDisplay)->isEnabled());
    EXPECT_TRUE(mdi->Action(Indexed(shell::kGroupSet, 2))->isEnabled());
    EXPECT_FALSE(mdi->Action(shell::kLoadDisplayOptions)->isEnabled());
    Trigger(Indexed("mnuTASK", 0));
    Trigger(Indexed("mnuTASK", 2));
    EXPECT_TRUE(mdi->Action(shell::kLoadDisplayOptions)->isEnabled());

    // Display > Initialise takes the counts; the node filter follows the
    // element association with its check mark.
    shell::ViewSlot& v = s.views.at(0);
    v.ElemTo = 1;
    v.ViewGeomFilter = 2;
    Trigger(shell::kInitialiseDisplay);
    EXPECT_EQ(v.ElemTo, mdiStore.ElementCount);
    EXPECT_EQ(v.ViewGeomFilter, 0);
    Trigger(shell::kNodesByElemAssoc);
    EXPECT_TRUE(mdi->Action(shell::kNodesByElemAssoc)->isChecked());
    EXPECT_EQ(v.ViewNodeGroup, -2);
    Trigger(shell::kNodesByElemAssoc);
    EXPECT_FALSE(mdi->Action(shell::kNodesByElemAssoc)->isChecked());

    // The switches carry their check marks on the window.
    Trigger(shell::kCaptionPromptSwitch);
    EXPECT_TRUE(mdi->Action(shell::kCaptionPromptSwitch)->isChecked());
    auto* sideBar = mdi->findChild<QToolBar*>(QStringLiteral("SideBar"));
    ASSERT_NE(sideBar, nullptr);
    EXPECT_TRUE(mdi->Action(shell::kViewSelectControls)->isChecked());
    Trigger(shell::kViewSelectControls);
    EXPECT_FALSE(sideBar->isVisibleTo(mdi.get()));
    EXPECT_FALSE(mdi->Action(shell::kViewSelectControls)->isChecked());
    Trigger(shell::kViewSelectControls);
    EXPECT_TRUE(sideBar->isVisibleTo(mdi.get()));

    // The display dialogs open modally with their request codes (the last
    // two leave the code as it was).
    struct Dialog {
        std::string item;
        const char* form;
        std::int16_t mode;
    };
    const Dialog dialogs[] = {{shell::kViewSettings, "viewforms::FrmDisplayE", 2},
                              {shell::kModelDisplayOptions, "viewforms::FrmDisplayE", 1},
                              {shell::kCoupleDisplay, "viewforms::FrmDisplayM", 3},
                              {shell::kLoadDisplayOptions, "viewforms::FrmDisplayL", 3},
                              {shell::kActiveGroup, "viewforms::FrmGroupAct", 3}};
    for (const Dialog& d : dialogs) {
        std::string shown;
        const auto watch = when_shown::IfModal<QDialog>([&shown](QDialog& w) {
            shown = w.metaObject()->className();
            w.close();
        });
        Trigger(d.item);
        EXPECT_EQ(shown, d.form) << d.item;
        EXPECT_EQ(s.DialogMode, d.mode) << d.item;
    }

    // The label items ask for the number of their short-cut command.
    Trigger(Indexed(shell::kLabelItem, 1));
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(prompter.Log().back().kind, "input");
    EXPECT_EQ(prompter.Log().back().text, "Enter Node Label");
    EXPECT_EQ(prompter.Log().back().title, "Short Cut Menu");
    // Services still to come say so.
    Trigger(shell::kHelpContents);
    EXPECT_TRUE(Asked("Help - not available"));

    // The screen font through the host's font dialog.
    mdi->viewMenuHost().ChooseFont = [](const shell::FontChoice&, bool) {
        return std::optional<shell::FontChoice>(shell::FontChoice{"Liberation Mono", 10});
    };
    Trigger(shell::kScreenFont);
    EXPECT_EQ(s.LabelFontName, "Liberation Mono");
    EXPECT_EQ(mdi->ActiveView()->font().family(), QStringLiteral("Liberation Mono"));

    // The Window Clip item arms the clip window of the view.
    Trigger(shell::kWindowClipIso);
    EXPECT_EQ(mdi->graphics().WindowClipMode, 5);
    EXPECT_EQ(s.StatusPrompt, "Iso Window Clip - Select Window");
    Trigger(shell::kWindowClipIso);  // toggles the pick state back
}

// Model View Settings: a focal distance typed in any form the readers take
// is the one in use after OK (whose fit of the view keeps it) and the one
// the dialog shows when it is opened again.
TEST_F(ViewMenusWindow, AFocalDistanceTypedIsKeptAndShownAgain)
{
    const std::string model = BuildPortal();
    ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
    Trigger(Indexed("mnuTASK", 1));
    const std::pair<const char*, float> rows[] = {{"1000", 1000.0f}, {"1.E3", 1000.0f}, {"2500", 2500.0f}};
    for (const auto& [typed, value] : rows) {
        SCOPED_TRACE(typed);
        const auto set = when_shown::WhenModal<QDialog>([typed = typed](QDialog& d) {
            auto* focal = d.findChild<ui::NumberBox*>(QStringLiteral("txtRANGE(0)"));
            ASSERT_NE(focal, nullptr);
            focal->setFocus();
            focal->selectAll();
            QTest::keyClicks(focal, QString::fromLatin1(typed));
            d.findChild<QPushButton*>(QStringLiteral("cmdEXITDISPL(1)"))->click();
        });
        Trigger(shell::kViewSettings);
        EXPECT_EQ(mdiStore.view.FocalDistance, value);
        QString shown;
        const auto look = when_shown::WhenModal<QDialog>([&shown](QDialog& d) {
            shown = d.findChild<ui::NumberBox*>(QStringLiteral("txtRANGE(0)"))->ShownText();
            d.close();
        });
        Trigger(shell::kViewSettings);
        EXPECT_EQ(shown, QString::number(double(value)));
    }
}

// Group > Open Group SET replaces the groups only with a set chosen and read:
// without a saved set, with the choice cancelled or with a set whose file is
// gone, every group stays.
TEST_F(ViewMenusWindow, OpenGroupSetKeepsTheGroupsUntilASetIsRead)
{
    const std::string model = BuildPortal();
    ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
    Trigger(Indexed("mnuTASK", 1));
    mdiStore.ElemGroup[1] = 4;
    mdiStore.ElemGroup[2] = 5;
    const auto groupsKept = [&] { return mdiStore.ElemGroup[1] == 4 && mdiStore.ElemGroup[2] == 5; };

    Trigger(Indexed(shell::kGroupSet, 0));
    EXPECT_EQ(prompter.Messages().back(), loads::kNoFilesExist);
    EXPECT_TRUE(groupsKept());

    // Sets 1 (element 1 in group 7) and 2 (its file gone) are listed.
    loads::NamedSetRecord entry = loads::FreeNamedSet();
    entry.Flags[1] = 1;
    entry.Description = "Legs";
    loads::WriteNamedSet(model, loads::kGroupSetIndex, 1, entry);
    loads::WriteNamedSet(model, loads::kGroupSetIndex, 2, entry);
    WriteText(model + ".G1", "Legs\r\n 1  1  7 \r\n");
    const auto open = [&](const char* set, bool ok) {
        const auto watch =
            when_shown::WhenModal<loadsforms::FrmSELCASE>([set, ok](loadsforms::FrmSELCASE& d) {
                d.txtCase->setText(QString::fromLatin1(set));
                (ok ? d.cmdSELCASE : d.cmdSELQUIT)->click();
            });
        Trigger(Indexed(shell::kGroupSet, 0));
    };
    open("1", false);
    EXPECT_TRUE(groupsKept());
    open("2", true);
    EXPECT_EQ(prompter.Messages().back(), "Group DOES not Exist");
    EXPECT_TRUE(groupsKept());

    open("1", true);
    EXPECT_EQ(mdiStore.ElemGroup[1], 7);
    EXPECT_EQ(mdiStore.ElemGroup[2], 0);
    EXPECT_EQ(mdi->session().CurGroupSet, 1);
    EXPECT_EQ(mdi->session().views[0].ViewGroupSet, 1);
}

// Three view windows tiled, then the program closed: what a model reopens
// with is the single view's place (here the whole working area) kept when
// the views were added, not the strip the active view was tiled into.
TEST_F(ViewMenusWindow, ClosingWithTiledViewsKeepsTheSingleViewsPlace)
{
    const QRect single = FrameWithThreeViews();
    shell::Session& s = mdi->session();
    Trigger(Indexed(shell::kArrange, 1));
    QApplication::processEvents();
    ASSERT_LT(mdi->MdiArea()->activeSubWindow()->width(), single.width() / 2);
    s.store.ModelModified = 0;
    mdi->close();
    EXPECT_EQ(s.settings.GetInt("Forms", "ViewW", 0), single.width() * views::kTwipsPerPixel);
    EXPECT_EQ(s.settings.GetInt("Forms", "ViewH", 0), single.height() * views::kTwipsPerPixel);
    EXPECT_EQ(s.settings.GetInt("Forms", "ViewL", -1), single.left() * views::kTwipsPerPixel);
}

TEST_F(ViewMenusWindow, TileVerticalFitsEveryViewAndLeavesViewOneActive)
{
    FrameWithThreeViews();
    shell::Session& s = mdi->session();

    std::vector<int> fitted;
    const auto viewCommand = s.services.ViewCommand;
    s.services.ViewCommand = [&](std::int16_t code) {
        if (code == 2) {
            fitted.push_back(s.CurView);
        }
        viewCommand(code);
    };
    Trigger(Indexed(shell::kArrange, 1));
    QApplication::processEvents();
    EXPECT_EQ(fitted, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(s.CurView, 0);
    const QList<QMdiSubWindow*> windows = mdi->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(mdi->MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("View  1"));
    // Side by side: one row, equal heights, left to right by number.
    std::vector<QRect> r;
    for (QMdiSubWindow* w : windows) {
        r.push_back(w->geometry());
    }
    std::sort(r.begin(), r.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    EXPECT_EQ(r[0].top(), r[1].top());
    EXPECT_EQ(r[1].height(), r[2].height());
    EXPECT_LE(r[0].right(), r[1].left());
    EXPECT_LE(r[1].right(), r[2].left());

    // Each view, fitted to its new shape, shows the model on its background.
    for (QMdiSubWindow* w : windows) {
        const auto* view = qobject_cast<viewforms::ViewWindow*>(w->widget());
        ASSERT_NE(view, nullptr);
        const QImage picture = view->BufferImage()->Image();
        const QRgb background = picture.pixel(0, 0);
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                drawn += picture.pixel(x, y) != background ? 1 : 0;
            }
        }
        EXPECT_GT(drawn, 200) << w->windowTitle().toStdString();
    }

    // One above the other: one column.
    Trigger(Indexed(shell::kArrange, 2));
    QApplication::processEvents();
    r.clear();
    for (QMdiSubWindow* w : windows) {
        r.push_back(w->geometry());
    }
    std::sort(r.begin(), r.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    EXPECT_EQ(r[0].left(), r[2].left());
    EXPECT_LE(r[0].bottom(), r[1].top());
    EXPECT_EQ(s.CurView, 0);
}

}  // namespace
}  // namespace shelltest
