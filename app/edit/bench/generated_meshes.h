// Generated models for the optimisers' benchmark and tests: plates of
// four-node shells, space frames of beams, blocks of hexahedra, strips and
// rings, written straight into a model store, and shuffles of their labels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "app/model/store/model_store.h"

namespace meshgen {

// A store with room for the given numbers of nodes, elements and couples.
inline void Prepare(model::ModelStore& s, int nodes, int elements, int couples = 10)
{
    model::Capacities c;
    c.MaxNodes = std::int16_t(std::min(nodes + 20, 32000));
    c.MaxElems = std::int16_t(std::min(elements + 20, 32000));
    c.MaxCouples = std::int16_t(std::min(couples + 20, 32000));
    s.SetCapacities(c);
    s.InitModelStore();
}

inline int AddNode(model::ModelStore& s, float x, float y, float z)
{
    const int n = ++s.NodeCount;
    s.NodeX[n] = x;
    s.NodeY[n] = y;
    s.NodeZ[n] = z;
    s.NodeDefined[n] = -1;
    s.NodeVisible[n] = 1;
    return n;
}

inline int AddLine(model::ModelStore& s, int a, int b, std::int16_t geom = 1)
{
    const int e = ++s.ElementCount;
    s.ElemNode1[e] = std::int16_t(a);
    s.ElemNode2[e] = std::int16_t(b);
    s.ElemGeom[e] = geom;
    s.ElemMat[e] = 1;
    s.ElemVisible[e] = 1;
    return e;
}

inline int AddListElement(model::ModelStore& s, std::int16_t type, const std::vector<int>& nodes)
{
    const int e = ++s.ElementCount;
    s.ElemType[e] = type;
    s.ElemNodeCount[e] = std::int16_t(nodes.size());
    for (std::size_t j = 0; j < nodes.size(); ++j) {
        s.ElemNodes(int(j) + 1, e) = std::int16_t(nodes[j]);
    }
    s.ElemGeom[e] = 1;
    s.ElemMat[e] = 1;
    s.ElemVisible[e] = 1;
    return e;
}

inline int AddCouple(model::ModelStore& s, int a, int b)
{
    const int c = ++s.CoupleCount;
    s.CoupleNode1[c] = std::int16_t(a);
    s.CoupleNode2[c] = std::int16_t(b);
    s.CoupleProp[c] = 1;
    s.CoupleVisible[c] = 1;
    return c;
}

// A grid of nodes (i, j, k) at unit spacing; returns the label of (i, j, k).
struct Grid {
    int nx = 0, ny = 0, nz = 0, base = 0;
    int At(int i, int j, int k) const { return base + 1 + i + nx * (j + ny * k); }
};

inline Grid AddGrid(model::ModelStore& s, int nx, int ny, int nz)
{
    Grid g{nx, ny, nz, s.NodeCount};
    for (int k = 0; k < nz; ++k) {
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                AddNode(s, float(i), float(j), float(k));
            }
        }
    }
    return g;
}

// A plate of ex x ey four-node thin shells in the X-Y plane.
inline void Plate(model::ModelStore& s, int ex, int ey)
{
    const Grid g = AddGrid(s, ex + 1, ey + 1, 1);
    for (int j = 0; j < ey; ++j) {
        for (int i = 0; i < ex; ++i) {
            AddListElement(s, 50,
                           {g.At(i, j, 0), g.At(i + 1, j, 0), g.At(i + 1, j + 1, 0), g.At(i, j + 1, 0)});
        }
    }
}

// A block of ex x ey x ez hexahedra.
inline void Block(model::ModelStore& s, int ex, int ey, int ez)
{
    const Grid g = AddGrid(s, ex + 1, ey + 1, ez + 1);
    for (int k = 0; k < ez; ++k) {
        for (int j = 0; j < ey; ++j) {
            for (int i = 0; i < ex; ++i) {
                AddListElement(s, 70,
                               {g.At(i, j, k), g.At(i + 1, j, k), g.At(i + 1, j + 1, k), g.At(i, j + 1, k),
                                g.At(i, j, k + 1), g.At(i + 1, j, k + 1), g.At(i + 1, j + 1, k + 1),
                                g.At(i, j + 1, k + 1)});
            }
        }
    }
}

// A space frame of beams along the grid lines of an nx x ny x nz grid, at
// most `limit` members.
inline void Frame(model::ModelStore& s, int nx, int ny, int nz, int limit)
{
    const Grid g = AddGrid(s, nx, ny, nz);
    for (int k = 0; k < nz; ++k) {
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const int here = g.At(i, j, k);
                if (i + 1 < nx && s.ElementCount < limit) {
                    AddLine(s, here, g.At(i + 1, j, k));
                }
                if (j + 1 < ny && s.ElementCount < limit) {
                    AddLine(s, here, g.At(i, j + 1, k));
                }
                if (k + 1 < nz && s.ElementCount < limit) {
                    AddLine(s, here, g.At(i, j, k + 1));
                }
            }
        }
    }
}

// Gives the elements new labels in a random order (every attribute moves).
inline void ShuffleElements(model::ModelStore& s, std::mt19937& rng)
{
    const int n = s.ElementCount;
    std::vector<int> perm(std::size_t(n) + 1);
    std::iota(perm.begin(), perm.end(), 0);
    std::shuffle(perm.begin() + 1, perm.end(), rng);
    model::ModelStore& t = s;
    const auto n1 = t.ElemNode1, n2 = t.ElemNode2, n3 = t.ElemNode3, type = t.ElemType, bt = t.BeamType,
               count = t.ElemNodeCount, geom = t.ElemGeom;
    const auto nodes = t.ElemNodes;
    for (int e = 1; e <= n; ++e) {
        const int from = perm[std::size_t(e)];
        t.ElemNode1[e] = n1[from];
        t.ElemNode2[e] = n2[from];
        t.ElemNode3[e] = n3[from];
        t.ElemType[e] = type[from];
        t.BeamType[e] = bt[from];
        t.ElemNodeCount[e] = count[from];
        t.ElemGeom[e] = geom[from];
        for (int j = 1; j <= 10; ++j) {
            t.ElemNodes(j, e) = nodes(j, from);
        }
    }
}

// Gives the nodes new labels in a random order; every reference follows.
inline void ShuffleNodes(model::ModelStore& s, std::mt19937& rng)
{
    const int n = s.NodeCount;
    std::vector<int> to(std::size_t(n) + 1);
    std::iota(to.begin(), to.end(), 0);
    std::shuffle(to.begin() + 1, to.end(), rng);
    const auto x = s.NodeX, y = s.NodeY, z = s.NodeZ;
    const auto defined = s.NodeDefined;
    for (int m = 1; m <= n; ++m) {
        const int d = to[std::size_t(m)];
        s.NodeX[d] = x[m];
        s.NodeY[d] = y[m];
        s.NodeZ[d] = z[m];
        s.NodeDefined[d] = defined[m];
    }
    auto map = [&](std::int16_t& label) {
        if (label >= 1 && label <= n) {
            label = std::int16_t(to[std::size_t(label)]);
        }
    };
    for (int e = 1; e <= s.ElementCount; ++e) {
        map(s.ElemNode1[e]);
        map(s.ElemNode2[e]);
        map(s.ElemNode3[e]);
        for (int j = 1; j <= 10; ++j) {
            map(s.ElemNodes(j, e));
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        map(s.CoupleNode1[c]);
        map(s.CoupleNode2[c]);
    }
}

// A reverse Cuthill-McKee numbering written from the textbook, independent
// of the optimiser: from a pseudo-peripheral start (the last node reached by
// repeated breadth-first searches), neighbours visited in ascending degree,
// then the order reversed. Returns the new label of each node 1..NodeCount
// (0 for nodes that nothing connects).
inline std::vector<int> ReverseCuthillMcKee(const model::ModelStore& s)
{
    const int n = s.NodeCount;
    std::vector<std::vector<int>> adj(std::size_t(n) + 1);
    auto link = [&](int a, int b) {
        if (a >= 1 && b >= 1 && a != b) {
            adj[std::size_t(a)].push_back(b);
            adj[std::size_t(b)].push_back(a);
        }
    };
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (s.ElemType[e] >= 30) {
            for (int i = 1; i <= s.ElemNodeCount[e]; ++i) {
                for (int j = i + 1; j <= s.ElemNodeCount[e]; ++j) {
                    link(s.ElemNodes(i, e), s.ElemNodes(j, e));
                }
            }
        } else {
            link(s.ElemNode1[e], s.ElemNode2[e]);
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        link(s.CoupleNode1[c], s.CoupleNode2[c]);
    }
    for (auto& a : adj) {
        std::sort(a.begin(), a.end());
        a.erase(std::unique(a.begin(), a.end()), a.end());
    }
    std::vector<int> label(std::size_t(n) + 1, 0);
    std::vector<int> order;
    auto bfs = [&](int start, std::vector<int>& seen, std::vector<int>& out) {
        std::size_t head = out.size();
        out.push_back(start);
        seen[std::size_t(start)] = 1;
        while (head < out.size()) {
            const int v = out[head++];
            std::vector<int> next;
            for (int w : adj[std::size_t(v)]) {
                if (!seen[std::size_t(w)]) {
                    seen[std::size_t(w)] = 1;
                    next.push_back(w);
                }
            }
            std::stable_sort(next.begin(), next.end(), [&](int a, int b) {
                return adj[std::size_t(a)].size() < adj[std::size_t(b)].size();
            });
            out.insert(out.end(), next.begin(), next.end());
        }
    };
    std::vector<int> placed(std::size_t(n) + 1, 0);
    for (int root = 1; root <= n; ++root) {
        if (placed[std::size_t(root)] || adj[std::size_t(root)].empty()) {
            continue;
        }
        int start = root;
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<int> seen(std::size_t(n) + 1, 0), reach;
            bfs(start, seen, reach);
            start = reach.back();
        }
        bfs(start, placed, order);
    }
    std::reverse(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        label[std::size_t(order[i])] = int(i) + 1;
    }
    return label;
}

// Element order from a node numbering: items by the smallest new label of
// their nodes, ties by label. Index 1..N of the returned order.
inline std::vector<std::int32_t> OrderBySmallestLabel(const model::ModelStore& s,
                                                      const std::vector<int>& label)
{
    const int n = s.ElementCount + s.CoupleCount;
    std::vector<std::pair<int, int>> keyed;
    for (int t = 1; t <= n; ++t) {
        int key = 1 << 30;
        auto see = [&](int m) {
            key = std::min(key, m >= 1 && m <= s.NodeCount ? label[std::size_t(m)] : 0);
        };
        if (t > s.ElementCount) {
            see(s.CoupleNode1[t - s.ElementCount]);
            see(s.CoupleNode2[t - s.ElementCount]);
        } else if (s.ElemType[t] >= 30) {
            for (int j = 1; j <= s.ElemNodeCount[t]; ++j) {
                see(s.ElemNodes(j, t));
            }
        } else {
            see(s.ElemNode1[t]);
            see(s.ElemNode2[t]);
        }
        keyed.emplace_back(key, t);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::int32_t> order(1, 0);
    for (const auto& k : keyed) {
        order.push_back(k.second);
    }
    return order;
}

// The maximum front of an element order by brute force: at each position the
// nodes seen at or before it and again at or after it.
inline int BruteFront(const model::ModelStore& s, const std::vector<std::int32_t>& order)
{
    const int n = int(order.size()) - 1;
    std::vector<std::vector<int>> lists(std::size_t(n) + 1);
    for (int p = 1; p <= n; ++p) {
        const int t = order[std::size_t(p)];
        auto& l = lists[std::size_t(p)];
        if (t > s.ElementCount) {
            l = {s.CoupleNode1[t - s.ElementCount], s.CoupleNode2[t - s.ElementCount]};
        } else if (s.ElemType[t] >= 30) {
            for (int j = 1; j <= s.ElemNodeCount[t]; ++j) {
                l.push_back(s.ElemNodes(j, t));
            }
        } else {
            l = {s.ElemNode1[t], s.ElemNode2[t]};
        }
    }
    std::vector<int> first(std::size_t(s.NodeCount) + 1, 0), last(std::size_t(s.NodeCount) + 1, 0);
    for (int p = 1; p <= n; ++p) {
        for (int m : lists[std::size_t(p)]) {
            if (m >= 1 && m <= s.NodeCount) {
                if (!first[std::size_t(m)]) {
                    first[std::size_t(m)] = p;
                }
                last[std::size_t(m)] = p;
            }
        }
    }
    int best = 0;
    for (int p = 1; p <= n; ++p) {
        int front = 0;
        for (int m = 1; m <= s.NodeCount; ++m) {
            front += first[std::size_t(m)] && first[std::size_t(m)] <= p && last[std::size_t(m)] >= p;
        }
        best = std::max(best, front);
    }
    return best;
}

}  // namespace meshgen
