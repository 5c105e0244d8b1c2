#include "solver/driver/case_loop.h"

#include "solver/driver/case_loads.h"
#include "solver/driver/frontal.h"
#include "solver/elements/solver_stop.h"

namespace solver {

void RunCaseLoop(SolverRun& run, Console& con)
{
    if (run.PDELTA != 0 || run.TCONLY != 0) {
        throw SolverStop(
            ErrorReport({ConsoleText("The non-linear options of .UPT (P-Delta, tension/compression "
                                     "only) are not available in this build"),
                         ConsoleText(" ")}),
            "Non-linear options are not available");
    }
    const std::int32_t cases = run.runList.CaseCount();
    for (std::int32_t k = 1; k <= cases; ++k) {
        const std::int32_t mode = run.FACMODE == 2 ? 2 : k;
        const std::string label = run.runList.NextCaseLabel();
        con.Line("READING LOAD CASE " + label);
        std::int32_t nloads = 0;
        std::int32_t npresc = 0;
        RDLOAD(run, nloads, npresc, label);
        OpenElementRecords(run);
        run.T7.Close();
        con.Line("START OF MATRIX SOLUTION");
        con.Line("");
        SolveCase(run, con, mode, 0);
        EndCaseScratch(run);
    }
    EndRunFiles(run);
}

}  // namespace solver
