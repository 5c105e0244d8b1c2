// Line elements: every displayed element of the active view with its mid-point
// mark, release circles, design overlays, pipework and section symbols, local
// axes and offsets, and the hand-over to the result plots; and the highlight
// of one element or couple.
#include <algorithm>
#include <cmath>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

namespace {

// Pen of an element by the active group: the fore pen, or grey (greyed) for
// an element outside the active group.
bool InActiveGroup(std::int16_t group, std::int16_t active)
{
    // An active group of 0 accepts every element, and a negative one accepts none.
    return active == 0 || (group == active && active > 0);
}

}  // namespace

// Needs an open pass, since it draws on DrawDC. The order matters: result ranges are reset and the
// case reopened before the elements are drawn, then the waiting labels are written, the case is
// closed and the whole-model plots follow.
void Graphics::DrawElements()
{
    if (DrawDC == nullptr) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    views::ViewRecord& v = View();
    const shell::ColourScheme& cs = s.colours;
    const bool resultsShown = st.view.ResultsShown > 0;
    const bool perspective = st.view.PerspectiveOn == 1;

    if (hooks.BeginPlotLabels) {
        hooks.BeginPlotLabels();
    }
    if (resultsShown) {
        // Nothing met yet: the painters widen these. A mode shape's label is
        // its mode, chosen before the redraw.
        results.PlotMaxValue = 0;
        results.NotANumberLabel = 0;
        if (v.ViewPlotKind != 10) {
            results.PlotMaxLabel = 0;
        }
        // The range starts inside out, so a maximum still below the minimum after the loop means
        // that no value was met.
        results.ContourMax = -1E12f;
        results.ContourMin = 1E12f;
        ReopenCaseResults(v.ViewResultCase);
    }
    LabelRange = {v.ElemFrom, v.ElemTo};
    LabelStep = v.ElemStep;
    // Leaves out the element loop alone. The reset of the results, the labels and the closing
    // hooks still run.
    const bool skipLoop = v.ViewPlotKind < 20 && s.ContourOnDeformed == 1;
    if (!skipLoop && v.ViewPlotKind >= 1 && v.ViewPlotKind <= 6) {
        EngUnitFormat(v.ViewPlotKind, v.ViewPlotItem);
    }
    // With filled faces the order of painting decides what stays in sight, so elements are then
    // taken through DrawOrder instead of by label.
    const bool depthOrder = st.view.ContourFilled == 1 || st.view.SolidFill == 1;
    const std::int16_t active = s.viewShared.ActEGroup[0];
    const std::int32_t u = SymbolUnit;

    auto drawOne = [&](int e) {
        if (!st.ElemType.InRange(e)) {
            return;  // a label outside the element arrays: skipped
        }
        // These types go to DrawSolid whole. Nothing below, such as the mid-point mark, the
        // symbols or the force diagrams, applies to them.
        if (st.ElemType[e] > 29) {
            DrawSolid(std::int16_t(e));
            return;
        }
        CurNode1 = st.ElemNode1[e];
        CurNode2 = st.ElemNode2[e];
        // state steers the rest of this function: 0 on reading hides the element, 1 or more allows
        // the symbols, and exactly 1 allows the results too. It is lowered further down to hold
        // these back while the line itself is still drawn.
        int state = st.ElemVisible[e];
        if (state == 0) {
            return;
        }
        if (!st.NodeX.InRange(CurNode1) || !st.NodeX.InRange(CurNode2)) {
            return;
        }
        // The mid-point mark comes before the tests that may skip the element.
        // The mark and end 2 are projected with the terms read once; end 1
        // keeps its projection inputs for the symbols drawn from it.
        const PixelProjection project = Projection();
        std::int32_t mx = 0, my = 0;
        if (project((st.NodeX[CurNode1] + st.NodeX[CurNode2]) / 2,
                    (st.NodeY[CurNode1] + st.NodeY[CurNode2]) / 2,
                    (st.NodeZ[CurNode1] + st.NodeZ[CurNode2]) / 2, mx, my)) {
            SelectPen(cs.PenLine);
            dc.Rectangle(mx - 1, my - 1, mx + 1, my + 1);
        }
        // The ends go into members, not locals, because the helpers called later take no pixel
        // positions and later steps here read them again.
        if (!project(st.NodeX[CurNode2], st.NodeY[CurNode2], st.NodeZ[CurNode2], PixelX2, PixelY2)) {
            return;
        }
        if (!ProjectEnd1(CurNode1)) {
            return;
        }
        if (perspective) {
            // Only an element lying wholly beyond one edge of the plot area is dropped.
            const bool left = PixelX1 < v.PlotLeft && PixelX2 < v.PlotLeft;
            // Pixel Y runs downwards while the plot limits run upwards, hence the minus signs.
            // With PlotLeft at 0, ends at -5 and -20 drop the element, but ends at -5 and 20 keep
            // it, as part of it may cross the plot.
            const bool right = PixelX1 > v.PlotRight && PixelX2 > v.PlotRight;
            const bool below = -PixelY1 < v.PlotBottom && -PixelY2 < v.PlotBottom;
            const bool above = -PixelY1 > v.PlotTop && -PixelY2 > v.PlotTop;
            if (left || right || below || above) {
                return;
            }
        }
        const shell::Pen* pen = &cs.PenFore;
        if (!InActiveGroup(st.ElemGroup[e], active)) {
            pen = &cs.PenGrey;
            // A greyed element keeps its line but gets neither symbols nor results.
            state = 0;
        }
        SelectPen(*pen);
        dc.MoveTo(PixelX1, PixelY1);
        dc.LineTo(PixelX2, PixelY2);
        if (st.BeamType[e] == 2 || st.BeamType[e] == 3) {
            // The pen is compared by address, so that a greyed bend stays grey even when pipe
            // coefficients are shown.
            if (st.ElemHasPipeParams[e] >= 1 && v.PipeCoeffDisplay == 1 && pen != &cs.PenGrey) {
                pen = &cs.PenSymbol;
            }
            DrawBendArcs(std::int16_t(e), *pen);
            if (st.view.SolidFill == 1) {
                // A filled element takes no symbols or results over it: -1 fails both tests on
                // state below.
                state = -1;
            }
        } else if (st.view.BeamSolidView == 1) {
            const std::int16_t fitting = st.ElemHasPipeParams[e];
            if (fitting >= 12 && fitting <= 16) {
                // The flag is raised for the stubs only and is down again before RenderBeamSection
                // runs.
                FittingDrawFlag = 1;
                if (v.ViewPlotKind != 8) {
                    DrawConnectionStubs(std::int16_t(e));
                }
                FittingDrawFlag = 0;
            }
            RenderBeamSection(std::int16_t(e));
            if (st.view.SolidFill == 1) {
                state = -1;
            }
        }
        // The design marks do not depend on state, so greyed and filled elements show them as
        // well.
        if (s.TaskMode == shell::kTaskDesignParameters) {
            if (s.CanDesignActive == 0) {
                if (st.MemberDesignFlag.InRange(e) && st.MemberDesignFlag[e] > 0) {
                    SelectPen(cs.PenRed);
                    dc.MoveTo(PixelX1, PixelY1);
                    dc.LineTo(PixelX2, PixelY2);
                }
            } else if (st.JointCanFlag.InRange(e) && st.JointCanFlag[e] == 1 &&
                       st.JointCanData.InRange(4, e)) {
                // The middle of the line, where the strokes from both ends meet. Pixels 100 and
                // 103 give 101.5, rounded to 102.
                const std::int32_t hx = RoundHalfEven((double(PixelX1) + PixelX2) / 2);
                const std::int32_t hy = RoundHalfEven((double(PixelY1) + PixelY2) / 2);
                auto canEnd = [&](std::int32_t x, std::int32_t y) {
                    SelectPen(cs.PenMagenta);
                    dc.Rectangle(x - u - 1, y - u - 1, x + u + 1, y + u + 1);
                    dc.MoveTo(x, y);
                    dc.LineTo(hx, hy);
                };
                // Rows 1 and 3 belong to end 1, rows 2 and 4 to end 2. One value other than zero
                // is enough to mark the end, and the range test on row 4 covers all four reads.
                if (st.JointCanData(1, e) != 0 || st.JointCanData(3, e) != 0) {
                    canEnd(PixelX1, PixelY1);
                }
                if (st.JointCanData(2, e) != 0 || st.JointCanData(4, e) != 0) {
                    canEnd(PixelX2, PixelY2);
                }
            }
        }
        if (state >= 1) {
            if (v.ReleaseDisplay == 1) {
                // t is the share of the way from end 1 to end 2: for ends at 100 and 200 the
                // circles are centred on 110 and 190.
                auto circle = [&](double t) {
                    const double cx = PixelX1 + t * (double(PixelX2) - PixelX1);
                    const double cy = PixelY1 + t * (double(PixelY2) - PixelY1);
                    dc.Ellipse(RoundHalfEven(cx - 3), RoundHalfEven(cy - 3), RoundHalfEven(cx + 3),
                               RoundHalfEven(cy + 3));
                };
                // Code 1 releases end 1, code 2 releases end 2 and code 3 both. Releases about Y
                // and Z at the same end give the same circle, so the picture does not tell them
                // apart.
                for (const std::int16_t code : {st.ElemRelY[e], st.ElemRelZ[e]}) {
                    if (code == 1 || code == 3) {
                        circle(0.1);
                    }
                    if (code == 2 || code == 3) {
                        circle(0.9);
                    }
                }
            }
            if (v.LocalRotationDisplay == 1) {
                DrawElementAxes(std::int16_t(e));
            }
            if (v.PipeCoeffDisplay == 1 && st.ElemHasPipeParams[e] >= 1) {
                SelectPen(cs.PenSymbol);
                DrawPipeFittings(std::int16_t(e), CurNode2, CurNode1);
            }
            if (v.OffsetDisplay == 1 && st.ElemOffsetCode.InRange(e) && st.ElemOffsetCode[e] >= 1) {
                DrawOffsets(std::int16_t(e));
            }
            // The ground springs follow the display switch of the couples. Their symbol stores its
            // mid-point in PixelX2 and PixelY2, so a step that needs the pixel of end 2 from these
            // members has to come before this call.
            if (v.CoupleDisplay == 1 && st.BeamType[e] == 7) {
                DrawGroundSupportSymbol(std::int16_t(e));
            }
            if (s.ToolPlotTemp == 1 && hooks.DrawElementTemperatures) {
                hooks.DrawElementTemperatures(std::int16_t(e));
            }
        }
        // Stricter than the test for symbols: an element with state 2 shows its symbols but no
        // results.
        if (resultsShown && state == 1) {
            if (v.ViewPlotKind == 9) {
                if (results.URContours == 1) {
                    if (hooks.DrawMemberUnityRatios) {
                        hooks.DrawMemberUnityRatios(std::int16_t(e));
                    }
                } else if (hooks.DrawPipeUnityRatios) {
                    hooks.DrawPipeUnityRatios(std::int16_t(e));
                }
            }
            // A negative case means that there is none to plot. Kinds 1 to 6 are those for which
            // the number format was set before the loop.
            if (v.ViewResultCase >= 0 && v.ViewPlotKind >= 1 && v.ViewPlotKind <= 6 &&
                hooks.DrawForceDiagrams) {
                hooks.DrawForceDiagrams(std::int16_t(e));
            }
        }
    };

    if (!skipLoop) {
        ForRange(LabelRange[0], LabelRange[1], LabelStep, [&](int i) {
            int e = i;
            // In depth order the view's range and step count places in DrawOrder, not element
            // labels. A place beyond the table is skipped.
            if (depthOrder) {
                if (!st.DrawOrder.InRange(i)) {
                    return;
                }
                e = st.DrawOrder[i];
            }
            drawOne(e);
        });
    }
    // The labels that wait for every member, in the clip of the plot.
    if (hooks.EndPlotLabels) {
        // EndDraw calls this hook again at the end of the pass, so it must bear a second call with
        // no labels left.
        hooks.EndPlotLabels();
    }
    if (resultsShown) {
        // The case is closed before the two hooks below run, so they cannot count on the one
        // opened for the loop.
        if (hooks.CloseCaseResults) {
            hooks.CloseCaseResults();
        }
        if (v.ViewPlotKind == 8 && hooks.DrawAnimationFrame) {
            hooks.DrawAnimationFrame(0);
        }
        if (v.ViewPlotKind == 10 && hooks.PlotDeflectedShape) {
            hooks.PlotDeflectedShape(1);
        }
        // A request to keep the contour range thus lasts for one redraw with results.
        results.ContourKeepRange = 0;
    }
}

// Closes before it opens, so that changing the case never leaves two open. A hook that is not set
// is passed over.
void Graphics::ReopenCaseResults(std::int16_t resultCase)
{
    if (hooks.CloseCaseResults) {
        hooks.CloseCaseResults();
    }
    if (hooks.OpenCaseResults) {
        hooks.OpenCaseResults(resultCase);
    }
}

// Runs a whole pass of its own and must not be called inside another, because BeginDraw would
// overwrite the saved surface state. Labels are tested before the pass opens, so the early returns
// leave nothing to undo.
void Graphics::DrawElement(std::int32_t kind, std::int32_t label, std::int32_t axes)
{
    std::int16_t n1 = 0, n2 = 0;
    if (kind == 1) {
        if (!st.ElemNode1.InRange(label)) {
            return;
        }
        n1 = st.ElemNode1[label];
        n2 = st.ElemNode2[label];
    } else if (kind == 2) {
        if (!st.CoupleNode1.InRange(label)) {
            return;
        }
        n1 = st.CoupleNode1[label];
        n2 = st.CoupleNode2[label];
        if (n2 == 0) {
            n2 = n1;  // a couple to ground is shown at its node
        }
    }
    TargetActiveView();
    if (!BeginDraw(0)) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    CurNode1 = n1;
    CurNode2 = n2;
    // Both ends must project before anything is drawn. If one fails, the pass is still closed and
    // the host told.
    if (NodePixel(CurNode2, PixelX2, PixelY2) && ProjectEnd1(CurNode1)) {
        const std::int32_t u = SymbolUnit;
        SelectPen(s.colours.PenHighlight);
        if (kind == 1) {
            dc.MoveTo(PixelX1, PixelY1);
            dc.LineTo(PixelX2, PixelY2);
        } else if (kind == 2) {
            // The two squares mark the ends. For a couple to ground they fall on each other and
            // the line between them has no length.
            dc.Rectangle(PixelX2 - u, PixelY2 - u, PixelX2 + u, PixelY2 + u);
            dc.MoveTo(PixelX2, PixelY2);
            dc.LineTo(PixelX1, PixelY1);
            dc.Rectangle(PixelX1 - u, PixelY1 - u, PixelX1 + u, PixelY1 + u);
        }
        if (axes == 1) {
            DrawElementAxes(std::int16_t(label));
        }
    }
    EndDraw();
    if (host != nullptr) {
        host->ViewDrawn(s.CurView);
    }
}

}  // namespace draw
