// Nodes and couples: the square of every displayed node with the view's
// dimension lines, the mark of one node, and every displayed couple as a line
// with square ends (or its symbol when it has no length).
#include <cmath>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

// Draws on the canvas of a pass that is already open: it neither starts nor ends one, so a null
// DrawDC means there is nothing to draw on.
void Graphics::DrawNodes()
{
    // Returning here also skips the dimension lines at the end, not only the squares.
    if (s.ContourOnDeformed == 1 || DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    const views::ViewRecord& v = View();
    const shell::ColourScheme& cs = s.colours;
    const std::int16_t active = s.viewShared.ActEGroup[1];
    const std::int32_t size = DeflDrawFactor;
    const PixelProjection project = Projection();
    ForRange(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
        // The range tests come before the lookups they protect, since the view's own range may
        // reach past the stored nodes.
        if (!st.NodeVisible.InRange(n) || st.NodeVisible[n] == 0 || !st.NodeX.InRange(n)) {
            return;
        }
        std::int32_t x = 0, y = 0;
        if (!project(st.NodeX[n], st.NodeY[n], st.NodeZ[n], x, y)) {
            return;
        }
        // With no active group (0) every node takes the first pen. With group 3 active only nodes
        // of group 3 do, and the rest turn grey; a negative value matches no node.
        const bool inGroup = active == 0 || (st.NodeGroup[n] == active && active > 0);
        SelectPen(inGroup ? cs.NegValuePen : cs.PenGrey);
        dc.Rectangle(x - size, y - size, x + size, y + size);
    });
    for (std::int16_t d = 1; d <= DimCount; ++d) {
        DrawDimensions(d, 0, 0);
    }
}

// Unlike DrawNodes, this runs a whole pass of its own: it targets the active view, begins, draws,
// ends, then notifies the host. The projected point stays in the shared PixelX1 and PixelY1.
void Graphics::DrawNode(std::int16_t node)
{
    if (!st.NodeX.InRange(node)) {
        return;
    }
    TargetActiveView();
    if (!BeginDraw(0)) {
        return;
    }
    if (NodePixel(node, PixelX1, PixelY1)) {
        const double r = 1.5 * SymbolUnit;
        SelectPen(s.colours.PenNodeHighlight);
        DrawDC->Ellipse(RoundHalfEven(PixelX1 - r), RoundHalfEven(PixelY1 - r), RoundHalfEven(PixelX1 + r),
                        RoundHalfEven(PixelY1 + r));
    }
    // Reached even when the node has no pixel, so a pass that was begun is closed on that path
    // too.
    EndDraw();
    if (host != nullptr) {
        host->ViewDrawn(s.CurView);
    }
}

void Graphics::DrawCouples()
{
    if (DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    const views::ViewRecord& v = View();
    const shell::ColourScheme& cs = s.colours;
    const bool resultsShown = st.view.ResultsShown > 0;
    if (resultsShown) {
        ReopenCaseResults(v.ViewResultCase);
    }
    // Set before the contour test below, so the label range and step describe the couples even
    // when none is drawn.
    LabelRange = {v.CoupleFrom, v.CoupleTo};
    LabelStep = v.CoupleStep;
    if (v.ViewPlotKind < 20 && s.ContourOnDeformed == 1) {
        return;
    }
    const std::int16_t active = s.viewShared.ActEGroup[0];
    const std::int32_t u = SymbolUnit;
    ForRange(LabelRange[0], LabelRange[1], LabelStep, [&](int c) {
        if (!st.CoupleNode1.InRange(c)) {
            return;
        }
        // The current ends are members rather than locals, so they change with each couple in
        // range, drawn or not.
        CurNode1 = st.CoupleNode1[c];
        CurNode2 = st.CoupleNode2[c];
        std::int16_t state = st.CoupleVisible[c];
        if (state == 0 || !st.NodeX.InRange(CurNode1) || !st.NodeX.InRange(CurNode2)) {
            return;
        }
        if (active == 0 || (st.CoupleGroup[c] == active && active > 0)) {
            SelectPen(cs.PenRed);
        } else {
            SelectPen(cs.PenGrey);
            // A couple outside the active group is still drawn in grey, but state 0 keeps its axes
            // and force vectors off.
            state = 0;
        }
        const int prop = st.CoupleProp[c];
        if (st.StabFlag.InRange(prop)) {
            const std::int16_t kind = st.StabFlag[prop];
            if (kind == 10 || kind == 11 || kind == 12 || kind == 15) {
                DrawMidpointMarks(std::int16_t(c), 1);
            }
        }
        bool drawLine = true;
        if (CurNode1 == CurNode2) {
            DrawCoupleSymbol(std::int16_t(c), state);
            drawLine = false;
        } else {
            if (v.LocalRotationDisplay == 1 && (st.CoupleF1[c] != 0 || st.CoupleF2[c] != 0)) {
                DrawCoupleSymbol(std::int16_t(c), state);
            }
            // The coordinates are compared exactly: two different nodes at one place get the
            // symbol, while any gap, however small, still gives a line.
            if (st.NodeX[CurNode1] == st.NodeX[CurNode2] && st.NodeY[CurNode1] == st.NodeY[CurNode2] &&
                st.NodeZ[CurNode1] == st.NodeZ[CurNode2]) {
                DrawCoupleSymbol(std::int16_t(c), state);
                drawLine = false;
            }
        }
        if (drawLine && NodePixel(CurNode2, PixelX2, PixelY2)) {
            if (ProjectEnd1(CurNode1)) {
                // Adding as double keeps the half pixel and cannot overflow: ends at 10 and 13
                // give 11.5, and the mark runs from 10 to 12 after rounding half to even.
                const double mx = (double(PixelX1) + PixelX2) / 2;
                const double my = (double(PixelY1) + PixelY2) / 2;
                dc.Rectangle(RoundHalfEven(mx - 1), RoundHalfEven(my - 1), RoundHalfEven(mx + 1),
                             RoundHalfEven(my + 1));
                dc.Rectangle(PixelX2 - u, PixelY2 - u, PixelX2 + u, PixelY2 + u);
                dc.MoveTo(PixelX2, PixelY2);
                dc.LineTo(PixelX1, PixelY1);
                dc.Rectangle(PixelX1 - u, PixelY1 - u, PixelX1 + u, PixelY1 + u);
                if (v.LocalRotationDisplay == 1 && state == 1) {
                    DrawCoupleAxes(std::int16_t(c));
                }
            }
        }
        // Outside the line branch on purpose of order: a couple drawn only as a symbol still
        // reaches the force vectors.
        if (resultsShown && state == 1 && v.ViewResultCase >= 0 && v.ViewPlotKind == 11 &&
            hooks.DrawCoupleForceVectors) {
            hooks.DrawCoupleForceVectors(std::int16_t(c));
        }
    });
}

}  // namespace draw
