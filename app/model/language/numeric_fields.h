// The numeric text boxes of the dialogs and the right-aligned number columns
// of the listings: key filters, the check of a real-number text when the box
// is left, and the right-aligned formatter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// Key filter of a whole-number box: key is the character code of the key
// pressed; it is set to 0 (the key is swallowed) unless it is Backspace (8) or
// a digit (48..57). No sign, separator or clipboard key passes.
void KeyFilterInteger(std::int16_t& key);

// Key filter of the label boxes of the generation dialogs: every key whose
// code is above that of "9" is swallowed (letters never pass); signs, points
// and control keys pass.
void KeyFilterNoLetters(std::int16_t& key);

// Key filter of a real-number box: a small "e" (101) becomes "E" (69); then
// the key is set to 0 unless it is Ctrl+C (3), Backspace (8), Ctrl+V (22),
// Ctrl+X (24), a comma (44), a minus sign (45), a point (46), a digit or "E".
// The plus sign never passes, so an exponent with a plus sign cannot be typed.
void KeyFilterReal(std::int16_t& key);

// Value of the text of a real-number box as a float32, or nullopt when it is
// not a number. The grammar is that of common::ParseSingle (blanks around, a
// sign, digits with a point, an optional exponent), whatever the locale; a
// text without a point may use one comma as its decimal separator instead
// ("1,5" is 1.5), since the key filter lets a comma through for decimal-comma
// users. A text with a point and a comma, or with two commas, is not a number.
// A magnitude beyond the float32 range (1E99) is not a number.
std::optional<float> ParseRealText(std::string_view text);

// Check of a real-number box when it loses the focus: a text that
// ParseRealText does not take becomes "0"; any other text is left exactly as
// typed (a leading blank or trailing zero stays).
void ValidateRealText(std::string& text);

// The text a real-number box shows once it is left, for the value typed and
// the box's display text of it: the display text where it reads back to the
// same float (5 as "5.0"), else the plain form (common::PlainFormSingle:
// 0.0625 stays "0.0625", not "0.063") where that does, else the nine digits
// single precision may need, so that the value a dialog stores from the box
// is the one typed or stored.
std::string AllDigitsText(float value, const std::string& display);

// value in the number pattern (common::FormatSingle) where that keeps every
// digit of the value, else its plain form: AllDigitsText of the pattern's
// text. 2E-05 in "###0.0#" is "2E-05", 12345.6 in "0.000E-00" "12345.6".
std::string AllDigitsInPattern(float value, std::string_view pattern);

// The text a real-number box shows once it is left, for the text typed: "0"
// when it is not a number (ValidateRealText), else its value in the display
// pattern, with every digit it has (AllDigitsText): "1,5" is "1.5" in
// "#####0.0##", 12345.6 stays "12345.6" in "0.000E-00".
std::string RealBoxText(std::string_view text, std::string_view pattern);

// The display pattern of the coordinate and load boxes: "0.000E-00" above
// 10000 in magnitude, else "####0.0###"; the text of value in it, with every
// digit the value has.
std::string ScaledRealText(float value);

// value formatted with the number pattern (common::FormatSingle) and
// right-aligned with blanks in front to width characters. A formatted text
// longer than width is returned whole, so a value too wide for its column
// widens it rather than losing its leading digits or its sign. A width of 0
// or below gives the formatted text alone.
std::string FormatRight(float value, std::string_view pattern, std::int16_t width);

}  // namespace model
