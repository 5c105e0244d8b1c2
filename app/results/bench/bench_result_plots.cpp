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
// Prints one line per timed plot, the median of seven redraws (goal: under
// 0.5 s), each followed by its caption:
//   moment diagram: <ms> ms
//   bending stress contours: <ms> ms
//
// Usage: bench_result_plots [--keep <folder>] [--image <prefix>]
//   --image writes the pictures as <prefix>-moment.png and <prefix>-contours.png.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/draw/offscreen.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "app/results/result_plot.h"
#include "app/results/results_file.h"
#include "app/results/results_state.h"
#include "common/bench_figures.h"
#include "common/prompter.h"
#include "common/records.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"

namespace fs = std::filesystem;

namespace {

constexpr int kElements = 15000;
constexpr int kGrid = 12;  // nodes along x and z of every floor
using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Member {
    int a = 0, b = 0;
    float length = 0;
};

// The frame's definition text (no supports: only its results are drawn) and
// its members.
std::vector<Member> WriteFrame(const fs::path& mdl, int& nodes)
{
    std::ofstream out(mdl, std::ios::binary);
    out << "REFORMAT\r\nNAME,plots15k\r\nTITLE,Result plots of 15000 members\r\nUNIT,S.I. (m_kg_N_s)\r\n";
    out << "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,0.01,1E-05,1E-05,2E-05\r\n";
    out << "GTAB3,1,.00163,.00193,.000433,.0000788,0\r\nGTAB4,1,.1274,.0516,-.1274,-.0516\r\n"
           "GTAB5,1,.1274,-.0516,-.1274,.0516,.000433\r\n";
    out << "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";
    const int perFloor = kGrid * kGrid;
    auto node = [&](int floor, int i, int k) { return floor * perFloor + k * kGrid + i + 1; };
    std::vector<Member> members;
    int floors = 0;
    auto member = [&](int a, int b, float length) {
        if (int(members.size()) < kElements) {
            members.push_back({a, b, length});
        }
    };
    while (int(members.size()) < kElements) {
        ++floors;
        for (int k = 0; k < kGrid; ++k) {
            for (int i = 0; i < kGrid; ++i) {
                member(node(floors - 1, i, k), node(floors, i, k), 3.5f);
            }
        }
        for (int k = 0; k < kGrid; ++k) {
            for (int i = 0; i + 1 < kGrid; ++i) {
                member(node(floors, i, k), node(floors, i + 1, k), 3);
                member(node(floors, k, i), node(floors, k, i + 1), 3);
            }
        }
    }
    for (int f = 0; f <= floors; ++f) {
        for (int k = 0; k < kGrid; ++k) {
            for (int i = 0; i < kGrid; ++i) {
                out << "N," << node(f, i, k) << "," << 3 * i << "," << 3.5 * f << "," << 3 * k << "\r\n";
            }
        }
    }
    nodes = (floors + 1) * perFloor;
    for (std::size_t e = 0; e < members.size(); ++e) {
        out << "E," << e + 1 << "," << members[e].a << "," << members[e].b << ",0,0,1,1,0,0,0,1\r\n";
    }
    out << "END OF DATA\r\n";
    return members;
}

// The results file of case 1: no restraints, couples or element loads.
void WriteResults(const std::string& path, const std::vector<Member>& members, int nodes)
{
    const int e = int(members.size());
    std::vector<std::uint8_t> b;
    common::RecordWriter w(b);
    for (int t = 0; t < 6; ++t) {
        w.Text("Benchmark", 55);
    }
    w.I16(0);
    w.F32(float(e)).F32(float(nodes)).F32(0).F32(0);
    w.I16(0).F32(0).F32(0);
    for (const Member& m : members) {
        w.F32(m.length);
    }
    const float q = -1000;  // N/m along local y
    for (const Member& m : members) {
        const float l = m.length;
        const float v = -q * l / 2, mo = q * l * l / 12;
        // Distributed load (x, y, z at both ends), then the twelve end forces.
        w.F32(0).F32(0).F32(q).F32(q).F32(0).F32(0);
        w.F32(0).F32(v).F32(0).F32(0).F32(0).F32(-mo);
        w.F32(0).F32(v).F32(0).F32(0).F32(0).F32(mo);
    }
    for (int n = 1; n <= nodes; ++n) {
        for (int j = 0; j < 6; ++j) {
            w.F32(float(n % 13) * 1e-4f * float(j + 1));
        }
    }
    for (int i = 0; i < 12; ++i) {
        w.U8(0);
    }
    for (int i = 0; i < e; ++i) {
        w.F32(0);
    }
    for (int i = 0; i < e; ++i) {
        w.I32(0);
    }
    w.I16(123);
    for (int i = 0; i < 6; ++i) {
        w.I16(0);
    }
    for (int i = 0; i < e; ++i) {
        w.F32(0).F32(0);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

bool BuildModel(const fs::path& folder, int& nodes, std::vector<Member>& members, std::string& modelPath)
{
    const fs::path mdl = folder / "plots15k.mdl";
    members = WriteFrame(mdl, nodes);
    model::ModelStore store{model::Capacities{}};
    common::ScriptedPrompter prompter;
    prompter.echoToStderr = true;
    std::vector<model::MdlError> errors;
    if (model::InterpretModelFile(store, mdl, folder, prompter, &errors) > 0) {
        for (const model::MdlError& err : errors) {
            std::cerr << err.Message() << "\n";
        }
        return false;
    }
    model::PreparedModel prepared = model::PrepareModelForSave(store);
    const model::SaveResult saved = model::SaveModel(store, prepared, prompter);
    modelPath = store.ModelPath;
    model::LockModel(store, model::kLockRelease, prompter);
    store.OffsetFile.Close();
    store.PipeParamFile.Close();
    return saved.Ok;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path keep;
    std::string image;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else if (a == "--image" && i + 1 < argc) {
            image = argv[++i];
        } else {
            std::cerr << "usage: bench_result_plots [--keep <folder>] [--image <prefix>]\n";
            return 2;
        }
    }
    const fs::path folder =
        keep.empty() ? fs::temp_directory_path() / ("bench_result_plots-" + std::to_string(::getpid()))
                     : keep;
    fs::create_directories(folder);
    int nodes = 0;
    std::vector<Member> members;
    std::string modelPath;
    if (!BuildModel(folder, nodes, members, modelPath)) {
        std::cerr << "bench_result_plots: the frame could not be built and saved in " << folder.string()
                  << "\n";
        return 1;
    }
    WriteResults(results::ResultsFile::PathOf(modelPath, 1), members, nodes);

    ui::EnsureApplication();
    int status = 0;
    {
        ui::ImageCanvas canvas(1600, 1000, gfx::kBlack);
        draw::OffscreenView view(modelPath, model::Capacities{}, &canvas);
        shell::Session& s = view.session;
        draw::Graphics& g = view.graphics;
        results::ResultsState resultsState;
        results::ResultPlot plot(s, g, resultsState);
        plot.Wire();
        if (!view.Open() || view.store.ElementCount != kElements) {
            std::cerr << "bench_result_plots: the saved frame could not be read back\n";
            status = 1;
        } else {
            g.ViewCommand(14);
            s.plot.DimensionStressDivisors(view.store.GeomCount);
            views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
            v.ViewResultCase = 1;
            view.store.AllocResultTables();
            if (!plot.OpenCase(1)) {
                std::cerr << "bench_result_plots: case 1 could not be opened\n";
                for (const std::string& m : view.prompter.Messages()) {
                    std::cerr << m << "\n";
                }
                status = 1;
            } else {
                v.ViewPlotKind = 3;
                v.ViewPlotItem = 1;
                s.plot.DiagramPoints = 10;
                s.plot.DiagramAxis = 0;
                view.store.view.ResultsShown = 2;
                std::printf("frame: %d line elements, %d nodes, picture 1600 x 1000, 10 points per element\n",
                            int(view.store.ElementCount), nodes);
                // Each plot: the median of seven redraws, and its picture.
                auto time = [&](const char* name, const std::string& png) {
                    std::vector<double> ms;
                    for (int i = 0; i < 7; ++i) {
                        const Clock::time_point t = Clock::now();
                        g.ViewCommand(0);
                        ms.push_back(Millis(Clock::now() - t));
                    }
                    std::printf("%s: %.1f ms\n", name, common::Summarise(ms).median);
                    std::printf("(caption: %s)\n", s.plot.LastPlotCaption.c_str());
                    if (!png.empty() && !canvas.SavePng(png)) {
                        std::cerr << "bench_result_plots: " << png << " could not be written\n";
                        status = 1;
                    }
                };
                time("moment diagram", image.empty() ? std::string() : image + "-moment.png");
                // Bending stress in contour mode: each member a thick line in bands.
                v.ViewPlotItem = 2;
                g.results.BeamStressContours = 1;
                time("bending stress contours", image.empty() ? std::string() : image + "-contours.png");
            }
        }
    }
    if (keep.empty()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return status;
}
