// Sub-meshing (element task 117): the generators' counts, numbering and
// geometry, and the frame over a small model with the undo journal open:
// preview and commit, undo and redo, the regions file, the limits checked
// before anything is drawn, and the line subdivision's ends.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/node_merge.h"
#include "app/edit/submesh.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "app/model/store/restraints.h"
#include "app/session/model_commands.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edit::MeshElem;
using edit::MeshPlan;
using edit::MeshPoint;
using edittest::EditFixture;
using Labels = std::vector<int>;

const std::vector<MeshPoint> kUnitSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<MeshPoint> kUnitCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const std::vector<MeshPoint> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::array<float, 4> kEven4{1, 1, 1, 1};
const std::array<float, 6> kEven6{1, 1, 1, 1, 1, 1};

Labels NodesOf(const MeshElem& e)
{
    return Labels(e.nodes.begin(), e.nodes.begin() + e.count);
}

// Twice the signed area of the triangle a, b, c in the X-Y plane.
double Cross(const MeshPoint& a, const MeshPoint& b, const MeshPoint& c)
{
    return (double(b[0]) - a[0]) * (double(c[1]) - a[1]) - (double(b[1]) - a[1]) * (double(c[0]) - a[0]);
}

// The polygon's area in the X-Y plane (positive counterclockwise).
double Area(const std::vector<MeshPoint>& p)
{
    double a = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const MeshPoint& u = p[k];
        const MeshPoint& v = p[(k + 1) % p.size()];
        a += double(u[0]) * v[1] - double(v[0]) * u[1];
    }
    return a / 2;
}

// The Jacobian determinant of the trilinear map of a hexahedron at (x, y, z).
double HexJacobian(const std::vector<MeshPoint>& p, double x, double y, double z)
{
    static const int s[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    double j[3][3] = {};
    for (int k = 0; k < 8; ++k) {
        const double fx = 1 + s[k][0] * x, fy = 1 + s[k][1] * y, fz = 1 + s[k][2] * z;
        const double d[3] = {s[k][0] * fy * fz / 8, s[k][1] * fx * fz / 8, s[k][2] * fx * fy / 8};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                j[r][c] += d[r] * p[std::size_t(k)][std::size_t(c)];
            }
        }
    }
    return j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
           j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
           j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
}

// Exact for the trilinear map: 2 x 2 x 2 Gauss points.
double HexVolume(const std::vector<MeshPoint>& p)
{
    const double g = 1 / std::sqrt(3.0);
    double v = 0;
    for (double x : {-g, g}) {
        for (double y : {-g, g}) {
            for (double z : {-g, g}) {
                v += HexJacobian(p, x, y, z);
            }
        }
    }
    return v;
}

// The points of an element's nodes.
std::vector<MeshPoint> PointsOf(const MeshPlan& plan, const MeshElem& e)
{
    std::vector<MeshPoint> out;
    for (int k = 0; k < e.count; ++k) {
        for (const auto& n : plan.nodes) {
            if (n.label == e.nodes[std::size_t(k)]) {
                out.push_back(n.local);
            }
        }
    }
    return out;
}

TEST(SubMeshGenerators, CountsOfEveryKind)
{
    struct Row {
        const char* what;
        std::optional<MeshPlan> plan;
        std::size_t nodes, elems;
    };
    std::vector<Row> rows = {
        {"quadrilaterals p = 1, 2 x 3", edit::QuadrilateralMesh(kUnitSquare, 2, 3, 4, kEven4, 50, 1, 1), 12,
         6},
        {"quadrilaterals p = 2, 1 x 1", edit::QuadrilateralMesh(kUnitSquare, 1, 1, 8, kEven4, 50, 1, 1), 8,
         1},
        {"quadrilaterals p = 2, 3 x 2", edit::QuadrilateralMesh(kUnitSquare, 3, 2, 8, kEven4, 50, 1, 1), 29,
         6},
        {"triangles nd = 3, 3 nodes", edit::TriangleMesh(kTriangle, 3, 3, 40, 1, 1), 10, 9},
        {"triangles nd = 2, 6 nodes", edit::TriangleMesh(kTriangle, 2, 6, 40, 1, 1), 15, 4},
        {"hexahedra 2 x 1 x 1", edit::HexahedralMesh(kUnitCube, 2, 1, 1, kEven6, 1, 1), 12, 2},
        {"hexahedra 3 x 3 x 3", edit::HexahedralMesh(kUnitCube, 3, 3, 3, kEven6, 1, 1), 64, 27},
        {"line n = 4 (both ends included)", edit::LinePieces({0, 0, 0}, {4, 0, 0}, 4, 1, 1, 0, 0), 5, 4},
    };
    const std::size_t transitionNodes[6] = {6, 7, 8, 11, 12, 16};
    const std::size_t transitionElems[6] = {3, 3, 4, 6, 6, 9};
    for (int p = 0; p <= 5; ++p) {
        rows.push_back({"transition", edit::TransitionPattern(kUnitSquare, p, 1, 50, 1, 1),
                        transitionNodes[p], transitionElems[p]});
    }
    for (const Row& r : rows) {
        ASSERT_TRUE(r.plan.has_value()) << r.what;
        EXPECT_EQ(r.plan->nodes.size(), r.nodes) << r.what;
        EXPECT_EQ(r.plan->elems.size(), r.elems) << r.what;
    }
}

TEST(SubMeshGenerators, Connectivity)
{
    const int s = 100;
    const MeshPlan quad = *edit::QuadrilateralMesh(kUnitSquare, 2, 3, 4, kEven4, 50, s, 7);
    const MeshPlan eight = *edit::QuadrilateralMesh(kUnitSquare, 1, 1, 8, kEven4, 50, s, 7);
    const MeshPlan hex = *edit::HexahedralMesh(kUnitCube, 2, 1, 1, kEven6, s, 7);
    const MeshPlan tri3 = *edit::TriangleMesh(kTriangle, 2, 3, 40, s, 7);
    const MeshPlan tri6 = *edit::TriangleMesh(kTriangle, 1, 6, 40, s, 7);
    const MeshPlan trans = edit::TransitionPattern(kUnitSquare, 1, 1, 50, s, 7);
    const std::vector<MeshElem> split = edit::SplitIntoTriangles({quad.elems[0], quad.elems[1]}, 20);
    struct Row {
        const char* what;
        const MeshElem& e;
        int label;
        Labels nodes;
    };
    const Row rows[] = {
        {"first quadrilateral", quad.elems[0], 7, {s, s + 1, s + 4, s + 3}},
        {"last quadrilateral", quad.elems[5], 12, {s + 7, s + 8, s + 11, s + 10}},
        {"8-node element", eight.elems[0], 7, {s, s + 1, s + 2, s + 4, s + 7, s + 6, s + 5, s + 3}},
        {"hexahedron 1 of 2 x 1 x 1", hex.elems[0], 7, {s, s + 1, s + 4, s + 3, s + 6, s + 7, s + 10, s + 9}},
        {"hexahedron 2 of 2 x 1 x 1",
         hex.elems[1],
         8,
         {s + 1, s + 2, s + 5, s + 4, s + 7, s + 8, s + 11, s + 10}},
        {"triangle up 1", tri3.elems[0], 7, {s, s + 1, s + 3}},
        {"triangle up 2", tri3.elems[1], 8, {s + 1, s + 2, s + 4}},
        {"triangle down", tri3.elems[2], 9, {s + 1, s + 4, s + 3}},
        {"triangle top", tri3.elems[3], 10, {s + 3, s + 4, s + 5}},
        {"6-node triangle", tri6.elems[0], 7, {s, s + 1, s + 2, s + 4, s + 5, s + 3}},
        {"transition 1, element 1", trans.elems[0], 7, {s, s + 1, s + 4, s + 3}},
        {"transition 1, element 2", trans.elems[1], 8, {s + 1, s + 2, s + 8, s + 4}},
        {"transition 1, element 3", trans.elems[2], 9, {s + 4, s + 8, s + 6, s + 3}},
        {"split, quadrilateral 1 first half", split[0], 20, {s, s + 1, s + 4}},
        {"split, quadrilateral 1 second half", split[1], 21, {s, s + 4, s + 3}},
        {"split, quadrilateral 2 first half", split[2], 22, {s + 1, s + 2, s + 5}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.e.label, r.label) << r.what;
        EXPECT_EQ(NodesOf(r.e), r.nodes) << r.what;
    }
    // Transition 1 makes nodes only at the grid points its elements use.
    Labels made;
    for (const auto& n : trans.nodes) {
        made.push_back(n.label);
    }
    EXPECT_EQ(made, (Labels{s, s + 1, s + 2, s + 3, s + 4, s + 6, s + 8}));
}

TEST(SubMeshGenerators, TransitionOrientationTurnsThePattern)
{
    const std::vector<MeshPoint> parent = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    // Orientation 3: the pattern's first row runs from the parent's node 3 to its node 4.
    const MeshPlan p = edit::TransitionPattern(parent, 1, 3, 50, 1, 1);
    EXPECT_EQ(p.nodes[0].local, (MeshPoint{2, 2, 0}));
    EXPECT_EQ(p.nodes[1].local, (MeshPoint{1, 2, 0}));
    EXPECT_EQ(p.nodes[2].local, (MeshPoint{0, 2, 0}));
    for (const MeshElem& e : p.elems) {
        EXPECT_GT(Area(PointsOf(p, e)), 0) << e.label;
    }
}

TEST(SubMeshGenerators, ChildrenKeepTheSenseAndTileTheParent)
{
    // A counterclockwise skew quadrilateral, graded both ways.
    const std::vector<MeshPoint> quad = {{0, 0, 0}, {4, 0.5f, 0}, {3.5f, 3, 0}, {0.5f, 2.5f, 0}};
    const MeshPlan q = *edit::QuadrilateralMesh(quad, 3, 4, 4, {1, 2, 3, 1}, 50, 1, 1);
    double sum = 0;
    for (const MeshElem& e : q.elems) {
        const std::vector<MeshPoint> p = PointsOf(q, e);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_GT(Cross(p[k], p[(k + 1) % 4], p[(k + 3) % 4]), 0) << e.label << " corner " << k + 1;
        }
        sum += Area(p);
    }
    EXPECT_NEAR(sum, Area(quad), 1e-5 * Area(quad));

    const std::vector<MeshPoint> tri = {{0, 0, 0}, {3, 1, 0}, {1, 2, 0}};
    const MeshPlan t = *edit::TriangleMesh(tri, 3, 3, 40, 1, 1);
    sum = 0;
    for (const MeshElem& e : t.elems) {
        const double a = Area(PointsOf(t, e));
        EXPECT_GT(a, 0) << e.label;
        sum += a;
    }
    EXPECT_NEAR(sum, Area(tri), 1e-5 * Area(tri));

    // A block with one corner drawn out, so that three faces are not plane.
    std::vector<MeshPoint> box = kUnitCube;
    box[6] = {1.3f, 1.2f, 1.4f};
    const MeshPlan h = *edit::HexahedralMesh(box, 3, 2, 2, {1, 2, 1, 1, 2, 1}, 1, 1);
    sum = 0;
    for (const MeshElem& e : h.elems) {
        const std::vector<MeshPoint> p = PointsOf(h, e);
        for (double x : {-1, 1}) {
            for (double y : {-1, 1}) {
                for (double z : {-1, 1}) {
                    EXPECT_GT(HexJacobian(p, x, y, z), 0) << e.label;
                }
            }
        }
        sum += HexVolume(p);
    }
    EXPECT_NEAR(sum, HexVolume(box), 1e-5 * HexVolume(box));
}

TEST(SubMeshGenerators, ParallelogramGivesClosedFormNodes)
{
    // Node (r, c) of a parallelogram lies at P1 + u (P2 - P1) + v (P4 - P1),
    // u and v the fractions of the graded divisions covered.
    const MeshPoint p1{1, 1, 2}, e1{4, 1, 0}, e2{1, 3, 0};
    const std::vector<MeshPoint> par = {p1,
                                        {p1[0] + e1[0], p1[1] + e1[1], 2},
                                        {p1[0] + e1[0] + e2[0], p1[1] + e1[1] + e2[1], 2},
                                        {p1[0] + e2[0], p1[1] + e2[1], 2}};
    const MeshPlan m = *edit::QuadrilateralMesh(par, 4, 2, 4, {1, 2, 1, 1}, 50, 1, 1);
    const double u[5] = {0, 0.16, 0.40, 0.68, 1};
    const double v[3] = {0, 0.5, 1};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            const MeshPoint& p = m.nodes[std::size_t(r * 5 + c)].local;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(p[std::size_t(k)],
                            p1[std::size_t(k)] + u[c] * e1[std::size_t(k)] + v[r] * e2[std::size_t(k)],
                            2e-6 * 8)
                    << r << "," << c;
            }
        }
    }
}

TEST(SubMeshGenerators, MidSideNodesFollowTheCurvedEdge)
{
    // Edge 1 of the 8-node parent is the parabola y = 0.5 (1 - (x - 1)^2).
    const std::vector<MeshPoint> par = {{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {2, 1, 0},
                                        {2, 2, 0}, {1, 2, 0},    {0, 2, 0}, {0, 1, 0}};
    const MeshPlan m = *edit::QuadrilateralMesh(par, 3, 1, 8, kEven4, 50, 1, 1);
    for (int c = 0; c < 7; ++c) {
        const MeshPoint& p = m.nodes[std::size_t(c)].local;
        const double x = p[0] - 1.0;
        EXPECT_NEAR(p[1], 0.5 * (1 - x * x), 1e-6) << c;
    }
    // The 6-node parent's single child lies on its six nodes.
    const std::vector<MeshPoint> six = {{0, 0, 0},       {1, -0.2f, 0}, {2, 0, 0},
                                        {1.2f, 1.1f, 0}, {0, 2, 0},     {-0.1f, 1, 0}};
    const MeshPlan t = *edit::TriangleMesh(six, 1, 6, 40, 1, 1);
    const std::vector<MeshPoint> got = PointsOf(t, t.elems[0]);
    for (std::size_t k = 0; k < 6; ++k) {
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_NEAR(got[k][j], six[k][j], 1e-6) << k;
        }
    }
}

TEST(SubMeshGenerators, BiasAndLimits)
{
    struct Row {
        int n;
        float first, last;
        int limit;
        bool line;
        std::vector<float> lengths;
    };
    const Row rows[] = {
        {4, 1, 2, 50, false, {0.32f, 0.48f, 0.56f, 0.64f}},
        {3, 1, 3, 50, false, {0.316f, 0.737f, 0.947f}},
        {2, 1, 3, 50, false, {0.5f, 1.5f}},
        {4, 0, 0, 50, false, {0.5f, 0.5f, 0.5f, 0.5f}},  // a weight of 0 acts as 1
        {1, 7, 0, 50, false, {2}},                       // n = 1: the last weight alone
        {4, 1, 2, 500, true, {0.32f, 0.48f, 0.56f, 0.64f}},
        {50, 1, 1, 50, false, std::vector<float>(50, 0.04f)},
        {51, 1, 1, 50, false, {}},
        {0, 1, 1, 50, false, {}},
        {500, 1, 1, 500, true, std::vector<float>(500, 0.004f)},
        {501, 1, 1, 500, true, {}},
        {2, 1, -1, 50, false, {}},  // weights that cancel
        // Weights no engineer means: a node outside the parent, coincident
        // nodes, nodes at no place at all.
        {2, -1, 3, 50, false, {}},
        {2, 1e38f, 0, 50, false, {}},
        {2, std::nanf(""), 1, 50, true, {}},
        {2, 1, std::numeric_limits<float>::infinity(), 50, false, {}},
        {2, 1e4f, 1, 50, false, {1.9998f, 0.0002f}},  // as far apart as they may be
    };
    for (const Row& r : rows) {
        const std::vector<float> got = edit::DivisionLengths(r.n, r.first, r.last, r.limit, r.line);
        ASSERT_EQ(got.size(), r.lengths.size()) << r.n;
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k], r.lengths[k], 1e-3) << r.n << " division " << k + 1;
        }
    }
    EXPECT_FALSE(edit::QuadrilateralMesh(kUnitSquare, 51, 1, 4, kEven4, 50, 1, 1).has_value());
    EXPECT_FALSE(edit::HexahedralMesh(kUnitCube, 1, 1, 0, kEven6, 1, 1).has_value());
    EXPECT_FALSE(edit::TriangleMesh(kTriangle, 0, 3, 40, 1, 1).has_value());
}

// ---- the frame, over a model --------------------------------------------------------

class SubMesh : public EditFixture {
protected:
    void SetUp() override
    {
        model::Capacities caps = drawtest::SmallCapacities();
        caps.MaxNodes = 200;
        caps.MaxElems = 200;
        store.SetCapacities(caps);
        store.InitModelStore();
        store.ModelPath = (folder.Path() / "m").string();
        store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", 30, common::OpenMode::ReadWrite);
        ctx.journal.Open(folder.Path() / "m.XLog");
        edit::RegisterSubMesh(ctx);
        ctx.EndForces = {0, 1, 1, 1, 1, 1, 1};
        Ask(1, 1, 50, 4);
    }
    void TearDown() override
    {
        store.OffsetFile.Close();
        store.PipeParamFile.Close();
        ctx.journal.Close();
    }
    // The dialog's values: divisions, type, nodes per element; the start
    // labels the next free ones.
    void Ask(float nx, float ny, float type, float nodes)
    {
        ctx.SubMeshReals[1] = nx;
        ctx.SubMeshReals[2] = ny;
        ctx.SubMeshReals[3] = type;
        ctx.SubMeshReals[4] = nodes;
        ctx.SubMeshReals[5] = float(store.NodeCount + 1);
        ctx.SubMeshReals[6] = float(store.ElementCount + 1);
    }
    // Quadrilateral e over four new nodes from `first`: the unit square at (x, 0).
    void Square(int e, int first, float x)
    {
        Node(first, x, 0, 0);
        Node(first + 1, x + 1, 0, 0);
        Node(first + 2, x + 1, 1, 0);
        Node(first + 3, x, 1, 0);
        Fe(e, 50, {first, first + 1, first + 2, first + 3});
    }
    // Element task 117 on the picked element (callerFlag 1).
    void PickMesh(int e, common::Answer answer = common::Answer::Ok)
    {
        prompter.QueueAnswer(answer);
        Arm(117, 1);
        session.PickedLabel = std::int16_t(e);
        edit::RunElementTask(ctx);
    }
    void Select(std::int16_t method, common::Answer answer = common::Answer::Ok)
    {
        prompter.QueueAnswer(answer);
        Arm(117, method);
        edit::RunElementTask(ctx);
    }
    bool RegionsFileExists() const { return std::filesystem::exists(folder.Path() / "m.UMRegions"); }
    int Drawn() const
    {
        return int(canvas.OfKind("line").size() + canvas.OfKind("ellipse").size() +
                   canvas.OfKind("polyline").size());
    }

    testing_support::TempFolder folder;
};

TEST_F(SubMesh, PickedQuadrilateralCommitsOneStepAndUndoRedoesIt)
{
    Square(1, 1, 0);
    store.ElemGroup[1] = 3;
    store.ElemMat[1] = 2;
    ShowAll();
    Plane();
    Ask(2, 3, 50, 4);
    canvas.Clear();
    PickMesh(1);
    EXPECT_EQ(Asked(), 1);
    EXPECT_GT(Drawn(), 0);  // the preview
    // 12 grid points: the parent's corners 1..4 and 8 new nodes 5..12; 6
    // elements 2..7; the parent deleted.
    EXPECT_EQ(store.NodeCount, 12);
    EXPECT_EQ(store.ElementCount, 7);
    EXPECT_EQ(store.ElemType[1], 0);
    EXPECT_EQ(store.ElemVisible[1], 0);
    for (int e = 2; e <= 7; ++e) {
        EXPECT_EQ(store.ElemType[e], 50);
        EXPECT_EQ(store.ElemNodeCount[e], 4);
        EXPECT_EQ(store.ElemGroup[e], 3);  // active group 0: the parent's
        EXPECT_EQ(store.ElemMat[e], 2);
        EXPECT_EQ(store.ElemVisible[e], 1);
    }
    EXPECT_EQ(
        (Labels{store.ElemNodes(1, 2), store.ElemNodes(2, 2), store.ElemNodes(3, 2), store.ElemNodes(4, 2)}),
        (Labels{1, 5, 7, 6}));
    EXPECT_EQ(
        (Labels{store.ElemNodes(1, 7), store.ElemNodes(2, 7), store.ElemNodes(3, 7), store.ElemNodes(4, 7)}),
        (Labels{10, 11, 3, 12}));
    EXPECT_EQ(store.NodeDefined[12], -1);
    EXPECT_FLOAT_EQ(store.NodeX[12], 0.5f);
    EXPECT_FLOAT_EQ(store.NodeY[12], 1.0f);
    EXPECT_EQ(ctx.SubMeshReals[5], 13.0f);
    EXPECT_EQ(ctx.SubMeshReals[6], 8.0f);
    EXPECT_EQ(ctx.NodeInputLabelText, " 13");
    EXPECT_EQ(ctx.ElemInputLabelText, " 8");
    EXPECT_EQ(View().NodeTo, 12);
    EXPECT_EQ(View().ElemTo, 7);
    EXPECT_TRUE(RegionsFileExists());

    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemType[1], 50);
    EXPECT_EQ(store.ElemVisible[1], 1);
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.ElementCount, 1);
    EXPECT_EQ(store.NodeDefined[5], 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.ElemType[1], 0);
    EXPECT_EQ(store.NodeCount, 12);
    EXPECT_EQ(store.ElementCount, 7);
    EXPECT_EQ(store.ElemNodes(4, 7), 12);
}

// An 8-node plate meshed into one 4-node piece keeps its corners; the
// restraint of a mid-side node, which no piece uses, is named before the
// user accepts.
TEST_F(SubMesh, ARestraintOnANodeNoPieceKeepsIsNamed)
{
    const float at[8][2] = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}, {0, 1}, {0, 0.5f}};
    for (int n = 1; n <= 8; ++n) {
        Node(n, at[n - 1][0], at[n - 1][1], 0);
    }
    Fe(1, 50, {1, 2, 3, 4, 5, 6, 7, 8});
    model::SetRestraintEntry(store, 1, {1, 1, 1, 1, 1, 1, 1});
    model::SetRestraintEntry(store, 2, {1, 1, 1, 1, 1, 1, 1});
    ShowAll();
    Plane();
    Ask(1, 1, 50, 4);
    PickMesh(1);
    ASSERT_FALSE(prompter.Log().empty());
    std::string asked;
    for (const auto& entry : prompter.Log()) {
        if (entry.kind == "ask") {
            asked = entry.text;
        }
    }
    EXPECT_NE(asked.find("Restraint of node 2\r"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("Restraint of node 1\r"), std::string::npos) << asked;
    EXPECT_EQ(
        (Labels{store.ElemNodes(1, 2), store.ElemNodes(2, 2), store.ElemNodes(3, 2), store.ElemNodes(4, 2)}),
        (Labels{1, 3, 5, 7}));
    EXPECT_EQ(store.NodeCount, 8);
}

TEST_F(SubMesh, CancelWritesNothing)
{
    Square(1, 1, 0);
    Element(2, 1, 2);
    ShowAll();
    Plane();
    const std::size_t records = ctx.journal.RecordCount();
    for (int e : {1, 2}) {
        Ask(3, 2, 50, e == 1 ? 8 : 2);
        PickMesh(e, common::Answer::Cancel);
    }
    Ask(3, 2, 50, 4);
    Select(6, common::Answer::Cancel);  // every element: task 117 takes none
    Box(-1, 3, -1, 2);
    Select(2, common::Answer::Cancel);
    EXPECT_EQ(Asked(), 3);
    EXPECT_EQ(ctx.journal.RecordCount(), records);
    EXPECT_EQ(store.NodeCount, 4);
    EXPECT_EQ(store.ElementCount, 2);
    EXPECT_EQ(store.NodeDefined[5], 0);
    EXPECT_EQ(store.ElemNodeCount[3], 0);
    EXPECT_EQ(store.ElemType[1], 50);
    EXPECT_EQ(store.ElemNode2[2], 2);
    EXPECT_FALSE(RegionsFileExists());
}

TEST_F(SubMesh, WindowCommitIsOneStepAndTheRegionsFileRestoresTheParents)
{
    // Two unit squares side by side, each on nodes of its own, meshed 2 x 3:
    // each keeps its four corners and adds 8 nodes.
    Square(1, 1, 0);
    Square(2, 5, 1);
    store.ElemGeom[2] = 4;
    ShowAll();
    Plane();
    Ask(2, 3, 50, 4);
    Box(-1, 3, -1, 2);
    Select(2);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(store.NodeCount, 8 + 16);
    EXPECT_EQ(store.ElementCount, 2 + 12);
    // The second parent continues the numbering after the first.
    EXPECT_EQ(store.ElemNodes(1, 9), 5);
    EXPECT_EQ(store.ElemNodes(2, 9), 17);
    EXPECT_EQ(store.ElemGeom[9], 4);
    EXPECT_EQ(store.ElemGeom[8], 1);
    EXPECT_EQ(store.ElemType[1], 0);
    EXPECT_EQ(store.ElemType[2], 0);

    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElementCount, 2);
    EXPECT_EQ(store.NodeCount, 8);
    EXPECT_EQ(store.ElemType[1], 50);
    EXPECT_EQ(store.ElemType[2], 50);
    EXPECT_FALSE(ctx.journal.UndoStep());  // the whole window was one step
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.ElementCount, 14);

    // The regions file puts both parents back under their labels.
    model::MdlInterpreter& in = session.Interpreter();
    EXPECT_EQ(in.InterpretCommandFile(folder.Path() / "m.UMRegions"), 0);
    for (int e : {1, 2}) {
        EXPECT_EQ(store.ElemType[e], 50) << e;
        EXPECT_EQ(store.ElemNodeCount[e], 4) << e;
        EXPECT_EQ(store.ElemNodes(3, e), 4 * e - 1) << e;
    }
    EXPECT_EQ(store.ElemGeom[2], 4);
}

TEST_F(SubMesh, SharedEdgeLeavesCoincidentNodesThatTheMergeJoins)
{
    // Two unit squares on six nodes meshed 2 x 3: the pieces keep the
    // parents' corners, so only the two inner points of the shared edge stand
    // twice: 22 defined nodes on 20 positions until the coincident nodes are
    // merged.
    for (int n = 1; n <= 6; ++n) {
        Node(n, float((n - 1) % 3), float((n - 1) / 3), 0);
    }
    Fe(1, 50, {1, 2, 5, 4});
    Fe(2, 50, {2, 3, 6, 5});
    ShowAll();
    Plane();
    Ask(2, 3, 50, 4);
    Box(-1, 3, -1, 2);
    Select(2);
    auto count = [&](std::set<std::pair<float, float>>* where) {
        int defined = 0;
        for (int n = 1; n <= store.NodeCount; ++n) {
            if (store.NodeDefined[n] != 0) {
                ++defined;
                where->insert({store.NodeX[n], store.NodeY[n]});
            }
        }
        return defined;
    };
    std::set<std::pair<float, float>> positions;
    EXPECT_EQ(count(&positions), 22);
    EXPECT_EQ(positions.size(), 20u);
    // The merge over every element: one node left on each position.
    edit::RegisterNodeMerge(ctx);
    session.CoincidentTolerance = 0.001f;
    Arm(174, 6);
    edit::RunElementTask(ctx);
    positions.clear();
    EXPECT_EQ(count(&positions), 20);
    EXPECT_EQ(positions.size(), 20u);
}

TEST_F(SubMesh, DisplayedSelectionMeshesExactlyThePreviewedParents)
{
    // The displayed range reaches past the new labels, which are displayed
    // too: only the three parents are meshed.
    Square(1, 1, 0);
    Square(2, 5, 1);
    Square(3, 9, 2);
    ShowAll();
    Plane();
    View().ElemTo = 200;
    Ask(2, 2, 50, 4);
    Select(5);
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(store.ElementCount, 3 + 12);
    EXPECT_EQ(store.NodeCount, 12 + 15);
    for (int e = 4; e <= 15; ++e) {
        EXPECT_EQ(store.ElemType[e], 50) << e;
    }
    const std::string regions = testing_support::TempFolder::Read(folder.Path() / "m.UMRegions");
    EXPECT_EQ(std::count(regions.begin(), regions.end(), 'S'), 3);
}

TEST_F(SubMesh, ARangeOverAFreeLabelMeshesOnlyTheElementsInIt)
{
    // Members 1 and 3, label 2 free: a range over label 2 passes it over
    // rather than meshing it as members of no length on node 1's point.
    Node(1, 0, 0, 0);
    Node(2, 2, 0, 0);
    Node(3, 0, 2, 0);
    Node(4, 2, 2, 0);
    Element(1, 1, 2);
    Element(3, 3, 4);
    store.ElemNode1[2] = store.ElemNode2[2] = 1;  // a freed label: both ends on one node
    ShowAll();
    Plane();
    struct Case {
        const char* what;
        std::int16_t from, to;
        int asked, elements, nodes;
    };
    const Case cases[] = {
        {"the free label alone changes nothing", 2, 2, 0, 3, 4},
        {"the range 1-3 halves members 1 and 3 only, two pieces each", 1, 3, 1, 3 + 4, 4 + 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Ask(2, 1, 50, 2);
        session.DialogInts[0] = k.from;
        session.DialogInts[1] = k.to;
        session.DialogInts2 = 1;
        Select(3);
        EXPECT_EQ(Asked(), k.asked);
        EXPECT_EQ(store.ElementCount, k.elements);
        EXPECT_EQ(store.NodeCount, k.nodes);
        for (int e = 4; e <= store.ElementCount; ++e) {
            EXPECT_NE(store.ElemNode1[e], store.ElemNode2[e]) << "piece " << e;
        }
    }
}

TEST_F(SubMesh, LimitsAreCheckedBeforeThePreview)
{
    Square(1, 1, 0);
    Square(2, 5, 1);
    Fe(3, 50, {1, 2, 3, 4});
    ShowAll();
    Plane();
    // 51 divisions: nothing drawn, no question, one message naming the parents.
    Ask(51, 1, 50, 4);
    Box(-1, 3, -1, 2);
    canvas.Clear();
    Select(2);
    EXPECT_EQ(Drawn(), 0);
    EXPECT_EQ(Asked(), 0);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("the divisions lie outside 1 to 50: 1 2 3"), std::string::npos)
        << prompter.Messages()[0];
    // 14 x 14 needs 225 nodes, past the capacity of 200.
    Ask(14, 14, 50, 4);
    PickMesh(1);
    EXPECT_EQ(Asked(), 0);
    EXPECT_NE(prompter.Messages()[1].find("node capacity"), std::string::npos) << prompter.Messages()[1];
    // A hexahedral request on 4-node elements: refused, one message for both.
    Ask(1, 1, 70, 8);
    ctx.SubMeshDivZ = 1;
    Select(2);
    EXPECT_EQ(Asked(), 0);
    ASSERT_EQ(prompter.Messages().size(), 3u);
    EXPECT_NE(prompter.Messages()[2].find("8 nodes: 1 2 3"), std::string::npos) << prompter.Messages()[2];
    EXPECT_EQ(store.NodeCount, 8);
    EXPECT_EQ(store.ElementCount, 3);
    EXPECT_EQ(ctx.journal.RecordCount(), 0u);
    // 50 divisions mesh.
    Ask(50, 1, 50, 4);
    PickMesh(1);
    EXPECT_EQ(store.ElementCount, 3 + 50);
    EXPECT_EQ(store.NodeCount, 8 + 98);  // 102 points, 4 of them the parent's corners
}

TEST_F(SubMesh, NewElementsStartEmptyAndTakeTheirGroups)
{
    // The start element lands on a line element with a taper, releases and
    // an offset: none of it stays on the new element.
    Square(1, 1, 0);
    Element(2, 1, 3);
    store.ElemTaper[2] = 5;
    store.ElemRelZ[2] = 3;
    store.ElemOffsetCode[2] = 1;
    store.ElemGroup[1] = 4;
    ShowAll();
    Plane();
    Ask(1, 1, 50, 8);
    ctx.SubMeshReals[6] = 2;
    PickMesh(1);
    EXPECT_EQ(store.ElemType[2], 50);
    EXPECT_EQ(store.ElemNodeCount[2], 8);
    EXPECT_EQ(store.ElemTaper[2], 0);
    EXPECT_EQ(store.ElemRelZ[2], 0);
    EXPECT_EQ(store.ElemOffsetCode[2], 0);
    EXPECT_EQ(store.ElemNode1[2], 0);
    EXPECT_EQ(store.ElemGroup[2], 0);  // an 8-node element takes the active group, 0
    EXPECT_EQ(store.ElementCount, 2);
    // Undo gives the line element back whole.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemNode2[2], 3);
    EXPECT_EQ(store.ElemType[2], 0);

    // With an active group the 4-node elements and the hexahedra take it.
    session.viewShared.ActEGroup = {6, 2};
    Ask(2, 1, 50, 4);
    PickMesh(1);
    EXPECT_EQ(store.ElemGroup[store.ElementCount], 6);
    EXPECT_EQ(store.NodeGroup[store.NodeCount], 2);
}

TEST_F(SubMesh, HexahedronCommitClearsStatusAndPickState)
{
    for (int k = 0; k < 8; ++k) {
        const MeshPoint& p = kUnitCube[std::size_t(k)];
        Node(k + 1, p[0], p[1], p[2]);
    }
    Fe(1, 70, {1, 2, 3, 4, 5, 6, 7, 8});
    ShowAll();
    Plane();
    Ask(2, 1, 70, 4);
    ctx.SubMeshDivZ = 1;
    session.PickState[0] = 14;
    PickMesh(1);
    EXPECT_EQ(store.ElementCount, 3);
    // 12 points: the parent's eight corners and 4 new nodes.
    EXPECT_EQ(store.NodeCount, 8 + 4);
    EXPECT_EQ(store.ElemType[2], 70);
    EXPECT_EQ(store.ElemNodeCount[2], 8);
    EXPECT_EQ((Labels{store.ElemNodes(1, 2), store.ElemNodes(2, 2), store.ElemNodes(3, 2)}),
              (Labels{1, 9, 10}));
    EXPECT_EQ(store.ElemNodes(7, 3), 7);
    EXPECT_EQ(session.PickState[0], 0);
}

// A solid is divided only as a hexahedron into hexahedra: a tetrahedron
// taken as a quadrilateral, or a hexahedron as an eight-node surface, would
// make pieces that do not fill it (flat ones on its nodes). Each is refused
// with a message, and nothing changes.
TEST_F(SubMesh, ASolidIntoOtherShapesIsRefused)
{
    const struct {
        const char* what;
        int nodes;
        std::array<float, 4> asked;  // divisions x, y, type, nodes per element
    } rows[] = {
        {"tetrahedron into tetrahedra", 4, {2, 2, 71, 4}},
        {"tetrahedron into quadrilaterals", 4, {2, 2, 50, 4}},
        {"tetrahedron into triangles", 4, {2, 1, 50, 3}},
        {"hexahedron into one tetrahedron", 8, {1, 1, 71, 4}},
        {"hexahedron into plates", 8, {2, 2, 50, 8}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        store.InitModelStore();
        const std::size_t told = prompter.Messages().size();
        std::vector<int> nodes;
        for (int k = 0; k < row.nodes; ++k) {
            const MeshPoint& p =
                kUnitCube[std::size_t(row.nodes == 4 ? std::array<int, 4>{0, 1, 3, 4}[k] : k)];
            Node(k + 1, p[0], p[1], p[2]);
            nodes.push_back(k + 1);
        }
        Fe(1, 70, nodes);
        ShowAll();
        Plane();
        Ask(row.asked[0], row.asked[1], row.asked[2], row.asked[3]);
        ctx.SubMeshDivZ = 1;
        PickMesh(1);
        EXPECT_EQ(store.ElementCount, 1);
        EXPECT_EQ(store.NodeCount, row.nodes);
        EXPECT_EQ(store.ElemNodeCount[1], row.nodes);
        ASSERT_EQ(prompter.Messages().size(), told + 1);
        EXPECT_NE(prompter.Messages()[told].find("a solid is divided only as a hexahedron"),
                  std::string::npos)
            << prompter.Messages()[told];
    }
}

TEST_F(SubMesh, TrianglesAndTransitions)
{
    Node(1, 0, 0, 0);
    Node(2, 2, 0, 0);
    Node(3, 0, 2, 0);
    Fe(1, 40, {1, 2, 3});
    Square(2, 4, 3);
    store.NodeGroup[4] = 5;
    store.ElemGroup[2] = 7;
    ShowAll();
    Plane();
    Ask(2, 9, 41, 3);
    session.viewShared.ActEGroup = {0, 0};
    PickMesh(1);
    // 6 points: the parent's three corners and 3 new nodes.
    EXPECT_EQ(store.NodeCount, 7 + 3);
    EXPECT_EQ(store.ElementCount, 2 + 4);
    EXPECT_EQ(store.ElemType[3], 41);
    EXPECT_EQ((Labels{store.ElemNodes(1, 3), store.ElemNodes(2, 3), store.ElemNodes(3, 3)}),
              (Labels{1, 8, 9}));
    EXPECT_EQ((Labels{store.ElemNodes(1, 5), store.ElemNodes(2, 5), store.ElemNodes(3, 5)}),
              (Labels{8, 10, 9}));
    EXPECT_FLOAT_EQ(store.NodeX[8], 1.0f);

    EXPECT_EQ(ctx.ElemInputLabelText, " 7");

    // Transition pattern 1: the parent's type and group, its four corners
    // and three new nodes of the group of its node 1; the element input
    // dialogs keep their label.
    std::pair<int, int> told;
    ctx.NextLabelsChanged = [&](std::int16_t node, std::int16_t elem) { told = {node, elem}; };
    ctx.TransitionMesh = 1;
    session.viewShared.ActEGroup = {6, 3};
    Ask(1, 1, 99, 4);
    ctx.SubMeshReals[0] = 7;  // acts as pattern 1
    ctx.SubMeshReals[1] = 1;
    PickMesh(2);
    EXPECT_EQ(store.ElementCount, 6 + 3);
    EXPECT_EQ(store.NodeCount, 10 + 3);
    EXPECT_EQ(
        (Labels{store.ElemNodes(1, 7), store.ElemNodes(2, 7), store.ElemNodes(3, 7), store.ElemNodes(4, 7)}),
        (Labels{4, 11, 13, 12}));
    EXPECT_EQ(store.NodeGroup[11], 5);
    EXPECT_EQ(store.ElemType[9], 50);
    EXPECT_EQ(store.ElemGroup[9], 7);
    EXPECT_EQ(store.ElemType[2], 0);
    EXPECT_EQ(told, (std::pair<int, int>{14, 10}));
    EXPECT_EQ(ctx.NodeInputLabelText, " 14");
    EXPECT_EQ(ctx.ElemInputLabelText, " 7");
}

TEST_F(SubMesh, CylindricalActiveSystemFollowsItsCoordinateLines)
{
    // A ring sector from radius 2 to 3 over 90 degrees, meshed 1 x 3 in the
    // global cylindrical system: the new nodes keep their radius.
    Node(1, 2, 0, 0);
    Node(2, 3, 0, 0);
    Node(3, 0, 3, 0);
    Node(4, 0, 2, 0);
    Fe(1, 50, {1, 2, 3, 4});
    ShowAll();
    Plane();
    store.input.ActCsys = 1;
    Ask(1, 3, 50, 4);
    PickMesh(1);
    // The corners are the parent's; the four new nodes stand at 30 and 60 degrees.
    ASSERT_EQ(store.NodeCount, 4 + 4);
    for (int n = 5; n <= 8; ++n) {
        const double r = std::hypot(double(store.NodeX[n]), double(store.NodeY[n]));
        EXPECT_NEAR(r, n % 2 == 1 ? 2.0 : 3.0, 1e-5) << n;
        EXPECT_EQ(store.NodeCsys[n], 1) << n;
        EXPECT_NEAR(store.NodeLocal(2, n), 30.0 * ((n - 5) / 2 + 1), 1e-4) << n;
    }
}

// ---- line elements ------------------------------------------------------------------

class LineSubMesh : public SubMesh {
protected:
    void SetUp() override
    {
        SubMesh::SetUp();
        Node(10, 0, 0, 0);
        Node(20, 4, 0, 0);
        Element(7, 10, 20);
        store.ElemRot[7] = 30;
        store.ElemNode3[7] = 20;
        store.BeamType[7] = 1;
        ShowAll();
        Plane();
        Ask(4, 1, 50, 2);
        ctx.SubMeshReals[5] = 31;
        ctx.SubMeshReals[6] = 51;
    }
    Labels Ends(int e) const { return {store.ElemNode1[e], store.ElemNode2[e]}; }
};

TEST_F(LineSubMesh, PiecesNodesAndLabels)
{
    session.ElemOrigin.Resize(0, store.MaxElems);
    PickMesh(7);
    // The three new nodes take the Start Node shown (31) and the two after
    // it; the next Start Node shown is the label after them.
    EXPECT_EQ(Ends(51), (Labels{10, 31}));
    EXPECT_EQ(Ends(52), (Labels{31, 32}));
    EXPECT_EQ(Ends(53), (Labels{32, 33}));
    EXPECT_EQ(Ends(54), (Labels{33, 20}));
    EXPECT_EQ(Ends(7), (Labels{0, 0}));
    EXPECT_EQ(store.ElemVisible[7], 0);
    EXPECT_EQ(store.NodeDefined[30], 0);
    EXPECT_EQ(store.NodeDefined[34], 0);
    EXPECT_EQ(store.NodeCount, 33);
    EXPECT_EQ(store.ElementCount, 54);
    EXPECT_EQ(ctx.SubMeshReals[5], 34.0f);
    for (int n = 31; n <= 33; ++n) {
        EXPECT_FLOAT_EQ(store.NodeX[n], float(n - 30)) << n;
        EXPECT_EQ(store.NodeDefined[n], -1) << n;
    }
    for (int e = 51; e <= 54; ++e) {
        EXPECT_EQ(store.ElemRot[e], 30.0f) << e;
        EXPECT_EQ(store.ElemNode3[e], 20) << e;
        EXPECT_EQ(store.BeamType[e], 1) << e;
        EXPECT_EQ(session.ElemOrigin[e], 7) << e;
        EXPECT_EQ(store.ElemType[e], 0) << e;
    }
    EXPECT_FALSE(RegionsFileExists());
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(Ends(7), (Labels{10, 20}));
    EXPECT_EQ(store.NodeDefined[32], 0);
    EXPECT_EQ(store.ElementCount, 7);
}

TEST_F(LineSubMesh, BiasPlacesTheNodes)
{
    ctx.EndForces[1] = 1;
    ctx.EndForces[2] = 2;
    PickMesh(7);
    const float at[3] = {0.16f, 0.40f, 0.68f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(store.NodeX[31 + k], 4 * at[k], 4e-6) << k;
    }
}

TEST_F(LineSubMesh, ReleasesAndOffsetsStayAtTheMembersEnds)
{
    store.ElemRelZ[7] = 1;
    store.ElemRelY[7] = 3;
    store.ElemOffsetCode[7] = 1;
    model::ElemOffsetRecord off;
    off.Code = 1;
    off.End1DY = 0.25f;
    model::WriteOffsetRecord(store, 7, off);
    // A fitting at end 2 of the member.
    shell::ReopenPipeParamFile(session);
    model::PipeParamRecord fitting;
    fitting.Type = 3;
    fitting.End = 2;
    fitting.BendRadius = 1.5f;
    model::WritePipeParams(store.PipeParamFile, 7, fitting);
    store.ElemHasPipeParams[7] = 3;
    Ask(3, 1, 50, 2);
    ctx.SubMeshReals[5] = 31;
    ctx.SubMeshReals[6] = 51;
    PickMesh(7);
    struct Row {
        int e;
        std::int16_t relZ, relY, offsetCode, fitting;
    };
    // The offset across the member at end 1 carries on along the pieces,
    // shrinking to nothing at end 2, so that they lie where the member lay.
    for (const Row& r : {Row{51, 1, 1, 3, 0}, Row{52, 0, 0, 3, 0}, Row{53, 0, 2, 1, 3}}) {
        EXPECT_EQ(store.ElemRelZ[r.e], r.relZ) << r.e;
        EXPECT_EQ(store.ElemRelY[r.e], r.relY) << r.e;
        EXPECT_EQ(store.ElemOffsetCode[r.e], r.offsetCode) << r.e;
        EXPECT_EQ(store.ElemHasPipeParams[r.e], r.fitting) << r.e;
    }
    EXPECT_EQ(model::ReadOffsetRecord(store, 51).End1DY, 0.25f);
    const float inner1 = model::ReadOffsetRecord(store, 51).End2DY,
                inner2 = model::ReadOffsetRecord(store, 52).End2DY;
    EXPECT_EQ(model::ReadOffsetRecord(store, 52).End1DY, inner1);
    EXPECT_EQ(model::ReadOffsetRecord(store, 53).End1DY, inner2);
    EXPECT_TRUE(0.25f > inner1 && inner1 > inner2 && inner2 > 0) << inner1 << " " << inner2;
    const model::PipeParamRecord got = model::ReadPipeParams(store.PipeParamFile, 53);
    EXPECT_EQ(got.End, 2);
    EXPECT_EQ(got.BendRadius, 1.5f);

    // One piece keeps both ends' releases.
    store.ElemRelY[53] = 3;
    Ask(1, 1, 50, 2);
    PickMesh(53);
    EXPECT_EQ(store.ElemRelY[store.ElementCount], 3);
}

TEST_F(LineSubMesh, RefusedAndPassedOverMembers)
{
    // A tapered member: told, unchanged.
    store.ElemTaper[7] = 2;
    PickMesh(7);
    EXPECT_EQ(Asked(), 0);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("tapered"), std::string::npos);
    EXPECT_EQ(Ends(7), (Labels{10, 20}));
    // A node count above 2 passes line elements over without a word.
    store.ElemTaper[7] = 0;
    Ask(4, 1, 50, 4);
    PickMesh(7);
    EXPECT_EQ(Asked(), 0);
    EXPECT_EQ(prompter.Messages().size(), 1u);
    // 501 pieces are refused, 500 made.
    Ask(501, 1, 50, 2);
    PickMesh(7);
    EXPECT_EQ(prompter.Messages().size(), 2u);
    EXPECT_EQ(Ends(7), (Labels{10, 20}));
    EXPECT_EQ(ctx.journal.RecordCount(), 0u);
}

}  // namespace
