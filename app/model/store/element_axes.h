// Local axes of line elements, couples, finite elements and user coordinate
// systems. Every matrix here has the layout of the model: entry (i, j) is the
// global component j (1 X, 2 Y, 3 Z) of local axis i (1 x, 2 y, 3 z), so row 1
// is a member's direction. A local vector l is global g_i = sum_j M(j, i) l_j;
// a global vector g is local l_i = sum_j M(i, j) g_j. Global Y is vertical.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace common {
class Prompter;
}

namespace model {

class ModelStore;

// Pi as the float32 that every angle conversion of the model uses: radians =
// PiValue x degrees / 180.
inline constexpr float PiValue = 3.1415927f;

// Member direction cosines whose X or Z component is below this in magnitude
// have that component set to 0 (the vertical-member test).
inline constexpr float kDirCosSnap = 0.0001f;

// The vertical-member test on direction cosines: an X or Z component below
// kDirCosSnap in magnitude becomes 0; Y is never rounded.
inline void SnapDirCos(float& cx, float& cz)
{
    if (std::fabs(cx) < kDirCosSnap) {
        cx = 0;
    }
    if (std::fabs(cz) < kDirCosSnap) {
        cz = 0;
    }
}

// A point or a vector in global coordinates, model length units.
struct Vec3 {
    float X = 0, Y = 0, Z = 0;
};

// Axis matrix indexed (0..3, 0..3); rows and columns 1..3 are used.
struct AxisMat {
    std::array<std::array<float, 4>, 4> m{};

    float& operator()(int i, int j) { return m[std::size_t(i)][std::size_t(j)]; }
    float operator()(int i, int j) const { return m[std::size_t(i)][std::size_t(j)]; }
    // Local axis i (1..3) in global components.
    Vec3 Row(int i) const { return {m[std::size_t(i)][1], m[std::size_t(i)][2], m[std::size_t(i)][3]}; }
    void SetRow(int i, Vec3 v);
    void Clear() { m = {}; }
};

// The two axis matrices that the axis, offset and conversion routines leave
// for their callers. The caller owns one and passes it by reference; every
// routine that takes it overwrites the matrix it names.
struct AxisWork {
    AxisMat DirCosMatrix;  // the line element or couple processed last
    AxisMat AxisMatrix;    // the finite element or coordinate system processed last
};

// Outcome of an axis computation from points.
enum class AxesStatus {
    Ok,
    Coincident,  // the first two points coincide: the whole matrix is zeroed
    Collinear,   // the third point lies on the line of the first two: row 1 is
                 // the direction, rows 2 and 3 are zeroed
};

// The node's global position. Throws std::out_of_range when the label lies
// outside the node arrays.
Vec3 NodePoint(const ModelStore& store, int node);

// Degrees to radians with PiValue, in float32.
float DegToRad(float degrees);

// Line-element axis rule: direction cosines (cx, cy, cz), already rounded by
// the vertical-member test, and the rotation angle in radians give the
// member's axes in `out`. A vertical member (cx = cz = 0) has its angle
// turned by -pi/2 (cy > 0) or +pi/2 (cy < 0) first; `rotation` keeps that
// adjusted value. At rotation 0 a non-vertical member's y axis lies in the
// vertical plane through it on the upper side; a positive angle turns y
// towards z.
void LineElementAxes(float cx, float cy, float cz, float& rotation, AxisMat& out);

// The rotation angle that points a member's local y axis at a third node.
// `axes` is the member's axis matrix at the rotation it was built with, `end1`
// its first end point and `node3` the third node's position. `angle` gets
// degrees in (-180, 180] and `length` the distance of the third node from the
// member's axis; both are 0 when the third node lies on the axis. Local
// offsets of the third node within 1E-6 of an axis count as on it.
void ThirdNodeAngle(const AxisMat& axes, Vec3 end1, Vec3 node3, float& angle, float& length);

// Axes of a plane through three points: x from p1 towards p2, z along
// (p2 - p1) x (p3 - p1), y = z x x; then the in-plane axes turned by
// `rotationDeg` degrees (clockwise seen from +z; z is kept). Degenerate
// points give the zeroed rows and the status described with AxesStatus.
AxesStatus PlaneAxes(Vec3 p1, Vec3 p2, Vec3 p3, float rotationDeg, AxisMat& out);

// Axes of finite element `element` (0..MaxElems) into work.AxisMatrix, from
// its nodes 1 and 2 and its in-plane node (3; 5 for more than four nodes;
// 3 for the solids of type 70 and 71), turned by ElemRot. With check = 1, a
// plane or axisymmetric element (type below 41) whose normal is not exactly
// +Z is told to the user through `prompter` (when given): "Element 12 not
// correctly numbered". Throws std::out_of_range for a label outside the arrays.
AxesStatus FEElementAxes(const ModelStore& store, AxisWork& work, std::int16_t element, std::int16_t check,
                         common::Prompter* prompter = nullptr);

// Axes of coordinate system n (0..20) into `out`: for a system defined by
// three nodes (flag -1) x from the first to the second node and z normal to
// their plane; otherwise the rotation of its three angles (degrees about X, Y,
// Z: values 4, 5, 6). Throws std::out_of_range for n outside 0..20 or a
// defining node label outside the node arrays.
AxesStatus CsysAxes(const ModelStore& store, std::int16_t n, AxisMat& out);
// The same into work.AxisMatrix.
AxesStatus CsysAxes(const ModelStore& store, AxisWork& work, std::int16_t n);

// The member rotation angle, degrees in (-180, 180], whose line-element axes
// (taken along row 1 of `axes`) equal the axes given. The quadrant is kept
// (no arcsine), and a vertical row 1 follows the vertical-member rule. 0 when
// row 1 is zero. Used for members and couples oriented by a system.
float BeamAngleFromAxes(const AxisMat& axes);

// Loads system n's axes (CsysAxes into work.AxisMatrix) and returns in cx,
// cy, cz the direction of its local x axis and in `angle` the equivalent
// member rotation angle in degrees (BeamAngleFromAxes).
AxesStatus CsysBeamAngle(const ModelStore& store, AxisWork& work, std::int16_t n, float& cx, float& cy,
                         float& cz, float& angle);

}  // namespace model
