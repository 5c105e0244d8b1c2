// The load-case commands of the main window, offscreen, on the example model
// in the Load Definition task: every one of them now opens its dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include "app/loads/combinations.h"
#include "app/loads/forms/frm_lcomb.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/loads/load_case_file.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "common/model_names.h"
#include "tests/ui/when_shown.h"
#include "ui/painter_canvas.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

using shell::Indexed;

class LoadCommands : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenFrameExample();
        Trigger(Indexed("mnuTASK", 2));
        S().services.Forms["frmTEMP"] = [this] { ++totalsShown; };
    }
    // Triggers an item and answers the modal dialog it opens with `answer`;
    // the title of that dialog, empty when none opened.
    std::string TriggerModal(const std::string& name, std::function<void(QWidget*)> answer)
    {
        std::string title;
        const auto watch = when_shown::IfModal<QDialog>([&title, answer](QDialog& d) {
            title = d.windowTitle().toStdString();
            answer(&d);
        });
        Trigger(name);
        return title;
    }
    shell::Session& S() { return mdi->session(); }

    int totalsShown = 0;
};

TEST_F(LoadCommands, OpenSaveDeleteAndMergeReachTheSelection)
{
    auto cancel = [](QWidget* w) { qobject_cast<loadsforms::FrmSELCASE*>(w)->cmdSELQUIT->click(); };
    EXPECT_EQ(TriggerModal(shell::kSave, cancel), "Save Load Case");
    EXPECT_EQ(TriggerModal(shell::kOpen, cancel), "Retrieve Load Case");
    EXPECT_EQ(TriggerModal(Indexed(shell::kMergeLoadsItem, 0), cancel), "Retrieve Load Case");
    EXPECT_EQ(S().loads.LoadMergeMode, 1);

    // Save case 1 from the dialog: the totals dialog shows once.
    EXPECT_EQ(TriggerModal(shell::kSave,
                           [](QWidget* w) {
                               auto* d = qobject_cast<loadsforms::FrmSELCASE*>(w);
                               d->txtCase->setText("1");
                               d->txtCASETIT->setText("First");
                               d->cmdSELCASE->click();
                           }),
              "Save Load Case");
    EXPECT_EQ(totalsShown, 1);
    EXPECT_EQ(mdiStore.LoadCaseNo, 1);
    EXPECT_TRUE(fs::exists(mdiStore.ModelPath + ".L1"));
    EXPECT_EQ(TriggerModal(shell::kDeleteModel, cancel), "Delete Load Case");
}

TEST_F(LoadCommands, MergeWithCommentNeedsACaseFirst)
{
    prompter.QueueAnswer(common::Answer::Ok);
    EXPECT_EQ(TriggerModal(Indexed(shell::kMergeLoadsItem, 2), [](QWidget* w) { w->close(); }), "");
    EXPECT_EQ(prompter.Messages().back(), "Use Save Loads command first");
}

TEST_F(LoadCommands, SumShowsCaptionAndTotalsOnce)
{
    const std::size_t before = prompter.Messages().size();
    Trigger(shell::kLoadSum);
    EXPECT_EQ(totalsShown, 1);
    EXPECT_EQ(mdiStore.EntityLabelTitle.rfind("Total Visible Loads Fx=", 0), 0u) << mdiStore.EntityLabelTitle;
    EXPECT_EQ(prompter.Messages().size(), before);
}

TEST_F(LoadCommands, GravityAndCombinationItems)
{
    EXPECT_EQ(TriggerModal("mnuGRAV", [](QWidget* w) { w->close(); }), "Gravitational Constants");
    // Closed without OK: nothing stored, nothing marked.
    EXPECT_EQ(mdiStore.ModelModified, 0);
    // A cancelled selection opens no combination dialog.
    S().services.Forms["frmLCOMB"] = [this] { ++totalsShown; };
    TriggerModal(Indexed(shell::kCombItem, 1), [](QWidget* w) { w->close(); });
    EXPECT_EQ(totalsShown, 0);
    EXPECT_EQ(S().DialogMode, -1);
}

// "Edit/Delete Case Comb" on a combination whose file has gone: the failure
// is shown and the combination held before stays current with its members
// (were it shown empty, a Save would write its file short).
TEST_F(LoadCommands, EditedCombinationWithoutAFileKeepsTheOneHeldWithItsMembers)
{
    loads::LoadContext& ctx = mdi->loadContext();
    loads::LoadSession& ses = S().loads;
    for (const int n : {1, 3}) {
        ses.CurComb = std::to_string(n);
        ses.CurCombTitle = n == 1 ? "Pair" : "Gone";
        ses.CombCount = 2;
        mdiStore.CombCases.Resize(0, 2);
        mdiStore.CombFactors.Resize(0, 2);
        mdiStore.CombCases[1] = 1, mdiStore.CombCases[2] = 2;
        mdiStore.CombFactors[1] = 1, mdiStore.CombFactors[2] = 2;
        ses.CurNamedSet = loads::FreeNamedSet();
        ses.CurNamedSet.Flags[1] = 1;
        ses.CurNamedSet.Description = ses.CurCombTitle;
        ASSERT_TRUE(loads::CombinationFile(ctx, 0));
    }
    ASSERT_TRUE(fs::remove(common::CaseFile(mdiStore.ModelPath, ".C", 3)));
    // Combination 1 is the one held.
    ses.CurComb = "1";
    ASSERT_TRUE(loads::CombinationFile(ctx, 1));
    ASSERT_EQ(ses.CombCount, 2);

    int members = -1;
    QString title = QStringLiteral("unseen");
    // The combination dialog opens once the selection has closed.
    const auto combination = when_shown::WhenModal<loadsforms::FrmLCOMB>([&](loadsforms::FrmLCOMB& d) {
        members = d.lstLCOMB->count();
        title = d.Label3->text();
        d.Command3->click();
    });
    const std::string selection = TriggerModal(Indexed(shell::kCombItem, 1), [](QWidget* w) {
        auto* d = qobject_cast<loadsforms::FrmSELCASE*>(w);
        ASSERT_NE(d, nullptr);
        d->txtCase->setText("3");
        d->cmdSELCASE->click();
    });
    EXPECT_FALSE(selection.empty());
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().back(), "Combination DOES not Exist");
    EXPECT_EQ(ses.CurComb, "1");
    EXPECT_EQ(members, 2);
    EXPECT_EQ(title, QStringLiteral("Pair"));
    EXPECT_EQ(ses.CombCount, 2);
}

TEST_F(LoadCommands, CaseArrowsStepThroughTheCases)
{
    for (int n : {2, 5}) {
        mdiStore.LoadCaseText = std::to_string(n);
        mdiStore.LoadDesc = "Case";
        loads::WriteLoadCase(mdiStore, S().loads);
    }
    mdiStore.LoadCaseText = "2";
    mdiStore.LoadCaseNo = 2;
    auto* up = mdi->findChild<QToolButton*>("UpDown4.Up");
    ASSERT_NE(up, nullptr);
    up->click();
    EXPECT_EQ(mdiStore.LoadCaseNo, 5);
    mdi->findChild<QToolButton*>("UpDown4.Down")->click();
    EXPECT_EQ(mdiStore.LoadCaseNo, 2);
}

}  // namespace
}  // namespace shelltest
