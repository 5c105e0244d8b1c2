// The nodal load entry windows' side of the nodal lists: nodal forces,
// nodal temperatures and prescribed displacements as their value fields show
// them, the entry under edit read into the fields and written back from them.
// Nothing here talks to the user or draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/loads/load_entries.h"

namespace model {
class ModelStore;
}

namespace loads {

// The three nodal entry windows: forces (7 values), temperatures (1) and
// prescribed displacements (6).
enum class NodeLoadKind : std::uint8_t { Force, Temp, Disp };

int NodeLoadFieldCount(NodeLoadKind kind);
LoadList NodeLoadListOf(NodeLoadKind kind);

// The text of a value field after it is left. Forces: "0.000E-00" below an
// absolute value of 0.001 or above 10000, otherwise "#####0.0##";
// temperatures and displacements: "0.000E-00" below 0.0001, otherwise
// "###0.0#####".
std::string NodeFieldText(NodeLoadKind kind, float value);

// A prescribed displacement's box is blank for a free freedom and shows 0
// for one held at 0 (common::PrescribedValue); a force's or temperature's
// box is never blank. The text a value box first shows for stored value
// `stored`, and the value stored from a box that reads `typed` (nothing for
// a blank box).
std::string NodeFieldShown(NodeLoadKind kind, float stored);
float NodeFieldStored(NodeLoadKind kind, std::optional<float> typed);
// Whether a box of the kind may be left blank.
bool NodeFieldMayBeBlank(NodeLoadKind kind);

// The node and the values (field order) of stored entry `entry`; nothing
// when it is not an entry.
struct NodeLoadFields {
    int node = 0;
    std::vector<float> values;
};
std::optional<NodeLoadFields> StoredNodeLoad(const model::ModelStore& store, NodeLoadKind kind, int entry);

// Writing an entry under edit: entry k takes `node` and the values at
// reals[1..]. A node that is not defined is refused and the entry stays.
// Unchanged: the entry written as it stood (nothing to mark).
enum class NodeEditStatus : std::uint8_t { Written, NoEntry, UndefinedNode, Unchanged };
NodeEditStatus WriteNodeLoad(model::ModelStore& store, NodeLoadKind kind, int k, int node,
                             const EntryReals& reals);

}  // namespace loads
