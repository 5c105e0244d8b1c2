// The processed results SET dialog offscreen: set the widgets, press the
// buttons, answer the selection dialog, check the lines, the store and the files.
#include <gtest/gtest.h>

#include <fstream>

#include "app/loads/combinations.h"
#include "app/loads/forms/frm_resset.h"
#include "case_set_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using loads_test::CaseSetFixture;

class ResSetDialog : public CaseSetFixture {
protected:
    ResSetDialog()
    {
        Entry(loads::kResultsIndex, 1, "Static");
        Entry(loads::kResultsIndex, 3, "Wind");
    }
    // SETs `numbers` saved holding cases a and b under `title`; none is held
    // afterwards.
    void SaveSets(std::initializer_list<const char*> numbers, const char* title, std::int16_t a,
                  std::int16_t b)
    {
        session.CurCombTitle = title;
        session.CombCount = 2;
        store.CombCases.Resize(0, 2);
        store.CombCases[1] = a;
        store.CombCases[2] = b;
        session.CurNamedSet.Flags[1] = 1;
        auto ctx = Ctx();
        for (const char* n : numbers) {
            session.CurComb = n;
            loads::ResultSetFile(ctx, 0);
        }
        session.CombCount = 0;
    }
};

TEST_F(ResSetDialog, AllToSetTwiceSavesTheDuplicates)
{
    loadsforms::FrmRESSET d(SetEnv(), nullptr);
    EXPECT_EQ(d.windowTitle(), "Processed Results SETs");
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    ASSERT_EQ(d.lstCASEREC->count(), 2);
    EXPECT_EQ(Text(d.lstCASEREC, 1), "3     " + Desc("Wind"));
    d.cmdADD[1]->click();
    d.cmdADD[1]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 4);
    EXPECT_EQ(Text(d.lstLCOMB, 3), Text(d.lstCASEREC, 1));
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 4");
    // A line from "All to SET" shows its description from column 13.
    d.lstLCOMB->setCurrentRow(1);
    EXPECT_EQ(d.txtCASE->text(), " 3");
    EXPECT_EQ(d.txtLDESC->text(), Desc("Wind").mid(6));
    EXPECT_EQ(d.Label2->text(), "2");

    // Moving keeps the selection where it was.
    d.cmdUPDWN[1]->click();
    EXPECT_EQ(d.lstLCOMB->currentRow(), 2);
    EXPECT_TRUE(Text(d.lstLCOMB, 2).startsWith("3 "));
    EXPECT_TRUE(d.lstLCOMB->item(1)->isSelected());

    Answer("2", "Both twice");
    d.Command1[0]->click();
    EXPECT_EQ(dialogMode, 10);
    EXPECT_EQ(d.txtComb->text(), "2");
    EXPECT_EQ(d.Label3->text(), "Both twice");
    EXPECT_EQ(Read(File(".Q2")), "Both twice\r\n1\r\n1\r\n3\r\n3\r\n");
    const loads::NamedSetRecord r = loads::ReadNamedSet(store.ModelPath, loads::kResultSetIndex, 2);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(common::Trim(r.Description), "Both twice");
}

TEST_F(ResSetDialog, TypedNumberIsAddedAlone)
{
    loadsforms::FrmRESSET d(SetEnv(), nullptr);
    d.lstCASEREC->setCurrentRow(1);  // case 3, selected
    EXPECT_EQ(d.txtCASE->text(), " 3");
    EXPECT_EQ(d.txtLDESC->text(), Desc("Wind"));
    d.txtCASE->setText("7");
    d.cmdADD[0]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 1);
    EXPECT_EQ(Text(d.lstLCOMB, 0), "7");
    // With the box showing the current line, the selection is added.
    d.lstCASEREC->item(0)->setSelected(true);
    d.txtCASE->setText("3");
    d.cmdADD[0]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 3);
    EXPECT_EQ(Text(d.lstLCOMB, 1), " 1          " + Desc("Static"));
    EXPECT_EQ(Text(d.lstLCOMB, 2), " 3          " + Desc("Wind"));
    // A line added through the selection shows its whole description.
    d.lstLCOMB->setCurrentRow(2);
    EXPECT_EQ(d.txtLDESC->text(), Desc("Wind"));
    // Remove takes the selected lines.
    d.cmdREM->click();
    EXPECT_EQ(d.lstLCOMB->count(), 2);
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 2");
    // A typed number beyond the index is refused.
    d.txtCASE->setText("11");
    d.cmdADD[0]->click();
    EXPECT_EQ(d.lstLCOMB->count(), 2);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Case Out of Range"});
    Grab(d, "frmRESSET.png");

    // Saved, the typed line stands for case 7.
    Answer("4", "Typed");
    d.Command1[0]->click();
    EXPECT_EQ(Read(File(".Q4")), "Typed\r\n7\r\n1\r\n");
}

TEST_F(ResSetDialog, CurResultsStaysOneAfterClosing)
{
    store.view.CurResults = 3;
    {
        loadsforms::FrmRESSET d(SetEnv(), nullptr);
        EXPECT_EQ(store.view.CurResults, 1);
        d.Command3->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(store.view.CurResults, 1);
    EXPECT_FALSE(std::filesystem::exists(File(".NSS")));
}

TEST_F(ResSetDialog, OpenListsMembersAndStepsThroughSets)
{
    // SET 4 holds case 1 and case 5, whose processed results are gone.
    SaveSets({"4", "6"}, "Old", 1, 5);

    loadsforms::FrmRESSET d(SetEnv(), nullptr);
    Answer("4");
    d.Command1[1]->click();
    EXPECT_EQ(dialogMode, 9);
    ASSERT_EQ(d.lstLCOMB->count(), 2);
    EXPECT_EQ(Text(d.lstLCOMB, 0), "1            " + Desc("Static"));
    EXPECT_EQ(Text(d.lstLCOMB, 1), "5            Does NOT currently exist");
    EXPECT_EQ(d.Label3->text(), " 4  Old");
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 2");

    // A cancelled Open leaves the lists.
    Answer("");
    d.Command1[1]->click();
    EXPECT_EQ(d.lstLCOMB->count(), 2);

    // Stepping: up to SET 6, then nothing above it; down from 4 finds none.
    d.UpDown1->StepUp();
    EXPECT_EQ(d.UpDown1->Value(), 6);
    EXPECT_EQ(d.txtComb->text(), "6");
    d.UpDown1->StepUp();
    EXPECT_EQ(d.UpDown1->Value(), 6);
    d.UpDown1->StepDown();
    EXPECT_EQ(d.UpDown1->Value(), 4);
    d.UpDown1->StepDown();
    EXPECT_EQ(d.UpDown1->Value(), 4);
    EXPECT_EQ(d.lstLCOMB->count(), 2);
}

// SET 3 open, then SET 2 picked, whose file is refused: the window and the
// SET in hand stay SET 3 with its members, and Save writes pf.Q3 whole.
TEST_F(ResSetDialog, ARefusedOpenKeepsTheSetHeldAndItsMembers)
{
    SaveSets({"3"}, "Wind pair", 1, 3);
    const std::string held = Read(File(".Q3"));
    ASSERT_EQ(held, "Wind pair\r\n1\r\n3\r\n");
    std::ofstream(File(".Q2"), std::ios::binary) << "Refused\r\n1x\r\n";
    Entry(loads::kResultSetIndex, 2, "Refused");

    loadsforms::FrmRESSET d(SetEnv(), nullptr);
    Answer("3");
    d.Command1[1]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 2);
    Answer("2");
    d.Command1[1]->click();
    EXPECT_EQ(session.CurComb, "3");
    EXPECT_EQ(session.CombCount, 2);
    EXPECT_EQ(d.lstLCOMB->count(), 2);
    EXPECT_EQ(d.txtComb->text(), "3");

    Answer("3", "Wind pair");
    d.Command1[0]->click();
    EXPECT_EQ(Read(File(".Q3")), held);
}

}  // namespace
