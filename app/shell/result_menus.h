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

// Every item of the result plot menus, menu by menu in menu order.
const std::vector<MenuItem>& ResultMenuItems();

// Runs the item with control name `name`; false when there is none.
bool RunResultMenuItem(Session& s, const std::string& name);

// mnuReactDraw(index) (kind 12) and mnuSFDir(index) (kind 11), index 0..7.
void VectorPlotCommand(Session& s, std::int16_t kind, int index);

}  // namespace shell
