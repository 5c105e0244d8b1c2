// The text and number rules that the files and messages of the system are
// written with. Each function states the rule it keeps; none of them depends
// on the C locale, and all of them take the text as 8-bit Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace common {

// ---- conversions ---------------------------------------------------------

// Value of the number at the start of s: blanks, tabs and line feeds are
// ignored wherever they stand ("1 2" is 12, "- 3" is -3); the number ends at
// the first character that cannot continue it; an optional sign, digits, a
// point and an exponent (E or D, optional sign, digits) are taken; an exponent
// letter without digits is ignored ("1E" is 1). "&H" gives a hexadecimal and
// "&O" (or "&" alone) an octal whole number; one that fits 16 bits is read as
// a 16-bit two's-complement value ("&HFFFF" is -1), else as a 32-bit one.
// 0 when s starts with no number. Throws OverflowError for a decimal number
// beyond the double range or a hexadecimal/octal one beyond 32 bits; a number
// too small for a double reads 0.
double Val(std::string_view s);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Throws OverflowError when the result does not fit (CInt:
// -32768..32767; CLng: -2147483648..2147483647) or x is not a number.
std::int16_t CInt(double x);
std::int32_t CLng(double x);

// Round half to even to a whole number, no range check (NaN and infinities
// are returned as they are).
double RoundHalfEven(double x);

// Strict number parser shared by the numeric text boxes and the definition
// language: blanks and tabs around, an optional sign ("+" or "-"), digits with
// at most one point (at least one digit), an optional exponent (E, e, D or d,
// optional sign, at least one digit); the point is the decimal separator
// whatever the locale. nullopt when the text is not wholly a number or its
// magnitude is beyond the range of the type; a magnitude too small for the
// type reads as a signed zero.
std::optional<float> ParseSingle(std::string_view s);
// ParseSingle for the text of a real-number box: a text without a point may
// use one comma as its decimal separator instead ("1,5" is 1.5), for
// decimal-comma users; a text with a point and a comma, or with two commas, is
// not a number.
std::optional<float> ParseSingleField(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);

// ---- number forms ----------------------------------------------------------

// Short (general) form of a Double (up to 15 significant digits) or a Single
// (up to 7): the value rounded to that many significant digits, trailing
// zeros dropped, a point for the decimal separator and no zero before the
// point (".5", "-.25"). The exponent form ("1E+20", "1.5E-07",
// "-1.234568E+07"; the mantissa's digits, E, a sign, at least two digits) is
// used when the decimal exponent of the rounded value is below -4 or at least
// the number of digits (Double: from 1E15, Single: from 1E7; .0001 is plain,
// 1E-05 is not). Zero is "0". Not-a-number and infinities give "NaN", "Inf"
// and "-Inf". The leading blank for the sign is added by Str, not here.
std::string ShortForm(double x);
std::string ShortFormSingle(float x);
// A float must choose its precision: ShortFormSingle, or a cast to double.
std::string ShortForm(float x) = delete;
// The short form of a Single with the fewest significant digits, 7 to 9, that
// reads back to the same float: a stored 0.7 is ".7", never
// ".699999988079071", and 16777217 rounded to a float keeps its 9 digits.
std::string ExactFormSingle(float x);
// The same in the plain form ("0.7") and in Str's form (" .7"): the texts a
// box shows for a stored Single, so that Enter on it stores the same float.
std::string ExactPlainFormSingle(float x);
std::string ExactStrSingle(float x);
// A Single as a case file is written with it: the plain form in 7 digits
// where they read back to the same Single, else ExactPlainFormSingle; a 0 of
// either sign is "0". A case read again holds what was written.
std::string WrittenSingle(float x);
// Whether two Singles are the same to the bit: a value entered as it is
// stored changes nothing (0 and -0 differ, a NaN is its own).
bool SameSingle(float a, float b);

// Plain (display) form: the short form with a zero before the point for a
// magnitude below 1 ("0.5", "-0.25", "1E-05"); no blank in front.
std::string PlainForm(double x);
std::string PlainFormSingle(float x);
std::string PlainForm(float x) = delete;  // PlainFormSingle, or a cast to double

// Str: the short form with one leading blank when the value is not negative
// (Str(0) is " 0", Str(-3) is "-3"); no trailing blank.
std::string Str(double x);
std::string StrSingle(float x);
std::string Str(std::int32_t x);
std::string Str(float x) = delete;  // StrSingle, or a cast to double

// Format(value, pattern) for the number patterns in use: "0" a digit always
// shown, "#" a digit shown when significant, "." the decimal point (shown
// even when no digit follows it), "," a thousands separator when it stands
// between two digit placeholders before the point (elsewhere it is copied),
// "E-"/"E+"/"e-"/"e+" followed by digit placeholders the exponent ("E-" shows
// the sign only when negative; the "0"s after it give the least number of
// exponent digits; the mantissa has as many integer digits as there are "0"s
// before the point, at least one), "%" the value times 100; a text in double
// quotes and the character after "\" are copied; every other character
// (blanks, letters, an "E" not followed by a sign) is copied as it stands.
// "a;b;c" gives sections for positive, negative and zero values; a negative
// value laid out by its own section takes no minus sign. The integer digits
// that have no placeholder are all shown, at the leftmost placeholder. The
// value is first taken to 15 significant decimal digits (FormatSingle: 7),
// then rounded half away from zero to the places of the pattern. A negative
// value starts with "-" in front of the whole text, unless every digit shown
// is zero ("-0.001" with "0.00" gives "0.00"). An empty pattern gives the
// plain form; not-a-number and infinities give the texts of ShortForm.
// Examples: 12.5 with "0.000E-00" is "1.250E01"; 0 with "####" is ""; 12 with
// "0.0#" is "12.0"; 1 with "0.##" is "1."; 1.5 with ".00" is "1.50"; 2 with
// "1E0" is "1E2".
std::string Format(double x, std::string_view pattern);
std::string FormatSingle(float x, std::string_view pattern);
std::string Format(float x, std::string_view pattern) = delete;  // FormatSingle, or a cast to double

// A display pattern with as many decimals as a run of values in order (axis
// ticks, legend levels) needs to read apart: the pattern's own, then one
// more after the point at a time, at most six more, while two neighbouring
// values that differ read the same. A pattern without a point is returned
// as it is.
std::string DistinctDigitsPattern(const std::vector<float>& values, std::string pattern);

// Date and time texts of index records, headers and amendment lines: the
// short date "dd/mm/yyyy" and the long time "hh:mm:ss" (24-hour clock).
std::string ShortDateText(const std::tm& t);
std::string LongTimeText(const std::tm& t);

// Whether the user's number settings write a decimal comma. Numbers in this
// system never depend on the locale, so the answer is always no; the writers
// that have a decimal-comma layout take the answer as a parameter.
bool UserNumbersUseDecimalComma();

// Trim helpers (blanks only, as LTrim/RTrim/Trim).
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);
// Upper case of a Windows-1252 text (ASCII letters and the accented letters
// that have a capital in that code page).
std::string UCase(std::string_view s);

// ---- list-form files (Write # / Input #) -----------------------------------

// One value of a list-form line. A float is written with the Single precision,
// a double with the Double precision.
using ListValue = std::variant<std::string, double, std::int32_t, float>;

// A Write # line: texts in double quotes (a double quote inside a text is
// written twice, so that ListInput reads the text back whole), numbers in
// short form without the leading blank (".5", "-3"), separated by commas; no
// line ending.
std::string WriteListLine(const std::vector<ListValue>& values);

// Reads Input # fields from a text, line by line and across lines; lines end
// with CR LF, CR or LF.
class ListInput {
public:
    explicit ListInput(std::string text);
    // Next text field: leading blanks and tabs are skipped; the field ends at
    // a comma or the end of its line and its trailing blanks are dropped; a
    // field that starts with a double quote runs to the closing quote (commas
    // inside are kept, two double quotes stand for one) and anything up to the
    // next comma or line end is skipped. A comma or line end straight away
    // gives an empty text (two commas in a row, an empty line, a comma that
    // ends its line). nullopt at the end of the data.
    std::optional<std::string> Field();
    // Next number field: blanks, tabs and line ends before it are skipped
    // (numbers may stand on further lines); the field also ends at a blank or
    // tab, and the blanks and one comma after it are passed over. Its value is
    // Val of the field (0 for an empty field between two commas; a quoted
    // field gives Val of its text). nullopt at the end of the data.
    std::optional<double> Number();
    // The same field as Number takes, as its raw text (a quoted field without
    // its quotes), for readers that must tell a number from other text.
    std::optional<std::string> NumberField();
    // Line Input: the rest of the current line whole (after the fields already
    // taken from it), or the next line when the current one is used up.
    // nullopt at the end of the data.
    std::optional<std::string> WholeLine();
    bool AtEnd() const;
    // Whether the line of the field taken last holds more than blanks after
    // it (a field that ended at its line end, or at a comma with only blanks
    // after it, leaves none).
    bool LineGoesOn() const;
    // Where the field taken last (by Field, NumberField or WholeLine) stands:
    // its line (from 1) and its place among the fields taken from that line
    // (from 1), for a reader that names a field it refuses. 0 before any.
    int Line() const { return line_; }
    int FieldInLine() const { return fieldInLine_; }
    // The whole line the field taken last stands on, without its line end.
    std::string_view LineOfField() const;

private:
    // Notes a field that starts at `start`.
    void Took(std::size_t start);

    std::string text_;
    std::size_t pos_ = 0;
    std::size_t counted_ = 0;  // line ends are counted up to here
    int countedLine_ = 1;
    int line_ = 0;
    int fieldInLine_ = 0;
    std::size_t fieldStart_ = 0;
};

// Splits one line into its comma-separated text fields by the Input # rules
// of ListInput::Field: n commas outside quotes give n + 1 fields (an empty
// line gives one empty field, a comma at the end an empty last field).
std::vector<std::string> SplitListFields(std::string_view line);

// ---- print zones (Print #) -------------------------------------------------

// Builds a line as Print # lays it out: a number takes a leading blank (or the
// minus sign) and one trailing blank; Zone() moves to the next 14-column print
// zone (columns 1, 15, 29, ...): the first zone start after the current
// column, so at column 1 it moves to column 15 and right after a 14-character
// item to column 29; Text() adds a text unchanged.
class PrintLine {
public:
    PrintLine& Text(std::string_view s);
    PrintLine& Number(double x);          // Double short form (15 digits)
    PrintLine& Number(float x) = delete;  // Single, or a cast to double
    PrintLine& Single(float x);           // Single short form (7 digits)
    PrintLine& Integer(std::int32_t x);
    PrintLine& Zone();
    // Moves to the 1-based column (below 1 counts as 1) with blanks; when the
    // line is already past that column, the line is ended with CR LF and the
    // new line is filled with blanks up to the column.
    PrintLine& Tab(int column);
    // The text built so far (CR LF inside only where a Tab ended a line).
    const std::string& Str() const { return line_; }

private:
    std::size_t Column() const;  // 1-based column of the next character
    std::string line_;
};

// ---- Fortran list-directed input and output --------------------------------

// Reads values the way a list-directed READ does: each Read starts at the next
// line; values are separated by blanks, tabs, a comma (with blanks around) or
// line ends, and a read goes on to further lines while it lacks values;
// whatever is left of its last line is skipped. Two commas in a row (or a
// comma first in the read) give a null value; "r*v" repeats v r times, "r*"
// gives r null values, and "/" ends the read leaving the remaining items
// null. A text value may be quoted with ' or " (the quote doubled inside);
// unquoted it ends at a separator or "/".
class ListDirectedInput {
public:
    // what names the data (usually the file) in error messages.
    explicit ListDirectedInput(std::string text, std::string what = {});
    // Reads n values as text items (null values give nullopt). Throws
    // FormatError when the data end before the read is complete. Read(0)
    // passes over one line.
    std::vector<std::optional<std::string>> Read(int n);
    // Reads n reals (Fortran forms: "1.5", "-2", ".5E3", "1.5D+02"); nulls give
    // 0; a value that is not a number throws FormatError.
    std::vector<double> ReadNumbers(int n);
    // Reads n whole numbers (optional sign and digits only); nulls give 0; any
    // other value or one beyond 32 bits throws FormatError.
    std::vector<std::int32_t> ReadIntegers(int n);
    bool AtEnd() const;

private:
    [[noreturn]] void Fail(const std::string& why) const;
    std::string what_;
    std::vector<std::string> lines_;
    std::size_t line_ = 0;
};

// A list-directed WRITE line in a free format like that of the common Fortran
// compilers: one leading blank; a text is written unchanged, right after what
// precedes it; each number is preceded by one separating blank (the leading
// blank serves the first item) and takes a fixed field:
// - integer: right-aligned in 11 columns ("           7" as the first item);
// - Single: 9 significant digits; fixed form when 0.1 <= |x| < 1E9 (and for
//   0), right-aligned in 12 columns followed by 4 blanks ("  1.00000000    "),
//   otherwise exponent form with 8 decimals and a two-digit exponent,
//   right-aligned in 16 ("  1.00000000E+10");
// - Double: 17 significant digits; fixed form when 0.1 <= |x| < 1E17,
//   right-aligned in 20 and followed by 5 blanks; else exponent form with 16
//   decimals and a three-digit exponent, right-aligned in 25;
// - not-a-number and infinities as "NaN", "Infinity", "-Infinity" in the field.
// No line ending is added.
class ListDirectedOutput {
public:
    ListDirectedOutput& Text(std::string_view s);
    ListDirectedOutput& Integer(std::int64_t x);
    ListDirectedOutput& Real(float x);
    ListDirectedOutput& Double(double x);
    std::string Str() const;

private:
    std::string body_;
};

}  // namespace common
