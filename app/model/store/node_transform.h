// The node transformation rule shared by the interactive node translation
// and the NTRANS record: scale about an origin, turn, then shift, on the
// local coordinates of a node in its own coordinate system.
#pragma once

#include <array>
#include <cstdint>

#include "app/model/store/coord_systems.h"

namespace model {

class ModelStore;

struct NodeTransform {
    std::array<float, 3> Translate{};              // shift of the local coordinates, model units
    std::array<float, 3> Rotate{};                 // turns about X, Y, Z in degrees
    std::array<float, 3> Scale{1.0f, 1.0f, 1.0f};  // factor per axis
    // The rotation origin: a node's place taken once, before any node moves
    // (TakeOrigin). Without one the origin is the system's origin.
    bool HasOrigin = false;
    CsysPoint Origin;
};

// Takes node `label` as the rotation origin of `t`. Throws std::out_of_range
// for a label outside the node arrays.
void TakeOrigin(const ModelStore& store, NodeTransform& t, std::int16_t label);

// The new local coordinates of a point at `local` in system `csys` (0..20):
// d = (L - O) x scale, r = Ry Rz Rx d (a point is turned about X first, then
// Z, then Y), L' = T + r + O; each result below 1E-6 in magnitude becomes
// exactly 0. O is the origin node's place described in `csys` (taken from its
// global coordinates when its own system differs), so that every node turns
// about the same point.
std::array<float, 3> TransformLocal(const ModelStore& store, const NodeTransform& t, std::int16_t csys,
                                    const std::array<float, 3>& local);

}  // namespace model
