#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/number_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <span>
#include <utility>

#include "app/model/language/mdl_record_checks.h"
#include "app/model/language/mdl_records.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/restraints.h"
#include "app/model/store/store_records.h"
#include "common/code_page.h"
#include "common/errors.h"
#include "common/field_kinds.h"
#include "common/field_reader.h"
#include "common/load_case_lines.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

namespace {

using Handler = void (*)(MdlInterpreter&);

// A record, the kinds of its fields (common/field_kinds.h) and its handler.
// The kinds are the one table of the language's fields: every line is checked
// against its record's row before the handler reads a field.
struct KeywordHandler {
    std::string_view keyword;
    std::string_view kinds;
    Handler run;
};

// Records looked up before the step that normalises the active codes.
const KeywordHandler kEarlyRecords[] = {
    {"CSYS", "CRRRRRRRRRR", CmdCSYS},
    {"N", "LRRRC", CmdN},
    {"NR", "LRRR", CmdNR},
    {"NGEN", "LLLLC", CmdNGEN},
    {"NCOPY", "LLCCLRRR", CmdNCOPY},
    {"NARC", "LLLLCRCR", CmdNARC},
    {"NTRANS", "CCCRRRRRRC", CmdNTRANS},
    {"NCORDCON", "CCC", CmdNCORDCON},
};

// Records looked up after it, so that they see ActMat and ActGeom usable.
const KeywordHandler kLateRecords[] = {
    {"E", "LLLLRCCCCCCCR", CmdE},
    {"S", "LCN[L]CCRCRC", CmdS},
    {"EN", "LRRRL", [](MdlInterpreter& in) { CmdEN(in, 1); }},
    {"ENR", "LRRRL", [](MdlInterpreter& in) { CmdEN(in, 2); }},
    {"EGEN", "LLCLC", CmdEGEN},
    {"ECOPY", "LLCCLLRRR", [](MdlInterpreter& in) { CmdECOPY(in, 0, 0); }},
    {"ENCOPY", "LLCCLLRRR", [](MdlInterpreter& in) { CmdECOPY(in, 0, 1); }},
    {"EDEL", "CCC", [](MdlInterpreter& in) { CmdEDEL(in, 0); }},
    {"EMOD", "CCCCC", [](MdlInterpreter& in) { CmdEMOD(in, 0); }},
    {"SC", "LLLRCCC", CmdSC},
    {"SCCOPY", "LLCCLLRRR", [](MdlInterpreter& in) { CmdECOPY(in, 1, 0); }},
    {"SCDEL", "CCC", [](MdlInterpreter& in) { CmdEDEL(in, 1); }},
    {"SCMOD", "CCCCC", [](MdlInterpreter& in) { CmdEMOD(in, 1); }},
    {"EOF", "LCCRRRCRRR", CmdEOF},
    {"PDATA", "LCCRRRRR", CmdPDATA},
    {"PPARAM", "LCCRRRRR", CmdPPARAM},
    {"SCOPY", "LLCCLLRRR", [](MdlInterpreter& in) { CmdSCOPY(in, 0); }},
    {"SNCOPY", "LLCCLLRRR", [](MdlInterpreter& in) { CmdSCOPY(in, 1); }},
    {"GTAB1", "LCTCTRR", [](MdlInterpreter& in) { CmdGTAB(in, 1); }},
    {"GTAB2", "LRRRRRR", [](MdlInterpreter& in) { CmdGTAB(in, 2); }},
    {"GTAB3", "LRRRRR", [](MdlInterpreter& in) { CmdGTAB(in, 3); }},
    {"GTAB4", "LRRRR", [](MdlInterpreter& in) { CmdGTAB(in, 4); }},
    {"GTAB5", "LRRRRR", [](MdlInterpreter& in) { CmdGTAB(in, 5); }},
    {"GTABP", "LRRRRRRR", CmdGTABP},
    {"SECT", "TCL", CmdSECT},
    {"MTAB", "LRRRRRRTR", CmdMTAB},
    {"MTABP", "LRRRR", CmdMTABP},
    {"MTABT", "LCRRRR", CmdMTABT},
    {"STAB", "LRRRRRRCC", CmdSTAB},
    {"IC", "LCCCCCCC", CmdIC},
    {"RC", "LRRRRRRRRRRRRRR", CmdRC},
    {"PIPE", "RRL", CmdPIPE},
    {"REST", "L{1,32767}C{0,1}C{0,1}C{0,1}C{0,1}C{0,1}C{0,1}", CmdREST},
    {"RESTCOPY", "LLLC", CmdRESTCOPY},
};

// Setting records handled by the dispatcher itself, on each side of the step,
// with the kind of their one field.
struct SettingKinds {
    std::string_view keyword;
    std::string_view kinds;
};
const SettingKinds kEarlySettings[] = {
    {"NGROUP", "C"},  {"ACTN", "L"},    {"NMAX", "N"},  {"ACTMAT", "C"},  {"ACTGEOM", "C"}, {"ACTROT", "R"},
    {"ACTRELY", "C"}, {"ACTRELZ", "C"}, {"ACTN3", "C"}, {"ACTCSYS", "C"}, {"ACTTYPE", "C"}, {"ACTCON", "C"},
};
const SettingKinds kLateSettings[] = {{"EGROUP", "C"}, {"GRPSET", "C"}, {"EMAX", "N"}};

bool IsSetting(std::span<const SettingKinds> settings, std::string_view keyword)
{
    return std::ranges::any_of(settings, [&](const SettingKinds& r) { return r.keyword == keyword; });
}

// Lines that carry nothing for the model: blank lines, comments, the version
// line and the end marker that the writer puts around the records.
bool IsIgnoredLine(const std::string& upperLine, const std::string& upperKeyword)
{
    if (upperLine.find_first_not_of(" \t") == std::string::npos) {
        return true;
    }
    const std::string keyword = common::RTrim(upperKeyword);
    if (keyword == "END OF DATA" || keyword == "COM") {
        return true;
    }
    return keyword.starts_with("COM ") || keyword.starts_with("KESTRAV VERSION");
}

std::string Label(std::int32_t v)
{
    return std::to_string(v);
}

}  // namespace

const std::vector<MdlRecordKinds>& MdlRecordTable()
{
    static const std::vector<MdlRecordKinds> rows = [] {
        std::vector<MdlRecordKinds> r;
        for (const auto& table : {std::span<const KeywordHandler>(kEarlyRecords),
                                  std::span<const KeywordHandler>(kLateRecords)}) {
            for (const KeywordHandler& h : table) {
                r.push_back({h.keyword, h.kinds});
            }
        }
        for (const auto& table :
             {std::span<const SettingKinds>(kEarlySettings), std::span<const SettingKinds>(kLateSettings)}) {
            for (const SettingKinds& k : table) {
                r.push_back({k.keyword, k.kinds});
            }
        }
        return r;
    }();
    return rows;
}

std::string MdlError::Message() const
{
    std::string where;
    if (!File.empty()) {
        where = File + " ";
    }
    if (Line > 0) {
        where += "line " + std::to_string(Line);
    }
    if (!where.empty() && where.back() == ' ') {
        where.pop_back();
    }
    std::string msg = where.empty() ? Reason : where + ": " + Reason;
    return msg + ": " + Text;
}

MdlInterpreter::MdlInterpreter(ModelStore& s, common::Prompter& p) : store(s), prompter(p)
{
    CmdField.fill(NotGiven);
    CmdField[0] = 0;
}

void MdlInterpreter::NoteTaken(LabelKind kind, int label, bool deleted)
{
    const bool couple = kind == LabelKind::Couple;
    if (ItemPrint before = PrintOf(store, kind, label);
        Stands(before) && std::none_of(TakenItems.begin(), TakenItems.end(), [&](const TakenItem& t) {
            return t.couple == couple && t.label == label;
        })) {
        TakenItems.push_back({couple, std::int16_t(label), deleted, std::move(before)});
    }
}

void MdlInterpreter::TakeReplaced(LabelKind kind, int label, const ItemPrint& after, bool keepFields)
{
    if (PrintOf(store, kind, label) != after) {
        NoteTaken(kind, label, false);
    }
    RemoveWhenReplaced(store, kind, label, after, keepFields, &ReleasedAxes, &ReplacedItemNodes);
}

// ---- tokenizer ---------------------------------------------------------------

MdlSplit MdlInterpreter::SplitCommandFields(std::string_view line)
{
    for (int k = 1; k <= kMaxCmdFields; ++k) {
        CmdField[std::size_t(k)] = NotGiven;
    }

    // Every comma ends a piece; the comma appended here ends the last one, so
    // a line that ends with a comma has an empty last field (which reads 0).
    std::string s(line);
    s += ',';
    MdlSplit r;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ',') {
            r.Texts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    r.Keyword = r.Texts[0];
    r.Count = int(r.Texts.size()) - 1;
    if (r.Count > kMaxCmdFields) {
        throw MdlLineError("more than " + std::to_string(kMaxCmdFields) + " fields");
    }

    std::array<float, kMaxCmdFields + 1> values{};
    wordFields_.fill(false);
    for (int k = 0; k <= r.Count; ++k) {
        const std::string& raw = r.Texts[std::size_t(k)];
        // Whether a field holds a number or a name is the record's to say:
        // a field that reads as no number is refused where it is read as one.
        // One reader decides and reads (a word reads 0 until it is refused).
        const bool blank = raw.find_first_not_of(" \t") == std::string::npos;
        double v = 0;
        if (raw == " ") {
            v = NotGiven;
        } else if (!blank) {
            const auto read = common::ReadNumberField(raw);
            wordFields_[std::size_t(k)] = k > 0 && !read;
            v = read.value_or(0.0);
        }
        if (std::isfinite(v) && std::fabs(v) > double(FLT_MAX)) {
            if (k == 0) {
                continue;
            }
            throw MdlLineError("field " + std::to_string(k) + " is beyond the single-precision range");
        }
        values[std::size_t(k)] = float(v);
    }
    CmdField[0] = values[0];
    for (int k = 1; k <= r.Count; ++k) {
        CmdField[std::size_t(k)] = values[std::size_t(k)];
    }
    return r;
}

// ---- file driver and line dispatcher -------------------------------------------

int MdlInterpreter::InterpretCommandFile(const std::filesystem::path& path)
{
    if (path.empty()) {
        return 0;
    }
    common::TextReader reader(path);
    store.ModelModified = 1;

    const std::string savedFile = CurrentFile;
    const int savedLine = CurrentLine;
    CurrentFile = path.filename().string();
    std::vector<std::string> lines;
    while (auto line = reader.ReadLine()) {
        lines.push_back(std::move(*line));
    }
    // A line written in UTF-8 (characters beyond ASCII that all read as
    // UTF-8) is taken into the store's code page; a line holding a character
    // the code page lacks is refused whole, naming the character, rather than
    // stored as bytes of another encoding that a text field would cut
    // through. Each line decides for itself: a text joined from a code-page
    // part and a UTF-8 part reads both. An editor's byte-order mark is passed
    // over.
    if (!lines.empty() && lines.front().starts_with(common::kUtf8Mark)) {
        lines.front().erase(0, common::kUtf8Mark.size());
    }
    int failed = 0;
    ++fileDepth_;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CurrentLine = int(i) + 1;
        // The model's name is its file name: it keeps the file system's
        // bytes, as the writer put them there, so that the text saved for a
        // model named beyond the code page reads back under that name.
        const bool namesModel = common::UCase(common::LTrim(lines[i]).substr(0, 4)) == "NAME";
        if (!namesModel) {
            common::CodePageText cp = common::InCodePage(lines[i]);
            if (!cp.Missing.empty()) {
                Record(lines[i], common::CodePageLacks(cp.Missing));
                ++failed;
                continue;
            }
            lines[i] = std::move(cp.Text);
        }
        if (!InterpretModelCommand(lines[i])) {
            ++failed;
        }
    }
    --fileDepth_;
    CurrentFile = savedFile;
    CurrentLine = savedLine;
    if (fileDepth_ == 0) {
        failed += CheckNamedNodes();
    }

    // The displayed ranges grow to show everything just defined; never shrink.
    if (ActiveView != nullptr) {
        ActiveView->ElemTo = std::max(ActiveView->ElemTo, store.ElementCount);
        ActiveView->NodeTo = std::max(ActiveView->NodeTo, store.NodeCount);
        ActiveView->CoupleTo = std::max(ActiveView->CoupleTo, store.CoupleCount);
    }
    return failed;
}

bool MdlInterpreter::InterpretModelCommand(std::string_view line)
{
    currentText_ = std::string(line);
    const std::string text = common::LTrim(line);
    lineText_ = text;
    try {
        if (HeaderRecord(text)) {
            ++RecordsTaken;
            return true;
        }
        // An empty field between two commas reads as not given.
        const std::string upper = common::BlankEmptyFields(common::UCase(text));
        const std::string keyword = upper.substr(0, upper.find(','));
        if (IsIgnoredLine(upper, keyword)) {
            AdjustActiveCodes();
            return true;
        }
        split_ = SplitCommandFields(upper);
        CheckFieldKinds();
        bool known = false;
        Dispatch(split_.Keyword, known);
        if (!known) {
            Fail("unknown record \"" + split_.Keyword + "\"");
        }
        ++RecordsTaken;
        return true;
    } catch (const MdlLineIgnored& e) {
        warnings_.push_back({CurrentFile, CurrentLine, std::string(line), e.what()});
        return true;
    } catch (const MdlLineError& e) {
        Record(line, e.what());
    } catch (const common::OverflowError&) {
        Record(line, "a value is outside its range");
    } catch (const std::out_of_range&) {
        Record(line, "a label or code is outside the tables");
    } catch (const common::FileError& e) {
        Record(line, e.what());
    }
    return false;
}

bool MdlInterpreter::HeaderRecord(const std::string& text)
{
    const std::string upper = common::UCase(text.substr(0, 5));
    // The value starts after the prefix and the comma the writer puts after it.
    auto value = [&](std::size_t from) {
        return from - 1 < text.size() ? common::RTrim(text.substr(from - 1)) : std::string();
    };
    // A text cut to its length loses the blanks it then ends in, as the whole
    // value does, so that the saved text reads back as the same value.
    auto cut = [](std::string s, std::size_t n) { return s.size() > n ? common::RTrim(s.substr(0, n)) : s; };

    if (upper.starts_with("NAME")) {
        // While a file is interpreted into the open model its name stays.
        if (InterpIntoModel == 0) {
            store.ModelName = value(6);
        }
    } else if (upper.starts_with("TITLE")) {
        store.ModelTitle = cut(value(7), 45);
        return true;
    } else if (upper.starts_with("UNIT")) {
        store.ModelUnits = cut(value(6), 40);
    } else if (upper.starts_with("BY")) {
        store.ModelBy = value(4);
    } else if (upper.starts_with("REF")) {
        store.ModelRef = value(5);
        return true;
    } else if (upper.starts_with("DESC")) {
        store.ModelDesc = value(6);
        return true;
    } else if (upper.starts_with("DATE")) {
        store.SaveDate = value(6);
    } else if (upper.starts_with("TIME")) {
        store.SaveTime = value(6);
    } else if (upper.starts_with("UDEF")) {
        const auto v = common::ParseDouble(common::Trim(value(6)));
        if (!v) {
            throw MdlLineError("the unit flag is not a number");
        }
        if (*v != std::floor(*v)) {
            throw MdlLineError("the unit flag holds a fraction: \"" + common::Trim(value(6)) + "\"");
        }
        std::int16_t flag = 0;
        try {
            flag = common::CInt(*v);
        } catch (const common::OverflowError&) {
            throw MdlLineError("the unit flag is outside its range");
        }
        store.InchUnits = flag;
        return true;
    } else if (upper.starts_with("ARC")) {
        KeepSaveDate = 1;
    } else {
        return false;
    }
    // The headers that go on match no record: only the normalising step runs.
    AdjustActiveCodes();
    return true;
}

void MdlInterpreter::Dispatch(const std::string& keyword, bool& known)
{
    for (const KeywordHandler& h : kEarlyRecords) {
        if (keyword == h.keyword) {
            known = true;
            h.run(*this);
            break;
        }
    }
    if (!known && IsSetting(kEarlySettings, keyword)) {
        known = true;
        SettingRecord(keyword);
    }

    AdjustActiveCodes();
    if (known) {
        return;
    }

    if (IsSetting(kLateSettings, keyword)) {
        known = true;
        SettingRecord(keyword);
        return;
    }
    for (const KeywordHandler& h : kLateRecords) {
        if (keyword == h.keyword) {
            known = true;
            h.run(*this);
            return;
        }
    }
}

void MdlInterpreter::AdjustActiveCodes()
{
    InputState& a = store.input;
    if (a.ActMat < 1) {
        a.ActMat = 1;
    }
    if (a.ActGeom == 0 || a.ActGeom < -1) {
        a.ActGeom = 1;
    }
}

// ---- setting records -----------------------------------------------------------

void MdlInterpreter::SettingRecord(const std::string& keyword)
{
    InputState& a = store.input;
    // Without its value a setting would become the not-given number, which
    // every following item would then store as its group, release, type or
    // rotation. Only the active material and section have a rule of their
    // own for a missing value: the normalising step makes them 1.
    if (!Given(1) && keyword != "ACTMAT" && keyword != "ACTGEOM") {
        Fail(keyword + " has no value");
    }
    if (keyword == "NGROUP") {
        ActNGroup = Whole(1);
    } else if (keyword == "EGROUP") {
        ActEGroup = Whole(1);
    } else if (keyword == "ACTN") {
        const std::int16_t n = Whole(1);
        NeedNodeIndex(n);
        CurNode = n;
        a.CmdInputX = store.NodeLocal(1, n);
        a.CmdInputY = store.NodeLocal(2, n);
        a.CmdInputZ = store.NodeLocal(3, n);
    } else if (keyword == "ACTMAT" || keyword == "ACTGEOM") {
        const std::int16_t c = Whole(1);
        if (c > store.MaxProps) {
            Fail("code " + Label(c) + " is above the property capacity " + Label(store.MaxProps));
        }
        if (keyword == "ACTMAT") {
            a.ActMat = c;
            store.MatCount = std::max(store.MatCount, c);
        } else {
            a.ActGeom = c;
            store.GeomCount = std::max(store.GeomCount, c);
        }
    } else if (keyword == "ACTROT") {
        a.ActRot = Field(1);
    } else if (keyword == "ACTRELY") {
        a.ActRelY = Whole(1);
    } else if (keyword == "ACTRELZ") {
        a.ActRelZ = Whole(1);
    } else if (keyword == "ACTN3") {
        a.ActN3 = Whole(1);
    } else if (keyword == "ACTCSYS") {
        const std::int16_t c = Whole(1);
        NeedDefinedCsys(c);
        a.ActCsys = c;
    } else if (keyword == "ACTTYPE") {
        a.ActType = Whole(1);
        a.ActFEType = a.ActType;
    } else if (keyword == "ACTCON") {
        // The default CO value names a set, as one written on an element does.
        const std::int16_t c = Whole(1);
        mdlcheck::NeedConstantSet(*this, c);
        a.ActCon = c;
    } else if (keyword == "NMAX") {
        const std::int16_t n = Whole(1);
        if (n < 0 || n > store.MaxNodes) {
            Fail("highest node " + Label(n) + " is outside 0 to the node capacity " + Label(store.MaxNodes));
        }
        store.NodeCount = n;
    } else if (keyword == "EMAX") {
        const std::int16_t n = Whole(1);
        if (n < 0 || n > store.MaxElems) {
            Fail("highest element " + Label(n) + " is outside 0 to the element capacity " +
                 Label(store.MaxElems));
        }
        store.ElementCount = n;
    } else if (keyword == "GRPSET") {
        const std::int16_t s = Whole(1);
        if (!ReadGroupSet) {
            Fail("group sets cannot be read here");
        }
        // The set assigns the groups anew; when it cannot be read the groups
        // stay as they were.
        const auto nodeGroups = store.NodeGroup;
        const auto elemGroups = store.ElemGroup;
        const auto coupleGroups = store.CoupleGroup;
        for (int e = 1; e <= store.ElementCount; ++e) {
            store.ElemGroup[e] = 0;
        }
        for (int c = 1; c <= store.CoupleCount; ++c) {
            store.CoupleGroup[c] = 0;
        }
        for (int n = 1; n <= store.NodeCount; ++n) {
            store.NodeGroup[n] = 0;
        }
        const std::int16_t oldSet = CurGroupSet;
        CurGroupSet = s;
        if (!ReadGroupSet(s)) {
            store.NodeGroup = nodeGroups;
            store.ElemGroup = elemGroups;
            store.CoupleGroup = coupleGroups;
            CurGroupSet = oldSet;
            Fail("group set " + Label(s) + " could not be read");
        }
    }
}

// ---- helpers ---------------------------------------------------------------------

void MdlInterpreter::CheckFieldKinds() const
{
    const auto& table = MdlRecordTable();
    const auto row = std::ranges::find(table, std::string_view(split_.Keyword), &MdlRecordKinds::Keyword);
    if (row == table.end()) {
        return;  // an unknown record is refused as such
    }
    std::vector<std::string> written{split_.Keyword};
    for (int k = 1; k <= split_.Count; ++k) {
        written.push_back(WrittenFieldText(k));
    }
    const std::string refusal = common::RecordFieldsRefusal(split_.Keyword, row->Kinds, written);
    if (!refusal.empty()) {
        Fail(refusal);
    }
}

std::string MdlInterpreter::WrittenFieldText(int k) const
{
    std::string text = FieldText(k);
    // The line as the user wrote it, not as upper-cased for the records.
    std::size_t start = 0;
    for (int n = 0; n < k && start != std::string::npos; ++n) {
        start = lineText_.find(',', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start != std::string::npos) {
        text = lineText_.substr(start, lineText_.find(',', start) - start);
    }
    return text;
}

float MdlInterpreter::Field(int k) const
{
    if (k > 0 && k <= kMaxCmdFields && wordFields_[std::size_t(k)]) {
        Fail(common::FieldRefusal(k, WrittenFieldText(k), false));
    }
    return CmdField[std::size_t(k)];
}

void MdlInterpreter::SetField(int k, float value)
{
    CmdField[std::size_t(k)] = value;
    wordFields_[std::size_t(k)] = false;
}

std::int16_t MdlInterpreter::LabelField(int k) const
{
    RefuseFraction(k);
    return Whole(k);
}

std::int16_t MdlInterpreter::Whole(int k) const
{
    RefuseFraction(k);
    try {
        return common::CInt(double(Field(k)));
    } catch (const common::OverflowError&) {
        Fail("field " + std::to_string(k) + " is outside the whole-number range");
    }
}

std::int32_t MdlInterpreter::WholeLong(int k) const
{
    RefuseFraction(k);
    try {
        return common::CLng(double(Field(k)));
    } catch (const common::OverflowError&) {
        Fail("field " + std::to_string(k) + " is outside the whole-number range");
    }
}

void MdlInterpreter::RefuseFraction(int k) const
{
    const float v = Field(k);
    // The not-given mark is a whole number; a label or code with a fraction
    // would otherwise be rounded to another item.
    const std::string refusal = common::FractionRefusal(k, WrittenFieldText(k), double(v));
    if (!refusal.empty()) {
        Fail(refusal);
    }
}

std::string MdlInterpreter::FieldText(int k) const
{
    if (k < 0 || k > split_.Count || std::size_t(k) >= split_.Texts.size()) {
        return {};
    }
    const std::string& t = split_.Texts[std::size_t(k)];
    return t == " " ? std::string("-10101") : t;
}

std::string MdlInterpreter::FieldName(int k) const
{
    if (k < 0 || k > split_.Count || std::size_t(k) >= split_.Texts.size()) {
        return {};
    }
    const std::string& t = split_.Texts[std::size_t(k)];
    return t == " " ? std::string() : t;
}

void MdlInterpreter::Fail(const std::string& reason) const
{
    throw MdlLineError(reason);
}

void MdlInterpreter::Skip(const std::string& reason) const
{
    throw MdlLineIgnored(reason);
}

std::int16_t MdlInterpreter::AddOffset(std::int16_t label, std::int16_t offset) const
{
    const int sum = int(label) + int(offset);
    if (sum < -32768 || sum > 32767) {
        Fail("label " + Label(label) + " plus the merge offset " + Label(offset) + " is out of range");
    }
    return std::int16_t(sum);
}

std::int16_t MdlInterpreter::MergeLabel(std::int16_t label, std::int16_t offset) const
{
    return MergeMode == 1 && label >= 1 ? AddOffset(label, offset) : label;
}

void MdlInterpreter::NeedNodeIndex(std::int32_t label, const char* what) const
{
    if (!store.NodeDefined.InRange(label)) {
        Fail(std::string(what) + " " + Label(label) + " is outside the node table");
    }
}

void MdlInterpreter::NeedElemIndex(std::int32_t label, const char* what) const
{
    if (!store.ElemNode1.InRange(label)) {
        Fail(std::string(what) + " " + Label(label) + " is outside the element table");
    }
}

void MdlInterpreter::NeedCoupleIndex(std::int32_t label, const char* what) const
{
    if (!store.CoupleNode1.InRange(label)) {
        Fail(std::string(what) + " " + Label(label) + " is outside the couple table");
    }
}

void MdlInterpreter::NeedPropIndex(std::int32_t code, const char* what) const
{
    if (code < 0 || code > store.MaxProps || !store.GeomType.InRange(code)) {
        Fail(std::string(what) + " " + Label(code) + " is outside the property tables (0 to " +
             Label(store.MaxProps) + ")");
    }
}

void MdlInterpreter::NeedNewNode(std::int32_t label) const
{
    if (label < 1 || label > store.MaxNodes || !store.NodeDefined.InRange(label)) {
        Fail("node " + Label(label) + " is outside 1 to the node capacity " + Label(store.MaxNodes));
    }
}

void MdlInterpreter::NeedNewElem(std::int32_t label) const
{
    if (label < 1 || label > store.MaxElems || !store.ElemNode1.InRange(label)) {
        Fail("element " + Label(label) + " is outside 1 to the element capacity " + Label(store.MaxElems));
    }
}

void MdlInterpreter::NeedNewCouple(std::int32_t label) const
{
    if (label < 1 || label > store.MaxCouples || !store.CoupleNode1.InRange(label)) {
        Fail("couple " + Label(label) + " is outside 1 to the couple capacity " + Label(store.MaxCouples));
    }
}

void MdlInterpreter::NeedCsys(std::int32_t s) const
{
    if (s < 0 || s > kMaxCoordSys) {
        Fail("coordinate system " + Label(s) + " is outside 0 to " + Label(kMaxCoordSys));
    }
}

void MdlInterpreter::NeedDefinedCsys(std::int32_t s) const
{
    NeedCsys(s);
    // 0 to 2 are the global systems; the others exist once a CSYS gave them.
    if (s > 2 && store.CoordSysTable(s, 9) == 0.0f) {
        Fail("coordinate system " + Label(s) + " does not exist");
    }
}

void MdlInterpreter::NameNodeDefinedLater(std::int16_t node)
{
    namedNodes_.push_back({{CurrentFile, CurrentLine, currentText_, ""}, node});
}

void MdlInterpreter::CheckAtTextEnd(std::function<std::string()> reason)
{
    textEndChecks_.push_back({{CurrentFile, CurrentLine, currentText_, ""}, std::move(reason)});
}

int MdlInterpreter::CheckNamedNodes()
{
    int refused = 0;
    for (NamedNode& n : namedNodes_) {
        if (store.NodeDefined.InRange(n.node) && store.NodeDefined[n.node] != 0) {
            continue;
        }
        RemoveRestraintEntry(store, n.node);
        n.line.Reason = "node " + Label(n.node) + " does not exist";
        errors_.push_back(n.line);
        ++refused;
    }
    namedNodes_.clear();
    for (TextEndCheck& c : textEndChecks_) {
        c.line.Reason = c.reason();
        if (!c.line.Reason.empty()) {
            errors_.push_back(c.line);
            ++refused;
        }
    }
    textEndChecks_.clear();
    return refused;
}

void MdlInterpreter::RaiseNodeCount(std::int16_t n)
{
    store.NodeCount = std::max(store.NodeCount, n);
    if (ActiveView != nullptr) {
        ActiveView->NodeTo = std::max(ActiveView->NodeTo, n);
    }
}

void MdlInterpreter::RaiseElemCount(std::int16_t e)
{
    store.ElementCount = std::max(store.ElementCount, e);
    if (ActiveView != nullptr) {
        ActiveView->ElemTo = std::max(ActiveView->ElemTo, e);
    }
}

void MdlInterpreter::RaiseCoupleCount(std::int16_t c)
{
    store.CoupleCount = std::max(store.CoupleCount, c);
    if (ActiveView != nullptr) {
        ActiveView->CoupleTo = std::max(ActiveView->CoupleTo, c);
    }
}

MdlInterpreter::NodePlace MdlInterpreter::PlaceNode(std::int16_t csys, float c1, float c2, float c3) const
{
    NeedDefinedCsys(csys);
    NodePlace p;
    p.Csys = csys;
    try {
        CoordToGlobal(store, csys, c1, c2, c3, p.X, p.Y, p.Z);
    } catch (const std::out_of_range&) {
        Fail("coordinate system " + Label(csys) + " is defined by nodes outside the node table");
    }
    p.Local[0] = c1;
    p.Local[1] = c2;
    p.Local[2] = c3;
    return p;
}

void MdlInterpreter::StoreNode(std::int16_t n, const NodePlace& p, std::int16_t group)
{
    for (int k = 1; k <= 3; ++k) {
        store.NodeLocal(k, n) = p.Local[k - 1];
    }
    store.NodeCsys[n] = p.Csys;
    store.NodeX[n] = p.X;
    store.NodeY[n] = p.Y;
    store.NodeZ[n] = p.Z;
    store.NodeDefined[n] = -1;
    store.NodeVisible[n] = 1;
    store.NodeGroup[n] = group;
    RaiseNodeCount(n);
}

void MdlInterpreter::RedrawItem(MdlRedraw what, std::int16_t label) const
{
    if (Redraw) {
        Redraw(what, label);
    }
}

void MdlInterpreter::Record(std::string_view line, const std::string& reason)
{
    errors_.push_back({CurrentFile, CurrentLine, std::string(line), reason});
}

// ---- a model from its definition file ------------------------------------------------

int InterpretModelFile(ModelStore& store, const std::filesystem::path& mdlPath,
                       const std::filesystem::path& folder, common::Prompter& prompter,
                       std::vector<MdlError>* errors)
{
    store.InitModelStore();
    const std::string name = mdlPath.stem().string();
    store.ModelDir = folder.string();
    store.ModelName = name;
    store.ModelPath = (folder / name).string();
    store.OffsetFile =
        common::RecordFile(store.ModelPath + ".~OF", kElemOffsetRecordLength, common::OpenMode::Truncate);
    store.PipeParamFile =
        common::RecordFile(store.ModelPath + ".XEP", kPipeParamRecordLength, common::OpenMode::Truncate);

    MdlInterpreter in(store, prompter);
    const int failed = in.InterpretCommandFile(mdlPath);
    if (errors != nullptr) {
        errors->insert(errors->end(), in.Errors().begin(), in.Errors().end());
    }
    return failed;
}

}  // namespace model
