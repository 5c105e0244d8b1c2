// Adding a prepared component case into the prepared files of a
// pre-combination: the wave-load and motion components cannot be merged as
// text records, so their prepared files are added, multiplied by the
// component's factor, into the combination's files. Source: the files of case
// CaseText; target: those of case CombText; factor: LoadFactor.
#pragma once

#include "prep/prep_context.h"
#include "prep/prep_state.h"

namespace prep {

// MergeComponentLoads: the load file .1 (sections 1, 2 and 5 summed value by
// value with the source times the factor; the lists of sections 3, 4, 6 and 7
// get the factored source items first, then the target's; section 8 the
// source items unchanged, then the target's) and line 1 of the totals file .#
// (target + factor x source; lines 2 and 3 the current date and time). Both
// target files are rewritten whole. Throws PrepError(53) when a file is
// missing and common::FormatError when one is damaged.
void MergeComponentLoads(PrepState& s, const PrepContext& ctx);

// MergeComponentElementLoads: the element load listing .2. The header keeps
// the target's texts and counts of elements and nodes; the four entry counts
// are summed. Per element the whole-member loads are summed (always written),
// the distributed-load and point-load items follow source first, and the
// pressure values are summed (written when the end force is not zero). Built
// in ModelPath & ".tmp" and moved over the target.
void MergeComponentElementLoads(PrepState& s);

}  // namespace prep
