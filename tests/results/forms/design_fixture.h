// The portal frame of the shell tests opened in a session whose design
// services are installed, in the Design Parameters task.
#pragma once

#include "app/model/store/model_lock.h"
#include "app/results/design_session.h"
#include "app/session/model_commands.h"
#include "app/shell/tasks.h"
#include "tests/shell/shell_fixture.h"
#include "ui/painter_canvas.h"

namespace designtest {

class DesignFixture : public shelltest::ShellFixture {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        model = BuildPortal();
        store.InitModelStore();
        shell::OpenStartupModel(*session, model + ".XYZ");
        ASSERT_EQ(store.ElementCount, 3);
        results::InstallDesignServices(*session, [] {
            std::tm t{};
            t.tm_mday = 1;
            t.tm_mon = 0;
            t.tm_year = 126;
            return t;
        });
        ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskDesignParameters));
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    std::string model;
};

}  // namespace designtest
