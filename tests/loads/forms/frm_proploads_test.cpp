// The windows of the loads by geometric property code offscreen: set the
// widgets, press the buttons, check the per-code tables and the case file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "../load_fixture.h"
#include "app/loads/forms/frm_proploads.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/property_load_lines.h"
#include "form_test_support.h"
#include "tests/ui/layout_check.h"
#include "tests/ui/when_shown.h"
#include "ui/painter_canvas.h"

namespace {

using loadsforms::FrmPROPLOADS;
using loadsforms::FrmPRPLDSList;

class PropLoadWindows : public loads_test::LoadFixture {
protected:
    PropLoadWindows()
    {
        ui::EnsureApplication();
        store.GeomCount = 3;
        store.AllocLoadTables();
    }
    void Set(int code, std::array<float, 6> values, bool projected = false)
    {
        ASSERT_TRUE(loads::StorePropLoads(store, code, loads::PropLoads{values, projected}));
    }
    std::array<float, 6> Stored(int code) const { return loads::ReadPropLoads(store, code).Values; }
    static std::vector<QString> Fields(const FrmPROPLOADS& d)
    {
        std::vector<QString> out;
        for (const ui::NumberBox* b : d.txtPROP) {
            out.push_back(b->text());
        }
        return out;
    }
    static void Type(ui::NumberBox* box, const char* text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        box->Commit();
    }
    static std::vector<std::string> Lines(const FrmPRPLDSList& l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l.lstVLIST->count(); ++i) {
            out.push_back(l.lstVLIST->item(i)->text().toStdString());
        }
        return out;
    }
    // The lines of the case file that carry the loads of a code.
    std::vector<std::string> CodeLines(int code)
    {
        const std::string c = std::to_string(code) + ",";
        return loads_test::CaseFileLines(store, session, {"PUDL," + c, "PTEMP," + c, "PPRESS," + c});
    }
};

TEST_F(PropLoadWindows, EntryShowsStoresAndMovesOn)
{
    Set(1, {1.5f, 0, -2, 20, 0, 0});
    Set(2, {0, 12500, 0, 0, 10, 20000}, true);
    FrmPROPLOADS d(Ctx(), 1, nullptr);
    EXPECT_EQ(d.windowTitle(), "Loading by Geometric Property Code (Beams & Pipes)");
    EXPECT_EQ(d.txtCODE->text(), "1");
    EXPECT_EQ(Fields(d), (std::vector<QString>{"1.5", "0.0", "-2.0", "20.0", "0.0", "0.0"}));
    EXPECT_TRUE(d.optCOORD[1]->isChecked());
    EXPECT_FALSE(d.lblNoCodes->isVisibleTo(&d));
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    loads_test::GrabDialog(d, "frmPROPLOADS.png");

    // Typing a code shows its loads at once, in the display patterns.
    Type(d.txtCODE, "2");
    EXPECT_EQ(Fields(d), (std::vector<QString>{"0.0", "1.250E04", "0.0", "0.0", "10.0", "2.000E04"}));
    EXPECT_TRUE(d.optCOORD[0]->isChecked());

    // Enter stores the fields and moves on to the next code, showing its loads.
    Type(d.txtCODE, "1");
    Type(d.txtPROP[0], "3e2");
    EXPECT_EQ(d.txtPROP[0]->text(), "300.0");
    Type(d.txtPROP[4], "7a.5");  // a letter refuses the value, which is never read as 7.5
    EXPECT_EQ(d.txtPROP[4]->text(), "0.0");
    Type(d.txtPROP[4], "7.5");
    d.optCOORD[0]->setChecked(true);
    d.Command2[0]->click();
    EXPECT_EQ(Stored(1), (std::array<float, 6>{300, 0, -2, 20, 7.5f, 0}));
    EXPECT_TRUE(loads::ReadPropLoads(store, 1).Projected);
    EXPECT_EQ(d.txtCODE->text(), "2");
    EXPECT_EQ(d.txtPROP[1]->text(), "1.250E04");

    // On the last code Enter stays there; a plain load stores code 0.
    Type(d.txtCODE, "3");
    Type(d.txtPROP[3], "-40");
    d.Command2[0]->click();
    EXPECT_EQ(d.txtCODE->text(), "3");
    EXPECT_EQ(d.txtPROP[3]->text(), "-40.0");
    EXPECT_EQ(store.PropTemp[3], -40);
    EXPECT_FALSE(loads::ReadPropLoads(store, 3).Projected);
    EXPECT_TRUE(prompter.Messages().empty());

    // The display patterns round no digit away: shown and stored as typed.
    Type(d.txtPROP[0], "1234567.8");
    Type(d.txtPROP[1], "-1.25E-3");
    EXPECT_EQ(d.txtPROP[0]->text(), "1234567.75");
    EXPECT_EQ(d.txtPROP[1]->text(), "-0.00125");
    d.Command2[0]->click();
    EXPECT_EQ(Stored(3)[0], 1234567.8f);
    EXPECT_EQ(Stored(3)[1], -1.25E-3f);
}

TEST_F(PropLoadWindows, DeleteLoadsLeavesNoLineInTheCaseFile)
{
    store.LoadCaseText = "1";
    store.LoadCaseNo = 1;
    Set(1, {1, 0, 2, 30, 4, 5}, true);
    Set(2, {0, 6, 0, 0, 0, 0});
    ASSERT_EQ(CodeLines(1),
              (std::vector<std::string>{"PUDL,1, -1, 1", "PUDL,1, -3, 2", "PTEMP,1, 30", "PPRESS,1, 4, 5"}));
    FrmPROPLOADS d(Ctx(), 1, nullptr);
    d.Command2[1]->click();
    EXPECT_EQ(Stored(1), (std::array<float, 6>{}));
    EXPECT_FALSE(loads::ReadPropLoads(store, 1).Projected);
    EXPECT_EQ(d.txtCODE->text(), "2");
    EXPECT_TRUE(CodeLines(1).empty());
    EXPECT_EQ(CodeLines(2), (std::vector<std::string>{"PUDL,2, 2, 6"}));
}

TEST_F(PropLoadWindows, NegativeDirectionInACaseFileOpensProjected)
{
    WriteLines(".L1", {"PUDL,2,-2,4.5", "PUDL,1,3,1.25", "END OF FILE"});
    store.LoadCaseText = "1";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    FrmPROPLOADS d(Ctx(), 2, nullptr);
    EXPECT_TRUE(d.optCOORD[0]->isChecked());
    EXPECT_EQ(d.txtPROP[1]->text(), "4.5");
    Type(d.txtCODE, "1");
    EXPECT_TRUE(d.optCOORD[1]->isChecked());
    EXPECT_EQ(d.txtPROP[2]->text(), "1.25");
}

// A case may give one code loads of both kinds: the window shows and edits
// the kind its switch names and keeps the other as it stands, so that what
// it stores writes back the case's lines as they act.
TEST_F(PropLoadWindows, ACodeHoldingBothKindsKeepsTheKindNotShown)
{
    WriteLines(".L1", {"PUDL,1,-2,-300", "PUDL,1,1,100", "PTEMP,1,20", "END OF FILE"});
    store.LoadCaseText = "1";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    const std::vector<std::string> asRead = {"PUDL,1, 1, 100", "PUDL,1, -2, -300", "PTEMP,1, 20"};
    ASSERT_EQ(CodeLines(1), asRead);

    // The list marks the projected loads besides those shown.
    {
        FrmPRPLDSList l(Ctx(), nullptr);
        EXPECT_EQ(Lines(l)[0].substr(0, 18), "1     +     100.0 ");
    }

    FrmPROPLOADS d(Ctx(), 1, nullptr);
    EXPECT_TRUE(d.optCOORD[1]->isChecked());
    EXPECT_EQ(Fields(d), (std::vector<QString>{"100.0", "0.0", "0.0", "20.0", "0.0", "0.0"}));
    // Enter with nothing changed stores the code's loads as they were.
    store.ModelModified = 0;
    d.Command2[0]->click();
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_EQ(CodeLines(1), asRead);

    // The switch shows the projected loads; what was typed for the other
    // kind comes back with it.
    Type(d.txtCODE, "1");
    Type(d.txtPROP[2], "7");
    d.optCOORD[0]->setChecked(true);
    EXPECT_EQ(Fields(d), (std::vector<QString>{"0.0", "-300.0", "0.0", "20.0", "0.0", "0.0"}));
    Type(d.txtPROP[0], "5");
    d.optCOORD[1]->setChecked(true);
    EXPECT_EQ(Fields(d), (std::vector<QString>{"100.0", "0.0", "7.0", "20.0", "0.0", "0.0"}));
    d.optCOORD[0]->setChecked(true);
    EXPECT_EQ(Fields(d), (std::vector<QString>{"5.0", "-300.0", "0.0", "20.0", "0.0", "0.0"}));
    d.Command2[0]->click();
    EXPECT_EQ(CodeLines(1), (std::vector<std::string>{"PUDL,1, 1, 100", "PUDL,1, 3, 7", "PUDL,1, -1, 5",
                                                      "PUDL,1, -2, -300", "PTEMP,1, 20"}));

    // Delete Loads takes every load of the code, of both kinds.
    Type(d.txtCODE, "1");
    EXPECT_TRUE(d.optCOORD[1]->isChecked());
    d.Command2[1]->click();
    EXPECT_TRUE(CodeLines(1).empty());
}

TEST_F(PropLoadWindows, CodeStaysWithinTheCodesInUse)
{
    FrmPROPLOADS d(Ctx(), 1, nullptr);
    d.UpDown2->StepDown();
    EXPECT_EQ(d.txtCODE->text(), "1");
    d.UpDown2->StepUp();
    d.UpDown2->StepUp();
    d.UpDown2->StepUp();
    EXPECT_EQ(d.txtCODE->text(), "3");
    d.UpDown2->StepDown();
    EXPECT_EQ(d.txtCODE->text(), "2");

    // A code above GeomCount (though within MaxProps) is refused and stores nothing.
    ASSERT_GE(store.MaxProps, 4);
    Type(d.txtCODE, "4");
    EXPECT_EQ(d.txtCODE->text(), "0");
    QApplication::processEvents();
    Type(d.txtPROP[0], "9");
    d.Command2[0]->click();
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"Code Out of Range", "Code Out of Range"}));
    for (int code = 1; code <= 3; ++code) {
        EXPECT_EQ(Stored(code), (std::array<float, 6>{})) << code;
    }
    // Stepping up from the refused code comes back to the first.
    d.UpDown2->StepUp();
    EXPECT_EQ(d.txtCODE->text(), "1");

    // A code typed and followed at once by Enter is refused once.
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtCODE->setFocus();
    d.txtCODE->selectAll();
    QTest::keyClicks(d.txtCODE, "9");
    d.Command2[0]->click();
    EXPECT_EQ(prompter.Messages().size(), 3u);
    EXPECT_EQ(d.txtCODE->text(), "0");
}

TEST_F(PropLoadWindows, ModelWithoutCodesStoresNothing)
{
    store.GeomCount = 0;
    store.AllocLoadTables();
    FrmPROPLOADS d(Ctx(), 1, nullptr);
    EXPECT_TRUE(d.lblNoCodes->isVisibleTo(&d));
    EXPECT_EQ(d.lblNoCodes->text(), "No Geometric Property Codes in Model");
    EXPECT_FALSE(d.Command2[0]->isEnabled());
    EXPECT_FALSE(d.txtCODE->isEnabled());
    d.Command2[0]->click();
    d.Command2[1]->click();
    EXPECT_EQ(store.PropUDL(0, 0), 0);

    FrmPRPLDSList l(Ctx(), nullptr);
    EXPECT_TRUE(l.lblNoCodes->isVisibleTo(&l));
    EXPECT_FALSE(l.Command1[1]->isEnabled());
    EXPECT_FALSE(l.Command1[2]->isEnabled());
    EXPECT_EQ(Lines(l), std::vector<std::string>{""});
    loads_test::GrabDialog(d, "frmPROPLOADS-nocodes.png");
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(PropLoadWindows, ListScrollsDeletesAndEdits)
{
    Set(1, {1.5f, 0, 0, 0, 0, 0}, true);
    Set(2, {0, 0, 0, 0, 0, 20000});
    Set(3, {0, 0, 0, 0, 20000, 0});
    FrmPRPLDSList l(Ctx(), nullptr);
    EXPECT_EQ(l.lstVLIST->font().family(), "Liberation Mono");
    EXPECT_EQ(l.VScroll1->minimum(), 1);
    EXPECT_EQ(l.VScroll1->maximum(), 3);
    EXPECT_EQ(l.VScroll1->pageStep(), 3);
    EXPECT_EQ(Lines(l), loads::PropLoadPage(store, 1, 3));
    EXPECT_EQ(Lines(l)[0].substr(0, 18), "1     P       1.5 ");
    loads_test::GrabDialog(l, "frmPRPLDSList.png");

    l.VScroll1->setValue(3);
    ASSERT_EQ(l.lstVLIST->count(), 3);
    EXPECT_EQ(Lines(l)[0].substr(0, 6), "3     ");
    EXPECT_EQ(Lines(l)[1], "");
    EXPECT_EQ(Lines(l)[2], "");
    // Delete acts on a selected line with a code only.
    l.lstVLIST->setCurrentRow(1);
    l.Command1[1]->click();
    l.lstVLIST->setCurrentRow(0);
    l.Command1[1]->click();
    EXPECT_EQ(Stored(3), (std::array<float, 6>{}));
    EXPECT_EQ(Lines(l)[0], loads::PropLoadLine(store, 3));

    // Edit opens the entry window on the line's code; the list is rebuilt after it.
    l.VScroll1->setValue(1);
    l.lstVLIST->setCurrentRow(1);
    QString openedOn;
    {
        const auto edit = when_shown::WhenModal<FrmPROPLOADS>([&](FrmPROPLOADS& entry) {
            openedOn = entry.txtCODE->text();
            Type(entry.txtPROP[3], "55");
            entry.Command2[0]->click();
            entry.Command1->click();
        });
        l.Command1[2]->click();
    }
    EXPECT_EQ(openedOn, "2");
    EXPECT_EQ(store.PropTemp[2], 55);
    EXPECT_EQ(Lines(l), loads::PropLoadPage(store, 1, 3));
    EXPECT_NE(Lines(l)[1].find("55.0"), std::string::npos);
}

}  // namespace
