// The operation dispatchers with recording routines: which labels each
// selection method visits, which codes ask "Accept Changes", the window test
// at its edges, the lowest node label, the single pick and the node copy
// driver's finish step.
#include <gtest/gtest.h>

#include "app/edit/dispatchers.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edit::Target;
using edittest::EditFixture;
using Labels = std::vector<std::int16_t>;

class Dispatchers : public EditFixture {
protected:
    // Nodes 1..12 on the X axis at x = label; elements 1..9 from node e to
    // e + 1 (groups 1 and 2 alternating); couples 1..3 between the same nodes.
    void Line()
    {
        for (int n = 1; n <= 12; ++n) {
            Node(n, float(n), 0, 0);
        }
        for (int e = 1; e <= 9; ++e) {
            Element(e, e, e + 1);
            store.ElemGroup[e] = std::int16_t(1 + e % 2);
        }
        for (int k = 1; k <= 3; ++k) {
            Couple(k, k, k + 1);
        }
        ShowAll();
        Plane();
    }
    void Run(Target t)
    {
        switch (t) {
            case Target::Element:
                edit::RunElementTask(ctx);
                break;
            case Target::Couple:
                edit::RunCoupleTask(ctx);
                break;
            case Target::Node:
                edit::RunNodeTask(ctx);
                break;
        }
    }
};

// Each row: what is armed, then the labels of the real pass and whether the
// question came.
TEST_F(Dispatchers, WalksOfTheSelectionMethods)
{
    struct Row {
        const char* what;
        Target target;
        std::int16_t code, method;
        std::int16_t first, last, step, group;
        Labels real;
        int asked;
    };
    const std::vector<Row> rows = {
        {"range 5 to 9 by 2", Target::Element, 4, 3, 5, 9, 2, 0, {5, 7, 9}, 1},
        {"range downward", Target::Element, 4, 3, 9, 5, -2, 0, {9, 7, 5}, 1},
        // A preview that chose nothing asks nothing.
        {"first above last", Target::Element, 4, 3, 9, 5, 1, 0, {}, 0},
        {"increment 0 refused", Target::Element, 4, 3, 5, 5, 0, 0, {}, 0},
        {"couple increment 0 refused", Target::Couple, 24, 3, 2, 3, 0, 0, {}, 0},
        {"node increment 0 refused", Target::Node, 6, 3, 2, 4, 0, 0, {}, 0},
        {"group 0 chooses nothing", Target::Element, 4, 4, 0, 0, 1, 0, {}, 0},
        {"group 2", Target::Element, 4, 4, 0, 0, 1, 2, {1, 3, 5, 7, 9}, 1},
        {"all elements", Target::Element, 4, 6, 0, 0, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1},
        {"couples by range", Target::Couple, 24, 3, 2, 3, 1, 0, {2, 3}, 1},
        {"nodes by range, unasked code", Target::Node, 30, 3, 2, 4, 1, 0, {2, 3, 4}, 0},
        {"restraint delete of every label",
         Target::Node,
         31,
         6,
         0,
         0,
         1,
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         0},
        {"node delete of defined nodes",
         Target::Node,
         6,
         6,
         0,
         0,
         1,
         0,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12},
         1},
        {"restraint define not for all", Target::Node, 30, 6, 0, 0, 1, 0, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        visits.clear();
        prompter.QueueAnswer(common::Answer::Ok);
        Line();
        store.NodeDefined[11] = 0;  // a label without a node
        Record(r.target, r.code);
        Arm(r.code, r.method);
        Range(r.first, r.last, r.step);
        session.SelectGroup = r.group;
        const int before = Asked();
        const std::size_t toldBefore = prompter.Messages().size();
        Run(r.target);
        EXPECT_EQ(RealPass(), r.real);
        EXPECT_EQ(Asked() - before, r.asked);
        const std::vector<std::string> all = prompter.Messages();
        const std::vector<std::string> told(all.begin() + std::ptrdiff_t(toldBefore), all.end());
        EXPECT_EQ(told, r.step == 0 ? std::vector<std::string>{"A label increment of 0 selects nothing"}
                                    : std::vector<std::string>{});
    }
}

TEST_F(Dispatchers, WindowChoosesWhatLiesStrictlyInside)
{
    // Inside the box 0 < x < 5, 0 < y < 5: element 1 (1,1)-(2,1); element 2
    // has an end outside, element 3 an end on the edge x = 0; FE element 4 has
    // its centroid inside and corners outside; couple 1 ends at node 0;
    // couple 2 lies inside.
    Node(1, 1, 1, 0), Node(2, 2, 1, 0), Node(3, 6, 1, 0), Node(4, 0, 1, 0);
    Node(5, -1, 2, 0), Node(6, 4, 2, 0), Node(7, 4, 3, 0), Node(8, -1, 3, 0);
    Element(1, 1, 2), Element(2, 2, 3), Element(3, 4, 1);
    Fe(4, 50, {5, 6, 7, 8});
    Couple(1, 2, 0), Couple(2, 1, 2);
    ShowAll();
    Plane();
    Box(0, 5, 0, 5);
    Record(Target::Element, 105);
    Record(Target::Couple, 24);
    Record(Target::Node, 6);
    for (int i = 0; i < 3; ++i) {
        prompter.QueueAnswer(common::Answer::Ok);
    }
    Arm(105, 2);
    edit::RunElementTask(ctx);
    EXPECT_EQ(RealPass(), (Labels{1, 4}));
    visits.clear();
    Arm(24, 2);
    edit::RunCoupleTask(ctx);
    EXPECT_EQ(RealPass(), (Labels{2}));
    visits.clear();
    Arm(6, 2);
    edit::RunNodeTask(ctx);
    EXPECT_EQ(RealPass(), (Labels{1, 2, 6, 7}));
    EXPECT_EQ(Asked(), 3);
    EXPECT_EQ(pick.PickBusy, 0);
}

TEST_F(Dispatchers, LowestNodeLabelAsksNothing)
{
    Line();
    Couple(4, 7, 0);
    session.DialogResult = store.NodeCount;
    Arm(13, 3);
    Range(4, 4, 1);
    edit::RunCoupleTask(ctx);
    EXPECT_EQ(session.DialogResult, 0);
    session.DialogResult = store.NodeCount;
    Range(6, 8, 1);
    edit::RunElementTask(ctx);
    EXPECT_EQ(session.DialogResult, 6);
    EXPECT_EQ(Asked(), 0);
}

TEST_F(Dispatchers, SinglePickChangesAtOnceAsOneStep)
{
    Line();
    store.ModelPath = (std::filesystem::temp_directory_path() / "kestrav-edit-pick").string();
    ctx.journal.Open(store.ModelPath + ".XLog");
    Arm(4, 1);
    session.PickedLabel = 5;
    pick.PickedKind = 1;
    edit::RunElementTask(ctx);
    EXPECT_EQ(store.ElemNode1[5], 0);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    EXPECT_EQ(Asked(), 0);
    // A couple pick ends the element dispatcher; an element pick the couple one.
    pick.PickedKind = 2;
    session.PickedLabel = 6;
    edit::RunElementTask(ctx);
    EXPECT_EQ(store.ElemNode1[6], 6);
    Arm(24, 1);
    pick.PickedKind = 1;
    session.PickedLabel = 2;
    edit::RunCoupleTask(ctx);
    EXPECT_EQ(store.CoupleNode1[2], 2);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    ctx.journal.Close();
    std::filesystem::remove(store.ModelPath + ".XLog");
}

TEST_F(Dispatchers, StalePickedNodeEndsOnlyAPick)
{
    Line();
    Record(Target::Node, 31);
    session.PickedNode = 40;
    session.PickedLabel = 40;
    Arm(31, 1);
    edit::RunNodeTask(ctx);
    EXPECT_TRUE(visits.empty());
    Arm(31, 3);
    Range(2, 3, 1);
    edit::RunNodeTask(ctx);
    EXPECT_EQ(RealPass(), (Labels{2, 3}));
}

TEST_F(Dispatchers, MissingRoutineSaysSoOnceAndChangesNothing)
{
    Line();
    Arm(117, 6);
    edit::RunElementTask(ctx);
    Arm(16, 3);
    session.AlignOperation = 2;
    edit::RunNodeTask(ctx);
    Arm(38, 1);
    session.PickedLabel = session.PickedNode = 2;
    edit::RunNodeTask(ctx);
    EXPECT_EQ(prompter.Messages(),
              (std::vector<std::string>{"Sub Mesh - not available in this version",
                                        "Roll Out - not available in this version",
                                        "Connect Coincident Nodes - not available in this version"}));
    EXPECT_EQ(Asked(), 0);
    session.SelectionActive = 0;
    session.PickState[0] = 14;
    Arm(4, 3);
    edit::RunElementTask(ctx);
    EXPECT_EQ(session.PickState[0], 0);
}

TEST_F(Dispatchers, NodeCopyAsksOnceForAllCopiesAndFinishes)
{
    Line();
    Record(Target::Node, 3, true);
    ctx.CopyCount = 3;
    ctx.CopyStartLabel = 20;
    View().NodeTo = 12;
    Arm(3, 3);
    Range(1, 2, 1);
    prompter.QueueAnswer(common::Answer::Ok);
    edit::RunNodeCopy(ctx);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(RealPass(), (Labels{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(store.NodeCount, 20);
    EXPECT_EQ(View().NodeTo, 20);
    EXPECT_EQ(ctx.NodeInputLabelText, " 21");
    EXPECT_EQ(ctx.CopyStartLabelText, " 21");
}

// Three copy numbers walk three times: a label increment of 0 is told once
// and, with nothing chosen, nothing is asked or copied.
TEST_F(Dispatchers, NodeCopyWithIncrementZeroTellsOnceAndAsksNothing)
{
    Line();
    Record(Target::Node, 3, true);
    ctx.CopyCount = 3;
    ctx.CopyStartLabel = 20;
    Arm(3, 3);
    Range(1, 2, 0);
    edit::RunNodeCopy(ctx);
    EXPECT_EQ(Asked(), 0);
    EXPECT_TRUE(RealPass().empty());
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{"A label increment of 0 selects nothing"}));
    // The next command is told again.
    edit::RunNodeCopy(ctx);
    EXPECT_EQ(prompter.Messages().size(), 2u);
}

}  // namespace
