// Diagrams along line elements on the recorder of the X-Y plane view (10
// pixels a unit, points projected by hand): the moment parabola of a simply
// supported beam under a UDL, the passes and pens, contour pieces and bands,
// labels, the elements that draw nothing, the extremes; the element ends and
// axes; and the temperature diagram. The results are the generator's
// station-value elements (all between nodes 1 and 2; node 2 is placed so
// that the element drawn has its length).
#include "app/results/line_diagrams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/store/capacities.h"
#include "app/model/store/element_offsets.h"
#include "app/results/element_tables.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/shell/batch.h"
#include "app/shell/main_session.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/process.h"
#include "common/text.h"
#include "program_run.h"
#include "results_fixture.h"
#include "tests/common/temp_folder.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;
using Entry = gfx::Recorder::Entry;
namespace fs = std::filesystem;
using results_testing::Key;

class Diagrams : public drawtest::DrawFixture {
protected:
    Diagrams() : gen(results_testing::Shared({{1, "--stations"}, {2, "--stations --axes"}}))
    {
        plot.Wire();
        store.ModelPath = gen.ModelPath();
        Node(1, 0, 0, 0);
        Node(2, 4, 0, 0);
        for (int e = 1; e <= 10; ++e) {
            Element(e, 1, 2);
        }
        store.GeomCount = 1;
        store.AllocLoadTables();
        store.AllocResultTables();
        ShowAll();
        PlaneXY(10);
        EXPECT_TRUE(OpenResultCase(session, resultsState, 1));
        // Section 1: stresses are the forces themselves, moments with their sign reversed.
        session.plot.DimensionStressDivisors(1);
        for (auto* d : {&session.plot.StressDivAxial, &session.plot.StressDivFy, &session.plot.StressDivFz,
                        &session.plot.StressDivMx}) {
            (*d)[1] = 1;
        }
        session.plot.StressDivMz[1] = -1;
        session.plot.StressDivMy[1] = -1;
        View().ViewResultCase = 1;
        store.view.ResultsShown = 2;
        session.plot.MomentScale = 0.0001f;  // 10,000 Nm a unit
        session.plot.ShearForceScale = 0.001f;
        session.plot.AxialForceScale = 0.01f;
        session.plot.StressDiagramScale = 0.0001f;
        session.plot.DiagramAxis = 1;
        g.results.ContourMax = -1E30f;
        g.results.ContourMin = 1E30f;
    }
    void Plot(int kind, int item, int points)
    {
        View().ViewPlotKind = std::int16_t(kind);
        View().ViewPlotItem = std::int16_t(item);
        session.plot.DiagramPoints = std::int16_t(points);
    }
    std::vector<Entry> Draw(int e)
    {
        Open();
        plot.painters.DrawForceDiagrams(std::int16_t(e));
        g.EndDraw();
        return canvas.OfKind("line");
    }
    float Station(int e, int k, int j) const { return gen.Of(1).Real(Key("Station", e, k, j)); }
    gfx::Colour Colour(const shell::Pen& p) const { return draw::CanvasPen(p).colour; }
    gfx::Colour Red() const { return Colour(session.colours.PenRed); }
    gfx::Colour Neg() const { return Colour(session.colours.NegValuePen); }

    results_testing::Generated& gen;
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

void ExpectNear(gfx::Point got, gfx::Point want, const std::string& what)
{
    EXPECT_LE(std::abs(got.x - want.x), 1) << what;
    EXPECT_LE(std::abs(got.y - want.y), 1) << what;
}

TEST_F(Diagrams, MomentOfAUdlBeamIsTheParabolaThroughItsMidSpanValue)
{
    ASSERT_NE(Red(), Neg());
    Plot(3, 1, 4);
    const std::vector<Entry> lines = Draw(1);
    ASSERT_EQ(lines.size(), 6u);  // five stations and the closing line
    const float mid = Station(1, 4, 6);
    EXPECT_NEAR(std::fabs(mid), 10000.0f, 1.0f);  // w L^2 / 8
    // The ordinate of Mz along local y (global Y here) at the scale.
    for (int i = 0; i <= 4; ++i) {
        const float x = float(i);
        const float ordinate = Station(1, 2 * i, 6) * 0.0001f;
        ExpectNear(lines[std::size_t(i)].points[1], Px(x, ordinate, 0), "station " + std::to_string(i));
        // The parabola: x (L - x) / (L^2 / 4) of the mid-span value.
        EXPECT_NEAR(Station(1, 2 * i, 6), mid * x * (4 - x) / 4, 1.0f);
        EXPECT_EQ(lines[std::size_t(i)].state.pen.colour, Red());
    }
    ExpectNear(lines[0].points[0], Px(0, 0, 0), "start");
    ExpectNear(lines[5].points[1], Px(4, 0, 0), "closing");
    EXPECT_EQ(g.results.PlotMaxLabel, 1);
    EXPECT_NEAR(g.results.PlotMaxValue, std::fabs(mid), 1.0f);
}

// Stations that miss the extreme: the diagram takes a station where the
// value turns (the shear's change of sign under the UDL and the triangular
// load) and under a point load, so that the caption's maximum and the drawn
// peak are the true ones whatever the number of points.
TEST_F(Diagrams, TheLargestValueBetweenStationsIsMetAndDrawn)
{
    struct Row {
        int element, points;
        float peak, at;  // the largest moment and its distance from end 1
    };
    const float triangle = std::fabs(gen.Of(1).Real("TriangleMoment[2]"));
    // Element 4: point loads at 1 and 2, the second with a moment of -120
    // that counts just past it.
    const float point1 = std::fabs(Station(4, 2, 6)), point2 = std::fabs(Station(4, 4, 6) - 120.0f);
    const Row rows[] = {
        {1, 3, std::fabs(gen.Of(1).Real("UdlMoment[1]")), 2.0f},
        {1, 5, std::fabs(gen.Of(1).Real("UdlMoment[1]")), 2.0f},
        {2, 4, triangle, 3.0f / std::sqrt(3.0f)},
        {4, 3, std::max(point1, point2), point1 > point2 ? 1.0f : 2.0f},
    };
    for (const Row& r : rows) {
        const std::string what = "element " + std::to_string(r.element) + ", " + std::to_string(r.points);
        // Node 2 at the element's length, so that pixels map to distances.
        Node(2, r.element == 2 ? 3.0f : 4.0f, 0, 0);
        Plot(3, 1, r.points);
        g.results.PlotMaxValue = 0;
        g.results.PlotMaxLabel = 0;
        const std::vector<Entry> lines = Draw(r.element);
        EXPECT_NEAR(g.results.PlotMaxValue, r.peak, 2E-5f * r.peak) << what;
        EXPECT_EQ(g.results.PlotMaxLabel, r.element) << what;
        // A drawn point at the peak, where it lies.
        const gfx::Point want = Px(r.at, r.peak * 0.0001f * (r.element == 4 ? -1.0f : 1.0f), 0);
        const gfx::Point wantOther = Px(r.at, -r.peak * 0.0001f * (r.element == 4 ? -1.0f : 1.0f), 0);
        bool met = false;
        for (const Entry& e : lines) {
            for (const gfx::Point& p : e.points) {
                met = met || (std::abs(p.x - want.x) <= 1 && std::abs(p.y - want.y) <= 1) ||
                      (std::abs(p.x - wantOther.x) <= 1 && std::abs(p.y - wantOther.y) <= 1);
            }
        }
        EXPECT_TRUE(met) << what;
    }
}

TEST_F(Diagrams, OnePointIsAStraightLineClosedAtBothEndsAndABendAlwaysHasTwoStations)
{
    // Element 9 has end moments: the line runs between the two end values.
    Node(2, 2, 0, 0);
    for (const std::int16_t type : {0, 2, 3}) {
        store.BeamType[9] = type;
        Plot(3, 1, type == 0 ? 1 : 8);
        const std::vector<Entry> lines = Draw(9);
        ASSERT_EQ(lines.size(), 3u) << type;
        ExpectNear(lines[0].points[0], Px(0, 0, 0), "axis at end 1");
        ExpectNear(lines[0].points[1], Px(0, Station(9, 0, 6) * 0.0001f, 0), "end 1 value");
        ExpectNear(lines[1].points[1], Px(2, Station(9, 8, 6) * 0.0001f, 0), "end 2 value");
        ExpectNear(lines[2].points[1], Px(2, 0, 0), "axis at end 2");
    }
}

TEST_F(Diagrams, BothAxesDrawTheMinorPassFirstLabelAndTrackAcrossPasses)
{
    Plot(3, 1, 8);
    session.plot.DiagramAxis = 0;
    session.plot.ShowMagnitudes = 1;
    g.LabelFormat = "0.00 kNm";
    store.view.LabelUnitDivisor = 1000;
    // The element 10 units in from the window's left and top edges, where
    // its labels have room on every side.
    Node(1, 10, -10, 0);
    Node(2, 14, -10, 0);
    auto At = [&](float x, float y) { return Px(10 + x, -10 + y, 0); };
    const std::vector<Entry> lines = Draw(4);
    // Nine stations, one just past each of the point loads at 1 and 2 (whose
    // moments count from there) and the closing line per pass.
    ASSERT_EQ(lines.size(), 24u);
    // Just past the loads: my 7 and mz -9 at 1, my 80 and mz -120 at 2.
    float largest = std::max({std::fabs(Station(4, 2, 5) + 7), std::fabs(Station(4, 2, 6) - 9),
                              std::fabs(Station(4, 4, 5) + 80), std::fabs(Station(4, 4, 6) - 120)});
    for (int k = 0; k <= 8; ++k) {
        largest = std::max({largest, std::fabs(Station(4, k, 5)), std::fabs(Station(4, k, 6))});
        const std::size_t at = std::size_t(k + (k > 2 ? 1 : 0) + (k > 4 ? 1 : 0));
        // The minor pass goes along local z: on the axis in this view.
        ExpectNear(lines[at].points[1], At(float(k) / 2, 0), "minor " + std::to_string(k));
        ExpectNear(lines[12 + at].points[1], At(float(k) / 2, Station(4, k, 6) * 0.0001f),
                   "major " + std::to_string(k));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].state.pen.colour, i < 12 ? Neg() : Red()) << i;
    }
    const std::vector<Entry> texts = canvas.OfKind("text");
    // Each pass's ends and its extreme between them, in the units format:
    // the major pass's largest just past the load at 2 (sagging shown
    // positive), the minor pass's at the load, and 0 at the two ends, read
    // once for both passes at each.
    std::vector<std::string> got;
    for (const Entry& t : texts) {
        got.push_back(t.text);
    }
    std::vector<std::string> want = {common::FormatSingle(-(Station(4, 4, 6) - 120) / 1000, "0.00 kNm"),
                                     common::FormatSingle(Station(4, 4, 5) / 1000, "0.00 kNm"), "0.00 kNm",
                                     "0.00 kNm"};
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    std::vector<gfx::Point> ends;
    for (const LineDiagrams::PlacedLabel& l : plot.Diagrams().PlacedLabels()) {
        if (l.text == "0.00 kNm") {
            ends.push_back(l.anchor);
        }
    }
    EXPECT_EQ(ends, (std::vector<gfx::Point>{At(0, 0), At(4, 0)}));
    EXPECT_EQ(g.results.PlotMaxLabel, 4);
    EXPECT_NEAR(g.results.PlotMaxValue, largest, 0.5f);
    EXPECT_GT(g.results.ContourMax, g.results.ContourMin);
}

TEST_F(Diagrams, AxialPensGoBySign)
{
    // Element 3 in tension throughout, element 10 without force; element 8
    // in compression from -200 at end 1 to 0 at end 2: each segment takes
    // the pen of the station it ends at, and the zero at end 2 is red.
    // Element 3's partial load from 1 to 2.5 adds a station at each of its
    // ends, where the axial force turns.
    const struct {
        int element;
        float length;
        std::vector<bool> red;  // the segments and the closing line
    } rows[] = {{3, 4, {true, true, true, true, true, true}},
                {8, 2, {false, false, true, true}},
                {10, 2, {true, true, true, true}}};
    for (const auto& r : rows) {
        Node(2, r.length, 0, 0);
        Plot(1, 1, 2);
        const std::vector<Entry> lines = Draw(r.element);
        ASSERT_EQ(lines.size(), r.red.size()) << r.element;
        for (std::size_t i = 0; i < r.red.size(); ++i) {
            EXPECT_EQ(lines[i].state.pen.colour, r.red[i] ? Red() : Neg()) << r.element << " " << i;
        }
    }
}

TEST_F(Diagrams, ContourPiecesTakeTheBandOfTheirStation)
{
    // Bending stress of the UDL beam: 0 at the ends, `mid` at mid-span. The
    // end value 0 lies on a level and takes the upper band.
    Plot(3, 2, 1);
    g.results.BeamStressContours = 1;
    const float mid = Station(1, 4, 6);  // the stress of the divisor -1
    auto& levels = session.plot.ContourLevels;
    const float m = std::fabs(mid);
    levels = {};
    const float set[] = {-2 * m, 0, m / 2, 2 * m, 3 * m};
    for (int i = 0; i <= 4; ++i) {
        levels[std::size_t(i)] = mid > 0 ? set[i] : -set[4 - i];
    }
    session.colours.ContourCount = 4;
    auto pen = [&](int band) { return Colour(session.colours.ColourPens[std::size_t(band)]); };
    const int endBand = mid > 0 ? 2 : 4, midBand = mid > 0 ? 3 : 2;
    {
        const std::vector<Entry> lines = Draw(1);
        ASSERT_EQ(lines.size(), 3u);
        ExpectNear(lines[0].points[1], Px(4, 0, 0), "n = 1: the first point at the far end");
        EXPECT_EQ(lines[0].state.pen.colour, pen(endBand));
    }
    Plot(3, 2, 2);
    {
        const std::vector<Entry> lines = Draw(1);
        ASSERT_EQ(lines.size(), 4u);
        const float at[] = {1, 3, 4};
        const int bands[] = {endBand, midBand, endBand};
        for (int i = 0; i < 3; ++i) {
            ExpectNear(lines[std::size_t(i)].points[1], Px(at[i], 0, 0), "piece " + std::to_string(i));
            EXPECT_EQ(lines[std::size_t(i)].state.pen.colour, pen(bands[i])) << i;
        }
    }
    // Eleven contours: a value above them all takes the last pen there is.
    session.colours.ContourCount = 11;
    for (int i = 0; i <= 11; ++i) {
        levels[std::size_t(i)] = -1E9f + float(i);
    }
    const std::vector<Entry> lines = Draw(1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[1].state.pen.colour, pen(10));
}

TEST_F(Diagrams, ElementTableValuesDrawAtTheDeflectionScale)
{
    Plot(5, 5, 2);
    g.results.DeflectionScale = 0.5f;
    store.ETableValues(0, 1) = 2;
    store.ETableValues(1, 1) = 4;
    const std::vector<Entry> lines = Draw(1);
    ASSERT_EQ(lines.size(), 4u);
    // Interpolated along the element, drawn at -value x scale, pens by sign.
    ExpectNear(lines[0].points[1], Px(0, -1, 0), "end 1");
    ExpectNear(lines[1].points[1], Px(2, -1.5f, 0), "mid-length");
    ExpectNear(lines[2].points[1], Px(4, -2, 0), "end 2");
    for (const Entry& l : lines) {
        EXPECT_EQ(l.state.pen.colour, Neg());
    }
}

TEST_F(Diagrams, ElementsThatDrawNothing)
{
    Node(2, 4, 0, 0);
    const struct {
        int element, kind, item;
        std::int16_t geom;
        int node2;
        bool drawn;
    } rows[] = {
        {7, 3, 1, 1, 2, false},   // no length
        {1, 1, 2, -1, 2, false},  // code -1 in a stress plot
        {1, 1, 1, -1, 2, true},   // ... drawn in a force plot
        {1, 6, 2, 1, 1, false},   // von Mises of an element on one node
        {1, 6, 2, 1, 2, true},
    };
    for (const auto& r : rows) {
        store.ElemGeom[r.element] = r.geom;
        store.ElemNode2[r.element] = std::int16_t(r.node2);
        Plot(r.kind, r.item, 2);
        EXPECT_EQ(!Draw(r.element).empty(), r.drawn) << r.element << " " << r.kind << " " << r.item;
        store.ElemGeom[r.element] = 1;
        store.ElemNode2[r.element] = 2;
    }
}

TEST_F(Diagrams, HoopStressWithoutABoreIsOnlyTheClosingLine)
{
    Plot(5, 2, 2);
    const std::vector<Entry> lines = Draw(1);
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].points[0], lines[i].points[1]) << i;  // every station at end 1
    }
    ExpectNear(lines.back().points[0], Px(0, 0, 0), "from end 1");
    ExpectNear(lines.back().points[1], Px(4, 0, 0), "to end 2");
    EXPECT_EQ(lines.back().state.pen.colour, Red());
}

TEST_F(Diagrams, HugeOrdinatesAreClampedAndInfiniteOnesLeftOut)
{
    Plot(3, 1, 4);
    session.plot.MomentScale = 1E30f;  // finite ordinates far beyond any surface
    std::vector<Entry> lines = Draw(1);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(std::abs(lines[2].points[1].y), kDiagramPixelLimit);
    session.plot.MomentScale = 3E38f;  // ordinates that overflow: only the ends on the axis are drawn
    lines = Draw(1);
    for (const Entry& l : lines) {
        for (const gfx::Point& p : l.points) {
            EXPECT_LT(std::abs(p.y), 100) << l.line;
        }
    }
    EXPECT_GE(lines.size(), 2u);
}

TEST_F(Diagrams, AForcePlotRedrawnWithTheTemperatureToggleKeepsItsCaption)
{
    Plot(3, 1, 4);
    store.view.ResultEngUnits = 1;
    session.ToolPlotTemp = 1;
    session.plot.VectorScale = 0.01f;
    store.ElemTemp[1] = 500;
    session.plot.ShowMagnitudes = 1;
    for (int e = 2; e <= 10; ++e) {
        store.ElemVisible[e] = 0;
    }
    canvas.Clear();
    g.ViewCommand(0);
    EXPECT_EQ(session.plot.LastPlotCaption, "Moment Sc 1.0  Max =10.00 kNm in Elem 1");
    // The temperature diagram was drawn, with its own labels, and the
    // moment labels kept the plot's units.
    int degrees = 0, moments = 0;
    for (const Entry& e : canvas.OfKind("text")) {
        degrees += e.text == "500.0 C" ? 1 : 0;
        moments += e.text.find(" kNm") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(degrees, 2);
    EXPECT_GE(moments, 2);
}

TEST_F(Diagrams, DeformedGeometryTakesTheAxesFileAndDrawsTheShapeFirst)
{
    ASSERT_TRUE(OpenResultCase(session, resultsState, 2));
    View().ViewResultCase = 2;
    g.results.PlotOnDeformedGeom = 1;
    g.results.DeflectionScale = 0.5f;
    ASSERT_TRUE(plot.Diagrams().OpenDeformedAxesFile(2));
    EXPECT_EQ(session.DeformedAxesOpen, 1);
    const results_testing::Expected& x = gen.Of(2);
    auto disp = [&](int n, int j) { return x.Real(Key("Disp", n, j)); };
    const float cos0 = store.ElemCosX[1];
    Open();
    float length = 0;
    ASSERT_TRUE(plot.Diagrams().ElementEndsAndAxes(1, 0, length));
    g.EndDraw();
    EXPECT_EQ(canvas.OfKind("rectangle").size(), 2u);  // the deflected element's end squares
    const float dx = 4 + 0.5f * (disp(2, 1) - disp(1, 1));
    const float dy = 0.5f * (disp(2, 2) - disp(1, 2));
    const float dz = 0.5f * (disp(2, 3) - disp(1, 3));
    EXPECT_NEAR(length, std::sqrt(dx * dx + dy * dy + dz * dz), 1E-4f);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(plot.Diagrams().DirCosMatrix(k % 3 + 1, k / 3 + 1), x.Real(Key("Axes", 1, k + 1))) << k;
    }
    EXPECT_EQ(store.ElemCosX[1], cos0);  // the store keeps the undeformed cosines
    // Type 17 computes its axes, with the results' length.
    store.BeamType[1] = 17;
    ASSERT_TRUE(plot.Diagrams().ElementEndsAndAxes(1, 0, length));
    EXPECT_EQ(length, 4.0f);
    EXPECT_NEAR(plot.Diagrams().DirCosMatrix(1, 1), dx / 4, 1E-6f);
    EXPECT_EQ(store.ElemCosX[1], cos0);
    // Closing the result files closes it.
    session.services.CloseResultFiles();
    EXPECT_EQ(session.DeformedAxesOpen, 0);
    EXPECT_FALSE(plot.Diagrams().AxesFile().IsOpen());
}

// ---- ends and axes without results, and the temperature diagram ----------------------------

class ModelDiagrams : public drawtest::DrawFixture {
protected:
    ModelDiagrams()
    {
        plot.Wire();
        Node(1, 0, 0, 0);
        Node(2, 4, 0, 0);
        Element(1, 1, 2);
        store.ElemLength[1] = 4;
        store.AllocLoadTables();
        ShowAll();
        PlaneXY(10);
    }
    // Element 1 from the origin to (x, y, z), the axes at rotation `rot`.
    model::AxisMat Axes(float x, float y, float z, float rot, int ignore = 0)
    {
        Node(2, x, y, z);
        store.ElemLength[1] = std::sqrt(x * x + y * y + z * z);
        store.ElemRot[1] = rot;
        float length = -1;
        EXPECT_TRUE(plot.Diagrams().ElementEndsAndAxes(1, ignore, length));
        EXPECT_EQ(length, store.ElemLength[1]);
        return plot.Diagrams().DirCosMatrix;
    }
    std::vector<Entry> Temperature(float t)
    {
        store.ElemTemp[1] = t;
        Open();
        plot.painters.DrawElementTemperatures(1);
        g.EndDraw();
        return canvas.OfKind("line");
    }
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

TEST_F(ModelDiagrams, AxesOfLineElements)
{
    const struct {
        float x, y, z, rot;
        int ignore;
        std::array<float, 9> rows;
    } cases[] = {
        {4, 0, 0, 0, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {0, 3, 0, 0, 0, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
        {0, -3, 0, 0, 0, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        {0.00001f, 3, -0.00002f, 0, 0, {0, 1, 0, -1, 0, 0, 0, 0, 1}},  // near-vertical
        {4, 0, 0, 90, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}},                 // rotation ignored
        {4, 0, 0, 90, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
    };
    for (const auto& c : cases) {
        const model::AxisMat m = Axes(c.x, c.y, c.z, c.rot, c.ignore);
        for (int a = 1; a <= 3; ++a) {
            for (int b = 1; b <= 3; ++b) {
                EXPECT_NEAR(m(a, b), c.rows[std::size_t(3 * (a - 1) + b - 1)], 1E-6f)
                    << c.x << " " << c.y << " " << c.z << " " << c.rot << " (" << a << "," << b << ")";
            }
        }
    }
    // The near-vertical element's zeroed cosines stay in the store.
    Axes(0.00001f, 3, -0.00002f, 0);
    EXPECT_EQ(store.ElemCosX[1], 0.0f);
    EXPECT_EQ(store.ElemCosZ[1], 0.0f);
    EXPECT_FLOAT_EQ(store.ElemCosY[1], 1.0f);
    // Random elements: orthonormal and right-handed.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-5, 5);
    for (int i = 0; i < 50; ++i) {
        const model::AxisMat m = Axes(u(rng), u(rng), u(rng), u(rng) * 30);
        const model::Vec3 x = m.Row(1), y = m.Row(2), z = m.Row(3);
        auto dot = [](model::Vec3 a, model::Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; };
        EXPECT_NEAR(dot(x, x), 1, 1E-4f);
        EXPECT_NEAR(dot(y, y), 1, 1E-4f);
        EXPECT_NEAR(dot(x, y), 0, 1E-4f);
        EXPECT_NEAR(dot(y, z), 0, 1E-4f);
        const model::Vec3 cross{x.Y * y.Z - x.Z * y.Y, x.Z * y.X - x.X * y.Z, x.X * y.Y - x.Y * y.X};
        EXPECT_NEAR(dot(cross, z), 1, 1E-4f);
    }
    // No length: no diagram, the axes as they were.
    const model::AxisMat before = plot.Diagrams().DirCosMatrix;
    Node(2, 0, 0, 0);
    store.ElemLength[1] = 0;
    float length = 7;
    EXPECT_FALSE(plot.Diagrams().ElementEndsAndAxes(1, 0, length));
    EXPECT_EQ(length, 7.0f);
    EXPECT_EQ(plot.Diagrams().DirCosMatrix.m, before.m);
}

TEST_F(ModelDiagrams, EndOffsetsMoveTheEnds)
{
    testing_support::TempFolder folder;
    store.OffsetFile =
        common::RecordFile(folder / "m.~OF", model::kElemOffsetRecordLength, common::OpenMode::Truncate);
    model::ElemOffsetRecord rec;
    rec.End1DY = 1;  // both ends one unit up, in global components
    rec.End2DY = 1;
    model::AccessElemOffsets(store, 1, 1, 3, rec);
    store.ElemOffsetCode[1] = 3;
    float length = 0;
    ASSERT_TRUE(plot.Diagrams().ElementEndsAndAxes(1, 0, length));
    EXPECT_EQ(plot.Diagrams().DiagramEnds, (std::array<float, 6>{0, 1, 0, 4, 1, 0}));
    EXPECT_EQ(plot.Diagrams().DiagramOffsets.End2DY, 1.0f);
    EXPECT_EQ(plot.Diagrams().DirCosMatrix(1, 1), 1.0f);
    // The temperature diagram stands on the offset element.
    session.plot.VectorScale = 0.01f;
    const std::vector<Entry> lines = Temperature(100);
    ASSERT_EQ(lines.size(), 3u);
    ExpectNear(lines[0].points[0], Px(0, 1, 0), "end 1");
    ExpectNear(lines[1].points[1], Px(4, 2, 0), "end 2 + h");
    store.OffsetFile.Close();
}

TEST_F(ModelDiagrams, TemperatureDiagramStandsOnLocalYBySign)
{
    session.plot.VectorScale = 0.01f;  // 100 degrees a unit
    const shell::Pen& red = session.colours.PenRed;
    const shell::Pen& neg = session.colours.NegValuePen;
    const struct {
        float t, rot;
        float h;
        const shell::Pen* pen;
    } rows[] = {{0, 0, 0, &red}, {100, 0, 1, &red}, {100, 90, 1, &red}, {-50, 0, -0.5f, &neg}};
    for (const auto& r : rows) {
        store.ElemRot[1] = r.rot;
        const std::vector<Entry> lines = Temperature(r.t);
        ASSERT_EQ(lines.size(), 3u) << r.t;
        ExpectNear(lines[0].points[0], Px(0, 0, 0), "end 1");
        ExpectNear(lines[0].points[1], Px(0, r.h, 0), "end 1 + h");
        ExpectNear(lines[1].points[1], Px(4, r.h, 0), "end 2 + h");
        ExpectNear(lines[2].points[1], Px(4, 0, 0), "end 2");
        for (const Entry& l : lines) {
            EXPECT_EQ(l.state.pen.colour, draw::CanvasPen(*r.pen).colour) << r.t;
        }
        EXPECT_TRUE(canvas.OfKind("text").empty());
    }
}

TEST_F(ModelDiagrams, TemperatureLabelsAreDegreesAndLeaveThePlotsFormatAlone)
{
    session.plot.VectorScale = 0.01f;
    session.plot.ShowMagnitudes = 1;
    g.LabelFormat = "0.00 kNm";
    store.view.LabelUnitDivisor = 1000;
    g.results.PlotMaxValue = 12;
    g.results.PlotMaxLabel = 3;
    Temperature(-42.5f);
    const std::vector<Entry> texts = canvas.OfKind("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "-42.5 C");
    EXPECT_EQ(texts[1].text, "-42.5 C");
    EXPECT_EQ(g.LabelFormat, "0.00 kNm");
    EXPECT_EQ(store.view.LabelUnitDivisor, 1000);
    EXPECT_EQ(g.results.PlotMaxValue, 12);
    EXPECT_EQ(g.results.PlotMaxLabel, 3);
}

TEST(DiagramScale, ByKindAndItem)
{
    const struct {
        int kind, item;
        float want;
    } rows[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 1, 6}, {1, 2, 5},
                {5, 2, 5}, {6, 2, 5}, {5, 3, 6}, {5, 5, 6}, {6, 1, 0}, {7, 2, 0}};
    for (const auto& r : rows) {
        EXPECT_EQ(DiagramScale(std::int16_t(r.kind), std::int16_t(r.item), 1, 2, 3, 4, 5, 6), r.want)
            << r.kind << " " << r.item;
    }
}

// ---- the plot program on the generated frame --------------------------------------------

// The frame's model set and case 1, and resplot run on it; returns the
// caption line and leaves the record in `record`.
class FramePlots : public ::testing::Test {
protected:
    FramePlots() : gen({{1, "--frame"}}) { EXPECT_EQ(results_testing::InterpretModel(gen).status, 0); }
    std::string Resplot(const std::string& args)
    {
        const results_testing::ProgramOutput r =
            results_testing::RunProgram("resplot", "'" + gen.ModelPath() + "' 1 " + args, gen.folder_);
        EXPECT_EQ(r.status, 0);
        const std::vector<std::string> lines = r.Lines();
        return lines.empty() ? std::string() : lines.front();
    }
    // The recorded lines as runs of (pen, count) in the order drawn.
    std::vector<std::pair<std::string, int>> PenRuns(const fs::path& record) const
    {
        std::ifstream in(record);
        std::vector<std::pair<std::string, int>> runs;
        std::string line, pen;
        while (std::getline(in, line)) {
            if (line.rfind("pen ", 0) == 0) {
                pen = line;
            } else if (line.rfind("line ", 0) == 0) {
                if (runs.empty() || runs.back().first != pen) {
                    runs.push_back({pen, 0});
                }
                ++runs.back().second;
            }
        }
        return runs;
    }
    results_testing::Generated gen;
    fs::path record = gen.folder_ / "record.txt";
};

// A refused argument names its cause, quoted as written, besides the usage.
TEST_F(FramePlots, RefusedArgumentsNameTheirCause)
{
    const std::pair<const char*, const char*> cases[] = {
        {"--size 4.5x300",
         "resplot: --size refused: the width \"4.5\" is not a whole number from 200 to 8000"},
        {"--size 400x30",
         "resplot: --size refused: the height \"30\" is not a whole number from 200 to 8000"},
        {"--line-settings points=4,5",
         "resplot: --line-settings refused: field \"5\" is not name=value (a comma separates the fields; a "
         "decimal point is a point)"},
    };
    for (const auto& [args, cause] : cases) {
        const results_testing::ProgramOutput r =
            results_testing::RunProgram("resplot", "'" + gen.ModelPath() + "' 1 " + args, gen.folder_);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), cause) << r.err;
    }
}

TEST_F(FramePlots, MomentDiagramFromTheCommandLine)
{
    const std::string caption = Resplot("--kind 3 --item 1 --view xy --record '" + record.string() +
                                        "' --png '" + (gen.folder_ / "moment.png").string() + "'");
    EXPECT_EQ(caption.rfind("Moment Sc 1.0  Max =", 0), 0u) << caption;
    EXPECT_NE(caption.find(" kNm in Elem "), std::string::npos) << caption;
    // Ten points per element (the scan's choice for a small model): 11
    // station lines and the closing line per pass, the minor pass before the
    // major one (red); a bend has two stations.
    // The scheme is that of the model's background: the red pen is pure red
    // and the minor pass's pen the one drawn just before the first red run.
    const std::vector<std::pair<std::string, int>> runs = PenRuns(record);
    const std::string red = "pen solid 1 #FF0000";
    std::string neg;
    for (std::size_t i = 1; i < runs.size() && neg.empty(); ++i) {
        if (runs[i].first == red) {
            neg = runs[i - 1].first;
        }
    }
    ASSERT_FALSE(neg.empty());
    std::vector<int> diagram;
    for (const auto& [pen, count] : runs) {
        if (pen == red || pen == neg) {
            diagram.push_back(pen == neg ? -count : count);
        }
    }
    // Column, beam, then the two bend elements; the restraint symbol drawn
    // next in red joins the last run.
    const std::vector<int> want = {-12, 12, -12, 12, -3, 3, -3};
    ASSERT_GE(diagram.size(), 8u);
    EXPECT_EQ(std::vector<int>(diagram.begin(), diagram.begin() + 7), want);
    EXPECT_GE(diagram[7], 3);
}

}  // namespace
