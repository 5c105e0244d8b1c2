// The plane, align and move-to-surface dialogs offscreen: their fields
// handed over to node task 16 and the plane tools, the refusals, the
// opening and closing of the plane mode, then the real operations on a few
// nodes, undone and redone.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/edit_services.h"
#include "app/input/forms/frm_cables.h"
#include "app/input/forms/model_tool_windows.h"
#include "app/model/store/coord_systems.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace inputtest {
namespace {

using common::Answer;
using props_test::Press;
using props_test::TextOf;
using props_test::TypeAndLeave;

// The node number is appended with no space, so node 1 gives "On surface or error with Node1".
constexpr const char* kSurfaceFault = "On surface or error with Node";

// A small model with editing and its undo journal installed, plus the windows under test. The
// tests press real buttons, then read what reached the session, the store or the nodes. The
// helpers stand in for the pick handler and the undo and redo commands.
class NodeAlignForms : public edittest::EditFixture {
protected:
    NodeAlignForms()
    {
        ui::EnsureApplication();
        // The model path lies in the fixture's own temporary folder and is set before editing is
        // installed and the journal opened.
        store.ModelPath = (folder.Path() / "m").string();
        installed = edit::InstallEditing(session, g, pick);
        session.services.OpenUndoJournal();
        session.SelectionActive = 0;
        windows = std::make_unique<inputforms::ModelToolWindows>(session, installed, nullptr);
        // The arguments are node, coordinate system and three coordinates. Nodes 1 and 3 differ in
        // Z alone and both lie at radius 1 from the Z axis. The expected values of the tests are
        // worked out from these positions.
        At(1, 0, 1, 0, 0);
        At(2, 0, 0, 1, 0);
        At(3, 0, 1, 0, 0.5f);
    }
    // The windows work on the session and the edit context, so they are destroyed here while both
    // still exist.
    ~NodeAlignForms() override { windows.reset(); }

    // Brings a check box or radio button to the wanted state with a real click, so the dialog's
    // click handling runs. A button already in that state is left alone, because another click
    // would turn a check box over. A missing button ends just this helper, not the calling test.
    void Check(QWidget* w, const char* name, bool on)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        if (b->isChecked() != on) {
            b->click();
        }
    }
    // The button must exist, as the lookup is not checked.
    bool Checked(QWidget* w, const char* name) const
    {
        return w->findChild<QAbstractButton*>(QString::fromLatin1(name))->isChecked();
    }
    // A click on node n, as the pick handler runs the armed task.
    void PickNode(std::int16_t n)
    {
        // Both fields get the same number before the task runs. A button such as "Command2" must
        // have armed the task first.
        session.PickedLabel = session.PickedNode = n;
        session.services.Operations["RunNodeTask"]();
    }
    void Undo() { session.services.Operations["UndoStep"](); }
    void Redo() { session.services.Operations["RedoStep"](); }
    // Returns a copy of the whole list so far, so tests note its size first and compare it
    // afterwards.
    std::vector<std::string> Messages() const { return prompter.Messages(); }
    // Typing that may empty the box.
    static void Retype(QWidget* d, const char* name, const char* text)
    {
        ui::NumberBox* box = props_test::Box(d, name);
        box->selectAll();
        // Backspace removes the selected text, so an empty replacement leaves the box empty when
        // it is committed. Typing nothing over a selection would keep the old text.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(text));
        box->Commit();
    }

    // Members are destroyed in reverse order, so the folder outlasts the edit context and the
    // windows declared after it.
    testing_support::TempFolder folder;
    std::shared_ptr<edit::EditContext> installed;
    std::unique_ptr<inputforms::ModelToolWindows> windows;
};

void ExpectNear(const std::array<float, 3>& got, const std::array<float, 3>& want, const char* what)
{
    // The tolerance absorbs single-precision rounding, for example in the cylindrical conversions.
    // The coordinate is reported counting from 1.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(got[k], want[k], 1e-4) << what << " coordinate " << k + 1;
    }
}

// Every caption whole, nothing over anything else, every box and button
// named for the screen readers.
TEST_F(NodeAlignForms, DialogsAreLaidOutAndNamed)
{
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<inputforms::FrmAlign>(*installed, nullptr));
    dialogs.push_back(std::make_unique<inputforms::FrmAlign3>(*installed, nullptr));
    dialogs.push_back(std::make_unique<inputforms::FrmAlign2>(*installed, nullptr));
    dialogs.push_back(std::make_unique<inputforms::FrmCables>(*installed, nullptr));
    dialogs.push_back(std::make_unique<inputforms::FrmMESH>(*installed, 0, nullptr));
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        d->show();
        // The pending show and layout events must run before the positions are measured.
        QApplication::processEvents();
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the faults themselves.
        EXPECT_EQ(layout_check::LayoutFaults(*d), std::vector<std::string>{});
        EXPECT_EQ(layout_check::UnnamedControls(*d), std::vector<std::string>{});
    }
}

// ---- "Align Nodes" --------------------------------------------------------------

// "All" aligns every defined node after "Accept Changes"; only the ticked
// coordinates change, one undo step takes them all back.
TEST_F(NodeAlignForms, AlignSetsOnlyTheTickedCoordinates)
{
    // The unticked coordinates get values too, to show that they are ignored. With X and Z ticked
    // and -2, 3, 4 typed, node 2 goes from (0, 1, 0) to (-2, 1, 4), and the 3 is not used.
    struct Case {
        const char* what;
        std::array<bool, 3> ticks;
        std::array<const char*, 3> values;
        std::array<std::array<float, 3>, 3> want;
    };
    const Case cases[] = {
        {"Y only", {false, true, false}, {"7", "3", "9"}, {{{1, 3, 0}, {0, 3, 0}, {1, 3, 0.5f}}}},
        {"X and Z", {true, false, true}, {"-2", "3", "4"}, {{{-2, 0, 4}, {-2, 1, 4}, {-2, 0, 4}}}},
        {"none", {false, false, false}, {"7", "3", "9"}, {{{1, 0, 0}, {0, 1, 0}, {1, 0, 0.5f}}}},
    };
    store.input.SelectMode = 6;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(session.ShowForm("frmAlign3", "Node Align"));
        QWidget* d = windows->Align();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Align Nodes"));
        for (int j = 0; j < 3; ++j) {
            const std::string check = "Check1(" + std::to_string(j) + ")";
            const std::string box = "txtNODCORD(" + std::to_string(j) + ")";
            // The ticks are set to the wanted state, on or off, so those of the previous case do
            // not matter.
            Check(d, check.c_str(), k.ticks[std::size_t(j)]);
            TypeAndLeave(d, box.c_str(), k.values[std::size_t(j)]);
        }
        EXPECT_EQ(TextOf(d, "txtNODCORD(1)"), k.values[1] + std::string(".0000"));
        // The answer is queued before the press, because the alignment has already been carried
        // out when the press returns.
        prompter.QueueAnswer(Answer::Ok);
        Press(d, "Command2");
        EXPECT_EQ(session.AlignOperation, 0);
        EXPECT_EQ(session.GenTask, 16);
        for (int n = 1; n <= 3; ++n) {
            ExpectNear(Local(n), k.want[std::size_t(n - 1)], "aligned");
        }
        Undo();
        ExpectNear(Local(1), {1, 0, 0}, "undone");
        ExpectNear(Local(3), {1, 0, 0.5f}, "undone");
        Redo();
        ExpectNear(Local(3), k.want[2], "redone");
        // The nodes go back to their starting places, which the expected values of the next case
        // assume.
        Undo();
    }
}

// Converted to the global cylindrical system first, "X- Coord" 5 puts a
// picked node at radius 5 there.
TEST_F(NodeAlignForms, ConvertToTheActiveSystemFirst)
{
    store.input.ActCsys = 1;
    // In the cylindrical system this node has radius sqrt(2), angle 45 degrees and Z 2. Setting
    // the first coordinate to 5 gives (5, 45, 2), which is about (3.536, 3.536, 2) in global X, Y,
    // Z.
    At(4, 0, 1, 1, 2);
    session.ShowForm("frmAlign3", "Node Align");
    QWidget* d = windows->Align();
    Check(d, "Check1(0)", true);
    TypeAndLeave(d, "txtNODCORD(0)", "5");
    Check(d, "Check3", true);
    // The switch reaches the alignment when Select arms it, not before.
    EXPECT_EQ(installed->AlignToActCsys, 0);
    // In this mode the press arms the task and the node moves when it is picked. Mode 6 in the
    // other tests handles all nodes during the press.
    store.input.SelectMode = 1;
    Press(d, "Command2");
    EXPECT_EQ(installed->AlignToActCsys, 1);
    PickNode(4);
    EXPECT_EQ(store.NodeCsys[4], 1);
    ExpectNear(Local(4), {5, 45, 2}, "cylindrical");
    ExpectNear(Global(4), {5 / std::sqrt(2.0f), 5 / std::sqrt(2.0f), 2}, "global");
    Undo();
    // One undo must bring back both the node's system and its coordinates, since the alignment
    // changed both.
    EXPECT_EQ(store.NodeCsys[4], 0);
    ExpectNear(Global(4), {1, 1, 2}, "undone");
}

// The node query fills the values; closing ends the task.
TEST_F(NodeAlignForms, NodeQueryFillsTheValuesAndCloseEndsTheTask)
{
    session.ShowForm("frmAlign3", "Node Align");
    QWidget* d = windows->Align();
    Press(d, "cmdTool");
    EXPECT_EQ(session.PickState[0], 3);
    // The test plays the node query by hand: it fills in the coordinates and runs the callback the
    // dialog set. 12345 comes back without decimals, while the smaller values show four.
    session.AlignNodeCoords = {1.5f, -2, 12345};
    ASSERT_TRUE(session.AlignNodeShown);
    session.AlignNodeShown();
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), "1.5000");
    EXPECT_EQ(TextOf(d, "txtNODCORD(1)"), "-2.0000");
    EXPECT_EQ(TextOf(d, "txtNODCORD(2)"), "12345");
    // The values also reach the armed task, whose coordinates are stored from index 1, not 0.
    EXPECT_FLOAT_EQ(session.ArmedReals[1], 1.5f);
    session.PickedNode = 3;
    // A double click on one box loads the whole picked node, so box 2 changes to node 3's Z
    // although box 1 was clicked.
    QTest::mouseDClick(props_test::Box(d, "txtNODCORD(1)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(d, "txtNODCORD(2)"), "0.5000");
    // A task is marked as armed by hand, so that the 0 after closing can be put down to the close.
    session.GenTask = 16;
    d->close();
    QApplication::processEvents();
    EXPECT_EQ(session.GenTask, 0);
    EXPECT_EQ(session.PickState[0], 0);
    // The callback must be gone, or a later query would call into a closed dialog.
    EXPECT_FALSE(session.AlignNodeShown);
}

// ---- "Move to Surface" ----------------------------------------------------------

// System 1 (cylindrical about Z), radius 2: translated in X the node at
// (1, 0, 0) reaches (2, 0, 0); translated in Z it cannot, and stays.
TEST_F(NodeAlignForms, MoveToSurfaceByPickAndForAll)
{
    session.ShowForm("frmAlign2", "Move to Surface");
    QWidget* d = windows->Surface();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Move to Surface"));
    // Opening arms nothing: an alignment armed before stays an alignment.
    EXPECT_EQ(session.AlignOperation, 0);
    // The indexes run against the order of use: box 1 holds the target system and box 0 the
    // coordinate direction within it.
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "1");
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "1");
    EXPECT_EQ(TextOf(d, "txtNODCORD(3)"), "1.00");
    EXPECT_TRUE(Checked(d, "Option1(2)"));
    TypeAndLeave(d, "txtNODCORD(3)", "2");
    store.input.SelectMode = 1;

    Press(d, "Command2");
    // The move direction is the option's index plus 1, so the preset "Option1(2)" means Z. Moving
    // along Z keeps node 1 at radius 1, so radius 2 is out of reach and the pick reports a fault.
    EXPECT_EQ(session.SurfaceMoveDir, 3);
    PickNode(1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), std::string(kSurfaceFault) + "1");
    ExpectNear(Global(1), {1, 0, 0}, "translated in Z");

    Check(d, "Option1(0)", true);
    Press(d, "Command2");
    EXPECT_EQ(session.SurfaceCsys, 1);
    // Direction 1 of the cylindrical system is the radius.
    EXPECT_EQ(session.SurfaceCoordDir, 1);
    EXPECT_FLOAT_EQ(session.SurfaceCoord, 2);
    EXPECT_EQ(session.SurfaceMoveDir, 1);
    PickNode(1);
    ExpectNear(Global(1), {2, 0, 0}, "translated in X");
    Undo();
    ExpectNear(Global(1), {1, 0, 0}, "undone");
    Redo();
    ExpectNear(Global(1), {2, 0, 0}, "redone");

    // "All": every defined node after "Accept Changes", in one step.
    Undo();
    store.input.SelectMode = 6;
    prompter.QueueAnswer(Answer::Ok);
    Press(d, "Command2");
    ExpectNear(Global(1), {2, 0, 0}, "all, node 1");
    // Node 3 also starts at X 1 and Y 0, so it reaches radius 2 at X 2 and keeps its Z of 0.5.
    ExpectNear(Global(3), {2, 0, 0.5f}, "all, node 3");
    Undo();
    ExpectNear(Global(1), {1, 0, 0}, "all undone");
    ExpectNear(Global(3), {1, 0, 0.5f}, "all undone");
}

// A target field refused when left goes back to the value last handed over;
// "Select" with a refused field arms nothing.
TEST_F(NodeAlignForms, SurfaceTargetsAreChecked)
{
    struct Case {
        const char* box;
        const char* text;
        const char* message;
        const char* back;
    };
    // Number 21 is out of range, while 4 is in range but not defined in this model, and both get
    // the same message. For the direction, 0 and 4 lie just outside the limits.
    const char* const kSystem = "The target coordinate system must be a defined system from 0 to 20.";
    const char* const kDir = "The target coordinate direction must be 1, 2 or 3.";
    const Case cases[] = {
        {"txtNODE(1)", "21", kSystem, "1"},
        {"txtNODE(1)", "4", kSystem, "1"},
        {"txtNODE(0)", "0", kDir, "1"},
        {"txtNODE(0)", "4", kDir, "1"},
        {"txtNODCORD(3)", "two", "The target coordinate must be a number.", "1"},
        {"txtNODCORD(3)", "", "The target coordinate must be a number.", "1"},
    };
    session.ShowForm("frmAlign2", "Move to Surface");
    QWidget* d = windows->Surface();
    store.input.SelectMode = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " " + k.text);
        const std::size_t told = Messages().size();
        Retype(d, k.box, k.text);
        ASSERT_EQ(Messages().size(), told + 1);
        EXPECT_EQ(Messages().back(), k.message);
        EXPECT_EQ(TextOf(d, k.box), k.back);
        // The refused text is put back without leaving the box, so that the button itself has to
        // meet it. The task is cleared as well, so any arming would show.
        props_test::Box(d, k.box)->setText(QString::fromLatin1(k.text));
        session.GenTask = 0;
        Press(d, "Command2");
        EXPECT_EQ(Messages().back(), k.message);
        EXPECT_EQ(session.GenTask, 0);
        // The good value returns, so the next case meets no fault but its own.
        props_test::Box(d, k.box)->setText(QString::fromLatin1(k.back));
    }
    // A double click takes the system of the picked node.
    store.NodeCsys[2] = 2;
    session.PickedNode = 2;
    // The direction box is clicked, but it is the system box that takes the node's system.
    QTest::mouseDClick(props_test::Box(d, "txtNODE(0)"), Qt::LeftButton);
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "2");
}

// ---- "Create/Move Nodes" --------------------------------------------------------

TEST_F(NodeAlignForms, PlaneDialogModeAndSpacings)
{
    // The origin starts away from zero so that its reset on opening can be seen. The spacings are
    // set before opening too, as the dialog shows them at once.
    View().ViewOriginP1 = 3, View().ViewOriginP2 = 4;
    store.input.SnapSetting = 0.5f;
    store.input.GridSize = 2;
    session.ShowForm("frmAlign", "Create/Move on plane");
    QWidget* d = windows->Plane();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Create/Move Nodes"));
    EXPECT_EQ(g.AlignMode(), 1);
    EXPECT_EQ(g.GridOn(), 1);
    EXPECT_EQ(session.SelectionActive, 1);
    EXPECT_EQ(View().ViewOriginP1, 0);
    EXPECT_EQ(View().ViewOriginP2, 0);
    EXPECT_EQ(TextOf(d, "txtNODCORD(4)"), "0.5000");
    EXPECT_EQ(TextOf(d, "txtNODCORD(3)"), "2.0000");
    for (const char* option : {"Option2(0)", "Option2(1)", "Option2(2)"}) {
        EXPECT_FALSE(Checked(d, option)) << option;
    }

    // No plane: the buttons are refused and nothing is armed.
    for (const char* button : {"Command3(0)", "Command3(1)", "Command2"}) {
        const std::size_t told = Messages().size();
        Press(d, button);
        ASSERT_EQ(Messages().size(), told + 1) << button;
        EXPECT_EQ(Messages().back(), "Choose the X, Y or Z plane first");
        EXPECT_EQ(session.GenTask, 0) << button;
    }

    // A spacing not above 0, or none, is refused by name: the setting in use
    // stays, and shows again.
    for (const char* bad : {"0", "-3.5", ""}) {
        // Two refusals are expected per pass, in the order the boxes are left: grid size, then
        // snap tolerance.
        const std::size_t told = Messages().size();
        for (const char* name : {"txtNODCORD(3)", "txtNODCORD(4)"}) {
            ui::NumberBox* box = props_test::Box(d, name);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, QString::fromLatin1(bad));
            box->Commit();
        }
        EXPECT_EQ(TextOf(d, "txtNODCORD(3)"), "2.0000") << bad;
        EXPECT_EQ(TextOf(d, "txtNODCORD(4)"), "0.5000") << bad;
        EXPECT_FLOAT_EQ(store.input.GridSize, 2.0f);
        EXPECT_FLOAT_EQ(store.input.SnapSetting, 0.5f);
        ASSERT_EQ(Messages().size(), told + 2) << bad;
        EXPECT_EQ(Messages()[told], "Grid Size must be above 0") << bad;
        EXPECT_EQ(Messages()[told + 1], "SnapTol must be above 0") << bad;
    }
    TypeAndLeave(d, "txtNODCORD(3)", "0.25");
    TypeAndLeave(d, "txtNODCORD(4)", "0.5");
    // Switching the grid off and on shows that the box drives it. It is left on, so that closing
    // the dialog has something to turn off.
    Check(d, "Check2", false);
    EXPECT_EQ(g.GridOn(), 0);
    Check(d, "Check2", true);

    // The plane views choose the plane.
    const std::pair<int, const char*> views[] = {{17, "Option2(1)"}, {16, "Option2(0)"}, {15, "Option2(2)"}};
    // Command 15 comes last on purpose: it leaves the plane with constant Z chosen, which the
    // steps below build on.
    for (const auto& [command, option] : views) {
        g.ViewCommand(std::int16_t(command));
        EXPECT_TRUE(Checked(d, option)) << command;
    }
    EXPECT_EQ(session.AlignPlane, 2);

    TypeAndLeave(d, "txtNODCORD(2)", "2.5");
    EXPECT_EQ(TextOf(d, "txtNODCORD(2)"), "2.5000");
    EXPECT_FLOAT_EQ(session.AlignPlaneCoords[2], 2.5f);
    Press(d, "Command3(1)");
    EXPECT_EQ(session.GenTask, 102);
    EXPECT_EQ(session.PickState[0], 10);
    EXPECT_EQ(session.SelectEntity, 1);
    Press(d, "Command3(0)");
    EXPECT_EQ(session.GenTask, 101);
    EXPECT_EQ(session.PickState[0], 3);

    // "Select" sets exactly the plane's constant coordinate.
    session.ArmedReals = {};
    // Leftovers are planted first: X and Y ticked and another operation set. "Select" must clear
    // them. Indexes 4 to 6 hold the ticks and 1 to 3 the values, so Z alone gives ticks 0, 0, 1
    // and 2.5 at index 3.
    session.ArmedReals[4] = session.ArmedReals[5] = 1;
    session.AlignOperation = 1;
    store.input.SelectMode = 1;
    Press(d, "Command2");
    EXPECT_EQ(session.AlignOperation, 0);
    EXPECT_EQ(session.GenTask, 16);
    EXPECT_EQ((std::array<float, 3>{session.ArmedReals[4], session.ArmedReals[5], session.ArmedReals[6]}),
              (std::array<float, 3>{0, 0, 1}));
    EXPECT_FLOAT_EQ(session.ArmedReals[3], 2.5f);
    PickNode(2);
    ExpectNear(Global(2), {0, 1, 2.5f}, "aligned to the plane");

    // The pointer's read-out.
    ASSERT_TRUE(session.PlaneSnapReadout);
    session.PlaneSnapReadout("1.5", "-0.5");
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("labCoord(0)"))->text(), QStringLiteral("1.5"));

    // Closing ends the mode; reopening shows the last spacings.
    d->close();
    QApplication::processEvents();
    EXPECT_EQ(g.AlignMode(), 0);
    EXPECT_EQ(g.GridOn(), 0);
    EXPECT_EQ(session.GenTask, 0);
    EXPECT_EQ(session.PickState[0], 0);
    EXPECT_FALSE(session.PlaneSnapReadout);
    session.ShowForm("frmAlign", "Create/Move on plane");
    // The window is fetched again after reopening, as the earlier pointer belongs to the closed
    // dialog. The 0.25 typed above must show, not the 2 the test began with.
    EXPECT_EQ(TextOf(windows->Plane(), "txtNODCORD(3)"), "0.2500");
    EXPECT_EQ(TextOf(windows->Plane(), "txtNODCORD(4)"), "0.5000");
    // Closing all windows together must end the plane mode just as closing the dialog does.
    windows->CloseAll();
    EXPECT_EQ(g.AlignMode(), 0);
}

}  // namespace
}  // namespace inputtest
