// Local axes and end offsets of single items: a dotted rectangle in the local
// x-y plane of an element or a couple (its +y side in the accent colour), and
// the rigid end offsets of an element with the member as it really acts.
#include <exception>

#include "app/draw/graphics.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

namespace {

// The rectangle from 0.125 L to 0.875 L along local x, 8 pixels either side
// along local y, drawn relative to end 1 of the item; `endPen` draws the side
// at 0.125 L.
void AxisRectangle(Graphics& g, const shell::Pen& endPen)
{
    if (g.DrawDC == nullptr) {
        return;
    }
    const shell::ColourScheme& cs = g.s.colours;
    const float l = g.SectionLength;
    const float h = 8 / g.View().ViewScale;
    const float corners[4][2] = {{0.125f * l, h}, {0.875f * l, h}, {0.875f * l, -h}, {0.125f * l, -h}};
    std::array<gfx::Point, 4> px{};
    const model::AxisMat& m = g.axes.DirCosMatrix;
    for (int k = 0; k < 4; ++k) {
        const float x = corners[k][0], y = corners[k][1];
        const float gx = m(1, 1) * x + m(2, 1) * y;
        const float gy = m(1, 2) * x + m(2, 2) * y;
        const float gz = m(1, 3) * x + m(2, 3) * y;
        g.PointP1 = g.End1PointP1 + gx;
        g.PointP2 = g.End1PointP2 - gz;
        g.PointP3 = g.End1PointP3 + gy;
        if (!g.ProjectPoint() || !g.ScreenPixel(px[k].x, px[k].y)) {
            return;
        }
    }
    const shell::Pen* pens[4] = {&cs.PenAccentDot, &cs.PenGreyDot, &cs.PenGreyDot, &endPen};
    gfx::Canvas& dc = *g.DrawDC;
    dc.MoveTo(px[0].x, px[0].y);
    for (int k = 0; k < 4; ++k) {
        g.SelectPen(*pens[k]);
        const gfx::Point& to = px[(k + 1) % 4];
        dc.LineTo(to.x, to.y);
    }
}

}  // namespace

void Graphics::DrawElementAxes(std::int16_t e)
{
    if (!st.ElemNode1.InRange(e)) {
        return;
    }
    // The stored rotation follows the third node at every drawing.
    if (MemberAxes(e)) {
        AxisRectangle(*this, s.colours.PenLocalAxes);
    }
}

bool Graphics::MemberAxes(std::int16_t e)
{
    try {
        if (st.ElemNode3[e] != 0) {
            st.ElemRot[e] = 0;
            float angle = 0;
            float rotation = 0;
            model::ElemEndCoordinates(st, axes, e, angle, rotation, SectionLength, st.ElemNode3[e]);
            st.ElemRot[e] = angle;
        }
        float angle = model::kAxesOnly;
        float rotation = st.PiValue * st.ElemRot[e] / 180;
        model::ElemEndCoordinates(st, axes, e, angle, rotation, SectionLength, 1);
    } catch (const std::exception&) {
        return false;  // the element's nodes or offsets cannot be read
    }
    return true;
}

void Graphics::DrawCoupleAxes(std::int16_t c)
{
    if (!st.CoupleF1.InRange(c) || st.CoupleF1[c] != 0 || st.CoupleF2[c] != 0) {
        return;  // such couples show their axes in their symbol
    }
    if (ElementLocalAxes(c)) {
        AxisRectangle(*this, s.colours.PenAccentDot);
    }
}

void Graphics::DrawOffsets(std::int16_t e)
{
    if (DrawDC == nullptr || !st.ElemNode1.InRange(e)) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    const shell::ColourScheme& cs = s.colours;
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!NodePixel(n1, x1, y1) || !NodePixel(n2, x2, y2)) {
        return;
    }
    SelectPen(cs.PenGreyDot);
    dc.MoveTo(x2, y2);
    dc.LineTo(x1, y1);
    model::ElemOffsetRecord off;
    try {
        off = model::AccessElemOffsets(st, 0, e);
        model::ElemOffsetGeometry(st, axes, 1, e, off);
    } catch (const std::exception&) {
        return;  // the offset record cannot be read: the nominal line stays
    }
    const std::int32_t u = SymbolUnit;
    std::int32_t ox1 = 0, oy1 = 0, ox2 = 0, oy2 = 0;
    if (!ProjectToPixel(st.NodeX[n1] + off.End1DX, st.NodeY[n1] + off.End1DY, st.NodeZ[n1] + off.End1DZ, ox1,
                        oy1) ||
        !ProjectToPixel(st.NodeX[n2] + off.End2DX, st.NodeY[n2] + off.End2DY, st.NodeZ[n2] + off.End2DZ, ox2,
                        oy2)) {
        return;
    }
    SelectPen(cs.PenOffset);
    dc.MoveTo(x1, y1);
    dc.LineTo(ox1, oy1);
    dc.Rectangle(ox1 - u, oy1 - u, ox1 + u, oy1 + u);
    SelectPen(cs.PenAccent);
    dc.MoveTo(ox1, oy1);
    dc.LineTo(ox2, oy2);
    SelectPen(cs.PenOffset);
    dc.Rectangle(ox2 - u, oy2 - u, ox2 + u, oy2 + u);
    dc.MoveTo(ox2, oy2);
    dc.LineTo(x2, y2);
    PixelX1 = x1;
    PixelY1 = y1;
    PixelX2 = x2;
    PixelY2 = y2;
}

}  // namespace draw
