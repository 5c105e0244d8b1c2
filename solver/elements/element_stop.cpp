/*
 * Ends the run at a fatal element condition by throwing SolverStop. The summary is built before
 * the element line is appended, so that an empty list of lines still gets the generic text.
 */
#include "solver/elements/element_stop.h"

#include "common/text.h"
#include "solver/elements/solver_stop.h"

namespace solver {

std::string ConsoleRecord(const std::string& text)
{
    return common::ListDirectedOutput().Text(text).Str();
}

void StopElement(const ElementState& s, std::vector<std::string> lines, const std::string& prompt)
{
    const std::string summary = (lines.empty() ? std::string("Fatal element error") : lines.front()) +
                                " (element " + std::to_string(s.ELEMNO) + ")";
    lines.push_back(common::ListDirectedOutput().Text("Element").Integer(s.ELEMNO).Str());
    throw SolverStop(std::move(lines), summary, prompt);
}

}  // namespace solver
