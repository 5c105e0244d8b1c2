// A reader of the solver's result file <model>.R<case> written from its
// documented layout, independent of the writer: six Single 3.0; six Single
// per node; twelve Single per element number; six (Integer node, Single)
// pairs per model restraint entry; an Integer count c and c such groups; the
// stress blocks (Integer label, Integer node count, per node six Single, or
// twelve for the shells, types 50 to 53) up to an Integer 0. Little-endian,
// packed.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace result_testing {

struct ReactionGroup {
    std::int16_t node = 0;
    std::array<float, 6> value{};
};

// One element's stress block: per node six values (sigma-x, sigma-y,
// sigma-z, tau-xy, tau-yz, tau-zx), or for shells the six at the top surface
// followed by the six at the bottom.
struct StressBlock {
    std::int16_t label = 0;
    std::vector<std::vector<float>> node;  // index k - 1

    // Component c (1..6, or 1..12 for shells) at the element's node k.
    float At(int k, int c) const { return node.at(std::size_t(k - 1)).at(std::size_t(c - 1)); }
};

struct ResultFile {
    std::array<float, 6> header{};
    std::vector<std::array<float, 6>> disp;    // index n - 1
    std::vector<std::array<float, 12>> force;  // index e - 1
    std::vector<ReactionGroup> reactions;      // model restraint entries
    std::vector<ReactionGroup> prescribed;     // block 6
    std::int16_t prescribedCount = 0;          // block 5
    std::vector<StressBlock> stresses;         // block 7, in file order
    std::size_t size = 0;

    // The block of element `label`; throws when there is none, or several.
    const StressBlock& Stress(int label) const
    {
        const StressBlock* found = nullptr;
        for (const StressBlock& b : stresses) {
            if (b.label == label) {
                if (found != nullptr) {
                    throw std::runtime_error("two stress blocks of element " + std::to_string(label));
                }
                found = &b;
            }
        }
        if (found == nullptr) {
            throw std::runtime_error("no stress block of element " + std::to_string(label));
        }
        return *found;
    }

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

// Reads a result file; `shells` are the labels of the elements whose node
// groups hold twelve values. Throws std::runtime_error when the file does not
// follow the layout, ends early or runs past its end marker.
inline ResultFile ReadResultFile(const std::filesystem::path& path, int nodes, int elements, int restraints,
                                 const std::set<int>& shells = {})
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
    for (std::int16_t label = c.I16(); label != 0; label = c.I16()) {
        if (label < 0 || label > elements) {
            throw std::runtime_error("a stress block of element " + std::to_string(label));
        }
        StressBlock b;
        b.label = label;
        const std::int16_t nn = c.I16();
        if (nn < 1 || nn > 10) {
            throw std::runtime_error("a stress block of " + std::to_string(nn) + " nodes");
        }
        const int width = shells.count(label) != 0 ? 12 : 6;
        for (int k = 0; k < nn; ++k) {
            std::vector<float> v(static_cast<std::size_t>(width), 0.0f);
            for (float& x : v) {
                x = c.F32();
            }
            b.node.push_back(std::move(v));
        }
        r.stresses.push_back(std::move(b));
    }
    if (c.Left() != 0) {
        throw std::runtime_error(std::to_string(c.Left()) + " bytes follow the end marker");
    }
    return r;
}

}  // namespace result_testing
