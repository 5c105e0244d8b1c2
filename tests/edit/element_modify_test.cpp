// Element modification: the attribute groups of the modify dialog given to
// line and finite elements, and the node count changes with their mid-side
// nodes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/element_copy.h"
#include "app/edit/element_modify.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edittest::EditFixture;

// Each test arms a task code, picks one element and compares the store before and after. The
// constructor loads the active input values that a modification hands out; each test then sets
// ModifyFlags to choose which of them are used.
class Modify : public EditFixture {
protected:
    Modify()
    {
        edit::RegisterElementModify(ctx);
        store.ModelPath = (folder.Path() / "m").string();
        store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::ReadWrite);
        ctx.journal.Open(folder.Path() / "m.XLog");
        model::InputState& in = store.input;
        // These values are repeated by position in the active list of the flag test, so a change
        // here must be made there too.
        in.ActN3 = 9, in.ActRot = 15, in.ActGeom = 3, in.ActTaper = -2, in.ActMat = 4;
        in.ActRelZ = 1, in.ActRelY = 2, in.ActCon = 2, in.ActType = 2, in.ActF13 = 1.5f;
        in.ActFEType = 60, in.ActFENodeVal = 7, in.ActFEVal2 = 0.25f;
        // CO value 2 names a set the model defines.
        store.IntConstCount = 2;
    }
    ~Modify() override
    {
        // Members of this class are destroyed before the base, so the folder goes before the
        // inherited store and journal. Both files are therefore closed here, while the folder
        // still exists.
        ctx.journal.Close();
        store.OffsetFile.Close();
    }
    // Code 1 changes attributes and code 100 node counts. The label has to be set before the task
    // runs, since the task is run directly and its result can be checked on return.
    void Pick(std::int16_t code, std::int16_t e)
    {
        Arm(code, 1);
        session.PickedLabel = e;
        edit::RunElementTask(ctx);
    }
    // The attributes a modification may change, in a fixed order.
    std::vector<float> Attributes(int e) const
    {
        // The order must match the enum and the active list in the flag test, which use it as an
        // index. Integers become floats so that one vector comparison covers everything, including
        // attributes that must stay untouched.
        return {float(store.ElemNode3[e]),     store.ElemRot[e],         float(store.ElemGeom[e]),
                float(store.ElemTaper[e]),     float(store.ElemMat[e]),  float(store.ElemRelZ[e]),
                float(store.ElemRelY[e]),      float(store.ElemCon[e]),  float(store.BeamType[e]),
                store.ElemBendRadius[e],       float(store.ElemType[e]), store.ElemF14[e],
                float(store.ElemOffsetCode[e])};
    }
    testing_support::TempFolder folder;
};

TEST_F(Modify, EachFlagAssignsItsGroupOnly)
{
    enum { N3, Rot, Geom, Taper, Mat, RelZ, RelY, Con, Type, Radius, FeType, F14, Offset };
    struct Row {
        int flag;
        std::vector<int> line, fe;  // attributes that change
    };
    // Flag 4 has no row: under code 1 it handles offsets, under code 100 the node count, and the
    // tests further down cover both.
    const Row rows[] = {
        {0, {N3, Rot}, {Rot}}, {1, {Geom, Taper}, {Geom}},
        {2, {Mat}, {Mat}},     {3, {RelZ, RelY}, {FeType, RelZ}},
        {5, {Con}, {Con}},     {6, {Type, Radius}, {F14}},
    };
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n), 0, 0);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        Element(1, 1, 2);
        Fe(2, 50, {1, 2, 3, 4});
        // Read afresh in each round, so the expectation is this state plus one group, whatever
        // earlier rows left behind.
        const auto line = Attributes(1), fe = Attributes(2);
        ctx.ModifyFlags.fill(0);
        ctx.ModifyFlags[std::size_t(row.flag)] = 1;
        Pick(1, 1);
        Pick(1, 2);  // handed on to the finite element routine
        auto expectLine = line, expectFe = fe;
        const std::vector<float> active = {9, 15, 3, -2, 4, 1, 2, 2, 2, 1.5f, 60, 0.25f, 0};
        for (int a : row.line) {
            expectLine[std::size_t(a)] = active[std::size_t(a)];
        }
        for (int a : row.fe) {
            // Finite elements take ActFENodeVal in the RelZ slot, where line elements take
            // ActRelZ. With flag 3, slot 5 becomes 7 for element 2 but 1 for element 1.
            expectFe[std::size_t(a)] = a == RelZ ? 7.0f : active[std::size_t(a)];
        }
        EXPECT_EQ(Attributes(1), expectLine);
        EXPECT_EQ(Attributes(2), expectFe);
        EXPECT_EQ(store.ElemNodeCount[2], 4);
    }
    // A type that is no bend leaves the radius.
    store.ElemBendRadius[1] = 3;
    // With type 2, flag 6 also wrote ActF13 (1.5) to the radius; with type 1 the 3 set above must
    // survive.
    store.input.ActType = 1;
    ctx.ModifyFlags.fill(0);
    ctx.ModifyFlags[6] = 1;
    Pick(1, 1);
    EXPECT_EQ(store.BeamType[1], 1);
    EXPECT_EQ(store.ElemBendRadius[1], 3);
}

// A modification that gives CO values takes them by the rule of every element
// entry: a value naming no constant set is refused once, named, and no
// element changes, whatever else is ticked; a defined set is given.
TEST_F(Modify, ACoValueNamingNoSetModifiesNoElement)
{
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n), 0, 0);
    }
    Element(1, 1, 2);
    Fe(2, 50, {1, 2, 3, 4});
    // IntConstCount is 2, so 3 is the first value past the defined sets.
    store.input.ActCon = 3;
    ctx.ModifyFlags.fill(0);
    // The geometry group is ticked as well, to show that a refused CO value holds back the other
    // groups too.
    ctx.ModifyFlags[1] = 1;
    ctx.ModifyFlags[5] = 1;
    for (const std::int16_t e : {1, 2}) {
        SCOPED_TRACE(e);
        const auto before = Attributes(e);
        // Marks the end of the log, so that only entries added by this pick are compared. Status
        // lines are skipped below.
        const std::size_t told = prompter.Log().size();
        Pick(1, e);
        EXPECT_EQ(Attributes(e), before);
        std::vector<std::string> shown;
        for (std::size_t k = told; k < prompter.Log().size(); ++k) {
            if (prompter.Log()[k].kind != "status") {
                shown.push_back(prompter.Log()[k].text);
            }
        }
        EXPECT_EQ(shown,
                  std::vector<std::string>{"CO value 3 names no integer constant set: the model has sets 1 "
                                           "to 2 (define it under Prop > IC (Constants)): nothing was "
                                           "modified"});
    }
    // With a third set the same value is valid, and the unchanged flags now give both CO and
    // geometry.
    store.IntConstCount = 3;
    Pick(1, 1);
    EXPECT_EQ(store.ElemCon[1], 3);
    EXPECT_EQ(store.ElemGeom[1], 3);
}

TEST_F(Modify, OffsetsAreCopiedFromTheNamedElementOrRemoved)
{
    for (int n = 1; n <= 4; ++n) {
        Node(n, float(n), 0, 0);
    }
    Element(1, 1, 2);
    Element(2, 3, 4);
    model::ElemOffsetRecord rec;
    rec.Code = 1;
    rec.End1DX = 0.5f;
    model::WriteOffsetRecord(store, 1, rec);
    // The code stands both in the file record and in this array, so the two are set to agree.
    store.ElemOffsetCode[1] = 1;
    ctx.ModifyFlags.fill(0);
    ctx.ModifyFlags[4] = 1;
    // The source is the label of the element copied from; the picked element receives the offsets.
    ctx.ModifyOffsetSource = 1;
    Pick(1, 2);
    EXPECT_EQ(store.ElemOffsetCode[2], 1);
    EXPECT_EQ(model::ReadOffsetRecord(store, 2).End1DX, 0.5f);
    ctx.journal.UndoStep();
    EXPECT_EQ(store.ElemOffsetCode[2], 0);
    // Source 0: the offsets go.
    ctx.ModifyOffsetSource = 0;
    Pick(1, 1);
    EXPECT_EQ(store.ElemOffsetCode[1], 0);
    EXPECT_EQ(model::ReadOffsetRecord(store, 1), model::ElemOffsetRecord{});
}

TEST_F(Modify, QuadrilateralToEightNodesAndBack)
{
    Node(1, 0, 0, 0), Node(2, 2, 0, 0), Node(3, 2, 2, 0), Node(4, 0, 2, 0);
    Fe(1, 50, {1, 2, 3, 4});
    // Only node 1 is put in group 3 here, yet all four new nodes must have it, even the one
    // between corners 3 and 4.
    store.NodeGroup[1] = 3;
    ctx.ModifyFlags.fill(0);
    ctx.ModifyFlags[4] = 1;
    store.input.ActFENodes = 8;
    Pick(100, 1);
    ASSERT_EQ(store.ElemNodeCount[1], 8);
    EXPECT_EQ(store.NodeCount, 8);
    // In label order 5 to 8: the middles of sides 1-2, 2-3, 3-4 and 4-1.
    const std::vector<std::array<float, 3>> mid = {{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k) {
        const int m = 5 + k;
        EXPECT_EQ((std::array<float, 3>{store.NodeX[m], store.NodeY[m], store.NodeZ[m]}),
                  mid[std::size_t(k)]);
        EXPECT_EQ(store.NodeLocal(1, m), store.NodeX[m]);
        EXPECT_EQ(store.NodeCsys[m], 0);
        EXPECT_EQ(store.NodeGroup[m], 3);
        EXPECT_NE(store.NodeDefined[m], 0);
    }
    std::vector<int> list;
    for (int k = 1; k <= 8; ++k) {
        list.push_back(store.ElemNodes(k, 1));
    }
    // Mid-side nodes are stored between their corners, not after them.
    EXPECT_EQ(list, (std::vector<int>{1, 5, 2, 6, 3, 7, 4, 8}));
    EXPECT_EQ(View().NodeTo, 8);

    store.input.ActFENodes = 4;
    Pick(100, 1);
    EXPECT_EQ(store.ElemNodeCount[1], 4);
    for (int k = 1; k <= 4; ++k) {
        // Going back keeps list positions 1, 3, 5 and 7 and closes the gaps. The mid-side nodes
        // leave the element but stay defined in the model.
        EXPECT_EQ(store.ElemNodes(k, 1), k);
        EXPECT_NE(store.NodeDefined[4 + k], 0);
    }
    // Both steps undone: the mid-side nodes go with the first.
    ctx.journal.UndoStep();
    ctx.journal.UndoStep();
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.NodeDefined[5], 0);
    EXPECT_EQ(store.ElemNodeCount[1], 4);
}

TEST_F(Modify, TriangleAndTetrahedronWithinTheCapacity)
{
    Node(1, 0, 0, 0), Node(2, 2, 0, 0), Node(3, 0, 2, 0), Node(4, 0, 0, 2);
    Fe(1, 50, {1, 2, 3});
    Fe(2, 71, {1, 2, 3, 4});
    ctx.ModifyFlags.fill(0);
    ctx.ModifyFlags[4] = 1;
    store.input.ActFENodes = 6;
    Pick(100, 1);
    std::vector<int> list;
    for (int k = 1; k <= store.ElemNodeCount[1]; ++k) {
        list.push_back(store.ElemNodes(k, 1));
    }
    EXPECT_EQ(list, (std::vector<int>{1, 5, 2, 6, 3, 7}));
    EXPECT_EQ(store.NodeX[7], 0);
    EXPECT_EQ(store.NodeY[7], 1);  // between corners 1 and 3

    store.input.ActFENodes = 10;
    Pick(100, 2);
    ASSERT_EQ(store.ElemNodeCount[2], 10);
    // The triangle brought the count to 7 and the tetrahedron adds six, one per edge: 7 + 6 = 13.
    // The triangle's nodes on the shared edges are not reused.
    EXPECT_EQ(store.NodeCount, 13);
    // M14 at position 8, between (0,0,0) and (0,0,2).
    const int m14 = store.ElemNodes(8, 2);
    EXPECT_EQ(store.NodeZ[m14], 1);
    EXPECT_EQ(store.NodeX[m14], 0);
    store.input.ActFENodes = 4;
    Pick(100, 2);
    EXPECT_EQ(store.ElemNodeCount[2], 4);

    // Five labels free: the tetrahedron keeps four nodes, the material is given.
    store.NodeCount = std::int16_t(store.MaxNodes - 5);
    store.input.ActFENodes = 10;
    // Unlike a refused CO value, a node change that does not fit leaves the other ticked groups in
    // force.
    ctx.ModifyFlags[2] = 1;
    Pick(100, 2);
    EXPECT_EQ(store.ElemNodeCount[2], 4);
    EXPECT_EQ(store.NodeCount, store.MaxNodes - 5);
    EXPECT_EQ(store.ElemMat[2], 4);
}

}  // namespace
