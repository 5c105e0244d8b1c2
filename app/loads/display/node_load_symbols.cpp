// Loads on nodes: nodal forces, moments and masses, prescribed displacements
// and rotations, nodal temperatures.
#include <array>

#include "app/loads/display/load_symbols.h"
#include "app/loads/display/symbol_kit.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/load_case_lines.h"

namespace loads {

namespace {

// One force-like entry at node n with values v[1..count]: its labels, its
// arrows (values 1 to 3 in `translation`, 4 to 6 in `rotation`) and, for a
// mass (value 7), the circle of radius 2u in the rotation pen still selected.
// `low` and `high` are the label prefixes; `units` lets the engineer's units
// switch apply.
void DrawAtNode(draw::Graphics& g, int n, const symbols::Components& v, int count, char low, char high,
                bool units, const shell::Pen& translation, const shell::Pen& rotation, std::int32_t mode)
{
    const model::ModelStore& st = g.st;
    std::int32_t px = 0, py = 0;
    if (!symbols::NodeShown(st, n) || !symbols::Pixel(g, symbols::NodeAt(st, n), px, py)) {
        return;
    }
    const symbols::Pass pass(g, mode);
    if (!pass) {
        return;
    }
    if (symbols::Labelled(g)) {
        symbols::LabelComponents(g, px, py, v.data(), count, low, high, units);
    }
    symbols::ComponentArrows(g, symbols::NodeAt(st, n), v, translation, rotation, false);
    if (count == 7 && v[7] != 0) {
        const std::int32_t r = 2 * g.SymbolUnit;
        g.DrawDC->Ellipse(px - r, py - r, px + r, py + r);
    }
}

}  // namespace

void LoadSymbols::DrawNodeForce(int entry, std::int32_t mode)
{
    const model::ModelStore& st = g_.st;
    if (entry < 1 || !st.NodeForceNode.InRange(entry) || !st.NodeForceValue.InRange(7, entry)) {
        return;
    }
    symbols::Components v{};
    for (int k = 1; k <= 7; ++k) {
        v[std::size_t(k)] = st.NodeForceValue(k, entry);
    }
    const shell::ColourScheme& cs = g_.s.colours;
    DrawAtNode(g_, st.NodeForceNode[entry], v, 7, 'F', 'M', true, cs.NegValuePen, cs.PenAccent, mode);
}

void LoadSymbols::DrawNodeDisp(int entry, std::int32_t mode)
{
    const model::ModelStore& st = g_.st;
    if (entry < 1 || !st.NodeDispNode.InRange(entry) || !st.NodeDispValue.InRange(6, entry)) {
        return;
    }
    symbols::Components v{};
    // A freedom held at 0 moves nothing: it has no arrow.
    for (int k = 1; k <= 6; ++k) {
        v[std::size_t(k)] = common::HeldAt(st.NodeDispValue(k, entry));
    }
    // Displacements are small lengths: always in the exponent form.
    const shell::ColourScheme& cs = g_.s.colours;
    DrawAtNode(g_, st.NodeDispNode[entry], v, 6, 'D', 'R', false, cs.PenLightBlue, cs.PenNodeDisp, mode);
}

void LoadSymbols::DrawNodeTemp(int entry, std::int32_t mode)
{
    const model::ModelStore& st = g_.st;
    if (entry < 1 || !st.NodeTempNode.InRange(entry) || !st.NodeTempValue.InRange(entry)) {
        return;
    }
    const int n = st.NodeTempNode[entry];
    std::int32_t px = 0, py = 0;
    if (!symbols::NodeShown(st, n) || !symbols::Pixel(g_, symbols::NodeAt(st, n), px, py)) {
        return;
    }
    const symbols::Pass pass(g_, mode);
    if (!pass) {
        return;
    }
    // A pen of its own, so the square does not take the colour of whatever
    // symbol was drawn before it.
    g_.SelectPen(g_.s.colours.NegValuePen);
    const std::int32_t r = 2 * g_.SymbolUnit;
    g_.DrawDC->Rectangle(px - r, py - r, px + r, py + r);
    if (symbols::Labelled(g_)) {
        symbols::LabelColumn column(g_, px + r, py - g_.CharHeight);
        column.Line(symbols::ExpText(st.NodeTempValue[entry]));
    }
}

}  // namespace loads
