// The solver's load-case loop: every case of the run list in its order.
#pragma once

#include "solver/driver/solver_run.h"

namespace solver {

// Runs every case of the run list: the case label, the case loads (RDLOAD),
// the frontal solution (a full solution for the first case, re-solutions for
// the later ones, or re-solutions throughout with FACMODE 2), and the end of
// the case's and the run's scratch files. Throws as the steps do; a run with
// the non-linear options of .UPT on stops with a message, as this build
// solves linear runs only.
void RunCaseLoop(SolverRun& run, Console& con);

}  // namespace solver
