// Member loads as the saved files hold them: each ED and EP place checked
// against its element's length as the saved model's co-ordinates give it (in
// single precision, as the programs read them) by the check the preparation
// applies to a case, and the global force of the code 1 loads, worked out
// here.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/load_case_lines.h"
#include "tests/shell/face_pressures.h"

namespace shelltest {

struct SavedMemberLoads {
    std::vector<std::string> offElement;  // "<line>: <why>" for each place off its element
    double x = 0, y = 0;                  // the global force of UDL, code 1 ED and EP lines (not code 2)
};

inline SavedMemberLoads ReadSavedMemberLoads(const std::string& lcase, const std::string& mdl)
{
    std::map<int, std::array<float, 3>> nodes;
    std::map<int, std::pair<int, int>> members;
    for (const std::string& line : SavedLines(mdl)) {
        const std::vector<std::string> f = CommaFields(line);
        if (f[0] == "N" && f.size() >= 5) {
            nodes[int(FieldOf(f, 1))] = {std::stof(f[2]), std::stof(f[3]), std::stof(f[4])};
        } else if (f[0] == "E" && f.size() >= 4) {
            members[int(FieldOf(f, 1))] = {int(FieldOf(f, 2)), int(FieldOf(f, 3))};
        }
    }
    const auto lengthOf = [&](int e) {
        const auto m = members.find(e);
        if (m == members.end() || !nodes.count(m->second.first) || !nodes.count(m->second.second)) {
            return 0.0f;
        }
        const std::array<float, 3>&a = nodes.at(m->second.first), &b = nodes.at(m->second.second);
        const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
        return float(std::sqrt(dx * dx + dy * dy + dz * dz));
    };
    SavedMemberLoads out;
    for (const std::string& line : SavedLines(lcase)) {
        const std::vector<std::string> f = CommaFields(line);
        if (f.size() < 2 || (f[0] != "ED" && f[0] != "EP" && f[0] != "UDL")) {
            continue;
        }
        const float length = lengthOf(int(FieldOf(f, 1)));
        if (f[0] == "UDL") {
            if (f.size() > 5 && FieldOf(f, 5) == 2) {
                continue;  // in the member's own axes
            }
            out.x += FieldOf(f, 2) * length;
            out.y += FieldOf(f, 3) * length;
            continue;
        }
        const float start = float(FieldOf(f, 3)), end = float(FieldOf(f, 4));
        const std::string why =
            common::MemberLoadPlaceFault(f[0], double(start), double(end), double(length));
        if (!why.empty()) {
            out.offElement.push_back(line + ": " + why);
        }
        if (FieldOf(f, 2) != 1) {
            continue;
        }
        if (f[0] == "EP") {
            out.x += FieldOf(f, 4);
            out.y += FieldOf(f, 5);
        } else {
            const double span = (end == 0 ? length : end) - start;
            out.x += (FieldOf(f, 5) + FieldOf(f, 6)) / 2 * span;
            out.y += (FieldOf(f, 7) + FieldOf(f, 8)) / 2 * span;
        }
    }
    return out;
}

}  // namespace shelltest
