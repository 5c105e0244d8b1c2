// Range renumbering of nodes and elements: inside a label range, nodes that
// nothing names and elements that are deleted are removed and the rest close
// up towards the first label in their old order; every reference follows.
// Labels outside the range never change. The store changes in memory; the
// files that name labels follow at the next save, through the map files
// <model>.~RENN and <model>.~RENE that these routines write (renumber_maps.h).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"

namespace edit {

// What the routines take from outside the store.
struct RenumberEnv {
    // -1 while a sub-model is cut out: elements outside the active element
    // group are removed too, and no map file is written or composed.
    std::int16_t mergeMode = 0;
    std::int16_t activeElemGroup = 0;  // active element group
    std::int16_t activeNodeGroup = 0;  // group of the nodes the copy mode makes, 0 = the source's
    // The renumbered flags: a map file is written only while the flag is 1.
    std::int16_t nodesRenumbered = 0, elementsRenumbered = 0;
    // The active view's displayed label ranges; null when there is no view.
    std::int16_t* viewNodeTo = nullptr;
    std::int16_t* viewElemTo = nullptr;
    // Element origins of split elements (origin label per element); they move
    // with their elements and their values follow the map. Null: none kept.
    common::Array1<std::int16_t>* elemOrigin = nullptr;
    // Copy mode: the coordinate steps per copy, and the journal of each new
    // node's previous state.
    std::array<float, 3> copyIncrement{};
    std::function<void(std::int16_t node)> journalNode;
    // A renumbering the user asked for: a range that moves no label is told
    // (kNothingRenumbered); the copy and cut-out drivers go on quietly.
    bool sayNothingMoved = false;
    // Set when a map file was started (written where none existed).
    std::function<void(const std::filesystem::path& map)> mapStarted;
};

struct RenumberOutcome {
    bool refused = false;  // nothing changed (a message says why)
    bool changed = false;  // the store was renumbered (false: no label moved)
    // Element labels (new) whose offsets lost a removed reference element and
    // now use global axes, and couples whose reference element was removed.
    std::vector<std::int16_t> offsetsToGlobal, couplesUnreferenced;
    std::vector<std::string> messages;
    // When changed: entry l holds the new label of label l (0 gone), for
    // every label up to the highest before the renumbering.
    std::vector<std::int16_t> step;
};

// mode 0 renumbers the nodes first..last against the references of elements
// elemFirst..elemLast, couples, node-defined coordinate systems and
// restraints; a label still named but holding no node stays undefined at its
// new label. mode 1 is the copy mode of the element copy driver: first is the
// first new label, last the highest new label, and store.NodeMark(j) /
// store.ElemMark(j) hold the source node and the copy number of each new
// label j that the copies use; the new nodes are made with consecutive labels.
// A range with first below 1 or last above NodeCount is refused with "Label
// Out of Range"; first equal to or above last changes nothing.
RenumberOutcome RenumberNodes(model::ModelStore& store, RenumberEnv& env, std::int16_t mode, int elemFirst,
                              int elemLast, int first, int last);

// The nodes that RenumberNodes(store, env, 0, elemFirst, elemLast, first,
// last) removes: those of first..last that stand in the model and that
// nothing it keeps names. None for a range it refuses or that moves nothing.
std::vector<std::int16_t> NodesRenumberingRemoves(const model::ModelStore& store, int elemFirst, int elemLast,
                                                  int first, int last);

// Renumbers the elements first..last: deleted labels (line elements whose
// two nodes are the same) go, every attribute, offset record, pipe parameter
// record and element origin moves with its element; offset reference
// elements, couple reference elements and origins follow the map; couples'
// offset records follow a change of ElementCount. keepPipeScratch non-zero
// leaves the copy <model>.~XEP. The offset and pipe parameter files are left
// open or closed as they were found. Refused as RenumberNodes.
RenumberOutcome RenumberElements(model::ModelStore& store, RenumberEnv& env, int first, int last,
                                 std::int16_t keepPipeScratch);

// The one message that names offsets and couples that lost their reference
// element, or an empty text when there are none.
std::string LostReferencesMessage(const RenumberOutcome& outcome);

inline constexpr const char* kLabelOutOfRange = "Label Out of Range";
// A range in which no label would move: nothing changes.
inline constexpr const char* kNothingRenumbered =
    "No label in the range moves: nothing was renumbered, and the model, the undo history and the load "
    "cases are left as they are.";

}  // namespace edit
