#include "app/session/label_edits.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "common/files.h"
#include "common/old_labels.h"
#include "common/text.h"

namespace shell {

namespace {

std::int16_t Step(const std::vector<std::int16_t>& step, std::int16_t l)
{
    return l >= 0 && std::size_t(l) < step.size() ? step[std::size_t(l)] : l;
}

// The piece linked to the parent of the replacement made at `order`.
ElementPiece* DividedPiece(std::vector<LabelEdits::Replaced>& replaced, std::uint32_t order)
{
    for (LabelEdits::Replaced& h : replaced) {
        for (ElementPiece& p : h.carry.pieces) {
            if (p.dividedBy == order) {
                return &p;
            }
        }
    }
    return nullptr;
}

// Before an element renumbering `step`: each replaced parent whose label it
// takes away that is a piece of an earlier replacement, not deleted or
// merged in between, is linked to that piece, whose label goes with it. The
// save then hands the piece's share to the pieces as it would by the label,
// which no load case names.
void LinkPiecesDividedAgain(std::vector<LabelEdits::Replaced>& replaced,
                            const std::vector<LabelEdits::Deleted>& deleted,
                            const std::vector<std::int16_t>& step)
{
    for (LabelEdits::Replaced& r : replaced) {
        const std::int16_t parent = r.carry.parent;
        if (parent == 0 || Step(step, parent) != 0 || r.carry.reversal) {
            continue;
        }
        // The piece the latest replacement before this one made on the label.
        ElementPiece* made = nullptr;
        std::uint32_t madeAt = 0;
        for (LabelEdits::Replaced& h : replaced) {
            if (h.carry.order >= r.carry.order || h.carry.order < madeAt) {
                continue;
            }
            for (ElementPiece& p : h.carry.pieces) {
                if (p.label == parent && p.dividedBy == 0) {
                    made = &p;
                    madeAt = h.carry.order;
                }
            }
        }
        const bool goneBetween =
            std::any_of(deleted.begin(), deleted.end(), [&](const LabelEdits::Deleted& d) {
                return !d.node && !d.couple && d.label == parent && d.order > madeAt &&
                       d.order < r.carry.order;
            });
        // A member reversed and then divided: the reversal's one piece is
        // the member as it stood reversed, which the division took, so it
        // hands the member's loads, turned, on to the pieces.
        if (made != nullptr && !goneBetween) {
            made->dividedBy = r.carry.order;
            r.fileParent = 0;
        }
    }
}

// An element's or couple's print with its nodes' labels taken through the
// node renumbering `step`; a node's own print holds no labels.
void RenumberPrintNodes(ItemPrint& p, const std::vector<std::int16_t>& step)
{
    if (p.size() < 3) {
        return;
    }
    // A plate's or solid's two line-element ends, alike, are cleared by the
    // renumbering as a slot's that no member stands on.
    if (p[0] >= 30 && p[1] == p[2]) {
        p[1] = p[2] = 0;
    }
    for (std::size_t k = 1; k < p.size(); ++k) {
        if (p[k] >= 1) {
            p[k] = float(Step(step, std::int16_t(p[k])));
        }
    }
}

// `p`, an element's print made at edit `from`, with each node that a merge
// held in `deleted` joined to another after it and before edit `to` taken to
// the node it joined: the element stands there as the same item.
ItemPrint JoinedSince(ItemPrint p, const std::vector<LabelEdits::Deleted>& deleted, std::uint32_t from,
                      std::uint32_t to = std::numeric_limits<std::uint32_t>::max())
{
    if (p.size() < 3) {
        return p;
    }
    for (const LabelEdits::Deleted& d : deleted) {
        if (!d.node || d.couple || d.into == 0 || d.order <= from || d.order >= to) {
            continue;
        }
        std::replace(p.begin() + 1, p.end(), float(d.label), float(d.into));
    }
    return p;
}

// The element as reversal `r` left it.
ItemPrint TurnedBy(const LabelEdits::Replaced& r)
{
    ItemPrint turned = r.after.empty() ? r.before : r.after;
    if (r.after.empty() && turned.size() >= 3) {
        std::swap(turned[1], turned[2]);
    }
    return turned;
}

}  // namespace

std::uint32_t NextEditOrder()
{
    static std::uint32_t next = 0;
    return ++next;
}

std::vector<std::uint32_t> LabelEdits::DeletionOrders(const std::vector<std::int16_t>& labels,
                                                      bool nodes) const
{
    std::vector<std::uint32_t> orders;
    for (const std::int16_t l : labels) {
        std::uint32_t latest = 0;
        for (const Deleted& d : deleted) {
            if (d.node == nodes && !d.couple && d.into == 0 && d.label == l) {
                latest = std::max(latest, d.order);
            }
        }
        orders.push_back(latest);
    }
    return orders;
}

void LabelEdits::Renumbered(bool nodes, const std::vector<std::int16_t>& step)
{
    if (!nodes) {
        LinkPiecesDividedAgain(replaced, deleted, step);
        // A member deleted, or written over by a line, before the element
        // then at its label was divided: the loads the files hold on that
        // label are the member's, which the deletion took away. Once the
        // renumbering takes the label away, nothing is to hand them to the
        // pieces; the map drops them as the deleted member's.
        // A member reversed and then deleted: what the files hold on its
        // label goes with the deletion, which named it, and nothing is left
        // for the reversal to turn.
        for (Replaced& r : replaced) {
            if (r.carry.parent != 0 && Step(step, r.carry.parent) == 0 &&
                (ParentDeletedBefore(r) || ReversedThenDeleted(r))) {
                r.fileParent = 0;
            }
        }
    }
    std::vector<Deleted> keptDeleted;
    for (Deleted d : deleted) {
        if (d.node != nodes || d.couple) {
            keptDeleted.push_back(d);
            continue;
        }
        d.label = Step(step, d.label);
        d.into = Step(step, d.into);
        if (d.label != 0) {
            keptDeleted.push_back(d);
        }
    }
    deleted = keptDeleted;
    if (nodes) {
        // The prints of elements and couples name their nodes: they follow
        // the new labels, so that an item standing as it did is still known.
        for (Deleted& d : deleted) {
            if (!d.node) {
                RenumberPrintNodes(d.before, step);
            }
        }
        for (Replaced& r : replaced) {
            RenumberPrintNodes(r.before, step);
            RenumberPrintNodes(r.after, step);
        }
        for (CoupleTurned& t : turnedCouples) {
            RenumberPrintNodes(t.before, step);
            RenumberPrintNodes(t.after, step);
            RenumberPrintNodes(t.memberAfter, step);
        }
    }
    std::vector<GroupTaken> keptTaken;
    for (GroupTaken t : taken) {
        if (t.node == nodes) {
            t.from = Step(step, t.from);
            t.label = Step(step, t.label);
        }
        if (t.from != 0 && t.label != 0) {
            keptTaken.push_back(t);
        }
    }
    taken = keptTaken;
    if (nodes) {
        return;
    }
    // A couple turned with a member follows the member's label; one whose
    // member the renumbering took away turns no more.
    std::vector<CoupleTurned> keptTurned;
    for (CoupleTurned t : turnedCouples) {
        if (t.member != 0) {
            t.member = Step(step, t.member);
            if (t.member == 0) {
                continue;
            }
        }
        keptTurned.push_back(t);
    }
    turnedCouples = keptTurned;
    // The parent's label goes with the renumbering: the replacement stays
    // on the parent's label in the load cases (fileParent), which the save's
    // map hands to the pieces; without one nothing can name the parent.
    std::vector<Replaced> keptReplaced;
    for (Replaced r : replaced) {
        r.carry.parent = Step(step, r.carry.parent);
        if (r.carry.parent == 0 && r.fileParent == 0 && DividedPiece(replaced, r.carry.order) == nullptr) {
            continue;
        }
        for (ElementPiece& p : r.carry.pieces) {
            p.label = Step(step, p.label);
        }
        keptReplaced.push_back(r);
    }
    replaced = keptReplaced;
}

void LabelEdits::Join(const LabelEdits& later)
{
    for (const Deleted& d : later.deleted) {
        const bool held = std::any_of(deleted.begin(), deleted.end(), [&d](const Deleted& h) {
            return h.node == d.node && h.couple == d.couple && h.label == d.label && h.into == d.into &&
                   h.before == d.before;
        });
        if (!held) {
            deleted.push_back(d);
        }
    }
    for (const Replaced& r : later.replaced) {
        // A member reversed again as an earlier reversal found it (the third
        // of three) is reversed by another edit: a reversal is held already
        // only as the same edit.
        const bool held = std::any_of(replaced.begin(), replaced.end(), [&r](const Replaced& h) {
            return h.carry.parent == r.carry.parent && h.before == r.before &&
                   (!r.carry.reversal || h.carry.order == r.carry.order);
        });
        if (!held) {
            replaced.push_back(r);
        }
    }
    for (const GroupTaken& t : later.taken) {
        const bool held = std::any_of(taken.begin(), taken.end(), [&t](const GroupTaken& h) {
            return h.node == t.node && h.from == t.from && h.label == t.label;
        });
        if (!held) {
            taken.push_back(t);
        }
    }
    for (const CoupleTurned& t : later.turnedCouples) {
        const bool held =
            std::any_of(turnedCouples.begin(), turnedCouples.end(), [&t](const CoupleTurned& h) {
                return h.label == t.label && h.before == t.before && h.order == t.order;
            });
        if (!held) {
            turnedCouples.push_back(t);
        }
    }
    if (!later.couples.empty()) {
        couples = later.couples;
    }
}

std::vector<LabelEdits::CoupleTurned> LabelEdits::StillTurnedCouples(const model::ModelStore& st) const
{
    std::vector<CoupleTurned> out;
    for (std::size_t i = 0; i < turnedCouples.size(); ++i) {
        const CoupleTurned& t = turnedCouples[i];
        const bool earlier = std::any_of(
            turnedCouples.begin(), turnedCouples.begin() + std::ptrdiff_t(i),
            [&t](const CoupleTurned& h) { return h.fileLabel == t.fileLabel && h.member == t.member; });
        // A member divided since as it stood reversed hands its turned axes
        // to its pieces, whose axes the couple now takes.
        const bool memberTurned =
            t.member == 0 || ElementPrint(st, t.member) == JoinedSince(t.memberAfter, deleted, t.order) ||
            std::any_of(replaced.begin(), replaced.end(), [&](const Replaced& h) {
                return !h.carry.reversal && h.carry.parent == t.member && h.carry.order > t.order &&
                       h.before == JoinedSince(t.memberAfter, deleted, t.order, h.carry.order) &&
                       ElementPrint(st, h.carry.parent) != h.before;
            });
        if (!earlier && memberTurned && t.fileLabel != 0 && t.label != 0 &&
            model::CouplePrint(st, t.label) == t.after) {
            out.push_back(t);
        }
    }
    return out;
}

void LabelEdits::CouplesCompacted(const std::vector<std::int16_t>& step)
{
    // A deleted couple the compaction took out is dropped by the map; one
    // it moved is followed to its label now.
    std::vector<Deleted> keptDeleted;
    for (Deleted d : deleted) {
        if (d.couple) {
            d.label = Step(step, d.label);
            if (d.label == 0) {
                continue;
            }
        }
        keptDeleted.push_back(d);
    }
    deleted = keptDeleted;
    for (CoupleTurned& t : turnedCouples) {
        t.label = Step(step, t.label);
    }
    if (couples.empty()) {
        couples = step;
        return;
    }
    for (std::int16_t& c : couples) {
        c = Step(step, c);
    }
}

std::vector<std::int16_t> LabelEdits::StillDeleted(const model::ModelStore& st, bool nodes) const
{
    std::vector<std::int16_t> out;
    for (const Deleted& d : deleted) {
        if (d.node != nodes || d.couple || d.into != 0) {
            continue;
        }
        const ItemPrint now = nodes ? NodePrint(st, d.label) : ElementPrint(st, d.label);
        if (now != d.before && std::find(out.begin(), out.end(), d.label) == out.end()) {
            out.push_back(d.label);
        }
    }
    return out;
}

std::vector<LabelEdits::GroupTaken> LabelEdits::StillTaken(const model::ModelStore& st, bool nodes) const
{
    std::vector<GroupTaken> out;
    for (const GroupTaken& t : taken) {
        const bool goneSince = std::any_of(deleted.begin(), deleted.end(), [&t](const Deleted& d) {
            return d.node == t.node && !d.couple && d.label == t.label && d.order > t.order;
        });
        if (t.node == nodes && !goneSince &&
            model::Stands(nodes ? NodePrint(st, t.label) : model::ElementPrint(st, t.label))) {
            out.push_back(t);
        }
    }
    return out;
}

std::vector<std::int16_t> LabelEdits::StillDeletedCouples(const model::ModelStore& st) const
{
    std::vector<std::int16_t> out;
    for (const Deleted& d : deleted) {
        if (d.couple && model::CouplePrint(st, d.label) != d.before &&
            std::find(out.begin(), out.end(), d.label) == out.end()) {
            out.push_back(d.label);
        }
    }
    return out;
}

void LabelEdits::Removed(model::LabelKind kind, std::int16_t label, const ItemPrint& before)
{
    // An edit already held for this item (a merge or a sub-mesh, taken
    // back and made again by Re-do) keeps its own way of carrying.
    const bool held = std::any_of(deleted.begin(), deleted.end(),
                                  [&](const Deleted& d) {
                                      return d.label == label && d.before == before &&
                                             d.node == (kind == model::LabelKind::Node) &&
                                             d.couple == (kind == model::LabelKind::Couple);
                                  }) ||
                      (kind == model::LabelKind::Element &&
                       std::any_of(replaced.begin(), replaced.end(), [&](const Replaced& r) {
                           // A reversal never takes its element away: two
                           // of them bring back the print it had, and the
                           // element taken now is taken for good.
                           return !r.carry.reversal && r.carry.parent == label && r.before == before;
                       }));
    if (held) {
        return;
    }
    Deleted d;
    d.node = kind == model::LabelKind::Node;
    d.couple = kind == model::LabelKind::Couple;
    d.label = label;
    d.before = before;
    deleted.push_back(d);
}

std::vector<std::pair<std::int16_t, std::int16_t>> LabelEdits::StillMerged(const model::ModelStore& st,
                                                                           bool nodes) const
{
    std::vector<std::pair<std::int16_t, std::int16_t>> out;
    const std::vector<const Deleted*> standing = StandingMerges(st, nodes);
    for (const Deleted* d : standing) {
        out.emplace_back(d->label, ChainedInto(*d, standing));
    }
    return out;
}

std::vector<std::uint32_t> LabelEdits::StillMergedOrders(const model::ModelStore& st, bool nodes) const
{
    std::vector<std::uint32_t> out;
    const std::vector<const Deleted*> standing = StandingMerges(st, nodes);
    for (const Deleted* d : standing) {
        const std::vector<const Deleted*> steps = LaterMerges(*d, standing);
        out.push_back(steps.empty() ? d->order : steps.back()->order);
    }
    return out;
}

std::vector<const LabelEdits::Deleted*> LabelEdits::StandingMerges(const model::ModelStore& st,
                                                                   bool nodes) const
{
    std::vector<const Deleted*> standing;
    for (const Deleted& d : deleted) {
        if (d.node != nodes || d.couple || d.into == 0) {
            continue;
        }
        const ItemPrint now = nodes ? NodePrint(st, d.label) : ElementPrint(st, d.label);
        if (now != d.before) {
            standing.push_back(&d);
        }
    }
    return standing;
}

std::vector<const LabelEdits::Deleted*> LabelEdits::LaterMerges(
    const Deleted& d, const std::vector<const Deleted*>& standing) const
{
    // An item merged into one that was itself merged later goes on to where
    // that one went, each later merge of the label kept taking it a step on.
    // The step is the first merge of that label after the item came to it;
    // none when the item it came to was taken away otherwise in between.
    std::vector<const Deleted*> steps;
    std::int16_t kept = d.into;
    std::uint32_t at = d.order;
    for (;;) {
        const Deleted* next = nullptr;
        for (const Deleted& e : deleted) {
            if (e.node == d.node && !e.couple && e.label == kept && e.order > at &&
                (next == nullptr || e.order < next->order)) {
                next = &e;
            }
        }
        if (next == nullptr || std::find(standing.begin(), standing.end(), next) == standing.end()) {
            return steps;
        }
        steps.push_back(next);
        kept = next->into;
        at = next->order;
    }
}

std::int16_t LabelEdits::ChainedInto(const Deleted& d, const std::vector<const Deleted*>& standing) const
{
    const std::vector<const Deleted*> steps = LaterMerges(d, standing);
    return steps.empty() ? d.into : steps.back()->into;
}

namespace {

// A member lying on another as `first` gives, which lies on a third as
// `then` gives: how the first lies on the third (one piece each). Reversed
// twice, it runs its own way; its axes turn by both turns, and by none
// known when either is not.
ElementReplacement OntoThen(const ElementReplacement& first, const ElementReplacement& then)
{
    ElementReplacement r = then;
    const ElementPiece& a = first.pieces.front();
    ElementPiece& b = r.pieces.front();
    b.reversed = a.reversed != b.reversed;
    if (a.turn && b.turn) {
        std::array<double, 9> turn{};
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                for (std::size_t j = 0; j < 3; ++j) {
                    turn[3 * i + k] += (*b.turn)[3 * i + j] * (*a.turn)[3 * j + k];
                }
            }
        }
        b.turn = turn;
    } else {
        b.turn.reset();
    }
    return r;
}

bool Identity(const std::optional<std::array<double, 9>>& turn)
{
    return turn && *turn == std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
}

}  // namespace

std::vector<ElementReplacement> LabelEdits::StillReplaced(const model::ModelStore& st) const
{
    std::vector<ElementReplacement> out;
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        const Replaced& r = replaced[i];
        if (r.carry.parent == 0) {
            continue;
        }
        if (!r.carry.reversal) {
            if (ElementPrint(st, r.carry.parent) != r.before) {
                out.push_back(r.carry);
            }
            continue;
        }
        const bool earlier = std::any_of(
            replaced.begin(), replaced.begin() + std::ptrdiff_t(i),
            [&r](const Replaced& h) { return h.carry.reversal && h.carry.parent == r.carry.parent; });
        // At a holding label (the member's label a renumbering took away,
        // after which it was divided): nothing stands there to compare, and
        // the reversal hands the loads the files hold on it to its piece,
        // which the division's holding label names.
        if (r.before == kHeldPrint) {
            if (!earlier && r.carry.pieces.size() == 1 && r.carry.pieces.front().label != 0) {
                out.push_back(r.carry);
            }
            continue;
        }
        if (earlier) {
            continue;
        }
        // The reversals (and extrusions) of the element made since, each
        // of the element as the one before left it, compose: the carry takes
        // the loads through each in turn. One that brings the element back
        // as the load cases know it starts the chain again.
        std::vector<std::size_t> chain{i};
        ItemPrint turned = TurnedBy(r);
        std::uint32_t at = r.carry.order;
        for (std::size_t j = i + 1; j < replaced.size(); ++j) {
            const Replaced& h = replaced[j];
            if (!h.carry.reversal || h.carry.parent != r.carry.parent) {
                continue;
            }
            if (h.before != JoinedSince(turned, deleted, at, h.carry.order)) {
                break;
            }
            chain.push_back(j);
            turned = TurnedBy(h);
            at = h.carry.order;
            if (turned == JoinedSince(r.before, deleted, r.carry.order, at)) {
                chain.clear();
            }
        }
        if (chain.empty()) {
            continue;
        }
        // Divided or replaced since as it stood reversed, the member passes
        // its loads on through the reversal, as the later edit measured it.
        const bool replacedSince =
            std::any_of(replaced.begin() + std::ptrdiff_t(chain.back()) + 1, replaced.end(),
                        [&](const Replaced& h) {
                            return !h.carry.reversal && h.carry.parent == r.carry.parent &&
                                   h.before == JoinedSince(turned, deleted, at, h.carry.order) &&
                                   ElementPrint(st, h.carry.parent) != h.before;
                        }) ||
            std::any_of(deleted.begin(), deleted.end(), [&](const Deleted& d) {
                return !d.node && !d.couple && d.label == r.carry.parent && d.order > at &&
                       d.before == JoinedSince(turned, deleted, at, d.order) &&
                       ElementPrint(st, d.label) != d.before;
            });
        if (model::Stands(turned) &&
            (ElementPrint(st, r.carry.parent) == JoinedSince(turned, deleted, at) || replacedSince)) {
            for (const std::size_t j : chain) {
                out.push_back(replaced[j].carry);
            }
        }
    }
    return out;
}

std::vector<ElementReplacement> LabelEdits::StillMergedOnto(const model::ModelStore& st) const
{
    std::vector<ElementReplacement> out;
    const std::vector<const Deleted*> standing = StandingMerges(st, false);
    for (const Deleted* d : standing) {
        // Through the later merges of the member kept, each onto a member
        // running the other way or on other axes, the loads are mirrored
        // and turned step by step.
        std::optional<ElementReplacement> r = d->onto;
        const std::vector<const Deleted*> steps = LaterMerges(*d, standing);
        for (const Deleted* step : steps) {
            if (step->onto && step->onto->pieces.size() == 1) {
                r = r ? OntoThen(*r, *step->onto) : *step->onto;
            }
        }
        // Brought back to its own direction and axes, it lies on the last
        // member as it stood: the loads go there as written.
        if (!r || r->pieces.size() != 1 ||
            (!r->pieces.front().reversed && Identity(r->pieces.front().turn))) {
            continue;
        }
        r->parent = d->label;
        r->pieces.front().label = steps.empty() ? d->into : steps.back()->into;
        out.push_back(*r);
    }
    return out;
}

std::vector<ElementReplacement> LabelEdits::MergedOntoAxesLostSince(const model::ModelStore& st,
                                                                    std::uint32_t from) const
{
    std::vector<ElementReplacement> out;
    const std::vector<const Deleted*> standing = StandingMerges(st, false);
    const std::vector<ElementReplacement> onto = StillMergedOnto(st);
    for (const Deleted* d : standing) {
        const std::vector<const Deleted*> steps = LaterMerges(*d, standing);
        const bool since =
            std::any_of(steps.begin(), steps.end(), [from](const Deleted* e) { return e->order >= from; });
        // One whose own merge could not turn them named them then.
        const bool turnedFirst = !d->onto || (d->onto->pieces.size() == 1 && d->onto->pieces.front().turn);
        if (d->order >= from || !since || !turnedFirst) {
            continue;
        }
        for (const ElementReplacement& r : onto) {
            if (r.parent == d->label && !r.pieces.front().turn) {
                out.push_back(r);
            }
        }
    }
    return out;
}

bool LabelEdits::ReversedThenDeleted(const Replaced& r) const
{
    return r.carry.reversal && r.carry.parent != 0 &&
           std::any_of(deleted.begin(), deleted.end(), [&r](const Deleted& d) {
               return !d.node && !d.couple && d.into == 0 && d.label == r.carry.parent &&
                      d.order > r.carry.order;
           });
}

bool LabelEdits::ParentDeletedBefore(const Replaced& r) const
{
    return r.carry.parent != 0 && std::any_of(deleted.begin(), deleted.end(), [&r](const Deleted& d) {
               return !d.node && !d.couple && d.into == 0 && d.label == r.carry.parent &&
                      d.order < r.carry.order && d.before != r.before;
           });
}

std::vector<std::pair<std::int16_t, std::int16_t>> LabelEdits::HoldRenumberedParents(int highest)
{
    std::vector<std::pair<std::int16_t, std::int16_t>> holds;
    // A holding label an earlier save gave is still held by its replacement
    // when an Undo across that save gave back files that name it: it is not
    // given again, or the two parents' loads and entries would meet on it.
    // A merged member a renumbering took away holds one too.
    const auto held = [this](int label) {
        return std::any_of(replaced.begin(), replaced.end(),
                           [label](const Replaced& r) {
                               return r.carry.parent == label ||
                                      std::any_of(
                                          r.carry.pieces.begin(), r.carry.pieces.end(),
                                          [label](const ElementPiece& p) { return p.label == label; });
                           }) ||
               std::any_of(deleted.begin(), deleted.end(),
                           [label](const Deleted& d) { return !d.node && !d.couple && d.label == label; });
    };
    int next = 32767;
    for (Replaced& r : replaced) {
        // The map brings the files on the labels before it up to date.
        r.onOldLabelsOnly = false;
        ElementPiece* piece = r.carry.parent == 0 ? DividedPiece(replaced, r.carry.order) : nullptr;
        if (r.carry.parent != 0 || (r.fileParent == 0 && piece == nullptr)) {
            continue;
        }
        while (next > highest && held(next)) {
            --next;
        }
        if (next <= highest) {
            continue;
        }
        r.carry.parent = std::int16_t(next--);
        r.before = kHeldPrint;
        if (piece != nullptr) {
            piece->label = r.carry.parent;
            piece->dividedBy = 0;
        } else {
            holds.emplace_back(r.fileParent, r.carry.parent);
        }
    }
    return holds;
}

void LabelEdits::TakeHolds(const LabelEdits& held, bool elementMapApplied)
{
    for (Replaced& r : replaced) {
        if (r.fileParent == 0 || (r.carry.parent != 0 && !elementMapApplied)) {
            continue;
        }
        const auto h = std::find_if(held.replaced.begin(), held.replaced.end(), [&r](const Replaced& h) {
            return h.carry.order == r.carry.order && h.fileParent == r.fileParent && h.carry.parent != 0;
        });
        if (h == held.replaced.end()) {
            continue;
        }
        if (r.carry.parent == 0) {
            r.carry.parent = h->carry.parent;
            r.before = h->before;
        }
        // The files the map brought to the new labels name the parent by its
        // label now (or the holding label), as a later renumbering starts.
        if (elementMapApplied) {
            r.fileParent = h->carry.parent;
        }
    }
}

namespace {

std::optional<std::string> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An extension of a file that names labels: .L<case>, .G<set>, the design
// files and the list of files on old labels.
bool NamesLabels(const std::string& ext)
{
    const std::string e = common::UCase(ext);
    const auto numbered = [&e](char kind) {
        return e.size() > 2 && e[0] == '.' && e[1] == kind &&
               std::all_of(e.begin() + 2, e.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    return numbered('L') || numbered('G') || e == ".ELN" || e == ".ECI" || e == ".UJCLASS" || e == ".OLDLAB";
}

bool IsOldLabelList(const std::filesystem::path& path)
{
    return common::SameNameNoCase(path.extension().string(), common::kOldLabelsExt);
}

// The lines of a list of files on old labels that still hold: each names one
// of `stale` (a file listed but written since holds the labels it was
// written with). None: no list, as a list is removed once it names nothing.
// A list is kept and given back by these lines alone, so that writing it
// again never puts a file written since back on the old labels.
std::optional<std::string> LinesInForce(const std::optional<std::string>& list,
                                        const std::vector<std::string>& stale)
{
    if (!list) {
        return list;
    }
    std::string kept, marks;
    std::size_t at = 0;
    while (at < list->size()) {
        const std::size_t end = list->find('\n', at);
        const std::string line =
            list->substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? list->size() : end + 1;
        std::string file = line;
        while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) {
            file.pop_back();
        }
        file = common::UCase(common::Trim(file));
        if (common::IsNodeLabelsOnlyLine(file)) {
            marks += line;
        } else if (std::any_of(stale.begin(), stale.end(),
                               [&file](const std::string& f) { return common::UCase(f) == file; })) {
            kept += line;
        }
    }
    // What renumbering left them goes with the files that still hold.
    return kept.empty() ? std::nullopt : std::optional<std::string>(kept + marks);
}

}  // namespace

std::map<std::string, std::string> DependentFileBytes(const std::string& modelPath)
{
    std::map<std::string, std::string> files;
    const std::filesystem::path model(modelPath);
    const std::string name = model.filename().string();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(model.parent_path(), ec)) {
        const std::filesystem::path p = entry.path();
        if (!entry.is_regular_file(ec) || !common::SameNameNoCase(p.stem().string(), name) ||
            !NamesLabels(p.extension().string())) {
            continue;
        }
        std::optional<std::string> b = Bytes(p);
        if (b && IsOldLabelList(p)) {
            b = LinesInForce(b, common::FilesWithOldLabels(modelPath));
        }
        if (b) {
            files[p.string()] = std::move(*b);
        }
    }
    return files;
}

namespace {

// The file of the set at `modelPath` that stands for `path`, a file of the
// set the model was saved as before: `path` itself when that set is this one.
std::string RestoreTarget(const std::string& path, const std::string& modelPath)
{
    if (modelPath.empty()) {
        return path;
    }
    const std::filesystem::path p(path), model(modelPath);
    if (p.parent_path() == model.parent_path() &&
        common::SameNameNoCase(p.stem().string(), model.filename().string())) {
        return path;
    }
    return modelPath + p.extension().string();
}

// The bytes a give-back writes for `wanted` at `path`: a list of the files on
// old labels taken when the model was saved under another name names that
// set's files; given back to the set of the model at `modelPath` it names
// this set's files of the same kinds, as the list a save under another name
// copies does.
std::optional<std::string> ForTarget(const std::optional<std::string>& wanted, const std::string& path,
                                     const std::string& modelPath)
{
    if (!wanted || modelPath.empty() ||
        !common::SameNameNoCase(std::filesystem::path(path).extension().string(), common::kOldLabelsExt)) {
        return wanted;
    }
    const std::filesystem::path model(modelPath);
    std::string out;
    std::size_t at = 0;
    while (at < wanted->size()) {
        const std::size_t end = wanted->find('\n', at);
        std::string line = wanted->substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? wanted->size() : end + 1;
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr) {
            line.pop_back();
        }
        const std::filesystem::path listed(common::Trim(line));
        if (!listed.empty() && !common::IsNodeLabelsOnlyLine(line) &&
            !(listed.parent_path() == model.parent_path() &&
              common::SameNameNoCase(listed.stem().string(), model.filename().string()))) {
            line = modelPath + listed.extension().string();
        }
        out += line + (cr ? "\r" : "") + (end == std::string::npos ? "" : "\n");
    }
    return out;
}

}  // namespace

namespace {

// The lines of `wanted` that `now` does not hold, each as often as it is
// missing: what the user puts back when the give-back cannot be made.
std::vector<std::string> LinesMissing(const std::optional<std::string>& wanted,
                                      const std::optional<std::string>& now)
{
    const auto lines = [](const std::optional<std::string>& text) {
        std::vector<std::string> out;
        if (!text) {
            return out;
        }
        std::size_t at = 0;
        while (at < text->size()) {
            std::size_t end = text->find('\n', at);
            std::string line = text->substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text->size() : end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            out.push_back(std::move(line));
        }
        return out;
    };
    std::vector<std::string> have = lines(now), missing;
    for (const std::string& l : lines(wanted)) {
        if (const auto it = std::find(have.begin(), have.end(), l); it != have.end()) {
            have.erase(it);
        } else if (!common::Trim(l).empty()) {
            missing.push_back(l);
        }
    }
    return missing;
}

}  // namespace

std::vector<std::string> ApplyFileRestores(FileRestores& restores, const std::string& modelPath,
                                           std::vector<NamedRemoval>* removed)
{
    std::vector<std::string> refused;
    // A file still on the labels before a renumbering that a save reached
    // (a deletion of a node or couple it names) is given back on those
    // labels: it keeps its time, so that it still reads as older than the
    // list of such files and the map that waits for it.
    const std::vector<std::string> stale = common::FilesWithOldLabels(modelPath);
    // A list of files on old labels is compared by the lines that hold, as
    // the journal kept it, read before any file is given back.
    std::map<std::string, std::optional<std::string>> lists;
    for (const auto& [from, r] : restores) {
        const std::filesystem::path target = RestoreTarget(from, modelPath);
        if (IsOldLabelList(target)) {
            lists[target.string()] = LinesInForce(
                Bytes(target), common::FilesWithOldLabels((target.parent_path() / target.stem()).string()));
        }
    }
    // A list of files on old labels is given back after every other file:
    // a file given back on old labels is then not newer than the list,
    // whatever its name sorts as.
    for (const bool listsPass : {false, true}) {
        for (auto& [from, r] : restores) {
            // A save under another name since: the set being saved takes what
            // Undo gives back; the set the save left stays as it is.
            const std::string path = RestoreTarget(from, modelPath);
            if (IsOldLabelList(path) != listsPass) {
                continue;
            }
            r.wanted = ForTarget(r.wanted, path, modelPath);
            const std::string name = std::filesystem::path(path).filename().string();
            // Something that stands there but cannot be read is never written
            // over: the user has it in hand.
            std::error_code ec;
            const std::filesystem::file_status there = std::filesystem::status(path, ec);
            const bool absent = there.type() == std::filesystem::file_type::not_found;
            std::optional<std::string> now =
                absent || there.type() != std::filesystem::file_type::regular ? std::nullopt : Bytes(path);
            if (!absent && !now) {
                refused.push_back(name + ": could not be read, and was left as it is");
                continue;
            }
            if (IsOldLabelList(path)) {
                now = lists[path];
            }
            if (now == r.wanted) {
                // Already as it is to be given back (the user removed a file
                // the give-back removes): nothing to write, nothing lost.
                continue;
            }
            if (now != r.left) {
                std::string text = name + (now ? ": changed" : ": removed") + " since the model was saved";
                // Only what the save took out is the Undo's to give back; a line
                // the save left and the user changed since stays the user's.
                std::string takenOut;
                for (const std::string& l : LinesMissing(r.wanted, r.left)) {
                    takenOut += l + "\n";
                }
                const std::vector<std::string> missing = LinesMissing(takenOut, now);
                if (!missing.empty()) {
                    text += "; the lines to put back:";
                    for (const std::string& l : missing) {
                        text += "\r  " + l;
                    }
                }
                refused.push_back(text);
                continue;
            }
            try {
                if (r.wanted) {
                    std::error_code timeError;
                    const auto time = std::filesystem::last_write_time(path, timeError);
                    common::WriteFileAtomic(path, std::string_view(*r.wanted));
                    const bool onOldLabels = std::any_of(
                        stale.begin(), stale.end(),
                        [&path](const std::string& f) { return common::UCase(f) == common::UCase(path); });
                    if (onOldLabels && !timeError) {
                        std::filesystem::last_write_time(path, time, timeError);
                    }
                } else {
                    std::filesystem::remove(path);
                }
                if (removed != nullptr) {
                    for (const std::string& l : LinesMissing(r.left, r.wanted)) {
                        const auto n = std::find_if(
                            r.named.begin(), r.named.end(),
                            [&l](const NamedRemoval& n) { return common::Trim(n.line) == common::Trim(l); });
                        if (n != r.named.end()) {
                            NamedRemoval again = *n;
                            again.file = name;
                            removed->push_back(std::move(again));
                        }
                    }
                }
            } catch (const std::exception& e) {
                refused.push_back(name + ": " + e.what());
            }
        }
    }
    restores.clear();
    return refused;
}

std::string RemovalsText(const std::vector<NamedRemoval>& removed)
{
    std::string text;
    for (const char* heading :
         {kLoadsRemovedHeading, kGroupEntriesRemovedHeading, kDesignEntriesRemovedHeading}) {
        std::string lines;
        for (const NamedRemoval& r : removed) {
            if (r.heading != nullptr && std::string_view(r.heading) == heading) {
                lines += r.file + ": " + r.text + "\r";
            }
        }
        if (!lines.empty()) {
            text += (text.empty() ? "" : "\r") + std::string(heading) + "\r" + lines;
        }
    }
    return text;
}

}  // namespace shell
