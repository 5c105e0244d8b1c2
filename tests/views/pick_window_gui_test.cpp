// The pick machine behind a real view window, offscreen: the mouse events of
// the window reach the same services as the scripted events, and the rubber
// box lies on the overlay above the picture, which it leaves untouched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/model/store/model_lock.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/frm_selrange.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/window_fixture.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"

#include <QPushButton>
#include <QTimer>

namespace viewstest {
namespace {

// Drives a started main window with synthetic mouse and key events and reads the outcome from the
// session, the clipboard and grabbed images. Two services are replaced by recorders, so a window
// pick shows which operations it would run, and in which order, without running them. Each test
// first arms the session by hand, through PickState and GenTask or the selection fields, because
// the events that follow are interpreted by that state.
class PickWindowGui : public shelltest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(mdi->StartUp("", Paths()));
        for (const char* name : {"RunElementTask", "NormaliseWindowBox"}) {
            // The pointer captured by value stays good after the loop, since it points to a string
            // literal.
            mdi->pickServices().Calls[name] = [this, name](const std::vector<int>&) {
                calls.push_back(name);
            };
        }
    }

    // Service names in order of call; the order itself is compared.
    std::vector<std::string> calls;
};

TEST_F(PickWindowGui, AWindowDraggedInTheViewRunsTheOperationAndLeavesThePicture)
{
    viewforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    // The clicks go as far as (300, 220), so a smaller view would put the second corner outside
    // it.
    ASSERT_GE(view->width(), 320);
    ASSERT_GE(view->height(), 240);
    // A picture: a grey square in the middle of the black view.
    gfx::Canvas* buffer = view->Buffer();
    buffer->FillRect(gfx::Rect{150, 100, 250, 200}, gfx::Brush{false, gfx::Rgb(128, 128, 128)});
    view->Present();
    // Taken after Present, as the reference for the pixel inside the box and for the whole picture
    // at the end.
    const QImage before = view->grab().toImage();

    shell::Session& s = mdi->session();
    s.PickState = {13, 0};
    s.GenTask = 4;
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 80));
    // The sign marks a half-finished window: 13 turns to -13 at the first corner and back to 13 at
    // the second.
    EXPECT_EQ(s.PickState[0], -13);
    // The move carries no pressed button, because the box follows the pointer between two clicks.
    // sendEvent delivers it before returning, so the next grab already shows the box.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 220), view->mapToGlobal(QPointF(300, 220)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    const QImage dragging = view->grab().toImage();
    // The dotted white edge runs over the picture; inside the box the
    // picture shows.
    int white = 0;
    // Both ends count, so a solid edge would give 201 white pixels.
    for (int x = 100; x <= 300; ++x) {
        white += dragging.pixelColor(x, 80) == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(white, 50);
    EXPECT_LT(white, 201) << "dotted, not solid";
    EXPECT_EQ(dragging.pixelColor(200, 150), before.pixelColor(200, 150));
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        dragging.save(QString::fromLocal8Bit(out) + QStringLiteral("/rubber_box.png"));
    }

    // Press and release together must run each service once, with the corners normalised before
    // the task uses them.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 220));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 220));
    EXPECT_EQ(calls, (std::vector<std::string>{"NormaliseWindowBox", "RunElementTask"}));
    EXPECT_EQ(s.PickState[0], 13);
    EXPECT_EQ(view->grab().toImage(), before) << "the box is gone, the picture as it was";
}

TEST_F(PickWindowGui, AClickOnANodePicksItThroughTheViewAndTheClipboardGetsItsCode)
{
    model::ModelStore& st = mdiStore;
    shell::Session& s = mdi->session();
    for (int n = 1; n <= 3; ++n) {
        // Gives (1, 1), (2, 0) and (3, 1), so node 2 stands apart from its neighbours. Index 0
        // stays unused, as 0 means no node picked.
        st.NodeX[n] = float(n);
        st.NodeY[n] = float(n % 2);
        st.NodeZ[n] = 0;
        st.NodeDefined[n] = 1;
    }
    st.NodeCount = 3;
    s.services.ResetView0();
    s.services.SetVisibility(0);
    s.services.ViewCommand(2);
    QApplication::processEvents();
    viewforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(st.NodeVisible[2], 1);

    // Node 2 where the view draws it, in pixels of the window.
    draw::Graphics& g = mdi->graphics();
    std::int32_t px = 0, py = 0;
    ASSERT_TRUE(g.NodePixel(2, px, py));
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    // The pixel's y is negated to get the plot's y before the conversion to window coordinates.
    const views::PlotPoint w = views::WindowFromPlot(v, float(px), float(-py));
    s.PickState = {10, 0};
    s.GenTask = 7;  // a node pick that only marks the node
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(std::lround(w.X)), int(std::lround(w.Y))));
    EXPECT_EQ(s.PickedNode, 2);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("KestravN2"));
    // A click away from the nodes is a result too: it clears the pick and overwrites the clipboard
    // text.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(s.PickedNode, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("KestravN0"));
}

TEST_F(PickWindowGui, CancelInSelectByDropsTheArmedCommand)
{
    shell::Session& s = mdi->session();
    // Every field starts at a value other than its reset value, so each check below proves a
    // change. DialogInts2 starts at 2 because it resets to 1, not 0.
    s.store.input.SelectMode = 3;
    s.SelectEntity = 2;
    s.GenTask = 8;
    s.DialogInts = {3, 7};
    s.DialogInts2 = 2;
    s.SelectGroup = 5;
    // Queued beforehand because ShowRangeDialog blocks until the dialog closes; the timer fires
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<viewforms::FrmSelRange*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->Box(0), QStringLiteral("4"));
        QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(shell::ShowRangeDialog(s));
    EXPECT_EQ(s.SelectionActive, 0);
    EXPECT_EQ(s.DialogInts, (std::array<std::int16_t, 2>{0, 0}));
    EXPECT_EQ(s.DialogInts2, 1);
    EXPECT_EQ(s.SelectGroup, 0);
    EXPECT_EQ(s.SelectEntity, 0);
    EXPECT_EQ(s.GenTask, 0);
}

}  // namespace
}  // namespace viewstest
