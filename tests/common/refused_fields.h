// The one table of fields that every reader of a user's text refuses: the
// definition language, interpreted lines, the preparation's and the main
// program's load-case readers and the batch merge each run these rows.
#pragma once

namespace testing_support {

struct RefusedField {
    const char* text;  // the field as a user typed it
    bool onlyAsLabel;  // a number, refused only where a label or code stands
};

inline constexpr RefusedField kRefusedFields[] = {
    {"-2O000", false},  // the letter O for a zero
    {"ten", false},     //
    {"1e4x", false},    // a number and a typo
    {"&3", false},      // no hexadecimal or octal mark after "&"
    {"3E", false},      // an exponent without digits
    {"6;5", false},     //
    {"2.5", true},      // a fraction where a label stands
};

}  // namespace testing_support
