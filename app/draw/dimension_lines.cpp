// Dimension lines: the distance between two nodes along one global axis,
// shown as a line parallel to that axis with a tick at each end and the
// distance at its middle. One list serves every view; a line's placement
// across the axis is settled at its first drawing and kept.
#include <cmath>
#include <limits>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/text.h"

namespace draw {

namespace {

// Does no range test, so callers must have checked the label.
std::array<float, 3> Coords(const model::ModelStore& st, int n)
{
    return {st.NodeX[n], st.NodeY[n], st.NodeZ[n]};
}

// The range test comes first to guard the read of NodeDefined. Lines store node labels only, so a
// node has to be tested again at each drawing.
bool NodeUsable(const model::ModelStore& st, int n)
{
    return st.NodeX.InRange(n) && st.NodeDefined[n] != 0;
}

}  // namespace

// Mode 1 appends a line, -1 drops the last one and any other mode clears the list. DimLines always
// holds DimCount + 1 entries, as slot 0 stands in as the line before the first.
bool Graphics::FillDimensionList(std::int32_t mode)
{
    if (mode == 1) {
        const int n1 = s.EditNode[0];
        const int n2 = s.PickedLabel;
        // At this limit the 16-bit count could not be raised without overflowing.
        if (DimCount == std::numeric_limits<std::int16_t>::max() || !st.NodeX.InRange(n1) ||
            !st.NodeX.InRange(n2)) {
            return false;
        }
        DimensionLine line;
        line.Node1 = std::int16_t(n1);
        line.Node2 = std::int16_t(n2);
        line.Kind = DimDirection;
        const std::array<float, 3> p1 = Coords(st, n1);
        for (int k = 0; k < 3; ++k) {
            if (k == DimDirection - 1) {
                line.Off[k] = DimBoxes[k];  // the factor across the axis
            } else if (DimBoxes[k] != 0) {
                // With 2 typed and the first node at 10, the line lies at 12. A box left at 0 adds
                // nothing, and the first drawing then works out the place.
                line.Off[k] = DimBoxes[k] + p1[k];  // typed offsets count from the first node
            }
        }
        ++DimCount;
        DimLines.resize(std::size_t(DimCount) + 1);
        DimLines[std::size_t(DimCount)] = line;
        return true;
    }
    if (mode == -1) {
        DimCount = DimCount > 1 ? std::int16_t(DimCount - 1) : std::int16_t(0);
    } else {
        DimCount = 0;
    }
    DimLines.resize(std::size_t(DimCount) + 1);
    return true;
}

// Mode 1 opens and closes a drawing pass of its own, while other modes draw within the caller's.
// The tests above BeginDraw return early without leaving a pass open.
void Graphics::DrawDimensions(std::int16_t d, std::int16_t align, std::int32_t mode)
{
    if (d < 1 || d > DimCount || std::size_t(d) >= DimLines.size()) {
        return;
    }
    DimensionLine& line = DimLines[std::size_t(d)];
    if (line.Kind < 1 || line.Kind > 3 || !NodeUsable(st, line.Node1) || !NodeUsable(st, line.Node2)) {
        return;  // a damaged line is skipped; the others are drawn
    }
    if (mode == 1) {
        TargetActiveView();
        if (!BeginDraw(0)) {
            return;
        }
    }
    // a is the measured axis, b and c the two across it: Kind 1 gives 0, 1, 2, Kind 2 gives 1, 0,
    // 2 and Kind 3 gives 2, 0, 1.
    const int a = line.Kind - 1;
    const int b = a == 0 ? 1 : 0;
    const int c = a == 2 ? 1 : 2;
    const std::array<float, 3> p1 = Coords(st, line.Node1);
    const std::array<float, 3> p2 = Coords(st, line.Node2);
    // An aligned line takes its place from the one before it, which should therefore be drawn
    // first. Setting the factor to 0 makes later drawings follow that line again, even with align
    // at 0.
    if (align != 0 || line.Off[a] == 0) {
        const DimensionLine& before = DimLines[std::size_t(d) - 1];
        line.Off[b] = before.Off[b];
        line.Off[c] = before.Off[c];
        line.Off[a] = 0;
    } else {
        for (const int k : {b, c}) {
            if (line.Off[k] == 0) {
                // Off[a] is a share of the measured distance. With nodes at 0 and 10, a factor of
                // 0.2 and the second node at 3 across the axis, the line is placed at 5. Swapping
                // the nodes changes the sign of the shift.
                line.Off[k] = (p2[a] - p1[a]) * line.Off[a] + p2[k];
            }
        }
    }
    // Both ends share the offsets across the axis and differ only along it, which keeps the line
    // parallel to the axis even when the nodes are not level.
    std::array<float, 3> e2 = line.Off, e1 = line.Off;
    e2[a] = p2[a];
    e1[a] = p1[a];
    const std::string text = common::FormatSingle(std::fabs(p2[a] - p1[a]), "##0.000#");

    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (DrawDC != nullptr && ProjectToPixel(e2[0], e2[1], e2[2], x2, y2) &&
        ProjectToPixel(e1[0], e1[1], e1[2], x1, y1)) {
        gfx::Canvas& dc = *DrawDC;
        const gfx::Colour colour = gfx::Colour(std::uint32_t(s.colours.NodeColour) & 0xFFFFFFu);
        dc.SetPen({gfx::PenStyle::Solid, PassKind == 1 ? 3 : 1, colour});
        dc.MoveTo(x2, y2);
        dc.LineTo(x1, y1);
        const std::int32_t u = SymbolUnit;
        dc.MoveTo(x2 - u, y2 - u);
        dc.LineTo(x2 + u, y2 + u);
        dc.MoveTo(x1 - u, y1 - u);
        dc.LineTo(x1 + u, y1 + u);
        // The sum is made in double so that it cannot overflow. Pixels 10 and 13 give 11.5,
        // rounded to 12.
        const std::int32_t mx = RoundHalfEven((double(x1) + x2) / 2);
        const std::int32_t my = RoundHalfEven((double(y1) + y2) / 2);
        dc.SetTextColour(colour);
        dc.TextOut(mx + u, my - CharHeight, text);
    }
    if (mode == 1) {
        // Reached even when an end could not be projected, so the surface state saved by BeginDraw
        // is restored.
        EndDraw();
        if (host != nullptr) {
            host->ViewDrawn(s.CurView);
        }
    }
}

}  // namespace draw
