// The wavefront sort and the bandwidth renumbering: the worked cases, then
// random meshes against a literal transcription of the plain procedures the
// optimisers must agree with (selection sort, one scan per node, bubble-sorted
// neighbour rows), then the quality of the front against an independent
// reverse Cuthill-McKee numbering.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "app/edit/bench/generated_meshes.h"
#include "app/edit/resequence.h"
#include "tests/common/temp_folder.h"

namespace {

using model::ModelStore;
using testing_support::TempFolder;

// "i, v, i" as the print statement lays integers out, written here by hand.
std::string Field(long v)
{
    // A value of zero or more gets a blank where a negative one has its minus sign, so 3 becomes "
    // 3 " and -3 becomes "-3 "; neighbouring fields are therefore two blanks apart unless the
    // second is negative.
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
}
std::string TripletText(const std::vector<std::int32_t>& values)
{
    std::string t;
    // Slot 0 is only there to make the vectors count from 1, so {0} gives an empty text and {0, 3,
    // 2} gives two lines.
    for (std::size_t i = 1; i < values.size(); ++i) {
        t += Field(long(i)) + Field(values[i]) + Field(long(i)) + "\r\n";
    }
    return t;
}

// ---- literal transcription of the plain procedures ---------------------------

std::vector<std::vector<int>> ItemNodes(const ModelStore& s)
{
    // Items are numbered with the elements first and the couples after them: with 3 elements, item
    // 5 is couple 2. The sequences compared below hold these numbers.
    const int n = s.ElementCount + s.CoupleCount;
    std::vector<std::vector<int>> nodes(std::size_t(n) + 1);
    for (int t = 1; t <= n; ++t) {
        if (t > s.ElementCount) {
            nodes[std::size_t(t)] = {s.CoupleNode1[t - s.ElementCount], s.CoupleNode2[t - s.ElementCount]};
        } else if (s.ElemType[t] >= 30) {
            for (int j = 1; j <= s.ElemNodeCount[t]; ++j) {
                // A node that the element names twice is entered twice; the callers either
                // tolerate this or depend on it for their sums.
                nodes[std::size_t(t)].push_back(s.ElemNodes(j, t));
            }
        } else {
            // An element label whose node fields are zero still gives an entry, {0, 0}, so it
            // keeps its position in the sequence without naming a node.
            nodes[std::size_t(t)] = {s.ElemNode1[t], s.ElemNode2[t]};
        }
    }
    return nodes;
}

// Slot p of order holds the item at position p and slot 0 stays 0; front is the largest number of
// nodes open at one position.
struct RefWave {
    std::vector<std::int32_t> order;
    int front = 0;
};

// The key vector is taken by value because the sort rearranges it. When it is empty the keys are
// computed from the coordinates; otherwise axis is not used.
RefWave ReferenceWavefront(const ModelStore& s, int axis, std::vector<float> key)
{
    const auto nodes = ItemNodes(s);
    const int n = int(nodes.size()) - 1;
    auto coord = [&](int m) { return axis == 1 ? s.NodeX[m] : axis == 2 ? s.NodeY[m] : s.NodeZ[m]; };
    if (key.empty()) {
        key.assign(std::size_t(n) + 1, 0.0f);
        for (int t = 1; t <= n; ++t) {
            if (t <= s.ElementCount && s.ElemType[t] >= 30) {
                // The sum is kept in float and runs in list order, because the optimiser's order
                // is compared exactly and another precision or order of additions could change
                // which of two close keys is smaller.
                float sum = 0;
                for (int m : nodes[std::size_t(t)]) {
                    sum += coord(m);
                }
                key[std::size_t(t)] = sum / float(s.ElemNodeCount[t]);
            } else {
                key[std::size_t(t)] =
                    (coord(nodes[std::size_t(t)][0]) + coord(nodes[std::size_t(t)][1])) / 2.0f;
            }
        }
    }
    RefWave r;
    r.order.resize(std::size_t(n) + 1);
    for (int p = 1; p <= n; ++p) {
        r.order[std::size_t(p)] = p;
    }
    for (int i = 1; i <= n; ++i) {
        int m = i;
        for (int j = i + 1; j <= n; ++j) {
            // The strict comparison picks the first of several equal smallest keys. Equal keys may
            // still change places, because the swap below moves entry i to where the smallest was:
            // keys 2, 2, 1 swap positions 1 and 3 and give 3, 2, 1. A stable sort would give 3, 1,
            // 2 and fail the comparison.
            if (key[std::size_t(j)] < key[std::size_t(m)]) {
                m = j;
            }
        }
        // Key and item number must move together, or later passes would compare keys that belong
        // to other items.
        std::swap(key[std::size_t(i)], key[std::size_t(m)]);
        std::swap(r.order[std::size_t(i)], r.order[std::size_t(m)]);
    }
    // Counts how the number of open nodes changes from position to position: a node used first at
    // 2 and last at 4 adds 1 at position 2 and takes 1 away at position 5.
    std::vector<int> delta(std::size_t(n) + 2, 0);
    // Starting at node 1 leaves out the zeros of unused element labels, which therefore add
    // nothing to the front.
    for (int k = 1; k <= s.NodeCount; ++k) {
        int first = 0, last = 0;
        for (int p = 1; p <= n; ++p) {
            for (int m : nodes[std::size_t(r.order[std::size_t(p)])]) {
                if (m == k) {
                    first = first == 0 ? p : first;
                    last = p;
                }
            }
        }
        if (first != 0) {
            ++delta[std::size_t(first)];
            // A node that is still in use at the last position has no later position at which it
            // could close.
            if (last < n) {
                --delta[std::size_t(last) + 1];
            }
        }
    }
    int run = 0;
    for (int p = 1; p <= n; ++p) {
        // The running sum is the number of nodes open at position p. For 1-2, 3-4, 2-3 it runs 2,
        // 3, 2: at the second position node 2 is still waiting for the third item, so the front is
        // 3.
        run += delta[std::size_t(p)];
        r.front = std::max(r.front, run);
    }
    return r;
}

// Slot p of order holds the old label that receives new label p, or 0 when fewer nodes were
// numbered. The fields front and xre are filled only when the wavefront is asked for.
struct RefBand {
    int before = 0, after = 0, front = 0;
    bool rigid = false;
    std::vector<std::int32_t> order;  // 1..NodeCount
    std::vector<std::int32_t> xre;
};

// Numbers the nodes breadth first from start, taking neighbours of lower degree first, and
// measures the largest label difference within an item before and after. start must lie in
// 1..NodeCount, since it is used as an index without a check.
RefBand ReferenceBandwidth(const ModelStore& s, int start, bool wave)
{
    const int nc = s.NodeCount;
    RefBand r;
    std::vector<int> degree(std::size_t(nc) + 1, 0);
    for (int e = 1; e <= s.ElementCount; ++e) {
        int term = 0;
        if (s.ElemType[e] >= 30) {
            // The extremes start at the opposite ends of the label range, so the first node read
            // sets both of them.
            int lo = nc, hi = 0;
            for (int j = 1; j <= s.ElemNodeCount[e]; ++j) {
                const int m = s.ElemNodes(j, e);
                lo = std::min(lo, m);
                hi = std::max(hi, m);
                if (m >= 1) {
                    // Each occurrence adds the full node count, the node itself included, so a
                    // four-node element gives degree 4 although only 3 neighbours are entered. The
                    // degree decides the numbering order, so counting true neighbours here would
                    // change the result.
                    degree[std::size_t(m)] += s.ElemNodeCount[e];
                }
            }
            term = hi - lo;
        } else {
            term = std::abs(s.ElemNode1[e] - s.ElemNode2[e]);
            // An element with both ends on one node gives no neighbour and must not raise the
            // degree either.
            if (s.ElemNode1[e] != s.ElemNode2[e]) {
                ++degree[std::size_t(s.ElemNode1[e])];
                ++degree[std::size_t(s.ElemNode2[e])];
            }
            r.rigid = r.rigid || s.ElemGeom[e] == -1;
        }
        r.before = std::max(r.before, term);
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        const int a = s.CoupleNode1[c], b = s.CoupleNode2[c];
        r.before = std::max(r.before, std::abs(a - b));
        if (a != b) {
            // Node 0 is not counted. The empty row slots hold node 0, and the row sort below looks
            // up their degree as well.
            degree[std::size_t(a)] += a >= 1;
            degree[std::size_t(b)] += b >= 1;
        }
    }
    // The largest degree is the row width. A node enters at most as many neighbours as its degree
    // counts, so the rows cannot overflow.
    int cap = 0;
    for (int m = 1; m <= nc; ++m) {
        cap = std::max(cap, degree[std::size_t(m)]);
    }
    std::vector<std::vector<int>> row(std::size_t(nc) + 1, std::vector<int>(std::size_t(cap) + 1, 0));
    for (int m = 1; m <= nc; ++m) {
        int slot = 0;
        // Slots fill from 1 upwards in the order of the calls. That order, elements by label and
        // then couples, decides between neighbours of equal degree.
        auto put = [&](int v) { row[std::size_t(m)][std::size_t(++slot)] = v; };
        for (int e = 1; e <= s.ElementCount; ++e) {
            if (s.ElemType[e] >= 30) {
                for (int j = 1; j <= s.ElemNodeCount[e]; ++j) {
                    if (s.ElemNodes(j, e) != m) {
                        continue;
                    }
                    // A repeated node is entered more than once; the numbering below skips it
                    // after its first visit.
                    for (int i = 1; i <= s.ElemNodeCount[e]; ++i) {
                        if (s.ElemNodes(i, e) != m) {
                            put(s.ElemNodes(i, e));
                        }
                    }
                }
            } else if (s.ElemNode1[e] != s.ElemNode2[e]) {
                if (s.ElemNode1[e] == m) {
                    put(s.ElemNode2[e]);
                }
                if (s.ElemNode2[e] == m) {
                    put(s.ElemNode1[e]);
                }
            }
        }
        for (int c = 1; c <= s.CoupleCount; ++c) {
            if (s.CoupleNode1[c] != s.CoupleNode2[c]) {
                if (s.CoupleNode1[c] == m) {
                    put(s.CoupleNode2[c]);
                }
                if (s.CoupleNode2[c] == m) {
                    put(s.CoupleNode1[c]);
                }
            }
        }
        auto& rw = row[std::size_t(m)];
        for (int pass = 1; pass <= cap; ++pass) {
            for (int i = 1; i < cap; ++i) {
                // Only a strictly lower degree moves forward, so equal degrees keep their order of
                // entry. Empty slots have the degree of node 0 and are sorted along with the rest,
                // which is why the numbering tests for v != 0 instead of stopping at the first
                // zero.
                if (degree[std::size_t(rw[std::size_t(i) + 1])] < degree[std::size_t(rw[std::size_t(i)])]) {
                    std::swap(rw[std::size_t(i)], rw[std::size_t(i) + 1]);
                }
            }
        }
    }
    std::vector<int> done(std::size_t(nc) + 1, 0);
    r.order.assign(std::size_t(nc) + 1, 0);
    r.order[1] = start;
    done[std::size_t(start)] = 1;
    int count = 1;
    // The order vector is also the queue: w reads it while new nodes are appended behind count.
    // Once w passes the last numbered node it reads 0, and the inner loop does nothing for the
    // nodes that cannot be reached.
    for (int w = 1; w <= nc; ++w) {
        const int m = r.order[std::size_t(w)];
        for (int i = 1; i <= cap && m != 0; ++i) {
            const int v = row[std::size_t(m)][std::size_t(i)];
            if (v != 0 && !done[std::size_t(v)]) {
                done[std::size_t(v)] = 1;
                r.order[std::size_t(++count)] = v;
            }
        }
        if (count == nc) {
            break;
        }
    }
    // The inverse of the order, from old label to new label. Unreached nodes and node 0 keep 0.
    std::vector<int> nl(std::size_t(nc) + 1, 0);
    for (int c = 1; c <= count; ++c) {
        nl[std::size_t(r.order[std::size_t(c)])] = c;
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        const int m = s.ElemNode3[e];
        // Third nodes are not entered as neighbours, so the walk may miss them. Those still
        // without a label are appended in element order, after the nodes the walk has numbered.
        if ((s.BeamType[e] == 2 || s.BeamType[e] == 3) && m >= 1 && nl[std::size_t(m)] == 0) {
            r.order[std::size_t(++count)] = m;
            nl[std::size_t(m)] = count;
        }
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        int term = 0;
        if (s.ElemType[e] >= 30) {
            int lo = nc, hi = 0;
            for (int j = 1; j <= s.ElemNodeCount[e]; ++j) {
                // Unreached nodes count as label 0, so an element lying wholly in an unreached
                // part has the term 0 and does not affect the result.
                lo = std::min(lo, nl[std::size_t(s.ElemNodes(j, e))]);
                hi = std::max(hi, nl[std::size_t(s.ElemNodes(j, e))]);
            }
            term = hi - lo;
        } else {
            term = std::abs(nl[std::size_t(s.ElemNode1[e])] - nl[std::size_t(s.ElemNode2[e])]);
        }
        r.after = std::max(r.after, term);
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        r.after = std::max(r.after,
                           std::abs(nl[std::size_t(s.CoupleNode1[c])] - nl[std::size_t(s.CoupleNode2[c])]));
    }
    if (wave) {
        const auto nodes = ItemNodes(s);
        std::vector<float> key(nodes.size(), 0.0f);
        for (std::size_t t = 1; t < nodes.size(); ++t) {
            int k = nc;
            for (int m : nodes[t]) {
                // An item's key is the smallest new label among its nodes. An unused element label
                // gets key 0 through node 0 and so sorts to the front.
                k = std::min(k, nl[std::size_t(m)]);
            }
            key[t] = float(k);
        }
        // The axis is a dummy here: the key vector has at least slot 0, so it is not empty and the
        // coordinates are not read.
        const RefWave w = ReferenceWavefront(s, 0, key);
        r.front = w.front;
        r.xre = w.order;
    }
    return r;
}

// ---- worked cases ---------------------------------------------------------------

struct Fixture {
    // The folder is declared before the store, so it is destroyed after it.
    TempFolder folder;
    ModelStore s;
    explicit Fixture(int nodes = 12)
    {
        meshgen::Prepare(s, nodes, 20);
        s.ModelPath = (folder.Path() / "m").string();
        for (int i = 1; i <= nodes; ++i) {
            // Node i lies at X = i, so along X the key of a line is the mean of its two labels.
            meshgen::AddNode(s, float(i), 0, 0);
        }
    }
    std::string Xre() const { return TempFolder::Read(folder / "m.XRE"); }
    std::string Xrn() const { return TempFolder::Read(folder / "m.XRN"); }
    bool Has(const char* name) const { return std::filesystem::exists(folder / name); }
};

TEST(WavefrontSort, WorkedCases)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> lines;
        std::vector<float> keys;  // empty: along X
        std::vector<std::int32_t> order;
        int front;
    };
    // The last case has the keys 5.5, 1.5 and 3.5: the first pass brings item 2 to the front, the
    // second puts item 3 before item 1, giving 2, 3, 1.
    const std::vector<Case> cases = {
        {"no items", {}, {}, {0}, 0},
        {"equal keys stay in item order", {{1, 2}, {3, 4}, {5, 6}}, {0, 5, 5, 5}, {0, 1, 2, 3}, 2},
        {"keys 2, 2, 1 give 3, 2, 1", {{1, 2}, {3, 4}, {5, 6}}, {0, 2, 2, 1}, {0, 3, 2, 1}, 2},
        {"1-2 then 2-3", {{1, 2}, {2, 3}}, {0, 1, 2}, {0, 1, 2}, 2},
        {"2-3 then 1-2", {{1, 2}, {2, 3}}, {0, 2, 1}, {0, 2, 1}, 2},
        {"1-2, 3-4, 2-3", {{1, 2}, {3, 4}, {2, 3}}, {0, 1, 2, 3}, {0, 1, 2, 3}, 3},
        {"along X", {{5, 6}, {1, 2}, {3, 4}}, {}, {0, 2, 3, 1}, 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (auto [a, b] : c.lines) {
            meshgen::AddLine(f.s, a, b);
        }
        // Switch 1 asks for both the front and the file; the next test covers 0, the front alone,
        // and -1, the file alone.
        const edit::WavefrontResult r = edit::WavefrontSort(f.s, 1, 1, c.keys.empty() ? nullptr : &c.keys);
        EXPECT_EQ(r.order, c.order) << c.what;
        EXPECT_EQ(r.maxFront, c.front) << c.what;
        EXPECT_EQ(f.Xre(), TripletText(c.order)) << c.what;
    }
}

TEST(WavefrontSort, GroundCouplesUnusedLabelsAndFileSwitch)
{
    Fixture f;
    meshgen::AddLine(f.s, 1, 2);
    ++f.s.ElementCount;  // label 2 not in use: a position, no nodes
    meshgen::AddCouple(f.s, 7, 7);
    f.s.NodeX[7] = -1;  // the ground couple's key is its node's coordinate
    edit::WavefrontResult r = edit::WavefrontSort(f.s, 1, 0);
    EXPECT_EQ(r.order, (std::vector<std::int32_t>{0, 3, 2, 1}));
    EXPECT_EQ(r.maxFront, 2);  // the ground couple adds its one node
    EXPECT_FALSE(f.Has("m.XRE"));

    std::ofstream(f.folder / "m.XRE", std::ios::binary) << "old";
    r = edit::WavefrontSort(f.s, 1, 0);  // evaluate only: the old file stays
    EXPECT_EQ(f.Xre(), "old");
    r = edit::WavefrontSort(f.s, 1, -1);  // file only
    // A front that was not computed is an empty optional, so it cannot be mistaken for a front of
    // 0.
    EXPECT_FALSE(r.maxFront.has_value());
    EXPECT_EQ(f.Xre(), " 1  3  1 \r\n 2  2  2 \r\n 3  1  3 \r\n");

    // Axes run from 1 to 3. A refused axis returns an order without even the slot 0 that a model
    // with no items would give.
    r = edit::WavefrontSort(f.s, 4, 1);
    EXPECT_TRUE(r.order.empty());
    EXPECT_EQ(r.messages.size(), 1u);
}

TEST(WavefrontSort, UnwritableFileIsReported)
{
    Fixture f;
    meshgen::AddLine(f.s, 1, 2);
    // The folder "missing" is not created, so the file cannot be opened for writing.
    f.s.ModelPath = (f.folder.Path() / "missing" / "m").string();
    const edit::WavefrontResult r = edit::WavefrontSort(f.s, 1, 1);
    EXPECT_FALSE(r.fileWritten);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.maxFront, 2);
}

TEST(BandwidthRenumber, WorkedCases)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> lines;
        int start;
        std::vector<std::int32_t> order;  // the middle values of .XRN
        int before, after;
    };
    // In the second case node 1 meets 3 before 2, but 3 has degree 2 and 2 has degree 1, so 2 is
    // numbered first. In the last case nodes 3 and 4 stay unnumbered, which leaves two zeros in
    // the order and a term of 0 for their line.
    const std::vector<Case> cases = {
        {"1-2, 2-3 from 3", {{1, 2}, {2, 3}}, 3, {0, 3, 2, 1}, 1, 1},
        {"lower degree first", {{1, 3}, {1, 2}, {3, 4}}, 1, {0, 1, 2, 3, 4}, 2, 2},
        {"equal degrees keep element order", {{1, 3}, {1, 2}}, 1, {0, 1, 3, 2}, 2, 2},
        {"a second part is not reached", {{1, 2}, {3, 4}}, 2, {0, 2, 1, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        // The length of the expected order also sets the number of nodes: five entries with slot 0
        // make a model of 4 nodes.
        Fixture f(int(c.order.size()) - 1);
        for (auto [a, b] : c.lines) {
            meshgen::AddLine(f.s, a, b);
        }
        // Here switch -1 gives the file and both bandwidths, unlike the wavefront sort, where -1
        // leaves the front out.
        const edit::BandwidthResult r = edit::BandwidthRenumber(f.s, std::int16_t(c.start), -1, false);
        EXPECT_EQ(r.originalBandwidth, c.before) << c.what;
        EXPECT_EQ(r.renumberedBandwidth, c.after) << c.what;
        EXPECT_TRUE(r.messages.empty()) << c.what;
        EXPECT_EQ(f.Xrn(), TripletText(c.order)) << c.what;
    }
}

TEST(BandwidthRenumber, QuadsBendsGroundCouplesAndRefusals)
{
    {  // a four-node element: degree 4 each, term 3
        Fixture f(5);
        meshgen::AddListElement(f.s, 50, {1, 2, 3, 4});
        meshgen::AddCouple(f.s, 5, 5);  // ground couple: term 0, no neighbour
        // This line raises nodes 1 and 4 to degree 5 against 4 for nodes 2 and 3, so 4 is numbered
        // after them. Its own term, 4 - 1, is 3 like that of the quadrilateral.
        meshgen::AddLine(f.s, 4, 1);
        f.s.ElemNode3[2] = 5;
        f.s.BeamType[2] = 2;  // the bend's third node comes last
        const edit::BandwidthResult r = edit::BandwidthRenumber(f.s, 1, -1, false);
        EXPECT_EQ(r.originalBandwidth, 3);
        EXPECT_EQ(r.newLabel, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(f.Xrn(), TripletText({0, 1, 2, 3, 4, 5}));
    }
    {  // a start node nothing uses: invalid, no file, an old file stays
        Fixture f(3);
        meshgen::AddLine(f.s, 1, 2);
        std::ofstream(f.folder / "m.XRN", std::ios::binary) << "old";
        const edit::BandwidthResult r = edit::BandwidthRenumber(f.s, 3, -1, false);
        EXPECT_EQ(r.renumberedBandwidth, 0);
        EXPECT_EQ(r.messages, std::vector<std::string>{edit::kInvalidStartMessage});
        EXPECT_EQ(f.Xrn(), "old");
    }
    {  // a rigid link: evaluated, both bandwidths, no file
        Fixture f(3);
        meshgen::AddLine(f.s, 1, 3, -1);
        meshgen::AddLine(f.s, 3, 2);
        const edit::BandwidthResult r = edit::BandwidthRenumber(f.s, 1, -1, false);
        EXPECT_EQ(r.originalBandwidth, 2);
        EXPECT_EQ(r.renumberedBandwidth, 1);
        EXPECT_EQ(r.fileSwitch, 0);
        EXPECT_EQ(r.messages, std::vector<std::string>{edit::kRigidLinksMessage});
        EXPECT_FALSE(f.Has("m.XRN"));
    }
    // The value 4 is the first label above the 3 nodes of this fixture.
    for (int start : {0, -1, 4}) {  // outside 1..NodeCount
        Fixture f(3);
        meshgen::AddLine(f.s, 1, 2);
        const edit::BandwidthResult r = edit::BandwidthRenumber(f.s, std::int16_t(start), -1, false);
        EXPECT_TRUE(r.refused) << start;
        EXPECT_EQ(r.messages, std::vector<std::string>{"Label Out of Range"}) << start;
    }
}

TEST(BandwidthRenumber, WavefrontModeWritesOnlyTheSequence)
{
    Fixture f(4);
    meshgen::AddLine(f.s, 3, 4);
    meshgen::AddLine(f.s, 1, 2);
    meshgen::AddLine(f.s, 2, 3);
    meshgen::AddCouple(f.s, 4, 4);
    // Switch 0 evaluates without a file. In the sequence 1-2, 2-3, 3-4 and the couple on 4, no
    // position has more than two nodes open, hence 2.
    edit::BandwidthResult r = edit::BandwidthRenumber(f.s, 1, 0, true);
    EXPECT_EQ(r.result, 2);
    EXPECT_FALSE(f.Has("m.XRE"));
    r = edit::BandwidthRenumber(f.s, 1, -1, true);
    // Switch -1 is reported back as 1 in this mode, in which the call gives both the front and the
    // file.
    EXPECT_EQ(r.fileSwitch, 1);
    EXPECT_EQ(r.result, 2);
    EXPECT_FALSE(f.Has("m.XRN"));
    // New labels 1..4 follow the chain; keys 3, 1, 2 and 4 for the couple.
    EXPECT_EQ(f.Xre(), TripletText({0, 2, 3, 1, 4}));

    // A start node nothing uses numbers nothing: refused, no figures, and
    // the sequence written before stays.
    Fixture g(5);
    // The two lines use nodes 1 to 3 only, so start node 5 lies within the label range but belongs
    // to nothing.
    meshgen::AddLine(g.s, 1, 2);
    meshgen::AddLine(g.s, 2, 3);
    std::ofstream(g.folder / "m.XRE", std::ios::binary) << "optimised before";
    r = edit::BandwidthRenumber(g.s, 5, -1, true);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.fileWritten);
    EXPECT_EQ(r.messages, std::vector<std::string>{edit::kInvalidStartMessage});
    EXPECT_EQ(g.Xre(), "optimised before");
}

// ---- random meshes against the plain procedures ---------------------------------

void RandomMesh(ModelStore& s, std::mt19937& rng)
{
    // One draw from 0 to 99 serves as a percentage below: pick(rng) < 8 holds in 8 of 100 cases.
    std::uniform_int_distribution<int> pick(0, 99);
    const int nodes = 8 + pick(rng) % 40;
    meshgen::Prepare(s, nodes, 200, 40);
    for (int i = 1; i <= nodes; ++i) {
        // Coarse coordinates give many equal keys.
        meshgen::AddNode(s, float(pick(rng) % 5), float(pick(rng) % 3), float(pick(rng) % 4) * 0.5f);
        if (pick(rng) < 8) {
            // Only the mark is cleared. The coordinates stay and node() can still draw this label,
            // so items may refer to undefined nodes.
            s.NodeDefined[i] = 0;  // a label not in use
        }
    }
    // Nodes are drawn with repetition, so lines on a single node and lists naming a node twice
    // occur as well.
    auto node = [&] { return 1 + pick(rng) % nodes; };
    const int items = 5 + pick(rng) % 60;
    for (int i = 0; i < items; ++i) {
        const int kind = pick(rng) % 10;
        if (kind < 4) {
            // C++ leaves the order in which these arguments are evaluated to the compiler, so the
            // seed does not fix the mesh across compilers. The expectations must therefore come
            // from the reference run on the same mesh, not from recorded numbers.
            const int e = meshgen::AddLine(s, node(), node(), std::int16_t(pick(rng) < 3 ? -1 : 1));
            if (pick(rng) < 20) {
                s.BeamType[e] = 2;
                s.ElemNode3[e] = std::int16_t(node());
            }
        } else if (kind < 5) {
            ++s.ElementCount;  // an unused label
        } else if (kind < 7) {
            meshgen::AddListElement(s, 50, {node(), node(), node(), node()});
        } else if (kind < 8) {
            meshgen::AddListElement(s, 71, {node(), node(), node(), node()});
        } else if (kind < 9) {
            std::vector<int> hex;
            for (int j = 0; j < 8; ++j) {
                hex.push_back(node());
            }
            meshgen::AddListElement(s, 70, hex);
        } else {
            const int a = node();
            // The first node is drawn beforehand because a ground couple, 40 in 100 here, needs
            // the same label twice.
            meshgen::AddCouple(s, a, pick(rng) < 40 ? a : node());
        }
    }
}

TEST(Optimisers, RandomMeshesMatchThePlainProcedures)
{
    // One generator runs through the whole loop, so a draw added or removed in one trial changes
    // the meshes of the trials after it.
    std::mt19937 rng(4321);
    for (int trial = 0; trial < 60; ++trial) {
        TempFolder folder;
        ModelStore s;
        RandomMesh(s, rng);
        s.ModelPath = (folder.Path() / "m").string();
        const std::string what = "trial " + std::to_string(trial);
        for (int axis = 1; axis <= 3; ++axis) {
            const RefWave ref = ReferenceWavefront(s, axis, {});
            const edit::WavefrontResult r = edit::WavefrontSort(s, std::int16_t(axis), 1);
            // A wrong order ends the test at once, since the front and the file follow from it.
            ASSERT_EQ(r.order, ref.order) << what << " axis " << axis;
            EXPECT_EQ(r.maxFront, ref.front) << what;
            EXPECT_EQ(TempFolder::Read(folder / "m.XRE"), TripletText(ref.order)) << what;
        }
        const int start = 1 + int(rng() % unsigned(s.NodeCount));
        const RefBand ref = ReferenceBandwidth(s, start, true);
        // Removing a file that does not exist is no error. Afterwards the file can only come from
        // the call below.
        std::filesystem::remove(folder / "m.XRN");
        const edit::BandwidthResult r = edit::BandwidthRenumber(s, std::int16_t(start), -1, false);
        EXPECT_EQ(r.originalBandwidth, ref.before) << what;
        EXPECT_EQ(r.renumberedBandwidth, ref.after) << what;
        // A bandwidth of 0 means that no element or couple joins two different new labels; no file
        // is expected then, nor with a rigid link.
        const bool expectFile = !ref.rigid && ref.after != 0;
        ASSERT_EQ(std::filesystem::exists(folder / "m.XRN"), expectFile) << what;
        if (expectFile) {
            const std::string xrn = TempFolder::Read(folder / "m.XRN");
            EXPECT_EQ(xrn, TripletText(ref.order)) << what;
            // The renumbered bandwidth again, from the written file alone.
            std::vector<int> nl(std::size_t(s.NodeCount) + 1, 0);
            std::istringstream in(xrn);
            int i = 0, m = 0, again = 0;
            while (in >> i >> m >> again) {
                // Lines for unreached labels hold 0 in the middle. They must leave slot 0 at 0,
                // because nodes missing from the numbering and unused element labels are measured
                // against it.
                nl[std::size_t(m)] = m != 0 ? i : 0;
            }
            int bw = 0;
            for (const auto& list : ItemNodes(s)) {
                int lo = s.NodeCount, hi = 0;
                for (int n : list) {
                    lo = std::min(lo, nl[std::size_t(n)]);
                    hi = std::max(hi, nl[std::size_t(n)]);
                }
                bw = list.size() == 2
                         ? std::max(bw, std::abs(nl[std::size_t(list[0])] - nl[std::size_t(list[1])]))
                     : list.empty() ? bw
                                    : std::max(bw, hi - lo);
            }
            EXPECT_EQ(bw, ref.after) << what;
        }
        // The axis sorts above have left an .XRE file, which would otherwise satisfy the existence
        // check below.
        std::filesystem::remove(folder / "m.XRE");
        const edit::BandwidthResult w = edit::BandwidthRenumber(s, std::int16_t(start), -1, true);
        // A start node that numbers nothing is refused: no figures, no file.
        const bool refused = ref.after == 0;
        EXPECT_EQ(w.refused, refused) << what;
        if (!refused) {
            EXPECT_EQ(w.result, ref.front) << what;
        }
        // Rigid links refuse the file in this mode too.
        ASSERT_EQ(std::filesystem::exists(folder / "m.XRE"), !ref.rigid && !refused) << what;
        if (!ref.rigid && !refused) {
            EXPECT_EQ(TempFolder::Read(folder / "m.XRE"), TripletText(ref.xre)) << what;
        }
    }
}

// ---- the front against reverse Cuthill-McKee ----------------------------------------

int AxisFront(const ModelStore& s, int axis)
{
    const edit::WavefrontResult r = edit::WavefrontSort(s, std::int16_t(axis), 0);
    // Counts the front a second time from the returned order, so the comparisons below do not rest
    // on the sort's own figure alone.
    EXPECT_EQ(*r.maxFront, meshgen::BruteFront(s, r.order));
    return *r.maxFront;
}

int RcmFront(const ModelStore& s)
{
    // Works from the inside out: the nodes are numbered, the items are ordered by their smallest
    // new label, and the front of that order is counted.
    return meshgen::BruteFront(s, meshgen::OrderBySmallestLabel(s, meshgen::ReverseCuthillMcKee(s)));
}

TEST(WavefrontSort, FrontOfAStripIsBoundedAndBeatsShuffledLabels)
{
    for (auto [nx, ny] : {std::pair{40, 3}, std::pair{30, 5}, std::pair{24, 8}}) {
        ModelStore s;
        meshgen::Prepare(s, (nx + 1) * (ny + 1), nx * ny);
        meshgen::Plate(s, nx, ny);
        std::mt19937 rng(7);
        meshgen::ShuffleElements(s, rng);
        // Equal keys leave the items in place, so this call measures the front of the shuffled
        // element order itself.
        std::vector<float> labelKeys(std::size_t(s.ElementCount) + 1, 0.0f);
        const int shuffled = *edit::WavefrontSort(s, 0, 0, &labelKeys).maxFront;
        const int sorted = AxisFront(s, 1);
        // The elements of one column share their X key and may come in any order, so up to two
        // lines of ny + 1 nodes can be open together. For 40 x 3 the front must lie between 4 and
        // 8.
        EXPECT_GE(sorted, ny + 1) << nx << "x" << ny;
        EXPECT_LE(sorted, 2 * (ny + 1)) << nx << "x" << ny;
        // Makes sure the shuffled input was bad enough for the sort to have achieved something.
        EXPECT_GT(shuffled, 3 * sorted) << nx << "x" << ny;
        std::printf("strip %dx%d: front along X %d, reverse Cuthill-McKee %d, shuffled labels %d\n", nx, ny,
                    sorted, RcmFront(s), shuffled);
    }
}

TEST(WavefrontSort, FrontAgainstReverseCuthillMcKeeOnOtherShapes)
{
    ModelStore block;
    // A block of 6 x 4 x 4 elements has one more node than elements in each direction.
    meshgen::Prepare(block, 7 * 5 * 5, 6 * 4 * 4);
    meshgen::Block(block, 6, 4, 4);

    ModelStore ell;  // an L of quadrilaterals: a 12 x 3 leg along X and a 3 x 12 leg along Y
    meshgen::Prepare(ell, 13 * 13, 200);
    const meshgen::Grid g = meshgen::AddGrid(ell, 13, 13, 1);
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 12; ++i) {
            // Keeps 63 of the 144 cells, leaving out a 9 x 9 square. The nodes inside that square
            // exist but belong to no element.
            if (i < 3 || j < 3) {
                meshgen::AddListElement(
                    ell, 50, {g.At(i, j, 0), g.At(i + 1, j, 0), g.At(i + 1, j + 1, 0), g.At(i, j + 1, 0)});
            }
        }
    }

    ModelStore ring;  // a ring of 40 pipe elements
    meshgen::Prepare(ring, 40, 40);
    for (int i = 0; i < 40; ++i) {
        const float a = 2 * 3.14159265f * float(i) / 40;
        meshgen::AddNode(ring, std::cos(a), std::sin(a), 0);
    }
    for (int i = 1; i <= 40; ++i) {
        // The remainder closes the ring: element 40 joins node 40 to node 1.
        meshgen::AddLine(ring, i, i % 40 + 1);
    }

    const std::pair<const char*, ModelStore*> shapes[] = {
        {"block", &block}, {"L-shape", &ell}, {"ring", &ring}};
    for (auto [name, s] : shapes) {
        const int rcm = RcmFront(*s);
        int best = 1 << 30;
        // The ring has Z = 0 throughout, so axis 3 keeps the element order round the ring. Node 1
        // then stays open until the last element, and the front is 3.
        for (int axis = 1; axis <= 3; ++axis) {
            best = std::min(best, AxisFront(*s, axis));
        }
        // A sort along one axis is no numbering optimiser; it must stay
        // within a small multiple of one.
        EXPECT_LE(best, 3 * rcm) << name;
        std::printf("%s: best axis front %d, reverse Cuthill-McKee %d, ratio %.2f\n", name, best, rcm,
                    double(best) / double(rcm));
    }
}

}  // namespace
