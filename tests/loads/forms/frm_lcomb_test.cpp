// The load case combination dialog offscreen: set the widgets, press the
// buttons, answer the selection dialog, check the lines, the store and the files.
#include <gtest/gtest.h>

#include <QTest>

#include <cstring>
#include <vector>

#include "app/loads/combinations.h"
#include "app/loads/forms/frm_lcomb.h"
#include "case_set_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using loads_test::CaseSetFixture;

class LCombDialog : public CaseSetFixture {
protected:
    LCombDialog()
    {
        Entry(loads::kLoadCaseIndex, 3, "Dead load");
        Entry(loads::kLoadCaseIndex, 4, "Live load");
        Entry(loads::kLoadCaseIndex, 9, "Wind");
    }
    // A combination file with its index record.
    void Combination(int n, std::vector<std::int16_t> cases, std::vector<float> factors,
                     const std::string& title)
    {
        session.CurComb = std::to_string(n);
        session.CurCombTitle = title;
        session.CombCount = std::int16_t(cases.size());
        store.CombCases.Resize(0, int(cases.size()));
        store.CombFactors.Resize(0, int(cases.size()));
        for (std::size_t i = 0; i < cases.size(); ++i) {
            store.CombCases[int(i) + 1] = cases[i];
            store.CombFactors[int(i) + 1] = factors[i];
        }
        session.CurNamedSet = loads::FreeNamedSet();
        session.CurNamedSet.Flags[1] = 1;
        session.CurNamedSet.Description = title;
        auto ctx = Ctx();
        loads::CombinationFile(ctx, 0);
        session.CombCount = 0;
    }
};

TEST_F(LCombDialog, AddedLinesKeepTheirColumns)
{
    loadsforms::FrmLCOMB d(SetEnv(), nullptr);
    EXPECT_EQ(d.windowTitle(), "Load Case Combination");
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    ASSERT_EQ(d.lstCASEREC->count(), 3);
    EXPECT_EQ(Text(d.lstCASEREC, 0), " 3     " + Desc("Dead load"));
    EXPECT_EQ(d.lblNCASE->text(), " No of Load Cases =");

    // Case 3 with factor 1.5: case in columns 1-6, factor from column 7 to
    // 15, the description from column 16 with its leading blank.
    d.lstCASEREC->setCurrentRow(0);
    d.txtFACT->setText("1.5");
    d.cmdADD[0]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 1);
    EXPECT_EQ(Text(d.lstLCOMB, 0), " 3    1.5       " + Desc("Dead load"));
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 1");
    EXPECT_EQ(d.txtCase->text(), " 3    ");

    // The factor column: at least one decimal, at most four.
    const std::pair<const char*, const char*> factors[] = {
        {"2", "2.0     "}, {"0.5", "0.5     "}, {"1.23456", "1.2346  "}, {"-12", "-12.0   "}};
    for (const auto& [typed, shown] : factors) {
        SCOPED_TRACE(typed);
        d.txtFACT->setText(typed);
        d.cmdADD[0]->click();
        EXPECT_EQ(Text(d.lstLCOMB, d.lstLCOMB->count() - 1).mid(6, 8), shown);
    }
    // Several cases in one go all take the factor in the box.
    d.lstCASEREC->clearSelection();
    d.lstCASEREC->item(1)->setSelected(true);
    d.lstCASEREC->item(2)->setSelected(true);
    d.txtFACT->setText("0.75");
    d.cmdADD[0]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 7);
    EXPECT_TRUE(Text(d.lstLCOMB, 6).startsWith(" 9    0.75      "));
    EXPECT_TRUE(Text(d.lstLCOMB, 5).startsWith(" 4    0.75      "));

    // Replace puts the boxes in place of the current line; a click fills the
    // boxes back from a line.
    d.lstLCOMB->setCurrentRow(0);
    d.txtFACT->setText("3");
    d.cmdADD[1]->click();
    EXPECT_EQ(Text(d.lstLCOMB, 0), " 3    3.0       " + Desc("Dead load"));

    // Moving: down swaps with the next line and keeps it selected alone.
    d.lstLCOMB->setCurrentRow(0);
    d.cmdUPDWN[1]->click();
    EXPECT_EQ(d.lstLCOMB->currentRow(), 1);
    EXPECT_TRUE(Text(d.lstLCOMB, 1).startsWith(" 3    3.0"));
    EXPECT_TRUE(d.lstLCOMB->item(1)->isSelected());
    EXPECT_FALSE(d.lstLCOMB->item(0)->isSelected());
    d.cmdUPDWN[0]->click();
    d.cmdUPDWN[0]->click();  // the first line stays first
    EXPECT_EQ(d.lstLCOMB->currentRow(), 0);
    EXPECT_TRUE(Text(d.lstLCOMB, 0).startsWith(" 3    3.0"));

    // Remove takes the selected lines; Clear all.
    d.lstLCOMB->clearSelection();
    d.lstLCOMB->item(1)->setSelected(true);
    d.lstLCOMB->item(2)->setSelected(true);
    d.cmdREM[0]->click();
    EXPECT_EQ(d.lstLCOMB->count(), 5);
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 5");
    Grab(d, "frmLCOMB.png");
    d.cmdREM[1]->click();
    EXPECT_EQ(d.lstLCOMB->count(), 0);
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 0");
    // Replace without a current line does nothing.
    d.cmdADD[1]->click();
    EXPECT_EQ(d.lstLCOMB->count(), 0);
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(LCombDialog, SaveKeepsEveryDigitOfCasesAndFactors)
{
    store.MaxNamedSets = 20000;
    Entry(loads::kLoadCaseIndex, 12345, "Far case");
    loadsforms::FrmLCOMB d(SetEnv(), nullptr);
    ASSERT_EQ(d.lstCASEREC->count(), 4);
    // Case 3 from the list with five decimals, case 12345 typed.
    d.lstCASEREC->setCurrentRow(0);
    d.txtFACT->setText("1.23456");
    d.cmdADD[0]->click();
    d.lstCASEREC->clearSelection();
    d.txtCase->setText("12345");
    d.txtFACT->setText("1.5");
    d.txtLDESC->setText(" typed");
    d.cmdADD[0]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 2);
    EXPECT_EQ(Text(d.lstLCOMB, 0).left(16), " 3    1.2346    ");
    EXPECT_EQ(Text(d.lstLCOMB, 1), "12345 1.5       typed");
    // A click shows the whole factor, not the four decimals of the line.
    d.lstLCOMB->setCurrentRow(0);
    EXPECT_EQ(d.txtFACT->text(), " 1.23456");

    Answer("7", "Two cases");
    d.Command1[0]->click();
    EXPECT_EQ(dialogMode, 6);
    EXPECT_EQ(d.txtComb->text(), "7");
    EXPECT_EQ(d.Label3->text(), "Two cases");
    EXPECT_EQ(d.UpDown1->Value(), 7);
    EXPECT_TRUE(std::filesystem::exists(File(".C7")));
    const loads::NamedSetRecord r = loads::ReadNamedSet(store.ModelPath, loads::kCombinationIndex, 7);
    EXPECT_TRUE(r.InUse());
    EXPECT_EQ(common::Trim(r.Description), "Two cases");
    EXPECT_EQ(common::Trim(r.DateTime), "25/03/2004 14:05:09");

    // The landed reader reads the same cases and factors back.
    session.CombCount = 0;
    store.CombCases.Resize(0, 0);
    session.CurComb = "7";
    auto ctx = Ctx();
    ASSERT_TRUE(loads::CombinationFile(ctx, 1));
    ASSERT_EQ(session.CombCount, 2);
    EXPECT_EQ(store.CombCases[1], 3);
    EXPECT_EQ(store.CombFactors[1], 1.23456f);
    EXPECT_EQ(store.CombCases[2], 12345);
    EXPECT_EQ(store.CombFactors[2], 1.5f);
    EXPECT_EQ(session.CurCombTitle, "Two cases");
}

// A stored combination opened, each line clicked and put back by Replace
// with nothing changed, then saved under its own number: the factors stay
// to the bit and the file is written byte for byte as it was.
TEST_F(LCombDialog, ReplaceOnTheLinesShownSavesTheCombinationAsItWas)
{
    // Factors whose shortest exact texts run past the four decimals a line shows.
    Combination(2, {3, 4, 9}, {1000.12354f, 0.7f, -45.12346f}, "Three");
    const std::string before = testing_support::TempFolder::Read(File(".C2"));
    ASSERT_FALSE(before.empty());
    session.CurComb = "2";
    auto ctx = Ctx();
    ASSERT_TRUE(loads::CombinationFile(ctx, 1));
    const std::vector<float> held = {store.CombFactors[1], store.CombFactors[2], store.CombFactors[3]};
    dialogMode = 5;
    loadsforms::FrmLCOMB d(SetEnv(), nullptr);
    ASSERT_EQ(d.lstLCOMB->count(), 3);
    for (int row = 0; row < 3; ++row) {
        d.lstLCOMB->setCurrentRow(row);
        d.cmdADD[1]->click();
    }
    Answer("2", "Three");
    d.Command1[0]->click();
    EXPECT_EQ(testing_support::TempFolder::Read(File(".C2")), before);
    session.CombCount = 0;
    ASSERT_TRUE(loads::CombinationFile(ctx, 1));
    ASSERT_EQ(session.CombCount, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(std::memcmp(&store.CombFactors[i], &held[std::size_t(i - 1)], sizeof(float)), 0) << i;
    }
}

TEST_F(LCombDialog, OpenAppendAndCancel)
{
    Combination(1, {4, 9}, {1.0f, 2.0f}, "Pair");
    Combination(2, {3, 4, 8}, {1.25f, -1.0f, 0.5f}, "Three");
    loadsforms::FrmLCOMB d(SetEnv(), nullptr);
    Answer("1");
    d.Command1[1]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 2);
    EXPECT_EQ(d.txtComb->text(), "1");
    EXPECT_EQ(d.Label3->text(), "Pair");
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 2");
    Answer("2");
    d.Command1[2]->click();
    ASSERT_EQ(d.lstLCOMB->count(), 5);
    EXPECT_EQ(d.lblNCASE->text(), "No of Cases = 5");
    EXPECT_EQ(d.txtComb->text(), "2");
    // Stored members take the description of the case's record from column 16.
    EXPECT_EQ(Text(d.lstLCOMB, 2), " 3    1.25     " + Desc("Dead load"));
    EXPECT_EQ(Text(d.lstLCOMB, 3), " 4    -1.0     " + Desc("Live load"));
    // A member whose load case has gone.
    EXPECT_EQ(Text(d.lstLCOMB, 4), " 8    0.5      Does NOT currently exist");
    ASSERT_EQ(d.lstCASEREC->count(), 3);

    // A cancelled Open leaves both lists and the current combination.
    Answer("");
    d.Command1[1]->click();
    EXPECT_EQ(dialogMode, -1);
    EXPECT_EQ(d.lstLCOMB->count(), 5);
    EXPECT_EQ(d.lstCASEREC->count(), 3);
    EXPECT_EQ(session.CombCount, 3);
    EXPECT_EQ(selections, 3);
}

TEST_F(LCombDialog, OpensWithThePickedCombination)
{
    Combination(2, {3, 4, 8}, {1.25f, -1.0f, 0.5f}, "Three");
    session.CurComb = "2";
    auto ctx = Ctx();
    ASSERT_TRUE(loads::CombinationFile(ctx, 1));
    dialogMode = 5;
    loadsforms::FrmLCOMB d(SetEnv(), nullptr);
    EXPECT_EQ(d.lstLCOMB->count(), 3);
    EXPECT_EQ(d.txtComb->text(), "2");
    EXPECT_EQ(d.UpDown1->Value(), 2);
    EXPECT_EQ(d.Label3->text(), "Three");
}

TEST_F(LCombDialog, SteppingVisitsTheCombinationsInUse)
{
    Combination(1, {4, 9}, {1.0f, 2.0f}, "Pair");
    Combination(2, {3, 4, 8}, {1.25f, -1.0f, 0.5f}, "Three");
    Entry(loads::kCombinationIndex, 5, "No file");
    dialogMode = -1;
    loadsforms::FrmLCOMB d(SetEnv(), nullptr);
    EXPECT_EQ(d.lstLCOMB->count(), 0);
    d.UpDown1->StepUp();
    EXPECT_EQ(d.txtComb->text(), "1");
    EXPECT_EQ(d.lstLCOMB->count(), 2);
    EXPECT_EQ(d.UpDown1->Value(), 1);
    d.UpDown1->StepUp();
    EXPECT_EQ(d.UpDown1->Value(), 2);
    EXPECT_EQ(d.lstLCOMB->count(), 3);
    EXPECT_EQ(session.CurComb, "2");
    EXPECT_EQ(dialogMode, 5);
    // An entry whose file has gone shows its number with no members.
    d.UpDown1->StepUp();
    EXPECT_EQ(d.UpDown1->Value(), 5);
    EXPECT_EQ(d.lstLCOMB->count(), 0);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Combination DOES not Exist"});
    // Nothing in use above the last one: the value stays.
    d.UpDown1->StepUp();
    EXPECT_EQ(d.UpDown1->Value(), 5);
    EXPECT_EQ(d.txtComb->text(), "5");
    d.UpDown1->StepDown();
    EXPECT_EQ(d.UpDown1->Value(), 2);
    EXPECT_EQ(d.lstLCOMB->count(), 3);
    d.UpDown1->StepDown();
    d.UpDown1->StepDown();
    EXPECT_EQ(d.UpDown1->Value(), 1);
    EXPECT_EQ(d.lstLCOMB->count(), 2);
}

TEST_F(LCombDialog, CaseBoxRules)
{
    store.MaxNamedSets = 500;
    loadsforms::FrmLCOMB d(SetEnv(), nullptr);
    d.show();
    d.activateWindow();
    d.txtCase->setFocus();
    d.txtCase->selectAll();
    const QString before = d.txtCase->text();
    // A letter refuses the value whole: it is never read as 600.
    QTest::keyClicks(d.txtCase, "6x00");
    EXPECT_EQ(d.txtCase->text(), "6x00");
    EXPECT_FALSE(d.txtCase->Commit());
    EXPECT_EQ(d.txtCase->text(), before);
    d.txtCase->selectAll();
    QTest::keyClicks(d.txtCase, "600");
    d.txtCase->Commit();
    EXPECT_EQ(d.txtCase->text(), "0");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Case Out of Range"});
    // The factor box: a text that is not a number is refused when left, shown
    // as typed, and the box keeps its earlier value.
    d.txtFACT->setFocus();
    d.txtFACT->selectAll();
    QTest::keyClicks(d.txtFACT, "1.5e2x");
    EXPECT_EQ(d.txtFACT->ShownText(), "1.5e2x");
    EXPECT_FALSE(d.txtFACT->Commit());
    d.txtFACT->selectAll();
    QTest::keyClicks(d.txtFACT, "1.5e2");
    EXPECT_EQ(d.txtFACT->text(), "1.5e2");
    d.txtFACT->selectAll();
    QTest::keyClicks(d.txtFACT, "1+2");
    d.txtFACT->Commit();
    EXPECT_EQ(d.txtFACT->text(), "1");
}

}  // namespace
