#include "app/results/vectors.h"

#include <cmath>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/results/result_plot.h"
#include "app/results/results_file.h"
#include "app/results/results_state.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "common/text.h"

namespace results {

namespace {

// Values at or below this magnitude are drawn without a label.
constexpr float kLabelFloor = 0.00001f;

}  // namespace

std::vector<int> VectorComponents(std::int16_t k)
{
    if (k == 7) {
        return {1, 2, 3};
    }
    if (k == 8) {
        return {4, 5, 6};
    }
    if (k >= 1 && k <= 6) {
        return {k};
    }
    return {};
}

VectorLabelFormat VectorLabels(int firstComponent, bool engineersUnits, bool inchUnits)
{
    if (!engineersUnits) {
        return {"0.00E-00", 1};
    }
    const bool moment = firstComponent >= 4;
    if (inchUnits) {
        return moment ? VectorLabelFormat{"0.00 kip ft", 12000} : VectorLabelFormat{"0.00 kips", 1000};
    }
    return {moment ? "0.00 kNm" : "0.00 kN", 1000};
}

ForceVectors::ForceVectors(ResultPlot& plot) : plot_(plot) {}

bool ForceVectors::SetUpPlot(std::int16_t kind, int index)
{
    shell::Session& s = plot_.s;
    model::ModelStore& st = s.store;
    s.ContourOnDeformed = 0;
    if (s.plot.PersistPlot == 0) {
        st.view.ResultsShown = 2;
    }
    views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    s.window.SetWaitCursor(true);
    try {
        ResultsFile& file = plot_.r.Active(s);
        if (!file.HasHeader()) {
            throw ResultsError("The results of case " + std::to_string(v.ViewResultCase) +
                               " have not been read");
        }
        file.Reopen();
    } catch (const ResultsError& e) {
        s.window.SetWaitCursor(false);
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    v.ViewPlotKind = kind;
    v.ViewPlotItem = 1;
    s.DialogMode = 0;
    s.plot.VectorComponent = std::int16_t(index + 1);
    ScaleForceVectors();
    s.window.SetWaitCursor(false);
    return true;
}

void ForceVectors::ScaleForceVectors()
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    ResultPlotState& p = s.plot;
    if (st.view.ContourAutoScale == 0) {
        return;
    }
    p.VectorScale = 1;
    float largest = 0;
    auto widen = [&](float v) {
        if (std::fabs(v) > largest) {
            largest = std::fabs(v);
        }
    };
    if (s.ToolPlotTemp == 1) {
        for (int e = 1; e <= st.ElementCount && st.ElemTemp.InRange(e); ++e) {
            if (st.ElemNode1[e] != st.ElemNode2[e]) {
                widen(st.ElemTemp[e]);
            }
        }
    }
    const std::int16_t kind = g.View().ViewPlotKind;
    const std::int16_t k = p.VectorComponent;
    try {
        if (kind == 11 || kind == 12) {
            ResultsFile& file = plot_.r.Active(s);
            if (!file.HasHeader()) {
                return;
            }
            file.Reopen();
            if (kind == 11) {
                for (int c = 1; c <= st.CoupleCount; ++c) {
                    const std::array<float, 12> f = file.GetCoupleForces(c);
                    // The moments take end 1 about x and both ends about y and z.
                    const std::vector<int> taken = k == 7   ? std::vector<int>{1, 2, 3}
                                                   : k == 8 ? std::vector<int>{4, 5, 6, 11, 12}
                                                            : std::vector<int>{k, k + 6};
                    for (const int j : taken) {
                        if (j >= 1 && j <= 12) {
                            widen(f[std::size_t(j - 1)]);
                        }
                    }
                }
            } else {
                for (int r = 1; r <= st.RestCount && st.RestNode.InRange(r); ++r) {
                    const NodeRecord rec = file.GetReactionAt(r, st.RestNode[r]);
                    for (const int j : VectorComponents(k)) {
                        widen(rec.Values[std::size_t(j - 1)]);
                    }
                }
            }
        }
    } catch (const ResultsError&) {
        return;  // the scale stays 1; the redraw tells of the file
    }
    const double scale = (double(g.ScaleWidth()) * 0.08 / double(g.View().ViewScale)) / double(largest);
    if (largest == 0 || !std::isfinite(scale) || !std::isfinite(float(scale))) {
        return;
    }
    p.VectorScale = float(scale);
    if (p.TrueScaleDeflections == 1) {
        if (g.results.PlotOnDeformedGeom == 1) {
            g.results.DeflectionScale = 1;
        }
        p.PlotScaleFactors[0] = g.results.DeflectionScale;
        p.PlotScales[0] = 1;
    }
}

std::vector<int> ForceVectors::Begin()
{
    shell::Session& s = plot_.s;
    const std::vector<int> components = VectorComponents(s.plot.VectorComponent);
    if (!components.empty()) {
        const VectorLabelFormat f =
            VectorLabels(components[0], s.store.view.ResultEngUnits == 1, s.store.InchUnits != 0);
        plot_.g.LabelFormat = f.Format;
        s.store.view.LabelUnitDivisor = f.Divisor;
    }
    return components;
}

void ForceVectors::Vector(float bx, float by, float bz, float gx, float gy, float gz, float w,
                          std::int16_t label)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    gfx::Canvas& dc = *g.DrawDC;
    draw::ResultState& rs = g.results;
    if (std::isfinite(w) && std::fabs(w) > rs.PlotMaxValue) {
        rs.PlotMaxValue = std::fabs(w);
        rs.PlotMaxLabel = label;
    }
    gfx::Point p0{}, p1{};
    if (!g.ProjectToPixel(bx, by, bz, p0.x, p0.y) ||
        !g.ProjectToPixel(bx + gx, by + gy, bz + gz, p1.x, p1.y)) {
        return;
    }
    g.SelectPen(s.colours.ContourPens[w > 0 ? 1 : 9]);
    if (s.plot.ShowMagnitudes == 1) {
        dc.SetTextColour(draw::DeviceColour(s.colours.LabelTextColour));
        if (std::fabs(w) > kLabelFloor) {
            dc.TextOut(p1.x + g.SymbolUnit, p1.y - g.CharHeight,
                       common::FormatSingle(w / s.store.view.LabelUnitDivisor, g.LabelFormat));
        }
    }
    dc.MoveTo(p0.x, p0.y);
    dc.LineTo(p1.x, p1.y);
}

void ForceVectors::DrawReactionVectors(std::int16_t r)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    const model::ModelStore& st = s.store;
    const int node = g.CurNode2;
    if (g.DrawDC == nullptr || !st.NodeX.InRange(node)) {
        return;
    }
    NodeRecord rec;
    try {
        rec = plot_.r.Active(s).GetReactionAt(r, node);
    } catch (const ResultsError&) {
        return;  // a record beyond the file: nothing to draw
    }
    const float scale = s.plot.VectorScale;
    for (const int i : Begin()) {
        const float v = rec.Values[std::size_t(i - 1)];
        // Forces and moments alike point along the global axis of their component.
        const int axis = (i - 1) % 3;
        const float len = scale * v;
        Vector(st.NodeX[node], st.NodeY[node], st.NodeZ[node], axis == 0 ? len : 0, axis == 1 ? len : 0,
               axis == 2 ? len : 0, v, std::int16_t(node));
    }
}

void ForceVectors::DrawCoupleForceVectors(std::int16_t c)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    const model::ModelStore& st = s.store;
    if (g.DrawDC == nullptr || !st.CoupleNode1.InRange(c)) {
        return;
    }
    const int n1 = st.CoupleNode1[c];
    // A couple to ground has no second node: its vectors start at its node.
    const int n2 = st.CoupleNode2[c] == 0 ? n1 : st.CoupleNode2[c];
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2) || n1 < 1) {
        return;
    }
    if (!g.ElementLocalAxes(c)) {
        return;
    }
    std::array<float, 12> f{};
    try {
        f = plot_.r.Active(s).GetCoupleForces(c);
    } catch (const ResultsError&) {
        return;
    }
    const float bx = (st.NodeX[n1] + st.NodeX[n2]) / 2;
    const float by = (st.NodeY[n1] + st.NodeY[n2]) / 2;
    const float bz = (st.NodeZ[n1] + st.NodeZ[n2]) / 2;
    const model::AxisMat axes = g.axes.DirCosMatrix;
    const float scale = s.plot.VectorScale;
    for (const int i : Begin()) {
        // Moments about local y and z act at both ends, the others at end 1.
        const int lastEnd = i == 5 || i == 6 ? 2 : 1;
        for (int end = 1; end <= lastEnd; ++end) {
            const float w = end == 1 ? -f[std::size_t(i - 1)] : f[std::size_t(6 + i - 1)];
            model::Vec3 local;
            const int dir = i <= 3 ? i : i - 3;
            (dir == 1 ? local.X : dir == 2 ? local.Y : local.Z) = scale * w;
            const model::Vec3 v = draw::CarryToGlobal(axes, local);
            Vector(bx, by, bz, v.X, v.Y, v.Z, w, c);
        }
    }
}

}  // namespace results
