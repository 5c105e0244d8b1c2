/*
 * Converts between stored numbers and the text of the property boxes, filters their keys, and
 * splits library text into lines and items. The display rules choose a pattern by the size of the
 * value and leave the digits to StoredValueText, while LeaveRealBox applies such a rule to text
 * that was typed. WholeBox and CodeOf share one parsing and rounding step and differ in their
 * limits and in whether they report a refusal. No state is kept between calls.
 */
#include "app/props/props_text.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "app/model/language/numeric_fields.h"
#include "common/files.h"
#include "common/text.h"

namespace props {

std::string StoredValueText(float v, std::string_view pattern)
{
    if (!std::isfinite(v)) {
        return common::FormatSingle(v, pattern);
    }
    // The nine digits single precision may need read back as the value
    // itself; the box's reader keeps the pattern or the plain form where
    // either does too.
    char digits[32];
    // Nine significant digits tell neighbouring singles apart: 0.1f becomes "0.100000001". Sign,
    // point and exponent included, the text stays well within the 32 characters.
    std::snprintf(digits, sizeof digits, "%.9G", double(v));
    return model::RealBoxText(digits, pattern);
}

// Each rule writes a value with every digit it has (StoredValueText): a box
// filled from the store shows what is stored, so that a main button pressed
// without a change stores it again unchanged.
std::string DisplayRuleA(float v)
{
    // Both limits are excluded, so 999 itself goes to the exponent pattern, as does a NaN, for
    // which both comparisons are false.
    if (v > 0.1f && v < 999.0f) {
        return StoredValueText(v, "####0.0###");
    }
    return StoredValueText(v, "0.000E-00");
}

std::string DisplayRuleB(float v)
{
    // The test is on the signed value, so -20000 keeps the fixed pattern.
    if (v > 10000.0f) {
        return StoredValueText(v, "0.000E+00");
    }
    return StoredValueText(v, "###0.0###");
}

std::string MagnitudeRule(float v)
{
    const float a = std::fabs(v);
    if (a > 0.1f && a < 999.0f) {
        return StoredValueText(v, "####0.0###");
    }
    return StoredValueText(v, "0.000E-00");
}

std::string PlainText(float v)
{
    return common::ExactPlainFormSingle(v);
}

std::string PlainText(std::int32_t v)
{
    return common::PlainForm(double(v));
}

float BoxValue(std::string_view text)
{
    return model::ParseRealText(text).value_or(0.0f);
}

std::string LeaveRealBox(std::string text, DisplayRule rule)
{
    // Validation changes the text in place and must come first, since BoxValue reads the result.
    // Without a rule the validated text is returned as it stands.
    model::ValidateRealText(text);
    if (rule != nullptr) {
        const float v = BoxValue(text);
        return model::AllDigitsText(v, rule(v));
    }
    return text;
}

void KeyFilterBelowColon(std::int16_t& key)
{
    // This has to come before the range test: "e" lies above "9" and would be dropped there.
    if (key == 'e') {
        key = 'E';
    }
    if (key > '9' && key != 'E') {
        key = 0;
    }
}

void KeyFilterDigitsAndSigns(std::int16_t& key)
{
    if (key > '9') {
        key = 0;
    }
}

namespace {

// Returns a double so that callers can test the range before they narrow it. Rounding takes 2.5 to
// 2 and 3.5 to 4.
std::optional<double> WholeValue(std::string_view text)
{
    const std::string t = common::Trim(text);
    if (t.empty()) {
        return std::nullopt;
    }
    const std::optional<double> v = common::ParseDouble(t);
    if (!v || !std::isfinite(*v)) {
        return std::nullopt;
    }
    return common::RoundHalfEven(*v);
}

}  // namespace

std::optional<std::int32_t> WholeBox(std::string_view text, std::string_view name, std::int32_t lo,
                                     std::int32_t hi, common::Prompter& prompter)
{
    const std::optional<double> v = WholeValue(text);
    // The limits apply to the rounded value: with lo = 1, "0.6" is taken as 1 and "0.5" is refused
    // as 0.
    if (!v || *v < lo || *v > hi) {
        prompter.Message(std::string(name) + ": enter a whole number from " + std::to_string(lo) + " to " +
                         std::to_string(hi));
        return std::nullopt;
    }
    return std::int32_t(*v);
}

std::optional<std::int16_t> CodeOf(std::string_view text)
{
    const std::optional<double> v = WholeValue(text);
    // Text "32767.4" rounds to 32767 and passes; "32767.5" rounds to 32768 and gives nullopt.
    if (!v || *v < std::numeric_limits<std::int16_t>::min() ||
        *v > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return std::int16_t(*v);
}

std::vector<std::string> LineItems(std::string_view line)
{
    std::vector<std::string> items;
    std::string cur;
    for (char ch : line) {
        if (ch == ' ' || ch == '\t' || ch == ',') {
            // A run of separators counts as one, so "100, 5.5,,7" gives three items and a value
            // left out between commas is not kept as an empty item.
            if (!cur.empty()) {
                items.push_back(cur);
                cur.clear();
            }
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) {
        items.push_back(cur);
    }
    return items;
}

std::vector<std::string> FileLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(common::ResolveNoCase(file), std::ios::binary);
    std::string line;
    // Empty lines are kept as empty strings. A stream that failed to open ends the loop at once,
    // which is how a missing file gives no lines.
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace props
