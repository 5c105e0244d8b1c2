// The geometric property table as its entry dialog edits it: the texts of the
// dialog's boxes, filled from a code and written back to it, the tube values
// derived from an outside diameter and a wall thickness, the plate rule and
// the palette indexes given to the codes when the dialog closes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace props {

// Box indexes of GeomBoxes::prop (the section values).
enum GeomProp { kArea = 0, kIz, kIy, kJ, kShearY, kShearZ, kTorsionStressMod };
// Box indexes of GeomBoxes::pipe: the outside diameter, the wall, then the Y
// and Z coordinates of the four stress points (Y1, Z1, Y2, Z2, ...).
enum GeomPipe { kOD = 0, kWall = 1, kPoint1Y = 2 };

// The texts of the geometric property boxes.
struct GeomBoxes {
    std::string kind;                  // "Nam": "USD", "PIP", "RND", "PLT" or a library code
    std::string desig;                 // "Desig", a 32-bit whole number
    bool desigEnabled = false;         // "Desig" is typed only for a user-defined section
    std::array<std::string, 7> prop;   // "Area (t)", "Iz", "Iy", "Ix(J)", shear Y, shear Z, "StressMod"
    std::array<std::string, 10> pipe;  // "OD", "t", stress points (GeomPipe)
    std::string shape;                 // "GT", one letter
    // Pipework extension values: corrosion allowance, mill tolerance %,
    // contents density, insulation thickness, insulation density, lining
    // thickness, lining density (meaningful while the pipework tables exist).
    std::array<std::string, 7> ext;
};

// The captions of the pipework extension boxes, in the order of `ext`.
inline constexpr const char* kGeomExtCaptions[7] = {
    "Corr Allow", "Mill Toler.%", "Contents Den", "Insul 'n T", "Insul'n Dens", "Lining T", "Lining Dens"};

// The table entries of code into the boxes (0..MaxProps; the caller checks).
// "Desig" is disabled.
void InsertGeom(const model::ModelStore& st, std::int16_t code, GeomBoxes& b);

// The boxes into the entries of code, with the plate rule (shape "S": kind
// "PLT", designation 1000 x thickness) and the warnings on the corrosion
// allowance, the wall and the units, in that order; the values are stored
// whatever the warnings say. A section value out of its range (GeomRefusal)
// or a "Desig" box that holds no 32-bit whole number is refused with a
// message and nothing is stored (false). The count is not changed.
bool AssignGeom(model::ModelStore& st, std::int16_t code, GeomBoxes& b, common::Prompter& prompter);

// The refusal of the first section value out of its range, empty when all
// lie in theirs. Area (or plate thickness), second moments, torsion
// constant, shear areas and torsional stress modulus are 0 or more: 0 is a
// value the section does not have (a plate has no second moments, a shear
// area of 0 leaves out shear deformation, the stress of a 0 divisor is not
// worked), a negative one no section has.
std::string GeomRefusal(const GeomBoxes& b);

// The tube derivation, run when the OD or wall box is left, for the code in
// the code box. OD 0 or below: kind "USD", OD and wall "0", non-linear type 0,
// "Desig" enabled. Otherwise the section values from the outside diameter and
// the wall (wall 0 is a solid bar) go into the boxes, and the plastic moduli,
// the plastic torsion modulus and the non-linear type 3 into the table at once.
void DeriveTube(model::ModelStore& st, std::int16_t code, GeomBoxes& b);

// Any key in a section or pipe box: the section becomes user-defined.
void MarkUserDefined(GeomBoxes& b);

// Closing the dialog: codes 1..GeomCount take the palette indexes 3 to 17 in turn.
void AssignGeomColours(model::ModelStore& st);

// The shape letter the library fill stores for a library kind letter.
char ShapeOfLibraryKind(char kind);

}  // namespace props
