// The in-plane elements' stiffness as a whole, against an independent
// eigen-decomposition: three rigid-body modes and no other for the
// isoparametric and incompatible-mode elements (the 8-node element on its
// 2 x 2 rule one more), four for the drilling elements; the drilling elements reduce to their plain
// counterparts when their rotations are held; QM6 and Q6 coincide on a parallelogram.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <vector>

#include "solver/elements/condensation_records.h"
#include "solver/elements/element_routines.h"
#include "solver/elements/membranes.h"
#include "solver/elements/sequential_file.h"
#include "tests/common/temp_folder.h"
#include "tests/solver_reference/zero_modes.h"

namespace {

using namespace solver;

enum class Routine { MembQ1, MembQ2, MembQ3, MembQ8, MembT3, MembT6, QM6, Q6, MembQ3Drill, MembT2 };

struct Formed {
    Eigen::MatrixXd K;            // over u, v (and theta-z for the drilling elements) of each node
    std::vector<double> records;  // the .~T9 group of QM6 and Q6
};

Formed Form(Routine r, const std::vector<std::array<double, 2>>& xy)
{
    testing_support::TempFolder tmp;
    SequentialFile t9(tmp.Path() / "m.~T9", SequentialFile::Open::Truncate);
    ElementState s;
    s.ELEMNO = 1;
    s.T9 = &t9;
    s.NEVMAX = 60;
    s.ESTIF.Clear(60);
    const int n = int(xy.size());
    ElementCoords c;
    for (int k = 1; k <= n; ++k) {
        c(1, k) = xy[std::size_t(k - 1)][0];
        c(2, k) = xy[std::size_t(k - 1)][1];
    }
    const SurfaceProps props{0.1f, 2e5f, 0.3f};
    double scalar = 0;
    switch (r) {
        case Routine::MembQ1:
        case Routine::MembQ2:
        case Routine::MembQ3:
            MEMBQ(s, 1, r == Routine::MembQ1 ? 1 : r == Routine::MembQ2 ? 2 : 3, c, n, props, 0, scalar);
            break;
        case Routine::MembQ8:
            MEMBQ(s, 1, 2, c, n, props, 0, scalar);
            break;
        case Routine::MembT3:
        case Routine::MembT6:
            MEMBT(s, 1, c, n, props, 0, scalar);
            break;
        case Routine::QM6:
            QM6(s, 1, c, n, props, 0, scalar);
            break;
        case Routine::Q6:
            Q6(s, 1, c, n, props, 0, scalar);
            break;
        case Routine::MembQ3Drill:
            MEMBQ3(s, 1, c, n, props, 0, scalar);
            break;
        case Routine::MembT2:
            MEMBT2(s, 1, c, n, props, 0, scalar);
            break;
    }
    const bool drilling = r == Routine::MembQ3Drill || r == Routine::MembT2;
    std::vector<int> rows;
    for (int k = 1; k <= n; ++k) {
        rows.push_back(6 * (k - 1) + 1);
        rows.push_back(6 * (k - 1) + 2);
        if (drilling) {
            rows.push_back(6 * (k - 1) + 6);
        }
    }
    Formed f;
    f.K.resize(Eigen::Index(rows.size()), Eigen::Index(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < rows.size(); ++j) {
            f.K(Eigen::Index(i), Eigen::Index(j)) = s.ESTIF(rows[i], rows[j]);
        }
    }
    if (r == Routine::QM6 || r == Routine::Q6) {
        t9.Rewind();
        f.records.resize(48);
        ReadCondensation(s, CondensationKind::IncompatibleQuad, f.records);
    }
    return f;
}

using reference_testing::ZeroModes;

const std::vector<std::array<double, 2>> kQuad{{0, 0}, {2, 0.2}, {2.3, 1.5}, {-0.2, 1.1}};
const std::vector<std::array<double, 2>> kQuad8{{0, 0},     {1, 0.1},    {2, 0.2},    {2.15, 0.85},
                                                {2.3, 1.5}, {1.05, 1.3}, {-0.2, 1.1}, {-0.1, 0.55}};
const std::vector<std::array<double, 2>> kTri{{0, 0}, {2, 0.3}, {0.4, 1.5}};
const std::vector<std::array<double, 2>> kTri6{{0, 0},     {1, 0.15},  {2, 0.3},
                                               {1.2, 0.9}, {0.4, 1.5}, {0.2, 0.75}};

TEST(MembraneReference, RigidBodyModesAndNoOther)
{
    struct Case {
        const char* name;
        Routine r;
        const std::vector<std::array<double, 2>>* nodes;
        int zero;
    };
    const Case cases[] = {
        {"MEMBQ option 1", Routine::MembQ1, &kQuad, 3},
        {"MEMBQ option 2", Routine::MembQ2, &kQuad, 3},
        {"MEMBQ option 3", Routine::MembQ3, &kQuad, 3},
        // The 8-node element on 2 x 2 points keeps the one zero-energy mode of
        // that rule (its well-known hourglass of a lone element, which
        // neighbours restrain).
        {"MEMBQ 8 nodes", Routine::MembQ8, &kQuad8, 4},
        {"MEMBT 3 nodes", Routine::MembT3, &kTri, 3},
        {"MEMBT 6 nodes", Routine::MembT6, &kTri6, 3},
        {"QM6", Routine::QM6, &kQuad, 3},
        // The drilling elements: the three rigid-body modes and the mode of
        // equal theta-z at every corner with the translations at rest.
        {"MEMBQ3", Routine::MembQ3Drill, &kQuad, 4},
        {"MEMBT2", Routine::MembT2, &kTri, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeroModes(Form(c.r, *c.nodes).K), c.zero) << c.name;
    }
    for (Routine r : {Routine::MembQ3Drill, Routine::MembT2}) {
        const Formed f = Form(r, r == Routine::MembT2 ? kTri : kQuad);
        Eigen::VectorXd spin = Eigen::VectorXd::Zero(f.K.rows());
        for (Eigen::Index k = 2; k < spin.size(); k += 3) {
            spin(k) = 1.0;
            EXPECT_GT(f.K(k, k), 0.0) << "theta-z diagonal " << k;
        }
        EXPECT_LT((f.K * spin).norm(), 1e-9 * f.K.norm());
    }
}

TEST(MembraneReference, DrillingElementsWithRotationsHeldAreTheirPlainCounterparts)
{
    auto translations = [](const Eigen::MatrixXd& K) {
        const Eigen::Index n = K.rows() / 3;
        Eigen::MatrixXd T(2 * n, 2 * n);
        for (Eigen::Index i = 0; i < 2 * n; ++i) {
            for (Eigen::Index j = 0; j < 2 * n; ++j) {
                T(i, j) = K(3 * (i / 2) + i % 2, 3 * (j / 2) + j % 2);
            }
        }
        return T;
    };
    const Eigen::MatrixXd q = Form(Routine::MembQ2, kQuad).K;
    EXPECT_LT((translations(Form(Routine::MembQ3Drill, kQuad).K) - q).norm(), 1e-10 * q.norm());
    const Eigen::MatrixXd t = Form(Routine::MembT3, kTri).K;
    EXPECT_LT((translations(Form(Routine::MembT2, kTri).K) - t).norm(), 1e-10 * t.norm());
}

TEST(MembraneReference, IncompatibleModeFormsCoincideOnAParallelogram)
{
    const std::vector<std::array<double, 2>> parallelogram{{0, 0}, {2, 0.4}, {2.6, 1.9}, {0.6, 1.5}};
    const Formed a = Form(Routine::QM6, parallelogram);
    const Formed b = Form(Routine::Q6, parallelogram);
    EXPECT_LT((a.K - b.K).norm(), 1e-10 * a.K.norm());
    for (std::size_t i = 0; i < 48; ++i) {
        EXPECT_NEAR(a.records[i], b.records[i], 1e-10 * a.K.norm()) << i;
    }
    // The entries above the diagonal of the recorded rows are 0.
    EXPECT_EQ(a.records[9], 0.0);        // S(9, 10)
    EXPECT_EQ(a.records[12 + 10], 0.0);  // S(10, 11)
    EXPECT_EQ(a.records[24 + 11], 0.0);  // S(11, 12)
    // On a general quadrilateral they differ.
    EXPECT_GT((Form(Routine::QM6, kQuad).K - Form(Routine::Q6, kQuad).K).norm(), 1e-6 * a.K.norm());
}

}  // namespace
