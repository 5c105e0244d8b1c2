/*
 * Reads, edits and writes the end-offset records of elements and couples, and derives member
 * geometry from them: direction cosines, lengths and offset vectors. An end's components are given
 * in the axes of a reference element, or in global axes when the reference is 0. They are turned
 * into global components and added to the end nodes, and the line between the resulting points
 * gives the member's axes. Record reads and writes leave the record in store.OffsetRecord, and
 * axis computations overwrite work.DirCosMatrix, so both hold only the latest result.
 */
#include "app/model/store/element_offsets.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/model/store/model_store.h"
#include "common/load_case_lines.h"

namespace model {

namespace {

void CheckItem(const ModelStore& store, std::int32_t item)
{
    if (item < 1 || !store.ElemOffsetCode.InRange(item)) {
        throw std::out_of_range("Offset item out of range: " + std::to_string(item));
    }
}

// Unit direction from p1 to p2 with the vertical-member test; returns the
// distance, or `zeroLength` when the points meet (the cosines are then 0).
float Direction(Vec3 p1, Vec3 p2, float zeroLength, float& cx, float& cy, float& cz)
{
    const float dx = p2.X - p1.X;
    const float dy = p2.Y - p1.Y;
    const float dz = p2.Z - p1.Z;
    float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Replaced before the division, so a nonzero zeroLength turns 0/0 into cosines of 0. With
    // zeroLength 0 the cosines become NaN, and the caller has to test the returned length.
    if (len == 0) {
        len = zeroLength;
    }
    cx = dx / len;
    cy = dy / len;
    cz = dz / len;
    // LineElementAxes recognises a vertical member by cx and cz being exactly 0. For a difference
    // of (0.00005, 1, 0) cx is snapped to 0 and cy stays 1; the returned length is not affected.
    SnapDirCos(cx, cz);
    return len;
}

// Axes of reference element r from its plain nodes and its rotation; false
// when r is no line element with length. Such a reference has no directions
// to convert by, so its end's components are taken as global.
bool RefAxes(const ModelStore& store, AxisWork& work, int r, AxisMat& out)
{
    // Only elements can serve as a reference; a label above ElementCount, which would be a couple
    // as an item, is refused.
    if (r <= 0 || r > store.ElementCount || !store.ElemNode1.InRange(r) || !store.ElemNode2.InRange(r) ||
        !store.ElemRot.InRange(r)) {
        return false;
    }
    const int n1 = store.ElemNode1[r];
    const int n2 = store.ElemNode2[r];
    if (n1 == n2 || !store.NodeX.InRange(n1) || !store.NodeX.InRange(n2)) {
        return false;
    }
    const Vec3 p1 = NodePoint(store, n1);
    const Vec3 p2 = NodePoint(store, n2);
    float cx = 0, cy = 0, cz = 0;
    const float len = Direction(p1, p2, 0.0f, cx, cy, cz);
    // Written as !(len > 0) so that a NaN length fails as well as a zero one.
    if (!(len > 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(cz)) {
        return false;
    }
    // A local copy, because LineElementAxes changes the angle it is given when the member is
    // vertical.
    float rotation = DegToRad(store.ElemRot[r]);
    LineElementAxes(cx, cy, cz, rotation, work.DirCosMatrix);
    out = work.DirCosMatrix;
    return true;
}

// One end's components from its reference axes to global ones.
OffsetStatus EndToGlobal(const ModelStore& store, AxisWork& work, int ref, float& dx, float& dy, float& dz)
{
    if (ref == 0) {
        return OffsetStatus::Ok;
    }
    AxisMat r;
    if (!RefAxes(store, work, ref, r)) {
        return OffsetStatus::RefElemMissing;
    }
    // The inputs are copied first since each output line needs all three. The sums run down the
    // columns of r, which takes local to global. A reference along global Z at rotation 0 has rows
    // (0, 0, 1), (0, 1, 0) and (-1, 0, 0), so local (0.5, 0.2, 0.1) becomes global (-0.1, 0.2,
    // 0.5).
    const float l1 = dx, l2 = dy, l3 = dz;
    dx = r(1, 1) * l1 + r(2, 1) * l2 + r(3, 1) * l3;
    dy = r(1, 2) * l1 + r(2, 2) * l2 + r(3, 2) * l3;
    dz = r(1, 3) * l1 + r(2, 3) * l2 + r(3, 3) * l3;
    return OffsetStatus::Ok;
}

OffsetStatus OffsetsToGlobal(const ModelStore& store, AxisWork& work, ElemOffsetRecord& rec)
{
    // Both ends are converted even when the first fails. A failed end keeps its components
    // unchanged, and the status reported is that of the first end to fail.
    const OffsetStatus s1 = EndToGlobal(store, work, rec.End1RefElem, rec.End1DX, rec.End1DY, rec.End1DZ);
    const OffsetStatus s2 = EndToGlobal(store, work, rec.End2RefElem, rec.End2DX, rec.End2DY, rec.End2DZ);
    return s1 != OffsetStatus::Ok ? s1 : s2;
}

// The position of the node that stands for n in the solver files. A node
// without a mark stands for itself.
Vec3 StandInPoint(const ModelStore& store, int n)
{
    if (!store.NodeDefined.InRange(n)) {
        throw std::out_of_range("Node label out of range: " + std::to_string(n));
    }
    // The magnitude of the mark is the label of the node to use, whatever its sign: a mark of -7
    // on node n gives the position of node 7.
    int m = std::abs(int(store.NodeDefined[n]));
    if (m == 0) {
        m = n;
    }
    return NodePoint(store, m);
}

Vec3 Add(Vec3 a, float dx, float dy, float dz)
{
    return {a.X + dx, a.Y + dy, a.Z + dz};
}

}  // namespace

ElemOffsetRecord ReadOffsetRecord(ModelStore& store, std::int32_t item)
{
    CheckItem(store, item);
    store.OffsetRecord = UnpackOffsetRecord(store.OffsetFile.Read(item));
    return store.OffsetRecord;
}

void WriteOffsetRecord(ModelStore& store, std::int32_t item, const ElemOffsetRecord& rec)
{
    CheckItem(store, item);
    // Set before the file is written, so store.OffsetRecord already holds the new values if the
    // write throws.
    store.OffsetRecord = rec;
    const auto bytes = PackOffsetRecord(rec);
    store.OffsetFile.Write(item, bytes);
}

ElemOffsetRecord AccessElemOffsets(ModelStore& store, std::int16_t mode, std::int32_t item, std::int16_t end,
                                   const ElemOffsetRecord& values)
{
    // The record is read in each mode, so that setting one end keeps what is filed for the other.
    // Only the file record and store.OffsetRecord change here; store.ElemOffsetCode is left as it
    // is.
    ElemOffsetRecord rec = ReadOffsetRecord(store, item);
    if (mode == 0) {
        return rec;
    }
    const bool setEnd1 = end == 1 || end == 3;
    const bool setEnd2 = end == 2 || end == 3;
    if (setEnd1) {
        // Code tells which ends have offsets: 1 the first, 2 the second, 3 both. Setting end 1 on
        // a record of code 2 therefore gives 3, and on code 1 leaves 1.
        rec.Code = rec.Code == 0 ? 1 : rec.Code == 2 ? 3 : rec.Code;
        rec.End1RefElem = values.End1RefElem;
        rec.End1DX = values.End1DX;
        rec.End1DY = values.End1DY;
        rec.End1DZ = values.End1DZ;
    }
    if (setEnd2) {
        rec.Code = rec.Code == 0 ? 2 : rec.Code == 1 ? 3 : rec.Code;
        rec.End2RefElem = values.End2RefElem;
        rec.End2DX = values.End2DX;
        rec.End2DY = values.End2DY;
        rec.End2DZ = values.End2DZ;
    }
    // Codes 0 to 3 have already become 3 through the two steps above; this also covers any other
    // stored code.
    if (end == 3) {
        rec.Code = 3;
    }
    // Mode 5 empties the record for both ends, whatever end and values say.
    if (mode == 5) {
        rec = ElemOffsetRecord{};
    }
    WriteOffsetRecord(store, item, rec);
    return rec;
}

OffsetStatus ElemOffsetGeometry(ModelStore& store, AxisWork& work, std::int16_t mode, std::int32_t item,
                                ElemOffsetRecord& offsets)
{
    // g keeps the global components, because offsets is overwritten again at the end with the
    // member-axis ones. With mode 1 the caller gets the global components and item is not looked
    // at.
    ElemOffsetRecord g = offsets;
    const OffsetStatus st = OffsetsToGlobal(store, work, g);
    offsets.End1DX = g.End1DX;
    offsets.End1DY = g.End1DY;
    offsets.End1DZ = g.End1DZ;
    offsets.End2DX = g.End2DX;
    offsets.End2DY = g.End2DY;
    offsets.End2DZ = g.End2DZ;
    if (mode == 1) {
        return st;
    }

    const bool isElement = item <= store.ElementCount;
    // Couples are numbered after the elements: with 10 elements, item 12 is couple 2.
    const int c = item - store.ElementCount;
    int n1 = 0, n2 = 0;
    float rotDeg = 0;
    if (item < 1) {
        throw std::out_of_range("Offset item out of range: " + std::to_string(item));
    }
    if (isElement) {
        if (!store.ElemNode1.InRange(item) || !store.ElemRot.InRange(item) || !store.ElemCosX.InRange(item) ||
            !store.ElemLength.InRange(item)) {
            throw std::out_of_range("Element label out of range: " + std::to_string(item));
        }
        n1 = store.ElemNode1[item];
        n2 = store.ElemNode2[item];
        rotDeg = store.ElemRot[item];
    } else {
        if (c > store.CoupleCount || !store.CoupleNode1.InRange(c) || !store.CoupleRot.InRange(c) ||
            !store.CoupleCosX.InRange(c)) {
            throw std::out_of_range("Couple label out of range: " + std::to_string(c));
        }
        n1 = store.CoupleNode1[c];
        n2 = store.CoupleNode2[c];
        rotDeg = store.CoupleRot[c];
    }

    const Vec3 p1 = Add(StandInPoint(store, n1), g.End1DX, g.End1DY, g.End1DZ);
    const Vec3 p2 = Add(StandInPoint(store, n2), g.End2DX, g.End2DY, g.End2DZ);
    float cx = 0, cy = 0, cz = 0;
    // End points that meet give a length of 1E-10 and cosines of 0 instead of a division by zero.
    const float len = Direction(p1, p2, 1E-10f, cx, cy, cz);
    if (isElement) {
        store.ElemCosX[item] = cx;
        store.ElemCosY[item] = cy;
        store.ElemCosZ[item] = cz;
        store.ElemLength[item] = len;
    } else {
        store.CoupleCosX[c] = cx;
        store.CoupleCosY[c] = cy;
        store.CoupleCosZ[c] = cz;
    }

    // The angle is turned by a quarter for a vertical member, so it is worked on in a local and
    // the stored rotation stays as entered.
    float rotation = DegToRad(rotDeg);
    LineElementAxes(cx, cy, cz, rotation, work.DirCosMatrix);
    // This replaces the reference axes left by OffsetsToGlobal. The products below run along the
    // rows, global to local, and read g because offsets changes line by line. For a member along
    // global Z at rotation 0, a global end offset of (0, 0, 0.5) gives -0.5 along x and 0 on the
    // other two axes.
    const AxisMat& r = work.DirCosMatrix;
    // The solver wants the vector from the end point back to the node, in
    // the member's own axes.
    offsets.End1DX = -(r(1, 1) * g.End1DX + r(1, 2) * g.End1DY + r(1, 3) * g.End1DZ);
    offsets.End1DY = -(r(2, 1) * g.End1DX + r(2, 2) * g.End1DY + r(2, 3) * g.End1DZ);
    offsets.End1DZ = -(r(3, 1) * g.End1DX + r(3, 2) * g.End1DY + r(3, 3) * g.End1DZ);
    offsets.End2DX = -(r(1, 1) * g.End2DX + r(1, 2) * g.End2DY + r(1, 3) * g.End2DZ);
    offsets.End2DY = -(r(2, 1) * g.End2DX + r(2, 2) * g.End2DY + r(2, 3) * g.End2DZ);
    offsets.End2DZ = -(r(3, 1) * g.End2DX + r(3, 2) * g.End2DY + r(3, 3) * g.End2DZ);
    return st;
}

namespace {

// The clear span of `element` with its end `end` (1 or 2; 0 for none) at
// `moved` in place of its node.
ClearSpan ClearSpanOf(ModelStore& store, std::int16_t element, int end, const Vec3& moved)
{
    if (!store.ElemLength.InRange(element) || !store.ElemOffsetCode.InRange(element)) {
        throw std::out_of_range("Element label out of range: " + std::to_string(element));
    }
    const auto endPoint = [&](int k) {
        return k == end ? moved
                        : NodePoint(store, k == 1 ? store.ElemNode1[element] : store.ElemNode2[element]);
    };
    // Without a usable record the stored length is the span, unless an end is moved; then the span
    // is measured afresh between the points.
    if (store.ElemOffsetCode[element] <= 0 || !store.OffsetFile.IsOpen()) {
        if (end == 0) {
            return {store.ElemLength[element], 0.0f};
        }
        float cx = 0, cy = 0, cz = 0;
        return {Direction(endPoint(1), endPoint(2), 1E-10f, cx, cy, cz), 0.0f};
    }
    ElemOffsetRecord g = ReadOffsetRecord(store, element);
    // A local work area, so that asking for a span does not disturb axes a caller is still using.
    AxisWork work;
    OffsetsToGlobal(store, work, g);
    const Vec3 n1 = endPoint(1);
    const Vec3 p1 = Add(n1, g.End1DX, g.End1DY, g.End1DZ);
    const Vec3 p2 = Add(endPoint(2), g.End2DX, g.End2DY, g.End2DZ);
    float cx = 0, cy = 0, cz = 0;
    const float length = Direction(p1, p2, 1E-10f, cx, cy, cz);
    // The offset is given from the member's own node 1, which stands for
    // itself here: its end-1 part along the span is the shift.
    const float filed = -(cx * g.End1DX + cy * g.End1DY + cz * g.End1DZ);
    // filed has the sign that ElemOffsetGeometry gives End1DX: a span along global X with a global
    // end-1 offset of 0.3 yields -0.3.
    return {length,
            float(common::MemberPlaceShift({cx, cy, cz}, {n1.X, n1.Y, n1.Z}, {n1.X, n1.Y, n1.Z}, filed))};
}

}  // namespace

ClearSpan MemberClearSpan(ModelStore& store, std::int16_t element)
{
    return ClearSpanOf(store, element, 0, {});
}

ClearSpan MemberClearSpanWithEndAt(ModelStore& store, std::int16_t element, int end, const Vec3& point)
{
    // An end other than 1 or 2 moves nothing, and point is then ignored.
    return ClearSpanOf(store, element, end == 1 || end == 2 ? end : 0, point);
}

OffsetStatus ElemEndCoordinates(ModelStore& store, AxisWork& work, std::int16_t element, float& angle,
                                float& rotation, float& length, std::int16_t node3)
{
    if (!store.ElemNode1.InRange(element) || !store.ElemNode2.InRange(element) ||
        !store.ElemOffsetCode.InRange(element)) {
        throw std::out_of_range("Element label out of range: " + std::to_string(element));
    }
    float o1x = 0, o1y = 0, o1z = 0, o2x = 0, o2y = 0, o2z = 0;
    OffsetStatus st = OffsetStatus::Ok;
    if (store.ElemOffsetCode[element] > 0) {
        ElemOffsetRecord rec = AccessElemOffsets(store, 0, element);
        // One referenced end is enough to put the whole record in the axes-only call: references 5
        // and 0 sum to 5, and both ends are applied there. For any other pairing of angle and
        // references the offsets stay 0 and the plain nodes are used.
        const int refSum = int(rec.End1RefElem) + int(rec.End2RefElem);
        // Global offsets belong to the first (third-node) call, offsets in a
        // reference element's axes to the axes-only call.
        if ((angle == 0.0f && refSum == 0) || (angle == kAxesOnly && refSum > 0)) {
            st = ElemOffsetGeometry(store, work, 1, element, rec);
            o1x = rec.End1DX;
            o1y = rec.End1DY;
            o1z = rec.End1DZ;
            o2x = rec.End2DX;
            o2y = rec.End2DY;
            o2z = rec.End2DZ;
        }
    }
    const Vec3 p1 = Add(NodePoint(store, store.ElemNode1[element]), o1x, o1y, o1z);
    const Vec3 p2 = Add(NodePoint(store, store.ElemNode2[element]), o2x, o2y, o2z);
    float cx = 0, cy = 0, cz = 0;
    length = Direction(p1, p2, 1E-8f, cx, cy, cz);
    // rotation is in radians and belongs to the caller: for a vertical member pointing up, 0 comes
    // back as about -1.5708.
    LineElementAxes(cx, cy, cz, rotation, work.DirCosMatrix);
    if (angle == kAxesOnly || node3 < 1) {
        return st;
    }
    // From here length no longer means the member's length but the distance of the third node from
    // its axis, and angle is returned in degrees.
    ThirdNodeAngle(work.DirCosMatrix, p1, NodePoint(store, node3), angle, length);
    return st;
}

}  // namespace model
