// The solid elements' stiffness as a whole, against an independent
// eigen-decomposition: symmetric, with exactly the six rigid-body modes of a
// free solid in its null space, for distorted shapes; the one-point shear
// rule of the selective hexahedron leaves three more.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <random>
#include <string>

#include "solver/elements/element_routines.h"
#include "solver/elements/sequential_file.h"
#include "tests/common/temp_folder.h"
#include "tests/solver_reference/zero_modes.h"

namespace {

using solver::ElementState;

struct Formed {
    Eigen::MatrixXd K;
    ElementState s;
};

// Forms one solid (type 70 or 71) on the given nodes, three freedoms per node.
Eigen::MatrixXd Form(int type, int option, const std::vector<std::array<double, 3>>& nodes)
{
    testing_support::TempFolder tmp;
    solver::SequentialFile t9(tmp.Path() / "solid.~T9", solver::SequentialFile::Open::Truncate);
    ElementState s;
    const int n = int(nodes.size());
    s.NNODE = n;
    s.NELEM = s.NE = 1;
    s.NDOF = s.NDOFN = 3;
    s.MAXNN = n;
    s.NEVMAX = 3 * n;
    s.ELORD.Resize(1, 2);
    s.ELORD(1, 1) = 1;
    s.ELORD(1, 2) = 1;
    s.ELNODE.Resize(1, 10);
    s.XYZ.Resize(n, 3);
    for (int k = 1; k <= n; ++k) {
        s.ELNODE(1, k) = k;
        for (int i = 1; i <= 3; ++i) {
            s.XYZ(k, i) = float(nodes[std::size_t(k - 1)][std::size_t(i - 1)]);
        }
    }
    s.ELEMNO = 1;
    s.T9 = &t9;
    s.ESTIF.Clear(s.NEVMAX);
    if (type == 71) {
        solver::TETRA(s, 1, option, n, 2e5f, 0.3f);
    } else if (option == 0) {
        solver::CKQM(s, 1, n, 2e5f, 0.3f);
    } else {
        solver::HEXA(s, 1, option, n, 2e5f, 0.3f);
    }
    Eigen::MatrixXd K(3 * n, 3 * n);
    for (int i = 1; i <= 3 * n; ++i) {
        for (int j = 1; j <= 3 * n; ++j) {
            K(i - 1, j - 1) = s.ESTIF(i, j);
        }
    }
    return K;
}

using reference_testing::ZeroModes;

// The unit cube in the node order of the hexahedron, its corners moved by up
// to `d` in each direction, and the 4- and 10-node tetrahedra on the unit
// tetrahedron likewise (mid-edge nodes at the moved edges' mid-points, then
// moved by d / 4).
std::vector<std::array<double, 3>> Hexahedron(std::mt19937& rng, double d)
{
    std::uniform_real_distribution<double> u(-d, d);
    std::vector<std::array<double, 3>> x{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0},
                                         {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    for (auto& p : x) {
        for (double& c : p) {
            c += u(rng);
        }
    }
    return x;
}

std::vector<std::array<double, 3>> Tetrahedron(std::mt19937& rng, double d, bool quadratic)
{
    std::uniform_real_distribution<double> u(-d, d);
    std::vector<std::array<double, 3>> x{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (auto& p : x) {
        for (double& c : p) {
            c += u(rng);
        }
    }
    if (quadratic) {
        static constexpr int kEdge[6][2] = {{0, 1}, {1, 2}, {0, 2}, {0, 3}, {1, 3}, {2, 3}};
        for (const auto& e : kEdge) {
            std::array<double, 3> m;
            for (std::size_t i = 0; i < 3; ++i) {
                m[i] = (x[std::size_t(e[0])][i] + x[std::size_t(e[1])][i]) / 2 + u(rng) / 4;
            }
            x.push_back(m);
        }
    }
    return x;
}

TEST(SolidReference, SixRigidBodyModesAndNoOther)
{
    std::mt19937 rng(11);
    for (int trial = 0; trial < 5; ++trial) {
        const double d = trial == 0 ? 0.0 : 0.15;
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_EQ(ZeroModes(Form(71, 0, Tetrahedron(rng, d, false))), 6) << "4-node tetrahedron";
        EXPECT_EQ(ZeroModes(Form(71, 0, Tetrahedron(rng, d, true))), 6) << "10-node tetrahedron";
        EXPECT_EQ(ZeroModes(Form(70, 0, Hexahedron(rng, d))), 6) << "incompatible-mode hexahedron";
        EXPECT_EQ(ZeroModes(Form(70, 2, Hexahedron(rng, d))), 6) << "hexahedron, option 2";
        EXPECT_EQ(ZeroModes(Form(70, 3, Hexahedron(rng, d))), 6) << "hexahedron, option 3";
    }
}

TEST(SolidReference, OnePointShearRuleLeavesThreeTwistModes)
{
    // With the shear strains taken at the centre only, the fields u = y z,
    // v = z x, w = x y (co-ordinates from the centre) strain nothing that is
    // integrated: no normal strain anywhere, no shear at the centre. They
    // join the six rigid-body modes.
    std::mt19937 rng(3);
    const std::vector<std::array<double, 3>> cube = Hexahedron(rng, 0.0);
    const Eigen::MatrixXd K = Form(70, 1, cube);
    EXPECT_EQ(ZeroModes(K), 9);
    for (int mode = 0; mode < 3; ++mode) {
        Eigen::VectorXd v = Eigen::VectorXd::Zero(24);
        for (int k = 0; k < 8; ++k) {
            const double x = cube[std::size_t(k)][0] - 0.5;
            const double y = cube[std::size_t(k)][1] - 0.5;
            const double z = cube[std::size_t(k)][2] - 0.5;
            const double value[3] = {y * z, z * x, x * y};
            v(3 * k + mode) = value[mode];
        }
        EXPECT_LT((K * v).norm(), 1e-9 * K.norm() * v.norm()) << "mode " << mode;
    }
    // An affine shape (a sheared parallelepiped) keeps them; a distorted one,
    // whose Jacobian varies, couples them to the normal strains.
    std::vector<std::array<double, 3>> sheared = cube;
    for (auto& p : sheared) {
        p[0] += 0.3 * p[1];
        p[2] += 0.2 * p[0];
    }
    EXPECT_EQ(ZeroModes(Form(70, 1, sheared)), 9) << "parallelepiped";
    EXPECT_EQ(ZeroModes(Form(70, 1, Hexahedron(rng, 0.15))), 6) << "distorted";
}

}  // namespace
