// bench_resequence: the optimisers on three generated models of 15,000
// elements (a plate of four-node shells, a space frame of beams, a block of
// hexahedra), with element and node labels shuffled. For each: the maximum
// front in label order, after the wavefront sort along X, Y and Z, and for the
// element order of an independent reverse Cuthill-McKee numbering; the
// bandwidth before and after the bandwidth renumbering and the front of its
// wavefront mode; and the time of each optimiser run. No file is written.
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "app/edit/bench/generated_meshes.h"
#include "app/edit/resequence.h"

namespace {

double Millis(const std::function<void()>& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Report(const char* name, model::ModelStore& s)
{
    std::mt19937 rng(20261212);
    meshgen::ShuffleElements(s, rng);
    meshgen::ShuffleNodes(s, rng);
    const int n = edit::SequenceItemCount(s);

    std::vector<float> labelKeys(std::size_t(n) + 1, 0.0f);
    const int labelFront = *edit::WavefrontSort(s, 0, 0, &labelKeys).maxFront;

    int axisFront[3] = {};
    double axisMs[3] = {};
    for (int a = 1; a <= 3; ++a) {
        axisMs[a - 1] =
            Millis([&] { axisFront[a - 1] = *edit::WavefrontSort(s, std::int16_t(a), 0).maxFront; });
    }

    const std::vector<int> rcm = meshgen::ReverseCuthillMcKee(s);
    const std::vector<std::int32_t> rcmOrder = meshgen::OrderBySmallestLabel(s, rcm);
    std::vector<float> rcmKeys(std::size_t(n) + 1, 0.0f);
    for (int p = 1; p <= n; ++p) {
        rcmKeys[std::size_t(rcmOrder[std::size_t(p)])] = float(p);
    }
    const int rcmFront = *edit::WavefrontSort(s, 0, 0, &rcmKeys).maxFront;

    edit::BandwidthResult band, bandWave;
    const double bandMs = Millis([&] { band = edit::BandwidthRenumber(s, 1, 0, false); });
    const double bandWaveMs = Millis([&] { bandWave = edit::BandwidthRenumber(s, 1, 0, true); });

    std::printf("%-8s elements %5d nodes %5d\n", name, int(s.ElementCount), int(s.NodeCount));
    std::printf(
        "  front: label order %5d | X %5d (%7.1f ms) | Y %5d (%7.1f ms) | Z %5d (%7.1f ms) | RCM order %5d\n",
        labelFront, axisFront[0], axisMs[0], axisFront[1], axisMs[1], axisFront[2], axisMs[2], rcmFront);
    std::printf("  bandwidth: before %5d after %5d (%7.1f ms) | wavefront mode front %5d (%7.1f ms)\n",
                band.originalBandwidth, band.renumberedBandwidth, bandMs, bandWave.result, bandWaveMs);
}

}  // namespace

int main()
{
    {
        model::ModelStore s;
        meshgen::Prepare(s, 151 * 101, 15000);
        meshgen::Plate(s, 150, 100);
        Report("plate", s);
    }
    {
        model::ModelStore s;
        meshgen::Prepare(s, 22 * 22 * 12, 15000);
        meshgen::Frame(s, 22, 22, 12, 15000);
        Report("frame", s);
    }
    {
        model::ModelStore s;
        meshgen::Prepare(s, 26 * 26 * 25, 15000);
        meshgen::Block(s, 25, 25, 24);
        Report("block", s);
    }
    return 0;
}
