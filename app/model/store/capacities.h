// The six capacities that size the model store, and their file config.ini in
// the per-user folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace model {

// Capacities as config.ini gives them (the node capacity before the raise of
// ModelStore::InitModelStore). Each is an int16 from 0 to 32767.
struct Capacities {
    std::int16_t MaxLoadEntries = 5000;  // line 1: entries of every load list of a case
    std::int16_t MaxElems = 15000;       // line 2: element labels
    std::int16_t MaxNodes = 15000;       // line 3: node labels, before the raise by 12
    std::int16_t MaxProps = 300;         // line 4: codes of every property table
    std::int16_t MaxCouples = 5000;      // line 5: couple (spring) labels
    std::int16_t MaxNamedSets = 500;     // line 6: entries of the named-set indexes

    bool operator==(const Capacities&) const = default;
};

// Reads config.ini (found without regard to the case of its name). Each of
// its first six lines holds a label (up to the first comma, or a quoted text;
// ignored) and a whole number (common::ReadSettingsCount). When the file
// cannot be read, has fewer than six lines, or any of the six lines lacks its
// number, holds a value that is not wholly a number ("abc", "12x"), a
// fraction ("20000.4") or one outside 0..32767, all six capacities take the
// defaults, also those already read. Lines after the sixth are not read. When
// `problem` is given it receives the reason the defaults were taken ("line 2:
// \"20000.4\" is not a whole number"), or an empty text when the file was used.
Capacities ReadCapacities(const std::filesystem::path& path, std::string* problem = nullptr);

// What a run says when config.ini is there but not used: the file, the line
// and the reason (`problem` of ReadCapacities), and the capacities taken.
std::string CapacityDefaultsText(const std::string& problem);

}  // namespace model
