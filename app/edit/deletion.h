// Deletion of nodes, line elements, finite elements and couples, the
// restraint commands and the end offset defined by picking. Each works on the
// item GenLoopI (or the label given) with the pass flag AcceptFlag: 0 only
// highlights, any other value journals the item and changes it. Deletion
// marks items absent; it never renumbers or lowers NodeCount or ElementCount.
#pragma once

#include <cstdint>
#include <vector>

#include "app/edit/edit_context.h"
#include "app/model/store/store_records.h"

namespace model {
class ModelStore;
}

namespace edit {

// Node GenLoopI: undefined and hidden; its restraint entry is removed. A
// defined node that an element, a couple or a coordinate system still names
// is left as it is and noted in NodesKept (from NodeUsers when they were
// found for the walk), so that the model in memory is the model a save
// writes.
void DeleteNode(EditContext& c);
// The user of every node label 0..NodeDefined.Hi() in one sweep: the lowest
// element naming it (end, third or listed node), else the lowest couple, else
// the lowest coordinate system defined by nodes.
std::vector<NodeUser> FindNodeUsers(const model::ModelStore& st);
// Tells the nodes in NodesKept in one message and empties the list.
void ReportNodesKept(EditContext& c);
// Line element GenLoopI: end nodes, third node, offset code, rotation, pipe
// flag, type, constant set and bend radius to 0; its nodes that are still
// defined are marked -1 (defined by editing) and journalled. A label that
// holds no line element (a node-list element, or equal end nodes) is left.
void DeleteBeamElement(EditContext& c);
// Node-list element GenLoopI: type, rotation and real value to 0, hidden;
// its nodes that are still defined are marked -1 and journalled. A label that
// holds no node-list element is left.
void DeleteSolidElement(EditContext& c);
// Couple `couple`: both nodes 0, hidden; the highest couple lowers
// CoupleCount by one.
void DeleteCouple(EditContext& c, std::int16_t couple);

// Gives node `node` the six codes of RestInput (the restraint dialog's):
// its entry changes in place, or a new one is added. A table without room
// says so and stores nothing; a label that bears no node stores nothing and
// counts in SkippedLabels. True when the entry was stored.
bool SetNodeRestraint(EditContext& c, std::int16_t node);
// Removes the restraint entry of node GenLoopI, the later entries moving down.
void DeleteRestraint(EditContext& c);
// DialogResult = the entry of node PickedLabel, 0 when it has none.
void FindRestraint(EditContext& c);
// The end GenNode1 of element ItemNo gets the offsets ArmedReals(4..6) in
// the axes of element GenNode2 (0 global), as a step of its own; then the
// pick returns to the next element.
void PickOffsetEnd(EditContext& c);
// End `end` (1 or 2) of line element `element` gets the reference element
// and components of that end in `values`, as an undo step of its own: the
// offset record's code gains the end, ElemOffsetCode follows it and the
// offsets are drawn on the active view. False, after a message, when the
// record could not be written, or when an end without offsets is given 0, 0,
// 0 (nothing changed).
bool SetOffsetEnd(EditContext& c, std::int16_t element, std::int16_t end, const model::ElemOffsetRecord& values);

// Registers the routines above under their operation codes (node 6, 30,
// 31; element 4, 104; couple 24).
void RegisterDeletion(EditContext& c);

// The message of a restraint that does not fit.
inline constexpr const char* kRestraintTableFull = "The restraint table is full";

}  // namespace edit
