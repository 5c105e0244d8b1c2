// Small tube models for the joint converter, written straight into the
// binary layouts of the model files (.XSZ counts, .XE1 cosines, .XEL sections,
// .XEC connectivity) by this generator, independently of the model store, and
// a user folder whose settings and MODEL.NAM name the model.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../common/temp_folder.h"
#include "jointconv/joint_members.h"

namespace jointtest {

struct Section {
    float od = 0, wall = 0;
};

struct Tube {
    int n1 = 0, n2 = 0, geom = 0, taper = 0;
    float cx = 0, cy = 0, cz = 0;
};

// Little-endian packing of the record fields, byte by byte.
inline void PutI16(std::string& rec, std::size_t at, int v)
{
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    rec[at] = char(u & 0xFF);
    rec[at + 1] = char(u >> 8);
}
inline void PutF32(std::string& rec, std::size_t at, float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int k = 0; k < 4; ++k) {
        rec[at + std::size_t(k)] = char((u >> (8 * k)) & 0xFF);
    }
}

struct TubeModel {
    std::vector<std::array<float, 3>> nodes;  // node k+1 at nodes[k]
    std::vector<Section> sections;            // code k+1
    std::vector<Tube> tubes;                  // element k+1

    int Node(float x, float y, float z)
    {
        nodes.push_back({x, y, z});
        return int(nodes.size());
    }
    int Geom(float od, float wall)
    {
        sections.push_back({od, wall});
        return int(sections.size());
    }
    // A tube from node a to node b; its cosines from the node positions.
    int Add(int a, int b, int geom, int taper = 0)
    {
        Tube t{a, b, geom, taper};
        const auto& p = nodes[std::size_t(a - 1)];
        const auto& q = nodes[std::size_t(b - 1)];
        const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        t.cx = dx / len;
        t.cy = dy / len;
        t.cz = dz / len;
        tubes.push_back(t);
        return int(tubes.size());
    }
    int AddWithCosines(int a, int b, int geom, float cx, float cy, float cz)
    {
        tubes.push_back(Tube{a, b, geom, 0, cx, cy, cz});
        return int(tubes.size());
    }

    // Writes path.XSZ, .XE1, .XEL and .XEC.
    void Write(const std::string& path) const
    {
        const int ne = int(tubes.size()), nn = int(nodes.size()), ng = int(sections.size());
        auto item = [](int v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; };
        std::string xsz = "KESTRAV 8\r\nmodel\r\ntitle\r\nS.I.\r\n01/02/2026\r\n10:00:00\r\n";
        xsz += item(ne) + item(0) + item(nn) + item(0) + "\r\n" + item(ng) + item(1) + item(0) + "\r\n";
        std::string xe1, xel, xec;
        for (const Tube& t : tubes) {
            std::string r(48, '\0');
            PutF32(r, 0, 1.0f);
            PutF32(r, 4, t.cx);
            PutF32(r, 8, t.cy);
            PutF32(r, 12, t.cz);
            xe1 += r;
            std::string c(28, '\0');
            PutI16(c, 0, t.n1);
            PutI16(c, 2, t.n2);
            PutI16(c, 14, t.geom);
            PutI16(c, 16, 1);
            PutI16(c, 22, t.taper);
            xec += c;
        }
        for (const Section& s : sections) {
            std::string r(89, '\0');
            r.replace(0, 3, "TUB");
            PutF32(r, 23, s.od);
            PutF32(r, 27, s.wall);
            xel += r;
        }
        xel += std::string(36, '\0');  // one material record after the sections
        Save(path + ".XSZ", xsz);
        Save(path + ".XE1", xe1);
        Save(path + ".XEL", xel);
        Save(path + ".XEC", xec);
    }

    static void Save(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// A user folder with per-user settings naming it and MODEL.NAM naming
// <user>/<name>.
struct UserSetup {
    testing_support::TempFolder root;
    std::filesystem::path user = root / "user";
    std::filesystem::path settings = root / "user.ini";
    std::string model = (user / "job").string();

    UserSetup()
    {
        std::filesystem::create_directories(user);
        TubeModel::Save(settings.string(), "[Setup]\nFiles1=" + user.string() + "\n");
        TubeModel::Save((user / "MODEL.NAM").string(),
                        model + "\r\njob\r\n" + user.string() + "\r\n\r\n\r\n\r\n");
    }
    std::string File(const std::string& ext) const { return model + ext; }
};

// The store of a model as the run leaves it after the member search.
inline jointconv::JointStore Searched(const TubeModel& m, const std::string& path)
{
    m.Write(path);
    jointconv::JointStore s;
    s.ModelPath = path;
    s.ElementCount = int(m.tubes.size());
    s.NodeCount = int(m.nodes.size());
    s.GeomCount = int(m.sections.size());
    jointconv::AllocateJointStore(s);
    jointconv::ReadJointModel(s);
    jointconv::FindJointMembers(s);
    return s;
}

}  // namespace jointtest
