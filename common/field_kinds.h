// The kinds of the fields of a record, one table per text kind (the
// definition language, the load-case records, the combination lines), and the
// one check that every reader of those texts makes with them: a number field
// holds a number, a label, code or count a whole one, a label or count is not
// below 0, and a line holds no more fields than its record has.
//
// A record's kinds are written one letter a field, field 1 first:
//   L  label: a whole number, 0 or above (0 or blank takes the record's own
//      default, as the next free label)
//   C  code: a whole number of either sign (codes, flags, steps, a group
//      given as a negative number)
//   N  count: a whole number, 0 or above
//   R  real: any number the field reader reads
//   T  text: taken as written
// and "[...]" repeats the kinds inside as often as the count field before it
// says ("LCN[L]CC": a node list whose length field 3 gives). A letter before
// any repeat may be followed by the field's rule: "=v" the value a blank field
// means in every reader (without it a blank reads 0, or not given), and
// "{lo,hi}" the whole numbers it takes ("C=1{1,3}": a code 1 to 3, blank 1);
// "!" straight after the letter makes a field that must be given, and not 0
// (a code with no default, as a direction).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

enum class FieldKind { Label, Code, Count, Real, Text };

// The kinds of fields 1.. of a record as the fields of this line make them
// (the length of a repeat is read from its count field; after a count that is
// no whole number from 0 to 20 every field of the line is taken as text, for
// the count's own check or the record to refuse).
std::vector<FieldKind> ExpandFieldKinds(std::string_view kinds, const std::vector<std::string>& fields);

// The rule of field k (1 for the first after the keyword) of a record that
// stands before any repeat; nothing for a field the record does not hold.
struct FieldRule {
    FieldKind kind = FieldKind::Text;
    std::optional<double> blank;  // the value of a blank field, where the table gives one
    std::optional<int> lo, hi;    // the range of a whole number, where the table gives one
    bool required = false;        // a field that must be given, and not 0
};
std::optional<FieldRule> FieldRuleOf(std::string_view kinds, int k);

// Whether a field of this kind holds a whole number.
bool IsWholeKind(FieldKind kind);

// The kind as a refusal names its field: "a label", "a code", "a count",
// "a number", "a text".
std::string KindName(FieldKind kind);

// Why the fields of a record are refused, or an empty text: fields[0] is the
// keyword, fields[k] field k as the user wrote it. A blank field (empty or
// only blanks) is not checked: it reads as not given or 0. A field beyond
// those the record holds that is not blank is refused as surplus ("field 9 is
// beyond the 8 fields of NF: \"0\""); otherwise the first field whose text
// its kind refuses is named, quoted as written, or the first whole number
// outside its field's range ("field 5 is outside 1 to 3: \"0\""), or a
// field that must be given left blank or 0 ("field 2 is not given: PUDL needs
// it"). With `ranges` Leave, a whole number outside its field's range, or
// given as 0 where it must not be, is not refused here: the load records read
// such a line, and name it as not applied (LoadCodeNotTaken,
// common/load_case_lines.h).
enum class Ranges { Refuse, Leave };
std::string RecordFieldsRefusal(std::string_view keyword, std::string_view kinds,
                                const std::vector<std::string>& fields, Ranges ranges = Ranges::Refuse);

// Why field k, as written, lies outside the range the record's table gives
// it ("field 5 is outside 1 to 3: \"0\"") or is 0 where it must not be
// ("field 2 is 0, which it cannot be: \"0\""), or an empty text.
std::string FieldOutsideRange(std::string_view kinds, int k, std::string_view text);

// Why field k, of the given kind, is refused, or an empty text.
std::string KindRefusal(int k, FieldKind kind, std::string_view text);

}  // namespace common
