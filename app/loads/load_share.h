// The load share: a total load W spread over the nodes or line elements
// collected in the pick list, as equal nodal forces W / N or as one uniform
// load W / L in global axes over the whole of every element.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class ModelStore;
}

namespace loads {

// The share kind: what the collection holds.
enum class ShareKind : std::int16_t { Nodes = 1, Elements = 2 };

// What End Select did: the new entries of the nodal-force or the
// distributed-load list, or the reason nothing was stored.
struct ShareOutcome {
    std::vector<int> entries;
    std::string refusal;
};

// A collection starts afresh: the pick list and its length emptied.
void StartShare(model::ModelStore& store);

// Shares W = (wx, wy, wz) over the pick list. The shares are worked out in
// double precision and stored in single precision. Nothing is stored when the
// collected elements have no length or the list has no room for every share
// (the loads applied must add up to W); the pick list is emptied in every case.
ShareOutcome EndShare(model::ModelStore& store, ShareKind kind, double wx, double wy, double wz);

}  // namespace loads
