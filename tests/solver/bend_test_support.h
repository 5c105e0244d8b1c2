// A pipe bend for the direct tests of BENDST: its records, its nodes on an
// arc in any plane, and the unit-load integrals of a thin curved beam
// clamped at end 1 done by Simpson's rule along the arc, written from the
// energy of the section forces alone (axial, two shears, torsion, two
// bendings).
#pragma once

#include <array>
#include <cmath>
#include <functional>

#include "line_test_state.h"
#include "solver/elements/pipe_bend.h"

namespace bend_testing {

using namespace line_testing;
using V3 = std::array<double, 3>;
using V6 = std::array<double, 6>;
using M6 = std::array<std::array<double, 6>, 6>;

struct Bend {
    std::int16_t type = 3;
    double radius = 2;
    double alpha = M_PI / 2;
    float ea = 5e4f, eio = 300, eii = 200, gas = 2e4f, nu = 0.3f;
    float od = 0.3f, wall = 0.01f, mass = 12, modulus = 2e5f;
    // The bend frame in global axes: e1 the tangent at end 1, e2 toward the
    // centre; end 1 at `origin`.
    V3 e1{1, 0, 0}, e2{0, 1, 0};
    V3 origin{0, 0, 0};
};

inline V3 Cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline double Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Global position of the point of the arc at local (x, y).
inline V3 At(const Bend& b, double x, double y)
{
    return {b.origin[0] + x * b.e1[0] + y * b.e2[0], b.origin[1] + x * b.e1[1] + y * b.e2[1],
            b.origin[2] + x * b.e1[2] + y * b.e2[2]};
}

// Nodes 1, 2 (the ends) and 3 (the corner for type 2, the centre for type 3).
inline std::vector<std::array<float, 3>> Nodes(const Bend& b)
{
    const double r = b.radius, a = b.alpha;
    const V3 p1 = At(b, 0, 0);
    const V3 p2 = At(b, r * std::sin(a), r * (1 - std::cos(a)));
    const V3 p3 = b.type == 2 ? At(b, r * std::tan(a / 2), 0) : At(b, 0, r);
    auto f = [](const V3& p) { return std::array<float, 3>{float(p[0]), float(p[1]), float(p[2])}; };
    return {f(p1), f(p2), f(p3)};
}

inline ElementRecord Xe1(const Bend& b)
{
    ElementRecord r;
    r.SetSingle(24, float(b.radius));
    r.SetSingle(28, b.od);
    r.SetSingle(32, b.nu);
    r.SetSingle(36, b.wall);
    r.SetSingle(40, b.mass);
    r.SetSingle(44, b.modulus);
    return r;
}

inline ElementRecord Xe2(const Bend& b)
{
    ElementRecord r;
    r.SetInteger(0, b.type);
    r.SetSingle(4, b.ea);
    r.SetSingle(8, b.eio);
    r.SetSingle(12, b.eii);
    r.SetSingle(24, b.gas);
    return r;
}

// BENDST in the given mode; the case record holds the acceleration, the free
// thermal strain and the internal pressure.
inline ElementState Bendst(const Bend& b, int mode, const V3& acc = {}, float strain = 0, float pressure = 0)
{
    ElementState s = OneElement(Nodes(b));
    solver::CaseVector work;
    for (int i = 0; i < 3; ++i) {
        work(i + 1) = float(acc[std::size_t(i)]);
    }
    work(4) = strain;
    work(5) = pressure;
    s.ESTIF.Clear(12);
    solver::BENDST(s, mode, 1, Xe1(b), Xe2(b), work);
    return s;
}

// The global stiffness of mode 2, its lower triangle mirrored.
inline std::array<std::array<double, 12>, 12> Stiffness(const Bend& b)
{
    const ElementState s = Bendst(b, 2);
    std::array<std::array<double, 12>, 12> k{};
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j <= i; ++j) {
            k[std::size_t(i)][std::size_t(j)] = s.ESTIF(i + 1, j + 1);
            k[std::size_t(j)][std::size_t(i)] = s.ESTIF(i + 1, j + 1);
        }
    }
    return k;
}

// The angle the element sees from the stored (single) node positions: the
// tangent length for type 2, the chord for type 3.
inline double StoredAngle(const Bend& b)
{
    const auto n = Nodes(b);
    const std::size_t far = b.type == 2 ? 2 : 1;
    double c2 = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const double d = double(n[far][k]) - double(n[0][k]);
        c2 += d * d;
    }
    return b.type == 2 ? 2 * std::atan(std::sqrt(c2) / b.radius)
                       : 2 * std::asin(std::sqrt(c2) / (2 * b.radius));
}

// Section forces (N, Vn, Vz, T, Mn, Mz) at angle t of the part of the arc
// beyond it (local frame, end 1 at the origin).
struct Arc {
    double r, alpha;
    V3 P(double t) const { return {r * std::sin(t), r * (1 - std::cos(t)), 0}; }
    V6 Resolve(double t, const V3& f, const V3& m) const
    {
        const V3 tan{std::cos(t), std::sin(t), 0}, nor{-std::sin(t), std::cos(t), 0}, z{0, 0, 1};
        return {Dot(f, tan), Dot(f, nor), Dot(f, z), Dot(m, tan), Dot(m, nor), Dot(m, z)};
    }
    // Unit end-2 load j (1-3 forces, 4-6 moments).
    V6 Unit(double t, int j) const
    {
        V3 f{}, m{};
        (j <= 3 ? f : m)[std::size_t((j - 1) % 3)] = 1;
        const V3 arm{P(alpha)[0] - P(t)[0], P(alpha)[1] - P(t)[1], 0};
        const V3 am = Cross(arm, f);
        return Resolve(t, f, {m[0] + am[0], m[1] + am[1], m[2] + am[2]});
    }
    // Unit distributed load along local direction d on the arc beyond t.
    V6 Distributed(double t, const V3& d) const
    {
        const double len = r * (alpha - t);
        const V3 f{d[0] * len, d[1] * len, d[2] * len};
        const V3 integral{r * (std::cos(t) - std::cos(alpha)),
                          r * ((alpha - t) - (std::sin(alpha) - std::sin(t))), 0};
        const V3 arm{r * (integral[0] - (alpha - t) * P(t)[0]), r * (integral[1] - (alpha - t) * P(t)[1]), 0};
        return Resolve(t, f, Cross(arm, d));
    }
};

// Simpson's rule over the arc of sum_k a_k b_k c_k R dt, c the compliances
// 1/EA, 1/GAs, 1/GAs, (1 + nu)/EIi, 1/EIo, 1/EIi.
inline double Energy(const Bend& b, double alpha, const std::function<V6(double)>& sa,
                     const std::function<V6(double)>& sb)
{
    const double ga = b.gas == 0 ? 1e30 : double(b.gas);
    const V6 c{1 / double(b.ea),  1 / ga,           1 / ga, (1 + double(b.nu)) / double(b.eii),
               1 / double(b.eio), 1 / double(b.eii)};
    const int n = 2000;
    const double h = alpha / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = i * h;
        const double w = (i == 0 || i == n) ? 1 : (i % 2 == 1 ? 4 : 2);
        const V6 x = sa(t), y = sb(t);
        double e = 0;
        for (int k = 0; k < 6; ++k) {
            e += x[std::size_t(k)] * y[std::size_t(k)] * c[std::size_t(k)];
        }
        sum += w * e;
    }
    return sum * h / 3 * b.radius;
}

// The flexibility of end 2 with end 1 clamped.
inline M6 IntegratedFlexibility(const Bend& b, double alpha)
{
    const Arc arc{b.radius, alpha};
    M6 f{};
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            f[std::size_t(i - 1)][std::size_t(j - 1)] = Energy(
                b, alpha, [&](double t) { return arc.Unit(t, i); }, [&](double t) { return arc.Unit(t, j); });
        }
    }
    return f;
}

// The free displacement of end 2 under the distributed load q (local axes).
inline V6 IntegratedFreeDisplacement(const Bend& b, double alpha, const V3& q)
{
    const Arc arc{b.radius, alpha};
    V6 d{};
    for (int i = 1; i <= 6; ++i) {
        d[std::size_t(i - 1)] = Energy(
            b, alpha, [&](double t) { return arc.Unit(t, i); },
            [&](double t) { return arc.Distributed(t, q); });
    }
    return d;
}

}  // namespace bend_testing
