// The pick machine behind a real view window, offscreen: the mouse events of
// the window reach the same services as the scripted events, and the rubber
// box lies on the overlay above the picture, which it leaves untouched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/model/model_lock.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/shell_fixture.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"

namespace viewstest {
namespace {

class PickWindowGui : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        ShellFixture::SetUp();
        Start();
        mdi = std::make_unique<shellforms::FrmMDI>(mdiStore);
        mdi->SetPrompter(&prompter);
        ASSERT_TRUE(mdi->StartUp("", Paths()));
        for (const char* name : {"RunElementTask", "NormaliseWindowBox"}) {
            mdi->pickServices().Calls[name] = [this, name](const std::vector<int>&) {
                calls.push_back(name);
            };
        }
    }
    void TearDown() override
    {
        mdi.reset();
        model::LockModel(mdiStore, model::kLockRelease, prompter);
    }

    model::ModelStore mdiStore;
    std::unique_ptr<shellforms::FrmMDI> mdi;
    std::vector<std::string> calls;
};

TEST_F(PickWindowGui, AWindowDraggedInTheViewRunsTheOperationAndLeavesThePicture)
{
    viewforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    ASSERT_GE(view->width(), 320);
    ASSERT_GE(view->height(), 240);
    // A picture: a grey square in the middle of the black view.
    gfx::Canvas* buffer = view->Buffer();
    buffer->FillRect(gfx::Rect{150, 100, 250, 200}, gfx::Brush{false, gfx::Rgb(128, 128, 128)});
    view->Present();
    const QImage before = view->grab().toImage();

    shell::Session& s = mdi->session();
    s.PickState = {13, 0};
    s.GenTask = 4;
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_EQ(s.PickState[0], -13);
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 220), view->mapToGlobal(QPointF(300, 220)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    const QImage dragging = view->grab().toImage();
    // The dotted white edge runs over the picture; inside the box the
    // picture shows.
    int white = 0;
    for (int x = 100; x <= 300; ++x) {
        white += dragging.pixelColor(x, 80) == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(white, 50);
    EXPECT_LT(white, 201) << "dotted, not solid";
    EXPECT_EQ(dragging.pixelColor(200, 150), before.pixelColor(200, 150));
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        dragging.save(QString::fromLocal8Bit(out) + QStringLiteral("/rubber_box.png"));
    }

    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 220));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(300, 220));
    EXPECT_EQ(calls, (std::vector<std::string>{"NormaliseWindowBox", "RunElementTask"}));
    EXPECT_EQ(s.PickState[0], 13);
    EXPECT_EQ(view->grab().toImage(), before) << "the box is gone, the picture as it was";
}

}  // namespace
}  // namespace viewstest
