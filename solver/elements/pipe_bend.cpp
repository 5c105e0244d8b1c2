#include "solver/elements/pipe_bend.h"

#include <cmath>
#include <cstdlib>

#include "common/text.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/element_stop.h"

namespace solver {

namespace {

// The shear rigidity of a bend without shear deformation (1e30 held in single
// precision), the length below which a geometric vector counts as zero and
// the smallest pivot the inversion accepts.
constexpr double kBendRigidShear = 1.0000000150474662e30;
constexpr double kTiny = 1e-8;
constexpr double kSmallPivot = 1e-20;

using Matrix6 = std::array<std::array<double, 6>, 6>;
using Matrix12 = std::array<std::array<double, 12>, 12>;
using Vector6 = std::array<double, 6>;

Vector3 Minus(const Vector3& a, const Vector3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Norm(const Vector3& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

Vector3 Scaled(const Vector3& a, double f)
{
    return {a[0] * f, a[1] * f, a[2] * f};
}

double Dot(const Vector3& a, const Vector3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The bend's failures end the run without a pause.
[[noreturn]] void Stop(const ElementState& s, const char* message)
{
    StopElement(s, {ConsoleRecord(message)}, "");
}

// The section compliances of the bend per unit arc length, with the radius.
struct Section {
    double R = 0;
    double EA = 0;
    double EIo = 0;  // bending out of the bend plane
    double EIi = 0;  // bending in the bend plane
    double GAs = 0;  // shear, either direction (1e30 when none is given)
    double nu = 0;
};

// The flexibility of end 2 with end 1 clamped, in the end-1 frame: the
// unit-load integrals over the arc of the axial, shear, torsion and the two
// bending energies.
Matrix6 Flexibility(const Section& q, double alpha)
{
    const double S = std::sin(alpha);
    const double C = std::cos(alpha);
    const double S2 = std::sin(2.0 * alpha);
    const double C2 = std::cos(2.0 * alpha);
    const double R = q.R;
    const double a = R / q.EA;
    const double sh = R / q.GAs;
    const double bi = R / q.EIi;
    const double bo = R / q.EIo;
    const double g = (1.0 + q.nu) * R / q.EIi;
    Matrix6 f{};
    auto set = [&f](int i, int j, double v) {
        f[std::size_t(i - 1)][std::size_t(j - 1)] = v;
        f[std::size_t(j - 1)][std::size_t(i - 1)] = v;
    };
    set(1, 1,
        a * (2.0 * alpha + S2) / 4.0 + sh * (2.0 * alpha - S2) / 4.0 +
            bi * R * R * ((2.0 + C2) * 2.0 * alpha - 3.0 * S2) / 4.0);
    set(1, 2, (a - sh) * S * S / 2.0 + bi * R * R * (1.0 - 4.0 * C + 3.0 * C2 + 2.0 * alpha * S2) / 4.0);
    set(2, 2,
        a * (2.0 * alpha - S2) / 4.0 + sh * (2.0 * alpha + S2) / 4.0 +
            bi * R * R * (3.0 * S2 - 8.0 * S + (2.0 - C2) * 2.0 * alpha) / 4.0);
    set(1, 6, -bi * R * (S - alpha * C));
    set(2, 6, bi * R * (alpha * S - (1.0 - C)));
    set(6, 6, alpha * bi);
    set(3, 3,
        g * R * R * (S2 - 8.0 * S + 6.0 * alpha) / 4.0 + bo * R * R * (2.0 * alpha - S2) / 4.0 + alpha * sh);
    set(3, 4, (g + bo) * R * (S - alpha * C) / 2.0);
    set(3, 5, R * (g * (2.0 - 2.0 * C - alpha * S) - bo * alpha * S) / 2.0);
    set(4, 4, g * (2.0 * alpha + S2) / 4.0 + bo * (2.0 * alpha - S2) / 4.0);
    set(4, 5, (g - bo) * (1.0 - C2) / 4.0);
    set(5, 5, g * (2.0 * alpha - S2) / 4.0 + bo * (2.0 * alpha + S2) / 4.0);
    return f;
}

// The end transfer: the end-1 forces in equilibrium with end-2 forces f2 on
// the unloaded arc are H f2.
Matrix6 Transfer(double R, double alpha)
{
    const double S = std::sin(alpha);
    const double C = std::cos(alpha);
    Matrix6 h{};
    for (int i = 0; i < 6; ++i) {
        h[std::size_t(i)][std::size_t(i)] = -1.0;
    }
    h[3][2] = -R * (1.0 - C);
    h[4][2] = R * S;
    h[5][0] = R * (1.0 - C);
    h[5][1] = -R * S;
    return h;
}

// Free displacements of end 2 of the arc clamped at end 1 (end-1 frame) under
// the distributed load q = (qx, qy, qz) per unit arc length and the free
// axial strain eps.
Vector6 FreeDisplacements(const Section& sec, double alpha, const Vector3& q, double eps)
{
    const double S = std::sin(alpha);
    const double C = std::cos(alpha);
    const double S2 = std::sin(2.0 * alpha);
    const double C2 = std::cos(2.0 * alpha);
    const double R = sec.R;
    const double R2 = R * R;
    const double R3 = R2 * R;
    const double R4 = R2 * R2;
    const double a2 = alpha * alpha;
    const double EA = sec.EA;
    const double GA = sec.GAs;
    const double EIi = sec.EIi;
    const double EIo = sec.EIo;
    const double nu = sec.nu;
    Vector6 d{};
    // Kind 1: unit qx.
    const double d11 = (R2 / 8.0) * ((2.0 * a2 + 1.0 - C2) / EA + (2.0 * a2 - 1.0 + C2) / GA +
                                     R2 * (7.0 - 16.0 * C + 9.0 * C2 + 4.0 * alpha * S2 + 2.0 * a2) / EIi);
    const double d21 = (R2 / 8.0) * ((2.0 * alpha - S2) * (1.0 / EA - 1.0 / GA) +
                                     R2 * ((10.0 - 4.0 * C2) * alpha + 9.0 * S2 - 24.0 * S) / EIi);
    const double d61 = -R3 * (2.0 - 2.0 * C - alpha * S) / EIi;
    // Kind 2: unit qy.
    const double d12 = (R2 / 8.0) * ((2.0 * alpha - S2) * (1.0 / EA - 1.0 / GA) +
                                     R2 * (9.0 * S2 - (6.0 + 8.0 * C + 4.0 * C2) * alpha) / EIi);
    const double d22 =
        (R2 / 8.0) * ((2.0 * a2 - 1.0 + C2) / EA + (2.0 * a2 + 1.0 - C2) / GA +
                      R2 * (1.0 - 9.0 * C2 - 4.0 * alpha * S2 + 8.0 * C - 8.0 * alpha * S + 2.0 * a2) / EIi);
    const double d62 = R3 * (2.0 * S - alpha - alpha * C) / EIi;
    // Kind 3: unit qz.
    const double d33 = (1.0 + nu) * R4 * (2.0 * a2 - 4.0 * alpha * S + 1.0 - C2) / (4.0 * EIi) +
                       R4 * (3.0 - 4.0 * C + C2) / (4.0 * EIo) + a2 * R2 / (2.0 * GA);
    const double d43 = R3 * (2.0 - 2.0 * C - alpha * S) * ((1.0 + nu) / EIi + 1.0 / EIo) / 2.0;
    const double d53 =
        (1.0 + nu) * R3 * ((2.0 + C) * alpha - 3.0 * S) / (2.0 * EIi) - R3 * (S - alpha * C) / (2.0 * EIo);
    d[0] = d11 * q[0] + d12 * q[1] + eps * R * S;
    d[1] = d21 * q[0] + d22 * q[1] + eps * R * (1.0 - C);
    d[2] = d33 * q[2];
    d[3] = d43 * q[2];
    d[4] = d53 * q[2];
    d[5] = d61 * q[0] + d62 * q[1];
    return d;
}

// The resultant of the distributed load q on the arc: its force, and its
// moment about end 1 (end-1 frame).
Vector6 LoadResultant(double R, double alpha, const Vector3& q)
{
    const double S = std::sin(alpha);
    const double C = std::cos(alpha);
    return {R * alpha * q[0],          R * alpha * q[1],
            R * alpha * q[2],          R * R * (alpha - S) * q[2],
            -R * R * (1.0 - C) * q[2], -R * R * (alpha - S) * q[0] + R * R * (1.0 - C) * q[1]};
}

Vector3 NodePosition(const ElementState& s, int node)
{
    return {double(s.XYZ(node, 1)), double(s.XYZ(node, 2)), double(s.XYZ(node, 3))};
}

// The strain of the bend's length under internal pressure pin: pin (OD - t)
// (1 - 2 nu) / (4 t E) on a pipe with a bore, none on a solid bar.
double PressureStrain(const ElementState& s, double pin, double od, double t, double nu, double e)
{
    if (pin == 0.0 || !(od - 2.0 * t > 0.0)) {
        return 0.0;
    }
    if (!(t > 0.0) || e == 0.0) {
        Stop(s, "BEND UNDER PRESSURE NEEDS A WALL THICKNESS AND A MODULUS");
    }
    return pin * (od - t) * (1.0 - 2.0 * nu) / (4.0 * t * e);
}

}  // namespace

BendFrame BendAxes(const ElementState& s, int type, double radius, const Vector3& p1, const Vector3& p2,
                   const Vector3& p3)
{
    BendFrame f;
    if (type == 2) {
        const Vector3 a = Minus(p3, p1);
        const double t = Norm(a);
        if (t <= kTiny) {
            Stop(s, "ERROR IN BEND TRANS");
        }
        f.e1 = Scaled(a, 1.0 / t);
        const Vector3 w = Minus(p2, p3);
        if (Norm(w) <= kTiny) {
            Stop(s, "ERROR IN BEND TRANS");
        }
        const Vector3 n = Cross(f.e1, w);
        const double nn = Norm(n);
        if (nn <= kTiny) {
            Stop(s, "ERROR IN BEND TRANS");
        }
        f.e3 = Scaled(n, 1.0 / nn);
        f.e2 = Cross(f.e3, f.e1);
        f.alpha = 2.0 * std::atan(t / radius);
        return f;
    }
    const Vector3 b = Minus(p3, p1);
    const double bn = Norm(b);
    if (bn <= kTiny) {
        Stop(s, "ERROR IN BEND TRANS");
    }
    f.e2 = Scaled(b, 1.0 / bn);
    const Vector3 w = Minus(p3, p2);
    if (Norm(w) <= kTiny) {
        Stop(s, "ERROR IN BEND TRANS");
    }
    const Vector3 n = Cross(f.e2, w);
    const double nn = Norm(n);
    if (nn < kTiny) {
        Stop(s, "ZERO CHORD LENGTH IN BEND");
    }
    f.e3 = Scaled(n, 1.0 / nn);
    const double c = Norm(Minus(p2, p1));
    if (c <= kTiny) {
        Stop(s, "ZERO CHORD LENGTH IN BEND");
    }
    if (c > 2.0 * radius) {
        Stop(s, "BEND CHORD LONGER THAN THE BEND DIAMETER");
    }
    f.e1 = Cross(f.e2, f.e3);
    f.alpha = 2.0 * std::asin(c / (2.0 * radius));
    return f;
}

void InvertInPlace(const ElementState& s, double* a, int n, int lda)
{
    auto at = [a, lda](int i, int j) -> double& {
        return a[std::size_t(i - 1) + std::size_t(j - 1) * std::size_t(lda)];
    };
    for (int k = 1; k <= n; ++k) {
        const double q = at(k, k);
        if (std::fabs(q) <= kSmallPivot || !std::isfinite(q)) {
            StopElement(s,
                        {common::ListDirectedOutput().Double(q).Str(),
                         ConsoleRecord("ERROR INVERTING BEND STIFFNESS MATRIX")},
                        "");
        }
        for (int j = 1; j <= n; ++j) {
            if (j != k) {
                at(k, j) = -at(k, j) / q;
            }
        }
        for (int i = 1; i <= n; ++i) {
            if (i == k) {
                continue;
            }
            for (int j = 1; j <= n; ++j) {
                if (j != k) {
                    at(i, j) = at(i, j) + at(i, k) * at(k, j);
                }
            }
        }
        for (int i = 1; i <= n; ++i) {
            if (i != k) {
                at(i, k) = at(i, k) / q;
            }
        }
        at(k, k) = 1.0 / q;
    }
}

void BENDST(ElementState& s, int mode, int p, const ElementRecord& xe1, const ElementRecord& xe2,
            CaseVector& work)
{
    // The three nodes must be nodes of the model: the third fixes the plane.
    std::array<int, 3> node{};
    for (int i = 0; i < 3; ++i) {
        node[std::size_t(i)] = std::abs(s.ELNODE(p, i + 1));
        if (node[std::size_t(i)] < 1 || node[std::size_t(i)] > s.NNODE ||
            node[std::size_t(i)] > s.XYZ.Rows()) {
            Stop(s, "ERROR IN BEND TRANS");
        }
    }

    Section sec;
    sec.R = double(xe1.Single(24));
    sec.EA = double(xe2.Single(4));
    sec.EIo = double(xe2.Single(8));
    sec.EIi = double(xe2.Single(12));
    const float gas = xe2.Single(24);
    sec.GAs = gas == 0.0f ? kBendRigidShear : double(gas);
    sec.nu = double(xe1.Single(32));
    if (!(sec.R > 0.0 && sec.EA > 0.0 && sec.EIo > 0.0 && sec.EIi > 0.0) || !std::isfinite(sec.R) ||
        !std::isfinite(sec.EA) || !std::isfinite(sec.EIo) || !std::isfinite(sec.EIi)) {
        Stop(s, "BEND RADIUS, EA AND BOTH EI MUST BE ABOVE ZERO");
    }

    const BendFrame fr = BendAxes(s, xe2.Integer(0), sec.R, NodePosition(s, node[0]),
                                  NodePosition(s, node[1]), NodePosition(s, node[2]));
    const double alpha = fr.alpha;
    const double R = sec.R;
    const std::array<Vector3, 3> L{fr.e1, fr.e2, fr.e3};  // rows

    // Stiffness of end 2 with end 1 clamped, and the whole local stiffness.
    Matrix6 kf = Flexibility(sec, alpha);
    {
        std::array<double, 36> col{};
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                col[std::size_t(i + 6 * j)] = kf[std::size_t(i)][std::size_t(j)];
            }
        }
        InvertInPlace(s, col.data(), 6, 6);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                kf[std::size_t(i)][std::size_t(j)] = col[std::size_t(i + 6 * j)];
            }
        }
    }
    const Matrix6 h = Transfer(R, alpha);
    Matrix6 hk{};  // H Kf
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            double sum = 0.0;
            for (int m = 0; m < 6; ++m) {
                sum += h[std::size_t(i)][std::size_t(m)] * kf[std::size_t(m)][std::size_t(j)];
            }
            hk[std::size_t(i)][std::size_t(j)] = sum;
        }
    }
    Matrix12 k{};
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            double hkh = 0.0;  // H Kf H^T
            for (int m = 0; m < 6; ++m) {
                hkh += hk[std::size_t(i)][std::size_t(m)] * h[std::size_t(j)][std::size_t(m)];
            }
            k[std::size_t(i)][std::size_t(j)] = hkh;
            k[std::size_t(i)][std::size_t(j + 6)] = hk[std::size_t(i)][std::size_t(j)];
            k[std::size_t(i + 6)][std::size_t(j)] = hk[std::size_t(j)][std::size_t(i)];
            k[std::size_t(i + 6)][std::size_t(j + 6)] = kf[std::size_t(i)][std::size_t(j)];
        }
    }

    // K Lambda, Lambda holding L on its four diagonal blocks.
    Matrix12 kl{};
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            const int b = j / 3 * 3;
            double sum = 0.0;
            for (int m = 0; m < 3; ++m) {
                sum += k[std::size_t(i)][std::size_t(b + m)] * L[std::size_t(m)][std::size_t(j % 3)];
            }
            kl[std::size_t(i)][std::size_t(j)] = sum;
        }
    }

    if (mode == 2) {
        // Lambda^T K Lambda; the assembly reads the lower triangle.
        for (int j = 0; j < 12; ++j) {
            const int b = j / 3 * 3;
            for (int i = j; i < 12; ++i) {
                // Entry (j, i) of the global matrix, mirrored into (i, j).
                double sum = 0.0;
                for (int m = 0; m < 3; ++m) {
                    sum += L[std::size_t(m)][std::size_t(j % 3)] * kl[std::size_t(b + m)][std::size_t(i)];
                }
                s.ESTIF(i + 1, j + 1) = sum;
            }
        }
        SoftSpringDiagonals(s, 12);
        return;
    }

    // The loads along the arc: the weight under the case acceleration and
    // the free strain of temperature and pressure.
    const double m = double(xe1.Single(40));
    const Vector3 acc{double(work(1)), double(work(2)), double(work(3))};
    const Vector3 q{m * Dot(fr.e1, acc), m * Dot(fr.e2, acc), m * Dot(fr.e3, acc)};
    const double eps =
        double(work(4)) + PressureStrain(s, double(work(5)), double(xe1.Single(28)), double(xe1.Single(36)),
                                         sec.nu, double(xe1.Single(44)));
    const Vector6 d = FreeDisplacements(sec, alpha, q, eps);
    const Vector6 r = LoadResultant(R, alpha, q);
    // Fixed-end forces on the element: f2 holds end 2 in place, f1 = H f2 - r.
    Vector6 f2{};
    Vector6 f1{};
    for (int i = 0; i < 6; ++i) {
        double sum = 0.0;
        for (int j = 0; j < 6; ++j) {
            sum += kf[std::size_t(i)][std::size_t(j)] * d[std::size_t(j)];
        }
        f2[std::size_t(i)] = -sum;
    }
    for (int i = 0; i < 6; ++i) {
        double sum = 0.0;
        for (int j = 0; j < 6; ++j) {
            sum += h[std::size_t(i)][std::size_t(j)] * f2[std::size_t(j)];
        }
        f1[std::size_t(i)] = sum - r[std::size_t(i)];
    }

    if (mode == 1) {
        // The equivalent nodal loads -Y, each triple turned to global axes.
        for (int b = 0; b < 4; ++b) {
            const Vector6& f = b < 2 ? f1 : f2;
            const int o = 3 * (b % 2);
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int i = 0; i < 3; ++i) {
                    sum += L[std::size_t(i)][std::size_t(c)] * -f[std::size_t(o + i)];
                }
                s.BENDRES[std::size_t(3 * b + c)] = sum;
            }
        }
        return;
    }

    // Force matrix and end-load vector: end 1 negated in the end-1 frame,
    // end 2 turned into the end-2 frame.
    const double S = std::sin(alpha);
    const double C = std::cos(alpha);
    auto toEnd2 = [S, C](double x, double y) { return std::array<double, 2>{C * x + S * y, -S * x + C * y}; };
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 6; ++i) {
            s.ESTIF(i + 1, j + 1) = -kl[std::size_t(i)][std::size_t(j)];
        }
        for (int t = 6; t < 12; t += 3) {
            const auto xy =
                toEnd2(kl[std::size_t(t)][std::size_t(j)], kl[std::size_t(t + 1)][std::size_t(j)]);
            s.ESTIF(t + 1, j + 1) = xy[0];
            s.ESTIF(t + 2, j + 1) = xy[1];
            s.ESTIF(t + 3, j + 1) = kl[std::size_t(t + 2)][std::size_t(j)];
        }
    }
    for (int i = 0; i < 6; ++i) {
        s.BENDRES[std::size_t(i)] = -f1[std::size_t(i)];
    }
    for (int t = 0; t < 6; t += 3) {
        const auto xy = toEnd2(f2[std::size_t(t)], f2[std::size_t(t + 1)]);
        s.BENDRES[std::size_t(6 + t)] = xy[0];
        s.BENDRES[std::size_t(7 + t)] = xy[1];
        s.BENDRES[std::size_t(8 + t)] = f2[std::size_t(t + 2)];
    }
}

}  // namespace solver
