// The rules of the display settings dialogs of the active view: label ranges
// and filters ("Model Display Settings"), display switches and view options
// ("Model Display Switches" / "Model View Settings"), load display switches
// ("Loading Display") and the active groups ("Active Groups"). The dialogs
// only bind their controls to these values.
//
// A box whose text holds no digit (empty, a sign or a point alone) keeps the
// value the setting had when the dialog opened.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/session/session.h"

namespace draw {
class Graphics;
}

namespace views {

// The whole number of a box: its text read whole by the reader of typed
// texts, rounded half to even; `previous` when the text is no number or the
// number does not fit.
std::int16_t BoxInteger(const std::string& text, std::int16_t previous);

// ---- "Model Display Settings": mode 1 elements, 2 nodes, 3 couples ----------------

struct DisplayRangeForm {
    std::string Caption;
    bool PropertyFrame = true;   // frame "By Property Codes" shown
    bool ThirdProperty = false;  // txtRANGE(6) shown
    std::string PropertyLabel = "Geom     Material";
    std::array<std::string, 7> Text{" 1", " 1", " 1", " 0", "", " 0", " 0"};
};
DisplayRangeForm LoadDisplayRange(const shell::Session& s, std::int16_t mode);
// The Reset buttons 0 (range), 1 (group) and 2 (property codes).
void ResetDisplayRange(const shell::Session& s, std::int16_t mode, int button,
                       std::array<std::string, 7>& text);
// OK: stores the boxes into the active view with the corrections of the
// ranges, then SetVisibility(0) and view command 0. `opened` holds the texts
// the dialog opened with.
void ApplyDisplayRange(shell::Session& s, std::int16_t mode, const std::array<std::string, 7>& text,
                       const std::array<std::string, 7>& opened);

// ---- "Model Display Switches" (mode 1) and "Model View Settings" (other) --------------

struct DisplaySwitchForm {
    std::array<std::int16_t, 11> Switch{};  // chkDISPSW(0..10), 10 = "Don't Label"
    std::string FocalText = " 0", NodeText = " 1", ArrowText = "100";
    std::int16_t Shrink = 0, Perspective = 0;
    int Origin = 0;            // 0 visible model centre, 1 model origin, 2 node
    bool ViewOptions = false;  // the view frame is shown instead of the switches
    std::string Caption = "Model Display Switches";
};
DisplaySwitchForm LoadDisplaySwitches(const shell::Session& s, const draw::Graphics& g, std::int16_t mode);
// A switch box clicked: its value goes at once to the active view.
void SetDisplaySwitch(shell::Session& s, int index, std::int16_t value);
// The perspective box clicked while it was off: a focal distance of 0 is
// filled in from the model extents. Returns the view command of the close
// (2) and writes the focal distance into the form.
void PerspectiveClicked(shell::Session& s, DisplaySwitchForm& form, bool wasOn);
// OK or "Save Setting" (save = true): the graphics origin, shrink,
// perspective, focal distance and arrow size, then the closing view command
// (2 fit, 18 centre on the origin node).
void ApplyDisplaySwitches(shell::Session& s, draw::Graphics& g, const DisplaySwitchForm& form,
                          const DisplaySwitchForm& opened, bool save);

// ---- "Loading Display" -----------------------------------------------------------------

struct LoadDisplayForm {
    // "Nodal Loads", "Prescribed Displacements", "Element Distribute Loads",
    // "Element Point Loads", "Thermal/Pressure", "Engineer's Units", "Show as Totals".
    std::array<std::int16_t, 7> Box{};
};
LoadDisplayForm LoadLoadDisplay(const shell::Session& s);
void ApplyLoadDisplay(shell::Session& s, const LoadDisplayForm& form);

// ---- "Active Groups" -----------------------------------------------------------------

// A box being typed in: below 0 becomes "0", above 1000 "1000"; other texts stay.
std::string ClampGroupText(const std::string& text);
// OK: the node group from box 0, the element group from box 1, the side-bar
// labels from the texts as typed, then view command 0.
void ApplyActiveGroups(shell::Session& s, const std::string& nodeText, const std::string& elemText);

}  // namespace views
