// The menus that lead from a defined model to its design data, its analysis
// and its reports: "MemDesign" and "CanDesign" of the Design Parameters task,
// "&Solution", "ReSeq" and "&PostPro" of the Analysis task, "&StdOut",
// "&Design" and "Contour Settings" of "&FE-Plots" in Output/Results, and the
// report items of "Data". Each item sets its request code and opens its
// dialog through the session's services, arms a design-parameter removal,
// switches the active design data or starts a companion program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/session/operations.h"
#include "app/shell/model_menus.h"

namespace shell {

class Session;

// "&FE-Plots" > "Contour Settings".
inline constexpr const char* kContourSettings = "mnuContourSet";
// The two "Active" items of "MemDesign" and "CanDesign".
inline constexpr const char* kMemDesignActive = "mnuMemActive";
inline constexpr const char* kCanDesignActive = "mnuCanActive";

// The output viewer's request for one named file (the report collation's);
// any other DialogMode has it list the files of the kind in DialogFileName.
inline constexpr std::int16_t kViewerOneFile = 100;

// Every item of these menus, menu by menu in menu order.
const std::vector<MenuItem>& DesignMenuItems();

// Runs the item with control name `name`; false when there is none.
bool RunDesignMenuItem(Session& s, const std::string& name);

// "Remove Defn- SelectBy" of "MemDesign" (70) and "CanDesign" (72): the
// model marked modified, elements with the remove sub-code, the range dialog
// for methods 3 and 4, the prompt, and for methods above 2 the operation at
// once.
void ArmDesignRemoval(Session& s, std::int16_t genTask);

// A selection method chosen on the side bar (SelectMethod): the pick waiting
// is dropped, but a design parameter removal waiting for its elements starts
// again in the method chosen (the range dialog for "Label" and "Group"),
// rather than being given up without a word.
void ChooseSelectMethod(Session& s, std::int16_t method);

// "Active" of either design menu: switches between member and can data and
// moves the check mark to the item of the data now active.
void ToggleCanDesignActive(Session& s);

}  // namespace shell
