// SOLVMAIN, the whole run of the solver Brevost: start-up, model input and the
// load-case loop, with the reporting of every fatal condition.
#pragma once

#include "solver/driver/solver_run.h"
#include "solver/driver/startup.h"

namespace solver {

// The exit status of a run whose P-delta iterations reached their limit
// without converging: the results are written, with the warning.
inline constexpr int kNotConverged = 2;

// Runs the solver and returns the process's exit status: 0 when the run
// completed; kNotConverged when it completed without converging;
// common::kCaseNotSolvedStatus when it went past a case it could not solve
// (the other cases solved, the last error line naming which);
// common::kLoadsNotAppliedStatus when it solved every case, converged, but
// left a load a case names not applied (the last error line naming those
// cases); 1 after any
// error it reported (no load case, bad or missing input, a front too wide, a
// mechanism, memory short, another run of the model in progress). Errors go to the
// console's error stream; the pause "Hit Return" after a fatal error waits
// only when the console is interactive.
int SOLVMAIN(const SolverEnvironment& env, Console& con);

}  // namespace solver
