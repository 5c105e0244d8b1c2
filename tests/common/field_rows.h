// The one table of field texts every reader of a user's text is run with, and
// the lines made from it for every field of every record of a table of field
// kinds (common/field_kinds.h): each row stands in each field of each record
// in turn, the other fields holding a plain value of their kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/field_kinds.h"
#include "common/load_case_lines.h"

namespace testing_support {

// Where a reader takes a row: in every field, in a real field only (a
// fraction), in a code or real (a value below 0), nowhere. A whole number
// beyond the range of its field is the record's to refuse or pass over.
enum class Taken { Everywhere, RealOnly, SignedOnly, Nowhere };

struct FieldRow {
    const char* text;             // the field as written
    Taken taken;                  // where a reader takes it
    std::optional<double> value;  // what it means, as every reader must read it; none for a blank
};

inline constexpr FieldRow kFieldRows[] = {
    {"ten", Taken::Nowhere, {}},         {"-2O000", Taken::Nowhere, {}},
    {"1e4x", Taken::Nowhere, {}},        {"&3", Taken::Nowhere, {}},
    {"6;5", Taken::Nowhere, {}},         {"3E", Taken::Nowhere, {}},
    {"2.5", Taken::RealOnly, 2.5},       {".5", Taken::RealOnly, 0.5},
    {"-3", Taken::SignedOnly, -3},       {"1.E+03", Taken::Everywhere, 1000},
    {"-0", Taken::Everywhere, 0},        {"+2", Taken::Everywhere, 2},
    {"5.", Taken::Everywhere, 5},        {" 3 ", Taken::Everywhere, 3},
    {"", Taken::Everywhere, {}},         {"2.0E+11", Taken::Everywhere, 2.0e11},
    {"40000", Taken::Everywhere, 40000}, {"&H1F", Taken::Everywhere, 31},
    {"1 2", Taken::Everywhere, 12},
};

// The whole numbers a field takes, where its record's table limits them,
// and the value a blank field means there: stated here, not read from the
// table the readers use.
// A load record reads a code outside its range and names the line as not
// applied (`named`); the language refuses it.
struct FieldLimit {
    const char* keyword;
    int field;
    std::optional<double> blank;
    std::optional<std::pair<int, int>> range;
    bool required = false;  // must be given, and not 0
    bool named = false;     // outside the range: read, and named as not applied
};
inline const FieldLimit kFieldLimits[] = {
    {"EP", 2, 1, std::pair{1, 2}, false, true},
    {"ED", 2, 1, std::pair{1, 3}, false, true},
    {"UDL", 5, 1, std::pair{1, 3}, false, true},
    {"FP", 2, 1, {}},
    {"FP", 3, 1, {}},
    {"PUDL", 2, {}, std::pair{-3, 3}, true, true},
    {"REST", 1, {}, std::pair{1, 32767}},
    {"REST", 2, {}, std::pair{0, 1}},
    {"REST", 3, {}, std::pair{0, 1}},
    {"REST", 4, {}, std::pair{0, 1}},
    {"REST", 5, {}, std::pair{0, 1}},
    {"REST", 6, {}, std::pair{0, 1}},
    {"REST", 7, {}, std::pair{0, 1}},
};

inline const FieldLimit* LimitOf(std::string_view keyword, int k)
{
    for (const FieldLimit& l : kFieldLimits) {
        if (keyword == l.keyword && k == l.field) {
            return &l;
        }
    }
    return nullptr;
}

// Why field k of record keyword is refused for the value of row, taken by
// its kind, or an empty text.
inline std::string RowRangeRefusal(std::string_view keyword, int k, const FieldRow& row)
{
    const FieldLimit* l = LimitOf(keyword, k);
    if (l != nullptr && l->required && !row.value) {
        return "field " + std::to_string(k) + " is not given: " + std::string(keyword) + " needs it";
    }
    // A load record names a required field given as 0 as not applied.
    if (l != nullptr && l->required && *row.value == 0 && !l->named) {
        return "field " + std::to_string(k) + " is 0: " + std::string(keyword) +
               " needs a value other than 0";
    }
    if (l == nullptr || !l->range || !row.value || l->named) {
        return {};
    }
    if (*row.value < l->range->first || *row.value > l->range->second) {
        return "field " + std::to_string(k) + " is outside " + std::to_string(l->range->first) + " to " +
               std::to_string(l->range->second) + ": \"" + row.text + "\"";
    }
    return {};
}

// Why a load record whose field k holds row, taken by its kind and not
// refused, is named as not applied: a code outside the range its record
// takes. Empty when the code is one it takes.
inline std::string RowNotApplied(std::string_view keyword, int k, const FieldRow& row)
{
    const FieldLimit* l = LimitOf(keyword, k);
    if (l == nullptr || !l->named || !l->range || !row.value) {
        return {};
    }
    if (l->required && *row.value == 0) {
        return "field " + std::to_string(k) + " is 0, which it cannot be: \"" + row.text + "\"";
    }
    if (*row.value < l->range->first || *row.value > l->range->second) {
        return "field " + std::to_string(k) + " is outside " + std::to_string(l->range->first) + " to " +
               std::to_string(l->range->second) + ": \"" + row.text + "\"";
    }
    return {};
}

// Why a reader refuses row as field k of the given kind, quoted as written,
// or an empty text when it takes it.
inline std::string RowRefusal(int k, common::FieldKind kind, const FieldRow& row)
{
    const std::string f = "field " + std::to_string(k);
    const std::string q = std::string(": \"") + row.text + "\"";
    if (kind == common::FieldKind::Text) {
        return {};
    }
    switch (row.taken) {
        case Taken::Nowhere:
            return f + " is not a number" + q;
        case Taken::RealOnly:
            // The field is named by its kind, whatever it is.
            switch (kind) {
                case common::FieldKind::Label:
                    return f + " is a label and holds a fraction" + q;
                case common::FieldKind::Code:
                    return f + " is a code and holds a fraction" + q;
                case common::FieldKind::Count:
                    return f + " is a count and holds a fraction" + q;
                default:
                    return {};
            }
        case Taken::SignedOnly:
            if (kind == common::FieldKind::Label) {
                return f + " is a label below 0" + q;
            }
            return kind == common::FieldKind::Count ? f + " is a count below 0" + q : std::string();
        case Taken::Everywhere:
            return {};
    }
    return {};
}

// Whether a reason refuses field k for its form (as opposed to what the
// record makes of its value).
inline bool RefusesForm(const std::string& reason, int k)
{
    const std::string f = "field " + std::to_string(k) + " ";
    return reason.starts_with(f + "is not a number") || reason.starts_with(f + "is a label") ||
           reason.starts_with(f + "is a code") || reason.starts_with(f + "is a count") ||
           reason.starts_with(f + "is beyond the ");
}

// A plain value of a kind, taken by every record (a node, element or code 1).
inline std::string PlainValue(common::FieldKind kind)
{
    return kind == common::FieldKind::Text ? "A" : kind == common::FieldKind::Count ? "2" : "1";
}

// One line of a record and what a reader must say of it: the refusal, or
// nothing when the field is taken (the record may still refuse the line for
// what it names, but never for this field's form).
struct RowLine {
    std::string line;
    int field;
    std::string refusal;
    std::string notApplied;  // a load record read, and named as not applied (RowNotApplied)
};

inline std::string Joined(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : ",") + fields[i];
    }
    return line;
}

// Every row in every field of the record, and the record with one field
// more than it holds (a decimal comma in its last field).
inline std::vector<RowLine> RowLines(std::string_view keyword, std::string_view kinds)
{
    // The plain record: a repeat takes the length its count's plain value gives.
    std::vector<std::string> plain{std::string(keyword)};
    for (std::size_t n = 0; n < 40; ++n) {
        const std::vector<common::FieldKind> k = common::ExpandFieldKinds(kinds, plain);
        if (k.size() + 1 == plain.size()) {
            break;
        }
        plain.push_back(PlainValue(k[plain.size() - 1]));
        const std::vector<common::FieldKind> again = common::ExpandFieldKinds(kinds, plain);
        while (plain.size() > again.size() + 1) {
            plain.pop_back();
        }
    }
    const std::vector<common::FieldKind> expanded = common::ExpandFieldKinds(kinds, plain);
    std::vector<RowLine> out;
    for (std::size_t k = 1; k < plain.size(); ++k) {
        // A count's row would change how many fields follow: only rows that
        // are refused are put there.
        const bool count = expanded[k - 1] == common::FieldKind::Count;
        for (const FieldRow& row : kFieldRows) {
            std::string refusal = RowRefusal(int(k), expanded[k - 1], row);
            if (refusal.empty()) {
                refusal = RowRangeRefusal(keyword, int(k), row);
            }
            if (count && refusal.empty()) {
                continue;
            }
            std::vector<std::string> fields = plain;
            fields[k] = row.text;
            out.push_back({Joined(fields), int(k), refusal,
                           refusal.empty() ? RowNotApplied(keyword, int(k), row) : std::string()});
        }
    }
    std::vector<std::string> surplus = plain;
    surplus.back() += ",5";
    out.push_back({Joined(surplus),
                   int(plain.size()),
                   "field " + std::to_string(plain.size()) + " is beyond the " +
                       std::to_string(plain.size() - 1) + " fields of " + std::string(keyword) + ": \"5\"",
                   {}});
    return out;
}

// Every record kind of a load case, with the ambient temperature line.
inline std::vector<common::LoadRecordKinds> LoadCaseRecords()
{
    std::vector<common::LoadRecordKinds> records(common::LoadRecordTable().begin(),
                                                 common::LoadRecordTable().end());
    records.push_back({"AMBT", "R"});
    return records;
}

}  // namespace testing_support
