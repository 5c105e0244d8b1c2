// The stiffness of the straight beam and of the general line element as a
// whole: symmetric, with exactly the six rigid-body modes of a free member in
// its null space, in any orientation, with end offsets and (the general
// element) shear deformation.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>

#include "solver/elements/beam.h"
#include "solver/elements/line_element.h"

namespace {

using solver::ElementRecord;

void ExpectSixRigidBodyModes(bool general)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int trial = 0; trial < 20; ++trial) {
        solver::ElementState s;
        s.NELEM = s.NE = 1;
        s.ELORD.Resize(1, 2);
        s.ELORD(1, 2) = 1;
        s.ELNODE.Resize(1, 10);
        s.ELNODE(1, 1) = 1;
        s.ELNODE(1, 2) = 2;
        s.ELCASV.Resize(1, 3);
        s.ELUNST.Resize(1);

        // Direction: along +X in the first trial, vertical in the second,
        // random afterwards; a length whose powers are exact in single
        // precision, so that only the axes carry rounding.
        float c[3] = {1, 0, 0};
        if (trial == 1) {
            c[0] = 0;
            c[1] = -1;
        } else if (trial > 1) {
            float d = 0;
            for (float& v : c) {
                v = unit(rng);
                d += v * v;
            }
            for (float& v : c) {
                v /= std::sqrt(d);
            }
        }
        ElementRecord xe1, xe2;
        xe1.SetSingle(0, 2.0f);
        xe1.SetSingle(4, c[0]);
        xe1.SetSingle(8, c[1]);
        xe1.SetSingle(12, c[2]);
        xe1.SetSingle(16, 180 * unit(rng));
        if (trial % 3 == 2) {
            xe1.SetInteger(22, 3);
            for (int i = 0; i < 6; ++i) {
                xe1.SetSingle(std::size_t(24 + 4 * i), 0.3f * unit(rng));
            }
        }
        xe2.SetInteger(0, general ? 0 : 1);
        xe2.SetSingle(4, 100);
        xe2.SetSingle(8, 30);
        xe2.SetSingle(12, 40);
        xe2.SetSingle(16, 20);
        if (general) {
            // Shear rigidities in one plane or both.
            xe2.SetSingle(24, trial % 2 == 0 ? 50.0f : 0.0f);
            xe2.SetSingle(28, 70);
            solver::LINEL(s, 1, xe1, xe2, 0, 0, 0, 0);
        } else {
            solver::BEAM(s, 1, xe1, xe2, 0, 0, 0, 0);
        }

        Eigen::Matrix<double, 12, 12> k;
        for (int i = 0; i < 12; ++i) {
            for (int j = 0; j < 12; ++j) {
                k(i, j) = s.ESTIF(i + 1, j + 1);
            }
        }
        const double largest = k.cwiseAbs().maxCoeff();
        EXPECT_LE((k - k.transpose()).cwiseAbs().maxCoeff(), 1e-13 * largest) << trial;
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 12, 12>> eig(k);
        const Eigen::Matrix<double, 12, 1> lambda = eig.eigenvalues();  // ascending
        const double top = lambda[11];
        // Single-precision axes leave the rigid rotations a residue of the
        // order of the rounding of the direction cosines.
        const double zero = (trial == 0 || trial == 1) ? 1e-12 : 1e-6;
        for (int i = 0; i < 6; ++i) {
            EXPECT_LE(std::fabs(lambda[i]), zero * top) << "trial " << trial << " eigenvalue " << i;
        }
        EXPECT_GT(lambda[6], 1e-3 * top) << "trial " << trial;
    }
}

TEST(BeamReference, SixRigidBodyModesAndNoOther)
{
    ExpectSixRigidBodyModes(false);
}

TEST(LineElementReference, SixRigidBodyModesAndNoOther)
{
    ExpectSixRigidBodyModes(true);
}

}  // namespace
