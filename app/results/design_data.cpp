#include "app/results/design_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "app/model/files/model_files.h"
#include "app/model/language/numeric_fields.h"
#include "common/design_files.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/refused_files.h"
#include "common/text.h"
#include "common/value_range.h"

namespace results {

namespace {

constexpr const char* kMemberError = "Data Error in Member Design Data File .ELN";
constexpr const char* kJointError = "Data Error in Joint Design Data File .ECI";

std::string FileText(const common::fs::path& path)
{
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A label as the records write it: a blank, the digits, a blank.
std::string LabelItem(int label)
{
    return common::Str(std::int32_t(label)) + " ";
}

// Blanks up to the 1-based column.
void PadToColumn(std::string& line, std::size_t column)
{
    if (line.size() + 1 < column) {
        line.append(column - 1 - line.size(), ' ');
    }
}

// A value right-aligned in width characters, in the pattern where that
// keeps every digit the value has (a length of 0.0625 stays 0.0625, as the
// dialog showed it); a text that fills or overflows the field keeps one
// blank before it, so that no two values run together and no digit is lost.
std::string Field(float value, const char* pattern, std::size_t width)
{
    const std::string text = model::AllDigitsInPattern(value, pattern);
    if (text.size() >= width) {
        return " " + text;
    }
    return std::string(width - text.size(), ' ') + text;
}

// Why a record that reads whole does not fit the model: empty when it fits.
std::string Misfit(const model::ModelStore&, int, const std::array<float, 5>&)
{
    return {};
}
std::string Misfit(const model::ModelStore& st, int e, const common::CanRecordRest& r)
{
    const bool end = (st.ElemNode1.InRange(e) && r.node == st.ElemNode1[e]) ||
                     (st.ElemNode2.InRange(e) && r.node == st.ElemNode2[e]);
    return end ? std::string()
               : "node " + std::to_string(r.node) + " is at neither end of element " + std::to_string(e);
}

// What a record is for beside its element, so that two records for one thing
// can be told: a can belongs to one end of its element.
int RecordEnd(const std::array<float, 5>&)
{
    return 0;
}
int RecordEnd(const common::CanRecordRest& r)
{
    return r.node;
}

// The records of `key` in a design file: the label and what `read` takes
// after it. A record is refused, naming its line, when its key is written in
// other letters, its line is shaped as a record under another key, its line
// holds more than the record, its element is 0 or above ElementCount, it does
// not fit its element (a can at a node that is no end of it), or a record
// before it is for the same element (and end): the save would drop it. Throws common::FormatError naming
// the file and the line of the first record refused, and common::FileError
// when the file cannot be read at all.
template <class R>
auto ParseRecords(const model::ModelStore& st, const common::fs::path& path, const char* key, R&& read)
{
    std::vector<std::pair<int, decltype(read(std::declval<common::DesignFieldReader&>()))>> records;
    common::DesignFieldReader in(FileText(path));
    std::map<std::pair<int, int>, int> firstLine;  // element and end: the line of its record
    using common::DesignReadError, common::DesignReadFault;
    try {
        while (in.SeekKey(key, true)) {
            const int e = in.Label();
            if (e < 0) {
                throw DesignReadError(DesignReadFault::NotANumber, "a negative label", in.Line());
            }
            if (e == 0 || e > st.ElementCount) {
                throw DesignReadError(DesignReadFault::Malformed,
                                      "element " + std::to_string(e) + " is no element of the model (1 to " +
                                          std::to_string(st.ElementCount) + ")",
                                      in.Line());
            }
            auto record = read(in);
            in.EndRecord();
            if (const std::string why = Misfit(st, e, record); !why.empty()) {
                throw DesignReadError(DesignReadFault::Malformed, why, in.Line());
            }
            const int end = RecordEnd(record);
            if (const auto [at, first] = firstLine.emplace(std::pair(e, end), in.Line()); !first) {
                throw DesignReadError(DesignReadFault::Malformed,
                                      "a second record for element " + std::to_string(e) +
                                          (end != 0 ? " at node " + std::to_string(end) : std::string()) +
                                          " (the first is on line " + std::to_string(at->second) +
                                          "); one of them would be lost",
                                      in.Line());
            }
            records.emplace_back(e, record);
        }
    } catch (const common::DesignReadError& e) {
        throw common::FormatError(path.string() + ", " + e.WithLine());
    }
    return records;
}

// Reads every record of `key` and only then hands each to `store`: a file
// with a record that cannot be read is refused whole, naming its line, and
// nothing is read from it. False after the message.
template <class R, class S>
bool ReadRecords(model::ModelStore& st, const char* ext, const char* key, const char* error,
                 common::Prompter& prompter, R&& read, S&& store)
{
    const common::fs::path path = model::ModelFilePath(st, ext);
    if (!common::FileExistsNoCase(path)) {
        return true;
    }
    try {
        for (const auto& [e, record] : ParseRecords(st, path, key, read)) {
            store(e, record);
        }
    } catch (const std::runtime_error& e) {  // common::FormatError, common::FileError
        // Noted, so that a save after the user mends the file reads it again
        // first and keeps what it holds.
        st.RefusedReads.Note(path, e.what());
        prompter.Message(std::string(error) + "\n\n" + e.what() +
                             "\n\nNothing was read from the file; it is kept as it is and no save "
                             "replaces it until the line is mended.",
                         "Design Data", common::Icon::Exclamation);
        return false;
    }
    st.RefusedReads.Forget(path);
    return true;
}

// Before a save writes a design file whose read this session refused: the
// file, mended since, is read again, and each element it gives that the
// session holds nothing for takes the file's values; what the session set
// stands. A file that still cannot be read is left to RefuseUnreadable.
template <class R, class S>
void ReadAgainAfterRefusal(model::ModelStore& st, const char* ext, const char* key, R&& read, int last,
                           const std::function<bool(int)>& held, S&& store)
{
    const common::fs::path path = model::ModelFilePath(st, ext);
    if (st.RefusedReads.Check(path) == common::RefusedFiles::State::NotRefused) {
        return;
    }
    if (!common::FileExistsNoCase(path)) {
        st.RefusedReads.Forget(path);
        return;
    }
    std::vector<std::pair<int, decltype(read(std::declval<common::DesignFieldReader&>()))>> records;
    try {
        records = ParseRecords(st, path, key, read);
    } catch (const common::FormatError&) {
        return;
    }
    std::vector<bool> session(std::size_t(std::max(std::min<int>(st.ElementCount, last), 0) + 1), false);
    for (int e = 1; e < int(session.size()); ++e) {
        session[std::size_t(e)] = held(e);
    }
    for (const auto& [e, record] : records) {
        if (e >= 1 && e < int(session.size()) && !session[std::size_t(e)]) {
            store(e, record);
        }
    }
    st.RefusedReads.Forget(path);
}

void StoreMemberRecord(model::ModelStore& st, int e, const std::array<float, 5>& v)
{
    st.MemEffLx[e] = v[0];
    st.MemKx[e] = v[1];
    st.MemEffLy[e] = v[2];
    st.MemKy[e] = v[3];
    st.MemLlb[e] = v[4];
    st.MemberDesignFlag[e] = 1;
}

void StoreJointRecord(model::ModelStore& st, int e, const common::CanRecordRest& r)
{
    st.JointCanFlag[e] = 1;
    if (st.ElemNode1.InRange(e) && r.node == st.ElemNode1[e]) {
        st.JointCanData(1, e) = r.wall;
        st.JointCanData(3, e) = r.od;
    }
    if (st.ElemNode2.InRange(e) && r.node == st.ElemNode2[e]) {
        st.JointCanData(2, e) = r.wall;
        st.JointCanData(4, e) = r.od;
    }
}

// Whether the session holds member design values, or a can, for element e.
bool HoldsMember(const model::ModelStore& st, int e)
{
    return st.MemberDesignFlag[e] == 1 || st.MemEffLx[e] != 0 || st.MemKx[e] != 0 || st.MemEffLy[e] != 0 ||
           st.MemKy[e] != 0 || st.MemLlb[e] != 0;
}
bool HoldsJoint(const model::ModelStore& st, int e)
{
    if (st.JointCanFlag[e] == 1) {
        return true;
    }
    for (int k = 1; k <= 4; ++k) {
        if (st.JointCanData(k, e) != 0) {
            return true;
        }
    }
    return false;
}

// Refuses to replace a design file that holds a record the reader cannot
// read: the save would write it back without that record and those after it.
template <class R>
void RefuseUnreadable(const model::ModelStore& st, const char* ext, const char* key, R&& read)
{
    const common::fs::path path = model::ModelFilePath(st, ext);
    if (!common::FileExistsNoCase(path)) {
        return;
    }
    try {
        ParseRecords(st, path, key, read);
    } catch (const common::FormatError& e) {
        throw common::FileError(std::string(e.what()) +
                                ": the line cannot be read, so the file is kept as it is and the design data "
                                "were not saved. Mend the line and save again.");
    }
}

// What an "ME" record holds after its label: Lz, Kz, Ly, Ky, Llb.
std::array<float, 5> ReadMemberRest(common::DesignFieldReader& in)
{
    std::array<float, 5> v{};
    for (float& x : v) {
        x = in.Real();
    }
    return v;
}

// The node distance of element e, in double precision; 0 when a node is
// outside the store.
float NodeDistance(const model::ModelStore& st, int e)
{
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return 0.0f;
    }
    const double dx = double(st.NodeX[n2]) - double(st.NodeX[n1]);
    const double dy = double(st.NodeY[n2]) - double(st.NodeY[n1]);
    const double dz = double(st.NodeZ[n2]) - double(st.NodeZ[n1]);
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The old file to the backup, then the new text through a temporary name.
void WriteWithBackup(const model::ModelStore& st, const char* ext, const char* backupExt,
                     const std::vector<std::string>& lines)
{
    const common::fs::path path = model::ModelFilePath(st, ext);
    if (common::FileExistsNoCase(path)) {
        common::CopyFileReplace(path, model::ModelFilePath(st, backupExt));
    }
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\r\n";
    }
    common::WriteFileAtomic(path, text);
}

}  // namespace

bool ReadMemberDesignFile(model::ModelStore& st, common::Prompter& prompter)
{
    if (st.MemEffLx.Empty()) {
        return true;
    }
    return ReadRecords(st, ".ELN", "ME", kMemberError, prompter, ReadMemberRest,
                       [&st](int e, const std::array<float, 5>& v) { StoreMemberRecord(st, e, v); });
}

bool ReadJointDesignFile(model::ModelStore& st, common::Prompter& prompter)
{
    if (st.JointCanFlag.Empty()) {
        return true;
    }
    return ReadRecords(st, ".ECI", "CN", kJointError, prompter, common::ReadCanRecordRest,
                       [&st](int e, const common::CanRecordRest& r) { StoreJointRecord(st, e, r); });
}

std::string MemberDesignRecord(int element, float effLx, float kx, float effLy, float ky, float llb,
                               bool decimalComma)
{
    std::string line = "ME," + LabelItem(element);
    PadToColumn(line, 11);
    if (decimalComma) {
        line += common::PlainFormSingle(effLx) + "," + common::PlainFormSingle(kx) + "," +
                common::PlainFormSingle(effLy) + "," + common::PlainFormSingle(ky) + "," +
                common::PlainFormSingle(llb);
        return line;
    }
    line += Field(effLx, "####0.000", 9) + Field(kx, "#0.000", 6) + Field(effLy, "####0.000", 9) +
            Field(ky, "#0.000", 6) + Field(llb, "####0.000", 9);
    return line;
}

std::string JointDesignRecord(int element, int node, float wall, float od)
{
    std::string line = "CN," + LabelItem(element) + ",";
    PadToColumn(line, 12);
    line += LabelItem(node) + ",";
    PadToColumn(line, 20);
    return line + Field(wall, "###0.00000", 11) + "," + Field(od, "###0.00000", 11);
}

std::vector<std::string> DesignFileHeader(DesignFile kind, const std::string& modelPath, const std::tm& now)
{
    const bool joint = kind == DesignFile::Joint;
    const std::string rule(77, '=');
    return {
        rule,
        "Kestrav Structural/Pipework Analyisis System  Ver 8" + std::string(joint ? 12 : 14, ' ') +
            "Dunmorrow Ltd",
        "",
        "Date:" + common::ShortDateText(now) + "  Time:" + common::LongTimeText(now),
        rule,
        rule,
        "",
        joint ? "     Tubular Joint Design - CHS Parameters  "
              : "     Member Design - Compressive & Lateral Buckling Parameters  ",
        rule,
        "",
        "File:" + modelPath,
        "",
        "",
        joint ? "*** Tubular Joint Design - CHS Parameters" : "*** Compressive & Lateral Buckling Parameters",
        "",
        joint ? "       Elem     Node    Wall         OD  "
              : "   Elem    Eff.Lx    Kx         Eff.Ly    Ky          Llb",
        "",
    };
}

void WriteMemberDesignFile(model::ModelStore& st, const std::tm& now)
{
    ReadAgainAfterRefusal(
        st, ".ELN", "ME", ReadMemberRest, st.MemEffLx.Hi(), [&st](int e) { return HoldsMember(st, e); },
        [&st](int e, const std::array<float, 5>& v) { StoreMemberRecord(st, e, v); });
    RefuseUnreadable(st, ".ELN", "ME", ReadMemberRest);
    const int last = std::min<int>(st.ElementCount, st.MemEffLx.Hi());
    for (int e = 1; e <= last; ++e) {
        const bool any = st.MemEffLx[e] != 0 || st.MemKx[e] != 0 || st.MemEffLy[e] != 0 || st.MemKy[e] != 0 ||
                         st.MemLlb[e] != 0;
        st.MemberDesignFlag[e] = any ? 1 : 0;
        if (st.ElemNode1[e] == st.ElemNode2[e]) {
            st.MemberDesignFlag[e] = 0;
        }
    }
    std::vector<std::string> lines = DesignFileHeader(DesignFile::Member, st.ModelPath, now);
    for (int e = 1; e <= last; ++e) {
        if (st.MemberDesignFlag[e] != 1) {
            continue;
        }
        const float length = NodeDistance(st, e);
        if (st.MemKy[e] == 0) {
            st.MemKy[e] = 1.0f;
        }
        if (st.MemKx[e] == 0) {
            st.MemKx[e] = 1.0f;
        }
        if (st.MemEffLy[e] == 0) {
            st.MemEffLy[e] = length;
        }
        if (st.MemEffLx[e] == 0) {
            st.MemEffLx[e] = length;
        }
        if (st.MemLlb[e] == 0) {
            st.MemLlb[e] = length;
        }
        lines.push_back(MemberDesignRecord(e, st.MemEffLx[e], st.MemKx[e], st.MemEffLy[e], st.MemKy[e],
                                           st.MemLlb[e], st.input.DecimalComma != 0));
    }
    WriteWithBackup(st, ".ELN", ".BAK.ELN", lines);
}

void WriteJointDesignFile(model::ModelStore& st, const std::tm& now)
{
    ReadAgainAfterRefusal(
        st, ".ECI", "CN", common::ReadCanRecordRest, st.JointCanFlag.Hi(),
        [&st](int e) { return HoldsJoint(st, e); },
        [&st](int e, const common::CanRecordRest& r) { StoreJointRecord(st, e, r); });
    RefuseUnreadable(st, ".ECI", "CN", common::ReadCanRecordRest);
    std::vector<std::string> lines = DesignFileHeader(DesignFile::Joint, st.ModelPath, now);
    const int last = std::min<int>(st.ElementCount, st.JointCanFlag.Hi());
    for (int e = 1; e <= last; ++e) {
        if (st.JointCanFlag[e] != 1) {
            continue;
        }
        const int g = st.ElemGeom[e];
        const bool section = st.GeomWall.InRange(g) && st.GeomOD.InRange(g);
        for (int end = 1; end <= 2; ++end) {
            float& wall = st.JointCanData(end, e);
            float& od = st.JointCanData(end + 2, e);
            if (wall == 0 && od == 0) {
                continue;
            }
            if (section && wall == st.GeomWall[g] && od == st.GeomOD[g]) {
                wall = 0;  // the member's own tube: no can
                od = 0;
                continue;
            }
            lines.push_back(JointDesignRecord(e, end == 1 ? st.ElemNode1[e] : st.ElemNode2[e], wall, od));
        }
    }
    WriteWithBackup(st, ".ECI", ".BAK.ECI", lines);
}

DesignListPaging ListPaging(int elementCount)
{
    DesignListPaging p;
    p.Max = elementCount - 13;
    p.Page = 14;
    if (p.Max < 1) {
        p.Max = std::max(elementCount, 0);
        p.Page = p.Max;
    }
    return p;
}

std::string DesignListLine(const model::ModelStore& st, int label, bool member)
{
    std::string line = std::to_string(label);
    if (line.size() < 5) {
        line.append(5 - line.size(), ' ');
    }
    if (member && st.MemberDesignFlag.InRange(label) && st.MemberDesignFlag[label] == 1) {
        for (const float v :
             {st.MemEffLx[label], st.MemKx[label], st.MemEffLy[label], st.MemKy[label], st.MemLlb[label]}) {
            line += Field(v, "####0.000", 9);
        }
    } else if (!member && st.JointCanFlag.InRange(label) && st.JointCanFlag[label] == 1) {
        line += Field(st.JointCanData(1, label), "###0.0000", 9) +
                Field(st.JointCanData(3, label), "####0.0000", 10) +
                Field(st.JointCanData(2, label), "###0.0000", 9) +
                Field(st.JointCanData(4, label), "####0.0000", 10);
    }
    return line;
}

std::string MemberDesignRefusal(const std::array<float, 6>& reals)
{
    static constexpr std::string_view kKeeps = "keeps the element's value";
    const common::ValueRange length = common::OrZero(common::Between(0.001, 99999), kKeeps);
    const common::ValueRange factor = common::OrZero(common::Between(0.001, 99), kKeeps);
    const char* fields[5] = {"Lz", "Kz", "Ly", "Ky", "Llb"};
    for (std::size_t i = 0; i < 5; ++i) {
        std::string r = common::RangeRefusal(fields[i], reals[i + 1], i == 1 || i == 3 ? factor : length);
        if (!r.empty()) {
            return r;
        }
    }
    return {};
}

bool SetMemberDesignParams(model::ModelStore& st, std::int16_t e, const DesignInput& in, std::int16_t& dirty)
{
    if (in.AcceptFlag == 0) {
        if (in.Highlight) {
            in.Highlight(e);
        }
        return false;
    }
    if (!st.MemEffLx.InRange(e)) {
        return false;
    }
    float* values[] = {&st.MemEffLx[e], &st.MemKx[e], &st.MemEffLy[e], &st.MemKy[e], &st.MemLlb[e]};
    // Only what stores something new marks the design data: Enter on the
    // values the window shows of the element changes nothing.
    const std::array<float, 5> before = {*values[0], *values[1], *values[2], *values[3], *values[4]};
    const std::int16_t flagBefore = st.MemberDesignFlag[e];
    const auto changed = [&] {
        for (int i = 0; i < 5; ++i) {
            if (std::memcmp(values[i], &before[std::size_t(i)], sizeof(float)) != 0) {
                return true;
            }
        }
        return st.MemberDesignFlag[e] != flagBefore;
    };
    if (in.PickAction == 0) {
        for (int i = 0; i < 5; ++i) {
            if (in.DialogReals[std::size_t(i + 1)] != 0) {
                *values[i] = in.DialogReals[std::size_t(i + 1)];
            }
        }
        st.MemberDesignFlag[e] = 1;
    } else if (in.PickAction == 2) {
        for (float* v : values) {
            *v = 0;
        }
        st.MemberDesignFlag[e] = 0;
    }
    if (!changed()) {
        return false;
    }
    dirty = 1;
    return true;
}

bool SetJointCanData(model::ModelStore& st, std::int16_t e, const DesignInput& in, std::int16_t& dirty)
{
    if (in.AcceptFlag == 0) {
        if (in.Highlight) {
            in.Highlight(e);
        }
        return false;
    }
    if (!st.JointCanFlag.InRange(e)) {
        return false;
    }
    std::array<float, 4> before{};
    for (int k = 1; k <= 4; ++k) {
        before[std::size_t(k - 1)] = st.JointCanData(k, e);
    }
    const std::int16_t flagBefore = st.JointCanFlag[e];
    // Dialog order Wall N1, OD N1, Wall N2, OD N2 to the array's 1, 3, 2, 4.
    const int slot[] = {1, 3, 2, 4};
    if (in.PickAction == 0) {
        for (int i = 0; i < 4; ++i) {
            if (in.DialogReals[std::size_t(i + 1)] != 0) {
                st.JointCanData(slot[i], e) = in.DialogReals[std::size_t(i + 1)];
            }
        }
        st.JointCanFlag[e] = 1;
    } else if (in.PickAction == 2) {
        for (int k = 1; k <= 4; ++k) {
            st.JointCanData(k, e) = 0;
        }
        st.JointCanFlag[e] = 0;
    }
    bool changed = st.JointCanFlag[e] != flagBefore;
    for (int k = 1; k <= 4; ++k) {
        const float now = st.JointCanData(k, e);
        changed = changed || std::memcmp(&now, &before[std::size_t(k - 1)], sizeof(float)) != 0;
    }
    if (!changed) {
        return false;
    }
    dirty = 1;
    return true;
}

}  // namespace results
