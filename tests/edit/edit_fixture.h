// The editing context over a small model: a session without a window, the
// drawing on a recorder in the X-Y plane view (projected units = model X and
// Y), a pick machine whose services do nothing, and the deletion routines
// registered.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/edit/deletion.h"
#include "app/edit/edit_context.h"
#include "app/model/store/coord_systems.h"
#include "app/views/pick_machine.h"
#include "tests/draw/draw_fixture.h"
#include "tests/views/quiet_pick_services.h"

namespace edittest {

// Pick services that do nothing, over a 640 x 480 view.
class QuietPicks : public viewstest::QuietPickServices {
public:
    QuietPicks() : QuietPickServices(640, 480) {}
};

class EditFixture : public drawtest::DrawFixture {
protected:
    EditFixture()
    {
        edit::RegisterDeletion(ctx);
        Plane();
        session.SelectionActive = 1;
    }
    // The window box in projected units.
    void Box(float x1, float x2, float y1, float y2)
    {
        g.WinBoxXMin = x1, g.WinBoxXMax = x2, g.WinBoxYMin = y1, g.WinBoxYMax = y2;
    }
    // Arms operation `code` with selection method `method`.
    void Arm(std::int16_t code, std::int16_t method)
    {
        session.GenTask = code;
        store.input.SelectMode = method;
    }
    void Range(std::int16_t first, std::int16_t last, std::int16_t step)
    {
        session.DialogInts = {first, last};
        session.DialogInts2 = step;
    }
    // Node n at (a, b, c) of system csys, with its global coordinates.
    void At(int n, std::int16_t csys, float a, float b, float c)
    {
        Node(n, 0, 0, 0);
        store.NodeCsys[n] = csys;
        store.NodeLocal(1, n) = a, store.NodeLocal(2, n) = b, store.NodeLocal(3, n) = c;
        model::CoordToGlobal(store, csys, a, b, c, store.NodeX[n], store.NodeY[n], store.NodeZ[n]);
    }
    std::array<float, 3> Local(int n) const
    {
        return {store.NodeLocal(1, n), store.NodeLocal(2, n), store.NodeLocal(3, n)};
    }
    std::array<float, 3> Global(int n) const { return {store.NodeX[n], store.NodeY[n], store.NodeZ[n]}; }
    // Registers a routine for `code` that only notes GenLoopI and the pass
    // flag (CopyAcceptFlag for a copy).
    void Record(edit::Target target, std::int16_t code, bool copy = false)
    {
        ctx.Register(target, code, [this, copy](edit::EditContext& c) {
            visits.push_back({c.GenLoopI, copy ? c.CopyAcceptFlag : c.s.AcceptFlag});
        });
    }
    // The X-Y plane view about the model origin: projected units are model X and Y.
    void Plane()
    {
        View().ViewOriginP1 = View().ViewOriginP2 = View().ViewOriginP3 = 0;
        PlaneXY(10);
    }
    std::vector<std::int16_t> RealPass() const
    {
        std::vector<std::int16_t> out;
        for (const auto& [label, flag] : visits) {
            if (flag == 1) {
                out.push_back(label);
            }
        }
        return out;
    }
    int Asked() const
    {
        int n = 0;
        for (const auto& entry : prompter.Log()) {
            n += entry.kind == "ask" && entry.text == "Accept Changes" && entry.title == "Model Generation"
                     ? 1
                     : 0;
        }
        return n;
    }

    QuietPicks picks;
    views::PickMachine pick{session, g, picks};
    edit::EditContext ctx{session, g, pick};
    std::vector<std::pair<std::int16_t, std::int16_t>> visits;
};

}  // namespace edittest
