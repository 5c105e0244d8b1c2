// Window zoom and window clip: the picked window becomes the view extents,
// or narrows what the view shows, either to the window itself (iso window
// clip) or to a clip box in model coordinates around the displayed nodes
// inside it (orthogonal window clip). The rubber figures of the pick are
// drawn on the view's overlay, never into the picture.
#include <algorithm>
#include <functional>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

namespace {

constexpr const char* kEmptyClipWindow = "Window Clip - no displayed node lies in the window";

}  // namespace

// A nonzero argument starts a pick and clears only the current view's overlay; zero ends it and
// clears the overlays of all views. Without a host just the state flags change.
void Graphics::RubberBand(std::int16_t on)
{
    if (on != 0) {
        RubberDrawn = 0;
        RubberLineOn = 1;
        if (host != nullptr) {
            host->ClearOverlay(s.CurView);
        }
        return;
    }
    RubberLineOn = 0;
    // Clearing the overlay of every view brings its picture back as it was.
    if (host != nullptr) {
        for (std::size_t v = 0; v < s.views.size(); ++v) {
            host->ClearOverlay(int(v));
        }
    }
}

// The two picked corners may come in either order. Dividing by the view scale, which must not be
// zero, brings them to the units of ScreenX and ScreenY: picks at 300 and 100 with scale 2 give 50
// to 150.
void Graphics::NormaliseWindowBox()
{
    const float scale = View().ViewScale;
    WinBoxXMin = std::min(PickBoxX1, PickBoxX2) / scale;
    WinBoxXMax = std::max(PickBoxX1, PickBoxX2) / scale;
    WinBoxYMin = std::min(PickBoxY1, PickBoxY2) / scale;
    WinBoxYMax = std::max(PickBoxY1, PickBoxY2) / scale;
}

// The point goes to ProjectPoint in view axes (x, -z, y), and the result is read from ScreenX and
// ScreenY, so the projection has to stand first in the condition. NormaliseWindowBox must have run
// before. The bounds are strict: a point on the window's edge is outside, and a window without
// width holds nothing.
bool Graphics::InsideWindow(float x, float y, float z)
{
    PointP1 = x;
    PointP2 = -z;
    PointP3 = y;
    return ProjectPoint() && WinBoxXMin < ScreenX && ScreenX < WinBoxXMax && WinBoxYMin < ScreenY &&
           ScreenY < WinBoxYMax;
}

void Graphics::ZoomWindowFinish()
{
    NormaliseWindowBox();
    views::ViewRecord& v = View();
    v.ViewXMin = WinBoxXMin;
    v.ViewXMax = WinBoxXMax;
    v.ViewYMin = WinBoxYMin;
    v.ViewYMax = WinBoxYMax;
    ViewCommand(0);
}

// Gathers the model-coordinate box of the displayed nodes in the window. WindowClipMode carries
// the result: -1 when no node was met, 0 once one was. The caller must set found to 0 beforehand,
// as it is only ever raised here.
void Graphics::ClipBoxFromWindow(std::int16_t& found)
{
    // The limits start inverted, so the first node found replaces both ends of each axis.
    WinClipXMax = WinClipYMax = WinClipZMax = -1E8f;
    WinClipXMin = WinClipYMin = WinClipZMin = 1E8f;
    NormaliseWindowBox();
    WindowClipMode = -1;
    const views::ViewRecord& v = View();
    const int last = std::min<int>(st.NodeCount, st.NodeX.Hi());
    for (int n = 1; n <= last; ++n) {
        if (st.NodeDefined[n] == 0 || st.NodeVisible[n] == 0) {
            continue;
        }
        const float x = st.NodeX[n], y = st.NodeY[n], z = st.NodeZ[n];
        // Nodes outside the present clip box are passed over, so a repeated clip can only work
        // from what the last one left.
        if (!(v.ClipXMin <= x && x <= v.ClipXMax && v.ClipYMin <= y && y <= v.ClipYMax && v.ClipZMin <= z &&
              z <= v.ClipZMax)) {
            continue;
        }
        PointP1 = x;
        PointP2 = -z;
        PointP3 = y;
        if (!ProjectPoint()) {
            continue;
        }
        if (WinBoxXMin < ScreenX && ScreenX < WinBoxXMax && WinBoxYMin < ScreenY && ScreenY < WinBoxYMax) {
            WinClipXMin = std::min(WinClipXMin, x);
            WinClipXMax = std::max(WinClipXMax, x);
            WinClipYMin = std::min(WinClipYMin, y);
            WinClipYMax = std::max(WinClipYMax, y);
            WinClipZMin = std::min(WinClipZMin, z);
            WinClipZMax = std::max(WinClipZMax, z);
            WindowClipMode = 0;
        }
    }
    // Each axis grows by 0.001 about its centre, so a single node gets a box.
    auto grow = [](float& lo, float& hi) {
        const float centre = (hi + lo) / 2;
        const float half = (hi - lo + 0.001f) / 2;
        lo = centre - half;
        hi = centre + half;
    };
    grow(WinClipXMin, WinClipXMax);
    grow(WinClipYMin, WinClipYMax);
    grow(WinClipZMin, WinClipZMax);
    if (float(WinClipXMin - WinClipXMax) != 0 || float(WinClipYMin - WinClipYMax) != 0 ||
        float(WinClipZMin - WinClipZMax) != 0) {
        found = 1;
    }
}

void Graphics::ClipBoxByWindow()
{
    views::ViewRecord& v = View();
    // WindowClipMode is an input here, where 5 selects the iso window clip, and must be read
    // before ClipBoxFromWindow overwrites it.
    if (WindowClipMode == 5) {
        NormaliseWindowBox();
        // The flags are narrowed while the view is still the one the window was picked in; the
        // extents then cover what remains, and only after that does the origin move.
        WindowSelectFlags();
        ModelExtents();
        // The origin is the negated centre in view axes: a model centre of (2, 3, 4) is the point
        // (2, -4, 3) and gives (-2, 4, -3).
        v.ViewOriginP1 = -ModelCentreX;
        v.ViewOriginP2 = ModelCentreZ;
        v.ViewOriginP3 = -ModelCentreY;
        ViewCommand(2);
        return;
    }
    std::int16_t found = 0;
    ClipBoxFromWindow(found);
    // An empty window still sets found, because the starting limits 1E8 and -1E8 differ too; the
    // negative WindowClipMode is what reveals it.
    if (found == 0 || WindowClipMode < 0) {
        // No displayed node in the window: the view stays as it was.
        s.SetStatus(kEmptyClipWindow);
        return;
    }
    // The box has to be stored in the view before ClipSelectFlags, which reads it from there.
    v.ClipActive = 1;
    v.ClipXMin = WinClipXMin;
    v.ClipXMax = WinClipXMax;
    v.ClipYMin = WinClipYMin;
    v.ClipYMax = WinClipYMax;
    v.ClipZMin = WinClipZMin;
    v.ClipZMax = WinClipZMax;
    v.ViewOriginP1 = -(WinClipXMax + WinClipXMin) / 2;
    v.ViewOriginP2 = (WinClipZMax + WinClipZMin) / 2;
    v.ViewOriginP3 = -(WinClipYMax + WinClipYMin) / 2;
    ClipSelectFlags();
    ViewCommand(2);
    const float dx = WinClipXMax - WinClipXMin;
    const float dy = WinClipYMax - WinClipYMin;
    const float dz = WinClipZMax - WinClipZMin;
    // The longest side of the box sets the focal distance: sides of 4, 10 and 6 give 15.
    float f = dy < dx ? dx : dy;
    if (dz > f) {
        f = dz;
    }
    GraphicsOrigin = -1;
    st.view.FocalDistance = 1.5f * f;
    BaseFocalDistance = st.view.FocalDistance;
}

// Can only hide: items already hidden are skipped, and labels outside the view's ranges keep their
// flags. Each visible item is cleared first and set again if it passes, so every early return
// leaves it hidden. The test receives model coordinates.
void Graphics::NarrowFlags(const std::function<bool(float, float, float)>& inside)
{
    s.window.SetWaitCursor(true);
    const views::ViewRecord& v = View();
    auto nodeInside = [&](int n) {
        return st.NodeX.InRange(n) && inside(st.NodeX[n], st.NodeY[n], st.NodeZ[n]);
    };
    ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, [&](int e) {
        if (!st.ElemVisible.InRange(e) || st.ElemVisible[e] == 0) {
            return;
        }
        st.ElemVisible[e] = 0;
        if (st.ElemType[e] < 30) {
            if (st.ElemNode1[e] != st.ElemNode2[e] && nodeInside(st.ElemNode2[e]) &&
                nodeInside(st.ElemNode1[e])) {
                st.ElemVisible[e] = 1;
            }
            return;
        }
        // A face or solid element by the mean of its nodes.
        const int nodes = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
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
        // The count is checked first, which keeps an element without nodes from dividing by zero.
        if (nodes > 0 && inside(x / float(nodes), y / float(nodes), z / float(nodes))) {
            st.ElemVisible[e] = 1;
        }
    });
    ForRange(v.CoupleFrom, v.CoupleTo, v.CoupleStep, [&](int c) {
        if (!st.CoupleVisible.InRange(c) || st.CoupleVisible[c] == 0) {
            return;
        }
        st.CoupleVisible[c] = 0;
        const int n1 = st.CoupleNode1[c];
        // A couple to ground (second node 0) is tested at its node.
        const int n2 = st.CoupleNode2[c] == 0 ? n1 : st.CoupleNode2[c];
        // Both are 0 only when the couple has no node at all, and it then stays hidden.
        if (n1 == 0 && n2 == 0) {
            return;
        }
        if (nodeInside(n2) && nodeInside(n1)) {
            st.CoupleVisible[c] = 1;
        }
    });
    // Nodes are judged by their own position, not by their elements, so an element kept by its
    // mean may lose the display of a corner node.
    ForRange(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
        if (!st.NodeVisible.InRange(n) || st.NodeVisible[n] == 0) {
            return;
        }
        st.NodeVisible[n] = 0;
        if (st.NodeDefined[n] != 0 && nodeInside(n)) {
            st.NodeVisible[n] = 1;
        }
    });
    ExtentsDone = 0;
    s.window.SetWaitCursor(false);
}

// Relies on the window box from NormaliseWindowBox and on the current projection; each test
// overwrites PointP1 to PointP3.
void Graphics::WindowSelectFlags()
{
    NarrowFlags([this](float x, float y, float z) {
        PointP1 = x;
        PointP2 = -z;
        PointP3 = y;
        return ProjectPoint() && WinBoxXMin < ScreenX && ScreenX < WinBoxXMax && WinBoxYMin < ScreenY &&
               ScreenY < WinBoxYMax;
    });
}

// The bounds are inclusive, unlike those of the window test.
void Graphics::ClipSelectFlags()
{
    const views::ViewRecord& v = View();
    NarrowFlags([&v](float x, float y, float z) {
        return v.ClipXMin <= x && x <= v.ClipXMax && v.ClipYMin <= y && y <= v.ClipYMax && v.ClipZMin <= z &&
               z <= v.ClipZMax;
    });
}

}  // namespace draw
