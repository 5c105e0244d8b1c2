/*
 * Turns the stored results of one finite element at a time into a value per node, then paints
 * those values as iso-lines or as filled colour bands. DrawStressContours is the entry for each
 * element: it fetches the nodal values through a cache, copies them into the plot state's
 * ContourNodeValues, widens the plotted range and hands over to one of two painters. Both painters
 * read that shared array, so it has to hold the current element's values before either runs. The
 * filled painter loads the levels, band count and tolerance into members first, then cuts each
 * drawing unit into bands, projects them and fills them. SetUpPlot prepares a view for such a
 * plot, and StressContourSwitch sets the separate beam stress contours.
 */
#include "app/results/fe_contours.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/results/line_diagrams.h"
#include "app/results/principal_stresses.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/results/wood_armer.h"
#include "app/session/controls.h"
#include "app/session/session.h"

namespace results {

namespace {

// Stands for the open lower end of the first band and the open upper end of the last one.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The captions of the plate force items 20..29 (item 30 has none).
constexpr const char* kForceCaptions[10] = {"Mx/L",  "My/L",  "Mxy/L", "Nx/L",    "Ny/L",
                                            "Nxy/L", "Qyz/L", "Qxz/L", "WA-Mx/L", "WA-My/L"};

// Elements in this type range have results on two surfaces, Surface1 and Surface2. For other types
// the surface choice is ignored and the plate forces are 0.
bool IsContourShell(int type)
{
    return type >= 50 && type <= 59;
}

// Where level L meets the edge from a (value va) to b (value vb) between its
// ends: the share r of the point b + (a - b) r, so 1 at a and 0 at b. An end
// on the level is a corner of the bands on both sides and no crossing. An
// edge whose end values differ by no more than tol is flat: the level meets
// it at its upper end, so that no boundary lies inside it and the bands on
// either side still share that point.
bool Crossing(float va, float vb, float level, float tol, float& r)
{
    if (!(std::min(va, vb) < level && level < std::max(va, vb))) {
        return false;
    }
    if (vb - va > tol || va - vb > tol) {
        // With va 2, vb 6 and level 3, r is (3 - 6) / (2 - 6) = 0.75, a point three quarters of
        // the way from b towards a. The test above keeps differences within tol out of this
        // division.
        r = (level - vb) / (va - vb);
    } else {
        r = va > vb ? 1.0f : 0.0f;
    }
    return true;
}

// The angle of a device point about the centre, with the constants of the
// ordering (slightly below pi and 2 pi).
float Angle(float dx, float dy)
{
    constexpr float pi = 3.14158f, twoPi = 6.28318f;
    // Keeps the division below away from dx 0. A point exactly on the centre gets pi / 2.
    if (dx == 0) {
        return dy >= 0 ? pi / 2 : twoPi - pi / 2;
    }
    // The absolute ratio gives the angle within the first quadrant, and the signs of dx and dy
    // then move it to its own. For dx -1 and dy 1, a is about 0.785 and the result is pi - a,
    // about 2.356.
    const float a = std::atan(std::fabs(dy / dx));
    if (dx > 0) {
        return dy >= 0 ? a : twoPi - a;
    }
    return dy >= 0 ? pi - a : a + pi;
}

// A polygon of model points that encloses some area: the sum of the cross
// products of its edges about the first point is not 0.
template <class V>
bool HasArea(const std::vector<V>& p)
{
    float x = 0, y = 0, z = 0;
    // Fans triangles out from the first point. Fewer than three points leave the loop unentered
    // and the sums at 0, so the result is false, as it is for points that all coincide.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const float ax = p[i].X - p[0].X, ay = p[i].Y - p[0].Y, az = p[i].Z - p[0].Z;
        const float bx = p[i + 1].X - p[0].X, by = p[i + 1].Y - p[0].Y, bz = p[i + 1].Z - p[0].Z;
        x += ay * bz - az * by;
        y += az * bx - ax * bz;
        z += ax * by - ay * bx;
    }
    return x != 0 || y != 0 || z != 0;
}

}  // namespace

bool NeedsStresses(int family, int type)
{
    // Must agree with the branches of FormNodalValues that read the stress record. Plate forces of
    // types outside 50 to 59 are plain zeros, so no record is fetched for them.
    return family == 0 || (family == 2 && IsContourShell(type));
}

bool FormNodalValues(const NodalValueInputs& in, std::array<float, 12>& values, std::string& caption)
{
    // Local nodes are numbered from 1, and ten is the last index the displacement table holds.
    // Slot 11 of the values stays free for the centre value the painters add.
    const int n = std::clamp(in.Nodes, 0, 10);
    // Item number counted from 1: plot kind 20 gives 1 and kind 30 gives 11.
    const int c = in.Kind - 19;
    if (c < 1 || c > 11) {
        return false;
    }
    const bool shell = IsContourShell(in.Type);
    if (in.Family == 1) {
        if (c > 6) {
            return false;  // rotations are the last displacement component
        }
        for (int k = 1; k <= n; ++k) {
            values[std::size_t(k)] = in.Displ[std::size_t(k)][std::size_t(c - 1)];
        }
        return true;
    }
    if (in.Family == 2) {
        // Zeros go in first because an element without plate forces, and item 30, still return
        // true below. They then take part in the range and the painting with the value 0, and the
        // caption is left as it was.
        for (int k = 1; k <= n; ++k) {
            values[std::size_t(k)] = 0;
        }
        if (!shell || c == 11) {
            return true;
        }
        if ((c == 9 || c == 10) && in.Nodes > 8) {
            return false;
        }
        const float t = in.Thickness;
        // The section modulus of a strip of unit width, which relates a surface bending stress to
        // a moment per length. A thickness of 0.3 gives 0.015.
        const float q = t * t / 6.0f;
        for (int k = 1; k <= n; ++k) {
            const std::array<float, 6>& top = in.Stresses.Surface1[std::size_t(k)];
            const std::array<float, 6>& bottom = in.Stresses.Surface2[std::size_t(k)];
            const PlateMoments m = PlateMomentsAt(top, bottom, q);
            float v = 0;
            switch (c) {
                case 1:
                    v = m.Mx;
                    break;
                case 2:
                    v = m.My;
                    break;
                case 3:
                    v = m.Mxy;
                    break;
                case 4:
                case 5:
                case 6: {
                    // The x, y and xy components sit in slots 0, 1 and 3, so slot 2 is passed
                    // over. The in-plane force is the mean of the two surfaces times the
                    // thickness: with t 0.2, top 10 and bottom 6 it is 0.2 * 16 / 2 = 1.6.
                    const std::size_t j = c == 4 ? 0 : (c == 5 ? 1 : 3);
                    v = t * (top[j] + bottom[j]) / 2.0f;
                    break;
                }
                case 7:
                    // The two shear forces are formed from the Surface1 record alone, unlike the
                    // in-plane forces above, which average both surfaces.
                    v = t * top[4];
                    break;
                case 8:
                    v = t * top[5];
                    break;
                default: {
                    const DesignMoments d = WoodArmerNode(m, in.Surface);
                    v = c == 9 ? d.Mx : d.My;
                    break;
                }
            }
            values[std::size_t(k)] = v;
        }
        // Item 11 has already returned, so c - 1 stays within the ten captions.
        caption = kForceCaptions[c - 1];
        return true;
    }
    for (int k = 1; k <= n; ++k) {
        // Surface1 serves surface 0 and also every element outside the shell range, whatever
        // surface is selected.
        std::array<float, 6> six = in.Stresses.Surface1[std::size_t(k)];
        if (shell && in.Surface == 1) {
            six = in.Stresses.Surface2[std::size_t(k)];
        } else if (shell && in.Surface == 2) {
            // The components are averaged before principal stresses are formed from them further
            // down. The order matters, since the principal values of a mean state are in general
            // not the mean of the principal values.
            for (std::size_t j = 0; j < 6; ++j) {
                six[j] = (six[j] + in.Stresses.Surface2[std::size_t(k)][j]) / 2.0f;
            }
        }
        if (c <= 6) {
            values[std::size_t(k)] = six[std::size_t(c - 1)];
        } else {
            // This array counts from 1: the six components go into slots 1 to 6, are worked on in
            // place, and items 7 to 11 then read slots 1 to 5.
            PrincipalStress ps{};
            std::copy(six.begin(), six.end(), ps.begin() + 1);
            PrincipalStresses(ps);
            values[std::size_t(k)] = ps[std::size_t(c - 6)];
        }
    }
    return true;
}

FeContours::FeContours(ResultPlot& plot) : plot_(plot)
{
    // A unit has at most eight edges and each adds at most a corner and two cut points, so 24
    // entries is the most a band can need. Reserving once avoids allocations while elements are
    // painted.
    band_.reserve(32);
    device_.reserve(32);
    sorted_.reserve(32);
    angle_.reserve(32);
    index_.reserve(32);
}

// Returns the cached entry of element e, working it out on a miss. Two checks guard it: the key
// covers what is common to the whole plot and empties the cache when it changes, while the record
// covers the element's own data and renews one entry. The reference points into nodal_, so a later
// call may invalidate it. The node count must lie in 1 to 10, as the caller ensures, or the record
// would overflow.
const FeContours::NodalEntry& FeContours::Nodal(std::int16_t e, const NodalValueInputs& inputs)
{
    shell::Session& s = plot_.s;
    const model::ModelStore& st = s.store;
    const ResultsFile& file = plot_.r.Active(s);
    // The generation is part of the key because the file object can keep its address while its
    // contents are replaced.
    const NodalKey key{&file, file.Generation(), inputs.Kind, inputs.Family, inputs.Surface};
    if (!(key == nodalKey_)) {
        nodalKey_ = key;
        nodal_.clear();
    }
    // Entries are indexed directly by element label, so slot 0 goes unused. Sizing for the whole
    // model at once spares a resize for each new label.
    if (nodal_.size() <= std::size_t(e)) {
        nodal_.resize(std::size_t(std::max<int>(st.ElementCount, e)) + 1);
    }
    NodalEntry& entry = nodal_[std::size_t(e)];
    // Holds type, node count and thickness in slots 0 to 2 and the node numbers from slot 3, so
    // ten nodes end exactly at slot 12.
    std::array<std::int32_t, 13> record{};
    record[0] = inputs.Type;
    record[1] = inputs.Nodes;
    // The bits are copied rather than the number converted, so that any change of thickness shows,
    // even one smaller than a whole unit.
    std::memcpy(&record[2], &inputs.Thickness, sizeof(float));
    for (int k = 1; k <= inputs.Nodes; ++k) {
        record[std::size_t(2 + k)] = st.ElemNodes(k, e);
    }
    if (entry.worked && entry.record == record) {
        return entry;
    }
    entry = NodalEntry{};
    // Marked before the file is read, so that a failed read is remembered as well and is not
    // repeated on each redraw while key and record stay the same.
    entry.worked = true;
    entry.record = record;
    NodalValueInputs in = inputs;
    try {
        if (NeedsStresses(in.Family, in.Type)) {
            in.Stresses = file.GetFeElementStresses(e, in.Nodes, in.Type);
        }
        // Items above 6 have no displacement component and are refused by FormNodalValues, so
        // their node displacements are not looked up.
        if (in.Family == 1 && in.Kind - 19 <= 6) {
            for (int k = 1; k <= in.Nodes; ++k) {
                in.Displ[std::size_t(k)] = plot_.Diagrams().NodeDisplacement(st.ElemNodes(k, e));
            }
        }
        entry.formed = FormNodalValues(in, entry.values, entry.caption);
    } catch (const ResultsError&) {
        entry.formed = false;  // a record beyond the file: the element is left out
    }
    return entry;
}

void FeContours::DrawStressContours(std::int16_t e, std::int32_t beginFlag)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    ResultPlotState& p = plot_.p;
    model::ModelStore& st = s.store;
    if (!st.ElemType.InRange(e) || !st.ElemNodeCount.InRange(e)) {
        return;
    }
    const int n = st.ElemNodeCount[e];
    // Ten nodes is the limit of the arrays used from here on, among them the record in Nodal. An
    // element with more is left out before anything is indexed.
    if (n < 1 || n > 10 || n > st.ElemNodes.Hi1()) {
        return;
    }
    // A pass opened here is closed by the EndDraw at the end of the method. Code added in between
    // must not return early, or the pass would stay open.
    if (beginFlag == 1) {
        g.TargetActiveView();
        if (!g.BeginDraw(0)) {
            return;
        }
    }
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    NodalValueInputs in;
    in.Kind = v.ViewPlotKind;
    in.Family = p.ContourKind;
    in.Surface = p.ShellSurface;
    in.Type = st.ElemType[e];
    in.Nodes = n;
    const int code = st.ElemGeom[e];
    // An element whose code has no geometry entry gets thickness 0, which makes its in-plane and
    // shear forces 0.
    in.Thickness = st.GeomArea.InRange(code) ? st.GeomArea[code] : 0.0f;
    if (in.Family == 2) {
        g.LabelFormat = "0.00E-00";
    }
    const NodalEntry& kept = Nodal(e, in);
    const bool formed = kept.formed;
    if (formed) {
        // The values are copied, not referenced, because both painters write a centre value into
        // slot n + 1 and the cached entry must not change with it.
        p.ContourNodeValues = kept.values;
        if (!kept.caption.empty()) {
            p.PlotCaption = kept.caption;
        }
    }
    if (formed) {
        draw::ResultState& rs = g.results;
        bool numbers = true;
        for (int k = 1; k <= n; ++k) {
            const float value = p.ContourNodeValues[std::size_t(k)];
            if (!std::isfinite(value)) {
                // A damaged record: the value widens nothing, the element is
                // not painted, and the caption names it.
                numbers = false;
                continue;
            }
            // Both tests run for each value, since a single value can be the new maximum and the
            // new minimum at once. With strict comparisons, the first element to reach an extreme
            // keeps its label there.
            if (value > rs.ContourMax) {
                rs.ContourMax = value;
                rs.PlotMaxLabel = e;
            }
            if (value < rs.ContourMin) {
                rs.ContourMin = value;
                rs.PlotMaxValue = float(e);
            }
        }
        if (!numbers) {
            rs.NoteNotANumber(e);
        } else if (rs.ContourKeepRange != 1) {
            if (st.view.ContourFilled == 1) {
                FillElementContours(e);
            } else {
                DrawContourLines(e);
            }
        }
    }
    if (beginFlag == 1) {
        g.EndDraw();
    }
}

// ---- contour lines ---------------------------------------------------------------------

bool FeContours::CanPaint(std::int16_t e) const
{
    return plot_.g.DrawDC != nullptr && plot_.s.store.ElemType.InRange(e);
}

void FeContours::DrawContourLines(std::int16_t e)
{
    if (!CanPaint(e)) {
        return;
    }
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    ResultPlotState& p = plot_.p;
    const model::ModelStore& st = s.store;
    gfx::Canvas& dc = *g.DrawDC;
    const int type = st.ElemType[e];
    const int n = std::min<int>(st.ElemNodeCount[e], 10);
    auto& values = p.ContourNodeValues;
    // Node positions by local number; n + 1 is the centre.
    std::array<std::array<float, 3>, 12> at{};
    for (int k = 1; k <= n; ++k) {
        const int node = st.ElemNodes(k, e);
        if (!st.NodeX.InRange(node)) {
            // A node outside the table leaves the element without lines and without a message,
            // whereas the filled painter reports the same case.
            return;
        }
        at[std::size_t(k)] = {st.NodeX[node], st.NodeY[node], st.NodeZ[node]};
    }
    // Polygons as chains of local node numbers.
    struct Chain {
        int count;
        int nodes[8];
    };
    std::array<Chain, 6> chains{};
    int chainCount = 0;
    if (type < 70) {
        // The slot after the last node takes the centre, at most 11, which the twelve-entry arrays
        // can hold. The centre's place and value are plain means over all nodes.
        const int c = n + 1;
        float sum = 0;
        at[std::size_t(c)] = {0, 0, 0};
        for (int k = 1; k <= n; ++k) {
            for (std::size_t j = 0; j < 3; ++j) {
                at[std::size_t(c)][j] += at[std::size_t(k)][j];
            }
            sum += values[std::size_t(k)];
        }
        if (n > 0) {
            for (std::size_t j = 0; j < 3; ++j) {
                at[std::size_t(c)][j] /= float(n);
            }
            values[std::size_t(c)] = sum / float(n);
        }
        const bool central = p.ContourCentralInterp != 0;
        if ((n == 4 || n == 8) && central) {
            // For eight nodes the step is 2, so the triangles join nodes 1, 3, 5 and 7, and the
            // nodes between them count only through the mean. The last triangle (i = 3) runs from
            // node 7 back to node 1.
            const int step = n / 4;
            for (int i = 0; i < 4; ++i) {
                const int a = 1 + step * i, b = 1 + step * ((i + 1) % 4);
                chains[std::size_t(chainCount++)] = {3, {a, b, c}};
            }
        } else if (n == 3 || n == 4 || n == 6 || n == 8) {
            Chain chain{n, {}};
            for (int k = 0; k < n; ++k) {
                chain.nodes[k] = k + 1;
            }
            chains[std::size_t(chainCount++)] = chain;
        }
    } else {
        int faces = 0;
        const draw::SolidFace* table = draw::SolidFaces(st.ElemNodeCount[e], faces);
        for (int f = 0; f < faces; ++f) {
            Chain chain{table[f].count, {}};
            for (int k = 0; k < chain.count; ++k) {
                chain.nodes[k] = table[f].corners[k];
                // Face corners are local node numbers starting at 1. One beyond the n positions
                // loaded above would have no place or value, so the whole element is given up.
                if (chain.nodes[k] > n) {
                    return;
                }
            }
            chains[std::size_t(chainCount++)] = chain;
        }
    }
    const int count = std::clamp<int>(s.colours.ContourCount, 1, 20);
    const float tol = p.ContourTolerance;
    const draw::PixelProjection project = g.Projection();
    for (int i = 0; i < chainCount; ++i) {
        const Chain& chain = chains[std::size_t(i)];
        // Lines are drawn for levels 1 to count - 1: ten contours give nine lines, and a count of
        // 1 gives none.
        for (int k = 1; k < count; ++k) {
            const float level = p.ContourLevels[std::size_t(k)];
            std::array<std::array<float, 3>, 3> point{};
            // Slot for the next crossing, starting at 1. The first crossing fills slot 1, the
            // second fills slot 2 and draws the segment; the reset to 0 and the increment after it
            // then bring the count back to 1.
            int pointCount = 1;
            auto segment = [&](const std::array<float, 3>& from, const std::array<float, 3>& to) {
                gfx::Point a, b;
                if (project(to[0], to[1], to[2], a.x, a.y) && project(from[0], from[1], from[2], b.x, b.y)) {
                    dc.SetPen(draw::CanvasPen(s.colours.ContourPens[std::size_t(ColourIndex(k))]));
                    dc.MoveTo(a.x, a.y);
                    dc.LineTo(b.x, b.y);
                }
            };
            for (int j = 0; j < chain.count; ++j) {
                const int a = chain.nodes[j], b = chain.nodes[(j + 1) % chain.count];
                const float fa = values[std::size_t(a)], fb = values[std::size_t(b)];
                const std::array<float, 3>& pa = at[std::size_t(a)];
                const std::array<float, 3>& pb = at[std::size_t(b)];
                bool crossing = false;
                // Each sloping edge includes its starting node and excludes its end node, so a
                // node lying on the level is counted once and not by both of its edges. With
                // values 2, 5, 8 and level 5, the edge 2 to 5 reports nothing and the edge 5 to 8
                // reports the crossing.
                if (fb - fa > tol) {
                    crossing = fa <= level && level < fb;
                } else if (fa - fb > tol) {
                    crossing = fb < level && level <= fa;
                } else if (std::fabs(level - fa) <= tol) {
                    // A flat edge on the level is drawn whole; a crossing
                    // still waiting for its partner is dropped.
                    segment(pa, pb);
                    pointCount = 0;
                    continue;
                }
                if (!crossing) {
                    continue;
                }
                // The share belongs to pa: for fa 10, fb 20 and level 12 it is (12 - 20) / (10 -
                // 20) = 0.8, so the point lies near pa. The divisor is beyond the tolerance here,
                // because flat edges have left the loop already.
                const float r = (level - fb) / (fa - fb);
                point[std::size_t(pointCount)] = {pb[0] + (pa[0] - pb[0]) * r, pb[1] + (pa[1] - pb[1]) * r,
                                                  pb[2] + (pa[2] - pb[2]) * r};
                if (pointCount == 2) {
                    segment(point[1], point[2]);
                    pointCount = 0;
                }
                ++pointCount;
            }
        }
    }
}

// ---- filled bands ----------------------------------------------------------------------

FeContours::Vertex FeContours::NodeAt(std::int16_t e, int k, bool deformed)
{
    const model::ModelStore& st = plot_.s.store;
    draw::Graphics& g = plot_.g;
    const int node = st.ElemNodes(k, e);
    if (!st.NodeX.InRange(node)) {
        // Thrown rather than returned, so that FillElementContours can report the element and
        // node. Call this method only from within its try block.
        throw std::out_of_range("node " + std::to_string(node) + " of element " + std::to_string(e) +
                                " lies outside the node table");
    }
    Vertex v{st.NodeX[node], st.NodeY[node], st.NodeZ[node], plot_.p.ContourNodeValues[std::size_t(k)]};
    if (deformed) {
        // The displacement moves the drawn place alone. The contour value stays that of the node.
        const std::array<float, 3> d = g.PlotDisplacement(node, false, false);
        const float scale = g.results.DeflectionScale;
        v.X += scale * d[0];
        v.Y += scale * d[1];
        v.Z += scale * d[2];
    }
    return v;
}

void FeContours::FillElementContours(std::int16_t e)
{
    if (!CanPaint(e)) {
        return;
    }
    const model::ModelStore& st = plot_.s.store;
    draw::Graphics& g = plot_.g;
    ResultPlotState& p = plot_.p;
    // The band tables end at eleven: ten contours at most.
    bands_ = std::clamp<int>(plot_.s.colours.ContourCount, 1, 10);
    // The members loaded here are what FillUnit and FillTriangleOrPolygon work from, so they have
    // to be set before the first unit is filled. Cutting starts at L(1), because the first band is
    // open below.
    for (int j = 0; j <= bands_; ++j) {
        levels_[std::size_t(j)] = p.ContourLevels[std::size_t(j)];
    }
    tolerance_ = p.ContourTolerance;
    const int type = st.ElemType[e];
    const int n = std::min<int>(st.ElemNodeCount[e], 10);
    const bool deformed = plot_.s.ContourOnDeformed != 0;
    try {
        if (type >= 70) {
            g.SolidFaceNodes(e);
            int faces = 0;
            const draw::SolidFace* table = draw::SolidFaces(st.ElemNodeCount[e], faces);
            for (int f = 1; f <= faces; ++f) {
                // A face is painted when SectionOrder holds its own number at its position.
                // SectionOrder is read from 1 while the face table starts at 0, hence the f - 1
                // below.
                if (g.SectionOrder[std::size_t(f)] != f) {
                    continue;
                }
                Unit u;
                u.Count = table[f - 1].count;
                for (int i = 0; i < u.Count; ++i) {
                    u.Corner[std::size_t(i)] = NodeAt(e, table[f - 1].corners[i], deformed);
                }
                FillUnit(u);
            }
            return;
        }
        g.SectionOrder[1] = 1;
        // These are the same node counts for which the line painter builds a chain; flat elements
        // with other counts stay unpainted.
        if (n != 3 && n != 4 && n != 6 && n != 8) {
            return;
        }
        std::array<Vertex, 11> node{};
        Vertex centre;
        for (int k = 1; k <= n; ++k) {
            node[std::size_t(k)] = NodeAt(e, k, deformed);
            centre.X += node[std::size_t(k)].X;
            centre.Y += node[std::size_t(k)].Y;
            centre.Z += node[std::size_t(k)].Z;
            centre.V += node[std::size_t(k)].V;
        }
        centre.X /= float(n);
        centre.Y /= float(n);
        centre.Z /= float(n);
        centre.V /= float(n);
        p.ContourNodeValues[std::size_t(n + 1)] = centre.V;
        if ((n == 4 || n == 8) && p.ContourCentralInterp != 0) {
            // Uses the same triangles as the line painter, so lines and bands of an element rest
            // on the same interpolation.
            const int step = n / 4;
            for (int i = 0; i < 4; ++i) {
                Unit u;
                u.Count = 3;
                u.Corner = {node[std::size_t(1 + step * i)], node[std::size_t(1 + step * ((i + 1) % 4))],
                            centre};
                FillUnit(u);
            }
        } else {
            Unit u;
            u.Count = n;
            for (int k = 1; k <= n; ++k) {
                u.Corner[std::size_t(k - 1)] = node[std::size_t(k)];
            }
            FillUnit(u);
        }
    } catch (const std::exception& x) {
        // The exception ends here, so one faulty element does not stop the redraw of those that
        // follow.
        g.NoteFillFailure(x.what());
    }
}

void FeContours::FillUnit(const Unit& u)
{
    // A level can cut the outline of a triangle at two places at most, so triangles skip the test
    // and go straight to the filling.
    if (u.Count > 3) {
        // A level that meets the outline more than twice (a saddle) leaves the
        // bands no single polygon each: the unit is cut into triangles round
        // its mean, each of which every level crosses at most once.
        bool saddle = false;
        for (int j = 1; j <= bands_ && !saddle; ++j) {
            int crossings = 0;
            for (int i = 0; i < u.Count; ++i) {
                const Vertex& a = u.Corner[std::size_t(i)];
                const Vertex& b = u.Corner[std::size_t((i + 1) % u.Count)];
                float r = 0;
                const float level = levels_[std::size_t(j)];
                // A corner on the level is counted by the edge that starts there, and Crossing
                // leaves out edge ends, so it counts once. Corner values 0, 10, 0, 10 with level 5
                // give four crossings, so the unit is split round a mean of 5.
                crossings += (Crossing(a.V, b.V, level, tolerance_, r) || a.V == level) ? 1 : 0;
            }
            saddle = crossings > 2;
        }
        if (saddle) {
            Vertex mean;
            for (int i = 0; i < u.Count; ++i) {
                const Vertex& c = u.Corner[std::size_t(i)];
                mean.X += c.X;
                mean.Y += c.Y;
                mean.Z += c.Z;
                mean.V += c.V;
            }
            const float m = float(u.Count);
            mean = {mean.X / m, mean.Y / m, mean.Z / m, mean.V / m};
            for (int i = 0; i < u.Count; ++i) {
                Unit t;
                t.Count = 3;
                t.Corner[0] = u.Corner[std::size_t(i)];
                t.Corner[1] = u.Corner[std::size_t((i + 1) % u.Count)];
                // The triangles share this vertex and their side edges, so together they cover the
                // unit without gaps.
                t.Corner[2] = mean;
                FillTriangleOrPolygon(t);
            }
            return;
        }
    }
    FillTriangleOrPolygon(u);
}

void FeContours::FillTriangleOrPolygon(const Unit& u)
{
    // Band j holds the part of the unit with values from L(j - 1) to L(j);
    // band 1 has no lower level and band count + 1 no upper one. A corner on
    // a level is a corner of both bands it separates; a band that meets the
    // unit only in corners or along an edge has no area and is not drawn.
    float top = -kInfinity;
    for (int i = 0; i < u.Count; ++i) {
        top = std::max(top, u.Corner[std::size_t(i)].V);
    }
    // Take levels 10 and 20 and a triangle with values 5, 15, 15. Band 1 keeps the corner 5 and
    // the two edge midpoints at value 10, a triangle; band 2 keeps those midpoints and both
    // corners at 15, a quadrilateral; band 3 stops at once because the top, 15, is below 20.
    // Stopping there relies on the levels ascending.
    for (int j = 1; j <= bands_ + 1; ++j) {
        const float lo = j == 1 ? -kInfinity : levels_[std::size_t(j - 1)];
        const float hi = j == bands_ + 1 ? kInfinity : levels_[std::size_t(j)];
        if (j > 1 && top <= lo) {
            break;  // nothing lies above: a value on the level is the band below's
        }
        band_.clear();
        auto add = [&](const Vertex& v) {
            // Skips a point that repeats the one before it, as happens when a flat edge places its
            // cut on a corner. Values are not compared, since cut points carry 0 in place of
            // theirs.
            if (band_.empty() || band_.back().X != v.X || band_.back().Y != v.Y || band_.back().Z != v.Z) {
                band_.push_back(v);
            }
        };
        for (int i = 0; i < u.Count; ++i) {
            const Vertex& a = u.Corner[std::size_t(i)];
            const Vertex& b = u.Corner[std::size_t((i + 1) % u.Count)];
            if (lo <= a.V && a.V <= hi) {
                add(a);
            }
            // The boundaries on this edge, in their order from a.
            float rLo = -1, rHi = -1, r = 0;
            // The shares stay at -1 when there is no crossing, which cannot be mistaken for a real
            // one, as those lie between 0 and 1.
            if (j > 1 && Crossing(a.V, b.V, lo, tolerance_, r)) {
                rLo = r;
            }
            if (j <= bands_ && Crossing(a.V, b.V, hi, tolerance_, r)) {
                rHi = r;
            }
            auto at = [&](float share) {
                return Vertex{b.X + (a.X - b.X) * share, b.Y + (a.Y - b.Y) * share, b.Z + (a.Z - b.Z) * share,
                              0};
            };
            // A share of 1 lies at a, so the larger one comes first on the way to b. On an edge
            // from 0 to 30 with limits 10 and 20 the shares are about 0.67 and 0.33, so the lower
            // limit is added first; on a falling edge the upper one is.
            const float first = std::max(rLo, rHi), second = std::min(rLo, rHi);
            if (first >= 0) {
                add(at(first));
            }
            if (second >= 0) {
                add(at(second));
            }
        }
        // Neighbours were compared while adding, but the last point was not compared with the
        // first, so the closing repeat is removed here.
        while (band_.size() > 1 && band_.back().X == band_.front().X && band_.back().Y == band_.front().Y &&
               band_.back().Z == band_.front().Z) {
            band_.pop_back();
        }
        if (band_.size() >= 3 && HasArea(band_)) {
            FillBand(band_, j);
        }
    }
}

void FeContours::FillBand(const std::vector<Vertex>& points, int band)
{
    draw::Graphics& g = plot_.g;
    const shell::ColourScheme& cs = plot_.s.colours;
    gfx::Canvas& dc = *g.DrawDC;
    const draw::PixelProjection project = g.Projection();
    device_.clear();
    for (const Vertex& v : points) {
        gfx::Point d;
        if (!project(v.X, v.Y, v.Z, d.x, d.y)) {
            return;  // a point behind the eye: the band is not drawn
        }
        device_.push_back(d);
    }
    // At least 3, as the caller checks, so the divisions below are never by 0.
    const int count = int(device_.size());
    float cx = 0, cy = 0;
    for (const gfx::Point& d : device_) {
        cx += float(d.x);
        cy += float(d.y);
    }
    cx /= float(count);
    cy /= float(count);
    angle_.clear();
    index_.clear();
    for (int k = 0; k < count; ++k) {
        // The angles stay in place and the sort moves only the indices, so the device points can
        // be fetched in the new order afterwards. Points of a convex outline come out as
        // neighbours again when ordered round their mean.
        angle_.push_back(Angle(float(device_[std::size_t(k)].x) - cx, float(device_[std::size_t(k)].y) - cy));
        index_.push_back(k);
    }
    // Comb sort by ascending angle; equal angles keep their order.
    int gap = count;
    bool swapped = true;
    while (gap > 1 || swapped) {
        // For eight points the gaps run 6, 4, 3, 2, 1. At gap 1 the division would give 0, so the
        // gap is held at 1 and passes repeat until one makes no swap.
        gap = std::max(1, int(float(gap) / 1.3f));
        swapped = false;
        for (int i = 0; i + gap < count; ++i) {
            int& a = index_[std::size_t(i)];
            int& b = index_[std::size_t(i + gap)];
            if (angle_[std::size_t(a)] > angle_[std::size_t(b)]) {
                std::swap(a, b);
                swapped = true;
            }
        }
    }
    sorted_.clear();
    for (const int k : index_) {
        sorted_.push_back(device_[std::size_t(k)]);
    }
    // There is one band more than there are contours, so the top two share a colour: with ten
    // contours, bands 10 and 11 both take colour 10.
    const int colour = ColourIndex(std::min(band, bands_));
    dc.SetPen(draw::CanvasPen(cs.PenGrey));
    const auto& brush = cs.ContourBrushes[std::size_t(colour)];
    // A brush set for the band takes precedence, and the scheme's contour colour fills in where
    // there is none. The mask on the next line keeps the lower 24 bits of either.
    const shell::Colour c = brush ? *brush : cs.ContourColours[std::size_t(colour)];
    dc.SetBrush(gfx::Brush::Solid(gfx::Colour(std::uint32_t(c) & 0xFFFFFFu)));
    dc.Polygon(sorted_);
}

// ---- commands ------------------------------------------------------------------------------

void FeContours::SetUpPlot(int index)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    s.window.SetWaitCursor(true);
    g.ReopenCaseResults(v.ViewResultCase);
    // The view record is changed only once the case results are known to be there. Without them
    // the view keeps its previous plot kind and item.
    if (!plot_.CaseResultsMissing()) {
        // Index 3 becomes plot kind 23, which FormNodalValues reads as item 4, \"Nx/L\" among the
        // plate forces.
        v.ViewPlotKind = std::int16_t(kFirstContourKind + index);
        plot_.p.LegendView = std::int16_t(s.CurView);
        v.ViewPlotItem = 0;
        s.DialogMode = 0;
        g.ViewCoefficients();
        // With PersistPlot set, the view just keeps the new settings, and neither the refresh nor
        // the ResultsShown change is made here.
        if (plot_.p.PersistPlot == 0) {
            s.store.view.ResultsShown = 2;
            plot_.RefreshContourPlot(s.store.view.ContourAutoScale);
        }
    }
    s.window.SetWaitCursor(false);
}

void FeContours::StressContourSwitch()
{
    shell::Session& s = plot_.s;
    // The state is read from the check mark rather than toggled, so the mark has to be changed
    // before this runs. The redraw comes after it in order to pick up the new setting.
    plot_.g.results.BeamStressContours = s.controls.Checked(shell::kStressContourSwitch) ? 1 : 0;
    plot_.g.ViewCommand(0);
}

}  // namespace results
