// Arrows, axis strokes and element outlines: the primitives of every symbol.
// A shape is built in model coordinates in the scratch node slots just above
// the last node (and element 0), then drawn with the normal projection, so a
// symbol shortens and turns with the view like the model does.
#include <algorithm>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

// The rows of m are the local axes written in global components, so the sum runs down each column:
// local (1, 0, 0) comes out as (m(1, 1), m(1, 2), m(1, 3)), the first row. Swapping the indices
// would turn the vector the opposite way.
model::Vec3 CarryToGlobal(const model::AxisMat& m, const model::Vec3& v)
{
    return {m(1, 1) * v.X + m(2, 1) * v.Y + m(3, 1) * v.Z, m(1, 2) * v.X + m(2, 2) * v.Y + m(3, 2) * v.Z,
            m(1, 3) * v.X + m(2, 3) * v.Y + m(3, 3) * v.Z};
}

// The arrow points along the positive `axis` (1 to 3) with its first tip at (x, y, z) and its body
// behind it. A nonzero `transform` reads that axis in the frame held in axes.DirCosMatrix, which
// must be set beforehand. The shaft is drawn inside the loop over heads, so heads below 1 draw
// nothing at all.
void Graphics::DrawArrow(std::int32_t shaft, std::int32_t axis, std::int32_t heads, float size, float x,
                         float y, float z, std::int16_t transform)
{
    if (axis < 1 || axis > 3) {
        return;
    }
    const int n = st.NodeCount;
    // Four slots are needed: tip, two barbs and tail. NodeCount itself is not raised, so the next
    // symbol overwrites them.
    if (!st.NodeX.InRange(n + 4)) {
        return;
    }
    const float s = heads == 2 ? 0.75f * size : size;
    // b is the length of one head. With ArrowSizePct 5 and size 10, one head gives b = 0.5 and a
    // tail 1.5 behind the tip; two heads give s = 7.5, b = 0.375, tips at 0 and -0.375 and a tail
    // at -1.125.
    const float b = st.view.ArrowSizePct * s / 100;
    // Each head is two triangles drawn as element outlines (tip, barb, barb),
    // their corners in the scratch node slots; every corner is projected once.
    for (int k = 1; k <= 4; ++k) {
        st.ElemNodes(k, 0) = std::int16_t(n + k);
    }
    st.ElemNodeCount[0] = 3;
    st.ElemType[0] = 50;
    st.ElemRot[0] = 0;
    // When this is false no corner is projected and every `drawn` stays false, which also
    // suppresses the shaft; the scratch nodes are still filled.
    const bool outline = DrawDC != nullptr && st.ElemType.InRange(0) && st.ElemNodes.Hi1() >= 3;
    const PixelProjection project = Projection();
    struct Corner {
        float x = 0, y = 0, z = 0;
        gfx::Point px;
        bool drawn = false;
    };
    auto place = [&](const std::array<float, 3>& q) {
        model::Vec3 g{q[0], q[1], q[2]};
        if (transform != 0) {
            // Only the offset from the tip is turned; the anchor (x, y, z) is already global and
            // is added afterwards.
            g = CarryToGlobal(axes.DirCosMatrix, g);
        }
        Corner c{g.X + x, g.Y + y, g.Z + z, {}, false};
        c.drawn = outline && project(c.x, c.y, c.z, c.px.x, c.px.y);
        return c;
    };
    for (int i = 1; i <= heads; ++i) {
        // The second head starts one head length behind the first, so its tip lies level with the
        // first head's barbs.
        const float c = i == 1 ? 0.0f : b;
        std::array<std::array<float, 3>, 2> tipTail{};
        if (axis == 1) {
            tipTail = {{{-c, 0, 0}, {-3 * b, 0, 0}}};
        } else if (axis == 2) {
            tipTail = {{{0, -c, 0}, {0, -3 * b, 0}}};
        } else {
            tipTail = {{{0, 0, -c}, {0, 0, -3 * b}}};
        }
        const Corner tip = place(tipTail[0]);
        const Corner tail = place(tipTail[1]);
        // The two passes put the barbs in two planes at right angles, b / 3 either side of the
        // axis, so the head does not vanish when one triangle is seen edge-on.
        for (int j = 1; j <= 2; ++j) {
            const float d = j == 1 ? b : 0.0f;
            const float e = j == 1 ? 0.0f : b;
            // barb, barb in the arrow's own axes
            std::array<std::array<float, 3>, 2> q{};
            if (axis == 1) {
                q = {{{-b - c, d / 3, e / 3}, {-b - c, -d / 3, -e / 3}}};
            } else if (axis == 2) {
                q = {{{-d / 3, -b - c, -e / 3}, {d / 3, -b - c, e / 3}}};
            } else {
                q = {{{-e / 3, d / 3, -b - c}, {e / 3, -d / 3, -b - c}}};
            }
            const Corner barb1 = place(q[0]);
            const Corner barb2 = place(q[1]);
            const std::array<const Corner*, 4> corners{&tip, &barb1, &barb2, &tail};
            for (int k = 0; k < 4; ++k) {
                // The slots keep the corners of the last triangle, in the order that
                // ElemNodes(1..4, 0) refers to them.
                st.NodeX[n + 1 + k] = corners[std::size_t(k)]->x;
                st.NodeY[n + 1 + k] = corners[std::size_t(k)]->y;
                st.NodeZ[n + 1 + k] = corners[std::size_t(k)]->z;
            }
            // A corner that cannot be drawn (behind the eye) drops the triangle.
            if (tip.drawn && barb1.drawn && barb2.drawn) {
                gfx::Canvas& dc = *DrawDC;
                // The strokes run in the same order and direction as DrawElementOutline gives a
                // three-node element: 2 to 1, 3 to 2, 3 to 1.
                dc.MoveTo(barb1.px.x, barb1.px.y);
                dc.LineTo(tip.px.x, tip.px.y);
                dc.MoveTo(barb2.px.x, barb2.px.y);
                dc.LineTo(barb1.px.x, barb1.px.y);
                dc.MoveTo(barb2.px.x, barb2.px.y);
                dc.LineTo(tip.px.x, tip.px.y);
            }
        }
        if (shaft == 1 && DrawDC != nullptr && tip.drawn) {
            // The End1Point members hold a point as (x, -z, y), the axis order used for
            // projection, not as model x, y, z.
            End1PointP1 = tail.x;
            End1PointP2 = -tail.z;
            End1PointP3 = tail.y;
            // The tip pixel is stored even if the tail cannot be drawn; PixelX1 and PixelY1 then
            // keep their earlier values.
            PixelX2 = tip.px.x;
            PixelY2 = tip.px.y;
            if (tail.drawn) {
                PixelX1 = tail.px.x;
                PixelY1 = tail.px.y;
                DrawDC->MoveTo(PixelX2, PixelY2);
                DrawDC->LineTo(PixelX1, PixelY1);
            }
        }
    }
}

// Draws a line of length 2h centred on the item's local axes, always turned by axes.DirCosMatrix.
// Kinds 2 and 3 run along local y and z, shifted by `offset` along x; kind 4 runs along x, shifted
// along y; kind 1 runs along x and ignores `offset`.
void Graphics::DrawAxisStroke(std::int32_t kind, float size, float x, float y, float z, float offset)
{
    if (kind < 1 || kind > 4) {
        return;
    }
    const int n = st.NodeCount;
    if (!st.NodeX.InRange(n + 2)) {
        return;
    }
    const float h = st.view.ArrowSizePct * size / 100;
    std::array<std::array<float, 3>, 2> p{};
    switch (kind) {
        case 1:
            p = {{{-h, 0, 0}, {h, 0, 0}}};
            break;
        case 2:
            p = {{{offset, -h, 0}, {offset, h, 0}}};
            break;
        case 3:
            p = {{{offset, 0, -h}, {offset, 0, h}}};
            break;
        default:
            p = {{{h, offset, 0}, {-h, offset, 0}}};
            break;
    }
    for (int k = 0; k < 2; ++k) {
        const model::Vec3 g = CarryToGlobal(axes.DirCosMatrix, {p[k][0], p[k][1], p[k][2]});
        st.NodeX[n + 1 + k] = g.X + x;
        st.NodeY[n + 1 + k] = g.Y + y;
        st.NodeZ[n + 1 + k] = g.Z + z;
    }
    // Both ends are projected before the pen moves, so a stroke is drawn whole or not at all. The
    // && also leaves the second end unprojected when the first one fails.
    if (DrawDC != nullptr && NodePixel(n + 1, PixelX2, PixelY2) && ProjectEnd1(n + 2)) {
        DrawDC->MoveTo(PixelX2, PixelY2);
        DrawDC->LineTo(PixelX1, PixelY1);
    }
}

void Graphics::DrawElementOutline(std::int16_t element)
{
    if (DrawDC == nullptr || !st.ElemType.InRange(element)) {
        return;
    }
    // The cap at 8 keeps the corner numbers inside pt, whose slot 0 is unused because corners
    // count from 1.
    const int count = std::min<int>({st.ElemNodeCount[element], 8, st.ElemNodes.Hi1()});
    std::array<gfx::Point, 9> pt{};
    for (int k = 1; k <= count; ++k) {
        // A corner that cannot be drawn (behind the eye) drops the outline.
        if (!NodePixel(st.ElemNodes(k, element), pt[k].x, pt[k].y)) {
            return;
        }
    }
    gfx::Canvas& dc = *DrawDC;
    auto line = [&](int from, int to) {
        dc.MoveTo(pt[from].x, pt[from].y);
        dc.LineTo(pt[to].x, pt[to].y);
    };
    // Solids with eight nodes get their twelve edges: four round nodes 1 to 4, four round nodes 5
    // to 8 and four joining them. Anything else is drawn as one closed ring in node order.
    if (st.ElemType[element] > 69 && count == 8) {
        const int edges[12][2] = {{2, 1}, {3, 2}, {4, 3}, {4, 1}, {5, 6}, {6, 7},
                                  {7, 8}, {5, 8}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
        for (const auto& e : edges) {
            line(e[0], e[1]);
        }
        return;
    }
    // With no corners the closing line below would start from pt[0], which is never projected.
    if (count < 1) {
        return;
    }
    for (int k = 1; k < count; ++k) {
        line(k + 1, k);
    }
    line(count, 1);
}

}  // namespace draw
