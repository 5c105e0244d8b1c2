// The end of the main window: its view windows are deleted by the base class
// after the window's own members have gone, so nothing of the window may be
// called by their end.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "window_fixture.h"

namespace shelltest {
namespace {

// The number of connections to `signal` of `sender` (QObject keeps the
// count to itself).
int Receivers(const QObject* sender, const char* signal)
{
    struct Peek : QObject {
        using QObject::receivers;
    };
    return (sender->*(&Peek::receivers))(signal);
}

using MainWindowLifetime = WindowFixture;

TEST_F(MainWindowLifetime, NoViewWindowCallsTheMainWindowAtItsEnd)
{
    ASSERT_TRUE(mdi->StartUp("", Paths()));
    ASSERT_EQ(mdi->ViewWindowCount(), 1);

    const QList<QMdiSubWindow*> views = mdi->MdiArea()->subWindowList();
    ASSERT_EQ(views.size(), 1);
    // What the MDI area itself listens to on a sub-window that is no view.
    QMdiSubWindow* other = mdi->MdiArea()->addSubWindow(new QWidget);
    other->show();
    const int own = Receivers(other, SIGNAL(destroyed(QObject*)));
    delete other;

    for (const QMdiSubWindow* w : views) {
        EXPECT_EQ(Receivers(w, SIGNAL(destroyed(QObject*))), own) << w->windowTitle().toStdString();
    }

    // A view window closed and deleted while the main window lives leaves
    // an empty slot, as before.
    ASSERT_EQ(mdi->session().CurView, 0);
    ASSERT_NE(mdi->ActiveView(), nullptr);
    delete views.front();
    EXPECT_EQ(mdi->ActiveView(), nullptr);
}

}  // namespace
}  // namespace shelltest
