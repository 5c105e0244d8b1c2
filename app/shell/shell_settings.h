// The per-user and installation settings that the main window reads at
// start-up and writes back at exit. The per-user file holds the sections
// "Setup", "StartUp", "Forms", "LastModels" and "ViewEnts"; the installation
// file (install.ini in the program folder) holds "Setup". Their names stand
// with the session's settings (app/session/session.h).
#pragma once

#include <string>
#include <string_view>

#include "common/settings.h"

namespace shell {

class Session;
struct ViewWindowGeometry;

// A number stored as text, read whole by the field reader: 0 for an empty
// text or one that is no number ("12x").
float SettingNumber(std::string_view text);
// A number as it is stored: its short form without a sign blank ("8.25", "1E-05").
std::string SettingText(float value);

// The "StartUp" values Run, User, FontN, FontS, PFontN, PFontS, FFontN, FFontS.
// Returns the sizes kept that are no number, one a line ("Kestrav.ini
// [StartUp] FFontS: \"12x\" is not a size: LinePrinter 8 is used"), or an
// empty text.
std::string ReadStartUpValues(Session& s);
// The printer and list fonts fall back to "Arial" 5 and "LinePrinter" 8 when
// their size reads as 0, whatever the stored name.
void ApplyFontDefaults(Session& s);
// The first character of "ToolB0" and "ToolB1" of section "Startup".
void ReadToolbarFlags(Session& s);

// At closing: the active view window's size (only in the normal state) and
// its state, section "Forms". Saved at once, so a refused close keeps them.
void WriteViewGeometry(Session& s, const ViewWindowGeometry& g);
// At exit: Run, the fonts, "ViewEnts"/"Snap" and the palette flags.
void WriteExitSettings(Session& s);

}  // namespace shell
