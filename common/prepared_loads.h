// The prepared load files of a load case, the hand-over from the preparation
// program to the solver: the binary load file .1<case>, the binary face-load
// file .1F<case> and the three-line totals file .#<case>. Each name is the
// model path, the extension and the case number written without blanks.
// Loads in these files are already multiplied by their case and combination
// factors. Binary files are packed little-endian without record markers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// ---- .1<case> ---------------------------------------------------------------

inline constexpr std::size_t kEndLoadRecordBytes = 54;     // section 1 record
inline constexpr std::size_t kNodalForceItemBytes = 32;    // section 3 item
inline constexpr std::size_t kNodalDispItemBytes = 28;     // section 4 item
inline constexpr std::size_t kCaseTermsRecordBytes = 20;   // section 5 record
inline constexpr std::size_t kElementForceItemBytes = 6;   // section 6 item
inline constexpr std::size_t kCoupleDispItemBytes = 12;    // section 7 item
inline constexpr std::size_t kCoupleSettingItemBytes = 8;  // section 8 item
inline constexpr std::size_t kRecordStrainItemBytes = 8;   // section 9 item

// Section 1: equivalent loads of one element at its two nodes, global axes
// (Fx, Fy, Fz, Mx, My, Mz).
struct EndLoadRecord {
    std::int16_t Label = 0;
    std::int16_t Node1 = 0;
    std::array<float, 6> Load1{};
    std::int16_t Node2 = 0;
    std::array<float, 6> Load2{};
    bool operator==(const EndLoadRecord&) const = default;
};

// Section 3: a nodal force with its lumped mass (the mass is not factored).
// The node label is stored as a real and truncated by the reader.
struct NodalForceItem {
    float Node = 0;
    std::array<float, 6> Load{};
    float Mass = 0;
    bool operator==(const NodalForceItem&) const = default;
};

// Section 4: prescribed values Dx, Dy, Dz, Rx, Ry, Rz of a node; every
// non-zero value restrains its freedom.
struct NodalDisplacementItem {
    float Node = 0;
    std::array<float, 6> Value{};
    bool operator==(const NodalDisplacementItem&) const = default;
};

// Section 5: per element label, in this order on file.
struct ElementCaseTerms {
    float InitialStrain = 0;
    float ThermalStrain = 0;       // ((T1 + T2) / 2 - ambient) x expansion coefficient
    float PressureDifference = 0;  // internal - external
    float ExternalPressure = 0;
    float PressureEndForce = 0;
    bool operator==(const ElementCaseTerms&) const = default;
};

struct ElementForceItem {  // section 6 ("SEFO")
    std::int16_t Element = 0;
    float Value = 0;
    bool operator==(const ElementForceItem&) const = default;
};
struct CoupleDisplacementItem {  // section 7 ("CDISP")
    std::int32_t Couple = 0;
    float Code = 0;  // freedom code
    float Value = 0;
    bool operator==(const CoupleDisplacementItem&) const = default;
};
struct CoupleSettingItem {  // section 8 ("CFACT"), not factored
    std::int32_t Couple = 0;
    std::int32_t Value = 0;
    bool operator==(const CoupleSettingItem&) const = default;
};

// Section 9, after the eight sections and only when it has items: the share
// of an element's initial strain (section 5, value 1) that no end load of
// section 1 carries: its ESTR records, and the temperature and pressure
// shares where run option 5 makes them initial strains alone. The other
// shares reach the nodes as end loads; this one the solver adds to the
// reactions itself, as the force it gives the member. Count Long, items Long
// element and Single strain (factored).
struct RecordStrainItem {
    std::int32_t Element = 0;
    float Strain = 0;
    bool operator==(const RecordStrainItem&) const = default;
};

// The whole .1 file. EndLoads and CaseTerms hold one entry per element label
// 1..NE (NE = the model's element count, first value of .XSZ line 7).
struct PreparedLoadFile {
    std::vector<EndLoadRecord> EndLoads;                         // section 1
    std::array<float, 3> Acceleration{};                         // section 2
    std::vector<NodalForceItem> NodalForces;                     // section 3
    std::vector<NodalDisplacementItem> PrescribedDisplacements;  // section 4
    std::vector<ElementCaseTerms> CaseTerms;                     // section 5
    std::vector<ElementForceItem> ElementForces;                 // section 6
    std::vector<CoupleDisplacementItem> CoupleDisplacements;     // section 7
    std::vector<CoupleSettingItem> CoupleSettings;               // section 8
    std::vector<RecordStrainItem> RecordStrains;                 // section 9
    bool operator==(const PreparedLoadFile&) const = default;
};

// The file's bytes. The counts of sections 3 and 4 are written as reals, that
// of section 6 as an int16 (at most 32767 items), those of 7 and 8 as int32.
// Throws std::invalid_argument when EndLoads and CaseTerms differ in length or
// section 6 is too long.
std::vector<std::uint8_t> PackPreparedLoadFile(const PreparedLoadFile& f);

enum class PreparedSections {
    Solver,  // sections 1 to 5, and section 9 where sections 6 to 8 lead to it
    All,     // all eight sections, and section 9 when bytes follow section 8
};
// Reads a .1 file of a model with ne elements. The real counts of sections 3
// and 4 are truncated toward zero (2.9 gives 2 items). Throws FormatError
// naming `what` when the file is shorter than its counts require, a count is
// negative or not a number, bytes follow section 9, or (All) section 6, 7 or
// 8 is damaged. Solver: a file that ends after section 5, or whose sections 6
// to 8 do not read, has no section 9 (those sections are no concern of the
// solver's); one whose section 9 begins but does not read is damaged.
PreparedLoadFile UnpackPreparedLoadFile(std::span<const std::uint8_t> bytes, int ne, PreparedSections which,
                                        const std::string& what = {});

// Whole-file helpers: the write goes through a temporary name (FileError on
// failure); the read finds the file in any letter case (FileError when
// missing, FormatError when damaged).
void WritePreparedLoadFile(const std::filesystem::path& path, const PreparedLoadFile& f);
PreparedLoadFile ReadPreparedLoadFile(const std::filesystem::path& path, int ne,
                                      PreparedSections which = PreparedSections::Solver);

// ---- .1F<case> --------------------------------------------------------------

inline constexpr int kMaxFaceLoadPoints = 8;

// One face or edge load: the element (its absolute value is used), the load
// direction code, the loaded positions of the element's own node list
// (1-based) and the pressure at each, in the same order.
struct FaceLoadRecord {
    std::int16_t Element = 0;
    std::int16_t Direction = 1;
    std::vector<std::int16_t> Points;  // 1..8 positions
    std::vector<float> Values;         // one per point
    bool operator==(const FaceLoadRecord&) const = default;
};

struct NodalTemperatureItem {
    std::int16_t Node = 0;
    float Temperature = 0;
    bool operator==(const NodalTemperatureItem&) const = default;
};

// The whole .1F file: the face records, then the temperature tail (count,
// ambient temperature, items).
struct FaceLoadFile {
    std::vector<FaceLoadRecord> Faces;
    float AmbientTemperature = 0;
    std::vector<NodalTemperatureItem> Temperatures;
    bool operator==(const FaceLoadFile&) const = default;
};

// The load record of one face-pressure entry: the element's type code t and
// node count n choose the row (plane and axisymmetric t < 50: edges;
// shells and membranes 50 <= t < 70: faces 0..2 the surface, higher the
// edges; solids t >= 70: faces); |face| picks the edge or face. Values P1..P4;
// face 1 of a shell or solid (t >= 50) is negated. nullopt when the element's
// row has no such face or no row has that node count.
std::optional<FaceLoadRecord> FaceLoadOf(std::int16_t element, std::int16_t typeCode, int nodeCount, int face,
                                         std::int16_t direction, const float (&p)[5]);

// Why a face pressure (FP) on element `element` of type code `typeCode`
// (30 and above) and `nodeCount` nodes, on face `face` in direction
// `direction`, would act otherwise than written, as every reader names it
// (not applied): face 0, which no element has; a face the element's row of
// FaceLoadOf does not have; direction 2 (a traction along an edge) on the
// surface of a shell or membrane (faces 1 and 2), where it loads nothing;
// direction 3 (out of the plane) on a plane or axisymmetric element (types 30
// to 49), which has no freedom there; directions 2 and 3 on a solid's face,
// which takes a normal pressure alone.
// Empty when the line acts as written.
std::string FaceLoadMisfit(int element, int typeCode, int nodeCount, int face, int direction);

// Throws std::invalid_argument for a record with no point, more than eight, or
// a value list of another length, and for more than 32767 records or items.
std::vector<std::uint8_t> PackFaceLoadFile(const FaceLoadFile& f);
// Throws FormatError naming `what` for a short file, a negative count, a
// point count outside 1..8 or bytes after the tail.
FaceLoadFile UnpackFaceLoadFile(std::span<const std::uint8_t> bytes, const std::string& what = {});
void WriteFaceLoadFileBytes(const std::filesystem::path& path, const FaceLoadFile& f);
FaceLoadFile ReadFaceLoadFileBytes(const std::filesystem::path& path);

// ---- .#<case> -----------------------------------------------------------------

// Line 1: the totals X, Y, Z of the forces the case applies; line 2 the date
// and line 3 the time of preparation; line 4, when there, the mark of the
// model and case the files were prepared for (PreparedMark); line 5, when
// there, the elements an ESTR line of the case gives an initial strain
// ("ESTR elements 3 5"): whether it acts depends on the options the case is
// solved with, which the solver judges then. Readers of the first three
// lines are not disturbed by them.
struct CaseTotals {
    std::array<float, 3> Total{};
    std::string Date;
    std::string Time;
    std::string Mark;                 // line 4; empty in files prepared before the mark
    std::vector<int> StrainElements;  // line 5, ascending; empty when no ESTR line was given
    bool operator==(const CaseTotals&) const = default;
};

// Line 5 of the file for these elements ("ESTR elements 3 5"), and the
// elements a line 5 names (nothing for a line that is no such line).
std::string FormatStrainElements(const std::vector<int>& elements);
std::optional<std::vector<int>> ParseStrainElements(std::string_view line);

// The file text: line 1 holds each total in the Single text form (a leading
// blank when not negative), separated by one blank; the mark, when there is
// one, on line 4; the ESTR elements, when there are any, on line 5 (line 4
// then blank when there is no mark); CR LF line ends.
std::string FormatCaseTotals(const CaseTotals& t);
// Reads the three totals of line 1 (separated by blanks or commas, in the
// preparation's form or the solver's list-directed one) and lines 2 and 3.
// Throws FormatError naming `what` when line 1 lacks a number or a line is
// missing.
CaseTotals ParseCaseTotals(std::string_view text, const std::string& what = {});
void WriteCaseTotals(const std::filesystem::path& path, const CaseTotals& t);
CaseTotals ReadCaseTotals(const std::filesystem::path& path);

// ---- the summary of a prepared case --------------------------------------------

// The preparation sums up each case whose loads did not all apply in one line
// of its console output and the model's log, which the main program shows:
// "QUENLAP  Load Case 1  3 Load(s) Not Applied: Element 1, Element 3" and
// "QUENLAP  Load Case 1  Applies No Load: its results are all zero". The
// solver names in the same form the loads the options it solves with leave
// out: "** Load Case 1  1 Load(s) Not Applied: ESTR 3 - ...".
inline constexpr std::string_view kLoadsNotAppliedText = " Load(s) Not Applied: ";
inline constexpr std::string_view kAppliesNoLoadText = "  Applies No Load";
// A case that Pre-Combine merged from cases whose own solutions it cannot
// add up (common::NotFactoredSumItems): "QUENLAP  Load Case 7  Not the
// Factored Sum of its Cases: node 5 Ty is held by load case 1 (ND) and free
// in load case 2, which loads the model".
inline constexpr std::string_view kNotFactoredSumText = "  Not the Factored Sum of its Cases: ";
// True for a summary line of any of these kinds.
bool IsPreparationSummary(std::string_view line);
// The exit status of a preparation that prepared every case of its run, and
// wrote the solver's control file, but one case or more applies none of its
// loads: the run is not complete, and every program that runs the
// preparation and the solver in turn says so.
inline constexpr int kCaseWithoutLoadStatus = 2;

// The exit status of a preparation or a solver run that went to its end but
// named a load it did not apply as written (a record that cannot act where
// it stands, a line a wave-load case drops, an initial strain the options
// leave out), or a combined case that is not the factored sum of its cases
// (Pre-Combine, and the main program's batch merge, which writes the case):
// the run is not complete, and its last line says why. A failure (1), a case
// without load (2, the preparation), or a case not solved or not converged
// (3 and 2, the solver) takes precedence.
inline constexpr int kLoadsNotAppliedStatus = 4;

// ---- the end of a solver run ------------------------------------------------------

// What a solver run's warning line says of a node of a P-delta case that no
// elastic stiffness holds, only the axial forces of its members ("** Warning
// Load case 1: Node 2 in direction Y has no elastic stiffness and is held by
// the axial forces of its members alone ..."): the window that runs the
// chain shows such lines at its end.
inline constexpr std::string_view kHeldByAxialForcesText = "is held by the axial forces of its members alone";

// The exit status of a solver run that went on past a case it could not solve
// (a non-linear case with no stable equilibrium): the other cases are solved
// and their results written, and the last line of the run's error output
// names the cases solved and those not solved (CasesSolvedText).
inline constexpr int kCaseNotSolvedStatus = 3;
// "load case 2" or "load cases 1, 3 and 4", as every closing message of a run
// names its cases.
std::string CaseListText(const std::vector<std::string>& cases);
// The closing line of such a run: "Load cases 1 and 3 solved; load case 2 not
// solved: unstable" ("No load case solved; ..." when none was). `unsolved`
// holds each case with why it was not solved.
std::string CasesSolvedText(const std::vector<std::string>& solved,
                            const std::vector<std::pair<std::string, std::string>>& unsolved);

// ---- the mark of a prepared case ------------------------------------------------

// What the prepared files of a case were made for: the model path, the case
// text and a digest of each of .1<case> and .1F<case> as the preparation left
// them ("none" for a file it did not write). Line 4 of .#<case>:
// "Prepared case 1 loads <16 hex> faces <16 hex> model /folder/frame".
struct PreparedMark {
    std::string Case;
    std::string Loads;
    std::string Faces;
    std::string ModelPath;
    bool operator==(const PreparedMark&) const = default;
};
std::string FormatPreparedMark(const PreparedMark& m);
// nullopt for a line that is no mark.
std::optional<PreparedMark> ParsePreparedMark(std::string_view line);
// The mark of the case's files as they now stand.
PreparedMark MarkOfPreparedFiles(const std::string& modelPath, const std::string& caseText);
// Writes the mark of the case's files into line 4 of its .# file (through a
// temporary name). Nothing when the case has no .# file (a motion case).
// Throws FileError / FormatError.
void MarkPreparedCase(const std::string& modelPath, const std::string& caseText);
// Why the prepared files of case caseText of the model at modelPath are not
// the ones prepared for it (made for another model or case, or changed since,
// each named), or empty when they are or carry no mark (prepared before the
// mark). Throws FileError / FormatError when .# cannot be read.
std::string PreparedFilesFault(const std::string& modelPath, const std::string& caseText);

}  // namespace common
