// The entries of the load lists of the case in memory, one node or element
// at a time: adding, replacing, deleting and finding nodal forces, prescribed
// displacements, nodal temperatures, point and distributed loads, face
// pressures and the thermal and pressure row of an element, their copies by
// label increment, and the load share pick list. Nothing here draws or talks
// to the user: each routine says what it did and which entry is new, and the
// caller draws that entry and tells the user once per operation.
//
// Values come as the dialogs hand them over (DialogReals, indices 0..10):
//   nodal force       1..7  Fx Fy Fz Mx My Mz mass
//   displacement      1..6  Tx Ty Tz Rx Ry Rz
//   temperature       1     temperature
//   point load        1..6  components, 7 distance, 8 axis code
//   distributed load  1..6  wx-a wx-b wy-a wy-b wz-a wz-b, 7 a, 8 b, 9 load system
//   thermal row       1 temperature, 2 internal pressure, 3 opposite-surface
//                     temperature, 4 external pressure
//   face pressure     0 face, 1..4 corner pressures, 5 direction
//   distributed face  0 face, 1 coordinate s, 2 pressure at s, 3 coordinate e,
//   pressure          4 pressure at e, 5 direction, 6 axis (1 X, 2 Y, 3 Z)
// Whole numbers handed over as reals are rounded half to even.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/load_session.h"

namespace model {
class ModelStore;
}

namespace loads {

using EntryReals = std::array<float, 11>;

enum class LoadList : std::uint8_t {
    NodeForce,
    NodeDisp,
    NodeTemp,
    PointLoad,
    DistLoad,
    FacePress,
    PickList
};

// The number of entries list `list` can hold (0 while no lists are dimensioned).
int ListCapacity(const model::ModelStore& store, LoadList list);
// "The list of nodal forces is full (20 entries): nothing more was added", and
// the same for every list.
std::string ListFullMessage(const model::ModelStore& store, LoadList list);
// "Element 7 has no face 9: no pressure was added".
std::string NoFaceMessage(int element, int face);
// The question before a load is added to item `itemName` ("Node 7") that
// already holds `held` loads of its kind: Yes adds another beside them, No
// adds nothing (the load there is changed through List/Edit).
std::string AddBesideHeldQuestion(const std::string& itemName, int held);

enum class EntryStatus : std::uint8_t {
    None,      // nothing to do: not an item of the right kind, no corner in range
    Added,     // a new entry at the end of the list
    Replaced,  // the item's entry took the new values in place
    Full,      // the list is full: nothing added, the count kept
    NoFace,    // the element has no face of that number: nothing added
    Refused,   // the load lies where every reader refuses it: nothing added, the user told why
    Declined,  // the user declined to add it beside the loads the item holds: nothing added
};

// What one add did: the entry to draw (the element label for the thermal
// row), 0 when there is none.
struct EntryOutcome {
    EntryStatus status = EntryStatus::None;
    int entry = 0;
};

// ---- nodes ---------------------------------------------------------------------

// A force is appended for every define; a node holds at most one prescribed
// displacement and one temperature, replaced in place (also with a full
// list). Nothing for a node that is not defined.
EntryOutcome AddNodeForce(model::ModelStore& store, int node, const EntryReals& reals);
EntryOutcome AddNodeDisp(model::ModelStore& store, int node, const EntryReals& reals);
EntryOutcome AddNodeTemp(model::ModelStore& store, int node, const EntryReals& reals);

// The entries of list `list` on node or element `label`: how many, the first
// and the last index (0 when none).
struct EntryScan {
    int count = 0, first = 0, last = 0;
};
EntryScan ScanEntries(const model::ModelStore& store, LoadList list, int label);

// What a delete did: the entries found on the item, and whether one was
// removed. With several entries on a picked item nothing is removed, for the
// user to choose from the list.
struct DeleteOutcome {
    int count = 0;
    bool removed = false;
};
// Removes the last-added force of the node; `pick` keeps a node with several.
DeleteOutcome DeleteNodeForce(model::ModelStore& store, int node, bool pick);
// Remove the node's displacement or temperature.
DeleteOutcome DeleteNodeDisp(model::ModelStore& store, int node);
DeleteOutcome DeleteNodeTemp(model::ModelStore& store, int node);

// ---- elements --------------------------------------------------------------------

// Point and distributed loads on line elements (first and second node
// differ) only. A point load beyond the element moves to mid-span with its
// message; a distributed load's distances are fitted to the element, or
// the load is refused with its message and nothing added
// (FitDistLoadLimits).
EntryOutcome AddPointLoad(LoadContext& ctx, int element, const EntryReals& reals);
// `addBeside`, when given, is asked once the piece is judged to be stored (a
// refused one asks nothing): false adds nothing (Declined).
EntryOutcome AddDistLoad(LoadContext& ctx, int element, const EntryReals& reals,
                         const std::function<bool()>& addBeside = {});
// Face pressures on finite elements (type 30 up) only. The distributed one
// interpolates linearly along axis reals[6] of the face nodes' own
// coordinates between (s, ps) and (e, pe), either way round; a corner
// outside the range gets 0. Nothing when no corner lies in the range, or when
// a face node after the fourth does (an entry holds four corners).
EntryOutcome AddFacePressure(model::ModelStore& store, int element, const EntryReals& reals);
EntryOutcome AddDistFacePressure(model::ModelStore& store, int element, const EntryReals& reals);
// Face pressure entry k (1..FacePressCount) takes `element`, the face
// reals[0], the pressures reals[1..4] and the direction reals[5]. False when
// it held them already, to the bit: nothing new is stored.
bool EditFacePressure(model::ModelStore& store, int k, int element, const EntryReals& reals);
// What a user must be told of the pressures reals[1..4] of a face entry
// before they are taken, or an empty text: a point left at 0 takes the
// pressure of point 1 (as every reader of a case takes it), so a pressure
// typed at several points with one of them 0 is not the one solved. A
// uniform pressure (P1 alone) needs no word.
std::string FacePressureZeroNote(const EntryReals& reals);

// Whether the element can carry member loads (point, distributed and
// thermal): a line element 1..ElementCount whose two nodes differ, not a
// rigid link.
bool CarriesMemberLoads(const model::ModelStore& store, int element);
// A rigid link carries no member loads, in every reader of a case.
bool IsRigidLink(const model::ModelStore& store, int element);
// The element's type as the solver's element library takes it (a list
// element's type, else its line element type: 2 and 3 are pipe bends).
int LibraryTypeOf(const model::ModelStore& store, int element);
// Why the element cannot take a record of `keyword` (EP, ED, UDL, TEPR, ESTR), as
// every reader of a case names it ("Element 5 is a finite element (type 50):
// TEPR loads line elements only"), or an empty text where the table gives
// no reason (it can, or it is no element).
std::string MemberLoadMisfit(const model::ModelStore& store, int element, std::string_view keyword);
// Whether the element can carry face pressures: a finite element (type 30
// up) 1..ElementCount.
bool CarriesFacePressure(const model::ModelStore& store, int element);
// Whether the element has a thermal and pressure row (1..ElementCount).
bool HasElemThermalRow(const model::ModelStore& store, int element);
// Whether the element holds thermal or pressure loading (any of its four values not 0).
bool HoldsElemLoading(const model::ModelStore& store, int element);
// Whether a line of the case gives the element a temperature (which may be
// 0 degrees), and marking it so.
bool ElemTempGiven(const model::ModelStore& store, int element);
void MarkElemTempGiven(model::ModelStore& store, int element, bool given);
// The same for a geometric code's temperature (PTEMP).
bool PropTempGiven(const model::ModelStore& store, int code);
void MarkPropTempGiven(model::ModelStore& store, int code, bool given);
// Whether a line of the case gives a property code the load `which` (a PUDL
// column 0..5, or kPropPressGiven for its pressures), 0 included, and
// marking it so: such a load is written as a line, whatever its value.
inline constexpr int kPropPressGiven = 6;
bool PropLoadGiven(const model::ModelStore& store, int code, int which);
void MarkPropLoadGiven(model::ModelStore& store, int code, int which, bool given = true);
// ElemTempCount = the number of elements holding thermal or pressure loading.
void RecountElemTemp(model::ModelStore& store);
// The thermal row of a line element: thermalApply[1] 1 sets the temperatures,
// [0] 1 the pressures. The outcome names the element when it holds loading
// afterwards. ElemTempCount is counted again.
EntryOutcome SetElemThermal(model::ModelStore& store, int element, const EntryReals& reals,
                            const std::array<std::int16_t, 2>& thermalApply);
// Clears the element's four values; true when it held loading.
bool ClearElemThermal(model::ModelStore& store, int element);

// Remove the last-added entry of the element; `pick` keeps an element with several.
DeleteOutcome DeletePointLoad(model::ModelStore& store, int element, bool pick);
DeleteOutcome DeleteDistLoad(model::ModelStore& store, int element, bool pick);
DeleteOutcome DeleteFacePressure(model::ModelStore& store, int element, bool pick);

// Whether distributed load `entry` is partial or varying: a piece that does
// not cover the clear span as the readers place it, or an intensity that
// differs between its ends.
bool DistLoadPartialOrVarying(const model::ModelStore& store, int entry);

// Removes entry k of a list: the later entries move down one place with
// every field and the count falls by 1. False when k is not an entry.
bool RemoveNodeForce(model::ModelStore& store, int k);
bool RemoveNodeDisp(model::ModelStore& store, int k);
bool RemoveNodeTemp(model::ModelStore& store, int k);
bool RemovePointLoad(model::ModelStore& store, int k);
bool RemoveDistLoad(model::ModelStore& store, int k);
bool RemoveFacePressure(model::ModelStore& store, int k);

// ---- faces by node group -----------------------------------------------------------

// The faces scanned for face loads by node group: 6 for an 8-node solid
// (type above 69), 1 for a shell or plate (types 50 to 69: faces 1 and 2 are
// both the whole surface), 3 for 3 or 6 nodes, otherwise 4.
int GroupFaceCount(const model::ModelStore& store, int element);
// Every face of a finite element whose nodes all lie in node group `group`
// (nothing for group 0 or below) takes the face pressure (useDistribution 0)
// or the distributed face pressure of `reals`, with reals[0] its face.
std::vector<EntryOutcome> ApplyFaceLoadsByGroup(model::ModelStore& store, int group, EntryReals reals,
                                                int useDistribution);

// ---- copies by label increment --------------------------------------------------------

// What a copy did: the entries to draw (for the thermal copy the target
// element), and whether it ended at a full list.
struct CopyOutcome {
    std::vector<int> entries;
    bool full = false;
    int refused = 0;  // entries not copied, each lying where every reader refuses it (the user told why)
};
// Each copies the entries that list held on `source` when the call began to
// the label source + increment; nothing when that label is below 1 or above
// the highest label. A displacement or temperature copied onto a node that
// has one replaces it; a copied point load is checked against the target's
// length, the distances of a distributed load fitted to it or the entry
// refused (FitDistLoadLimits).
CopyOutcome CopyNodeForces(model::ModelStore& store, int source, int increment);
CopyOutcome CopyNodeDisps(model::ModelStore& store, int source, int increment);
CopyOutcome CopyNodeTemps(model::ModelStore& store, int source, int increment);
CopyOutcome CopyPointLoads(LoadContext& ctx, int source, int increment);
CopyOutcome CopyDistLoads(LoadContext& ctx, int source, int increment);
CopyOutcome CopyFacePressures(model::ModelStore& store, int source, int increment);
// Every value of the source's thermal row that is not 0 goes to the target;
// ElemTempCount is counted again.
CopyOutcome CopyElemThermal(model::ModelStore& store, int source, int increment);

// ---- load share pick list ---------------------------------------------------------------

enum class PickStatus : std::uint8_t { Stored, Full, Skipped };
// A defined node joins the pick list.
PickStatus AddToPickList(model::ModelStore& store, int node);
// A line element joins it and adds its length, between its offset ends when
// it has end offsets.
PickStatus AddElementToPickList(model::ModelStore& store, int element);

}  // namespace loads
