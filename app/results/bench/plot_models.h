// The models of the result plot benchmarks: a frame of line elements storey
// by storey, written as a definition text, interpreted and saved, with the
// results file of case 1 beside it (each member a UDL of 1,000 N/m along its
// local y axis with the end forces of a fixed-ended beam, every node a small
// displacement; the plate's shells a smooth stress field).
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "app/results/results_file.h"
#include "common/prompter.h"
#include "common/records.h"

namespace plotbench {

namespace fs = std::filesystem;

constexpr int kElements = 15000;
constexpr int kGrid = 12;                    // nodes along x and z of every floor
constexpr int kPlateX = 150, kPlateY = 100;  // shells along x and y

struct Member {
    int a = 0, b = 0;
    float length = 0;
};

// The shape of a frame: nodes along x and z of every floor, and how many
// members; beams along the base floor as well when baseBeams.
struct FrameShape {
    int grid = kGrid;
    int elements = kElements;
    bool baseBeams = false;
};

// The frame's definition text (no supports: only its results are drawn) and
// its members.
inline std::vector<Member> WriteFrame(const fs::path& mdl, int& nodes, const FrameShape& shape = {})
{
    std::ofstream out(mdl, std::ios::binary);
    out << "REFORMAT\r\nNAME,plots15k\r\nTITLE,Result plots of " << shape.elements
        << " members\r\nUNIT,S.I. (m_kg_N_s)\r\n";
    out << "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,0.01,1E-05,1E-05,2E-05\r\n";
    out << "GTAB3,1,.00163,.00193,.000433,.0000788,0\r\nGTAB4,1,.1274,.0516,-.1274,-.0516\r\n"
           "GTAB5,1,.1274,-.0516,-.1274,.0516,.000433\r\n";
    out << "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n";
    const int grid = shape.grid;
    const int perFloor = grid * grid;
    auto node = [&](int floor, int i, int k) { return floor * perFloor + k * grid + i + 1; };
    std::vector<Member> members;
    int floors = 0;
    auto member = [&](int a, int b, float length) {
        if (int(members.size()) < shape.elements) {
            members.push_back({a, b, length});
        }
    };
    auto beams = [&](int floor) {
        for (int k = 0; k < grid; ++k) {
            for (int i = 0; i + 1 < grid; ++i) {
                member(node(floor, i, k), node(floor, i + 1, k), 3);
                member(node(floor, k, i), node(floor, k, i + 1), 3);
            }
        }
    };
    if (shape.baseBeams) {
        beams(0);
    }
    while (int(members.size()) < shape.elements) {
        ++floors;
        for (int k = 0; k < grid; ++k) {
            for (int i = 0; i < grid; ++i) {
                member(node(floors - 1, i, k), node(floors, i, k), 3.5f);
            }
        }
        beams(floors);
    }
    for (int f = 0; f <= floors; ++f) {
        for (int k = 0; k < grid; ++k) {
            for (int i = 0; i < grid; ++i) {
                out << "N," << node(f, i, k) << "," << 3 * i << "," << 3.5 * f << "," << 3 * k << "\r\n";
            }
        }
    }
    nodes = (floors + 1) * perFloor;
    for (std::size_t e = 0; e < members.size(); ++e) {
        out << "E," << e + 1 << "," << members[e].a << "," << members[e].b << ",0,0,1,1,0,0,0,1\r\n";
    }
    out << "END OF DATA\r\n";
    return members;
}

// The plate's field at (x, y): a slope with hills and saddles (Pa); the
// bottom surface carries it reversed.
inline float PlateStress(float x, float y, int surface)
{
    const float v = 2.0e4f * x + 1.5e4f * y + 1.0e6f * std::sin(x / 9) * std::cos(y / 7);
    return surface == 1 ? v : -v;
}

// The results file of case 1: no restraints, couples or element loads. The
// line members carry the end forces of a fixed-ended beam under a UDL; the
// plate's shells (when shells > 0) the plate field at their corners.
inline void WriteResults(const std::string& path, const std::vector<Member>& members, int shells, int nodes)
{
    const int e = int(members.size()) + shells;
    std::vector<std::uint8_t> b;
    common::RecordWriter w(b);
    for (int t = 0; t < 6; ++t) {
        w.Text("Benchmark", 55);
    }
    w.I16(0);
    w.F32(float(e)).F32(float(nodes)).F32(0).F32(0);
    w.I16(0).F32(0).F32(0);
    for (const Member& m : members) {
        w.F32(m.length);
    }
    for (int i = 0; i < shells; ++i) {
        w.F32(0);
    }
    const float q = -1000;  // N/m along local y
    for (const Member& m : members) {
        const float l = m.length;
        const float v = -q * l / 2, mo = q * l * l / 12;
        // Distributed load (x, y, z at both ends), then the twelve end forces.
        w.F32(0).F32(0).F32(q).F32(q).F32(0).F32(0);
        w.F32(0).F32(v).F32(0).F32(0).F32(0).F32(-mo);
        w.F32(0).F32(v).F32(0).F32(0).F32(0).F32(mo);
    }
    for (int i = 0; i < 18 * shells; ++i) {
        w.F32(0);
    }
    for (int n = 1; n <= nodes; ++n) {
        for (int j = 0; j < 6; ++j) {
            w.F32(float(n % 13) * 1e-4f * float(j + 1));
        }
    }
    for (int i = 0; i < 12; ++i) {
        w.U8(0);
    }
    for (int i = 0; i < e; ++i) {
        w.F32(0);
    }
    // The table of FE record positions (from 1), filled in below.
    const std::size_t table = b.size();
    for (int i = 0; i < e; ++i) {
        w.I32(0);
    }
    w.I16(123);
    for (int i = 0; i < 6; ++i) {
        w.I16(0);
    }
    for (int i = 0; i < e; ++i) {
        w.F32(0).F32(0);
    }
    // Each shell's record: Sx..Sxz of both surfaces at its four corners.
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < shells; ++k) {
        const std::uint32_t at = std::uint32_t(b.size() + 1);
        for (int byte = 0; byte < 4; ++byte) {
            b[table + 4 * std::size_t(int(members.size()) + k) + std::size_t(byte)] =
                std::uint8_t(at >> (8 * byte));
        }
        const int i = k % kPlateX, j = k / kPlateX;
        for (const auto& c : corners) {
            const float x = float(i + c[0]), y = float(j + c[1]);
            for (int surface = 1; surface <= 2; ++surface) {
                const float sx = PlateStress(x, y, surface);
                w.F32(sx).F32(0.5f * sx).F32(0).F32(0.1f * sx).F32(0).F32(0);
            }
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Interprets and saves the definition text mdl as the model set beside it.
inline bool SaveModel(const fs::path& folder, const fs::path& mdl, const model::Capacities& capacities,
                      std::string& modelPath)
{
    model::ModelStore store{capacities};
    common::ScriptedPrompter prompter;
    prompter.echoToStderr = true;
    std::vector<model::MdlError> errors;
    if (model::InterpretModelFile(store, mdl, folder, prompter, &errors) > 0) {
        for (const model::MdlError& err : errors) {
            std::cerr << err.Message() << "\n";
        }
        return false;
    }
    model::PreparedModel prepared = model::PrepareModelForSave(store);
    const model::SaveResult saved = model::SaveModel(store, prepared, prompter);
    modelPath = store.ModelPath;
    model::LockModel(store, model::kLockRelease, prompter);
    store.OffsetFile.Close();
    store.PipeParamFile.Close();
    return saved.Ok;
}

// The window's grid: 15 x 15 nodes a floor and 22 floors (4,950 nodes,
// 13,965 members, beams on every floor), saved in folder with the results of
// case 1. Returns the model's path (folder and name without extension), or
// an empty text, told, when it could not be made.
constexpr int kGridMembers = 13965;
inline std::string WriteGrid(const fs::path& folder)
{
    const FrameShape shape{15, kGridMembers, true};
    int nodes = 0;
    std::string modelPath;
    fs::create_directories(folder);
    const std::vector<Member> members = WriteFrame(folder / "plots15k.mdl", nodes, shape);
    if (!SaveModel(folder, folder / "plots15k.mdl", model::Capacities{}, modelPath)) {
        std::cerr << "the grid could not be built and saved in " << folder.string() << "\n";
        return {};
    }
    WriteResults(results::ResultsFile::PathOf(modelPath, 1), members, 0, nodes);
    return modelPath;
}

}  // namespace plotbench
