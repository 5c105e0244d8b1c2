// Moving nodes onto coordinate surfaces, rolling them out and up, and
// placing them on a plane at the mouse, through the node dispatcher and the
// pick machine as the menus and the view arm them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/node_tools.h"
#include "app/edit/node_transform.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using common::Answer;
using Outcome = edit::SurfaceSearch::Outcome;

constexpr const char* kFault = "On surface or error with Node";
// Told compares whole texts, so the two carriage returns are part of what is checked.
constexpr const char* kOrthogonal =
    "View must be orthogonal to global axis\r\rand Model View rotation must be Off";

// Pick services that hand the machine's calls to the node tools, with the
// node query's shift of the picked pair.
class ToolPicks : public viewstest::QuietPickServices {
public:
    ToolPicks() : QuietPickServices(640, 480) {}
    // The argument list is copied to a vector so that the handler can index it. With no handler
    // set, a call does nothing.
    void Call(std::string_view name, std::initializer_list<int> args) override
    {
        const std::vector<int> a(args);
        if (on) {
            on(name, a);
        }
    }
    std::function<void(std::string_view, const std::vector<int>&)> on;
};

// Drives the node tools through a real pick machine. A click goes to `mouse`, which calls `routed`
// by name, and the handler set in the constructor passes the call on to the node tools with the
// `tools` context. The tests here use `tools`, with its own journal, so steps are counted and
// undone there.
class NodeTools : public edittest::EditFixture {
protected:
    NodeTools()
    {
        edit::RegisterNodeTransforms(tools);
        store.ModelPath = (folder.Path() / "m").string();
        tools.journal.Open(folder.Path() / "m.XLog");
        // The handler captures the fixture and is called later, during clicks, so it reads the
        // session as it stands at that moment.
        routed.on = [this](std::string_view name, const std::vector<int>& a) {
            if (name == "ShowNodeInfo") {
                const std::int16_t n = std::int16_t(a.empty() ? 0 : a[0]);
                // The newest pick goes to slot 0 and the one before it to slot 1: picking 5 and
                // then 9 leaves {9, 5}. Label 0 and a repeat of the newest pick are ignored, so a
                // node cannot be paired with itself.
                if (n > 0 && n != session.EditNode[0]) {
                    session.EditNode = {n, session.EditNode[0]};
                }
            } else if (name == "NodeAtMouse") {
                edit::NodeAtMouse(tools);
            } else if (name == "MoveNodeToNode") {
                edit::MoveNodeToNode(tools);
            } else if (name == "PlaneSnapCoords") {
                edit::PlaneSnapCoords(tools, std::int16_t(a.empty() ? 0 : a[0]));
            }
        };
    }
    // The journal is closed while the folder that holds its log still exists, since members are
    // destroyed after this body.
    ~NodeTools() override { tools.journal.Close(); }

    // `move` is the direction the node travels in, while `dir` is the coordinate of system `csys`
    // that has to reach `target`. The two may differ, as in moving along Z to reach a radius.
    void Surface(std::int16_t csys, int dir, float target, int move)
    {
        session.SurfaceCsys = csys, session.SurfaceCoordDir = dir, session.SurfaceCoord = target;
        session.SurfaceMoveDir = move;
    }
    // Counts over the whole log of the test, so a test that repeats an action has to subtract the
    // count it had before.
    int Told(const std::string& text) const
    {
        int n = 0;
        for (const auto& e : prompter.Log()) {
            n += e.kind == "message" && e.text == text ? 1 : 0;
        }
        return n;
    }
    // Conical system 7 about global Z through the origin: R0, half angle.
    void Cone(float r0, float alpha)
    {
        // Kind 3 in column 0 makes the system conical. Its radius grows with height: with r0 = 5
        // and alpha = 30, the radius at Z = 2 is 5 + 2 tan 30 = 6.155.
        store.CoordSysTable(7, 0) = 3;
        store.CoordSysTable(7, 7) = r0;
        store.CoordSysTable(7, 8) = alpha;
        store.CoordSysTable(7, 9) = 1;
    }
    // A click at model units (a, b) from the projected origin of the view.
    void ClickAt(float a, float b)
    {
        // Multiplying by the view scale turns model units into view units, so the tests can give
        // places in model units whatever the scale is. Press and release fall on the same point,
        // which makes it a click and not a drag.
        const float k = View().ViewScale;
        views::DragState drag;
        mouse.MouseDown(views::kButtonLeft, 0, a * k, b * k, drag);
        mouse.MouseUp(views::kButtonLeft, 0, a * k, b * k);
    }
    void ArmPlane(std::int16_t task, std::int16_t plane, float position)
    {
        session.GenTask = task;
        // Task 101 moves an existing node and so starts at state 3, where the node is queried.
        // Other tasks start at state 10, where the next click places a node.
        session.PickState[0] = task == 101 ? 3 : 10;
        session.AlignPlane = plane;
        // The position is stored in the slot of its own plane: 0 for X, 1 for Y, 2 for Z. The
        // click supplies the other two coordinates, snapped to 0.5.
        session.AlignPlaneCoords[std::size_t(plane)] = position;
        store.input.SnapSetting = 0.5f;
        g.PlaneView = 1;
    }

    // The order of these members matters. `mouse` is built on `routed` and `tools` on `mouse`, and
    // the folder comes first so that it is destroyed last, after the journal inside `tools`.
    testing_support::TempFolder folder;
    ToolPicks routed;
    views::PickMachine mouse{session, g, routed};
    edit::EditContext tools{session, g, mouse};
};

// ---- move to a surface ---------------------------------------------------------------

TEST_F(NodeTools, SecantSearchWorkedByHand)
{
    // `trials` is compared for moved nodes alone; a fault row carries 0 there as a filler. For a
    // fault, `end` repeats `start`, since the node must not move.
    struct Row {
        const char* what;
        std::array<float, 3> start;
        std::int16_t csys;
        int dir;
        float target;
        int move;
        Outcome outcome;
        int trials;
        std::array<float, 3> end;
    };
    // X on the cylinder r = 10 at Y = 4: sqrt(100 - 16).
    const float root84 = std::sqrt(84.0f);
    // A plane coordinate changes linearly with the move, so those rows finish in two trials, while
    // the cylinder takes six. Moving along the axis leaves the radius at 5 however far the node
    // goes, so the search has no slope to follow and ends in a fault.
    const Row rows[] = {
        {"plane X = 5", {2, 1, 3}, 0, 1, 5, 1, Outcome::Moved, 2, {5, 1, 3}},
        {"cylinder r = 10", {3, 4, 0}, 1, 1, 10, 1, Outcome::Moved, 6, {root84, 4, 0}},
        {"negative target", {2, 0, 0}, 0, 1, -5, 1, Outcome::Moved, 2, {-5, 0, 0}},
        {"plane X = 0", {2, 0, 0}, 0, 1, 0, 1, Outcome::Moved, 2, {0, 0, 0}},
        {"already on it", {10, 0, 0}, 1, 1, 10, 1, Outcome::Fault, 0, {10, 0, 0}},
        {"move along the axis", {3, 4, 0}, 1, 1, 10, 3, Outcome::Fault, 0, {3, 4, 0}},
        {"no such system", {3, 4, 0}, 25, 1, 10, 1, Outcome::Fault, 0, {3, 4, 0}},
        {"no such coordinate", {3, 4, 0}, 1, 4, 10, 1, Outcome::Fault, 0, {3, 4, 0}},
    };
    // System 2 appears in no row, so the check at the end of the loop shows that the search leaves
    // the active system as it found it.
    store.input.ActCsys = 2;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The message log runs on through all rows, so the count before the move is kept and the
        // difference is checked.
        const int told = Told("On surface or error with Node5");
        At(5, 0, r.start[0], r.start[1], r.start[2]);
        Surface(r.csys, r.dir, r.target, r.move);
        // The routine is called directly here, with no dispatcher to ask the question, so the test
        // sets the accepted state itself.
        session.AcceptFlag = 1;
        const edit::SurfaceSearch out = edit::MoveNodeToSurface(tools, 5);
        EXPECT_EQ(out.outcome, r.outcome);
        if (r.outcome == Outcome::Moved) {
            EXPECT_EQ(out.trials, r.trials);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Global(5)[std::size_t(i)], r.end[std::size_t(i)], 1e-4);
        }
        EXPECT_EQ(store.NodeCsys[5], 0);
        EXPECT_EQ(Told("On surface or error with Node5") - told, r.outcome == Outcome::Fault ? 1 : 0);
        EXPECT_EQ(store.input.ActCsys, 2);
    }
}

TEST_F(NodeTools, SurfaceMovesThroughTheDispatcherAndUndoes)
{
    At(3, 0, 3, 4, 0);
    At(4, 0, 2, 0, 0);
    Surface(1, 1, 10, 1);
    // Operation 1 of the align command is the move to a surface; the roll test below uses 2.
    session.AlignOperation = 1;
    Arm(16, 3);
    Range(3, 4, 1);
    // The answer is queued before the run because the question comes up inside RunNodeTask.
    prompter.QueueAnswer(Answer::Ok);
    edit::RunNodeTask(tools);
    EXPECT_NEAR(store.NodeX[3], 9.1651f, 1e-4);
    EXPECT_NEAR(store.NodeY[3], 4, 1e-6);
    EXPECT_NEAR(store.NodeX[4], 10, 1e-4);
    // Local coordinate 1 must follow the global move, or the node would hold two different places.
    EXPECT_NEAR(store.NodeLocal(1, 4), 10, 1e-4);
    // One undo puts back both nodes of the range, to exactly the values they started with.
    ASSERT_TRUE(tools.journal.UndoStep());
    EXPECT_EQ(Global(3), (std::array<float, 3>{3, 4, 0}));
    EXPECT_EQ(Global(4), (std::array<float, 3>{2, 0, 0}));
}

TEST_F(NodeTools, ConicalTargetAndConicalNode)
{
    const float tan30 = std::tan(3.1415927f * 30 / 180);
    Cone(5, 30);
    // Onto the cone r = 5 + z tan 30 along global X.
    At(5, 0, 9, 0, 2);
    // The target of 1 handed over here is not what the node is moved to: the search aims at the
    // cone's own R0 and leaves SurfaceCoord at 5.
    Surface(7, 1, 1, 1);
    session.AcceptFlag = 1;
    EXPECT_EQ(edit::MoveNodeToSurface(tools, 5).outcome, Outcome::Moved);
    const float r = std::hypot(store.NodeX[5], store.NodeY[5]);
    // Taking the height term off the radius gives back R0 when the node lies on the cone. At Z = 2
    // the node therefore comes in from X = 9 to about 6.155, and the check allows 0.1 percent of
    // R0.
    EXPECT_NEAR(r - store.NodeZ[5] * tan30, 5, 5 * 0.001);
    // The system has to be conical again after the search, or other nodes given in system 7 would
    // be read wrongly.
    EXPECT_EQ(store.CoordSysTable(7, 0), 3);
    EXPECT_EQ(session.SurfaceCoord, 5);
    // A move round the axis never reaches it: the kind is put back all the same.
    At(4, 1, 8, 0, 2);
    // Turning about the axis keeps the radius at 8, while the cone has 6.155 at Z = 2, so no angle
    // can satisfy the search.
    Surface(7, 1, 1, 2);
    EXPECT_EQ(edit::MoveNodeToSurface(tools, 4).outcome, Outcome::Fault);
    EXPECT_EQ(Told("On surface or error with Node4"), 1);
    EXPECT_EQ(store.CoordSysTable(7, 0), 3);

    // A node of the conical system moved up its own cone to Z = 4.
    At(6, 7, 5 + 2 * tan30, 0, 2);
    // Direction 3 of the conical system runs along the cone's side, so the radius changes with the
    // height: from Z = 2 to Z = 4 it goes from 6.155 to 7.309.
    Surface(0, 3, 4, 3);
    EXPECT_EQ(edit::MoveNodeToSurface(tools, 6).outcome, Outcome::Moved);
    EXPECT_NEAR(store.NodeZ[6], 4, 1e-3);
    EXPECT_NEAR(store.NodeX[6], 5 + 4 * tan30, 1e-3);
    EXPECT_NEAR(store.NodeLocal(1, 6), 5 + 4 * tan30, 1e-3);
    // Unlike a global node moved to a cone, this node stays described in system 7.
    EXPECT_EQ(store.NodeCsys[6], 7);
}

// ---- roll out and roll up ----------------------------------------------------------------

TEST_F(NodeTools, RollOutAndBackUp)
{
    // Rolling out turns (r, angle, z) into (r x angle in radians, r, z), so radius 2 at 90 degrees
    // becomes X = pi, Y = 2, with Z = 5 kept.
    At(5, 1, 2, 90, 5);
    At(6, 0, 4, 0, 1);
    session.AcceptFlag = 1;
    edit::RollOutNode(tools, 5);
    EXPECT_EQ(Global(5), (std::array<float, 3>{store.PiValue, 2, 5}));
    EXPECT_EQ(Local(5), Global(5));
    EXPECT_EQ(store.NodeCsys[5], 0);
    // The rolled up node is to be described in the active system, so the cylindrical one is made
    // active first.
    store.input.ActCsys = 1;
    edit::RollUpNode(tools, 5);
    EXPECT_EQ(store.NodeCsys[5], 1);
    EXPECT_NEAR(store.NodeLocal(1, 5), 2, 1e-6);
    // The way back takes Y as the radius and X / Y as the angle: pi / 2 radians, which is 90
    // degrees.
    EXPECT_NEAR(store.NodeLocal(2, 5), 90, 1e-4);
    EXPECT_NEAR(store.NodeLocal(3, 5), 5, 1e-6);
    EXPECT_NEAR(store.NodeY[5], 2, 1e-5);
    // y = 0: nothing happens.
    edit::RollUpNode(tools, 6);
    EXPECT_EQ(Global(6), (std::array<float, 3>{4, 0, 1}));
    EXPECT_EQ(store.NodeCsys[6], 0);
}

TEST_F(NodeTools, RollOverAWindowPreviewsThenIsOneUndoStep)
{
    At(5, 1, 2, 90, 5);
    At(6, 1, 3, 0, 1);
    // The view's node range has to take in labels 5 and 6, as the window works on the nodes of the
    // view.
    View().NodeFrom = 1, View().NodeTo = 6, View().NodeStep = 1;
    session.AlignOperation = 2;
    Arm(16, 2);
    Box(-10, 10, -10, 10);
    // After a refusal both nodes must still be cylindrical and no undo step may be left behind,
    // although the question was asked.
    prompter.QueueAnswer(Answer::Cancel);
    edit::RunNodeTask(tools);
    EXPECT_EQ(Local(5), (std::array<float, 3>{2, 90, 5}));
    EXPECT_EQ(store.NodeCsys[6], 1);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(tools.journal.JournalStep(), 0);

    Arm(16, 2);
    Box(-10, 10, -10, 10);
    prompter.QueueAnswer(Answer::Ok);
    edit::RunNodeTask(tools);
    EXPECT_EQ(store.NodeCsys[5], 0);
    EXPECT_NEAR(store.NodeX[5], store.PiValue, 1e-6);
    // Angle 0 unrolls to X = 0, and the radius of 3 becomes Y.
    EXPECT_EQ(Global(6), (std::array<float, 3>{0, 3, 1}));
    EXPECT_EQ(tools.journal.JournalStep(), 1);
    ASSERT_TRUE(tools.journal.UndoStep());
    // Undo must bring back the system along with the coordinates, since (2, 90, 5) read as
    // cartesian would be another place.
    EXPECT_EQ(store.NodeCsys[5], 1);
    EXPECT_EQ(Local(5), (std::array<float, 3>{2, 90, 5}));
    EXPECT_EQ(Local(6), (std::array<float, 3>{3, 0, 1}));
    ASSERT_TRUE(tools.journal.RedoStep());
    EXPECT_EQ(Global(6), (std::array<float, 3>{0, 3, 1}));
    EXPECT_EQ(store.NodeCsys[5], 0);
}

// ---- the plane at the mouse --------------------------------------------------------------

TEST_F(NodeTools, SnapHalfWayGoesDown)
{
    // A value midway between two grid lines goes to the lower one, not towards zero: 1.25 gives
    // 1.0 and -1.25 gives -1.5. The results are multiples of 0.5, which a float holds exactly, so
    // they can be compared with ==.
    const std::pair<float, float> cases[] = {
        {1.2f, 1.0f}, {1.3f, 1.5f}, {1.25f, 1.0f}, {-1.2f, -1.0f}, {-1.25f, -1.5f}};
    for (const auto& [x, snapped] : cases) {
        EXPECT_EQ(edit::SnapToGrid(x, 0.5f), snapped) << x;
    }
}

TEST_F(NodeTools, ReadoutFollowsThePointer)
{
    std::vector<std::pair<std::string, std::string>> shown;
    session.PlaneSnapReadout = [&](const std::string& h, const std::string& v) { shown.push_back({h, v}); };
    store.input.SnapSetting = 0.5f;
    session.AlignPlane = 2;
    // No pick task is armed in this test; the hook reports the align mode for the readout.
    g.hooks.AlignMode = [] { return std::int16_t(1); };
    views::DragState drag;
    mouse.MouseMove(0, 0, 12, 7.4f, drag);
    // The same pointer place on the X plane reads -1.0 instead of 1.0, because the horizontal
    // direction runs the other way there.
    session.AlignPlane = 0;
    mouse.MouseMove(0, 0, 12, 7.4f, drag);
    // With no plane chosen the readout is sent empty texts, which clears the last values shown.
    session.AlignPlane = -1;
    mouse.MouseMove(0, 0, 12, 7.4f, drag);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1.0", "0.5"}, {"-1.0", "0.5"}, {"", ""}};
    EXPECT_EQ(shown, expected);
}

TEST_F(NodeTools, CreateAtMouseOnTheZAndYPlanes)
{
    // The click at (1.2, 0.74) snaps to (1.0, 0.5), and the plane position supplies Z = 2. The
    // state stays at 10, so another click creates another node.
    ArmPlane(102, 2, 2.0f);
    ClickAt(1.2f, 0.74f);
    ASSERT_EQ(store.NodeCount, 1);
    EXPECT_EQ(Global(1), (std::array<float, 3>{1.0f, 0.5f, 2.0f}));
    EXPECT_EQ(store.NodeCsys[1], 0);
    EXPECT_NE(store.NodeDefined[1], 0);
    EXPECT_EQ(session.PickState[0], 10);

    // The X-Z plan: Z grows downwards.
    SetView(-kHalfPi, 0, 10);
    ArmPlane(102, 1, 3.0f);
    ClickAt(1.2f, 0.74f);
    ASSERT_EQ(store.NodeCount, 2);
    EXPECT_EQ(Global(2), (std::array<float, 3>{1.0f, 3.0f, -0.5f}));

    // Each is a step: undo takes the last away, redo brings it back.
    EXPECT_EQ(tools.journal.JournalStep(), 2);
    ASSERT_TRUE(tools.journal.UndoStep());
    EXPECT_EQ(store.NodeCount, 1);
    EXPECT_EQ(store.NodeDefined[2], 0);
    ASSERT_TRUE(tools.journal.RedoStep());
    EXPECT_EQ(store.NodeCount, 2);
    EXPECT_EQ(Global(2), (std::array<float, 3>{1.0f, 3.0f, -0.5f}));
}

TEST_F(NodeTools, ViewsThatAreNotPlaneViewsAreRefused)
{
    ArmPlane(102, 2, 2.0f);
    // The two refusals are tested apart: first a rotated model in a plane view, then an isometric
    // view with the rotation off again. Both give the same message and leave neither a node nor a
    // step.
    View().RotMatrixOn = 1;
    ClickAt(1.2f, 0.74f);
    View().RotMatrixOn = 0;
    Iso(10);
    g.PlaneView = 0;
    ClickAt(1.2f, 0.74f);
    EXPECT_EQ(Told(kOrthogonal), 2);
    EXPECT_EQ(store.NodeCount, 0);
    EXPECT_EQ(tools.journal.JournalStep(), 0);
}

TEST_F(NodeTools, FullTableRefusesCreation)
{
    // Every label is taken, so there is no free one to create the node on. The refusal names the
    // table size and opens no step.
    for (int n = 1; n <= store.MaxNodes; ++n) {
        Node(n, float(n), 0, 0);
    }
    ArmPlane(102, 2, 0);
    ClickAt(1.2f, 0.74f);
    EXPECT_EQ(
        Told("The node table is full (" + std::to_string(store.MaxNodes) + " nodes): no node was created"),
        1);
    EXPECT_EQ(store.NodeCount, store.MaxNodes);
    EXPECT_EQ(tools.journal.JournalStep(), 0);
}

TEST_F(NodeTools, MoveToMouseKeepsLabelAndGroup)
{
    At(4, 1, 5, 30, 1);
    store.NodeGroup[4] = 3;
    ArmPlane(101, 2, 2.0f);
    // The query picks node 4, then the click places it.
    session.PickedLabel = 4;
    ClickAt(0, 0);
    ASSERT_EQ(session.PickState[0], 10);
    session.PickedLabel = 0;
    ClickAt(1.2f, 0.74f);
    EXPECT_EQ(Global(4), (std::array<float, 3>{1.0f, 0.5f, 2.0f}));
    // The node was cylindrical and becomes global when it is placed, while its group stays. Undo
    // has to restore the system together with (5, 30, 1).
    EXPECT_EQ(store.NodeCsys[4], 0);
    EXPECT_EQ(store.NodeGroup[4], 3);
    EXPECT_EQ(store.NodeCount, 4);
    // Back at the query state, ready for the next node to be picked.
    EXPECT_EQ(session.PickState[0], 3);
    ASSERT_TRUE(tools.journal.UndoStep());
    EXPECT_EQ(store.NodeCsys[4], 1);
    EXPECT_EQ(Local(4), (std::array<float, 3>{5, 30, 1}));
}

TEST_F(NodeTools, NodeToNodeInPairs)
{
    At(5, 0, 1, 2, 3);
    At(9, 1, 4, 90, 6);
    session.GenTask = 100;
    session.PickState[0] = 3;
    const auto query = [&](std::int16_t n) {
        session.PickedLabel = n;
        ClickAt(0, 0);
    };
    // The second pick of node 5 is ignored by the handler, so no pair exists and nothing moves
    // until node 9 is picked.
    query(5);
    query(5);
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(tools.journal.JournalStep(), 0);
    query(9);
    // The first node picked goes to the second and takes over its system and local coordinates,
    // not just its global place.
    EXPECT_EQ(store.NodeCsys[5], 1);
    EXPECT_EQ(Local(5), Local(9));
    EXPECT_EQ(Global(5), Global(9));
    // The pair is emptied after the move. If 9 stayed in it, the next pick would at once move node
    // 9.
    EXPECT_EQ(session.EditNode, (std::array<std::int16_t, 2>{0, 0}));
    // The next pair starts afresh: one pick does nothing.
    query(9);
    EXPECT_EQ(tools.journal.JournalStep(), 1);
    ASSERT_TRUE(tools.journal.UndoStep());
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(store.NodeCsys[5], 0);
}

}  // namespace
