// Creating and moving line elements, couples and elements with a node list by
// picking their nodes in a view, one after the other. The view windows call
// these after each node pick in their creation states (11 and 12 for line
// elements and couples, 15 for a node list); the input dialogs and the copy
// and generation routines call them with both end nodes already filled in to
// complete an item with the active defaults.
//
// Each created or moved item is one undo step, written when its last node is
// picked: the nodes picked before are kept aside (EditContext::PickedItem), so
// that a pick given up midway leaves the item as it was.
#pragma once

#include <cstdint>
#include <memory>

namespace edit {

class EditContext;

// A line element (or, while the session's CoupleMode is on, a couple) by
// label pick.NextElemLabel. flag 0: the first node was picked (state 11);
// flag 1: the second node was picked (state 12), or both end nodes were set
// by the caller. The node is the session's PickedLabel; a pick that is not a
// node of the model (the triad origin, a label above NodeCount) is ignored.
// A new line element takes the active codes: with release codes its member
// cannot be formed with (model::ReleaseCodeMisfit) it is refused, named to
// the user, before anything is written.
void PickBeamElement(EditContext& c, std::int16_t flag);

// Whether the active codes would make line element `e` one that cannot be
// formed: then the user is told why and true is returned.
bool ActiveCodesRefused(EditContext& c, std::int16_t e);

// The same for couples; both ends may be the same node. A couple whose two
// ends are one node is moved (GenTask 12) with a single pick.
void PickCouple(EditContext& c, std::int16_t flag);

// The next node (pick.PickNodeIndex, 1..ActFENodes) of node-list element
// pick.NextElemLabel; after the last one the element is completed (or, with
// GenTask 112, moved). Called with PickNodeIndex above ActFENodes, it only
// completes the element whose nodes the caller has filled in.
void PickSolidElement(EditContext& c);
// Local Rotation by a third node: `node` becomes the third node of line
// element `element` as one undo step; the same node again changes nothing
// and marks nothing.
void SetThirdNode(EditContext& c, std::int16_t element, std::int16_t node);

// "Label out of range": the pick mode and the operation end, the status line
// is emptied.
void CheckElemLabel(EditContext& c);

// Couple k takes the couple defaults of the couple definition dialog
// (rotation, reference element, the property code held in the store's
// input.ActCoupleCsys, the coordinate system held in ActCoupleProp) and,
// when it has none, the active element group.
void GiveCoupleDefaults(EditContext& c, std::int16_t k);

// Makes the routines above the view's "PickBeamElement" and
// "PickSolidElement" calls, and "SetThirdNode" (element, node).
void RegisterElementPicking(const std::shared_ptr<EditContext>& c);

}  // namespace edit
