#include "app/model/save/model_prepare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "app/model/store/label_removal.h"
#include "tests/model/save_support.h"

namespace {

using model::PreparedModel;
using model::PrepareModelForSave;

class PrepareTest : public save_support::StoreFixture {};

TEST(PrepareRounding, FourDecimalsAsThePatternRoundsThem)
{
    struct Case {
        float in, out;
    };
    const Case cases[] = {
        {1.23456f, 1.2346f}, {-1.23454f, -1.2345f},  {0.00004f, 0.0f},    {-0.00004f, 0.0f},
        {2.5f, 2.5f},        {100000.5f, 100000.5f}, {0.00005f, 0.0001f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::RoundToFourDecimals(c.in), c.out) << c.in;
    }
}

TEST_F(PrepareTest, EmptyModel)
{
    const PreparedModel p = PrepareModelForSave(store);
    EXPECT_EQ(store.NodeCount, 0);
    EXPECT_EQ(store.ElementCount, 0);
    EXPECT_EQ(store.CoupleCount, 0);
    EXPECT_EQ(p.FirstConnected, 0);
}

TEST_F(PrepareTest, NodeMarksAndCounters)
{
    Node(1, 0, 0, 0);
    Node(2, 3, 0, 0);
    Node(3, 0, 1, 0);  // orientation node of a beam
    Node(4, 0, 0, 1);  // third node of a bend
    Node(5, 9, 9, 9);  // entered and never used
    Node(6, 1, 1, 1);  // used by a removed element only
    Node(7, 2, 2, 0);  // node of a node-list element
    Node(8, 2, 0, 2);  // couple node
    Node(9, 5, 5, 5);  // was connected at the last save, used by nothing now
    store.NodeDefined[9] = 9;
    Line(1, 1, 2);
    store.ElemNode3[1] = 3;
    Line(2, 2, 1);
    store.BeamType[2] = 2;
    store.ElemNode3[2] = 4;
    Line(3, 6, 6, 4, 2);  // removed: both nodes equal
    store.ElemType[4] = 50;
    store.ElemNodeCount[4] = 1;
    store.ElemNodes(1, 4) = 7;
    store.ElemGeom[4] = 1;
    store.ElemNode3[4] = 3;  // left from when label 4 was a line element
    store.ElemRot[4] = 15;
    store.ElementCount = 5;  // element 5 holds nothing
    Couple(1, 8, 8);
    Couple(2, 0, 0);
    store.CoupleCount = 3;

    const PreparedModel p = PrepareModelForSave(store);
    EXPECT_EQ(store.NodeDefined[1], 1);
    EXPECT_EQ(store.NodeDefined[2], 2);
    EXPECT_EQ(store.NodeDefined[3], -3);
    EXPECT_EQ(store.NodeDefined[4], 4);
    EXPECT_EQ(store.NodeDefined[5], -1);
    EXPECT_EQ(store.NodeDefined[7], 7);
    EXPECT_EQ(store.NodeDefined[8], 8);
    EXPECT_EQ(store.NodeDefined[9], 0);
    EXPECT_EQ(store.NodeX[9], 0.0f);
    EXPECT_EQ(store.NodeCount, 8);
    EXPECT_EQ(store.ElementCount, 4);
    EXPECT_EQ(store.CoupleCount, 1);
    EXPECT_EQ(p.FirstConnected, 1);
    EXPECT_EQ(p.CoupleGroundNode[1], 8);
    // The removed element loses its codes and gets the placeholder nodes.
    EXPECT_EQ(store.ElemGeom[3], 0);
    EXPECT_EQ(store.ElemMat[3], 0);
    EXPECT_EQ(store.ElemNode1[3], 1);
    EXPECT_EQ(store.ElemNode2[3], 1);
    EXPECT_EQ(store.ElemLength[3], 1e-10f);
    // The node-list element keeps its list and its codes.
    EXPECT_EQ(store.ElemNodes(1, 4), 7);
    EXPECT_EQ(store.ElemGeom[4], 1);
    EXPECT_EQ(store.ElemRot[4], 15.0f);
}

// A node connected at the last save and used by nothing now is removed
// with its restraint, and the save is told: the files never hold the
// restraint of a node they do not hold.
TEST_F(PrepareTest, ARemovedNodeTakesItsRestraint)
{
    Node(1, 0, 0, 0);
    Node(2, 3, 0, 0);
    Node(3, 5, 5, 5);
    store.NodeDefined[3] = 3;
    Line(1, 1, 2);
    for (const std::int16_t n : {3, 1}) {
        ++store.RestCount;
        store.RestNode[store.RestCount] = n;
        store.RestCodes(1, store.RestCount) = 1;
    }
    const PreparedModel p = PrepareModelForSave(store);
    EXPECT_EQ(store.NodeDefined[3], 0);
    ASSERT_EQ(store.RestCount, 1);
    EXPECT_EQ(store.RestNode[1], 1);
    ASSERT_EQ(p.Problems.size(), 1u);
    EXPECT_EQ(p.Problems[0],
              "Node 3 is used by nothing since the last save and was removed with its restraint");
}

// A line element written on one node is a member the save removes and
// names, with a section and material or without; a slot an earlier save
// cleared (its ends at the first connected node, marked by that save or by
// the reader of the model files) is none, and a second save names nothing.
TEST_F(PrepareTest, AOneNodeMemberWithoutCodesIsRemovedAndNamedAClearedSlotIsNot)
{
    Node(1, 0, 0, 0);
    Node(2, 3, 0, 0);
    Line(1, 1, 2);
    Line(2, 1, 1, 0, 0);  // a slot an earlier save cleared
    store.ElemCleared[2] = 1;
    Line(3, 2, 2, 0, 0);  // written on node 2 while no section or material is active
    Line(4, 2, 2);        // written on node 2 with codes
    const PreparedModel p = PrepareModelForSave(store);
    ASSERT_EQ(p.Problems.size(), 2u);
    EXPECT_EQ(p.Problems[0], "Element 3 names node 2 at both ends: it is no member and was removed");
    EXPECT_EQ(p.Problems[1], "Element 4 names node 2 at both ends: it is no member and was removed");
    for (const int e : {2, 3, 4}) {
        EXPECT_EQ(store.ElemCleared[e], 1) << e;
        EXPECT_FALSE(model::Stands(model::ElementPrint(store, e))) << e;
    }
    EXPECT_TRUE(PrepareModelForSave(store).Problems.empty());
}

TEST_F(PrepareTest, LengthsCosinesAndRounding)
{
    Node(1, 0, 0, 0);
    Node(2, 0.00005f, 4, 0);  // rounds to 0.0001: a vertical member by the snap rule
    Node(3, 3, 4, 0);
    Line(1, 1, 2);
    Line(2, 1, 3);
    PrepareModelForSave(store);
    EXPECT_EQ(store.NodeLocal(1, 2), 0.0001f);
    EXPECT_EQ(store.NodeX[2], 0.0001f);
    EXPECT_EQ(store.ElemCosX[1], 0.0f);
    EXPECT_EQ(store.ElemCosZ[1], 0.0f);
    EXPECT_NEAR(store.ElemCosY[1], 1.0f, 1e-6);
    EXPECT_EQ(store.ElemLength[2], 5.0f);
    EXPECT_FLOAT_EQ(store.ElemCosX[2], 0.6f);
    EXPECT_FLOAT_EQ(store.ElemCosY[2], 0.8f);
}

// Two distinct nodes at one point make an element without length. It is kept
// with its own nodes (so the user can move one) and handed to the save to
// report, not turned into an empty slot.
TEST_F(PrepareTest, ZeroLengthElementIsKeptAndListed)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 1, 0, 0);
    Line(1, 1, 2);
    Line(2, 2, 3);
    const PreparedModel p = PrepareModelForSave(store);
    ASSERT_EQ(p.ZeroLengthElements.size(), 1u);
    EXPECT_EQ(p.ZeroLengthElements[0], 2);
    EXPECT_EQ(store.ElemNode1[2], 2);
    EXPECT_EQ(store.ElemNode2[2], 3);
    EXPECT_EQ(store.ElemLength[2], 1e-10f);
    EXPECT_EQ(store.ElementCount, 2);
}

TEST_F(PrepareTest, CoupleAxes)
{
    Node(1, 0, 0, 0);
    Node(2, 0, 0, 2);
    Node(3, 1, 0, 0);
    Line(1, 1, 3);
    store.ElemRot[1] = 30;
    Couple(1, 1, 1);  // to ground: no direction of its own
    Couple(2, 1, 2);  // along Z
    Couple(3, 1, 2);  // by its reference element
    store.CoupleF1[3] = 1;
    Couple(4, 1, 2);  // by a system turned half a turn about X
    store.CoupleF2[4] = 6;
    store.CoordSysTable(6, 4) = 180;
    store.CoordSysTable(6, 9) = 1;
    PrepareModelForSave(store);
    EXPECT_EQ(store.CoupleCosX[1], 1.0f);
    EXPECT_EQ(store.CoupleCosY[1], 0.0f);
    EXPECT_EQ(store.CoupleCosZ[2], 1.0f);
    EXPECT_EQ(store.CoupleRot[3], 30.0f);
    EXPECT_EQ(store.CoupleCosX[3], 1.0f);
    // Local x stays global X while y points down: the member rule needs a
    // half turn. An arcsine of the z axis' Y component (0) would say 0.
    EXPECT_NEAR(store.CoupleCosX[4], 1.0f, 1e-6);
    EXPECT_NEAR(std::fabs(store.CoupleRot[4]), 180.0f, 1e-3);
}

TEST_F(PrepareTest, TypeEightCouplePropertyTakesTheElementSection)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Line(1, 1, 2, 2, 3);
    store.GeomOD[2] = 0.3f;
    store.GeomWall[2] = 0.01f;
    store.MatYield[3] = 2.4e8f;
    store.CouplePropCount = 2;
    for (int s : {1, 2}) {
        store.StabFlag[s] = 8;
        store.StabCode[s] = 1;
    }
    store.StabStiff(6, 2) = 55;
    PrepareModelForSave(store);
    EXPECT_EQ(store.StabStiff(1, 1), 0.3f);
    EXPECT_EQ(store.StabStiff(2, 1), 0.01f);
    EXPECT_EQ(store.StabStiff(3, 1), 2.4e8f);
    EXPECT_EQ(store.StabStiff(6, 1), 1e12f);
    EXPECT_EQ(store.StabStiff(6, 2), 55.0f);
}

TEST_F(PrepareTest, MemberDesignValuesFollowSplitElements)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 2, 0, 0);
    Line(1, 1, 2);
    Line(2, 2, 3);
    std::ofstream(folder / "frame.ELN") << "design";
    common::Array1<std::int16_t> origin(0, store.MaxElems);
    origin[2] = 1;
    int writes = 0;
    model::PrepareOptions options;
    options.TaskMode = 1;
    options.design.ElemOrigin = &origin;
    options.design.ReadMemberDesignFile = [](model::ModelStore& s) {
        s.MemEffLx[1] = 4.5f;
        s.MemKy[1] = 0.7f;
    };
    options.design.WriteMemberDesignFile = [&](model::ModelStore& s) {
        ++writes;
        EXPECT_EQ(s.MemEffLx[2], 4.5f);
        EXPECT_EQ(s.MemKy[2], 0.7f);
    };
    PrepareModelForSave(store, options);
    EXPECT_EQ(writes, 1);
    // Outside Model Definition nothing is copied.
    options.TaskMode = 2;
    PrepareModelForSave(store, options);
    EXPECT_EQ(writes, 1);
}

}  // namespace
