#include "app/results/print_settings.h"

#include "common/field_reader.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace results {

std::vector<std::string> PrinterSetLines(const PrinterSettings& p)
{
    return {p.fontName,
            p.leftMargin,
            p.topMargin,
            p.bottomMargin,
            common::PrintLine().Integer(p.orientation).Str(),
            common::PrintLine().Single(p.fontSize).Str(),
            common::PrintLine().Integer(p.bold).Str(),
            common::PrintLine().Integer(p.italic).Str()};
}

std::string PrinterSetText(const PrinterSettings& p)
{
    std::string t;
    for (const std::string& line : PrinterSetLines(p)) {
        t += line + "\r\n";
    }
    return t;
}

std::optional<PrinterSettings> ReadPrinterSet(const std::filesystem::path& file, PrinterSettings p,
                                              std::string* unread, common::LinesAsRead* asRead)
{
    const std::optional<std::filesystem::path> found = common::FindFileNoCase(file);
    if (!found) {
        return std::nullopt;
    }
    const common::FileLines read = common::ReadFileLines(*found);
    const std::vector<std::string>& lines = read.lines;
    std::vector<std::size_t> named;
    auto line = [&](std::size_t i) -> const std::string* { return i < lines.size() ? &lines[i] : nullptr; };
    std::string* texts[] = {&p.fontName, &p.leftMargin, &p.topMargin, &p.bottomMargin};
    for (std::size_t i = 0; i < 4; ++i) {
        if (const std::string* l = line(i)) {
            *texts[i] = common::Trim(*l);
        }
    }
    // The whole settings are read whole: a fraction or a word keeps the value
    // in hand, never rounded to another.
    // A line there that is not read is named, with the value kept.
    const auto refuse = [&](std::size_t i, const std::string& kept) {
        named.push_back(i);
        if (unread != nullptr) {
            *unread += (unread->empty() ? "" : "\n") + found->filename().string() + " line " +
                       std::to_string(i + 1) + ": not read: \"" + common::Trim(lines[i]) + "\": " + kept +
                       " is used";
        }
    };
    // A switch is 0 or 1, the orientation 1 or 2: another value would be
    // written back as one of them, so it is not read either.
    const auto whole = [&](std::size_t i, std::int32_t kept, std::int32_t low,
                           std::int32_t high) -> std::optional<std::int32_t> {
        const std::string* l = line(i);
        const auto v = l ? common::ReadWholeField(*l, low, high) : std::nullopt;
        if (l != nullptr && !v) {
            refuse(i, std::to_string(kept));
        }
        return v;
    };
    if (const auto v = whole(4, p.orientation, 1, 2)) {
        p.orientation = std::int16_t(*v);
    }
    if (const std::string* l = line(5)) {
        if (const auto v = common::ParseSingle(common::Trim(*l))) {
            p.fontSize = *v;
        } else {
            refuse(5, common::Trim(common::StrSingle(p.fontSize)));
        }
    }
    if (const auto v = whole(6, p.bold, 0, 1)) {
        p.bold = std::int16_t(*v);
    }
    if (const auto v = whole(7, p.italic, 0, 1)) {
        p.italic = std::int16_t(*v);
    }
    if (asRead != nullptr) {
        *asRead = common::LinesAsRead::Of(read, named);
    }
    return p;
}

bool ViewNumberInRange(const std::string& typed, std::int16_t maxNamedSets)
{
    // Read whole, as its box reads it (blank is view 0): a text that is no
    // number is no view in range.
    const std::string t = common::Trim(typed);
    const std::optional<double> v = t.empty() ? std::optional<double>(0) : common::ReadNumberField(t);
    return v && *v <= maxNamedSets;
}

}  // namespace results
