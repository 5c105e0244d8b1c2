// A model on the drawing fixture seen in the plane X-Y view at one pixel a
// unit, and the hit tests of a click in it, with a window that keeps its
// beeps and clipboard texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/draw/graphics.h"
#include "app/shell/batch.h"
#include "app/views/entity_pick.h"
#include "tests/draw/draw_fixture.h"
#include "tests/views/quiet_pick_services.h"

namespace viewstest {

// The window of the pick: beeps and clipboard texts are kept.
class PickWindow : public shell::NoWindow {
public:
    int beeps = 0;
    std::string clipboard;
    void Beep() override { ++beeps; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
};

class EntityPickTest : public drawtest::DrawFixture {
protected:
    EntityPickTest()
        : pickSession(store, prompter, pickWindow), pg(pickSession), machine(pickSession, pg, none)
    {
        draw::WireServices(pickSession, pg);
        pickSession.services.IniView(0);
    }
    // The whole model shown in the plane X-Y view, one pixel a unit, so that
    // a model point (x, y, 0) lies at the click position (x, y); no triad.
    void Ranges()
    {
        pickSession.services.ResetView0();
        auto& v = pickSession.views[0];
        v.ViewAngleH = -kHalfPi;
        v.ViewAngleV = kHalfPi;
        pg.ViewCoefficients();
        v.ViewScale = 1;
        v.CsysTriadDisplay = 0;
    }
    void ClickAt(float x, float y)
    {
        machine.PickPointX = x;
        machine.PickPointY = y;
    }
    std::int16_t PickNodeAt(float x, float y)
    {
        ClickAt(x, y);
        pick.PickNode();
        return pickSession.PickedLabel;
    }
    // The element pick at (x, y): label and kind.
    std::pair<std::int16_t, std::int16_t> PickElementAt(float x, float y, std::int16_t kind = 0)
    {
        ClickAt(x, y);
        pick.PickElement(kind);
        return {pickSession.PickedLabel, kind};
    }
    std::vector<std::int16_t> Labels() const
    {
        std::vector<std::int16_t> out;
        for (const views::PickCandidate& c : pick.Candidates()) {
            out.push_back(c.Label);
        }
        return out;
    }

    PickWindow pickWindow;
    shell::Session pickSession;
    draw::Graphics pg;
    QuietPickServices none;  // the machine's services are not used by the hit tests
    views::PickMachine machine;
    views::EntityPick pick{pickSession, pg, machine};
};

}  // namespace viewstest
