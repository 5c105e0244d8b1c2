// Node input in the real main window, offscreen: the portal frame open in the
// Model Definition task, Nodes > "Input" entering a node that the view draws,
// "Undo" and "Re-do" of the side bar, the coordinate systems and node list
// opened from their menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

#include "app/input/forms/frm_coord.h"
#include "app/input/forms/frm_nodein.h"
#include "app/input/forms/frm_vlist.h"
#include "app/input/forms/input_windows.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/view_menus.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

class NodeInputWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalDefining();
    }
    // The main window with its open dialogs, when pictures are asked for.
    void Grab(QWidget* dialog, const char* name)
    {
        if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
            QApplication::processEvents();
            QImage picture = mdi->grab().toImage();
            QPainter p(&picture);
            p.drawPixmap(dialog->mapTo(mdi.get(), QPoint(0, 0)) + QPoint(0, 0), dialog->grab());
            p.end();
            picture.save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QString::fromLatin1(name));
        }
    }
};

TEST_F(NodeInputWindow, AnEnteredNodeIsDrawnAndUndoneAndRedone)
{
    const std::int16_t before = mdiStore.NodeCount;
    Trigger(Indexed("mnuNodes", 0));
    inputforms::FrmNODEIN* d = mdi->inputs().NodeInput();
    ASSERT_NE(d, nullptr);
    const std::string label = std::to_string(before + 1);
    Type(d, "txtNODE(0)", label.c_str());
    Type(d, "txtNODCORD(0)", "2");
    Type(d, "txtNODCORD(1)", "7");
    Type(d, "txtNODCORD(2)", "0");
    d->findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
    QApplication::processEvents();
    ASSERT_EQ(mdiStore.NodeCount, before + 1);
    EXPECT_FLOAT_EQ(mdiStore.NodeY[before + 1], 7);
    Grab(d, "node_input.png");

    PressToolButton(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(mdiStore.NodeDefined[before + 1], 0);
    PressToolButton(Indexed("cmdTOOLe", 0));
    EXPECT_NE(mdiStore.NodeDefined[before + 1], 0);
    EXPECT_FLOAT_EQ(mdiStore.NodeY[before + 1], 7);

    // The coordinate systems and the node list from their menus.
    Trigger(Indexed("mnuNodes", 14));
    ASSERT_NE(mdi->inputs().CoordSystems(), nullptr);
    Grab(mdi->inputs().CoordSystems(), "coord_systems.png");
    Trigger(shell::kNodeList);
    ASSERT_NE(mdi->inputs().NodeList(), nullptr);
    EXPECT_TRUE(mdi->inputs().NodeList()->isVisible());
}

}  // namespace
}  // namespace shelltest
