// The geometric property dialog and its non-linear dialog, offscreen: boxes
// typed and left, buttons pressed, the store checked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/frm_geomprop.h"
#include "app/props/forms/frm_plastic.h"
#include "forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;
using propsforms::FrmGEOMPROP;
using propsforms::FrmPLASTIC;
using propsforms::Write;

// A wall of 0 means a solid bar, so the wall becomes half the OD, 0.1. From the OD of 0.2 the
// boxes follow: area π x 0.1² = 0.0314159, torsion constant π x 0.2⁴ / 32 = 0.00015708, and that
// divided by the radius 0.1 gives 0.0015708.
TEST(FrmGeomProp, TubeBoxesAndStore)
{
    SessionFixture f;
    f.s.DialogResult = 1;
    FrmGEOMPROP d(f.s, nullptr);
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    TypeAndLeave(&d, "txtPROPD(0)", "0.2");
    TypeAndLeave(&d, "txtPROPD(1)", "0");
    EXPECT_EQ(TextOf(&d, "txtPROP(7)"), "RND");
    EXPECT_EQ(TextOf(&d, "txtPROPD(1)"), "0.1");
    EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "0.03141593");
    EXPECT_EQ(TextOf(&d, "txtPROP(3)"), "0.000157079645");
    EXPECT_EQ(TextOf(&d, "txtPROP(6)"), "0.00157079648");
    EXPECT_EQ(TextOf(&d, "txtPROPD(2)"), "0.1");
    EXPECT_EQ(TextOf(&d, "txtPROPD(5)"), "0.1");
    // The section type goes to the store as soon as the boxes are left, but the area waits for
    // Enter. A change that stored both at once, or neither, would fail on this pair of checks.
    EXPECT_EQ(f.store->GeomType[1], 3);
    EXPECT_EQ(f.store->GeomArea[1], 0.0f);
    Press(&d, "Command2");
    EXPECT_NEAR(f.store->GeomArea[1], 0.0314159f, 1e-7);
    EXPECT_EQ(f.store->GeomKind[1], "RND");
    EXPECT_EQ(f.store->GeomCount, 1);
    // After Enter the dialog moves on to code 2 while the count stays at 1: the next code is only
    // proposed and does not count until it is stored.
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "2");
    EXPECT_EQ(TextOf(&d, "txtCODE(2)"), "1");
    // The values stay as the next code's start.
    EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "0.03141593");

    // OD 0 makes the section user-defined and leaves the other boxes.
    TypeAndLeave(&d, "txtPROPD(0)", "-1");
    EXPECT_EQ(TextOf(&d, "txtPROP(7)"), "USD");
    EXPECT_EQ(TextOf(&d, "txtPROPD(0)"), "0");
    EXPECT_TRUE(Box(&d, "txtCODE(1)")->isEnabled());
    EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "0.03141593");
    // Codes 1 and 2 differ here: the tube stored under code 1 has type 3, and the user-defined
    // section now in the boxes has type 0.
    EXPECT_EQ(f.store->GeomType[2], 0);
    EXPECT_TRUE(f.prompter.Messages().empty());
}

// A code shown from the store and entered again without a change keeps
// every digit of every value.
TEST(FrmGeomProp, EnterWithoutAChangeStoresWhatWasStored)
{
    SessionFixture f;
    model::ModelStore& st = *f.store;
    st.GeomCount = 1;
    st.GeomKind[1] = "USD";
    st.GeomArea[1] = 2.8484E-3f;
    st.GeomIz[1] = 1234567.8f;
    st.GeomIy[1] = 1.9432E-05f;
    st.GeomJ[1] = 123.4568f;
    st.GeomShearAreaY[1] = 0.123456789f;
    st.GeomShearAreaZ[1] = 7852.5f;
    st.GeomTorsionStressMod[1] = 2.0594E11f;
    st.GeomStressPtZ(1, 1) = 1.2345678f;
    st.GeomStressPtY(2, 1) = -0.0625125f;
    // The lambda holds the store by reference and builds a new vector at each call, so the same
    // list reads the values before and after Enter.
    const auto values = [&st] {
        return std::vector<float>{st.GeomArea[1],
                                  st.GeomIz[1],
                                  st.GeomIy[1],
                                  st.GeomJ[1],
                                  st.GeomShearAreaY[1],
                                  st.GeomShearAreaZ[1],
                                  st.GeomTorsionStressMod[1],
                                  st.GeomStressPtZ(1, 1),
                                  st.GeomStressPtY(2, 1)};
    };
    const std::vector<float> before = values();
    f.s.DialogResult = 1;
    FrmGEOMPROP d(f.s, nullptr);
    // A float near 1.2 million moves in steps of 0.125, so 1234567.8f is held as 1234567.75. The
    // box has to show those nine digits: nine significant digits are enough to bring any float
    // back exactly, and fewer may not be.
    EXPECT_EQ(TextOf(&d, "txtPROP(1)"), "1234567.75");
    Press(&d, "Command2");
    const std::vector<float> after = values();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The comparison is exact and not EXPECT_FLOAT_EQ, because a value that drifts by its last
        // bit at each Enter is the failure looked for.
        EXPECT_EQ(after[i], before[i]) << "value " << i;
    }
    EXPECT_TRUE(f.prompter.Messages().empty());
}

// Return changes no text, so the key press itself, and not an edit, turns the UB section into a
// user-defined one. The box txtCODE(1) follows the kind: disabled for a section from the tables,
// enabled for USD.
TEST(FrmGeomProp, AnyKeyInASectionBoxMakesItUserDefined)
{
    SessionFixture f;
    f.store->GeomKind[1] = "UB ";
    f.store->GeomDesig[1] = 305;
    f.store->GeomCount = 1;
    f.s.DialogResult = 1;
    FrmGEOMPROP d(f.s, nullptr);
    EXPECT_EQ(TextOf(&d, "txtPROP(7)"), "UB ");
    EXPECT_FALSE(Box(&d, "txtCODE(1)")->isEnabled());
    QTest::keyClick(Box(&d, "txtPROP(0)"), Qt::Key_Return);
    EXPECT_EQ(TextOf(&d, "txtPROP(7)"), "USD");
    EXPECT_TRUE(Box(&d, "txtCODE(1)")->isEnabled());
}

TEST(FrmGeomProp, PlateRuleAndWarnings)
{
    SessionFixture f;
    // The pipe tables are allocated before the dialog is built, since the tick and the window
    // title are checked as the dialog sets them on opening.
    f.store->AllocPipeTables(0);
    f.s.DialogResult = 1;
    FrmGEOMPROP d(f.s, nullptr);
    EXPECT_TRUE(d.findChild<QCheckBox*>("Check1")->isChecked());
    EXPECT_TRUE(d.windowTitle().endsWith("Extended Properties Active"));
    TypeAndLeave(&d, "txtGraphType", "s");
    TypeAndLeave(&d, "txtPROP(0)", "0.012");
    Press(&d, "Command2");
    // The lower case s is stored as a capital. With that shape an area of 0.012 makes the section
    // a plate, and its designation is the area times 1000: 12.
    EXPECT_EQ(f.store->GeomShape[1], 'S');
    EXPECT_EQ(f.store->GeomKind[1], "PLT");
    EXPECT_EQ(f.store->GeomDesig[1], 12);

    TypeAndLeave(&d, "txtGraphType", "?");
    TypeAndLeave(&d, "txtRealIn(0)", "3");
    Type(Box(&d, "txtPROPD(0)"), "2");  // not left: no tube derivation
    Type(Box(&d, "txtPROPD(1)"), "1.5");
    Press(&d, "Command2");  // commits the wall box: derivation, then the store
    // The corrosion of 3 is more than the wall of 1.5, and the wall is more than half the OD of 2.
    // These are warnings and not refusals: the checks below find the values stored and the count
    // raised to 2. The order of the messages is part of the comparison.
    const std::vector<std::string> warnings = {"Corr thickness invalid in Code 2",
                                               "Wall thickness invalid in Code 2",
                                               "Are your Pipe units correct"};
    EXPECT_EQ(f.prompter.Messages(), warnings);
    EXPECT_EQ(f.store->GeomWall[2], 1.5f);
    EXPECT_EQ(f.store->GeomExt7[2], 3.0f);
    EXPECT_EQ(f.store->GeomCount, 2);
}

TEST(FrmGeomProp, Paging)
{
    SessionFixture f;
    // Each area equals its own code, so the text in txtPROP(0) tells which code's values are on
    // show.
    for (int i = 1; i <= 10; ++i) {
        f.store->GeomArea[i] = float(i);
    }
    f.store->GeomCount = 10;
    // Code 11 is count + 1, the empty place after the last section, and the highest that stepping
    // up may reach.
    f.s.DialogResult = 11;
    FrmGEOMPROP d(f.s, nullptr);
    auto& panel = d.panel();
    panel.upDown->StepUp();  // up on count + 1 does nothing
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "11");
    panel.upDown->StepDown();
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "10");
    EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "10.0");
    Write(panel.code, "1");
    panel.upDown->StepDown();  // down on 1 does nothing
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "1");
    EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "1.0");

    // The count lowered to 3 hides codes 4..10; raised again shows them.
    Type(panel.count, "3");
    EXPECT_EQ(f.store->GeomCount, 3);
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "3");
    Type(panel.code, "7");
    EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "3.0");
    Type(panel.count, "10");
    Type(panel.code, "7");
    EXPECT_EQ(TextOf(&d, "txtPROP(0)"), "7.0");

    // A count above MaxProps is refused; the count stays.
    Type(panel.count, "301");
    // The fixture has room for 300 codes, so of the three texts 3, 30 and 301 only the last is
    // refused, and the count keeps the last one that was accepted.
    EXPECT_EQ(f.store->GeomCount, 30);  // "3", "30" were taken as typed
    EXPECT_EQ(TextOf(&d, "txtCODE(2)"), "30");
    EXPECT_EQ(f.prompter.Messages(), std::vector<std::string>{"Code Out of Range"});

    // Leaving the code box above MaxProps.
    TypeAndLeave(&d, "txtCODE(0)", "400");
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "0");

    // Close: palette indexes 3..17 in turn.
    f.store->GeomCount = 20;
    Press(&d, "Command1");
    // There are 15 colours, so the index is (code - 1) mod 15 + 3. Code 16 starts again at 3, and
    // code 20 gives 19 mod 15 + 3 = 7.
    EXPECT_EQ(f.store->GeomColour[1], 3);
    EXPECT_EQ(f.store->GeomColour[15], 17);
    EXPECT_EQ(f.store->GeomColour[16], 3);
    EXPECT_EQ(f.store->GeomColour[20], 7);
}

// With room for five codes and five in use, count + 1 lies outside the table. The step up can
// still show 6, so Enter has to check the range again before it stores; the area typed there must
// not land in code 5 or raise the count.
TEST(FrmGeomProp, FullTableHasNoNextCode)
{
    SessionFixture f(5);
    f.store->GeomCount = 5;
    f.s.DialogResult = 5;
    FrmGEOMPROP d(f.s, nullptr);
    Press(&d, "cmdNext");
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "5");
    d.panel().upDown->StepUp();  // 6 reached without leaving the box
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "6");
    TypeAndLeave(&d, "txtPROP(0)", "9");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->GeomArea[5], 0.0f);
    EXPECT_EQ(f.store->GeomCount, 5);
    EXPECT_EQ(f.prompter.Messages(), (std::vector<std::string>{"Code Out of Range", "Code Out of Range"}));
}

TEST(FrmGeomProp, ExtensionRowAndItsRemoval)
{
    SessionFixture f;
    f.s.DialogResult = 1;
    FrmGEOMPROP d(f.s, nullptr);
    // The dialog is really shown here, because isVisible and the change in height mean something
    // only for a window on show. The small height has to be read before the tick adds the row.
    d.show();
    const int small = d.height();
    d.findChild<QCheckBox*>("Check1")->setChecked(true);
    EXPECT_EQ(f.store->PipeTablesPresent, 1);
    EXPECT_TRUE(Box(&d, "txtRealIn(0)")->isVisible());
    EXPECT_GT(d.height(), small);
    // The answer is queued before the press, since the question is asked while the press is still
    // running. No keeps the tables; Yes removes them and closes the dialog as well.
    f.prompter.QueueAnswer(common::Answer::No);
    Press(&d, "Command6");
    EXPECT_EQ(f.store->PipeTablesPresent, 1);
    f.prompter.QueueAnswer(common::Answer::Yes);
    Press(&d, "Command6");
    EXPECT_EQ(f.store->PipeTablesPresent, 0);
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(f.prompter.Log().size(), 2u);
    EXPECT_EQ(f.prompter.Log()[0].text, "Are you sure");
    EXPECT_EQ(f.prompter.Log()[0].title, "Remove Extended Pipe Properties");
}

TEST(FrmPlastic, OffsetsModeTypeLabelsAndStore)
{
    SessionFixture f;
    f.store->GeomCount = 2;
    f.store->GeomSectionPair(0, 2) = 0.25f;
    f.store->GeomSectionPair(1, 2) = -0.5f;
    f.s.DialogResult = 2;
    FrmGEOMPROP d(f.s, nullptr);

    // "Non-Linear": no offsets shown, and Enter stores them back unchanged.
    const auto answer = WhenModal<FrmPLASTIC>([](FrmPLASTIC& p) {
        EXPECT_EQ(p.windowTitle(), "Non Linear Geom Properties");
        EXPECT_FALSE(p.findChild<QGroupBox*>("Frame2")->isVisibleTo(&p));
        p.findChild<ui::ClickLabel*>("lblETYPE(9)")->Clicked();
        EXPECT_EQ(TextOf(&p, "txtCODE(1)"), "9");
        Press(&p, "Command2");
        p.done(0);
    });
    Press(&d, "Command3(0)");
    EXPECT_EQ(f.store->GeomType[2], 9);
    // Both offsets are exact in binary, so they can be compared with EXPECT_EQ after the trip
    // through the dialog.
    EXPECT_EQ(f.store->GeomSectionPair(0, 2), 0.25f);
    EXPECT_EQ(f.store->GeomSectionPair(1, 2), -0.5f);
    EXPECT_EQ(f.s.DialogReal, 0.0f);

    // "Off": "Virtual Graphics" with the offsets; an offset left is re-formatted.
    const auto answer2 = WhenModal<FrmPLASTIC>([](FrmPLASTIC& p) {
        EXPECT_EQ(p.windowTitle(), "Virtual Graphics");
        EXPECT_EQ(layout_check::UnnamedControls(p), std::vector<std::string>{});

        EXPECT_TRUE(p.findChild<QGroupBox*>("Frame2")->isVisibleTo(&p));
        EXPECT_EQ(TextOf(&p, "txtPROP(3)"), "0.25");
        // The text is put back by the program and not typed, so the new format that follows comes
        // from leaving the box and needs no key press.
        Box(&p, "txtPROP(3)")->SetProgramText("0.25");
        Box(&p, "txtPROP(3)")->Commit();
        EXPECT_EQ(TextOf(&p, "txtPROP(3)"), "2.500E-01");
        TypeAndLeave(&p, "txtPROP(4)", "0.75");
        p.findChild<QAbstractButton*>("Command1")->click();  // Close stores nothing
    });
    Press(&d, "Command3(2)");
    EXPECT_EQ(f.store->GeomSectionPair(1, 2), -0.5f);
    EXPECT_EQ(TextOf(&d, "txtCODE(0)"), "2");
}

// A code typed one key at a time: its first digit names a section, which
// the window shows; the whole code names none, and the window gives back
// the type the user had typed, never the first section's for Enter to store.
TEST(FrmPlastic, ACodeTypedKeyByKeyGivesBackWhatWasTypedWhereTheWholeCodeHoldsNone)
{
    SessionFixture f;
    f.store->GeomCount = 2;
    f.store->GeomType[1] = 9;
    f.s.DialogResult = 2;
    FrmGEOMPROP d(f.s, nullptr);
    const auto answer = WhenModal<FrmPLASTIC>([](FrmPLASTIC& p) {
        // The user's 5 differs from section 1's stored 9, so the box shows which of the two it
        // holds at each step.
        TypeAndLeave(&p, "txtCODE(1)", "5");
        ui::NumberBox* code = Box(&p, "txtCODE(0)");
        code->setFocus();
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("1"));
        // Events are run after each key so that the window can react to 1 before the 4 arrives.
        // Sent together, the keys might only show the end state for 14, which is past the count of
        // 2.
        QApplication::processEvents();
        EXPECT_EQ(TextOf(&p, "txtCODE(1)"), "9") << "section 1 shown";
        QTest::keyClicks(code, QStringLiteral("4"));
        QApplication::processEvents();
        EXPECT_EQ(TextOf(&p, "txtCODE(1)"), "5") << "what was typed, given back";
        p.done(0);
    });
    Press(&d, "Command3(0)");
    EXPECT_EQ(f.store->GeomType[1], 9);
}

}  // namespace
