// The model input dialogs offscreen: set the boxes, press the buttons, check
// the store, the journal and the boxes.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/input/forms/frm_coord.h"
#include "app/input/forms/frm_desc.h"
#include "app/input/forms/frm_nodein.h"
#include "app/input/forms/frm_vlist.h"
#include "app/session/controls.h"
#include "app/session/status_line.h"
#include "tests/input/input_fixture.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"
#include "ui/painter_canvas.h"

namespace inputtest {
namespace {

using props_test::Box;
using props_test::Press;
using props_test::TextOf;
using props_test::TypeAndLeave;

class InputForms : public InputFixture {
protected:
    InputForms() { ui::EnsureApplication(); }
};

TEST_F(InputForms, NodeInputEntersNodesAsUndoSteps)
{
    store.input.ActCsys = 1;
    s.DialogResult = 1;
    inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    EXPECT_EQ(TextOf(&d, "txtNODE(0)"), "1");
    Press(&d, "chkMODE");
    EXPECT_TRUE(Box(&d, "txtNODCORD(3)")->isEnabled());
    const std::vector<std::array<const char*, 3>> steps = {
        {"2", "0", "0"}, {"0", "45", "0"}, {"0", "45", "0"}};
    for (const auto& step : steps) {
        for (int k = 0; k < 3; ++k) {
            const std::string name = "txtNODCORD(" + std::to_string(k) + ")";
            TypeAndLeave(&d, name.c_str(), step[std::size_t(k)]);
        }
        Press(&d, "Command2");
    }
    EXPECT_EQ(TextOf(&d, "txtNODE(0)"), "4");
    EXPECT_EQ(TextOf(&d, "txtNODE(2)"), "3");
    EXPECT_NEAR(store.NodeLocal(2, 3), 90.0f, 1e-6);
    EXPECT_NEAR(store.NodeX[3], 0.0f, 1e-6);
    EXPECT_NEAR(store.NodeY[3], 2.0f, 1e-6);
    EXPECT_EQ(journal.JournalStep(), 3);
    ASSERT_TRUE(journal.UndoStep());
    EXPECT_EQ(store.NodeDefined[3], 0);
    ASSERT_TRUE(journal.RedoStep());
    EXPECT_NE(store.NodeDefined[3], 0);

    // Formats of the coordinate fields when left: never fewer digits than
    // were typed (a model in millimetres has coordinates above 10000).
    const std::vector<std::pair<const char*, const char*>> formats = {
        {"12345", "12345"},   {"12345.6", "12345.6"}, {"20000", "2.000E04"},
        {"10000", "10000.0"}, {"-0.5", "-0.5"},       {"1,5", "1.5"}};
    for (const auto& [typed, shown] : formats) {
        TypeAndLeave(&d, "txtNODCORD(0)", typed);
        EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), shown) << typed;
    }
    // And the node keeps it.
    Press(&d, "chkMODE");
    TypeAndLeave(&d, "txtNODE(0)", "7");
    TypeAndLeave(&d, "txtNODCORD(0)", "12345.6");
    TypeAndLeave(&d, "txtNODCORD(1)", "0");
    TypeAndLeave(&d, "txtNODCORD(2)", "0");
    Press(&d, "Command2");
    EXPECT_EQ(store.NodeLocal(1, 7), 12345.6f);
}

TEST_F(InputForms, NodeInputAttachesAnElementToEachNodeEntered)
{
    std::vector<std::pair<int, int>> attached;
    s.services.AttachElement = [&](std::int16_t from, std::int16_t to) { attached.emplace_back(from, to); };
    s.DialogResult = 1;
    inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
    Press(&d, "chkATTACH");
    for (const char* x : {"0", "1", "2"}) {
        TypeAndLeave(&d, "txtNODCORD(0)", x);
        Press(&d, "Command2");
    }
    // Each node attaches to the one entered before it (the first to none).
    EXPECT_EQ(attached, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    EXPECT_EQ(journal.JournalStep(), 3);
}

// The node label cut away (Ctrl+X) holds nothing: the coordinate the user
// typed stays, never the zeros of the empty slot shown over it.
TEST_F(InputForms, NodeInputEmptiedLabelKeepsWhatWasTyped)
{
    s.DialogResult = 1;
    inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
    d.show();
    QApplication::setActiveWindow(&d);
    TypeAndLeave(&d, "txtNODCORD(0)", "12");
    ui::NumberBox* label = Box(&d, "txtNODE(0)");
    label->setFocus();
    QApplication::processEvents();
    QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(label, Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), "12.0");
}

TEST_F(InputForms, NodeInputLabelRules)
{
    Node(2, 0, 5, 6, 7, 5, 6, 7);
    s.DialogResult = 3;
    inputforms::FrmNODEIN d(
        s, nullptr, [] { return std::string(" 9"); }, nullptr);
    // An existing label typed loads its coordinates; a higher one leaves them.
    TypeAndLeave(&d, "txtNODCORD(0)", "1.5");
    TypeAndLeave(&d, "txtNODE(0)", "8");
    QApplication::processEvents();
    EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), "1.5");
    TypeAndLeave(&d, "txtNODE(0)", "2");
    QApplication::processEvents();
    EXPECT_EQ(TextOf(&d, "txtNODCORD(1)"), "6.0");
    // A label above the capacity is refused when the field is left; 0 by Enter.
    const std::string over = std::to_string(store.MaxNodes + 1);
    TypeAndLeave(&d, "txtNODE(0)", over.c_str());
    EXPECT_EQ(TextOf(&d, "txtNODE(0)"), "0");
    Press(&d, "Command2");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>(2, "Label Out of Range"));
    EXPECT_EQ(store.NodeDefined[0], 0);
    EXPECT_EQ(journal.JournalTopStep(), 0);
}

// The active system or the node changed while the window was away: a node
// still shown as it was is shown again as it now stands, so Enter on it
// leaves it where it is; boxes the user typed in are kept.
TEST_F(InputForms, NodeInputShowsTheNodeAgainWhenTheWindowComesBack)
{
    struct Row {
        const char* name;
        std::function<void(inputforms::FrmNODEIN&)> away;
        float x;  // the node's global X after Enter
    };
    const std::vector<Row> rows = {
        {"active system changed", [this](inputforms::FrmNODEIN&) { store.input.ActCsys = 1; }, 1.2346f},
        {"entry undone",
         [this](inputforms::FrmNODEIN& d) {
             TypeAndLeave(&d, "txtNODCORD(0)", "5");
             Press(&d, "Command2");
             d.EditLabel(6);
             ASSERT_EQ(Box(&d, "txtNODCORD(0)")->Number(), 5.0);
             ASSERT_TRUE(journal.UndoStep());
         },
         1.2346f},
        {"typed boxes kept",
         [this](inputforms::FrmNODEIN& d) {
             TypeAndLeave(&d, "txtNODCORD(0)", "3");
             Node(6, 0, 2, 1, 0.1f, 2, 1, 0.1f);
         },
         3.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store.input.ActCsys = 0;
        Node(6, 0, 1.2346f, 1, 0.1f, 1.2346f, 1, 0.1f);
        s.DialogResult = 6;
        inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        ASSERT_EQ(TextOf(&d, "txtNODCORD(0)"), "1.2346");
        row.away(d);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        ASSERT_TRUE(d.isActiveWindow());
        Box(&d, "txtNODE(0)")->setFocus();
        prompter.QueueAnswer(common::Answer::Ok);
        Press(&d, "Command2");
        EXPECT_NEAR(store.NodeX[6], row.x, 1e-5);
        EXPECT_NEAR(store.NodeY[6], 1.0f, 1e-5);
        EXPECT_NEAR(store.NodeZ[6], 0.1f, 1e-5);
    }
}

// An Undo that removes the node the window shows leaves its label free: the
// boxes show what they show for a free label typed, never the node undone.
TEST_F(InputForms, NodeInputNodeUndoneLeavesItsLabelFree)
{
    struct Row {
        const char* name;
        std::function<void(inputforms::FrmNODEIN&)> show;  // shows node 7
        const char* x;                                     // box X after the Undo
    };
    const std::vector<Row> rows = {
        {"label typed over typed coordinates",
         [](inputforms::FrmNODEIN& d) {
             TypeAndLeave(&d, "txtNODCORD(0)", "9");
             TypeAndLeave(&d, "txtNODE(0)", "7");
             QApplication::processEvents();
         },
         "9.0"},
        {"shown by the node list", [](inputforms::FrmNODEIN& d) { d.EditLabel(7); }, "0.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.DialogResult = 7;
        inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        TypeAndLeave(&d, "txtNODCORD(0)", "5");
        Press(&d, "Command2");
        ASSERT_NE(store.NodeDefined[7], 0);
        row.show(d);
        ASSERT_EQ(Box(&d, "txtNODCORD(0)")->Number(), 5.0);
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        ASSERT_TRUE(journal.UndoStep());
        ASSERT_EQ(store.NodeDefined[7], 0);
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), row.x);
    }
}

// An element is attached only to a node that stands: Enter refuses a free
// attach node and stores nothing, and an Undo that removes the node the
// attach box was given empties the box.
TEST_F(InputForms, NodeInputAttachesOnlyToANodeThatStands)
{
    struct Row {
        const char* name;
        std::function<void(inputforms::FrmNODEIN&)> before;  // before node 11 is entered
        const char* attachBox;                               // after the window comes back
    };
    const std::vector<Row> rows = {
        {"attach node undone",
         [this](inputforms::FrmNODEIN& d) {
             QWidget other;
             other.show();
             QApplication::setActiveWindow(&other);
             QApplication::processEvents();
             ASSERT_TRUE(journal.UndoStep());
             ASSERT_EQ(store.NodeDefined[10], 0);
             QApplication::setActiveWindow(&d);
             QApplication::processEvents();
         },
         ""},
        {"attach node never entered", [](inputforms::FrmNODEIN& d) { TypeAndLeave(&d, "txtNODE(2)", "12"); },
         "12"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<int, int>> attached;
        s.services.AttachElement = [&attached](std::int16_t from, std::int16_t to) {
            attached.emplace_back(from, to);
        };
        s.DialogResult = 10;
        inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        TypeAndLeave(&d, "txtNODCORD(0)", "3");
        Press(&d, "Command2");
        ASSERT_NE(store.NodeDefined[10], 0);
        ASSERT_EQ(TextOf(&d, "txtNODE(2)"), "10");
        row.before(d);
        EXPECT_EQ(TextOf(&d, "txtNODE(2)"), row.attachBox);
        TypeAndLeave(&d, "txtNODE(0)", "11");
        TypeAndLeave(&d, "txtNODCORD(0)", "5");
        Press(&d, "chkATTACH");
        const std::size_t said = prompter.Messages().size();
        Press(&d, "Command2");
        EXPECT_EQ(attached, (std::vector<std::pair<int, int>>{}));
        if (*row.attachBox != 0) {
            // Refused: a word, nothing stored, the window still open.
            ASSERT_EQ(prompter.Messages().size(), said + 1);
            EXPECT_NE(prompter.Messages().back().find("Node 12"), std::string::npos);
            EXPECT_EQ(store.NodeDefined[11], 0);
            EXPECT_TRUE(d.isVisible());
        }
        store.InitModelStore();
        journal.Reset();
    }
}

// Relative mode: the boxes hold what Enter adds to the datum, so a stored node
// typed shows the node less the datum, and Enter on it unchanged leaves it
// where it is; the mode changed under a node shown shows it in the new terms.
TEST_F(InputForms, NodeInputRelativeModeShowsTheNodeLessTheDatum)
{
    Node(6, 0, 1.25f, 1, 0.5f, 1.25f, 1, 0.5f);
    s.DialogResult = 7;
    inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    Press(&d, "chkMODE");
    TypeAndLeave(&d, "txtNODCORD(3)", "1");
    TypeAndLeave(&d, "txtNODE(0)", "6");
    QApplication::processEvents();
    const auto boxes = [&d] {
        return std::vector<std::string>{TextOf(&d, "txtNODCORD(0)"), TextOf(&d, "txtNODCORD(1)"),
                                        TextOf(&d, "txtNODCORD(2)")};
    };
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0.25", "1.0", "0.5"}));
    Press(&d, "chkMODE");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"1.25", "1.0", "0.5"}));
    Press(&d, "chkMODE");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0.25", "1.0", "0.5"}));
    Press(&d, "Command2");
    EXPECT_EQ(store.NodeX[6], 1.25f);
    EXPECT_EQ(store.NodeLocal(1, 6), 1.25f);
    EXPECT_EQ(journal.JournalTopStep(), 0);
    // The datum moves on to the node, as after any Enter.
    EXPECT_EQ(store.input.NodeInputX, 1.25f);
    // Increments typed over the node shown are added to the datum.
    TypeAndLeave(&d, "txtNODE(0)", "6");
    QApplication::processEvents();
    EXPECT_EQ(boxes(), (std::vector<std::string>{"0.0", "0.0", "0.0"}));
    TypeAndLeave(&d, "txtNODCORD(0)", "0.5");
    Press(&d, "Command2");
    EXPECT_EQ(store.NodeX[6], 1.75f);
}

// A cylindrical active system: the boxes are captioned with its coordinates,
// and a datum picked from a node is read in it, whatever the node's own.
TEST_F(InputForms, NodeInputSpeaksTheActiveSystem)
{
    Node(8, 0, 0, 2, 0, 0, 2, 0);
    s.DialogResult = 9;
    inputforms::FrmNODEIN d(s, nullptr, {}, nullptr);
    const auto names = [&d] {
        std::vector<std::string> n;
        for (const char* box : {"txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)", "txtNODCORD(3)"}) {
            n.push_back(Box(&d, box)->accessibleName().toStdString());
        }
        return n;
    };
    const auto captioned = [&d](const char* text) {
        for (auto* label : d.findChildren<QLabel*>()) {
            if (label->text() == QLatin1String(text)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"X", "Y", "Z", "Datum X"}));
    store.input.ActCsys = 1;
    d.ShowActiveSystem();
    EXPECT_EQ(names(), (std::vector<std::string>{"R", "Theta", "Z", "Datum R"}));
    EXPECT_TRUE(captioned("Theta"));
    EXPECT_FALSE(captioned("Y"));
    Press(&d, "chkMODE");
    s.PickedNode = 8;
    QTest::mouseDClick(Box(&d, "txtNODCORD(3)"), Qt::LeftButton);
    EXPECT_NEAR(store.input.NodeInputX, 2.0f, 1e-6);
    EXPECT_NEAR(store.input.NodeInputY, 90.0f, 1e-4);
    EXPECT_EQ(TextOf(&d, "txtNODCORD(3)"), "2.0");
}

TEST_F(InputForms, NodeListPagesAndEdit)
{
    int edited = 0;
    {
        inputforms::FrmVLIST empty(
            s, [&](int label) { edited = label; }, nullptr);
        EXPECT_EQ(empty.List()->Rows(), QStringList{QStringLiteral(" 1")});
        EXPECT_EQ(store.NodeCount, 0);
    }
    for (int n = 1; n <= 40; ++n) {
        Node(n, 0, float(n), 0, 0, float(n), 0, 0);
    }
    inputforms::FrmVLIST d(
        s, [&](int label) { edited = label; }, nullptr);
    EXPECT_EQ(d.List()->PageLength(), 14);
    EXPECT_EQ(d.List()->Bar()->maximum(), 27);
    d.List()->Bar()->setValue(27);
    EXPECT_TRUE(d.List()->Rows().last().startsWith(QStringLiteral(" 40")));
    d.List()->List()->setCurrentRow(2);
    Press(&d, "Command1(1)");
    EXPECT_EQ(edited, 29);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral(" Max Label =  40"));
    Press(&d, "Command1(0)");
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Max Label = 40"));
}

TEST_F(InputForms, CoordSystemsCreateActivateAndGlobalSystems)
{
    s.controls.Declare(shell::kCsysLabel, shell::CsysLabelText(0));
    std::vector<int> activated;
    inputforms::FrmCoord d(
        s, [&](std::int16_t n) { activated.push_back(n); }, nullptr);
    auto* number = d.findChild<QComboBox*>(QStringLiteral("txtNode"));
    auto* type = d.findChild<QComboBox*>(QStringLiteral("Combo1"));
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    for (int n = 0; n <= 2; ++n) {
        number->setEditText(QString::number(n));
        EXPECT_FALSE(type->isEnabled()) << n;
        EXPECT_EQ(type->currentIndex(), n);
        EXPECT_FALSE(d.findChild<QAbstractButton*>(QStringLiteral("Command2"))->isEnabled());
    }
    number->setEditText(QStringLiteral("8"));
    EXPECT_TRUE(type->isEnabled());
    type->setCurrentIndex(0);
    TypeAndLeave(&d, "txtNODCORD(0)", "1");
    Press(&d, "Command2");
    EXPECT_EQ(store.CoordSysTable(8, 9), 1.0f);
    EXPECT_EQ(store.CoordSysTable(8, 1), 1.0f);
    EXPECT_EQ(number->findText(QStringLiteral("8  Cartesian")), 3);
    Press(&d, "Command3");
    EXPECT_EQ(store.input.ActCsys, 8);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Coordinate Systems - Active System = 8"));
    EXPECT_EQ(activated, std::vector<int>{8});
    prompter.QueueAnswer(common::Answer::Yes);
    Press(&d, "Command4");
    EXPECT_EQ(store.input.ActCsys, 0);
    EXPECT_EQ(s.controls.Caption(shell::kCsysLabel), "CSys= 0");
    EXPECT_EQ(number->currentText(), QStringLiteral("0"));
}

// A system number typed key by key: "1" shows the built-in system's zeros,
// "17" names no system and gives back what the user had typed; a defined
// system shows its values, and a number beyond the last gives them back too.
TEST_F(InputForms, CoordSystemNumberTypedKeyByKeyGivesBackWhatWasTyped)
{
    for (int j = 0; j <= 9; ++j) {
        store.CoordSysTable(6, j) = j == 1 ? 4.0f : j == 9 ? 1.0f : 0.0f;
    }
    inputforms::FrmCoord d(s, {}, nullptr);
    auto* number = d.findChild<QComboBox*>(QStringLiteral("txtNode"));
    number->setEditText(QStringLiteral("9"));
    TypeAndLeave(&d, "txtNODCORD(0)", "2.5");
    const std::string typed = TextOf(&d, "txtNODCORD(0)");
    const auto type = [&](const char* keys) {
        number->lineEdit()->setFocus();
        number->lineEdit()->selectAll();
        for (const char* k = keys; *k != 0; ++k) {
            QTest::keyClicks(number->lineEdit(), QString(QLatin1Char(*k)));
            QApplication::processEvents();
            if (k == keys) {
                EXPECT_NE(TextOf(&d, "txtNODCORD(0)"), typed) << keys << ": the first digit's system";
            }
        }
    };
    type("17");
    EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), typed);
    type("62");
    EXPECT_EQ(TextOf(&d, "txtNODCORD(0)"), typed);
}

TEST_F(InputForms, CoordSystemsOutsideModelDefinition)
{
    s.TaskMode = shell::kTaskPrimary;
    inputforms::FrmCoord d(s, {}, nullptr);
    EXPECT_FALSE(d.findChild<QAbstractButton*>(QStringLiteral("Command2"))->isEnabled());
    EXPECT_FALSE(d.findChild<QComboBox*>(QStringLiteral("Combo1"))->isEnabled());
}

TEST_F(InputForms, DescriptionAnswers)
{
    struct Case {
        bool fresh, purge, groupSet, save;
        std::int16_t mode, result;
    };
    const std::vector<Case> cases = {
        {false, true, true, true, 2, 1},
        {false, false, false, true, 1, 0},
        {false, true, true, false, 0, 0},
        {true, true, false, true, 1, 0},
    };
    for (const Case& c : cases) {
        store.InchUnits = c.fresh ? -1 : 0;
        store.ModelUnits.clear();
        inputforms::FrmDesc d(s, nullptr);
        EXPECT_TRUE(d.purge->isChecked());
        EXPECT_EQ(d.inchUnits->isVisibleTo(&d), c.fresh);
        EXPECT_EQ(d.purge->isVisibleTo(&d), !c.fresh);
        EXPECT_EQ(TextOf(&d, "txtDESC(1)"), "S.I. (m_kg_N_s)");
        d.purge->setChecked(c.purge);
        d.saveGroupSet->setChecked(c.groupSet);
        if (c.fresh) {
            d.inchUnits->setChecked(true);
            EXPECT_EQ(TextOf(&d, "txtDESC(1)"), "USA-Units (inch_lbf_s)");
        }
        Press(&d, c.save ? "Command1(0)" : "Command1(1)");
        EXPECT_EQ(s.DialogMode, c.mode);
        EXPECT_EQ(s.DialogResult, c.result);
        if (c.fresh) {
            EXPECT_EQ(store.InchUnits, 1);
            EXPECT_EQ(store.ModelUnits, "USA-Units (inch_lbf_s)");
        }
    }
}

TEST_F(InputForms, DescriptionTexts)
{
    store.InchUnits = 0;
    inputforms::FrmDesc d(s, nullptr);
    Box(&d, "txtDESC(0)")->selectAll();
    QTest::keyClicks(Box(&d, "txtDESC(0)"), QStringLiteral("a,b"));
    const std::string longText(60, 'x');
    struct Limit {
        const char* box;
        std::size_t kept;
    };
    for (const Limit& l : std::vector<Limit>{{"txtDESC(4)", 40},
                                             {"txtDESC(1)", 40},
                                             {"txtDESC(2)", 50},
                                             {"txtDESC(3)", 50},
                                             {"txtDESC(5)", 50}}) {
        Box(&d, l.box)->selectAll();
        QTest::keyClicks(Box(&d, l.box), QString::fromStdString(longText));
        EXPECT_EQ(TextOf(&d, l.box).size(), l.kept) << l.box;
    }
    EXPECT_EQ(Box(&d, "txtDESC(0)")->maxLength(), 45);
    Press(&d, "Command1(0)");
    EXPECT_EQ(store.ModelTitle, "a;b");
    EXPECT_EQ(s.UserName, std::string(40, 'x'));
    EXPECT_EQ(store.ModelUnits, std::string(40, 'x'));
}

// A character typed into a description box is kept when the model files
// can hold it (the euro sign and the dash too), and refused when not.
TEST_F(InputForms, DescriptionBoxesKeepWhatTheCodePageHolds)
{
    store.InchUnits = 0;
    inputforms::FrmDesc d(s, nullptr);
    // The refusal tip names the box, as a screen reader does.
    EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
    ui::NumberBox* title = Box(&d, "txtDESC(0)");
    EXPECT_EQ(title->accessibleName(), QStringLiteral("Model Description"));
    title->selectAll();
    for (const char* typed : {"Br\u00FCcke ", "\u0141", "\u20AC", "\u4E2D", " 5 \u2013 6"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(typed));
        QApplication::sendEvent(title, &press);
    }
    Press(&d, "Command1(0)");
    EXPECT_EQ(store.ModelTitle,
              "Br\xFC"
              "cke \x80 5 \x96 6");
}

TEST_F(InputForms, DescriptionTextsLongerThanTheBoxesSurviveAPlainSave)
{
    store.InchUnits = 0;
    store.ModelDesc = "Additional description from the definition text, longer than fifty characters";
    store.ModelBy = std::string(64, 'b');
    s.UserName = std::string(45, 'c');
    inputforms::FrmDesc d(s, nullptr);
    Press(&d, "Command1(0)");
    EXPECT_EQ(store.ModelDesc,
              "Additional description from the definition text, longer than fifty characters");
    EXPECT_EQ(store.ModelBy, std::string(64, 'b'));
    EXPECT_EQ(s.UserName, std::string(45, 'c'));
}

}  // namespace
}  // namespace inputtest
