// Stresses of beam and pipe elements from the twelve end forces of a dynamic
// run: the section and material tables read from the model files once per
// run, the stress intensification factors of pipe fittings, the 24 stress
// components at the two element ends ("Fore" is end 1, "Aft" end 2), and the
// titles of the force and stress components.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/records.h"

namespace graph {

// Counts of the model header .XSZ: lines 7 and 8.
struct ModelCounts {
    std::int32_t ElementCount = 0, CoupleCount = 0, NodeCount = 0;
    std::int16_t GeomCount = 0, MatCount = 0;
};
// Reads lines 7 and 8 of .XSZ (six lines passed over whatever they hold).
// Throws common::FileError when the file is missing, common::FormatError when
// it is short or a count is not a whole number.
ModelCounts ReadModelCounts(const std::string& modelPath);

struct BeamModel {
    bool Loaded = false;
    ModelCounts counts;
    // By element 0..EC.
    std::vector<std::int16_t> ElemGeom, ElemMat, ElemTaper, ElemHasPipeParams, BeamType;
    // By geometric code 0..GeomCount.
    std::vector<float> GeomArea, GeomIy, GeomIz, GeomOD, GeomWall, GeomShearAreaZ, GeomShearAreaY,
        GeomTorsionStressMod;
    std::vector<std::array<float, 4>> GeomStressPtY, GeomStressPtZ;
    // By material code 0..MatCount.
    std::vector<float> MatYield;
    // Codes whose missing values were replaced by the large divisors:
    // area or second moments, and separately the shear and torsion divisors.
    std::vector<bool> GeomMissing, GeomShearMissing, MatMissing;
    // The pipe parameter file, open for the run when the model has one.
    std::optional<common::RecordFile> PipeFile;

    // Fitting factors of the element last loaded: index 0 end 1, 1 end 2.
    std::array<float, 2> SifIn{1, 1}, SifOut{1, 1};
};

// Reads the element, section and material tables of the model (.XSZ, .XEC,
// .XEL) and opens .XEP when it exists, with the substitutions for missing
// values (area, second moments, shear areas and torsion modulus of 0 become
// 1e15, a yield stress of 0 becomes 1e12). Throws common::FileError or
// common::FormatError naming the file that is missing or short.
void LoadBeamSections(BeamModel& m, const std::string& modelPath);

// Sets the four fitting factors of element e from its pipe parameter record
// (fitting end 1, 2 or 3 for both), 1.0 otherwise.
void LoadFittingFactors(BeamModel& m, std::int32_t element);

// One stress component (1..16, 19..24) of element e from the forces f:
// f[0..11] the end forces F1..F12, f[12] the axial correction, f[13] the
// pressure. F1 and F7 are corrected in place. Components 17, 18 and others
// return `value` unchanged. Throws std::out_of_range for an element or code
// outside the tables.
float ScanBeamStress(BeamModel& m, std::int32_t element, std::int32_t component, std::array<float, 14>& f,
                     float value = 0);

// True when the value of the component for element e rests on a substituted
// property (so it is near 0 for want of data, not by the loads).
bool UsesSubstitutes(const BeamModel& m, std::int32_t element, std::int32_t component);

// "Hoop Stress Aft", "VM Stress Fore&Aft" ...; title unchanged for a
// component without a name.
std::string StressComponentTitle(std::int32_t component, std::int16_t aftEnd, const std::string& title);
// "Torsion Aft", "Bending Z Fore" ...
std::string ForceComponentTitle(std::int32_t component, const std::string& title);

}  // namespace graph
