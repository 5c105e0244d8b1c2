/*
 * Draws the reaction forces and the couple forces of the active result case as arrows on the
 * model. SetUpPlot stores the chosen component, then Begin sets the label unit and
 * ScaleForceVectors the arrow length per unit of force or moment. For each restraint or couple,
 * DrawVectors has ForEachVector work out the arrows from the results file and passes them to
 * Vector, which projects, labels and paints them. The drawn scale is kept in the plot state and
 * its automatic value in this object, so that a refit to a changed view keeps the user's own
 * enlargement.
 */
#include "app/results/vectors.h"

#include <algorithm>
#include <cmath>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/results/line_diagrams.h"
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

// An empty list stands for an unknown choice: Begin then leaves the label format alone and
// ForEachVector visits nothing.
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
    // The first component settles the unit because a choice never mixes forces (1 to 3) with
    // moments (4 to 6).
    const bool moment = firstComponent >= 4;
    if (inchUnits) {
        // The divisor turns pound-inches into kip feet: 24000 / 12000 is labelled as 2.00 kip ft.
        return moment ? VectorLabelFormat{"0.00 kip ft", 12000} : VectorLabelFormat{"0.00 kips", 1000};
    }
    return {moment ? "0.00 kNm" : "0.00 kN", 1000};
}

ForceVectors::ForceVectors(ResultPlot& plot) : plot_(plot) {}

// On a failed read the message is shown and the view keeps its former plot kind and component,
// though ContourOnDeformed has already been cleared. The wait cursor must be put back on both ways
// out.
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
    // The index counts from 0 and components from 1, so index 6 gives choice 7, the three forces
    // together. It must be stored before Begin and ScaleForceVectors, which both read it.
    s.plot.VectorComponent = std::int16_t(index + 1);
    // The unit of the component, also for a caption that meets no vector.
    Begin();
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
    // Without automatic scaling, both the drawn scale and the remembered automatic one stay as
    // they were.
    if (st.view.DiagramAutoScale == 0) {
        return;
    }
    p.VectorScale = 1;
    automatic_ = 0;
    float largest = 0;
    // Works on magnitudes, so sign plays no part. A NaN fails the comparison and is passed over;
    // an infinity gets through and is caught by the test on the finished scale.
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
                        // Keeps a component outside the known choices from indexing beyond the
                        // twelve values.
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
    // The largest value 8 % of the width long, less where a vector would
    // leave the window.
    double scale = (double(g.ScaleWidth()) * 0.08 / double(g.View().ViewScale)) / double(largest);
    if (kind == kCoupleVectorKind || kind == kReactionVectorKind) {
        scale = std::min(scale, plot_.ScaleInsideWindow(kind, 1, 1));
    }
    // The zero test stands by itself because the limit to the window may already have replaced an
    // infinite quotient with a finite one. An infinite largest value gives scale 0, and a tiny one
    // can overflow float. In these cases VectorScale stays 1 and automatic_ 0, which Factor and
    // RefitVectorScale take as no automatic scale.
    if (largest == 0 || !std::isfinite(scale) || !std::isfinite(float(scale)) || scale == 0) {
        automatic_ = 0;
        return;
    }
    p.VectorScale = float(scale);
    automatic_ = p.VectorScale;
    // Remembered so that RefitVectorScale can tell whether the view has changed since this scale
    // was worked out.
    fitted_ = plot_.FitOfView();
    if (p.TrueScaleDeflections == 1) {
        if (g.results.PlotOnDeformedGeom == 1) {
            g.results.DeflectionScale = 1;
        }
        p.PlotScaleFactors[0] = g.results.DeflectionScale;
        p.PlotScales[0] = 1;
    }
}

void ForceVectors::RefitVectorScale()
{
    ResultPlotState& p = plot_.s.plot;
    // Both values are taken first because ScaleForceVectors overwrites them.
    const float before = automatic_;
    const float drawn = p.VectorScale;
    // Set up for the view as it stands: nothing to fit again.
    if (before == 0 || plot_.FitOfView() == fitted_) {
        return;
    }
    ScaleForceVectors();
    // What the palette's buttons did to the automatic scale stays.
    if (automatic_ != 0 && p.VectorScale == automatic_) {
        // If the automatic scale was 0.08 and the user had doubled it to 0.16, a new automatic
        // scale of 0.05 is drawn as 0.10. The early return has ruled out a zero divisor.
        p.VectorScale = automatic_ * (drawn / before);
    } else {
        // No new automatic scale came out, so the scale drawn before is put back in place of the 1
        // that a failed fit leaves.
        p.VectorScale = drawn;
    }
}

// The enlargement over the automatic scale, such as 0.16 / 0.08 = 2, or the plain scale when there
// is no automatic one.
float ForceVectors::Factor() const
{
    const float drawn = plot_.s.plot.VectorScale;
    return automatic_ != 0 ? drawn / automatic_ : drawn;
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

// Takes the start point and the already scaled reach in model coordinates, while w is the unscaled
// value for label, colour and maximum. The maximum is updated before projection, so a vector that
// cannot be projected still counts towards it.
void ForceVectors::Vector(float bx, float by, float bz, float gx, float gy, float gz, float w,
                          std::int16_t label, bool labelAtBase)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    gfx::Canvas& dc = *g.DrawDC;
    draw::ResultState& rs = g.results;
    if (rs.PlotMaxValue == 0) {
        // No value met yet: a new plot, whose labels start afresh.
        plot_.Diagrams().ClearLabels();
    }
    if (std::isfinite(w) && std::fabs(w) > rs.PlotMaxValue) {
        rs.PlotMaxValue = std::fabs(w);
        rs.PlotMaxLabel = label;
    }
    gfx::Point p0{}, p1{};
    if (!g.ProjectToPixel(bx, by, bz, p0.x, p0.y) ||
        !g.ProjectToPixel(bx + gx, by + gy, bz + gz, p1.x, p1.y)) {
        return;
    }
    if (s.plot.ShowMagnitudes == 1 && std::fabs(w) > kLabelFloor) {
        // Beside the free end, read whole, clear of the vector's own head;
        // the largest value is always labelled.
        const std::int32_t reach = 5 * g.SymbolUnit;
        // The square has the half-width of the longest possible head and must be reserved before
        // the label is placed.
        plot_.Diagrams().KeepClear({p1.x - reach, p1.y - reach, p1.x + reach, p1.y + reach});
        const gfx::Point at = labelAtBase ? p0 : p1;
        // The last argument compares with the largest value so far: with 3, 5 and 4 drawn in that
        // order, the first two labels are insisted on and the third is not.
        plot_.Diagrams().PlaceLabel(at.x, at.y,
                                    draw::CaptionNumber(w / s.store.view.LabelUnitDivisor, g.LabelFormat),
                                    std::fabs(w) >= rs.PlotMaxValue);
    }
    const shell::Pen& pen = s.colours.ContourPens[w > 0 ? 1 : 9];
    g.SelectPen(pen);
    dc.MoveTo(p0.x, p0.y);
    dc.LineTo(p1.x, p1.y);
    // The head at the tip gives the direction.
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Below two pixels there is no head, which also keeps the division by length away from zero.
    if (length >= 2) {
        // Half the shaft at most, so that a short arrow still shows a line: at 20 pixels long with
        // a SymbolUnit of 3, the head is 10 and not 15.
        const double head = std::min(length / 2, 5.0 * g.SymbolUnit);
        const double ux = dx / length, uy = dy / length;
        const double c = std::cos(0.35), sn = std::sin(0.35);
        // Turns the shaft's direction by 0.35 radians, about 20 degrees, to either side and steps
        // back from the tip by the head length.
        auto barb = [&](double turn) {
            const double rx = ux * c - turn * uy * sn, ry = turn * ux * sn + uy * c;
            return gfx::Point{draw::RoundHalfEven(p1.x - head * rx), draw::RoundHalfEven(p1.y - head * ry)};
        };
        dc.SetBrush(gfx::Brush::Solid(draw::CanvasPen(pen).colour));
        dc.Polygon({p1, barb(1), barb(-1)});
    }
}

// Hands over each vector at scale 1, with its signed value and a label number: the node for a
// reaction, the couple's index for a couple. False means that the item or its record could not be
// used; the callers here ignore it and go on.
bool ForceVectors::ForEachVector(std::int16_t kind, std::int16_t index, const VectorVisit& visit)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    const model::ModelStore& st = s.store;
    const std::vector<int> components = VectorComponents(s.plot.VectorComponent);
    if (kind == kReactionVectorKind) {
        if (!st.RestNode.InRange(index)) {
            return false;
        }
        const int node = st.RestNode[index];
        if (!st.NodeX.InRange(node)) {
            return false;
        }
        NodeRecord rec;
        try {
            rec = plot_.r.Active(s).GetReactionAt(index, node);
        } catch (const ResultsError&) {
            return false;  // a record beyond the file: nothing to draw
        }
        const model::Vec3 base{st.NodeX[node], st.NodeY[node], st.NodeZ[node]};
        for (const int i : components) {
            const float v = rec.Values[std::size_t(i - 1)];
            // Forces and moments alike point along the global axis of their component.
            const int axis = (i - 1) % 3;
            visit(base, {axis == 0 ? v : 0, axis == 1 ? v : 0, axis == 2 ? v : 0}, v, std::int16_t(node));
        }
        return true;
    }
    if (kind != kCoupleVectorKind || !st.CoupleNode1.InRange(index)) {
        return false;
    }
    const int n1 = st.CoupleNode1[index];
    // A couple to ground has no second node: its vectors start at its node.
    const int n2 = st.CoupleNode2[index] == 0 ? n1 : st.CoupleNode2[index];
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2) || n1 < 1) {
        return false;
    }
    // Must come before DirCosMatrix is read below, which has to hold the axes of this couple.
    if (!g.ElementLocalAxes(index)) {
        return false;
    }
    std::array<float, 12> f{};
    try {
        f = plot_.r.Active(s).GetCoupleForces(index);
    } catch (const ResultsError&) {
        return false;
    }
    const model::Vec3 base{(st.NodeX[n1] + st.NodeX[n2]) / 2, (st.NodeY[n1] + st.NodeY[n2]) / 2,
                           (st.NodeZ[n1] + st.NodeZ[n2]) / 2};
    const model::AxisMat axes = g.axes.DirCosMatrix;
    for (const int i : components) {
        // Moments about local y and z act at both ends, the others at end 1.
        const int lastEnd = i == 5 || i == 6 ? 2 : 1;
        for (int end = 1; end <= lastEnd; ++end) {
            // End 1 is taken with its sign reversed and end 2 as stored. For component 5 these are
            // -f[4] and f[10], the latter being value 11 in the list that ScaleForceVectors takes.
            const float w = end == 1 ? -f[std::size_t(i - 1)] : f[std::size_t(6 + i - 1)];
            model::Vec3 local;
            const int dir = i <= 3 ? i : i - 3;
            (dir == 1 ? local.X : dir == 2 ? local.Y : local.Z) = w;
            visit(base, draw::CarryToGlobal(axes, local), w, index);
        }
    }
    return true;
}

void ForceVectors::ForEachVectorStation(std::int16_t kind, bool asDrawn,
                                        const std::function<void(const DiagramStation&)>& visit)
{
    const model::ModelStore& st = plot_.s.store;
    const int count = kind == kReactionVectorKind ? st.RestCount
                      : kind == kCoupleVectorKind ? st.CoupleCount
                                                  : 0;
    const float scale = plot_.s.plot.VectorScale;
    for (int k = 1; k <= count; ++k) {
        ForEachVector(kind, std::int16_t(k),
                      [&](const model::Vec3& b, const model::Vec3& per, float, std::int16_t) {
                          const DiagramStation out{{b.X, b.Y, b.Z}, {per.X, per.Y, per.Z}};
                          // Reports the side of the node on which the vector is drawn, by the same
                          // test as DrawVectors. The reach is reversed here because a station runs
                          // outward from its node, whatever way the arrow points.
                          if (asDrawn && EndsAtNode(out, scale)) {
                              visit(DiagramStation{out.Base, {-per.X, -per.Y, -per.Z}});
                          } else {
                              visit(out);
                          }
                      });
    }
}

void ForceVectors::DrawReactionVectors(std::int16_t r)
{
    DrawVectors(kReactionVectorKind, r);
}

void ForceVectors::DrawCoupleForceVectors(std::int16_t c)
{
    DrawVectors(kCoupleVectorKind, c);
}

void ForceVectors::DrawVectors(std::int16_t kind, std::int16_t index)
{
    draw::Graphics& g = plot_.g;
    if (g.DrawDC == nullptr) {
        return;
    }
    // Called for the label format and divisor that Vector uses; ForEachVector works out the
    // components again for itself.
    Begin();
    const float scale = plot_.s.plot.VectorScale;
    ForEachVector(kind, index,
                  [&](const model::Vec3& b, const model::Vec3& per, float w, std::int16_t label) {
                      const model::Vec3 along{scale * per.X, scale * per.Y, scale * per.Z};
                      if (EndsAtNode(DiagramStation{{b.X, b.Y, b.Z}, {per.X, per.Y, per.Z}}, scale)) {
                          // Starts one length back so that the tip lands on the node and the arrow
                          // keeps its direction. The free end is then the base, hence the label
                          // there.
                          Vector(b.X - along.X, b.Y - along.Y, b.Z - along.Z, along.X, along.Y, along.Z, w,
                                 label, true);
                      } else {
                          Vector(b.X, b.Y, b.Z, along.X, along.Y, along.Z, w, label, false);
                      }
                  });
}

bool ForceVectors::EndsAtNode(const DiagramStation& out, float scale)
{
    // A vector that would leave the window, or run into the axis triad's
    // corner, ends at its node instead, on the side with more room.
    const DiagramStation in{out.Base, {-out.PerScale[0], -out.PerScale[1], -out.PerScale[2]}};
    const double room = plot_.StationRoom(out, true);
    // The small margin keeps a scale that just fits from being turned round by rounding. At scale
    // 0.05, a room of 0.05 stays outward, while a room of 0.04 turns if the other side offers
    // more; with equal room the vector stays as it is.
    return room < double(scale) * (1 - 1E-4) && plot_.StationRoom(in, true) > room;
}

}  // namespace results
