#include "common/load_case_lines.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "common/field_kinds.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace common {

namespace {

// The load records and the kind of each of their fields (common/field_kinds.h).
const LoadRecordKinds kRecords[] = {
    {"ACCEL", "RRR"},
    {"NF", "LRRRRRRR"},
    {"EP", "LC=1{1,2}RRRRRRR"},
    {"ED", "LC=1{1,3}RRRRRRRR"},
    {"UDL", "LRRRC=1{1,3}"},
    {"FP", "LC=1C=1RRRR"},
    {"TEPR", "LRRRR"},
    {"ND", "LRRRRRR"},
    {"NT", "LR"},
    {"ESTR", "LR"},
    {"SEFO", "LR"},
    {"ETPR", "LCC"},
    {"PUDL", "LC!{-3,3}R"},
    {"PTEMP", "LR"},
    {"PPRESS", "LRR"},
    {"CDISP", "LCR"},
    {"CFACT", "LC"},
};

// The ambient temperature: one value, blank for 0.
constexpr std::string_view kAmbientKinds = "R";

// Lines whose text is kept as it stands.
const std::string_view kTextKeywords[] = {"REFORMAT", "MODEL", "TITLE",      "LCASE",
                                          "LSUM",     "COF",   "END OF FILE"};
// Lines known by their first five letters, as every reader takes them.
const std::string_view kTextPrefixes[] = {"LDESC", "LDATE", "LTIME", "SCASE"};

// How the lines of each record combine (common/load_case_lines.h).
const LoadRecordCombining kCombining[] = {
    {"ACCEL", InCase::Adds, AcrossCases::Factored},        // the case's accelerations
    {"NF", InCase::Entries, AcrossCases::Factored},        // nodal forces (a lumped mass is not factored)
    {"EP", InCase::Entries, AcrossCases::Factored},        // element point loads
    {"ED", InCase::Entries, AcrossCases::Factored},        // distributed loads
    {"UDL", InCase::Entries, AcrossCases::Factored},       // uniform loads
    {"FP", InCase::Entries, AcrossCases::Factored},        // face pressures
    {"TEPR", InCase::Adds, AcrossCases::FactoredRise},     // element temperatures and pressures
    {"ND", InCase::FirstHolds, AcrossCases::Factored},     // a node's prescribed displacements
    {"NT", InCase::LastHolds, AcrossCases::FactoredRise},  // a node's temperature
    // Element initial strains: whether one acts depends on the options the
    // case is solved with, which the solver judges.
    {"ESTR", InCase::Adds, AcrossCases::Factored, Reach::Solver, true},
    // Element initial forces: the solver reads no such section.
    {"SEFO", InCase::Adds, AcrossCases::Factored, Reach::NotSolved, true},
    {"ETPR", InCase::Sets, AcrossCases::Refused, Reach::MainProgram},  // a temperature profile along a chain
    {"PUDL", InCase::Adds, AcrossCases::Factored},       // a code's uniform loads, by direction and kind
    {"PTEMP", InCase::Adds, AcrossCases::FactoredRise},  // a code's temperature (CodeTemperatureCarried)
    {"PPRESS", InCase::Adds, AcrossCases::Factored},     // a property code's pressures
    // Couple displacements and a couple's time curve: the solver reads
    // neither section.
    {"CDISP", InCase::Entries, AcrossCases::Factored, Reach::NotSolved, true},
    {"CFACT", InCase::Entries, AcrossCases::Unfactored, Reach::NotSolved, true},
    {"AMBT", InCase::LastHolds, AcrossCases::FirstCase},  // the ambient temperature
};

// What each field of a record (field 1 first) is to the factor of a case
// in a combination: F a value taken times the factor, D a prescribed
// displacement (times the factor; not given in a case of factor 0, which
// prescribes nothing: PrescribedValue), T a temperature (the
// case's rise over its own ambient times the factor), - taken as written (a
// label, a code, a place, a lumped mass, a couple's time curve). The
// readers' handlers factor the fields so.
const std::pair<std::string_view, std::string_view> kFactorRoles[] = {
    {"ACCEL", "FFF"},  {"NF", "-FFFFFF-"}, {"EP", "---FFFFFF"}, {"ED", "----FFFFFF"}, {"UDL", "-FFF-"},
    {"FP", "---FFFF"}, {"TEPR", "-TFTF"},  {"ND", "-DDDDDD"},   {"NT", "-T"},         {"ESTR", "-F"},
    {"SEFO", "-F"},    {"ETPR", "---"},    {"PUDL", "--F"},     {"PTEMP", "-T"},      {"PPRESS", "-FF"},
    {"CDISP", "--F"},  {"CFACT", "--"},
};

std::string_view FactorRoles(std::string_view keyword)
{
    for (const auto& [k, roles] : kFactorRoles) {
        if (k == keyword) {
            return roles;
        }
    }
    return {};
}

const LoadRecordKinds* FindRecord(std::string_view keyword)
{
    for (const LoadRecordKinds& r : kRecords) {
        if (r.keyword == keyword) {
            return &r;
        }
    }
    return nullptr;
}

// The keyword as every reader compares it: in capitals, without the blanks
// around it ("NF ,9" is an NF record).
std::string KeywordOf(std::string_view line)
{
    return Trim(UCase(line.substr(0, line.find(','))));
}

// The fields of a line after its keyword, split at every comma, as written.
std::vector<std::string> SplitAtCommas(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t j = line.find(','); j != std::string_view::npos; j = line.find(',', start)) {
        fields.emplace_back(line.substr(start, j - start));
        start = j + 1;
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

// The text after "AMBT," split into its fields, fields[0] standing for the
// keyword.
std::vector<std::string> AmbientFields(std::string_view line)
{
    const std::string t = Trim(line);
    std::vector<std::string> fields = SplitAtCommas(t.size() > 5 ? std::string_view(t).substr(5) : "");
    fields.insert(fields.begin(), "AMBT");
    return fields;
}

}  // namespace

std::string BlankEmptyFields(std::string_view line)
{
    std::string l(line);
    for (std::size_t p = l.find(",,"); p != std::string::npos; p = l.find(",,", p + 2)) {
        l.replace(p, 2, ", ,");
    }
    return l;
}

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

std::span<const LoadRecordKinds> LoadRecordTable()
{
    return kRecords;
}

std::span<const LoadRecordCombining> LoadCombiningTable()
{
    return kCombining;
}

const LoadRecordCombining* CombiningOf(std::string_view keyword)
{
    for (const LoadRecordCombining& r : kCombining) {
        if (r.keyword == keyword) {
            return &r;
        }
    }
    return nullptr;
}

std::string NoValueMisfit(const LoadRecordFields& fields)
{
    const std::string& key = fields.Keyword;
    const std::string_view roles = FactorRoles(key);
    if (key == "ND" || key == "NT" || roles.find_first_not_of('-') == std::string_view::npos) {
        return {};
    }
    for (std::size_t k = 1; k <= roles.size() && k < fields.Value.size(); ++k) {
        const bool value = roles[k - 1] != '-' || (key == "NF" && k == 8);
        if (value && fields.Value[k]) {
            return {};
        }
    }
    return key + " gives no value: it loads nothing";
}

std::string NotSolvedText(std::string_view keyword)
{
    const LoadRecordCombining* r = CombiningOf(keyword);
    if (r == nullptr || r->reach == Reach::Solver) {
        return {};
    }
    const std::string k(keyword);
    if (r->reach == Reach::MainProgram) {
        return k +
               " is applied by the main program: open the case there and save it, which writes its "
               "temperatures as TEPR lines";
    }
    if (k == "SEFO") {
        return k + " is not read by the solver: an element's initial force is not applied";
    }
    if (k == "CDISP") {
        return k + " is not read by the solver: a couple's displacement is not applied";
    }
    if (k == "CFACT") {
        return k + " is not read by the solver: a couple's time curve is not applied";
    }
    return k + " is not read by the solver: it is not applied";
}

std::vector<PassedOverLine> LinesPassedOver(std::span<const std::string> lines)
{
    // The line of each item that holds: the first ND line on a node, the
    // last NT line on a node, the last AMBT line.
    struct Held {
        std::string keyword;
        long long item = 0;
        int line = 0;
    };
    std::vector<Held> held;
    std::vector<std::pair<std::size_t, std::size_t>> read;  // (line index, held index)
    std::vector<std::size_t> zeroLines;                     // ND lines of no value but 0
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LoadLineKind kind = KindOfLoadLine(lines[i]);
        std::string keyword;
        long long item = 0;
        if (kind == LoadLineKind::Ambient) {
            if (!AmbientValue(lines[i])) {
                continue;
            }
            keyword = "AMBT";
        } else if (kind == LoadLineKind::Record) {
            const std::string record = BlankEmptyFields(Trim(lines[i]));
            LoadRecordFields fields;
            if (!ReadLoadRecordFields(record, fields).empty() || !fields.Value[1]) {
                continue;
            }
            keyword = fields.Keyword;
            item = (long long)std::llround(*fields.Value[1]);
        } else {
            continue;
        }
        const LoadRecordCombining* rule = CombiningOf(keyword);
        if (rule == nullptr || (rule->inCase != InCase::FirstHolds && rule->inCase != InCase::LastHolds)) {
            continue;
        }
        auto h = std::find_if(held.begin(), held.end(),
                              [&](const Held& x) { return x.keyword == keyword && x.item == item; });
        if (h == held.end()) {
            held.push_back({keyword, item, int(i) + 1});
            h = held.end() - 1;
        } else if (rule->inCase == InCase::LastHolds) {
            h->line = int(i) + 1;
        }
        read.emplace_back(i, std::size_t(h - held.begin()));
    }
    std::vector<PassedOverLine> out;
    for (const auto& [i, k] : read) {
        const Held& h = held[k];
        if (h.line == int(i) + 1) {
            continue;
        }
        const std::string at = "line " + std::to_string(h.line);
        std::string why;
        if (h.keyword == "ND") {
            why = "node " + std::to_string(h.item) + " takes its prescribed displacements from " + at +
                  ", its first ND line";
        } else if (h.keyword == "NT") {
            why =
                "node " + std::to_string(h.item) + " takes its temperature from " + at + ", its last NT line";
        } else {
            why = "the case takes its ambient temperature from " + at + ", its last AMBT line";
        }
        out.push_back({int(i) + 1, Trim(lines[i]), why});
    }
    return out;
}

float CaseAmbient(std::span<const std::string> lines)
{
    float ambient = 0;
    for (const std::string& line : lines) {
        if (KindOfLoadLine(line) == LoadLineKind::Ambient) {
            ambient = float(AmbientValue(line).value_or(0.0));
        }
    }
    return ambient;
}

float CombinedAmbient(bool holdsTemperature, float held, float caseAmbient)
{
    return holdsTemperature ? held : caseAmbient;
}

float CaseTemperatureStart(bool holds, float held, float combinedAmbient, float caseAmbient, float factor)
{
    return (holds ? held : combinedAmbient) - factor * caseAmbient;
}

float CodeTemperatureCarried(const ElementCaseTemperature& t, float ambient)
{
    if (t.OwnInCase) {
        return !t.OwnBefore && t.CodeBefore ? t.CodeTempBefore - ambient : 0.0f;
    }
    if (t.OwnBefore && t.CodeInCase) {
        return t.CodeTempAfter - (t.CodeBefore ? t.CodeTempBefore : ambient);
    }
    return 0.0f;
}

float CombinedOwnPressure(float ownBefore, float ownAfter, float codeBefore, float codeAfter)
{
    const bool ownInCase = ownAfter != ownBefore;
    float sum = ownAfter;
    if (ownBefore != 0.0f && !ownInCase) {
        sum = ownBefore + (codeAfter - codeBefore);  // the code's gain in this case
    } else if (ownBefore == 0.0f && ownInCase) {
        sum = codeBefore + ownAfter;  // what the code gave it in the cases before
    } else {
        return ownAfter;
    }
    return sum == 0.0f && codeAfter != 0.0f ? kHeldAtZero : sum;
}

float TemperatureRise(bool given, float t1, float t2, float ambient)
{
    return given ? (t1 + t2) / 2.0f - ambient : 0.0f;
}

float CombinedDisplacement(float sum, bool prescribed)
{
    return sum == 0.0f && prescribed ? kHeldAtZero : sum;
}

float PrescribedValue(const std::optional<double>& field, float factor)
{
    if (!field || factor == 0.0f) {
        return 0.0f;
    }
    return CombinedDisplacement(float(*field) * factor, true);
}

float AddedDisplacement(float held, float added)
{
    return CombinedDisplacement(HeldAt(held) + HeldAt(added), HoldsFreedom(held) || HoldsFreedom(added));
}

std::string PrescribedFieldsText(std::span<const float> values, std::string (*format)(float))
{
    std::string text, free;
    for (float v : values) {
        if (HoldsFreedom(v)) {
            text += free + "," + format(HeldAt(v));
            free.clear();
        } else {
            free += ",";
        }
    }
    return text;
}

double PlaceSlack(double length)
{
    return 1e-5 * std::fabs(length);
}

bool PieceCoversSpan(const PlacedPiece& piece, float length)
{
    const double slack = PlaceSlack(length);
    return std::fabs(double(piece.From)) <= slack && std::fabs(double(piece.To) - double(length)) <= slack;
}

namespace {

// Where a place lies on the clear span once moved by the shift from node 1.
PlaceSide SideOfPlace(double place, double length, double shift)
{
    const double slack = PlaceSlack(length), at = place + shift;
    return at < -slack ? PlaceSide::Before : at > length + slack ? PlaceSide::Beyond : PlaceSide::On;
}

// MemberLoadPlaceFault: each place given is moved by the shift from node 1
// onto the clear span; an ED start or end of 0 is the clear start or end.
std::string PlaceFaultAfterShift(std::string_view keyword, const std::optional<double>& start,
                                 const std::optional<double>& end, double length, double shift)
{
    const double slack = PlaceSlack(length);
    const auto text = [](double v) { return ShortFormSingle(float(v)); };
    // On a member whose node 1 does not stand at its clear start, the limits
    // are named as places from node 1, as the line gives them.
    const std::string from = shift == 0.0 ? std::string() : " measured from " + text(-shift);
    const std::string ofLength = "the element's length of " + text(length) + from;
    const std::string beforeStart =
        "before the element's start" + (from.empty() ? "" : " at " + text(-shift));
    if (!(length > 0.0)) {
        return {};  // an element without length refuses every member load itself
    }
    if (keyword == "EP") {
        const double a = start.value_or(0.0);
        switch (SideOfPlace(a, length, shift)) {
            case PlaceSide::Before:
                return "field 3 (distance " + text(a) + ") lies " + beforeStart;
            case PlaceSide::Beyond:
                return "field 3 (distance " + text(a) + ") lies beyond " + ofLength;
            case PlaceSide::On:
                break;
        }
        return {};
    }
    if (keyword != "ED") {
        return {};
    }
    const double a = start.value_or(0.0), b = end.value_or(0.0);
    const double as = a == 0.0 ? 0.0 : a + shift, bs = b == 0.0 ? 0.0 : b + shift;
    const PieceSides sides = MemberPieceSides(a, b, length, shift);
    if (sides.Start != PlaceSide::On) {
        return "field 3 (start " + text(a) + ") lies " +
               (sides.Start == PlaceSide::Before ? beforeStart : "beyond " + ofLength);
    }
    if (sides.End != PlaceSide::On) {
        return "field 4 (end " + text(b) + ") lies " +
               (sides.End == PlaceSide::Before ? beforeStart : "beyond " + ofLength);
    }
    // A piece of no length (start at its end) is empty, not misplaced: it
    // applies nothing and the run says so.
    const double to = b == 0.0 ? length : bs;
    if (as > to + slack) {
        return "field 3 (start " + text(a) + ") lies after " +
               (b == 0.0 ? "the element's end at " + text(length - shift) : "field 4 (end " + text(b) + ")");
    }
    return {};
}

}  // namespace

std::string MemberLoadPlaceFault(std::string_view keyword, const std::optional<double>& start,
                                 const std::optional<double>& end, double length, double shift)
{
    return PlaceFaultAfterShift(keyword, start, end, length, shift);
}

PieceSides MemberPieceSides(double start, double end, double length, double shift)
{
    if (!(length > 0.0)) {
        return {};
    }
    return {start == 0.0 ? PlaceSide::On : SideOfPlace(start, length, shift),
            end == 0.0 ? PlaceSide::On : SideOfPlace(end, length, shift)};
}

PlacedPiece PlaceMemberPiece(float start, float end, float length, float shift)
{
    return {start != 0.0f ? start + shift : 0.0f, end != 0.0f ? end + shift : length};
}

bool PieceWithoutLength(const PlacedPiece& piece, float length)
{
    return piece.From == piece.To || std::fabs(double(piece.To) - double(piece.From)) <= PlaceSlack(length);
}

std::string EmptyPieceFault(double start, double end, double length, double shift)
{
    // The ends as they act: in single precision, as the analysis stores them.
    const float a = float(start), b = float(end);
    bool empty = false;
    if (!(length > 0.0) || !MemberLoadPlaceFault("ED", start, end, length, shift).empty()) {
        empty = b != 0.0f && a == b;
    } else {
        empty = PieceWithoutLength(PlaceMemberPiece(a, b, float(length), float(shift)), float(length));
    }
    return empty ? "its piece ends where it starts: a piece of no length loads nothing" : std::string();
}

double MemberPlaceShift(const std::array<double, 3>& axis, const std::array<double, 3>& ownNode1,
                        const std::array<double, 3>& standIn, double filedShift)
{
    double along = filedShift;
    for (std::size_t i = 0; i < 3; ++i) {
        along += axis[i] * (ownNode1[i] - standIn[i]);
    }
    return along;
}

bool IsWholeLoadField(std::string_view keyword, int k)
{
    const LoadRecordKinds* r = FindRecord(keyword);
    if (r == nullptr) {
        return false;
    }
    const std::vector<FieldKind> kinds = ExpandFieldKinds(r->kinds, {});
    return k >= 1 && k <= int(kinds.size()) && IsWholeKind(kinds[std::size_t(k - 1)]);
}

int LoadCodeOf(std::string_view keyword, int field, std::string_view text)
{
    if (Trim(text).empty()) {
        const LoadRecordKinds* r = FindRecord(keyword);
        const std::optional<FieldRule> rule = r != nullptr ? FieldRuleOf(r->kinds, field) : std::nullopt;
        return rule && rule->blank ? int(*rule->blank) : 0;
    }
    return int(ReadNumberField(text).value_or(0.0));
}

std::string ReadLoadRecordFields(std::string_view line, LoadRecordFields& fields)
{
    std::string l(line);
    l += ',';
    fields = LoadRecordFields{};
    // The keyword in capitals, the fields as written: a refusal quotes the
    // field as the user typed it.
    fields.Keyword = KeywordOf(l);
    fields.Value[0] = 0.0;
    if (const LoadRecordKinds* r = FindRecord(fields.Keyword)) {
        std::vector<std::string> texts = SplitAtCommas(line);
        if (texts.size() <= std::size_t(kMaxLoadRecordFields) + 1) {
            // A code outside its range is read: the line is named as not
            // applied (LoadCodeNotTaken), never refused.
            const std::string refusal = RecordFieldsRefusal(fields.Keyword, r->kinds, texts, Ranges::Leave);
            if (!refusal.empty()) {
                return refusal;
            }
        }
    }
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
        if (text.find_first_not_of(" \t") == std::string::npos) {
            // A blank field means its table's value in every reader; without
            // one, a field between two commas is not given and a blank at the
            // end reads 0.
            const LoadRecordKinds* r = FindRecord(fields.Keyword);
            const std::optional<FieldRule> rule = r != nullptr ? FieldRuleOf(r->kinds, k) : std::nullopt;
            // A prescribed displacement's field left blank, at the end too,
            // leaves its freedom free: it is never read as a 0, which holds it.
            const std::string_view roles = FactorRoles(fields.Keyword);
            const bool displacement = std::size_t(k) <= roles.size() && roles[std::size_t(k - 1)] == 'D';
            if (rule && rule->blank) {
                fields.Value[std::size_t(k)] = *rule->blank;
            } else if (text != " " && !displacement) {
                fields.Value[std::size_t(k)] = 0.0;
            }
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
    // A field the line leaves out means what a blank one means where the
    // table gives it a value (a code of 1): every reader takes it so.
    if (const LoadRecordKinds* r = FindRecord(fields.Keyword)) {
        for (int f = fields.Count + 1; f <= kMaxLoadRecordFields; ++f) {
            const std::optional<FieldRule> rule = FieldRuleOf(r->kinds, f);
            if (rule && rule->blank) {
                fields.Value[std::size_t(f)] = *rule->blank;
            }
        }
    }
    return {};
}

std::optional<double> AmbientValue(std::string_view line)
{
    const std::vector<std::string> fields = AmbientFields(line);
    if (!RecordFieldsRefusal("AMBT", kAmbientKinds, fields).empty()) {
        return std::nullopt;
    }
    // A blank value reads 0, as a blank number field of a record does.
    const auto v = ReadNumberField(fields[1]).value_or(0.0);
    if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX)) {
        return std::nullopt;
    }
    return v;
}

namespace {

// A record line as every reader reads it: trimmed, an empty field between
// two commas a field not given.
std::string RecordText(std::string_view line)
{
    return BlankEmptyFields(Trim(line));
}

// The fields of a record line the reader takes, or nothing.
std::optional<LoadRecordFields> TakenFields(std::string_view line)
{
    if (KindOfLoadLine(line) != LoadLineKind::Record) {
        return std::nullopt;
    }
    LoadRecordFields fields;
    if (!ReadLoadRecordFields(RecordText(line), fields).empty()) {
        return std::nullopt;
    }
    return fields;
}

}  // namespace

std::string LoadCodeNotTaken(std::string_view line)
{
    if (!TakenFields(line)) {
        return {};
    }
    const std::string record = Trim(line);
    const std::vector<std::string> texts = SplitAtCommas(record);
    const LoadRecordKinds* r = FindRecord(KeywordOf(record));
    for (std::size_t k = 1; r != nullptr && k < texts.size(); ++k) {
        if (std::string outside = FieldOutsideRange(r->kinds, int(k), texts[k]); !outside.empty()) {
            return outside;
        }
    }
    return {};
}

bool LineGivesTemperature(std::string_view line)
{
    const std::optional<LoadRecordFields> fields = TakenFields(line);
    if (!fields) {
        return false;
    }
    const LoadRecordCombining* rule = CombiningOf(fields->Keyword);
    const std::string_view roles = FactorRoles(fields->Keyword);
    // A profile sets temperatures; a node's one temperature is set by its
    // line, given or not.
    if (rule != nullptr && (rule->inCase == InCase::Sets || (rule->inCase == InCase::LastHolds &&
                                                             roles.find('T') != std::string_view::npos))) {
        return true;
    }
    for (std::size_t k = 1; k <= roles.size() && k <= std::size_t(fields->Count); ++k) {
        if (roles[k - 1] == 'T' && fields->Value[k]) {
            return true;
        }
    }
    return false;
}

bool AddsNothingAtFactorZero(std::string_view line)
{
    if (KindOfLoadLine(line) == LoadLineKind::Ambient) {
        return true;
    }
    const std::optional<LoadRecordFields> fields = TakenFields(line);
    const LoadRecordCombining* rule = fields ? CombiningOf(fields->Keyword) : nullptr;
    if (rule == nullptr || rule->across == AcrossCases::Unfactored) {
        return false;
    }
    const bool mass =
        fields->Keyword == "NF" && fields->Count >= 8 && fields->Value[8] && *fields->Value[8] != 0;
    return !mass;
}

std::optional<std::string> CarriedLoadLine(std::string_view line, const LoadLineCarry& carry)
{
    const std::optional<LoadRecordFields> fields = TakenFields(line);
    const LoadRecordCombining* rule = fields ? CombiningOf(fields->Keyword) : nullptr;
    if (rule == nullptr || rule->across == AcrossCases::Refused) {
        return std::nullopt;
    }
    const std::string_view roles = FactorRoles(fields->Keyword);
    const auto item = [&fields](const std::string& other) {
        const std::optional<LoadRecordFields> f = TakenFields(other);
        return f && f->Keyword == fields->Keyword && f->Value[1] == fields->Value[1] ? f : std::nullopt;
    };
    // The lines of the record on the same item the merged case holds.
    std::optional<LoadRecordFields> heldLast, heldTemperature, inCaseTemperature;
    for (const std::string& held : carry.HeldBefore) {
        if (const auto f = item(held)) {
            heldLast = f;
            if (LineGivesTemperature(held)) {
                heldTemperature = f;
            }
        }
    }
    for (const std::string& carried : carry.CarriedInCase) {
        if (item(carried) && LineGivesTemperature(carried)) {
            inCaseTemperature = item(carried);
        }
    }
    if (rule->inCase == InCase::FirstHolds && heldLast) {
        return std::nullopt;  // the earlier case's line holds: this one would be passed over
    }

    // The temperature this line starts from, as the readers start an item's
    // temperature in a case (CaseTemperatureStart): over the merged case's
    // ambient once for an item whose lines add; for a record whose last
    // line holds, over what the merged case held, on every line of the case.
    const bool gives = LineGivesTemperature(line);
    std::optional<float> start;
    if (gives && rule->inCase == InCase::LastHolds) {
        const std::size_t t = roles.find('T') + 1;
        const bool holds = heldTemperature.has_value();
        const float held = holds ? float(heldTemperature->Value[t].value_or(0.0)) : 0.0f;
        start = CaseTemperatureStart(holds, held, carry.MergedAmbient, carry.CaseAmbient, carry.Factor);
    } else if (gives && !inCaseTemperature) {
        start = CaseTemperatureStart(heldTemperature.has_value(), 0.0f, carry.MergedAmbient,
                                     carry.CaseAmbient, carry.Factor);
    }

    std::vector<std::string> texts = SplitAtCommas(Trim(line));
    bool changed = false;
    const std::size_t firstT = roles.find('T');
    for (std::size_t k = 1; k <= roles.size(); ++k) {
        const char role = roles[k - 1];
        const std::optional<double>& v = fields->Value[k];
        std::optional<float> value;
        if (role == 'D' && v && carry.Factor == 0.0f) {
            texts[k].clear();
            changed = true;
            continue;
        }
        if ((role == 'F' || role == 'D') && v) {
            value = float(*v) * carry.Factor;
        } else if (role == 'T') {
            // A later temperature left out takes the first's; the first left
            // out while a later one is given stands at the start itself.
            const float from = start.value_or(0.0f);
            if (v || (start && rule->inCase == InCase::LastHolds)) {
                value = from + float(v.value_or(0.0)) * carry.Factor;
            } else if (start && k - 1 == firstT && *start != 0.0f) {
                value = *start;
            }
        }
        if (!value || (v && float(*v) == *value)) {
            continue;
        }
        while (texts.size() <= k) {
            texts.emplace_back();
        }
        texts[k] = WrittenSingle(*value);
        changed = true;
    }
    if (!changed) {
        return Trim(line);
    }
    // An empty last field reads 0: a field a case of factor 0 leaves not
    // given is left out.
    while (texts.size() > 2 && texts.back().empty() && roles.find('D') != std::string_view::npos) {
        texts.pop_back();
    }
    std::string out = texts[0];
    for (std::size_t k = 1; k < texts.size(); ++k) {
        out += "," + texts[k];
    }
    return out;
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
            const std::string refusal = RecordFieldsRefusal("AMBT", kAmbientKinds, AmbientFields(line));
            return refusal.empty() ? "field 1 is beyond the single-precision range" : refusal;
        }
        case LoadLineKind::Unknown:
            return "unknown record \"" + Trim(line.substr(0, line.find(','))) + "\"";
        case LoadLineKind::Record:
            break;
    }
    LoadRecordFields fields;
    return ReadLoadRecordFields(BlankEmptyFields(Trim(line)), fields);
}

}  // namespace common
