// The pipe bend's stiffness against the unit-load integrals of a thin curved
// beam done independently by Simpson's rule, its rigid-body modes, and its
// fixed-end forces under the loads along the arc.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>

#include "tests/solver/bend_test_support.h"

namespace {

using namespace bend_testing;
using Matrix12 = Eigen::Matrix<double, 12, 12>;
using Matrix6 = Eigen::Matrix<double, 6, 6>;

Matrix12 ToEigen(const std::array<std::array<double, 12>, 12>& k)
{
    Matrix12 m;
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 12; ++j) {
            m(i, j) = k[std::size_t(i)][std::size_t(j)];
        }
    }
    return m;
}

Matrix6 ToEigen(const M6& f)
{
    Matrix6 m;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            m(i, j) = f[std::size_t(i)][std::size_t(j)];
        }
    }
    return m;
}

TEST(PipeBendReference, EndFlexibilityEqualsTheUnitLoadIntegrals)
{
    // The bend frame is the global frame, so the end-2 block of the global
    // stiffness is the stiffness of end 2 with end 1 clamped; inverted, it
    // is the flexibility, which Simpson's rule gives from the section
    // compliances. Tolerance 1E-6 relative to the largest entry of a column
    // (the nodes are stored in single precision).
    for (double degrees : {45.0, 90.0, 135.0}) {
        for (std::int16_t type : {2, 3}) {
            Bend b;
            b.type = type;
            b.alpha = degrees * M_PI / 180;
            const Matrix6 f = ToEigen(Stiffness(b)).bottomRightCorner<6, 6>().inverse();
            const Matrix6 want = ToEigen(IntegratedFlexibility(b, StoredAngle(b)));
            for (int j = 0; j < 6; ++j) {
                const double scale = want.col(j).cwiseAbs().maxCoeff();
                for (int i = 0; i < 6; ++i) {
                    EXPECT_NEAR(f(i, j), want(i, j), 1e-6 * scale)
                        << degrees << " degrees, type " << type << ", F(" << i + 1 << "," << j + 1 << ")";
                }
            }
        }
    }
}

TEST(PipeBendReference, QuarterBendInBendingAlone)
{
    // Source: Castigliano's theorem for a quarter circle clamped at one end
    // (Roark's Formulas for Stress and Strain, table of curved beams): with
    // axial and shear deformation removed, the in-plane flexibility is pi
    // R^3/4EI, (3 pi - 8) R^3/4EI, -R^3/2EI, pi R/2EI, -R^2/EI. Tolerance
    // 1E-6 relative.
    Bend b;
    b.ea = 1e30f;
    b.gas = 0;
    const double ei = b.eii, r = b.radius;
    const Matrix6 f = ToEigen(Stiffness(b)).bottomRightCorner<6, 6>().inverse();
    EXPECT_NEAR(f(0, 0), M_PI * r * r * r / (4 * ei), 1e-6 * f(0, 0));
    EXPECT_NEAR(f(1, 1), (3 * M_PI - 8) * r * r * r / (4 * ei), 1e-6 * f(0, 0));
    EXPECT_NEAR(f(0, 1), -r * r * r / (2 * ei), 1e-6 * f(0, 0));
    EXPECT_NEAR(f(5, 5), M_PI * r / (2 * ei), 1e-6 * f(5, 5));
    EXPECT_NEAR(f(0, 5), -r * r / ei, 1e-6 * r * r / ei);

    // With equal bending rigidities the torsion-bending coupling stays,
    // since the torsional rigidity is EI / (1 + nu).
    for (double degrees : {45.0, 90.0, 135.0}) {
        Bend e;
        e.eio = e.eii;
        e.alpha = degrees * M_PI / 180;
        const double a = StoredAngle(e);
        const Matrix6 g = ToEigen(Stiffness(e)).bottomRightCorner<6, 6>().inverse();
        const double want = double(e.nu) * e.radius * (1 - std::cos(2 * a)) / (4 * double(e.eii));
        EXPECT_NEAR(g(3, 4), want, 1e-6 * std::fabs(want)) << degrees;
    }
}

TEST(PipeBendReference, SixRigidBodyModesInAnyPlane)
{
    // A bend in a tilted plane away from the origin: the global matrix is
    // symmetric with exactly six zero eigenvalues, and the rigid translations
    // and rotations of the arc give no end forces.
    Bend b;
    const double s = std::sqrt(0.5);
    b.e1 = {s, 0, s};
    b.e2 = {-0.5, s, 0.5};
    b.origin = {1, 2, -3};
    for (std::int16_t type : {2, 3}) {
        for (double degrees : {30.0, 90.0, 150.0}) {
            b.type = type;
            b.alpha = degrees * M_PI / 180;
            const Matrix12 k = ToEigen(Stiffness(b));
            Eigen::SelfAdjointEigenSolver<Matrix12> eig(k);
            const auto lambda = eig.eigenvalues();
            const double top = lambda[11];
            for (int i = 0; i < 6; ++i) {
                EXPECT_LE(std::fabs(lambda[i]), 1e-9 * top) << type << " " << degrees << " eigenvalue " << i;
            }
            EXPECT_GT(lambda[6], 1e-6 * top) << type << " " << degrees;

            // Rigid motions of the stored nodes (single precision), so node 2
            // is on the arc only to that precision.
            const auto n = Nodes(b);
            for (int mode = 0; mode < 6; ++mode) {
                Eigen::Matrix<double, 12, 1> u = Eigen::Matrix<double, 12, 1>::Zero();
                for (int end = 0; end < 2; ++end) {
                    const V3 p{n[std::size_t(end)][0], n[std::size_t(end)][1], n[std::size_t(end)][2]};
                    V3 w{};
                    if (mode < 3) {
                        u(6 * end + mode) = 1;
                        continue;
                    }
                    w[std::size_t(mode - 3)] = 1;
                    const V3 v = Cross(w, p);
                    for (int k2 = 0; k2 < 3; ++k2) {
                        u(6 * end + k2) = v[std::size_t(k2)];
                        u(6 * end + 3 + k2) = w[std::size_t(k2)];
                    }
                }
                EXPECT_LE((k * u).norm(), 1e-6 * top * u.norm())
                    << type << " " << degrees << " mode " << mode;
            }
        }
    }
}

TEST(PipeBendReference, FixedEndForcesOfTheLoadsAlongTheArc)
{
    // With the end displacements 0 the member forces are the end-load vector;
    // its end-2 part, turned back to the end-1 frame, is the force f2 that
    // holds end 2 in place, so F f2 = -D with D the free displacement of end
    // 2 under the loads, integrated here by Simpson's rule from the section
    // forces of the weight along the arc, plus the stretched chord of a free
    // strain. Tolerance 1E-6 relative.
    for (double degrees : {45.0, 90.0, 135.0}) {
        Bend b;
        b.alpha = degrees * M_PI / 180;
        const double a = StoredAngle(b);
        const V3 acc{1.5, -2, 3};
        const double strain = 1e-3;
        const ElementState s = Bendst(b, 3, acc, float(strain));
        V6 f2{};
        const double c = std::cos(a), sn = std::sin(a);
        for (int t = 0; t < 6; t += 3) {
            const double x = s.BENDRES[std::size_t(6 + t)], y = s.BENDRES[std::size_t(7 + t)];
            f2[std::size_t(t)] = c * x - sn * y;
            f2[std::size_t(t + 1)] = sn * x + c * y;
            f2[std::size_t(t + 2)] = s.BENDRES[std::size_t(8 + t)];
        }
        const Matrix6 flex = ToEigen(IntegratedFlexibility(b, a));
        const V3 q{b.mass * acc[0], b.mass * acc[1], b.mass * acc[2]};
        V6 d = IntegratedFreeDisplacement(b, a, q);
        d[0] += double(float(strain)) * b.radius * std::sin(a);
        d[1] += double(float(strain)) * b.radius * (1 - std::cos(a));
        Eigen::Matrix<double, 6, 1> ef, ed;
        for (int i = 0; i < 6; ++i) {
            ef(i) = f2[std::size_t(i)];
            ed(i) = d[std::size_t(i)];
        }
        const Eigen::Matrix<double, 6, 1> got = -(flex * ef);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(got(i), ed(i), 1e-6 * ed.cwiseAbs().maxCoeff()) << degrees << " D(" << i + 1 << ")";
        }
    }
}

}  // namespace
