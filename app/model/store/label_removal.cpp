/*
 * Removes nodes, elements and couples from the model tables, or prepares a label for a new item,
 * after settling what depended on the old one. Short float lists, the prints, identify what stands
 * on a label; comparing them tells a real replacement from a rewrite of the same item. Order
 * matters: the hook is told and the connected nodes are marked while the fields still hold the old
 * item, offsets and couples that borrow an element's axes are moved off it while it still stands,
 * and only then is the slot cleared. Released axes and file failures come back as texts in
 * AxesReleased.
 */
#include "app/model/store/label_removal.h"

#include <algorithm>
#include <exception>

#include "app/model/store/element_blank.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/restraints.h"

namespace model {

// Empty for a label outside the tables, {0} for a free slot, else a leading 1 and the coordinates,
// so the lengths 0, 1 and 4 keep the cases apart. Any non-zero NodeDefined counts as present, so
// the -1 that KeepNodesOf sets leaves the print unchanged.
ItemPrint NodePrint(const ModelStore& st, int n)
{
    if (n < 1 || !st.NodeDefined.InRange(n) || !st.NodeX.InRange(n)) {
        return {};
    }
    if (st.NodeDefined[n] == 0) {
        return {0};
    }
    return {1, st.NodeX[n], st.NodeY[n], st.NodeZ[n]};
}

// A beam of type 0 on nodes 5 and 6 gives {0, 5, 6}, which its length keeps apart from the {0} of
// a line element with both nodes 0. Types from 30 add their listed nodes, at most the first 10:
// type 50 on four nodes gives seven values.
ItemPrint ElementPrintOf(int type, int n1, int n2, const std::vector<int>& listNodes)
{
    if (type < 30) {
        // A line element on one node (E,4,3,3) is a member that the save
        // removes: until then it holds its label and what names it, so that
        // the save's removal names them.
        return n1 == n2 && n1 == 0 ? ItemPrint{0} : ItemPrint{float(type), float(n1), float(n2)};
    }
    ItemPrint p{float(type), float(n1), float(n2)};
    for (std::size_t k = 0; k < listNodes.size() && k < 10; ++k) {
        p.push_back(float(listNodes[k]));
    }
    return p;
}

ItemPrint ElementPrint(const ModelStore& st, int e)
{
    if (e < 1 || !st.ElemType.InRange(e) || !st.ElemNode1.InRange(e)) {
        return {};
    }
    // Gathered for any type, though ElementPrintOf uses the list only from type 30. The two limits
    // keep a larger ElemNodeCount from reading past the node table.
    std::vector<int> list;
    for (int k = 1; k <= std::min<int>(st.ElemNodeCount[e], 10) && k <= st.ElemNodes.Hi1(); ++k) {
        list.push_back(st.ElemNodes(k, e));
    }
    // A slot the save cleared holds the first connected node at both ends
    // and no section or material: no member stands there. A line element
    // written on one node stands, codes or none, until the save removes it.
    if (st.ElemType[e] < 30 && st.ElemNode1[e] == st.ElemNode2[e] && st.ElemGeom[e] == 0 &&
        st.ElemMat[e] == 0 && st.ElemCleared.InRange(e) && st.ElemCleared[e] != 0) {
        return {0};
    }
    return ElementPrintOf(st.ElemType[e], st.ElemNode1[e], st.ElemNode2[e], list);
}

ItemPrint CouplePrint(const ModelStore& st, int c)
{
    if (c < 1 || !st.CoupleNode1.InRange(c) || !st.CoupleNode2.InRange(c)) {
        return {};
    }
    // One non-zero node is enough for a couple to have a full print; only a slot with both nodes 0
    // is free.
    if (st.CoupleNode1[c] == 0 && st.CoupleNode2[c] == 0) {
        return {0};
    }
    return {1, float(st.CoupleNode1[c]), float(st.CoupleNode2[c])};
}

ItemPrint PrintOf(const ModelStore& st, LabelKind kind, int label)
{
    switch (kind) {
        case LabelKind::Node:
            return NodePrint(st, label);
        case LabelKind::Element:
            return ElementPrint(st, label);
        case LabelKind::Couple:
            break;
    }
    return CouplePrint(st, label);
}

// The print is read from the tables, so this must run before the caller clears the label;
// afterwards the label would print as a free slot.
void NoteLabelRemoved(ModelStore& st, LabelKind kind, int label)
{
    if (!st.hooks.LabelRemoved) {
        return;
    }
    const ItemPrint before = PrintOf(st, kind, label);
    if (Stands(before)) {
        st.hooks.LabelRemoved(kind, std::int16_t(label), before);
    }
}

// For a label that has already been overwritten: `before` must be taken ahead of the change.
// Values are compared exactly, so rewriting a node with the same coordinates reports nothing,
// while moving it reports the old print.
void NoteLabelReplaced(ModelStore& st, LabelKind kind, int label, const ItemPrint& before)
{
    if (st.hooks.LabelRemoved && Stands(before) && PrintOf(st, kind, label) != before) {
        st.hooks.LabelRemoved(kind, std::int16_t(label), before);
    }
}

// Items run through the elements and then the couples: with 10 elements and 3 couples, item 12 is
// couple 2. Code 0 skips an item without reading the file. An exception from the read or from
// `visit` ends the walk and reaches the caller.
void EachOffset(const ModelStore& st, const std::function<void(int item, const ElemOffsetRecord&)>& visit)
{
    const int items = int(st.ElementCount) + int(st.CoupleCount);
    for (int i = 1; i <= items && st.ElemOffsetCode.InRange(i); ++i) {
        if (st.ElemOffsetCode[i] == 0) {
            continue;
        }
        const bool element = i <= st.ElementCount;
        const int c = i - st.ElementCount;
        // An element with the same node at both ends, or a couple without a second node, is passed
        // over even when its offset code is set.
        const bool stands = element ? st.ElemNode1.InRange(i) && st.ElemNode1[i] != st.ElemNode2[i]
                                    : st.CoupleNode2.InRange(c) && st.CoupleNode2[c] != 0;
        if (stands) {
            visit(i, UnpackOffsetRecord(st.OffsetFile.Read(i)));
        }
    }
}

// Without a reference element (0) the offset end alone is named.
std::string OffsetText(const ModelStore& st, int item, int end, int reference)
{
    const std::string owner = item <= st.ElementCount ? "element " + std::to_string(item)
                                                      : "couple " + std::to_string(item - st.ElementCount);
    const std::string text = "Offset of " + owner + ", end " + std::to_string(end);
    return reference == 0 ? text : text + ": axes of element " + std::to_string(reference);
}

// The offset code works as a bit mask: 1 is end 1, 2 is end 2, and 3 has both bits set and names
// both ends. Call it before the code is cleared, or the list comes back empty.
std::vector<std::string> OwnOffsetTexts(const ModelStore& st, int e)
{
    std::vector<std::string> named;
    for (const int end : {1, 2}) {
        if (e >= 1 && e <= st.ElementCount && st.ElemOffsetCode.InRange(e) &&
            (st.ElemOffsetCode[e] & end) != 0) {
            named.push_back(OffsetText(st, e, end, 0));
        }
    }
    return named;
}

std::vector<std::string> CoupleOwnOffsetTexts(const ModelStore& st, int c)
{
    std::vector<std::string> named;
    const int item = int(st.ElementCount) + c;
    for (const int end : {1, 2}) {
        if (c >= 1 && c <= st.CoupleCount && st.ElemOffsetCode.InRange(item) && st.ElemOffsetCode[item] > 0 &&
            (st.ElemOffsetCode[item] & end) != 0) {
            named.push_back(OffsetText(st, item, end, 0));
        }
    }
    return named;
}

std::string CoupleAxesText(int couple, int element)
{
    return "Couple " + std::to_string(couple) + ": axes of element " + std::to_string(element);
}

// Works in two passes: EachOffset first collects the records that use the axes of `element`, then
// each is rewritten, so no record changes during the walk. If reading fails part way, the records
// collected by then are still converted, and a failure on one item does not stop the next.
AxesReleased ReleaseOffsetAxes(ModelStore& st, int element, const ItemTouched& touched)
{
    AxesReleased out;
    std::vector<std::pair<int, ElemOffsetRecord>> held;
    try {
        EachOffset(st, [&](int item, const ElemOffsetRecord& r) {
            // The element's own offsets are left out, since they go with it. A reference number on
            // an end whose bit in Code is not set is ignored.
            if (item != element && (((r.Code & 1) != 0 && r.End1RefElem == element) ||
                                    ((r.Code & 2) != 0 && r.End2RefElem == element))) {
                held.emplace_back(item, r);
            }
        });
    } catch (const std::exception& e) {
        out.failed.push_back("The offsets that take their axes from element " + std::to_string(element) +
                             " could not be read: " + e.what());
    }
    for (auto& [item, rec] : held) {
        try {
            if (touched) {
                const bool couple = item > st.ElementCount;
                touched(couple ? LabelKind::Couple : LabelKind::Element,
                        couple ? item - st.ElementCount : item);
            }
            // The components in global axes, as the save reads them: by the
            // reference's axes while it stands, else as they are.
            ElemOffsetRecord global = rec;
            AxisWork work;
            ElemOffsetGeometry(st, work, 1, item, global);
            // The conversion turned both ends of the copy global, but only an end that names
            // `element` is taken over. With end 1 in the axes of element 7 and end 2 in those of
            // element 9, releasing 7 gives end 1 reference 0 and leaves end 2 as it was.
            if ((rec.Code & 1) != 0 && rec.End1RefElem == element) {
                out.released.push_back(OffsetText(st, item, 1, element));
                rec.End1RefElem = 0;
                rec.End1DX = global.End1DX, rec.End1DY = global.End1DY, rec.End1DZ = global.End1DZ;
            }
            if ((rec.Code & 2) != 0 && rec.End2RefElem == element) {
                out.released.push_back(OffsetText(st, item, 2, element));
                rec.End2RefElem = 0;
                rec.End2DX = global.End2DX, rec.End2DY = global.End2DY, rec.End2DZ = global.End2DZ;
            }
            // Code is unchanged, because the offset itself remains; ElemOffsetCode therefore still
            // mirrors the record.
            WriteOffsetRecord(st, item, rec);
            st.ModelModified = 1;
        } catch (const std::exception& e) {
            out.failed.push_back(OffsetText(st, item, rec.End1RefElem == element ? 1 : 2, element) +
                                 ": the offset could not be put into global axes: " + e.what());
        }
    }
    return out;
}

AxesReleased ReleaseCoupleAxes(ModelStore& st, int element, int heir, const ItemTouched& touched)
{
    AxesReleased out;
    for (int k = 1; k <= st.CoupleCount && k <= st.CoupleF1.Hi(); ++k) {
        // Without the test for an element below 1, element 0 would match each standing couple
        // whose CoupleF1 is 0.
        if (element < 1 || st.CoupleF1[k] != element || st.CoupleNode2[k] == 0) {
            continue;
        }
        out.released.push_back(CoupleAxesText(k, element));
        if (touched) {
            touched(LabelKind::Couple, k);
        }
        // The couple passes to `heir`, yet it is listed as released whatever `heir` is.
        st.CoupleF1[k] = std::int16_t(heir);
        st.ModelModified = 1;
    }
    return out;
}

// A zero in NodeDefined is what frees the slot; the coordinates stay in the tables. The hook is
// told first, while the print can still give them.
void RemoveNode(ModelStore& st, int n)
{
    if (n < 1 || !st.NodeDefined.InRange(n)) {
        return;
    }
    NoteLabelRemoved(st, LabelKind::Node, n);
    st.NodeDefined[n] = 0;
    if (st.NodeVisible.InRange(n)) {
        st.NodeVisible[n] = 0;
    }
    RemoveRestraintEntry(st, std::int16_t(n));
}

// Labels come back as stored, so zeros and repeats can occur and callers must skip those below 1.
// For a node the list is empty.
std::vector<int> NodesOf(const ModelStore& st, LabelKind kind, int label)
{
    std::vector<int> nodes;
    if (kind == LabelKind::Couple) {
        if (label < 1 || !st.CoupleNode1.InRange(label) || !st.CoupleNode2.InRange(label)) {
            return nodes;
        }
        nodes = {st.CoupleNode1[label], st.CoupleNode2[label]};
    } else if (kind == LabelKind::Element) {
        const int e = label;
        if (e < 1 || !st.ElemType.InRange(e) || !st.ElemNode1.InRange(e)) {
            return nodes;
        }
        if (st.ElemType[e] >= 30) {
            for (int k = 1; k <= std::min<int>(st.ElemNodeCount[e], 10) && k <= st.ElemNodes.Hi1(); ++k) {
                nodes.push_back(st.ElemNodes(k, e));
            }
        } else {
            nodes = {st.ElemNode1[e], st.ElemNode2[e]};
            if (st.ElemNode3[e] > 0) {
                nodes.push_back(st.ElemNode3[e]);
            }
        }
    }
    return nodes;
}

void KeepNodesOf(ModelStore& st, LabelKind kind, int label, const ItemTouched& touched)
{
    for (const int n : NodesOf(st, kind, label)) {
        // Skipping nodes already at -1 also means that a node listed twice is passed to `touched`
        // once.
        if (n < 1 || !st.NodeDefined.InRange(n) || st.NodeDefined[n] == 0 || st.NodeDefined[n] == -1) {
            continue;
        }
        if (touched) {
            touched(LabelKind::Node, n);
        }
        st.NodeDefined[n] = -1;
    }
}

// Detaches the element from what refers to it but leaves its own fields and offset code alone. The
// caller finishes the work: RemoveElement blanks the slot, while RemoveWhenReplaced with
// `keepFields` clears just the code.
AxesReleased ReleaseElement(ModelStore& st, int e, const ItemTouched& touched, int heir)
{
    AxesReleased out;
    if (e < 1 || !st.ElemNode1.InRange(e) || !st.ElemType.InRange(e)) {
        return out;
    }
    NoteLabelRemoved(st, LabelKind::Element, e);
    KeepNodesOf(st, LabelKind::Element, e, touched);
    // Released while the element still stands, so that each offset keeps
    // its place.
    out = ReleaseOffsetAxes(st, e, touched);
    AxesReleased couples = ReleaseCoupleAxes(st, e, heir, touched);
    // Only the released texts are joined, as ReleaseCoupleAxes adds nothing to `failed`.
    out.released.insert(out.released.end(), couples.released.begin(), couples.released.end());
    return out;
}

AxesReleased RemoveElement(ModelStore& st, int e, const ItemTouched& touched, int heir)
{
    if (e < 1 || !st.ElemNode1.InRange(e) || !st.ElemType.InRange(e)) {
        return {};
    }
    AxesReleased out = ReleaseElement(st, e, touched, heir);
    try {
        BlankElement(st, std::int16_t(e));
    } catch (const std::exception& ex) {
        out.failed.push_back("The offsets of element " + std::to_string(e) +
                             " could not be cleared: " + ex.what());
        // With code 0 EachOffset passes over the element, even if its record in the file still
        // holds components.
        st.ElemOffsetCode[e] = 0;
    }
    return out;
}

void RemoveCouple(ModelStore& st, int c, const ItemTouched& touched)
{
    if (c < 1 || !st.CoupleNode1.InRange(c)) {
        return;
    }
    // Both calls read the couple's nodes, so they must come before the zeros below.
    NoteLabelRemoved(st, LabelKind::Couple, c);
    KeepNodesOf(st, LabelKind::Couple, c, touched);
    st.CoupleNode1[c] = 0;
    st.CoupleNode2[c] = 0;
    st.CoupleProp[c] = 0;
    st.CoupleF1[c] = 0;
    st.CoupleF2[c] = 0;
    st.CoupleRot[c] = 0;
    st.CoupleGroup[c] = 0;
    st.CoupleVisible[c] = 0;
    if (const int item = int(st.ElementCount) + c; st.ElemOffsetCode.InRange(item)) {
        st.ElemOffsetCode[item] = 0;
    }
}

// Acts only when something stands on the label and `after` differs from it: a beam {0, 5, 6}
// rewritten as {0, 5, 6} returns false and changes nothing, while {0, 5, 8} removes the old beam
// and returns true. Writing the new item is left to the caller. `keepFields` has no effect on a
// node.
bool RemoveWhenReplaced(ModelStore& st, LabelKind kind, int label, const ItemPrint& after, bool keepFields,
                        std::vector<std::string>* released, std::vector<std::pair<bool, std::int16_t>>* held)
{
    const ItemPrint before = PrintOf(st, kind, label);
    if (!Stands(before) || before == after) {
        return false;
    }
    // Collected before the removal clears the node fields. The flag is true for a couple's node
    // and false for an element's, so the beam above gives {false, 5} and {false, 6}.
    if (held != nullptr && kind != LabelKind::Node) {
        for (const int n : NodesOf(st, kind, label)) {
            if (n > 0) {
                held->emplace_back(kind == LabelKind::Couple, std::int16_t(n));
            }
        }
    }
    switch (kind) {
        case LabelKind::Node:
            RemoveNode(st, label);
            break;
        case LabelKind::Element: {
            // With `keepFields` the fields the line leaves stay on the label;
            // what belonged to the member that stood there (its own offsets,
            // what took its axes) goes with it, named.
            const std::vector<std::string> own = OwnOffsetTexts(st, label);
            AxesReleased r = keepFields ? ReleaseElement(st, label) : RemoveElement(st, label);
            r.released.insert(r.released.end(), own.begin(), own.end());
            // ReleaseElement leaves this code set, and the new member would otherwise take over
            // the old one's offsets.
            if (keepFields) {
                st.ElemOffsetCode[label] = 0;
            }
            if (released != nullptr) {
                released->insert(released->end(), r.released.begin(), r.released.end());
            }
            break;
        }
        case LabelKind::Couple:
            if (released != nullptr) {
                const std::vector<std::string> own = CoupleOwnOffsetTexts(st, label);
                released->insert(released->end(), own.begin(), own.end());
            }
            if (!keepFields) {
                RemoveCouple(st, label);
                break;
            }
            // Follows RemoveCouple but leaves the couple's own fields in place; its offset code is
            // still cleared, so the old offsets do not pass to the new couple.
            NoteLabelRemoved(st, LabelKind::Couple, label);
            KeepNodesOf(st, LabelKind::Couple, label);
            if (const int item = int(st.ElementCount) + label; st.ElemOffsetCode.InRange(item)) {
                st.ElemOffsetCode[item] = 0;
            }
            break;
    }
    return true;
}

}  // namespace model
