/*
 * Exercises the node, coordinate-system and restraint records of the model language by running
 * text lines through the interpreter and reading the result back from the model store. The records
 * work on shared state: the current node, the active coordinate system, the active group and the
 * merge offset carry over from one line to the next. The order of lines inside a RunAll list, and
 * of RunAll calls inside a test, is therefore part of what is tested. Several records also leave
 * values in the interpreter's shared block, which are checked beside the stored nodes and
 * restraints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "tests/model/mdl_test_support.h"

namespace {

using model::NotGiven;
using testing_support::MdlTest;

class MdlNodeRecordsTest : public MdlTest {
protected:
    // Compares the coordinates held in the node's own system. For a node in system 1 these are
    // radius, angle in degrees and height, so a node at global (0, 2, 0) reads (2, 90, 0).
    void ExpectLocal(int n, float c1, float c2, float c3)
    {
        EXPECT_NEAR(store.NodeLocal(1, n), c1, 1e-5) << "node " << n;
        EXPECT_NEAR(store.NodeLocal(2, n), c2, 1e-5) << "node " << n;
        EXPECT_NEAR(store.NodeLocal(3, n), c3, 1e-5) << "node " << n;
    }
    // Compares the global cartesian position that the store keeps beside the local coordinates. A
    // record that changes one set without the other is caught by using both helpers.
    void ExpectGlobal(int n, float x, float y, float z)
    {
        EXPECT_NEAR(store.NodeX[n], x, 1e-5) << "node " << n;
        EXPECT_NEAR(store.NodeY[n], y, 1e-5) << "node " << n;
        EXPECT_NEAR(store.NodeZ[n], z, 1e-5) << "node " << n;
    }
};

// ---- N, NR ------------------------------------------------------------------------

TEST_F(MdlNodeRecordsTest, NodesFollowTheCurrentPointAndTheActiveSystem)
{
    // NR adds to the current point and N places outright. NR,3,1 gives only the first step, so
    // node 3 stands at 1 + 1 = 2 and the missing steps count as 0.
    RunAll({"NGROUP,2", "N,1,0,0,0", "NR,2,1,0,0", "NR,3,1", "N,4"});
    ExpectLocal(2, 1, 0, 0);
    ExpectLocal(3, 2, 0, 0);
    ExpectLocal(4, 2, 0, 0);  // only a label: at the current point
    EXPECT_EQ(in.CurNode, 4);
    // A label in use holds -1 and a free one 0, so code that asks whether a node exists should
    // compare with 0.
    EXPECT_EQ(store.NodeDefined[3], -1);
    EXPECT_EQ(store.NodeVisible[3], 1);
    EXPECT_EQ(store.NodeGroup[3], 2);
    EXPECT_EQ(in.ActiveView->NodeTo, 4);

    // A node given in a system makes it active for the records after it.
    RunAll({"N,5,2,90,0,1", "NR,6,0,90,0"});
    // The fifth field of N,5 selected system 1. NR,6 then adds its 90 to the angle, not to y: (2,
    // 90, 0) becomes (2, 180, 0), which is global (-2, 0, 0).
    EXPECT_EQ(store.input.ActCsys, 1);
    EXPECT_EQ(store.NodeCsys[6], 1);
    ExpectLocal(6, 2, 180, 0);
    ExpectGlobal(6, -2, 0, 0);

    // Label 0 or none: the next free label.
    RunAll({"N,0,0,0,0,0", "NR,,1", "N"});
    // The three lines take labels 7, 8 and 9. The trailing 0 of the first one also returns to
    // global cartesian, so the step of NR is again along x and node 8 lands at (1, 0, 0).
    EXPECT_EQ(store.NodeCount, 9);
    ExpectLocal(8, 1, 0, 0);
}

TEST_F(MdlNodeRecordsTest, MergeModeShiftsNodeAndRestraintLabels)
{
    // With an offset of 10 the written labels 1 and 2 become 11 and 12, and the restraint on 1
    // follows its node to 11.
    in.MergeMode = 1;
    in.MergeNodeOffset = 10;
    RunAll({"N,1,0,0,0", "NR,2,1", "REST,1,1,1,1", "NCOPY,11,11,1,1,20"});
    EXPECT_EQ(store.NodeDefined[11], -1);
    EXPECT_EQ(store.NodeDefined[12], -1);
    EXPECT_EQ(store.NodeDefined[1], 0);
    EXPECT_EQ(store.RestNode[1], 11);
    EXPECT_EQ(store.NodeDefined[20], -1);  // NCOPY takes its labels as written
}

TEST_F(MdlNodeRecordsTest, PastedAutomaticLabelsFollowThePastedNodes)
{
    // The open model holds nodes 1 to 3; the paste shifts written labels by 3.
    RunAll({"N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "REST,3,1,1,1"});
    // Written label 1 becomes 4. The automatic labels then take 5 and 6, and REST,2 is shifted to
    // node 5.
    in.MergeMode = 1;
    in.MergeNodeOffset = 3;
    RunAll({"N,1,5,0,0", "N,0,6,0,0", "NR,,1", "REST,2,1"});
    // A restraint on no node is refused, not shifted onto one.
    EXPECT_FALSE(Run("REST,0,1,1,1,1,1,1"));
    EXPECT_EQ(store.NodeLocal(1, 4), 5.0f);
    // A label below 1 is the next free one, not the shifted 0 (node 3).
    EXPECT_EQ(store.NodeLocal(1, 5), 6.0f);
    // The relative step starts from the node pasted just before it: 6 + 1 = 7.
    EXPECT_EQ(store.NodeLocal(1, 6), 7.0f);
    ExpectLocal(3, 2, 0, 0);
    EXPECT_EQ(store.NodeCount, 6);
    // The open model's restraint stays.
    ASSERT_EQ(store.RestCount, 2);
    // The entry of node 3 was written with three codes only. Had REST,0 been shifted by 3 it would
    // have replaced this entry and set code 4 to 1.
    EXPECT_EQ(store.RestCodes(4, 1), 0);
    EXPECT_EQ(store.RestNode[2], 5);
}

// ---- NGEN -------------------------------------------------------------------------

struct NgenCase {
    const char* line;
    std::vector<int> made;  // labels made, in order
    std::vector<float> x;   // their local x
    // The node counter follows the last label asked for, not the number of nodes that exist.
    int nodeCount;
};

TEST_F(MdlNodeRecordsTest, NgenPlacesNodesEvenlyBetweenTwoNodes)
{
    // The distance between the end nodes is divided by q = (last - first) / step + 2, kept as a
    // fraction. Labels 11 to 13 give q = 4 and spacing 10 / 4 = 2.5; labels 11 to 14 by 2 give 1.5
    // + 2 = 3.5.
    const NgenCase cases[] = {
        {"NGEN,1,2,11,13,1", {11, 12, 13}, {2.5f, 5, 7.5f}, 13},
        {"NGEN,1,2,11,11", {11}, {5}, 11},
        // A step that misses the last label: q = 3.5, and the count still reaches 14.
        {"NGEN,1,2,11,14,2", {11, 13}, {10 / 3.5f, 20 / 3.5f}, 14},
        {"NGEN,0,2,11,13", {}, {}, 2},
        {"NGEN,2,2,11,13", {}, {}, 2},
    };
    for (const NgenCase& c : cases) {
        // The cases reuse the same labels, so a node left from the previous case would spoil the
        // count below.
        store.InitModelStore();
        RunAll({"N,1,0,0,0", "N,2,10,0,0", c.line});
        EXPECT_EQ(store.NodeCount, c.nodeCount) << c.line;
        for (std::size_t i = 0; i < c.made.size(); ++i) {
            EXPECT_EQ(store.NodeDefined[c.made[i]], -1) << c.line;
            EXPECT_NEAR(store.NodeLocal(1, c.made[i]), c.x[i], 1e-5) << c.line;
        }
        int defined = 0;
        // Counting from 3 skips the two end nodes and finds nodes made at labels the case does not
        // list.
        for (int n = 3; n <= store.MaxNodes; ++n) {
            defined += store.NodeDefined[n] != 0;
        }
        EXPECT_EQ(defined, int(c.made.size())) << c.line;
    }
    EXPECT_EQ(in.CurNode, 2);  // NGEN leaves the current node
}

TEST_F(MdlNodeRecordsTest, NgenLeavesItsParametersForTheInteractiveGeneration)
{
    // Three nodes split the length of 8 into four parts, hence the increment of 2 in y. The step
    // is not written and is left as 1.
    RunAll({"N,1,0,0,0", "N,2,0,8,0", "NGEN,1,2,5,7"});
    EXPECT_EQ(in.shared.GenNode1, 1);
    EXPECT_EQ(in.shared.GenNode2, 2);
    EXPECT_EQ(in.shared.DialogInts[0], 5);
    EXPECT_EQ(in.shared.DialogInts[1], 7);
    EXPECT_EQ(in.shared.DialogInts2, 1);
    EXPECT_EQ(in.shared.CopyIncY, 2.0f);
}

// ---- NCOPY ------------------------------------------------------------------------

TEST_F(MdlNodeRecordsTest, NcopyMakesEachCopyFromThePreviousOne)
{
    // The first copy starts at 11, which is 10 above the source. The second copy adds the same 10
    // labels and 5 in z to the first, giving 21 to 23 at z = 10.
    RunAll({"N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "NCOPY,1,3,1,2,11,0,0,5"});
    for (int n : {11, 12, 13}) {
        EXPECT_EQ(store.NodeLocal(3, n), 5.0f);
    }
    for (int n : {21, 22, 23}) {
        EXPECT_EQ(store.NodeLocal(3, n), 10.0f);
    }
    ExpectLocal(22, 1, 0, 10);
    EXPECT_EQ(store.NodeCount, 23);
    // The range left behind is that of the last copy, while the current node stays the one last
    // entered by N.
    EXPECT_EQ(in.shared.GenNode1, 21);
    EXPECT_EQ(in.shared.GenNode2, 23);
    EXPECT_EQ(in.shared.CopyCount, 2);
    EXPECT_EQ(in.CurNode, 3);
}

TEST_F(MdlNodeRecordsTest, NcopySkipsLabelsThatHoldNoNode)
{
    // Label 2 is empty in the source range, so 12 and 22 stay free. The gap is kept and the labels
    // are not closed up: node 3 goes to 13 and then to 23.
    RunAll({"N,1,0,0,0", "N,3,2,0,0", "NCOPY,1,3,1,2,11,0,1"});
    EXPECT_EQ(store.NodeDefined[11], -1);
    EXPECT_EQ(store.NodeDefined[12], 0);
    EXPECT_EQ(store.NodeDefined[22], 0);
    EXPECT_EQ(store.NodeDefined[23], -1);
    EXPECT_EQ(store.NodeCount, 23);

    // Without fields: the current node, once, to the next free label.
    RunAll({"NCOPY"});
    EXPECT_EQ(store.NodeCount, 24);
    ExpectLocal(24, 2, 0, 0);
}

// ---- NTRANS -----------------------------------------------------------------------

TEST_F(MdlNodeRecordsTest, NtransMovesTheNodesOfItsRangeStepOrGroup)
{
    // The step is a step: 10 moves every tenth label; below 1 it is 1.
    RunAll({"N,1,0,0,0", "N,11,1,0,0", "N,12,2,0,0", "N,21,3,0,0", "NTRANS,1,21,10,0,0,1"});
    for (int n : {1, 11, 21}) {
        EXPECT_EQ(store.NodeLocal(3, n), 1.0f) << n;
    }
    EXPECT_EQ(store.NodeLocal(3, 12), 0.0f);
    RunAll({"N,2,1,0,0", "N,3,2,0,0", "NTRANS,1,3,0,0,1,0"});
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(store.NodeLocal(2, n), 1.0f) << n;
        // The global position has to move together with the local one.
        EXPECT_EQ(store.NodeY[n], 1.0f) << n;
    }
    EXPECT_EQ(in.shared.TranslateY, 1.0f);
    EXPECT_EQ(in.shared.AcceptFlag, 1);
    EXPECT_EQ(in.shared.DialogReal, 1.0f);

    // A negative first field names a node group instead of a label, here group 3. Nodes 4 and 5
    // were entered while that group was active; node 3 was entered before it and stays.
    RunAll({"NGROUP,3", "N,4,5,0,0", "N,5,6,0,0", "NTRANS,-3,0,0,0,0,2"});
    EXPECT_EQ(store.NodeLocal(3, 4), 2.0f);
    EXPECT_EQ(store.NodeLocal(3, 5), 2.0f);
    EXPECT_EQ(store.NodeLocal(3, 3), 0.0f);
}

TEST_F(MdlNodeRecordsTest, NtransTurnsAboutXThenZThenYAroundTheCentreNode)
{
    // The order of turns shows in the result. Turning about Z first would take (0, 1, 0) to (-1,
    // 0, 0), which the turn about X leaves alone, and node 2 would end at (0, 1, 1).
    RunAll({"N,1,1,1,1", "N,2,1,2,1", "NTRANS,2,2,1,0,0,0,90,0,90,1"});
    // (0, 1, 0) from the centre: about X to (0, 0, 1), about Z it stays.
    ExpectLocal(2, 1, 1, 2);
    ExpectLocal(1, 1, 1, 1);

    // The scale is taken from the store's input settings, not from a field of the line. With no
    // shift, turn or centre node, x = 3 becomes 6.
    store.input.ScaleFactors[1] = 2;
    RunAll({"N,3,3,0,0", "NTRANS,3,3,1,0,0,0,0,0,0"});
    ExpectLocal(3, 6, 0, 0);
}

// ---- NCORDCON ---------------------------------------------------------------------

TEST_F(MdlNodeRecordsTest, NcordconDescribesNodesInTheActiveSystem)
{
    // Only the description changes: the node keeps its global place (0, 2, 0) and is now stored as
    // radius 2 at 90 degrees. A single label converts that node alone.
    RunAll({"N,1,0,2,0", "NGROUP,4", "N,2,-3,0,0", "ACTCSYS,1", "NCORDCON,1"});
    EXPECT_EQ(store.NodeCsys[1], 1);
    ExpectLocal(1, 2, 90, 0);
    ExpectGlobal(1, 0, 2, 0);
    EXPECT_EQ(store.NodeCsys[2], 0);

    RunAll({"NCORDCON,-4"});
    EXPECT_EQ(store.NodeCsys[2], 1);
    ExpectLocal(2, 3, 180, 0);
    EXPECT_EQ(in.shared.AcceptFlag, 1);
}

// ---- CSYS -------------------------------------------------------------------------

TEST_F(MdlNodeRecordsTest, CsysStoresItsRowAndNormalisesTheFlag)
{
    struct Case {
        const char* line;
        float kind, flag;
    };
    // Column k of the table comes from field k + 2, so the flag in column 9 is field 11. It stays
    // -1 when written so; 0, 5 and a missing field are stored as 1.
    const Case cases[] = {
        {"CSYS,6,1,0,0,0,0,0,0,0,0,-1", 1, -1},
        {"CSYS,6,1,0,0,0,0,0,0,0,0,0", 1, 1},
        {"CSYS,6,2,0,0,0,0,0,0,0,0,5", 2, 1},
        {"CSYS,6,3,1,2,3", 3, 1},
        {"CSYS,6", NotGiven, 1},
    };
    for (const Case& c : cases) {
        RunAll({c.line});
        EXPECT_EQ(store.CoordSysTable(6, 0), c.kind) << c.line;
        EXPECT_EQ(store.CoordSysTable(6, 9), c.flag) << c.line;
    }
    // In the last case field 6 is missing and is stored as 0, whereas the missing kind in column 0
    // stays the not-given number.
    EXPECT_EQ(store.CoordSysTable(6, 4), 0.0f);
    // Defining a system does not make it active.
    EXPECT_EQ(store.input.ActCsys, 0);
}

TEST_F(MdlNodeRecordsTest, NodesInUserSystemsArePlacedByTheirSystems)
{
    // With flag -1 the fields 3 to 5 of CSYS,9 are node labels, not an origin. Node 1 at (1, 1, 1)
    // is the origin, node 2 sets local x along global z, and node 3 puts local y along global x,
    // so local z is global y. Local (1, 2, 3) is then (1 + 2, 1 + 3, 1 + 1) = (3, 4, 2).
    RunAll({"CSYS,6,0,1,2,3", "CSYS,7,0,1,2,3,0,0,90", "CSYS,8,1", "N,1,1,1,1", "N,2,1,1,3", "N,3,2,1,1",
            "CSYS,9,0,1,2,3,0,0,0,0,0,-1"});
    struct Case {
        const char* line;
        int node;
        float x, y, z;
    };
    const Case cases[] = {
        {"N,11,1,1,1,6", 11, 2, 3, 4},   // shifted cartesian
        {"N,12,1,0,0,7", 12, 1, 3, 3},   // turned 90 degrees about Z
        {"N,13,1,90,0,8", 13, 0, 1, 0},  // cylindrical: small values become 0
        {"N,14,1,2,3,9", 14, 3, 4, 2},   // three nodes: x to node 2, z normal to the plane
        {"N,15,2,0,0,1", 15, 2, 0, 0},   // global cylindrical
    };
    for (const Case& c : cases) {
        RunAll({c.line});
        ExpectGlobal(c.node, c.x, c.y, c.z);
    }
    // An exact comparison, because the cosine of 90 degrees leaves a tiny remainder that the
    // tolerance of ExpectGlobal would hide.
    EXPECT_EQ(store.NodeX[13], 0.0f);
    EXPECT_EQ(store.input.ActCsys, 1);
}

TEST_F(MdlNodeRecordsTest, ALineNamingASystemThatDoesNotExistIsRefusedAndLeavesTheActiveOne)
{
    RunAll({"CSYS,6,0,1,2,3", "N,1,1,1,1,6"});
    ASSERT_EQ(store.input.ActCsys, 6);
    for (const char* line : {"N,12,1,2,3,4", "ACTCSYS,4", "N,14,1,1,1,3"}) {
        EXPECT_FALSE(Run(line)) << line;
        EXPECT_NE(LastReason().find("does not exist"), std::string::npos) << line;
    }
    EXPECT_EQ(store.NodeDefined[12], 0);
    EXPECT_EQ(store.input.ActCsys, 6);
    // Naming no system, the new node shows that the refused lines did not disturb the active one.
    RunAll({"N,15,0,0,0"});
    EXPECT_EQ(store.NodeCsys[15], 6);
    RunAll({"N,16,1,90,0,2", "ACTCSYS,0"});  // the global systems always exist
    EXPECT_EQ(store.NodeCsys[16], 2);
}

TEST_F(MdlNodeRecordsTest, ARestraintOnANodeThatNeverExistsIsRefusedWhenTheTextHasBeenRead)
{
    // The text may define the node after its restraint.
    RunAll({"REST,2,1,1,1,1,1,1", "REST,40,1,1,1,1,1,1", "N,2,0,0,0"});
    // Both restraints are stored while the lines are read, since node 40 could still follow.
    // CheckNamedNodes must run after the last line; it reports the line at fault and removes its
    // entry.
    EXPECT_EQ(store.RestCount, 2);
    EXPECT_EQ(in.CheckNamedNodes(), 1);
    ASSERT_EQ(in.Errors().size(), 1u);
    EXPECT_EQ(in.Errors()[0].Text, "REST,40,1,1,1,1,1,1");
    EXPECT_EQ(in.Errors()[0].Reason, "node 40 does not exist");
    ASSERT_EQ(store.RestCount, 1);
    EXPECT_EQ(store.RestNode[1], 2);
    EXPECT_EQ(in.CheckNamedNodes(), 0);  // told once
}

// ---- REST, RESTCOPY ---------------------------------------------------------------

TEST_F(MdlNodeRecordsTest, RestTakesCodesZeroOrOneAndReplacesTheNodesEntry)
{
    // Fields 2 to 7 are the codes of directions 1 to 6.
    RunAll({"REST,4,1,1,1,0,0,1"});
    ASSERT_EQ(store.RestCount, 1);
    EXPECT_EQ(store.RestNode[1], 4);
    const int want[] = {1, 1, 1, 0, 0, 1};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(store.RestCodes(k, 1), want[k - 1]) << k;
    }
    // The new line replaces the whole entry instead of merging with it: directions 5 and 6 are not
    // written and become 0, although 6 was 1 before.
    RunAll({"REST,4,0,0,0,1"});
    EXPECT_EQ(store.RestCount, 1);
    EXPECT_EQ(store.RestCodes(1, 1), 0);
    EXPECT_EQ(store.RestCodes(4, 1), 1);
    EXPECT_EQ(store.RestCodes(5, 1), 0);
    EXPECT_EQ(store.RestCodes(6, 1), 0);
    EXPECT_EQ(in.shared.RestInput[4], 1);
    // A code other than 0 or 1 (a missed comma among them) and a restraint on
    // no node are refused naming the field, never read as another code.
    const std::pair<const char*, const char*> refused[] = {
        {"REST,2,1,1,1,1,1,2", "field 7 is outside 0 to 1: \"2\""},
        {"REST,2,-1,1,1,1,1,1", "field 2 is outside 0 to 1: \"-1\""},
        {"REST,2,1,1,1,1,11", "field 6 is outside 0 to 1: \"11\""},
        {"REST,4,1,1,1,1,1,0.5", "field 7 is a code and holds a fraction: \"0.5\""},
        {"REST,0,1,1,1,1,1,1", "field 1 is outside 1 to 32767: \"0\""},
        {"REST,,1", "field 1 names no node: a restraint is on a node from 1"},
        {"REST,2,0,0,0,0,0,0", "fields 2 to 7 give no direction: a restraint holds at least one"},
        {"REST,2,,,,,,", "fields 2 to 7 give no direction: a restraint holds at least one"},
        {"REST,2", "fields 2 to 7 give no direction: a restraint holds at least one"},
    };
    for (const auto& [line, reason] : refused) {
        SCOPED_TRACE(line);
        // Some rows name node 4, which already has an entry, so the fingerprint also shows that a
        // refused line leaves an existing restraint as it was.
        const std::string before = testing_support::Fingerprint(store);
        EXPECT_FALSE(Run(line));
        EXPECT_EQ(LastReason(), reason);
        EXPECT_EQ(testing_support::Fingerprint(store), before);
    }
}

TEST_F(MdlNodeRecordsTest, RestcopyAppendsCopiesOfTheLastEntryOfTheSource)
{
    std::vector<std::pair<std::int16_t, std::int16_t>> drawn;
    in.Redraw = [&](model::MdlRedraw what, std::int16_t label) {
        drawn.push_back({std::int16_t(what), label});
    };
    // The first RESTCOPY finds no entry for node 1 and adds nothing, so only the two REST lines
    // count.
    RunAll({"RESTCOPY,1,2,3", "REST,1,1", "REST,2,0,1"});
    EXPECT_EQ(store.RestCount, 2);
    // A second entry for node 1 (as a copy makes), then node 1 copied onward.
    RunAll({"RESTCOPY,2,1", "RESTCOPY,1,5,9,2"});
    // Unlike REST, RESTCOPY appends even where the node already has an entry. Entry 3 is node 2's
    // restraint on node 1, and entries 4 to 6 are nodes 5, 7 and 9.
    ASSERT_EQ(store.RestCount, 6);
    EXPECT_EQ(store.RestNode[3], 1);
    EXPECT_EQ(store.RestNode[4], 5);
    EXPECT_EQ(store.RestNode[6], 9);
    // Node 1 now has entries 1 and 3. Codes 0 and 1 come from entry 3, the later one; entry 1
    // would have given 1 and 0.
    EXPECT_EQ(store.RestCodes(1, 6), 0);
    EXPECT_EQ(store.RestCodes(2, 6), 1);
    // One redraw is asked for per stored entry: two from REST, one from the first copy that finds
    // a source and three from the last.
    EXPECT_EQ(drawn.size(), 6u);
}

}  // namespace
