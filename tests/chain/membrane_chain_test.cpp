// Verification models of the plane, axisymmetric and membrane elements
// through the whole chain, from the definition text to the stresses of the
// result file, against closed-form answers; and their failures as the
// program reports them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "chain_fixture.h"
#include "plane_mesh.h"
#include "solid_mesh.h"

namespace {

using namespace chain_testing;

// The patch field of the membrane patch test.
std::array<double, 2> MembraneField(double x, double y)
{
    return {1e-3 * (x + y / 2), 1e-3 * (y + x / 2)};
}

struct PatchCase {
    const char* name;
    int type;
    Shape shape;
    int option;
    double thickness;
};

// Source: MacNeal and Harder (1985), membrane patch test: u = 1E-3 (x + y/2),
// v = 1E-3 (y + x/2) on the boundary, E = 1E6, nu = 0.25: plane stress
// sigma-x = sigma-y = 1333.3, tau-xy = 400 everywhere (plane strain, t = 0:
// 1600, 1600, sigma-z = nu (sigma-x + sigma-y) = 800, 400), interior nodes on
// the same field. Membranes (type 60) lie in the plane X = 0 turned about X
// (local x along (0, 0.6, 0.8)), so that every value passes through the
// element axes; their stresses are compared in each element's axes (local x
// along its side 1-2). Tolerance 1E-4 relative.
void CheckMembranePatch(const PatchCase& c)
{
    SCOPED_TRACE(c.name);
    const PlaneMesh pm = MembranePatch();
    const bool membrane = c.type == 60;
    const Point e1{0, 0.6, 0.8}, e2{0, -0.8, 0.6};
    auto place = [&](double x, double y) -> Point {
        if (!membrane) {
            return {x, y, 0};
        }
        return {x * e1[0] + y * e2[0], x * e1[1] + y * e2[1], x * e1[2] + y * e2[2]};
    };
    const SolidMesh m = Elements(pm, c.shape, c.type, c.option, place);
    // Plane co-ordinates of every node back from its position.
    auto planeOf = [&](int n) -> std::array<double, 2> {
        const Point& p = m.At(n);
        if (!membrane) {
            return {p[0], p[1]};
        }
        return {p[0] * e1[0] + p[1] * e1[1] + p[2] * e1[2], p[0] * e2[0] + p[1] * e2[1] + p[2] * e2[2]};
    };
    std::vector<std::string> rest;
    std::vector<std::string> loads{"LCASE,1", "LDESC,Patch displacements"};
    for (int n = 1; n <= int(m.node.size()); ++n) {
        const auto q = planeOf(n);
        const bool boundary = std::fabs(q[0]) < 1e-9 || std::fabs(q[1]) < 1e-9 ||
                              std::fabs(q[0] - 0.24) < 1e-9 || std::fabs(q[1] - 0.12) < 1e-9;
        if (boundary) {
            rest.push_back("REST," + std::to_string(n) + ",1,1,1,1,1,1");
            const auto d = MembraneField(q[0], q[1]);
            const Point g = place(d[0], d[1]);
            loads.push_back("ND," + std::to_string(n) + "," + Num(g[0]) + "," + Num(g[1]) + "," + Num(g[2]) +
                            ",0,0,0");
        } else if (membrane) {
            // The normal (global X) and the rotations, which the field leaves at
            // rest (its rigid rotation is 0), are held.
            rest.push_back("REST," + std::to_string(n) + ",1,0,0,1,1,1");
        }
    }
    loads.push_back("END OF FILE");
    Chain chain("patch");
    const ProgramOutput r =
        chain.RunModel(m.Definition("patch", 1e6, 0.25, rest, {}, c.thickness), TextOf(loads));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const result_testing::ResultFile res = chain.Result("1");
    for (int n = 1; n <= int(m.node.size()); ++n) {
        const auto q = planeOf(n);
        const auto d = MembraneField(q[0], q[1]);
        const Point g = place(d[0], d[1]);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(res.Disp(n, k), g[std::size_t(k - 1)], 2e-7) << "node " << n << " component " << k;
        }
    }
    const bool strain = c.thickness == 0;
    const double sx = strain ? 1600 : 4000.0 / 3.0, tau = 400;
    ASSERT_EQ(res.stresses.size(), m.element.size());
    for (std::size_t e = 0; e < m.element.size(); ++e) {
        const std::vector<int>& nodes = m.element[e].nodes;
        // sigma = [[sx, tau], [tau, sx]] in the axes of the element.
        double s1 = sx, s2 = sx, s12 = tau;
        if (membrane) {
            const auto a = planeOf(FirstSide(nodes).first);
            const auto b = planeOf(FirstSide(nodes).second);
            const double th = std::atan2(b[1] - a[1], b[0] - a[0]);
            s1 = sx + tau * std::sin(2 * th);
            s2 = sx - tau * std::sin(2 * th);
            s12 = tau * std::cos(2 * th);
        }
        const result_testing::StressBlock& blk = res.Stress(int(e + 1));
        ASSERT_EQ(blk.node.size(), nodes.size());
        for (int k = 1; k <= int(nodes.size()); ++k) {
            const double expected[6] = {s1, s2, strain ? 800.0 : 0.0, s12, 0, 0};
            for (int col = 1; col <= 6; ++col) {
                EXPECT_NEAR(blk.At(k, col), expected[col - 1], 1e-4 * 1600)
                    << "element " << e + 1 << " node " << k << " column " << col;
            }
        }
    }
}

TEST(MembraneChain, PatchTestOfThePlaneQuadrilaterals)
{
    const PatchCase cases[] = {
        {"incompatible modes", 30, Shape::Quad4, 0, 0.001},
        {"one-point shear", 30, Shape::Quad4, 1, 0.001},
        {"full 2 x 2", 30, Shape::Quad4, 2, 0.001},
        {"3 x 3 shear", 30, Shape::Quad4, 3, 0.001},
    };
    for (const PatchCase& c : cases) {
        CheckMembranePatch(c);
    }
}

TEST(MembraneChain, PatchTestOfTheQuadraticAndTriangularPlaneElements)
{
    const PatchCase cases[] = {
        {"8-node quadrilaterals", 30, Shape::Quad8, 2, 0.001},
        {"3-node triangles", 30, Shape::Tri3, 0, 0.001},
        {"6-node triangles", 30, Shape::Tri6, 0, 0.001},
    };
    for (const PatchCase& c : cases) {
        CheckMembranePatch(c);
    }
}

// The patch cut into triangles, each given as a four-node element with one
// node repeated, in each place the repeat can stand: the plane element under
// every option of its four-node form, and the membrane.
TEST(MembraneChain, PatchTestOfTrianglesGivenAsFourNodeElements)
{
    const std::pair<Shape, const char*> repeats[] = {{Shape::Tri3AsQuad12, "1 = 2"},
                                                     {Shape::Tri3AsQuad23, "2 = 3"},
                                                     {Shape::Tri3AsQuad34, "3 = 4"},
                                                     {Shape::Tri3AsQuad41, "4 = 1"}};
    for (const auto& [shape, repeat] : repeats) {
        for (int option = 0; option <= 3; ++option) {
            const std::string name =
                std::string("plane, nodes ") + repeat + ", option " + std::to_string(option);
            CheckMembranePatch({name.c_str(), 30, shape, option, 0.001});
        }
        const std::string name = std::string("membrane, nodes ") + repeat;
        CheckMembranePatch({name.c_str(), 60, shape, 2, 0.001});
    }
}

TEST(MembraneChain, PatchTestInPlaneStrain)
{
    CheckMembranePatch({"plane strain, incompatible modes", 30, Shape::Quad4, 0, 0.0});
    CheckMembranePatch({"plane strain, 6-node triangles", 30, Shape::Tri6, 0, 0.0});
}

TEST(MembraneChain, PatchTestOfTheDrillingMembranes)
{
    CheckMembranePatch({"drilling quadrilaterals, option 3", 60, Shape::Quad4, 3, 0.001});
    CheckMembranePatch({"drilling triangles, option 4", 60, Shape::Tri3, 4, 0.001});
    CheckMembranePatch({"incompatible-mode membranes", 60, Shape::Quad4, 0, 0.001});
}

}  // namespace

namespace {

TEST(MembraneChain, AxisymmetricPatchOfTheCompatibleElements)
{
    // Source: a uniform axisymmetric strain, u_r = a r and u_z = b z (any
    // elasticity text): eps-r = eps-theta = a, eps-z = b, no shear, so the
    // radial, axial and hoop stresses are constant, (lambda + 2G) a + lambda
    // (a + b), (lambda + 2G) b + 2 lambda a and the radial one again. The
    // membrane patch placed at radii 1 to 1.24. Tolerance 1E-4 relative.
    const double a = 1e-3, b = 2e-3, E = 1e6, nu = 0.25;
    const double lambda = E * nu / ((1 + nu) * (1 - 2 * nu)), G = E / (2 * (1 + nu));
    const double sr = (lambda + 2 * G) * a + lambda * (a + b), sz = (lambda + 2 * G) * b + 2 * lambda * a;
    struct Case {
        const char* name;
        Shape shape;
        int option;
    };
    for (const Case& c :
         {Case{"4-node quadrilaterals", Shape::Quad4, 2}, Case{"8-node quadrilaterals", Shape::Quad8, 2},
          Case{"3-node triangles", Shape::Tri3, 0}, Case{"6-node triangles", Shape::Tri6, 0}}) {
        SCOPED_TRACE(c.name);
        const SolidMesh m = Elements(MembranePatch(), c.shape, 40, c.option, [](double x, double y) {
            return Point{1 + x, y, 0};
        });
        std::vector<std::string> rest;
        std::vector<std::string> loads{"LCASE,1", "LDESC,Uniform strain"};
        for (int n = 1; n <= int(m.node.size()); ++n) {
            const Point& p = m.At(n);
            if (std::fabs(p[0] - 1) < 1e-9 || std::fabs(p[0] - 1.24) < 1e-9 || std::fabs(p[1]) < 1e-9 ||
                std::fabs(p[1] - 0.12) < 1e-9) {
                rest.push_back("REST," + std::to_string(n) + ",1,1,1,1,1,1");
                loads.push_back("ND," + std::to_string(n) + "," + Num(a * p[0]) + "," + Num(b * p[1]) +
                                ",0,0,0,0");
            }
        }
        loads.push_back("END OF FILE");
        Chain chain("ring");
        const ProgramOutput r = chain.RunModel(m.Definition("ring", E, nu, rest), TextOf(loads));
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const result_testing::ResultFile res = chain.Result("1");
        for (int n = 1; n <= int(m.node.size()); ++n) {
            EXPECT_NEAR(res.Disp(n, 1), a * m.At(n)[0], 1e-7) << n;
            EXPECT_NEAR(res.Disp(n, 2), b * m.At(n)[1], 1e-7) << n;
        }
        for (std::size_t e = 0; e < m.element.size(); ++e) {
            const result_testing::StressBlock& blk = res.Stress(int(e + 1));
            for (int k = 1; k <= int(blk.node.size()); ++k) {
                const double expected[6] = {sr, sz, sr, 0, 0, 0};
                for (int col = 1; col <= 6; ++col) {
                    EXPECT_NEAR(blk.At(k, col), expected[col - 1], 1e-4 * sz)
                        << e + 1 << " " << k << " " << col;
                }
            }
        }
    }
}

TEST(MembraneChain, IncompatibleModeQuadrilateralsInPureBending)
{
    // Source: pure bending of a plane-stress beam (Timoshenko and Goodier,
    // 102): a couple M gives sigma-x = -M y / I and v(L) - v(0) = M L^2 /
    // (2 E I) along any fibre; the incompatible modes hold the field exactly
    // on rectangles. Four elements 1 x 0.5, thickness 0.1; the couple as -+M/h
    // on the two end nodes. Tolerance 1E-4 relative.
    const double h = 0.5, t = 0.1, E = 1e6, nu = 0.3, M = 1, L = 4;
    const double I = t * h * h * h / 12;
    SolidMesh m;
    for (int i = 0; i <= 4; ++i) {
        m.AddNode({double(i), -h / 2, 0});
        m.AddNode({double(i), h / 2, 0});
    }
    for (int i = 0; i < 4; ++i) {
        m.element.push_back({30, {2 * i + 1, 2 * i + 3, 2 * i + 4, 2 * i + 2}, 0});
    }
    Chain chain("bending");
    const ProgramOutput r =
        chain.RunModel(m.Definition("bending", E, nu, {"REST,1,1,1,0,0,0,0", "REST,2,1,0,0,0,0,0"}, {}, t),
                       TextOf({"LCASE,1", "LDESC,End couple", "NF,9," + Num(M / h) + ",0,0,0,0,0,0",
                               "NF,10," + Num(-M / h) + ",0,0,0,0,0,0", "END OF FILE"}));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const result_testing::ResultFile res = chain.Result("1");
    const double tip = M * L * L / (2 * E * I);
    EXPECT_NEAR(res.Disp(9, 2) - res.Disp(1, 2), tip, 1e-4 * tip);
    EXPECT_NEAR(res.Disp(10, 2) - res.Disp(2, 2), tip, 1e-4 * tip);
    const double top = M * (h / 2) / I;
    for (int e = 1; e <= 4; ++e) {
        const std::vector<int>& nodes = m.element[std::size_t(e - 1)].nodes;
        for (int k = 1; k <= 4; ++k) {
            const double y = m.At(nodes[std::size_t(k - 1)])[1];
            EXPECT_NEAR(res.Stress(e).At(k, 1), y > 0 ? -top : top, 1e-4 * top) << e << " " << k;
            EXPECT_NEAR(res.Stress(e).At(k, 2), 0.0, 1e-4 * top) << e << " " << k;
            EXPECT_NEAR(res.Stress(e).At(k, 4), 0.0, 1e-4 * top) << e << " " << k;
        }
    }
}

TEST(MembraneChain, BadInPlaneElementsStopTheRunNamingTheElement)
{
    struct Case {
        const char* name;
        int type, option;
        std::vector<Point> nodes;
        double nu, thickness;
        std::string expected;
    };
    const std::vector<Point> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Case cases[] = {
        {"clockwise quadrilateral",
         30,
         0,
         {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
         0.25,
         0.1,
         " Elem           1 Fatal Error 2QM6:Node Connectivity"},
        {"re-entrant drilling quadrilateral",
         60,
         3,
         {{0, 0, 0}, {2, 0, 0}, {0.2, 0.2, 0}, {0, 2, 0}},
         0.25,
         0.1,
         " Elem           1 Fatal Error Jac2:Node Connectivity"},
        {"plane strain with nu = 0.5", 30, 2, square, 0.5, 0.0,
         " Elem           1 Fatal Error DMAT:Poisson's Ratio out of range"},
        {"4-node plane element with option 5", 30, 5, square, 0.25, 0.1,
         " Elem           1 Fatal Error MEMBQ:Element Option           5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidMesh m;
        for (const Point& p : c.nodes) {
            m.AddNode(p);
        }
        m.element.push_back({c.type, {1, 2, 3, 4}, c.option});
        Chain chain("bad");
        const ProgramOutput r = chain.RunModel(
            m.Definition("bad", 1e6, c.nu, {"REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1"}, {}, c.thickness),
            TextOf({"LCASE,1", "LDESC,Load", "NF,3,1,0,0,0,0,0,0", "END OF FILE"}));
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
    }
}

}  // namespace

namespace {

// Clamps the edge a = 0 of a structured mesh and shares a total force P in Y
// over the edge a = 1 as its consistent nodal loads; returns the vertical
// displacement of the node at (a, b) = (1, 1).
double ShearedPanel(const SolidMesh& m, int nx, int ny, bool quadratic, double E, double nu, double t,
                    double P)
{
    (void)nx;
    const int gy = ny * (quadratic ? 2 : 1);
    const int count = int(m.node.size());
    const int last = count - gy;  // first node of the edge a = 1
    std::vector<std::string> rest;
    for (int n = 1; n <= gy + 1; ++n) {
        rest.push_back("REST," + std::to_string(n) + ",1,1,1,1,1,1");
    }
    std::vector<std::string> loads{"LCASE,1", "LDESC,End shear"};
    for (int j = 0; j <= gy; ++j) {
        double share;
        if (quadratic) {
            share = (j % 2 == 1) ? 4.0 / 6 : ((j == 0 || j == gy) ? 1.0 / 6 : 2.0 / 6);
        } else {
            share = (j == 0 || j == gy) ? 0.5 : 1.0;
        }
        loads.push_back("NF," + std::to_string(last + j) + ",0," + Num(P * share / ny) + ",0,0,0,0,0");
    }
    loads.push_back("END OF FILE");
    Chain chain("panel");
    const ProgramOutput r = chain.RunModel(m.Definition("panel", E, nu, rest, {}, t), TextOf(loads));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    if (r.status != 0) {
        return 0;
    }
    return chain.Result("1").Disp(count, 2);
}

TEST(MembraneChain, MacNealHarderStraightCantilever)
{
    // Source: MacNeal and Harder (1985), straight cantilever beam: length 6,
    // depth 0.2, thickness 0.1, E = 1E7, nu = 0.3, six elements, a unit
    // in-plane shear at the tip: tip deflection 0.1081. Tolerances 2 % for
    // the incompatible-mode quadrilateral, 6 % for the 8-node one.
    auto beam = [](double a, double b) { return std::array<double, 2>{6 * a, 0.2 * b}; };
    const double qm6 =
        ShearedPanel(Structured(6, 1, Shape::Quad4, 30, 0, beam), 6, 1, false, 1e7, 0.3, 0.1, 1);
    EXPECT_NEAR(qm6, 0.1081, 0.02 * 0.1081);
    const double q8 = ShearedPanel(Structured(6, 1, Shape::Quad8, 30, 2, beam), 6, 1, true, 1e7, 0.3, 0.1, 1);
    EXPECT_NEAR(q8, 0.1081, 0.06 * 0.1081);
}

// Cook's tapered panel (Cook, Malkus and Plesha, Concepts and Applications of
// Finite Element Analysis): corners (0, 0), (48, 44), (48, 60), (0, 44),
// clamped left edge, a unit shear shared over the right edge, E = 1, nu =
// 1/3, t = 1; the vertical displacement of the top right corner.
double Cook(int n, Shape shape, int type, int option)
{
    auto cook = [](double a, double b) {
        const double bottom = 44 * a, top = 44 + 16 * a;
        return std::array<double, 2>{48 * a, bottom + (top - bottom) * b};
    };
    const bool quadratic = shape == Shape::Quad8 || shape == Shape::Tri6;
    return ShearedPanel(Structured(n, n, shape, type, option, cook), n, n, quadratic, 1, 1.0 / 3, 1, 1);
}

TEST(MembraneChain, CooksPanelOfBilinearElementsAgainstAnIndependentSolution)
{
    // Source: a separate plain implementation of the fully integrated
    // bilinear quadrilateral on the same meshes: 18.6185 (4 x 4) and 22.6726
    // (8 x 8). Tolerance 1E-4 relative.
    EXPECT_NEAR(Cook(4, Shape::Quad4, 30, 2), 18.6185, 1e-4 * 18.6185);
    EXPECT_NEAR(Cook(8, Shape::Quad4, 30, 2), 22.6726, 1e-4 * 22.6726);
}

// Each element's error against the 16 x 16 mesh of 8-node quadrilaterals
// falls from the coarse to the fine mesh; the elements of `converged` meet
// that value within 2 % at 16 x 16.
struct CookCase {
    const char* name;
    Shape shape;
    int type, option;
    int fine;
    bool converged;
};

void CheckCook(const std::vector<CookCase>& cases)
{
    const double reference = Cook(16, Shape::Quad8, 30, 2);
    for (const CookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const double coarse = Cook(4, c.shape, c.type, c.option);
        const double finer = Cook(c.fine, c.shape, c.type, c.option);
        EXPECT_LT(std::fabs(finer - reference), std::fabs(coarse - reference)) << coarse << " " << finer;
        if (c.converged) {
            EXPECT_NEAR(finer, reference, 0.02 * reference);
        }
    }
}

TEST(MembraneChain, CooksPanelOfTheQuadrilaterals)
{
    CheckCook({{"incompatible modes", Shape::Quad4, 30, 0, 16, true},
               {"drilling quadrilateral", Shape::Quad4, 60, 3, 16, true}});
}

TEST(MembraneChain, CooksPanelOfTheTriangles)
{
    CheckCook({{"6-node triangle", Shape::Tri6, 30, 0, 16, true},
               {"3-node triangle", Shape::Tri3, 30, 0, 8, false}});
}

}  // namespace

namespace {

TEST(MembraneChain, CondensationGroupsOfInterleavedElementsStayAligned)
{
    // Two incompatible-mode bricks and, apart from them, two incompatible-
    // mode plane quadrilaterals: solved in number order and again in the
    // order 3, 1, 4, 2, which interleaves the two kinds of .~T9 groups. Every
    // element gets the same stresses (1E-5 relative).
    SolidMesh m;
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; j <= 1; ++j) {
            for (int k = 0; k <= 1; ++k) {
                m.AddNode({double(i), 0.5 * j, 0.4 * k});
            }
        }
    }
    auto brick = [](int i) {
        auto node = [](int a, int b, int c) { return 1 + 4 * a + 2 * b + c; };
        // r along X, s along Y, t along Z, in the solver's node order.
        return std::vector<int>{node(i, 0, 0), node(i, 0, 1), node(i + 1, 0, 1), node(i + 1, 0, 0),
                                node(i, 1, 0), node(i, 1, 1), node(i + 1, 1, 1), node(i + 1, 1, 0)};
    };
    m.element.push_back({70, brick(0), 0});
    m.element.push_back({70, brick(1), 0});
    for (int i = 0; i <= 2; ++i) {
        m.AddNode({double(i), 5, 0});
        m.AddNode({double(i), 5.5, 0});
    }
    m.element.push_back({30, {13, 15, 16, 14}, 0});
    m.element.push_back({30, {15, 17, 18, 16}, 0});
    const std::vector<std::string> rest{"REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1",  "REST,3,1,1,1,1,1,1",
                                        "REST,4,1,1,1,1,1,1", "REST,13,1,1,1,1,1,1", "REST,14,1,1,1,1,1,1"};
    const std::string loads =
        TextOf({"LCASE,1", "LDESC,End loads", "NF,9,0,1,0,0,0,0,0", "NF,12,0.5,1,0.2,0,0,0,0",
                "NF,17,0,1,0,0,0,0,0", "NF,18,-2,0,0,0,0,0,0", "END OF FILE"});
    Chain chain("aligned");
    const ProgramOutput a = chain.RunModel(m.Definition("aligned", 1e6, 0.3, rest, {}, 0.1), loads);
    ASSERT_EQ(a.status, 0) << a.out << a.err;
    const result_testing::ResultFile first = chain.Result("1");
    Chain::WriteText(chain.ModelFile(".XRE"), "1 3 1\r\n2 1 2\r\n3 4 3\r\n4 2 4\r\n");
    const ProgramOutput b = chain.Solve();
    ASSERT_EQ(b.status, 0) << b.out << b.err;
    const result_testing::ResultFile second = chain.Result("1");
    for (int e = 1; e <= 4; ++e) {
        const int nodes = e <= 2 ? 8 : 4;
        for (int k = 1; k <= nodes; ++k) {
            for (int c = 1; c <= 6; ++c) {
                const double x = first.Stress(e).At(k, c);
                EXPECT_NEAR(second.Stress(e).At(k, c), x, 1e-5 * std::fabs(x) + 1e-4)
                    << e << " " << k << " " << c;
            }
        }
        EXPECT_NE(first.Stress(e).At(1, 1), 0.0f) << e;
    }
}

}  // namespace

namespace {

TEST(MembraneChain, ThickCylinderUnderInternalPressure)
{
    // Source: Lame's thick cylinder (Timoshenko and Goodier, Theory of
    // Elasticity, 33) with the axial displacement held (plane strain): with A =
    // p a^2 / (b^2 - a^2), B = A b^2, sigma-r = A - B / r^2, sigma-theta = A +
    // B / r^2, sigma-z = 2 nu A, u_r = r (sigma-theta - nu (sigma-r +
    // sigma-z)) / E. a = 1, b = 2, p = 1000, eight 8-node axisymmetric
    // elements through the wall, one slice of height 0.1; the pressure as the
    // nodal forces 2 pi a h p shared 1/6, 4/6, 1/6 by the inner edge.
    // Tolerances: u_r 0.5 %, stresses 2 % of p.
    const double a = 1, b = 2, p = 1000, h = 0.1, E = 2e5, nu = 0.3;
    const double A = p * a * a / (b * b - a * a), B = A * b * b;
    auto ur = [&](double r) {
        const double sr = A - B / (r * r), st = A + B / (r * r), sz = 2 * nu * A;
        return r * (st - nu * (sr + sz)) / E;
    };
    const SolidMesh m = Structured(8, 1, Shape::Quad8, 40, 2, [&](double x, double y) {
        return std::array<double, 2>{a + (b - a) * x, h * y};
    });
    std::vector<std::string> rest;
    for (int n = 1; n <= int(m.node.size()); ++n) {
        rest.push_back("REST," + std::to_string(n) + ",0,1,1,1,1,1");
    }
    const double total = 2 * 3.141592653589793 * a * h * p;
    const std::string loads =
        TextOf({"LCASE,1", "LDESC,Internal pressure", "NF,1," + Num(total / 6) + ",0,0,0,0,0,0",
                "NF,2," + Num(total * 4 / 6) + ",0,0,0,0,0,0", "NF,3," + Num(total / 6) + ",0,0,0,0,0,0",
                "END OF FILE"});
    Chain chain("cylinder");
    const ProgramOutput r = chain.RunModel(m.Definition("cylinder", E, nu, rest), loads);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const result_testing::ResultFile res = chain.Result("1");
    EXPECT_NEAR(res.Disp(1, 1), ur(a), 0.005 * ur(a));
    EXPECT_NEAR(res.Disp(int(m.node.size()), 1), ur(b), 0.005 * ur(b));
    for (std::size_t e = 0; e < m.element.size(); ++e) {
        const std::vector<int>& nodes = m.element[e].nodes;
        for (int k = 1; k <= 8; ++k) {
            const double rad = m.At(nodes[std::size_t(k - 1)])[0];
            const double expected[3] = {A - B / (rad * rad), 2 * nu * A, A + B / (rad * rad)};
            for (int c = 1; c <= 3; ++c) {
                EXPECT_NEAR(res.Stress(int(e + 1)).At(k, c), expected[c - 1], 0.02 * p)
                    << "element " << e + 1 << " node " << k << " column " << c;
            }
        }
    }
}

}  // namespace
