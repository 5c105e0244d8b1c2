// The number texts and key rules shared by the property dialogs: the display
// rules of their value boxes, the key filter of their section and constant
// boxes, and the checked reading of their whole-number boxes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/prompter.h"

namespace props {

// A stored value in a box's number pattern where that text reads back as the
// value itself, else its plain form where that does, else the nine digits
// single precision may need (123.45678 is never "123.4568"): what a box
// filled from the store shows.
std::string StoredValueText(float v, std::string_view pattern);

// Rule A of the section and material boxes: a value above 0.1 and below 999
// in "####0.0###", any other value (0 and negatives included) in "0.000E-00".
// Every rule writes the value by StoredValueText: 1234567.8 is
// "1234567.75", never "1.235E06", so that a box filled from the store holds
// what is stored.
std::string DisplayRuleA(float v);
// Rule B of the pipework extension boxes: above 10000 in "0.000E+00", any
// other value in "###0.0###".
std::string DisplayRuleB(float v);
// The couple constants' rule: rule A applied to the magnitude, so that -12.5
// stays in fixed form.
std::string MagnitudeRule(float v);

// The plain number text of a value (no leading blank, a zero before the point).
std::string PlainText(float v);
std::string PlainText(std::int32_t v);

// Value of a real-number box; a text that is no number reads 0 (the boxes are
// validated when they are left, so this is only met for text the program wrote).
float BoxValue(std::string_view text);

// Leaving a real-number box: the text is validated (not a number -> "0") and,
// when a rule is given, written again with that rule where the rule keeps
// every digit of the value (model::AllDigitsText), else in the plain form.
using DisplayRule = std::string (*)(float);
std::string LeaveRealBox(std::string text, DisplayRule rule = nullptr);

// Key filter of the section, couple-constant and non-linear value boxes: "e"
// becomes "E"; a key whose character code is above that of "9" is dropped
// (set to 0) unless it is "E". Signs, points, commas and control keys pass.
void KeyFilterBelowColon(std::int16_t& key);
// The same without the exponent letter: every key above "9" is dropped.
void KeyFilterDigitsAndSigns(std::int16_t& key);

// The whole number in a box, as the store action takes it: the value of the
// text rounded half to even. nullopt (and the message "<name>: enter a whole
// number from lo to hi", naming the box) when the text is empty, is not a
// number or lies outside lo..hi.
std::optional<std::int32_t> WholeBox(std::string_view text, std::string_view name, std::int32_t lo,
                                     std::int32_t hi, common::Prompter& prompter);
// The whole number in a box without a message: nullopt when the text is
// empty, no number or outside the 16-bit range.
std::optional<std::int16_t> CodeOf(std::string_view text);

// The items of a library line: separated by blanks, tabs and commas.
std::vector<std::string> LineItems(std::string_view line);
// Every line of a text file (CR LF or LF endings), as far as it could be
// read; nothing for a missing file.
std::vector<std::string> FileLines(const std::filesystem::path& file);

// The message of an element label box left with a label beyond the model.
inline constexpr const char* kLabelOutOfRange = "Label Out of Range";

// "Code Out of Range", the message of every property dialog.
inline constexpr const char* kCodeOutOfRange = "Code Out of Range";

}  // namespace props
