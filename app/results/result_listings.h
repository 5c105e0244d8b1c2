// The listings of node and couple results into the inspection windows: node
// displacements (static, or of a mode shape), reactions, prescribed
// displacements and couple end forces, one line per item, 11-character value
// columns and the view's case last in signed form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/results/modal_results.h"
#include "app/results/results_file.h"

namespace model {
class ModelStore;
}

namespace results {

// What a listing reads beside the results file.
struct ListingInput {
    const model::ModelStore& store;
    const ResultsFile& file;
    std::int16_t resultCase = -1;  // the view's result case
    bool engineersUnits = false;   // the window's "Engineers Units" box
    // A mode shape shown in the view: the modal file and the mode; else null.
    const ModalResultsFile* modal = nullptr;
    std::int32_t mode = 1;
    // Relative deflections: the reference node (0 for absolute deflections).
    std::int16_t deflRefNode = 0;
};

// Each returns the lines for one label, none for a label that is not a node
// (or couple) of the model. Throws ResultsError when a record cannot be read.
std::vector<std::string> ListNodeDisplacements(const ListingInput& in, std::int16_t node);
std::vector<std::string> ListReactions(const ListingInput& in, std::int16_t node);
std::vector<std::string> ListPrescribedDisplacements(const ListingInput& in, std::int16_t node);
std::vector<std::string> ListCoupleForces(const ListingInput& in, std::int16_t couple);

// What the figures of an inspection listing are.
enum class ListingQuantity {
    Forces,            // forces and moments: station forces, reactions, couple forces
    PrescribedForces,  // the six values of a prescribed-displacement record
    Displacements,     // translations and rotations
    Stresses,          // beam and FE stresses
    PlateMoments,      // shell plate moments, never converted
};
// The units of a listing's figures, for its printed heading: with
// "Engineers Units" those the listing converts to (kN and kNm or kips and
// kip-ft; mm or in and rad; MPa or ksi), else the model's unit text, the
// figures being as stored.
std::string ListingUnits(const model::ModelStore& store, ListingQuantity quantity, bool engineersUnits);

// The label field of a line: the label's digits, blanks after them to width.
std::string LabelField(std::int32_t label, std::size_t width);
// The case in signed form: a blank before a non-negative number.
std::string CaseField(std::int16_t resultCase);

}  // namespace results
