#include "prep/load_records.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/errors.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/load_targets.h"
#include "common/prepared_loads.h"
#include "common/text.h"
#include "prep/scratch_files.h"

namespace prep {

namespace {

float Field(const PrepState& s, int n)
{
    return s.RecordFields[std::size_t(n)];
}
bool Given(float v)
{
    return v != kNotGiven;
}

// A Single result that left the range of its type.
float Checked(float v)
{
    if (!std::isfinite(v)) {
        throw common::OverflowError("a load value is too large for a Single");
    }
    return v;
}

// f x field, as the handlers store a factored value.
float Factored(const PrepState& s, int n)
{
    return Checked(s.LoadFactor * Field(s, n));
}
float FactoredOr(const PrepState& s, int n, float deflt)
{
    return Given(Field(s, n)) ? Factored(s, n) : deflt;
}
float PlainOr(const PrepState& s, int n, float deflt)
{
    return Given(Field(s, n)) ? Field(s, n) : deflt;
}

void Add(float& total, float v)
{
    total = Checked(total + v);
}

// Field 1 as a label 1..hi: rounded half to even to a 16-bit whole number. A
// value that does not fit 16 bits is outside every range.
std::optional<int> Label(const PrepState& s, int hi)
{
    const double r = common::RoundHalfEven(double(Field(s, 1)));
    if (!(r >= 1.0 && r <= double(hi))) {
        return std::nullopt;
    }
    return int(r);
}

// The element of field 1 when a record of `keyword` may load an element of
// its kind (common::LoadTarget), the rule the main program's reader keeps.
std::optional<int> LoadedElement(PrepState& s, std::string_view keyword)
{
    const auto e = Label(s, s.EC());
    if (!e || !s.model.ElemType.InRange(*e)) {
        return std::nullopt;
    }
    const int type = common::LibraryType(
        s.model.ElemType[*e], s.model.BeamType.InRange(*e) ? s.model.BeamType[*e] : std::int16_t(0));
    if (std::string why = common::ElementMisfit(keyword, *e, type, true); !why.empty()) {
        s.Misfit = std::move(why);
        return std::nullopt;
    }
    return e;
}

// What a handler returns when LoadedElement gave no element: a record on an
// element of a kind it cannot load is named as not applied, with its reason.
RecordOutcome NotLoaded(const PrepState& s)
{
    return s.Misfit.empty() ? RecordOutcome::OutOfRange : RecordOutcome::CannotAct;
}

std::int16_t CodeOr(const PrepState& s, int n, std::int16_t deflt)
{
    return Given(Field(s, n)) ? common::CInt(double(Field(s, n))) : deflt;
}

// Keeps the line of entry i of a member-load list.
void KeepLine(std::vector<std::string>& lines, int i, const std::string& line)
{
    if (lines.size() <= std::size_t(i)) {
        lines.resize(std::size_t(i) + 1);
    }
    lines[std::size_t(i)] = line;
}

// Advances a list count and gives the new entry. The count stays advanced
// when the entry lies beyond the table, so that the preparation sees that the
// list overflowed.
template <class Count>
int NextEntry(Count& count, int cap)
{
    if constexpr (std::is_same_v<Count, float>) {
        count += 1.0f;
    } else {
        if (count == std::numeric_limits<Count>::max()) {
            throw common::OverflowError("a load list count is too large");
        }
        count += 1;
    }
    const int i = int(common::CLng(double(count)));
    if (i > cap) {
        throw IndexError(i, 0, cap);
    }
    return i;
}

// Whether a line of the case file being read is the first of that case to
// give `item` a temperature or a displacement (common::LoadCombiningTable).
// Lines read outside a case file are lines of the case in hand.
bool FirstOfCase(const PrepState& s, const std::vector<char>& given, int item)
{
    return s.CaseReading && !(std::size_t(item) < given.size() && given[std::size_t(item)] != 0);
}
void MarkGiven(std::vector<char>& given, int item)
{
    if (given.size() <= std::size_t(item)) {
        given.resize(std::size_t(item) + 1, 0);
    }
    given[std::size_t(item)] = 1;
}

// The temperature an item starts from when a case first gives it one.
float TemperatureStart(const PrepState& s, bool holds, float held)
{
    return Checked(common::CaseTemperatureStart(holds, held, s.AmbientTemp, s.CaseAmbient, s.LoadFactor));
}

}  // namespace

RecordOutcome LoadRecACCEL(PrepState& s)
{
    CaseTables& c = s.loads;
    const float x = FactoredOr(s, 1, 0), y = FactoredOr(s, 2, 0), z = FactoredOr(s, 3, 0);
    Add(c.AccelX, x);
    Add(c.AccelY, y);
    Add(c.AccelZ, z);
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecNF(PrepState& s)
{
    const auto node = Label(s, s.NC());
    if (!node) {
        return RecordOutcome::OutOfRange;
    }
    float v[kForceEntryValues];
    for (int j = 0; j < 6; ++j) {
        v[j] = FactoredOr(s, j + 2, 0);
    }
    v[6] = PlainOr(s, 8, 0);  // the lumped mass is not factored
    CaseTables& c = s.loads;
    float sums[3] = {c.SumFx, c.SumFy, c.SumFz};
    float mass = c.LumpedMassSum;
    if (s.model.NodeDefined[*node] != 0) {
        for (int k = 0; k < 3; ++k) {
            Add(sums[k], v[k]);
        }
        Add(mass, v[6]);
    }
    c.NodeForceCount += 1.0f;
    AppendScratchEntry(s.ScfPending, std::int16_t(*node), v);
    c.SumFx = sums[0];
    c.SumFy = sums[1];
    c.SumFz = sums[2];
    c.LumpedMassSum = mass;
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecND(PrepState& s)
{
    const auto node = Label(s, s.NC());
    if (!node) {
        return RecordOutcome::OutOfRange;
    }
    // Within a case the first line on a node holds; the cases of a
    // combination add (ReadLoadCase combines their entries).
    if (s.CaseReading && !FirstOfCase(s, s.CaseNodeDispGiven, *node)) {
        return RecordOutcome::Stored;
    }
    // A field given holds its freedom, at 0 too; one not given leaves it free.
    float v[kDispEntryValues];
    for (int j = 0; j < 6; ++j) {
        const float f = Field(s, j + 2);
        v[j] = Checked(
            common::PrescribedValue(Given(f) ? std::optional<double>(f) : std::nullopt, s.LoadFactor));
    }
    if (s.CaseReading) {
        MarkGiven(s.CaseNodeDispGiven, *node);
    }
    s.loads.NodeDispCount += 1.0f;
    AppendScratchEntry(s.ScdPending, std::int16_t(*node), v);
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecEP(PrepState& s)
{
    const auto e = LoadedElement(s, "EP");
    if (!e) {
        return NotLoaded(s);
    }
    const std::int16_t code = CodeOr(s, 2, 1);
    const float dist = PlainOr(s, 3, 0);
    float v[7] = {};
    for (int j = 1; j <= 6; ++j) {
        v[j] = FactoredOr(s, j + 3, 0);
    }
    if (s.LoadFactor == 0) {
        // A case of factor 0 adds nothing: its place is not judged.
        return RecordOutcome::Stored;
    }
    CaseTables& c = s.loads;
    const int i = NextEntry(c.PointLoadCount, s.MaxLoadEntries);
    c.PointLoadElem[i] = std::int16_t(*e);
    c.PointLoadCode[i] = code;
    c.PointLoadDist[i] = dist;
    KeepLine(c.PointLoadLine, i, s.CaseLine);
    for (int j = 1; j <= 6; ++j) {
        c.PointLoadValue(i, j) = v[j];
    }
    return RecordOutcome::Stored;
}

namespace {

// A distributed-load entry: element e, its load system, start and end
// (0 for the element's ends) and intensities start X, end X, start Y, end Y,
// start Z, end Z.
void AddDistLoad(PrepState& s, int e, std::int16_t code, float start, float end, const float (&v)[6])
{
    CaseTables& c = s.loads;
    const int i = NextEntry(c.DistLoadCount, s.MaxLoadEntries);
    c.DistLoadElem[i] = float(e);
    c.DistLoadCode[i] = code;
    c.DistLoadStart[i] = start;
    c.DistLoadEnd[i] = end;
    KeepLine(c.DistLoadLine, i, s.CaseLine);
    c.DistLoadV1[i] = v[0];
    c.DistLoadV2[i] = v[1];
    c.DistLoadV3[i] = v[2];
    c.DistLoadV4[i] = v[3];
    c.DistLoadV5[i] = v[4];
    c.DistLoadV6[i] = v[5];
}

}  // namespace

RecordOutcome LoadRecED(PrepState& s)
{
    const auto e = LoadedElement(s, "ED");
    if (!e) {
        return NotLoaded(s);
    }
    const std::int16_t code = CodeOr(s, 2, 1);
    const float start = PlainOr(s, 3, 0);
    const float end = PlainOr(s, 4, 0);
    float v[6];
    for (int j = 0; j < 6; ++j) {
        v[j] = FactoredOr(s, j + 5, 0);
    }
    if (s.LoadFactor == 0) {
        // A case of factor 0 adds nothing: its place is not judged.
        return RecordOutcome::Stored;
    }
    AddDistLoad(s, *e, code, start, end, v);
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecUDL(PrepState& s)
{
    const auto e = LoadedElement(s, "UDL");
    if (!e) {
        return NotLoaded(s);
    }
    CaseTables& c = s.loads;
    const std::int16_t code = CodeOr(s, 5, 1);
    if (code == 2) {
        // In the element's own axes: a distributed load over the whole
        // member, as the main program holds and writes it (an ED line of
        // code 2 from end to end).
        const float wx = FactoredOr(s, 2, 0), wy = FactoredOr(s, 3, 0), wz = FactoredOr(s, 4, 0);
        AddDistLoad(s, *e, code, 0, 0, {wx, wx, wy, wy, wz, wz});
        return RecordOutcome::Stored;
    }
    // Each line keeps its code: the lines of code 3 (projected) add into
    // their own three columns, those of code 1 into the first three.
    const int column = code == 3 ? 3 : 0;
    float sums[3];
    for (int k = 0; k < 3; ++k) {
        sums[k] = c.ElemUDL(*e, column + k);
        if (Given(Field(s, k + 2))) {
            Add(sums[k], Factored(s, k + 2));
        }
    }
    for (int k = 0; k < 3; ++k) {
        c.ElemUDL(*e, column + k) = sums[k];
    }
    c.DistLoadsPresent = 1;
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecPUDL(PrepState& s)
{
    const auto g = Label(s, s.GC());
    if (!g) {
        return RecordOutcome::OutOfRange;
    }
    const int column = common::PropUDLColumn(common::CInt(double(Field(s, 2))));
    if (column < 0) {
        return RecordOutcome::OutOfRange;
    }
    // Each line adds into its own direction and kind: a projected line and
    // one as given on the same code both act.
    CaseTables& c = s.loads;
    float sum = c.PropUDL(*g, column);
    if (Given(Field(s, 3))) {
        Add(sum, Factored(s, 3));
    }
    c.DistLoadsPresent = 1;
    c.PropUDL(*g, column) = sum;
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecPTEMP(PrepState& s)
{
    const auto g = Label(s, s.GC());
    if (!g) {
        return RecordOutcome::OutOfRange;
    }
    if (Given(Field(s, 2))) {
        float temp = s.loads.PropTemp[*g];
        const bool first = FirstOfCase(s, s.CasePropTempGiven, *g);
        if (first) {
            temp = TemperatureStart(s, s.loads.PropTempGiven[*g] != 0, temp);
        }
        Add(temp, Factored(s, 2));
        s.loads.PropTemp[*g] = temp;
        s.loads.PropTempGiven[*g] = 1;
        if (first) {
            MarkGiven(s.CasePropTempGiven, *g);
        }
    }
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecPPRESS(PrepState& s)
{
    const auto g = Label(s, s.GC());
    if (!g) {
        return RecordOutcome::OutOfRange;
    }
    CaseTables& c = s.loads;
    float in = c.PropPressIn[*g], out = c.PropPressOut[*g];
    if (Given(Field(s, 2))) {
        Add(in, Factored(s, 2));
    }
    // An external pressure left out adds nothing: what earlier records and
    // components gave stays.
    if (Given(Field(s, 3))) {
        Add(out, Factored(s, 3));
    }
    c.PropPressIn[*g] = in;
    c.PropPressOut[*g] = out;
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecTEPR(PrepState& s)
{
    const auto e = LoadedElement(s, "TEPR");
    if (!e) {
        return NotLoaded(s);
    }
    CaseTables& c = s.loads;
    float temp = c.ElemTemp[*e], pin = c.ElemPressIn[*e], opp = c.ElemTempOpp[*e], pout = c.ElemPressOut[*e];
    // A case of a combination adds its factored rise over its own ambient.
    const bool first = (Given(Field(s, 2)) || Given(Field(s, 4))) && FirstOfCase(s, s.CaseElemTempGiven, *e);
    if (first) {
        const bool holds = c.ElemTempGiven[*e] != 0;
        temp = TemperatureStart(s, holds, temp);
        opp = TemperatureStart(s, holds, opp);
    }
    if (Given(Field(s, 2))) {
        Add(temp, Factored(s, 2));
    }
    if (Given(Field(s, 3))) {
        Add(pin, Factored(s, 3));
    }
    // Without an opposite-surface temperature the record means the same
    // temperature on both surfaces; it adds its own temperature to each, so
    // that what earlier records gave the opposite surface is kept.
    if (Given(Field(s, 4))) {
        Add(opp, Factored(s, 4));
    } else if (Given(Field(s, 2))) {
        Add(opp, Factored(s, 2));
    }
    if (Given(Field(s, 5))) {
        Add(pout, Factored(s, 5));
    }
    c.ElemTemp[*e] = temp;
    c.ElemPressIn[*e] = pin;
    c.ElemTempOpp[*e] = opp;
    c.ElemPressOut[*e] = pout;
    if (Given(Field(s, 2)) || Given(Field(s, 4))) {
        c.ElemTempGiven[*e] = 1;  // a temperature of 0 is a temperature
    }
    if (first) {
        MarkGiven(s.CaseElemTempGiven, *e);
    }
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecESTR(PrepState& s)
{
    const auto e = LoadedElement(s, "ESTR");
    if (!e) {
        return NotLoaded(s);
    }
    if (Given(Field(s, 2))) {
        Add(s.loads.ElemStrain[*e], Factored(s, 2));
        Add(s.loads.ElemStrainUnloaded[*e], Factored(s, 2));
        // Whether it acts depends on the options the case is solved with:
        // the solver judges it then (the options may change before). A case
        // of factor 0 in a combination gives the element no strain.
        if (s.LoadFactor != 0) {
            s.loads.ElemStrainGiven[*e] = 1;
        }
    }
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecSEFO(PrepState& s)
{
    const auto e = Label(s, s.EC());
    if (!e) {
        return RecordOutcome::OutOfRange;
    }
    const float v = FactoredOr(s, 2, 0);
    CaseTables& c = s.loads;
    const int i = NextEntry(c.ElemForceCount, s.MaxLoadEntries);
    c.ElemForceElem[i] = std::int16_t(*e);
    Add(c.ElemForceValue[i], v);
    return RecordOutcome::Stored;
}

const std::vector<char>& FiniteNodeMask(PrepState& s)
{
    if (!s.CaseFiniteNodes) {
        const auto& m = s.model;
        const int count = std::min<int>(common::CInt(s.ElementCount), m.ElemType.Hi());
        s.CaseFiniteNodes = common::FiniteElementNodes(
            count, [&m](int e) { return int(m.ElemType[e]); },
            [&m](int e) { return int(m.ElemNodeCount[e]); },
            [&m](int e, int j) { return int(m.ElemNodes(e, j)); });
    }
    return *s.CaseFiniteNodes;
}

RecordOutcome LoadRecNT(PrepState& s)
{
    const auto node = Label(s, s.NC());
    if (!node) {
        return RecordOutcome::OutOfRange;
    }
    if (!common::OnFiniteElement(FiniteNodeMask(s), *node)) {
        s.Misfit = common::NodeTemperatureMisfit(*node);
        return RecordOutcome::CannotAct;
    }
    const float v = FactoredOr(s, 2, 0);
    CaseTables& c = s.loads;
    if (s.CaseReading) {
        // A node has one temperature: within a case the last line holds, and
        // a case of a combination adds its factored rise over its own
        // ambient (common::LoadCombiningTable).
        int held = 0;
        for (int k = 1; k <= c.NodeTempCount && k <= s.MaxLoadEntries; ++k) {
            if (c.NodeTempNode[k] == *node) {
                held = k;
            }
        }
        auto start = s.CaseNodeTempStart.find(*node);
        const float from = start != s.CaseNodeTempStart.end()
                               ? start->second
                               : TemperatureStart(s, held != 0, held != 0 ? c.NodeTempValue[held] : 0.0f);
        const float value = Checked(from + v);
        const int i = held != 0 ? held : NextEntry(c.NodeTempCount, s.MaxLoadEntries);
        c.NodeTempNode[i] = std::int16_t(*node);
        c.NodeTempValue[i] = value;
        s.CaseNodeTempStart.emplace(*node, from);
        return RecordOutcome::Stored;
    }
    const int i = NextEntry(c.NodeTempCount, s.MaxLoadEntries);
    c.NodeTempNode[i] = std::int16_t(*node);
    Add(c.NodeTempValue[i], v);
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecFP(PrepState& s)
{
    const auto e = LoadedElement(s, "FP");
    if (!e) {
        return NotLoaded(s);
    }
    const std::int16_t face = CodeOr(s, 2, 1);
    const std::int16_t dir = CodeOr(s, 3, 1);
    const int nodes = s.model.ElemNodeCount.InRange(*e) ? s.model.ElemNodeCount[*e] : 0;
    if (std::string why = common::FaceLoadMisfit(*e, s.model.ElemType[*e], nodes, face, dir); !why.empty()) {
        s.Misfit = std::move(why);
        return RecordOutcome::CannotAct;
    }
    float v[5] = {};
    for (int j = 1; j <= 4; ++j) {
        v[j] = FactoredOr(s, j + 3, 0);
    }
    // A point left at zero takes the pressure of point 1.
    for (int j = 1; j <= 4; ++j) {
        if (v[j] == 0.0f) {
            v[j] = v[1];
        }
    }
    CaseTables& c = s.loads;
    const int i = NextEntry(c.FacePressCount, s.MaxLoadEntries);
    c.FacePressElem[i] = std::int16_t(*e);
    c.FacePressFace[i] = face;
    c.FacePressDir[i] = dir;
    for (int j = 1; j <= 4; ++j) {
        c.FacePressValue(i, j) = v[j];
    }
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecCDISP(PrepState& s)
{
    const auto couple = Label(s, s.CC());
    if (!couple) {
        return RecordOutcome::OutOfRange;
    }
    const float code = Field(s, 2);  // not factored; -10101 when not given
    const bool hasValue = Given(Field(s, 3));
    const float value = hasValue ? Factored(s, 3) : 0.0f;
    CaseTables& c = s.loads;
    const int i = NextEntry(c.CDispCount, s.MaxLoadEntries);
    float sum = c.CDispValue(i, 1);
    Add(sum, value);
    c.CDispCouple[i] = *couple;
    c.CDispValue(i, 0) = code;
    c.CDispValue(i, 1) = sum;
    if (!(code >= 1.0f && code <= 6.0f)) {
        c.CDispCount += 1;  // an empty entry follows
    }
    // The entry goes to the prepared file as before; the solver reads no
    // couple displacement (ParseLoadRecord names it).
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecCFACT(PrepState& s)
{
    const auto couple = Label(s, s.CC());
    if (!couple) {
        return RecordOutcome::OutOfRange;
    }
    const std::int32_t value = common::CLng(double(Field(s, 2)));  // not factored
    CaseTables& c = s.loads;
    const int i = NextEntry(c.CFactCount, s.MaxLoadEntries);
    c.CFactValue(i, 0) = *couple;
    c.CFactValue(i, 1) = value;
    if (value < 1) {
        c.CFactCount += 1;  // an empty entry follows
    }
    return RecordOutcome::Stored;
}

RecordOutcome LoadRecETPR(PrepState&)
{
    // The profile along a chain of elements is read from the model's
    // temperature profile file by the main program alone, which writes the
    // temperatures it sets as TEPR lines when it saves the case
    // (ParseLoadRecord names the line).
    return RecordOutcome::Stored;
}

RecordHandler HandlerFor(std::string_view keyword)
{
    struct Entry {
        std::string_view keyword;
        RecordHandler handler;
    };
    static constexpr Entry kHandlers[] = {
        {"ACCEL", LoadRecACCEL},   {"NF", LoadRecNF},       {"EP", LoadRecEP},       {"ED", LoadRecED},
        {"TEPR", LoadRecTEPR},     {"ND", LoadRecND},       {"FP", LoadRecFP},       {"NT", LoadRecNT},
        {"ESTR", LoadRecESTR},     {"SEFO", LoadRecSEFO},   {"PUDL", LoadRecPUDL},   {"PTEMP", LoadRecPTEMP},
        {"PPRESS", LoadRecPPRESS}, {"CDISP", LoadRecCDISP}, {"CFACT", LoadRecCFACT}, {"UDL", LoadRecUDL},
        {"ETPR", LoadRecETPR},
    };
    for (const Entry& e : kHandlers) {
        if (e.keyword == keyword) {
            return e.handler;
        }
    }
    return nullptr;
}

}  // namespace prep
