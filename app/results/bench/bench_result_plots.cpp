// bench_result_plots: the redraw of result plots of a large frame.
//
// A space frame of 15,000 line elements (columns and beams, storey by storey,
// 3 m bays and 3.5 m storeys) is written as a definition text, interpreted
// and saved; beside it goes the results file of case 1 in the documented
// layout: each member carries a UDL of 1,000 N/m along its local y axis with
// the end forces of a fixed-ended beam, and every node a small displacement.
// The case is opened as the open-results command opens it, and the moment
// diagram with 10 points per element is redrawn into a 1600 x 1000 back
// buffer of the kind the view windows draw into.
//
// Then the bending stress diagram in contour mode is timed the same way.
//
// A plate of 15,000 four-node shells (150 x 100, 1 m squares) follows, its
// stress records holding a smooth field with hills and saddles; its Sx
// contours are drawn as the "&FE-Plots" item draws them: the range pass and
// the first filled picture together, and then a redraw with contour lines.
//
// Prints one line per timed plot, the median of seven runs (goal: under
// 0.5 s), each followed by its caption:
//   moment diagram, first draw (extremes found): <ms> ms
//   moment diagram: <ms> ms
//   moment diagram, even stations alone: <ms> ms
//   bending stress contours, first draw (extremes found): <ms> ms
//   bending stress contours: <ms> ms
//   bending stress contours, even stations alone: <ms> ms
//   moment diagram at 9 points, first draw (extremes found): <ms> ms
//   moment diagram at 9 points: <ms> ms
//   moment diagram at 9 points, even stations alone: <ms> ms
// The first draw works out the station values and the places of the
// extremes; a redraw only projects and draws what it kept (goal: at most
// 1.1 times the even stations alone). At 10 points the mid-span extremes
// stand on a station; at 9 they fall between two and are drawn as points of
// their own.
//   shell contours, range pass and filled picture: <ms> ms
//   shell contours, lines: <ms> ms
//
// Then the window goals: a grid of 15 x 15 nodes a floor and 22 floors
// (4,950 nodes, 13,965 members, beams on every floor) with the same results.
// Its case is opened as the open-results command opens it (goal: under
// 1 s), and for the plain model view and then the moment diagram, the
// bending stress diagram, its contours and the deflected shape (the moment
// diagram and the contours also with "Show Magnitudes", labelled) a rotate, a
// zoom and a pan are each given five times through the view commands the
// window's own buttons give, each redrawing the back buffer (goal: every
// step under 0.25 s, as the model view's):
//   open results of case 1: <ms> ms
//   <plot>: first draw <ms> ms, rotate <median> / <worst> ms, zoom ..., pan ...
// and each labelled plot against its unlabelled one, all steps and by kind
// of step (goal: within 2x):
//   <plot> against <plot>: labelled <s> s, unlabelled <s> s a step, ratio <r>x
//     by step: first draw <r>x, rotate <r>x, zoom <r>x, pan <r>x
//
// Usage: bench_result_plots [--keep <folder>] [--image <prefix>] [--plots | --window]
//   --plots times the frame and the plate alone, --window the grid alone.
//   --image writes the pictures as <prefix>-moment.png, <prefix>-contours.png,
//   <prefix>-shells-filled.png and <prefix>-shells-lines.png, and the grid's
//   after the last step of each plot as <prefix>-grid-<plot>.png.
// The steps through the main window itself, its buttons and its repaint,
// are timed by bench_plot_window.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/draw/offscreen.h"
#include "app/results/bench/plot_models.h"
#include "app/results/fe_contours.h"
#include "app/results/line_diagrams.h"
#include "app/results/result_plot.h"
#include "app/results/results_file.h"
#include "app/results/results_state.h"
#include "common/bench_figures.h"
#include "common/prompter.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"

namespace fs = std::filesystem;

namespace {

using namespace plotbench;
using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The plate's definition text: node (i, j) at (i, j, 0), shell e over the
// square from node (i, j). Returns the node count.
int WritePlate(const fs::path& mdl)
{
    std::ofstream out(mdl, std::ios::binary);
    out << "REFORMAT\r\nNAME,shells15k\r\nTITLE,Contours of 15000 shells\r\nUNIT,S.I. (m_kg_N_s)\r\n";
    out << "GTAB1,1,1,USD,0,P, 0, 0\r\nGTAB2,1,0,0,.01,0,0,0\r\n";
    out << "MTAB,1,2.05E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";
    auto node = [](int i, int j) { return j * (kPlateX + 1) + i + 1; };
    for (int j = 0; j <= kPlateY; ++j) {
        for (int i = 0; i <= kPlateX; ++i) {
            out << "N," << node(i, j) << "," << i << "," << j << ",0\r\n";
        }
    }
    int e = 0;
    for (int j = 0; j < kPlateY; ++j) {
        for (int i = 0; i < kPlateX; ++i) {
            out << "S," << ++e << ",50,4," << node(i, j) << "," << node(i + 1, j) << "," << node(i + 1, j + 1)
                << "," << node(i, j + 1) << ",1,1,0,0,0,0\r\n";
        }
    }
    out << "END OF DATA\r\n";
    return (kPlateX + 1) * (kPlateY + 1);
}

// The plate's capacities: its nodes are more than the frame's.
model::Capacities PlateCapacities()
{
    model::Capacities c;
    c.MaxNodes = 16000;
    return c;
}

// A saved model in a view drawing into a 1600 x 1000 back buffer, with the
// result graphics wired as the program wires them.
struct PlotView {
    PlotView(const std::string& path, const model::Capacities& capacities)
        : view(path, capacities, &canvas), plot(view.session, view.graphics, resultsState)
    {
        plot.Wire();
    }
    ui::ImageCanvas canvas{1600, 1000, gfx::kBlack};
    draw::OffscreenView view;
    results::ResultsState resultsState;
    results::ResultPlot plot;
};

// Case 1 opened in the view (view command `code`) as the open-results
// command opens it; false, told, when it cannot be.
bool OpenPlotCase(draw::OffscreenView& view, results::ResultPlot& plot, std::int16_t code, const char* what)
{
    shell::Session& s = view.session;
    view.graphics.ViewCommand(code);
    s.plot.DimensionStressDivisors(view.store.GeomCount);
    s.views.at(std::size_t(s.CurView)).ViewResultCase = 1;
    view.store.AllocResultTables();
    if (plot.OpenCase(1)) {
        return true;
    }
    std::cerr << "bench_result_plots: case 1 of the " << what << " could not be opened\n";
    for (const std::string& m : view.prompter.Messages()) {
        std::cerr << m << "\n";
    }
    return false;
}

// Runs `run` seven times and prints the median time and the caption; writes
// the picture when png is given. False when the picture could not be written.
bool TimeRuns(const char* name, const std::function<void()>& run, const shell::Session& s,
              const ui::ImageCanvas& canvas, const std::string& png)
{
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        const Clock::time_point t = Clock::now();
        run();
        ms.push_back(Millis(Clock::now() - t));
    }
    std::printf("%s: %.1f ms\n", name, common::Summarise(ms).median);
    std::printf("(caption: %s)\n", s.plot.LastPlotCaption.c_str());
    if (!png.empty() && !canvas.SavePng(png)) {
        std::cerr << "bench_result_plots: " << png << " could not be written\n";
        return false;
    }
    return true;
}

// The Sx contours of the plate in the X-Y plane view, as the FE-Plots item
// draws them: the range pass with the first filled picture, then contour lines.
int PlotPlate(const std::string& platePath, int nodes, const std::string& image)
{
    PlotView pv(platePath, PlateCapacities());
    ui::ImageCanvas& canvas = pv.canvas;
    draw::OffscreenView& view = pv.view;
    results::ResultPlot& plot = pv.plot;
    shell::Session& s = view.session;
    draw::Graphics& g = view.graphics;
    if (!view.Open() || view.store.ElementCount != kPlateX * kPlateY) {
        std::cerr << "bench_result_plots: the saved plate could not be read back\n";
        return 1;
    }
    if (!OpenPlotCase(view, plot, 15, "plate")) {
        return 1;
    }
    views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    v.ViewPlotKind = results::kFirstContourKind;
    v.ViewPlotItem = 0;
    s.plot.PlotCaption = "Sx-Direct";
    s.plot.LegendView = std::int16_t(s.CurView);
    s.colours.ContourCount = 10;
    view.store.view.ContourAutoScale = 1;
    view.store.view.ContourFilled = 1;
    view.store.view.ResultsShown = 2;
    g.ViewCoefficients();
    std::printf("plate: %d shells, %d nodes, picture 1600 x 1000, 10 contours\n",
                int(view.store.ElementCount), nodes);
    bool ok = TimeRuns(
        "shell contours, range pass and filled picture",
        [&] {
            plot.RefreshContourPlot(1);
            g.ViewCommand(0);
        },
        s, canvas, image.empty() ? std::string() : image + "-shells-filled.png");
    view.store.view.ContourFilled = 0;
    ok = TimeRuns(
             "shell contours, lines", [&g] { g.ViewCommand(0); }, s, canvas,
             image.empty() ? std::string() : image + "-shells-lines.png") &&
         ok;
    return ok ? 0 : 1;
}

// The window goals on a grid of 15 x 15 nodes a floor and 22 floors (4,950
// nodes, 13,965 members): the open of case 1 as the open-results command
// does it, then for the plain model view and each result plot a rotate, a
// zoom and a pan as the view window's own commands draw them, each median and
// worst of `steps` (goals: a step under 0.25 s, the open under 1 s).
int WindowGoals(const fs::path& folder, int steps, const std::string& image)
{
    const std::string modelPath = WriteGrid(folder);
    if (modelPath.empty()) {
        return 1;
    }
    PlotView pv(modelPath, model::Capacities{});
    draw::OffscreenView& view = pv.view;
    results::ResultPlot& plot = pv.plot;
    shell::Session& s = view.session;
    draw::Graphics& g = view.graphics;
    if (!view.Open() || view.store.ElementCount != kGridMembers) {
        std::cerr << "bench_result_plots: the saved grid could not be read back\n";
        return 1;
    }
    // Iso View, then Full: the model fills the back buffer, as the window's
    // view is filled (the first fit has no surface to fit to yet).
    g.ViewCommand(14);
    g.ViewCommand(2);
    std::printf(
        "grid: %d line elements, %d nodes, picture 1600 x 1000, window steps (median / worst of %d)\n",
        int(view.store.ElementCount), int(view.store.NodeCount), steps);
    views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    // The open-results command: the view drawn without a plot, the case read
    // and scanned.
    const Clock::time_point opening = Clock::now();
    v.ViewPlotKind = 0;
    g.ViewCommand(0);
    s.plot.DimensionStressDivisors(view.store.GeomCount);
    v.ViewResultCase = 1;
    view.store.AllocResultTables();
    if (!plot.OpenCase(1)) {
        std::cerr << "bench_result_plots: case 1 of the grid could not be opened\n";
        return 1;
    }
    std::printf("open results of case 1: %.1f ms\n", Millis(Clock::now() - opening));
    s.plot.DiagramPoints = 10;
    s.plot.DiagramAxis = 0;
    struct Plot {
        const char* name;
        std::int16_t kind, item, contours, shown, magnitudes;
    };
    const Plot plots[] = {{"model view", 0, 0, 0, 0, 0},
                          {"moment diagram", 3, 1, 0, 2, 0},
                          {"moment diagram, labelled", 3, 1, 0, 2, 1},
                          {"bending stress diagram", 3, 2, 0, 2, 0},
                          {"bending stress contours", 3, 2, 1, 2, 0},
                          {"bending stress contours, labelled", 3, 2, 1, 2, 1},
                          {"deflected shape", 8, 0, 0, 1, 0}};
    // Each step is undone by the next: the view turns, zooms and moves back.
    // An odd count of steps leaves a move standing, so every plot starts
    // from the view fitted here: no plot is drawn mostly beyond the buffer.
    const std::pair<const char*, std::array<std::int16_t, 2>> moves[] = {
        {"rotate", {6, 9}}, {"zoom", {3, 4}}, {"pan", {10, 13}}};
    const views::ViewRecord fitted = v;
    // Every step of each plot (rotate, zoom and pan together), kept so that a
    // labelled plot's median is set against its unlabelled one's, both from
    // this one run.
    std::vector<std::vector<double>> stepsOf;
    // And by kind of step: the first draw, then each move's steps.
    std::vector<std::array<std::vector<double>, 4>> kindsOf;
    for (const Plot& pl : plots) {
        v = fitted;
        v.ViewPlotKind = pl.kind;
        v.ViewPlotItem = pl.item;
        g.results.BeamStressContours = pl.contours;
        view.store.view.ResultsShown = pl.shown;
        s.plot.ShowMagnitudes = pl.magnitudes;
        const Clock::time_point t = Clock::now();
        g.ViewCommand(0);
        const double first = Millis(Clock::now() - t);
        std::printf("%s: first draw %.1f ms", pl.name, first);
        stepsOf.emplace_back();
        kindsOf.emplace_back();
        kindsOf.back()[0].push_back(first);
        std::size_t kindIndex = 0;
        for (const auto& [move, codes] : moves) {
            std::vector<double> ms;
            for (int i = 0; i < steps; ++i) {
                const Clock::time_point at = Clock::now();
                g.ViewCommand(codes[std::size_t(i % 2)]);
                ms.push_back(Millis(Clock::now() - at));
            }
            stepsOf.back().insert(stepsOf.back().end(), ms.begin(), ms.end());
            kindsOf.back()[++kindIndex] = ms;
            const common::BenchFigures f = common::Summarise(ms);
            std::printf(", %s %.1f / %.1f ms", move, f.median, f.worst);
        }
        std::printf("\n");
        if (!image.empty()) {
            std::string png = image + "-grid-" + pl.name + ".png";
            std::replace(png.begin(), png.end(), ' ', '-');
            if (!pv.canvas.SavePng(png)) {
                std::cerr << "bench_result_plots: " << png << " could not be written\n";
                return 1;
            }
        }
    }
    // Labelled against unlabelled: the median step of each, in seconds, and
    // their ratio (goal: within 2x).
    for (std::size_t i = 1; i < stepsOf.size(); ++i) {
        if (plots[i].magnitudes == 0 || plots[i - 1].magnitudes != 0) {
            continue;
        }
        const double labelled = common::Summarise(stepsOf[i]).median / 1000.0;
        const double plain = common::Summarise(stepsOf[i - 1]).median / 1000.0;
        std::printf(
            "%s against %s: labelled %.3f s, unlabelled %.3f s a step, ratio %.2fx (goal: within 2x)\n",
            plots[i].name, plots[i - 1].name, labelled, plain, plain > 0.0 ? labelled / plain : 0.0);
        std::printf("  by step:");
        const char* kinds[4] = {"first draw", moves[0].first, moves[1].first, moves[2].first};
        for (std::size_t k = 0; k < 4; ++k) {
            const double on = common::Summarise(kindsOf[i][k]).median;
            const double off = common::Summarise(kindsOf[i - 1][k]).median;
            std::printf("%s %s %.2fx", k == 0 ? "" : ",", kinds[k], off > 0.0 ? on / off : 0.0);
        }
        std::printf("\n");
    }
    return 0;
}

// The frame's plots and the plate's contours (the figures above).
int PlotsGoals(const fs::path& folder, const std::string& image);

}  // namespace

int main(int argc, char** argv)
{
    fs::path keep;
    std::string image;
    bool plots = true, window = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else if (a == "--image" && i + 1 < argc) {
            image = argv[++i];
        } else if (a == "--plots") {
            window = false;
        } else if (a == "--window") {
            plots = false;
        } else {
            std::cerr
                << "usage: bench_result_plots [--keep <folder>] [--image <prefix>] [--plots | --window]\n";
            return 2;
        }
    }
    const fs::path folder =
        keep.empty() ? fs::temp_directory_path() / ("bench_result_plots-" + std::to_string(::getpid()))
                     : keep;
    fs::create_directories(folder);
    int status = 0;
    if (plots) {
        status = PlotsGoals(folder, image);
    }
    if (window && status == 0) {
        ui::EnsureApplication();
        status = WindowGoals(folder / "grid", 5, image);
    }
    if (keep.empty()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return status;
}

namespace {

int PlotsGoals(const fs::path& folder, const std::string& image)
{
    int nodes = 0;
    std::vector<Member> members;
    std::string modelPath;
    members = WriteFrame(folder / "plots15k.mdl", nodes);
    if (!SaveModel(folder, folder / "plots15k.mdl", model::Capacities{}, modelPath)) {
        std::cerr << "bench_result_plots: the frame could not be built and saved in " << folder.string()
                  << "\n";
        return 1;
    }
    WriteResults(results::ResultsFile::PathOf(modelPath, 1), members, 0, nodes);
    const fs::path plateFolder = folder / "plate";
    fs::create_directories(plateFolder);
    const int plateNodes = WritePlate(plateFolder / "shells15k.mdl");
    std::string platePath;
    if (!SaveModel(plateFolder, plateFolder / "shells15k.mdl", PlateCapacities(), platePath)) {
        std::cerr << "bench_result_plots: the plate could not be built and saved in " << plateFolder.string()
                  << "\n";
        return 1;
    }
    WriteResults(results::ResultsFile::PathOf(platePath, 1), {}, kPlateX * kPlateY, plateNodes);

    ui::EnsureApplication();
    int status = 0;
    {
        PlotView pv(modelPath, model::Capacities{});
        ui::ImageCanvas& canvas = pv.canvas;
        draw::OffscreenView& view = pv.view;
        results::ResultPlot& plot = pv.plot;
        shell::Session& s = view.session;
        draw::Graphics& g = view.graphics;
        if (!view.Open() || view.store.ElementCount != kElements) {
            std::cerr << "bench_result_plots: the saved frame could not be read back\n";
            status = 1;
        } else {
            views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
            if (!OpenPlotCase(view, plot, 14, "frame")) {
                status = 1;
            } else {
                v.ViewPlotKind = 3;
                v.ViewPlotItem = 1;
                s.plot.DiagramPoints = 10;
                s.plot.DiagramAxis = 0;
                view.store.view.ResultsShown = 2;
                std::printf("frame: %d line elements, %d nodes, picture 1600 x 1000, 10 points per element\n",
                            int(view.store.ElementCount), nodes);
                // Each plot: the median of seven first draws (the station
                // values and the places of the extremes worked out anew),
                // of seven redraws, and of seven redraws at the even
                // stations alone; and its picture.
                results::LineDiagrams& diagrams = plot.Diagrams();
                auto time = [&](const std::string& name, const std::string& png) {
                    const bool first = TimeRuns((name + ", first draw (extremes found)").c_str(),
                                                [&] {
                                                    diagrams.ForgetStations();
                                                    g.ViewCommand(0);
                                                },
                                                s, canvas, std::string());
                    const bool redraw = TimeRuns(
                        name.c_str(), [&g] { g.ViewCommand(0); }, s, canvas, png);
                    diagrams.BetweenStations = false;
                    const bool even = TimeRuns((name + ", even stations alone").c_str(),
                                               [&g] { g.ViewCommand(0); }, s, canvas, std::string());
                    diagrams.BetweenStations = true;
                    if (!first || !redraw || !even) {
                        status = 1;
                    }
                };
                time("moment diagram", image.empty() ? std::string() : image + "-moment.png");
                // Bending stress in contour mode: each member a thick line in bands.
                v.ViewPlotItem = 2;
                g.results.BeamStressContours = 1;
                time("bending stress contours", image.empty() ? std::string() : image + "-contours.png");
                // At an odd count the extremes at mid-span fall between the
                // even stations: each member draws its extreme as a point of
                // its own.
                v.ViewPlotItem = 1;
                g.results.BeamStressContours = 0;
                s.plot.DiagramPoints = 9;
                diagrams.ForgetStations();
                time("moment diagram at 9 points", std::string());
            }
        }
    }
    if (status == 0) {
        status = PlotPlate(platePath, plateNodes, image);
    }
    return status;
}

}  // namespace
