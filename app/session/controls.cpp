/*
 * Keeps the state of named controls in a map, with a separate list for declaration order, and sets
 * up the controls a session starts with. A control has to be declared before it is read or
 * changed: the setters go through At and the readers through Get, and both throw for an unknown
 * name.
 */
#include "app/session/controls.h"

#include <stdexcept>

namespace shell {

void ControlModel::Declare(std::string_view name, std::string caption, bool visible, bool enabled)
{
    // Declaring a name again resets its whole state, the check mark included, but keeps its first
    // place in order_, so no name is listed twice.
    auto [it, added] = items_.try_emplace(std::string(name));
    if (added) {
        order_.emplace_back(name);
    }
    it->second = ControlState{std::move(caption), visible, enabled, false};
}

bool ControlModel::Has(std::string_view name) const
{
    return items_.find(name) != items_.end();
}

// The reference survives later declarations because map nodes stay in place, though declaring the
// same name again overwrites what it shows.
const ControlState& ControlModel::Get(std::string_view name) const
{
    auto it = items_.find(name);
    if (it == items_.end()) {
        throw std::out_of_range("no control named " + std::string(name));
    }
    return it->second;
}

ControlState& ControlModel::At(std::string_view name)
{
    // Uses find because operator[] would create a control that is missing from order_.
    auto it = items_.find(name);
    if (it == items_.end()) {
        throw std::out_of_range("no control named " + std::string(name));
    }
    return it->second;
}

void ControlModel::Show(std::string_view name, bool visible)
{
    At(name).Visible = visible;
}

void ControlModel::Enable(std::string_view name, bool enabled)
{
    At(name).Enabled = enabled;
}

void ControlModel::Check(std::string_view name, bool checked)
{
    At(name).Checked = checked;
}

void ControlModel::SetCaption(std::string_view name, std::string caption)
{
    At(name).Caption = std::move(caption);
}

std::string Indexed(std::string_view name, int index)
{
    return std::string(name) + "(" + std::to_string(index) + ")";
}

ControlModel SessionControls()
{
    ControlModel c;
    // Display menu items that the view windows tick.
    c.Declare(kNodesByElemAssoc, "Nodes - Only by Elem Assoc");
    c.Declare(Indexed("mnuDispApp", 0), "Append Display");
    c.Declare(Indexed("mnuDispApp", 1), "Append Display");
    c.Declare(kCaptionPromptSwitch, "Caption Prompt Switch");
    c.Declare("mnuMultiPick", "Multiple Selection (Mouse Pick)");
    // Declare leaves a control unchecked, so the tick must follow it.
    c.Check("mnuMultiPick", true);
    // Side bar: the "Select" frame.
    const char* methods[] = {"Visual", "Window", "Label", "Group", "Display", "All"};
    for (int i = 1; i <= 6; ++i) {
        // Control indices start at 1 and the array at 0: optGROUP(1) is "Visual", optGROUP(6) is
        // "All".
        c.Declare(Indexed("optGROUP", i), methods[i - 1]);
    }
    // Check does not clear the other options of the frame; whoever changes the choice must uncheck
    // the old one.
    c.Check(Indexed("optGROUP", 1), true);
    // Tool bar: the status prompt, the entity label and the active groups.
    c.Declare(kStatusPrompt, kStatusPromptDesign);
    c.Declare(Indexed("labTOOL", 4), "");
    c.Declare(Indexed("labTOOL", 1), "E ActGr  0");
    c.Declare(Indexed("labTOOL", 0), "N ActGr  0");
    return c;
}

}  // namespace shell
