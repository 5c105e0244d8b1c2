// The design dialogs and the design list offscreen: the display form of the
// values against the values stored, Enter, Select over all elements with the
// "Accept Changes" answer, the label box, and the list's pages and Edit.
#include "app/results/forms/design_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdlib>

#include "app/shell/file_commands.h"
#include "design_fixture.h"
#include "tests/ui/layout_check.h"

namespace designtest {
namespace {

using resultsforms::DesignKind;
using resultsforms::FrmDesignList;
using resultsforms::FrmDesignParams;

using DesignDialogs = DesignFixture;

TEST_F(DesignDialogs, ValuesAreShownAndStoredAsTyped)
{
    FrmDesignParams dlg(*session, DesignKind::Member, nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Member Design Parameters"));
    ASSERT_EQ(dlg.txtNODCORD.size(), 5u);
    struct Case {
        const char* typed;
        const char* shown;
        float stored;
    };
    const Case cases[] = {
        {"3.14159", "3.14159", 3.14159f},
        {"23456", "23456", 23456.0f},
        {"7", "7.0", 7.0f},
        {"abc", "0.0", 0.0f},
        {"0.0254", "0.0254", 0.0254f},
    };
    // A length box: the factor boxes refuse 23456.
    for (const Case& c : cases) {
        dlg.txtNODCORD[0]->SetProgramText(QString::fromLatin1(c.typed));
        dlg.txtNODCORD[0]->Commit();  // the box is left
        EXPECT_EQ(dlg.txtNODCORD[0]->text(), QString::fromLatin1(c.shown)) << c.typed;
        // A second SetDef (Enter after the box was left) keeps the typed value.
        std::array<float, 11> reals{};
        EXPECT_EQ(dlg.SetDef(reals), "");
        EXPECT_FLOAT_EQ(reals[1], c.stored) << c.typed;
    }
}

TEST_F(DesignDialogs, EnterStoresTheNonZeroValuesOnTheTypedElement)
{
    store.MemEffLy[2] = 9;
    FrmDesignParams dlg(*session, DesignKind::Member, nullptr);
    dlg.show();
    dlg.txtNODE->setText(QStringLiteral("2"));
    const char* values[] = {"3", "0", "0", "0", "2"};
    for (int i = 0; i < 5; ++i) {
        dlg.txtNODCORD[std::size_t(i)]->setText(QString::fromLatin1(values[i]));
    }
    int redrawn = 0;
    session->services.ViewCommand = [&redrawn](std::int16_t code) { redrawn += code == 0 ? 1 : 0; };
    QTest::mouseClick(dlg.Command2, Qt::LeftButton);
    EXPECT_EQ(redrawn, 1);  // the designed member is marked at once
    EXPECT_FLOAT_EQ(store.MemEffLx[2], 3);
    EXPECT_FLOAT_EQ(store.MemEffLy[2], 9);
    EXPECT_FLOAT_EQ(store.MemLlb[2], 2);
    EXPECT_EQ(store.MemberDesignFlag[2], 1);
    EXPECT_EQ(session->MemberDesignDirty, 1);
    EXPECT_EQ(store.MemberDesignFlag[1], 0);
}

// Values held as -0 (a factor, a can thickness), shown and entered with
// nothing changed, stay the same bits and mark nothing.
TEST_F(DesignDialogs, EnterOnValuesHeldAsMinusZeroStoresNothingNew)
{
    store.MemEffLx[2] = 4, store.MemKx[2] = -0.0f, store.MemberDesignFlag[2] = 1;
    store.JointCanData(1, 3) = 0.5f, store.JointCanData(2, 3) = -0.0f, store.JointCanFlag[3] = 1;
    for (const DesignKind kind : {DesignKind::Member, DesignKind::Joint}) {
        session->DialogResult = kind == DesignKind::Member ? 2 : 3;
        FrmDesignParams dlg(*session, kind, nullptr);
        dlg.show();
        QTest::mouseClick(dlg.Command2, Qt::LeftButton);
        dlg.close();
    }
    EXPECT_TRUE(store.MemKx[2] == 0 && std::signbit(store.MemKx[2]));
    EXPECT_TRUE(store.JointCanData(2, 3) == 0 && std::signbit(store.JointCanData(2, 3)));
    EXPECT_EQ(session->MemberDesignDirty, 0);
    EXPECT_EQ(session->JointDesignDirty, 0);
}

// Choosing the Design Parameters task while it is chosen keeps the data
// entered, and Save writes them.
TEST_F(DesignDialogs, DesignDataSurviveTheTaskChosenAgainAndAreSaved)
{
    {
        FrmDesignParams dlg(*session, DesignKind::Member, nullptr);
        dlg.show();
        dlg.txtNODE->setText(QStringLiteral("1"));
        const char* values[] = {"3", "1", "3", "1", "3"};
        for (int i = 0; i < 5; ++i) {
            dlg.txtNODCORD[std::size_t(i)]->setText(QString::fromLatin1(values[i]));
        }
        QTest::mouseClick(dlg.Command2, Qt::LeftButton);
        dlg.close();
    }
    ASSERT_EQ(store.MemberDesignFlag[1], 1);
    const std::size_t said = prompter.Log().size();
    ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskDesignParameters));
    EXPECT_FLOAT_EQ(store.MemEffLx[1], 3);
    EXPECT_FLOAT_EQ(store.MemLlb[1], 3);
    EXPECT_EQ(store.MemberDesignFlag[1], 1);
    EXPECT_EQ(prompter.Log().size(), said);  // nothing asked, nothing said

    prompter.QueueAnswer(common::Answer::Ok);
    ASSERT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    store.EraseDesignArrays();
    store.AllocDesignArrays();
    session->services.ReadMemberDesignFile();
    EXPECT_FLOAT_EQ(store.MemEffLx[1], 3);
    EXPECT_FLOAT_EQ(store.MemKx[1], 1);
    EXPECT_FLOAT_EQ(store.MemLlb[1], 3);
    EXPECT_EQ(store.MemberDesignFlag[1], 1);
}

TEST_F(DesignDialogs, SelectAllStoresAfterAcceptChangesOnly)
{
    store.input.SelectMode = 6;
    FrmDesignParams dlg(*session, DesignKind::Joint, nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Tubular Joint Can Data"));
    dlg.show();
    const char* values[] = {"0.02", "0.4", "0", "0.5"};  // Wall N1, OD N1, Wall N2, OD N2
    for (int i = 0; i < 4; ++i) {
        dlg.txtNODCORD[std::size_t(i)]->setText(QString::fromLatin1(values[i]));
    }
    prompter.QueueAnswer(common::Answer::Cancel);
    QTest::mouseClick(dlg.Command3, Qt::LeftButton);
    EXPECT_TRUE(Asked("Accept Changes"));
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(store.JointCanFlag[e], 0) << e;
    }
    QTest::mouseClick(dlg.Command3, Qt::LeftButton);  // answered OK
    for (int e = 1; e <= 3; ++e) {
        EXPECT_FLOAT_EQ(store.JointCanData(1, e), 0.02f) << e;
        EXPECT_FLOAT_EQ(store.JointCanData(3, e), 0.4f) << e;
        EXPECT_FLOAT_EQ(store.JointCanData(4, e), 0.5f) << e;
        EXPECT_EQ(store.JointCanData(2, e), 0.0f) << e;
    }
    EXPECT_EQ(session->GenTask, results::kTaskStoreCanData);
    dlg.close();
    EXPECT_EQ(session->GenTask, 0);  // closing disarms the operation
}

TEST_F(DesignDialogs, LabelBoxShowsStoredValuesAndRefusesALabelBeyondTheElements)
{
    store.MemLlb[3] = 7;
    store.MemKx[3] = 0.7f;
    store.MemEffLx[3] = 45.12346f;
    store.MemberDesignFlag[3] = 1;
    FrmDesignParams dlg(*session, DesignKind::Member, nullptr);
    dlg.show();
    dlg.txtNODE->setFocus();
    const QString shownFirst = dlg.txtNODCORD[4]->text();
    dlg.txtNODE->selectAll();
    QTest::keyClicks(dlg.txtNODE, "3");
    EXPECT_EQ(dlg.txtNODE->text(), QStringLiteral(" 3"));
    EXPECT_EQ(dlg.txtNODCORD[4]->text(), QStringLiteral(" 7"));
    // A stored single by its shortest text that reads back to it.
    EXPECT_EQ(dlg.txtNODCORD[1]->text(), QStringLiteral(" .7"));
    EXPECT_EQ(dlg.txtNODCORD[0]->text(), QStringLiteral(" 45.12346"));
    EXPECT_EQ(session->DialogResult, 3);

    dlg.txtNODE->selectAll();
    QTest::keyClicks(dlg.txtNODE, "9");
    // Element 3's values were not the user's: the boxes go back to what
    // they held before its label was typed.
    EXPECT_EQ(dlg.txtNODCORD[4]->text(), shownFirst);
    dlg.txtNODE->Commit();
    EXPECT_EQ(prompter.Messages().back(), "Label Out of Range");
    EXPECT_EQ(dlg.txtNODE->text(), QStringLiteral("0"));
}

// Ctrl+A in the label box selects the label it shows: the label typed next
// replaces it, even as the box is rewritten when each key is let go.
TEST_F(DesignDialogs, CtrlAInTheLabelBoxSelectsTheLabelShown)
{
    // Elements 1 and 2 hold parameters: the window shows them, rewriting
    // the label box as each key is let go.
    for (const int e : {1, 2}) {
        ASSERT_TRUE(session->store.MemberDesignFlag.InRange(e));
        session->store.MemberDesignFlag[e] = 1;
    }
    FrmDesignParams dlg(*session, DesignKind::Member, nullptr);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.txtNODE->setFocus();
    dlg.txtNODE->selectAll();
    QTest::keyClicks(dlg.txtNODE, "1");
    ASSERT_EQ(dlg.txtNODE->text(), QStringLiteral(" 1"));
    QTest::keyClick(dlg.txtNODE, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg.txtNODE, "2");
    EXPECT_EQ(dlg.txtNODE->text(), QStringLiteral(" 2"));
    EXPECT_EQ(session->DialogResult, 2);
}

TEST_F(DesignDialogs, ListPagesAndEdit)
{
    store.MemEffLx[2] = 3;
    store.MemKx[2] = 1;
    store.MemEffLy[2] = 3;
    store.MemKy[2] = 1;
    store.MemLlb[2] = 2.5f;
    store.MemberDesignFlag[2] = 1;
    session->DialogMode = 1;
    resultsforms::DesignWindows windows(*session, nullptr);
    FrmDesignList* list = windows.ShowList();
    ASSERT_EQ(list->lstVLIST->count(), 3);
    EXPECT_EQ(list->lstVLIST->item(0)->text(), QStringLiteral("1    "));
    EXPECT_EQ(list->lstVLIST->item(1)->text(),
              QStringLiteral("2        3.000    1.000    3.000    1.000    2.500"));
    EXPECT_EQ(list->VScroll1->minimum(), 1);
    EXPECT_EQ(list->VScroll1->maximum(), 3);

    const std::size_t shown = prompter.Log().size();
    session->DialogResult = 0;
    QTest::mouseClick(list->Command1[1], Qt::LeftButton);  // no line selected: nothing
    EXPECT_EQ(prompter.Log().size(), shown);
    EXPECT_EQ(session->DialogResult, 0);
    list->lstVLIST->setCurrentRow(1);
    QTest::mouseClick(list->Command1[1], Qt::LeftButton);
    EXPECT_EQ(session->DialogResult, 2);
    FrmDesignParams* dlg = windows.ShowParams(DesignKind::Member);
    EXPECT_EQ(dlg->txtNODE->text(), QStringLiteral(" 2"));
    EXPECT_EQ(dlg->txtNODCORD[4]->text(), QStringLiteral(" 2.5"));
    dlg->close();
    list->close();

    // A model without elements: an empty list whose Edit does nothing.
    store.ElementCount = 0;
    FrmDesignList* empty = windows.ShowList();
    EXPECT_EQ(empty->lstVLIST->count(), 0);
    QTest::mouseClick(empty->Command1[1], Qt::LeftButton);
    store.ElementCount = 3;
}

TEST_F(DesignDialogs, ListTitleAndHeadingsOverTheirValues)
{
    store.MemEffLx[2] = 3;
    store.MemKx[2] = 1;
    store.MemEffLy[2] = 4;
    store.MemKy[2] = 0.8f;
    store.MemLlb[2] = 2.5f;
    store.MemberDesignFlag[2] = 1;
    // Wall and diameter at the first node, then at the second.
    store.JointCanData(1, 2) = 0.025f;
    store.JointCanData(3, 2) = 0.5f;
    store.JointCanData(2, 2) = 0.03f;
    store.JointCanData(4, 2) = 0.6f;
    store.JointCanFlag[2] = 1;
    struct Case {
        std::int16_t mode;
        const char* title;
        std::vector<std::string> headings;
    };
    const Case cases[] = {
        {1,
         "Member Design Data",
         {"Elem > 2", "Lz > 3.000", "Kz > 1.000", "Ly > 4.000", "Ky > 0.800", "Llb > 2.500"}},
        {0,
         "Tubular Joint Can Data",
         {"Elem > 2", "Wall N1 > 0.0250", "OD N1 > 0.5000", "Wall N2 > 0.0300", "OD N2 > 0.6000"}},
    };
    resultsforms::DesignWindows windows(*session, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        session->DialogMode = c.mode;
        FrmDesignList* list = windows.ShowList();
        QApplication::processEvents();
        EXPECT_EQ(list->windowTitle().toStdString(), c.title);
        EXPECT_EQ(layout_check::HeadingsOverRow(list->Label1, list->lstVLIST, 1), c.headings);
        EXPECT_EQ(layout_check::LayoutFaults(*list), std::vector<std::string>{});
        if (const char* dir = std::getenv("KESTRAV_GRAB_DIR")) {
            list->grab().save(QString::fromLocal8Bit(dir) + "/design_list_" + QString::number(c.mode) +
                              ".png");
        }
        list->close();
    }
}

}  // namespace
}  // namespace designtest
