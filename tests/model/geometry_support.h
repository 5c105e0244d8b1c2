// A small model store and matrix checks shared by the axis, coordinate-system
// and offset tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/model/store/element_axes.h"
#include "app/model/store/model_store.h"

namespace geometry_support {

// A store with room for 20 nodes (32 after the raise), 10 elements and 5 couples.
inline void InitSmallStore(model::ModelStore& store)
{
    model::Capacities caps;
    caps.MaxNodes = 20;
    caps.MaxElems = 10;
    caps.MaxCouples = 5;
    store.SetCapacities(caps);
    store.InitModelStore();
}

// Stores a node under a label the caller picks, from 1 to the capacity. The mark -1 is also what
// the interpreter leaves on a node it creates; the offset fixture later overwrites it with the
// node's own label.
inline void AddNode(model::ModelStore& store, int n, float x, float y, float z)
{
    store.NodeX[n] = x;
    store.NodeY[n] = y;
    store.NodeZ[n] = z;
    store.NodeDefined[n] = -1;
    // The count is the highest label in use, so adding node 6 after node 3 gives 6, and adding a
    // lower label later never reduces it.
    store.NodeCount = std::int16_t(std::max<int>(store.NodeCount, n));
}

// Sets only the end nodes and the rotation in degrees; length and direction cosines stay as they
// were. Equal nodes are accepted and give an element without length.
inline void AddLine(model::ModelStore& store, int e, int n1, int n2, float rotDeg = 0)
{
    store.ElemNode1[e] = std::int16_t(n1);
    store.ElemNode2[e] = std::int16_t(n2);
    store.ElemRot[e] = rotDeg;
    store.ElementCount = std::int16_t(std::max<int>(store.ElementCount, e));
}

inline float Dot(model::Vec3 a, model::Vec3 b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

// The order of the arguments matters: X cross Y gives +Z, Y cross X gives -Z.
inline model::Vec3 Cross(model::Vec3 a, model::Vec3 b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// Rows of unit length, at right angles, and right-handed (determinant +1).
inline ::testing::AssertionResult IsRotation(const model::AxisMat& m, float tol = 2e-6f)
{
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const float d = Dot(m.Row(i), m.Row(j));
            const float want = i == j ? 1.0f : 0.0f;
            if (std::fabs(d - want) > tol) {
                return ::testing::AssertionFailure() << "rows " << i << " and " << j << " give " << d;
            }
        }
    }
    // The pair checks also pass for a mirrored set such as X, Y, -Z; only the determinant, -1
    // there, tells it from a rotation.
    const float det = Dot(Cross(m.Row(1), m.Row(2)), m.Row(3));
    if (std::fabs(det - 1.0f) > tol) {
        return ::testing::AssertionFailure() << "determinant " << det;
    }
    return ::testing::AssertionSuccess();
}

// The tolerance is absolute and applies to each component, not to the distance; a tolerance of 0
// demands equal values.
inline ::testing::AssertionResult Near(model::Vec3 a, model::Vec3 b, float tol = 2e-6f)
{
    if (std::fabs(a.X - b.X) > tol || std::fabs(a.Y - b.Y) > tol || std::fabs(a.Z - b.Z) > tol) {
        return ::testing::AssertionFailure() << "(" << a.X << ", " << a.Y << ", " << a.Z << ") is not ("
                                             << b.X << ", " << b.Y << ", " << b.Z << ")";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameRows(const model::AxisMat& a, const model::AxisMat& b,
                                           float tol = 2e-6f)
{
    for (int i = 1; i <= 3; ++i) {
        auto r = Near(a.Row(i), b.Row(i), tol);
        if (!r) {
            // Adds the row number to the message from Near, and stops at the first row that
            // differs.
            return r << " in row " << i;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace geometry_support
