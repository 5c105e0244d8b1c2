// The dimension and model rotation dialogs in the main window, offscreen:
// node queries clicked on the real view add dimension lines as the dialog
// says, and a slider dragged in outline mode draws its boxes over the picture
// of the view, which a redraw brings back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <cstdlib>

#include "app/shell/forms/frm_mdi.h"
#include "app/shell/tool_buttons.h"
#include "app/shell/view_menus.h"
#include "app/views/forms/saved_view_forms.h"
#include "app/views/forms/view_window.h"
#include "app/views/pick_services.h"
#include "tests/shell/window_fixture.h"

namespace viewstest {
namespace {

void Shot(QWidget* w, const char* name)
{
    if (const char* dir = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    }
}

class SavedViewFormsGui : public shelltest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        mdi->resize(1000, 760);
    }
    void StartShown()
    {
        StartOnPortal();
        mdi->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
        QApplication::processEvents();
    }
    // A click on node n where the active view draws it.
    void ClickNode(int n)
    {
        shell::Session& s = mdi->session();
        std::int32_t px = 0, py = 0;
        ASSERT_TRUE(mdi->graphics().NodePixel(n, px, py));
        const views::PlotPoint w =
            views::WindowFromPlot(s.views.at(std::size_t(s.CurView)), float(px), float(-py));
        QTest::mouseClick(mdi->ActiveView(), Qt::LeftButton, {},
                          QPoint(int(std::lround(w.X)), int(std::lround(w.Y))));
    }
};

TEST_F(SavedViewFormsGui, NodeQueriesOnTheViewAddDimensionLines)
{
    StartShown();
    shell::Session& s = mdi->session();
    draw::Graphics& g = mdi->graphics();
    Trigger(shell::kDimension);
    viewforms::FrmDim* dim = mdi->savedViewForms().Dimensions();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->windowTitle(), QStringLiteral(" Add Dimensions"));
    // Loaded: creation on, the Y axis, its box hidden holding the ratio.
    EXPECT_TRUE(dim->Axis(1)->isChecked());
    EXPECT_TRUE(dim->Check(1)->isChecked());
    EXPECT_FALSE(dim->Box(1)->isVisibleTo(dim));
    EXPECT_EQ(dim->Box(1)->text(), QStringLiteral("0.2"));
    EXPECT_EQ(g.DimActive, 1);
    EXPECT_EQ(g.DimDirection, 2);
    for (QWidget* w : dim->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }

    // Node queries: 1 and 2 make a line; without "Link" 3 starts the next.
    s.PickState = {3, 0};
    ClickNode(1);
    ClickNode(2);
    ClickNode(3);
    EXPECT_EQ(g.DimCount, 1);
    ASSERT_GE(g.DimLines.size(), 2u);
    EXPECT_EQ(g.DimLines[1].Node1, 1);
    EXPECT_EQ(g.DimLines[1].Node2, 2);
    EXPECT_EQ(g.DimLines[1].Kind, 2);

    // With "Link", each query closes a line from the one before.
    dim->Check(2)->click();
    ClickNode(4);
    ClickNode(3);
    ClickNode(2);
    ASSERT_EQ(g.DimCount, 3);
    EXPECT_EQ(g.DimLines[2].Node1, 4);
    EXPECT_EQ(g.DimLines[3].Node1, 3);
    EXPECT_EQ(g.DimLines[3].Node2, 2);

    // An axis button between two queries drops the first node; an offset
    // typed in a box reaches new lines.
    dim->Axis(0)->click();
    EXPECT_FALSE(dim->Check(2)->isChecked());
    EXPECT_FALSE(dim->Box(0)->isVisibleTo(dim));
    EXPECT_TRUE(dim->Box(1)->isVisibleTo(dim));
    dim->Box(1)->SetProgramText(QStringLiteral("1.5"));
    ClickNode(4);
    EXPECT_EQ(g.DimCount, 3);
    ClickNode(3);
    ASSERT_EQ(g.DimCount, 4);
    EXPECT_EQ(g.DimLines[4].Kind, 1);
    EXPECT_FLOAT_EQ(g.DimLines[4].Off[1], 1.5f + 0.0f) << "typed offsets count from the first node (Y 0)";
    QApplication::processEvents();
    Shot(mdi->ActiveView(), "dimension_lines.png");
    Shot(dim, "frm_dim.png");

    // "Close" answered Yes: no lines, creation off, the dialog gone.
    prompter.QueueAnswer(common::Answer::Yes);
    dim->findChild<QPushButton*>(QStringLiteral("Command1(0)"))->click();
    QApplication::processEvents();
    EXPECT_EQ(g.DimCount, 0);
    EXPECT_EQ(g.DimActive, 0);
    EXPECT_EQ(mdi->savedViewForms().Dimensions(), nullptr);
}

TEST_F(SavedViewFormsGui, TheRotationDialogClosesAtOnceWithoutAModel)
{
    ASSERT_TRUE(mdi->StartUp("", Paths()));
    mdi->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
    mdi->session().store.view.FocalDistance = 0;
    mdi->savedViewForms().ShowRotation();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(mdi->savedViewForms().Rotation(), nullptr);
}

TEST_F(SavedViewFormsGui, RotationDialogStepsInAndAnOutlineDrag)
{
    StartShown();
    shell::Session& s = mdi->session();
    draw::Graphics& g = mdi->graphics();
    PressToolButton(shell::ToolName(20));
    viewforms::FrmRotateMod* rot = mdi->savedViewForms().Rotation();
    ASSERT_NE(rot, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(rot->windowTitle(), QStringLiteral("Model & ViewPort Rotation"));
    EXPECT_EQ(s.views.at(std::size_t(s.CurView)).RotMatrixOn, 1);

    // The step bar: 8 gives 2 degrees, 1 gives 0.25.
    rot->StepBar()->setValue(8);
    EXPECT_EQ(s.store.view.RotateStep, 2.0f);
    EXPECT_EQ(rot->StepLabel()->text(), QStringLiteral("2"));
    rot->StepBar()->setValue(1);
    EXPECT_EQ(s.store.view.RotateStep, 0.25f);
    EXPECT_EQ(rot->StepLabel()->text(), QStringLiteral("0.25"));

    // "In": the model angles to zero and the view redrawn.
    g.ModelRotAngles = {20, 30, 40};
    rot->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(g.ModelRotAngles, (std::array<std::int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(rot->Slider(0)->value(), 0);

    // Live mode: each scroll event turns the model 10 degrees, whatever the
    // slider's value, and the label keeps its number.
    QSlider* x = rot->Slider(0);
    x->setSliderDown(true);
    x->setSliderPosition(5);
    x->setSliderPosition(7);
    x->setSliderDown(false);
    EXPECT_EQ(g.ModelRotAngles[0], -20);
    EXPECT_EQ(rot->ValueLabel(0)->text(), QStringLiteral("0"));

    // The H row shows minus the horizontal angle after activation.
    s.views.at(std::size_t(s.CurView)).ViewAngleH = -s.store.PiValue / 4;
    ASSERT_TRUE(rot->Activate());
    EXPECT_EQ(rot->Slider(4)->value(), 45);

    // Outline mode: a drag of the X slider draws the starting box, then a
    // moving box, over the picture; the release redraws the view.
    QApplication::processEvents();
    viewforms::ViewWindow* view = mdi->ActiveView();
    const QImage before = view->grab().toImage();
    rot->findChild<QCheckBox*>(QStringLiteral("Check3"))->setChecked(true);
    x->setSliderDown(true);
    x->setSliderPosition(10);
    const QImage starting = view->grab().toImage();
    x->setSliderPosition(60);
    const QImage moving = view->grab().toImage();
    EXPECT_EQ(g.ModelRotAngles[0], 60);
    EXPECT_EQ(rot->ValueLabel(0)->text(), QStringLiteral("60"));
    EXPECT_NE(starting, before);
    EXPECT_NE(moving, starting);
    if (const char* dir = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        moving.save(QString::fromLocal8Bit(dir) + QStringLiteral("/rotation_outline.png"));
    }
    Shot(rot, "frm_rotatemod.png");
    x->setSliderDown(false);
    QApplication::processEvents();
    EXPECT_EQ(g.OutlineShown, 0) << "the release redraws";
    EXPECT_NE(view->grab().toImage(), moving);

    // Closed by its close box.
    rot->close();
    QApplication::processEvents();
    EXPECT_EQ(mdi->savedViewForms().Rotation(), nullptr);
}

}  // namespace
}  // namespace viewstest
