// Free edges of finite-element meshes: the edges that belong to one displayed
// element only (the boundary of a mesh, and gaps where neighbours do not
// share nodes). The list is searched once and kept in model path + ".XFR",
// so that zooming or rotating replays it without searching again.
//
// An edge is shared when another displayed element of the same type in the
// view's range has it, in either direction. The search keys every edge by its
// unordered node pair and counts the elements (not the occurrences) that hold
// it, so it finds exactly the edges a comparison of every pair of elements
// would, in time proportional to the number of edges.
#include <algorithm>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"

namespace draw {

namespace {

using Edge = std::array<int, 2>;

// Node positions of the edges of a finite element; empty for a family
// without an edge list.
std::vector<Edge> EdgePositions(int type, int count)
{
    if (type >= 30 && type <= 69) {
        if (count != 3 && count != 4 && count != 6 && count != 8) {
            return {};
        }
        std::vector<Edge> e;
        for (int k = 1; k <= count; ++k) {
            e.push_back({k, k % count + 1});
        }
        return e;
    }
    if (type == 70 && count >= 8) {
        return {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
    }
    if (type == 71 && count == 4) {
        return {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
    }
    if (type == 71 && count >= 10) {
        // Half edges through the midside nodes of the ten-node tetrahedron.
        return {{1, 5}, {5, 2}, {2, 6}, {6, 3}, {3, 7},  {7, 1},
                {1, 8}, {8, 4}, {2, 9}, {9, 4}, {3, 10}, {10, 4}};
    }
    return {};
}

std::uint64_t EdgeKey(int type, int a, int b)
{
    const auto lo = std::uint16_t(std::min(a, b)), hi = std::uint16_t(std::max(a, b));
    return (std::uint64_t(std::uint16_t(type)) << 32) | (std::uint64_t(lo) << 16) | hi;
}

}  // namespace

void Graphics::DrawSolidFreeEdges()
{
    TargetActiveView();
    if (!BeginDraw(0)) {
        return;
    }
    DrawFreeEdgeList(FreeEdgeList());
    EndDraw();
    if (host != nullptr) {
        host->ViewDrawn(s.CurView);
    }
}

std::vector<float> Graphics::FreeEdgeList()
{
    const std::string path = st.ModelPath.empty() ? std::string() : common::ModelFile(st.ModelPath, ".XFR");
    // Six values per edge: both ends as (X, -Z, Y).
    std::vector<float> edges;
    bool replay = false;
    if (results.FreeEdgeCheck == 1 && !path.empty()) {
        try {
            const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
            common::RecordReader in(bytes, path);
            const std::int32_t count = bytes.size() >= 4 ? in.I32() : -1;
            // A count the file cannot hold means the list is not this one: search again.
            if (count >= 0 && std::uint64_t(count) <= (bytes.size() - 4) / 24) {
                edges.resize(std::size_t(count) * 6);
                for (float& f : edges) {
                    f = in.F32();
                }
                replay = true;
            }
        } catch (const std::exception&) {
            replay = false;  // missing or unreadable: search again
        }
    }
    if (!replay && results.FreeEdgeCheck == 1 && freeEdgesKept_) {
        edges = freeEdgeList_;  // the list whose file could not be written
        replay = true;
    }
    if (!replay) {
        s.window.SetWaitCursor(true);
        results.FreeEdgeCheck = 1;
        const views::ViewRecord& v = View();
        std::vector<int> elems;
        ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, [&](int e) {
            if (st.ElemType.InRange(e) && st.ElemType[e] >= 30 && st.ElemVisible[e] != 0) {
                elems.push_back(e);
            }
        });
        // Each element's edges as node labels; a label beyond the table ends that element's list.
        std::vector<std::vector<Edge>> nodes(elems.size());
        std::unordered_map<std::uint64_t, int> holders;
        for (std::size_t i = 0; i < elems.size(); ++i) {
            const int e = elems[i];
            const int count = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
            std::vector<std::uint64_t> keys;
            for (const Edge& p : EdgePositions(st.ElemType[e], count)) {
                const int a = st.ElemNodes(p[0], e), b = st.ElemNodes(p[1], e);
                if (!st.NodeX.InRange(a) || !st.NodeX.InRange(b)) {
                    continue;
                }
                nodes[i].push_back({a, b});
                keys.push_back(EdgeKey(st.ElemType[e], a, b));
            }
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            for (const std::uint64_t k : keys) {
                ++holders[k];
            }
        }
        for (std::size_t i = 0; i < elems.size(); ++i) {
            for (const Edge& ab : nodes[i]) {
                if (holders[EdgeKey(st.ElemType[elems[i]], ab[0], ab[1])] > 1) {
                    continue;  // another element holds it
                }
                for (const int n : ab) {
                    edges.push_back(st.NodeX[n]);
                    edges.push_back(-st.NodeZ[n]);
                    edges.push_back(st.NodeY[n]);
                }
            }
        }
        freeEdgesKept_ = false;
        if (!path.empty()) {
            try {
                std::vector<std::uint8_t> bytes;
                common::RecordWriter out(bytes);
                out.I32(std::int32_t(edges.size() / 6));
                for (const float f : edges) {
                    out.F32(f);
                }
                // Rewritten from its start; a longer earlier list keeps its tail.
                common::ByteFile file(path, common::OpenMode::ReadWrite);
                file.Seek(0);
                file.Write(bytes);
                file.Close();
            } catch (const std::exception& x) {
                freeEdgeList_ = edges;
                freeEdgesKept_ = true;
                s.prompter.Message("The free-edge list could not be written: " + std::string(x.what()));
            }
        }
        s.window.SetWaitCursor(false);
    }
    return edges;
}

void Graphics::DrawFreeEdgeList(const std::vector<float>& edges)
{
    if (DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    SelectPen(s.colours.PenFreeEdge);
    for (std::size_t i = 0; i + 6 <= edges.size(); i += 6) {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        PointP1 = edges[i];
        PointP2 = edges[i + 1];
        PointP3 = edges[i + 2];
        if (!ProjectPoint() || !ScreenPixel(x2, y2)) {
            continue;
        }
        PointP1 = edges[i + 3];
        PointP2 = edges[i + 4];
        PointP3 = edges[i + 5];
        if (!ProjectPoint() || !ScreenPixel(x1, y1)) {
            continue;
        }
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
    }
}

}  // namespace draw
