// Conversions between texts and numbers: Val, the rounding conversions and the
// strict number parser, and the blank and case helpers.
#include "common/text.h"

#include <cstdio>

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>

#include "common/errors.h"
#include "common/text_digits.h"

namespace common {

namespace text_detail {

int LeadingExponent(std::string_view mantissa, long long exp10)
{
    // Position of the point (or the end) and of the first non-zero digit.
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos) {
        point = mantissa.size();
    }
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        char c = mantissa[i];
        if (c >= '1' && c <= '9') {
            // Digit i stands for 10^(point - i - 1) when before the point,
            // 10^(point - i) after it.
            long long place = i < point ? static_cast<long long>(point - i) - 1
                                        : static_cast<long long>(point) - static_cast<long long>(i);
            long long r = place + 1 + exp10;
            if (r > INT_MAX / 2) {
                return INT_MAX / 2;
            }
            if (r < INT_MIN / 2) {
                return INT_MIN / 2;
            }
            return static_cast<int>(r);
        }
    }
    return INT_MIN;
}

}  // namespace text_detail

namespace {

using text_detail::LeadingExponent;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The parts of a decimal number as scanned, before conversion.
struct Scanned {
    bool negative = false;
    std::string mantissa;  // digits with at most one point; at least one digit
    long long exp10 = 0;
};

// Exponents this large make every non-zero mantissa of sane length overflow
// or underflow; clamping keeps the text for from_chars short.
constexpr long long kExponentClamp = 1000000;

void AddExponentDigit(long long& e, char c)
{
    if (e < kExponentClamp) {
        e = e * 10 + (c - '0');
    }
}

// Converts the scanned parts to T. Sets overflow when the magnitude is
// beyond the range of T; a magnitude too small for T gives a signed zero.
template <typename T>
T ConvertScanned(const Scanned& n, bool& overflow)
{
    overflow = false;
    std::string text = n.mantissa;
    if (text.back() == '.') {
        text.pop_back();
    }
    if (n.exp10 != 0) {
        text += 'e';
        text += std::to_string(n.exp10);
    }
    T value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        int lead = LeadingExponent(n.mantissa, n.exp10);
        if (lead > 0) {
            overflow = true;
            return 0;
        }
        value = 0;
    } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        // The scanners only hand over well-formed numbers.
        value = 0;
    }
    return n.negative ? -value : value;
}

// Strict scan of the whole text as a number (see ParseDouble).
std::optional<Scanned> ScanStrict(std::string_view s)
{
    std::size_t i = 0, end = s.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < end && blank(s[i])) {
        ++i;
    }
    while (end > i && blank(s[end - 1])) {
        --end;
    }
    Scanned n;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        n.negative = s[i] == '-';
        ++i;
    }
    int digits = 0;
    bool point = false;
    while (i < end && (IsDigit(s[i]) || (s[i] == '.' && !point))) {
        if (s[i] == '.') {
            point = true;
        } else {
            ++digits;
        }
        n.mantissa += s[i];
        ++i;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < end && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        bool negExp = false;
        if (i < end && (s[i] == '+' || s[i] == '-')) {
            negExp = s[i] == '-';
            ++i;
        }
        int expDigits = 0;
        while (i < end && IsDigit(s[i])) {
            AddExponentDigit(n.exp10, s[i]);
            ++expDigits;
            ++i;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
        if (negExp) {
            n.exp10 = -n.exp10;
        }
    }
    if (i != end) {
        return std::nullopt;
    }
    return n;
}

// Val of "&H..." / "&O..." / "&...": s starts after the "&".
double ValRadix(std::string_view s)
{
    std::size_t i = 0;
    auto skip = [&]() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) {
            ++i;
        }
    };
    skip();
    int radix = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) {
        radix = 16;
        ++i;
    } else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) {
        ++i;
    }
    std::uint64_t v = 0;
    for (;; ++i) {
        skip();
        if (i >= s.size()) {
            break;
        }
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (radix == 16 && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (radix == 16 && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            break;
        }
        if (d >= radix) {
            break;
        }
        v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
        if (v > 0xFFFFFFFFull) {
            throw OverflowError("Overflow");
        }
    }
    // Whole numbers written this way take the narrowest type that holds them
    // and are read as two's complement in it.
    if (v <= 0xFFFFull) {
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    }
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace

double Val(std::string_view s)
{
    std::size_t i = 0;
    // Blanks, tabs and line feeds do not count anywhere in the number.
    auto next = [&]() -> char {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) {
            ++i;
        }
        return i < s.size() ? s[i] : '\0';
    };
    char c = next();
    if (c == '&') {
        return ValRadix(s.substr(i + 1));
    }
    Scanned n;
    if (c == '+' || c == '-') {
        n.negative = c == '-';
        ++i;
        c = next();
    }
    int digits = 0;
    bool point = false;
    while (IsDigit(c) || (c == '.' && !point)) {
        if (c == '.') {
            point = true;
        } else {
            ++digits;
        }
        n.mantissa += c;
        ++i;
        c = next();
    }
    if (digits == 0) {
        return 0;
    }
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        ++i;
        c = next();
        bool negExp = false;
        if (c == '+' || c == '-') {
            negExp = c == '-';
            ++i;
            c = next();
        }
        long long e = 0;
        while (IsDigit(c)) {
            AddExponentDigit(e, c);
            ++i;
            c = next();
        }
        n.exp10 = negExp ? -e : e;
    }
    bool overflow = false;
    double v = ConvertScanned<double>(n, overflow);
    if (overflow) {
        throw OverflowError("Overflow");
    }
    return v;
}

double RoundHalfEven(double x)
{
    if (!std::isfinite(x) || std::fabs(x) >= 4503599627370496.0) {  // 2^52: already whole
        return x;
    }
    double f = std::floor(x);
    double frac = x - f;  // exact for |x| < 2^52
    if (frac > 0.5) {
        return f + 1;
    }
    if (frac < 0.5) {
        return f;
    }
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::int16_t CInt(double x)
{
    double r = RoundHalfEven(x);
    if (std::isnan(r) || r < -32768.0 || r > 32767.0) {
        throw OverflowError("Overflow");
    }
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double x)
{
    double r = RoundHalfEven(x);
    if (std::isnan(r) || r < -2147483648.0 || r > 2147483647.0) {
        throw OverflowError("Overflow");
    }
    return static_cast<std::int32_t>(r);
}

std::optional<float> ParseSingle(std::string_view s)
{
    auto n = ScanStrict(s);
    if (!n) {
        return std::nullopt;
    }
    bool overflow = false;
    float v = ConvertScanned<float>(*n, overflow);
    if (overflow) {
        return std::nullopt;
    }
    return v;
}

std::optional<float> ParseSingleField(std::string_view s)
{
    const std::size_t comma = s.find(',');
    if (comma == std::string_view::npos) {
        return ParseSingle(s);
    }
    if (s.find('.') != std::string_view::npos || s.find(',', comma + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string withPoint(s);
    withPoint[comma] = '.';
    return ParseSingle(withPoint);
}

std::optional<double> ParseDouble(std::string_view s)
{
    auto n = ScanStrict(s);
    if (!n) {
        return std::nullopt;
    }
    bool overflow = false;
    double v = ConvertScanned<double>(*n, overflow);
    if (overflow) {
        return std::nullopt;
    }
    return v;
}

std::string LTrim(std::string_view s)
{
    std::size_t i = s.find_first_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string RTrim(std::string_view s)
{
    std::size_t i = s.find_last_not_of(' ');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}

std::string Trim(std::string_view s)
{
    return LTrim(RTrim(s));
}

std::string UCase(std::string_view s)
{
    std::string out(s);
    for (char& ch : out) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 32);
        } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
            // Accented small letters; 0xF7 is the division sign.
            c = static_cast<unsigned char>(c - 32);
        } else if (c == 0x9A || c == 0x9C || c == 0x9E) {
            c = static_cast<unsigned char>(c - 16);  // s, oe, z with caron/ligature
        } else if (c == 0xFF) {
            c = 0x9F;  // y with diaeresis
        }
        ch = static_cast<char>(c);
    }
    return out;
}

std::string ShortDateText(const std::tm& t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.tm_mday % 100, (t.tm_mon + 1) % 100,
                  (t.tm_year + 1900) % 10000);
    return buf;
}

std::string LongTimeText(const std::tm& t)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
    return buf;
}

bool UserNumbersUseDecimalComma()
{
    return false;
}

}  // namespace common
