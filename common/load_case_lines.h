// The one reader of the lines of a load-case file (.L<n>), shared by every
// program that reads a case: which lines are texts and which are load
// records, which fields of a record hold labels or codes, and the fields'
// values, each read by the field reader of the language (common/field_reader.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A load record and the kinds of its fields (common/field_kinds.h): the one
// table of the load-case records that every reader of a case checks a line
// against.
struct LoadRecordKinds {
    std::string_view keyword;
    std::string_view kinds;
};
std::span<const LoadRecordKinds> LoadRecordTable();

// How two lines of a load record combine: within one case (two lines on the
// same item) and across the cases of a combination (each case's lines times
// its factor). The merge of the main program, the case writer and the
// preparation read a case by this one table.
enum class InCase {
    Entries,     // each line is an entry of its own; the entries on an item act together
    Adds,        // the lines' values add into the item's one value
    FirstHolds,  // the first line on an item holds; a later one is passed over
    Sets,        // the line sets its items' values (a temperature profile)
    LastHolds,   // the case's last line gives its one value (the ambient)
};
enum class AcrossCases {
    Factored,      // each case's values times its factor, added
    FactoredRise,  // temperatures: each case's rise over its own ambient times its
                   // factor, added over the combined case's ambient; pressures factored
    Unfactored,    // entries kept as they are (a couple's time curve is a number)
    FirstCase,     // the combined case keeps the value of the first case holding temperatures
    Refused,       // cannot be combined: a combination holding it is refused naming the line
};
// Where a record's loads end up: in the prepared files the solver reads, in
// a section of them the solver never reads (the run names every such line as
// not applied), or nowhere outside the main program (which turns the record
// into lines of another record when it saves the case).
enum class Reach {
    Solver,       // the solver applies it
    NotSolved,    // written to the prepared files, never read by the solver
    MainProgram,  // applied by the main program alone
};
struct LoadRecordCombining {
    std::string_view keyword;
    InCase inCase;
    AcrossCases across;
    Reach reach = Reach::Solver;
    // A wave-load case applies its own files and, of its text, only the
    // records marked here; every other load line of its text is named as
    // not applied.
    bool waveCase = false;
};
// Every load record the merge reads, AMBT included, with its two rules.
std::span<const LoadRecordCombining> LoadCombiningTable();
// The rules of a record (keyword in capitals); nothing for a keyword no
// record has.
const LoadRecordCombining* CombiningOf(std::string_view keyword);

// What a run says of a line of a record its solver never reads, or the main
// program alone applies (Reach): "SEFO is not read by the solver: ...".
// Empty for a record the solver applies.
std::string NotSolvedText(std::string_view keyword);

struct LoadRecordFields;

// Why a load line acts on nothing because it gives none of its record's
// values (a load, a temperature, a pressure, a strain; NF's mass counts as
// one): "ESTR gives no value: it loads nothing". Empty for a line that gives
// one, for a record that has no value field (ETPR, CFACT), and for ND and
// NT, whose lines without a value the readers judge by their own rules (an
// ND line holds nothing, an NT line gives 0 degrees).
std::string NoValueMisfit(const LoadRecordFields& fields);

// A line of a case that does not act because another line of the same
// record on the same item holds (InCase::FirstHolds, InCase::LastHolds):
// its line number (1-based), its text as written and why, naming the line
// that holds.
struct PassedOverLine {
    int Line = 0;
    std::string Text;
    std::string Why;
};
// The lines of a case's text that do not act, in line order: every ND line
// on a node after the first on it, every NT line on a node before the last on
// it, every AMBT line before the last. Lines the case reader refuses are
// passed over here (they are refused on their own).
std::vector<PassedOverLine> LinesPassedOver(std::span<const std::string> lines);
// A property code's uniform loads (PUDL) are held in six columns: X, Y and Z
// per unit length as given (columns 0..2, directions 1..3) and per unit
// projected length (columns 3..5, directions -1..-3). Each line adds into the
// column of its own direction and kind, so that lines of both kinds on one
// code act side by side as written; every reader and the case writer hold
// them so.
inline constexpr int kPropUDLColumns = 6;
// The column of PUDL direction `dir` (-3..-1 or 1..3), -1 for any other.
constexpr int PropUDLColumn(int dir)
{
    return dir >= 1 && dir <= 3 ? dir - 1 : dir >= -3 && dir <= -1 ? 2 - dir : -1;
}
// The direction a PUDL line of column `column` (0..5) is written with: the
// negative directions for the projected columns.
constexpr int PropUDLDirection(int column)
{
    return column < 3 ? column + 1 : 2 - column;
}

// The ambient temperature a case's lines give it: the value of its last AMBT
// line, 0 without one (a refused AMBT line reads 0 here; the readers refuse
// it themselves).
float CaseAmbient(std::span<const std::string> lines);

// The ambient a combined case keeps when a case of ambient `caseAmbient` is
// added to it: the one it has when it holds a temperature already, else the
// case's own.
float CombinedAmbient(bool holdsTemperature, float held, float caseAmbient);

// The temperature an item starts from when a case first gives it one: what it
// holds (when it holds a temperature) or else the combined case's ambient,
// less the case's ambient times its factor. The case's lines then add their
// temperatures times the factor, so that the item carries the case's factored
// rise over its own ambient. With one case of factor 1 the item holds the sum
// of its lines exactly.
float CaseTemperatureStart(bool holds, float held, float combinedAmbient, float caseAmbient, float factor);

// Within a case an element's own temperature (TEPR) holds over its property
// code's (PTEMP); across the cases of a combination their rises add, each
// over its own case's ambient. The combined case keeps an element's own
// temperature and its code's apart, so an element holding its own would
// hide what its code gains in other cases: once a case is read, each
// element of a code takes the change below on both its temperatures.
struct ElementCaseTemperature {
    bool OwnBefore = false;                       // the element held its own temperature before the case
    bool OwnInCase = false;                       // the case gives the element its own temperature
    bool CodeBefore = false;                      // its code held a temperature before the case
    bool CodeInCase = false;                      // the case gives its code a temperature
    float CodeTempBefore = 0, CodeTempAfter = 0;  // the code's temperature before and after the case
};
// The change to an element's two temperatures once a case is read into the
// combined case of ambient `ambient`: an element given its own temperature
// for the first time while its code held one takes the code's rise so far
// (it started from the ambient); an element holding its own that the case
// gives none while giving its code one takes the code's rise in this case.
// Otherwise 0: an element without its own stands at its code's temperature.
float CodeTemperatureCarried(const ElementCaseTemperature& t, float ambient);

// The same for a pressure (internal or external): within a case an
// element's own (a TEPR field) holds where it is not 0, else its code's
// (PPRESS) acts; across the cases of a combination the two add. Given the
// element's own and its code's pressure before a case is read and after it,
// the element's own pressure that carries the sum: unchanged unless the case
// gives its code a pressure while the element holds its own, or gives the
// element its own while its code held one. A sum of exactly 0 is written as
// kHeldAtZero, so that the element does not take its code's again.
float CombinedOwnPressure(float ownBefore, float ownAfter, float codeBefore, float codeAfter);

// The rise of an element's mean temperature (t1 and t2, its two surfaces)
// over the ambient. An element whose temperature no record gives (`given`
// false) stands at the ambient: no rise. A temperature of 0 is a temperature.
float TemperatureRise(bool given, float t1, float t2, float ambient);

// A prescribed displacement (ND) as a case, the main program's store and the
// prepared files hold it, one value a freedom: 0 for a freedom left free (its
// field not given), kHeldAtZero for one held at 0, else the value it is held
// at. A field given as 0 holds its freedom at 0; a field not given (blank, or
// beyond the line's end) leaves it free. Every reader turns the fields of an
// ND line into these values (PrescribedValue), adds the cases of a
// combination by AddedDisplacement, and every writer writes a free freedom
// as a field not given and a held one as its value (PrescribedFieldsText);
// the solver holds a freedom at HeldAt of its value.
//
// The least positive Single: the value of a freedom held at 0.
inline constexpr float kHeldAtZero = 1.17549435e-38f;
// The combined value of a freedom: `sum` of the cases' factored values, or
// kHeldAtZero when it is 0 and a case prescribed the freedom.
float CombinedDisplacement(float sum, bool prescribed);
// The value a case gives a freedom from its ND field: free when the field is
// not given or the case's factor is 0 (a case of factor 0 adds nothing to a
// combination), else the field times the factor, held at 0 where that is 0.
float PrescribedValue(const std::optional<double>& field, float factor);
// Whether a value holds its freedom (a value that is no number holds it too).
constexpr bool HoldsFreedom(float value)
{
    return !(value == 0.0f);
}
// The displacement a held freedom is held at: 0 for kHeldAtZero.
constexpr float HeldAt(float value)
{
    return value == kHeldAtZero ? 0.0f : value;
}
// A freedom `held` so far to which a case adds `added`: the sum of their
// displacements, held where either holds it.
float AddedDisplacement(float held, float added);
// The fields of an ND line after its node, each held freedom as `format`
// writes its displacement ("0" for one held at 0), a free one left empty,
// and nothing after the last held one: ",,-0.01" for a node held in Y alone,
// "" for one held in no freedom.
std::string PrescribedFieldsText(std::span<const float> values, std::string (*format)(float));

// Why the place a member load's line gives lies off its element of
// `length`, naming the field, or an empty text when it lies on it. ED: field
// 3 the start and field 4 the end (an end of 0 or not given is the element's
// end), the start not after the end; EP: field 3, the distance, within the
// element. Other records have no place. Every place is measured from the
// member's own node 1: on a member with end offsets, `length` is its clear
// length between the offset ends and `shift` where node 1 lies along that
// clear span (MemberPlaceShift), so a place p lies at p + shift on it; an ED
// start or end of 0 stands for the clear start or end itself. The text
// quotes the place as the line gives it, and on a shifted member names the
// limits as places from node 1 too ("the element's length of 2.6 measured
// from -.3", "before the element's start at -.3"). The preparation and
// Pelgrave's load readers check places by this one rule.
std::string MemberLoadPlaceFault(std::string_view keyword, const std::optional<double>& start,
                                 const std::optional<double>& end, double length, double shift = 0);

// Where each end of an ED piece (field 3 the start, field 4 the end) lies on
// a member of clear length `length` by the rule of MemberLoadPlaceFault:
// before the clear start, on the member (within the slack of a place typed
// at an end; a start or end of 0 is always on it), or beyond its length.
enum class PlaceSide : std::uint8_t { Before, On, Beyond };
struct PieceSides {
    PlaceSide Start = PlaceSide::On, End = PlaceSide::On;
};
PieceSides MemberPieceSides(double start, double end, double length, double shift = 0);

// The two ends of an ED piece as the preparation places them on a member of
// clear length `length` (above 0): a start or end of 0 is the member's clear
// start or far end, any other is measured from node 1 and so moved by
// `shift` (MemberLoadPlaceFault), each in single precision.
struct PlacedPiece {
    float From = 0, To = 0;
};
PlacedPiece PlaceMemberPiece(float start, float end, float length, float shift);
// Whether a placed piece has no length: its ends lie within the slack by
// which a place typed at the member's end matches its length
// (MemberLoadPlaceFault). It loads nothing, and every reader names it.
bool PieceWithoutLength(const PlacedPiece& piece, float length);
// A place typed to the element's end matches a length computed in single
// precision within this.
double PlaceSlack(double length);
// Whether a placed piece covers the whole clear span, its ends within the
// slack of the clear start and end.
bool PieceCoversSpan(const PlacedPiece& piece, float length);
// Every reader's verdict on an ED piece from `start` to `end` of a member of
// clear length `length` (0 when it has none) and place shift `shift`: the
// words it is named with when it loads nothing, else empty. On its member
// the piece as placed loads nothing when it has no length
// (PieceWithoutLength); off it (MemberLoadPlaceFault), or on a member
// without clear length, when its two ends given are one place.
std::string EmptyPieceFault(double start, double end, double length, double shift);

// The shift of a member's load places (MemberLoadPlaceFault): where the
// member's own node 1 lies along its clear span, measured from the clear
// start. A place is always measured from the member's own node 1, whatever
// node stands for it in the solver files (the master of a rigid link that
// slaves it). The clear start is given from `standIn`, the point of the node
// that stands for node 1, by `filedShift`: the end-1 offset along the member
// from the clear start back to that node, as the solver's element file holds
// it (0 when `standIn` is the clear start itself). `ownNode1` is the point of
// the member's own node 1 and `axis` its direction from end 1 to end 2. The
// preparation and Pelgrave's load reader and edits place loads by this rule.
double MemberPlaceShift(const std::array<double, 3>& axis, const std::array<double, 3>& ownNode1,
                        const std::array<double, 3>& standIn, double filedShift = 0);

// The most fields a load record has after its keyword.
inline constexpr int kMaxLoadRecordFields = 20;

enum class LoadLineKind {
    Blank,    // nothing but blanks
    Text,     // a header, comment, description, totals or end line: no fields read
    Ambient,  // AMBT: one number, the rest of the line after "AMBT,"
    Record,   // a load record (NF, UDL, ...): read field by field
    Unknown,  // a keyword no program knows: refused, never passed over
};

// The kind of a line of a case file, from its keyword (the text before the
// first comma, blanks around and letter case aside). LDESC, LDATE, LTIME,
// SCASE and AMBT are known by their first letters, as the readers take them;
// every line beginning "COM" is a comment.
LoadLineKind KindOfLoadLine(std::string_view line);

// The line with every empty field between two commas made one blank
// (",," becomes ", ,", ",,," becomes ", , ,"): a field not given, as every
// reader of a record line splits it.
std::string BlankEmptyFields(std::string_view line);

// Whether field k of the record keyword holds a label, a code or a count
// (a whole number): a fraction there is refused.
bool IsWholeLoadField(std::string_view keyword, int k);

// The fields of a load record as read: Value[k] for field k (1..Count), and
// Value[0] for the keyword (0). A field of exactly one blank, and every field
// beyond Count, is not given (nothing), unless the table gives a blank field
// of the record a value (a code of 1), which it then holds; an empty field
// reads 0.
struct LoadRecordFields {
    std::string Keyword;
    int Count = 0;
    std::array<std::optional<double>, kMaxLoadRecordFields + 1> Value{};
};

// The code field `field` of record `keyword` holds when written as `text`
// (the field as the line gives it, empty when the line ends before it): the
// whole part of its value, or where it is blank the value the table gives a
// blank field (a code of 1), 0 where the table gives none.
int LoadCodeOf(std::string_view keyword, int field, std::string_view text);

// Reads line, a load record, into fields (Keyword in capitals, without the
// blanks around it). Returns why the line is refused, a field quoted as
// written ("field 3 is not a number: \"ten\"", "field 1 is a label and holds
// a fraction: \"2.5\"", "field 1 is a label below 0: \"-3\"", "field 9 is
// beyond the 8 fields of NF: \"99\"", "field 4 is beyond the
// single-precision range", "more than 20 fields"), or an empty text when it
// is read. Blank fields after the record's last are passed over.
std::string ReadLoadRecordFields(std::string_view line, LoadRecordFields& fields);

// Why a line of a case file is refused, or an empty text: an unknown record
// ("unknown record \"XX\""), a record whose fields the reader refuses, or an
// AMBT value that is no number or is followed by another field. The text and
// blank lines are never refused.
std::string LoadLineRefusal(std::string_view line);

// The value of the AMBT line (a blank value, and a comma after it, read as
// the format allows: 0 and nothing), or nothing when the line is refused.
std::optional<double> AmbientValue(std::string_view line);

// ---- the verdict on a line ----------------------------------------------------
//
// Every reader of a case gives each of its lines one verdict, the same in
// every program: the main program's Open Loads, merges (by selection, by
// combination and the batch merge), Interp Command, Interpret File and case
// writer, and the preparation.
//  - Taken as written.
//  - Refused: a line that cannot be read (LoadLineRefusal: an unknown
//    record, a field that is no number, a label with a fraction, a field
//    beyond the record's, a required field left out) or a member load placed
//    off its element. Named with its line and field; nothing of the text is
//    taken.
//  - Not applied: a line that is read but cannot act where it stands: its
//    label names no item the model holds, the item is of a kind the record
//    does not load (ElementMisfit), a code lies outside the range its record
//    takes (LoadCodeNotTaken: an older build wrote EP with code 3 and ED with
//    code 0), or ETPR names a temperature profile file that does not exist.
//    Named with its line and why; the rest of the text is taken, and the
//    line is never lost: every case written from the text holds it, as
//    written (Open Loads keeps it for the case's save, a typed or interpreted
//    line is kept in the case in hand) or times its factor (a merge carries
//    it, CarriedLoadLine). The preparation names it "Not Applied" and
//    prepares the rest.

// Why a record that the reader takes (LoadLineRefusal empty) cannot act as
// its codes stand, whatever the model: the first whole number outside the
// range its field takes, quoted as written ("field 2 is outside 1 to 2:
// \"3\""); an empty text when every code is one its record takes.
std::string LoadCodeNotTaken(std::string_view line);

// Whether a load record gives a temperature (a temperature field of TEPR,
// NT, PTEMP given, or an ETPR profile): the case it stands in holds a
// temperature, and is written with its ambient.
bool LineGivesTemperature(std::string_view line);

// Whether a line of a case taken into a combination at factor 0 adds nothing
// to the combined case: an AMBT line (the case's rises, over its ambient,
// count 0 times), and a record every value of which is taken times the
// factor. A lumped mass (an NF line giving a mass other than 0) and a
// couple's time curve (CFACT) are taken as written and add themselves; a
// line the reader refuses is refused whatever the factor. Such a line of a
// case of factor 0 is neither applied, carried nor named by any merge: it
// cannot make the combined case differ from what its files say.
bool AddsNothingAtFactorZero(std::string_view line);

// What a merge needs to carry a line not applied of one of its cases into
// the merged case.
struct LoadLineCarry {
    float Factor = 1;         // the case's factor
    float CaseAmbient = 0;    // the case's own ambient (CaseAmbient)
    float MergedAmbient = 0;  // the ambient of the merged case (CombinedAmbient)
    // The lines the merged case keeps from before this case was read, and
    // those carried from this case so far.
    std::span<const std::string> HeldBefore, CarriedInCase;
};
// The line as the merged case holds it: each value of the record times the
// case's factor, a temperature as the case's factored rise over its own
// ambient, added over the merged case's ambient once for an item (or, for a
// record whose last line holds, over what the merged case held for it), and
// the labels, codes, places and the unfactored fields as written. Read as a
// case of its own, the merged case then gives the item what the factored sum
// of the cases would give it. The line as written when nothing changes (a
// factor of 1 over the case's own ambient). Nothing when it cannot be
// carried: an earlier case of the merge holds a line of the record on the
// item and the record's second line does not add (ND), or the record cannot
// be combined (ETPR); the merge names it.
std::optional<std::string> CarriedLoadLine(std::string_view line, const LoadLineCarry& carry);

}  // namespace common
