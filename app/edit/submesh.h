// Sub-meshing (element task 117): a selected element, the parent, is
// replaced by a finer mesh of new elements: a graded grid of 4- or 8-node
// quadrilaterals (split into triangles on request), a fixed transition
// pattern, a graded block of hexahedra, a regular mesh of 3- or 6-node
// triangles, or a chain of line elements along a member.
//
// Each kind has a generator that computes, for one parent, the new nodes
// (label and coordinates in the active coordinate system) and elements
// (label, type, node list) and writes nothing. The frame takes the parent's
// geometry, checks every limit before anything is drawn, and hands the
// result either to the preview (marks and outlines over the view; the store
// is not touched) or to the commit, which journals and writes each item,
// removes the parent and moves the counters and the next-label boxes on.
// The pieces keep the parent's own nodes where their points stand on them
// (every corner, and a mid-side node where a piece has a point there), so
// the restraints, couples, loads and neighbours of those nodes stay with the
// mesh; the other points take consecutive labels from the start node.
//
// The values are the sub-mesh dialog's own, kept by the editing context:
// SubMeshReals[1..6] (X divisions, Y divisions, element type, nodes per
// element, start node, start element), SubMeshDivZ (Z divisions),
// EndForces[1..6] (bias values) and, with TransitionMesh 1,
// SubMeshReals[0] and [1] (pattern and orientation).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace model {
class ModelStore;
}

namespace edit {

class EditContext;

using MeshPoint = std::array<float, 3>;

// A node of a generated mesh: its label, its coordinates in the active
// coordinate system (global X, Y, Z are the frame's, by CoordToGlobal) and
// its place in the parent: xi, eta (quadrilaterals), the area coordinates
// L2, L3 of corners 2 and 3 (triangles), xi, eta, zeta (hexahedra), unused
// components 0.
struct MeshNode {
    std::int16_t label = 0;
    MeshPoint local{};
    MeshPoint natural{};
};

// An element of a generated mesh. Line pieces have count 2 and their two
// end points in nodes[0] and nodes[1].
struct MeshElem {
    std::int16_t label = 0;
    std::int16_t type = 0;
    std::int16_t count = 0;
    std::array<std::int16_t, 10> nodes{};
};

struct MeshPlan {
    std::vector<MeshNode> nodes;  // in the order of creation
    std::vector<MeshElem> elems;  // in the order of creation
    // After the parent's own nodes are kept: the place in the parent of every
    // node label the elements use (MeshNode::natural).
    std::map<int, MeshPoint> natural;
};

// The division lengths in natural coordinates of n divisions graded from
// weight `first` to weight `last` (a weight of 0 acts as 1), element k - 1
// holding division k; together they span 2. Single precision throughout.
// `lineRule` forms the inner weights as W(1) + ((W(n) - W(1)) / n) k (line
// elements), else as W(1) + (W(n) - W(1)) k / n. Empty when n lies outside
// 1..limit, the weights sum to 0 or they hold a WeightsProblem.
std::vector<float> DivisionLengths(int n, float first, float last, int limit, bool lineRule = false);

// What is wrong with the first and last bias weights of direction `axis`
// (0 X, 1 Y, 2 Z), or "": each must be a finite number not below 0 (0 acts
// as 1), and the larger at most 1E4 times the smaller, or the nodes of the
// shortest division would coincide. The text names the weight and its value.
std::string WeightsProblem(float first, float last, int axis);

// The generators. `parent` holds the parent's node coordinates in the active
// system in list order; nodes are numbered from firstNode and elements from
// firstElem in the order of creation. Nothing is returned (nullopt) when the
// divisions are out of range or their weights sum to 0.
//
// Quadrilaterals over a 4-node (bilinear over its first four nodes) or
// 8-node (serendipity) parent: nx x ny elements, 8-node ones when nn is 8,
// else 4-node ones; bias = X first, X last, Y first, Y last.
std::optional<MeshPlan> QuadrilateralMesh(const std::vector<MeshPoint>& parent, int nx, int ny, int nn,
                                          const std::array<float, 4>& bias, std::int16_t type, int firstNode,
                                          int firstElem);
// Each quadrilateral of `quads`, in order, as the triangles (1, 2, 3) and
// (1, 3, 4), numbered from firstElem.
std::vector<MeshElem> SplitIntoTriangles(const std::vector<MeshElem>& quads, int firstElem);
// Transition pattern 0..5 over the parent's four corners taken in the
// orientation's order (corner q of the pattern is parent node
// ((q + orient - 2) mod 4) + 1); only the grid points its elements use
// become nodes, grid point k taking label firstNode + k - 1.
MeshPlan TransitionPattern(const std::vector<MeshPoint>& parent, int pattern, int orient, std::int16_t type,
                           int firstNode, int firstElem);
// Hexahedra of type 70 over an 8-node parent; bias = X, Y, Z pairs.
std::optional<MeshPlan> HexahedralMesh(const std::vector<MeshPoint>& parent, int nx, int ny, int nz,
                                       const std::array<float, 6>& bias, int firstNode, int firstElem);
// nd x nd triangles over a 3-node or 6-node parent, 6-node ones when nn is 6.
std::optional<MeshPlan> TriangleMesh(const std::vector<MeshPoint>& parent, int nd, int nn, std::int16_t type,
                                     int firstNode, int firstElem);
// n pieces between end points p1 and p2: the n + 1 points take labels
// nodeBase + 1 .. nodeBase + n + 1 (the two ends included), piece k joins
// points k and k + 1 and takes label elemBase + k.
std::optional<MeshPlan> LinePieces(const MeshPoint& p1, const MeshPoint& p2, int n, float first, float last,
                                   int nodeBase, int elemBase);

// The rigid end offsets of line element `member` as it stands, for the
// pieces an edit divides it into (a sub-mesh, a node put on it, a crossing
// joined): a piece takes the member's own offset at an end it shares with
// the member, and at a node between them the offset that puts its end on
// the line between the member's two offset ends (interpolated along the
// member), so that the pieces stand together as the member stood. Every
// offset is given in global axes: a reference to the member's own axes
// would follow the piece that keeps its label.
struct DividedOffsets {
    bool has = false;
    std::int16_t code = 0;
    int n1 = 0, n2 = 0;
    MeshPoint g1{}, g2{};

    // Read before the division changes the member.
    static DividedOffsets Of(model::ModelStore& st, std::int16_t member);
    // The offset at node `node`.
    MeshPoint At(const model::ModelStore& st, int node) const;
    // Piece `piece`, as it now stands on its nodes, takes its offsets (none:
    // its offset code is cleared); nothing when the member had none.
    void Give(model::ModelStore& st, std::int16_t piece) const;
};

// The operation routine of element task 117 on element GenLoopI.
// callerFlag 1 (single pick): preview, "Accept Changes", and on OK a new
// undo step holding the commit. callerFlag 0: one pass, the preview when
// AcceptFlag is 0 and the commit when it is 1.
void SubMeshElement(EditContext& c, std::int16_t callerFlag);

// Element task 117 over a selection (every method but the single pick):
// each parent of `parents`, fixed before anything is drawn, is previewed
// with AcceptFlag 0; the parents refused by a limit are told in one
// message; then "Accept Changes", and on OK one undo step in which the
// previewed parents, and only they, are meshed with AcceptFlag 1.
void SubMeshSelection(EditContext& c, const std::vector<std::int16_t>& parents);

// Registers SubMeshElement as element task 117.
void RegisterSubMesh(EditContext& c);

}  // namespace edit
