// The generated grid model of the editing benches and their timing helper.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "app/draw/graphics.h"
#include "app/edit/deletion.h"
#include "app/edit/edit_context.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace benchgrid {

constexpr int kColumns = 150, kRows = 100, kShells = 7500, kBeams = 7500;

// The time `run` takes, in milliseconds.
inline double Millis(const std::function<void()>& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

inline int Node(int column, int row)
{
    return row * kColumns + column + 1;
}

// 15,000 nodes on a 150 x 100 grid, 7,500 four-node shells from its lowest
// row, then 7,500 beams along the rows and up the columns, starting
// `beamGap` rows above the row the shells end in. `shown` marks every node
// and element visible.
inline void Generate(model::ModelStore& st, int beamGap, bool shown)
{
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int n = Node(c, r);
            st.NodeX[n] = float(c);
            st.NodeY[n] = float(r);
            st.NodeDefined[n] = 1;
            if (shown) {
                st.NodeVisible[n] = 1;
            }
        }
    }
    st.NodeCount = kColumns * kRows;
    int e = 0;
    auto common = [&] {
        st.ElemGeom[e] = st.ElemMat[e] = 1;
        if (shown) {
            st.ElemVisible[e] = 1;
        }
    };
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
            common();
        }
    }
    const int firstRow = e / (kColumns - 1) + beamGap;
    for (int r = firstRow; r < kRows && e < kShells + kBeams; ++r) {
        for (int c = 0; c + 1 < kColumns && e < kShells + kBeams; ++c) {
            ++e;
            st.ElemNode1[e] = std::int16_t(Node(c, r));
            st.ElemNode2[e] = std::int16_t(Node(c + 1, r));
            common();
        }
    }
    for (int r = firstRow; r + 1 < kRows && e < kShells + kBeams; ++r) {
        for (int c = 0; c < kColumns && e < kShells + kBeams; ++c) {
            ++e;
            st.ElemNode1[e] = std::int16_t(Node(c, r));
            st.ElemNode2[e] = std::int16_t(Node(c, r + 1));
            common();
        }
    }
    st.ElementCount = std::int16_t(e);
    st.GeomCount = st.MatCount = 1;
}

// View 0 made afresh over the whole model, everything shown, and drawn.
inline void ShowAll(shell::Session& s, draw::Graphics& g)
{
    s.services.IniView(0);
    s.services.ResetView0();
    s.services.SetVisibility(0);
    g.ViewCommand(2);
}

// The deletion of the dispatchers, and the element deletion of the menus,
// which takes line elements and plates or solids alike.
inline void RegisterElementDeletion(edit::EditContext& c)
{
    edit::RegisterDeletion(c);
    c.Register(edit::Target::Element, 4, [](edit::EditContext& x) {
        if (x.st.ElemType[x.GenLoopI] >= 30) {
            edit::DeleteSolidElement(x);
        } else {
            edit::DeleteBeamElement(x);
        }
    });
}

// The copy's two dialogs answered: one copy onto new nodes numbered on from
// the last, `incY` up, neither attached nor in the sources' sequence.
inline void AnswerCopyForms(edit::EditContext& c, float incY)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    s.services.Forms["frmELECOPY"] = [&c, &s, &st] {
        c.CopyCount = 1;
        s.ItemNo = std::int16_t(st.ElementCount + 1);
        c.CopyNewNodes = 1;
    };
    s.services.Forms["frmCOPY"] = [&c, &s, &st, incY] {
        c.CopyStartLabel = std::int16_t(st.NodeCount + 1);
        s.Interpreter().shared.CopyIncY = incY;
        c.CopyAttach = 0;
        c.PreserveSequence = 0;
    };
}

}  // namespace benchgrid
