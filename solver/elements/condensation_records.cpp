/*
 * Passes the rows that recover an element's condensed freedoms through the scratch file held by
 * the element state. Writing checks the value count against the fixed size of the kind, then joins
 * kind, element number and values into one record. Reading takes the next record whole and
 * compares its size, kind and element number with the element in hand before a value reaches the
 * caller. There is no search for a group, so s.ELEMNO must be current and the elements must be
 * read in the order they were written.
 */
#include "solver/elements/condensation_records.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"
#include "solver/elements/sequential_file.h"

namespace solver {

namespace {

// The doubles start after these two 32-bit integers: a shell group takes 8 + 8 * 45 = 368 bytes.
constexpr std::size_t kGroupHead = 8;  // kind and element number

// Takes the plain integer because a number read from the file may match no enumerator.
const char* KindName(std::int32_t kind)
{
    switch (kind) {
        case 1:
            return "incompatible-mode quadrilateral";
        case 2:
            return "quadrilateral shell";
        case 3:
            return "8-node plate";
        case 4:
            return "incompatible-mode hexahedron";
        default:
            return "unknown";
    }
}

SequentialFile& OpenFile(ElementState& s)
{
    if (s.T9 == nullptr || !s.T9->IsOpen()) {
        throw std::logic_error("the condensation file .~T9 is not open");
    }
    return *s.T9;
}

}  // namespace

int CondensationValues(CondensationKind kind)
{
    switch (kind) {
        case CondensationKind::IncompatibleQuad:
            return 48;
        case CondensationKind::ShellQuad:
            return 45;
        case CondensationKind::MindlinPlate8:
            return 81;
        case CondensationKind::IncompatibleHexa:
            return 297;
    }
    throw std::invalid_argument("unknown condensation kind");
}

void WriteCondensation(ElementState& s, CondensationKind kind, std::span<const double> values)
{
    if (values.size() != std::size_t(CondensationValues(kind))) {
        throw std::invalid_argument("a condensation group of " + std::to_string(values.size()) +
                                    " values; the kind holds " + std::to_string(CondensationValues(kind)));
    }
    const auto k = std::int32_t(kind);
    const std::int32_t element = s.ELEMNO;
    OpenFile(s).WriteRecord(
        {RecordBytes(&k), RecordBytes(&element), RecordBytes(values.data(), values.size())});
}

void ReadCondensation(ElementState& s, CondensationKind kind, std::span<double> values)
{
    SequentialFile& f = OpenFile(s);
    const std::size_t count = std::size_t(CondensationValues(kind));
    const std::string owner =
        "Element " + std::to_string(s.ELEMNO) + " (" + KindName(std::int32_t(kind)) + ")";
    std::vector<std::uint8_t> payload;
    if (!f.ReadRecord(payload)) {
        throw common::FormatError(owner + ": " + f.Path().string() +
                                  " holds no further condensation records; the stiffness run that "
                                  "wrote them formed other elements");
    }
    // Both stay 0 when the record is shorter than its head; the size test below then fails and the
    // message reads element 0, kind unknown.
    std::int32_t k = 0;
    std::int32_t element = 0;
    if (payload.size() >= kGroupHead) {
        std::memcpy(&k, payload.data(), 4);
        std::memcpy(&element, payload.data() + 4, 4);
    }
    if (payload.size() != kGroupHead + 8 * count || k != std::int32_t(kind) || element != s.ELEMNO) {
        throw common::FormatError(owner + ": " + f.Path().string() +
                                  " holds the condensation group of element " + std::to_string(element) +
                                  " (" + KindName(k) + ", " + std::to_string(payload.size()) +
                                  " bytes) where this element's is expected");
    }
    // Tested after the record has been consumed, so the file already stands at the next group. A
    // longer span is accepted and its surplus left as it was.
    if (values.size() < count) {
        throw std::invalid_argument("a condensation group read into " + std::to_string(values.size()) +
                                    " values; the kind holds " + std::to_string(count));
    }
    std::memcpy(values.data(), payload.data() + kGroupHead, 8 * count);
}

}  // namespace solver
