// The one removal of a node, element or couple label. Every edit that takes
// a label away from an item (a deletion by a command or a definition line,
// an element line written over a standing element, Undo and Re-do) goes
// through it, so that the edit is told to the store's LabelRemoved hook and
// the loads, group entries and design entries that name the label are
// carried or named when the model is saved, never left for the item that
// takes the label next.
#pragma once

#include <cstdint>

#include "app/model/store/model_store.h"

namespace model {

// What makes node `n`, element `e` or couple `c` that item: {0} when the
// label holds none, empty for a label outside the arrays.
ItemPrint NodePrint(const ModelStore& st, int n);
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

// Node `n` taken away: noted, undefined and hidden.
void RemoveNode(ModelStore& st, int n);
// Element `e` taken away: noted; no end, third or listed node, type 0,
// hidden. Its other fields stay for the caller to clear.
void RemoveElement(ModelStore& st, int e);
// Couple `c` taken away: noted, both nodes 0, hidden. The counters stay.
void RemoveCouple(ModelStore& st, int c);

}  // namespace model
