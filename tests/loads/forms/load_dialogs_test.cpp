// The selection, totals and gravity dialogs offscreen: set the widgets, press
// the buttons, check the store and the files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../load_fixture.h"
#include "app/loads/forms/frm_selcase.h"
#include "app/loads/forms/frm_totals.h"
#include "app/model/files/named_sets.h"
#include "form_test_support.h"
#include "tests/ui/layout_check.h"
#include "ui/cp1252.h"
#include "ui/painter_canvas.h"

namespace {

using loads_test::LoadFixture;

void Grab(QWidget& w, const char* file)
{
    loads_test::GrabDialog(w, file);
}

class LoadDialogs : public loads_test::SelectionFixture {
protected:
    LoadDialogs() { ui::EnsureApplication(); }
    void Entry(int n, const std::string& description)
    {
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        r.Description = description;
        loads::WriteNamedSet(store.ModelPath, loads::kLoadCaseIndex, n, r);
    }
    // Case 1 "Dead load" saved, and the dialog to come in save mode.
    void DeadLoadSaved()
    {
        Entry(1, "Dead load");
        WriteLines(".L1", {"LDESC,Dead load"});
        dialogMode = 3;
    }
    // The dialog shown and active, its case box taking the keys.
    static bool Active(loadsforms::FrmSELCASE& d)
    {
        d.show();
        d.activateWindow();
        return QTest::qWaitForWindowActive(&d);
    }
};

TEST_F(LoadDialogs, SelectionBoxesAndList)
{
    store.MaxNamedSets = 500;
    Entry(3, "Dead load");
    Entry(12, "Wind");
    dialogMode = 2;
    loadsforms::FrmSELCASE d(env, nullptr);
    EXPECT_EQ(d.windowTitle(), "Retrieve Load Case");
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    ASSERT_EQ(d.lstCASEREC->count(), 2);
    EXPECT_EQ(d.lstCASEREC->item(0)->text(), QString("3     Dead load") + QString(41, ' '));
    EXPECT_EQ(d.txtCase->text(), "3");
    EXPECT_FALSE(d.cmdSELDEL->isEnabled());

    // A click fills both boxes, the description with its trailing blanks.
    QTest::mouseClick(d.lstCASEREC->viewport(), Qt::LeftButton, {},
                      d.lstCASEREC->visualItemRect(d.lstCASEREC->item(1)).center());
    EXPECT_EQ(d.txtCase->text(), "12");
    EXPECT_EQ(d.txtCASETIT->text(), QString("Wind") + QString(46, ' '));

    // The number box: a letter refuses the value whole (never read as 500);
    // 500 stands, 501 is out of range.
    Grab(d, "frmSELCASE.png");
    d.txtCase->setFocus();
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "5a0b0");
    EXPECT_EQ(d.txtCase->text(), "5a0b0");
    QSignalSpy refused(d.txtCase, &ui::NumberBox::Refused);
    EXPECT_FALSE(d.txtCase->Commit());
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), "\"Load case number\" must be a whole number");
    EXPECT_EQ(d.txtCase->text(), "12");
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "500");
    d.txtCase->Commit();
    EXPECT_EQ(d.txtCase->text(), "500");
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "501");
    d.txtCase->Commit();
    EXPECT_EQ(d.txtCase->text(), "0");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Case Out of Range"});
    // A comma typed into the description becomes a semicolon.
    d.txtCASETIT->selectAll();
    QTest::keyClicks(d.txtCASETIT, "a,b");
    EXPECT_EQ(d.txtCASETIT->text(), "a;b");
    d.close();

    // The number box is named by the kind of set asked for, so that its
    // refusal says which.
    for (const auto& [mode, name] : {std::pair{1, "Group SET number"}, std::pair{6, "Combination number"}}) {
        dialogMode = std::int16_t(mode);
        loadsforms::FrmSELCASE other(env, nullptr);
        EXPECT_EQ(other.txtCase->accessibleName().toStdString(), name);
        other.close();
    }
}

TEST_F(LoadDialogs, EmptyListingReportsAndClosesItself)
{
    for (std::int16_t mode : {4, 8, 16}) {
        SCOPED_TRACE(mode);
        dialogMode = mode;
        loadsforms::FrmSELCASE d(env, nullptr);
        if (mode == 16) {
            EXPECT_EQ(d.windowTitle(), "SELCASE");
        }
        EXPECT_EQ(d.exec(), QDialog::Rejected);  // closed by its timer
        EXPECT_EQ(dialogMode, -1);
        // Processed results of a model never solved: what is missing, and
        // no placeholder.
        const std::string said = prompter.Messages().back();
        EXPECT_EQ(said.substr(0, said.find('\n')), "No Files Exist");
        EXPECT_EQ(said.find("run the analysis first") != std::string::npos, mode == 8) << said;
        EXPECT_EQ(said.find('<'), std::string::npos) << said;
    }
}

TEST_F(LoadDialogs, DoubleClickAndDeleteFlows)
{
    Entry(1, "One");
    Entry(2, "Two");
    WriteLines(".L1", {"LDESC,One"});
    WriteLines(".L2", {"LDESC,Two"});
    // Mode 4: OK is disabled; a double click does the window's one action,
    // Delete, after its question (never nothing, unsaid).
    dialogMode = 4;
    {
        loadsforms::FrmSELCASE d(env, nullptr);
        EXPECT_FALSE(d.cmdSELCASE->isEnabled());
        prompter.QueueAnswer(common::Answer::No);
        emit d.lstCASEREC->itemDoubleClicked(d.lstCASEREC->item(0));
        ASSERT_FALSE(prompter.Log().empty());
        EXPECT_EQ(prompter.Log().back().text, "Delete Load case 1 (One) - Are you SURE");
        EXPECT_TRUE(std::filesystem::exists(File(".L1")));
        // A case that is not there is said so, and nothing is written.
        const std::string index = Read(File(".NSL"));
        d.txtCase->setText("7");
        d.cmdSELDEL->click();
        EXPECT_EQ(prompter.Messages().back(), "Load case 7 does not exist: nothing was deleted");
        EXPECT_EQ(Read(File(".NSL")), index);
        // Deleting the last line selects the new last line.
        d.lstCASEREC->setCurrentRow(1);
        prompter.QueueAnswer(common::Answer::Yes);
        d.cmdSELDEL->click();
        ASSERT_EQ(d.lstCASEREC->count(), 1);
        EXPECT_EQ(d.lstCASEREC->currentRow(), 0);
        EXPECT_EQ(d.txtCase->text(), "1");
        // The question, then what went.
        ASSERT_GE(prompter.Log().size(), 2u);
        EXPECT_EQ(prompter.Log()[prompter.Log().size() - 2].text, "Delete Load case 2 (Two) - Are you SURE");
        EXPECT_EQ(prompter.Log()[prompter.Log().size() - 2].title, "DELETE");
        EXPECT_EQ(prompter.Log().back().text.rfind("Load case", 0), 0u);
        // Deleting the only entry reports and closes.
        prompter.QueueAnswer(common::Answer::Yes);
        d.cmdSELDEL->click();
        EXPECT_EQ(d.exec(), QDialog::Rejected);
        EXPECT_EQ(dialogMode, -1);
        EXPECT_FALSE(std::filesystem::exists(File(".L1")));
    }
    // Mode 2: a double click presses OK, which reads the case.
    Entry(2, "Two");
    dialogMode = 2;
    loadsforms::FrmSELCASE d(env, nullptr);
    WriteLines(".L2", {"LDESC,Two"});
    QTimer::singleShot(0, [&d] { emit d.lstCASEREC->itemDoubleClicked(d.lstCASEREC->item(0)); });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(dialogMode, 2);
    EXPECT_EQ(store.LoadCaseNo, 2);
    EXPECT_EQ(store.LoadDesc, "Two");
}

TEST_F(LoadDialogs, DeleteLoadCaseNamesTheCaseTypedAndWhatUsesIt)
{
    Entry(1, "One");
    Entry(2, "Two");
    WriteLines(".L1", {"LDESC,One"});
    WriteLines(".L2", {"LDESC,Two"});
    // Combination 1 and results SET 3 list case 2, combination 2 case 1 only.
    const auto indexed = [this](const char* index, int n, const std::string& title) {
        loads::NamedSetRecord r = loads::FreeNamedSet();
        r.Flags[1] = 1;
        r.Description = title;
        loads::WriteNamedSet(store.ModelPath, index, n, r);
    };
    indexed(loads::kCombinationIndex, 1, "Dead + wind");
    WriteLines(".C1", {" 2 ", "1             1", "2             1.5", "Dead + wind"});
    indexed(loads::kCombinationIndex, 2, "Dead");
    WriteLines(".C2", {" 1 ", "1             1", "Dead"});
    indexed(loads::kResultSetIndex, 3, "");
    WriteLines(".Q3", {"Envelope", "2"});
    // A combination file the index does not list, which the combination
    // command opens all the same.
    WriteLines(".C7", {" 1 ", "2             1", "By hand"});
    const std::vector<std::string> kept = {".L1", ".L2", ".C1", ".C2", ".C7", ".Q3", ".NSL", ".NSC", ".NSS"};
    const auto folder = [&] {
        std::vector<std::string> bytes;
        for (const std::string& ext : kept) {
            bytes.push_back(std::filesystem::exists(File(ext)) ? Read(File(ext)) : "(none)");
        }
        return bytes;
    };
    const std::vector<std::string> before = folder();
    const std::string usedByTwo =
        "Delete Load case 2 (Two), which is used by:\nCombination 1 (Dead + wind)\nCombination 7\nResults SET 3\n\n"
        "They will list a case that does not exist.\nAre you SURE";
    dialogMode = 4;
    loadsforms::FrmSELCASE d(env, nullptr);
    ASSERT_TRUE(Active(d));
    EXPECT_EQ(d.txtCase->text(), "1");
    EXPECT_EQ(d.txtCASETIT->text().trimmed(), "One");
    // The description follows the number typed: the case of that number, or
    // nothing for a number the list does not hold.
    struct Typed {
        const char* keys;
        const char* shown;
    };
    for (const Typed& t : {Typed{"2", "Two"}, Typed{"9", ""}, Typed{"1", "One"}, Typed{"2", "Two"}}) {
        d.txtCase->setFocus();
        d.txtCase->selectAll();
        QTest::keyClicks(d.txtCase, t.keys);
        EXPECT_EQ(d.txtCASETIT->text().trimmed().toStdString(), t.shown) << t.keys;
    }
    Grab(d, "frmSELCASE_delete.png");
    // Typing into the description box changes nothing on disc; No leaves
    // every file, and the question names the case and what lists it.
    QTest::keyClicks(d.txtCASETIT, "typed");
    prompter.QueueAnswer(common::Answer::No);
    QTest::mouseClick(d.cmdSELDEL, Qt::LeftButton);
    ASSERT_FALSE(prompter.Log().empty());
    EXPECT_EQ(prompter.Log().back().text, usedByTwo);
    EXPECT_EQ(folder(), before);
    // Case 1: combination 2 and combination 1 list it.
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "1");
    prompter.QueueAnswer(common::Answer::No);
    QTest::mouseClick(d.cmdSELDEL, Qt::LeftButton);
    EXPECT_EQ(
        prompter.Log().back().text,
        "Delete Load case 1 (One), which is used by:\nCombination 1 (Dead + wind)\nCombination 2 (Dead)\n\n"
        "They will list a case that does not exist.\nAre you SURE");
    EXPECT_EQ(folder(), before);
    // Yes deletes case 2 alone: the combinations and the SET stay as written.
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "2");
    prompter.QueueAnswer(common::Answer::Yes);
    QTest::mouseClick(d.cmdSELDEL, Qt::LeftButton);
    EXPECT_EQ(prompter.Log()[prompter.Log().size() - 2].text, usedByTwo);
    EXPECT_FALSE(std::filesystem::exists(File(".L2")));
    const std::vector<std::string> after = folder();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] != ".L2" && kept[i] != ".NSL") {
            EXPECT_EQ(after[i], before[i]) << kept[i];
        }
    }
    EXPECT_EQ(d.lstCASEREC->count(), 1);
    // Cancel closes and changes nothing more.
    QTest::mouseClick(d.cmdSELQUIT, Qt::LeftButton);
    EXPECT_EQ(dialogMode, -1);
    EXPECT_EQ(folder(), after);
}

TEST_F(LoadDialogs, OkAndCancelGiveTheFocusBackToTheRequester)
{
    // A report window owned by the main window asks for a case; OK and
    // Cancel leave it in front with the focus, not the main window.
    Entry(2, "Two");
    WriteLines(".L2", {"LDESC,Two"});
    QWidget mainWindow;
    mainWindow.resize(600, 400);
    mainWindow.show();
    QWidget requester(&mainWindow, Qt::Tool);
    requester.resize(300, 200);
    requester.show();
    requester.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&requester));
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        dialogMode = 2;
        loadsforms::FrmSELCASE d(env, &mainWindow);
        QTimer::singleShot(0, [&d, ok] { (ok ? d.cmdSELCASE : d.cmdSELQUIT)->click(); });
        EXPECT_EQ(d.exec(), ok ? QDialog::Accepted : QDialog::Rejected);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &requester);
    }
}

TEST_F(LoadDialogs, SaveShowsTheTotalsDialogAndWritesTheEcho)
{
    store.NodeForceCount = 1;
    store.NodeForceNode[1] = 2;
    store.NodeForceValue(2, 1) = -5;
    env.ShowTotals = [this] {
        loadsforms::FrmTEMP t(store, session, nullptr);
        QTimer::singleShot(0, [&t] {
            t.Check1->setChecked(true);
            t.Command1->click();
        });
        t.exec();
    };
    dialogMode = 3;
    loadsforms::FrmSELCASE d(env, nullptr);
    QTimer::singleShot(0, [&d] {
        d.txtCase->setText("4");
        d.txtCASETIT->setText("Snow");
        d.cmdSELCASE->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_NE(Read(File(".L4")).find("LSUM, 0,-5, 0"), std::string::npos);
}

// Tab out of the description moves the focus into the list, which takes a
// current line of its own accord: the boxes keep what was typed, and OK
// saves the new case, not the first one listed.
TEST_F(LoadDialogs, TabIntoTheListKeepsTheTypedCase)
{
    DeadLoadSaved();
    loadsforms::FrmSELCASE d(env, nullptr);
    ASSERT_TRUE(Active(d));
    d.txtCase->setFocus();
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "2");
    QTest::keyClick(d.txtCase, Qt::Key_Tab);
    ASSERT_TRUE(d.txtCASETIT->hasFocus());
    d.txtCASETIT->setText(QStringLiteral("Snow"));
    QTest::keyClick(d.txtCASETIT, Qt::Key_Tab);
    ASSERT_TRUE(d.lstCASEREC->hasFocus());
    EXPECT_EQ(d.txtCase->text(), "2");
    EXPECT_EQ(d.txtCASETIT->text(), "Snow");

    d.cmdSELCASE->click();
    EXPECT_EQ(dialogMode, 3);
    EXPECT_EQ(loads::ReadNamedSet(store.ModelPath, loads::kLoadCaseIndex, 2).Description.substr(0, 4),
              "Snow");
    EXPECT_EQ(loads::ReadNamedSet(store.ModelPath, loads::kLoadCaseIndex, 1).Description.substr(0, 9),
              "Dead load");
    EXPECT_EQ(Read(File(".L1")), "LDESC,Dead load\r\n");
    EXPECT_TRUE(std::filesystem::exists(File(".L2")));

    // A line chosen with the keys still fills the boxes.
    loadsforms::FrmSELCASE again(env, nullptr);
    again.show();
    again.lstCASEREC->setFocus();
    again.txtCase->setText("7");
    QTest::keyClick(again.lstCASEREC, Qt::Key_Down);
    ASSERT_GE(again.lstCASEREC->currentRow(), 0);
    EXPECT_NE(again.txtCase->text(), "7");
}

// A case number refused as the click on a line of the list takes the focus
// from its box stops that click and the double click it begins: the boxes
// keep what they held, and nothing is asked or saved.
TEST_F(LoadDialogs, ARefusedCaseNumberStopsTheDoubleClickOnTheList)
{
    DeadLoadSaved();
    loadsforms::FrmSELCASE d(env, nullptr);
    ASSERT_TRUE(Active(d));
    const QString before = d.txtCase->text();
    d.txtCase->setFocus();
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "5-3");
    const std::size_t said = prompter.Log().size();
    const QPoint line = d.lstCASEREC->visualItemRect(d.lstCASEREC->item(0)).center();
    QTest::mouseClick(d.lstCASEREC->viewport(), Qt::LeftButton, {}, line);
    QTest::mouseDClick(d.lstCASEREC->viewport(), Qt::LeftButton, {}, line);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.txtCase->hasFocus());
    EXPECT_EQ(d.txtCase->text(), before);
    EXPECT_EQ(prompter.Log().size(), said);
    EXPECT_EQ(dialogMode, 3);
    EXPECT_EQ(Read(File(".L1")), "LDESC,Dead load\r\n");
    d.close();
}

TEST_F(LoadDialogs, TotalsTextsAndUnitsSwitch)
{
    loads::LoadTotals t;
    t.ScratchSingle = 12345.6f;
    t.LoadCentreFyX = 2.5f;
    EXPECT_EQ(loadsforms::TotalsTexts(t, 1, 0)[0], "12.346 kN");
    EXPECT_EQ(loadsforms::TotalsTexts(t, 1, 1)[0], "12.346 kips");
    EXPECT_EQ(loadsforms::TotalsTexts(t, 0, 0)[0], "1.235E04");
    EXPECT_EQ(loadsforms::TotalsTexts(t, 0, 0)[6], "2.5");

    session.Totals = t;
    store.view.LoadEngUnits = 1;
    session.DialogResult = 7;
    {
        loadsforms::FrmTEMP d(store, session, nullptr);
        EXPECT_EQ(d.lblFORCE[0]->text(), "12.346 kN");
        Grab(d, "frmTEMP.png");
        d.chkDISPSW->click();  // takes effect at the next showing
        EXPECT_EQ(store.view.LoadEngUnits, 0);
        EXPECT_EQ(d.lblFORCE[0]->text(), "12.346 kN");
        d.close();  // the window box leaves the hand-back value
        EXPECT_EQ(session.DialogResult, 7);
    }
    loadsforms::FrmTEMP again(store, session, nullptr);
    EXPECT_EQ(again.lblFORCE[0]->text(), "1.235E04");
    again.Command1->click();
    EXPECT_EQ(session.DialogResult, 0);
}

TEST_F(LoadDialogs, GravityStoresOnlyOnOk)
{
    store.AccelY = -9.81f;
    {
        loadsforms::FrmGRAV d(store, nullptr);
        EXPECT_EQ(d.txtNODCORD[1]->text(), "-9.81");
        d.txtNODCORD[0]->setText("3");
        d.cmdClose->click();
        EXPECT_EQ(store.AccelX, 0);
    }
    loadsforms::FrmGRAV d(store, nullptr);
    Grab(d, "frmGRAV.png");
    d.txtNODCORD[0]->setFocus();
    d.txtNODCORD[0]->selectAll();
    QTest::keyClicks(d.txtNODCORD[0], "1.5");
    d.txtNODCORD[2]->setFocus();
    d.txtNODCORD[2]->selectAll();
    QTest::keyClicks(d.txtNODCORD[2], "abc");
    d.txtNODCORD[2]->Commit();
    EXPECT_EQ(d.txtNODCORD[2]->text(), "0");
    // OK waits while "abc" stays on show, and acts once it is mended.
    EXPECT_EQ(d.txtNODCORD[2]->ShownText(), "abc");
    d.cmdOK->click();
    EXPECT_EQ(store.AccelX, 0);
    d.txtNODCORD[2]->selectAll();
    QTest::keyClicks(d.txtNODCORD[2], "0");
    d.cmdOK->click();
    EXPECT_FLOAT_EQ(store.AccelX, 1.5f);
    EXPECT_FLOAT_EQ(store.AccelY, -9.81f);
    EXPECT_FLOAT_EQ(store.AccelZ, 0);
}

}  // namespace
