// Steps of the window tests of the Output/Results task: the model's file
// dialog and description dialog answered, the generator's options for the
// counts of the model open in the window, and a processed case brought into
// the active view through File > Open and the case chooser.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/loads/forms/frm_selcase.h"
#include "app/model/store/model_store.h"
#include "app/session/controls.h"
#include "app/shell/batch.h"
#include "app/shell/forms/frm_mdi.h"
#include "common/model_names.h"
#include "tests/results/results_fixture.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/when_shown.h"

namespace results_testing {

// File > Open and Save answer with the model's .XYZ file; the description
// dialog with OK.
inline void AnswerWithModel(shellforms::FrmMDI& mdi, const std::string& model)
{
    mdi.SetFileDialogHook([model](bool, const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>(model + ".XYZ");
    });
    mdi.SetDescriptionHook([](shell::Session& s) { s.DialogMode = 1; });
}

// The generator's options for a case solved for the model in `st`.
inline std::string CountsOf(const model::ModelStore& st)
{
    return "--elements " + std::to_string(st.ElementCount) + " --nodes " + std::to_string(st.NodeCount) +
           " --restraints " + std::to_string(st.RestCount) + " --couples " + std::to_string(st.CoupleCount);
}

// File > Open in the results task, choosing the chooser's line `row`.
inline void OpenProcessedCase(shellforms::FrmMDI& mdi, int row)
{
    const auto answer = when_shown::WhenModal<loadsforms::FrmSELCASE>([row](loadsforms::FrmSELCASE& d) {
        d.lstCASEREC->setCurrentRow(row);
        d.cmdSELCASE->click();
    });
    mdi.Action(shell::kOpen)->trigger();
}

// The main window started without a model, then on the portal frame opened
// through File > Open; the generated result files go with it.
class PortalWindow : public shelltest::WindowFixture {
protected:
    void OpenPortal()
    {
        model = BuildPortal();
        AnswerWithModel(*mdi, model);
        ASSERT_TRUE(mdi->StartUp("", Paths()));
        mdi->show();
        mdi->Action(shell::kOpen)->trigger();
        ASSERT_EQ(mdiStore.ModelPath, model);
    }
    shell::Session& S() { return mdi->session(); }

    std::string model;
    std::unique_ptr<Generated> files;
};

// The main window on the generated plate patch, in the Output/Results task
// with no case in its view: the patch's definition text is built into a
// model set, and its results, written again after, are those of a
// processed case.
class PlateWindow : public shelltest::WindowFixture {
protected:
    void OpenPlate()
    {
        auto generate = [this] {
            files = std::make_unique<Generated>(
                std::vector<std::pair<int, std::string>>{{1, "--plate --nsp"}}, user, "plate");
            ASSERT_EQ(files->status, 0);
        };
        generate();
        model = (user / "plate").string();
        common::WriteNameFile(user / "BATCH.NAM", {model, "plate", user.string()});
        ASSERT_EQ(shell::RunBatchInterpretation(*session), 0);
        generate();
        AnswerWithModel(*mdi, model);
        ASSERT_TRUE(mdi->StartUp("", Paths()));
        mdi->resize(1200, 800);
        mdi->show();
        mdi->Action(shell::kOpen)->trigger();
        ASSERT_EQ(mdiStore.ModelPath, model);
        mdi->Action(shell::Indexed("mnuTASK", 5))->trigger();
    }
    shell::Session& S() { return mdi->session(); }

    std::string model;
    std::unique_ptr<Generated> files;
};

}  // namespace results_testing
