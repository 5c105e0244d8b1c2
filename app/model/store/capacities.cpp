/*
 * Loads six size limits from a settings file on an all-or-nothing basis and words the message for
 * the case where defaults replace them. The values go through a temporary array and reach the
 * result only after all six have been read, so a caller never gets a mix of file values and
 * defaults.
 */
#include "app/model/store/capacities.h"

#include <array>
#include <exception>
#include <optional>

#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

Capacities ReadCapacities(const std::filesystem::path& path, std::string* problem)
{
    // Holds the first failure only, since reading stops there.
    std::string why;
    std::array<std::int16_t, 6> values{};
    bool complete = false;
    try {
        // A failure to find or open the file throws into the handler below, which ends in the
        // defaults too.
        common::TextReader in(common::ResolveNoCase(path));
        complete = true;
        for (std::size_t i = 0; i < values.size() && complete; ++i) {
            const std::optional<std::string> line = in.ReadLine();
            if (!line) {
                why = "ends before line " + std::to_string(i + 1);
                complete = false;
                break;
            }
            std::string lineProblem;
            const std::optional<std::int16_t> v = common::ReadSettingsCount(*line, lineProblem);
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
    // The order of the values is the line order of the file.
    caps.MaxLoadEntries = values[0];
    caps.MaxElems = values[1];
    caps.MaxNodes = values[2];
    caps.MaxProps = values[3];
    caps.MaxCouples = values[4];
    caps.MaxNamedSets = values[5];
    return caps;
}

std::string CapacityDefaultsText(const std::string& problem)
{
    // A fresh Capacities supplies the figures, so the message follows the defaults in the header.
    const Capacities d;
    return "config.ini " + problem + ": every capacity takes its default (" +
           std::to_string(d.MaxLoadEntries) + " load entries, " + std::to_string(d.MaxElems) + " elements, " +
           std::to_string(d.MaxNodes) + " nodes, " + std::to_string(d.MaxProps) + " property codes, " +
           std::to_string(d.MaxCouples) + " couples, " + std::to_string(d.MaxNamedSets) + " named sets)";
}

}  // namespace model
