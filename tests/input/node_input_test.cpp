#include <cmath>
#include <string>
#include <vector>

#include "app/input/node_input.h"
#include "tests/input/input_fixture.h"

namespace inputtest {
namespace {

using input::EnterNode;
using input::EnterResult;
using input::NodeEntry;

TEST(NodeInputFormat, FieldTexts)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"12345", "12345"}, {"10000", "10000.0"},   {"abc", "0.0"},
        {"-2.5", "-2.5"},   {"0.12345", "0.12345"}, {"-20000", "-2.000E04"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(input::EFormat(in), out) << in;
    }
}

class NodeInputTest : public InputFixture {};

TEST_F(NodeInputTest, AbsoluteEntryStoresNodeAndDatum)
{
    s.viewShared.ActEGroup[1] = 4;
    NodeEntry e{5, {1.5f, -2.0f, 3.0f}};
    ASSERT_EQ(EnterNode(s, e), EnterResult::Stored);
    EXPECT_EQ(store.NodeCount, 5);
    EXPECT_NE(store.NodeDefined[5], 0);
    EXPECT_EQ(store.NodeGroup[5], 4);
    EXPECT_EQ(store.NodeVisible[5], 1);
    EXPECT_FLOAT_EQ(store.NodeX[5], 1.5f);
    EXPECT_FLOAT_EQ(store.NodeY[5], -2.0f);
    EXPECT_FLOAT_EQ(store.NodeZ[5], 3.0f);
    EXPECT_FLOAT_EQ(store.input.NodeInputY, -2.0f);
    EXPECT_EQ(s.EditNode[0], 5);
    EXPECT_EQ(s.views[0].NodeTo, 5);
    // Labels below it stay undefined.
    EXPECT_EQ(store.NodeDefined[4], 0);
}

TEST_F(NodeInputTest, RelativeIncrementsInCartesianAndCylindricalSystems)
{
    struct Case {
        std::int16_t csys;
        std::vector<std::array<float, 3>> steps;
        std::array<float, 3> local3, global3;
    };
    const std::vector<Case> cases = {
        {0, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {3, 0, 0}, {3, 0, 0}},
        {1, {{2, 0, 0}, {0, 45, 0}, {0, 45, 0}}, {2, 90, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        store.InitModelStore();
        store.input.ActCsys = c.csys;
        store.input.NodeInputX = store.input.NodeInputY = store.input.NodeInputZ = 0;
        for (int n = 1; n <= 3; ++n) {
            NodeEntry e{n, c.steps[std::size_t(n - 1)], true};
            ASSERT_EQ(EnterNode(s, e), EnterResult::Stored);
        }
        if (c.csys == 0) {
            EXPECT_FLOAT_EQ(store.NodeX[1], 1.0f);
            EXPECT_FLOAT_EQ(store.NodeX[2], 2.0f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(store.NodeLocal(k + 1, 3), c.local3[std::size_t(k)], 1e-6) << c.csys;
        }
        EXPECT_NEAR(store.NodeX[3], c.global3[0], 1e-6) << c.csys;
        EXPECT_NEAR(store.NodeY[3], c.global3[1], 1e-6) << c.csys;
        EXPECT_NEAR(store.NodeZ[3], c.global3[2], 1e-6) << c.csys;
        EXPECT_EQ(store.NodeCsys[3], c.csys);
    }
}

TEST_F(NodeInputTest, RefusalsAndCancelLeaveModelAndJournal)
{
    Node(2, 1, 1, 0, 0, 1, 0, 0);
    const int steps = journal.JournalTopStep();
    for (std::int32_t label : {0, -1, std::int32_t(store.MaxNodes) + 1}) {
        EXPECT_EQ(EnterNode(s, NodeEntry{label, {7, 7, 7}}), EnterResult::OutOfRange) << label;
    }
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>(3, "Label Out of Range"));
    // Node 2 lies in system 1; system 0 is active.
    prompter.QueueAnswer(common::Answer::Cancel);
    EXPECT_EQ(EnterNode(s, NodeEntry{2, {7, 7, 7}}), EnterResult::Cancelled);
    EXPECT_EQ(store.NodeCsys[2], 1);
    EXPECT_FLOAT_EQ(store.NodeX[2], 1.0f);
    EXPECT_EQ(store.NodeDefined[0], 0);
    EXPECT_EQ(store.NodeCount, 2);
    EXPECT_FLOAT_EQ(store.input.NodeInputX, 0.0f);
    EXPECT_EQ(journal.JournalTopStep(), steps);
    // After OK the node is stored in the active system.
    prompter.QueueAnswer(common::Answer::Ok);
    EXPECT_EQ(EnterNode(s, NodeEntry{2, {7, 7, 7}}), EnterResult::Stored);
    EXPECT_EQ(store.NodeCsys[2], 0);
    // The top label is taken.
    EXPECT_EQ(EnterNode(s, NodeEntry{store.MaxNodes, {1, 1, 1}}), EnterResult::Stored);
}

TEST_F(NodeInputTest, EachEnterIsOneUndoStep)
{
    ASSERT_EQ(EnterNode(s, NodeEntry{1, {1, 0, 0}}), EnterResult::Stored);
    ASSERT_EQ(EnterNode(s, NodeEntry{2, {2, 0, 0}}), EnterResult::Stored);
    EXPECT_EQ(journal.JournalStep(), 2);
    ASSERT_TRUE(journal.UndoStep());
    EXPECT_EQ(store.NodeDefined[2], 0);
    EXPECT_EQ(store.NodeCount, 1);
    EXPECT_NE(store.NodeDefined[1], 0);
    ASSERT_TRUE(journal.RedoStep());
    EXPECT_NE(store.NodeDefined[2], 0);
    EXPECT_FLOAT_EQ(store.NodeX[2], 2.0f);
    EXPECT_EQ(store.NodeCount, 2);
}

}  // namespace
}  // namespace inputtest
