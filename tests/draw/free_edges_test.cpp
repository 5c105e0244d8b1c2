// Free edges: counts per mesh, the .XFR file, the hashed search against a
// direct comparison of every pair of elements, replay and the search again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "common/model_names.h"
#include "common/records.h"
#include "draw_fixture.h"
#include "tests/common/temp_folder.h"

namespace drawtest {
namespace {

class FreeEdges : public DrawFixture {
protected:
    FreeEdges()
    {
        store.ModelPath = (folder / "mesh").string();
        xfr = common::ModelFile(store.ModelPath, ".XFR");
    }
    void Grid(int count)
    {
        for (int n = 1; n <= count; ++n) {
            Node(n, float(n % 4), float((n / 4) % 4), float(n / 16));
        }
    }
    // Builds the list anew and returns the count the file holds.
    int Build()
    {
        g.results.FreeEdgeCheck = 0;
        canvas.Clear();
        g.DrawSolidFreeEdges();
        return FileCount();
    }
    int FileCount() const
    {
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(xfr);
        common::RecordReader in(bytes);
        return in.I32();
    }
    testing_support::TempFolder folder;
    std::string xfr;
};

TEST_F(FreeEdges, CountsPerMesh)
{
    Grid(30);
    struct Row {
        const char* what;
        std::vector<std::pair<int, std::vector<int>>> elements;
        int free;
    };
    const Row rows[] = {
        {"one quad", {{50, {1, 2, 6, 5}}}, 4},
        {"two quads sharing an edge", {{50, {1, 2, 6, 5}}, {50, {2, 3, 7, 6}}}, 6},
        {"two hexahedra sharing a face",
         {{70, {1, 2, 6, 5, 17, 18, 22, 21}}, {70, {2, 3, 7, 6, 18, 19, 23, 22}}},
         16},
        {"a 4-node and a 10-node tetrahedron on one face: all free",
         {{71, {1, 2, 5, 17}}, {71, {1, 2, 5, 9, 3, 4, 6, 7, 8, 10}}},
         6 + 12},
        {"a shell on a solid's face: the junction stays free",
         {{70, {1, 2, 6, 5, 17, 18, 22, 21}}, {50, {1, 2, 6, 5}}},
         12 + 4},
        {"no finite elements", {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int e = 1; e <= 4; ++e) {
            store.ElemType[e] = 0;
            store.ElemVisible[e] = 0;
        }
        int e = 0;
        for (const auto& [type, nodes] : r.elements) {
            Fe(++e, type, nodes);
        }
        ShowAll();
        EXPECT_EQ(Build(), r.free);
        EXPECT_EQ(canvas.OfKind("line").size(), std::size_t(r.free));
        EXPECT_EQ(g.results.FreeEdgeCheck, 1);
    }
}

TEST_F(FreeEdges, FileLayoutReplayAndSearchAgain)
{
    Node(1, 1, 2, 3);
    Node(2, 4, 5, 6);
    Node(3, 7, 8, 9);
    Fe(1, 50, {1, 2, 3});
    ShowAll();
    ASSERT_EQ(Build(), 3);
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(xfr);
    ASSERT_EQ(bytes.size(), 4u + 24u * 3);
    common::RecordReader in(bytes);
    in.I32();
    // Edge 1-2 as (X, -Z, Y) of both ends.
    const float want[6] = {1, -3, 2, 4, -6, 5};
    for (const float w : want) {
        EXPECT_FLOAT_EQ(in.F32(), w);
    }
    // A zoom replays the list: a changed model is not searched again.
    store.NodeX[1] = 100;
    View().ViewScale = 2 * View().ViewScale;
    canvas.Clear();
    g.DrawSolidFreeEdges();
    EXPECT_EQ(canvas.OfKind("line").size(), 3u);
    {
        const std::vector<std::uint8_t> now = common::ReadAllBytes(xfr);
        common::RecordReader again(now);
        again.Seek(4);
        EXPECT_FLOAT_EQ(again.F32(), 1);
    }
    // A count the file cannot hold, or no file, makes a new search.
    {
        std::ofstream cut(xfr, std::ios::binary | std::ios::trunc);
        const char shortList[8] = {9, 0, 0, 0, 0, 0, 0, 0};
        cut.write(shortList, 8);
    }
    canvas.Clear();
    g.DrawSolidFreeEdges();
    EXPECT_EQ(FileCount(), 3);
    std::filesystem::remove(xfr);
    canvas.Clear();
    g.DrawSolidFreeEdges();
    EXPECT_EQ(FileCount(), 3);
    EXPECT_EQ(canvas.OfKind("line").size(), 3u);
    // A longer earlier list keeps its tail: the file is never cut short.
    store.ElemVisible[1] = 0;
    EXPECT_EQ(Build(), 0);
    EXPECT_EQ(common::ReadAllBytes(xfr).size(), 4u + 24u * 3);
}

TEST_F(FreeEdges, AFileThatCannotBeWrittenIsToldOnceAndTheEdgesStillDrawn)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 0, 1, 0);
    Fe(1, 50, {1, 2, 3});
    ShowAll();
    store.ModelPath = (folder / "missing" / "mesh").string();
    g.results.FreeEdgeCheck = 0;
    g.DrawSolidFreeEdges();
    EXPECT_EQ(canvas.OfKind("line").size(), 3u);
    canvas.Clear();
    g.DrawSolidFreeEdges();  // a redraw replays what was found
    EXPECT_EQ(canvas.OfKind("line").size(), 3u);
    EXPECT_EQ(prompter.Messages().size(), 1u);
}

// The free edges by comparing every edge with the edge lists of every other
// displayed element of the same type, written independently of the drawing.
std::multiset<std::array<int, 2>> PairwiseFreeEdges(const model::ModelStore& st, int count)
{
    auto edges = [&](int e) {
        std::vector<std::array<int, 2>> p;
        const int type = st.ElemType[e], n = st.ElemNodeCount[e];
        if (type == 50 && n == 4) {
            p = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
        } else if (type == 50 && n == 3) {
            p = {{1, 2}, {2, 3}, {3, 1}};
        } else if (type == 71 && n == 4) {
            p = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
        }
        std::vector<std::array<int, 2>> out;
        for (const auto& q : p) {
            out.push_back({st.ElemNodes(q[0], e), st.ElemNodes(q[1], e)});
        }
        return out;
    };
    std::multiset<std::array<int, 2>> out;
    for (int e = 1; e <= count; ++e) {
        for (const auto& ab : edges(e)) {
            bool shared = false;
            for (int k = 1; k <= count && !shared; ++k) {
                if (k == e || st.ElemType[k] != st.ElemType[e]) {
                    continue;
                }
                for (const auto& cd : edges(k)) {
                    if ((cd[0] == ab[0] && cd[1] == ab[1]) || (cd[0] == ab[1] && cd[1] == ab[0])) {
                        shared = true;
                        break;
                    }
                }
            }
            if (!shared) {
                out.insert(ab);
            }
        }
    }
    return out;
}

TEST_F(FreeEdges, HashedSearchEqualsThePairwiseSearch)
{
    // Nodes at distinct places, so each stored point names its node.
    for (int n = 1; n <= 12; ++n) {
        Node(n, float(n), float(n * n), float(n % 5));
    }
    std::mt19937 rng(5);
    const int types[3] = {50, 50, 71};
    for (int trial = 0; trial < 30; ++trial) {
        const int count = 3 + int(rng() % 30);
        for (int e = 1; e <= count; ++e) {
            const int type = types[rng() % 3];
            const int nodes = type == 71 ? 4 : 3 + int(rng() % 2);
            std::vector<int> list;
            for (int k = 0; k < nodes; ++k) {
                list.push_back(1 + int(rng() % 12));  // repeated nodes included
            }
            Fe(e, type, list);
        }
        for (int e = count + 1; e <= store.MaxElems; ++e) {
            store.ElemType[e] = 0;
            store.ElemVisible[e] = 0;
        }
        store.ElementCount = std::int16_t(count);
        ShowAll();
        const std::multiset<std::array<int, 2>> want = PairwiseFreeEdges(store, count);
        ASSERT_EQ(Build(), int(want.size())) << trial;
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(xfr);
        common::RecordReader in(bytes);
        in.I32();
        std::multiset<std::array<int, 2>> got;
        for (std::size_t i = 0; i < want.size(); ++i) {
            std::array<int, 2> ab{};
            for (int& n : ab) {
                n = int(in.F32());  // X is the node label
                in.F32();
                in.F32();
            }
            got.insert(ab);
        }
        EXPECT_EQ(got, want) << trial;
    }
}

}  // namespace
}  // namespace drawtest
