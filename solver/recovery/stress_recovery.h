// The stress recovery of a case: the nodal stresses of every continuum
// element, appended to the case's result file after the reactions.
#pragma once

#include <cstdint>

#include "common/records.h"
#include "solver/elements/continuum_kernels.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/element_state.h"
#include "solver/elements/sequential_file.h"
#include "solver/recovery/result_stream.h"

namespace solver {

// The surface routines STRESS chooses by type code, node count and option;
// the solids are recovered by STRESS itself. A test hands in a table of its
// own to watch the choice.
struct StressRoutines {
    // STPREP(p, mode, co-ordinates out, node count, .XE1).
    using PrepFn = void (*)(ElementState&, int p, int mode, ElementCoords& c, int n,
                            const ElementRecord& xe1);
    // STTEMP(.~TT, stress table, node count, mode, the element's Poisson's ratio).
    using TempFn = void (*)(ElementState&, SequentialFile& TT, ElementStresses& S, int n, int mode,
                            double nu);
    // SIGMBQ, SIGQM6, SIGMQ3, SIGMT2, SIGMBT(p, co-ordinates, node count,
    // props, .XE1, state switch, stress table).
    using InPlaneFn = void (*)(ElementState&, int p, ElementCoords& c, int n, const SurfaceProps& props,
                               const ElementRecord& xe1, int state, ElementStresses& S);
    // SIGPLQ, SIGBQ4, SIGPLT(p, co-ordinates, node count, props, .XE1, stress table).
    using BendingFn = void (*)(ElementState&, int p, ElementCoords& c, int n, const SurfaceProps& props,
                               const ElementRecord& xe1, ElementStresses& S);
    // SIGST3(co-ordinates, plate elasticity, corner moments out).
    using CornerMomentFn = void (*)(ElementState&, ElementCoords& c, const Elasticity& D, Fixed2<3, 3>& M);

    PrepFn STPREP = nullptr;
    TempFn STTEMP = nullptr;
    InPlaneFn SIGMBQ = nullptr;
    InPlaneFn SIGQM6 = nullptr;
    InPlaneFn SIGMQ3 = nullptr;
    InPlaneFn SIGMT2 = nullptr;
    InPlaneFn SIGMBT = nullptr;
    BendingFn SIGPLQ = nullptr;
    BendingFn SIGBQ4 = nullptr;
    BendingFn SIGPLT = nullptr;
    CornerMomentFn SIGST3 = nullptr;
    ElementRoutines::Shell52Fn SHELL52 = nullptr;  // mode 2: bending resultants into columns 7-12
};

// The surface routines of this build of the solver.
const StressRoutines& StandardStressRoutines();

// STRESS: walks the processing positions 1..NELEM and appends one stress block
// to `out` for every continuum element (ELCONT(e) not 0) of type 30, 40, 50 to
// 53, 60, 70 or 71 that the assembly formed (TakesPart): Integer label,
// Integer node count nn, then per node twelve Single (shells 50 to 53: top,
// then bottom surface) or six. Solids read their condensation groups from
// s.T9 (rewound) and, with ELCONT(e) = -1, their initial-stress records of
// six doubles from TT (at its start); the surface routines of `routines` read
// theirs. With IFORCE 1 the shells 50, 52 and 53 write their mean membrane
// forces (three doubles) to record e of s.RAF. The solution comes from
// s.SOLN. NELDOF is not used.
// Throws SolverStop for a solid the routines do not have (NeedSolidShape) and
// for the Jacobian and material reports, common::FormatError for an element
// record whose node count lies outside 1..10 or a scratch file out of step,
// ElementUnavailable from the stand-ins of routines not built, and the file
// errors of its reads and writes.
void STRESS(ElementState& s, const StressRoutines& routines, ResultStream& out, SequentialFile& TT,
            const common::RecordFile& XE1, const common::RecordFile& XE2, std::int32_t NELEM,
            std::int32_t NELDOF);

}  // namespace solver
