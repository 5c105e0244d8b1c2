// Decimal digit strings shared by the number forms of common/text. Internal to
// the text rules: other code uses common/text.h.
#pragma once

#include <string>
#include <string_view>

namespace common::text_detail {

// A non-negative decimal value 0.digits x 10^exp. digits holds no leading and
// no trailing zeros; an empty digits string is zero (exp is then 0).
struct Decimal {
    std::string digits;
    int exp = 0;
    bool IsZero() const { return digits.empty(); }
};

// The magnitude of x rounded to `precision` significant digits (1..17 for a
// double, 1..9 for a float), to nearest from the exact binary value. x must be
// finite.
Decimal ToDecimal(double x, int precision);
Decimal ToDecimal(float x, int precision);

// Keeps the first `kept` digits of d (counted from its first digit), rounding
// half away from zero on the digits dropped. kept = 0 leaves one unit of the
// place before the first digit when that digit is 5 or more, else zero;
// kept < 0 gives zero.
void RoundDigits(Decimal& d, int kept);

// Keeps `places` digits after the decimal point, rounding half away from zero.
void RoundPlaces(Decimal& d, int places);

// The short form of a rounded decimal with `precision` significant digits at
// most; leadingZero puts "0" before the point of a magnitude below 1.
std::string GeneralText(const Decimal& d, bool negative, int precision, bool leadingZero);

// Text of a value that is not finite ("NaN", "Inf", "-Inf").
std::string NonFiniteText(double x);

// Decimal exponent r of the first non-zero digit of mantissa x 10^exp10
// (mantissa: digits with at most one point): the value lies in
// [10^(r-1), 10^r). INT_MIN when every digit is zero. Tells an overflow from
// an underflow when a conversion reports a value out of range.
int LeadingExponent(std::string_view mantissa, long long exp10);

}  // namespace common::text_detail
