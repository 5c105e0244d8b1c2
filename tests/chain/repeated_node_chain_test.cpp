// Elements whose node list repeats a node, through the whole chain: a wedge
// given as an eight-node solid and a triangle given as a four-node plane,
// membrane or shell element solve to the figures of the shape they describe,
// against closed-form answers and against the same mesh given as true
// three-node triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "chain_fixture.h"
#include "plane_mesh.h"
#include "solid_cantilever.h"
#include "solid_mesh.h"

namespace {

using namespace chain_testing;

// The positions of a node list that repeat an earlier one ("3=4 7=8").
std::string Repeats(const std::vector<int>& nodes)
{
    std::string out;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            if (nodes[i] == nodes[j]) {
                out += (out.empty() ? "" : " ") + std::to_string(i + 1) + "=" + std::to_string(j + 1);
            }
        }
    }
    return out;
}

// ---- wedges as eight-node solids ----------------------------------------------------

// A bar along X of n slices of length 1 over the section [-h/2, h/2] x [0, b]
// cut into div x div cells, each cell split along its diagonal into two
// triangles, each triangle swept over a slice into a wedge written as an
// eight-node solid. The wedge's two triangles become two opposite faces of the
// hexahedron (the faces across natural direction `sweep`, 0 r, 1 s, 2 t) and
// the side of those faces numbered `edge` (0..3) collapses to one node.
struct WedgePattern {
    int sweep;
    int edge;
};

SolidMesh WedgeBar(int n, double h, double b, int div, const WedgePattern& w, int option, double slice = 1)
{
    SolidMesh m;
    auto id = [&](int i, int j, int k) { return 1 + i * (div + 1) * (div + 1) + j * (div + 1) + k; };
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= div; ++j) {
            for (int k = 0; k <= div; ++k) {
                m.AddNode({i * slice, (double(j) / div - 0.5) * h, double(k) / div * b});
            }
        }
    }
    // The corners of a face in cyclic order by its two natural co-ordinates.
    static constexpr int kU[4] = {0, 0, 1, 1};
    static constexpr int kV[4] = {0, 1, 1, 0};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < div; ++j) {
            for (int k = 0; k < div; ++k) {
                const std::array<std::array<int, 2>, 4> cell{
                    {{j, k}, {j + 1, k}, {j + 1, k + 1}, {j, k + 1}}};
                for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                    // The four face corners: the triangle with corner
                    // `edge` and the one after it (cyclically) one node.
                    static constexpr int kTake[4][4] = {
                        {0, 0, 1, 2}, {0, 1, 1, 2}, {0, 1, 2, 2}, {0, 1, 2, 0}};
                    std::array<std::array<int, 2>, 4> face;
                    for (int c = 0; c < 4; ++c) {
                        face[std::size_t(c)] = cell[std::size_t(tri[std::size_t(kTake[w.edge][c])])];
                    }
                    m.AddHexahedron(
                        [&](int r, int s, int tt) {
                            const int nat[3] = {r, s, tt};
                            const int layer = nat[w.sweep];
                            const int u = nat[(w.sweep + 1) % 3], v = nat[(w.sweep + 2) % 3];
                            int c = 0;
                            while (kU[c] != u || kV[c] != v) {
                                ++c;
                            }
                            const auto& jk = face[std::size_t(c)];
                            return id(i + layer, jk[0], jk[1]);
                        },
                        option);
                }
            }
        }
    }
    return m;
}

// Every way a wedge lies in a hexahedron: its triangles across each natural
// direction, each side of them collapsed.
std::vector<WedgePattern> AllWedgePatterns()
{
    std::vector<WedgePattern> out;
    for (int sweep = 0; sweep < 3; ++sweep) {
        for (int edge = 0; edge < 4; ++edge) {
            out.push_back({sweep, edge});
        }
    }
    return out;
}

// Source: uniform tension of a prismatic bar (any strength of materials
// text): u(L) = P L / (E A), sigma-x = P / A everywhere, with the root held
// only along X (and against rigid motion), so that the section contracts
// freely. Every element that passes the patch test holds this field exactly;
// a wedge is a linear element. The end load is shared among the end face's
// nodes as the consistent loads of its triangles (a third of each triangle's
// share to each corner). Tolerance 1E-4 relative.
TEST(RepeatedNodeChain, WedgesInTensionHoldTheUniformField)
{
    const int n = 4, div = 1;
    const double h = 1, b = 1, E = 1e6, nu = 0.3, P = 100;
    for (int option : {0, 2}) {
        for (const WedgePattern& w : AllWedgePatterns()) {
            const SolidMesh m = WedgeBar(n, h, b, div, w, option);
            const std::string row = "option " + std::to_string(option) + ", repeated " +
                                    Repeats(m.element[0].nodes) + " / " + Repeats(m.element[1].nodes);
            SCOPED_TRACE(row);
            // Root nodes 1 (y -h/2, z 0), 2 (y -h/2, z b), 3 (y h/2, z 0), 4.
            const std::vector<std::string> rest{"REST,1,1,1,1,0,0,0", "REST,2,1,1,0,0,0,0",
                                                "REST,3,1,0,1,0,0,0", "REST,4,1,0,0,0,0,0"};
            const int tip = 1 + 4 * n;
            // The end cell cut along its diagonal 1-3 of (tip, tip+2, tip+3, tip+1):
            // the corners on the diagonal carry two thirds of a half each.
            const double corner = P / 6, diagonal = P / 3;
            std::vector<std::string> loads{"LCASE,1", "LDESC,Tension"};
            const int cellOrder[4] = {tip, tip + 2, tip + 3, tip + 1};
            for (int c = 0; c < 4; ++c) {
                const double f = c % 2 == 0 ? diagonal : corner;
                loads.push_back("NF," + std::to_string(cellOrder[c]) + "," + Num(f) + ",0,0,0,0,0,0");
            }
            loads.push_back("END OF FILE");
            Chain chain("wedges");
            const ProgramOutput solved = chain.RunModel(m.Definition("wedges", E, nu, rest), TextOf(loads));
            ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
            const result_testing::ResultFile r = chain.Result("1");
            const double stretch = P * n / (E * h * b);
            for (int node = 1; node <= int(m.node.size()); ++node) {
                const Point& p = m.At(node);
                EXPECT_NEAR(r.Disp(node, 1), stretch * p[0] / n, 1e-4 * stretch) << "node " << node;
                // The contraction about the restrained corner (y -h/2, z 0).
                const double strain = P / (E * h * b);
                EXPECT_NEAR(r.Disp(node, 2), -nu * strain * (p[1] + h / 2), 1e-4 * stretch)
                    << "node " << node;
                EXPECT_NEAR(r.Disp(node, 3), -nu * strain * p[2], 1e-4 * stretch) << "node " << node;
            }
            for (int e = 1; e <= int(m.element.size()); ++e) {
                const result_testing::StressBlock& s = r.Stress(e);
                for (int k = 1; k <= int(s.node.size()); ++k) {
                    EXPECT_NEAR(s.At(k, 1), P / (h * b), 1e-4 * P) << "element " << e << " node " << k;
                    for (int c = 2; c <= 6; ++c) {
                        EXPECT_NEAR(s.At(k, c), 0.0, 1e-4 * P)
                            << "element " << e << " node " << k << " c " << c;
                    }
                }
            }
        }
    }
}

// Source: Timoshenko beam, as the cantilever of the bricks: v(L) = P L^3 /
// (3 E I) + P L / (k G A), k = 10 (1 + nu) / (12 + 11 nu) (Cowper 1966). L =
// 10, the section 1 x 1 of 2 x 2 cells, each cell two wedges along the bar,
// clamped at x = 0, the tip shear P shared by the end face's nodes. The
// wedge is a linear element: in bending a bar of them is stiffer than the
// beam, the more so the coarser the mesh: on this mesh the plain form
// (option 2, the linear wedge) gives 0.67 of the beam's deflection, the
// incompatible-mode form (option 0) 0.82, and halving the mesh in every
// direction takes the shortfall to 0.12 and 0.06. Tolerances: the coarse
// mesh above 0.62 and 0.78 and below 1, every way the wedge lies in the
// hexahedron the same tip for the plain form (1E-4), and the halved mesh's
// shortfall under 0.4 of the coarse one (an element missing stiffness terms
// stays at -99.95 % however fine the mesh).
double WedgeCantilever(const WedgePattern& w, int option, int refine = 1)
{
    const TipShearCantilever bar;
    const SolidMesh m = WedgeBar(int(bar.L) * refine, 1, 1, 2 * refine, w, option, 1.0 / refine);
    return bar.MeanTipDeflection(m) / bar.BeamTheoryTip();
}

TEST(RepeatedNodeChain, WedgeCantileverAgainstBeamTheory)
{
    struct Row {
        int option;
        double coarseLow;  // the least share of the beam's deflection on the coarse mesh
    };
    for (const Row& row : {Row{2, 0.62}, Row{0, 0.78}}) {
        SCOPED_TRACE("option " + std::to_string(row.option));
        std::vector<double> ratios;
        for (const WedgePattern& w : AllWedgePatterns()) {
            ratios.push_back(WedgeCantilever(w, row.option));
            EXPECT_GT(ratios.back(), row.coarseLow) << "sweep " << w.sweep << " edge " << w.edge;
            EXPECT_LT(ratios.back(), 1.0) << "sweep " << w.sweep << " edge " << w.edge;
        }
        if (row.option == 2) {
            // The plain form is the linear wedge whichever way it lies.
            for (double r : ratios) {
                EXPECT_NEAR(r, ratios.front(), 1e-4);
            }
        }
        const double fine = WedgeCantilever({0, 0}, row.option, 2);
        EXPECT_LT(1 - fine, 0.4 * (1 - ratios.front()));
        EXPECT_LT(fine, 1.0);
    }
}

// ---- wedges made by the extrusion command ------------------------------------------

// Source: uniform tension, as above. Two triangles (shells of 3 nodes) over
// the unit square in the X-Y plane, extruded by the editing driver's FE-Solids
// > Extrude 2-D to 3-D one unit along Z into wedges, then saved, prepared and
// solved: the base held along Z (and against rigid motion), the top pulled
// along Z by P shared as the consistent loads of its two triangles. w(top) =
// P / (E A), u = -nu eps x, v = -nu eps y. Tolerance 1E-4 relative.
TEST(RepeatedNodeChain, ExtrudedTrianglesSolveAsWedges)
{
    const double E = 1e6, nu = 0.3, P = 100;
    SolidMesh m;
    m.AddNode({0, 0, 0});
    m.AddNode({1, 0, 0});
    m.AddNode({1, 1, 0});
    m.AddNode({0, 1, 0});
    m.element.push_back({50, {1, 2, 3}, 0});
    m.element.push_back({50, {1, 3, 4}, 0});
    Chain chain("extruded");
    const ProgramOutput defined = chain.Define(m.Definition(
        "extruded", E, nu,
        {"REST,1,1,1,1,0,0,0", "REST,2,0,1,1,0,0,0", "REST,3,0,0,1,0,0,0", "REST,4,0,0,1,0,0,0"}));
    ASSERT_EQ(defined.status, 0) << defined.err;

    std::error_code ec;
    fs::create_hard_link(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", chain.Program() / "modeledit", ec);
    if (ec) {
        fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "modeledit", chain.Program() / "modeledit", ec);
    }
    Chain::WriteText(chain.User() / "extrude.txt",
                     "method all\nform frmCOPY CopyStartLabel=5 CopyIncZ=1\nanswer ok\n"
                     "menu Extrude 2-D to 3-D- SelBy\nsave\n");
    const ProgramOutput edited = chain.Run("modeledit", {chain.ModelPath(), "extrude.txt"});
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
    EXPECT_NE(edited.out.find("ask Accept Changes"), std::string::npos) << edited.out;

    const ProgramOutput added = chain.AddCase(
        1,
        Text({"LCASE,1", "LDESC,Tension", "NF,5,0,0,33.3333333,0,0,0,0", "NF,6,0,0,16.6666667,0,0,0,0",
              "NF,7,0,0,33.3333333,0,0,0,0", "NF,8,0,0,16.6666667,0,0,0,0", "END OF FILE"}),
        "Tension");
    ASSERT_EQ(added.status, 0) << added.err;
    const ProgramOutput prepared = chain.Prepare("1");
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    const ProgramOutput solved = chain.Solve();
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;

    const result_testing::ResultFile r = chain.Result("1");
    const double strain = P / E;
    const Point at[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int n = 1; n <= 8; ++n) {
        const Point& p = at[n - 1];
        EXPECT_NEAR(r.Disp(n, 1), -nu * strain * p[0], 1e-4 * strain) << "node " << n;
        EXPECT_NEAR(r.Disp(n, 2), -nu * strain * p[1], 1e-4 * strain) << "node " << n;
        EXPECT_NEAR(r.Disp(n, 3), strain * p[2], 1e-4 * strain) << "node " << n;
    }
    for (int e = 1; e <= 2; ++e) {
        const result_testing::StressBlock& s = r.Stress(e);
        ASSERT_EQ(s.node.size(), 8u) << "element " << e;
        for (int k = 1; k <= 8; ++k) {
            EXPECT_NEAR(s.At(k, 3), P, 1e-4 * P) << "element " << e << " node " << k;
        }
    }
}

}  // namespace
