// The steps that the two-node line elements (beam, general line element and
// couple) share: the elongation of the previous pass with the loss of EA of
// a slack tension-only or compression-only member, the rigid end offsets, the
// turn of the local matrix to global axes and the member-force record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "solver/elements/element_state.h"

namespace solver {

// A 12 x 12 matrix in member axes, [row][column], 0-based.
using LineMatrix = std::array<std::array<double, 12>, 12>;
// Rows local x, y, z of the member axes in global components.
using LineAxes = std::array<std::array<float, 3>, 3>;

// The axial state of a member for one pass.
struct LineAxial {
    double delta = 0;  // elongation of the previous pass (0 in the first pass)
    float ea = 0;      // EA, 0 when the member is slack for this pass
    // When slack: the axial force of the wrong sign on the pass before, in
    // magnitude (EA over the length times the elongation beyond the free
    // one); 0 when taut.
    double wrongForce = 0;
    // When the pass keeps the member taut against its sign (s.KeptTaut):
    // its elongation of the wrong sign beyond the free one, in magnitude.
    double keptWrong = 0;
    // The elongation beyond the free one (from the second pass on), the
    // sign of N.
    double stretched = 0;
};

// Elongation along local x of the end displacements of the previous pass
// (.XDAT10, read when ITER is above 1) when TCONLY or PDELTA is on, else 0.
// With TCONLY on, a tension-only member (section kind 11) whose axial force
// (AxialForce: the elongation less the free one of the initial strain the
// run applies, over the length len; without P-delta a strain no end load
// carries is not applied) is compression, or a compression-only member (kind 10)
// whose force is tension, loses its EA, unless the pass keeps it taut
// (s.KeptTaut).
LineAxial LineAxialState(const ElementState& s, int p, const LineAxes& r, std::int16_t kind, float ea,
                         float len, std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA);

// N, the axial force of the previous pass, positive in tension: delta EA / L,
// less EA eps0 from the second pass on (eps0 = ELCASV(element, 3)); 0 for a
// member the pass keeps taut against the sign of that force (keptWrong).
double AxialForce(const ElementState& s, std::int32_t element, const LineAxial& a, float len,
                  std::int32_t ITER);

// The end forces, in global axes, of an axial force n0 along the axis
// between the member's end points: +n0 along r[0] at end 1 and -n0 at end 2,
// carried to the nodes by the rigid end offsets of the .XE1 record as the
// stiffness is (the offset moments in force 4-6 and 10-12), added to
// force(1..12).
void AddAxisForces(const ElementRecord& xe1, const LineAxes& r, double n0, double* force);

// The end forces, in global axes, of the part of N that AxialForce takes from
// the initial strain eps0 rather than from K u: +EA eps0 along the member axis
// r[0] at end 1 and -EA eps0 at end 2 (from the second pass on; EA as
// LineAxialState leaves it), carried to the nodes by the rigid end offsets of
// the .XE1 record as the stiffness is (the offset moments in force 4-6 and
// 10-12), added to force(1..12). eps0 is the share of the strain no end load
// of the preparation carries (ELUNST).
void AddInitialStrainForces(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                            std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA, float eps0,
                            double* force);

// Whether the straight line element at position p (records xe1, xe2) is a
// tension-only or compression-only member (section kind 11 or 10, EA not 0)
// that this pass leaves slack: TCONLY on, from the second pass, its axial
// force of the previous pass of the wrong sign (LineAxialState).
bool SlackOnPass(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                 std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA);
// The same member's axial force of the wrong sign on the pass before, in
// magnitude, when this pass leaves it slack; 0 when it does not.
double SlackForce(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                  std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA);

// A tension-only or compression-only member's elongation beyond its free
// one under the displacements in .XDAT10, signed as the force it carries
// (positive: tension for section kind 11, compression for kind 10), and its
// axial stiffness EA / L; nothing for any other member or with TCONLY off.
struct OneWayStretch {
    double carrying = 0;
    double stiffness = 0;
};
std::optional<OneWayStretch> OneWayStretchOf(const ElementState& s, int p, const ElementRecord& xe1,
                                             const ElementRecord& xe2, std::int32_t TCONLY,
                                             std::int32_t PDELTA);

// The elongation of the wrong sign on the pass before, in magnitude, of a
// tension-only or compression-only member this pass keeps taut
// (s.KeptTaut) although that elongation would leave it slack; 0 otherwise.
double KeptTautWrongElongation(const ElementState& s, int p, const ElementRecord& xe1,
                               const ElementRecord& xe2, std::int32_t ITER, std::int32_t TCONLY,
                               std::int32_t PDELTA);

// The axial force, in magnitude, of a tension-only or compression-only
// member this pass takes as taut (EA over the length times its elongation
// beyond the free one, from the second pass on, TCONLY on); nothing for any
// other member.
std::optional<double> TautOneWayForce(const ElementState& s, int p, const ElementRecord& xe1,
                                      const ElementRecord& xe2, std::int32_t ITER, std::int32_t TCONLY,
                                      std::int32_t PDELTA);

// A tension-only or compression-only member slack on this pass (TCONLY on,
// from the second pass) carries no force, so the end loads with which the
// preparation restrains its strain (`loaded`: the share of ELCASV(e, 3) that
// section 1 carries, ELUNST excluded) do not act on the nodes: adds to
// force(1..12) the global end forces that cancel them, EA loaded along the
// axis (AddAxisForces), and returns true; a member held out with a share of
// its EA (ElementState::HeldOutShare) keeps that share of them. A taut
// member, or one without such a strain, adds nothing and returns false.
bool AddSlackStrainLoads(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                         std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA, float loaded,
                         double* force);

// Adds the consistent geometric stiffness of the axial force n to both
// bending planes (x-y: freedoms 2, 6, 8, 12; x-z: 3, 5, 9, 11). A plane whose
// release code is not 0 has its released rotations condensed out of the
// plane's geometric terms (code 1 end 1, 2 end 2, any other both), so that a
// pin carries no moment; with both released only the string terms +-N/L on
// the translations stay.
void AddGeometricStiffness(LineMatrix& k, double n, float len, std::int16_t relZ, std::int16_t relY);

// Condenses the released bending rotations out of k by the release codes of
// the two planes (relZ: theta-z, freedoms 6 and 12; relY: theta-y, freedoms 5
// and 11; 0 none, 1 end 1, 2 end 2, any other value both ends): each
// released rotation is eliminated from the other freedoms' stiffness (static
// condensation, the released end carrying no moment) and its own row and
// column become 0.
void CondenseReleases(LineMatrix& k, std::int16_t relZ, std::int16_t relY);

// Sets entry (i, j) and its mirror; adds to entry (i, j) and, off the
// diagonal, to its mirror (1-based).
void SetPair(LineMatrix& k, int i, int j, double v);
void AddPair(LineMatrix& k, int i, int j, double v);

// E, the identity plus the offset terms of both ends (d1, d2 in member axes):
// E f carries the forces f at the end points to the nodes.
LineMatrix OffsetTransfer(const std::array<float, 3>& d1, const std::array<float, 3>& d2);
// K := E K E^T with E the identity plus the offset terms of both ends (d1,
// d2 in member axes), so that the end moves as u_end = u_node + d x theta_node.
void ApplyEndOffsets(LineMatrix& k, const std::array<float, 3>& d1, const std::array<float, 3>& d2);
// The end offsets of a line element's .XE1 record (bytes 24-47) when its
// offset code (bytes 22-23) is not 0.
void ApplyRecordOffsets(LineMatrix& k, const ElementRecord& xe1);

// ESTIF(1..12, 1..12) = T^T K T, T holding r on its four diagonal blocks.
void TurnToGlobal(ElementState& s, const LineMatrix& k, const LineAxes& r);

// The member-force record of an element: `value` three times in double
// precision, written only while IFORCE is 1 and the file is open.
void WriteAxialRecord(ElementState& s, std::int32_t element, double value);

}  // namespace solver
