/*
 * Checks the fields of a keyword's record against a short kinds string, which has one letter for a
 * field, optional marks for its rule, and a bracketed group that repeats as often as the field
 * before it says. RecordFieldsRefusal drives the check: ExpandFieldKinds lays out the kinds for
 * the line at hand, KindRefusal judges a text by its kind, and FieldRuleOf and FieldOutsideRange
 * apply the marks. Fields are numbered from 1 because fields[0] is not judged. A refusal is
 * returned as text, and an empty string means that none was found.
 */
#include "common/field_kinds.h"

#include <cmath>

#include "common/field_reader.h"

namespace common {

namespace {

constexpr int kMostRepeats = 20;

// Gives nothing for marks, digits and brackets, which lets the callers step through a kinds string
// and count its letters alone.
std::optional<FieldKind> KindOfLetter(char c)
{
    switch (c) {
        case 'L':
            return FieldKind::Label;
        case 'C':
            return FieldKind::Code;
        case 'N':
            return FieldKind::Count;
        case 'R':
            return FieldKind::Real;
        case 'T':
            return FieldKind::Text;
        default:
            return std::nullopt;
    }
}

bool Blank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// The refusal of a field that must be given, left blank or 0.
std::string NotGivenRefusal(int k, std::string_view keyword, std::string_view text)
{
    const std::string head = "field " + std::to_string(k);
    return Blank(text) ? head + " is not given: " + std::string(keyword) + " needs it"
                       : head + " is 0: " + std::string(keyword) + " needs a value other than 0";
}

}  // namespace

// Counts letters up to the k-th and reads the marks behind it. In "L!C=1{0,2}N", field 2 is a code
// with blank value 1 and range 0 to 2. The walk ends at '[', so a field inside or after a repeat
// has no rule.
std::optional<FieldRule> FieldRuleOf(std::string_view kinds, int k)
{
    int field = 0;
    for (std::size_t i = 0; i < kinds.size() && kinds[i] != '['; ++i) {
        const auto kind = KindOfLetter(kinds[i]);
        if (!kind || ++field != k) {
            continue;
        }
        FieldRule rule;
        rule.kind = *kind;
        // The rule's numbers are the table's own, written plainly.
        const auto number = [&kinds](std::size_t& at) {
            // Moves the caller's position past the digits. A number must stand there, since
            // std::stoi throws on an empty string.
            const std::size_t from = at;
            while (at < kinds.size() && (kinds[at] == '-' || (kinds[at] >= '0' && kinds[at] <= '9'))) {
                ++at;
            }
            return std::stoi(std::string(kinds.substr(from, at - from)));
        };
        // The marks are read in one fixed order, '!', then '=', then '{', so a kinds string must
        // write them that way.
        std::size_t at = i + 1;
        if (at < kinds.size() && kinds[at] == '!') {
            ++at;
            rule.required = true;
        }
        if (at < kinds.size() && kinds[at] == '=') {
            ++at;
            rule.blank = number(at);
        }
        if (at < kinds.size() && kinds[at] == '{') {
            ++at;
            rule.lo = number(at);
            ++at;  // the comma
            rule.hi = number(at);
        }
        return rule;
    }
    return std::nullopt;
}

bool IsWholeKind(FieldKind kind)
{
    return kind == FieldKind::Label || kind == FieldKind::Code || kind == FieldKind::Count;
}

std::string KindName(FieldKind kind)
{
    switch (kind) {
        case FieldKind::Label:
            return "a label";
        case FieldKind::Code:
            return "a code";
        case FieldKind::Count:
            return "a count";
        case FieldKind::Real:
            return "a number";
        case FieldKind::Text:
            break;
    }
    return "a text";
}

// With kinds "LN[RC]" and a line whose field 2 is "2", the result is L, N, R, C, R, C. A count of
// 0 adds nothing for the group. Marks inside the brackets are skipped, and each '[' needs its ']'.
std::vector<FieldKind> ExpandFieldKinds(std::string_view kinds, const std::vector<std::string>& fields)
{
    std::vector<FieldKind> out;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] != '[') {
            if (const auto k = KindOfLetter(kinds[i])) {
                out.push_back(*k);
            }
            continue;
        }
        const std::size_t close = kinds.find(']', i);
        const std::string_view inner = kinds.substr(i + 1, close - i - 1);
        // The repeat's length is the value of the field just before it.
        const std::size_t countField = out.size();
        const auto n = countField >= 1 && countField < fields.size() ? ReadNumberField(fields[countField])
                                                                     : std::nullopt;
        if (!n || *n != std::floor(*n) || *n < 0 || *n > kMostRepeats) {
            // The count is refused (by its own kind or by the record), so
            // the fields after it are left unjudged.
            while (out.size() + 1 < fields.size()) {
                // Filling up to the line's last field keeps the later ones from being refused as
                // beyond the record, and KindRefusal lets a Text field pass.
                out.push_back(FieldKind::Text);
            }
            return out;
        }
        for (int r = 0; r < int(*n); ++r) {
            for (char c : inner) {
                if (const auto k = KindOfLetter(c)) {
                    out.push_back(*k);
                }
            }
        }
        i = close;
    }
    return out;
}

std::string KindRefusal(int k, FieldKind kind, std::string_view text)
{
    // A blank passes here whatever its kind; RecordFieldsRefusal refuses it where the rule says
    // the field is required.
    if (kind == FieldKind::Text || Blank(text)) {
        return {};
    }
    const std::string refusal = FieldRefusal(k, text, IsWholeKind(kind), KindName(kind));
    if (!refusal.empty()) {
        return refusal;
    }
    // A whole number beyond the range of its field is the record's to refuse
    // or pass over, as a label that names nothing is.
    if ((kind == FieldKind::Label || kind == FieldKind::Count) && *ReadNumberField(text) < 0) {
        return "field " + std::to_string(k) + " is " + KindName(kind) + " below 0: \"" + std::string(text) +
               "\"";
    }
    return {};
}

std::string FieldOutsideRange(std::string_view kinds, int k, std::string_view text)
{
    const std::optional<FieldRule> rule = FieldRuleOf(kinds, k);
    if (!rule || Blank(text)) {
        return {};
    }
    const std::optional<double> v = ReadNumberField(text);
    if (rule->required && v && *v == 0) {
        return "field " + std::to_string(k) + " is 0, which it cannot be: \"" + std::string(text) + "\"";
    }
    // FieldRuleOf sets lo and hi together, so testing lo is enough before both are read.
    if (!rule->lo) {
        return {};
    }
    // Both bounds belong to the range: with {0,2}, 2 passes and 3 is refused. Text that does not
    // read as a number is left to KindRefusal.
    if (!v || (*v >= *rule->lo && *v <= *rule->hi)) {
        return {};
    }
    return "field " + std::to_string(k) + " is outside " + std::to_string(*rule->lo) + " to " +
           std::to_string(*rule->hi) + ": \"" + std::string(text) + "\"";
}

std::string RecordFieldsRefusal(std::string_view keyword, std::string_view kinds,
                                const std::vector<std::string>& fields, Ranges ranges)
{
    const std::vector<FieldKind> expanded = ExpandFieldKinds(kinds, fields);
    for (std::size_t k = 1; k < fields.size(); ++k) {
        const std::string& text = fields[k];
        if (k > expanded.size()) {
            // Blank fields past the record's last are accepted, so commas at the end of a line do
            // no harm.
            if (!Blank(text)) {
                return "field " + std::to_string(k) + " is beyond the " + std::to_string(expanded.size()) +
                       " fields of " + std::string(keyword) + ": \"" + text + "\"";
            }
            continue;
        }
        // The kind is judged before the rule, so that a field of a number kind is known to read as
        // a number when its value is compared with 0 below.
        const std::string refusal = KindRefusal(int(k), expanded[k - 1], text);
        if (!refusal.empty()) {
            return refusal;
        }
        const std::optional<FieldRule> rule = FieldRuleOf(kinds, int(k));
        // With ranges left to the record, a required field given as 0 is a
        // code the record does not take (FieldOutsideRange), not a refusal.
        if (rule && rule->required &&
            (Blank(text) || (*ReadNumberField(text) == 0 && ranges == Ranges::Refuse))) {
            return NotGivenRefusal(int(k), keyword, text);
        }
        if (ranges == Ranges::Refuse) {
            if (std::string outside = FieldOutsideRange(kinds, int(k), text); !outside.empty()) {
                return outside;
            }
        }
    }
    // A field that must be given, beyond the line's last.
    for (std::size_t k = fields.size(); k <= expanded.size(); ++k) {
        const std::optional<FieldRule> rule = FieldRuleOf(kinds, int(k));
        // The loop starts at the first field the line lacks: a line of fields[0] to fields[2]
        // starts at 3. The test k >= 1 matters when fields is empty and k starts at 0.
        if (k >= 1 && rule && rule->required) {
            return NotGivenRefusal(int(k), keyword, {});
        }
    }
    return {};
}

}  // namespace common
