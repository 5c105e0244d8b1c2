// The session as the main program makes it: the main window's controls in
// their design state, and the services that the main window's own commands
// give the subsystems below it.
#pragma once

#include "app/session/controls.h"

namespace shell {

class Session;

// The controls of the main window with their design states and captions: the
// session's own (SessionControls) first, then the menus, bars and palettes.
ControlModel DesignControls();

// Makes a new session the main program's: the controls of DesignControls and
// the group set services. Every run of the main program, with or without its
// window, does this once, right after constructing its session.
void PrepareMainSession(Session& s);

}  // namespace shell
