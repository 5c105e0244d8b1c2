/*
 * Gives the element routines their basic access to data: clearing the matrix, typed fields of the
 * packed records, the test whether an element takes part, and a node's displacements from the
 * previous pass. Record fields pass a bounds check before their bytes are joined or split, lowest
 * byte first.
 */
#include "solver/elements/element_state.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace solver {

namespace {

// The record files are packed little-endian; values are put together byte by
// byte so that the layout does not depend on the machine.
std::uint32_t GetU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t GetU64(const std::uint8_t* p)
{
    return std::uint64_t(GetU32(p)) | std::uint64_t(GetU32(p + 4)) << 32;
}

}  // namespace

void ElementMatrix::Clear(int n)
{
    // Only the leading n by n block is cleared, column by column; entries beyond it keep their old
    // values.
    n = std::clamp(n, 0, kMaxElementFreedoms);
    for (int j = 1; j <= n; ++j) {
        std::fill_n(&a_[Index(1, j)], std::size_t(n), 0.0);
    }
}

void ElementRecord::NeedField(std::size_t offset, std::size_t size)
{
    // Subtracting, rather than adding offset and size, cannot wrap around for a huge offset. A
    // 4-byte field starting 2 bytes before the end fails, as 4 > 2.
    if (offset > kElementRecordBytes || size > kElementRecordBytes - offset) {
        throw std::out_of_range("element record field at byte " + std::to_string(offset) +
                                " lies outside the " + std::to_string(kElementRecordBytes) + "-byte record");
    }
}

ElementRecord::ElementRecord(std::span<const std::uint8_t> bytes)
{
    // Longer input is cut at the record size; shorter input fills only the leading bytes.
    std::copy_n(bytes.begin(), std::min(bytes.size(), b_.size()), b_.begin());
}

float ElementRecord::Single(std::size_t offset) const
{
    NeedField(offset, 4);
    return std::bit_cast<float>(GetU32(b_.data() + offset));
}

std::int16_t ElementRecord::Integer(std::size_t offset) const
{
    NeedField(offset, 2);
    const std::uint8_t* p = b_.data() + offset;
    // Bytes F6 FF join to 0xFFF6, which the signed cast turns into -10.
    return std::int16_t(std::uint16_t(p[0] | p[1] << 8));
}

void ElementRecord::SetSingle(std::size_t offset, float v)
{
    NeedField(offset, 4);
    const std::uint32_t u = std::bit_cast<std::uint32_t>(v);
    for (std::size_t i = 0; i < 4; ++i) {
        b_[offset + i] = std::uint8_t(u >> (8 * i));
    }
}

void ElementRecord::SetInteger(std::size_t offset, std::int16_t v)
{
    NeedField(offset, 2);
    const auto u = std::uint16_t(v);
    b_[offset] = std::uint8_t(u);
    b_[offset + 1] = std::uint8_t(u >> 8);
}

bool TakesPart(const ElementState& s, int p)
{
    // The order matters: ELCONT is looked up only for numbers up to NE. A line element with the
    // same node at both ends, signs ignored, takes no part.
    const int e = s.ELORD(p, 2);
    // A continuum element may repeat a node anywhere in its list (a wedge
    // given as an eight-node solid, a triangle as a four-node element).
    return e > s.NE || s.ELCONT(e) != 0 || std::abs(s.ELNODE(p, 1)) != std::abs(s.ELNODE(p, 2));
}

std::array<double, 6> PreviousDisplacements(const ElementState& s, int node)
{
    std::array<double, 6> u{};
    if (s.XDAT10 == nullptr) {
        return u;
    }
    const std::vector<std::uint8_t> rec = s.XDAT10->Read(node);
    // A short record gives only its whole 8-byte values: 20 bytes yield two, and the other four
    // components stay zero.
    const std::size_t n = std::min<std::size_t>(6, rec.size() / 8);
    for (std::size_t k = 0; k < n; ++k) {
        u[k] = std::bit_cast<double>(GetU64(rec.data() + 8 * k));
    }
    return u;
}

}  // namespace solver
