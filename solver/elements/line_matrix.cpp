/*
 * Builds the 12 x 12 matrix of a straight member in local axes and turns it into global axes in
 * ESTIF, and forms the loads of the member's initial strain. LineAxialState decides from the
 * previous pass's displacements which EA the member keeps. The stiffness, the strain loads and the
 * slackness queries all take that one decision, so they agree on which members are slack.
 * Geometry, releases and rigid offsets work on the local matrix and must come before TurnToGlobal,
 * which only reads it. Freedoms are numbered from 1: three translations and three rotations of end
 * 1, then the same for end 2.
 */
#include "solver/elements/line_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/records.h"
#include "common/whole_number.h"
#include "solver/elements/beam.h"

namespace solver {

LineAxial LineAxialState(const ElementState& s, int p, const LineAxes& r, std::int16_t kind, float ea,
                         float len, std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA)
{
    LineAxial a;
    a.ea = ea;
    // Without either switch nothing depends on the pass before, so the record's EA stands and the
    // elongation is not worked out.
    if (TCONLY == 0 && PDELTA == 0) {
        return a;
    }
    std::array<double, 6> u1{};
    std::array<double, 6> u2{};
    if (ITER > 1) {
        // A node number in ELNODE is negative at its last appearance during a pass, hence the
        // absolute value.
        u1 = PreviousDisplacements(s, std::abs(s.ELNODE(p, 1)));
        u2 = PreviousDisplacements(s, std::abs(s.ELNODE(p, 2)));
    }
    double along2 = 0.0;
    double along1 = 0.0;
    for (int k = 0; k < 3; ++k) {
        // Row 0 of r is the member axis in global axes, so these sums project each end's
        // translation on it.
        along2 += double(r[0][k]) * u2[k];
        along1 += double(r[0][k]) * u1[k];
    }
    a.delta = along2 - along1;
    // The sign of N: the elongation beyond the one the member's initial
    // strain gives it free. A strain no end load carries (ESTR) acts in a
    // P-delta run alone: a run without P-delta solves without it, and so
    // judges the member's slackness without it.
    const std::int32_t e = s.ELORD(p, 2);
    float strain = s.ELCASV(e, 3);
    if (!common::SolverOptions{PDELTA, TCONLY}.InitialStrainActs()) {
        strain -= s.ELUNST(e);
    }
    // On the first pass there are no displacements yet. Taking off the strain then would make a
    // tension-only member with a positive strain look slack: 0 - 0.001 x 2 = -0.002.
    const double stretched = ITER > 1 ? a.delta - double(strain) * double(len) : a.delta;
    a.stretched = stretched;
    // Held-out members are dealt with first, whatever the sign of their stretch, and get neither a
    // wrong force nor a kept-taut elongation. The binary searches rely on both lists being sorted.
    if (TCONLY != 0 && (kind == 10 || kind == 11) &&
        std::binary_search(s.HeldOut.begin(), s.HeldOut.end(), e)) {
        a.ea = ea * s.HeldOutShare;
        return a;
    }
    // Kind 11 carries tension only and kind 10 compression only. A stretch of exactly zero leaves
    // either of them taut.
    if (TCONLY != 0 && ((kind == 11 && stretched < 0.0) || (kind == 10 && stretched > 0.0))) {
        if (std::binary_search(s.KeptTaut.begin(), s.KeptTaut.end(), e)) {
            a.keptWrong = std::fabs(stretched);
        } else {
            // Uses the full EA, since a.ea is about to become 0. With EA = 1000, length 2 and a
            // stretch of -0.01, the force is 5.
            a.wrongForce = std::fabs(stretched) * double(ea) / double(len);
            a.ea = 0.0f;
        }
    }
    return a;
}

double AxialForce(const ElementState& s, std::int32_t element, const LineAxial& a, float len,
                  std::int32_t ITER)
{
    if (a.keptWrong > 0.0) {
        // Kept taut for the pass with a force it cannot carry: that force
        // stiffens or softens nothing.
        return 0.0;
    }
    // A slack member has EA 0 and so gives no force. Otherwise, with delta = 0.01, EA = 1000,
    // length 2 and strain 0.002, the force is 5 - 2 = 3, tension positive.
    double n = a.delta * double(a.ea) / double(len);
    if (ITER > 1) {
        n = n - double(a.ea * s.ELCASV(element, 3));
    }
    return n;
}

// Adds a balanced pair of forces along the member axis to the 12 global nodal loads in `force`:
// +n0 at end 1 and -n0 at end 2, so a positive n0 draws the ends together. Earlier contents of
// `force` are kept.
void AddAxisForces(const ElementRecord& xe1, const LineAxes& r, double n0, double* force)
{
    std::array<double, 12> local{};
    local[0] = n0;
    local[6] = -n0;
    if (xe1.Integer(22) != 0) {
        // The force acts along the axis between the end points; the rigid
        // offsets carry it to the nodes as they carry the stiffness.
        const LineMatrix e = OffsetTransfer({xe1.Single(24), xe1.Single(28), xe1.Single(32)},
                                            {xe1.Single(36), xe1.Single(40), xe1.Single(44)});
        std::array<double, 12> moved{};
        for (std::size_t i = 0; i < 12; ++i) {
            for (std::size_t j = 0; j < 12; ++j) {
                moved[i] += e[i][j] * local[j];
            }
        }
        local = moved;
    }
    // Multiplies by the transposed axes, three freedoms at a time, because local axis i has the
    // global components r[i][k].
    for (std::size_t b = 0; b < 12; b += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            for (std::size_t i = 0; i < 3; ++i) {
                force[b + k] += local[b + i] * double(r[i][k]);
            }
        }
    }
}

void AddInitialStrainForces(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                            std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA, float eps0,
                            double* force)
{
    if (ITER <= 1 || eps0 == 0.0f) {
        return;
    }
    const LineAxes r = BeamRotation(xe1);
    const LineAxial a =
        LineAxialState(s, p, r, xe2.Integer(2), xe2.Single(4), xe1.Single(0), ITER, TCONLY, PDELTA);
    // Takes the EA that the stiffness has on this pass: a slack member adds nothing, and one held
    // out adds only its share.
    AddAxisForces(xe1, r, double(a.ea * eps0), force);
}

namespace {

// The axial state of a tension-only or compression-only member on a pass
// that may leave it slack; nothing otherwise.
std::optional<LineAxial> OneWayState(const ElementState& s, int p, const ElementRecord& xe1,
                                     const ElementRecord& xe2, std::int32_t ITER, std::int32_t TCONLY,
                                     std::int32_t PDELTA)
{
    const std::int16_t kind = xe2.Integer(2);
    const float ea = xe2.Single(4);
    // A record with no EA is left out here because the callers read an EA of 0 in the result as
    // slack.
    if (TCONLY == 0 || ITER <= 1 || ea == 0.0f || (kind != 10 && kind != 11)) {
        return std::nullopt;
    }
    return LineAxialState(s, p, BeamRotation(xe1), kind, ea, xe1.Single(0), ITER, TCONLY, PDELTA);
}

}  // namespace

bool SlackOnPass(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                 std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA)
{
    const std::optional<LineAxial> a = OneWayState(s, p, xe1, xe2, ITER, TCONLY, PDELTA);
    // Covers members dropped for the wrong sign and those held out with a share of 0. A held-out
    // member with a share above 0 does not count as slack.
    return a && a->ea == 0.0f;
}

double SlackForce(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                  std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA)
{
    const std::optional<LineAxial> a = OneWayState(s, p, xe1, xe2, ITER, TCONLY, PDELTA);
    return a && a->ea == 0.0f ? a->wrongForce : 0.0;
}

// The size of the force without its sign, so a member kept taut against its sign is included. An
// empty result means slack or not a one-way member, whereas 0 means taut without force.
std::optional<double> TautOneWayForce(const ElementState& s, int p, const ElementRecord& xe1,
                                      const ElementRecord& xe2, std::int32_t ITER, std::int32_t TCONLY,
                                      std::int32_t PDELTA)
{
    const std::optional<LineAxial> a = OneWayState(s, p, xe1, xe2, ITER, TCONLY, PDELTA);
    if (!a || a->ea == 0.0f) {
        return std::nullopt;
    }
    return std::fabs(a->stretched) * double(a->ea) / double(xe1.Single(0));
}

std::optional<OneWayStretch> OneWayStretchOf(const ElementState& s, int p, const ElementRecord& xe1,
                                             const ElementRecord& xe2, std::int32_t TCONLY,
                                             std::int32_t PDELTA)
{
    // Pass 2 is given so that the stored displacements and the initial strain are both counted,
    // whatever pass the caller is on.
    const std::optional<LineAxial> a = OneWayState(s, p, xe1, xe2, 2, TCONLY, PDELTA);
    if (!a) {
        return std::nullopt;
    }
    const double len = double(xe1.Single(0));
    // The stretch is turned so that positive means the direction the member can carry: a
    // compression-only member shortened by 0.003 gives +0.003. The stiffness uses the record's EA,
    // so holding the member out does not change it.
    return OneWayStretch{xe2.Integer(2) == 11 ? a->stretched : -a->stretched, double(xe2.Single(4)) / len};
}

// The result is an elongation in units of length, not a force, and is 0 for a member that is not a
// one-way member on this pass.
double KeptTautWrongElongation(const ElementState& s, int p, const ElementRecord& xe1,
                               const ElementRecord& xe2, std::int32_t ITER, std::int32_t TCONLY,
                               std::int32_t PDELTA)
{
    const std::optional<LineAxial> a = OneWayState(s, p, xe1, xe2, ITER, TCONLY, PDELTA);
    return a ? a->keptWrong : 0.0;
}

bool AddSlackStrainLoads(const ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2,
                         std::int32_t ITER, std::int32_t TCONLY, std::int32_t PDELTA, float loaded,
                         double* force)
{
    const float ea = xe2.Single(4);
    const std::optional<LineAxial> a = OneWayState(s, p, xe1, xe2, ITER, TCONLY, PDELTA);
    // An unchanged EA means the member carries its strain loads in full, so there is nothing to
    // cancel. The comparison can be exact because a taut member's EA is a plain copy of the
    // record's.
    if (loaded == 0.0f || !a || a->ea == ea) {
        return false;
    }
    const LineAxes r = BeamRotation(xe1);
    // The preparation's end loads of the strain are -EA eps along the axis at
    // end 1 and +EA eps at end 2: these cancel them, all but the share of
    // EA a member held out keeps.
    AddAxisForces(xe1, r, double((ea - a->ea) * loaded), force);
    return true;
}

namespace {

// The geometric terms of one plane over its freedoms (translation, rotation of
// end 1, translation, rotation of end 2); `sign` is -1 for the x-z plane,
// whose rotation theta-y turns the other way against w.
void AddPlaneGeometry(LineMatrix& k, const std::array<int, 4>& dof, double sign, double n, double len,
                      std::int16_t release)
{
    if (release != 0 && release != 1 && release != 2) {
        // Both rotations free: the string terms alone.
        AddPair(k, dof[0], dof[0], n / len);
        AddPair(k, dof[2], dof[2], n / len);
        AddPair(k, dof[0], dof[2], -n / len);
        return;
    }
    const double q = n / len;
    const double nl = n * len;
    double g[4][4] = {{6.0 * q / 5.0, sign * n / 10.0, -6.0 * q / 5.0, sign * n / 10.0},
                      {sign * n / 10.0, 2.0 * nl / 15.0, -sign * n / 10.0, -nl / 30.0},
                      {-6.0 * q / 5.0, -sign * n / 10.0, 6.0 * q / 5.0, -sign * n / 10.0},
                      {sign * n / 10.0, -nl / 30.0, -sign * n / 10.0, 2.0 * nl / 15.0}};
    // Eliminating the released rotation lowers the translation term from 1.2 N / L to 1.2 - 0.1 x
    // 0.1 / (2 / 15) = 1.125 N / L.
    if (release != 0) {
        const int c = release == 1 ? 1 : 3;  // the released rotation
        const double pivot = g[c][c];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // Row and column c are left alone because the other entries still need them. The
                // pivot is 0 when the force is 0, and then there is nothing to reduce.
                if (i != c && j != c && pivot != 0.0) {
                    g[i][j] -= g[i][c] * g[c][j] / pivot;
                }
            }
        }
        for (int i = 0; i < 4; ++i) {
            g[i][c] = 0.0;
            g[c][i] = 0.0;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Only the upper triangle is visited, as AddPair fills the mirrored entry; a full loop
        // would count the off-diagonal terms twice.
        for (int j = i; j < 4; ++j) {
            AddPair(k, dof[std::size_t(i)], dof[std::size_t(j)], g[i][j]);
        }
    }
}

}  // namespace

// Adds the terms of axial force n, tension positive, to a local matrix that already holds the
// elastic stiffness. relZ governs the x-y plane, whose rotation is theta-z, and relY the x-z
// plane.
void AddGeometricStiffness(LineMatrix& k, double n, float len, std::int16_t relZ, std::int16_t relY)
{
    AddPlaneGeometry(k, {2, 6, 8, 12}, 1.0, n, double(len), relZ);
    AddPlaneGeometry(k, {3, 5, 9, 11}, -1.0, n, double(len), relY);
}

namespace {

// Eliminates freedom c (1-based) of k, whose load is 0, from the others.
void CondenseFreedom(LineMatrix& k, int c)
{
    const std::size_t r = std::size_t(c - 1);
    const double pivot = k[r][r];
    // A freedom without stiffness has nothing to pass on, so it is just cleared. Otherwise,
    // rotations with 4 EI / L on the diagonal and 2 EI / L between them leave 4 - 2 x 2 / 4 = 3 EI
    // / L at the other end.
    if (pivot != 0.0) {
        for (std::size_t i = 0; i < 12; ++i) {
            for (std::size_t j = 0; j < 12; ++j) {
                if (i != r && j != r) {
                    k[i][j] -= k[i][r] * k[r][j] / pivot;
                }
            }
        }
    }
    for (std::size_t i = 0; i < 12; ++i) {
        k[i][r] = 0.0;
        k[r][i] = 0.0;
    }
}

// The released rotations of one plane (rotation freedoms r1, r2 of its ends).
void CondensePlane(LineMatrix& k, std::int16_t release, int r1, int r2)
{
    if (release == 0) {
        return;
    }
    // Code 1 frees end 1 and code 2 end 2. Other codes except 0 pass both tests and free both
    // ends, the second elimination working on the matrix the first has reduced.
    if (release != 2) {
        CondenseFreedom(k, r1);
    }
    if (release != 1) {
        CondenseFreedom(k, r2);
    }
}

}  // namespace

// The matrix must still be in local axes and refer to the member's own ends, since the releases
// belong there and not at the nodes beyond the offsets.
void CondenseReleases(LineMatrix& k, std::int16_t relZ, std::int16_t relY)
{
    CondensePlane(k, relZ, 6, 12);
    CondensePlane(k, relY, 5, 11);
}

void SetPair(LineMatrix& k, int i, int j, double v)
{
    k[i - 1][j - 1] = v;
    k[j - 1][i - 1] = v;
}

void AddPair(LineMatrix& k, int i, int j, double v)
{
    k[i - 1][j - 1] += v;
    // A diagonal entry is its own mirror image and would otherwise be added twice.
    if (i != j) {
        k[j - 1][i - 1] += v;
    }
}

// Builds E, which carries forces at the member's ends to the nodes: forces pass unchanged, and
// each moment gains the force crossed with d. With d = (0, 0, 0.5), a force of 10 along y adds 10
// x 0.5 = 5 to the moment about x.
LineMatrix OffsetTransfer(const std::array<float, 3>& d1, const std::array<float, 3>& d2)
{
    LineMatrix e{};
    for (int i = 0; i < 12; ++i) {
        e[i][i] = 1.0;
    }
    for (int end = 0; end < 2; ++end) {
        const std::array<float, 3>& d = end == 0 ? d1 : d2;
        const int r = 6 * end + 3;  // first rotation row of the end (0-based)
        const int c = 6 * end;      // first translation column
        e[r][c + 1] = d[2];
        e[r][c + 2] = -d[1];
        e[r + 1][c] = -d[2];
        e[r + 1][c + 2] = d[0];
        e[r + 2][c] = d[1];
        e[r + 2][c + 1] = -d[0];
    }
    return e;
}

// Replaces K by E K E^T, which keeps it symmetric: E^T gives the end displacements from those of
// the nodes, and E returns the end forces to the nodes. The separate product is needed because k
// is overwritten row by row.
void ApplyEndOffsets(LineMatrix& k, const std::array<float, 3>& d1, const std::array<float, 3>& d2)
{
    const LineMatrix e = OffsetTransfer(d1, d2);
    LineMatrix ket{};  // K E^T
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int m = 0; m < 12; ++m) {
                sum += k[i][m] * e[j][m];
            }
            ket[i][j] = sum;
        }
    }
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int m = 0; m < 12; ++m) {
                sum += e[i][m] * ket[m][j];
            }
            k[i][j] = sum;
        }
    }
}

void ApplyRecordOffsets(LineMatrix& k, const ElementRecord& xe1)
{
    if (xe1.Integer(22) != 0) {
        ApplyEndOffsets(k, {xe1.Single(24), xe1.Single(28), xe1.Single(32)},
                        {xe1.Single(36), xe1.Single(40), xe1.Single(44)});
    }
}

void TurnToGlobal(ElementState& s, const LineMatrix& k, const LineAxes& r)
{
    // K T first, then T^T times that, block by block (the products skip only
    // zeros).
    LineMatrix kt{};
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            // First column of the group of three that j belongs to: j = 7 gives block 6 and
            // component 1.
            const int block = j / 3 * 3;
            double sum = 0.0;
            for (int m = 0; m < 3; ++m) {
                sum += k[i][block + m] * double(r[m][j % 3]);
            }
            kt[i][j] = sum;
        }
    }
    for (int i = 0; i < 12; ++i) {
        const int block = i / 3 * 3;
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int m = 0; m < 3; ++m) {
                sum += double(r[m][i % 3]) * kt[block + m][j];
            }
            // Assigns rather than adds, so terms meant to go on top of the element, such as soft
            // springs, have to come after this call.
            s.ESTIF(i + 1, j + 1) = sum;
        }
    }
}

// Writes one 24-byte record under the element number, the same value three times. LINEL passes -N,
// so compression is positive in the file. Nothing is written unless IFORCE is 1 and the file is
// open.
void WriteAxialRecord(ElementState& s, std::int32_t element, double value)
{
    if (s.IFORCE != 1 || s.RAF == nullptr) {
        return;
    }
    std::vector<std::uint8_t> rec;
    common::RecordWriter w(rec);
    w.F64(value).F64(value).F64(value);
    s.RAF->Write(element, rec);
}

}  // namespace solver
