// A plain-text listing of the model in the store, one item per line, for
// inspecting a model set by eye or comparing two of them.
#pragma once

#include <ostream>

#include "app/model/store/model_store.h"

namespace model {

// Writes the header, the counts, then every node, restraint, coordinate
// system in use (referenced by a node or couple, or a user system with its
// flag set), element (line or node-list), couple, offset (from .~OF when it is
// open), geometric, material and couple property code, constant set, pipe
// parameter record (from the model's .XEP, when present) and, when they are
// dimensioned, the pipework tables. Labels that hold nothing are left out.
// Reals are written in their shortest single-precision form. A node, element
// or couple in a group ends its line with " group N".
void DumpModel(ModelStore& store, std::ostream& out);

}  // namespace model
