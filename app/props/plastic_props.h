// The non-linear values of a geometric property code: the two plastic section
// moduli, the plastic torsion modulus, the non-linear type and the two
// graphic offsets of the solid beam view.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace props {

struct PlasticBoxes {
    std::array<std::string, 3> moduli;   // "Plastic Sz", "Plastic Sy", "Plastic Torsion"
    std::string type;                    // "Geom Type"
    std::array<std::string, 2> offsets;  // graphic offsets Y and Z
};

// Entry code into the boxes: moduli in "0.000E-00", offsets in general form,
// the type as a whole number.
void InsertPlastic(const model::ModelStore& st, std::int16_t code, PlasticBoxes& b);
// "Enter": the boxes into entry code; the count stays. A "Geom Type" without
// a 16-bit whole number is refused with a message and nothing is stored.
bool StorePlastic(model::ModelStore& st, std::int16_t code, const PlasticBoxes& b,
                  common::Prompter& prompter);

// The value boxes when left: validated and written in "0.000E-00".
std::string LeavePlasticValue(std::string text);

}  // namespace props
