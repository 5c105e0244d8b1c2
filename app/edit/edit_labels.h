// Small tests and look-ups the editing operations share: whether a label
// names a slot of the model's tables, and the view the operations work in.
#pragma once

#include <cstddef>

#include "app/edit/edit_context.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace edit {

// The label names a slot of the node, element or couple tables.
inline bool NodeLabel(const model::ModelStore& st, int n)
{
    return n >= 1 && n <= st.NodeDefined.Hi();
}
inline bool ElementLabel(const model::ModelStore& st, int e)
{
    return e >= 1 && e <= st.ElemNode1.Hi();
}
// An element stands at label e: a member on two distinct nodes or a finite
// element with its nodes. A freed label (or one never used) holds neither.
inline bool ElementStands(const model::ModelStore& st, int e)
{
    return ElementLabel(st, e) &&
           (st.ElemNode1[e] != st.ElemNode2[e] || (st.ElemType[e] > 29 && st.ElemNodes(1, e) != 0));
}
inline bool CoupleLabel(const model::ModelStore& st, int k)
{
    return k >= 1 && k <= st.CoupleNode1.Hi();
}

// The active view's record, made when the session has none for it yet.
inline views::ViewRecord& ActiveView(EditContext& c)
{
    const std::size_t v = c.s.CurView < 0 ? 0 : std::size_t(c.s.CurView);
    if (v >= c.s.views.size()) {
        c.s.views.resize(v + 1);
    }
    return c.s.views[v];
}

}  // namespace edit
