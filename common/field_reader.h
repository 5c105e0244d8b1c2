// The one reader of the number fields of every text a user can edit: the
// definition language, interpreted lines, load cases and the other texts the
// programs read field by field. A field holds a number as the language reads
// one: blanks inside it join its digits ("1 2" is 12), "&H" and "&O" start
// hexadecimal and octal whole numbers, and otherwise the whole field must be
// a decimal number ("1E+03", ".5", "-0", "2.0E+11"). A word ("six", "nan",
// "6x", "6;5", "&3", "3E") is no number: it is refused, never read as 0 or as
// the number it starts with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

class ListInput;

// The value of the field, or nothing when it is no number as above. A
// hexadecimal or octal number beyond 32 bits and a decimal one beyond the
// double range are no number either.
std::optional<double> ReadNumberField(std::string_view field);

// The whole number `field` holds, read as ReadNumberField reads it ("1.",
// "1E3", "+2" and " 12 " are whole), when it lies from lo to hi; nothing for
// a blank, a text that is no number, a fraction, or a value outside the range.
std::optional<std::int32_t> ReadWholeField(std::string_view field, std::int32_t lo, std::int32_t hi);

// The count of a settings line "label,value" (config.ini's capacities): the
// value field read whole, as ReadNumberField reads it, from 0 to 32767; the
// label (a quoted label may hold commas) is not read. Nothing, with the
// reason in `problem`, for a line without a value, a blank value, a text that
// is no number, a fraction, or a value outside that range.
std::optional<std::int16_t> ReadSettingsCount(std::string_view line, std::string& problem);

// Why field k (1 for the first after the keyword) is refused, or an empty
// text when it is taken: "field 3 is not a number: \"ten\"" for a field that
// is no number; for a field that holds a label, code or count (whole), also
// "field 1 is a label and holds a fraction: \"2.5\"", the field named by its
// kind (kind: "a label", "a code", "a count", as the table of field kinds
// names it). The field's text is quoted as written.
std::string FieldRefusal(int k, std::string_view field, bool whole, std::string_view kind = "a label");

// The same for a value already read from field k.
std::string FractionRefusal(int k, std::string_view field, double value, std::string_view kind = "a label");

// The value of `field`, the field `in` took last from the list-form text of
// `file` (a combination, a results SET list, a profile). A field that is no
// number, or holds a fraction where whole, throws FormatError naming the file,
// the line and the field on that line: "<file> line 2: field 1 is not a
// number: \"1x\"".
double ListFieldValue(const ListInput& in, std::string_view file, std::string_view field, bool whole);

// The next number field of `in` (ListInput::NumberField), read as
// ListFieldValue reads it; nothing at the end of the data.
std::optional<double> NextListNumber(ListInput& in, std::string_view file, bool whole);

// Throws FormatError naming the file and the line of the field `in` took
// last when that line holds more after it: the line's record ends there (a
// combination line holds a case and its factor), so a decimal comma ("1,5")
// or a further number is refused rather than read as the next value:
// "<file> line 2: the line holds more than a case and its factor: \"5\"".
void RefuseRestOfLine(ListInput& in, std::string_view file, std::string_view holds);

}  // namespace common
