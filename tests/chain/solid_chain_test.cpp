// Verification models of the solids through the whole chain, from the
// definition text to the stresses of the result file, against closed-form
// answers; and the solids' failures as the program reports them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "chain_fixture.h"
#include "common/prepared_loads.h"
#include "solid_cantilever.h"
#include "solid_mesh.h"

namespace {

using namespace chain_testing;

// ---- the patch test ---------------------------------------------------------------

// Source: MacNeal and Harder, "A proposed standard set of problems to test
// finite element accuracy" (1985), solid patch test: boundary displacements
// u = 1E-3 (2x + y + z)/2, v = 1E-3 (x + 2y + z)/2, w = 1E-3 (x + y + 2z)/2
// with E = 1E6, nu = 0.25 give the constant strains 1E-3 (normal and
// engineering shear), hence sigma = 2000 and tau = 400 everywhere, and the
// interior nodes follow the same linear field. Tolerance 1E-4 relative.
Point PatchField(const Point& p)
{
    return {1e-3 * (2 * p[0] + p[1] + p[2]) / 2, 1e-3 * (p[0] + 2 * p[1] + p[2]) / 2,
            1e-3 * (p[0] + p[1] + 2 * p[2]) / 2};
}

bool OnCubeSurface(const Point& p)
{
    for (double c : p) {
        if (std::fabs(c) < 1e-9 || std::fabs(c - 1) < 1e-9) {
            return true;
        }
    }
    return false;
}

void CheckPatch(const SolidMesh& m, const char* name)
{
    SCOPED_TRACE(name);
    Chain chain("patch");
    std::vector<std::string> rest;
    std::vector<std::string> loads{"LCASE,1", "LDESC,Patch displacements"};
    for (std::size_t i = 0; i < m.node.size(); ++i) {
        if (!OnCubeSurface(m.node[i])) {
            continue;
        }
        const std::string n = std::to_string(i + 1);
        rest.push_back("REST," + n + ",1,1,1,1,1,1");
        const Point d = PatchField(m.node[i]);
        loads.push_back("ND," + n + "," + Num(d[0]) + "," + Num(d[1]) + "," + Num(d[2]) + ",0,0,0");
    }
    loads.push_back("END OF FILE");
    const ProgramOutput solved = chain.RunModel(m.Definition("patch", 1e6, 0.25, rest), TextOf(loads));
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    const result_testing::ResultFile r = chain.Result("1");
    for (std::size_t i = 0; i < m.node.size(); ++i) {
        const Point d = PatchField(m.node[i]);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(r.Disp(int(i + 1), k), d[std::size_t(k - 1)], 1e-4 * 2e-3) << "node " << i + 1;
        }
    }
    ASSERT_EQ(r.stresses.size(), m.element.size());
    for (std::size_t e = 0; e < m.element.size(); ++e) {
        const result_testing::StressBlock& b = r.Stress(int(e + 1));
        ASSERT_EQ(b.node.size(), m.element[e].nodes.size());
        for (int k = 1; k <= int(b.node.size()); ++k) {
            for (int c = 1; c <= 6; ++c) {
                const double expected = c <= 3 ? 2000 : 400;
                EXPECT_NEAR(b.At(k, c), expected, 1e-4 * expected) << "element " << e + 1 << " node " << k;
            }
        }
    }
}

TEST(SolidChain, PatchTestOfTheHexahedra)
{
    CheckPatch(MacNealHarderPatch(0), "incompatible modes (option 0)");
    CheckPatch(MacNealHarderPatch(2), "selective, full shear rule (option 2)");
    CheckPatch(MacNealHarderPatch(3), "selective, 27-point shear rule (option 3)");
}

TEST(SolidChain, PatchTestOfTheTetrahedra)
{
    SolidMesh linear = MacNealHarderPatch(2);
    linear.SplitIntoTetrahedra(false);
    CheckPatch(linear, "4-node tetrahedra");
    SolidMesh quadratic = MacNealHarderPatch(2);
    quadratic.SplitIntoTetrahedra(true);
    CheckPatch(quadratic, "10-node tetrahedra");
}

// ---- bending and shear -------------------------------------------------------------

// A bar along X of n bricks of length 1, depth h in Y (centred on y = 0) and
// width b in Z (0..b), one brick over the section.
SolidMesh Bar(int n, double h, double b, int option)
{
    SolidMesh m;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= 1; ++j) {
            for (int k = 0; k <= 1; ++k) {
                m.AddNode({double(i), (j - 0.5) * h, k * b});
            }
        }
    }
    auto node = [](int i, int j, int k) { return 1 + 4 * i + 2 * j + k; };
    for (int i = 0; i < n; ++i) {
        m.AddHexahedron([&](int r, int s, int t) { return node(i + r, s, t); }, option);
    }
    return m;
}

TEST(SolidChain, IncompatibleModeBrickInPureBending)
{
    // Source: pure bending of a prismatic bar (Timoshenko and Goodier, Theory
    // of Elasticity, 102): a couple M about Z gives sigma-x = -M y / I, every
    // other stress 0, and v(L) - v(0) = M L^2 / (2 E I) along any fibre. The
    // incompatible modes hold the field exactly on rectangular bricks. The
    // root restrains u over its face, v at one node and w along z = 0, which
    // leaves the Poisson contraction free. The couple: -+M/(2h) on the four
    // end nodes (the consistent loads of the linear stress). Tolerance 1E-4.
    const int n = 4;
    const double h = 0.5, b = 0.4, E = 1e6, nu = 0.3, M = 10;
    const double I = b * h * h * h / 12;
    const SolidMesh m = Bar(n, h, b, 0);
    const std::vector<std::string> rest{"REST,1,1,1,1,0,0,0", "REST,2,1,0,0,0,0,0", "REST,3,1,0,1,0,0,0",
                                        "REST,4,1,0,0,0,0,0"};
    const std::string f = Num(M / (2 * h));
    const int tip = 1 + 4 * n;
    std::vector<std::string> loads{"LCASE,1", "LDESC,End couple"};
    for (int j = 0; j <= 1; ++j) {
        for (int k = 0; k <= 1; ++k) {
            loads.push_back("NF," + std::to_string(tip + 2 * j + k) + "," + (j == 1 ? "-" : "") + f +
                            ",0,0,0,0,0,0");
        }
    }
    loads.push_back("END OF FILE");
    Chain chain("bending");
    const ProgramOutput solved = chain.RunModel(m.Definition("bending", E, nu, rest), TextOf(loads));
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
    const result_testing::ResultFile r = chain.Result("1");
    const double deflection = M * n * n / (2 * E * I);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(r.Disp(tip + c, 2) - r.Disp(1 + c, 2), deflection, 1e-4 * deflection) << c;
    }
    const double top = M * (h / 2) / I;
    for (int e = 1; e <= n; ++e) {
        const result_testing::StressBlock& s = r.Stress(e);
        const std::vector<int>& nodes = m.element[std::size_t(e - 1)].nodes;
        for (int k = 1; k <= 8; ++k) {
            const double y = m.At(nodes[std::size_t(k - 1)])[1];
            EXPECT_NEAR(s.At(k, 1), y > 0 ? -top : top, 1e-4 * top) << "element " << e << " node " << k;
            for (int c = 2; c <= 6; ++c) {
                EXPECT_NEAR(s.At(k, c), 0.0, 1e-4 * top) << "element " << e << " node " << k << " c " << c;
            }
        }
    }
}

// A cantilever along X, L = 10, square section 1 x 1 of 2 x 2 bricks per
// unit length, clamped at x = 0, under a tip shear P in Y shared by the end
// face's nodes. Source: Timoshenko beam, v(L) = P L^3 / (3 E I) + P L /
// (k G A) with k = 10 (1 + nu) / (12 + 11 nu) for a rectangle (Cowper,
// "The shear coefficient in Timoshenko's beam theory", 1966). Tolerance 3 %
// on the mean deflection of the end face.
void CheckCantilever(SolidMesh m, bool tetrahedra)
{
    const TipShearCantilever bar;
    if (tetrahedra) {
        m.SplitIntoTetrahedra(true);
    }
    const double expected = bar.BeamTheoryTip();
    EXPECT_NEAR(bar.MeanTipDeflection(m), expected, 0.03 * expected)
        << (tetrahedra ? "10-node tetrahedra" : "incompatible bricks");
}

SolidMesh Beam10(int option)
{
    const int n = 10, div = 2;
    SolidMesh m;
    auto node = [&](int i, int j, int k) { return 1 + i * (div + 1) * (div + 1) + j * (div + 1) + k; };
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= div; ++j) {
            for (int k = 0; k <= div; ++k) {
                m.AddNode({double(i), double(j) / div - 0.5, double(k) / div});
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < div; ++j) {
            for (int k = 0; k < div; ++k) {
                m.AddHexahedron([&](int r, int s, int t) { return node(i + r, j + s, k + t); }, option);
            }
        }
    }
    return m;
}

TEST(SolidChain, CantileversUnderTipShear)
{
    CheckCantilever(Beam10(0), false);
    CheckCantilever(Beam10(2), true);
}

}  // namespace

namespace {

// ---- mixed models and the order of processing ----------------------------------------

// The bending bar of four bricks, the first and third of the incompatible-
// mode form (option 0), the others of the selective form (option 2).
SolidMesh MixedBar()
{
    SolidMesh m = Bar(4, 0.5, 0.4, 0);
    m.element[1].option = 2;
    m.element[3].option = 2;
    return m;
}

const std::vector<std::string> kBarRestraints{"REST,1,1,1,1,0,0,0", "REST,2,1,0,0,0,0,0",
                                              "REST,3,1,0,1,0,0,0", "REST,4,1,0,0,0,0,0"};

std::string BarLoads()
{
    return TextOf({"LCASE,1", "LDESC,End load", "NF,17,0,1,0,0,0,0,0", "NF,18,0,1,0,0,0,0,0",
                   "NF,19,0.5,1,0,0,0,0,0", "NF,20,0,1,0.25,0,0,0,0", "END OF FILE"});
}

void ExpectSameSolids(const result_testing::ResultFile& a, const result_testing::ResultFile& b, int nodes,
                      int elements, double rel)
{
    for (int n = 1; n <= nodes; ++n) {
        for (int k = 1; k <= 3; ++k) {
            EXPECT_NEAR(a.Disp(n, k), b.Disp(n, k), rel * std::fabs(a.Disp(n, k)) + 1e-12) << n << " " << k;
        }
    }
    for (int e = 1; e <= elements; ++e) {
        for (int k = 1; k <= 8; ++k) {
            for (int c = 1; c <= 6; ++c) {
                const double x = a.Stress(e).At(k, c);
                EXPECT_NEAR(b.Stress(e).At(k, c), x, rel * 100 + rel * std::fabs(x))
                    << e << " " << k << " " << c;
            }
        }
    }
}

TEST(SolidChain, SolidsGiveTheSameResultsBesideABeamAndInAnyProcessingOrder)
{
    // The same solids solved with three freedoms per node, then with six
    // (an unloaded cantilever beam elsewhere in the model), then again with
    // the order of processing shuffled so that the two incompatible-mode
    // bricks lie apart and last-but-one first: each element reads its own
    // condensation group back. Tolerance 1E-5 relative (single precision on
    // file).
    const SolidMesh m = MixedBar();
    Chain alone("alone");
    const ProgramOutput a = alone.RunModel(m.Definition("alone", 1e6, 0.3, kBarRestraints), BarLoads());
    ASSERT_EQ(a.status, 0) << a.out << a.err;
    ASSERT_NE(a.out.find("NDOFN           3"), std::string::npos) << a.out;
    const result_testing::ResultFile ra = alone.Result("1");

    Chain mixed("mixed");
    std::vector<std::string> rest = kBarRestraints;
    rest.push_back("REST,21,1,1,1,1,1,1");
    SolidMesh withBeam = m;
    withBeam.AddNode({0, 5, 0});
    withBeam.AddNode({2, 5, 0});
    const ProgramOutput b = mixed.RunModel(
        withBeam.Definition("mixed", 1e6, 0.3, rest, {"E,5,21,22,0,0,1,1,0,0,0,1"}), BarLoads());
    ASSERT_EQ(b.status, 0) << b.out << b.err;
    ASSERT_NE(b.out.find("NDOFN           6"), std::string::npos) << b.out;
    ExpectSameSolids(ra, mixed.Result("1"), 20, 4, 1e-5);

    // Processing order 3, 2, 4, 1: the option-0 bricks 1 and 3 far apart and
    // reversed.
    Chain::WriteText(alone.ModelFile(".XRE"), "1 3 1\r\n2 2 2\r\n3 4 3\r\n4 1 4\r\n");
    const ProgramOutput c = alone.Solve();
    ASSERT_EQ(c.status, 0) << c.out << c.err;
    ExpectSameSolids(ra, alone.Result("1"), 20, 4, 1e-5);
}

TEST(SolidChain, LoadOnAMidEdgeNodeOfTetrahedraReachesTheFront)
{
    // One 10-node tetrahedron standing on its face z = 0; node 10 (edge 3-4)
    // and node 9 (edge 2-4) stand in slots 10 and 9 of the only element that
    // holds them. A load on node 10 is carried: the reactions balance it.
    // Node 11 belongs to no element: its load is named as not applied by
    // the merge and the preparation, which passes it on to nothing.
    SolidMesh m;
    for (const Point& p : std::vector<Point>{{0, 0, 0},
                                             {1, 0, 0},
                                             {0, 1, 0},
                                             {0, 0, 1},
                                             {.5, 0, 0},
                                             {.5, .5, 0},
                                             {0, .5, 0},
                                             {0, 0, .5},
                                             {.5, 0, .5},
                                             {0, .5, .5},
                                             {3, 3, 3}}) {
        m.AddNode(p);
    }
    m.element.push_back({71, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0});
    std::vector<std::string> rest;
    for (int n : {1, 2, 3, 5, 6, 7, 11}) {
        rest.push_back("REST," + std::to_string(n) + ",1,1,1,1,1,1");
    }
    Chain chain("midedge");
    ASSERT_EQ(chain.Define(m.Definition("midedge", 1e6, 0.25, rest)).status, 0);
    const ProgramOutput added =
        chain.AddCase(1,
                      TextOf({"LCASE,1", "LDESC,Mid-edge load", "NF,10,0,0,-100,0,0,0,0",
                              "NF,11,0,0,-5,0,0,0,0", "END OF FILE"}),
                      "Verification load");
    EXPECT_EQ(added.status, common::kLoadsNotAppliedStatus) << added.out << added.err;
    const std::string why = "node 11 is held by no element or couple";
    EXPECT_NE((added.out + added.err).find(why), std::string::npos) << added.out << added.err;
    const ProgramOutput prepared = chain.Prepare("1");
    EXPECT_EQ(prepared.status, common::kLoadsNotAppliedStatus) << prepared.out << prepared.err;
    EXPECT_NE(testing_support::TempFolder::Read(chain.ModelFile(".LOG"))
                  .find("Not Applied: NF,11,0,0,-5,0,0,0,0 - " + why),
              std::string::npos);
    const ProgramOutput r = chain.Solve();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("NOT APPLIED"), std::string::npos) << r.out;
    const result_testing::ResultFile res = chain.Result("1");
    EXPECT_LT(res.Disp(10, 3), 0.0f);
    double fz = 0;
    for (const result_testing::ReactionGroup& g : res.reactions) {
        if (g.node != 11) {
            fz += g.value[2];
        }
    }
    EXPECT_NEAR(fz, 100.0, 1e-3);
}

// ---- failures ----------------------------------------------------------------------

TEST(SolidChain, BadSolidsStopTheRunNamingTheElement)
{
    struct Case {
        const char* name;
        SolidMesh mesh;
        double nu;
        std::vector<std::string> expected;  // lines of the report, in order
    };
    // The unit cube as one hexahedron, and numbered inside out (nodes 1-4
    // exchanged with 5-8).
    SolidMesh cube;
    for (const Point& p : std::vector<Point>{{0, 0, 0},
                                             {0, 0, 1},
                                             {1, 0, 1},
                                             {1, 0, 0},
                                             {0, 1, 0},
                                             {0, 1, 1},
                                             {1, 1, 1},
                                             {1, 1, 0},
                                             {0, 0, 2}}) {
        cube.AddNode(p);
    }
    SolidMesh inside = cube;
    inside.element.push_back({70, {5, 6, 7, 8, 1, 2, 3, 4}, 0});
    SolidMesh tetra = cube;
    tetra.element.push_back({71, {1, 5, 4, 9}, 0});  // nodes 2, 3 clockwise seen from 4
    SolidMesh soft = cube;
    soft.element.push_back({70, {1, 2, 3, 4, 5, 6, 7, 8}, 2});
    SolidMesh five = cube;
    five.element.push_back({71, {1, 4, 5, 9, 2}, 0});
    const Case cases[] = {
        {"hexahedron inside out",
         inside,
         0.25,
         {" Elem           1 Fatal Error CKQM:Node Connectivity", "  "}},
        {"inverted tetrahedron",
         tetra,
         0.25,
         {" Elem           1 Fatal Error Jac3:Node Connectivity", "           1   0.0000000000000000",
          "           4   0.0000000000000000        0.0000000000000000        2.0000000000000000", "  "}},
        {"Poisson's ratio 0.5",
         soft,
         0.5,
         {" Elem           1 Fatal Error DMAT:Poisson's Ratio out of range  0.500000000"}},
        {"tetrahedron of five nodes",
         five,
         0.25,
         {" Elem           1 Fatal Error TETRA:Node Count           5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain("bad");
        const ProgramOutput r =
            chain.RunModel(c.mesh.Definition("bad", 1e6, c.nu, {"REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1"}),
                           TextOf({"LCASE,1", "LDESC,Load", "NF,4,1,0,0,0,0,0,0", "END OF FILE"}));
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        std::size_t at = 0;
        for (const std::string& line : c.expected) {
            at = r.err.find(line, at);
            EXPECT_NE(at, std::string::npos) << "missing: " << line << "\n" << r.err;
        }
        EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
        EXPECT_EQ(r.out.find("WRITING RESULTS FILES"), std::string::npos) << r.out;
    }
}

}  // namespace
