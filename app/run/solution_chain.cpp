#include "app/run/solution_chain.h"

#include <fstream>

#include "app/run/run_commands.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/prompter.h"
#include "common/text.h"

namespace run {

namespace {

constexpr const char* kTitle = "Analysis";
// The text with which the preparation program names a case it left out.
constexpr const char* kNotPrepared = "NOT prepared";
constexpr std::size_t kQuotedLines = 8;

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

fs::path SolutionChain::OutputFileOf(const shell::Session& s, const std::string& program)
{
    return s.UserFile(program + ".OUT");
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
    // The log is appended to and never cleared: lines already there belong
    // to earlier runs.
    logStart_ = SizeOf(common::ResolveNoCase(s_.store.ModelPath + ".LOG"));
    // The solver must never meet the control file of an earlier run, whatever
    // becomes of this one.
    try {
        common::DeleteFileNoCase(s_.UserFile("ANAL.CNT"));
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), kTitle, common::Icon::Exclamation);
        End("Stopped - the control file of the last run could not be removed");
        return false;
    }
    return StartStage(kPreparationProgram, {"M" + request.arguments}, ChainStage::Preparing);
}

bool SolutionChain::StartStage(const std::string& program, const std::vector<std::string>& args,
                               ChainStage stage)
{
    const shell::CommandLine line{s_.ProgramFile(program), args};
    program_ = program;
    if (!launcher_.Present(line.Program)) {
        std::string text = shell::ProgramNotFoundMessage(line.Program);
        if (program == kPostProcessor) {
            text += "\n\nThe solution itself is complete.";
        }
        s_.prompter.Message(text, kTitle, common::Icon::Exclamation);
        End(program == kPostProcessor ? "Solution complete - " + program + " NOT found"
                                      : "Stopped - " + program + " NOT found");
        return false;
    }
    output_ = OutputFileOf(s_, program);
    try {
        launcher_.Start(line, s_.UserFolder, output_);
    } catch (const common::ProcessError& e) {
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
    const std::string log = s_.store.ModelPath + ".LOG";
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
    if (status != 0) {
        const std::string head = program_ + " ended with status " + std::to_string(status);
        const std::string why = PreparationFailure();
        if (!common::FileExistsNoCase(s_.UserFile("ANAL.CNT"))) {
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
    StartStage(Solver(), {request_.arguments}, ChainStage::Solving);
}

void SolutionChain::SolverEnded(int status)
{
    if (status != 0) {
        const std::string head = program_ + " ended with status " + std::to_string(status);
        std::string text = head + ".";
        if (const auto tail = TailLines(output_, kQuotedLines); !tail.empty()) {
            text += "\n\n" + Joined(tail);
        }
        s_.prompter.Message(text, kTitle, common::Icon::Exclamation);
        End("Stopped - " + head);
        return;
    }
    if (!followWithPost_) {
        End("Solution complete - " + program_ + " ended normally");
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
        End("Solution complete - " + std::string(kPostProcessor) + " started");
    }
}

void SolutionChain::Stop()
{
    if (Running()) {
        End("Stopped - the dialog was closed while " + program_ + " ran");
    }
}

void SolutionChain::End(const std::string& outcome)
{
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
