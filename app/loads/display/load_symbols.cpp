// The load display driver and what every load symbol routine shares.
#include "app/loads/display/load_symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/loads/display/symbol_kit.h"
#include "app/loads/load_entries.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/text.h"

namespace loads {

namespace symbols {

// Lets one routine work alone or inside a caller's drawing. With mode 1 it opens a drawing and
// owns it; otherwise it only checks that a drawing surface is already there. Callers must test the
// pass before they draw, because opening can fail.
Pass::Pass(draw::Graphics& g, std::int32_t mode) : g_(g)
{
    if (mode == 1) {
        g_.TargetActiveView();
        own_ = g_.BeginDraw(0);
        // When BeginDraw fails both flags are false: the caller returns, and the destructor ends
        // nothing.
        ready_ = own_;
    } else {
        ready_ = g_.DrawDC != nullptr;
    }
}

Pass::~Pass()
{
    // Only a pass that opened the drawing ends it; ending a borrowed one would cut off the symbols
    // the caller still has to draw. The host is told after EndDraw, once the drawing is closed.
    if (own_) {
        g_.EndDraw();
        if (g_.host != nullptr) {
            g_.host->ViewDrawn(g_.s.CurView);
        }
    }
}

float SymbolLength(draw::Graphics& g)
{
    const float scale = g.View().ViewScale;
    // The negated comparison also turns away a NaN scale, which "scale <= 0" would let through.
    if (!(scale > 0) || !std::isfinite(scale)) {
        return 0;  // a view without a scale has no symbol size: every symbol shrinks to its point
    }
    // Dividing by the scale cancels the zoom: with a unit of 4, scale 2 gives 16 model units and
    // scale 4 gives 8, both 32 on the surface.
    return 8.0f * float(g.SymbolUnit) / scale;
}

bool Labelled(draw::Graphics& g)
{
    return g.View().ElementLabelKind == 5;
}

std::string ExpText(float v)
{
    return common::FormatSingle(v, "0.000E-00");
}

std::string EngText(float v)
{
    return common::FormatSingle(v, "0.0#");
}

// Needs an open pass, since it uses the drawing surface at once. The mask keeps the low 24 bits of
// the stored colour, so 0x02123456 becomes 0x123456.
LabelColumn::LabelColumn(draw::Graphics& g, std::int32_t x, std::int32_t y) : g_(g), x_(x), y_(y)
{
    g_.DrawDC->SetTextColour(gfx::Colour(std::uint32_t(g_.s.colours.LabelTextColour) & 0xFFFFFFu));
}

void LabelColumn::Line(const std::string& text)
{
    g_.DrawDC->TextOut(x_, y_, text);
    // Moves down only after a line is written, so labels a caller skips leave no gap.
    y_ += g_.CharHeight;
}

// Values 1 to 3 act along axes 1 to 3 and values 4 to 6 about the same axes, hence k - 3 below.
// Only the sign reaches the arrow: 0.001 and 5000 look alike.
void ComponentArrows(draw::Graphics& g, const model::Vec3& p, const Components& v,
                     const shell::Pen& translation, const shell::Pen& rotation, bool rotate)
{
    const float length = SymbolLength(g);
    const std::int16_t transform = rotate ? 1 : 0;
    g.SelectPen(translation);
    for (int k = 1; k <= 3; ++k) {
        if (const int sign = Sign(v[std::size_t(k)]); sign != 0) {
            g.DrawArrow(1, k, 1, float(sign) * length, p.X, p.Y, p.Z, transform);
        }
    }
    g.SelectPen(rotation);
    for (int k = 4; k <= 6; ++k) {
        if (const int sign = Sign(v[std::size_t(k)]); sign != 0) {
            g.DrawArrow(1, k - 3, 2, float(sign) * length, p.X, p.Y, p.Z, transform);
        }
    }
}

void LabelComponents(draw::Graphics& g, std::int32_t px, std::int32_t py, const float* v, int count, char low,
                     char high, bool units)
{
    const model::ModelStore& st = g.st;
    // The seventh letter belongs to value 7, which takes the high prefix and so reads "Mn" for a
    // nodal mass. The string limits count to 7.
    static const char axis[] = "xyzxyzn";
    // Unit texts by value (forces, moments, mass), S.I. and inch units.
    static const char* const unit[2][3] = {{"kN", "kNm", "t"}, {"kips", "kip-ins", "kips"}};
    const bool eng = units && st.view.LoadEngUnits != 0;
    const int system = st.InchUnits == 1 ? 1 : 0;
    const std::int32_t u = g.SymbolUnit;
    LabelColumn column(g, px + 2 * u, py - g.CharHeight);
    for (int k = 1; k <= count; ++k) {
        // Flags count from 0 and values from 1, so value k is switched by flag k - 1.
        if (st.view.EntityLabelFlags[k - 1] != 1 || Sign(v[k]) == 0) {
            continue;
        }
        std::string text(1, k <= 3 ? low : high);
        text += axis[k - 1];
        if (eng) {
            // Both unit systems divide by 1000 here: -1500 as the second force reads "Fy-1.5kN",
            // or "Fy-1.5kips" in inch units.
            text += EngText(v[k] / 1000.0f) + unit[system][k <= 3 ? 0 : (k <= 6 ? 1 : 2)];
        } else {
            text += ExpText(v[k]);
        }
        column.Line(text);
    }
}

bool NodeShown(const model::ModelStore& st, int node)
{
    return node >= 1 && st.NodeVisible.InRange(node) && st.NodeX.InRange(node) && st.NodeVisible[node] == 1;
}

// Beyond visibility, this guarantees that both end nodes lie within the coordinate arrays, which
// the element routines rely on when they call NodeAt. Whether those nodes are themselves visible
// is not asked.
bool ElemShown(const model::ModelStore& st, int element)
{
    if (element < 1 || !st.ElemVisible.InRange(element) || !st.ElemNode1.InRange(element) ||
        st.ElemVisible[element] != 1) {
        return false;
    }
    return st.NodeX.InRange(st.ElemNode1[element]) && st.NodeX.InRange(st.ElemNode2[element]);
}

// Does no range check: the node must have passed NodeShown, ElemShown or a test of its own first.
model::Vec3 NodeAt(const model::ModelStore& st, int node)
{
    return {st.NodeX[node], st.NodeY[node], st.NodeZ[node]};
}

bool Pixel(draw::Graphics& g, const model::Vec3& p, std::int32_t& x, std::int32_t& y)
{
    return g.ProjectToPixel(p.X, p.Y, p.Z, x, y);
}

}  // namespace symbols

void LoadSymbols::DrawAllLoads(std::int32_t mode)
{
    // One pass serves the whole display. The routines below get mode 0 so that they draw into it;
    // mode 1 would make each symbol open and close a drawing of its own.
    const symbols::Pass pass(g_, mode);
    if (!pass) {
        return;
    }
    const model::ModelStore& st = g_.st;
    const views::ViewRecord& v = g_.View();
    // Counts beyond the lists (a store being refilled) stop at their ends.
    auto upTo = [](int count, int hi) { return std::min(count, hi); };
    if (std::abs(v.DistLoadDisplay) == 1) {
        // With a count of 12 and a list that ends at 10, the loop stops at 10.
        for (int i = 1, n = upTo(st.DistLoadCount, st.DistLoadElem.Hi()); i <= n; ++i) {
            DrawDistLoad(i, 0);
        }
    }
    if (v.NodalLoadDisplay == 1) {
        for (int i = 1, n = upTo(st.NodeForceCount, st.NodeForceNode.Hi()); i <= n; ++i) {
            DrawNodeForce(i, 0);
        }
    }
    if (v.PrescDispDisplay == 1) {
        for (int i = 1, n = upTo(st.NodeDispCount, st.NodeDispNode.Hi()); i <= n; ++i) {
            DrawNodeDisp(i, 0);
        }
    }
    if (v.PointLoadDisplay == 1) {
        for (int i = 1, n = upTo(st.PointLoadCount, st.PointLoadElems.Hi()); i <= n; ++i) {
            DrawPointLoad(i, 0);
        }
        for (int i = 1, n = upTo(st.FacePressCount, st.FacePressElem.Hi()); i <= n; ++i) {
            DrawFacePressure(i, 0, 0);
        }
    }
    if (v.ThermalLoadDisplay == 1) {
        for (int i = 1, n = upTo(st.NodeTempCount, st.NodeTempNode.Hi()); i <= n; ++i) {
            DrawNodeTemp(i, 0);
        }
        if (st.ElemTempCount > 0) {
            // Temperatures are walked by element number, so the bound is the shortest of the four
            // arrays that DrawElemTemp reads and the element count.
            const int last = std::min({int(st.ElementCount), st.ElemTemp.Hi(), st.ElemPressIn.Hi(),
                                       st.ElemTempOpp.Hi(), st.ElemPressOut.Hi()});
            for (int e = 1; e <= last; ++e) {
                // A temperature given is drawn, 0 degrees included.
                if (HoldsElemLoading(st, e)) {
                    DrawElemTemp(e, 0);
                }
            }
        }
    }
}

void WireLoadSymbols(draw::Graphics& graphics)
{
    // The hook keeps a reference to the graphics object it is stored in, so it must not be called
    // once that object is gone. A LoadSymbols is made for each call, as it holds nothing but that
    // reference.
    graphics.hooks.DrawAllLoads = [&graphics](std::int32_t mode) {
        LoadSymbols(graphics).DrawAllLoads(mode);
    };
}

}  // namespace loads
