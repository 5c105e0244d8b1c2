#include "app/model/store/element_axes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/prompter.h"
#include "common/text.h"

namespace model {

namespace {

Vec3 Sub(Vec3 a, Vec3 b)
{
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

float Dot(Vec3 a, Vec3 b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

Vec3 Scale(Vec3 a, float f)
{
    return {a.X * f, a.Y * f, a.Z * f};
}

// Cosine and sine of a float32 angle, rounded to float32 as the stored values are.
float AxesCos(float a)
{
    return float(std::cos(double(a)));
}

float AxesSin(float a)
{
    return float(std::sin(double(a)));
}

// Radians to degrees with PiValue; in double so that the quarter and half
// turns come out as exactly 90 and 180.
float AxesRadToDeg(double radians)
{
    return float(radians * 180.0 / double(PiValue));
}

// x from a, z along a x b, y = z x x. Rows that cannot be formed are zeroed.
AxesStatus AxesFromVectors(Vec3 a, Vec3 b, AxisMat& out)
{
    const float aa = Dot(a, a);
    if (!(aa > 0)) {
        out.Clear();
        return AxesStatus::Coincident;
    }
    const Vec3 x = Scale(a, 1.0f / std::sqrt(aa));
    out.SetRow(1, x);
    const Vec3 n = Cross(a, b);
    const float nn = Dot(n, n);
    if (!(nn > 0)) {
        out.SetRow(2, {});
        out.SetRow(3, {});
        return AxesStatus::Collinear;
    }
    const float len = std::sqrt(nn);
    const Vec3 z{n.X / len, n.Y / len, n.Z / len};
    out.SetRow(3, z);
    out.SetRow(2, Cross(z, x));
    return AxesStatus::Ok;
}

// Turns a global vector lying in the x-y plane of `axes` by theta within it:
// the local components (w1, w2) become (c w1 + s w2, -s w1 + c w2).
Vec3 TurnInPlane(const AxisMat& axes, Vec3 v, float c, float s)
{
    const Vec3 x = axes.Row(1);
    const Vec3 y = axes.Row(2);
    const float w1 = Dot(x, v);
    const float w2 = Dot(y, v);
    const float u1 = c * w1 + s * w2;
    const float u2 = -s * w1 + c * w2;
    return {u1 * x.X + u2 * y.X, u1 * x.Y + u2 * y.Y, u1 * x.Z + u2 * y.Z};
}

// PlaneAxes with the outcome of the first pass (before the rotation), which
// the numbering check judges.
AxesStatus PlaneAxesPasses(Vec3 p1, Vec3 p2, Vec3 p3, float rotationDeg, AxisMat& out, float& firstNormalZ)
{
    Vec3 a = Sub(p2, p1);
    Vec3 b = Sub(p3, p1);
    const AxesStatus first = AxesFromVectors(a, b, out);
    firstNormalZ = out(3, 3);
    if (first != AxesStatus::Ok || rotationDeg == 0) {
        return first;
    }
    const float theta = DegToRad(rotationDeg);
    const float c = AxesCos(theta);
    const float s = AxesSin(theta);
    a = TurnInPlane(out, a, c, s);
    b = TurnInPlane(out, b, c, s);
    return AxesFromVectors(a, b, out);
}

void CheckElement(const ModelStore& store, int element)
{
    if (!store.ElemType.InRange(element) || !store.ElemNodes.InRange(1, element)) {
        throw std::out_of_range("Element label out of range: " + std::to_string(element));
    }
}

}  // namespace

void AxisMat::SetRow(int i, Vec3 v)
{
    m[std::size_t(i)][1] = v.X;
    m[std::size_t(i)][2] = v.Y;
    m[std::size_t(i)][3] = v.Z;
}

Vec3 NodePoint(const ModelStore& store, int node)
{
    if (!store.NodeX.InRange(node) || !store.NodeY.InRange(node) || !store.NodeZ.InRange(node)) {
        throw std::out_of_range("Node label out of range: " + std::to_string(node));
    }
    return {store.NodeX[node], store.NodeY[node], store.NodeZ[node]};
}

float DegToRad(float degrees)
{
    return PiValue * degrees / 180.0f;
}

void LineElementAxes(float cx, float cy, float cz, float& rotation, AxisMat& out)
{
    out.Clear();
    if (cx == 0 && cz == 0) {
        // A vertical member has no vertical plane through it; its angle is
        // measured from the global X axis instead.
        if (cy > 0) {
            rotation = rotation - PiValue / 2;
        } else if (cy < 0) {
            rotation = rotation + PiValue / 2;
        }
        const float s = AxesSin(rotation);
        const float c = AxesCos(rotation);
        out.SetRow(1, {0, cy, 0});
        out.SetRow(2, {s, 0, c * cy});
        out.SetRow(3, {c, 0, -s * cy});
        return;
    }
    const float q = std::sqrt(cx * cx + cz * cz);
    const float s = AxesSin(rotation);
    const float c = AxesCos(rotation);
    out.SetRow(1, {cx, cy, cz});
    out.SetRow(2, {(-cx * cy * c - cz * s) / q, q * c, (-cy * cz * c + cx * s) / q});
    out.SetRow(3, {(cx * cy * s - cz * c) / q, -q * s, (cy * cz * s + cx * c) / q});
}

void ThirdNodeAngle(const AxisMat& axes, Vec3 end1, Vec3 node3, float& angle, float& length)
{
    const Vec3 d = Sub(end1, node3);
    float w2 = Dot(axes.Row(2), d);
    float w3 = Dot(axes.Row(3), d);
    if (std::fabs(w2) <= 1E-6f) {
        w2 = 0;
    }
    if (std::fabs(w3) <= 1E-6f) {
        w3 = 0;
    }
    const float r2 = w2 * w2 + w3 * w3;
    length = r2;
    if (r2 == 0) {
        angle = 0;
        return;
    }
    const float r = std::sqrt(r2);
    length = r;
    // Direction from the member's axis towards the third node.
    const float cyp = -w2 / r;
    const float czp = -w3 / r;
    // The quadrants are taken one by one so that a component that is exactly
    // zero gives exactly 0, 90, -90 or 180 degrees, whatever its sign bit.
    double rad = 0;
    if (cyp == 0) {
        rad = czp > 0 ? double(PiValue / 2) : -double(PiValue / 2);
    } else {
        const double a = std::atan(double(w3) / double(w2));
        if (cyp > 0) {
            rad = czp == 0 ? 0.0 : a;
        } else if (czp == 0) {
            rad = double(PiValue);
        } else if (czp < 0) {
            rad = a - double(PiValue);
        } else {
            rad = double(PiValue) + a;
        }
    }
    angle = AxesRadToDeg(rad);
}

AxesStatus PlaneAxes(Vec3 p1, Vec3 p2, Vec3 p3, float rotationDeg, AxisMat& out)
{
    float firstNormalZ = 0;
    return PlaneAxesPasses(p1, p2, p3, rotationDeg, out, firstNormalZ);
}

AxesStatus FEElementAxes(const ModelStore& store, AxisWork& work, std::int16_t element, std::int16_t check,
                         common::Prompter* prompter)
{
    CheckElement(store, element);
    int k = 3;
    if (store.ElemNodeCount[element] > 4) {
        k = 5;
    }
    if (store.ElemType[element] > 69) {
        k = 3;
    }
    int n1 = store.ElemNodes(1, element);
    int n2 = store.ElemNodes(2, element);
    int nk = store.ElemNodes(k, element);
    if (n1 == n2 || nk == n1 || nk == n2) {
        // An element that repeats a node (a triangle given as a four-node
        // element, a wedge as an eight-node solid) takes its axes from its
        // first three distinct nodes, as the shape it describes would.
        const int count = store.ElemNodeCount[element];
        if (count <= 4 || store.ElemType[element] > 69) {
            std::vector<int> distinct;
            for (int p = 1; p <= count && distinct.size() < 3; ++p) {
                const int n = store.ElemNodes(p, element);
                if (std::find(distinct.begin(), distinct.end(), n) == distinct.end()) {
                    distinct.push_back(n);
                }
            }
            if (distinct.size() == 3) {
                n1 = distinct[0];
                n2 = distinct[1];
                nk = distinct[2];
            }
        }
    }
    const Vec3 p1 = NodePoint(store, n1);
    const Vec3 p2 = NodePoint(store, n2);
    const Vec3 pk = NodePoint(store, nk);
    const float rot = store.ElemRot.InRange(element) ? store.ElemRot[element] : 0.0f;

    // The numbering check looks at the normal before the element's rotation,
    // which does not change it anyway.
    float firstNormalZ = 0;
    const AxesStatus st = PlaneAxesPasses(p1, p2, pk, rot, work.AxisMatrix, firstNormalZ);
    const bool firstPassOk = st == AxesStatus::Ok;
    if (firstPassOk && check == 1 && store.ElemType[element] < 41 && firstNormalZ != 1.0f && prompter) {
        prompter->Message("Element" + common::Str(std::int32_t(element)) + " not correctly numbered");
    }
    return st;
}

AxesStatus CsysAxes(const ModelStore& store, std::int16_t n, AxisMat& out)
{
    if (!store.CoordSysTable.InRange(n, 9)) {
        throw std::out_of_range("Coordinate system number out of range: " + std::to_string(n));
    }
    if (store.CoordSysTable(n, 9) == -1.0f) {
        Vec3 p[3];
        for (int a = 1; a <= 3; ++a) {
            const double label = common::RoundHalfEven(double(store.CoordSysTable(n, a)));
            if (!(label >= 0 && label <= 32767)) {
                throw std::out_of_range("Node label out of range in coordinate system " + std::to_string(n));
            }
            p[a - 1] = NodePoint(store, int(label));
        }
        return PlaneAxes(p[0], p[1], p[2], 0, out);
    }
    const float al = DegToRad(store.CoordSysTable(n, 4));
    const float be = DegToRad(store.CoordSysTable(n, 5));
    const float ga = DegToRad(store.CoordSysTable(n, 6));
    const float ca = AxesCos(al), sa = AxesSin(al);
    const float cb = AxesCos(be), sb = AxesSin(be);
    const float cg = AxesCos(ga), sg = AxesSin(ga);
    out.Clear();
    out.SetRow(1, {cg * cb, sg, -cg * sb});
    out.SetRow(2, {-sg * cb * ca + sa * sb, cg * ca, sg * sb * ca + sa * cb});
    out.SetRow(3, {sg * cb * sa + ca * sb, -cg * sa, -sg * sb * sa + ca * cb});
    return AxesStatus::Ok;
}

AxesStatus CsysAxes(const ModelStore& store, AxisWork& work, std::int16_t n)
{
    return CsysAxes(store, n, work.AxisMatrix);
}

float BeamAngleFromAxes(const AxisMat& axes)
{
    // Components within 1E-6 of zero count as zero (and as +0, so that a half
    // turn comes out as 180, not -180).
    const auto clean = [](double v) { return std::fabs(v) <= 1E-6 ? 0.0 : v; };
    const float cx = axes(1, 1);
    const float cy = axes(1, 2);
    const float cz = axes(1, 3);
    double rad = 0;
    if (std::fabs(cx) < kDirCosSnap && std::fabs(cz) < kDirCosSnap) {
        if (cy == 0) {
            return 0;
        }
        // Vertical: the line rule gives y = (sin t', 0, cos t' cy) with the
        // angle t' turned by -pi/2 (cy > 0) or +pi/2 (cy < 0) from the stored one.
        const double turned = std::atan2(clean(axes(2, 1)), clean(axes(2, 3)) / double(cy));
        rad = cy > 0 ? turned + double(PiValue / 2) : turned - double(PiValue / 2);
    } else {
        // The line rule gives y = cos t y0 + sin t z0, with y0 the member's y
        // axis at angle 0 (in the vertical plane, upper side) and z0 its
        // horizontal z axis, both of unit length. Projecting y onto them keeps
        // full precision also for a member only just off the vertical, where
        // the Y components of y and z (q cos t, -q sin t) are too small to
        // tell the angle by.
        float sx = cx, sz = cz;
        SnapDirCos(sx, sz);
        const double q = std::sqrt(double(sx) * sx + double(sz) * sz);
        const double y0[3] = {-double(sx) * cy / q, q, -double(cy) * sz / q};
        const double z0[3] = {-double(sz) / q, 0.0, double(sx) / q};
        double c = 0, s = 0;
        for (int j = 1; j <= 3; ++j) {
            c += y0[j - 1] * axes(2, j);
            s += z0[j - 1] * axes(2, j);
        }
        rad = std::atan2(clean(s), clean(c));
    }
    float deg = AxesRadToDeg(rad);
    if (deg <= -180.0f) {
        deg += 360.0f;
    } else if (deg > 180.0f) {
        deg -= 360.0f;
    }
    return deg;
}

AxesStatus CsysBeamAngle(const ModelStore& store, AxisWork& work, std::int16_t n, float& cx, float& cy,
                         float& cz, float& angle)
{
    const AxesStatus st = CsysAxes(store, n, work.AxisMatrix);
    cx = work.AxisMatrix(1, 1);
    cy = work.AxisMatrix(1, 2);
    cz = work.AxisMatrix(1, 3);
    angle = BeamAngleFromAxes(work.AxisMatrix);
    return st;
}

}  // namespace model
