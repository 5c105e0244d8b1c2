/*
 * Turns the settings behind several output dialogs into the lines of small control files and into
 * one-line batch commands, and reads such lines back into settings. Writers and readers address a
 * field by its position in the list, so each pair must change together. A reader starts from the
 * caller's settings, overwrites what the lines give and notes refused line indexes in an optional
 * list, which UnreadLines turns into messages. The check functions belong before a write, because
 * the writers report nothing and put 0 for a number that does not parse. The batch lines reuse the
 * writers' helpers, so that both outputs code a setting alike.
 */
#include "app/run/output_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "app/model/language/numeric_fields.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace run {

namespace {

// A real number as its box holds it ("0,5" is 0.5); 0 when it holds none.
float BoxReal(const std::string& text)
{
    // The fallback makes a text that is no number indistinguishable from a typed 0, so the callers
    // that must tell them apart use NotANumber instead.
    return model::ParseRealText(text).value_or(0.0f);
}

// Gives a pointer into `lines`, or null past the end, so that a short file leaves the remaining
// settings alone. The pointer holds only while the vector lives unchanged.
const std::string* Line(const std::vector<std::string>& lines, std::size_t i)
{
    return i < lines.size() ? &lines[i] : nullptr;
}

// The number a line holds; nullopt when the line is missing or holds none.
// A line there that holds no number is noted in `unread` (when given), so
// that the value kept in its place is said.
std::optional<double> NumberAt(const std::vector<std::string>& lines, std::size_t i,
                               std::vector<std::size_t>* unread)
{
    const std::string* l = Line(lines, i);
    if (l == nullptr) {
        // A missing line is not noted: a short file is accepted, and only a line that is there can
        // be refused.
        return std::nullopt;
    }
    // The trim is needed because an integer line carries blanks around its digits, as in " 1 ".
    const std::optional<double> v = common::ParseDouble(common::Trim(*l));
    if (!v && unread != nullptr) {
        unread->push_back(i);
    }
    return v;
}

// The number a line holds when it is one of `set`, the values the line can
// stand for; a value outside them is noted in `unread` as a line not read
// (the setting in hand is kept), since writing the file back would put
// another value in its place.
std::optional<double> ValueIn(const std::vector<std::string>& lines, std::size_t i,
                              std::initializer_list<double> set, std::vector<std::size_t>* unread)
{
    const std::optional<double> v = NumberAt(lines, i, unread);
    // An empty value has already been noted by NumberAt, so it goes back at once and the line is
    // not listed twice. The comparison is numeric, so "1.0" matches 1 and "-0" matches 0.
    if (!v || std::find(set.begin(), set.end(), *v) != set.end()) {
        return v;
    }
    if (unread != nullptr) {
        unread->push_back(i);
    }
    return std::nullopt;
}

// The whole number a count line holds; a fraction, which would be written
// back rounded, is noted in `unread` as a line not read.
std::optional<double> WholeAt(const std::vector<std::string>& lines, std::size_t i,
                              std::vector<std::size_t>* unread)
{
    const std::optional<double> v = NumberAt(lines, i, unread);
    // The magnitude bound also keeps the later CLng and abs well inside 32 bits. For instance -5
    // passes, while 2.5 and 40000 are noted and give nullopt. As in ValueIn, a value that NumberAt
    // refused is not noted again.
    if (!v || (*v == std::floor(*v) && std::fabs(*v) <= 32767)) {
        return v;
    }
    if (unread != nullptr) {
        unread->push_back(i);
    }
    return std::nullopt;
}

// A text line that holds one of `set` (blanks aside); another text is noted
// in `unread`, as the file is written back with a text of the set.
void TextIn(const std::vector<std::string>& lines, std::size_t i, std::initializer_list<std::string_view> set,
            std::vector<std::size_t>* unread)
{
    const std::string* l = Line(lines, i);
    // With no list to note in there is nothing to do, since this function changes no setting; a
    // missing line passes silently.
    if (l != nullptr && unread != nullptr &&
        std::find(set.begin(), set.end(), common::Trim(*l)) == set.end()) {
        unread->push_back(i);
    }
}

// The text of a count as a box holds it: "3", without the blanks that IntegerLine puts around it
// for a file.
std::string Digits(std::int32_t v)
{
    return BatchNumber(v);
}

// Uses the same parser as BoxReal, so a text accepted here is not one that BoxReal replaces with
// 0.
bool IsNumber(const std::string& text)
{
    return model::ParseRealText(common::Trim(text)).has_value();
}

// Returns the refusal message, or nullopt when the text is acceptable. The other check helpers
// follow the same convention, which lets First chain them.
std::optional<std::string> NotANumber(const char* field, const std::string& text)
{
    if (IsNumber(text)) {
        return std::nullopt;
    }
    return std::string(field) + ": \"" + text + "\" is not a number";
}

// A group SET or group number: empty is none; otherwise a whole number in
// the named-set range.
std::optional<std::string> GroupOutOfRange(const char* field, const std::string& text, int maxNamedSets)
{
    const std::string t = common::Trim(text);
    if (t.empty()) {
        return std::nullopt;
    }
    const std::optional<double> v = common::ParseDouble(t);
    // With maxNamedSets at 50, "12" passes, while "51", "-1", "2.5" and a word are refused.
    if (!v || *v != std::floor(*v) || *v < 0 || *v > maxNamedSets) {
        return std::string(field) + ": \"" + text + "\" is not a number from 0 to " +
               std::to_string(maxNamedSets);
    }
    return std::nullopt;
}

// A results case or SET number, which the run line carries as typed: a
// label, so a word, a typo or a fraction is refused.
std::optional<std::string> NotACaseNumber(const char* field, const std::string& text)
{
    // A blank text passes, because IntegerValue reads it as 0.
    if (IntegerValue(text)) {
        return std::nullopt;
    }
    return WholeNumberRefusal(field, text);
}

// Batch lines join their fields with "/" and have no escape for it, so one inside a text would
// shift every field after it.
std::optional<std::string> Slash(const char* field, const std::string& text)
{
    if (text.find('/') == std::string::npos) {
        return std::nullopt;
    }
    return std::string(field) + ": \"" + text + "\" may not hold \"/\", which separates the program's fields";
}

// Returns the first message in argument order, or nullopt when all passed. The arguments are all
// evaluated before the call, so this picks a message but does not skip later checks; each check
// must therefore be harmless to run whatever the others find.
template <class... R>
std::optional<std::string> First(R... results)
{
    std::optional<std::string> found;
    ((found = found ? found : results), ...);
    return found;
}

// The limit box has two meanings: a group number under option 3, and a real limit under the other
// options. Under option 3 "0.4" is refused as a fraction, while under option 1 it is a valid
// limit.
std::optional<std::string> CheckSort(const OutputSort& s, int maxNamedSets)
{
    if (s.option == 3) {
        return First(GroupOutOfRange("Group Limit/Restriction", s.limit, maxNamedSets),
                     Slash("Group Limit/Restriction", s.limit));
    }
    return First(NotANumber("Group Limit/Restriction", s.limit), Slash("Group Limit/Restriction", s.limit));
}

// A location count from its line: the sign carries the max-and-min switch, 0
// stands for the designed 3.
void ReadLocations(const std::optional<double>& v, std::string& text, bool& maxMin)
{
    // A missing or refused line leaves both the count and the switch as they were.
    if (!v) {
        return;
    }
    const std::int32_t n = common::CLng(*v);
    // The sign must be taken before abs drops it: -5 gives text "5" with the switch on, 5 gives
    // "5" with it off, and 0 gives "3" with it off.
    maxMin = n < 0;
    text = n == 0 ? "3" : Digits(std::abs(n));
}

}  // namespace

std::string IntegerLine(std::int32_t v)
{
    return common::PrintLine().Integer(v).Str();
}

std::string BatchNumber(std::int32_t v)
{
    // Str leaves a blank in the sign's place of a number that is not negative; a batch field must
    // not carry it.
    return common::LTrim(common::Str(v));
}

std::string RealBatchNumber(float v)
{
    return common::ShortFormSingle(v);
}

std::string ShortNumeric(float v)
{
    return common::StrSingle(v);
}

std::optional<std::int32_t> IntegerValue(std::string_view text)
{
    if (common::Trim(text).empty()) {
        // A blank box counts as 0 and not as an error, and this has to be settled before the field
        // reader sees the text.
        return 0;
    }
    const std::optional<double> v = common::ReadNumberField(text);
    // The bound is symmetric, so -2147483648 is refused too. That keeps a later change of sign, as
    // in OutValues, from overflowing.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0) {
        return std::nullopt;
    }
    return std::int32_t(*v);
}

std::string WholeNumberRefusal(std::string_view caption, std::string_view text)
{
    return std::string(caption) + ": \"" + common::Trim(text) + "\" is not a whole number";
}

// Applies the range 1 to 21 to a count. With low 2, "0", a blank or a word becomes "2", and "25"
// becomes "21".
std::string ClampLocations(const std::string& text, int low)
{
    const double v = common::ReadNumberField(text).value_or(0);
    if (v < 1) {
        return std::to_string(low);
    }
    if (v > 21) {
        return "21";
    }
    // A value in range goes back as typed and is not reformatted, so a fraction such as "2.5" also
    // stays.
    return text;
}

std::string LimitDisplay(const std::string& text)
{
    return model::RealBoxText(text, "####0.0##");
}

std::string RestrictionText(const OutputSort& s)
{
    if (s.option == 1 || s.option == 2) {
        // The sign marks the text as a limit and not a group number. The trim keeps it next to the
        // digits: " 0.4" becomes "-0.4".
        return "-" + common::LTrim(s.limit);
    }
    return s.limit;
}

// Options 1 and 2 both write a negative limit, so this flag is what tells them apart when
// SortFromLines reads them.
int RestrictionFlag(const OutputSort& s)
{
    return s.option == 1 ? 1 : 0;
}

OutputSort SortFromLines(const std::string& text, int flag)
{
    OutputSort s;
    const std::string t = common::LTrim(text);
    // The flag outranks the sign. "-0.4" with flag 1 gives option 1 and limit "0.4"; with flag 0
    // it gives option 2 and the same limit. Under flag 1 a limit without a sign is accepted as it
    // is.
    if (flag == 1 || t.starts_with('-')) {
        s.option = flag == 1 ? 1 : 2;
        s.limit = t.starts_with('-') ? t.substr(1) : t;
    } else {
        // A limit of 0 (or none) is no restriction; any other text, a whole
        // number or not, is shown as the restriction it was meant as, for the
        // dialog's check to take or refuse.
        s.option = IntegerValue(t).value_or(1) == 0 ? 0 : 3;
        // Keeps the untrimmed text, since RestrictionText writes it back unchanged for these
        // options. "0" or a blank gives option 0; "5" gives option 3, and so does "abc", because
        // an unreadable text falls back to 1 in the test above.
        s.limit = text;
    }
    return s;
}

// ---- OUT.CNT ------------------------------------------------------------------------

namespace {

// Gives the seven coded numbers in file order, for OutLines and FormatterBatchLine alike. A switch
// and its qualifier share one number: displacements are 0 off, 1 on, -1 maximum only; stresses are
// 0 off, 1 on, 2 all points. A count of 5 with its max-and-min switch set becomes -5.
std::array<std::int32_t, 7> OutValues(const OutSettings& s)
{
    return {s.disp ? (s.dispMaxOnly ? -1 : 1) : 0,
            s.forces ? 1 : 0,
            IntegerValue(s.forceLocs).value_or(0) * (s.forceMaxMin ? -1 : 1),
            s.spring ? 1 : 0,
            s.react ? 1 : 0,
            s.stress ? (s.allPoints ? 2 : 1) : 0,
            IntegerValue(s.stressLocs).value_or(0) * (s.stressMaxMin ? -1 : 1)};
}

}  // namespace

// Builds 13 lines: results and tag at 0 and 1, the seven OutValues at 2 to 8, then limit, group,
// restriction and flag at 9 to 12. ReadOutLines uses these indexes as literals, so a line added in
// the middle moves all the later ones.
std::vector<std::string> OutLines(const OutSettings& s)
{
    // The units switch has no line of its own; it is a "-" before the results text, so results
    // "12" is written "-12". The trim keeps the sign directly before the number.
    std::vector<std::string> lines = {s.units ? "-" + common::LTrim(s.results) : s.results,
                                      s.subCase ? s.subCaseTag : "None"};
    for (std::int32_t v : OutValues(s)) {
        lines.push_back(IntegerLine(v));
    }
    lines.push_back(RealBatchNumber(BoxReal(s.stressLimit)));
    lines.push_back(s.groupSet);
    lines.push_back(RestrictionText(s.sort));
    lines.push_back(IntegerLine(RestrictionFlag(s.sort)));
    return lines;
}

// Takes the settings by value, so the caller's copy stays as it was and anything not read keeps
// its start value.
OutSettings ReadOutLines(const std::vector<std::string>& lines, OutSettings s,
                         std::vector<std::size_t>* unread)
{
    if (const std::string* l = Line(lines, 0)) {
        // The sign must be in the first column, where OutLines puts it; a blank before it would
        // leave the units off and the sign in the text.
        s.units = l->starts_with('-');
        s.results = s.units ? l->substr(1) : *l;
    }
    if (const std::string* l = Line(lines, 1)) {
        s.subCase = *l != "None";
        // "None" only switches the tag off; the previous tag text stays, ready for when the box is
        // ticked again.
        if (s.subCase) {
            s.subCaseTag = *l;
        }
    }
    if (const auto v = ValueIn(lines, 2, {-1, 0, 1}, unread)) {
        // Both parts come from one number: -1 sets both switches, 1 sets only the display, and 0
        // clears both.
        s.dispMaxOnly = *v < 0;
        s.disp = *v != 0;
    }
    if (const auto v = ValueIn(lines, 3, {0, 1}, unread)) {
        s.forces = *v != 0;
    }
    ReadLocations(WholeAt(lines, 4, unread), s.forceLocs, s.forceMaxMin);
    if (const auto v = ValueIn(lines, 5, {0, 1}, unread)) {
        s.spring = *v != 0;
    }
    if (const auto v = ValueIn(lines, 6, {0, 1}, unread)) {
        s.react = *v != 0;
    }
    if (const auto v = ValueIn(lines, 7, {0, 1, 2}, unread)) {
        s.stress = *v != 0;
        // Off does not say which points were chosen, so allPoints keeps its value instead of
        // falling back to false.
        if (s.stress) {
            s.allPoints = *v == 2;
        }
    }
    ReadLocations(WholeAt(lines, 8, unread), s.stressLocs, s.stressMaxMin);
    if (const auto v = NumberAt(lines, 9, unread)) {
        // Narrowed to float first, because the writer also goes through a float when it formats
        // the limit.
        s.stressLimit = common::PlainFormSingle(float(*v));
    }
    if (const std::string* l = Line(lines, 10)) {
        s.groupSet = *l;
    }
    // The option first, then its limit: a limit read back is never replaced.
    if (const std::string* l = Line(lines, 11)) {
        // A missing or refused flag counts as 0, which leaves the option to the sign of the
        // restriction text. The flag line is looked at only when the restriction line is there.
        s.sort = SortFromLines(*l, ValueIn(lines, 12, {0, 1}, unread).value_or(0) == 1 ? 1 : 0);
    }
    return s;
}

// Joins the fields of OUT.CNT, each closed by "/". With the default settings and results "12", the
// single form is "FERRIX -12/1/1/3/1/1/1/3/.4/0/0/0/".
std::string FormatterBatchLine(const OutSettings& s, bool multiple)
{
    std::string line = multiple ? "GALDOR " : "FERRIX ";
    if (s.units) {
        line += "-";
    }
    line += common::LTrim(s.results) + "/";
    for (std::int32_t v : OutValues(s)) {
        line += BatchNumber(v) + "/";
    }
    line += RealBatchNumber(BoxReal(s.stressLimit)) + "/";
    line += common::LTrim(s.groupSet) + "/";
    line += common::LTrim(RestrictionText(s.sort)) + "/";
    line += BatchNumber(RestrictionFlag(s.sort)) + "/";
    // The tag is the last field and is left out altogether when off, unlike the file, which holds
    // "None" on its second line.
    if (s.subCase) {
        line += common::Trim(s.subCaseTag) + "/";
    }
    return line;
}

// ---- Clavent.CNT ----------------------------------------------------------------------

namespace {

// Folds two settings into one code from 0 to 3: sort 2 with maxOnly is 3. For the other sorts
// maxOnly has no effect, so it is not stored.
std::int32_t ClaventSort(const ClaventSettings& s)
{
    return s.sort + (s.sort == 2 && s.maxOnly ? 1 : 0);
}

// A set is marked by a leading "S", so the default number " 0" becomes "S0". The blank has to go,
// or it would stand between the letter and the number.
std::string ClaventCase(const ClaventSettings& s)
{
    return (s.set ? "S" : "") + common::LTrim(s.number);
}

}  // namespace

// Always seven lines: a tag whose box is not ticked is written as an empty line, so that the
// second tag keeps its position.
std::vector<std::string> ClaventLines(const ClaventSettings& s)
{
    return {s.kind,
            ClaventCase(s),
            IntegerLine(ClaventSort(s)),
            ShortNumeric(BoxReal(s.limit)),
            s.group,
            s.outTag ? s.outTagText : "",
            s.inTag ? s.inTagText : ""};
}

ClaventSettings ReadClaventLines(const std::vector<std::string>& lines, ClaventSettings s,
                                 std::vector<std::size_t>* unread)
{
    if (const std::string* l = Line(lines, 0)) {
        s.kind = common::Trim(*l);
    }
    if (const std::string* l = Line(lines, 1)) {
        // Only a capital "S" in the first column marks a set; otherwise the whole line is the
        // number.
        s.set = l->starts_with('S');
        s.number = s.set ? l->substr(1) : *l;
    }
    if (const auto v = NumberAt(lines, 2, unread)) {
        const std::int32_t n = common::CLng(*v);
        // Comparing the converted number with the original catches a fraction: 1.5 cannot equal
        // any whole number, so it is noted and does not become a neighbouring sort.
        if (n < 0 || n > 3 || n != *v) {
            // A sort the file cannot hold keeps the one in hand, said.
            if (unread != nullptr) {
                unread->push_back(2);
            }
        } else {
            // Undoes ClaventSort: 3 becomes sort 2 with maxOnly set, and 0 to 2 clear maxOnly.
            s.maxOnly = n == 3;
            s.sort = n == 3 ? 2 : n;
        }
    }
    if (const auto v = NumberAt(lines, 3, unread)) {
        s.limit = common::PlainFormSingle(float(*v));
    }
    if (const std::string* l = Line(lines, 4)) {
        s.group = *l;
    }
    // A tag stands in the file only while its box is ticked.
    if (const std::string* l = Line(lines, 5)) {
        // An empty line clears the tick and the text together, unlike the "None" of the other
        // files, which keeps the old text.
        s.outTag = !l->empty();
        s.outTagText = *l;
    }
    if (const std::string* l = Line(lines, 6)) {
        s.inTag = !l->empty();
        s.inTagText = *l;
    }
    return s;
}

// With the default settings this gives "CLAVENT VM/S0/1/.4///", where the last two fields are the
// empty group and the empty output tag.
std::string ClaventBatchLine(const ClaventSettings& s)
{
    std::string line = "CLAVENT " + s.kind + "/" + ClaventCase(s) + "/" + BatchNumber(ClaventSort(s)) + "/" +
                       RealBatchNumber(BoxReal(s.limit)) + "/" + common::LTrim(s.group) + "/" +
                       (s.outTag ? common::Trim(s.outTagText) : "") + "/";
    // The input tag comes last, so it can be left out whole; the output tag before it must keep
    // its empty field to hold the position.
    if (s.inTag) {
        line += common::Trim(s.inTagText) + "/";
    }
    return line;
}

// ---- PRAVEL.CNT -----------------------------------------------------------------------

std::vector<std::string> PravelLines(const PravelSettings& s)
{
    // Builds 17 lines: tag, units with the first section, ten more sections, then group,
    // restriction, flag, comb and set. The second line uses BatchNumber because the units' sign is
    // joined to its digit, giving "-1" or "-0".
    std::vector<std::string> lines = {s.subCase ? s.subCaseTag : "None",
                                      (s.units ? "-" : "") + BatchNumber(s.sections[0] ? 1 : 0)};
    for (int i = 1; i < kPravelSections; ++i) {
        lines.push_back(IntegerLine(s.sections[std::size_t(i)] ? 1 : 0));
    }
    lines.push_back(s.groupSet);
    lines.push_back(RestrictionText(s.sort));
    lines.push_back(IntegerLine(RestrictionFlag(s.sort)));
    lines.push_back(s.comb);
    lines.push_back(s.set);
    return lines;
}

PravelSettings ReadPravelLines(const std::vector<std::string>& lines, PravelSettings s,
                               std::vector<std::size_t>* unread)
{
    if (const std::string* l = Line(lines, 0)) {
        s.subCase = *l != "None";
        if (s.subCase) {
            s.subCaseTag = *l;
        }
    }
    if (const std::string* l = Line(lines, 1)) {
        // The sign is taken from the text, because the number cannot carry it for a section left
        // out: "-0" compares equal to 0. Units are therefore set even when the value on this line
        // is refused.
        s.units = common::LTrim(*l).starts_with('-');
        // "-0" is the units' sign on a section left out.
        if (const auto v = ValueIn(lines, 1, {-1, 0, 1}, unread)) {
            s.sections[0] = *v != 0;
        }
    }
    for (int i = 1; i < kPravelSections; ++i) {
        if (const auto v = ValueIn(lines, std::size_t(i + 1), {0, 1}, unread)) {
            s.sections[std::size_t(i)] = *v != 0;
        }
    }
    // Index 12 follows from the tag line plus the 11 sections. This and the literal indexes up to
    // 16 must move if kPravelSections changes.
    if (const std::string* l = Line(lines, 12)) {
        s.groupSet = *l;
    }
    if (const std::string* l = Line(lines, 13)) {
        s.sort = SortFromLines(*l, ValueIn(lines, 14, {0, 1}, unread).value_or(0) == 1 ? 1 : 0);
    }
    if (const std::string* l = Line(lines, 15)) {
        s.comb = *l;
    }
    if (const std::string* l = Line(lines, 16)) {
        s.set = *l;
    }
    return s;
}

// The default settings give "PRAVEL -1/1/1/1/1/1/1/1/1/1/1/0/0/0////": eleven sections, group,
// restriction and flag, then three empty fields.
std::string PravelBatchLine(const PravelSettings& s)
{
    std::string line = "PRAVEL ";
    if (s.units) {
        line += "-";
    }
    // The sign written just before the loop joins the first section's digit, so nothing may be
    // added to the line between the two.
    for (bool on : s.sections) {
        line += BatchNumber(on ? 1 : 0) + "/";
    }
    line += common::LTrim(s.groupSet) + "/";
    line += common::LTrim(RestrictionText(s.sort)) + "/";
    line += BatchNumber(RestrictionFlag(s.sort)) + "/";
    // The tag is followed by more fields, so when it is off an empty field stands in for it, where
    // the file has "None".
    line += (s.subCase ? common::Trim(s.subCaseTag) : "") + "/";
    line += common::Trim(s.comb) + "/" + common::Trim(s.set) + "/";
    return line;
}

// ---- codes.CNT and Dorrent.CNT ---------------------------------------------------------

const CodeCheckInfo* CodeCheckOf(int mode)
{
    static const struct {
        int mode;
        CodeCheckInfo info;
    } table[] = {
        {0,
         {"BS 5950 Member CodeCheck", "Ulmix", "ULMIX", "", true, true, "Elastic Limit Factor", "1.2", false,
          true}},
        {1,
         {"API/AISC WSD Member CodeCheck", "Zembra", "ZEMBRA", "", true, true, "Allowable Stress Factor", "1",
          true, true}},
        {2,
         {"API-LRFD Member CodeCheck", "Quanfel", "QUANFEL", "", false, true, "Allowable Stress Factor", "1",
          true, true}},
        {3,
         {"AISC 360 Member CodeCheck", "Zembra5", "ZEMBRA5", "", true, true,
          "Allowable Stress Factor (-1 for LFRD)", "1", false, true}},
        {4,
         {"EC3 Member CodeCheck", "Yorvak", "YORVAK", "", false, true, "Allowable Stress Factor", "1", false,
          true}},
        {5,
         {"ISO-19902 Member CodeCheck", "Hessaly", "HESSALY", "", false, true, "Allowable Stress Factor", "1",
          true, true}},
        {10,
         {"API Tubular JointCodeCheck", "Dorrent", "DORRENT", "API", true, true, "Allowable Stress Factor",
          "1", false, false}},
        {11,
         {"DEn Tubular JointCodeCheck", "Dorrent", "DORRENT", "DOE", true, false, "Allowable Stress Factor",
          "1", false, false}},
        {12,
         {"EC3/CIDEC Tubular JointCodeCheck", "Dorrent", "DORRENT", "EC3", true, true,
          "Eff Partial Safety Factor (1.1/GamaM)", "1", false, false}},
        {13,
         {"API LRFD Tubular JointCodeCheck", "Dorrent", "DORRENT", "APILRFD", false, true,
          "Allowable Stress Factor", "1", false, false}},
        {14,
         {"ISO-19902 Tubular JointCodeCheck", "Dorrent", "DORRENT", "ISO", false, true,
          "Allowable Stress Factor", "1", false, false}},
        {15,
         {"AISC 360 Tubular JointCodeCheck", "Dorrent", "DORRENT", "AISC", true, true,
          "Design Format 1 for ASD  -1 for LFRD", "1", false, false}},
    };
    for (const auto& r : table) {
        if (r.mode == mode) {
            return &r.info;
        }
    }
    return nullptr;
}

// The numbers for summary and full output are swapped between the two families: a summary is 1 for
// a member check and 2 for a joint check.
int CodeOutputKind(const CodeCheckSettings& s, bool interactive)
{
    if (interactive) {
        return 3;
    }
    return IsJointCheck(s.mode) ? (s.summary ? 2 : 1) : (s.summary ? 1 : 2);
}

std::string CodeTag(const CodeCheckSettings& s)
{
    const CodeCheckInfo* info = CodeCheckOf(s.mode);
    // The nominal tag applies to request 10 alone and replaces the "API" of the table; the flag
    // has no effect for the other requests.
    if (s.mode == 10 && s.nominal) {
        return "APIL";
    }
    // A request missing from the table gives an empty tag and not a null pointer.
    return info != nullptr ? info->tag : "";
}

const char* CodeControlFile(int mode)
{
    return IsJointCheck(mode) ? kJointControlFile : kCodesControlFile;
}

namespace {

// The span check has a fixed count, so a number typed in the box is ignored while it is on.
// Callers add the "-" themselves.
std::string Locations(const CodeCheckSettings& s)
{
    return s.maxUR ? "3" : common::Trim(s.locs);
}

// The form for the control file, where the tag line is always present; CodeCheckBatchLine chooses
// its own form by request.
std::string Tag(const CodeCheckSettings& s)
{
    return s.subCase ? s.subCaseTag : "None";
}

float Number(const std::string& text)
{
    return BoxReal(text);
}

}  // namespace

// The mode picks one of two layouts: 11 lines for a joint check, and 10 for a member check, or 11
// when the mode is 3. The limit comes before the factor in the joint layout and after it in the
// member layout.
std::vector<std::string> CodeCheckLines(const CodeCheckSettings& s, int outputKind)
{
    if (IsJointCheck(s.mode)) {
        return {s.results,
                "Spare",
                IntegerLine(outputKind),
                ShortNumeric(Number(s.limit)),
                ShortNumeric(Number(s.factor)),
                CodeTag(s),
                s.operating ? "O" : "E",
                s.groupSet,
                RestrictionText(s.sort),
                IntegerLine(RestrictionFlag(s.sort)),
                Tag(s)};
    }
    std::vector<std::string> lines = {s.results,
                                      IntegerLine(outputKind),
                                      (s.maxUR ? "-" : "") + Locations(s),
                                      ShortNumeric(Number(s.factor)),
                                      ShortNumeric(Number(s.limit)),
                                      s.groupSet,
                                      RestrictionText(s.sort),
                                      IntegerLine(RestrictionFlag(s.sort)),
                                      Tag(s)};
    // The member checks share one file but differ after the tag: mode 3 writes two switches, and
    // the others write the water depth on the first of those two lines.
    if (s.mode == 3) {
        lines.push_back(s.dam ? "1" : "0");
        lines.push_back(s.amplify ? "1" : "0");
    } else {
        lines.push_back(common::Trim(s.water));
    }
    return lines;
}

// The lines do not say which check wrote them, so the caller must set the mode in the start
// settings first; it selects the layout and is never changed here.
CodeCheckSettings ReadCodeCheckLines(const std::vector<std::string>& lines, CodeCheckSettings s,
                                     std::vector<std::size_t>* unread)
{
    const bool joint = IsJointCheck(s.mode);
    // Line numbers of the fields that both files hold, 0-based.
    const std::size_t kind = joint ? 2 : 1, limit = joint ? 3 : 4, factor = joint ? 4 : 3,
                      group = joint ? 7 : 5, tag = joint ? 10 : 8;
    if (const std::string* l = Line(lines, 0)) {
        s.results = *l;
    }
    if (joint) {
        TextIn(lines, 1, {"Spare"}, unread);
    }
    // 1 and 2 the summary and the full output of a batch run, 3 a run from
    // the dialog.
    if (const auto v = ValueIn(lines, kind, {1, 2, 3}, unread)) {
        // Only the full-output number clears the summary, 1 for joints and 2 for members. An
        // interactive 3 therefore reads as summary in both.
        s.summary = joint ? *v != 1 : *v != 2;
    }
    if (!joint) {
        // A count of locations; negative only as "-3", the span check.
        if (const auto v = WholeAt(lines, 2, unread); v && *v < 0 && *v != -3) {
            if (unread != nullptr) {
                unread->push_back(2);
            }
        } else if (v) {
            // Here -3 gives the span check with "3" in the box, and 5 gives "5" without it. A 0
            // stays "0", with no replacement such as ReadLocations makes.
            const std::int32_t n = common::CLng(*v);
            s.maxUR = n == -3;
            s.locs = Digits(std::abs(n));
        }
    }
    if (const auto v = NumberAt(lines, factor, unread)) {
        s.factor = common::PlainFormSingle(float(*v));
    }
    if (const auto v = NumberAt(lines, limit, unread)) {
        s.limit = common::PlainFormSingle(float(*v));
    }
    if (joint) {
        if (const std::string* l = Line(lines, 5)) {
            // Any text other than "APIL", or any other mode, clears the flag. CodeTag derives the
            // rest of the tag from the mode, so the text itself is not kept.
            s.nominal = s.mode == 10 && common::Trim(*l) == "APIL";
        }
        // "O" operating, "E" extreme.
        if (const std::string* l = Line(lines, 6)) {
            const std::string t = common::Trim(*l);
            if (t == "O" || t == "E") {
                s.operating = t == "O";
            } else if (unread != nullptr) {
                unread->push_back(6);
            }
        }
    }
    if (const std::string* l = Line(lines, group)) {
        s.groupSet = *l;
    }
    if (const std::string* l = Line(lines, group + 1)) {
        s.sort = SortFromLines(*l, ValueIn(lines, group + 2, {0, 1}, unread).value_or(0) == 1 ? 1 : 0);
    }
    if (const std::string* l = Line(lines, tag)) {
        s.subCase = *l != "None";
        if (s.subCase) {
            s.subCaseTag = *l;
        }
    }
    if (!joint && s.mode == 3) {
        // Another member check may have left a water depth on this line. A depth of 25 is outside
        // the set, so it is noted and dam keeps its value.
        if (const auto v = ValueIn(lines, 9, {0, 1}, unread)) {
            s.dam = *v == 1;
        }
        if (const auto v = ValueIn(lines, 10, {0, 1}, unread)) {
            s.amplify = *v == 1;
        }
    } else if (!joint) {
        // The member checks share the file: an eleventh line, which the
        // AISC 360 check writes there, is that check's and is kept.
        if (const std::string* l = Line(lines, 9)) {
            s.water = *l;
        }
    }
    return s;
}

std::string CodeCheckBatchLine(const CodeCheckSettings& s, int outputKind)
{
    const CodeCheckInfo* info = CodeCheckOf(s.mode);
    std::string line =
        std::string(info != nullptr ? info->keyword : "") + " " + common::LTrim(s.results) + "/";
    // These three fields run together in both forms, so they are built once; only the fields
    // around them differ.
    const std::string sort = common::LTrim(s.groupSet) + "/" + common::LTrim(RestrictionText(s.sort)) + "/" +
                             BatchNumber(RestrictionFlag(s.sort)) + "/";
    // The joint form passes outputKind unchanged and puts the limit before the factor. Its tag is
    // the last field and is dropped when off.
    if (IsJointCheck(s.mode)) {
        line += RealBatchNumber(float(outputKind)) + "/" + RealBatchNumber(Number(s.limit)) + "/" +
                RealBatchNumber(Number(s.factor)) + "/" + CodeTag(s) + "/" + (s.operating ? "O" : "E") + "/" +
                sort;
        if (s.subCase) {
            line += common::Trim(s.subCaseTag) + "/";
        }
        return line;
    }
    // The member form sends the kind one higher than the file holds: summary 1 becomes 2 and full
    // 2 becomes 3. In mode 1 with results "12", kind 1 and the other defaults, the line is "ZEMBRA
    // 12/2/3/1/.4/0/0/0/None/0/".
    line += RealBatchNumber(float(outputKind + 1)) + "/" + (s.maxUR ? "-" : "") +
            common::LTrim(Locations(s)) + "/" + RealBatchNumber(Number(s.factor)) + "/" +
            RealBatchNumber(Number(s.limit)) + "/" + sort;
    const std::string tag = s.subCase ? common::Trim(s.subCaseTag) : "None";
    // The end of the line depends on the check: mode 0 has only an optional tag and no water
    // depth, while the other member checks always send a tag, "None" when off, with more fields
    // behind it.
    if (s.mode == 0) {
        if (s.subCase) {
            line += tag + "/";
        }
    } else if (s.mode == 3) {
        line += tag + "/" + (s.dam ? "1" : "0") + "/" + (s.amplify ? "1" : "0") + "/";
    } else {
        line += tag + "/" + common::Trim(s.water) + "/";
    }
    return line;
}

std::optional<std::string> CheckCodeCheck(const CodeCheckSettings& s, int maxNamedSets)
{
    // The slash test comes before the number test, so "1/2" gets the message about the separator.
    // Water depth must be a number only for the member checks that write it, so joints and mode 3
    // are exempt.
    return First(Slash("Results Case", s.results), NotACaseNumber("Results Case", s.results),
                 NotANumber("No of Locations on Span", s.locs), NotANumber("Factor", s.factor),
                 NotANumber("Util'n Ratio Output Limit", s.limit),
                 IsJointCheck(s.mode) || s.mode == 3 ? std::nullopt : NotANumber("Water Depth", s.water),
                 Slash("Water Depth", s.water), GroupOutOfRange("Group SET", s.groupSet, maxNamedSets),
                 Slash("Group SET", s.groupSet), CheckSort(s.sort, maxNamedSets),
                 s.subCase ? Slash("Sub-Case Output", s.subCaseTag) : std::nullopt);
}

// ---- checks and files -------------------------------------------------------------------

std::optional<std::string> CheckOut(const OutSettings& s, int maxNamedSets)
{
    // Tag text is examined only when its box is ticked, as it is not written otherwise. The
    // location counts are checked even when their output is switched off, since OutValues writes
    // them regardless.
    return First(Slash("Results Case/SET", s.results), NotACaseNumber("Results Case/SET", s.results),
                 s.subCase ? Slash("Sub-Case Output", s.subCaseTag) : std::nullopt,
                 NotANumber("No of Locations on Span (Forces)", s.forceLocs),
                 NotANumber("No of Locations on Span (Stresses)", s.stressLocs),
                 NotANumber("Stress Ratio Limit", s.stressLimit),
                 GroupOutOfRange("Group SET", s.groupSet, maxNamedSets), Slash("Group SET", s.groupSet),
                 CheckSort(s.sort, maxNamedSets));
}

std::optional<std::string> CheckClavent(const ClaventSettings& s, int maxNamedSets)
{
    // The number is checked without its "S", which ClaventCase adds later. Each tag counts only
    // while its box is ticked.
    return First(Slash("Results Case/SET", s.number), NotACaseNumber("Results Case/SET", s.number),
                 NotANumber("Lower UR Output Limit", s.limit),
                 GroupOutOfRange("Identification Group SET", s.group, maxNamedSets),
                 Slash("Identification Group SET", s.group),
                 s.outTag ? Slash("Sub-Case Output", s.outTagText) : std::nullopt,
                 s.inTag ? Slash("Sub-Case Input (Restrict)", s.inTagText) : std::nullopt);
}

std::optional<std::string> CheckPravel(const PravelSettings& s, int maxNamedSets)
{
    // A lone "-" is a permitted entry here but would fail the number test, so it has to be let
    // through before GroupOutOfRange sees it.
    return First(s.groupSet == "-" ? std::nullopt : GroupOutOfRange("Group SET", s.groupSet, maxNamedSets),
                 Slash("Group SET", s.groupSet), CheckSort(s.sort, maxNamedSets),
                 s.subCase ? Slash("Sub-Case Output", s.subCaseTag) : std::nullopt, Slash("Comb", s.comb),
                 Slash("SET", s.set));
}

std::string UnreadLines(std::string_view file, const std::vector<std::string>& lines,
                        const std::vector<std::size_t>& unread)
{
    std::string text;
    for (std::size_t i : unread) {
        text += (text.empty() ? "" : "\n") + std::string(file) + " line " + std::to_string(i + 1) +
                ": not read: \"" + common::Trim(i < lines.size() ? lines[i] : std::string()) + "\"";
    }
    return text;
}

std::string UnreadLinesText(std::string_view file, const std::vector<std::string>& lines,
                            const std::vector<std::size_t>& unread)
{
    std::string text = UnreadLines(file, lines, unread);
    // The explanation is added only when there is something to explain, so callers can still take
    // an empty result to mean that every line was read.
    if (!text.empty()) {
        text +=
            "\n\nThe value in hand is shown in place of each value not read; a run asks before it "
            "writes the file from what the boxes show.";
    }
    return text;
}

std::vector<std::string> ReadControlLines(const std::filesystem::path& file)
{
    return common::ReadFileLines(file).lines;
}

void WriteControlLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) {
        // The last line is closed with CR LF like the rest, and an empty list gives an empty file.
        text += l + "\r\n";
    }
    common::WriteFileAtomic(file, text);
}

}  // namespace run
