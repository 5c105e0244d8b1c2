/*
 * Computes a 64-bit stamp of the model and keeps it in a fixed-size record at the head of the
 * reduced-equation file. The record is written before the equations, then overwritten in place
 * once they are all there, so an interrupted solution leaves it marked incomplete. Reading checks
 * only the form of the record; comparing the stamp and heeding the two flags is left to the
 * caller.
 */
#include "solver/driver/reduced_equations.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "common/errors.h"
#include "common/records.h"

namespace solver {

static_assert(std::endian::native == std::endian::little,
              "the stamp record is written as the machine holds it");

namespace {

constexpr char kMagic[4] = {'K', 'X', 'F', '2'};
constexpr std::int32_t kVersion = 1;
// 24 bytes: mark at 0, version at 4, stamp at 8, flags at 16, equation count at 20. Pack and
// ReadReducedHeader both use these offsets and must change together.
constexpr std::size_t kHeaderBytes = 4 + 4 + 8 + 4 + 4;

// FNV-1a over the bytes of the values, in a fixed order.
class Hasher {
public:
    void Bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 0x100000001b3ULL;
        }
    }
    template <class T>
    void Value(T v)
    {
        // Hashes the value as it lies in memory, so its type matters: the same number as 16 and as
        // 32 bits gives different stamps.
        Bytes(&v, sizeof v);
    }
    std::uint64_t Result() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

void HashRecords(Hasher& h, const common::RecordFile& file, std::int32_t count)
{
    if (!file.IsOpen()) {
        throw common::FileError("Element records are not open");
    }
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(file.Path());
    // Records beyond the count do not affect the stamp. A file shorter than that is no error here,
    // but its length is hashed first and so changes the stamp.
    const std::size_t n = std::min(bytes.size(), std::size_t(count) * file.RecordLength());
    h.Value(std::uint64_t(n));
    h.Bytes(bytes.data(), n);
}

std::vector<std::uint8_t> Pack(const ReducedHeader& header)
{
    std::vector<std::uint8_t> b(kHeaderBytes);
    // Bit 1: complete; bit 2: formed from the displacements of an earlier pass.
    const std::int32_t flags = (header.Complete ? 1 : 0) | (header.PassDependent ? 2 : 0);
    std::memcpy(b.data(), kMagic, 4);
    std::memcpy(b.data() + 4, &kVersion, 4);
    std::memcpy(b.data() + 8, &header.Stamp, 8);
    std::memcpy(b.data() + 16, &flags, 4);
    std::memcpy(b.data() + 20, &header.Eliminated, 4);
    return b;
}

}  // namespace

std::uint64_t ModelStamp(const SolverRun& run)
{
    const ElementState& el = run.el;
    Hasher h;
    for (std::int32_t v : {run.NNODE, run.NELEM, run.NE, el.NDOF, el.MAXNN, std::int32_t(el.SOFTSP)}) {
        h.Value(v);
    }
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        h.Value(el.ELORD(p, 2));
        for (int s = 1; s <= kMaxElementNodes; ++s) {
            // The sign is dropped, so node -12 and node 12 leave the same stamp.
            h.Value(std::abs(el.ELNODE(p, s)));
        }
    }
    for (std::int32_t e = 1; e <= run.NELEM; ++e) {
        h.Value(el.ELCODE(e));
        h.Value(std::int16_t(el.ELCONT(e) != 0));
    }
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        for (int k = 1; k <= 3; ++k) {
            h.Value(el.XYZ(n, k));
        }
    }
    const std::int32_t neq = run.NNODE * el.NDOF;
    for (std::int32_t g = 1; g <= neq; ++g) {
        // Only restrained or not is hashed; two different non-zero codes give the same stamp.
        h.Value(std::uint8_t(run.EQCODE(g) != 0));
    }
    HashRecords(h, run.XE1, run.NELEM);
    HashRecords(h, run.XE2, run.NELEM);
    return h.Result();
}

void WriteReducedHeader(SequentialFile& xf2, const ReducedHeader& h)
{
    xf2.Rewind();
    const std::vector<std::uint8_t> b = Pack(h);
    xf2.WriteRecord({b});
}

void CompleteReducedHeader(SequentialFile& xf2, const ReducedHeader& h)
{
    // Only the flag is set here, on a copy; the caller must already have put the final equation
    // count in h. The record keeps its length, which lets it be replaced in place.
    ReducedHeader done = h;
    done.Complete = true;
    xf2.OverwriteFirstRecord(Pack(done));
}

std::optional<ReducedHeader> ReadReducedHeader(SequentialFile& xf2)
{
    xf2.Rewind();
    std::vector<std::uint8_t> b;
    try {
        if (!xf2.ReadRecord(b)) {
            return std::nullopt;
        }
    } catch (const common::FormatError&) {
        // A first record that cannot be parsed counts as no stamp rather than as a failure; other
        // kinds of exception pass through.
        return std::nullopt;
    }
    // The size is tested first, so none of the copies below can run past the buffer.
    if (b.size() != kHeaderBytes || std::memcmp(b.data(), kMagic, 4) != 0) {
        return std::nullopt;
    }
    std::int32_t version = 0;
    std::memcpy(&version, b.data() + 4, 4);
    if (version != kVersion) {
        return std::nullopt;
    }
    ReducedHeader h;
    std::int32_t flags = 0;
    std::memcpy(&h.Stamp, b.data() + 8, 8);
    std::memcpy(&flags, b.data() + 16, 4);
    std::memcpy(&h.Eliminated, b.data() + 20, 4);
    // Flag values 0 to 3 are known; a 4, say, has a bit this code cannot interpret, so the record
    // is refused.
    if ((flags & ~3) != 0) {
        return std::nullopt;
    }
    h.Complete = (flags & 1) != 0;
    h.PassDependent = (flags & 2) != 0;
    return h;
}

}  // namespace solver
