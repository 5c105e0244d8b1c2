#include "app/session/label_edits.h"

#include <algorithm>

namespace shell {

ItemPrint NodePrint(const model::ModelStore& st, int n)
{
    if (n < 1 || !st.NodeDefined.InRange(n) || !st.NodeX.InRange(n)) {
        return {};
    }
    if (st.NodeDefined[n] == 0) {
        return {0};
    }
    return {1, st.NodeX[n], st.NodeY[n], st.NodeZ[n]};
}

ItemPrint ElementPrint(const model::ModelStore& st, int e)
{
    if (e < 1 || !st.ElemType.InRange(e) || !st.ElemNode1.InRange(e)) {
        return {};
    }
    const bool line = st.ElemType[e] < 30;
    if (line && st.ElemNode1[e] == st.ElemNode2[e]) {
        return {0};
    }
    ItemPrint p{float(st.ElemType[e]), float(st.ElemNode1[e]), float(st.ElemNode2[e])};
    if (!line) {
        for (int k = 1; k <= std::min<int>(st.ElemNodeCount[e], 10) && k <= st.ElemNodes.Hi1(); ++k) {
            p.push_back(float(st.ElemNodes(k, e)));
        }
    }
    return p;
}

namespace {

std::int16_t Step(const std::vector<std::int16_t>& step, std::int16_t l)
{
    return l >= 0 && std::size_t(l) < step.size() ? step[std::size_t(l)] : l;
}

}  // namespace

void LabelEdits::Renumbered(bool nodes, const std::vector<std::int16_t>& step)
{
    std::vector<Deleted> keptDeleted;
    for (Deleted d : deleted) {
        if (d.node != nodes) {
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
        return;
    }
    // The parent's label goes with the renumbering: the replacement stays
    // on the parent's label in the load cases (fileParent), which the save's
    // map hands to the pieces; without one nothing can name the parent.
    std::vector<Replaced> keptReplaced;
    for (Replaced r : replaced) {
        r.carry.parent = Step(step, r.carry.parent);
        if (r.carry.parent == 0 && r.fileParent == 0) {
            continue;
        }
        for (ElementPiece& p : r.carry.pieces) {
            p.label = Step(step, p.label);
        }
        keptReplaced.push_back(r);
    }
    replaced = keptReplaced;
}

void LabelEdits::CouplesCompacted(const std::vector<std::int16_t>& step)
{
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
        if (d.node != nodes || d.into != 0) {
            continue;
        }
        const ItemPrint now = nodes ? NodePrint(st, d.label) : ElementPrint(st, d.label);
        if (now != d.before && std::find(out.begin(), out.end(), d.label) == out.end()) {
            out.push_back(d.label);
        }
    }
    return out;
}

std::vector<std::pair<std::int16_t, std::int16_t>> LabelEdits::StillMerged(const model::ModelStore& st,
                                                                           bool nodes) const
{
    std::vector<std::pair<std::int16_t, std::int16_t>> out;
    for (const Deleted& d : deleted) {
        if (d.node != nodes || d.into == 0) {
            continue;
        }
        const ItemPrint now = nodes ? NodePrint(st, d.label) : ElementPrint(st, d.label);
        if (now != d.before) {
            out.emplace_back(d.label, d.into);
        }
    }
    return out;
}

std::vector<ElementReplacement> LabelEdits::StillReplaced(const model::ModelStore& st) const
{
    std::vector<ElementReplacement> out;
    for (const Replaced& r : replaced) {
        if (r.carry.parent != 0 && ElementPrint(st, r.carry.parent) != r.before) {
            out.push_back(r.carry);
        }
    }
    return out;
}

std::vector<std::pair<std::int16_t, std::int16_t>> LabelEdits::HoldRenumberedParents(int highest)
{
    std::vector<std::pair<std::int16_t, std::int16_t>> holds;
    int next = 32767;
    for (Replaced& r : replaced) {
        if (r.carry.parent != 0 || r.fileParent == 0 || next <= highest) {
            continue;
        }
        r.carry.parent = std::int16_t(next--);
        r.before = {-1, -1};  // no element stands at a holding label
        holds.emplace_back(r.fileParent, r.carry.parent);
    }
    return holds;
}

}  // namespace shell
