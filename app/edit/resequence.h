// The two optimisers of the equation order: the wavefront sort, which puts
// the elements and couples in the order the frontal solver assembles them
// (<model>.XRE), and the bandwidth renumbering, which numbers the nodes
// breadth-first from a start node (<model>.XRN) or, in its wavefront mode,
// turns that numbering into an element order. Both read the model store and
// change nothing in it; their results are the returned values and the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"

namespace edit {

// The sequence items: element labels 1..ElementCount (whether in use or not),
// then couple c as item ElementCount + c.
int SequenceItemCount(const model::ModelStore& store);

struct WavefrontResult {
    // The item at each position 1..N (index 0 unused).
    std::vector<std::int32_t> order;
    // The maximum wave front, when the file switch asked for it (0 or more).
    std::optional<std::int32_t> maxFront;
    bool fileWritten = false;
    // Texts for the user: a refused axis, a file that could not be written.
    std::vector<std::string> messages;
};

// Sorts the items along an axis (1 X, 2 Y, 3 Z) by the mean coordinate of
// their nodes, or, when `keys` is given (index 1..N, one key per item), by
// those keys. Equal keys keep the order that the selection sort of the
// frontal solver's tools gives (items 1, 2, 3 keyed 2, 2, 1 end as 3, 2, 1),
// since the solver's input depends on it. fileSwitch: non-zero writes
// <model>.XRE ("p, item, p" in print form, CR LF), 0 or more evaluates the
// front; -1 therefore writes only, 0 evaluates only, 1 does both. An existing
// file is never deleted. An axis outside 1..3 without keys is refused with a
// message and nothing is done.
WavefrontResult WavefrontSort(const model::ModelStore& store, std::int16_t axis, std::int16_t fileSwitch,
                              const std::vector<float>* keys = nullptr);

struct BandwidthResult {
    std::int32_t originalBandwidth = 0;
    // The renumbered bandwidth; in wavefront mode the maximum wave front of
    // the derived element order.
    std::int32_t result = 0;
    std::int32_t renumberedBandwidth = 0;
    // The file switch as the routine leaves it (0 after rigid links refused
    // the file; its absolute value in wavefront mode).
    std::int16_t fileSwitch = 0;
    // Start node outside 1..NodeCount, or a numbering from it that reaches
    // nothing ("Invalid Start Node"): no figures, no file.
    bool refused = false;
    bool fileWritten = false;
    // New label of each node 1..NodeCount (0 for a node not reached).
    std::vector<std::int32_t> newLabel;
    std::vector<std::string> messages;
};

// Numbers the nodes breadth-first from startNode, neighbours in ascending
// order of their degree estimate (Cuthill-McKee without reversal), third
// nodes of bends that nothing else reaches last. fileSwitch -1 asks for the
// file: <model>.XRN in renumbering mode ("i, node, i" in print form, CR LF),
// <model>.XRE in wavefront mode, where the elements are ordered by the
// smallest new label of their nodes and couples likewise (a ground couple by
// its node's). A model with rigid links is evaluated but writes no .XRN;
// a numbering that reaches nothing (renumbered bandwidth 0) is refused with
// its message and writes no file (.XRN or .XRE). A start node outside
// 1..NodeCount is refused with a message.
BandwidthResult BandwidthRenumber(const model::ModelStore& store, std::int16_t startNode,
                                  std::int16_t fileSwitch, bool wavefrontMode);

// The texts of the optimisers' messages.
inline constexpr const char* kRigidLinksMessage = "Rigid Links - Use Batch Module 'Kerrith' to Renumber";
inline constexpr const char* kInvalidStartMessage = "Kerrith - Invalid Start Node";

}  // namespace edit
