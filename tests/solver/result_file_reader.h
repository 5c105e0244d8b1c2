// A reader of the solver's result file <model>.R<case> written from its
// documented layout, independent of the writer: six Single 3.0; six Single
// per node; twelve Single per element number; six (Integer node, Single)
// pairs per model restraint entry; an Integer count c and c such groups; the
// stress blocks up to an Integer 0. Little-endian, packed.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace result_testing {

struct ReactionGroup {
    std::int16_t node = 0;
    std::array<float, 6> value{};
};

struct ResultFile {
    std::array<float, 6> header{};
    std::vector<std::array<float, 6>> disp;    // index n - 1
    std::vector<std::array<float, 12>> force;  // index e - 1
    std::vector<ReactionGroup> reactions;      // model restraint entries
    std::vector<ReactionGroup> prescribed;     // block 6
    std::int16_t prescribedCount = 0;          // block 5
    std::size_t stressBytes = 0;               // block 7 when every element is a line element: 0
    std::size_t size = 0;

    float Disp(int node, int k) const { return disp.at(std::size_t(node - 1)).at(std::size_t(k - 1)); }
    float Force(int element, int i) const
    {
        return force.at(std::size_t(element - 1)).at(std::size_t(i - 1));
    }
};

class Cursor {
public:
    explicit Cursor(std::string bytes) : b_(std::move(bytes)) {}
    std::int16_t I16()
    {
        std::int16_t v;
        Take(&v, 2);
        return v;
    }
    float F32()
    {
        float v;
        Take(&v, 4);
        return v;
    }
    std::size_t Left() const { return b_.size() - pos_; }
    std::size_t Size() const { return b_.size(); }

private:
    void Take(void* dst, std::size_t n)
    {
        if (pos_ + n > b_.size()) {
            throw std::runtime_error("the result file ends early, at byte " + std::to_string(pos_));
        }
        std::memcpy(dst, b_.data() + pos_, n);
        pos_ += n;
    }
    std::string b_;
    std::size_t pos_ = 0;
};

inline ReactionGroup Group(Cursor& c)
{
    ReactionGroup g;
    for (int k = 0; k < 6; ++k) {
        const std::int16_t node = c.I16();
        if (k == 0) {
            g.node = node;
        } else if (node != g.node) {
            throw std::runtime_error("a reaction group names two nodes");
        }
        g.value[std::size_t(k)] = c.F32();
    }
    return g;
}

// Reads a result file of a model of line elements and couples (no stress
// blocks): throws std::runtime_error when the file does not follow the
// layout, ends early or runs past its end marker.
inline ResultFile ReadResultFile(const std::filesystem::path& path, int nodes, int elements, int restraints)
{
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error("no result file " + path.string());
    }
    Cursor c(testing_support::TempFolder::Read(path));
    ResultFile r;
    r.size = c.Size();
    for (float& h : r.header) {
        h = c.F32();
    }
    r.disp.resize(std::size_t(nodes));
    for (auto& d : r.disp) {
        for (float& v : d) {
            v = c.F32();
        }
    }
    r.force.resize(std::size_t(elements));
    for (auto& f : r.force) {
        for (float& v : f) {
            v = c.F32();
        }
    }
    for (int i = 0; i < restraints; ++i) {
        r.reactions.push_back(Group(c));
    }
    r.prescribedCount = c.I16();
    for (int i = 0; i < r.prescribedCount; ++i) {
        r.prescribed.push_back(Group(c));
    }
    if (c.I16() != 0) {
        throw std::runtime_error("no end marker after the reactions");
    }
    if (c.Left() != 0) {
        throw std::runtime_error(std::to_string(c.Left()) + " bytes follow the end marker");
    }
    return r;
}

}  // namespace result_testing
