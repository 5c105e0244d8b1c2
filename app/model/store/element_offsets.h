// End offsets of line elements and couples, and the end geometry that
// follows from them.
//
// An offset is a vector in model length units from a node to the point where
// the member really ends: end point = node + offset (global components). The
// offsets of item i live in record i of the scratch file .~OF
// (store.OffsetFile, opened by LockModel): element e is item e, couple c is
// item ElementCount + c. Each end's components are given either in global
// axes (reference element 0) or in the local axes of a reference element n,
// taken from n's own nodes without offsets. store.ElemOffsetCode(i) mirrors the
// record's Code; these routines never change it.
//
// Every reader and writer of offsets goes through the routines below; they
// keep store.OffsetRecord as the record read or written last.
#pragma once

#include <cstdint>

#include "app/model/store/element_axes.h"
#include "app/model/store/store_records.h"

namespace model {

class ModelStore;

// Reads record `item` (1 or more) of .~OF into store.OffsetRecord and returns
// it; a record never written reads as zeros. Throws std::out_of_range for an
// item below 1 or beyond the offset codes (MaxElems + MaxCouples), and
// common::FileError when .~OF is not open or cannot be read.
ElemOffsetRecord ReadOffsetRecord(ModelStore& store, std::int32_t item);

// Writes `rec` as record `item` of .~OF and keeps it in store.OffsetRecord.
// Throws as ReadOffsetRecord.
void WriteOffsetRecord(ModelStore& store, std::int32_t item, const ElemOffsetRecord& rec);

// Reads or changes the offsets of one item.
// mode 0: returns the record (nothing is written).
// any other mode: sets the end(s) `end` (1, 2, or 3 for both) from the
//   matching reference and components of `values`, raising Code (0 -> 1 or 2,
//   1 or 2 -> 3); another `end` changes no field. Mode 5 then clears the whole
//   record. The record is written back and returned.
// Throws as ReadOffsetRecord.
ElemOffsetRecord AccessElemOffsets(ModelStore& store, std::int16_t mode, std::int32_t item,
                                   std::int16_t end = 0, const ElemOffsetRecord& values = {});

// Outcome of an offset conversion.
enum class OffsetStatus {
    Ok,
    // A reference element that is not a line element with length (beyond
    // ElementCount, a node-list or removed element, coincident end nodes, or a
    // negative number): its end's components were taken as global.
    RefElemMissing,
};

// Converts the offsets of item `item` held in `offsets` (Code is not used;
// the reference numbers are not changed).
// mode 1: each end's components, given in the axes its reference names,
//   become global components.
// any other mode (the save uses 2): also stores the item's offset-adjusted
//   length and direction cosines (ElemLength, ElemCosX/Y/Z of an element;
//   CoupleCosX/Y/Z of a couple; length 1E-10 when the end points meet), with
//   each node taken at node |NodeDefined| (as the save prepares the marks:
//   its own label, or -master for a slaved node; 0 counts as the node
//   itself), and returns each
//   end's offset in the item's own local axes with the sign reversed (from the
//   end point back to the node).
// Reference axes and the item's axes are left in work.DirCosMatrix. Throws
// std::out_of_range for an item or node label outside the tables.
OffsetStatus ElemOffsetGeometry(ModelStore& store, AxisWork& work, std::int16_t mode, std::int32_t item,
                                ElemOffsetRecord& offsets);

// The clear span of line element `element` between its offset end points,
// as the save writes it to the element file: `length` between the end points
// and `shift`, the end-1 offset along the span with its sign reversed, so a
// place measured from node 1 lies at place + shift on the span
// (common::MemberPlaceShift, by which the preparation places it too, a rigid
// link that slaves node 1 not moving it). An element without offsets spans
// its nodes (ElemLength) with no shift.
struct ClearSpan {
    float length = 0;
    float shift = 0;
};
ClearSpan MemberClearSpan(ModelStore& store, std::int16_t element);
// The clear span the member would have with its end `end` (1 or 2) at
// `point` in place of its node, its offsets standing as they are given (an
// end moved along the member, as a bend moves an arm's end to its tangent
// node).
ClearSpan MemberClearSpanWithEndAt(ModelStore& store, std::int16_t element, int end, const Vec3& point);

// Angle flag of ElemEndCoordinates that asks for the axes alone.
inline constexpr float kAxesOnly = -2.0f;

// End points, length and axes of line element `element`.
// `angle`: the element's rotation angle in degrees, or kAxesOnly. Offsets
//   count only when angle is 0 and both ends are in global axes, or angle is
//   kAxesOnly and at least one end names a reference element.
// `rotation`: radians from which work.DirCosMatrix is built; a vertical
//   member leaves its adjusted angle here.
// `length`: receives the distance between the end points (1E-8 when they meet).
// `node3`: third node, below 1 for none. When angle is not kAxesOnly and
//   node3 is 1 or more, `angle` receives the rotation in degrees that points
//   local y at the third node and `length` its distance from the axis.
// Throws std::out_of_range for a label outside the tables, common::FileError
// when the element has offsets and .~OF cannot be read.
OffsetStatus ElemEndCoordinates(ModelStore& store, AxisWork& work, std::int16_t element, float& angle,
                                float& rotation, float& length, std::int16_t node3);

}  // namespace model
