// The state of one run of the preparation program: the run control, the model
// tables read for the load preparation and the load tables of the case being
// prepared. One PrepState lives for the whole run and every step works on it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "prep/tables.h"

namespace prep {

// Not-given marker of a record field.
inline constexpr float kNotGiven = -10101.0f;
// Component factor of a pre-combination component already merged as text.
inline constexpr float kMergedComponent = -123456.0f;
// Capacity of every load entry list when config.ini cannot be read.
inline constexpr std::int16_t kDefaultMaxLoadEntries = 5000;
// The value of pi the load formulas use (ten significant digits).
inline constexpr double kPrepPi = 3.141592654;

// The model as far as the load preparation needs it (read by ReadModelFiles).
// Per-label tables run from 0 to the count; index 0 is not a label.
struct ModelTables {
    std::string HeaderName;  // .XSZ line 2
    std::string ModelTitle;  // .XSZ line 3
    std::string UnitText;    // .XSZ line 4, read and not used
    float RestCount = 0;     // .XSZ line 7, value 4

    Tab1<std::int16_t> NodeDefined;   // per node: 0 = label not in use
    Tab1<float> NodeX, NodeY, NodeZ;  // per node: its point
    // The restraints (.XYZ after the nodes): a restrained node and the codes
    // of its six freedoms Tx..Rz, a code of 1 or more holding the freedom.
    struct Restraint {
        std::int16_t Node = 0;
        std::array<std::int16_t, 6> Codes{};
    };
    std::vector<Restraint> Restraints;

    // Per element (labels 1..ElementCount).
    Tab1<std::int16_t> ElemNode1, ElemNode2;  // resolved end nodes (a rigid link: node 1 twice)
    Tab1<std::int16_t> ElemOwnNode1;        // node 1 as the element gives it, before a rigid link resolves it
    Tab1<std::int16_t> ElemGeom;            // geometric code; -1 a rigid link
    Tab1<std::int16_t> ElemMat;             // material code
    Tab1<std::int16_t> ReleaseZ, ReleaseY;  // 0 none, 1 end 1, 2 end 2, 3 both
    Tab1<std::int16_t> ElemTaper;           // end-2 geometric code of a tapered member (>= 0), 0 none
    Tab1<std::int16_t> ElemPipeFlag;        // non-zero: the element has a pipe-parameter record
    Tab1<std::int16_t> BeamType;            // 1 beam, 2 and 3 pipe bends, 15 cable, ...
    Tab1<std::int16_t> ElemType;            // type code; 30 or more: element with a node list
    Tab1<std::int16_t> ElemNodeCount;       // nodes of an element of type 30 or more
    Tab2<std::int16_t> ElemNodes;           // (element, 1..10) node list
    // The nodes an element or couple holds in the solver (common::HeldNodes),
    // once the model's files are read.
    std::optional<std::vector<char>> HeldNodes;

    // Per geometric code.
    Tab1<float> GeomArea, GeomIz, GeomOD, GeomWall, GeomDepth;
    // Per material code.
    Tab1<float> MatE, MatDensity, MatNu, MatAlpha;
};

// The load tables of one run-list entry (filled by the record handlers).
// List tables hold entries 1..count (entry 0 is spare); CAP = MaxLoadEntries.
struct CaseTables {
    float AccelX = 0, AccelY = 0, AccelZ = 0;  // ACCEL
    float SumFx = 0, SumFy = 0, SumFz = 0;     // running force totals of the case
    // The lumped masses of the case's nodal-force lines on defined nodes:
    // the totals add their weight under the case's acceleration once every
    // line is read, whatever the order of the NF and ACCEL lines.
    float LumpedMassSum = 0;

    float NodeForceCount = 0;  // NF entries in .~SCF
    float NodeDispCount = 0;   // ND entries in .~SCD

    float PointLoadCount = 0;          // EP
    Tab1<std::int16_t> PointLoadElem;  // (0..CAP)
    Tab1<std::int16_t> PointLoadCode;  // (0..CAP)
    Tab1<float> PointLoadDist;         // (0..CAP) position along the element
    Tab2<float> PointLoadValue;        // (0..CAP, 0..6) six components
    // The line of each EP and ED entry (PrepState::CaseLine), for a refusal
    // of a place off the element.
    std::vector<std::string> PointLoadLine, DistLoadLine;

    float DistLoadCount = 0;                 // ED
    Tab1<float> DistLoadElem;                // (0..CAP) element, held as a real
    Tab1<std::int16_t> DistLoadCode;         // (0..CAP)
    Tab1<float> DistLoadStart, DistLoadEnd;  // (0..CAP)
    // (0..CAP) intensities: start X, end X, start Y, end Y, start Z, end Z.
    Tab1<float> DistLoadV1, DistLoadV2, DistLoadV3, DistLoadV4, DistLoadV5, DistLoadV6;

    // UDL: (element, 0..5) X, Y, Z intensities per unit length, 0..2 of the
    // lines of code 1 (as given), 3..5 of the lines of code 3 (projected):
    // each line keeps its own code. Held as reals so that fractional
    // intensities (0.4) keep their value.
    Tab2<float> ElemUDL;
    std::int16_t DistLoadsPresent = 0;  // 1 once a UDL or PUDL record was stored

    // TEPR, ESTR and the pressure end force, per element (0..EC).
    Tab1<float> ElemTemp, ElemPressIn, ElemTempOpp, ElemPressOut, ElemStrain, ElemPressForce;
    // 1 where a record gives the element a temperature (0 degrees is one): an
    // element no record gives one stands at the ambient.
    Tab1<std::int16_t> ElemTempGiven;
    // 1 where an ESTR line gives the element an initial strain (0 is one):
    // the solver, which knows the run's options, judges whether it acts.
    Tab1<std::int16_t> ElemStrainGiven;
    // The share of ElemStrain that no end load carries (section 9 of the
    // prepared file): the ESTR records, and with RunOption5 the temperature
    // and pressure strains of the elements that get no axial end loads.
    Tab1<float> ElemStrainUnloaded;

    std::int16_t ElemForceCount = 0;   // SEFO
    Tab1<std::int16_t> ElemForceElem;  // (0..CAP)
    Tab1<float> ElemForceValue;        // (0..CAP)

    // PUDL: (0..GC, 0..5) X, Y, Z per unit length as given (0..2) and per
    // unit projected length (3..5), each line in the column of its own
    // direction and kind (common::PropUDLColumn).
    Tab2<float> PropUDL;
    Tab1<float> PropTemp, PropPressIn, PropPressOut;  // PTEMP, PPRESS (-1..GC)
    Tab1<std::int16_t> PropTempGiven;                 // 1 where a PTEMP line gives one (-1..GC)

    std::int16_t NodeTempCount = 0;   // NT
    Tab1<std::int16_t> NodeTempNode;  // (0..CAP)
    Tab1<float> NodeTempValue;        // (0..CAP)

    std::int16_t FacePressCount = 0;                                // FP
    Tab1<std::int16_t> FacePressElem, FacePressFace, FacePressDir;  // (0..CAP)
    Tab2<float> FacePressValue;                                     // (0..CAP, 0..4)

    std::int32_t CDispCount = 0;     // CDISP
    Tab1<std::int32_t> CDispCouple;  // (0..CAP)
    Tab2<float> CDispValue;          // (0..CAP, 0..1): direction code, displacement

    std::int32_t CFactCount = 0;    // CFACT
    Tab2<std::int32_t> CFactValue;  // (0..CAP, 0..1): couple, setting value
};

// Why a record of a case file was dropped.
// Refused: a field that is no number, a label with a fraction, an unknown
// record; a case with a refused record is not prepared.
// NotApplied: a record a wave-load or motion case does not apply (such a case
// takes its loads from the files made for it outside the system).
// CannotAct: a record read whose load no part of the run applies (its cause
// says why).
enum class DropReason { LabelOutOfRange, TooManyFields, ListFull, BadValue, Refused, NotApplied, CannotAct };

// One dropped record, for the report in the model's log.
struct DroppedRecord {
    int LineNumber = 0;
    DropReason Reason = DropReason::BadValue;
    std::string Text;
    std::string Cause;  // of a refused record: the file, the field and why
};

struct PrepState {
    // ---- run control --------------------------------------------------------
    std::string UserFolder;     // per-user setting Files1
    std::string ProgramFolder;  // per-user setting Files2 (read, not used further)
    std::string ModelPath;      // model folder and name without extension
    std::string ModelName;      // from the name file, then the model header
    std::string ScratchBase;    // base of the scratch files .~SCF, .~SCD, .~SCDW
    std::int16_t MaxLoadEntries = kDefaultMaxLoadEntries;
    float ElementCount = 0, CoupleCount = 0, NodeCount = 0;  // .XSZ line 7
    float GeomCount = 0, MatCount = 0;                       // .XSZ line 8
    std::int32_t CouplePropCount = 0;
    double Pi = kPrepPi;
    std::int16_t BatchMode = 0;  // 1 when the command line does not begin with "M"
    std::string CaseSpec;        // the case designator, later the run-list path
    std::int16_t RunOption2 = 0, RunOption3 = 0, RunOption4 = 0, RunOption5 = 0;
    std::int16_t NestedComb = 0;   // "CP": the combination names combinations
    std::int16_t PreCombMode = 0;  // "P" and "CP"
    std::string RunTitle;
    std::vector<std::int16_t> EntryCase;  // 0..EntryCount
    std::int16_t EntryCount = 0;
    std::vector<std::int16_t> ComponentCase;  // 0..ComponentCount
    std::vector<float> ComponentFactor;       // 0..ComponentCount
    std::int16_t ComponentCount = 0;
    int CurrentComponent = 1;  // the component being handled (for the error report)
    std::string CaseText;      // number of the case being prepared, no blanks
    std::string CaseFilePath;  // the .L file to read next
    std::string CombText;      // pre-combination: the combination while a component is merged
    float LoadFactor = 1.0f;
    std::string RunListPath;  // the path ANAL.CNT names as the run list
    // The run's control file: <model>.CNT for a model named on the command
    // line (each model's run has its own), else ANAL.CNT of the user folder.
    std::string RunControlFile;

    // ---- case reading -----------------------------------------------------------
    std::array<float, 21> RecordFields{};  // 0..20; -10101 = not given
    std::string LoadDesc;                  // last LDESC text (at most 55 characters)
    bool LoadDescRead = false;             // an LDESC record was read for this entry
    std::string StdCaseRef;                // last SCASE text of the case being read
    float AmbientTemp = 0;                 // ambient temperature of this entry
    // The case file being read (ReadLoadCase): its own ambient, and the
    // elements, property codes and nodes its lines have given a temperature
    // or a prescribed displacement so far, and the temperature each node it
    // gives one starts from (common::LoadCombiningTable).
    bool CaseReading = false;
    float CaseAmbient = 0;
    std::vector<char> CaseElemTempGiven, CasePropTempGiven, CaseNodeDispGiven;
    std::map<int, float> CaseNodeTempStart;
    // The nodes of the shells and solids (common::FiniteElementNodes), found
    // once for the case being read (FiniteNodeMask).
    std::optional<std::vector<char>> CaseFiniteNodes;
    // The line being read, as a refusal names it: "<file> line <n>: <text>".
    std::string CaseLine;
    std::string Misfit;  // why the current line's element cannot take its record (common::ElementMisfit)
    std::vector<DroppedRecord> Dropped;  // records dropped while the current file was read
    std::string ScfPending, ScdPending;  // entries for .~SCF and .~SCD not yet appended

    // ---- preparation --------------------------------------------------------------
    std::int16_t PipeTablesPresent = 0;  // 1 once the model's .XPM was found
    float ScdwCount = 0;                 // prescribed displacements kept in .~SCDW

    ModelTables model;
    CaseTables loads;

    // Whole-number counts of the model header (Single values rounded).
    int EC() const;
    int NC() const;
    int GC() const;
    int MC() const;
    int CC() const;
};

// Sizes every model and load table from the counts of the model header and
// MaxLoadEntries (step 6 of the start-up). Negative counts throw IndexError.
void AllocateTables(PrepState& s);

// ClearCaseTables: empties the load tables before a run-list entry is read, so
// that the components of the entry add up alone; also starts the entry with no
// ambient temperature and no description.
void ClearCaseTables(PrepState& s);

// The elements 1..EC an ESTR line of the case gives an initial strain, in
// ascending order: line 5 of the case's .# file, which the solver reads.
std::vector<int> StrainElements(const PrepState& s);

}  // namespace prep
