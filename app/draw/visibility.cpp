// Which nodes, elements and couples the active view shows: its label ranges,
// group filters, property filters and clip box decide the display flags that
// every drawing and selection routine reads.
#include <algorithm>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

namespace {

// g the item's group, f the view's filter: above 0 one group, 0 all, below 0
// the ungrouped only; elements of group 1000 pass every filter of 0 or more.
bool GroupPasses(int g, int f, bool element)
{
    // Filter 3 passes groups 3 and, for elements, 1000, but not 5. Filter -1 passes group 0 by the
    // first bracket, while the second turns group 4 away.
    return (g == f || f <= 0 || (element && g == 1000)) && (g <= 0 || f >= 0);
}

// A filter of 0 is off and passes every code; otherwise the code must match exactly.
bool FilterPasses(int code, int filter)
{
    return filter == 0 || code == filter;
}

}  // namespace

// Mode 0 runs the node, element and couple passes, 1 only elements, 2 only nodes, 3 only couples.
// The node pass must come first: with ViewNodeGroup at -2 the later passes switch on the nodes of
// what they show, and a node pass after them would clear those flags again.
void Graphics::SetVisibility(std::int16_t mode)
{
    s.window.SetWaitCursor(true);
    const views::ViewRecord& v = View();
    const views::SharedViewState& shared = s.viewShared;

    // The bounds are inclusive, so an item exactly on a face of the clip box is shown.
    auto inClip = [&](float x, float y, float z) {
        return v.ClipXMin <= x && x <= v.ClipXMax && v.ClipYMin <= y && y <= v.ClipYMax && v.ClipZMin <= z &&
               z <= v.ClipZMax;
    };
    // The range check comes before the coordinates are read, so an out-of-range node label counts
    // as outside the box.
    auto nodeInClip = [&](int n) {
        return st.NodeX.InRange(n) && inClip(st.NodeX[n], st.NodeY[n], st.NodeZ[n]);
    };
    auto showNode = [&](int n) {
        if (st.NodeVisible.InRange(n)) {
            st.NodeVisible[n] = 1;
        }
    };

    if (mode == 0 || mode == 2) {
        ForRange(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
            if (!st.NodeVisible.InRange(n)) {
                return;
            }
            // With AppendDisplay set, flags from earlier calls are kept and this pass only adds to
            // them.
            if (shared.AppendDisplay == 0) {
                st.NodeVisible[n] = 0;
            }
            // At -2 no node is shown on its own account, only through an element or couple that
            // becomes visible below.
            if (v.ViewNodeGroup == -2) {
                return;
            }
            if (st.NodeDefined[n] != 0 && GroupPasses(st.NodeGroup[n], v.ViewNodeGroup, false) &&
                nodeInClip(n)) {
                st.NodeVisible[n] = 1;
            }
        });
    }
    // This runs in every mode and also takes back flags that an appending pass has kept.
    if (s.TaskMode != shell::kTaskModelDefinition) {
        const int last = std::min<int>(st.NodeCount, st.NodeDefined.Hi());
        for (int n = 1; n <= last; ++n) {
            if (st.NodeDefined[n] == -1) {
                st.NodeVisible[n] = 0;
            }
        }
    }
    if (mode == 0 || mode == 1) {
        ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, [&](int e) {
            if (!st.ElemVisible.InRange(e)) {
                return;
            }
            if (shared.AppendDisplay == 0) {
                st.ElemVisible[e] = 0;
            }
            // CurNode1 and CurNode2 outlive this call and are set before the filters, so they
            // change for rejected elements too.
            CurNode1 = st.ElemNode1[e];
            CurNode2 = st.ElemNode2[e];
            if (!GroupPasses(st.ElemGroup[e], v.ViewElemGroup, true)) {
                return;
            }
            const bool properties = FilterPasses(st.ElemGeom[e], v.ViewGeomFilter) &&
                                    FilterPasses(st.ElemMat[e], v.ViewMatFilter);
            // Types below 30 need both end nodes inside the box. Equal ends, two zeros included,
            // leave the element unshown.
            if (st.ElemType[e] < 30) {
                if (CurNode1 == CurNode2 || !nodeInClip(CurNode1) || !nodeInClip(CurNode2) || !properties) {
                    return;
                }
                st.ElemVisible[e] = 1;
                if (v.ViewNodeGroup == -2) {
                    showNode(CurNode2);
                    showNode(CurNode1);
                    showNode(st.ElemNode3[e]);
                }
                return;
            }
            // A face or solid element by its centroid; one without nodes has
            // none and stays hidden.
            const int nodes = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
            if (nodes < 1) {
                return;
            }
            // Only the mean of the nodes counts: x values 0, 2, 2, 0 are tested as 1, so an
            // element may be shown with corners outside the box. One node out of range drops the
            // element.
            float x = 0, y = 0, z = 0;
            for (int k = 1; k <= nodes; ++k) {
                const int n = st.ElemNodes(k, e);
                if (!st.NodeX.InRange(n)) {
                    return;
                }
                x += st.NodeX[n];
                y += st.NodeY[n];
                z += st.NodeZ[n];
            }
            if (!inClip(x / float(nodes), y / float(nodes), z / float(nodes)) || !properties) {
                return;
            }
            st.ElemVisible[e] = 1;
            if (v.ViewNodeGroup == -2) {
                for (int k = 1; k <= nodes; ++k) {
                    showNode(st.ElemNodes(k, e));
                }
            }
        });
    }
    // Unless CoupleDisplay is 1 the couple flags keep their old values; they are not cleared.
    if ((mode == 0 || mode == 3) && v.CoupleDisplay == 1) {
        ForRange(v.CoupleFrom, v.CoupleTo, v.CoupleStep, [&](int c) {
            if (!st.CoupleVisible.InRange(c)) {
                return;
            }
            if (shared.AppendDisplay == 0) {
                st.CoupleVisible[c] = 0;
            }
            CurNode1 = st.CoupleNode1[c];
            CurNode2 = st.CoupleNode2[c];
            // Couples are compared with no material, so any material filter leaves them all out.
            if (v.ViewMatFilter != 0 || CurNode2 == 0) {
                return;
            }
            // Couples follow the view's element group, but group 1000 gets no exemption here.
            if (!GroupPasses(st.CoupleGroup[c], v.ViewElemGroup, false) || !nodeInClip(CurNode1) ||
                !nodeInClip(CurNode2)) {
                return;
            }
            // CoupleProp has to pass two filters: with one at 2 and the other at 3, no couple is
            // shown.
            if (!FilterPasses(st.CoupleProp[c], shared.CoupleStiffFilter) ||
                !FilterPasses(st.CoupleF1[c], shared.CoupleRefFilter) ||
                !FilterPasses(st.CoupleF2[c], shared.CoupleCsysFilter) ||
                !FilterPasses(st.CoupleProp[c], v.ViewGeomFilter)) {
                return;
            }
            st.CoupleVisible[c] = 1;
            if (v.ViewNodeGroup == -2) {
                showNode(CurNode1);
                showNode(CurNode2);
            }
        });
    }
    // The displayed set may have changed, so the extents no longer count as done.
    ExtentsDone = 0;
    s.window.SetWaitCursor(false);
}

}  // namespace draw
