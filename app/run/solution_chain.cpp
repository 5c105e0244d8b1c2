#include "app/run/solution_chain.h"

#include <fstream>

#include "app/run/option_files.h"
#include "app/run/run_commands.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prepared_loads.h"
#include "common/prompter.h"
#include "common/text.h"

namespace run {

namespace {

constexpr const char* kTitle = "Analysis";
// The text with which the preparation program names a case it left out.
constexpr const char* kNotPrepared = "NOT prepared";
constexpr std::size_t kQuotedLines = 8;
// The text with which the solver names a case that holds no load.
constexpr const char* kHoldsNoLoad = "holds no load";
// The system's text for a model another run holds.
constexpr const char* kInUse = "File in Use by another Running Application";

// The lines of a console output that hold `text` (or pass `keep`), without
// the program's prefix.
template <typename Keep>
std::vector<std::string> LinesOf(const fs::path& output, Keep keep)
{
    std::vector<std::string> found;
    for (std::string line : TailLines(output, std::size_t(-1))) {
        if (!keep(line)) {
            continue;
        }
        if (line.rfind("QUENLAP  ", 0) == 0) {
            line.erase(0, 9);
        }
        found.push_back(common::Trim(line));
    }
    return found;
}

std::string ModelArgument(const std::string& modelPath)
{
    return std::string(common::kModelOption) + modelPath;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string t;
    for (const std::string& l : lines) {
        t += (t.empty() ? "" : "\n") + l;
    }
    return t;
}

// The size of a file; 0 when it is missing or cannot be read.
std::uintmax_t SizeOf(const fs::path& file)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

}  // namespace

void ProcessLauncher::Start(const shell::CommandLine& line, const fs::path& workDir,
                            const fs::path& outputFile)
{
    child_.reset();
    child_ = common::ChildProcess::Start(line.Program, line.Args, workDir, outputFile);
}

std::optional<int> ProcessLauncher::Poll()
{
    if (!child_ || !child_->Started()) {
        return -1;
    }
    return child_->Poll();
}

std::vector<std::string> TailLines(const fs::path& file, std::size_t count)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        if (lines.size() > count) {
            lines.erase(lines.begin());
        }
    }
    return lines;
}

std::vector<std::string> FailedCaseLines(const fs::path& output, std::uintmax_t from)
{
    std::vector<std::string> found;
    std::ifstream in(output, std::ios::binary);
    if (from > 0 && from <= SizeOf(output)) {
        in.seekg(std::streamoff(from));
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.find(kNotPrepared) != std::string::npos) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            found.push_back(line);
        }
    }
    return found;
}

SolutionChain::SolutionChain(shell::Session& s, Launcher& launcher) : s_(s), launcher_(launcher) {}

fs::path SolutionChain::OutputFileOf(const std::string& modelPath, const std::string& program)
{
    return common::ModelFile(modelPath, "." + program + ".OUT");
}

std::vector<CombinationTerm> CombinationTerms(const std::string& modelPath, const std::string& number)
{
    std::vector<CombinationTerm> terms;
    try {
        const auto file = common::FindFileNoCase(modelPath + ".C" + number);
        if (!file) {
            return {};
        }
        common::TextReader in(*file);
        const auto first = in.ReadLine();
        const auto count = first ? common::ParseDouble(common::Trim(*first)) : std::nullopt;
        if (!count || *count < 1 || *count > 32767) {
            return {};
        }
        for (int k = 0; k < int(*count); ++k) {
            const auto line = in.ReadLine();
            if (!line) {
                return {};
            }
            std::vector<std::string> fields;
            std::string field;
            for (char c : *line + " ") {
                if (c == ' ' || c == ',' || c == '\t') {
                    if (!field.empty()) {
                        fields.push_back(field);
                    }
                    field.clear();
                } else {
                    field += c;
                }
            }
            if (fields.size() < 2) {
                return {};
            }
            terms.push_back({fields[0], fields[1]});
        }
    } catch (const std::exception&) {
        return {};
    }
    return terms;
}

std::string CombinationFormula(const std::vector<CombinationTerm>& terms)
{
    std::string t;
    for (const CombinationTerm& term : terms) {
        t += (t.empty() ? "" : " + ") + term.Factor + " x case " + term.Case;
    }
    return t;
}

std::string SolutionChain::Solver() const
{
    const AnalysisTypeInfo* info = AnalysisTypeOf(request_.type);
    return info != nullptr ? info->Solver : "";
}

bool SolutionChain::Start(const ChainRequest& request)
{
    if (Running()) {
        return false;
    }
    request_ = request;
    outcome_.clear();
    report_.clear();
    notComplete_ = false;
    preparedNotComplete_ = false;
    // The window's model as it stands now: what other windows open since
    // changes nothing of this run.
    modelPath_ = s_.store.ModelPath;
    // The log is appended to and never cleared: lines already there belong
    // to earlier runs.
    logStart_ = SizeOf(common::ResolveNoCase(modelPath_ + ".LOG"));
    // One run of the model at a time, from the preparation to the solver's
    // last result file.
    try {
        lock_.emplace(modelPath_);
    } catch (const common::RunInProgress& e) {
        s_.prompter.Message(std::string(kInUse) + "\n\n" + e.what(), kTitle, common::Icon::Exclamation);
        End("Stopped - " + std::string(kInUse));
        return false;
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), kTitle, common::Icon::Exclamation);
        End("Stopped - the model's run lock could not be taken");
        return false;
    }
    // The solver must never meet the control file of an earlier run of this
    // model, whatever becomes of this one; other models' are not touched.
    try {
        common::DeleteFileExact(common::RunControlFile(modelPath_));
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), kTitle, common::Icon::Exclamation);
        End("Stopped - the control file of the last run could not be removed");
        return false;
    }
    return StartStage(kPreparationProgram, {"M" + request.arguments, ModelArgument(modelPath_)},
                      ChainStage::Preparing);
}

bool SolutionChain::StartStage(const std::string& program, const std::vector<std::string>& args,
                               ChainStage stage)
{
    const shell::CommandLine line{s_.ProgramFile(program), args};
    program_ = program;
    if (!launcher_.Present(line.Program)) {
        std::string text = shell::ProgramNotFoundMessage(line.Program);
        if (program == kPostProcessor) {
            text += notComplete_ ? "\n\nThe solution itself ended, but is not complete:"
                                 : "\n\nThe solution itself is complete.";
            if (!report_.empty()) {
                text += "\n\n" + report_;
            }
        }
        s_.prompter.Message(text, kTitle, common::Icon::Exclamation);
        End(program == kPostProcessor ? EndedText(program + " NOT found")
                                      : "Stopped - " + program + " NOT found");
        return false;
    }
    output_ = OutputFileOf(modelPath_, program);
    try {
        // The program runs under the chain's lock of the model.
        if (lock_) {
            lock_->PassToChildren(true);
        }
        launcher_.Start(line, s_.UserFolder, output_);
        if (lock_) {
            lock_->PassToChildren(false);
        }
    } catch (const common::ProcessError& e) {
        if (lock_) {
            lock_->PassToChildren(false);
        }
        s_.prompter.Message(e.what(), kTitle, common::Icon::Exclamation);
        End("Stopped - " + program + " could not be started");
        return false;
    }
    stage_ = stage;
    stageStart_ = std::chrono::steady_clock::now();
    return true;
}

void SolutionChain::Tick()
{
    if (!Running() || inTick_) {
        return;
    }
    inTick_ = true;
    const std::optional<int> status = launcher_.Poll();
    if (status) {
        if (stage_ == ChainStage::Preparing) {
            PreparationEnded(*status);
        } else {
            SolverEnded(*status);
        }
    }
    inTick_ = false;
}

std::string SolutionChain::PreparationFailure() const
{
    const std::string log = modelPath_ + ".LOG";
    if (!FailedCaseLines(common::ResolveNoCase(log), logStart_).empty()) {
        std::string text;
        if (const auto failed = FailedCaseLines(output_); !failed.empty()) {
            text = Joined(failed) + "\n\n";
        }
        return text + "See " + log;
    }
    // A run that stops before its cases (a missing case file, a model it
    // cannot read) leaves no log line: its console output says why.
    return Joined(TailLines(output_, kQuotedLines));
}

void SolutionChain::PreparationEnded(int status)
{
    // A case that applies no load, or a case that left a load it names not
    // applied, was prepared all the same: it is solved, and the end of the
    // run says it is not complete, naming the case.
    preparedNotComplete_ =
        status == common::kCaseWithoutLoadStatus || status == common::kLoadsNotAppliedStatus;
    if (status != 0 && !preparedNotComplete_) {
        const std::string head = program_ + " ended with status " + std::to_string(status);
        const std::string why = PreparationFailure();
        if (!common::FileExistsNoCase(common::RunControlFile(modelPath_))) {
            std::string text = head + " - the loads were not prepared.";
            if (!why.empty()) {
                text += "\n\n" + why;
            }
            s_.prompter.Message(text, kTitle, common::Icon::Exclamation);
            End("Stopped - " + head);
            return;
        }
        // Some cases were prepared: the user may solve those.
        std::string text =
            head + ".\n\n" + (why.empty() ? "" : why + "\n\n") + "Solve the cases that were prepared?";
        if (s_.prompter.Ask(text, kTitle, common::Buttons::YesNo, common::Icon::Question,
                            common::Answer::No) != common::Answer::Yes) {
            End("Stopped - " + head);
            return;
        }
    }
    // The post-processor follows only when it was asked for as the solver started.
    followWithPost_ = postProcessing_;
    StartStage(Solver(), {request_.arguments, ModelArgument(modelPath_)}, ChainStage::Solving);
}

void SolutionChain::SolverEnded(int status)
{
    if (status == common::kLoadsNotAppliedStatus) {
        // Every case solved and its results written, but a load a case names
        // was not applied: the run goes on as one that ended well, and its
        // end says it is not complete.
        SolutionEnded(status);
        return;
    }
    if (status != 0) {
        const std::string head = program_ + " ended with status " + std::to_string(status);
        std::string text = head + ".";
        const auto tail = TailLines(output_, kQuotedLines);
        if (!tail.empty()) {
            text += "\n\n" + Joined(tail);
        }
        s_.prompter.Message(text, kTitle, common::Icon::Exclamation);
        if (status == common::kCaseNotSolvedStatus && !tail.empty()) {
            // The solver went past the cases it could not solve: its last
            // line names the cases solved and those not.
            End("Solution NOT complete - " + head + " - " + common::Trim(tail.back()));
            return;
        }
        End("Stopped - " + head);
        return;
    }
    SolutionEnded();
}

namespace {

// Whether the model's options make the standard solution non-linear
// (P-delta or tension-only members).
bool NonLinearOptionsSet(const std::string& modelPath)
{
    NonLinOptions o = DefaultNonLinOptions(kStandard3D);
    ReadOptionFile(modelPath + OptionFileExtension(kStandard3D), kStandard3D, o);
    return o.pDelta || o.tensionOnly;
}

// The results of a non-linear run do not add up: the factored sum of the
// cases' results is not the combination's answer.
std::string NonLinearCombinationText(const std::vector<CombinationTerm>& terms)
{
    std::string t =
        " The run is non-linear (P-delta or tension-only members), so superposition does not "
        "hold: the factored sum of the cases' results";
    if (!terms.empty()) {
        t += " (" + CombinationFormula(terms) + ")";
    }
    return t +
           " is not the combination's answer. Merge the combination into one load case and solve that case.";
}

}  // namespace

std::string SolutionChain::RunReport(bool& notComplete) const
{
    // Each summary line of the preparation names a load not applied or a
    // case that applies none: either leaves the run not complete.
    std::vector<std::string> lines =
        LinesOf(OutputFileOf(modelPath_, kPreparationProgram),
                [](const std::string& l) { return common::IsPreparationSummary(l); });
    notComplete = !lines.empty();
    // The solver names a case that holds no load, and the loads it leaves out
    // by the options it solves with (an initial strain without P-delta).
    for (const std::string& l : LinesOf(OutputFileOf(modelPath_, Solver()), [](const std::string& l) {
             return l.find(kHoldsNoLoad) != std::string::npos || common::IsPreparationSummary(l);
         })) {
        lines.push_back(l);
        notComplete = true;
    }
    // A node that only the axial forces of its members hold is solved, but
    // its figures stand only while those members turn little: said, not
    // counted against the run.
    for (const std::string& l : LinesOf(OutputFileOf(modelPath_, Solver()), [](const std::string& l) {
             return l.find(common::kHeldByAxialForcesText) != std::string::npos;
         })) {
        lines.push_back(l);
    }
    // A combination of the standard analysis is solved case by case; its
    // figures are no file's.
    const std::string caseText = common::UCase(request_.arguments.substr(0, request_.arguments.find('/')));
    if (request_.type == kStandard3D && caseText.rfind("C", 0) == 0 && caseText.rfind("CP", 0) != 0) {
        const std::string number = caseText.substr(1);
        const std::vector<CombinationTerm> terms = CombinationTerms(modelPath_, number);
        // The run names only the cases it solved: a case without a case
        // file, or without results after the run, is named as not solved.
        std::vector<std::string> solved, unsolved;
        for (const CombinationTerm& term : terms) {
            const bool has = common::FileExistsNoCase(modelPath_ + ".L" + term.Case) &&
                             common::FileExistsNoCase(modelPath_ + ".R" + term.Case);
            (has ? solved : unsolved).push_back(term.Case);
        }
        std::string t = "Combination C" + number + ": ";
        if (!unsolved.empty()) {
            t += solved.empty() ? std::string("no load case solved")
                                : common::CaseListText(solved) + " solved";
            t += "; " + common::CaseListText(unsolved) + " not solved (no case file or no results)";
            t += ": the combination's figures cannot be formed from this run.";
            notComplete = true;
            lines.push_back(t);
            return Joined(lines);
        }
        t += terms.empty() ? std::string("its load cases") : common::CaseListText(solved);
        t += " solved, each on its own.";
        if (NonLinearOptionsSet(modelPath_)) {
            t += NonLinearCombinationText(terms);
        } else {
            t += " The combination's figures";
            if (!terms.empty()) {
                t += " (" + CombinationFormula(terms) + ")";
            }
            t += " are formed from the processed results outside the system: no file of this run holds them.";
        }
        lines.push_back(t);
    }
    return Joined(lines);
}

void SolutionChain::SolutionEnded(int status)
{
    report_ = RunReport(notComplete_);
    notComplete_ = notComplete_ || preparedNotComplete_ || status != 0;
    if (status != 0 && report_.empty()) {
        // The solver's last line says why the run is not complete.
        if (const auto tail = TailLines(output_, 1); !tail.empty()) {
            report_ = common::Trim(tail.back());
        }
    }
    // The run is over with the solver's last result file: the post-processor
    // reads the results and holds the model no longer.
    lock_.reset();
    if (!followWithPost_) {
        if (!report_.empty()) {
            s_.prompter.Message(report_, kTitle,
                                notComplete_ ? common::Icon::Exclamation : common::Icon::Information);
        }
        End(EndedText(program_ + (status == 0 ? std::string(" ended normally")
                                              : " ended with status " + std::to_string(status))));
        return;
    }
    StartPostProcessor();
}

void SolutionChain::StartPostProcessor()
{
    s_.window.SetWaitCursor(true);
    const bool started = StartStage(kPostProcessor, {"M" + request_.postCase}, ChainStage::Ended);
    s_.window.SetWaitCursor(false);
    if (started) {
        if (!report_.empty()) {
            s_.prompter.Message(report_, kTitle,
                                notComplete_ ? common::Icon::Exclamation : common::Icon::Information);
        }
        End(EndedText(std::string(kPostProcessor) + " started"));
    }
}

std::string SolutionChain::EndedText(const std::string& what) const
{
    std::string t = (notComplete_ ? "Solution NOT complete - " : "Solution complete - ") + what;
    if (!report_.empty()) {
        // The report's first sentence: the status line is one line.
        const std::string first = report_.substr(0, report_.find('\n'));
        t += " - " +
             first.substr(0, first.find(". ") == std::string::npos ? first.size() : first.find(". ") + 1);
    }
    return t;
}

void SolutionChain::Stop()
{
    if (Running()) {
        End("Stopped - the dialog was closed while " + program_ + " ran");
    }
}

void SolutionChain::End(const std::string& outcome)
{
    lock_.reset();
    stage_ = ChainStage::Ended;
    outcome_ = outcome;
}

std::string SolutionChain::StageText() const
{
    switch (stage_) {
        case ChainStage::Preparing:
            return "Preparing loads - " + program_;
        case ChainStage::Solving:
            return "Solving - " + program_;
        default:
            return "";
    }
}

int SolutionChain::StageSeconds() const
{
    if (!Running()) {
        return 0;
    }
    return int(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - stageStart_)
            .count());
}

}  // namespace run
