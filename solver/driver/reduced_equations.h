// The reduced-equation file <model>.XF2: a stamp record first, then one
// record per eliminated equation in elimination order (NF as Long, NF
// coefficients as Double, the right-hand side as Double, the slot and the
// equation as Long: 8 NF + 20 bytes).
//
// The stamp names the model, the processing order, the restraint pattern and
// the element records the equations were formed for, and whether the full
// solution that wrote them finished; a re-solution replays the file only when
// its stamp equals the stamp of the model in hand and its matrix is that of
// the model alone.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "solver/driver/solver_run.h"

namespace solver {

struct ReducedHeader {
    std::uint64_t Stamp = 0;
    bool Complete = false;  // the full solution wrote every equation
    std::int32_t Eliminated = 0;
    // The matrix was formed from the displacements of an earlier pass (a
    // P-delta or tension/compression-only pass after the first): it belongs
    // to that case's loads, so no re-solution may replay it.
    bool PassDependent = false;
};

// The stamp of the model as FRONT sees it at entry: counts, ELORD, the
// absolute node numbers of ELNODE, ELCODE, whether each element is a
// continuum element, XYZ, which equations EQCODE restrains, the soft-spring
// switch, and the bytes of the first NELEM records of .XE1 and .XE2. Throws
// common::FileError when the element records cannot be read.
std::uint64_t ModelStamp(const SolverRun& run);

// Writes the stamp record at the start of .XF2 (the file then ends there).
void WriteReducedHeader(SequentialFile& xf2, const ReducedHeader& h);
// Marks the stamp record complete with the count of equations written.
void CompleteReducedHeader(SequentialFile& xf2, const ReducedHeader& h);
// The stamp record at the start of .XF2 (rewinding it first); nullopt when the
// file is empty or does not start with one. The position is after it.
std::optional<ReducedHeader> ReadReducedHeader(SequentialFile& xf2);

}  // namespace solver
