#include "app/loads/load_interpreter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "app/loads/load_entries.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/save/solver_values.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/element_types.h"
#include "app/model/store/model_store.h"
#include "common/case_model.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/load_targets.h"
#include "common/model_names.h"
#include "common/prepared_loads.h"
#include "common/prompter.h"
#include "common/records.h"
#include "common/text.h"

namespace loads {

namespace {

using model::ModelStore;

bool Given(const LoadSession& ses, int k)
{
    return std::bit_cast<std::uint32_t>(ses.LoadField[k]) != std::bit_cast<std::uint32_t>(NotGiven);
}

float Field(const LoadSession& ses, int k, float deflt = 0)
{
    return Given(ses, k) ? ses.LoadField[k] : deflt;
}

// Magnitude of field k times the load factor (0 when absent).
float Scaled(const LoadSession& ses, int k)
{
    return Field(ses, k) * ses.LoadFactor;
}

// A case of factor 0 in a combination adds nothing to it: a line of it on an
// item its record loads gives the merged case no entry, and so no line.
bool AddsNothing(const LoadSession& ses)
{
    return ses.Case.Reading && ses.LoadFactor == 0.0f;
}

std::int16_t ToInt16(double v)
{
    try {
        return common::CInt(v);
    } catch (const common::OverflowError&) {
        throw LoadRecordError("Number " + common::ShortForm(v) + " does not fit a 16-bit label");
    }
}

std::int32_t ToInt32(double v)
{
    try {
        return common::CLng(v);
    } catch (const common::OverflowError&) {
        throw LoadRecordError("Number " + common::ShortForm(v) + " does not fit a 32-bit label");
    }
}

std::int16_t Label16(const LoadSession& ses, int k, float deflt = 0)
{
    return ToInt16(Field(ses, k, deflt));
}

float ToSingle(double v)
{
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
        throw LoadRecordError("Number " + common::ShortForm(v) + " is beyond the single-precision range");
    }
    return float(v);
}

// The next entry of a list whose arrays end at `hi`.
int NewEntry(std::int16_t& count, int hi, const char* list)
{
    if (count >= hi || count >= 32767) {
        throw LoadRecordError(std::string("The list of ") + list + " is full (" +
                              std::to_string(std::max(hi, 0)) + " entries)");
    }
    return ++count;
}

bool IsLoadNode(const ModelStore& s, int n)
{
    return n >= 1 && n <= s.NodeCount && s.NodeDefined.InRange(n) && s.NodeDefined[n] != 0;
}

// The nodes of the shells and solids: the only nodes whose temperature (NT)
// an element reads (common::FiniteElementNodes).
std::vector<char> FiniteElementNodes(const ModelStore& s)
{
    const int top = std::min({int(s.ElementCount), s.ElemType.Hi(), s.ElemNodeCount.Hi(), s.ElemNodes.Hi2()});
    return common::FiniteElementNodes(
        top, [&s](int e) { return int(s.ElemType[e]); },
        [&s](int e) { return std::min<int>(s.ElemNodeCount[e], s.ElemNodes.Hi1()); },
        [&s](int e, int j) { return int(s.ElemNodes(j, e)); });
}

// The nodes an element or couple holds in the solver (common::HeldNodes),
// each end standing as the save writes it for the solver: a node a rigid
// link slaves as the link's final master.
std::vector<char> SolverHeldNodes(const ModelStore& s)
{
    const std::map<int, int> masters = model::RigidLinkMasters(s);
    const auto standIn = [&masters](int n) {
        const auto it = masters.find(n);
        return it == masters.end() ? n : it->second;
    };
    common::HeldNodes held;
    const int top = std::min({int(s.ElementCount), s.ElemType.Hi(), s.ElemNode1.Hi(), s.ElemNode2.Hi(),
                              s.ElemNodeCount.Hi(), s.ElemNodes.Hi2()});
    for (int e = 1; e <= top; ++e) {
        if (s.ElemType[e] < 30) {
            held.LineEnds(standIn(s.ElemNode1[e]), standIn(s.ElemNode2[e]));
            continue;
        }
        for (int j = 1; j <= std::min<int>(s.ElemNodeCount[e], s.ElemNodes.Hi1()); ++j) {
            held.ListNode(s.ElemNodes(j, e));
        }
    }
    for (int c = 1; c <= std::min({int(s.CoupleCount), s.CoupleNode1.Hi(), s.CoupleNode2.Hi()}); ++c) {
        held.CoupleEnds(standIn(s.CoupleNode1[c]), standIn(s.CoupleNode2[c]));
    }
    return held.Mask();
}

// An element that a record of `keyword` may load (common::LoadTarget).
bool IsLoadElement(const ModelStore& s, int e, std::string_view keyword)
{
    return e >= 1 && e <= s.ElementCount && s.ElemNode1.InRange(e) && s.ElemNode2.InRange(e) &&
           s.ElemType.InRange(e) &&
           common::ElementTakes(common::LoadTargetOf(keyword), LibraryTypeOf(s, e),
                                s.ElemNode1[e] != s.ElemNode2[e]);
}

// Why a face pressure on face `face` of element `e` (a finite element) in
// direction `dir` acts otherwise than written (common::FaceLoadMisfit).
std::string FaceMisfit(const ModelStore& s, int e, int face, int dir)
{
    const int nodes = s.ElemNodeCount.InRange(e) ? s.ElemNodeCount[e] : 0;
    return common::FaceLoadMisfit(e, s.ElemType[e], nodes, face, dir);
}

// A line element (its two end nodes differ).
bool IsLoadLine(const ModelStore& s, int e)
{
    return IsLoadElement(s, e, "UDL");
}

bool HasElemValues(const ModelStore& s, int e)
{
    return e >= 1 && e <= s.ElementCount && s.ElemTemp.InRange(e) && s.ElemPressIn.InRange(e) &&
           s.ElemTempOpp.InRange(e) && s.ElemPressOut.InRange(e);
}

bool IsGeomCode(const ModelStore& s, int g)
{
    return g >= 1 && g <= s.GeomCount && s.PropUDL.InRange(common::kPropUDLColumns - 1, g) &&
           s.PropTemp.InRange(g) && s.PropPressIn.InRange(g) && s.PropPressOut.InRange(g);
}

std::string Mid(const std::string& s, std::size_t from1)
{
    return s.size() >= from1 ? s.substr(from1 - 1) : std::string();
}

// The temperature profile file of an ETPR record.
std::string ProfilePath(const ModelStore& s, std::int32_t profile)
{
    return s.ModelPath + ".UTP" + std::to_string(profile);
}

// The points (distance, temperature) of a temperature profile file. The file
// is a user's text: its numbers are read by the field reader, and one that
// is no number (or a point count with a fraction) throws LoadLineRefused
// naming the file, the line and the field before any point is used. A file
// shorter than its count gives the points it holds.
struct TempProfile {
    std::vector<float> d, t;
};
TempProfile ReadTempProfile(const std::string& path)
{
    const auto bytes = common::ReadAllBytes(common::ResolveNoCase(path));
    common::ListInput in(std::string(bytes.begin(), bytes.end()));
    TempProfile p;
    try {
        const auto n = common::NextListNumber(in, path, true);
        const std::int32_t points = n ? ToInt32(*n) : 0;
        for (std::int32_t j = 0; j < points; ++j) {
            const auto dj = common::NextListNumber(in, path, false);
            const auto tj = dj ? common::NextListNumber(in, path, false) : std::nullopt;
            if (!dj || !tj) {
                break;
            }
            p.d.push_back(ToSingle(*dj));
            p.t.push_back(ToSingle(*tj));
        }
    } catch (const common::OverflowError&) {
        throw LoadRecordError("Temperature profile " + path + " holds a number beyond the number range");
    } catch (const common::FormatError& e) {
        throw LoadLineRefused("Temperature profile " + std::string(e.what()));
    }
    return p;
}

// Why a member load's place lies off the element it names
// (common::MemberLoadPlaceFault), or empty; a line naming no line element
// of the model is told elsewhere.
std::string MemberLoadPlace(ModelStore& s, const common::LoadRecordFields& fields)
{
    if ((fields.Keyword != "ED" && fields.Keyword != "EP") || !fields.Value[1]) {
        return {};
    }
    const double label = *fields.Value[1];
    if (!(label >= 1 && label <= s.ElementCount) || !IsLoadElement(s, int(label), fields.Keyword)) {
        return {};
    }
    const std::optional<model::ClearSpan> span = MemberSpanOf(s, int(label));
    return span ? common::MemberLoadPlaceFault(fields.Keyword, fields.Value[3], fields.Value[4], span->length,
                                               span->shift)
                : std::string();
}

// The line of elements of `group` from `startNode` that an ETPR line sets:
// passes over the elements in label order while a pass adds one; at a branch
// the element met first wins.
std::vector<int> ProfileLine(const ModelStore& s, std::int32_t startNode, std::int32_t group)
{
    const int top = std::min({int(s.ElementCount), s.ElemGroup.Hi(), s.ElemNode1.Hi(), s.ElemNode2.Hi()});
    std::vector<int> chain;
    std::vector<char> joined(std::size_t(std::max(top, 0)) + 1, 0);
    std::int32_t c = startNode;
    for (bool added = true; added;) {
        added = false;
        for (int e = 1; e <= top; ++e) {
            if (joined[e] || s.ElemGroup[e] != group) {
                continue;
            }
            if (s.ElemNode1[e] == c) {
                c = s.ElemNode2[e];
            } else if (s.ElemNode2[e] == c) {
                c = s.ElemNode1[e];
            } else {
                continue;
            }
            joined[e] = 1;
            chain.push_back(e);
            added = true;
        }
    }
    return chain;
}

// Why an ETPR line cannot set its temperatures: the profile file it names
// does not exist (the system's own words, and the file). Empty when the
// file exists or the line names no profile.
std::string MissingProfile(const ModelStore& s, std::string_view line)
{
    const std::string l = common::BlankEmptyFields(common::Trim(line));
    common::LoadRecordFields fields;
    if (!common::ReadLoadRecordFields(l, fields).empty() || fields.Keyword != "ETPR" || !fields.Value[3]) {
        return {};
    }
    const double profile = *fields.Value[3];
    if (!(std::fabs(profile) < 2147483647.0)) {
        return {};
    }
    const std::string path = ProfilePath(s, std::int32_t(profile));
    if (common::FileExistsNoCase(path)) {
        return {};
    }
    return "Temp Dist File does not exist: " + std::filesystem::path(path).filename().string();
}

}  // namespace

std::optional<model::ClearSpan> MemberSpanOf(const ModelStore& s, int e)
{
    if (!s.ElemLength.InRange(e) || !s.ElemOffsetCode.InRange(e) || !s.ElemNode2.InRange(e)) {
        return std::nullopt;
    }
    return model::MemberClearSpanWithEndAt(const_cast<ModelStore&>(s), std::int16_t(e), 2,
                                           model::NodePoint(s, s.ElemNode2[e]));
}

DistLoadReach ShownDistLoad(const ModelStore& s, int k, float length)
{
    const float a = s.DistLoadStartEnd(1, k), b = s.DistLoadStartEnd(2, k);
    model::ClearSpan clear{length, 0};
    if (const std::optional<model::ClearSpan> span = MemberSpanOf(s, s.DistLoadElem[k]);
        span && span->length > 0) {
        clear = *span;
    }
    const common::PlacedPiece on = common::PlaceMemberPiece(a, b, clear.length, clear.shift);
    if (common::PieceCoversSpan(on, clear.length)) {
        return {a, b, clear.length, true};
    }
    return {on.From - clear.shift, on.To - clear.shift, on.To - on.From, false};
}

std::string LoadTextLineRefusal(ModelStore& store, std::string_view line)
{
    const std::string refusal = common::LoadLineRefusal(line);
    if (!refusal.empty() || common::KindOfLoadLine(line) != common::LoadLineKind::Record) {
        return refusal;
    }
    const std::string l = common::BlankEmptyFields(common::Trim(line));
    common::LoadRecordFields fields;
    common::ReadLoadRecordFields(l, fields);
    if (std::string place = MemberLoadPlace(store, fields); !place.empty()) {
        return place;
    }
    if (fields.Keyword != "ETPR" || !fields.Value[1] || !fields.Value[2] || !fields.Value[3]) {
        return {};
    }
    try {
        const std::string path = ProfilePath(store, ToInt32(float(*fields.Value[3])));
        if (common::FileExistsNoCase(path)) {
            ReadTempProfile(path);
        }
    } catch (const LoadLineRefused& e) {
        return e.what();
    } catch (const LoadRecordError&) {
        // A number out of range is told when the line runs.
    } catch (const common::FileError&) {
        // So is a file that cannot be read.
    }
    return {};
}

// ---- splitting ----------------------------------------------------------------

std::string SplitLoadFields(LoadSession& session, std::string_view line, int& count)
{
    for (int k = 1; k <= kMaxLoadFields; ++k) {
        session.LoadField[k] = NotGiven;
    }
    common::LoadRecordFields fields;
    const std::string refusal = common::ReadLoadRecordFields(line, fields);
    if (!refusal.empty()) {
        throw LoadLineRefused(refusal);
    }
    // The keyword's own value is read by no handler.
    session.LoadField[0] = 0;
    for (int k = 1; k <= std::min(kMaxLoadFields, common::kMaxLoadRecordFields); ++k) {
        const auto& v = fields.Value[std::size_t(k)];
        session.LoadField[k] = v ? float(*v) : NotGiven;
    }
    count = fields.Count;
    return fields.Keyword;
}

// ---- the line interpreter ----------------------------------------------------

common::CaseModelView CaseView(const model::ModelStore& s, std::vector<char>* finiteNodes)
{
    common::CaseModelView v;
    v.NodeCount = s.NodeCount;
    v.ElementCount = s.ElementCount;
    v.GeomCount = s.GeomCount;
    v.CoupleCount = s.CoupleCount;
    v.MainProgram = true;
    v.NodeHeld = [&s](int n) { return IsLoadNode(s, n); };
    v.ElementHeld = [&s](int e) {
        return s.ElemType.InRange(e) && s.ElemNode1.InRange(e) && s.ElemNode2.InRange(e);
    };
    v.ElementType = [&s](int e) { return LibraryTypeOf(s, e); };
    v.EndsDiffer = [&s](int e) { return s.ElemNode1[e] != s.ElemNode2[e]; };
    v.ElementNodeCount = [&s](int e) { return s.ElemNodeCount.InRange(e) ? int(s.ElemNodeCount[e]) : 0; };
    v.LineElementCodes = [&s, held = v.ElementHeld] {
        return common::LineElementCodes(
            s.ElementCount, [&s, &held](int e) { return held(e) ? LibraryTypeOf(s, e) : 30; },
            [&s, &held](int e) { return held(e) && s.ElemNode1[e] != s.ElemNode2[e]; },
            [&s](int e) { return s.ElemGeom.InRange(e) ? int(s.ElemGeom[e]) : 0; });
    };
    v.ElementDepth = [&s](int e) {
        const int g = s.ElemGeom.InRange(e) ? s.ElemGeom[e] : 0;
        if (g < 1 || !s.GeomOD.InRange(g)) {
            return 0.0;
        }
        return double(common::SectionDepth(s.GeomOD[g], s.GeomStressPtY(1, g), s.GeomStressPtY(2, g)));
    };
    v.PinnedAboutZ = [&s](int e) {
        return s.ElemRelZ.InRange(e) &&
               model::PinnedAboutZAtBothEnds(s.BeamType.InRange(e) ? s.BeamType[e] : 0, s.ElemRelZ[e]);
    };
    v.RigidLink = [&s](int e) { return IsRigidLink(s, e); };
    v.CodeOutside = [&s](int g) { return g > 0 && s.GeomOD.InRange(g) ? double(s.GeomOD[g]) : 0.0; };
    v.ElementOutside = [&s, code = v.CodeOutside](int e) {
        const int g1 = s.ElemGeom.InRange(e) ? s.ElemGeom[e] : 0;
        const int g2 = s.ElemTaper.InRange(e) ? std::abs(int(s.ElemTaper[e])) : 0;
        return g2 != 0 ? (code(g1) + code(g2)) / 2.0 : code(g1);
    };
    v.CodeWall = [&s](int g) { return g > 0 && s.GeomWall.InRange(g) ? double(s.GeomWall[g]) : 0.0; };
    v.ElementWall = [&s, code = v.CodeWall](int e) {
        const int g1 = s.ElemGeom.InRange(e) ? s.ElemGeom[e] : 0;
        const int g2 = s.ElemTaper.InRange(e) ? std::abs(int(s.ElemTaper[e])) : 0;
        return g2 != 0 ? (code(g1) + code(g2)) / 2.0 : code(g1);
    };
    v.FiniteNodes = [&s, finiteNodes] {
        if (finiteNodes == nullptr) {
            return FiniteElementNodes(s);
        }
        if (finiteNodes->empty()) {
            *finiteNodes = FiniteElementNodes(s);
            finiteNodes->push_back(0);  // never empty once found
        }
        return *finiteNodes;
    };
    v.HeldNodes = [&s] { return SolverHeldNodes(s); };
    v.MemberSpan = [&s](int e) {
        const std::optional<model::ClearSpan> span =
            IsLoadElement(s, e, "ED") ? MemberSpanOf(s, e) : std::nullopt;
        return span ? common::CaseModelView::Span{span->length, span->shift} : common::CaseModelView::Span{};
    };
    v.ProfileFault = [&s](const common::LoadRecordFields& f) -> std::string {
        const double profile = *f.Value[3];
        if (std::fabs(profile) < 2147483647.0) {
            const std::string path = ProfilePath(s, std::int32_t(profile));
            if (!common::FileExistsNoCase(path)) {
                return "Temp Dist File does not exist: " + std::filesystem::path(path).filename().string();
            }
        }
        if (std::fabs(*f.Value[1]) < 32768 && std::fabs(*f.Value[2]) < 32768 &&
            ProfileLine(s, std::int32_t(*f.Value[1]), std::int32_t(*f.Value[2])).empty()) {
            return "no element of group " + common::PlainFormSingle(float(*f.Value[2])) + " runs from node " +
                   common::PlainFormSingle(float(*f.Value[1]));
        }
        return {};
    };
    return v;
}

std::string RecordMisfit(const model::ModelStore& s, const std::string& line, std::vector<char>* finiteNodes)
{
    const common::CaseLine v = common::CaseLineVerdict(line, CaseView(s, finiteNodes));
    const bool named = v.Verdict == common::CaseVerdict::Misfit ||
                       v.Verdict == common::CaseVerdict::CodeNotTaken ||
                       v.Cause == common::NotActingCause::NodeNotOnShell;
    return named ? v.Why : std::string();
}

bool InterpretLoadCommand(LoadContext& ctx, std::string& line)
{
    ModelStore& s = ctx.store;
    line = common::Trim(line);
    const std::string refusal = common::LoadLineRefusal(line);
    if (!refusal.empty()) {
        throw LoadLineRefused(refusal);
    }
    const std::string head = common::UCase(line.substr(0, 5));
    if (head == "LDESC") {
        std::string desc = common::RTrim(Mid(line, 7));
        s.LoadDesc = desc.substr(0, std::min<std::size_t>(desc.size(), 55));
        return true;
    }
    if (head == "LDATE") {
        s.SaveDate = common::RTrim(Mid(line, 7));
    } else if (head == "LTIME") {
        s.SaveTime = common::RTrim(Mid(line, 7));
    } else if (head == "SCASE") {
        s.StdCaseRef = common::RTrim(Mid(line, 7));
        ctx.prompter.Message(
            "Warning - This is\\was a Generated Load Case\n"
            "Initialise Loads (New command) before using as a Standard Load Case");
    }

    line = common::UCase(line);
    if (common::KindOfLoadLine(line) == common::LoadLineKind::Ambient) {
        // A case file's ambient is taken before its lines are read
        // (OpenLoadCase); a line typed into the case in hand sets it.
        if (!ctx.session.Case.Reading) {
            s.AmbientTemp = float(common::AmbientValue(line).value_or(0.0));
            s.AmbientGiven = 1;
        }
        return true;
    }
    line = common::BlankEmptyFields(line);

    using Handler = bool (*)(LoadContext&);
    static const std::pair<const char*, Handler> kHandlers[] = {
        {"ACCEL", LoadCmdACCEL}, {"NF", LoadCmdNF},       {"EP", LoadCmdEP},         {"ED", LoadCmdED},
        {"UDL", LoadCmdUDL},     {"FP", LoadCmdFP},       {"TEPR", LoadCmdTEPR},     {"ND", LoadCmdND},
        {"NT", LoadCmdNT},       {"ESTR", LoadCmdESTR},   {"SEFO", LoadCmdSEFO},     {"ETPR", LoadCmdETPR},
        {"PUDL", LoadCmdPUDL},   {"PTEMP", LoadCmdPTEMP}, {"PPRESS", LoadCmdPPRESS}, {"CDISP", LoadCmdCDISP},
        {"CFACT", LoadCmdCFACT},
    };
    // Only load records are split into fields: a comment, a title or the
    // totals may hold any number of commas and numbers of any size, and must
    // never stop the reading of a case.
    const std::string key = common::Trim(line.substr(0, line.find(',')));
    // A code its record does not take: the line is read and not applied
    // (common::LoadCodeNotTaken), whatever the model holds.
    if (!common::LoadCodeNotTaken(line).empty()) {
        return false;
    }
    for (const auto& [name, handler] : kHandlers) {
        if (key == name) {
            int count = 0;
            SplitLoadFields(ctx.session, line, count);
            return handler(ctx);
        }
    }
    return true;
}

// ---- handlers ---------------------------------------------------------------------

namespace {

// The first temperature a case file gives an item (element `temp` and
// `opposite`, or a property code's one temperature) starts it from the
// combined case's ambient, or from what it holds, less the case's own
// ambient times the factor; the lines then add theirs. Outside a case read
// nothing is done.
void StartCaseTemperature(LoadContext& ctx, bool holds, float& temp, float& opposite,
                          std::vector<char>& given, int item)
{
    const LoadSession::CaseRead& read = ctx.session.Case;
    if (!read.Reading) {
        return;
    }
    if (given.size() <= std::size_t(item)) {
        given.resize(std::size_t(item) + 1, 0);
    }
    if (given[std::size_t(item)]) {
        return;
    }
    given[std::size_t(item)] = 1;
    const float ambient = ctx.store.AmbientTemp, factor = ctx.session.LoadFactor;
    temp = common::CaseTemperatureStart(holds, temp, ambient, read.Ambient, factor);
    if (&opposite != &temp) {
        opposite = common::CaseTemperatureStart(holds, opposite, ambient, read.Ambient, factor);
    }
}

}  // namespace

namespace {

// A member load placed off its element is refused naming the field, as the
// case reader refuses it (common::MemberLoadPlaceFault).
void RefuseOffElement(ModelStore& s, const LoadSession& ses, std::string_view keyword, int e)
{
    const std::optional<model::ClearSpan> span = MemberSpanOf(s, e);
    if (!span) {
        return;
    }
    const auto value = [&ses](int k) {
        return Given(ses, k) ? std::optional<double>(ses.LoadField[k]) : std::nullopt;
    };
    const std::string why =
        common::MemberLoadPlaceFault(keyword, value(3), value(4), span->length, span->shift);
    if (!why.empty()) {
        throw LoadLineRefused(why);
    }
}

}  // namespace

bool LoadCmdACCEL(LoadContext& ctx)
{
    const LoadSession& ses = ctx.session;
    ctx.store.AccelX += Scaled(ses, 1);
    ctx.store.AccelY += Scaled(ses, 2);
    ctx.store.AccelZ += Scaled(ses, 3);
    return true;
}

bool LoadCmdNF(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int node = Label16(ses, 1);
    if (!IsLoadNode(s, node)) {
        return false;
    }
    // A lumped mass is added whatever the case's factor.
    if (AddsNothing(ses) && Field(ses, 8) == 0) {
        return true;
    }
    const int i =
        NewEntry(s.NodeForceCount, std::min(s.NodeForceNode.Hi(), s.NodeForceValue.Hi2()), "nodal forces");
    s.NodeForceNode[i] = std::int16_t(node);
    for (int j = 1; j <= 6; ++j) {
        s.NodeForceValue(j, i) = Scaled(ses, j + 1);
    }
    // A concentrated mass is a property of the node, not a load to scale.
    s.NodeForceValue(7, i) = Field(ses, 8);
    return true;
}

bool LoadCmdEP(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int e = Label16(ses, 1);
    if (!IsLoadLine(s, e)) {
        return false;
    }
    // A case of factor 0 adds nothing, wherever its place stands.
    if (AddsNothing(ctx.session)) {
        return true;
    }
    RefuseOffElement(s, ses, "EP", e);
    const int i = NewEntry(
        s.PointLoadCount,
        std::min({s.PointLoadElems.Hi(), s.PointLoadCode.Hi(), s.PointLoadDist.Hi(), s.PointLoadComp.Hi2()}),
        "element point loads");
    s.PointLoadElems[i] = std::int16_t(e);
    s.PointLoadCode[i] = Label16(ses, 2, 1);
    s.PointLoadDist[i] = Field(ses, 3);
    for (int j = 1; j <= 6; ++j) {
        s.PointLoadComp(j, i) = Scaled(ses, j + 3);
    }
    CheckPointLoadPosition(ctx, i);
    return true;
}

namespace {

int NewDistLoad(ModelStore& s)
{
    return NewEntry(
        s.DistLoadCount,
        std::min({s.DistLoadElem.Hi(), s.DistLoadCode.Hi(), s.DistLoadValue.Hi2(), s.DistLoadStartEnd.Hi2()}),
        "distributed loads");
}

}  // namespace

bool LoadCmdED(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int e = Label16(ses, 1);
    if (!IsLoadLine(s, e)) {
        return false;
    }
    // A case of factor 0 adds nothing, wherever its place stands.
    if (AddsNothing(ctx.session)) {
        return true;
    }
    RefuseOffElement(s, ses, "ED", e);
    const std::int16_t code = Label16(ses, 2);
    const int i = NewDistLoad(s);
    s.DistLoadElem[i] = std::int16_t(e);
    s.DistLoadCode[i] = code;
    s.DistLoadStartEnd(1, i) = Field(ses, 3);
    s.DistLoadStartEnd(2, i) = Field(ses, 4);
    for (int j = 1; j <= 6; ++j) {
        s.DistLoadValue(j, i) = Scaled(ses, j + 4);
    }
    return true;
}

bool LoadCmdUDL(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int e = Label16(ses, 1);
    if (!IsLoadLine(s, e)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    const std::int16_t code = Label16(ses, 5, 1);
    const int i = NewDistLoad(s);
    s.DistLoadElem[i] = std::int16_t(e);
    s.DistLoadCode[i] = code;
    s.DistLoadStartEnd(1, i) = 0;
    s.DistLoadStartEnd(2, i) = 0;
    for (int k = 0; k < 3; ++k) {
        const float w = Scaled(ses, k + 2);
        s.DistLoadValue(2 * k + 1, i) = w;
        s.DistLoadValue(2 * k + 2, i) = w;
    }
    return true;
}

bool LoadCmdFP(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int e = Label16(ses, 1);
    if (e < 1 || e > s.ElementCount || !s.ElemType.InRange(e) || s.ElemType[e] < 30) {
        return false;
    }
    const std::int16_t face = Label16(ses, 2, 1);
    const std::int16_t dir = Label16(ses, 3, 1);
    if (!FaceMisfit(s, e, face, dir).empty()) {
        return false;  // not applied: RecordMisfit says why
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    const int i = NewEntry(
        s.FacePressCount,
        std::min({s.FacePressElem.Hi(), s.FacePressFace.Hi(), s.FacePressDir.Hi(), s.FacePressValue.Hi2()}),
        "face pressures");
    s.FacePressElem[i] = std::int16_t(e);
    s.FacePressFace[i] = face;
    s.FacePressDir[i] = dir;
    for (int j = 1; j <= 4; ++j) {
        s.FacePressValue(j, i) = Scaled(ses, j + 3);
    }
    return true;
}

bool LoadCmdTEPR(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int e = Label16(ses, 1);
    if (!IsLoadElement(s, e, "TEPR") || !HasElemValues(s, e)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    // ElemTempCount counts the elements holding loading, so a line only
    // changes it when the element starts or stops holding some.
    const bool held = HoldsElemLoading(s, e);
    if (ctx.session.Case.Reading) {
        // The lines of a case file on an element add up; a case of a
        // combination adds its rise over its own ambient
        // (common::LoadCombiningTable).
        if (Given(ses, 2) || Given(ses, 4)) {
            StartCaseTemperature(ctx, ElemTempGiven(s, e) || s.ElemTemp[e] != 0 || s.ElemTempOpp[e] != 0,
                                 s.ElemTemp[e], s.ElemTempOpp[e], ctx.session.Case.ElemTempGiven, e);
        }
        s.ElemTemp[e] += Scaled(ses, 2);
        s.ElemPressIn[e] += Scaled(ses, 3);
        // Without an opposite-surface temperature the line means one
        // temperature on both surfaces.
        s.ElemTempOpp[e] += Given(ses, 4) ? Scaled(ses, 4) : Scaled(ses, 2);
        s.ElemPressOut[e] += Scaled(ses, 5);
    } else {
        // A line typed into the case in hand gives the element its values.
        s.ElemTemp[e] = Scaled(ses, 2);
        s.ElemPressIn[e] = Scaled(ses, 3);
        s.ElemTempOpp[e] = Given(ses, 4) ? Scaled(ses, 4) : s.ElemTemp[e];
        s.ElemPressOut[e] = Scaled(ses, 5);
    }
    if (Given(ses, 2) || Given(ses, 4)) {
        MarkElemTempGiven(s, e, true);  // 0 degrees is a temperature
    } else if (!ctx.session.Case.Reading) {
        MarkElemTempGiven(s, e, false);
    }
    const bool holds = HoldsElemLoading(s, e);
    if (holds && !held && s.ElemTempCount < 32767) {
        ++s.ElemTempCount;
    } else if (held && !holds && s.ElemTempCount > 0) {
        --s.ElemTempCount;
    }
    return true;
}

bool LoadCmdND(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int node = Label16(ses, 1);
    if (!IsLoadNode(s, node)) {
        return false;
    }
    // Within a case the first line on a node holds and a later one is passed
    // over; a later case of a combination adds its factored values to what
    // the earlier cases prescribed (common::LoadCombiningTable).
    LoadSession::CaseRead& read = ctx.session.Case;
    if (read.Reading) {
        if (read.NodeDispGiven.size() <= std::size_t(node)) {
            read.NodeDispGiven.resize(std::size_t(node) + 1, 0);
        }
        if (read.NodeDispGiven[std::size_t(node)]) {
            return true;
        }
        read.NodeDispGiven[std::size_t(node)] = 1;
    }
    // A field given holds its freedom, at 0 too; one not given leaves it
    // free (common::PrescribedValue).
    std::array<float, 6> added{};
    for (int j = 1; j <= 6; ++j) {
        added[std::size_t(j - 1)] = common::PrescribedValue(
            Given(ses, j + 1) ? std::optional<double>(ses.LoadField[j + 1]) : std::nullopt, ses.LoadFactor);
    }
    const int top = std::min<int>(s.NodeDispCount, std::min(s.NodeDispNode.Hi(), s.NodeDispValue.Hi2()));
    for (int i = 1; i <= top; ++i) {
        if (s.NodeDispNode[i] == node) {
            // A later case of a combination adds to what the earlier ones
            // hold (common::AddedDisplacement); a typed line gives the node
            // the values it holds.
            for (int j = 1; j <= 6; ++j) {
                const float a = added[std::size_t(j - 1)];
                s.NodeDispValue(j, i) =
                    read.Reading ? common::AddedDisplacement(s.NodeDispValue(j, i), a) : a;
            }
            return true;
        }
    }
    // A case of factor 0 prescribes nothing: a node it alone names gets no
    // entry, which would be written as an ND line that holds nothing.
    if (read.Reading && ses.LoadFactor == 0.0f &&
        std::none_of(added.begin(), added.end(), [](float v) { return common::HoldsFreedom(v); })) {
        return true;
    }
    const int i = NewEntry(s.NodeDispCount, std::min(s.NodeDispNode.Hi(), s.NodeDispValue.Hi2()),
                           "prescribed displacements");
    s.NodeDispNode[i] = std::int16_t(node);
    for (int j = 1; j <= 6; ++j) {
        s.NodeDispValue(j, i) = added[std::size_t(j - 1)];
    }
    return true;
}

bool LoadCmdNT(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int node = Label16(ses, 1);
    if (!IsLoadNode(s, node)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    // The list holds one entry a node (NodeCount entries): a node that has
    // its entry takes it whatever the count; only a new entry needs room,
    // and a full list is told as such (NewEntry), never as a node the model
    // does not hold.
    const int hi = std::min({s.NodeTempNode.Hi(), s.NodeTempValue.Hi(), int(s.NodeCount)});
    int held = 0;
    for (int k = 1; k <= std::min<int>(s.NodeTempCount, hi); ++k) {
        if (s.NodeTempNode[k] == node) {
            held = k;
        }
    }
    LoadSession::CaseRead& read = ctx.session.Case;
    if (read.Reading) {
        // A node has one temperature: within a case the last line holds, and
        // a case of a combination adds its factored rise over its own
        // ambient (common::LoadCombiningTable).
        auto start = read.NodeTempStart.find(node);
        const float from =
            start != read.NodeTempStart.end()
                ? start->second
                : common::CaseTemperatureStart(held != 0, held != 0 ? s.NodeTempValue[held] : 0.0f,
                                               s.AmbientTemp, read.Ambient, ses.LoadFactor);
        const int i = held != 0 ? held : NewEntry(s.NodeTempCount, hi, "nodal temperatures");
        s.NodeTempNode[i] = std::int16_t(node);
        s.NodeTempValue[i] = from + Scaled(ses, 2);
        read.NodeTempStart.emplace(node, from);
        return true;
    }
    // A typed line gives the node its one temperature.
    const int i = held != 0 ? held : NewEntry(s.NodeTempCount, hi, "nodal temperatures");
    s.NodeTempNode[i] = std::int16_t(node);
    s.NodeTempValue[i] = Scaled(ses, 2);
    return true;
}

namespace {

// An element's ESTR or SEFO value is written where a line gives it, 0
// included (a 0 a user writes or types is a value): a file's lines add, a
// typed line sets the value it holds.
void MarkGiven(common::Array1<std::int16_t>& given, int e)
{
    if (given.InRange(e)) {
        given[e] = 1;
    }
}

}  // namespace

bool LoadCmdESTR(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const std::int32_t e = ToInt32(Field(ctx.session, 1));
    // Only a straight line element reads an initial strain (RecordMisfit
    // names why another cannot take it).
    if (!IsLoadElement(s, e, "ESTR") || !s.ElemStrain.InRange(e)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    // The lines of a case file add (common::LoadCombiningTable); a typed line
    // or the dialog gives the element its value.
    const bool reading = ctx.session.Case.Reading;
    s.ElemStrain[e] = (reading ? s.ElemStrain[e] : 0.0f) + Scaled(ctx.session, 2);
    MarkGiven(s.ElemStrainGiven, e);
    return true;
}

bool LoadCmdSEFO(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const std::int32_t e = ToInt32(Field(ctx.session, 1));
    if (e < 1 || e > s.ElementCount || !s.ElemForce.InRange(e)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    // As ESTR: a case file's lines add, a typed line or the dialog sets.
    const bool reading = ctx.session.Case.Reading;
    s.ElemForce[e] = (reading ? s.ElemForce[e] : 0.0f) + Scaled(ctx.session, 2);
    MarkGiven(s.ElemForceGiven, e);
    return true;
}

bool LoadCmdPUDL(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int g = Label16(ses, 1);
    // A negative direction is a load per unit projected length: each line
    // adds into its own direction and kind, so lines of both kinds on one
    // code act side by side.
    const int column = common::PropUDLColumn(Label16(ses, 2));
    if (!IsGeomCode(s, g) || column < 0) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    s.PropUDL(column, g) += Scaled(ses, 3);
    MarkPropLoadGiven(s, g, column);  // a load of 0 is written too
    return true;
}

bool LoadCmdPTEMP(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const int g = Label16(ctx.session, 1);
    if (!IsGeomCode(s, g)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    if (!ctx.session.Case.Reading) {
        s.PropTemp[g] = Scaled(ctx.session, 2);  // a typed line gives the code its temperature
        MarkPropTempGiven(s, g, true);
        return true;
    }
    if (Given(ctx.session, 2)) {
        float opposite = 0;  // a property code has one temperature
        StartCaseTemperature(ctx, PropTempGiven(s, g), s.PropTemp[g], opposite,
                             ctx.session.Case.PropTempGiven, g);
        MarkPropTempGiven(s, g, true);  // 0 degrees is a temperature
    }
    s.PropTemp[g] += Scaled(ctx.session, 2);
    return true;
}

bool LoadCmdPPRESS(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const int g = Label16(ctx.session, 1);
    if (!IsGeomCode(s, g)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    // A case file's lines add; a typed line gives the code its pressures.
    const bool adds = ctx.session.Case.Reading;
    s.PropPressIn[g] = (adds ? s.PropPressIn[g] : 0.0f) + Scaled(ctx.session, 2);
    s.PropPressOut[g] = (adds ? s.PropPressOut[g] : 0.0f) + Scaled(ctx.session, 3);
    MarkPropLoadGiven(s, g, kPropPressGiven);  // pressures of 0 are written too
    return true;
}

bool LoadCmdCDISP(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int c = Label16(ses, 1);
    if (c < 1 || c > s.CoupleCount) {
        return false;
    }
    const float freedom = Field(ses, 2);
    if (!(freedom >= 1 && freedom <= 6)) {
        return false;
    }
    if (AddsNothing(ctx.session)) {
        return true;
    }
    const int i =
        NewEntry(s.HPlotItemCount, std::min(s.CDispNode.Hi(), s.CDispValue.Hi2()), "couple displacements");
    s.CDispNode[i] = std::int16_t(c);
    s.CDispValue(0, i) = freedom;
    s.CDispValue(1, i) = Scaled(ses, 3);
    return true;
}

bool LoadCmdCFACT(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    const int c = Label16(ses, 1);
    if (c < 1 || c > s.CoupleCount) {
        return false;
    }
    const float curve = Field(ses, 2);
    if (!(curve >= 1)) {
        return false;
    }
    const int i = NewEntry(s.CFactCount, s.CFactValue.Hi2(), "couple time curves");
    s.CFactValue(0, i) = float(c);
    s.CFactValue(1, i) = curve;
    return true;
}

bool LoadCmdETPR(LoadContext& ctx)
{
    ModelStore& s = ctx.store;
    const LoadSession& ses = ctx.session;
    if (!Given(ses, 1) || !Given(ses, 2) || !Given(ses, 3)) {
        return false;
    }
    const std::int32_t startNode = ToInt32(Field(ses, 1));
    const std::int32_t group = ToInt32(Field(ses, 2));
    const std::int32_t profile = ToInt32(Field(ses, 3));

    const std::vector<int> chain = ProfileLine(s, startNode, group);

    auto nodeLength = [&s](int e) -> float {
        const int n1 = s.ElemNode1[e], n2 = s.ElemNode2[e];
        if (!s.NodeX.InRange(n1) || !s.NodeX.InRange(n2)) {
            return 0.0f;
        }
        const float dx = s.NodeX[n2] - s.NodeX[n1];
        const float dy = s.NodeY[n2] - s.NodeY[n1];
        const float dz = s.NodeZ[n2] - s.NodeZ[n1];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    std::vector<float> mid(chain.size());
    float before = 0, total = 0;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const float len = nodeLength(chain[k]);
        mid[k] = len / 2 + before;
        before += len;
        total = mid[k] + len / 2;
    }
    ctx.prompter.Message("Total length of line " + common::PlainFormSingle(total) + "  m");

    const std::string path = ProfilePath(s, profile);
    if (!common::FileExistsNoCase(path)) {
        // The line sets nothing: it is not applied, and kept (RecordMisfit
        // names the file).
        ctx.prompter.Message("Temp Dist File does not exist");
        return false;
    }
    if (chain.empty()) {
        // No element to set: not applied, and kept (RecordMisfit says why).
        return false;
    }
    const TempProfile profileRead = ReadTempProfile(path);
    const std::vector<float>& d = profileRead.d;
    const std::vector<float>& t = profileRead.t;

    // Each element is interpolated by itself: one lying outside the profile
    // is left as it stands (what earlier lines gave it stays) without cutting
    // off the elements after it. The profile sets the temperatures of the
    // elements it reaches: those an earlier line of the case gave one are
    // named, as that line no longer acts on them.
    std::string replaced;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const float x = mid[k];
        float temp = 0;
        bool inside = false;  // an element outside the profile is given no temperature
        if (d.size() >= 2 && x > d.front() && x < d.back()) {
            for (std::size_t j = 0; j + 1 < d.size(); ++j) {
                if (d[j] <= x && x <= d[j + 1] && d[j + 1] != d[j]) {
                    temp = t[j] + (x - d[j]) * (t[j + 1] - t[j]) / (d[j + 1] - d[j]);
                    inside = true;
                    break;
                }
            }
        }
        const int e = chain[k];
        if (inside && HasElemValues(s, e)) {
            s.ElemTemp[e] = temp;
            s.ElemTempOpp[e] = temp;
            MarkElemTempGiven(s, e, true);
            // The profile sets the case's temperature: a later TEPR line of
            // the case adds to it.
            if (LoadSession::CaseRead& read = ctx.session.Case; read.Reading) {
                read.ElemTempGiven.resize(std::max(read.ElemTempGiven.size(), std::size_t(e) + 1), 0);
                if (read.ElemTempGiven[std::size_t(e)] != 0) {
                    replaced += (replaced.empty() ? "" : ", ") + std::to_string(e);
                }
                read.ElemTempGiven[std::size_t(e)] = 1;
            }
        }
    }
    if (!replaced.empty()) {
        ctx.prompter.Message("ETPR," + std::to_string(startNode) + "," + std::to_string(group) + "," +
                                 std::to_string(profile) + " sets the temperatures of element(s) " +
                                 replaced +
                                 ", which earlier lines of the case gave: those lines no longer act on them",
                             "Temperature Profile", common::Icon::Exclamation);
    }
    RecountElemTemp(s);
    return true;
}

// ---- load checks ------------------------------------------------------------------

void CheckPointLoadPosition(LoadContext& ctx, int entry)
{
    ModelStore& s = ctx.store;
    if (!s.PointLoadElems.InRange(entry) || !s.PointLoadDist.InRange(entry)) {
        return;
    }
    const int e = s.PointLoadElems[entry];
    const std::optional<model::ClearSpan> span = MemberSpanOf(s, e);
    if (!span) {
        return;
    }
    float& dist = s.PointLoadDist[entry];
    const std::string why =
        common::MemberLoadPlaceFault("EP", double(dist), std::nullopt, span->length, span->shift);
    if (why.empty()) {
        return;
    }
    // The middle of the clear span, measured from node 1 as every place is.
    dist = span->length / 2 - span->shift;
    ctx.prompter.Message("Point Load Re-postioned to Mid Span on Element" + common::Str(std::int32_t(e)),
                         "Element Point Loads - Not on Element");
}

DistLoadFit JudgeDistLoadLimits(const ModelStore& s, int e, float start, float end)
{
    DistLoadFit fit{{}, {}, start, end};
    const std::optional<model::ClearSpan> span = MemberSpanOf(s, e);
    if (!span) {
        return fit;
    }
    const auto fault = [&span](std::optional<double> a, std::optional<double> b) {
        return common::MemberLoadPlaceFault("ED", a, b, span->length, span->shift);
    };
    using common::PlaceSide;
    const common::PieceSides sides = common::MemberPieceSides(start, end, span->length, span->shift);
    // Set to its end, a start beyond the member or an end before it would
    // turn a piece off the member into a load along all of it.
    if (sides.Start == PlaceSide::Beyond) {
        fit.refusal = fault(start, std::nullopt);
        return fit;
    }
    if (sides.End == PlaceSide::Before) {
        fit.refusal = fault(std::nullopt, end);
        return fit;
    }
    std::string why;
    float a = start, b = end;
    if (sides.Start == PlaceSide::Before) {
        why = fault(start, std::nullopt);
        a = 0;
    }
    if (sides.End == PlaceSide::Beyond) {
        why += (why.empty() ? "" : "; ") + fault(std::nullopt, end);
        b = 0;
    }
    // A start after its end is refused by every reader, whatever was set.
    if (std::string reversed = fault(a, b); !reversed.empty()) {
        fit.refusal = std::move(reversed);
        return fit;
    }
    // So is a piece of no length as it would be stored: it loads nothing.
    if (const std::string empty = common::EmptyPieceFault(a, b, span->length, span->shift); !empty.empty()) {
        fit.refusal = why.empty() ? empty : why + "; set to the element's end (distance 0), " + empty;
        return fit;
    }
    fit.setWhy = std::move(why);
    fit.start = a;
    fit.end = b;
    return fit;
}

bool TellDistLoadFit(LoadContext& ctx, int e, const DistLoadFit& fit, const std::string& refused)
{
    if (!fit.refusal.empty()) {
        ctx.prompter.Message(refused + ": " + fit.refusal, "Element Distributed Loads - Not on Element");
        return false;
    }
    if (!fit.setWhy.empty()) {
        ctx.prompter.Message("Distributed Load on Element" + common::Str(std::int32_t(e)) +
                                 " set to the element's end (distance 0): " + fit.setWhy,
                             "Element Distributed Loads - Not on Element");
    }
    return true;
}

bool FitDistLoadLimits(LoadContext& ctx, int e, float& start, float& end, const std::string& refused)
{
    const DistLoadFit fit = JudgeDistLoadLimits(ctx.store, e, start, end);
    if (!TellDistLoadFit(ctx, e, fit, refused)) {
        return false;
    }
    start = fit.start;
    end = fit.end;
    return true;
}

// ---- reading a case -------------------------------------------------------------

namespace {

// After a merge into a current case, that case is current again.
void RestoreCurrentCase(ModelStore& s, const LoadSession& ses, bool desc)
{
    if (s.LoadCaseNo != -1) {
        s.LoadCaseText = std::to_string(s.LoadCaseNo);
        if (desc) {
            s.LoadDesc = ses.SavedLoadDesc;
        }
    } else {
        // With no case in hand a case not read is not taken for it: a save
        // would propose its number and write the lists over its file.
        s.LoadCaseText = "-1";
    }
}

// Whether a line of the case being merged adds nothing to the merge: a case
// of factor 0 gives a line of only factored values nothing to apply, carry
// or name (common::AddsNothingAtFactorZero).
bool AddsNothingToMerge(const LoadSession& ses, const std::string& line)
{
    return ses.LoadFactor == 0.0f && common::AddsNothingAtFactorZero(line);
}

// A line of a case file the case reader refuses (LoadTextLineRefusal).
struct CaseLineRefused {
    std::string named;  // file, line, why and the line as written
    // Read, and refused only as the model stands (a place off its member, a
    // profile that cannot be read), and it adds nothing to a case taken at
    // factor 0.
    bool noneAtFactorZero;
};

std::vector<CaseLineRefused> RefusedCaseLines(ModelStore& s, const std::vector<std::string>& lines,
                                              const std::string& fileName)
{
    std::vector<CaseLineRefused> refused;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::string why = LoadTextLineRefusal(s, lines[i]); !why.empty()) {
            refused.push_back(
                {fileName + " line " + std::to_string(i + 1) + ": " + why + ": " + common::Trim(lines[i]),
                 common::LoadLineRefusal(lines[i]).empty() && common::AddsNothingAtFactorZero(lines[i])});
        }
    }
    return refused;
}

// A merge is refused whole, naming the lines, when the case holds a record
// whose lines a combination cannot carry (common::LoadCombiningTable).
bool RefuseUncombinedRecords(LoadContext& ctx, const std::vector<std::string>& lines,
                             const std::string& fileName, const std::string& caseText)
{
    std::string refused;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string keyword = common::UCase(common::Trim(lines[i].substr(0, lines[i].find(','))));
        if (common::KindOfLoadLine(lines[i]) != common::LoadLineKind::Record ||
            AddsNothingToMerge(ctx.session, lines[i])) {
            continue;
        }
        const common::LoadRecordCombining* rule = common::CombiningOf(keyword);
        if (rule != nullptr && rule->across == common::AcrossCases::Refused) {
            refused += "\n" + fileName + " line " + std::to_string(i + 1) + ": " + keyword +
                       " cannot be combined (write the temperatures it gives as TEPR lines): " +
                       common::Trim(lines[i]);
        }
    }
    if (refused.empty()) {
        return false;
    }
    ctx.prompter.Message("Load Case " + caseText + " not merged and nothing was changed:" + refused,
                         "Load Case " + caseText, common::Icon::Exclamation);
    return true;
}

// Whether the case in hand holds a temperature: an element's, a property
// code's or a node's.
bool HoldsTemperature(const ModelStore& s)
{
    const int elems = std::min({int(s.ElementCount), s.ElemTemp.Hi(), s.ElemTempOpp.Hi()});
    for (int e = 1; e <= elems; ++e) {
        if (ElemTempGiven(s, e) || s.ElemTemp[e] != 0 || s.ElemTempOpp[e] != 0) {
            return true;
        }
    }
    const int geoms = std::min({int(s.GeomCount), s.PropTemp.Hi(), s.PropPressIn.Hi(), s.PropPressOut.Hi()});
    for (int g = 1; g <= geoms; ++g) {
        if (PropTempGiven(s, g)) {
            return true;
        }
    }
    // A line kept not applied that gives a temperature holds one too: the
    // merged case keeps the ambient it was carried over.
    return s.NodeTempCount > 0 ||
           std::any_of(s.KeptLoadLines.begin(), s.KeptLoadLines.end(),
                       [](const std::string& l) { return common::LineGivesTemperature(l); });
}

// The case file being read: its own ambient, taken from its lines before
// any is interpreted (its AMBT line may stand after its temperatures), and
// the combined case's ambient, which stays when the case in hand holds a
// temperature. The state ends with the read, however it ends.
class CaseReadScope {
public:
    CaseReadScope(ModelStore& s, LoadSession& ses, const std::vector<std::string>& lines) : ses_(ses)
    {
        ses.Case = {};
        ses.Case.Reading = true;
        ses.Case.Ambient = common::CaseAmbient(lines);
        s.AmbientTemp = common::CombinedAmbient(HoldsTemperature(s), s.AmbientTemp, ses.Case.Ambient);
        // A case that gives its ambient is written with it (a case of
        // factor 0 in a combination gives nothing).
        if (ses.LoadFactor != 0 && std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
                return common::KindOfLoadLine(l) == common::LoadLineKind::Ambient;
            })) {
            s.AmbientGiven = 1;
        }
    }
    ~CaseReadScope() { ses_.Case = {}; }
    CaseReadScope(const CaseReadScope&) = delete;
    CaseReadScope& operator=(const CaseReadScope&) = delete;

private:
    LoadSession& ses_;
};

// What the elements and codes held before a case is merged: whether each
// element held its own temperature, its pressures, and each code's
// temperature and pressures.
struct TemperaturesBefore {
    std::vector<bool> own, code;
    std::vector<float> codeTemp;
    std::vector<std::pair<float, float>> press, codePress;  // internal, external
};

TemperaturesBefore TakeTemperatures(const ModelStore& s)
{
    TemperaturesBefore t;
    const int elems = std::min({int(s.ElementCount), s.ElemTemp.Hi(), s.ElemTempOpp.Hi(), s.ElemGeom.Hi(),
                                s.ElemPressIn.Hi(), s.ElemPressOut.Hi()});
    for (int e = 0; e <= elems; ++e) {
        t.own.push_back(ElemTempGiven(s, e) || s.ElemTemp[e] != 0 || s.ElemTempOpp[e] != 0);
        t.press.push_back({s.ElemPressIn[e], s.ElemPressOut[e]});
    }
    const int geoms = std::min(int(s.GeomCount), s.PropTemp.Hi());
    for (int g = 0; g <= geoms; ++g) {
        t.code.push_back(PropTempGiven(s, g));
        t.codeTemp.push_back(s.PropTemp[g]);
        t.codePress.push_back({s.PropPressIn[g], s.PropPressOut[g]});
    }
    return t;
}

// Once the case is merged: what an element's code gives it in the cases
// where the element has no temperature or pressure of its own reaches it
// (common::CodeTemperatureCarried, common::CombinedOwnPressure).
void CarryCodeLoads(ModelStore& s, const LoadSession::CaseRead& read, const TemperaturesBefore& before)
{
    const auto inCase = [](const std::vector<char>& given, int item) {
        return std::size_t(item) < given.size() && given[std::size_t(item)] != 0;
    };
    for (int e = 1; std::size_t(e) < before.own.size(); ++e) {
        const int g = s.ElemGeom[e];
        if (g < 1 || std::size_t(g) >= before.code.size()) {
            continue;
        }
        common::ElementCaseTemperature t;
        t.OwnBefore = before.own[std::size_t(e)];
        t.OwnInCase = inCase(read.ElemTempGiven, e);
        t.CodeBefore = before.code[std::size_t(g)];
        t.CodeInCase = inCase(read.PropTempGiven, g);
        t.CodeTempBefore = before.codeTemp[std::size_t(g)];
        t.CodeTempAfter = s.PropTemp[g];
        const float carried = common::CodeTemperatureCarried(t, s.AmbientTemp);
        if (carried != 0.0f) {
            s.ElemTemp[e] += carried;
            s.ElemTempOpp[e] += carried;
            MarkElemTempGiven(s, e, true);
        }
        const auto& [inBefore, outBefore] = before.press[std::size_t(e)];
        const auto& [codeIn, codeOut] = before.codePress[std::size_t(g)];
        s.ElemPressIn[e] = common::CombinedOwnPressure(inBefore, s.ElemPressIn[e], codeIn, s.PropPressIn[g]);
        s.ElemPressOut[e] =
            common::CombinedOwnPressure(outBefore, s.ElemPressOut[e], codeOut, s.PropPressOut[g]);
    }
}

}  // namespace

OpenResult OpenLoadCase(LoadContext& ctx)
{
    return OpenLoadCase(ctx, ctx.session.LoadMergeMode);
}

OpenResult OpenLoadCase(LoadContext& ctx, std::int16_t mode)
{
    ModelStore& s = ctx.store;
    LoadSession& ses = ctx.session;
    if (mode < 0 || mode > 2) {
        throw std::invalid_argument("Load merge mode " + std::to_string(mode) + " is not 0, 1 or 2");
    }
    const bool merge = mode != 0;
    ses.LoadFactor = 1.0f;

    const auto caseNo = ItemNumberFromText(s.LoadCaseText, s.MaxNamedSets);
    if (!caseNo) {
        ctx.prompter.Message(BadItemNumberText("Load case", s.LoadCaseText, s.MaxNamedSets));
        RestoreCurrentCase(s, ses, false);
        return OpenResult::BadNumber;
    }
    const std::string caseText = std::to_string(*caseNo);
    ses.LoadFilePath = common::CaseFile(s.ModelPath, ".L", *caseNo);
    if (!common::FileExistsNoCase(ses.LoadFilePath)) {
        // A case that has no file yet may be saved under the number asked for.
        if (s.LoadCaseNo != -1) {
            RestoreCurrentCase(s, ses, false);
        }
        return OpenResult::Missing;
    }
    std::vector<std::string> lines;
    try {
        common::TextReader in(ses.LoadFilePath);
        while (auto l = in.ReadLine()) {
            lines.push_back(std::move(*l));
        }
    } catch (...) {
        RestoreCurrentCase(s, ses, false);
        throw;
    }

    // Every line is checked by the case reader before anything is changed: a
    // line refused leaves the store, and the case on disc, as they were. A
    // merge judges a line that adds nothing to a case taken at factor 0
    // (common::AddsNothingAtFactorZero: its place on the model) only once
    // the factor is known to be another.
    const std::string fileName = std::filesystem::path(ses.LoadFilePath).filename().string();
    std::vector<CaseLineRefused> refused = RefusedCaseLines(s, lines, fileName);
    const auto refuse = [&]() {
        // A merge (by selection, by combination, or the batch merge) is
        // asked again as a merge, not as an open.
        const std::string then = mode == 0 ? " and open it again:" : " and run the merge again:";
        std::string named;
        for (const CaseLineRefused& r : refused) {
            named += "\n" + r.named;
        }
        ctx.prompter.Message("Load Case " + caseText + " not read - mend " + fileName +
                                 (refused.size() > 1 ? " at the lines named" : " at the line named") + then +
                                 named,
                             "Load Case " + caseText, common::Icon::Exclamation);
        RestoreCurrentCase(s, ses, false);
        return OpenResult::Refused;
    };
    if (std::any_of(refused.begin(), refused.end(),
                    [merge](const CaseLineRefused& r) { return !merge || !r.noneAtFactorZero; })) {
        return refuse();
    }

    if (mode == 1) {
        const auto reply = ctx.prompter.InputText("Enter a Load Factor for the Loads to be Added",
                                                  "Merged Load Case", "1.0");
        // Cancel, or no factor at all, merges nothing rather than adding the
        // case with zero loads and wiping the thermal values it names.
        if (!reply || common::Trim(*reply).empty()) {
            if (reply) {
                ctx.prompter.Message("No Load Factor was given - Load Case " + caseText + " not merged",
                                     "Merged Load Case");
            }
            RestoreCurrentCase(s, ses, false);
            return OpenResult::Cancelled;
        }
        const auto factor = model::ParseRealText(*reply);
        if (!factor) {
            ctx.prompter.Message("Load Factor \"" + *reply + "\" is not a number", "Merged Load Case");
            RestoreCurrentCase(s, ses, false);
            return OpenResult::Cancelled;
        }
        ses.LoadFactor = *factor;
    } else if (mode == 2) {
        const int k = ses.DialogResult;
        if (k < 1 || k > ses.CombCount || !s.CombFactors.InRange(k)) {
            RestoreCurrentCase(s, ses, false);
            throw std::out_of_range("Combination entry " + std::to_string(k) + " is outside 1.." +
                                    std::to_string(ses.CombCount));
        }
        ses.LoadFactor = s.CombFactors[k];
    } else {
        s.EraseLoadTables();
        s.AllocLoadTables();
        s.LoadCaseText = caseText;
        s.LoadCaseNo = *caseNo;
    }

    if (!refused.empty() && ses.LoadFactor != 0.0f) {
        return refuse();
    }

    // A merge stopped part way leaves the case in hand as it was before it:
    // the loads merged up to the stop would otherwise stay, and be saved.
    std::optional<model::LoadCaseCopy> beforeMerge;
    if (merge) {
        if (RefuseUncombinedRecords(ctx, lines, fileName, caseText)) {
            RestoreCurrentCase(s, ses, false);
            return OpenResult::Refused;
        }
        beforeMerge = s.CopyLoadCase();
    }
    // A line that another line of its record on the same item overrides is
    // named: the case in hand, and any case written from it, holds the line
    // that acts, as the preparation reads the file.
    std::vector<common::PassedOverLine> passedOver = common::LinesPassedOver(lines);
    const CaseReadScope reading(s, ses, lines);
    std::erase_if(passedOver,
                  [&ses](const common::PassedOverLine& p) { return AddsNothingToMerge(ses, p.Text); });
    const TemperaturesBefore temperaturesBefore = TakeTemperatures(s);
    s.StdCaseRef.clear();
    // The lines not applied (common::LoadCodeNotTaken and the verdict beside
    // it): named, and kept in the case read.
    struct NotApplied {
        std::string named;     // file, line and why
        std::string original;  // as written
    };
    std::vector<NotApplied> notApplied;
    struct NotActing {
        std::string named;  // file, line and the line as written
        std::string why;
    };
    std::vector<NotActing> notActing;
    // The case's lines judged against the model once, as every reader of a
    // case judges them.
    std::vector<char> finiteNodes;
    const std::vector<common::CaseLine> verdicts = common::ReadCaseLines(lines, CaseView(s, &finiteNodes));
    bool absent = false, misfit = false, other = false;
    std::size_t lineNo = 0;
    // Why an open stopped at line lineNo by an error other than a full list:
    // the lines before it stay, as read.
    std::optional<std::string> stoppedBy;
    try {
        for (std::string& l : lines) {
            ++lineNo;
            const std::string original = l;
            const common::CaseLine& verdict = verdicts[lineNo - 1];
            if (AddsNothingToMerge(ses, original)) {
                continue;
            }
            const std::string named =
                fileName + " line " + std::to_string(lineNo) + ": " + common::Trim(original);
            using common::CaseVerdict;
            const bool aside = verdict.Verdict == CaseVerdict::Absent ||
                               verdict.Verdict == CaseVerdict::Misfit ||
                               verdict.Verdict == CaseVerdict::CodeNotTaken;
            if (!aside && InterpretLoadCommand(ctx, l)) {
                // Taken, and yet it does not act where it stands (a node's
                // temperature on no shell or solid, a record the solver never
                // reads, a line a wave-load or motion case does not apply):
                // named, and kept in place. A line another line on its item
                // overrides is named below.
                if (verdict.Verdict == CaseVerdict::NotActing &&
                    verdict.Cause != common::NotActingCause::PassedOver) {
                    notActing.push_back({named, verdict.Why});
                }
            } else {
                // Not applied: its label names no item the model holds, its
                // item is of a kind its record does not load, or a code lies
                // outside its record's range.
                const std::string why = aside ? verdict.Why : RecordMisfit(s, original, &finiteNodes);
                const bool ofKind = !why.empty() && verdict.Verdict != CaseVerdict::CodeNotTaken &&
                                    MissingProfile(s, original).empty();
                (why.empty() ? absent : ofKind ? misfit : other) = true;
                notApplied.push_back({fileName + " line " + std::to_string(lineNo) + ": " + original +
                                          (why.empty() ? std::string() : " (" + why + ")"),
                                      original});
            }
        }
    } catch (const LoadRecordError& e) {
        // Nothing of the case stays: a case read in part would be saved short.
        ctx.prompter.Message(std::string(kLoadCapacityMessage) + "\n" + fileName + " line " +
                             std::to_string(lineNo) + ": " + e.what());
        if (merge) {
            s.RestoreLoadCase(std::move(*beforeMerge));
            RestoreCurrentCase(s, ses, true);
        } else {
            s.EraseLoadTables();
            s.AllocLoadTables();
            // The case in hand holds nothing of its file: a save asks first.
            s.RefusedReads.Note(ses.LoadFilePath,
                                fileName + " line " + std::to_string(lineNo) + ": " + e.what());
        }
        RecountElemTemp(s);
        return OpenResult::CapacityError;
    } catch (const std::exception& e) {
        if (merge) {
            s.RestoreLoadCase(std::move(*beforeMerge));
            RestoreCurrentCase(s, ses, true);
            throw;
        }
        stoppedBy = e.what();
        // Only the lines read are named as passed over.
        std::erase_if(passedOver,
                      [lineNo](const common::PassedOverLine& p) { return std::size_t(p.Line) >= lineNo; });
    }
    if (!notApplied.empty()) {
        // Never lost: an open case keeps such lines as written for its save;
        // a merge carries them into the merged case times the case's factor
        // (common::CarriedLoadLine), and names one it cannot carry.
        const std::string which = other              ? "Loads not applied"
                                  : absent && misfit ? "Loads on items the model does not hold or of a kind "
                                                       "their record does not fit"
                                  : misfit           ? "Loads on items of a kind their record does not fit"
                                                     : "Loads on items the model does not hold";
        const std::size_t heldBefore = s.KeptLoadLines.size();
        std::string kept, notCarried;
        for (const NotApplied& n : notApplied) {
            // A line that does not act where it stands is one the run must
            // name: the merged case holds it, and it still does not act.
            ses.LinesNotActing.push_back(n.named);
            std::optional<std::string> carried = common::Trim(n.original);
            if (merge) {
                const std::span<const std::string> held(s.KeptLoadLines);
                carried =
                    common::CarriedLoadLine(n.original, {ses.LoadFactor, ses.Case.Ambient, s.AmbientTemp,
                                                         held.first(heldBefore), held.subspan(heldBefore)});
            }
            if (carried) {
                s.KeptLoadLines.push_back(*carried);
                kept += "\n" + n.named;
            } else {
                notCarried += "\n" + n.named;
            }
        }
        std::string text;
        if (!kept.empty()) {
            text = which +
                   (merge ? ", carried into the merged case times its factor:" : ", kept in the case file:") +
                   kept;
        }
        if (!notCarried.empty()) {
            text += std::string(text.empty() ? "" : "\n") + which +
                    ", not carried into the merged case: a line a case merged before gives the same item "
                    "holds there:" +
                    notCarried;
        }
        ctx.prompter.Message(text, "Load Case " + caseText, common::Icon::Exclamation);
    }
    if (!notActing.empty()) {
        std::string text = "Lines that do not act where they stand";
        text += merge ? " (the merged case holds them as written):" : " (the case keeps them as written):";
        for (const NotActing& n : notActing) {
            text += "\n" + n.named + " - " + n.why;
            ses.LinesNotActing.push_back(n.named);
        }
        ctx.prompter.Message(text, "Load Case " + caseText, common::Icon::Exclamation);
    }
    if (!passedOver.empty()) {
        std::string text = "Lines that do not act, as another line on the same item holds";
        text +=
            merge ? " (the merged case holds the lines that act):" : " (a save of the case leaves them out):";
        for (const common::PassedOverLine& p : passedOver) {
            const std::string named = fileName + " line " + std::to_string(p.Line) + ": " + p.Text;
            text += "\n" + named + " - " + p.Why;
            ses.LinesNotActing.push_back(named);
        }
        ctx.prompter.Message(text, "Load Case " + caseText, common::Icon::Exclamation);
    }
    CarryCodeLoads(s, ses.Case, temperaturesBefore);
    RecountElemTemp(s);

    if (!merge) {
        ses.SavedLoadDesc = s.LoadDesc;
        NoteCaseOnDisc(s, ses, *caseNo);
        if (stoppedBy) {
            // The lines from the failing one on are not held: named, and a
            // save asks before it writes the case over its file.
            const std::string notHeld = fileName +
                                        (lineNo < lines.size() ? " lines " + std::to_string(lineNo) + " to " +
                                                                     std::to_string(lines.size())
                                                               : " line " + std::to_string(lineNo)) +
                                        " (line " + std::to_string(lineNo) + ": " +
                                        common::Trim(lines[lineNo - 1]) + " - " + *stoppedBy + ")";
            s.RefusedReads.Note(ses.LoadFilePath, notHeld, common::Held::AllButNamed);
            ctx.prompter.Message("Load Case " + caseText + " read only in part - " + fileName + " line " +
                                     std::to_string(lineNo) + ": " + *stoppedBy + "\n" +
                                     (lineNo > 1 ? "Lines 1 to " + std::to_string(lineNo - 1) + " are held; "
                                                 : std::string("No line is held; ")) +
                                     (lineNo < lines.size() ? "line " + std::to_string(lineNo) +
                                                                  " and the lines after it are not"
                                                            : "line " + std::to_string(lineNo) + " is not") +
                                     ". Mend " + fileName + " and open the case again; a save asks first.",
                                 "Load Case " + caseText, common::Icon::Exclamation);
        } else {
            s.RefusedReads.Forget(ses.LoadFilePath);
        }
    }
    if (ses.hooks.ShowCaseText) {
        ses.hooks.ShowCaseText(common::Trim(s.LoadCaseText));
    }
    if (merge) {
        ses.LoadComment =
            "L" + caseText + "  LF=" + common::PlainFormSingle(ses.LoadFactor) + "  " + s.LoadDesc;
        RestoreCurrentCase(s, ses, true);
    }
    return stoppedBy ? OpenResult::ReadInPart : OpenResult::Opened;
}

bool StepLoadCase(LoadContext& ctx, int direction)
{
    ModelStore& s = ctx.store;
    LoadSession& ses = ctx.session;
    const auto parsed = ItemNumberFromText(s.LoadCaseText, 32767);
    const int current = parsed ? int(*parsed) : int(s.LoadCaseNo);
    const int flag = s.view.CurResults;
    if (flag < 0 || flag > 15) {
        return false;
    }
    const auto index = ReadNamedSetIndex(s.ModelPath, kLoadCaseIndex, int(s.MaxNamedSets) + 1);
    std::optional<int> found;
    if (direction == 1) {
        for (int n = current + 1; n <= s.MaxNamedSets; ++n) {
            if (index[std::size_t(n)].Flags[flag] == 1) {
                found = n;
                break;
            }
        }
    } else {
        for (int n = std::min(current - 1, int(s.MaxNamedSets)); n >= 0; --n) {
            if (index[std::size_t(n)].Flags[flag] == 1) {
                found = n;
                break;
            }
        }
    }
    if (!found) {
        return false;
    }
    ses.CurNamedSet = index[std::size_t(*found)];
    s.LoadCaseText = std::to_string(*found);
    // Stepping is a way through the cases, never a merge.
    OpenLoadCase(ctx, 0);
    if (ses.hooks.ViewCommand) {
        ses.hooks.ViewCommand(0);
    }
    if (s.view.AutoPrintScrolling == 1) {
        if (ses.hooks.ClearCaptionPrompt) {
            ses.hooks.ClearCaptionPrompt();
        }
        if (ses.hooks.PrintGraphics) {
            ses.hooks.PrintGraphics();
        }
    }
    return true;
}

}  // namespace loads
