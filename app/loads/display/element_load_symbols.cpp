// Loads on line elements: point loads, distributed loads (per entry or as
// totals), temperatures and pipe pressures.
#include <array>
#include <cmath>
#include <optional>

#include "app/loads/display/load_symbols.h"
#include "app/loads/display/symbol_kit.h"
#include "app/loads/load_geometry.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/text.h"

namespace loads {

namespace {

model::Vec3 Add(const model::Vec3& a, const model::Vec3& b)
{
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

// Also serves as subtraction: Add(q, Scaled(p, -1)) is the vector from p to q, which is how both
// routines below get the element's direction.
model::Vec3 Scaled(const model::Vec3& a, float t)
{
    return {a.X * t, a.Y * t, a.Z * t};
}

// Global vector of `length` along axis 1..3, global or (rotate) local.
model::Vec3 AlongAxis(const model::AxisMat& axes, int axis, float length, bool rotate)
{
    // One component is set, so the result lies along the axis only because a fresh Vec3 starts at
    // zero. A negative length points the other way along the axis.
    model::Vec3 v;
    (axis == 1 ? v.X : (axis == 2 ? v.Y : v.Z)) = length;
    return rotate ? draw::CarryToGlobal(axes, v) : v;
}

// Where a label block starts whose anchor (x, y) is a pixel position that
// need not be whole: x + u to the nearest integer, plus a further u.
std::int32_t LabelX(const draw::Graphics& g, double x)
{
    // With x = 100.25 and a symbol unit of 4, 104.25 rounds to 104 and the label starts at 108.
    return draw::RoundHalfEven(x + g.SymbolUnit) + g.SymbolUnit;
}

}  // namespace

// The load point is found by walking the stored distance from the first node towards the second.
// Every test that can reject the entry comes before the pass is made, so a rejected entry leaves
// the surface untouched.
void LoadSymbols::DrawPointLoad(int entry, std::int32_t mode)
{
    model::ModelStore& st = g_.st;
    // Row 6 is the highest component row read below, so testing it here covers the later loop.
    if (entry < 1 || !st.PointLoadElems.InRange(entry) || !st.PointLoadCode.InRange(entry) ||
        !st.PointLoadDist.InRange(entry) || !st.PointLoadComp.InRange(6, entry)) {
        return;
    }
    const int e = st.PointLoadElems[entry];
    // Must come before the node lookups: it proves that both end nodes index the coordinate
    // arrays, which NodeAt does not check.
    if (!symbols::ElemShown(st, e)) {
        return;
    }
    const model::Vec3 p1 = symbols::NodeAt(st, st.ElemNode1[e]);
    const model::Vec3 d = Add(symbols::NodeAt(st, st.ElemNode2[e]), Scaled(p1, -1));
    const float length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    // Written as a negated comparison so that a NaN length is caught as well as zero; the division
    // below depends on it.
    if (!(length > 0) || !std::isfinite(length)) {
        return;  // nodes that coincide give the load no place on the element
    }
    // The distance becomes a fraction of the node-to-node vector: distance 2 on a length of 8
    // gives p1 + 0.25 d.
    const model::Vec3 p = Add(p1, Scaled(d, st.PointLoadDist[entry] / length));
    const bool local = st.PointLoadCode[entry] == 2;
    model::AxisMat axes;
    std::int32_t px = 0, py = 0;
    // The direction vectors are worked out only for a local load; a global one goes straight to
    // the projection and leaves axes unused.
    if ((local && !LoadDirVectors(st, e, d, axes)) || !symbols::Pixel(g_, p, px, py)) {
        return;
    }
    // The pass lives until the routine returns, and its destructor closes whatever it opened, on
    // every return path.
    const symbols::Pass pass(g_, mode);
    if (!pass) {
        return;
    }
    // Components are indexed from 1 to match the store's rows; slot 0 stays unused.
    symbols::Components v{};
    for (int k = 1; k <= 6; ++k) {
        v[std::size_t(k)] = st.PointLoadComp(k, entry);
    }
    if (symbols::Labelled(g_)) {
        symbols::LabelComponents(g_, px, py, v.data(), 6, 'F', 'M', true);
    }
    // ComponentArrows receives only the rotate flag, not the axes, so the matrix has to be in the
    // shared drawing state before it is called. The earlier matrix is not put back here.
    if (local) {
        g_.axes.DirCosMatrix = axes;
    }
    const shell::ColourScheme& cs = g_.s.colours;
    symbols::ComponentArrows(g_, p, v, cs.NegValuePen, cs.PenAccent, local);
}

// The loaded stretch is turned into two points on the element; the box, the arrow heads and the
// label position all derive from these. The sign found per direction decides the side of the box,
// the way the heads point and whether the direction is drawn at all.
void LoadSymbols::DrawDistLoad(int entry, std::int32_t mode)
{
    model::ModelStore& st = g_.st;
    if (entry < 1 || !st.DistLoadElem.InRange(entry) || !st.DistLoadCode.InRange(entry) ||
        !st.DistLoadValue.InRange(6, entry) || !st.DistLoadStartEnd.InRange(2, entry)) {
        return;
    }
    const int e = st.DistLoadElem[entry];
    // The stored length divides both distances below, so an element with length 0 has to leave
    // here.
    if (!symbols::ElemShown(st, e) || !st.ElemLength.InRange(e) || st.ElemLength[e] == 0) {
        return;
    }
    const float le = st.ElemLength[e];
    const model::Vec3 p1 = symbols::NodeAt(st, st.ElemNode1[e]);
    const model::Vec3 d = Add(symbols::NodeAt(st, st.ElemNode2[e]), Scaled(p1, -1));
    const bool local = st.DistLoadCode[entry] == 2;  // codes 1 and 3 are drawn alike, in global axes
    model::AxisMat axes;
    if (local && !LoadDirVectors(st, e, d, axes)) {
        return;
    }
    const float a = st.DistLoadStartEnd(1, entry), b = st.DistLoadStartEnd(2, entry);
    // The distances are scaled by the stored length but applied to the node-to-node vector: with
    // le = 10, a = 2 and b = 6 the load runs from 0.2 d to 0.6 d.
    const float ta = a / le;
    float tb = b / le;
    if (tb == 0) {
        tb = 1;  // b = 0 is the second node
    }
    const model::Vec3 pa = Add(p1, Scaled(d, ta)), pb = Add(p1, Scaled(d, tb));
    const model::Vec3 pc = Scaled(Add(pa, pb), 0.5f);
    std::int32_t xa = 0, ya = 0, xb = 0, yb = 0;
    if (!symbols::Pixel(g_, pa, xa, ya) || !symbols::Pixel(g_, pb, xb, yb)) {
        return;
    }
    const symbols::Pass pass(g_, mode);
    if (!pass) {
        return;
    }
    if (local) {
        g_.axes.DirCosMatrix = axes;
    }
    const shell::ColourScheme& cs = g_.s.colours;
    g_.SelectPen(cs.PenRed);

    // Each direction is drawn on the side away from the load: the opposite of
    // its intensity's sign at a, or at b where the intensity at a is 0.
    std::array<float, 3> wa{}, wb{};
    std::array<int, 3> sign{};
    for (int i = 0; i < 3; ++i) {
        wa[std::size_t(i)] = st.DistLoadValue(2 * i + 1, entry);
        wb[std::size_t(i)] = st.DistLoadValue(2 * i + 2, entry);
        // With 0 at a and -5 at b, the value at b decides and the box goes to the positive side.
        // With 3 at a and -5 at b, only the 3 counts and the box goes to the negative side.
        const float at = wa[std::size_t(i)] != 0 ? wa[std::size_t(i)] : wb[std::size_t(i)];
        sign[std::size_t(i)] = -symbols::Sign(at);
    }

    if (symbols::Labelled(g_)) {
        const bool totals = g_.View().DistLoadDisplay == -1;
        std::array<float, 3> total{};
        if (totals) {
            // The resultant of each direction over the loaded length; an
            // element with end offsets acts between its offset ends.
            float length = le;
            if (st.ElemOffsetCode.InRange(e) && st.ElemOffsetCode[e] != 0) {
                length = OffsetElementLength(st, e).value_or(le);
            }
            // Because b = 0 stands for the second node, the loaded length is then what remains
            // after a. Intensities 2 and 4 with a = 1 and b = 5 give (2 + 4) * 4 / 2 = 12.
            const float loaded = b == 0 ? length - a : b - a;
            for (int i = 0; i < 3; ++i) {
                total[std::size_t(i)] = (wa[std::size_t(i)] + wb[std::size_t(i)]) * loaded / 2;
            }
        }
        const bool eng = st.view.LoadEngUnits != 0;
        const bool inch = st.InchUnits == 1;
        // Inch values are printed as stored, others are divided by 1000: 2500 becomes 2.5 before
        // kN or kN/m is added.
        auto eng1 = [&](float w) { return symbols::EngText(inch ? w : w / 1000.0f); };
        // The midpoint is taken in double so that an odd sum keeps its half until the rounding:
        // pixels 10 and 13 give 11.5.
        symbols::LabelColumn column(g_, LabelX(g_, (double(xa) + xb) / 2),
                                    draw::RoundHalfEven((double(ya) + yb) / 2));
        static const char axis[] = "xyz";
        for (int i = 0; i < 3; ++i) {
            // The flags count from 0, so 0 to 2 switch x, y and z. A skipped direction takes no
            // line, and the next label moves up into its place.
            if (st.view.EntityLabelFlags[i] != 1 || sign[std::size_t(i)] == 0) {
                continue;
            }
            const float x = wa[std::size_t(i)], y = wb[std::size_t(i)];
            std::string text;
            if (totals) {
                // A total is a force, in both unit systems.
                text = !eng ? symbols::ExpText(total[std::size_t(i)])
                            : eng1(total[std::size_t(i)]) + (inch ? "lbs" : "kN");
            } else if (x != y) {
                text = !eng ? symbols::ExpText(x) + "  " + symbols::ExpText(y)
                            : eng1(x) + "  " + eng1(y) + (inch ? "lbs/ins" : "kN/m");
            } else {
                text = !eng ? symbols::ExpText(x) : eng1(x) + (inch ? "lbs/in" : "kN/m");
            }
            // A uniform 2500 along x reads "Dx2.5kN/m" in engineer's units.
            column.Line(std::string("D") + axis[i] + text);
        }
    }

    const float size = symbols::SymbolLength(g_);
    const std::array<const shell::Pen*, 3> pens{&cs.PenMagenta, &cs.PenRed, &cs.NegValuePen};
    gfx::Canvas& dc = *g_.DrawDC;
    for (int i = 0; i < 3; ++i) {
        const int s = sign[std::size_t(i)];
        if (s == 0) {
            continue;
        }
        g_.SelectPen(*pens[std::size_t(i)]);
        std::int32_t xo = 0, yo = 0;
        // Only the corner above a is projected; the one above b repeats its pixel offset, so the
        // box is a parallelogram. With a at (100, 200), its corner at (100, 168) and b at (300,
        // 220), the last corner is (300, 188). If the corner does not project, the box is left out
        // but the heads are still drawn.
        if (symbols::Pixel(g_, Add(pa, AlongAxis(axes, i + 1, float(s) * size, local)), xo, yo)) {
            dc.MoveTo(xa, ya);
            dc.LineTo(xo, yo);
            dc.LineTo(xb + xo - xa, yb + yo - ya);
            dc.LineTo(xb, yb);
        }
        for (const model::Vec3& at : {pa, pb, pc}) {
            // The minus undoes the one in sign, so the heads point the way the load acts while the
            // box stands on the opposite side.
            g_.DrawArrow(0, i + 1, 1, -float(s) * size, at.X, at.Y, at.Z, local ? 1 : 0);
        }
    }
}

// Takes an element number, not a list entry: these values are stored per element.
void LoadSymbols::DrawElemTemp(int element, std::int32_t mode)
{
    const model::ModelStore& st = g_.st;
    if (!symbols::ElemShown(st, element) || !st.ElemTemp.InRange(element) ||
        !st.ElemPressIn.InRange(element) || !st.ElemTempOpp.InRange(element) ||
        !st.ElemPressOut.InRange(element)) {
        return;
    }
    std::int32_t x2 = 0, y2 = 0, x1 = 0, y1 = 0;
    if (!symbols::Pixel(g_, symbols::NodeAt(st, st.ElemNode2[element]), x2, y2) ||
        !symbols::Pixel(g_, symbols::NodeAt(st, st.ElemNode1[element]), x1, y1)) {
        return;
    }
    const symbols::Pass pass(g_, mode);
    if (!pass) {
        return;
    }
    if (symbols::Labelled(g_)) {
        const float t = st.ElemTemp[element], pi = st.ElemPressIn[element];
        const float topp = st.ElemTempOpp[element], po = st.ElemPressOut[element];
        symbols::LabelColumn column(g_, LabelX(g_, (double(x2) + x1) / 2),
                                    draw::RoundHalfEven((double(y2) + y1) / 2));
        // Here the label flags select quantities instead of axes: the second switches the
        // pressures, the first the temperatures.
        if (st.view.EntityLabelFlags[1] == 1) {
            // An external pressure is labelled only beside an internal one.
            if (pi != 0) {
                column.Line("Pri" + symbols::ExpText(pi));
            }
            if (pi != 0 && po != 0) {
                column.Line("Pro" + symbols::ExpText(po));
            }
        }
        if (st.view.EntityLabelFlags[0] == 1) {
            std::string text = "Te" + common::FormatSingle(t, "####0.0#");
            // The second temperature is written only when it differs: 20 and 20 give "Te20.0", 20
            // and 35.5 give "Te20.0  35.50".
            if (topp != t) {
                text += "  " + common::FormatSingle(topp, "####0.00");
            }
            column.Line(text);
        }
    }
    // The line is drawn whether or not the view shows labels.
    g_.SelectPen(g_.s.colours.PenElemTemp);
    g_.DrawDC->MoveTo(x2, y2);
    g_.DrawDC->LineTo(x1, y1);
}

}  // namespace loads
