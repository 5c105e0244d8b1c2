// Spring symbols: the local axes of a couple, its symbol at the mid-point
// (one stroke per stiffness component along its local axes), the two-stroke
// mark of a gap, and the ground springs of a member resting on the ground.
#include <cmath>
#include <exception>

#include "app/draw/graphics.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace draw {

namespace {

// Only the diagonal is written, so the result is the identity as long as a new AxisMat starts with
// zeros elsewhere.
model::AxisMat Unit()
{
    model::AxisMat m;
    m(1, 1) = m(2, 2) = m(3, 3) = 1;
    return m;
}

// The couple's second node; a couple to ground may hold 0 there, and then its
// node is its first.
int SecondNode(const model::ModelStore& st, int c)
{
    return st.CoupleNode2[c] == 0 ? st.CoupleNode1[c] : st.CoupleNode2[c];
}

}  // namespace

// Leaves the couple's axes in axes.DirCosMatrix, taking the first source that applies: the
// coordinate system in CoupleF2, then the reference element in CoupleF1, then the line from node
// to node turned by CoupleRot. False means that the matrix must not be used, and the symbol code
// here then draws nothing.
bool Graphics::ElementLocalAxes(std::int16_t c)
{
    if (!st.CoupleNode1.InRange(c)) {
        return false;
    }
    const int n1 = st.CoupleNode1[c];
    const int n2 = SecondNode(st, c);
    const std::int16_t e = st.CoupleF1[c];
    const std::int16_t sys = st.CoupleF2[c];
    // A reference element is tested only when sys is 0: a coordinate system takes precedence, so
    // an element label stored beside it is never read.
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2) || sys < 0 || sys > model::kMaxCoordSys ||
        (sys == 0 && e > 0 && !st.ElemNode1.InRange(e))) {
        return false;
    }
    bool set = false;
    try {
        if (sys == 0 && e > 0) {
            // The reference element's rotation is the one its third node gives.
            if (!MemberAxes(e)) {
                return false;
            }
            // For these types the finite-element axes replace what MemberAxes has just left. They
            // arrive in AxisMatrix, while the strokes are carried with DirCosMatrix, hence the
            // copy.
            if (st.ElemType[e] > 0) {
                model::FEElementAxes(st, axes, e, 0);
                axes.DirCosMatrix = axes.AxisMatrix;
            }
            set = true;
        }
        if (sys != 0) {
            // A positive entry in column 0 marks a system whose axes depend on the place, so they
            // are taken at the couple's first node. Otherwise no node is needed.
            if (st.CoordSysTable(sys, 0) > 0) {
                model::NodeCsysAxes(st, axes, std::int16_t(n1), sys);
            } else {
                model::CsysAxes(st, axes, sys);
            }
            axes.DirCosMatrix = axes.AxisMatrix;
            set = true;
        }
    } catch (const std::exception&) {
        return false;  // a table the couple names cannot be read
    }
    // One node gives no direction to work from, so without a system or element the couple falls
    // back to the global axes.
    if (n1 == n2) {
        if (!set) {
            axes.DirCosMatrix = Unit();
        }
        return true;
    }
    if (set) {
        return true;
    }
    const float dx = st.NodeX[n2] - st.NodeX[n1];
    const float dy = st.NodeY[n2] - st.NodeY[n1];
    const float dz = st.NodeZ[n2] - st.NodeZ[n1];
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    SectionLength = len;
    float cx = 1, cy = 0, cz = 0;
    // Two different nodes may share a place. The direction then stays global X instead of dividing
    // by a length near zero. With dx = 3, dy = 4 and dz = 0, len is 5 and the cosines are 0.6, 0.8
    // and 0.
    if (!(len < 1E-6f)) {
        cx = dx / len;
        cy = dy / len;
        cz = dz / len;
    }
    // CoupleRot is in degrees: 90 becomes half of PiValue.
    float rotation = st.PiValue * st.CoupleRot[c] / 180;
    model::LineElementAxes(cx, cy, cz, rotation, axes.DirCosMatrix);
    return true;
}

// Mode 1 takes item as a couple and works out its axes first. The other modes take it as an
// element and leave the axes as the caller set them, so DrawGroundSupportSymbol must have filled
// them before it calls.
void Graphics::DrawMidpointMarks(std::int16_t item, std::int16_t mode)
{
    // Dividing by the view scale turns a surface size into a model length, so the marks keep their
    // size at any zoom. With SymbolUnit 2 and ViewScale 4, size is 4, r is 0.8 and the two strokes
    // get the offsets -0.8 and -1.6.
    const float size = float(8 * SymbolUnit) / View().ViewScale;
    const float r = size / 5;
    int n1 = 0, n2 = 0;
    std::int32_t kind = 2;
    if (mode == 1) {
        if (!ElementLocalAxes(item)) {
            return;
        }
        n1 = st.CoupleNode1[item];
        n2 = SecondNode(st, item);
    } else {
        if (!st.ElemNode1.InRange(item)) {
            return;
        }
        n1 = st.ElemNode1[item];
        n2 = st.ElemNode2[item];
        kind = mode == 2 ? 4 : 2;
    }
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return;
    }
    const float mx = (st.NodeX[n1] + st.NodeX[n2]) / 2;
    const float my = (st.NodeY[n1] + st.NodeY[n2]) / 2;
    const float mz = (st.NodeZ[n1] + st.NodeZ[n2]) / 2;
    DrawAxisStroke(kind, size, mx, my, mz, -r);
    DrawAxisStroke(kind, size, mx, my, mz, -2 * r);
}

// visible is only ever cleared here, for a couple outside the active group. The caller must set it
// to 1 beforehand, or the local-axis arrows are left out.
void Graphics::DrawCoupleSymbol(std::int16_t c, std::int16_t& visible)
{
    if (DrawDC == nullptr || !st.CoupleNode1.InRange(c)) {
        return;
    }
    const int p = st.CoupleProp[c];
    if (!st.StabFlag.InRange(p) || !st.StabStiff.InRange(6, p)) {
        return;  // a property beyond the table: this symbol alone is skipped
    }
    const int n1 = st.CoupleNode1[c];
    const int n2 = SecondNode(st, c);
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return;
    }
    // The axes first: a couple whose system or element cannot be read draws nothing.
    if (!ElementLocalAxes(c)) {
        return;
    }
    const shell::ColourScheme& cs = s.colours;
    model::Vec3 m;
    // Besides m, this sets PixelX2 and PixelY2, from which each stroke below starts.
    if (!MidpointSquare(n1, n2, m)) {
        return;
    }
    // The flag decides how many components count: 3 gives six, 12 gives one and 20 gives six
    // again. Components past the count stay 0 in f.
    int count = 6;
    if (st.StabFlag[p] > 9) {
        count = 1;
    }
    if (st.StabFlag[p] == 20) {
        count = 6;
    }
    std::array<float, 7> f{};
    for (int k = 1; k <= count; ++k) {
        // Only the presence of a stiffness is shown, not its size: 5 and 5000000 give the same
        // stroke.
        f[k] = st.StabStiff(k, p) > 0 ? 1.0f : 0.0f;
    }
    const float unit = float(SymbolUnit) / View().ViewScale;
    auto stroke = [&](const model::Vec3& v) { SymbolStroke(m, CarryToGlobal(axes.DirCosMatrix, v)); };
    // Components 4 to 6 share the axes of 1 to 3 but end at 6 units instead of 8, so both end
    // squares can be told apart on one line. A component of 0 puts its square on the mid-point.
    stroke({8 * unit * f[1], 0, 0});
    stroke({0, 8 * unit * f[2], 0});
    stroke({6 * unit * f[4], 0, 0});
    stroke({0, 6 * unit * f[5], 0});
    const std::int16_t active = s.viewShared.ActEGroup[0];
    if (active == 0 || (st.CoupleGroup[c] == active && active > 0)) {
        SelectPen(cs.PenSymbol);
    } else {
        SelectPen(cs.PenGrey);
        visible = 0;
    }
    stroke({0, 0, 8 * unit * f[3]});
    stroke({0, 0, 6 * unit * f[6]});

    if (View().LocalRotationDisplay == 1 && visible == 1) {
        const float a = 8 * unit;
        SelectPen(cs.PenRed);
        DrawArrow(0, 1, 1, a * f[1], m.X, m.Y, m.Z, 1);
        DrawArrow(0, 1, 2, a * f[4], m.X, m.Y, m.Z, 1);
        DrawArrow(0, 2, 2, a * f[5], m.X, m.Y, m.Z, 1);
        DrawArrow(0, 2, 1, a * f[2], m.X, m.Y, m.Z, 1);
        SelectPen(cs.PenSymbol);
        DrawArrow(0, 3, 2, a * f[6], m.X, m.Y, m.Z, 1);
        DrawArrow(0, 3, 1, a * f[3], m.X, m.Y, m.Z, 1);
    }
}

// The springs are found in two steps: ElemCon names a column of IntConstTab, whose row 0 holds the
// coordinate system and row 1 the spring property. System 0 means the member's own axes.
void Graphics::DrawGroundSupportSymbol(std::int16_t e)
{
    if (DrawDC == nullptr || !st.ElemNode1.InRange(e)) {
        return;
    }
    const int set = st.ElemCon[e];
    if (!st.IntConstTab.InRange(1, set)) {
        return;
    }
    const std::int16_t sys = st.IntConstTab(0, set);
    const int p = st.IntConstTab(1, set);
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    if (sys < 0 || sys > model::kMaxCoordSys || !st.StabFlag.InRange(p) || !st.StabStiff.InRange(3, p) ||
        !st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return;  // a system or spring property beyond the tables: no symbol
    }
    model::Vec3 m;
    if (!MidpointSquare(n1, n2, m)) {
        return;
    }
    // The limit differs from that of a couple: any positive flag leaves one component here, and
    // otherwise there are three. That is why only row 3 of StabStiff had to be in range.
    const int count = st.StabFlag[p] > 0 ? 1 : 3;
    std::array<float, 4> f{};
    for (int k = 1; k <= count; ++k) {
        f[k] = st.StabStiff(k, p) > 0 ? 1.0f : 0.0f;
    }
    SelectPen(s.colours.PenLocalAxes);
    const float l = 8 * float(SymbolUnit) / View().ViewScale;
    const model::Vec3 strokes[3] = {{l * f[1], 0, 0}, {0, l * f[2], 0}, {0, 0, l * f[3]}};
    // The mid-point square is already drawn by now. A failure leaves it without its remaining
    // strokes, and the return also skips the marks.
    try {
        for (const model::Vec3& v : strokes) {
            model::Vec3 g;
            if (sys != 0) {
                model::CsysAxes(st, axes, sys);
                g = CarryToGlobal(axes.AxisMatrix, v);
                // The marks after the loop set no axes of their own, so the system's axes are left
                // in DirCosMatrix for them.
                axes.DirCosMatrix = axes.AxisMatrix;
            } else {
                float angle = model::kAxesOnly;
                float rotation = 0;
                model::ElemEndCoordinates(st, axes, e, angle, rotation, SectionLength, 1);
                // A single ground spring is shown across the member, along local y.
                const model::Vec3 w = count == 1 ? model::Vec3{-v.Y, v.X, v.Z} : v;
                g = CarryToGlobal(axes.DirCosMatrix, w);
            }
            SymbolStroke(m, g);
        }
    } catch (const std::exception&) {
        return;  // the member's axes cannot be read
    }
    if (count == 1) {
        // The kind of mark follows the axis of the single stroke: mode 3 for the first axis of a
        // system, mode 2 for the stroke turned from (8, 0, 0) to (0, 8, 0) in the member's axes.
        DrawMidpointMarks(e, sys != 0 ? 3 : 2);
    }
}

// Both labels must be in range before the call. The centre stays in PixelX2 and PixelY2 for
// SymbolStroke, so nothing may change these two until the last stroke is drawn.
bool Graphics::MidpointSquare(int n1, int n2, model::Vec3& m)
{
    m = {(st.NodeX[n1] + st.NodeX[n2]) / 2, (st.NodeY[n1] + st.NodeY[n2]) / 2,
         (st.NodeZ[n1] + st.NodeZ[n2]) / 2};
    if (DrawDC == nullptr || !ProjectToPixel(m.X, m.Y, m.Z, PixelX2, PixelY2)) {
        return false;
    }
    const std::int32_t u = SymbolUnit;
    DrawDC->Rectangle(PixelX2 - u, PixelY2 - u, PixelX2 + u, PixelY2 + u);
    return true;
}

// g is an offset from m in global axes and model units. The line starts at PixelX2 and PixelY2,
// not at a fresh projection of m, so MidpointSquare must have succeeded for the same m.
void Graphics::SymbolStroke(const model::Vec3& m, const model::Vec3& g)
{
    std::int32_t ex = 0, ey = 0;
    if (!ProjectToPixel(m.X + g.X, m.Y + g.Y, m.Z + g.Z, ex, ey)) {
        return;
    }
    // Halves go to the even number: a SymbolUnit of 5 gives 2, and 3 gives 2 as well.
    const std::int32_t h = RoundHalfEven(SymbolUnit / 2.0);
    DrawDC->MoveTo(PixelX2, PixelY2);
    DrawDC->LineTo(ex, ey);
    DrawDC->Rectangle(ex - h, ey - h, ex + h, ey + h);
}

}  // namespace draw
