/*
 * Divides a parent element into smaller pieces of the same shape family, or a quadrilateral by a
 * fixed transition pattern, first as a drawn preview and then, once accepted, as new nodes and
 * elements in the model store. Generators working on coordinates alone return a MeshPlan of
 * labelled points and elements; RunPass picks the one that suits the parent, checks the labels it
 * would use and hands the plan to PreviewMesh, CommitLine or CommitFinite. Preview and commit both
 * build the plan afresh from the dialog values in EditContext, so those values must stay put
 * between them. In a walk over several parents, c.subMesh carries the label counters from one
 * preview to the next, while each commit moves the start labels on for its successor. Anything
 * needed from a parent is read before its commit, which blanks its label.
 */
#include "app/edit/submesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

#include "app/draw/graphics.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/label_carry.h"
#include "app/model/language/mdl_writer.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_blank.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/model/store/restraints.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr int kMaxDivisions = 50;       // the weight tables of the finite-element meshes
constexpr int kMaxLineDivisions = 500;  // the weight table of the line subdivision
// The element type written to hexahedral pieces, and the value that SubMeshReals[3] must hold
// exactly for KindOf to choose hexahedra.
constexpr std::int16_t kHexType = 70;
constexpr std::int16_t kMeshTask = 117;

// ---- generators ---------------------------------------------------------------------

MeshPoint Combine(const std::vector<MeshPoint>& parent, const float* n, int count)
{
    // Each coordinate is the sum of the shape function values times the parent points, so parent
    // must hold at least count points in the order in which the caller filled n.
    MeshPoint p{0, 0, 0};
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < 3; ++j) {
            p[std::size_t(j)] += n[k] * parent[std::size_t(k)][std::size_t(j)];
        }
    }
    return p;
}

// Maps natural coordinates in -1..1 to a point of the parent. Eight points are read as corner,
// mid-side, corner and so on, counterclockwise from (-1, -1); with another size the first four are
// read as corners. At a parent point its own function is 1 and the others are 0: for eight points
// at (-1, -1), n[0] = 0.25 * 2 * 2 * (1 + 1 - 1) = 1.
MeshPoint QuadPoint(const std::vector<MeshPoint>& parent, float xi, float eta)
{
    float n[8];
    if (parent.size() == 8) {
        n[0] = 0.25f * (1 - xi) * (1 - eta) * (-xi - eta - 1);
        n[1] = 0.5f * (1 - xi * xi) * (1 - eta);
        n[2] = 0.25f * (1 + xi) * (1 - eta) * (xi - eta - 1);
        n[3] = 0.5f * (1 + xi) * (1 - eta * eta);
        n[4] = 0.25f * (1 + xi) * (1 + eta) * (xi + eta - 1);
        n[5] = 0.5f * (1 - xi * xi) * (1 + eta);
        n[6] = 0.25f * (1 - xi) * (1 + eta) * (eta - xi - 1);
        n[7] = 0.5f * (1 - xi) * (1 - eta * eta);
        return Combine(parent, n, 8);
    }
    n[0] = 0.25f * (1 - xi) * (1 - eta);
    n[1] = 0.25f * (1 + xi) * (1 - eta);
    n[2] = 0.25f * (1 + xi) * (1 + eta);
    n[3] = 0.25f * (1 - xi) * (1 + eta);
    return Combine(parent, n, 4);
}

// Labels and nodes are narrowed to 16 bits without a test here; CheckMeshJob refuses label ranges
// that pass 32767 before the frame calls a generator.
MeshElem Elem(int label, std::int16_t type, std::initializer_list<int> nodes)
{
    MeshElem e;
    e.label = std::int16_t(label);
    e.type = type;
    e.count = std::int16_t(nodes.size());
    std::size_t k = 0;
    for (int n : nodes) {
        e.nodes[k++] = std::int16_t(n);
    }
    return e;
}

// The transition patterns: grid columns and rows, and the elements as grid
// point numbers (k = (row - 1) C + column), counterclockwise; pattern 0's
// last element is a triangle whose third point is repeated.
struct MeshPattern {
    // Columns and rows of grid points, not of cells: a 3 by 3 grid numbers its points 1 to 9, with
    // 5 in the middle.
    int C, R;
    std::vector<std::array<int, 4>> elems;
};

// p is used as an index without a test and must lie in 0..5; ParamsOf turns a value outside that
// range into pattern 1.
const MeshPattern& MeshPatternOf(int p)
{
    static const MeshPattern kPatterns[6] = {
        {3, 3, {{1, 2, 5, 7}, {2, 3, 9, 5}, {5, 9, 7, 7}}},
        {3, 3, {{1, 2, 5, 4}, {2, 3, 9, 5}, {5, 9, 7, 4}}},
        {4, 3, {{1, 2, 6, 9}, {2, 3, 7, 6}, {3, 4, 12, 7}, {7, 12, 9, 6}}},
        {5, 3, {{1, 2, 7, 11}, {2, 3, 8, 7}, {3, 4, 9, 8}, {4, 5, 15, 9}, {7, 8, 13, 11}, {8, 9, 15, 13}}},
        {5, 3, {{1, 2, 7, 6}, {2, 3, 13, 7}, {3, 4, 9, 13}, {4, 5, 10, 9}, {6, 7, 13, 11}, {9, 10, 15, 13}}},
        {5,
         5,
         {{1, 3, 8, 6},
          {3, 5, 10, 8},
          {6, 8, 12, 11},
          {8, 10, 15, 14},
          {8, 14, 18, 12},
          {11, 12, 22, 21},
          {12, 18, 23, 22},
          {14, 24, 23, 18},
          {14, 15, 25, 24}}},
    };
    return kPatterns[p];
}

// Beyond this ratio of the largest weight to the smallest, the shortest
// division is lost in single precision and its nodes coincide.
constexpr float kMaxWeightRatio = 1E4f;

}  // namespace

// Returns an empty text when the pair of end weights can be used. A weight of 0 is accepted and
// counts as 1, so 0 and 20000 are refused as 1 against 20000, while a ratio of exactly 10000
// passes. The axis only selects the letter in the text and is clamped to 0..2.
std::string WeightsProblem(float first, float last, int axis)
{
    const char* names[3] = {"X", "Y", "Z"};
    const std::string a = names[std::clamp(axis, 0, 2)];
    const std::pair<std::string, float> given[2] = {{a + " first bias", first}, {a + " last bias", last}};
    for (const auto& [name, w] : given) {
        if (!std::isfinite(w) || w < 0) {
            return "the " + name + " " + common::PlainFormSingle(w) + " is not a positive number";
        }
    }
    const float w1 = first == 0 ? 1.0f : first, wn = last == 0 ? 1.0f : last;
    if (std::max(w1, wn) > kMaxWeightRatio * std::min(w1, wn)) {
        return "the " + a + " bias weights " + common::PlainFormSingle(w1) + " and " +
               common::PlainFormSingle(wn) + " differ by more than " +
               common::PlainFormSingle(kMaxWeightRatio) + " times";
    }
    return {};
}

// Gives n lengths that add up to 2, the span of a natural coordinate from -1 to 1, graded from the
// first weight to the last. For n = 4 with weights 1 and 3 the weights become 1, 2, 2.5, 3 with
// sum 8.5, and the lengths about 0.235, 0.471, 0.588, 0.706. An empty result means a count outside
// 1..limit or weights that WeightsProblem refuses.
std::vector<float> DivisionLengths(int n, float first, float last, int limit, bool lineRule)
{
    if (n < 1 || n > limit || !WeightsProblem(first, last, 0).empty()) {
        return {};
    }
    std::vector<float> w(std::size_t(n) + 1, 0.0f);
    // With n = 1 both ends share one slot and the last weight overwrites the first; the single
    // length comes out as 2 either way.
    w[1] = first;
    w[std::size_t(n)] = last;
    if (w[1] == 0) {
        w[1] = 1.0f;
    }
    if (w[std::size_t(n)] == 0) {
        w[std::size_t(n)] = 1.0f;
    }
    const float w1 = w[1], wn = w[std::size_t(n)];
    for (int k = 2; k <= n - 1; ++k) {
        // Both forms are the same formula, but the single precision operations run in a different
        // order, so the last digits of a node's coordinates can differ. Merging them would shift
        // points slightly.
        w[std::size_t(k)] =
            lineRule ? w1 + ((wn - w1) / float(n)) * float(k) : w1 + (wn - w1) * float(k) / float(n);
    }
    float sum = 0;
    for (int k = 1; k <= n; ++k) {
        sum += w[std::size_t(k)];
    }
    if (sum == 0) {
        return {};
    }
    const float scale = 2.0f / sum;
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        out[std::size_t(k) - 1] = w[std::size_t(k)] * scale;
    }
    return out;
}

// Walks the grid row by row, labelling points from firstNode, and adds an element as soon as its
// last corner exists, so its node labels can be counted back from i. nn 8 gives eight-node pieces
// and any other nn gives four-node ones. Returns no plan when a division is unusable or the parent
// has fewer than four points.
std::optional<MeshPlan> QuadrilateralMesh(const std::vector<MeshPoint>& parent, int nx, int ny, int nn,
                                          const std::array<float, 4>& bias, std::int16_t type, int firstNode,
                                          int firstElem)
{
    const std::vector<float> wx = DivisionLengths(nx, bias[0], bias[1], kMaxDivisions);
    const std::vector<float> wy = DivisionLengths(ny, bias[2], bias[3], kMaxDivisions);
    if (wx.empty() || wy.empty() || parent.size() < 4) {
        return std::nullopt;
    }
    // An eight-node piece needs a point halfway along each side, so each division is crossed in
    // two steps instead of one.
    const int p = nn == 8 ? 2 : 1;
    const int rows = p * ny + 1, cols = p * nx + 1;
    MeshPlan plan;
    int i = firstNode - 1, j = firstElem - 1;
    float eta = -1;
    for (int r = 1; r <= rows; ++r) {
        float xi = -1;
        for (int c = 1; c <= cols; ++c) {
            // The point at an even row and an even column is the middle of an eight-node piece,
            // which has no node there. It gets no label, so even rows hold nx + 1 points and odd
            // rows 2 nx + 1.
            if (!(p == 2 && r % 2 == 0 && c % 2 == 0)) {
                ++i;
                plan.nodes.push_back({std::int16_t(i), QuadPoint(parent, xi, eta), {xi, eta, 0}});
                // Point i is the corner of the piece farthest from its first one. With nx = 2 and
                // firstNode 1 a row has three points, and point 5 closes the piece 1, 2, 5, 4.
                if (p == 1 && r >= 2 && c >= 2) {
                    plan.elems.push_back(Elem(++j, type, {i - cols - 1, i - cols, i, i - 1}));
                } else if (p == 2 && r >= 3 && c >= 3 && r % 2 == 1 && c % 2 == 1) {
                    // a is the corner below i, one full row and one thin row back (3 nx + 2
                    // labels), and m is the mid-side point between them. With nx = ny = 1 and
                    // firstNode 1, i = 8 gives a = 3 and m = 5, so the piece is 1, 2, 3, 5, 8, 7,
                    // 6, 4.
                    const int a = i - 3 * nx - 2, m = i - c - nx + (c - 1) / 2;
                    plan.elems.push_back(Elem(++j, type, {a - 2, a - 1, a, m, i, i - 1, i - 2, m - 1}));
                }
            }
            if (c != cols) {
                // The integer division finds the division that step c belongs to: with p = 2,
                // steps 1 and 2 both take half of the first length and steps 3 and 4 half of the
                // second.
                xi += wx[std::size_t((c + p - 1) / p) - 1] / float(p);
            }
        }
        if (r != rows) {
            eta += wy[std::size_t((r + p - 1) / p) - 1] / float(p);
        }
    }
    return plan;
}

// Cuts each quadrilateral along the diagonal from its first to its third node, keeping the turning
// sense: 1, 2, 5, 4 becomes 1, 2, 5 and 1, 5, 4. Labels start again at firstElem and run to twice
// the number of quadrilaterals, the count CheckMeshJob reserves when nn is 3.
std::vector<MeshElem> SplitIntoTriangles(const std::vector<MeshElem>& quads, int firstElem)
{
    std::vector<MeshElem> out;
    out.reserve(quads.size() * 2);
    int j = firstElem;
    for (const MeshElem& q : quads) {
        out.push_back(Elem(j++, q.type, {q.nodes[0], q.nodes[1], q.nodes[2]}));
        out.push_back(Elem(j++, q.type, {q.nodes[0], q.nodes[2], q.nodes[3]}));
    }
    return out;
}

// Lays the pattern's grid over the turned parent and labels each used point firstNode + k - 1, so
// unused grid points leave gaps. Pattern 0 from firstNode 1 gives 1, 2, 3, 5, 7 and 9;
// KeepParentNodes closes the gaps later. parent needs four corners and orient must be at least 1,
// or the corner index below goes negative.
MeshPlan TransitionPattern(const std::vector<MeshPoint>& parent, int pattern, int orient, std::int16_t type,
                           int firstNode, int firstElem)
{
    const MeshPattern& pat = MeshPatternOf(pattern);
    // The pattern turned to the orientation: its corners, and where they lie in the parent.
    static const MeshPoint kCornerNatural[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    std::vector<MeshPoint> corner(4), cornerNatural(4);
    // Orientation turns the pattern by quarter turns: with orient 2 its first corner lands on the
    // parent's second and its fourth on the parent's first. The order round the parent is kept, so
    // the pieces still run counterclockwise with it.
    for (int q = 1; q <= 4; ++q) {
        corner[std::size_t(q) - 1] = parent[std::size_t((q + orient - 2) % 4)];
        cornerNatural[std::size_t(q) - 1] = kCornerNatural[std::size_t((q + orient - 2) % 4)];
    }
    // Index 0 stays unused because grid points are numbered from 1.
    std::vector<bool> used(std::size_t(pat.C * pat.R) + 1, false);
    for (const auto& e : pat.elems) {
        for (int k : e) {
            used[std::size_t(k)] = true;
        }
    }
    MeshPlan plan;
    const float dEta = 2.0f / float(pat.R - 1), dXi = 2.0f / float(pat.C - 1);
    float eta = -1;
    for (int r = 1; r <= pat.R; ++r) {
        float xi = -1;
        for (int c = 1; c <= pat.C; ++c) {
            const int k = (r - 1) * pat.C + c;
            if (used[std::size_t(k)]) {
                // The third value is the point's place in the parent's own, unturned natural
                // coordinates. It differs from xi and eta unless orient is 1, and the commit hands
                // it on with each piece.
                plan.nodes.push_back({std::int16_t(firstNode + k - 1), QuadPoint(corner, xi, eta),
                                      QuadPoint(cornerNatural, xi, eta)});
            }
            xi += dXi;
        }
        eta += dEta;
    }
    int j = firstElem;
    for (std::size_t n = 0; n < pat.elems.size(); ++n) {
        const auto& e = pat.elems[n];
        MeshElem m =
            Elem(j++, type,
                 {firstNode + e[0] - 1, firstNode + e[1] - 1, firstNode + e[2] - 1, firstNode + e[3] - 1});
        // The count drops to 3 but the repeated node stays in the fourth place. The preview and
        // KeepParentNodes read four nodes of each transition element and rely on it.
        if (pattern == 0 && n + 1 == pat.elems.size()) {
            m.count = 3;
        }
        plan.elems.push_back(m);
    }
    return plan;
}

// Fills the brick with x running fastest, then y, then z, and interpolates between exactly eight
// corners: the four of the lower face in order round it, then the four above them. Each piece is
// added when its last corner is created. Returns no plan when a division is unusable or the parent
// has another number of points.
std::optional<MeshPlan> HexahedralMesh(const std::vector<MeshPoint>& parent, int nx, int ny, int nz,
                                       const std::array<float, 6>& bias, int firstNode, int firstElem)
{
    const std::vector<float> wx = DivisionLengths(nx, bias[0], bias[1], kMaxDivisions);
    const std::vector<float> wy = DivisionLengths(ny, bias[2], bias[3], kMaxDivisions);
    const std::vector<float> wz = DivisionLengths(nz, bias[4], bias[5], kMaxDivisions);
    if (wx.empty() || wy.empty() || wz.empty() || parent.size() != 8) {
        return std::nullopt;
    }
    // a is the number of points in a row and l the number in a layer; subtracting them from i
    // reaches the row and the layer before.
    const int a = nx + 1, l = (nx + 1) * (ny + 1);
    MeshPlan plan;
    plan.nodes.reserve(std::size_t(l) * std::size_t(nz + 1));
    plan.elems.reserve(std::size_t(nx) * std::size_t(ny) * std::size_t(nz));
    int i = firstNode - 1, j = firstElem - 1;
    float z = -1;
    for (int kz = 1; kz <= nz + 1; ++kz) {
        float y = -1;
        for (int ky = 1; ky <= ny + 1; ++ky) {
            float x = -1;
            for (int kx = 1; kx <= nx + 1; ++kx) {
                ++i;
                const float n[8] = {
                    0.125f * (1 - x) * (1 - y) * (1 - z), 0.125f * (1 + x) * (1 - y) * (1 - z),
                    0.125f * (1 + x) * (1 + y) * (1 - z), 0.125f * (1 - x) * (1 + y) * (1 - z),
                    0.125f * (1 - x) * (1 - y) * (1 + z), 0.125f * (1 + x) * (1 - y) * (1 + z),
                    0.125f * (1 + x) * (1 + y) * (1 + z), 0.125f * (1 - x) * (1 + y) * (1 + z)};
                plan.nodes.push_back({std::int16_t(i), Combine(parent, n, 8), {x, y, z}});
                if (kx >= 2 && ky >= 2 && kz >= 2) {
                    // The layer below is listed first, then the current one, both in the same
                    // sense. With one division each way and firstNode 1, a = 2 and l = 4, and
                    // point 8 closes the piece 1, 2, 4, 3, 5, 6, 8, 7.
                    plan.elems.push_back(
                        Elem(++j, kHexType,
                             {i - a - 1 - l, i - a - l, i - l, i - 1 - l, i - a - 1, i - a, i, i - 1}));
                }
                if (kx != nx + 1) {
                    x += wx[std::size_t(kx) - 1];
                }
            }
            if (ky != ny + 1) {
                y += wy[std::size_t(ky) - 1];
            }
        }
        if (kz != nz + 1) {
            z += wz[std::size_t(kz) - 1];
        }
    }
    return plan;
}

// Places the points in rows parallel to the first side, each row one shorter than the one before,
// and cuts nd * nd triangles from them. Divisions are equal, with no bias weights. nn 6 gives
// six-node pieces and any other nn gives three-node ones.
std::optional<MeshPlan> TriangleMesh(const std::vector<MeshPoint>& parent, int nd, int nn, std::int16_t type,
                                     int firstNode, int firstElem)
{
    if (nd < 1 || (parent.size() != 3 && parent.size() != 6)) {
        return std::nullopt;
    }
    // G1..G3 the corners, G4..G6 the mid-sides M12, M23, M31.
    std::array<MeshPoint, 6> g{};
    // A six-node parent lists corners and mid-sides in turn, while the shape functions below want
    // the three corners first.
    if (parent.size() == 6) {
        g = {parent[0], parent[2], parent[4], parent[1], parent[3], parent[5]};
    } else {
        // Mid-points computed on straight sides let a three-node parent share the quadratic
        // interpolation, which then reproduces the flat triangle.
        g[0] = parent[0], g[1] = parent[1], g[2] = parent[2];
        for (int j = 0; j < 3; ++j) {
            const std::size_t u = std::size_t(j);
            g[3][u] = (parent[0][u] + parent[1][u]) / 2;
            g[4][u] = (parent[1][u] + parent[2][u]) / 2;
            g[5][u] = (parent[2][u] + parent[0][u]) / 2;
        }
    }
    const bool six = nn == 6;
    // Six-node pieces need the half points as well, so each side gets twice as many steps.
    const int m = six ? 2 * nd : nd;
    MeshPlan plan;
    int i = firstNode - 1;
    for (int r = 1; r <= m + 1; ++r) {
        for (int c = 1; c <= m - r + 2; ++c) {
            // Area coordinates of the point, counted in steps from the sides so that they add up
            // to 1 apart from rounding. With m = 2, row 1 and column 2 give l1 = 0.5, l2 = 0.5, l3
            // = 0, the middle of the side from corner 1 to corner 2.
            const float l3 = float(r - 1) / float(m), l2 = float(c - 1) / float(m),
                        l1 = float(m - (c - 1) - (r - 1)) / float(m);
            const float n[6] = {l1 * (2 * l1 - 1), l2 * (2 * l2 - 1), l3 * (2 * l3 - 1),
                                4 * l1 * l2,       4 * l2 * l3,       4 * l3 * l1};
            MeshPoint p{0, 0, 0};
            for (int k = 0; k < 6; ++k) {
                for (int j = 0; j < 3; ++j) {
                    p[std::size_t(j)] += n[k] * g[std::size_t(k)][std::size_t(j)];
                }
            }
            // Natural coordinates of a triangle are the shares of corners 2 and 3; the share of
            // corner 1 is what is left of 1.
            plan.nodes.push_back({std::int16_t(++i), p, {l2, l3, 0}});
        }
    }
    // Label of the point at row r and column c, from the sum of the shrinking rows before it. With
    // m = 2 and firstNode 1 the rows hold 3, 2 and 1 points, so lab(2, 1) = 1 + 1 * 6 / 2 = 4 and
    // lab(3, 1) = 1 + 2 * 5 / 2 = 6. One of the two factors is even, so the halving loses nothing.
    auto lab = [&](int r, int c) { return firstNode + (r - 1) * (2 * m - r + 4) / 2 + (c - 1); };
    int j = firstElem;
    for (int row = 1; row <= nd; ++row) {
        if (!six) {
            // Each row has one more triangle pointing like the parent than inverted ones between
            // them. For nd = 2 that is 2 + 1 in the first row and 1 in the second, 4 in all.
            for (int p = 1; p <= nd - row + 1; ++p) {
                plan.elems.push_back(Elem(j++, type, {lab(row, p), lab(row, p + 1), lab(row + 1, p)}));
            }
            for (int p = 1; p <= nd - row; ++p) {
                plan.elems.push_back(
                    Elem(j++, type, {lab(row, p + 1), lab(row + 1, p + 1), lab(row + 1, p)}));
            }
            continue;
        }
        // An element row spans three rows of points: a holds its base, b the mid-side points and c
        // its far corners. With nd = 1 and firstNode 1 the only piece is 1, 2, 3, 5, 6, 4, corners
        // and mid-sides in turn.
        const int a = 2 * row - 1, b = 2 * row, c = 2 * row + 1;
        for (int p = 1; p <= nd - row + 1; ++p) {
            plan.elems.push_back(Elem(j++, type,
                                      {lab(a, 2 * p - 1), lab(a, 2 * p), lab(a, 2 * p + 1), lab(b, 2 * p),
                                       lab(c, 2 * p - 1), lab(b, 2 * p - 1)}));
        }
        for (int p = 1; p <= nd - row; ++p) {
            plan.elems.push_back(Elem(j++, type,
                                      {lab(a, 2 * p + 1), lab(b, 2 * p + 1), lab(c, 2 * p + 1), lab(c, 2 * p),
                                       lab(c, 2 * p - 1), lab(b, 2 * p)}));
        }
    }
    return plan;
}

// Returns n + 1 points, both ends included, labelled nodeBase + 1 onwards, and n two-node pieces
// labelled elemBase + 1 onwards. The two end labels merely tie pieces to points: CommitLine puts
// the parent's own nodes in their place.
std::optional<MeshPlan> LinePieces(const MeshPoint& p1, const MeshPoint& p2, int n, float first, float last,
                                   int nodeBase, int elemBase)
{
    const std::vector<float> w = DivisionLengths(n, first, last, kMaxLineDivisions, true);
    if (w.empty()) {
        return std::nullopt;
    }
    MeshPlan plan;
    float xi = -1;
    for (int j = 1; j <= n + 1; ++j) {
        const float n1 = (1 - xi) * 0.5f, n2 = (1 + xi) * 0.5f;
        MeshPoint p{0, 0, 0};
        for (std::size_t u = 0; u < 3; ++u) {
            p[u] += n1 * p1[u];
            p[u] += n2 * p2[u];
        }
        plan.nodes.push_back({std::int16_t(nodeBase + j), p});
        if (j >= 2) {
            // A piece is added when its second point exists, so it joins the point before with the
            // current one.
            plan.elems.push_back(Elem(elemBase + j - 1, 0, {nodeBase + j - 1, nodeBase + j}));
        }
        if (j <= n) {
            xi += w[std::size_t(j) - 1];
        }
    }
    return plan;
}

// ---- the frame ----------------------------------------------------------------------

namespace {

// Decides which generator, which checks and which commit a parent gets; KindOf chooses it from the
// parent's type, its node count and the dialog values.
enum class Kind { Line, Transition, Hexahedra, Triangles, Quadrilaterals };

// The values of the sub-mesh dialog as the routines read them.
struct Params {
    int nx = 0, ny = 0, nz = 0;
    std::int16_t type = 0;
    bool hexRequested = false;
    // Nodes asked for per piece: 8 and 3 matter for quadrilaterals and 6 for triangles. nodesReal
    // keeps the value unrounded, because the test for line elements uses it that way.
    int nn = 0;
    float nodesReal = 0;
    // The start labels as most routines read them (rounded), and as the line,
    // hexahedral and triangular ones read them (the value less 1 rounded,
    // plus 1), which differs for halves only.
    int startNode = 0, startElem = 0, startNodeLess = 0, startElemLess = 0;
    // First and last weight for each axis in turn: X in places 0 and 1, Y in 2 and 3, Z in 4 and
    // 5.
    std::array<float, 6> bias{};
    int pattern = 1, orient = 1;
};

// Rounded half to even; a value that is not a number reads as 0, which
// every limit refuses.
int Round(float v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    const double r = common::RoundHalfEven(double(v));
    // The limits apply before the conversion, since converting a double outside the range of int
    // is undefined.
    return r > 2e9 ? 2000000000 : (r < -2e9 ? -2000000000 : int(r));
}

// Reads the dialog slots afresh on each call. Slot 1 holds the X divisions of a normal mesh but
// the orientation of a transition one, and slot 0 is read only for transitions.
Params ParamsOf(const EditContext& c)
{
    const std::array<float, 7>& r = c.SubMeshReals;
    Params p;
    p.nx = Round(r[1]);
    p.ny = Round(r[2]);
    p.nz = c.SubMeshDivZ;
    p.type = std::int16_t(std::clamp(Round(r[3]), -32768, 32767));
    p.hexRequested = r[3] == 70.0f;
    p.nn = Round(r[4]);
    p.nodesReal = r[4];
    p.startNode = Round(r[5]);
    p.startElem = Round(r[6]);
    // A start value of 2.5 shows the difference: rounded half to even it gives 2, but 1.5 rounds
    // to 2 and the added 1 makes 3. Whole numbers give the same label both ways.
    p.startNodeLess = Round(r[5] - 1) + 1;
    p.startElemLess = Round(r[6] - 1) + 1;
    for (std::size_t k = 0; k < 6; ++k) {
        // The weights come from slots 1 to 6 of EndForces, one place up from their index here.
        p.bias[k] = c.EndForces[k + 1];
    }
    if (c.TransitionMesh == 1) {
        p.pattern = Round(r[0]);
        if (p.pattern < 0 || p.pattern > 5) {
            p.pattern = 1;
        }
        p.orient = Round(r[1]);
        // Orientation 0 is let through on purpose of the range test; CheckMeshJob then passes the
        // parent over without a message.
        if (p.orient < 0 || p.orient > 4) {
            p.orient = 1;
        }
    }
    return p;
}

// The order of the tests matters: a type below 30 is a line whatever the dialog says, and a
// transition request wins over hexahedra. The type is read from the standing parent, so call this
// before the commit blanks it.
Kind KindOf(const model::ModelStore& st, const EditContext& c, std::int16_t e)
{
    if (st.ElemType[e] < 30) {
        return Kind::Line;
    }
    if (c.TransitionMesh == 1) {
        return Kind::Transition;
    }
    if (c.SubMeshReals[3] == 70.0f) {
        return Kind::Hexahedra;
    }
    const int count = st.ElemNodeCount[e];
    if (count == 3 || count == 6) {
        return Kind::Triangles;
    }
    return Kind::Quadrilaterals;
}

// The parent's nodes in the coordinates of the active system: the global
// coordinates for system 0, else each converted through a point of its own
// (no node slot is used as working storage).
std::vector<MeshPoint> ParentLocalCoords(EditContext& c, const std::vector<std::int16_t>& nodes)
{
    model::ModelStore& st = c.st;
    const std::int16_t active = st.input.ActCsys;
    std::vector<MeshPoint> out;
    model::AxisWork work;
    // The axes of the active system are worked out once and reused for each node in the loop.
    if (active != 0) {
        model::CsysTriadAxes(st, work, active);
    }
    for (std::int16_t n : nodes) {
        if (active == 0) {
            out.push_back({st.NodeX[n], st.NodeY[n], st.NodeZ[n]});
            continue;
        }
        model::CsysPoint p;
        p.X = st.NodeX[n], p.Y = st.NodeY[n], p.Z = st.NodeZ[n];
        model::CoordToActive(st, work.AxisMatrix, active, p);
        out.push_back(p.Local);
    }
    return out;
}

// The reverse of ParentLocalCoords. Points are interpolated in the active system's coordinates and
// become global here, so a mesh follows the system that was active when it was generated.
MeshPoint MeshToGlobal(const model::ModelStore& st, MeshPoint& local)
{
    MeshPoint g{};
    model::CoordToGlobal(st, st.input.ActCsys, local[0], local[1], local[2], g[0], g[1], g[2]);
    return g;
}

// One parent's work: what it is, its nodes, and the labels its commit will use.
struct Job {
    std::int16_t parent = 0;
    Kind kind = Kind::Quadrilaterals;
    Params p;
    std::vector<std::int16_t> parentNodes;
    // firstNode and firstElem are set by RunPass before CheckMeshJob runs, which derives the last
    // labels and the counts from them. KeepParentNodes later lowers lastNode and nodeCount to the
    // nodes really made.
    int firstNode = 0, firstElem = 0;  // commit labels
    int lastNode = 0, lastElem = 0;    // highest labels the commit sets the counters to
    int nodeCount = 0, elemCount = 0;  // new nodes and elements
};

// Fills the job's label range; returns the reason the parent is refused,
// empty when it may be meshed, or "-" when it is passed over silently.
std::string CheckMeshJob(EditContext& c, Job& job)
{
    model::ModelStore& st = c.st;
    const std::int16_t e = job.parent;
    const Params& p = job.p;
    const bool lineKind = job.kind == Kind::Line;
    if (lineKind) {
        // A request for more than two nodes per piece does not suit a line, so the element is
        // passed over without a message. The unrounded value counts, so 2.3 is passed over too.
        if (p.nodesReal > 2) {
            return "-";
        }
        const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
        if (n1 < 1 || n2 < 1 || n1 > st.MaxNodes || n2 > st.MaxNodes) {
            return "-";
        }
        job.parentNodes = {std::int16_t(n1), std::int16_t(n2)};
        if (p.nx < 1 || p.nx > kMaxLineDivisions) {
            return "the divisions lie outside 1 to 500";
        }
        if (st.ElemTaper[e] != 0) {
            return "a tapered member cannot be subdivided";
        }
        // Four divisions from node 101 and element 51 make nodes 101 to 103 and elements 51 to 54.
        // One division makes no node, and lastNode then falls one below firstNode.
        job.nodeCount = p.nx - 1;
        job.elemCount = p.nx;
        // The new nodes are those between the ends, labelled from the first
        // node the dialog shows.
        job.lastNode = job.firstNode + p.nx - 2;
        job.lastElem = job.firstElem + p.nx - 1;
        // Tested before the lengths are computed, because DivisionLengths returns the same empty
        // result for bad weights and could not name the cause.
        if (std::string problem = WeightsProblem(p.bias[0], p.bias[1], 0); !problem.empty()) {
            return problem;
        }
        if (DivisionLengths(p.nx, p.bias[0], p.bias[1], kMaxLineDivisions, true).empty()) {
            return "the division weights sum to 0";
        }
    } else {
        const int count = st.ElemNodeCount[e];
        if (count < 1 || count > 10) {
            return "-";
        }
        for (int k = 1; k <= count; ++k) {
            const int n = st.ElemNodes(k, e);
            if (n < 1 || n > st.MaxNodes) {
                return "the element names a node outside the node table";
            }
            job.parentNodes.push_back(std::int16_t(n));
        }
        // A solid divided as a surface would make pieces that do not fill
        // it (a tetrahedron's corners taken for a quadrilateral's, flat
        // elements on a hexahedron's nodes): only hexahedra into hexahedra.
        if (st.ElemType[e] >= 70 && (job.kind != Kind::Hexahedra || count != 8)) {
            return "a solid is divided only as a hexahedron of 8 nodes into hexahedra";
        }
        switch (job.kind) {
            case Kind::Transition: {
                if (count != 4 || p.orient == 0) {
                    return "-";
                }
                const MeshPattern& pat = MeshPatternOf(p.pattern);
                job.elemCount = int(pat.elems.size());
                job.nodeCount = 0;
                // The range must reach the highest grid number in use, not just the number of
                // points: pattern 0 uses six points but the highest is 9, so nine labels are
                // checked.
                int top = 0;
                std::vector<bool> used(std::size_t(pat.C * pat.R) + 1, false);
                for (const auto& el : pat.elems) {
                    for (int k : el) {
                        used[std::size_t(k)] = true;
                        top = std::max(top, k);
                    }
                }
                job.nodeCount = int(std::count(used.begin(), used.end(), true));
                job.lastNode = job.firstNode + top - 1;
                job.lastElem = job.firstElem + job.elemCount - 1;
                break;
            }
            case Kind::Hexahedra:
                if (count != 8) {
                    return "a hexahedral mesh needs an element of 8 nodes";
                }
                if (p.nx < 1 || p.nx > kMaxDivisions || p.ny < 1 || p.ny > kMaxDivisions || p.nz < 1 ||
                    p.nz > kMaxDivisions) {
                    return "the divisions lie outside 1 to 50";
                }
                job.nodeCount = (p.nx + 1) * (p.ny + 1) * (p.nz + 1);
                job.elemCount = p.nx * p.ny * p.nz;
                break;
            case Kind::Triangles: {
                if (p.nx < 1 || p.nx > kMaxDivisions) {
                    return "the divisions lie outside 1 to 50";
                }
                // Points of a triangular grid with m steps a side: two divisions into six-node
                // pieces give m = 4 and 5 * 6 / 2 = 15 points.
                const int m = p.nn == 6 ? 2 * p.nx : p.nx;
                job.nodeCount = (m + 1) * (m + 2) / 2;
                job.elemCount = p.nx * p.nx;
                break;
            }
            case Kind::Quadrilaterals: {
                if (count < 4 || count > 8) {
                    return "the element has not 4 to 8 nodes";
                }
                if (p.nx < 1 || p.nx > kMaxDivisions || p.ny < 1 || p.ny > kMaxDivisions) {
                    return "the divisions lie outside 1 to 50";
                }
                // Eight-node pieces have ny + 1 full rows and ny thin rows: 2 by 2 divisions give
                // 5 * 3 + 3 * 2 = 21 points. Asking for three nodes doubles the elements, as
                // SplitIntoTriangles makes two from each quadrilateral.
                job.nodeCount =
                    p.nn == 8 ? (2 * p.nx + 1) * (p.ny + 1) + (p.nx + 1) * p.ny : (p.nx + 1) * (p.ny + 1);
                job.elemCount = p.nx * p.ny * (p.nn == 3 ? 2 : 1);
                break;
            }
            default:
                break;
        }
        if (job.kind != Kind::Transition) {
            job.lastNode = job.firstNode + job.nodeCount - 1;
            job.lastElem = job.firstElem + job.elemCount - 1;
        }
        // Only line, quadrilateral and hexahedral divisions use weights, so a transition or
        // triangular mesh is not refused for the values in those boxes.
        const int axes = job.kind == Kind::Hexahedra ? 3 : job.kind == Kind::Quadrilaterals ? 2 : 1;
        for (int a = 0; a < axes && job.kind != Kind::Transition && job.kind != Kind::Triangles; ++a) {
            const std::size_t k = std::size_t(2 * a);
            if (std::string problem = WeightsProblem(p.bias[k], p.bias[k + 1], a); !problem.empty()) {
                return problem;
            }
        }
        const bool weights = job.kind == Kind::Transition || job.kind == Kind::Triangles ||
                             (!DivisionLengths(p.nx, p.bias[0], p.bias[1], kMaxDivisions).empty() &&
                              (job.kind != Kind::Quadrilaterals && job.kind != Kind::Hexahedra
                                   ? true
                                   : !DivisionLengths(p.ny, p.bias[2], p.bias[3], kMaxDivisions).empty()) &&
                              (job.kind != Kind::Hexahedra ||
                               !DivisionLengths(p.nz, p.bias[4], p.bias[5], kMaxDivisions).empty()));
        if (!weights) {
            return "the division weights sum to 0";
        }
    }
    if (job.firstNode < 1 || job.firstElem < 1) {
        return "the start labels lie below 1";
    }
    // The parent's label is cleared once its pieces stand: a piece there
    // would be lost with it.
    if (job.firstElem <= e && e <= job.lastElem) {
        return "a new element would take the label of the element divided";
    }
    // Element and node labels are stored in 16 bits, and the plan narrows them without a test, so
    // this has to be settled before anything is generated.
    if (job.lastNode > 32767 || job.lastElem > 32767) {
        return "the new labels pass 32767";
    }
    // For a meshed surface or solid this is the range before the parent's own nodes are kept;
    // keeping them can only shorten it.
    if (job.lastNode > st.MaxNodes) {
        return "the new node labels pass the node capacity of " + std::to_string(st.MaxNodes);
    }
    if (job.lastElem > st.MaxElems) {
        return "the new element labels pass the element capacity of " + std::to_string(st.MaxElems);
    }
    return {};
}

// Runs the generator for the job's kind on the parent in active coordinates, with the labels
// given. An empty result means the generator refused its input, which CheckMeshJob is there to
// catch first.
std::optional<MeshPlan> GenerateMesh(EditContext& c, const Job& job, int firstNode, int firstElem)
{
    const std::vector<MeshPoint> parent = ParentLocalCoords(c, job.parentNodes);
    const Params& p = job.p;
    switch (job.kind) {
        case Kind::Line:
            // The points run from end 1 to end 2; the ends are the parent's
            // own nodes, so the first point between them takes firstNode.
            return LinePieces(parent[0], parent[1], p.nx, p.bias[0], p.bias[1], firstNode - 2, firstElem - 1);
        case Kind::Transition:
            return TransitionPattern(parent, p.pattern, p.orient, c.st.ElemType[job.parent], firstNode,
                                     firstElem);
        case Kind::Hexahedra:
            return HexahedralMesh(parent, p.nx, p.ny, p.nz, p.bias, firstNode, firstElem);
        case Kind::Triangles:
            return TriangleMesh(parent, p.nx, p.nn, p.type, firstNode, firstElem);
        case Kind::Quadrilaterals: {
            // The corner list is cut to four unless the parent has all eight nodes, since
            // QuadPoint reads the curved form only from exactly eight points.
            std::vector<MeshPoint> corners(parent.begin(), parent.begin() + (parent.size() == 8 ? 8 : 4));
            return QuadrilateralMesh(corners, p.nx, p.ny, p.nn, {p.bias[0], p.bias[1], p.bias[2], p.bias[3]},
                                     p.type, firstNode, firstElem);
        }
    }
    return std::nullopt;
}

void PreviewMesh(EditContext& c, const Job& job, MeshPlan& plan)
{
    model::ModelStore& st = c.st;
    if (plan.elems.empty()) {
        return;
    }
    // The new points, and the parent's nodes that the pieces keep.
    std::map<int, MeshPoint> where;
    // After KeepParentNodes the plan lists only the new points, while the pieces also name nodes
    // of the parent, so both sets are needed to find their corners.
    for (std::int16_t n : job.parentNodes) {
        where[n] = {st.NodeX[n], st.NodeY[n], st.NodeZ[n]};
    }
    std::vector<MeshPoint> marks;
    marks.reserve(plan.nodes.size());
    for (MeshNode& n : plan.nodes) {
        const MeshPoint g = MeshToGlobal(st, n.local);
        where[n.label] = g;
        marks.push_back(g);
    }
    if (job.kind != Kind::Transition) {
        c.g.DrawPreviewPoints(marks);
    }
    int per = 0;
    std::vector<MeshPoint> corners;
    for (const MeshElem& e : plan.elems) {
        // The stored count of pattern 0's triangle is 3, but polygons are drawn with one corner
        // count for the whole plan, so its repeated corner is included.
        const int count = job.kind == Kind::Transition ? 4 : e.count;
        per = count;
        for (int k = 0; k < count; ++k) {
            corners.push_back(where[e.nodes[std::size_t(k)]]);
        }
    }
    c.g.DrawPreviewPolygon(corners, per, job.kind == Kind::Hexahedra);
}

// The pieces keep the parent's own nodes where their points stand on them
// (its corners, and its mid-side nodes where a piece has a point there), so
// that the restraints, couples, loads and group entries of those nodes, and
// the neighbours that share them, stay joined to the pieces; the remaining
// points take consecutive labels from the job's first node, in the order of
// creation. The job's last node label follows. Returns the parent's nodes
// that no point stands on.
std::vector<std::int16_t> KeepParentNodes(EditContext& c, Job& job, MeshPlan& plan)
{
    model::ModelStore& st = c.st;
    std::vector<MeshPoint> global;
    global.reserve(plan.nodes.size());
    for (MeshNode& n : plan.nodes) {
        global.push_back(MeshToGlobal(st, n.local));
    }
    // The tolerance scales with the parent: the largest coordinate difference between two of its
    // nodes, times 1E-4. A parent 200 long matches points within 0.02, enough to absorb the
    // rounding of summed divisions. If the nodes all coincide, only an exact match counts.
    float extent = 0;
    for (std::int16_t a : job.parentNodes) {
        for (std::int16_t b : job.parentNodes) {
            extent = std::max({extent, std::fabs(st.NodeX[a] - st.NodeX[b]),
                               std::fabs(st.NodeY[a] - st.NodeY[b]), std::fabs(st.NodeZ[a] - st.NodeZ[b])});
        }
    }
    const float tolerance = 1E-4f * extent;
    std::vector<std::int16_t> unkept;
    std::map<int, std::int16_t> label;  // point label -> label it takes
    // Each parent node claims the nearest point within the tolerance that is still free. A claimed
    // point is skipped for later nodes, so no point ends up under two labels. Distance is the
    // largest of the three coordinate differences.
    for (std::int16_t n : job.parentNodes) {
        std::size_t best = plan.nodes.size();
        float nearest = tolerance;
        for (std::size_t k = 0; k < plan.nodes.size(); ++k) {
            const float d =
                std::max({std::fabs(global[k][0] - st.NodeX[n]), std::fabs(global[k][1] - st.NodeY[n]),
                          std::fabs(global[k][2] - st.NodeZ[n])});
            if (d <= nearest && label.count(plan.nodes[k].label) == 0) {
                nearest = d;
                best = k;
            }
        }
        if (best < plan.nodes.size()) {
            label[plan.nodes[best].label] = n;
        } else {
            unkept.push_back(n);
        }
    }
    std::vector<MeshNode> made;
    // Unclaimed points are numbered without gaps. A 2 by 2 mesh of four-node pieces has 9 points;
    // with its four corners kept, firstNode 101 gives new nodes 101 to 105.
    int next = job.firstNode;
    for (const MeshNode& n : plan.nodes) {
        if (label.count(n.label) == 0) {
            label[n.label] = std::int16_t(next);
            made.push_back({std::int16_t(next++), n.local, n.natural});
        }
        // Keyed by the final label, so a kept parent node has an entry too. CommitFinite looks up
        // each node of a piece here.
        plan.natural[label[n.label]] = n.natural;
    }
    plan.nodes = made;
    for (MeshElem& e : plan.elems) {
        // A transition's triangle keeps its third point repeated in a fourth place.
        const int count = job.kind == Kind::Transition ? 4 : e.count;
        for (int k = 0; k < count; ++k) {
            e.nodes[std::size_t(k)] = label[e.nodes[std::size_t(k)]];
        }
    }
    // When every point stands on a node of the parent nothing is made, and lastNode is firstNode -
    // 1.
    job.lastNode = next - 1;
    job.nodeCount = int(made.size());
    return unkept;
}

// The restraints of parent nodes that no piece keeps, for "Accept Changes".
std::string UnkeptNotice(const std::vector<std::int16_t>& unkept)
{
    if (unkept.empty()) {
        return {};
    }
    std::string t =
        "These restraints are on nodes that no new element uses, and go with the nodes when the "
        "model is saved unless another element uses them:\r";
    for (std::int16_t n : unkept) {
        t += "Restraint of node " + std::to_string(n) + "\r";
    }
    return t;
}

void AddSubMeshNode(EditContext& c, MeshNode& n, std::int16_t group)
{
    model::ModelStore& st = c.st;
    const std::int16_t i = n.label;
    // The slot is journalled before the first write to it; done later, the journal would see the
    // new values.
    c.journal.JournalNode(i);
    const MeshPoint g = MeshToGlobal(st, n.local);
    for (int k = 1; k <= 3; ++k) {
        // Local and global coordinates are stored together with the system they belong to, and the
        // three must agree.
        st.NodeLocal(k, i) = n.local[std::size_t(k) - 1];
    }
    st.NodeX[i] = g[0], st.NodeY[i] = g[1], st.NodeZ[i] = g[2];
    st.NodeVisible[i] = 1;
    st.NodeDefined[i] = -1;
    st.NodeCsys[i] = st.input.ActCsys;
    st.NodeGroup[i] = group;
}

// A new element with a node list, from the empty state.
void AddSubMeshElement(EditContext& c, const MeshElem& m, std::int16_t parent, std::int16_t group)
{
    model::ModelStore& st = c.st;
    const std::int16_t j = m.label;
    c.journal.JournalElement(j);
    model::BlankElement(st, j);
    // Pieces with a node list carry no origin. The range test covers an array that is not yet
    // sized, which CommitLine does on first use.
    if (c.s.ElemOrigin.InRange(j)) {
        c.s.ElemOrigin[j] = 0;
    }
    st.ElemType[j] = m.type;
    st.ElemNodeCount[j] = m.count;
    st.ElemVisible[j] = 1;
    st.ElemGroup[j] = group;
    // Copied from the parent's slot, so the parent must not be blanked until its last piece is
    // written.
    st.ElemMat[j] = st.ElemMat[parent];
    st.ElemGeom[j] = st.ElemGeom[parent];
    st.ElemRot[j] = st.ElemRot[parent];
    for (int k = 1; k <= m.count; ++k) {
        st.ElemNodes(k, j) = m.nodes[std::size_t(k) - 1];
    }
}

// The counters, the view's range ends and the next-label boxes after a commit.
void FinishSubMesh(EditContext& c, int lastNode, int lastElem, bool elementBoxes)
{
    // Counters and view ranges only grow: pieces placed on free labels below the highest leave
    // them alone. The next start labels then follow the counters, which is where the next parent
    // of a walk begins.
    model::ModelStore& st = c.st;
    views::ViewRecord& v = ActiveView(c);
    if (lastElem > st.ElementCount) {
        st.ElementCount = std::int16_t(lastElem);
    }
    if (lastElem > v.ElemTo) {
        v.ElemTo = std::int16_t(lastElem);
    }
    if (lastNode > st.NodeCount) {
        st.NodeCount = std::int16_t(lastNode);
    }
    if (lastNode > v.NodeTo) {
        v.NodeTo = std::int16_t(lastNode);
    }
    // Held at 32767, the top of a 16-bit label, since the counter plus one could pass it.
    const std::int16_t nextNode = std::int16_t(std::min(32767, st.NodeCount + 1));
    const std::int16_t nextElem = std::int16_t(std::min(32767, st.ElementCount + 1));
    c.SubMeshReals[5] = float(nextNode);
    c.SubMeshReals[6] = float(nextElem);
    c.NodeInputLabelText = common::Str(std::int32_t(nextNode));
    if (elementBoxes) {
        c.LeaveElemInputLabel(std::int32_t(nextElem));
    }
    if (c.NextLabelsChanged) {
        c.NextLabelsChanged(nextNode, nextElem);
    }
    st.ModelModified = 1;
}

std::int16_t ReleaseAt(std::int16_t code, int end)
{
    // Codes 1 (end 1), 2 (end 2), 3 (both): the part of `code` at `end`.
    const bool at = end == 1 ? (code == 1 || code == 3) : (code == 2 || code == 3);
    // The end number doubles as a bit, so the results for both ends can be joined with OR: code 3
    // yields 1 and 2, which make 3 again on a member left in one piece.
    return at ? std::int16_t(end) : std::int16_t(0);
}

// The pieces of a line element, from the empty state: the parent's
// properties, its releases and fitting at the chain's own ends only, and
// offsets that keep every piece on the parent's line between its offset
// ends.
void CommitLine(EditContext& c, const Job& job, MeshPlan& plan)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const std::int16_t e = job.parent;
    const int n = int(plan.elems.size());
    const std::int16_t activeGroup = s.viewShared.ActEGroup[0];
    const std::int16_t nodeGroup = std::max<std::int16_t>(s.viewShared.ActEGroup[1], 0);
    // Offsets and fitting are read while the parent still stands; the blanking at the end would
    // lose them.
    const DividedOffsets offsets = DividedOffsets::Of(st, e);
    std::optional<model::PipeParamRecord> fitting;
    if (st.ElemHasPipeParams[e] > 0 && !st.ModelPath.empty()) {
        try {
            shell::ReopenPipeParamFile(s);
            // The record number is the element label, so a file with fewer records than e has none
            // for this parent. A failed read drops the fitting and the division goes on.
            if (st.PipeParamFile.IsOpen() && st.PipeParamFile.RecordCount() >= e) {
                fitting = model::ReadPipeParams(st.PipeParamFile, e);
            }
        } catch (const std::exception&) {
            fitting.reset();
        }
    }
    if (s.ElemOrigin.Empty()) {
        s.ElemOrigin.Resize(0, st.MaxElems);
    }
    // Pieces name the member first divided, not the latest parent: dividing piece 12 of member 5
    // gives pieces with origin 5.
    const std::int16_t origin = s.ElemOrigin.InRange(e) && s.ElemOrigin[e] != 0 ? s.ElemOrigin[e] : e;
    // The first and last points are the parent's end nodes and are skipped, so only the points
    // between them become nodes. They must exist before offsets.Give reads their coordinates
    // below.
    for (std::size_t k = 1; k + 1 < plan.nodes.size(); ++k) {
        AddSubMeshNode(c, plan.nodes[k], nodeGroup);
    }
    for (int k = 1; k <= n; ++k) {
        const std::int16_t j = plan.elems[std::size_t(k) - 1].label;
        c.journal.JournalElement(j);
        model::BlankElement(st, j);
        st.ElemVisible[j] = 1;
        st.ElemGroup[j] = activeGroup != 0 ? activeGroup : st.ElemGroup[e];
        // The outer ends take the parent's nodes and ignore the labels the plan has there, which
        // may belong to other nodes.
        st.ElemNode1[j] = k == 1 ? st.ElemNode1[e] : plan.nodes[std::size_t(k) - 1].label;
        st.ElemNode2[j] = k == n ? st.ElemNode2[e] : plan.nodes[std::size_t(k)].label;
        st.ElemGeom[j] = st.ElemGeom[e];
        st.ElemMat[j] = st.ElemMat[e];
        st.ElemRot[j] = st.ElemRot[e];
        st.ElemTaper[j] = st.ElemTaper[e];
        st.ElemNode3[j] = st.ElemNode3[e];
        st.ElemCon[j] = st.ElemCon[e];
        st.BeamType[j] = st.BeamType[e];
        st.ElemBendRadius[j] = st.ElemBendRadius[e];
        // A release, an offset or a fitting belongs to the member's end, so
        // only the piece at that end takes it.
        std::int16_t relZ = 0, relY = 0;
        int ends = 0;
        // Bit 1 marks the piece at end 1 and bit 2 the piece at end 2. With a single division the
        // one piece has both and keeps the full release codes.
        if (k == 1) {
            ends |= 1;
        }
        if (k == n) {
            ends |= 2;
        }
        for (int end = 1; end <= 2; ++end) {
            if ((ends & end) != 0) {
                relZ = std::int16_t(relZ | ReleaseAt(st.ElemRelZ[e], end));
                relY = std::int16_t(relY | ReleaseAt(st.ElemRelY[e], end));
            }
        }
        st.ElemRelZ[j] = relZ;
        st.ElemRelY[j] = relY;
        if (s.ElemOrigin.InRange(j)) {
            s.ElemOrigin[j] = origin;
        }
        // Needs the piece's two nodes, so it comes after they are set.
        offsets.Give(st, j);
        if (fitting) {
            // Keeps only the end of the fitting that this piece carries: a fitting at both ends
            // (3) becomes 1 on the first piece and 2 on the last, and pieces between get none.
            const std::int16_t at = std::int16_t(fitting->End & ends);
            if (at != 0) {
                model::PipeParamRecord r = *fitting;
                r.End = at;
                model::WritePipeParams(st.PipeParamFile, j, r);
                st.ElemHasPipeParams[j] = r.Type;
            }
        }
    }
    // Nothing of the parent stays on its label (its own offsets included).
    model::BlankElement(st, e);
    FinishSubMesh(c, job.lastNode, job.lastElem, true);
}

// The commit of a parent with a node list. False when the regions file
// could not be written: nothing has changed then.
bool CommitFinite(EditContext& c, const Job& job, MeshPlan& plan, std::vector<shell::ElementPiece>& pieces)
{
    model::ModelStore& st = c.st;
    shell::Session& s = c.s;
    const std::int16_t e = job.parent;
    if (job.kind != Kind::Transition) {
        // The parent's definition goes first, so that a file that cannot be
        // written stops the commit before anything has changed.
        try {
            model::WriteRegionsFile(st, e);
        } catch (const std::exception& ex) {
            s.prompter.Message(std::string("The sub-mesh regions file could not be written: ") + ex.what(),
                               shell::kProduct, common::Icon::Exclamation);
            return false;
        }
    }
    const std::int16_t activeGroup = s.viewShared.ActEGroup[0];
    // A transition stays in the groups of its parent, its nodes taking the group of the first
    // parent node. Other meshes use the active node group, with a negative one read as 0.
    const std::int16_t nodeGroup = job.kind == Kind::Transition
                                       ? st.NodeGroup[job.parentNodes[0]]
                                       : std::max<std::int16_t>(s.viewShared.ActEGroup[1], 0);
    for (MeshNode& n : plan.nodes) {
        AddSubMeshNode(c, n, nodeGroup);
    }
    std::vector<MeshElem> elems = plan.elems;
    // Splitting waits until the node labels are final, since the triangles copy them from the
    // quadrilaterals.
    if (job.kind == Kind::Quadrilaterals && job.p.nn == 3) {
        elems = SplitIntoTriangles(plan.elems, job.firstElem);
    }
    for (const MeshElem& m : elems) {
        std::int16_t group = activeGroup != 0 ? activeGroup : st.ElemGroup[e];
        if (job.kind == Kind::Transition) {
            group = st.ElemGroup[e];
        } else if (job.kind == Kind::Quadrilaterals && m.count == 8) {
            // Eight-node quadrilaterals take the active group even when it is 0; the other meshed
            // pieces fall back on the parent's group then.
            group = activeGroup;
        }
        AddSubMeshElement(c, m, e, group);
        shell::ElementPiece piece{m.label, 0, 0, m.type, {}};
        for (int k = 0; k < m.count; ++k) {
            // Records where each node of the piece lies in the parent, in node order.
            // KeepParentNodes must have run, or the labels would have no entry.
            piece.natural.push_back(plan.natural[m.nodes[std::size_t(k)]]);
        }
        pieces.push_back(std::move(piece));
    }
    // Nothing of the parent stays on its label, as for a line element: a
    // slot that kept its nodes, section and material would read as a line
    // element on one node, which a deletion of the freed label would take
    // for the parent (its loads, now its pieces', with it) and the save
    // would name as removed.
    model::BlankElement(st, e);
    FinishSubMesh(c, job.lastNode, job.lastElem, job.kind != Kind::Transition);
    if (job.kind == Kind::Hexahedra) {
        s.SetStatus("");
        s.PickState[0] = 0;
    }
    return true;
}

// Sets the flag in each case, but a reason of "-" leaves no entry, so the parent is missing from
// the user's message while the walk still skips it.
void RefuseMesh(EditContext& c, const Job& job, const std::string& reason)
{
    c.subMesh.refused = true;
    if (reason == "-") {
        return;
    }
    c.subMesh.refusals.push_back({reason, job.parent});
}

shell::ReplacedKind ReplacedKindOf(Kind k)
{
    return k == Kind::Line        ? shell::ReplacedKind::Line
           : k == Kind::Hexahedra ? shell::ReplacedKind::Solid
                                  : shell::ReplacedKind::Surface;
}

// The element type the pieces of `e` take: the one asked for by a division
// into quadrilaterals or triangles, else 0 (the parent's family).
std::int16_t PieceTypeOf(EditContext& c, std::int16_t e)
{
    // Depends on the parent's stored type through KindOf, so the callers ask for it before
    // committing.
    const Kind k = KindOf(c.st, c, e);
    return k == Kind::Quadrilaterals || k == Kind::Triangles ? ParamsOf(c).type : std::int16_t(0);
}

// The standing elements (other than the parent) whose labels the pieces of
// `job` take.
std::vector<std::int16_t> StandingUnderPieces(const EditContext& c, const Job& job)
{
    std::vector<std::int64_t> labels;
    for (int l = job.firstElem; l <= job.lastElem; ++l) {
        labels.push_back(l);
    }
    return StandingElements(c.st, labels, job.parent);
}

// The labels of the new nodes (known once the parent's own nodes are kept)
// are free: a new node over a standing one would move it and every element
// on it, so the parent is refused instead.
bool NodesFree(EditContext& c, const Job& job)
{
    // Uses the range left by KeepParentNodes. Tested earlier, the longer range could refuse a
    // parent for labels it will not use.
    const std::int16_t n = StandingNode(c.st, job.firstNode, job.lastNode);
    if (n != 0) {
        RefuseMesh(c, job, NodeInUse(n));
    }
    return n == 0;
}

// One pass over one parent. False when the parent was refused.
bool RunPass(EditContext& c, std::int16_t e, bool commit)
{
    // Preview and commit take the same path up to the checks and then part. Order matters in the
    // commit: other elements under the new labels go first, then the parent's print, type and
    // corners are recorded, then its pieces are written and its label blanked, and last the
    // replacement is queued.
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    c.subMesh.refused = false;
    s.PickedLabel = e;
    Job job;
    job.parent = e;
    job.kind = KindOf(st, c, e);
    job.p = ParamsOf(c);
    const bool planned = !commit && c.subMesh.active;
    // The labels the commit will use: in a walk's preview those the commits
    // of the parents before this one will leave.
    const bool later = planned && c.subMesh.previewed > 0;
    const bool nodeLess = job.kind == Kind::Line || job.kind == Kind::Hexahedra;
    const bool elemLess = nodeLess || job.kind == Kind::Triangles;
    job.firstNode = later ? int(c.subMesh.nodeCount) + 1 : (nodeLess ? job.p.startNodeLess : job.p.startNode);
    job.firstElem = later ? int(c.subMesh.elemCount) + 1 : (elemLess ? job.p.startElemLess : job.p.startElem);
    const std::string reason = CheckMeshJob(c, job);
    if (!reason.empty()) {
        RefuseMesh(c, job, reason);
        return false;
    }
    if (!commit) {
        // The preview writes nothing: the labels only tie the outlines to their points.
        std::optional<MeshPlan> plan = GenerateMesh(c, job, job.firstNode, job.firstElem);
        if (!plan) {
            RefuseMesh(c, job, "the division weights sum to 0");
            return false;
        }
        // A line plan needs no matching, since its ends are the parent's nodes by construction.
        const std::vector<std::int16_t> unkept =
            job.kind != Kind::Line ? KeepParentNodes(c, job, *plan) : std::vector<std::int16_t>{};
        if (!NodesFree(c, job)) {
            return false;
        }
        for (std::int16_t n : unkept) {
            const bool named =
                std::find(c.subMesh.unkept.begin(), c.subMesh.unkept.end(), n) != c.subMesh.unkept.end();
            // A node shared by several parents is listed once, and only if it has a restraint to
            // report.
            if (!named && model::FindRestraintEntry(st, n) != 0) {
                c.subMesh.unkept.push_back(n);
            }
        }
        for (const std::int16_t r : StandingUnderPieces(c, job)) {
            if (std::find(c.subMesh.replaced.begin(), c.subMesh.replaced.end(), r) ==
                c.subMesh.replaced.end()) {
                c.subMesh.replaced.push_back(r);
            }
        }
        PreviewMesh(c, job, *plan);
        if (planned) {
            ++c.subMesh.previewed;
            // The highest label so far is kept, so a parent placed on low free labels does not
            // pull the counters back.
            c.subMesh.nodeCount = std::max<std::int32_t>(c.subMesh.nodeCount, job.lastNode);
            c.subMesh.elemCount = std::max<std::int32_t>(c.subMesh.elemCount, job.lastElem);
        }
        return true;
    }
    std::optional<MeshPlan> plan = GenerateMesh(c, job, job.firstNode, job.firstElem);
    if (!plan) {
        return false;
    }
    if (job.kind != Kind::Line) {
        KeepParentNodes(c, job, *plan);
    }
    if (!NodesFree(c, job)) {
        return false;
    }
    // An element standing where a piece goes is replaced as a line written
    // over its label replaces it, before the parent's own replacement is
    // held: what named it goes, and only the parent's share reaches the piece.
    RemoveReplaced(c, StandingUnderPieces(c, job));
    c.journal.JournalElement(e);
    ReleaseOffsetAxes(c, e);
    shell::LabelEdits::Replaced edit;
    // Taken from the standing parent, before the commit blanks the slot; the same holds for the
    // type, node count and corners below.
    edit.before = shell::ElementPrint(st, e);
    edit.carry.parent = e;
    edit.carry.kind = ReplacedKindOf(job.kind);
    edit.carry.parentType = st.ElemType[e];
    edit.carry.parentNodes = st.ElemNodeCount[e];
    if (job.kind != Kind::Line && job.kind != Kind::Hexahedra) {
        // Six- and eight-node surfaces hold their corners at the odd places.
        const int n = st.ElemNodeCount[e], corners = n == 3 || n == 6 ? 3 : 4;
        for (int k = 0; k < corners; ++k) {
            const int at = n == corners ? k + 1 : 2 * k + 1;
            if (at <= n && at <= st.ElemNodes.Hi1()) {
                const std::int16_t node = st.ElemNodes(at, e);
                edit.carry.corners.push_back({st.NodeX[node], st.NodeY[node], st.NodeZ[node]});
            }
        }
    }
    edit.fileParent = MapStartLabel(c.s, false, e);
    if (job.kind == Kind::Line) {
        // Saved because CommitLine blanks the parent, and PlaceLinePieces needs its two end nodes
        // afterwards.
        const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
        CommitLine(c, job, *plan);
        std::vector<int> pieces;
        for (const MeshElem& m : plan->elems) {
            pieces.push_back(m.label);
        }
        PlaceLinePieces(st, n1, n2, pieces, edit.carry);
        // A couple on the member's axes keeps them from its first piece.
        if (!edit.carry.pieces.empty()) {
            ReleaseCoupleAxes(c, e, edit.carry.pieces.front().label);
        }
        c.s.PendingLabelEdits.replaced.push_back(edit);
        return true;
    }
    // On failure nothing is queued, so the parent is not recorded as replaced while it still
    // stands.
    if (!CommitFinite(c, job, *plan, edit.carry.pieces)) {
        return false;
    }
    ReleaseCoupleAxes(c, e);
    c.s.PendingLabelEdits.replaced.push_back(edit);
    return true;
}

// Groups the labels under each reason in the order the reasons first appeared, so two parents
// refused alike share one line with both labels after it.
std::string RefusalMessage(const std::vector<std::pair<std::string, std::int16_t>>& refusals)
{
    std::vector<std::string> reasons;
    for (const auto& r : refusals) {
        if (std::find(reasons.begin(), reasons.end(), r.first) == reasons.end()) {
            reasons.push_back(r.first);
        }
    }
    std::string text = "Sub Mesh - elements left unchanged:";
    for (const std::string& reason : reasons) {
        text += "\r\n" + reason + ":";
        for (const auto& r : refusals) {
            if (r.first == reason) {
                text += " " + std::to_string(r.second);
            }
        }
    }
    return text;
}

}  // namespace

// With callerFlag 1 it handles a single picked element from preview through question to commit.
// Otherwise it makes one pass over GenLoopI, a commit when AcceptFlag is 1 and a preview when not,
// which is how SubMeshSelection calls it twice for each parent.
void SubMeshElement(EditContext& c, std::int16_t callerFlag)
{
    const std::int16_t e = c.GenLoopI;
    // A label no element stands at (a gap in a range) is passed over, as
    // the other element commands do, not meshed as a member of no length.
    if (!c.st.ElemType.InRange(e) || !ElementStands(c.st, e)) {
        c.subMesh.refused = true;
        return;
    }
    if (callerFlag != 1) {
        RunPass(c, e, c.s.AcceptFlag == 1);
        return;
    }
    // A fresh walk is not active, so the preview takes its labels from the start boxes and no
    // message or notice is left from an earlier one.
    c.subMesh = SubMeshWalk{};
    if (!RunPass(c, e, false)) {
        if (!c.subMesh.refusals.empty()) {
            c.s.prompter.Message(RefusalMessage(c.subMesh.refusals), shell::kProduct,
                                 common::Icon::Exclamation);
        }
        c.subMesh = SubMeshWalk{};
        return;
    }
    // Put together before the commit, because the kind of the parent is read from its standing
    // type.
    const std::string notice = JoinedNotices(
        JoinedNotices(SubMeshNotice(c.s, {{e, ReplacedKindOf(KindOf(c.st, c, e))}}, {PieceTypeOf(c, e)}),
                      UnkeptNotice(c.subMesh.unkept)),
        ReplacedNotice(c.s, c.subMesh.replaced));
    const common::Answer a = c.s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                              common::Icon::None, common::Answer::Ok);
    c.pick.PickBusy = 0;
    if (a != common::Answer::Ok) {
        return;
    }
    c.journal.OpenStep();
    RunPass(c, e, true);
}

// Previews all parents, asks once, then commits those that passed. The commits run in the order of
// the previews; a different order would hand out other labels than those checked.
void SubMeshSelection(EditContext& c, const std::vector<std::int16_t>& parents)
{
    shell::Session& s = c.s;
    c.subMesh = SubMeshWalk{};
    c.subMesh.active = true;
    c.subMesh.nodeCount = c.st.NodeCount;
    c.subMesh.elemCount = c.st.ElementCount;
    // Makes the first round of SubMeshElement calls previews; the answer below sets it to 1 for
    // the commits, or 2 when declined.
    s.AcceptFlag = 0;
    std::vector<std::int16_t> previewed;
    for (std::int16_t e : parents) {
        c.GenLoopI = e;
        SubMeshElement(c, 0);
        if (!c.subMesh.refused) {
            previewed.push_back(e);
        }
    }
    // The findings are copied out before the walk is reset, as both messages are shown after it.
    const std::vector<std::pair<std::string, std::int16_t>> refusals = c.subMesh.refusals;
    const std::string unkept =
        JoinedNotices(UnkeptNotice(c.subMesh.unkept), ReplacedNotice(c.s, c.subMesh.replaced));
    c.subMesh = SubMeshWalk{};
    if (!refusals.empty()) {
        s.prompter.Message(RefusalMessage(refusals), shell::kProduct, common::Icon::Exclamation);
    }
    if (previewed.empty()) {
        c.pick.PickBusy = 0;
        return;
    }
    std::vector<std::pair<std::int16_t, shell::ReplacedKind>> kinds;
    std::vector<std::int16_t> types;
    for (std::int16_t e : previewed) {
        kinds.emplace_back(e, ReplacedKindOf(KindOf(c.st, c, e)));
        types.push_back(PieceTypeOf(c, e));
    }
    const common::Answer a =
        s.prompter.Ask(AcceptQuestion(JoinedNotices(SubMeshNotice(s, kinds, types), unkept)), kAcceptTitle,
                       common::Buttons::OkCancel, common::Icon::None, common::Answer::Ok);
    c.pick.PickBusy = 0;
    s.AcceptFlag = a == common::Answer::Ok ? 1 : 2;
    if (s.AcceptFlag != 1) {
        return;
    }
    // Opened once before the loop, so the commits of the whole selection belong to one journal
    // step.
    c.journal.OpenStep();
    for (std::int16_t e : previewed) {
        c.GenLoopI = e;
        SubMeshElement(c, 0);
    }
}

void RegisterSubMesh(EditContext& c)
{
    c.Register(
        Target::Element, kMeshTask,
        [](EditContext& ctx) { SubMeshElement(ctx, ctx.st.input.SelectMode == 1 ? 1 : 0); }, "Sub Mesh");
}

// Reads the member's offsets and turns them into global axes, so they can be shared out among
// pieces regardless of each piece's own axes. Call it before the member is blanked. Without an
// offset code, an open file or a record for the member, has stays false and Give does nothing.
DividedOffsets DividedOffsets::Of(model::ModelStore& st, std::int16_t member)
{
    DividedOffsets d;
    d.n1 = st.ElemNode1[member];
    d.n2 = st.ElemNode2[member];
    d.has = st.ElemOffsetCode[member] != 0 && st.OffsetFile.IsOpen() && st.OffsetFile.RecordCount() >= member;
    if (!d.has) {
        return d;
    }
    const model::ElemOffsetRecord offsets = model::ReadOffsetRecord(st, member);
    // The conversion works on a copy, while the code bits are taken from the record as read: bit 1
    // for end 1 and bit 2 for end 2.
    model::ElemOffsetRecord global = offsets;
    model::AxisWork work;
    model::ElemOffsetGeometry(st, work, 1, member, global);
    d.code = offsets.Code;
    if ((offsets.Code & 1) != 0) {
        d.g1 = {global.End1DX, global.End1DY, global.End1DZ};
    }
    if ((offsets.Code & 2) != 0) {
        d.g2 = {global.End2DX, global.End2DY, global.End2DZ};
    }
    return d;
}

// Offset at a node on the member: its own at either end, and between them a linear share by the
// node's projection on the axis. With offsets of 10 and 20 in one direction, a node at a quarter
// of the length gets 0.75 * 10 + 0.25 * 20 = 12.5. A member of no length takes t = 0, which also
// avoids dividing by zero.
MeshPoint DividedOffsets::At(const model::ModelStore& st, int node) const
{
    if (node == n1) {
        return g1;
    }
    if (node == n2) {
        return g2;
    }
    const std::array<float, 3> axis{st.NodeX[n2] - st.NodeX[n1], st.NodeY[n2] - st.NodeY[n1],
                                    st.NodeZ[n2] - st.NodeZ[n1]};
    const float axis2 = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
    const float t =
        axis2 > 0 ? ((st.NodeX[node] - st.NodeX[n1]) * axis[0] + (st.NodeY[node] - st.NodeY[n1]) * axis[1] +
                     (st.NodeZ[node] - st.NodeZ[n1]) * axis[2]) /
                        axis2
                  : 0.0f;
    return {(1 - t) * g1[0] + t * g2[0], (1 - t) * g1[1] + t * g2[1], (1 - t) * g1[2] + t * g2[2]};
}

// Writes the piece's own offset record from the member's. The piece's nodes and their coordinates
// must already be in the store, since At reads them.
void DividedOffsets::Give(model::ModelStore& st, std::int16_t piece) const
{
    if (!has) {
        return;
    }
    const int a = st.ElemNode1[piece], b = st.ElemNode2[piece];
    // The member's own end keeps its own code: an end without an offset
    // stays without one.
    const auto given = [&](int node, const MeshPoint& o) {
        // A node between the ends counts as offset only when its interpolated offset is not zero
        // in all three directions.
        return node == n1 ? (code & 1) != 0 : node == n2 ? (code & 2) != 0 : o != MeshPoint{};
    };
    const MeshPoint o1 = At(st, a), o2 = At(st, b);
    const bool at1 = given(a, o1), at2 = given(b, o2);
    model::ElemOffsetRecord r;
    r.Code = std::int16_t((at1 ? 1 : 0) | (at2 ? 2 : 0));
    if (at1) {
        r.End1DX = o1[0], r.End1DY = o1[1], r.End1DZ = o1[2];
    }
    if (at2) {
        r.End2DX = o2[0], r.End2DY = o2[1], r.End2DZ = o2[2];
    }
    // A record is written only when an end has an offset, but the code is set in each case, so the
    // piece never points to a record it was not given.
    if (r.Code != 0) {
        model::WriteOffsetRecord(st, piece, r);
    }
    st.ElemOffsetCode[piece] = r.Code;
}

}  // namespace edit
