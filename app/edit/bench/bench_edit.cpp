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
#include "app/edit/bench/bench_grid.h"
#include "app/edit/deletion.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/element_copy.h"
#include "app/edit/node_merge.h"
#include "app/model/store/capacities.h"
#include "app/views/entity_pick.h"
#include "app/views/pick_machine.h"
#include "tests/views/quiet_pick_services.h"
#include "ui/image_canvas.h"

namespace {

namespace fs = std::filesystem;

using benchgrid::kBeams;
using benchgrid::kColumns;
using benchgrid::kShells;
using benchgrid::Millis;
using benchgrid::Node;

// The beams stand two rows clear of the shells.
void Generate(model::ModelStore& st)
{
    benchgrid::Generate(st, 2, false);
}

// Merging over the whole model with a seam of coincident nodes: the lowest
// row of beams is laid onto the row of nodes along the top of the shells, so
// each of its nodes lies on a lower label. Three runs of the merge of every
// element (nodes and duplicate elements, one step) with its undo and redo,
// and of the finite-element merge walk over the same model, which finds
// nothing to join but compares every shell with every other.
void MergeBench(draw::OffscreenView& view, edit::EditContext& c)
{
    model::ModelStore& st = view.store;
    shell::Session& s = view.session;
    edit::RegisterNodeMerge(c);
    const int seamRow = (st.ElemNode1[kShells + 1] - 1) / kColumns;
    for (int col = 0; col < kColumns; ++col) {
        st.NodeY[Node(col, seamRow)] = float(seamRow - 1);
    }
    auto mergeAll = [&](std::int16_t code) {
        s.GenTask = code;
        st.input.SelectMode = 6;
        s.MergeNodesOnly = 0;
        s.MergeWarnings = 0;
        edit::RunElementTask(c);
    };
    auto seamGone = [&] {
        int gone = 0;
        for (int col = 0; col < kColumns; ++col) {
            gone += st.NodeDefined[Node(col, seamRow)] == 0 ? 1 : 0;
        }
        return gone;
    };
    const int firstBeam = kShells + 1;
    const int joined = Node(0, seamRow - 1), seam = Node(0, seamRow);
    std::printf("merge: a seam of %d coincident nodes (row %d laid on row %d), tolerance %g\n", kColumns,
                seamRow, seamRow - 1, double(s.CoincidentTolerance));
    for (int run = 1; run <= 3; ++run) {
        const std::size_t told = view.prompter.Log().size();
        const double merge = Millis([&] { mergeAll(74); });
        const bool merged =
            seamGone() == kColumns && st.ElemNode1[firstBeam] == joined && view.prompter.Log().size() == told;
        const double undo = Millis([&] { c.journal.UndoStep(); });
        const bool back = seamGone() == 0 && st.ElemNode1[firstBeam] == seam;
        const double redo = Millis([&] { c.journal.RedoStep(); });
        const bool again = seamGone() == kColumns && st.ElemNode1[firstBeam] == joined;
        c.journal.UndoStep();
        const double solid = Millis([&] { mergeAll(174); });
        const bool solidOk = seamGone() == 0 && view.prompter.Log().size() == told;
        c.journal.UndoStep();
        std::printf(
            "run %d: merge every element as one step %.1f ms%s, undo %.1f ms%s, redo %.1f ms%s | FE merge "
            "walk %.1f ms%s\n",
            run, merge, merged ? "" : " (WRONG)", undo, back ? "" : " (WRONG)", redo, again ? "" : " (WRONG)",
            solid, solidOk ? "" : " (WRONG)");
    }
    for (int col = 0; col < kColumns; ++col) {
        st.NodeY[Node(col, seamRow)] = float(seamRow);
    }
}

// Copying 5,000 beams once onto new nodes: the generated model in a store
// with room for the copies (20,000 elements, 25,000 nodes), the beams of
// labels 7,501 to 12,500 copied by label range 3 m up, their new nodes
// numbered on from 15,001 without gaps. Three runs of the copy (the preview
// of every copy, the question answered OK, the copies and their nodes as one
// step) and of its undo.
void CopyBench(ui::ImageCanvas& canvas, const std::string& modelPath)
{
    model::Capacities caps;
    caps.MaxElems = 20000;
    caps.MaxNodes = 25000;
    draw::OffscreenView view(modelPath, caps, &canvas);
    model::ModelStore& st = view.store;
    shell::Session& s = view.session;
    draw::Graphics& g = view.graphics;
    st.InitModelStore();
    st.ModelPath = modelPath;
    Generate(st);
    benchgrid::ShowAll(s, g);
    viewstest::QuietPickServices picks(1600, 1000);
    views::PickMachine machine(s, g, picks);
    edit::EditContext c(s, g, machine);
    edit::RegisterElementCopy(c);
    c.journal.Open(modelPath + ".XLog");
    s.SelectionActive = 1;
    constexpr int kFirst = kShells + 1, kCopies = 5000;
    const int nodes = st.NodeCount, elements = st.ElementCount;
    benchgrid::AnswerCopyForms(c, 3);
    std::printf("copy: elements %d to %d onto new nodes, capacities %d nodes, %d elements\n", kFirst,
                kFirst + kCopies - 1, int(st.MaxNodes), int(st.MaxElems));
    for (int run = 1; run <= 3; ++run) {
        s.GenTask = 3;
        st.input.SelectMode = 3;
        s.DialogInts = {std::int16_t(kFirst), std::int16_t(kFirst + kCopies - 1)};
        s.DialogInts2 = 1;
        view.prompter.QueueAnswer(common::Answer::Ok);
        const double copy = Millis([&] { edit::CopyElements(c); });
        const int made = st.NodeCount - nodes;
        const int last = elements + kCopies;
        const bool copied =
            st.ElementCount == last && st.NodeDefined[st.NodeCount] != 0 && made > 0 &&
            st.NodeY[st.ElemNode1[last]] == st.NodeY[st.ElemNode1[kFirst + kCopies - 1]] + 3 &&
            st.ElemNode1[elements + 1] == nodes + 1;
        const double undo = Millis([&] { c.journal.UndoStep(); });
        const bool back = st.ElementCount == elements && st.NodeCount == nodes && st.ElemNode1[last] == 0 &&
                          st.NodeDefined[nodes + 1] == 0;
        g.ViewCommand(0);
        std::printf("run %d: copy of %d elements with %d new nodes as one step %.1f ms%s, undo %.1f ms%s\n",
                    run, kCopies, made, copy, copied ? "" : " (WRONG)", undo, back ? "" : " (WRONG)");
    }
    c.journal.Close();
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
        benchgrid::RegisterElementDeletion(c);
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
        MergeBench(view, c);
        c.journal.Close();
    }
    CopyBench(canvas, (folder / "copy").string());
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
