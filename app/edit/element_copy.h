// Copying of line elements, node-list elements and couples a number of
// times, and the extrusion of plane elements into solids through the same
// routine.
//
// Copy k (1..CopyCount) of an item names the item's nodes shifted by
// k x CopyNodeInc. On existing nodes those labels must hold nodes already;
// with new nodes the driver derives CopyNodeInc from the first new label
// (CopyStartLabel minus the lowest node of the selection) and makes every
// node a copy names at its source's place moved by k spatial increments
// (MdlSharedParams::CopyIncX/Y/Z, in the source node's own system).
//
// A copy is all or nothing: the preview pass (or, for one picked item, a
// check before it) finds every copy label and node label first. A label
// beyond the capacities ("Node or Element label Exceeds config.ini
// settings "), a copy label that holds an element or couple, or a new node
// label that holds a node is told and nothing changes. The copies of one
// command form one undo step with their new nodes (the couple copy: one step
// per copy number, as it asks per copy number, each with its nodes and its
// count). The previews draw at computed points and leave the model arrays
// alone.
//
// The hand-over values come from the element copy dialog "frmELECOPY"
// (CopyCount, ItemNo, CopyNodeInc, CopyNewNodes, SelectionActive) and the
// node copy dialog "frmCOPY" in its node definition mode, DialogMode 11
// (CopyStartLabel, CopyIncX/Y/Z, CopyAttach, PreserveSequence). Until those
// dialogs are there, the commands say that they are not available.
#pragma once

#include <cstdint>

namespace edit {

class EditContext;

// The element copy driver of operation 3 (line elements) or 103 (node-list
// elements), armed in GenTask, over the selection of SelectMode.
void CopyElements(EditContext& c);
// The couple copy driver (operation 23): one question and one undo step per
// copy number.
void CopyCouples(EditContext& c);
// The operation code of the extrusion.
inline constexpr std::int16_t kExtrudeCode = 106;
// A thickness of 0 (every increment 0) asked of the extrusion's node
// definition: refused there.
inline constexpr const char* kNoThickness =
    "The extrusion needs a thickness: the X, Y and Z Spatial Incremt cannot all be 0";

// Extrusion (operation 106): every selected plane element of up to four
// nodes becomes an eight-node solid (type 70) reaching one spatial increment
// further, over new nodes from CopyStartLabel.
void ExtrudeElements(EditContext& c);

// Copy GenLoopL of element GenLoopI as element ItemNo (line elements; the
// preview pass when CopyAcceptFlag is 0).
void CopyBeamElement(EditContext& c);
// The same for node-list elements, or their extrusion while CopyAttach is 1
// with new nodes.
void CopySolidElement(EditContext& c);
// Copy GenLoopL of couple GenLoopI as couple ItemNo (the preview pass when
// AcceptFlag is 0). A second node of 0 stays 0.
void CopyCouple(EditContext& c);

// Previews, drawn at computed points over the active view; nothing is put
// into the model arrays. kind 0 a line element, 1 a couple.
void CopyElementNodes(EditContext& c, std::int16_t kind);
void CopySolidNodes(EditContext& c);

// Element `target` takes the end offsets of `source`; an end given in the
// source's own axes is given in the target's.
void CopyElementOffsets(EditContext& c, std::int16_t source, std::int16_t target);

// Registers CopyBeamElement (element code 3), CopySolidElement (103) and
// CopyCouple (couple code 3).
void RegisterElementCopy(EditContext& c);

inline constexpr const char* kLabelExceedsConfig = "Node or Element label Exceeds config.ini settings ";

}  // namespace edit
