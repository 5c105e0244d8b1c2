// The report windows offscreen: the output file viewer (listing, choosing,
// showing, finding, deleting with the index mark, printing through the report
// printer), the element properties window, the print settings and report
// collation with its file chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include "app/results/forms/element_props.h"
#include "app/results/forms/output_viewer.h"
#include "app/results/forms/print_settings_window.h"
#include "app/results/forms/report_collation_window.h"
#include "app/results/forms/report_windows.h"
#include "app/run/forms/output_dialogs.h"
#include "app/session/load_session.h"
#include "app/session/session.h"
#include "app/session/status_line.h"
#include "tests/results/report_fixture.h"
#include "tests/ui/when_shown.h"
#include "ui/cp1252.h"
#include "ui/painter_canvas.h"

namespace {

using namespace resultsforms;
namespace fs = std::filesystem;

// Read in binary so that "\r\n" can be compared as written. A file that cannot be opened gives an
// empty string, not an error.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves a window's picture where KESTRAV_SCREENSHOTS points, for a look by eye.
void Shot(QWidget& w, const char* name)
{
    if (const char* dir = std::getenv("KESTRAV_SCREENSHOTS")) {
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
}

// Gives the session a list font known to the tests: with no printer.set in the user folder, the
// print settings window starts from it and writes "LinePrinter" and 8 to the file.
class ReportWindowsTest : public reporttest::ReportFixture {
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is made, so this comes ahead of
        // the rest of the setup.
        ui::EnsureApplication();
        ReportFixture::SetUp();
        session->ListFontName = "LinePrinter";
        session->ListFontSize = 8;
    }
    // The viewer takes its request from the session while it is constructed, so the kind, the
    // option and the number are set first. Option 0 goes with the ".O3" files of case 3 and option
    // 3 with the ".T2" files of set 2.
    std::unique_ptr<FrmOUTVIEW> Viewer(const std::string& kind, int option, int number)
    {
        session->DialogFileName = kind;
        session->DialogMode = 0;
        session->OutSelKind = std::int16_t(option);
        session->OutSelNumber = std::int16_t(number);
        auto v = std::make_unique<FrmOUTVIEW>(*session, nullptr);
        // The unique_ptr owns the window; with the attribute left on, close() would have Qt delete
        // it a second time.
        v->setAttribute(Qt::WA_DeleteOnClose, false);
        return v;
    }
    // The list's text has "\n" for line ends whatever the file used, so the expected strings hold
    // no "\r".
    static std::string Text(const FrmOUTVIEW& v) { return ui::ToWindows1252(v.lstEVLIST->toPlainText()); }
};

TEST_F(ReportWindowsTest, SeveralFilesOfACaseAreListedAndTheChosenOneShown)
{
    // The ending is matched whole and without regard to case: "m1.a.o3" belongs to case 3, while
    // "M1.O33" does not.
    Output("M1.O3", "primary\r\n");
    Output("m1.a.o3", "sub-case A\r\n");
    Output("M1.O33", "another case\r\n");
    auto v = Viewer("STD", 0, 3);
    EXPECT_EQ(v->windowTitle(), "File View/Print/Delete - Std Results Output");
    v->Command2->click();
    // isHidden is asked rather than isVisible, because the viewer itself is not shown yet and
    // isVisible would be false for each widget in it.
    EXPECT_FALSE(v->FrameFiles->isHidden());
    ASSERT_EQ(v->File1->count(), 2);
    // Sorted without regard to case: "a" comes before "o". By character codes "M1.O3" would be
    // first, as "M" sorts before "m".
    EXPECT_EQ(v->File1->item(0)->text(), "m1.a.o3");
    v->File1->setCurrentRow(0);
    v->Command6[0]->click();
    EXPECT_TRUE(v->FrameFiles->isHidden());
    EXPECT_EQ(Text(*v), "sub-case A");
    // The value stays 2 while the file is on show and goes back to 1 when the window closes.
    EXPECT_EQ(session->store.view.CurResults, 2);
    v->show();
    Shot(*v, "output_viewer");
    v->close();
    EXPECT_EQ(session->store.view.CurResults, 1);
}

TEST_F(ReportWindowsTest, MultipleRatiosOfASetAndTheChooserMode)
{
    Output("M1.T2");
    Output("M1.Grp.T2");
    Output("M1.T3");
    std::int16_t asked = -1, flag = -1;
    // Stands in for the case chooser. CurResults is copied inside the call, since what counts is
    // its value while the chooser is open, and the choice is handed back through CurComb.
    session->services.SelectCase = [&](std::int16_t request) {
        asked = request;
        flag = session->store.view.CurResults;
        session->loads.CurComb = "2";
        return true;
    };
    auto v = Viewer("STD", 3, 0);
    v->cmdBrowse->click();
    EXPECT_EQ(asked, 9);
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(v->txtRESULTS->text(), "2");
    // Browsing lists the files by itself, with no click on Load/View; "M1.T3" is left out as it
    // belongs to another set.
    ASSERT_EQ(v->File1->count(), 2);
    EXPECT_EQ(v->File1->item(0)->text(), "M1.Grp.T2");
    EXPECT_EQ(v->File1->item(1)->text(), "M1.T2");
    // A cancelled choice leaves the number.
    session->services.SelectCase = [&](std::int16_t) {
        session->DialogMode = -1;
        return false;
    };
    v->cmdBrowse->click();
    EXPECT_EQ(v->txtRESULTS->text(), "2");
}

TEST_F(ReportWindowsTest, TextEndsAndFinding)
{
    // The two files end differently on purpose: the first mixes "\r\n" with a lone "\n", the
    // second has no line end at all, and neither may gain or lose text.
    Output("M1.O1", "one BEAM\r\nand a beam\n");
    Output("M1.O2", "no line end!");
    auto v = Viewer("STD", 0, 1);
    // Find Next with nothing to look for asks as Find does.
    prompter.QueueText("beam");
    v->Command2->click();
    EXPECT_EQ(Text(*v), "one BEAM\nand a beam");
    // One answer is queued for three clicks: the first click asks for the text, and the next two
    // go on with the same one.
    v->Command5[1]->click();
    EXPECT_EQ(v->lstEVLIST->textCursor().selectionStart(), 4);
    EXPECT_EQ(v->lstEVLIST->textCursor().selectedText(), "BEAM");
    v->Command5[1]->click();
    // The search goes on past the last match and ignores case. "one BEAM" takes 0 to 7, the line
    // end 8, and "and a " 9 to 14, so the second match starts at 15.
    EXPECT_EQ(v->lstEVLIST->textCursor().selectionStart(), 15);
    // There is no third match: the search stops at the end of the text and does not start again
    // from the top.
    v->Command5[1]->click();
    EXPECT_TRUE(Asked("String not found."));
    v->txtRESULTS->SetProgramText("2");
    v->Command2->click();
    EXPECT_EQ(Text(*v), "no line end!");
    // The expected label is made by the same function, so the check does not depend on how long
    // the path of the test's folder is.
    EXPECT_EQ(v->Label1->text().toStdString(), shell::AbbreviatePath(0, (models / "M1.O2").string()));
}

TEST_F(ReportWindowsTest, DeleteOutputAsksAndClearsTheMarkOfTheLoadedCase)
{
    // Six records, so the one to be cleared has neighbours on both sides and a record 5 exists for
    // the number typed into the box later.
    for (int n = 0; n <= 5; ++n) {
        Mark(".NSP", n, {2}, "Case");
    }
    Output("M1.O3");
    const std::string before = Bytes(store.ModelPath + ".NSP");
    auto v = Viewer("STD", 0, 3);
    v->Command2->click();
    // The number in the box changes; the mark is that of the file loaded.
    v->txtRESULTS->SetProgramText("5");
    // Refused first: neither the output file nor the index may change before the user has agreed.
    prompter.QueueAnswer(common::Answer::No);
    v->Command3->click();
    EXPECT_TRUE(fs::exists(models / "M1.O3"));
    EXPECT_EQ(Bytes(store.ModelPath + ".NSP"), before);
    prompter.QueueAnswer(common::Answer::Yes);
    v->Command3->click();
    EXPECT_FALSE(fs::exists(models / "M1.O3"));
    std::string expected = before;
    // Records are 86 bytes long and the mark is at byte 2 of its record, so case 3 has it at 3 *
    // 86 + 2 = 260. Had the box's 5 been used, byte 432 would have changed. Comparing the whole
    // file shows that nothing else was touched.
    expected[3 * 86 + 2] = '\0';
    EXPECT_EQ(Bytes(store.ModelPath + ".NSP"), expected);
    EXPECT_TRUE(v->txtRESULTS->text().isEmpty());
}

TEST_F(ReportWindowsTest, DefinitionDataAndThePrinter)
{
    Output("M1.MTM", "definition\r\n");
    StubPrinter();
    auto v = Viewer("PRAVEL", 0, 0);
    // With this kind the file is loaded as the viewer is constructed: there is no number to choose
    // and nothing has been clicked.
    EXPECT_EQ(Text(*v), "definition");
    EXPECT_TRUE(v->cmdBrowse->isHidden());
    EXPECT_EQ(v->lblDefn->text(), "Formatted Definition Data:  M1.MTM");
    prompter.QueueText("Results/2/1");
    v->Command1[1]->click();
    // The printer program gets the file's path and the header as one string, joined by "/" and
    // closed by another.
    EXPECT_EQ(PrinterArgs(), "1\n" + (models / "M1.MTM").string() + "/Results/2/1/\n");
    EXPECT_EQ(session->LastPrintHeader, "Results/2/1");
    // The next print proposes the header last given.
    prompter.QueueText(std::nullopt);
    v->Command1[1]->click();
    ASSERT_FALSE(prompter.Log().empty());
    // Takes the printer program away, so that the next print has to name the path it looked for.
    fs::remove(program / "Keswal");
    prompter.QueueText("Other/1/1");
    v->Command1[1]->click();
    EXPECT_TRUE(Asked("Application NOT Found\n\n" + (program / "Keswal").string()));
}

// With no formatted file of the kind, Load/View and Print say so rather than
// showing an empty list and printing nothing without a word.
TEST_F(ReportWindowsTest, WithNoFormattedFileViewAndPrintSayWhy)
{
    // An output file does exist, but for case 3, so the message for case 4 depends on the number
    // asked for and not on an empty folder.
    Output("M1.O3", "another case\r\n");
    auto v = Viewer("STD", 0, 4);
    v->Command2->click();
    EXPECT_TRUE(v->FrameFiles->isHidden());
    EXPECT_TRUE(
        Asked("No formatted output file of this kind exists for results 4: there is nothing to view"));
    v->Command1[1]->click();
    EXPECT_TRUE(Asked("No output file is on show: Load/View one to print it"));

    auto d = Viewer("PRAVEL", 0, 0);
    EXPECT_TRUE(d->FrameFiles->isHidden());
    EXPECT_TRUE(
        Asked("No formatted definition data file of model M1 exists: there is nothing to view or print"));
    d->Command1[1]->click();
    // The same message was already given by the first viewer and Asked would find that one, so the
    // messages are counted: one from each viewer makes 2.
    int told = 0;
    for (const auto& shown : prompter.Log()) {
        told += shown.text == "No output file is on show: Load/View one to print it" ? 1 : 0;
    }
    EXPECT_EQ(told, 2);
}

TEST_F(ReportWindowsTest, DataViewShowsTheOneFile)
{
    Output("M1.Q7", "entry text\r\n");
    // In this mode the name is a full path rather than a kind of output, and the file is loaded by
    // the constructor.
    session->DialogFileName = (models / "M1.Q7").string();
    session->DialogMode = kDataViewMode;
    FrmOUTVIEW v(*session, nullptr);
    // The viewer is on the stack here, so Qt must not delete it on closing.
    v.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(v.DataView());
    EXPECT_EQ(v.windowTitle(), "Data View");
    EXPECT_EQ(Text(v), "entry text");
    EXPECT_TRUE(v.Command7->isHidden());
}

TEST_F(ReportWindowsTest, ElementPropertiesKeepTheirSwitchesAndRemoveTheQueryFile)
{
    const fs::path query = store.ModelPath + shell::kQueryListExt;
    session->TaskMode = shell::kTaskLoadDefinition;
    {
        FrmEQ eq(*session, nullptr);
        EXPECT_EQ(session->ElemQueryOpen, 1);
        EXPECT_TRUE(eq.Check1[1]->isEnabled());
        eq.Check1[0]->click();
        eq.Check1[1]->click();
        eq.SetText("Model Name: M1\nElement 3");
        // Leaves the cursor at the end with nothing selected; the copy below still takes the whole
        // text.
        eq.rtbEQ->moveCursor(QTextCursor::End);
        eq.Command1[1]->click();
        EXPECT_EQ(QApplication::clipboard()->text(), "Model Name: M1\nElement 3");
        // Written while the window is open, so that there is a file for the closing window to
        // remove.
        WriteText(query, "Model Name: M1\r\n");
    }
    EXPECT_FALSE(fs::exists(query));
    EXPECT_EQ(session->ElemQueryOpen, 0);
    session->TaskMode = shell::kTaskOutputResults;
    FrmEQ again(*session, nullptr);
    // Both switches were turned on in the first window and must be found on in a new one. The
    // second is only shown here: it can be changed in the load definition task but not in the
    // results task.
    EXPECT_TRUE(again.Check1[0]->isChecked());
    EXPECT_TRUE(again.Check1[1]->isChecked());
    EXPECT_FALSE(again.Check1[1]->isEnabled());
    // Without the mesh generation the section properties are not there yet.
    again.Command1[2]->click();
    EXPECT_FALSE(prompter.Messages().empty());
}

// A line of printer.set that cannot be read is said as the window opens,
// with the value shown in its place; the other lines are the user's.
TEST_F(ReportWindowsTest, PrintSettingsSayALineNotRead)
{
    std::uint8_t orientation = 2;
    // Only the fifth line is bad. The 2 used for it selects the second option, while the 12 on the
    // second line must still reach its box.
    WriteText(user / "printer.set", "Mono\r\n12\r\n1\r\n3\r\n0.6\r\n 8 \r\n 0 \r\n 0 \r\n");
    const std::size_t before = prompter.Messages().size();
    FrmPRINTSET p(*session, 0, orientation, nullptr);
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_EQ(prompter.Messages().back(), "printer.set line 5: not read: \"0.6\": 2 is used");
    EXPECT_EQ(p.txtVAL[0]->text(), "12");
    EXPECT_TRUE(p.Option1[1]->isChecked());
}

TEST_F(ReportWindowsTest, PrintSettingsWriteTheFileAndTheListFont)
{
    std::uint8_t orientation = 2;
    {
        FrmPRINTSET p(*session, 0, orientation, nullptr);
        p.setAttribute(Qt::WA_DeleteOnClose, false);
        // No printer.set exists yet, so these are the window's own defaults: the 20 goes to the
        // file's second line and the second option to its fifth line as 2.
        EXPECT_TRUE(p.Option1[1]->isChecked());
        EXPECT_EQ(p.txtVAL[0]->text(), "20");
        p.Command2[0]->click();
        EXPECT_EQ(Bytes(user / "printer.set"), "LinePrinter\r\n20\r\n1\r\n3\r\n 2 \r\n 8 \r\n 0 \r\n 0 \r\n");
        QFont f(QStringLiteral("Liberation Mono"));
        f.setPointSizeF(9.75);
        f.setBold(true);
        // The hook holds `f` by reference, so the changes made to `f` further down are what the
        // next click on the font button returns.
        p.fontDialog = [&] { return std::optional<QFont>(f); };
        p.Command1[2]->click();
        p.Option1[0]->setChecked(true);
        p.txtVAL[1]->setText("2");
        p.Command2[0]->click();
        EXPECT_EQ(Bytes(user / "printer.set"),
                  "Liberation Mono\r\n20\r\n2\r\n3\r\n 1 \r\n 9.75 \r\n 1 \r\n 0 \r\n");
        EXPECT_EQ(session->ListFontName, "Liberation Mono");
        EXPECT_FLOAT_EQ(session->ListFontSize, 9.75f);
        // A regular font chosen later clears the bold mark.
        f.setBold(false);
        p.Command1[2]->click();
        p.Command2[0]->click();
        // Each of the last two lines, " 0 " with its line end, is 5 bytes, so 10 bytes cover the
        // bold mark and the line after it.
        EXPECT_EQ(Bytes(user / "printer.set").substr(Bytes(user / "printer.set").size() - 10),
                  " 0 \r\n 0 \r\n");
        // A family the code page cannot hold whole is refused naming the
        // character; the font chosen before stays.
        f.setFamily(QStringLiteral("\u0141\u00F3d\u017A Mono"));
        p.Command1[2]->click();
        ASSERT_FALSE(prompter.Messages().empty());
        // Characters the code page lacks appear in UTF-8 and the others as their single byte, such
        // as F3. The literal is split because "d" is a hexadecimal digit and would be read as part
        // of the escape before it.
        EXPECT_EQ(prompter.Messages().back(),
                  "The code page holds no \"\xC5\x81\": \xC5\x81\xF3"
                  "d\xC5\xBA Mono");
        p.Command2[0]->click();
        // "Liberation Mono" is 15 characters and the line end 2, which makes 17.
        EXPECT_EQ(Bytes(user / "printer.set").substr(0, 17), "Liberation Mono\r\n");
    }
    WriteText(user / "printer.set", "Mono\r\n10\r\n1\r\n3\r\n 3 \r\n 8 \r\n 0 \r\n 0 \r\n");
    // The second argument, 1 here and 0 above, opens the window for graphics: the 3 on the file's
    // fifth line selects the second option, and a third button is on show.
    FrmPRINTSET graphics(*session, 1, orientation, nullptr);
    graphics.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(graphics.Option1[1]->isChecked());
    EXPECT_FALSE(graphics.Command2[2]->isHidden());
    // Orientation and colour fill take effect at the click, through the reference and the session,
    // without the settings being written first.
    graphics.Option2[0]->click();
    EXPECT_EQ(orientation, 1);
    graphics.Check1->click();
    EXPECT_EQ(session->PrintColourFill, 1);
    graphics.txtNode[1]->selectAll();
    // The number is typed as a user would type it and checked on Commit: 21 is refused and the box
    // goes back to 0.
    QTest::keyClicks(graphics.txtNode[1], "21");
    graphics.txtNode[1]->Commit();
    EXPECT_TRUE(Asked("Out of Range"));
    EXPECT_EQ(graphics.txtNode[1]->text(), "0");
    std::int16_t first = -1, last = -1;
    // The arguments are references, so they are copied during the call. The -1 they start from
    // would show that the scan was never asked for.
    session->services.ViewScan = [&](std::int16_t mode, std::int16_t& a, std::int16_t& b) {
        EXPECT_EQ(mode, 2);
        first = a;
        last = b;
    };
    graphics.txtNode[0]->setText("4");
    graphics.txtNode[1]->setText("6");
    graphics.Check2->setChecked(true);
    graphics.Command2[2]->click();
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 6);
}

TEST_F(ReportWindowsTest, CollationWaitsForTheChosenFiles)
{
    Mark(".NSP", 3, {2}, "Dead");
    Output("M1.O3");
    Output("M1.A.O3");
    FrmPrintOut w(*session, nullptr);
    w.show();
    ASSERT_EQ(w.lstCASEREC->count(), 1);
    EXPECT_EQ(ui::ToWindows1252(w.lstCASEREC->item(0)->text()).substr(0, 13), " 3 _     Dead");
    w.lstCASEREC->item(0)->setSelected(true);
    bool waited = false;
    {
        // The click on the add button returns only when the wait for files is over, so the answer
        // is arranged beforehand, and its object must live until the click has returned.
        const auto choose = when_shown::WhenShown(w.FrameFiles, [&] {
            // Noted here and checked after the click, because by then the wait has ended.
            waited = w.Waiting();
            Shot(w, "report_collation");
            w.File1->item(1)->setSelected(true);
            w.Command6[0]->click();
        });
        w.cmdADD[0]->click();
    }
    EXPECT_TRUE(waited);
    EXPECT_FALSE(w.Waiting());
    // Two files fit the case, but only the chosen one is added; the first addition also locks the
    // header box.
    ASSERT_EQ(w.lstLCOMB->count(), 1);
    EXPECT_TRUE(w.lstLCOMB->item(0)->text().startsWith("O3 _     Dead"));
    EXPECT_FALSE(w.txtHead->isEnabled());
    EXPECT_EQ(w.Label3->text(), "Appendix   1.1");
    // Closing ends a wait without adding.
    w.lstCASEREC->item(0)->setSelected(true);
    bool closedWaiting = false;
    {
        const auto close = when_shown::WhenShown(w.FrameFiles, [&] {
            closedWaiting = w.Waiting();
            w.close();
        });
        w.cmdADD[0]->click();
    }
    EXPECT_TRUE(closedWaiting);
    EXPECT_FALSE(w.Waiting());
    EXPECT_EQ(w.lstLCOMB->count(), 1);
    // The header is written in the code page: a character it lacks is refused
    // as it is typed.
    w.txtHead->setEnabled(true);
    w.txtHead->setText("App");
    w.txtHead->end(false);
    // The first is not in the code page and is dropped; the second is, as E9, and is appended.
    for (const char* typed : {"\u0141", "\u00E9"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
        QApplication::sendEvent(w.txtHead, &press);
    }
    EXPECT_EQ(w.txtHead->text(), QString::fromUtf8("App\u00E9"));
    // A header holding "/" is refused.
    w.txtHead->setText("App/1");
    // The refusal comes before anything is written, so no .BPL file may appear.
    w.Command2[0]->click();
    EXPECT_TRUE(Asked("may not hold"));
    EXPECT_FALSE(fs::exists(store.ModelPath + ".BPL"));
}

TEST_F(ReportWindowsTest, ControlDialogsOpenTheViewerOnTheirOption)
{
    std::uint8_t orientation = 2;
    // Becomes null by itself when the viewer is deleted, which is what the last check relies on.
    QPointer<FrmOUTVIEW> first;
    {
        // Made before the dialogs, which reach it only through the session they share. Being
        // declared first in the block, it is also destroyed last, after both dialogs.
        ReportWindows reports(*session, nullptr, orientation);
        loads::LoadSession loadSession;
        loads::LoadContext ctx{store, loadSession, prompter};
        // The ratios dialog must hand its number on: 2 in its box opens the "STD" viewer on option
        // 3 with 2 filled in.
        session->DialogMode = 4;
        runforms::FrmCLAVENT ratios(*session, ctx, nullptr);
        ratios.txtGU->setText("2");
        ratios.Command1->click();
        ASSERT_NE(reports.Viewer(), nullptr);
        first = reports.Viewer();
        EXPECT_EQ(reports.Viewer()->Kind(), "STD");
        EXPECT_TRUE(reports.Viewer()->optRES[3]->isChecked());
        EXPECT_EQ(reports.Viewer()->txtRESULTS->text(), "2");
        session->DialogMode = 12;
        runforms::FrmCODECHK joints(*session, ctx, nullptr);
        joints.Option1[1]->setChecked(true);
        joints.txtRESULTS->setText("5");
        joints.EXE[2]->click();
        // A request of another kind gets a new viewer instead of reusing the open one, and the
        // option's label changes with the kind.
        EXPECT_NE(reports.Viewer(), first.data());
        EXPECT_EQ(reports.Viewer()->Kind(), "JR");
        EXPECT_TRUE(reports.Viewer()->optRES[1]->isChecked());
        EXPECT_EQ(reports.Viewer()->optRES[1]->text(), "Stress Output");
    }
    // The viewer that the second one replaced is gone with the report
    // windows, while the session it works on still exists.
    EXPECT_TRUE(first.isNull());
}

}  // namespace
