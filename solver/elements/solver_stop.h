// The ways a solver routine ends the run. The routines throw; the solver's main
// routine writes the lines to the console, pauses only when a person can
// answer, and ends with a non-zero status.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace solver {

// A fatal condition with the console lines that report it, each formed as the
// console shows it (blank lines included), and the prompt of the pause that
// follows them (empty: the run ends without a pause).
class SolverStop : public std::runtime_error {
public:
    SolverStop(std::vector<std::string> lines, const std::string& summary, std::string prompt = "Hit Return")
        : std::runtime_error(summary), lines_(std::move(lines)), prompt_(std::move(prompt))
    {
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& Prompt() const { return prompt_; }

private:
    std::vector<std::string> lines_;
    std::string prompt_;
};

// An element whose routine this build of the solver does not provide.
class ElementUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace solver
