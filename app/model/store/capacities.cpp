#include "app/model/store/capacities.h"

#include <array>
#include <exception>
#include <optional>

#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

namespace {

// One capacity line: a label field (ignored) and a number field. The number
// is rounded half to even, as a read into an Integer does; it must be wholly
// a number and fit 0..32767, since the arrays are dimensioned from it.
std::optional<std::int16_t> ReadCapacityLine(const std::string& line, std::string& problem)
{
    const std::vector<std::string> fields = common::SplitListFields(line);
    if (fields.size() < 2) {
        problem = "no value after the label";
        return std::nullopt;
    }
    const std::string text = common::Trim(fields[1]);
    const std::optional<double> value = common::ParseDouble(text);
    if (text.empty() || !value) {
        problem = "\"" + text + "\" is not a number";
        return std::nullopt;
    }
    std::int16_t whole = 0;
    try {
        whole = common::CInt(*value);
    } catch (const common::OverflowError&) {
        problem = "\"" + text + "\" is outside the Integer range";
        return std::nullopt;
    }
    if (whole < 0) {
        problem = "\"" + text + "\" is negative";
        return std::nullopt;
    }
    return whole;
}

}  // namespace

Capacities ReadCapacities(const std::filesystem::path& path, std::string* problem)
{
    std::string why;
    std::array<std::int16_t, 6> values{};
    bool complete = false;
    try {
        common::TextReader in(common::ResolveNoCase(path));
        complete = true;
        for (std::size_t i = 0; i < values.size() && complete; ++i) {
            const std::optional<std::string> line = in.ReadLine();
            if (!line) {
                why = "the file ends before line " + std::to_string(i + 1);
                complete = false;
                break;
            }
            std::string lineProblem;
            const std::optional<std::int16_t> v = ReadCapacityLine(*line, lineProblem);
            if (!v) {
                why = "line " + std::to_string(i + 1) + ": " + lineProblem;
                complete = false;
                break;
            }
            values[i] = *v;
        }
    } catch (const std::exception& e) {
        why = std::string("cannot be read: ") + e.what();
        complete = false;
    }

    if (problem) {
        *problem = complete ? std::string() : why;
    }
    if (!complete) {
        return Capacities{};
    }
    Capacities caps;
    caps.MaxLoadEntries = values[0];
    caps.MaxElems = values[1];
    caps.MaxNodes = values[2];
    caps.MaxProps = values[3];
    caps.MaxCouples = values[4];
    caps.MaxNamedSets = values[5];
    return caps;
}

}  // namespace model
