// The model store: the one in-memory copy of the current model of the main
// program. Every subsystem reads and writes its public members directly; there
// is no accessor layer and no second copy. The program creates one store and
// passes it by reference.
//
// Arrays have inclusive bounds (common::Array1 / Array2) and are indexed by
// label; slot 0 of every label-indexed array exists and holds no item. Two-
// dimensional tables take their indices in the order the names give them:
// ElemNodes(j, e), NodeLocal(k, n), RestCodes(j, r), CoordSysTable(n, j).
// Labels read from a file or typed by a user must be checked against the
// counters and capacities by the caller before they index an array.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/store/capacities.h"
#include "app/model/store/store_records.h"
#include "common/array2.h"
#include "common/file_hold.h"
#include "common/records.h"
#include "common/refused_files.h"

namespace model {

using common::Array1;
using common::Array2;

// How much the node capacity of config.ini is raised by InitModelStore. Stored
// models may hold that many nodes above the configured value.
inline constexpr std::int16_t kNodeCapacityRaise = 12;
// Scratch node slots above the highest node a model may hold: the drawing
// builds outline boxes, arrowheads and bend chords in slots up to
// NodeCount + 11, so the node arrays run to MaxNodes + kNodeScratchSlots.
inline constexpr std::int16_t kNodeScratchSlots = 12;
// Highest raised node capacity: every node slot, scratch slots included, must
// stay addressable by an int16 label.
inline constexpr std::int16_t kMaxRaisedNodes = 32767 - kNodeScratchSlots;

// View, drawing and result-display values that InitModelStore sets to their
// defaults; their subsystems own their meaning.
struct ViewState {
    Array1<std::uint8_t> EntityLabelFlags{0, 6};  // label switches 0..6, 1 = on
    std::int16_t AnimSign = -1;                   // below 0: no deflection animation running
    std::int16_t ETableNumber = 2;                // number of the element table plotted
    std::int16_t PanShift = 2;                    // Shift-key state that pans with the middle button
    std::int16_t RotateShift = 0;                 // Shift-key state that rotates with the middle button
    float IsoAngleH = -1.0471f;                   // iso view horizontal angle, radians
    float IsoAngleV = 1.22174f;                   // iso view vertical angle, radians
    std::int16_t CurSavedView = -1;               // saved view last retrieved, -1 none
    std::int16_t AutoPrintScrolling = 0;          // 1 = every view reached by scrolling is printed
    std::int16_t ContourFilled = 1;               // 1 = filled contours
    std::int16_t ViewUpdateSwitch = 0;            // -1 or 0
    float LabelUnitDivisor = 1000000;             // divisor of result value labels
    Array1<std::int32_t> ColourByGeomCode{0, 1};  // (0) colour by geometric code, (1) black boundary
    float ArrowSizePct = 100;                     // arrow size factor, percent
    float RotateStep = 3.75f;                     // rotation step of the view commands, degrees
    Array2<float> RotMatrix{1, 3, 1, 3};          // model rotation matrix (i, j), rows and columns 1..3
    std::int32_t SolidFill = 0;                   // 1 = element faces drawn filled
    std::int32_t BeamSolidView = 0;               // 1 = line members drawn as 3-D sections
    std::int16_t PerspectiveOn = 0;               // 1 = perspective projection
    float FocalDistance = 0;                      // perspective focal distance, model units
    std::int16_t ContourAutoScale = 1;            // 1 = contours scaled automatically
    std::int16_t DiagramAutoScale = 1;            // 1 = diagram and vector scales fitted automatically
    std::int16_t ResultEngUnits = 1;              // 1 = engineer's units in result labels
    std::int16_t LoadEngUnits = 1;                // 1 = engineer's units for load values
    std::int16_t CurResults = 1;                  // named-set flag by which case lists filter, 0..15
    std::int16_t ResultsShown = 0;                // above 0 while a result plot is shown
    std::int16_t WhiteBackground = 0;             // 1 = white colour scheme, else black
};

// Input context of the definition language and the interactive commands:
// positions, active defaults of new items and the selection method.
struct InputState {
    float CmdInputX = 0, CmdInputY = 0, CmdInputZ = 0;     // current point of the definition language
    std::int16_t NodeRelativeMode = 0;                     // 1 = node input relative to the last node
    float NodeInputX = 0, NodeInputY = 0, NodeInputZ = 0;  // last node position entered or queried
    // Numbers are written and read with a decimal point whatever the user's
    // locale, so the decimal-comma flag stays 0.
    std::int16_t DecimalComma = 0;
    float SnapSetting = 1E-05f;             // snap step, model units
    float GridSize = 0.25f;                 // grid spacing, model units
    Array1<float> ScaleFactors{1, 3};       // per-axis scale of the node translation, 1..3
    std::int16_t SelectMode = 1;            // selection method: 1 pick .. 6 all
    std::int16_t InsertBendMode = 1;        // elements made by bend insertion: 0 beams, 1 type 2, 2 type 3
    float InsertBendRadius = 0;             // the bend insertion's radius, model units (0 none yet)
    std::int16_t ActFEType = 50;            // type of new node-list elements (30..71)
    float ActFEVal2 = 0;                    // their "Offset" value
    std::int16_t ActFENodes = 4;            // their node count, 1..10
    std::int16_t ActFENodeVal = 0;          // their "SOpt" value; InitModelStore keeps it
    std::int16_t ActCsys = 0;               // active coordinate system 0..20
    std::int16_t ActN3 = 0;                 // third node of new line elements
    float ActRot = 0;                       // rotation of new line elements, degrees
    std::int16_t ActGeom = 1, ActMat = 1;   // property codes of new elements
    std::int16_t ActCoupleCsys = 1;         // coordinate system of new couples
    std::int16_t ActTaper = 0;              // taper code of new line elements
    std::int16_t ActRelZ = 0, ActRelY = 0;  // release codes of new line elements
    std::int16_t ActCon = 0;                // constant-set reference of new elements
    std::int16_t ActType = 0;               // line element type of new elements
    float ActF13 = 0;                       // bend radius of new line elements
};

// The kinds of item a label names.
enum class LabelKind : std::uint8_t { Node, Element, Couple };

// An item as it stood: what makes it that item (its coordinates, its type
// and nodes), so that an item given back is told from one that took the
// label since. Empty for a label outside the arrays; {0} for a free label.
using ItemPrint = std::vector<float>;

// Calls from InitModelStore into the main window; empty in the core, set by
// the main program.
struct StoreHooks {
    // A label is about to be taken away from the item `before` describes
    // (label_removal.h): the main program holds the edit for the save,
    // which carries or names what refers to the label.
    std::function<void(LabelKind kind, std::int16_t label, const ItemPrint& before)> LabelRemoved;
    // Rebuilds the colour scheme: scheme 1 white, else black; device 1 screen, 2 printer.
    std::function<void(std::int16_t scheme, std::int16_t device)> SetColourScheme;
    // Sets the selection-method option of the main window (1 = "Visual").
    std::function<void(std::int16_t index)> SetSelectModeOption;
};

// The load lists and scalars of the case in hand, as ModelStore::CopyLoadCase
// took them.
struct LoadCaseCopy {
    std::vector<Array1<std::int16_t>> Shorts;
    std::vector<Array1<float>> Singles;
    std::vector<Array2<float>> Grids;
    std::vector<std::int16_t> Counts;
    std::vector<float> Reals;
    std::vector<std::string> Texts;
    std::vector<std::string> KeptLines;
};

// The model's definition as ModelStore::CopyDefinition took it, one value a
// member.
struct DefinitionCopy {
    std::vector<std::any> Members;
};

class ModelStore {
public:
    // The capacities are taken; the arrays stay empty until InitModelStore.
    explicit ModelStore(const Capacities& caps = Capacities{});

    // ---- operations ------------------------------------------------------

    // Takes the capacities of config.ini. MaxNodes becomes the raised node
    // capacity at once; the arrays are re-dimensioned by the next InitModelStore.
    void SetCapacities(const Capacities& caps);

    // Sets every default and dimensions the model arrays from the capacities,
    // all zeroed. The node capacity is raised by kNodeCapacityRaise from the
    // configured value at every call (it does not grow from call to call), at
    // most to kMaxRaisedNodes. Does not touch ModelPath, ModelName, ModelDir,
    // the pipework tables, the result work tables or the member design arrays.
    // Throws std::bad_alloc when memory runs out.
    void InitModelStore();

    // LoadListCapacity = MaxLoadEntries and every load list dimensioned fresh:
    // entry lists 0..LoadListCapacity, per element 0..ElementCount, per node
    // 0..NodeCount, per geometric code 0..GeomCount. Entry counts are kept.
    void AllocLoadTables();
    // Releases every load list and resets the case's texts, counts and accelerations.
    void EraseLoadTables();
    // A copy of the case in hand (every load list, the case's texts, counts
    // and accelerations, the ambient temperature and the save stamps a case's
    // lines set), and the case put back as it was when the copy was taken.
    LoadCaseCopy CopyLoadCase() const;
    void RestoreLoadCase(LoadCaseCopy copy);
    // A copy of the model's definition, what a definition text can change
    // (the header and its flags, the counters, every node, restraint,
    // element, couple, property and coordinate system array, the group
    // colours, the pipework tables, the work records and the active
    // defaults), and the definition put back as it was when the copy was
    // taken. The load case, results, design arrays, marks, view values and
    // the files held open are no part of it.
    DefinitionCopy CopyDefinition() const;
    void RestoreDefinition(DefinitionCopy copy);
    // True when the model's definition and the case in hand are those of
    // the copies, value for value, what a save does not write as the model's
    // data aside: the marks, the save stamp, the groups (they carry their
    // own mark), the view's flags and order, the work records and the active
    // defaults.
    bool HoldsCopies(const DefinitionCopy& definition, const LoadCaseCopy& loadCase) const;
    // Dimensions the result work tables fresh; replaces PointLoadComp (0..6, 0..0),
    // PointLoadElems and DistLoadElem (0..1) with their small result forms.
    void AllocResultTables();
    // Releases the result work tables and FeRecordOffset, UnityRatio,
    // UnityRatioEnd2, URCase; view.ResultsShown = 0.
    void EraseResultTables();
    // Member design arrays 0..ElementCount, fresh.
    void AllocDesignArrays();
    void EraseDesignArrays();
    // mode 0: every pipework table dimensioned fresh, AmbientTemp = 0,
    // PipeTablesPresent = 1. Any other mode: releases the seven geometric and
    // eight material pipework tables; PipeTablesPresent is left as it is.
    void AllocPipeTables(std::int16_t mode);

    // The restraint-table upper bound for the current MaxNodes: MaxNodes / 2
    // rounded half to even (7506 with the default capacity).
    std::int16_t RestraintCapacity() const;

    // ---- capacities (int16, 0..32767) ------------------------------------

    std::int16_t MaxLoadEntries = 0;  // load list entries of a case
    std::int16_t MaxElems = 0;        // element arrays 0..MaxElems
    // The node capacity in use: the configured value raised by 12 (see
    // InitModelStore). Node arrays run 0..MaxNodes + kNodeScratchSlots; a
    // model may have up to MaxNodes nodes.
    std::int16_t MaxNodes = 0;
    std::int16_t MaxProps = 0;      // property tables 0..MaxProps
    std::int16_t MaxCouples = 0;    // couple arrays 0..MaxCouples
    std::int16_t MaxNamedSets = 0;  // named-set indexes 0..MaxNamedSets
    // The node capacity of config.ini before the raise; set by SetCapacities.
    std::int16_t ConfigMaxNodes = 0;
    // Entries of the load lists (0 while none are dimensioned).
    std::int16_t LoadListCapacity = 0;

    // ---- counters (int16; 0 after InitModelStore) ------------------------

    std::int16_t ElementCount = 0;     // highest element label
    std::int16_t CoupleCount = 0;      // highest couple label
    std::int16_t NodeCount = 0;        // highest node label
    std::int16_t RestCount = 0;        // number of restraint entries
    std::int16_t GeomCount = 0;        // highest geometric property code
    std::int16_t MatCount = 0;         // highest material code
    std::int16_t CouplePropCount = 0;  // highest couple property code
    std::int16_t IntConstCount = 0;    // number of integer constant sets
    std::int16_t RealConstCount = 0;   // number of real constant sets

    // ---- model header and flags ------------------------------------------

    std::string ModelPath;   // folder, separator and name, no extension
    std::string ModelName;   // name without folder
    std::string ModelDir;    // folder of the model
    std::string ModelTitle;  // at most 45 characters
    std::string ModelUnits;  // at most 40 characters
    std::string ModelBy, ModelRef, ModelDesc;
    std::int32_t InchUnits = 0;      // 1 US units, 0 SI units
    std::int32_t KeepMdlLayout = 0;  // 1 = definition text keeps the user's record order
    std::string SaveDate, SaveTime;  // of the last save
    std::string MatLibName;          // pipe material library in the per-user folder
    std::int16_t ModelModified = 0;  // 1 = changed since the last save
    // 1 = the groups in force (item groups and colours) changed since the model
    // was read or they were read from or kept in a group set. Groups are kept
    // in their own sets, so a group change never sets ModelModified.
    std::int16_t GroupsModified = 0;
    float PiValue = 3.1415927f;  // pi as the float32 the angle conversions use

    // ---- nodes: 0..MaxNodes + kNodeScratchSlots -----------------------------

    Array1<float> NodeX, NodeY, NodeZ;  // global coordinates, model units
    Array1<std::int16_t> NodeDefined;   // 0 = no node; any other value = the node exists
    Array1<std::int16_t> NodeCsys;      // system of the input coordinates, 0..20
    Array2<float> NodeLocal;            // (k 0..3, n): coordinates in the node's own system
    Array1<std::int16_t> NodeGroup;
    Array1<std::uint8_t> NodeVisible;  // 1 = displayed

    // ---- restraints: 0..RestraintCapacity() ------------------------------

    Array1<std::int16_t> RestNode;   // restrained node
    Array2<std::int16_t> RestCodes;  // (j 0..6, r): dx, dy, dz, rx, ry, rz; 1 or more fixes

    // ---- elements: 0..MaxElems ---------------------------------------------

    Array1<std::int16_t> ElemNode1, ElemNode2;  // end nodes; equal for a node-list element
    Array1<std::int16_t> ElemNode3;             // orientation node, 0 none
    Array1<std::int16_t> ElemType;              // 0 line element; 30..71 node-list element
    Array1<std::int16_t> BeamType;              // line element type (2, 3 bends)
    Array1<std::int16_t> ElemNodeCount;         // nodes of a node-list element, at most 10
    Array2<std::int16_t> ElemNodes;             // (j 0..10, e): node list
    Array1<std::int16_t> ElemGeom, ElemMat;     // property codes
    Array1<float> ElemRot;                      // rotation of the local axes, degrees
    Array1<std::int16_t> ElemRelY, ElemRelZ;    // release codes
    Array1<std::int16_t> ElemTaper;             // geometric code of the other end, 0 none
    Array1<std::int16_t> ElemCon;               // constant-set reference
    Array1<float> ElemBendRadius;               // model units
    Array1<float> ElemF14;                      // real value of the element
    Array1<std::int16_t> ElemHasPipeParams;     // fitting type of its .XEP record, 0 none
    Array1<std::int16_t> ElemGroup;
    Array1<float> ElemCosX, ElemCosY, ElemCosZ;  // direction cosines of the axis
    Array1<float> ElemLength;                    // model units
    Array1<float> ElemDepth;                     // depth for the painter's sort
    Array1<std::int16_t> DrawOrder;              // drawing order; i after InitModelStore
    Array1<std::uint8_t> ElemVisible;            // 1 = displayed
    // 1 = a slot the save cleared (read so from the model files): its line
    // ends at one node name no member. Every element writer resets it, so
    // that a line element written on one node is told from a cleared slot.
    Array1<std::uint8_t> ElemCleared;
    Array1<std::uint8_t> ElemColour;  // colour index for filled drawing
    // 0..MaxElems + MaxCouples: element e at e, couple c at ElementCount + c;
    // 0 none, 1 end 1, 2 end 2, 3 both; negative = temporary mark of the save.
    Array1<std::int16_t> ElemOffsetCode;

    // ---- couples (springs): 0..MaxCouples ----------------------------------

    Array1<std::int16_t> CoupleNode1, CoupleNode2;  // both 0 = no couple
    Array1<std::int16_t> CoupleProp;                // couple property code
    Array1<std::int16_t> CoupleF1, CoupleF2;        // reference element and its system
    Array1<float> CoupleRot;                        // degrees
    Array1<float> CoupleCosX, CoupleCosY, CoupleCosZ;
    Array1<std::int16_t> CoupleGroup;  // 0..max(MaxElems, MaxCouples)
    Array1<std::uint8_t> CoupleVisible;

    // ---- geometric property tables: 0..MaxProps ----------------------------

    Array1<std::string> GeomKind;    // text(3), -1..MaxProps
    Array1<std::int32_t> GeomDesig;  // -1..MaxProps
    Array1<std::int16_t> GeomType;   //
    Array1<std::uint8_t> GeomShape;  // character code of the shape letter
    Array2<float> GeomSectionPair;   // (k 0..1, g)
    Array1<float> GeomOD, GeomWall;  // outside diameter, wall thickness
    Array1<float> GeomArea, GeomIy, GeomIz, GeomJ;
    Array1<float> GeomShearAreaY, GeomShearAreaZ;
    Array1<float> GeomStressModY, GeomStressModZ, GeomTorsionMod, GeomTorsionStressMod;
    Array2<float> GeomStressPtY, GeomStressPtZ;  // (k 0..4, g): the four stress points
    Array1<std::uint8_t> GeomColour;

    // ---- material tables: 0..MaxProps --------------------------------------

    Array1<float> MatE, MatG, MatNu, MatDensity, MatAlpha, MatYield, MatUltimate;
    Array1<std::string> MatName;  // text(8)

    // ---- couple property and constant tables: 0..MaxProps ------------------

    Array1<std::int16_t> StabFlag, StabCode;
    Array2<float> StabStiff;           // (j 0..6, p)
    Array2<std::int16_t> IntConstTab;  // (j 0..6, s)
    Array2<float> RealConstTab;        // (j 0..6, s)
    Array2<float> RealConstTab2;       // (j 0..6, s)

    // ---- coordinate systems ------------------------------------------------

    // (n 0..20, j 0..9): j = 0 kind (0 cartesian, 1 cylindrical, 2 spherical,
    // 3 conical), 1..8 parameters, 9 defined flag. 0..2 global, 6..20 user.
    Array2<float> CoordSysTable{0, 20, 0, 9};

    // ---- mark arrays (0..1 after InitModelStore; users re-dimension) --------

    Array1<std::int16_t> NodeMark, ElemMark, OffsetMark, PipeParamMark, CoupleMark;
    Array1<std::int16_t> MatMark, GeomMark, CouplePropMark, IntConstMark, RealConstMark;

    // ---- scratch -----------------------------------------------------------

    Array1<float> ExtDataBuffer;       // 0..14
    Array1<std::int16_t> CombCases;    // cases of the current combination, 0..1 at first
    Array1<float> CombFactors;         // their factors
    Array1<std::uint8_t> GroupColour;  // colour index per group, 0..MaxElems

    // ---- load lists of the current load case (AllocLoadTables) --------------

    // Entry lists, 0..LoadListCapacity.
    Array1<std::int16_t> NodeDispNode;
    Array2<float> NodeDispValue;  // (j 0..6, i)
    Array1<std::int16_t> NodeForceNode;
    Array2<float> NodeForceValue;  // (j 0..7, i)
    // The load share pick list: labels 1..PickListCount (never more than the
    // list holds) and the summed length of the picked elements, model units.
    Array1<std::int16_t> PickList;
    std::int16_t PickListCount = 0;
    float PickListLength = 0;
    Array1<std::int16_t> DistLoadElem, DistLoadCode;     // DistLoadElem 0..1 after AllocResultTables
    Array2<float> DistLoadValue;                         // (j 0..6, i)
    Array2<float> DistLoadStartEnd;                      // (j 0..2, i)
    Array1<std::int16_t> PointLoadElems, PointLoadCode;  // PointLoadElems 0..1 after AllocResultTables
    Array1<float> PointLoadDist;
    // (j 0..6, i). After AllocResultTables it is the one list (0..6, 0..0):
    // the result readers use PointLoadComp(j, 0).
    Array2<float> PointLoadComp;
    Array1<std::int16_t> FacePressElem, FacePressFace, FacePressDir;
    Array2<float> FacePressValue;  // (j 0..4, i)
    Array1<std::int16_t> CDispNode;
    Array2<float> CDispValue, CFactValue;  // (j 0..1, i)
    // Per element, 0..ElementCount.
    Array1<float> ElemTemp, ElemPressIn, ElemPressOut, ElemTempOpp, ElemStrain, ElemForce;
    // 1 where a line of the case gives the element a temperature (0 degrees
    // is one): its TEPR line writes it, and it holds against the ambient. An
    // element without one stands at the ambient.
    Array1<std::int16_t> ElemTempGiven;
    // 1 where a line of the case gives the geometric code a temperature (0
    // degrees is one), as ElemTempGiven for elements.
    Array1<std::int16_t> PropTempGiven;
    // Per geometric code, the loads a line of the case gives it, 0 included:
    // bit k (0..5) for PUDL column k (common::PropUDLColumn), bit 6 for its
    // pressures (PPRESS). The case is written with those lines, so that a
    // line giving a value of 0 is never dropped (loads::PropLoadGiven).
    Array1<std::int16_t> PropLoadGiven;
    // 1 where a line of the case file gives the element an initial strain
    // (ESTR) or force (SEFO), 0 included: the case is written with that line,
    // so that the run judges it as the file gave it.
    Array1<std::int16_t> ElemStrainGiven, ElemForceGiven;
    // Per node, 0..NodeCount.
    Array1<std::int16_t> NodeTempNode;
    Array1<float> NodeTempValue;
    // Per geometric code, 0..GeomCount.
    // (j 0..5, g): uniform loads in X, Y, Z per unit length as given (j 0..2)
    // and per unit projected length (j 3..5), each PUDL line in the column of
    // its own direction and kind (common::PropUDLColumn).
    Array2<float> PropUDL;
    Array1<float> PropTemp, PropPressIn, PropPressOut;
    // The case's scalars.
    std::int16_t LoadCaseNo = -1;     // -1 = no case in memory
    std::string LoadCaseText = "-1";  // "-1" when none
    std::string LoadDesc, StdCaseRef, EntityLabelTitle;
    // Lines of the open case's file that name items the model does not hold:
    // named when the case was read and written back by its save, never lost.
    std::vector<std::string> KeptLoadLines;
    std::int16_t NodeForceCount = 0, PointLoadCount = 0, DistLoadCount = 0, NodeDispCount = 0;
    std::int16_t ElemTempCount = 0, NodeTempCount = 0, FacePressCount = 0;
    std::int16_t HPlotItemCount = 0;  // the CDISP count
    std::int16_t CFactCount = 0;
    float AccelX = 0, AccelY = 0, AccelZ = 0;
    // 1 where a line of the case gives its ambient (AMBT): the case is
    // written with its ambient, whether or not it holds a temperature.
    std::int16_t AmbientGiven = 0;
    Array1<std::string> LoadLabelLetters;  // text(1), 1..7: x y z x y z n

    // ---- result work tables (AllocResultTables) ----------------------------

    Array2<float> StationBendY, StationBendZ, StationCombined;                 // (station 0..21, point 0..4)
    Array1<float> StationTorsion, StationAxial, StationShearY, StationShearZ;  // station 0..21
    Array1<float> StationMaxPoint, StationPos, StationHoop;                    // station 0..21
    Array1<std::string> CaseEntryTitle;  // text(80), 0..1 until the result reader re-dimensions
    Array1<std::string> CaseEntryName;   // text(8)
    Array1<std::string> CaseEntryCase;   // text(10)
    Array1<std::int16_t> PrescDispNodes, ReactionNodes;  // 0..1 until re-dimensioned
    Array2<float> ETableValues;                          // (k 0..1, e 0..ElementCount)
    // Dimensioned by the result readers themselves; released by EraseResultTables.
    Array1<std::int32_t> FeRecordOffset;  // byte offset of each element's results
    Array1<float> UnityRatio, UnityRatioEnd2;
    Array1<std::int16_t> URCase;
    Array1<std::int16_t> URCaseEnd2;  // not released by EraseResultTables

    // ---- member design arrays: 0..ElementCount (AllocDesignArrays) ---------

    Array1<float> MemEffLx, MemEffLy, MemLlb, MemKx, MemKy;
    Array1<std::int16_t> MemberDesignFlag, JointCanFlag;
    Array2<float> JointCanData;  // (k 0..4, e)

    // ---- pipework extension tables (AllocPipeTables) -----------------------

    Array1<float> GeomExt1, GeomExt2, GeomExt3, GeomExt4, GeomExt5, GeomExt6, GeomExt7;  // 0..MaxProps
    Array1<float> MatExt1, MatExt2, MatExt3, MatExt4;                                    // 0..MaxProps
    Array2<float> MatTempTab, MatTempTab2, MatTempTab3, MatTempTab4;           // (t 0..15, m 0..MaxProps)
    Array1<float> MatTempBufT, MatTempBufAlpha, MatTempBufE, MatTempBufAllow;  // edit buffers 0..15
    float AmbientTemp = 0;
    std::int16_t PipeTablesPresent = 0;  // 1 = tables dimensioned or a .XPM awaits reading

    // ---- work records and the files held open while a model is loaded ------

    ElemOffsetRecord OffsetRecord;  // the current offset record
    PipeParamRecord PipeParams;     // the current pipe parameter record
    common::RecordFile OffsetFile;  // .~OF, 30-byte records, open from LockModel on
    // This session's hold on the lock file .~US and the path of its own offset
    // scratch file (model_lock.h); both are set by LockModel.
    common::FileHold LockHold;
    std::filesystem::path OffsetScratch;
    // The model's folder when this program cannot write there (LockModel):
    // the model is open for viewing and its results for reading, and every
    // save, merge and run is refused naming the folder. Empty otherwise.
    std::string ReadOnlyFolder;
    // The model set on disc as this session last read or saved it
    // (SetFingerprint, save_stage.h); empty when it read or saved none.
    std::string SetOnDisc;
    // The definition texts (every spelling of <model>.MDL, with its bytes) as
    // this session last read or saved the model, and the one of them the
    // model was read from: the save keeps those bytes as .MLA and leaves a
    // text written or changed since in place (model_save.h).
    std::vector<std::pair<std::string, std::string>> TextsOnDisc;
    std::string TextReadFrom;
    // The files beside the model whose read this session refused (a results
    // SET, a combination, a group set, the design data): a save that would
    // write one asks first, and one mended since is read again.
    common::RefusedFiles RefusedReads;
    common::RecordFile PipeParamFile;  // .XEP, 24-byte records, while a text is interpreted

    // ---- values of other subsystems that InitModelStore sets ----------------

    ViewState view;
    InputState input;
    StoreHooks hooks;

private:
    // Calls f on each member CopyLoadCase copies, in one order.
    template <class Self, class F>
    static void VisitLoadCase(Self& s, F&& f);
    // The same for CopyDefinition.
    template <class Self, class F>
    static void VisitDefinition(Self& s, F&& f);
};

}  // namespace model
