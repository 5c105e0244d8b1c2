// Start-up of the solver: the banner, the user folder, the module-limits file
// Pellfront.INI, the run control file ANAL.CNT, the run list, the non-linear
// options of .UPT, the model counts of .XSZ, the array plan and the capacity
// check.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "solver/driver/solver_run.h"

namespace solver {

// What the start-up takes from outside the files.
struct SolverEnvironment {
    // The user folder; when not given, the per-user setting Files1 of section
    // Setup (common/settings.h).
    std::optional<std::string> userFolder;
    // The model named on the command line ("--model=" and the model path):
    // the run's control file is then the model's own (common::RunControlFile)
    // and must name this model.
    std::optional<std::string> modelPath;
    // Run under the run lock the starting program handed over
    // (common::ModelRunLock::Join::Starter): set by the program alone.
    bool joinStarterLock = false;
};

enum class StartOutcome {
    Ready,   // the model counts are read and the arrays allocated
    NoCase,  // ANAL.CNT or the run list is missing: there is no case to solve
};

// The largest front width the module-limits file may give: the packed front of
// W (W + 1) / 2 doubles must stay addressable.
inline constexpr std::int32_t kMaxFrontLimit = 65535;

// Called with the model's path once the module limits are read, before a file
// of the model's run is read: the program takes the model's run lock there
// (SOLVMAIN), so that a run refused reads nothing of another run's files.
// The model is the one named on the command line, or else the one line 1 of
// ANAL.CNT names (not called when there is none); a control file that names
// another model once held is refused with common::RunInProgress.
using BeforeReading = std::function<void(const std::string& modelPath)>;

// Steps 1 to 9 of the start-up, printing the banner, the module limits and the
// model path. Returns NoCase without reading further when ANAL.CNT or the run
// list cannot be found. Throws common::FileError / common::FormatError when a
// file that exists cannot be read as its layout says (ANAL.CNT short, .UPT
// with fewer than four values, .XSZ missing or short, counts not numbers or
// beyond the 16-bit labels, a front width below 2 or above kMaxFrontLimit),
// and SolverStop with the capacity report when the counts do not fit.
StartOutcome StartUp(SolverRun& run, Console& con, const SolverEnvironment& env,
                     const BeforeReading& hold = {});

// The banner's seven lines, as the console shows them.
std::vector<std::string> BannerLines();

}  // namespace solver
