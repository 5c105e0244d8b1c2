/*
 * Turns one command number and one value into a change of the active view. ShortCutMenu is the
 * single entry: it asks for a number when the value is 0, normalises it, then rotates the view,
 * shows an item's data through the pick services, sets one filter, or changes the active group or
 * coordinate system. Values travel negated, so 0 stays free to mean "ask". Filter changes
 * recompute visibility before the redraw, since the redraw depends on it. InstallShortCuts makes
 * the menu reachable by name.
 */
#include "app/views/short_cut.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_services.h"
#include "common/prompter.h"
#include "common/text.h"

namespace views {

namespace {

constexpr const char* kTitle = "Short Cut Menu";

}  // namespace

// The table is indexed by command - 1, so its order must match the case numbers in ShortCutMenu; 1
// gives "Node Label" and 10 "Vertical Rotation".
const char* ShortCutName(int command)
{
    static const char* const kNames[] = {
        "Node Label",          "Element Label",    "Couple Label", "Geometric Code",
        "Material Code",       "Group Number",     "Active Group", "Active Coordinate System",
        "Horizontal Rotation", "Vertical Rotation"};
    return command >= 1 && command <= 10 ? kNames[command - 1] : "";
}

// Turns beyond 180 degrees either way are dropped without a message. A positive turn lowers the
// stored angle, which is in radians: 90 degrees subtracts about 1.5708.
void ShortCuts::Rotate(std::int16_t command, double degrees)
{
    if (std::fabs(degrees) > 180) {
        return;
    }
    ViewRecord& v = g_.View();
    // The angle is kept in single precision, with the store's pi.
    const float turn = s_.store.PiValue * float(degrees) / 180.0f;
    if (command == 9) {
        v.ViewAngleH -= turn;
    } else {
        v.ViewAngleV -= turn;
    }
    // The coefficients come from the angles, so they are renewed before anything is scaled or
    // drawn. With the clip box on, the scale is set again as well.
    g_.ViewCoefficients();
    if (v.ClipActive == 1) {
        g_.SetViewScale();
    }
    s_.ViewCommand(0);
}

// Systems up to 2 are taken as existing without a look at the table; a higher one counts as
// existing only when its column 9 is not zero. A number above kMaxCoordSys returns before the
// table is read, so the lookup stays in range.
void ShortCuts::ActiveSystem(std::int16_t n)
{
    model::ModelStore& st = s_.store;
    if (n > model::kMaxCoordSys) {
        return;
    }
    const bool exists = n <= 2 || st.CoordSysTable(n, 9) != 0.0f;
    if (!exists) {
        s_.prompter.Message("Coord system does not exist");
        return;
    }
    st.input.ActCsys = n;
    if (ShowNodeInputSystem) {
        ShowNodeInputSystem(n);
    }
    if (s_.controls.Has(shell::kCsysLabel)) {
        s_.controls.SetCaption(shell::kCsysLabel, shell::CsysLabelText(n));
        s_.ControlsChanged();
    }
    // The origin marker of the active system; the next node query measures
    // from nothing.
    st.NodeCsys[st.MaxNodes + 1] = n;
    s_.EditNode[0] = 0;
    g_.TargetActiveView();
    if (g_.BeginDraw(0)) {
        g_.DrawAxesTriad(1, 1);
        g_.EndDraw();
        if (g_.host != nullptr) {
            g_.host->ViewDrawn(s_.CurView);
        }
    }
}

// Works on minus the number: a value of -12 means item 12, and 0 opens the input box. A positive
// value passed in gives a negative n and ends without effect, except for the two rotations, which
// take either sign.
void ShortCuts::ShortCutMenu(std::int16_t& command, std::int16_t& value)
{
    model::ModelStore& st = s_.store;
    const bool asked = value == 0;
    double typed = 0;
    if (asked) {
        const std::optional<std::string> answer =
            s_.prompter.InputText(std::string("Enter ") + ShortCutName(command), kTitle);
        if (!answer || answer->empty()) {
            return;
        }
        // Read as a real box reads its text ("22,5" is 22.5): a text that is
        // no number is refused rather than read as the number it starts with.
        const std::optional<float> number = model::ParseRealText(*answer);
        if (!number) {
            s_.prompter.Message(std::string("\"") + ShortCutName(command) + "\" must be a number", kTitle,
                                common::Icon::Exclamation);
            return;
        }
        typed = double(*number);
    }
    // Rotations leave before the rounding below, so a typed 22.5 turns by 22.5 degrees; a passed
    // value of -45 turns by +45.
    if (command == 9 || command == 10) {
        Rotate(command, asked ? typed : -double(value));
        return;
    }
    if (asked) {
        // The upper limit is tested before the conversion so that the result fits 16 bits. Halves
        // round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        if (typed > 30000) {
            return;
        }
        const double whole = common::RoundHalfEven(typed);
        if (whole < 0) {
            return;
        }
        value = std::int16_t(-whole);
    }
    const std::int16_t n = std::int16_t(-value);
    if (n < 0) {
        return;
    }
    ViewRecord& v = g_.View();
    // All three filters are cleared first so that only the one chosen below stays in force. A node
    // group of -2 marks nodes shown by their elements and is kept, because a group number would
    // end that mode.
    if (command >= 4 && command <= 6) {
        v.ViewMatFilter = 0;
        v.ViewElemGroup = 0;
        v.ViewGeomFilter = 0;
        if (v.ViewNodeGroup != -2) {
            v.ViewNodeGroup = 0;
        }
    }
    switch (command) {
        case 1:
            if (n <= st.NodeCount) {
                x_.Call("ShowNodeInfo", {-n});
            }
            return;
        case 2:
            if (n <= st.ElementCount) {
                x_.Call("ShowElementInfo", {-n, 1});
            }
            return;
        case 3:
            if (n <= st.CoupleCount) {
                x_.Call("ShowElementInfo", {-n, 2});
            }
            return;
        case 4:
            if (n > st.GeomCount) {
                return;
            }
            // Zero passes the range test and leaves the filter off, so command 4 with 0 shows all
            // geometric codes again.
            v.ViewGeomFilter = n;
            break;
        case 5:
            if (n > st.MatCount) {
                return;
            }
            v.ViewMatFilter = n;
            break;
        case 6:
            v.ViewElemGroup = n;
            if (v.ViewNodeGroup != -2) {
                v.ViewNodeGroup = n;
            }
            break;
        case 7: {
            // No group above the highest one a group set can hold.
            const auto group = std::int16_t(std::min<int>(n, std::max<int>(st.MaxNamedSets, 0)));
            // Entry 0 is the active element group and entry 1 the active node group; this command
            // sets both to the same number.
            s_.viewShared.ActEGroup[0] = group;
            s_.viewShared.ActEGroup[1] = group;
            s_.controls.SetCaption(shell::Indexed("labTOOL", 1),
                                   "E ActGr " + common::Str(std::int32_t(group)));
            s_.controls.SetCaption(shell::Indexed("labTOOL", 0),
                                   "N ActGr " + common::Str(std::int32_t(group)));
            s_.ControlsChanged();
            s_.ViewCommand(0);
            return;
        }
        case 8:
            ActiveSystem(n);
            return;
        default:
            return;
    }
    // Only the filter commands 4 to 6 reach this point. The scroller is brought to the same number
    // so that its next step starts from the filter now shown.
    if (EntityScroll) {
        EntityScroll(n);
    } else {
        s_.EntityScrollValue = n;
    }
    s_.SetVisibility(0);
    s_.ViewCommand(0);
}

std::shared_ptr<ShortCuts> InstallShortCuts(shell::Session& s, draw::Graphics& g, ViewPickServices& x)
{
    auto cuts = std::make_shared<ShortCuts>(s, g, x);
    // The closure shares ownership, so the object lives as long as the registered call, while the
    // session and graphics it refers to must outlive both. Missing arguments read as 0, and a
    // missing value therefore opens the input box. The number written back into value ends with
    // the local copy.
    x.Calls["ShortCutMenu"] = [cuts](const std::vector<int>& a) {
        std::int16_t command = std::int16_t(a.empty() ? 0 : a[0]);
        std::int16_t value = std::int16_t(a.size() < 2 ? 0 : a[1]);
        cuts->ShortCutMenu(command, value);
    };
    return cuts;
}

}  // namespace views
