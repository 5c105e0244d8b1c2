#include "common/value_range.h"

#include <cmath>

#include "common/text.h"

namespace common {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The values of the dialogs are held in single precision: a bound is shown
// as the user would type it ("0.001", not its double expansion).
std::string Bound(double x)
{
    return PlainFormSingle(float(x));
}

}  // namespace

ValueRange AtLeast(double lo)
{
    return ValueRange{lo, kInf, false, false, {}, false};
}

ValueRange Above(double lo)
{
    return ValueRange{lo, kInf, true, false, {}, false};
}

ValueRange Between(double lo, double hi)
{
    return ValueRange{lo, hi, false, false, {}, false};
}

ValueRange Inside(double lo, double hi)
{
    return ValueRange{lo, hi, true, true, {}, false};
}

ValueRange NotZero()
{
    ValueRange r;
    r.zeroRefused = true;
    return r;
}

ValueRange OrZero(ValueRange r, std::string_view meaning)
{
    r.zeroMeans = meaning;
    return r;
}

bool InRange(double v, const ValueRange& r)
{
    // The value as the field keeps it, against the bounds as the message
    // shows them: a single-precision 0.3 lies above the double 0.3, so in
    // double a bound typed into its own box would be refused.
    const float x = float(v);
    if (!std::isfinite(x)) {
        return false;
    }
    if (x == 0 && !r.zeroMeans.empty()) {
        return true;
    }
    if (x == 0 && r.zeroRefused) {
        return false;
    }
    const float lo = float(r.lo), hi = float(r.hi);
    const bool aboveLo = r.loOpen ? x > lo : x >= lo;
    const bool belowHi = r.hiOpen ? x < hi : x <= hi;
    return aboveLo && belowHi;
}

std::string RangeText(const ValueRange& r)
{
    const bool hasLo = std::isfinite(r.lo);
    const bool hasHi = std::isfinite(r.hi);
    std::string text;
    if (hasLo && hasHi) {
        text =
            (r.loOpen ? "above " : "from ") + Bound(r.lo) + (r.hiOpen ? " and below " : " to ") + Bound(r.hi);
    } else if (hasLo) {
        text = r.loOpen ? "above " + Bound(r.lo) : Bound(r.lo) + " or more";
    } else if (hasHi) {
        text = r.hiOpen ? "below " + Bound(r.hi) : Bound(r.hi) + " or less";
    } else {
        text = "a number";
    }
    if (r.zeroRefused) {
        text += " other than 0";
    }
    if (!r.zeroMeans.empty()) {
        text = "0 (" + std::string(r.zeroMeans) + ") or " + text;
    }
    return text;
}

std::string RangeRefusal(std::string_view field, double v, const ValueRange& r)
{
    if (InRange(v, r)) {
        return {};
    }
    return std::string(field) + " must be " + RangeText(r);
}

}  // namespace common
