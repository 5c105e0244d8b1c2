// bench_draw: the open and the redraws of a large model in a view window.
//
// The program generates a space frame of 15,000 line elements (a grid of
// columns and beams, storey by storey, with the nodes of its base restrained)
// as a definition text, interprets it and saves it with the model save. Then,
// in one process, it times the open (model read, visibility, fit) with the
// first redraw into a 1600 x 1000 back buffer of the kind the view windows
// draw into, and 50 redraws each of pan (view commands 10 to 13), zoom (3 and
// 4) and rotation (6 to 9).
//
// A second model, a plate of 15,000 four-node shells (a config.ini beside
// it raises the node capacity), is timed the same way with its faces filled,
// and then one build of its free-edge list.
//
// It prints the open-and-draw time and the median and worst redraw of each
// kind against the goals: open and draw under 0.5 s; every redraw of the
// frame within one frame at 60 a second (median under 16 ms, worst under
// 33 ms), of the plate median under 25 ms, worst under 50 ms.
// The last line of each model reads
//   <model>: open+draw <seconds> s, redraw median <ms> ms, worst <ms> ms
// with the median and the worst over all three kinds.
//
// Usage: bench_draw [--keep <folder>] [--labels] [--image <folder>]
//   --keep keeps the generated models there; --labels times the frame once
//   more with node and element numbers shown; --image saves the last picture
//   of each model there as <model>.png (to check that a change of the drawing
//   code leaves the pictures alone).
#include <unistd.h>

#include <algorithm>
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
#include "app/model/store/capacities.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "common/bench_figures.h"
#include "common/prompter.h"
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

// The definition text of the frame: floors of kGrid x kGrid nodes 3 m apart,
// 3.5 m storeys, columns and beams in both directions until kElements.
void WriteFrame(const fs::path& mdl)
{
    std::ofstream out(mdl, std::ios::binary);
    out << "REFORMAT\r\nNAME,frame15k\r\nTITLE,Space frame of 15000 members\r\nUNIT,S.I. (m_kg_N_s)\r\n";
    out << "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,0.01,1E-05,1E-05,2E-05\r\n";
    out << "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";
    const int perFloor = kGrid * kGrid;
    auto node = [&](int floor, int i, int k) { return floor * perFloor + k * kGrid + i + 1; };
    int floors = 0;
    int elements = 0;
    std::vector<std::string> lines;
    auto member = [&](int a, int b) {
        if (elements < kElements) {
            ++elements;
            lines.push_back("E," + std::to_string(elements) + "," + std::to_string(a) + "," +
                            std::to_string(b) + ",0,0,1,1,0,0,0,1");
        }
    };
    while (elements < kElements) {
        ++floors;
        for (int k = 0; k < kGrid; ++k) {
            for (int i = 0; i < kGrid; ++i) {
                member(node(floors - 1, i, k), node(floors, i, k));
            }
        }
        for (int k = 0; k < kGrid; ++k) {
            for (int i = 0; i + 1 < kGrid; ++i) {
                member(node(floors, i, k), node(floors, i + 1, k));
                member(node(floors, k, i), node(floors, k, i + 1));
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
    for (int k = 0; k < kGrid; ++k) {
        for (int i = 0; i < kGrid; ++i) {
            out << "REST," << node(0, i, k) << ",1,1,1,1,1,1\r\n";
        }
    }
    for (const std::string& l : lines) {
        out << l << "\r\n";
    }
    out << "END OF DATA\r\n";
}

constexpr int kShellsX = 150;  // shells along x; 100 along z
constexpr int kShellsZ = kElements / kShellsX;

// The definition text of the plate: 150 x 100 four-node shells 0.5 m square,
// its edge along x restrained.
void WriteShells(const fs::path& mdl)
{
    std::ofstream out(mdl, std::ios::binary);
    out << "REFORMAT\r\nNAME,shell15k\r\nTITLE,Plate of 15000 shells\r\nUNIT,S.I. (m_kg_N_s)\r\n";
    out << "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,0.01,1E-05,1E-05,2E-05\r\n";
    out << "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";
    auto node = [](int i, int k) { return k * (kShellsX + 1) + i + 1; };
    for (int k = 0; k <= kShellsZ; ++k) {
        for (int i = 0; i <= kShellsX; ++i) {
            out << "N," << node(i, k) << "," << 0.5 * i << "," << 0.01 * ((i * 7 + k * 3) % 11) << ","
                << 0.5 * k << "\r\n";
        }
    }
    for (int i = 0; i <= kShellsX; ++i) {
        out << "REST," << node(i, 0) << ",1,1,1,1,1,1\r\n";
    }
    int e = 0;
    for (int k = 0; k < kShellsZ; ++k) {
        for (int i = 0; i < kShellsX; ++i) {
            out << "S," << ++e << ",50,4," << node(i, k) << "," << node(i + 1, k) << "," << node(i + 1, k + 1)
                << "," << node(i, k + 1) << ",1,1\r\n";
        }
    }
    out << "END OF DATA\r\n";
}

bool BuildModel(const fs::path& folder, const std::string& name, void (*write)(const fs::path&),
                const model::Capacities& caps, std::string& modelPath)
{
    const fs::path mdl = folder / (name + ".mdl");
    write(mdl);
    model::ModelStore store(caps);
    common::ScriptedPrompter prompter;
    prompter.echoToStderr = true;
    std::vector<model::MdlError> errors;
    const int failed = model::InterpretModelFile(store, mdl, folder, prompter, &errors);
    if (failed > 0) {
        for (const model::MdlError& e : errors) {
            std::cerr << e.Message() << "\n";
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

using Figures = common::BenchFigures;
using common::Summarise;

}  // namespace

int main(int argc, char** argv)
{
    fs::path keep, images;
    bool withLabels = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else if (a == "--labels") {
            withLabels = true;
        } else if (a == "--image" && i + 1 < argc) {
            images = argv[++i];
        } else {
            std::cerr << "usage: bench_draw [--keep <folder>] [--labels] [--image <folder>]\n";
            return 2;
        }
    }
    const fs::path folder =
        keep.empty() ? fs::temp_directory_path() / ("bench_draw-" + std::to_string(::getpid())) : keep;
    fs::create_directories(folder);
    std::string framePath, shellPath;
    if (!BuildModel(folder, "frame15k", WriteFrame, model::Capacities{}, framePath)) {
        std::cerr << "bench_draw: the frame could not be built and saved in " << folder.string() << "\n";
        return 1;
    }
    // The plate needs more nodes than the default capacity: its config.ini says so.
    const fs::path shellFolder = folder / "shells";
    fs::create_directories(shellFolder);
    {
        std::ofstream ini(shellFolder / "config.ini", std::ios::binary);
        ini << "Load entries,5000\r\nElements,15000\r\nNodes,16000\r\nProperties,300\r\nCouples,5000\r\n"
               "Named sets,500\r\n";
    }
    const model::Capacities shellCaps = model::ReadCapacities(shellFolder / "config.ini");
    if (!BuildModel(shellFolder, "shell15k", WriteShells, shellCaps, shellPath)) {
        std::cerr << "bench_draw: the plate could not be built and saved in " << shellFolder.string() << "\n";
        return 1;
    }

    ui::EnsureApplication();
    int status = 0;
    auto run = [&](const char* label, const std::string& modelPath, const model::Capacities& caps,
                   bool shells, bool labels) {
        // The labelled frame has no goal of its own: it shows what the texts cost.
        const char* goal = labels   ? ""
                           : shells ? " (goal: median under 25 ms, worst under 50 ms)"
                                    : " (goal: median under 16 ms, worst under 33 ms)";
        ui::ImageCanvas canvas(1600, 1000, gfx::kBlack);
        draw::OffscreenView view(modelPath, caps, &canvas);
        model::ModelStore& store = view.store;
        draw::Graphics& g = view.graphics;

        const Clock::time_point start = Clock::now();
        const bool read = view.Open();
        if (read) {
            store.view.SolidFill = shells ? 1 : 0;
            if (labels) {
                view.session.views[0].NodeLabelOn = 1;
                view.session.views[0].ElementLabelKind = 1;
            }
            g.ViewCommand(14);
        }
        const double open = Millis(Clock::now() - start) / 1000;
        if (!read || store.ElementCount != kElements) {
            std::cerr << "bench_draw: the saved " << label << " could not be read back\n";
            status = 1;
            return;
        }
        struct Kind {
            const char* name;
            std::vector<std::int16_t> codes;
            std::vector<double> ms;
        };
        std::vector<Kind> kinds = {
            {"pan", {10, 11, 13, 12}, {}}, {"zoom", {4, 3}, {}}, {"rotate", {6, 7, 9, 8}, {}}};
        std::vector<double> all;
        for (Kind& k : kinds) {
            for (int i = 0; i < 50; ++i) {
                const std::int16_t code = k.codes[std::size_t(i) % k.codes.size()];
                const Clock::time_point t = Clock::now();
                g.ViewCommand(code);
                k.ms.push_back(Millis(Clock::now() - t));
            }
            all.insert(all.end(), k.ms.begin(), k.ms.end());
        }
        std::printf("model: %d nodes, %d %s, picture 1600 x 1000\n", int(store.NodeCount),
                    int(store.ElementCount), shells ? "four-node shells, faces filled" : "line elements");
        std::printf("open+draw: %.3f s (goal under 0.5 s)\n", open);
        double worst = 0;
        for (const Kind& k : kinds) {
            const Figures f = Summarise(k.ms);
            worst = std::max(worst, f.worst);
            std::printf("%-6s redraw: median %.1f ms, worst %.1f ms%s\n", k.name, f.median, f.worst, goal);
        }
        if (shells) {
            g.results.FreeEdgeCheck = 0;
            const Clock::time_point t = Clock::now();
            g.DrawSolidFreeEdges();
            std::printf("free-edge build: %.1f ms\n", Millis(Clock::now() - t));
        }
        if (!images.empty()) {
            fs::create_directories(images);
            const fs::path png = images / (std::string(label) + ".png");
            if (!canvas.SavePng(png.string())) {
                std::cerr << "bench_draw: " << png.string() << " could not be written\n";
                status = 1;
            }
        }
        const Figures total = Summarise(all);
        std::printf("%s: open+draw %.3f s, redraw median %.1f ms, worst %.1f ms\n", label, open, total.median,
                    worst);
    };
    run("frame", framePath, model::Capacities{}, false, false);
    run("shells", shellPath, shellCaps, true, false);
    if (withLabels) {
        run("labels", framePath, model::Capacities{}, false, true);
    }
    if (keep.empty()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return status;
}
