// The main window of Pelgrave, offscreen, on the registered installation of
// ShellFixture: the scripted prompter answers every question and a menu item
// is triggered by its control name. Tests that need more of the window extend
// SetUp after WindowFixture::SetUp().
#pragma once

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <memory>
#include <string>

#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "shell_fixture.h"
#include "ui/image_canvas.h"

namespace shelltest {

class WindowFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        ShellFixture::SetUp();
        Start();
        mdi = std::make_unique<shellforms::FrmMDI>(mdiStore);
        mdi->SetPrompter(&prompter);
    }
    void TearDown() override
    {
        mdi.reset();
        model::LockModel(mdiStore, model::kLockRelease, prompter);
    }
    // Starts the window on the portal frame model.
    void StartOnPortal()
    {
        const std::string portal = BuildPortal();
        ASSERT_TRUE(mdi->StartUp(portal + ".XYZ", Paths()));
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
    // A click on tool button `name` of the bars ("cmdTOOLe(1)" is "Undo").
    void PressToolButton(const std::string& name)
    {
        auto* b = qobject_cast<QToolButton*>(mdi->Control(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
        QApplication::processEvents();
    }

    model::ModelStore mdiStore;
    std::unique_ptr<shellforms::FrmMDI> mdi;
};

}  // namespace shelltest
