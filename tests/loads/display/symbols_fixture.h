// A small model in the front view (X to the right, Y up, 10 pixels a unit
// about the model origin) on a 96 pixels-per-inch recorder, so that the symbol
// unit u is 2, the symbol length L is 8u / 10 = 1.6 model units (16 pixels)
// and a text line is 11 pixels high; and the load lists of a case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loads/display/load_symbols.h"
#include "tests/draw/draw_fixture.h"

namespace loadtest {

using Strings = std::vector<std::string>;

class SymbolsFixture : public drawtest::DrawFixture {
protected:
    SymbolsFixture()
    {
        // Nodes 1 (0,0), 2 (10,0), 3 (2,3); element 1 from node 1 to 2, 10 long.
        Node(1, 0, 0, 0);
        Node(2, 10, 0, 0);
        Node(3, 2, 3, 0);
        Beam(1, 1, 2);
        store.AllocLoadTables();
        PlaneXY(10);
        store.view.LoadEngUnits = 0;
        View().ElementLabelKind = 5;
        for (int k = 0; k <= 6; ++k) {
            store.view.EntityLabelFlags[k] = 1;
        }
    }

    // A line element with its stored length.
    void Beam(int e, int n1, int n2)
    {
        Element(e, n1, n2);
        const float dx = store.NodeX[n2] - store.NodeX[n1], dy = store.NodeY[n2] - store.NodeY[n1],
                    dz = store.NodeZ[n2] - store.NodeZ[n1];
        store.ElemLength[e] = std::sqrt(dx * dx + dy * dy + dz * dz);
    }

    // Distributed load entry i on element e: code, a, b and the intensities
    // wx-a, wx-b, wy-a, wy-b, wz-a, wz-b.
    void Dist(int i, int e, int code, float a, float b, std::vector<float> w)
    {
        store.DistLoadElem[i] = std::int16_t(e);
        store.DistLoadCode[i] = std::int16_t(code);
        store.DistLoadStartEnd(1, i) = a;
        store.DistLoadStartEnd(2, i) = b;
        for (int j = 1; j <= 6; ++j) {
            store.DistLoadValue(j, i) = w[std::size_t(j - 1)];
        }
        store.DistLoadCount = std::max<std::int16_t>(store.DistLoadCount, std::int16_t(i));
    }
    // Nodal force entry i at node n: Fx, Fy, Fz, Mx, My, Mz, mass.
    void Force(int i, int n, std::vector<float> v)
    {
        store.NodeForceNode[i] = std::int16_t(n);
        for (int j = 1; j <= 7; ++j) {
            store.NodeForceValue(j, i) = v[std::size_t(j - 1)];
        }
        store.NodeForceCount = std::max<std::int16_t>(store.NodeForceCount, std::int16_t(i));
    }

    // The recorded texts as "x,y text".
    Strings Texts() const
    {
        Strings out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind("text")) {
            out.push_back(gfx::PointText(e.points[0]) + " " + e.text);
        }
        return out;
    }
    // Pens selected, in order.
    Strings Pens() const { return Lines("pen"); }

    // The six lines of one arrowhead drawn along global Y in the front view:
    // tip (x, y), base `b` pixels behind the tip (negative b: the head points
    // down, its base above), half-width `w` pixels.
    static Strings HeadY(int x, int y, int b, int w)
    {
        const std::string tip = std::to_string(x) + "," + std::to_string(y);
        const std::string by = std::to_string(y + b);
        const std::string l = std::to_string(x - w) + "," + by, r = std::to_string(x + w) + "," + by;
        const std::string c = std::to_string(x) + "," + by;
        // First plane: barbs either side in X; second plane: barbs in Z, seen
        // edge on at the axis.
        return {"line " + r + " " + tip, "line " + l + " " + r, "line " + l + " " + tip,
                "line " + c + " " + tip, "line " + c + " " + c, "line " + c + " " + tip};
    }

    loads::LoadSymbols sym{g};
};

inline Strings Join(std::initializer_list<Strings> parts)
{
    Strings out;
    for (const Strings& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

}  // namespace loadtest
