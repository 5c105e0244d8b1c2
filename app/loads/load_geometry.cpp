#include "app/loads/load_geometry.h"

#include <cmath>
#include <exception>
#include <initializer_list>

#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"

namespace loads {

namespace {

FaceNodes Nodes(std::int16_t p, std::initializer_list<int> positions)
{
    FaceNodes f;
    f.p = p;
    for (const int k : positions) {
        f.list[std::size_t(++f.q)] = std::int16_t(k);
    }
    return f;
}

// Edge k (1..corners) of an element whose node list runs around it: two
// corners, or corner, mid-side node, corner when the list holds mid-side
// nodes at the even positions.
FaceNodes Edge(int count, int k)
{
    const bool midSide = count == 6 || count == 8;
    const int corners = midSide ? count / 2 : count;
    if (k < 1 || k > corners) {
        return {};
    }
    if (!midSide) {
        return Nodes(2, {k, k % corners + 1});
    }
    return Nodes(3, {2 * k - 1, 2 * k, (2 * k) % count + 1});
}

// The whole surface of a shell, closed.
FaceNodes Surface(int count)
{
    FaceNodes f;
    f.p = std::int16_t(count);
    for (int k = 1; k <= count; ++k) {
        f.list[std::size_t(k)] = std::int16_t(k);
    }
    f.list[std::size_t(count + 1)] = 1;
    f.q = std::int16_t(count + 1);
    return f;
}

FaceNodes SolidFace(int count, int face)
{
    if (count == 8) {
        static const int brick[6][5] = {{1, 2, 3, 4, 1}, {5, 6, 7, 8, 5}, {1, 4, 8, 5, 1},
                                        {2, 3, 7, 6, 2}, {1, 5, 6, 2, 1}, {4, 8, 7, 3, 4}};
        if (face < 1 || face > 6) {
            return {};
        }
        const int* r = brick[face - 1];
        return Nodes(4, {r[0], r[1], r[2], r[3], r[4]});
    }
    static const int tet[4][4] = {{1, 2, 3, 1}, {1, 2, 4, 1}, {2, 3, 4, 2}, {3, 1, 4, 3}};
    if (face < 1 || face > 4) {
        return {};
    }
    const int* r = tet[face - 1];
    return Nodes(3, {r[0], r[1], r[2], r[3]});
}

}  // namespace

FaceNodes FaceNodeList(const model::ModelStore& store, int element, int face)
{
    if (!store.ElemType.InRange(element) || !store.ElemNodeCount.InRange(element)) {
        return {};
    }
    const int type = store.ElemType[element];
    const int count = store.ElemNodeCount[element];
    FaceNodes f;
    if (type >= 70) {
        f = SolidFace(count, face);
    } else if (count != 3 && count != 4 && count != 6 && count != 8) {
        return {};  // no rows for this node count in the plane and shell families
    } else if (type >= 50) {
        f = face <= 2 ? Surface(count) : Edge(count, face - 2);
    } else {
        f = Edge(count, face);
    }
    // A list naming a position beyond the element's node list draws nothing.
    for (int i = 1; i <= f.q; ++i) {
        if (f.list[std::size_t(i)] > count || !store.ElemNodes.InRange(f.list[std::size_t(i)], element)) {
            return {};
        }
    }
    return f;
}

std::optional<float> OffsetElementLength(model::ModelStore& store, int element)
{
    if (!store.ElemNode1.InRange(element) || element < 1) {
        return std::nullopt;
    }
    // A work matrix of its own: the caller's axes (a load drawn in local
    // axes) must survive the offset conversion.
    model::AxisWork work;
    model::ElemOffsetRecord off;
    try {
        off = model::AccessElemOffsets(store, 0, element);
        model::ElemOffsetGeometry(store, work, 1, std::int16_t(element), off);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const int n1 = store.ElemNode1[element], n2 = store.ElemNode2[element];
    if (!store.NodeX.InRange(n1) || !store.NodeX.InRange(n2)) {
        return std::nullopt;
    }
    const float dx = store.NodeX[n2] + off.End2DX - (store.NodeX[n1] + off.End1DX);
    const float dy = store.NodeY[n2] + off.End2DY - (store.NodeY[n1] + off.End1DY);
    const float dz = store.NodeZ[n2] + off.End2DZ - (store.NodeZ[n1] + off.End1DZ);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool LoadDirVectors(const model::ModelStore& store, int element, const model::Vec3& d, model::AxisMat& out)
{
    if (!store.ElemLength.InRange(element) || !store.ElemRot.InRange(element) ||
        store.ElemLength[element] == 0) {
        return false;
    }
    const float length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    if (!(length > 0) || !std::isfinite(length)) {
        return false;
    }
    float lx = d.X / length, ly = d.Y / length, lz = d.Z / length;
    model::SnapDirCos(lx, lz);
    float beta = store.PiValue * store.ElemRot[element] / 180;
    model::LineElementAxes(lx, ly, lz, beta, out);
    return true;
}

}  // namespace loads
