#include "solver/driver/solver_main.h"

#include <new>
#include <optional>
#include <string>

#include "app/model/save/save_stage.h"
#include "common/prepared_loads.h"
#include "common/run_lock.h"

#include "solver/driver/case_loop.h"
#include "solver/driver/frontal.h"
#include "solver/driver/model_input.h"
#include "solver/elements/solver_stop.h"

namespace solver {

int SOLVMAIN(const SolverEnvironment& env, Console& con)
{
    SolverRun run;
    try {
        // The run's files (its control file and run list, the prepared
        // cases, the scratch files) are another run's while that run holds
        // the model: they are read only under the lock. This chain's solver
        // waits for a run that finds the lock free only to let go of it on
        // finding the chain's claim.
        const auto hold = [&](const std::string& modelPath) {
            run.runLock.emplace(
                modelPath,
                env.joinStarterLock ? common::ModelRunLock::Join::Starter : common::ModelRunLock::Join::No,
                common::ModelRunLock::Turn::Refuse,
                [&con](const std::string& why) { con.Line(why + ": this chain's solver waits for it"); });
            // A save or a filing of results killed inside its commit is
            // finished where the model stands before its control file is
            // judged: a folder moved since is recovered too, and then
            // refused for what it holds.
            if (env.modelPath) {
                if (const std::string done = model::FinishUnfinishedSave(*env.modelPath); !done.empty()) {
                    con.Line(done);
                }
            }
        };
        if (StartUp(run, con, env, hold) == StartOutcome::NoCase) {
            con.Errors({" No Load Case Defined "});
            return 1;
        }
        // A run prepared for another chain, and solved by its solver, is not
        // this chain's to solve again.
        if (const std::optional<std::string> solved = common::SolvedForOtherChain(run.MODELPATH)) {
            throw common::ChainPending(*solved);
        }
        // The preparation of this chain was refused: what stands prepared is
        // another run's. A chain that holds the model throughout prepared it.
        if (!(run.runLock && run.runLock->Joined())) {
            if (const std::optional<std::string> refused =
                    common::RefusedPreparationOfThisChain(run.MODELPATH)) {
                throw common::ChainPending(*refused);
            }
        }
        // The files a batch run prepared for this solver are solved, however
        // the run ends: the next batch run's preparation may take its turn.
        struct EndOfChain {
            std::string modelPath;
            ~EndOfChain() { common::EndChainClaim(modelPath); }
        } const endOfChain{run.MODELPATH};
        // A save or a filing of results killed inside its commit is finished
        // before the model is read or a result set aside.
        if (const std::string done = model::FinishUnfinishedSave(run.MODELPATH); !done.empty()) {
            con.Line(done);
        }
        ReadModel(run, con);
        // Results of iterations that did not converge are written, but the
        // run is no success: its status says so.
        const CaseLoopOutcome outcome = RunCaseLoop(run, con);
        if (!outcome.NotSolved.empty()) {
            return common::kCaseNotSolvedStatus;
        }
        if (outcome.NotConverged) {
            return kNotConverged;
        }
        return outcome.NotApplied.empty() ? 0 : common::kLoadsNotAppliedStatus;
    } catch (const common::RunInProgress& busy) {
        // The other run's scratch files are its own: nothing is removed.
        con.Errors(ErrorReport({ConsoleText("File in Use by another Running Application"),
                                ConsoleText(busy.what()), ConsoleText(" ")}));
        return 1;
    } catch (const SolverStop& stop) {
        con.Errors(stop.Lines());
        RemoveScratchAfterStop(run);
        if (!stop.Prompt().empty()) {
            con.Pause(stop.Prompt());
        }
        return 1;
    } catch (const std::bad_alloc&) {
        con.Errors(
            ErrorReport({ConsoleText("Not enough memory for the arrays of this model"), ConsoleText(" ")}));
    } catch (const std::exception& e) {
        con.Errors(ErrorReport({ConsoleText(e.what()), ConsoleText(" ")}));
    } catch (...) {
        con.Errors(ErrorReport({ConsoleText("Unexpected failure"), ConsoleText(" ")}));
    }
    // Nothing of the stopped case is left behind but what a later run can use.
    RemoveScratchAfterStop(run);
    con.Pause("Hit Return");
    return 1;
}

}  // namespace solver
