// Finite elements on the recorder: outlines per family, filled faces turned
// towards the viewer, shrink and shell offset, the brush rule, depth order,
// the failing face, and the highlight of one element.
#include <cmath>
#include <set>

#include "draw_fixture.h"

namespace drawtest {
namespace {

using Points = std::vector<gfx::Point>;

class Solids : public DrawFixture {
protected:
    void SetUp() override
    {
        store.view.ColourByGeomCode[0] = 0;
        ShowAll();
        Iso(20);
    }
    // The unit cube as nodes 1..8 (1-2-3-4 at z = 0, 4 + k above k) and element 1.
    void Cube()
    {
        const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 8; ++k) {
            Node(k + 1, xy[k % 4][0], xy[k % 4][1], float(k / 4));
        }
        Fe(1, 70, {1, 2, 3, 4, 5, 6, 7, 8});
        View().NodeTo = View().ElemTo = 8;
    }
    Points NodesPx(const std::vector<int>& nodes, float scale = 1, model::Vec3 c = {}, model::Vec3 add = {})
    {
        Points out;
        for (const int n : nodes) {
            out.push_back(Px(c.X + scale * (store.NodeX[n] - c.X) + add.X,
                             c.Y + scale * (store.NodeY[n] - c.Y) + add.Y,
                             c.Z + scale * (store.NodeZ[n] - c.Z) + add.Z));
        }
        return out;
    }
    std::vector<Points> Polygons() const
    {
        std::vector<Points> out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind("polygon")) {
            out.push_back(e.points);
        }
        return out;
    }
    // The depth gradient of the view in model axes: a normal n faces the
    // viewer when n . gradient < 0.
    model::Vec3 DepthGradient() const { return {g.DepthCoef1, g.DepthCoef3, -g.DepthCoef2}; }
};

TEST_F(Solids, OutlinesPerFamilyAndFillWithoutEdges)
{
    // Nodes on a small grid; each element alone is drawn in turn.
    for (int n = 1; n <= 10; ++n) {
        Node(n, float(n % 3), float((n / 3) % 3), float(n / 9) + 0.1f * float(n));
    }
    struct Row {
        const char* what;
        int type;
        std::vector<int> nodes;
        std::size_t strokes;
        std::size_t faces;  // filled from the iso view: at most those towards the viewer
    };
    const Row rows[] = {
        {"triangle", 50, {1, 2, 3}, 3, 1},
        {"quad", 50, {1, 2, 3, 4}, 4, 1},
        {"8-node face", 50, {1, 2, 3, 4, 5, 6, 7, 8}, 8, 1},
        {"4-node tetrahedron", 71, {1, 2, 4, 10}, 6, 0},
        {"10-node tetrahedron", 71, {1, 2, 4, 10, 3, 5, 6, 7, 8, 9}, 6, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Fe(1, r.type, r.nodes);
        View().ElemTo = 1;
        store.view.SolidFill = 0;
        Open();
        g.DrawSolid(1);
        g.EndDraw();
        EXPECT_EQ(canvas.OfKind("line").size(), r.strokes);
        EXPECT_TRUE(canvas.OfKind("polygon").empty());
        // The centroid mark first.
        EXPECT_EQ(canvas.OfKind("rectangle").size(), 1u);
        store.view.SolidFill = 1;
        Open();
        g.DrawSolid(1);
        g.EndDraw();
        EXPECT_TRUE(canvas.OfKind("line").empty());
        const auto polys = canvas.OfKind("polygon");
        if (r.faces == 1) {
            EXPECT_EQ(polys.size(), 1u);
        } else {
            EXPECT_GE(polys.size(), 1u);
            EXPECT_LE(polys.size(), 3u);
        }
        for (const auto& p : polys) {
            EXPECT_EQ(p.state.pen, draw::CanvasPen(session.colours.PenGrey));
            EXPECT_EQ(p.points.size(), r.type == 71 ? 3u : std::min<std::size_t>(r.nodes.size(), 8));
        }
    }
    store.view.SolidFill = 0;
    Cube();
    Open();
    g.DrawSolid(1);
    g.EndDraw();
    EXPECT_EQ(canvas.OfKind("line").size(), 12u);
}

TEST_F(Solids, CubeFillsExactlyTheFacesTowardsTheViewer)
{
    Cube();
    store.view.SolidFill = 1;
    // Faces by their corners and outward normals.
    const std::vector<std::vector<int>> corners = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 4, 8, 5},
                                                   {2, 3, 7, 6}, {1, 5, 6, 2}, {4, 8, 7, 3}};
    const model::Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    std::srand(11);
    for (int trial = 0; trial < 40; ++trial) {
        if (trial > 0) {
            View().ViewAngleH = float(std::rand() % 6283) / 1000.0f - kPi;
            View().ViewAngleV = float(std::rand() % 6283) / 1000.0f - kPi;
            g.ViewCoefficients();
        }
        const model::Vec3 grad = DepthGradient();
        Open();
        g.DrawSolid(1);
        g.EndDraw();
        const std::vector<Points> polys = Polygons();
        std::set<int> filled;
        for (const Points& p : polys) {
            for (int f = 0; f < 6; ++f) {
                if (NodesPx(corners[std::size_t(f)]) == p) {
                    filled.insert(f);
                }
            }
        }
        ASSERT_EQ(filled.size(), polys.size()) << "every polygon is a face of the cube";
        for (int f = 0; f < 6; ++f) {
            const model::Vec3& n = normals[f];
            const float towards = n.X * grad.X + n.Y * grad.Y + n.Z * grad.Z;
            if (std::fabs(towards) > 1E-4f) {
                EXPECT_EQ(filled.count(f) == 1, towards < 0) << "trial " << trial << " face " << f + 1;
            }
        }
        for (int f = 0; f < 6; f += 2) {
            EXPECT_FALSE(filled.count(f) == 1 && filled.count(f + 1) == 1) << "opposite faces " << f + 1;
        }
        if (trial == 0) {
            EXPECT_EQ(filled.size(), 3u);  // the iso view
        }
    }
}

TEST_F(Solids, ShrinkAndShellOffset)
{
    Node(1, 0, 0, 0);
    Node(2, 2, 0, 0);
    Node(3, 2, 2, 0);
    Node(4, 0, 2, 0);
    Fe(1, 51, {1, 2, 3, 4});
    View().ElemTo = 1;
    const model::Vec3 c{1, 1, 0};
    // Shrink: the outline at 0.75, the fill at 0.7 of the way from the centroid.
    g.ShrinkElements = 1;
    Open();
    g.DrawSolid(1);
    g.EndDraw();
    const Points outline = NodesPx({1, 2, 3, 4}, 0.75f, c);
    const auto lines = canvas.OfKind("line");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].points, (Points{outline[3], outline[0]}));
    store.view.SolidFill = 1;
    Open();
    g.DrawSolid(1);
    g.EndDraw();
    EXPECT_EQ(Polygons(), (std::vector<Points>{NodesPx({1, 2, 3, 4}, 0.7f, c)}));

    // A type 51 shell with ElemF14 0.2 and offsets on: 0.2 along its normal
    // (+Z), its centroid mark where it was.
    g.ShrinkElements = 0;
    store.ElemF14[1] = 0.2f;
    View().OffsetDisplay = 1;
    Open();
    g.DrawSolid(1);
    g.EndDraw();
    EXPECT_EQ(Polygons(), (std::vector<Points>{NodesPx({1, 2, 3, 4}, 1, {}, {0, 0, 0.2f})}));
    const gfx::Point mark = Px(1, 1, 0);
    EXPECT_EQ(canvas.OfKind("rectangle")[0].points[0], (gfx::Point{mark.x - 1, mark.y - 1}));
    store.view.SolidFill = 0;
    Open();
    g.DrawSolid(1);
    g.EndDraw();
    EXPECT_EQ(canvas.OfKind("line")[0].points, (NodesPx({2, 1}, 1, {}, {0, 0, 0.2f})));
}

TEST_F(Solids, BrushRule)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 0, 1, 0);
    Fe(1, 50, {1, 2, 3});
    store.ElemColour[1] = 5;
    store.ElemGroup[1] = 2;
    auto brushOf = [&](std::size_t i) {
        return gfx::Brush::Solid(gfx::Colour(std::uint32_t(session.colours.PaletteColours[i]) & 0xFFFFFFu));
    };
    const gfx::Brush mine = gfx::Brush::Solid(gfx::Rgb(1, 2, 3));
    struct Row {
        const char* what;
        std::int16_t drawing, active;
        std::int32_t fill;
        gfx::Brush brush;
    };
    const Row rows[] = {
        {"screen redraw, no active group: the element's palette brush", 1, 0, 1, brushOf(5)},
        {"in the active group: brush 0", 1, 2, 1, brushOf(0)},
        {"outside it: brush 1", 1, 3, 1, brushOf(1)},
        {"no redraw running, no group: brush 0", 0, 0, 1, brushOf(0)},
        {"faces not filled: the current brush", 1, 0, 0, mine},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g.Drawing = r.drawing;
        session.viewShared.ActEGroup[0] = r.active;
        store.view.SolidFill = r.fill;
        Open();
        canvas.SetBrush(mine);
        g.FillPolygon(1);
        g.EndDraw();
        ASSERT_EQ(canvas.OfKind("polygon").size(), 1u);
        EXPECT_EQ(canvas.OfKind("polygon")[0].state.brush, r.brush);
    }
}

TEST_F(Solids, StackedPlatesFillFarthestFirst)
{
    // Three plates across the viewing direction at different depths.
    const model::Vec3 grad = DepthGradient();
    for (int p = 0; p < 3; ++p) {
        const float t = float(p) * 2;
        for (int k = 0; k < 4; ++k) {
            const float a = float(k % 2), b = float(k / 2);
            Node(4 * p + k + 1, a + t * grad.X, b + t * grad.Y, 0.5f * a + t * grad.Z);
        }
        Fe(p + 1, 50, {4 * p + 1, 4 * p + 2, 4 * p + 4, 4 * p + 3});
    }
    // Labels in the order nearest first, so that only the sort can put them right.
    ShowAll();
    Iso(20);
    store.view.SolidFill = 1;
    g.ViewCoefficients();
    Open();
    g.DrawElements();
    g.EndDraw();
    const std::vector<Points> polys = Polygons();
    ASSERT_EQ(polys.size(), 3u);
    EXPECT_EQ(polys[0], NodesPx({9, 10, 12, 11}));
    EXPECT_EQ(polys[2], NodesPx({1, 2, 4, 3}));
}

TEST_F(Solids, AFailingFaceIsSkippedAndToldOncePerPass)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 0, 1, 0);
    Fe(1, 50, {1, 2, 3});
    Fe(2, 50, {1, 2, 30000});
    Fe(3, 50, {2, 30000, 3});
    store.view.SolidFill = 1;
    Open();
    g.FillPolygon(2);
    g.FillPolygon(1);
    g.FillPolygon(3);
    EXPECT_TRUE(prompter.Messages().empty());  // nothing while the pass draws
    g.EndDraw();
    EXPECT_EQ(canvas.OfKind("polygon").size(), 1u);
    const std::vector<std::string> messages = prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("2 element(s)"), std::string::npos);
    // The next pass starts without a message.
    Open();
    g.FillPolygon(1);
    g.EndDraw();
    EXPECT_EQ(prompter.Messages().size(), 1u);
}

// The face list of one solid: along each axis the face towards the viewer
// and the four seen edge-on are marked, never its opposite; eight nodes give
// six entries whatever the type, a 10-node tetrahedron is judged on its
// corners and leaves the entries past its four as they were.
TEST_F(Solids, FaceListAlongTheAxesAndByNodeCount)
{
    Cube();
    struct Row {
        const char* what;
        float h, v;
    };
    // Faces 1 (z = 0), 2 (z = 1), 3 (x = 0), 4 (x = 1), 5 (y = 0), 6 (y = 1):
    // along each axis one face looks at the viewer and four are edge-on.
    const std::vector<Row> rows = {
        {"the X-Y plane view", -kHalfPi, kHalfPi},
        {"along x", 0, kHalfPi},
        {"along y", -kHalfPi, 0},
    };
    for (const Row& r : rows) {
        View().ViewAngleH = r.h;
        View().ViewAngleV = r.v;
        g.ViewCoefficients();
        g.SectionOrder.fill(-1);
        g.SolidFaceNodes(1);
        const model::Vec3 grad = DepthGradient();
        const model::Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
        for (int f = 0; f < 6; ++f) {
            const model::Vec3& n = normals[f];
            const float towards = n.X * grad.X + n.Y * grad.Y + n.Z * grad.Z;
            // Seen edge-on (no depth change) counts as facing the viewer.
            const bool facing = towards <= 1E-6f;
            EXPECT_EQ(g.SectionOrder[std::size_t(f + 1)], facing ? f + 1 : 1000)
                << r.what << " face " << f + 1;
        }
        int marked = 0;
        for (int f = 1; f <= 6; ++f) {
            marked += g.SectionOrder[std::size_t(f)] == f ? 1 : 0;
        }
        EXPECT_EQ(marked, 5) << r.what;
        for (int f = 1; f <= 6; f += 2) {
            EXPECT_FALSE(g.SectionOrder[std::size_t(f)] == f && g.SectionOrder[std::size_t(f + 1)] == f + 1 &&
                         std::fabs(normals[f - 1].X * grad.X + normals[f - 1].Y * grad.Y +
                                   normals[f - 1].Z * grad.Z) > 1E-6f)
                << r.what << ": opposite faces " << f << " and " << f + 1;
        }
    }
    // Eight nodes under another type code still give six entries.
    store.ElemType[1] = 71;
    g.SectionOrder.fill(-1);
    g.SolidFaceNodes(1);
    for (int f = 1; f <= 6; ++f) {
        EXPECT_NE(g.SectionOrder[std::size_t(f)], -1) << f;
    }
    EXPECT_EQ(g.SectionOrder[7], -1);
    // A 10-node tetrahedron: its mid-side nodes, wherever they lie, do not
    // change the four entries; entries 5 and 6 keep what they held.
    Node(9, 5, 5, 5);
    Node(10, -5, 3, 2);
    Fe(2, 71, {1, 2, 4, 5, 9, 9, 9, 10, 10, 10});
    g.SectionOrder.fill(-1);
    g.SolidFaceNodes(2);
    const std::array<std::int32_t, 13> first = g.SectionOrder;
    EXPECT_EQ(first[5], -1);
    EXPECT_EQ(first[6], -1);
    for (int n = 5; n <= 10; ++n) {
        store.ElemNodes(n, 2) = std::int16_t(n % 2 == 0 ? 9 : 10);
    }
    Node(9, -50, 20, 7);
    g.SolidFaceNodes(2);
    EXPECT_EQ(g.SectionOrder, first);
}

TEST_F(Solids, HighlightUsesTheElementsOwnCentroid)
{
    for (int n = 1; n <= 6; ++n) {
        Node(n, float((n - 1) % 3) * 4, float((n - 1) / 3) * 4, 0);
    }
    Fe(1, 50, {1, 2, 5, 4});
    Fe(2, 50, {2, 3, 6, 5});
    View().ElemTo = 2;
    Open();
    g.DrawSolid(1);  // leaves element 1's centroid behind
    g.EndDraw();
    store.view.SolidFill = 1;
    g.ShrinkElements = 1;
    canvas.Clear();
    g.DrawSolidElement(2);
    EXPECT_EQ(Polygons(), (std::vector<Points>{NodesPx({2, 3, 6, 5}, 0.7f, {6, 2, 0})}));
    // Unfilled in the unity-ratio plot: the highlight at 0.75 about its own centroid.
    store.view.SolidFill = 0;
    View().ViewPlotKind = 9;
    canvas.Clear();
    g.DrawSolidElement(2);
    const auto lines = canvas.OfKind("line");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].points, (NodesPx({3, 2}, 0.75f, {6, 2, 0})));
    EXPECT_EQ(lines[0].state.pen, draw::CanvasPen(session.colours.PenHighlight));
    EXPECT_EQ(canvas.SavedLevels(), 0);
}

}  // namespace
}  // namespace drawtest
