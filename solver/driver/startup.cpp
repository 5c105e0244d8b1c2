/*
 * Brings a run from its settings to the point where the model can be read. StartUp finds the user
 * folder and the front width, learns which model is meant, lets the caller take hold of it, and
 * then reads the control file, the run list, the options and the counts into the SolverRun. The
 * order matters: the hold comes before the control file's values are used, and the array plan
 * needs both the front width and the counts. A missing control file or run list ends in NoCase,
 * while malformed content throws.
 */
#include "solver/driver/startup.h"

#include <filesystem>
#include <limits>

#include "app/model/store/element_types.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/whole_number.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace fs = std::filesystem;

namespace {

// The platform tags of the version line.
#if defined(__x86_64__)
constexpr const char* kPlatformTags = "Linux x86-64";
#elif defined(__aarch64__)
constexpr const char* kPlatformTags = "Linux AArch64";
#else
constexpr const char* kPlatformTags = "Linux";
#endif

// Labels are 16-bit: no count of the model can exceed this.
constexpr std::int32_t kMaxLabel = 32767;

// A folder given in the environment wins over the settings file, even when it is empty; UserFile
// then finds nothing.
std::string FolderSetting(const SolverEnvironment& env)
{
    if (env.userFolder) {
        return *env.userFolder;
    }
    // No error is tested here: without the setting the files of the user
    // folder are not found and the run takes the no-case end.
    try {
        return common::IniFile(common::UserSettingsFile()).Get("Setup", "Files1", "");
    } catch (const std::exception&) {
        return {};
    }
}

// A file of the user folder, found without regard to case.
std::optional<fs::path> UserFile(const SolverRun& run, const char* name)
{
    // Joining a name to an empty folder would give a bare relative name, and the search would fall
    // on the current directory instead.
    if (run.UserFolder.empty()) {
        return std::nullopt;
    }
    return common::FindFileNoCase(fs::path(run.UserFolder) / name);
}

std::string ReadText(const fs::path& path)
{
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> ReadLines(const fs::path& path)
{
    common::TextReader in(path);
    std::vector<std::string> lines;
    while (auto line = in.ReadLine()) {
        lines.push_back(std::move(*line));
    }
    return lines;
}

std::string JoinFrom(const std::vector<std::string>& lines, std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < lines.size(); ++i) {
        text += lines[i];
        text += '\n';
    }
    return text;
}

void ReadModuleLimits(SolverRun& run, Console& con)
{
    // The default stands when the limits file is missing; a file that exists must hold a usable
    // width, or the run stops with a FormatError.
    run.MAXFRONT = kDefaultMaxFront;
    if (const auto limits = UserFile(run, "Pellfront.INI")) {
        common::ListDirectedInput in(ReadText(*limits), limits->string());
        const std::int32_t w = in.ReadIntegers(1).front();
        // The width is judged before it is stored, because AllocateArrayPlan sizes the packed
        // front from it, and that store grows with the square of the width.
        if (w < 2 || w > kMaxFrontLimit) {
            throw common::FormatError(limits->string() + ": a front width of " + std::to_string(w) +
                                      " is not usable; give 2 to " + std::to_string(kMaxFrontLimit));
        }
        run.MAXFRONT = w;
    }
    con.Print(ConsoleText("Module Limits  :Front ", run.MAXFRONT));
    con.Line(" ");
}

// The run's control file, found without regard to case; nullopt when missing.
std::optional<fs::path> RunControl(const SolverRun& run, const SolverEnvironment& env)
{
    // With a model named in the environment its own control file is used and the shared one is
    // never consulted, so a missing own file counts as no control file at all.
    return env.modelPath ? common::FindFileNoCase(common::RunControlFile(*env.modelPath))
                         : UserFile(run, common::kSharedRunControl);
}

// The model whose files the run reads: the one named on the command line, or
// else the one line 1 of ANAL.CNT names. nullopt when no model is named
// (no ANAL.CNT, or one that names none, which its read then reports).
std::optional<std::string> ModelToHold(const SolverRun& run, const SolverEnvironment& env)
{
    if (env.modelPath) {
        return env.modelPath;
    }
    const auto control = RunControl(run, env);
    if (!control) {
        return std::nullopt;
    }
    // This read comes before the model is held, so nothing but the name is taken from it.
    // ReadRunControl reads the file again under the hold and compares the two names.
    const std::vector<std::string> lines = ReadLines(*control);
    if (lines.empty() || common::RTrim(lines[0]).empty()) {
        return std::nullopt;
    }
    return common::RTrim(lines[0]);
}

// ANAL.CNT, or the model's own control file: model path, run-list path,
// INCSOL, FACMODE, and the seventh line of a pin-jointed run (lines 5 and 6
// unread).
bool ReadRunControl(SolverRun& run, Console& con, const SolverEnvironment& env,
                    const std::optional<std::string>& held)
{
    const auto control = RunControl(run, env);
    if (!control) {
        return false;
    }
    const std::vector<std::string> lines = ReadLines(*control);
    // Four lines are the least accepted; the pin-jointed line further down may be absent, as
    // handled below.
    if (lines.size() < 4) {
        throw common::FormatError(control->string() + ": the run control file holds " +
                                  std::to_string(lines.size()) + " lines; 4 are needed");
    }
    run.MODELPATH = common::RTrim(lines[0]);
    run.RunListPath = common::RTrim(lines[1]);
    // Guards against a control file that stands under one model's name but points at another
    // model, whose files would otherwise be solved.
    if (env.modelPath && !common::SameModelPath(run.MODELPATH, *env.modelPath)) {
        throw common::FormatError(control->string() + " names the model " + run.MODELPATH + ", not " +
                                  *env.modelPath + ": prepare " + *env.modelPath + " again");
    }
    // ANAL.CNT rewritten by a preparation of another model between its
    // first read and the hold: that model's run is not held by this one.
    if (held && !common::SameModelPath(run.MODELPATH, *held)) {
        throw common::RunInProgress(control->string() + " now names the model " + run.MODELPATH +
                                    ", which another run prepared as this one started; start this run "
                                    "when that one has ended");
    }
    // One reader serves both values, so the order of the two reads decides which is INCSOL and
    // which FACMODE.
    common::ListDirectedInput in(JoinFrom(lines, 2), control->string());
    // Read at 32 bits and range-checked before narrowing; cast directly, 65536 would turn into 0
    // and switch the flag off unnoticed.
    const std::int32_t incsol = in.ReadIntegers(1).front();
    if (incsol < std::numeric_limits<std::int16_t>::min() ||
        incsol > std::numeric_limits<std::int16_t>::max()) {
        throw common::FormatError(control->string() + ": line 3 is not a 16-bit whole number");
    }
    run.INCSOL = std::int16_t(incsol);
    run.FACMODE = in.ReadIntegers(1).front();
    constexpr std::size_t pinLine = common::kPinJointedControlLine;
    run.PinJointed = false;
    // The line number counts from 1, hence the index one lower. A file that ends earlier, or a
    // blank line there, leaves the run not pin-jointed.
    if (lines.size() >= pinLine && !common::Trim(lines[pinLine - 1]).empty()) {
        common::ListDirectedInput pin(lines[pinLine - 1], control->string());
        run.PinJointed = model::PinJointedRun(pin.ReadIntegers(1).front());
    }
    con.Line("Model " + run.MODELPATH);
    if (run.PinJointed) {
        con.Line("Pin-jointed run: every member is pinned at both ends");
    }
    return true;
}

void ReadOptions(SolverRun& run)
{
    // Set before the file is looked for, so a model without .UPT runs with both non-linear options
    // off and a limit of 10 passes.
    run.PDELTA = 0;
    run.TCONLY = 0;
    run.MAXIT = 10;
    const auto upt = common::FindFileNoCase(FILNAM(run.MODELPATH, ".UPT"));
    if (!upt) {
        return;
    }
    const common::SolverOptions o = common::ReadSolverOptions(ReadText(*upt), upt->string());
    run.PDELTA = o.pDelta;
    run.TCONLY = o.tensionOnly;
    run.CONTOL = o.tolerance;
    run.MAXIT = o.maxPasses;
}

void ReadModelCounts(SolverRun& run)
{
    const fs::path xsz = FILNAM(run.MODELPATH, ".XSZ");
    const std::vector<std::string> lines = ReadLines(xsz);
    if (lines.size() < 7) {
        throw common::FormatError(xsz.string() + ": the model header holds " + std::to_string(lines.size()) +
                                  " lines; the counts are on line 7");
    }
    common::ListDirectedInput in(JoinFrom(lines, 6), xsz.string());
    const std::vector<std::int32_t> counts = in.ReadIntegers(4);
    run.NE = counts[0];
    run.NC = counts[1];
    run.NodeCount = counts[2];
    run.RestCount = counts[3];
    // The upper bound also keeps the sums of AllocateArrayPlan in range: 6 x 32767 nodes gives
    // 196,602 equations, well within 32 bits.
    const auto check = [&](std::int32_t v, const char* what, std::int32_t lowest) {
        if (v < lowest || v > kMaxLabel) {
            throw common::FormatError(xsz.string() + ": the " + what + " count " + std::to_string(v) +
                                      " on line 7 lies outside " + std::to_string(lowest) + ".." +
                                      std::to_string(kMaxLabel));
        }
    };
    check(run.NE, "element", 0);
    // A negative couple count is left to the capacity check, which reports it.
    check(run.NC, "couple", std::numeric_limits<std::int32_t>::min());
    check(run.NodeCount, "node", 0);
    check(run.RestCount, "restraint", 0);
}

void CheckCapacity(const SolverRun& run)
{
    // After AllocateArrayPlan, NNODE equals NodeCount and R is at least RestCount, so what can
    // fail here is NELEM. With 10 elements and a couple count of -1, NELEM is 9, below NE, and the
    // run stops.
    if (run.NNODE >= run.NodeCount && run.NELEM >= run.NE && run.R >= run.RestCount) {
        return;
    }
    throw SolverStop(
        ErrorReport({ConsoleText("Model too large for this module "),
                     ConsoleText("Max no of nodes ", run.NNODE), ConsoleText("Max no of ele ", run.NELEM),
                     ConsoleText("Max no of restraints ", run.R), ConsoleText(" ")}),
        "Model too large for this module");
}

}  // namespace

std::vector<std::string> BannerLines()
{
    return {ConsoleText(" "),
            ConsoleText("                    LINEAR STRUCTURAL ANALYSIS"),
            ConsoleText("                       (Out of Core Solver)"),
            ConsoleText(" "),
            ConsoleText("                          K E S T R A V"),
            ConsoleText("                Advanced Structural & Pipework Analysis"),
            ConsoleText(std::string(23, ' ') + "VERSION 8.1.30 " + kPlatformTags)};
}

StartOutcome StartUp(SolverRun& run, Console& con, const SolverEnvironment& env, const BeforeReading& hold)
{
    for (const std::string& line : BannerLines()) {
        con.Print(line);
    }
    run.UserFolder = FolderSetting(env);
    ReadModuleLimits(run, con);
    std::optional<std::string> model;
    // The caller's hold runs between the first look at the control file and the read that counts.
    // When no model is named there is nothing to hold, and ReadRunControl gives the outcome.
    if (hold) {
        model = ModelToHold(run, env);
        if (model) {
            hold(*model);
        }
    }
    if (!ReadRunControl(run, con, env, model)) {
        return StartOutcome::NoCase;
    }
    const fs::path runList = common::ResolveNoCase(run.RunListPath);
    // An empty path or a missing list is the ordinary no-case end, not an error. A list that
    // exists but lacks a count makes the RunList constructor throw instead.
    if (run.RunListPath.empty() || !fs::is_regular_file(runList)) {
        return StartOutcome::NoCase;
    }
    run.runList = RunList(runList);
    ReadOptions(run);
    ReadModelCounts(run);
    AllocateArrayPlan(run);
    // The element state keeps its own copies of these flags, so a later change to the run's values
    // would not reach the element routines.
    run.el.SOFTSP = run.INCSOL;
    run.el.PinJointed = run.PinJointed;
    run.el.IFORCE = 0;
    // Comes after the allocation because it compares the counts derived there; the clamped sizes
    // let the allocation pass even with a negative couple count.
    CheckCapacity(run);
    return StartOutcome::Ready;
}

}  // namespace solver
