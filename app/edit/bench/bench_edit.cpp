// bench_edit: picking and editing on a generated model at the default
// capacities: 15,000 nodes on a 150 x 100 grid, 7,500 four-node shells over
// its lower part and 7,500 beams along the grid lines above them. Three runs
// of: a node pick of the last node, an element pick that hits the last
// element, a pick that misses, a window selection over the whole model (the
// walk and window test alone, and the preview of a deletion), and the
// deletion of every element as one step with its undo and redo. The
// highlights are drawn into a 1600 x 1000 picture; the journal is written to
// a temporary folder, removed at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/draw/offscreen.h"
#include "app/edit/deletion.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/model/store/capacities.h"
#include "app/views/entity_pick.h"
#include "app/views/pick_machine.h"
#include "tests/views/quiet_pick_services.h"
#include "ui/image_canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 150, kRows = 100, kShells = 7500, kBeams = 7500;

double Millis(const std::function<void()>& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int Node(int column, int row)
{
    return row * kColumns + column + 1;
}

void Generate(model::ModelStore& st)
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int n = Node(c, r);
            st.NodeX[n] = float(c);
            st.NodeY[n] = float(r);
            st.NodeDefined[n] = 1;
        }
    }
    st.NodeCount = kColumns * kRows;
    int e = 0;
    for (int r = 0; r + 1 < kRows && e < kShells; ++r) {
        for (int c = 0; c + 1 < kColumns && e < kShells; ++c) {
            ++e;
            st.ElemType[e] = 50;
            st.ElemNodeCount[e] = 4;
            const int corners[4] = {Node(c, r), Node(c + 1, r), Node(c + 1, r + 1), Node(c, r + 1)};
            for (int k = 0; k < 4; ++k) {
                st.ElemNodes(k + 1, e) = std::int16_t(corners[k]);
            }
            st.ElemNode1[e] = st.ElemNode2[e] = std::int16_t(corners[0]);
            st.ElemGeom[e] = st.ElemMat[e] = 1;
        }
    }
    // Beams above the shells: along the rows, then up the columns.
    const int firstRow = e / (kColumns - 1) + 2;
    for (int r = firstRow; r < kRows && e < kShells + kBeams; ++r) {
        for (int c = 0; c + 1 < kColumns && e < kShells + kBeams; ++c) {
            ++e;
            st.ElemNode1[e] = std::int16_t(Node(c, r));
            st.ElemNode2[e] = std::int16_t(Node(c + 1, r));
            st.ElemGeom[e] = st.ElemMat[e] = 1;
        }
    }
    for (int r = firstRow; r + 1 < kRows && e < kShells + kBeams; ++r) {
        for (int c = 0; c < kColumns && e < kShells + kBeams; ++c) {
            ++e;
            st.ElemNode1[e] = std::int16_t(Node(c, r));
            st.ElemNode2[e] = std::int16_t(Node(c, r + 1));
            st.ElemGeom[e] = st.ElemMat[e] = 1;
        }
    }
    st.ElementCount = std::int16_t(e);
    st.GeomCount = st.MatCount = 1;
}

}  // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / ("bench_edit-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string modelPath = (folder / "grid").string();

    ui::EnsureApplication();
    ui::ImageCanvas canvas(1600, 1000, gfx::kBlack);
    {
        draw::OffscreenView view(modelPath, model::Capacities{}, &canvas);
        model::ModelStore& st = view.store;
        shell::Session& s = view.session;
        draw::Graphics& g = view.graphics;
        st.InitModelStore();
        st.ModelPath = modelPath;
        Generate(st);
        if (st.ElementCount != kShells + kBeams) {
            std::fprintf(stderr, "bench_edit: the model does not fit the default capacities\n");
            return 1;
        }
        s.services.IniView(0);
        s.services.ResetView0();
        s.services.SetVisibility(0);
        s.views[0].NodeDisplay = 1;
        g.ViewCommand(2);
        // 30 pixels a unit: reference points of neighbours lie 15 pixels apart.
        s.views[0].ViewScale = 30;

        viewstest::QuietPickServices picks(1600, 1000);
        views::PickMachine machine(s, g, picks);
        views::EntityPick entities(s, g, machine);
        edit::EditContext c(s, g, machine);
        edit::RegisterDeletion(c);
        c.Register(edit::Target::Element, 4, [](edit::EditContext& x) {
            if (x.st.ElemType[x.GenLoopI] >= 30) {
                edit::DeleteSolidElement(x);
            } else {
                edit::DeleteBeamElement(x);
            }
        });
        c.journal.Open(modelPath + ".XLog");
        s.SelectionActive = 1;

        auto clickAt = [&](float x, float y, float z) {
            g.PointP1 = x, g.PointP2 = -z, g.PointP3 = y;
            g.ProjectPoint();
            machine.PickPointX = g.ScreenX * s.views[0].ViewScale;
            machine.PickPointY = g.ScreenY * s.views[0].ViewScale;
        };
        auto window = [&](std::int16_t code) {
            g.WinBoxXMin = g.WinBoxYMin = -1e9f;
            g.WinBoxXMax = g.WinBoxYMax = 1e9f;
            s.GenTask = code;
            st.input.SelectMode = 2;
            view.prompter.QueueAnswer(common::Answer::Cancel);
            edit::RunElementTask(c);
        };

        std::printf(
            "model: %d nodes, %d elements (%d four-node shells, %d beams); capacities %d nodes, %d "
            "elements\n",
            int(st.NodeCount), int(st.ElementCount), kShells, kBeams, int(st.MaxNodes), int(st.MaxElems));
        const int lastNode = st.NodeCount, lastElem = st.ElementCount;
        for (int run = 1; run <= 3; ++run) {
            clickAt(st.NodeX[lastNode], st.NodeY[lastNode], 0);
            const double nodePick = Millis([&] { entities.PickNode(); });
            const bool nodeOk = s.PickedLabel == lastNode;

            const float mx = (st.NodeX[st.ElemNode1[lastElem]] + st.NodeX[st.ElemNode2[lastElem]]) / 2;
            const float my = (st.NodeY[st.ElemNode1[lastElem]] + st.NodeY[st.ElemNode2[lastElem]]) / 2;
            clickAt(mx, my, 0);
            std::int16_t kind = 0;
            const double elemPick = Millis([&] { entities.PickElement(kind); });
            const bool elemOk = s.PickedLabel == lastElem && kind == 1;

            clickAt(-50, -50, 0);
            const double miss = Millis([&] { entities.PickElement(kind); });
            const bool missOk = s.PickedLabel < 1;

            const double windowWalk = Millis([&] { window(2); });
            const double windowPreview = Millis([&] { window(4); });

            st.input.SelectMode = 6;
            s.GenTask = 4;
            view.prompter.QueueAnswer(common::Answer::Ok);
            const double del = Millis([&] { edit::RunElementTask(c); });
            const bool allGone =
                st.ElemVisible[1] == 0 && st.ElemVisible[lastElem] == 0 && st.ElemType[1] == 0;
            const double undo = Millis([&] { c.journal.UndoStep(); });
            const bool back = st.ElemType[1] == 50 && st.ElemNode1[lastElem] != 0;
            const double redo = Millis([&] { c.journal.RedoStep(); });
            const bool again = st.ElemType[1] == 0 && st.ElemNode1[lastElem] == 0;
            c.journal.UndoStep();
            g.ViewCommand(0);
            s.views[0].ViewScale = 30;

            std::printf(
                "run %d: node pick %.2f ms%s | element pick (last label) %.2f ms%s | miss %.2f ms%s\n", run,
                nodePick, nodeOk ? "" : " (WRONG)", elemPick, elemOk ? "" : " (WRONG)", miss,
                missOk ? "" : " (WRONG)");
            std::printf("       window over the model: selection %.1f ms, deletion preview %.1f ms\n",
                        windowWalk, windowPreview);
            std::printf("       delete every element as one step %.1f ms%s, undo %.1f ms%s, redo %.1f ms%s\n",
                        del, allGone ? "" : " (WRONG)", undo, back ? "" : " (WRONG)", redo,
                        again ? "" : " (WRONG)");
        }
        c.journal.Close();
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
