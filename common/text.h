// The text and number rules that the files and messages of the system are
// written with. Each function states the rule it keeps; none of them depends
// on the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

// ---- conversions ---------------------------------------------------------

// Value of the number at the start of s: leading blanks, tabs and line feeds
// are skipped, and blanks inside the number are ignored ("1 2" is 12); the
// number ends at the first character that cannot continue it; an optional
// sign, digits, a point and an exponent (E or D, optional sign) are taken;
// "&H" and "&O" prefixes give hexadecimal and octal. 0 when s starts with no
// number.
double Val(std::string_view s);

// Nearest whole number, halves to the even neighbour. Throws OverflowError
// when the result does not fit (CInt: -32768..32767; CLng: 32-bit).
std::int16_t CInt(double x);
std::int32_t CLng(double x);

// Round half to even to a whole number, no range check.
double RoundHalfEven(double x);

// Float32 number parser shared by the numeric text boxes and the definition
// language: blanks around, optional sign, digits with an optional point,
// optional exponent. nullopt when the text is not wholly a number or is beyond
// the float32 range.
std::optional<float> ParseSingle(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);

// ---- number forms ----------------------------------------------------------

// Short form of a Double (up to 15 significant digits) or a Single (up to 7):
// the shortest text that gives back the value at that precision, a point for
// the decimal separator, no zero before the point (".5"), exponent form
// ("1E+20", "1.5E-07") for magnitudes of 1E15 and above (Single: 1E7) or below
// 1E-4... as the system's Str gives them. The leading blank for the sign is
// added by Str, not here.
std::string ShortForm(double x);
std::string ShortFormSingle(float x);

// Str: the short form with one leading blank when the value is not negative.
std::string Str(double x);
std::string StrSingle(float x);
std::string Str(std::int32_t x);

// Format(value, pattern) for the number patterns in use: "0" a digit always
// shown, "#" a digit shown when significant, "." the decimal point, "," a
// thousands separator when between digit placeholders, "E-"/"E+"/"e-"/"e+"
// followed by digit placeholders the exponent, "%" percent; other characters
// are copied. Rounding is half away from zero on the decimal value.
std::string Format(double x, std::string_view pattern);

// Trim helpers (blanks only, as LTrim/RTrim/Trim).
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string UCase(std::string_view s);

// ---- list-form files (Write # / Input #) -----------------------------------

// One value of a list-form line.
using ListValue = std::variant<std::string, double, std::int32_t>;

// A Write # line: texts in double quotes, numbers in short form without
// padding, separated by commas; no line ending.
std::string WriteListLine(const std::vector<ListValue>& values);

// Reads Input # fields from a text, line by line and across lines. A field
// ends at a comma or the end of its line; blanks around it are dropped; a
// field that starts with a double quote runs to the closing quote (commas
// inside it are kept) and anything up to the next comma is skipped. An empty
// field (two commas in a row) is returned as an empty text.
class ListInput {
public:
    explicit ListInput(std::string text);
    // Next field as text; nullopt at the end of the data.
    std::optional<std::string> Field();
    // Next field as a number (Val of the field); nullopt at the end.
    std::optional<double> Number();
    // Line Input: the rest of the current line whole (after the fields already
    // taken from it), or the next line when the current one is used up.
    std::optional<std::string> WholeLine();
    bool AtEnd() const;

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Splits one line into its comma-separated fields by the Input # rules.
std::vector<std::string> SplitListFields(std::string_view line);

// ---- print zones (Print #) -------------------------------------------------

// Builds a line as Print # lays it out: a number takes a leading blank (or the
// minus sign) and one trailing blank; Zone() moves to the next 14-column print
// zone (columns 1, 15, 29, ...), or to the next zone after the text when the
// text already passed it; Text() adds a text unchanged.
class PrintLine {
public:
    PrintLine& Text(std::string_view s);
    PrintLine& Number(double x);        // Double short form
    PrintLine& Single(float x);         // Single short form
    PrintLine& Integer(std::int32_t x);
    PrintLine& Zone();
    PrintLine& Tab(int column);         // moves to the 1-based column (next line not supported: blanks only)
    const std::string& Str() const { return line_; }

private:
    std::string line_;
};

// ---- Fortran list-directed input and output --------------------------------

// Reads values the way a list-directed READ does: each Read starts at the next
// line; values are separated by blanks, commas or line ends and a read goes on
// to further lines while it lacks values; whatever is left of its last line is
// skipped. "r*v" repeats v r times, "r*" gives r null values, and "/" ends the
// read leaving the remaining items unchanged.
class ListDirectedInput {
public:
    explicit ListDirectedInput(std::string text, std::string what = {});
    // Reads n values as text items (null values give nullopt). Throws
    // FormatError when the data end before the first value of the read.
    std::vector<std::optional<std::string>> Read(int n);
    std::vector<double> ReadNumbers(int n);  // nulls give 0; bad numbers throw FormatError
    bool AtEnd() const;

private:
    std::string what_;
    std::vector<std::string> lines_;
    std::size_t line_ = 0;
};

// A list-directed WRITE line: one leading blank, then each item; numbers in
// free format (integers as digits, reals in G form with the precision of their
// type), texts unchanged, separated by blanks.
class ListDirectedOutput {
public:
    ListDirectedOutput& Text(std::string_view s);
    ListDirectedOutput& Integer(std::int64_t x);
    ListDirectedOutput& Real(float x);
    ListDirectedOutput& Double(double x);
    std::string Str() const;

private:
    std::vector<std::string> items_;
};

}  // namespace common
