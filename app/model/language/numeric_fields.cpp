// Key filters, the real-number check and the right-aligned formatter of the
// numeric text boxes and listings.
#include "app/model/language/numeric_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/text.h"

namespace model {

namespace {

constexpr std::int16_t kCtrlC = 3;
constexpr std::int16_t kBackspace = 8;
constexpr std::int16_t kCtrlV = 22;
constexpr std::int16_t kCtrlX = 24;

bool IsDigitKey(std::int16_t key)
{
    return key >= '0' && key <= '9';
}

}  // namespace

void KeyFilterInteger(std::int16_t& key)
{
    if (key != kBackspace && !IsDigitKey(key)) {
        key = 0;
    }
}

void KeyFilterNoLetters(std::int16_t& key)
{
    if (key > '9') {
        key = 0;
    }
}

void KeyFilterReal(std::int16_t& key)
{
    if (key == 'e') {
        key = 'E';
    }
    switch (key) {
        case kCtrlC:
        case kBackspace:
        case kCtrlV:
        case kCtrlX:
        case ',':
        case '-':
        case '.':
        case 'E':
            return;
        default:
            if (!IsDigitKey(key)) {
                key = 0;
            }
    }
}

std::optional<float> ParseRealText(std::string_view text)
{
    return common::ParseSingleField(text);
}

void ValidateRealText(std::string& text)
{
    if (!ParseRealText(text)) {
        text.assign(1, '0');  // (assigning a literal trips a false -Wrestrict warning of GCC 12)
    }
}

namespace {

// The text of value that reads back as value: `preferred` where it does,
// else the plain form, else the plain form with the nine digits that
// single precision may need (1234567.75 is not "1234568").
std::string ExactText(float value, std::string_view preferred)
{
    // A negative zero keeps its sign, so that the text reads back to the
    // value's own bits.
    if (value == 0 && std::signbit(value)) {
        return "-0";
    }
    if (ParseRealText(preferred) == value) {
        return std::string(preferred);
    }
    std::string plain = common::PlainFormSingle(value);
    if (!std::isfinite(value) || ParseRealText(plain) == value) {
        return plain;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9G", double(value));
    return buffer;
}

}  // namespace

std::string AllDigitsText(float value, const std::string& display)
{
    // The display where it reads back to the value itself: a display that
    // reads as the 7-digit plain form does may still lose the 8th or 9th digit.
    return ExactText(value, display);
}

std::string AllDigitsInPattern(float value, std::string_view pattern)
{
    return AllDigitsText(value, common::FormatSingle(value, pattern));
}

std::string RealBoxText(std::string_view text, std::string_view pattern)
{
    const float v = ParseRealText(text).value_or(0.0f);
    const std::string display = common::FormatSingle(v, pattern);
    if (ParseRealText(display) == v) {
        return display;
    }
    if (std::string plain = common::PlainFormSingle(v); ParseRealText(plain) == v) {
        return plain;
    }
    // The typed text itself where the pattern and the plain form both lose a
    // digit of it (1234567.8 in single precision), with a decimal point.
    std::string typed = common::Trim(text);
    std::replace(typed.begin(), typed.end(), ',', '.');
    return ExactText(v, ParseRealText(typed) == v ? std::string_view(typed) : std::string_view());
}

std::string ScaledRealText(float value)
{
    return AllDigitsInPattern(value, std::fabs(value) > 10000.0f ? "0.000E-00" : "####0.0###");
}

std::string FormatRight(float value, std::string_view pattern, std::int16_t width)
{
    std::string s = common::FormatSingle(value, pattern);
    if (width > 0 && s.size() < static_cast<std::size_t>(width)) {
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    }
    return s;
}

}  // namespace model
