// Solid models for the chain tests, written as definition text: nodes,
// hexahedra and tetrahedra (S records), restraints, and the splitting of
// hexahedra into conforming 4- or 10-node tetrahedra.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace chain_testing {

using Point = std::array<double, 3>;

struct SolidElement {
    int type = 70;  // 70 hexahedron, 71 tetrahedron
    std::vector<int> nodes;
    int option = 0;
};

struct SolidMesh {
    std::vector<Point> node;  // node n at index n - 1
    std::vector<SolidElement> element;

    int AddNode(const Point& p)
    {
        node.push_back(p);
        return int(node.size());
    }
    const Point& At(int n) const { return node.at(std::size_t(n - 1)); }

    // A hexahedron from its corners by natural co-ordinates: corner(r, s, t)
    // with each of r, s, t 0 or 1 (the -1 and +1 of the element) gives the
    // node. When the numbering comes out inside out, r is turned round.
    void AddHexahedron(const std::function<int(int, int, int)>& corner, int option)
    {
        static constexpr int kR[8] = {0, 0, 1, 1, 0, 0, 1, 1};
        static constexpr int kS[8] = {0, 0, 0, 0, 1, 1, 1, 1};
        static constexpr int kT[8] = {0, 1, 1, 0, 0, 1, 1, 0};
        auto nodes = [&](bool flip) {
            std::vector<int> n;
            for (int k = 0; k < 8; ++k) {
                n.push_back(corner(flip ? 1 - kR[k] : kR[k], kS[k], kT[k]));
            }
            return n;
        };
        std::vector<int> n = nodes(false);
        if (CentreDeterminant(n) <= 0) {
            n = nodes(true);
        }
        element.push_back({70, n, option});
    }

    // The Jacobian determinant at the centre of a hexahedron in the node
    // order of the solver's shape functions.
    double CentreDeterminant(const std::vector<int>& n) const
    {
        // Edge vectors through the centre: d/dr, d/ds, d/dt of the trilinear map.
        static constexpr double kR[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
        static constexpr double kS[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
        static constexpr double kT[8] = {-1, 1, 1, -1, -1, 1, 1, -1};
        double J[3][3] = {};
        for (int k = 0; k < 8; ++k) {
            const Point& p = At(n[std::size_t(k)]);
            for (int j = 0; j < 3; ++j) {
                J[0][j] += kR[k] * p[std::size_t(j)] / 8;
                J[1][j] += kS[k] * p[std::size_t(j)] / 8;
                J[2][j] += kT[k] * p[std::size_t(j)] / 8;
            }
        }
        return J[0][0] * (J[1][1] * J[2][2] - J[2][1] * J[1][2]) -
               J[0][1] * (J[1][0] * J[2][2] - J[2][0] * J[1][2]) +
               J[0][2] * (J[1][0] * J[2][1] - J[2][0] * J[1][1]);
    }

    // (b - a) x (c - a) . (d - a): positive when a, b, c run anticlockwise
    // seen from d.
    double TetVolume6(int a, int b, int c, int d) const
    {
        Point u, v, w;
        for (std::size_t i = 0; i < 3; ++i) {
            u[i] = At(b)[i] - At(a)[i];
            v[i] = At(c)[i] - At(a)[i];
            w[i] = At(d)[i] - At(a)[i];
        }
        return (u[1] * v[2] - u[2] * v[1]) * w[0] + (u[2] * v[0] - u[0] * v[2]) * w[1] +
               (u[0] * v[1] - u[1] * v[0]) * w[2];
    }

    // Every hexahedron split into six tetrahedra: each face is cut along the
    // diagonal through its lowest-numbered node, so that neighbours agree;
    // with `quadratic` the tetrahedra get mid-edge nodes (one per edge).
    void SplitIntoTetrahedra(bool quadratic)
    {
        // Faces of the hexahedron by node positions (0-based, solver order).
        static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                             {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
        std::vector<SolidElement> tets;
        std::map<std::pair<int, int>, int> mid;
        for (const SolidElement& h : element) {
            const auto low = std::min_element(h.nodes.begin(), h.nodes.end());
            const int apex = *low;
            for (const auto& f : kFaces) {
                int q[4];
                for (int i = 0; i < 4; ++i) {
                    q[i] = h.nodes[std::size_t(f[i])];
                }
                if (std::find(q, q + 4, apex) != q + 4) {
                    continue;  // the faces through the apex are cut by the pyramids
                }
                // Rotate so that q[0] is the face's lowest node; cut q0-q2.
                const int at = int(std::min_element(q, q + 4) - q);
                int r[4];
                for (int i = 0; i < 4; ++i) {
                    r[i] = q[(at + i) % 4];
                }
                for (const auto& tri :
                     {std::array<int, 3>{r[0], r[1], r[2]}, std::array<int, 3>{r[0], r[2], r[3]}}) {
                    std::vector<int> t{tri[0], tri[1], tri[2], apex};
                    if (TetVolume6(t[0], t[1], t[2], t[3]) < 0) {
                        std::swap(t[1], t[2]);
                    }
                    if (quadratic) {
                        static constexpr int kEdge[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
                        const std::vector<int> corners = t;
                        for (const auto& e : kEdge) {
                            const int a = corners[std::size_t(e[0])];
                            const int b = corners[std::size_t(e[1])];
                            const auto key = std::minmax(a, b);
                            auto it = mid.find(key);
                            if (it == mid.end()) {
                                Point m;
                                for (std::size_t i = 0; i < 3; ++i) {
                                    m[i] = (At(a)[i] + At(b)[i]) / 2;
                                }
                                it = mid.emplace(key, AddNode(m)).first;
                            }
                            t.push_back(it->second);
                        }
                    }
                    tets.push_back({71, t, 0});
                }
            }
        }
        element = std::move(tets);
    }

    // The definition text: nodes, the restraints, one geometric code (its
    // area the elements' thickness) and material (E, nu), the elements with
    // their options, then `extra` lines.
    std::string Definition(const std::string& name, double E, double nu,
                           const std::vector<std::string>& restraints,
                           const std::vector<std::string>& extra = {}, double thickness = 1) const
    {
        std::vector<std::string> l{"REFORMAT", "NAME," + name, "TITLE,Solid verification model",
                                   "UNIT,S.I. (m_kg_N_s)"};
        for (std::size_t i = 0; i < node.size(); ++i) {
            l.push_back("N," + std::to_string(i + 1) + "," + Num(node[i][0]) + "," + Num(node[i][1]) + "," +
                        Num(node[i][2]));
        }
        l.insert(l.end(), restraints.begin(), restraints.end());
        l.push_back("GTAB1,1,1,USD,-1,I, 0, 0");
        l.push_back("GTAB2,1,0,0," + Num(thickness) + ",1E-05,1E-05,2E-05");
        l.push_back("MTAB,1," + Num(E) + ",," + Num(nu) + ",7850,1.2E-05,2.75E+08,S275,4.3E+08");
        for (std::size_t e = 0; e < element.size(); ++e) {
            const SolidElement& s = element[e];
            std::string r = "S," + std::to_string(e + 1) + "," + std::to_string(s.type) + "," +
                            std::to_string(s.nodes.size());
            for (int n : s.nodes) {
                r += "," + std::to_string(n);
            }
            r += ",1,1,0," + std::to_string(s.option);
            l.push_back(r);
        }
        l.insert(l.end(), extra.begin(), extra.end());
        l.push_back("END OF DATA");
        std::string text;
        for (const std::string& x : l) {
            text += x + "\r\n";
        }
        return text;
    }

    static std::string Num(double v)
    {
        char b[40];
        std::snprintf(b, sizeof b, "%.9g", v);
        return b;
    }
};

// The MacNeal-Harder solid patch: the unit cube with a distorted inner brick
// and six bricks joining its faces to the cube's. Nodes 1..8 are the cube's
// corners (corner bits x, y, z as 1 + x + 2y + 4z), nodes 9..16 the inner
// corners in the same order.
inline SolidMesh MacNealHarderPatch(int option)
{
    SolidMesh m;
    for (int c = 0; c < 8; ++c) {
        m.AddNode({double(c & 1), double((c >> 1) & 1), double((c >> 2) & 1)});
    }
    const Point inner[8] = {{0.249, 0.342, 0.192}, {0.826, 0.288, 0.288}, {0.273, 0.750, 0.230},
                            {0.850, 0.649, 0.263}, {0.320, 0.186, 0.643}, {0.677, 0.305, 0.683},
                            {0.165, 0.745, 0.702}, {0.788, 0.693, 0.644}};
    for (const Point& p : inner) {
        m.AddNode(p);
    }
    auto bits = [](int x, int y, int z) { return 1 + x + 2 * y + 4 * z; };
    m.AddHexahedron([&](int r, int s, int t) { return 8 + bits(r, s, t); }, option);
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side <= 1; ++side) {
            // r runs from the cube's face (0) to the inner brick (1); s and t
            // span the face.
            m.AddHexahedron(
                [=](int r, int s, int t) {
                    int b[3];
                    b[axis] = side;
                    b[(axis + 1) % 3] = s;
                    b[(axis + 2) % 3] = t;
                    return (r == 0 ? 0 : 8) + bits(b[0], b[1], b[2]);
                },
                option);
        }
    }
    return m;
}

inline std::string Num(double v)
{
    return SolidMesh::Num(v);
}

}  // namespace chain_testing
