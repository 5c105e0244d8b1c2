/*
 * Turns the text of one field into a number, or into the words that say why it is refused.
 * ReadNumberField does the reading, and the other readers add a whole-number test, a range or a
 * position to its result. FieldRefusal and FractionRefusal only return text; ListFieldValue and
 * RefuseRestOfLine put the file and line before a refusal and throw it.
 */
#include "common/field_reader.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "common/errors.h"
#include "common/text.h"

namespace common {

std::optional<double> ReadNumberField(std::string_view field)
{
    std::string t;
    for (char c : field) {
        if (c != ' ' && c != '\t') {
            t += c;
        }
    }
    // A bare "&H" has only two characters, so it goes on to the decimal reading below.
    if (t.size() > 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h' || t[1] == 'O' || t[1] == 'o')) {
        const bool hex = t[1] == 'H' || t[1] == 'h';
        // Every character is checked before Val sees the text, so "&H1G" and "&O8" are refused
        // whole, not read up to the bad digit.
        for (std::size_t i = 2; i < t.size(); ++i) {
            const char c = t[i];
            const bool digit =
                hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '7');
            if (!digit) {
                return std::nullopt;
            }
        }
        // The whole field is a hexadecimal or octal number, which is what the
        // run-time rule reads.
        try {
            return Val(t);
        } catch (const OverflowError&) {
            return std::nullopt;
        }
    }
    return ParseDouble(t);
}

std::optional<std::int32_t> ReadWholeField(std::string_view field, std::int32_t lo, std::int32_t hi)
{
    const std::optional<double> v = ReadNumberField(field);
    // The range is tested on the double, because converting a value beyond 32 bits to an integer
    // is undefined. With 1 to 500, "1E3" reads as 1000 and gives nothing.
    if (!v || *v != std::floor(*v) || *v < lo || *v > hi) {
        return std::nullopt;
    }
    return std::int32_t(*v);
}

std::optional<std::int16_t> ReadSettingsCount(std::string_view line, std::string& problem)
{
    const std::vector<std::string> fields = SplitListFields(line);
    if (fields.size() < 2) {
        problem = "no value after the label";
        return std::nullopt;
    }
    const std::string text = Trim(fields[1]);
    const std::optional<double> value = ReadNumberField(text);
    // A blank is tested on its own, so it is refused whatever the number reading makes of it.
    if (text.empty() || !value) {
        problem = "\"" + text + "\" is not a number";
        return std::nullopt;
    }
    // The fraction test comes first: "-1.5" is reported as not whole, "-1" as negative.
    if (*value != std::floor(*value)) {
        problem = "\"" + text + "\" is not a whole number";
        return std::nullopt;
    }
    if (*value < 0) {
        problem = "\"" + text + "\" is negative";
        return std::nullopt;
    }
    if (*value > 32767) {
        problem = "\"" + text + "\" is outside the Integer range";
        return std::nullopt;
    }
    return std::int16_t(*value);
}

std::string FractionRefusal(int k, std::string_view field, double value, std::string_view kind)
{
    // An infinity equals its own floor, so only the finite test keeps it from passing as whole.
    if (std::isfinite(value) && value == std::floor(value)) {
        return {};
    }
    return "field " + std::to_string(k) + " is " + std::string(kind) + " and holds a fraction: \"" +
           std::string(field) + "\"";
}

std::string FieldRefusal(int k, std::string_view field, bool whole, std::string_view kind)
{
    const auto v = ReadNumberField(field);
    if (!v) {
        return "field " + std::to_string(k) + " is not a number: \"" + std::string(field) + "\"";
    }
    return whole ? FractionRefusal(k, field, *v, kind) : std::string();
}

double ListFieldValue(const ListInput& in, std::string_view file, std::string_view field, bool whole)
{
    const std::string refusal = FieldRefusal(in.FieldInLine(), field, whole);
    if (!refusal.empty()) {
        throw FormatError(std::string(file) + " line " + std::to_string(in.Line()) + ": " + refusal);
    }
    // An empty refusal means the field has already read as a number, so this second read holds a
    // value.
    return *ReadNumberField(field);
}

std::optional<double> NextListNumber(ListInput& in, std::string_view file, bool whole)
{
    const std::optional<std::string> field = in.NumberField();
    if (!field) {
        return std::nullopt;
    }
    return ListFieldValue(in, file, *field, whole);
}

void RefuseRestOfLine(ListInput& in, std::string_view file, std::string_view holds)
{
    if (!in.LineGoesOn()) {
        return;
    }
    // Taken before WholeLine reads on, so the message names the line with the surplus.
    const int line = in.Line();
    const std::string rest = Trim(in.WholeLine().value_or(std::string()));
    throw FormatError(std::string(file) + " line " + std::to_string(line) + ": the line holds more than " +
                      std::string(holds) + ": \"" + rest + "\"");
}

}  // namespace common
