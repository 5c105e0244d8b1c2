// The pick machine fed by scripted events, with services that only record
// what they are asked: the window states, the cancel, the keys, the
// alternating two-entity operations, the coverage of the action tables and
// the middle-button drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "tests/views/views_fixture.h"

namespace viewstest {
namespace {

using views::kButtonLeft;
using views::kButtonMiddle;
using views::kButtonRight;

// Records every call as "name a b ..."; the picks find what the test says.
class RecordingServices : public views::PickServices {
public:
    explicit RecordingServices(shell::Session& s) : s_(s) {}
    // Calls in the order they arrive; several tests compare the whole vector, so an extra or
    // reordered call fails them just as a missing one does.
    std::vector<std::string> log;
    // These stay in force for each later pick until a test changes them, so two clicks in a row
    // find the same label.
    std::int16_t node = 0, element = 0, kind = 1;  // what the next pick finds
    // Run from Call() only, after the line is logged; the picks, the popup and the rubber drawing
    // bypass it. Tests use it to supply the side effect a real service would have on the session
    // or the graphics.
    std::function<void(std::string_view)> onCall;

    // The arguments are joined to the name with single spaces: Call("PickBeamElement", {0}) is
    // logged as "PickBeamElement 0". The hook gets the bare name, so it cannot tell "RubberBand 1"
    // from "RubberBand 0".
    void Call(std::string_view name, std::initializer_list<int> args = {}) override
    {
        std::string line(name);
        for (int a : args) {
            line += " " + std::to_string(a);
        }
        log.push_back(line);
        if (onCall) {
            onCall(name);
        }
    }
    // The result goes back through the session's PickedLabel, which is why the recorder holds a
    // reference to the session.
    void PickNode() override
    {
        log.push_back("PickNode");
        s_.PickedLabel = node;
    }
    // The label travels in PickedLabel and the kind in the return value; both must be set for an
    // element pick to be complete.
    std::int16_t PickElement() override
    {
        log.push_back("PickElement");
        s_.PickedLabel = element;
        return kind;
    }
    void PopupMenu(float, float) override { log.push_back("popup"); }
    // Coordinates are cut to whole pixels to keep the expected strings short; the exact corners
    // are checked through the graphics' PickBox fields.
    void RubberBox(float x1, float y1, float x2, float y2) override
    {
        log.push_back("box " + std::to_string(int(x1)) + " " + std::to_string(int(y1)) + " " +
                      std::to_string(int(x2)) + " " + std::to_string(int(y2)));
    }
    void RubberLine(float, float, float, float) override { log.push_back("line"); }
    void ClearRubber() override { log.push_back("clear"); }
    // The pan steps checked in the middle-button test are derived from this 400 by 300 size.
    float ScaleWidth() override { return 400; }
    float ScaleHeight() override { return 300; }

    // Matches a whole line, arguments included: "ViewCommand" does not find "ViewCommand 0".
    bool Has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

private:
    shell::Session& s_;
};

// Feeds mouse and key events straight into the machine, with the recorder in place of the real
// services. The session, store and graphics come from the base fixture, and the tests read the
// outcome from them and from the log.
class Machine : public ViewsFixture {
protected:
    Machine() : fake(session), machine(session, graphics, fake) {}

    // Puts the machine in a pick state with an operation code, clears the second state slot and
    // empties the log. It leaves the recorder's hook, its node and element answers and the other
    // session fields alone, so these carry over from one Arm to the next.
    void Arm(std::int16_t state, std::int16_t task)
    {
        session.PickState = {state, 0};
        session.GenTask = task;
        fake.log.clear();
    }
    // Press and release at one point without a move between. In a window state the first Click
    // sets a corner and the press of a second one finishes the window.
    void Click(float x = 10, float y = 20, int button = kButtonLeft)
    {
        machine.MouseDown(button, 0, x, y, drag);
        machine.MouseUp(button, 0, x, y);
    }
    // The sign tells how far a window has got: 9 or 13 is armed, -9 or -13 has its first corner
    // and waits for the second.
    std::int16_t State() const { return session.PickState[0]; }

    // Must stay declared before the machine, which is built with a reference to it; members are
    // initialised in declaration order.
    RecordingServices fake;
    views::PickMachine machine;
    // Carries the drag reference point from a press to the moves after it, so one object has to be
    // passed to all of them.
    views::DragState drag;
};

TEST_F(Machine, AZoomInsideANodeWindowResumesTheNodeWindow)
{
    Arm(9, 3);
    // View command 1 saves the state and arms the zoom window.
    session.PickState = {1, 9};
    // Finishing the zoom has to put this text back in the prompt, along with the state 9 kept in
    // the second slot.
    session.SavedStatusText = "Copy Nodes - Window";
    Click(5, 5);
    EXPECT_EQ(State(), -1);
    machine.MouseMove(0, 0, 50, 40, drag);
    EXPECT_TRUE(fake.Has("box 5 5 50 40"));
    machine.MouseDown(kButtonLeft, 0, 50, 40, drag);
    EXPECT_TRUE(fake.Has("ZoomWindowFinish"));
    EXPECT_EQ(State(), 9);
    EXPECT_EQ(session.PickState[1], 0);
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "Copy Nodes - Window");
    machine.MouseUp(kButtonLeft, 0, 50, 40);
    EXPECT_EQ(State(), 9) << "the release that finished the zoom starts nothing";
    // The resumed window starts afresh from this click: its first corner is 7, not the zoom's 5.
    Click(7, 8);
    EXPECT_EQ(State(), -9);
    EXPECT_EQ(graphics.PickBoxX1, 7);
}

// The window keeps its state after it has run, so the next click opens another one with the same
// operation.
TEST_F(Machine, AnElementWindowRunsItsOperationOnThePressThatFinishesIt)
{
    Arm(13, 4);
    Click(10, 10);
    EXPECT_EQ(State(), -13);
    EXPECT_TRUE(fake.log.size() == 0 || fake.log.back() != "RunElementTask");
    machine.MouseMove(0, 0, 60, 70, drag);
    machine.MouseDown(kButtonLeft, 0, 60, 70, drag);
    // The order matters: the rubber box is cleared and the corners are normalised before the task
    // runs on them. The equality also shows that the first click made no service call.
    EXPECT_EQ(fake.log,
              (std::vector<std::string>{"box 10 10 60 70", "clear", "NormaliseWindowBox", "RunElementTask"}));
    EXPECT_EQ(State(), 13);
    EXPECT_EQ(graphics.PickBoxX2, 60);
    machine.MouseUp(kButtonLeft, 0, 60, 70);
    EXPECT_EQ(State(), 13);
    Click(1, 2);
    EXPECT_EQ(State(), -13);

    // Shift while dragging moves the whole box.
    machine.MouseMove(0, 0, 11, 12, drag);
    // The box was (1,2)-(11,12). The mouse moves by (10,20) with Shift down, so the first corner
    // goes from (1,2) to (11,22) as the second goes to (21,32).
    machine.MouseMove(0, views::kShiftKey, 21, 32, drag);
    EXPECT_EQ(graphics.PickBoxX1, 11);
    EXPECT_EQ(graphics.PickBoxY1, 22);
    EXPECT_EQ(fake.log.back(), "box 11 22 21 32");
}

// The same button does two things depending on the state: at state 0 it opens the menu, and during
// a pick it drops the pick without opening it.
TEST_F(Machine, RightClickPopsUpWhenIdleAndCancelsAPick)
{
    Arm(0, 0);
    Click(3, 4, kButtonRight);
    EXPECT_EQ(fake.log, std::vector<std::string>{"popup"});

    Arm(13, 4);
    Click(10, 10);
    machine.MouseMove(0, 0, 30, 30, drag);
    // The status text and the edit node are filled in first so that the cancel can be seen to
    // empty them.
    session.SetStatus("Delete Elements - Window");
    session.EditNode[1] = 5;
    fake.log.clear();
    machine.MouseDown(kButtonRight, 0, 30, 30, drag);
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(session.GenTask, 4) << "the operation code stays";
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "");
    EXPECT_EQ(session.EditNode[1], 0);
    EXPECT_TRUE(fake.Has("clear"));
    EXPECT_FALSE(fake.Has("popup"));
    machine.MouseUp(kButtonRight, 0, 30, 30);
    EXPECT_EQ(State(), 0);
}

TEST_F(Machine, EscEndsTheRubberLineAndLettersAskTheShortCutMenu)
{
    Arm(11, 0);
    fake.node = 3;
    machine.NextElemLabel = 8;
    // The recorder only logs "RubberBand", so the hook sets the flag in its place; the later move
    // is expected to draw the line with it on.
    fake.onCall = [this](std::string_view name) {
        if (name == "RubberBand") {
            graphics.RubberLineOn = 1;
        }
    };
    Click(40, 50);
    EXPECT_TRUE(fake.Has("PickBeamElement 0"));
    EXPECT_TRUE(fake.Has("RubberBand 1"));
    // The label comes from NextElemLabel, and the two spaces before it are part of the expected
    // text.
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "Pick Second Node for Ele  8");
    machine.MouseMove(0, 0, 60, 70, drag);
    EXPECT_TRUE(fake.Has("line"));
    fake.log.clear();
    // The hook has to go before Escape: it sees only the name, so "RubberBand 0" would switch the
    // line on again.
    fake.onCall = nullptr;
    machine.KeyPress(27);
    EXPECT_EQ(fake.log.front(), "RubberBand 0");
    EXPECT_EQ(State(), 0);

    // Upper and lower case are mixed on purpose, since the machine takes a letter in either case.
    const std::pair<char, int> letters[] = {{'N', 1}, {'e', 2}, {'S', 3}, {'p', 4}, {'M', 5},
                                            {'g', 6}, {'A', 7}, {'c', 8}, {'H', 9}, {'v', 10}};
    for (const auto& [key, kind] : letters) {
        fake.log.clear();
        machine.KeyPress(key);
        EXPECT_EQ(fake.log, std::vector<std::string>{"ShortCutMenu " + std::to_string(kind) + " 0"}) << key;
    }
    fake.log.clear();
    // One entry for two keys: 'r' gives the view command and 'x' is ignored.
    machine.KeyPress('r');
    machine.KeyPress('x');
    EXPECT_EQ(fake.log, std::vector<std::string>{"ViewCommand 0"});
}

// The operation code itself remembers which half is due: 76 waits for the first element and 77 for
// the second, with the first label held in FirstPickedElem. After the second pick the service gets
// both labels in pick order, and the code falls back to 76 for the next pair.
TEST_F(Machine, TwoEntityOperationsAlternate)
{
    const struct {
        std::int16_t first, second;
        const char *operation, *prompt;
    } rows[] = {{76, 77, "InsertBend 4 6", "Insert Bend - Pick first Element"},
                {78, 79, "IntersectElements 4 6", "Intersect - Pick first Element"},
                {718, 719, "SetCoupleRefElement 4 6", "Pick Couple for Reference Elem"}};
    for (const auto& r : rows) {
        Arm(14, r.first);
        fake.element = 4;
        Click();
        EXPECT_EQ(session.GenTask, r.second);
        EXPECT_EQ(session.FirstPickedElem, 4);
        fake.element = 6;
        Click();
        EXPECT_TRUE(fake.Has(r.operation)) << r.operation;
        EXPECT_EQ(session.GenTask, r.first);
        EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), r.prompt);
    }
}

// Escape drops the menu's between-nodes command with its one-pair rule: the
// dialog's pick armed next goes on from pair to pair and makes no elements.
TEST_F(Machine, EscapeDropsTheMenusBetweenNodesCommand)
{
    Arm(10, 7);
    session.BetweenFromMenu = 1;
    fake.node = 2;
    // Only one node of the pair is picked, so Escape arrives halfway through the command.
    Click();
    machine.KeyPress(27);
    EXPECT_EQ(session.BetweenFromMenu, 0);
    Arm(10, 7);
    for (int pair = 0; pair < 2; ++pair) {
        Click();
        Click();
        EXPECT_EQ(session.GenTask, 7) << pair;
        EXPECT_EQ(State(), 10) << pair;
    }
    // The last argument tells the two origins apart: 1 for a run from the menu, 0 for one from the
    // dialog.
    EXPECT_TRUE(fake.Has("GenerateNodesBetween 0 0"));
    EXPECT_FALSE(fake.Has("GenerateNodesBetween 0 1"));
}

// Follows the operations that need several picks in turn, where each click changes the state or
// the code so that the next click is read differently.
TEST_F(Machine, BetweenNodesOffsetsNodeMoveAndQueryLists)
{
    // From the menu: one pair.
    Arm(10, 7);
    session.BetweenFromMenu = 1;
    fake.node = 2;
    Click();
    EXPECT_EQ(session.GenTask, 8);
    fake.node = 5;
    Click();
    EXPECT_TRUE(fake.Has("GenerateNodesBetween 0 1"));
    EXPECT_EQ(machine.GenNode1, 2);
    EXPECT_EQ(machine.GenNode2, 5);
    EXPECT_EQ(session.GenTask, 0);
    EXPECT_EQ(State(), 0);
    // From its dialog: armed again for the next pair, without elements.
    Arm(10, 7);
    // Both clicks find node 5, left over from the pair above; a pair with the same node twice is
    // still passed on.
    Click();
    Click();
    EXPECT_TRUE(fake.Has("GenerateNodesBetween 0 0"));
    EXPECT_EQ(session.GenTask, 7);
    EXPECT_EQ(State(), 10);
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "Between Node - Pick two Node");

    // Offsets "Global": element then node.
    Arm(14, 7);
    // With 1 here the offset is complete after element and node; with 0 a third pick, under code
    // 37, supplies the reference element.
    session.ArmedReals[2] = 1;
    fake.element = 3;
    Click();
    EXPECT_EQ(State(), 10);
    EXPECT_EQ(session.GenTask, 27);
    EXPECT_EQ(session.ItemNo, 3);
    Click();
    EXPECT_TRUE(fake.Has("PickOffsetEnd"));
    // "Ref Ele": element, node, then the reference element.
    Arm(14, 7);
    session.ArmedReals[2] = 0;
    Click();
    Click();
    EXPECT_FALSE(fake.Has("PickOffsetEnd"));
    EXPECT_EQ(State(), 14);
    EXPECT_EQ(session.GenTask, 37);
    fake.element = 9;
    Click();
    EXPECT_TRUE(fake.Has("PickOffsetEnd"));
    // In this operation the field holds the label of the reference element, not of a node.
    EXPECT_EQ(machine.GenNode2, 9);
    EXPECT_EQ(State(), 0);

    // Node move 101: 3, 10, 3.
    Arm(3, 101);
    // The label the first click finds comes from this service rather than from PickNode, so the
    // hook has to provide it.
    fake.onCall = [this](std::string_view name) {
        if (name == "ShowNodeInfo") {
            session.PickedLabel = 4;
        }
    };
    Click();
    EXPECT_EQ(State(), 10);
    Click();
    EXPECT_TRUE(fake.Has("NodeAtMouse"));
    EXPECT_EQ(State(), 3);

    // Query lists alternate 3 and 4.
    Arm(3, 0);
    session.QueryListMode = 2;
    fake.onCall = [this](std::string_view) { session.PickedLabel = 4; };
    Click();
    EXPECT_EQ(State(), 4);
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "Elem List - Pick Elem");
    Click();
    EXPECT_EQ(State(), 3);
    EXPECT_EQ(session.controls.Caption(shell::kStatusPrompt), "Node List - Pick Node");
}

// Every operation code of the three tables reaches its service (written out
// here from the tables of the pick states, so a row missing in the machine fails).
TEST_F(Machine, EveryOperationCodeReachesItsService)
{
    // Element 2 is the one put in ItemNo below, and its first end is node 5, the node each pick
    // finds. Elements 4 and 5 differ in type, for code 112 and for the other codes.
    store.ElemNode1[2] = 5;
    store.ElemNode2[2] = 6;
    store.ElemType[4] = 50;
    store.ElemType[5] = 0;
    // A code may stand in more than one row of a state when it reaches several services: 17 in
    // state 10 must both draw the node and generate one on the element.
    struct Group {
        std::int16_t state;  // 10 node pick, 14 element pick, 9 / 13 windows
        std::vector<int> codes;
        const char* service;
    };
    const Group groups[] = {
        {10, {3}, "RunNodeCopy"},
        {10, {4, 5, 6, 9, 16, 29, 30, 31, 38, 110}, "RunNodeTask"},
        {10, {32}, "frmRESTRA"},
        {10, {8}, "GenerateNodesBetween"},
        {10, {7, 17, 27, 25, 215, 26}, "DrawNode"},
        {10, {17}, "GenerateNodeOnElement"},
        {10, {27}, "PickOffsetEnd"},
        {10, {25}, "frmRELEASE"},
        {10, {215}, "InsertEndCouple"},
        {10, {26}, "DrawElement"},
        {10, {50, 51, 53, 54, 531, 541, 80, 81, 811, 85}, "ApplyNodeLoadSet"},
        {10, {52}, "frmNODELOAD"},
        {10, {55}, "frmNODEPRESC"},
        {10, {551}, "frmNoTemp"},
        {14, {1, 2, 100, 117, 8, 4, 104, 105, 70, 72, 74, 174}, "RunElementTask"},
        {14, {3, 103}, "CopyElements"},
        {14, {106}, "ExtrudeElements"},
        {14, {9}, "ShowPipeCoeffInfo"},
        {14, {12, 7, 37, 76, 78, 718, 17, 25, 215, 26}, "DrawElement"},
        {14, {112}, "DrawSolidElement"},
        {14, {50}, "ShowOffsetInfo"},
        {14, {37}, "PickOffsetEnd"},
        {14, {77}, "InsertBend"},
        {14, {79}, "IntersectElements"},
        {14, {719}, "SetCoupleRefElement"},
        {14, {115, 24, 22}, "RunCoupleTask"},
        {14, {23}, "CopyCouples"},
        {14, {60, 61, 63, 64, 66, 67, 82, 83, 84, 85, 163, 164, 182, 185}, "ApplyElementLoadSet"},
        {14, {62}, "frmPOINTLD"},
        {14, {65}, "frmUDL"},
        {14, {69}, "frmDISTLDS"},
        {14, {169}, "frmFEPress"},
        {14, {68}, "frmPRESS"},
        {14, {71}, "frmDesPara"},
        {14, {73}, "frmJTPara"},
        {9, {3}, "RunNodeCopy"},
        {9, {4, 5, 6, 9, 16, 29, 30, 31, 38, 110}, "RunNodeTask"},
        {9, {50, 51, 53, 54, 80, 81, 85, 531, 541, 811}, "ApplyNodeLoadSet"},
        {13, {1, 2, 4, 8, 70, 72, 74, 100, 104, 105, 117, 174}, "RunElementTask"},
        {13, {3, 103}, "CopyElements"},
        {13, {106}, "ExtrudeElements"},
        {13, {23}, "CopyCouples"},
        {13, {22, 24, 115}, "RunCoupleTask"},
        {13, {60, 61, 63, 64, 66, 67, 82, 83, 84, 85, 163, 164, 182, 185}, "ApplyElementLoadSet"},
    };
    for (const Group& g : groups) {
        for (int code : g.codes) {
            Arm(g.state, std::int16_t(code));
            session.ItemNo = 2;
            // Code 37 is the third pick of a reference-element offset, which exists only with 0
            // here; the other codes run with 1.
            session.ArmedReals[2] = code == 37 ? 0 : 1;
            session.CoupleMode = false;
            fake.node = 5;
            fake.element = code == 112 ? 4 : 5;
            fake.kind = code == 23 ? 2 : 1;
            // Reports every finder as successful; without a result the machine would not open the
            // dialogs listed above.
            fake.onCall = [this](std::string_view name) {
                if (name.starts_with("Find")) {
                    session.DialogResult = 1;
                }
            };
            Click();
            if (g.state == 9 || g.state == 13) {
                Click(40, 40);
            }
            // Accepts the bare name or the name followed by a space and arguments, so a longer
            // service name that merely begins the same way does not count.
            const bool reached = std::any_of(fake.log.begin(), fake.log.end(), [&](const std::string& line) {
                return line == g.service || line.rfind(std::string(g.service) + " ", 0) == 0;
            });
            EXPECT_TRUE(reached) << "state " << g.state << " code " << code << " " << g.service;
        }
    }
    // A window of code 174 that leaves the code in place runs twice.
    Arm(13, 174);
    Click();
    Click(40, 40);
    // The recorder leaves GenTask alone, so the code is still 174 after the first run and the task
    // is asked for again.
    EXPECT_EQ(std::count(fake.log.begin(), fake.log.end(), "RunElementTask"), 2);
    // A finder that finds nothing opens no dialog.
    Arm(10, 52);
    fake.onCall = [this](std::string_view) { session.DialogResult = 0; };
    Click();
    EXPECT_FALSE(fake.Has("frmNODELOAD"));
}

// The axis with the larger movement picks the command and its sign the direction: (5,1) turns by x
// and gives 9, (-5,1) gives 6. Three pixels on both axes do nothing, while four along x are
// enough.
TEST_F(Machine, MiddleButtonDragRotatesOrPans)
{
    views::ViewRecord& v = View();
    v.ViewScale = 2;
    // The ranges agree with the window at scale 2: 400 px show 200 units across and 300 px show
    // 150 units.
    v.ViewXMin = 0, v.ViewXMax = 200, v.ViewYMin = 0, v.ViewYMax = 150;
    const struct {
        float dx, dy;
        const char* command;
    } rotations[] = {{0, 5, "ViewCommand 7"},
                     {0, -5, "ViewCommand 8"},
                     {5, 1, "ViewCommand 9"},
                     {-5, 1, "ViewCommand 6"},
                     {3, 3, ""},
                     {4, 0, "ViewCommand 9"}};
    for (const auto& r : rotations) {
        fake.log.clear();
        machine.MouseDown(kButtonMiddle, 0, 100, 100, drag);
        machine.MouseMove(kButtonMiddle, 0, 100 + r.dx, 100 + r.dy, drag);
        // An empty log stands for no command; calling front() on it would be undefined.
        EXPECT_EQ(fake.log.empty() ? "" : fake.log.front(), std::string(r.command)) << r.dx << "," << r.dy;
    }
    // The first step is measured from the press, not from an old reference.
    drag.DragRefX = 500;
    fake.log.clear();
    machine.MouseDown(kButtonMiddle, 0, 10, 10, drag);
    machine.MouseMove(kButtonMiddle, 0, 11, 11, drag);
    EXPECT_TRUE(fake.log.empty());

    // Ctrl pans by a hundredth of the span: 400 px / 2 / 100 = 2 units.
    fake.log.clear();
    machine.MouseDown(kButtonMiddle, views::kCtrlKey, 100, 100, drag);
    machine.MouseMove(kButtonMiddle, views::kCtrlKey, 110, 102, drag);
    EXPECT_EQ(v.ViewXMin, -2);
    EXPECT_EQ(v.ViewXMax, 198);
    // The reference is set back from the mouse by the pan step in pixels: 2 units at scale 2 are 4
    // px, giving 106.
    EXPECT_EQ(drag.DragRefX, 110 - 4);
    EXPECT_EQ(fake.log, (std::vector<std::string>{"SetViewScale", "ViewCommand 0"}));
    // The x of 106 equals the reference just set, so only y steps: 300 px / 2 / 100 = 1.5 units,
    // or 3 px. The range moves up here, whereas the x range moved down.
    machine.MouseMove(kButtonMiddle, views::kCtrlKey, 106, 110, drag);
    EXPECT_EQ(v.ViewYMin, 1.5f);
    EXPECT_EQ(drag.DragRefY, 110 + 3);

    // After the toggle tool Ctrl rotates and no key pans.
    views::ToggleDragMode(store.view);
    fake.log.clear();
    machine.MouseDown(kButtonMiddle, views::kCtrlKey, 100, 100, drag);
    machine.MouseMove(kButtonMiddle, views::kCtrlKey, 100, 110, drag);
    EXPECT_EQ(fake.log, std::vector<std::string>{"ViewCommand 7"});
    fake.log.clear();
    machine.MouseDown(kButtonMiddle, 0, 100, 100, drag);
    machine.MouseMove(kButtonMiddle, 0, 100, 110, drag);
    // The plain drag now ends with the call that closed the Ctrl pan above, where the same
    // movement with Ctrl has just rotated.
    EXPECT_EQ(fake.log.back(), "ViewCommand 0");
}

}  // namespace
}  // namespace viewstest
