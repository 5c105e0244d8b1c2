// The integer and real constant dialogs, offscreen, with the plot file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <fstream>
#include <sstream>

#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/frm_constprop.h"
#include "forms_fixture.h"
#include "tests/common/temp_folder.h"
#include "tests/ui/layout_check.h"

namespace {

using namespace props_test;
using propsforms::FrmCONSTPROP;
using propsforms::FrmGenCurve;
using propsforms::Write;

// DialogResult carries the code that the dialog opens on, so it is set before the dialog is built.
// Enter (Command2) then stores the row under code 1 and raises the count.
TEST(FrmConstProp, DigitsOnlyAndStore)
{
    SessionFixture f;
    f.s.DialogResult = 1;
    FrmCONSTPROP d(f.s, nullptr);
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    TypeAndLeave(&d, "txtCODE(2)", "-");
    EXPECT_EQ(TextOf(&d, "txtCODE(2)"), "0");  // the "-" is refused
    // The "-" stays on show, and Enter waits, until it is mended.
    Type(Box(&d, "txtCODE(3)"), "42");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->IntConstCount, 0);
    TypeAndLeave(&d, "txtCODE(2)", "0");
    Type(Box(&d, "txtCODE(3)"), "42");
    Press(&d, "Command2");
    // The first index is the box number less 2: txtCODE(3) holds constant 1 and txtCODE(4) holds
    // constant 2, which the message below calls IC2. The second index is the code.
    EXPECT_EQ(f.store->IntConstTab(1, 1), 42);
    EXPECT_EQ(f.store->IntConstCount, 1);
    Type(Box(&d, "txtCODE(4)"), "40000");
    Press(&d, "Command2");
    EXPECT_EQ(f.store->IntConstCount, 1);
    // The whole list is compared, so the Enter that waited on the "-" must have done so without a
    // message. 40000 is refused because it is above 32767, the largest signed 16-bit number.
    EXPECT_EQ(f.prompter.Messages(), std::vector<std::string>{"IC2: enter a whole number from 0 to 32767"});
}

// Leaving the box rewrites its text: -5 becomes -5.000E00, while 0.5 stays plain. The rows share
// one box, so each value also has to replace the formatted text of the one before.
TEST(FrmGenCurve, ValuesAreReformattedWhenLeft)
{
    SessionFixture f;
    f.s.DialogResult = 1;
    FrmGenCurve d(f.s, nullptr, false);
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    const std::pair<const char*, const char*> rows[] = {
        {"-5", "-5.000E00"}, {"0.5", "0.5"}, {"0.1", "1.000E-01"}};
    for (auto [typed, shown] : rows) {
        TypeAndLeave(&d, "txtRealIn(3)", typed);
        EXPECT_EQ(TextOf(&d, "txtRealIn(3)"), shown) << typed;
    }
}

// No DialogResult is set: in view mode the dialog opens on the last code, here 2, and its value
// 1.5 comes from RealConstTab(0, 2). Stepping up stops at the count itself, with no empty code
// after it to fill in.
TEST(FrmGenCurve, ViewModeIsReadOnlyAndStopsAtTheCount)
{
    SessionFixture f;
    f.s.TaskMode = shell::kTaskOutputResults;
    f.store->RealConstCount = 2;
    f.store->RealConstTab(0, 2) = 1.5f;
    FrmGenCurve d(f.s, nullptr, true);
    EXPECT_EQ(TextOf(&d, "txtIntIn(0)"), "2");
    EXPECT_EQ(TextOf(&d, "txtRealIn(0)"), "1.5");
    EXPECT_FALSE(Box(&d, "txtRealIn(0)")->isEnabled());
    // The dialog is not shown in this test, so isVisible would be false for every control;
    // isVisibleTo tells whether the control was hidden on its own account.
    EXPECT_FALSE(d.findChild<QPushButton*>("Command2(0)")->isVisibleTo(&d));
    EXPECT_FALSE(Box(&d, "txtIntIn(1)")->isVisibleTo(&d));
    d.panel().upDown->StepUp();
    EXPECT_EQ(TextOf(&d, "txtIntIn(0)"), "2");
    d.panel().upDown->StepDown();
    EXPECT_EQ(TextOf(&d, "txtIntIn(0)"), "1");
}

TEST(FrmGenCurve, PlotWritesTheFileAndStartsTheGraphProgram)
{
    SessionFixture f;
    testing_support::TempFolder folder;
    f.store->ModelPath = (folder.Path() / "PIPE1").string();
    f.store->ModelName = "PIPE1";
    // Pointing at a folder that does not exist makes the start of the program fail in a known way,
    // so the test launches nothing and still sees that the start was tried after the file was
    // written.
    f.s.ProgramFolder = (folder.Path() / "bin").string();  // no graph program there
    f.store->RealConstCount = 3;
    f.s.DialogResult = 3;
    FrmGenCurve d(f.s, nullptr, false);
    const std::pair<const char*, const char*> fields[] = {{"txtRealIn(0)", "0"},   {"txtRealIn(1)", "1.5"},
                                                          {"txtRealIn(3)", "3"},   {"txtRealIn(7)", "0"},
                                                          {"txtRealIn(8)", "250"}, {"txtRealIn(10)", "-2"}};
    for (auto [name, text] : fields) {
        TypeAndLeave(&d, name, text);
    }
    Press(&d, "Command2(2)");
    const std::string golden =
        ReadAll(std::filesystem::path(KESTRAV_SOURCE_DIR) / "tests/props/golden/PIPE1.~URCPlot");
    // ReadAll gives an empty string for a file it cannot open, so without this check a missing
    // golden file and a missing plot file would compare as equal.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadAll(folder / "PIPE1.~URCPlot"), golden);
    EXPECT_EQ(f.prompter.Messages(), std::vector<std::string>{"Application NOT Found"});

    // A plot file that cannot be written is reported; the program is not started.
    f.store->ModelPath = (folder.Path() / "missing" / "PIPE1").string();
    Press(&d, "Command2(2)");
    // Exactly one message is added to the earlier one. A second "Application NOT Found" would mean
    // that the program was tried without its file.
    ASSERT_EQ(f.prompter.Messages().size(), 2u);
    EXPECT_NE(f.prompter.Messages()[1].find("plot file could not be written"), std::string::npos);

    // A code above the table is refused.
    Write(d.panel().code, "301");
    Press(&d, "Command2(2)");
    EXPECT_EQ(f.prompter.Messages().back(), "Code Out of Range");
}

}  // namespace
