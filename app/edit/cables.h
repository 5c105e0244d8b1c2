// The elastic catenary of a cable element: end forces, tension and shape of
// the hanging curve, the chord stiffness by finite differences, the largest
// curvature along it and the lay geometry of a cable leaving the ground
// horizontally. Metres, newtons, kilograms; Y is up, "plan" is X-Z.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace edit {

// The one cable under work, from the reading step of a command to its end.
// Its plan direction and chord length are kept here, not in the element
// arrays, where drawing and load totals read the direction of the element.
struct CableState {
    std::int16_t ItemNo = 0;           // the cable element
    float CableSpanH = 0;              // plan distance node 1 to node 2, > 0 (0.0001 for none)
    float CableSpanV = 0;              // Y2 - Y1 (0.0001 for none)
    float CableLength = 0;             // unstretched length L
    float CableWeight = 0;             // weight per unstretched length w, N/m
    float CableArea = 0;               // A
    float CableModulus = 0;            // E; 1e30 after an inextensible solve
    std::int32_t CablePointCount = 0;  // N = sub-elements + 1
    // Points 1..N (index 0 unused): plan distance d from node 1 along the
    // plan direction and height y above node 1.
    std::vector<std::array<float, 2>> CablePoints;
    std::vector<float> CableTensions;                        // tension at points 1..N
    std::array<float, 4> CableEndForces{};                   // H1, V1, H2, V2 on the cable
    std::array<std::array<float, 13>, 13> CableStiffness{};  // freedoms 1..12
    float PlanCosX = 1, PlanCosZ = 0;                        // plan direction node 1 to node 2
    float ChordLength = 0;                                   // sqrt(spanV^2 + spanH^2)
    bool Converged = true;                                   // the last solve met its tolerance

    // Empty point tables for `points` points (1..points).
    void NewPoints(std::int32_t points);
};

// Solves the catenary (mode 1: inextensible, the modulus set to 1e30) by at
// most 11 Newton passes on the two closing conditions; fills the end forces,
// the points from node 1 to node 2 and their tensions. Returns Converged.
// Nothing changes when both spans are zero or the weight is zero.
bool SolveCatenary(CableState& c, std::int16_t mode);

// The chord stiffness from three elastic solves with spans perturbed by
// 0.0001 of the larger span; the mixed terms averaged and placed on the
// translations 1, 2 (node 1) and 7, 8 (node 2).
void EvaluateCableStiffness(CableState& c);

// The global position of point `j` for node 1 at `node1` (X, Y, Z).
std::array<float, 3> CablePointGlobal(const CableState& c, const std::array<float, 3>& node1, int j);

// The largest curvature over consecutive point triples 2..N-1 of the curve,
// from 0.0001 (so fewer than four points give 0.0001).
float CatenaryCurvature(const CableState& c, const std::array<float, 3>& node1);

// The lay of a cable that leaves the bottom horizontally with tension
// `bottomTension` (0 takes w) and climbs the height dY, integrated by RK4 in
// angle and tension with step dY / 1000 until the height is reached.
struct LayResult {
    bool reached = false;  // false: the cable cannot rise (see message)
    std::string message;
    float offset = 0;      // plan distance covered, m
    float length = 0;      // length of cable, m
    float topTension = 0;  // N
    float topAngle = 0;    // radians from horizontal
};
LayResult LayCatenary(float bottomTension, float w, float dY);

}  // namespace edit
