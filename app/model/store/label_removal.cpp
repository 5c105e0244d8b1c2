#include "app/model/store/label_removal.h"

#include <algorithm>

namespace model {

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

ItemPrint ElementPrint(const ModelStore& st, int e)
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

ItemPrint CouplePrint(const ModelStore& st, int c)
{
    if (c < 1 || !st.CoupleNode1.InRange(c) || !st.CoupleNode2.InRange(c)) {
        return {};
    }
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

void NoteLabelReplaced(ModelStore& st, LabelKind kind, int label, const ItemPrint& before)
{
    if (st.hooks.LabelRemoved && Stands(before) && PrintOf(st, kind, label) != before) {
        st.hooks.LabelRemoved(kind, std::int16_t(label), before);
    }
}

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
}

void RemoveElement(ModelStore& st, int e)
{
    if (e < 1 || !st.ElemNode1.InRange(e) || !st.ElemType.InRange(e)) {
        return;
    }
    NoteLabelRemoved(st, LabelKind::Element, e);
    st.ElemNode1[e] = 0;
    st.ElemNode2[e] = 0;
    st.ElemNode3[e] = 0;
    st.ElemType[e] = 0;
    st.BeamType[e] = 0;
    st.ElemVisible[e] = 0;
}

void RemoveCouple(ModelStore& st, int c)
{
    if (c < 1 || !st.CoupleNode1.InRange(c)) {
        return;
    }
    NoteLabelRemoved(st, LabelKind::Couple, c);
    st.CoupleNode1[c] = 0;
    st.CoupleNode2[c] = 0;
    st.CoupleVisible[c] = 0;
}

}  // namespace model
