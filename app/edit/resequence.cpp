#include "app/edit/resequence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace edit {

namespace {

using model::ModelStore;

// A node label as the tables may use it: labels outside 0..NodeCount (a
// corrupt record) count as label 0, which names no node.
int NodeOf(const ModelStore& s, int label)
{
    return label >= 0 && label <= s.NodeCount ? label : 0;
}

bool HasNodeList(const ModelStore& s, int e)
{
    return s.ElemType[e] >= 30;
}

int ListLength(const ModelStore& s, int e)
{
    return std::clamp<int>(s.ElemNodeCount[e], 0, 10);
}

// The node list of an item: the end nodes of a line element or a couple, the
// node list of a node-list element. The third node of a line element is no
// part of it.
template <class F>
void ForEachItemNode(const ModelStore& s, int item, F&& f)
{
    if (item > s.ElementCount) {
        const int c = item - s.ElementCount;
        f(NodeOf(s, s.CoupleNode1[c]));
        f(NodeOf(s, s.CoupleNode2[c]));
    } else if (HasNodeList(s, item)) {
        const int n = ListLength(s, item);
        for (int j = 1; j <= n; ++j) {
            f(NodeOf(s, s.ElemNodes(j, item)));
        }
    } else {
        f(NodeOf(s, s.ElemNode1[item]));
        f(NodeOf(s, s.ElemNode2[item]));
    }
}

float Coordinate(const ModelStore& s, int axis, int node)
{
    return axis == 1 ? s.NodeX[node] : axis == 2 ? s.NodeY[node] : s.NodeZ[node];
}

// The sort keys along an axis, index 1..N: the mean of the item's node
// coordinates, summed in slot order in single precision.
std::vector<float> AxisKeys(const ModelStore& s, int axis)
{
    const int n = SequenceItemCount(s);
    std::vector<float> keys(std::size_t(n) + 1, 0.0f);
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (HasNodeList(s, e)) {
            const int count = s.ElemNodeCount[e];
            float sum = 0;
            for (int j = 1; j <= ListLength(s, e); ++j) {
                sum += Coordinate(s, axis, NodeOf(s, s.ElemNodes(j, e)));
            }
            keys[std::size_t(e)] = sum / float(count);
        } else {
            keys[std::size_t(e)] = (Coordinate(s, axis, NodeOf(s, s.ElemNode1[e])) +
                                    Coordinate(s, axis, NodeOf(s, s.ElemNode2[e]))) /
                                   2.0f;
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        keys[std::size_t(s.ElementCount + c)] = (Coordinate(s, axis, NodeOf(s, s.CoupleNode1[c])) +
                                                 Coordinate(s, axis, NodeOf(s, s.CoupleNode2[c]))) /
                                                2.0f;
    }
    return keys;
}

// The order that a selection sort with exchanges leaves: at step i the first
// position of the smallest key in i..N is exchanged with position i. A
// tournament tree over the positions finds that position in log N steps, so
// the same order comes out of N log N work in place of N squared.
class SelectionOrder {
public:
    explicit SelectionOrder(const std::vector<float>& keys) : n_(int(keys.size()) - 1)
    {
        size_ = 1;
        while (size_ < std::max(n_, 1)) {
            size_ *= 2;
        }
        tree_.assign(std::size_t(2 * size_), Leaf{});
        key_ = keys;
        item_.resize(keys.size());
        for (int p = 1; p <= n_; ++p) {
            item_[std::size_t(p)] = p;
            Set(p);
        }
    }

    std::vector<std::int32_t> Run()
    {
        for (int i = 1; i <= n_; ++i) {
            // Nothing is strictly less than a NaN, so the scan stays on a NaN
            // at position i; later NaNs are never chosen.
            int m = i;
            if (!std::isnan(key_[std::size_t(i)])) {
                m = tree_[1].pos;
            }
            std::swap(key_[std::size_t(i)], key_[std::size_t(m)]);
            std::swap(item_[std::size_t(i)], item_[std::size_t(m)]);
            Clear(i);
            if (m != i) {
                Set(m);
            }
        }
        return item_;
    }

private:
    struct Leaf {
        float key = 0;
        int pos = 0;  // 0: no candidate
    };
    static Leaf Better(const Leaf& a, const Leaf& b)
    {
        if (a.pos == 0) {
            return b;
        }
        if (b.pos == 0) {
            return a;
        }
        return b.key < a.key ? b : a;
    }
    void Update(int p, Leaf leaf)
    {
        int x = size_ + p - 1;
        tree_[std::size_t(x)] = leaf;
        for (x /= 2; x >= 1; x /= 2) {
            tree_[std::size_t(x)] = Better(tree_[std::size_t(2 * x)], tree_[std::size_t(2 * x + 1)]);
        }
    }
    void Set(int p)
    {
        const float k = key_[std::size_t(p)];
        Update(p, std::isnan(k) ? Leaf{} : Leaf{k, p});
    }
    void Clear(int p) { Update(p, Leaf{}); }

    int n_ = 0;
    int size_ = 1;
    std::vector<Leaf> tree_;
    std::vector<float> key_;
    std::vector<std::int32_t> item_;
};

// The largest number of nodes active at once: a node is active from the
// first position whose list holds it to the last.
std::int32_t MaxFront(const ModelStore& s, const std::vector<std::int32_t>& order)
{
    const int n = int(order.size()) - 1;
    std::vector<std::int32_t> first(std::size_t(s.NodeCount) + 1, 0), last(std::size_t(s.NodeCount) + 1, 0);
    for (int p = 1; p <= n; ++p) {
        ForEachItemNode(s, order[std::size_t(p)], [&](int k) {
            if (k == 0) {
                return;
            }
            if (first[std::size_t(k)] == 0) {
                first[std::size_t(k)] = p;
            }
            last[std::size_t(k)] = p;
        });
    }
    std::vector<std::int32_t> delta(std::size_t(n) + 2, 0);
    for (int k = 1; k <= s.NodeCount; ++k) {
        if (first[std::size_t(k)] != 0) {
            ++delta[std::size_t(first[std::size_t(k)])];
            --delta[std::size_t(last[std::size_t(k)]) + 1];
        }
    }
    std::int32_t front = 0, best = 0;
    for (int p = 1; p <= n; ++p) {
        front += delta[std::size_t(p)];
        best = std::max(best, front);
    }
    return best;
}

// A file of lines "i, value, i" in the print form the solver and the checks
// read. A failed write is told in `messages`; the old file is left whole.
bool WriteTripletFile(const std::string& path, const std::vector<std::int32_t>& values,
                      std::vector<std::string>& messages)
{
    std::string text;
    text.reserve(values.size() * 20);
    for (std::size_t i = 1; i < values.size(); ++i) {
        text +=
            common::PrintLine().Integer(std::int32_t(i)).Integer(values[i]).Integer(std::int32_t(i)).Str();
        text += "\r\n";
    }
    try {
        common::WriteFileAtomic(path, text);
        return true;
    } catch (const common::FileError& e) {
        messages.push_back(std::string(e.what()) + "\r\rThe file could not be written.");
        return false;
    }
}

}  // namespace

int SequenceItemCount(const ModelStore& store)
{
    return std::max<int>(store.ElementCount, 0) + std::max<int>(store.CoupleCount, 0);
}

WavefrontResult WavefrontSort(const ModelStore& store, std::int16_t axis, std::int16_t fileSwitch,
                              const std::vector<float>* keys)
{
    WavefrontResult r;
    const int n = SequenceItemCount(store);
    std::vector<float> own;
    if (keys == nullptr) {
        if (axis < 1 || axis > 3) {
            r.messages.push_back("The sort axis must be 1 (X), 2 (Y) or 3 (Z)");
            return r;
        }
        own = AxisKeys(store, axis);
        keys = &own;
    }
    std::vector<float> k(std::size_t(n) + 1, 0.0f);
    std::copy_n(keys->begin(), std::min(keys->size(), k.size()), k.begin());
    r.order = SelectionOrder(k).Run();
    if (fileSwitch != 0) {
        r.fileWritten = WriteTripletFile(common::ModelFile(store.ModelPath, ".XRE"), r.order, r.messages);
    }
    if (fileSwitch >= 0) {
        r.maxFront = MaxFront(store, r.order);
    }
    return r;
}

BandwidthResult BandwidthRenumber(const ModelStore& store, std::int16_t startNode, std::int16_t fileSwitch,
                                  bool wavefrontMode)
{
    const ModelStore& s = store;
    BandwidthResult r;
    r.fileSwitch = fileSwitch;
    const int nodes = s.NodeCount;
    if (startNode < 1 || startNode > nodes) {
        r.refused = true;
        r.messages.push_back("Label Out of Range");
        return r;
    }
    const std::size_t nn = std::size_t(nodes) + 1;

    // 1. Degree estimates, the bandwidth before and the rigid links.
    std::vector<std::int32_t> degree(nn, 0);
    bool rigid = false;
    std::int32_t before = 0;
    for (int e = 1; e <= s.ElementCount; ++e) {
        std::int32_t term = 0;
        if (HasNodeList(s, e)) {
            const int len = ListLength(s, e);
            std::int32_t lo = nodes, hi = 0;
            for (int j = 1; j <= len; ++j) {
                const int m = NodeOf(s, s.ElemNodes(j, e));
                lo = std::min(lo, m);
                hi = std::max(hi, m);
                if (m >= 1) {
                    degree[std::size_t(m)] += s.ElemNodeCount[e];
                }
            }
            term = hi - lo;
        } else {
            const int a = NodeOf(s, s.ElemNode1[e]), b = NodeOf(s, s.ElemNode2[e]);
            term = std::abs(a - b);
            if (a != b) {
                ++degree[std::size_t(a)];
                ++degree[std::size_t(b)];
            }
            rigid = rigid || s.ElemGeom[e] == -1;
        }
        before = std::max(before, term);
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        const int a = NodeOf(s, s.CoupleNode1[c]), b = NodeOf(s, s.CoupleNode2[c]);
        before = std::max<std::int32_t>(before, std::abs(a - b));
        if (a != b) {
            for (int m : {a, b}) {
                if (m >= 1) {
                    ++degree[std::size_t(m)];
                }
            }
        }
    }

    // 3. Neighbour rows, built in one pass over the elements and couples in
    // label order (each row in the order a scan per node would fill it),
    // then each row sorted stably by degree. Empty slots and label 0 are
    // never placed, so they are left out of the rows.
    std::vector<std::int32_t> rowSize(nn + 1, 0);
    auto forEachPair = [&](auto&& add) {
        for (int e = 1; e <= s.ElementCount; ++e) {
            if (HasNodeList(s, e)) {
                const int len = ListLength(s, e);
                for (int j = 1; j <= len; ++j) {
                    const int m = NodeOf(s, s.ElemNodes(j, e));
                    if (m < 1) {
                        continue;
                    }
                    for (int i = 1; i <= len; ++i) {
                        const int o = NodeOf(s, s.ElemNodes(i, e));
                        if (o != m) {
                            add(m, o);
                        }
                    }
                }
            } else {
                const int a = NodeOf(s, s.ElemNode1[e]), b = NodeOf(s, s.ElemNode2[e]);
                if (a != b) {
                    add(a, b);
                    add(b, a);
                }
            }
        }
        for (int c = 1; c <= s.CoupleCount; ++c) {
            const int a = NodeOf(s, s.CoupleNode1[c]), b = NodeOf(s, s.CoupleNode2[c]);
            if (a != b) {
                add(a, b);
                add(b, a);
            }
        }
    };
    forEachPair([&](int row, int other) {
        if (row >= 1 && other >= 1) {
            ++rowSize[std::size_t(row)];
        }
    });
    std::vector<std::int32_t> rowStart(nn + 1, 0);
    for (std::size_t i = 1; i <= nn; ++i) {
        rowStart[i] = rowStart[i - 1] + rowSize[i - 1];
    }
    std::vector<std::int32_t> entries(std::size_t(rowStart[nn]), 0);
    std::vector<std::int32_t> fill(rowStart.begin(), rowStart.end() - 1);
    forEachPair([&](int row, int other) {
        if (row >= 1 && other >= 1) {
            entries[std::size_t(fill[std::size_t(row)]++)] = other;
        }
    });
    for (int m = 1; m <= nodes; ++m) {
        std::stable_sort(
            entries.begin() + rowStart[std::size_t(m)], entries.begin() + rowStart[std::size_t(m) + 1],
            [&](std::int32_t a, std::int32_t b) { return degree[std::size_t(a)] < degree[std::size_t(b)]; });
    }

    // 4. The breadth-first sequence from the start node.
    std::vector<std::int32_t> order(nn, 0);
    std::vector<std::int32_t> newLabel(nn, 0);
    std::int32_t count = 1;
    order[1] = startNode;
    newLabel[std::size_t(startNode)] = 1;
    for (std::int32_t w = 1; w <= nodes && w <= count && count < nodes; ++w) {
        const std::int32_t m = order[std::size_t(w)];
        for (std::int32_t i = rowStart[std::size_t(m)]; i < rowStart[std::size_t(m) + 1]; ++i) {
            const std::int32_t o = entries[std::size_t(i)];
            if (newLabel[std::size_t(o)] == 0) {
                newLabel[std::size_t(o)] = ++count;
                order[std::size_t(count)] = o;
            }
        }
    }
    // 6. Third nodes of bends that nothing reached come after all others.
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (s.BeamType[e] != 2 && s.BeamType[e] != 3) {
            continue;
        }
        const int m = NodeOf(s, s.ElemNode3[e]);
        if (m >= 1 && newLabel[std::size_t(m)] == 0 && count < nodes) {
            newLabel[std::size_t(m)] = ++count;
            order[std::size_t(count)] = m;
        }
    }

    // 7. The bandwidth with the new labels.
    std::int32_t after = 0;
    for (int e = 1; e <= s.ElementCount; ++e) {
        std::int32_t term = 0;
        if (HasNodeList(s, e)) {
            std::int32_t lo = nodes, hi = 0;
            for (int j = 1; j <= ListLength(s, e); ++j) {
                const std::int32_t m = newLabel[std::size_t(NodeOf(s, s.ElemNodes(j, e)))];
                lo = std::min(lo, m);
                hi = std::max(hi, m);
            }
            term = hi - lo;
        } else {
            term = std::abs(newLabel[std::size_t(NodeOf(s, s.ElemNode1[e]))] -
                            newLabel[std::size_t(NodeOf(s, s.ElemNode2[e]))]);
        }
        after = std::max(after, term);
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        after = std::max(after, std::abs(newLabel[std::size_t(NodeOf(s, s.CoupleNode1[c]))] -
                                         newLabel[std::size_t(NodeOf(s, s.CoupleNode2[c]))]));
    }
    r.originalBandwidth = before;
    r.renumberedBandwidth = after;
    r.result = after;
    r.newLabel = newLabel;

    // 10. Closing.
    if (rigid && r.fileSwitch == -1) {
        r.messages.push_back(kRigidLinksMessage);
        r.fileSwitch = 0;
    }
    if (after == 0) {
        // A numbering that reaches nothing has no figures and writes no file
        // (no .XRN, no .XRE over an earlier optimised order).
        r.messages.push_back(kInvalidStartMessage);
        r.refused = true;
        r.fileWritten = false;
        return r;
    }
    if (!wavefrontMode) {
        if (r.fileSwitch == -1 && after != 0) {
            r.fileWritten = WriteTripletFile(common::ModelFile(s.ModelPath, ".XRN"), order, r.messages);
        }
        return r;
    }

    // 9. Wavefront mode: each item keyed by the smallest new label of its
    // nodes (a node not reached counts as 0), at most NodeCount.
    std::vector<float> keys(std::size_t(SequenceItemCount(s)) + 1, 0.0f);
    for (int t = 1; t < int(keys.size()); ++t) {
        std::int32_t key = nodes;
        ForEachItemNode(s, t, [&](int m) { key = std::min(key, newLabel[std::size_t(m)]); });
        keys[std::size_t(t)] = float(key);
    }
    r.fileSwitch = std::int16_t(std::abs(r.fileSwitch));
    WavefrontResult w = WavefrontSort(s, 0, r.fileSwitch, &keys);
    r.fileWritten = w.fileWritten;
    r.result = w.maxFront.value_or(0);
    r.messages.insert(r.messages.end(), w.messages.begin(), w.messages.end());
    return r;
}

}  // namespace edit
