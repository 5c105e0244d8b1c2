// The checks every path that makes an element or couple runs before it
// stores anything: the entry dialogs' Enter, the generation of line elements
// and couples, and the other operations that place items on node labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class ModelStore;
}

namespace edit {

class EditContext;

// Whether a node stands at label n: 1..NodeCount and defined.
bool NodeDefinedAt(const model::ModelStore& st, std::int32_t n);
// The refusal of an item that names label n without a node:
// "Node 99 is not defined".
std::string NodeNotDefinedText(std::int32_t n);
// The first of `nodes` at which no node stands is told (a 0 asks for no node
// and is passed over). True when every node named stands.
bool NamedNodesDefined(EditContext& c, const std::vector<std::int16_t>& nodes);
// An element made with the active geometric and material codes: a code 0
// names no property, so it is refused with "Label Out of Range" rather than
// stored without properties; a CO value that names no integer constant set
// (model::ElementConstantSetMisfit) is refused naming it. True when both codes
// are given and the CO value is 0, a set the model holds or the value element
// `label` (0: none) holds already.
bool PropertyCodesGiven(EditContext& c, int label = 0);
// Whether an entered value is the stored one to the bit: an entry that
// changes nothing stores nothing and marks nothing.
bool SameStored(float stored, float entered);

}  // namespace edit
