// Couples between coincident nodes, end couples and the reference element
// set by two picks, on a small model with the undo journal open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/edit/couple_insertion.h"
#include "app/edit/dispatchers.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edittest::EditFixture;
using Pairs = std::vector<std::pair<int, int>>;

// Drives the couple routines with an open undo journal, so a test can check a change and then undo
// and redo it. SetUp registers the routine for code 38 because RunRange and the single pick reach
// it through the node dispatcher, while end couples and reference elements are called directly.
// Couples are mostly compared as node pairs in label order, which shows a wrong order as well as a
// wrong pair.
class CoupleInsertion : public EditFixture {
protected:
    void SetUp() override
    {
        store.ModelPath = (folder.Path() / "m").string();
        store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", 30, common::OpenMode::ReadWrite);
        ctx.journal.Open(folder.Path() / "m.XLog");
        ctx.Register(edit::Target::Node, 38, [](edit::EditContext& x) { edit::ConnectCoincidentNodes(x); });
        session.CoincidentTolerance = 0.001f;
    }
    void TearDown() override
    {
        // Both files lie in folder, so they are closed here, before the fixture and its folder are
        // destroyed.
        store.OffsetFile.Close();
        ctx.journal.Close();
    }
    // Code 38 over labels first..last.
    void RunRange(std::int16_t first, std::int16_t last)
    {
        Arm(38, 3);
        Range(first, last, 1);
        edit::RunNodeTask(ctx);
    }
    Pairs Couples() const
    {
        Pairs out;
        for (int k = 1; k <= store.CoupleCount; ++k) {
            out.emplace_back(store.CoupleNode1[k], store.CoupleNode2[k]);
        }
        return out;
    }

    testing_support::TempFolder folder;
};

// The tolerance is a strict limit on each axis by itself: with 0.001, a distance of 0.0009 in X
// couples the nodes and exactly 0.001 does not. Node 1 lies at the origin, so the differences
// carry no rounding.
TEST_F(CoupleInsertion, CoincidenceRules)
{
    struct Case {
        const char* what;
        float dx, dy, dz;
        std::uint8_t partnerShown;
        std::int16_t partnerDefined;
        bool coupled;
    };
    const Case cases[] = {
        {"below the tolerance in X, Y and Z", 0.0009f, -0.0009f, 0.0005f, 1, 1, true},
        {"exactly the tolerance in X", 0.001f, 0, 0, 1, 1, false},
        {"beyond the tolerance in Z only", 0, 0, 0.002f, 1, 1, false},
        {"a hidden partner", 0, 0, 0, 0, 1, false},
        {"an undefined partner", 0, 0, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the couple made by the first is taken out before the next
        // run.
        store.CoupleCount = 0;
        store.CoupleNode1[1] = store.CoupleNode2[1] = 0;
        Node(1, 0, 0, 0);
        Node(2, c.dx, c.dy, c.dz);
        store.NodeVisible[2] = c.partnerShown;
        store.NodeDefined[2] = c.partnerDefined;
        RunRange(1, 2);
        EXPECT_EQ(Couples(), c.coupled ? (Pairs{{1, 2}}) : Pairs{});
    }
}

// Each node looks among the higher labels for its first partner and is coupled if that one has no
// couple yet, so 1, 2 and 3 become a chain. Node 4 finds node 5 first, which couple 1 holds, and
// does not go on to 6. Node 5 is held too, but its partner 6 is free, so 5-6 is made.
TEST_F(CoupleInsertion, ChainsOnceSkipsBusyPartnersAndUndoesAWholeRun)
{
    // a < b < c at one place; d with e, whose first partner (e) already has a
    // couple although f, further on, is free.
    Node(1, 0, 0, 0);
    Node(2, 0, 0, 0);
    Node(3, 0, 0, 0);
    Node(4, 9, 0, 0);
    Node(5, 9, 0, 0);
    Node(6, 9, 0, 0);
    Node(8, 20, 0, 0);
    Couple(1, 5, 8);
    ctx.ActCoupleRot = 30;
    ctx.ActCoupleRefElem = 3;
    ctx.ActCoupleProp = 4;          // the coordinate system
    store.input.ActCoupleCsys = 2;  // the property code
    session.viewShared.ActEGroup[0] = 7;
    RunRange(1, 10);  // 7, 9 and 10 bear no node
    EXPECT_EQ(Couples(), (Pairs{{5, 8}, {1, 2}, {2, 3}, {5, 6}}));
    // The active values cross over by name: ActCoupleProp goes to CoupleF2, and ActCoupleCsys
    // gives CoupleProp.
    EXPECT_EQ(store.CoupleRot[2], 30.0f);
    EXPECT_EQ(store.CoupleF1[2], 3);
    EXPECT_EQ(store.CoupleF2[2], 4);
    EXPECT_EQ(store.CoupleProp[2], 2);
    EXPECT_EQ(store.CoupleGroup[2], 7);
    EXPECT_EQ(store.CoupleVisible[4], 1);
    EXPECT_NE(session.StatusPrompt.find("3 labels without a node skipped"), std::string::npos)
        << session.StatusPrompt;
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(ctx.journal.JournalStep(), 1);

    RunRange(1, 10);  // nothing more: every first partner has its couple
    EXPECT_EQ(store.CoupleCount, 4);

    ASSERT_TRUE(ctx.journal.UndoStep());  // the empty second run
    ASSERT_TRUE(ctx.journal.UndoStep());  // the whole first run
    EXPECT_EQ(Couples(), (Pairs{{5, 8}}));
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(Couples(), (Pairs{{5, 8}, {1, 2}, {2, 3}, {5, 6}}));

    // A single pick is a step of its own.
    Node(11, 30, 0, 0);
    Node(12, 30, 0, 0);
    Arm(38, 1);
    session.PickedLabel = session.PickedNode = 11;
    const int before = ctx.journal.JournalStep();
    edit::RunNodeTask(ctx);
    EXPECT_EQ(ctx.journal.JournalStep(), before + 1);
    EXPECT_EQ(Couples().back(), (std::pair<int, int>{11, 12}));
}

// Integer division puts nodes 1 and 2 at X 0, 3 and 4 at 1, up to 23 and 24 at 11: twelve pairs,
// more than the store has room for. The full list of messages is compared, so a refusal told once
// per pair would fail.
TEST_F(CoupleInsertion, StopsAtTheCoupleCapacityAndSaysSoOnce)
{
    for (int n = 1; n <= 24; ++n) {
        Node(n, float((n - 1) / 2), 0, 0);  // pairs at one place
    }
    RunRange(1, 24);
    EXPECT_EQ(store.CoupleCount, store.MaxCouples);
    EXPECT_EQ(prompter.Messages(), (std::vector<std::string>{edit::kCoupleTableFull}));
}

// The picked end gets a node of its own: node 3 copies the place, local value, system and group of
// node 2, element 5 moves its end there, and couple 2-3 joins the two.
TEST_F(CoupleInsertion, EndCouple)
{
    Node(1, 0, 0, 0);
    Node(2, 4, 0, 0);
    store.NodeGroup[2] = 3;
    store.NodeCsys[2] = 1;
    store.NodeLocal(1, 2) = 4;
    Element(5, 1, 2);
    Element(6, 2, 2);  // both ends on the node: node 1 moves
    store.input.ActCoupleCsys = 2;
    ShowAll();
    session.viewShared.ActEGroup[0] = 9;

    session.ItemNo = 5;
    pick.GenNode1 = 2;
    edit::InsertEndCouple(ctx);
    EXPECT_EQ(store.NodeCount, 3);
    EXPECT_EQ(store.ElemNode2[5], 3);
    EXPECT_EQ(store.ElemNode1[5], 1);
    EXPECT_EQ(store.NodeX[3], 4.0f);
    EXPECT_EQ(store.NodeLocal(1, 3), 4.0f);
    EXPECT_EQ(store.NodeCsys[3], 1);
    EXPECT_EQ(store.NodeGroup[3], 3);
    EXPECT_EQ(store.NodeDefined[3], 3);
    EXPECT_EQ(Couples(), (Pairs{{2, 3}}));
    EXPECT_EQ(store.CoupleF1[1], 5);  // no default reference: the picked element
    EXPECT_EQ(store.CoupleProp[1], 2);
    EXPECT_EQ(store.CoupleGroup[1], 9);
    EXPECT_EQ(View().NodeTo, 3);
    EXPECT_EQ(View().CoupleTo, 1);

    // Once a default reference is set it wins over the picked element, so the couple gets 4 and
    // not 6.
    ctx.ActCoupleRefElem = 4;
    session.ItemNo = 6;
    edit::InsertEndCouple(ctx);
    EXPECT_EQ(store.ElemNode1[6], 4);
    EXPECT_EQ(store.ElemNode2[6], 2);
    EXPECT_EQ(store.CoupleF1[2], 4);

    // Each is one step: undo takes back node, element end and couple.
    ASSERT_TRUE(ctx.journal.UndoStep());
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.NodeCount, 2);
    EXPECT_EQ(store.CoupleCount, 0);
    EXPECT_EQ(store.ElemNode2[5], 2);
    EXPECT_EQ(store.NodeDefined[3], 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.ElemNode2[5], 3);
    EXPECT_EQ(Couples(), (Pairs{{2, 3}}));
}

// One table is full in each case and the other has room, so the message shows which limit was met.
// The refusal has to come before the first change: the element end, the node count and the journal
// stay as they were.
TEST_F(CoupleInsertion, EndCoupleCapacityRefusalsChangeNothing)
{
    Node(1, 0, 0, 0);
    Node(2, 4, 0, 0);
    Element(5, 1, 2);
    session.ItemNo = 5;
    pick.GenNode1 = 2;
    struct Case {
        const char* message;
        bool nodesFull;
    };
    for (const Case c : {Case{edit::kEndCoupleNoNode, true}, Case{edit::kEndCoupleNoCouple, false}}) {
        SCOPED_TRACE(c.message);
        store.NodeCount = c.nodesFull ? store.MaxNodes : 2;
        store.CoupleCount = c.nodesFull ? 0 : store.MaxCouples;
        const int steps = ctx.journal.JournalTopStep();
        edit::InsertEndCouple(ctx);
        EXPECT_EQ(prompter.Messages().back(), c.message);
        EXPECT_EQ(store.ElemNode2[5], 2);
        EXPECT_EQ(ctx.journal.JournalTopStep(), steps);
        EXPECT_EQ(store.NodeCount, c.nodesFull ? store.MaxNodes : 2);
    }
}

// The routine opens its own journal step, so one undo is enough without OpenStep here. The test
// follows just the stored number, from 0 to 7 and back; label 7 has no element in this model.
TEST_F(CoupleInsertion, ReferenceElementByTwoPicksIsAStep)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Couple(3, 1, 2);
    edit::SetCoupleRefElement(ctx, 3, 7);
    EXPECT_EQ(store.CoupleF1[3], 7);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.CoupleF1[3], 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.CoupleF1[3], 7);
}

}  // namespace
