/*
 * Turns the text lines of a load case into records that each carry one verdict on whether and why
 * the line loads the model. Each line is first judged alone: its kind is found, its fields are
 * read, and a record is then tested against the model through the callbacks of CaseModelView.
 * Model masks that cost a search are fetched on first need and shared by the lines of one reading.
 * Two later passes over the whole case lower verdicts already given, first for lines that another
 * line overrides, then for loads a wave-load or motion case leaves out. Those passes need the
 * first one complete, and the second relies on the result of the first.
 */
#include "common/case_model.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/load_targets.h"
#include "common/prepared_loads.h"
#include "common/text.h"

namespace common {

namespace {

enum class LabelOf { None, Node, Element, Code, Couple };

// Sorts a record by what its field 1 names, which decides the count and the callbacks its label is
// checked against. The comparison is exact, so a keyword not listed here, ETPR and ACCEL among
// them, gets None and has no label check.
LabelOf LabelKind(std::string_view keyword)
{
    if (keyword == "NF" || keyword == "ND" || keyword == "NT") {
        return LabelOf::Node;
    }
    if (keyword == "PUDL" || keyword == "PTEMP" || keyword == "PPRESS") {
        return LabelOf::Code;
    }
    if (keyword == "CDISP" || keyword == "CFACT") {
        return LabelOf::Couple;
    }
    if (keyword == "EP" || keyword == "ED" || keyword == "UDL" || keyword == "FP" || keyword == "TEPR" ||
        keyword == "ESTR" || keyword == "SEFO") {
        return LabelOf::Element;
    }
    return LabelOf::None;
}

// The label of field 1 as a whole number, or 0 when it names nothing (not
// given, or beyond every count).
int LabelValue(const LoadRecordFields& f)
{
    // Written as a negated less-than so that a NaN is turned away too. The bound keeps the rounded
    // value within an int; the 0 returned otherwise fails every "label < 1" test and ends as
    // Absent.
    if (!f.Value[1] || !(std::fabs(*f.Value[1]) < 2147483647.0)) {
        return 0;
    }
    return int(std::llround(*f.Value[1]));
}

// The masks of the model a case's lines are judged by, each found once for
// the case on the first line that needs it.
struct MasksFound {
    // An optional tells a mask not yet asked for from one that was fetched and came back empty, so
    // an empty mask is not searched for again on each line.
    std::optional<std::vector<char>> finite;     // CaseModelView::FiniteNodes
    std::optional<std::vector<char>> lineCodes;  // CaseModelView::LineElementCodes
    std::optional<std::vector<char>> held;       // CaseModelView::HeldNodes
};

// Whether a TEPR line gives its element a temperature difference across it:
// an opposite-surface temperature (field 4) other than its own (field 2, 0
// when not given). Without field 4 both surfaces take field 2.
bool GivesDifference(const LoadRecordFields& f)
{
    // With field 2 at 20, a field 4 of 20 gives no difference and one of 50 does. With field 2
    // left out, a field 4 of 50 is compared with 0 and also gives one.
    return f.Value[4] && *f.Value[4] != f.Value[2].value_or(0.0);
}

// Whether a line gives a pressure other than 0 in field `in` or `out`.
bool GivesPressure(const LoadRecordFields& f, std::size_t in, std::size_t out)
{
    return f.Value[in].value_or(0.0) != 0.0 || f.Value[out].value_or(0.0) != 0.0;
}

// The readers' words for an ED line's piece on element `label` when it
// loads nothing (EmptyPieceFault), else empty.
std::string EmptyPiece(const LoadRecordFields& f, const CaseModelView& m, int label)
{
    const CaseModelView::Span span = m.MemberSpan ? m.MemberSpan(label) : CaseModelView::Span{};
    return EmptyPieceFault(f.Value[3].value_or(0.0), f.Value[4].value_or(0.0), span.Length, span.Shift);
}

// The verdict on a record line read without refusal, against the model;
// the lines around it aside.
void JudgeRecord(CaseLine& c, const CaseModelView& m, MasksFound& found)
{
    const std::string& key = c.Fields.Keyword;
    // Tested before the label, so a line with both a code out of range and a label that names
    // nothing is reported for its code.
    if (std::string code = LoadCodeNotTaken(c.Text); !code.empty()) {
        c.Verdict = CaseVerdict::CodeNotTaken;
        c.Why = std::move(code);
        return;
    }
    const int label = LabelValue(c.Fields);
    // A label naming no item is named with its line alone, as it always was.
    auto absent = [&] { c.Verdict = CaseVerdict::Absent; };
    // A case that returns has settled the verdict; one that breaks goes on to the tests after the
    // switch, which apply to every record. Within a case the range of the label is checked first,
    // because the callbacks and masks are asked only about labels from 1 to the count.
    switch (LabelKind(key)) {
        case LabelOf::Node:
            if (label < 1 || label > m.NodeCount || (m.NodeHeld && !m.NodeHeld(label))) {
                absent();
                return;
            }
            // A node temperature on such a node is on no shell or solid
            // either, and is named so below.
            if (key != "NT" && m.HeldNodes) {
                if (!found.held) {
                    found.held = m.HeldNodes();
                }
                if (!NodeMarked(*found.held, label)) {
                    c.Verdict = CaseVerdict::Misfit;
                    c.Why = UnheldNodeMisfit(label);
                    return;
                }
            }
            // Fields 2 to 7 are the six freedoms. The test is whether a value was given, not what
            // it is: a single 0 is a displacement of zero and holds that freedom, while six blanks
            // hold nothing.
            if (key == "ND" && std::none_of(c.Fields.Value.begin() + 2, c.Fields.Value.begin() + 8,
                                            [](const std::optional<double>& v) { return v.has_value(); })) {
                c.Verdict = CaseVerdict::NotActing;
                c.Cause = NotActingCause::HoldsNothing;
                c.Why = "ND gives node " + std::to_string(label) +
                        " no displacement: every freedom is left free, nothing is held";
                return;
            }
            if (key == "NT") {
                if (!found.finite) {
                    // Without the callback an empty mask is stored and still handed to
                    // OnFiniteElement, unlike the held-node test above, which is skipped when its
                    // callback is absent.
                    found.finite = m.FiniteNodes ? m.FiniteNodes() : std::vector<char>();
                }
                if (!OnFiniteElement(*found.finite, label)) {
                    c.Verdict = CaseVerdict::NotActing;
                    c.Cause = NotActingCause::NodeNotOnShell;
                    c.Why = NodeTemperatureMisfit(label);
                    return;
                }
            }
            break;
        case LabelOf::Element:
            if (label < 1 || label > m.ElementCount || (m.ElementHeld && !m.ElementHeld(label))) {
                absent();
                return;
            }
            // A reader without these callbacks passes type 0 and ends that differ.
            if (std::string why = ElementMisfit(key, label, m.ElementType ? m.ElementType(label) : 0,
                                                m.EndsDiffer ? m.EndsDiffer(label) : true);
                !why.empty()) {
                c.Verdict = CaseVerdict::Misfit;
                c.Why = std::move(why);
                return;
            }
            // Asked after ElementMisfit, so a record of the wrong kind for the element is named
            // for that rather than for the rigid link.
            if (LoadTargetOf(key) != LoadTarget::Other && m.RigidLink && m.RigidLink(label)) {
                c.Verdict = CaseVerdict::NotActing;
                c.Cause = NotActingCause::RigidLinkLoad;
                c.Why = RigidLinkLoadRefusal(label);
                return;
            }
            // The piece's ends as they act: in single precision, as the
            // analysis stores them.
            if (key == "ED") {
                if (std::string why = EmptyPiece(c.Fields, m, label); !why.empty()) {
                    c.Verdict = CaseVerdict::NotActing;
                    c.Cause = NotActingCause::EmptyPiece;
                    c.Why = std::move(why);
                    return;
                }
            }
            if (key == "TEPR") {
                // Its temperatures act; a difference or pressures its
                // section cannot take are named, each with why.
                std::string why;
                // The difference and the pressures are tested separately and their reasons
                // gathered, since one TEPR line can fail on both while its mean temperature still
                // acts.
                if (GivesDifference(c.Fields)) {
                    const int type = m.ElementType ? m.ElementType(label) : 0;
                    // The default of 1 stands for a section with depth. The value is narrowed to
                    // single precision before the test, so a depth as small as 1E-50 counts as 0.
                    const double depth = m.ElementDepth ? m.ElementDepth(label) : 1.0;
                    const bool pinned = m.PinnedAboutZ && m.PinnedAboutZ(label);
                    const bool byRun = m.PinnedByRun && m.PinnedByRun(label);
                    why = TemperatureDifferenceMisfit(IsPipeBendType(type), float(depth), pinned, byRun);
                    c.Cause = why.empty() ? NotActingCause::None : NotActingCause::DifferenceNotApplied;
                }
                if (GivesPressure(c.Fields, 3, 5)) {
                    const double outside = m.ElementOutside ? m.ElementOutside(label) : 1.0;
                    const double wall = m.ElementWall ? m.ElementWall(label) : 0.0;
                    if (std::string p = PressureMisfit("its section", float(outside), float(wall));
                        !p.empty()) {
                        // When both fail, the texts are joined with "; " and the cause stays
                        // DifferenceNotApplied; PressureNotApplied is set only when the difference
                        // raised nothing.
                        why = why.empty() ? std::move(p) : why + "; " + p;
                        if (c.Cause == NotActingCause::None) {
                            c.Cause = NotActingCause::PressureNotApplied;
                        }
                    }
                }
                if (!why.empty()) {
                    c.Verdict = CaseVerdict::NotActing;
                    c.Why = std::move(why);
                    return;
                }
            }
            if (key == "FP") {
                const double face = c.Fields.Value[2].value_or(1), dir = c.Fields.Value[3].value_or(1);
                // Keeps the conversion to int within range; a face or direction of 32768 or more
                // in size, or a NaN, skips this test. Values not given count as 1, and a fraction
                // is cut off, 2.7 becoming 2.
                if (std::fabs(face) < 32768 && std::fabs(dir) < 32768) {
                    std::string why = FaceLoadMisfit(label, m.ElementType ? m.ElementType(label) : 0,
                                                     m.ElementNodeCount ? m.ElementNodeCount(label) : 0,
                                                     int(face), int(dir));
                    if (!why.empty()) {
                        c.Verdict = CaseVerdict::Misfit;
                        c.Why = std::move(why);
                        return;
                    }
                }
            }
            break;
        case LabelOf::Code:
            if (label < 1 || label > m.GeomCount) {
                absent();
                return;
            }
            if (m.LineElementCodes) {
                if (!found.lineCodes) {
                    found.lineCodes = m.LineElementCodes();
                }
                if (std::string why = CodeLoadMisfit(key, label, *found.lineCodes); !why.empty()) {
                    c.Verdict = CaseVerdict::Misfit;
                    c.Why = std::move(why);
                    return;
                }
            }
            // Skipped without CodeOutside, whereas a missing CodeWall only means a wall of 0.
            // PPRESS has its two pressures in fields 2 and 3, where TEPR has them in 3 and 5.
            if (key == "PPRESS" && m.CodeOutside && GivesPressure(c.Fields, 2, 3)) {
                const std::string whose = "the section of property code " + std::to_string(label);
                const double wall = m.CodeWall ? m.CodeWall(label) : 0.0;
                if (std::string why = PressureMisfit(whose, float(m.CodeOutside(label)), float(wall));
                    !why.empty()) {
                    c.Verdict = CaseVerdict::Misfit;
                    c.Why = std::move(why);
                    return;
                }
            }
            break;
        case LabelOf::Couple:
            if (label < 1 || label > m.CoupleCount) {
                absent();
                return;
            }
            break;
        case LabelOf::None:
            // ETPR has no single label to check against a count, so the presence of its first
            // three fields is required instead. Other records of this kind go straight to the
            // tests below.
            if (key == "ETPR") {
                if (!c.Fields.Value[1] || !c.Fields.Value[2] || !c.Fields.Value[3]) {
                    absent();
                    return;
                }
                if (m.ProfileFault) {
                    if (std::string why = m.ProfileFault(c.Fields); !why.empty()) {
                        c.Verdict = CaseVerdict::Misfit;
                        c.Why = std::move(why);
                        return;
                    }
                }
            }
            break;
    }
    // Comes after the label tests, so a line that names no item and also gives no value is
    // reported as Absent.
    if (std::string why = NoValueMisfit(c.Fields); !why.empty()) {
        c.Verdict = CaseVerdict::Misfit;
        c.Why = std::move(why);
        return;
    }
    const LoadRecordCombining* rule = CombiningOf(key);
    // A record of main-program reach escapes NotSolvedText only when the reader is the main
    // program; for any other reader the same line is NotActing.
    const bool applied = rule != nullptr && rule->reach == Reach::MainProgram && m.MainProgram;
    if (std::string why = applied ? std::string() : NotSolvedText(key); !why.empty()) {
        c.Verdict = CaseVerdict::NotActing;
        c.Cause = NotActingCause::NotSolved;
        c.Why = std::move(why);
        return;
    }
    // Has to be set outright, because a new CaseLine starts with the verdict Text.
    c.Verdict = CaseVerdict::Taken;
}

CaseLine ReadOneLine(int number, std::string_view text, const CaseModelView& m, MasksFound& found)
{
    CaseLine c;
    c.Number = number;
    c.Text = std::string(text);
    c.Kind = KindOfLoadLine(text);
    switch (c.Kind) {
        case LoadLineKind::Blank:
        case LoadLineKind::Text:
            c.Verdict = CaseVerdict::Text;
            return c;
        case LoadLineKind::Ambient:
        case LoadLineKind::Unknown:
            // An empty refusal means the line reads as an ambient; any other answer is kept as the
            // reason for Refused.
            c.Why = LoadLineRefusal(text);
            c.Verdict = c.Why.empty() ? CaseVerdict::Ambient : CaseVerdict::Refused;
            return c;
        case LoadLineKind::Record:
            break;
    }
    // Fields are read from a trimmed copy with its empty fields blanked, while Text keeps the line
    // as written. Judging starts only once the fields have been read without refusal.
    if (std::string why = ReadLoadRecordFields(BlankEmptyFields(Trim(text)), c.Fields); !why.empty()) {
        c.Verdict = CaseVerdict::Refused;
        c.Why = std::move(why);
        return c;
    }
    JudgeRecord(c, m, found);
    return c;
}

}  // namespace

// The two causes let through are partial: a TEPR line whose difference is dropped still applies
// its mean temperature. Other NotActing causes mean the line loads nothing.
bool LineActs(const CaseLine& line)
{
    return line.Verdict == CaseVerdict::Taken ||
           (line.Verdict == CaseVerdict::NotActing && (line.Cause == NotActingCause::DifferenceNotApplied ||
                                                       line.Cause == NotActingCause::PressureNotApplied));
}

std::string CaseStandardText(std::span<const std::string> lines)
{
    std::string text;
    for (const std::string& l : lines) {
        const std::string t = Trim(l);
        // The loop runs on after a match, so the last SCASE line holds, even a bare one, which
        // empties the text. The keyword matches in either case and the character after it is
        // skipped: "SCASE WLOAD 1" gives "WLOAD 1".
        if (UCase(t.substr(0, 5)) == "SCASE") {
            text = RTrim(t.size() > 6 ? t.substr(6) : std::string());
        }
    }
    return text;
}

std::vector<CaseLine> ReadCaseLines(std::span<const std::string> lines, const CaseModelView& model)
{
    MasksFound found;
    std::vector<CaseLine> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.push_back(ReadOneLine(int(i) + 1, lines[i], model, found));
    }
    // A second line of a record on an item that takes one line does not act.
    for (const PassedOverLine& p : LinesPassedOver(lines)) {
        CaseLine& c = out[std::size_t(p.Line) - 1];
        if (c.Verdict == CaseVerdict::Taken || c.Verdict == CaseVerdict::Ambient) {
            c.Verdict = CaseVerdict::NotActing;
            c.Cause = NotActingCause::PassedOver;
            c.Why = p.Why;
        }
    }
    // Taken from the whole case before any line is judged by it, so an SCASE line also governs
    // loads written above it. LineActs keeps this pass off lines just marked PassedOver and off
    // the ambient.
    const std::string standard = CaseStandardText(lines);
    for (CaseLine& c : out) {
        if (LineActs(c) && !StandardCaseApplies(standard, c.Fields)) {
            c.Verdict = CaseVerdict::NotActing;
            c.Cause = NotActingCause::WaveCase;
            c.Why = kNotAppliedByWaveCase;
        }
    }
    return out;
}

bool StandardCaseApplies(std::string_view standard, const LoadRecordFields& fields)
{
    const bool wave = standard.starts_with("WLOAD"), motion = standard.starts_with("MOTIO");
    if (!wave && !motion) {
        return true;
    }
    const LoadRecordCombining* rule = CombiningOf(fields.Keyword);
    // A record without an entry in the combining table is not held back. One with an entry passes
    // here only in a wave case and only if marked for it; in a motion case it falls through to the
    // ACCEL test.
    if (rule == nullptr || (wave && rule->waveCase)) {
        // Reached before the ACCEL test below, which therefore decides only for records the table
        // lists and the case does not apply.
        return true;
    }
    // The case's ACCEL line of zeros, which every written case holds, loads
    // nothing.
    return fields.Keyword == "ACCEL" &&
           std::all_of(fields.Value.begin() + 1, fields.Value.begin() + 4,
                       [](const std::optional<double>& v) { return !v || *v == 0.0; });
}

CaseLine CaseLineVerdict(std::string_view line, const CaseModelView& model)
{
    // The masks last for this one call, so each line judged this way may ask the model for them
    // again and sees the model as it stands now.
    MasksFound found;
    return ReadOneLine(1, line, model, found);
}

}  // namespace common
