// The solution chain of the analysis dialog: the preparation program, the
// solver of the analysis type and, when asked for, the post-processor, each
// started only when the one before it has ended well. The dialog calls Tick
// once a second; a tick only polls, so it never blocks the window.
//
// Every program runs with the user folder as its working folder (the main
// program's own folder never changes) and standard input from /dev/null; its
// console output goes to <program>.OUT in the user folder, which the dialog
// shows as it grows and which stays there for a failed run to be read.
//
// The chain stops at the first program that cannot be started or that ends
// with a status other than 0, with a message naming the program and the
// status: the next program never runs on stale files. A preparation or a
// solver that went to its end but left a load not applied (and a preparation
// with a case that applies no load) is no stop: its run goes on and ends
// "Solution NOT complete". A preparation that
// failed for some cases but prepared others (it wrote the run control file)
// names the failed cases and offers the solution of the prepared ones. The
// message says why a program failed: it sends the user to the model's log
// only when this run wrote a failed case there, and otherwise quotes the last
// lines of the program's console output.
//
// A chain is one run of the model its window had open as Solve was pressed:
// the preparation and the solver are named that model on their command lines
// (the model's own control file hands the run over, never the user folder's
// ANAL.CNT or MODEL.NAM), and the chain holds the model's run lock from the
// preparation's start to the solver's end, handing it to both programs. The
// message at the end says what was solved: the loads the preparation or the
// solver did not apply (how many, the first labels) and a case that applies
// no load, neither of which is called complete, and for a combination the
// cases solved and how its figures are formed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/companions.h"
#include "common/process.h"
#include "common/run_lock.h"

namespace shell {
class Session;
}

namespace run {

namespace fs = std::filesystem;

// Starts the programs of the chain and watches the last one started.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool Present(const fs::path& program) const = 0;
    // Starts the line in workDir with its console output into outputFile;
    // the program started before it is no longer watched (it is reaped when
    // it ends). Throws common::ProcessError when it cannot be started.
    virtual void Start(const shell::CommandLine& line, const fs::path& workDir,
                       const fs::path& outputFile) = 0;
    // One poll of the last program started, never blocking: nullopt while it
    // runs, its exit status once it has ended.
    virtual std::optional<int> Poll() = 0;
};

// The launcher of real child processes.
class ProcessLauncher : public Launcher {
public:
    bool Present(const fs::path& program) const override { return common::ProgramPresent(program); }
    void Start(const shell::CommandLine& line, const fs::path& workDir, const fs::path& outputFile) override;
    std::optional<int> Poll() override;

private:
    std::optional<common::ChildProcess> child_;
};

enum class ChainStage {
    Idle,       // nothing started yet
    Preparing,  // the preparation program runs
    Solving,    // the solver runs
    Ended,      // the chain has ended, well or not (Outcome says how)
};

// What Solve hands to the chain: the analysis type, the argument string, and
// the post-processor case formed from the case text at that moment.
struct ChainRequest {
    std::int32_t type = 5;
    std::string arguments;
    std::string postCase;
};

class SolutionChain {
public:
    SolutionChain(shell::Session& s, Launcher& launcher);

    // Starts the preparation program (removing the run control file of an
    // earlier run first). False when it could not be started (the user has
    // been told; the chain has ended).
    bool Start(const ChainRequest& request);
    // One poll: when the running program has ended, checks its status and
    // starts the next one or ends the chain.
    void Tick();
    // Whether the post-processor follows the solver; read when the solver is
    // started, as the dialog's option then stands.
    void SetPostProcessing(bool on) { postProcessing_ = on; }
    // The dialog closes: no further program is started; the running one goes on.
    void Stop();

    bool Running() const { return stage_ == ChainStage::Preparing || stage_ == ChainStage::Solving; }
    ChainStage Stage() const { return stage_; }
    // "Preparing loads - Quenlap", "Solving - Brevost"; empty when idle or ended.
    std::string StageText() const;
    // Seconds since the running stage started.
    int StageSeconds() const;
    // The console output file of the running (or last) program; empty before the first.
    const fs::path& OutputFile() const { return output_; }
    // One line on how the chain ended; empty while it runs.
    const std::string& Outcome() const { return outcome_; }

    // The console output file of a program of the chain run on the model at
    // modelPath: <model>.<program>.OUT beside the model, so that runs of two
    // models of one folder keep their own.
    static fs::path OutputFileOf(const std::string& modelPath, const std::string& program);
    // The model the chain runs on, as its window named it at Start.
    const std::string& ModelPath() const { return modelPath_; }

private:
    bool StartStage(const std::string& program, const std::vector<std::string>& args, ChainStage stage);
    void PreparationEnded(int status);
    void SolverEnded(int status);
    // Why the preparation failed: the failed cases and the log when the
    // preparation named a failed case in the log during this run, otherwise
    // the last lines of its console output.
    std::string PreparationFailure() const;
    void StartPostProcessor();
    void End(const std::string& outcome);
    std::string Solver() const;
    // What the run did beyond its programs' statuses, for the end's message:
    // the preparation's summary lines, the solver's cases without load and
    // loads not applied, and a combination's cases. notComplete: a line of
    // the report says the run is not complete (a load not applied, a case
    // without load, a case of the combination not solved).
    std::string RunReport(bool& notComplete) const;
    // The end of a solver that solved every case and wrote its results
    // (status 0, or common::kLoadsNotAppliedStatus), before the post-processor.
    void SolutionEnded(int status = 0);
    // The outcome of a solution that ran to its end: "Solution complete - "
    // and what, or "Solution NOT complete - " when the run did not apply
    // every load its cases name, and the report's first line.
    std::string EndedText(const std::string& what) const;

    shell::Session& s_;
    Launcher& launcher_;
    ChainRequest request_;
    std::string modelPath_;
    std::optional<common::ModelRunLock> lock_;
    std::string report_;  // RunReport as the solver ended
    bool notComplete_ = false;
    // The preparation ended with common::kCaseWithoutLoadStatus or
    // common::kLoadsNotAppliedStatus.
    bool preparedNotComplete_ = false;
    ChainStage stage_ = ChainStage::Idle;
    bool postProcessing_ = true;
    bool followWithPost_ = false;  // postProcessing_ as the solver started
    bool inTick_ = false;
    std::string program_;
    fs::path output_;
    // The size of the model's log as the chain started: what lies beyond it
    // was written by this run.
    std::uintmax_t logStart_ = 0;
    std::string outcome_;
    std::chrono::steady_clock::time_point stageStart_{};
};

// The last `count` lines of a text file (fewer when it is shorter; none when
// it is missing), read without holding the file open.
std::vector<std::string> TailLines(const fs::path& file, std::size_t count);

// The combination file <model>.C<n>: the cases and their factors as written.
struct CombinationTerm {
    std::string Case;
    std::string Factor;
};
// Empty when the file is missing or cannot be read so.
std::vector<CombinationTerm> CombinationTerms(const std::string& modelPath, const std::string& number);
// "1.35 x case 1 + 1.5 x case 2".
std::string CombinationFormula(const std::vector<CombinationTerm>& terms);

// The lines with which the preparation program names a case it could not
// prepare, from its console output or the model's log, read from byte `from`
// on (from the start when the file is now shorter than that).
std::vector<std::string> FailedCaseLines(const fs::path& output, std::uintmax_t from = 0);

}  // namespace run
