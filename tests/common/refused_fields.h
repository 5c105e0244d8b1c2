// The one table of fields that every reader of a user's text refuses: the
// definition language, interpreted lines, the preparation's and the main
// program's load-case readers and the batch merge each run these rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// Why a reader refuses the row's text as field k where it stands (a row that
// is only refused as a label stands in a label), the field quoted as written.
inline std::string RefusalOf(int k, const RefusedField& row)
{
    return "field " + std::to_string(k) +
           (row.onlyAsLabel ? " is a label and holds a fraction: \"" : " is not a number: \"") + row.text +
           "\"";
}

// A place for a field of the table in a text: the text with "@" where the
// field goes, the line and the field there, and whether a value rather than a
// label stands there (a row refused only as a label is not put in it).
struct FieldPlace {
    std::string text;
    int line, field;
    bool value;
};

// Every row of the table at each place: the text, and the cause a reader of
// list-form texts names ("line 3: field 1 is not a number: \"ten\"").
inline std::vector<std::pair<std::string, std::string>> PlacedRefusals(const std::vector<FieldPlace>& places)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const RefusedField& row : kRefusedFields) {
        for (const FieldPlace& p : places) {
            if (!(p.value && row.onlyAsLabel)) {
                std::string text = p.text;
                text.replace(text.find('@'), 1, row.text);
                out.push_back({text, "line " + std::to_string(p.line) + ": " + RefusalOf(p.field, row)});
            }
        }
    }
    return out;
}

}  // namespace testing_support
