// bench_results: the cost of reading results as the result plots do, per
// item on every redraw. A case of 15,000 elements (four-node FE elements of
// one surface) and 15,000 nodes is written from the file layout into a
// temporary folder; then every node displacement, every element force record
// and every FE stress record is read, and the principal stresses are worked
// out at every FE node. Prints the time per record and per call.
//
// Usage: bench_results [elements-and-nodes]   (default 15000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/results/principal_stresses.h"
#include "app/results/results_file.h"
#include "common/records.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kNodesPerElement = 4;
constexpr int kFeType = 60;

// The results file of a model of e elements, n nodes, no restraints or couples.
void WriteCase(const std::string& path, std::int32_t e, std::int32_t n)
{
    // The whole file is built in memory first, because the table of FE record positions stands
    // before the records it points to and can only be filled once their places are known. An
    // element takes 188 bytes and a node 24, so even 32767 of both stay near 7 MB.
    std::vector<std::uint8_t> b;
    common::RecordWriter w(b);
    for (int t = 0; t < 6; ++t) {
        w.Text("Benchmark", 55);
    }
    w.I16(0);
    w.F32(float(e)).F32(float(n)).F32(0).F32(0);
    w.I16(0).F32(0).F32(0);
    for (int i = 1; i <= e; ++i) {
        // Lengths cycle through 1 to 7: element 6 gets 7 and element 7 starts again at 1.
        w.F32(1.0f + float(i % 7));
    }
    for (int i = 1; i <= e; ++i) {
        for (int j = 0; j < 18; ++j) {
            w.F32(float(i + j));
        }
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = 0; j < 6; ++j) {
            w.F32(float(i) * 1e-4f + float(j));
        }
    }
    for (int i = 0; i < 12; ++i) {
        w.U8(0);
    }
    for (int i = 1; i <= e; ++i) {
        w.F32(0);
    }
    // Marks where the table begins. Its zeros only hold the space, four bytes per element, until
    // the last loop patches them.
    const std::size_t table = b.size();
    for (int i = 1; i <= e; ++i) {
        w.I32(0);
    }
    w.I16(123);
    for (int i = 0; i < 6; ++i) {
        w.I16(0);
    }
    for (int i = 1; i <= e; ++i) {
        w.F32(0).F32(0);
    }
    for (int i = 1; i <= e; ++i) {
        // Positions in the file count from 1. This one must be taken before the element's record
        // is appended, as b grows with each write.
        const std::int32_t at = std::int32_t(b.size()) + 1;
        for (std::size_t k = 0; k < 4; ++k) {
            // The position goes in low byte first: 70000, hexadecimal 11170, is stored as 70 11 01
            // 00.
            b[table + 4 * std::size_t(i - 1) + k] = std::uint8_t((std::uint32_t(at) >> (8 * k)) & 0xFF);
        }
        for (int p = 0; p < kNodesPerElement; ++p) {
            // The values vary by element and node so that the records differ: element 205 at p = 2
            // gives s = 7, hence 7, -3.5, 1.75, 0.7, -1.4 and 2.1.
            const float s = float(i % 100 + p);
            w.F32(s).F32(-0.5f * s).F32(0.25f * s).F32(0.1f * s).F32(-0.2f * s).F32(0.3f * s);
        }
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // main opens the file to read it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

double PerItem(Clock::time_point start, long items)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / double(items);
}

}  // namespace

int main(int argc, char** argv)
{
    // A text that is no number comes out of atoi as 0 and is refused by the range check below.
    const std::int32_t count = argc > 1 ? std::atoi(argv[1]) : 15000;
    if (count < 1 || count > 32767) {
        std::fprintf(stderr, "bench_results: the count must lie in 1..32767\n");
        return 2;
    }
    // The process number keeps runs at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("kestrav-bench-results-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string model = (folder / "bench").string();
    const std::string path = results::ResultsFile::PathOf(model, 1);
    WriteCase(path, count, count);

    const results::ModelCounts counts{count, count, 0, 0};
    results::ResultsFile f;
    auto t = Clock::now();
    if (f.ReadHeader(path, counts) != results::ResultsFile::Header::Read) {
        std::fprintf(stderr, "bench_results: the header was refused\n");
        return 1;
    }
    const double header = std::chrono::duration<double, std::milli>(Clock::now() - t).count();

    // Every timed loop adds to this sum and it is printed at the end, so the optimiser cannot drop
    // the reads as unused.
    double sink = 0;
    t = Clock::now();
    for (int n = 1; n <= count; ++n) {
        sink += f.GetNodeDisplacement(n)[0];
    }
    const double disp = PerItem(t, count);
    t = Clock::now();
    for (int e = 1; e <= count; ++e) {
        sink += f.GetElementForces(e).EndForces[0];
    }
    const double forces = PerItem(t, count);
    t = Clock::now();
    // Elements count from 1, so slot 0 stays empty. Keeping the records lets the next loop time
    // the stress calculation without any file reading.
    std::vector<results::FeStresses> fe(std::size_t(count) + 1);
    for (int e = 1; e <= count; ++e) {
        fe[std::size_t(e)] = f.GetFeElementStresses(e, kNodesPerElement, kFeType);
    }
    const double feRead = PerItem(t, count);
    t = Clock::now();
    results::PrincipalStress ps{};
    for (int e = 1; e <= count; ++e) {
        for (int p = 1; p <= kNodesPerElement; ++p) {
            results::PrincipalStresses(ps, fe[std::size_t(e)], p);
            sink += ps[5];
        }
    }
    // The divisor is the number of calls, not of elements: 15000 elements make 60000 calls.
    const double principal = PerItem(t, long(count) * kNodesPerElement);

    std::printf("results file of %d elements and %d nodes (%lld bytes)\n", count, count,
                static_cast<long long>(fs::file_size(path)));
    std::printf("header read:                %10.2f ms\n", header);
    std::printf("node displacement record:   %10.3f us each\n", disp);
    std::printf("element force record:       %10.3f us each\n", forces);
    std::printf("FE stress record (4 nodes): %10.3f us each\n", feRead);
    std::printf("principal stresses:         %10.3f us per call\n", principal);
    std::printf("(checksum %g)\n", sink);
    fs::remove_all(folder);
    return 0;
}
