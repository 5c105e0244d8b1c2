// Values of the solver element records that need computing: the node slaving
// and offsets of rigid links, the section stiffnesses of line elements, the
// axis reference point of non-linear line elements and the pipe weight factor.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/model/store/element_axes.h"
#include "app/model/store/store_records.h"

namespace model {

class ModelStore;

// The temporary offset of one element or couple end set by a rigid link.
struct RigidLinkOffset {
    std::int16_t Code = 0;    // negative rigid-link label: -r of the last link that reached the item
    ElemOffsetRecord Record;  // offsets the solver files use; Record.Code holds the ends (1, 2, 3)
};

// What RigidLinkOffsets leaves for the solver files. The user's own offsets
// (store.ElemOffsetCode and .~OF) are not touched: the temporary offsets live
// here, keyed by item (element e, couple ElementCount + c), and vanish with it.
struct RigidLinks {
    bool Found = false;  // the model has at least one rigid link
    std::map<std::int32_t, RigidLinkOffset> Offsets;
    // Messages of rigid links that were not applied (closed loops).
    std::vector<std::string> Problems;

    const RigidLinkOffset* Find(std::int32_t item) const
    {
        const auto it = Offsets.find(item);
        return it == Offsets.end() ? nullptr : &it->second;
    }
};

// Applies the rigid links of the model: a line element whose ElemGeom is -1
// slaves its first node to its second. A chain of links is followed to its
// final master; the slaved node gets NodeDefined = -master in the store (kept
// until the next preparation), and every element and couple end at a slaved
// node gets a global offset equal to the vector from the master to the node
// (added to an element's own offset at that end, in place of a couple's). A
// node slaved by several links takes the link of the lowest label. Links that
// close a loop are not applied and are named in Problems. Only line elements
// (ElemType below 30, two distinct nodes) are links or take offsets. Throws
// common::FileError when .~OF cannot be read for an element with offsets.
RigidLinks RigidLinkOffsets(ModelStore& store, AxisWork& work);

// The nodes the model's rigid links slave, each with the final master it
// moves with, by the rule of RigidLinkOffsets (links that close a loop slave
// nothing); the store is not changed.
std::map<int, int> RigidLinkMasters(const ModelStore& store);

// The ten section values of line element `element` with geometric code
// `geom` (a negative code counts as 0), as the solver's .XE2 record takes them:
// EA, EIy, EIz, GJ, GAsY, GAsZ and four values by the code's non-linear type.
// A tapered member (ElemTaper t > 0: depth taper to code t; t < 0: uniform
// scaling to code -t) uses the means of the two sections; a positive taper of
// a section with equal second moments becomes a uniform one, and the store
// keeps the negated ElemTaper. Codes outside the tables give zeros. For
// non-linear types 6, 7 and 11 the seventh value is 0.
std::array<float, 10> SectionStiffness(ModelStore& store, std::int16_t geom, std::int16_t element);

// A depth taper (ElemTaper > 0) of a section whose two second moments are
// equal is a uniform one: the store's ElemTaper of `element` becomes negative.
// `geom` is the element's geometric code (negative counts as 0). Returns the
// taper in force.
std::int16_t NormaliseTaper(ModelStore& store, std::int16_t geom, std::int16_t element);

// The cube-root mean (a + b + 3 (a^2 b)^(1/3) + 3 (b^2 a)^(1/3)) / 8 of a
// depth taper; equal ends give the value back.
float CubeRootMean(float a, float b);

// The point on the local y axis of line element `element` at the element's
// length from node 1, in global coordinates. An element with a third node has
// its ElemRot recomputed from that node first (the store keeps it).
Vec3 YAxisPoint(ModelStore& store, AxisWork& work, std::int16_t element);

// Weight factor of a pipe element: the weight per length of pipe, contents,
// lining and insulation over that of the pipe alone; 1.0 where it cannot be
// formed (no outside diameter, no added weight, pipework tables not
// dimensioned), 0.0 for fitting type 19.
float PipeWeightFactor(const ModelStore& store, std::int16_t element);

}  // namespace model
