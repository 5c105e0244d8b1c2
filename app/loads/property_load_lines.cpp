/*
 * Reads, stores and formats the loads kept per geometric property code, for an entry window and a
 * list window. Distributed loads of both kinds share one table, three columns each, and a
 * PropLoads carries the shown kind in Values and the hidden one in Other, so that a store writes
 * both back. Access to the tables depends on PropCodeSlots, which bounds a code by the shortest of
 * them. Storing compares with the held loads first and sets the modified flag only on a
 * difference.
 */
#include "app/loads/property_load_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/loads/load_entries.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/load_case_lines.h"
#include "common/text.h"

namespace loads {

namespace {

// Blanks up to width characters; a longer text stays as it is.
void PadLine(std::string& text, std::size_t width)
{
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
}

// There is no lower limit, so a small value keeps at most three decimals in the list.
const char* ListPattern(float v)
{
    return std::fabs(v) > 10000 ? "0.000E+00" : "####0.0##";
}

// The first PropUDL column of the projected loads.
constexpr int kProjectedColumn = common::PropUDLColumn(-1);

// A NaN counts as a load, since it compares unequal to 0.
bool AnyLoad(const std::array<float, 3>& udl)
{
    return std::any_of(udl.begin(), udl.end(), [](float v) { return v != 0; });
}

}  // namespace

int PropCodeSlots(const model::ModelStore& s)
{
    // Without the full set of columns the projected loads could not be read, so no code gets a
    // slot at all.
    if (s.PropUDL.Hi1() < common::kPropUDLColumns - 1) {
        return 0;
    }
    // With 40 codes but temperatures only up to 25, the answer is 25, and every table can be
    // indexed by any code that passes.
    const int top = std::min(
        {int(s.GeomCount), s.PropUDL.Hi2(), s.PropTemp.Hi(), s.PropPressIn.Hi(), s.PropPressOut.Hi()});
    return std::max(top, 0);
}

bool IsPropCode(const model::ModelStore& s, int code)
{
    return code >= 1 && code <= PropCodeSlots(s);
}

PropLoads ReadPropLoads(const model::ModelStore& s, int code, bool projected)
{
    PropLoads out;
    if (!IsPropCode(s, code)) {
        // Projected stays false here even when the projected kind was asked for.
        return out;
    }
    out.Projected = projected;
    const int shown = projected ? kProjectedColumn : 0;
    const int other = projected ? 0 : kProjectedColumn;
    for (int k = 0; k < 3; ++k) {
        out.Values[std::size_t(k)] = s.PropUDL(shown + k, code);
        out.Other[std::size_t(k)] = s.PropUDL(other + k, code);
    }
    out.Values[3] = s.PropTemp[code];
    out.Values[4] = s.PropPressIn[code];
    out.Values[5] = s.PropPressOut[code];
    return out;
}

PropLoads ReadPropLoads(const model::ModelStore& s, int code)
{
    const PropLoads given = ReadPropLoads(s, code, false);
    // Only the three distributed loads decide; temperature and pressures have no say. Given loads
    // 0, 0, 0 beside projected loads 0, 0, -5 show the projected ones.
    const bool none =
        std::all_of(given.Values.begin(), given.Values.begin() + 3, [](float v) { return v == 0; });
    return none && AnyLoad(given.Other) ? ReadPropLoads(s, code, true) : given;
}

bool PropCodeHoldsLoads(const model::ModelStore& s, int code)
{
    const PropLoads held = ReadPropLoads(s, code, false);
    // The code is checked before PropTempGiven is asked. That mark lets a temperature given as 0
    // count as a load.
    return IsPropCode(s, code) &&
           (PropTempGiven(s, code) || AnyLoad(held.Other) ||
            std::any_of(held.Values.begin(), held.Values.end(), [](float v) { return v != 0; }));
}

bool StorePropLoads(model::ModelStore& s, int code, const PropLoads& loads)
{
    if (!IsPropCode(s, code)) {
        return false;
    }
    // A temperature typed over one given, or one not 0, is given; a code
    // whose loads are all cleared holds none.
    const bool cleared =
        std::all_of(loads.Values.begin(), loads.Values.end(), [](float v) { return v == 0; }) &&
        !AnyLoad(loads.Other);
    // A given temperature of 20 overwritten by 0 stays given while a pressure remains; once every
    // value is 0 the mark goes as well.
    const bool given = !cleared && (PropTempGiven(s, code) || loads.Values[3] != 0);
    // The loads the code holds already, to the bit, store and mark nothing.
    const PropLoads held = ReadPropLoads(s, code, loads.Projected);
    // The mark is compared along with the values because it can change alone: a code with only a
    // given temperature of 0 has equal bits, yet storing it must remove the mark.
    if (given == PropTempGiven(s, code) &&
        std::memcmp(held.Values.data(), loads.Values.data(), sizeof held.Values) == 0 &&
        std::memcmp(held.Other.data(), loads.Other.data(), sizeof held.Other) == 0) {
        return true;
    }
    const int shown = loads.Projected ? kProjectedColumn : 0;
    const int other = loads.Projected ? 0 : kProjectedColumn;
    // A load the dialog changes holds the value it shows (a 0 there clears
    // it); one it leaves as a line of the case gave it stays given.
    const auto store = [&s, code](int which, float& held, float value) {
        // held refers to the table cell itself, so the comparison has to precede the assignment.
        if (!common::SameSingle(held, value)) {
            MarkPropLoadGiven(s, code, which, false);
        }
        held = value;
    };
    for (int k = 0; k < 3; ++k) {
        store(shown + k, s.PropUDL(shown + k, code), loads.Values[std::size_t(k)]);
        store(other + k, s.PropUDL(other + k, code), loads.Other[std::size_t(k)]);
    }
    // One mark covers both pressures, so a change to either clears it. This test must run before
    // the cells are overwritten below.
    if (!common::SameSingle(s.PropPressIn[code], loads.Values[4]) ||
        !common::SameSingle(s.PropPressOut[code], loads.Values[5])) {
        MarkPropLoadGiven(s, code, kPropPressGiven, false);
    }
    MarkPropTempGiven(s, code, given);
    s.PropTemp[code] = loads.Values[3];
    s.PropPressIn[code] = loads.Values[4];
    s.PropPressOut[code] = loads.Values[5];
    s.ModelModified = 1;
    return true;
}

PropLoads SwitchPropKind(const PropLoads& shown, bool projected)
{
    PropLoads out = shown;
    if (projected == shown.Projected) {
        return out;
    }
    out.Projected = projected;
    // Showing 3, 0, 0 with nothing in Other, the switch keeps the 3 and only renames its kind.
    // With 0, 0, -2 in Other the two sets trade places. Temperature and pressures are untouched
    // either way.
    if (AnyLoad(shown.Other)) {
        for (std::size_t k = 0; k < 3; ++k) {
            out.Values[k] = shown.Other[k];
            out.Other[k] = shown.Values[k];
        }
    }
    return out;
}

int NextPropCode(int code, int codeCount)
{
    return code < codeCount ? code + 1 : codeCount;
}

void KeyFilterPropValue(std::int16_t& key)
{
    // This has to come first, since a small e lies above 9 and the next test would drop it.
    if (key == 'e') {
        key = 'E';
    }
    if (key > '9' && key != 'E') {
        key = 0;
    }
}

float PropFieldValue(const std::string& text)
{
    return model::ParseRealText(text).value_or(0.0f);
}

void PropValueLeaveCheck(std::string& text)
{
    text = model::ScaledRealText(PropFieldValue(text));
}

PropListScroll PropListScrollRange(int codeCount)
{
    PropListScroll r;
    // With 20 codes the last page starts at 13 and shows 13 to 20. With 7 codes this gives 0, and
    // the branch below sets both numbers to 7.
    r.Maximum = codeCount - 7;
    r.Page = 8;
    if (r.Maximum < 1) {
        r.Maximum = r.Page = std::max(codeCount, 1);
    }
    return r;
}

std::string PropLoadLine(const model::ModelStore& s, int code)
{
    if (!IsPropCode(s, code)) {
        return {};
    }
    const PropLoads p = ReadPropLoads(s, code);
    std::string line = std::to_string(code);
    PadLine(line, 6);
    // A "P" never hides a second kind: ReadPropLoads picks the projected loads only when those as
    // given are all 0.
    line += p.Projected ? "P" : AnyLoad(p.Other) ? "+" : " ";
    // Code and mark take 7 characters, so the first value ends at 17 and is padded to 18, the next
    // ends at 28 and is padded to 31, the third at 41. PropListHeader repeats these ends, so both
    // must change together.
    const std::size_t udlEnds[] = {18, 31, 44};
    for (int k = 0; k < 3; ++k) {
        const float v = p.Values[std::size_t(k)];
        line += model::FormatRight(v, ListPattern(v), 10);
        PadLine(line, udlEnds[k]);
    }
    // The temperature keeps the plain pattern at any size.
    line += model::FormatRight(p.Values[3], "####0.0##", 10);
    PadLine(line, 57);
    // The internal pressure decides the layout of both pressures.
    const char* pressPattern = ListPattern(p.Values[4]);
    line += model::FormatRight(p.Values[4], pressPattern, 10);
    line += model::FormatRight(p.Values[5], pressPattern, 10);
    PadLine(line, 80);
    return line;
}

std::vector<std::string> PropLoadPage(const model::ModelStore& s, int first, int page)
{
    std::vector<std::string> lines;
    for (int k = 0; k < page; ++k) {
        // Codes past the last one add empty lines, so the page keeps its length.
        lines.push_back(PropLoadLine(s, first + k));
    }
    return lines;
}

std::string PropListHeader()
{
    // Each head ends where the values of its column end.
    const std::pair<const char*, std::size_t> heads[] = {{"X - UDL", 17},  {"Y - UDL", 28},
                                                         {"Z - UDL", 41},  {"Temperature", 54},
                                                         {"Press Pi", 67}, {"Press Po", 77}};
    std::string h = "Code";
    for (const auto& [name, end] : heads) {
        // "X - UDL" has 7 characters and ends at 17, so the line is first padded to 10.
        PadLine(h, end - std::string(name).size());
        h += name;
    }
    return h;
}

}  // namespace loads
