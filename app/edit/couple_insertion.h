// Couples made where nodes meet: between coincident nodes of a selection, at
// the end of an element picked with one of its end nodes, and the reference
// element of a couple set by two picks. Each change goes through the undo
// journal; a command is one step.
#pragma once

#include <cstdint>
#include <memory>

namespace edit {

class EditContext;

// Node operation 38 on node GenLoopI (real pass, AcceptFlag 1): when the
// node is displayed and defined, the first label above it, up to NodeCount,
// that is displayed, defined and strictly closer than the session's
// CoincidentTolerance in X, Y and Z (single precision) is its partner. No
// couple is made when that partner already belongs to a couple; otherwise
// couple CoupleCount + 1 joins the node to the partner with the couple
// defaults. The dispatcher opens the one step of a run. A label without a
// node counts in SkippedLabels; at MaxCouples nothing more is made and the
// user is told once in a run.
void ConnectCoincidentNodes(EditContext& c);

// The end couple: element ItemNo, end node pick.GenNode1. A new node
// NodeCount + 1 on top of the old one takes over that end of the element,
// and couple CoupleCount + 1 joins the old node to the new one with the
// couple defaults (the picked element as reference when ActCoupleRefElem is
// 0). One step. Refused with a message, nothing changed, when the node or
// couple table is full or the node is not an end of the element.
void InsertEndCouple(EditContext& c);

// The reference element of couple `couple` becomes `element`, as one step.
// Labels outside the tables change nothing.
void SetCoupleRefElement(EditContext& c, std::int16_t couple, std::int16_t element);

// Registers node code 38 and the operations "InsertEndCouple" (ItemNo,
// GenNode1) and "SetCoupleRefElement" (FirstPickedElem, PickedLabel).
void RegisterCoupleInsertion(const std::shared_ptr<EditContext>& c);

inline constexpr const char* kCoupleTableFull = "The couple table is full: no further couples made";
inline constexpr const char* kEndCoupleNoNode = "The node table is full: no end couple inserted";
inline constexpr const char* kEndCoupleNoCouple = "The couple table is full: no end couple inserted";

}  // namespace edit
