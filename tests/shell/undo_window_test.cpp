// Deletion in the real main window, offscreen: the portal frame open in the
// Model Definition task, "Delete" armed from the element menu, the view
// clicked with the mouse; the "Undo" and "Re-do" buttons of the side bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <filesystem>

#include "app/draw/graphics.h"
#include "app/model/store/model_lock.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "app/views/pick_services.h"
#include "tests/shell/window_fixture.h"
#include "ui/image_canvas.h"

namespace shelltest {
namespace {

using shell::Indexed;

class UndoWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortal();
        if (HasFatalFailure()) {
            return;
        }
        QAction* task = mdi->Action(Indexed("mnuTASK", 1));
        ASSERT_NE(task, nullptr);
        task->trigger();
        ASSERT_EQ(mdi->session().TaskMode, shell::kTaskModelDefinition);
        view = mdi->ActiveView();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        mdi->session().services.ViewCommand(2);
        QApplication::processEvents();
    }

    // "Delete - SelectBy" of the element menu with selection method `method`.
    void ArmDelete(std::int16_t method)
    {
        mdiStore.input.SelectMode = method;
        QAction* a = mdi->Action(Indexed("mnuElems", 5));
        ASSERT_NE(a, nullptr);
        a->trigger();
        ASSERT_EQ(mdi->session().GenTask, 4);
        ASSERT_EQ(mdi->session().SelectionActive, 1);
    }
    // The window pixel (float) of model point (x, y, z) as the view draws it.
    QPointF Pixel(float x, float y, float z)
    {
        draw::Graphics& g = mdi->graphics();
        g.PointP1 = x, g.PointP2 = -z, g.PointP3 = y;
        g.ProjectPoint();
        const views::ViewRecord& v = mdi->session().views.at(std::size_t(mdi->session().CurView));
        const views::PlotPoint w = views::WindowFromPlot(v, g.ScreenX * v.ViewScale, g.ScreenY * v.ViewScale);
        return {w.X, w.Y};
    }
    void Click(int x, int y) { QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, y)); }
    void Press(const std::string& button)
    {
        auto* b = qobject_cast<QToolButton*>(mdi->Control(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    int Asked() const
    {
        int n = 0;
        for (const auto& e : prompter.Log()) {
            n += e.kind == "ask" && e.text == "Accept Changes" ? 1 : 0;
        }
        return n;
    }
    bool Deleted(int e) const { return mdiStore.ElemNode1[e] == 0 && mdiStore.ElemNode2[e] == 0; }

    viewforms::ViewWindow* view = nullptr;
};

TEST_F(UndoWindow, AClickedElementIsDeletedAtOnceAndUndoBringsItBack)
{
    ArmDelete(1);
    ASSERT_EQ(mdi->session().PickState[0], 14);
    // Element 2 runs from node 2 (0, 3) to node 3 (4, 3): its mid-point.
    const QPointF mid = Pixel(2, 3, 0);
    const int y = int(std::lround(mid.y()));
    Click(int(std::ceil(mid.x() + 5)), y);  // 5 px or more beside: no pick
    EXPECT_FALSE(Deleted(2));
    Click(int(std::floor(mid.x() + 4.99)), y);  // less than 5 px: picked
    EXPECT_TRUE(Deleted(2));
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(mdiStore.ElemVisible[2], 0);

    Press(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemNode2[2], 3);
    EXPECT_EQ(mdiStore.ElemVisible[2], 1);
    // One step only: a second undo changes nothing.
    Press(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    Press(Indexed("cmdTOOLe", 0));
    EXPECT_TRUE(Deleted(2));
    Press(Indexed("cmdTOOLe", 1));

    Click(int(std::lround(mid.x())), y);
    EXPECT_TRUE(Deleted(2));
    EXPECT_EQ(mdiStore.ElemNode1[1], 1);
    EXPECT_EQ(mdiStore.ElemNode1[3], 4);
}

// The journal's file is made with its first record and goes when the task
// is left: a session that records nothing, or has ended its editing, leaves
// no .XLog beside the model.
TEST_F(UndoWindow, TheJournalLeavesNoFileBehind)
{
    const std::string journal = mdiStore.ModelPath + ".XLog";
    EXPECT_FALSE(std::filesystem::exists(journal));
    ArmDelete(1);
    const QPointF mid = Pixel(2, 3, 0);
    Click(int(std::lround(mid.x())), int(std::lround(mid.y())));
    ASSERT_TRUE(Deleted(2));
    EXPECT_TRUE(std::filesystem::exists(journal));
    prompter.QueueAnswer(common::Answer::No);
    QAction* task = mdi->Action(Indexed("mnuTASK", 0));
    ASSERT_NE(task, nullptr);
    task->trigger();
    ASSERT_NE(mdi->session().TaskMode, shell::kTaskModelDefinition);
    EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(UndoWindow, AWindowPreviewsThreeElementsCancelKeepsThemOkDeletesThemAsOneStep)
{
    ArmDelete(2);
    ASSERT_EQ(mdi->session().PickState[0], 13);
    const QPointF a = Pixel(0, 3, 0), b = Pixel(4, 0, 0);
    const QPoint from(int(std::floor(std::min(a.x(), b.x()))) - 25,
                      int(std::floor(std::min(a.y(), b.y()))) - 25);
    const QPoint to(int(std::ceil(std::max(a.x(), b.x()))) + 25, int(std::ceil(std::max(a.y(), b.y()))) + 25);
    auto drag = [&] {
        Click(from.x(), from.y());
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mousePress(view, Qt::LeftButton, {}, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    };

    const QImage before = view->grab().toImage();
    prompter.QueueAnswer(common::Answer::Cancel);
    drag();
    EXPECT_EQ(Asked(), 1);
    for (int e = 1; e <= 3; ++e) {
        EXPECT_FALSE(Deleted(e)) << e;
    }
    // The preview stays drawn until the next redraw.
    const QImage preview = view->grab().toImage();
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        preview.save(QString::fromLocal8Bit(out) + QStringLiteral("/window_preview.png"));
        before.save(QString::fromLocal8Bit(out) + QStringLiteral("/window_before.png"));
    }
    EXPECT_NE(preview, before) << "the three elements are highlighted";
    Press(Indexed("cmdTOOLe", 1));  // nothing to undo
    for (int e = 1; e <= 3; ++e) {
        EXPECT_FALSE(Deleted(e)) << e;
    }

    ArmDelete(2);
    prompter.QueueAnswer(common::Answer::Ok);
    drag();
    EXPECT_EQ(Asked(), 2);
    for (int e = 1; e <= 3; ++e) {
        EXPECT_TRUE(Deleted(e)) << e;
    }
    EXPECT_EQ(mdi->pickMachine().PickBusy, 0);
    Press(Indexed("cmdTOOLe", 1));
    for (int e = 1; e <= 3; ++e) {
        EXPECT_FALSE(Deleted(e)) << e;
        EXPECT_EQ(mdiStore.ElemVisible[e], 1) << e;
    }
    EXPECT_EQ(mdiStore.NodeDefined[1], 1);
}

TEST_F(UndoWindow, ReadingAGroupSetIsOneStepThatUndoPutsBack)
{
    WriteText(user / "portal.G1", "Legs\r\n 1  1  4 \r\n 1  3  4 \r\n 4  3  12 \r\n 2  2  7 \r\n");
    shell::Session& s = mdi->session();
    s.CurGroupSet = 1;
    ASSERT_TRUE(s.services.GroupSetFile(0));
    auto read = [this] {
        return std::vector<int>{mdiStore.ElemGroup[1], mdiStore.ElemGroup[2], mdiStore.ElemGroup[3],
                                mdiStore.ElemColour[3], mdiStore.NodeGroup[2]};
    };
    const std::vector<int> groups{4, 0, 4, 12, 7};
    EXPECT_EQ(read(), groups);
    Press(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(read(), (std::vector<int>{0, 0, 0, 0, 0}));
    Press(Indexed("cmdTOOLe", 0));
    EXPECT_EQ(read(), groups);
    // Reading the same set again changes nothing and opens no step.
    ASSERT_TRUE(s.services.GroupSetFile(0));
    Press(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(read(), (std::vector<int>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace shelltest
