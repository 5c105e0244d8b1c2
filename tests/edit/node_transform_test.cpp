// Node translation, copying, reflection and alignment through the node
// dispatcher and the copy driver, as the menus arm them after their dialogs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "app/edit/dispatchers.h"
#include "app/edit/element_picking.h"
#include "app/edit/node_transform.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using common::Answer;
using edittest::EditFixture;

// The trailing space belongs to the message, and Told compares the whole text.
constexpr const char* kCapacity = "Node or Element label Exceeds config.ini settings ";

// Sets up what the dialogs would leave behind, arms a pick, window or range, and runs the command
// on the fixture's own context. The tests then look at the store, the journal and the prompter's
// log.
class NodeOps : public EditFixture {
protected:
    NodeOps()
    {
        edit::RegisterNodeTransforms(ctx);
        store.ModelPath = (folder.Path() / "m").string();
        ctx.journal.Open(folder.Path() / "m.XLog");
    }
    // Closed before the members go, while the folder with the log is still there.
    ~NodeOps() override { ctx.journal.Close(); }

    // Runs command `code` on one picked node. No answer is queued, as a single pick asks no
    // question.
    void Pick(std::int16_t code, std::int16_t node)
    {
        Arm(code, 1);
        session.PickedLabel = session.PickedNode = node;
        edit::RunNodeTask(ctx);
    }
    // `origin` is the label of the node to turn and scale about, with 0 for none. All values are
    // written at every call, so nothing from an earlier row of a table carries over.
    void Translation(std::array<float, 3> t, std::array<float, 3> r, float origin = 0,
                     std::array<float, 3> scale = {1, 1, 1})
    {
        auto& sh = session.Interpreter().shared;
        sh.TranslateX = t[0], sh.TranslateY = t[1], sh.TranslateZ = t[2];
        sh.RotateX = r[0], sh.RotateY = r[1], sh.RotateZ = r[2];
        // The origin label travels in a float variable shared with the interpreter.
        sh.ScratchSingle = origin;
        // The scale factors are indexed from 1 in the store, the array from 0.
        for (int i = 1; i <= 3; ++i) {
            store.input.ScaleFactors[i] = scale[std::size_t(i - 1)];
        }
    }
    // The node copy dialog's answers, then the copy driver over a range.
    void CopyDialog(std::int16_t count, std::int16_t start, bool preserve, std::int16_t attach = 0,
                    std::array<float, 3> inc = {0, 0, 1})
    {
        ctx.CopyCount = count;
        ctx.PreserveSequence = preserve ? 1 : 0;
        // The dialog's running label: the start label, or one below it.
        ctx.CopyStartLabel = std::int16_t(preserve ? start : start - 1);
        ctx.CopyAttach = attach;
        auto& sh = session.Interpreter().shared;
        sh.CopyIncX = inc[0], sh.CopyIncY = inc[1], sh.CopyIncZ = inc[2];
    }
    // The answer must be queued before the run, because a copy over a range asks before it keeps
    // its changes.
    void CopyRange(std::int16_t first, std::int16_t last)
    {
        Arm(3, 3);
        Range(first, last, 1);
        prompter.QueueAnswer(Answer::Ok);
        edit::RunNodeCopy(ctx);
    }
    // Counts messages with exactly this text, starting at `mark`.
    int Told(const std::string& text) const
    {
        int n = 0;
        for (std::size_t i = mark; i < prompter.Log().size(); ++i) {
            n += prompter.Log()[i].kind == "message" && prompter.Log()[i].text == text ? 1 : 0;
        }
        return n;
    }
    int Questions() const
    {
        int n = 0;
        for (std::size_t i = mark; i < prompter.Log().size(); ++i) {
            n += prompter.Log()[i].kind == "ask" && prompter.Log()[i].text == "Accept Changes" ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder folder;
    // Index in the prompter's log where Told and Questions start counting. A test moves it to the
    // end of the log before an action to leave out what earlier actions said; at 0 the whole log
    // counts.
    std::size_t mark = 0;
};

TEST_F(NodeOps, TranslationRotationAndScale)
{
    // Worked for two of the rows: turning (0, 1, 0) by 90 about X gives (0, 0, 1), which the turn
    // about Z leaves alone, whereas Z first would end at (-1, 0, 0). Scaling X by 2 about the
    // origin node at X = 1 takes 3 to 1 + 2 x 2 = 5.
    struct Row {
        const char* what;
        std::array<float, 3> from, t, r, scale;
        float origin;
        std::array<float, 3> to;
    };
    // Node 2 at (1, 1, 0) serves as the origin node.
    const Row rows[] = {
        {"nothing to do: tiny values become 0", {1e-7f, 2, 3}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0, {0, 2, 3}},
        {"90 about Z is exact", {1, 0, 0}, {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, 0, {0, 1, 0}},
        {"X first, then Z", {0, 1, 0}, {0, 0, 0}, {90, 0, 90}, {1, 1, 1}, 0, {0, 0, 1}},
        {"scale X about the origin node", {3, 2, 0}, {0, 0, 0}, {0, 0, 0}, {2, 1, 1}, 2, {5, 2, 0}},
        {"shift", {1, 2, 3}, {1, -2, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0, {2, 0, 3.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        At(2, 0, 1, 1, 0);
        At(5, 0, row.from[0], row.from[1], row.from[2]);
        Translation(row.t, row.r, row.origin, row.scale);
        // The step before the pick is kept, as the check is that one pick adds one step.
        const int step = ctx.journal.JournalStep();
        Pick(4, 5);
        EXPECT_EQ(ctx.journal.JournalStep(), step + 1);
        // Compared exactly, so a quarter turn may not leave a small remainder from the cosine of
        // 90 degrees.
        EXPECT_EQ(Local(5), row.to);
        EXPECT_EQ(Global(5), row.to);
        ctx.journal.UndoStep();
        // Undo must return the very value stored before, including the 1e-7 that the translation
        // turned into 0.
        EXPECT_EQ(Local(5), row.from);
    }
}

// The origin node is one point for every node, whatever systems the nodes
// are given in: a node of the global cylindrical system at (1, 90, 0) is the
// global point (0, 1, 0), and a half turn about Z there takes (0, 3, 0) to
// (0, -1, 0).
TEST_F(NodeOps, OriginNodeInAnotherSystemIsTakenAtItsPlace)
{
    At(2, 1, 1, 90, 0);
    At(5, 0, 0, 3, 0);
    // The distance from the origin node is 3 - 1 = 2 along Y, and the half turn puts it on the
    // other side: 1 - 2 = -1.
    Translation({0, 0, 0}, {0, 0, 180}, 2);
    Pick(4, 5);
    EXPECT_NEAR(store.NodeX[5], 0, 1e-5);
    EXPECT_NEAR(store.NodeY[5], -1, 1e-5);
    EXPECT_EQ(store.NodeZ[5], 0);
}

// A picked translation shows the moved node in the active system.
TEST_F(NodeOps, PickedTranslationShowsTheNodeInTheActiveSystem)
{
    At(5, 0, 0, 2, 1);
    store.NodeGroup[5] = 3;
    // The node stays a global one; the active system matters for the status bar. Moved from (0, 2,
    // 1) to (0, 3, 1), it reads as radius 3, angle 90 and Z = 1.
    store.input.ActCsys = 1;
    Translation({0, 1, 0}, {0, 0, 0});
    Pick(4, 5);
    ASSERT_EQ(session.StatusBar.size(), 2u);
    EXPECT_EQ(session.StatusBar[0][0].Text,
              " Node   Act Coord Sys      Group        X           Y            Z");
    const shell::StatusLine& line = session.StatusBar[1];
    ASSERT_EQ(line.size(), 6u);
    EXPECT_EQ(line[0].Text, " 5");
    EXPECT_EQ(line[1].Column, 9);
    EXPECT_EQ(line[1].Text, " 1- 1");
    EXPECT_EQ(line[2].Column, 28);
    EXPECT_EQ(line[2].Text, " 3");
    EXPECT_EQ(line[3].Column, 36);
    EXPECT_EQ(line[3].Text, "3.0000    ");
    EXPECT_EQ(line[4].Text, "90.0000    ");
    EXPECT_EQ(line[5].Text, "1.0000    ");
}

TEST_F(NodeOps, TranslationAndNtransRecordStoreTheSameBytes)
{
    // The nodes mix cylindrical and cartesian systems, and node 2 is at once the origin and one of
    // the nodes moved. An origin read again after its own move would shift nodes 5 and 6.
    At(2, 1, 1, 90, 0);
    At(5, 0, 0.3f, 3.1f, -2);
    At(6, 1, 2.5f, 30, 1);
    // The origin node 2 is among the nodes moved: both turn every node about
    // where it stood before.
    Translation({0.5f, 1, -1}, {15, 30, 45}, 2, {2, 1, 1});
    Arm(4, 3);
    Range(2, 6, 1);
    prompter.QueueAnswer(Answer::Ok);
    edit::RunNodeTask(ctx);
    const auto moved2 = Local(2), moved5 = Local(5), moved6 = Local(6), g6 = Global(6);
    // The empty labels 3 and 4 are passed over.
    EXPECT_EQ(Local(3), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(store.NodeDefined[3], 0);
    ctx.journal.UndoStep();
    // The record gives the range 2 to 6 by 1, the shift, the three angles and origin node 2, but
    // no scale. The factors (2, 1, 1) set by Translation are still in the store and apply here
    // too.
    ASSERT_TRUE(session.Interpreter().InterpretModelCommand("NTRANS,2,6,1,0.5,1,-1,15,30,45,2"));
    // Compared without a tolerance: both ways in must give identical values.
    EXPECT_EQ(Local(2), moved2);
    EXPECT_EQ(Local(5), moved5);
    EXPECT_EQ(Local(6), moved6);
    EXPECT_EQ(Global(6), g6);
}

TEST_F(NodeOps, CopyLabelsAndAttachments)
{
    struct Row {
        bool preserve;
        std::array<int, 6> labels;  // copy 1 of 5, 6, 7 then copy 2
    };
    // Without the sequence the labels simply run on from 20. With it, the offset between source
    // and copy is repeated: 5 to 20 is 15, so the second copy of node 5 gets 20 + 15 = 35.
    for (const Row& row : {Row{false, {20, 21, 22, 23, 24, 25}}, Row{true, {20, 21, 22, 35, 36, 37}}}) {
        SCOPED_TRACE(row.preserve);
        // Clears what the row before left behind; 40 lies above the highest label used, 37.
        for (int n = 1; n <= 40; ++n) {
            store.NodeDefined[n] = 0;
        }
        store.NodeCount = 0;
        store.ElementCount = 0;
        for (int n = 5; n <= 7; ++n) {
            At(n, 0, float(n), 0, 0);
        }
        store.NodeGroup[6] = 4;
        // The last argument turns on the attached elements, one from each copy to the node it is
        // joined to.
        CopyDialog(2, 20, row.preserve, 1);
        pick.NextElemLabel = 1;
        CopyRange(5, 7);
        EXPECT_EQ(Questions(), 1);
        mark = prompter.Log().size();
        for (int i = 0; i < 6; ++i) {
            const int n = row.labels[std::size_t(i)];
            // The sources run fastest: i = 4 is copy 2 of node 6, expected at (6, 0, 2) with the
            // default step of 1 in Z.
            const int source = 5 + i % 3, k = 1 + i / 3;
            EXPECT_NE(store.NodeDefined[n], 0) << n;
            EXPECT_EQ(Global(n), (std::array<float, 3>{float(source), 0, float(k)})) << n;
            EXPECT_EQ(store.NodeGroup[n], store.NodeGroup[source]) << n;
        }
        // NodeCount is the highest label in use and not the number of nodes, so it is 25 or 37
        // here although nine nodes exist.
        EXPECT_EQ(store.NodeCount, row.labels[5]);
        // The elements of copy 2 of node 5: with the sequence kept from the
        // copy before, else from the source node.
        ASSERT_EQ(store.ElementCount, 6);
        // Copy 1 takes elements 1 to 3, so element 4 is the first of copy 2.
        EXPECT_EQ(store.ElemNode1[4], row.preserve ? 20 : 5);
        EXPECT_EQ(store.ElemNode2[4], row.labels[3]);
        EXPECT_EQ(store.ElemGeom[4], store.input.ActGeom);
    }
}

TEST_F(NodeOps, CopyPastTheCapacityChangesNothing)
{
    for (int n = 5; n <= 7; ++n) {
        At(n, 0, float(n), 0, 0);
    }
    // Labels from two below the capacity would pass it.
    const int max = store.MaxNodes;
    for (bool preserve : {false, true}) {
        // Six new nodes from max - 2 would run up to max + 3. With the sequence kept, the first
        // copy just fits, ending at max, and the second goes past. Both must be refused whole, so
        // no label above 7 may be defined.
        CopyDialog(2, std::int16_t(max - 2), preserve);
        const std::int16_t start = ctx.CopyStartLabel;
        mark = prompter.Log().size();
        CopyRange(5, 7);
        EXPECT_EQ(Told(kCapacity), 1);
        EXPECT_EQ(Questions(), 0);
        for (int n = 8; n <= max; ++n) {
            EXPECT_EQ(store.NodeDefined[n], 0) << n;
        }
        EXPECT_LE(store.NodeCount, max);
        // The running label has to stay where the dialog put it, so that a refused copy uses up no
        // labels.
        EXPECT_EQ(ctx.CopyStartLabel, start);
    }
    // One picked node: its second copy past the capacity refuses the first too.
    CopyDialog(2, std::int16_t(max), false);
    Arm(3, 1);
    session.PickedLabel = session.PickedNode = 5;
    mark = prompter.Log().size();
    edit::RunNodeCopy(ctx);
    EXPECT_EQ(Told(kCapacity), 1);
    EXPECT_EQ(store.NodeDefined[max], 0);
    EXPECT_LE(store.NodeCount, max);
}

TEST_F(NodeOps, CopySteps)
{
    for (int n = 5; n <= 7; ++n) {
        At(n, 0, float(n), 0, 0);
    }
    // The dialog is answered once for three picks, and the running label carries on between them:
    // the copies get 20, 21 and 22.
    CopyDialog(1, 20, false, 0, {0, 10, 0});
    for (std::int16_t n : {5, 6, 7}) {
        Arm(3, 1);
        session.PickedLabel = session.PickedNode = n;
        edit::RunNodeCopy(ctx);
    }
    // Each pick is a step of its own, unlike the window below.
    EXPECT_EQ(ctx.journal.JournalStep(), 3);
    EXPECT_EQ(store.NodeCount, 22);
    // A window over the three: one question, one step.
    Box(4.5f, 7.5f, -0.5f, 0.5f);
    CopyDialog(1, 23, false, 0, {0, 10, 0});
    Arm(3, 2);
    prompter.QueueAnswer(Answer::Ok);
    edit::RunNodeCopy(ctx);
    // The count starts at the beginning of the log, so this also shows that the three picks asked
    // nothing.
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(ctx.journal.JournalStep(), 4);
    EXPECT_EQ(store.NodeCount, 25);
    // Undo takes back the window's copies and leaves the picked ones, up to label 22.
    ctx.journal.UndoStep();
    EXPECT_EQ(store.NodeCount, 22);
    EXPECT_EQ(store.NodeDefined[23], 0);
}

// The copies of one picked node are one step; a pick refused for the
// capacity opens none, so the step that could be redone stays.
TEST_F(NodeOps, PickedCopyIsOneStepAndARefusedPickLeavesNone)
{
    for (int n = 5; n <= 7; ++n) {
        At(n, 0, float(n), 0, 0);
    }
    CopyDialog(2, 20, false, 0, {0, 10, 0});
    Arm(3, 1);
    session.PickedLabel = session.PickedNode = 5;
    edit::RunNodeCopy(ctx);
    EXPECT_NE(store.NodeDefined[21], 0);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    // Undone on purpose: the step now waits to be redone, and the refused pick that follows must
    // not discard it.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.NodeDefined[20], 0);

    CopyDialog(2, std::int16_t(store.MaxNodes), false);
    Arm(3, 1);
    session.PickedLabel = session.PickedNode = 6;
    mark = prompter.Log().size();
    edit::RunNodeCopy(ctx);
    EXPECT_EQ(Told(kCapacity), 1);
    // The current step is 0 while the top step is still 1, so a step to redo exists. A step opened
    // by the refused pick would have replaced it.
    EXPECT_EQ(ctx.journal.JournalStep(), 0);
    EXPECT_EQ(ctx.journal.JournalTopStep(), 1);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_NE(store.NodeDefined[21], 0);
}

TEST_F(NodeOps, Reflection)
{
    auto& sh = session.Interpreter().shared;
    // Pivot node at X = 3: T = 6.
    sh.TranslateX = 6, sh.TranslateY = 0, sh.TranslateZ = 0;
    // For a reflection CopyCount holds the direction, 1 for X, and not a number of copies. The
    // image lies at T - x, so a node at X = 1 goes to 6 - 1 = 5.
    ctx.CopyCount = 1;

    // New nodes numbered on from 10.
    At(1, 0, 1, 2, 3);
    ctx.PreserveSequence = 2;
    // One below the first label to be given, so the image becomes node 10.
    ctx.CopyStartLabel = 9;
    Pick(5, 1);
    EXPECT_EQ(Global(10), (std::array<float, 3>{5, 2, 3}));
    EXPECT_EQ(Global(1), (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(store.NodeCount, 10);

    // In place: the node itself, its label kept.
    ctx.PreserveSequence = 0;
    Pick(5, 1);
    EXPECT_EQ(Global(1), (std::array<float, 3>{5, 2, 3}));
    EXPECT_EQ(store.NodeCount, 10);

    // "Use Global Axis": a node of a user system ends global, as does its image.
    store.CoordSysTable(6, 0) = 0;
    store.CoordSysTable(6, 1) = 1;  // origin (1, 0, 0), turned 90 about Z
    store.CoordSysTable(6, 6) = 90;
    store.CoordSysTable(6, 9) = 1;
    // Local (1, 0, 0) turned by 90 about Z is (0, 1, 0), and the origin at X = 1 makes it (1, 1,
    // 0).
    At(3, 6, 1, 0, 0);  // global (1, 1, 0)
    ASSERT_NEAR(store.NodeX[3], 1, 1e-6);
    ctx.ReflectGlobalAxes = 1;
    ctx.PreserveSequence = 2;
    ctx.CopyStartLabel = 10;
    Pick(5, 3);
    // The source node is changed as well: it becomes global although only its image is new.
    EXPECT_EQ(store.NodeCsys[3], 0);
    EXPECT_EQ(store.NodeCsys[11], 0);
    EXPECT_NEAR(store.NodeX[11], 5, 1e-5);
    EXPECT_NEAR(store.NodeY[11], 1, 1e-5);
    EXPECT_EQ(store.input.ActCsys, 0);
}

// Nodes of curvilinear systems land on the mirror point, described in their
// own system again.
TEST_F(NodeOps, ReflectionOfCurvilinearNodesIsTheMirrorImage)
{
    auto& sh = session.Interpreter().shared;
    // `t` is twice the place of the mirror plane along `direction`, so a coordinate c goes to t -
    // c.
    struct Row {
        std::int16_t csys;
        std::array<float, 3> local;
        int direction;
        float t;
    };
    const Row rows[] = {{1, {2, 30, 1}, 1, 2},
                        {1, {2, 30, 1}, 2, -1},
                        {1, {2, 30, 1}, 3, 4},
                        {2, {3, 40, 20}, 1, 1},
                        {2, {3, 40, 20}, 3, -2}};
    int label = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.csys * 10 + row.direction);
        At(5, row.csys, row.local[0], row.local[1], row.local[2]);
        // The expected place is worked out in global coordinates. In the first row (2, 30, 1) is X
        // = 1.732, and with t = 2 the image lies at X = 0.268 with Y and Z unchanged.
        std::array<float, 3> mirror = Global(5);
        mirror[std::size_t(row.direction - 1)] = row.t - mirror[std::size_t(row.direction - 1)];
        // All three values are set, so the checks on the other two coordinates show that the
        // chosen direction alone is mirrored.
        sh.TranslateX = sh.TranslateY = sh.TranslateZ = row.t;
        ctx.CopyCount = std::int16_t(row.direction);
        ctx.ReflectGlobalAxes = 0;
        ctx.PreserveSequence = 2;
        ctx.CopyStartLabel = std::int16_t(label - 1);
        Pick(5, 5);
        // The image keeps the system of its source. Its place goes through angles and back, which
        // is why the comparison below allows 2e-5.
        EXPECT_EQ(store.NodeCsys[label], row.csys);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Global(label)[std::size_t(i)], mirror[std::size_t(i)], 2e-5) << i;
        }
        // Each row gets a fresh label, so a row that created nothing could not pass on the node of
        // the row before.
        ++label;
    }
}

TEST_F(NodeOps, ReflectionPastTheCapacityChangesNothing)
{
    auto& sh = session.Interpreter().shared;
    sh.TranslateX = 6;
    ctx.CopyCount = 1;
    for (int n = 1; n <= 3; ++n) {
        At(n, 0, float(n), 0, 0);
    }
    ctx.PreserveSequence = 2;
    // The images would take max - 1, max and max + 1. The first two fit, yet not even max - 1 may
    // be defined, because the labels are checked before anything is created.
    ctx.CopyStartLabel = std::int16_t(store.MaxNodes - 2);
    Arm(5, 3);
    Range(1, 3, 1);
    edit::RunNodeTask(ctx);
    EXPECT_EQ(Told(kCapacity), 1);
    // No answer is queued for this range, as the refusal must come before the question.
    EXPECT_EQ(Questions(), 0);
    EXPECT_EQ(store.NodeDefined[store.MaxNodes - 1], 0);
    EXPECT_EQ(store.NodeCount, 3);
    EXPECT_EQ(ctx.journal.JournalStep(), 0);
}

TEST_F(NodeOps, Alignment)
{
    At(5, 0, 1, 2, 3);
    session.AlignOperation = 0;
    // Slots 1 to 3 hold the X, Y and Z to align to, and slots 4 to 6 say which of them are ticked.
    // With Y alone ticked, (1, 2, 3) becomes (1, 8, 3).
    session.ArmedReals[1] = 7, session.ArmedReals[2] = 8, session.ArmedReals[3] = 9;
    session.ArmedReals[4] = 0, session.ArmedReals[5] = 1, session.ArmedReals[6] = 0;
    Pick(16, 5);
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 8, 3}));
    // None ticked: journalled, not moved.
    session.ArmedReals[5] = 0;
    Pick(16, 5);
    EXPECT_EQ(ctx.journal.JournalStep(), 2);
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 8, 3}));
    // "Convert to Act CSys": described in the global cylindrical system.
    ctx.AlignToActCsys = 1;
    store.input.ActCsys = 1;
    Pick(16, 5);
    EXPECT_EQ(store.NodeCsys[5], 1);
    // The place (1, 8) stays and is described anew: its radius is sqrt(1 + 64) = sqrt(65).
    EXPECT_NEAR(store.NodeLocal(1, 5), std::sqrt(65.0f), 1e-5);
    EXPECT_NEAR(store.NodeX[5], 1, 1e-5);
    EXPECT_NEAR(store.NodeY[5], 8, 1e-5);
    // An operation beyond the four is refused and changes nothing.
    const auto before = Global(5);
    // The number of records is compared, so even one journalled node that did not move would show.
    const std::size_t records = ctx.journal.RecordCount();
    session.AlignOperation = 7;
    Pick(16, 5);
    EXPECT_EQ(Global(5), before);
    EXPECT_EQ(ctx.journal.RecordCount(), records);
}

TEST_F(NodeOps, PreviewChangesNothing)
{
    At(5, 0, 1, 2, 3);
    Translation({1, 1, 1}, {0, 0, 0});
    Arm(4, 3);
    Range(5, 5, 1);
    prompter.QueueAnswer(Answer::Cancel);
    edit::RunNodeTask(ctx);
    EXPECT_EQ(Questions(), 1);
    EXPECT_EQ(Global(5), (std::array<float, 3>{1, 2, 3}));
    // The preview puts the moved place on label 0: (1, 2, 3) plus (1, 1, 1). The node itself keeps
    // its coordinates.
    EXPECT_EQ(Global(0), (std::array<float, 3>{2, 3, 4}));
    EXPECT_EQ(ctx.journal.JournalStep(), 0);
}

// A place beyond the coordinates a model holds, or not a number, refuses the
// whole command before any node moves: told once, no question, no step.
TEST_F(NodeOps, PlacesBeyondTheModelRangeMoveNoNode)
{
    // `run` is called later, in the loop, once nodes 5 to 7 have been put back. `told` is a part
    // of the message, not the whole text.
    struct Row {
        const char* what;
        std::function<void()> run;
        const char* told;
        bool picked = false;  // a pick opens its undo step first
    };
    auto& sh = session.Interpreter().shared;
    const Row rows[] = {
        {"translation of a range, the third node past the limit",
         [&] {
             // Nodes 5 and 6 would reach 8e7 and 9.6e7, which are accepted; node 7 at 1.12e8 is
             // not. The first two must stay put because of the third.
             Translation({0, 0, 0}, {0, 0, 0}, 0, {1.6e7f, 1, 1});
             Arm(4, 3);
             Range(5, 7, 1);
             prompter.QueueAnswer(Answer::Ok);
             edit::RunNodeTask(ctx);
         },
         "Node 7 would be placed at X = 1.12E+08"},
        {"translation of a picked node to infinity",
         [&] {
             Translation({3e38f, 0, 0}, {0, 0, 0});
             Pick(4, 5);
         },
         "Node 5 would be placed at X = 3E+38", true},
        {"copies of a range, the second copy past the limit",
         [&] {
             // The first copies would lie at about Y = 6e7 and the second at 1.2e8, so the refusal
             // depends on the last copy and has to hold back the first as well.
             CopyDialog(2, 8, false, 0, {0, 6e7f, 0});
             CopyRange(5, 7);
         },
         "would be placed at Y = 1.2E+08"},
        {"reflection in a plane far away",
         [&] {
             sh.TranslateX = 3e8f;
             // Set again because the copy row before it used the same field for its number of
             // copies.
             ctx.CopyCount = 1;
             ctx.PreserveSequence = 2;
             ctx.CopyStartLabel = 20;
             Arm(5, 3);
             Range(5, 7, 1);
             edit::RunNodeTask(ctx);
         },
         "would be placed at X = 3E+08"},
        {"alignment to a value that is not a number",
         [&] {
             session.AlignOperation = 0;
             // A NaN compares false with any limit, so a plain "greater than" test would let it
             // through. It is put in the X slot, the one ticked.
             session.ArmedReals[1] = std::nanf("");
             session.ArmedReals[4] = 1, session.ArmedReals[5] = 0, session.ArmedReals[6] = 0;
             Arm(16, 3);
             Range(5, 7, 1);
             prompter.QueueAnswer(Answer::Ok);
             edit::RunNodeTask(ctx);
         },
         "Node 5 would be placed at X = NaN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row starts from the same three nodes at (n, 1, 0), so the check after the run can
        // compare exactly.
        for (int n = 5; n <= 7; ++n) {
            At(n, 0, float(n), 1, 0);
        }
        const int count = store.NodeCount;
        const int step = ctx.journal.JournalStep();
        mark = prompter.Log().size();
        row.run();
        int told = 0;
        for (std::size_t i = mark; i < prompter.Log().size(); ++i) {
            if (prompter.Log()[i].kind == "message") {
                // Messages of any text are counted, so an extra one fails the row as well as a
                // wrong one.
                ++told;
                EXPECT_NE(prompter.Log()[i].text.find(row.told), std::string::npos) << prompter.Log()[i].text;
                EXPECT_NE(prompter.Log()[i].text.find("Nothing has been moved."), std::string::npos);
            }
        }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(Questions(), 0);
        for (int n = 5; n <= 7; ++n) {
            EXPECT_EQ(Global(n), (std::array<float, 3>{float(n), 1, 0})) << n;
        }
        EXPECT_EQ(store.NodeCount, count);
        EXPECT_EQ(ctx.journal.JournalStep(), step + (row.picked ? 1 : 0));
    }
}

}  // namespace
