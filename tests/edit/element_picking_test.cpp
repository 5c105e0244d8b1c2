// Completing items whose nodes the caller has filled in (the input dialogs'
// "Enter", the copies that attach elements): the same routines that the
// view's node picks drive, called outside the pick states.
#include <gtest/gtest.h>

#include "app/edit/element_picking.h"
#include "tests/edit/edit_fixture.h"

namespace edittest {
namespace {

class ElementCompletion : public EditFixture {
protected:
    ElementCompletion()
    {
        // A unit square, anticlockwise seen from +Z.
        Node(1, 0, 0, 0);
        Node(2, 1, 0, 0);
        Node(3, 1, 1, 0);
        Node(4, 0, 1, 0);
        session.PickState = {0, 0};
        model::InputState& in = store.input;
        in.ActGeom = 2, in.ActMat = 3, in.ActRot = 45, in.ActCon = 1;
        in.ActCoupleCsys = 4;
        ctx.ActCoupleProp = 5, ctx.ActCoupleRefElem = 6, ctx.ActCoupleRot = 90;
        session.viewShared.ActEGroup[0] = 7;
    }
};

TEST_F(ElementCompletion, FilledLineElementsAndCouplesTakeTheDefaultsAndAdvanceTheLabel)
{
    pick.NextElemLabel = 5;
    store.ElemNode1[5] = 1, store.ElemNode2[5] = 2;
    edit::PickBeamElement(ctx, 1);
    EXPECT_EQ(store.ElementCount, 5);
    EXPECT_EQ(store.ElemGeom[5], 2);
    EXPECT_EQ(store.ElemMat[5], 3);
    EXPECT_FLOAT_EQ(store.ElemRot[5], 45);
    EXPECT_EQ(store.ElemGroup[5], 7);
    EXPECT_EQ(pick.NextElemLabel, 6);
    EXPECT_EQ(ctx.ElemInputLabelText, " 6");
    EXPECT_EQ(session.PickState[0], 0);
    EXPECT_TRUE(prompter.Log().empty()) << "no prompt outside the pick states";

    // Equal ends: nothing is made.
    store.ElemNode1[6] = 3, store.ElemNode2[6] = 3;
    edit::PickBeamElement(ctx, 1);
    EXPECT_EQ(store.ElementCount, 5);
    EXPECT_EQ(pick.NextElemLabel, 6);

    // A couple keeps a group it has; both ends may be one node.
    session.CoupleMode = true;
    pick.NextElemLabel = 2;
    store.CoupleNode1[2] = store.CoupleNode2[2] = 4;
    store.CoupleGroup[2] = 2;
    edit::PickBeamElement(ctx, 1);
    EXPECT_EQ(store.CoupleCount, 2);
    EXPECT_EQ(store.CoupleProp[2], 4);
    EXPECT_EQ(store.CoupleF1[2], 6);
    EXPECT_EQ(store.CoupleF2[2], 5);
    EXPECT_FLOAT_EQ(store.CoupleRot[2], 90);
    EXPECT_EQ(store.CoupleGroup[2], 2);
    EXPECT_EQ(store.CoupleVisible[2], 1);
    EXPECT_EQ(pick.NextElemLabel, 3);
    EXPECT_EQ(store.ElementCount, 5);
}

TEST_F(ElementCompletion, AFilledNodeListIsCompletedOrUnderTheMoveCodeMoved)
{
    store.input.ActFEType = 30;
    store.input.ActFENodes = 4;
    const int nodes[] = {1, 2, 3, 4};
    for (int j = 1; j <= 4; ++j) {
        store.ElemNodes(j, 9) = std::int16_t(nodes[j - 1]);
    }
    pick.NextElemLabel = 9;
    pick.PickNodeIndex = 5;
    edit::PickSolidElement(ctx);
    EXPECT_EQ(store.ElementCount, 9);
    EXPECT_EQ(store.ElemType[9], 30);
    EXPECT_EQ(store.ElemNodeCount[9], 4);
    EXPECT_EQ(store.ElemGeom[9], 2);
    EXPECT_EQ(store.ElemNode1[9], 0);
    EXPECT_EQ(store.ElemVisible[9], 1);
    EXPECT_EQ(pick.PickNodeIndex, 1);
    EXPECT_EQ(pick.NextElemLabel, 10);
    EXPECT_TRUE(prompter.Messages().empty()) << "anticlockwise in X-Y: correctly numbered";

    // Left at the move code (the dialog opened after an element move), the
    // element is moved, not created.
    session.GenTask = 112;
    for (int j = 1; j <= 4; ++j) {
        store.ElemNodes(j, 10) = std::int16_t(nodes[j - 1]);
    }
    pick.PickNodeIndex = 5;
    edit::PickSolidElement(ctx);
    EXPECT_EQ(session.PickState[0], 14);
    EXPECT_EQ(session.StatusPrompt, "Element Move,  Pick Element");
    EXPECT_EQ(store.ElementCount, 9);
    EXPECT_EQ(pick.NextElemLabel, 10);
}

}  // namespace
}  // namespace edittest
