#include "prep/case_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/model/store/element_types.h"
#include "common/case_model.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/load_targets.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/load_records.h"
#include "prep/member_loads.h"
#include "prep/prep_errors.h"
#include "prep/scratch_files.h"

namespace prep {

namespace {

constexpr int kMaxFields = 20;
constexpr std::size_t kDescriptionLength = 55;
constexpr std::size_t kReportedLines = 10;

// A line the field reader refuses: what() says which field and why.
class RefusedRecord : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string CaseFileName(const PrepState& s)
{
    return std::filesystem::path(s.CaseFilePath).filename().string();
}

// Text from the 1-based character `from` on.
std::string Mid(const std::string& s, std::size_t from)
{
    return from - 1 < s.size() ? s.substr(from - 1) : std::string();
}

bool ReaderBegins(const std::string& s, std::string_view prefix)
{
    return common::UCase(s.substr(0, prefix.size())) == prefix;
}

const char* ReasonText(DropReason r)
{
    switch (r) {
        case DropReason::LabelOutOfRange:
            return "Label Out of Range";
        case DropReason::TooManyFields:
            return "More than 20 Fields";
        case DropReason::ListFull:
            return "Load List Full";
        case DropReason::BadValue:
            return "Value Too Large";
        case DropReason::Refused:
            return "Not Read";
        case DropReason::NotApplied:
            return "Not Applied by a Wave-Load or Motion Case";
        case DropReason::CannotAct:
            return "Not Applied";
    }
    return "";
}

void DeleteQuietly(const std::string& path)
{
    try {
        common::DeleteFileExact(path);
    } catch (const std::exception&) {
        // A stale file that cannot go stays; the preparation writes its own
        // files over the prepared ones.
    }
}

void AppendScratch(const std::string& path, const std::string& text)
{
    if (text.empty()) {
        return;
    }
    common::TextWriter out(path, common::TextWriter::Mode::Append);
    out.Put(text);
    out.Commit();
}

// Whether the entry's tables hold a temperature: an element's, a property
// code's or a node's.
bool HoldsTemperature(const PrepState& s)
{
    const CaseTables& c = s.loads;
    for (int e = 1; e <= s.EC(); ++e) {
        if (c.ElemTempGiven[e] != 0) {
            return true;
        }
    }
    for (int g = 1; g <= s.GC(); ++g) {
        if (c.PropTempGiven[g] != 0) {
            return true;
        }
    }
    return c.NodeTempCount > 0;
}

// The case file being read: its own ambient, taken from its lines before any
// is read (its AMBT line may stand after its temperatures), and the entry's
// ambient, which stays when an earlier case of a combination gave a
// temperature. The state ends with the read, however it ends.
class CaseReadScope {
public:
    explicit CaseReadScope(PrepState& s) : s_(s)
    {
        std::vector<std::string> lines;
        common::TextReader in(s.CaseFilePath);
        while (auto l = in.ReadLine()) {
            lines.push_back(std::move(*l));
        }
        s.CaseAmbient = common::CaseAmbient(lines);
        s.AmbientTemp = common::CombinedAmbient(HoldsTemperature(s), s.AmbientTemp, s.CaseAmbient);
        const CaseTables& c = s.loads;
        for (int e = 0; e <= s.EC() && c.ElemTempGiven.InRange(e); ++e) {
            ownBefore_.push_back(c.ElemTempGiven[e] != 0);
            pressBefore_.push_back({c.ElemPressIn[e], c.ElemPressOut[e]});
        }
        for (int g = 0; g <= s.GC() && c.PropTempGiven.InRange(g) && c.PropTemp.InRange(g); ++g) {
            codeBefore_.push_back(c.PropTempGiven[g] != 0);
            codeTempBefore_.push_back(c.PropTemp[g]);
            codePressBefore_.push_back({c.PropPressIn[g], c.PropPressOut[g]});
        }
        s.CaseElemTempGiven.clear();
        s.CasePropTempGiven.clear();
        s.CaseNodeDispGiven.clear();
        s.CaseNodeTempStart.clear();
        s.CaseReading = true;
    }
    ~CaseReadScope() { s_.CaseReading = false; }

    // Once the case is read: what an element's code gives it in the cases
    // where the element has no temperature or pressure of its own reaches
    // it, however the cases of a combination give the two.
    void CarryCodeLoads()
    {
        CaseTables& c = s_.loads;
        const auto inCase = [](const std::vector<char>& given, int item) {
            return std::size_t(item) < given.size() && given[std::size_t(item)] != 0;
        };
        for (int e = 1; std::size_t(e) < ownBefore_.size() && s_.model.ElemGeom.InRange(e); ++e) {
            const int g = s_.model.ElemGeom[e];
            if (g < 1 || std::size_t(g) >= codeBefore_.size()) {
                continue;
            }
            common::ElementCaseTemperature t;
            t.OwnBefore = ownBefore_[std::size_t(e)];
            t.OwnInCase = inCase(s_.CaseElemTempGiven, e);
            t.CodeBefore = codeBefore_[std::size_t(g)];
            t.CodeInCase = inCase(s_.CasePropTempGiven, g);
            t.CodeTempBefore = codeTempBefore_[std::size_t(g)];
            t.CodeTempAfter = c.PropTemp[g];
            const float carried = common::CodeTemperatureCarried(t, s_.AmbientTemp);
            if (carried != 0.0f) {
                c.ElemTemp[e] = Summed(c.ElemTemp[e], carried);
                c.ElemTempOpp[e] = Summed(c.ElemTempOpp[e], carried);
            }
            const auto& [inBefore, outBefore] = pressBefore_[std::size_t(e)];
            const auto& [codeIn, codeOut] = codePressBefore_[std::size_t(g)];
            c.ElemPressIn[e] = Summed(
                common::CombinedOwnPressure(inBefore, c.ElemPressIn[e], codeIn, c.PropPressIn[g]), 0.0f);
            c.ElemPressOut[e] = Summed(
                common::CombinedOwnPressure(outBefore, c.ElemPressOut[e], codeOut, c.PropPressOut[g]), 0.0f);
        }
    }
    CaseReadScope(const CaseReadScope&) = delete;
    CaseReadScope& operator=(const CaseReadScope&) = delete;

private:
    static float Summed(float a, float b)
    {
        const float v = a + b;
        if (!std::isfinite(v)) {
            throw common::OverflowError("a load value is too large for a Single");
        }
        return v;
    }

    PrepState& s_;
    std::vector<bool> ownBefore_, codeBefore_;
    std::vector<float> codeTempBefore_;
    std::vector<std::pair<float, float>> pressBefore_, codePressBefore_;  // internal, external
};

// A node prescribed by two cases of a combination carries the sum of their
// factored displacements (within a case the first line holds, and only it
// reached the scratch file): the entries of one node become one.
void CombinePrescribedDisplacements(PrepState& s)
{
    const std::string path = s.ScratchBase + ".~SCD";
    const std::vector<ScratchEntry> entries = ReadScratchEntries(path, kDispEntryValues);
    std::vector<ScratchEntry> combined;
    for (const ScratchEntry& e : entries) {
        auto same = std::find_if(combined.begin(), combined.end(),
                                 [&e](const ScratchEntry& c) { return c.Node == e.Node; });
        if (same == combined.end()) {
            combined.push_back(e);
            continue;
        }
        // A sum of exactly 0 holds a freedom a case prescribes, never frees it.
        for (int j = 0; j < kDispEntryValues; ++j) {
            float& v = same->Values[std::size_t(j)];
            v = common::AddedDisplacement(v, e.Values[std::size_t(j)]);
            if (!std::isfinite(v)) {
                throw common::OverflowError("a prescribed displacement is too large for a Single");
            }
        }
    }
    if (combined.size() == entries.size()) {
        return;
    }
    std::string text;
    for (const ScratchEntry& e : combined) {
        AppendScratchEntry(text, std::int16_t(e.Node), e.Values);
    }
    common::WriteFileAtomic(path, text);
    s.loads.NodeDispCount = float(combined.size());
}

}  // namespace

common::CaseModelView CaseView(PrepState& s)
{
    const auto& m = s.model;
    common::CaseModelView v;
    v.NodeCount = s.NC();
    v.ElementCount = s.EC();
    v.GeomCount = s.GC();
    v.CoupleCount = s.CC();
    v.NodeHeld = [&m](int n) { return m.NodeDefined.InRange(n) && m.NodeDefined[n] != 0; };
    v.ElementHeld = [&m](int e) { return m.ElemType.InRange(e); };
    v.ElementType = [&m](int e) {
        return common::LibraryType(m.ElemType[e], m.BeamType.InRange(e) ? m.BeamType[e] : std::int16_t(0));
    };
    // The preparation holds a rigid link's end nodes resolved to one node:
    // an element is judged by its type, as its record gives it.
    v.EndsDiffer = [](int) { return true; };
    v.ElementNodeCount = [&m](int e) { return m.ElemNodeCount.InRange(e) ? int(m.ElemNodeCount[e]) : 0; };
    v.LineElementCodes = [&s, &m, type = v.ElementType] {
        const int count = std::min<int>(common::CInt(s.ElementCount), m.ElemType.Hi());
        return common::LineElementCodes(
            count, type, [](int) { return true; },
            [&m](int e) { return m.ElemGeom.InRange(e) ? int(m.ElemGeom[e]) : 0; });
    };
    v.ElementDepth = [&m](int e) {
        const int g = m.ElemGeom.InRange(e) ? m.ElemGeom[e] : 0;
        return m.GeomDepth.InRange(g) && g > 0 ? double(m.GeomDepth[g]) : 0.0;
    };
    // The release codes as the model was read: a cable's are 3 already, and
    // run option 4 pins every member.
    v.PinnedAboutZ = [&m](int e) {
        return m.ReleaseZ.InRange(e) &&
               model::PinnedAboutZAtBothEnds(m.BeamType.InRange(e) ? m.BeamType[e] : 0, m.ReleaseZ[e]);
    };
    // Run option 4 pins every member, a cable by its own type as well.
    v.PinnedByRun = [&s, &m](int e) {
        return model::PinJointedRun(s.RunOption4) &&
               !model::PinJointedLineType(m.BeamType.InRange(e) ? m.BeamType[e] : 0);
    };
    v.RigidLink = [&m](int e) { return m.ElemGeom.InRange(e) && m.ElemGeom[e] < 0; };
    v.CodeOutside = [&m](int g) { return m.GeomOD.InRange(g) && g > 0 ? double(m.GeomOD[g]) : 0.0; };
    v.ElementOutside = [&m, code = v.CodeOutside](int e) {
        const int g1 = m.ElemGeom.InRange(e) ? m.ElemGeom[e] : 0;
        const int g2 = m.ElemTaper.InRange(e) ? m.ElemTaper[e] : 0;
        return g2 != 0 ? (code(g1) + code(g2)) / 2.0 : code(g1);
    };
    v.CodeWall = [&m](int g) { return m.GeomWall.InRange(g) && g > 0 ? double(m.GeomWall[g]) : 0.0; };
    v.ElementWall = [&m, code = v.CodeWall](int e) {
        const int g1 = m.ElemGeom.InRange(e) ? m.ElemGeom[e] : 0;
        const int g2 = m.ElemTaper.InRange(e) ? m.ElemTaper[e] : 0;
        return g2 != 0 ? (code(g1) + code(g2)) / 2.0 : code(g1);
    };
    v.FiniteNodes = [&s] { return FiniteNodeMask(s); };
    if (m.HeldNodes) {
        v.HeldNodes = [&m] { return *m.HeldNodes; };
    }
    // The members' records, read once for the case on its first ED line.
    v.MemberSpan = [&s, &m, members = std::make_shared<std::optional<std::vector<MemberRecord>>>()](int e) {
        if (!*members) {
            try {
                *members = ReadMemberRecords(s.ModelPath, s.EC());
            } catch (const std::exception&) {
                // The path that needs the records refuses the model itself:
                // the pieces are judged by their ends as given.
                *members = std::vector<MemberRecord>();
            }
        }
        const std::vector<MemberRecord>& all = **members;
        if (e < 1 || std::size_t(e) > all.size() || !HasLength(all[std::size_t(e) - 1])) {
            return common::CaseModelView::Span{};
        }
        const MemberRecord& rec = all[std::size_t(e) - 1];
        return common::CaseModelView::Span{rec.Length, MemberLoadShift(rec, m, e)};
    };
    return v;
}

int SplitRecordFields(PrepState& s, std::string& line, std::string& keyword)
{
    for (int i = 1; i <= kMaxFields; ++i) {
        s.RecordFields[std::size_t(i)] = kNotGiven;
    }
    common::LoadRecordFields fields;
    const std::string refusal = common::ReadLoadRecordFields(line, fields);
    keyword = fields.Keyword;
    if (!refusal.empty()) {
        throw RefusedRecord(refusal);
    }
    for (int k = 0; k <= std::min(kMaxFields, common::kMaxLoadRecordFields); ++k) {
        const auto& v = fields.Value[std::size_t(k)];
        s.RecordFields[std::size_t(k)] = v ? float(*v) : kNotGiven;
    }
    return fields.Count;
}

ParseOutcome ParseLoadRecord(PrepState& s, std::string& line)
{
    line = common::Trim(line);
    if (ReaderBegins(line, "LDESC")) {
        std::string d = common::RTrim(Mid(line, 7));
        if (d.size() > kDescriptionLength) {
            d.resize(kDescriptionLength);
        }
        s.LoadDesc = d;
        s.LoadDescRead = true;
        return ParseOutcome::Stored;
    }
    if (ReaderBegins(line, "SCASE")) {
        s.StdCaseRef = common::RTrim(Mid(line, 7));
        return ParseOutcome::Stored;
    }
    const common::LoadLineKind kind = common::KindOfLoadLine(line);
    if (kind == common::LoadLineKind::Ambient) {
        const auto v = common::AmbientValue(line);
        if (!v) {
            throw RefusedRecord(common::LoadLineRefusal(line));
        }
        // A case file's ambient is taken before its lines are read.
        if (!s.CaseReading) {
            s.AmbientTemp = float(*v);
        }
        return ParseOutcome::Stored;
    }
    if (kind == common::LoadLineKind::Unknown) {
        throw RefusedRecord(common::LoadLineRefusal(line));
    }
    if (kind != common::LoadLineKind::Record) {
        return ParseOutcome::Ignored;  // header, comment, totals and end lines
    }
    line = common::BlankEmptyFields(line);
    // Split before the line is put in capitals: a refusal quotes the field as
    // the user wrote it.
    std::string keyword;
    const int fieldCount = SplitRecordFields(s, line, keyword);
    line = common::UCase(line);
    if (fieldCount == 1) {
        s.RecordFields[2] = kNotGiven;
    }
    const RecordHandler handler = HandlerFor(keyword);
    if (handler == nullptr) {
        return ParseOutcome::Ignored;
    }
    // A code its record does not take (an older build wrote EP with code 3,
    // ED with code 0): the line is named as not applied, as in every reader
    // (common::LoadCodeNotTaken), and the rest of the case is prepared.
    if (std::string code = common::LoadCodeNotTaken(line); !code.empty()) {
        s.Misfit = std::move(code);
        return ParseOutcome::CannotAct;
    }
    switch (handler(s)) {
        case RecordOutcome::Stored:
            // A record the solver never reads is kept in the prepared files
            // as before, and named as not applied.
            if (std::string why = common::NotSolvedText(keyword); !why.empty()) {
                s.Misfit = std::move(why);
                return ParseOutcome::CannotAct;
            }
            return ParseOutcome::Stored;
        case RecordOutcome::CannotAct:
            return ParseOutcome::CannotAct;
        case RecordOutcome::OutOfRange:
            break;
    }
    return ParseOutcome::OutOfRange;
}

void ReadLoadCase(PrepState& s)
{
    s.StdCaseRef.clear();
    s.Dropped.clear();
    s.ScfPending.clear();
    s.ScdPending.clear();
    RequireFile(s.CaseFilePath);
    s.CaseFiniteNodes.reset();
    CaseReadScope reading(s);
    // The case's lines read once and judged against the model, as every
    // reader of a case judges them.
    std::vector<common::CaseLine> verdicts;
    {
        std::vector<std::string> lines;
        common::TextReader all(s.CaseFilePath);
        while (auto l = all.ReadLine()) {
            lines.push_back(std::move(*l));
        }
        verdicts = common::ReadCaseLines(lines, CaseView(s));
    }
    common::TextReader in(s.CaseFilePath);
    while (auto line = in.ReadLine()) {
        const std::string original = *line;
        std::optional<DropReason> reason;
        std::string cause;
        s.CaseLine =
            CaseFileName(s) + " line " + std::to_string(in.LineNumber()) + ": " + common::Trim(original);
        s.Misfit.clear();
        const common::CaseLine* verdict = std::size_t(in.LineNumber()) <= verdicts.size()
                                              ? &verdicts[std::size_t(in.LineNumber()) - 1]
                                              : nullptr;
        using common::CaseVerdict;
        try {
            if (verdict != nullptr && verdict->Verdict == CaseVerdict::Absent) {
                reason = DropReason::LabelOutOfRange;
            } else if (verdict != nullptr && (verdict->Verdict == CaseVerdict::Misfit ||
                                              verdict->Verdict == CaseVerdict::CodeNotTaken ||
                                              verdict->Cause == common::NotActingCause::NodeNotOnShell)) {
                reason = DropReason::CannotAct;
                cause = verdict->Why;
            } else if (const ParseOutcome outcome = ParseLoadRecord(s, *line);
                       outcome == ParseOutcome::OutOfRange) {
                reason = DropReason::LabelOutOfRange;
                cause = s.Misfit;
            } else if (outcome == ParseOutcome::CannotAct) {
                reason = DropReason::CannotAct;
                cause = s.Misfit;
            } else if (outcome == ParseOutcome::Stored && verdict != nullptr &&
                       verdict->Cause == common::NotActingCause::WaveCase) {
                // Kept in the prepared files: a wave-load case applies its
                // own files, a motion case comes prepared.
                reason = DropReason::NotApplied;
            } else if (outcome == ParseOutcome::Stored && verdict != nullptr &&
                       verdict->Verdict == CaseVerdict::NotActing &&
                       verdict->Cause != common::NotActingCause::RigidLinkLoad) {
                // Stored, and named by its line as every reader names it: a
                // TEPR line's difference or pressures its element cannot
                // take, while its temperatures act. A rigid link's loads are
                // named with the element's steps.
                reason = DropReason::CannotAct;
                cause = verdict->Why;
            }
        } catch (const RefusedRecord& e) {
            // A record too long, or a number beyond the Single range, is
            // dropped and named as before; a field that is no number, or a
            // label with a fraction, stops the case.
            const std::string why = e.what();
            if (why.starts_with("more than ")) {
                reason = DropReason::TooManyFields;
            } else if (why.ends_with("beyond the single-precision range")) {
                reason = DropReason::BadValue;
            } else {
                reason = DropReason::Refused;
                cause = CaseFileName(s) + " line " + std::to_string(in.LineNumber()) + ": " + why;
            }
        } catch (const IndexError&) {
            reason = DropReason::ListFull;
        } catch (const std::exception&) {
            reason = DropReason::BadValue;
        }
        // A line of a case of factor 0 in a combination that gives only
        // values taken times the factor adds nothing to the combination,
        // wherever it stands: it is not named (common::AddsNothingAtFactorZero).
        const bool addsNothing = s.LoadFactor == 0 && common::AddsNothingAtFactorZero(original) &&
                                 (reason == DropReason::LabelOutOfRange || reason == DropReason::CannotAct ||
                                  reason == DropReason::NotApplied);
        if (reason && !addsNothing) {
            s.Dropped.push_back({in.LineNumber(), *reason, common::Trim(original), cause});
        }
    }
    reading.CarryCodeLoads();
    AppendScratch(s.ScratchBase + ".~SCF", s.ScfPending);
    AppendScratch(s.ScratchBase + ".~SCD", s.ScdPending);
    if (!s.ScdPending.empty()) {
        CombinePrescribedDisplacements(s);
    }
    s.ScfPending.clear();
    s.ScdPending.clear();

    // The member forces of a P-delta run go with the results they belong to.
    for (const char* ext : {".R", ".RAF", ".$", ".3", ".4", ".RH"}) {
        DeleteQuietly(s.ModelPath + ext + s.CaseText);
    }
    const bool motion = s.StdCaseRef.rfind("MOTIO", 0) == 0;
    const bool wave = s.StdCaseRef.rfind("WLOAD", 0) == 0;
    if (!motion) {
        for (const char* ext : {".#", ".1", ".1F"}) {
            DeleteQuietly(s.ModelPath + ext + s.CaseText);
        }
        if (!wave) {
            DeleteQuietly(s.ModelPath + ".2" + s.CaseText);
        }
    }
}

std::string DroppedLoadName(const DroppedRecord& d)
{
    const std::string text = common::Trim(d.Text);
    const std::size_t comma = text.find(',');
    const std::string word = common::Trim(text.substr(0, comma));
    if (comma == std::string::npos) {
        return word;
    }
    const std::size_t next = text.find(',', comma + 1);
    const std::string label =
        common::Trim(text.substr(comma + 1, next == std::string::npos ? next : next - comma - 1));
    return label.empty() ? word : word + " " + label;
}

std::vector<std::string> DroppedRecordReport(const std::vector<DroppedRecord>& dropped,
                                             const std::string& caseText)
{
    std::vector<std::string> lines;
    if (dropped.empty()) {
        return lines;
    }
    const std::string head = "QUENLAP  Load Case " + caseText + " ";
    std::string summary = head + std::to_string(dropped.size()) + " Record(s) Dropped:";
    bool first = true;
    for (DropReason r :
         {DropReason::LabelOutOfRange, DropReason::TooManyFields, DropReason::ListFull, DropReason::BadValue,
          DropReason::Refused, DropReason::NotApplied, DropReason::CannotAct}) {
        std::size_t n = 0;
        for (const DroppedRecord& d : dropped) {
            n += d.Reason == r ? 1 : 0;
        }
        if (n > 0) {
            summary += (first ? " " : ", ") + std::to_string(n) + " " + ReasonText(r);
            first = false;
        }
    }
    lines.push_back(summary);
    for (std::size_t i = 0; i < dropped.size() && i < kReportedLines; ++i) {
        const DroppedRecord& d = dropped[i];
        const std::string cause = d.Cause.empty() ? std::string() : " - " + d.Cause;
        lines.push_back(head + "Line " + std::to_string(d.LineNumber) + " " + ReasonText(d.Reason) + ": " +
                        d.Text + cause);
    }
    if (dropped.size() > kReportedLines) {
        lines.push_back(head + std::to_string(dropped.size() - kReportedLines) +
                        " further record(s) dropped");
    }
    return lines;
}

}  // namespace prep

namespace prep {

void RequireReadCase(const PrepState& s)
{
    for (const DroppedRecord& d : s.Dropped) {
        if (d.Reason == DropReason::Refused) {
            throw PrepError(kErrBadData, d.Cause + ": " + d.Text);
        }
    }
}

}  // namespace prep
