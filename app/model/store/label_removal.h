// The one removal of a node, element or couple label. Every edit that takes
// a label away from an item (a deletion by a command or a definition line,
// an element line written over a standing element, Undo and Re-do) goes
// through it, so that the edit is told to the store's LabelRemoved hook and
// the loads, group entries and design entries that name the label are
// carried or named when the model is saved, never left for the item that
// takes the label next.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/store/model_store.h"
#include "app/model/store/store_records.h"

namespace model {

// What makes node `n`, element `e` or couple `c` that item: {0} when the
// label holds none, empty for a label outside the arrays.
ItemPrint NodePrint(const ModelStore& st, int n);
// The print an element of `type` on end nodes n1, n2 and, from type 30 on,
// `listNodes` has once it is written.
ItemPrint ElementPrintOf(int type, int n1, int n2, const std::vector<int>& listNodes = {});
ItemPrint ElementPrint(const ModelStore& st, int e);
ItemPrint CouplePrint(const ModelStore& st, int c);
ItemPrint PrintOf(const ModelStore& st, LabelKind kind, int label);

// True when the print names a standing item.
inline bool Stands(const ItemPrint& p)
{
    return p.size() > 1;
}

// Tells the hook that the item at `label` goes, when one stands there. The
// caller then clears or overwrites it.
void NoteLabelRemoved(ModelStore& st, LabelKind kind, int label);

// A definition written over `label`: when the item `before` described stood
// there and another stands now, the first was taken away and is told.
void NoteLabelReplaced(ModelStore& st, LabelKind kind, int label, const ItemPrint& before);

// Called just before a removal changes another item than the one it takes
// away (an offset or a couple that takes its axes from it), so that the
// caller can keep the item as it was (the Undo journal).
using ItemTouched = std::function<void(LabelKind kind, int label)>;

// What a removal did to the items that took their axes from the element
// taken away: "Offset of element 4, end 1: axes of element 3" and "Couple 3:
// axes of element 3" texts, and the offsets it could not change, named.
struct AxesReleased {
    std::vector<std::string> released;
    std::vector<std::string> failed;
};

// The offset records of the items that stand and hold offsets, item by item
// (element e is item e, couple c item ElementCount + c). Throws as the
// offset file's reads.
void EachOffset(const ModelStore& st, const std::function<void(int item, const ElemOffsetRecord&)>& visit);

// "Offset of element 4, end 1: axes of element 3" for end `end` of offset
// item `item`.
std::string OffsetText(const ModelStore& st, int item, int end, int reference);
// "Offset of element 4, end 1" for each end of element `e`'s own offsets
// (its offset code): what goes with the member when another item is
// written over its label or it is moved to other nodes.
std::vector<std::string> OwnOffsetTexts(const ModelStore& st, int e);
// "Offset of couple 2, end 1" for each end of couple `c`'s own offsets: what
// goes with the couple when another is written over its label.
std::vector<std::string> CoupleOwnOffsetTexts(const ModelStore& st, int c);
// "Couple 3: axes of element 3".
std::string CoupleAxesText(int couple, int element);

// Element `element` is about to go: every offset end of another element or
// couple that takes its axes from it is put into global axes, so that no
// offset names the freed label (nor the element that later takes it). The
// offset keeps its place while `element` still stands; otherwise its
// components are taken as global, as the save reads a missing reference.
AxesReleased ReleaseOffsetAxes(ModelStore& st, int element, const ItemTouched& touched = {});

// Element `element` is about to go: every couple that takes its axes from it
// takes them from `heir` instead (an element that runs the same way), or
// from the global axes when `heir` is 0.
AxesReleased ReleaseCoupleAxes(ModelStore& st, int element, int heir = 0, const ItemTouched& touched = {});

// Element `e` stops being the item it was (it is taken away, or moved to
// other nodes): noted, its nodes kept (KeepNodesOf), and the offsets and
// couples on its axes released
// (couples to `heir`'s axes when it is not 0). Its fields stay.
AxesReleased ReleaseElement(ModelStore& st, int e, const ItemTouched& touched = {}, int heir = 0);

// The nodes element or couple `label` holds as it stands: a couple's two,
// a line element's ends and third node, a node-list element's listed nodes.
std::vector<int> NodesOf(const ModelStore& st, LabelKind kind, int label);
// Node `n` taken away: noted, undefined, hidden, its restraint entry gone.
void RemoveNode(ModelStore& st, int n);
// The one rule for the nodes an edit frees: the nodes of element or couple
// `label`, about to be taken away or moved to other nodes, stay in the model
// with what names them (loads, restraints) although nothing may use them
// now: each defined node is marked as made by editing, which the save keeps.
// A node already deleted is left deleted. `touched` is told of each node
// before it changes. ReleaseElement and RemoveCouple call it, so every
// command, definition line, paste and Undo that takes an item away follows
// it.
void KeepNodesOf(ModelStore& st, LabelKind kind, int label, const ItemTouched& touched = {});
// Element `e` taken away: ReleaseElement, then every field cleared (nodes,
// type, codes, its own offsets and fitting, group), hidden. A label that
// holds no element is only cleared.
AxesReleased RemoveElement(ModelStore& st, int e, const ItemTouched& touched = {}, int heir = 0);
// Couple `c` taken away: noted, its nodes kept (KeepNodesOf), every field
// and its own offsets cleared, hidden. The counters stay.
void RemoveCouple(ModelStore& st, int c, const ItemTouched& touched = {});

// A definition line about to write `after` (as PrintOf gives it) over
// `label`: when another item stands there it is taken away first, as a
// deletion takes it (RemoveElement, RemoveCouple, RemoveNode). With
// `keepFields` (the lines that keep the line type, CO value and bend radius
// a label holds) only what belonged to the item goes: it is told, its own
// offsets and what took its axes are released. True when it was. The
// offsets and couples released, and the item's own offsets (OwnOffsetTexts,
// CoupleOwnOffsetTexts), are added to `released` when given; the nodes the
// item held (NodesOf), each with whether a couple held it, to `held`.
bool RemoveWhenReplaced(ModelStore& st, LabelKind kind, int label, const ItemPrint& after,
                        bool keepFields = false, std::vector<std::string>* released = nullptr,
                        std::vector<std::pair<bool, std::int16_t>>* held = nullptr);

}  // namespace model
