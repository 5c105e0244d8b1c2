// The displacement animation and the results palette in the main window,
// offscreen, on the portal frame with a processed case (and its modes): two
// pictures kept in memory shown in turn by the animation timer, the first
// tick showing the second; the undeformed model or the mirrored mode as
// the second picture; the stop by a second click or by a plot command; no
// file left in the user folder; and the palette's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <set>

#include "app/results/plot_commands.h"
#include "app/results/plot_motion.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/view_menus.h"
#include "app/views/forms/view_window.h"
#include "tests/results/forms/processed_window.h"
#include "tests/results/forms/window_shot.h"
#include "tests/results/results_fixture.h"
#include "tests/shell/window_fixture.h"

namespace {

using shell::Indexed;
namespace fs = std::filesystem;

QImage ToImage(const draw::ViewImage& v)
{
    return QImage(reinterpret_cast<const uchar*>(v.Pixels.data()), v.Width, v.Height, QImage::Format_ARGB32)
        .copy();
}

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        out.insert(e.path().filename().string());
    }
    return out;
}

class PlotAnimation : public results_testing::PortalWindow {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenPortal();
        mdi->resize(1000, 700);
        files = std::make_unique<results_testing::Generated>(
            std::vector<std::pair<int, std::string>>{
                {3, results_testing::CountsOf(mdiStore) + " --nsp --modal 2"}},
            user, "portal");
        ASSERT_EQ(files->status, 0);
        mdi->Action(Indexed("mnuTASK", 5))->trigger();
        results_testing::OpenProcessedCase(*mdi, 0);
        ASSERT_EQ(S().views[0].ViewResultCase, 3);
        userFiles = FilesIn(S().UserFolder);
    }
    results::PlotMotion& Motion() { return mdi->resultPlot().Motion(); }
    viewforms::ViewWindow* View() { return mdi->ActiveView(); }
    // Waits for the next animation tick to show its picture.
    QImage NextFrame()
    {
        const qint64 before = View()->Frame().cacheKey();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000 && (View()->Frame().isNull() || View()->Frame().cacheKey() == before)) {
            QTest::qWait(20);
        }
        return View()->Frame();
    }
    void Shot(QWidget* w, const char* name)
    {
        if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
            results_testing::SaveWindowShot(w, {}, out, name);
        }
    }

    std::set<std::string> userFiles;
};

TEST_F(PlotAnimation, DeflectionsAlternateWithTheUndeformedModel)
{
    mdi->Action(Indexed("mnuPLOTD", 0))->trigger();
    ASSERT_EQ(S().views[0].ViewPlotKind, 8);
    const float scale = mdi->graphics().results.DeflectionScale;
    prompter.QueueAnswer(common::Answer::Yes);
    mdi->Action("mnuAnim")->trigger();
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    EXPECT_TRUE(mdi->Action("mnuAnim")->isChecked());
    EXPECT_TRUE(mdi->AnimationTimer().isActive());
    EXPECT_EQ(mdi->graphics().results.DeflectionScale, scale);
    EXPECT_TRUE(Asked("Use Undeformed Geometry"));
    const auto& frames = Motion().Frames();
    ASSERT_FALSE(frames[0].Empty());
    ASSERT_FALSE(frames[1].Empty());
    EXPECT_NE(frames[0], frames[1]);

    // The first tick shows the second picture, the next the first, and so on.
    const QImage second = ToImage(frames[1]), first = ToImage(frames[0]);
    EXPECT_EQ(NextFrame(), second);
    EXPECT_EQ(NextFrame(), first);
    EXPECT_EQ(NextFrame(), second);
    Shot(mdi.get(), "animation_frame2.png");
    EXPECT_EQ(NextFrame(), first);
    Shot(mdi.get(), "animation_frame1.png");

    // "Basic Geometry" on the animated view stops it.
    mdi->Action(Indexed("mnuPersist", 1))->trigger();
    EXPECT_EQ(mdiStore.view.AnimSign, -1);
    EXPECT_TRUE(View()->Frame().isNull());
    EXPECT_EQ(FilesIn(S().UserFolder), userFiles);
}

TEST_F(PlotAnimation, AModeAlternatesWithItsMirrorAndASecondClickStops)
{
    prompter.QueueText("3");
    prompter.QueueText("2");
    mdi->Action(Indexed("mnuPLOTD", 1))->trigger();
    ASSERT_EQ(S().views[0].ViewPlotKind, 10);
    const float scale = mdi->graphics().results.DeflectionScale;
    mdi->Action("mnuAnim")->trigger();
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    EXPECT_FALSE(Asked("Use Undeformed Geometry"));
    const auto frames = Motion().Frames();
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_EQ(mdi->graphics().results.DeflectionScale, scale);
    // The mirror: the mode drawn at the opposite scale is the second picture.
    mdi->graphics().results.DeflectionScale = -scale;
    S().ContourOnDeformed = 1;
    S().services.ViewCommand(0);
    EXPECT_EQ(View()->Capture(), ToImage(frames[1]));
    mdi->graphics().results.DeflectionScale = scale;
    EXPECT_EQ(NextFrame(), ToImage(frames[1]));

    // A second click stops it: no timer, no check mark, the live picture,
    // and the caption with the view, the case and its title.
    mdi->Action("mnuAnim")->trigger();
    EXPECT_EQ(mdiStore.view.AnimSign, -1);
    EXPECT_FALSE(mdi->Action("mnuAnim")->isChecked());
    EXPECT_FALSE(mdi->AnimationTimer().isActive());
    EXPECT_TRUE(View()->Frame().isNull());
    EXPECT_TRUE(Motion().Frames()[0].Empty());
    EXPECT_EQ(S().ContourOnDeformed, 0);
    const QString caption = mdi->MdiArea()->subWindowList()[0]->windowTitle();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("View  1  3 Processed case 3"))) << caption.toStdString();
    EXPECT_FALSE(caption.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(FilesIn(S().UserFolder), userFiles);
}

TEST_F(PlotAnimation, APlotCommandOnTheAnimatedViewStopsIt)
{
    mdi->Action(Indexed("mnuPLOTD", 0))->trigger();
    prompter.QueueAnswer(common::Answer::Yes);
    mdi->Action("mnuAnim")->trigger();
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    mdi->Action(Indexed("mnuPLOT", 3))->trigger();
    EXPECT_EQ(mdiStore.view.AnimSign, -1);
    EXPECT_FALSE(mdi->AnimationTimer().isActive());
    EXPECT_EQ(S().views[0].ViewPlotKind, 3);
    EXPECT_TRUE(View()->Frame().isNull());
    // So does leaving the task.
    prompter.QueueAnswer(common::Answer::Yes);
    mdi->Action(Indexed("mnuPLOTD", 0))->trigger();
    mdi->Action("mnuAnim")->trigger();
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    mdi->Action(Indexed("mnuTASK", 1))->trigger();
    EXPECT_EQ(mdiStore.view.AnimSign, -1);
    EXPECT_FALSE(mdi->AnimationTimer().isActive());
}

// A mode shape animating when a view is added and the two tiled side by
// side: the animation goes on in view 1 at the size the view now has, its
// pictures drawn anew to fit it, and view 2 shows its model as it does
// without an animation.
TEST_F(PlotAnimation, AnAnimationRedrawsAtItsViewsSizeWhenTheViewsAreTiled)
{
    prompter.QueueText("3");
    prompter.QueueText("2");
    mdi->Action(Indexed("mnuPLOTD", 1))->trigger();
    mdi->Action("mnuAnim")->trigger();
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    viewforms::ViewWindow* one = View();
    const QSize before = one->size();
    mdi->Action(Indexed("mnuWIN", 0))->trigger();
    mdi->Action(Indexed(shell::kArrange, 1))->trigger();
    QApplication::processEvents();
    const QList<QMdiSubWindow*> windows = mdi->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    ASSERT_NE(one->size(), before);
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    for (int tick = 0; tick < 2; ++tick) {
        S().RunOperation(results::PlotOperation("Timer2"), "Animation");
        QApplication::processEvents();
        const QImage frame = one->Frame();
        EXPECT_EQ(frame.size(), one->size()) << "tick " << tick;
    }
    // The two pictures are those of the mode and its mirror at the new size.
    const auto& frames = Motion().Frames();
    EXPECT_NE(frames[0], frames[1]);
    auto* two = qobject_cast<viewforms::ViewWindow*>(windows[1]->widget());
    ASSERT_NE(two, nullptr);
    const QImage shown = two->Capture();
    // View 2 shows its model as it does once the animation is stopped.
    mdi->Action("mnuAnim")->trigger();
    ASSERT_EQ(mdiStore.view.AnimSign, -1);
    mdi->MdiArea()->setActiveSubWindow(windows[1]);
    QApplication::processEvents();
    ASSERT_EQ(S().CurView, 1);
    S().services.ViewCommand(0);
    QApplication::processEvents();
    EXPECT_TRUE(shown == two->Capture()) << "view 2 drew no model while view 1 was animated";
}

// A moment plot animated: both pictures are the plot as it stands, members,
// diagrams and caption, never the supports alone under a caption of 0.00.
// Views tiled with a contour plot in view 2 then redraw view 1's pictures
// with its own plot: the moment caption, not view 2's.
TEST_F(PlotAnimation, AStillPlotAnimatesAsDrawnAndRedrawsWithItsOwnPlot)
{
    const auto rgb = [](const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); };
    mdi->Action(Indexed("mnuPLOT", 3))->trigger();
    QApplication::processEvents();
    const std::string caption = S().plot.LastPlotCaption;
    ASSERT_NE(caption.find("Max ="), std::string::npos) << caption;
    ASSERT_EQ(caption.find("Max =0.00"), std::string::npos) << caption;
    viewforms::ViewWindow* one = View();
    const QImage drawn = rgb(one->Capture());
    mdi->Action("mnuAnim")->trigger();
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    const auto& frames = Motion().Frames();
    EXPECT_EQ(S().plot.LastPlotCaption, caption);
    EXPECT_TRUE(rgb(ToImage(frames[0])) == drawn) << "the first picture is not the plot as drawn";
    EXPECT_TRUE(rgb(ToImage(frames[1])) == drawn) << "the second picture is not the plot as drawn";
    NextFrame();
    Shot(mdi.get(), "animation_still_plot.png");

    mdi->Action(Indexed("mnuWIN", 0))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(S().CurView, 1);
    mdi->Action(shell::kStressContourSwitch)->trigger();
    mdi->Action(Indexed("mnuPLOTS", 1))->trigger();
    QApplication::processEvents();
    const std::string contour = S().plot.LastPlotCaption, item = S().plot.PlotCaption;
    ASSERT_NE(contour, caption);
    mdi->Action(Indexed(shell::kArrange, 1))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(mdiStore.view.AnimSign, 1);
    // View 2 active while view 1's pictures are drawn anew at its new size.
    const QList<QMdiSubWindow*> windows = mdi->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    mdi->MdiArea()->setActiveSubWindow(windows[1]);
    QApplication::processEvents();
    ASSERT_EQ(S().CurView, 1);
    S().RunOperation(results::PlotOperation("Timer2"), "Animation");
    QApplication::processEvents();
    EXPECT_EQ(one->Frame().size(), one->size());
    EXPECT_EQ(S().plot.LastPlotCaption, caption) << "view 1 redrawn with view 2's plot";
    EXPECT_EQ(S().plot.PlotCaption, item) << "view 2 left with view 1's plot";
}

TEST_F(PlotAnimation, ThePaletteHasItsEightButtons)
{
    QToolBar* palette = mdi->Palette(shell::kResultsPalette);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    const char* tips[] = {"Label Diagrams",
                          "Major/MinorAxis",
                          "Settings - Beam Plots",
                          "Settings - FE Contours",
                          "Basic Geometry",
                          "Unity Ratio Plots",
                          "Increment",
                          "Decrement"};
    for (int i = 0; i <= 7; ++i) {
        auto* b = palette->findChild<QToolButton*>(QString::fromStdString(results::PaletteButtonName(i)));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->toolTip().toStdString(), tips[i]);
        EXPECT_FALSE(b->accessibleName().isEmpty());
        EXPECT_EQ(b->icon().isNull(), i > 4) << i;
    }
    EXPECT_EQ(palette->findChild<QToolButton*>(QStringLiteral("frmToolR.cmdTool(6)"))->text(), ">>");
    // ">>" on a moment diagram doubles its scale; the view has the focus after.
    mdi->Action(Indexed("mnuPLOT", 3))->trigger();
    const float moment = S().plot.MomentScale;
    palette->findChild<QToolButton*>(QStringLiteral("frmToolR.cmdTool(6)"))->click();
    EXPECT_EQ(S().plot.MomentScale, 2 * moment);
    QApplication::processEvents();
    EXPECT_TRUE(View()->hasFocus() || QApplication::focusWidget() == nullptr);
    Shot(mdi.get(), "results_palette.png");
}

}  // namespace
