#include "common/load_case_lines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "common/field_reader.h"
#include "common/text.h"

namespace common {

namespace {

struct RecordLayout {
    std::string_view keyword;
    std::initializer_list<int> wholeFields;
};

// The load records and the fields of each that hold a label or a code.
const RecordLayout kRecords[] = {
    {"ACCEL", {}},     {"NF", {1}},         {"EP", {1, 2}},   {"ED", {1, 2}}, {"UDL", {1, 5}},
    {"FP", {1, 2, 3}}, {"TEPR", {1}},       {"ND", {1}},      {"NT", {1}},    {"ESTR", {1}},
    {"SEFO", {1}},     {"ETPR", {1, 2, 3}}, {"PUDL", {1, 2}}, {"PTEMP", {1}}, {"PPRESS", {1}},
    {"CDISP", {1, 2}}, {"CFACT", {1, 2}},
};

// Lines whose text is kept as it stands.
const std::string_view kTextKeywords[] = {"REFORMAT", "MODEL", "TITLE",      "LCASE",
                                          "LSUM",     "COF",   "END OF FILE"};
// Lines known by their first five letters, as every reader takes them.
const std::string_view kTextPrefixes[] = {"LDESC", "LDATE", "LTIME", "SCASE"};

const RecordLayout* FindRecord(std::string_view keyword)
{
    for (const RecordLayout& r : kRecords) {
        if (r.keyword == keyword) {
            return &r;
        }
    }
    return nullptr;
}

// The keyword as every reader compares it: exactly, blanks inside kept ("NF "
// is no record, and is refused as unknown rather than passed over).
std::string KeywordOf(std::string_view line)
{
    return UCase(line.substr(0, line.find(',')));
}

}  // namespace

LoadLineKind KindOfLoadLine(std::string_view line)
{
    const std::string trimmed = Trim(line);
    if (trimmed.find_first_not_of(" \t") == std::string::npos) {
        return LoadLineKind::Blank;
    }
    const std::string upper = UCase(trimmed);
    if (upper.starts_with("COM")) {
        return LoadLineKind::Text;
    }
    for (std::string_view p : kTextPrefixes) {
        if (upper.starts_with(p)) {
            return LoadLineKind::Text;
        }
    }
    if (upper.starts_with("AMBT")) {
        return LoadLineKind::Ambient;
    }
    const std::string keyword = KeywordOf(upper);
    if (std::ranges::find(kTextKeywords, keyword) != std::end(kTextKeywords)) {
        return LoadLineKind::Text;
    }
    return FindRecord(keyword) != nullptr ? LoadLineKind::Record : LoadLineKind::Unknown;
}

bool IsWholeLoadField(std::string_view keyword, int k)
{
    const RecordLayout* r = FindRecord(keyword);
    return r != nullptr && std::ranges::find(r->wholeFields, k) != r->wholeFields.end();
}

std::string ReadLoadRecordFields(std::string_view line, LoadRecordFields& fields)
{
    std::string l(line);
    l += ',';
    fields = LoadRecordFields{};
    // The keyword in capitals, the fields as written: a refusal quotes the
    // field as the user typed it.
    fields.Keyword = UCase(l.substr(0, l.find(',')));
    fields.Value[0] = 0.0;
    int k = 0;
    std::size_t start = l.find(',') + 1;
    for (std::size_t j = l.find(',', start); j != std::string::npos; j = l.find(',', start)) {
        const std::string text = l.substr(start, j - start);
        start = j + 1;
        ++k;
        if (k > kMaxLoadRecordFields) {
            return "more than " + std::to_string(kMaxLoadRecordFields) + " fields";
        }
        fields.Count = k;
        if (text == " ") {
            continue;  // not given
        }
        if (text.find_first_not_of(" \t") == std::string::npos) {
            fields.Value[std::size_t(k)] = 0.0;
            continue;
        }
        const std::string refusal = FieldRefusal(k, text, IsWholeLoadField(fields.Keyword, k));
        if (!refusal.empty()) {
            return refusal;
        }
        const double v = *ReadNumberField(text);
        if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX)) {
            return "field " + std::to_string(k) + " is beyond the single-precision range";
        }
        fields.Value[std::size_t(k)] = v;
    }
    return {};
}

std::optional<double> AmbientValue(std::string_view line)
{
    const std::string t = Trim(line);
    const auto v = ReadNumberField(t.size() > 5 ? std::string_view(t).substr(5) : std::string_view());
    if (!v || (std::isfinite(*v) && std::fabs(*v) > double(FLT_MAX))) {
        return std::nullopt;
    }
    return v;
}

std::string LoadLineRefusal(std::string_view line)
{
    switch (KindOfLoadLine(line)) {
        case LoadLineKind::Blank:
        case LoadLineKind::Text:
            return {};
        case LoadLineKind::Ambient: {
            if (AmbientValue(line)) {
                return {};
            }
            const std::string t = Trim(line);
            return "field 1 is not a number: \"" + Trim(t.size() > 5 ? t.substr(5) : std::string()) + "\"";
        }
        case LoadLineKind::Unknown:
            return "unknown record \"" + Trim(line.substr(0, line.find(','))) + "\"";
        case LoadLineKind::Record:
            break;
    }
    std::string record = Trim(line);
    // An empty field between two commas is a field not given.
    for (std::size_t p = record.find(",,"); p != std::string::npos; p = record.find(",,", p)) {
        record.replace(p, 2, ", ,");
    }
    LoadRecordFields fields;
    return ReadLoadRecordFields(record, fields);
}

}  // namespace common
