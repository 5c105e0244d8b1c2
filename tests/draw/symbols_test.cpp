// Symbols on the recorder: arrow and stroke geometry, element outlines, the
// local axes of couples, couple and ground-support symbols, restraints and
// the axes triads.
#include <cmath>

#include "app/model/store/coord_systems.h"
#include "draw_fixture.h"

namespace drawtest {
namespace {

using Strings = std::vector<std::string>;

class Symbols : public DrawFixture {
protected:
    void SetUp() override
    {
        Node(1, 0, 0, 0);
        ShowAll();
        PlaneXY(30);
    }
    static std::string LineText(gfx::Point a, gfx::Point b)
    {
        return "line " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) + "," +
               std::to_string(b.y);
    }
    // The three sides of a head triangle: barb 1 to tip, barb 2 to barb 1,
    // barb 2 to tip.
    static Strings Triangle(gfx::Point tip, gfx::Point b1, gfx::Point b2)
    {
        return {LineText(b1, tip), LineText(b2, b1), LineText(b2, tip)};
    }
    // A coupled store state of a couple property: type and six stiffnesses.
    void Spring(int p, int type, std::array<float, 6> k)
    {
        store.StabFlag[p] = std::int16_t(type);
        for (int j = 1; j <= 6; ++j) {
            store.StabStiff(j, p) = k[std::size_t(j - 1)];
        }
    }
    static double Length(const gfx::Recorder::Entry& e)
    {
        return std::hypot(double(e.points[1].x - e.points[0].x), double(e.points[1].y - e.points[0].y));
    }
};

// ---- arrows, strokes and outlines ---------------------------------------------

TEST_F(Symbols, ArrowGeometry)
{
    // At 30 pixels a unit a head of length 1 is 30 pixels with barbs 10 aside;
    // the second plane's barbs lie on the axis in this view.
    struct Row {
        const char* what;
        std::int32_t shaft, axis, heads;
        float size, pct;
        std::int16_t transform;
        Strings lines;
    };
    const gfx::Point o{0, 0};
    auto head = [](gfx::Point tip, gfx::Point b1, gfx::Point b2, gfx::Point back) {
        Strings s = Triangle(tip, b1, b2);
        const Strings t = Triangle(tip, back, back);
        s.insert(s.end(), t.begin(), t.end());
        return s;
    };
    auto join = [](std::initializer_list<Strings> parts) {
        Strings out;
        for (const Strings& p : parts) {
            out.insert(out.end(), p.begin(), p.end());
        }
        return out;
    };
    const Row rows[] = {
        {"one head along x with its shaft", 1, 1, 1, 1, 100, 0,
         join({head(o, {-30, -10}, {-30, 10}, {-30, 0}), {LineText(o, {-90, 0})}})},
        {"one head along y", 0, 2, 1, 1, 100, 0, head(o, {-10, 30}, {10, 30}, {0, 30})},
        {"two heads, each 0.75 long, the second tip at the first one's base", 1, 1, 2, 4.0f / 3, 100, 0,
         join({head(o, {-30, -10}, {-30, 10}, {-30, 0}),
               {LineText(o, {-90, 0})},
               head({-30, 0}, {-60, -10}, {-60, 10}, {-60, 0}),
               {LineText({-30, 0}, {-90, 0})}})},
        {"a negative size mirrored through the point", 1, 1, 1, -1, 100, 0,
         join({head(o, {30, 10}, {30, -10}, {30, 0}), {LineText(o, {90, 0})}})},
        {"ArrowSizePct 200 doubles head and shaft", 1, 1, 1, 1, 200, 0,
         join({head(o, {-60, -20}, {-60, 20}, {-60, 0}), {LineText(o, {-180, 0})}})},
        {"a local transform by the identity is none", 1, 1, 1, 1, 100, 1,
         join({head(o, {-30, -10}, {-30, 10}, {-30, 0}), {LineText(o, {-90, 0})}})},
    };
    g.axes.DirCosMatrix.Clear();
    for (int i = 1; i <= 3; ++i) {
        g.axes.DirCosMatrix(i, i) = 1;
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store.view.ArrowSizePct = r.pct;
        Open();
        g.DrawArrow(r.shaft, r.axis, r.heads, r.size, 0, 0, 0, r.transform);
        g.EndDraw();
        EXPECT_EQ(Lines("line"), r.lines);
    }
    // The registers the load display relies on after an arrow with a shaft.
    EXPECT_EQ(g.PixelX2, 0);
    EXPECT_EQ(g.PixelX1, -90);
    EXPECT_FLOAT_EQ(g.End1PointP1, -3);
    // The model's own nodes are untouched; the shape lives above NodeCount.
    EXPECT_FLOAT_EQ(store.NodeX[1], 0);
    EXPECT_EQ(store.ElemNodes(1, 0), store.NodeCount + 1);
}

TEST_F(Symbols, AxisStrokesAndOutlines)
{
    g.axes.DirCosMatrix.Clear();
    for (int i = 1; i <= 3; ++i) {
        g.axes.DirCosMatrix(i, i) = 1;
    }
    Open();
    g.DrawAxisStroke(1, 1, 0, 0, 0, 0);
    g.DrawAxisStroke(2, 1, 0, 0, 0, 0.5f);
    g.DrawAxisStroke(4, 1, 0, 0, 0, -1);
    store.view.ArrowSizePct = 200;
    g.DrawAxisStroke(1, 1, 0, 0, 0, 0);
    g.EndDraw();
    EXPECT_EQ(Lines("line"),
              (Strings{"line -30,0 30,0", "line 15,30 15,-30", "line 30,30 -30,30", "line -60,0 60,0"}));

    // Three nodes: a triangle of three sides; an 8-node box: twelve edges.
    for (int n = 2; n <= 8; ++n) {
        Node(n, float(n % 2), float((n / 2) % 2), float(n / 4));
    }
    store.ElemType[1] = 50;
    store.ElemNodeCount[1] = 3;
    store.ElemType[2] = 70;
    store.ElemNodeCount[2] = 8;
    for (int k = 1; k <= 8; ++k) {
        store.ElemNodes(k, 1) = std::int16_t(k);
        store.ElemNodes(k, 2) = std::int16_t(k);
    }
    Open();
    g.DrawElementOutline(1);
    EXPECT_EQ(canvas.OfKind("line").size(), 3u);
    canvas.Clear();
    g.DrawElementOutline(2);
    EXPECT_EQ(canvas.OfKind("line").size(), 12u);
    g.EndDraw();
}

// ---- local axes of couples -------------------------------------------------------

TEST_F(Symbols, CoupleAxes)
{
    auto row = [&](int i) { return g.axes.DirCosMatrix.Row(i); };
    auto near = [](model::Vec3 a, model::Vec3 b) {
        return std::fabs(a.X - b.X) < 1E-6f && std::fabs(a.Y - b.Y) < 1E-6f && std::fabs(a.Z - b.Z) < 1E-6f;
    };
    // A vertical couple from the lower to the upper node at rotation 0.
    Node(2, 0, 3, 0);
    Couple(1, 1, 2);
    ASSERT_TRUE(g.ElementLocalAxes(1));
    EXPECT_TRUE(near(row(1), {0, 1, 0}));
    EXPECT_TRUE(near(row(2), {-1, 0, 0}));
    EXPECT_TRUE(near(row(3), {0, 0, 1}));

    // Random couples: orthonormal, right-handed, local y upward at rotation 0.
    std::srand(7);
    auto rnd = [] { return float(std::rand() % 2001 - 1000) / 100.0f; };
    for (int i = 0; i < 50; ++i) {
        Node(2, rnd(), rnd(), rnd());
        Node(3, rnd(), rnd(), rnd());
        Couple(2, 2, 3);
        ASSERT_TRUE(g.ElementLocalAxes(2));
        const model::Vec3 x = row(1), y = row(2), z = row(3);
        auto dot = [](model::Vec3 a, model::Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; };
        EXPECT_NEAR(dot(x, x), 1, 1E-5);
        EXPECT_NEAR(dot(y, y), 1, 1E-5);
        EXPECT_NEAR(dot(x, y), 0, 1E-5);
        const model::Vec3 cross{x.Y * y.Z - x.Z * y.Y, x.Z * y.X - x.X * y.Z, x.X * y.Y - x.Y * y.X};
        EXPECT_TRUE(std::fabs(cross.X - z.X) < 1E-5f && std::fabs(cross.Y - z.Y) < 1E-5f &&
                    std::fabs(cross.Z - z.Z) < 1E-5f);
        EXPECT_GE(y.Y, 0);
    }

    // A couple to ground (both labels equal, or a second label of 0): global axes.
    for (const int second : {2, 0}) {
        Couple(3, 2, second);
        store.CoupleRot[3] = 40;
        ASSERT_TRUE(g.ElementLocalAxes(3));
        EXPECT_TRUE(near(row(1), {1, 0, 0}) && near(row(2), {0, 1, 0}) && near(row(3), {0, 0, 1}));
    }

    // Coincident nodes: local x = global X turned by the rotation.
    Node(4, 0, 0, 0);
    Couple(4, 1, 4);
    store.CoupleRot[4] = 30;
    ASSERT_TRUE(g.ElementLocalAxes(4));
    const float c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    EXPECT_TRUE(near(row(1), {1, 0, 0}));
    EXPECT_TRUE(near(row(2), {0, c, s}));
    EXPECT_TRUE(near(row(3), {0, -s, c}));

    // A system wins over a reference element.
    Node(5, 0, 0, 4);
    Element(1, 1, 5);  // along Z
    store.CoordSysTable(7, 9) = 1;
    store.CoordSysTable(7, 6) = 90;
    model::AxisWork want;
    model::CsysAxes(store, want, 7);
    Couple(5, 2, 3);
    store.CoupleF1[5] = 1;
    ASSERT_TRUE(g.ElementLocalAxes(5));
    EXPECT_TRUE(near(row(1), {0, 0, 1}));  // the element's axes
    store.CoupleF2[5] = 7;
    ASSERT_TRUE(g.ElementLocalAxes(5));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(near(row(i), want.AxisMatrix.Row(i)));
    }
    // A system or reference element beyond the tables: no axes.
    store.CoupleF2[5] = 21;
    EXPECT_FALSE(g.ElementLocalAxes(5));
    store.CoupleF2[5] = 0;
    store.CoupleF1[5] = 999;
    EXPECT_FALSE(g.ElementLocalAxes(5));
}

// ---- couple and ground-support symbols ---------------------------------------------

TEST_F(Symbols, CoupleSymbolStrokesBySpringType)
{
    Iso(10);
    Node(2, 2, 0, 0);
    Couple(1, 1, 2);  // along X: local axes = global axes
    const float u = 2.0f / 10;
    const model::Vec3 m{1, 0, 0};
    // Stroke lengths in symbol units, in drawing order: x 8, y 8, x 6, y 6, z 8, z 6.
    struct Row {
        int type;
        std::array<float, 6> stiff;
        std::array<int, 6> units;
    };
    const Row rows[] = {
        {4, {1, 1, 1, 1, 1, 1}, {8, 8, 6, 6, 8, 6}},  {10, {1, 1, 1, 1, 1, 1}, {8, 0, 0, 0, 0, 0}},
        {11, {1, 1, 1, 1, 1, 1}, {8, 0, 0, 0, 0, 0}}, {12, {1, 1, 1, 1, 1, 1}, {8, 0, 0, 0, 0, 0}},
        {20, {1, 1, 1, 1, 1, 1}, {8, 8, 6, 6, 8, 6}}, {4, {0, 0, 5, 0, 0, 0}, {0, 0, 0, 0, 8, 0}},
    };
    const int axisOf[6] = {0, 1, 0, 1, 2, 2};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        Spring(1, r.type, r.stiff);
        Open();
        std::int16_t visible = 1;
        g.DrawCoupleSymbol(1, visible);
        g.EndDraw();
        const auto lines = canvas.OfKind("line");
        ASSERT_EQ(lines.size(), 6u);
        const gfx::Point pm = Px(m.X, m.Y, m.Z);
        for (int k = 0; k < 6; ++k) {
            std::array<float, 3> e{m.X, m.Y, m.Z};
            e[std::size_t(axisOf[k])] += float(r.units[std::size_t(k)]) * u;
            EXPECT_EQ(lines[std::size_t(k)].line, LineText(pm, Px(e[0], e[1], e[2]))) << k;
        }
        // The square at the mid-point, then one square per stroke end.
        EXPECT_EQ(canvas.OfKind("rectangle").size(), 7u);
    }

    // Outside the active group: grey z strokes, Visible 0 and no arrows.
    Spring(1, 4, {1, 1, 1, 1, 1, 1});
    View().LocalRotationDisplay = 1;
    session.viewShared.ActEGroup[0] = 5;
    store.CoupleGroup[1] = 3;
    Open();
    std::int16_t visible = 1;
    g.DrawCoupleSymbol(1, visible);
    g.EndDraw();
    auto lines = canvas.OfKind("line");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(lines[4].state.pen, draw::CanvasPen(session.colours.PenGrey));
    EXPECT_EQ(lines[5].state.pen, draw::CanvasPen(session.colours.PenGrey));
    // In the group the stiffness arrows follow: 4 rotations of two heads and 2
    // translations of one head in the red and symbol pens.
    store.CoupleGroup[1] = 5;
    Open();
    visible = 1;
    g.DrawCoupleSymbol(1, visible);
    g.EndDraw();
    lines = canvas.OfKind("line");
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(lines.size(), 6u + 6u * (1 + 2 + 2 + 1 + 2 + 1));
    EXPECT_EQ(lines[6].state.pen, draw::CanvasPen(session.colours.PenRed));
    EXPECT_EQ(lines.back().state.pen, draw::CanvasPen(session.colours.PenSymbol));

    // A property beyond the table: nothing, and the caller goes on.
    store.CoupleProp[1] = 999;
    Open();
    g.DrawCoupleSymbol(1, visible);
    g.EndDraw();
    EXPECT_TRUE(canvas.OfKind("line").empty());
}

TEST_F(Symbols, GroundSupportOfATypeSevenMember)
{
    PlaneXY(10);
    Node(2, 4, 0, 0);
    Element(1, 1, 2);
    store.BeamType[1] = 7;
    store.ElemCon[1] = 1;
    store.IntConstTab(1, 1) = 2;  // spring property 2
    Spring(2, 1, {5, 0, 0, 0, 0, 0});
    // One spring: a stroke along local y (= global Y here) and the two of no
    // length, then two ground lines along the member at local y = -r and -2r
    // (r = 8u / 5 = 0.32).
    Open();
    g.DrawGroundSupportSymbol(1);
    g.EndDraw();
    EXPECT_EQ(Lines("line"), (Strings{"line 20,0 20,-16", "line 20,0 20,0", "line 20,0 20,0", "line 36,3 4,3",
                                      "line 36,6 4,6"}));
    EXPECT_EQ(canvas.OfKind("line")[0].state.pen, draw::CanvasPen(session.colours.PenLocalAxes));

    // With a system in the constant set: the stroke along the system's x axis.
    store.CoordSysTable(8, 9) = 1;
    store.CoordSysTable(8, 4) = 90;
    store.IntConstTab(0, 1) = 8;
    model::AxisWork sys;
    model::CsysAxes(store, sys, 8);
    const model::Vec3 x = sys.AxisMatrix.Row(1);
    Open();
    g.DrawGroundSupportSymbol(1);
    const gfx::Point end = Px(2 + 1.6f * x.X, 1.6f * x.Y, 1.6f * x.Z);
    g.EndDraw();
    const auto lines = canvas.OfKind("line");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].line, LineText({20, 0}, end));

    // Three springs (type 0): three strokes, no ground lines; a system beyond
    // the table: no symbol.
    store.IntConstTab(0, 1) = 0;
    Spring(2, 0, {1, 1, 1, 0, 0, 0});
    Open();
    g.DrawGroundSupportSymbol(1);
    EXPECT_EQ(Lines("line"), (Strings{"line 20,0 36,0", "line 20,0 20,-16", "line 20,0 20,0"}));
    canvas.Clear();
    store.IntConstTab(0, 1) = 21;
    g.DrawGroundSupportSymbol(1);
    g.EndDraw();
    EXPECT_TRUE(canvas.OfKind("line").empty());
}

// ---- restraints ---------------------------------------------------------------------

TEST_F(Symbols, RestraintsDrawOrderPensAndSkips)
{
    Iso(10);
    Node(2, 3, 0, 0);
    View().NodeTo = 2;
    store.RestCount = 2;
    store.RestNode[1] = 1;
    store.RestNode[2] = 2;
    for (int d = 1; d <= 6; ++d) {
        store.RestCodes(d, 1) = 1;
        store.RestCodes(d, 2) = d % 2 == 0 ? 2 : 0;  // never exactly 1: square only
    }
    int reactions = 0;
    g.hooks.DrawReactionVectors = [&](std::int16_t) { ++reactions; };
    Open();
    g.DrawRestraints(0);
    const auto lines = canvas.OfKind("line");
    // Node 1: the zero-length line, 3 double heads (12 lines each) in the red
    // pen, 3 single heads (6 lines each) in the symbol pen; node 2: its line only.
    ASSERT_EQ(lines.size(), 1u + 36u + 18u + 1u);
    EXPECT_EQ(canvas.OfKind("rectangle").size(), 2u);
    const float size = 8 * 2 / 10.0f;
    // Each head's barb-to-barb side lies b behind the tip along its axis:
    // RX, RY, RZ, X, Y, Z in this order.
    const int firstOf[6] = {1, 13, 25, 37, 43, 49};
    for (int k = 0; k < 6; ++k) {
        const float b = k < 3 ? 0.75f * size : size;
        std::array<float, 3> back{0, 0, 0};
        back[std::size_t(k % 3)] = -b;
        const gfx::Point want = Px(back[0], back[1], back[2]);
        const gfx::Recorder::Entry& side = lines[std::size_t(firstOf[k] + 1)];
        EXPECT_NEAR((side.points[0].x + side.points[1].x) / 2.0, want.x, 1) << k;
        EXPECT_NEAR((side.points[0].y + side.points[1].y) / 2.0, want.y, 1) << k;
        EXPECT_EQ(side.state.pen,
                  draw::CanvasPen(k < 3 ? session.colours.PenRed : session.colours.PenSymbol));
    }
    EXPECT_EQ(reactions, 0);  // no result case shown

    // The reaction vectors only for plot kind 12 with a case.
    struct Row {
        std::int16_t resultCase, kind;
        int calls;
    };
    for (const Row& r : {Row{0, 12, 2}, Row{-1, 12, 0}, Row{0, 11, 0}}) {
        reactions = 0;
        View().ViewResultCase = r.resultCase;
        View().ViewPlotKind = r.kind;
        g.DrawRestraints(0);
        EXPECT_EQ(reactions, r.calls);
    }

    // A hidden node, a node beyond the view's range and a node beyond the
    // arrays draw nothing.
    View().ViewResultCase = -1;
    store.NodeVisible[1] = 0;
    View().NodeTo = 1;
    store.RestCount = 3;
    store.RestNode[3] = 30000;
    canvas.Clear();
    g.DrawRestraints(0);
    EXPECT_TRUE(canvas.OfKind("line").empty());
    EXPECT_TRUE(canvas.OfKind("rectangle").empty());

    // No records: the pass stays as it was.
    store.RestCount = 0;
    const gfx::Canvas::State before = canvas.Current();
    canvas.Clear();
    g.DrawRestraints(0);
    EXPECT_TRUE(canvas.Entries().empty());
    EXPECT_EQ(canvas.Current().pen, before.pen);
    g.EndDraw();

    // One record in a pass of its own.
    store.NodeVisible[1] = 1;
    View().NodeTo = 2;
    store.RestCount = 1;
    canvas.Clear();
    g.DrawRestraints(1);
    EXPECT_EQ(canvas.OfKind("line").size(), 55u);
    EXPECT_EQ(canvas.SavedLevels(), 0);
}

// ---- triads -----------------------------------------------------------------------

TEST_F(Symbols, TriadPositionsRestoresAndTheClipAfter)
{
    Node(2, 10, 10, 0);
    ShowAll();
    View().ViewAngleH = -kPi / 2;
    View().ViewAngleV = kPi / 2;
    View().ViewXMin = -5;
    View().ViewXMax = 15;
    View().ViewYMin = -5;
    View().ViewYMax = 15;
    View().OrientTriadDisplay = 1;
    g.ViewCoefficients();
    g.DrawTarget = &canvas;
    g.SetViewScale();
    const views::ViewRecord& v = View();
    // A user system is active and perspective is on; the orientation triad
    // still shows the global axes, and both come back.
    store.CoordSysTable(6, 9) = 1;
    store.CoordSysTable(6, 6) = 30;
    store.input.ActCsys = 6;
    store.view.PerspectiveOn = 1;
    store.view.FocalDistance = 100;

    struct Row {
        const char* what;
        std::int16_t target;
        std::uint8_t orientation;
        gfx::Point origin;
        int length;  // of the X axis, pixels
    };
    const int u = 2;
    const Row rows[] = {
        {"screen corner", 1, 2, {v.PlotLeft + 20 * u, -v.PlotBottom - 25 * u}, 15 * u},
        {"portrait print",
         0,
         1,
         {draw::RoundHalfEven(v.PlotLeft + 2.2 * 17 * u), draw::RoundHalfEven(-v.PlotBottom - 2.7 * 17 * u)},
         10 * u},
        {"landscape print",
         0,
         2,
         {draw::RoundHalfEven(v.PlotLeft + 1.7 * 17 * u), draw::RoundHalfEven(-v.PlotBottom - 1.5 * 17 * u)},
         12 * u},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g.PrinterOrientation = r.orientation;
        Open();
        const gfx::Canvas::Clip clipBefore = canvas.Current().clip;
        g.DrawAxesTriad(3, r.target);
        const auto lines = canvas.OfKind("line");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].points[0], r.origin);
        EXPECT_EQ(lines[0].points[1], (gfx::Point{r.origin.x + r.length, r.origin.y}));
        EXPECT_EQ(lines[1].points[1], (gfx::Point{r.origin.x, r.origin.y - r.length}));
        const auto texts = canvas.OfKind("text");
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].text + texts[1].text + texts[2].text, "XYZ");
        if (r.target == 1) {
            // The corner triad is clipped to its 40-unit square while drawn.
            EXPECT_TRUE(lines[0].state.clip.active);
            EXPECT_EQ(lines[2].state.pen, draw::CanvasPen(session.colours.PenAccent));
            EXPECT_EQ(texts[0].state.textColour, gfx::Colour(session.colours.AxisLabelColour & 0xFFFFFF));
        } else {
            EXPECT_EQ(lines[2].state.pen, draw::CanvasPen(session.colours.PenLightBlue));
            EXPECT_EQ(texts[2].state.textColour, gfx::kBlack);
        }
        // A later text of the pass is clipped by the pass's own region.
        const gfx::Canvas::Clip after = canvas.Current().clip;
        EXPECT_EQ(after.active, clipBefore.active);
        EXPECT_EQ(after.base, clipBefore.base);
        EXPECT_EQ(after.excluded, clipBefore.excluded);
        g.EndDraw();
        EXPECT_EQ(store.input.ActCsys, 6);
        EXPECT_EQ(store.view.PerspectiveOn, 1);
    }
    // Mode 1: the active system's triad at its origin, along its own axes.
    g.PrinterOrientation = 2;
    store.view.PerspectiveOn = 0;
    Open();
    g.DrawAxesTriad(1, 1);
    g.EndDraw();
    const auto lines = canvas.OfKind("line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points[0], Px(0, 0, 0));
    float c1 = 30.0f / View().ViewScale, c2 = 0, c3 = 0;
    model::Vec3 end;
    model::CoordToGlobal(store, -6, c1, c2, c3, end.X, end.Y, end.Z);
    EXPECT_EQ(lines[0].points[1], Px(end.X, end.Y, end.Z));
}

}  // namespace
}  // namespace drawtest
