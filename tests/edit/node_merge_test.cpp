// Merging coincident nodes over a whole small model, as the element menu's
// merge commands run it: which end moves to which node, which nodes go,
// which duplicate elements go, and that one undo step puts everything back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/label_carry.h"
#include "app/edit/node_merge.h"
#include "app/model/store/restraints.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edittest::EditFixture;

struct MergeRow {
    const char* what;
    std::vector<std::array<float, 4>> nodes;   // label, x, y, z
    std::vector<std::array<int, 3>> elements;  // label, end 1, end 2
    std::vector<std::array<int, 3>> couples;   // label, node 1, node 2
    std::vector<int> restrained;
    int systemNode = 0;  // a node that defines coordinate system 6
    std::int16_t nodesOnly = 0;
    std::vector<std::array<int, 3>> after;  // label, end 1, end 2
    std::vector<int> removed;               // nodes undefined by the merge
};

template <class T>
std::vector<T> Values(const common::Array1<T>& a)
{
    std::vector<T> out;
    for (int i = a.Lo(); i <= a.Hi(); ++i) {
        out.push_back(a[i]);
    }
    return out;
}

void PrintTo(const MergeRow& r, std::ostream* os)
{
    *os << r.what;
}

class Merge : public EditFixture, public ::testing::WithParamInterface<MergeRow> {
protected:
    Merge()
    {
        edit::RegisterNodeMerge(ctx);
        store.ModelPath = (folder.Path() / "m").string();
        ctx.journal.Open(folder.Path() / "m.XLog");
    }
    ~Merge() override { ctx.journal.Close(); }

    testing_support::TempFolder folder;
};

TEST_P(Merge, LineElementsOverTheWholeModel)
{
    const MergeRow& row = GetParam();
    for (const auto& [n, x, y, z] : row.nodes) {
        Node(int(n), x, y, z);
    }
    for (const auto& [e, a, b] : row.elements) {
        Element(e, a, b);
    }
    for (const auto& [k, a, b] : row.couples) {
        Couple(k, a, b);
    }
    for (int n : row.restrained) {
        model::SetRestraintEntry(store, std::int16_t(n), {0, 1, 1, 1, 0, 0, 0});
    }
    if (row.systemNode != 0) {
        store.CoordSysTable(6, 9) = -1;
        store.CoordSysTable(6, 1) = float(row.systemNode);
    }
    const auto definedBefore = Values(store.NodeDefined);
    const auto ends1 = Values(store.ElemNode1), ends2 = Values(store.ElemNode2);

    session.CoincidentTolerance = 0.5f;
    session.MergeNodesOnly = row.nodesOnly;
    Arm(74, 6);
    edit::RunElementTask(ctx);

    EXPECT_EQ(Asked(), 0);
    for (const auto& [e, a, b] : row.after) {
        EXPECT_EQ(store.ElemNode1[e], a) << "element " << e;
        EXPECT_EQ(store.ElemNode2[e], b) << "element " << e;
        // An element merged away or left with both ends on one node is no
        // element, and nothing of it stays on its label.
        EXPECT_EQ(store.ElemVisible[e], a != b ? 1 : 0) << "element " << e;
    }
    for (const auto& [n, x, y, z] : row.nodes) {
        const bool gone = std::find(row.removed.begin(), row.removed.end(), int(n)) != row.removed.end();
        EXPECT_EQ(store.NodeDefined[int(n)] == 0, gone) << "node " << n;
    }
    // The whole command is one step.
    EXPECT_EQ(ctx.journal.JournalStep(), 1);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(Values(store.NodeDefined), definedBefore);
    EXPECT_EQ(Values(store.ElemNode1), ends1);
    EXPECT_EQ(Values(store.ElemNode2), ends2);
}

const MergeRow kRows[] = {
    {"node 8 joins node 3",
     {{3, 0, 0, 0}, {8, 0.1f, 0.1f, 0.1f}, {12, 5, 0, 0}},
     {{5, 8, 12}},
     {},
     {},
     0,
     0,
     {{5, 3, 12}},
     {8}},
    {"the lowest of three coincident nodes",
     {{3, 0, 0, 0}, {5, 0.2f, 0, 0}, {8, 0.1f, 0, 0}, {12, 5, 0, 0}},
     {{5, 8, 12}},
     {},
     {},
     0,
     0,
     {{5, 3, 12}},
     {8}},
    {"a coincident node above is passed over",
     {{3, 0, 0, 0}, {12, 5, 0, 0}, {20, 5, 0.1f, 0}},
     {{1, 3, 12}},
     {},
     {},
     0,
     0,
     {{1, 3, 12}},
     {}},
    {"exactly one tolerance apart on one axis is not coincident",
     {{1, 1, 1, 1}, {4, 1.5f, 1, 1}, {5, 1.49f, 1.49f, 1.49f}, {9, 9, 0, 0}, {10, 10, 0, 0}},
     {{1, 4, 9}, {2, 5, 10}},
     {},
     {},
     0,
     0,
     {{1, 4, 9}, {2, 1, 10}},
     {5}},
    {"couple, restrained and system nodes stay with their elements",
     {{1, 0, 0, 0}, {6, 0, 0, 0}, {7, 0, 0, 0}, {8, 0, 0, 0}, {9, 0, 0, 0}, {20, 5, 0, 0}, {21, 6, 0, 0}},
     {{1, 6, 20}, {2, 7, 20}, {3, 8, 20}, {4, 9, 21}},
     {{1, 6, 6}},
     {7},
     8,
     0,
     {{1, 6, 20}, {2, 7, 20}, {3, 8, 20}, {4, 1, 21}},
     {9}},
    {"a reversed duplicate goes, the lower label stays",
     {{1, 0, 0, 0}, {2, 1, 0, 0}},
     {{4, 1, 2}, {9, 2, 1}},
     {},
     {},
     0,
     0,
     {{4, 1, 2}, {9, 0, 0}},
     {}},
    {"with nodes only both duplicates stay",
     {{1, 0, 0, 0}, {2, 1, 0, 0}},
     {{4, 1, 2}, {9, 2, 1}},
     {},
     {},
     0,
     1,
     {{4, 1, 2}, {9, 2, 1}},
     {}},
    {"a merge that makes a duplicate removes it",
     {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 0.1f, 0}},
     {{4, 1, 2}, {9, 3, 2}},
     {},
     {},
     0,
     0,
     {{4, 1, 2}, {9, 0, 0}},
     {3}},
    {"an element shorter than the tolerance shrinks to nothing",
     {{1, 0, 0, 0}, {2, 0.1f, 0, 0}, {5, 3, 0, 0}},
     {{3, 1, 2}, {4, 2, 5}},
     {},
     {},
     0,
     0,
     {{3, 0, 0}, {4, 1, 5}},
     {2}},
};

INSTANTIATE_TEST_SUITE_P(Rows, Merge, ::testing::ValuesIn(kRows));

// The joint design entry at a merged node follows the element end to the
// node kept when the model is saved, rather than landing on node 0.
TEST_F(Merge, AJointEntryFollowsItsElementEndToTheNodeKept)
{
    Node(3, 0, 0, 0), Node(8, 0.1f, 0.1f, 0.1f), Node(12, 5, 0, 0);
    Element(5, 8, 12);
    folder.Write(
        "m.ECI",
        "CN, 5 ,     8 ,       0.02500,    0.50000\r\nCN, 5 ,    12 ,       0.02500,    0.50000\r\n");
    session.CoincidentTolerance = 0.5f;
    Arm(74, 6);
    edit::RunElementTask(ctx);
    ASSERT_EQ(store.ElemNode1[5], 3);
    edit::CarryPendingLabelEdits(session);
    EXPECT_EQ(testing_support::TempFolder::Read(store.ModelPath + ".ECI"),
              "CN, 5, 3 ,       0.02500,    0.50000\r\nCN, 5 ,    12 ,       0.02500,    0.50000\r\n");
}

class SolidMerge : public EditFixture {
protected:
    SolidMerge() { edit::RegisterNodeMerge(ctx); }
    int Warnings() const
    {
        int n = 0;
        for (const auto& entry : prompter.Log()) {
            n += entry.kind == "message" && entry.title == edit::kCoincidentWarningTitle ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SolidMerge, CoupleNodeMovesRestrainedNodeStays)
{
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 1, 1, 0), Node(4, 0, 1, 0);
    Node(5, 1, 0, 0.1f), Node(6, 1, 1, 0.1f);
    Fe(1, 50, {1, 5, 6, 4});
    Couple(1, 5, 5);
    model::SetRestraintEntry(store, 6, {0, 1, 1, 1, 0, 0, 0});
    session.CoincidentTolerance = 0.5f;
    Arm(174, 3);
    Range(1, 1, 1);
    edit::RunElementTask(ctx);
    // Node 5 moves to 2 but the couple keeps it; the restrained node 6 stays.
    EXPECT_EQ(store.ElemNodes(2, 1), 2);
    EXPECT_EQ(store.ElemNodes(3, 1), 6);
    EXPECT_NE(store.NodeDefined[5], 0);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SolidMerge, TenWarningsPerCommand)
{
    Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 1, 1, 0), Node(4, 0, 1, 0);
    // Twelve elements over the same corners, in different orders.
    for (int e = 1; e <= 12; ++e) {
        Fe(e, 50, e % 2 == 0 ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{2, 3, 4, 1});
    }
    session.MergeWarnings = 0;
    Arm(174, 3);
    Range(1, 1, 1);
    edit::RunElementTask(ctx);
    EXPECT_EQ(Warnings(), 10);
    EXPECT_EQ(session.MergeWarnings, 10);
    const auto& log = prompter.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().text, "Warning - Coincident Element E2");
    // The next element of the same command says nothing more.
    Range(2, 2, 1);
    edit::RunElementTask(ctx);
    EXPECT_EQ(Warnings(), 10);
}

}  // namespace
