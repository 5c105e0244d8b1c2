// The result plot menus of the Output/Results task, as rows of one table:
// under "&Plots" the sub-menus "Reaction Forces & Moments" (mnuReactDraw)
// and "Couple Forces & Moments" (mnuSFDir), each with the items "X Force" to
// "X, Y, Z Moment". Each item chooses the case when the view has none, stops
// the animation of the view, has the results side set the plot up (through
// the session operation of the item) and then redraws the view or, for a
// persistent plot, starts the selection of the elements to draw it on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/model_menus.h"

namespace shell {

class Session;

inline constexpr const char* kUnityRatioPlot = "mnuPLOTUR";
inline constexpr const char* kReactionVectorItems = "mnuReactDraw";
inline constexpr const char* kCoupleVectorItems = "mnuSFDir";
// "&FE-Plots": the contour items mnuFEForce(0..10), "Sx-Direct" to "Von-Mises".
inline constexpr const char* kFeContourItems = "mnuFEForce";
// "Animate Displacements" (check-marked while it runs), "Animate Results
// (Scan)", and "Time History", "Disp Vectors" as mnuTime(0..1).
inline constexpr const char* kAnimateDisplacements = "mnuAnim";
inline constexpr const char* kAnimateResults = "mnuAnimRes";
inline constexpr const char* kTimeItems = "mnuTime";

// Every item of the result plot menus, menu by menu in menu order.
const std::vector<MenuItem>& ResultMenuItems();

// Runs the item with control name `name`; false when there is none.
bool RunResultMenuItem(Session& s, const std::string& name);

// mnuReactDraw(index) (kind 12) and mnuSFDir(index) (kind 11), index 0..7.
void VectorPlotCommand(Session& s, std::int16_t kind, int index);

// mnuFEForce(index), index 0..10: the contour plot of plot kind 20 + index,
// on the whole view or, for a persistent plot, on the elements picked next.
void FeContourCommand(Session& s, int index);
// mnuBMCont: the "Stress Contour Plot Switch" toggled.
void StressContourSwitch(Session& s);

// The results palette's button `index` (0..7): 5 is "UR (Unity Ratios)",
// the others act on the result side.
void ResultPaletteClick(Session& s, int index);

}  // namespace shell
