// Preparation of the model store for a save: node coordinates rounded and
// re-converted, node connection marks rebuilt, removed elements and couples
// cleared, the counters lowered to the highest labels in use, and the
// lengths, direction cosines and rotations that the model files and the
// solver records are written from.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/array2.h"

namespace model {

// The member design data of the design subsystem, which the preparation
// carries over to elements split from a designed element.
struct DesignDataAccess {
    // Element each element was split from or generated out of since the model
    // was opened (0 none), indexed by element; owned by the Model Definition
    // task. Without it nothing is copied.
    const common::Array1<std::int16_t>* ElemOrigin = nullptr;
    // Reads the model's member design file .ELN into the member design arrays
    // (dimensioned by the caller) / writes it from them. Throw
    // common::FileError on failure. Without them nothing is copied.
    std::function<void(ModelStore&)> ReadMemberDesignFile;
    std::function<void(ModelStore&)> WriteMemberDesignFile;
};

struct PrepareOptions {
    std::int16_t TaskMode = 0;  // current task 0..5; 1 = Model Definition (design data copied)
    DesignDataAccess design;
};

// What the preparation hands to the save that follows it.
struct PreparedModel {
    // Per couple 0..CoupleCount: the node of a couple to ground (both node
    // numbers equal and positive), else 0. The save writes it into the
    // connectivity and solver files and releases it.
    common::Array1<std::int16_t> CoupleGroundNode;
    // Lowest connected node (NodeDefined > 0), 0 when there is none. Removed
    // elements and couples are given it as their placeholder end nodes.
    std::int16_t FirstConnected = 0;
    // Line elements whose two distinct end nodes lie at the same point. They
    // keep their nodes (length 1E-10, cosines 0) and the save reports them, so
    // the user can mend the model rather than lose the element.
    std::vector<std::int16_t> ZeroLengthElements;
    // Elements naming a label up to NodeCount that holds no node, each with
    // those labels in the order it names them. The save reports them as nodes
    // not defined, naming the labels, and not as having no length, which
    // would name the wrong cause.
    std::map<std::int16_t, std::vector<std::int16_t>> UndefinedNodes;
    // Messages of the member design copy when it failed (the save shows them).
    std::vector<std::string> Problems;
};

// Brings the store into the state the model files need; the caller runs
// SaveModel right after it. Shows nothing. Changes NodeDefined, NodeX/Y/Z,
// NodeLocal (rounded to 4 decimals), NodeVisible, the counters NodeCount,
// ElementCount and CoupleCount, the fields of removed elements and couples,
// ElemLength, ElemCosX/Y/Z, ElemRot of elements with a third node,
// CoupleCosX/Y/Z, CoupleRot of couples oriented by a system or an element,
// and StabStiff of couple properties of couple type 8. Labels the store holds
// outside its arrays are passed over. Throws common::FileError when an
// element with offsets needs .~OF and it cannot be read.
PreparedModel PrepareModelForSave(ModelStore& store, const PrepareOptions& options = {});

// Copies the member design values (MemEffLx, MemKx, MemEffLy, MemKy, MemLlb)
// of each element's origin to the element, when the model's .ELN exists and
// some element 1..ElementCount has an origin. Returns false, with the reason
// in `problem`, when the design file could not be read or written (the
// design arrays are released in every case).
bool CopyMemberDesignData(ModelStore& store, const DesignDataAccess& design, std::string* problem = nullptr);

// A coordinate rounded to four decimals the way the save stores it: formatted
// with the pattern "0.0###" and read back as a float.
float RoundToFourDecimals(float x);

// The length each of `elements` has in the saved model, its ends at the
// co-ordinates the save writes (rounded as above): 0 for a label that is no
// line element between two nodes. The store is left as it is.
std::vector<float> LengthsAsSaved(const ModelStore& store, const std::vector<std::int16_t>& elements);

}  // namespace model
