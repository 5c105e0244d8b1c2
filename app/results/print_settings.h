// The report printer's settings file printer.set in the user folder: font,
// margins and orientation of printed reports, eight lines with CR LF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/lines_as_read.h"

namespace results {

inline constexpr const char* kPrinterSetFile = "printer.set";

struct PrinterSettings {
    std::string fontName;
    // Margins as typed: left in characters, top and bottom in lines.
    std::string leftMargin = "20", topMargin = "1", bottomMargin = "3";
    std::int16_t orientation = 2;  // 1 portrait, else landscape
    float fontSize = 8;            // points
    std::int16_t bold = 0, italic = 0;
};

// The file's lines: 1 to 4 as they stand, 5 to 8 in the numeric print form
// (" 2 ", " 9.75 "); its text, CR LF ended.
std::vector<std::string> PrinterSetLines(const PrinterSettings& p);
std::string PrinterSetText(const PrinterSettings& p);
// Reads the file over the given values: a line that is missing or not a
// number, or holds a value outside its set (orientation 1 or 2, bold and
// italic 0 or 1), leaves its value, and such a line (not a missing one) is
// named in `unread`, one a line: "printer.set line 5: not read: \"0.6\": 2 is
// used". A line past the eighth is none of the settings: not read, and a
// save keeps it. `asRead` (when given) gets the lines and those named, for
// the save. nullopt when the file is missing. Throws common::FileError when
// it cannot be read.
std::optional<PrinterSettings> ReadPrinterSet(const std::filesystem::path& file, PrinterSettings start,
                                              std::string* unread = nullptr,
                                              common::LinesAsRead* asRead = nullptr);

// The highest saved-view number as typed is refused ("Out of Range") when it
// exceeds maxNamedSets: false then.
bool ViewNumberInRange(const std::string& typed, std::int16_t maxNamedSets);

}  // namespace results
