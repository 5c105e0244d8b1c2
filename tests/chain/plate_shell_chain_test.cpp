// Verification models of the plates and shells through the whole chain, from
// the definition text to the displacements and surface stresses of the result
// file, against published closed forms; and their failures as the program
// reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "chain_fixture.h"
#include "plane_mesh.h"
#include "solid_mesh.h"

namespace {

using namespace chain_testing;

std::set<int> AllElements(const SolidMesh& m)
{
    std::set<int> all;
    for (std::size_t e = 0; e < m.element.size(); ++e) {
        all.insert(int(e + 1));
    }
    return all;
}

// The nodal forces q times the integral of each shape function over the
// elements of a flat mesh of straight-sided elements, along global Z:
// 4-node quadrilaterals A/4 at each corner; 8-node corners -A/12 and
// mid-sides A/3; 3-node triangles A/3; 6-node corners 0 and mid-sides A/3
// (A by the corners; exact on parallelograms and on triangles).
std::map<int, double> PressureShares(const SolidMesh& m, double q)
{
    std::map<int, double> f;
    for (const SolidElement& e : m.element) {
        const std::size_t n = e.nodes.size();
        const bool quadratic = n == 6 || n == 8;
        std::vector<int> corner;
        for (std::size_t k = 0; k < n; k += quadratic ? 2 : 1) {
            corner.push_back(e.nodes[k]);
        }
        // The area of the corner polygon, in 3-D (vector area).
        Point a{0, 0, 0};
        for (std::size_t k = 0; k < corner.size(); ++k) {
            const Point& p = m.At(corner[k]);
            const Point& r = m.At(corner[(k + 1) % corner.size()]);
            a[0] += p[1] * r[2] - p[2] * r[1];
            a[1] += p[2] * r[0] - p[0] * r[2];
            a[2] += p[0] * r[1] - p[1] * r[0];
        }
        const double A = 0.5 * std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        for (std::size_t k = 0; k < n; ++k) {
            double share = 0;
            switch (n) {
                case 4:
                    share = A / 4;
                    break;
                case 3:
                    share = A / 3;
                    break;
                case 8:
                    share = k % 2 == 0 ? -A / 12 : A / 3;
                    break;
                case 6:
                    share = k % 2 == 0 ? 0.0 : A / 3;
                    break;
                default:
                    break;
            }
            f[e.nodes[k]] += q * share;
        }
    }
    return f;
}

std::vector<std::string> NodalForces(const std::map<int, double>& fz, const char* desc)
{
    std::vector<std::string> loads{"LCASE,1", std::string("LDESC,") + desc};
    for (const auto& [n, f] : fz) {
        loads.push_back("NF," + std::to_string(n) + ",0,0," + Num(f) + ",0,0,0,0");
    }
    loads.push_back("END OF FILE");
    return loads;
}

// Restraints of each node from a rule (x, y, z) -> six flags; nodes that no
// element uses are held in full.
std::vector<std::string> Restraints(const SolidMesh& m,
                                    const std::function<std::array<int, 6>(const Point&)>& rule)
{
    std::set<int> used;
    for (const SolidElement& e : m.element) {
        used.insert(e.nodes.begin(), e.nodes.end());
    }
    std::vector<std::string> rest;
    for (int n = 1; n <= int(m.node.size()); ++n) {
        std::array<int, 6> f = used.count(n) ? rule(m.At(n)) : std::array<int, 6>{1, 1, 1, 1, 1, 1};
        if (f == std::array<int, 6>{}) {
            continue;
        }
        std::string r = "REST," + std::to_string(n);
        for (int v : f) {
            r += "," + std::to_string(v);
        }
        rest.push_back(r);
    }
    return rest;
}

bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

// ---- MacNeal-Harder plate patch -------------------------------------------------

struct PatchCase {
    const char* name;
    int type;
    Shape shape;
    int option;
};

// Source: MacNeal and Harder (1985), plate patch test: on the membrane
// patch's five elements (0.24 x 0.12), w = 1E-3 (1 + x + y + x^2 + xy +
// y^2)/2 with its rotations theta-x = dw/dy, theta-y = -dw/dx prescribed on
// the boundary; E = 1E6, nu = 0.25, t = 0.001: Mx = My = -1.111E-7, Mxy =
// -3.333E-8 everywhere, surface stresses 6 M / t^2 = -+0.667 and -+0.2 (in
// global axes), and the interior nodes on the same field. Tolerance 1E-4
// relative.
void CheckPlatePatch(const PatchCase& c)
{
    SCOPED_TRACE(c.name);
    const SolidMesh m = Elements(MembranePatch(), c.shape, c.type, c.option, [](double x, double y) {
        return Point{x, y, 0};
    });
    auto field = [](double x, double y) {
        return std::array<double, 3>{1e-3 * (1 + x + y + x * x + x * y + y * y) / 2,
                                     1e-3 * (1 + x + 2 * y) / 2, -1e-3 * (1 + 2 * x + y) / 2};
    };
    auto boundary = [](const Point& p) {
        return Near(p[0], 0) || Near(p[1], 0) || Near(p[0], 0.24) || Near(p[1], 0.12);
    };
    const std::vector<std::string> rest = Restraints(m, [&](const Point& p) {
        return boundary(p) ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{1, 1, 0, 0, 0, 1};
    });
    std::vector<std::string> loads{"LCASE,1", "LDESC,Patch displacements"};
    for (int n = 1; n <= int(m.node.size()); ++n) {
        const Point& p = m.At(n);
        if (boundary(p)) {
            const auto d = field(p[0], p[1]);
            loads.push_back("ND," + std::to_string(n) + ",0,0," + Num(d[0]) + "," + Num(d[1]) + "," +
                            Num(d[2]) + ",0");
        }
    }
    loads.push_back("END OF FILE");
    Chain chain("patch");
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, m.Definition("patch", 1e6, 0.25, rest, {}, 0.001), TextOf(loads)));
    const result_testing::ResultFile res = chain.Result("1", AllElements(m));
    for (int n = 1; n <= int(m.node.size()); ++n) {
        const auto d = field(m.At(n)[0], m.At(n)[1]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(res.Disp(n, 3 + k), d[std::size_t(k)], 1e-4 * 1e-3)
                << "node " << n << " freedom " << 3 + k;
        }
    }
    for (std::size_t e = 0; e < m.element.size(); ++e) {
        const result_testing::StressBlock& blk = res.Stress(int(e + 1));
        // The stresses are in the element's axes, local x along its side 1-2:
        // [[s, tau], [tau, s]] turned by that side's angle.
        const Point& a = m.At(FirstSide(m.element[e].nodes).first);
        const Point& b = m.At(FirstSide(m.element[e].nodes).second);
        const double th = std::atan2(b[1] - a[1], b[0] - a[0]);
        const double sx = -2.0 / 3 - 0.2 * std::sin(2 * th), sy = -2.0 / 3 + 0.2 * std::sin(2 * th);
        const double txy = -0.2 * std::cos(2 * th);
        for (int k = 1; k <= int(blk.node.size()); ++k) {
            // top (columns 1..6) and bottom (7..12)
            const double expected[12] = {sx, sy, 0, txy, 0, 0, -sx, -sy, 0, -txy, 0, 0};
            for (int col = 1; col <= 12; ++col) {
                EXPECT_NEAR(blk.At(k, col), expected[col - 1], 1e-4 * 2.0 / 3)
                    << "element " << e + 1 << " node " << k << " column " << col;
            }
        }
    }
}

TEST(PlateShellChain, PlatePatchTestOfTheThinAndType52Shells)
{
    const PatchCase cases[] = {
        {"3-node thin shells", 50, Shape::Tri3, 1},
        {"4-node thin shells", 50, Shape::Quad4, 1},
        {"type-52 shells", 52, Shape::Quad4, 1},
    };
    for (const PatchCase& c : cases) {
        CheckPlatePatch(c);
    }
}

// A four-node shell or plate that repeats a node is a triangle, which its
// bending forms cannot make of four corners: the run stops naming the element
// and the node (the same triangles as three-node shells pass the patch test
// above).
TEST(PlateShellChain, FourNodeShellsThatRepeatANodeAreRefusedNamingIt)
{
    for (const Shape shape :
         {Shape::Tri3AsQuad12, Shape::Tri3AsQuad23, Shape::Tri3AsQuad34, Shape::Tri3AsQuad41}) {
        for (const int type : {50, 51, 52}) {
            const SolidMesh m = Elements(MembranePatch(), shape, type, 1, [](double x, double y) {
                return Point{x, y, 0};
            });
            SCOPED_TRACE(std::to_string(type) + ": " + std::to_string(m.element[0].nodes[0]) + " " +
                         std::to_string(m.element[0].nodes[1]) + " " + std::to_string(m.element[0].nodes[2]) +
                         " " + std::to_string(m.element[0].nodes[3]));
            const std::vector<std::string> rest = Restraints(m, [](const Point& p) {
                return Near(p[0], 0) ? std::array<int, 6>{1, 1, 1, 1, 1, 1}
                                     : std::array<int, 6>{1, 1, 0, 0, 0, 1};
            });
            Chain chain("patch");
            const ProgramOutput r =
                chain.RunModel(m.Definition("patch", 1e6, 0.25, rest, {}, 0.001),
                               TextOf({"LCASE,1", "LDESC,Load", "NF,3,0,0,-1,0,0,0,0", "END OF FILE"}));
            EXPECT_NE(r.status, 0);
            int repeated = 0;
            for (std::size_t a = 0; a < 4; ++a) {
                for (std::size_t b = a + 1; b < 4; ++b) {
                    if (m.element[0].nodes[a] == m.element[0].nodes[b]) {
                        repeated = m.element[0].nodes[a];
                    }
                }
            }
            EXPECT_NE(
                (r.out + r.err)
                    .find("Fatal Error Shell:Node " + std::to_string(repeated) +
                          " repeated (a 4-node shell or plate that repeats a node is a triangle: give it "
                          "as a 3-node element)"),
                std::string::npos)
                << r.out << r.err;
            EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
        }
    }
}

// ---- square plate under uniform pressure -----------------------------------------

struct PlateRun {
    double w = 0;       // centre deflection
    double moment = 0;  // centre Mx from the surface stresses
    double top = 0, bottom = 0;
};

enum class Support { Simple, HardSimple, Clamped };

// A quarter of the square plate a = 1 (symmetry on x = 0.5 and y = 0.5), m x
// m elements of the shape, the pressure q = 1 as nodal forces, D = E t^3 /
// (12 (1 - nu^2)) with nu = 0.3.
PlateRun SquarePlate(Shape shape, int type, int option, int m, double t, double E, Support support)
{
    const SolidMesh mesh = Structured(m, m, shape, type, option, [](double a, double b) {
        return std::array<double, 2>{0.5 * a, 0.5 * b};
    });
    const std::vector<std::string> rest = Restraints(mesh, [&](const Point& p) {
        std::array<int, 6> f{1, 1, 0, 0, 0, 1};
        const bool x0 = Near(p[0], 0), y0 = Near(p[1], 0);
        if (x0 || y0) {
            f[2] = 1;
        }
        // theta-x = dw/dy vanishes along an edge x = 0 held in w (hard
        // support), theta-y along y = 0; a clamped edge holds both.
        if ((x0 && support != Support::Simple) || (y0 && support == Support::Clamped) || Near(p[1], 0.5)) {
            f[3] = 1;
        }
        if ((y0 && support != Support::Simple) || (x0 && support == Support::Clamped) || Near(p[0], 0.5)) {
            f[4] = 1;
        }
        return f;
    });
    Chain chain("plate");
    PlateRun r;
    Analyse(chain, mesh.Definition("plate", E, 0.3, rest, {}, t),
            TextOf(NodalForces(PressureShares(mesh, 1.0), "Uniform pressure")));
    if (::testing::Test::HasFatalFailure()) {
        return r;
    }
    const result_testing::ResultFile res = chain.Result("1", AllElements(mesh));
    const int centre = int(mesh.node.size());  // the last grid node is (0.5, 0.5)
    r.w = res.Disp(centre, 3);
    for (std::size_t e = 0; e < mesh.element.size(); ++e) {
        const std::vector<int>& nodes = mesh.element[e].nodes;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            if (nodes[k] == centre) {
                const result_testing::StressBlock& blk = res.Stress(int(e + 1));
                r.top = blk.At(int(k + 1), 1);
                r.bottom = blk.At(int(k + 1), 7);
                r.moment = (r.bottom - r.top) / 2 * t * t / 6;
            }
        }
    }
    return r;
}

struct PlateCase {
    const char* name;
    Shape shape;
    int type, option;
};

// Source: Timoshenko and Woinowsky-Krieger, Theory of Plates and Shells,
// tables 8 and 35: simply supported square plate under uniform pressure, nu =
// 0.3: centre deflection 0.00406 q a^4 / D, centre moment 0.0479 q a^2;
// thin, a/t = 100. The error falls from 4 x 4 to 16 x 16 elements on the
// whole plate and is within 1.5 % (deflection) and 3 % (moment) at 16 x 16.
// Top and bottom stresses at the centre are -+6 M / t^2.
TEST(PlateShellChain, SimplySupportedThinPlate)
{
    const double t = 0.01, E = 1.092e6;  // D = 0.1
    const double D = E * t * t * t / (12 * (1 - 0.09));
    const double w0 = 0.004062 / D, m0 = 0.0479;
    const PlateCase cases[] = {
        {"3-node thin shells", Shape::Tri3, 50, 1},   {"4-node thin shells", Shape::Quad4, 50, 1},
        {"8-node shells", Shape::Quad8, 50, 1},       {"4-node thick plates", Shape::Quad4, 51, 1},
        {"8-node thick plates", Shape::Quad8, 51, 1}, {"type-52 shells", Shape::Quad4, 52, 1},
    };
    for (const PlateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlateRun coarse = SquarePlate(c.shape, c.type, c.option, 2, t, E, Support::Simple);
        const PlateRun fine = SquarePlate(c.shape, c.type, c.option, 8, t, E, Support::Simple);
        EXPECT_LT(std::fabs(fine.w - w0), std::fabs(coarse.w - w0));
        EXPECT_NEAR(fine.w, w0, 0.015 * w0);
        // Under the upward pressure the centre's moment is negative in the
        // program's sign convention (top in tension).
        EXPECT_NEAR(-fine.moment, m0, 0.03 * m0);
        EXPECT_NEAR(fine.top, -fine.bottom, 1e-4 * std::fabs(fine.bottom));
    }
}

// Source: Timoshenko and Woinowsky-Krieger, table 35: the clamped square
// plate, centre deflection 0.00126 q a^4 / D; at 16 x 16 within 1.5 % for
// the 4-node thin shells and 3 % for the 3-node ones (2.1 % with every
// diagonal one way).
TEST(PlateShellChain, ClampedThinPlate)
{
    const double t = 0.01, E = 1.092e6;
    const double w0 = 0.00126 / 0.1;
    EXPECT_NEAR(SquarePlate(Shape::Tri3, 50, 1, 8, t, E, Support::Clamped).w, w0, 0.03 * w0);
    EXPECT_NEAR(SquarePlate(Shape::Quad4, 50, 1, 8, t, E, Support::Clamped).w, w0, 0.015 * w0);
}

// Source: the thick simply supported square plate (hard support), a/t = 10,
// shear factor 5/6: centre deflection 0.00427 q a^4 / D (Reissner-Mindlin
// series solution, e.g. Hughes, The Finite Element Method, 5.8); within 2 %
// at 16 x 16 for the quadrilaterals, 3 % for the 6-node triangles. The
// 3-node triangle, whose one point carries the shear in full, is still 5.4 %
// stiff at 16 x 16: it is held to 6 % and to an error that falls with the
// mesh.
TEST(PlateShellChain, ThickSimplySupportedPlate)
{
    const double t = 0.1, E = 1092.0;  // D = 0.1
    const double w0 = 0.00427 / 0.1;
    struct Row {
        PlateCase c;
        double tolerance;
    };
    const Row rows[] = {
        {{"3-node thick plates", Shape::Tri3, 51, 1}, 0.06},
        {{"6-node thick plates", Shape::Tri6, 51, 1}, 0.03},
        {{"4-node thick plates", Shape::Quad4, 51, 1}, 0.02},
        {{"8-node thick plates", Shape::Quad8, 51, 1}, 0.02},
        {{"type-52 shells", Shape::Quad4, 52, 1}, 0.02},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.c.name);
        const double fine = SquarePlate(r.c.shape, r.c.type, r.c.option, 8, t, E, Support::HardSimple).w;
        EXPECT_NEAR(fine, w0, r.tolerance * w0);
        if (r.c.shape == Shape::Tri3) {
            const double coarse =
                SquarePlate(r.c.shape, r.c.type, r.c.option, 4, t, E, Support::HardSimple).w;
            EXPECT_LT(std::fabs(fine - w0), std::fabs(coarse - w0));
        }
    }
}

}  // namespace

namespace {

// A thin shell whose centre lies outside one of its sides (re-entrant: a
// sub-triangle turns clockwise), a re-entrant type-52 shell, a shell without
// thickness and a type-52 shell of eight nodes: each stops the run with a
// message naming the element, exit status 1 and no result file. (In space
// every numbering runs anticlockwise about the element's own normal.)
TEST(PlateShellChain, BadShellsStopTheRunNamingTheElement)
{
    struct Case {
        const char* name;
        int type;
        std::vector<Point> nodes;
        double thickness;
        std::string expected;
    };
    const std::vector<Point> reentrant{{0, 0, 0}, {5.7, 0.5, 0}, {-1.1, 5.9, 0}, {-1.0, 5.9, 0}};
    const std::vector<Point> arrow{{0, 0, 0}, {4, 0, 0}, {0.5, 0.5, 0}, {0, 4, 0}};
    const std::vector<Point> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Point> square8{{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 0.5, 0},
                                     {1, 1, 0}, {0.5, 1, 0}, {0, 1, 0}, {0, 0.5, 0}};
    const Case cases[] = {
        {"re-entrant thin shell", 50, reentrant, 0.1,
         " Elem           1 Fatal Error QQMAT:Node Connectivity"},
        {"re-entrant type-52 shell", 52, arrow, 0.1, " Elem           1 Fatal Error Jac2:Node Connectivity"},
        {"shell without thickness", 50, square, 0.0,
         " Elem           1 Fatal Error Shell:Thickness not positive"},
        {"8-node type-52 shell", 52, square8, 0.1,
         " Elem           1 Fatal Error SHELL52:Node Count           8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidMesh m;
        for (const Point& p : c.nodes) {
            m.AddNode(p);
        }
        std::vector<int> nodes;
        for (int k = 1; k <= int(c.nodes.size()); ++k) {
            nodes.push_back(k);
        }
        m.element.push_back({c.type, nodes, 1});
        Chain chain("bad");
        const ProgramOutput r = chain.RunModel(
            m.Definition("bad", 1e6, 0.3, {"REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1"}, {}, c.thickness),
            TextOf({"LCASE,1", "LDESC,Load", "NF,3,0,0,1,0,0,0,0", "END OF FILE"}));
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
    }
}

}  // namespace

namespace {

// The definition text with `fields` (offset, CO value) added to every
// element record.
std::string WithElementFields(std::string text, const std::string& fields)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        std::string line = text.substr(at, end - at);
        if (line.rfind("S,", 0) == 0) {
            line += fields;
        }
        out += line + "\r\n";
        at = end + 2;
    }
    return out;
}

// Source: Scordelis-Lo roof (MacNeal and Harder 1985): R = 25, L = 50, an
// 80 degree arc, t = 0.25, E = 4.32E8, nu = 0, weight 90 per unit area, rigid
// diaphragms at the curved ends, free straight edges: vertical displacement
// at the middle of the free edge 0.3024. A quarter of the roof, 16 x 16, the
// weight as nodal forces; within 3 %.
TEST(PlateShellChain, ScordelisLoRoof)
{
    const double R = 25, deg = std::numbers::pi / 180;
    for (const int type : {50, 52}) {
        SCOPED_TRACE(type);
        SolidMesh m = Structured(16, 16, Shape::Quad4, type, 1, [&](double a, double b) {
            return std::array<double, 2>{25 * a, 40 * deg * b};
        });
        for (Point& p : m.node) {
            p = {p[0], R * std::sin(p[1]), R * std::cos(p[1])};
        }
        const std::vector<std::string> rest = Restraints(m, [&](const Point& p) {
            std::array<int, 6> f{};
            if (Near(p[0], 0)) {  // the diaphragm: rigid in its plane
                f[1] = f[2] = 1;
            }
            if (Near(p[0], 25)) {  // mid-span symmetry
                f[0] = f[4] = f[5] = 1;
            }
            if (Near(p[1], 0)) {  // the crown's symmetry
                f[1] = f[3] = f[5] = 1;
            }
            return f;
        });
        Chain chain("roof");
        ASSERT_NO_FATAL_FAILURE(Analyse(chain, m.Definition("roof", 4.32e8, 0.0, rest, {}, 0.25),
                                        TextOf(NodalForces(PressureShares(m, -90), "Self weight"))));
        const result_testing::ResultFile res = chain.Result("1", AllElements(m));
        EXPECT_NEAR(res.Disp(int(m.node.size()), 3), -0.3024, 0.03 * 0.3024);
    }
}

// Source: beam theory (Timoshenko, Strength of Materials): a strip of shells
// L = 10, b = 1, t = 0.1, nu = 0, clamped at x = 0, whose mid-surface lies e
// = 0.05 from its node line, under an axial force F = 1 at its tip nodes,
// bends under the moment F e: tip deflection F e L^2 / (2 E I), rotation F e
// L / (E I), surface stresses F / (b t) -+ 6 F e / (b t^2). Tolerance 1E-4
// relative.
TEST(PlateShellChain, OffsetShellsBendUnderAnAxialForce)
{
    const double L = 10, b = 1, t = 0.1, e = 0.05, E = 1e6, F = 1;
    const double EI = E * b * t * t * t / 12;
    const SolidMesh m = Structured(10, 1, Shape::Quad4, 50, 1, [&](double x, double y) {
        return std::array<double, 2>{L * x, b * y};
    });
    const std::vector<std::string> rest = Restraints(m, [&](const Point& p) {
        return Near(p[0], 0) ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{0, 0, 0, 0, 0, 1};
    });
    const int tip1 = int(m.node.size()) - 1, tip2 = int(m.node.size());
    Chain chain("strip");
    ASSERT_NO_FATAL_FAILURE(
        Analyse(chain, WithElementFields(m.Definition("strip", E, 0.0, rest, {}, t), "," + Num(e) + ",0"),
                TextOf({"LCASE,1", "LDESC,Axial force",
                        "NF," + std::to_string(tip1) + "," + Num(F / 2) + ",0,0,0,0,0,0",
                        "NF," + std::to_string(tip2) + "," + Num(F / 2) + ",0,0,0,0,0,0", "END OF FILE"})));
    const result_testing::ResultFile res = chain.Result("1", AllElements(m));
    const double w = F * e * L * L / (2 * EI), theta = F * e * L / EI;
    EXPECT_NEAR(std::fabs(res.Disp(tip2, 3)), w, 1e-4 * w);
    EXPECT_NEAR(std::fabs(res.Disp(tip2, 5)), theta, 1e-4 * theta);
    EXPECT_NEAR(res.Disp(tip1, 3), res.Disp(tip2, 3), 1e-6 * w);
    const double axial = F / (b * t), bending = 6 * F * e / (b * t * t);
    for (std::size_t el = 0; el < m.element.size(); ++el) {
        const result_testing::StressBlock& blk = res.Stress(int(el + 1));
        for (int k = 1; k <= 4; ++k) {
            const double top = blk.At(k, 1), bottom = blk.At(k, 7);
            EXPECT_NEAR(std::max(top, bottom), axial + bending, 1e-4 * bending) << el + 1 << " " << k;
            EXPECT_NEAR(std::min(top, bottom), axial - bending, 1e-4 * bending) << el + 1 << " " << k;
        }
    }
}

// A free plate on an elastic foundation (a CO value naming the real-constant
// set whose first value is the modulus k = 1000) under a uniform pressure q
// = 1 as nodal forces settles rigidly, w = q / k at every node, with the
// contact pressure sigma-z = q at every node, top and bottom.
TEST(PlateShellChain, PlateOnAnElasticFoundationSettlesUniformly)
{
    for (const Shape shape : {Shape::Quad4, Shape::Tri3}) {
        SCOPED_TRACE(shape == Shape::Quad4 ? "4-node shells" : "3-node shells");
        const SolidMesh m = Structured(4, 4, shape, 50, 1, [](double x, double y) {
            return std::array<double, 2>{x, y};
        });
        const std::vector<std::string> rest =
            Restraints(m, [](const Point&) { return std::array<int, 6>{1, 1, 0, 0, 0, 1}; });
        Chain chain("raft");
        ASSERT_NO_FATAL_FAILURE(Analyse(
            chain, WithElementFields(m.Definition("raft", 1e6, 0.3, rest, {"RC,1,1000"}, 0.1), ",0,1"),
            TextOf(NodalForces(PressureShares(m, 1.0), "Pressure"))));
        const result_testing::ResultFile res = chain.Result("1", AllElements(m));
        for (int n = 1; n <= int(m.node.size()); ++n) {
            EXPECT_NEAR(res.Disp(n, 3), 1e-3, 1e-8) << n;
        }
        for (std::size_t el = 0; el < m.element.size(); ++el) {
            const result_testing::StressBlock& blk = res.Stress(int(el + 1));
            for (int k = 1; k <= int(blk.node.size()); ++k) {
                EXPECT_NEAR(std::fabs(blk.At(k, 3)), 1.0, 1e-5) << el + 1 << " " << k;
                EXPECT_NEAR(std::fabs(blk.At(k, 9)), 1.0, 1e-5) << el + 1 << " " << k;
            }
        }
    }
}

// Source: Timoshenko and Woinowsky-Krieger, Theory of Plates and Shells,
// 10.75 (a simply supported plate under lateral load and in-plane
// compression): the centre deflection is the series over odd m, n of 16 q /
// (pi^6 D m n) sin(m pi/2) sin(n pi/2) / ((m^2 + n^2)^2 - N a^2 m^2 / (pi^2
// D)). The square plate a = 1 (a quarter, 8 x 8 thin shells) under N = half
// its critical load 4 pi^2 D / a^2 and q = 1E-3, P-delta on; within 5 %.
// The member-force file holds t times each shell's mean membrane stresses.
TEST(PlateShellChain, CompressedPlateUnderPressureWithPDelta)
{
    const double t = 0.01, E = 1.092e6, D = 0.1, q = 1e-3, a = 1, pi = std::numbers::pi;
    const double N = 0.5 * 4 * pi * pi * D;
    double series = 0;
    for (int mm = 1; mm < 80; mm += 2) {
        for (int nn = 1; nn < 80; nn += 2) {
            const double sign = ((mm + nn) / 2 - 1) % 2 == 0 ? 1 : -1;
            series += sign * 16 * q / (pi * pi * pi * pi * pi * pi * D * mm * nn) /
                      ((mm * mm + nn * nn) * (mm * mm + nn * nn) - N * a * a * mm * mm / (pi * pi * D));
        }
    }
    const int k = 8;
    const SolidMesh m = Structured(k, k, Shape::Quad4, 50, 1, [](double x, double y) {
        return std::array<double, 2>{0.5 * x, 0.5 * y};
    });
    const std::vector<std::string> rest = Restraints(m, [](const Point& p) {
        std::array<int, 6> f{0, 0, 0, 0, 0, 1};
        if (Near(p[0], 0) || Near(p[1], 0)) {
            f[2] = 1;
        }
        if (Near(p[0], 0.5)) {
            f[0] = f[4] = 1;
        }
        if (Near(p[1], 0.5)) {
            f[1] = f[3] = 1;
        }
        return f;
    });
    std::map<int, double> fz = PressureShares(m, q);
    std::vector<std::string> loads{"LCASE,1", "LDESC,Compression and pressure"};
    const double h = 0.5 / k;
    for (int n = 1; n <= int(m.node.size()); ++n) {
        const Point& p = m.At(n);
        const double fx = Near(p[0], 0) ? N * h * (Near(p[1], 0) || Near(p[1], 0.5) ? 0.5 : 1.0) : 0.0;
        loads.push_back("NF," + std::to_string(n) + "," + Num(fx) + ",0," + Num(fz[n]) + ",0,0,0,0");
    }
    loads.push_back("END OF FILE");
    Chain chain("buckle");
    ProgramOutput solved;
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, m.Definition("buckle", E, 0.3, rest, {}, t), TextOf(loads),
                                    "1\r\n0\r\n1E-05\r\n30\r\n", &solved));
    EXPECT_NE(solved.out.find("Iteration No"), std::string::npos) << solved.out;
    const result_testing::ResultFile res = chain.Result("1", AllElements(m));
    const double w = res.Disp(int(m.node.size()), 3);
    EXPECT_NEAR(w, series, 0.05 * series);
    const std::string raf = testing_support::TempFolder::Read(chain.ModelFile(".RAF1"));
    ASSERT_EQ(raf.size(), m.element.size() * 24u);
    for (std::size_t el = 0; el < m.element.size(); ++el) {
        double v[3];
        std::memcpy(v, raf.data() + 24 * el, 24);
        EXPECT_NEAR(v[0], -N, 1e-3 * N) << el + 1;
        EXPECT_NEAR(v[1], 0.0, 1e-3 * N) << el + 1;
        EXPECT_NEAR(v[2], 0.0, 1e-3 * N) << el + 1;
    }
}

}  // namespace

namespace {

// A plate of parallelogram elements, clamped along one edge and loaded at the
// other across and in its plane, solved with every element's node list
// turned by one and by two places: the same displacements (1E-6 relative;
// the drilling rotations held), for the thin shell, the thick plate and the
// type-52 shell, whose shear directions must not depend on the start corner.
// The parallelograms are skewed in both directions, so that no side lies
// along a global axis.
TEST(PlateShellChain, TurningTheNodeListsChangesNothing)
{
    for (const int type : {50, 51, 52}) {
        SCOPED_TRACE(type);
        std::vector<result_testing::ResultFile> results;
        for (int turn = 0; turn <= 2; ++turn) {
            // The membrane on its full 2 x 2 rule, which no numbering changes.
            SolidMesh m = Structured(4, 3, Shape::Quad4, type, 2, [](double a, double b) {
                return std::array<double, 2>{2 * a + 0.6 * b, 0.4 * a + 1.2 * b};
            });
            for (SolidElement& el : m.element) {
                std::rotate(el.nodes.begin(), el.nodes.begin() + turn, el.nodes.end());
            }
            const std::vector<std::string> rest = Restraints(m, [](const Point& p) {
                const bool clamped = Near(p[0] - 0.5 * p[1], 0);
                return clamped ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{0, 0, 0, 0, 0, 1};
            });
            const int last = int(m.node.size());
            Chain chain("turned");
            ASSERT_NO_FATAL_FAILURE(Analyse(
                chain, m.Definition("turned", 1e6, 0.3, rest, {}, 0.05),
                TextOf({"LCASE,1", "LDESC,Tip loads", "NF," + std::to_string(last) + ",10,5,1,0.2,0,0,0",
                        "NF," + std::to_string(last - 2) + ",0,0,-0.5,0,0.3,0,0", "END OF FILE"})));
            results.push_back(chain.Result("1", AllElements(m)));
        }
        for (int n = 1; n <= int(results[0].disp.size()); ++n) {
            for (int k = 1; k <= 5; ++k) {
                const double scale =
                    std::fabs(results[0].Disp(results[0].disp.size(), k <= 3 ? 3 : 4)) + 1e-12;
                for (int turn = 1; turn <= 2; ++turn) {
                    EXPECT_NEAR(results[std::size_t(turn)].Disp(n, k), results[0].Disp(n, k), 1e-6 * scale)
                        << "turn " << turn << " node " << n << " freedom " << k;
                }
            }
        }
    }
}

}  // namespace

namespace {

// One piece of the mixed model: its mesh, its restraints and its loads, node
// numbers its own.
struct Piece {
    SolidMesh mesh;
    std::function<std::array<int, 6>(const Point&)> rest;
    std::vector<std::pair<int, std::string>> loads;  // node, "Fx,Fy,Fz,Mx,My,Mz"
    bool beam = false;                               // one beam from node 1 to node 2
};

// The definition and load texts of the pieces, their elements numbered in
// turn (first of each piece, then second of each, ...); `labels` receives
// each piece's element numbers and `shells` those of the shells.
void MixedModel(const std::vector<const Piece*>& pieces, std::string& mdl, std::string& loads,
                std::vector<std::vector<int>>& labels, std::set<int>& shells)
{
    std::vector<std::string> l{"REFORMAT", "NAME,mixed", "TITLE,Mixed verification model",
                               "UNIT,S.I. (m_kg_N_s)"};
    std::vector<std::string> rest, elements, nf{"LCASE,1", "LDESC,Loads"};
    std::vector<int> offset;
    int nodes = 0;
    for (const Piece* p : pieces) {
        offset.push_back(nodes);
        std::set<int> used;
        for (const SolidElement& e : p->mesh.element) {
            used.insert(e.nodes.begin(), e.nodes.end());
        }
        for (int n = 1; n <= int(p->mesh.node.size()); ++n) {
            const Point& x = p->mesh.At(n);
            l.push_back("N," + std::to_string(nodes + n) + "," + Num(x[0]) + "," + Num(x[1]) + "," +
                        Num(x[2]));
            const std::array<int, 6> f =
                p->beam || used.count(n) ? p->rest(x) : std::array<int, 6>{1, 1, 1, 1, 1, 1};
            if (f != std::array<int, 6>{}) {
                std::string r = "REST," + std::to_string(nodes + n);
                for (int v : f) {
                    r += "," + std::to_string(v);
                }
                rest.push_back(r);
            }
        }
        for (const auto& [n, text] : p->loads) {
            nf.push_back("NF," + std::to_string(nodes + n) + "," + text + ",0");
        }
        nodes += int(p->mesh.node.size());
    }
    labels.assign(pieces.size(), {});
    int label = 0;
    for (std::size_t round = 0;; ++round) {
        bool any = false;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = *pieces[i];
            const std::size_t count = p.beam ? 1 : p.mesh.element.size();
            if (round >= count) {
                continue;
            }
            any = true;
            labels[i].push_back(++label);
            const int o = offset[i];
            if (p.beam) {
                elements.push_back("E," + std::to_string(label) + "," + std::to_string(o + 1) + "," +
                                   std::to_string(o + 2) + ",0,0,1,1,0,0,0,1");
                continue;
            }
            const SolidElement& e = p.mesh.element[round];
            std::string r = "S," + std::to_string(label) + "," + std::to_string(e.type) + "," +
                            std::to_string(e.nodes.size());
            for (int n : e.nodes) {
                r += "," + std::to_string(o + n);
            }
            elements.push_back(r + ",1,1,0," + std::to_string(e.option));
            if (e.type >= 50 && e.type <= 53) {
                shells.insert(label);
            }
        }
        if (!any) {
            break;
        }
    }
    l.insert(l.end(), rest.begin(), rest.end());
    l.push_back("GTAB1,1,1,USD,-1,I, 0, 0");
    l.push_back("GTAB2,1,0,0,0.1,1E-05,1E-05,2E-05");
    l.push_back("MTAB,1,1E6,,0.3,7850,1.2E-05,2.75E+08,S275,4.3E+08");
    l.insert(l.end(), elements.begin(), elements.end());
    l.push_back("END OF DATA");
    nf.push_back("END OF FILE");
    mdl = TextOf(l);
    loads = TextOf(nf);
}

// The condensation groups of .~T9 interleaved in processing order: shells
// with incompatible modes (48 + 45 values), 8-node plates (81), bricks with
// incompatible modes (297) and a beam, their elements numbered in turn; every
// element's stresses equal its stresses solved alone.
TEST(PlateShellChain, InterleavedCondensationGroupsReadBackInOrder)
{
    auto strip = [](Shape shape, int type, int option, double y0) {
        return Structured(2, 1, shape, type, option, [=](double a, double b) {
            return std::array<double, 2>{2 * a, y0 + b};
        });
    };
    auto clampedAtX0 = [](std::array<int, 6> free) {
        return [free](const Point& p) { return Near(p[0], 0) ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : free; };
    };
    Piece shells{strip(Shape::Quad4, 50, 0, 0), clampedAtX0({0, 0, 0, 0, 0, 1}), {{6, "1,0.5,0.2,0,0,0"}}};
    Piece plates{strip(Shape::Quad8, 51, 2, 3), clampedAtX0({0, 0, 0, 0, 0, 1}), {}};
    plates.loads = {{int(plates.mesh.node.size()), "0.5,0.2,0.3,0,0,0"}};
    Piece bricks;
    for (int x = 0; x <= 2; ++x) {
        for (int c = 0; c < 4; ++c) {
            bricks.mesh.AddNode({double(x), 6.0 + (c & 1), double(c >> 1)});
        }
    }
    for (int e = 0; e < 2; ++e) {
        bricks.mesh.AddHexahedron([&](int r, int s, int t) { return 1 + 4 * (e + r) + s + 2 * t; }, 0);
    }
    bricks.rest = clampedAtX0({0, 0, 0, 1, 1, 1});
    bricks.loads = {{12, "0.3,0.1,0.2,0,0,0"}, {10, "0,0,-0.1,0,0,0"}};
    Piece beam;
    beam.mesh.AddNode({0, 9, 0});
    beam.mesh.AddNode({2, 9, 0});
    beam.beam = true;
    beam.rest = clampedAtX0({0, 0, 0, 0, 0, 0});
    beam.loads = {{2, "0,1,1,0,0,0"}};

    const std::vector<const Piece*> all{&shells, &plates, &bricks, &beam};
    std::string mdl, loads;
    std::vector<std::vector<int>> labels;
    std::set<int> shellLabels;
    MixedModel(all, mdl, loads, labels, shellLabels);
    Chain chain("mixed");
    ASSERT_NO_FATAL_FAILURE(Analyse(chain, mdl, loads));
    const result_testing::ResultFile together = chain.Result("1", shellLabels);
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        SCOPED_TRACE(i);
        std::string alone, aloneLoads;
        std::vector<std::vector<int>> own;
        std::set<int> ownShells;
        MixedModel({all[i]}, alone, aloneLoads, own, ownShells);
        Chain single("single");
        ASSERT_NO_FATAL_FAILURE(Analyse(single, alone, aloneLoads));
        const result_testing::ResultFile res = single.Result("1", ownShells);
        for (std::size_t e = 0; e < own[0].size(); ++e) {
            const result_testing::StressBlock& a = together.Stress(labels[i][e]);
            const result_testing::StressBlock& b = res.Stress(own[0][e]);
            ASSERT_EQ(a.node.size(), b.node.size());
            float scale = 0;
            for (const auto& row : b.node) {
                for (float v : row) {
                    scale = std::max(scale, std::fabs(v));
                }
            }
            for (std::size_t k = 0; k < b.node.size(); ++k) {
                for (std::size_t c = 0; c < b.node[k].size(); ++c) {
                    EXPECT_NEAR(a.node[k][c], b.node[k][c], 1e-5f * scale)
                        << "element " << e + 1 << " node " << k + 1;
                }
            }
        }
    }
}

}  // namespace

namespace {

// Loads on the continuum elements against their nodal-force versions (1E-5
// relative): the Scordelis-Lo roof under its self weight from the case
// acceleration (density 90 / (t g)), and the simply supported plate under a
// face pressure on face 2 of every element.
TEST(PlateShellChain, SelfWeightAndFacePressureEqualTheirNodalForces)
{
    const double R = 25, deg = std::numbers::pi / 180, t = 0.25, g = 9.81;
    SolidMesh roof = Structured(4, 4, Shape::Quad4, 50, 1, [&](double a, double b) {
        return std::array<double, 2>{25 * a, 40 * deg * b};
    });
    for (Point& p : roof.node) {
        p = {p[0], R * std::sin(p[1]), R * std::cos(p[1])};
    }
    const std::vector<std::string> roofRest = Restraints(roof, [&](const Point& p) {
        std::array<int, 6> f{};
        if (Near(p[0], 0)) {
            f[1] = f[2] = 1;
        }
        if (Near(p[0], 25)) {
            f[0] = f[4] = f[5] = 1;
        }
        if (Near(p[1], 0)) {
            f[1] = f[3] = f[5] = 1;
        }
        return f;
    });
    std::string weighty = roof.Definition("roof", 4.32e8, 0.0, roofRest, {}, t);
    const std::string density = Num(90 / (t * g));
    weighty.replace(weighty.find(",7850,"), 6, "," + density + ",");
    const int tip = int(roof.node.size());
    double nodal = 0, accel = 0;
    {
        Chain chain("roof");
        ASSERT_NO_FATAL_FAILURE(Analyse(chain, roof.Definition("roof", 4.32e8, 0.0, roofRest, {}, t),
                                        TextOf(NodalForces(PressureShares(roof, -90), "Self weight"))));
        nodal = chain.Result("1", AllElements(roof)).Disp(tip, 3);
    }
    {
        Chain chain("roof");
        ASSERT_NO_FATAL_FAILURE(Analyse(
            chain, weighty, TextOf({"LCASE,1", "LDESC,Self weight", "ACCEL,0,0,-9.81", "END OF FILE"})));
        accel = chain.Result("1", AllElements(roof)).Disp(tip, 3);
    }
    EXPECT_NEAR(accel, nodal, 1e-5 * std::fabs(nodal));

    const SolidMesh plate = Structured(4, 4, Shape::Quad4, 50, 1, [](double a, double b) {
        return std::array<double, 2>{0.5 * a, 0.5 * b};
    });
    const std::vector<std::string> rest = Restraints(plate, [](const Point& p) {
        std::array<int, 6> f{1, 1, 0, 0, 0, 1};
        f[2] = Near(p[0], 0) || Near(p[1], 0);
        f[3] = Near(p[1], 0.5);
        f[4] = Near(p[0], 0.5);
        return f;
    });
    const std::string def = plate.Definition("plate", 1.092e6, 0.3, rest, {}, 0.01);
    std::vector<std::string> face{"LCASE,1", "LDESC,Face pressure"};
    for (std::size_t e = 0; e < plate.element.size(); ++e) {
        face.push_back("FP," + std::to_string(e + 1) + ",2,1,1,1,1,1");
    }
    face.push_back("END OF FILE");
    const int centre = int(plate.node.size());
    Chain a("plate"), b("plate");
    ASSERT_NO_FATAL_FAILURE(Analyse(a, def, TextOf(NodalForces(PressureShares(plate, 1.0), "Nodal forces"))));
    ASSERT_NO_FATAL_FAILURE(Analyse(b, def, TextOf(face)));
    const double w = a.Result("1", AllElements(plate)).Disp(centre, 3);
    EXPECT_NEAR(std::fabs(b.Result("1", AllElements(plate)).Disp(centre, 3)), std::fabs(w),
                1e-5 * std::fabs(w));
}

}  // namespace
