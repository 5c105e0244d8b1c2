#include "solver/elements/beam.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "solver/elements/element_frame.h"

namespace solver {

namespace {

// The stiff end connection, 1e12 held in single precision, and the shear
// rigidity 1e30 likewise: the member is joined to its nodes by rotational
// springs of stiffness k and deforms in shear with rigidity G.
constexpr double kConnection = 999999995904.0;
constexpr double kShearRigidity = 1.0000000150474662e+30;
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

using Matrix12 = std::array<std::array<double, 12>, 12>;  // [row][column], 0-based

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

// Sets entry (i, j) and its mirror (1-based).
void Set(Matrix12& k, int i, int j, double v)
{
    k[i - 1][j - 1] = v;
    k[j - 1][i - 1] = v;
}

// Adds to entry (i, j) and, off the diagonal, to its mirror (1-based).
void Add(Matrix12& k, int i, int j, double v)
{
    k[i - 1][j - 1] += v;
    if (i != j) {
        k[j - 1][i - 1] += v;
    }
}

// K := E K E^T with E the identity plus the offset terms of both ends, so
// that the flexible end moves as u_end = u_node + d x theta_node.
void ApplyOffsets(Matrix12& k, const std::array<float, 3>& d1, const std::array<float, 3>& d2)
{
    Matrix12 e{};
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
    Matrix12 ket{};  // K E^T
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

void WriteMemberForce(ElementState& s, std::int32_t element, double axial)
{
    std::vector<std::uint8_t> rec;
    common::RecordWriter w(rec);
    w.F64(-axial).F64(-axial).F64(-axial);
    s.RAF->Write(element, rec);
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
    const std::int16_t offsetCode = xe1.Integer(22);
    const std::int16_t kind = xe2.Integer(2);
    float ea = xe2.Single(4);
    const float eiy = xe2.Single(8);
    const float eiz = xe2.Single(12);
    const float gj = xe2.Single(16);
    const std::int32_t element = s.ELORD(p, 2);

    // 1. Axes.
    const std::array<std::array<float, 3>, 3> r = BeamRotation(xe1);

    // 2. End displacements of the previous pass.
    std::array<double, 6> u1{};
    std::array<double, 6> u2{};
    if (ITER > 1) {
        u1 = PreviousDisplacements(s, std::abs(s.ELNODE(p, 1)));
        u2 = PreviousDisplacements(s, std::abs(s.ELNODE(p, 2)));
    }

    // 3. Elongation, and the axial stiffness a slack member loses for the pass.
    double delta = 0.0;
    if (TCONLY != 0 || PDELTA != 0) {
        double along2 = 0.0;
        double along1 = 0.0;
        for (int k = 0; k < 3; ++k) {
            along2 += double(r[0][k]) * u2[k];
            along1 += double(r[0][k]) * u1[k];
        }
        delta = along2 - along1;
        if (TCONLY != 0 && ((kind == 11 && delta < 0.0) || (kind == 10 && delta > 0.0))) {
            ea = 0.0f;
        }
    }

    // 4 and 5. Local stiffness.
    Matrix12 k{};
    const double axial = double(ea / len);
    const double torsion = double(gj / len);
    Set(k, 1, 1, axial);
    Set(k, 7, 7, axial);
    Set(k, 1, 7, -axial);
    Set(k, 4, 4, torsion);
    Set(k, 10, 10, torsion);
    Set(k, 4, 10, -torsion);
    const BendingTerms z = Bending(eiz, len);  // local x-y plane
    Set(k, 2, 2, z.tt);
    Set(k, 8, 8, z.tt);
    Set(k, 2, 8, -z.tt);
    Set(k, 2, 6, z.tr);
    Set(k, 2, 12, z.tr);
    Set(k, 6, 8, -z.tr);
    Set(k, 8, 12, -z.tr);
    Set(k, 6, 6, z.rr);
    Set(k, 12, 12, z.rr);
    Set(k, 6, 12, z.ro);
    const BendingTerms y = Bending(eiy, len);  // local x-z plane
    Set(k, 3, 3, y.tt);
    Set(k, 9, 9, y.tt);
    Set(k, 3, 9, -y.tt);
    Set(k, 3, 5, -y.tr);
    Set(k, 3, 11, -y.tr);
    Set(k, 5, 9, y.tr);
    Set(k, 9, 11, y.tr);
    Set(k, 5, 5, y.rr);
    Set(k, 11, 11, y.rr);
    Set(k, 5, 11, y.ro);

    // 6. Geometric stiffness of the axial force N (positive in tension).
    if (PDELTA != 0) {
        double n = delta * double(ea) / double(len);
        if (ITER > 1) {
            n = n - double(ea * s.ELCASV(element, 3));
        }
        if (s.IFORCE == 1 && s.RAF != nullptr) {
            WriteMemberForce(s, element, n);
        }
        const double q = n / double(len);
        const double nl = n * double(len);
        for (int i : {2, 3, 8, 9}) {
            Add(k, i, i, 6.0 * q / 5.0);
        }
        Add(k, 2, 8, -6.0 * q / 5.0);
        Add(k, 3, 9, -6.0 * q / 5.0);
        for (auto [i, j] : {std::pair{2, 6}, {2, 12}, {5, 9}, {9, 11}}) {
            Add(k, i, j, n / 10.0);
        }
        for (auto [i, j] : {std::pair{3, 5}, {3, 11}, {6, 8}, {8, 12}}) {
            Add(k, i, j, -n / 10.0);
        }
        for (int i : {5, 6, 11, 12}) {
            Add(k, i, i, 2.0 * nl / 15.0);
        }
        Add(k, 5, 11, -nl / 30.0);
        Add(k, 6, 12, -nl / 30.0);
    }

    // 7. Rigid end offsets.
    if (offsetCode != 0) {
        ApplyOffsets(k, {xe1.Single(24), xe1.Single(28), xe1.Single(32)},
                     {xe1.Single(36), xe1.Single(40), xe1.Single(44)});
    }

    // 8. ESTIF = T^T K T, T holding R on its four diagonal blocks: K T first,
    // then T^T times that, block by block (the products skip only zeros).
    Matrix12 kt{};
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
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
            s.ESTIF(i + 1, j + 1) = sum;
        }
    }

    // 9. Soft springs.
    SoftSpringDiagonals(s, 12);
}

}  // namespace solver
