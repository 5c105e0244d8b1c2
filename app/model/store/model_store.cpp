/*
 * Holds the model's data arrays and the code that sizes, resets, copies and compares them.
 * Capacities come first: they are stored, then InitModelStore turns them into array bounds, zeroes
 * the counters and drops the load lists. The load, result and member design tables are sized from
 * the counters instead, so they are allocated once the model has been read. Copying, restoring and
 * comparing all run through two visitor templates that name the members in one fixed order, and a
 * saved value is matched to its member by its place in that order alone. A member added to the
 * store therefore has to be added to its visitor too, or a restore leaves it as it is.
 */
#include "app/model/store/model_store.h"

#include <algorithm>
#include <any>
#include <concepts>
#include <type_traits>

#include "common/load_case_lines.h"
#include "common/text.h"

namespace model {

namespace {

// Upper bound of the node arrays for a node capacity: the slots beyond it
// serve the scratch points of the drawing routines.
int NodeArrayTop(std::int16_t maxNodes)
{
    // Widened to int before the addition. The largest raised capacity, 32755, gives 32755 + 12 =
    // 32767, the highest int16 label.
    return int(maxNodes) + kNodeScratchSlots;
}

// Adds in int and clamps before narrowing, so the sum cannot wrap. A configured 15000 gives 15012;
// 32760 gives 32772, which is cut to 32755; a value below -12 gives 0.
std::int16_t RaisedNodeCapacity(std::int16_t configured)
{
    const int raised = int(configured) + kNodeCapacityRaise;
    return std::int16_t(std::clamp(raised, 0, int(kMaxRaisedNodes)));
}

}  // namespace

ModelStore::ModelStore(const Capacities& caps)
{
    SetCapacities(caps);
}

// Changes the limits but resizes nothing. Until InitModelStore runs again the arrays keep their
// old bounds, so a label within the new limits may still lie outside an array. ConfigMaxNodes
// keeps the unraised value, from which later raises start.
void ModelStore::SetCapacities(const Capacities& caps)
{
    MaxLoadEntries = caps.MaxLoadEntries;
    MaxElems = caps.MaxElems;
    ConfigMaxNodes = caps.MaxNodes;
    MaxNodes = RaisedNodeCapacity(ConfigMaxNodes);
    MaxProps = caps.MaxProps;
    MaxCouples = caps.MaxCouples;
    MaxNamedSets = caps.MaxNamedSets;
}

std::int16_t ModelStore::RestraintCapacity() const
{
    // Halves as a double so that the half survives until CInt rounds it to even: 15012 gives 7506,
    // 15013 gives 7506.5 and so 7506, 15015 gives 7507.5 and so 7508.
    return common::CInt(double(MaxNodes) / 2.0);
}

// The order matters in three places: MaxNodes is raised before the array bounds are taken from it,
// DrawOrder is filled after it has been sized, and the colour scheme hook runs last, when the
// defaults and arrays are in place. Whatever the store held of a previous model in these members
// is lost, so a caller who may need it back takes CopyDefinition and CopyLoadCase first.
void ModelStore::InitModelStore()
{
    // The raise is taken from the configured value every time, so repeated
    // initialisations in one run keep the same node capacity.
    MaxNodes = RaisedNodeCapacity(ConfigMaxNodes);
    // The groups of a model about to be read are those it brings.
    GroupsModified = 0;

    view.EntityLabelFlags[1] = 1;
    view.AnimSign = -1;

    ModelTitle = "Model";
    ModelUnits = "S.I.";
    InchUnits = 0;
    ModelBy = "User";
    // A reference and description the user never gave stay blank: they
    // print in the title block and fill the save dialog's boxes.
    ModelRef.clear();
    ModelDesc.clear();
    MatLibName = "Material";

    ElementCount = 0;
    CoupleCount = 0;
    NodeCount = 0;
    RestCount = 0;
    GeomCount = 0;
    MatCount = 0;
    CouplePropCount = 0;
    IntConstCount = 0;
    RealConstCount = 0;
    input.CmdInputX = input.CmdInputY = input.CmdInputZ = 0;
    input.NodeRelativeMode = 0;
    input.NodeInputX = input.NodeInputY = input.NodeInputZ = 0;

    // Numbers are always written with a decimal point, whatever the locale.
    input.DecimalComma = common::UserNumbersUseDecimalComma() ? 1 : 0;

    view.ETableNumber = 2;
    view.PanShift = 2;
    view.RotateShift = 0;
    view.IsoAngleH = -1.0471f;
    view.IsoAngleV = 1.22174f;
    view.CurSavedView = -1;
    view.AutoPrintScrolling = 0;
    view.ContourFilled = 1;
    view.ViewUpdateSwitch = 0;

    input.ActFEType = 50;
    input.ActFEVal2 = 0;
    input.ActFENodes = 4;
    input.InsertBendMode = 1;
    input.InsertBendRadius = 0;
    input.ActCsys = 0;
    input.ActN3 = 0;
    input.ActRot = 0;
    input.ActGeom = 1;
    input.ActMat = 1;
    input.ActTaper = 0;
    input.ActRelZ = 0;
    input.ActRelY = 0;
    input.ActCon = 0;
    input.ActType = 0;
    input.ActF13 = 0;

    // The snap step is the user's setting, not the model's: it is kept.
    input.GridSize = 0.25f;
    view.LabelUnitDivisor = 1000000;
    view.ColourByGeomCode[0] = 1;
    view.ArrowSizePct = 100;
    view.RotateStep = 3.75f;
    for (int i = 1; i <= 3; ++i) {
        view.RotMatrix(i, i) = 1;
        input.ScaleFactors[i] = 1;
    }
    view.SolidFill = 0;
    view.BeamSolidView = 0;
    view.PerspectiveOn = 0;
    view.FocalDistance = 0;

    // Every system starts undefined with zero parameters; the three global
    // systems are always defined.
    CoordSysTable.Resize(0, 20, 0, 9);
    for (int n = 0; n <= 2; ++n) {
        // For the global systems the label is also the kind code of column 0, so 0, 1 and 2 become
        // cartesian, cylindrical and spherical. Column 9 marks them as defined; rows 3 to 20 keep
        // the zero there.
        CoordSysTable(n, 0) = float(n);
        CoordSysTable(n, 9) = 1;
    }

    view.ContourAutoScale = 1;
    view.DiagramAutoScale = 1;
    view.ResultEngUnits = 1;
    view.LoadEngUnits = 1;
    input.SelectMode = 1;
    // An empty std::function throws when called, so the test lets the store be initialised without
    // a main window.
    if (hooks.SetSelectModeOption) {
        hooks.SetSelectModeOption(1);
    }

    // The bounds are kept as int because some are added together below; the sum of two int16
    // capacities can pass 32767.
    const int nodeTop = NodeArrayTop(MaxNodes);
    const int restTop = RestraintCapacity();
    const int elemTop = MaxElems;
    const int coupleTop = MaxCouples;
    const int propTop = MaxProps;

    ElemNode1.Resize(0, elemTop);
    ElemNode2.Resize(0, elemTop);
    ElemNode3.Resize(0, elemTop);
    NodeDefined.Resize(0, nodeTop);
    ElemNodes.Resize(0, 10, 0, elemTop);
    ElemType.Resize(0, elemTop);
    BeamType.Resize(0, elemTop);
    ElemNodeCount.Resize(0, elemTop);
    ElemDepth.Resize(0, elemTop);
    DrawOrder.Resize(0, elemTop);
    NodeGroup.Resize(0, nodeTop);
    ElemGroup.Resize(0, elemTop);
    // Couples follow the elements in this one array, couple c at ElementCount + c. In the fullest
    // model, ElementCount = MaxElems and c = MaxCouples, the index lands exactly on the last slot.
    ElemOffsetCode.Resize(0, elemTop + coupleTop);
    ElemGeom.Resize(0, elemTop);
    ElemMat.Resize(0, elemTop);
    ElemRot.Resize(0, elemTop);
    ElemTaper.Resize(0, elemTop);
    ElemBendRadius.Resize(0, elemTop);
    ElemF14.Resize(0, elemTop);
    ElemRelY.Resize(0, elemTop);
    ElemRelZ.Resize(0, elemTop);
    ElemVisible.Resize(0, elemTop);
    ElemCleared.Resize(0, elemTop);
    NodeVisible.Resize(0, nodeTop);
    CoupleVisible.Resize(0, coupleTop);
    NodeX.Resize(0, nodeTop);
    NodeY.Resize(0, nodeTop);
    NodeZ.Resize(0, nodeTop);
    RestCodes.Resize(0, 6, 0, restTop);
    RestNode.Resize(0, restTop);
    NodeLocal.Resize(0, 3, 0, nodeTop);
    NodeCsys.Resize(0, nodeTop);
    CoupleNode1.Resize(0, coupleTop);
    CoupleNode2.Resize(0, coupleTop);
    CoupleF1.Resize(0, coupleTop);
    CoupleF2.Resize(0, coupleTop);
    CoupleProp.Resize(0, coupleTop);
    CoupleRot.Resize(0, coupleTop);
    // Sized by the element capacity as the group tables have always been, but
    // never short of a couple label when the couple capacity is the larger.
    CoupleGroup.Resize(0, std::max(elemTop, coupleTop));

    GeomKind.Resize(-1, propTop);
    GeomDesig.Resize(-1, propTop);
    GeomType.Resize(0, propTop);
    GeomShape.Resize(0, propTop);
    GeomSectionPair.Resize(0, 1, 0, propTop);
    // The tables in such a list share one type and one set of bounds, so a new property table of
    // that kind needs its pointer here to be dimensioned at all.
    for (Array1<float>* a :
         {&GeomOD, &GeomWall, &GeomArea, &GeomIy, &GeomIz, &GeomJ, &GeomShearAreaY, &GeomShearAreaZ,
          &GeomStressModY, &GeomStressModZ, &GeomTorsionMod, &GeomTorsionStressMod}) {
        a->Resize(0, propTop);
    }
    GeomStressPtY.Resize(0, 4, 0, propTop);
    GeomStressPtZ.Resize(0, 4, 0, propTop);
    for (Array1<float>* a : {&MatE, &MatG, &MatNu, &MatDensity, &MatAlpha, &MatYield, &MatUltimate}) {
        a->Resize(0, propTop);
    }
    MatName.Resize(0, propTop);
    StabFlag.Resize(0, propTop);
    StabCode.Resize(0, propTop);
    StabStiff.Resize(0, 6, 0, propTop);
    IntConstTab.Resize(0, 6, 0, propTop);
    RealConstTab.Resize(0, 6, 0, propTop);
    RealConstTab2.Resize(0, 6, 0, propTop);

    ExtDataBuffer.Resize(0, 14);
    ElemCosX.Resize(0, elemTop);
    ElemCosY.Resize(0, elemTop);
    ElemCosZ.Resize(0, elemTop);
    ElemLength.Resize(0, elemTop);
    ElemCon.Resize(0, elemTop);
    CoupleCosX.Resize(0, coupleTop);
    CoupleCosY.Resize(0, coupleTop);
    CoupleCosZ.Resize(0, coupleTop);
    ElemHasPipeParams.Resize(0, elemTop);
    // PipeParamMark is dimensioned by its users only.
    for (Array1<std::int16_t>* a : {&NodeMark, &ElemMark, &OffsetMark, &CoupleMark, &MatMark, &GeomMark,
                                    &CouplePropMark, &IntConstMark, &RealConstMark}) {
        // Two slots are a placeholder: code that marks by label must resize the array to its own
        // range first.
        a->Resize(0, 1);
    }
    ElemColour.Resize(0, elemTop);
    GeomColour.Resize(0, propTop);
    GroupColour.Resize(0, elemTop);

    // With a property capacity of 0 the array ends at slot 0, and writing slot 1 would be out of
    // bounds.
    if (propTop >= 1) {
        MatName[1] = "        ";
    }
    PiValue = 3.1415927f;
    PipeTablesPresent = 0;
    view.CurResults = 1;

    // From here no load list has any slots and LoadListCapacity is 0; AllocLoadTables must run
    // before a load case is read or entered.
    EraseLoadTables();

    CombCases.Resize(0, 1);
    CombFactors.Resize(0, 1);

    // Items are drawn in label order until something sorts them. The cast cannot overflow, since
    // elemTop comes from an int16 capacity.
    for (int i = 1; i <= elemTop; ++i) {
        DrawOrder[i] = std::int16_t(i);
    }

    if (hooks.SetColourScheme) {
        hooks.SetColourScheme(view.WhiteBackground, 1);
    }
}

// The per-element, per-node and per-code lists take their size from the counters at this moment,
// so the model's counters must be final before the call. An element added afterwards has no slot
// in these lists until they are dimensioned again, which empties them.
void ModelStore::AllocLoadTables()
{
    LoadListCapacity = MaxLoadEntries;
    LoadCaseText = "-1";
    const int entries = LoadListCapacity;
    const int elems = ElementCount;
    const int nodes = NodeCount;
    const int geoms = GeomCount;

    NodeDispNode.Resize(0, entries);
    NodeDispValue.Resize(0, 6, 0, entries);
    ElemPressIn.Resize(0, elems);
    ElemTempOpp.Resize(0, elems);
    ElemTemp.Resize(0, elems);
    ElemTempGiven.Resize(0, elems);
    ElemPressOut.Resize(0, elems);
    ElemStrain.Resize(0, elems);
    ElemForce.Resize(0, elems);
    ElemStrainGiven.Resize(0, elems);
    ElemForceGiven.Resize(0, elems);
    NodeForceValue.Resize(0, 7, 0, entries);
    NodeForceNode.Resize(0, entries);
    PickList.Resize(0, entries);
    DistLoadValue.Resize(0, 6, 0, entries);
    DistLoadElem.Resize(0, entries);
    DistLoadStartEnd.Resize(0, 2, 0, entries);
    DistLoadCode.Resize(0, entries);
    PointLoadComp.Resize(0, 6, 0, entries);
    PointLoadCode.Resize(0, entries);
    PointLoadDist.Resize(0, entries);
    PointLoadElems.Resize(0, entries);
    FacePressElem.Resize(0, entries);
    FacePressFace.Resize(0, entries);
    FacePressDir.Resize(0, entries);
    FacePressValue.Resize(0, 4, 0, entries);
    NodeTempNode.Resize(0, nodes);
    NodeTempValue.Resize(0, nodes);
    // Bounds are inclusive, so the upper one is the column count less one: six columns run 0..5.
    PropUDL.Resize(0, common::kPropUDLColumns - 1, 0, geoms);
    PropTemp.Resize(0, geoms);
    PropTempGiven.Resize(0, geoms);
    PropLoadGiven.Resize(0, geoms);
    PropPressIn.Resize(0, geoms);
    PropPressOut.Resize(0, geoms);
    CDispNode.Resize(0, entries);
    CDispValue.Resize(0, 1, 0, entries);
    CFactValue.Resize(0, 1, 0, entries);

    LoadLabelLetters.Resize(1, 7);
    const char* letters[] = {"x", "y", "z", "x", "y", "z", "n"};
    for (int i = 1; i <= 7; ++i) {
        // The table counts from 1 and the C array from 0, hence the shift: slot 1 takes
        // letters[0], x, and slot 7 takes letters[6], n.
        LoadLabelLetters[i] = letters[i - 1];
    }
}

// Leaves the store with no case in hand: the lists have no slots, the case number is -1 and the
// text is "-1". The kept lines go as well, so that lines of one case cannot be written into the
// next. AmbientTemp keeps its value; AllocPipeTables with mode 0 is what sets it to 0.
void ModelStore::EraseLoadTables()
{
    for (Array1<std::int16_t>* a :
         {&NodeDispNode, &NodeForceNode, &PickList, &DistLoadElem, &DistLoadCode, &PointLoadElems,
          &PointLoadCode, &FacePressElem, &FacePressFace, &FacePressDir, &CDispNode, &NodeTempNode,
          &ElemTempGiven, &PropTempGiven, &ElemStrainGiven, &ElemForceGiven, &PropLoadGiven}) {
        a->Clear();
    }
    for (Array1<float>* a :
         {&PointLoadDist, &ElemTemp, &ElemPressIn, &ElemPressOut, &ElemTempOpp, &ElemStrain, &ElemForce,
          &NodeTempValue, &PropTemp, &PropPressIn, &PropPressOut}) {
        a->Clear();
    }
    for (Array2<float>* a : {&NodeDispValue, &NodeForceValue, &DistLoadValue, &DistLoadStartEnd,
                             &PointLoadComp, &FacePressValue, &CDispValue, &CFactValue, &PropUDL}) {
        a->Clear();
    }

    StdCaseRef.clear();
    EntityLabelTitle.clear();
    LoadDesc.clear();
    KeptLoadLines.clear();
    LoadCaseText = "-1";
    LoadCaseNo = -1;
    LoadListCapacity = 0;
    NodeForceCount = 0;
    PointLoadCount = 0;
    DistLoadCount = 0;
    NodeDispCount = 0;
    ElemTempCount = 0;
    NodeTempCount = 0;
    FacePressCount = 0;
    HPlotItemCount = 0;
    PickListCount = 0;
    PickListLength = 0;
    CFactCount = 0;
    AccelX = AccelY = AccelZ = 0;
    AmbientGiven = 0;
}

// Self is deduced as const for a copy and as non-const for a restore, so one member list serves
// both and the two cannot drift apart. Members are grouped by type because a braced list of
// pointers needs a single type. A load list added to AllocLoadTables and EraseLoadTables belongs
// here as well.
template <class Self, class F>
void ModelStore::VisitLoadCase(Self& s, F&& f)
{
    for (auto* a : {&s.NodeDispNode, &s.NodeForceNode, &s.PickList, &s.DistLoadElem, &s.DistLoadCode,
                    &s.PointLoadElems, &s.PointLoadCode, &s.FacePressElem, &s.FacePressFace, &s.FacePressDir,
                    &s.CDispNode, &s.NodeTempNode, &s.ElemTempGiven, &s.PropTempGiven, &s.ElemStrainGiven,
                    &s.ElemForceGiven, &s.PropLoadGiven}) {
        f(*a);
    }
    for (auto* a :
         {&s.PointLoadDist, &s.ElemTemp, &s.ElemPressIn, &s.ElemPressOut, &s.ElemTempOpp, &s.ElemStrain,
          &s.ElemForce, &s.NodeTempValue, &s.PropTemp, &s.PropPressIn, &s.PropPressOut}) {
        f(*a);
    }
    for (auto* a : {&s.NodeDispValue, &s.NodeForceValue, &s.DistLoadValue, &s.DistLoadStartEnd,
                    &s.PointLoadComp, &s.FacePressValue, &s.CDispValue, &s.CFactValue, &s.PropUDL}) {
        f(*a);
    }
    for (auto* v : {&s.LoadCaseNo, &s.LoadListCapacity, &s.NodeForceCount, &s.PointLoadCount,
                    &s.DistLoadCount, &s.NodeDispCount, &s.ElemTempCount, &s.NodeTempCount, &s.FacePressCount,
                    &s.HPlotItemCount, &s.PickListCount, &s.CFactCount, &s.AmbientGiven}) {
        f(*v);
    }
    // AmbientTemp is visited by VisitDefinition too, as are SaveDate and SaveTime below. When a
    // definition and a load case copied at different moments are both restored, the later restore
    // decides these values.
    for (auto* v : {&s.PickListLength, &s.AccelX, &s.AccelY, &s.AccelZ, &s.AmbientTemp}) {
        f(*v);
    }
    for (auto* t :
         {&s.LoadCaseText, &s.LoadDesc, &s.StdCaseRef, &s.EntityLabelTitle, &s.SaveDate, &s.SaveTime}) {
        f(*t);
    }
    f(s.KeptLoadLines);
}

namespace {

// Joins several lambdas into one callable by inheriting their call operators; overload resolution
// then picks the lambda that fits the type of the member visited.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace

// Each value is appended to the vector of its type, so its index there is its rank among the
// members of that type: Counts[0] is LoadCaseNo and Counts[1] is LoadListCapacity.
LoadCaseCopy ModelStore::CopyLoadCase() const
{
    LoadCaseCopy c;
    VisitLoadCase(*this, Overloaded{[&](const Array1<std::int16_t>& a) { c.Shorts.push_back(a); },
                                    [&](const Array1<float>& a) { c.Singles.push_back(a); },
                                    [&](const Array2<float>& a) { c.Grids.push_back(a); },
                                    [&](const std::int16_t& v) { c.Counts.push_back(v); },
                                    [&](const float& v) { c.Reals.push_back(v); },
                                    [&](const std::string& t) { c.Texts.push_back(t); },
                                    [&](const std::vector<std::string>& l) { c.KeptLines = l; }});
    return c;
}

// Takes the copy by value and moves the lists out of it; a caller who wants to restore the same
// copy again passes it without std::move. One cursor per type retraces the order in which
// CopyLoadCase appended. The checked at() makes an empty copy throw std::out_of_range at the first
// list, before anything in the store has changed.
void ModelStore::RestoreLoadCase(LoadCaseCopy c)
{
    std::size_t shorts = 0, singles = 0, grids = 0, counts = 0, reals = 0, texts = 0;
    VisitLoadCase(*this, Overloaded{[&](Array1<std::int16_t>& a) { a = std::move(c.Shorts.at(shorts++)); },
                                    [&](Array1<float>& a) { a = std::move(c.Singles.at(singles++)); },
                                    [&](Array2<float>& a) { a = std::move(c.Grids.at(grids++)); },
                                    [&](std::int16_t& v) { v = c.Counts.at(counts++); },
                                    [&](float& v) { v = c.Reals.at(reals++); },
                                    [&](std::string& t) { t = std::move(c.Texts.at(texts++)); },
                                    [&](std::vector<std::string>& l) { l = std::move(c.KeptLines); }});
}

template <class Self, class F>
void ModelStore::VisitDefinition(Self& s, F&& f)
{
    // The comma fold calls f strictly from left to right, which makes the position of a member in
    // the calls below a dependable key to its saved value.
    const auto each = [&f](auto&... member) { (f(member), ...); };
    each(s.ModelName, s.ModelTitle, s.ModelUnits, s.ModelBy, s.ModelRef, s.ModelDesc, s.InchUnits,
         s.KeepMdlLayout, s.SaveDate, s.SaveTime, s.MatLibName, s.ModelModified, s.GroupsModified);
    each(s.ElementCount, s.CoupleCount, s.NodeCount, s.RestCount, s.GeomCount, s.MatCount, s.CouplePropCount,
         s.IntConstCount, s.RealConstCount);
    each(s.NodeX, s.NodeY, s.NodeZ, s.NodeDefined, s.NodeCsys, s.NodeLocal, s.NodeGroup, s.NodeVisible);
    each(s.RestNode, s.RestCodes);
    each(s.ElemNode1, s.ElemNode2, s.ElemNode3, s.ElemType, s.BeamType, s.ElemNodeCount, s.ElemNodes,
         s.ElemGeom, s.ElemMat, s.ElemRot, s.ElemRelY, s.ElemRelZ, s.ElemTaper, s.ElemCon, s.ElemBendRadius,
         s.ElemF14, s.ElemHasPipeParams, s.ElemGroup, s.ElemCosX, s.ElemCosY, s.ElemCosZ, s.ElemLength,
         s.ElemDepth, s.DrawOrder, s.ElemVisible, s.ElemCleared, s.ElemColour, s.ElemOffsetCode);
    each(s.CoupleNode1, s.CoupleNode2, s.CoupleProp, s.CoupleF1, s.CoupleF2, s.CoupleRot, s.CoupleCosX,
         s.CoupleCosY, s.CoupleCosZ, s.CoupleGroup, s.CoupleVisible);
    each(s.GeomKind, s.GeomDesig, s.GeomType, s.GeomShape, s.GeomSectionPair, s.GeomOD, s.GeomWall,
         s.GeomArea, s.GeomIy, s.GeomIz, s.GeomJ, s.GeomShearAreaY, s.GeomShearAreaZ, s.GeomStressModY,
         s.GeomStressModZ, s.GeomTorsionMod, s.GeomTorsionStressMod, s.GeomStressPtY, s.GeomStressPtZ,
         s.GeomColour);
    each(s.MatE, s.MatG, s.MatNu, s.MatDensity, s.MatAlpha, s.MatYield, s.MatUltimate, s.MatName);
    each(s.StabFlag, s.StabCode, s.StabStiff, s.IntConstTab, s.RealConstTab, s.RealConstTab2);
    each(s.CoordSysTable, s.GroupColour);
    each(s.GeomExt1, s.GeomExt2, s.GeomExt3, s.GeomExt4, s.GeomExt5, s.GeomExt6, s.GeomExt7, s.MatExt1,
         s.MatExt2, s.MatExt3, s.MatExt4, s.MatTempTab, s.MatTempTab2, s.MatTempTab3, s.MatTempTab4,
         s.MatTempBufT, s.MatTempBufAlpha, s.MatTempBufE, s.MatTempBufAllow, s.AmbientTemp,
         s.PipeTablesPresent);
    each(s.OffsetRecord, s.PipeParams, s.input);
}

DefinitionCopy ModelStore::CopyDefinition() const
{
    DefinitionCopy c;
    // std::any stores a copy under the member's exact type, so members of unrelated types fit in
    // one vector. Each must be copyable, which is why open files cannot simply be added to the
    // visitor.
    VisitDefinition(*this, [&c](const auto& member) { c.Members.emplace_back(member); });
    return c;
}

void ModelStore::RestoreDefinition(DefinitionCopy c)
{
    std::size_t next = 0;
    VisitDefinition(*this, [&c, &next](auto& member) {
        // The cast demands exactly the type that was stored: a wrong type throws std::bad_any_cast
        // and a short copy std::out_of_range. Members visited before the throw have already been
        // replaced, so pass a complete copy from CopyDefinition.
        member = std::any_cast<std::decay_t<decltype(member)>>(std::move(c.Members.at(next++)));
    });
}

namespace {

// Serves types that have their own equality. The two overloads below are more specialised and so
// win for Array2 and for vectors.
template <class T>
requires std::equality_comparable<T>
bool SameValues(const T& a, const T& b)
{
    return a == b;
}

template <class T>
bool SameValues(const Array2<T>& a, const Array2<T>& b)
{
    // Unequal bounds already mean a difference, and the test keeps the loops from indexing b
    // outside its range. Two tables with the same values but different capacities therefore count
    // as different.
    if (a.Lo1() != b.Lo1() || a.Hi1() != b.Hi1() || a.Lo2() != b.Lo2() || a.Hi2() != b.Hi2()) {
        return false;
    }
    for (int j = a.Lo2(); j <= a.Hi2(); ++j) {
        for (int i = a.Lo1(); i <= a.Hi1(); ++i) {
            // A NaN is not equal even to itself, so a table that holds one is reported as changed.
            if (!(a(i, j) == b(i, j))) {
                return false;
            }
        }
    }
    return true;
}

template <class T>
bool SameValues(const std::vector<T>& a, const std::vector<T>& b)
{
    // The sizes are tested first because std::equal with three iterators reads as many items from
    // b as a holds. Items go through SameValues again, which lets a vector of Array2 be compared.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const T& x, const T& y) { return SameValues(x, y); });
}

}  // namespace

bool ModelStore::HoldsCopies(const DefinitionCopy& definition, const LoadCaseCopy& loadCase) const
{
    // Members left out of the comparison are known by address, held as void pointers because their
    // types differ. A member added here must still be visited by VisitDefinition, since it keeps
    // its place in the copy.
    const void* const aside[] = {&ModelModified, &GroupsModified, &SaveDate,     &SaveTime,    &NodeGroup,
                                 &ElemGroup,     &CoupleGroup,    &GroupColour,  &NodeVisible, &ElemVisible,
                                 &CoupleVisible, &DrawOrder,      &OffsetRecord, &PipeParams,  &input};
    // A copy that was never taken has no members and matches nothing.
    bool same = definition.Members.size() > 0;
    std::size_t next = 0;
    VisitDefinition(*this, [&](const auto& member) {
        using T = std::decay_t<decltype(member)>;
        // Past the end of the copy an empty any stands in, so the cast below yields null and the
        // answer becomes false instead of an index out of range.
        const std::any& kept = next < definition.Members.size() ? definition.Members[next] : std::any{};
        // Advanced before the early return, so that a skipped member still uses up its place.
        // Otherwise the members after it would be compared with the wrong saved values and the
        // final count would not agree.
        ++next;
        if (!same || std::find(std::begin(aside), std::end(aside), &member) != std::end(aside)) {
            return;
        }
        // The pointer form of any_cast returns null for another type instead of throwing.
        const T* held = std::any_cast<T>(&kept);
        // The test is made at compile time because the visitor instantiates this body for every
        // member type, including records that may have no equality and are set aside at run time.
        if constexpr (requires { SameValues(member, member); }) {
            same = held != nullptr && SameValues(member, *held);
        } else {
            same = false;  // a member this cannot compare is never taken as the same
        }
    });
    // The count also catches a copy with more members than the visitor names. Leaving here spares
    // the full copy of the load case below.
    if (!same || next != definition.Members.size()) {
        return false;
    }
    // Taking a fresh copy puts the current lists in the same order as the saved ones, so vectors
    // can be compared place by place.
    const LoadCaseCopy now = CopyLoadCase();
    return SameValues(now.Shorts, loadCase.Shorts) && SameValues(now.Singles, loadCase.Singles) &&
           SameValues(now.Grids, loadCase.Grids) && now.Counts == loadCase.Counts &&
           SameValues(now.Reals, loadCase.Reals) && now.Texts == loadCase.Texts &&
           now.KeptLines == loadCase.KeptLines;
}

void ModelStore::AllocResultTables()
{
    StationBendY.Resize(0, 21, 0, 4);
    StationBendZ.Resize(0, 21, 0, 4);
    StationCombined.Resize(0, 21, 0, 4);
    for (Array1<float>* a : {&StationTorsion, &StationAxial, &StationShearY, &StationShearZ, &StationMaxPoint,
                             &StationPos, &StationHoop}) {
        a->Resize(0, 21);
    }
    CaseEntryTitle.Resize(0, 1);
    CaseEntryName.Resize(0, 1);
    CaseEntryCase.Resize(0, 1);
    PrescDispNodes.Resize(0, 1);
    ReactionNodes.Resize(0, 1);
    // Three lists of the load case are replaced here, so its point and distributed loads are gone.
    // Copy the case first if it is still needed, and run AllocLoadTables before entries are stored
    // again.
    PointLoadComp.Resize(0, 6, 0, 0);
    PointLoadElems.Resize(0, 1);
    DistLoadElem.Resize(0, 1);
    ETableValues.Resize(0, 1, 0, ElementCount);
}

// Also releases tables that AllocResultTables does not size. The small forms of PointLoadComp,
// PointLoadElems and DistLoadElem stay; EraseLoadTables releases those.
void ModelStore::EraseResultTables()
{
    StationBendY.Clear();
    StationBendZ.Clear();
    StationCombined.Clear();
    for (Array1<float>* a : {&StationTorsion, &StationAxial, &StationShearY, &StationShearZ, &StationMaxPoint,
                             &StationPos, &StationHoop, &UnityRatio, &UnityRatioEnd2}) {
        a->Clear();
    }
    CaseEntryTitle.Clear();
    CaseEntryName.Clear();
    CaseEntryCase.Clear();
    PrescDispNodes.Clear();
    ReactionNodes.Clear();
    ETableValues.Clear();
    FeRecordOffset.Clear();
    URCase.Clear();
    view.ResultsShown = 0;
}

// Sized by the current ElementCount, so it runs after the model is read and again when elements
// are added; a repeat call starts from fresh arrays and drops the values entered. InitModelStore
// leaves these arrays alone, so those of a previous model stay until they are erased or
// dimensioned again.
void ModelStore::AllocDesignArrays()
{
    const int elems = ElementCount;
    for (Array1<float>* a : {&MemEffLx, &MemEffLy, &MemLlb, &MemKx, &MemKy}) {
        a->Resize(0, elems);
    }
    MemberDesignFlag.Resize(0, elems);
    JointCanFlag.Resize(0, elems);
    JointCanData.Resize(0, 4, 0, elems);
}

void ModelStore::EraseDesignArrays()
{
    for (Array1<float>* a : {&MemEffLx, &MemEffLy, &MemLlb, &MemKx, &MemKy}) {
        a->Clear();
    }
    MemberDesignFlag.Clear();
    JointCanFlag.Clear();
    JointCanData.Clear();
}

// The two pointer lists are shared by both branches, so a table added to one of them is both
// dimensioned and released. The four edit buffers are outside them and keep their slots on
// release.
void ModelStore::AllocPipeTables(std::int16_t mode)
{
    Array1<float>* perCode[] = {&GeomExt1, &GeomExt2, &GeomExt3, &GeomExt4, &GeomExt5, &GeomExt6,
                                &GeomExt7, &MatExt1,  &MatExt2,  &MatExt3,  &MatExt4};
    Array2<float>* tempTables[] = {&MatTempTab, &MatTempTab2, &MatTempTab3, &MatTempTab4};
    if (mode != 0) {
        for (Array1<float>* a : perCode) {
            a->Clear();
        }
        for (Array2<float>* a : tempTables) {
            a->Clear();
        }
        return;
    }
    for (Array1<float>* a : perCode) {
        // Uses the capacity rather than the count of codes in use, so codes defined later already
        // have a slot.
        a->Resize(0, MaxProps);
    }
    for (Array2<float>* a : tempTables) {
        a->Resize(0, 15, 0, MaxProps);
    }
    for (Array1<float>* a : {&MatTempBufT, &MatTempBufAlpha, &MatTempBufE, &MatTempBufAllow}) {
        a->Resize(0, 15);
    }
    AmbientTemp = 0;
    PipeTablesPresent = 1;
}

}  // namespace model
