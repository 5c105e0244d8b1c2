// The couple property table as its two dialogs edit it: the six constants,
// the couple type and the constant code of one code, and the same entry read
// as a gap element (stiffnesses, gap size, friction, gap type, initial status).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace props {

struct CoupleBoxes {
    std::array<std::string, 6> k;  // K1..K6
    std::string ctype;             // "CType"
    std::string co;                // "CO"
};

// Entry code into the boxes: K1..K6 by the magnitude rule, the type and the
// constant code as whole numbers.
void InsertCouple(const model::ModelStore& st, std::int16_t code, CoupleBoxes& b);
// The boxes into entry code. "CType" or "CO" without a 16-bit whole number is
// refused with a message naming the box, and nothing is stored (false).
bool StoreCouple(model::ModelStore& st, std::int16_t code, const CoupleBoxes& b, common::Prompter& prompter);

// Gap types: compression, tension, compression with conservative friction.
inline constexpr std::int16_t kGapCompression = 10;
inline constexpr std::int16_t kGapTension = 11;
inline constexpr std::int16_t kGapConservative = 12;

struct GapBoxes {
    std::string normal;        // "Gap Stiffness (Normal)", K1
    std::string size;          // "Gap Size", K5
    std::string coulomb;       // "Friction (Coulomb)", K3
    std::string frictionZ;     // "Friction (z)", K4
    std::string sliding;       // "Gap Stiffness (Sliding)", K2
    bool tension = false;      // "Tension", else "Compression"
    bool conservative = true;  // "Conservative  Friction"
    bool closed = false;       // "Closed", else "Open"
};

// The gap dialog's boxes for entry code ("1E7" for a normal stiffness of 0).
GapBoxes OpenGap(const model::ModelStore& st, std::int16_t code);
// "Enter": the gap values into entry code; the constant code and the count stay.
void StoreGap(model::ModelStore& st, std::int16_t code, const GapBoxes& g);

}  // namespace props
