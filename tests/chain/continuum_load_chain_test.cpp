// The loads that act on continuum elements through the whole chain: the
// bundled example with its slab's self weight and face pressure, self weight
// from the case acceleration against the same load as nodal forces, and the
// face records the solver refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

#include "chain_fixture.h"
#include "common/prepared_loads.h"
#include "plane_mesh.h"
#include "solid_mesh.h"

namespace {

using namespace chain_testing;

std::array<double, 3> Totals(const Chain& chain)
{
    const std::vector<double> v =
        common::ListDirectedInput(testing_support::TempFolder::Read(chain.ModelFile(".#1"))).ReadNumbers(3);
    return {v.at(0), v.at(1), v.at(2)};
}

std::string WithoutLine(const std::string& text, const std::string& start)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.rfind(start, 0) != 0) {
            out += line;
        }
        at = end;
    }
    return out;
}

// The bundled example: solved to the end, the slab's stress block of four
// node groups of twelve values; line 1 of frame.#1 holds the totals, the
// slab's face load (5000 on its 4 x 3 face, along its normal, global Y)
// included, and the support reactions together with the forces of the two
// ground couples (13 and 15) balance them within 0.1 %.
TEST(ContinuumLoadChain, TheBundledExampleSolvesToTheEnd)
{
    const std::string mdl = ReadSource("examples/frame.mdl") + ReadSource("examples/frame_elements.mdl");
    const std::string loads = ReadSource("examples/frame.L1");
    std::array<double, 3> withFace{}, withoutFace{};
    for (const bool face : {true, false}) {
        SCOPED_TRACE(face ? "as bundled" : "without the slab's face load");
        Chain chain("frame");
        ASSERT_EQ(chain.Define(mdl).status, 0);
        ASSERT_EQ(chain.AddCase(1, face ? loads : WithoutLine(loads, "FP,"), "Self weight").status, 0);
        ASSERT_EQ(chain.Prepare("1").status, 0);
        const ProgramOutput solved = chain.Solve();
        ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        const result_testing::ResultFile res = chain.Result("1", {12});
        ASSERT_EQ(res.Stress(12).node.size(), 4u);
        for (const auto& group : res.Stress(12).node) {
            EXPECT_EQ(group.size(), 12u);
        }
        const std::array<double, 3> total = Totals(chain);
        (face ? withFace : withoutFace) = total;
        double scale = 0;
        for (double t : total) {
            scale = std::max(scale, std::fabs(t));
        }
        for (int d = 0; d < 3; ++d) {
            double support = 0;
            for (const auto& r : res.reactions) {
                support += r.value[std::size_t(d)];
            }
            // A ground couple's end-1 force is the force it takes from its
            // node; the ground pushes back with its negative.
            for (int couple : {13, 15}) {
                support -= res.Force(couple, d + 1);
            }
            EXPECT_NEAR(support, -total[std::size_t(d)], 1e-3 * scale) << "direction " << d + 1;
        }
    }
    EXPECT_NEAR(std::fabs(withFace[1] - withoutFace[1]), 5000.0 * 12, 1e-4 * 60000);
    EXPECT_NEAR(withFace[0], withoutFace[0], 1e-3);
    EXPECT_NEAR(withFace[2], withoutFace[2], 1e-3);
}

}  // namespace

namespace {

// Face records the preparation never writes, put into the prepared file by
// hand: one naming a beam, one whose load point lies outside its element's
// node list. The solver stops naming the record and the element, exit status
// 1, no result file.
TEST(ContinuumLoadChain, BadFaceRecordsStopTheRunNamingRecordAndElement)
{
    const std::string mdl =
        Text({"REFORMAT", "NAME,faces", "TITLE,Face records", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
              "N,2,1,0,0", "N,3,1,1,0", "N,4,0,1,0", "N,5,2,0,0", "REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1",
              "REST,4,1,1,1,1,1,1", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,1E-05,2E-05",
              "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "S,1,50,4,1,2,3,4,1,1,0,1",
              "E,2,2,5,0,0,1,1,0,0,0,1", "END OF DATA"});
    struct Case {
        const char* name;
        std::size_t offset;  // byte of the .1F1 file to change
        std::int16_t value;
        std::string expected;
    };
    const Case cases[] = {
        {"a face record naming a beam", 2, 2, "face load record 1 (element 2) names a line element"},
        {"a load point outside the element", 8, 9, "face load record 1 (element 1) names load point 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain("faces");
        ASSERT_EQ(chain.Define(mdl).status, 0);
        ASSERT_EQ(
            chain.AddCase(1, Text({"LCASE,1", "FP,1,2,1,100,100,100,100", "END OF FILE"}), "Faces").status,
            0);
        ASSERT_EQ(chain.Prepare("1").status, 0);
        std::string f = testing_support::TempFolder::Read(chain.ModelFile(".1F1"));
        ASSERT_GT(f.size(), c.offset + 2);
        std::int16_t count = 0;
        std::memcpy(&count, f.data(), 2);
        ASSERT_EQ(count, 1);
        std::memcpy(f.data() + c.offset, &c.value, 2);
        Chain::WriteText(chain.ModelFile(".1F1"), f);
        // Marked as the preparation's own, so that the solver's check of the
        // records themselves is what stops the run.
        common::MarkPreparedCase(chain.ModelPath(), "1");
        const ProgramOutput r = chain.Solve();
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
    }
}

}  // namespace

namespace {

struct ThermalKind {
    const char* name;
    int type, option;
    std::vector<Point> nodes;
    double thickness;
};

const std::vector<Point> kSquare{{1, 0, 0}, {3, 0, 0}, {3, 2, 0}, {1, 2, 0}};
const std::vector<Point> kBrick{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                                {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};

// One element of each kind with its nodes at the case's ambient temperature
// 20 plus dT = 50, alpha = 1.2E-5 (the material's), E = 1E6, nu = 0.25.
std::string ThermalCase(int nodes, double ambient, double rise)
{
    std::vector<std::string> l{"LCASE,1", "LDESC,Heat", "AMBT," + SolidMesh::Num(ambient)};
    for (int n = 1; n <= nodes; ++n) {
        l.push_back("NT," + std::to_string(n) + "," + SolidMesh::Num(ambient + rise));
    }
    l.push_back("END OF FILE");
    return TextOf(l);
}

// A free body heated uniformly above the ambient temperature: it expands
// freely, alpha dT times each node's distance from the held point, with no
// stress at any node (1E-4 of E alpha dT), for every element kind. The
// axisymmetric ring grows alpha dT r from the axis; the plane-strain slice,
// held in its thickness, expands (1 + nu) alpha dT in its plane and carries
// sigma-z = -E alpha dT.
TEST(ContinuumLoadChain, AFreeBodyHeatedUniformlyExpandsWithoutStress)
{
    const double alpha = 1.2e-5, dT = 50, E = 1e6, nu = 0.25;
    const ThermalKind kinds[] = {
        {"plane stress quadrilateral", 30, 2, kSquare, 0.1},
        {"plane strain quadrilateral", 30, 2, kSquare, 0.0},
        {"axisymmetric quadrilateral", 40, 2, kSquare, 0.1},
        {"shell", 50, 1, kSquare, 0.1},
        {"membrane triangle", 60, 1, {kSquare[0], kSquare[1], kSquare[2]}, 0.1},
        {"hexahedron", 70, 2, kBrick, 1},
        {"tetrahedron", 71, 0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1},
    };
    for (const ThermalKind& k : kinds) {
        SCOPED_TRACE(k.name);
        SolidMesh m;
        for (const Point& p : k.nodes) {
            m.AddNode(p);
        }
        std::vector<int> nodes;
        for (int n = 1; n <= int(k.nodes.size()); ++n) {
            nodes.push_back(n);
        }
        m.element.push_back({k.type, nodes, k.option});
        const bool solid = k.type >= 70;
        const bool ring = k.type == 40;
        // Node 1 held; the rigid rotations stopped at the nodes after it.
        std::vector<std::string> rest;
        const Point& o = k.nodes[0];
        for (int n = 1; n <= int(k.nodes.size()); ++n) {
            const Point& p = k.nodes[std::size_t(n - 1)];
            int f[6] = {0, 0, solid ? 0 : 1, 1, 1, 1};
            if (n == 1) {
                f[0] = ring ? 0 : 1;
                f[1] = f[2] = 1;
            }
            if (!ring && solid && n > 1 && std::fabs(p[1] - o[1]) < 1e-9 && std::fabs(p[2] - o[2]) < 1e-9) {
                f[1] = f[2] = 1;  // a node on the x line from node 1
            } else if (!ring && !solid && n == 2) {
                f[1] = 1;
            }
            std::string r = "REST," + std::to_string(n);
            for (int v : f) {
                r += "," + std::to_string(v);
            }
            rest.push_back(r);
        }
        if (solid) {
            // A node in the x-y plane of node 1 off its x line stops the
            // rotation about x.
            for (int n = 2; n <= int(k.nodes.size()); ++n) {
                const Point& p = k.nodes[std::size_t(n - 1)];
                if (std::fabs(p[2] - o[2]) < 1e-9 && std::fabs(p[1] - o[1]) > 1e-9) {
                    rest[std::size_t(n - 1)] = "REST," + std::to_string(n) + ",0,0,1,1,1,1";
                    break;
                }
            }
        }
        Chain chain("heat");
        ASSERT_NO_FATAL_FAILURE(Analyse(chain, m.Definition("heat", E, nu, rest, {}, k.thickness),
                                        ThermalCase(int(k.nodes.size()), 20, dT)));
        const result_testing::ResultFile res =
            chain.Result("1", k.type >= 50 && k.type <= 53 ? std::set<int>{1} : std::set<int>{});
        const bool strain = k.type == 30 && k.thickness == 0;
        const double strainScale = strain ? 1 + nu : 1.0;
        for (int n = 1; n <= int(k.nodes.size()); ++n) {
            const Point& p = k.nodes[std::size_t(n - 1)];
            for (int d = 0; d < (solid ? 3 : 2); ++d) {
                const double base = ring && d == 0 ? 0.0 : o[std::size_t(d)];
                const double expected = strainScale * alpha * dT * (p[std::size_t(d)] - base);
                EXPECT_NEAR(res.Disp(n, d + 1), expected, 1e-5 * alpha * dT * 3)
                    << "node " << n << " direction " << d + 1;
            }
        }
        const result_testing::StressBlock& blk = res.Stress(1);
        for (int n = 1; n <= int(blk.node.size()); ++n) {
            for (std::size_t c = 0; c < blk.node[std::size_t(n - 1)].size(); ++c) {
                const double expected = strain && c == 2 ? -E * alpha * dT : 0.0;
                EXPECT_NEAR(blk.At(n, int(c + 1)), expected, 1e-4 * E * alpha * dT)
                    << "node " << n << " column " << c + 1;
            }
        }
    }
}

// Fully restrained: sigma = -E alpha dT / (1 - nu) in plane stress, and -E
// alpha dT / (1 - 2 nu) in all three directions in plane strain and in a
// restrained solid (nu = 0.25, so that the constant 0.3 would show). At the
// ambient temperature alone nothing is thermal and nothing is stressed.
TEST(ContinuumLoadChain, ARestrainedBodyCarriesTheThermalStress)
{
    const double alpha = 1.2e-5, dT = 50, E = 1e6, nu = 0.25;
    const double eadt = E * alpha * dT;
    struct Row {
        ThermalKind kind;
        double rise;
        std::vector<double> expected;  // columns 1..3
    };
    const Row rows[] = {
        {{"plane stress", 30, 2, kSquare, 0.1}, dT, {-eadt / (1 - nu), -eadt / (1 - nu), 0}},
        {{"plane strain", 30, 2, kSquare, 0.0},
         dT,
         {-eadt / (1 - 2 * nu), -eadt / (1 - 2 * nu), -eadt / (1 - 2 * nu)}},
        {{"hexahedron", 70, 2, kBrick, 1},
         dT,
         {-eadt / (1 - 2 * nu), -eadt / (1 - 2 * nu), -eadt / (1 - 2 * nu)}},
        {{"plane stress at the ambient temperature", 30, 2, kSquare, 0.1}, 0.0, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind.name);
        SolidMesh m;
        std::vector<int> nodes;
        std::vector<std::string> rest;
        for (const Point& p : r.kind.nodes) {
            nodes.push_back(m.AddNode(p));
            rest.push_back("REST," + std::to_string(nodes.back()) + ",1,1,1,1,1,1");
        }
        m.element.push_back({r.kind.type, nodes, r.kind.option});
        Chain chain("held");
        const std::string mdl = m.Definition("held", E, nu, rest, {}, r.kind.thickness);
        const std::string loads = ThermalCase(int(nodes.size()), 20, r.rise);
        if (r.rise == 0) {
            // Temperatures at the ambient alone: the case applies no load, and
            // the preparation says so; it is solved all the same.
            ASSERT_EQ(chain.Define(mdl).status, 0);
            ASSERT_EQ(chain.AddCase(1, loads, "Verification load").status, 0);
            const ProgramOutput prepared = chain.Prepare("1");
            ASSERT_EQ(prepared.status, common::kCaseWithoutLoadStatus) << prepared.out << prepared.err;
            EXPECT_NE(prepared.err.find("Load Case 1  Applies No Load"), std::string::npos) << prepared.err;
            const ProgramOutput solved = chain.Solve();
            ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        } else {
            ASSERT_NO_FATAL_FAILURE(Analyse(chain, mdl, loads));
        }
        const result_testing::ResultFile res = chain.Result("1");
        const result_testing::StressBlock& blk = res.Stress(1);
        for (int n = 1; n <= int(blk.node.size()); ++n) {
            for (int c = 1; c <= 3; ++c) {
                EXPECT_NEAR(blk.At(n, c), r.expected[std::size_t(c - 1)], 1e-5 * eadt)
                    << "node " << n << " column " << c;
            }
        }
    }
}

}  // namespace

namespace {

// A temperature varying linearly over a free plate (plane stress, 2 x 2
// elements) leaves no stress: the exact expansion is quadratic, which the
// 8-node quadrilaterals and 6-node triangles hold, and their initial
// stresses must sit at the points the recovery takes them from. A second
// case without temperatures in the same run has no thermal element and no
// stale correction.
TEST(ContinuumLoadChain, ALinearTemperatureOverAFreePlateLeavesNoStress)
{
    const double alpha = 1.2e-5, E = 1e6;
    for (const Shape shape : {Shape::Quad8, Shape::Tri6}) {
        SCOPED_TRACE(int(shape));
        const SolidMesh m = Structured(2, 2, shape, 30, 2, [](double a, double b) {
            return std::array<double, 2>{2 * a, 1.5 * b};
        });
        std::set<int> used;
        for (const SolidElement& e : m.element) {
            used.insert(e.nodes.begin(), e.nodes.end());
        }
        std::vector<std::string> rest;
        std::vector<std::string> heat{"LCASE,1", "LDESC,Linear temperature", "AMBT,20"};
        for (int n = 1; n <= int(m.node.size()); ++n) {
            const Point& p = m.At(n);
            std::string flags = "0,0,1,1,1,1";
            if (!used.count(n) || n == 1) {
                flags = "1,1,1,1,1,1";
            } else if (std::fabs(p[1]) < 1e-9 && std::fabs(p[0] - 2) < 1e-9) {
                flags = "0,1,1,1,1,1";
            }
            rest.push_back("REST," + std::to_string(n) + "," + flags);
            // Only the nodes of the plate's elements take a temperature.
            if (used.count(n)) {
                heat.push_back("NT," + std::to_string(n) + "," + SolidMesh::Num(30 + 30 * p[0] + 20 * p[1]));
            }
        }
        heat.push_back("END OF FILE");
        Chain chain("linear");
        ASSERT_EQ(chain.Define(m.Definition("linear", E, 0.25, rest, {}, 0.1)).status, 0);
        ASSERT_EQ(chain.AddCase(1, TextOf(heat), "Heat").status, 0);
        ASSERT_EQ(chain.AddCase(2, Text({"LCASE,2", "LDESC,Nothing", "END OF FILE"}), "Nothing").status, 0);
        Chain::WriteText(chain.ModelFile(".C3"), " 2 \r\n1             1 \r\n2             1 \r\nBoth\r\n");
        // Case 2 applies no load: prepared, and the run says so.
        ASSERT_EQ(chain.Prepare("C3").status, common::kCaseWithoutLoadStatus);
        const ProgramOutput solved = chain.Solve();
        ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        const double scale = E * alpha * 100;
        for (const char* label : {"1", "2"}) {
            const result_testing::ResultFile res = chain.Result(label);
            for (std::size_t e = 0; e < m.element.size(); ++e) {
                const result_testing::StressBlock& blk = res.Stress(int(e + 1));
                for (int k = 1; k <= int(blk.node.size()); ++k) {
                    for (int c = 1; c <= 4; ++c) {
                        EXPECT_NEAR(blk.At(k, c), 0.0, 1e-4 * scale)
                            << "case " << label << " element " << e + 1 << " node " << k << " column " << c;
                    }
                }
            }
        }
    }
}

}  // namespace

namespace {

// Source: Timoshenko and Goodier, Theory of Elasticity, the rotating thin
// disc: radial displacement at the rim rho omega^2 b^3 (1 - nu) / (4 E), hoop
// stress at the centre (3 + nu) rho omega^2 b^2 / 8. A disc b = 1, 0.02
// thick, of 20 axisymmetric quadrilaterals spinning at omega = 1 (the first
// component of the case acceleration); within 1 %.
TEST(ContinuumLoadChain, ASpinningDiscOfAxisymmetricElements)
{
    const double E = 1e6, nu = 0.25, rho = 7850, b = 1, h = 0.02;
    const int count = 20;
    SolidMesh m;
    for (int i = 0; i <= count; ++i) {
        m.AddNode({b * i / count, 0, 0});
        m.AddNode({b * i / count, h, 0});
    }
    for (int i = 0; i < count; ++i) {
        m.element.push_back({40, {2 * i + 1, 2 * i + 3, 2 * i + 4, 2 * i + 2}, 2});
    }
    std::vector<std::string> rest;
    for (int n = 1; n <= int(m.node.size()); ++n) {
        const bool axis = n <= 2;
        rest.push_back("REST," + std::to_string(n) + (axis ? ",1," : ",0,") + (n == 1 ? "1" : "0") +
                       ",1,1,1,1");
    }
    Chain chain("disc");
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, m.Definition("disc", E, nu, rest, {}, 0.0),
                                    Text({"LCASE,1", "LDESC,Spin", "ACCEL,1,0,0", "END OF FILE"})));
    const result_testing::ResultFile res = chain.Result("1");
    const double rim = rho * b * b * b * (1 - nu) / (4 * E);
    EXPECT_NEAR(res.Disp(int(m.node.size()), 1), rim, 0.01 * rim);
    const double hoop = (3 + nu) * rho * b * b / 8;
    EXPECT_NEAR(res.Stress(1).At(1, 3), hoop, 0.01 * hoop);
}

}  // namespace
