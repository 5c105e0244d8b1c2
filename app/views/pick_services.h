// The services of the pick machine in the program: the drawing's window
// and highlight routines, the session's operations and forms, and the
// services of the subsystems still to come, which these reach through
// `Calls` once registered. A service that is not there says so
// ("... - not available in this version") and changes nothing; the
// highlight drawing just does nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/views/pick_machine.h"

namespace gfx {
class Canvas;
}

namespace views {

class EntityPick;

// Plot pixels of the active view (the units of the pick box: x right, y up)
// from a pixel of its window, and back.
struct PlotPoint {
    float X = 0, Y = 0;
};
PlotPoint PlotFromWindow(const ViewRecord& v, float px, float py);
PlotPoint WindowFromPlot(const ViewRecord& v, float x, float y);

// The middle-button drag modes change places: the state that rotated now
// pans and the other way round.
void ToggleDragMode(model::ViewState& view);

class ViewPickServices : public PickServices {
public:
    ViewPickServices(shell::Session& s, draw::Graphics& g) : s_(s), g_(g) {}

    // The services of other subsystems by name, with the integer arguments
    // of the call.
    std::map<std::string, std::function<void(const std::vector<int>&)>, std::less<>> Calls;
    // The hit tests of the views (set once the pick machine exists); without
    // them a click finds nothing.
    EntityPick* Picker = nullptr;
    // The pop-up menu of the view at a pixel of its window.
    std::function<void(float px, float py)> OnPopup;

    void Call(std::string_view name, std::initializer_list<int> args = {}) override;
    void PickNode() override;
    std::int16_t PickElement() override;
    void PopupMenu(float x, float y) override;
    void RubberBox(float x1, float y1, float x2, float y2) override;
    void RubberLine(float x1, float y1, float x2, float y2) override;
    void ClearRubber() override;
    float ScaleWidth() override;
    float ScaleHeight() override;

private:
    gfx::Canvas* Overlay();

    shell::Session& s_;
    draw::Graphics& g_;
};

}  // namespace views
