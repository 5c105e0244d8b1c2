// The solver's load-case loop: every case of the run list in its order, from
// its prepared load files to its result files.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "solver/driver/solver_run.h"

namespace solver {

// The run's case loop. For every case: the case label from the run list, the
// model's restraints restored, the case loads (RDLOAD, and ELLOAD, RDELOAD,
// TTLOAD for continuum elements), the bend pass, the load totals written to
// .#<case>, the solution passes (iteration.h), the member forces (MEMFOR;
// with P-delta also the member-force file .RAF<case>) and the result file
// .R<case>. The result and member-force files of a case are written under
// temporary names and put in place together when the case ends
// (CommitCaseFiles); until then the earlier pair stays. After the last case
// the run's files are closed; a case that reached the iteration limit without
// converging has its result file's header say so (common::ResultHeader) and
// the warning "** Warning Soln not converged within MAXno of
// Iterations" is printed with a line naming those cases ("   Load cases not
// converged: 1 3"), then the pause "Hit Return". A non-linear case with no
// solution of its own (a P-delta case whose loads exceed the buckling load, a
// tension-only case whose slack members leave a mechanism: CaseWithoutSolution)
// is named on the error stream,
// its results are not written, those an earlier run left under its name are
// removed (RemoveCaseFiles), and the run goes on to the next case (each
// case of a non-linear run is solved from its own first pass); the run's
// last error line then names the cases solved and those not solved
// (common::CasesSolvedText). A case solved without a load it names (an
// initial strain without P-delta) is named on the console; when every case
// was solved and converged, the run's last error line then names those cases
// ("The solution is not complete: loads of load case 1 were not applied").
// Throws as the steps do (the case's earlier result files then stay as they
// were).
struct CaseLoopOutcome {
    bool NotConverged = false;  // the warning above was given
    // Each case not solved, with why: "unstable, ...".
    std::vector<std::pair<std::string, std::string>> NotSolved;
    // Each case that named a load of its own as not applied.
    std::vector<std::string> NotApplied;
};
CaseLoopOutcome RunCaseLoop(SolverRun& run, Console& con);

// How one case of the loop ended: its label (trimmed) and, for a case that
// has no solution, why (empty when it was solved).
struct CaseEnd {
    std::string Label;
    std::string NotSolved;
    bool LoadsNotApplied = false;  // the case named a load of its own as not applied
};

// One case of the loop: case k (1-based) of the run list. Adds the case's
// label to `notConverged` when its iterations reached the limit without
// converging.
CaseEnd RunCase(SolverRun& run, Console& con, std::int32_t k, std::vector<std::string>& notConverged);

// The member-force file of a case and the temporary name it is written
// under until the case is complete.
std::string MemberForceFileName(const SolverRun& run, const std::string& CASELBL);
std::string MemberForceTempName(const SolverRun& run, const std::string& CASELBL);

// Puts the case's result file (and, withMemberForces, its member-force file)
// from their temporary names in place as one commit of the model's staged
// commit, with its journal; without member forces an earlier member-force
// file goes, since it would not belong to the new results. Throws
// common::FileError with the earlier files as they were. `afterMove` runs
// after each file the commit moves (tests stop the program there).
void CommitCaseFiles(const SolverRun& run, const std::string& CASELBL, bool withMemberForces,
                     const std::function<void()>& afterMove = {});

// Removes, as one commit of the staged commit, the result and member-force
// files an earlier run left under the name of a case this run did not solve.
void RemoveCaseFiles(const SolverRun& run, const std::string& CASELBL);

}  // namespace solver
