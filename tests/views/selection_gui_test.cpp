// Selection and the short-cut keys in the real main window, offscreen: a key
// in the view reaches the short-cut commands, the group commands reach the
// selections, and the Group menu opens the group dialogs. Pictures of the
// dialog and of a view with highlights go to KESTRAV_SHOT_DIR when set.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "app/shell/forms/frm_mdi.h"
#include "app/shell/view_menus.h"
#include "app/views/forms/group_forms.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/window_fixture.h"
#include "ui/painter_canvas.h"

namespace viewstest {
namespace {

void Shot(QWidget* w, const char* name)
{
    if (const char* dir = std::getenv("KESTRAV_SHOT_DIR")) {
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
}

class SelectionGui : public shelltest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        mdi->resize(1000, 760);
        StartOnPortal();
        mdi->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
    }
};

TEST_F(SelectionGui, KeysGroupsAndDialogs)
{
    shell::Session& s = mdi->session();
    ASSERT_NE(mdi->ActiveView(), nullptr);
    // "A" in the view asks for the active group.
    prompter.QueueText("3");
    QTest::keyClick(mdi->ActiveView(), Qt::Key_A);
    EXPECT_EQ(s.viewShared.ActEGroup[0], 3);
    EXPECT_EQ(s.viewShared.ActEGroup[1], 3);
    EXPECT_EQ(s.controls.Caption("labTOOL(1)"), "E ActGr  3");

    // Every element and node into group 3, highlighted in the view.
    QApplication::processEvents();
    const QImage plain = mdi->ActiveView()->grab().toImage();
    ASSERT_TRUE(s.services.SelectElements);
    ASSERT_TRUE(s.services.SelectNodes);
    s.PickAction = 0;
    s.services.SelectElements(4);
    s.services.SelectNodes(4);
    EXPECT_EQ(s.store.NodeGroup[1], 3);
    for (int e = 1; e <= s.store.ElementCount; ++e) {
        EXPECT_EQ(s.store.ElemGroup[e], 3) << e;
    }
    QApplication::processEvents();
    EXPECT_NE(mdi->ActiveView()->grab().toImage(), plain) << "the highlights show";
    Shot(mdi->ActiveView(), "selection_view.png");

    // The Group menu's dialogs are the registered ones.
    Trigger(shell::kGroupColours);
    auto* colours = mdi->findChild<viewforms::FrmGColor*>(QStringLiteral("frmGColor"));
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->isVisible());
    EXPECT_EQ(colours->windowTitle(), QStringLiteral("Group Descriptions  and Colors "));
    Shot(colours, "group_colours.png");
    Trigger(shell::Indexed(shell::kGroupItem, 5));
    auto* attach = mdi->findChild<viewforms::FrmGroupAtt*>(QStringLiteral("frmGroupAtt"));
    ASSERT_NE(attach, nullptr);
    EXPECT_TRUE(attach->isVisible());
    Shot(attach, "group_attach.png");

    // Unloading all dialogs closes both.
    mdi->UnloadForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mdi->findChild<viewforms::FrmGColor*>(QStringLiteral("frmGColor")), nullptr);
    EXPECT_EQ(mdi->findChild<viewforms::FrmGroupAtt*>(QStringLiteral("frmGroupAtt")), nullptr);
}

}  // namespace
}  // namespace viewstest
