// The end of a run at a fatal condition of one element: the console lines of
// the condition, then a line naming the element being formed (ELEMNO).
#pragma once

#include <string>
#include <vector>

#include "solver/elements/element_state.h"

namespace solver {

// The list-directed console form of a text (" " + text).
std::string ConsoleRecord(const std::string& text);

// Throws SolverStop with `lines` followed by " Element <ELEMNO>"; the run
// then pauses with `prompt` when a person can answer (empty: no pause).
[[noreturn]] void StopElement(const ElementState& s, std::vector<std::string> lines,
                              const std::string& prompt = "Hit Return");

}  // namespace solver
