// Element intersection and bend insertion on small models: where the new
// node lands, which pieces are made, what is refused, and the bend's nodes,
// elements, types and coefficients.
#include "app/edit/intersection.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/edit/generation_fixture.h"

namespace {

using edittest::Piece;

class Intersection : public edittest::GenerationFixture {
protected:
    Intersection() { session.UpdateGroupSets = 7; }
    // Element e from a new node at a to a new node at b.
    void Member(int e, model::Vec3 a, model::Vec3 b)
    {
        const int n = store.NodeCount + 1;
        Node(n, a.X, a.Y, a.Z);
        Node(n + 1, b.X, b.Y, b.Z);
        Element(e, n, n + 1);
    }
};

TEST_F(Intersection, CrossingsSplitBothElementsOrChangeNothing)
{
    struct Case {
        const char* what;
        model::Vec3 p1, p2, q1, q2;
        std::optional<model::Vec3> node;  // the new node, or none
        const char* message;
    };
    const std::vector<Case> cases = {
        {"right angles at the mid-points",
         {0, 0, 0},
         {2, 0, 0},
         {1, -1, 0},
         {1, 1, 0},
         model::Vec3{1, 0, 0},
         ""},
        {"0.5 % from node 1",
         {0, 0, 0},
         {10, 0, 0},
         {0.05f, -1, 0},
         {0.05f, 1, 0},
         {},
         "Intersection at/or near to element end"},
        {"2 % from node 1", {0, 0, 0}, {10, 0, 0}, {0.2f, -1, 0}, {0.2f, 1, 0}, model::Vec3{0.2f, 0, 0}, ""},
        {"out of plane by 0.006 L",
         {0, 0, 0},
         {10, 0, 0},
         {5, -1, 0.06f},
         {5, 1, 0.06f},
         {},
         "Elements do not intersect"},
        {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, {}, "Elements do not intersect"},
        {"on the diagonal through the origin",
         {0, 0, 0},
         {3, 3, 3},
         {1, 1, 0},
         {1, 1, 2},
         model::Vec3{1, 1, 1},
         ""},
        {"before node 1 of the first",
         {0, 0, 0},
         {10, 0, 0},
         {-2, -1, 0},
         {-2, 1, 0},
         {},
         "Elements do not intersect"},
        {"outside the second", {0, 0, 0}, {10, 0, 0}, {5, 1, 0}, {5, 3, 0}, {}, "Elements do not intersect"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store.InitModelStore();
        Mark();
        Member(1, k.p1, k.p2);
        Member(2, k.q1, k.q2);
        edit::IntersectElements(ctx, 1, 2);
        if (!k.node) {
            EXPECT_EQ(Messages(), std::vector<std::string>{k.message});
            EXPECT_EQ(store.NodeCount, 4);
            EXPECT_EQ(store.ElementCount, 2);
            EXPECT_EQ(Of(1), (Piece{1, 1, 2}));
            EXPECT_EQ(Of(2), (Piece{2, 3, 4}));
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(store.NodeCount, 5);
        EXPECT_NEAR(store.NodeX[5], k.node->X, 1E-5);
        EXPECT_NEAR(store.NodeY[5], k.node->Y, 1E-5);
        EXPECT_NEAR(store.NodeZ[5], k.node->Z, 1E-5);
        EXPECT_EQ(Of(3), (Piece{3, 1, 5}));
        EXPECT_EQ(Of(1), (Piece{1, 5, 2}));
        EXPECT_EQ(Of(4), (Piece{4, 3, 5}));
        EXPECT_EQ(Of(2), (Piece{2, 5, 4}));
        EXPECT_EQ(store.ElementCount, 4);
    }
}

class Bend : public edittest::GenerationFixture {
protected:
    // A corner at node 3 (2, 0, 0): element 1 from node 1 (2 - arm, 0, 0),
    // element 2 to node 2 (2, arm, 0).
    void Corner(float arm)
    {
        Node(1, 2 - arm, 0, 0);
        Node(3, 2, 0, 0);
        Node(2, 2, arm, 0);
        Element(1, 1, 3);
        Element(2, 3, 2);
        store.ElemGeom[1] = 3, store.ElemMat[1] = 4, store.ElemGroup[1] = 2;
        store.input.InsertBendRadius = 1;
        session.BendStartNode = std::int16_t(store.NodeCount + 1);
    }
    model::Vec3 At(int n) const { return model::NodePoint(store, n); }
    static double Distance(model::Vec3 a, model::Vec3 b)
    {
        return std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
    }
};

TEST_F(Bend, RefusedCornersChangeNothing)
{
    struct Case {
        const char* what;
        float arm;
        std::int16_t e1, e2;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"arms of 1 for a radius of 1", 1, 1, 2,
         "Radius too large\rPicked elements must be longer (5% min) than the radius"},
        {"the same element twice", 2, 1, 1, "Cannot insert bend"},
        {"not connected", 2, 1, 4, "Elements not connected"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store.InitModelStore();
        Corner(k.arm);
        Node(5, 9, 9, 0), Node(6, 9, 8, 0);
        Element(4, 5, 6);
        Mark();
        edit::InsertBend(ctx, k.e1, k.e2);
        EXPECT_EQ(Messages(), std::vector<std::string>{k.message});
        EXPECT_EQ(store.NodeCount, 6);
        EXPECT_EQ(store.ElementCount, 4);
        EXPECT_EQ(Of(1), (Piece{1, 1, 3}));
    }
}

// A start node other than the one proposed asks the Element Generation
// dialog; cancelled there, the bend changes nothing: the arms keep their
// ends, the corner stays where it was, no node is made, nothing is to undo.
TEST_F(Bend, CancelledAtTheElementGenerationChangesNothing)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrav_bend_cancel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ctx.journal.Open(folder / "bend.XLog");
    for (const std::int16_t mode : {std::int16_t(0), std::int16_t(2)}) {
        SCOPED_TRACE(mode);
        store.InitModelStore();
        Corner(2.5f);
        store.input.InsertBendMode = mode;
        store.input.InsertBendRadius = 2.5f * 0.8f;
        session.BendStartNode = 10;
        session.services.Forms["frmELEGEN"] = [this] { session.FormCancelled = true; };
        edit::InsertBend(ctx, 1, 2);
        EXPECT_EQ(Of(1), (Piece{1, 1, 3}));
        EXPECT_EQ(Of(2), (Piece{2, 3, 2}));
        EXPECT_EQ(store.NodeCount, 3);
        EXPECT_EQ(store.ElementCount, 2);
        EXPECT_EQ(store.NodeX[3], 2);
        EXPECT_EQ(store.NodeY[3], 0);
        EXPECT_NE(store.NodeDefined[3], 0);
        for (int n = 4; n <= 20; ++n) {
            EXPECT_EQ(store.NodeDefined[n], 0) << n;
        }
        EXPECT_FALSE(ctx.journal.CanUndo());
    }
    ctx.journal.Close();
    std::filesystem::remove_all(folder);
}

TEST_F(Bend, FourSegmentsFromTheNextFreeLabel)
{
    for (int n = 4; n <= 100; ++n) {
        store.NodeDefined[n] = 1;
    }
    Corner(2);
    store.NodeCount = 100;
    session.BendStartNode = 101;
    ctx.StressElem = 4;
    store.input.InsertBendMode = 0;
    // Hand-over values another command writes while the bend is armed.
    session.Interpreter().shared.ArcRadius = 7;
    session.DialogReals[1] = 3;
    edit::InsertBend(ctx, 1, 2);
    const model::Vec3 corner{2, 0, 0}, centre{1, 1, 0};
    EXPECT_NEAR(Distance(At(101), corner), 1, 1E-5);
    EXPECT_NEAR(Distance(At(102), corner), 1, 1E-5);
    EXPECT_NEAR(At(101).X, 1, 1E-5);
    EXPECT_NEAR(At(102).Y, 1, 1E-5);
    for (int n = 103; n <= 105; ++n) {
        EXPECT_NEAR(Distance(At(n), centre), 1, 1E-5) << n;
    }
    EXPECT_EQ(Of(1), (Piece{1, 1, 101}));
    EXPECT_EQ(Of(2), (Piece{2, 102, 2}));
    EXPECT_EQ(Of(3), (Piece{3, 101, 103}));
    EXPECT_EQ(Of(4), (Piece{4, 103, 104}));
    EXPECT_EQ(Of(5), (Piece{5, 104, 105}));
    EXPECT_EQ(Of(6), (Piece{6, 105, 102}));
    for (int e = 3; e <= 6; ++e) {
        EXPECT_EQ(store.ElemGeom[e], 3);
        EXPECT_EQ(store.ElemMat[e], 4);
        EXPECT_EQ(store.ElemGroup[e], 2);
        EXPECT_EQ(store.ElemNode3[e], 1);  // the far node of the first element
        EXPECT_EQ(store.BeamType[e], 0);
    }
    EXPECT_EQ(store.NodeCount, 105);
    EXPECT_EQ(store.ElementCount, 6);
    EXPECT_EQ(session.BendStartNode, 106);
    // The active codes of later elements are the user's, as before the bend.
    EXPECT_EQ(store.input.ActN3, 0);
    EXPECT_EQ(store.input.ActGeom, 1);
    EXPECT_EQ(store.input.ActMat, 1);
    EXPECT_EQ(store.input.ActRot, 0);
    EXPECT_EQ(session.viewShared.ActEGroup[0], 0);
    // The corner stays where it was.
    EXPECT_EQ(store.NodeX[3], 2);
}

TEST_F(Bend, BendElementsOneSegmentAndCoefficients)
{
    // Type 3: the corner moves to the centre, globally described, and is the
    // orientation node of the bend element, which takes the radius and type.
    Corner(2);
    store.NodeCsys[3] = 1;
    store.NodeLocal(1, 3) = 2, store.NodeLocal(2, 3) = 0;
    store.input.InsertBendMode = 2;
    ctx.StressElem = 1;
    session.FittingRecord = {1, 3, 2.5f, 1.5f, 1.25f, 1, 0};
    ctx.ApplyBendCoeffs = 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrav_bend_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    store.ModelPath = (folder / "bend").string();
    edit::InsertBend(ctx, 1, 2);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_NEAR(store.NodeX[3], 1, 1E-5);
    EXPECT_NEAR(store.NodeY[3], 1, 1E-5);
    EXPECT_EQ(store.NodeCsys[3], 0);
    EXPECT_EQ(store.NodeLocal(1, 3), store.NodeX[3]);
    EXPECT_EQ(store.NodeLocal(2, 3), store.NodeY[3]);
    EXPECT_EQ(Of(3), (Piece{3, 4, 5}));
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(store.BeamType[3], 3);
    EXPECT_EQ(store.ElemBendRadius[3], 1);
    EXPECT_EQ(store.ElemNode3[3], 3);
    EXPECT_EQ(store.ElemHasPipeParams[3], 1);
    // One segment leaves a label out before the next proposed start.
    EXPECT_EQ(store.NodeCount, 6);
    EXPECT_EQ(session.BendStartNode, 7);
}

TEST_F(Bend, ALabelBeyondTheTablesRefusesTheWholeBend)
{
    Corner(2);
    session.BendStartNode = std::int16_t(store.MaxNodes - 1);
    ctx.StressElem = 4;
    Mark();
    edit::InsertBend(ctx, 1, 2);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(store.NodeCount, 3);
    EXPECT_EQ(store.NodeDefined[store.MaxNodes - 1], 0);
    EXPECT_EQ(Of(1), (Piece{1, 1, 3}));
}

}  // namespace
