// The range a value typed into a dialog must lie in, and the refusal that
// names the field and that range. Every dialog that refuses a value out of
// range words its message by these rules, so a refusal reads the same
// wherever it is met: "<field> must be <range>".
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace common {

struct ValueRange {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool loOpen = false;  // lo itself lies outside the range
    bool hiOpen = false;  // hi itself lies outside the range
    // Not empty: 0 is taken as well, with this meaning, which the refusal
    // names ("not given", "keeps the element's value").
    std::string_view zeroMeans;
    // 0 lies outside the range although the bounds hold it.
    bool zeroRefused = false;
};

// The usual ranges. lo, hi are the bounds in the units of the field.
ValueRange AtLeast(double lo);                              // lo or more
ValueRange Above(double lo);                                // above lo
ValueRange Between(double lo, double hi);                   // from lo to hi
ValueRange Inside(double lo, double hi);                    // above lo and below hi
ValueRange NotZero();                                       // any number but 0
ValueRange OrZero(ValueRange r, std::string_view meaning);  // r, or 0 with that meaning

// Whether v lies in r, both taken in single precision as the dialogs keep
// their values (a bound typed into its box lies in the range it closes).
// Not-a-number and values beyond single precision never do.
bool InRange(double v, const ValueRange& r);

// The range in words, its bounds in the plain form of a single-precision
// value: "0 or more", "above -1 and below 0.5", "from 1 to 100",
// "0 (not given) or from 0.001 to 99999", "a number other than 0".
std::string RangeText(const ValueRange& r);

// Empty when v lies in r; else "<field> must be <RangeText(r)>".
std::string RangeRefusal(std::string_view field, double v, const ValueRange& r);

}  // namespace common
