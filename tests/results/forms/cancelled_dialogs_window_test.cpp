// Dialogs closed or cancelled in the Output/Results task of the main window,
// offscreen, on the portal frame with a processed case (and its two modes):
// a cancelled chooser or case-set dialog leaves nothing that stops the plot
// items, and a plot dialog closed without its main button changes nothing.
// The commands that need a case say so when there is none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <string>

#include "app/loads/forms/frm_lcomb.h"
#include "app/loads/forms/frm_resset.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/results/forms/inspection_windows.h"
#include "app/results/forms/result_plot_dialogs.h"
#include "app/results/plot_commands.h"
#include "app/results/results_file.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/result_menus.h"
#include "app/shell/view_menus.h"
#include "tests/results/forms/processed_window.h"
#include "tests/results/results_fixture.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/when_shown.h"

namespace {

using shell::Indexed;

class CancelledDialogs : public results_testing::PortalWindow {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenPortal();
        files = std::make_unique<results_testing::Generated>(
            std::vector<std::pair<int, std::string>>{
                {3, results_testing::CountsOf(mdiStore) + " --nsp --modal 2"}},
            user, "portal");
        ASSERT_EQ(files->status, 0);
        Trigger(Indexed("mnuTASK", 5));
    }
    void OpenCase()
    {
        results_testing::OpenProcessedCase(*mdi, 0);
        ASSERT_EQ(View().ViewResultCase, 3);
    }
    views::ViewRecord& View() { return S().views.at(std::size_t(S().CurView)); }
    // Plots > Moment, from the geometry alone: true when it drew the diagrams.
    bool MomentDrawn()
    {
        Trigger(Indexed("mnuPersist", 1));  // "Basic Geometry"
        S().store.view.ResultsShown = 0;
        Trigger(Indexed("mnuPLOT", 3));
        return View().ViewPlotKind == 3 && S().store.view.ResultsShown == 2;
    }
    // Escape on a time plot settings dialog once it waits.
    [[nodiscard]] static when_shown::Watch EscapeTimePlot()
    {
        return when_shown::WhenModal<resultsforms::FrmTimePlot>(
            [](resultsforms::FrmTimePlot& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    }
};

TEST_F(CancelledDialogs, PlotItemsDrawTheViewsCaseAfterAnyCancelledDialog)
{
    OpenCase();
    ASSERT_TRUE(MomentDrawn());
    const struct {
        const char* what;
        std::function<void()> cancel;
    } rows[] = {
        {"File > Open Proc. Results, Cancel",
         [this] {
             const auto w = when_shown::WhenModal<loadsforms::FrmSELCASE>(
                 [](loadsforms::FrmSELCASE& d) { d.cmdSELQUIT->click(); });
             Trigger(shell::kOpen);
         }},
        {"Comb > Create Case Comb, Close",
         [this] {
             const auto w = when_shown::WhenModal<loadsforms::FrmLCOMB>(
                 [](loadsforms::FrmLCOMB& d) { d.Command3->click(); });
             Trigger(Indexed(shell::kCombItem, 0));
         }},
        {"Comb > Create Results SET, Escape",
         [this] {
             const auto w = when_shown::WhenModal<loadsforms::FrmRESSET>(
                 [](loadsforms::FrmRESSET& d) { QTest::keyClick(&d, Qt::Key_Escape); });
             Trigger(Indexed(shell::kCombItem, 2));
         }},
        {"Group > Open Group SET, No Files Exist",
         [this] {
             // The groups are cleared over all elements at once, then the
             // chooser finds no group SET.
             mdiStore.input.SelectMode = shell::kSelectAll;
             const auto w =
                 when_shown::WhenModal<loadsforms::FrmSELCASE>([](loadsforms::FrmSELCASE& d) { d.close(); });
             Trigger(Indexed(shell::kGroupSet, 0));
             ASSERT_FALSE(prompter.Messages().empty());
             EXPECT_EQ(prompter.Messages().back(), "No Files Exist");
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        r.cancel();
        EXPECT_EQ(S().DialogMode, -1);  // what the cancelled dialog leaves behind
        EXPECT_EQ(View().ViewResultCase, 3);
        EXPECT_TRUE(MomentDrawn());
        // The reaction vectors too.
        Trigger(Indexed(shell::kReactionVectorItems, 6));
        EXPECT_EQ(View().ViewPlotKind, 12);
    }
}

TEST_F(CancelledDialogs, UnityRatioDialogCancelledLeavesThePlot)
{
    OpenCase();
    ASSERT_TRUE(MomentDrawn());
    const std::string caption = S().plot.LastPlotCaption;
    {
        const auto w = when_shown::WhenModal<resultsforms::FrmURPLOT>(
            [](resultsforms::FrmURPLOT& d) { d.cmdCANCEL->click(); });
        Trigger(shell::kUnityRatioPlot);
    }
    EXPECT_EQ(View().ViewPlotKind, 3);
    EXPECT_EQ(S().store.view.ResultsShown, 2);
    EXPECT_EQ(S().plot.LastPlotCaption, caption);
    EXPECT_EQ(S().plot.LastPlotCaption.find("Max =0.0(E0"), std::string::npos);
}

TEST_F(CancelledDialogs, TimePlotSettingsEscapedRunNothing)
{
    for (const bool withCase : {false, true}) {
        SCOPED_TRACE(withCase);
        if (withCase) {
            OpenCase();
        }
        const int told = int(prompter.Messages().size());
        const std::int16_t shownCase = View().ViewResultCase;
        for (const std::string& item : {Indexed(shell::kTimeItems, 0), Indexed(shell::kTimeItems, 1),
                                        std::string(shell::kAnimateResults)}) {
            SCOPED_TRACE(item);
            const auto w = EscapeTimePlot();
            Trigger(item);
        }
        EXPECT_EQ(int(prompter.Messages().size()), told);
        EXPECT_EQ(View().ViewResultCase, shownCase);
        EXPECT_EQ(mdiStore.NodeMark.Hi(), -1);
    }
}

TEST_F(CancelledDialogs, ScanOnAModeShapeStepsTheModesAndKeepsTheCase)
{
    OpenCase();
    prompter.QueueText("3");
    prompter.QueueText("1");
    Trigger(Indexed("mnuPLOTD", 1));
    ASSERT_EQ(View().ViewPlotKind, 10);
    ASSERT_EQ(S().ModeNumber, 1);
    {
        // Two frames a pass, one pass, at full speed.
        const auto w = when_shown::WhenModal<resultsforms::FrmTimePlot>([](resultsforms::FrmTimePlot& d) {
            d.txtCase[0]->setText("2");
            d.txtCase[1]->setText("1");
            d.Slider1[1]->setValue(100);
            d.Command1->click();
        });
        Trigger(shell::kAnimateResults);
    }
    EXPECT_EQ(View().ViewResultCase, 3);
    EXPECT_EQ(View().ViewPlotKind, 10);
    EXPECT_EQ(S().ModeNumber, 1);
}

TEST_F(CancelledDialogs, CommandsThatNeedACaseSaySo)
{
    // Animate Displacements on a view without a case: told, no check mark, no animation.
    const std::size_t told = prompter.Messages().size();
    Trigger(shell::kAnimateDisplacements);
    ASSERT_EQ(prompter.Messages().size(), told + 1);
    EXPECT_EQ(prompter.Messages().back(), results::kNoResultCase);
    EXPECT_FALSE(mdi->Action(shell::kAnimateDisplacements)->isChecked());
    EXPECT_EQ(mdiStore.view.AnimSign, -1);

    // Insp > Deflections, Forces, Reactions: "Add to List" without a case is told.
    for (int item : {1, 2, 6}) {
        SCOPED_TRACE(item);
        Trigger(Indexed("mnuRESHOW", item));
        resultsforms::InspectionWindow* w = mdi->inspection().Window(
            item == 2 ? resultsforms::InspectionKind::Result1 : resultsforms::InspectionKind::Result2);
        ASSERT_NE(w, nullptr);
        w->txtNODE->setText("1");
        const std::size_t before = prompter.Messages().size();
        QTest::mouseClick(w->AddToList, Qt::LeftButton);
        ASSERT_EQ(prompter.Messages().size(), before + 1);
        EXPECT_EQ(prompter.Messages().back(), results::kNoResultCase);
        EXPECT_EQ(w->List1->count(), 0);
    }

    // With the case: a node without a reaction is told; a supported one listed.
    OpenCase();
    Trigger(Indexed("mnuRESHOW", 6));
    resultsforms::InspectionWindow* w = mdi->inspection().Window(resultsforms::InspectionKind::Result2);
    // The first node with a restraint and the first without one.
    int free = 0, held = 0;
    for (int n = mdiStore.NodeCount; n >= 1; --n) {
        bool restrained = false;
        for (int k = 1; k <= mdiStore.RestCount; ++k) {
            restrained = restrained || mdiStore.RestNode[k] == n;
        }
        (restrained ? held : free) = n;
    }
    ASSERT_GT(free, 0);
    ASSERT_GT(held, 0);
    w->txtNODE->setText(QString::number(free));
    const std::size_t before = prompter.Messages().size();
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    ASSERT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_EQ(prompter.Messages().back(), "Node " + std::to_string(free) + " has no reaction");
    EXPECT_EQ(w->List1->count(), 0);
    w->txtNODE->setText(QString::number(held));
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_EQ(w->List1->count(), 1);
}

TEST_F(CancelledDialogs, OpeningACaseClearsWhatAStepPastTheFirstSaid)
{
    OpenCase();
    mdi->resultPlot().Commands().ResultScan(0);
    ASSERT_EQ(S().StatusPrompt, "No result case below 3");
    OpenCase();
    EXPECT_EQ(S().StatusPrompt, "");
}

}  // namespace
