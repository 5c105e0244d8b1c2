// Plane meshes for the chain tests of the surface elements: the MacNeal-Harder
// patch, and structured meshes of 4- and 8-node quadrilaterals and 3- and
// 6-node triangles, written as SolidMesh elements.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "solid_mesh.h"

namespace chain_testing {

// A plane mesh: nodes in (x, y) of the element plane, quadrilaterals of 4
// corners anticlockwise.
struct PlaneMesh {
    std::vector<std::array<double, 2>> node;
    std::vector<std::vector<int>> quad;
};

// The MacNeal-Harder membrane patch: the rectangle 0.24 x 0.12 with four
// interior nodes and five quadrilaterals.
inline PlaneMesh MembranePatch()
{
    PlaneMesh m;
    m.node = {{0, 0},       {0.24, 0},    {0.24, 0.12}, {0, 0.12},
              {0.04, 0.02}, {0.18, 0.03}, {0.16, 0.08}, {0.08, 0.08}};
    m.quad = {{5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
    return m;
}

// Elements of a plane mesh for the definition text: 4-node quadrilaterals,
// 8-node ones (mid-side nodes added), 3-node triangles (each quadrilateral cut
// along its diagonal 1-3) or 6-node ones; or the 3-node triangles given as
// 4-node elements whose node k and the one after it (cyclically) are one
// node (Tri3AsQuad12: 1 = 2, ..., Tri3AsQuad41: 4 = 1).
enum class Shape { Quad4, Quad8, Tri3, Tri6, Tri3AsQuad12, Tri3AsQuad23, Tri3AsQuad34, Tri3AsQuad41 };

// The node list a shape gives the triangle a, b, c: the three nodes, or four
// with the repeat of a Tri3AsQuad shape.
inline std::vector<int> TriangleNodes(Shape shape, int a, int b, int c)
{
    switch (shape) {
        case Shape::Tri3AsQuad12:
            return {a, a, b, c};
        case Shape::Tri3AsQuad23:
            return {a, b, b, c};
        case Shape::Tri3AsQuad34:
            return {a, b, c, c};
        case Shape::Tri3AsQuad41:
            return {a, b, c, a};
        default:
            return {a, b, c};
    }
}

// The first two distinct nodes of a node list: the side along which an
// element's local x lies.
inline std::pair<int, int> FirstSide(const std::vector<int>& nodes)
{
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        if (nodes[i] != nodes[0]) {
            return {nodes[0], nodes[i]};
        }
    }
    return {nodes[0], nodes[0]};
}

inline SolidMesh Elements(const PlaneMesh& pm, Shape shape, int type, int option,
                          const std::function<Point(double, double)>& place)
{
    SolidMesh m;
    for (const auto& p : pm.node) {
        m.AddNode(place(p[0], p[1]));
    }
    std::map<std::pair<int, int>, int> mid;
    auto middle = [&](int a, int b) {
        const auto key = std::minmax(a, b);
        auto it = mid.find(key);
        if (it == mid.end()) {
            const auto& pa = pm.node[std::size_t(a - 1)];
            const auto& pb = pm.node[std::size_t(b - 1)];
            it = mid.emplace(key, m.AddNode(place((pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2))).first;
        }
        return it->second;
    };
    auto add = [&](const std::vector<int>& corners) {
        std::vector<int> nodes;
        const bool quadratic = shape == Shape::Quad8 || shape == Shape::Tri6;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            nodes.push_back(corners[i]);
            if (quadratic) {
                nodes.push_back(middle(corners[i], corners[(i + 1) % corners.size()]));
            }
        }
        m.element.push_back({type, nodes, option});
    };
    for (const std::vector<int>& q : pm.quad) {
        if (shape == Shape::Quad4 || shape == Shape::Quad8) {
            add(q);
        } else if (shape == Shape::Tri3 || shape == Shape::Tri6) {
            add({q[0], q[1], q[2]});
            add({q[0], q[2], q[3]});
        } else {
            m.element.push_back({type, TriangleNodes(shape, q[0], q[1], q[2]), option});
            m.element.push_back({type, TriangleNodes(shape, q[0], q[2], q[3]), option});
        }
    }
    return m;
}

// A structured mesh of nx x ny elements on the map (a, b) in [0, 1]^2 ->
// plane point, of the given shape (triangles cut along the diagonal from the
// lower left corner), in the plane Z = 0.
inline SolidMesh Structured(int nx, int ny, Shape shape, int type, int option,
                            const std::function<std::array<double, 2>(double, double)>& map)
{
    const bool quadratic = shape == Shape::Quad8 || shape == Shape::Tri6;
    const int step = quadratic ? 2 : 1;
    const int gx = nx * step, gy = ny * step;
    SolidMesh m;
    auto id = [&](int i, int j) { return 1 + i * (gy + 1) + j; };
    for (int i = 0; i <= gx; ++i) {
        for (int j = 0; j <= gy; ++j) {
            const auto p = map(double(i) / gx, double(j) / gy);
            m.AddNode({p[0], p[1], 0});
        }
    }
    for (int i = 0; i < gx; i += step) {
        for (int j = 0; j < gy; j += step) {
            const int s = step;
            const int h = step / 2;  // mid-side offset (quadratic)
            switch (shape) {
                case Shape::Quad4:
                    m.element.push_back(
                        {type, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)}, option});
                    break;
                case Shape::Quad8:
                    m.element.push_back({type,
                                         {id(i, j), id(i + h, j), id(i + s, j), id(i + s, j + h),
                                          id(i + s, j + s), id(i + h, j + s), id(i, j + s), id(i, j + h)},
                                         option});
                    break;
                case Shape::Tri3:
                case Shape::Tri3AsQuad12:
                case Shape::Tri3AsQuad23:
                case Shape::Tri3AsQuad34:
                case Shape::Tri3AsQuad41:
                    m.element.push_back(
                        {type, TriangleNodes(shape, id(i, j), id(i + 1, j), id(i + 1, j + 1)), option});
                    m.element.push_back(
                        {type, TriangleNodes(shape, id(i, j), id(i + 1, j + 1), id(i, j + 1)), option});
                    break;
                case Shape::Tri6:
                    m.element.push_back({type,
                                         {id(i, j), id(i + h, j), id(i + s, j), id(i + s, j + h),
                                          id(i + s, j + s), id(i + h, j + h)},
                                         option});
                    m.element.push_back({type,
                                         {id(i, j), id(i + h, j + h), id(i + s, j + s), id(i + h, j + s),
                                          id(i, j + s), id(i, j + h)},
                                         option});
                    break;
            }
        }
    }
    return m;
}

}  // namespace chain_testing
