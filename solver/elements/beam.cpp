#include "solver/elements/beam.h"

#include <cmath>

#include "solver/elements/element_frame.h"
#include "solver/elements/line_element.h"
#include "solver/elements/line_matrix.h"

namespace solver {

namespace {

// The stiff end connection, 1e12 held in single precision, and the shear
// rigidity 1e30 likewise: the member is joined to its nodes by rotational
// springs of stiffness k and deforms in shear with rigidity G.
constexpr double kConnection = 999999995904.0;
constexpr double kShearRigidity = 1.0000000150474662e+30;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

struct BendingTerms {
    double tt = 0;  // translation-translation
    double tr = 0;  // translation-rotation
    double rr = 0;  // rotation at the same end
    double ro = 0;  // rotation at the other end
};

// The bending terms of one plane with rigidity b. Products and quotients of
// the stored singles are formed in single precision, the rest in double.
BendingTerms Bending(float b, float len)
{
    const float len2 = len * len;
    const double a = 1.0 + double(4.0f * b / len) / kConnection;
    const double dt = a * a - (double(4.0f * (b * b) / len2) / kConnection) / kConnection;
    const double c4 = (4.0 + double(12.0f * b / len) / kConnection) / dt;
    const double c2 = 2.0 / dt;
    const double phi = (double(12.0f * b) / kShearRigidity) / double(len2);
    const double bp = double(b) / (1.0 + phi);
    BendingTerms t;
    t.tt = ((2.0 * c4 + 2.0 * c2) / 12.0) * double(12.0f / (len2 * len)) * bp;
    t.tr = ((c4 + c2) / 6.0) * double(6.0f / len2) * bp;
    t.rr = (c4 / 4.0) * (4.0 + phi) * bp / double(len);
    t.ro = (c2 / 2.0) * (2.0 - phi) * bp / double(len);
    return t;
}

}  // namespace

std::array<std::array<float, 3>, 3> BeamRotation(const ElementRecord& xe1)
{
    const float cx = xe1.Single(4);
    const float cy = xe1.Single(8);
    const float cz = xe1.Single(12);
    float alpha = float(double(xe1.Single(16)) * kPi / 180.0);
    const bool vertical = cx == 0.0f && cz == 0.0f;
    if (vertical) {
        if (cy > 0.0f) {
            alpha = float(double(alpha) - kHalfPi);
        } else if (cy < 0.0f) {
            alpha = float(double(alpha) + kHalfPi);
        }
    }
    const float s = std::sin(alpha);
    const float c = std::cos(alpha);
    std::array<std::array<float, 3>, 3> r{};
    if (vertical) {
        r[0] = {0.0f, cy, 0.0f};
        r[1] = {s, 0.0f, cy * c};
        r[2] = {c, 0.0f, -cy * s};
    } else {
        const float d = std::sqrt(cx * cx + cz * cz);
        r[0] = {cx, cy, cz};
        r[1] = {(-cx * cy * c - cz * s) / d, d * c, (cx * s - cy * cz * c) / d};
        r[2] = {(cx * cy * s - cz * c) / d, -d * s, (cy * cz * s + cx * c) / d};
    }
    return r;
}

void BEAM(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t ITER,
          std::int32_t TCONLY, std::int32_t PDELTA, std::int32_t /*unused*/)
{
    const float len = xe1.Single(0);
    const std::int16_t kind = xe2.Integer(2);
    const float eiy = xe2.Single(8);
    const float eiz = xe2.Single(12);
    const float gj = xe2.Single(16);
    const std::int32_t element = s.ELORD(p, 2);

    // 1. Axes.
    const LineAxes r = BeamRotation(xe1);

    // 2 and 3. End displacements of the previous pass, elongation, and the
    // axial stiffness a slack member loses for the pass.
    const LineAxial axial0 = LineAxialState(s, p, r, kind, xe2.Single(4), len, ITER, TCONLY, PDELTA);
    const float ea = axial0.ea;

    // 4 and 5. Local stiffness.
    LineMatrix k{};
    const double axial = double(ea / len);
    const double torsion = double(gj / len);
    SetPair(k, 1, 1, axial);
    SetPair(k, 7, 7, axial);
    SetPair(k, 1, 7, -axial);
    SetPair(k, 4, 4, torsion);
    SetPair(k, 10, 10, torsion);
    SetPair(k, 4, 10, -torsion);
    const BendingTerms z = Bending(eiz, len);  // local x-y plane
    SetPair(k, 2, 2, z.tt);
    SetPair(k, 8, 8, z.tt);
    SetPair(k, 2, 8, -z.tt);
    SetPair(k, 2, 6, z.tr);
    SetPair(k, 2, 12, z.tr);
    SetPair(k, 6, 8, -z.tr);
    SetPair(k, 8, 12, -z.tr);
    SetPair(k, 6, 6, z.rr);
    SetPair(k, 12, 12, z.rr);
    SetPair(k, 6, 12, z.ro);
    const BendingTerms y = Bending(eiy, len);  // local x-z plane
    SetPair(k, 3, 3, y.tt);
    SetPair(k, 9, 9, y.tt);
    SetPair(k, 3, 9, -y.tt);
    SetPair(k, 3, 5, -y.tr);
    SetPair(k, 3, 11, -y.tr);
    SetPair(k, 5, 9, y.tr);
    SetPair(k, 9, 11, y.tr);
    SetPair(k, 5, 5, y.rr);
    SetPair(k, 11, 11, y.rr);
    SetPair(k, 5, 11, y.ro);

    // 6. Geometric stiffness of the axial force N (positive in tension).
    if (PDELTA != 0 && !s.ElasticOnly) {
        const double n = AxialForce(s, element, axial0, len, ITER);
        WriteAxialRecord(s, element, -n);
        AddGeometricStiffness(k, n, len, 0, 0);
    }

    // 7. End releases: a released rotation carries no moment, so it is
    // condensed out of the member's stiffness before the ends are joined to
    // their nodes.
    const auto [relZ, relY] = LineReleases(s, xe2);
    CondenseReleases(k, relZ, relY);

    // 8. Rigid end offsets.
    ApplyRecordOffsets(k, xe1);

    // 9. ESTIF = T^T K T.
    TurnToGlobal(s, k, r);

    // 10. Soft springs.
    SoftSpringDiagonals(s, 12);
}

}  // namespace solver
