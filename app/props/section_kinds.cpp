/*
 * Computes section properties from a library record whose values sit in numbered slots, then
 * rescales them to the units of the model. LayoutOf tells the reader which slots a kind fills,
 * DeriveSection works on those slots as if the library were metric, and ConvertSection corrects
 * the result once for inch libraries and inch models. The two steps must run in that order and
 * with the same kind letter, because some conversion factors undo scales used in the derivation.
 * Failures inside Derive travel as an exception that DeriveSection turns into nullopt.
 */
#include "app/props/section_kinds.h"

#include <cmath>

namespace props {

namespace {

// Entry {'I', 2, 12} fills p[2] to p[13], and {'1', 1, 15} fills p[1] to p[15]. The numbers go
// with the slots that Derive reads: kind A, for one, ends at p[9], which holds its area. A changed
// run needs the formulas changed with it.
constexpr SectionLayout kLayouts[] = {
    {'I', 2, 12}, {'C', 2, 13}, {'B', 2, 10}, {'T', 2, 13}, {'A', 2, 8},
    {'L', 2, 12}, {'R', 2, 8},  {'1', 1, 15}, {'2', 1, 15}, {'D', 2, 13},
};

// Thrown by the derivation code and caught in DeriveSection, so it does not leave this file.
struct Fail {
    std::string why;
};

double TMax(double p4, double p5)
{
    return p4 >= p5 ? p4 : p5;
}
double TMin(double p4, double p5)
{
    return p4 >= p5 ? p5 : p4;
}

// J / t_max / 0.001, refusing a zero thickness.
float TorsionOverThickness(float j, double p4, double p5)
{
    const double t = TMax(p4, p5);
    // The larger of the two is tested, so one zero beside a positive thickness still gives a
    // result.
    if (t == 0.0) {
        throw Fail{"a zero thickness"};
    }
    // The thickness is in millimetres and j in metres to the fourth, hence the 0.001: j = 1e-6
    // with t = 10 gives 1e-4 cubic metres.
    return float(double(j) / t / 0.001);
}

void SetPoint(SectionValues& v, int k, double y, double z)
{
    v.ptY[k] = float(y);
    v.ptZ[k] = float(z);
}

// Points of every kind but L are given in library millimetres and scaled here.
void ScalePoints(SectionValues& v)
{
    // To be run once, after the last SetPoint of a kind; a second run would shrink the points a
    // thousandfold again. Index 0 is unused.
    for (int k = 1; k <= 4; ++k) {
        v.ptY[k] = float(double(v.ptY[k]) * 0.001);
        v.ptZ[k] = float(double(v.ptZ[k]) * 0.001);
    }
}

SectionValues Derive(char letter, const SectionSlots& s, double c)
{
    double p[16];
    for (int i = 0; i < 16; ++i) {
        // Widening the slots first makes the products below run in double; only the finished
        // values are narrowed to float.
        p[i] = s[i];
    }
    SectionValues v;
    switch (letter) {
        case 'I':
        case 'C':
        case 'T':
        case 'D': {
            // The factors bring square, cubic and fourth-power centimetres to metres: an area of
            // 50 becomes 0.005. Products of two millimetre lengths take 1e-6 instead.
            v.area = float(p[12] * 0.0001);
            v.iz = float(p[7] * 1e-8);
            v.iy = float(p[8] * 1e-8);
            v.modY = float(p[9] * 1e-6);
            v.modZ = float(p[10] * 1e-6);
            v.j = float(p[11] * 1e-8);
            // Kind D counts the p[4] by p[2] part twice, and kind T counts the p[5] by p[3] part
            // once where the other three count it twice. With p[4] = 6 and p[2] = 200 this gives
            // 0.0012, or 0.0024 for D.
            v.shearY = float((letter == 'D' ? 2.0 : 1.0) * p[4] * p[2] * 1e-6);
            v.shearZ = float((letter == 'T' ? 1.0 : 2.0) * p[5] * p[3] * 1e-6);
            v.torsionStressMod = TorsionOverThickness(v.j, p[4], p[5]);
            if (letter == 'I') {
                v.type = 4;
            }
            const double e = c * p[14];
            switch (letter) {
                case 'I':
                    SetPoint(v, 1, p[2] / 2, p[3] / 2);
                    SetPoint(v, 2, -p[2] / 2, p[3] / 2);
                    SetPoint(v, 3, -p[2] / 2, -p[3] / 2);
                    SetPoint(v, 4, p[2] / 2, -p[3] / 2);
                    break;
                case 'C':
                    SetPoint(v, 1, p[2] / 2, p[3] - e);
                    SetPoint(v, 2, -p[2] / 2, p[3] - e);
                    SetPoint(v, 3, -p[2] / 2, -e);
                    SetPoint(v, 4, p[2] / 2, -e);
                    break;
                case 'T':
                    // With e = 25, p[2] = 100 and p[3] = 200 the points are (25, 100), (-75, 0)
                    // and (25, -100) before scaling. The section has three outer points, so the
                    // fourth is put at the origin.
                    SetPoint(v, 1, e, p[3] / 2);
                    SetPoint(v, 2, -(p[2] - e), 0);
                    SetPoint(v, 3, e, -p[3] / 2);
                    SetPoint(v, 4, 0, 0);
                    break;
                default:  // D
                    SetPoint(v, 1, e, 0.5 * p[6] + p[3]);
                    SetPoint(v, 2, -(p[2] - e), 0);
                    SetPoint(v, 3, e, -(0.5 * p[6] + p[3]));
                    SetPoint(v, 4, 0, 0);
                    break;
            }
            ScalePoints(v);
            break;
        }
        case '1':
        case '2': {
            v.area = float(p[12] * 0.0001);
            v.iz = float(p[7] * 1e-8);
            v.iy = float(p[8] * 1e-8);
            v.modY = float(p[9] * 1e-6);
            v.modZ = float(p[10] * 1e-6);
            v.j = float(p[11] * 1e-8);
            // The depth p[1] loses the thicknesses p[5] and p[6] before it is multiplied by p[4]:
            // 300 less 10 and 10, times 8, is 2240, stored as 0.00224.
            v.shearY = float((p[1] - p[5] - p[6]) * p[4] * 1e-6);
            v.shearZ = float((p[6] * p[3] + p[5] * p[2]) * 1e-6);
            v.torsionStressMod = TorsionOverThickness(v.j, p[4], p[5]);
            v.type = 4;
            // Here g is e less half the difference of p[2] and p[4]. With p[2] = 100, p[4] = 10
            // and e = 50 it is 5, so points 2 and 3 of kind 1 lie at p[3] - 5 and -5.
            const double e = c * p[14], f = c * p[15], g = c * p[14] - p[2] / 2 + p[4] / 2;
            if (letter == '1') {
                SetPoint(v, 1, f, p[2] - e);
                SetPoint(v, 2, -(p[1] - f), p[3] - g);
                SetPoint(v, 3, -(p[1] - f), -g);
                SetPoint(v, 4, f, -e);
            } else {
                SetPoint(v, 1, f, p[2] / 2);
                SetPoint(v, 2, -(p[1] - f), p[3] / 2);
                SetPoint(v, 3, -(p[1] - f), -p[3] / 2);
                SetPoint(v, 4, f, -p[2] / 2);
            }
            ScalePoints(v);
            break;
        }
        case 'B':
            v.area = float(p[11] * 0.0001);
            v.j = float(p[10] * 1e-8);
            v.iz = float(p[6] * 1e-8);
            v.iy = float(p[7] * 1e-8);
            v.modY = float(p[8] * 1e-6);
            v.modZ = float(p[9] * 1e-6);
            v.shearY = float(p[4] * p[2] * 2e-6);
            v.shearZ = float(p[5] * p[3] * 2e-6);
            // Twice the area inside the wall's middle line times the thinner wall: a box of 100 by
            // 100 with walls of 5 gives 2 x 95 x 95 x 5 x 1e-9 = 9.025e-5. Nothing is divided, so
            // a zero thickness gives 0 and no failure.
            v.torsionStressMod = float((p[2] - p[5]) * 2 * (p[3] - p[4]) * 1e-9 * TMin(p[4], p[5]));
            SetPoint(v, 1, p[2] / 2, p[3] / 2);
            SetPoint(v, 2, -p[2] / 2, p[3] / 2);
            SetPoint(v, 3, -p[2] / 2, -p[3] / 2);
            SetPoint(v, 4, p[2] / 2, -p[3] / 2);
            ScalePoints(v);
            break;
        case 'R': {
            // Half the longer and half the shorter side, so the torsion formula gives the same
            // result whichever way round the record lists them.
            const double a = (p[2] > p[3] ? p[2] : p[3]) / 2, b = (p[2] > p[3] ? p[3] : p[2]) / 2;
            v.area = float(p[9] * 0.0001);
            v.j = float(p[8] * 1e-8);
            v.iz = float(p[4] * 1e-8);
            v.iy = float(p[5] * 1e-8);
            v.modY = float(p[6] * 1e-6);
            v.modZ = float(p[7] * 1e-6);
            v.shearY = v.shearZ = float(p[3] * p[2] * 7.5e-7);
            if (3 * a + 1.8 * b == 0.0) {
                throw Fail{"a bar of zero size"};
            }
            // Sides of 100 and 50 give a = 50 and b = 25, so 12500000 / 195 x 1e-9, about 6.41e-5.
            v.torsionStressMod = float(8 * a * a * b * b / (3 * a + 1.8 * b) * 1e-9);
            SetPoint(v, 1, p[2] / 2, p[3] / 2);
            SetPoint(v, 2, -p[2] / 2, p[3] / 2);
            SetPoint(v, 3, -p[2] / 2, -p[3] / 2);
            SetPoint(v, 4, p[2] / 2, -p[3] / 2);
            ScalePoints(v);
            break;
        }
        case 'A':
            v.area = float(p[9] * 0.0001);
            // These are set to a tiny non-zero figure rather than taken from the record. Shear
            // areas, section moduli and the torsional stress modulus of this kind stay at 0.
            v.iz = v.iy = v.j = 1e-20f;
            // The three points are the leg ends and the corner, a quarter of each leg away from
            // the origin: p[3] = 80 puts them at 60 and -20.
            SetPoint(v, 1, -0.25 * p[2], 0.75 * p[3]);
            SetPoint(v, 2, -0.25 * p[2], -0.25 * p[3]);
            SetPoint(v, 3, 0.75 * p[2], -0.25 * p[3]);
            SetPoint(v, 4, 0, 0);
            ScalePoints(v);
            break;
        case 'L': {
            v.area = float(p[6] * 0.0001);
            v.iz = float(p[9] * 1e-8);
            v.iy = float(p[10] * 1e-8);
            const double ey = c * p[8], ez = c * p[7];
            double y[4] = {-ey, -ey, p[2] - ey, 0}, z[4] = {p[3] - ez, -ez, -ez, 0};
            // The principal axes: the record's radius of gyration (cm, or
            // inches) against the one of its own area and second moment.
            if (v.area == 0.0f || v.iz == 0.0f) {
                throw Fail{"a zero area or second moment in the angle's axis test"};
            }
            // The 100 cancels the metric scale of the root of iz over area, so r comes out in the
            // library's own unit, centimetres or inches, and can be set against p[11] directly.
            const double r = 100.0 * std::sqrt(double(v.iz) / double(v.area));
            // The points are turned only when the two radii agree within a tenth of a percent;
            // otherwise they stay parallel to the legs. The slot p[13] holds the tangent of the
            // angle, not the angle.
            if (std::fabs(p[11] - r) / r < 0.001) {
                const double alpha = std::atan(p[13]);
                for (int k = 0; k < 3; ++k) {
                    // Both new coordinates need the old pair, so neither array is written until z2
                    // and y2 are known.
                    const double z2 = z[k] * std::cos(alpha) + y[k] * std::sin(alpha);
                    const double y2 = y[k] * std::cos(alpha) - z[k] * std::sin(alpha);
                    y[k] = y2;
                    z[k] = z2;
                }
            }
            // Each leg counts as a strip of length times thickness cubed over 3, and the second
            // strip is shortened by p[4] so that the corner is not counted twice. Legs of 100 with
            // thickness 10 give (33333 + 30000) x 1e-12, about 6.33e-8.
            v.j = float((p[4] * p[4] * p[4] * p[2] / 3 + p[5] * p[5] * p[5] * (p[3] - p[4]) / 3) * 1e-12);
            for (int k = 0; k < 3; ++k) {
                SetPoint(v, k + 1, y[k] * 0.001, z[k] * 0.001);
            }
            SetPoint(v, 4, 0, 0);
            v.shearY = float(p[4] * p[2] * 1e-6);
            v.shearZ = float(p[5] * p[3] * 1e-6);
            v.torsionStressMod = TorsionOverThickness(v.j, p[4], p[5]);
            break;
        }
        default:
            throw Fail{"an unknown section kind"};
    }
    return v;
}

}  // namespace

const SectionLayout* LayoutOf(char letter)
{
    for (const SectionLayout& l : kLayouts) {
        if (l.letter == letter) {
            return &l;
        }
    }
    return nullptr;
}

std::optional<SectionValues> DeriveSection(char letter, const SectionSlots& p, double c, std::string* why)
{
    try {
        // On success why is left untouched, so it has a meaning only when nullopt is returned.
        return Derive(letter, p, c);
    } catch (const Fail& f) {
        if (why != nullptr) {
            *why = f.why;
        }
        return std::nullopt;
    }
}

void ConvertSection(SectionValues& v, char letter, bool inchLibrary, bool inchModel)
{
    double area = 1, shear = 1, second = 1, modulus = 1, tsm = 1, point = 1;
    if (inchModel && inchLibrary) {
        // Derive scaled inch figures as if they were metric, and these factors take that back: 10
        // square inches were stored as 0.001 and become 10 again. With a metric library and a
        // metric model the factors stay 1.
        area = 10000;
        shear = 1000000;
        second = 100000000;
        modulus = 1000000;
        tsm = 100000;
        point = 1000;
    } else if (inchModel) {
        area = shear = 1 / 0.00064516;
        second = 1 / 4.162314256e-7;
        modulus = tsm = 1 / 0.000016387064;
        point = 1 / 0.0254;
    } else if (inchLibrary) {
        // First back to inches, then to metres: 10 square inches, stored as 0.001, become
        // 0.0064516.
        area = 10000 * 0.00064516;
        shear = 1000000 * 0.00064516;
        second = 100000000 * 4.162314256e-7;
        modulus = 1000000 * 0.000016387064;
        tsm = 1000000 * 1.6387064e-6;
        point = 1000 * 0.0254;
    }
    double jExtra = 1;
    if (inchLibrary) {
        if (letter == 'B' || letter == 'R' || letter == 'L') {
            // The common factor of 100000 undoes the 1e-5 that comes from 1e-8 divided by 0.001.
            // These three kinds carry 1e-9 instead and so need a further 10000.
            tsm *= 10000;
        }
        if (letter == 'L') {
            // The torsion constant of L was worked out with 1e-12 where the other kinds read
            // theirs with 1e-8, so the same 10000 is missing.
            jExtra = 10000;
        }
    }
    auto scale = [](float& x, double f) { x = float(double(x) * f); };
    scale(v.area, area);
    scale(v.shearY, shear);
    scale(v.shearZ, shear);
    scale(v.iz, second);
    scale(v.iy, second);
    scale(v.j, second * jExtra);
    scale(v.modY, modulus);
    scale(v.modZ, modulus);
    scale(v.torsionStressMod, tsm);
    for (int k = 1; k <= 4; ++k) {
        scale(v.ptY[k], point);
        scale(v.ptZ[k], point);
    }
}

}  // namespace props
