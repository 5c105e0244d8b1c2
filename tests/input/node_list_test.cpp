/*
 * Checks the text rows and scroll limits worked out for a list of nodes. The tests fill the
 * fixture's store, ask NodeListPages for the limits, and most of them pass its page length with a
 * start label to NodeListRows, which gives one string per label asked for. The limits follow the
 * store's node count, so they are asked for again once the model has grown.
 */
#include <string>
#include <vector>

#include "app/input/node_list.h"
#include "tests/input/input_fixture.h"

namespace inputtest {
namespace {

using input::NodeListPages;
using input::NodeListRows;

class NodeListTest : public InputFixture {};

TEST_F(NodeListTest, RowsOfDefinedUndefinedAndAbsentLabels)
{
    Node(1, 0, 1.5f, -2.0f, 0.0f, 1.5f, -2.0f, 0.0f);
    Node(3, 7, 10.0f, 45.0f, -0.25f, 0, 0, 0);
    store.NodeGroup[3] = 12;
    const std::vector<std::string> rows = NodeListRows(store, 1, 4);
    // Label 2 lies below the highest node and keeps its number; label 4 lies beyond it and gives
    // an empty string. Node 3 has two differing triples, and its row lists the first.
    const std::vector<std::string> golden = {
        " 1                1.5000   -2.0000    0.0000",
        " 2",
        " 3    12    7    10.0000   45.0000   -0.2500",
        "",
    };
    EXPECT_EQ(rows, golden);
}

TEST_F(NodeListTest, PagesFollowNodeCount)
{
    struct Case {
        std::int16_t count;
        std::int32_t max, page;
    };
    // From 14 nodes on, Max is the start label that puts the last node on the bottom row: 40 - 14
    // + 1 = 27. With fewer nodes both values equal the count, but an empty model still gives 1.
    for (const Case& c : std::vector<Case>{{0, 1, 1}, {5, 5, 5}, {13, 13, 13}, {14, 1, 14}, {40, 27, 14}}) {
        store.NodeCount = c.count;
        const auto p = NodeListPages(store);
        EXPECT_EQ(p.Max, c.max) << c.count;
        EXPECT_EQ(p.LargeChange, c.page) << c.count;
    }
}

TEST_F(NodeListTest, ScrolledPageShowsEmptyRowsBeyondTheModel)
{
    for (int n = 1; n <= 5; ++n) {
        Node(n, 0, float(n), 0, 0, float(n), 0, 0);
    }
    const auto p = NodeListPages(store);
    const auto rows = NodeListRows(store, 3, p.LargeChange);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].substr(0, 3), " 3 ");
    EXPECT_EQ(rows[2].substr(0, 3), " 5 ");
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(rows[4], "");
}

TEST_F(NodeListTest, EmptyModelListsLabelOneWithoutRaisingNodeCount)
{
    const auto p = NodeListPages(store);
    EXPECT_EQ(NodeListRows(store, 1, p.LargeChange), std::vector<std::string>{" 1"});
    EXPECT_EQ(store.NodeCount, 0);
    EXPECT_EQ(input::MaxLabelText(store, false), " Max Label =  0");
}

TEST_F(NodeListTest, UpdateAfterTheModelGrew)
{
    for (int n = 1; n <= 10; ++n) {
        Node(n, 0, 0, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(NodeListPages(store).LargeChange, 10);
    for (int n = 11; n <= 30; ++n) {
        Node(n, 0, 0, 0, 0, 0, 0, 0);
    }
    const auto p = NodeListPages(store);
    EXPECT_EQ(p.LargeChange, 14);
    EXPECT_EQ(p.Max, 17);
    // Start label 17 and 14 rows end exactly at label 30.
    const auto last = NodeListRows(store, p.Max, p.LargeChange);
    EXPECT_EQ(last.back().substr(0, 4), " 30 ");
    EXPECT_EQ(input::MaxLabelText(store, true), "Max Label = 30");
}

}  // namespace
}  // namespace inputtest
