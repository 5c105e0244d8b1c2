// Rendered sections, bends and fittings on the recorder.
#include <cmath>
#include <set>

#include "app/model/store/pipe_params.h"
#include "common/model_names.h"
#include "draw_fixture.h"
#include "tests/common/temp_folder.h"

namespace drawtest {
namespace {

using Points = std::vector<gfx::Point>;

class Sections : public DrawFixture {
protected:
    void SetUp() override
    {
        Node(1, 0, 0, 0);
        Node(2, 4, 0, 0);
        Element(1, 1, 2);
        ShowAll();
        Iso(50);
        // An I section 0.2 deep and 0.1 wide: SP1..SP4 at the flange tips.
        const float sp[4][2] = {{0.1f, 0.05f}, {0.1f, -0.05f}, {-0.1f, -0.05f}, {-0.1f, 0.05f}};
        for (int c = 1; c <= 2; ++c) {
            for (int k = 1; k <= 4; ++k) {
                store.GeomStressPtY(k, c) = float(c) * sp[k - 1][0];
                store.GeomStressPtZ(k, c) = float(c) * sp[k - 1][1];
            }
        }
    }
    std::set<std::pair<int, int>> Vertices() const
    {
        std::set<std::pair<int, int>> out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind("polygon")) {
            for (const gfx::Point& p : e.points) {
                out.insert({p.x, p.y});
            }
        }
        return out;
    }
    bool HasVertex(gfx::Point p) const
    {
        for (const auto& v : Vertices()) {
            if (std::abs(v.first - p.x) <= 1 && std::abs(v.second - p.y) <= 1) {
                return true;
            }
        }
        return false;
    }
    void Render()
    {
        Open();
        g.RenderBeamSection(1);
        g.EndDraw();
    }
};

TEST_F(Sections, OutlinesAndSideFacesPerLetter)
{
    struct Row {
        char letter;
        std::size_t faces, vertices;  // the "1" repeats SP3, so one point less per end
    };
    const Row rows[] = {{'I', 3, 12}, {'1', 3, 10}, {'B', 4, 8}, {'C', 3, 8},
                        {'T', 2, 8},  {'A', 2, 6},  {'X', 0, 0}, {' ', 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.letter);
        store.GeomShape[1] = std::uint8_t(r.letter);
        Render();
        EXPECT_EQ(canvas.OfKind("polygon").size(), r.faces);
        EXPECT_EQ(Vertices().size(), r.vertices);
        for (const auto& p : canvas.OfKind("polygon")) {
            EXPECT_EQ(p.points.size(), 4u);
            EXPECT_EQ(p.state.pen, draw::CanvasPen(session.colours.PenGrey));
        }
        // Side faces farthest first.
        for (std::size_t i = 2; i <= r.faces; ++i) {
            EXPECT_GE(g.FaceDepth[std::size_t(g.SectionOrder[i - 1])],
                      g.FaceDepth[std::size_t(g.SectionOrder[i])]);
        }
    }
    // The channel leaves the side SP1-SP2 open.
    store.GeomShape[1] = 'C';
    Render();
    const gfx::Point sp1 = Px(0, 0.1f, 0.05f), sp2 = Px(0, 0.1f, -0.05f);
    for (const auto& p : canvas.OfKind("polygon")) {
        const bool has1 = std::count(p.points.begin(), p.points.end(), sp1) > 0;
        const bool has2 = std::count(p.points.begin(), p.points.end(), sp2) > 0;
        EXPECT_FALSE(has1 && has2);
    }

    // A tube: twelve sides whatever the letter, and the letter becomes "P".
    store.GeomShape[1] = 'I';
    store.GeomOD[1] = 0.4f;
    Render();
    EXPECT_EQ(canvas.OfKind("polygon").size(), 12u);
    EXPECT_EQ(Vertices().size(), 24u);
    EXPECT_EQ(store.GeomShape[1], 'P');
    EXPECT_TRUE(HasVertex(Px(0, 0, 0.2f)));  // t = 0: z = r

    // A taper takes end 2 from |ElemTaper|.
    store.GeomOD[2] = 0.8f;
    store.ElemTaper[1] = -2;
    Render();
    EXPECT_TRUE(HasVertex(Px(4, 0, 0.4f)));
    EXPECT_TRUE(HasVertex(Px(0, 0, 0.2f)));
    store.ElemTaper[1] = 0;

    // A vertical member uses the vertical rows: at rotation 0 local y is -X.
    store.NodeX[2] = 0;
    store.NodeY[2] = 4;
    Render();
    EXPECT_TRUE(HasVertex(Px(-0.2f, 0, 0)));  // t = pi/2: y = r

    // No length, or a negative property code: nothing.
    store.NodeY[2] = 0;
    Render();
    EXPECT_TRUE(canvas.OfKind("polygon").empty());
    store.NodeX[2] = 4;
    store.ElemGeom[1] = -1;
    Render();
    EXPECT_TRUE(canvas.OfKind("polygon").empty());
}

// ---- bends ------------------------------------------------------------------------------

class Bends : public Sections {
protected:
    // The seven arc points of the last bend drawn: the base, then the end of each chord.
    Points ArcPoints()
    {
        const auto lines = canvas.OfKind("line");
        Points out;
        if (lines.size() != 7) {
            ADD_FAILURE() << lines.size() << " lines";
            return out;
        }
        out.push_back(lines[1].points[1]);
        for (std::size_t i = 1; i < 7; ++i) {
            out.push_back(lines[i].points[0]);
        }
        return out;
    }
    Points Bend(int type, float radius)
    {
        store.BeamType[1] = std::int16_t(type);
        store.ElemBendRadius[1] = radius;
        Open();
        g.DrawBendArcs(1, session.colours.PenSymbol);
        g.EndDraw();
        return ArcPoints();
    }
    static double Dist(gfx::Point a, double x, double y) { return std::hypot(a.x - x, a.y - y); }
};

TEST_F(Bends, ArcsAboutTheBendCentre)
{
    PlaneXY(20);
    // L = 4 < 2R = 6: seven points on radius R about the centre, from one chord end to the other.
    const Points arc = Bend(3, 3);
    ASSERT_EQ(arc.size(), 7u);
    EXPECT_EQ(canvas.OfKind("line")[0].state.pen, draw::CanvasPen(session.colours.PenBackgroundDot));
    const double d = std::sqrt(9.0 - 4.0);
    const double cy = arc[3].y > 0 ? -d * 20 : d * 20;  // the centre lies across from the apex
    for (const gfx::Point& p : arc) {
        EXPECT_NEAR(Dist(p, 40, cy), 60, 1.5);
    }
    const std::set<std::pair<int, int>> ends = {{arc.front().x, arc.front().y}, {arc.back().x, arc.back().y}};
    EXPECT_EQ(ends, (std::set<std::pair<int, int>>{{0, 0}, {80, 0}}));
    EXPECT_FLOAT_EQ(g.ArcRadius, 3);

    // Types 2 and 3 bulge to opposite sides.
    const Points other = Bend(2, 3);
    ASSERT_EQ(other.size(), 7u);
    EXPECT_LT(double(arc[3].y) * double(other[3].y), 0);

    // L >= 2R: the half circle of radius R about the chord's middle, joined to the base.
    const Points half = Bend(3, 1);
    ASSERT_EQ(half.size(), 7u);
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_NEAR(Dist(half[i], 40, 0), 20, 1.5);
    }
    // R = 0: a straight line from the base to the chord's middle.
    const Points flat = Bend(3, 0);
    ASSERT_EQ(flat.size(), 7u);
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_EQ(flat[i], (gfx::Point{40, 0}));
    }
    // Deflected and mode shapes draw no bend.
    for (const std::int16_t kind : {std::int16_t(8), std::int16_t(10)}) {
        View().ViewPlotKind = kind;
        Open();
        g.DrawBendArcs(1, session.colours.PenSymbol);
        g.EndDraw();
        EXPECT_TRUE(canvas.OfKind("line").empty());
    }
    View().ViewPlotKind = 0;
    // A bend of no length draws its chord and nothing more.
    store.NodeX[2] = 0;
    Open();
    g.DrawBendArcs(1, session.colours.PenSymbol);
    g.EndDraw();
    EXPECT_EQ(canvas.OfKind("line").size(), 1u);
}

TEST_F(Bends, TheArcStartsAtTheFartherEnd)
{
    Iso(20);
    for (int side = 0; side < 2; ++side) {
        if (side == 1) {
            View().ViewAngleH += kPi;
            g.ViewCoefficients();
        }
        const model::Vec3 grad{g.DepthCoef1, g.DepthCoef3, -g.DepthCoef2};
        const Points arc = Bend(3, 3);
        ASSERT_EQ(arc.size(), 7u);
        const float along = 4 * grad.X;  // depth of node 2 less that of node 1
        const gfx::Point farther = along > 0 ? Px(4, 0, 0) : Px(0, 0, 0);
        EXPECT_EQ(arc.front(), farther) << side;
    }
}

// ---- fittings ---------------------------------------------------------------------------

class Fittings : public Sections {
protected:
    void SetUp() override
    {
        Sections::SetUp();
        PlaneXY(10);
        store.NodeX[2] = 10;
        store.ModelPath = (folder / "pipe").string();
    }
    void Record(int e, std::int16_t end)
    {
        common::RecordFile f = model::OpenPipeParamFile(
            common::ModelFile(store.ModelPath, model::kPipeParamExt), common::OpenMode::ReadWrite);
        model::PipeParamRecord r;
        r.Type = store.ElemHasPipeParams[e];
        r.End = end;
        model::WritePipeParams(f, e, r);
    }
    void Draw(int code)
    {
        store.ElemHasPipeParams[1] = std::int16_t(code);
        Open();
        g.PixelX1 = 0;
        g.PixelY1 = 0;
        g.PixelX2 = 100;
        g.PixelY2 = 0;
        g.DrawPipeFittings(1, 2, 1);
        g.EndDraw();
    }
    testing_support::TempFolder folder;
};

TEST_F(Fittings, StrokesCrossesAndTheValve)
{
    // The valve: a bow tie spanning 0.9 L whatever the arrow size.
    for (const float pct : {100.0f, 200.0f, 37.0f}) {
        store.view.ArrowSizePct = pct;
        Draw(19);
        int lo = 1000, hi = -1000;
        for (const auto& l : canvas.OfKind("line")) {
            for (const gfx::Point& p : l.points) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
            }
        }
        EXPECT_EQ(canvas.OfKind("line").size(), 12u);
        EXPECT_EQ(lo, 5) << pct;
        EXPECT_EQ(hi, 95) << pct;
    }
    store.view.ArrowSizePct = 100;

    // A missing pipe parameter file leaves the fitting unmarked.
    Draw(6);
    EXPECT_TRUE(canvas.OfKind("line").empty());

    struct Row {
        const char* what;
        int code;
        std::int16_t end;
        float od;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"a tee wider than 0.3 L: 0.45 L at end 1", 6, 1, 4, {"line 0,0 45,0"}},
        {"a user fitting: 0.3 L at end 2", 18, 2, 4, {"line 100,0 70,0"}},
        {"a bend: the line again", 2, 1, 4, {"line 0,0 100,0"}},
        // Strokes of 0.15 L at both ends, then the flange crosses at node 2 and
        // node 1, 0.2 inside, 2 long (K = 1) along local y (local z is edge-on).
        {"a connection at both ends",
         12,
         3,
         1,
         {"line 0,0 15,0", "line 100,0 85,0", "line 98,10 98,-10", "line 98,0 98,0", "line 2,10 2,-10",
          "line 2,0 2,0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store.GeomOD[1] = r.od;
        store.ElemHasPipeParams[1] = std::int16_t(r.code);
        Record(1, r.end);
        Draw(r.code);
        EXPECT_EQ(Lines("line"), r.lines);
    }
    Draw(6);
    EXPECT_EQ(canvas.OfKind("line")[0].state.pen, draw::CanvasPen(session.colours.PenPipeFitting));

    // The connection stubs in the section view: half a diameter long at twice the radius.
    store.GeomOD[1] = 1;
    store.ElemHasPipeParams[1] = 12;
    Record(1, 3);
    g.FittingDrawFlag = 1;
    Open();
    g.DrawConnectionStubs(1);
    g.EndDraw();
    g.FittingDrawFlag = 0;
    EXPECT_EQ(canvas.OfKind("polygon").size(), 24u);
    int lo = 1000, hi = -1000;
    for (const auto& p : canvas.OfKind("polygon")) {
        for (const gfx::Point& q : p.points) {
            lo = std::min(lo, q.y);
            hi = std::max(hi, q.y);
        }
    }
    EXPECT_EQ(hi - lo, 20);  // radius 1 = twice the tube's
    // A member of no length gets no stubs and no strokes.
    store.NodeX[2] = 0;
    Open();
    g.DrawConnectionStubs(1);
    g.EndDraw();
    EXPECT_TRUE(canvas.OfKind("polygon").empty());
    Draw(12);
    EXPECT_TRUE(canvas.OfKind("line").empty());
}

}  // namespace
}  // namespace drawtest
