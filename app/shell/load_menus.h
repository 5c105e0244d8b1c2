// The load menus of the Load Definition task: "&NL", "&ND", "&El.Pt",
// "&El.Dl", "&FE-Solids", "&Tp/Pr" with "Nodal Temp (FE)", "PropLDS",
// "Non-Lin Eff", "&Grv" and "Sum", File > "Merge Loads", and the "Comb"
// menu of combinations and results SETs. Each item opens its load dialog (through the session's
// services), arms a load delete or copy, asks the ambient temperature or
// totals the visible loads.
#pragma once

#include <string>
#include <vector>

#include "app/shell/model_menus.h"

namespace shell {

class Session;

// Every item of the load menus, in menu order.
const std::vector<MenuItem>& LoadMenuItems();

// Runs the item with control name `name`; false when there is none.
bool RunLoadMenuItem(Session& s, const std::string& name);

// "Ambient Temp": the answer becomes AmbientTemp; Cancel keeps it, an empty
// answer gives 0, and an answer that is not a number is refused with a
// message.
void AskAmbientTemp(Session& s);

}  // namespace shell
