// A window selection in a real view window, by either gesture: click, move,
// click, or press, drag, release. Both give the same box; neither leaves a
// corner behind for the next click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <set>

#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/window_fixture.h"

namespace viewstest {
namespace {

class WindowDragGui : public shelltest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(mdi->StartUp("", Paths()));
        // A row of five nodes, 1 apart.
        model::ModelStore& st = mdiStore;
        for (int n = 1; n <= 5; ++n) {
            st.NodeX[n] = float(n);
            st.NodeY[n] = 0;
            st.NodeZ[n] = 0;
            st.NodeDefined[n] = 1;
        }
        st.NodeCount = 5;
        shell::Session& s = mdi->session();
        s.services.ResetView0();
        s.services.SetVisibility(0);
        s.services.ViewCommand(2);
        QApplication::processEvents();
        view = mdi->ActiveView();
        ASSERT_NE(view, nullptr);
        // The node restraint removal by window: the nodes inside the box
        // when the operation runs.
        mdi->pickServices().Calls["RunNodeTask"] = [this](const std::vector<int>&) {
            draw::Graphics& g = mdi->graphics();
            std::set<int> inside;
            for (int n = 1; n <= mdiStore.NodeCount; ++n) {
                if (g.InsideWindow(mdiStore.NodeX[n], mdiStore.NodeY[n], mdiStore.NodeZ[n])) {
                    inside.insert(n);
                }
            }
            runs.push_back(inside);
        };
        s.GenTask = 31;
        s.PickState = {shell::kPickNodeWindow, 0};
    }

    // Node n where the view draws it, in pixels of the window.
    QPoint At(int n, int dx = 0, int dy = 0)
    {
        std::int32_t px = 0, py = 0;
        EXPECT_TRUE(mdi->graphics().NodePixel(n, px, py));
        const views::ViewRecord& v = mdi->session().views.at(std::size_t(mdi->session().CurView));
        const views::PlotPoint w = views::WindowFromPlot(v, float(px), float(-py));
        return QPoint(int(std::lround(w.X)) + dx, int(std::lround(w.Y)) + dy);
    }
    void Move(QPoint to, Qt::MouseButtons held)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    void ClickMoveClick(QPoint a, QPoint b)
    {
        QTest::mouseClick(view, Qt::LeftButton, {}, a);
        Move(b, Qt::NoButton);
        QTest::mouseClick(view, Qt::LeftButton, {}, b);
    }
    void Drag(QPoint a, QPoint b, const char* shot = nullptr)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, a);
        Move((a + b) / 2, Qt::LeftButton);
        Move(b, Qt::LeftButton);
        if (shot != nullptr) {
            if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
                view->grab().save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QLatin1String(shot));
            }
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, b);
    }

    viewforms::ViewWindow* view = nullptr;
    std::vector<std::set<int>> runs;
};

TEST_F(WindowDragGui, BothGesturesOverOneBoxTakeTheSameNodes)
{
    shell::Session& s = mdi->session();
    // A box around nodes 2 to 4, corners between the nodes.
    const QPoint a = At(2, -8, -8), b = At(4, 8, 8);
    ClickMoveClick(a, b);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::set<int>{2, 3, 4}));
    EXPECT_EQ(s.PickState[0], shell::kPickNodeWindow);

    // While dragged, the box shows from the press to the pointer.
    Drag(a, b, "window_drag.png");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(s.PickState[0], shell::kPickNodeWindow) << "no corner left behind";
    EXPECT_EQ(mdi->graphics().RubberDrawn, 0);
}

TEST_F(WindowDragGui, AfterADragTheNextClickStartsAFreshBox)
{
    shell::Session& s = mdi->session();
    Drag(At(1, -8, -8), At(2, 8, 8));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::set<int>{1, 2}));

    // One click is a first corner only; with the second, a small box around
    // node 5 takes node 5 alone.
    QTest::mouseClick(view, Qt::LeftButton, {}, At(5, -6, -6));
    EXPECT_EQ(runs.size(), 1u) << "a single click after a drag runs nothing";
    EXPECT_EQ(s.PickState[0], -shell::kPickNodeWindow);
    Move(At(5, 6, 6), Qt::NoButton);
    QTest::mouseClick(view, Qt::LeftButton, {}, At(5, 6, 6));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1], (std::set<int>{5}));

    // A release within a pixel or two of its press is a click.
    QTest::mousePress(view, Qt::LeftButton, {}, At(3, -6, -6));
    Move(At(3, -5, -5), Qt::LeftButton);
    QTest::mouseRelease(view, Qt::LeftButton, {}, At(3, -5, -5));
    EXPECT_EQ(runs.size(), 2u);
    EXPECT_EQ(s.PickState[0], -shell::kPickNodeWindow);
    // Escape drops the corner and its box.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(s.PickState[0], 0);
    EXPECT_EQ(mdi->graphics().RubberDrawn, 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, At(4));
    EXPECT_EQ(runs.size(), 2u);
}

}  // namespace
}  // namespace viewstest
