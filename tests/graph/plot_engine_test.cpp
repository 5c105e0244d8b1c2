// The plot engine on a recorder of 1440 dots per inch, so that the recorded
// coordinates are the engine's twips.
#include "graph/plot_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "gfx/recorder.h"

namespace {

using graph::PlotState;
using graph::PlotSurface;

constexpr gfx::Colour kRed = gfx::Rgb(255, 0, 0);

// One curve through the points given.
void LoadCurve(PlotState& st, const std::vector<std::pair<float, float>>& points, int curve = 0,
               int curves = 1)
{
    if (st.PlotData.Curves() < curves || st.PlotData.LastPoint() < static_cast<int>(points.size())) {
        st.PlotData.Resize(static_cast<int>(points.size()), std::max(curves, 5));
        st.ResetHistogram(5);
    }
    for (std::size_t j = 0; j < points.size(); ++j) {
        st.PlotData.X(static_cast<int>(j) + 1, curve) = points[j].first;
        st.PlotData.Y(static_cast<int>(j) + 1, curve) = points[j].second;
    }
    st.PointCount = static_cast<std::int32_t>(points.size());
    st.CurveCount = static_cast<std::int16_t>(curves);
}

bool HasLine(const gfx::Recorder& r, gfx::Point a, gfx::Point b, int width = -1)
{
    for (const auto& e : r.OfKind("line")) {
        if (e.points[0] == a && e.points[1] == b && (width < 0 || e.state.pen.width == width)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Texts(const gfx::Recorder& r)
{
    std::vector<std::string> out;
    for (const auto& e : r.OfKind("text")) {
        out.push_back(e.text);
    }
    return out;
}

bool AnyTextStarts(const gfx::Recorder& r, const std::string& prefix)
{
    const auto t = Texts(r);
    return std::any_of(t.begin(), t.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

TEST(PlotEngine, FrameLayoutFollowsTheOrientation)
{
    gfx::Recorder portrait({12000, 16000}, 1440);
    PlotSurface ps(portrait);
    PlotState st;
    graph::DrawPlotFrame(st, ps);
    EXPECT_EQ(st.OriginX, 2400);
    EXPECT_EQ(st.OriginY, 12480);
    EXPECT_FLOAT_EQ(st.PlotWidth, 8400);
    EXPECT_FLOAT_EQ(st.PlotHeight, 10880);
    EXPECT_TRUE(HasLine(portrait, {2400, 12480}, {10800, 12480}, 2));  // X axis
    EXPECT_TRUE(HasLine(portrait, {2400, 12480}, {2400, 1600}, 2));    // Y axis
    EXPECT_TRUE(HasLine(portrait, {10800, 12480}, {10800, 1600}, 1));  // frame, right edge
    EXPECT_TRUE(HasLine(portrait, {10800, 1600}, {2400, 1600}, 1));    // frame, top edge

    gfx::Recorder landscape({16000, 12000}, 1440);
    PlotSurface ls(landscape);
    st.PrintOrientation = 2;
    graph::DrawPlotFrame(st, ls);
    EXPECT_EQ(st.OriginX, 2400);  // 0.15 of the width
    EXPECT_EQ(st.OriginY, 9360);
    EXPECT_FLOAT_EQ(st.PlotWidth, 12000);
    EXPECT_FLOAT_EQ(st.PlotHeight, 6960);
    EXPECT_TRUE(HasLine(landscape, {14400, 2400}, {2400, 2400}, 1));  // top edge at 0.2 of the height
}

TEST(PlotEngine, LinearDivisionsAtAPlotStart)
{
    struct Case {
        float range;
        int divisions;
    };
    for (const Case& c : {Case{7.3f, 4}, Case{2.6f, 6}, Case{2.5f, 4}, Case{28, 6}, Case{40, 4}}) {
        PlotState st;
        LoadCurve(st, {{0, 0}, {c.range, c.range}});
        graph::AutoScaleLimits(st);
        graph::FitAxisLimits(st, 0);
        EXPECT_EQ(st.XDivisions, c.divisions) << "range " << c.range;
        EXPECT_EQ(st.YDivisions, c.divisions) << "range " << c.range;
        EXPECT_FLOAT_EQ(st.XMax, c.range);  // limits stay the data extremes
    }
}

TEST(PlotEngine, LogAxesSpanWholeDecadesAroundTheData)
{
    struct Case {
        float lo, hi;
        int lower, upper;
    };
    for (const Case& c : {Case{2, 700, 0, 3}, Case{50, 3000, 1, 4}, Case{1, 1000, 0, 3}}) {
        gfx::Recorder r({12000, 16000}, 1440);
        PlotSurface surface(r);
        PlotState st;
        st.LogX = 1;
        LoadCurve(st, {{c.lo, 1}, {c.hi, 2}});
        graph::PlotStartSequence(st, surface);
        EXPECT_FLOAT_EQ(st.XMin, std::pow(10.0f, c.lower)) << c.lo;
        EXPECT_FLOAT_EQ(st.XMax, std::pow(10.0f, c.upper)) << c.hi;
        EXPECT_EQ(st.XDivisions, c.upper - c.lower);
        for (int e = c.lower; e <= c.upper; ++e) {
            const auto t = Texts(r);
            EXPECT_NE(std::find(t.begin(), t.end(), "1E" + std::to_string(e)), t.end()) << e;
        }
        // Both ends of the data lie inside the frame.
        const int x1 = static_cast<int>(std::lround((std::log10(c.lo) - c.lower) * st.ScaleX + st.OriginX));
        const int x2 = static_cast<int>(std::lround((std::log10(c.hi) - c.lower) * st.ScaleX + st.OriginX));
        EXPECT_GE(x1, st.OriginX);
        EXPECT_LE(x2, st.OriginX + st.PlotWidth + 1);
    }
    // Settings refit of limits already on decades keeps them.
    PlotState st;
    st.LogY = 1;
    st.YMin = 1;
    st.YMax = 1000;
    graph::FitAxisLimits(st, 2);
    EXPECT_FLOAT_EQ(st.YMax, 1000);
    EXPECT_EQ(st.YDivisions, 3);
}

TEST(PlotEngine, AxisLabelsCarryTheDigitsTheirTicksNeedToDiffer)
{
    struct Case {
        float lo, hi;
        std::vector<std::string> yLabels;  // from the bottom
    };
    const Case cases[] = {
        // A time history of 20002 ... 20100: five labels that differ.
        {20002, 20100, {"2.000E04", "2.003E04", "2.005E04", "2.008E04", "2.010E04"}},
        // Spread values keep the short form.
        {0, 4000, {"0.00E00", "1.00E03", "2.00E03", "3.00E03", "4.00E03"}},
        {0, 2, {"0.0000", "0.5000", "1.0000", "1.5000", "2.0000"}},
    };
    for (const Case& c : cases) {
        gfx::Recorder r({12000, 16000}, 1440);
        PlotSurface surface(r);
        PlotState st;
        LoadCurve(st, {{0, c.lo}, {1, c.hi}});
        graph::PlotStartSequence(st, surface);
        ASSERT_EQ(st.YDivisions, 4) << c.lo;
        const auto t = Texts(r);
        for (const std::string& want : c.yLabels) {
            EXPECT_NE(std::find(t.begin(), t.end(), want), t.end()) << c.lo << ": " << want;
        }
    }
}

// The solid lines of width 1 drawn strictly inside the frame's height and
// not along its edges: the curves.
std::vector<gfx::Recorder::Entry> CurveLines(const gfx::Recorder& r, const PlotState& st)
{
    std::vector<gfx::Recorder::Entry> out;
    const int top = st.OriginY - static_cast<int>(st.PlotHeight);
    for (const auto& e : r.OfKind("line")) {
        const gfx::Point a = e.points[0], b = e.points[1];
        const bool edge = (a.x == b.x && (a.x == st.OriginX || a.x >= st.OriginX + st.PlotWidth - 1)) ||
                          (a.y == b.y && (a.y == st.OriginY || std::abs(a.y - top) <= 1));
        if (e.state.pen.style != gfx::PenStyle::Dot && e.state.pen.width == 1 && !edge) {
            out.push_back(e);
        }
    }
    return out;
}

// A flat curve and a single point have no range: it is widened about the
// value, so that the curve (or the point's marker) stands inside the frame
// and the axis labels differ.
TEST(PlotEngine, AFlatCurveOrASinglePointStandsInsideTheFrameWithLabelsThatDiffer)
{
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> points;
        int lines, markers;
    };
    const Case cases[] = {
        {"flat", {{1, .5f}, {2, .5f}, {3, .5f}}, 2, 0},
        {"one point", {{2, 3}}, 0, 1},
        {"flat at zero", {{1, 0}, {2, 0}}, 1, 0},
    };
    for (const Case& c : cases) {
        gfx::Recorder r({12000, 16000}, 1440);
        PlotSurface surface(r);
        PlotState st;
        LoadCurve(st, c.points);
        graph::PlotStartSequence(st, surface);
        EXPECT_LT(st.XMin, st.XMax) << c.what;
        EXPECT_LT(st.YMin, st.YMax) << c.what;
        // The statistics keep the data's own extremes.
        EXPECT_EQ(st.MaxY, c.points[0].second) << c.what;
        const int top = st.OriginY - static_cast<int>(st.PlotHeight);
        const std::vector<gfx::Recorder::Entry> lines = CurveLines(r, st);
        EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << c.what;
        for (const auto& e : lines) {
            for (const gfx::Point& p : e.points) {
                EXPECT_TRUE(p.y > top && p.y < st.OriginY && p.x >= st.OriginX) << c.what << ": " << e.line;
            }
        }
        const auto markers = r.OfKind("ellipse");
        EXPECT_EQ(static_cast<int>(markers.size()), c.markers) << c.what;
        for (const auto& e : markers) {
            const int y = (e.points[0].y + e.points[1].y) / 2;
            EXPECT_TRUE(y > top && y < st.OriginY) << c.what << ": " << e.line;
        }
        // No axis label stands twice.
        std::map<std::string, int> count;
        for (const std::string& t : Texts(r)) {
            if (!t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-')) {
                EXPECT_EQ(++count[t], 1) << c.what << ": " << t;
            }
        }
    }
}

// Every drawing on a log axis, X or Y, on the screen's start and settings
// sequences and on the re-plot a printed page takes: a point stands at the
// logarithm of its value between ticks at decades, and a value of 0 or below,
// which has none, is left out and named with its curve. The expected places
// are worked from the values here: 10, 100, 1000 on three decades from 1E1.
TEST(PlotEngine, LogAxesDrawLogarithmsAndNameThePointsLeftOut)
{
    // Curve 1: 0 and -1 have no logarithm; curve 2: -5 and 0 have none.
    const std::vector<float> logValues[] = {{0, -1, 10, 100, 1000}, {10, -5, 1000, 0, 100}};
    const std::vector<float> plainValues = {1, 2, 3, 4, 5};
    const std::string note =
        "2 points of curve 1 left out of the plot: a value of 0 or below has no logarithm to stand on a "
        "log scale\n2 points of curve 2 left out of the plot: a value of 0 or below has no logarithm to "
        "stand on a log scale";
    enum class Draw { Start, RePlot, Settings };
    struct Case {
        const char* what;
        bool logX;
        Draw draw;
    };
    const Case cases[] = {
        {"Y, plot start", false, Draw::Start},          {"X, plot start", true, Draw::Start},
        {"Y, re-plot and print", false, Draw::RePlot},  {"X, re-plot and print", true, Draw::RePlot},
        {"Y, settings re-plot", false, Draw::Settings}, {"X, settings re-plot", true, Draw::Settings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::Recorder r({12000, 16000}, 1440);
        PlotSurface surface(r);
        PlotState st;
        for (int curve = 0; curve < 2; ++curve) {
            std::vector<std::pair<float, float>> points;
            for (std::size_t j = 0; j < logValues[curve].size(); ++j) {
                const float l = logValues[curve][j], p = plainValues[j];
                points.push_back(c.logX ? std::make_pair(l, p) : std::make_pair(p, l));
            }
            LoadCurve(st, points, curve, 2);
        }
        std::string told;
        if (c.draw == Draw::Settings) {
            // Plotted linear first; the log switch then fits the axis to the data.
            graph::PlotStartSequence(st, surface);
            (c.logX ? st.LogX : st.LogY) = 1;
            graph::AutoScaleLimits(st);
            r.Clear();
            told = graph::SettingsRePlotSequence(st, surface);
        } else {
            (c.logX ? st.LogX : st.LogY) = 1;
            told = graph::PlotStartSequence(st, surface);
            if (c.draw == Draw::RePlot) {
                r.Clear();
                st.PrintingPlot = 1;
                told = graph::RePlotSequence(st, surface);
                st.PrintingPlot = 0;
            }
        }
        EXPECT_EQ(told, note);
        // Data stay as they were: a later switch back reads the same values.
        EXPECT_FLOAT_EQ(c.logX ? st.PlotData.X(3, 0) : st.PlotData.Y(3, 0), 10);
        EXPECT_FLOAT_EQ(c.logX ? st.XMin : st.YMin, 10);
        EXPECT_FLOAT_EQ(c.logX ? st.XMax : st.YMax, 1000);
        for (const char* tick : {"1E1", "1E2", "1E3"}) {
            const auto t = Texts(r);
            EXPECT_NE(std::find(t.begin(), t.end(), tick), t.end()) << tick;
        }
        EXPECT_FALSE(AnyTextStarts(r, "1E0"));
        // The place along the log axis of 10, 100, 1000, and along the other
        // axis of the plain values 1 .. 5 (limits 1 and 5).
        const double length = c.logX ? st.PlotWidth : st.PlotHeight;
        const double plainLength = c.logX ? st.PlotHeight : st.PlotWidth;
        const auto along = [&](float logValue, float plain) {
            const double l = (std::log10(logValue) - 1) / 2 * length;
            const double q = (plain - 1) / 4 * plainLength;
            return c.logX ? gfx::Point{static_cast<int>(std::lround(st.OriginX + l)),
                                       static_cast<int>(std::lround(st.OriginY - q))}
                          : gfx::Point{static_cast<int>(std::lround(st.OriginX + q)),
                                       static_cast<int>(std::lround(st.OriginY - l))};
        };
        // Curve 1 joins 10-100-1000 only; curve 2 has no two neighbours with
        // logarithms: nothing is joined across a point left out.
        const std::vector<std::pair<gfx::Point, gfx::Point>> expected = {{along(10, 3), along(100, 4)},
                                                                         {along(100, 4), along(1000, 5)}};
        std::vector<std::pair<gfx::Point, gfx::Point>> drawn;
        for (const auto& e : CurveLines(r, st)) {
            if (e.state.pen.colour == gfx::kBlack || e.state.pen.colour == kRed) {
                drawn.emplace_back(e.points[0], e.points[1]);
            }
        }
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_LE(std::abs(drawn[i].first.x - expected[i].first.x) +
                          std::abs(drawn[i].first.y - expected[i].first.y),
                      2);
            EXPECT_LE(std::abs(drawn[i].second.x - expected[i].second.x) +
                          std::abs(drawn[i].second.y - expected[i].second.y),
                      2);
        }
        // Curve 2's points stand alone: each shown by its marker.
        EXPECT_EQ(r.OfKind("ellipse").size(), 3u);
    }
}

// A log axis with no value above 0 is not drawn on: the frame alone, and the
// axis named.
TEST(PlotEngine, ALogAxisWithNothingToShowIsRefused)
{
    for (const bool logX : {false, true}) {
        gfx::Recorder r({12000, 16000}, 1440);
        PlotSurface surface(r);
        PlotState st;
        LoadCurve(st, logX ? std::vector<std::pair<float, float>>{{0, 1}, {-2, 2}}
                           : std::vector<std::pair<float, float>>{{1, 0}, {2, -2}});
        (logX ? st.LogX : st.LogY) = 1;
        const std::string axis = logX ? "X" : "Y";
        EXPECT_EQ(graph::PlotStartSequence(st, surface),
                  "No " + axis + " value of the plot is above 0: " + axis +
                      " values of 0 or below have no logarithm, so the log scale cannot be drawn");
        EXPECT_TRUE(CurveLines(r, st).empty());
        EXPECT_FALSE(AnyTextStarts(r, "1E"));
    }
}

// Limits set narrower than the data: the curve is cut at the frame.
TEST(PlotEngine, TheCurveIsClippedToThePlotFrame)
{
    gfx::Recorder r({12000, 16000}, 1440);
    PlotSurface surface(r);
    PlotState st;
    LoadCurve(st, {{1, 1}, {2, 4}, {3, 2}, {4, 3}});
    graph::PlotStartSequence(st, surface);
    r.Clear();
    st.XMin = 2.5f;
    st.YMax = 3.5f;
    graph::SettingsRePlotSequence(st, surface);
    const std::vector<gfx::Recorder::Entry> lines = CurveLines(r, st);
    ASSERT_FALSE(lines.empty());
    const int top = st.OriginY - static_cast<int>(st.PlotHeight);
    for (const auto& e : lines) {
        for (const gfx::Point& p : e.points) {
            EXPECT_TRUE(p.x >= st.OriginX && p.x <= st.OriginX + st.PlotWidth + 1 && p.y >= top - 1 &&
                        p.y <= st.OriginY)
                << e.line;
        }
    }
    // The part from x = 2.5 on is drawn: it starts on the Y axis.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const auto& e) { return std::abs(e.points[0].x - st.OriginX) <= 1; }));
}

TEST(PlotEngine, GridTicksAndCurveColours)
{
    gfx::Recorder r({12000, 16000}, 1440);
    PlotSurface surface(r);
    PlotState st;
    st.PlotData.Resize(3, 5);
    st.ResetHistogram(5);
    for (int c = 0; c < 4; ++c) {
        for (int j = 1; j <= 3; ++j) {
            st.PlotData.X(j, c) = static_cast<float>(j);
            st.PlotData.Y(j, c) = static_cast<float>(j * (c + 1));
        }
    }
    st.CurveCount = 4;
    st.PointCount = 3;
    graph::PlotStartSequence(st, surface);
    ASSERT_EQ(st.XDivisions, 4);  // range 2
    ASSERT_EQ(st.YDivisions, 4);  // range 11
    int grid = 0;
    int ticks = 0;
    std::vector<gfx::Colour> curveColours;
    for (const auto& e : r.OfKind("line")) {
        const gfx::Point a = e.points[0];
        const gfx::Point b = e.points[1];
        if (e.state.pen.style == gfx::PenStyle::Dot) {
            EXPECT_EQ(e.state.pen.colour, gfx::Rgb(128, 128, 128));
            ++grid;
        } else if (e.state.pen.width == 2 && a.x == b.x && a.y - b.y == 50 && b.y == st.OriginY) {
            ++ticks;  // below the X axis
        } else if (e.state.pen.width == 2 && a.y == b.y && b.x - a.x == 50 && b.x == st.OriginX) {
            ++ticks;  // left of the Y axis
        } else if (a.x >= st.OriginX && a.x != b.x && a.y != b.y) {
            curveColours.push_back(e.state.pen.colour);
        }
    }
    EXPECT_EQ(grid, 3 + 3);
    EXPECT_EQ(ticks, 5 + 5);
    ASSERT_EQ(curveColours.size(), 8u);  // two lines a curve
    const std::vector<gfx::Colour> expected = {gfx::kBlack, gfx::kBlack, kRed,        kRed,
                                               kRed,        kRed,        gfx::kBlack, gfx::kBlack};
    EXPECT_EQ(curveColours, expected);
    EXPECT_TRUE(r.OfKind("ellipse").empty());

    // Points shown: circles of radius 30 at both ends of each line.
    r.Clear();
    st.ShowDataPoints = 1;
    graph::RePlotSequence(st, surface);
    const auto circles = r.OfKind("ellipse");
    ASSERT_EQ(circles.size(), 16u);
    EXPECT_EQ(circles[0].points[1].x - circles[0].points[0].x, 60);
}

TEST(PlotEngine, StatisticsAndMaxMinLines)
{
    PlotState st;
    LoadCurve(st, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    graph::ComputeStatistics(st);
    EXPECT_FLOAT_EQ(st.MeanY, 3);
    EXPECT_NEAR(st.StdDevY, std::sqrt(2.0f), 1e-6);  // population: ((4+1+0+1+4)/5)^0.5

    st.PointCount = 0;  // no points: the statistics stay
    graph::ComputeStatistics(st);
    EXPECT_FLOAT_EQ(st.MeanY, 3);

    // The first of two equal maxima gives the X.
    LoadCurve(st, {{1, 0}, {2, 7}, {3, 7}, {4, -2}});
    graph::AutoScaleLimits(st);
    EXPECT_FLOAT_EQ(st.MaxY, 7);
    EXPECT_FLOAT_EQ(st.XAtMaxY, 2);
    EXPECT_FLOAT_EQ(st.XAtMinY, 4);

    gfx::Recorder r({12000, 16000}, 1440);
    PlotSurface surface(r);
    st.ShowStatistics = 1;
    graph::DrawPlotFrame(st, surface);
    EXPECT_TRUE(AnyTextStarts(r, "Mn="));
    r.Clear();
    st.ShowMaxMins = 1;
    graph::DrawPlotFrame(st, surface);
    EXPECT_FALSE(AnyTextStarts(r, "Mn="));
    EXPECT_TRUE(AnyTextStarts(r, "Max=7.00E00  2.00s  Min=-2.00E00  4.00s"));
}

TEST(PlotEngine, HistogramBarsStandOnTheAxis)
{
    gfx::Recorder r({12000, 16000}, 1440);
    PlotSurface surface(r);
    PlotState st;
    LoadCurve(st, {{1, 2}, {2, 4}, {3, 3}});
    st.HistogramMode[0] = 1;
    graph::PlotStartSequence(st, surface);
    r.Clear();
    graph::DrawCurves(st, surface);
    std::vector<int> tops;
    for (const auto& e : r.OfKind("line")) {
        EXPECT_EQ(e.state.pen.width, 2);
        EXPECT_EQ(e.state.pen.colour, gfx::kBlack);
        EXPECT_EQ(e.points[0].y, st.OriginY);
        EXPECT_EQ(e.points[0].x, e.points[1].x);
        tops.push_back(st.OriginY - e.points[1].y);
    }
    // Y from 2 to 4 over the plot height: the lowest bar has no height.
    const int full = static_cast<int>(st.PlotHeight);
    EXPECT_EQ(tops, (std::vector<int>{0, full, full / 2}));
}

TEST(PlotEngine, AFailingAxisStopsOnlyThatAxis)
{
    gfx::Recorder r({12000, 16000}, 1440);
    PlotSurface surface(r);
    PlotState st;
    LoadCurve(st, {{0, 0}, {2, 2}});
    graph::AutoScaleLimits(st);
    graph::DrawPlotFrame(st, surface);
    st.XDivisions = 0;  // as before any plot was loaded
    st.YDivisions = 4;
    st.ScaleX = 123;
    st.XMax = st.XMin = 1;  // equal limits keep the scale
    r.Clear();
    graph::DrawXAxis(st, surface);
    EXPECT_TRUE(r.OfKind("text").empty());
    EXPECT_FLOAT_EQ(st.ScaleX, 123);
    graph::DrawYAxis(st, surface);
    EXPECT_EQ(r.OfKind("text").size(), 5u) << "five Y labels; the Y title is empty";
}

TEST(PlotEngine, DecadeExponentRoundsHalvesToEven)
{
    EXPECT_EQ(graph::DecadeExponent(1), 0);
    EXPECT_EQ(graph::DecadeExponent(700), 3);
    EXPECT_EQ(graph::DecadeExponent(30), 1);
    EXPECT_EQ(graph::DecadeExponent(0.001f), -3);
    EXPECT_THROW(graph::DecadeExponent(0), std::exception);
}

}  // namespace
