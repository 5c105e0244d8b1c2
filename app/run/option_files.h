// The non-linear option files beside the model: <model>.UPT of the standard
// 3-D solution (the solver reads its first four lines) and <model>.UPI of the
// 3-D non-linear solution. Twelve text lines: the P-Delta flag, the
// tension/compression-only (plasticity) flag, the convergence tolerance, the
// iteration limit, the load steps, the solution method (1 initial stiffness,
// 2 modified Newton-Raphson, 3 Newton-Raphson), the convergence criterion (0
// force, 1 displacement), the soft spring stiffness and four lines "0". Flags,
// method and criterion are written as whole numbers in print form (" 1 "),
// the other values as their boxes hold them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/run/output_controls.h"
#include "common/refused_files.h"

namespace run {

struct NonLinOptions {
    bool pDelta = false;
    bool tensionOnly = false;  // plasticity for the 3-D non-linear type
    std::string tolerance = "0.005";
    std::string iterations = "20";
    std::string loadSteps = "5";
    std::int16_t method = 3;
    std::int16_t criterion = 0;
    std::string softSpring = "1E-6";
};

// The defaults of an analysis type (the iteration limit is 100 for type 3).
NonLinOptions DefaultNonLinOptions(std::int32_t type);
// The option file of the type: ".UPI" for type 3, ".UPT" otherwise.
std::string OptionFileExtension(std::int32_t type);

// The twelve lines, and the same CR LF ended.
std::vector<std::string> OptionFileLines(const NonLinOptions& o);
std::string OptionFileText(const NonLinOptions& o);

// The caption of the first value the solver could not read: the tolerance
// and soft spring stiffness must be numbers, the iteration limit and load
// steps whole numbers 1..32767. nullopt when every value is sound. The load
// steps and soft spring stiffness count for type 3 only.
std::optional<std::string> InvalidOption(const NonLinOptions& o, std::int32_t type);

// Reads a file back over `into` (which holds the defaults): lines 1 to 8 (a
// method 0 reads as 1; a stiffness of 0 as 1E-6), lines 5 to 8 into the
// values a type other than 3 does not show, so that they are written back
// as they stand. The soft spring stiffness is shown in the form "0.0E-0"
// where that reads back to it, else in the fewest digits that do. A
// missing file leaves the defaults. A number with text after it is taken
// and its line named, as a save would not keep the text. Each line is read on its own: a line that
// cannot be taken (a switch other than 0 or 1, a method outside 0..3, a
// criterion outside 0 and 1, a value the solver could not read, a spare line
// 9 to 12 other than 0) keeps the value `into` held and is named, and so is
// a file that is short (fewer than 4 lines, or 8 for type 3) or cannot be
// read; a line past the twelfth is none of the solver's: it is not read, and
// a save keeps it. Returns those names ("frame.UPT line 2: a switch is 0 or
// 1: \"x\""), one a line, or an empty text when the file was read whole.
// `held` (when given) tells what a named refusal leaves held: nothing for a
// file that cannot be read, all but the lines named otherwise. `asRead`
// (when given) gets the lines and those named, for the save.
std::string ReadOptionFile(const std::string& path, std::int32_t type, NonLinOptions& into,
                           common::Held* held = nullptr, LinesAsRead* asRead = nullptr);

// Key filters of the option boxes (key = 0 swallows the key): the real boxes
// turn "e" into "E" and refuse every character above "9" but "E"; the
// whole-number boxes refuse every character above "9".
void KeyFilterOptionReal(std::int16_t& key);
void KeyFilterOptionWhole(std::int16_t& key);

}  // namespace run
