// The condensation record groups of the scratch file .~T9: the element
// routines with internal freedoms write the rows that recover those freedoms
// while the assembly forms them, in processing order, and the stress recovery
// reads them back in the same order.
//
// Each element's group is one record: a 32-bit kind, the 32-bit element
// number, then the group's doubles. The length of a kind's group is fixed, so
// a reader that meets a group of another kind, of another element or of the
// wrong length -- the file out of step with the elements, or left by another
// model's run -- stops with a message naming the element instead of handing
// the wrong rows to it and to every element after it.
#pragma once

#include <cstdint>
#include <span>

#include "solver/elements/element_state.h"

namespace solver {

// The writers of .~T9 and the doubles of one group.
enum class CondensationKind : std::int32_t {
    IncompatibleQuad = 1,  // 4-node quadrilateral with incompatible modes: 4 rows of 12
    ShellQuad = 2,         // 4-node thin shell: 3 rows of 15
    MindlinPlate8 = 3,     // 8-node Mindlin plate: 3 rows of 27
    IncompatibleHexa = 4,  // 8-node hexahedron with incompatible modes: 9 rows of 33
};

// The number of doubles in a group of `kind`.
int CondensationValues(CondensationKind kind);

// Appends the group of element s.ELEMNO to s.T9 at its position. `values`
// must hold exactly CondensationValues(kind) doubles (std::invalid_argument
// otherwise); throws std::logic_error when s.T9 is not open and
// common::FileError when the write fails.
void WriteCondensation(ElementState& s, CondensationKind kind, std::span<const double> values);

// Reads the next group of s.T9 into `values` (CondensationValues(kind)
// doubles). Throws common::FormatError naming element s.ELEMNO when the file
// has no further group or the group is not this element's of this kind, and
// std::logic_error when s.T9 is not open.
void ReadCondensation(ElementState& s, CondensationKind kind, std::span<double> values);

}  // namespace solver
