#include "solver/elements/line_element.h"

#include <cmath>

#include "app/model/store/element_types.h"
#include "common/text.h"
#include "solver/elements/beam.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/element_stop.h"
#include "solver/elements/line_matrix.h"

namespace solver {

namespace {

// Shear rigidity of a member without shear deformation, and the bending
// rigidity that stands in for 0 under an axial force, both held in single
// precision; the relative force below which the member is taken as unloaded.
constexpr float kRigidShear = 1e30f;
constexpr float kNoBending = 1e-10f;
constexpr float kSmallForce = 5e-5f;

// The terms of one bending plane, over its freedoms (translation and rotation
// of end 1, translation and rotation of end 2). `sign` is -1 for the x-z
// plane, whose rotation theta-y turns against w.
struct Plane {
    std::array<int, 4> dof;
    double sign;
};
constexpr Plane kPlaneXY{{2, 6, 8, 12}, 1.0};
constexpr Plane kPlaneXZ{{3, 5, 9, 11}, -1.0};

// Stiffness of a plane with both ends held: tt the translation terms, tr the
// translation-rotation terms, rr and ro the rotation terms at the same and the
// other end.
void HeldPlane(LineMatrix& k, const Plane& pl, double tt, double tr, double rr, double ro)
{
    const auto [t1, r1, t2, r2] = pl.dof;
    SetPair(k, t1, t1, tt);
    SetPair(k, t2, t2, tt);
    SetPair(k, t1, t2, -tt);
    SetPair(k, t1, r1, pl.sign * tr);
    SetPair(k, t1, r2, pl.sign * tr);
    SetPair(k, r1, t2, -pl.sign * tr);
    SetPair(k, t2, r2, -pl.sign * tr);
    SetPair(k, r1, r1, rr);
    SetPair(k, r2, r2, rr);
    SetPair(k, r1, r2, ro);
}

// Stiffness of a plane pinned at one end (end 1 for code 1, end 2 for code
// 2): tt on the translations, tr between them and the held rotation, rr on it.
void PinnedPlane(LineMatrix& k, const Plane& pl, int code, double tt, double tr, double rr)
{
    const auto [t1, r1, t2, r2] = pl.dof;
    SetPair(k, t1, t1, tt);
    SetPair(k, t2, t2, tt);
    SetPair(k, t1, t2, -tt);
    // The held rotation: its coupling with the translation of its own end has
    // the sign of the held-plane term at that end.
    const int r = code == 1 ? r2 : r1;
    SetPair(k, t1, r, pl.sign * tr);
    SetPair(k, t2, r, -pl.sign * tr);
    SetPair(k, r, r, rr);
}

// The stability-function stiffness of one plane with rigidity ei (already
// kept from 0) under the axial force n; a plane pinned at both ends (a code
// other than 0, 1 and 2) takes the string stiffness N / L alone.
void StabilityPlane(const ElementState& s, LineMatrix& k, const Plane& pl, std::int16_t code, double n,
                    double ei, double len)
{
    if (code != 0 && code != 1 && code != 2) {
        // Pinned at both ends: no bending, the string terms alone, so that a
        // taut member stiffens its ends' transverse motion by N / L and a
        // pressed one softens it.
        SetPair(k, pl.dof[0], pl.dof[0], n / len);
        SetPair(k, pl.dof[2], pl.dof[2], n / len);
        SetPair(k, pl.dof[0], pl.dof[2], -n / len);
        return;
    }
    const StabilityFunctions f = Stability(n, ei, len);
    if (!std::isfinite(f.s) || !std::isfinite(f.c)) {
        StopElement(s, {ConsoleRecord("Beam-column stability functions have no finite value"),
                        common::ListDirectedOutput().Text("Axial force").Double(n).Str()});
    }
    const double a = f.s * (1.0 + f.c) / (len * len);
    const double b = f.s * (1.0 - f.c * f.c) / (len * len);
    if (code == 0) {
        HeldPlane(k, pl, 2.0 * ei * a / len + n / len, ei * a, f.s * ei / len, f.c * f.s * ei / len);
    } else {
        PinnedPlane(k, pl, code, ei * b / len + n / len, ei * b, ei * b * len);
    }
}

// The linear stiffness of one plane with rigidity ei and shear rigidity ga
// (0 = rigid); a pinned end takes the unreduced rigidity.
void LinearPlane(LineMatrix& k, const Plane& pl, std::int16_t code, float ei, float ga, double len)
{
    const double phi = (double(12.0f * ei) / double(ga == 0.0f ? kRigidShear : ga)) / (len * len);
    const double eip = double(ei) / (1.0 + phi);
    if (code == 0) {
        HeldPlane(k, pl, 12.0 * eip / (len * len * len), 6.0 * eip / (len * len), (4.0 + phi) * eip / len,
                  (2.0 - phi) * eip / len);
    } else if (code == 1 || code == 2) {
        PinnedPlane(k, pl, code, 0.25 * 12.0 * double(ei) / (len * len * len),
                    0.5 * 6.0 * double(ei) / (len * len), 0.75 * 4.0 * double(ei) / len);
    }
}

}  // namespace

std::pair<std::int16_t, std::int16_t> LineReleases(const ElementState& s, const ElementRecord& xe2)
{
    // A cable, and every member of a pin-jointed run, is pinned at both ends
    // in both planes, as its end loads were prepared: code 3 leaves it no
    // bending stiffness.
    return model::MemberReleases(xe2.Integer(0), xe2.Integer(20), xe2.Integer(22), s.PinJointed);
}

StabilityFunctions Stability(double n, double ei, double len)
{
    const double u = (len / 2.0) * std::sqrt(std::fabs(-n / ei));
    const double psi = 2.0 * u;
    const double t = (ei * double(kSmallForce)) / (len * len);
    StabilityFunctions f;
    if (u > 50.0) {
        return f;
    }
    if (n > t) {
        f.s = ((1.0 - psi / std::tanh(psi)) * u) / (std::tanh(u) - u);
        f.c = (psi - std::sinh(psi)) / (std::sinh(psi) - psi * std::cosh(psi));
    } else if (n < -t) {
        f.s = ((1.0 - psi / std::tan(psi)) * u) / (std::tan(u) - u);
        f.c = (psi - std::sin(psi)) / (std::sin(psi) - psi * std::cos(psi));
    }
    return f;
}

void LINEL(ElementState& s, int p, const ElementRecord& xe1, const ElementRecord& xe2, std::int32_t ITER,
           std::int32_t TCONLY, std::int32_t PDELTA, std::int32_t /*unused*/)
{
    const float len = xe1.Single(0);
    const std::int16_t kind = xe2.Integer(2);
    float eiy = xe2.Single(8);
    float eiz = xe2.Single(12);
    const float gj = xe2.Single(16);
    const auto [relZ, relY] = LineReleases(s, xe2);
    const float gay = xe2.Single(24);
    const float gaz = xe2.Single(28);
    const std::int32_t element = s.ELORD(p, 2);
    if (!(std::fabs(len) > 0.0f) || !std::isfinite(len)) {
        StopElement(s, {ConsoleRecord("Line element of zero length")});
    }
    const double l = double(len);

    // Axes, the previous pass and the axial and torsional terms, as the beam's.
    const LineAxes r = BeamRotation(xe1);
    const LineAxial axial = LineAxialState(s, p, r, kind, xe2.Single(4), len, ITER, TCONLY, PDELTA);
    LineMatrix k{};
    SetPair(k, 1, 1, double(axial.ea / len));
    SetPair(k, 7, 7, double(axial.ea / len));
    SetPair(k, 1, 7, -double(axial.ea / len));
    SetPair(k, 4, 4, double(gj / len));
    SetPair(k, 10, 10, double(gj / len));
    SetPair(k, 4, 10, -double(gj / len));

    const bool geometry = PDELTA != 0 && !s.ElasticOnly;
    if (geometry && gay == 0.0f) {
        // The beam-column: the axial force enters through the stability
        // functions alone.
        const double n = AxialForce(s, element, axial, len, ITER);
        WriteAxialRecord(s, element, -n);
        if (eiy == 0.0f) {
            eiy = kNoBending;
        }
        if (eiz == 0.0f) {
            eiz = kNoBending;
        }
        StabilityPlane(s, k, kPlaneXY, relZ, n, double(eiz), l);
        StabilityPlane(s, k, kPlaneXZ, relY, n, double(eiy), l);
    } else {
        LinearPlane(k, kPlaneXY, relZ, eiz, gay, l);
        LinearPlane(k, kPlaneXZ, relY, eiy, gaz, l);
        if (geometry) {
            const double n = AxialForce(s, element, axial, len, ITER);
            WriteAxialRecord(s, element, -n);
            AddGeometricStiffness(k, n, len, relZ, relY);
        }
    }

    ApplyRecordOffsets(k, xe1);
    TurnToGlobal(s, k, r);
    SoftSpringDiagonals(s, 12);
}

}  // namespace solver
