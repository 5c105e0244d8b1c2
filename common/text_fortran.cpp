// List-directed reading and writing of the solver's text files.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "common/errors.h"
#include "common/text.h"
#include "common/text_digits.h"
#include "common/whole_number.h"

namespace common {

namespace {

// Turns text into records of values separated by blanks and commas, and formats numbers into
// fixed-width columns for writing. ListDirectedInput splits its text into lines once and keeps a
// line cursor; every typed read goes through Read, which starts at the cursor, may run over
// several lines and leaves the cursor on a fresh line. The order of the reads therefore has to
// follow the layout of the text. The one-line helpers build a short-lived reader and turn its
// FormatError into an empty result. ListDirectedOutput collects its columns in body_, and Str puts
// the leading blank before them.
bool IsFortranDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}
// Characters that end an unquoted value.
bool EndsValue(char c)
{
    return IsBlank(c) || c == ',' || c == '/';
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // CR LF is one line end; without this step the LF would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            cur += c;
        }
    }
    // A final line end opens no further line: "a\n" is one line and "a\n\n" is two. Empty text
    // gives no lines at all, so a reader on it is at its end from the start.
    if (!cur.empty()) {
        lines.push_back(cur);
    }
    return lines;
}

// A quoted value starting at pos (on the quote); the quote doubled inside
// stands for one. An unclosed quote runs to the end of the line.
std::string TakeQuoted(const std::string& line, std::size_t& pos)
{
    // Either quote character may open the value; the other kind is then ordinary text inside it.
    char q = line[pos++];
    std::string out;
    while (pos < line.size()) {
        if (line[pos] == q) {
            if (pos + 1 < line.size() && line[pos + 1] == q) {
                out += q;
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        out += line[pos++];
    }
    return out;
}

// A real in a Fortran input form: sign, digits with at most one point, and an
// exponent written with E, D or Q (optional sign) or with a sign alone
// ("1.5+3" is 1500).
std::optional<double> ParseFortranReal(const std::string& s)
{
    std::string norm;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        norm += s[i++];
    }
    while (i < s.size() && (IsFortranDigit(s[i]) || s[i] == '.')) {
        norm += s[i++];
    }
    if (i < s.size()) {
        char c = s[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
            // The exponent letter is brought to E, so "1.5D+3" goes on as "1.5E+3". The rest is
            // copied unchecked and left to ParseDouble.
            norm += 'E';
            norm.append(s, i + 1, std::string::npos);
        } else if (c == '+' || c == '-') {
            norm += 'E';
            norm.append(s, i, std::string::npos);
        } else {
            // "NaN" and "Infinity" end here too, so those two outputs of FreeReal cannot be read
            // back as numbers.
            return std::nullopt;
        }
    }
    return ParseDouble(norm);
}

std::string RightAligned(const std::string& s, std::size_t width)
{
    // Text wider than the field is kept whole, never cut; the test also keeps the unsigned
    // subtraction from wrapping.
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Free-format field of a real with `digits` significant digits (see the
// header): fixed form in `fixedWidth` columns followed by `gap` blanks, or
// exponent form with `expDigits` exponent digits in fixedWidth + gap columns.
template <typename T>
std::string FreeReal(T x, int digits, std::size_t fixedWidth, std::size_t gap, std::size_t expDigits)
{
    const std::size_t width = fixedWidth + gap;
    if (std::isnan(x)) {
        return RightAligned("NaN", width);
    }
    if (std::isinf(x)) {
        return RightAligned(x < 0 ? "-Infinity" : "Infinity", width);
    }
    text_detail::Decimal d = text_detail::ToDecimal(x, digits);
    std::string sign = (x < 0 && !d.IsZero()) ? "-" : "";
    // Positions past the stored digits read as '0', so d.digits may be shorter than the digits
    // asked for.
    auto digitAt = [&](int i) -> char {
        return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    };
    // The digits stand after an implied leading point, so exp 0 to digits covers 0.1 up to below
    // 10^digits. With 9 digits, 0.5 (exp 0) gives 0.500000000, 1500 (exp 4) gives 1500.00000, and
    // 0.05 (exp -1) falls through to 5.00000000E-02.
    if (d.IsZero() || (d.exp >= 0 && d.exp <= digits)) {
        int decimals = d.IsZero() ? digits - 1 : digits - d.exp;
        std::string s = sign;
        if (d.IsZero() || d.exp == 0) {
            s += '0';
        } else {
            for (int i = 0; i < d.exp; ++i) {
                s += digitAt(i);
            }
        }
        s += '.';
        for (int i = 0; i < decimals; ++i) {
            s += d.IsZero() ? '0' : digitAt(d.exp + i);
        }
        return RightAligned(s, fixedWidth) + std::string(gap, ' ');
    }
    std::string s = sign;
    s += digitAt(0);
    s += '.';
    for (int i = 1; i < digits; ++i) {
        s += digitAt(i);
    }
    // One digit stands before the point here, so the exponent is one less than d.exp.
    int e = d.exp - 1;
    std::string et = std::to_string(e < 0 ? -e : e);
    if (et.size() < expDigits) {
        et.insert(0, expDigits - et.size(), '0');
    }
    s += e < 0 ? "E-" : "E+";
    s += et;
    return RightAligned(s, width);
}

}  // namespace

// ---- input -----------------------------------------------------------------

ListDirectedInput::ListDirectedInput(std::string text, std::string what)
    : what_(std::move(what)), lines_(SplitLines(text))
{
}

void ListDirectedInput::Fail(const std::string& why) const
{
    // Always throws; callers rely on not coming back, as they go on to index lines_ or dereference
    // the value just tested.
    throw FormatError(what_.empty() ? why : what_ + ": " + why);
}

bool ListDirectedInput::AtEnd() const
{
    return line_ >= lines_.size();
}

// Gives exactly n entries for a positive n, with nullopt for each null value. A slash ends the
// read early and leaves the remaining entries null: Read(5) on "3, ,2*7 /" gives 3, null, 7, 7,
// null.
std::vector<std::optional<std::string>> ListDirectedInput::Read(int n)
{
    if (AtEnd()) {
        Fail("end of data before a read");
    }
    // A read of nothing still uses up one line.
    if (n <= 0) {
        ++line_;
        return {};
    }
    std::vector<std::optional<std::string>> out(static_cast<std::size_t>(n));
    // Works on a local line index; line_ moves only on success, so a read that throws leaves the
    // cursor where it was.
    std::size_t ln = line_;
    std::size_t pos = 0;
    int count = 0;
    bool afterComma = true;  // a comma first in the read gives a null value
    while (count < n) {
        const std::string& line = lines_[ln];
        while (pos < line.size() && IsBlank(line[pos])) {
            ++pos;
        }
        // A line end separates values like a blank. afterComma is kept across it, so "1," followed
        // by a line "2" gives 1 and 2 with no null between.
        if (pos >= line.size()) {
            ++ln;
            if (ln >= lines_.size()) {
                Fail("end of data in a read of " + std::to_string(n) + " values");
            }
            pos = 0;
            continue;
        }
        char c = line[pos];
        if (c == ',') {
            // The first comma after a value only closes it; a null is counted when no value came
            // since the last comma, as in "1,,2".
            if (afterComma) {
                ++count;  // null value
            }
            afterComma = true;
            ++pos;
            continue;
        }
        if (c == '/') {
            break;
        }
        // A repeat count: digits directly followed by "*".
        long long repeat = 1;
        bool null = false;
        std::size_t q = pos;
        while (q < line.size() && IsFortranDigit(line[q])) {
            ++q;
        }
        if (q > pos && q < line.size() && line[q] == '*') {
            repeat = 0;
            // Stops as soon as repeat exceeds n, so a long run of digits cannot overflow. The
            // cut-off count does no harm, because the storing loop below stops at n anyway.
            for (std::size_t k = pos; k < q && repeat <= n; ++k) {
                repeat = repeat * 10 + (line[k] - '0');
            }
            if (repeat == 0) {
                Fail("repeat count of 0");
            }
            pos = q + 1;
            // "3*" followed by a separator or the line end stands for three nulls.
            null = pos >= line.size() || EndsValue(line[pos]);
        }
        std::string value;
        if (!null) {
            if (line[pos] == '\'' || line[pos] == '"') {
                value = TakeQuoted(line, pos);
            } else {
                std::size_t start = pos;
                while (pos < line.size() && !EndsValue(line[pos])) {
                    ++pos;
                }
                value = line.substr(start, pos - start);
            }
        }
        // Repeats beyond n are dropped, not carried over to the next read.
        for (long long k = 0; k < repeat && count < n; ++k, ++count) {
            if (!null) {
                out[static_cast<std::size_t>(count)] = value;
            }
        }
        afterComma = false;
    }
    // Whatever is left on the last line used is skipped; the next read begins on the line after
    // it.
    line_ = ln + 1;
    return out;
}

std::vector<double> ListDirectedInput::ReadNumbers(int n)
{
    std::vector<double> values;
    for (const auto& item : Read(n)) {
        if (!item) {
            // A null value counts as 0.
            values.push_back(0);
            continue;
        }
        auto v = ParseFortranReal(*item);
        if (!v) {
            Fail("bad number \"" + *item + "\"");
        }
        values.push_back(*v);
    }
    values.resize(static_cast<std::size_t>(n < 0 ? 0 : n), 0.0);
    return values;
}

std::vector<std::int32_t> ListDirectedInput::ReadIntegers(int n)
{
    std::vector<std::int32_t> values;
    for (const auto& item : Read(n)) {
        if (!item) {
            values.push_back(0);
            continue;
        }
        // The item must be a whole number as written: "3.0" is refused, not rounded.
        const auto v = ReadWholeNumber(*item);
        if (!v) {
            Fail("bad whole number \"" + *item + "\"");
        }
        values.push_back(*v);
    }
    values.resize(static_cast<std::size_t>(n < 0 ? 0 : n), 0);
    return values;
}

std::optional<float> ReadSingleNumber(std::string_view item)
{
    const auto v = ParseFortranReal(std::string(item));
    // The range is tested before the cast, since converting a double beyond the float range is
    // undefined. 1e39 is refused this way.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return float(*v);
}

// An empty or blank line gives nullopt, because Read runs out of data, while a line starting with
// a comma or slash holds a null and gives 0. Anything after the first value is ignored.
std::optional<float> SingleNumberOfLine(std::string_view line)
{
    try {
        ListDirectedInput in{std::string(line)};
        const auto item = in.Read(1);
        if (item.empty()) {
            return std::nullopt;
        }
        return item.front() ? ReadSingleNumber(*item.front()) : std::optional<float>(0.0f);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> ReadWholeNumber(std::string_view s)
{
    // std::from_chars takes no plus sign, so it is stepped over here; "+-5" must then be refused
    // by hand, or it would pass as -5.
    const std::size_t start = (!s.empty() && s[0] == '+') ? 1 : 0;
    if (start == 1 && s.size() > 1 && s[1] == '-') {
        return std::nullopt;
    }
    std::int32_t v = 0;
    const auto res = std::from_chars(s.data() + start, s.data() + s.size(), v);
    // The whole text must be used up, so "12a" fails, as does a value outside 32 bits.
    if (s.size() == start || res.ec != std::errc() || res.ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::int32_t> WholeNumberOfLine(std::string_view line)
{
    try {
        ListDirectedInput in{std::string(line)};
        const auto item = in.Read(1);
        if (item.empty()) {
            return std::nullopt;
        }
        return item.front() ? ReadWholeNumber(*item.front()) : std::optional<std::int32_t>(0);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

// Takes four reads in a fixed order, each starting on a new line, so a second value on a line is
// never seen. front() relies on Read(1) giving one entry or throwing.
SolverOptions ReadSolverOptions(const std::string& text, const std::string& what)
{
    ListDirectedInput in(text, what);
    SolverOptions o;
    o.pDelta = in.ReadIntegers(1).front();
    o.tensionOnly = in.ReadIntegers(1).front();
    const auto item = in.Read(1).front();
    const auto tolerance = item ? ReadSingleNumber(*item) : std::optional<float>(0.0f);
    if (!tolerance) {
        // item holds a value here, since a null has already become tolerance 0.
        throw FormatError((what.empty() ? "" : what + ": ") + "bad number \"" + *item + "\"");
    }
    o.tolerance = *tolerance;
    o.maxPasses = in.ReadIntegers(1).front();
    return o;
}

// ---- output ----------------------------------------------------------------

ListDirectedOutput& ListDirectedOutput::Text(std::string_view s)
{
    body_ += s;
    return *this;
}

ListDirectedOutput& ListDirectedOutput::Integer(std::int64_t x)
{
    if (!body_.empty()) {
        body_ += ' ';
    }
    // 11 columns fit the widest 32-bit value, -2147483648; longer ones widen the field.
    body_ += RightAligned(std::to_string(x), 11);
    return *this;
}

ListDirectedOutput& ListDirectedOutput::Real(float x)
{
    if (!body_.empty()) {
        body_ += ' ';
    }
    // Nine significant digits tell any two floats apart, and two exponent digits cover the float
    // range; Double needs 17 and three.
    body_ += FreeReal(x, 9, 12, 4, 2);
    return *this;
}

ListDirectedOutput& ListDirectedOutput::Double(double x)
{
    if (!body_.empty()) {
        body_ += ' ';
    }
    body_ += FreeReal(x, 17, 20, 5, 3);
    return *this;
}

std::string ListDirectedOutput::Str() const
{
    return " " + body_;
}

}  // namespace common
