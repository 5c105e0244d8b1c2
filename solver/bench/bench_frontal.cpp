// bench_frontal: the frontal solution against two sparse direct solvers on the
// same systems: Eigen's SimplicialLDLT and, when the build found SuiteSparse,
// CHOLMOD's supernodal Cholesky factorisation (through Eigen's CholmodSupport).
//
// Two model shapes are written into a temporary folder, each with its load
// cases, and read through the solver's own start-up, model input and case
// loads:
//   - a plate-like grid of beams of about 50,000 equations (front width 558);
//   - a block of 8-node solids (the element library's hexahedron) at two
//     sizes, with fronts of about 630 and 1030.
// Every solution runs in a child process of its own, so that the peak memory
// of each can be told apart:
//   - the frontal solution (element matrices, assembly, elimination with the
//     reduced equations on disk, back-substitution), with the update threads
//     the solver would use and again on one thread; for the grid also the
//     re-solution of a second load vector with the reduced equations on disk;
//   - the references: the same element matrices and loads assembled into a
//     sparse matrix, ordered, factorised and solved.
// Each counted frontal solution writes over the reduced equations of an
// earlier one, as a later solution of a model does. Times are wall-clock;
// "cpu" is the processor time of the child over the same span, all its
// threads together. The time and peak memory of a frontal solution are those
// of its first solution; the re-solution's are given on a line of their own.
// The last line gives the ratios of the grid.
//
// Usage: bench_frontal [nodes-along-x nodes-along-y]   (default 92 91)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Eigen/Sparse>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifdef KESTRAV_HAVE_CHOLMOD
#include <Eigen/CholmodSupport>
#endif

#include "common/records.h"
#include "solver/driver/case_loads.h"
#include "solver/driver/front_update.h"
#include "solver/driver/frontal.h"
#include "solver/driver/model_input.h"
#include "solver/driver/startup.h"
#include "solver/elements/element_frame.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteBytes(const fs::path& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// ---- the models ------------------------------------------------------------------

struct NodeLoad {
    int node;
    float f[6];
};

// The run files of a model with cases 1 and 2 (<base>.11, <base>.12): element
// end-load records of no load, no acceleration, the nodal loads of the case,
// no prescribed displacement, no case values.
void WriteCases(const fs::path& folder, const std::string& base, const std::vector<std::array<int, 2>>& ends,
                const std::vector<NodeLoad>& first, const std::vector<NodeLoad>& second)
{
    for (int c = 1; c <= 2; ++c) {
        const std::vector<NodeLoad>& loads = c == 1 ? first : second;
        Bytes one;
        common::RecordWriter w(one);
        for (std::size_t e = 0; e < ends.size(); ++e) {
            w.I16(std::int16_t(e + 1)).I16(std::int16_t(ends[e][0]));
            for (int k = 0; k < 6; ++k) {
                w.F32(0);
            }
            w.I16(std::int16_t(ends[e][1]));
            for (int k = 0; k < 6; ++k) {
                w.F32(0);
            }
        }
        w.F32(0).F32(0).F32(0);
        w.F32(float(loads.size()));
        for (const NodeLoad& l : loads) {
            w.F32(float(l.node));
            for (float f : l.f) {
                w.F32(f);
            }
            w.F32(0);
        }
        w.F32(0);
        for (std::size_t e = 0; e < ends.size(); ++e) {
            for (int k = 0; k < 5; ++k) {
                w.F32(0);
            }
        }
        w.I16(0).I32(0).I32(0);
        WriteBytes(base + ".1" + std::to_string(c), one);
    }
    std::ofstream(folder / "ANAL.CNT", std::ios::binary) << base << "\r\n"
                                                         << base << ".CR\r\n 0 \r\n 0 \r\n 0 \r\n0\r\n";
    std::ofstream(base + ".CR", std::ios::binary) << " 2 \r\n1              1 \r\n2              1 \r\n"
                                                  << "Temporary Run Comb\r\n";
}

void WriteHeader(const std::string& base, std::size_t elements, int nodes, int restraints)
{
    std::ostringstream xsz;
    xsz << "V8\r\nMODEL\r\nBenchmark model\r\nSI\r\n01/01/2024\r\n00:00:00\r\n " << elements << "  0  "
        << nodes << "  " << restraints << " \r\n 1  1  0 \r\n";
    std::ofstream(base + ".XSZ", std::ios::binary) << xsz.str();
}

// The grid: nodes numbered row by row in the X-Y plane at unit spacing,
// members along X and along Y taken row by row (a narrow front), the first
// row fixed, every node loaded out of the plane and in it.
void WriteGrid(const fs::path& folder, int nx, int ny)
{
    const std::string base = (folder / "MODEL").string();
    auto node = [nx](int i, int j) { return std::int16_t(j * nx + i + 1); };
    std::vector<std::array<int, 2>> members;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            members.push_back({node(i, j), node(i + 1, j)});
        }
        if (j + 1 < ny) {
            for (int i = 0; i < nx; ++i) {
                members.push_back({node(i, j), node(i, j + 1)});
            }
        }
    }
    const int nodes = nx * ny;
    WriteHeader(base, members.size(), nodes, nx);

    Bytes xyz, xec, xen, xe1, xe2;
    common::RecordWriter wx(xyz), wc(xec), wn(xen), w1(xe1), w2(xe2);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            wx.I16(1).F32(float(i)).F32(float(j)).F32(0);
        }
    }
    for (int i = 0; i < nx; ++i) {
        wx.I16(node(i, 0)).I16(1).I16(1).I16(1).I16(1).I16(1).I16(1);
    }
    for (const auto& [a, b] : members) {
        const bool alongX = b == a + 1;
        wc.I16(std::int16_t(a)).I16(std::int16_t(b)).I16(0).I16(0).I16(0).F32(0);
        wc.I16(1).I16(1).I16(0).I16(0).I16(0).I16(0).I16(1);
        wn.I16(1);
        w1.F32(1).F32(alongX ? 1.0f : 0.0f).F32(alongX ? 0.0f : 1.0f).F32(0).F32(0).I16(0).I16(0);
        for (int k = 0; k < 6; ++k) {
            w1.F32(0);
        }
        w2.I16(1).I16(0).F32(2000).F32(80).F32(120).F32(60).I16(0).I16(0).F32(0).F32(0);
        for (int k = 0; k < 4; ++k) {
            w2.F32(0);
        }
    }
    WriteBytes(base + ".XYZ", xyz);
    WriteBytes(base + ".XEC", xec);
    WriteBytes(base + ".XEN", xen);
    WriteBytes(base + ".XE1", xe1);
    WriteBytes(base + ".XE2", xe2);

    std::vector<NodeLoad> first, second;
    for (int n = 1; n <= nodes; ++n) {
        first.push_back({n, {float(n % 7) * 0.1f, -float(n % 5) * 0.1f, -1, 0.01f, 0, 0}});
        second.push_back({n, {0.2f, float(n % 3) * 0.1f, 0.5f, 0, -0.02f, float(n % 4) * 0.01f}});
    }
    WriteCases(folder, base, members, first, second);
}

// The block: n x n x n nodes at unit spacing, numbered layer by layer, the
// 8-node elements taken layer by layer (a front of about one layer of nodes),
// the bottom layer fixed, the top layer loaded.
void WriteBlock(const fs::path& folder, int n)
{
    const std::string base = (folder / "MODEL").string();
    auto node = [n](int i, int j, int k) { return std::int16_t((k * n + j) * n + i + 1); };
    std::vector<std::array<std::int16_t, 8>> bricks;
    for (int k = 0; k + 1 < n; ++k) {
        for (int j = 0; j + 1 < n; ++j) {
            for (int i = 0; i + 1 < n; ++i) {
                bricks.push_back({node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                                  node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                                  node(i, j + 1, k + 1)});
            }
        }
    }
    const int nodes = n * n * n;
    WriteHeader(base, bricks.size(), nodes, n * n);

    Bytes xyz, xec, xen, xe1, xe2;
    common::RecordWriter wx(xyz), wc(xec), wn(xen);
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                wx.I16(1).F32(float(i)).F32(float(j)).F32(float(k));
            }
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            wx.I16(node(i, j, 0)).I16(1).I16(1).I16(1).I16(1).I16(1).I16(1);
        }
    }
    std::vector<std::array<int, 2>> ends;
    for (const auto& b : bricks) {
        wc.I16(b[0]).I16(b[1]).I16(b[2]).I16(0).I16(0).F32(0);
        wc.I16(1).I16(1).I16(0).I16(0).I16(0).I16(0).I16(0);
        wn.I16(70).I16(8);
        for (std::int16_t m : b) {
            wn.I16(m);
        }
        Bytes r1(48, 0), r2;
        common::RecordWriter w2(r2);
        w2.I16(70).I16(8).F32(0).F32(1000).F32(0.3f).F32(0).I16(0);
        r2.resize(48, 0);
        xe1.insert(xe1.end(), r1.begin(), r1.end());
        xe2.insert(xe2.end(), r2.begin(), r2.end());
        ends.push_back({b[0], b[1]});
    }
    WriteBytes(base + ".XYZ", xyz);
    WriteBytes(base + ".XEC", xec);
    WriteBytes(base + ".XEN", xen);
    WriteBytes(base + ".XE1", xe1);
    WriteBytes(base + ".XE2", xe2);

    std::vector<NodeLoad> first, second;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int m = node(i, j, n - 1);
            first.push_back({m, {0.1f * float(i % 3), 0, -1, 0, 0, 0}});
            second.push_back({m, {0, 0.2f, 0.1f * float(j % 4), 0, 0, 0}});
        }
    }
    WriteCases(folder, base, ends, first, second);
}

// ---- measuring -------------------------------------------------------------------

// Resident memory of this process in kB from /proc/self/status: the current
// (VmRSS) or the peak (VmHWM) figure.
long StatusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
        }
    }
    return -1;
}

// Forgets the peak figure so far, so that the peak measures what follows.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The resident memory of a child when its solution began, in kB.
long startKb = 0;

// The peak resident memory since the peak was last forgotten, above the
// memory at the start of the solution, in kB.
long PeakKb()
{
    return StatusKb("VmHWM:") - startKb;
}

double CpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

struct Figures {
    double seconds = 0;
    double cpu = 0;
    long peakKb = 0;  // peak resident memory above the resident memory at the start
    int frontWidth = 0;
    double resolveSeconds = 0;  // the re-solution of the second load vector, when made
    long resolvePeakKb = 0;     // and its peak resident memory
};

struct Outcome : Figures {
    std::vector<double> x;
    bool measured = false;  // the solution took its time and memory figures itself
};

class Clock {
public:
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Runs `solve` in a child process and brings its outcome back through a file.
Outcome InChild(const fs::path& file, const std::function<Outcome()>& solve)
{
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        ResetPeak();
        startKb = StatusKb("VmRSS:");
        const double cpu = CpuSeconds();
        Outcome o;
        try {
            o = solve();
        } catch (const std::exception& e) {
            std::cerr << "bench_frontal: " << e.what() << "\n";
            std::_Exit(2);
        }
        if (!o.measured) {
            o.cpu = CpuSeconds() - cpu;
            o.peakKb = PeakKb();
        }
        std::ofstream out(file, std::ios::binary);
        const std::size_t n = o.x.size();
        const Figures& figures = o;
        out.write(reinterpret_cast<const char*>(&figures), sizeof figures);
        out.write(reinterpret_cast<const char*>(&n), sizeof n);
        out.write(reinterpret_cast<const char*>(o.x.data()), std::streamsize(n * sizeof(double)));
        out.close();
        std::_Exit(out ? 0 : 2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "a solution failed\n";
        std::exit(2);
    }
    Outcome o;
    std::ifstream in(file, std::ios::binary);
    std::size_t n = 0;
    Figures& figures = o;
    in.read(reinterpret_cast<char*>(&figures), sizeof figures);
    in.read(reinterpret_cast<char*>(&n), sizeof n);
    o.x.resize(n);
    in.read(reinterpret_cast<char*>(o.x.data()), std::streamsize(n * sizeof(double)));
    return o;
}

// ---- the solutions ---------------------------------------------------------------

// A model read through the solver's start-up, model input and case 1's loads.
struct Model {
    solver::SolverRun run;
    std::ostringstream progress;
    std::istringstream none;
    solver::Console con{progress, std::cerr, none, false};
    int equations = 0;
    int free = 0;

    explicit Model(const fs::path& folder)
    {
        solver::SolverEnvironment env;
        env.userFolder = folder.string();
        if (solver::StartUp(run, con, env) != solver::StartOutcome::Ready) {
            throw std::runtime_error("the model's run files were not found");
        }
        solver::ReadModel(run, con);
        std::int32_t nloads = 0, npresc = 0;
        solver::RDLOAD(run, nloads, npresc, run.runList.NextCaseLabel(), con);
        solver::OpenMatrixStage(run);
        equations = run.NNODE * run.el.NDOF;
        free = equations;
        for (std::int32_t j = 1; j <= run.NREST; ++j) {
            for (int c = 1; c <= run.el.NDOF; ++c) {
                free -= run.RESTCD(j, c) != 0;
            }
        }
    }
};

Outcome SolveFrontal(Model& m, int threads, bool resolve)
{
    solver::SetFrontThreads(threads);
    Outcome o;
    const Clock clock;
    const double cpu = CpuSeconds();
    const solver::CaseSolution s = solver::SolveCase(m.run, m.con, 1, 0);
    o.seconds = clock.Seconds();
    o.cpu = CpuSeconds() - cpu;
    o.peakKb = PeakKb();
    o.measured = true;
    o.frontWidth = s.MaxFrontWidth;
    o.x = s.Displacements;
    if (resolve) {
        ResetPeak();
        std::int32_t nloads = 0, npresc = 0;
        solver::RDLOAD(m.run, nloads, npresc, m.run.runList.NextCaseLabel(), m.con);
        solver::OpenMatrixStage(m.run);
        const Clock again;
        const solver::CaseSolution s2 = solver::SolveCase(m.run, m.con, 2, 0);
        o.resolveSeconds = again.Seconds();
        o.resolvePeakKb = PeakKb();
        if (s2.Refactored) {
            throw std::runtime_error("the second load vector was not re-solved");
        }
    }
    return o;
}

enum class Reference { EigenLdlt, Cholmod };

// The element matrices and loads of case 1 assembled into the free equations
// and solved by the reference.
Outcome SolveReference(Model& m, Reference kind)
{
    Outcome o;
    const Clock clock;
    solver::SolverRun& run = m.run;
    solver::ElementState& el = run.el;
    const int ndof = el.NDOF;
    const int neq = run.NNODE * ndof;
    std::vector<int> index(std::size_t(neq), 0);
    for (std::int32_t j = 1; j <= run.NREST; ++j) {
        for (int c = 1; c <= ndof; ++c) {
            if (run.RESTCD(j, c) != 0) {
                index[std::size_t((run.RESTND(j) - 1) * ndof + c - 1)] = -1;
            }
        }
    }
    int nf = 0;
    for (int g = 0; g < neq; ++g) {
        if (index[std::size_t(g)] == 0) {
            index[std::size_t(g)] = nf++;
        }
    }
    std::vector<Eigen::Triplet<double>> lower;
    Eigen::VectorXd f = Eigen::VectorXd::Zero(nf);
    const int nelnod = el.MAXNN;
    const int neldof = el.NEVMAX;
    std::vector<int> eq(static_cast<std::size_t>(neldof));
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        const solver::ElementRecord xe1(run.XE1.Read(e));
        const solver::ElementRecord xe2(run.XE2.Read(e));
        el.ESTIF.Clear(neldof);
        solver::FormElementStiffness(el, *run.Routines, p, xe1, xe2, 0, 0, 0);
        const Bytes loads = run.T7.Read(p);
        common::RecordReader in(loads);
        const int slots = el.ELCONT(e) == 0 ? 2 : nelnod;
        for (int i = 0; i < neldof; ++i) {
            const int s = i / ndof + 1;
            const int node = s <= slots ? std::abs(el.ELNODE(p, s)) : 0;
            eq[std::size_t(i)] = node > 0 ? index[std::size_t((node - 1) * ndof + i % ndof)] : -1;
            const double load = double(in.F32());
            if (eq[std::size_t(i)] >= 0) {
                f[eq[std::size_t(i)]] += load;
            }
        }
        for (int i = 0; i < neldof; ++i) {
            for (int k = 0; k <= i; ++k) {
                const int a = eq[std::size_t(i)];
                const int b = eq[std::size_t(k)];
                if (a >= 0 && b >= 0) {
                    lower.emplace_back(std::max(a, b), std::min(a, b), el.ESTIF(i + 1, k + 1));
                }
            }
        }
    }
    Eigen::SparseMatrix<double> k(nf, nf);
    k.setFromTriplets(lower.begin(), lower.end());
    std::vector<Eigen::Triplet<double>>().swap(lower);
    Eigen::VectorXd xf;
    if (kind == Reference::EigenLdlt) {
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> ldlt(k);
        if (ldlt.info() != Eigen::Success) {
            throw std::runtime_error("Eigen could not factorise the matrix");
        }
        xf = ldlt.solve(f);
    } else {
#ifdef KESTRAV_HAVE_CHOLMOD
        Eigen::CholmodSupernodalLLT<Eigen::SparseMatrix<double>, Eigen::Lower> llt(k);
        if (llt.info() != Eigen::Success) {
            throw std::runtime_error("CHOLMOD could not factorise the matrix");
        }
        xf = llt.solve(f);
#endif
    }
    o.seconds = clock.Seconds();
    o.x.assign(std::size_t(neq), 0.0);
    for (int g = 0; g < neq; ++g) {
        if (index[std::size_t(g)] >= 0) {
            o.x[std::size_t(g)] = xf[index[std::size_t(g)]];
        }
    }
    return o;
}

#ifdef KESTRAV_HAVE_CHOLMOD
constexpr bool kHaveCholmod = true;
#else
constexpr bool kHaveCholmod = false;
#endif

double Difference(const Outcome& a, const Outcome& b)
{
    double scale = 0, diff = 0;
    for (std::size_t g = 0; g < a.x.size() && g < b.x.size(); ++g) {
        scale = std::max(scale, std::fabs(b.x[g]));
        diff = std::max(diff, std::fabs(a.x[g] - b.x[g]));
    }
    return scale > 0 ? diff / scale : diff;
}

double Mb(long kb)
{
    return double(kb) / 1024;
}

// The solutions of one model: the frontal solution threaded and on one
// thread, Eigen, and CHOLMOD when present.
struct Solutions {
    Outcome front, front1, eigen, cholmod;
    int equations = 0, free = 0, elements = 0;
    double reducedMb = 0;
};

Solutions SolveAll(const fs::path& folder, bool resolve)
{
    Model m(folder);
    Solutions s;
    s.equations = m.equations;
    s.free = m.free;
    s.elements = m.run.NELEM;
    const int threads = solver::FrontThreads();
    const fs::path reduced = solver::FILNAM(m.run.MODELPATH, ".XF2");
    auto frontal = [&](const char* file, int n, bool resolve) {
        return InChild(folder / file, [&] { return SolveFrontal(m, n, resolve); });
    };
    // A first frontal solution, not counted, writes the file of reduced
    // equations that every counted one then writes over, as a later solution
    // of a model does. A new file costs the system more to cache, and by how
    // much depends on what the machine did before: the counted solutions would
    // not find the same conditions.
    frontal("warm.out", 1, false);
    // The re-solution reads the second case's loads into the element load
    // file: it comes last.
    s.front1 = frontal("front1.out", 1, false);
    s.eigen = InChild(folder / "eigen.out", [&] { return SolveReference(m, Reference::EigenLdlt); });
    if (kHaveCholmod) {
        s.cholmod = InChild(folder / "cholmod.out", [&] { return SolveReference(m, Reference::Cholmod); });
    }
    s.front = threads > 1 || resolve ? frontal("front.out", threads, resolve) : s.front1;
    s.reducedMb = double(fs::file_size(reduced)) / (1 << 20);
    return s;
}

void PrintLine(const char* what, const Outcome& o)
{
    std::printf("  %-34s %8.3f s  (cpu %7.3f s)  peak memory +%7.1f MB\n", what, o.seconds, o.cpu,
                Mb(o.peakKb));
}

}  // namespace

int main(int argc, char** argv)
{
    const int nx = argc > 2 ? std::atoi(argv[1]) : 92;
    const int ny = argc > 2 ? std::atoi(argv[2]) : 91;
    const int sizes[2] = {argc > 4 ? std::atoi(argv[3]) : 14, argc > 4 ? std::atoi(argv[4]) : 18};
    if (nx < 2 || ny < 2 || nx * ny > 32767 || !(sizes[0] == 0 || (sizes[0] >= 2 && sizes[1] >= 2)) ||
        sizes[1] > 32) {
        std::cerr << "usage: bench_frontal [nodes-along-x nodes-along-y [block-edge-1 block-edge-2]]\n"
                     "  at most 32767 nodes in the grid; block edges of 2 to 32 nodes, 0 0 for no block\n";
        return 2;
    }
    // CHOLMOD's OpenMP threads would otherwise spin while they wait, which on
    // a machine with other work costs it more than it gains: its threads
    // sleep while they wait, unless the caller says otherwise.
    if (kHaveCholmod && std::getenv("OMP_WAIT_POLICY") == nullptr) {
        ::setenv("OMP_WAIT_POLICY", "passive", 1);
        ::execv("/proc/self/exe", argv);
    }
    const fs::path folder = fs::temp_directory_path() / ("kestrav-bench-" + std::to_string(::getpid()));
    const int threads = solver::FrontThreads();
    int status = 0;
    try {
        fs::create_directories(folder);
        WriteGrid(folder, nx, ny);
        const Solutions grid = SolveAll(folder, true);
        std::printf(
            "Plate grid of beams: %d x %d nodes, %d members, %d equations (%d free), front width %d\n", nx,
            ny, grid.elements, grid.equations, grid.free, grid.front.frontWidth);
        const std::string threaded = "Frontal solution, " + std::to_string(threads) +
                                     (threads == 1 ? " thread" : " threads") + " (default)";
        PrintLine(threaded.c_str(), grid.front);
        PrintLine("Frontal solution, 1 thread", grid.front1);
        std::printf(
            "  %-34s %8.3f s  (first solution %.3f s; reduced equations on disk %.1f MB)  peak memory "
            "+%7.1f MB\n",
            "Re-solution, second load vector", grid.front.resolveSeconds, grid.front.seconds, grid.reducedMb,
            Mb(grid.front.resolvePeakKb));
        PrintLine("Eigen SimplicialLDLT", grid.eigen);
        if (kHaveCholmod) {
            PrintLine("CHOLMOD supernodal LLT", grid.cholmod);
        }
        std::printf(
            "  Largest displacement difference to Eigen, relative to the largest displacement: "
            "frontal %.1e%s",
            Difference(grid.front, grid.eigen), kHaveCholmod ? "" : "\n");
        if (kHaveCholmod) {
            std::printf(", CHOLMOD %.1e\n", Difference(grid.cholmod, grid.eigen));
        }
        std::printf("  Ratios to Eigen: frontal %.2f (1 thread %.2f), memory %.3f\n",
                    grid.front.seconds / grid.eigen.seconds, grid.front1.seconds / grid.eigen.seconds,
                    double(grid.front.peakKb) / double(grid.eigen.peakKb));

        // The block of solids at two sizes: the growth of each solver's time.
        Solutions block[2];
        for (int i = 0; i < 2 && sizes[0] != 0; ++i) {
            fs::remove_all(folder);
            fs::create_directories(folder);
            WriteBlock(folder, sizes[i]);
            block[i] = SolveAll(folder, false);
        }
        if (sizes[0] != 0) {
            std::printf("Block of 8-node solids:\n");
            std::printf("  %-12s %9s %6s %10s %10s %10s %10s %9s %9s\n", "nodes", "equations", "front",
                        "frontal", "1 thread", "Eigen", "CHOLMOD", "fr/Eigen", "fr/CHOL");
            for (int i = 0; i < 2; ++i) {
                const Solutions& b = block[i];
                const std::string nodes =
                    std::to_string(sizes[i]) + "^3=" + std::to_string(sizes[i] * sizes[i] * sizes[i]);
                std::printf("  %-12s %9d %6d %9.3fs %9.3fs %9.3fs %9.3fs %9.2f %9.2f\n", nodes.c_str(),
                            b.equations, b.front.frontWidth, b.front.seconds, b.front1.seconds,
                            b.eigen.seconds, b.cholmod.seconds, b.front.seconds / b.eigen.seconds,
                            kHaveCholmod ? b.front.seconds / b.cholmod.seconds : 0.0);
            }
            std::printf("  %-12s %9.2f %6s %9.2fx %9.2fx %9.2fx %9.2fx\n", "growth",
                        double(block[1].equations) / block[0].equations, "",
                        block[1].front.seconds / block[0].front.seconds,
                        block[1].front1.seconds / block[0].front1.seconds,
                        block[1].eigen.seconds / block[0].eigen.seconds,
                        kHaveCholmod ? block[1].cholmod.seconds / block[0].cholmod.seconds : 0.0);
            std::printf(
                "  peak memory MB: frontal %.1f / %.1f, Eigen %.1f / %.1f, CHOLMOD %.1f / %.1f; "
                "largest difference to Eigen %.1e / %.1e\n",
                Mb(block[0].front.peakKb), Mb(block[1].front.peakKb), Mb(block[0].eigen.peakKb),
                Mb(block[1].eigen.peakKb), Mb(block[0].cholmod.peakKb), Mb(block[1].cholmod.peakKb),
                Difference(block[0].front, block[0].eigen), Difference(block[1].front, block[1].eigen));
        }

        if (kHaveCholmod) {
            std::printf(
                "ratio frontal/eigen %.2f, frontal/cholmod %.2f, memory frontal/eigen %.3f, single-thread "
                "frontal/eigen %.2f\n",
                grid.front.seconds / grid.eigen.seconds, grid.front.seconds / grid.cholmod.seconds,
                double(grid.front.peakKb) / double(grid.eigen.peakKb),
                grid.front1.seconds / grid.eigen.seconds);
        } else {
            std::printf(
                "ratio frontal/eigen %.2f, frontal/cholmod n/a, memory frontal/eigen %.3f, single-thread "
                "frontal/eigen %.2f\n",
                grid.front.seconds / grid.eigen.seconds,
                double(grid.front.peakKb) / double(grid.eigen.peakKb),
                grid.front1.seconds / grid.eigen.seconds);
        }
    } catch (const std::exception& e) {
        std::cerr << "bench_frontal: " << e.what() << "\n";
        status = 2;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return status;
}
