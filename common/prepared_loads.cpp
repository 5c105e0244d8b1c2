/*
 * Turns the results of load preparation into bytes or text and back, for three files of each load
 * case: the prepared loads (.1), the face loads (.1F) and the totals (.#). Each binary format has
 * a pack and an unpack function that must visit the fields in the same order, with thin wrappers
 * for the file access. The totals file can carry a mark with digests of the other two, so a case
 * is marked after they are written; PreparedFilesFault later compares the mark with the files as
 * they stand. The last part turns an element face and its pressures into a face-load record.
 */
#include "common/prepared_loads.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"
#include "common/whole_number.h"

namespace common {

namespace {

void PutSix(RecordWriter& w, const std::array<float, 6>& v)
{
    for (float x : v) {
        w.F32(x);
    }
}

std::array<float, 6> GetSix(RecordReader& r)
{
    std::array<float, 6> v{};
    for (float& x : v) {
        x = r.F32();
    }
    return v;
}

// An empty `what` is replaced by a general name, so the message still has a subject when the bytes
// came without one.
[[noreturn]] void Damaged(const std::string& what, const std::string& why)
{
    throw FormatError((what.empty() ? std::string("prepared load file") : what) + ": " + why);
}

// A count stored as a real: truncated toward zero, as the solver reads it.
std::size_t RealCount(RecordReader& r, const std::string& what, const char* section)
{
    const float c = r.F32();
    // The tests come before the conversion, which is undefined for NaN, infinity and values out of
    // range. A negative value is refused before it is truncated: -0.5 is an error and not a count
    // of 0, while 3.7 gives 3.
    if (!std::isfinite(c) || c < 0.0f || c > float(std::numeric_limits<std::int32_t>::max())) {
        Damaged(what, std::string("the count of ") + section + " is not a usable number");
    }
    return std::size_t(std::trunc(c));
}

// A count whose items must fit the bytes left, so that a damaged count cannot
// make the reader reserve more than the file holds.
void NeedItems(const RecordReader& r, std::size_t count, std::size_t itemBytes, const std::string& what,
               const char* section)
{
    // Dividing the bytes left cannot overflow, as multiplying a damaged count could. With 100
    // bytes left and items of 28 bytes, 3 items pass and 4 are refused.
    if (count > r.Remaining() / itemBytes) {
        Damaged(what, std::string("the file ends inside ") + section);
    }
}

// Sections 6 to 8.
void ReadListSections(RecordReader& r, PreparedLoadFile& f, const std::string& what)
{
    // The sections carry no tags, so position alone tells them apart. The widths must match
    // PackPreparedLoadFile: the count and element numbers of section 6 take 16 bits, the counts
    // and couple numbers of sections 7 and 8 take 32. One wrong width would shift everything after
    // it.
    const std::int16_t n6 = r.I16();
    // Tested before the cast to std::size_t, which would turn -1 into a huge count and have it
    // reported as a file that ends too early.
    if (n6 < 0) {
        Damaged(what, "the count of section 6 is negative");
    }
    NeedItems(r, std::size_t(n6), kElementForceItemBytes, what, "section 6");
    f.ElementForces.resize(std::size_t(n6));
    for (ElementForceItem& e : f.ElementForces) {
        e.Element = r.I16();
        e.Value = r.F32();
    }
    const std::int32_t n7 = r.I32();
    if (n7 < 0) {
        Damaged(what, "the count of section 7 is negative");
    }
    NeedItems(r, std::size_t(n7), kCoupleDispItemBytes, what, "section 7");
    f.CoupleDisplacements.resize(std::size_t(n7));
    for (CoupleDisplacementItem& c : f.CoupleDisplacements) {
        c.Couple = r.I32();
        c.Code = r.F32();
        c.Value = r.F32();
    }
    const std::int32_t n8 = r.I32();
    if (n8 < 0) {
        Damaged(what, "the count of section 8 is negative");
    }
    NeedItems(r, std::size_t(n8), kCoupleSettingItemBytes, what, "section 8");
    f.CoupleSettings.resize(std::size_t(n8));
    for (CoupleSettingItem& c : f.CoupleSettings) {
        c.Couple = r.I32();
        c.Value = r.I32();
    }
}

}  // namespace

// Writes sections 1 to 9 one after another without tags or offsets. Sections 1 and 5 store no
// count, because the reader is given the number of elements; both must therefore have the same
// length, and the first check refuses anything else.
std::vector<std::uint8_t> PackPreparedLoadFile(const PreparedLoadFile& f)
{
    if (f.EndLoads.size() != f.CaseTerms.size()) {
        throw std::invalid_argument("prepared load file: sections 1 and 5 must have one record per element");
    }
    // Section 6 alone stores its count in 16 bits: 32768 items would not fit the cast made when it
    // is written.
    if (f.ElementForces.size() > std::size_t(std::numeric_limits<std::int16_t>::max())) {
        throw std::invalid_argument("prepared load file: too many element force items");
    }
    std::vector<std::uint8_t> out;
    RecordWriter w(out);
    for (const EndLoadRecord& e : f.EndLoads) {
        w.I16(e.Label).I16(e.Node1);
        PutSix(w, e.Load1);
        w.I16(e.Node2);
        PutSix(w, e.Load2);
    }
    for (float a : f.Acceleration) {
        w.F32(a);
    }
    // Sections 3 and 4 store their counts as Singles, to be read back by RealCount. A Single holds
    // every whole number up to 16777216 exactly.
    w.F32(float(f.NodalForces.size()));
    for (const NodalForceItem& n : f.NodalForces) {
        w.F32(n.Node);
        PutSix(w, n.Load);
        w.F32(n.Mass);
    }
    w.F32(float(f.PrescribedDisplacements.size()));
    for (const NodalDisplacementItem& d : f.PrescribedDisplacements) {
        w.F32(d.Node);
        PutSix(w, d.Value);
    }
    for (const ElementCaseTerms& t : f.CaseTerms) {
        w.F32(t.InitialStrain).F32(t.ThermalStrain).F32(t.PressureDifference).F32(t.ExternalPressure);
        w.F32(t.PressureEndForce);
    }
    w.I16(std::int16_t(f.ElementForces.size()));
    for (const ElementForceItem& e : f.ElementForces) {
        w.I16(e.Element).F32(e.Value);
    }
    w.I32(std::int32_t(f.CoupleDisplacements.size()));
    for (const CoupleDisplacementItem& c : f.CoupleDisplacements) {
        w.I32(c.Couple).F32(c.Code).F32(c.Value);
    }
    w.I32(std::int32_t(f.CoupleSettings.size()));
    for (const CoupleSettingItem& c : f.CoupleSettings) {
        w.I32(c.Couple).I32(c.Value);
    }
    // Without strains section 9 is left out altogether, not written with a count of 0. The reader
    // notices its absence by reaching the end of the bytes after section 8.
    if (!f.RecordStrains.empty()) {
        w.I32(std::int32_t(f.RecordStrains.size()));
        for (const RecordStrainItem& e : f.RecordStrains) {
            w.I32(e.Element).F32(e.Strain);
        }
    }
    return out;
}

// The file does not store `ne`, so the caller must pass the element count the file was prepared
// with; another count would make the sections after the first start at the wrong byte. `what`
// names the source in error messages.
PreparedLoadFile UnpackPreparedLoadFile(std::span<const std::uint8_t> bytes, int ne, PreparedSections which,
                                        const std::string& what)
{
    if (ne < 0) {
        throw std::invalid_argument("prepared load file: negative element count");
    }
    RecordReader r(bytes, what);
    PreparedLoadFile f;
    NeedItems(r, std::size_t(ne), kEndLoadRecordBytes, what, "section 1");
    f.EndLoads.resize(std::size_t(ne));
    for (EndLoadRecord& e : f.EndLoads) {
        e.Label = r.I16();
        e.Node1 = r.I16();
        e.Load1 = GetSix(r);
        e.Node2 = r.I16();
        e.Load2 = GetSix(r);
    }
    for (float& a : f.Acceleration) {
        a = r.F32();
    }
    // The count is checked against the bytes left before the list is sized, in this section and
    // the ones after it.
    const std::size_t n3 = RealCount(r, what, "section 3");
    NeedItems(r, n3, kNodalForceItemBytes, what, "section 3");
    f.NodalForces.resize(n3);
    for (NodalForceItem& n : f.NodalForces) {
        n.Node = r.F32();
        n.Load = GetSix(r);
        n.Mass = r.F32();
    }
    const std::size_t n4 = RealCount(r, what, "section 4");
    NeedItems(r, n4, kNodalDispItemBytes, what, "section 4");
    f.PrescribedDisplacements.resize(n4);
    for (NodalDisplacementItem& d : f.PrescribedDisplacements) {
        d.Node = r.F32();
        d.Value = GetSix(r);
    }
    NeedItems(r, std::size_t(ne), kCaseTermsRecordBytes, what, "section 5");
    f.CaseTerms.resize(std::size_t(ne));
    for (ElementCaseTerms& t : f.CaseTerms) {
        t.InitialStrain = r.F32();
        t.ThermalStrain = r.F32();
        t.PressureDifference = r.F32();
        t.ExternalPressure = r.F32();
        t.PressureEndForce = r.F32();
    }
    if (which == PreparedSections::Solver) {
        // Of what follows section 5 the solver takes section 9 alone.
        PreparedLoadFile lists;
        // Section 9 starts wherever section 8 ends, so the lists between must be walked even
        // though their contents are dropped. If they are damaged the solver still gets sections 1
        // to 5, with no record strains; a full read reports the same damage as an error.
        try {
            ReadListSections(r, lists, what);
        } catch (const FormatError&) {
            return f;
        }
    } else {
        ReadListSections(r, f, what);
    }
    // Bytes left at this point are taken as section 9, for the solver and for a full read alike. A
    // stored count of 0 is accepted too, and the last item must end the file exactly.
    if (!r.AtEnd()) {
        const std::int32_t n9 = r.I32();
        if (n9 < 0) {
            Damaged(what, "the count of section 9 is negative");
        }
        NeedItems(r, std::size_t(n9), kRecordStrainItemBytes, what, "section 9");
        f.RecordStrains.resize(std::size_t(n9));
        for (RecordStrainItem& e : f.RecordStrains) {
            e.Element = r.I32();
            e.Strain = r.F32();
        }
        if (!r.AtEnd()) {
            Damaged(what, "bytes follow section 9");
        }
    }
    return f;
}

void WritePreparedLoadFile(const std::filesystem::path& path, const PreparedLoadFile& f)
{
    // Packing is finished before the write begins, so contents that cannot be packed throw with
    // the file on disk untouched.
    WriteFileAtomic(path, PackPreparedLoadFile(f));
}

PreparedLoadFile ReadPreparedLoadFile(const std::filesystem::path& path, int ne, PreparedSections which)
{
    return UnpackPreparedLoadFile(ReadAllBytes(path), ne, which, path.string());
}

// ---- .1F ---------------------------------------------------------------------

std::vector<std::uint8_t> PackFaceLoadFile(const FaceLoadFile& f)
{
    // Both counts are stored in 16 bits, which limits faces and temperatures to 32767 each.
    constexpr std::size_t kMaxCount = std::size_t(std::numeric_limits<std::int16_t>::max());
    if (f.Faces.size() > kMaxCount || f.Temperatures.size() > kMaxCount) {
        throw std::invalid_argument("face-load file: too many records");
    }
    std::vector<std::uint8_t> out;
    RecordWriter w(out);
    w.I16(std::int16_t(f.Faces.size()));
    for (const FaceLoadRecord& r : f.Faces) {
        // Points and values share one stored count, so lists of different length could not be read
        // back.
        if (r.Points.empty() || r.Points.size() > std::size_t(kMaxFaceLoadPoints) ||
            r.Values.size() != r.Points.size()) {
            throw std::invalid_argument("face-load file: a record needs 1 to 8 points, each with a value");
        }
        w.I16(r.Element).I16(r.Direction).I16(std::int16_t(r.Points.size()));
        for (std::int16_t p : r.Points) {
            w.I16(p);
        }
        for (float v : r.Values) {
            w.F32(v);
        }
    }
    // The tail is written even when no node has a temperature: a count of 0 and then the ambient
    // temperature. The reader expects both in every file.
    w.I16(std::int16_t(f.Temperatures.size()));
    w.F32(f.AmbientTemperature);
    for (const NodalTemperatureItem& t : f.Temperatures) {
        w.I16(t.Node).F32(t.Temperature);
    }
    return out;
}

FaceLoadFile UnpackFaceLoadFile(std::span<const std::uint8_t> bytes, const std::string& what)
{
    RecordReader r(bytes, what);
    FaceLoadFile f;
    const std::int16_t m = r.I16();
    if (m < 0) {
        Damaged(what, "the face-load count is negative");
    }
    // The count is at most 32767 and a record has at most kMaxFaceLoadPoints points, so sizing the
    // lists before their bytes are read needs only limited memory. That is why no NeedItems check
    // stands here.
    f.Faces.resize(std::size_t(m));
    for (FaceLoadRecord& rec : f.Faces) {
        rec.Element = r.I16();
        rec.Direction = r.I16();
        const std::int16_t k = r.I16();
        if (k < 1 || k > kMaxFaceLoadPoints) {
            Damaged(what, "a face-load record has " + std::to_string(k) + " load points");
        }
        rec.Points.resize(std::size_t(k));
        for (std::int16_t& p : rec.Points) {
            p = r.I16();
        }
        rec.Values.resize(std::size_t(k));
        for (float& v : rec.Values) {
            v = r.F32();
        }
    }
    const std::int16_t nt = r.I16();
    if (nt < 0) {
        Damaged(what, "the nodal temperature count is negative");
    }
    f.AmbientTemperature = r.F32();
    f.Temperatures.resize(std::size_t(nt));
    for (NodalTemperatureItem& t : f.Temperatures) {
        t.Node = r.I16();
        t.Temperature = r.F32();
    }
    if (!r.AtEnd()) {
        Damaged(what, "bytes follow the temperature tail");
    }
    return f;
}

void WriteFaceLoadFileBytes(const std::filesystem::path& path, const FaceLoadFile& f)
{
    WriteFileAtomic(path, PackFaceLoadFile(f));
}

FaceLoadFile ReadFaceLoadFileBytes(const std::filesystem::path& path)
{
    return UnpackFaceLoadFile(ReadAllBytes(path), path.string());
}

// ---- .# ------------------------------------------------------------------------

std::string FormatCaseTotals(const CaseTotals& t)
{
    std::string text = StrSingle(t.Total[0]) + " " + StrSingle(t.Total[1]) + " " + StrSingle(t.Total[2]) +
                       "\r\n" + t.Date + "\r\n" + t.Time + "\r\n";
    if (!t.Mark.empty() || !t.StrainElements.empty()) {
        text += t.Mark + "\r\n";
    }
    if (!t.StrainElements.empty()) {
        text += FormatStrainElements(t.StrainElements) + "\r\n";
    }
    return text;
}

namespace {

constexpr std::string_view kStrainHead = "ESTR elements";

}  // namespace

// Elements 3 and 17 give "ESTR elements 3 17". An empty list gives the head alone, which
// ParseStrainElements reads back as an empty list.
std::string FormatStrainElements(const std::vector<int>& elements)
{
    std::string t(kStrainHead);
    for (int e : elements) {
        t += " " + std::to_string(e);
    }
    return t;
}

// Gives no value when the head is missing or when a single word is not a whole number from 1 up: a
// partly readable line yields none of its elements.
std::optional<std::vector<int>> ParseStrainElements(std::string_view line)
{
    if (line.substr(0, kStrainHead.size()) != kStrainHead) {
        return std::nullopt;
    }
    std::vector<int> elements;
    std::size_t pos = kStrainHead.size();
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') {
            ++pos;
        }
        std::size_t end = pos;
        while (end < line.size() && line[end] != ' ') {
            ++end;
        }
        // Only blanks were left, so trailing blanks end the list without an error.
        if (end == pos) {
            break;
        }
        const std::optional<std::int32_t> e = ReadWholeNumber(line.substr(pos, end - pos));
        if (!e || *e < 1) {
            return std::nullopt;
        }
        elements.push_back(*e);
        pos = end;
    }
    return elements;
}

CaseTotals ParseCaseTotals(std::string_view text, const std::string& what)
{
    TextReader in = TextReader::FromString(std::string(text));
    const auto line1 = in.ReadLine();
    const auto line2 = in.ReadLine();
    const auto line3 = in.ReadLine();
    const std::string name = what.empty() ? std::string("totals file") : what;
    if (!line1 || !line2 || !line3) {
        throw FormatError(name + ": the file has fewer than three lines");
    }
    CaseTotals t;
    std::size_t pos = 0;
    const std::string& l = *line1;
    // Runs of blanks, tabs and commas count as one separator, so "1, 2,3" gives three totals. Text
    // after the third total is not looked at.
    for (float& total : t.Total) {
        while (pos < l.size() && (l[pos] == ' ' || l[pos] == '\t' || l[pos] == ',')) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < l.size() && l[end] != ' ' && l[end] != '\t' && l[end] != ',') {
            ++end;
        }
        const auto v = ParseSingle(std::string_view(l).substr(pos, end - pos));
        // An empty word means that the line ended before its third total.
        if (pos == end || !v) {
            throw FormatError(name + ": line 1 does not hold three totals");
        }
        total = *v;
        pos = end;
    }
    t.Date = *line2;
    t.Time = *line3;
    if (const auto line4 = in.ReadLine()) {
        t.Mark = *line4;
    }
    if (const auto line5 = in.ReadLine()) {
        t.StrainElements = ParseStrainElements(*line5).value_or(std::vector<int>{});
    }
    return t;
}

void WriteCaseTotals(const std::filesystem::path& path, const CaseTotals& t)
{
    WriteFileAtomic(path, FormatCaseTotals(t));
}

CaseTotals ReadCaseTotals(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = ReadAllBytes(path);
    return ParseCaseTotals(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           path.string());
}

// The texts are searched for anywhere in the line, so words before or after them do not hide a
// summary.
bool IsPreparationSummary(std::string_view line)
{
    return line.find(kLoadsNotAppliedText) != std::string_view::npos ||
           line.find(kAppliesNoLoadText) != std::string_view::npos ||
           line.find(kNotFactoredSumText) != std::string_view::npos;
}

// One case gives "load case 1", three give "load cases 1, 2 and 3". An empty list would leave the
// words without a number, so CasesSolvedText tests for it before calling.
std::string CaseListText(const std::vector<std::string>& cases)
{
    std::string t = "load case" + std::string(cases.size() == 1 ? " " : "s ");
    for (std::size_t k = 0; k < cases.size(); ++k) {
        t += (k == 0 ? "" : k + 1 == cases.size() ? " and " : ", ") + cases[k];
    }
    return t;
}

// With cases 1 and 2 solved and case 3 not, the text is "Load cases 1 and 2 solved; load case 3
// not solved: " and the reason. Each unsolved case gets its own clause because each has its own
// reason.
std::string CasesSolvedText(const std::vector<std::string>& solved,
                            const std::vector<std::pair<std::string, std::string>>& unsolved)
{
    std::string t = solved.empty() ? std::string("No load case") : CaseListText(solved);
    // Only the first letter changes, and the text is never empty here. The cast keeps a negative
    // char out of toupper, which is undefined for it.
    t[0] = char(std::toupper(static_cast<unsigned char>(t[0])));
    t += " solved";
    for (const auto& [label, why] : unsolved) {
        t += "; " + CaseListText({label}) + " not solved: " + why;
    }
    return t;
}

// ---- the mark of a prepared case ---------------------------------------------------

namespace {

constexpr std::string_view kMarkHead = "Prepared case ";

// FNV-1a, 64 bits, of the file's bytes: enough to tell one preparation's file
// from another's; "none" when the file is missing.
std::string DigestOf(const std::string& path)
{
    const auto found = FindFileNoCase(path);
    if (!found) {
        return "none";
    }
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : ReadAllBytes(*found)) {
        // The order, exclusive or and then multiply, is what makes this FNV-1a, and the product
        // wraps modulo 2^64 by design. Changing either would make every mark already stored differ
        // from its files.
        h = (h ^ b) * 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string t(16, '0');
    // Filling from the last digit backwards keeps leading zeros, so a digest always has 16
    // characters and no blank, as the word splitting in ParsePreparedMark needs.
    for (int i = 15; i >= 0; --i, h >>= 4) {
        t[std::size_t(i)] = digits[h & 15u];
    }
    return t;
}

std::string CaseFileName(const std::string& modelPath, const char* ext, const std::string& caseText)
{
    return modelPath + ext + caseText;
}

}  // namespace

// The model path stands last because it may hold blanks: the parser cuts the words before it at
// single blanks and takes the rest whole.
std::string FormatPreparedMark(const PreparedMark& m)
{
    return std::string(kMarkHead) + m.Case + " loads " + m.Loads + " faces " + m.Faces + " model " +
           m.ModelPath;
}

std::optional<PreparedMark> ParsePreparedMark(std::string_view line)
{
    if (line.substr(0, kMarkHead.size()) != kMarkHead) {
        return std::nullopt;
    }
    std::string rest(line.substr(kMarkHead.size()));
    PreparedMark m;
    // Cuts the next word off `rest`, up to a blank that must follow it. An empty word fails, so
    // two blanks in a row make the mark unreadable.
    const auto word = [&rest](std::string& into) {
        const auto blank = rest.find(' ');
        if (blank == std::string::npos) {
            return false;
        }
        into = rest.substr(0, blank);
        rest.erase(0, blank + 1);
        return !into.empty();
    };
    std::string key1, key2, key3;
    // The order of the tests is the order of the words in the mark, since each call of word()
    // consumes one. What is left after "model" is the path and must not be empty.
    if (!word(m.Case) || !word(key1) || key1 != "loads" || !word(m.Loads) || !word(key2) || key2 != "faces" ||
        !word(m.Faces) || !word(key3) || key3 != "model" || rest.empty()) {
        return std::nullopt;
    }
    m.ModelPath = rest;
    return m;
}

// Digests the files as they are at the moment of the call, so to mark a case both must already be
// in their final state.
PreparedMark MarkOfPreparedFiles(const std::string& modelPath, const std::string& caseText)
{
    return {caseText, DigestOf(CaseFileName(modelPath, ".1", caseText)),
            DigestOf(CaseFileName(modelPath, ".1F", caseText)), modelPath};
}

void MarkPreparedCase(const std::string& modelPath, const std::string& caseText)
{
    const auto totals = FindFileNoCase(CaseFileName(modelPath, ".#", caseText));
    // Without a totals file there is no place for the mark. The case then stays unmarked, which
    // PreparedFilesFault accepts.
    if (!totals) {
        return;
    }
    // The file is rewritten from the parsed totals with only the mark replaced. Anything that
    // CaseTotals does not hold, such as lines after the fifth, is not carried over.
    CaseTotals t = ReadCaseTotals(*totals);
    t.Mark = FormatPreparedMark(MarkOfPreparedFiles(modelPath, caseText));
    WriteCaseTotals(*totals, t);
}

// Returns a message when the files differ from those that were marked, and an empty string
// otherwise. It is also empty when there is no totals file or no readable mark, because there is
// then nothing to compare with.
std::string PreparedFilesFault(const std::string& modelPath, const std::string& caseText)
{
    const std::string totalsName = CaseFileName(modelPath, ".#", caseText);
    const auto totals = FindFileNoCase(totalsName);
    if (!totals) {
        return {};
    }
    const std::optional<PreparedMark> made = ParsePreparedMark(ReadCaseTotals(*totals).Mark);
    if (!made) {
        return {};
    }
    const std::string here = "load case " + caseText + " of " + modelPath;
    // Tested before the digests: if all three files were copied from another model or case, the
    // digests would agree with each other and only the names in the mark would show it.
    if (!SameModelPath(made->ModelPath, modelPath) || made->Case != caseText) {
        return "The prepared files of " + here + " were prepared for load case " + made->Case + " of " +
               made->ModelPath + ": prepare " + here + " again";
    }
    const PreparedMark now = MarkOfPreparedFiles(modelPath, caseText);
    // A file missing both at marking and now gives "none" twice and passes, as for a case without
    // face loads. One added or removed since then differs and is reported.
    for (const auto& [ext, was, is] :
         {std::tuple{".1", made->Loads, now.Loads}, {".1F", made->Faces, now.Faces}}) {
        if (was != is) {
            return "The prepared file " + CaseFileName(modelPath, ext, caseText) +
                   " is not the one prepared for " + here +
                   " (another run or model has changed it since): prepare " + here + " again";
        }
    }
    return {};
}

namespace {

using Points = std::initializer_list<std::int16_t>;

FaceLoadRecord Record(std::int16_t element, std::int16_t direction, Points points,
                      std::initializer_list<float> values)
{
    FaceLoadRecord r;
    r.Element = element;
    r.Direction = direction;
    r.Points.assign(points.begin(), points.end());
    r.Values.assign(values.begin(), values.end());
    return r;
}

float Mean(float a, float b)
{
    return (a + b) / 2.0f;
}

}  // namespace

// Returns why a load on this face and direction would have no effect, or an empty string when none
// of the reasons applies. The face itself is tested first, so the later messages can speak of a
// face that exists.
std::string FaceLoadMisfit(int element, int typeCode, int nodeCount, int face, int direction)
{
    const std::string head = "element " + std::to_string(element) + " (type " + std::to_string(typeCode) +
                             ", " + std::to_string(nodeCount) + " nodes)";
    const float none[5] = {};
    // FaceLoadOf is asked with zero pressures and direction 1 merely to learn whether the face
    // exists, which keeps the face numbering in one place. Face 0 has to be excluded here because
    // FaceLoadOf counts it among the surfaces for type codes 50 to 69.
    if (face == 0 || std::abs(face) > 32767 ||
        !FaceLoadOf(std::int16_t(element), std::int16_t(typeCode), nodeCount, face, 1, none)) {
        return head + " has no face " + std::to_string(face) + ": FP loads nothing there";
    }
    // For these type codes faces 1 and 2 are the surfaces and the edges are numbered from 3, so
    // direction 2 remains open to faces 3 and up.
    if (direction == 2 && typeCode >= 50 && typeCode < 70 && std::abs(face) <= 2) {
        return "direction 2 is a traction along an edge: on face " + std::to_string(face) +
               ", the surface of " + head + ", FP loads nothing";
    }
    // A plane or axisymmetric element has no freedom out of its plane.
    if (direction == 3 && typeCode >= 30 && typeCode < 50) {
        return "direction 3 acts out of the plane of " + head +
               ", which has no freedom there: FP loads nothing";
    }
    // A solid's face takes a pressure normal to it alone.
    if ((direction == 2 || direction == 3) && typeCode >= 70) {
        return "direction " + std::to_string(direction) + " is not taken by the face of " + head +
               ", a solid: FP presses a solid's face normal to it (direction 1) only";
    }
    return {};
}

// Type code and node count select a table of the element's local node positions, the face selects
// a row, and the pressures are paired with that row. `p` is used from index 1; p[0] is not read.
// The result is empty when the element has no such face. The direction is copied unchecked:
// FaceLoadMisfit is what judges it.
std::optional<FaceLoadRecord> FaceLoadOf(std::int16_t element, std::int16_t typeCode, int nodeCount, int face,
                                         std::int16_t direction, const float (&p)[5])
{
    const int f = std::abs(face);
    const float P1 = p[1], P2 = p[2], P3 = p[3], P4 = p[4];
    std::optional<FaceLoadRecord> r;
    // `first` is the face number of the first edge. With first = 3, face 4 gives i = 1, the edge
    // from node 2 to node 3. A face outside the list leaves `r` empty.
    auto edge2 = [&](std::initializer_list<Points> edges, int first) {
        const int i = f - first;
        if (i >= 0 && i < int(edges.size())) {
            r = Record(element, direction, edges.begin()[i], {P1, P2});
        }
    };
    auto edge3 = [&](std::initializer_list<Points> edges, int first) {
        const int i = f - first;
        if (i >= 0 && i < int(edges.size())) {
            r = Record(element, direction, edges.begin()[i], {P1, P2, P3});
        }
    };

    // Below 50 the faces are the element's edges, numbered from 1. An edge of two nodes takes P1
    // and P2; one with a mid-side node takes P1, P2 and P3 in the order of its nodes, so P2 acts
    // at the middle.
    if (typeCode < 50) {
        switch (nodeCount) {
            case 3:
                edge2({{1, 2}, {2, 3}, {3, 1}}, 1);
                break;
            case 4:
                edge2({{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 1);
                break;
            case 6:
                edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 1}}, 1);
                break;
            case 8:
                edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}}, 1);
                break;
            default:
                break;
        }
    } else if (typeCode < 70) {
        const bool surface = f <= 2;
        switch (nodeCount) {
            case 3:
                if (surface) {
                    r = Record(element, direction, {1, 2, 3}, {P1, P2, P3});
                } else {
                    edge2({{1, 2}, {2, 3}, {3, 1}}, 3);
                }
                break;
            case 4:
                if (surface) {
                    r = Record(element, direction, {1, 2, 3, 4}, {P1, P2, P3, P4});
                } else {
                    edge2({{1, 2}, {2, 3}, {3, 4}, {4, 1}}, 3);
                }
                break;
            case 6:
                if (surface) {
                    // The pressures belong to the corners, nodes 1, 3 and 5, and each mid-side
                    // node takes the mean of its neighbours: 10, 20 and 30 become 10, 15, 20, 25,
                    // 30, 20.
                    r = Record(element, direction, {1, 2, 3, 4, 5, 6},
                               {P1, Mean(P1, P2), P2, Mean(P2, P3), P3, Mean(P3, P1)});
                } else {
                    edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 1}}, 3);
                }
                break;
            case 8:
                if (surface) {
                    r = Record(element, direction, {1, 2, 3, 4, 5, 6, 7, 8},
                               {P1, Mean(P1, P2), P2, Mean(P2, P3), P3, Mean(P3, P4), P4, Mean(P4, P1)});
                } else {
                    edge3({{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}}, 3);
                }
                break;
            default:
                break;
        }
    } else {
        switch (nodeCount) {
            case 8: {
                // The pressures follow the order of the row, not the node numbers: on face 3, P1
                // acts at node 4 and P2 at node 1. Reordering a row would therefore move the
                // loads.
                static const Points kFaces[] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {4, 1, 5, 8},
                                                {2, 3, 7, 6}, {5, 1, 2, 6}, {4, 8, 7, 3}};
                if (f >= 1 && f <= 6) {
                    r = Record(element, direction, kFaces[f - 1], {P1, P2, P3, P4});
                }
                break;
            }
            case 4: {
                // As with the 8-node solid, pressures go by place in the row: on face 4, P1 acts
                // at node 3, P2 at node 1 and P3 at node 4.
                static const Points kFaces[] = {{1, 2, 3}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}};
                if (f >= 1 && f <= 4) {
                    r = Record(element, direction, kFaces[f - 1], {P1, P2, P3});
                }
                break;
            }
            case 10: {
                // Corner positions 1, 3, 5 of each list are corner nodes 1..4 of the
                // element and take that corner's pressure; the mid-side positions
                // take the mean of their two neighbours.
                static const Points kFaces[] = {
                    {1, 5, 2, 6, 3, 7}, {1, 5, 2, 9, 4, 8}, {2, 6, 3, 10, 4, 9}, {3, 7, 1, 8, 4, 10}};
                if (f >= 1 && f <= 4) {
                    const Points& pts = kFaces[f - 1];
                    const std::int16_t* q = pts.begin();
                    // Here the node number itself picks the pressure, unlike the solids above.
                    // Face 3 starts 3, 7, 1, 8, 4, so its corners take P3, P1 and P4, and node 7
                    // takes the mean of P3 and P1.
                    const float c1 = p[q[0]], c3 = p[q[2]], c5 = p[q[4]];
                    r = Record(element, direction, pts,
                               {c1, Mean(c1, c3), c3, Mean(c3, c5), c5, Mean(c5, c1)});
                }
                break;
            }
            default:
                break;
        }
    }
    // From type code 50 up, values on face 1 change sign: a pressure of 5 is stored as -5. `f` no
    // longer has the sign of `face`, so face -1 is treated the same way.
    if (r && typeCode >= 50 && f == 1) {
        for (float& v : r->Values) {
            v = -v;
        }
    }
    return r;
}

}  // namespace common
