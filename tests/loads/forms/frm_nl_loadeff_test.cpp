// The temperature profile and non-linear loading effects windows offscreen:
// set the widgets, press the buttons, check the load tables and the case file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "../load_fixture.h"
#include "app/loads/forms/frm_nl_loadeff.h"
#include "app/loads/forms/frm_tempprof.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "form_test_support.h"
#include "tests/ui/layout_check.h"
#include "ui/painter_canvas.h"

namespace {

using loadsforms::FrmNL_LoadEFF;
using loadsforms::FrmTempProf;

class CommandWindows : public loads_test::LoadFixture {
protected:
    CommandWindows() { ui::EnsureApplication(); }
    static void Type(ui::NumberBox* box, const char* text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        box->Commit();
    }
    // Elements 1 (node 1-2) and 2 (node 2-3) of group 5 in a straight line
    // of two lengths of 4 m.
    void StraightLine()
    {
        const float x[] = {0, 4, 8};
        for (int n = 1; n <= 3; ++n) {
            store.NodeX[n] = x[n - 1];
            store.NodeY[n] = store.NodeZ[n] = 0;
        }
        store.ElemGroup[1] = store.ElemGroup[2] = 5;
    }
    std::vector<std::string> CaseLines(const std::string& keyword)
    {
        return loads_test::CaseFileLines(store, session, {keyword + ","});
    }
};

TEST_F(CommandWindows, ProfileGivesTheElementsTheirMidPointTemperatures)
{
    StraightLine();
    folder.Write("frame.UTP3", "2\r\n0,20\r\n10,120\r\n");
    FrmTempProf d(
        Ctx(), 5, [] { return std::int16_t(2); }, nullptr);
    EXPECT_EQ(d.windowTitle(), "Temperature Profile on Line Elements (ETPR Command)");
    EXPECT_EQ(d.txtINTEG[0]->text(), "1");
    EXPECT_EQ(d.txtINTEG[1]->text(), "5");  // the active element group
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});

    loads_test::GrabDialog(d, "frmTempProf.png");
    Type(d.txtINTEG[2], "3");
    d.OKButton->click();
    EXPECT_TRUE(d.isVisible());  // it stays open for the next line
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Total length of line 8  m"});
    EXPECT_EQ(CaseLines("TEPR"), (std::vector<std::string>{"TEPR,1, 40, 0, 40, 0", "TEPR,2, 80, 0, 80, 0"}));

    // The double-click takes the node picked last.
    QTest::mouseDClick(d.txtINTEG[0], Qt::LeftButton);
    EXPECT_EQ(d.txtINTEG[0]->text(), "2");
}

TEST_F(CommandWindows, ProfileRefusesAHighNodeAndReportsAMissingFile)
{
    StraightLine();
    FrmTempProf d(Ctx(), 5, {}, nullptr);
    Type(d.txtINTEG[0], "7");
    d.OKButton->click();
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Node label too high"});
    Type(d.txtINTEG[0], "1");
    Type(d.txtINTEG[2], "8");  // no .UTP8
    d.OKButton->click();
    EXPECT_EQ(prompter.Messages(),
              (std::vector<std::string>{"Node label too high", "Total length of line 8  m",
                                        "Temp Dist File does not exist"}));
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(store.ElemTemp[e], 0) << e;
    }
}

// A text that is no whole number in any box stays on show, marked, with its
// tip; Generate does not run past it, and Escape leaves the window.
TEST_F(CommandWindows, ProfileBoxesHoldARefusedTextAndEscapeLeaves)
{
    StraightLine();
    folder.Write("frame.UTP1", "2\r\n0,20\r\n10,120\r\n");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        FrmTempProf d(Ctx(), 5, {}, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        ui::NumberBox* box = d.txtINTEG[std::size_t(i)];
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "2.5x");
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->ShownText(), "2.5x");
        EXPECT_FALSE(box->HeldRefusal().isEmpty());
        EXPECT_EQ(box->toolTip().toStdString(), box->HeldRefusal().toStdString());
        d.OKButton->click();
        EXPECT_TRUE(CaseLines("TEPR").empty());
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(CommandWindows, WindowAdaptsToTheCommandKind)
{
    struct Case {
        int kind;
        const char* caption;
        const char* label;
        const char* real;     // nullptr: hidden
        const char* integer;  // nullptr: hidden
    } cases[] = {
        {1, "Non-Linear Loading Effects ESTR Command", "Element Label", "Strain Magnitude", nullptr},
        {2, "Non-Linear Loading Effects SEFO Command", "Element Label", "Axial Force", nullptr},
        {3, "Non-Linear Loading Effects CDISP Command", "Couple Label", "Displacement", "Freedom (1-6)"},
        {4, "Non-Linear Loading Effects CFACT Command", "Couple Label", nullptr, "Time Curve"},
    };
    for (const auto& c : cases) {
        FrmNL_LoadEFF d(Ctx(), c.kind, {}, nullptr);
        EXPECT_EQ(d.windowTitle(), c.caption);
        EXPECT_EQ(d.Label1[0]->text(), c.label);
        EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});

        EXPECT_EQ(d.txtREAL->isVisibleTo(&d), c.real != nullptr) << c.kind;
        EXPECT_EQ(d.Label1[1]->isVisibleTo(&d), c.real != nullptr) << c.kind;
        if (c.real) {
            EXPECT_EQ(d.Label1[1]->text(), c.real);
        }
        EXPECT_EQ(d.txtINTEG[1]->isVisibleTo(&d), c.integer != nullptr) << c.kind;
        if (c.integer) {
            EXPECT_EQ(d.Label1[2]->text(), c.integer);
        }
        loads_test::GrabDialog(d, ("frmNL_LoadEFF" + std::to_string(c.kind) + ".png").c_str());
    }
}

TEST_F(CommandWindows, StrainDefinedThenQueried)
{
    FrmNL_LoadEFF d(
        Ctx(), 1, [] { return std::int16_t(3); }, nullptr);
    EXPECT_EQ(d.txtREAL->text(), "0.00");
    session.LoadFactor = 2.5f;  // left over from a merge: Define works unscaled
    Type(d.txtINTEG[0], "2");
    Type(d.txtREAL, "1.5E-3");
    EXPECT_EQ(d.txtREAL->text(), "0.0015");
    d.OKButton->click();
    EXPECT_FLOAT_EQ(store.ElemStrain[2], 0.0015f);
    EXPECT_EQ(session.LoadFactor, 1.0f);
    EXPECT_EQ(CaseLines("ESTR"), std::vector<std::string>{"ESTR,2, 0.0015"});

    d.txtREAL->setText("9");
    d.Command1->click();
    EXPECT_EQ(d.txtREAL->text(), ".0015");
    QTest::mouseDClick(d.txtINTEG[0], Qt::LeftButton);  // element 3, picked last, has no strain
    EXPECT_EQ(d.txtINTEG[0]->text(), "3");
    d.Command1->click();
    EXPECT_EQ(d.txtREAL->text(), "0");
    // Labels beyond the element table show nothing; label 0 defines nothing.
    for (const char* label : {"6", "40000"}) {
        d.txtREAL->setText("7");
        Type(d.txtINTEG[0], label);
        d.Command1->click();
        EXPECT_EQ(d.txtREAL->text(), "7") << label;
    }
    Type(d.txtINTEG[0], "0");
    d.OKButton->click();
    EXPECT_EQ(store.ElemStrain[0], 0);
    EXPECT_TRUE(prompter.Messages().empty());
}

// A case file's initial strain or element force of 0 is kept in the case
// written from it; a 0 typed in the window over it clears it.
TEST_F(CommandWindows, AZeroAFileGaveIsKeptAndAZeroTypedClearsIt)
{
    WriteLines(".L4", {"LCASE,4", "ESTR,2,0", "SEFO,3,0", "END OF FILE"});
    store.LoadCaseText = "4";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    EXPECT_EQ(CaseLines("ESTR"), std::vector<std::string>{"ESTR,2, 0"});
    EXPECT_EQ(CaseLines("SEFO"), std::vector<std::string>{"SEFO,3, 0"});
    struct Row {
        int kind;  // 1 ESTR, 2 SEFO
        const char* label;
        const char* keyword;
    };
    for (const Row& r : {Row{1, "2", "ESTR"}, Row{2, "3", "SEFO"}}) {
        SCOPED_TRACE(r.keyword);
        FrmNL_LoadEFF d(
            Ctx(), r.kind, [] { return std::int16_t(1); }, nullptr);
        Type(d.txtINTEG[0], r.label);
        Type(d.txtREAL, "0");
        d.OKButton->click();
        EXPECT_TRUE(CaseLines(r.keyword).empty());
    }
}

// An initial strain on an element whose stiffness reads none is refused with
// its reason; nothing is stored and nothing is marked.
TEST_F(CommandWindows, StrainOnABendOrAFiniteElementIsRefusedWithItsReason)
{
    store.BeamType[4] = 2;  // a pipe bend from node 2 to node 5 (its list element type stays 0)
    const struct {
        const char* label;
        const char* message;
    } rows[] = {
        {"4",
         "Element 4 is a pipe bend (type 2): ESTR loads straight line elements only. "
         "The initial strain is not entered"},
        {"5",
         "Element 5 is a finite element (type 50): ESTR loads straight line elements only. "
         "The initial strain is not entered"},
    };
    FrmNL_LoadEFF d(Ctx(), 1, {}, nullptr);
    Type(d.txtREAL, "0.002");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        Type(d.txtINTEG[0], r.label);
        d.OKButton->click();
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), r.message);
        EXPECT_EQ(store.ElemStrain[std::atoi(r.label)], 0);
    }
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_TRUE(CaseLines("ESTR").empty());
    // A beam beside them takes it.
    Type(d.txtINTEG[0], "3");
    d.OKButton->click();
    EXPECT_FLOAT_EQ(store.ElemStrain[3], 0.002f);
    EXPECT_EQ(prompter.Messages().size(), 2u);
}

TEST_F(CommandWindows, CoupleCommandsIgnoreBadFreedomsAndCurves)
{
    FrmNL_LoadEFF disp(Ctx(), 3, {}, nullptr);
    Type(disp.txtINTEG[0], "1");
    Type(disp.txtINTEG[1], "7");
    Type(disp.txtREAL, "0.25");
    disp.OKButton->click();
    EXPECT_EQ(store.HPlotItemCount, 0);
    Type(disp.txtINTEG[1], "2");
    disp.OKButton->click();
    Type(disp.txtINTEG[1], "3");
    Type(disp.txtREAL, "-1E1");
    EXPECT_EQ(disp.txtREAL->text(), "-10");
    disp.OKButton->click();
    ASSERT_EQ(store.HPlotItemCount, 2);
    // Query shows the couple's last entry; a couple beyond the tables shows nothing.
    disp.txtINTEG[1]->setText("9");
    disp.Command1->click();
    EXPECT_EQ(disp.txtINTEG[1]->text(), "3");
    EXPECT_EQ(disp.txtREAL->text(), "-10");
    Type(disp.txtINTEG[0], "5");
    disp.Command1->click();
    EXPECT_EQ(disp.txtINTEG[1]->text(), "3");

    FrmNL_LoadEFF curve(Ctx(), 4, {}, nullptr);
    Type(curve.txtINTEG[0], "2");
    Type(curve.txtINTEG[1], "0");
    curve.OKButton->click();
    EXPECT_EQ(store.CFactCount, 0);
    Type(curve.txtINTEG[1], "4");
    curve.OKButton->click();
    ASSERT_EQ(store.CFactCount, 1);
    EXPECT_EQ(store.CFactValue(0, 1), 2);
    EXPECT_EQ(store.CFactValue(1, 1), 4);
    curve.txtINTEG[1]->setText("1");
    curve.Command1->click();
    EXPECT_EQ(curve.txtINTEG[1]->text(), "4");
    Type(curve.txtINTEG[0], "1");  // a couple without a time curve
    curve.Command1->click();
    EXPECT_EQ(curve.txtINTEG[1]->text(), "4");
    EXPECT_EQ(store.HPlotItemCount, 2);
    EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
