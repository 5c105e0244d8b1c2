// The ten kinds of standard section of the section libraries: the layout of
// a record of each kind and the rules that turn its dimensions and catalogue
// values into the geometric table values of one code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace props {

// The run of value slots a record of a kind holds: slots first..first+count-1
// of p1..p15, in that order, after the designation.
struct SectionLayout {
    char letter;  // I, C, B, T, A, L, R, 1, 2, D
    int first;
    int count;
};

// The layout of a kind letter (capital); nullptr for any other letter.
const SectionLayout* LayoutOf(char letter);

// The record's values in their slots: p[1]..p[15] (p[0] unused).
using SectionSlots = std::array<float, 16>;

// The table values of one section, in the metric scale (metres and their
// powers for a metric library; see ConvertSection for an inch library).
struct SectionValues {
    float area = 0, iz = 0, iy = 0, j = 0;
    float shearY = 0, shearZ = 0;
    float modY = 0, modZ = 0;  // section moduli
    float torsionStressMod = 0;
    std::array<float, 5> ptY{}, ptZ{};  // stress points 1..4 (0 unused)
    std::int16_t type = 2;              // non-linear type: 4 for I, 1 and 2
};

// Derives the values of a record of kind `letter` (a capital of LayoutOf).
// c is the centroid factor: 10 for a metric library, 1 for an inch library.
// Intermediate arithmetic is in double, stored values are single. A zero
// thickness that a rule divides by, or a zero area or second moment in the
// angle's principal-axis test, is a failure: nullopt, with the reason in why.
std::optional<SectionValues> DeriveSection(char letter, const SectionSlots& p, double c,
                                           std::string* why = nullptr);

// Converts derived values to the model's units: inchLibrary (the library's
// lengths are inches), inchModel (the model is in US units). The kinds B, R
// and L carry a further factor on the torsional stress modulus (and L on the
// torsion constant) in an inch library.
void ConvertSection(SectionValues& v, char letter, bool inchLibrary, bool inchModel);

}  // namespace props
