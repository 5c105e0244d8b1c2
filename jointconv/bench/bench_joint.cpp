// Times one element-to-node conversion run of the joint converter on a
// generated lattice of tubes: 100 x 100 nodes joined along the rows, the
// columns and the diagonals, 30,000 elements, can data at every tenth node.
// For comparison it also times a plain scan of every element for every node,
// which the member search replaces.
//
//   bench_joint [folder]      (a temporary folder by default)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/prompter.h"
#include "common/records.h"
#include "jointconv/conversion_run.h"
#include "jointconv/joint_store.h"

namespace fs = std::filesystem;

namespace {

// Nodes along each side, 10,000 in all. WriteModel stores node numbers in 16 bits, so 181 (32,761
// nodes) is the largest side whose numbers still fit.
constexpr int kSide = 100;

// One element from node n1 to node n2. c is the unit vector along it; its third part stays zero
// because the lattice is flat.
struct Tube {
    int n1, n2;
    float c[3];
};

int NodeAt(int i, int j)
{
    // Numbers start at 1 and run row by row: i = 2, j = 5 gives 206, and the last node (99, 99)
    // gives 10,000.
    return i * kSide + j + 1;
}

std::vector<Tube> Lattice()
{
    std::vector<Tube> tubes;
    auto add = [&tubes](int i1, int j1, int i2, int j2) {
        const float dx = float(i2 - i1), dy = float(j2 - j1);
        // The ends always differ by one step in i, j or both, so len is 1 or about 1.414 and the
        // division is never by zero.
        const float len = std::sqrt(dx * dx + dy * dy);
        tubes.push_back({NodeAt(i1, j1), NodeAt(i2, j2), {dx / len, dy / len, 0.0f}});
    };
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j + 1 < kSide; ++j) {
            // Swapping the indices lets one double loop make both sets: this call steps along j,
            // the next along i. Each makes 100 x 99 tubes, 19,800 together.
            add(i, j, i, j + 1);
            add(j, i, j + 1, i);
        }
    }
    for (int i = 0; i + 1 < kSide && tubes.size() < 30000; ++i) {
        for (int j = 0; j + 1 < kSide && tubes.size() < 30000; ++j) {
            add(i, j, i + 1, j + 1);
        }
    }
    // The first diagonals add 99 x 99 = 9,801 and bring the total to 29,601, so this opposite set
    // stops at the limit after 399 tubes.
    for (int i = 0; i + 1 < kSide && tubes.size() < 30000; ++i) {
        for (int j = 0; j + 1 < kSide && tubes.size() < 30000; ++j) {
            add(i, j + 1, i + 1, j);
        }
    }
    return tubes;
}

void WriteModel(const std::string& path, const std::vector<Tube>& tubes)
{
    const int ne = int(tubes.size()), nn = kSide * kSide;
    std::string xsz = "KESTRAV 8\r\nlattice\r\nbench\r\nS.I.\r\n01/01/2026\r\n00:00:00\r\n";
    // ReadCounts skips the six lines above, then takes elements and nodes from this line and the
    // leading 2 of the next, which must match the number of section records written to .XEL below.
    xsz += " " + std::to_string(ne) + "  0  " + std::to_string(nn) + "  0 \r\n 2  1  0 \r\n";
    common::WriteFileAtomic(path + ".XSZ", xsz);
    std::vector<std::uint8_t> xe1, xec, xel;
    for (std::size_t e = 0; e < tubes.size(); ++e) {
        const Tube& t = tubes[e];
        common::RecordWriter w1(xe1);
        w1.F32(1.0f).F32(t.c[0]).F32(t.c[1]).F32(t.c[2]);
        // The four singles fill 16 bytes; resizing pads the record with zeros to 48, so that the
        // next one starts on a multiple of 48.
        xe1.resize((e + 1) * 48);
        common::RecordWriter wc(xec);
        wc.I16(std::int16_t(t.n1)).I16(std::int16_t(t.n2)).I16(0).I16(0).I16(0).F32(0);
        // Columns carry the larger section, rows and diagonals the smaller.
        wc.I16(t.c[0] != 0.0f && t.c[1] == 0.0f ? 1 : 2).I16(1);
        xec.resize((e + 1) * 28);
    }
    for (const float od : {0.6f, 0.3f}) {
        const std::size_t at = xel.size();
        // Each section is an 89-byte zeroed record with two singles at offset 23: 0.6 and 0.03 for
        // the first, 0.3 and 0.015 for the second.
        xel.resize(at + 89);
        std::vector<std::uint8_t> rec;
        common::RecordWriter(rec).F32(od).F32(od / 20.0f);
        std::copy(rec.begin(), rec.end(), xel.begin() + std::ptrdiff_t(at + 23));
    }
    xel.resize(xel.size() + 36);
    common::WriteFileAtomic(path + ".XE1", xe1);
    common::WriteFileAtomic(path + ".XEC", xec);
    common::WriteFileAtomic(path + ".XEL", xel);
    std::string eci;
    for (std::size_t e = 0; e < tubes.size(); e += 10) {
        // Every tenth element gets a line at its first node, 3,000 in all: e = 0 names element 1
        // at node 1, e = 10 element 11 at node 6.
        eci += "CN, " + std::to_string(e + 1) + "  " + std::to_string(tubes[e].n1) + "  .05  .8 \r\n";
    }
    common::WriteFileAtomic(path + ".ECI", eci);
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "kestrav-bench-joint";
    fs::create_directories(folder / "user");
    const std::string model = (folder / "user" / "lattice").string();
    const std::vector<Tube> tubes = Lattice();
    WriteModel(model, tubes);
    common::WriteFileAtomic(folder / "user.ini", "[Setup]\nFiles1=" + (folder / "user").string() + "\n");
    // The run finds the model through Files1 and then the first line of this file, so both must
    // exist before it starts.
    common::WriteFileAtomic(folder / "user" / "MODEL.NAM",
                            model + "\r\nlattice\r\n" + (folder / "user").string() + "\r\n\r\n\r\n\r\n");

    common::ScriptedPrompter prompter;
    jointconv::RunEnvironment env;
    env.userSettingsFile = folder / "user.ini";
    env.prompter = &prompter;
    jointconv::JointStore store;
    // The timed span takes in the whole run, file reading and writing included, but not the making
    // of the model.
    const auto t0 = std::chrono::steady_clock::now();
    const jointconv::RunOutcome out = jointconv::RunJointConversion(0, env, &store);
    const auto t1 = std::chrono::steady_clock::now();
    if (out != jointconv::RunOutcome::Written) {
        std::cerr << "bench_joint: the run wrote nothing" << std::endl;
        return 1;
    }

    // The plain scan: every element for every node.
    long found = 0;
    // The store's element arrays are indexed from 1. The scan tests 300 million pairs, and as each
    // tube has two ends, found should come to 60,000.
    for (int j = 1; j <= store.NodeCount; ++j) {
        for (int e = 1; e <= store.ElementCount; ++e) {
            found += (store.ElemNode1[e] == j) + (store.ElemNode2[e] == j);
        }
    }
    const auto t2 = std::chrono::steady_clock::now();
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("elements %d, nodes %d, joints %d\n", store.ElementCount, store.NodeCount, store.JointCount);
    std::printf("conversion run (element to node): %.1f ms\n", ms(t1 - t0));
    std::printf("plain node x element scan alone:  %.1f ms (%ld member ends)\n", ms(t2 - t1), found);
    return 0;
}
