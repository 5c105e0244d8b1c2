// The frontal solution against an independent sparse LDL^T factorisation
// (Eigen's SimplicialLDLT) of the same system: random space frames, processed
// in random element orders, with restraints, prescribed displacements and
// loads. The reference assembles the element matrices and element loads that
// the solver itself formed, eliminates nothing frontally, and partitions the
// equations into free and prescribed ones.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <Eigen/Sparse>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <tuple>

#include "solver/driver/front_update.h"
#include "solver/elements/beam.h"
#include "tests/solver/solver_test_model.h"

namespace {

using namespace solver_testing;

// A connected random frame of n nodes: a random spanning tree and extra
// members, one member exactly vertical, some members with end offsets.
TestModel RandomFrame(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<float> coord(0, 10), unit(0, 1);
    TestModel m;
    for (int i = 0; i < n; ++i) {
        m.nodes.push_back({coord(rng), coord(rng), coord(rng)});
    }
    m.nodes[1] = {m.nodes[0].x, m.nodes[0].y + 3, m.nodes[0].z};  // above node 1
    auto member = [&](int a, int b) {
        TestLine l;
        l.n1 = std::int16_t(a);
        l.n2 = std::int16_t(b);
        l.ea = 50 + 100 * unit(rng);
        l.eiy = 10 + 40 * unit(rng);
        l.eiz = 10 + 40 * unit(rng);
        l.gj = 5 + 25 * unit(rng);
        l.angle = 360 * unit(rng);
        if (unit(rng) < 0.2f) {
            l.offsetCode = 3;
            for (float& d : l.offsets) {
                d = 0.2f * (unit(rng) - 0.5f);
            }
        }
        m.lines.push_back(l);
    };
    member(1, 2);
    for (int i = 3; i <= n; ++i) {
        member(std::uniform_int_distribution<int>(1, i - 1)(rng), i);
    }
    for (int extra = 0; extra < n / 2; ++extra) {
        const int a = std::uniform_int_distribution<int>(1, n)(rng);
        const int b = std::uniform_int_distribution<int>(1, n)(rng);
        if (a != b) {
            member(a, b);
        }
    }
    // Node 1 fixed; two nodes restrained in some freedoms.
    m.restraints = {{1}};
    for (int k = 0; k < 2; ++k) {
        TestRestraint r;
        r.node = std::int16_t(std::uniform_int_distribution<int>(2, n)(rng));
        for (auto& c : r.code) {
            c = std::int16_t(unit(rng) < 0.5f ? 1 : 0);
        }
        m.restraints.push_back(r);
    }
    std::vector<std::int32_t> order(m.lines.size());
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), rng);
    m.order = order;
    return m;
}

TestCase RandomLoads(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<float> load(-10, 10), unit(0, 1);
    TestCase c;
    for (int node = 2; node <= n; ++node) {
        if (unit(rng) < 0.6f) {
            TestLoad l;
            l.node = float(node);
            for (float& f : l.f) {
                f = load(rng);
            }
            c.loads.push_back(l);
        }
    }
    // Two prescribed displacements, one of them at a restrained node.
    for (int k = 0; k < 2; ++k) {
        TestPrescribed p;
        p.node = float(std::uniform_int_distribution<int>(2, n)(rng));
        p.d[std::size_t(std::uniform_int_distribution<int>(0, 5)(rng))] = 0.01f * load(rng);
        c.prescribed.push_back(p);
    }
    return c;
}

struct Reference {
    Eigen::SparseMatrix<double> k;  // the assembled stiffness, both triangles
    Eigen::VectorXd f;              // the assembled loads
    Eigen::VectorXd x;              // displacement per equation
    Eigen::VectorXd reaction;       // K x - f per equation
};

// The system the solver formed, solved without the front: element matrices
// from BEAM (lower triangles, as the assembly reads them) and loads from the
// element load file, restraints from the final restraint list.
Reference Solve(solver::SolverRun& run)
{
    solver::ElementState& el = run.el;
    const int ndof = el.NDOF;
    const int neq = run.NNODE * ndof;
    std::vector<Eigen::Triplet<double>> lower;
    Eigen::VectorXd f = Eigen::VectorXd::Zero(neq);
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        const solver::ElementRecord xe1(run.XE1.Read(e));
        const solver::ElementRecord xe2(run.XE2.Read(e));
        el.ESTIF.Clear(el.NEVMAX);
        solver::BEAM(el, p, xe1, xe2, 0, 0, 0, 0);
        const std::vector<std::uint8_t> loads = run.T7.Read(p);
        common::RecordReader in(loads);
        int eq[12];
        for (int i = 0; i < 12; ++i) {
            eq[i] = (std::abs(el.ELNODE(p, i / 6 + 1)) - 1) * ndof + i % 6;
            f[eq[i]] += double(in.F32());
        }
        for (int i = 0; i < 12; ++i) {
            for (int m = 0; m <= i; ++m) {
                lower.emplace_back(std::max(eq[i], eq[m]), std::min(eq[i], eq[m]), el.ESTIF(i + 1, m + 1));
            }
        }
    }
    Eigen::SparseMatrix<double> kl(neq, neq);
    kl.setFromTriplets(lower.begin(), lower.end());
    const Eigen::SparseMatrix<double> k = Eigen::SparseMatrix<double>(kl.selfadjointView<Eigen::Lower>());

    std::vector<int> code(std::size_t(neq), 0);
    Eigen::VectorXd value = Eigen::VectorXd::Zero(neq);
    for (std::int32_t j = 1; j <= run.NREST; ++j) {
        for (int c = 1; c <= ndof; ++c) {
            const int g = (run.RESTND(j) - 1) * ndof + c - 1;
            code[std::size_t(g)] = run.RESTCD(j, c);
            value[g] = double(run.RESTVL(j, c));
        }
    }
    std::vector<int> freeIndex(std::size_t(neq), -1);
    std::vector<int> freeEq;
    for (int g = 0; g < neq; ++g) {
        if (code[std::size_t(g)] == 0) {
            freeIndex[std::size_t(g)] = int(freeEq.size());
            freeEq.push_back(g);
        }
    }
    Reference ref;
    ref.x = Eigen::VectorXd::Zero(neq);
    for (int g = 0; g < neq; ++g) {
        if (code[std::size_t(g)] != 0) {
            ref.x[g] = value[g];
        }
    }
    const Eigen::VectorXd kxr = k * ref.x;  // K_.R x_R
    std::vector<Eigen::Triplet<double>> ffLower;
    for (int col = 0; col < k.outerSize(); ++col) {
        for (Eigen::SparseMatrix<double>::InnerIterator it(kl, col); it; ++it) {
            const int a = freeIndex[std::size_t(it.row())];
            const int b = freeIndex[std::size_t(it.col())];
            if (a >= 0 && b >= 0) {
                ffLower.emplace_back(a, b, it.value());
            }
        }
    }
    const int nf = int(freeEq.size());
    Eigen::SparseMatrix<double> kff(nf, nf);
    kff.setFromTriplets(ffLower.begin(), ffLower.end());
    Eigen::VectorXd rhs(nf);
    for (int i = 0; i < nf; ++i) {
        rhs[i] = f[freeEq[std::size_t(i)]] - kxr[freeEq[std::size_t(i)]];
    }
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> ldlt(kff);
    EXPECT_EQ(ldlt.info(), Eigen::Success);
    const Eigen::VectorXd xf = ldlt.solve(rhs);
    for (int i = 0; i < nf; ++i) {
        ref.x[freeEq[std::size_t(i)]] = xf[i];
    }
    ref.reaction = k * ref.x - f;
    ref.k = k;
    ref.f = f;
    return ref;
}

TEST(FrontalReference, RandomFramesInRandomOrdersMatchASparseFactorisation)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        const int n = 10 + int(seed) * 5;
        const TestModel m = RandomFrame(rng, n);
        SolverFolder folder;
        folder.WriteModel(m);
        folder.WriteCase("1", RandomLoads(rng, n));
        folder.WriteRunControl({"1"});

        InProcessRun r;
        r.Start(folder);
        const solver::CaseSolution s = r.Solve(1);
        const Reference ref = Solve(*r.run);

        const int neq = r.run->NNODE * 6;
        ASSERT_EQ(int(s.Displacements.size()), neq);
        const double scaleX = ref.x.cwiseAbs().maxCoeff();
        double errX = 0;
        for (int g = 0; g < neq; ++g) {
            errX = std::max(errX, std::fabs(s.Displacements[std::size_t(g)] - ref.x[g]));
        }
        EXPECT_LE(errX, 1e-9 * scaleX) << "seed " << seed << " displacements, scale " << scaleX;

        double scaleR = 0, errR = 0;
        int restrained = 0;
        for (const solver::NodeReactions& node : s.Reactions) {
            for (int k = 0; k < 6; ++k) {
                const int g = (node.Node - 1) * 6 + k;
                if (r.run->EQCODE(g + 1) != 0) {
                    ++restrained;
                    scaleR = std::max(scaleR, std::fabs(ref.reaction[g]));
                    errR = std::max(errR, std::fabs(node.Value[std::size_t(k)] - ref.reaction[g]));
                }
            }
        }
        EXPECT_GE(restrained, 6);
        EXPECT_LE(errR, 1e-9 * scaleR) << "seed " << seed << " reactions, scale " << scaleR;
        // The frontal displacements leave no force unbalanced at the free
        // equations.
        const Eigen::VectorXd front = Eigen::Map<const Eigen::VectorXd>(s.Displacements.data(), neq);
        const Eigen::VectorXd unbalanced = ref.k * front - ref.f;
        double residual = 0;
        for (int g = 0; g < neq; ++g) {
            if (r.run->EQCODE(g + 1) == 0) {
                residual = std::max(residual, std::fabs(unbalanced[g]));
            }
        }
        EXPECT_LE(residual, 1e-9 * ref.f.cwiseAbs().maxCoeff()) << "seed " << seed;
    }
}

TEST(FrontalReference, AStiffButSoundModelSolves)
{
    // A frame whose members differ in stiffness by 1e8: the pivots of the
    // soft member's freedoms are small beside their diagonals, but they are
    // stiffness, not round-off.
    TestModel m;
    m.nodes = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {4, 3, 1}};
    m.restraints = {{1}};
    for (auto [a, b, scale] :
         {std::tuple<std::int16_t, std::int16_t, float>{1, 2, 1e8f}, {2, 3, 1}, {3, 4, 1e8f}}) {
        TestLine l;
        l.n1 = a;
        l.n2 = b;
        l.ea = 100 * scale;
        l.eiy = 30 * scale;
        l.eiz = 40 * scale;
        l.gj = 20 * scale;
        m.lines.push_back(l);
    }
    TestCase c;
    c.loads = {{4, {1, -2, 3, 0.5f, -0.5f, 0.25f}}, {2, {0, 1e6f, 0, 0, 0, 0}}};
    SolverFolder folder;
    folder.WriteModel(m);
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"});
    InProcessRun r;
    r.Start(folder);
    const solver::CaseSolution s = r.Solve(1);
    const Reference ref = Solve(*r.run);
    const double scale = ref.x.cwiseAbs().maxCoeff();
    for (int g = 0; g < int(s.Displacements.size()); ++g) {
        EXPECT_NEAR(s.Displacements[std::size_t(g)], ref.x[g], 1e-6 * scale) << g;
    }
}

// A grid of beams nx by ny numbered row by row (a front of some 6 nx
// freedoms), fixed along one edge, loaded at every third node.
void WriteBeamGrid(SolverFolder& folder, int nx, int ny)
{
    TestModel m;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            m.nodes.push_back({float(i), float(j), 0.1f * unit(rng)});
        }
    }
    const auto node = [nx](int i, int j) { return std::int16_t(j * nx + i + 1); };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            for (auto [a, b] : {std::pair<int, int>{i + 1, j}, {i, j + 1}}) {
                if (a < nx && b < ny) {
                    TestLine l;
                    l.n1 = node(i, j);
                    l.n2 = node(a, b);
                    l.ea = 100 + 50 * unit(rng);
                    l.angle = 90 * unit(rng);
                    m.lines.push_back(l);
                }
            }
        }
        m.restraints.push_back({node(0, j)});
    }
    TestCase c;
    for (int n = 1; n <= nx * ny; n += 3) {
        c.loads.push_back({float(n), {unit(rng), -unit(rng), unit(rng), 0, 0, 0.1f}});
    }
    folder.WriteModel(m);
    folder.WriteCase("1", c);
    folder.WriteRunControl({"1"});
}

// Processor time in seconds of the whole process (every thread it has had)
// or of the calling thread alone.
double CpuSeconds(int who)
{
    rusage u{};
    ::getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

TEST(FrontalReference, TheUpdateThreadsLeaveTheSolutionUnchanged)
{
    // A front of some 250 freedoms, wide enough for the update to be shared
    // among threads.
    SolverFolder folder;
    WriteBeamGrid(folder, 40, 8);

    std::vector<std::vector<double>> results;
    const int before = solver::FrontThreads();
    for (int threads : {1, 3}) {
        solver::SetFrontThreads(threads);
        InProcessRun r;
        r.Start(folder);
        const solver::CaseSolution s = r.Solve(1);
        EXPECT_GE(s.MaxFrontWidth, 240);
        results.push_back(s.Displacements);
        if (threads == 1) {
            const Reference ref = Solve(*r.run);
            const double scale = ref.x.cwiseAbs().maxCoeff();
            double err = 0;
            for (std::size_t g = 0; g < s.Displacements.size(); ++g) {
                err = std::max(err, std::fabs(s.Displacements[g] - ref.x[int(g)]));
            }
            EXPECT_LE(err, 1e-9 * scale);
        }
    }
    solver::SetFrontThreads(before);
    EXPECT_EQ(results[0], results[1]);
}

TEST(FrontalReference, OneThreadDoesAllTheWork)
{
    // Reduced equations of some 17 MB, many times the scratch file's buffer:
    // nothing of the solution, its writes included, runs beside this thread.
    SolverFolder folder;
    WriteBeamGrid(folder, 60, 16);
    const int before = solver::FrontThreads();
    solver::SetFrontThreads(1);
    InProcessRun r;
    r.Start(folder);
    const double all = CpuSeconds(RUSAGE_SELF);
    const double mine = CpuSeconds(RUSAGE_THREAD);
    const solver::CaseSolution s = r.Solve(1);
    const double others = (CpuSeconds(RUSAGE_SELF) - all) - (CpuSeconds(RUSAGE_THREAD) - mine);
    solver::SetFrontThreads(before);
    EXPECT_GE(s.MaxFrontWidth, 360);
    EXPECT_LT(others, 1e-3) << "processor time of other threads, s";
}

}  // namespace
