// The node tools in the real main window, offscreen: "Roll Out" of the node
// menu on a node given in the global cylindrical system, picked with the
// mouse and undone with the side bar's "Undo"; a node created at the mouse
// in the X-Y plane view, with the pointer's plane coordinates read out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/draw/graphics.h"
#include "app/session/controls.h"
#include "tests/shell/window_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class NodeToolsWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }
    void Picture(const char* name)
    {
        if (const char* folder = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
            QApplication::processEvents();
            mdi->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromLatin1(name));
        }
    }
};

TEST_F(NodeToolsWindow, RollOutByPickThenUndo)
{
    // Node 2 (0, 3, 0) of the portal described in the global cylindrical system.
    mdiStore.NodeCsys[2] = 1;
    mdiStore.NodeLocal(1, 2) = 3, mdiStore.NodeLocal(2, 2) = 90, mdiStore.NodeLocal(3, 2) = 0;
    mdiStore.input.SelectMode = 1;
    Trigger(Indexed("mnuNodes", 12));
    ASSERT_EQ(mdi->session().GenTask, 16);
    ASSERT_EQ(mdi->session().AlignOperation, 2);
    ClickModelPoint(activeView, 0, 3, 0);
    EXPECT_EQ(mdiStore.NodeCsys[2], 0);
    EXPECT_NEAR(mdiStore.NodeX[2], 3 * 3.1415927f / 2, 1e-5);
    EXPECT_EQ(mdiStore.NodeY[2], 3);
    PressToolButton("cmdTOOLe(1)");
    EXPECT_EQ(mdiStore.NodeCsys[2], 1);
    EXPECT_EQ(mdiStore.NodeX[2], 0);
    EXPECT_EQ(mdiStore.NodeY[2], 3);
    EXPECT_EQ(mdiStore.NodeLocal(2, 2), 90);
}

TEST_F(NodeToolsWindow, CreateAtTheMouseInThePlaneView)
{
    shell::Session& s = mdi->session();
    draw::Graphics& g = mdi->graphics();
    // What the plane dialog hands over while it is open.
    std::vector<std::pair<std::string, std::string>> readout;
    s.PlaneSnapReadout = [&](const std::string& h, const std::string& v) { readout.push_back({h, v}); };
    s.AlignPlane = 2;
    s.AlignPlaneCoords = {0, 0, 0};
    mdiStore.input.SnapSetting = 0.5f;
    g.hooks.AlignMode = [] { return std::int16_t(1); };
    s.services.ViewCommand(15);
    QApplication::processEvents();
    ASSERT_EQ(g.PlaneView, 1);

    g.PointP1 = 2.2f, g.PointP2 = 0, g.PointP3 = 1.2f;
    g.ProjectPoint();
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const views::PlotPoint at = views::WindowFromPlot(v, g.ScreenX * v.ViewScale, g.ScreenY * v.ViewScale);
    QTest::mouseMove(activeView, QPoint(int(at.X), int(at.Y)));
    QApplication::processEvents();
    ASSERT_FALSE(readout.empty());
    EXPECT_EQ(readout.back(), (std::pair<std::string, std::string>{"2.0", "1.0"}));

    s.GenTask = 102;
    s.PickState[0] = 10;
    ClickModelPoint(activeView, 2.2f, 1.2f, 0);
    ASSERT_EQ(mdiStore.NodeCount, 5);
    EXPECT_EQ(mdiStore.NodeX[5], 2.0f);
    EXPECT_EQ(mdiStore.NodeY[5], 1.0f);
    EXPECT_EQ(mdiStore.NodeZ[5], 0.0f);
    EXPECT_EQ(mdiStore.NodeCsys[5], 0);
    s.services.ViewCommand(0);
    Picture("node_at_mouse.png");
    PressToolButton("cmdTOOLe(1)");
    EXPECT_EQ(mdiStore.NodeCount, 4);
    g.hooks.AlignMode = nullptr;
}

}  // namespace
}  // namespace shelltest
