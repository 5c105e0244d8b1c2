/*
 * Works out line-element loads along two paths. Distributed loads are first built as global start
 * and end intensities, from ProjectionFactorsOf and the load tables or an entry's values, and
 * IntensitiesToLocal then rotates them and adds them to the member's work record. Point loads must
 * first be in member axes, which PointLoadToLocal provides, before PointLoadEndForces adds their
 * end loads using the release coefficients. Both paths accumulate into MemberWork, so applying the
 * same load twice counts it twice. Bend weight is a separate scalar calculation.
 */
#include "prep/line_loads.h"

#include <cmath>

namespace prep {

namespace {

bool IsBendType(std::int16_t beamType)
{
    return beamType == 2 || beamType == 3;
}

// A uniform load (X, Y, Z per unit length) of code 3 (projected) or any other
// code (as given) added to both ends of the piece; its Y share goes to the
// mass line.
void AddUniform(GlobalPiece& g, float& massLine, int code, const float (&q)[3], const ProjectionFactors& pf)
{
    if (code == 3) {
        const float p[3] = {pf.X * q[0], pf.Y * q[1], pf.Z * q[2]};
        for (std::size_t k = 0; k < 3; ++k) {
            g.Start[k] += p[k];
            g.End[k] += p[k];
        }
        // Magnitudes are added, so opposite loads do not cancel here: Y loads of 5 and -5 leave no
        // net intensity but add 10 to the mass line.
        massLine += std::fabs(p[1]);
    } else {
        for (std::size_t k = 0; k < 3; ++k) {
            g.Start[k] += q[k];
            g.End[k] += q[k];
        }
        massLine += std::fabs(q[1]);
    }
}

}  // namespace

// Assumes direction cosines of a unit vector. A member along Y (0, 1, 0) gives X = 1, Y = 0, Z =
// 1, so a projected Y load on it vanishes.
ProjectionFactors ProjectionFactorsOf(const MemberRecord& m)
{
    const double cx = m.Cx, cy = m.Cy, cz = m.Cz;
    return {float(std::sqrt(cz * cz + cy * cy)), float(std::sqrt(cz * cz + cx * cx)),
            float(std::sqrt(cx * cx + cy * cy))};
}

BodyLoad ElementBodyLoads(const PrepState& s, int e, float pipeWeightFactor, const ProjectionFactors& pf)
{
    const ModelTables& m = s.model;
    const CaseTables& c = s.loads;
    const int g1 = m.ElemGeom[e];
    // A taper entry of 0 means a uniform section, so end 2 reuses the geometry of end 1.
    const int g2 = m.ElemTaper[e] != 0 ? m.ElemTaper[e] : g1;
    const float bf = IsBendType(m.BeamType[e]) ? 0.0f : 1.0f;
    const float w = pipeWeightFactor * m.MatDensity[m.ElemMat[e]];
    const float a1 = m.GeomArea[g1];
    const float a2 = m.GeomArea[g2];
    const float accel[3] = {c.AccelX, c.AccelY, c.AccelZ};

    BodyLoad b;
    for (std::size_t k = 0; k < 3; ++k) {
        b.Intensity.Start[k] = w * a1 * accel[k] * bf;
        b.Intensity.End[k] = w * a2 * accel[k] * bf;
    }
    // The bend factor is left out here, so a bend still counts in the mass line although its
    // intensity is zero. With areas 2 and 4, w = 10 and AccelY = -1, a straight piece gets Y
    // intensities -20 and -40 and a mass line of 30.
    b.MassLine = (a1 + a2) * w / 2.0f * std::fabs(c.AccelY);

    // The code's lines, those as given and those projected.
    const float propGiven[3] = {c.PropUDL(g1, 0), c.PropUDL(g1, 1), c.PropUDL(g1, 2)};
    AddUniform(b.Intensity, b.MassLine, 1, propGiven, pf);
    const float propProjected[3] = {c.PropUDL(g1, 3), c.PropUDL(g1, 4), c.PropUDL(g1, 5)};
    AddUniform(b.Intensity, b.MassLine, 3, propProjected, pf);
    // The element's own lines, those as given and those projected.
    const float given[3] = {c.ElemUDL(e, 0), c.ElemUDL(e, 1), c.ElemUDL(e, 2)};
    AddUniform(b.Intensity, b.MassLine, 1, given, pf);
    const float projected[3] = {c.ElemUDL(e, 3), c.ElemUDL(e, 4), c.ElemUDL(e, 5)};
    AddUniform(b.Intensity, b.MassLine, 3, projected, pf);
    return b;
}

GlobalPiece EntryIntensities(int code, const std::array<float, 6>& v, const ProjectionFactors& pf)
{
    GlobalPiece g;
    const float f[3] = {code == 3 ? pf.X : 1.0f, code == 3 ? pf.Y : 1.0f, code == 3 ? pf.Z : 1.0f};
    for (std::size_t k = 0; k < 3; ++k) {
        // Start and end values alternate in v, so axis k reads slots 2k and 2k + 1; Y takes v[2]
        // and v[3].
        g.Start[k] = v[2 * k] * f[k];
        g.End[k] = v[2 * k + 1] * f[k];
    }
    return g;
}

// The mean is signed until the end: -4 and 4 give 0. Intensities 4 and 8 from 2 to 5 on a length
// of 10 give 6 x 3 / 10 = 1.8.
float EntryMassLine(const GlobalPiece& g, float start, float end, float L)
{
    return std::fabs((g.Start[1] + g.End[1]) / 2.0f * (end - start) / L);
}

void IntensitiesToLocal(MemberWork& w, const GlobalPiece& g)
{
    for (std::size_t i = 0; i < 3; ++i) {
        double si = 0, ei = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // Each row of MemberRot gives one member axis in global components; the sums run in
            // double and are rounded once.
            si += double(w.MemberRot[i][j]) * g.Start[j];
            ei += double(w.MemberRot[i][j]) * g.End[j];
        }
        w.StartIntensity[i] += float(si);
        w.EndIntensity[i] += float(ei);
    }
}

// For codes 0 to 3 statics requires c1 + c2 = 1 and s x L + k1 + k2 = 1, a useful check after any
// edit. Coefficients of a pinned end's moment keep their default 0.
std::optional<PointLoadCoefficients> PointLoadCoefficientsOf(int r, float aSingle, float LSingle)
{
    const double a = aSingle, L = LSingle;
    const double b = L - a;
    const double L2 = L * L, L3 = L2 * L;
    PointLoadCoefficients k;
    switch (r) {
        case 0:
            // At midspan of L = 10 this gives c1 = c2 = 0.5, m1 = m2 = 1.25, s = 0.15 and k1 = k2
            // = -0.25.
            k.c1 = float(b * b * (2 * a + L) / L3);
            k.m1 = float(a * b * b / L2);
            k.c2 = float(a * a * (3 * L - 2 * a) / L3);
            k.m2 = float(a * a * b / L2);
            k.s = float(6 * a * b / L3);
            k.k1 = float((3 * a * a + L2 - 4 * a * L) / L2);
            k.k2 = float((3 * a * a - 2 * a * L) / L2);
            break;
        case 1:
            k.c1 = float(b * b * (2 * L + a) / (2 * L3));
            k.c2 = float(a * (3 * L2 - a * a) / (2 * L3));
            k.m2 = float(a * (L2 - a * a) / (2 * L2));
            k.s = float(3 * (L2 - a * a) / (2 * L3));
            k.k2 = float((3 * a * a - L2) / (2 * L2));
            break;
        case 2:
            // Mirror image of case 1, with b in place of a and the ends exchanged.
            k.c1 = float(b * (3 * L2 - b * b) / (2 * L3));
            k.m1 = float(b * (L2 - b * b) / (2 * L2));
            k.c2 = float(a * a * (2 * L + b) / (2 * L3));
            k.s = float(3 * (L2 - b * b) / (2 * L3));
            k.k1 = float((3 * b * b - L2) / (2 * L2));
            break;
        case 3:
            k.c1 = float(b / L);
            k.c2 = float(a / L);
            k.s = float(1 / L);
            break;
        default:
            return std::nullopt;
    }
    return k;
}

std::optional<Six> PointLoadToLocal(const Mat6& memberRot, int code, const Six& value)
{
    if (code == 2) {
        return value;
    }
    if (code != 1) {
        return std::nullopt;
    }
    Six p{};
    for (std::size_t i = 0; i < 6; ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < 6; ++j) {
            sum += double(memberRot[i][j]) * value[j];
        }
        p[i] = float(sum);
    }
    return p;
}

void PointLoadEndForces(MemberWork& w, const Six& P, float a, int releaseZ, int releaseY)
{
    const double L = w.Member.Length;
    const float toEnd1 = float((L - a) / L);
    const float toEnd2 = float(a / L);
    w.EndLoad1[kFx] += toEnd1 * P[kFx];
    w.EndLoad2[kFx] += toEnd2 * P[kFx];
    w.EndLoad1[kMx] += toEnd1 * P[kMx];
    w.EndLoad2[kMx] += toEnd2 * P[kMx];

    // A release code without coefficients gives no bending end loads.
    if (const auto k = PointLoadCoefficientsOf(releaseZ, a, float(L))) {
        w.EndLoad1[kFy] += k->c1 * P[kFy];
        w.EndLoad1[kMz] += k->m1 * P[kFy];
        w.EndLoad2[kFy] += k->c2 * P[kFy];
        w.EndLoad2[kMz] -= k->m2 * P[kFy];
        w.EndLoad1[kFy] -= k->s * P[kMz];
        w.EndLoad2[kFy] += k->s * P[kMz];
        w.EndLoad1[kMz] += k->k1 * P[kMz];
        w.EndLoad2[kMz] += k->k2 * P[kMz];
    }
    // Signs of the force-moment cross terms are opposite to the x-y plane, because a positive
    // moment about y turns z towards x.
    if (const auto k = PointLoadCoefficientsOf(releaseY, a, float(L))) {
        w.EndLoad1[kFz] += k->c1 * P[kFz];
        w.EndLoad1[kMy] -= k->m1 * P[kFz];
        w.EndLoad2[kFz] += k->c2 * P[kFz];
        w.EndLoad2[kMy] += k->m2 * P[kFz];
        w.EndLoad1[kFz] += k->s * P[kMy];
        w.EndLoad2[kFz] -= k->s * P[kMy];
        w.EndLoad1[kMy] += k->k1 * P[kMy];
        w.EndLoad2[kMy] += k->k2 * P[kMy];
    }
}

float BendWeight(float area, float density, float L, float pipeWeightFactor, float radius)
{
    // Written as negated comparisons so that a NaN length or radius also returns 0.
    if (!(L > 0.0f) || !(radius > 0.0f)) {
        return 0.0f;
    }
    const float chordWeight = area * density * L * pipeWeightFactor;
    const float x = L / 2.0f / radius;
    double theta;
    if (double(x) * x < 1.0) {
        // Twice the arcsine of x, the angle the chord subtends. A chord equal to the radius gives
        // x = 0.5 and theta = pi / 3, so the arc is about 1.047 times the chord.
        theta = 2.0 * std::atan(x / std::sqrt(1.0 - double(x) * x));
    } else if (x <= 1.0f + 1e-5f) {
        theta = 3.141592654;  // a half circle: the chord is the diameter
    } else {
        return 0.0f;  // a radius shorter than half the chord makes no bend
    }
    // Dividing by L turns the chord's weight into weight per length, which the arc length radius x
    // theta then multiplies.
    return float(double(chordWeight) * radius * theta / L);
}

}  // namespace prep
