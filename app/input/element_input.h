// The element input dialogs' routines: the beam and solid element entry
// ("Enter" and the arming of "Pick Nodes"), the connectivity text of a solid
// element, the element list's rows and pages, the end moment releases and
// the typed end offsets. The dialogs copy their fields into the active
// defaults first; these routines take the rest from the editing context.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/input/node_list.h"
#include "app/model/store/store_records.h"

namespace edit {
class EditContext;
}
namespace model {
class ModelStore;
}

namespace input {

// ---- numeric fields -------------------------------------------------------------

// An integer field's value: its text read whole by the reader of typed texts
// (common::ReadNumberField; a blank text is 0); nullopt when it is no whole
// number (a word, a typo, a fraction) or lies beyond the 16-bit range.
std::optional<std::int16_t> FieldInt16(std::string_view text);
// The same, saturated at the 16-bit limits (for range tests that refuse it);
// a text that is no whole number gives -32769, below every range.
std::int32_t FieldInt32(std::string_view text);

// The messages of the fields.
inline constexpr const char* kLabelOutOfRange = "Label Out of Range";
inline constexpr const char* kValueOutOfRange = "Value Out of Range";
inline constexpr const char* kOverwriteText = "Overwrite existing element(s)";
inline constexpr const char* kOverwriteTitle = "Element Definition";

// ---- the type lists ---------------------------------------------------------------

// The beam dialog's line element types and the solid dialog's families, in
// list order; a chosen entry gives its first two characters to the Type field.
extern const std::array<const char*, 8> kBeamTypeEntries;
extern const std::array<const char*, 8> kSolidTypeEntries;

// The solid dialog's node count rules: the NN that typing `type` sets (types
// 50, 51 and 71 give "4", 70 gives "8"; others none), and the NN text a typed
// NN becomes (a value below 1, above 10, 5 or 7 gives "4"; nullopt: kept).
std::optional<std::string> NodeCountForType(std::string_view type);
std::optional<std::string> CorrectedNodeCount(std::string_view nn);

// ---- existing elements ------------------------------------------------------------

// A line element holds two different end nodes; a node-list element has a
// family code of 30 or more.
bool IsLineElement(const model::ModelStore& st, std::int32_t label);
bool IsNodeListElement(const model::ModelStore& st, std::int32_t label);
// Whether an element stands at the label. A free label (never used,
// deleted, or kept by a save as the nodes (1, 1)) holds none: the input
// dialogs show the active defaults there, not what its arrays hold.
bool ElementDefined(const model::ModelStore& st, std::int32_t label);

// ---- beam element entry -----------------------------------------------------------

enum class EntryResult {
    Stored,   // the element was written as one undo step
    Nothing,  // a missing or repeated node: nothing happens, nothing is said
    Refused,  // refused with a message, or the overwrite question answered No
};

// "Enter" of the beam dialog, after its DEFAULT: element label (the pick
// machine's NextElemLabel) from node1 to node2 with the active defaults, as
// one undo step. A geometric or material code 0 is refused with "Label Out
// of Range" (in every entry and pick of both dialogs); an end node or third
// node (the active one) that is not defined is refused with
// edit::NodeNotDefinedText. An element at the label is replaced only after the
// overwrite question while `overwriteCheck` is on. Afterwards NextElemNode1
// and NextElemNode2 continue the node chain.
EntryResult EnterBeamElement(edit::EditContext& c, std::int16_t node1, std::int16_t node2,
                             bool overwriteCheck);

// "Pick Nodes" of the beam dialog: arms pick state 11 for the element at the
// label `labelText` names (a line element there is asked about always, a
// node-list element while `overwriteCheck` is on). applyDefaults runs the
// dialog's DEFAULT. False when refused.
bool ArmBeamPick(edit::EditContext& c, std::string_view labelText, bool overwriteCheck,
                 const std::function<void()>& applyDefaults);

// ---- solid element entry ----------------------------------------------------------

enum class ConnectivityStatus { Ok, NodeOutOfRange, TooManyNodes, WrongCount, NotALabel };

// The node labels of a connectivity text: trimmed, one blank appended, and
// every blank ending a field; two blanks in a row make an empty field (node
// 0); a field is read whole by the reader of typed texts, and one that is no
// whole number ("12,13", "2x", "4.6") is refused (NotALabel, with the
// reader's refusal naming the field). At most 10 fields, each from 0 to
// maxNodes, and exactly nodeCount of them.
struct Connectivity {
    ConnectivityStatus status = ConnectivityStatus::Ok;
    std::vector<std::int16_t> nodes;
    std::string refusal;  // NotALabel: "field 2 is not a number: \"six\""
};
Connectivity ParseConnectivity(std::string_view text, std::int32_t nodeCount, std::int32_t maxNodes);
// "Node Label Out of Range", "Incorrect nodes", "Incorrect number of nodes",
// and for NotALabel what the box takes (the refusal follows it).
const char* ConnectivityMessage(ConnectivityStatus status);

// "Enter" of the solid dialog, after its DEFAULT: the element at the label
// (NextElemLabel) over the connectivity's nodes with the active defaults, as
// one undo step; a plane or axisymmetric element is checked for its node
// order, and a node of the list that is not defined refuses it (a 0 field
// names no node). An element at the label is replaced only after the overwrite
// question while `overwriteCheck` is on; a line element it replaces loses
// its offsets and its pipe data.
EntryResult EnterSolidElement(edit::EditContext& c, std::string_view connectivity, bool overwriteCheck);

// "Pick Nodes" of the solid dialog: arms pick state 15 from node 1 of the
// element at the label `labelText` names. False when refused.
bool ArmSolidPick(edit::EditContext& c, std::string_view labelText, bool overwriteCheck,
                  const std::function<void()>& applyDefaults);

// ---- element list -----------------------------------------------------------------

inline constexpr std::int16_t kElementListPage = 14;  // rows of a full page

// The row of label `label`: a line element with its nodes and attributes, a
// node-list element with its family and node count, the label alone for an
// empty label up to ElementCount (label 1 of an empty model too), empty above.
std::string ElementListRow(const model::ModelStore& st, std::int32_t label);

// The scroll range of the list: Value 1..Max, LargeChange rows a page. An
// empty model lists its single label 1 without ElementCount being raised.
NodeListPaging ElementListPages(const model::ModelStore& st);
// " Max Label = " on opening, "Max Label =" after UpDate, then ElementCount.
std::string ElementMaxLabelText(const model::ModelStore& st, bool afterUpdate);

// ---- end moment releases ------------------------------------------------------------

// The release code of two end boxes: 0 none, 1 node-1 end, 2 node-2 end, 3 both.
std::int16_t ReleaseCode(bool node1End, bool node2End);
// Whether code `code` releases end `end` (1 or 2).
bool Releases(std::int16_t code, int end);
// The releases of line element `element` as one undo step.
void StoreReleases(edit::EditContext& c, std::int16_t element, std::int16_t relZ, std::int16_t relY);

// ---- typed end offsets --------------------------------------------------------------

// The offset record of element `element` (zeros for one never written, or
// when the offsets cannot be read).
model::ElemOffsetRecord ReadOffsets(edit::EditContext& c, std::int16_t element);

// "Enter" of the offsets dialog: the end of element `element` whose node is
// `endNode` takes reference element `refElem` (0 global axes) and the three
// components. False, storing nothing, for element 0, a label outside the
// model, a node-list element or a node that is neither end; the last two
// say so (the message names the element's end nodes).
bool EnterOffsetEnd(edit::EditContext& c, std::int16_t element, std::int16_t endNode, std::int16_t refElem,
                    const std::array<float, 3>& components);

}  // namespace input
