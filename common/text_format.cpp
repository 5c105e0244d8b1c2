// Number texts: the short and plain forms, Str, and the Format patterns.
// Digits come from std::to_chars (exact and locale-free); all rounding to the
// places a text shows is done here on decimal digits.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/text.h"
#include "common/text_digits.h"

namespace common {

namespace text_detail {

namespace {

// Parses the "d.ddddde[+-]xx" text of std::to_chars' scientific form.
Decimal FromScientific(const char* first, const char* last)
{
    Decimal d;
    int e = 0;
    bool negExp = false;
    bool inExp = false;
    for (const char* p = first; p != last; ++p) {
        char c = *p;
        if (inExp) {
            if (c == '-') {
                negExp = true;
            } else if (c >= '0' && c <= '9') {
                e = e * 10 + (c - '0');
            }
        } else if (c == 'e') {
            inExp = true;
        } else if (c >= '0' && c <= '9') {
            d.digits += c;
        }
    }
    // The text gives d.ddd x 10^e while Decimal means 0.digits x 10^exp, so the exponent goes up
    // by one: 12.5 arrives as "1.25e+01" and becomes digits "125" with exp 2.
    d.exp = (negExp ? -e : e) + 1;
    // Drop trailing zeros; a zero value has no digits.
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    // A zero arrives as "0.00e+00" and loses all its digits above; its exp, 1 by then, must go
    // back to 0 to keep the rule for a zero Decimal.
    if (d.digits.empty()) {
        d.exp = 0;
    }
    return d;
}

// Drops the sign, so a caller that needs it must take it from x. The scientific form counts the
// digits after the point, hence precision - 1. The buffer is ample: 17 digits, a point and "e+308"
// take 23 characters.
template <typename T>
Decimal ToDecimalT(T x, int precision)
{
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, precision - 1);
    return FromScientific(buf, res.ptr);
}

}  // namespace

Decimal ToDecimal(double x, int precision)
{
    return ToDecimalT(x, precision);
}
Decimal ToDecimal(float x, int precision)
{
    return ToDecimalT(x, precision);
}

void RoundDigits(Decimal& d, int kept)
{
    // With no digit to drop the value stays as it is; this also keeps the index below within the
    // string.
    if (d.IsZero() || kept >= static_cast<int>(d.digits.size())) {
        return;
    }
    if (kept < 0) {
        d = Decimal{};
        return;
    }
    // The first dropped digit alone decides, since these are decimal digits and a half goes away
    // from zero. It must be read before the resize cuts it off.
    bool up = d.digits[static_cast<std::size_t>(kept)] >= '5';
    d.digits.resize(static_cast<std::size_t>(kept));
    if (up) {
        // Carries the unit leftwards through any nines. "996" with kept = 2 becomes "99", then
        // "00", and the carry runs out at the front.
        int i = kept - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            // A carry past the first digit puts a new 1 in front and moves the point: "996" with
            // exp 1 (9.96) ends as "1" with exp 2 (10). With kept = 0 the string is empty and the
            // same step leaves the single unit, so .7 becomes 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        }
    }
    // The cut or the carry can leave zeros at the end ("1204" kept to 3 gives "120"). Dropping
    // them needs no change of exp, because exp counts from the first digit.
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.exp = 0;
    }
}

void RoundPlaces(Decimal& d, int places)
{
    if (d.IsZero()) {
        return;
    }
    // exp is the number of digits before the point, or minus the zeros right after it, so exp +
    // places is the count to keep from the first digit. For .0456 (digits "456", exp -1) and 2
    // places that is 1 digit, giving .05; for .001 it is 0 digits, giving zero.
    RoundDigits(d, d.exp + places);
}

std::string GeneralText(const Decimal& d, bool negative, int precision, bool leadingZero)
{
    if (d.IsZero()) {
        return "0";
    }
    std::string out = negative ? "-" : "";
    const int len = static_cast<int>(d.digits.size());
    const int sciExp = d.exp - 1;
    // The choice rests on the value after rounding, so d must already be rounded to `precision`.
    // .0001 has sciExp -4 and stays plain, .00001 becomes "1E-05", and a Double that rounds up to
    // 1E15 takes the exponent form.
    if (sciExp < -4 || sciExp >= precision) {
        out += d.digits[0];
        if (len > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += sciExp < 0 ? "E-" : "E+";
        std::string e = std::to_string(sciExp < 0 ? -sciExp : sciExp);
        if (e.size() < 2) {
            e.insert(e.begin(), '0');
        }
        out += e;
    } else if (d.exp <= 0) {
        if (leadingZero) {
            out += '0';
        }
        out += '.';
        // Puts back the zeros between the point and the first digit: .05 is digits "5" with exp
        // -1, so one zero.
        out.append(static_cast<std::size_t>(-d.exp), '0');
        out += d.digits;
    } else if (d.exp >= len) {
        out += d.digits;
        // Restores the trailing zeros that Decimal does not store: 1200 is "12" with exp 4, so two
        // zeros are added.
        out.append(static_cast<std::size_t>(d.exp - len), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.exp));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.exp));
    }
    return out;
}

std::string NonFiniteText(double x)
{
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as "Inf".
    if (std::isnan(x)) {
        return "NaN";
    }
    return x < 0 ? "-Inf" : "Inf";
}

}  // namespace text_detail

using text_detail::Decimal;
using text_detail::GeneralText;
using text_detail::NonFiniteText;
using text_detail::ToDecimal;

namespace {

constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// Common path of the short and plain forms. `precision` serves twice: it sets the digits kept and
// the size from which GeneralText turns to the exponent form. A negative zero is not less than 0,
// so it gives "0" without a sign.
template <typename T>
std::string General(T x, int precision, bool leadingZero)
{
    if (!std::isfinite(x)) {
        return NonFiniteText(static_cast<double>(x));
    }
    Decimal d = ToDecimal(x, precision);
    return GeneralText(d, x < 0 && !d.IsZero(), precision, leadingZero);
}

// Works on the finished text, so whatever does not start with "-" gets the blank, "NaN" and "Inf"
// included, while "-0" gets none.
std::string WithSignPlace(std::string s)
{
    if (s.empty() || s[0] != '-') {
        s.insert(s.begin(), ' ');
    }
    return s;
}

// ---- Format patterns -------------------------------------------------------

// One element of a pattern section: a digit placeholder or literal text.
struct Item {
    char placeholder = 0;  // '0' or '#'; 0 for a literal
    std::string text;
};

// One parsed section of a pattern. The items keep placeholders and literals in their written
// order, so the Render functions can weave digits and texts together; intPlaces and fracPlaces
// count just the placeholders among them and must agree with the items.
struct Pattern {
    std::vector<Item> intItems;  // before the decimal point
    bool hasPoint = false;
    std::vector<Item> fracItems;  // after the point, up to the exponent
    bool hasExp = false;
    char expLetter = 'E';
    bool expPlus = false;    // sign always shown
    int expDigits = 0;       // least number of exponent digits
    std::vector<Item> tail;  // literals after the exponent
    bool thousands = false;
    bool percent = false;
    int intPlaces = 0;
    int intZeros = 0;  // "0" placeholders before the point
    int fracPlaces = 0;
};

bool IsPlaceholder(char c)
{
    return c == '0' || c == '#';
}

// Joins neighbouring literals into one item, so a placeholder at the back of the list means the
// last thing parsed was a digit place; the thousands test in ParsePattern relies on that.
void AddLiteral(std::vector<Item>& items, std::string_view s)
{
    if (!items.empty() && items.back().placeholder == 0) {
        items.back().text += s;
    } else {
        items.push_back(Item{0, std::string(s)});
    }
}

Pattern ParsePattern(std::string_view p)
{
    Pattern pat;
    // The state moves forward only, from Int to Frac to Tail, and decides which list takes the
    // next item. A point met after the first one, or a placeholder after the exponent, is
    // therefore copied as a literal.
    enum { Int, Frac, Tail } state = Int;
    auto items = [&]() -> std::vector<Item>& {
        return state == Int ? pat.intItems : state == Frac ? pat.fracItems : pat.tail;
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '"') {
            std::size_t close = p.find('"', i + 1);
            if (close == std::string_view::npos) {
                // A quote without a partner runs to the end of the section.
                close = p.size();
            }
            AddLiteral(items(), p.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '\\') {
            if (i + 1 < p.size()) {
                AddLiteral(items(), p.substr(i + 1, 1));
                ++i;
            }
        } else if (IsPlaceholder(c) && state != Tail) {
            items().push_back(Item{c, {}});
            (state == Int ? pat.intPlaces : pat.fracPlaces)++;
            if (state == Int && c == '0') {
                ++pat.intZeros;
            }
        } else if (c == '.' && state == Int) {
            pat.hasPoint = true;
            state = Frac;
        } else if (c == ',' && state == Int && !pat.intItems.empty() && pat.intItems.back().placeholder &&
                   i + 1 < p.size() && IsPlaceholder(p[i + 1])) {
            // Only the flag is kept, not the place of the comma: "#,##0" groups the whole integer
            // part by threes.
            pat.thousands = true;
        } else if ((c == 'E' || c == 'e') && state != Tail && !pat.hasExp && i + 2 < p.size() &&
                   (p[i + 1] == '+' || p[i + 1] == '-') && IsPlaceholder(p[i + 2])) {
            pat.hasExp = true;
            pat.expLetter = c;
            pat.expPlus = p[i + 1] == '+';
            // Steps to the first exponent placeholder. A "#" is consumed like a "0" but does not
            // raise the least number of digits.
            i += 2;
            while (i < p.size() && IsPlaceholder(p[i])) {
                if (p[i] == '0') {
                    ++pat.expDigits;
                }
                ++i;
            }
            // The inner loop stops one past the last placeholder, and the outer loop will step on
            // again, so without this the next character would be lost.
            --i;
            state = Tail;
        } else {
            if (c == '%') {
                // The sign has two effects: it scales the value in FormatT and is still copied as
                // a literal below. A "%" in quotes or after "\" never gets here and is only
                // copied.
                pat.percent = true;
            }
            AddLiteral(items(), std::string_view(&p[i], 1));
        }
    }
    return pat;
}

// Lays out the integer digits over the integer items: digits without a
// placeholder go at the leftmost one; a "#" shows nothing left of the
// significant digits unless a "0" stands further left.
std::string RenderInteger(const Pattern& pat, const std::string& digits)
{
    const int len = static_cast<int>(digits.size());
    const int places = pat.intPlaces;
    // Placeholder positions counted from the right (0 = units).
    int leftmostZero = -1;
    {
        int k = places - 1;
        for (const Item& it : pat.intItems) {
            if (it.placeholder) {
                if (it.placeholder == '0' && leftmostZero < 0) {
                    leftmostZero = k;
                }
                --k;
            }
        }
    }
    // A "0" forces every place from itself to the units to be written. 5 with "#000" has its
    // leftmost "0" at position 2, so 3 digits are shown: "005". 0 with "####" has no digits and no
    // "0", so nothing is shown.
    const int shown = std::max(len, leftmostZero + 1);  // digits written in total
    auto digitAt = [&](int k) -> char {                 // k from the right
        return k < len ? digits[static_cast<std::size_t>(len - 1 - k)] : '0';
    };
    std::string out;
    auto emit = [&](int k) {
        out += digitAt(k);
        // The comma follows a digit that has a multiple of three digits still to its right, so
        // counting from the units keeps the groups right for excess digits too: 1234567 with
        // "#,##0" is "1,234,567".
        if (pat.thousands && k > 0 && k % 3 == 0) {
            out += ',';
        }
    };
    int k = places - 1;
    bool excessDone = false;
    for (const Item& it : pat.intItems) {
        if (!it.placeholder) {
            out += it.text;
            continue;
        }
        // Digits beyond the placeholders go out just before the first one, after any literal that
        // stands ahead of it.
        if (!excessDone) {
            for (int x = shown - 1; x > k; --x) {
                emit(x);
            }
            excessDone = true;
        }
        if (k < shown) {
            emit(k);
        }
        --k;
    }
    if (!excessDone) {
        // No integer placeholder at all: the digits stand before the point.
        for (int x = shown - 1; x >= 0; --x) {
            emit(x);
        }
    }
    return out;
}

// Lays out the fraction digits; "#" places holding trailing zeros are left out.
std::string RenderFraction(const Pattern& pat, const std::string& digits)
{
    // Walks from the right and gives up "#" places while they hold zeros, stopping at the first
    // "0" placeholder or non-zero digit. 12 with "0.0#" has digits "00": the "#" goes, the "0"
    // stays, giving "12.0". `digits` must hold exactly fracPlaces characters.
    int shownPlaces = pat.fracPlaces;
    {
        int idx = pat.fracPlaces - 1;
        for (auto it = pat.fracItems.rbegin(); it != pat.fracItems.rend(); ++it) {
            if (!it->placeholder) {
                continue;
            }
            if (it->placeholder == '#' && digits[static_cast<std::size_t>(idx)] == '0') {
                shownPlaces = idx;
                --idx;
                continue;
            }
            break;
        }
    }
    std::string out;
    int idx = 0;
    for (const Item& it : pat.fracItems) {
        if (!it.placeholder) {
            // Literals are written even when the digit places around them are left out.
            out += it.text;
            continue;
        }
        if (idx < shownPlaces) {
            out += digits[static_cast<std::size_t>(idx)];
        }
        ++idx;
    }
    return out;
}

// Splits a pattern at its unquoted ";" into its sections.
std::vector<std::string_view> SplitSections(std::string_view p)
{
    // Follows the quoting of ParsePattern: "\" protects the next character outside quotes and is
    // plain text inside them. There is at least one section, and the views point into p, so they
    // last no longer than its text.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"') {
            quoted = !quoted;
        } else if (p[i] == '\\' && !quoted) {
            ++i;
        } else if (p[i] == ';' && !quoted) {
            sections.push_back(p.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(p.substr(start));
    return sections;
}

template <typename T>
std::string FormatT(T x, std::string_view pattern, int precision)
{
    if (pattern.empty()) {
        return General(x, precision, true);
    }
    if (!std::isfinite(x)) {
        return NonFiniteText(static_cast<double>(x));
    }
    // Sections "positive;negative;zero": a negative value laid out by a
    // non-empty second section takes no minus sign of its own.
    const auto sections = SplitSections(pattern);
    // Sections are chosen by the value before rounding: .001 with a first section "0.00" uses that
    // section and shows "0.00", not the zero section. An empty section falls back to the first
    // one.
    if (sections.size() >= 3 && x == 0 && !sections[2].empty()) {
        pattern = sections[2];
    } else if (sections.size() >= 2 && x < 0 && !sections[1].empty()) {
        pattern = sections[1];
        // Turning x positive is what keeps the minus sign from being added further down.
        x = -x;
    } else {
        pattern = sections[0];
    }
    const Pattern pat = ParsePattern(pattern);
    // Taking the value to `precision` digits first removes binary noise before the places are
    // rounded. 2.675 is stored slightly below itself, but at 15 digits it is 2.675 again, so
    // "0.00" gives "2.68".
    Decimal d = ToDecimal(x, precision);
    if (pat.percent && !d.IsZero()) {
        // Times 100 is done by moving the decimal point, which is exact, and before rounding, so
        // the places apply to the percentage: .125 with "0%" is 12.5 and shows "13%". A zero must
        // keep exp 0.
        d.exp += 2;
    }

    std::string intDigits, fracDigits, expText;
    if (pat.hasExp) {
        int e10 = 0;
        if (!d.IsZero()) {
            if (pat.intPlaces > 0) {
                // The mantissa has as many integer digits as the pattern has
                // "0" placeholders before the point, and at least one.
                const int intDigits = std::max(pat.intZeros, 1);
                // Round before reading the exponent, as a carry may raise it: 9.996 with
                // "0.00E+00" rounds to 10, so e10 is 1 and the text is "1.00E+01" rather than a
                // mantissa of 10.
                text_detail::RoundDigits(d, intDigits + pat.fracPlaces);
                e10 = d.exp - intDigits;
                d.exp = intDigits;
            } else {
                // Without an integer placeholder the mantissa lies below 1: 12.5 with ".00E+00" is
                // ".13E+02". At least one digit is kept even when the pattern has no fraction
                // places.
                text_detail::RoundDigits(d, std::max(pat.fracPlaces, 1));
                e10 = d.exp;
                d.exp = 0;
            }
        }
        std::string e = std::to_string(e10 < 0 ? -e10 : e10);
        if (static_cast<int>(e.size()) < pat.expDigits) {
            // Only pads; an exponent with more digits than placeholders is written whole.
            e.insert(0, static_cast<std::size_t>(pat.expDigits) - e.size(), '0');
        }
        expText = std::string(1, pat.expLetter) + (e10 < 0 ? "-" : pat.expPlus ? "+" : "") + e;
    } else {
        text_detail::RoundPlaces(d, pat.fracPlaces);
    }
    // Integer and fraction digits of the rounded value.
    if (!d.IsZero()) {
        // A value below 1 has exp 0 or less and yields no integer digits here; a "0" before the
        // point then comes from RenderInteger. Places past the stored digits are filled with
        // zeros.
        for (int i = 0; i < d.exp; ++i) {
            intDigits += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
        }
    }
    for (int i = 0; i < pat.fracPlaces; ++i) {
        // Negative for the zeros right after the point: .05 has exp -1, so the first place reads
        // index -1 and gives '0', the second reads index 0 and gives '5'.
        int at = d.exp + i;  // index into digits
        fracDigits += (!d.IsZero() && at >= 0 && at < static_cast<int>(d.digits.size()))
                          ? d.digits[static_cast<std::size_t>(at)]
                          : '0';
    }

    std::string out;
    // A value that shows only zeros takes no sign.
    if (x < 0 && !d.IsZero()) {
        out += '-';
    }
    out += RenderInteger(pat, intDigits);
    if (pat.hasPoint) {
        out += '.';
        out += RenderFraction(pat, fracDigits);
    }
    if (pat.hasExp) {
        out += expText;
        for (const Item& it : pat.tail) {
            out += it.text;
        }
    }
    return out;
}

}  // namespace

std::string ShortForm(double x)
{
    return General(x, kDoubleDigits, false);
}
std::string ShortFormSingle(float x)
{
    return General(x, kSingleDigits, false);
}
namespace {

// The general form of a Single with the fewest significant digits, 7 to 9,
// that reads back to the same float.
std::string ExactSingle(float x, bool leadingZero)
{
    // These must leave before the loop, since a NaN equals nothing and could never pass the
    // read-back test.
    if (!std::isfinite(x)) {
        return General(x, kSingleDigits, leadingZero);
    }
    // A negative zero reads back as itself only with its sign.
    if (x == 0 && std::signbit(x)) {
        return "-0";
    }
    // Tries 7 and then 8 digits; 9 always identify a float, so the last form needs no test.
    // 16777216 gives "1.677722E+07" at 7 digits, which reads back as another value, and "16777216"
    // at 8. A text that ParseSingle refuses compares unequal and moves on to more digits.
    for (int digits = kSingleDigits; digits < 9; ++digits) {
        std::string text = General(x, digits, leadingZero);
        if (ParseSingle(text) == std::optional<float>(x)) {
            return text;
        }
    }
    return General(x, 9, leadingZero);
}

}  // namespace

std::string ExactFormSingle(float x)
{
    return ExactSingle(x, false);
}
std::string ExactPlainFormSingle(float x)
{
    return ExactSingle(x, true);
}
std::string WrittenSingle(float x)
{
    // Both zeros compare equal to 0 and take this branch, which avoids the "-0" that ExactSingle
    // gives.
    return x == 0 ? PlainFormSingle(x) : ExactPlainFormSingle(x);
}
std::string ExactStrSingle(float x)
{
    return WithSignPlace(ExactSingle(x, false));
}

bool SameSingle(float a, float b)
{
    // Compares the stored bytes, because == would call 0 and -0 equal and a NaN different from
    // itself.
    return std::memcmp(&a, &b, sizeof a) == 0;
}
std::string PlainForm(double x)
{
    return General(x, kDoubleDigits, true);
}
std::string PlainFormSingle(float x)
{
    return General(x, kSingleDigits, true);
}

std::string Str(double x)
{
    return WithSignPlace(ShortForm(x));
}
std::string StrSingle(float x)
{
    return WithSignPlace(ShortFormSingle(x));
}
std::string Str(std::int32_t x)
{
    return WithSignPlace(std::to_string(x));
}

std::string Format(double x, std::string_view pattern)
{
    return FormatT(x, pattern, kDoubleDigits);
}
std::string FormatSingle(float x, std::string_view pattern)
{
    // x stays a float and is taken to 7 digits: a stored 0.7 with nine "0" places shows
    // "0.700000000", where a cast to double and Format would show "0.699999988".
    return FormatT(x, pattern, kSingleDigits);
}

std::string DistinctDigitsPattern(const std::vector<float>& values, std::string pattern)
{
    if (pattern.find('.') == std::string::npos) {
        return pattern;
    }
    // Each round tests the pattern and then widens it; after the sixth widening it is returned
    // untested. The limit matters because values that agree in 7 digits read the same however many
    // places are added.
    for (int extra = 0; extra < 6; ++extra) {
        bool distinct = true;
        for (std::size_t i = 1; i < values.size() && distinct; ++i) {
            // Equal neighbours are passed over, as no number of decimals could part them.
            distinct = values[i] == values[i - 1] ||
                       FormatSingle(values[i], pattern) != FormatSingle(values[i - 1], pattern);
        }
        if (distinct) {
            break;
        }
        // The new place is a "0" right after the point, so it is always shown: .25 and .26 both
        // read "0.3" with "0.0", and apart with "0.00".
        pattern.insert(pattern.find('.') + 1, "0");
    }
    return pattern;
}

}  // namespace common
