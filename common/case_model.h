// A load case as every program reads it: its text read once into lines, each
// with its number, its fields (given or not) and one verdict against the
// model. The main program's Open Loads, merges, Interp Command and Interpret
// File, and the preparation's reader (Pre-Combine included), take a case's
// verdicts from here and keep only their own stores: a line one of them takes
// is never one another names, and a line named is named in the same words.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/load_case_lines.h"

namespace common {

// The model as a reader of a case sees it: the items a label may name.
struct CaseModelView {
    int NodeCount = 0;
    int ElementCount = 0;
    int GeomCount = 0;
    int CoupleCount = 0;
    // Whether node n (1..NodeCount) is a node the model holds.
    std::function<bool(int)> NodeHeld;
    // Whether element e (1..ElementCount) is an element the model holds,
    // its library type (common::LibraryType) and whether its end nodes differ.
    std::function<bool(int)> ElementHeld;
    std::function<int(int)> ElementType;
    std::function<bool(int)> EndsDiffer;
    // The length of element e's node list (a finite element's).
    std::function<int(int)> ElementNodeCount;
    // The property codes line elements use (common::LineElementCodes), found
    // once for the case on the first line of a code's loads. A reader that
    // gives none judges every code in range as used.
    std::function<std::vector<char>()> LineElementCodes;
    // The depth element e's section gives a temperature difference across
    // it (common::SectionDepth, 0 for none). A reader that gives none judges
    // every section as deep.
    std::function<double(int)> ElementDepth;
    // Whether line element e turns free about its local z at both ends (a
    // cable, or release code 3), so that a temperature difference across it
    // acts on nothing (TemperatureDifferenceMisfit). A reader that gives none
    // judges no element so.
    std::function<bool(int)> PinnedAboutZ;
    // Whether the run pins line element e at both ends (a pin-jointed run,
    // preparation option 4) where its own type would not: the difference is
    // then named for the run's option. A reader that gives none (one that
    // knows of no run) judges no element so.
    std::function<bool(int)> PinnedByRun;
    // Whether element e is a rigid link (geometric code -1), which forms no
    // member and takes no member load. A reader that gives none judges no
    // element a rigid link.
    std::function<bool(int)> RigidLink;
    // The outside diameter a pressure loads through (common::PressureMisfit),
    // 0 for none: element e's section (a taper's mean of its two) and
    // property code g's. A reader that gives none judges every section as
    // giving one.
    std::function<double(int)> ElementOutside;
    std::function<double(int)> CodeOutside;
    // The wall of element e's section (a taper's mean of its two) and of
    // property code g's, which leaves the bore a pressure loads
    // (common::PressureMisfit). A reader that gives none judges every wall
    // as leaving one.
    std::function<double(int)> ElementWall;
    std::function<double(int)> CodeWall;
    // The nodes of the shells and solids (common::FiniteElementNodes), found
    // once for the case on the first NT line that needs them.
    std::function<std::vector<char>()> FiniteNodes;
    // Line element e's clear length and the shift of its load places
    // (common::MemberLoadPlaceFault), by which the preparation places an ED
    // piece; a length of 0 for none. A reader that gives none judges a piece
    // by its two ends as given.
    struct Span {
        double Length = 0;
        double Shift = 0;
    };
    std::function<Span(int)> MemberSpan;
    // The nodes an element or couple holds in the solver (common::HeldNodes),
    // found once for the case on the first node record. A reader that gives
    // none judges every node the model holds as held.
    std::function<std::vector<char>()> HeldNodes;
    // Why an ETPR line's profile cannot set temperatures (its file is
    // missing, its line holds no element); empty for one that can. A reader
    // that applies no profile (the preparation) leaves it empty.
    std::function<std::string(const LoadRecordFields&)> ProfileFault;
    // Whether the reader applies the records the main program alone applies
    // (Reach::MainProgram: a temperature profile), which any other reader
    // names as not acting.
    bool MainProgram = false;
};

enum class CaseVerdict {
    Text,          // a header, comment, description, totals, end or blank line: no load
    Ambient,       // the case's ambient (AMBT), its last line holding
    Taken,         // a load line that acts as written
    Refused,       // cannot be read: nothing of the text is taken
    Absent,        // its label names no item the model holds: not applied, kept as written
    Misfit,        // its item is of a kind the record does not load: not applied, kept as written
    CodeNotTaken,  // a code outside the range its record takes: not applied, kept as written
    NotActing,     // read into the case and kept in place, yet it does not act where it stands
};

// Why a line read into the case does not act (CaseVerdict::NotActing).
enum class NotActingCause {
    None,
    PassedOver,      // another line of its record on the same item holds (LinesPassedOver)
    NotSolved,       // the solver never reads its record (NotSolvedText)
    WaveCase,        // a wave-load or motion case does not apply it
    NodeNotOnShell,  // a node temperature on a node of no shell or solid
    // A temperature difference across a bend, a member whose section gives
    // no depth or a member pinned at both ends about its local z
    // (TemperatureDifferenceMisfit): its mean temperature and its pressures
    // act, the difference does not.
    DifferenceNotApplied,
    // A TEPR line's pressures on a section that gives no outside diameter
    // (PressureMisfit): its temperatures act, its pressures do not.
    PressureNotApplied,
    HoldsNothing,  // an ND line that gives no freedom a displacement: it holds nothing
    // A member load (ED, EP, UDL, TEPR, ESTR) on a rigid link
    // (RigidLinkLoadText), named again where the case's loads are made.
    RigidLinkLoad,
    EmptyPiece,  // an ED line whose piece starts where it ends: it loads nothing
};

// Why a member load on a rigid link does not act, as every reader names it.
inline const char* RigidLinkLoadText()
{
    return "the element is a rigid link, which carries no member loads";
}

// The words every reader and every entry window names a member load on
// rigid link `element` with.
inline std::string RigidLinkLoadRefusal(int element)
{
    return "Loads on Element " + std::to_string(element) + " Not Applied: " + RigidLinkLoadText();
}

struct CaseLine {
    int Number = 0;    // 1-based
    std::string Text;  // as written
    LoadLineKind Kind = LoadLineKind::Blank;
    LoadRecordFields Fields;  // a record's fields as read (Kind == Record, not refused)
    CaseVerdict Verdict = CaseVerdict::Text;
    NotActingCause Cause = NotActingCause::None;
    // Why it is refused, not applied or does not act; empty when taken, and
    // for a label that names nothing (named by its line alone).
    std::string Why;
};

// Whether a line loads the model, in whole or in part: taken, or a TEPR
// line of which only the difference or the pressures do not act.
bool LineActs(const CaseLine& line);

// The standard-case text of a case's lines (its SCASE line), empty without one.
std::string CaseStandardText(std::span<const std::string> lines);

// Reads a case's text once: every line with its number, its kind, its fields
// and its verdict against `model`. The verdicts, first that applies:
//  - Refused: LoadLineRefusal (an unknown record, a field that is no number,
//    a label with a fraction, a field beyond the record's, an AMBT that is no
//    number). A member load placed off its element is refused by each reader,
//    which knows its member lengths.
//  - CodeNotTaken: LoadCodeNotTaken.
//  - Absent: a node, element, property code or couple label outside the
//    model, or a node label it does not use; an ETPR line without its node,
//    group or profile.
//  - Misfit: ElementMisfit; a property code's load on a code no line
//    element uses (CodeLoadMisfit); a face pressure on a face or in a direction its
//    element does not take (FaceLoadMisfit); an ETPR whose profile cannot
//    set temperatures (ProfileFault); a PPRESS line's pressures on a code
//    whose section gives no outside diameter (PressureMisfit); an NF or ND
//    line on a node no element or couple holds (UnheldNodeMisfit); a load line
//    that gives none of its record's values (NoValueMisfit): kept as
//    written, never read as a value of 0.
//  - NotActing: a node temperature on no shell or solid; an ND line that
//    gives no field after its node (it holds nothing); an ED line whose
//    piece, placed on its member, has no length (PieceWithoutLength: a
//    start at the far end and an end of 0 too), or without the member's
//    span, whose end given other than 0 (the far end) equals its start;
//    a TEPR line giving
//    a temperature difference across a bend, a member whose section gives
//    no depth or one pinned at both ends about its local z (its difference
//    alone does not act), or pressures on a
//    section that gives no outside diameter (its pressures alone do not
//    act); a line another line
//    on its item overrides (LinesPassedOver); a record the solver never reads
//    or the main program alone applies (NotSolvedText); a load line a
//    wave-load or motion case does not apply.
//  - Taken otherwise.
std::vector<CaseLine> ReadCaseLines(std::span<const std::string> lines, const CaseModelView& model);

// Whether a case of standard-case text `standard` (its SCASE line) applies a
// load line of `fields`: a wave-load case (WLOAD) applies its own files and,
// of its text, the records the combining table marks; a motion case (MOTIO)
// comes prepared and applies none; every other case applies them all. An
// ACCEL line of zeros, which every written case holds, loads nothing anywhere.
bool StandardCaseApplies(std::string_view standard, const LoadRecordFields& fields);
inline constexpr const char* kNotAppliedByWaveCase = "not applied by a wave-load or motion case";

// The verdict on one line typed or interpreted into the case in hand, against
// `model`, as ReadCaseLines gives it for a line of a file (the lines around
// it are not looked at: no line passes it over, no standard case applies).
CaseLine CaseLineVerdict(std::string_view line, const CaseModelView& model);

}  // namespace common
