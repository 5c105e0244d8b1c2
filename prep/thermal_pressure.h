// The temperature and pressure terms of a line element in a case: the end
// force of a closed pipe under pressure, the initial strain that temperature
// and pressure give the member, the axial end loads of a member held at both
// ends, and the end moments of a temperature difference across the section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "prep/member_loads.h"
#include "prep/pipe_material.h"
#include "prep/prep_state.h"

namespace prep {

// The model's pipe parameter records (.XEP, 24 bytes per element label), of
// which the load preparation uses the flexibility factor alone.
class PipeParamFile {
public:
    // The model's .XEP when it exists (found in any letter case).
    static PipeParamFile Open(const PrepState& s);
    PipeParamFile() = default;
    PipeParamFile(std::vector<std::uint8_t> bytes, std::string path);

    bool Present() const { return present_; }
    // The flexibility factor of element e. Throws PrepError(kErrBadData) when
    // the file or the element's record is missing.
    float Flexibility(int e) const;

private:
    bool present_ = false;
    std::vector<std::uint8_t> bytes_;
    std::string path_;
};

// The coefficient of expansion and the modulus the terms used for an element
// (ElemAlpha, ElemModulus).
// A temperature difference across a bend, a section that gives no depth or
// a member pinned at both ends about its local z makes no end moments: each
// reader names its line (common::TemperatureDifferenceMisfit).
struct ElementMaterialValues {
    float Alpha = 0;
    float Modulus = 0;
};

// ThermalPressureLoads: the terms of element e with its temperatures and
// pressures of the case. Sets ElemPressForce(e) from the inner and outer
// diameters (the mean of both ends of a tapered member), adds the pressure and
// thermal strain to ElemStrain(e), and, unless bend is set, adds the axial end
// loads (not with RunOption5) and the thermal-gradient end loads (as the
// element's releases about z leave them) to
// w.EndLoad1 and w.EndLoad2 (member axes). The coefficient is the pipework
// table's at the element's temperature when `pipe` is given (its .3 record is
// written), else the material's; the modulus is the material's, divided by a
// flexibility factor below 1. An element without a section is left alone.
// Throws PrepError(kErrDivision) when a term needs a modulus or flexibility
// of 0.
ElementMaterialValues ThermalPressureLoads(PrepState& s, int e, bool bend, MemberWork& w,
                                           PipeMaterialFile* pipe, const PipeParamFile& params);

}  // namespace prep
