// Pictures of the plots through the image canvas: checked for ink where the
// curves go, and written as PNG files to the folder named by
// KESTRAV_PICTURES when it is set, for a look by eye.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "graph/linearisation.h"
#include "graph/plot_engine.h"
#include "graph/plot_files.h"
#include "tests/graph/graph_fixture.h"
#include "ui/image_canvas.h"

namespace {

using graph_test::UserFolder;

// Each test gets a fresh fixture, but within one test the calls to Draw share session.plot, so
// flags set for one picture stay in force until the test clears them.
class PlotPictures : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the application exists before a canvas is
    // made.
    static void SetUpTestSuite() { ui::EnsureApplication(); }

    // A window-sized picture of the plot start sequence on the session's data.
    void Draw(const char* name, bool start = true)
    {
        ui::ImageCanvas canvas(438, 600);
        graph::PlotSurface surface(canvas);
        if (start) {
            graph::PlotStartSequence(session.plot, surface);
        }
        Save(canvas, name);
        // Something red or black inside the plot area besides the frame.
        int ink = 0;
        const auto& st = session.plot;
        // Pixel rows grow downwards, so the scan runs from the top edge, OriginY - PlotHeight, to
        // the bottom edge at OriginY. The margin of 3 pixels on each side keeps the frame lines
        // out of the count.
        for (int y = surface.Pixel(st.OriginY - st.PlotHeight) + 3; y < surface.Pixel(st.OriginY) - 3; ++y) {
            for (int x = surface.Pixel(st.OriginX) + 3; x < surface.Pixel(st.OriginX + st.PlotWidth) - 3;
                 ++x) {
                const gfx::Colour c = canvas.PixelAt(x, y);
                if (c == gfx::kBlack || c == gfx::Rgb(255, 0, 0)) {
                    ++ink;
                }
            }
        }
        EXPECT_GT(ink, 50) << name;
    }

    static void Save(const ui::ImageCanvas& canvas, const char* name)
    {
        if (const char* dir = std::getenv("KESTRAV_PICTURES")) {
            canvas.SavePng(std::string(dir) + "/" + name + ".png");
        }
    }

    UserFolder folder{"pictures"};
    common::ScriptedPrompter prompter;
    // Must stay declared after prompter: members are constructed in declaration order and the
    // session is built from it.
    graph::GraphSession session{prompter};
};

TEST_F(PlotPictures, TestDataStatisticsLogAndHistogram)
{
    session.ModelPath = folder.ModelPath();
    // Four curves of 30 points at once.
    graph::PlotState& four = session.plot;
    // Rows are points counted from 1, columns are curves counted from 0.
    four.PlotData.Resize(four.PointCapacity, 5);
    four.ResetHistogram(5);
    four.HeadTitle = "Four Curves";
    four.XTitle = "X - Axis mm";
    four.YTitle = "Y - Axis kN";
    four.BottomTitle = "Bottom Title";
    for (int i = 0; i < 4; ++i) {
        for (int j = 1; j <= 30; ++j) {
            four.PlotData.X(j, i) = 0.1f * j;
            // The divisor grows with i, which keeps the curves apart: at j = 30 the first reaches
            // 0.6 / 2.5 = 0.24 and the fourth 0.6 / 5.5 = 0.11.
            four.PlotData.Y(j, i) = static_cast<float>(0.02 * j / (1.0 + i + 0.05 * j));
        }
    }
    four.CurveCount = 4;
    four.PointCount = 30;
    Draw("test-data");

    // Four title lines come first, then one "x,y" line per point; here 41 points from 0 to 2 s of
    // a decaying sine.
    std::string text = "Response\r\nTime s\r\nDisplacement mm\r\nNode 12\r\n";
    for (int i = 0; i <= 40; ++i) {
        text +=
            std::to_string(i * 0.05) + "," + std::to_string(std::sin(i * 0.3) * std::exp(-i * 0.05)) + "\r\n";
    }
    UserFolder::Write(folder.File(".~plot"), text);
    graph::ReadPlotData(session, folder.File(".~plot"));
    session.plot.ShowStatistics = 1;
    session.plot.ShowDataPoints = 1;
    graph::ComputeStatistics(session.plot);
    Draw("statistics");

    text = "Spectrum\r\nFrequency Hz\r\nAmplitude\r\nLog-log\r\n";
    for (int i = 0; i <= 30; ++i) {
        // Twelve points per decade, evenly spaced on a log axis: i = 0 gives 2, i = 12 gives 20
        // and i = 30 about 632. Both columns stay above zero, as a logarithm needs.
        const double f = 2 * std::pow(10.0, i / 12.0);
        text += std::to_string(f) + "," + std::to_string(50 / (1 + f / 40)) + "\r\n";
    }
    UserFolder::Write(folder.File(".~plot"), text);
    graph::ReadPlotData(session, folder.File(".~plot"));
    session.plot.ShowStatistics = 0;
    session.plot.ShowDataPoints = 0;
    session.plot.LogX = 1;
    session.plot.LogY = 1;
    Draw("log");
    // Back to linear axes, since the histogram is drawn from the same plot state.
    session.plot.LogX = 0;
    session.plot.LogY = 0;

    text = "Unity Ratios\r\nElement\r\nRatio\r\nCase 3\r\n";
    for (int i = 1; i <= 24; ++i) {
        text += std::to_string(i) + "," + std::to_string(0.2 + 0.7 * std::fabs(std::sin(i * 0.7))) + "\r\n";
    }
    UserFolder::Write(folder.File(".~plot"), text);
    graph::ReadPlotData(session, folder.File(".~plot"));
    session.plot.HistogramMode[0] = 1;
    Draw("histogram");
}

TEST_F(PlotPictures, LinearisedComponent)
{
    // The leading 5 matches the five records that follow. Lines here end in a bare carriage
    // return, unlike the CR LF of the plot texts.
    UserFolder::Write(folder.File(".~LProf"),
                      "5\r 4 11 0 0 0 120 0 0 0 0 0 1 1\r 4 12 0 0.5 0 60 0 0 0 0 0 1 1\r"
                      " 4 13 0 1 0 20 0 0 0 0 0 1 1\r 4 14 0 1.5 0 -10 0 0 0 0 0 1 1\r"
                      " 4 15 0 2 0 -90 0 0 0 0 0 1 1\rElem\r");
    ui::ImageCanvas report(438, 600);
    graph::PlotSurface reportSurface(report);
    ASSERT_TRUE(graph::WriteLinearReport(session, 1, &reportSurface));
    Save(report, "report");
    // A second canvas keeps the report's ink out of the pixel check below.
    ui::ImageCanvas canvas(438, 600);
    graph::PlotSurface surface(canvas);
    graph::PlotLinearisedComponent(session, 1, surface);
    Save(canvas, "linearised");
    EXPECT_TRUE(prompter.Messages().empty());
    // Two pixels right of the lower left corner, on the bottom edge of the plot area, which Draw's
    // ink count leaves out.
    EXPECT_EQ(canvas.PixelAt(surface.Pixel(session.plot.OriginX) + 2, surface.Pixel(session.plot.OriginY)),
              gfx::kBlack);
}

}  // namespace
