// The side bar and the tool bar of the main window, offscreen: the buttons
// are there in every task and in the order of the bars, a click reaches its
// rule, and the bitmap of the view is the view's picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <string_view>

#include "app/draw/graphics.h"
#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/tool_buttons.h"
#include "app/views/forms/view_window.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class Bars : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortal();
        mdi->setWindowState(Qt::WindowNoState);
        mdi->resize(1280, 800);
        mdi->show();
        QApplication::processEvents();
    }
    QToolButton* Button(const std::string& name) const
    {
        return qobject_cast<QToolButton*>(mdi->Control(name));
    }
    int Left(const std::string& name) const
    {
        QWidget* w = mdi->Control(name);
        return w == nullptr ? -1 : w->mapTo(mdi.get(), QPoint(0, 0)).x();
    }
};

TEST_F(Bars, ButtonsInEveryTaskInTheOrderOfTheBars)
{
    for (int task : {1, 2, 3, 4, 5, 0}) {
        mdi->Action(Indexed("mnuTASK", task))->trigger();
        QApplication::processEvents();
        for (const shell::BarButton& b : shell::ViewButtons()) {
            QToolButton* button = Button(shell::ViewButtonName(b.Index));
            ASSERT_NE(button, nullptr) << b.Index;
            EXPECT_TRUE(button->isVisibleTo(mdi.get())) << task << " view " << b.Index;
            EXPECT_EQ(button->toolTip().toStdString(), b.ToolTip);
        }
        for (const shell::BarButton& b : shell::ToolButtons()) {
            QToolButton* button = Button(shell::ToolName(b.Index));
            ASSERT_NE(button, nullptr) << b.Index;
            EXPECT_EQ(button->isVisibleTo(mdi.get()), b.Index != 24) << task << " tool " << b.Index;
        }
        // Undo and redo sit on the side bar only in Model Definition.
        EXPECT_EQ(mdi->Control(Indexed("cmdTOOLe", 1))->isVisibleTo(mdi.get()), task == 1);
    }

    // The tool bar from left to right, around the status prompt, the group
    // and entity labels, the saved-view scroller and the coordinate system.
    const std::vector<std::string> order = {"cmdTool(0)",  "cmdTool(8)",  "cmdTool(11)", "LAB",
                                            "labTOOL(1)",  "cmdTool(27)", "labTOOL(4)",  "cmdTool(28)",
                                            "cmdTool(15)", "UpDown2",     "cmdTool(16)", "cmdTool(19)",
                                            "labCSys",     "cmdTool(21)", "UpDown4"};
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(Left(order[i - 1]), Left(order[i])) << order[i - 1] << " " << order[i];
    }
    // The side bar's buttons lie left of the views, the view buttons above the tools.
    QWidget* full = mdi->Control("cmdVIEWC(2)");
    QWidget* capture = mdi->Control("cmdTool(13)");
    EXPECT_LT(full->mapTo(mdi.get(), QPoint(0, 0)).x(), mdi->MdiArea()->mapTo(mdi.get(), QPoint(0, 0)).x());
    EXPECT_LT(full->mapTo(mdi.get(), QPoint(0, 0)).y(), capture->mapTo(mdi.get(), QPoint(0, 0)).y());
    EXPECT_EQ(Button("cmdVIEWC(2)")->text(), QStringLiteral("Full "));
}

TEST_F(Bars, ClicksReachTheirRules)
{
    shell::Session& s = mdi->session();
    // Left click on "Element Query", right click on "Node Query".
    QTest::mouseClick(Button("cmdTool(1)"), Qt::LeftButton);
    EXPECT_EQ(s.PickState[0], 4);
    EXPECT_EQ(mdi->Control("LAB")->property("text").toString(), QStringLiteral("Elem List - Pick Elem"));
    QTest::mouseClick(Button("cmdTool(0)"), Qt::RightButton);
    EXPECT_EQ(s.QueryListMode, 2);
    EXPECT_EQ(s.PickState[0], 3);

    // Perspective on and off, the append switch showing its caption.
    QTest::mouseClick(Button("cmdTool(19)"), Qt::LeftButton);
    EXPECT_EQ(mdiStore.view.PerspectiveOn, 1);
    EXPECT_GT(mdiStore.view.FocalDistance, 0);
    QTest::mouseClick(Button("cmdTool(19)"), Qt::LeftButton);
    EXPECT_EQ(mdiStore.view.PerspectiveOn, 0);
    QTest::mouseClick(Button("cmdTool(27)"), Qt::LeftButton);
    EXPECT_EQ(Button("cmdTool(27)")->text(), QStringLiteral("AD"));

    // Iso view from the other side with the right button.
    QTest::mousePress(Button("cmdVIEWC(14)"), Qt::RightButton);
    QTest::mouseRelease(Button("cmdVIEWC(14)"), Qt::RightButton);
    EXPECT_EQ(s.ReverseView, 1);
    EXPECT_NEAR(s.views[0].ViewAngleH, mdiStore.view.IsoAngleH + 3.1415927f, 1E-5);
    QTest::mouseClick(Button("cmdVIEWC(14)"), Qt::LeftButton);
    EXPECT_EQ(s.ReverseView, 0);
    EXPECT_FLOAT_EQ(s.views[0].ViewAngleH, mdiStore.view.IsoAngleH);

    // "Full " with the right button: the origin at the portal's centre (x 0..4, y 0..3).
    QTest::mousePress(Button("cmdVIEWC(2)"), Qt::RightButton);
    EXPECT_FLOAT_EQ(s.views[0].ViewOriginP1, -2);
    EXPECT_FLOAT_EQ(s.views[0].ViewOriginP3, -1.5);

    // Zoom arms the zoom window, the clip tools the clip window, for the
    // view's mouse to finish; the palettes reach the same rules by index.
    s.PickState[0] = 0;
    QTest::mouseClick(Button("cmdVIEWC(1)"), Qt::LeftButton);
    EXPECT_EQ(s.PickState[0], 1);
    EXPECT_EQ(s.StatusPrompt, "Zoom Window - Select Window");
    s.PickState[0] = 0;
    QTest::mouseClick(Button("cmdTool(23)"), Qt::LeftButton);
    EXPECT_EQ(s.PickState[0], 2);
    EXPECT_EQ(mdi->graphics().WindowClipMode, 5);
    mdi->cmdTool_Click(18);
    EXPECT_EQ(mdi->graphics().ShrinkElements, 1);

    // Portrait after No to the scaling: the button comes up.
    prompter.QueueAnswer(common::Answer::No);
    QTest::mouseClick(Button("cmdTool(28)"), Qt::LeftButton);
    EXPECT_EQ(mdi->graphics().PrinterOrientation, 1);
    EXPECT_FALSE(Button("cmdTool(28)")->isChecked());

    // The coordinate system label asks for the short-cut command.
    QTest::mouseClick(mdi->Control("labCSys"), Qt::LeftButton);
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(prompter.Log().back().kind, "input");
    EXPECT_EQ(prompter.Log().back().text, "Enter Active Coordinate System");
}

// A zoom control does what its label says: "+" (Zoom In) and the wheel
// turned away from the user narrow the extents, "-" (Zoom Out) and the wheel
// turned towards the user widen them.
TEST_F(Bars, ZoomButtonsAndWheelZoomAsLabelled)
{
    shell::Session& s = mdi->session();
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    auto span = [&s] { return s.views[0].ViewXMax - s.views[0].ViewXMin; };
    auto button = [this](const char* tip) -> QToolButton* {
        for (const shell::BarButton& b : shell::ViewButtons()) {
            if (std::string_view(b.ToolTip) == tip) {
                return Button(shell::ViewButtonName(b.Index));
            }
        }
        return nullptr;
    };
    auto wheel = [view](int delta) {
        const QPointF at(50, 50);
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    };
    struct Row {
        const char* what;
        std::function<void()> act;
        bool in;
    };
    const std::vector<Row> rows = {
        {"+", [&] { QTest::mouseClick(button("Zoom In"), Qt::LeftButton); }, true},
        {"-", [&] { QTest::mouseClick(button("Zoom Out"), Qt::LeftButton); }, false},
        {"wheel away", [&] { wheel(120); }, true},
        {"wheel towards", [&] { wheel(-120); }, false},
    };
    ASSERT_NE(button("Zoom In"), nullptr);
    ASSERT_EQ(button("Zoom In")->text(), QStringLiteral("+"));
    ASSERT_EQ(button("Zoom Out")->text(), QStringLiteral("-"));
    for (const Row& r : rows) {
        const float before = span();
        r.act();
        EXPECT_EQ(span() < before, r.in) << r.what;
        EXPECT_NE(span(), before) << r.what;
    }
}

TEST_F(Bars, BitmapIsTheViewsPicture)
{
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    mdi->session().services.ViewCommand(2);
    ASSERT_NE(view->BufferImage(), nullptr);
    const QImage shown = view->BufferImage()->Image();
    const fs::path bmp = user / "view.BMP";
    prompter.QueueText(bmp.string());
    QApplication::clipboard()->clear();
    QTest::mouseClick(Button("cmdTool(12)"), Qt::LeftButton);
    const QImage back(QString::fromStdString(bmp.string()));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), shown.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QApplication::clipboard()->image().size(), shown.size());
    const auto& asked = prompter.Log();
    auto input = std::find_if(asked.begin(), asked.end(), [](const auto& l) { return l.kind == "input"; });
    ASSERT_NE(input, asked.end());
    EXPECT_EQ(input->title, "Kestrav");
}

}  // namespace
}  // namespace shelltest
