// The menus of the Model Definition task: "&Nodes", "&Beam-Elem",
// "FE-Solids", "&Couple", "&Rest" and "&Prop", and "Model Checking" of the
// TASK menu. Each item sets its hand-over values, then arms its operation,
// opens its dialog (through the session's services) or runs its own command:
// the renumbering of nodes, elements and couples and the removal of unused
// property codes.
#pragma once

#include <string>
#include <vector>

namespace shell {

class Session;

// One menu item: the menu it stands in (control name), the item's control
// name and caption, the caption of the sub-menu that holds it (empty when
// none) and its command. An item named as its menu stands in the menu's
// place on the bar: the menu itself runs the command.
struct MenuItem {
    const char* menu;
    std::string name;
    const char* caption;
    const char* submenu;
    void (*run)(Session&);
    // Key sequence of the item ("Ctrl+D"), or none.
    const char* shortcut = nullptr;
    // The item carries a check mark; a separator stands before it.
    bool checkable = false;
    bool separatorBefore = false;
};

// Every item of the model definition menus, in menu order.
const std::vector<MenuItem>& ModelMenuItems();

// Runs the item of `items` with control name `name`; false when there is none.
bool RunMenuItem(const std::vector<MenuItem>& items, Session& s, const std::string& name);

// Runs the item with control name `name`; false when there is none.
bool RunModelMenuItem(Session& s, const std::string& name);

// The items that the pipework palette reaches by index: Elems2 0 "Connect
// Intersecting", 1 "Insert Bend", 2 "Insert End Spring/Couple"; Pipes 0
// "Bends", 2 "Tee/Flanges/Conn's", 3 "List Pipe Coeff", 4 "Delete
// Coefficients". An index without an item does nothing.
void Elems2Click(Session& s, int index);
void PipesClick(Session& s, int index);

// The coincident-node tolerance question: the answer becomes
// CoincidentTolerance. False (nothing changed) when it is empty or cancelled,
// or, after a message, when it is not a number of 0 or more.
bool AskCoincidentTolerance(Session& s);

// The renumbering commands with their questions and range dialog.
void RenumberNodesCommand(Session& s);
void RenumberElementsCommand(Session& s);
void RenumberCouplesCommand(Session& s);

// "Delete Unused Properties" with its confirmation and the notices about the
// hydrodynamic and aerodynamic model files.
void DeleteUnusedPropertiesCommand(Session& s);

inline constexpr const char* kModelCheckItem = "mnuCheckMod";

}  // namespace shell
