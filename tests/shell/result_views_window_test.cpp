// Labelled result plots in the main window's view windows, offscreen: the
// labels keep clear of the contour legend wherever the user drops it, and
// the same plot at the same size reads the same in every view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <string>
#include <vector>

#include "app/results/line_diagrams.h"
#include "app/results/result_plot.h"
#include "app/shell/result_menus.h"
#include "gfx/recorder.h"
#include "tests/results/results_fixture.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class ResultViewsWindow : public WindowFixture {
protected:
    // A random frame of seven members with case 1, built as the batch job
    // builds it, open in Output/Results in a 1200 x 800 main window; the
    // case chooser answers case 1.
    void StartOnFrame()
    {
        gen = std::make_unique<results_testing::Generated>(
            std::vector<std::pair<int, std::string>>{{1, "--random 21 --members 7"}}, user, "m");
        ASSERT_EQ(gen->status, 0);
        const std::string model = gen->ModelPath();
        common::WriteNameFile(user / "BATCH.NAM", {model, "m", user.string()});
        ASSERT_EQ(shell::RunBatchInterpretation(*session), 0);
        ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
        mdi->setWindowState(Qt::WindowNoState);
        mdi->resize(1200, 800);
        mdi->show();
        QApplication::processEvents();
        Trigger(Indexed("mnuTASK", 5));
        shell::Session& s = mdi->session();
        s.services.SelectCase = [&s](std::int16_t) {
            s.views.at(std::size_t(s.CurView)).ViewResultCase = 1;
            return true;
        };
        s.plot.ShowMagnitudes = 1;
        s.plot.DiagramPoints = 4;
        QApplication::processEvents();
    }
    // The labels of the plot drawn last, in pixels of its view window.
    std::vector<results::LineDiagrams::PlacedLabel> ViewLabels()
    {
        std::vector<results::LineDiagrams::PlacedLabel> out = mdi->resultPlot().Diagrams().PlacedLabels();
        const draw::Graphics& g = mdi->graphics();
        for (results::LineDiagrams::PlacedLabel& l : out) {
            l.box = {l.box.left - g.WindowOriginX, l.box.top - g.WindowOriginY, l.box.right - g.WindowOriginX,
                     l.box.bottom - g.WindowOriginY};
        }
        return out;
    }

    // Four views tiled (how: the Arrange item) after `plot` in view 1.
    QList<QMdiSubWindow*> TileFourViews(int plot, int how)
    {
        Trigger(Indexed("mnuPLOT", plot));
        for (int k = 0; k < 3; ++k) {
            Trigger(Indexed("mnuWIN", 0));
        }
        Trigger(Indexed(shell::kArrange, how));
        QApplication::processEvents();
        return mdi->MdiArea()->subWindowList();
    }
    // What a view shows: its labels, picture, caption and moment scale.
    struct Shown {
        std::vector<std::string> labels;
        QImage picture;
        std::string caption;
        float scale = 0;
    };
    // The view of `window` made active, `plot` chosen in it and the view
    // commands given.
    Shown ShowPlot(QMdiSubWindow* window, int view, int plot, const std::vector<std::int16_t>& commands)
    {
        shell::Session& s = mdi->session();
        mdi->MdiArea()->setActiveSubWindow(window);
        QApplication::processEvents();
        EXPECT_EQ(s.CurView, view);
        Trigger(Indexed("mnuPLOT", plot));
        for (const std::int16_t code : commands) {
            mdi->graphics().ViewCommand(code);
        }
        QApplication::processEvents();
        const auto* w = qobject_cast<viewforms::ViewWindow*>(window->widget());
        EXPECT_NE(w, nullptr);
        Shown out{{},
                  w != nullptr ? w->BufferImage()->Image().copy() : QImage(),
                  s.plot.LastPlotCaption,
                  s.plot.MomentScale};
        for (const auto& l : ViewLabels()) {
            out.labels.push_back(l.text + " at " + std::to_string(l.box.left) + "," +
                                 std::to_string(l.box.top));
        }
        return out;
    }

    // The page Print (Graphics) draws of the active view, at 100 pixels an
    // inch.
    QImage PrintedPage()
    {
        struct ImageJob : gfx::PageJob {
            explicit ImageJob(QImage& out) : out(out) {}
            QImage& out;
            ui::ImageCanvas canvas{1100, 850, gfx::kWhite, 100};
            gfx::Canvas& Page() override { return canvas; }
            bool Finish(std::string&) override
            {
                out = canvas.Image().copy();
                return true;
            }
            void Abort() override {}
        };
        QImage out;
        mdi->graphics().OpenPrinter = [&out](bool, std::string&) -> std::unique_ptr<gfx::PageJob> {
            return std::make_unique<ImageJob>(out);
        };
        mdi->session().services.PrintGraphics();
        QApplication::processEvents();
        return out;
    }

    // The texts of the page Print (Graphics) draws of the active view, as
    // recorded.
    std::vector<gfx::Recorder::Entry> PrintedTexts()
    {
        struct RecordJob : gfx::PageJob {
            explicit RecordJob(std::vector<gfx::Recorder::Entry>& out) : out(out) {}
            std::vector<gfx::Recorder::Entry>& out;
            ui::ImageCanvas canvas{1100, 850, gfx::kWhite, 100};
            gfx::Recorder record{canvas};
            gfx::Canvas& Page() override { return record; }
            bool Finish(std::string&) override
            {
                out = record.OfKind("text");
                return true;
            }
            void Abort() override {}
        };
        std::vector<gfx::Recorder::Entry> out;
        mdi->graphics().OpenPrinter = [&out](bool, std::string&) -> std::unique_ptr<gfx::PageJob> {
            return std::make_unique<RecordJob>(out);
        };
        mdi->session().services.PrintGraphics();
        QApplication::processEvents();
        return out;
    }

    std::unique_ptr<results_testing::Generated> gen;
};

bool Overlap(const gfx::Rect& a, const QRect& b)
{
    return a.left < b.x() + b.width() && b.x() < a.right && a.top < b.y() + b.height() && b.y() < a.bottom;
}

// The legend box dragged over the middle of the model, where labels stood:
// the view is drawn again at once and no label stands under the box, nor
// after a zoom; the fit leaves no room at the corner for a box dragged away.
TEST_F(ResultViewsWindow, LabelsKeepClearOfTheLegendWhereItIsDropped)
{
    StartOnFrame();
    viewforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    Trigger(shell::kStressContourSwitch);
    Trigger(Indexed("mnuPLOTS", 3));
    QApplication::processEvents();
    viewforms::LegendBox* box = view->Legend();
    ASSERT_FALSE(box->isHidden());
    const std::vector<results::LineDiagrams::PlacedLabel> before = ViewLabels();
    ASSERT_FALSE(before.empty());
    // Dropped over the label nearest the middle of the view: the box's top
    // edge stands half its height below the point of the drop.
    const QPoint middle(view->width() / 2, view->height() / 2);
    const results::LineDiagrams::PlacedLabel* covered = &before.front();
    auto far = [&](const gfx::Rect& r) {
        return std::abs((r.left + r.right) / 2 - middle.x()) + std::abs((r.top + r.bottom) / 2 - middle.y());
    };
    for (const auto& l : before) {
        covered = far(l.box) < far(covered->box) ? &l : covered;
    }
    const QPoint target((covered->box.left + covered->box.right) / 2,
                        covered->box.top - 4 - box->height() / 2);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(box, Qt::LeftButton, {}, target - box->pos());
    QApplication::processEvents();
    ASSERT_TRUE(Overlap(covered->box, box->geometry())) << "the box was dropped over " << covered->text;

    for (const char* step : {"dropped", "zoomed in"}) {
        const std::vector<results::LineDiagrams::PlacedLabel> labels = ViewLabels();
        EXPECT_FALSE(labels.empty()) << step;
        for (const auto& l : labels) {
            EXPECT_FALSE(Overlap(l.box, box->geometry()))
                << step << ": " << l.text << " at " << l.box.left << "," << l.box.top
                << " under the legend at " << box->x() << "," << box->y() << " " << box->width() << "x"
                << box->height();
        }
        mdi->graphics().ViewCommand(3);
    }

    // Full fits the model to the whole window: no room is left at the
    // corner the box has left; back at its corner, the box has its room.
    const views::ViewRecord& v = mdi->session().views[0];
    const auto fitted = [&] {
        mdi->graphics().ViewCommand(2);
        mdi->graphics().ViewCommand(2);
        return std::min(float(view->width()) / (v.ViewXMax - v.ViewXMin),
                        float(view->height()) / (v.ViewYMax - v.ViewYMin));
    };
    const float shown = fitted();
    box->move(draw::kContourLegendCorner.x, draw::kContourLegendCorner.y);
    const float beside = fitted();
    EXPECT_GT(shown, beside * 1.01f) << "the model fitted beside a box that stands elsewhere";
}

// Four views tiled side by side, as a user makes them after a shear plot in
// view 1: Tile fits view 1 with its plot (Full keeps the plot whole at its
// scale), views 2 to 4 without one, so a shear plot chosen in view 3
// afterwards stands on other extents than view 1's. Once view 3 is fitted
// with its plot too (Full), the two pictures are the same, labels and all;
// so are views 2 and 4, with moments chosen in both after the tiling.
TEST_F(ResultViewsWindow, TheSamePlotAtTheSameFitReadsTheSameInEveryView)
{
    StartOnFrame();
    const QList<QMdiSubWindow*> windows = TileFourViews(2, 1);
    shell::Session& s = mdi->session();
    ASSERT_EQ(windows.size(), 4);
    std::vector<Shown> shown(4);
    const auto show = [&](int view, std::vector<std::int16_t> commands) {
        shown[std::size_t(view)] = ShowPlot(windows[view], view, view % 2 == 0 ? 2 : 3, commands);
    };
    show(0, {});
    const views::ViewRecord& one = s.views[0];
    const views::ViewRecord& three = s.views[2];
    show(2, {});
    EXPECT_EQ(one.ViewScale, three.ViewScale) << "view 3 fitted for its plot as Tile fitted view 1";
    show(2, {2});
    EXPECT_EQ(one.ViewScale, three.ViewScale);
    show(1, {});
    show(3, {});
    for (int view = 0; view < 2; ++view) {
        const Shown& a = shown[std::size_t(view)];
        const Shown& b = shown[std::size_t(view + 2)];
        const std::string where = "views " + std::to_string(view + 1) + " and " + std::to_string(view + 3);
        ASSERT_EQ(a.picture.size(), b.picture.size()) << where;
        EXPECT_EQ(a.caption, b.caption) << where;
        EXPECT_FALSE(a.labels.empty()) << where;
        EXPECT_EQ(a.labels, b.labels) << where;
        EXPECT_TRUE(a.picture == b.picture) << where << ": the pictures differ";
    }
}

// Views tiled in the default main window (1152 x 720) come out smaller than
// a view is usually made: four one above the other, six side by side. Each
// view is as large as the part of its window that is seen, so its picture,
// fitted by Tile and by Full, and its caption are seen whole.
TEST_F(ResultViewsWindow, ATiledViewIsDrawnAtTheSizeItIsSeen)
{
    StartOnFrame();
    mdi->resize(1152, 720);
    QApplication::processEvents();
    struct Row {
        const char* what;
        int how, views;
    };
    const Row rows[] = {{"four one above the other", 2, 4}, {"six side by side", 1, 6}};
    Trigger(Indexed("mnuPLOT", 3));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        while (mdi->MdiArea()->subWindowList().size() < row.views) {
            Trigger(Indexed("mnuWIN", 0));
        }
        Trigger(Indexed(shell::kArrange, row.how));
        QApplication::processEvents();
        const QList<QMdiSubWindow*> windows = mdi->MdiArea()->subWindowList();
        ASSERT_EQ(windows.size(), row.views);
        // The tiles are as small as the fault needs: below 150 pixels high
        // or 200 wide.
        const QRect seen = windows[0]->contentsRect();
        ASSERT_TRUE(row.how == 2 ? seen.height() < 150 : seen.width() < 200)
            << seen.width() << "x" << seen.height();
        for (int k = 0; k < row.views; ++k) {
            const QWidget* view = windows[k]->widget();
            const QRect inside = windows[k]->contentsRect();
            EXPECT_TRUE(inside.contains(view->geometry()))
                << "view " << k + 1 << " " << view->width() << "x" << view->height() << " in "
                << inside.width() << "x" << inside.height();
        }
        // The moment plot fitted in view 1 has its caption inside the view.
        const Shown one = ShowPlot(windows[0], 0, 3, {2});
        const QWidget* view = windows[0]->widget();
        const gfx::Rect caption = mdi->resultPlot().CaptionBox();
        const draw::Graphics& g = mdi->graphics();
        EXPECT_FALSE(one.caption.empty());
        EXPECT_EQ(one.picture.size(), view->size());
        EXPECT_LE(caption.bottom - g.WindowOriginY, view->height()) << one.caption;
        EXPECT_LE(caption.right - g.WindowOriginX, view->width()) << one.caption;
    }
}

// A moment plot in the one view, three views added and tiled one above the
// other; the same plot then chosen in views 2 and 3, which Tile fitted with
// no plot: each reads as view 1, fitted with its plot, does (the diagrams'
// depth and place, labels, caption, scale) at the same size.
TEST_F(ResultViewsWindow, APlotChosenAfterTheTileReadsAsTheOneTiledWithIt)
{
    StartOnFrame();
    const QList<QMdiSubWindow*> windows = TileFourViews(3, 2);
    ASSERT_EQ(windows.size(), 4);
    std::vector<Shown> shown;
    for (int view = 0; view < 3; ++view) {
        shown.push_back(ShowPlot(windows[view], view, 3, {}));
    }
    for (int view = 1; view < 3; ++view) {
        const Shown& a = shown[0];
        const Shown& b = shown[std::size_t(view)];
        const std::string where = "view " + std::to_string(view + 1);
        ASSERT_EQ(a.picture.size(), b.picture.size()) << where;
        EXPECT_EQ(a.caption, b.caption) << where;
        EXPECT_EQ(a.scale, b.scale) << where;
        EXPECT_FALSE(b.labels.empty()) << where;
        EXPECT_EQ(a.labels, b.labels) << where;
        EXPECT_TRUE(a.picture == b.picture) << where << ": the pictures differ";
    }
}

// A moment plot in the one view, three views added and tiled one above the
// other, as a user makes them: Tile fits view 1 with its plot. View 1 then
// reads the same after another view's plot has been drawn and it is shown
// again (a refit of the view as it stands), and view 2, fitted with the
// same plot at the same size, reads as view 1 does: scale, labels, caption.
// So at the automatic scale and under a factor of 2 (where Full keeps the
// scale the plot was fitted at).
TEST_F(ResultViewsWindow, ATiledViewReadsAsItsRefitAndAsAnotherViewOfItsFit)
{
    StartOnFrame();
    const QList<QMdiSubWindow*> windows = TileFourViews(3, 2);
    ASSERT_EQ(windows.size(), 4);
    for (const float f : {1.0f, 2.0f}) {
        SCOPED_TRACE("factor " + std::to_string(f));
        if (f != 1) {
            // Tiled again under the factor, views 1 and 2 with their plots.
            mdi->session().plot.PlotScaleFactors[4] = f;
            Trigger(Indexed(shell::kArrange, 2));
            QApplication::processEvents();
        }
        const auto show = [&](int view, std::vector<std::int16_t> commands) {
            return ShowPlot(windows[view], view, 3, commands);
        };
        const Shown tiled = show(0, {});
        show(1, {});
        const Shown again = show(0, {});
        const Shown other = show(1, {2});
        for (const auto& [b, what] : {std::pair{&again, "view 1 shown again"}, {&other, "view 2 fitted"}}) {
            EXPECT_EQ(tiled.scale, b->scale) << what;
            EXPECT_EQ(tiled.caption, b->caption) << what;
            EXPECT_FALSE(b->labels.empty()) << what;
            EXPECT_EQ(tiled.labels, b->labels) << what;
            ASSERT_EQ(tiled.picture.size(), b->picture.size()) << what;
            EXPECT_TRUE(tiled.picture == b->picture) << what << ": the pictures differ";
        }
    }
}

// Views side by side after a moment plot in view 1; view 3 given the same
// plot and zoomed in stands at another scale, and a contour plot there sets
// up a range and legend of its own. View 1 made active again prints the same page as
// before view 3 was drawn: the same diagrams, labels and key. So for a
// moment diagram and for bending stress contours.
TEST_F(ResultViewsWindow, AViewPrintsItsOwnPlotWhateverAnotherViewDrewSince)
{
    StartOnFrame();
    shell::Session& s = mdi->session();
    const QList<QMdiSubWindow*> windows = TileFourViews(3, 1);
    ASSERT_EQ(windows.size(), 4);
    struct Row {
        const char* what;
        std::string one, three;  // the plots of views 1 and 3
    };
    const Row rows[] = {{"moments", Indexed("mnuPLOT", 3), Indexed("mnuPLOT", 3)},
                        {"contours", Indexed("mnuPLOTS", 3), Indexed("mnuPLOTS", 1)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.one.rfind("mnuPLOTS", 0) == 0) {
            Trigger(shell::kStressContourSwitch);
        }
        const auto plotIn = [&](int view, const std::string& item) {
            mdi->MdiArea()->setActiveSubWindow(windows[view]);
            QApplication::processEvents();
            EXPECT_EQ(s.CurView, view);
            Trigger(item);
            QApplication::processEvents();
        };
        plotIn(0, row.one);
        const float scale = s.plot.MomentScale;
        const float top = s.plot.LegendMax;
        const std::size_t said = prompter.Messages().size();
        const QImage page = PrintedPage();
        plotIn(2, row.three);
        mdi->graphics().ViewCommand(3);  // zoomed in
        EXPECT_TRUE(s.plot.MomentScale != scale || s.plot.LegendMax != top) << "view 3 stands as view 1";
        mdi->MdiArea()->setActiveSubWindow(windows[0]);
        QApplication::processEvents();
        ASSERT_EQ(s.CurView, 0);
        const QImage again = PrintedPage();
        EXPECT_EQ(prompter.Messages().size(), said) << prompter.Messages().back();
        EXPECT_FALSE(page.isNull());
        EXPECT_TRUE(page == again) << "the pages differ";
    }
}

// A moment plot in view 2, then Remove Last View and Add View: the new view
// under the same number shows the plain model as a view first added does,
// with no plot kind or caption of the view removed.
TEST_F(ResultViewsWindow, AViewAddedAfterARemovedOneShowsThePlainModel)
{
    StartOnFrame();
    shell::Session& s = mdi->session();
    const auto added = [&] {
        Trigger(Indexed("mnuWIN", 0));
        QApplication::processEvents();
        EXPECT_EQ(s.CurView, 1);
        const QList<QMdiSubWindow*> windows = mdi->MdiArea()->subWindowList();
        const auto* w = qobject_cast<viewforms::ViewWindow*>(windows.back()->widget());
        EXPECT_NE(w, nullptr);
        return w != nullptr ? w->BufferImage()->Image().copy() : QImage();
    };
    const QImage first = added();
    Trigger(Indexed("mnuPLOT", 3));
    QApplication::processEvents();
    ASSERT_NE(s.views[1].ViewPlotKind, 0);
    Trigger(Indexed("mnuWIN", 1));
    QApplication::processEvents();
    ASSERT_EQ(mdi->MdiArea()->subWindowList().size(), 1);
    const QImage again = added();
    EXPECT_EQ(s.views[1].ViewPlotKind, 0);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first == again) << "the new view shows what the removed one did";
}

// Bending stress contours in a short, wide view, where the legend box at its
// corner reaches down past the caption's line: the caption stands beside the
// box, whole and inside the view, at every such size.
TEST_F(ResultViewsWindow, TheCaptionStandsClearOfTheLegendInAShortWideView)
{
    StartOnFrame();
    viewforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* window = mdi->MdiArea()->subWindowList().front();
    mdi->setWindowState(Qt::WindowNoState);
    mdi->resize(1280, 800);
    QApplication::processEvents();
    Trigger(shell::kStressContourSwitch);
    const QSize frame = window->size() - view->size();
    for (const QSize size : {QSize(990, 150), QSize(1150, 160), QSize(800, 150), QSize(1100, 200)}) {
        const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
        window->resize(size + frame);
        QApplication::processEvents();
        ASSERT_EQ(view->size(), size) << at;
        Trigger(Indexed("mnuPLOTS", 3));
        QApplication::processEvents();
        const viewforms::LegendBox* box = view->Legend();
        ASSERT_FALSE(box->isHidden()) << at;
        const draw::Graphics& g = mdi->graphics();
        const gfx::Rect c = mdi->resultPlot().CaptionBox();
        const gfx::Rect caption{c.left - g.WindowOriginX, c.top - g.WindowOriginY, c.right - g.WindowOriginX,
                                c.bottom - g.WindowOriginY};
        const std::string said = mdi->session().plot.LastPlotCaption;
        ASSERT_FALSE(said.empty()) << at;
        EXPECT_FALSE(Overlap(caption, box->geometry()))
            << at << ": the caption at " << caption.left << "," << caption.top << "-" << caption.right << ","
            << caption.bottom << " under the legend at " << box->x() << "," << box->y() << " " << box->width()
            << "x" << box->height();
        EXPECT_TRUE(caption.left >= 0 && caption.right <= size.width() && caption.top >= 0 &&
                    caption.bottom <= size.height())
            << at << ": the caption at " << caption.left << "," << caption.top << "-" << caption.right << ","
            << caption.bottom;
    }
}

// Bending stress contours in views shorter than the colour key stands at
// full height, filled and as contour lines: the key's box stands inside the
// view with its last line (the least value met) drawn inside the box, and on
// the printed page that line stands inside the picture's frame.
TEST_F(ResultViewsWindow, TheColourKeyStandsWholeInAViewShorterThanIt)
{
    StartOnFrame();
    viewforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* window = mdi->MdiArea()->subWindowList().front();
    Trigger(shell::kStressContourSwitch);
    const QSize frame = window->size() - view->size();
    shell::Session& s = mdi->session();
    for (const std::int16_t filled : {1, 0}) {
        s.store.view.ContourFilled = filled;
        for (const QSize size : {QSize(990, 150), QSize(600, 170), QSize(1100, 200)}) {
            const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                                   (filled != 0 ? " filled" : " lines");
            window->resize(size + frame);
            QApplication::processEvents();
            ASSERT_EQ(view->size(), size) << at;
            Trigger(Indexed("mnuPLOTS", 3));
            QApplication::processEvents();
            viewforms::LegendBox* box = view->Legend();
            ASSERT_FALSE(box->isHidden()) << at;
            EXPECT_LE(box->geometry().bottom(), size.height() - 1)
                << at << ": the key at " << box->y() << " is " << box->height() << " high";
            // The lowest row the key's texts and bands reach, a margin above
            // the box's bottom edge.
            const QImage& picture = box->Picture();
            int lowest = -1;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width() && lowest < y; ++x) {
                    lowest = (picture.pixel(x, y) & 0xFFFFFF) != 0 ? y : lowest;
                }
            }
            EXPECT_GT(lowest, picture.height() / 2) << at;
            EXPECT_LT(lowest, picture.height() - 1) << at << ": the key's last line runs to its edge";

            // The page: the key's last line ("Min ...") inside the frame.
            const std::vector<gfx::Recorder::Entry> page = PrintedTexts();
            const gfx::Recorder::Entry* last = nullptr;
            for (const gfx::Recorder::Entry& e : page) {
                if (e.text.rfind("Min ", 0) == 0) {
                    last = &e;
                }
            }
            ASSERT_NE(last, nullptr) << at;
            ASSERT_TRUE(last->state.clip.active) << at;
            const std::int32_t bottom = last->state.clip.base.bottom + last->state.origin.y;
            EXPECT_LE(last->points.at(0).y + last->extent.cy, bottom)
                << at << ": the page's key ends at " << last->points.at(0).y + last->extent.cy
                << ", its frame at " << bottom;
        }
    }
}

// Three views added and tiled one above the other while no plot is shown
// anywhere; a moment plot then chosen in views 1 to 3, and Full given in
// view 1: every view at the tiled size reads as Full fits the plot, before
// and after that Full (the same picture, labels, caption and scale).
TEST_F(ResultViewsWindow, APlotChosenInViewsTiledWithoutOneReadsAsFullFitsIt)
{
    StartOnFrame();
    for (int k = 0; k < 3; ++k) {
        Trigger(Indexed("mnuWIN", 0));
    }
    Trigger(Indexed(shell::kArrange, 2));
    QApplication::processEvents();
    const QList<QMdiSubWindow*> windows = mdi->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 4);
    std::vector<Shown> shown;
    for (int view = 0; view < 3; ++view) {
        shown.push_back(ShowPlot(windows[view], view, 3, {}));
    }
    const Shown full = ShowPlot(windows[0], 0, 3, {2});
    for (int view = 0; view < 3; ++view) {
        const Shown& b = shown[std::size_t(view)];
        const std::string where = "view " + std::to_string(view + 1) + " against Full in view 1";
        ASSERT_EQ(full.picture.size(), b.picture.size()) << where;
        EXPECT_EQ(full.caption, b.caption) << where;
        EXPECT_EQ(full.scale, b.scale) << where;
        EXPECT_FALSE(b.labels.empty()) << where;
        EXPECT_EQ(full.labels, b.labels) << where;
        EXPECT_TRUE(full.picture == b.picture) << where << ": the pictures differ";
    }
}

}  // namespace
}  // namespace shelltest
