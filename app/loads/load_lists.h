// The load lists of the case in memory as the list windows show them, and the
// element load entry windows' side of them: one line per entry, the page of
// twelve lines under the scroll bar, the counter under the list, the sort by
// label, the removal of a chosen entry, and the values the entry windows hand
// over to the appliers or write into an entry under edit. Nothing here talks
// to the user or draws; the windows and the editing driver do.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/loads/load_entries.h"

namespace model {
class ModelStore;
}

namespace loads {

// ---- the lists -------------------------------------------------------------------------

// The load lists: nodal forces, nodal temperatures, element point loads,
// distributed (and uniform) loads, the thermal and pressure rows of the
// elements, the face pressures of the solids and the prescribed
// displacements.
enum class LoadListKind : std::uint8_t {
    NodeForce,
    NodeTemp,
    PointLoad,
    DistLoad,
    ElemThermal,
    FacePress,
    NodeDisp
};

inline constexpr LoadListKind kLoadListKinds[] = {
    LoadListKind::NodeForce,   LoadListKind::NodeTemp,  LoadListKind::PointLoad, LoadListKind::DistLoad,
    LoadListKind::ElemThermal, LoadListKind::FacePress, LoadListKind::NodeDisp};

// "frmNLList", "frmNTList", "frmPTLIST", "frmEDLIST", "frmPRList", "frmFEPreLst", "frmFXList".
const char* ListFormName(LoadListKind kind);
std::optional<LoadListKind> ListKindOfForm(std::string_view form);
// The window's caption ("Nodal Load List" ...).
const char* ListCaption(LoadListKind kind);
// The column heads over the lines, each over its column.
std::string ListHeader(LoadListKind kind);
// Whether the list's items are nodes (else elements).
bool ListOfNodes(LoadListKind kind);

// Lines on one page of every paged list.
inline constexpr int kListPage = 12;
// The scroll bar of a list of `count` entries: it runs from 1 to Max, a page
// shows LargeChange lines. Max is count - 11 with pages of 12; a list that
// fits on one page (count - 11 below 1) has Max and LargeChange both the
// count.
struct ListPaging {
    int Max = 0;
    int LargeChange = 0;
};
ListPaging ListPages(int count);

// The count the list's counter and its empty check use: the entries of the
// four entry lists, ElemTempCount for the thermal rows.
int ListCount(const model::ModelStore& store, LoadListKind kind);
// The number of lines the list can show: the entries of an entry list, the
// elements holding thermal or pressure loading for the thermal rows.
int ListLength(const model::ModelStore& store, LoadListKind kind);
// The elements 1..ElementCount holding thermal or pressure loading, in order.
std::vector<int> ThermalListElements(const model::ModelStore& store);

// The counter under the list: " 12 Nodal Loads" ...; afterCommand gives the
// texts written after a command where they differ from those of the opening.
std::string ListCounter(LoadListKind kind, int count, bool afterCommand);

// Whether item `label` (a node or an element) shows in the active view.
using ItemVisible = bool (*)(const model::ModelStore& store, int label);
bool NodeShown(const model::ModelStore& store, int label);
bool ElemShown(const model::ModelStore& store, int label);

// The line of the entry at `position` of an entry list, or of element
// `position` for the thermal rows: the label padded to 6, then the value
// columns (a face pressure: the element padded to 7, then face-direction,
// together padded to 13). An entry whose label is below 1 gives an empty line; with
// visibleOnly an item not shown in the active view gives its bare label.
std::string ListLine(const model::ModelStore& store, LoadListKind kind, int position, bool visibleOnly);

// The lines a page shows from position `first` (the scroll value): at most
// `rows`, never past the list's length. For the thermal rows the positions
// count the elements holding loading.
std::vector<std::string> ListPage(const model::ModelStore& store, LoadListKind kind, int first, int rows,
                                  bool visibleOnly);

// Whether a line of a single-item list belongs to `label`: its first five
// characters hold the label, a whole number as the field reader reads one.
bool LineOfItem(std::string_view line, int label);
// The element of a thermal list line (the whole number of its first 6
// characters), or 0 when they hold no label.
int ThermalLineElement(std::string_view line);

// Orders the entries of an entry list by label, ascending, every field with
// its entry (the comb sort of the restraint table: entries of one label keep
// the order the sort gives them). Nothing for the thermal rows. True when
// an entry moved; false when the list stood in that order already.
bool SortLoadList(model::ModelStore& store, LoadListKind kind);

// Removes the entry at `position` (for the thermal rows clears the element's
// row; ElemTempCount falls only when it held loading). False when there was
// nothing to remove.
bool RemoveListEntry(model::ModelStore& store, LoadListKind kind, int position);

// ---- the element load entry windows ------------------------------------------------------------

// The four element load entry windows: point loads, distributed loads,
// uniform loads and the thermal and pressure row.
enum class ElemLoadKind : std::uint8_t { Point, Dist, Uniform, Thermal };

// Their real fields: 7, 8, 3 and 4.
int ElemLoadFieldCount(ElemLoadKind kind);

// The hand-over of the fields (as the window holds them, field i at [i]) and
// the chosen option (0 "Global", 1 "Local", 2 "Projected Global"; not used
// for the thermal row) into the values the appliers read:
//   point:   1..6 the components, 7 the distance, 8 1 global or 2 local
//   dist:    1..6 the intensities, 7 a, 8 b, 9 the load system 1..3
//   uniform: 1 = 2 wx, 3 = 4 wy, 5 = 6 wz, 7 = 8 = 0, 9 the load system
//   thermal: field i at i + 1 (temperature, Pi, opposite temperature, Po)
EntryReals ElemLoadReals(ElemLoadKind kind, const std::vector<float>& fields, int option);

// The fields of stored entry `entry` (for the thermal row: of element
// `entry`) in field order, and the option it holds. Nothing when it is not
// an entry.
struct ElemLoadFields {
    int element = 0;
    std::vector<float> values;
    int option = 0;
};
std::optional<ElemLoadFields> StoredElemLoad(const model::ModelStore& store, ElemLoadKind kind, int entry);

// What writing an entry under edit did.
enum class EditStatus : std::uint8_t {
    Written,
    NoEntry,         // k is not an entry of the list (or not an element for the thermal row)
    NotLineElement,  // the label typed is no line element 1..ElementCount: the entry stays
    Unchanged,       // written as it stood: nothing changed, nothing to mark
    Refused,         // the values lie where every reader refuses them: the entry stays, the user told why
};
// "Element 5 is not a line element: the load stays on element 3".
std::string NotLineElementMessage(int typed, int kept);

// Entry k of the point or distributed loads (point, dist and uniform kinds)
// takes the element and the values handed over; a point load outside the
// element moves to mid-span (with its message), distributed distances are
// fitted to it or refused (FitDistLoadLimits). For the thermal row, row k
// takes the four values whatever the apply switches hold, and ElemTempCount
// is counted again.
EditStatus WriteElemLoad(LoadContext& ctx, ElemLoadKind kind, int k, int element, const EntryReals& reals);

// The text of a real field after it is left: "#####0.0##" up to an absolute
// value of 10000, "0.000E-00" above (12000 is "1.200E04", 3 is "3.0").
std::string RealFieldText(float value);

// "<->" mirrors a member load about the middle of the member's clear span
// of `length`, on which a place d measured from node 1 lies at d + `shift`
// (MemberSpanOf): d' = L - 2 shift - d.
// On a point load d' is written with at most four decimals (|d - L| without
// a shift).
std::string ReversedPointDistance(float distance, float length, float shift = 0);
// On a distributed load a' = d'(b) when b is not 0 (else b), b' = d'(a) when
// a is not 0 (else a): an end of 0 stands for the clear end. Each is written
// with "###0.0###".
std::array<std::string, 2> ReversedDistDistances(float a, float b, float length, float shift = 0);

}  // namespace loads
