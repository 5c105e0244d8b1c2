/*
 * Makes couples between nodes at the same place, either by joining nodes that already coincide or
 * by splitting an element's end from its node and bridging the two with a couple. Both routes take
 * the label after CoupleCount, check the table limits first, journal what they are about to
 * change, fill in the defaults and extend the active view's range. Their inputs come from the
 * shared session and context state, so the picks or the run's current label must be set before a
 * call.
 */
#include "app/edit/couple_insertion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/element_picking.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "app/views/pick_machine.h"

namespace edit {

namespace {

// Whether node n belongs to any couple 1..CoupleCount, at either end.
bool InACouple(const model::ModelStore& st, int n)
{
    const int last = std::min<int>(st.CoupleCount, st.CoupleNode1.Hi());
    for (int k = 1; k <= last; ++k) {
        if (st.CoupleNode1[k] == n || st.CoupleNode2[k] == n) {
            return true;
        }
    }
    return false;
}

bool IsShownNode(const model::ModelStore& st, int n)
{
    return st.NodeVisible[n] == 1 && st.NodeDefined[n] != 0;
}

// Only ever raises the limit, so a view that already reaches further is not cut back.
void RaiseCoupleTo(EditContext& c, std::int16_t k)
{
    std::int16_t& to = ActiveView(c).CoupleTo;
    to = std::max(to, k);
}

}  // namespace

// Handles one node of a run, GenLoopI, and makes at most one couple. Only higher labels are
// searched, so a pair is met once, from its lower label. With nodes 1, 2 and 3 at one place, the
// run makes couples 1-2 and 2-3, a chain.
void ConnectCoincidentNodes(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const int p = c.GenLoopI;
    if (s.AcceptFlag == 0 || !NodeLabel(st, p)) {
        return;
    }
    if (st.NodeDefined[p] == 0) {
        ++c.SkippedLabels;
        return;
    }
    if (st.NodeVisible[p] != 1) {
        return;
    }
    shell::WaitCursor busy(s);
    const float tol = s.CoincidentTolerance;
    const int last = std::min<int>(st.NodeCount, st.NodeDefined.Hi());
    for (int i = p + 1; i <= last; ++i) {
        if (!IsShownNode(st, i)) {
            continue;
        }
        // Each axis is tested by itself and strictly: with a tolerance of 0.01, differences of
        // 0.009 on all three axes still coincide, while a tolerance of 0 matches nothing.
        const bool coincident = std::fabs(st.NodeX[i] - st.NodeX[p]) < tol &&
                                std::fabs(st.NodeY[i] - st.NodeY[p]) < tol &&
                                std::fabs(st.NodeZ[i] - st.NodeZ[p]) < tol;
        if (!coincident) {
            continue;
        }
        // The first coincident node decides: if it already belongs to a couple the search ends,
        // and later nodes are not tried.
        if (InACouple(st, i)) {
            return;
        }
        const int k = st.CoupleCount + 1;
        if (k > st.MaxCouples || k > st.CoupleNode1.Hi()) {
            // Told once in a run: the run's step stays the current one.
            const std::pair<int, int> mark{c.journal.JournalStep(), c.journal.JournalTopStep()};
            if (c.CoupleLimitTold != mark) {
                c.CoupleLimitTold = mark;
                s.prompter.Message(kCoupleTableFull, shell::kProduct, common::Icon::Exclamation);
            }
            return;
        }
        // The journal is told before the count and the row change, so that it can record the state
        // to return to.
        c.journal.JournalCouple(std::int16_t(k));
        st.CoupleCount = std::int16_t(k);
        st.CoupleNode1[k] = std::int16_t(p);
        st.CoupleNode2[k] = std::int16_t(i);
        GiveCoupleDefaults(c, std::int16_t(k));
        st.CoupleVisible[k] = 1;
        RaiseCoupleTo(c, std::int16_t(k));
        st.ModelModified = 1;
        c.DrawElement(2, std::int16_t(k));
        return;
    }
}

// With 20 nodes, splitting element 8-9 at node 9 makes node 21 at the same place, turns the
// element into 8-21 and adds couple 9-21. Other elements stay on node 9.
void InsertEndCouple(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    const int e = s.ItemNo;
    const int old = c.pick.GenNode1;
    if (!ElementLabel(st, e) || !NodeLabel(st, old) || st.ElemType[e] >= 30 ||
        (st.ElemNode1[e] != old && st.ElemNode2[e] != old)) {
        return;
    }
    const int n = st.NodeCount + 1;
    const int k = st.CoupleCount + 1;
    // Both limits are tested before anything is written, so a refusal leaves the model and the
    // journal as they were.
    if (n > st.MaxNodes || n > st.NodeDefined.Hi()) {
        s.prompter.Message(kEndCoupleNoNode, shell::kProduct, common::Icon::Exclamation);
        return;
    }
    if (k > st.MaxCouples || k > st.CoupleNode1.Hi()) {
        s.prompter.Message(kEndCoupleNoCouple, shell::kProduct, common::Icon::Exclamation);
        return;
    }
    c.journal.OpenStep();
    c.journal.JournalNode(std::int16_t(n));
    c.journal.JournalElement(std::int16_t(e));
    c.journal.JournalCouple(std::int16_t(k));
    st.NodeCount = std::int16_t(n);
    st.CoupleCount = std::int16_t(k);

    for (int j = 1; j <= 3; ++j) {
        st.NodeLocal(j, n) = st.NodeLocal(j, old);
    }
    st.NodeX[n] = st.NodeX[old];
    st.NodeY[n] = st.NodeY[old];
    st.NodeZ[n] = st.NodeZ[old];
    st.NodeVisible[n] = st.NodeVisible[old];
    st.NodeCsys[n] = st.NodeCsys[old];
    st.NodeGroup[n] = st.NodeGroup[old];
    // A defined node holds its own label here; the tests elsewhere only ask for a value other than
    // 0.
    st.NodeDefined[n] = std::int16_t(n);
    ActiveView(c).NodeTo = std::int16_t(n);

    // Node 1 wins when both ends are the node.
    st.ElemCleared[e] = 0;
    if (st.ElemNode1[e] == old) {
        st.ElemNode1[e] = std::int16_t(n);
    } else {
        st.ElemNode2[e] = std::int16_t(n);
    }

    st.CoupleNode1[k] = std::int16_t(old);
    st.CoupleNode2[k] = std::int16_t(n);
    GiveCoupleDefaults(c, std::int16_t(k));
    st.CoupleVisible[k] = 1;
    // Has to follow GiveCoupleDefaults, so that the split element becomes the reference when no
    // active one is set.
    if (c.ActCoupleRefElem == 0) {
        st.CoupleF1[k] = std::int16_t(e);
    }
    st.CoupleGroup[k] = s.viewShared.ActEGroup[0];
    ActiveView(c).CoupleTo = std::int16_t(k);
    st.ModelModified = 1;
}

// Element 0 is accepted as well as labels up to the table size; whether the element exists is not
// checked.
void SetCoupleRefElement(EditContext& c, std::int16_t couple, std::int16_t element)
{
    model::ModelStore& st = c.st;
    if (!CoupleLabel(st, couple) || element < 0 || element > st.MaxElems) {
        return;
    }
    c.journal.OpenStep();
    c.journal.JournalCouple(couple);
    st.CoupleF1[couple] = element;
    st.ModelModified = 1;
}

void RegisterCoupleInsertion(const std::shared_ptr<EditContext>& c)
{
    c->Register(
        Target::Node, 38, [](EditContext& x) { ConnectCoincidentNodes(x); }, "Connect Coincident Nodes");
    shell::Neighbours& n = c->s.services;
    n.Operations["InsertEndCouple"] = [c] { InsertEndCouple(*c); };
    n.Operations["SetCoupleRefElement"] = [c] {
        // The couple label is read from FirstPickedElem and the element label from PickedLabel, at
        // the time the operation runs.
        SetCoupleRefElement(*c, c->s.FirstPickedElem, c->s.PickedLabel);
    };
}

}  // namespace edit
