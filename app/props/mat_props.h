// The material table as its entry dialog edits it: the texts of the boxes,
// the shear modulus derived from E and Poisson's ratio, the pipework values
// and the temperature points, which are typed into the model-wide edit buffer
// and reach the material's table only when the code is stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/model/store/model_store.h"

namespace props {

// Indexes of MatBoxes::values.
enum MatValue { kE = 0, kNu, kG, kAlpha, kDensity, kYield, kUltimate };
// Indexes of MatBoxes::pipe: cold allowable stress, pipe quality factor,
// pressure coefficient, ultimate tensile stress (MatExt1..MatExt4).
// Indexes of MatBoxes::point: temperature, expansion coefficient, elastic
// modulus, allowable stress of point MatBoxes::pointNo.

// Temperature points per material.
inline constexpr int kTempPoints = 15;

struct MatBoxes {
    std::string name = "MATNAMES";
    std::array<std::string, 7> values;  // E, nu, G, alpha, density, yield, ultimate
    std::array<std::string, 4> pipe{"", "1.0", "0.4", ""};
    std::array<std::string, 4> point;
    int pointNo = 1;  // 1..15
};

// The entries of code into the boxes (display rule A); a G of 0 (none given)
// is proposed as derived from the boxes of E and nu; while the pipework tables exist also the four pipework
// values, the code's temperature rows into the edit buffer and point 1 into
// the point boxes (the point selector goes back to 1).
void InsertMat(model::ModelStore& st, std::int16_t code, MatBoxes& b);

// G = E / 2 / (nu + 1) from the texts of the E and nu boxes, in "0.000E-00";
// the G text is left as it is when nu + 1 is 0.
void DeriveShear(MatBoxes& b);

// The refusal of the first material value out of its range, empty when all
// lie in theirs; "Enter/Add to Table" stores nothing after one. Poisson's
// ratio of an isotropic material lies above -1 and below 0.5 (G = E/2/(1+nu)
// and the elasticity of the solids divide by 1+nu and 1-2nu). E, G, density,
// yield and ultimate stress are 0 or more: 0 is a value not given (a code
// without properties, which the model check reports; no self-weight; no
// yield or ultimate stress to check against). The expansion coefficient
// takes any value.
std::string MatRefusal(const MatBoxes& b);

// The boxes into the entries of code; while the pipework tables exist also
// the edit buffer's rows 1..15 and the four pipework boxes.
void StoreMat(model::ModelStore& st, std::int16_t code, const MatBoxes& b);

// The point selector moved to k (1..15): the point boxes show row k of the buffer.
void ShowPoint(const model::ModelStore& st, int k, MatBoxes& b);
// "Enter T-Data": the point boxes into the buffer's row; then the next point
// (the selector stays at 15).
void EnterPoint(model::ModelStore& st, MatBoxes& b);

}  // namespace props
