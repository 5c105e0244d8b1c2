// The plane and cable dialogs in the real main window, offscreen: a node
// created at the mouse on the Z-plane of the X-Y view, undone and redone
// with the side bar's buttons; a catenary shown over the view and its
// chain generated. With KESTRAV_SCREENSHOT_DIR set the window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <cstdlib>
#include <string>

#include "app/draw/graphics.h"
#include "app/input/forms/frm_align.h"
#include "app/input/forms/frm_cables.h"
#include "app/input/forms/model_tool_windows.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/shell/window_fixture.h"

namespace shelltest {
namespace {

using props_test::Press;
using props_test::TypeAndLeave;
using shell::Indexed;

class ModelToolsWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }
    QAction* Item(const char* menu, int index)
    {
        QAction* a = mdi->Action(Indexed(menu, index));
        EXPECT_NE(a, nullptr) << menu << " " << index;
        return a;
    }
};

TEST_F(ModelToolsWindow, NodeCreatedOnThePlaneIsUndoneAndRedone)
{
    QAction* plane = Item("mnuNodes", 3);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->text(), QStringLiteral("Create/Move on plane"));
    plane->trigger();
    QApplication::processEvents();
    inputforms::FrmAlign* d = mdi->modelTools().Plane();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(mdi->graphics().AlignMode(), 1);

    PressToolButton("cmdVIEWC(15)");
    auto* zPlane = d->findChild<QAbstractButton*>(QStringLiteral("Option2(2)"));
    ASSERT_NE(zPlane, nullptr);
    EXPECT_TRUE(zPlane->isChecked());
    TypeAndLeave(d, "txtNODCORD(2)", "2.5");
    TypeAndLeave(d, "txtNODCORD(4)", "0.5");
    TypeAndLeave(d, "txtNODCORD(3)", "0.5");
    Press(d, "Command3(1)");
    ASSERT_EQ(mdi->session().GenTask, 102);
    mdi->session().services.ViewCommand(0);
    QApplication::processEvents();

    ClickModelPoint(activeView, 1.3f, 0.74f, 2.5f);
    ASSERT_EQ(mdiStore.NodeCount, 5);
    EXPECT_EQ(mdiStore.NodeX[5], 1.5f);
    EXPECT_EQ(mdiStore.NodeY[5], 0.5f);
    EXPECT_EQ(mdiStore.NodeZ[5], 2.5f);
    EXPECT_EQ(mdiStore.NodeCsys[5], 0);
    mdi->session().services.ViewCommand(0);
    PictureWithDialog(d, "plane_create_at_mouse.png");

    PressToolButton("cmdTOOLe(1)");
    EXPECT_EQ(mdiStore.NodeCount, 4);
    PressToolButton("cmdTOOLe(0)");
    EXPECT_EQ(mdiStore.NodeCount, 5);
    EXPECT_EQ(mdiStore.NodeZ[5], 2.5f);

    d->close();
    QApplication::processEvents();
    EXPECT_EQ(mdi->graphics().AlignMode(), 0);
    EXPECT_EQ(mdi->session().GenTask, 0);
    EXPECT_EQ(mdi->session().PickState[0], 0);
}

// The beam 2-3 of the portal (span 4) made a cable of 4.4 m: its catenary
// over the view, then its chain of ten elements in one undo step.
TEST_F(ModelToolsWindow, CatenaryShownAndGenerated)
{
    mdiStore.BeamType[2] = 15;
    QAction* cables = Item("mnuElems", 15);
    ASSERT_NE(cables, nullptr);
    EXPECT_EQ(cables->text(), QStringLiteral("Cables/Catenaries"));
    cables->trigger();
    QApplication::processEvents();
    inputforms::FrmCables* d = mdi->modelTools().Cables();
    ASSERT_NE(d, nullptr);
    TypeAndLeave(d, "txtNODE(0)", "2");
    TypeAndLeave(d, "txtNODCORD(0)", "4.4");
    TypeAndLeave(d, "txtNODCORD(1)", "10");
    Press(d, "Command1(0)");
    QApplication::processEvents();
    auto* list = d->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_GE(list->count(), 6);
    EXPECT_EQ(mdiStore.NodeCount, 4);
    PictureWithDialog(d, "catenary_shown.png");

    Press(d, "Command1(1)");
    EXPECT_EQ(mdiStore.NodeCount, 13);
    EXPECT_EQ(mdiStore.ElementCount, 13);
    EXPECT_EQ(mdiStore.ModelModified, 1);
    mdi->session().services.ViewCommand(0);
    PictureWithDialog(d, "catenary_generated.png");
    PressToolButton("cmdTOOLe(1)");
    EXPECT_EQ(mdiStore.NodeCount, 4);
    EXPECT_EQ(mdiStore.ElementCount, 3);
}

}  // namespace
}  // namespace shelltest
