// The verification matrix of the element library: one row per cell of element
// type x end condition x load kind x option, each taken through the whole
// chain (definition, load case, preparation, solver) and held against its
// closed form with the tolerance the row states, or against the refusal
// that names the combination the chain cannot take.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chain_fixture.h"
#include "common/prepared_loads.h"
#include "common/result_header.h"
#include "common/whole_number.h"
#include "plane_mesh.h"
#include "solid_mesh.h"
#include "solver/driver/solver_main.h"
#include "solver/driver/solver_run.h"

namespace verification_matrix {
namespace {

using namespace chain_testing;
using result_testing::ResultFile;

// One section and one material for the beams: E = 2E+11, A = 0.01, Iy = Iz
// = 1E-05, J = 2E-05, so EI = 2E+06 in both planes and EA = 2E+09; the
// expansion coefficient is 1.2E-05. The pipe: outside diameter D = 0.3,
// A = 0.009, I = 1E-04 (EI = 2E+07).
constexpr double kEI = 2e6, kEA = 2e9, kAlpha = 1.2e-5;
constexpr double kPipeD = 0.3, kPipeEI = 2e7;
const char* const kBeamSection = "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n";
const char* const kPipeSection = "GTAB1,1,1,USD,-1,O, 0, 0\r\nGTAB2,1,.3,.01,.009,1E-04,1E-04,2E-04\r\n";
// The non-linear options: P-delta on, 30 iterations.
const char* const kPDelta = "1\r\n0\r\n1E-05\r\n30\r\n";
// Tension-only on, P-delta off.
const char* const kTensionOnly = "0\r\n1\r\n1E-05\r\n30\r\n";
const char* const kMaterial = "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";

std::string Model(const std::string& section, const std::vector<std::string>& records)
{
    std::string t = Text({"REFORMAT", "NAME,matrix", "TITLE,Verification matrix", "UNIT,S.I. (m_kg_N_s)"});
    t += section;
    t += kMaterial;
    for (const std::string& r : records) {
        t += r + "\r\n";
    }
    return t + Text({"END OF DATA"});
}

// A line element record: label, nodes, section and material 1, the release
// codes about local z and y, the type.
std::string Element(int e, int a, int b, int relZ, int relY, int type)
{
    return "E," + std::to_string(e) + "," + std::to_string(a) + "," + std::to_string(b) + ",0,0,1,1," +
           std::to_string(relZ) + "," + std::to_string(relY) + ",0," + std::to_string(type);
}

// A span of 4 m along X in two elements, nodes 1 (0), 2 (2), 3 (4), both end
// nodes held in all six freedoms; `released` releases both bending
// rotations of the elements at the supports (element 1 at end 1, element 2
// at end 2), so that the span is simply supported.
std::string Span(const std::string& section, int type, bool released)
{
    const int r1 = released ? 1 : 0, r2 = released ? 2 : 0;
    return Model(section, {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                           Element(1, 1, 2, r1, r1, type), Element(2, 2, 3, r2, r2, type)});
}

// The span of Span, released at its supports, with node 3 free along X so
// that an axial load acts on it.
std::string RollerSpan(int type)
{
    return Model(kBeamSection,
                 {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,0,1,1,1,1,1",
                  Element(1, 1, 2, 1, 1, type), Element(2, 2, 3, 2, 2, type)});
}

// A cantilever of 2 m along X in two elements from node 1 (held) to node 3.
std::string Cantilever(const std::string& section, int type)
{
    return Model(section, {"N,1,0,0,0", "N,2,1,0,0", "N,3,2,0,0", "REST,1,1,1,1,1,1,1",
                           Element(1, 1, 2, 0, 0, type), Element(2, 2, 3, 0, 0, type)});
}

// A quarter bend of radius 2 (type 3, about its centre node 3) from node 1
// (held) to node 2.
std::string QuarterBend()
{
    return Model(kPipeSection, {"N,1,0,0,0", "N,2,2,2,0", "N,3,0,2,0", "REST,1,1,1,1,1,1,1",
                                "E,1,1,2,3,0,1,1,0,0,0,3,0,2"});
}

// One element with a node list of `type` on the corners of the unit cube
// (nodes 1 to 8, z = 0 then z = 1), the first `count` of them.
std::string Block(int type, int count)
{
    std::vector<std::string> records = {"N,1,0,0,0", "N,2,1,0,0", "N,3,1,1,0", "N,4,0,1,0",
                                        "N,5,0,0,1", "N,6,1,0,1", "N,7,1,1,1", "N,8,0,1,1"};
    std::string s = "S,1," + std::to_string(type) + "," + std::to_string(count);
    for (int n = 1; n <= count; ++n) {
        s += "," + std::to_string(n);
    }
    records.push_back(s + ",1,1");
    return Model(kBeamSection, records);
}

// A column of 2 m along Y in two elements from node 1 (held) to node 3.
std::string Column(int type)
{
    return Model(kBeamSection, {"N,1,0,0,0", "N,2,0,1,0", "N,3,0,2,0", "REST,1,1,1,1,1,1,1",
                                Element(1, 1, 2, 0, 0, type), Element(2, 2, 3, 0, 0, type)});
}

// The portal of one bay: columns 1-2 and 4-3 of height h, fixed at their
// feet; the beam 2-5-3 of span len in two halves, pinned to both columns when
// `released`.
std::string Portal(int type, bool released, double h, double len)
{
    const int r1 = released ? 1 : 0, r2 = released ? 2 : 0;
    const std::string top = "," + Decimal(h) + ",0";
    return Model(kBeamSection,
                 {"N,1,0,0,0", "N,2,0" + top, "N,3," + Decimal(len) + top, "N,4," + Decimal(len) + ",0,0",
                  "N,5," + Decimal(len / 2) + top, "REST,1,1,1,1,1,1,1", "REST,4,1,1,1,1,1,1",
                  Element(1, 1, 2, 0, 0, type), Element(2, 2, 5, r1, 0, type), Element(3, 5, 3, r2, 0, type),
                  Element(4, 4, 3, 0, 0, type)});
}

// A truss of three members of `type`, each record releasing both planes
// with `release`: chord 1-2 of 4 m along X, diagonals 1-3 and 3-2 to the apex
// 3 at (2, 1.5), each 2.5 long; node 1 built in, node 2 on a roller along X,
// every rotation and Z held, so that the nodes' turning carries nothing once
// the members are pinned.
std::string Truss(int type, int release)
{
    return Model(kBeamSection,
                 {"N,1,0,0,0", "N,2,4,0,0", "N,3,2,1.5,0", "REST,1,1,1,1,1,1,1", "REST,2,0,1,1,1,1,1",
                  "REST,3,0,0,1,1,1,1", Element(1, 1, 2, release, release, type),
                  Element(2, 1, 3, release, release, type), Element(3, 3, 2, release, release, type)});
}

// What a row expects: a figure of the result file (the solver ending with
// `status` and naming every text of `names`), or that a program of the
// chain ends with `status` and names every text of `names` in its output.
// Rerun: the case prepared and solved linear first, then solved again with
// the row's options, which leave it without a solution: the second run ends
// with `status` and no results file stands under the case's name.
// Solve: the solver ends with `status` and names every text of `names`.
// Case: the load case is refused or named where it is entered.
enum class Stage { Result, Define, Case, Prepare, Solve, Rerun };

struct Cell {
    std::string id;      // the test's name
    std::string cell;    // element type | end condition | load kind | option
    std::string source;  // the closed form and where it comes from
    std::string mdl;
    std::vector<std::string> loads;  // the records of load case 1
    std::string options;             // <model>.UPT; empty: linear
    Stage stage = Stage::Result;
    std::function<double(const ResultFile&)> observed;
    double expected = 0;
    double tolerance = 0;  // absolute
    int status = 0;
    std::vector<std::string> names;
    std::vector<std::string> absent;  // texts the program's output must not hold
    std::set<int> shells;             // the elements whose stress blocks hold twelve values a node
    std::string prepare;              // the preparation's argument; empty: case 1, default options
    int addStatus = 0;                // the status the main program's case add ends with
    int prepareStatus = 0;            // the status the preparation ends with before a run
};

// A cell names itself in the test's output by its place in the matrix.
void PrintTo(const Cell& c, std::ostream* os)
{
    *os << c.cell;
}

// Reaction component k (1..6) of the restraint entry i (0-based).
std::function<double(const ResultFile&)> Reaction(std::size_t i, int k)
{
    return [=](const ResultFile& r) { return double(r.reactions.at(i).value[std::size_t(k - 1)]); };
}
std::function<double(const ResultFile&)> Force(int element, int i)
{
    return [=](const ResultFile& r) { return double(r.Force(element, i)); };
}
std::function<double(const ResultFile&)> Disp(int node, int k)
{
    return [=](const ResultFile& r) { return double(r.Disp(node, k)); };
}

// The solution of the square system a x = b by Gauss-Jordan elimination with
// the largest pivot of each column.
std::vector<double> SolveSquare(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < n; ++i) {
            if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) {
                pivot = i;
            }
        }
        std::swap(a[k], a[pivot]);
        std::swap(b[k], b[pivot]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == k) {
                continue;
            }
            const double m = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) {
                a[i][j] -= m * a[k][j];
            }
            b[i] -= m * b[k];
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        b[k] /= a[k][k];
    }
    return b;
}

// A cell held against a figure of the result file of a linear run.
Cell Figure(std::string id, std::string cell, std::string source, std::string mdl,
            std::vector<std::string> loads, std::function<double(const ResultFile&)> observed,
            double expected, double tolerance)
{
    Cell c{std::move(id), std::move(cell), std::move(source), std::move(mdl), std::move(loads)};
    c.observed = std::move(observed);
    c.expected = expected;
    c.tolerance = tolerance;
    return c;
}

// A cell refused by a program of the chain: it ends with `status` and names
// every text of `names` (a load line as the case file holds it after the
// merge, its fields after a comma and a blank).
Cell Refusal(std::string id, std::string cell, std::string source, Stage stage, std::string mdl,
             std::vector<std::string> loads, int status, std::vector<std::string> names)
{
    Cell c{std::move(id), std::move(cell), std::move(source), std::move(mdl), std::move(loads)};
    c.stage = stage;
    c.status = status;
    c.names = std::move(names);
    return c;
}

// ---- elements with a node list ------------------------------------------------------

// The continuum cells: one unit cube (solids) or one unit square in the X-Y
// plane (plane, plate, shell and membrane elements, thickness 0.1), meshed as
// one element or split into triangles or tetrahedra, E = 2E+11, nu = 0.3,
// rho = 7850, alpha = 1.2E-05; rollers on the faces x = 0, y = 0 (and z = 0
// for a solid), a surface held out of its plane at every node. A uniform
// state of stress or strain is one every element of the library reproduces
// exactly (the patch test), so the figures are exact for each.
constexpr double kContinuumE = 2e11, kSurfaceThickness = 0.1, kDensity = 7850;

struct ContinuumKind {
    std::string id;    // for the test's name
    std::string name;  // for the cell
    SolidMesh mesh;
    bool solid = false;
};

// The node at p, 0 when there is none.
int NodeAt(const SolidMesh& m, const Point& p)
{
    for (std::size_t i = 0; i < m.node.size(); ++i) {
        if (std::fabs(m.node[i][0] - p[0]) + std::fabs(m.node[i][1] - p[1]) + std::fabs(m.node[i][2] - p[2]) <
            1e-9) {
            return int(i + 1);
        }
    }
    return 0;
}

// The unit square as one quadrilateral, nodes 1 (0, 0) to 4 (0, 1).
PlaneMesh UnitSquare()
{
    PlaneMesh square;
    square.node = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    square.quad = {{1, 2, 3, 4}};
    return square;
}

std::vector<ContinuumKind> ContinuumKinds()
{
    std::vector<ContinuumKind> kinds;
    auto cube = [](int option) {
        SolidMesh m;
        for (int c = 0; c < 8; ++c) {
            m.AddNode({double(c & 1), double((c >> 1) & 1), double((c >> 2) & 1)});
        }
        m.AddHexahedron([](int r, int s, int t) { return 1 + r + 2 * s + 4 * t; }, option);
        return m;
    };
    kinds.push_back({"Type70Option0", "type 70 hexahedron, option 0 (incompatible modes)", cube(0), true});
    kinds.push_back({"Type70Option2", "type 70 hexahedron, option 2", cube(2), true});
    SolidMesh four = cube(0);
    four.SplitIntoTetrahedra(false);
    kinds.push_back({"Type71With4Nodes", "type 71 tetrahedra of 4 nodes (six in the cube)", four, true});
    SolidMesh ten = cube(0);
    ten.SplitIntoTetrahedra(true);
    kinds.push_back({"Type71With10Nodes", "type 71 tetrahedra of 10 nodes (six in the cube)", ten, true});

    const PlaneMesh square = UnitSquare();
    struct Surface {
        const char* id;
        const char* name;
        int type;
        Shape shape;
        int option;
    };
    const Surface surfaces[] = {
        {"Type30Quad4Option0", "type 30 plane stress, 4 nodes, option 0", 30, Shape::Quad4, 0},
        {"Type30Quad8", "type 30 plane stress, 8 nodes", 30, Shape::Quad8, 2},
        {"Type30Tri6", "type 30 plane stress, two triangles of 6 nodes", 30, Shape::Tri6, 0},
        {"Type50Quad4Option0", "type 50 shell, 4 nodes, option 0", 50, Shape::Quad4, 0},
        {"Type50Quad8", "type 50 shell, 8 nodes", 50, Shape::Quad8, 2},
        {"Type50Tri3", "type 50 shell, two triangles of 3 nodes", 50, Shape::Tri3, 0},
        {"Type51Quad4", "type 51 plate, 4 nodes", 51, Shape::Quad4, 0},
        {"Type52Quad4", "type 52 shell, 4 nodes", 52, Shape::Quad4, 0},
        {"Type53Quad4Option3", "type 53 shell, 4 nodes, option 3 (drilling)", 53, Shape::Quad4, 3},
        {"Type60Quad4Option0", "type 60 membrane, 4 nodes, option 0", 60, Shape::Quad4, 0},
        {"Type60Tri3Option3", "type 60 membrane, two triangles of 3 nodes, option 3 (drilling)", 60,
         Shape::Tri3, 3},
        {"Type60Tri6", "type 60 membrane, two triangles of 6 nodes", 60, Shape::Tri6, 0},
        {"Type30Tri3", "type 30 plane stress, two triangles of 3 nodes", 30, Shape::Tri3, 0},
        {"Type50Tri6", "type 50 shell, two triangles of 6 nodes", 50, Shape::Tri6, 0},
        {"Type60Quad8", "type 60 membrane, 8 nodes", 60, Shape::Quad8, 2},
    };
    for (const Surface& f : surfaces) {
        kinds.push_back({f.id, f.name,
                         Elements(square, f.shape, f.type, f.option,
                                  [](double x, double y) {
                                      return Point{x, y, 0};
                                  }),
                         false});
    }
    return kinds;
}

std::string ContinuumModel(const ContinuumKind& k)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < k.mesh.node.size(); ++i) {
        const Point& p = k.mesh.node[i];
        auto held = [&](std::size_t c) { return std::string(std::fabs(p[c]) < 1e-9 ? ",1" : ",0"); };
        const std::string r = held(0) + held(1) + (k.solid ? held(2) + ",0,0,0" : std::string(",1,1,1,1"));
        if (r.find('1') != std::string::npos) {
            rest.push_back("REST," + std::to_string(i + 1) + r);
        }
    }
    return k.mesh.Definition("matrix", kContinuumE, 0.3, rest, {}, k.solid ? 1 : kSurfaceThickness);
}

// The nodal forces of a uniform traction along +X of resultant `total` on the
// face x = 1: each facet's share spread as its shape functions give it (a
// linear facet equally over its corners; a quadratic edge 1/6, 2/3, 1/6; a
// 6-node triangle a third of its share to each mid-side node, none to the
// corners).
std::vector<std::string> EdgeTension(const ContinuumKind& k, double total)
{
    std::vector<std::pair<Point, double>> share;
    const auto& m = k.mesh;
    if (!k.solid) {
        const bool quadratic = NodeAt(m, {1, 0.5, 0}) != 0;
        share = quadratic ? std::vector<std::pair<Point, double>>{{{1, 0, 0}, 1.0 / 6},
                                                                  {{1, 0.5, 0}, 2.0 / 3},
                                                                  {{1, 1, 0}, 1.0 / 6}}
                          : std::vector<std::pair<Point, double>>{{{1, 0, 0}, 0.5}, {{1, 1, 0}, 0.5}};
    } else if (m.element.front().type == 70) {
        share = {{{1, 0, 0}, 0.25}, {{1, 1, 0}, 0.25}, {{1, 0, 1}, 0.25}, {{1, 1, 1}, 0.25}};
    } else if (m.element.front().nodes.size() == 4) {
        // The face is cut along its diagonal (1, 0, 0)-(1, 1, 1).
        share = {{{1, 0, 0}, 1.0 / 3}, {{1, 1, 1}, 1.0 / 3}, {{1, 1, 0}, 1.0 / 6}, {{1, 0, 1}, 1.0 / 6}};
    } else {
        share = {{{1, 0.5, 0.5}, 1.0 / 3},
                 {{1, 0.5, 0}, 1.0 / 6},
                 {{1, 1, 0.5}, 1.0 / 6},
                 {{1, 0.5, 1}, 1.0 / 6},
                 {{1, 0, 0.5}, 1.0 / 6}};
    }
    std::vector<std::string> loads;
    for (const auto& [p, f] : share) {
        loads.push_back("NF," + std::to_string(NodeAt(m, p)) + "," + Decimal(f * total) + ",0,0,0,0,0,0");
    }
    return loads;
}

// The unit square of a plate or shell in pure bending: moments about Y of m
// per unit width on the edge x = 1 and -m on the edge x = 0, each edge's
// share spread as for the tension (1/2, 1/2; or 1/6, 2/3, 1/6 with a
// mid-side node); every node held in its plane, the node at the origin held
// out of it too, which the uniform state leaves without a reaction (w, dw/dx
// and dw/dy are 0 there).
std::string BendingModel(const ContinuumKind& k)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < k.mesh.node.size(); ++i) {
        const bool origin = std::fabs(k.mesh.node[i][0]) + std::fabs(k.mesh.node[i][1]) < 1e-9;
        rest.push_back("REST," + std::to_string(i + 1) + (origin ? ",1,1,1,1,1,1" : ",1,1,0,0,0,1"));
    }
    return k.mesh.Definition("matrix", kContinuumE, 0.3, rest, {}, kSurfaceThickness);
}

// With `turn` (not 0), the deflections of that state, w = -turn (x^2 - nu
// y^2) / 2, are prescribed at the three other corners: the 4-node plate of
// type 51 takes its shear at one point, and a single element of it held at
// one corner alone has the zero-energy modes of that rule.
std::vector<std::string> EdgeMoments(const ContinuumKind& k, double m, double turn)
{
    const bool quadratic = NodeAt(k.mesh, {1, 0.5, 0}) != 0;
    const std::vector<std::pair<double, double>> share =
        quadratic ? std::vector<std::pair<double, double>>{{0, 1.0 / 6}, {0.5, 2.0 / 3}, {1, 1.0 / 6}}
                  : std::vector<std::pair<double, double>>{{0, 0.5}, {1, 0.5}};
    std::vector<std::string> loads;
    for (const double x : {0.0, 1.0}) {
        for (const auto& [y, f] : share) {
            loads.push_back("NF," + std::to_string(NodeAt(k.mesh, {x, y, 0})) + ",0,0,0,0," +
                            Decimal((x == 0 ? -f : f) * m) + ",0,0");
        }
    }
    for (const auto& [x, y] : turn == 0 ? std::vector<std::pair<double, double>>{}
                                        : std::vector<std::pair<double, double>>{{1, 0}, {0, 1}, {1, 1}}) {
        // Only the deflection is prescribed: the fields left blank stay free.
        loads.push_back("ND," + std::to_string(NodeAt(k.mesh, {x, y, 0})) + ",,," +
                        Decimal(-turn * (x * x - 0.3 * y * y) / 2));
    }
    return loads;
}

// The FP records of a uniform pressure p on the face x = 1: face 6 of a
// hexahedron (node positions 4, 8, 7, 3), the face of each tetrahedron whose
// corners lie there (faces 1 to 4: corners 1 2 3, 1 2 4, 2 3 4, 3 1 4), edge 2
// of the first plane, shell or membrane element (positions 2, 3, or 3, 4, 5
// with mid-side nodes; the first triangle when the square is cut): face 2 of
// a plane element, face 4 of a shell or membrane, whose faces 1 and 2 are its
// surface.
std::vector<std::string> FacePressure(const SolidMesh& m, double p)
{
    const std::string value = "," + Decimal(p);
    const int type = m.element.front().type;
    if (type != 71) {
        return {std::string(type == 70 ? "FP,1,6,1" : type >= 50 ? "FP,1,4,1" : "FP,1,2,1") + value};
    }
    static constexpr int kFaces[4][3] = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
    std::vector<std::string> loads;
    for (std::size_t e = 0; e < m.element.size(); ++e) {
        for (int f = 0; f < 4; ++f) {
            bool onFace = true;
            for (int c : kFaces[f]) {
                onFace = onFace && std::fabs(m.At(m.element[e].nodes[std::size_t(c)])[0] - 1) < 1e-9;
            }
            if (onFace) {
                loads.push_back("FP," + std::to_string(e + 1) + "," + std::to_string(f + 1) + ",1" + value);
            }
        }
    }
    return loads;
}

// The sum of reaction component k (1..6) over the restraint entries.
double ReactionSum(const ResultFile& r, int k)
{
    double sum = 0;
    for (const auto& g : r.reactions) {
        sum += double(g.value[std::size_t(k - 1)]);
    }
    return sum;
}

// A plate mesh: its element type, shape and option, n divisions a side (n
// x n for the square plates, n x 1 for a strip).
struct PlateMesh {
    const char* id;
    const char* name;
    int type;
    Shape shape;
    int option;
    int n;
};
const PlateMesh kPlateMeshes[] = {
    {"Type50Quad4Option0", "type 50 shell, 4 nodes, 16 x 16", 50, Shape::Quad4, 0, 16},
    {"Type50Quad8", "type 50 shell, 8 nodes, 8 x 8", 50, Shape::Quad8, 2, 8},
    {"Type51Quad4", "type 51 plate, 4 nodes, 16 x 16", 51, Shape::Quad4, 0, 16},
    {"Type53Quad4Option3", "type 53 shell, 4 nodes, option 3, 16 x 16", 53, Shape::Quad4, 3, 16},
};
constexpr double kPlateThickness = 0.01;

struct SquarePlate {
    SolidMesh mesh;
    std::string mdl;
    std::vector<std::string> pressure;
    std::set<int> shells;
};

// The unit square, t = 0.01, nu = 0.3, meshed n x n: every node held in
// its plane and about Z, the edges held out of it (and built in when
// `builtIn`), a uniform pressure p on face 2 of every element.
SquarePlate MakeSquarePlate(const PlateMesh& f, bool builtIn, double p)
{
    SquarePlate plate;
    plate.mesh = Structured(f.n, f.n, f.shape, f.type, f.option, [](double a, double b) {
        return std::array<double, 2>{a, b};
    });
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < plate.mesh.node.size(); ++i) {
        const Point& q = plate.mesh.node[i];
        const bool edge = q[0] < 1e-9 || q[1] < 1e-9 || q[0] > 1 - 1e-9 || q[1] > 1 - 1e-9;
        const char* held = !edge ? ",1,1,0,0,0,1" : builtIn ? ",1,1,1,1,1,1" : ",1,1,1,0,0,1";
        rest.push_back("REST," + std::to_string(i + 1) + held);
    }
    for (std::size_t e = 1; e <= plate.mesh.element.size(); ++e) {
        plate.pressure.push_back("FP," + std::to_string(e) + ",2,1," + Decimal(p));
        plate.shells.insert(int(e));
    }
    plate.mdl = plate.mesh.Definition("matrix", kContinuumE, 0.3, rest, {}, kPlateThickness);
    return plate;
}

// ---- pipe bends under loads, member load forms, prescribed rotations, accelerations
// across the member, element variants, the clamped plate and the thick ring ------------

// The quarter bend of QuarterBend with further records (a support, pipe
// parameters).
std::string QuarterBendWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> records = {"N,1,0,0,0", "N,2,2,2,0", "N,3,0,2,0", "REST,1,1,1,1,1,1,1",
                                        "E,1,1,2,3,0,1,1,0,0,0,3,0,2"};
    records.insert(records.end(), extra.begin(), extra.end());
    return Model(kPipeSection, records);
}

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The in-plane flexibility of the free end of a quarter arc of radius r
// built in at its other end, in the axes of the built-in end (x along the
// tangent, y toward the centre; forces along x and y, moment about z): by
// Castigliano, the unit-load integrals of M^2 / EI + N^2 / EA + V^2 / GAs
// over the arc, R d(theta) for theta from 0 to pi / 2, with M = m + R (1 -
// sin theta) Fy - R cos theta Fx, N = Fx cos theta + Fy sin theta and V =
// Fy cos theta - Fx sin theta.
Matrix3 QuarterArcFlexibility(double r, double ei, double ea, double gas)
{
    const double b = r / ei, a = r / ea, s = r / gas;
    const double xy = -b * r * r / 2 + (a - s) / 2, xz = -b * r, yz = b * r * (M_PI / 2 - 1);
    return {{{b * r * r * M_PI / 4 + (a + s) * M_PI / 4, xy, xz},
             {xy, b * r * r * (3 * M_PI / 4 - 2) + (a + s) * M_PI / 4, yz},
             {xz, yz, b * M_PI / 2}}};
}

// x with f x = d (Cramer's rule).
std::array<double, 3> Solve3(const Matrix3& f, const std::array<double, 3>& d)
{
    const auto det = [](const Matrix3& m) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    std::array<double, 3> x{};
    for (std::size_t c = 0; c < 3; ++c) {
        Matrix3 g = f;
        for (std::size_t i = 0; i < 3; ++i) {
            g[i][c] = d[i];
        }
        x[c] = det(g) / det(f);
    }
    return x;
}

// The span of Span (ends pinned by releases) turned 90 degrees about its
// axis, so that its local y lies along global Z: a load given in global axes
// must be turned into the member's.
std::string TurnedSpan(int type)
{
    const std::string t = std::to_string(type);
    return Model(kBeamSection,
                 {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                  "E,1,1,2,0,90,1,1,1,1,0," + t, "E,2,2,3,0,90,1,1,2,2,0," + t});
}

// A span of 5 m rising at 3 in 4 (nodes 1 (0, 0), 2 (2, 1.5), 3 (4, 3)), built
// in at both ends.
std::string InclinedSpan(int type)
{
    return Model(kBeamSection,
                 {"N,1,0,0,0", "N,2,2,1.5,0", "N,3,4,3,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                  Element(1, 1, 2, 0, 0, type), Element(2, 2, 3, 0, 0, type)});
}

void AddLoadFormAndVariantCells(std::vector<Cell>& cells)
{
    // ---- the quarter bend (type 3, radius 2, pipe D = 0.3, t = 0.01) ----
    {
        // The tube's shear area is half its area from D and t: GAs = E / (2 (1 +
        // nu)) (D^2 - (D - 2 t)^2) pi / 8.
        const double r = 2, nu = 0.3, ea = 2e11 * 0.009, p = 10000;
        const double gas = 2e11 / (2 * (1 + nu)) * (kPipeD * kPipeD - 0.28 * 0.28) * M_PI / 8;
        const std::string bendSource =
            "a thin curved beam of radius R over a quarter circle, built in at one end, by Castigliano "
            "(bending, axial and shear energy; the torsional rigidity of a tube, GJ = EI / (1 + nu), its "
            "shear area half its area); a "
            "flexibility factor k divides the bending and torsional rigidities; tolerance 1E-4 relative";
        for (const double k : {1.0, 3.0}) {
            const std::string kk = Decimal(k);
            const std::string mdl =
                k == 1 ? QuarterBend() : QuarterBendWith({"PPARAM,1,1,3," + kk + ",1,1,2,0"});
            const std::string kid = k == 1 ? "" : "FlexibilityFactor3";
            const std::string kcell = k == 1 ? " | linear" : " | linear, flexibility factor 3 (PPARAM)";
            const double inPlane = p * QuarterArcFlexibility(r, kPipeEI / k, ea, gas)[1][1];
            cells.push_back(Figure(
                "Type3QuarterBendTipForceInPlane" + kid,
                "type 3 bend, a quarter of radius 2 | held at one end | nodal force at the free end in the "
                "bend plane, across the held end's tangent" +
                    kcell,
                "tip deflection P (k R^3 / EI (3 pi / 4 - 2) + R (1 / EA + 1 / GAs) pi / 4) = 1.4784E-03 for "
                "k = 1; " +
                    bendSource,
                mdl, {"NF,2,0,10000,0,0,0,0,0"}, Disp(2, 2), inPlane, 1e-4 * inPlane));
            const double outOfPlane =
                p * r * r * r * k * ((3 * M_PI / 4 - 2) * (1 + nu) + M_PI / 4) / kPipeEI +
                p * r * M_PI / 2 / gas;
            cells.push_back(Figure(
                "Type3QuarterBendTipForceOutOfPlane" + kid,
                "type 3 bend, a quarter of radius 2 | held at one end | nodal force at the free end out of "
                "the bend plane" +
                    kcell,
                "tip deflection P k R^3 ((3 pi / 4 - 2)(1 + nu) + pi / 4) / EI + P R pi / (2 GAs) = "
                "5.0835E-03 for k = 1 "
                "(torsion (1 - sin theta) P R, bending cos theta P R along the arc); " +
                    bendSource,
                mdl, {"NF,2,0,0,10000,0,0,0,0"}, Disp(2, 3), outOfPlane, 1e-4 * outOfPlane));
            if (k == 1) {
                // A bend forms no geometric stiffness: in a P-delta run it is
                // solved linear, and the run names it.
                Cell c = Figure("Type3QuarterBendTipForceInPlanePDeltaNamedLinear",
                                "type 3 bend, a quarter of radius 2 | held at one end | nodal force at the "
                                "free end in the bend plane, across the held end's tangent | P-delta",
                                "the bend forms no geometric stiffness: the tip is the linear one above, "
                                "and the run names the bend and ends with status 4; " +
                                    bendSource,
                                mdl, {"NF,2,0,10000,0,0,0,0,0"}, Disp(2, 2), inPlane, 1e-4 * inPlane);
                c.options = kPDelta;
                c.status = common::kLoadsNotAppliedStatus;
                c.names = {"Not Applied: P-delta stiffness of type 3 bend (element 1)",
                           common::kGeometricStiffnessNotFormedText,
                           "The solution is not complete: loads of load case 1 were not applied"};
                cells.push_back(c);
            }
        }
        // The weight of the arc, rho A g R pi / 2, acts at its centroid x =
        // 2 R / pi from the held end.
        const double weight = 7850 * 0.009 * 9.81 * r * M_PI / 2;
        const char* const weightCell =
            "type 3 bend, a quarter of radius 2 | held at one end | acceleration -9.81 (self weight) | "
            "linear";
        cells.push_back(Figure("Type3QuarterBendSelfWeightReaction", weightCell,
                               "the held end carries the weight of the arc rho A g R pi / 2 (statics); "
                               "tolerance 1E-4 relative",
                               QuarterBend(), {"ACCEL,0,-9.81,0"}, Reaction(0, 2), weight, 1e-4 * weight));
        cells.push_back(Figure("Type3QuarterBendSelfWeightMoment", weightCell,
                               "the held end's moment is the arc's weight times its centroid's distance 2 R "
                               "/ pi (statics); tolerance 1E-4 relative",
                               QuarterBend(), {"ACCEL,0,-9.81,0"}, Reaction(0, 6), weight * 2 * r / M_PI,
                               1e-4 * weight * 2 * r / M_PI));
        // A uniform load on a line element is given per unit length of the
        // line between its nodes: on the bend, the chord c = R sqrt(2).
        const double chord = r * std::sqrt(2.0), q = 1000;
        cells.push_back(
            Figure("Type3QuarterBendUdlReaction",
                   "type 3 bend, a quarter of radius 2 | held at one end | UDL global -Y | linear",
                   "the held end carries q over the chord between the bend's nodes, q R sqrt(2) "
                   "(statics); tolerance 1E-4 relative",
                   QuarterBend(), {"UDL,1,0,-1000,0,1"}, Reaction(0, 2), q * chord, 1e-4 * q * chord));
        // A closed tube under internal pressure: sigma_L = p dm / (4 t),
        // sigma_H = p dm / (2 t), dm = D - t; the wall's axial strain (1 -
        // 2 nu) p dm / (4 t E) scales the free bend about its held end.
        const double pressure = 1e6, t = 0.01;
        const double strain = (1 - 2 * nu) * pressure * (kPipeD - t) / (4 * t * 2e11);
        for (int c : {1, 2}) {
            cells.push_back(Figure(
                std::string("Type3QuarterBendInternalPressureFreeEnd") + (c == 1 ? "X" : "Y"),
                "type 3 bend, a quarter of radius 2 | held at one end | TEPR internal pressure | linear",
                "a closed thin tube under internal pressure p strains axially by (sigma_L - nu sigma_H) / E "
                "= "
                "(1 - 2 nu) p dm / (4 t E) (any text on pipe stress); the free end moves that strain times "
                "its place (2, 2) from the held end; tolerance 1E-4 relative",
                QuarterBend(), {"AMBT,20", "TEPR,1,20,1E+06,20,0"}, Disp(2, c), 2 * strain,
                1e-4 * 2 * strain));
        }
        // Held at both ends under a rise: the end forces that take back the
        // free expansion alpha dT (R, R) of the end.
        const double free = kAlpha * 10 * r;
        const std::array<double, 3> held =
            Solve3(QuarterArcFlexibility(r, kPipeEI, ea, gas), {-free, -free, 0});
        const struct {
            const char* id;
            int k;
            double value;
        } heldFigures[] = {{"ForceX", 1, held[0]}, {"ForceY", 2, held[1]}, {"Moment", 6, held[2]}};
        for (const auto& f : heldFigures) {
            cells.push_back(Figure(
                std::string("Type3QuarterBendHeldAtBothEndsUniformRise") + f.id,
                "type 3 bend, a quarter of radius 2 | held at both ends | TEPR uniform rise 10 | linear",
                "the end forces at end 2 solve F x = -alpha dT (R, R, 0), F the quarter arc's in-plane "
                "flexibility by Castigliano (bending, axial and shear energy); tolerance 1E-4 of the largest "
                "force",
                QuarterBendWith({"REST,2,1,1,1,1,1,1"}), {"AMBT,20", "TEPR,1,30,0,30,0"}, Reaction(1, f.k),
                f.value, 1e-4 * std::fabs(held[0])));
        }
    }

    // ---- member load forms on the spans of types 0 and 1 ----
    const double span = 4, w = 1000, point = 10000, moment = 10000;
    const double half = 5 * w * std::pow(span, 4) / (768 * kEI);
    const double quarterPoint = point * 1 * 2 * (2 * span * 2 - 4 - 1) / (6 * span * kEI);
    // A moment C at a = 1 on the simply supported span: EI w = C x^3 / (6 L)
    // - C <x - a>^2 / 2 + c1 x, c1 = C (L - a)^2 / (2 L) - C L / 6 (Macaulay).
    const double c1 = moment * 9 / (2 * span) - moment * span / 6;
    const double momentLift = (moment * 8 / (6 * span) - moment / 2 + c1 * 2) / kEI;  // 3.75E-03
    const double rotation = 0.001;
    const double weight = 7850 * 9.81 * 0.01;
    const auto sumY = [](const ResultFile& r) { return ReactionSum(r, 2); };
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        const std::string pinned = "type " + t + " | ends pinned by releases | ";
        const struct {
            const char* id;
            std::string cell;
            std::string mdl;
            std::vector<std::string> loads;
            std::function<double(const ResultFile&)> observed;
            double expected;  // tolerance 1E-4 of it
            const char* source;
        } figures[] = {
            {"PinnedByReleasesTriangularLoadRisingMidSpan",
             pinned + "ED triangular, 0 at end 1 to w at end 3",
             Span(kBeamSection, type, true),
             {"ED,1,1,0,0,0,0,0,-500,0,0", "ED,2,1,0,0,0,0,-500,-1000,0,0"},
             Disp(2, 2),
             -half,
             "simply supported beam under a triangular load: mid-span 5 w L^4 / (768 EI), half the uniform "
             "load's (the load and its mirror image make the uniform one); tolerance 1E-4 relative"},
            {"PinnedByReleasesTriangularLoadRisingSupportShear",
             pinned + "ED triangular, 0 at end 1 to w at end 3",
             Span(kBeamSection, type, true),
             {"ED,1,1,0,0,0,0,0,-500,0,0", "ED,2,1,0,0,0,0,-500,-1000,0,0"},
             Reaction(0, 2),
             w * span / 6,
             "simply supported beam under a triangular load rising from 0: the support at the low end "
             "takes w L / 6 (statics); tolerance 1E-4 relative"},
            {"PinnedByReleasesTriangularLoadFallingSupportShear",
             pinned + "ED triangular, w at end 1 to 0 at end 3",
             Span(kBeamSection, type, true),
             {"ED,1,1,0,0,0,0,-1000,-500,0,0", "ED,2,1,0,0,0,0,-500,0,0,0"},
             Reaction(0, 2),
             w * span / 3,
             "simply supported beam under a triangular load falling to 0: the support at the high end "
             "takes w L / 3 (statics); tolerance 1E-4 relative"},
            {"PinnedByReleasesTriangularLoadFallingMidSpan",
             pinned + "ED triangular, w at end 1 to 0 at end 3",
             Span(kBeamSection, type, true),
             {"ED,1,1,0,0,0,0,-1000,-500,0,0", "ED,2,1,0,0,0,0,-500,0,0,0"},
             Disp(2, 2),
             -half,
             "simply supported beam under a triangular load: mid-span 5 w L^4 / (768 EI); tolerance 1E-4 "
             "relative"},
            {"TurnedPinnedByReleasesGlobalPointLoadMidSpan",
             "type " + t + " turned 90 degrees | ends pinned by releases | EP global code, -Y at a quarter",
             TurnedSpan(type),
             {"EP,1,1,1,0,-10000,0,0,0,0"},
             Disp(2, 2),
             -quarterPoint,
             "a load in global axes acts along global -Y whatever the member's rotation: mid-span P a (L - "
             "x)(2 L x - x^2 - a^2) / (6 L EI) (any table of beam formulas); tolerance 1E-4 relative"},
            {"TurnedPinnedByReleasesGlobalPointMomentMidSpan",
             "type " + t +
                 " turned 90 degrees | ends pinned by releases | EP global code, moment about Z at a "
                 "quarter",
             TurnedSpan(type),
             {"EP,1,1,1,0,0,0,0,0,10000"},
             Disp(2, 2),
             momentLift,
             "simply supported beam under a moment C at a = 1: mid-span 0.75 C / EI (Macaulay, EI w = C x^3 "
             "/ (6 L) - C <x - a>^2 / 2 + c1 x); tolerance 1E-4 relative"},
            {"TurnedPinnedByReleasesGlobalPointMomentSupportShear",
             "type " + t +
                 " turned 90 degrees | ends pinned by releases | EP global code, moment about Z at a "
                 "quarter",
             TurnedSpan(type),
             {"EP,1,1,1,0,0,0,0,0,10000"},
             Reaction(0, 2),
             moment / span,
             "simply supported beam under a moment C: the supports form the couple C / L (statics); "
             "tolerance 1E-4 relative"},
            {"InclinedBuiltInProjectedUdlReaction",
             "type " + t +
                 " rising 3 in 4 | built in at both ends | "
                 "UDL global -Y, projected (code 3)",
             InclinedSpan(type),
             {"UDL,1,0,-1000,0,3", "UDL,2,0,-1000,0,3"},
             sumY,
             w * 4,
             "a projected load q acts on the member's plan length: the supports take q times the "
             "horizontal span 4 m (statics); tolerance 1E-4 relative"},
            {"InclinedBuiltInProjectedPudlReaction",
             "type " + t + " rising 3 in 4 | built in at both ends | PUDL direction -2 (projected), -1000",
             InclinedSpan(type),
             {"PUDL,1,-2,-1000"},
             sumY,
             w * 4,
             "a negative direction selects the projected form, the value's sign the sense: the supports "
             "take q times the horizontal span 4 m, upward (statics); tolerance 1E-4 relative"},
            {"InclinedBuiltInPudlReaction",
             "type " + t + " rising 3 in 4 | built in at both ends | PUDL direction 2, -1000",
             InclinedSpan(type),
             {"PUDL,1,2,-1000"},
             sumY,
             w * 5,
             "a load per unit length of the member: the supports take q times its length 5 m (statics); "
             "tolerance 1E-4 relative"},
            {"PipeCantileverPropertyPressureElongation",
             "type " + t + " pipe | cantilever | PPRESS internal pressure of section 1",
             Cantilever(kPipeSection, type),
             {"AMBT,20", "PPRESS,1,1E+06"},
             Disp(3, 1),
             (1 - 2 * 0.3) * 1e6 * M_PI * 0.28 * 0.28 / 4 / (2e11 * 0.009) * 2,
             "a closed pipe under internal pressure lengthens by (1 - 2 nu) p (pi di^2 / 4) / (E A) per "
             "unit length, as under TEPR; tolerance 1E-4 relative"},
            {"BuiltInEndRotationMoment",
             "type " + t + " | built in at both ends | ND rotation about Z of the end node",
             Span(kBeamSection, type, false),
             {"ND,3,,,,,,0.001"},
             Reaction(0, 6),
             2 * kEI * rotation / span,
             "a beam built in at both ends whose end 2 turns by theta: the far end's moment 2 EI theta / L "
             "= 1,000 (slope-deflection); tolerance 1E-4 relative"},
            {"BuiltInEndRotationShear",
             "type " + t + " | built in at both ends | ND rotation about Z of the end node",
             Span(kBeamSection, type, false),
             {"ND,3,,,,,,0.001"},
             Reaction(0, 2),
             6 * kEI * rotation / (span * span),
             "a beam built in at both ends whose end 2 turns by theta: end shears 6 EI theta / L^2 = 750 "
             "(slope-deflection); tolerance 1E-4 relative"},
            {"CantileverRootRotationTip",
             "type " + t + " | cantilever | ND rotation about Z of the held end",
             Cantilever(kBeamSection, type),
             {"ND,1,,,,,,0.001"},
             Disp(3, 2),
             rotation * 2,
             "a cantilever whose root turns by theta moves as a rigid body: the tip rises theta L "
             "(kinematics); tolerance 1E-4 relative"},
            {"ColumnAccelerationXTip",
             "type " + t + " | column, cantilever along Y | acceleration 9.81 along X",
             Column(type),
             {"ACCEL,9.81,0,0"},
             Disp(3, 1),
             weight * 16 / (8 * kEI),
             "a cantilever under the uniform load q = rho A a across it: tip q L^4 / (8 EI) (any table of "
             "beam formulas); tolerance 1E-4 relative"},
            {"ColumnAccelerationXBaseShear",
             "type " + t + " | column, cantilever along Y | acceleration 9.81 along X",
             Column(type),
             {"ACCEL,9.81,0,0"},
             Reaction(0, 1),
             -weight * 2,
             "the base takes the whole load rho A a L (statics); tolerance 1E-4 relative"},
            {"PinnedByReleasesAccelerationZMidSpan",
             pinned + "acceleration -9.81 along Z",
             Span(kBeamSection, type, true),
             {"ACCEL,0,0,-9.81"},
             Disp(2, 3),
             -5 * weight * std::pow(span, 4) / (384 * kEI),
             "simply supported beam under q = rho A a along -Z: mid-span 5 q L^4 / (384 EI) (any table of "
             "beam formulas); tolerance 1E-4 relative"},
        };
        for (const auto& f : figures) {
            cells.push_back(Figure("Type" + t + f.id, f.cell + " | linear", f.source, f.mdl, f.loads,
                                   f.observed, f.expected, 1e-4 * std::fabs(f.expected)));
        }
    }

    // ---- the axisymmetric ring (type 40) of 3, 6 and 8 nodes ----
    {
        const PlaneMesh square = UnitSquare();
        const struct {
            const char* id;
            const char* name;
            Shape shape;
            const char* top;  // the FP record on the face y = 1
        } rings[] = {
            {"Type40Tri3", "type 40 axisymmetric, two triangles of 3 nodes", Shape::Tri3, "FP,2,2,1,1E+07"},
            {"Type40Tri6", "type 40 axisymmetric, two triangles of 6 nodes", Shape::Tri6, "FP,2,2,1,1E+07"},
            {"Type40Quad8", "type 40 axisymmetric, 8 nodes", Shape::Quad8, "FP,1,3,1,1E+07"},
        };
        for (const auto& f : rings) {
            const SolidMesh ring = Elements(square, f.shape, 40, 2, [](double x, double y) {
                return Point{1 + x, y, 0};
            });
            std::vector<std::string> rest, heat = {"AMBT,20"};
            for (std::size_t i = 0; i < ring.node.size(); ++i) {
                const bool base = std::fabs(ring.node[i][1]) < 1e-9;
                rest.push_back("REST," + std::to_string(i + 1) + (base ? ",0,1,1,1,1,1" : ",0,0,1,1,1,1"));
                heat.push_back("NT," + std::to_string(i + 1) + ",70");
            }
            const std::string mdl = ring.Definition("matrix", kContinuumE, 0.3, rest, {}, 1);
            const std::string name = f.name;
            const double grown = kAlpha * 50 * 2, p = 1e7;
            const double ringWeight = kDensity * 9.81 * 2 * M_PI * 1.5;
            cells.push_back(
                Figure(std::string(f.id) + "RingUniformRiseFreeExpansion",
                       name + " | held along the axis | node temperatures, uniform rise 50 | linear",
                       "a free ring heated uniformly grows alpha dT r at radius r, a uniform "
                       "strain every element reproduces exactly (patch test); tolerance 1E-4 "
                       "relative",
                       mdl, heat, Disp(NodeAt(ring, {2, 0, 0}), 1), grown, 1e-4 * grown));
            cells.push_back(Figure(
                std::string(f.id) + "RingSelfWeightReactions",
                name + " | held along the axis | acceleration -9.81 along the axis | linear",
                "the supports carry the ring's weight rho g 2 pi r_c A (Pappus); tolerance 1E-4 relative",
                mdl, {"ACCEL,0,-9.81,0"}, [](const ResultFile& r) { return ReactionSum(r, 2); }, ringWeight,
                1e-4 * ringWeight));
            cells.push_back(Figure(
                std::string(f.id) + "RingTopPressureShortening",
                name + " | held along the axis | FP uniform pressure on the top face | linear",
                "uniform axial stress -p, the ring free to grow: the top face moves by -p h "
                "/ E, exact for every element (patch test); tolerance 1E-4 relative",
                mdl, {f.top}, Disp(NodeAt(ring, {2, 1, 0}), 2), -p / kContinuumE, 1e-4 * p / kContinuumE));
        }
    }

    // ---- the thick cylinder under internal pressure (Lame) ----
    {
        // Radii a = 1, b = 2, a slice of height 0.25 held axially at every
        // node (plane strain), eight 8-node elements across the wall.
        const double p = 1e7, nu = 0.3, a = 1, b = 2;
        const SolidMesh wall = Structured(8, 1, Shape::Quad8, 40, 2, [](double x, double y) {
            return std::array<double, 2>{1 + x, 0.25 * y};
        });
        std::vector<std::string> rest;
        for (std::size_t i = 1; i <= wall.node.size(); ++i) {
            rest.push_back("REST," + std::to_string(i) + ",0,1,1,1,1,1");
        }
        const std::string mdl = wall.Definition("matrix", kContinuumE, nu, rest, {}, 1);
        // u(r) = (1 + nu) / E ((1 - 2 nu) A r + B / r), A = p a^2 / (b^2 -
        // a^2), B = p a^2 b^2 / (b^2 - a^2).
        const double lameA = p * a * a / (b * b - a * a), lameB = p * a * a * b * b / (b * b - a * a);
        for (const double radius : {a, b}) {
            const double u = (1 + nu) / kContinuumE * ((1 - 2 * nu) * lameA * radius + lameB / radius);
            cells.push_back(Figure(
                std::string("Type40Quad8ThickCylinderInternalPressure") + (radius == a ? "Bore" : "Outside"),
                "type 40 axisymmetric, 8 nodes, 8 across the wall | plane strain | FP internal pressure | "
                "linear",
                "Lame's thick cylinder in plane strain: u(r) = (1 + nu) / E ((1 - 2 nu) A r + B / r), A = p "
                "a^2 "
                "/ (b^2 - a^2), B = p a^2 b^2 / (b^2 - a^2) (Timoshenko and Goodier, Theory of Elasticity, "
                "28); tolerance 1E-4 relative (the mesh's error is below 1E-6)",
                mdl, {"FP,1,4,1,1E+07"}, Disp(NodeAt(wall, {radius, 0, 0}), 1), u, 1e-4 * u));
        }
    }

    // ---- P-delta on a shell strip ----
    {
        // A strip of 1 m x 0.1 m, t = 0.01, nu = 0 (so that E is the plate's
        // modulus too), built in at x = 0: a cantilever of EI = E b t^3 / 12
        // under an end thrust P = Pcr / 2 and a force H across its plane.
        const double t = 0.01, width = 0.1, ei = kContinuumE * width * t * t * t / 12;
        const double pcr = M_PI * M_PI * ei / 4, thrust = pcr / 2, h = 10;
        const double kk = std::sqrt(thrust / ei);
        const double tip = h / (thrust * kk) * (std::tan(kk) - kk);
        // The plate of type 51 and the 8-node shell form no geometric
        // stiffness: solved linear, their tip is the cantilever's H L^3 /
        // (3 EI), and the run names them.
        const double linearTip = h / (3 * ei);
        struct Strip {
            PlateMesh mesh;
            const char* named;  // the elements the run names; none when empty
        };
        const Strip strips[] = {
            {{"Type50Quad4", "type 50 shell, 4 nodes, a strip of 16", 50, Shape::Quad4, 0, 16}, ""},
            {{"Type50Tri3", "type 50 shell, triangles of 3 nodes, a strip of 16 x 2", 50, Shape::Tri3, 0, 16},
             ""},
            {{"Type52Quad4", "type 52 shell, 4 nodes, a strip of 16", 52, Shape::Quad4, 0, 16}, ""},
            {{"Type53Quad4Option3", "type 53 shell, 4 nodes, option 3, a strip of 16", 53, Shape::Quad4, 3,
              16},
             ""},
            {{"Type51Quad4", "type 51 plate, 4 nodes, a strip of 16", 51, Shape::Quad4, 0, 16},
             "P-delta stiffness of type 51 of 4 nodes (16 elements, the first 1)"},
            {{"Type50Quad8", "type 50 shell, 8 nodes, a strip of 8", 50, Shape::Quad8, 2, 8},
             "P-delta stiffness of type 50 of 8 nodes (8 elements, the first 1)"},
        };
        for (const auto& [f, named] : strips) {
            const SolidMesh strip = Structured(f.n, 1, f.shape, f.type, f.option, [=](double x, double y) {
                return std::array<double, 2>{x, width * y};
            });
            std::vector<std::string> rest, loads;
            std::set<int> shells;
            for (std::size_t i = 0; i < strip.node.size(); ++i) {
                const Point& q = strip.node[i];
                rest.push_back("REST," + std::to_string(i + 1) +
                               (q[0] < 1e-9 ? ",1,1,1,1,1,1" : ",0,1,0,0,0,1"));
                if (q[0] > 1 - 1e-9 && (q[1] < 1e-9 || q[1] > width - 1e-9)) {
                    loads.push_back("NF," + std::to_string(i + 1) + "," + Decimal(-thrust / 2) + ",0," +
                                    Decimal(h / 2) + ",0,0,0,0");
                }
            }
            for (std::size_t e = 1; e <= strip.element.size(); ++e) {
                shells.insert(int(e));
            }
            const std::string cell =
                std::string(f.name) +
                " | cantilever | end thrust Pcr / 2 and a force across the plane | P-delta";
            const std::string mdl = strip.Definition("matrix", kContinuumE, 0, rest, {}, t);
            const int tipNode = NodeAt(strip, {1, 0, 0});
            Cell c =
                *named == 0
                    ? Figure(std::string(f.id) + "ShellStripPDeltaTip", cell,
                             "the beam-column cantilever: tip H (tan kL - kL) / (P k), k = sqrt(P / EI) "
                             "(Timoshenko and Gere, Theory of Elastic Stability, 1.11), twice the linear "
                             "H L^3 / (3 EI) here; tolerance 2E-3 relative, the mesh's own error "
                             "(measured +2E-4)",
                             mdl, loads, Disp(tipNode, 3), tip, 2e-3 * tip)
                    : Figure(std::string(f.id) + "ShellStripPDeltaNamedLinearTip", cell,
                             "the element forms no geometric stiffness: solved linear, the tip is the "
                             "cantilever's H L^3 / (3 EI) (any table of beam formulas), and the run names "
                             "the element type and ends with status 4; tolerance 2E-3 relative, the "
                             "mesh's own error (measured -9E-4)",
                             mdl, loads, Disp(tipNode, 3), linearTip, 2e-3 * linearTip);
            c.options = kPDelta;
            c.shells = shells;
            if (*named != 0) {
                c.status = common::kLoadsNotAppliedStatus;
                c.names = {std::string("Not Applied: ") + named, common::kGeometricStiffnessNotFormedText,
                           "The solution is not complete: loads of load case 1 were not applied"};
            }
            cells.push_back(c);
        }
        // The strip of 4-node shells of type 50 with a beam of type 0 along
        // its edge y = 0 and one of type 1 along y = 0.1, and a triangle of
        // type 53 at its tip: every element forms its geometric stiffness,
        // and the run ends as complete.
        const SolidMesh strip = Structured(4, 1, Shape::Quad4, 50, 0, [=](double x, double y) {
            return std::array<double, 2>{x, width * y};
        });
        std::vector<std::string> rest, extra;
        for (std::size_t i = 0; i < strip.node.size(); ++i) {
            rest.push_back("REST," + std::to_string(i + 1) +
                           (strip.node[i][0] < 1e-9 ? ",1,1,1,1,1,1" : ",0,1,0,0,0,1"));
        }
        int e = int(strip.element.size());
        for (const double y : {0.0, width}) {
            for (int i = 0; i < 4; ++i) {
                extra.push_back(Element(++e, NodeAt(strip, {0.25 * i, y, 0}),
                                        NodeAt(strip, {0.25 * (i + 1), y, 0}), 0, 0, y == 0 ? 0 : 1));
            }
        }
        const int tipA = NodeAt(strip, {1, 0, 0}), tipB = NodeAt(strip, {1, width, 0});
        const int apex = int(strip.node.size()) + 1;
        extra.insert(extra.begin(), {"N," + std::to_string(apex) + ",1.1,0.05,0",
                                     "REST," + std::to_string(apex) + ",0,1,0,0,0,1"});
        extra.push_back("S," + std::to_string(++e) + ",53,3," + std::to_string(tipA) + "," +
                        std::to_string(apex) + "," + std::to_string(tipB) + ",1,1,0,0");
        Cell c{"BeamsAndShellsPDeltaComplete",
               "types 0 and 1 beams, type 50 shells of 4 nodes, a type 53 shell of 3 nodes | cantilever | "
               "end thrust and a force across the plane | P-delta",
               "every element of the run forms its geometric stiffness: the run names none and ends with "
               "status 0",
               strip.Definition("matrix", kContinuumE, 0, rest, extra, t),
               {"NF," + std::to_string(apex) + ",-1000,0,10,0,0,0,0"}};
        c.stage = Stage::Solve;
        c.options = kPDelta;
        cells.push_back(c);
    }
}

std::vector<Cell> Cells()
{
    const double q = 1000, span = 4;
    const double simple = 5 * q * std::pow(span, 4) / (384 * kEI);  // 1.6667E-03
    const double h = 4, hh = 10000;
    std::vector<Cell> cells;

    // ---- end releases ---------------------------------------------------------------
    const std::vector<std::string> udlY = {"UDL,1,0,-1000,0,1", "UDL,2,0,-1000,0,1"};
    const std::vector<std::string> udlZ = {"UDL,1,0,0,-1000,1", "UDL,2,0,0,-1000,1"};
    struct SpanFigure {
        const char* id;
        const char* load;
        const std::vector<std::string>* loads;
        std::function<double(const ResultFile&)> observed;
        double expected, tolerance;
    };
    const SpanFigure spanFigures[] = {
        {"UdlYMidSpan", "UDL local y", &udlY, Disp(2, 2), -simple, 1e-4 * simple},
        {"UdlYSupportMoment", "UDL local y", &udlY, Reaction(0, 6), 0, 1e-4 * q * span * span / 8},
        {"UdlYSupportShear", "UDL local y", &udlY, Reaction(0, 2), q * span / 2, 1e-4 * q * span / 2},
        {"UdlZMidSpan", "UDL local z", &udlZ, Disp(2, 3), -simple, 1e-4 * simple},
    };
    // Self weight: q = rho g A = 7850 x 9.81 x 0.01; a point load P at mid-span.
    const double weight = 7850 * 9.81 * 0.01, point = 10000;
    const double sagging = 5 * weight * std::pow(span, 4) / (384 * kEI);
    const double pointSag = point * std::pow(span, 3) / (48 * kEI);
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        cells.push_back(Figure(
            "Type" + t + "PinnedByReleasesSelfWeightMidSpan",
            "type " + t + " | ends pinned by releases | acceleration -9.81 (self weight) | linear",
            "simply supported beam under its weight q = rho g A: mid-span 5 q L^4 / (384 EI) "
            "(any table of beam formulas); tolerance 1E-4 relative",
            Span(kBeamSection, type, true), {"ACCEL,0,-9.81,0"}, Disp(2, 2), -sagging, 1e-4 * sagging));
        cells.push_back(Figure("Type" + t + "PinnedByReleasesMidSpanForce",
                               "type " + t + " | ends pinned by releases | nodal force at mid-span | linear",
                               "simply supported beam under a central load P: mid-span P L^3 / (48 EI) (any "
                               "table of beam formulas); tolerance 1E-4 relative",
                               Span(kBeamSection, type, true), {"NF,2,0,-10000,0,0,0,0,0"}, Disp(2, 2),
                               -pointSag, 1e-4 * pointSag));
    }
    // Member loads the cells above do not use, on the same spans: a point
    // load P at a = 1 m on element 1 (b = 3 m to the far support), a
    // distributed load over element 1 alone (the left half), the uniform
    // load of every member of section 1, and the rise of every member of
    // section 1 on the span built in at both ends.
    const double a = 1, b = span - a;
    const double quarterPoint = point * a * (span - 2) * (2 * span * 2 - 2 * 2 - a * a) / (6 * span * kEI);
    const struct {
        const char* id;
        const char* load;
        std::vector<std::string> loads;
        bool released;
        std::function<double(const ResultFile&)> observed;
        double expected, tolerance;
        const char* source;
    } memberLoads[] = {
        {"PinnedByReleasesPointLoadMidSpan",
         "EP point load at a quarter of the span, local y",
         {"EP,1,1,1,0,-10000,0,0,0,0"},
         true,
         Disp(2, 2),
         -quarterPoint,
         1e-4 * quarterPoint,
         "simply supported beam under P at a from end 1: at x >= a, w = P a (L - x) (2 L x - x^2 - a^2) / (6 "
         "L "
         "EI), 4.5833E-03 at mid-span (any table of beam formulas); tolerance 1E-4 relative"},
        {"PinnedByReleasesPointLoadSupportShear",
         "EP point load at a quarter of the span, local y",
         {"EP,1,1,1,0,-10000,0,0,0,0"},
         true,
         Reaction(0, 2),
         point * b / span,
         1e-4 * point,
         "simply supported beam under P at a from end 1: the near support takes P b / L (statics); tolerance "
         "1E-4 relative"},
        {"PinnedByReleasesHalfSpanLoadMidSpan",
         "ED uniform load over the left half, local y",
         {"ED,1,1,0,2,0,0,-1000,-1000,0,0"},
         true,
         Disp(2, 2),
         -simple / 2,
         1e-4 * simple,
         "simply supported beam loaded over one half: by symmetry half the mid-span deflection of the "
         "whole span loaded, 5 q L^4 / (768 EI) (any table of beam formulas); tolerance 1E-4 relative"},
        {"PinnedByReleasesPropertyUdlMidSpan",
         "PUDL of section 1 along -Y",
         {"PUDL,1,2,-1000"},
         true,
         Disp(2, 2),
         -simple,
         1e-4 * simple,
         "every member of the section loaded by q: mid-span 5 q L^4 / (384 EI) (any table of beam "
         "formulas); tolerance 1E-4 relative"},
        {"BuiltInEndSettlementShear",
         "ND settlement of the end node along -Y",
         {"ND,3,,-0.001"},
         false,
         Reaction(0, 2),
         12 * kEI * 0.001 / std::pow(span, 3),
         1e-4 * 12 * kEI * 0.001 / std::pow(span, 3),
         "a beam built in at both ends whose end 2 settles by d without turning: end shears 12 EI d / L^3 = "
         "375, the support at end 1 pushing up (slope-deflection); tolerance 1E-4 relative"},
        {"BuiltInPropertyRiseReaction",
         "PTEMP rise 10 of section 1",
         {"AMBT,20", "PTEMP,1,30"},
         false,
         Reaction(0, 1),
         kEA * kAlpha * 10,
         1e-4 * kEA * kAlpha * 10,
         "held at both ends, the rise's free lengthening is prevented: the support at end 1 pushes with EA "
         "alpha dT = 2.4E+05 along x (statics); tolerance 1E-4 relative"},
    };
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        for (const auto& f : memberLoads) {
            cells.push_back(Figure("Type" + t + f.id,
                                   "type " + t +
                                       (f.released ? " | ends pinned by releases | "
                                                   : " | built in at "
                                                     "both ends | ") +
                                       f.load + " | linear",
                                   f.source, Span(kBeamSection, type, f.released), f.loads, f.observed,
                                   f.expected, f.tolerance));
        }
    }
    // The portal's beam is a link of stiffness EA / L between the column tops,
    // each column a cantilever of stiffness k = 3 EI / h^3: the far column
    // carries F = H / (2 + k L / EA) and sways F / k.
    const double k = 3 * kEI / (h * h * h), len = 6;
    const double far = hh / (2 + k * len / kEA) / k;  // 5.33258E-02
    // Line types 4 to 29 are formed by the routine of type 0: the first and
    // the last of them stand for the range.
    for (int type : {4, 29}) {
        const std::string t = std::to_string(type);
        for (const SpanFigure& f : spanFigures) {
            cells.push_back(Figure(
                "Type" + t + "PinnedByReleases" + f.id,
                "type " + t + " (a line type of type 0's routine) | ends pinned by releases | " + f.load +
                    " | linear",
                "simply supported beam under a uniform load q, span L: mid-span 5 q L^4 / (384 EI), end "
                "moments 0, end shears q L / 2 (any table of beam formulas); tolerance 1E-4 relative",
                Span(kBeamSection, type, true), *f.loads, f.observed, f.expected, f.tolerance));
        }
    }
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        for (const SpanFigure& f : spanFigures) {
            cells.push_back(Figure(
                "Type" + t + "PinnedByReleases" + f.id,
                "type " + t + " | ends pinned by releases | " + f.load + " | linear",
                "simply supported beam under a uniform load q, span L: mid-span 5 q L^4 / (384 EI), end "
                "moments 0, end shears q L / 2 (any table of beam formulas); tolerance 1E-4 relative",
                Span(kBeamSection, type, true), *f.loads, f.observed, f.expected, f.tolerance));
        }
        cells.push_back(Figure(
            "Type" + t + "PortalBeamPinnedSideLoadSway",
            "type " + t + " | portal, beam pinned to both columns | nodal side load | linear",
            "each column a cantilever of stiffness k = 3 EI / h^3 (the tip deflection of a cantilever) "
            "joined "
            "by the pinned beam, a link of stiffness EA / L: the far column takes F = H / (2 + k L / EA) and "
            "sways F / k (statics); tolerance 1E-4 relative",
            Portal(type, true, h, len), {"NF,2,10000,0,0,0,0,0,0"}, Disp(3, 1), far, 1e-4 * far));
    }

    // ---- the portal of h = 3 m and L = 4 m under 10 kN at its loaded top ----------------
    {
        const double h3 = 3, len4 = 4, kc = 3 * kEI / (h3 * h3 * h3);
        const double farForce = hh / (2 + kc * len4 / kEA);
        const double pinned = (hh - farForce) / kc;  // 2.2505E-02
        // Slope-deflection with the members' axial strains left out: k =
        // (I/L) / (I/h) of the beam to a column.
        const double ratio = h3 / len4;
        const double rigid =
            hh * std::pow(h3, 3) * (3 * ratio + 2) / (12 * kEI * (6 * ratio + 1));  // 8.693E-03
        const auto meanSway = [](const ResultFile& r) { return (r.Disp(2, 1) + r.Disp(3, 1)) / 2; };
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            cells.push_back(Figure(
                "Type" + t + "PortalH3L4BeamPinnedLoadedTopSway",
                "type " + t +
                    " | portal h 3 m, L 4 m, beam pinned to both columns | nodal side load | linear",
                "each column a cantilever of stiffness k = 3 EI / h^3 joined by the pinned beam, a link of "
                "stiffness EA / L: the loaded column keeps H - F, F = H / (2 + k L / EA), and sways "
                "(H - F) / k (statics); tolerance 1E-4 relative",
                Portal(type, true, h3, len4), {"NF,2,10000,0,0,0,0,0,0"}, Disp(2, 1), pinned, 1e-4 * pinned));
            cells.push_back(Figure(
                "Type" + t + "PortalH3L4RigidMeanSway",
                "type " + t + " | portal h 3 m, L 4 m, rigid joints | nodal side load | linear",
                "fixed-base portal by slope-deflection, inextensible members: sway H h^3 (3 k + 2) / (12 EI "
                "(6 k + 1)), k = (Ib / L) / (Ic / h) (any text on the moment distribution of portals); "
                "tolerance 1E-3 relative on the mean of the two tops (the axial strains the form leaves "
                "out give 3E-4)",
                Portal(type, false, h3, len4), {"NF,2,10000,0,0,0,0,0,0"}, meanSway, rigid, 1e-3 * rigid));
        }
    }

    // ---- end releases under an axial force ---------------------------------------------
    {
        // Timoshenko and Gere, Theory of Elastic Stability 1.12: a simply
        // supported beam-column under q and P deflects at mid-span by
        // 5 q L^4 / (384 EI) x 12 (2 sec u - 2 - u^2) / (5 u^4), u = (L/2)
        // sqrt(P / EI).
        const double pcr = M_PI * M_PI * kEI / (span * span), p = 0.3 * pcr;
        const double u = span / 2 * std::sqrt(p / kEI);
        const double column = simple * 12 * (2 / std::cos(u) - 2 - u * u) / (5 * std::pow(u, 4));
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            Cell c =
                Figure("Type" + t + "PinnedByReleasesUdlAndAxialPDeltaMidSpan",
                       "type " + t +
                           " | ends pinned by releases | UDL local y and axial load 0.3 Pcr | "
                           "P-delta",
                       "beam-column of Timoshenko and Gere (1.12): mid-span 5 q L^4 / (384 EI) x 12 (2 sec "
                       "u - 2 - u^2) / (5 u^4); tolerance 1 % (two elements, the member loads' fixed-end "
                       "forces without the axial force's share)",
                       RollerSpan(type),
                       {"UDL,1,0,-1000,0,1", "UDL,2,0,-1000,0,1", "NF,3," + Decimal(-p) + ",0,0,0,0,0,0"},
                       Disp(2, 2), -column, 0.01 * column);
            c.options = kPDelta;
            cells.push_back(c);
        }
    }

    // ---- temperature difference across the member -------------------------------------
    // 30 on the surface on local +y, 10 on the other, about the ambient 20.
    const double dT = 20;
    const std::vector<std::string> gradient = {"AMBT,20", "TEPR,1,30,0,10,0", "TEPR,2,30,0,10,0"};
    const double rotation = kAlpha * dT * 2 / kPipeD;      // 1.6E-03
    const double moment = kPipeEI * kAlpha * dT / kPipeD;  // 16,000
    cells.push_back(Figure("Type0PipeCantileverGradientTipRotation",
                           "type 0 pipe | cantilever | TEPR temperature difference | linear",
                           "free curvature -alpha dT / D of a difference dT across the outside diameter D, "
                           "the hotter surface on local +y: tip rotation -alpha dT L / D (curvature times "
                           "length); tolerance 1E-4 relative",
                           Cantilever(kPipeSection, 0), gradient, Disp(3, 6), -rotation, 1e-4 * rotation));
    cells.push_back(Figure("Type0PipeBuiltInGradientEndMoment",
                           "type 0 pipe | built in at both ends | TEPR temperature difference | linear",
                           "the free curvature -alpha dT / D fully restrained by a constant sagging moment "
                           "EI alpha dT / D: the support at end 1 gives -EI alpha dT / D, nothing moves; "
                           "tolerance 1E-4 relative",
                           Span(kPipeSection, 0, false), gradient, Reaction(0, 6), -moment, 1e-4 * moment));
    const double own = kEI * kAlpha * dT / 0.2;
    cells.push_back(Figure("Type0StressPointSectionBuiltInGradientEndMoment",
                           "type 0 own section, stress points at y = +-0.1 | built in at both ends | TEPR "
                           "temperature difference | linear",
                           "as the pipe with the depth d = 0.2 the stress points span: -EI alpha dT / d at "
                           "the support of end 1; tolerance 1E-4 relative",
                           Span(std::string(kBeamSection) + "GTAB4,1,.1,0,-.1,0\r\n", 0, false), gradient,
                           Reaction(0, 6), -own, 1e-4 * own));
    cells.push_back(Refusal("Type0SectionWithoutDepthGradientNamedNotApplied",
                            "type 0 own section without stress points | built in at both ends | TEPR "
                            "temperature difference | linear",
                            "a section that gives no depth turns no difference into a curvature: the "
                            "preparation names the line not applied (the case's other load is applied)",
                            Stage::Prepare, Span(kBeamSection, 0, false),
                            {"AMBT,20", "TEPR,1,30,0,10,0", "NF,2,0,-1000,0,0,0,0,0"},
                            common::kLoadsNotAppliedStatus, {"Not Applied: TEPR,1, 30, 0, 10, 0 - "}));
    // The main program names the difference as not applied as it adds the case.
    cells.back().addStatus = common::kLoadsNotAppliedStatus;
    cells.push_back(Refusal("Type3BendGradientNamedNotApplied",
                            "type 3 pipe bend | one end held | TEPR temperature difference | linear",
                            "the bend takes its mean temperature and pressure but no difference across it: "
                            "the preparation names the line not applied (the case's other load is applied)",
                            Stage::Prepare, QuarterBend(),
                            {"AMBT,20", "TEPR,1,30,0,10,0", "NF,2,0,-1000,0,0,0,0,0"},
                            common::kLoadsNotAppliedStatus, {"Not Applied: TEPR,1, 30, 0, 10, 0 - "}));
    // The main program names the difference as not applied as it adds the case.
    cells.back().addStatus = common::kLoadsNotAppliedStatus;

    // The own section of depth 0.2 with its ends released: a simply supported
    // span bows freely under the curvature kappa = alpha dT / d; a member
    // released at one end alone is a propped cantilever.
    {
        const std::string deep = std::string(kBeamSection) + "GTAB4,1,.1,0,-.1,0\r\n";
        const double kappa = kAlpha * dT / 0.2;      // 1.2E-03
        const double bow = kappa * span * span / 8;  // 2.4E-03
        const double propped = 1.5 * kEI * kappa;    // 3,600
        const std::string oneMember = "TEPR,1,30,0,10,0";
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            const std::string propModel = Model(deep, {"N,1,0,0,0", "N,2,4,0,0", "REST,1,1,1,1,1,1,1",
                                                       "REST,2,1,1,1,1,1,1", Element(1, 1, 2, 2, 0, type)});
            struct GradientFigure {
                const char* id;
                const char* end;
                std::string mdl;
                std::vector<std::string> loads;
                std::string source;
                std::function<double(const ResultFile&)> observed;
                double expected, tolerance;
            };
            const GradientFigure figures[] = {
                {"PinnedByReleasesGradientMidSpan", "ends pinned by releases", Span(deep, type, true),
                 gradient,
                 "a simply supported span under the free curvature kappa = alpha dT / d bows without "
                 "restraint, the hotter surface on local +y convex: mid-span kappa L^2 / 8 along +y "
                 "(curvature integrated twice); tolerance 1E-4 relative",
                 Disp(2, 2), bow, 1e-4 * bow},
                {"PinnedByReleasesGradientSupportMoment", "ends pinned by releases", Span(deep, type, true),
                 gradient,
                 "a simply supported span bows freely under a temperature difference: no support moment "
                 "(statics); tolerance 1E-4 of EI kappa",
                 Reaction(0, 6), 0, 1e-4 * kEI * kappa},
                {"ProppedByReleaseGradientFixedEndMoment",
                 "end 1 built in, end 2 pinned by a release",
                 propModel,
                 {"AMBT,20", oneMember},
                 "a propped cantilever under the free curvature kappa: the built-in end takes 1.5 EI kappa "
                 "(sagging, as the -EI kappa of a member built in at both ends), the pinned end none "
                 "(compatibility of the released rotation); tolerance 1E-4 relative",
                 Reaction(0, 6),
                 -propped,
                 1e-4 * propped},
                {"ProppedByReleaseGradientPinMoment",
                 "end 1 built in, end 2 pinned by a release",
                 propModel,
                 {"AMBT,20", oneMember},
                 "a propped cantilever under a temperature difference: no moment at the pinned end "
                 "(statics); tolerance 1E-4 of 1.5 EI kappa",
                 Reaction(1, 6),
                 0,
                 1e-4 * propped},
            };
            for (const GradientFigure& f : figures) {
                for (const bool pDelta : {false, true}) {
                    Cell c = Figure("Type" + t + f.id + (pDelta ? "PDelta" : "Linear"),
                                    "type " + t + " own section of depth 0.2 | " + f.end +
                                        " | TEPR temperature difference | " + (pDelta ? "P-delta" : "linear"),
                                    f.source, f.mdl, f.loads, f.observed, f.expected, f.tolerance);
                    if (pDelta) {
                        c.options = kPDelta;
                    }
                    cells.push_back(c);
                }
            }
        }
    }

    // ---- initial strain ------------------------------------------------------------
    const double eps = 1e-4, pressed = kEA * eps;  // 2E+05
    const std::vector<std::string> strain = {"ESTR,1,1E-04", "ESTR,2,1E-04"};
    // With a uniform rise of 10 about the ambient as well: its force reaches
    // the supports as the end loads of the preparation, the strain's as the
    // solver's own, and neither twice.
    const std::vector<std::string> strainAndHeat = {"AMBT,20", "ESTR,1,1E-04", "ESTR,2,1E-04",
                                                    "TEPR,1,30,0,30,0", "TEPR,2,30,0,30,0"};
    const double heated = kEA * (eps + kAlpha * 10);  // 4.4E+05
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        const std::string held = "a member held at both ends with the initial strain eps: N = -EA eps, so ";
        const std::string tol = " (statics); tolerance 1E-4 relative";
        struct StrainFigure {
            const char* id;
            const char* load;
            const std::vector<std::string>* loads;
            std::string source;
            std::function<double(const ResultFile&)> observed;
            double expected;
        };
        const StrainFigure strainFigures[] = {
            {"EndForce", "ESTR", &strain, held + "the force on the member at end 1 is +EA eps along x" + tol,
             Force(1, 1), pressed},
            {"Reaction", "ESTR", &strain, held + "the support at end 1 pushes with +EA eps along x" + tol,
             Reaction(0, 1), pressed},
            {"FarReaction", "ESTR", &strain, held + "the support at end 2 pushes with -EA eps along x" + tol,
             Reaction(1, 1), -pressed},
            {"AndRiseReaction", "ESTR and TEPR uniform rise dT", &strainAndHeat,
             "held at both ends, N = -EA (eps + alpha dT): the support at end 1 pushes with EA (eps + alpha "
             "dT) along x" +
                 tol,
             Reaction(0, 1), heated},
        };
        for (const StrainFigure& f : strainFigures) {
            Cell c = Figure("Type" + t + "BuiltInInitialStrainPDelta" + f.id,
                            "type " + t + " | built in at both ends | " + f.load + " | P-delta", f.source,
                            Span(kBeamSection, type, false), *f.loads, f.observed, f.expected,
                            1e-4 * std::fabs(f.expected));
            c.options = kPDelta;
            cells.push_back(c);
        }
        cells.push_back(Refusal("Type" + t + "BuiltInInitialStrainLinearNamedNotApplied",
                                "type " + t + " | built in at both ends | ESTR | linear",
                                "an initial strain enters the axial force of the geometric stiffness, which "
                                "a P-delta run alone forms: the linear run names each element's ESTR not "
                                "applied and does not call itself complete",
                                Stage::Solve, Span(kBeamSection, type, false), strain,
                                common::kLoadsNotAppliedStatus,
                                {"Not Applied: ESTR 1, ESTR 2", common::kInitialStrainNotAppliedText}));
    }

    // ---- initial strain with rigid end offsets, in tension-only members ------------------
    const std::vector<std::string> rise = {"AMBT,20", "TEPR,1,30,0,30,0", "TEPR,2,30,0,30,0"};
    {
        // One member of 4 m from node 1 to node 2, both held, its end points
        // offset 0.5 along Y from both nodes: the axis force +-EA eps acts on
        // the offset arms.
        const double arm = 0.5;
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            const std::string offsetBar =
                Model(kBeamSection, {"N,1,0,0,0", "N,2,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1",
                                     Element(1, 1, 2, 0, 0, type), "EOF,1,3,0,0,.5,0,0,0,.5,0"});
            const struct {
                const char* id;
                int node;
                double sign;
            } ends[] = {{"Node1", 0, -1}, {"Node2", 1, 1}};
            for (const auto& end : ends) {
                Cell c =
                    Figure("Type" + t + "OffsetInitialStrainPDeltaMomentReaction" + end.id,
                           "type " + t +
                               " | built in at both ends, end points offset 0.5 along Y | ESTR | "
                               "P-delta",
                           "the force EA eps pushing outward along the axis 0.5 above the nodes: each "
                           "support takes EA eps along x and the moment of it about the node, -0.5 EA eps "
                           "about Z at node 1 and +0.5 EA eps at node 2 (statics); tolerance 1E-4 "
                           "relative",
                           offsetBar, {"ESTR,1,1E-04"}, Reaction(std::size_t(end.node), 6),
                           end.sign * arm * pressed, 1e-4 * arm * pressed);
                c.options = kPDelta;
                cells.push_back(c);
            }
        }
        // The span of two tension-only members (section type 11), every node
        // held along the span (slack members leave no freedom without
        // stiffness): a strain that lengthens them free leaves them pressed,
        // which a tension-only member cannot carry: slack, N = 0, no reaction.
        const std::string tensionOnly =
            Model("GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n",
                  {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,1,0,0,0,0,0",
                   "REST,3,1,1,1,1,1,1", Element(1, 1, 2, 0, 0, 0), Element(2, 2, 3, 0, 0, 0)});
        const struct {
            const char* id;
            const char* load;
            const std::vector<std::string>* loads;
            std::function<double(const ResultFile&)> observed;
        } slack[] = {{"InitialStrainSupportForce", "ESTR", &strain, Reaction(0, 1)},
                     {"InitialStrainEndForce", "ESTR", &strain, Force(1, 1)}};
        for (const auto& f : slack) {
            Cell c = Figure(std::string("Section11BuiltIn") + f.id,
                            std::string("type 0, section type 11 tension only | built in at both ends | ") +
                                f.load + " lengthening the members free | P-delta and tension-only",
                            "held ends turn the free lengthening into compression, which a tension-only "
                            "member does not carry: slack, N = 0 and no force at the supports (statics); "
                            "tolerance 1E-4 of EA eps",
                            tensionOnly, *f.loads, f.observed, 0, 1e-4 * pressed);
            c.options = "1\r\n1\r\n1E-05\r\n30\r\n";
            cells.push_back(c);
        }
        // A uniform rise or fall of 10 in tension-only members, a tension-only
        // run: a rise lengthens them free, and the held ends press them, so
        // they go slack and carry nothing; a fall shortens them, the held ends
        // stretch them, and they stay taut with the restrained force.
        const double restrained = kEA * kAlpha * 10;  // 2.4E+05
        const std::vector<std::string> fall = {"AMBT,20", "TEPR,1,10,0,10,0", "TEPR,2,10,0,10,0"};
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            // The span of two members of section type `kind`, every node held
            // along it.
            const auto heldSpan = [&](int kind) {
                return Model(
                    "GTAB1,1," + std::to_string(kind) +
                        ",USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n",
                    {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,1,0,0,0,0,0",
                     "REST,3,1,1,1,1,1,1", Element(1, 1, 2, 0, 0, type), Element(2, 2, 3, 0, 0, type)});
            };
            const std::string held = heldSpan(11), heldCompression = heldSpan(10);
            // Compression-only members (section type 10) mirror them: slack
            // under a fall, which the held ends resist by tension, pressed
            // under a rise; tension-only members in a run with P-delta on as
            // well go slack under a rise as in a tension-only run alone.
            const struct {
                const char* id;
                const char* cell;
                const std::string* mdl;
                const std::vector<std::string>* loads;
                const char* options;
                double reaction;
                const char* source;
            } mirrored[] = {
                {"Section11BuiltInUniformRiseSlackReaction",
                 "section type 11 tension only | built in at both ends | TEPR uniform rise 10 | tension-only "
                 "run",
                 &held, &rise, kTensionOnly, 0,
                 "held ends turn the free lengthening alpha dT L into compression, which a tension-only "
                 "member does not carry: slack, N = 0 and no force at the support (statics)"},
                {"Section11BuiltInUniformFallTautReaction",
                 "section type 11 tension only | built in at both ends | TEPR uniform fall 10 | tension-only "
                 "run",
                 &held, &fall, kTensionOnly, -restrained,
                 "held ends stretch the member by the shortening alpha dT L it would take free: taut, "
                 "N = EA alpha dT = 2.4E+05, which pulls the support at end 1 along +X, so the support "
                 "pulls back with -EA alpha dT (statics)"},
                {"Section10BuiltInUniformFallSlackReaction",
                 "section type 10 compression only | built in at both ends | TEPR uniform fall 10 | "
                 "tension-only run",
                 &heldCompression, &fall, kTensionOnly, 0,
                 "held ends turn the free shortening into tension, which a compression-only member does not "
                 "carry: slack, N = 0 and no force at the support (statics)"},
                {"Section10BuiltInUniformRiseTautReaction",
                 "section type 10 compression only | built in at both ends | TEPR uniform rise 10 | "
                 "tension-only run",
                 &heldCompression, &rise, kTensionOnly, restrained,
                 "held ends press the member by the lengthening it would take free: it carries N = -EA alpha "
                 "dT, and the support at end 1 pushes with EA alpha dT along +X (statics)"},
                {"Section11BuiltInUniformRisePDeltaSlackReaction",
                 "section type 11 tension only | built in at both ends | TEPR uniform rise 10 | P-delta and "
                 "tension-only run",
                 &held, &rise, "1\r\n1\r\n1E-05\r\n30\r\n", 0,
                 "held ends turn the free lengthening into compression, which a tension-only member does not "
                 "carry: slack, N = 0 and no force at the support (statics)"},
            };
            // One tension-only member of 4 m, its end points offset 0.5
            // along Y from its held nodes: slack under the rise, it leaves
            // neither the axial force nor its moment on the offset arm.
            const std::string heldOffset =
                Model("GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n",
                      {"N,1,0,0,0", "N,2,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1",
                       Element(1, 1, 2, 0, 0, type), "EOF,1,3,0,0,.5,0,0,0,.5,0"});
            for (const int k : {1, 6}) {
                Cell c =
                    Figure("Type" + t + "Section11OffsetUniformRiseSlackReaction" + (k == 1 ? "X" : "MZ"),
                           "type " + t +
                               ", section type 11 tension only | built in at both ends, end points offset "
                               "0.5 along Y | TEPR uniform rise 10 | tension-only run",
                           "held ends press the member, which goes slack and carries nothing: no force "
                           "along X and no moment of it about the node at the support (statics); "
                           "tolerance 1E-4 of EA alpha dT (of its moment 0.5 EA alpha dT about Z)",
                           heldOffset, {"AMBT,20", "TEPR,1,30,0,30,0"}, Reaction(0, k), 0, 1e-4 * restrained);
                c.options = kTensionOnly;
                cells.push_back(c);
            }
            for (const auto& f : mirrored) {
                Cell c = Figure("Type" + t + f.id, "type " + t + ", " + f.cell,
                                std::string(f.source) + "; tolerance 1E-4 of EA alpha dT", *f.mdl, *f.loads,
                                Reaction(0, 1), f.reaction, 1e-4 * restrained);
                c.options = f.options;
                cells.push_back(c);
            }
            // Member 1 (tension only) and member 2 (a plain section) in line,
            // far ends held, node 2 free along X, both heated by 10: member 2
            // lengthens and presses member 1, which goes slack, so member 2
            // expands free, node 2 moves -alpha dT L, and no support takes a
            // force.
            const std::string pair = Model(
                "GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n"
                "GTAB1,2,1,USD,-1,I, 0, 0\r\nGTAB2,2,0,0,.01,1E-05,1E-05,2E-05\r\n",
                {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,0,1,1,1,1,1",
                 "REST,3,1,1,1,1,1,1", Element(1, 1, 2, 0, 0, type), "E,2,2,3,0,0,2,1,0,0,0," + t});
            const double expands = kAlpha * 10 * 2;  // 2.4E-04
            const struct {
                const char* id;
                std::function<double(const ResultFile&)> observed;
                double expected;
                double tolerance;
            } freeExpansion[] = {{"Displacement", Disp(2, 1), -expands, 1e-4 * expands},
                                 {"Reaction", Reaction(0, 1), 0, 1e-4 * restrained}};
            for (const auto& f : freeExpansion) {
                Cell c = Figure("Type" + t + "Section11BesidePlainMemberUniformRiseFreeExpansion" + f.id,
                                "type " + t +
                                    ", section type 11 tension only beside a plain member | two in line, far "
                                    "ends held | TEPR uniform rise 10 on both | tension-only run",
                                "the plain member's lengthening presses the tension-only one, which goes "
                                "slack: the plain member expands free, the node between them moves -alpha dT "
                                "L = -2.4E-04 and the support at the slack member's end takes nothing "
                                "(statics); tolerance 1E-4 relative (of EA alpha dT for the force)",
                                pair, rise, f.observed, f.expected, f.tolerance);
                c.options = kTensionOnly;
                cells.push_back(c);
            }
        }
        // A held member under a uniform rise lists K u without the end loads
        // of the rise: 0 in a linear run, and in a P-delta run alike, whose
        // geometric stiffness alone takes the force of the rise.
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            for (const bool pDelta : {false, true}) {
                Cell c =
                    Figure("Type" + t + "BuiltInUniformRiseListedEndForce" + (pDelta ? "PDelta" : "Linear"),
                           "type " + t + " | built in at both ends | TEPR uniform rise dT | " +
                               (pDelta ? "P-delta" : "linear"),
                           "the listed end forces are K u, the end loads of the preparation left out: "
                           "nothing moves, so 0 at end 1, in a P-delta run as in a linear one (the "
                           "supports take EA alpha dT); tolerance 1E-4 of EA alpha dT",
                           Span(kBeamSection, type, false), rise, Force(1, 1), 0, 1e-4 * kEA * kAlpha * 10);
                if (pDelta) {
                    c.options = kPDelta;
                }
                cells.push_back(c);
            }
        }
    }

    // ---- preparation option 5: temperature strains without end loads -------------------
    for (int type : {0, 1}) {
        const std::string t = std::to_string(type);
        // Field 5 of the preparation's argument: option 5.
        const std::string option5 = "M1/0/0/0/1/";
        Cell linear = Refusal(
            "Type" + t + "BuiltInUniformRiseOption5LinearNamedNotApplied",
            "type " + t +
                " | built in at both ends | TEPR uniform rise dT | preparation "
                "option 5, linear",
            "option 5 leaves the rise's strain to act as an initial strain, which a linear "
            "run does not form: the run names each element's strain not applied and does "
            "not call itself complete",
            Stage::Solve, Span(kBeamSection, type, false), rise, common::kLoadsNotAppliedStatus,
            {"Not Applied: strain of element 1, strain of element 2", common::kUnloadedStrainNotAppliedText});
        linear.prepare = option5;
        cells.push_back(linear);
        const double risen = kEA * kAlpha * 10;
        Cell pDelta =
            Figure("Type" + t + "BuiltInUniformRiseOption5PDeltaReaction",
                   "type " + t +
                       " | built in at both ends | TEPR uniform rise dT | preparation "
                       "option 5, P-delta",
                   "held at both ends, N = -EA alpha dT, the strain acting as an initial strain: the "
                   "support at end 1 pushes with EA alpha dT along x (statics); tolerance 1E-4 "
                   "relative",
                   Span(kBeamSection, type, false), rise, Reaction(0, 1), risen, 1e-4 * risen);
        pDelta.prepare = option5;
        pDelta.options = kPDelta;
        cells.push_back(pDelta);
    }

    // ---- preparation option 4: every member pinned at both ends -------------------------
    {
        // Field 4 of the preparation's argument: option 4, a pin-jointed run.
        const std::string option4 = "M1/0/0/1/";
        // The truss of Truss, 3000 down at the apex,
        // 1000 per m down along the chord. Method of joints: at the apex
        // 2 N sin(a) = 3000 with sin(a) = 1.5 / 2.5, so the diagonals carry
        // 2500 in compression; at node 2 the chord carries N cos(a) = 2000 in
        // tension. The chord bridges its 4 m as a simply supported span,
        // passing 2000 to each end node with no end moment; no member end and
        // no support takes a moment. A record's own releases (type 1 released
        // at end 2 in both planes) change nothing once every member is pinned.
        const struct {
            const char* id;
            const char* member;
            int type, release;
        } members[] = {{"Type0", "type 0", 0, 0},
                       {"Type1", "type 1", 1, 0},
                       {"Type1ReleasedEnd2", "type 1 released at end 2 in both planes", 1, 2}};
        const double apex = 3000, q = 1000, chordLength = 4;
        const double diagonal = apex / 2 / (1.5 / 2.5), chord = diagonal * (2 / 2.5);
        const double momentScale = q * chordLength * chordLength / 8;  // the chord's mid-span moment
        const struct {
            const char* id;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected, tolerance;
        } figures[] = {
            {"ChordTension",
             "the chord's tension at end 2 (along X), N cos(a) = 2000; tolerance 1E-4 relative", Force(1, 7),
             chord, 1e-4 * chord},
            {"DiagonalCompression",
             "the diagonal 1-3's compression at end 1, 3000 / (2 sin(a)) = 2500 (its end force, listed in "
             "global axes, taken along the member); tolerance 1E-4 relative",
             [](const ResultFile& r) { return 0.8 * double(r.Force(2, 1)) + 0.6 * double(r.Force(2, 2)); },
             diagonal, 1e-4 * diagonal},
            {"DiagonalEndMoment", "the diagonal's moment at its end 1 is 0; tolerance 1E-4 of q L^2 / 8",
             Force(2, 6), 0, 1e-4 * momentScale},
            {"OtherDiagonalApexMoment",
             "the diagonal 3-2's moment at its end 1, the apex, is 0; tolerance 1E-4 of q L^2 / 8",
             Force(3, 6), 0, 1e-4 * momentScale},
            {"SupportMoment", "the built-in node 1 takes no moment, MZ1 = 0; tolerance 1E-4 of q L^2 / 8",
             Reaction(0, 6), 0, 1e-4 * momentScale},
        };
        for (const auto& m : members) {
            const std::string truss = Truss(m.type, m.release);
            for (const auto& f : figures) {
                Cell c = Figure(std::string(m.id) + "TrussOption4" + f.id,
                                std::string(m.member) +
                                    " | truss, joints held from turning | NF at the apex, UDL on the chord | "
                                    "preparation option 4 (pin-jointed), linear",
                                std::string("every member pinned at both ends, the truss's forces by the "
                                            "method of joints: ") +
                                    f.what,
                                truss, {"UDL,1,0,-1000,0,1", "NF,3,0,-3000,0,0,0,0,0"}, f.observed,
                                f.expected, f.tolerance);
                c.prepare = option4;
                cells.push_back(c);
            }
        }

        // The same truss of type 0 in a P-delta run: every member is pinned
        // at both ends, so its geometric stiffness is the string term N / L
        // alone, which the truss's joints, held by the other members, barely
        // feel.
        {
            Cell c = Figure("Type0TrussOption4PDeltaChordTension",
                            "type 0 | truss, joints held from turning | NF at the apex | preparation option "
                            "4 (pin-jointed), P-delta",
                            "the chord's tension at end 2, 3000 / (2 tan(a)) = 2000 by the method of joints; "
                            "the string terms N / L move it by N d / L, d of the order of 1E-06: tolerance "
                            "1E-4 relative",
                            Truss(0, 0), {"NF,3,0,-3000,0,0,0,0,0"}, Force(1, 7), 2000, 0.2);
            c.prepare = option4;
            c.options = kPDelta;
            cells.push_back(c);
        }

        // A portal of one bay (columns 1-2 and 4-3 of height 3, beam 2-3 of
        // span 4), built in at its feet, its top joints held from turning
        // and along Z: pinned at both ends, the columns leave the sway
        // without stiffness, and the solver stops at the singular equation
        // naming the node and the pin-jointed run.
        {
            const std::string portal =
                Model(kBeamSection,
                      {"N,1,0,0,0", "N,2,0,3,0", "N,3,4,3,0", "N,4,4,0,0", "REST,1,1,1,1,1,1,1",
                       "REST,4,1,1,1,1,1,1", "REST,2,0,0,1,1,1,1", "REST,3,0,0,1,1,1,1",
                       Element(1, 1, 2, 0, 0, 0), Element(2, 2, 3, 0, 0, 0), Element(3, 4, 3, 0, 0, 0)});
            Cell c = Refusal("Type0PortalOption4MechanismRefused",
                             "type 0 | portal built in at its feet | NF sideways at the top | preparation "
                             "option 4 (pin-jointed), linear",
                             "a portal whose members are all pinned at both ends sways with no stiffness (a "
                             "mechanism): the solver stops at the singular equation, naming the node, the "
                             "direction and the pin-jointed run",
                             Stage::Solve, portal, {"NF,2,1000,0,0,0,0,0,0"}, 1,
                             {"No stiffness at Node ", " in direction X", solver::kPinJointedSingularText});
            c.prepare = option4;
            cells.push_back(c);
        }

        // The quarter bend of the bend cells: the solver forms a bend from
        // its own flexibility with stiff ends, so a pin-jointed run cannot
        // pin it.
        {
            Cell c = Refusal("Type3BendOption4RefusedAtPreparation",
                             "type 3 bend | held at one end | NF at the free end | preparation option 4 "
                             "(pin-jointed)",
                             "a bend has stiff ends whatever its release codes: the preparation refuses the "
                             "pin-jointed run naming the bend",
                             Stage::Prepare, QuarterBend(), {"NF,2,0,-1000,0,0,0,0,0"}, 1,
                             {"option 4 of the command line pins every member at both ends, but element 1 is "
                              "a pipe bend"});
            c.prepare = option4;
            cells.push_back(c);
        }
    }

    // ---- results of a case without a converged solution -------------------------------
    {
        // A cantilever column under 4 Pcr: P-delta finds no solution.
        const double pcr = M_PI * M_PI * kEI / (4 * 2 * 2);  // 1.2337E+06
        Cell unstable = Refusal(
            "Type0ColumnAboveBucklingPDeltaLeavesNoResults",
            "type 0 | cantilever column | axial load 4 Pcr | P-delta after a linear run",
            "Euler: a cantilever buckles at Pcr = pi^2 EI / (4 L^2); above it the P-delta case has no "
            "solution, is named not solved, and the linear run's results of the case are removed",
            Stage::Rerun, Column(0), {"NF,3,1000," + Decimal(-4 * pcr) + ",0,0,0,0,0"},
            common::kCaseNotSolvedStatus,
            {"No results of the case are written; those of an earlier run are removed"});
        unstable.options = kPDelta;
        cells.push_back(unstable);
        // The least limit, two passes: the second changes the sway, so the case
        // stops at its limit unconverged, and its header says so.
        Cell limit = Figure(
            "Type0CantileverPDeltaIterationLimitHeader",
            "type 0 | cantilever | nodal side and axial load | P-delta, iteration limit 1 (two passes)",
            "the second pass adds the axial force's sway to the linear first, so it cannot meet the "
            "tolerance: stopped at its limit, the results file's header marks it (sixth value -3, 3 "
            "when converged)",
            Column(0), {"NF,3,1000,-1000,0,0,0,0,0"}, [](const ResultFile& r) { return double(r.header[5]); },
            common::kNotConvergedHeaderValue, 0);
        limit.options = "1\r\n0\r\n1E-05\r\n1\r\n";
        limit.status = solver::kNotConverged;
        cells.push_back(limit);
    }

    // ---- elements with a node list under uniform states ------------------------------------
    for (const ContinuumKind& k : ContinuumKinds()) {
        // The shells (50 to 53) list bending stresses too.
        std::set<int> shells;
        const int family = k.mesh.element.front().type;
        for (std::size_t e = 1; family >= 50 && family <= 53 && e <= k.mesh.element.size(); ++e) {
            shells.insert(int(e));
        }
        const auto add = [&](Cell c) {
            c.shells = shells;
            cells.push_back(std::move(c));
        };
        const double t = k.solid ? 1 : kSurfaceThickness;
        const int corner = NodeAt(k.mesh, {1, 1, k.solid ? 1.0 : 0.0});
        const double sigma = 1e8;  // the stress of the uniform tension
        const double stretch = sigma / kContinuumE;
        add(Figure(k.id + "UniformTensionNodalForces",
                   k.name + " | rollers on x = 0, y = 0" + (k.solid ? ", z = 0" : "") +
                       " | nodal forces of a uniform traction on x = 1 | linear",
                   "uniaxial stress sigma over the unit length: u = sigma / E at x = 1, which "
                   "every element reproduces exactly (patch test); tolerance 1E-4 relative",
                   ContinuumModel(k), EdgeTension(k, sigma * t), Disp(corner, 1), stretch, 1e-4 * stretch));
        {
            // The same element as a short column under end thrust, in a
            // P-delta run: the in-plane shortening is exact as above. The
            // shells of types 50 and 53 with 3 or 4 nodes and type 52 with 4
            // form a geometric stiffness; every other element is solved
            // linear, and the run names its type and does not call itself
            // complete.
            const std::set<std::string> forming = {"Type50Quad4Option0", "Type50Tri3", "Type52Quad4",
                                                   "Type53Quad4Option3"};
            const std::size_t count = k.mesh.element.size();
            const std::string named =
                "P-delta stiffness of type " + std::to_string(family) + " of " +
                std::to_string(k.mesh.element.front().nodes.size()) + " nodes (" +
                (count == 1 ? std::string("element 1)") : std::to_string(count) + " elements, the first 1)");
            Cell c = Figure(k.id + "UniformCompressionPDelta",
                            k.name + " | rollers on x = 0, y = 0" + (k.solid ? ", z = 0" : "") +
                                " | nodal forces of a uniform thrust on x = 1 | P-delta",
                            "uniaxial stress -sigma over the unit length: u = -sigma / E at x = 1 (patch "
                            "test), held out of the plane; an element without a geometric stiffness "
                            "(solids, plane elements, membranes, the plate, shells of 6 and 8 nodes) is "
                            "named by its type and the run ends with status 4; tolerance 1E-4 relative",
                            ContinuumModel(k), EdgeTension(k, -sigma * t), Disp(corner, 1), -stretch,
                            1e-4 * stretch);
            c.options = kPDelta;
            if (forming.count(k.id) == 0) {
                c.status = common::kLoadsNotAppliedStatus;
                c.names = {"Not Applied: " + named, common::kGeometricStiffnessNotFormedText,
                           "The solution is not complete: loads of load case 1 were not applied"};
            }
            add(c);
        }
        const double g = 9.81, weight = kDensity * g * t;  // the unit area or volume
        const int down = k.solid ? 3 : 2;
        const std::string accel = k.solid ? "ACCEL,0,0,-9.81" : "ACCEL,0,-9.81,0";
        add(Figure(
            k.id + "SelfWeightReactions", k.name + " | rollers | acceleration -9.81 (self weight) | linear",
            "the supports carry the weight rho g V of the element's volume (statics); "
            "tolerance 1E-4 relative",
            ContinuumModel(k), {accel}, [down](const ResultFile& r) { return ReactionSum(r, down); }, weight,
            1e-4 * weight));
        // A uniform pressure on the face x = 1: the face-load rule loads it
        // inward (a tetrahedron's face 1, whose corners run the other way,
        // negated by the preparation), a plane element's edge with p per unit
        // length.
        {
            const double p = 1e7;
            const double squeezed = -p / (t * kContinuumE);
            add(Figure(k.id + "UniformFacePressure",
                       k.name + " | rollers | FP uniform pressure on x = 1 | linear",
                       "uniaxial compression by the pressure p (a force p per unit length on the "
                       "edge of a plane, shell or membrane element): u = -p / (t E) at x = 1, exact "
                       "for every element (patch test); tolerance 1E-4 relative",
                       ContinuumModel(k), FacePressure(k.mesh, p), Disp(corner, 1), squeezed,
                       1e-4 * std::fabs(squeezed)));
        }
        if (!k.solid) {
            // Direction 2 on the edge x = 1 (run from y = 0 to y = 1): a
            // traction along the edge, +Y; direction 3 on a shell or
            // membrane: a line load out of the plane, -Z for a positive value.
            const double p = 1e4;
            std::string edge = FacePressure(k.mesh, p).front();
            const std::size_t dir = edge.find(",1,", 3);
            const auto along = [&](int direction) {
                return edge.substr(0, dir) + "," + std::to_string(direction) + "," + edge.substr(dir + 3);
            };
            add(Figure(
                k.id + "EdgeTractionReaction",
                k.name + " | rollers | FP direction 2, uniform traction along the edge x = 1 | linear",
                "the supports take the traction's resultant, p per unit length over the unit edge, "
                "along -Y (statics); tolerance 1E-4 relative",
                ContinuumModel(k), {along(2)}, [](const ResultFile& r) { return ReactionSum(r, 2); }, -p,
                1e-4 * p));
            if (family >= 50) {
                add(Figure(
                    k.id + "EdgeLineLoadOutOfPlaneReaction",
                    k.name + " | held out of the plane at every node | FP direction 3, uniform line load "
                             "on the edge x = 1 | linear",
                    "a positive value loads the edge along -Z, p per unit length; the supports take it "
                    "all, p along +Z (statics); tolerance 1E-4 relative",
                    ContinuumModel(k), {along(3)}, [](const ResultFile& r) { return ReactionSum(r, 3); }, p,
                    1e-4 * p));
            }
        }
        if (family >= 50 && family <= 69) {
            // A pressure on face 2, the whole surface, acts along the local
            // +z of each element, +Z here; every node is held out of the
            // plane, so the supports take it all.
            const double p = 1e4;
            std::vector<std::string> surface;
            for (std::size_t e = 1; e <= k.mesh.element.size(); ++e) {
                surface.push_back("FP," + std::to_string(e) + ",2,1," + Decimal(p));
            }
            add(Figure(
                k.id + "SurfacePressureReaction",
                k.name + " | held out of the plane at every node | FP uniform pressure on face 2 "
                         "(the surface) | linear",
                "the supports take the whole pressure, p A along -Z over the unit area (statics); "
                "tolerance 1E-4 relative",
                ContinuumModel(k), surface, [](const ResultFile& r) { return ReactionSum(r, 3); }, -p,
                1e-4 * p));
        }
        std::vector<std::string> heat = {"AMBT,20"};
        for (std::size_t n = 1; n <= k.mesh.node.size(); ++n) {
            heat.push_back("NT," + std::to_string(n) + ",70");
        }
        const double free = kAlpha * 50;
        add(Figure(k.id + "UniformRiseFreeExpansion",
                   k.name + " | rollers | node temperatures, uniform rise 50 | linear",
                   "free thermal expansion: u = alpha dT at x = 1, no stress (any text on "
                   "thermal strain); tolerance 1E-4 relative",
                   ContinuumModel(k), heat, Disp(corner, 1), free, 1e-4 * free));
        if (family >= 50 && family <= 53) {
            // The strip's free sides leave it in uniaxial bending: curvature
            // m / (E t^3 / 12) about Y, -nu times that about X.
            const double m = 1e4, t3 = std::pow(kSurfaceThickness, 3);
            const double turn = 12 * m / (kContinuumE * t3);  // 6E-04
            add(Figure(k.id + "PureBendingEdgeRotation",
                       k.name + " | held at one corner | nodal moments of a uniform edge moment | linear",
                       "a strip with free sides under the moment m per unit width: constant curvature m / (E "
                       "t^3 / 12) (sigma-y = 0, so E, not the plate modulus), the edge x = 1 turns by 12 m / "
                       "(E t^3) about Y, which every element reproduces exactly (patch test); tolerance 1E-4 "
                       "relative",
                       BendingModel(k), EdgeMoments(k, m, family == 51 ? turn : 0), Disp(corner, 5), turn,
                       1e-4 * turn));
        }
    }

    // ---- tension-only and compression-only members -----------------------------------------
    {
        // Two members in line, 1-2 and 2-3 of 2 m, both far ends held, node
        // 2 free along X alone and pushed along +X: member 1 is stretched, 2
        // pressed. A tension-only run drops the member its section's type
        // (GTAB1 field 2) forbids: 11 tension only keeps member 1, 10
        // compression only member 2; either way one member carries F.
        const double one = 10000 * 2 / kEA;  // 1E-05
        for (int kind : {10, 11}) {
            const std::string k = std::to_string(kind);
            Cell c = Figure(
                "Section" + k + "PairInLineNodalForce",
                "type 0, section type " + k + (kind == 11 ? " tension only" : " compression only") +
                    " | two in line, far ends held | nodal force along the line | tension-only run",
                "the member the section's type forbids drops out, the other carries F alone: u = F L / (EA) "
                "(statics; both members give half); tolerance 1E-4 relative",
                Model("GTAB1,1," + k + ",USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n",
                      {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,0,1,1,1,1,1",
                       "REST,3,1,1,1,1,1,1", Element(1, 1, 2, 0, 0, 0), Element(2, 2, 3, 0, 0, 0)}),
                {"NF,2,10000,0,0,0,0,0,0"}, Disp(2, 1), one, 1e-4 * one);
            c.options = kTensionOnly;
            cells.push_back(c);
        }
    }

    // ---- tension-only nets in space whose slack members leave a mechanism -------------
    {
        // Ties (type 15) of a tension-only section (kind 11), EA = 2E+08,
        // from free nodes (held in their rotations alone) to anchors held
        // in every freedom and, in the chain, between the two free nodes.
        // The slack members named for each net carry nothing and every
        // other one is taut: the tensions then follow from the statics of
        // the free nodes alone (three equations a node, as many taut
        // members), each positive and each slack member's ends closing; no
        // other set of taut members does so. Leaving out together every
        // member pressed on the first pass is a mechanism, and the member
        // most pressed is not always one of the slack ones in the end.
        // With P-delta as well, each taut tie at tension N also pulls its
        // nodes across its axis by N / L times their displacement across
        // it (a string's geometric stiffness on the undeformed geometry):
        // the same ties stay taut and slack, but the nets are soft enough
        // along some direction that a tie carrying little changes by far
        // more than the others (tie 1 of the star from 21.03 to 23.48,
        // tie 2 of the chain from 307.8 to 80.93); the figures are those
        // of that equilibrium, solved by Newton's method below.
        using Point3 = std::array<double, 3>;
        struct Net {
            const char* id;
            const char* cell;
            std::vector<std::pair<int, Point3>> free, anchors;
            std::vector<std::pair<int, int>> ties;  // element e + 1 from node first to node second
            std::vector<std::pair<int, Point3>> loads;
            std::set<int> slack;
            double tolerance;  // of a tie's tension (N)
        };
        const Net nets[] = {
            {"TensionOnlyStarOfFiveInSpaceTwoSlack",
             "a node in space hung from five anchors | NF (413, -474, -866), ties 3 and 4 slack",
             {{1, {0, 0, 0}}},
             {{10, {0.43, -0.43, 0.47}},
              {11, {-1.76, 1.88, 1.94}},
              {12, {0.92, -2.04, 0.12}},
              {13, {-1.03, -1.5, 2.72}},
              {14, {2.98, -2.73, 2.16}}},
             {{1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}},
             {{1, {413, -474, -866}}},
             {3, 4},
             0.05},
            {"TensionOnlyChainOfTwoNodesInSpaceOneSlack",
             "two nodes in space tied together, each hung from three anchors | NF (1831, -1407, 1820) at "
             "node "
             "1, (1114, 2066, -987) at node 5; tie 6 slack",
             {{1, {0, 0, 0}}, {5, {3, 0, 0}}},
             {{12, {1.47, 1.61, -0.07}},
              {13, {-1.19, -2.5, 0.81}},
              {14, {-0.15, 1.3, -0.63}},
              {15, {4.35, -1.14, 1.51}},
              {16, {4.15, -0.43, 0.19}},
              {17, {3.91, -1.54, 0.27}}},
             {{1, 5}, {1, 12}, {1, 13}, {1, 14}, {5, 15}, {5, 16}, {5, 17}},
             {{1, {1831, -1407, 1820}}, {5, {1114, 2066, -987}}},
             {6},
             0.05},
            // With P-delta, the passes of these two went round to their
            // limit where the equilibrium differs from the linear one by
            // some per cent (the six) or by far more (the five, whose taut
            // ties lie near one plane).
            {"TensionOnlyStarOfSixInSpaceThreeSlack",
             "a node in space hung from six anchors | NF (-530, 200, 1778), ties 2, 3 and 4 slack",
             {{1, {0, 0, 0}}},
             {{10, {2.66, -0.36, -0.35}},
              {11, {0.19, -2.25, 0.74}},
              {12, {1.48, 2.14, 1.2}},
              {13, {1.01, -0.45, 2.5}},
              {14, {-2.94, 0.02, -0.09}},
              {15, {1.45, 2.89, 1.35}}},
             {{1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}},
             {{1, {-530, 200, 1778}}},
             {2, 3, 4},
             0.05},
            {"TensionOnlyStarOfFiveNearOnePlaneTwoSlack",
             "a node in space hung from five anchors, the taut ties near one plane | NF (1755, 653, 1352), "
             "ties 3 and 5 slack",
             {{1, {0, 0, 0}}},
             {{10, {-2.83, -0.18, 2.45}},
              {11, {0.49, -0.3, -0.49}},
              {12, {-1.21, -1.09, 1.46}},
              {13, {1.82, 2.85, -1.3}},
              {14, {-0.82, -2.61, 2.34}}},
             {{1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}},
             {{1, {1755, 653, 1352}}},
             {3, 5},
             // Tensions of 2.4E+04 to 8.4E+04, held to the six figures of
             // the results.
             0.5},
        };
        for (const Net& net : nets) {
            std::map<int, Point3> place;
            std::vector<std::string> records;
            for (const auto& [n, q] : net.free) {
                place[n] = q;
                records.push_back("N," + std::to_string(n) + "," + Decimal(q[0]) + "," + Decimal(q[1]) + "," +
                                  Decimal(q[2]));
                records.push_back("REST," + std::to_string(n) + ",0,0,0,1,1,1");
            }
            for (const auto& [n, q] : net.anchors) {
                place[n] = q;
                records.push_back("N," + std::to_string(n) + "," + Decimal(q[0]) + "," + Decimal(q[1]) + "," +
                                  Decimal(q[2]));
                records.push_back("REST," + std::to_string(n) + ",1,1,1,1,1,1");
            }
            // The unit vector of each tie from its first node to its second.
            std::vector<Point3> along;
            for (std::size_t i = 0; i < net.ties.size(); ++i) {
                const auto [a, b] = net.ties[i];
                records.push_back(Element(int(i + 1), a, b, 0, 0, 15));
                Point3 d{};
                for (std::size_t k = 0; k < 3; ++k) {
                    d[k] = place[b][k] - place[a][k];
                }
                const double len = std::hypot(d[0], d[1], d[2]);
                for (double& x : d) {
                    x /= len;
                }
                along.push_back(d);
            }
            // Statics of the free nodes with the slack ties left out: the
            // taut ties pull each of their free nodes along themselves.
            std::vector<int> taut;
            for (std::size_t i = 0; i < net.ties.size(); ++i) {
                if (net.slack.count(int(i + 1)) == 0) {
                    taut.push_back(int(i));
                }
            }
            std::vector<std::vector<double>> a(3 * net.free.size(), std::vector<double>(taut.size(), 0.0));
            std::vector<double> b(3 * net.free.size(), 0.0);
            for (std::size_t f = 0; f < net.free.size(); ++f) {
                const int node = net.free[f].first;
                for (std::size_t j = 0; j < taut.size(); ++j) {
                    const auto [from, to] = net.ties[std::size_t(taut[j])];
                    const double sign = from == node ? 1.0 : to == node ? -1.0 : 0.0;
                    for (std::size_t k = 0; k < 3; ++k) {
                        a[3 * f + k][j] = sign * along[std::size_t(taut[j])][k];
                    }
                }
                for (const auto& [n, p] : net.loads) {
                    if (n == node) {
                        for (std::size_t k = 0; k < 3; ++k) {
                            b[3 * f + k] = -p[k];
                        }
                    }
                }
            }
            const std::vector<double> statics = SolveSquare(a, b);
            // The displacements of the free nodes with the slack ties left
            // out, from the ties' stiffness EA / L along their axes and, for
            // P-delta (`second` 1), their geometric stiffness N / L across
            // them: the force of a taut tie on its second node is
            // -(EA / L) (s d + (s / L) (w - s d)), w the displacement of its
            // second node less its first's and s = d . w; Newton's method
            // from the linear solution.
            const double ea = 2e11 * 0.001;
            const auto equilibrium = [&](double second) {
                const std::size_t unknowns = 3 * net.free.size();
                std::vector<double> u(unknowns, 0.0);
                std::map<int, std::size_t> at;
                for (std::size_t f = 0; f < net.free.size(); ++f) {
                    at[net.free[f].first] = 3 * f;
                }
                // The length of tie i, the displacement of its second node
                // less its first's, and that along the tie.
                const auto stretch = [&](int i) {
                    const auto [from, to] = net.ties[std::size_t(i)];
                    const Point3& d = along[std::size_t(i)];
                    const double len =
                        std::hypot(place[to][0] - place[from][0], place[to][1] - place[from][1],
                                   place[to][2] - place[from][2]);
                    Point3 w{};
                    for (std::size_t k = 0; k < 3; ++k) {
                        w[k] =
                            (at.count(to) ? u[at[to] + k] : 0.0) - (at.count(from) ? u[at[from] + k] : 0.0);
                    }
                    return std::tuple{len, w, d[0] * w[0] + d[1] * w[1] + d[2] * w[2]};
                };
                for (int step = 0; step < 50; ++step) {
                    std::vector<double> residual(unknowns, 0.0);
                    std::vector<std::vector<double>> jacobian(unknowns, std::vector<double>(unknowns, 0.0));
                    for (const auto& [n, p] : net.loads) {
                        for (std::size_t k = 0; k < 3; ++k) {
                            residual[at[n] + k] += p[k];
                        }
                    }
                    for (const int i : taut) {
                        const auto [from, to] = net.ties[std::size_t(i)];
                        const Point3& d = along[std::size_t(i)];
                        const auto [len, w, s] = stretch(i);
                        // The tie's pull on its second node and its derivative
                        // by w.
                        Point3 pull{};
                        std::array<Point3, 3> stiff{};
                        for (std::size_t k = 0; k < 3; ++k) {
                            const double across = w[k] - s * d[k];
                            pull[k] = -ea / len * (s * d[k] + second * s / len * across);
                            for (std::size_t j = 0; j < 3; ++j) {
                                const double unit = k == j ? 1.0 : 0.0;
                                stiff[k][j] =
                                    ea / len *
                                    (d[k] * d[j] + second / len * (across * d[j] + s * (unit - d[k] * d[j])));
                            }
                        }
                        for (const auto& [node, sign] : {std::pair{to, 1.0}, std::pair{from, -1.0}}) {
                            if (!at.count(node)) {
                                continue;
                            }
                            for (std::size_t k = 0; k < 3; ++k) {
                                residual[at[node] + k] += sign * pull[k];
                                for (const auto& [other, otherSign] :
                                     {std::pair{to, 1.0}, std::pair{from, -1.0}}) {
                                    if (at.count(other)) {
                                        for (std::size_t j = 0; j < 3; ++j) {
                                            jacobian[at[node] + k][at[other] + j] +=
                                                sign * otherSign * stiff[k][j];
                                        }
                                    }
                                }
                            }
                        }
                    }
                    const std::vector<double> change = SolveSquare(jacobian, residual);
                    for (std::size_t k = 0; k < unknowns; ++k) {
                        u[k] += change[k];
                    }
                }
                // The tensions EA s / L of the taut ties, and the displacement
                // of the first free node.
                std::map<int, double> tension;
                for (const int i : taut) {
                    const auto [len, w, s] = stretch(i);
                    tension[i + 1] = ea * s / len;
                }
                return std::pair{tension, Point3{u[0], u[1], u[2]}};
            };
            std::vector<std::string> loads;
            for (const auto& [n, p] : net.loads) {
                loads.push_back("NF," + std::to_string(n) + "," + Decimal(p[0]) + "," + Decimal(p[1]) + "," +
                                Decimal(p[2]) + ",0,0,0,0");
            }
            const std::string model =
                Model("GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.001,1E-08,1E-08,2E-08\r\n", records);
            const auto [secondTension, secondPlace] = equilibrium(1.0);
            const Point3 firstPlace = equilibrium(0.0).second;
            const std::string firstNode = std::to_string(net.free.front().first);
            for (const auto& [suffix, options, option, second] :
                 {std::tuple{"", kTensionOnly, "tension-only", false},
                  std::tuple{"PDelta", "1\r\n1\r\n1E-05\r\n30\r\n", "P-delta and tension-only", true}}) {
                for (std::size_t i = 0; i < net.ties.size(); ++i) {
                    const int e = int(i + 1);
                    const Point3 d = along[i];
                    double expected = 0;
                    for (std::size_t j = 0; j < taut.size(); ++j) {
                        if (taut[j] == int(i)) {
                            expected = second ? secondTension.at(e) : statics[j];
                        }
                    }
                    const bool slack = net.slack.count(e) != 0;
                    Cell c = Figure(
                        std::string("Type15") + net.id + "Tie" + std::to_string(e) +
                            (slack ? "Slack" : "Tension") + suffix,
                        std::string("type 15, section type 11 tension only | ") + net.cell + " | " + option,
                        slack ? "the tie's ends close once the load is carried: slack, N = 0; tolerance "
                                "0.05 (N)"
                              : "N = " + Decimal(expected) +
                                    (second ? " from the second-order equilibrium of the free nodes (string "
                                              "geometric stiffness N / L of the taut ties, Newton's method)"
                                            : " from the statics of the free nodes") +
                                    " with the slack ties left out; tolerance " + Decimal(net.tolerance) +
                                    " (N)",
                        model, loads,
                        [e, d](const ResultFile& r) {
                            return -(double(r.Force(e, 1)) * d[0] + double(r.Force(e, 2)) * d[1] +
                                     double(r.Force(e, 3)) * d[2]);
                        },
                        expected, slack ? 0.05 : net.tolerance);
                    c.options = options;
                    cells.push_back(c);
                }
                // Where the free node goes: the second-order effect moves it
                // by some per cent.
                const Point3& moved = second ? secondPlace : firstPlace;
                for (int k = 1; k <= 3; ++k) {
                    const double v = moved[std::size_t(k - 1)];
                    Cell c = Figure(
                        std::string("Type15") + net.id + "Node" + firstNode + "XYZ"[k - 1] + suffix,
                        std::string("type 15, section type 11 tension only | ") + net.cell + " | " + option,
                        "u = " + Decimal(v) + " from the " + (second ? "second-order " : "") +
                            "equilibrium of the free nodes with the slack ties left out (stiffness "
                            "EA / L of the taut ties" +
                            (second ? " and N / L across them, Newton's method" : "") +
                            "); tolerance 1E-4 relative",
                        model, loads, Disp(net.free.front().first, k), v, 1e-4 * std::fabs(v));
                    c.options = options;
                    cells.push_back(c);
                }
            }
        }

        // Six ties from node 1 to anchors around it and a load whose
        // reverse lies outside the cone of the ties' directions: no set of
        // them in tension holds it (statics of the node). The passes went
        // round between sets of taut members to their limit; the case is
        // named not solved, with its slack members.
        std::vector<std::string> records = {"N,1,0,0,0", "REST,1,0,0,0,1,1,1"};
        const Point3 six[] = {{-2.82, 2.21, 1.33},  {-2.89, 0.3, -1.57}, {2.29, 2.12, -1.19},
                              {0.59, -0.03, -1.31}, {-0.4, -0.63, -0.2}, {2.71, 1.38, -2.77}};
        for (int e = 1; e <= 6; ++e) {
            const Point3& q = six[e - 1];
            const std::string n = std::to_string(9 + e);
            records.push_back("N," + n + "," + Decimal(q[0]) + "," + Decimal(q[1]) + "," + Decimal(q[2]));
            records.push_back("REST," + n + ",1,1,1,1,1,1");
            records.push_back(Element(e, 1, 9 + e, 0, 0, 15));
        }
        Cell none = Refusal(
            "Type15TensionOnlyStarOfSixInSpaceNoEquilibriumNotSolved",
            "type 15, section type 11 tension only | a node in space hung from six anchors | NF "
            "(-590, 1872, 1043), outside what the ties can pull against | tension-only",
            "the load's reverse is no sum of the ties' directions with positive factors: no tension-only "
            "equilibrium exists (statics of the node); the case is named not solved for its slack members",
            Stage::Solve,
            Model("GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.001,1E-08,1E-08,2E-08\r\n", records),
            {"NF,1,-590,1872,1043,0,0,0,0"}, common::kCaseNotSolvedStatus,
            {"was not solved", "leaves the tension-only or compression-only elements"});
        none.options = kTensionOnly;
        none.absent = {"Soln not converged"};
        cells.push_back(none);
    }

    // ---- a simply supported square plate under a uniform pressure ----------------------
    {
        // The unit square, t = 0.01, meshed 16 x 16 (8 x 8 of 8-node
        // elements): every node held in its plane and about Z, the edges held
        // out of it and free to turn. Navier's series for the simply
        // supported plate (Timoshenko and Woinowsky-Krieger, Theory of Plates
        // and Shells, 5.30): w at the centre = 16 q a^4 / (pi^6 D) sum over
        // odd m, n of (-1)^((m + n) / 2 - 1) / (m n (m^2 + n^2)^2), D = E t^3
        // / (12 (1 - nu^2)); 0.00406235 q a^4 / D.
        const double t = kPlateThickness, p = 1000, nu = 0.3;
        const double d = kContinuumE * t * t * t / (12 * (1 - nu * nu));
        double series = 0;
        for (int m = 1; m < 200; m += 2) {
            for (int n = 1; n < 200; n += 2) {
                series += (((m + n) / 2 - 1) % 2 == 0 ? 1.0 : -1.0) / (m * n * std::pow(m * m + n * n, 2));
            }
        }
        const double navier = 16 * p / (std::pow(M_PI, 6) * d) * series;
        const struct {
            bool builtIn;
            const char* id;
            const char* edges;
            const char* source;
            double centre, tolerance;
        } supports[] = {
            {false, "SimplySupported", "simply supported on its four edges",
             "Navier's series for the simply supported square plate under a uniform load: w = "
             "0.00406235 q a^4 / D at the centre (Timoshenko and Woinowsky-Krieger, Theory of "
             "Plates and Shells, 5.30); tolerance 1.5E-2 relative, the mesh's own error (-0.5 % "
             "for the 4-node shells, +1.1 % for the 8-node shell, +0.9 % for the plate, each a "
             "fourth to a half of what the mesh of half as many divisions gives)",
             navier, 1.5e-2},
            {true, "Clamped", "built in on its four edges",
             "the clamped square plate under a uniform load: w = 0.00126 q a^4 / D at the centre "
             "(Timoshenko and Woinowsky-Krieger, Theory of Plates and Shells, 44, table 35); tolerance "
             "1E-2 relative: the table's three figures (the series gives 0.0012653) and the mesh's own "
             "error (measured +0.3 % to +0.8 % against 0.00126)",
             0.00126 * p / d, 1e-2},
        };
        for (const PlateMesh& f : kPlateMeshes) {
            for (const auto& edges : supports) {
                const SquarePlate square = MakeSquarePlate(f, edges.builtIn, p);
                const std::string cell = std::string(f.name) + " | square plate " + edges.edges +
                                         " | FP uniform pressure on face 2 | linear";
                Cell c = Figure(std::string(f.id) + edges.id + "SquarePressureCentre", cell, edges.source,
                                square.mdl, square.pressure, Disp(NodeAt(square.mesh, {0.5, 0.5, 0}), 3),
                                edges.centre, edges.tolerance * edges.centre);
                c.shells = square.shells;
                cells.push_back(c);
                if (edges.builtIn) {
                    continue;
                }
                Cell total = Figure(
                    std::string(f.id) + edges.id + "SquarePressureReaction", cell,
                    "the edges take the whole pressure, p A along -Z (statics); tolerance 1E-4 "
                    "relative",
                    square.mdl, square.pressure, [](const ResultFile& r) { return ReactionSum(r, 3); }, -p,
                    1e-4 * p);
                total.shells = square.shells;
                cells.push_back(total);
            }
        }
    }

    // ---- the axisymmetric ring (type 40) ----------------------------------------------------
    {
        // The section r in [1, 2], y in [0, 1] as one 4-node element, the
        // full ring (t = 1): held along the axis on y = 0, free to grow.
        SolidMesh ring;
        for (const Point& q : std::vector<Point>{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}) {
            ring.AddNode(q);
        }
        ring.element.push_back({40, {1, 2, 3, 4}, 2});
        const std::vector<std::string> rest = {"REST,1,0,1,1,1,1,1", "REST,2,0,1,1,1,1,1",
                                               "REST,3,0,0,1,1,1,1", "REST,4,0,0,1,1,1,1"};
        const std::string mdl = ring.Definition("matrix", kContinuumE, 0.3, rest, {}, 1);
        std::vector<std::string> heat = {"AMBT,20"};
        for (int n = 1; n <= 4; ++n) {
            heat.push_back("NT," + std::to_string(n) + ",70");
        }
        const double grown = kAlpha * 50 * 2;
        cells.push_back(
            Figure("Type40RingUniformRiseFreeExpansion",
                   "type 40 axisymmetric, 4 nodes | held along the axis | node temperatures, "
                   "uniform rise 50 | linear",
                   "a free ring heated uniformly grows alpha dT r at radius r (any text on thermal "
                   "strain); tolerance 1E-4 relative",
                   mdl, heat, Disp(2, 1), grown, 1e-4 * grown));
        const double ringWeight = kDensity * 9.81 * 2 * M_PI * 1.5;  // rho g 2 pi r_centroid A
        cells.push_back(Figure(
            "Type40RingSelfWeightReactions",
            "type 40 axisymmetric, 4 nodes | held along the axis | acceleration -9.81 "
            "along the axis | linear",
            "the supports carry the ring's weight rho g V, V = 2 pi r_c A (Pappus; the "
            "element integrates its loads times 2 pi r); tolerance 1E-4 relative",
            mdl, {"ACCEL,0,-9.81,0"}, [](const ResultFile& r) { return ReactionSum(r, 2); }, ringWeight,
            1e-4 * ringWeight));
        // A uniform pressure p on the top face y = 1 (edge 3, from node 3
        // to node 4): the ring in uniform axial compression, free to grow.
        const double p = 1e7;
        const std::vector<std::string> top = {"FP,1,3,1,1E+07"};
        const std::string topCell =
            "type 40 axisymmetric, 4 nodes | held along the axis | FP uniform pressure on the top face | "
            "linear";
        cells.push_back(
            Figure("Type40RingTopPressureShortening", topCell,
                   "uniform axial stress -p, the ring free to grow: the top face moves by -p h / E "
                   "(a uniform state, which the element reproduces exactly); tolerance 1E-4 "
                   "relative",
                   mdl, top, Disp(3, 2), -p / kContinuumE, 1e-4 * p / kContinuumE));
        cells.push_back(Figure(
            "Type40RingTopPressureReactions", topCell,
            "the supports carry the pressure over the annulus between r = 1 and 2, p pi (b^2 "
            "- a^2) = 3 pi p (statics); tolerance 1E-4 relative",
            mdl, top, [](const ResultFile& r) { return ReactionSum(r, 2); }, 3 * M_PI * p,
            1e-4 * 3 * M_PI * p));
    }

    // ---- a pipe bend under a uniform rise -------------------------------------------------
    {
        // The straight pipe (types 0 and 1) as a cantilever of 2 m under an
        // internal pressure p with closed ends: the wall stretches axially by
        // (sigma_L - nu sigma_H) / E = (1 - 2 nu) p (pi di^2 / 4) / (E A),
        // di = 0.28, A = 0.009: 1.3683E-05, so the free end moves 2.7367E-05.
        const double p = 1e6, di = kPipeD - 2 * 0.01;
        const double stretched = (1 - 2 * 0.3) * p * M_PI * di * di / 4 / (2e11 * 0.009) * 2;
        for (int type : {0, 1}) {
            const std::string t = std::to_string(type);
            cells.push_back(Figure(
                "Type" + t + "PipeCantileverInternalPressureElongation",
                "type " + t + " pipe | cantilever | TEPR internal pressure | linear",
                "a closed pipe under internal pressure lengthens by (1 - 2 nu) p (pi di^2 / "
                "4) / (E A) per unit length (longitudinal stress p di^2 / (4 t dm) less nu "
                "times the hoop stress, twice it; any text on pipe stress); tolerance 1E-4 "
                "relative",
                Cantilever(kPipeSection, type), {"AMBT,20", "TEPR,1,20,1E+06,20,0", "TEPR,2,20,1E+06,20,0"},
                Disp(3, 1), stretched, 1e-4 * stretched));
        }
        // The quarter bend held at node 1 and free at node 2: a uniform rise
        // dT scales it about the held end, so node 2 moves alpha dT times
        // its place (2, 2) from node 1 without a force.
        const double grown = kAlpha * 10 * 2;  // 2.4E-04
        for (int k : {1, 2}) {
            cells.push_back(
                Figure(std::string("Type3QuarterBendUniformRiseFreeExpansion") + (k == 1 ? "X" : "Y"),
                       "type 3 bend, a quarter of radius 2 | held at one end | TEPR uniform rise 10 | "
                       "linear",
                       "free thermal expansion of a member held at one end: every point moves alpha dT "
                       "times its distance from the held end, (2.4E-04, 2.4E-04) at the free end, "
                       "without a force (any text on thermal strain); tolerance 1E-4 relative",
                       QuarterBend(), {"AMBT,20", "TEPR,1,30,0,30,0"}, Disp(2, k), grown, 1e-4 * grown));
        }
    }

    AddLoadFormAndVariantCells(cells);

    // ---- couples ------------------------------------------------------------------------
    {
        // Spring code 1: k = 1E+06 in each of the six freedoms, couple type 1.
        const std::string springs = "STAB,1,1E+06,1E+06,1E+06,1E+06,1E+06,1E+06,1,0";
        const double k = 1e6, f = 1000, m = 100;
        const std::string toGround = Model(kBeamSection, {"N,1,0,0,0", springs, "SC,1,1,1,0,,1,0"});
        const std::string between =
            Model(kBeamSection, {"N,1,0,0,0", "N,2,1,0,0", "REST,1,1,1,1,1,1,1", springs, "SC,1,1,2,0,,1,0"});
        struct CoupleFigure {
            const char* id;
            const char* end;
            const std::string* mdl;
            int node;
        };
        const CoupleFigure figures[] = {{"ToGround", "to ground", &toGround, 1},
                                        {"BetweenNodes", "between a held node and a free one", &between, 2}};
        for (const CoupleFigure& c : figures) {
            const std::string node = std::to_string(c.node);
            cells.push_back(Figure(std::string("Couple") + c.id + "NodalForce",
                                   std::string("couple ") + c.end + " | - | nodal force along X | linear",
                                   "a spring of stiffness k: u = F / k (Hooke); tolerance 1E-4 relative",
                                   *c.mdl, {"NF," + node + ",1000,0,0,0,0,0,0"}, Disp(c.node, 1), f / k,
                                   1e-4 * f / k));
            cells.push_back(
                Figure(std::string("Couple") + c.id + "NodalMoment",
                       std::string("couple ") + c.end + " | - | nodal moment about Z | linear",
                       "a rotational spring of stiffness k: theta = M / k (Hooke); tolerance 1E-4 "
                       "relative",
                       *c.mdl, {"NF," + node + ",0,0,0,0,0,100,0"}, Disp(c.node, 6), m / k, 1e-4 * m / k));
        }
    }

    // ---- initial strain at a free end, and beside a tension-only tie ---------------------
    {
        // One bar of 2 m along X, node 1 held, node 2 free along the bar
        // alone: the strain lengthens it freely, as a uniform rise would.
        const double eps = 1e-4, len = 2;
        const std::string bar = Model(kBeamSection, {"N,1,0,0,0", "N,2,2,0,0", "REST,1,1,1,1,1,1,1",
                                                     "REST,2,0,1,1,1,1,1", Element(1, 1, 2, 0, 0, 0)});
        const struct {
            const char* id;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected, tolerance;
        } freeEnd[] = {
            {"Reaction", "no load holds the bar: the reaction along it R1 = 0; tolerance 1E-4 EA eps",
             Reaction(0, 1), 0, 1e-4 * kEA * eps},
            {"Extension", "the free end moves by eps L; tolerance 1E-4 relative", Disp(2, 1), eps * len,
             1e-4 * eps * len},
        };
        for (const auto& f : freeEnd) {
            Cell c = Figure(std::string("Type0FreeEndInitialStrainPDelta") + f.id,
                            "type 0 | one end held, the other free along the bar | ESTR | P-delta",
                            std::string("an initial strain of a member free to lengthen leaves it unstressed "
                                        "(the end forces EA eps act on the free end as on a held one): ") +
                                f.what,
                            bar, {"ESTR,1, 1E-4"}, f.observed, f.expected, f.tolerance);
            c.options = kPDelta;
            cells.push_back(c);
        }

        // A tension-only tie (element 1, nodes 1-2) and a beam (element 2,
        // nodes 2-3) in line, both ends held, node 2 free along X under
        // 1E+05: the tie's ESTR is named not applied in a run without
        // P-delta, so the two members share the load as without it.
        const std::string tie =
            Model(kBeamSection,
                  {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,0,1,1,1,1,1",
                   "REST,3,1,1,1,1,1,1", "GTAB1,2,11,USD,-2,I, 0, 0", "GTAB2,2,0,0,.01,1E-05,1E-05,2E-05",
                   "E,1,1,2,0,0,2,1,0,0,0,0", Element(2, 2, 3, 0, 0, 0)});
        const double force = 1e5, k = kEA / 2;
        const struct {
            const char* id;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected;
        } tied[] = {
            {"Displacement", "u2 = F / (2 EA / L)", Disp(2, 1), force / (2 * k)},
            {"Reaction", "the tie's support carries half the load: R1 = -F / 2", Reaction(0, 1), -force / 2},
        };
        for (const auto& f : tied) {
            Cell c = Figure(std::string("TensionOnlyTieInitialStrainNotAppliedTaut") + f.id,
                            "type 0 tension-only section | both ends held, in line with a beam | ESTR with a "
                            "nodal force | tension-only, no P-delta",
                            std::string("a strain the run names not applied does not slacken the tie: ") +
                                f.what + "; tolerance 1E-4 relative",
                            tie, {"ESTR,1, 3.6E-4", "NF,2,1E5,0,0,0,0,0,0"}, f.observed, f.expected,
                            1e-4 * std::fabs(f.expected));
            c.options = kTensionOnly;
            c.status = common::kLoadsNotAppliedStatus;
            cells.push_back(c);
        }
    }

    // ---- rigid links --------------------------------------------------------------------
    {
        // A beam from node 1 (held) to node 2, and a rigid link from node 2
        // to node 3 (1 m above it), which slaves node 2 to node 3.
        const std::string linked =
            Model(kBeamSection, {"N,1,0,0,0", "N,2,2,0,0", "N,3,2,1,0", "REST,1,1,1,1,1,1,1",
                                 Element(1, 1, 2, 0, 0, 0), "E,2,2,3,0,0,-1,1,0,0,0,0"});
        const struct {
            const char* id;
            const char* load;
            std::vector<std::string> lines;
        } memberLoads[] = {
            {"Uniform", "UDL", {"UDL,2,1000,0,0,1"}},
            {"Point", "EP", {"EP,2,1,0.5,1000,0,0,0,0,0"}},
            {"Distributed", "ED", {"ED,2,1,0,1,0,0,1000,1000,0,0"}},
            {"Temperature", "TEPR", {"AMBT,20", "TEPR,2, 50, 0, 50, 0"}},
        };
        for (const auto& m : memberLoads) {
            std::vector<std::string> loads = m.lines;
            loads.push_back("NF,3,1000,0,0,0,0,0,0");
            cells.push_back(Refusal(
                std::string("RigidLink") + m.id + "MemberLoadNamedNotApplied",
                std::string("rigid link | slaving a beam's free end | ") + m.load + " on the link | linear",
                "a rigid link forms no member that a member load could bend or heat: the "
                "preparation names the link's loads not applied (the case's nodal force "
                "is applied)",
                Stage::Prepare, linked, loads, common::kLoadsNotAppliedStatus,
                {"Loads on Element 2 Not Applied: the element is a rigid link"}));
            // The main program names them as it adds the case.
            cells.back().addStatus = common::kLoadsNotAppliedStatus;
        }
        cells.push_back(
            Refusal("RigidLinkSlavedNodeDisplacementNamedNotApplied",
                    "rigid link | slaving a beam's free end | ND at the slaved node | linear",
                    "the slaved node moves with the link's other end and no element holds it: "
                    "every reader names the displacement not applied and the preparation leaves "
                    "it out of the case, so that no reaction is listed for it",
                    Stage::Prepare, linked, {"ND,2,,-1E-3,,,,", "NF,3,1000,0,0,0,0,0,0"},
                    common::kLoadsNotAppliedStatus,
                    {"Not Applied: ND,2,,-1E-3,,,, - node 2 is held by no element or couple (as an "
                     "orientation node, or the fore end of a rigid link"}));
        // The main program names it as it adds the case.
        cells.back().addStatus = common::kLoadsNotAppliedStatus;
    }

    // ---- load kinds the solver does not read ------------------------------------------------
    {
        const std::string springs = "STAB,1,1E+06,1E+06,1E+06,1E+06,1E+06,1E+06,1,0";
        const std::string between =
            Model(kBeamSection, {"N,1,0,0,0", "N,2,1,0,0", "REST,1,1,1,1,1,1,1", springs, "SC,1,1,2,0,,1,0"});
        const struct {
            const char* id;
            const char* cell;
            std::string mdl;
            const char* line;
            const char* named;
        } unread[] = {
            {"Type0InitialForceNamedNotApplied",
             "type 0 | built in at both ends | SEFO initial force | linear", Span(kBeamSection, 0, false),
             "SEFO,1,1000", "SEFO is not read by the solver: an element's initial force is not applied"},
            {"CoupleDisplacementNamedNotApplied",
             "couple between a held node and a free one | - | CDISP | linear", between, "CDISP,1,1,0.001",
             "CDISP is not read by the solver: a couple's displacement is not applied"},
            {"CoupleTimeCurveNamedNotApplied",
             "couple between a held node and a free one | - | CFACT | linear", between, "CFACT,1,2",
             "CFACT is not read by the solver: a couple's time curve is not applied"},
        };
        for (const auto& f : unread) {
            cells.push_back(
                Refusal(f.id, f.cell,
                        "the solver reads no record of this kind: the line is named not applied where "
                        "the case is entered, rather than solved without it in silence",
                        Stage::Case, f.mdl, {f.line}, common::kLoadsNotAppliedStatus, {f.named}));
        }
    }

    // ---- elements with a node list: node counts -----------------------------------------
    cells.push_back(Refusal("Type70With6NodesRefusedAtItsLine",
                            "type 70 with 6 nodes | - | - | definition language",
                            "the hexahedron's routine forms 8 nodes alone: the definition refuses the S "
                            "record naming the element and the count the type takes",
                            Stage::Define, Block(70, 6), {}, 1,
                            {"S,1,70,6", "element 1 of type 70 has 6 nodes: type 70 takes 8"}));

    // ---- line elements of no length -----------------------------------------------------
    {
        // A member whose two ends stand at one place has no axis: the solver
        // would form it over 1E-10 and every load on it would divide by
        // that. The save names it (the model checks find it too); the
        // preparation refuses the model naming the element: an EN line whose
        // new node stands at the current node, an E line between two nodes at
        // one place.
        const struct {
            const char* id;
            std::vector<std::string> records;
        } lines[] = {
            {"EnLineAtCurrentNode", {"N,1,1,0,0", "REST,1,1,1,1,1,1,1", "EN,1,1,0,0,2"}},
            {"ELineNodesAtOnePlace",
             {"N,1,1,0,0", "REST,1,1,1,1,1,1,1", Element(1, 1, 2, 0, 0, 0), "N,2,1,0,0"}},
        };
        for (const auto& l : lines) {
            cells.push_back(
                Refusal(std::string("Type0") + l.id + "Refused", "type 0 | no length | NF | preparation",
                        "a member of no length has no axis to form it along: the preparation "
                        "refuses the model naming the element",
                        Stage::Prepare, Model(kBeamSection, l.records), {"NF,2,0,-1000,0,0,0,0,0"}, 1,
                        {"element 1 (nodes 1 and 2 at one place) has no length"}));
        }
    }

    // ---- a rigid link's loads, named by every reader ------------------------------------
    {
        // The beam and rigid link of the rigid-link cells above.
        const std::string linked =
            Model(kBeamSection, {"N,1,0,0,0", "N,2,2,0,0", "N,3,2,1,0", "REST,1,1,1,1,1,1,1",
                                 Element(1, 1, 2, 0, 0, 0), "E,2,2,3,0,0,-1,1,0,0,0,0"});
        const char* const named = "Loads on Element 2 Not Applied: the element is a rigid link";
        cells.push_back(Refusal("RigidLinkInitialStrainNamedNotApplied",
                                "rigid link | slaving a beam's free end | ESTR on the link | linear",
                                "a rigid link forms no member that a strain could lengthen: the preparation "
                                "names the link's strain not applied (the case's nodal force is applied)",
                                Stage::Prepare, linked, {"ESTR,2, 1E-4", "NF,3,1000,0,0,0,0,0,0"},
                                common::kLoadsNotAppliedStatus, {named}));
        cells.back().addStatus = common::kLoadsNotAppliedStatus;
        const struct {
            const char* id;
            const char* load;
            const char* line;
        } added[] = {
            {"Uniform", "UDL", "UDL,2,1000,0,0,1"},
            {"Point", "EP", "EP,2,1,0.5,1000,0,0,0,0,0"},
            {"Temperature", "TEPR", "TEPR,2, 50, 0, 50, 0"},
            {"InitialStrain", "ESTR", "ESTR,2, 1E-4"},
        };
        // A force of 1000 along -Y at node 3, the link's master, passes
        // through the beam's tip: the slaved node 2 is that tip and moves
        // with the master as one body.
        const double f = 1000, len = 2;
        const struct {
            const char* id;
            const char* what;
            int k;
            double expected;
        } slaved[] = {
            {"Deflection", "v2 = -F L^3 / (3 EI)", 2, -f * len * len * len / (3 * kEI)},
            {"Rotation", "theta_z2 = -F L^2 / (2 EI)", 6, -f * len * len / (2 * kEI)},
        };
        for (const auto& d : slaved) {
            cells.push_back(Figure(
                std::string("RigidLinkSlavedNodeListsItsMovement") + d.id,
                "rigid link | slaving a cantilever's tip | NF at the link's master | linear",
                std::string("the slaved node is the cantilever's tip, which moves as u_m + "
                            "theta_m x r (rigid body) and as the cantilever under a tip force "
                            "(beam theory): ") +
                    d.what + "; tolerance 1E-4 relative",
                linked, {"NF,3,0,-1000,0,0,0,0,0"}, Disp(2, d.k), d.expected, 1e-4 * std::fabs(d.expected)));
        }
        for (const auto& a : added) {
            cells.push_back(Refusal(std::string("RigidLink") + a.id + "NamedWhereTheCaseIsAdded",
                                    std::string("rigid link | slaving a beam's free end | ") + a.load +
                                        " on the link | the main program's case add",
                                    "a rigid link carries no member loads: the main program names the line "
                                    "not applied as it adds the case, as the preparation does",
                                    Stage::Case, linked, {a.line, "NF,3,1000,0,0,0,0,0,0"},
                                    common::kLoadsNotAppliedStatus, {named}));
        }
    }

    // ---- cables and the line types the solver forms as a plain beam -----------------------
    {
        // A cable (type 15, element 1) from node 1 to node 2 along X, its
        // record without releases, meeting a beam (type 0, element 2) at node
        // 2; nodes 1 and 3 built in. A cable is pin-jointed at both ends:
        // it takes no moment and, in line with the beam, no force across it.
        const double f = 1000, len = 2;
        const std::string inLine = Model(
            kBeamSection, {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                           Element(1, 1, 2, 0, 0, 15), Element(2, 2, 3, 0, 0, 0)});
        const struct {
            const char* id;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected, tolerance;
        } pointLoad[] = {
            {"SupportMoment", "the cable's support takes no moment: MZ1 = 0; tolerance 1E-4 F L",
             Reaction(0, 6), 0, 1e-4 * f * len},
            {"SupportShear", "nor a force across the cable: RY1 = 0; tolerance 1E-4 F", Reaction(0, 2), 0,
             1e-4 * f},
            {"Deflection",
             "the beam carries F as a cantilever: v2 = -F L^3 / (3 EI); tolerance 1E-4 relative", Disp(2, 2),
             -f * len * len * len / (3 * kEI), 1e-4 * f * len * len * len / (3 * kEI)},
        };
        for (const auto& c : pointLoad) {
            cells.push_back(
                Figure(std::string("Type15CableInLineWithCantileverNodalForce") + c.id,
                       "type 15 cable | built in at its support, pinned to a cantilever's tip | "
                       "NF across the cable | linear",
                       std::string("a cable is pin-jointed at both ends (beam theory): ") + c.what, inLine,
                       {"NF,2,0,-1000,0,0,0,0,0"}, c.observed, c.expected, c.tolerance));
        }

        // The cable from node 1 (built in) to the top of a column 3-2 of
        // height 2 (built in at node 3), heated by 10: it pushes the column's
        // top, free to turn, along X. u2 = kc delta / (kc + kb), kc = EA / L,
        // kb = 3 EI / L^3, delta = alpha dT L; the force kb u2 along the
        // cable, no moment at its ends.
        const std::string pushed = Model(
            kBeamSection, {"N,1,0,0,0", "N,2,2,0,0", "N,3,2,-2,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                           Element(1, 1, 2, 0, 0, 15), Element(2, 3, 2, 0, 0, 0)});
        const double kc = kEA / len, kb = 3 * kEI / (len * len * len), delta = kAlpha * 10 * len;
        const double u2 = kc * delta / (kc + kb), n = kb * u2;
        const struct {
            const char* id;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected, tolerance;
        } rise[] = {
            {"SupportMoment", "MZ1 = 0; tolerance 1E-4 of the cable force times its length", Reaction(0, 6),
             0, 1e-4 * n * len},
            {"SupportForce",
             "the support takes the cable force along it, RX1 = kb u2; tolerance 1E-4 relative",
             Reaction(0, 1), n, 1e-4 * n},
            {"ColumnTop", "u2 = kc alpha dT L / (kc + kb); tolerance 1E-4 relative", Disp(2, 1), u2,
             1e-4 * u2},
        };
        for (const auto& c : rise) {
            cells.push_back(
                Figure(std::string("Type15CablePushingColumnTopUniformRise") + c.id,
                       "type 15 cable | built in at its support, pinned to a column's top | TEPR "
                       "uniform rise 10 | linear",
                       std::string("a pin-jointed bar heated against a column free to turn at its top "
                                   "(statics and beam theory): ") +
                           c.what,
                       pushed, {"AMBT,20", "TEPR,1,30,0,30,0"}, c.observed, c.expected, c.tolerance));
        }

        // The quarter bend of the bend cells with a tension-only section
        // (kind 11) in a tension-only run: the bend's own flexibility takes
        // tension and compression alike.
        {
            const std::string oneWay = Model(
                "GTAB1,1,11,USD,-1,O, 0, 0\r\nGTAB2,1,.3,.01,.009,1E-04,1E-04,2E-04\r\n",
                {"N,1,0,0,0", "N,2,2,2,0", "N,3,0,2,0", "REST,1,1,1,1,1,1,1", "E,1,1,2,3,0,1,1,0,0,0,3,0,2"});
            Cell c = Refusal(
                "Type3BendTensionOnlySectionNamedNotApplied",
                "type 3 bend, tension-only section (kind 11) | held at one end | NF at the free end | "
                "tension-only",
                "a bend forms its stiffness from its own flexibility, in tension and compression "
                "alike: the run names the bend's one-way section not applied rather than solving "
                "without it in silence",
                Stage::Solve, oneWay, {"NF,2,0,-1000,0,0,0,0,0"}, common::kLoadsNotAppliedStatus,
                {"one-way section of bend 1"});
            c.options = kTensionOnly;
            cells.push_back(c);
        }

        // Line types named for a behaviour the element library does not
        // model: it forms each as a plain beam (type 0), so a figure of the
        // run would be type 0's under another name.
        const struct {
            int type;
            const char* what;
        } unmodelled[] = {{6, "a general non-linear beam"},
                          {7, "a beam on ground supports"},
                          {8, "a beam on non-linear supports"},
                          {16, "a large-displacement beam"}};
        for (const auto& u : unmodelled) {
            const std::string t = std::to_string(u.type);
            cells.push_back(
                Refusal("Type" + t + "RefusedAtPreparationNamingItsType",
                        "type " + t + " | built in at both ends | UDL | linear",
                        "the solver forms the type as a plain beam, without what sets it apart "
                        "(its ground supports, its non-linear or large-displacement behaviour): the "
                        "preparation refuses the element naming its type",
                        Stage::Prepare, Span(kBeamSection, u.type, false), {"UDL,1,0,-1000,0,1"}, 1,
                        {"element 1 is of line type " + t + ", " + u.what}));
        }

        // Release codes outside 0 to 3: the solver would form the member
        // pinned while the preparation dropped its transverse end loads, so
        // the reactions would miss the load. The definition refuses the
        // element's line naming the code, as the preparation names it in a
        // model saved with one.
        for (const int code : {4, 7}) {
            const std::string r = std::to_string(code);
            const std::string model =
                Model(kBeamSection, {"N,1,0,0,0", "N,2,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1",
                                     Element(1, 1, 2, code, 0, 0)});
            cells.push_back(
                Refusal("ReleaseCode" + r + "RefusedAtDefinitionNamingIt",
                        "type 0, release code " + r + " about z | held at both ends | UDL | linear",
                        "only codes 0 to 3 are defined: the definition refuses the element's line "
                        "naming its code rather than saving a member solved as neither held nor pinned",
                        Stage::Define, model, {"UDL,1,0,-1000,0,1"}, 1,
                        {"element 1 has release code " + r +
                         " about its local z, no release code (0 none, 1 end 1, 2 end 2, 3 both ends)"}));
        }
    }

    // ---- what a P-delta or a tension-only run leaves out ----------------------------------
    {
        // A leaning-column frame: column 1-2 (height h = 4) built in at its
        // foot, a bar 2-3 and a leaning column 4-3 pinned at both ends
        // (cables, or type 0 released 3 in both planes); 1000 along X at 2,
        // 1E+05 down at 3. The leaning column's string term -P / h softens
        // the sway: H / (3 EI / h^3 - P / h) = 1.4545E-02, where a linear run
        // gives 1.0667E-02.
        const struct {
            const char* id;
            int type, release;
        } leaning[] = {{"Type15", 15, 0}, {"Type0Released3", 0, 3}};
        const double h = 4, lean = 1e5;
        const double sway = 1000 / (3 * kEI / (h * h * h) - lean / h);
        for (const auto& l : leaning) {
            const std::string t = std::to_string(l.type);
            const std::string frame = Model(
                kBeamSection, {"N,1,0,0,0", "N,2,0,4,0", "N,3,6,4,0", "N,4,6,0,0", "REST,1,1,1,1,1,1,1",
                               "REST,4,1,1,1,1,1,1", "REST,2,0,0,1,1,1,0", "REST,3,0,0,1,1,1,1",
                               Element(1, 1, 2, 0, 0, 0), Element(2, 2, 3, l.release, l.release, l.type),
                               Element(3, 4, 3, l.release, l.release, l.type)});
            Cell c = Figure(
                l.id + std::string("PinnedBothEndsPDeltaLeaningColumnSway"),
                "type " + t +
                    " pinned at both ends, no shear area | leaning column of a frame | NF "
                    "sideways and down | P-delta",
                "the sway at node 2, H / (3 EI / h^3 - P / h) = 1.4545E-02: the built-in column's "
                "cantilever stiffness less the leaning column's string term P / h; tolerance "
                "2E-3 relative (the bar's and the column's own small axial forces)",
                frame, {"NF,2,1000,0,0,0,0,0,0", "NF,3,0,-1E5,0,0,0,0,0"}, Disp(2, 1), sway, 2e-3 * sway);
            c.options = kPDelta;
            cells.push_back(c);
        }

        // A string of span L = 4 in two members, node 1 held, node 3 on a
        // roller along X pulled by N = 1E+05, node 2 (mid-span) loaded by P =
        // 1000 across it and held by a spring of 1000 along Y, which holds
        // it in the first pass, before the members carry a force. The taut
        // string adds 4 N / L, so w = P / (k + 4 N / L) = 9.901E-03 (P L / (4
        // N) = 1E-02 without the spring).
        const double span = 4, pull = 1e5, across = 1000, spring = 1000;
        const double deflection = across / (spring + 4 * pull / span);
        const struct {
            const char* id;
            const char* member;
            int type, release;
        } strings[] = {{"Type15", "type 15 cable", 15, 0},
                       {"Type0Released3", "type 0 released 3 in both planes", 0, 3},
                       {"Type1Released3", "type 1 released 3 in both planes", 1, 3}};
        for (const auto& m : strings) {
            const std::string mdl =
                Model(kBeamSection, {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1",
                                     "REST,2,0,0,1,1,1,1", "REST,3,0,1,1,1,1,1", "STAB,1,0,1000,0,0,0,0,1,0",
                                     "SC,1,2,2,0,,1,0", Element(1, 1, 2, m.release, m.release, m.type),
                                     Element(2, 2, 3, m.release, m.release, m.type)});
            Cell c = Figure(m.id + std::string("TautStringPDeltaMidSpanDeflection"),
                            std::string(m.member) +
                                " | string pulled at a roller end, mid-span spring | NF across at mid-span | "
                                "P-delta",
                            "the taut string: w = P / (k + 4 N / L) = 9.901E-03 (the string stiffness N / L "
                            "of each half, 2 N / (L / 2) in all); tolerance 1E-3 relative",
                            mdl, {"NF,3,1E5,0,0,0,0,0,0", "NF,2,0,-1000,0,0,0,0,0"}, Disp(2, 2), -deflection,
                            1e-3 * deflection);
            c.options = kPDelta;
            cells.push_back(c);
        }

        // The same string without the spring, solved with the soft springs
        // on (the preparation's second field), which put 1E-10 on the zero
        // diagonals: node 2 has no elastic stiffness across the string, and
        // the taut string alone holds it, w = P L / (4 N). Pulled by N =
        // 1E+05 the halves turn by w / (L / 2) = 5E-03: the figure stands
        // and the run says how node 2 is held. Pulled by N = 1, a force
        // near zero, they would turn by 500: the case is not solved.
        const std::string bare = Model(
            kBeamSection, {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,0,0,1,1,1,1",
                           "REST,3,0,1,1,1,1,1", Element(1, 1, 2, 0, 0, 15), Element(2, 2, 3, 0, 0, 15)});
        Cell taut =
            Figure("Type15TautStringSoftSpringsPDeltaHeldByAxialForceNamed",
                   "type 15 cable | string pulled at a roller end, nothing else across | NF across at "
                   "mid-span | P-delta, soft springs",
                   "the taut string alone: w = P L / (4 N) = 1E-02, a turn of 5E-03, and the run "
                   "names node 2 held by the axial forces alone; tolerance 1E-3 relative",
                   bare, {"NF,3,1E5,0,0,0,0,0,0", "NF,2,0,-1000,0,0,0,0,0"}, Disp(2, 2), -1e-2, 1e-5);
        taut.options = kPDelta;
        taut.prepare = "M1/1/0/";
        taut.names = {
            "** Warning Load case 1: Node 2 in direction Y has no elastic stiffness and is held by the "
            "axial forces of its members alone"};
        cells.push_back(taut);
        Cell slight =
            Refusal("Type15StringNearZeroPullSoftSpringsPDeltaNotSolved",
                    "type 15 cable | string pulled at a roller end by a force near zero | NF across "
                    "at mid-span | P-delta, soft springs",
                    "N = 1 alone holds node 2 across the string: w = P L / (4 N) = 1000 would turn "
                    "the halves by 500; a force near zero holds nothing, and the case is not solved",
                    Stage::Solve, bare, {"NF,3,1,0,0,0,0,0,0", "NF,2,0,-1000,0,0,0,0,0"},
                    common::kCaseNotSolvedStatus,
                    {"Load case 1 was not solved: Node 2 in direction Y has no elastic stiffness"});
        slight.options = kPDelta;
        slight.prepare = "M1/1/0/";
        cells.push_back(slight);

        // Two such strings side by side: A (nodes 1-2-3) pulled by 1E+05,
        // B (4-5-6) by 10, 10 across each mid-span node. A's halves turn by
        // P L / (4 N) / (L / 2) = 5E-05, B's by 0.5: B's node 5 is held by
        // a force near zero however the elimination orders the two nodes.
        const std::string pair =
            Model(kBeamSection,
                  {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "N,4,0,2,0", "N,5,2,2,0", "N,6,4,2,0",
                   "REST,1,1,1,1,1,1,1", "REST,2,0,0,1,1,1,1", "REST,3,0,1,1,1,1,1", "REST,4,1,1,1,1,1,1",
                   "REST,5,0,0,1,1,1,1", "REST,6,0,1,1,1,1,1", Element(1, 1, 2, 0, 0, 15),
                   Element(2, 2, 3, 0, 0, 15), Element(3, 4, 5, 0, 0, 15), Element(4, 5, 6, 0, 0, 15)});
        Cell second = Refusal(
            "Type15SecondStringNearZeroPullSoftSpringsPDeltaNotSolved",
            "type 15 cable | two strings, the second pulled by a force near zero | NF "
            "across at both mid-spans | P-delta, soft springs",
            "the second string's halves would turn by P L / (4 N) / (L / 2) = 0.5 while "
            "the first, taken first, turns by 5E-05: every node without elastic "
            "stiffness is judged, and the case is not solved",
            Stage::Solve, pair,
            {"NF,3,1E5,0,0,0,0,0,0", "NF,6,10,0,0,0,0,0,0", "NF,2,0,-10,0,0,0,0,0", "NF,5,0,-10,0,0,0,0,0"},
            common::kCaseNotSolvedStatus, {"Load case 1 was not solved: Node 5 in direction Y"});
        second.options = kPDelta;
        second.prepare = "M1/1/0/";
        cells.push_back(second);

        // The spring string again, N = 1000 and a spring of 20: the taut
        // string carries 2 N / (L / 2) = 1000 of the 1020 that hold node 2,
        // w = P / (k + 4 N / L) = 0.980 turns the halves by 0.49: the figure
        // of a stiffness formed on the first geometry means nothing, and the
        // case is not solved although the spring holds the node elastically.
        // With a spring of 1000 and N = 100 the spring carries 10/11 of it:
        // w = 1000 / 1100 = 0.9091 stands as the linearised figure.
        const auto springString = [&](const char* spring) {
            return Model(kBeamSection,
                         {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,0,0,1,1,1,1",
                          "REST,3,0,1,1,1,1,1", std::string("STAB,1,0,") + spring + ",0,0,0,0,1,0",
                          "SC,1,2,2,0,,1,0", Element(1, 1, 2, 0, 0, 15), Element(2, 2, 3, 0, 0, 15)});
        };
        Cell mostly =
            Refusal("Type15StringMostlyHeldByPullPDeltaNotSolved",
                    "type 15 cable | string pulled by 1000 at a roller end, mid-span spring of 20 | "
                    "NF across at mid-span | P-delta",
                    "the geometric stiffness 2 N / (L / 2) = 1000 carries most of what holds node 2 "
                    "(k = 20): w = P / (k + 4 N / L) = 0.980 turns the halves by 0.49 beyond small "
                    "turns, and the case is not solved",
                    Stage::Solve, springString("20"), {"NF,3,1000,0,0,0,0,0,0", "NF,2,0,-1000,0,0,0,0,0"},
                    common::kCaseNotSolvedStatus,
                    {"Load case 1 was not solved: Node 2 in direction Y has little elastic stiffness"});
        mostly.options = kPDelta;
        cells.push_back(mostly);
        Cell springHolds =
            Figure("Type15StringMostlyHeldBySpringPDeltaMidSpanDeflection",
                   "type 15 cable | string pulled by 100 at a roller end, mid-span spring of "
                   "1000 | NF across at mid-span | P-delta",
                   "the spring carries 1000 of the 1100 that hold node 2: w = P / (k + 4 N / L) "
                   "= 0.9091 stands; tolerance 1E-3 relative",
                   springString("1000"), {"NF,3,100,0,0,0,0,0,0", "NF,2,0,-1000,0,0,0,0,0"}, Disp(2, 2),
                   -1000.0 / 1100.0, 1e-3 * 1000.0 / 1100.0);
        springHolds.options = kPDelta;
        cells.push_back(springHolds);

        // Ties of a tension-only section (kind 11) and members of an
        // ordinary one, both as the beams' (EA = 2E+09).
        const std::string tiesAndMembers =
            "GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n"
            "GTAB1,2,1,USD,-2,I, 0, 0\r\nGTAB2,2,0,0,.01,1E-05,1E-05,2E-05\r\n";
        // A cantilever column 1-2-3 (height 2, EI = 2E+06) under 2 Pcr =
        // pi^2 EI / (2 L^2) = 2.4674E+06 at its top, pushed by 1000 along X
        // towards the anchor 4 (3, 2) of a tension-only tie 3-4, which it
        // thus presses: the tie goes slack, and the column alone is over
        // its buckling load (Euler), though kept taut the tie would brace
        // it. The case is named unstable for the column's members, not
        // for the slack tie.
        const std::string braced =
            Model(tiesAndMembers,
                  {"N,1,0,0,0", "N,2,0,1,0", "N,3,0,2,0", "N,4,3,2,0", "REST,1,1,1,1,1,1,1",
                   "REST,4,1,1,1,1,1,1", "REST,2,0,0,1,1,1,0", "REST,3,0,0,1,1,1,0",
                   "E,1,1,2,0,0,2,1,0,0,0,0", "E,2,2,3,0,0,2,1,0,0,0,0", "E,3,3,4,0,0,1,1,3,3,0,0"});
        Cell buckled = Refusal(
            "Type0ColumnOverBucklingBesideSlackTiePDeltaNamedUnstable",
            "type 0 column beside a type 0 tie of section type 11 tension only | cantilever, tie to an "
            "anchor | NF 2 Pcr down and across towards the anchor | P-delta and tension-only",
            "the tie is pressed, so slack; the cantilever alone buckles at Pcr = pi^2 EI / (4 L^2) (Euler), "
            "half the load: unstable, named for the column's members in compression, not for the tie",
            Stage::Solve, braced, {"NF,3,1000,-2.4674E6,0,0,0,0,0"}, common::kCaseNotSolvedStatus,
            {"is unstable: its axial loads exceed the buckling load (element",
             "in compression at the node)"});
        buckled.options = "1\r\n1\r\n1E-05\r\n30\r\n";
        buckled.absent = {"without them the structure is a mechanism", "element 3"};
        cells.push_back(buckled);

        // Node 1 hung from anchors 2 (-1, 1), 3 (0, 1) and 4 (1, 1) by three
        // tension-only ties and loaded by nothing, beside a bar 5-6 pulled by
        // 1000: the ties carry no force. Any two of them hold node 1, so
        // none alone does, but the node may rise, slackening all three:
        // its place is not unique, and the case is named for the three.
        const std::string hung =
            Model(tiesAndMembers,
                  {"N,1,0,0,0", "N,2,-1,1,0", "N,3,0,1,0", "N,4,1,1,0", "N,5,3,0,0", "N,6,4,0,0",
                   "REST,1,0,0,1,1,1,1", "REST,2,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1", "REST,4,1,1,1,1,1,1",
                   "REST,5,1,1,1,1,1,1", "REST,6,0,1,1,1,1,1", "E,1,1,2,0,0,1,1,3,3,0,0",
                   "E,2,1,3,0,0,1,1,3,3,0,0", "E,3,1,4,0,0,1,1,3,3,0,0", "E,4,5,6,0,0,2,1,3,3,0,0"});
        Cell unheld = Refusal(
            "Type0ThreeTiesAtFreeLengthHoldNodeTogetherNamed",
            "type 0, section type 11 tension only | three ties from one unloaded node to anchors above | NF "
            "on a bar beside them | tension-only",
            "the ties carry no force (statics of the unloaded node); any two hold it, none alone, and all "
            "three slacken as it rises: its place is not unique, named for the three ties",
            Stage::Solve, hung, {"NF,6,1000,0,0,0,0,0,0"}, common::kCaseNotSolvedStatus,
            {"elements 1, 2, 3 carry no force (they are at their free length) and together hold a node"});
        unheld.options = kTensionOnly;
        cells.push_back(unheld);

        // Node 1 on five tension-only ties (EA 2E+08, length 2) to anchors
        // at (2, 0, 0), (0, 2, 0), (0, -2, 0), (0, 0, 2) and (0, 0, -2),
        // loaded (-1000, 1E-03, 0): tie 1 carries 1000 and tie 3 the small
        // 1E-03, below CONTOL times 1000 yet needed, since without it the
        // load across has nothing to hold it: the place is unique, u1y =
        // 1E-03 L / EA = 1E-11.
        const std::string star =
            Model("GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.001,1E-08,1E-08,2E-08\r\n",
                  {"N,1,0,0,0", "N,2,2,0,0", "N,3,0,2,0", "N,4,0,-2,0", "N,5,0,0,2", "N,6,0,0,-2",
                   "REST,1,0,0,0,1,1,1", "REST,2,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1", "REST,4,1,1,1,1,1,1",
                   "REST,5,1,1,1,1,1,1", "REST,6,1,1,1,1,1,1", Element(1, 1, 2, 0, 0, 15),
                   Element(2, 1, 3, 0, 0, 15), Element(3, 1, 4, 0, 0, 15), Element(4, 1, 5, 0, 0, 15),
                   Element(5, 1, 6, 0, 0, 15)});
        Cell slightlyTaut = Figure(
            "Type15TieTautBySmallLoadAcrossUnique",
            "type 15, section type 11 tension only | five ties from one node to anchors along the axes | NF "
            "large along one tie, small across it | tension-only",
            "tie 3 carries the 1E-03 across (statics) and alone holds it: u1y = 1E-03 L / EA = 1E-11, the "
            "case solved; tolerance 1E-13",
            star, {"NF,1,-1000,1E-03,0,0,0,0,0"}, Disp(1, 2), 1e-11, 1e-13);
        slightlyTaut.options = kTensionOnly;
        cells.push_back(slightlyTaut);

        // A quadrilateral shell with a tension-only section (kind 11) in a
        // tension-only run, pushed toward its held edge: the shell takes the
        // compression, and the run names the section not applied.
        const std::string shell = Model(
            "GTAB1,1,11,USD,-1,?, 0, 0\r\nGTAB2,1,0,0,.1\r\n",
            {"N,1,0,0,0", "N,2,1,0,0", "N,3,1,1,0", "N,4,0,1,0", "REST,2,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
             "REST,1,0,0,1,1,1,1", "REST,4,0,0,1,1,1,1", "S,1,50,4,1,2,3,4,1,1,0,0,0,0"});
        Cell c = Refusal("Type50TensionOnlySectionNamedNotApplied",
                         "type 50 shell, tension-only section (kind 11) | one edge held | NF toward it | "
                         "tension-only",
                         "a shell takes tension and compression alike: the run names its one-way section "
                         "not applied rather than solving without it in silence",
                         Stage::Solve, shell, {"NF,1,1000,0,0,0,0,0,0", "NF,4,1000,0,0,0,0,0,0"},
                         common::kLoadsNotAppliedStatus, {"one-way section of element 1"});
        c.options = kTensionOnly;
        cells.push_back(c);
    }

    // ---- what the node a rigid link slaves also holds ---------------------------------------
    {
        // A cantilever 1-2 built in at node 1; link E2 slaves node 3 (1 m on)
        // to node 2, so that node 3 has no freedoms of its own.
        const std::vector<std::string> cantilever = {"N,1,0,0,0",
                                                     "N,2,2,0,0",
                                                     "N,3,3,0,0",
                                                     "REST,1,1,1,1,1,1,1",
                                                     Element(1, 1, 2, 0, 0, 0),
                                                     "E,2,3,2,0,0,-1,1,0,0,0,0"};
        const std::string head = "node 3 is slaved by rigid link E2, which gives it no freedoms of its own: ";
        const std::string springs = "STAB,1,0,1E+06,0,0,0,0,1,0";
        const auto with = [&](std::string section, std::vector<std::string> extra) {
            std::vector<std::string> records = cantilever;
            records.insert(records.end(), extra.begin(), extra.end());
            return Model(section, records);
        };
        const std::string shellSection =
            std::string(kBeamSection) + "GTAB1,4,0,USD,-4,?,0,0\r\nGTAB2,4,0,0,.1\r\n";
        const struct {
            const char* id;
            const char* held;
            std::string mdl;
            std::string named;
        } uses[] = {
            {"Restraint", "REST at the slaved node", with(kBeamSection, {"REST,3,0,1,0,0,0,0"}),
             head + "its restraint (REST) would hold nothing"},
            {"SpringToGround", "spring to ground at the slaved node",
             with(kBeamSection, {springs, "SC,1,3,3,0,,1,0"}),
             head + "couple 1 (SC) at it would carry nothing"},
            {"SpringBetweenNodes", "spring from the slaved node to a cantilever's tip",
             with(kBeamSection, {"N,4,3,0,0", "N,5,5,0,0", "REST,5,1,1,1,1,1,1", Element(3, 5, 4, 0, 0, 0),
                                 springs, "SC,1,3,4,0,,1,0"}),
             head + "couple 1 (SC) at it would carry nothing"},
            {"ShellCorner", "shell corner at the slaved node",
             with(shellSection, {"N,6,4,0,0", "N,7,4,1,0", "N,8,3,1,0", "REST,6,1,1,1,1,1,1",
                                 "REST,7,1,1,1,1,1,1", "S,3,50,4,3,6,7,8,4,1,0,0,0,0"}),
             head + "element 3 (type 50) has a node there and would not be joined to the link"},
        };
        for (const auto& u : uses) {
            cells.push_back(
                Refusal(std::string("RigidLinkSlavedNode") + u.id + "Refused",
                        std::string("rigid link | slaving a beam's free end | ") + u.held + " | linear",
                        "the slaved node moves with the link's other end and has no freedoms of its "
                        "own, so what it also holds would act on nothing: the preparation refuses "
                        "the model naming the node, the link and what it holds",
                        Stage::Prepare, u.mdl, {"NF,2,0,-1000,0,0,0,0,0"}, 1, {u.named}));
        }
    }

    // ---- tension-only cables that go slack ------------------------------------------------
    {
        // Cables (type 15) of a tension-only section (kind 11), EA = 2E+09.
        const std::string tensionSection =
            "GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n";
        const std::string tensionOnlyPDelta = "1\r\n1\r\n1E-05\r\n30\r\n";
        // Node 2 at (2, -1.5) hung from nodes 1 (0, 0) and 3 (4, 0) by
        // cables 1 and 2 and tied down to node 5 (2, -4) by cable 3, each
        // 2.5 long (k = EA / L); node 2 moves in X and Y alone.
        const std::string tripod =
            Model(tensionSection,
                  {"N,1,0,0,0", "N,2,2,-1.5,0", "N,3,4,0,0", "N,5,2,-4,0", "REST,1,1,1,1,1,1,1",
                   "REST,3,1,1,1,1,1,1", "REST,5,1,1,1,1,1,1", "REST,2,0,0,1,1,1,1",
                   Element(1, 1, 2, 0, 0, 15), Element(2, 2, 3, 0, 0, 15), Element(3, 5, 2, 0, 0, 15)});
        // Pass 1 takes every cable: K = k diag(1.28, 1.72), u = (781.25,
        // -58.14) / k, so cable 2 shortens by 590 / k and cable 3 by
        // 58.14 / k; leaving both out on pass 2 leaves cable 1 alone, a
        // mechanism, so the pass leaves out cable 2, the most slack, alone,
        // and cables 1 and 3 carry the load.
        const struct {
            const char* id;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected;
        } taut[] = {
            {"Cable1Tension", "cable 1's tension, by statics at node 2 with cable 2 slack: 1000 / 0.8 = 1250",
             [](const ResultFile& r) { return -(0.8 * double(r.Force(1, 1)) - 0.6 * double(r.Force(1, 2))); },
             1250},
            {"Cable3Tension", "cable 3's tension, 0.6 x 1250 - 100 = 650",
             [](const ResultFile& r) { return -double(r.Force(3, 2)); }, 650},
            {"Cable2Slack", "cable 2 is slack and carries nothing", Force(2, 1), 0},
        };
        for (const auto& t : taut) {
            Cell c = Figure(std::string("Type15ThreeTensionOnlyCablesTwoSlackOnPass1") + t.id,
                            "type 15, section type 11 tension only | three cables meeting at a node | NF "
                            "(1000, -100), two cables pressed on pass 1 | tension-only",
                            std::string(t.what) +
                                "; pass 1 presses cables 2 and 3, and leaving both out is a mechanism, so "
                                "the passes leave out the most pressed alone; tolerance 1E-2 (N)",
                            tripod, {"NF,2,1000,-100,0,0,0,0,0"}, t.observed, t.expected, 1e-2);
            c.options = kTensionOnly;
            cells.push_back(c);
        }

        // A pin-jointed frame of one bay, b = 4, h = 3: nodes 1 (0, 0) and
        // 2 (4, 0) held, columns 1-3 and 2-4 and beam 3-4 (cables of an
        // ordinary section), tension-only diagonals 1-4 and 2-3 (length 5,
        // cos(theta) = 0.8); H = 1000 along X at 3 and V = 1E+05 down at 3
        // and 4. On pass 1 the columns' shortening presses both diagonals
        // (about 3E+04 each), and leaving both out is a mechanism; 2-3,
        // pressed further by H, is left out alone, and 1-4 carries H /
        // cos(theta) = 1250 (statics at node 4), its ends parting, while
        // 2-3's ends close: the passes agree.
        const std::string braced =
            Model(tensionSection + "GTAB1,2,0,USD,-2,I, 0, 0\r\nGTAB2,2,0,0,.01,1E-05,1E-05,2E-05\r\n",
                  {"N,1,0,0,0", "N,2,4,0,0", "N,3,0,3,0", "N,4,4,3,0", "REST,1,1,1,1,1,1,1",
                   "REST,2,1,1,1,1,1,1", "REST,3,0,0,1,1,1,1", "REST,4,0,0,1,1,1,1",
                   "E,1,1,3,0,0,2,1,0,0,0,15", "E,2,2,4,0,0,2,1,0,0,0,15", "E,3,3,4,0,0,2,1,0,0,0,15",
                   Element(4, 1, 4, 0, 0, 15), Element(5, 2, 3, 0, 0, 15)});
        const struct {
            const char* id;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected;
        } diagonals[] = {
            {"TautDiagonalTension", "the taut diagonal 1-4 carries H / cos(theta) = 1000 / 0.8 = 1250",
             [](const ResultFile& r) { return -(0.8 * double(r.Force(4, 1)) + 0.6 * double(r.Force(4, 2))); },
             1250},
            {"SlackDiagonalCarriesNothing", "the slack diagonal 2-3 carries nothing", Force(5, 1), 0},
            {"BeamCompression", "the beam 3-4 carries H in compression, 1000 (statics at node 3)",
             Force(3, 1), 1000},
        };
        for (const auto& d : diagonals) {
            Cell c =
                Figure(std::string("Type15BracedFrameOneDiagonalSlack") + d.id,
                       "type 15, diagonals of section type 11 tension only | pin-jointed braced bay | NF "
                       "H across and V down, both diagonals pressed on pass 1 | tension-only",
                       std::string(d.what) + "; tolerance 1E-2 (N)", braced,
                       {"NF,3,1000,-1E5,0,0,0,0,0", "NF,4,0,-1E5,0,0,0,0,0"}, d.observed, d.expected, 1e-2);
            c.options = kTensionOnly;
            cells.push_back(c);
        }

        // A net of four tension-only members (EA = 2E+08) from node 1, free
        // in X and Y, to anchors 10 (-0.65, 2.46), 11 (0.87, -2.48),
        // 12 (3, -2.55) and 13 (-1.38, -2.56); load (445, -1110) at node 1.
        // Of the sets of taut members only {1, 4} holds the load with both
        // in tension and leaves 2 and 3 with their ends closing: statics at
        // node 1, N1 d1 + N4 d4 = -P, gives N1 = 1343.43 and N4 = 214.55,
        // and the two taut members' stiffness u1 = (2.6419E-05,
        // -1.0697E-05). Pass 1 presses 2, 3 and 4; leaving all three out is
        // a mechanism, and keeping 3 and 4 taut repeats a state in which
        // both are pressed, which is no solution. Each anchor holds its
        // member's pull: the reaction at the anchor of member e is N_e d_e
        // (d_e the unit vector from node 1 to the anchor).
        // The compression-only mirror (section kind 10, load (-445, 1110))
        // passes through the same states with every sign turned: members 1
        // and 4 pressed with N1 = -1343.43 and N4 = -214.55, u1 =
        // (-2.6419E-05, 1.0697E-05). With P-delta as well, each pressed
        // member softens node 1 across its axis by N / L, some N / EA =
        // 7E-06 of its axial stiffness EA / L: the forces move by less than
        // 0.01 and u1 by less than 2E-10, within the tolerances below.
        const auto netSection = [](int kind) {
            return "GTAB1,1," + std::to_string(kind) +
                   ",USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.001,1E-08,1E-08,2E-08\r\n";
        };
        const std::array<std::array<double, 2>, 4> anchors = {
            {{-0.65, 2.46}, {0.87, -2.48}, {3, -2.55}, {-1.38, -2.56}}};
        // The tension of member e from its end 1 forces: the member pulls
        // node 1 towards its anchor.
        const auto tension = [anchors](int e) {
            const auto [x, y] = anchors[std::size_t(e - 1)];
            const double len = std::hypot(x, y);
            return [=](const ResultFile& r) {
                return -(double(r.Force(e, 1)) * x + double(r.Force(e, 2)) * y) / len;
            };
        };
        // Component k of N d_e at the anchor of member e.
        const auto anchorPull = [anchors](int e, double n, int k) {
            const auto& d = anchors[std::size_t(e - 1)];
            return n * d[std::size_t(k - 1)] / std::hypot(d[0], d[1]);
        };
        // Row ids of the tension net and of its mirror.
        const struct {
            const char* id;
            const char* mirrorId;
            const char* what;
            std::function<double(const ResultFile&)> observed;
            double expected;  // in the tension net; turned in the mirror
            double tolerance;
        } net[] = {
            {"Member1Tension", "Member1Compression", "N1 = 1343.43 by statics at node 1", tension(1), 1343.43,
             0.05},
            {"Member4Tension", "Member4Compression", "N4 = 214.55 by statics at node 1", tension(4), 214.55,
             0.05},
            {"Member2Slack", "Member2Slack", "member 2's ends close: slack, N2 = 0", tension(2), 0, 1e-6},
            {"Member3Slack", "Member3Slack", "member 3's ends close: slack, N3 = 0", tension(3), 0, 1e-6},
            {"Node1X", "Node1X", "u1 along X = 2.6419E-05 from the stiffness of members 1 and 4", Disp(1, 1),
             2.6419e-5, 1e-9},
            {"Node1Y", "Node1Y", "u1 along Y = -1.0697E-05 from the stiffness of members 1 and 4", Disp(1, 2),
             -1.0697e-5, 1e-9},
            {"Anchor10ReactionX", "Anchor10ReactionX", "reaction X at anchor 10, N1 d1 = -343.19 (statics)",
             Reaction(1, 1), anchorPull(1, 1343.43, 1), 0.05},
            {"Anchor10ReactionY", "Anchor10ReactionY", "reaction Y at anchor 10, N1 d1 = 1298.85 (statics)",
             Reaction(1, 2), anchorPull(1, 1343.43, 2), 0.05},
            {"Anchor13ReactionX", "Anchor13ReactionX", "reaction X at anchor 13, N4 d4 = -101.81 (statics)",
             Reaction(4, 1), anchorPull(4, 214.55, 1), 0.05},
            {"Anchor13ReactionY", "Anchor13ReactionY", "reaction Y at anchor 13, N4 d4 = -188.86 (statics)",
             Reaction(4, 2), anchorPull(4, 214.55, 2), 0.05},
            {"Anchor11ReactionY", "Anchor11ReactionY", "the anchor of slack member 2 holds nothing",
             Reaction(2, 2), 0, 1e-6},
        };
        const struct {
            const char* id;
            int kind;
            double sign;
            const char* load;
            const char* options;
            const char* cell;
        } netKinds[] = {
            {"TensionOnlyNetOfFourTwoTaut", 11, 1, "NF,1,445,-1110,0,0,0,0,0", kTensionOnly,
             ", section type 11 tension only | four members from one node | NF (445, -1110), three pressed "
             "on pass 1 | tension-only"},
            {"CompressionOnlyNetOfFourTwoTaut", 10, -1, "NF,1,-445,1110,0,0,0,0,0", kTensionOnly,
             ", section type 10 compression only | four members from one node | NF (-445, 1110), three "
             "stretched on pass 1 | tension-only"},
            {"CompressionOnlyNetOfFourTwoTautPDelta", 10, -1, "NF,1,-445,1110,0,0,0,0,0",
             tensionOnlyPDelta.c_str(),
             ", section type 10 compression only | four members from one node | NF (-445, 1110), three "
             "stretched on pass 1 | P-delta and tension-only"},
        };
        for (const auto& [id, type, release] :
             {std::tuple{"Type15", 15, 0}, std::tuple{"Type0Released3", 0, 3}}) {
            const std::string member = id == std::string("Type15") ? "type 15" : "type 0 released 3/3";
            for (const auto& kind : netKinds) {
                std::vector<std::string> records = {"N,1,0,0,0", "REST,1,0,0,1,1,1,1"};
                for (int e = 1; e <= 4; ++e) {
                    const int anchor = 9 + e;
                    records.push_back("N," + std::to_string(anchor) + "," +
                                      Decimal(anchors[std::size_t(e - 1)][0]) + "," +
                                      Decimal(anchors[std::size_t(e - 1)][1]) + ",0");
                    records.push_back("REST," + std::to_string(anchor) + ",1,1,1,1,1,1");
                    records.push_back(Element(e, 1, anchor, release, release, type));
                }
                const std::string model = Model(netSection(kind.kind), records);
                const bool mirror = kind.sign < 0;
                for (const auto& n : net) {
                    Cell c = Figure(
                        std::string(id) + kind.id + (mirror ? n.mirrorId : n.id), member + kind.cell,
                        (mirror ? "the mirror of the tension net, every sign turned: " : "") +
                            std::string(n.what) + "; no member of the wrong sign is listed; tolerance " +
                            Decimal(n.tolerance),
                        model, {kind.load}, n.observed, kind.sign * n.expected, n.tolerance);
                    c.options = kind.options;
                    cells.push_back(c);
                }
            }
            // Three members from node 1 to anchors above it, (-1, 1), (1, 1)
            // and (2, 1), and 1000 up at node 1: every member's ends close,
            // none can be in tension, and no equilibrium exists. With P-delta
            // as well, the case is named for its slack members as without
            // it, not for a buckling load: the pressed members it keeps taut
            // on the way carry forces no state of the case holds.
            const std::string pushed =
                Model(netSection(11),
                      {"N,1,0,0,0", "N,2,-1,1,0", "N,3,1,1,0", "N,4,2,1,0", "REST,1,0,0,1,1,1,1",
                       "REST,2,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1", "REST,4,1,1,1,1,1,1",
                       Element(1, 1, 2, release, release, type), Element(2, 1, 3, release, release, type),
                       Element(3, 1, 4, release, release, type)});
            for (const auto& [suffix, options, option] :
                 {std::tuple{"", kTensionOnly, "tension-only"},
                  std::tuple{"PDelta", tensionOnlyPDelta.c_str(), "P-delta and tension-only"}}) {
                Cell none = Refusal(
                    std::string(id) + "TensionOnlyMembersPushedTowardsAnchors" + suffix + "NotSolved",
                    member +
                        ", section type 11 tension only | three members from one node | NF "
                        "towards the anchors | " +
                        option + " after a linear run",
                    "the load presses every member: no tension-only equilibrium exists; the case is "
                    "named not solved for its slack members and the linear run's results of it are removed",
                    Stage::Rerun, pushed, {"NF,1,0,1000,0,0,0,0,0"}, common::kCaseNotSolvedStatus,
                    {"was not solved", "leaves the tension-only or compression-only elements",
                     "and without them the structure is a mechanism"});
                none.options = options;
                none.absent = {"buckling load"};
                cells.push_back(none);
            }
        }

        // Two cables along X, held at nodes 1 (0) and 3 (4), node 2 (2)
        // free along X alone, under ESTR +1E-04 each: a positive initial
        // strain lengthens a member free (N = delta EA / L - EA eps0), so
        // the held ends press each cable with EA eps0 = 2E+05, which a
        // tension-only cable does not carry: both go slack. The loss is
        // slackness, not buckling. Every force is 0 in any equilibrium, but
        // node 2 is in equilibrium anywhere between -2E-04 and 2E-04 along X
        // (both cables no longer than free): its place is not unique, and
        // the run names the node and the direction rather than give one of
        // them as the case's solution.
        const std::string held =
            Model(tensionSection,
                  {"N,1,0,0,0", "N,2,2,0,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                   "REST,2,0,1,1,1,1,1", Element(1, 1, 2, 0, 0, 15), Element(2, 2, 3, 0, 0, 15)});
        Cell pressed = Refusal(
            "Type15HeldTensionOnlyCablesLengtheningStrainSlackNotBuckling",
            "type 15, section type 11 tension only | held at both ends, middle node free along X | ESTR "
            "+1E-04 lengthening | P-delta and tension-only",
            "N = -EA eps0 = -2E+05 in each cable, compression a tension-only cable does not carry; no axial "
            "load reaches the buckling load. Both cables slack, node 2 is held along X by nothing that "
            "carries a force: u2 may be anywhere in [-eps0 L, eps0 L] = [-2E-04, 2E-04] (statics and "
            "free lengths); the case is named not solved for node 2 along X",
            Stage::Solve, held, {"ESTR,1,1E-04", "ESTR,2,1E-04"}, common::kCaseNotSolvedStatus,
            {"Node 2 in direction X", "carries no force (it is at its free length)", "not unique"});
        pressed.options = tensionOnlyPDelta;
        pressed.absent = {"buckling load"};
        cells.push_back(pressed);
        // The same cables without a strain, loaded across at node 2, which
        // is held there: both at their free length with no force, each holds
        // node 2 along X against the other's slackening, so its place is
        // unique (u2 = 0) and the case is solved: no cable carries a force.
        Cell free = Figure("Type15HeldTensionOnlyCablesAtFreeLengthPlaceHeld",
                           "type 15, section type 11 tension only | held at both ends, middle node free "
                           "along X | NF across at the held middle node | tension-only",
                           "either cable slackens as node 2 moves towards its anchor and the other is "
                           "stretched: u2 = 0 is the one place in equilibrium, N1 = 0 (statics); "
                           "tolerance 1E-6 (N)",
                           held, {"NF,2,0,-1000,0,0,0,0,0"}, Force(1, 1), 0, 1e-6);
        free.options = kTensionOnly;
        cells.push_back(free);

        // Node 1 (0, 0) held along X by a stiff tension-only tie 1 from
        // node 2 (-3, 0) (EA 2E+09) and along Y by a slender bar 2 from
        // node 3 (0, -3) (EA 2E+05, k = 6.667E+04), both pinned; load
        // (1000, -300). The tie carries 1000 with a stretch of 1.5E-06, far
        // below CONTOL times the bar's 4.5E-03: a member is at its free
        // length by its force against the case's forces, not by its stretch
        // against a displacement elsewhere. Under P-delta the tie at 1000
        // stiffens node 1 along the bar by N / L.
        const std::string tieBeside = Model(
            "GTAB1,1,11,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,.01,1E-05,1E-05,2E-05\r\n"
            "GTAB1,2,1,USD,-2,I, 0, 0\r\nGTAB2,2,0,0,1E-06,1E-10,1E-10,2E-10\r\n",
            {"N,1,0,0,0", "N,2,-3,0,0", "N,3,0,-3,0", "REST,1,0,0,1,1,1,1", "REST,2,1,1,1,1,1,1",
             "REST,3,1,1,1,1,1,1", "E,1,2,1,0,0,1,1,3,3,0,0", "E,2,3,1,0,0,2,1,3,3,0,0"});
        for (const auto& [suffix, options, option, sway] :
             {std::tuple{"", "0\r\n1\r\n1E-03\r\n30\r\n", "tension-only, CONTOL 1E-3", -4.5e-3},
              std::tuple{"PDelta", "1\r\n1\r\n1E-03\r\n30\r\n", "P-delta and tension-only, CONTOL 1E-3",
                         -300.0 / (2e11 * 1e-6 / 3 + 1000.0 / 3)}}) {
            Cell c =
                Figure(std::string("Type0StiffTensionOnlyTieBesideDeflectingBar") + suffix,
                       std::string("type 0, section type 11 tension only beside an ordinary bar | pinned, "
                                   "one node free in X and Y | NF at the free node | ") +
                           option,
                       "N1 = 1000 (statics), stretch 1.5E-06; u1y = -300 / (EA2 / L + N1 / L) "
                       "(-4.5E-03 without P-delta, -4.4776E-03 with it); tolerance 1E-7",
                       tieBeside, {"NF,1,1000,-300,0,0,0,0,0"}, Disp(1, 2), sway, 1e-7);
            c.options = options;
            cells.push_back(c);
        }
        // Node 1 (0, 0) on tension-only ties to node 2 (-3, 0) and node 3
        // (0, 3); a load (1000, P) shortens tie 2, which goes slack, and
        // tie 1 at N = 1000 holds node 1 along Y by its geometric stiffness
        // N / L alone: v = P L / N, and the tie turns by v / L = P / N.
        // With P = 7 it turns by 7E-03: the figure stands and the run says
        // that the axial force alone holds the node. With P = 700 it would
        // turn by 0.7, where a stiffness formed on the tie's first line
        // means nothing (v = 2.1 on a tie of 3): the case is not solved.
        const std::string twoTies =
            Model(tensionSection,
                  {"N,1,0,0,0", "N,2,-3,0,0", "N,3,0,3,0", "REST,1,0,0,1,1,1,1", "REST,2,1,1,1,1,1,1",
                   "REST,3,1,1,1,1,1,1", "E,1,2,1,0,0,1,1,3,3,0,0", "E,2,1,3,0,0,1,1,3,3,0,0"});
        const std::string heldByTie =
            "** Warning Load case 1: Node 1 in direction Y has no elastic stiffness and is held by the axial "
            "forces of its members alone";
        Cell sway = Figure("Type0TensionOnlyTieHoldsNodeByGeometricStiffnessPDelta",
                           "type 0, section type 11 tension only | two ties, one slack | NF along both, "
                           "small across | P-delta and tension-only, CONTOL 1E-6",
                           "tie 2 slack, tie 1 at N = 1000 holds node 1 along Y by N / L: v = 7 x 3 / 1000 "
                           "= 2.1E-02 (statics of the linearised P-delta step), a turn of 7E-03, and the "
                           "run names the node held by the axial force alone; tolerance 1E-6",
                           twoTies, {"NF,1,1000,7,0,0,0,0,0"}, Disp(1, 2), 2.1e-2, 1e-6);
        sway.options = "1\r\n1\r\n1E-06\r\n30\r\n";
        sway.names = {heldByTie};
        cells.push_back(sway);
        Cell swung = Refusal("Type0TensionOnlyTieTurnedFarByGeometricStiffnessPDeltaNotSolved",
                             "type 0, section type 11 tension only | two ties, one slack | NF along both, "
                             "large across | P-delta and tension-only, CONTOL 1E-6",
                             "tie 1 at N = 1000 alone holds node 1 along Y: the linearised step gives v = "
                             "700 x 3 / 1000 = 2.1 on a tie of 3, a turn of 0.7 rad, beyond the small "
                             "displacements a stiffness formed on the tie's line holds for: not solved",
                             Stage::Rerun, twoTies, {"NF,1,1000,700,0,0,0,0,0"}, common::kCaseNotSolvedStatus,
                             {"Load case 1 was not solved: Node 1 in direction Y has no elastic stiffness",
                              "element 1 turns by 0.700E+00 rad"});
        swung.options = "1\r\n1\r\n1E-06\r\n30\r\n";
        cells.push_back(swung);

        // A V of two members meeting at node 2 (2, -1.5), held at nodes 1
        // (0, 0) and 3 (4, 0), node 2 held along Z alone: each member is
        // pinned at node 2 (a cable, or a member released at both ends
        // about both axes), so node 2 turns about Z against nothing (the
        // members' twist stiffens only RX and RY, the plane of their axes).
        for (const auto& [id, type, release] :
             {std::tuple{"Type15", 15, 0}, std::tuple{"Type0Released3", 0, 3}}) {
            const std::string vee =
                Model(kBeamSection,
                      {"N,1,0,0,0", "N,2,2,-1.5,0", "N,3,4,0,0", "REST,1,1,1,1,1,1,1", "REST,3,1,1,1,1,1,1",
                       "REST,2,0,0,1,0,0,0", Element(1, 1, 2, release, release, type),
                       Element(2, 2, 3, release, release, type)});
            cells.push_back(Refusal(
                std::string(id) + "PinJointedNodeRotationNamed",
                "type " + std::to_string(type) +
                    " pinned at both ends | two members meeting at a node "
                    "whose rotations are free | NF down | linear",
                "a pinned end gives the node no stiffness against turning but each member's twist about "
                "its own axis: the rotation RZ of node 2 has none, and the run names the node and why "
                "rather than a model wrongly connected",
                Stage::Solve, vee, {"NF,2,0,-1E4,0,0,0,0,0"}, 1,
                {"No stiffness at Node 2 in direction RZ: only members pinned at the node meet there",
                 "restrain the rotations of Node 2"}));
        }

        // One member 1-2 of 4 along X (the pipe: D = 0.3, EA = 1.8E+09), held
        // at node 1, node 2 free along X alone, pinned at both ends: a
        // temperature difference across it (30 and 10 about the ambient 20,
        // no mean rise) bows it free and moves no node, so each reader names
        // the line not applied; the case's pull F = 1000 at node 2 is solved:
        // u = F L / EA = 2.2222E-06.
        const double pull = 1000 * 4 / (2e11 * 0.009);
        for (const auto& [id, type, release] :
             {std::tuple{"Type15", 15, 0}, std::tuple{"Type0Released3", 0, 3}}) {
            const std::string bar =
                Model(kPipeSection, {"N,1,0,0,0", "N,2,4,0,0", "REST,1,1,1,1,1,1,1", "REST,2,0,1,1,1,1,1",
                                     Element(1, 1, 2, release, release, type)});
            const std::vector<std::string> loads = {"AMBT,20", "TEPR,1,30,0,10,0", "NF,2,1000,0,0,0,0,0,0"};
            const std::string t = std::to_string(type);
            cells.push_back(
                Refusal(std::string(id) + "PinnedGradientNamedNotApplied",
                        "type " + t +
                            " pinned at both ends | held at one end | TEPR temperature "
                            "difference and NF | linear",
                        "a member that turns free at both ends takes the curvature alpha dT / D "
                        "free: no end moment, no node moves; the preparation and the main program "
                        "name the difference not applied",
                        Stage::Prepare, bar, loads, common::kLoadsNotAppliedStatus,
                        {"Not Applied: TEPR,1, 30, 0, 10, 0 - the member is pinned at both ends "
                         "about its local z"}));
            cells.back().addStatus = common::kLoadsNotAppliedStatus;
            Cell solved = Figure(std::string(id) + "PinnedGradientRestSolved",
                                 "type " + t +
                                     " pinned at both ends | held at one end | TEPR temperature "
                                     "difference and NF | linear",
                                 "the difference acts on nothing, the pull F at the free end stretches the "
                                 "member by F L / EA = 2.2222E-06 (Hooke); tolerance 1E-4 relative",
                                 bar, loads, Disp(2, 1), pull, 1e-4 * pull);
            solved.addStatus = common::kLoadsNotAppliedStatus;
            solved.prepareStatus = common::kLoadsNotAppliedStatus;
            cells.push_back(solved);
        }

        // The same member of type 0 without releases in a pin-jointed run
        // (preparation option 4): the run pins it, and the preparation
        // names the run's option as the cause, not the member's record. The
        // main program, which knows no run, applies the difference.
        {
            const std::string bar = Model(kPipeSection, {"N,1,0,0,0", "N,2,4,0,0", "REST,1,1,1,1,1,1,1",
                                                         "REST,2,0,1,1,1,1,1", Element(1, 1, 2, 0, 0, 0)});
            Cell c =
                Refusal("Type0Option4PinnedGradientNamedForTheRun",
                        "type 0 | held at one end | TEPR temperature difference and NF | preparation "
                        "option 4 (pin-jointed), linear",
                        "every member of a pin-jointed run turns free at both ends and takes the "
                        "curvature alpha dT / D free: the preparation names the difference not applied "
                        "for the run's option",
                        Stage::Prepare, bar, {"AMBT,20", "TEPR,1,30,0,10,0", "NF,2,1000,0,0,0,0,0,0"},
                        common::kLoadsNotAppliedStatus,
                        {"Not Applied: TEPR,1, 30, 0, 10, 0 - the run is pin-jointed (preparation option "
                         "4), which pins every member at both ends"});
            c.prepare = "M1/0/0/1/";
            cells.push_back(c);
        }
    }
    return cells;
}

// A program of the chain ended as the cell expects: with its status, naming
// every text of its names.
void ExpectEndsNaming(const ProgramOutput& o, const Cell& c)
{
    EXPECT_EQ(o.status, c.status) << o.out << o.err;
    for (const std::string& n : c.names) {
        EXPECT_NE((o.out + o.err).find(n), std::string::npos) << o.out << o.err;
    }
    for (const std::string& n : c.absent) {
        EXPECT_EQ((o.out + o.err).find(n), std::string::npos) << o.out << o.err;
    }
}

class VerificationMatrix : public testing::TestWithParam<Cell> {};

TEST_P(VerificationMatrix, SolvesToItsClosedFormOrIsRefusedNamingIt)
{
    const Cell& c = GetParam();
    SCOPED_TRACE(c.cell + ": " + c.source);
    Chain chain("matrix");
    const ProgramOutput defined = chain.Define(c.mdl);
    if (c.stage == Stage::Define) {
        ExpectEndsNaming(defined, c);
        return;
    }
    ASSERT_EQ(defined.status, 0) << defined.out << defined.err;
    const ProgramOutput added = chain.AddCase(1, CaseText(1, c.loads), "Verification load");
    if (c.stage == Stage::Case) {
        ExpectEndsNaming(added, c);
        return;
    }
    ASSERT_EQ(added.status, c.addStatus) << added.out << added.err;
    const bool rerun = c.stage == Stage::Rerun;
    if (!c.options.empty() && !rerun) {
        Chain::WriteText(chain.ModelFile(".UPT"), c.options);
    }
    const ProgramOutput prepared = c.prepare.empty() ? chain.Prepare("1") : chain.Run("Quenlap", {c.prepare});
    if (c.stage == Stage::Prepare) {
        ExpectEndsNaming(prepared, c);
        return;
    }
    ASSERT_EQ(prepared.status, c.prepareStatus) << prepared.out << prepared.err;
    if (rerun) {
        ASSERT_EQ(chain.Solve().status, 0);
        ASSERT_TRUE(fs::exists(chain.ModelFile(".R1")));
        Chain::WriteText(chain.ModelFile(".UPT"), c.options);
    }
    const ProgramOutput solved = chain.Solve();
    if (c.stage == Stage::Solve || rerun) {
        ExpectEndsNaming(solved, c);
        if (rerun) {
            EXPECT_FALSE(fs::exists(chain.ModelFile(".R1"))) << "the linear run's results stand under case 1";
        }
        return;
    }
    ASSERT_EQ(solved.status, c.status) << solved.out << solved.err;
    ExpectEndsNaming(solved, c);
    const double value = c.observed(chain.Result("1", c.shells));
    RecordProperty("obtained", Decimal(value));
    EXPECT_NEAR(value, c.expected, c.tolerance) << "expected " << c.expected << ", obtained " << value;
}

INSTANTIATE_TEST_SUITE_P(Cells, VerificationMatrix, testing::ValuesIn(Cells()),
                         [](const testing::TestParamInfo<Cell>& info) { return info.param.id; });

}  // namespace
}  // namespace verification_matrix
