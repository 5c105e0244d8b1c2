// bench_frontal: the frontal solution against Eigen's SimplicialLDLT on the
// same system, a plate-like grid of beams of about 50,000 equations.
//
// The program writes the grid as a model with one load case into a temporary
// folder, reads it through the solver's own start-up, model input and case
// loads, and then solves it twice, each time in a child process of its own so
// that the peak memory of each solution can be told apart:
//   - the frontal solution (element matrices, assembly, elimination with the
//     reduced equations on disk, back-substitution);
//   - Eigen: the same element matrices and loads assembled into a sparse
//     matrix, ordered (AMD), factorised and solved.
// It prints both times, their ratio, the peak memory each solution added to
// the process, and the largest difference of the two displacement vectors.
//
// Usage: bench_frontal [nodes-along-x nodes-along-y]   (default 92 91)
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
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/records.h"
#include "solver/driver/case_loads.h"
#include "solver/driver/frontal.h"
#include "solver/driver/model_input.h"
#include "solver/driver/startup.h"
#include "solver/elements/beam.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteBytes(const fs::path& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The grid: nodes numbered row by row in the X-Y plane at unit spacing,
// members along X and along Y taken row by row (a narrow front), the first
// row fixed, every node loaded out of the plane and in it.
void WriteGrid(const fs::path& folder, int nx, int ny)
{
    const std::string base = (folder / "GRID").string();
    auto node = [nx](int i, int j) { return std::int16_t(j * nx + i + 1); };
    std::vector<std::pair<std::int16_t, std::int16_t>> members;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            members.emplace_back(node(i, j), node(i + 1, j));
        }
        if (j + 1 < ny) {
            for (int i = 0; i < nx; ++i) {
                members.emplace_back(node(i, j), node(i, j + 1));
            }
        }
    }
    const int nodes = nx * ny;
    std::ostringstream xsz;
    xsz << "V8\r\nGRID\r\nBenchmark grid\r\nSI\r\n01/01/2024\r\n00:00:00\r\n " << members.size() << "  0  "
        << nodes << "  " << nx << " \r\n 1  1  0 \r\n";
    std::ofstream(base + ".XSZ", std::ios::binary) << xsz.str();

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
        wc.I16(a).I16(b).I16(0).I16(0).I16(0).F32(0).I16(1).I16(1).I16(0).I16(0).I16(0).I16(0).I16(1);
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

    Bytes one;
    common::RecordWriter w(one);
    for (std::size_t e = 0; e < members.size(); ++e) {
        w.I16(std::int16_t(e + 1)).I16(members[e].first);
        for (int k = 0; k < 6; ++k) {
            w.F32(0);
        }
        w.I16(members[e].second);
        for (int k = 0; k < 6; ++k) {
            w.F32(0);
        }
    }
    w.F32(0).F32(0).F32(0);
    w.F32(float(nodes));
    for (int n = 1; n <= nodes; ++n) {
        w.F32(float(n))
            .F32(float(n % 7) * 0.1f)
            .F32(-float(n % 5) * 0.1f)
            .F32(-1)
            .F32(0.01f)
            .F32(0)
            .F32(0)
            .F32(0);
    }
    w.F32(0);
    for (std::size_t e = 0; e < members.size(); ++e) {
        for (int k = 0; k < 5; ++k) {
            w.F32(0);
        }
    }
    w.I16(0).I32(0).I32(0);
    WriteBytes(base + ".11", one);

    std::ofstream(folder / "ANAL.CNT", std::ios::binary) << base << "\r\n"
                                                         << base << ".CR\r\n 0 \r\n 0 \r\n 0 \r\n0\r\n";
    std::ofstream(base + ".CR", std::ios::binary) << " 1 \r\n1              1 \r\nTemporary Run Comb\r\n";
}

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

struct Outcome {
    double seconds = 0;
    long peakKb = 0;  // peak resident memory above the resident memory at the start
    int frontWidth = 0;
    std::vector<double> x;
};

Outcome SolveFrontal(solver::SolverRun& run, solver::Console& con)
{
    Outcome o;
    const auto start = std::chrono::steady_clock::now();
    const solver::CaseSolution s = solver::SolveCase(run, con, 1, 0);
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.frontWidth = s.MaxFrontWidth;
    o.x = s.Displacements;
    return o;
}

Outcome SolveEigen(solver::SolverRun& run)
{
    Outcome o;
    const auto start = std::chrono::steady_clock::now();
    solver::ElementState& el = run.el;
    const int ndof = el.NDOF;
    const int neq = run.NNODE * ndof;
    std::vector<int> restrained(std::size_t(neq), 0);
    for (std::int32_t j = 1; j <= run.NREST; ++j) {
        for (int c = 1; c <= ndof; ++c) {
            restrained[std::size_t((run.RESTND(j) - 1) * ndof + c - 1)] = run.RESTCD(j, c) != 0;
        }
    }
    std::vector<int> index(std::size_t(neq), -1);
    int nf = 0;
    for (int g = 0; g < neq; ++g) {
        if (!restrained[std::size_t(g)]) {
            index[std::size_t(g)] = nf++;
        }
    }
    std::vector<Eigen::Triplet<double>> lower;
    lower.reserve(std::size_t(run.NELEM) * 78);
    Eigen::VectorXd f = Eigen::VectorXd::Zero(nf);
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        const solver::ElementRecord xe1(run.XE1.Read(e));
        const solver::ElementRecord xe2(run.XE2.Read(e));
        el.ESTIF.Clear(el.NEVMAX);
        solver::BEAM(el, p, xe1, xe2, 0, 0, 0, 0);
        const Bytes loads = run.T7.Read(p);
        common::RecordReader in(loads);
        int eq[12];
        for (int i = 0; i < 12; ++i) {
            eq[i] = index[std::size_t((std::abs(el.ELNODE(p, i / 6 + 1)) - 1) * ndof + i % 6)];
            const double load = double(in.F32());
            if (eq[i] >= 0) {
                f[eq[i]] += load;
            }
        }
        for (int i = 0; i < 12; ++i) {
            for (int m = 0; m <= i; ++m) {
                if (eq[i] >= 0 && eq[m] >= 0) {
                    lower.emplace_back(std::max(eq[i], eq[m]), std::min(eq[i], eq[m]),
                                       el.ESTIF(i + 1, m + 1));
                }
            }
        }
    }
    Eigen::SparseMatrix<double> k(nf, nf);
    k.setFromTriplets(lower.begin(), lower.end());
    std::vector<Eigen::Triplet<double>>().swap(lower);
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower> ldlt(k);
    if (ldlt.info() != Eigen::Success) {
        std::cerr << "Eigen could not factorise the grid\n";
        std::exit(2);
    }
    const Eigen::VectorXd xf = ldlt.solve(f);
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.x.assign(std::size_t(neq), 0.0);
    for (int g = 0; g < neq; ++g) {
        if (index[std::size_t(g)] >= 0) {
            o.x[std::size_t(g)] = xf[index[std::size_t(g)]];
        }
    }
    return o;
}

// Runs `solve` in a child process and brings its outcome back through a file.
template <class Solve>
Outcome InChild(const fs::path& file, Solve solve)
{
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        Outcome o = solve();
        o.peakKb = StatusKb("VmHWM:") - before;
        std::ofstream out(file, std::ios::binary);
        const std::size_t n = o.x.size();
        out.write(reinterpret_cast<const char*>(&o.seconds), sizeof o.seconds);
        out.write(reinterpret_cast<const char*>(&o.peakKb), sizeof o.peakKb);
        out.write(reinterpret_cast<const char*>(&o.frontWidth), sizeof o.frontWidth);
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
    in.read(reinterpret_cast<char*>(&o.seconds), sizeof o.seconds);
    in.read(reinterpret_cast<char*>(&o.peakKb), sizeof o.peakKb);
    in.read(reinterpret_cast<char*>(&o.frontWidth), sizeof o.frontWidth);
    in.read(reinterpret_cast<char*>(&n), sizeof n);
    o.x.resize(n);
    in.read(reinterpret_cast<char*>(o.x.data()), std::streamsize(n * sizeof(double)));
    return o;
}

}  // namespace

int main(int argc, char** argv)
{
    const int nx = argc > 2 ? std::atoi(argv[1]) : 92;
    const int ny = argc > 2 ? std::atoi(argv[2]) : 91;
    if (nx < 2 || ny < 2 || nx * ny > 32767) {
        std::cerr << "usage: bench_frontal [nodes-along-x nodes-along-y], at most 32767 nodes\n";
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("kestrav-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    WriteGrid(folder, nx, ny);

    std::ostringstream progress;
    std::istringstream none;
    solver::Console con(progress, std::cerr, none, false);
    int status = 0;
    try {
        solver::SolverRun run;
        solver::SolverEnvironment env;
        env.userFolder = folder.string();
        if (solver::StartUp(run, con, env) != solver::StartOutcome::Ready) {
            throw std::runtime_error("the grid's run files were not found");
        }
        solver::ReadModel(run, con);
        std::int32_t nloads = 0, npresc = 0;
        solver::RDLOAD(run, nloads, npresc, run.runList.NextCaseLabel(), con);
        solver::OpenMatrixStage(run);
        const int neq = run.NNODE * run.el.NDOF;
        int restrained = 0;
        for (std::int32_t j = 1; j <= run.NREST; ++j) {
            for (int c = 1; c <= 6; ++c) {
                restrained += run.RESTCD(j, c) != 0;
            }
        }

        const Outcome front = InChild(folder / "front.out", [&] { return SolveFrontal(run, con); });
        const std::uintmax_t reduced = fs::file_size(solver::FILNAM(run.MODELPATH, ".XF2"));
        const Outcome eigen = InChild(folder / "eigen.out", [&] { return SolveEigen(run); });

        double scale = 0, diff = 0;
        for (std::size_t g = 0; g < front.x.size() && g < eigen.x.size(); ++g) {
            scale = std::max(scale, std::fabs(eigen.x[g]));
            diff = std::max(diff, std::fabs(front.x[g] - eigen.x[g]));
        }
        std::printf("Plate grid of beams: %d x %d nodes, %d members, %d equations (%d free)\n", nx, ny,
                    run.NELEM, neq, neq - restrained);
        std::printf(
            "Frontal solution:      %8.3f s   peak memory +%7.1f MB   (front width %d, reduced "
            "equations on disk %.1f MB)\n",
            front.seconds, double(front.peakKb) / 1024, front.frontWidth, double(reduced) / (1 << 20));
        std::printf("Eigen SimplicialLDLT:  %8.3f s   peak memory +%7.1f MB\n", eigen.seconds,
                    double(eigen.peakKb) / 1024);
        std::printf("Time ratio frontal / Eigen: %.2f\n", front.seconds / eigen.seconds);
        std::printf("Largest displacement difference: %.2e (relative to the largest displacement %.3e)\n",
                    scale > 0 ? diff / scale : diff, scale);
    } catch (const std::exception& e) {
        std::cerr << "bench_frontal: " << e.what() << "\n";
        status = 2;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return status;
}
