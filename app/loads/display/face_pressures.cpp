// Pressures on faces and edges of finite elements, and the face numbers the
// element pick display writes so that the user sees which number to type.
#include <array>
#include <cstdlib>
#include <string>

#include "app/loads/display/load_symbols.h"
#include "app/loads/display/symbol_kit.h"
#include "app/loads/load_geometry.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace loads {

namespace {

// Node labels of the face's list positions, checked against the node arrays;
// false when one of them lies outside.
bool FaceLabels(const model::ModelStore& st, int element, const FaceNodes& f, std::array<int, 10>& labels)
{
    for (int i = 1; i <= f.q; ++i) {
        const int n = st.ElemNodes(f.list[std::size_t(i)], element);
        if (!st.NodeX.InRange(n)) {
            return false;
        }
        labels[std::size_t(i)] = n;
    }
    return true;
}

// The pixel of the mean of the face's p distinct nodes.
bool CentrePixel(draw::Graphics& g, const FaceNodes& f, const std::array<int, 10>& labels, std::int32_t& x,
                 std::int32_t& y)
{
    const model::ModelStore& st = g.st;
    model::Vec3 c;
    for (int i = 1; i <= f.p; ++i) {
        const model::Vec3 p = symbols::NodeAt(st, labels[std::size_t(i)]);
        c.X += p.X;
        c.Y += p.Y;
        c.Z += p.Z;
    }
    const float n = float(f.p);
    return symbols::Pixel(g, {c.X / n, c.Y / n, c.Z / n}, x, y);
}

}  // namespace

void LoadSymbols::DrawFacePressure(int entry, int /*other*/, std::int32_t mode)
{
    const model::ModelStore& st = g_.st;
    if (entry < 1 || !st.FacePressElem.InRange(entry) || !st.FacePressFace.InRange(entry) ||
        !st.FacePressValue.InRange(4, entry)) {
        return;
    }
    const int e = st.FacePressElem[entry];
    if (e < 1 || !st.ElemVisible.InRange(e) || st.ElemVisible[e] != 1) {
        return;
    }
    // The sign of the face number is not part of the face.
    const FaceNodes f = FaceNodeList(st, e, std::abs(int(st.FacePressFace[entry])));
    std::array<int, 10> labels{};
    if (f.Empty() || !FaceLabels(st, e, f, labels)) {
        return;
    }
    std::array<gfx::Point, 10> px{};
    for (int i = 1; i <= f.q; ++i) {
        if (!symbols::Pixel(g_, symbols::NodeAt(st, labels[std::size_t(i)]), px[std::size_t(i)].x,
                            px[std::size_t(i)].y)) {
            return;
        }
    }
    const symbols::Pass pass(g_, mode);
    if (!pass) {
        return;
    }
    g_.SelectPen(g_.s.colours.PenFacePressure);
    for (int i = 1; i < f.q; ++i) {
        g_.DrawDC->MoveTo(px[std::size_t(i)].x, px[std::size_t(i)].y);
        g_.DrawDC->LineTo(px[std::size_t(i) + 1].x, px[std::size_t(i) + 1].y);
    }
    std::int32_t cx = 0, cy = 0;
    if (symbols::Labelled(g_) && CentrePixel(g_, f, labels, cx, cy)) {
        // The corner pressures that are not 0, with no prefix, unit or flag.
        symbols::LabelColumn column(g_, cx + g_.SymbolUnit, cy);
        for (int j = 1; j <= 4; ++j) {
            if (const float p = st.FacePressValue(j, entry); p != 0) {
                column.Line(symbols::ExpText(p));
            }
        }
    }
}

void LoadSymbols::DrawFaceNumber(int element, int face)
{
    const model::ModelStore& st = g_.st;
    const FaceNodes f = FaceNodeList(st, element, face);
    std::array<int, 10> labels{};
    std::int32_t cx = 0, cy = 0;
    if (g_.DrawDC == nullptr || f.Empty() || !FaceLabels(st, element, f, labels) ||
        !CentrePixel(g_, f, labels, cx, cy)) {
        return;
    }
    symbols::LabelColumn column(g_, cx + g_.SymbolUnit, draw::RoundHalfEven(cy + 0.6 * g_.CharHeight));
    column.Line(std::to_string(face));
}

}  // namespace loads
