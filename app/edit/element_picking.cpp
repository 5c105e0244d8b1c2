#include "app/edit/element_picking.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/label_carry.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/element_types.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "app/views/pick_services.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr std::int16_t kFirstNode = 11, kSecondNode = 12, kElementPick = 14, kNodeList = 15;
constexpr std::int16_t kMoveLine = 12, kMoveNodeList = 112;

// The node a pick found, or 0 when it found none of the model's nodes: the
// origin of the active coordinate system is reported as MaxNodes + 1, and
// no label above NodeCount names a node.
std::int16_t PickedModelNode(const EditContext& c)
{
    const std::int16_t n = c.s.PickedLabel;
    return n >= 1 && n <= c.st.NodeCount ? n : std::int16_t(0);
}

// Status-line numbers are plain digits; the dialogs' label boxes take the
// number as Str writes it (a leading blank for a positive label).
std::string Digits(std::int16_t n)
{
    return std::to_string(n);
}

void RaiseViewElemTo(EditContext& c, std::int16_t label)
{
    if (c.s.CurView >= 0 && std::size_t(c.s.CurView) < c.s.views.size()) {
        std::int16_t& to = c.s.views[std::size_t(c.s.CurView)].ElemTo;
        to = std::max(to, label);
    }
}

void RaiseViewCoupleTo(EditContext& c, std::int16_t label)
{
    if (c.s.CurView >= 0 && std::size_t(c.s.CurView) < c.s.views.size()) {
        std::int16_t& to = c.s.views[std::size_t(c.s.CurView)].CoupleTo;
        to = std::max(to, label);
    }
}

// The first node of item `item` kept by the pick before: its own first node
// when the picks were not begun here (a state set from outside).
std::int16_t KeptFirstNode(const EditContext& c, std::int16_t item, std::int16_t stored)
{
    return c.PickedItem == item && c.PickedItemNodes.size() == 1 ? c.PickedItemNodes[0] : stored;
}

// Keeps the first node of item `item` until its second is picked.
void KeepFirstNode(EditContext& c, std::int16_t item, std::int16_t node)
{
    c.PickedItem = item;
    c.PickedItemNodes.assign(1, node);
}

// The nodes of `held` that an item leaves for `kept`, with no element or
// couple but the item (element `e` or couple `k`) joining them.
std::vector<std::int16_t> LeftFree(const model::ModelStore& st, const std::vector<std::int16_t>& held,
                                   const std::vector<std::int16_t>& kept, std::int16_t e, std::int16_t k)
{
    std::vector<std::int16_t> freed;
    for (const std::int16_t n : held) {
        if (n > 0 && std::find(kept.begin(), kept.end(), n) == kept.end() && st.NodeDefined.InRange(n) &&
            st.NodeDefined[n] != 0 && std::find(freed.begin(), freed.end(), n) == freed.end() &&
            JoinedElsewhere(st, n, e, e, k).empty()) {
            freed.push_back(n);
        }
    }
    return freed;
}

// The nodes an element written as `after` describes joins.
std::vector<std::int16_t> PrintNodes(const model::ItemPrint& after)
{
    const std::size_t first = !after.empty() && after[0] >= 30 ? 3 : 1;
    std::vector<std::int16_t> nodes;
    for (auto n = after.begin() + std::ptrdiff_t(std::min(first, after.size())); n != after.end(); ++n) {
        nodes.push_back(std::int16_t(*n));
    }
    return nodes;
}

// The nodes element `e` holds now that it leaves, written as `after`
// describes, with no other element or couple joining them.
std::vector<std::int16_t> NodesLeftFree(const model::ModelStore& st, std::int16_t e,
                                        const model::ItemPrint& after)
{
    std::vector<std::int16_t> held;
    if (st.ElemType[e] >= 30) {
        for (int k = 1; k <= std::min<int>(st.ElemNodeCount[e], 10) && k <= st.ElemNodes.Hi1(); ++k) {
            held.push_back(st.ElemNodes(k, e));
        }
    } else {
        held = {st.ElemNode1[e], st.ElemNode2[e]};
    }
    return LeftFree(st, held, PrintNodes(after), e, 0);
}

// "Accept Changes" with `notice`, asked when it names anything: false when
// the user declines.
bool Accepted(EditContext& c, const std::string& notice)
{
    return notice.empty() || c.s.prompter.Ask(AcceptQuestion(notice), kAcceptTitle, common::Buttons::OkCancel,
                                              common::Icon::None, common::Answer::Ok) == common::Answer::Ok;
}

// An element about to be moved to other nodes as `after` describes: what
// goes with it (its loads, group and design entries at the save), the
// offsets and couples on its axes and the loads of the nodes it leaves free
// are named, and the user says whether it moves. Nothing named: it moves.
bool MoveAccepted(EditContext& c, std::int16_t e, const model::ItemPrint& after)
{
    return Accepted(
        c, JoinedNotices(DeletionNotice(c.s, {{false, e}}, {}, "moved"),
                         FreedNodesNotice(c.s, NodesLeftFree(c.st, e, after), "the element is moved")));
}

// Couple `k` about to be moved to nodes `n1` and `n2`: the loads of the
// nodes it leaves with nothing joining them are named, as an element Move
// names them, and the user says whether it moves.
bool CoupleMoveAccepted(EditContext& c, std::int16_t k, std::int16_t n1, std::int16_t n2)
{
    const model::ModelStore& st = c.st;
    return Accepted(
        c, FreedNodesNotice(c.s, LeftFree(st, {st.CoupleNode1[k], st.CoupleNode2[k]}, {n1, n2}, 0, k),
                            "the couple is moved"));
}

// The nodes couple `k` leaves when it moves stay, journalled.
void KeepCoupleNodes(EditContext& c, std::int16_t k)
{
    model::KeepNodesOf(c.st, model::LabelKind::Couple, k,
                       [&c](model::LabelKind, int n) { c.journal.JournalNode(std::int16_t(n)); });
}

// Element `e` about to be written on the nodes `after` describes (its print
// once written), as one undo step: when that makes another member (a Move,
// or picks over a standing label, which write another member over it as an
// element line does), what goes with it is named first at "Accept Changes"
// and the user may decline (false: nothing changes); then it is released as
// a removal releases it (its nodes kept, the offsets and couples on its axes
// released) and its own offsets go.
bool TakeNewNodes(EditContext& c, std::int16_t e, const model::ItemPrint& after, bool moving)
{
    const model::ItemPrint before = model::ElementPrint(c.st, e);
    const bool another = before != after;
    if (another && (moving ? !MoveAccepted(c, e, after)
                           : !ReplacementAccepted(c, model::Stands(before),
                                                  ReplacedNotice(c.s, {e}, {}, PrintNodes(after))))) {
        return false;
    }
    c.journal.OpenStep();
    c.journal.JournalElement(e);
    if (another) {
        ReleaseElement(c, e);
        c.st.ElemOffsetCode[e] = 0;
    }
    return true;
}

}  // namespace

void CheckElemLabel(EditContext& c)
{
    c.s.prompter.Message("Label out of range", shell::kProduct);
    if (c.g.RubberLineOn != 0) {
        c.g.RubberBand(0);
    }
    c.s.PickState[0] = 0;
    c.s.GenTask = 0;
    c.s.SetStatus("");
}

void GiveCoupleDefaults(EditContext& c, std::int16_t k)
{
    model::ModelStore& st = c.st;
    st.CoupleRot[k] = c.ActCoupleRot;
    st.CoupleProp[k] = st.input.ActCoupleCsys;
    st.CoupleF1[k] = c.ActCoupleRefElem;
    st.CoupleF2[k] = c.ActCoupleProp;
    if (st.CoupleGroup[k] == 0) {
        st.CoupleGroup[k] = c.s.viewShared.ActEGroup[0];
    }
}

bool ActiveCodesRefused(EditContext& c, std::int16_t e)
{
    const model::InputState& in = c.st.input;
    const std::string why = model::ReleaseCodeMisfit(e, in.ActType, in.ActGeom, in.ActRelZ, in.ActRelY);
    if (!why.empty()) {
        c.s.prompter.Message(why);
    }
    return !why.empty();
}

void PickBeamElement(EditContext& c, std::int16_t flag)
{
    if (c.s.CoupleMode) {
        PickCouple(c, flag);
        return;
    }
    model::ModelStore& st = c.st;
    const std::int16_t e = c.pick.NextElemLabel;
    if (e > st.MaxElems || e < 1) {
        CheckElemLabel(c);
        return;
    }
    // Refused before any pick or field is written.
    if (flag == 1 && c.s.GenTask != kMoveLine && ActiveCodesRefused(c, e)) {
        return;
    }
    std::int16_t& state = c.s.PickState[0];
    if (state == kFirstNode || state == kSecondNode) {
        const std::int16_t node = PickedModelNode(c);
        if (node == 0) {
            return;
        }
        if (state == kFirstNode) {
            KeepFirstNode(c, e, node);
            state = kSecondNode;
            c.DrawNode(node);
            return;
        }
        const std::int16_t first = KeptFirstNode(c, e, st.ElemNode1[e]);
        c.PickedItemNodes.clear();
        c.DrawNode(node);
        state = kFirstNode;
        if (first == node) {
            // No element runs from a node to itself: nothing is written.
            return;
        }
        // A standing element moved to other nodes is another member, as an
        // element line written over its label makes one: what named it is
        // carried or named at the save, its offsets go, and what took its
        // axes keeps its place in global axes.
        if (!TakeNewNodes(c, e, model::ElementPrintOf(st.ElemType[e], first, node),
                          c.s.GenTask == kMoveLine)) {
            // Declined: a Move picks an element again, a pick over a label
            // its first node again.
            if (c.s.GenTask == kMoveLine) {
                state = kElementPick;
                c.s.SetStatus("Element Move,  Pick Element");
            } else {
                c.s.SetStatus("Pick First Node for Ele " + Digits(e));
            }
            return;
        }
        st.ElemNode1[e] = first;
        st.ElemNode2[e] = node;
        st.ElemCleared[e] = 0;
        st.ModelModified = 1;
    }
    if (st.ElemNode1[e] == st.ElemNode2[e]) {
        return;
    }
    if (c.s.GenTask == kMoveLine) {
        state = kElementPick;
        c.DrawElement(1, e);
        c.s.SetStatus("Element Move,  Pick Element");
        return;
    }
    if (flag != 1) {
        return;
    }
    c.DrawElement(1, e);
    const model::InputState& in = st.input;
    st.ElemNode3[e] = in.ActN3;
    st.ElemType[e] = 0;
    st.ElemRot[e] = in.ActRot;
    st.ElemGeom[e] = in.ActGeom;
    st.ElemMat[e] = in.ActMat;
    st.ElemTaper[e] = in.ActTaper;
    st.ElemRelZ[e] = in.ActRelZ;
    st.ElemRelY[e] = in.ActRelY;
    st.ElemCon[e] = in.ActCon;
    st.BeamType[e] = in.ActType;
    st.ElemBendRadius[e] = in.ActF13;
    if (st.ElemGroup[e] == 0) {
        st.ElemGroup[e] = c.s.viewShared.ActEGroup[0];
    }
    st.ElemVisible[e] = 1;
    st.ModelModified = 1;
    c.DrawElement(1, e);
    RaiseViewElemTo(c, e);
    st.ElementCount = std::max(st.ElementCount, e);
    c.pick.NextElemLabel = std::int16_t(e + 1);
    c.LeaveElemInputLabel(c.pick.NextElemLabel);
    if (state == kFirstNode) {
        c.s.SetStatus("Pick First Node for Ele " + Digits(c.pick.NextElemLabel));
    }
}

void PickCouple(EditContext& c, std::int16_t flag)
{
    model::ModelStore& st = c.st;
    const std::int16_t k = c.pick.NextElemLabel;
    if (k > st.MaxCouples || k < 1) {
        CheckElemLabel(c);
        return;
    }
    std::int16_t& state = c.s.PickState[0];
    if (state == kFirstNode || state == kSecondNode) {
        const std::int16_t node = PickedModelNode(c);
        if (node == 0) {
            return;
        }
        const bool moving = c.s.GenTask == kMoveLine;
        if (state == kFirstNode && moving && st.CoupleNode1[k] == st.CoupleNode2[k]) {
            // A couple on one node moves with one pick, as one undo step.
            if (!CoupleMoveAccepted(c, k, node, node)) {
                state = kElementPick;
                c.s.SetStatus("Couple Move,  Pick Element");
                return;
            }
            c.journal.OpenStep();
            c.journal.JournalCouple(k);
            KeepCoupleNodes(c, k);
            st.CoupleNode1[k] = st.CoupleNode2[k] = node;
            st.ModelModified = 1;
            state = 0;
        } else if (state == kFirstNode) {
            KeepFirstNode(c, k, node);
            state = kSecondNode;
            c.DrawNode(node);
            return;
        } else {
            const std::int16_t first = KeptFirstNode(c, k, st.CoupleNode1[k]);
            c.PickedItemNodes.clear();
            if (moving && !CoupleMoveAccepted(c, k, first, node)) {
                state = kElementPick;
                c.s.SetStatus("Couple Move,  Pick Element");
                return;
            }
            // Picks over a standing couple's label on other nodes write
            // another couple there, as an SC line does: the one that stood
            // goes with its loads, group entries and own offsets, and the
            // nodes it leaves with loads stay; all are named at "Accept
            // Changes" first.
            const std::vector<std::int16_t> standing =
                moving ? std::vector<std::int16_t>() : StandingCouples(st, {{k, first, node}});
            if (!ReplacementAccepted(c, !standing.empty(),
                                     ReplacedNotice(c.s, {}, standing, {first, node}))) {
                state = kFirstNode;
                c.s.SetStatus("Pick First Node for Ele " + Digits(k));
                return;
            }
            c.journal.OpenStep();
            c.journal.JournalCouple(k);
            RemoveReplaced(c, {}, standing);
            KeepCoupleNodes(c, k);
            st.CoupleNode1[k] = first;
            st.CoupleNode2[k] = node;
            st.ModelModified = 1;
            c.DrawNode(node);
            state = kFirstNode;
        }
    }
    if (c.s.GenTask == kMoveLine) {
        state = kElementPick;
        c.DrawElement(2, k);
        c.s.SetStatus("Couple Move,  Pick Element");
        return;
    }
    if (flag != 1) {
        return;
    }
    c.DrawElement(2, k);
    GiveCoupleDefaults(c, k);
    st.CoupleCount = std::max(st.CoupleCount, k);
    RaiseViewCoupleTo(c, k);
    st.CoupleVisible[k] = 1;
    st.ModelModified = 1;
    c.pick.NextElemLabel = std::int16_t(k + 1);
    if (state == kFirstNode) {
        c.s.SetStatus("Pick First Node for Ele " + Digits(c.pick.NextElemLabel));
        c.CoupleInputLabelText = common::Str(double(c.pick.NextElemLabel));
        if (c.CoupleInputLabelChanged) {
            c.CoupleInputLabelChanged();
        }
    }
}

void PickSolidElement(EditContext& c)
{
    model::ModelStore& st = c.st;
    model::InputState& in = st.input;
    const std::int16_t e = c.pick.NextElemLabel;
    if (e > st.MaxElems || e < 1) {
        CheckElemLabel(c);
        return;
    }
    std::int16_t& state = c.s.PickState[0];
    std::int16_t& index = c.pick.PickNodeIndex;
    if (state == kNodeList && index >= 1 && index <= in.ActFENodes) {
        const std::int16_t node = PickedModelNode(c);
        if (node == 0 || index > st.ElemNodes.Hi1()) {
            return;
        }
        std::vector<std::int16_t>& kept = c.PickedItemNodes;
        if (index == 1 || c.PickedItem != e || kept.size() != std::size_t(index - 1)) {
            // Picks not begun here continue from the nodes the element holds.
            c.PickedItem = e;
            kept.clear();
            for (int k = 1; k < index; ++k) {
                kept.push_back(st.ElemNodes(k, e));
            }
        }
        kept.push_back(node);
        if (index == in.ActFENodes) {
            // The last node: the element is written whole, as one undo step
            // whose record is taken before the type and node count change.
            const std::vector<int> list(kept.begin(), kept.end());
            if (!TakeNewNodes(c, e,
                              model::ElementPrintOf(in.ActFEType, st.ElemNode1[e], st.ElemNode2[e], list),
                              c.s.GenTask == kMoveNodeList)) {
                kept.clear();
                index = 1;
                c.g.RubberBand(0);
                if (c.s.GenTask == kMoveNodeList) {
                    state = kElementPick;
                    c.s.SetStatus("Element Move,  Pick Element");
                } else {
                    c.s.SetStatus("Pick Node 1 for Ele " + Digits(e));
                }
                return;
            }
            st.ElemType[e] = in.ActFEType;
            st.ElemNodeCount[e] = in.ActFENodes;
            for (std::size_t k = 0; k < kept.size(); ++k) {
                st.ElemNodes(int(k) + 1, e) = kept[k];
            }
            kept.clear();
            st.ModelModified = 1;
        }
        c.DrawNode(node);
        c.g.PickBoxX1 = c.g.PickBoxX2 = float(c.pick.PickPixelX);
        c.g.PickBoxY1 = c.g.PickBoxY2 = float(c.pick.PickPixelY);
        ++index;
        c.g.RubberBand(1);
        c.s.SetStatus("Pick Node" + Digits(index) + " for Ele " + Digits(e));
        if (index < in.ActFENodes + 1) {
            return;
        }
    }
    if (c.s.GenTask == kMoveNodeList) {
        state = kElementPick;
        c.g.RubberBand(0);
        c.DrawSolidElement(e);
        c.s.SetStatus("Element Move,  Pick Element");
        return;
    }
    index = 1;
    st.ElemGeom[e] = in.ActGeom;
    st.ElemMat[e] = in.ActMat;
    st.ElemRot[e] = in.ActRot;
    st.ElemNode1[e] = 0;
    st.ElemNode2[e] = 0;
    st.ElemCleared[e] = 0;
    st.ElemType[e] = in.ActFEType;
    st.ElemRelZ[e] = in.ActFENodeVal;
    st.ElemF14[e] = in.ActFEVal2;
    st.ElemCon[e] = in.ActCon;
    st.ElemNodeCount[e] = in.ActFENodes;
    if (st.ElemGroup[e] == 0) {
        st.ElemGroup[e] = c.s.viewShared.ActEGroup[0];
    }
    st.ModelModified = 1;
    c.g.RubberBand(0);
    c.DrawSolidElement(e);
    RaiseViewElemTo(c, e);
    st.ElementCount = std::max(st.ElementCount, e);
    st.ElemVisible[e] = 1;
    if (st.ElemType[e] < 41) {
        // Told when the element's normal is not +Z ("not correctly numbered").
        model::AxisWork axes;
        model::FEElementAxes(st, axes, e, 1, &c.s.prompter);
    }
    c.pick.NextElemLabel = std::int16_t(e + 1);
    if (state == kNodeList) {
        c.s.SetStatus("Pick Node 1 for Ele " + Digits(c.pick.NextElemLabel));
        c.LeaveElemInputLabel(c.pick.NextElemLabel);
    }
}

void SetThirdNode(EditContext& c, std::int16_t element, std::int16_t node)
{
    model::ModelStore& st = c.st;
    if (!st.ElemNode3.InRange(element) || st.ElemNode3[element] == node) {
        return;
    }
    c.journal.OpenStep();
    c.journal.JournalElement(element);
    st.ElemNode3[element] = node;
    st.ModelModified = 1;
}

void RegisterElementPicking(const std::shared_ptr<EditContext>& c)
{
    // Only the views' own services take calls by name; a pick machine on
    // other services (tests) calls the routines itself.
    auto* view = dynamic_cast<views::ViewPickServices*>(&c->pick.Services());
    if (view == nullptr) {
        return;
    }
    view->Calls["PickBeamElement"] = [c](const std::vector<int>& a) {
        PickBeamElement(*c, std::int16_t(a.empty() ? 0 : a[0]));
    };
    view->Calls["PickSolidElement"] = [c](const std::vector<int>&) { PickSolidElement(*c); };
    view->Calls["SetThirdNode"] = [c](const std::vector<int>& a) {
        if (a.size() == 2) {
            SetThirdNode(*c, std::int16_t(a[0]), std::int16_t(a[1]));
        }
    };
}

}  // namespace edit
