// The two places where the main window tells the user what is going on: the
// status prompt (one line on the tool bar, written by every interactive
// command) and the status bar (two lines along the bottom edge with the
// model, its description or group SET, its folder and the load case), and
// the shortening of long paths for the status bar and the recent-model menu.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Shortens a path for display. Paths of fewer than 40 characters come back
// unchanged. Otherwise, split at the last "/" into head and tail: mode 0 (menu
// captions) gives the first 2 characters of head, "/...", the last 8
// characters of head, "/" and tail; any other mode (status bar) gives the
// first 7 characters of head, " ..." and the last 40 characters of the path.
std::string AbbreviatePath(int mode, std::string_view text);

// One piece of status-bar text. Column 1 is the left edge and column n lies
// n - 1 average character widths to its right; Column 0 continues where the
// previous piece ended. A piece whose column the line has already passed goes
// to that column of the next line.
struct StatusPiece {
    int Column = 0;
    std::string Text;
};
// One line of the status bar, ended after its last piece.
using StatusLine = std::vector<StatusPiece>;

// What the status bar shows.
struct StatusBarInput {
    std::string ModelName;
    std::int16_t CurGroupSet = 0;
    std::string CurGroupSetTitle;
    std::string ModelTitle;
    std::string ModelDir;
    std::string LoadCaseText;  // "-1" or empty: no load case
    std::string LoadDesc;
};

// The lines of the status bar: " Model:  " and the model name; at column 80
// (the name's length + 10 for names of 61 characters or more) the group SET
// ("Group SET :", its number framed by blanks, " - ", its title trimmed) when
// one is current, else "Description:  " and the model title; then " Dir : "
// and the folder shortened for the status bar, and at column 80 the load case
// ("Load Case : ", its number, " - ", its description) when there is one.
std::vector<StatusLine> StatusBarLines(const StatusBarInput& in);

// The view command a mouse-wheel turn runs: 3 (zoom out) for a delta below 1
// (towards the user), else 4 (zoom in).
int WheelViewCommand(int delta);

// The active coordinate system label of the tool bar: "CSys= " and the number
// in plain digits ("CSys= 3").
std::string CsysLabelText(int system);

}  // namespace shell
