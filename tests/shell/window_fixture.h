// The main window of Pelgrave, offscreen, on the registered installation of
// ShellFixture: the scripted prompter answers every question and a menu item
// is triggered by its control name. Tests that need more of the window extend
// SetUp after WindowFixture::SetUp().
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/draw/graphics.h"
#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/interp_commands.h"
#include "app/shell/model_menus.h"
#include "app/views/forms/frm_selrange.h"
#include "app/views/forms/view_window.h"
#include "app/views/pick_services.h"
#include "common/process.h"
#include "shell_fixture.h"
#include "tests/ui/when_shown.h"
#include "ui/field_kit.h"
#include "ui/image_canvas.h"

namespace shelltest {

// How many pixels of an image have the colour (alpha not compared).
inline int PixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu) ? 1 : 0;
        }
    }
    return n;
}

// The model menu item of `caption` in the menu whose items are named base(k).
inline std::string ModelItem(const char* base, const char* caption)
{
    for (const shell::MenuItem& m : shell::ModelMenuItems()) {
        if (m.name.rfind(std::string(base) + "(", 0) == 0 && std::string(m.caption) == caption) {
            return m.name;
        }
    }
    ADD_FAILURE() << caption;
    return {};
}

class WindowFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        ShellFixture::SetUp();
        Start();
        mdi = std::make_unique<shellforms::FrmMDI>(mdiStore);
        mdi->SetPrompter(&prompter);
        // A save keeps the model's description as it stands: the modal
        // description dialog would wait for a user no test has.
        mdi->SetDescriptionHook([](shell::Session& s) {
            s.DialogMode = 1;
            s.DialogResult = 0;
        });
    }
    void TearDown() override
    {
        mdi.reset();
        model::LockModel(mdiStore, model::kLockRelease, prompter);
    }
    // Starts the window with no model and opens the frame example with
    // File > Open (its file dialog answered).
    void OpenFrameExample()
    {
        const std::string example = BuildModel("examples/frame.mdl", "frame");
        mdi->SetFileDialogHook([example](bool, const std::string&, const std::string&, const std::string&) {
            return std::optional<std::string>(example + ".XYZ");
        });
        ASSERT_TRUE(mdi->StartUp("", Paths()));
        Trigger(shell::kOpen);
    }
    // Starts the window on the portal frame model.
    void StartOnPortal()
    {
        const std::string portal = BuildPortal();
        ASSERT_TRUE(mdi->StartUp(portal + ".XYZ", Paths()));
    }
    // Switches to task through its menu item, answering No to a save of the
    // one left; the active view is the new task's.
    void SwitchTask(std::int16_t task)
    {
        shell::Session& s = mdi->session();
        if (s.TaskMode == task) {
            return;
        }
        prompter.QueueAnswer(common::Answer::No);
        Trigger(shell::Indexed("mnuTASK", task));
        ASSERT_EQ(s.TaskMode, task);
        activeView = mdi->ActiveView();
        QApplication::processEvents();
    }
    void Trigger(const std::string& name)
    {
        QAction* a = mdi->Action(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    // Starts on the portal frame in the Model Definition task.
    void StartOnPortalDefining()
    {
        StartOnPortal();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        Trigger(shell::Indexed("mnuTASK", 1));
        ASSERT_EQ(mdi->session().TaskMode, shell::kTaskModelDefinition);
        QApplication::processEvents();
    }
    // Text typed into number box `name` of dialog `w`, then the box left.
    static void Type(QWidget* w, const char* name, const char* text)
    {
        auto* box = w->findChild<ui::NumberBox*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        box->Commit();
    }
    // The sub-mesh dialog opened by menu item `item` (mnuSolids(1) or
    // mnuElems(3)), with the texts typed into txtNODE(0), (1), ... in turn:
    // divisions along X and Y, element type, nodes per element; null when it
    // did not open.
    QWidget* OpenSubMesh(const std::string& item, std::initializer_list<const char*> typed)
    {
        Trigger(item);
        auto* d = mdi->findChild<QWidget*>(QStringLiteral("frmMESH"));
        if (d == nullptr) {
            return nullptr;
        }
        int k = 0;
        for (const char* text : typed) {
            Type(d, ("txtNODE(" + std::to_string(k++) + ")").c_str(), text);
        }
        return d;
    }
    // A click on button `name` of dialog `w`.
    static void Press(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
        QApplication::processEvents();
    }
    // A click on tool button `name` of the bars ("cmdTOOLe(1)" is "Undo").
    void PressToolButton(const std::string& name)
    {
        auto* b = qobject_cast<QToolButton*>(mdi->Control(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
        QApplication::processEvents();
    }

    // The saved model as the dump program lists it; the window's lock on the
    // model is given up first, since the program refuses a locked model.
    std::string DumpSavedModel()
    {
        model::LockModel(mdiStore, model::kLockRelease, prompter);
        const std::filesystem::path out = root.Path() / "dump.txt";
        const std::string command = "'" +
                                    (std::filesystem::path(KESTRAV_PROGRAM_DIR) / "modeldump").string() +
                                    "' '" + mdiStore.ModelPath + "' > '" + out.string() + "'";
        EXPECT_EQ(common::ChildProcess::Start("/bin/sh", {"-c", command}, root.Path()).Wait(), 0);
        return ReadText(out);
    }

    // The portal frame in the Model Definition task with the whole model
    // fitted into its view window, which activeView names.
    void StartOnPortalInView()
    {
        StartOnPortalDefining();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        activeView = mdi->ActiveView();
        ASSERT_NE(activeView, nullptr);
        mdi->session().services.ViewCommand(2);
        QApplication::processEvents();
    }
    // Node 20 typed at `at` ("x,y,z") and every node renumbered, then the
    // model saved with the renumbering left out of its files: they stay on
    // the node labels before it.
    void SaveLeavingNodeRenumberingOut(const char* at)
    {
        ASSERT_TRUE(shell::InterpretTypedLines(mdi->session(), std::string("N,20,") + at, false).empty());
        const int nodes = mdiStore.NodeCount;
        const auto range = when_shown::WhenModal<viewforms::FrmSelRange>([nodes](viewforms::FrmSelRange& r) {
            r.Box(0)->setText(QStringLiteral("1"));
            r.Box(1)->setText(QString::number(nodes));
            r.OkButton()->click();
        });
        prompter.QueueAnswer(common::Answer::Yes);
        shell::RenumberNodesCommand(mdi->session());
        QApplication::processEvents();
        ASSERT_EQ(mdi->session().NodesRenumbered, 1) << "not renumbered";
        prompter.QueueAnswer(common::Answer::No);
        Trigger(shell::kSave);
    }
    // The pixel of the active view window where model point (x, y, z) is drawn.
    QPoint ModelPixel(float x, float y, float z)
    {
        draw::Graphics& g = mdi->graphics();
        g.PointP1 = x, g.PointP2 = -z, g.PointP3 = y;
        g.ProjectPoint();
        const views::ViewRecord& v = mdi->session().views.at(std::size_t(mdi->session().CurView));
        const views::PlotPoint at =
            views::WindowFromPlot(v, g.ScreenX * v.ViewScale, g.ScreenY * v.ViewScale);
        return QPoint(int(at.X), int(at.Y));
    }
    // A left click in view window `view` on the pixel where model point
    // (x, y, z) is drawn.
    void ClickModelPoint(QWidget* view, float x, float y, float z)
    {
        QTest::mouseClick(view, Qt::LeftButton, {}, ModelPixel(x, y, z));
        QApplication::processEvents();
    }
    // When KESTRAV_SCREENSHOT_DIR names a folder: the main window with
    // `dialog` drawn over its lower left corner, saved there as `name`.
    void PictureWithDialog(QWidget* dialog, const char* name)
    {
        const char* folder = std::getenv("KESTRAV_SCREENSHOT_DIR");
        if (folder == nullptr) {
            return;
        }
        QApplication::processEvents();
        QImage whole = mdi->grab().toImage();
        QPainter painter(&whole);
        painter.drawPixmap(QPoint(0, whole.height() - dialog->height()), dialog->grab());
        painter.end();
        whole.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromLatin1(name));
    }

    model::ModelStore mdiStore;
    std::unique_ptr<shellforms::FrmMDI> mdi;
    QWidget* activeView = nullptr;
};

}  // namespace shelltest
