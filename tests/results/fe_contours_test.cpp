// Contours of finite elements: the nodal values of each family, the filled
// bands on the recorder (the triangle worked by hand, a table of cases, and
// the covering of random and on-level fields over a mesh), the contour
// lines, the driver's range and range pass on the plate patch, the menu
// command, and the plot program.
#include "app/results/fe_contours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/results/principal_stresses.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/session/controls.h"
#include "app/shell/result_menus.h"
#include "program_run.h"
#include "results_fixture.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;
using Points = std::vector<gfx::Point>;
namespace fs = std::filesystem;

// ---- nodal values ------------------------------------------------------------------------------

// A shell of thickness t with node 1's six components on each surface.
NodalValueInputs Shell(int kind, int family, int surface, const std::array<float, 6>& top,
                       const std::array<float, 6>& bottom, float t = 0.3f)
{
    NodalValueInputs in;
    in.Kind = kind;
    in.Family = family;
    in.Surface = surface;
    in.Type = 50;
    in.Nodes = 4;
    in.Thickness = t;
    in.Stresses.Surface1[1] = top;
    in.Stresses.Surface2[1] = bottom;
    return in;
}

// Plate moments mx, my, mxy at node 1 of a shell 0.6 thick (t^2/6 = 0.06):
// top and bottom bending stresses of equal size and opposite sign.
NodalValueInputs Moments(int kind, int surface, float mx, float my, float mxy)
{
    const float q = 0.06f;
    return Shell(kind, 2, surface, {mx / q, my / q, 0, mxy / q, 0, 0}, {-mx / q, -my / q, 0, -mxy / q, 0, 0},
                 0.6f);
}

TEST(NodalValues, EachFamilyKindAndSurface)
{
    struct Row {
        const char* what;
        NodalValueInputs in;
        bool formed;
        float value;          // at node 1
        const char* caption;  // "" = unchanged
    };
    const std::array<float, 6> top{200, 10, 3, 4, 40, 50}, bottom{-100, 30, 5, 8, 60, 70};
    NodalValueInputs solid = Shell(20, 0, 1, top, bottom);
    solid.Type = 70;
    NodalValueInputs displ;
    displ.Nodes = 3;
    displ.Type = 50;
    displ.Family = 1;
    displ.Displ[1] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    auto disp = [&](int kind) {
        NodalValueInputs in = displ;
        in.Kind = kind;
        return in;
    };
    NodalValueInputs waNine = Moments(28, 0, 10, 20, 5);
    waNine.Nodes = 9;
    NodalValueInputs solidForce = Shell(20, 2, 0, top, bottom);
    solidForce.Type = 70;
    const std::vector<Row> rows = {
        // Stresses: the shell surface chosen, other types surface 1.
        {"Sx top", Shell(20, 0, 0, top, bottom), true, 200, ""},
        {"Sx bottom", Shell(20, 0, 1, top, bottom), true, -100, ""},
        {"Sx mid", Shell(20, 0, 2, top, bottom), true, 50, ""},
        {"Sxz mid", Shell(25, 0, 2, top, bottom), true, 60, ""},
        {"a solid reads surface 1", solid, true, 200, ""},
        // Displacements: components 1..6, none for the items 26..30.
        {"translation X", disp(20), true, 0.1f, ""},
        {"rotation Z", disp(25), true, 0.6f, ""},
        {"S1 has no displacement", disp(26), false, 0, ""},
        {"von Mises has no displacement", disp(30), false, 0, ""},
        // Plate forces worked by hand: t = 0.3, t^2/6 = 0.015.
        {"Mx/L", Shell(20, 2, 0, top, bottom), true, 0.015f * 150, "Mx/L"},
        {"My/L", Shell(21, 2, 0, top, bottom), true, 0.015f * -10, "My/L"},
        {"Mxy/L", Shell(22, 2, 0, top, bottom), true, 0.015f * -2, "Mxy/L"},
        {"Nx/L", Shell(23, 2, 0, top, bottom), true, 0.3f * 50, "Nx/L"},
        {"Nxy/L", Shell(25, 2, 0, top, bottom), true, 0.3f * 6, "Nxy/L"},
        {"Qyz/L from the top", Shell(26, 2, 0, top, bottom), true, 0.3f * 40, "Qyz/L"},
        {"Qxz/L from the top", Shell(27, 2, 0, top, bottom), true, 0.3f * 50, "Qxz/L"},
        {"item 30 is 0 and keeps the caption", Shell(30, 2, 0, top, bottom), true, 0, ""},
        {"a solid has no plate force", solidForce, true, 0, ""},
        // Wood-Armer: each sign case of the top and bottom.
        {"no twist: the moments", Moments(28, 0, 10, 20, 0), true, 10, "WA-Mx/L"},
        {"no twist: My", Moments(29, 0, 10, 20, 0), true, 20, "WA-My/L"},
        {"top, both sums positive", Moments(28, 0, 10, 20, 5), true, 15, "WA-Mx/L"},
        {"top, A > 0 > B", Moments(28, 0, 10, -20, 5), true, 11.25f, "WA-Mx/L"},
        {"top, B > 0 > A", Moments(29, 0, -20, 10, 5), true, 11.25f, "WA-My/L"},
        {"top, both negative", Moments(28, 0, -20, -20, 5), true, 0, "WA-Mx/L"},
        {"bottom, both negative", Moments(29, 1, -10, -20, 5), true, -25, "WA-My/L"},
        {"bottom, A > 0 > B", Moments(29, 1, 20, -10, 5), true, -11.25f, "WA-My/L"},
        {"bottom, B > 0 > A", Moments(28, 1, -10, 20, 5), true, -11.25f, "WA-Mx/L"},
        {"bottom, both positive", Moments(28, 1, 20, 20, 5), true, 0, "WA-Mx/L"},
        {"mid", Moments(28, 2, 10, 20, 5), true, 0, "WA-Mx/L"},
        {"A = 0", Moments(28, 0, -5, 10, 5), true, 0, "WA-Mx/L"},
        {"Mx = 0 is no fault", Moments(29, 0, 0, 10, 5), true, 15, "WA-My/L"},
        {"more than 8 nodes", waNine, false, 0, ""},
    };
    for (const Row& r : rows) {
        std::array<float, 12> values{};
        std::string caption;
        EXPECT_EQ(FormNodalValues(r.in, values, caption), r.formed) << r.what;
        if (r.formed) {
            EXPECT_NEAR(values[1], r.value, 1e-4f * std::max(1.0f, std::fabs(r.value))) << r.what;
            EXPECT_EQ(caption, r.caption) << r.what;
        }
    }
    // The derived stresses of a node are its principal stresses.
    PrincipalStress ps{};
    std::copy(top.begin(), top.end(), ps.begin() + 1);
    PrincipalStresses(ps);
    for (int kind = 26; kind <= 30; ++kind) {
        std::array<float, 12> values{};
        std::string caption;
        ASSERT_TRUE(FormNodalValues(Shell(kind, 0, 0, top, bottom), values, caption));
        EXPECT_EQ(values[1], ps[std::size_t(kind - 25)]) << kind;
    }
}

// ---- painters on the recorder ---------------------------------------------------------------

class Painting : public drawtest::DrawFixture {
protected:
    Painting()
    {
        plot.Wire();
        store.view.ContourFilled = 1;
        PlaneXY(1);
    }
    // Levels L(1)..L(n) (n = ContourCount) and the tolerance.
    void Levels(const std::vector<float>& levels, float tolerance = 0.001f)
    {
        session.colours.ContourCount = std::int16_t(levels.size());
        p.ContourLevels = {};
        p.ContourLevels[0] = levels.front() - 1;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            p.ContourLevels[k + 1] = levels[k];
        }
        p.ContourTolerance = tolerance;
    }
    void Values(const std::vector<float>& v)
    {
        for (std::size_t k = 0; k < v.size(); ++k) {
            p.ContourNodeValues[k + 1] = v[k];
        }
    }
    struct Band {
        Points points;
        int colour;  // the contour colour of its brush, 0 when none
    };
    int ColourOf(const gfx::Brush& b) const
    {
        for (int k = 1; k <= 10; ++k) {
            const shell::Colour c = session.colours.ContourBrushes[std::size_t(k)]
                                        ? *session.colours.ContourBrushes[std::size_t(k)]
                                        : session.colours.ContourColours[std::size_t(k)];
            if (!b.hollow && b.colour == gfx::Colour(std::uint32_t(c) & 0xFFFFFFu)) {
                return k;
            }
        }
        return 0;
    }
    // The filled bands of element e in a pass of their own; every one is
    // outlined in the grey pen.
    std::vector<Band> Fill(int e)
    {
        Open();
        plot.Contours().FillElementContours(std::int16_t(e));
        g.EndDraw();
        std::vector<Band> out;
        for (const gfx::Recorder::Entry& x : canvas.OfKind("polygon")) {
            EXPECT_EQ(x.state.pen, draw::CanvasPen(session.colours.PenGrey));
            out.push_back({x.points, ColourOf(x.state.brush)});
        }
        return out;
    }
    static double Area(const Points& p)
    {
        double a = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const gfx::Point& u = p[i];
            const gfx::Point& v = p[(i + 1) % p.size()];
            a += double(u.x) * v.y - double(v.x) * u.y;
        }
        return std::fabs(a) / 2;
    }
    static double Perimeter(const Points& p)
    {
        double s = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const gfx::Point& u = p[i];
            const gfx::Point& v = p[(i + 1) % p.size()];
            s += std::hypot(double(v.x - u.x), double(v.y - u.y));
        }
        return s;
    }
    static std::multiset<std::pair<int, int>> Set(const Points& p)
    {
        std::multiset<std::pair<int, int>> s;
        for (const gfx::Point& q : p) {
            s.insert({q.x, q.y});
        }
        return s;
    }
    gfx::Point Between(int a, int b, float share)  // share of the way from node a to node b
    {
        return Px(store.NodeX[a] + share * (store.NodeX[b] - store.NodeX[a]),
                  store.NodeY[a] + share * (store.NodeY[b] - store.NodeY[a]),
                  store.NodeZ[a] + share * (store.NodeZ[b] - store.NodeZ[a]));
    }
    gfx::Point NodePx(int n) { return Px(store.NodeX[n], store.NodeY[n], store.NodeZ[n]); }

    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
    ResultPlotState& p = session.plot;
};

TEST_F(Painting, TheTriangleWorkedByHand)
{
    Node(1, 0, 0, 0);
    Node(2, 200, 0, 0);
    Node(3, 0, 100, 0);
    Fe(1, 50, {1, 2, 3});
    Values({0, 10, 5});
    Levels({3, 7});
    const std::vector<Band> bands = Fill(1);
    ASSERT_EQ(bands.size(), 3u);
    const Points expected[3] = {
        {NodePx(1), Between(1, 2, 0.3f), Between(1, 3, 0.6f)},
        {Between(1, 2, 0.3f), Between(1, 3, 0.6f), Between(1, 2, 0.7f), Between(3, 2, 0.4f), NodePx(3)},
        {Between(1, 2, 0.7f), Between(3, 2, 0.4f), NodePx(2)}};
    const int colours[3] = {1, 2, 2};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(bands[std::size_t(j)].points.size(), expected[j].size()) << "band " << j + 1;
        EXPECT_EQ(Set(bands[std::size_t(j)].points), Set(expected[j])) << "band " << j + 1;
        EXPECT_EQ(bands[std::size_t(j)].colour, colours[j]) << "band " << j + 1;
    }
}

TEST_F(Painting, FilledCases)
{
    // A unit square 1-2-3-4, nodes 5-8 at the mid-sides of an 8-node element
    // (1, 5, 2, 6, 3, 7, 4, 8 round it), scaled to 100 pixels.
    const float xy[8][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 0}, {100, 50}, {50, 100}, {0, 50}};
    for (int k = 0; k < 8; ++k) {
        Node(k + 1, xy[k][0], xy[k][1], 0);
    }
    Node(9, 30, 30, 0);
    struct Row {
        const char* what;
        int type;
        std::vector<int> nodes;
        std::vector<float> values;
        std::vector<float> levels;
        bool central;
        std::vector<int> colours;  // of the bands drawn, in order
    };
    const std::vector<Row> rows = {
        {"all below the first level", 50, {1, 2, 3, 4}, {1, 2, 3, 4}, {10, 20, 30}, false, {1}},
        {"all above the top level", 50, {1, 2, 3, 4}, {41, 42, 43, 44}, {10, 20, 30}, false, {3}},
        // Node values 20 and 30 with levels every 10: the element is the band
        // above 20, whole.
        {"a field between two levels", 50, {1, 2, 3, 4}, {20, 30, 30, 20}, {10, 20, 30, 40}, false, {3}},
        {"a node on a level", 50, {1, 2, 3}, {20, 25, 30}, {10, 20, 30, 40}, false, {3}},
        {"four triangles round the mean", 50, {1, 2, 3, 4}, {1, 2, 3, 4}, {10, 20}, true, {1, 1, 1, 1}},
        // The band tables end at eleven: a count of 11 is used as 10.
        {"eleven contours fill as ten",
         50,
         {1, 2, 3},
         {0, 200, 100},
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110},
         false,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}},
        {"5 nodes are not painted", 50, {1, 2, 3, 4, 9}, {1, 2, 3, 4, 5}, {10}, false, {}},
        {"7 nodes are not painted", 50, {1, 5, 2, 6, 3, 7, 4}, {1, 2, 3, 4, 5, 6, 7}, {10}, false, {}},
    };
    for (const Row& r : rows) {
        Fe(1, r.type, r.nodes);
        Values(r.values);
        Levels(r.levels);
        p.ContourCentralInterp = r.central ? 1 : 0;
        const std::vector<Band> bands = Fill(1);
        std::vector<int> colours;
        double area = 0;
        for (const Band& b : bands) {
            colours.push_back(b.colour);
            area += Area(b.points);
        }
        EXPECT_EQ(colours, r.colours) << r.what;
        if (!r.colours.empty()) {
            Points outline;
            for (const int n : r.nodes) {
                outline.push_back(NodePx(n));
            }
            EXPECT_DOUBLE_EQ(area, Area(outline)) << r.what;
        }
        if (r.central) {
            for (const Band& b : bands) {
                EXPECT_EQ(b.points.size(), 3u) << r.what;
                EXPECT_EQ(Set(b.points).count({50, -50}), 1u) << r.what << ": the centre";
            }
        }
    }

    // An 8-node element with central interpolation: its mid-side nodes count
    // only in the centre's value (here 5, the mean with the sides at 9).
    Fe(1, 50, {1, 5, 2, 6, 3, 7, 4, 8});
    Values({1, 9, 1, 9, 1, 9, 1, 9});
    Levels({2, 4, 6, 8});
    p.ContourCentralInterp = 1;
    std::set<std::pair<int, int>> vertices;
    std::set<int> colours;
    for (const Band& b : Fill(1)) {
        for (const gfx::Point& q : b.points) {
            vertices.insert({q.x, q.y});
        }
        colours.insert(b.colour);
    }
    for (int side = 5; side <= 8; ++side) {
        EXPECT_EQ(vertices.count({NodePx(side).x, NodePx(side).y}), 0u) << "mid-side node " << side;
    }
    EXPECT_EQ(vertices.count({50, -50}), 1u);
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3}));
    p.ContourCentralInterp = 0;

    // A flat edge (values within the tolerance) carries no boundary: no band
    // has a vertex inside edge 1-2, though the level lies between its values.
    Fe(1, 50, {1, 2, 3});
    Values({5, 5.004f, 10});
    Levels({5.002f, 8}, 0.01f);
    double area = 0;
    for (const Band& b : Fill(1)) {
        area += Area(b.points);
        for (const gfx::Point& q : b.points) {
            EXPECT_FALSE(q.y == 0 && q.x > 0 && q.x < 100) << "a vertex inside the flat edge at " << q.x;
        }
    }
    EXPECT_DOUBLE_EQ(area, 100.0 * 100.0 / 2);
}

TEST_F(Painting, SolidsArePaintedOnTheirFacesTowardsTheViewer)
{
    const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 8; ++k) {
        Node(k + 1, 100 * xy[k % 4][0], 100 * xy[k % 4][1], float(100 * (k / 4)));
    }
    Iso(1);
    Levels({100});
    Values({1, 1, 1, 1, 1, 1, 1, 1});
    View().ViewAngleH = -1.0471f;
    View().ViewAngleV = 1.22174f;
    g.ViewCoefficients();

    // The hexahedron: one polygon for each face SolidFaceNodes marks.
    Fe(1, 70, {1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<Band> bands = Fill(1);
    int marked = 0;
    std::multiset<std::multiset<std::pair<int, int>>> drawn, expected;
    int count = 0;
    const draw::SolidFace* table = draw::SolidFaces(8, count);
    for (int f = 1; f <= count; ++f) {
        if (g.SectionOrder[std::size_t(f)] != f) {
            continue;
        }
        ++marked;
        Points face;
        for (int i = 0; i < table[f - 1].count; ++i) {
            face.push_back(NodePx(table[f - 1].corners[i]));
        }
        expected.insert(Set(face));
    }
    for (const Band& b : bands) {
        drawn.insert(Set(b.points));
    }
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(drawn, expected);

    // The deformed geometry moves the polygons, not the choice of faces:
    // the top face pushed below the bottom one still paints the same faces.
    const std::array<std::int32_t, 13> order = g.SectionOrder;
    session.ContourOnDeformed = 1;
    g.results.DeflectionScale = 2;
    g.hooks.GetNodeDisplacement = [this](std::int32_t n) {
        return std::array<float, 6>{0, 0, store.NodeZ[n] > 0 ? -100.0f : 0.0f, 0, 0, 0};
    };
    bands = Fill(1);
    EXPECT_EQ(g.SectionOrder, order);
    EXPECT_EQ(bands.size(), 3u);
    std::set<std::pair<int, int>> moved;
    for (const Band& b : bands) {
        for (const gfx::Point& q : b.points) {
            moved.insert({q.x, q.y});
        }
    }
    EXPECT_EQ(moved.count({NodePx(5).x, NodePx(5).y}), 0u);
    EXPECT_EQ(moved.count({Px(0, 0, -100).x, Px(0, 0, -100).y}), 1u);
    session.ContourOnDeformed = 0;

    // A 10-node tetrahedron is painted on its corners only.
    Node(9, 50, 50, 50);
    Node(10, 20, 20, 20);
    Fe(2, 71, {1, 2, 4, 5, 9, 9, 9, 10, 10, 10});
    Values({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    std::set<std::pair<int, int>> corners;
    for (const int n : {1, 2, 4, 5}) {
        corners.insert({NodePx(n).x, NodePx(n).y});
    }
    bands = Fill(2);
    EXPECT_FALSE(bands.empty());
    for (const Band& b : bands) {
        EXPECT_EQ(b.points.size(), 3u);
        for (const gfx::Point& q : b.points) {
            EXPECT_EQ(corners.count({q.x, q.y}), 1u);
        }
    }
}

// Random fields, and fields with every node on a level, over a mesh of
// quadrilaterals and triangles in the plane view: the bands of each element
// cover it, and every band vertex lies within it.
TEST_F(Painting, BandsCoverEveryElementExactly)
{
    constexpr int kSide = 4;
    constexpr int kStep = 120;
    auto node = [](int i, int j) { return 1 + i + (kSide + 1) * j; };
    for (int j = 0; j <= kSide; ++j) {
        for (int i = 0; i <= kSide; ++i) {
            Node(node(i, j), float(kStep * i + (j % 2) * 7), float(kStep * j + (i % 2) * 5), 0);
        }
    }
    const std::vector<float> levels = {-40, -25, -10, 0, 10, 25, 40, 55, 70};
    Levels(levels);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(-60, 90);
    std::uniform_int_distribution<int> onLevel(0, int(levels.size()) - 1);
    for (int trial = 0; trial < 40; ++trial) {
        const bool centred = trial % 4 == 3;
        p.ContourCentralInterp = centred ? 1 : 0;
        for (int e = 1; e <= kSide * kSide; ++e) {
            const int i = (e - 1) % kSide, j = (e - 1) / kSide;
            std::vector<int> nodes = {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
            if (e % 3 == 0) {
                nodes.pop_back();  // a triangle
            }
            Fe(1, 50, nodes);
            std::vector<float> v;
            for (std::size_t k = 0; k < nodes.size(); ++k) {
                v.push_back(trial % 2 == 0 ? anywhere(random) : levels[std::size_t(onLevel(random))]);
            }
            Values(v);
            Points outline;
            int xmin = 1 << 30, xmax = -(1 << 30), ymin = 1 << 30, ymax = -(1 << 30);
            for (const int n : nodes) {
                const gfx::Point q = NodePx(n);
                outline.push_back(q);
                xmin = std::min(xmin, q.x);
                xmax = std::max(xmax, q.x);
                ymin = std::min(ymin, q.y);
                ymax = std::max(ymax, q.y);
            }
            double area = 0, rounding = 0;
            for (const Band& b : Fill(1)) {
                area += Area(b.points);
                rounding += Perimeter(b.points);
                for (const gfx::Point& q : b.points) {
                    ASSERT_TRUE(q.x >= xmin && q.x <= xmax && q.y >= ymin && q.y <= ymax)
                        << "trial " << trial << " element " << e;
                }
            }
            // Each device point is within half a pixel of its place.
            EXPECT_NEAR(area, Area(outline), 0.71 * rounding) << "trial " << trial << " element " << e;
        }
    }
}

TEST_F(Painting, AFaultIsToldOncePerPassNamingTheFirstElement)
{
    Node(1, 0, 0, 0);
    Node(2, 100, 0, 0);
    Node(3, 0, 100, 0);
    Levels({5});
    Values({1, 2, 3});
    Fe(1, 50, {1, 2, 3});
    Fe(2, 50, {1, 2, 3});
    Fe(3, 50, {1, 2, 3});
    store.ElemNodes(3, 2) = 999;
    store.ElemNodes(2, 3) = 998;
    Open();
    for (int e = 1; e <= 3; ++e) {
        plot.Contours().FillElementContours(std::int16_t(e));
    }
    g.EndDraw();
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find("of element 2 "), std::string::npos) << prompter.Messages()[0];
    EXPECT_NE(prompter.Messages()[0].find("2 element(s)"), std::string::npos) << prompter.Messages()[0];
    EXPECT_EQ(canvas.OfKind("polygon").size(), 1u);
}

TEST_F(Painting, ContourLines)
{
    Node(1, 0, 0, 0);
    Node(2, 100, 0, 0);
    Node(3, 100, 100, 0);
    Node(4, 0, 100, 0);
    store.view.ContourFilled = 0;
    // A segment as drawn: from its second point to its first.
    struct Segment {
        gfx::Point from, to;
        int pen;
    };
    struct Row {
        const char* what;
        std::vector<int> nodes;
        std::vector<float> values;
        std::vector<float> levels;
        std::vector<Segment> segments;
    };
    const std::vector<Row> rows = {
        {"5, 5, 8 at 5: the edge 1-2", {1, 2, 3}, {5, 5, 8}, {5, 9}, {{NodePx(2), NodePx(1), 1}}},
        {"5, 5, 8, 2 at 5: the edge 1-2", {1, 2, 3, 4}, {5, 5, 8, 2}, {5, 9}, {{NodePx(2), NodePx(1), 1}}},
        {"a saddle: edges 1 and 2, 3 and 4",
         {1, 2, 3, 4},
         {0, 10, 0, 10},
         {5, 20},
         {{Between(2, 3, 0.5f), Between(1, 2, 0.5f), 1}, {Between(4, 1, 0.5f), Between(3, 4, 0.5f), 1}}},
        {"a corner on a level counts once",
         {1, 2, 3},
         {5, 8, 2},
         {5, 9},
         {{Between(2, 3, 0.5f), NodePx(1), 1}}},
        {"one contour draws no line", {1, 2, 3}, {0, 10, 5}, {5}, {}},
    };
    for (const Row& r : rows) {
        Fe(1, 50, r.nodes);
        Values(r.values);
        Levels(r.levels);
        Open();
        plot.Contours().DrawContourLines(1);
        g.EndDraw();
        const auto lines = canvas.OfKind("line");
        ASSERT_EQ(lines.size(), r.segments.size()) << r.what;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Segment& s = r.segments[i];
            EXPECT_EQ(lines[i].points, (Points{s.from, s.to})) << r.what;
            EXPECT_EQ(lines[i].state.pen, draw::CanvasPen(session.colours.ContourPens[std::size_t(s.pen)]))
                << r.what;
        }
    }
    // Eleven contours: the ten lines use the pens 1 to 10.
    Fe(1, 50, {1, 2, 3});
    Values({0, 110, 50});
    Levels({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120});
    Open();
    plot.Contours().DrawContourLines(1);
    g.EndDraw();
    std::set<int> pens;
    for (const auto& line : canvas.OfKind("line")) {
        for (int k = 1; k <= 10; ++k) {
            if (line.state.pen == draw::CanvasPen(session.colours.ContourPens[std::size_t(k)])) {
                pens.insert(k);
            }
        }
    }
    EXPECT_EQ(pens, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// ---- the driver and the command on the plate patch -------------------------------------------

// The generated patch (four shells and a hexahedron, a linear stress field)
// with case 1 open in the plane view, as the main program opens it.
class PlatePlot : public drawtest::DrawFixture {
protected:
    PlatePlot() : gen(results_testing::Shared({{1, "--plate"}}))
    {
        std::vector<model::MdlError> errors;
        EXPECT_EQ(model::InterpretModelFile(store, gen.ModelPath() + ".mdl", gen.folder_, prompter, &errors),
                  0);
        session.controls = shell::DesignControls();
        session.services.IniView(0);
        plot.Wire();
        session.plot.DimensionStressDivisors(store.GeomCount);
        store.AllocResultTables();
        g.ViewCommand(15);
        session.TaskMode = shell::kTaskOutputResults;
        session.services.SelectCase = [this](std::int16_t) {
            if (pick < 0) {
                session.DialogMode = -1;
                return false;
            }
            View().ViewResultCase = std::int16_t(pick);
            return true;
        };
    }

    results_testing::Generated& gen;
    int pick = -1;  // the case the selection chooses, -1 cancelled
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

TEST_F(PlatePlot, TheCommandChoosesTheCaseAndPlotsTheWholeView)
{
    ASSERT_EQ(View().ViewResultCase, -1);
    const auto& items = shell::ResultMenuItems();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [](const shell::MenuItem& m) { return m.name == "mnuFEForce(8)"; });
    ASSERT_NE(item, items.end());
    EXPECT_STREQ(item->caption, "S3-Principle");
    EXPECT_STREQ(item->menu, "mnuFEF");

    // A cancelled choice of the case leaves everything as it was.
    canvas.Clear();
    ASSERT_TRUE(shell::RunResultMenuItem(session, "mnuFEForce(0)"));
    EXPECT_EQ(View().ViewResultCase, -1);
    EXPECT_EQ(View().ViewPlotKind, 0);
    EXPECT_EQ(store.view.ResultsShown, 0);
    EXPECT_TRUE(canvas.OfKind("polygon").empty());

    pick = 1;
    store.view.ContourAutoScale = 1;
    ASSERT_TRUE(shell::RunResultMenuItem(session, "mnuFEForce(0)"));
    EXPECT_EQ(View().ViewResultCase, 1);
    EXPECT_EQ(View().ViewPlotKind, 20);
    EXPECT_EQ(store.view.ResultsShown, 2);
    EXPECT_EQ(session.plot.PlotCaption, "Sx-Direct");
    // The range pass covered every element: Sx of the top surface runs from
    // 1E6 (x = 0, y = 0) to 6E6 (x = 2, y = 2) over the shells.
    EXPECT_FLOAT_EQ(session.plot.LegendMin, 1.0e6f);
    EXPECT_FLOAT_EQ(session.plot.LegendMax, 6.0e6f);
    EXPECT_EQ(session.plot.LastPlotCaption.rfind("StressSx-Direct Top   Max =6.00 MPa (E4)", 0), 0u)
        << session.plot.LastPlotCaption;
    EXPECT_FALSE(canvas.OfKind("polygon").empty());
    EXPECT_TRUE(prompter.Messages().empty());

    // A persistent plot asks for the elements instead of redrawing.
    session.plot.PersistPlot = 1;
    store.input.SelectMode = 1;
    ASSERT_TRUE(shell::RunResultMenuItem(session, "mnuFEForce(1)"));
    EXPECT_EQ(View().ViewPlotKind, 21);
    EXPECT_EQ(session.PickAction, 70);
    EXPECT_EQ(session.SelectEntity, 2);
    session.plot.PersistPlot = 0;
}

TEST_F(PlatePlot, TheRangePassPaintsNothingAndMeetsEveryElement)
{
    View().ViewResultCase = 1;
    ASSERT_TRUE(plot.OpenCase(1));
    View().ViewPlotKind = 20;
    store.view.ResultsShown = 2;
    session.plot.ContourKind = 2;  // plate forces: the hexahedron's values are 0
    session.plot.LegendView = 0;
    canvas.Clear();
    g.results.ContourKeepRange = 1;
    g.ViewCommand(0);
    EXPECT_TRUE(canvas.OfKind("polygon").empty());
    EXPECT_TRUE(canvas.OfKind("line").size() > 0);  // the model itself
    // Mx/L = t^2/6 x 2E6 x, with t = 0.01: the largest at x = 2 (element 2),
    // 0 at x = 0 and on the hexahedron.
    EXPECT_FLOAT_EQ(g.results.ContourMin, 0);
    EXPECT_NEAR(g.results.ContourMax, 0.01f * 0.01f / 6 * 4.0e6f, 1e-3f);
    EXPECT_EQ(g.results.PlotMaxLabel, 2);
    EXPECT_EQ(session.plot.PlotCaption, "Mx/L");
}

TEST_F(PlatePlot, TheStressContourSwitchSharesItsCheckMark)
{
    session.controls.Declare(shell::kStressContourSwitch, "Stress Contour Plot Switch");
    ASSERT_TRUE(shell::RunResultMenuItem(session, shell::kStressContourSwitch));
    EXPECT_TRUE(session.controls.Checked(shell::kStressContourSwitch));
    EXPECT_EQ(g.results.BeamStressContours, 1);
    ASSERT_TRUE(shell::RunResultMenuItem(session, shell::kStressContourSwitch));
    EXPECT_FALSE(session.controls.Checked(shell::kStressContourSwitch));
    EXPECT_EQ(g.results.BeamStressContours, 0);
}

// ---- the plot program -------------------------------------------------------------------------

TEST(ContourProgram, PlotsThePlatePatchFilledAndInLines)
{
    results_testing::Generated& gen = results_testing::Shared({{1, "--plate"}});
    {
        const results_testing::Interpretation built = results_testing::InterpretModel(gen);
        ASSERT_EQ(built.status, 0) << built.message;
    }
    const std::string model = "'" + gen.ModelPath() + "' 1 --kind 20 --view xy";
    const fs::path record = gen.folder_ / "contours.txt";
    const results_testing::ProgramOutput filled = results_testing::RunProgram(
        "resplot",
        model + " --png '" + (gen.folder_ / "c.png").string() + "' --record '" + record.string() + "'",
        gen.folder_);
    ASSERT_EQ(filled.status, 0) << filled.err;
    ASSERT_FALSE(filled.Lines().empty());
    EXPECT_EQ(filled.Lines()[0].rfind("StressSx-Direct Top   Max =", 0), 0u) << filled.Lines()[0];
    EXPECT_TRUE(fs::exists(gen.folder_ / "c.png"));
    // Every band polygon is outlined in the grey pen: the pen line before
    // each polygon is grey.
    std::ifstream in(record);
    std::string line, pen;
    int polygons = 0, grey = 0;
    const std::string greyPen = "pen " + gfx::PenText(draw::CanvasPen([] {
                                    shell::ColourScheme c;
                                    shell::SetColourScheme(c, 1, shell::kScreenDevice, nullptr);
                                    return c.PenGrey;
                                }()));
    bool contourLines = false;
    while (std::getline(in, line)) {
        contourLines = contourLines || line == "contour lines";
        if (line.rfind("pen ", 0) == 0) {
            pen = line;
        } else if (line.rfind("polygon ", 0) == 0) {
            ++polygons;
            grey += pen == greyPen ? 1 : 0;
        }
    }
    EXPECT_GT(polygons, 4);
    EXPECT_EQ(grey, polygons);
    EXPECT_FALSE(contourLines);

    const results_testing::ProgramOutput lines = results_testing::RunProgram(
        "resplot", model + " --lines --record '" + record.string() + "'", gen.folder_);
    ASSERT_EQ(lines.status, 0) << lines.err;
    std::ifstream again(record);
    std::vector<std::string> after;
    contourLines = false;
    while (std::getline(again, line)) {
        if (contourLines) {
            after.push_back(line);
        }
        contourLines = contourLines || line == "contour lines";
    }
    EXPECT_TRUE(contourLines);
    EXPECT_FALSE(after.empty());
    for (const std::string& l : after) {
        EXPECT_EQ(l.rfind("line ", 0), 0u) << l;
    }
    EXPECT_EQ(results_testing::RunProgram("resplot", model + " --surface sideways", gen.folder_).status, 2);
    // Pictures to look at: the patch filled, and in lines with central interpolation.
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        for (const char* extra : {"", " --lines --central"}) {
            const fs::path png =
                fs::path(out) / (std::string("plate-contours") + (*extra ? "-lines" : "") + ".png");
            EXPECT_EQ(results_testing::RunProgram("resplot", model + extra + " --png '" + png.string() + "'",
                                                  gen.folder_)
                          .status,
                      0);
        }
    }
}

// The record of a contour plot is the picture's one pass: a plot whose range
// is met as it is drawn is drawn twice over, and the record holds the pass
// the picture shows (one clearing of the whole surface, each label once),
// followed by the legend box where the picture shows it, with its heading
// and levels as drawn.
TEST(ContourProgram, TheRecordIsThePassThePictureShowsWithItsLegend)
{
    struct Row {
        const char* fixture;
        const char* options;
        const char* heading;
    };
    const Row rows[] = {
        {"--plate", " 1 --kind 20 --view xy --size 285x600", "Sx-Direct"},
        {"--random 21 --members 7",
         " 1 --kind 3 --item 2 --beam-contours --magnitudes --view xy --size 285x600", "Bending Stress"}};
    for (const Row& row : rows) {
        results_testing::Generated gen({{1, row.fixture}});
        ASSERT_EQ(gen.status, 0) << row.fixture;
        const results_testing::Interpretation built = results_testing::InterpretModel(gen);
        ASSERT_EQ(built.status, 0) << built.message;
        const fs::path record = gen.folder_ / "record.txt";
        const results_testing::ProgramOutput run = results_testing::RunProgram(
            "resplot", "'" + gen.ModelPath() + "'" + row.options + " --record '" + record.string() + "'",
            gen.folder_);
        ASSERT_EQ(run.status, 0) << row.fixture << ": " << run.err;
        std::ifstream in(record);
        std::string line;
        int clearings = 0;
        bool legend = false, heading = false;
        std::multiset<std::string> labels;
        while (std::getline(in, line)) {
            if (line.rfind("fillrect 0,0 285,600", 0) == 0) {
                ++clearings;
            }
            if (line.rfind("legend 0,", 0) == 0) {
                legend = true;
            } else if (legend && line.find("\"" + std::string(row.heading)) != std::string::npos) {
                heading = true;
            } else if (!legend && line.rfind("text ", 0) == 0 && line.find(" MPa\"") != std::string::npos) {
                labels.insert(line);
            }
        }
        EXPECT_EQ(clearings, 1) << row.fixture << ": the record holds more than the picture's pass";
        EXPECT_TRUE(legend && heading) << row.fixture << ": no legend box headed " << row.heading;
        for (const std::string& l : labels) {
            EXPECT_EQ(labels.count(l), 1u) << row.fixture << ": " << l << " recorded twice";
        }
    }
}

}  // namespace
