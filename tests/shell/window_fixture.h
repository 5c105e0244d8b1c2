// The main window of Pelgrave, offscreen, on the registered installation of
// ShellFixture: the scripted prompter answers every question and a menu item
// is triggered by its control name. Tests that need more of the window extend
// SetUp after WindowFixture::SetUp().
#pragma once

#include <QAction>

#include <memory>
#include <string>

#include "app/model/store/model_lock.h"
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

    model::ModelStore mdiStore;
    std::unique_ptr<shellforms::FrmMDI> mdi;
};

}  // namespace shelltest
