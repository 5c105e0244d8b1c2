// bench_checks: the model checks on a generated model at the default
// capacities: 15,000 nodes on a 150 x 100 grid, 7,500 four-node shells over
// its lower part and 7,500 beams along the grid lines above them, with a few
// faults sown in (a zero-length beam, a pair of coincident beams, a crossed
// shell, a beam apart from the rest). Three runs of options 0 to 4 and 6 with
// group 0, then the same with group 9 (the group changes recorded in the
// journal as one step, undone after each run). The list of the first run,
// then each run's time and number of list lines; the highlights are drawn
// into a 1600 x 1000 picture.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/draw/offscreen.h"
#include "app/edit/bench/bench_grid.h"
#include "app/edit/model_checks.h"
#include "app/edit/undo_journal.h"
#include "ui/image_canvas.h"

namespace {

namespace fs = std::filesystem;

using benchgrid::kBeams;
using benchgrid::kShells;
using benchgrid::Node;

// The grid with the beams from the row the shells end in, and its faults.
void Generate(model::ModelStore& st)
{
    benchgrid::Generate(st, 0, true);
    const int e = st.ElementCount;
    st.GeomArea[1] = 0.01f;
    st.MatE[1] = 2e11f;

    // The faults: the last beam along the top row of zero length (its second
    // node moved onto its first), the two beams before the last made one pair,
    // a crossed shell, and the last beam moved onto two nodes of its own.
    st.NodeX[Node(149, 99)] = st.NodeX[Node(148, 99)];
    st.ElemNode2[e - 1] = st.ElemNode2[e - 2];
    st.ElemNode1[e - 1] = st.ElemNode1[e - 2];
    std::swap(st.ElemNodes(3, 10), st.ElemNodes(4, 10));
    const int apart1 = ++st.NodeCount, apart2 = ++st.NodeCount;
    st.NodeX[apart1] = 200, st.NodeX[apart2] = 201;
    st.NodeDefined[apart1] = st.NodeDefined[apart2] = 1;
    st.ElemNode1[e] = std::int16_t(apart1);
    st.ElemNode2[e] = std::int16_t(apart2);
    // Fixed at one corner in every direction.
    st.RestCount = 1;
    st.RestNode[1] = 1;
    for (int d = 1; d <= 6; ++d) {
        st.RestCodes(d, 1) = 1;
    }
}

}  // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / ("bench_checks-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string modelPath = (folder / "grid").string();

    ui::EnsureApplication();
    ui::ImageCanvas canvas(1600, 1000, gfx::kBlack);
    int status = 0;
    {
        draw::OffscreenView view(modelPath, model::Capacities{}, &canvas);
        model::ModelStore& st = view.store;
        shell::Session& s = view.session;
        draw::Graphics& g = view.graphics;
        st.InitModelStore();
        st.ModelPath = modelPath;
        Generate(st);
        if (st.ElementCount != kShells + kBeams) {
            std::fprintf(stderr, "bench_checks: the model does not fit the default capacities\n");
            return 1;
        }
        benchgrid::ShowAll(s, g);

        edit::UndoJournal journal(st, s.ElemOrigin);
        journal.Open(modelPath + ".XLog");
        s.services.OpenUndoStep = [&] { journal.OpenStep(); };
        s.services.JournalNode = [&](std::int16_t n) { journal.JournalNode(n); };
        s.services.JournalElement = [&](std::int16_t e) { journal.JournalElement(e); };
        s.services.JournalCouple = [&](std::int16_t c) { journal.JournalCouple(c); };

        std::printf("model: %d nodes, %d elements (%d shells, %d beams)\n", int(st.NodeCount),
                    int(st.ElementCount), kShells, kBeams);
        for (const std::int16_t group : {std::int16_t(0), std::int16_t(9)}) {
            for (int run = 1; run <= 3; ++run) {
                edit::CheckRun checks;
                for (int o : {0, 1, 2, 3, 4, 6}) {
                    checks.CheckOptions[std::size_t(o)] = 1;
                }
                checks.CheckGroupNo = group;
                std::vector<std::string> lines;
                const auto t0 = std::chrono::steady_clock::now();
                const bool ok =
                    edit::RunModelChecks(s, g, checks, [&](const std::string& l) { lines.push_back(l); });
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                std::printf("group %d run %d: options 0-4 and 6 in %.1f ms, %zu list lines%s\n", int(group),
                            run, ms, lines.size(), ok ? "" : " (STOPPED)");
                if (!ok) {
                    status = 1;
                }
                if (group == 0 && run == 1) {
                    for (const std::string& l : lines) {
                        std::printf("  | %s\n", l.c_str());
                    }
                }
                if (group > 0) {
                    journal.UndoStep();
                }
            }
        }
    }
    fs::remove_all(folder);
    return status;
}
