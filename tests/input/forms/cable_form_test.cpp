// The cable dialog offscreen over the level cable of span 100 and length
// 110 under 10 N/m (H = 654.96, V = 550): the four buttons through the cable
// commands, the lay's input box and question, the refusals before anything
// changes, the key filters and the window's registration.
#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/edit/edit_services.h"
#include "app/input/forms/frm_cables.h"
#include "app/input/forms/model_tool_windows.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"
#include "tests/props/forms/forms_fixture.h"

namespace inputtest {
namespace {

using props_test::Press;
using props_test::TextOf;
using props_test::TypeAndLeave;

class CableForm : public edittest::EditFixture {
protected:
    CableForm()
    {
        ui::EnsureApplication();
        store.ModelPath = (folder.Path() / "cable").string();
        installed = edit::InstallEditing(session, g, pick);
        session.services.OpenUndoJournal();
        Node(1, 0, 50, 0);
        Node(2, 100, 50, 0);
        Node(3, 0, 0, 0);
        Node(4, 1, 0, 0);
        Element(1, 1, 2);
        store.BeamType[1] = 15;
        Element(2, 3, 4);
        store.GeomArea[1] = 1;  // stiff: the elastic show lists the inextensible forces
        store.MatE[1] = 2e11f;
        store.MatDensity[1] = 0;
        form = std::make_unique<inputforms::FrmCables>(*installed, nullptr);
        form->show();
    }
    // Types the fields (length 110) and presses button k.
    std::vector<std::string> Run(int k, const char* element, const char* mass, const char* subs)
    {
        TypeAndLeave(form.get(), "txtNODE(0)", element);
        TypeAndLeave(form.get(), "txtNODCORD(0)", "110");
        TypeAndLeave(form.get(), "txtNODCORD(1)", mass);
        TypeAndLeave(form.get(), "txtNODE(1)", subs);
        Press(form.get(), QStringLiteral("Command1(%1)").arg(k).toLatin1().constData());
        std::vector<std::string> lines;
        auto* list = form->findChild<QListWidget*>(QStringLiteral("List1"));
        for (int i = 0; i < list->count(); ++i) {
            lines.push_back(list->item(i)->text().toStdString());
        }
        return lines;
    }
    testing_support::TempFolder folder;
    std::shared_ptr<edit::EditContext> installed;
    std::unique_ptr<inputforms::FrmCables> form;
};

constexpr const char* kTenNewtons = "1.019368";  // kg/m: 10 N/m

TEST_F(CableForm, ShowGenerateAndStiffnessListTheLevelCable)
{
    EXPECT_EQ(TextOf(form.get(), "txtNODE(0)"), "1");
    EXPECT_EQ(TextOf(form.get(), "txtNODCORD(0)"), "100");
    EXPECT_EQ(TextOf(form.get(), "txtNODCORD(1)"), "0");
    EXPECT_EQ(TextOf(form.get(), "txtNODE(1)"), "10");
    const std::vector<std::string> shown = Run(0, "1", kTenNewtons, "10");
    ASSERT_GE(shown.size(), 6u);
    for (int k : {2, 3}) {
        EXPECT_NE(shown[std::size_t(k)].find("6.550E+02"), std::string::npos) << shown[std::size_t(k)];
        EXPECT_NE(shown[std::size_t(k)].find("5.500E+02"), std::string::npos) << shown[std::size_t(k)];
    }
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.ModelModified, 0);

    const std::vector<std::string> generated = Run(1, "1", kTenNewtons, "10");
    ASSERT_EQ(generated.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 6), generated);
    EXPECT_EQ(shown.size(), 7u);  // and the largest curvature
    EXPECT_EQ(store.NodeCount, 13);
    EXPECT_EQ(store.ElementCount, 12);
    EXPECT_EQ(store.ModelModified, 1);
    session.services.Operations["UndoStep"]();
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.ElementCount, 2);

    EXPECT_EQ(Run(2, "1", kTenNewtons, "10").size(), 2u);
}

// Lay with 50 kN over 100 m of rise at w = 500 N/m: T = T0 + w dY = 100 kN.
// Yes moves node 2 in one undo step and writes the length field.
TEST_F(CableForm, LayAsksTheTensionAndMovesNodeTwoOnYes)
{
    store.NodeY[2] = 150;
    prompter.QueueText(std::string("50"));
    prompter.QueueAnswer(common::Answer::Yes);
    const std::vector<std::string> lay = Run(3, "1", "50.9684", "10");
    ASSERT_EQ(lay.size(), 5u);
    EXPECT_EQ(lay[2], "Bottom Tension  (kN):  50.0");
    const double top = common::Val(lay[3].substr(lay[3].find(':') + 1));
    EXPECT_NEAR(top, 100, 0.1);
    ASSERT_GE(prompter.Log().size(), 2u);
    EXPECT_EQ(prompter.Log()[0].kind, "input");
    EXPECT_EQ(prompter.Log()[0].text, "Enter Bottom Tension (kN)");
    EXPECT_EQ(prompter.Log()[1].text, "Update settings for Lay Catenary Generation");
    EXPECT_GT(store.NodeX[2], 1);
    EXPECT_FLOAT_EQ(store.NodeY[2], 150);
    EXPECT_EQ(store.ModelModified, 1);
    EXPECT_NE(TextOf(form.get(), "txtNODCORD(0)"), "110");
    session.services.Operations["UndoStep"]();
    EXPECT_FLOAT_EQ(store.NodeX[2], 100);
    EXPECT_FLOAT_EQ(store.NodeY[2], 150);
}

// Each refusal is a message before any routine runs: the list stays empty
// and the model unchanged.
TEST_F(CableForm, RefusalsChangeNothing)
{
    struct Case {
        const char* element;
        const char* subs;
        int button;
        const char* message;
    };
    const Case cases[] = {
        {"0", "10", 0, "Element 0 is not a line element of the model."},
        {"3", "10", 1, "Element 3 is not a line element of the model."},
        {"-1", "10", 0, "Element 0 is not a line element of the model."},
        {"2", "10", 0, "Not a Type 15 Element"},
        {"1", "0", 0, "\"No of Sub Elems\" 0 is refused: it must be a whole number from 1 to 32766."},
        {"1", "-3", 2, "\"No of Sub Elems\" -3 is refused: it must be a whole number from 1 to 32766."},
        {"1", "1", 1, "\"No of Sub Elems\" 1 is refused: it must be a whole number from 2 to 32766."},
        {"1", "40000", 0, "\"No of Sub Elems\" 40000 is refused: it must be a whole number from 1 to 32766."},
    };
    for (const Case& k : cases) {
        const std::size_t before = prompter.Messages().size();
        EXPECT_TRUE(Run(k.button, k.element, kTenNewtons, k.subs).empty()) << k.element << " " << k.subs;
        ASSERT_EQ(prompter.Messages().size(), before + 1) << k.element << " " << k.subs;
        EXPECT_EQ(prompter.Messages().back(), k.message);
        EXPECT_EQ(store.NodeCount, 4);
        EXPECT_EQ(store.ElementCount, 2);
    }
    EXPECT_EQ(store.ModelModified, 0);
    // No area: the command says so and goes on with the stand-in values.
    store.GeomArea[1] = 0;
    EXPECT_FALSE(Run(0, "1", kTenNewtons, "10").empty());
    EXPECT_EQ(prompter.Messages().back(), "A or E not defined");
}

TEST_F(CableForm, FiltersAndDoubleClick)
{
    // A letter refuses the value whole: the box keeps its earlier value.
    TypeAndLeave(form.get(), "txtNODE(1)", "-7x");
    EXPECT_EQ(TextOf(form.get(), "txtNODE(1)"), "10");
    TypeAndLeave(form.get(), "txtNODE(1)", "-7");
    EXPECT_EQ(TextOf(form.get(), "txtNODE(1)"), "-7");
    TypeAndLeave(form.get(), "txtNODCORD(0)", "12a.5");
    EXPECT_EQ(TextOf(form.get(), "txtNODCORD(0)"), "100");
    TypeAndLeave(form.get(), "txtNODCORD(0)", "12.5");
    EXPECT_EQ(TextOf(form.get(), "txtNODCORD(0)"), "12.5");
    TypeAndLeave(form.get(), "txtNODCORD(1)", "-");
    EXPECT_EQ(TextOf(form.get(), "txtNODCORD(1)"), "0");
    session.PickedElem = 7;
    QTest::mouseDClick(props_test::Box(form.get(), "txtNODE(0)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(form.get(), "txtNODE(0)"), "7");
}

// An added mass that cancels the section's own (7850 kg/m3 on 0.001 m2)
// leaves no weight, though the two singles differ in their last digit; a
// little less still hangs.
TEST_F(CableForm, AMassThatCancelsTheSectionIsRefused)
{
    store.GeomArea[1] = 0.001f;
    store.MatDensity[1] = 7850;
    for (int button : {0, 1, 2}) {
        EXPECT_TRUE(Run(button, "1", "-7.85", "10").empty()) << button;
        EXPECT_EQ(prompter.Messages().back(),
                  "\"+ w(kg/m)\" -7.85 leaves cable element 1 no weight (its section and material give 7.85 "
                  "kg/m): it must be a finite number above -7.85.");
    }
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.ElementCount, 2);
    EXPECT_EQ(store.ModelModified, 0);
    const std::size_t told = prompter.Messages().size();
    EXPECT_FALSE(Run(0, "1", "-7.8", "10").empty());
    EXPECT_EQ(prompter.Messages().size(), told);
}

// "2.5" sub-elements is refused as the button is pressed, with the box's
// message naming the field and its range; nothing is generated, and the
// box holds its earlier count.
TEST_F(CableForm, AFractionOfSubElementsIsRefused)
{
    QApplication::setActiveWindow(form.get());
    ui::NumberBox* subs = props_test::Box(form.get(), "txtNODE(1)");
    QSignalSpy refused(subs, &ui::NumberBox::Refused);
    subs->setFocus();
    props_test::Type(subs, "2.5");
    EXPECT_EQ(TextOf(form.get(), "txtNODE(1)"), "2.5");
    Press(form.get(), "Command1(1)");
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString().toStdString(),
              "\"No of Sub Elems\" must be a whole number from 1 to 32766 (2 or more to generate)");
    EXPECT_EQ(TextOf(form.get(), "txtNODE(1)"), "10");
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.ElementCount, 2);
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_EQ(form->findChild<QListWidget*>(QStringLiteral("List1"))->count(), 0);
}

// A second Generate on the cable asks first: No leaves the first chain
// alone, Yes builds another beside it.
TEST_F(CableForm, ASecondGenerateAsks)
{
    ASSERT_EQ(Run(1, "1", kTenNewtons, "4").size(), 6u);
    EXPECT_EQ(store.ElementCount, 6);
    EXPECT_TRUE(prompter.Log().empty());
    prompter.QueueAnswer(common::Answer::No);
    Run(1, "1", kTenNewtons, "4");
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].kind, "ask");
    EXPECT_EQ(prompter.Log()[0].text,
              "Nodes 1 and 2 of cable element 1 are joined by a chain of 4 elements already (3 to 6)\r\r"
              "Generate another chain beside it");
    EXPECT_EQ(store.ElementCount, 6);
    EXPECT_EQ(store.NodeCount, 7);
    prompter.QueueAnswer(common::Answer::Yes);
    Run(1, "1", kTenNewtons, "4");
    EXPECT_EQ(prompter.Log().size(), 2u);
    EXPECT_EQ(store.ElementCount, 10);
    // The show command asks nothing.
    Run(0, "1", kTenNewtons, "4");
    EXPECT_EQ(prompter.Log().size(), 2u);
}

// Close and Escape close the window, Escape from a box as well.
TEST_F(CableForm, CloseAndEscapeCloseTheWindow)
{
    Press(form.get(), "cmdClose");
    EXPECT_FALSE(form->isVisible());
    for (const char* name : {"txtNODE(0)", "txtNODCORD(0)"}) {
        form->show();
        QApplication::setActiveWindow(form.get());
        ui::NumberBox* box = props_test::Box(form.get(), name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << name;
    }
}

TEST_F(CableForm, OpenedByItsFormNameAndClosedWithTheForms)
{
    form.reset();
    inputforms::ModelToolWindows windows(session, installed, nullptr);
    ASSERT_TRUE(session.ShowForm("frmCables", "Cables/Catenaries"));
    ASSERT_NE(windows.Cables(), nullptr);
    EXPECT_EQ(windows.Cables()->windowTitle(), QStringLiteral("Cables/Catenary Definition"));
    inputforms::FrmCables* first = windows.Cables();
    session.ShowForm("frmCables", "Cables/Catenaries");
    EXPECT_EQ(windows.Cables(), first);
    windows.CloseAll();
    EXPECT_EQ(windows.Cables(), nullptr);
}

}  // namespace
}  // namespace inputtest
