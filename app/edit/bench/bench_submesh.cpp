// bench_submesh: sub-meshing of large blocks. One hexahedron (a unit cube)
// into 30 x 30 x 30 (27,000 hexahedra on 29,791 nodes), and ten unit
// quadrilaterals in a row into 50 x 50 each (25,000 quadrilaterals on
// 26,010 nodes), chosen by label range as the dispatcher chooses them. Three
// runs of: the preview alone (answered Cancel), the preview and the commit as
// one undo step (answered OK), its undo and its redo. The preview is drawn
// into a 1600 x 1000 picture; the journal and the regions file are written
// to a temporary folder, removed at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/draw/offscreen.h"
#include "app/edit/bench/bench_grid.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/submesh.h"
#include "app/views/pick_machine.h"
#include "tests/views/quiet_pick_services.h"
#include "ui/image_canvas.h"

namespace {

namespace fs = std::filesystem;

using benchgrid::Millis;

struct Case {
    const char* what;
    int parents;     // elements 1..parents
    int nx, ny, nz;  // divisions
    int newNodes, newElems;
};

void Run(const Case& k, ui::ImageCanvas& canvas, const std::string& modelPath)
{
    model::Capacities caps;
    caps.MaxNodes = 30000;
    caps.MaxElems = 27100;
    draw::OffscreenView view(modelPath, caps, &canvas);
    view.prompter.echoToStderr = false;
    model::ModelStore& st = view.store;
    shell::Session& s = view.session;
    draw::Graphics& g = view.graphics;
    st.InitModelStore();
    st.ModelPath = modelPath;
    auto node = [&](int n, float x, float y, float z) {
        st.NodeX[n] = x, st.NodeY[n] = y, st.NodeZ[n] = z;
        st.NodeDefined[n] = 1;
        st.NodeVisible[n] = 1;
    };
    const bool hex = k.nz > 0;
    if (hex) {
        const float c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        for (int j = 0; j < 8; ++j) {
            node(j + 1, c[j][0], c[j][1], c[j][2]);
            st.ElemNodes(j + 1, 1) = std::int16_t(j + 1);
        }
        st.ElemType[1] = 70;
        st.ElemNodeCount[1] = 8;
        st.NodeCount = 8;
    } else {
        // A row of squares sharing their sides: nodes 2i - 1 (y = 0) and 2i (y = 1) at x = i - 1.
        for (int i = 1; i <= k.parents + 1; ++i) {
            node(2 * i - 1, float(i - 1), 0, 0);
            node(2 * i, float(i - 1), 1, 0);
        }
        for (int e = 1; e <= k.parents; ++e) {
            const int corners[4] = {2 * e - 1, 2 * e + 1, 2 * e + 2, 2 * e};
            for (int j = 0; j < 4; ++j) {
                st.ElemNodes(j + 1, e) = std::int16_t(corners[j]);
            }
            st.ElemType[e] = 50;
            st.ElemNodeCount[e] = 4;
        }
        st.NodeCount = std::int16_t(2 * k.parents + 2);
    }
    for (int e = 1; e <= k.parents; ++e) {
        st.ElemGeom[e] = st.ElemMat[e] = 1;
        st.ElemVisible[e] = 1;
    }
    st.ElementCount = std::int16_t(k.parents);
    st.GeomCount = st.MatCount = 1;
    benchgrid::ShowAll(s, g);
    viewstest::QuietPickServices picks(1600, 1000);
    views::PickMachine machine(s, g, picks);
    edit::EditContext c(s, g, machine);
    edit::RegisterSubMesh(c);
    c.journal.Open(modelPath + ".XLog");
    s.SelectionActive = 1;
    c.EndForces = {0, 1, 1, 1, 1, 1, 1};
    const int nodes = st.NodeCount, elements = st.ElementCount;
    auto select = [&](common::Answer answer) {
        c.SubMeshReals[1] = float(k.nx);
        c.SubMeshReals[2] = float(k.ny);
        c.SubMeshReals[3] = hex ? 70.0f : 50.0f;
        c.SubMeshReals[4] = hex ? 8.0f : 4.0f;
        c.SubMeshReals[5] = float(st.NodeCount + 1);
        c.SubMeshReals[6] = float(st.ElementCount + 1);
        c.SubMeshDivZ = std::int16_t(k.nz);
        s.GenTask = 117;
        st.input.SelectMode = 3;
        s.DialogInts = {1, std::int16_t(k.parents)};
        s.DialogInts2 = 1;
        view.prompter.QueueAnswer(answer);
        edit::RunElementTask(c);
    };
    std::printf("%s: %d new nodes, %d new elements\n", k.what, k.newNodes, k.newElems);
    for (int run = 1; run <= 3; ++run) {
        const double preview = Millis([&] { select(common::Answer::Cancel); });
        const bool untouched = st.NodeCount == nodes && st.ElementCount == elements;
        const double commit = Millis([&] { select(common::Answer::Ok); });
        const bool made = st.NodeCount == nodes + k.newNodes && st.ElementCount == elements + k.newElems &&
                          st.ElemType[1] == 0;
        const double undo = Millis([&] { c.journal.UndoStep(); });
        const bool back = st.NodeCount == nodes && st.ElementCount == elements && st.ElemType[1] != 0;
        const double redo = Millis([&] { c.journal.RedoStep(); });
        const bool again = st.NodeCount == nodes + k.newNodes && st.ElementCount == elements + k.newElems;
        c.journal.UndoStep();
        std::printf(
            "run %d: preview %.1f ms%s, preview and commit %.1f ms%s, undo %.1f ms%s, redo %.1f ms%s\n", run,
            preview, untouched ? "" : " (WRONG)", commit, made ? "" : " (WRONG)", undo,
            back ? "" : " (WRONG)", redo, again ? "" : " (WRONG)");
    }
    c.journal.Close();
}

}  // namespace

int main()
{
    ui::EnsureApplication();
    const fs::path folder =
        fs::temp_directory_path() / ("kestrav-bench-submesh-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ui::ImageCanvas canvas(1600, 1000, gfx::kBlack);
    const std::string modelPath = (folder / "bench").string();
    Run({"one hexahedron into 30 x 30 x 30", 1, 30, 30, 30, 29791, 27000}, canvas, modelPath);
    Run({"ten quadrilaterals into 50 x 50", 10, 50, 50, 0, 26010, 25000}, canvas, modelPath);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
