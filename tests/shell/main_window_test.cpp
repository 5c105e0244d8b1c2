// The main window itself, offscreen: start-up with its view window and
// palettes, opening the example, the task switch as the menus show it, Save,
// the recent-model items, the exit prompt and the side bar's captions.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/input/forms/frm_coord.h"
#include "app/input/forms/frm_desc.h"
#include "app/input/forms/input_windows.h"
#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/forms/status_bar.h"
#include "app/shell/recent_models.h"
#include "app/shell/result_menus.h"
#include "app/views/forms/plot_settings_forms.h"
#include "app/views/forms/view_window.h"
#include "tests/ui/layout_check.h"
#include "tests/ui/when_shown.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class MainWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        mdi->SetFileDialogHook([this](bool, const std::string&, const std::string&, const std::string&) {
            std::optional<std::string> f;
            if (!files.empty()) {
                f = files.front();
                files.pop_front();
            }
            return f;
        });
        mdi->SetDescriptionHook([this](shell::Session& s) {
            s.DialogMode = describe;
            s.DialogResult = 0;
            if (describe != 0 && !title.empty()) {
                s.store.ModelTitle = title;
            }
        });
    }
    void StartWindow(const std::string& commandLine = "") { ASSERT_TRUE(mdi->StartUp(commandLine, Paths())); }
    // Starts on the model and gives its view window the normal state at
    // 700 x 500 pixels; the view, or nullptr.
    shellforms::ViewWindow* StartInSizedView(const std::string& model)
    {
        if (!mdi->StartUp(model + ".XYZ", Paths()) || mdi->ActiveView() == nullptr) {
            return nullptr;
        }
        QMdiSubWindow* frame = mdi->MdiArea()->subWindowList()[0];
        frame->showNormal();
        frame->resize(700, 500);
        QApplication::processEvents();
        return mdi->ActiveView();
    }
    bool Shown(const std::string& name) const { return mdi->Action(name)->isVisible(); }
    QString Text(const std::string& name) const { return mdi->Action(name)->text(); }

    std::deque<std::string> files;
    std::int16_t describe = 1;
    std::string title;
};

// Notes what the screen shows at the moment a question is asked.
class WatchingPrompter : public common::ScriptedPrompter {
public:
    std::function<void()> onAsk;
    common::Answer Ask(const std::string& text, const std::string& title, common::Buttons buttons,
                       common::Icon icon, std::optional<common::Answer> defaultAnswer) override
    {
        if (onAsk) {
            onAsk();
        }
        return ScriptedPrompter::Ask(text, title, buttons, icon, defaultAnswer);
    }
};

TEST_F(MainWindow, StartsWithViewOneAndOffersTheDefaultModel)
{
    BuildPortal();
    WriteText(config / "user.ini", ReadText(config / "user.ini") + "[Startup]\nToolB1=N\n");
    // The default model is offered with the main window and view 1 already up.
    WatchingPrompter asking;
    bool windowShown = false;
    int views = 0;
    asking.onAsk = [&] {
        windowShown = mdi->isVisible();
        views = mdi->ViewWindowCount();
    };
    asking.QueueAnswer(common::Answer::Yes);
    mdi->SetPrompter(&asking);
    StartWindow();
    ASSERT_EQ(asking.Log().size(), 1u);
    EXPECT_EQ(asking.Log()[0].text, "Read Default Model: " + (user / "portal").string());
    EXPECT_EQ(asking.Log()[0].title, "Kestrav Start Up");
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(views, 1);
    mdi->SetPrompter(&prompter);
    EXPECT_EQ(mdi->windowTitle(), QStringLiteral("Kestrav  Model:portal"));
    ASSERT_EQ(mdi->MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(mdi->MdiArea()->subWindowList()[0]->windowTitle(), QStringLiteral("View  1"));
    EXPECT_TRUE(mdi->Action("mnuTSK")->isEnabled());
    EXPECT_TRUE(mdi->Palette(shell::kGeneralPalette)->isVisibleTo(mdi.get()));
    EXPECT_FALSE(mdi->Palette(shell::kPipePalette)->isVisibleTo(mdi.get()));
    EXPECT_TRUE(mdi->Action(Indexed("mnuToolBars", 0))->isChecked());
    EXPECT_FALSE(mdi->Action(Indexed("mnuToolBars", 1))->isChecked());
    EXPECT_TRUE(mdi->StatusBar()->Text().contains(QStringLiteral(" Model:  portal")));

    // The Results palette toggles with its item.
    Trigger(Indexed("mnuToolBars", 2));
    EXPECT_TRUE(mdi->Palette(shell::kResultsPalette)->isVisibleTo(mdi.get()));
    Trigger(Indexed("mnuToolBars", 2));
    EXPECT_FALSE(mdi->Palette(shell::kResultsPalette)->isVisibleTo(mdi.get()));
    EXPECT_FALSE(mdi->Action(Indexed("mnuToolBars", 2))->isChecked());
}

TEST_F(MainWindow, OpensTheExampleAndSwitchesTasks)
{
    const std::string example = BuildModel("examples/frame.mdl", "frame");
    fs::remove(user / "MODEL.NAM");
    StartWindow();
    EXPECT_TRUE(prompter.Log().empty());  // no MODEL.NAM: nothing asked
    EXPECT_FALSE(mdi->Action("mnuTSK")->isEnabled());
    // Its items too, so that F2 does nothing without a model.
    EXPECT_FALSE(mdi->Action(Indexed("mnuTASK", 1))->isEnabled());

    files.push_back(example + ".XYZ");
    Trigger(shell::kOpen);
    EXPECT_EQ(mdiStore.ModelPath, example);
    EXPECT_EQ(mdiStore.NodeCount, 13);
    EXPECT_TRUE(mdi->Action("mnuTSK")->isEnabled());

    struct Case {
        int task;
        std::vector<std::string> shown, hidden;
    };
    const Case cases[] = {
        {1,
         {"mnuNode", "mnuPROP", "mnuRESTR", Indexed("mnuCUT", 0), shell::kFrameWizard},
         {"mnuCOMB", "mnuNLOADS"}},
        {2, {"mnuNLOADS", "mnuLSumM", "mnuCOMB", shell::kMergeLoads, shell::kPrintLoadCase}, {"mnuNode"}},
        {3, {"mnuMem", "mnuCan"}, {"mnuCOMB", "mnuNLOADS"}},
        {4, {"mnuMUTIL", "mnuSOLVE", "mnuPOST", "mnuCOMB"}, {"mnuMem"}},
        {5, {"mnuRESULTS", "mnuFEF", "mnuRESULT", "mnuRESULTR", "mnuDESIGN"}, {"mnuSOLVE"}},
        {0, {Indexed("mnuRecent", 1), "mnuCOMB"}, {"mnuRESULTS", "mnuPOST"}},
    };
    for (const Case& c : cases) {
        Trigger(Indexed("mnuTASK", c.task));
        EXPECT_TRUE(mdi->Action(Indexed("mnuTASK", c.task))->isChecked()) << c.task;
        // The task chosen again stays chosen, with its check mark.
        Trigger(Indexed("mnuTASK", c.task));
        EXPECT_TRUE(mdi->Action(Indexed("mnuTASK", c.task))->isChecked()) << c.task;
        EXPECT_EQ(mdi->session().TaskMode, c.task);
        for (const std::string& n : c.shown) {
            EXPECT_TRUE(Shown(n)) << c.task << " " << n;
        }
        for (const std::string& n : c.hidden) {
            EXPECT_FALSE(Shown(n)) << c.task << " " << n;
        }
    }
    EXPECT_EQ(Text(shell::kOpen), QStringLiteral("Open"));
    Trigger(Indexed("mnuTASK", 2));
    EXPECT_EQ(Text(shell::kOpen), QStringLiteral("Open Loads"));
    EXPECT_EQ(Text(shell::kSaveAs), QStringLiteral("Save Loads and Add Comment"));
}

// The run dialogs open modally from their menu items; each is closed as soon
// as it shows, and the Solution items leave their analysis type behind.
TEST_F(MainWindow, RunMenusOpenTheirDialogs)
{
    StartWindow();
    struct Case {
        std::string item;
        const char* title;
        std::int32_t type;
    };
    const Case cases[] = {
        {shell::kSolveStandard, "Analysis", 5},
        {shell::kSolveNonLinear3D, "Analysis", 3},
        {shell::kSolveHeat, "Analysis", 0},
        {shell::kSolvePile, "Analysis", 2},
        {shell::kWavefrontOptim, "WaveFront Optimiser (Nodal Values)", 2},
        {shell::kBandwidthOptim, "Bandwidth Optimiser (Nodal Values)", 2},
        {"mnuPOST", "Post-Processing", 2},
    };
    for (const Case& c : cases) {
        QString shown;
        const auto watch = when_shown::IfModal<QDialog>([&shown](QDialog& w) {
            shown = w.windowTitle();
            w.close();
        });
        Trigger(c.item);
        EXPECT_EQ(shown.toStdString(), c.title) << c.item;
        EXPECT_EQ(mdi->session().AnalysisType, c.type) << c.item;
    }
}

TEST_F(MainWindow, SaveInModelDefinitionWritesTheModel)
{
    const std::string portal = BuildPortal();
    StartWindow(portal + ".XYZ");
    Trigger(Indexed("mnuTASK", 1));
    mdiStore.NodeX[3] = 6;
    mdiStore.NodeLocal(1, 3) = 6;
    mdiStore.ModelModified = 1;
    title = "Edited portal";
    Trigger(shell::kSave);
    EXPECT_EQ(mdiStore.ModelModified, 0);
    EXPECT_NE(ReadText(portal + ".MDL").find("TITLE,Edited portal"), std::string::npos);
    EXPECT_NE(ReadText(portal + ".MDL").find("N,3,6"), std::string::npos);
    EXPECT_TRUE(mdi->StatusBar()->Text().contains(QStringLiteral("Description:  Edited portal")));
}

TEST_F(MainWindow, RecentItemsNewestFirst)
{
    const std::string a = BuildPortal("A"), b = BuildPortal("B"), c = BuildPortal("C");
    fs::remove(user / "MODEL.NAM");
    StartWindow();
    for (const std::string& m : {a, b, c}) {
        files.push_back(m + ".XYZ");
        Trigger(shell::kOpen);
    }
    EXPECT_TRUE(Shown(Indexed("mnuRecent", 0)));
    EXPECT_EQ(Text(Indexed("mnuRecent", 1)).toStdString(), shell::AbbreviatePath(0, c));
    EXPECT_EQ(Text(Indexed("mnuRecent", 3)).toStdString(), shell::AbbreviatePath(0, a));
    EXPECT_FALSE(Shown(Indexed("mnuRecent", 4)));
    Trigger(Indexed("mnuRecent", 3));
    EXPECT_EQ(mdiStore.ModelPath, a);
    EXPECT_EQ(shell::RecentModels(mdi->session().settings), (std::vector<std::string>{a, c, b}));
    EXPECT_EQ(Text(Indexed("mnuRecent", 2)).toStdString(), shell::AbbreviatePath(0, c));
}

TEST_F(MainWindow, ExitPromptCancelYesAndNo)
{
    const std::string portal = BuildPortal();
    StartWindow(portal + ".XYZ");
    mdi->show();
    Trigger(Indexed("mnuTASK", 1));
    mdiStore.ModelModified = 1;

    prompter.QueueAnswer(common::Answer::Cancel);
    EXPECT_FALSE(mdi->close());
    EXPECT_TRUE(mdi->isVisible());

    // Yes, and the description is cancelled: no save, no close.
    describe = 0;
    prompter.QueueAnswer(common::Answer::Yes);
    EXPECT_FALSE(mdi->close());
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_EQ(mdiStore.ModelModified, 1);

    prompter.QueueAnswer(common::Answer::No);
    EXPECT_TRUE(mdi->close());
    EXPECT_FALSE(fs::exists(portal + ".~US"));
    const common::IniFile saved(config / "user.ini");
    EXPECT_EQ(saved.Get("StartUp", "ToolB0", ""), "V");
    EXPECT_FALSE(saved.Get("Forms", "ViewState", "").empty());
}

TEST_F(MainWindow, NewMakesAnEmptyModelWithItsIndexes)
{
    StartWindow();
    files.push_back((user / "NEWMOD").string());
    Trigger(shell::kNew);
    const fs::path made = user / "NEWMOD";
    EXPECT_EQ(mdiStore.ModelPath, made.string());
    EXPECT_TRUE(fs::exists(made.string() + ".XYZ"));
    for (const char* index : {".NSL", ".NSG", ".NSC", ".NSP", ".NSS", ".NSV"}) {
        EXPECT_TRUE(fs::exists(made.string() + index)) << index;
    }
    EXPECT_EQ(mdi->windowTitle(), QStringLiteral("Kestrav  Model:NEWMOD"));
    EXPECT_TRUE(mdi->Action("mnuTSK")->isEnabled());
}

TEST_F(MainWindow, DescriptionDialogHandsBackItsChoices)
{
    model::ModelStore& st = mdi->session().store;
    st.ModelTitle = "Old";
    st.InchUnits = 0;
    {
        inputforms::FrmDesc dialog(mdi->session());
        EXPECT_FALSE(dialog.inchUnits->isVisibleTo(&dialog));
        dialog.title->setText(QStringLiteral("New title"));
        dialog.purge->setChecked(true);
        dialog.saveGroupSet->setChecked(true);
        dialog.SaveClicked();
    }
    EXPECT_EQ(st.ModelTitle, "New title");
    EXPECT_EQ(mdi->session().DialogMode, 2);
    EXPECT_EQ(mdi->session().DialogResult, 1);
    st.InchUnits = -1;  // a model just created chooses its units
    {
        inputforms::FrmDesc dialog(mdi->session());
        EXPECT_TRUE(dialog.inchUnits->isVisibleTo(&dialog));
        dialog.title->setText(QStringLiteral("Ignored"));
        dialog.CancelClicked();
    }
    EXPECT_EQ(st.ModelTitle, "New title");
    EXPECT_EQ(mdi->session().DialogMode, 0);
}

TEST_F(MainWindow, DrawsTheModelInItsViewWindow)
{
    shellforms::ViewWindow* view = StartInSizedView(BuildPortal());
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* frame = mdi->MdiArea()->subWindowList()[0];
    const int w = view->width(), h = view->height();

    // The frame of the portal (x 0..4, y 0..3) in the X-Y plane view: the fit
    // adds 1/30 of the width and 1/10 of the height on each side.
    mdi->graphics().ViewCommand(15);
    const views::ViewRecord& v = mdi->session().views[0];
    const double spanX = 4 + 8 / 30.0, spanY = 3 + 0.6;
    const double scale = std::min(w / spanX, h / spanY);
    EXPECT_NEAR(v.ViewScale, scale, 1E-3);
    ASSERT_NE(view->BufferImage(), nullptr);
    const ui::ImageCanvas& picture = *view->BufferImage();
    ASSERT_EQ(picture.Image().width(), w);
    // Device pixel of model point (x, y): centred in the window.
    auto pixel = [&](double x, double y) {
        const double left = (w - spanX * scale) / 2 + 4 / 30.0 * scale;
        const double top = (h - spanY * scale) / 2 + 3.3 * scale;
        return std::pair<int, int>{int(std::lround(left + x * scale)), int(std::lround(top - y * scale))};
    };
    const shell::ColourScheme& cs = mdi->session().colours;
    auto colour = [](shell::Colour c) { return gfx::Colour(std::uint32_t(c) & 0xFFFFFFu); };
    // The square of node 3 (4, 3), 2 pixels each side: its top-left corner.
    const auto [nx, ny] = pixel(4, 3);
    EXPECT_EQ(picture.PixelAt(nx - 2, ny - 2), colour(cs.NodeColour));
    // The beam a quarter along, and the column 1-2 three quarters up (clear
    // of the mid-point marks).
    const auto [bx, by] = pixel(1, 3);
    EXPECT_EQ(picture.PixelAt(bx, by), colour(cs.TextColour));
    const auto [cx, cy] = pixel(0, 2.25);
    EXPECT_EQ(picture.PixelAt(cx, cy), colour(cs.TextColour));
    // Away from the frame: the background.
    const auto [ox, oy] = pixel(2, 1.5);
    EXPECT_EQ(picture.PixelAt(ox, oy), colour(cs.BackColour));

    // A wheel turn away from the user zooms in.
    const float before = v.ViewXMax - v.ViewXMin;
    QWheelEvent wheel(QPointF(w / 2.0, h / 2.0), view->mapToGlobal(QPointF(w / 2.0, h / 2.0)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_LT(v.ViewXMax - v.ViewXMin, before);

    // A resize draws again at the new size, into a new buffer.
    frame->resize(900, 650);
    QApplication::processEvents();
    ASSERT_NE(view->BufferImage(), nullptr);
    EXPECT_EQ(view->BufferImage()->Image().width(), view->width());
    EXPECT_EQ(view->BufferImage()->Image().height(), view->height());
    EXPECT_EQ(v.PlotRight - v.PlotLeft, view->width());
}

TEST_F(MainWindow, RubberFiguresLieOnAnOverlayAboveThePicture)
{
    const std::string portal = BuildPortal();
    StartWindow(portal + ".XYZ");
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    const QImage before = view->grab().toImage();
    int redraws = 0;
    mdi->graphics().hooks.DrawAllLoads = [&](std::int32_t) { ++redraws; };
    mdi->session().TaskMode = shell::kTaskLoadDefinition;  // a redraw would call DrawAllLoads

    mdi->graphics().RubberBand(1);
    gfx::Canvas* overlay = mdi->OverlayCanvas(0);
    ASSERT_NE(overlay, nullptr);
    overlay->SetPen({gfx::PenStyle::Solid, 1, gfx::kWhite});
    overlay->Rectangle(20, 20, 120, 90);
    view->repaint();
    const QImage boxed = view->grab().toImage();
    EXPECT_NE(boxed, before);
    EXPECT_EQ(QColor(boxed.pixel(20, 50)), QColor(Qt::white));

    mdi->graphics().RubberBand(0);
    view->repaint();
    EXPECT_EQ(view->grab().toImage(), before);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(mdi->graphics().RubberLineOn, 0);
}

// A contour plot draws its legend into the legend box of its view window,
// which shows over the picture until a redraw without the plot.
TEST_F(MainWindow, ContourPlotShowsItsLegendBox)
{
    const std::string portal = BuildPortal();
    StartWindow(portal + ".XYZ");
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    viewforms::LegendBox* box = view->Legend();
    EXPECT_TRUE(box->isHidden());

    shell::Session& s = mdi->session();
    views::ViewRecord& v = s.views[0];
    v.ViewResultCase = 1;
    v.ViewPlotKind = 20;
    s.store.view.ResultsShown = 2;
    s.plot.PlotCaption = "Sx-Direct";
    s.plot.LegendView = 0;
    mdi->graphics().ViewCommand(0);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->geometry(), QRect(0, 2, 77, 187));
    // The caption in the text colour on the black box: a part of the box is lit.
    const QImage& legend = box->Picture();
    int lit = 0;
    for (int y = 0; y < legend.height(); ++y) {
        for (int x = 0; x < legend.width(); ++x) {
            lit += QColor(legend.pixel(x, y)) != QColor(Qt::black) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 50);
    EXPECT_LT(lit, legend.width() * legend.height() / 2);
    EXPECT_TRUE(prompter.Messages().empty());
    // Drawn over the view's picture, where the box lies.
    const QImage shown = view->grab().toImage();
    EXPECT_EQ(shown.copy(box->geometry()), legend.convertToFormat(shown.format()));

    // A long heading widens the box to be read whole, and Full leaves the
    // model clear of it: the view's own picture is bare where the box lies.
    s.plot.PlotCaption = "Von-Mises Stress";
    mdi->graphics().ViewCommand(2);
    EXPECT_FALSE(box->isHidden());
    EXPECT_GT(box->width(), 77);
    EXPECT_EQ(box->Picture().size(), box->size());
    ASSERT_NE(view->BufferImage(), nullptr);
    const QImage picture = view->BufferImage()->Image();
    const gfx::Colour backColour = draw::DeviceColour(s.colours.BackColour);
    const QColor back(int(gfx::RedOf(backColour)), int(gfx::GreenOf(backColour)),
                      int(gfx::BlueOf(backColour)));
    int covered = 0;
    for (int y = box->y(); y < std::min(picture.height(), box->y() + box->height()); ++y) {
        for (int x = box->x(); x < std::min(picture.width(), box->x() + box->width()); ++x) {
            const QColor c(picture.pixel(x, y));
            covered += c != back ? 1 : 0;
        }
    }
    EXPECT_EQ(covered, 0) << "pixels of the picture under the legend box";

    s.store.view.ResultsShown = 0;
    mdi->graphics().ViewCommand(0);
    EXPECT_TRUE(box->isHidden());
}

// One model opened after another is drawn with its own elements and nodes,
// and the view of the first is drawn again the same when it comes back.
TEST_F(MainWindow, EachModelOpenedIsDrawnAsItsOwn)
{
    const std::string frame = BuildExample();
    const std::string portal = BuildModel("examples/portal_frame.mdl", "portal_frame");
    StartWindow(frame + ".XYZ");
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* window = mdi->MdiArea()->subWindowList()[0];
    window->showNormal();
    window->resize(700, 500);
    QApplication::processEvents();

    struct Model {
        std::string path;
        int elements, nodes;
        int secondEnd;  // the second node of element 2
    };
    const Model frameModel{frame, 12, 14, 9}, portalModel{portal, 4, 5, 5};
    auto expectShown = [&](const Model& m) {
        EXPECT_EQ(mdiStore.ModelPath, m.path);
        EXPECT_EQ(mdiStore.ElementCount, m.elements);
        EXPECT_EQ(mdiStore.NodeCount, m.nodes);
        EXPECT_EQ(mdiStore.ElemNode2[2], m.secondEnd);
        const views::ViewRecord& v = mdi->session().views[0];
        EXPECT_EQ(std::vector<int>({v.ElemFrom, v.ElemTo, v.NodeFrom, v.NodeTo}),
                  std::vector<int>({1, m.elements, 1, m.nodes}));
        for (int e = 1; e <= m.elements; ++e) {
            EXPECT_EQ(mdiStore.ElemVisible[e], 1) << m.path << " element " << e;
        }
    };
    auto picture = [&] {
        QApplication::processEvents();
        return view->BufferImage() != nullptr ? view->BufferImage()->Image() : QImage();
    };
    expectShown(frameModel);
    const QImage first = picture();
    for (const Model* m : {&portalModel, &frameModel}) {
        files.push_back(m->path + ".XYZ");
        Trigger(shell::kOpen);
        expectShown(*m);
    }
    EXPECT_EQ(picture(), first);

    // In the X-Y plane view (the fit adds 1/30 of the width and 1/10 of the
    // height on each side of x 0..7, y 0..3) the column 4-3 is drawn.
    mdi->graphics().ViewCommand(15);
    const int w = view->width(), h = view->height();
    const double spanX = 7 + 14 / 30.0, spanY = 3 + 0.6;
    const double scale = std::min(w / spanX, h / spanY);
    const int x = int(std::lround((w - spanX * scale) / 2 + (7 / 30.0 + 4) * scale));
    const int y = int(std::lround((h - spanY * scale) / 2 + (3.3 - 2.25) * scale));
    const ui::ImageCanvas& drawn = *view->BufferImage();
    const shell::ColourScheme& cs = mdi->session().colours;
    EXPECT_EQ(drawn.PixelAt(x, y), gfx::Colour(std::uint32_t(cs.TextColour) & 0xFFFFFFu));
}

// The window at the size it starts with: the side bar shows every caption
// whole, the selection methods in the order of their frame among them.
TEST_F(MainWindow, SideBarShowsEveryCaptionWhole)
{
    const std::string example = BuildExample();
    StartWindow(example + ".XYZ");
    Trigger(Indexed("mnuTASK", 1));  // undo and redo shown too
    mdi->show();
    QApplication::processEvents();
    const auto* side = mdi->findChild<QToolBar*>(QStringLiteral("SideBar"));
    ASSERT_NE(side, nullptr);
    QList<QRadioButton*> options = side->findChildren<QRadioButton*>();
    std::sort(options.begin(), options.end(),
              [](const QRadioButton* a, const QRadioButton* b) { return a->y() < b->y(); });
    QStringList methods;
    for (const QRadioButton* o : options) {
        methods << o->text();
    }
    EXPECT_EQ(methods.join(QLatin1Char(' ')), QStringLiteral("Label Group Visual Window Display All"));
    EXPECT_EQ(layout_check::LayoutFaults(*side), std::vector<std::string>{});
}

// A new user's first view fills the working area between the side bar and
// the palettes, at any size of the main window, and "Full" in the X-Y plane
// puts every node where the user can see it.
TEST_F(MainWindow, FirstViewFillsTheWorkingAreaAndFullShowsEveryNode)
{
    const std::string example = BuildExample();
    StartWindow(example + ".XYZ");
    QMdiArea* area = mdi->MdiArea();
    QWidget* viewport = area->viewport();
    QMdiSubWindow* frame = area->subWindowList()[0];
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        mdi->showNormal();
        mdi->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), viewport->size()));
        mdi->graphics().ViewCommand(15);
        QApplication::processEvents();
        const QRect visible =
            QRect(view->mapTo(viewport, QPoint(0, 0)), view->size()).intersected(viewport->rect());
        for (int n = 1; n <= mdiStore.NodeCount; ++n) {
            if (mdiStore.NodeDefined[n] == 0) {
                continue;
            }
            const QPoint at =
                view->mapTo(viewport, ModelPixel(mdiStore.NodeX[n], mdiStore.NodeY[n], mdiStore.NodeZ[n]));
            EXPECT_TRUE(visible.contains(at)) << "node " << n << " at " << at.x() << ", " << at.y();
        }
    }
}

// A layout saved in a larger main window: File > Open brings view 1 back
// inside the working area of this one, as the start-up does.
TEST_F(MainWindow, OpenFitsTheSavedViewIntoTheWorkingArea)
{
    const std::string example = BuildExample();
    StartWindow(example + ".XYZ");
    mdi->showNormal();
    mdi->resize(1024, 768);
    QApplication::processEvents();
    common::IniFile& ini = mdi->session().settings;
    ini.SetInt("Forms", "ViewT", 0);
    ini.SetInt("Forms", "ViewL", 0);
    ini.SetInt("Forms", "ViewH", 803 * 15);
    ini.SetInt("Forms", "ViewW", 1156 * 15);
    ini.SetInt("Forms", "ViewState", 0);
    files.push_back(example + ".XYZ");
    Trigger(shell::kOpen);
    QApplication::processEvents();
    const QWidget* viewport = mdi->MdiArea()->viewport();
    const QMdiSubWindow* frame = mdi->MdiArea()->subWindowList()[0];
    ASSERT_LT(viewport->width(), 1156);
    EXPECT_TRUE(viewport->rect().contains(frame->geometry()))
        << frame->geometry().width() << " x " << frame->geometry().height() << " in " << viewport->width()
        << " x " << viewport->height();
}

// The palette's ">>" while "Line Plot Settings" is open: the dialog shows the
// doubled factor, and its OK keeps the doubled diagram.
TEST_F(MainWindow, PaletteScaleShowsInTheOpenLineSettings)
{
    StartOnPortal();
    shell::Session& s = mdi->session();
    s.views[0].ViewPlotKind = 3;
    s.views[0].ViewPlotItem = 1;
    s.plot.PlotScales[4] = 40;
    s.plot.MomentScale = 40;
    s.ShowForm("frmSCALE", "Line Plot Settings");
    auto* settings = mdi->findChild<viewforms::FrmSCALE*>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Scale(4)->Bytes(), "1");
    shell::ResultPaletteClick(s, 6);
    EXPECT_EQ(s.plot.MomentScale, 80);
    EXPECT_EQ(settings->Scale(4)->Bytes(), "2");
    settings->findChild<QPushButton*>(QStringLiteral("Command1(1)"))->click();
    EXPECT_EQ(s.plot.PlotScaleFactors[4], 2);
    EXPECT_EQ(s.plot.MomentScale, 80);
}

// A task switch draws the views from the state it leaves: the items of
// discarded edits and what the results task drew go from the picture.
TEST_F(MainWindow, TaskSwitchRedrawsTheViews)
{
    shellforms::ViewWindow* view = StartInSizedView(BuildPortal());
    ASSERT_NE(view, nullptr);
    const shell::ColourScheme& cs = mdi->session().colours;
    const gfx::Colour back(std::uint32_t(cs.BackColour) & 0xFFFFFFu);
    auto colourAt = [&](QPoint p) { return view->BufferImage()->PixelAt(p.x(), p.y()); };

    // An element from node 1 (0, 0) to node 4 (4, 0), then No to saving it.
    Trigger(Indexed("mnuTASK", 1));
    mdi->graphics().ViewCommand(15);
    mdi->session().views[0].ElemTo = 4;
    mdiStore.ElemNode1[4] = 1;
    mdiStore.ElemNode2[4] = 4;
    mdiStore.ElemGeom[4] = mdiStore.ElemMat[4] = 1;
    mdiStore.ElemVisible[4] = 1;
    mdiStore.ElementCount = 4;
    mdiStore.ModelModified = 1;
    mdi->graphics().ViewCommand(0);
    const QPoint quarter = ModelPixel(1, 0, 0);
    ASSERT_NE(colourAt(quarter), back);
    prompter.QueueAnswer(common::Answer::No);
    Trigger(Indexed("mnuTASK", 0));
    ASSERT_EQ(mdiStore.ElementCount, 3);
    EXPECT_EQ(colourAt(quarter), back);

    // A mark left by the results task goes when the task is left.
    Trigger(Indexed("mnuTASK", 5));
    mdi->graphics().TargetActiveView();
    ASSERT_NE(mdi->graphics().DrawTarget, nullptr);
    mdi->graphics().DrawTarget->FillRect({quarter.x() - 3, quarter.y() - 3, quarter.x() + 3, quarter.y() + 3},
                                         gfx::Brush::Solid(gfx::Colour(0x00FF00u)));
    ASSERT_NE(colourAt(quarter), back);
    Trigger(Indexed("mnuTASK", 0));
    EXPECT_EQ(colourAt(quarter), back);
}

// Nodes > Coord Systems > Active: the tool bar's "CSys=" label follows.
TEST_F(MainWindow, ActiveCoordSystemShowsOnTheToolBar)
{
    const std::string portal = BuildPortal();
    StartWindow(portal + ".XYZ");
    Trigger(Indexed("mnuTASK", 1));
    auto* label = qobject_cast<QLabel*>(mdi->Control(shell::kCsysLabel));
    ASSERT_NE(label, nullptr);
    mdi->session().ShowForm("frmCoord", "Coord Systems");
    QWidget* coord = mdi->inputs().CoordSystems();
    ASSERT_NE(coord, nullptr);
    auto* number = coord->findChild<QComboBox*>(QStringLiteral("txtNode"));
    ASSERT_NE(number, nullptr);
    number->setEditText(QStringLiteral("1"));
    QApplication::processEvents();
    // The label follows the click itself, not a later command of the main
    // window (a click in the dialog gives the main window nothing to do).
    auto* active = coord->findChild<QAbstractButton*>(QStringLiteral("Command3"));
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(active->isEnabled());
    active->click();
    EXPECT_EQ(mdiStore.input.ActCsys, 1);
    EXPECT_EQ(label->text(), QStringLiteral("CSys= 1"));
}

}  // namespace
}  // namespace shelltest
