// The node input dialog's routines: the number format of its coordinate
// fields and the storing of one node ("Enter") as one undo step.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {
class Session;
}

namespace input {

// The text of a coordinate field as the dialog shows it: the text read as a
// number (a text that is not a number reads as 0), formatted with
// "0.000E-00" when its magnitude exceeds 10000, else with "####0.0###",
// never with fewer digits than the value has (model::ScaledRealText).
std::string EFormat(std::string_view text);

// What the fields hold when "Enter" is pressed.
struct NodeEntry {
    std::int32_t label = 0;         // the label field
    std::array<float, 3> coords{};  // coordinate fields 1..3 (increments in relative mode)
    bool relative = false;          // "Relative Mode" ticked
    std::int32_t attachFrom = 0;    // the attach node field
    bool attach = false;            // "Attach Element to Node" ticked
    // The fields show node `label` as it stands, untouched: nothing is
    // stored, the node keeps its coordinates and its own system.
    bool asStored = false;
};

enum class EnterResult {
    Stored,      // node stored; the fields are to show the next label
    OutOfRange,  // label below 1 or above MaxNodes: "Label Out of Range" shown, nothing changed
    Cancelled,   // the other-system question answered Cancel: nothing changed
};

// Stores node entry.label in the active coordinate system as one journal
// step: the datum (store.input.NodeInputX..Z) becomes the coordinates stored,
// which in relative mode are the fields plus the datum; the global
// coordinates follow from the active system; the node takes the active node
// group, becomes visible and defined; NodeCount and the active view's node
// range grow to take it; EditNode(0) becomes the label. Redefining a node of
// another system asks first. The attached element is not made here: the
// caller makes it through the element creator within the same step.
EnterResult EnterNode(shell::Session& s, const NodeEntry& entry);

}  // namespace input
