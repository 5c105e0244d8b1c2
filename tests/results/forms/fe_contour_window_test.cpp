// The "&FE-Plots" items in the main window: on the generated plate patch, the
// first item asks for the case, plots the contours in the view window and
// shows the legend box beside them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>

#include "app/loads/forms/frm_selcase.h"
#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/shell/batch.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/result_menus.h"
#include "common/model_names.h"
#include "tests/results/forms/processed_window.h"
#include "tests/results/forms/window_shot.h"
#include "tests/results/results_fixture.h"
#include "tests/shell/window_fixture.h"

namespace {

using shell::Indexed;

class FeContourWindow : public results_testing::PlateWindow {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenPlate();
    }
};

TEST_F(FeContourWindow, TheFirstItemChoosesTheCaseAndPlotsTheView)
{
    ASSERT_EQ(S().views[0].ViewResultCase, -1);
    // The item finds no case in the view and asks for one.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<loadsforms::FrmSELCASE*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->lstCASEREC->setCurrentRow(0);
        d->cmdSELCASE->click();
    });
    mdi->Action(Indexed(shell::kFeContourItems, 0))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(S().views[0].ViewResultCase, 1);
    EXPECT_EQ(S().views[0].ViewPlotKind, 20);
    EXPECT_EQ(S().plot.LastPlotCaption.rfind("StressSx-Direct Top   Max =6.00 MPa (E4)", 0), 0u)
        << S().plot.LastPlotCaption;
    EXPECT_EQ(mdi->Action(Indexed(shell::kFeContourItems, 8))->text(), "S3-Principle");
    EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages().front();

    if (const char* shot = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        results_testing::SaveWindowShot(mdi.get(), {}, shot, "fe_contours_window.png");
    }
}

}  // namespace
