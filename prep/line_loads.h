// The loads along one line element that the general case path turns into end
// loads: self weight under the case accelerations with the uniform loads of
// the element ("UDL") and of its geometric code ("PUDL"), distributed-load
// entries ("ED"), point-load entries ("EP"), and the weight of pipe bends.
// Each also gives its share of the element's mass line, the load-derived mass
// per unit length listed for the companion programs.
#pragma once

#include <array>
#include <optional>

#include "prep/member_loads.h"
#include "prep/prep_state.h"

namespace prep {

// The ratio of the member's length projected on the plane normal to each
// global axis to its true length: X = sqrt(cz^2 + cy^2), and so on.
struct ProjectionFactors {
    float X = 0, Y = 0, Z = 0;
};
ProjectionFactors ProjectionFactorsOf(const MemberRecord& m);

// Global X, Y, Z intensities per unit length of a load piece at its start and
// its end.
struct GlobalPiece {
    std::array<float, 3> Start{}, End{};
};

struct BodyLoad {
    GlobalPiece Intensity;
    float MassLine = 0;
};
// ElementBodyLoads: self weight of element e (none for a pipe bend, whose
// weight goes to the case totals) under the case accelerations, times
// pipeWeightFactor, with the tapered section at end 2, plus the uniform loads
// of its geometric code and its own, those as given and those projected side
// by side (a negative PUDL direction, UDL code 3). The mass line holds
// the weight per length under the Y acceleration and the Y uniform loads.
BodyLoad ElementBodyLoads(const PrepState& s, int e, float pipeWeightFactor, const ProjectionFactors& pf);

// The global intensities of a distributed-load entry: code 1 as given, code 3
// projected; v is start X, end X, start Y, end Y, start Z, end Z.
GlobalPiece EntryIntensities(int code, const std::array<float, 6>& v, const ProjectionFactors& pf);
// The entry's share of the mass line: its mean Y intensity times its loaded
// fraction of the member, as a magnitude. L must be above 0.
float EntryMassLine(const GlobalPiece& g, float start, float end, float L);

// IntensitiesToLocal: adds the global intensities, rotated into member axes,
// to StartIntensity and EndIntensity.
void IntensitiesToLocal(MemberWork& w, const GlobalPiece& g);

// End forces per unit point load at distance a from end 1 of a member of
// length L, by the release code of the bending plane (0 both ends fixed, 1
// end 1 pinned, 2 end 2 pinned, 3 both pinned): c1, m1 shear and moment at
// end 1 and c2, m2 at end 2 per unit transverse load; s the shear at each
// end and k1, k2 the end moments per unit point moment. None for a code
// outside 0..3.
struct PointLoadCoefficients {
    float c1 = 0, m1 = 0, c2 = 0, m2 = 0, s = 0, k1 = 0, k2 = 0;
};
std::optional<PointLoadCoefficients> PointLoadCoefficientsOf(int r, float a, float L);

// PointLoadToLocal: the six components of a point load in member axes: code
// 2 values are member-axis values, code 1 values global ones. None for any
// other code.
std::optional<Six> PointLoadToLocal(const Mat6& memberRot, int code, const Six& value);

// PointLoadEndForces: adds to EndLoad1 and EndLoad2 the end loads of the point
// load P (member axes) at distance a from end 1: axial force and torsion by
// the lever rule, bending in the x-y plane by releaseZ and in the x-z plane by
// releaseY. The member length must be above 0.
void PointLoadEndForces(MemberWork& w, const Six& P, float a, int releaseZ, int releaseY);

// The weight of a pipe bend of chord L and radius R: area x density x the arc
// length x pipeWeightFactor. A half circle (chord 2R, within rounding) has the
// arc pi R; a radius not above half the chord, or no chord, gives 0.
float BendWeight(float area, float density, float L, float pipeWeightFactor, float radius);

}  // namespace prep
