/*
 * Moves a point of a coordinate system by scaling, turning and shifting it about an origin.
 * TakeOrigin copies a node's global place, system and local coordinates into the transform, and
 * TransformLocal later has that place described in the system of the point being moved. Call
 * TakeOrigin before nodes move, since the copy does not follow the store afterwards.
 */
#include "app/model/store/node_transform.h"

#include <cmath>
#include <stdexcept>

#include "app/model/store/model_store.h"

namespace model {

void TakeOrigin(const ModelStore& store, NodeTransform& t, std::int16_t label)
{
    if (label < store.NodeX.Lo() || label > store.NodeX.Hi()) {
        throw std::out_of_range("origin node label outside the node table");
    }
    t.HasOrigin = true;
    t.Origin.X = store.NodeX[label];
    t.Origin.Y = store.NodeY[label];
    t.Origin.Z = store.NodeZ[label];
    t.Origin.Csys = store.NodeCsys[label];
    // NodeLocal counts its components from 1, the Local array from 0, hence the k - 1.
    for (int k = 1; k <= 3; ++k) {
        t.Origin.Local[std::size_t(k - 1)] = store.NodeLocal(k, label);
    }
}

namespace {

// The origin described in system `csys`.
std::array<float, 3> OriginIn(const ModelStore& store, const NodeTransform& t, std::int16_t csys)
{
    if (!t.HasOrigin) {
        return {0, 0, 0};
    }
    // A system without axes has no description of the point: its origin.
    return DescribedIn(store, csys, t.Origin).value_or(std::array<float, 3>{0, 0, 0});
}

}  // namespace

std::array<float, 3> TransformLocal(const ModelStore& store, const NodeTransform& t, std::int16_t csys,
                                    const std::array<float, 3>& local)
{
    // Single precision throughout, as the coordinates are stored.
    const float pi = store.PiValue;
    const float rx = t.Rotate[0] * pi / 180.0f, ry = t.Rotate[1] * pi / 180.0f,
                rz = t.Rotate[2] * pi / 180.0f;
    const float cx = std::cos(rx), sx = std::sin(rx);
    const float cy = std::cos(ry), sy = std::sin(ry);
    const float cz = std::cos(rz), sz = std::sin(rz);
    // The product Ry Rz Rx written out. With a 90 degree turn about Z, scale 2 and origin (1, 0,
    // 0), the point (2, 0, 0) gives d = (2, 0, 0), turned = (0, 2, 0) and the result (1, 2, 0).
    const float r[3][3] = {
        {cz * cy, -sz * cy * cx + sx * sy, sz * cy * sx + cx * sy},
        {sz, cz * cx, -cz * sx},
        {-cz * sy, sz * sy * cx + sx * cy, -sz * sy * sx + cx * cy},
    };
    const std::array<float, 3> origin = OriginIn(store, t, csys);
    float d[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = (local[std::size_t(i)] - origin[std::size_t(i)]) * t.Scale[std::size_t(i)];
    }
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const float turned = r[i][0] * d[0] + r[i][1] * d[1] + r[i][2] * d[2];
        float v = t.Translate[std::size_t(i)] + turned + origin[std::size_t(i)];
        // Single precision sines and cosines of right angles leave tiny remainders, which would
        // otherwise be stored as coordinates.
        if (std::fabs(v) < 1e-6f) {
            v = 0;
        }
        out[std::size_t(i)] = v;
    }
    return out;
}

}  // namespace model
