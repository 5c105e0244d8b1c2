// Previews of meshes that are not yet in the model: node marks and element
// outlines at computed points, drawn over the view until the next redraw.
#include <algorithm>

#include "app/draw/graphics.h"
#include "app/session/session.h"

namespace draw {

// Runs a complete pass of its own on the active view and only draws: the points are not stored
// anywhere.
void Graphics::DrawPreviewPoints(const std::vector<std::array<float, 3>>& points)
{
    if (points.empty()) {
        return;
    }
    TargetActiveView();
    if (!BeginDraw(0)) {
        return;
    }
    SelectPen(s.colours.PenNodeHighlight);
    const double r = 1.5 * SymbolUnit;
    for (const auto& p : points) {
        std::int32_t x = 0, y = 0;
        // A point that cannot be projected is skipped by itself; the others are still marked.
        if (ProjectToPixel(p[0], p[1], p[2], x, y)) {
            DrawDC->Ellipse(RoundHalfEven(x - r), RoundHalfEven(y - r), RoundHalfEven(x + r),
                            RoundHalfEven(y + r));
        }
    }
    EndDraw();
    if (host != nullptr) {
        host->ViewDrawn(s.CurView);
    }
}

// The corners form one flat list, each run of perOutline entries being one outline.
void Graphics::DrawPreviewPolygon(const std::vector<std::array<float, 3>>& corners, std::int32_t perOutline,
                                  bool box)
{
    if (corners.empty() || perOutline < 2) {
        return;
    }
    TargetActiveView();
    if (!BeginDraw(0)) {
        return;
    }
    SelectPen(s.colours.PenHighlight);
    gfx::Canvas& dc = *DrawDC;
    // One slot more than the corners, so that they can be numbered from 1 as in the edge table;
    // slot 0 stays unused.
    std::vector<gfx::Point> pt(std::size_t(perOutline) + 1);
    // Only full outlines are drawn: 10 corners taken 4 at a time give two outlines, and the last 2
    // corners are ignored.
    for (std::size_t first = 0; first + std::size_t(perOutline) <= corners.size();
         first += std::size_t(perOutline)) {
        bool drawable = true;
        for (std::int32_t k = 1; k <= perOutline && drawable; ++k) {
            const auto& p = corners[first + std::size_t(k) - 1];
            drawable = ProjectToPixel(p[0], p[1], p[2], pt[std::size_t(k)].x, pt[std::size_t(k)].y);
        }
        // An outline with a corner that cannot be drawn (behind the eye) is left out.
        if (!drawable) {
            continue;
        }
        auto line = [&](int from, int to) {
            dc.MoveTo(pt[std::size_t(from)].x, pt[std::size_t(from)].y);
            dc.LineTo(pt[std::size_t(to)].x, pt[std::size_t(to)].y);
        };
        if (box && perOutline == 8) {
            // Corners 1 to 4 and 5 to 8 are opposite faces, joined by the last four edges; each
            // edge is drawn once.
            static constexpr int kEdges[12][2] = {{2, 1}, {3, 2}, {4, 3}, {4, 1}, {5, 6}, {6, 7},
                                                  {7, 8}, {5, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
            for (const auto& e : kEdges) {
                line(e[0], e[1]);
            }
            continue;
        }
        for (int k = 1; k < perOutline; ++k) {
            line(k + 1, k);
        }
        // Two corners need no closing line, as it would repeat the only edge.
        if (perOutline > 2) {
            line(perOutline, 1);
        }
    }
    EndDraw();
    if (host != nullptr) {
        host->ViewDrawn(s.CurView);
    }
}

}  // namespace draw
