// The view windows in the real main window, offscreen: the Window menu, the
// refused close box and the legend box dragged within a view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>

#include "app/model/store/model_lock.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/view_menus.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/window_fixture.h"
#include "ui/painter_canvas.h"

namespace viewstest {
namespace {

using shell::Indexed;

class ViewWindowsGui : public shelltest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        WriteText(config / "user.ini",
                  ReadText(config / "user.ini") +
                      "[Forms]\nViewT=300\nViewL=450\nViewH=4500\nViewW=6000\nViewState=0\n");
        mdi->resize(1200, 900);
        ASSERT_TRUE(mdi->StartUp("", Paths()));
    }
    void Window(int index) { mdi->Action(Indexed("mnuWIN", index))->trigger(); }
    QMdiSubWindow* Sub(int i) const
    {
        return mdi->MdiArea()->subWindowList(QMdiArea::CreationOrder).value(i);
    }
};

TEST_F(ViewWindowsGui, WindowMenuAddsRemovesAndRestores)
{
    ASSERT_EQ(mdi->ViewWindowCount(), 1);
    EXPECT_EQ(Sub(0)->geometry(), QRect(30, 20, 400, 300)) << "the saved geometry, in twips";

    Window(1);
    EXPECT_EQ(mdi->ViewWindowCount(), 1) << "one view: nothing is removed";

    Window(0);
    ASSERT_EQ(mdi->ViewWindowCount(), 2);
    EXPECT_EQ(mdi->session().CurView, 1);
    EXPECT_EQ(Sub(1)->windowTitle(), QStringLiteral("View  2"));
    EXPECT_EQ(Sub(1)->size(), Sub(0)->size());
    Window(0);
    ASSERT_EQ(mdi->ViewWindowCount(), 3);

    Window(1);
    QApplication::processEvents();
    EXPECT_EQ(mdi->ViewWindowCount(), 2);
    EXPECT_EQ(mdi->MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(mdi->session().CurView, 1);
    EXPECT_EQ(mdi->MdiArea()->activeSubWindow(), Sub(1));

    // Single View: view 0 alone, back at the saved geometry.
    Sub(0)->setGeometry(0, 0, 250, 200);
    Window(2);
    QApplication::processEvents();
    EXPECT_EQ(mdi->ViewWindowCount(), 1);
    EXPECT_EQ(mdi->session().CurView, 0);
    EXPECT_EQ(Sub(0)->geometry(), QRect(30, 20, 400, 300));

    // Scale to Printer: the shape of the landscape page.
    Window(3);
    const views::PageSize page{16838, 11906};  // A4 landscape, no printer here
    EXPECT_NEAR(Sub(0)->width(), page.Width * 300.0 / page.Height, 1.0);
    EXPECT_EQ(Sub(0)->height(), 300);
}

TEST_F(ViewWindowsGui, TheCloseBoxIsRefusedAndTheLegendIsDroppedWhereReleased)
{
    EXPECT_FALSE(Sub(0)->close());
    EXPECT_EQ(mdi->ViewWindowCount(), 1);
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().back(), "Use Window Menu to close Viewport");

    Window(0);
    Window(0);
    auto* view = qobject_cast<viewforms::ViewWindow*>(Sub(2)->widget());
    ASSERT_NE(view, nullptr);
    viewforms::LegendBox* legend = view->Legend();
    EXPECT_FALSE(legend->isVisible());
    EXPECT_EQ(legend->geometry(), QRect(0, 2, 77, 187));
    // A legend as the contour legend would draw one.
    const QColor bands[] = {Qt::blue, Qt::cyan, Qt::green, Qt::yellow, Qt::red};
    {
        QPainter p(&legend->Picture());
        for (int i = 0; i < 5; ++i) {
            p.fillRect(8, 10 + i * 32, 24, 30, bands[i]);
        }
    }
    legend->show();
    const QPoint drop(200, 60);
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, legend->mapFromParent(drop));
    EXPECT_EQ(legend->pos(), QPoint(200 - 77 / 2, 60 + 187 / 2));

    // In the main window's picture the legend shows its bands where it was
    // dropped, over the view, as far as the view reaches (it hangs below the
    // drop point), with the other two views beside it.
    Sub(0)->move(0, 0);
    Sub(1)->move(410, 0);
    Sub(2)->move(200, 310);
    QApplication::processEvents();
    const QImage shot = mdi->grab().toImage();
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
        const QPoint band(20, 25 + i * 32);
        if (view->rect().contains(legend->mapTo(view, band))) {
            EXPECT_EQ(QColor(shot.pixel(legend->mapTo(mdi.get(), band))), bands[i]) << i;
            ++shown;
        }
    }
    EXPECT_GE(shown, 2);
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        shot.save(QString::fromLocal8Bit(out) + QStringLiteral("/three_views.png"));
    }
}

// Add View on an opened model: the new view, of the active one's size, shows
// the same picture, the model where the active view has it.
// View > Initialise gives the view its defaults and leaves the codes that
// new elements and couples take as the user set them.
TEST_F(ViewWindowsGui, InitialiseKeepsTheActiveCodes)
{
    shell::Session& s = mdi->session();
    s.store.input.ActGeom = 3, s.store.input.ActMat = 2, s.store.input.ActCoupleCsys = 4;
    shell::InitialiseView(s);
    EXPECT_EQ(s.store.input.ActGeom, 3);
    EXPECT_EQ(s.store.input.ActMat, 2);
    EXPECT_EQ(s.store.input.ActCoupleCsys, 4);
}

class AddViewWindow : public shelltest::WindowFixture {};

TEST_F(AddViewWindow, TheNewViewShowsTheActiveViewsPicture)
{
    mdi->resize(1200, 900);
    StartOnPortal();
    mdi->show();
    QApplication::processEvents();
    const viewforms::ViewWindow* first = mdi->ActiveView();
    ASSERT_NE(first, nullptr);
    const QImage active = first->BufferImage()->Image();
    Trigger(Indexed("mnuWIN", 0));
    QApplication::processEvents();
    const viewforms::ViewWindow* added = mdi->ActiveView();
    ASSERT_NE(added, first);
    ASSERT_EQ(added->BufferImage()->Image().size(), active.size());
    EXPECT_TRUE(added->BufferImage()->Image() == active);
}

}  // namespace
}  // namespace viewstest
