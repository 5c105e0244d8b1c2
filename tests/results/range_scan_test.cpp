// The range scan of a case on the generated frame and plate patch, whose
// maxima the generator works out by statics, the caption and legend a redraw
// of the case leaves, and the plot program run on the frame's saved model set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_store.h"
#include "app/results/deflections.h"
#include "app/results/plot_commands.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/results/vectors.h"
#include "app/session/colour_scheme.h"
#include "app/session/session.h"
#include "app/shell/batch.h"
#include "app/shell/main_session.h"
#include "common/model_names.h"
#include "common/process.h"
#include "common/prompter.h"
#include "common/records.h"
#include "gfx/recorder.h"
#include "program_run.h"
#include "result_redraw.h"
#include "results_fixture.h"
#include "tests/draw/draw_fixture.h"

namespace {

using namespace results;
namespace fs = std::filesystem;
using results_testing::Generated;
using results_testing::GrowingLegendHost;
using results_testing::ResultRedraw;

// The automatic scale of a maximum on a surface 800 wide at view scale 100.
float Auto(double max)
{
    return float(((800 * 0.08) / 100) / max);
}

class RangeScan : public ::testing::Test {
protected:
    explicit RangeScan(const char* fixture = "--frame")
        : gen(results_testing::Shared({{1, fixture}})), session(store, prompter, window)
    {
        std::vector<model::MdlError> errors;
        EXPECT_EQ(model::InterpretModelFile(store, gen.ModelPath() + ".mdl", gen.folder_, prompter, &errors),
                  0)
            << (errors.empty() ? std::string() : errors[0].Message());
        session.services.IniView(0);
        g.DrawTarget = &canvas;
        session.views[0].ViewScale = 100;
        session.plot.DimensionStressDivisors(store.GeomCount);
        EXPECT_TRUE(OpenResultCase(session, resultsState, 1));
    }
    const results_testing::Expected& X() const { return gen.Of(1); }

    Generated& gen;
    model::ModelStore store{drawtest::SmallCapacities()};
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session session;
    gfx::Recorder canvas{{800, 600}, 96};
    draw::Graphics g{session};
    int wired = (draw::WireServices(session, g), 0);
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

TEST_F(RangeScan, DivisorsBySection)
{
    ASSERT_TRUE(plot.ScanResultRanges());
    const ResultPlotState& p = session.plot;
    for (int code : {1, 2}) {
        const std::size_t c = std::size_t(code);
        auto key = [&](const char* what) { return results_testing::Key(what, code); };
        EXPECT_FLOAT_EQ(p.StressDivAxial[c], X().Real(key("Divaxial")));
        EXPECT_FLOAT_EQ(p.StressDivFy[c], X().Real(key("Divfy")));
        EXPECT_FLOAT_EQ(p.StressDivFz[c], X().Real(key("Divfz")));
        EXPECT_FLOAT_EQ(p.StressDivMx[c], X().Real(key("Divmx")));
        EXPECT_FLOAT_EQ(p.StressDivMz[c], X().Real(key("Divmz")));
        EXPECT_FLOAT_EQ(p.StressDivMy[c], X().Real(key("Divmy")));
    }
    // Code 3 has Iz = 1E-20, code 4 all stress points at y = 0: no bending
    // stress about z. Stress points all on the positive side give a negative
    // divisor; a section without shear areas divides by 1E15.
    EXPECT_EQ(p.StressDivMz[3], 1E15f);
    EXPECT_EQ(p.StressDivMz[4], 1E15f);
    EXPECT_FLOAT_EQ(p.StressDivMy[3], -2E-06f / 0.04f);
    EXPECT_FLOAT_EQ(p.StressDivMy[4], -4E-06f / 0.04f);
    EXPECT_EQ(p.StressDivFy[3], 1E15f);
    EXPECT_GT(p.StressDivMy[1], -1E15f);
}

TEST_F(RangeScan, ScalesFromTheMaxima)
{
    ResultPlotState& p = session.plot;
    p.PlotScaleFactors = {3, 3, 3, 3, 3, 3};
    ASSERT_TRUE(plot.ScanResultRanges());
    EXPECT_FLOAT_EQ(g.results.DeflectionScale, float(((800 * 0.08) / X().Real("MaxDisp")) / 100));
    EXPECT_FLOAT_EQ(p.AxialForceScale, Auto(X().Real("MaxAxial")));
    EXPECT_FLOAT_EQ(p.ShearForceScale, Auto(X().Real("MaxShear")));
    EXPECT_FLOAT_EQ(p.MomentScale, Auto(X().Real("MaxMoment")));
    EXPECT_FLOAT_EQ(p.TorsionScale, Auto(X().Real("MaxTorsion")));
    EXPECT_FLOAT_EQ(p.StressDiagramScale, Auto(X().Real("MaxStress")));
    // The torsion of the frame is 2500 N m: 0.08 x 800 / 100 / 2500.
    EXPECT_FLOAT_EQ(p.TorsionScale, 0.000256f);
    EXPECT_EQ(p.PlotScales,
              (std::array<float, 6>{g.results.DeflectionScale, p.AxialForceScale, p.TorsionScale,
                                    p.ShearForceScale, p.MomentScale, p.StressDiagramScale}));
    EXPECT_EQ(p.PlotScaleFactors, (std::array<float, 6>{1, 1, 1, 1, 1, 1}));
    // The stress range goes to the legend, for stresses of either sign.
    EXPECT_FLOAT_EQ(g.results.ContourMax, X().Real("MaxStress"));
    EXPECT_FLOAT_EQ(p.LegendMin, -X().Real("MaxStress"));
    EXPECT_FLOAT_EQ(p.LegendMax, X().Real("MaxStress"));
    // Diagram points are chosen once, by the element count, and then kept.
    EXPECT_EQ(p.DiagramPoints, 10);
    p.DiagramPoints = 7;
    ASSERT_TRUE(plot.ScanResultRanges());
    EXPECT_EQ(p.DiagramPoints, 7);
}

TEST_F(RangeScan, AutoScaleOffComputesDivisorsOnly)
{
    ResultPlotState& p = session.plot;
    store.view.ContourAutoScale = 0;
    p.ShearForceScale = p.StressDiagramScale = 7;
    p.PlotScales = {5, 5, 5, 5, 5, 5};
    p.PlotScaleFactors = {3, 3, 3, 3, 3, 3};
    g.results.DeflectionScale = 7;
    ASSERT_TRUE(plot.ScanResultRanges());
    EXPECT_EQ(g.results.DeflectionScale, 1);
    EXPECT_EQ(p.AxialForceScale, 1);
    EXPECT_EQ(p.MomentScale, 1);
    EXPECT_EQ(p.TorsionScale, 1);
    EXPECT_EQ(p.ShearForceScale, 7);
    EXPECT_EQ(p.StressDiagramScale, 7);
    EXPECT_EQ(p.PlotScales[0], 5);
    EXPECT_EQ(p.PlotScaleFactors[0], 3);
    EXPECT_EQ(p.DiagramPoints, 0);
    EXPECT_FLOAT_EQ(p.StressDivAxial[1], X().Real("Divaxial[1]"));
}

TEST_F(RangeScan, TrueScaleDeflections)
{
    ResultPlotState& p = session.plot;
    p.TrueScaleDeflections = 1;
    g.results.PlotOnDeformedGeom = 1;
    ASSERT_TRUE(plot.ScanResultRanges());
    EXPECT_EQ(g.results.DeflectionScale, 1);
    EXPECT_EQ(p.PlotScaleFactors[0], 1);
    EXPECT_EQ(p.PlotScales[0], 1);
    // Without "Geom" the automatic scale counts as the user's factor.
    g.results.PlotOnDeformedGeom = 0;
    ASSERT_TRUE(plot.ScanResultRanges());
    EXPECT_FLOAT_EQ(p.PlotScaleFactors[0], float(((800 * 0.08) / X().Real("MaxDisp")) / 100));
    EXPECT_EQ(p.PlotScales[0], 1);
}

TEST_F(RangeScan, CodesOutsideTheTableAddNoStress)
{
    for (const std::int16_t code : {0, -1, 99}) {
        for (int e = 1; e <= 4; ++e) {
            store.ElemGeom[e] = code;
        }
        session.plot.StressDiagramScale = 7;
        ASSERT_TRUE(plot.ScanResultRanges()) << code;
        EXPECT_EQ(g.results.ContourMax, 0) << code;
        EXPECT_EQ(session.plot.StressDiagramScale, 7) << code;
        // The forces still count.
        EXPECT_FLOAT_EQ(session.plot.AxialForceScale, Auto(X().Real("MaxAxial"))) << code;
    }
}

TEST_F(RangeScan, AFileGoneKeepsTheScales)
{
    session.plot.MomentScale = 7;
    const fs::path file = gen.ModelPath() + ".F1";
    const results_testing::MovedAway gone(file);
    EXPECT_FALSE(plot.ScanResultRanges());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].find(file.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(session.plot.MomentScale, 1);  // set before the records are read
    EXPECT_EQ(session.plot.PlotScales, (std::array<float, 6>{}));
}

class PlateScan : public RangeScan {
protected:
    PlateScan() : RangeScan("--plate") {}
};

TEST_F(PlateScan, AModelWithoutLineElements)
{
    ResultPlotState& p = session.plot;
    p.ShearForceScale = p.StressDiagramScale = 7;
    p.PlotScaleFactors = {3, 3, 3, 3, 3, 3};
    g.results.DeflectionScale = 7;
    ASSERT_TRUE(plot.ScanResultRanges());
    // Every maximum is 0: no scale is divided by it.
    EXPECT_EQ(p.PlotScales, (std::array<float, 6>{1, 1, 1, 7, 1, 7}));
    EXPECT_EQ(p.PlotScaleFactors, (std::array<float, 6>{1, 1, 1, 1, 1, 1}));
    for (float v : p.PlotScales) {
        EXPECT_TRUE(std::isfinite(v));
    }
    // The trailer of the patch's stress records reaches the caption.
    EXPECT_EQ(resultsState.Active(session).Trailer, (std::array<std::int16_t, 6>{1, 2, 3, 4, 1, 5}));
}

// ---- the caption and legend of a redraw ---------------------------------------------------

// Rows in order on one model each: a drawing routine that met values (Drawn)
// names its extreme; a plot whose routine met none, or that has no routine
// yet, reads 0 and names no item, however the redraw before it ended (the
// unit is the one last set: the routines that set it are left out here). A
// contour plot that met no value says "n/a".
TEST(ResultCaption, NamesOnlyTheExtremesThePlotMet)
{
    enum Painter { None, Drawn };
    struct Row {
        const char* model;
        std::int16_t kind, item;
        Painter painter;
        const char* caption;
        std::vector<std::string> legend;  // contour plots: the extremes of the legend box
    };
    const std::vector<Row> rows = {
        {"--frame", 3, 1, Drawn, "Moment Sc 1.0  Max =4.00 kNm in Elem 4", {}},
        {"--frame", 3, 1, None, "Moment Sc 1.0  Max =0.00 kNm", {}},
        {"--frame", 1, 1, None, "Axial Force Sc 1.0  Max =0.00 kN", {}},
        {"--frame", 6, 2, None, "Von-Mises Stress Sc 1.0  Max =0.00 MPa", {}},
        {"--frame", 8, 0, None, "Deflections Sc 1.0  Max =0.00 MPa", {}},
        {"--frame", 11, 1, None, "Couple Sc 1.0  Max =0.00 MPa", {}},
        {"--frame", 12, 1, None, "Reaction Sc 1.0  Max =0.00 MPa", {}},
        // The frame has no finite element whose stress a contour could meet.
        {"--frame", 20, 0, Drawn, "StressSx-Direct Top   Max =n/a", {"Max n/a", "Min n/a"}},
        {"--plate",
         20,
         0,
         Drawn,
         "StressSx-Direct Top   Max =5.00 MPa (E5) Ave AS2 3-4 GSh CS5",
         {"Max 5.0", "Min -1.0"}},
        {"--plate",
         20,
         0,
         None,
         "StressSx-Direct Top   Max =n/a Ave AS2 3-4 GSh CS5",
         {"Max n/a", "Min n/a"}},
    };
    std::map<std::string, std::unique_ptr<ResultRedraw>> models;
    for (const Row& r : rows) {
        std::unique_ptr<ResultRedraw>& m = models[r.model];
        if (!m) {
            m = std::make_unique<ResultRedraw>(r.model);
        }
        draw::ResultState& met = m->g.results;
        Painters& p = m->plot.painters;
        p = {};
        if (r.painter == Drawn) {
            // As a drawing routine widens the extremes: element e's value is
            // 1000 e in a diagram (the caption divides by the moment's unit
            // divisor, 1000); its contour values run from -2E5 e to 1E6 e.
            p.DrawForceDiagrams = [&met](std::int16_t e) {
                if (1000.0f * e > met.PlotMaxValue) {
                    met.PlotMaxValue = 1000.0f * e;
                    met.PlotMaxLabel = e;
                }
            };
            p.DrawStressContours = [&met](std::int16_t e, std::int16_t) {
                if (1E6f * e > met.ContourMax) {
                    met.ContourMax = 1E6f * e;
                    met.PlotMaxLabel = e;
                }
                if (-2E5f * e < met.ContourMin) {
                    met.ContourMin = -2E5f * e;
                    met.PlotMaxValue = e;
                }
            };
        }
        m->Draw(r.kind, r.item);
        const std::string what = std::string(r.model) + " kind " + std::to_string(r.kind);
        EXPECT_EQ(m->session.plot.LastPlotCaption, r.caption) << what;
        if (!r.legend.empty()) {
            EXPECT_EQ(m->LegendExtremes(), r.legend) << what;
        }
        EXPECT_TRUE(m->prompter.Messages().empty()) << what;
    }
}

// ---- the simply supported span -------------------------------------------------------------

// The span of 10 m under -12000 N/m in the X-Y view: its moment is 0 at both
// supports and w L^2 / 8 = 150 kNm at mid-span, so the automatic scale comes
// from the values along the span, not from its ends.
TEST(SpanPlot, TheMomentDiagramLiesInsideTheWindowWithItsPeakAtMidSpan)
{
    ResultRedraw m("--span", 15);
    const float peak = m.gen.Of(1).Real("MidMoment");
    m.Draw(3, 1);
    EXPECT_EQ(m.session.plot.LastPlotCaption, "Moment Sc 1.0  Max =150.00 kNm in Elem 1");
    const double width = m.g.ScaleWidth();
    const double viewScale = m.session.views[0].ViewScale;
    EXPECT_FLOAT_EQ(m.session.plot.MomentScale, float(((width * 0.08) / viewScale) / peak));

    // The diagram alone, in a pass of its own.
    m.canvas.Clear();
    ASSERT_TRUE(m.g.BeginDraw(0));
    m.plot.painters.DrawForceDiagrams(1);
    m.g.EndDraw();
    const std::vector<gfx::Recorder::Entry> lines = m.canvas.OfKind("line");
    ASSERT_GE(lines.size(), 10u);
    const gfx::Size surface = m.canvas.SurfaceSize();
    for (const gfx::Recorder::Entry& e : lines) {
        for (const gfx::Point& p : e.points) {
            const gfx::Point d{p.x - e.state.origin.x, p.y - e.state.origin.y};
            EXPECT_TRUE(d.x >= 0 && d.x < surface.cx && d.y >= 0 && d.y < surface.cy) << e.line;
        }
    }
    // The point farthest from the axis is over mid-span, 8 % of the surface's
    // width away: the peak value times its scale.
    std::int32_t midX = 0, midY = 0;
    ASSERT_TRUE(m.g.ProjectToPixel(5, 0, 0, midX, midY));
    gfx::Point far = lines[0].points[0];
    for (const gfx::Recorder::Entry& e : lines) {
        for (const gfx::Point& p : e.points) {
            if (std::abs(p.y - midY) > std::abs(far.y - midY)) {
                far = p;
            }
        }
    }
    EXPECT_LE(std::abs(far.x - midX), 1);
    EXPECT_NEAR(std::abs(far.y - midY), width * 0.08, 1.0);
}

TEST(SpanPlot, TheBeamStressLegendSpansTheMidSpanStress)
{
    ResultRedraw m("--span", 15);
    const float stress = m.gen.Of(1).Real("MidStress");  // 345 MPa at the extreme fibres
    m.g.results.BeamStressContours = 1;
    m.Draw(3, 2);
    // The legend spans the bending stresses the plot met: down to the
    // sagging span's -345 MPa.
    EXPECT_NEAR(m.session.plot.LegendMin, -stress, 1E-4 * stress);
    EXPECT_EQ(m.session.plot.LegendMax, m.g.results.ContourMax);
    EXPECT_LT(m.session.plot.LegendMax, stress);
    // The pieces along the beam run through several bands, not one colour.
    const shell::ColourScheme& cs = m.session.colours;
    std::set<gfx::Colour> colours;
    const std::vector<gfx::Recorder::Entry> pieces =
        m.LinesIn(std::vector<shell::Pen>(cs.ColourPens.begin() + 1, cs.ColourPens.end()), &colours);
    ASSERT_FALSE(pieces.empty());
    EXPECT_GE(colours.size(), 3u);
}

// X displacements are lengths: the roller end's 10 mm is labelled as such.
TEST(SpanPlot, XDisplacementsAreLabelledInMillimetres)
{
    ResultRedraw m("--span", 15);
    m.session.plot.ShowMagnitudes = 1;
    m.Draw(5, 1);
    EXPECT_EQ(m.session.plot.LastPlotCaption, "X Displacements Sc 1.0  Max =10.00 mm in Elem 1");
    std::set<std::string> labels;
    for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
        labels.insert(e.text);
    }
    EXPECT_EQ(labels.count("0.00 mm"), 1u);
    EXPECT_EQ(labels.count("10.00 mm"), 1u);
}

// The span's labels: the two supports and, between them, the largest value
// where it occurs, 150 kNm over mid-span.
TEST(SpanPlot, TheMidSpanMomentIsLabelledWhereItOccurs)
{
    ResultRedraw m("--span", 15);
    m.session.plot.ShowMagnitudes = 1;
    m.Draw(3, 1);
    std::int32_t midX = 0, midY = 0;
    ASSERT_TRUE(m.g.ProjectToPixel(5, 0, 0, midX, midY));
    std::vector<std::string> texts;
    for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
        if (e.text.find(" kNm") != std::string::npos && e.text.find("Max") == std::string::npos) {
            texts.push_back(e.text);
            if (e.text == "150.00 kNm") {
                EXPECT_LE(std::abs(e.points[0].x - (midX + m.g.SymbolUnit)), 1) << e.line;
            }
        }
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"0.00 kNm", "0.00 kNm", "150.00 kNm"}));
}

// However many points the diagram has, the caption and the labels give the
// true extremes, and the diagram is drawn through them. By hand, on the span
// of 10 m under 12 kN/m: M = 150 kNm at mid-span (w L^2 / 8), a bending
// stress of 150000 x 0.1274 / 5.54E-05 = 344.95 MPa there, where the shear
// is 0, so that the von Mises stress is the bending stress; the shear is
// 60 kN at the supports. The fixed-ended span: 100 kNm hogging at the ends
// and 50 kNm sagging at mid-span (w L^2 / 12, w L^2 / 24); at the ends a
// von Mises stress of sqrt(229.96^2 + 3 x 36.81^2) = 238.64 MPa (shear stress
// 60000 / 0.00163), larger than 344.95 / 2 at mid-span. Stations at a third
// or 0.4 of the span miss every mid-span value.
TEST(SpanPlot, TheTrueExtremesAreCaptionedAndLabelledWhateverThePoints)
{
    struct Row {
        const char* model;
        int kind, item, points;
        const char* caption;
        std::map<std::string, int> labels;  // none checked when empty
        float at;                           // where the farthest ordinate stands (m)
    };
    const Row rows[] = {
        {"--span",
         3,
         1,
         3,
         "Moment Sc 1.0  Max =150.00 kNm in Elem 1",
         {{"0.00 kNm", 2}, {"150.00 kNm", 1}},
         5},
        {"--span",
         3,
         1,
         4,
         "Moment Sc 1.0  Max =150.00 kNm in Elem 1",
         {{"0.00 kNm", 2}, {"150.00 kNm", 1}},
         5},
        {"--span",
         3,
         1,
         5,
         "Moment Sc 1.0  Max =150.00 kNm in Elem 1",
         {{"0.00 kNm", 2}, {"150.00 kNm", 1}},
         5},
        {"--span",
         3,
         1,
         6,
         "Moment Sc 1.0  Max =150.00 kNm in Elem 1",
         {{"0.00 kNm", 2}, {"150.00 kNm", 1}},
         5},
        {"--span",
         3,
         1,
         11,
         "Moment Sc 1.0  Max =150.00 kNm in Elem 1",
         {{"0.00 kNm", 2}, {"150.00 kNm", 1}},
         5},
        {"--span", 2, 1, 4, "Shear Force Sc 1.0  Max =60.00 kN in Elem 1", {}, 0},
        {"--span", 3, 2, 4, "Bending Stress Sc 1.0  Max =344.95 MPa in Elem 1", {}, 5},
        {"--span", 6, 2, 3, "Von-Mises Stress Sc 1.0  Max =344.95 MPa in Elem 1", {}, 5},
        {"--span", 6, 2, 4, "Von-Mises Stress Sc 1.0  Max =344.95 MPa in Elem 1", {}, 5},
        {"--span", 6, 2, 6, "Von-Mises Stress Sc 1.0  Max =344.95 MPa in Elem 1", {}, 5},
        {"--span", 6, 2, 8, "Von-Mises Stress Sc 1.0  Max =344.95 MPa in Elem 1", {}, 5},
        {"--fixed-span",
         3,
         1,
         5,
         "Moment Sc 1.0  Max =100.00 kNm in Elem 1",
         {{"-100.00 kNm", 2}, {"50.00 kNm", 1}},
         0},
        {"--fixed-span",
         3,
         1,
         3,
         "Moment Sc 1.0  Max =100.00 kNm in Elem 1",
         {{"-100.00 kNm", 2}, {"50.00 kNm", 1}},
         0},
        {"--fixed-span", 6, 2, 4, "Von-Mises Stress Sc 1.0  Max =238.64 MPa in Elem 1", {}, 0},
    };
    for (const Row& r : rows) {
        const std::string what = std::string(r.model) + " kind " + std::to_string(r.kind) + " item " +
                                 std::to_string(r.item) + " points " + std::to_string(r.points);
        ResultRedraw m(r.model, 15);
        m.session.plot.ShowMagnitudes = 1;
        m.session.plot.DiagramPoints = std::int16_t(r.points);
        m.Draw(std::int16_t(r.kind), std::int16_t(r.item));
        EXPECT_EQ(m.session.plot.LastPlotCaption, r.caption) << what;
        if (!r.labels.empty()) {
            std::map<std::string, int> labels;
            for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
                if (e.text.ends_with(" kNm") && e.text.find("Max") == std::string::npos) {
                    ++labels[e.text];
                }
            }
            EXPECT_EQ(labels, r.labels) << what;
        }
        // The diagram alone: its farthest point from the axis stands over
        // the place of the extreme.
        m.canvas.Clear();
        ASSERT_TRUE(m.g.BeginDraw(0));
        m.plot.painters.DrawForceDiagrams(1);
        m.g.EndDraw();
        std::int32_t axisX = 0, axisY = 0, atX = 0, atY = 0;
        ASSERT_TRUE(m.g.ProjectToPixel(0, 0, 0, axisX, axisY));
        ASSERT_TRUE(m.g.ProjectToPixel(r.at, 0, 0, atX, atY));
        gfx::Point far{axisX, axisY};
        for (const gfx::Recorder::Entry& e : m.canvas.OfKind("line")) {
            for (const gfx::Point& p : e.points) {
                if (std::abs(p.y - axisY) > std::abs(far.y - axisY)) {
                    far = p;
                }
            }
        }
        EXPECT_LE(std::abs(far.x - atX), 1) << what;
    }
}

// A redraw draws what the first draw worked out, until the model, the
// points or the case change: a section of twice the second moment halves the
// stress at the next redraw, and a file of the case written anew is read.
TEST(SpanPlot, ARedrawKeepsItsStationsUntilTheModelThePointsOrTheCaseChange)
{
    ResultRedraw m("--span", 15);
    m.session.plot.DiagramPoints = 4;
    m.Draw(6, 2);
    const std::string first = m.session.plot.LastPlotCaption;
    EXPECT_EQ(first, "Von-Mises Stress Sc 1.0  Max =344.95 MPa in Elem 1");
    m.Draw(6, 2);
    EXPECT_EQ(m.session.plot.LastPlotCaption, first);

    // The model: Iz doubled, the stress divisors as the range scan forms them.
    m.store.GeomIz[1] *= 2;
    ASSERT_TRUE(m.plot.ScanResultRanges());
    m.Draw(6, 2);
    EXPECT_EQ(m.session.plot.LastPlotCaption, "Von-Mises Stress Sc 1.0  Max =172.47 MPa in Elem 1");
    m.store.GeomIz[1] /= 2;
    ASSERT_TRUE(m.plot.ScanResultRanges());

    // The points: six draw more stations than three, anew.
    m.session.plot.DiagramPoints = 3;
    m.Draw(3, 1);
    const std::size_t three = m.canvas.OfKind("line").size();
    m.session.plot.DiagramPoints = 6;
    m.Draw(3, 1);
    EXPECT_GT(m.canvas.OfKind("line").size(), three);

    // The case's file written anew with the fixed-ended span's forces (the
    // span's own file is put back afterwards: other tests share it).
    const std::string path = ResultsFile::PathOf(m.store.ModelPath, 1);
    const fs::path kept = path + ".kept";
    fs::copy_file(path, kept, fs::copy_options::overwrite_existing);
    struct PutBack {
        fs::path from, to;
        ~PutBack()
        {
            std::error_code ec;
            fs::rename(from, to, ec);
        }
    } putBack{kept, path};
    Generated& fixed = results_testing::Shared({{1, "--fixed-span"}});
    fs::copy_file(ResultsFile::PathOf(fixed.ModelPath(), 1), path, fs::copy_options::overwrite_existing);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    m.session.plot.DiagramPoints = 5;
    m.Draw(3, 1);
    EXPECT_EQ(m.session.plot.LastPlotCaption, "Moment Sc 1.0  Max =100.00 kNm in Elem 1");
}

// ---- the bundled portal frame ----------------------------------------------------------------

// The box a recorded text covers on its surface.
gfx::Rect TextBox(const gfx::Recorder& canvas, const gfx::Recorder::Entry& e)
{
    const gfx::Size size = canvas.TextExtent(e.text);
    return {e.points[0].x, e.points[0].y, e.points[0].x + size.cx, e.points[0].y + size.cy};
}

// Every point of the lines drawn lies on the surface.
void ExpectLinesInside(const gfx::Recorder& canvas, const std::string& what)
{
    const gfx::Size surface = canvas.SurfaceSize();
    const std::vector<gfx::Recorder::Entry> lines = canvas.OfKind("line");
    ASSERT_FALSE(lines.empty()) << what;
    for (const gfx::Recorder::Entry& e : lines) {
        for (const gfx::Point& p : e.points) {
            const gfx::Point d{p.x - e.state.origin.x, p.y - e.state.origin.y};
            EXPECT_TRUE(d.x >= 0 && d.x < surface.cx && d.y >= 0 && d.y < surface.cy)
                << what << ": " << e.line;
        }
    }
}

// The portal under 5 kN/m on its beam, in the X-Y view fitted to it on a
// surface 800 x 600: 25 pixels are left beside the columns and 50 above the
// beam, less than the 64 pixels (8 % of the width) of the largest moment.
TEST(PortalPlot, TheDiagramsStayInsideTheRoomTheFittedViewLeaves)
{
    ResultRedraw m("--portal", 15);
    const float corner = m.gen.Of(1).Real("CornerMoment");
    const double width = m.g.ScaleWidth();
    const double viewScale = m.session.views[0].ViewScale;
    // Each quantity's scale keeps its diagrams inside: smaller than 8 % of
    // the width for the moments that reach the corners.
    EXPECT_LT(m.session.plot.MomentScale, float(((width * 0.08) / viewScale) / corner));
    for (const std::int16_t kind : {1, 2, 3}) {
        m.Draw(kind, 1);
        ExpectLinesInside(m.canvas, "kind " + std::to_string(kind));
    }
    // The room is used: some diagram point comes within a few pixels of an
    // edge (the margin kept is two symbol units).
    m.Draw(3, 1);
    const gfx::Size surface = m.canvas.SurfaceSize();
    std::int32_t nearest = surface.cx;
    const shell::ColourScheme& cs = m.session.colours;
    for (const gfx::Recorder::Entry& e : m.LinesIn({cs.PenRed, cs.NegValuePen})) {
        for (const gfx::Point& p : e.points) {
            const std::int32_t x = p.x - e.state.origin.x, y = p.y - e.state.origin.y;
            nearest = std::min({nearest, x, surface.cx - 1 - x, y, surface.cy - 1 - y});
        }
    }
    EXPECT_LE(nearest, 3 * m.g.SymbolUnit);
}

// Diagrams drawn at three times their automatic scale reach beyond the
// window; Full then fits the model and the diagrams together.
TEST(PortalPlot, FullFitsTheModelAndTheDiagramsTogether)
{
    ResultRedraw m("--portal", 15);
    m.session.plot.MomentScale *= 3;
    m.Draw(3, 1);
    const gfx::Size surface = m.canvas.SurfaceSize();
    bool outside = false;
    for (const gfx::Recorder::Entry& e : m.canvas.OfKind("line")) {
        for (const gfx::Point& p : e.points) {
            const std::int32_t y = p.y - e.state.origin.y, x = p.x - e.state.origin.x;
            outside = outside || y < 0 || y >= surface.cy || x < 0 || x >= surface.cx;
        }
    }
    ASSERT_TRUE(outside);
    m.canvas.Clear();
    m.g.ViewCommand(2);
    ExpectLinesInside(m.canvas, "after Full");
    // Without a plot, Full fits the model alone, as before.
    const float fitted = m.session.views[0].ViewScale;
    m.store.view.ResultsShown = 0;
    m.g.ViewCommand(2);
    EXPECT_GT(m.session.views[0].ViewScale, fitted);
}

// Labels of the plane frame: the minor pass (all zero) says nothing, the
// corners read -11.25 kNm, the feet 5.63 kNm, and no label covers another.
TEST(PortalPlot, LabelsShowTheCornerMomentsAndNeverCoverEachOther)
{
    ResultRedraw m("--portal", 15);
    m.session.plot.ShowMagnitudes = 1;
    m.session.plot.DiagramAxis = 0;
    m.Draw(3, 1);
    std::vector<gfx::Recorder::Entry> labels;
    std::map<std::string, int> count;
    for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
        if (e.text.find(" kNm") != std::string::npos && e.text.find("Max") == std::string::npos) {
            labels.push_back(e);
            ++count[e.text];
            EXPECT_EQ(e.text.find("0.00"), std::string::npos) << e.text;
        }
    }
    // Each element labels its two ends, each beside itself: the corners
    // from the beam and the column, the feet, and mid-span once, though both
    // halves end there.
    EXPECT_EQ(count, (std::map<std::string, int>{
                         {"-11.25 kNm", 3}, {"11.25 kNm", 2}, {"-5.63 kNm", 1}, {"5.63 kNm", 1}}));
    // Each label is read whole: its box lies on the surface, also at the
    // corners and the column tops next to the window's edges.
    const gfx::Size surface = m.canvas.SurfaceSize();
    for (const gfx::Recorder::Entry& e : labels) {
        const gfx::Rect box = TextBox(m.canvas, e);
        const gfx::Point o = e.state.origin;
        EXPECT_TRUE(box.left - o.x >= 0 && box.right - o.x <= surface.cx && box.top - o.y >= 0 &&
                    box.bottom - o.y <= surface.cy)
            << e.line;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const gfx::Rect a = TextBox(m.canvas, labels[i]), b = TextBox(m.canvas, labels[j]);
            const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << labels[i].line << " / " << labels[j].line;
        }
    }
}

// The feet hold exactly -5625 and 5625 N m: their labels read 5.63 kNm as
// the caption rounds the same value, whatever scale the diagrams are drawn
// at. Each size of the view fits another scale: scales from 0.4 to 1.03
// times the fitted one stand for them.
TEST(PortalPlot, AnEndsLabelReadsItsOwnValueAtEveryScale)
{
    ResultRedraw m(results_testing::Shared({{1, "--portal"}}), 14, {860, 283});
    m.session.plot.ShowMagnitudes = 1;
    m.session.plot.DiagramPoints = 8;
    m.Draw(3, 1);
    const float fitted = m.session.plot.MomentScale;
    for (int step = 0; step < 64; ++step) {
        const float scale = fitted * (0.4f + 0.01f * float(step));
        m.session.plot.MomentScale = scale;
        m.Draw(3, 1);
        ASSERT_EQ(m.session.plot.MomentScale, scale);
        const std::string where = "moment scale " + std::to_string(scale);
        int feet = 0;
        for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
            if (e.text.find(" kNm") == std::string::npos || e.text.find("Max") != std::string::npos) {
                continue;
            }
            EXPECT_EQ(e.text.find("5.62"), std::string::npos) << where << ": " << e.line;
            feet += e.text == "5.63 kNm" || e.text == "-5.63 kNm";
        }
        EXPECT_GT(feet, 0) << where;
    }
}

// The portal's section gives an area but neither shear areas nor stress
// points: its shear and bending stresses cannot be formed and read 0, never
// the noise of a force over the placeholder divisor; its axial stress is
// formed as before.
TEST(PortalPlot, AStressTheSectionCannotFormReadsZero)
{
    ResultRedraw m("--portal", 15);
    m.session.plot.ShowMagnitudes = 1;
    for (const std::int16_t kind : {2, 3}) {
        m.Draw(kind, 2);
        const std::string caption = m.session.plot.LastPlotCaption;
        EXPECT_NE(caption.find("Max =0.00 MPa"), std::string::npos) << caption;
        EXPECT_EQ(caption.find("E-"), std::string::npos) << caption;
        for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
            EXPECT_EQ(e.text.find("E-"), std::string::npos) << "kind " << kind << ": " << e.line;
        }
    }
    m.Draw(1, 2);
    const std::string axial = m.session.plot.LastPlotCaption;
    EXPECT_EQ(axial.find("Max =0.00 MPa"), std::string::npos) << axial;
    EXPECT_NE(axial.find(" in Elem "), std::string::npos) << axial;
}

// ---- every plot kind inside the window ------------------------------------------------------

// Every point of the lines and rectangles drawn lies on the surface.
void ExpectDrawnInside(const gfx::Recorder& canvas, const std::string& what)
{
    const gfx::Size surface = canvas.SurfaceSize();
    int points = 0;
    for (const char* kind : {"line", "rectangle"}) {
        for (const gfx::Recorder::Entry& e : canvas.OfKind(kind)) {
            for (const gfx::Point& p : e.points) {
                ++points;
                const gfx::Point d{p.x - e.state.origin.x, p.y - e.state.origin.y};
                EXPECT_TRUE(d.x >= 0 && d.x <= surface.cx && d.y >= 0 && d.y <= surface.cy)
                    << what << ": " << e.line << " origin " << e.state.origin.x << "," << e.state.origin.y;
            }
        }
    }
    EXPECT_GT(points, 0) << what;
}

// The value labels drawn (texts other than the caption).
std::vector<gfx::Recorder::Entry> ValueLabels(const gfx::Recorder& canvas, const std::string& unit)
{
    std::vector<gfx::Recorder::Entry> out;
    for (const gfx::Recorder::Entry& e : canvas.OfKind("text")) {
        if (e.text.size() > unit.size() && e.text.ends_with(unit) &&
            e.text.find("Max") == std::string::npos) {
            out.push_back(e);
        }
    }
    return out;
}

std::map<std::string, int> Counted(const std::vector<gfx::Recorder::Entry>& labels)
{
    std::map<std::string, int> count;
    for (const gfx::Recorder::Entry& e : labels) {
        ++count[e.text];
    }
    return count;
}

// Each label lies whole on the surface.
void ExpectReadWhole(const gfx::Recorder& canvas, const std::vector<gfx::Recorder::Entry>& labels,
                     const std::string& what)
{
    const gfx::Size surface = canvas.SurfaceSize();
    for (const gfx::Recorder::Entry& e : labels) {
        const gfx::Rect box = TextBox(canvas, e);
        const gfx::Point o = e.state.origin;
        EXPECT_TRUE(box.left - o.x >= 0 && box.right - o.x <= surface.cx && box.top - o.y >= 0 &&
                    box.bottom - o.y <= surface.cy)
            << what << ": " << e.line;
    }
}

// A plot drawn at three times its scale leaves the window; Full fits it.
void FullAtThreeTimes(ResultRedraw& m, float& scale, const std::string& what)
{
    scale *= 3;
    m.canvas.Clear();
    m.g.ViewCommand(2);
    ExpectDrawnInside(m.canvas, what + " after Full");
}

// The span's far end moves 10 mm along X; in the X-Y view fitted to the span
// the automatic deflection scale keeps it inside the window, and Full fits a
// shape drawn at three times that scale.
TEST(PlotFit, TheDeflectedShapeStaysInsideAndFullFitsIt)
{
    ResultRedraw m("--span", 15);
    m.Draw(8, 0);
    ExpectDrawnInside(m.canvas, "deflections");
    FullAtThreeTimes(m, m.g.results.DeflectionScale, "deflections");
}

// A mode that moves the span's far end 1 m along X: its automatic scale
// keeps the end inside the window of the X-Y view.
TEST(PlotFit, TheModeShapeStaysInside)
{
    ResultRedraw m("--span --modal 1 --mode-of 1:1:0,0,0,0,0,0 --mode-of 1:2:1,0,0,0,0,0", 15);
    m.Draw(0, 0);
    m.store.view.ResultsShown = 1;
    m.prompter.QueueText("1");
    m.prompter.QueueText("1");
    m.canvas.Clear();
    m.plot.Shapes().PlotDeflectedShape(0);
    ASSERT_EQ(m.session.views[0].ViewPlotKind, 10);
    ExpectDrawnInside(m.canvas, "mode shape");
    FullAtThreeTimes(m, m.g.results.DeflectionScale, "mode shape");
}

// The portal under its sway load: the displaced corners stay in the window,
// and so do the reaction vectors, with the feet's "-5.00 kN" read whole.
TEST(PlotFit, SwayAndReactionVectorsStayInsideWithTheirLabels)
{
    ResultRedraw m("--sway", 15);
    m.Draw(8, 0);
    ExpectDrawnInside(m.canvas, "sway deflections");

    m.session.plot.ShowMagnitudes = 1;
    ASSERT_TRUE(m.plot.Vectors().SetUpPlot(12, 0));  // X Force
    m.Draw(12, 1);
    ExpectDrawnInside(m.canvas, "X reactions");
    const std::vector<gfx::Recorder::Entry> labels = ValueLabels(m.canvas, " kN");
    EXPECT_EQ(Counted(labels), (std::map<std::string, int>{{"-5.00 kN", 2}}));
    ExpectReadWhole(m.canvas, labels, "X reactions");
    EXPECT_EQ(m.session.plot.LastPlotCaption.rfind("Reaction Sc 1.0  Max =5.00 kN at Node ", 0), 0u)
        << m.session.plot.LastPlotCaption;

    FullAtThreeTimes(m, m.session.plot.VectorScale, "X reactions");
}

// The span's reactions of 60 kN stand at the window's edges: their labels
// are moved in and read whole.
TEST(PlotFit, ReactionLabelsAreReadWhole)
{
    ResultRedraw m("--span", 15);
    m.session.plot.ShowMagnitudes = 1;
    ASSERT_TRUE(m.plot.Vectors().SetUpPlot(12, 1));  // Y Force
    m.Draw(12, 1);
    const std::vector<gfx::Recorder::Entry> labels = ValueLabels(m.canvas, " kN");
    EXPECT_EQ(Counted(labels), (std::map<std::string, int>{{"60.00 kN", 2}}));
    ExpectReadWhole(m.canvas, labels, "Y reactions");
}

// Opened in the iso view, the portal's moments are scaled for it; the X-Y
// view then fits them again, under the factor the user set.
TEST(PlotFit, AChangeOfViewFitsTheAutomaticScaleAgain)
{
    ResultRedraw m("--portal", 14);
    m.Draw(3, 1);
    const float factor = 2;
    m.session.plot.PlotScaleFactors[4] = factor;
    m.session.plot.MomentScale = factor * m.session.plot.PlotScales[4];
    m.canvas.Clear();
    m.g.ViewCommand(15);
    ResultRedraw fresh("--portal", 15);
    // The automatic scale is the X-Y view's own; the factor stays on it.
    EXPECT_FLOAT_EQ(m.session.plot.PlotScales[4], fresh.session.plot.PlotScales[4]);
    EXPECT_EQ(m.session.plot.PlotScaleFactors[4], factor);
    EXPECT_FLOAT_EQ(m.session.plot.MomentScale, factor * fresh.session.plot.PlotScales[4]);
    // At a factor of 1 the diagrams are inside.
    m.session.plot.PlotScaleFactors[4] = 1;
    m.g.ViewCommand(14);
    m.canvas.Clear();
    m.g.ViewCommand(15);
    ExpectDrawnInside(m.canvas, "moments after X-Y");
}

// A change of view refits every quantity's scale, not only the plot on
// show: after the X-Y view is chosen while one plot is shown, every other
// plot is drawn at the scale the X-Y view gives it, inside the window.
TEST(PlotFit, AChangeOfViewFitsEveryPlotWhicheverWasShown)
{
    ResultRedraw fresh("--portal", 15);
    struct Row {
        std::int16_t shownKind, shownItem, nextKind;
    };
    for (const Row& r : {Row{8, 0, 3}, Row{2, 1, 1}, Row{3, 1, 2}, Row{12, 1, 3}}) {
        const std::string what = std::to_string(r.shownKind) + " then " + std::to_string(r.nextKind);
        ResultRedraw m("--portal", 14);
        if (r.shownKind == 12) {
            ASSERT_TRUE(m.plot.Vectors().SetUpPlot(12, 1));
        }
        m.Draw(r.shownKind, r.shownItem);
        m.g.ViewCommand(15);
        for (std::size_t i = 1; i < 6; ++i) {
            EXPECT_FLOAT_EQ(m.session.plot.PlotScales[i], fresh.session.plot.PlotScales[i])
                << what << " " << i;
        }
        m.Draw(r.nextKind, 1);
        ExpectDrawnInside(m.canvas, what);
    }
}

// Whatever was shown when the view changed, or nothing, a plot drawn at its
// automatic scale fits the view it is drawn in: the portal's case is opened
// in a view zoomed out five times (the model within the middle half, where
// a pan keeps it in view), with automatic scales to match, and each command
// that changes the view is given before a diagram is drawn.
TEST(PlotFit, EveryChangeOfViewFitsThePlotDrawnAfterIt)
{
    enum Shown { Nothing, Deflections };
    struct Row {
        const char* what;
        std::int16_t code;  // the view command; -1 the zoom window
        Shown shown;
    };
    const Row rows[] = {
        {"X-Y", 15, Nothing},
        {"X-Y after deflections", 15, Deflections},
        {"iso", 14, Nothing},
        {"Full", 2, Nothing},
        {"Full after deflections", 2, Deflections},
        {"zoom in", 4, Nothing},
        {"zoom out", 3, Nothing},
        {"pan right", 10, Nothing},
        {"pan up", 11, Nothing},
        {"pan down", 12, Nothing},
        {"pan left", 13, Nothing},
        {"rotate", 6, Nothing},
        {"zoom window", -1, Nothing},
        {"zoom on node 5", 18, Nothing},
    };
    for (const Row& r : rows) {
        ResultRedraw m("--portal", 15);
        for (int k = 0; k < 5; ++k) {
            m.g.ViewCommand(3);
        }
        ASSERT_TRUE(m.plot.OpenCase(1));
        if (r.shown == Deflections) {
            m.Draw(8, 0);
        } else {
            m.store.view.ResultsShown = 0;
        }
        views::ViewRecord& v = m.session.views[0];
        if (r.code == -1) {
            // A window 15 % in from each edge of the plot area.
            const float w = float(v.PlotRight - v.PlotLeft), h = float(v.PlotTop - v.PlotBottom);
            m.g.PickBoxX1 = v.PlotLeft + 0.15f * w;
            m.g.PickBoxX2 = v.PlotRight - 0.15f * w;
            m.g.PickBoxY1 = v.PlotBottom + 0.15f * h;
            m.g.PickBoxY2 = v.PlotTop - 0.15f * h;
            m.g.ZoomWindowFinish();
        } else {
            m.session.PickedNode = 5;
            m.g.ViewCommand(r.code);
        }
        for (const std::int16_t kind : {3, 1, 8}) {
            m.Draw(kind, kind == 8 ? 0 : 1);
            const shell::ColourScheme& cs = m.session.colours;
            const gfx::Size surface = m.canvas.SurfaceSize();
            const std::vector<gfx::Recorder::Entry> drawn =
                kind == 8 ? m.canvas.OfKind("line") : m.LinesIn({cs.PenRed, cs.NegValuePen});
            ASSERT_FALSE(drawn.empty()) << r.what;
            for (const gfx::Recorder::Entry& e : drawn) {
                for (const gfx::Point& p : e.points) {
                    const gfx::Point d{p.x - e.state.origin.x, p.y - e.state.origin.y};
                    EXPECT_TRUE(d.x >= 0 && d.x <= surface.cx && d.y >= 0 && d.y <= surface.cy)
                        << r.what << ", kind " << kind << ": " << e.line;
                }
            }
        }
    }
}

// After each view command the plot drawn next is fitted with room for its
// labels: the ordinates lie on the surface and every value label stands
// beside its own point (right or left of it, a whole number of lines above
// or below), inside the window, not pushed in by an edge over the diagram.
// A plot writes its caption along the bottom of the view: every fit leaves
// the model (and, for Full, its diagrams) above the caption's line, in a short
// wide view of tiled windows, a narrow one and a usual one, for a diagram and
// for stress contours.
TEST(PlotFit, EveryFitLeavesTheModelAboveTheCaption)
{
    results_testing::Generated gen({{1, "--random 21 --members 7"}});
    ASSERT_EQ(gen.status, 0);
    const gfx::Size sizes[] = {{1145, 225}, {285, 300}, {800, 600}};
    const std::pair<const char*, std::int16_t> commands[] = {{"Full", 2}, {"X-Y", 15}, {"iso", 14}};
    const std::pair<std::int16_t, std::int16_t> plots[] = {{3, 1}, {3, 2}};
    for (const gfx::Size& size : sizes) {
        ResultRedraw m(gen, 15, size);
        m.session.plot.ShowMagnitudes = 1;
        for (const auto& [kind, item] : plots) {
            m.g.results.BeamStressContours = item == 2 ? 1 : 0;
            m.Draw(kind, item);
            for (const auto& [what, code] : commands) {
                m.canvas.Clear();
                m.g.ViewCommand(code);
                const views::ViewRecord& v = m.session.views[0];
                const std::int32_t captionTop = -v.PlotBottom - m.g.CharHeight - m.g.SymbolUnit;
                const std::string where = std::to_string(size.cx) + "x" + std::to_string(size.cy) + ", " +
                                          what + ", plot " + std::to_string(kind) + "/" +
                                          std::to_string(item);
                for (int n = 1; n <= m.store.NodeCount; ++n) {
                    std::int32_t x = 0, y = 0;
                    ASSERT_TRUE(
                        m.g.ProjectToPixel(m.store.NodeX[n], m.store.NodeY[n], m.store.NodeZ[n], x, y));
                    EXPECT_LT(y, captionTop) << where << ": node " << n << " at " << x << "," << y
                                             << " on the caption's line (from " << captionTop << ")";
                }
                if (code == 2) {
                    const shell::ColourScheme& cs = m.session.colours;
                    for (const gfx::Recorder::Entry& e : m.LinesIn({cs.PenRed, cs.NegValuePen})) {
                        for (const gfx::Point& p : e.points) {
                            EXPECT_LT(p.y, captionTop)
                                << where << ": the diagram's " << e.line << " on the caption's line (from "
                                << captionTop << ")";
                        }
                    }
                }
            }
        }
    }
}

TEST(PlotFit, EveryViewCommandLeavesRoomForTheLabels)
{
    ResultRedraw m("--portal", 15);
    m.session.plot.ShowMagnitudes = 1;
    const views::ViewRecord& v = m.session.views[0];
    const std::int32_t u = m.g.SymbolUnit, ch = m.g.CharHeight;
    const std::pair<const char*, std::int16_t> commands[] = {{"iso", 14},     {"Full", 2}, {"zoom in", 4},
                                                             {"zoom out", 3}, {"X-Y", 15}, {"zoom in", 4}};
    for (const auto& [what, code] : commands) {
        m.g.ViewCommand(code);
        int placed = 0;
        for (const std::int16_t kind : {2, 3, 1}) {
            m.Draw(kind, 1);
            const std::string where = std::string(what) + ", kind " + std::to_string(kind);
            const shell::ColourScheme& cs = m.session.colours;
            const gfx::Size surface = m.canvas.SurfaceSize();
            // Zoomed in, members leave the window, and their diagrams with them.
            for (const gfx::Recorder::Entry& e : m.LinesIn({cs.PenRed, cs.NegValuePen})) {
                for (const gfx::Point& p : e.points) {
                    const gfx::Point d{p.x - e.state.origin.x, p.y - e.state.origin.y};
                    EXPECT_TRUE(code == 4 || (d.x >= 0 && d.x <= surface.cx && d.y >= 0 && d.y <= surface.cy))
                        << where << ": " << e.line;
                }
            }
            const auto& labels = m.plot.Diagrams().PlacedLabels();
            // Every kind shows its figures, zoomed in too, where the
            // members' ends stand off the window: a figure whose point has
            // no room stands along its member.
            EXPECT_FALSE(labels.empty()) << where;
            placed += int(labels.size());
            for (const auto& l : labels) {
                const gfx::Rect& b = l.box;
                const std::string said = where + ": " + l.text + " of " + std::to_string(l.anchor.x) + "," +
                                         std::to_string(l.anchor.y) + " at " + std::to_string(b.left) + "," +
                                         std::to_string(b.top);
                EXPECT_TRUE(b.left >= v.PlotLeft && b.right <= v.PlotRight && b.top >= -v.PlotTop &&
                            b.bottom <= -v.PlotBottom - 2 * ch)
                    << said;
                // A point the window does not show has no side to stand on.
                const gfx::Point& a = l.anchor;
                if (a.x < v.PlotLeft || a.x > v.PlotRight || a.y < -v.PlotTop || a.y > -v.PlotBottom) {
                    continue;
                }
                // Beside it: at most three lines out, or, by a support
                // (under its symbol and the axes triad), four.
                bool atSupport = false;
                for (int r = 1; r <= m.store.RestCount; ++r) {
                    const int n = m.store.RestNode[r];
                    std::int32_t px = 0, py = 0;
                    atSupport = atSupport || (m.g.ProjectToPixel(m.store.NodeX[n], m.store.NodeY[n],
                                                                 m.store.NodeZ[n], px, py) &&
                                              std::hypot(px - a.x, py - a.y) <= 2 * ch);
                }
                const std::int32_t lines = atSupport ? 4 : 3;
                const std::int32_t dx = std::max({b.left - a.x, a.x - b.right, 0});
                const std::int32_t dy = std::max({b.top - a.y, a.y - b.bottom, 0});
                EXPECT_TRUE(dx <= u + lines * ch && dy <= 2 + lines * ch) << said;
            }
        }
        EXPECT_GT(placed, 0) << what;
    }
}

// The persistent plot of chosen items fits the view as it stands when an
// item is drawn: the portal's case opened zoomed out five times, then the
// view fitted to the model again (nothing drawn meanwhile), each element's
// diagram stays on the surface.
TEST(PlotFit, AChosenItemFitsTheViewAsItNowStands)
{
    struct Row {
        const char* what;
        std::int16_t kind, item;
    };
    const Row rows[] = {{"moment", 3, 1}, {"axial force", 1, 1}, {"deflections", 8, 0}};
    for (const Row& r : rows) {
        ResultRedraw m("--portal", 15);
        for (int k = 0; k < 5; ++k) {
            m.g.ViewCommand(3);
        }
        ASSERT_TRUE(m.plot.OpenCase(1));
        m.session.plot.PersistPlot = 1;
        m.store.view.ResultsShown = 0;
        views::ViewRecord& v = m.session.views[0];
        v.ViewPlotKind = r.kind;
        v.ViewPlotItem = r.item;
        m.g.ViewCommand(15);  // X-Y fitted to the model again
        m.canvas.Clear();
        for (std::int16_t e = 1; e <= m.store.ElementCount; ++e) {
            m.plot.DrawPlotOnElement(e);
        }
        const shell::ColourScheme& cs = m.session.colours;
        const std::vector<gfx::Recorder::Entry> drawn =
            r.kind == 8 ? m.canvas.OfKind("line") : m.LinesIn({cs.PenRed, cs.NegValuePen});
        ASSERT_FALSE(drawn.empty()) << r.what;
        const gfx::Size surface = m.canvas.SurfaceSize();
        for (const gfx::Recorder::Entry& e : drawn) {
            for (const gfx::Point& p : e.points) {
                const gfx::Point d{p.x - e.state.origin.x, p.y - e.state.origin.y};
                EXPECT_TRUE(d.x >= 0 && d.x <= surface.cx && d.y >= 0 && d.y <= surface.cy)
                    << r.what << ": " << e.line;
            }
        }
    }
}

// What a plot depends on besides the view is worked out by its first draw:
// a rotate, zoom or pan of each result plot after it reads no record of the
// case's file and works out no element's diagram anew, and draws the same
// caption.
TEST(PlotFit, AChangeOfViewOnlyProjectsAndDraws)
{
    struct Row {
        const char* what;
        const char* model;
        std::int16_t kind, item, contours, deformed;
    };
    const Row rows[] = {{"moment", "--portal", 3, 1, 0, 0},
                        {"bending stress", "--portal", 3, 2, 0, 0},
                        {"bending stress contours", "--portal", 3, 2, 1, 0},
                        {"deflected shape", "--portal", 8, 0, 0, 0},
                        {"moment on the deformed geometry", "--portal", 3, 1, 0, 1},
                        {"shell contours", "--plate", 20, 0, 0, 0},
                        {"filled shell contours", "--plate", 20, 0, 1, 0}};
    for (const Row& r : rows) {
        ResultRedraw m(r.model, 14);
        m.g.results.BeamStressContours = r.contours;
        m.g.results.PlotOnDeformedGeom = r.deformed;
        if (r.kind == 20) {
            m.store.view.ContourFilled = r.contours;
            m.Draw(r.kind, r.item);
            m.plot.RefreshContourPlot(1);
        }
        m.Draw(r.kind, r.item);
        m.g.ViewCommand(6);  // the first change of view fits the plot anew
        const std::string caption = m.session.plot.LastPlotCaption;
        const ResultsFile& file = m.resultsState.Active(m.session);
        const std::uint64_t read = file.RecordsRead();
        const std::uint64_t worked = m.plot.Diagrams().StationsWorked();
        for (const std::int16_t code : {9, 6, 3, 4, 10, 13, 7, 8}) {
            m.g.ViewCommand(code);
            EXPECT_EQ(m.session.plot.LastPlotCaption, caption) << r.what << ", view command " << code;
        }
        EXPECT_EQ(file.RecordsRead(), read) << r.what;
        EXPECT_EQ(m.plot.Diagrams().StationsWorked(), worked) << r.what;
    }
}

// The vectors' caption gives their own scale: the palette's >> doubles it
// each time, and the line plot settings' torsion factor is not theirs.
TEST(PlotFit, TheVectorCaptionGivesTheVectorsOwnScale)
{
    ResultRedraw m("--sway", 15);
    ASSERT_TRUE(m.plot.Vectors().SetUpPlot(12, 0));  // X Force
    m.Draw(12, 1);
    const float automatic = m.session.plot.VectorScale;
    for (int k = 0; k < 3; ++k) {
        m.plot.Commands().PaletteButton(6);
    }
    EXPECT_FLOAT_EQ(m.session.plot.VectorScale, 8 * automatic);
    m.session.plot.PlotScaleFactors[2] = 3;  // the torsion factor
    m.Draw(12, 1);
    EXPECT_EQ(m.session.plot.LastPlotCaption.rfind("Reaction Sc 8.0  Max =5.00 kN at Node ", 0), 0u)
        << m.session.plot.LastPlotCaption;
}

// Two views of the portal, the moments in view 0 and the axial forces in
// view 1: the printed caption of each names its own figures, value, unit and
// item, whichever view drew last.
TEST(ResultCaption, EachViewPrintsItsOwnCaption)
{
    ResultRedraw m("--portal", 15);
    m.Draw(3, 1);
    const std::string moments = m.session.plot.LastPlotCaption;
    m.session.views.push_back(m.session.views[0]);
    m.session.CurView = 1;
    ASSERT_TRUE(m.plot.OpenCase(1));
    views::ViewRecord& second = m.session.views[1];
    second.ViewPlotKind = 1;
    second.ViewPlotItem = 1;
    m.g.ViewCommand(0);
    const std::string axial = m.session.plot.LastPlotCaption;
    ASSERT_EQ(axial.rfind("Axial Force Sc 1.0  Max =15.00 kN in Elem ", 0), 0u) << axial;
    ASSERT_EQ(moments.rfind("Moment Sc 1.0  Max =11.25 kNm in Elem ", 0), 0u) << moments;
    // The screen captions and the printed ones agree, view by view.
    std::unique_ptr<gfx::Recorder> page;
    m.g.OpenPrinter = drawtest::RecorderPrinter(page);
    drawtest::WriteSaveStamp(m.store.ModelPath);
    m.session.TaskMode = shell::kTaskOutputResults;
    for (const auto& [view, caption] : {std::pair{0, moments}, std::pair{1, axial}}) {
        m.session.CurView = view;
        m.g.PrintGraphics();
        ASSERT_TRUE(page) << "view " << view;
        const std::vector<std::string> texts = drawtest::RecordedTexts(*page);
        EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << "view " << view;
    }
}

// Values that are all 0 read 0.00 in the plot's unit, with no item named.
TEST(ResultCaption, ZeroReadsAsZero)
{
    struct Row {
        const char* model;
        std::int16_t kind, item;
        int component;  // of a vector plot
        const char* caption;
    };
    const Row rows[] = {
        {"--span", 12, 1, 0, "Reaction Sc 1.0  Max =0.00 kN"},   // no X reaction
        {"--span", 11, 1, 0, "Couple Sc 1.0  Max =0.00 kN"},     // no couple at all
        {"--portal", 4, 1, 0, "Torsion Sc 1.0  Max =0.00 kNm"},  // a plane frame
    };
    for (const Row& r : rows) {
        ResultRedraw m(r.model, 15);
        if (r.kind == 11 || r.kind == 12) {
            ASSERT_TRUE(m.plot.Vectors().SetUpPlot(r.kind, r.component));
        }
        m.Draw(r.kind, r.item);
        EXPECT_EQ(m.session.plot.LastPlotCaption, r.caption) << r.model << " " << r.kind;
    }
}

// The axis triad's corner and the caption strip are kept clear: the portal's
// column feet stand in that corner, and their axial forces are still read.
TEST(PlotLabels, KeepClearOfTheTriadAndTheCaption)
{
    for (const char* model : {"--portal", "--sway"}) {
        ResultRedraw m(model, 15);
        m.session.views[0].CsysTriadDisplay = 1;
        m.session.plot.ShowMagnitudes = 1;
        const bool sway = std::string(model) == "--sway";
        m.Draw(sway ? 3 : 1, 1);
        const std::string unit = sway ? " kNm" : " kN";
        const std::vector<gfx::Recorder::Entry> labels = ValueLabels(m.canvas, unit);
        // The triad alone, in a pass of its own: the box it covers.
        gfx::Recorder triad{{800, 600}, 96};
        m.host.canvas = &triad;
        m.g.TargetActiveView();
        ASSERT_TRUE(m.g.BeginDraw(0));
        m.g.DrawAxesTriad(1, 1);
        m.g.EndDraw();
        gfx::Rect corner{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (const gfx::Recorder::Entry& e : triad.OfKind("line")) {
            for (const gfx::Point& p : e.points) {
                corner = {std::min(corner.left, p.x), std::min(corner.top, p.y), std::max(corner.right, p.x),
                          std::max(corner.bottom, p.y)};
            }
        }
        ASSERT_LT(corner.left, corner.right) << model;
        gfx::Rect caption{};
        for (const gfx::Recorder::Entry& e : m.canvas.OfKind("text")) {
            if (e.text.find("Max =") != std::string::npos) {
                caption = TextBox(m.canvas, e);
            }
        }
        ASSERT_LT(caption.left, caption.right) << model;
        auto overlap = [](const gfx::Rect& a, const gfx::Rect& b) {
            return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        };
        for (const gfx::Recorder::Entry& e : labels) {
            EXPECT_FALSE(overlap(TextBox(m.canvas, e), corner)) << model << ": " << e.line;
            EXPECT_FALSE(overlap(TextBox(m.canvas, e), caption)) << model << ": " << e.line;
        }
        const std::map<std::string, int> count = Counted(labels);
        // The value the caption names is labelled: 15 kN down each column,
        // 12 kN m at each foot of the swaying frame.
        EXPECT_EQ(count.count(sway ? "-12.00 kNm" : "-15.00 kN"), 1u) << model;
    }
}

// Value labels stand clear of what else the plot shows, so that no minus
// sign is lost under it: the fixed-ended span's end moments beside its fixed
// supports, the portal's moments and axial forces with the coordinate triad
// at its left foot, and the sway reactions beside their own arrow heads. The
// supports and the triad are drawn alone, in a pass of their own; no point
// of their lines, heads or letters lies within a label's box.
TEST(PlotLabels, StandClearOfSupportsTriadsAndArrowHeads)
{
    struct Row {
        const char* model;
        std::int16_t kind;
        const char* unit;
        bool triad;
    };
    // Kind 0: the element temperatures (degrees, " C") on the model alone.
    const Row rows[] = {{"--fixed-span", 3, " kNm", false}, {"--portal", 3, " kNm", true},
                        {"--portal", 1, " kN", true},       {"--sway", 12, " kN", true},
                        {"--fixed-span", 0, " C", false},   {"--portal", 0, " C", true}};
    for (const Row& r : rows) {
        const std::string what = std::string(r.model) + " kind " + std::to_string(r.kind);
        ResultRedraw m(r.model, 15);
        views::ViewRecord& v = m.session.views[0];
        v.CsysTriadDisplay = r.triad ? 1 : 0;
        v.RestraintDisplay = 1;
        m.session.plot.ShowMagnitudes = 1;
        if (r.kind == 12) {
            ASSERT_TRUE(m.plot.Vectors().SetUpPlot(12, 0));  // X Force
        }
        if (r.kind == 0) {
            m.session.ToolPlotTemp = 1;
            m.session.plot.VectorScale = 1E-4f;  // the labels at the element ends
            m.store.ElemTemp.Resize(0, m.store.ElementCount);
            for (int e = 1; e <= m.store.ElementCount; ++e) {
                m.store.ElemTemp[e] = -35.0f;
            }
        }
        m.Draw(r.kind, 1);
        const std::vector<gfx::Recorder::Entry> labels = ValueLabels(m.canvas, r.unit);
        ASSERT_FALSE(labels.empty()) << what;
        auto boxOf = [](const gfx::Recorder::Entry& e) {
            const gfx::Size size = gfx::Recorder::Estimate(e.text, e.state.font);
            return gfx::Rect{e.points[0].x, e.points[0].y, e.points[0].x + size.cx, e.points[0].y + size.cy};
        };
        // Temperatures, of which two meet at every joint, cover none of each other.
        for (std::size_t i = 0; r.kind == 0 && i < labels.size(); ++i) {
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const gfx::Rect a = boxOf(labels[i]), b = boxOf(labels[j]);
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << what << ": " << labels[i].line << " and " << labels[j].line;
            }
        }
        // Every point along the outline of what the labels must leave clear.
        std::vector<gfx::Point> points;
        std::vector<gfx::Rect> letters;
        auto outline = [&](const gfx::Recorder::Entry& e) {
            const std::size_t n = e.points.size();
            for (std::size_t i = 0; i + 1 < n || (n > 2 && i < n); ++i) {
                const gfx::Point a = e.points[i], b = e.points[(i + 1) % n];
                for (int k = 0; k <= 20; ++k) {
                    points.push_back({a.x + (b.x - a.x) * k / 20, a.y + (b.y - a.y) * k / 20});
                }
            }
        };
        if (r.kind == 12) {
            for (const gfx::Recorder::Entry& head : m.canvas.OfKind("polygon")) {
                outline(head);
            }
        }
        gfx::Recorder symbols{{800, 600}, 96};
        m.host.canvas = &symbols;
        m.g.TargetActiveView();
        m.store.view.ResultsShown = 0;  // the supports without their reactions
        ASSERT_TRUE(m.g.BeginDraw(0));
        m.g.DrawRestraints(0);
        if (r.triad) {
            m.g.DrawAxesTriad(1, 1);
        }
        m.g.EndDraw();
        for (const gfx::Recorder::Entry& e : symbols.Entries()) {
            if (e.kind == "text") {
                const gfx::Size size = gfx::Recorder::Estimate(e.text, e.state.font);
                letters.push_back(
                    {e.points[0].x, e.points[0].y, e.points[0].x + size.cx, e.points[0].y + size.cy});
            } else if (!e.points.empty()) {
                outline(e);
            }
        }
        ASSERT_GT(points.size(), 20u) << what;
        for (const gfx::Recorder::Entry& e : labels) {
            // The label's box in the font it was drawn in.
            const gfx::Size size = gfx::Recorder::Estimate(e.text, e.state.font);
            const gfx::Point at = e.points[0];
            const gfx::Rect box{at.x, at.y, at.x + size.cx, at.y + size.cy};
            for (const gfx::Point& p : points) {
                EXPECT_FALSE(p.x > box.left && p.x < box.right && p.y > box.top && p.y < box.bottom)
                    << what << ": " << e.line << " over " << p.x << "," << p.y;
            }
            for (const gfx::Rect& l : letters) {
                EXPECT_FALSE(l.left < box.right && box.left < l.right && l.top < box.bottom &&
                             box.top < l.bottom)
                    << what << ": " << e.line;
            }
        }
    }
}

// Two elements meeting at mid-span with the same value label it once.
TEST(PlotLabels, TheSameLabelAtTheSamePointIsDrawnOnce)
{
    ResultRedraw m("--portal", 15);
    m.session.plot.ShowMagnitudes = 1;
    for (const std::int16_t kind : {2, 3}) {
        m.Draw(kind, 1);
        const std::string unit = kind == 3 ? " kNm" : " kN";
        std::map<std::pair<std::string, std::pair<int, int>>, int> at;
        for (const gfx::Recorder::Entry& e : ValueLabels(m.canvas, unit)) {
            const int n = ++at[{e.text, {e.points[0].x / 40, e.points[0].y / 40}}];
            EXPECT_EQ(n, 1) << "kind " << kind << ": " << e.line;
        }
    }
}

// The fixed-ended span: -100 kNm at both ends and the sagging +50 kNm at
// mid-span, each labelled.
TEST(PlotLabels, TheSaggingMomentOfAFixedEndedSpanIsLabelled)
{
    ResultRedraw m("--fixed-span", 15);
    m.session.plot.ShowMagnitudes = 1;
    m.Draw(3, 1);
    EXPECT_EQ(m.session.plot.LastPlotCaption, "Moment Sc 1.0  Max =100.00 kNm in Elem 1");
    EXPECT_EQ(Counted(ValueLabels(m.canvas, " kNm")),
              (std::map<std::string, int>{{"-100.00 kNm", 2}, {"50.00 kNm", 1}}));
}

// Reaction vectors are drawn where they can be seen: the sway portal's feet
// both push along -X, and the left foot stands at the window's left edge in
// the axis triad's corner. The right foot's vector starts at its node, the
// left foot's ends at its node from the inside of the frame, each 8 % of the
// width long with a head that gives its direction. So in the view fitted to
// the model alone, whichever task it is plotted in, and after a later Full:
// Full fits the vectors as they are drawn, the left one inside the frame.
TEST(PlotFit, ReactionVectorsAreLongEnoughAndDrawnWhereTheyCanBeSeen)
{
    for (const std::int16_t task : {shell::kTaskPrimary, shell::kTaskOutputResults}) {
        ResultRedraw m("--sway", 15);
        m.session.TaskMode = task;
        m.session.views[0].CsysTriadDisplay = 1;
        m.g.ViewCommand(2);                              // Full, with the triad's corner shown
        ASSERT_TRUE(m.plot.Vectors().SetUpPlot(12, 0));  // X Force
        m.Draw(12, 1);
        for (const bool full : {false, true}) {
            const std::string what = "task " + std::to_string(task) + (full ? " after Full" : "");
            if (full) {
                m.canvas.Clear();
                m.g.ViewCommand(2);
            }
            // Each vector is the longest line that ends at the tip of a head,
            // along the head's axis.
            const std::vector<gfx::Recorder::Entry> heads = m.canvas.OfKind("polygon");
            ASSERT_EQ(heads.size(), 2u) << what;
            std::vector<gfx::Recorder::Entry> vectors;
            for (const gfx::Recorder::Entry& head : heads) {
                const gfx::Point tip = head.points[0];
                const double ax = tip.x - (head.points[1].x + head.points[2].x) / 2.0;
                const double ay = tip.y - (head.points[1].y + head.points[2].y) / 2.0;
                double longest = 0;
                gfx::Recorder::Entry found;
                for (const gfx::Recorder::Entry& e : m.canvas.OfKind("line")) {
                    const double dx = e.points[1].x - e.points[0].x, dy = e.points[1].y - e.points[0].y;
                    const double along = (ax * dx + ay * dy) / std::hypot(ax, ay);
                    if (e.points[1] == tip && along > longest &&
                        std::fabs(ax * dy - ay * dx) <= along * std::hypot(ax, ay) * 0.05) {
                        longest = along;
                        found = e;
                    }
                }
                ASSERT_GT(longest, 0) << what << ": " << head.line;
                vectors.push_back(found);
            }
            const double width = m.g.ScaleWidth();
            std::int32_t leftX = 0, rightX = 0, y = 0;
            ASSERT_TRUE(m.g.ProjectToPixel(0, 0, 0, leftX, y));
            ASSERT_TRUE(m.g.ProjectToPixel(m.store.NodeX[4], m.store.NodeY[4], m.store.NodeZ[4], rightX, y));
            for (const gfx::Recorder::Entry& e : vectors) {
                const gfx::Point a = e.points[0], b = e.points[1];
                EXPECT_NEAR(std::hypot(double(b.x - a.x), double(b.y - a.y)), width * 0.08, 2.0)
                    << what << ": " << e.line;
                // Pointing along -X, one end at a foot and the other between
                // the feet: the left foot's vector ends at its node.
                EXPECT_LT(b.x, a.x) << what << ": " << e.line;
                const bool fromRight = a.x == rightX && b.x > leftX;
                const bool toLeft = b.x == leftX && a.x < rightX;
                EXPECT_TRUE(fromRight || toLeft) << what << ": " << e.line;
            }
            ExpectDrawnInside(m.canvas, what + ": X reactions");
        }
    }
}

// Full fits the frame and its reaction vectors inside a view of any size:
// tiles a few lines tall across the screen (one lower than the margins the
// plot keeps, its caption strip included: the 30 px here are what 42 px are
// in a window's larger font), and one a few characters wide. Each node and
// each vector's line lies inside the window.
TEST(PlotFit, FullFitsTheFrameAndItsVectorsInAVeryWideOrVeryNarrowTile)
{
    for (const char* fixture : {"--sway", "--frame"}) {
        Generated gen({{1, fixture}});
        ASSERT_EQ(gen.status, 0);
        for (const gfx::Size size : {gfx::Size{860, 42}, gfx::Size{860, 30}, gfx::Size{88, 595}}) {
            for (const std::int16_t view : {15, 14}) {
                for (const std::int16_t reaction : {0, 1}) {  // X and Y force
                    const std::string what = std::string(fixture) + " at " + std::to_string(size.cx) + "x" +
                                             std::to_string(size.cy) + ", view " + std::to_string(view) +
                                             ", reaction " + std::to_string(reaction);
                    ResultRedraw m(gen, view, size);
                    m.session.TaskMode = shell::kTaskOutputResults;
                    ASSERT_TRUE(m.plot.Vectors().SetUpPlot(12, reaction)) << what;
                    m.Draw(12, 1);
                    m.canvas.Clear();
                    m.g.ViewCommand(2);
                    const views::ViewRecord& v = m.session.views[0];
                    const gfx::Rect window{v.PlotLeft, -v.PlotTop, v.PlotRight, -v.PlotBottom};
                    auto inside = [&](gfx::Point p) {
                        return p.x >= window.left && p.x <= window.right && p.y >= window.top &&
                               p.y <= window.bottom;
                    };
                    for (int n = 1; n <= m.store.NodeCount; ++n) {
                        gfx::Point p;
                        ASSERT_TRUE(m.g.ProjectToPixel(m.store.NodeX[n], m.store.NodeY[n], m.store.NodeZ[n],
                                                       p.x, p.y));
                        EXPECT_TRUE(inside(p)) << what << ": node " << n << " at " << p.x << "," << p.y;
                    }
                    const std::vector<gfx::Recorder::Entry> heads = m.canvas.OfKind("polygon");
                    ASSERT_FALSE(heads.empty()) << what;
                    for (const gfx::Recorder::Entry& head : heads) {
                        EXPECT_TRUE(std::all_of(head.points.begin(), head.points.end(), inside))
                            << what << ": " << head.line;
                        // The vector's line ends at the tip of its head, along
                        // the head's axis (a support's lines may end there too).
                        const gfx::Point tip = head.points[0];
                        const double ax = tip.x - (head.points[1].x + head.points[2].x) / 2.0;
                        const double ay = tip.y - (head.points[1].y + head.points[2].y) / 2.0;
                        for (const gfx::Recorder::Entry& e : m.canvas.OfKind("line")) {
                            const double dx = e.points[1].x - e.points[0].x,
                                         dy = e.points[1].y - e.points[0].y;
                            const double along = (ax * dx + ay * dy) / std::hypot(ax, ay);
                            if (e.points[1] == tip && along > 0 &&
                                std::fabs(ax * dy - ay * dx) <= along * std::hypot(ax, ay) * 0.05) {
                                EXPECT_TRUE(inside(e.points[0])) << what << ": " << e.line;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Full given while no plot is shown fits the view for none: the portal's
// moments chosen next are fitted as Full fits them, in every task, so that
// a later Full leaves the picture, caption and scale as they were.
TEST(PlotFit, APlotChosenAfterFullWithNoPlotReadsAsFullFitsIt)
{
    for (const std::int16_t task :
         {shell::kTaskPrimary, shell::kTaskModelDefinition, shell::kTaskOutputResults}) {
        const std::string what = "task " + std::to_string(task);
        ResultRedraw m("--portal", 15);
        m.session.TaskMode = task;
        m.store.view.ResultsShown = 0;
        m.g.ViewCommand(2);
        m.Draw(3, 1);
        auto drawn = [&m] {
            std::vector<std::string> out;
            for (const gfx::Recorder::Entry& e : m.canvas.Entries()) {
                out.push_back(e.line);
            }
            return out;
        };
        const std::vector<std::string> chosen = drawn();
        const std::string caption = m.session.plot.LastPlotCaption;
        const float scale = m.session.plot.MomentScale;
        ASSERT_FALSE(m.canvas.OfKind("line").empty()) << what;
        m.canvas.Clear();
        m.g.ViewCommand(2);
        EXPECT_EQ(m.session.plot.LastPlotCaption, caption) << what;
        EXPECT_EQ(m.session.plot.MomentScale, scale) << what;
        EXPECT_EQ(drawn(), chosen) << what;
    }
}

// The legend carries the digits its levels need to read apart: a member's
// small stresses (+-0.04 MPa) in ten bands.
TEST(ContourPlot, LegendLevelsOfSmallStressesReadApart)
{
    ResultRedraw m("--span", 15);
    m.Draw(1, 2);
    ResultPlotState& p = m.session.plot;
    m.session.colours.ContourCount = 10;
    p.LegendMin = -40000;
    p.LegendMax = 40000;
    m.g.results.ContourMin = -40000;
    m.g.results.ContourMax = 40000;
    m.plot.ComputeLevels();
    p.LegendView = m.session.CurView;
    for (const std::int16_t filled : {1, 0}) {
        m.store.view.ContourFilled = filled;
        m.legend.Clear();
        m.plot.DrawContourLegend(1, 0, 0);
        // The lines of the extremes met repeat the outer levels' texts.
        std::map<std::string, int> count;
        for (const gfx::Recorder::Entry& e : m.legend.OfKind("text")) {
            const bool extreme = e.text.starts_with("Max ") || e.text.starts_with("Min ");
            EXPECT_LE(++count[e.text], extreme && filled == 0 ? 2 : 1)
                << "filled " << filled << ": " << e.text;
        }
        EXPECT_EQ(count.count("Max 0.040"), 1u) << "filled " << filled;
        EXPECT_EQ(count.count("Min -0.040"), 1u) << "filled " << filled;
    }
}

// Beam stresses drawn as contours take the range of the stress on show, not
// the largest stress of any kind in the case: the legends of the span's shear
// stress and the portal's axial stress (its section gives no shear area)
// span the stresses their plots met, the members run through more than one
// band, and every text of the legend box (levels and extremes, of ten bands)
// is read whole within the box.
TEST(ContourPlot, ABeamStressLegendSpansItsOwnStressAndReadsWhole)
{
    const std::pair<const char*, std::int16_t> plots[] = {{"--span", 2}, {"--portal", 1}};
    for (const auto& [model, kind] : plots) {
        ResultRedraw m(model, 15);
        m.session.colours.ContourCount = 10;
        m.g.results.BeamStressContours = 1;
        for (const std::int16_t filled : {1, 0}) {
            m.store.view.ContourFilled = filled;
            m.Draw(kind, 2);
            const std::string what = std::string(model) + (filled == 1 ? " filled" : " lines");
            const ResultPlotState& p = m.session.plot;
            ASSERT_TRUE(m.g.results.ContourRangeMet()) << what;
            EXPECT_EQ(p.LegendMax, m.g.results.ContourMax) << what;
            EXPECT_EQ(p.LegendMin, m.g.results.ContourMin) << what;
            const shell::ColourScheme& cs = m.session.colours;
            std::set<gfx::Colour> colours;
            m.LinesIn(std::vector<shell::Pen>(cs.ColourPens.begin() + 1, cs.ColourPens.end()), &colours);
            EXPECT_GE(colours.size(), 2u) << what;
            const gfx::Size box = m.legend.SurfaceSize();
            std::set<std::string> levels;
            for (const gfx::Recorder::Entry& e : m.legend.OfKind("text")) {
                const gfx::Rect r = TextBox(m.legend, e);
                EXPECT_LE(r.right - e.state.origin.x, box.cx) << what << ": " << e.text;
                EXPECT_EQ(e.text.find("n/a"), std::string::npos) << what << ": " << e.text;
                levels.insert(e.text);
            }
            // The levels read apart: no two lines of the box say the same
            // but the extremes met, which repeat the outer levels.
            EXPECT_GE(levels.size(), 10u) << what;
        }
    }
}

// The legend box stands over the view's top left corner (2 pixels down): its
// heading and texts are read whole in it, and the fit of every view command
// that fits the view leaves the model and its plot beside or below the box,
// never under it, in small views wide and tall, and with long headings.
TEST(ContourPlot, TheLegendBoxReadsWholeAndNoFitPutsTheModelUnderIt)
{
    struct Case {
        const char* model;
        gfx::Size size;
        const char* heading;
    };
    const Case cases[] = {
        {"--portal", {320, 200}, "Von-Mises Stress"},
        {"--portal", {240, 420}, "Bending Stress: Sbz"},
        {"--span", {420, 160}, "Von-Mises Stress"},
        {"--portal", {600, 400}, "Sx"},
    };
    for (const Case& c : cases) {
        ResultRedraw m(results_testing::Shared({{1, c.model}}), 2, c.size);
        GrowingLegendHost host(&m.canvas);
        m.g.host = &host;
        m.g.results.BeamStressContours = 1;
        views::ViewRecord& v = m.session.views[0];
        v.ViewPlotKind = 2;
        v.ViewPlotItem = 2;
        // The triads keep their corner below left, whatever stands there.
        v.OrientTriadDisplay = 0;
        v.CsysTriadDisplay = 0;
        m.store.view.ResultsShown = 2;
        m.session.plot.PlotCaption = c.heading;
        m.session.plot.LegendView = 0;
        for (const std::int16_t code : {2, 14, 15, 16, 17}) {
            const std::string what = std::string(c.model) + " " + std::to_string(c.size.cx) + "x" +
                                     std::to_string(c.size.cy) + " view command " + std::to_string(code);
            m.canvas.Clear();
            m.g.ViewCommand(code);
            ASSERT_TRUE(host.box) << what;
            const gfx::Size box = host.box->SurfaceSize();
            bool headed = false;
            for (const gfx::Recorder::Entry& e : host.box->OfKind("text")) {
                const gfx::Rect r = TextBox(*host.box, e);
                EXPECT_TRUE(r.right - e.state.origin.x <= box.cx && r.bottom - e.state.origin.y <= box.cy)
                    << what << ": " << e.line << " in a box " << box.cx << "x" << box.cy;
                headed = headed || e.text == c.heading;
            }
            EXPECT_TRUE(headed) << what;
            // Every line of the picture keeps out of the box (sampled along
            // its length), the box standing at 0, 2.
            int lines = 0;
            for (const gfx::Recorder::Entry& e : m.canvas.OfKind("line")) {
                ++lines;
                const gfx::Point a{e.points[0].x - e.state.origin.x, e.points[0].y - e.state.origin.y};
                const gfx::Point b{e.points[1].x - e.state.origin.x, e.points[1].y - e.state.origin.y};
                for (int k = 0; k <= 16; ++k) {
                    const double x = a.x + (b.x - a.x) * k / 16.0, y = a.y + (b.y - a.y) * k / 16.0;
                    if (x < box.cx && y < box.cy + 2) {
                        ADD_FAILURE() << what << ": " << e.line << " at " << x << "," << y
                                      << " under the legend box " << box.cx << "x" << box.cy;
                        break;
                    }
                }
            }
            EXPECT_GT(lines, 0) << what;
        }
    }
}

// ---- values that are not numbers ----------------------------------------------------------

// Shell 1 of the plate patch holds an infinite and a not-a-number stress: the
// contour plot is that of the other elements, whose range is the clean
// patch's, and the caption names element 1 once.
TEST(ContourPlot, AValueThatIsNotANumberIsLeftOutAndNamed)
{
    auto drawn = [](ResultRedraw& m) {
        m.Draw(20, 0);
        m.plot.RefreshContourPlot(1);
        m.Draw(20, 0);
    };
    ResultRedraw clean("--plate");
    drawn(clean);
    ResultRedraw damaged("--plate --not-a-number 1");
    drawn(damaged);
    const ResultPlotState& p = damaged.session.plot;
    EXPECT_EQ(p.LegendMin, clean.session.plot.LegendMin);
    EXPECT_EQ(p.LegendMax, clean.session.plot.LegendMax);
    EXPECT_EQ(damaged.session.plot.LastPlotCaption,
              clean.session.plot.LastPlotCaption + "  Not a number in Elem 1");
    for (const gfx::Recorder::Entry& e : damaged.legend.OfKind("text")) {
        EXPECT_EQ(e.text.find("n/a"), std::string::npos) << e.text;
    }
    // The other elements are filled as on the clean patch.
    EXPECT_FALSE(damaged.canvas.OfKind("polygon").empty());
    EXPECT_TRUE(damaged.prompter.Messages().empty());
}

// ---- the plot program ----------------------------------------------------------------------

using Output = results_testing::ProgramOutput;

Output Resplot(const fs::path& folder, const std::string& args)
{
    return results_testing::RunProgram("resplot", args, folder);
}

// The bundled portal's moments from the command line, in the X-Y view of
// 1200 x 800 pixels, labelled: every point recorded lies in the window (the
// recorder's origin is its top left corner), the corners read -11.25 kNm and
// no label reads 0.00.
TEST(ResultPlotProgram, ThePortalsMomentsStayInTheWindowWithTheirValues)
{
    Generated gen({{1, "--portal"}}, {}, "portal_frame");
    {
        const results_testing::Interpretation built = results_testing::InterpretModel(gen);
        ASSERT_EQ(built.status, 0) << built.message;
    }
    const fs::path record = gen.folder_ / "moment.txt";
    const fs::path png = gen.folder_ / "portal_moment.png";
    const Output r =
        Resplot(gen.folder_, "'" + gen.ModelPath() + "' 1 --kind 3 --item 1 --view xy --magnitudes " +
                                 "--record '" + record.string() + "' --png '" + png.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Lines().at(0).rfind("Moment Sc 1.0  Max =11.25 kNm in Elem ", 0), 0u) << r.out;
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        std::error_code ec;
        fs::copy_file(png, fs::path(out) / "portal_moment.png", fs::copy_options::overwrite_existing, ec);
    }
    std::ifstream in(record);
    std::string line;
    int ox = 0, oy = 0, points = 0, corners = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "origin") {
            char comma = 0;
            words >> ox >> comma >> oy;
        } else if (kind == "line") {
            int x = 0, y = 0;
            char comma = 0;
            while (words >> x >> comma >> y) {
                ++points;
                EXPECT_TRUE(x >= ox && x < ox + 1200 && y >= oy && y < oy + 800) << line;
            }
        } else if (kind == "text") {
            EXPECT_EQ(line.find("\"0.00"), std::string::npos) << line;
            EXPECT_EQ(line.find("\"-0.00"), std::string::npos) << line;
            corners += line.find("\"-11.25 kNm\"") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_GT(points, 100);
    EXPECT_EQ(corners, 3);
}

TEST(ResultPlotProgram, PrintsTheCaptionAndTheScalesOfTheFrame)
{
    // Case 2 does not fit the model.
    Generated gen({{1, "--frame"}, {2, "--elements 3 --nodes 7 --restraints 1 --couples 1"}});
    {
        const results_testing::Interpretation built = results_testing::InterpretModel(gen);
        ASSERT_EQ(built.status, 0) << built.message;
    }
    const std::string model = "'" + gen.ModelPath() + "'";
    const fs::path png = gen.folder_ / "axial.png";
    const fs::path record = gen.folder_ / "axial.txt";
    const Output r =
        Resplot(gen.folder_, model + " 1 --kind 1 --item 1 --view xy --size 800x600 --scales --png '" +
                                 png.string() + "' --record '" + record.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string caption, name;
    std::getline(lines, caption);
    EXPECT_EQ(caption.rfind("Axial Force Sc 1.0  Max =", 0), 0u) << caption;
    double width = 0, viewScale = 0;
    lines >> name >> width;
    EXPECT_EQ(name, "Width");
    lines >> name >> viewScale;
    EXPECT_EQ(name, "ViewScale");
    ASSERT_GT(width, 0);
    ASSERT_GT(viewScale, 0);
    const auto& x = gen.Of(1);
    const std::pair<const char*, const char*> scales[] = {{"AxialForce", "MaxAxial"},
                                                          {"Torsion", "MaxTorsion"},
                                                          {"ShearForce", "MaxShear"},
                                                          {"Moment", "MaxMoment"},
                                                          {"Stress", "MaxStress"}};
    double deflection = 0;
    lines >> name >> deflection;
    EXPECT_EQ(name, "Deflection");
    // The deflected shape, too, is kept inside the window.
    const double most = ((width * 0.08) / x.Real("MaxDisp")) / viewScale;
    EXPECT_LE(deflection, most * (1 + 1e-6));
    EXPECT_GT(deflection, 0.1 * most);
    for (const auto& [label, max] : scales) {
        double v = 0;
        lines >> name >> v;
        EXPECT_EQ(name, label);
        // 8 % of the width at most; less where the diagrams would leave the
        // room the fitted view leaves around the frame.
        const double most = ((width * 0.08) / viewScale) / x.Real(max);
        EXPECT_LE(v, most * (1 + 1e-6)) << label;
        EXPECT_GT(v, 0.1 * most) << label;
    }
    EXPECT_TRUE(fs::exists(png));
    const auto recorded = common::ReadAllBytes(record);
    EXPECT_NE(std::string(recorded.begin(), recorded.end()).find("text "), std::string::npos);

    // The settings dialogs' boxes on the command line: ten filled
    // contours give ten bands in the legend, five points four intervals,
    // moments at twice the automatic scale on the major axis.
    const fs::path contours = gen.folder_ / "contours.png";
    const Output set = Resplot(gen.folder_, model +
                                                " 1 --kind 20 --contour-settings count=10,filled=1 "
                                                "--line-settings points=5,moment=2,axis=1 --scales --png '" +
                                                contours.string() + "'");
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_NE(set.out.find("\nContourCount 10\n"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("\nDiagramPoints 4\n"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find("\nDiagramAxis 1\n"), std::string::npos) << set.out;
    EXPECT_TRUE(fs::exists(contours));
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        std::error_code ec;
        fs::copy_file(contours, fs::path(out) / "contour_settings_plot.png",
                      fs::copy_options::overwrite_existing, ec);
    }
    const Output unknown = Resplot(gen.folder_, model + " 1 --contour-settings colour=2");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown contour setting colour"), std::string::npos) << unknown.err;
    // Twelve filled contours are more than there are bands: refused by range.
    const Output many = Resplot(gen.folder_, model + " 1 --contour-settings count=12,filled=1");
    EXPECT_NE(many.status, 0);
    EXPECT_NE(many.err.find("No of Contours must be a whole number from 1 to 10"), std::string::npos)
        << many.err;

    // A case without results file, and one of another model size.
    const Output missing = Resplot(gen.folder_, model + " 7");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(gen.ModelPath() + ".F7"), std::string::npos) << missing.err;
    const Output changed = Resplot(gen.folder_, model + " 2");
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.err.find("Model size has changed since solution."), std::string::npos) << changed.err;
    const Output noModel = Resplot(gen.folder_, "'" + (gen.folder_ / "none").string() + "' 1");
    EXPECT_EQ(noModel.status, 1);
    EXPECT_NE(noModel.err.find("could not be read"), std::string::npos);
}

}  // namespace
