/*
 * Adds, edits, copies and deletes the loads a case holds, on nodes, on elements and on element
 * faces, and keeps the load share pick list. The loads sit in parallel arrays of the ModelStore,
 * counted from 1, with one 16-bit count per list. Append hands out the next index, the caller
 * fills that slot, and Remove closes the gap, so an index kept from before a removal may name
 * another entry afterwards. Element temperatures and pressures have no list: they are stored by
 * element label, and their count is worked out afresh after a change. Adding checks the label
 * first and reports the result as an outcome, while the functions that take a LoadContext may also
 * speak to the user.
 */
#include "app/loads/load_entries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/loads/load_geometry.h"
#include "app/loads/load_interpreter.h"
#include "app/model/store/model_store.h"
#include "common/case_model.h"
#include "common/load_targets.h"
#include "common/prompter.h"
#include "common/text.h"

namespace loads {

using model::ModelStore;

namespace {

// A whole number handed over as a real, rounded half to even; 0 when it does
// not fit an Integer (no such face, code or direction).
std::int16_t Whole(float v)
{
    // The negated test also catches NaN, for which every comparison is false. The bound keeps the
    // rounding inside 16 bits: 32767.5 would round to 32768. Values that pass go half to even, so
    // 2.5 gives 2 and 3.5 gives 4.
    if (!(std::fabs(v) < 32767.5f)) {
        return 0;
    }
    return common::CInt(double(v));
}

// A label within the count is not enough, since a number may be unused: the node's defined flag
// must be set too. InRange comes before the indexing so that a short array is never read past its
// end.
bool IsNode(const ModelStore& s, int n)
{
    return n >= 1 && n <= s.NodeCount && s.NodeDefined.InRange(n) && s.NodeDefined[n] != 0;
}

// Checks that the label can be used as an index into the two end nodes and the type, which the
// callers read without a further test. It says nothing about what those entries hold.
bool IsElement(const ModelStore& s, int e)
{
    return e >= 1 && e <= s.ElementCount && s.ElemNode1.InRange(e) && s.ElemNode2.InRange(e) &&
           s.ElemType.InRange(e);
}

// An element that takes member loads and an element's own temperature, by
// the table every reader of a case reads (a shell or solid takes neither,
// whatever its first two nodes).
bool IsLineElement(const ModelStore& s, int e)
{
    return IsElement(s, e) && common::ElementTakes(common::LoadTarget::LineElement, LibraryTypeOf(s, e),
                                                   s.ElemNode1[e] != s.ElemNode2[e]);
}

// Face pressures are taken by element types from 30 up. This is the gate for adding them, singly
// or by node group.
bool IsFiniteElement(const ModelStore& s, int e)
{
    return IsElement(s, e) && s.ElemType[e] >= 30;
}

// The four thermal values of an element lie in four separate arrays. All must reach e, because the
// code behind this check reads or writes them together.
bool HasThermalRow(const ModelStore& s, int e)
{
    return e >= 1 && e <= s.ElementCount && s.ElemTemp.InRange(e) && s.ElemPressIn.InRange(e) &&
           s.ElemTempOpp.InRange(e) && s.ElemPressOut.InRange(e);
}

// Returns a reference so that Append and Remove can change the count in place. PickList leaves the
// switch and is served by the last return, which also gives the function a result on every path.
std::int16_t& CountOf(ModelStore& s, LoadList list)
{
    switch (list) {
        case LoadList::NodeForce:
            return s.NodeForceCount;
        case LoadList::NodeDisp:
            return s.NodeDispCount;
        case LoadList::NodeTemp:
            return s.NodeTempCount;
        case LoadList::PointLoad:
            return s.PointLoadCount;
        case LoadList::DistLoad:
            return s.DistLoadCount;
        case LoadList::FacePress:
            return s.FacePressCount;
        case LoadList::PickList:
            break;
    }
    return s.PickListCount;
}

// The cast lets one switch serve both forms. The count is copied out as an int at once, so nothing
// is written through the const store.
int CountOf(const ModelStore& s, LoadList list)
{
    return CountOf(const_cast<ModelStore&>(s), list);
}

// The label of entry k of a list.
int LabelOf(const ModelStore& s, LoadList list, int k)
{
    switch (list) {
        case LoadList::NodeForce:
            return s.NodeForceNode[k];
        case LoadList::NodeDisp:
            return s.NodeDispNode[k];
        case LoadList::NodeTemp:
            return s.NodeTempNode[k];
        case LoadList::PointLoad:
            return s.PointLoadElems[k];
        case LoadList::DistLoad:
            return s.DistLoadElem[k];
        case LoadList::FacePress:
            return s.FacePressElem[k];
        case LoadList::PickList:
            break;
    }
    return s.PickList[k];
}

// The count of a list, never beyond what its arrays hold.
int UsedEntries(const ModelStore& s, LoadList list)
{
    // Keeps loops inside the arrays when the stored count is off: with room for 100 entries a
    // count of 120 is read as 100, and -3 as 0.
    return std::clamp(CountOf(s, list), 0, ListCapacity(s, list));
}

// A new entry at the end of the list, or 0 when it is full.
int Append(ModelStore& s, LoadList list)
{
    // The new count is also the index of the new entry, so a count of 4 becomes 5 and slot 5 is
    // handed out. The slot may still hold values of an entry removed earlier, so the caller has to
    // fill all its fields.
    std::int16_t& count = CountOf(s, list);
    if (count < 0 || count >= ListCapacity(s, list)) {
        return 0;
    }
    return ++count;
}

// The highest label a copy may reach.
int HighestLabel(const ModelStore& s, LoadList list)
{
    // Lists kept by node are bounded by the node count, the others by the element count.
    return (list == LoadList::NodeForce || list == LoadList::NodeDisp || list == LoadList::NodeTemp)
               ? s.NodeCount
               : s.ElementCount;
}

// The values are read from index 1 to 7, so the caller's array needs at least 8 floats; values[0]
// is not used.
void FillNodeForce(ModelStore& s, int k, int node, const float* values)
{
    s.NodeForceNode[k] = std::int16_t(node);
    for (int i = 1; i <= 7; ++i) {
        s.NodeForceValue(i, k) = values[i];
    }
}

// As for forces but with six values, read from index 1, so at least 7 floats are needed.
void FillNodeDisp(ModelStore& s, int k, int node, const float* values)
{
    s.NodeDispNode[k] = std::int16_t(node);
    for (int i = 1; i <= 6; ++i) {
        s.NodeDispValue(i, k) = values[i];
    }
}

// Entry `to` of an element load list takes the values of entry `from`
// and element `element`.
void CopyPointLoadEntry(ModelStore& s, int from, int to, std::int16_t element)
{
    // The element is passed apart from the entry so that one helper serves two uses: a copy gives
    // the new element, while a removal gives the entry's own element and thereby moves the whole
    // entry.
    s.PointLoadElems[to] = element;
    s.PointLoadDist[to] = s.PointLoadDist[from];
    s.PointLoadCode[to] = s.PointLoadCode[from];
    for (int i = 1; i <= 6; ++i) {
        s.PointLoadComp(i, to) = s.PointLoadComp(i, from);
    }
}

void CopyDistLoadEntry(ModelStore& s, int from, int to, std::int16_t element)
{
    s.DistLoadElem[to] = element;
    s.DistLoadCode[to] = s.DistLoadCode[from];
    for (int i = 1; i <= 2; ++i) {
        s.DistLoadStartEnd(i, to) = s.DistLoadStartEnd(i, from);
    }
    for (int i = 1; i <= 6; ++i) {
        s.DistLoadValue(i, to) = s.DistLoadValue(i, from);
    }
}

void CopyFacePressureEntry(ModelStore& s, int from, int to, std::int16_t element)
{
    s.FacePressElem[to] = element;
    s.FacePressFace[to] = s.FacePressFace[from];
    s.FacePressDir[to] = s.FacePressDir[from];
    for (int i = 1; i <= 4; ++i) {
        s.FacePressValue(i, to) = s.FacePressValue(i, from);
    }
}

// The first entry of a one-per-node list on `node`, 0 when there is none.
int FirstEntry(const ModelStore& s, LoadList list, int node)
{
    return ScanEntries(s, list, node).first;
}

// Removes entry k of a list whose fields `move` copies from one index to another.
template <class Move>
bool Remove(ModelStore& s, LoadList list, int k, Move&& move)
{
    // Entries behind k move down by one, in rising order, so each is read before it is
    // overwritten. Removing entry 2 of 4 moves 3 to 2 and 4 to 3 and leaves a count of 3. The
    // order of the rest is kept, and the old last slot keeps its values beyond the count.
    std::int16_t& count = CountOf(s, list);
    const int n = UsedEntries(s, list);
    if (k < 1 || k > n) {
        return false;
    }
    for (int i = k; i < n; ++i) {
        move(i + 1, i);
    }
    // Set from the clamped n, not by counting down, so a stored count beyond the arrays is brought
    // back into range as well.
    count = std::int16_t(n - 1);
    return true;
}

// With several entries on the label and pick set, nothing is removed: the outcome carries the
// number found, so that the caller can have one chosen and remove it by index. Otherwise the last
// entry goes, the one added most recently.
DeleteOutcome DeleteLast(ModelStore& s, LoadList list, int label, bool pick, bool (*remove)(ModelStore&, int))
{
    const EntryScan scan = ScanEntries(s, list, label);
    DeleteOutcome out{scan.count, false};
    if (scan.count > 1 && pick) {
        return out;
    }
    if (scan.count >= 1) {
        out.removed = remove(s, scan.last);
    }
    return out;
}

// The target of a copy: 0 when it lies below 1 or above the highest label.
int CopyTarget(const ModelStore& s, LoadList list, int source, int increment)
{
    // Worked out as int, so a large increment cannot wrap round in 16 bits to a label that looks
    // valid. Source 5 with increment -5 gives 0, which is also the answer for no target.
    const int target = source + increment;
    return (target < 1 || target > HighestLabel(s, list)) ? 0 : target;
}

}  // namespace

// ---- lists ---------------------------------------------------------------------------

int ListCapacity(const ModelStore& s, LoadList list)
{
    // An entry spans several parallel arrays, so the shortest of them sets the limit; an index up
    // to it is valid in all of them. Hi2 is the upper bound of the second index, which is the
    // entry number.
    int hi = 0;
    switch (list) {
        case LoadList::NodeForce:
            hi = std::min(s.NodeForceNode.Hi(), s.NodeForceValue.Hi2());
            break;
        case LoadList::NodeDisp:
            hi = std::min(s.NodeDispNode.Hi(), s.NodeDispValue.Hi2());
            break;
        case LoadList::NodeTemp:
            // One entry per node, as many as the highest label when the lists were made.
            return std::max(std::min(s.NodeTempNode.Hi(), s.NodeTempValue.Hi()), 0);
        case LoadList::PointLoad:
            hi = std::min(
                {s.PointLoadElems.Hi(), s.PointLoadCode.Hi(), s.PointLoadDist.Hi(), s.PointLoadComp.Hi2()});
            break;
        case LoadList::DistLoad:
            hi = std::min(
                {s.DistLoadElem.Hi(), s.DistLoadCode.Hi(), s.DistLoadValue.Hi2(), s.DistLoadStartEnd.Hi2()});
            break;
        case LoadList::FacePress:
            hi = std::min(
                {s.FacePressElem.Hi(), s.FacePressFace.Hi(), s.FacePressDir.Hi(), s.FacePressValue.Hi2()});
            break;
        case LoadList::PickList:
            hi = s.PickList.Hi();
            break;
    }
    // The store's own list capacity applies as well, and 32767 is the most the 16-bit count can
    // hold. Node temperatures have returned before this, so the list capacity does not limit them.
    return std::clamp(std::min(hi, int(s.LoadListCapacity)), 0, 32767);
}

std::string ListFullMessage(const ModelStore& s, LoadList list)
{
    const int cap = ListCapacity(s, list);
    if (list == LoadList::PickList) {
        // The pick list has its own wording and returns here, which is why its case in the switch
        // below is empty.
        return "The load share pick list is full (" + std::to_string(cap) +
               " picks): further picks were not taken";
    }
    const char* name = "";
    switch (list) {
        case LoadList::NodeForce:
            name = "nodal forces";
            break;
        case LoadList::NodeDisp:
            name = "prescribed displacements";
            break;
        case LoadList::NodeTemp:
            name = "nodal temperatures";
            break;
        case LoadList::PointLoad:
            name = "point loads";
            break;
        case LoadList::DistLoad:
            name = "distributed loads";
            break;
        case LoadList::FacePress:
            name = "face pressures";
            break;
        case LoadList::PickList:
            break;
    }
    return std::string("The list of ") + name + " is full (" + std::to_string(cap) +
           " entries): nothing more was added";
}

std::string NoFaceMessage(int element, int face)
{
    return "Element " + std::to_string(element) + " has no face " + std::to_string(face) +
           ": no pressure was added";
}

// The number held chooses the wording: 1 gives "a load" and "it", 3 gives "3 loads" and "them".
std::string AddBesideHeldQuestion(const std::string& itemName, int held)
{
    const bool one = held == 1;
    return itemName + " already holds " + (one ? "a load" : std::to_string(held) + " loads") +
           " of this kind in this case.\n\nYes adds another load beside " + (one ? "it" : "them") +
           ".\nNo adds nothing: the load there is changed through List/Edit.";
}

// One pass over the used entries finds the first and last match and their number. For labels 7, 4,
// 7 and label 7 that is first 1, last 3, count 2. Without a match first and last keep their
// starting values, and FirstEntry relies on that for its 0.
EntryScan ScanEntries(const ModelStore& s, LoadList list, int label)
{
    EntryScan scan;
    const int n = UsedEntries(s, list);
    for (int k = 1; k <= n; ++k) {
        if (LabelOf(s, list, k) == label) {
            if (scan.count == 0) {
                scan.first = k;
            }
            scan.last = k;
            ++scan.count;
        }
    }
    return scan;
}

// ---- nodes -------------------------------------------------------------------------------

EntryOutcome AddNodeForce(ModelStore& s, int node, const EntryReals& r)
{
    // A node that is not defined yields the default outcome, and the store is left untouched.
    // Forces already on the node are not looked for: a second force becomes a second entry beside
    // the first.
    if (!IsNode(s, node)) {
        return {};
    }
    const int k = Append(s, LoadList::NodeForce);
    if (k == 0) {
        return {EntryStatus::Full, 0};
    }
    FillNodeForce(s, k, node, r.data());
    return {EntryStatus::Added, k};
}

// A node has one displacement entry, so a second call overwrites the first. Because the search
// comes before Append, a node already in the list can still be changed when the list is full.
EntryOutcome AddNodeDisp(ModelStore& s, int node, const EntryReals& r)
{
    if (!IsNode(s, node)) {
        return {};
    }
    int k = FirstEntry(s, LoadList::NodeDisp, node);
    const bool replace = k != 0;
    if (!replace) {
        k = Append(s, LoadList::NodeDisp);
        if (k == 0) {
            return {EntryStatus::Full, 0};
        }
    }
    FillNodeDisp(s, k, node, r.data());
    return {replace ? EntryStatus::Replaced : EntryStatus::Added, k};
}

// Follows the same one-per-node rule as displacements. The temperature is taken from r[1], and the
// label is written only for a new entry, since a found one carries it already.
EntryOutcome AddNodeTemp(ModelStore& s, int node, const EntryReals& r)
{
    if (!IsNode(s, node)) {
        return {};
    }
    int k = FirstEntry(s, LoadList::NodeTemp, node);
    const bool replace = k != 0;
    if (!replace) {
        k = Append(s, LoadList::NodeTemp);
        if (k == 0) {
            return {EntryStatus::Full, 0};
        }
        s.NodeTempNode[k] = std::int16_t(node);
    }
    s.NodeTempValue[k] = r[1];
    return {replace ? EntryStatus::Replaced : EntryStatus::Added, k};
}

DeleteOutcome DeleteNodeForce(ModelStore& s, int node, bool pick)
{
    return DeleteLast(s, LoadList::NodeForce, node, pick, RemoveNodeForce);
}

// There is no choice to offer here, since adding keeps one entry per node. Should the list hold
// more, the count tells of all of them but the first alone is removed.
DeleteOutcome DeleteNodeDisp(ModelStore& s, int node)
{
    const EntryScan scan = ScanEntries(s, LoadList::NodeDisp, node);
    return {scan.count, scan.count > 0 && RemoveNodeDisp(s, scan.first)};
}

DeleteOutcome DeleteNodeTemp(ModelStore& s, int node)
{
    const EntryScan scan = ScanEntries(s, LoadList::NodeTemp, node);
    return {scan.count, scan.count > 0 && RemoveNodeTemp(s, scan.first)};
}

bool RemoveNodeForce(ModelStore& s, int k)
{
    // The lambda must move every array that makes up an entry. A field left out would stay behind
    // and end up with the neighbouring entry's label.
    return Remove(s, LoadList::NodeForce, k, [&](int from, int to) {
        s.NodeForceNode[to] = s.NodeForceNode[from];
        for (int i = 1; i <= 7; ++i) {
            s.NodeForceValue(i, to) = s.NodeForceValue(i, from);
        }
    });
}

bool RemoveNodeDisp(ModelStore& s, int k)
{
    return Remove(s, LoadList::NodeDisp, k, [&](int from, int to) {
        s.NodeDispNode[to] = s.NodeDispNode[from];
        for (int i = 1; i <= 6; ++i) {
            s.NodeDispValue(i, to) = s.NodeDispValue(i, from);
        }
    });
}

bool RemoveNodeTemp(ModelStore& s, int k)
{
    return Remove(s, LoadList::NodeTemp, k, [&](int from, int to) {
        s.NodeTempNode[to] = s.NodeTempNode[from];
        s.NodeTempValue[to] = s.NodeTempValue[from];
    });
}

// ---- elements --------------------------------------------------------------------------

EntryOutcome AddPointLoad(LoadContext& ctx, int element, const EntryReals& r)
{
    // Slots 1 to 6 of r are the components, 7 the distance and 8 the code. Loads already on the
    // element are left alone, so several may stand side by side.
    ModelStore& s = ctx.store;
    if (!CarriesMemberLoads(s, element)) {
        return {};
    }
    const int k = Append(s, LoadList::PointLoad);
    if (k == 0) {
        return {EntryStatus::Full, 0};
    }
    s.PointLoadElems[k] = std::int16_t(element);
    for (int i = 1; i <= 6; ++i) {
        s.PointLoadComp(i, k) = r[std::size_t(i)];
    }
    s.PointLoadDist[k] = r[7];
    s.PointLoadCode[k] = Whole(r[8]);
    // Comes after the fields are filled because the check is given just the index and has to find
    // the load in the list. Its outcome does not alter the result returned here.
    CheckPointLoadPosition(ctx, k);
    return {EntryStatus::Added, k};
}

EntryOutcome AddDistLoad(LoadContext& ctx, int element, const EntryReals& r,
                         const std::function<bool()>& addBeside)
{
    ModelStore& s = ctx.store;
    if (!CarriesMemberLoads(s, element)) {
        return {};
    }
    // The piece is judged before the user is asked anything about it.
    const DistLoadFit fit = JudgeDistLoadLimits(s, element, r[7], r[8]);
    // The question is put only for a piece that was not refused, so the user is not asked about a
    // load that cannot be entered. An empty function means there is nothing to ask. Declining
    // leaves the list as it was.
    if (fit.refusal.empty() && addBeside && !addBeside()) {
        return {EntryStatus::Declined, 0};
    }
    // Tells the user what the judgement found; when it returns false no entry is made. Append
    // comes after it, so a refused piece does not use up a slot.
    if (!TellDistLoadFit(
            ctx, element, fit,
            "Distributed Load on Element" + common::Str(std::int32_t(element)) + " not entered")) {
        return {EntryStatus::Refused, 0};
    }
    // The limits stored are those of the judged fit, not r[7] and r[8] as given.
    const float start = fit.start, end = fit.end;
    const int k = Append(s, LoadList::DistLoad);
    if (k == 0) {
        return {EntryStatus::Full, 0};
    }
    s.DistLoadElem[k] = std::int16_t(element);
    for (int i = 1; i <= 6; ++i) {
        s.DistLoadValue(i, k) = r[std::size_t(i)];
    }
    s.DistLoadStartEnd(1, k) = start;
    s.DistLoadStartEnd(2, k) = end;
    s.DistLoadCode[k] = Whole(r[9]);
    return {EntryStatus::Added, k};
}

namespace {

// A new face pressure entry: `face` of `element`, direction code `dir` and
// the corner pressures values[1..4].
EntryOutcome AppendFacePressure(ModelStore& s, int element, std::int16_t face, std::int16_t dir,
                                const float* values)
{
    // The corner pressures are read from index 1, so both the given reals and the computed corners
    // can be passed with their slot 0 unused.
    const int k = Append(s, LoadList::FacePress);
    if (k == 0) {
        return {EntryStatus::Full, 0};
    }
    s.FacePressElem[k] = std::int16_t(element);
    s.FacePressFace[k] = face;
    s.FacePressDir[k] = dir;
    for (int i = 1; i <= 4; ++i) {
        s.FacePressValue(i, k) = values[i];
    }
    return {EntryStatus::Added, k};
}

}  // namespace

// Writes over entry k in place and tells whether anything changed. The caller must pass an index
// the list holds, since k is not checked here.
bool EditFacePressure(ModelStore& s, int k, int element, const EntryReals& r)
{
    const auto held = [&s, k] {
        return std::array<float, 7>{float(s.FacePressElem[k]), float(s.FacePressFace[k]),
                                    float(s.FacePressDir[k]),  s.FacePressValue(1, k),
                                    s.FacePressValue(2, k),    s.FacePressValue(3, k),
                                    s.FacePressValue(4, k)};
    };
    // The snapshot is taken before and after the writes, so the comparison sees the values as
    // stored: a face given as 2.2 is rounded to 2 and is no change if 2 was held.
    const std::array<float, 7> before = held();
    s.FacePressElem[k] = std::int16_t(element);
    s.FacePressFace[k] = Whole(r[0]);
    s.FacePressDir[k] = Whole(r[5]);
    for (int j = 1; j <= 4; ++j) {
        s.FacePressValue(j, k) = r[std::size_t(j)];
    }
    const std::array<float, 7> after = held();
    // Compares the bits, not the numbers: 0 and -0 count as a change, and an unchanged NaN does
    // not.
    return std::memcmp(before.data(), after.data(), sizeof before) != 0;
}

std::string FacePressureZeroNote(const EntryReals& r)
{
    const float p1 = r[1];
    bool varies = false;  // a point after P1 given: the pressure is meant to vary
    std::string zeros;
    for (std::size_t j = 2; j <= 4; ++j) {
        varies = varies || r[j] != 0.0f;
        if (r[j] == 0.0f) {
            zeros += (zeros.empty() ? "P" : ", P") + std::to_string(j);
        }
    }
    // The note is for a mixed load. Pressures 5, 0, 5, 0 give "P2, P4 of 0 take the pressure of P1
    // (5)", while 5, 0, 0, 0 is a uniform pressure and gives no note, as does a P1 of 0.
    if (p1 == 0.0f || !varies || zeros.empty()) {
        return {};
    }
    return zeros + " of 0 take the pressure of P1 (" + common::PlainFormSingle(p1) +
           "): a point left at 0 is not given. For a pressure that falls to nothing there, type a value "
           "close to 0.";
}

bool CarriesFacePressure(const ModelStore& s, int element)
{
    return IsFiniteElement(s, element);
}

EntryOutcome AddFacePressure(ModelStore& s, int element, const EntryReals& r)
{
    if (!IsFiniteElement(s, element)) {
        return {};
    }
    // Slot 0 of r is the face, 1 to 4 the corner pressures and 5 the direction code. The face is
    // looked up before Append, so a face the element does not have leaves the list unchanged.
    const std::int16_t face = Whole(r[0]);
    if (FaceNodeList(s, element, face).Empty()) {
        return {EntryStatus::NoFace, 0};
    }
    return AppendFacePressure(s, element, face, Whole(r[5]), r.data());
}

EntryOutcome AddDistFacePressure(ModelStore& s, int element, const EntryReals& r)
{
    if (!IsFiniteElement(s, element)) {
        return {};
    }
    const std::int16_t face = Whole(r[0]);
    const FaceNodes nodes = FaceNodeList(s, element, face);
    if (nodes.Empty()) {
        return {EntryStatus::NoFace, 0};
    }
    // The slots differ from those of a plain face pressure: r[1] and r[2] are the coordinate and
    // pressure at the start, r[3] and r[4] those at the end, and r[6] is the axis along which the
    // pressure varies.
    const int axis = Whole(r[6]);
    const float cs = r[1], ps = r[2], ce = r[3], pe = r[4];
    // Equal start and end coordinates would make the interpolation below divide by zero.
    if (axis < 1 || axis > 3 || cs == ce) {
        return {};
    }
    std::array<float, 5> corner{};
    bool any = false;
    // The face list runs from 1, corner after corner.
    for (int j = 1; j <= nodes.p && j < int(nodes.list.size()); ++j) {
        const int pos = nodes.list[std::size_t(j)];
        const int n = s.ElemNodes.InRange(pos, element) ? s.ElemNodes(pos, element) : 0;
        // Passes over a node for which the table has no coordinate along this axis; its corner
        // keeps the pressure 0.
        if (!s.NodeLocal.InRange(axis, n)) {
            continue;
        }
        const float c = s.NodeLocal(axis, n);
        // The start may lie above or below the end on the axis, and both ends count as inside.
        // Corners outside the range keep 0.
        const bool inRange = (ce > cs && cs <= c && c <= ce) || (cs > ce && ce <= c && c <= cs);
        if (!inRange) {
            continue;
        }
        if (j > 4) {
            // The entry holds four corners: a further face node in the range
            // cannot be given its pressure, so the entry is not made.
            return {};
        }
        // Linear between the two ends. From 10 at coordinate 0 to 2 at coordinate 4, a corner at 1
        // gets 10 + (2 - 10) * 1 / 4 = 8. With the ends given the other way round both differences
        // change sign and the result is the same.
        corner[std::size_t(j)] = ps + (pe - ps) * (c - cs) / (ce - cs);
        any = true;
    }
    // A face that lies wholly outside the range gets no entry, rather than one made of zeros.
    if (!any) {
        return {};
    }
    return AppendFacePressure(s, element, face, Whole(r[5]), corner.data());
}

// A geometry number of -1 is what marks a rigid link.
bool IsRigidLink(const ModelStore& s, int e)
{
    return IsElement(s, e) && s.ElemGeom.InRange(e) && s.ElemGeom[e] == -1;
}

// Narrower than the test for temperatures: a rigid link can pass IsLineElement and be given
// thermal values, but it takes no point or distributed loads.
bool CarriesMemberLoads(const ModelStore& s, int e)
{
    return IsLineElement(s, e) && !IsRigidLink(s, e);
}

// ElemType is read without a check, so the caller must know that e is a valid element. An element
// without a beam type entry counts as beam type 0.
int LibraryTypeOf(const ModelStore& s, int e)
{
    return common::LibraryType(s.ElemType[e], s.BeamType.InRange(e) ? s.BeamType[e] : std::int16_t(0));
}

std::string MemberLoadMisfit(const ModelStore& s, int e, std::string_view keyword)
{
    // An empty text has two meanings: the element takes the load, or there is no such element. A
    // caller that must tell them apart has to check the label itself.
    if (!IsElement(s, e)) {
        return {};
    }
    std::string why =
        common::ElementMisfit(keyword, e, LibraryTypeOf(s, e), s.ElemNode1[e] != s.ElemNode2[e]);
    if (!why.empty()) {
        // Puts a capital at the start of the message. It replaces the first letter outright, so it
        // depends on the wording of ElementMisfit beginning with an "e".
        why[0] = 'E';
        return why;
    }
    return IsRigidLink(s, e) ? common::RigidLinkLoadRefusal(e) : std::string();
}

bool HasElemThermalRow(const ModelStore& s, int e)
{
    return HasThermalRow(s, e);
}

// The flag exists because the value alone cannot tell a temperature of 0 degrees from one never
// given.
bool ElemTempGiven(const ModelStore& s, int e)
{
    return s.ElemTempGiven.InRange(e) && s.ElemTempGiven[e] != 0;
}

void MarkElemTempGiven(ModelStore& s, int e, bool given)
{
    if (s.ElemTempGiven.InRange(e)) {
        s.ElemTempGiven[e] = given ? 1 : 0;
    }
}

bool PropTempGiven(const ModelStore& s, int g)
{
    // A temperature other than 0 counts as given even without the flag. Clearing the flag is
    // therefore not enough to take a temperature away; the value has to be 0 as well.
    return s.PropTempGiven.InRange(g) && (s.PropTempGiven[g] != 0 || s.PropTemp[g] != 0);
}

void MarkPropTempGiven(ModelStore& s, int g, bool given)
{
    if (s.PropTempGiven.InRange(g)) {
        s.PropTempGiven[g] = given ? 1 : 0;
    }
}

bool PropLoadGiven(const ModelStore& s, int g, int which)
{
    // One 16-bit number holds a flag per load, with `which` as the bit position: which 2 tests the
    // bit worth 4.
    return s.PropLoadGiven.InRange(g) && (s.PropLoadGiven[g] & (1 << which)) != 0;
}

void MarkPropLoadGiven(ModelStore& s, int g, int which, bool given)
{
    if (s.PropLoadGiven.InRange(g)) {
        const int bit = 1 << which;
        // Changes one bit and leaves the others. From 5 (bits 0 and 2), giving which 1 makes 7;
        // then taking back which 0 makes 6.
        s.PropLoadGiven[g] = std::int16_t(given ? s.PropLoadGiven[g] | bit : s.PropLoadGiven[g] & ~bit);
    }
}

bool HoldsElemLoading(const ModelStore& s, int e)
{
    // A temperature given holds the element's line, 0 degrees included.
    return HasThermalRow(s, e) && (ElemTempGiven(s, e) || s.ElemTemp[e] != 0 || s.ElemPressIn[e] != 0 ||
                                   s.ElemTempOpp[e] != 0 || s.ElemPressOut[e] != 0);
}

// Counts from the start instead of adding or subtracting one, because setting values may fill a
// row, empty it or leave it held as before. The cap keeps the result within the 16-bit count.
void RecountElemTemp(ModelStore& s)
{
    int n = 0;
    for (int e = 1; e <= s.ElementCount; ++e) {
        n += HoldsElemLoading(s, e) ? 1 : 0;
    }
    s.ElemTempCount = std::int16_t(std::min(n, 32767));
}

EntryOutcome SetElemThermal(ModelStore& s, int element, const EntryReals& r,
                            const std::array<std::int16_t, 2>& thermalApply)
{
    if (!IsLineElement(s, element) || !HasThermalRow(s, element)) {
        return {};
    }
    // The two switches work separately: the second lets in the temperatures r[1] and r[3], the
    // first the pressures r[2] and r[4]. A pair not switched on keeps what the element had.
    if (thermalApply[1] == 1) {
        s.ElemTemp[element] = r[1];
        s.ElemTempOpp[element] = r[3];
        MarkElemTempGiven(s, element, true);
    }
    if (thermalApply[0] == 1) {
        s.ElemPressIn[element] = r[2];
        s.ElemPressOut[element] = r[4];
    }
    // Done before the test below, since writing zero pressures may have emptied a row that was
    // counted until now.
    RecountElemTemp(s);
    // An element left with nothing reports no entry, even though its values were written. When
    // something is held, the entry number returned is the element label, as there is no list
    // index.
    if (!HoldsElemLoading(s, element)) {
        return {};
    }
    return {EntryStatus::Added, element};
}

bool ClearElemThermal(ModelStore& s, int element)
{
    if (!HoldsElemLoading(s, element)) {
        return false;
    }
    s.ElemTemp[element] = s.ElemPressIn[element] = s.ElemTempOpp[element] = s.ElemPressOut[element] = 0;
    // The flag has to go along with the values; otherwise HoldsElemLoading would still count the
    // element as holding a temperature of 0 degrees.
    MarkElemTempGiven(s, element, false);
    RecountElemTemp(s);
    return true;
}

DeleteOutcome DeletePointLoad(ModelStore& s, int element, bool pick)
{
    return DeleteLast(s, LoadList::PointLoad, element, pick, RemovePointLoad);
}

DeleteOutcome DeleteDistLoad(ModelStore& s, int element, bool pick)
{
    return DeleteLast(s, LoadList::DistLoad, element, pick, RemoveDistLoad);
}

DeleteOutcome DeleteFacePressure(ModelStore& s, int element, bool pick)
{
    return DeleteLast(s, LoadList::FacePress, element, pick, RemoveFacePressure);
}

// False for an index outside the list. Values 1 and 2, 3 and 4, and 5 and 6 are compared in pairs,
// and a difference in one pair is enough to call the load varying.
bool DistLoadPartialOrVarying(const ModelStore& s, int k)
{
    if (k < 1 || k > UsedEntries(s, LoadList::DistLoad)) {
        return false;
    }
    // Whole by the readers' rule: a piece that covers the clear span.
    return !ShownDistLoad(s, k).full || s.DistLoadValue(1, k) != s.DistLoadValue(2, k) ||
           s.DistLoadValue(3, k) != s.DistLoadValue(4, k) || s.DistLoadValue(5, k) != s.DistLoadValue(6, k);
}

bool RemovePointLoad(ModelStore& s, int k)
{
    return Remove(s, LoadList::PointLoad, k,
                  [&](int from, int to) { CopyPointLoadEntry(s, from, to, s.PointLoadElems[from]); });
}

bool RemoveDistLoad(ModelStore& s, int k)
{
    return Remove(s, LoadList::DistLoad, k,
                  [&](int from, int to) { CopyDistLoadEntry(s, from, to, s.DistLoadElem[from]); });
}

bool RemoveFacePressure(ModelStore& s, int k)
{
    return Remove(s, LoadList::FacePress, k,
                  [&](int from, int to) { CopyFacePressureEntry(s, from, to, s.FacePressElem[from]); });
}

// ---- faces by node group -------------------------------------------------------------------

int GroupFaceCount(const ModelStore& s, int e)
{
    // The order of the tests matters: a type from 50 to 69 has one face whatever its node count,
    // so type 55 with 3 nodes gives 1, not 3. A type above 69 without 8 nodes goes on to the
    // node-count rules, so with 4 nodes it gives 4. The type is read unchecked, so e must be a
    // valid element.
    const int type = s.ElemType[e];
    const int nodes = s.ElemNodeCount.InRange(e) ? s.ElemNodeCount[e] : 0;
    if (type > 69 && nodes == 8) {
        return 6;
    }
    if (type >= 50 && type <= 69) {
        return 1;
    }
    if (nodes == 3 || nodes == 6) {
        return 3;
    }
    return 4;
}

// A face is loaded when all its nodes belong to the group. The reals come by value because slot 0
// is overwritten with the face number for each face loaded.
std::vector<EntryOutcome> ApplyFaceLoadsByGroup(ModelStore& s, int group, EntryReals reals,
                                                int useDistribution)
{
    std::vector<EntryOutcome> out;
    if (group <= 0) {
        return out;
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (!IsFiniteElement(s, e)) {
            continue;
        }
        const int faces = GroupFaceCount(s, e);
        for (int face = 1; face <= faces; ++face) {
            const FaceNodes nodes = FaceNodeList(s, e, face);
            // Needed before the node test: with no nodes to look at, that test would hold and an
            // absent face would pass as part of the group.
            if (nodes.Empty()) {
                continue;
            }
            bool all = true;
            for (int j = 1; j <= nodes.p && j < int(nodes.list.size()) && all; ++j) {
                const int pos = nodes.list[std::size_t(j)];
                // A position missing from the table gives node 0, which fails the n >= 1 test
                // below and so rules the whole face out.
                const int n = s.ElemNodes.InRange(pos, e) ? s.ElemNodes(pos, e) : 0;
                all = s.NodeGroup.InRange(n) && n >= 1 && s.NodeGroup[n] == group;
            }
            if (!all) {
                continue;
            }
            reals[0] = float(face);
            // One outcome is kept per matching face, including faces refused or met by a full
            // list. The walk does not stop at such a face.
            out.push_back(useDistribution != 0 ? AddDistFacePressure(s, e, reals)
                                               : AddFacePressure(s, e, reals));
        }
    }
    return out;
}

// ---- copies ------------------------------------------------------------------------------------

namespace {

// What `fill` returns for an entry it refused to copy: nothing was added,
// and the copy goes on with the next entry.
constexpr int kCopyRefused = -1;

// A member load copied onto a rigid link is refused, named once a copy.
bool RefuseRigidLinkTarget(LoadContext& ctx, int target, bool& told)
{
    // The caller holds `told` for the length of one copy, so several loads bound for the same
    // rigid link bring up a single message.
    if (!IsRigidLink(ctx.store, target)) {
        return false;
    }
    if (!told) {
        told = true;
        ctx.prompter.Message(common::RigidLinkLoadRefusal(target), "Element Loads - Not Copied");
    }
    return true;
}

// The list copy rule: entries 1..n (n the count at the start) on the source
// go to the target; `fill` makes the new entry m from entry k and returns
// the entry to draw (kCopyRefused for none). A full list ends the copy.
template <class Fill>
CopyOutcome CopyList(ModelStore& s, LoadList list, int source, int increment, Fill&& fill)
{
    CopyOutcome out;
    // Fixed before the loop because `fill` may append. With increment 0 the target is the source
    // itself, and a moving end would meet each new entry in turn and copy it again until the list
    // was full.
    const int n = UsedEntries(s, list);
    const int target = CopyTarget(s, list, source, increment);
    for (int k = 1; k <= n; ++k) {
        if (LabelOf(s, list, k) != source) {
            continue;
        }
        if (target == 0) {
            break;
        }
        const int m = fill(k, target);
        if (m == kCopyRefused) {
            continue;
        }
        // 0 is what Append returns for a full list, so further entries would fail too. The copies
        // made so far stay and are listed in the outcome.
        if (m == 0) {
            out.full = true;
            break;
        }
        out.entries.push_back(m);
    }
    return out;
}

}  // namespace

CopyOutcome CopyNodeForces(ModelStore& s, int source, int increment)
{
    return CopyList(s, LoadList::NodeForce, source, increment, [&](int k, int target) {
        const int m = Append(s, LoadList::NodeForce);
        if (m != 0) {
            std::array<float, 8> v{};
            for (int i = 1; i <= 7; ++i) {
                v[std::size_t(i)] = s.NodeForceValue(i, k);
            }
            FillNodeForce(s, m, target, v.data());
        }
        return m;
    });
}

CopyOutcome CopyNodeDisps(ModelStore& s, int source, int increment)
{
    return CopyList(s, LoadList::NodeDisp, source, increment, [&](int k, int target) {
        // Keeps the one-per-node rule: an entry on the target is overwritten, and a new one is
        // made only when there is none.
        int m = FirstEntry(s, LoadList::NodeDisp, target);
        if (m == 0) {
            m = Append(s, LoadList::NodeDisp);
        }
        // With increment 0 the target's entry is the source entry, so there is nothing to copy; it
        // is still returned as an entry to draw.
        if (m != 0 && m != k) {
            std::array<float, 7> v{};
            for (int i = 1; i <= 6; ++i) {
                v[std::size_t(i)] = s.NodeDispValue(i, k);
            }
            FillNodeDisp(s, m, target, v.data());
        }
        return m;
    });
}

CopyOutcome CopyNodeTemps(ModelStore& s, int source, int increment)
{
    return CopyList(s, LoadList::NodeTemp, source, increment, [&](int k, int target) {
        // Looks for the target's entry first, as for displacements, so a full list still lets an
        // existing temperature be replaced.
        int m = FirstEntry(s, LoadList::NodeTemp, target);
        if (m == 0) {
            m = Append(s, LoadList::NodeTemp);
        }
        if (m != 0) {
            s.NodeTempNode[m] = std::int16_t(target);
            s.NodeTempValue[m] = s.NodeTempValue[k];
        }
        return m;
    });
}

CopyOutcome CopyPointLoads(LoadContext& ctx, int source, int increment)
{
    ModelStore& s = ctx.store;
    bool told = false;
    return CopyList(s, LoadList::PointLoad, source, increment, [&](int k, int target) {
        if (RefuseRigidLinkTarget(ctx, target, told)) {
            return kCopyRefused;
        }
        const int m = Append(s, LoadList::PointLoad);
        if (m != 0) {
            CopyPointLoadEntry(s, k, m, std::int16_t(target));
            // The distance is carried over unchanged from the source element, so the load has to
            // be checked afresh on its new element.
            CheckPointLoadPosition(ctx, m);
        }
        return m;
    });
}

CopyOutcome CopyDistLoads(LoadContext& ctx, int source, int increment)
{
    ModelStore& s = ctx.store;
    int refused = 0;
    bool told = false;
    CopyOutcome out = CopyList(s, LoadList::DistLoad, source, increment, [&](int k, int target) {
        if (RefuseRigidLinkTarget(ctx, target, told)) {
            ++refused;
            return kCopyRefused;
        }
        // The limits are fitted to the target in local variables, so the source entry stays as it
        // is whatever the fitting does to them.
        float start = s.DistLoadStartEnd(1, k), end = s.DistLoadStartEnd(2, k);
        if (!FitDistLoadLimits(ctx, target, start, end,
                               "Distributed Load of Element" + common::Str(std::int32_t(source)) +
                                   " not copied to Element" + common::Str(std::int32_t(target)))) {
            ++refused;
            return kCopyRefused;
        }
        const int m = Append(s, LoadList::DistLoad);
        if (m != 0) {
            CopyDistLoadEntry(s, k, m, std::int16_t(target));
            // CopyDistLoadEntry has just brought over the source's limits; these two lines replace
            // them with the fitted ones and so must come after it.
            s.DistLoadStartEnd(1, m) = start;
            s.DistLoadStartEnd(2, m) = end;
        }
        return m;
    });
    // CopyList passes over refused entries without counting them, so the number is gathered by the
    // lambda and added here.
    out.refused = refused;
    return out;
}

CopyOutcome CopyFacePressures(ModelStore& s, int source, int increment)
{
    return CopyList(s, LoadList::FacePress, source, increment, [&](int k, int target) {
        const int m = Append(s, LoadList::FacePress);
        if (m != 0) {
            CopyFacePressureEntry(s, k, m, std::int16_t(target));
        }
        return m;
    });
}

CopyOutcome CopyElemThermal(ModelStore& s, int source, int increment)
{
    CopyOutcome out;
    const int target = source + increment;
    // Both rows must exist, since the loop below indexes all four arrays for source and target
    // without a further check.
    if (target < 1 || target > s.ElementCount || !HasThermalRow(s, source) || !HasThermalRow(s, target)) {
        return out;
    }
    for (decltype(&ModelStore::ElemTemp) row : {&ModelStore::ElemTemp, &ModelStore::ElemPressIn,
                                                &ModelStore::ElemTempOpp, &ModelStore::ElemPressOut}) {
        // A temperature given travels even at 0 degrees; a pressure of 0 is
        // none.
        const bool temperature = row == &ModelStore::ElemTemp || row == &ModelStore::ElemTempOpp;
        // Values that are not given leave the target's own in place. A source with a given
        // temperature of 0 and no pressures sets the target's temperatures to 0, while a pressure
        // of 3 already on the target stays 3.
        if ((s.*row)[source] != 0 || (temperature && ElemTempGiven(s, source))) {
            (s.*row)[target] = (s.*row)[source];
        }
    }
    if (ElemTempGiven(s, source)) {
        MarkElemTempGiven(s, target, true);
    }
    RecountElemTemp(s);
    out.entries.push_back(target);
    return out;
}

// ---- load share pick list ------------------------------------------------------------------------

PickStatus AddToPickList(ModelStore& s, int node)
{
    if (!IsNode(s, node)) {
        return PickStatus::Skipped;
    }
    // Picks are not compared with those already held: a node picked twice is stored twice.
    const int k = Append(s, LoadList::PickList);
    if (k == 0) {
        return PickStatus::Full;
    }
    s.PickList[k] = std::int16_t(node);
    return PickStatus::Stored;
}

PickStatus AddElementToPickList(ModelStore& s, int element)
{
    // Nodes and elements go into the same array as bare labels, so an entry does not show which of
    // the two it is.
    if (!IsLineElement(s, element)) {
        return PickStatus::Skipped;
    }
    const int k = Append(s, LoadList::PickList);
    if (k == 0) {
        return PickStatus::Full;
    }
    s.PickList[k] = std::int16_t(element);
    std::optional<float> length;
    // An element with an offset code counts with its offset length. If there is no code, or that
    // length cannot be had, the stored element length is used, and failing that 0.
    if (s.ElemOffsetCode.InRange(element) && s.ElemOffsetCode[element] != 0) {
        length = OffsetElementLength(s, element);
    }
    if (!length && s.ElemLength.InRange(element)) {
        length = s.ElemLength[element];
    }
    // Reached only after the pick is stored, so a skipped element or a full list does not add to
    // the sum. A total of 4 and an element 2.5 long give 6.5.
    s.PickListLength += length.value_or(0.0f);
    return PickStatus::Stored;
}

}  // namespace loads
