// The routines of the generation dialogs: what "Element Generation", "Node
// Generation", "Node Between - Remote Ref", "Define Between Nodes" and "Nodes
// on Elements" show when they open, the checks of their fields when left,
// and the values they hand to the generation routines on OK.
//
// The dialogs keep their fields as texts. On OK every field is converted
// strictly: a field that holds no number (empty, a lone sign or point) or a
// value beyond 16 bits is refused with a message naming the field, and
// nothing is handed over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
class Session;
}
namespace edit {
class EditContext;
}

namespace input {

inline constexpr const char* kLabelOutOfRangeText = "Label Out of Range";
inline constexpr const char* kBetweenPickStatus = "Between Node - Pick two Node";
inline constexpr const char* kElementPickStatus = "Pick Element, then Node";

// The strict value of a field: nullopt when the text holds no number.
std::optional<double> StrictNumber(std::string_view text);
// The strict whole value of field `caption`, rounded; nullopt after a
// message when it holds no number or does not fit 16 bits.
std::optional<std::int16_t> StrictWhole(shell::Session& s, std::string_view caption, std::string_view text);
// The strict real value of field `caption`; nullopt after a message.
std::optional<float> StrictReal(shell::Session& s, std::string_view caption, std::string_view text);

// A label field left: a value above `hi` is told "Label Out of Range" and the
// field becomes `replacement`. Returns the text the field is to hold.
std::string LabelLeft(shell::Session& s, std::string text, int hi, const std::string& replacement = "0");

// ---- "Element Generation" ------------------------------------------------------

struct ElementGenFields {
    // First, Last, Inc, Start, Incre, and the two codes.
    std::array<std::string, 7> texts{" 1", " 1", " 1", "", "1", "", ""};
    bool patternEnabled = true;
    bool codesEnabled = true;
    bool couple = false;
};

// The fields as the dialog opens, by the mode in DialogResult (0 free, 1 a
// split, 3 between two nodes); in couple mode always a free generation.
ElementGenFields LoadElementGeneration(edit::EditContext& c);
// Field `index` left: the text it is to hold, after a message when refused.
std::string ElementGenerationLeft(edit::EditContext& c, bool couple, int index, std::string text);
// OK: false (nothing written) when a field is refused.
bool AcceptElementGeneration(edit::EditContext& c, const ElementGenFields& f);
// "&Cancel": DialogInts(0) = 0.
void CancelElementGeneration(shell::Session& s);

// ---- "Node Generation" ---------------------------------------------------------

struct NodeGenFields {
    std::string start, count = "1", increment = "1", distance, radius, align = "0", rotation = " 0.0000";
    bool arc = false;
    bool onElement = false;
};

// Half the distance between GenNode1 and GenNode2 in "#0.0###".
std::string HalfNodeDistanceText(edit::EditContext& c);
// The fields as the dialog opens; DialogReal takes the node distance.
NodeGenFields LoadNodeGeneration(edit::EditContext& c);
// OK ("OK  Use El Def" with useDefaults): false (nothing written) when a
// field is refused. A distance of exactly 0 cancels the generation.
bool AcceptNodeGeneration(edit::EditContext& c, const NodeGenFields& f, bool useDefaults);
// "&Cancel": DialogInts(0) = 0, the status line cleared.
void CancelNodeGeneration(shell::Session& s);

// ---- "Node Between - Remote Ref" -------------------------------------------------

struct RemoteRefState {
    std::int16_t reference = 0;  // fixed for the dialog's life
    std::array<std::string, 3> ranges;
    std::string node;
    bool pointLoad = false;
    bool onElement = false;
};

// The distance from A along the line to where it reaches D(R) + d along the
// direction; nullopt when the line has no extent along it.
std::optional<double> RemoteDistance(double dA, double dB, double dR, double d, double length);

RemoteRefState LoadRemoteRef(edit::EditContext& c);
enum class RemoteOutcome { Close, StayOpen };
// OK with direction 0..2 (-1: none chosen).
RemoteOutcome AcceptRemoteRef(edit::EditContext& c, const RemoteRefState& r, int direction,
                              std::string_view distance, std::string_view node, bool useDefaults);
void CancelRemoteRef(edit::EditContext& c);

// ---- "Define Between Nodes" -------------------------------------------------------

// "Pick Nodes": the between pick armed, the reference node in DialogReal.
void PickBetweenNodes(edit::EditContext& c, float remoteReference);
// "Enter": the generation between the two typed nodes; false, after a
// message, when they are refused.
bool EnterBetweenNodes(edit::EditContext& c, std::string_view first, std::string_view second,
                       float remoteReference);

// ---- "Nodes on Elements" ----------------------------------------------------------

// "Enter": the nodes on the element from the reference node; false when
// nothing was started.
bool EnterNodesOnElement(edit::EditContext& c, std::string_view element, std::string_view reference);
// "Pick Elem": the element-then-node pick armed.
void PickNodesOnElement(shell::Session& s);

}  // namespace input
