// bench_carry: the edits that carry a large load case. Two models, each with
// a load case of 2,000 lines on its items:
// - a plate of 100 x 100 four-node shells (10,201 nodes), the case a node
//   force on each of the nodes of its lowest ten rows and a face pressure on
//   each of the first 1,000 shells after them;
// - the editing benches' grid (7,500 shells and 7,500 beams on 15,000
//   nodes), the case 1,000 node forces on the nodes along the bottom of the
//   shells and 1,000 distributed loads on the first beams.
// Each run makes the model and its case afresh in a temporary folder (not
// timed), then times: the deletion of the first 2,000 shells as one step
// (the preview, "Accept Changes" naming the loads of the nodes it frees,
// answered OK, the deletion), and its undo; the division of 500 shells into
// 2 x 2 each (answered OK), and its undo; the copy of 2,000 shells 200 m up
// onto new nodes (answered OK), and its undo; Nodes > Re-Number of the whole
// range after the deletion again, which removes the freed nodes; and the
// save that carries the deletion and the renumbering into the case (the
// question about the load cases answered Yes). As a reference, the same
// notice of the freed nodes made as each node's own look at the cases (one
// reading of the case for each freed node) is timed beside the deletion.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/draw/offscreen.h"
#include "app/edit/bench/bench_grid.h"
#include "app/edit/deletion.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_services.h"
#include "app/edit/element_copy.h"
#include "app/edit/label_carry.h"
#include "app/edit/submesh.h"
#include "app/loads/load_maintenance.h"
#include "app/model/files/named_sets.h"
#include "app/session/model_commands.h"
#include "app/views/pick_machine.h"
#include "tests/views/quiet_pick_services.h"
#include "ui/image_canvas.h"

namespace {

namespace fs = std::filesystem;

using benchgrid::Millis;

constexpr int kDeleted = 2000, kDivided = 500, kCopied = 2000;

// The plate: 101 x 101 nodes a metre apart, shells row by row.
void Plate(model::ModelStore& st)
{
    constexpr int side = 101;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const int n = r * side + c + 1;
            st.NodeX[n] = float(c);
            st.NodeY[n] = float(r);
            st.NodeDefined[n] = 1;
        }
    }
    st.NodeCount = side * side;
    int e = 0;
    for (int r = 0; r + 1 < side; ++r) {
        for (int c = 0; c + 1 < side; ++c) {
            ++e;
            const int n = r * side + c + 1;
            const int corners[4] = {n, n + 1, n + side + 1, n + side};
            for (int k = 0; k < 4; ++k) {
                st.ElemNodes(k + 1, e) = std::int16_t(corners[k]);
            }
            st.ElemNode1[e] = st.ElemNode2[e] = std::int16_t(n);
            st.ElemType[e] = 50;
            st.ElemNodeCount[e] = 4;
            st.ElemGeom[e] = st.ElemMat[e] = 1;
        }
    }
    st.ElementCount = std::int16_t(e);
    st.GeomCount = st.MatCount = 1;
}

void WriteCase(const std::string& modelPath, const std::vector<std::string>& lines)
{
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(modelPath, ".NSL", 1, used);
    std::ofstream out(modelPath + ".L1", std::ios::binary);
    out << "LCASE,1\r\n";
    for (const std::string& l : lines) {
        out << l << "\r\n";
    }
    out << "END OF FILE\r\n";
}

struct Bench {
    const char* what;
    bool plate;
};

void Run(const Bench& b, int run, ui::ImageCanvas& canvas, const fs::path& folder)
{
    const std::string modelPath = (folder / ("run" + std::to_string(run))).string();
    // Room for the copies and the pieces.
    draw::OffscreenView view(modelPath, model::Capacities{.MaxElems = 20000, .MaxNodes = 26000}, &canvas);
    view.prompter.echoToStderr = false;
    shell::Session& s = view.session;
    model::ModelStore& st = s.store;
    st.InitModelStore();
    st.ModelPath = modelPath;
    std::vector<std::string> lines;
    if (b.plate) {
        Plate(st);
        for (int n = 1; n <= 1000; ++n) {
            lines.push_back("NF," + std::to_string(n) + ",0,-100,0");
        }
        for (int e = 1001; e <= 2000; ++e) {
            lines.push_back("FP," + std::to_string(e) + ",1,-2000");
        }
    } else {
        benchgrid::Generate(st, 2, false);
        for (int n = 1; n <= 1000; ++n) {
            lines.push_back("NF," + std::to_string(n) + ",0,-100,0");
        }
        for (int e = benchgrid::kShells + 1; e <= benchgrid::kShells + 1000; ++e) {
            lines.push_back("UDL," + std::to_string(e) + ",0,-300");
        }
    }
    WriteCase(modelPath, lines);
    benchgrid::ShowAll(s, view.graphics);
    viewstest::QuietPickServices picks(1600, 1000);
    views::PickMachine machine(s, view.graphics, picks);
    edit::EditContext c(s, view.graphics, machine);
    edit::InstallEditServices(s);
    benchgrid::RegisterElementDeletion(c);
    edit::RegisterSubMesh(c);
    edit::RegisterElementCopy(c);
    c.journal.Open(modelPath + ".XLog");
    s.SelectionActive = 1;
    c.EndForces = {0, 1, 1, 1, 1, 1, 1};
    const int nodes = st.NodeCount, elements = st.ElementCount;
    auto byRange = [&](std::int16_t task, int first, int last, common::Answer answer) {
        s.GenTask = task;
        st.input.SelectMode = 3;
        s.DialogInts = {std::int16_t(first), std::int16_t(last)};
        s.DialogInts2 = 1;
        view.prompter.QueueAnswer(answer);
        edit::RunElementTask(c);
    };
    auto asked = [&](const char* text) {
        for (const auto& entry : view.prompter.Log()) {
            if (entry.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    };

    // The nodes the deletion frees, as the cases name them, for the reference.
    std::vector<std::int16_t> freed;
    for (int n = 1; n <= nodes; ++n) {
        bool onKept = false, onGone = false;
        for (int e = 1; e <= elements && !onKept; ++e) {
            const bool shell = st.ElemType[e] == 50;
            const bool has = shell ? (st.ElemNodes(1, e) == n || st.ElemNodes(2, e) == n ||
                                      st.ElemNodes(3, e) == n || st.ElemNodes(4, e) == n)
                                   : (st.ElemNode1[e] == n || st.ElemNode2[e] == n);
            if (has) {
                (e <= kDeleted ? onGone : onKept) = true;
            }
        }
        if (onGone && !onKept) {
            freed.push_back(std::int16_t(n));
        }
    }
    const double reference = Millis([&] {
        for (const std::int16_t n : freed) {
            loads::LabelCarry one;
            one.deletedNodes.push_back(n);
            (void)loads::LoadsNotCarried(st, one);
        }
    });

    const double del = Millis([&] { byRange(4, 1, kDeleted, common::Answer::Ok); });
    const bool deleted = st.ElemType[1] == 0 && st.ElemType[kDeleted] == 0 &&
                         st.ElemType[kDeleted + 1] != 0 && asked("which act on no member");
    const double delUndo = Millis([&] { c.journal.UndoStep(); });
    const bool delBack = st.ElemType[1] == 50 && st.ElemNodes(1, 1) == 1;

    c.SubMeshReals[1] = 2;
    c.SubMeshReals[2] = 2;
    c.SubMeshReals[3] = 50;
    c.SubMeshReals[4] = 4;
    c.SubMeshReals[5] = float(st.NodeCount + 1);
    c.SubMeshReals[6] = float(st.ElementCount + 1);
    c.SubMeshDivZ = 0;
    const int first = b.plate ? 3001 : 1;
    const double divide = Millis([&] { byRange(117, first, first + kDivided - 1, common::Answer::Ok); });
    const bool divided = st.ElementCount == elements + 4 * kDivided && st.ElemType[first] == 0;
    const double divideUndo = Millis([&] { c.journal.UndoStep(); });
    const bool divideBack = st.ElementCount == elements && st.NodeCount == nodes && st.ElemType[first] == 50;

    benchgrid::AnswerCopyForms(c, 200);
    const double copy = Millis([&] {
        // Shells are copied by the finite-element copy.
        s.GenTask = 103;
        st.input.SelectMode = 3;
        s.DialogInts = {std::int16_t(1), std::int16_t(kCopied)};
        s.DialogInts2 = 1;
        view.prompter.QueueAnswer(common::Answer::Ok);
        edit::CopyElements(c);
    });
    const bool copied = st.ElementCount == elements + kCopied && st.NodeCount > nodes;
    const double copyUndo = Millis([&] { c.journal.UndoStep(); });
    const bool copyBack = st.ElementCount == elements && st.NodeCount == nodes;

    byRange(4, 1, kDeleted, common::Answer::Ok);
    s.NodesRenumbered = 1;
    const double renumber = Millis([&] { s.services.RenumberNodes(0, 1, st.ElementCount, 1, st.NodeCount); });
    const bool renumbered = st.NodeCount < nodes;
    view.prompter.QueueAnswer(common::Answer::Yes);
    bool saved = false;
    const double save = Millis([&] { saved = shell::SaveCurrentModel(s); });
    c.journal.Close();

    std::printf(
        "run %d: delete %.1f ms%s (reference: each freed node reading the case, %zu nodes, %.1f ms), "
        "undo %.1f ms%s\n",
        run, del, deleted ? "" : " (WRONG)", freed.size(), reference, delUndo, delBack ? "" : " (WRONG)");
    std::printf("       divide %.1f ms%s, undo %.1f ms%s | copy %.1f ms%s, undo %.1f ms%s\n", divide,
                divided ? "" : " (WRONG)", divideUndo, divideBack ? "" : " (WRONG)", copy,
                copied ? "" : " (WRONG)", copyUndo, copyBack ? "" : " (WRONG)");
    std::printf("       renumber %.1f ms%s | save %.1f ms%s\n", renumber, renumbered ? "" : " (WRONG)", save,
                saved ? "" : " (WRONG)");
}

}  // namespace

int main()
{
    ui::EnsureApplication();
    const fs::path folder = fs::temp_directory_path() / ("kestrav-bench-carry-" + std::to_string(::getpid()));
    ui::ImageCanvas canvas(1600, 1000, gfx::kBlack);
    for (const Bench& b : {Bench{"plate of 10,000 shells, 2,000-line case", true},
                           Bench{"grid of 7,500 shells and 7,500 beams, 2,000-line case", false}}) {
        std::printf("%s\n", b.what);
        for (int run = 1; run <= 3; ++run) {
            fs::create_directories(folder);
            Run(b, run, canvas, folder);
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    }
    return 0;
}
