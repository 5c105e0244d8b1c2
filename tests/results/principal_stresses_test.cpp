// Principal stresses by Jacobi rotations: the Part's cases by hand, and a
// thousand random tensors against the closed-form eigenvalues in double.
#include "app/results/principal_stresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using results::PrincipalStress;

// Slots count from 1: the six stresses go into slots 1 to 6 and slot 0 stays 0. The call works in
// place, so the results replace the inputs in slots 1 to 5.
PrincipalStress Solve(std::array<float, 6> s)
{
    PrincipalStress ps{};
    std::copy(s.begin(), s.end(), ps.begin() + 1);
    results::PrincipalStresses(ps);
    return ps;
}

TEST(PrincipalStressesTest, HandCases)
{
    struct Case {
        std::array<float, 6> in;
        std::array<double, 5> out;
    };
    // Each output row holds the principal stresses in descending order, the largest minus the
    // smallest, and the von Mises stress. For 5, -3, 8 without shear: 8 - (-3) = 11 and sqrt((3^2
    // + 8^2 + 11^2) / 2) = sqrt(97).
    const Case cases[] = {
        {{5, -3, 8, 0, 0, 0}, {8, 5, -3, 11, std::sqrt(97.0)}},
        {{100, 0, 0, 0, 0, 0}, {100, 0, 0, 100, 100}},
        {{0, 0, 0, 50, 0, 0}, {50, 0, -50, 100, std::sqrt(7500.0)}},
        {{0, 0, 0, 0, 0, -50}, {50, 0, -50, 100, std::sqrt(7500.0)}},
        {{10, 20, 30, 1e-16f, 0, 0}, {30, 20, 10, 20, std::sqrt(300.0)}},  // a shear below 1e-15 is no shear
    };
    for (const Case& c : cases) {
        const PrincipalStress ps = Solve(c.in);
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_NEAR(ps[k + 1], c.out[k], 1e-4 * std::max(1.0, std::fabs(c.out[4]))) << k;
        }
        EXPECT_EQ(ps[6], c.in[5]);  // slot 6 keeps its input
    }
}

TEST(PrincipalStressesTest, NodePositionOfAnFeRecord)
{
    results::FeStresses fe;
    fe.Positions = 2;
    fe.Surface1[2] = {5, -3, 8, 0, 0, 0};
    PrincipalStress ps{};
    // A marker unlike the record's sixth stress, 0, shows that this overload leaves the caller's
    // slot 6 alone.
    ps[6] = 42;
    results::PrincipalStresses(ps, fe, 2);
    EXPECT_FLOAT_EQ(ps[1], 8);
    EXPECT_FLOAT_EQ(ps[3], -3);
    EXPECT_EQ(ps[6], 42);
}

// The eigenvalues of a symmetric 3 x 3 matrix in closed form (trigonometric).
std::array<double, 3> Eigen(const std::array<double, 6>& s)
{
    // d couples axes 1 and 2, e axes 2 and 3, f axes 1 and 3.
    const double a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5];
    const double p1 = d * d + e * e + f * f;
    const double q = (a + b + c) / 3;
    const double p2 = (a - q) * (a - q) + (b - q) * (b - q) + (c - q) * (c - q) + 2 * p1;
    const double p = std::sqrt(p2 / 6);
    // p is 0 only for equal direct stresses without shear; the divisions by p below need it
    // nonzero.
    if (p == 0) {
        return {q, q, q};
    }
    const double b11 = (a - q) / p, b22 = (b - q) / p, b33 = (c - q) / p;
    const double b12 = d / p, b23 = e / p, b13 = f / p;
    const double r =
        (b11 * (b22 * b33 - b23 * b23) - b12 * (b12 * b33 - b23 * b13) + b13 * (b12 * b23 - b22 * b13)) / 2;
    // Rounding can carry r just past 1 or -1, where acos gives NaN. phi lies in 0 to pi / 3, so e1
    // is the largest root and e3 the smallest.
    const double phi = std::acos(std::clamp(r, -1.0, 1.0)) / 3;
    const double e1 = q + 2 * p * std::cos(phi);
    const double e3 = q + 2 * p * std::cos(phi + 2 * M_PI / 3);
    // The roots sum to the trace, 3 q, which gives the middle one.
    return {e1, 3 * q - e1 - e3, e3};
}

TEST(PrincipalStressesTest, RandomTensorsAgainstClosedForm)
{
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> unit(-1, 1), decade(0, 8);
    for (int i = 0; i < 1000; ++i) {
        const double scale = std::pow(10.0, decade(gen));
        std::array<float, 6> s{};
        std::array<double, 6> d{};
        for (std::size_t k = 0; k < 6; ++k) {
            s[k] = float(unit(gen) * scale);
            // Taken from the rounded float, so that both methods solve the same tensor.
            d[k] = s[k];
        }
        const auto want = Eigen(d);
        const PrincipalStress ps = Solve(s);
        // Float errors grow with the largest root, so a small root beside it cannot be held to its
        // own size.
        const double largest = std::max({std::fabs(want[0]), std::fabs(want[1]), std::fabs(want[2])});
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(ps[k + 1], want[k], 1e-5 * largest) << i << " " << k;
        }
        EXPECT_NEAR(double(ps[1]) + ps[2] + ps[3], d[0] + d[1] + d[2], 1e-5 * largest) << i;
    }
}

}  // namespace
