#include "app/run/option_files.h"

#include <vector>

#include "app/run/run_commands.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"
#include "common/whole_number.h"

namespace run {

namespace {

std::string WholeNumber(std::int32_t n)
{
    return common::PrintLine().Integer(n).Str();
}

// A count of the options (iterations, load steps): a whole number from 1 to
// 32767, as the solver reads the line.
bool IsWholeNumberInRange(const std::string& text)
{
    const auto v = common::WholeNumberOfLine(text);
    return v && *v >= 1 && *v <= 32767;
}

// A whole number of a flag, method or criterion line, read as the solver
// reads it; nullopt when the line holds none (a fraction is no flag or
// code: never rounded to one).
std::optional<std::int16_t> WholeOf(const std::string& line)
{
    const auto v = common::WholeNumberOfLine(line);
    if (!v || *v < -32768 || *v > 32767) {
        return std::nullopt;
    }
    return std::int16_t(*v);
}

}  // namespace

NonLinOptions DefaultNonLinOptions(std::int32_t type)
{
    NonLinOptions o;
    if (type == kNonLinear3D) {
        o.iterations = "100";
    }
    return o;
}

std::string OptionFileExtension(std::int32_t type)
{
    return type == kNonLinear3D ? ".UPI" : ".UPT";
}

std::vector<std::string> OptionFileLines(const NonLinOptions& o)
{
    return {WholeNumber(o.pDelta ? 1 : 0),
            WholeNumber(o.tensionOnly ? 1 : 0),
            o.tolerance,
            o.iterations,
            o.loadSteps,
            WholeNumber(o.method),
            WholeNumber(o.criterion),
            o.softSpring,
            std::string("0"),
            std::string("0"),
            std::string("0"),
            std::string("0")};
}

namespace {

std::string CrLfText(const std::vector<std::string>& lines)
{
    std::string t;
    for (const std::string& line : lines) {
        t += line;
        t += "\r\n";
    }
    return t;
}

}  // namespace

std::string OptionFileText(const NonLinOptions& o)
{
    return CrLfText(OptionFileLines(o));
}

std::optional<std::string> InvalidOption(const NonLinOptions& o, std::int32_t type)
{
    // A typed tolerance is one number alone, and the number the solver reads.
    const auto tolerance = common::ParseSingle(o.tolerance);
    if (!tolerance || common::SingleNumberOfLine(o.tolerance) != tolerance) {
        return std::string("Convergence Tolerance");
    }
    if (!IsWholeNumberInRange(o.iterations)) {
        return std::string("Maximum No of Iterations");
    }
    if (type == kNonLinear3D) {
        if (!IsWholeNumberInRange(o.loadSteps)) {
            return std::string("Number of Load Steps");
        }
        if (!common::ParseSingle(o.softSpring)) {
            return std::string("Soft Spring Stiffness");
        }
    }
    return std::nullopt;
}

std::string ReadOptionFile(const std::string& path, std::int32_t type, NonLinOptions& into,
                           common::Held* held, LinesAsRead* asRead)
{
    if (held != nullptr) {
        *held = common::Held::AllButNamed;
    }
    const auto found = common::FindFileNoCase(path);
    if (!found) {
        return {};
    }
    const std::string name = found->filename().string();
    FileLines file;
    try {
        file = common::ReadFileLines(*found);
    } catch (const common::FileError& e) {
        if (held != nullptr) {
            *held = common::Held::Nothing;
        }
        return e.what();
    }
    const std::vector<std::string>& lines = file.lines;
    const std::size_t wanted = type == kNonLinear3D ? 8 : 4;
    std::string refused;
    std::vector<std::size_t> unread;
    const auto refuse = [&](std::size_t k, const char* why) {
        refused += (refused.empty() ? "" : "\n") + name + " line " + std::to_string(k + 1) + ": " + why +
                   ": \"" + common::Trim(lines[k]) + "\"";
        unread.push_back(k);
    };
    // A number the line holds with more after it: the value is taken, the
    // rest is not kept by a save, so the line is named.
    const auto textAfter = [&](std::size_t k, bool whole) {
        const std::string t = common::Trim(lines[k]);
        const bool alone = t.empty() || (whole ? common::ReadWholeNumber(t).has_value()
                                               : common::ReadSingleNumber(t).has_value());
        if (!alone) {
            refuse(k, "text after the number is not kept");
        }
    };
    // Each line is read on its own: one refused keeps its value as it was
    // and is named, and the lines around it are still read. Lines 5 to 8 are
    // read for every type, so that a save writes back what they hold; lines 9
    // to 12 hold 0; a line past them is none of the window's, and a save
    // keeps it as it stands.
    for (std::size_t k = 0; k < lines.size() && k < 12; ++k) {
        const std::string& line = lines[k];
        const std::string t = common::Trim(line);
        switch (k) {
            case 0:
            case 1: {
                const auto v = WholeOf(line);
                if (!v || (*v != 0 && *v != 1)) {
                    refuse(k, "a switch is 0 or 1");
                    break;
                }
                (k == 0 ? into.pDelta : into.tensionOnly) = *v != 0;
                textAfter(k, true);
                break;
            }
            case 2:
            case 7: {
                // Read as the solver reads the line; the box shows the line
                // as written when it is that number alone, else the number.
                const auto v = common::SingleNumberOfLine(line);
                if (!v) {
                    refuse(k, "not a number");
                } else if (k == 2) {
                    into.tolerance = common::ParseSingle(t) == v ? t : common::ExactPlainFormSingle(*v);
                    textAfter(k, false);
                } else {
                    // Shown in the form "0.0E-0" where that reads back to the
                    // value, else in the fewest digits that do.
                    const float stiffness = *v == 0 ? 1e-6f : *v;
                    const std::string shown = common::FormatSingle(stiffness, "0.0E-0");
                    into.softSpring =
                        common::ParseSingle(shown) == stiffness ? shown : common::ExactFormSingle(stiffness);
                    textAfter(k, false);
                }
                break;
            }
            case 3:
            case 4:
                if (!IsWholeNumberInRange(t)) {
                    refuse(k, "not a whole number from 1 to 32767");
                } else {
                    (k == 3 ? into.iterations : into.loadSteps) = t;
                }
                break;
            case 5: {
                const auto v = WholeOf(line);
                if (!v || *v < 0 || *v > 3) {
                    refuse(k, "a solution method is 0 to 3");
                    break;
                }
                into.method = *v == 0 ? std::int16_t(1) : *v;
                textAfter(k, true);
                break;
            }
            case 6: {
                const auto v = WholeOf(line);
                if (!v || (*v != 0 && *v != 1)) {
                    refuse(k, "a convergence criterion is 0 or 1");
                    break;
                }
                into.criterion = *v;
                textAfter(k, true);
                break;
            }
            case 8:
            case 9:
            case 10:
            case 11:
                if (WholeOf(line) != 0) {
                    refuse(k, "a spare line holds 0");
                } else {
                    textAfter(k, true);
                }
                break;
        }
    }
    if (asRead != nullptr) {
        *asRead = LinesAsRead::Of(file, unread);
    }
    if (lines.size() < wanted) {
        refused += (refused.empty() ? "" : "\n") + name + " holds " + std::to_string(lines.size()) +
                   " lines of the " + std::to_string(wanted) + " read";
    }
    return refused;
}

void KeyFilterOptionReal(std::int16_t& key)
{
    if (key == 'e') {
        key = 'E';
    }
    if (key > '9' && key != 'E') {
        key = 0;
    }
}

void KeyFilterOptionWhole(std::int16_t& key)
{
    if (key > '9') {
        key = 0;
    }
}

}  // namespace run
