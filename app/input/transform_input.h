// The routines of the node translation, reflection and copy dialogs and of the
// element copy dialog: what their fields hold is read into the homes of the
// transformation and copy values (the interpreter's shared translation and
// increments, the store's per-axis scale factors, the editing context's copy
// settings), and the selection is armed as the node menu arms it.
//
// Each dialog keeps its fields as texts; these routines read them by the
// dialogs' rules (a label or count by its leading number, halves to even; a
// real by the strict number rule) and refuse what cannot be stored: counts
// below 1, labels outside the capacities and anything beyond 16 bits are told
// with a message and leave the values as they were, so nothing is armed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
class Session;
class WindowCommand;
}  // namespace shell
namespace model {
class ModelStore;
}
namespace edit {
class EditContext;
}

namespace input {

// The request code of the node copy dialog's node definition mode.
inline constexpr std::int16_t kNodeDefinitionMode = 11;

// ---- field rules -------------------------------------------------------------

// A label or count field's value: its leading number (leading blanks
// skipped, 0 when there is none) rounded half to even; nullopt when the
// value does not fit 16 bits.
std::optional<std::int16_t> WholeValue(std::string_view text);

// The refusal of a whole-number field `caption` that must lie in lo..hi:
// empty when the text's value does, else "<caption> must be a whole number
// from <lo> to <hi>".
std::string RangeRefusal(std::string_view caption, std::string_view text, int lo, int hi);

// A real field left: a text that is not a number becomes "0", then the text
// is formatted with "0.000E-00" above a magnitude of 10000 and with
// "####0.0###" otherwise.
std::string LeaveRealText(std::string text);

// A real field's value (0 for a text that is not a number).
float RealValue(std::string_view text);

// ---- "Node Translation" ------------------------------------------------------

struct TranslationFields {
    // txtNODCORD(0..6): translation X, Y, Z, rotations about X, Y, Z in
    // degrees, the scale factor.
    std::array<std::string, 7> reals{"0", "0", "0", "0", "0", "0", " 1"};
    std::string origin = " 0";                   // txtNODE: the rotation origin node
    std::array<bool, 3> axes{true, true, true};  // the scale applies to X, Y, Z
};

// SetDef: the translation, rotations, origin, scale and per-axis factors
// (the factor for a ticked axis, 1 for the others) into their homes.
void SetTranslation(shell::Session& s, const TranslationFields& f);

// The origin field left: false after "Node Label Out of Range" when it names
// a label above NodeCount (the field is then to read "0").
bool CheckOriginNode(shell::Session& s, std::string_view text);

// The six texts a double click brings back: the last translation and
// rotations, formatted as the fields are.
std::array<std::string, 6> LastTranslationTexts(shell::Session& s);

// "Select": SetDef, then node operation 4 armed by the current selection
// method. False (nothing armed) when the origin is refused.
bool SelectTranslation(shell::Session& s, const TranslationFields& f);

// "Close" of the translation and node copy dialogs: the pick the dialog
// armed (armed) no longer acts and the status line is cleared; a command
// armed since by a menu or another window goes on.
void CloseNodeTool(shell::Session& s, shell::WindowCommand& armed);

// ---- "Node Reflect" ------------------------------------------------------------

struct ReflectionFields {
    bool createNew = false;  // "Create New Nodes"
    bool preserve = false;   // "Preserve Sequence"
    bool global = false;     // "Use Global Axis"
    std::string start;       // "Start Node"
    std::string pivot;       // "Pivot Node" (empty: none)
    std::array<std::string, 3> translation{"0", "0", "0"};
    std::int16_t direction = 1;  // 1 X, 2 Y, 3 Z
};

// The defined node a pivot text names, or nullopt.
std::optional<std::int16_t> PivotNode(const model::ModelStore& st, std::string_view text);

// The translation texts of pivot node n: twice its global coordinates.
std::array<std::string, 3> PivotTranslation(const model::ModelStore& st, std::int16_t n);

// The pivot field left: false after "Node Label Out of Range" when it holds
// a text that names no defined node.
bool CheckPivotNode(shell::Session& s, std::string_view text);

// "Select": checks the pivot and, for new nodes, the start label (told,
// false, nothing changed); the translation texts that hold no number become
// "0" as a real field's do; then the labelling, direction, translation and
// axes into their homes, the global triad when "Use Global Axis" is ticked,
// and the pick-mode message of a preserved sequence. SelectionActive stays
// as it is.
bool SelectReflection(edit::EditContext& c, ReflectionFields& f);

// "&Cancel" of the reflection dialog: SelectionActive = 0; the status line,
// which belongs to any command armed before the dialog, stays.
void CancelReflection(shell::Session& s);

// ---- "Node Copy" / "Node Definition" ------------------------------------------

struct NodeCopyFields {
    std::string count = " 1";  // "No of Copies"
    std::string start;         // "Start Label"
    std::array<std::string, 3> increments{"0", "0", "0"};
    bool attachElement = false, attachCouple = false, preserve = false;
};

// The fields as the dialog loads: the count (CopyCount in node definition
// mode), NodeCount + 1, the last increments; CopyAttach = 0 and
// SelectionActive = 1.
NodeCopyFields LoadNodeCopy(edit::EditContext& c, bool definitionMode);

// A click on either "Attach" box: CopyAttach from the two boxes.
void AttachClicked(edit::EditContext& c, const NodeCopyFields& f);

// The refusal of the count and start label fields (empty when both are
// fine); the count is not looked at in node definition mode, where the
// calling operation fixed it.
std::string NodeCopyRefusal(const edit::EditContext& c, const NodeCopyFields& f, bool definitionMode);

// SetDef: increments, count, attachment, sequence and start label into their
// homes, in that order; "Preserve Sequence" is ticked in f for an attached
// element with more than one copy. A refused count or start label leaves its
// value as it was.
void SetNodeCopy(edit::EditContext& c, NodeCopyFields& f);

// "Select" of the node copy mode: refused fields are told and nothing is
// armed (false); else SetDef and node operation 3 armed, the copy driver
// running at once for the methods above 2.
bool SelectNodeCopy(edit::EditContext& c, NodeCopyFields& f);

// "OK" of the node definition mode: as Select without arming; the calling
// operation then finds CopyStartLabel at the label of the first new node,
// with and without "Preserve Sequence".
bool AcceptNodeDefinition(edit::EditContext& c, NodeCopyFields& f);

// ---- "Element Copy" ------------------------------------------------------------

struct ElementCopyFields {
    std::string count = "1";      // "No of Copies"
    std::string start;            // "Start Label"
    std::string increment = "1";  // "Increment for Existing Nodes"
    bool newNodes = true;         // "Create New Nodes" (else "On Existing Nodes")
};

// The fields as the dialog loads (the start label ElementCount + 1, or
// CoupleCount + 1 in couple mode); SelectionActive = 1.
ElementCopyFields LoadElementCopy(shell::Session& s);

// The refusal of the three fields (empty when they are fine): a count from
// 1, a start label within the element (couple) capacity, an increment that
// fits 16 bits.
std::string ElementCopyRefusal(const shell::Session& s, const ElementCopyFields& f);

// "OK": refused fields are told (false, nothing written); else the values
// into their homes.
bool AcceptElementCopy(edit::EditContext& c, const ElementCopyFields& f);

// "&Cancel": SelectionActive = 0 and the values that fit written as OK
// writes them.
void CancelElementCopy(edit::EditContext& c, const ElementCopyFields& f);

}  // namespace input
