// The short-cut commands of the view windows: one key (or a label-menu item)
// and one number act on the active view: show node, element or couple n;
// show only geometric code, material code or group n; make n the active
// group or the active coordinate system; turn the view by n degrees.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace views {

class PickServices;
class ViewPickServices;

// The name of short-cut command 1..10 as the input box asks for it
// ("Node Label" ... "Vertical Rotation"); empty for any other number.
const char* ShortCutName(int command);

class ShortCuts {
public:
    ShortCuts(shell::Session& s, draw::Graphics& g, PickServices& x) : s_(s), g_(g), x_(x) {}

    // Command 1..10 (keys N E S P M G A C H V). value 0 asks the user for
    // the number through the input box "Short Cut Menu" and leaves minus the
    // number typed in value; a negative value is minus the number to use
    // (the group colours dialog passes it so). An empty answer, a negative
    // one or one above 30000 does nothing.
    void ShortCutMenu(std::int16_t& command, std::int16_t& value);

    // The entity label scroller of the main window took value n (its own
    // change rule); unset, only Session::EntityScrollValue is set.
    std::function<void(std::int16_t n)> EntityScroll;
    // The node input dialog shows the new active coordinate system.
    std::function<void(std::int16_t system)> ShowNodeInputSystem;

private:
    void Rotate(std::int16_t command, double degrees);
    void ActiveSystem(std::int16_t n);

    shell::Session& s_;
    draw::Graphics& g_;
    PickServices& x_;
};

// Registers "ShortCutMenu" ({command, value}) among the calls of the pick
// services.
std::shared_ptr<ShortCuts> InstallShortCuts(shell::Session& s, draw::Graphics& g, ViewPickServices& x);

}  // namespace views
