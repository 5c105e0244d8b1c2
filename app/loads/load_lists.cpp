/*
 * Turns the stored load lists into the fixed-width rows, headings, counters and pages of the list
 * windows, and carries element loads between the store and the fields of an entry window. ListPage
 * calls ListLine, which picks a column builder by kind. Six kinds are entries numbered from 1 and
 * bounded by EntryCount; the thermal kind is held per element, so its position is the element
 * label. An edit goes through ElemLoadReals to WriteElemLoad, which checks its target before
 * storing and tells a real change from none. No state is kept here beyond a constant table:
 * everything is read from and written to the store passed in.
 */
#include "app/loads/load_lists.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/loads/load_interpreter.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/comb_sort.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/load_case_lines.h"
#include "common/text.h"

namespace loads {

using model::ModelStore;

namespace {

// One row of the table below. ListCounter takes `counterAfter` after a command and `counterOpen`
// otherwise; the two differ for point loads.
struct ListRow {
    LoadListKind kind;
    const char* form;
    const char* caption;
    const char* counterOpen;
    const char* counterAfter;
};

// The thermal row has empty counter texts because ListCounter words that count itself. The first
// row also serves as the fallback of ListRowOf, so the table must not be empty.
constexpr ListRow kLists[] = {
    {LoadListKind::NodeForce, "frmNLList", "Nodal Load List", " Nodal Loads", " Nodal Loads"},
    {LoadListKind::NodeTemp, "frmNTList", "Nodal Temperatures - Solid Elements", " Nodal Temperatures",
     " Nodal Temperatures"},
    {LoadListKind::PointLoad, "frmPTLIST", "Element Point Loads", " El Point Loads", " Element Point Loads"},
    {LoadListKind::DistLoad, "frmEDLIST", "Element Distributed Loads", " Dist Element Loads",
     " Dist Element Loads"},
    {LoadListKind::ElemThermal, "frmPRList", "Thermal & Pressure Loading", "", ""},
    {LoadListKind::FacePress, "frmFEPreLst", "Element Edge/Face Pressures", " Element E/F Press Loads",
     " Element E/F Press Loads"},
    {LoadListKind::NodeDisp, "frmFXList", "Prescribed Displacements", " Prescribed Displacements",
     " Prescribed Displacements"},
};

// A linear search by kind. A kind without a row gets the first one, so the reference returned is
// valid for the life of the program.
const ListRow& ListRowOf(LoadListKind kind)
{
    for (const ListRow& r : kLists) {
        if (r.kind == kind) {
            return r;
        }
    }
    return kLists[0];
}

// Pads but never cuts: a text longer than `width` comes back whole and pushes the columns after it
// to the right.
std::string PadRight(std::string text, std::size_t width)
{
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string Column(float v, const char* pattern, int width)
{
    return model::FormatRight(v, pattern, std::int16_t(width));
}

// The entry lists' counts, never beyond what their arrays hold.
int EntryCount(const ModelStore& s, LoadListKind kind)
{
    // std::clamp needs its lower bound not above its upper one, so an upper index below 0 is
    // raised to 0 first, and such a list counts as empty. A negative counter gives 0 as well.
    // Thermal loading has no entries and falls through to 0.
    switch (kind) {
        case LoadListKind::NodeForce:
            return std::clamp<int>(s.NodeForceCount, 0, std::max(s.NodeForceNode.Hi(), 0));
        case LoadListKind::NodeTemp:
            return std::clamp<int>(s.NodeTempCount, 0, std::max(s.NodeTempNode.Hi(), 0));
        case LoadListKind::PointLoad:
            return std::clamp<int>(s.PointLoadCount, 0, std::max(s.PointLoadElems.Hi(), 0));
        case LoadListKind::DistLoad:
            return std::clamp<int>(s.DistLoadCount, 0, std::max(s.DistLoadElem.Hi(), 0));
        case LoadListKind::FacePress:
            return std::clamp<int>(s.FacePressCount, 0, std::max(s.FacePressElem.Hi(), 0));
        case LoadListKind::NodeDisp:
            return std::clamp<int>(s.NodeDispCount, 0, std::max(s.NodeDispNode.Hi(), 0));
        case LoadListKind::ElemThermal:
            break;
    }
    return 0;
}

// The node or element that entry k loads. The index is not checked here: callers keep k from 1 to
// EntryCount. For the thermal kind the position is already the element label and is returned as it
// is.
int EntryLabel(const ModelStore& s, LoadListKind kind, int k)
{
    switch (kind) {
        case LoadListKind::NodeForce:
            return s.NodeForceNode[k];
        case LoadListKind::NodeTemp:
            return s.NodeTempNode[k];
        case LoadListKind::PointLoad:
            return s.PointLoadElems[k];
        case LoadListKind::DistLoad:
            return s.DistLoadElem[k];
        case LoadListKind::FacePress:
            return s.FacePressElem[k];
        case LoadListKind::NodeDisp:
            return s.NodeDispNode[k];
        case LoadListKind::ElemThermal:
            break;
    }
    return k;
}

// Seven values, the last under the heading for the concentrated mass. Fixed form covers 0.001 to
// 10000, so 250 is fixed while 12000, 0.0004 and also 0 itself are scientific.
std::string NodeForceColumns(const ModelStore& s, int k)
{
    std::string out;
    for (int j = 1; j <= 7; ++j) {
        const float v = s.NodeForceValue(j, k);
        const float a = std::fabs(v);
        out += Column(v, a > 10000 || a < 0.001f ? "0.000E-00" : "####0.000", 10);
    }
    return out;
}

// Unlike the nodal forces, 0 stays in fixed form, and large values do too; a value such as 0.0005,
// which three decimals would blur, goes scientific.
std::string NodeTempColumns(const ModelStore& s, int k)
{
    const float v = s.NodeTempValue[k];
    return Column(v, v != 0 && std::fabs(v) < 0.001f ? "0.000E-00" : "####0.000", 10);
}

// The code mark takes 2 places and the distance 9, together the 11 that ListHeader gives to "Cord"
// and "Dist". With the label's 6 and six columns of 10, row and heading are both 77 wide.
std::string PointLoadColumns(const ModelStore& s, int k)
{
    std::string out = s.PointLoadCode[k] == 1 ? " G" : " L";
    out += Column(s.PointLoadDist[k], "####0.000", 9);
    for (int j = 1; j <= 6; ++j) {
        const float v = s.PointLoadComp(j, k);
        out += Column(v, std::fabs(v) > 10000 ? "0.000E-00" : "####0.000", 10);
    }
    return out;
}

std::string DistLoadColumns(const ModelStore& s, int k)
{
    const int code = s.DistLoadCode[k];
    std::string out = code == 1 ? " G" : code == 2 ? " L" : code == 3 ? " P" : "";
    // The piece as every reader places it: a distance of 0 is an end of
    // the member, so one from 2.3 with an end of 0 runs on to the end.
    const DistLoadReach piece = ShownDistLoad(s, k);
    // No length is passed to ShownDistLoad, so on an element without a clear span an end held as 0
    // shows as 0.
    out += Column(piece.start, "####0.0##", 9);
    // " FullSpan" is nine characters, the width of the number it replaces, so the load values stay
    // under their headings.
    out += piece.full ? std::string(" FullSpan") : Column(piece.end, "####0.0##", 9);
    for (int j = 1; j <= 6; ++j) {
        const float v = s.DistLoadValue(j, k);
        out += Column(v, std::fabs(v) > 10000 ? "0.000E-00" : "####0.0##", 10);
    }
    return out;
}

// "####0.000" from 0.001 to 10000, scientific otherwise (so 0 too).
std::string FacePressColumns(const ModelStore& s, int k)
{
    std::string out;
    for (int j = 1; j <= 4; ++j) {
        const float v = s.FacePressValue(j, k);
        const float a = std::fabs(v);
        out += Column(v, a >= 0.001f && a <= 10000 ? "####0.000" : "0.000E-00", 10);
    }
    return out;
}

// Scientific only for small values other than 0, which shows as 0.000; a
// free freedom shows blank, one held at 0 as 0.000.
std::string NodeDispColumns(const ModelStore& s, int k)
{
    std::string out;
    for (int j = 1; j <= 6; ++j) {
        const float held = s.NodeDispValue(j, k);
        if (!common::HoldsFreedom(held)) {
            // Ten blanks fill the column of a free freedom, keeping the later freedoms under their
            // own headings.
            out += std::string(10, ' ');
            continue;
        }
        const float v = common::HeldAt(held);
        out += Column(v, v != 0 && std::fabs(v) < 0.001f ? "0.000E-00" : "####0.000", 10);
    }
    return out;
}

// The columns follow ListHeader: temperature, inner pressure, outer pressure, opposite
// temperature. The entry window's fields use another order, with the opposite temperature before
// the outer pressure, so the two must not be indexed alike.
std::string ThermalColumns(const ModelStore& s, int e)
{
    const char* press = std::fabs(s.ElemPressIn[e]) > 10000 ? "0.000E+00" : "####0.0##";
    return Column(s.ElemTemp[e], "####0.0##", 11) + Column(s.ElemPressIn[e], press, 11) +
           Column(s.ElemPressOut[e], press, 11) + Column(s.ElemTempOpp[e], "####0.0##", 11);
}

// Moves entry `from` of an entry list to position `to` of the copy.
struct EntryCopy {
    // `code` carries the load code of a point or distributed load, or the face number of a face
    // pressure; the other kinds leave it 0.
    std::int16_t label = 0, code = 0;
    // Indexed by the same component number as the store's arrays, slot 0 included. Nodal
    // temperatures have a single value, kept in slot 0.
    std::array<float, 8> values{};
    // What does not fit the components: the distance of a point load, the places 0 to 2 of a
    // distributed load, or the direction of a face pressure.
    std::array<float, 3> extra{};
};

// Copies one entry out so that its slot can be overwritten. Row 0 of the component arrays is
// copied too, which lets Put restore the whole stored row and not just the components shown.
EntryCopy Take(const ModelStore& s, LoadListKind kind, int k)
{
    EntryCopy c;
    c.label = std::int16_t(EntryLabel(s, kind, k));
    switch (kind) {
        case LoadListKind::NodeForce:
            for (int j = 0; j <= 7; ++j) {
                c.values[std::size_t(j)] = s.NodeForceValue(j, k);
            }
            break;
        case LoadListKind::NodeTemp:
            c.values[0] = s.NodeTempValue[k];
            break;
        case LoadListKind::PointLoad:
            for (int j = 0; j <= 6; ++j) {
                c.values[std::size_t(j)] = s.PointLoadComp(j, k);
            }
            c.extra[0] = s.PointLoadDist[k];
            c.code = s.PointLoadCode[k];
            break;
        case LoadListKind::DistLoad:
            for (int j = 0; j <= 6; ++j) {
                c.values[std::size_t(j)] = s.DistLoadValue(j, k);
            }
            for (int j = 0; j <= 2; ++j) {
                c.extra[std::size_t(j)] = s.DistLoadStartEnd(j, k);
            }
            c.code = s.DistLoadCode[k];
            break;
        case LoadListKind::FacePress:
            for (int j = 0; j <= 4; ++j) {
                c.values[std::size_t(j)] = s.FacePressValue(j, k);
            }
            c.code = s.FacePressFace[k];
            // The direction travels as a float; a float holds any 16-bit integer exactly, so the
            // cast back in Put loses nothing.
            c.extra[0] = s.FacePressDir[k];
            break;
        case LoadListKind::NodeDisp:
            for (int j = 0; j <= 6; ++j) {
                c.values[std::size_t(j)] = s.NodeDispValue(j, k);
            }
            break;
        case LoadListKind::ElemThermal:
            break;
    }
    return c;
}

// The mirror of Take: both must handle the same fields. A field added to the store but to neither
// of them would stay in its slot during a sort and end up with another entry's load.
void Put(ModelStore& s, LoadListKind kind, int k, const EntryCopy& c)
{
    switch (kind) {
        case LoadListKind::NodeForce:
            s.NodeForceNode[k] = c.label;
            for (int j = 0; j <= 7; ++j) {
                s.NodeForceValue(j, k) = c.values[std::size_t(j)];
            }
            break;
        case LoadListKind::NodeTemp:
            s.NodeTempNode[k] = c.label;
            s.NodeTempValue[k] = c.values[0];
            break;
        case LoadListKind::PointLoad:
            s.PointLoadElems[k] = c.label;
            for (int j = 0; j <= 6; ++j) {
                s.PointLoadComp(j, k) = c.values[std::size_t(j)];
            }
            s.PointLoadDist[k] = c.extra[0];
            s.PointLoadCode[k] = c.code;
            break;
        case LoadListKind::DistLoad:
            s.DistLoadElem[k] = c.label;
            for (int j = 0; j <= 6; ++j) {
                s.DistLoadValue(j, k) = c.values[std::size_t(j)];
            }
            for (int j = 0; j <= 2; ++j) {
                s.DistLoadStartEnd(j, k) = c.extra[std::size_t(j)];
            }
            s.DistLoadCode[k] = c.code;
            break;
        case LoadListKind::FacePress:
            s.FacePressElem[k] = c.label;
            for (int j = 0; j <= 4; ++j) {
                s.FacePressValue(j, k) = c.values[std::size_t(j)];
            }
            s.FacePressFace[k] = c.code;
            s.FacePressDir[k] = std::int16_t(c.extra[0]);
            break;
        case LoadListKind::NodeDisp:
            s.NodeDispNode[k] = c.label;
            for (int j = 0; j <= 6; ++j) {
                s.NodeDispValue(j, k) = c.values[std::size_t(j)];
            }
            break;
        case LoadListKind::ElemThermal:
            break;
    }
}

// The reverse of the code that ElemLoadReals makes from an option: codes 1, 2 and 3 give options
// 0, 1 and 2. A code outside these selects option 0.
int OptionOfCode(int code)
{
    return code == 2 ? 1 : code == 3 ? 2 : 0;
}

}  // namespace

// ---- the lists ---------------------------------------------------------------------------

const char* ListFormName(LoadListKind kind)
{
    return ListRowOf(kind).form;
}

// The name must match exactly, capitals included; a form that shows no load list gives nothing.
std::optional<LoadListKind> ListKindOfForm(std::string_view form)
{
    for (const ListRow& r : kLists) {
        if (form == r.form) {
            return r.kind;
        }
    }
    return std::nullopt;
}

const char* ListCaption(LoadListKind kind)
{
    return ListRowOf(kind).caption;
}

bool ListOfNodes(LoadListKind kind)
{
    return kind == LoadListKind::NodeForce || kind == LoadListKind::NodeTemp ||
           kind == LoadListKind::NodeDisp;
}

// The widths here have to agree with the column builders and ListLine: a change to one side shifts
// the headings off their numbers. Face pressures, for example, use 7 + 6 = 13 places before the
// values, the width ListLine pads to.
std::string ListHeader(LoadListKind kind)
{
    // Pads each name on the left so that it ends where the numbers below it end.
    auto heads = [](std::initializer_list<const char*> names, int width) {
        std::string out;
        for (const char* n : names) {
            out += PadLeft(n, std::size_t(width));
        }
        return out;
    };
    switch (kind) {
        case LoadListKind::NodeForce:
            return PadRight("Node", 6) + heads({"Fx", "Fy", "Fz", "Mx", "My", "Mz", "Conc Mass"}, 10);
        case LoadListKind::NodeTemp:
            return PadRight("Node", 6) + heads({"Tempature"}, 10);
        case LoadListKind::PointLoad:
            return PadRight("Elem", 6) + "Cord" + heads({"Dist"}, 7) +
                   heads({"Fx", "Fy", "Fz", "Mx", "My", "Mz"}, 10);
        case LoadListKind::DistLoad:
            return PadRight("Elem", 6) + "Cord" + heads({"Dist1", "Dist2"}, 8) +
                   heads({"wx-11", "wx-2", "wy-1", "wy2", "wz-1", "wz-2"}, 10);
        case LoadListKind::ElemThermal:
            return PadRight("Elem", 6) + heads({"Temperature", "Press Pi", "Press Po", "Temp LS"}, 11);
        case LoadListKind::FacePress:
            return PadRight("Elem", 7) + PadRight("Face", 6) + heads({"P1", "P2", "P3", "P4"}, 10);
        case LoadListKind::NodeDisp:
            return PadRight("Node", 6) + heads({"Tx", "Ty", "Tz", "Rx", "Ry", "Rz"}, 10);
    }
    return {};
}

// The first number is the last position from which a full page can still be shown. With four
// entries more than kListPage it is 5, and rows 5 to the end fill the page exactly. A list shorter
// than a page gives its own count for both numbers, so an empty one gives 0 and 0.
ListPaging ListPages(int count)
{
    const int max = count - (kListPage - 1);
    if (max < 1) {
        return {count, count};
    }
    return {max, kListPage};
}

// For thermal loading this reads the stored counter, without walking the elements as ListLength
// does.
int ListCount(const ModelStore& store, LoadListKind kind)
{
    return kind == LoadListKind::ElemThermal ? std::max<int>(store.ElemTempCount, 0)
                                             : EntryCount(store, kind);
}

// Labels in ascending order. A place in this list is not an element label: if elements 3 and 8 are
// loaded, place 2 is element 8. ListPage makes that translation before it calls ListLine.
std::vector<int> ThermalListElements(const ModelStore& store)
{
    std::vector<int> out;
    for (int e = 1; e <= store.ElementCount; ++e) {
        if (HoldsElemLoading(store, e)) {
            out.push_back(e);
        }
    }
    return out;
}

// The number of rows that can be paged through. The thermal case tests all elements on each call,
// so a loop should keep the result instead of asking again.
int ListLength(const ModelStore& store, LoadListKind kind)
{
    return kind == LoadListKind::ElemThermal ? int(ThermalListElements(store).size())
                                             : EntryCount(store, kind);
}

std::string ListCounter(LoadListKind kind, int count, bool afterCommand)
{
    const std::string n = common::Str(std::int32_t(count));
    if (kind == LoadListKind::ElemThermal) {
        return (afterCommand ? std::string("Applied to  =") : std::string(" Applied to")) + n + " Elements";
    }
    const ListRow& r = ListRowOf(kind);
    return n + (afterCommand ? r.counterAfter : r.counterOpen);
}

// A label outside the visibility table counts as hidden, so a stale or wrong label is never used
// as an index.
bool NodeShown(const ModelStore& store, int label)
{
    return store.NodeVisible.InRange(label) && store.NodeVisible[label] != 0;
}

bool ElemShown(const ModelStore& store, int label)
{
    return store.ElemVisible.InRange(label) && store.ElemVisible[label] != 0;
}

// `position` is an entry number, or the element label for thermal loading. The text is empty when
// there is no such row or the entry's label is below 1. With `visibleOnly`, a hidden item gives
// its bare label without values, so the row keeps its place and can still be matched to its item.
std::string ListLine(const ModelStore& store, LoadListKind kind, int position, bool visibleOnly)
{
    if (kind == LoadListKind::ElemThermal) {
        if (!HasElemThermalRow(store, position)) {
            return {};
        }
        if (visibleOnly && !ElemShown(store, position)) {
            return std::to_string(position);
        }
        return PadRight(common::Str(std::int32_t(position)), 6) + ThermalColumns(store, position);
    }
    // Checked before EntryLabel, which indexes the arrays without a test of its own.
    if (position < 1 || position > EntryCount(store, kind)) {
        return {};
    }
    const int label = EntryLabel(store, kind, position);
    if (label < 1) {
        return {};
    }
    // The label names a node in some lists and an element in others, so the kind decides which
    // visibility table is asked.
    if (visibleOnly && !(ListOfNodes(kind) ? NodeShown(store, label) : ElemShown(store, label))) {
        return std::to_string(label);
    }
    if (kind == LoadListKind::FacePress) {
        // Face and direction share one column. Element 12, face 3, direction 1 gives "12" padded
        // to 7, then "3-1", 10 characters in all, padded to 13 before the pressures.
        const std::string head = PadRight(std::to_string(label), 7) +
                                 std::to_string(store.FacePressFace[position]) + "-" +
                                 std::to_string(store.FacePressDir[position]);
        return PadRight(head, 13) + FacePressColumns(store, position);
    }
    std::string line = PadRight(std::to_string(label), 6);
    switch (kind) {
        case LoadListKind::NodeForce:
            return line + NodeForceColumns(store, position);
        case LoadListKind::NodeTemp:
            return line + NodeTempColumns(store, position);
        case LoadListKind::PointLoad:
            return line + PointLoadColumns(store, position);
        case LoadListKind::DistLoad:
            return line + DistLoadColumns(store, position);
        case LoadListKind::NodeDisp:
            return line + NodeDispColumns(store, position);
        case LoadListKind::FacePress:
        case LoadListKind::ElemThermal:
            break;
    }
    return line;
}

// Rows `first` to `first + rows - 1`, cut to the list. Positions below 1 are skipped but still use
// up rows: `first` -1 with 10 rows gives positions 1 to 8. A start beyond the end gives an empty
// page.
std::vector<std::string> ListPage(const ModelStore& store, LoadListKind kind, int first, int rows,
                                  bool visibleOnly)
{
    std::vector<std::string> out;
    if (kind == LoadListKind::ElemThermal) {
        // Collected once for the page, since each collection tests all the elements.
        const std::vector<int> elems = ThermalListElements(store);
        for (int p = std::max(first, 1); p < first + rows && p <= int(elems.size()); ++p) {
            out.push_back(ListLine(store, kind, elems[std::size_t(p - 1)], visibleOnly));
        }
        return out;
    }
    const int count = EntryCount(store, kind);
    for (int p = std::max(first, 1); p < first + rows && p <= count; ++p) {
        out.push_back(ListLine(store, kind, p, visibleOnly));
    }
    return out;
}

bool LineOfItem(std::string_view line, int label)
{
    // Labels up to 32767 have at most five digits, so five characters hold the label and stop
    // short of the columns. A line with no readable label gives an empty result, which equals no
    // label.
    return common::ReadWholeField(line.substr(0, std::min<std::size_t>(5, line.size())), 1, 32767) == label;
}

int ThermalLineElement(std::string_view line)
{
    // Six characters are read, the full label column of a thermal row. 0 stands for a line without
    // a label; elements are numbered from 1, so it cannot be mistaken for one.
    return common::ReadWholeField(line.substr(0, std::min<std::size_t>(6, line.size())), 1, 32767)
        .value_or(0);
}

// Puts the entries in order of their labels and tells whether any changed place, which includes a
// swap between entries of the same label. Thermal loading is held by element and so has no order
// to change; a list of fewer than two entries is left alone.
bool SortLoadList(ModelStore& store, LoadListKind kind)
{
    if (kind == LoadListKind::ElemThermal) {
        return false;
    }
    const int n = EntryCount(store, kind);
    if (n < 2) {
        return false;
    }
    // Slot 0 is unused, to keep the store's numbering from 1.
    common::Array1<std::int16_t> keys(0, n), index(0, n);
    std::vector<EntryCopy> entries(std::size_t(n) + 1);
    // All entries are copied out before any is put back, because Put overwrites slots whose old
    // contents are still needed further on.
    for (int i = 1; i <= n; ++i) {
        entries[std::size_t(i)] = Take(store, kind, i);
        keys[i] = entries[std::size_t(i)].label;
        index[i] = std::int16_t(i);
    }
    // The sort rearranges `index` and leaves the entries where they are. Labels 7, 3, 5 give the
    // index 2, 3, 1, so slot 1 takes old entry 2, slot 2 old entry 3 and slot 3 old entry 1.
    model::CombSortIndex(keys, index, 1, std::int16_t(n));
    bool moved = false;
    for (int i = 1; i <= n; ++i) {
        moved = moved || index[i] != i;
        Put(store, kind, i, entries[std::size_t(index[i])]);
    }
    return moved;
}

// For thermal loading `position` must be the element label, as in ListLine, and not the row's
// place on the page; ThermalLineElement reads the label from the row's text. The other kinds take
// the entry number.
bool RemoveListEntry(ModelStore& store, LoadListKind kind, int position)
{
    switch (kind) {
        case LoadListKind::NodeForce:
            return RemoveNodeForce(store, position);
        case LoadListKind::NodeTemp:
            return RemoveNodeTemp(store, position);
        case LoadListKind::PointLoad:
            return RemovePointLoad(store, position);
        case LoadListKind::DistLoad:
            return RemoveDistLoad(store, position);
        case LoadListKind::ElemThermal:
            return ClearElemThermal(store, position);
        case LoadListKind::FacePress:
            return RemoveFacePressure(store, position);
        case LoadListKind::NodeDisp:
            return RemoveNodeDisp(store, position);
    }
    return false;
}

// ---- the element load entry windows ----------------------------------------------------------

int ElemLoadFieldCount(ElemLoadKind kind)
{
    // These counts match the number of values StoredElemLoad returns: six components and a
    // distance, six components and two distances, three intensities, or four thermal values.
    switch (kind) {
        case ElemLoadKind::Point:
            return 7;
        case ElemLoadKind::Dist:
            return 8;
        case ElemLoadKind::Uniform:
            return 3;
        case ElemLoadKind::Thermal:
            return 4;
    }
    return 0;
}

// Lays the window's fields out as the numbered reals that WriteElemEntry reads, starting at index
// 1; index 0 stays 0. Fields missing from a short vector count as 0.
EntryReals ElemLoadReals(ElemLoadKind kind, const std::vector<float>& fields, int option)
{
    EntryReals r{};
    auto f = [&fields](int i) { return i < int(fields.size()) ? fields[std::size_t(i)] : 0.0f; };
    // Options count from 0 and codes from 1; an option outside 0 to 2 is brought to the nearest
    // before the step.
    const auto code = float(std::clamp(option, 0, 2) + 1);
    switch (kind) {
        case ElemLoadKind::Point:
            for (int i = 0; i < 7; ++i) {
                r[std::size_t(i + 1)] = f(i);
            }
            // A point load has two codes, so any option but 1 gives code 1.
            r[8] = option == 1 ? 2.0f : 1.0f;
            break;
        case ElemLoadKind::Dist:
            for (int i = 0; i < 8; ++i) {
                r[std::size_t(i + 1)] = f(i);
            }
            r[9] = code;
            break;
        case ElemLoadKind::Uniform:
            for (int i = 0; i < 3; ++i) {
                // Each intensity is written to both ends of its direction: 5, 0, -2 become 5, 5,
                // 0, 0, -2, -2 at indexes 1 to 6. Indexes 7 and 8, the distances, stay 0, which
                // stands for the whole span.
                r[std::size_t(2 * i + 1)] = r[std::size_t(2 * i + 2)] = f(i);
            }
            r[9] = code;
            break;
        case ElemLoadKind::Thermal:
            for (int i = 0; i < 4; ++i) {
                r[std::size_t(i + 1)] = f(i);
            }
            break;
    }
    return r;
}

// The way back from the store to the window: the values come in the field order that ElemLoadReals
// expects, so fields read here and written unaltered describe the same load. `k` is an entry
// number, or the element label for thermal loading; nothing is returned when there is no such
// entry.
std::optional<ElemLoadFields> StoredElemLoad(const ModelStore& s, ElemLoadKind kind, int k)
{
    ElemLoadFields out;
    switch (kind) {
        case ElemLoadKind::Point:
            if (k < 1 || k > EntryCount(s, LoadListKind::PointLoad)) {
                return std::nullopt;
            }
            out.element = s.PointLoadElems[k];
            for (int j = 1; j <= 6; ++j) {
                out.values.push_back(s.PointLoadComp(j, k));
            }
            out.values.push_back(s.PointLoadDist[k]);
            out.option = s.PointLoadCode[k] == 2 ? 1 : 0;
            return out;
        case ElemLoadKind::Dist:
        case ElemLoadKind::Uniform:
            if (k < 1 || k > EntryCount(s, LoadListKind::DistLoad)) {
                return std::nullopt;
            }
            out.element = s.DistLoadElem[k];
            if (kind == ElemLoadKind::Dist) {
                for (int j = 1; j <= 6; ++j) {
                    out.values.push_back(s.DistLoadValue(j, k));
                }
                out.values.push_back(s.DistLoadStartEnd(1, k));
                out.values.push_back(s.DistLoadStartEnd(2, k));
            } else {
                // Values 1, 3 and 5 are those of the first end in each direction; a uniform load
                // holds the same at the second end.
                out.values = {s.DistLoadValue(1, k), s.DistLoadValue(3, k), s.DistLoadValue(5, k)};
            }
            out.option = OptionOfCode(s.DistLoadCode[k]);
            return out;
        case ElemLoadKind::Thermal:
            if (!HasElemThermalRow(s, k)) {
                return std::nullopt;
            }
            out.element = k;
            // Field order of the window, with the opposite temperature third and the outer
            // pressure last.
            out.values = {s.ElemTemp[k], s.ElemPressIn[k], s.ElemTempOpp[k], s.ElemPressOut[k]};
            return out;
    }
    return std::nullopt;
}

std::string NotLineElementMessage(int typed, int kept)
{
    return "Element " + std::to_string(typed) + " is not a line element: the load stays on element " +
           std::to_string(kept);
}

namespace {

// The stored fields of entry k of the kind, as bytes: an edit that leaves
// them as they were is no change.
std::vector<unsigned char> ElemEntryBytes(const ModelStore& s, ElemLoadKind kind, int k)
{
    std::vector<unsigned char> out;
    // Takes its argument by value, so the bytes come from a plain copy and each field adds exactly
    // its own size. Comparing bytes is stricter than comparing numbers: 0 and -0 count as
    // different.
    const auto put = [&out](auto v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + sizeof v);
    };
    switch (kind) {
        case ElemLoadKind::Point:
            if (k >= 1 && k <= EntryCount(s, LoadListKind::PointLoad)) {
                put(s.PointLoadElems[k]);
                for (int j = 1; j <= 6; ++j) {
                    put(s.PointLoadComp(j, k));
                }
                put(s.PointLoadDist[k]);
                put(s.PointLoadCode[k]);
            }
            break;
        case ElemLoadKind::Dist:
        case ElemLoadKind::Uniform:
            if (k >= 1 && k <= EntryCount(s, LoadListKind::DistLoad)) {
                put(s.DistLoadElem[k]);
                for (int j = 1; j <= 6; ++j) {
                    put(s.DistLoadValue(j, k));
                }
                put(s.DistLoadStartEnd(1, k));
                put(s.DistLoadStartEnd(2, k));
                put(s.DistLoadCode[k]);
            }
            break;
        case ElemLoadKind::Thermal:
            if (HasElemThermalRow(s, k)) {
                // The given mark belongs to the entry: a write that alters nothing but the mark is
                // still a change.
                put(ElemTempGiven(s, k));
                put(s.ElemTemp[k]);
                put(s.ElemPressIn[k]);
                put(s.ElemTempOpp[k]);
                put(s.ElemPressOut[k]);
            }
            break;
    }
    return out;
}

// Declared ahead because WriteElemLoad, which wraps it, comes before its definition.
EditStatus WriteElemEntry(LoadContext& ctx, ElemLoadKind kind, int k, int element, const EntryReals& r);

}  // namespace

// Compares the entry as stored before and after the write, not the typed values with the old ones.
// A correction made while storing is therefore included: a load at the middle of a member, typed
// to a place off it, is moved back to the middle and reported as Unchanged if nothing else
// differs.
EditStatus WriteElemLoad(LoadContext& ctx, ElemLoadKind kind, int k, int element, const EntryReals& r)
{
    const std::vector<unsigned char> before = ElemEntryBytes(ctx.store, kind, k);
    const EditStatus status = WriteElemEntry(ctx, kind, k, element, r);
    if (status == EditStatus::Written && ElemEntryBytes(ctx.store, kind, k) == before) {
        return EditStatus::Unchanged;
    }
    return status;
}

namespace {

// In each case the tests come before the first store, so any status other than Written leaves the
// entry as it was.
EditStatus WriteElemEntry(LoadContext& ctx, ElemLoadKind kind, int k, int element, const EntryReals& r)
{
    ModelStore& s = ctx.store;
    switch (kind) {
        case ElemLoadKind::Point:
            if (k < 1 || k > EntryCount(s, LoadListKind::PointLoad)) {
                return EditStatus::NoEntry;
            }
            // Tested on the full int, before the label is narrowed to 16 bits for the store.
            if (!CarriesMemberLoads(s, element)) {
                return EditStatus::NotLineElement;
            }
            s.PointLoadElems[k] = std::int16_t(element);
            for (int j = 1; j <= 6; ++j) {
                s.PointLoadComp(j, k) = r[std::size_t(j)];
            }
            s.PointLoadDist[k] = r[7];
            s.PointLoadCode[k] = r[8] == 2 ? 2 : 1;
            // Has to follow the stores above, since it judges entry k by the element and distance
            // now held there.
            CheckPointLoadPosition(ctx, k);
            return EditStatus::Written;
        case ElemLoadKind::Dist:
        case ElemLoadKind::Uniform:
            if (k < 1 || k > EntryCount(s, LoadListKind::DistLoad)) {
                return EditStatus::NoEntry;
            }
            if (!CarriesMemberLoads(s, element)) {
                return EditStatus::NotLineElement;
            }
            if (kind == ElemLoadKind::Uniform && DistLoadPartialOrVarying(s, k)) {
                // The uniform window shows one intensity over the whole span:
                // it never rewrites a piece or a varying load it does not show.
                return EditStatus::NoEntry;
            }
            {
                // A uniform load keeps the places that make it whole.
                const bool keep = kind == ElemLoadKind::Uniform && s.DistLoadElem[k] == element;
                float start = keep ? s.DistLoadStartEnd(1, k) : r[7],
                      end = keep ? s.DistLoadStartEnd(2, k) : r[8];
                // May set `start` or `end` to 0, so the two variables, not the values of `r`, are
                // what is stored below.
                if (!FitDistLoadLimits(ctx, element, start, end,
                                       "Distributed Load on Element" + common::Str(std::int32_t(element)) +
                                           " not changed")) {
                    return EditStatus::Refused;
                }
                s.DistLoadElem[k] = std::int16_t(element);
                for (int j = 1; j <= 6; ++j) {
                    s.DistLoadValue(j, k) = r[std::size_t(j)];
                }
                s.DistLoadStartEnd(1, k) = start;
                s.DistLoadStartEnd(2, k) = end;
                s.DistLoadCode[k] = std::int16_t(std::clamp(int(r[9]), 1, 3));
            }
            return EditStatus::Written;
        case ElemLoadKind::Thermal:
            if (!HasElemThermalRow(s, k)) {
                return EditStatus::NoEntry;
            }
            // Thermal loading belongs to element k itself; `element` is not read here, so this
            // edit cannot move it to another element.
            if (!CarriesMemberLoads(s, k)) {
                return EditStatus::NotLineElement;
            }
            // A temperature typed over one given, or one not 0, is given.
            MarkElemTempGiven(s, k, ElemTempGiven(s, k) || r[1] != 0 || r[3] != 0);
            s.ElemTemp[k] = r[1];
            s.ElemPressIn[k] = r[2];
            s.ElemTempOpp[k] = r[3];
            s.ElemPressOut[k] = r[4];
            // Recounted once the mark and all four values are in place.
            RecountElemTemp(s);
            return EditStatus::Written;
    }
    return EditStatus::NoEntry;
}

}  // namespace

// Magnitudes up to 10000 are written in fixed form with one to three decimals, larger ones in
// scientific form.
std::string RealFieldText(float value)
{
    return common::FormatSingle(value, std::fabs(value) <= 10000 ? "#####0.0##" : "0.000E-00");
}

// The distance that keeps a point load at the same spot once the member's ends are exchanged.
// Distances run from node 1, and the place on the clear span is distance plus shift. With length
// 6, shift 0.5 and distance 1, the place is 1.5, its mirror 4.5, and the new distance 4.5 - 0.5 =
// 4, the same as 6 - 1 - 1.
std::string ReversedPointDistance(float distance, float length, float shift)
{
    const float mirrored = length - 2.0f * shift - distance;
    // Without a shift the sign is dropped, so a rounding remainder just below 0 is not written as
    // negative. With a shift a negative distance can be a true place: length 6, shift 0.5 and
    // distance 5.3 give -0.3, which lies 0.2 from the clear start.
    const float d = shift == 0 ? std::fabs(mirrored) : mirrored;
    // Rounded to four decimals in double precision, which removes the noise of the
    // single-precision subtraction.
    return common::PlainFormSingle(float(std::round(double(d) * 10000.0) / 10000.0));
}

// Returns the new start and end, in that order, for a distributed load on a member whose ends are
// exchanged.
std::array<std::string, 2> ReversedDistDistances(float a, float b, float length, float shift)
{
    // The piece as every reader places it on the clear span, mirrored about
    // the span's middle and written back as places from node 1. A place of 0
    // reads as the clear start or end, so a mirrored end on either is written
    // 0, and one at node 1 of a shifted member as a place so small that it
    // adds nothing to the shift.
    const common::PlacedPiece on = common::PlaceMemberPiece(a, b, length, shift);
    const double slack = common::PlaceSlack(length);
    // `at` is a place on the clear span and `clearEnd` the limit on its own side: 0 for the start,
    // the length for the end. A start that falls on the far limit is thus not taken for a
    // whole-span 0.
    const auto place = [&](float at, float clearEnd) {
        if (std::fabs(double(at) - double(clearEnd)) <= slack) {
            return std::string("0.0");
        }
        const float p = at - shift;
        // The pattern has four decimals, so anything under half of the fourth would print as 0 and
        // be read as the end of the span.
        if (std::fabs(p) >= 0.00005f) {
            return common::FormatSingle(p, "###0.0###");
        }
        float tiny = 1e-9f;
        // Shrinks the value until single precision loses it against the shift. For a shift of 0.5
        // the first value, 1e-9, is already lost; a smaller shift may need further steps. The text
        // is then not 0, yet the place it gives equals node 1.
        while (shift + tiny != shift) {
            tiny /= 10;
        }
        return common::ShortFormSingle(tiny);
    };
    // Mirroring swaps the ends: the old far end gives the new start. On a length of 6 without
    // shift, a piece from 1 to 4 becomes 2 to 5, and one from 2 to the end becomes 0 to 4, its
    // start written as 0 for the clear start.
    return {place(length - on.To, 0), place(length - on.From, length)};
}

}  // namespace loads
