#include "app/results/line_diagrams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "app/draw/graphics.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/results/deflections.h"
#include "app/results/element_tables.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/results/station_values.h"
#include "app/session/session.h"
#include "common/text.h"

namespace results {

namespace {

// Every end force and load intensity of an element's record is a number.
bool ForcesAreNumbers(const ElementForces& f)
{
    const auto finite = [](float v) { return std::isfinite(v); };
    return std::all_of(f.EndForces.begin(), f.EndForces.end(), finite) &&
           std::all_of(f.DistLoadX.begin(), f.DistLoadX.end(), finite) &&
           std::all_of(f.DistLoadY.begin(), f.DistLoadY.end(), finite) &&
           std::all_of(f.DistLoadZ.begin(), f.DistLoadZ.end(), finite);
}

std::int32_t ClampPixel(double v)
{
    const double limit = double(kDiagramPixelLimit);
    return draw::RoundHalfEven(std::clamp(v, -limit, limit));
}

}  // namespace

float DiagramScale(std::int16_t kind, std::int16_t item, float axial, float shear, float moment,
                   float torsion, float stress, float deflection)
{
    if (kind < 1 || kind > 6) {
        return 0;
    }
    const float scales[6] = {deflection, axial, torsion, shear, moment, stress};
    const int factor = PlotFactorIndex(kind, item);
    return factor < 0 ? 0 : scales[factor];
}

LineDiagrams::LineDiagrams(ResultPlot& plot) : plot_(plot), axes_(std::make_unique<DeformedAxesFile>()) {}

LineDiagrams::~LineDiagrams() = default;

// ---- the deformed-axes file ---------------------------------------------------------------

bool LineDiagrams::OpenDeformedAxesFile(std::int16_t resultCase)
{
    shell::Session& s = plot_.s;
    bool open = false;
    try {
        open = axes_->Open(s.store.ModelPath, resultCase, plot_.g.results.PlotOnDeformedGeom == 1);
    } catch (const std::exception&) {
        // An axes file that cannot be opened leaves the axes to be computed.
        axes_->Close();
        open = false;
    }
    s.DeformedAxesOpen = open ? 1 : 0;
    return open;
}

void LineDiagrams::CloseResultFiles()
{
    axes_->Close();
    plot_.s.DeformedAxesOpen = 0;
}

// ---- ends and axes ------------------------------------------------------------------------

StationValues& LineDiagrams::Stations()
{
    ResultsFile& file = plot_.r.Active(plot_.s);
    if (!stations_ || stationsFile_ != &file) {
        stations_ = std::make_unique<StationValues>(plot_.s.store, file);
        stationsFile_ = &file;
    }
    return *stations_;
}

float LineDiagrams::ElementLength(std::int16_t e)
{
    const ResultsFile& file = plot_.r.Active(plot_.s);
    if (file.HasHeader()) {
        return Stations().Length(e);
    }
    const model::ModelStore& st = plot_.s.store;
    const float l = st.ElemLength.InRange(e) ? st.ElemLength[e] : 0.0f;
    return std::isfinite(l) ? l : 0.0f;
}

bool LineDiagrams::ElementEndsAndAxes(std::int16_t e, std::int32_t ignoreRotation, float& length)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    if (!st.ElemNode1.InRange(e)) {
        return false;
    }
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return false;
    }
    const bool deformed = g.results.PlotOnDeformedGeom == 1;

    // 1. End points.
    model::ElemOffsetRecord off;
    if (!deformed && st.ElemOffsetCode.InRange(e) && st.ElemOffsetCode[e] != 0) {
        try {
            // The same two steps as the rendered sections take: the record,
            // then its components turned global.
            off = model::AccessElemOffsets(st, 0, e);
            model::AxisWork work;
            model::ElemOffsetGeometry(st, work, 1, e, off);
            DiagramOffsets = off;
        } catch (const std::exception&) {
            off = {};  // an offset record that cannot be read: the ends are the nodes
        }
    }
    DiagramEnds = {st.NodeX[n1] + off.End1DX, st.NodeY[n1] + off.End1DY, st.NodeZ[n1] + off.End1DZ,
                   st.NodeX[n2] + off.End2DX, st.NodeY[n2] + off.End2DY, st.NodeZ[n2] + off.End2DZ};
    if (deformed) {
        // The diagram stands on the deflected element, drawn first.
        if (!quiet_) {
            plot_.Shapes().DrawBeamDeflection(e, 1);
        }
        const float scale = g.results.DeflectionScale;
        for (int end = 0; end < 2; ++end) {
            // A node beyond the file's block stands where it is.
            const std::array<float, 6> d = NodeDisplacement(end == 0 ? n1 : n2);
            const int n = end == 0 ? n1 : n2;
            DiagramEnds[std::size_t(3 * end + 0)] = st.NodeX[n] + scale * d[0];
            DiagramEnds[std::size_t(3 * end + 1)] = st.NodeY[n] + scale * d[1];
            DiagramEnds[std::size_t(3 * end + 2)] = st.NodeZ[n] + scale * d[2];
        }
    }

    // 2. An element of no length has no axes and no diagram.
    const float elemLength = ElementLength(e);
    if (!(elemLength > 0)) {
        return false;
    }
    const float dx = DiagramEnds[3] - DiagramEnds[0];
    const float dy = DiagramEnds[4] - DiagramEnds[1];
    const float dz = DiagramEnds[5] - DiagramEnds[2];

    // 3. Axes of the deflected element from the file.
    if (deformed && s.DeformedAxesOpen == 1 && axes_->IsOpen() && st.BeamType[e] != 17) {
        if (const auto rec = axes_->Axes(e)) {
            const float chord = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (!(chord > 0) || !std::isfinite(chord)) {
                return false;
            }
            length = chord;
            for (int a = 1; a <= 3; ++a) {
                for (int b = 1; b <= 3; ++b) {
                    DirCosMatrix(a, b) = (*rec)[std::size_t(a - 1)][std::size_t(b - 1)];
                }
            }
            return true;
        }
    }

    // 4. Computed axes.
    float cx = dx / elemLength, cy = dy / elemLength, cz = dz / elemLength;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(cz)) {
        return false;
    }
    model::SnapDirCos(cx, cz);
    if (!deformed && st.ElemCosX.InRange(e)) {
        // The undeformed element's cosines are kept in the store; a deflected
        // one's are not the element's.
        st.ElemCosX[e] = cx;
        st.ElemCosY[e] = cy;
        st.ElemCosZ[e] = cz;
    }
    float theta = ignoreRotation == 1 ? 0.0f : st.PiValue * st.ElemRot[e] / 180;
    model::LineElementAxes(cx, cy, cz, theta, DirCosMatrix);
    length = elemLength;
    return true;
}

bool LineDiagrams::Project(float x, float y, float z)
{
    draw::Graphics& g = plot_.g;
    g.PointP1 = x;
    g.PointP2 = -z;
    g.PointP3 = y;
    if (!g.ProjectPoint()) {
        return false;
    }
    const double scale = double(g.View().ViewScale);
    const double px = double(g.ScreenX) * scale;
    const double py = -double(g.ScreenY) * scale;
    if (std::isnan(px) || std::isnan(py)) {
        return false;
    }
    PlotPointX = ClampPixel(px);
    PlotPointY = ClampPixel(py);
    return true;
}

// ---- force, moment and stress diagrams ------------------------------------------------------

void LineDiagrams::DrawForceDiagrams(std::int16_t e)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    ResultPlotState& p = s.plot;
    draw::ResultState& rs = g.results;
    if (g.DrawDC == nullptr || !st.ElemGeom.InRange(e)) {
        return;
    }
    if (rs.PlotMaxValue == 0 && !labels_.empty()) {
        // A plot met no value before this element, and its labels wait for
        // the end of the pass: the boxes are those of an earlier plot. (The
        // lines of a member of no value before it are kept.)
        ClearLabels();
    }
    gfx::Canvas& dc = *g.DrawDC;
    const views::ViewRecord& v = g.View();
    const std::int16_t kind = v.ViewPlotKind;
    const std::int16_t item = v.ViewPlotItem;
    const bool contour = item != 1 && rs.BeamStressContours == 1;
    if (st.ElemGeom[e] == -1 && item == 2) {
        return;
    }
    const float scale = DiagramScale(kind, item, p.AxialForceScale, p.ShearForceScale, p.MomentScale,
                                     p.TorsionScale, p.StressDiagramScale, rs.DeflectionScale);
    const bool twoAxes = kind == 2 || kind == 3;
    int firstAxis = 1, lastAxis = 1;
    if (twoAxes) {
        if (p.DiagramAxis == 0) {
            firstAxis = 2;
        } else if (p.DiagramAxis == 2) {
            firstAxis = lastAxis = 2;
        }
    }

    const ElementStations* worked = Worked(e, kind, item, std::max<int>(1, p.DiagramPoints));
    if (worked == nullptr) {
        return;  // no diagram, or a damaged record: nothing is drawn for this element
    }
    if (worked->notANumber) {
        // The station routines would draw such a value as 0: the element is
        // left out, and the caption names it.
        rs.NoteNotANumber(e);
        return;
    }
    const int n = worked->n;
    float length = 0;
    if (!ElementEndsAndAxes(e, 0, length)) {
        return;
    }

    auto track = [&](float value) {
        if (!std::isfinite(value)) {
            return;
        }
        if (value > rs.ContourMax) {
            rs.ContourMax = value;
        }
        if (value < rs.ContourMin) {
            rs.ContourMin = value;
        }
        if (std::fabs(value) > rs.PlotMaxValue) {
            rs.PlotMaxValue = std::fabs(value);
            rs.PlotMaxLabel = e;
        }
    };
    const shell::ColourScheme& cs = s.colours;
    const int contours = cs.ContourCount;
    const float* end1 = &DiagramEnds[0];
    const float* end2 = &DiagramEnds[3];
    const float seg = length / float(n);
    // The stations are placed along the element's length; a deflected
    // element's chord draws them in proportion.
    const float lengthOfValues = Stations().Length(e);
    const float stretch = lengthOfValues > 0 && length != lengthOfValues ? length / lengthOfValues : 1.0f;
    // Nothing else draws between the stations: a pen is selected only when
    // it changes, which spares the surface a state change per station.
    const shell::Pen* selected = nullptr;
    auto select = [&](const shell::Pen& pen) {
        if (selected != &pen) {
            g.SelectPen(pen);
            selected = &pen;
        }
    };
    // The lines of a labelled plot are noted: its labels keep clear of them.
    const bool noting = p.ShowMagnitudes == 1;
    auto lineTo = [&](std::int32_t x, std::int32_t y) {
        if (noting) {
            NoteLine(dc.CurrentPosition(), {x, y}, dc.Current().pen.width, e);
        }
        dc.LineTo(x, y);
    };
    // The member's ends on screen: its labels' path runs from one to the
    // other along the diagram.
    std::optional<gfx::Point> axisEnd1, axisEnd2;
    if (noting) {
        // The member's own line and its mid-element mark, drawn by the
        // element pass.
        gfx::Point a{}, b{};
        if (Project(end1[0], end1[1], end1[2])) {
            a = {PlotPointX, PlotPointY};
            if (Project(end2[0], end2[1], end2[2])) {
                b = {PlotPointX, PlotPointY};
                axisEnd1 = a;
                axisEnd2 = b;
                NoteLine(a, b, 1, e);
                const gfx::Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
                NoteLine({mid.x - 1, mid.y}, {mid.x + 1, mid.y}, 3, 0);
            }
        }
    }

    for (int a = firstAxis; a >= lastAxis; --a) {
        const bool minor = twoAxes && a == 2;
        // The pen of a point: by the sign of its ordinate for axial and
        // kind-5 diagrams, else by the pass.
        auto axisPen = [&](float py) -> const shell::Pen& {
            if (kind == 1 || kind == 5) {
                return py >= 0 ? cs.PenRed : cs.NegValuePen;
            }
            return a == 1 ? cs.PenRed : cs.NegValuePen;
        };
        bool drawn = Project(end1[0], end1[1], end1[2]);
        if (drawn) {
            dc.MoveTo(PlotPointX, PlotPointY);
        }
        // The values were worked out when the plot was first drawn: every
        // place counts for the extremes, and contour pieces (centred on the
        // even stations) and the even-stations-only drawing draw the even
        // ones alone.
        const std::vector<StationRow>& all = worked->pass[std::size_t(a - 1)];
        const bool evenOnly = contour || !BetweenStations;
        std::vector<const StationRow*> rows;
        rows.reserve(all.size());
        for (const StationRow& row : all) {
            if (evenOnly && !row.even) {
                if (BetweenStations && row.state == StationRow::kValue) {
                    track(row.value);
                }
                continue;
            }
            rows.push_back(&row);
        }
        const int stations = int(rows.size());
        std::array<float, 4> P{};  // 1..3: the local offset of the station
        float value = 0;
        std::vector<LabelStop> stops;
        for (int i = 1; i <= stations; ++i) {
            const StationRow& row = *rows[std::size_t(i - 1)];
            StationX = row.x * stretch;
            bool skip = false;
            if (row.state == StationRow::kValue) {
                track(row.value);
                const float ordinate = -row.value * scale;
                if (!std::isfinite(row.value) || !std::isfinite(ordinate)) {
                    skip = true;  // a damaged value is not drawn
                } else {
                    value = row.value;
                    P = {0, StationX, minor ? 0.0f : ordinate, minor ? ordinate : 0.0f};
                }
            }
            if (!skip) {
                const float py = P[2], pz = P[3];
                if (contour) {
                    // Along the axis, each piece centred on its station.
                    P[2] = 0;
                    P[3] = 0;
                    if (i == 1) {
                        P[1] += seg / 2;
                    }
                    if (i == n) {
                        P[1] += seg / 2;
                    }
                }
                float G[4] = {};
                for (int r = 1; r <= 3; ++r) {
                    G[r] = DirCosMatrix(1, r) * P[1] + DirCosMatrix(2, r) * P[2] + DirCosMatrix(3, r) * P[3];
                }
                P[2] = py;
                P[3] = pz;
                if (Project(end1[0] + G[1], end1[1] + G[2], end1[2] + G[3])) {
                    if (contour) {
                        select(cs.ColourPens[std::size_t(
                            ColourIndex(PenBand(value, p.ContourLevels, contours)))]);
                    } else {
                        select(axisPen(py));
                    }
                    if (drawn) {
                        lineTo(PlotPointX, PlotPointY);
                    } else {
                        dc.MoveTo(PlotPointX, PlotPointY);
                        drawn = true;
                    }
                    if (p.ShowMagnitudes == 1 && scale != 0 && !contour) {
                        // The label reads the station's own value: taken back
                        // from the ordinate, it would carry the rounding of
                        // the scale, and 5625 would read 5.62 at one size of
                        // the view and 5.63 at the next.
                        stops.push_back({PlotPointX, PlotPointY, value});
                    }
                }
            }
        }
        // The closing line back to the axis at end 2.
        if (Project(end2[0], end2[1], end2[2])) {
            select(axisPen(P[2]));
            if (drawn) {
                lineTo(PlotPointX, PlotPointY);
            }
        }
        if (contour && p.ShowMagnitudes == 1) {
            // The pieces are drawn at the even stations alone, but the labels
            // stand where the values are: at every station worked out, the
            // places of the extremes between the even ones included, so that
            // a member's label reads its true extreme as the caption does.
            for (const StationRow& row : all) {
                if ((!row.even && !BetweenStations) || row.state != StationRow::kValue ||
                    !std::isfinite(row.value)) {
                    continue;
                }
                const float x = row.x * stretch;
                if (Project(end1[0] + DirCosMatrix(1, 1) * x, end1[1] + DirCosMatrix(1, 2) * x,
                            end1[2] + DirCosMatrix(1, 3) * x)) {
                    stops.push_back({PlotPointX, PlotPointY, row.value});
                }
            }
        }
        DrawPassLabels(e, stops, contour ? std::nullopt : axisEnd1, contour ? std::nullopt : axisEnd2);
    }
}

void LineDiagrams::DrawPassLabels(std::int16_t element, const std::vector<LabelStop>& stops,
                                  std::optional<gfx::Point> end1, std::optional<gfx::Point> end2)
{
    if (stops.empty()) {
        return;
    }
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    const float divisor = s.store.view.LabelUnitDivisor;
    // The texts are written once for each value while the format and unit
    // stay: a large model repeats its figures member after member.
    if (texts_.format != g.LabelFormat || texts_.divisor != divisor) {
        texts_.format = g.LabelFormat;
        texts_.divisor = divisor;
        texts_.zero = common::FormatSingle(0.0f / divisor, g.LabelFormat);
        texts_.negativeZero = common::FormatSingle(-0.0f / divisor, g.LabelFormat);
        texts_.byValue.clear();
    }
    // Each label shows the significant digits of its value, as the caption does.
    auto text = [&](float shown) {
        const float value = shown / divisor;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if (const auto found = texts_.byValue.find(bits); found != texts_.byValue.end()) {
            return found->second;
        }
        if (texts_.byValue.size() >= 65536) {
            texts_.byValue.clear();
        }
        return texts_.byValue.emplace(bits, draw::CaptionNumber(value, g.LabelFormat)).first->second;
    };
    // A pass whose every value is nothing beside the quantity's largest in
    // the case (the minor axis of a plane frame) says nothing, and would
    // only cover the labels of the other pass; a small value of its own
    // (the beam of a portal in 0.004 MPa beside columns of 0.015 MPa) is
    // labelled.
    auto plain = [&](float shown) { return common::FormatSingle(shown / divisor, g.LabelFormat); };
    const std::string& zero = texts_.zero;
    const std::string& negativeZero = texts_.negativeZero;
    const views::ViewRecord& v = g.View();
    const float largest = plot_.ScannedMaximum(v.ViewPlotKind, v.ViewPlotItem);
    const bool allZero = std::all_of(stops.begin(), stops.end(), [&](const LabelStop& stop) {
        if (largest > 0 && std::fabs(stop.shown) > largest * 1E-4f) {
            return false;
        }
        if (stop.shown == 0) {
            return true;  // written as zero, whatever the format
        }
        const std::string t = plain(stop.shown);
        return t == zero || t == negativeZero || t == "-" + zero;
    });
    if (allZero) {
        return;
    }
    // The ends, and between them the largest value of each sign where it is
    // an extreme of the pass: a fixed-ended span's sagging moment as well as
    // a simple span's.
    std::vector<std::size_t> chosen = {0};
    const float hi = std::max(stops.front().shown, stops.back().shown);
    const float lo = std::min(stops.front().shown, stops.back().shown);
    std::size_t most = 0, least = 0;
    for (std::size_t k = 1; k + 1 < stops.size(); ++k) {
        if (most == 0 || stops[k].shown > stops[most].shown) {
            most = k;
        }
        if (least == 0 || stops[k].shown < stops[least].shown) {
            least = k;
        }
    }
    if (most > 0 && stops[most].shown > 0 && stops[most].shown > hi) {
        chosen.push_back(most);
    }
    if (least > 0 && stops[least].shown < 0 && stops[least].shown < lo) {
        chosen.push_back(least);
    }
    if (stops.size() > 1) {
        chosen.push_back(stops.size() - 1);
    }
    // Each waits for the end of the pass: the member's largest value comes
    // first, then its largest of the other sign, then its other labels.
    gfx::Canvas& dc = *g.DrawDC;
    std::size_t top = chosen.front(), bottom = chosen.front();
    for (const std::size_t k : chosen) {
        if (stops[k].shown > stops[top].shown) {
            top = k;
        }
        if (stops[k].shown < stops[bottom].shown) {
            bottom = k;
        }
    }
    // Rank 0 the member's largest value, 1 its largest of the other sign,
    // 2 the rest.
    const std::size_t first = std::fabs(stops[top].shown) >= std::fabs(stops[bottom].shown) ? top : bottom;
    // The pass's path: from end 1 on the member's line along the diagram's
    // points to end 2.
    const std::size_t pathFrom = paths_.size();
    if (end1) {
        paths_.push_back(*end1);
    }
    const std::size_t firstStop = paths_.size();
    for (const LabelStop& stop : stops) {
        paths_.push_back({stop.x, stop.y});
    }
    if (end2) {
        paths_.push_back(*end2);
    }
    const bool endOn = end1 && end2 && std::abs(end1->x - end2->x) <= 1 && std::abs(end1->y - end2->y) <= 1;
    for (const std::size_t k : chosen) {
        const LabelStop& stop = stops[k];
        const bool extreme = (k == top && stop.shown > 0) || (k == bottom && stop.shown < 0);
        const int rank = k == first ? 0 : extreme ? 1 : 2;
        pending_.push_back({stop.x, stop.y, text(stop.shown), element, rank, std::fabs(stop.shown),
                            stop.shown, RequestFont(dc.Current().font), std::uint32_t(pathFrom),
                            std::uint32_t(paths_.size()), std::uint32_t(firstStop + k), true, false, false,
                            std::nullopt, endOn});
    }
}

void LineDiagrams::QueueLabel(const std::string& text, std::int32_t owner, std::span<const gfx::Point> path,
                              std::size_t at, int rank, float value, bool must,
                              std::optional<shell::Colour> colour)
{
    if (plot_.g.DrawDC == nullptr || at >= path.size()) {
        return;
    }
    const std::size_t from = paths_.size();
    paths_.insert(paths_.end(), path.begin(), path.end());
    LabelRequest r;
    r.x = path[at].x;
    r.y = path[at].y;
    r.text = text;
    r.owner = owner;
    r.rank = rank;
    r.magnitude = std::fabs(value);
    r.value = value;
    r.font = RequestFont(plot_.g.DrawDC->Current().font);
    r.pathFrom = std::uint32_t(from);
    r.pathTo = std::uint32_t(paths_.size());
    r.at = std::uint32_t(from + at);
    r.plotValue = false;
    r.far = true;
    r.must = must;
    r.colour = colour;
    pending_.push_back(std::move(r));
}

std::uint16_t LineDiagrams::RequestFont(const gfx::Font& font)
{
    if (pending_.empty()) {
        requestFonts_.clear();  // no request waits on the fonts listed
    }
    const auto found = std::find(requestFonts_.begin(), requestFonts_.end(), font);
    if (found != requestFonts_.end()) {
        return std::uint16_t(found - requestFonts_.begin());
    }
    requestFonts_.push_back(font);
    return std::uint16_t(requestFonts_.size() - 1);
}

void LineDiagrams::ClearLabels()
{
    labels_.clear();
    placedAt_.clear();
    std::fill(placedBits_.begin(), placedBits_.end(), 0);
    extents_.clear();
    extentsCanvas_ = nullptr;
    symbols_.clear();
    besideSymbols_.clear();
    pending_.clear();
    paths_.clear();
    roomReady_ = false;
}

void LineDiagrams::KeepClear(const gfx::Rect& box)
{
    symbols_.push_back(box);
    if (roomReady_) {
        room_.Take(box);
    }
}

void LineDiagrams::EnsureRoom()
{
    if (roomReady_) {
        return;
    }
    draw::Graphics& g = plot_.g;
    const std::int32_t u = g.SymbolUnit;
    const std::int32_t ch = g.CharHeight;
    // The window in the plot's pixels (y downward here).
    const views::ViewRecord& v = g.View();
    const std::int32_t winLeft = v.PlotLeft, winRight = v.PlotRight;
    const std::int32_t winTop = -v.PlotTop, winBottom = -v.PlotBottom;
    // Within the clip of the pass too: a printed page draws the view inside
    // its own frame, clear of the title block.
    gfx::Rect area{winLeft, winTop, winRight, winBottom};
    if (area.Empty() && g.DrawDC != nullptr) {
        // No plot window set up: the surface itself.
        const gfx::Point o = g.DrawDC->Current().origin;
        const gfx::Size size = g.DrawDC->SurfaceSize();
        area = {o.x, o.y, o.x + size.cx, o.y + std::abs(size.cy)};
    }
    std::vector<gfx::Rect> hidden;
    if (g.DrawDC != nullptr && g.DrawDC->Current().clip.active) {
        const gfx::Canvas::State& state = g.DrawDC->Current();
        const gfx::Point o = state.origin;
        const gfx::Rect& c = state.clip.base;
        area = {std::max(area.left, c.left + o.x), std::max(area.top, c.top + o.y),
                std::min(area.right, c.right + o.x), std::min(area.bottom, c.bottom + o.y)};
        for (const gfx::Rect& r : state.clip.excluded) {
            hidden.push_back({r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y});
        }
    }
    room_.Reset(area, std::max(16, 2 * ch));
    room_.Reserve(ExpectedLines());
    pending_.reserve(std::size_t(std::max<std::int32_t>(0, plot_.s.store.ElementCount)) * 4);
    roomReady_ = true;
    for (const gfx::Rect& r : hidden) {
        room_.Take(r);
    }
    // Kept clear: the caption strip along the bottom (as many lines as the
    // caption may take) and the contour legend where it stands, as large as
    // it is drawn, with a border's margin (the triads' lines and letters are
    // kept clear below).
    room_.Take({winLeft, winBottom - (plot_.CaptionLineCount() + 1) * ch, winRight, winBottom});
    if (const gfx::Rect legend = g.ContourLegendArea(); !legend.Empty()) {
        const std::int32_t margin = std::max(2, u / 2);
        room_.Take(
            {legend.left - margin, legend.top - margin, legend.right + margin, legend.bottom + margin});
    }
    // A minus sign under a support, an arrow head or a triad's letter would
    // turn the value round.
    // A support is kept clear by its square and its arrow heads, so that a
    // label may stand between the heads, close to its point.
    std::vector<draw::Graphics::SymbolLine> heads;
    besideSymbols_.clear();
    const std::vector<gfx::Rect> boxes = g.SymbolBoxes(&heads, &besideSymbols_);
    for (const gfx::Rect& r : boxes) {
        room_.Take(r);
    }
    // After the supports' squares, the triads' lines and letters: each
    // triad, the boxes that touch, is one symbol to stand beside.
    std::vector<gfx::Rect> triads;
    for (std::size_t i = std::min(besideSymbols_.size(), boxes.size()); i < boxes.size(); ++i) {
        gfx::Rect joined = boxes[i];
        for (bool grew = true; grew;) {
            grew = false;
            for (auto t = triads.begin(); t != triads.end(); ++t) {
                if (t->left <= joined.right && joined.left <= t->right && t->top <= joined.bottom &&
                    joined.top <= t->bottom) {
                    joined = {std::min(joined.left, t->left), std::min(joined.top, t->top),
                              std::max(joined.right, t->right), std::max(joined.bottom, t->bottom)};
                    triads.erase(t);
                    grew = true;
                    break;
                }
            }
        }
        triads.push_back(joined);
    }
    besideSymbols_.insert(besideSymbols_.end(), triads.begin(), triads.end());

    for (const draw::Graphics::SymbolLine& l : heads) {
        room_.AddLine(l.a, l.b, l.width, 0);
    }
    for (const gfx::Rect& r : symbols_) {
        room_.Take(r);
    }
}

void LineDiagrams::NoteLine(gfx::Point from, gfx::Point to, int width, std::int32_t owner)
{
    EnsureRoom();
    room_.AddLine(from, to, width, owner);
}

bool LineDiagrams::PlaceLabel(std::int32_t x, std::int32_t y, const std::string& label, bool must,
                              std::optional<shell::Colour> colour)
{
    if (plot_.g.DrawDC == nullptr) {
        return false;
    }
    EnsureRoom();
    return PlaceNow(x, y, label, must, colour, 0, false, true);
}

void LineDiagrams::PlacePendingLabels()
{
    draw::Graphics& g = plot_.g;
    if (pending_.empty() || g.DrawDC == nullptr) {
        pending_.clear();
        paths_.clear();
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    EnsureRoom();
    room_.Freeze();
    // The two lists swap, and keep their room from plot to plot.
    std::vector<LabelRequest>& queue = placing_;
    queue.clear();
    queue.swap(pending_);
    std::vector<std::uint32_t> order(queue.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = std::uint32_t(i);
    }
    // The plot's own largest and smallest values (one of them the
    // caption's) go before every other label, and may go the whole length
    // of their member for a place.
    std::optional<std::size_t> most, least;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (!queue[i].plotValue) {
            continue;
        }
        if (!most || queue[i].value > queue[*most].value) {
            most = i;
        }
        if (!least || queue[i].value < queue[*least].value) {
            least = i;
        }
    }
    if (most && queue[*most].value > 0) {
        queue[*most].rank = -1;
    }
    if (least && queue[*least].value < 0) {
        queue[*least].rank = -1;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t i, std::uint32_t j) {
        const LabelRequest& a = queue[i];
        const LabelRequest& b = queue[j];
        return a.rank != b.rank ? a.rank < b.rank : a.magnitude > b.magnitude;
    });
    // The caption names the larger of the two in size (the largest when
    // they are as large).
    std::optional<std::size_t> named = most;
    if (least && (!most || -queue[*least].value > queue[*most].value)) {
        named = least;
    }
    bool namedPlaced = !named || queue[*named].rank >= 0;
    const gfx::Font before = dc.Current().font;
    for (const std::uint32_t i : order) {
        const LabelRequest& r = queue[i];
        if (const gfx::Font& font = requestFonts_[r.font]; !(dc.Current().font == font)) {
            dc.SetFont(font);
        }
        // A member's largest value with no room at its point takes the
        // nearest room along its member.
        bool placed = PlaceNow(r.x, r.y, r.text, r.must, r.colour, r.owner, true, r.far);
        if (!placed && r.rank <= 0) {
            placed = PlaceAlong(r, r.rank < 0, r.far);
        }
        // The plot's own largest and smallest are read wherever their
        // member is drawn: at a crowded joint they may stand up to four
        // lines out, still nearer their member than any other.
        if (!placed && r.rank < 0 && !r.far) {
            placed = PlaceAlong(r, true, true);
        }
        if (!placed && r.rank < 0) {
            placed = PlaceNearest(r);
        }
        // The caption's own figure is refused only where the window holds
        // no room for it at all (a member seen end-on says so instead); a
        // short member among others on one screen line may leave room only
        // for a box half as wide, the number over its unit.
        if (!placed && !namedPlaced && i == *named && !r.endOn) {
            placed = PlaceInOpenRoom(r) || PlaceNearest(r, true);
        }
        // (The same value beside another member that holds it reads as well.)
        namedPlaced = namedPlaced || (placed && r.text == queue[*named].text);
    }
    // A view with no room for the value its caption names says why: the
    // member holding it seen end-on, among the lines of the members it
    // stands in front of or behind, or the view too small.
    if (!namedPlaced) {
        const LabelRequest& r = queue[*named];
        dc.SetFont(requestFonts_[r.font]);
        WriteTooSmall(r.colour,
                      r.endOn ? std::vector<std::string>{"Max not labelled:",
                                                         "Elem " + std::to_string(r.owner) + " seen end-on"}
                              : std::vector<std::string>{"View too small", "to label Max"});
    }
    paths_.clear();
    if (!(dc.Current().font == before)) {
        dc.SetFont(before);
    }
}

namespace {

std::uint64_t PointKey(std::int32_t x, std::int32_t y)
{
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(y);
}

}  // namespace

bool LineDiagrams::PlacedNear(std::int32_t x, std::int32_t y, const std::string& text) const
{
    bool marked = false;
    for (const std::int32_t dy : {-1, 1}) {
        for (const std::int32_t dx : {-1, 1}) {
            const std::size_t bit = PlacedBit(x + dx, y + dy);
            marked = marked || (placedBits_[bit / 64] >> (bit % 64) & 1u) != 0;
        }
    }
    if (!marked) {
        return false;
    }
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const auto [from, to] = placedAt_.equal_range(PointKey(x + dx, y + dy));
            for (auto i = from; i != to; ++i) {
                if (labels_[i->second].text == text) {
                    return true;
                }
            }
        }
    }
    return false;
}

gfx::Size LineDiagrams::Extent(gfx::Canvas& dc, const std::string& text)
{
    if (extentsCanvas_ != &dc || !(extentsFont_ == dc.Current().font)) {
        extents_.clear();
        extentsCanvas_ = &dc;
        extentsFont_ = dc.Current().font;
    }
    if (const auto found = extents_.find(text); found != extents_.end()) {
        return found->second;
    }
    const gfx::Size size = dc.TextExtent(text);
    extents_.emplace(text, size);
    return size;
}

LineDiagrams::Placing LineDiagrams::PlacingOf(bool lines, bool far) const
{
    draw::Graphics& g = plot_.g;
    Placing p;
    p.lines = lines;
    p.u = std::max(1, g.SymbolUnit);
    p.ch = std::max(1, g.CharHeight);
    // Clear of the window's borders by a margin, and a space apart from
    // other labels so that two never read as one figure.
    p.margin = std::max(2, p.u / 2);
    p.gapX = std::max(3, p.ch / 2);
    p.gapY = 1;
    // A diagram's figure stands at most two lines out (a support's symbol
    // at its point is passed below), by finer steps, and only where no
    // other member's point stands nearer: farther out it stands in the
    // open, read as no member's or as another's. A label of a joint, a
    // vector, a unity ratio or a temperature (far) goes up to four lines
    // out, past a support or a triad at its point.
    const std::int32_t ch = p.ch;
    p.step = !far ? 2 * ch / 5 : ch;
    p.offsets =
        !far ? std::array<std::int32_t, kRings>{2,      2 + ch / 3,     2 + 2 * ch / 3,
                                                2 + ch, 2 + 3 * ch / 2, 2 + 2 * ch}
             : std::array<std::int32_t, kRings>{2, 2 + ch / 2, 2 + ch, 2 + 2 * ch, 2 + 3 * ch, 2 + 4 * ch};
    p.reachX = p.u + (kRings - 1) * std::max(p.u, p.step);
    p.reachY = p.offsets[kRings - 1];
    return p;
}

bool LineDiagrams::Fits(const Placing& p, gfx::Point at, gfx::Point anchor, std::int32_t owner) const
{
    const gfx::Rect& area = room_.Area();
    const gfx::Rect box{at.x, at.y, at.x + p.size.cx, at.y + p.size.cy};
    // The tests cheapest first: the borders, the lines (four look-ups), the
    // labels and boxes taken, the nearest member.
    if (box.left < area.left + p.margin || box.right > area.right - p.margin ||
        box.top < area.top + p.margin || box.bottom > area.bottom - p.margin) {
        return false;
    }
    if (p.lines && room_.CrossesLine(box, 1)) {
        return false;
    }
    if (!room_.Free(box, p.gapX, p.gapY)) {
        return false;
    }
    return !p.lines || (room_.NearestIs({(box.left + box.right) / 2, (box.top + box.bottom) / 2}, owner) &&
                        room_.NoNearerPoint(box, anchor, owner) && room_.NearestToBox(box, owner));
}

std::optional<gfx::Point> LineDiagrams::PlaceAround(const Placing& p, gfx::Point point,
                                                    std::int32_t owner) const
{
    // Beside the point: above right first (the usual place), below right,
    // above left, below left, then centred above and below, and level with
    // it on either side; then the same further out. A place that would
    // leave the window is not taken: a label moved in from an edge would
    // stand over the diagram instead of beside its point.
    const std::int32_t x = point.x, y = point.y, u = p.u;
    const gfx::Size size = p.size;
    constexpr std::size_t kAround = 12;
    std::array<gfx::Point, kAround> places;
    auto ring = [&](std::size_t k) {
        const std::int32_t d = p.offsets[k];
        const std::int32_t above = y - d - size.cy, below = y + d;
        const std::int32_t right = x + u + (k > 1 ? int(k - 1) * u : 0);
        const std::int32_t left = x - u - size.cx - (k > 1 ? int(k - 1) * u : 0);
        const gfx::Point around[kAround] = {{right, above},
                                            {right, below},
                                            {left, above},
                                            {left, below},
                                            {x - size.cx / 2, above},
                                            {x - size.cx / 2, below},
                                            {x + u + int(k) * p.step, y - size.cy / 2},
                                            {x - u - size.cx - int(k) * p.step, y - size.cy / 2},
                                            {x - size.cx / 4, above},
                                            {x - size.cx / 4, below},
                                            {x - 3 * size.cx / 4, above},
                                            {x - 3 * size.cx / 4, below}};
        std::copy(std::begin(around), std::end(around), places.begin());
    };
    // Amid the lines of a large model no place may be clear: the region
    // every place lies in (with the line test's margin) is looked at once.
    // Each ring's places stand no nearer the point than the ring before's,
    // or where they stood: the outer ring's bound them all.
    constexpr std::int32_t kWhole = 2 * LabelRoom::kBlock - 1;
    const bool blocks = p.lines && size.cx + 2 >= kWhole && size.cy + 2 >= kWhole;
    if (blocks) {
        const std::int32_t out = std::max((kRings - 2) * u, (kRings - 1) * p.step);
        const std::int32_t outY = p.offsets[kRings - 1];
        const gfx::Rect region{x - u - size.cx - out - 1, y - outY - size.cy - 1, x + u + out + size.cx + 1,
                               y + outY + size.cy + 1};
        if (!room_.HasClearBox(region, size.cx + 2, size.cy + 2)) {
            return std::nullopt;
        }
    }
    // Ring by ring, the same look at the region of its places alone.
    for (std::size_t k = 0; k < std::size_t(kRings); ++k) {
        if (blocks) {
            const std::int32_t d = p.offsets[k], out = k > 1 ? int(k - 1) * u : 0, level = int(k) * p.step;
            const gfx::Rect region{x - u - size.cx - std::max(out, level) - 1, y - d - size.cy - 1,
                                   x + u + std::max(out, level) + size.cx + 1, y + d + size.cy + 1};
            if (!room_.HasClearBox(region, size.cx + 2, size.cy + 2)) {
                continue;
            }
        }
        ring(k);
        for (const gfx::Point& at : places) {
            if (Fits(p, at, point, owner)) {
                return at;
            }
        }
    }
    return std::nullopt;
}

bool LineDiagrams::DrawLabelAt(const Placing& p, gfx::Point at, gfx::Point point, gfx::Point beside,
                               const std::string& label, std::optional<shell::Colour> colour, bool stacked)
{
    gfx::Canvas& dc = *plot_.g.DrawDC;
    const gfx::Rect box{at.x, at.y, at.x + p.size.cx, at.y + p.size.cy};
    dc.SetTextColour(draw::DeviceColour(colour.value_or(plot_.s.colours.LabelTextColour)));
    if (const std::size_t space = label.rfind(' '); stacked && space != std::string::npos) {
        const std::string number = label.substr(0, space), unit = label.substr(space + 1);
        const gfx::Size upper = Extent(dc, number), lower = Extent(dc, unit);
        dc.TextOut(at.x + (p.size.cx - upper.cx) / 2, at.y, number);
        dc.TextOut(at.x + (p.size.cx - lower.cx) / 2, at.y + upper.cy, unit);
    } else {
        dc.TextOut(at.x, at.y, label);
    }
    placedAt_.emplace(PointKey(point.x, point.y), labels_.size());
    const std::size_t bit = PlacedBit(point.x, point.y);
    placedBits_[bit / 64] |= std::uint64_t(1) << (bit % 64);
    labels_.push_back({box, beside, label});
    room_.Take(box);
    return true;
}

bool LineDiagrams::PlaceNow(std::int32_t x, std::int32_t y, const std::string& label, bool must,
                            std::optional<shell::Colour> colour, std::int32_t owner, bool lines, bool far)
{
    draw::Graphics& g = plot_.g;
    gfx::Canvas& dc = *g.DrawDC;
    // The same text at the same point (two elements meeting at a node with
    // the same value) is read once.
    if (PlacedNear(x, y, label)) {
        return true;
    }
    // Where none is free, a label that must be read is read where its text
    // stands already (the same largest value at another point).
    auto unplaced = [&] {
        return must && std::any_of(labels_.begin(), labels_.end(),
                                   [&](const PlacedLabel& l) { return l.text == label; });
    };
    Placing p = PlacingOf(lines, far);
    const gfx::Rect& area = room_.Area();
    // Every place stands within reachX across and reachY up or down of the
    // point: a point farther than that outside the window has none, and its
    // text is not measured.
    if (x + p.reachX < area.left + p.margin || x - p.reachX > area.right - p.margin ||
        y + p.reachY < area.top + p.margin || y - p.reachY > area.bottom - p.margin) {
        return unplaced();
    }
    p.size = Extent(dc, label);
    const gfx::Point point{x, y};
    if (const std::optional<gfx::Point> at = PlaceAround(p, point, owner)) {
        return DrawLabelAt(p, *at, point, point, label, colour);
    }
    // A point under a support's symbol or a triad is read beside the
    // symbol: just above or below it at the point's side, or level with the
    // point on either side of it. A place farther from the point than the
    // places around it reach (past a triad several lines tall with its
    // letters) is taken for a member's figure only beside the member's own
    // line: out in the open it reads as no member's.
    const std::int32_t u = p.u, ch = p.ch;
    const gfx::Size size = p.size;
    auto beside = [&](gfx::Point at) {
        const std::int32_t dx = std::max({at.x - x, 0, x - (at.x + size.cx)});
        const std::int32_t dy = std::max({at.y - y, 0, y - (at.y + size.cy)});
        return !p.lines || owner == 0 || (dx <= p.reachX && dy <= p.reachY) ||
               room_.CornerNear({at.x, at.y, at.x + size.cx, at.y + size.cy}, owner, p.reachY);
    };
    for (const gfx::Rect& symbol : besideSymbols_) {
        if (x < symbol.left || x >= symbol.right || y < symbol.top || y >= symbol.bottom) {
            continue;
        }
        for (const std::int32_t d : {2, 2 + ch / 2}) {
            const gfx::Point around[] = {{x + u, symbol.top - d - size.cy},
                                         {x + u, symbol.bottom + d},
                                         {x - u - size.cx, symbol.top - d - size.cy},
                                         {x - u - size.cx, symbol.bottom + d},
                                         {symbol.right + d + u, y - size.cy / 2},
                                         {symbol.left - d - u - size.cx, y - size.cy / 2}};
            for (const gfx::Point& at : around) {
                if (Fits(p, at, point, owner) && beside(at)) {
                    return DrawLabelAt(p, at, point, point, label, colour);
                }
            }
        }
    }
    return unplaced();
}

bool LineDiagrams::PlaceAlong(const LabelRequest& r, bool whole, bool far)
{
    if (r.pathTo - r.pathFrom < 2 || r.at < r.pathFrom || r.at >= r.pathTo) {
        return false;
    }
    gfx::Canvas& dc = *plot_.g.DrawDC;
    Placing p = PlacingOf(true, far);
    const gfx::Rect& area = room_.Area();
    const std::span<const gfx::Point> path(paths_.data() + r.pathFrom, r.pathTo - r.pathFrom);
    const std::size_t own = r.at - r.pathFrom;
    // The distance along the path of each of its points.
    std::vector<double>& along = along_;
    along.assign(path.size(), 0.0);
    for (std::size_t k = 1; k < path.size(); ++k) {
        along[k] =
            along[k - 1] + std::hypot(double(path[k].x) - path[k - 1].x, double(path[k].y) - path[k - 1].y);
    }
    const double total = along.back();
    // A label of the member's extreme goes at most half the member's length
    // from its point, so that it stays on the part of the member it tells
    // of; the plot's own largest and smallest may go the whole length.
    const double reach = whole ? total : total / 2;
    const double from = std::max(0.0, along[own] - reach), to = std::min(total, along[own] + reach);
    // The part of the path within reach, with the places' reach around it,
    // must hold some room in the window.
    gfx::Rect region{path[own].x, path[own].y, path[own].x, path[own].y};
    for (std::size_t k = 0; k < path.size(); ++k) {
        if (along[k] >= from - 1 && along[k] <= to + 1) {
            region = {std::min(region.left, path[k].x), std::min(region.top, path[k].y),
                      std::max(region.right, path[k].x), std::max(region.bottom, path[k].y)};
        }
    }
    region = {region.left - p.reachX, region.top - p.reachY, region.right + p.reachX,
              region.bottom + p.reachY};
    if (region.right < area.left || region.left > area.right || region.bottom < area.top ||
        region.top > area.bottom) {
        return false;
    }
    p.size = Extent(dc, r.text);
    constexpr std::int32_t kWhole = 2 * LabelRoom::kBlock - 1;
    if (p.size.cx + 2 >= kWhole && p.size.cy + 2 >= kWhole && !room_.HasClearSquare(region)) {
        return false;
    }
    // The point at distance s along the path.
    auto at = [&](double s) {
        const auto k = std::size_t(std::upper_bound(along.begin(), along.end(), s) - along.begin());
        const std::size_t b = std::clamp<std::size_t>(k, 1, path.size() - 1), a = b - 1;
        const double length = along[b] - along[a];
        const double t = length > 0 ? std::clamp((s - along[a]) / length, 0.0, 1.0) : 0.0;
        return gfx::Point{int(std::lround(path[a].x + t * (path[b].x - path[a].x))),
                          int(std::lround(path[a].y + t * (path[b].y - path[a].y)))};
    };
    // The member's own line runs from the path's first point to its last:
    // beside the diagram's point, or beside the point of the member's line
    // across from it (on the other side of the line from the diagram).
    const gfx::Point a = path.front(), b = path.back();
    auto onLine = [&](gfx::Point q) {
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        return gfx::Point{int(std::lround(a.x + t * dx)), int(std::lround(a.y + t * dy))};
    };
    auto inReach = [&](gfx::Point q) {
        return q.x >= area.left - p.reachX && q.x <= area.right + p.reachX && q.y >= area.top - p.reachY &&
               q.y <= area.bottom + p.reachY;
    };
    const gfx::Point point{r.x, r.y};
    auto tryAt = [&](gfx::Point q) -> std::optional<gfx::Point> {
        if (!inReach(q)) {
            return std::nullopt;
        }
        return PlaceAround(p, q, r.owner);
    };
    // The nearest places first: the member's line across from the point,
    // then a step of a third of a line each way.
    const gfx::Point across = onLine(point);
    if (std::abs(across.x - point.x) + std::abs(across.y - point.y) > 2) {
        if (const std::optional<gfx::Point> place = tryAt(across)) {
            return DrawLabelAt(p, *place, point, across, r.text, r.colour);
        }
    }
    const double step = std::max(3, p.ch / 3);
    for (double d = step; d <= reach + 0.5; d += step) {
        for (const double s : {along[own] - d, along[own] + d}) {
            if (s < from - 0.5 || s > to + 0.5) {
                continue;
            }
            const gfx::Point q = at(std::clamp(s, 0.0, total));
            if (const std::optional<gfx::Point> place = tryAt(q)) {
                return DrawLabelAt(p, *place, point, q, r.text, r.colour);
            }
            const gfx::Point line = onLine(q);
            if (std::abs(line.x - q.x) + std::abs(line.y - q.y) > 2) {
                if (const std::optional<gfx::Point> place = tryAt(line)) {
                    return DrawLabelAt(p, *place, point, line, r.text, r.colour);
                }
            }
        }
    }
    return false;
}

gfx::Size LineDiagrams::StackedExtent(gfx::Canvas& dc, const std::string& label)
{
    const std::size_t space = label.rfind(' ');
    if (space == std::string::npos) {
        return Extent(dc, label);
    }
    const gfx::Size upper = Extent(dc, label.substr(0, space)), lower = Extent(dc, label.substr(space + 1));
    return {std::max(upper.cx, lower.cx), upper.cy + lower.cy};
}

bool LineDiagrams::PlaceNearest(const LabelRequest& r, bool stacked)
{
    gfx::Canvas& dc = *plot_.g.DrawDC;
    Placing p = PlacingOf(true, true);
    const gfx::Rect& area = room_.Area();
    const gfx::Point point{r.x, r.y};
    if (stacked && r.text.rfind(' ') == std::string::npos) {
        return false;  // one word: no narrower box
    }
    p.size = stacked ? StackedExtent(dc, r.text) : Extent(dc, r.text);
    // Every box within the places' reach of the point, inside the window.
    const std::int32_t left = std::max(r.x - p.reachX - p.size.cx, area.left + p.margin);
    const std::int32_t right = std::min(r.x + p.reachX, area.right - p.margin - p.size.cx);
    const std::int32_t top = std::max(r.y - p.reachY - p.size.cy, area.top + p.margin);
    const std::int32_t bottom = std::min(r.y + p.reachY, area.bottom - p.margin - p.size.cy);
    if (right < left || bottom < top) {
        return false;
    }
    constexpr std::int32_t kWhole = 2 * LabelRoom::kBlock - 1;
    if (p.size.cx + 2 >= kWhole && p.size.cy + 2 >= kWhole &&
        !room_.HasClearBox({left - 1, top - 1, right + p.size.cx + 1, bottom + p.size.cy + 1}, p.size.cx + 2,
                           p.size.cy + 2)) {
        return false;
    }
    // The gap between the point and a box at `at` (squared), nearest first;
    // of boxes as near, the first met, row by row from the top.
    auto gap2 = [&](std::int32_t x, std::int32_t y) {
        const std::int64_t dx = std::max(
            {std::int64_t(x) - r.x, std::int64_t(0), std::int64_t(r.x) - (std::int64_t(x) + p.size.cx - 1)});
        const std::int64_t dy = std::max(
            {std::int64_t(y) - r.y, std::int64_t(0), std::int64_t(r.y) - (std::int64_t(y) + p.size.cy - 1)});
        return dx * dx + dy * dy;
    };
    std::optional<gfx::Point> best;
    std::int64_t nearest = 0;
    for (std::int32_t y = top; y <= bottom; ++y) {
        for (std::int32_t x = left; x <= right; ++x) {
            const std::int64_t d = gap2(x, y);
            if ((!best || d < nearest) && Fits(p, {x, y}, point, r.owner)) {
                best = gfx::Point{x, y};
                nearest = d;
            }
        }
    }
    return best && DrawLabelAt(p, *best, point, point, r.text, r.colour, stacked);
}

bool LineDiagrams::PlaceInOpenRoom(const LabelRequest& r)
{
    gfx::Canvas& dc = *plot_.g.DrawDC;
    Placing p = PlacingOf(true, true);
    const gfx::Rect& area = room_.Area();
    p.size = Extent(dc, r.text);
    const std::int32_t left = area.left + p.margin, right = area.right - p.margin - p.size.cx;
    const std::int32_t top = area.top + p.margin, bottom = area.bottom - p.margin - p.size.cy;
    // A point outside the window (the view zoomed or panned off it) has no
    // place in it that reads as its own.
    if (right < left || bottom < top || r.x < area.left || r.x >= area.right || r.y < area.top ||
        r.y >= area.bottom) {
        return false;
    }
    // Every box clear of the lines and the boxes taken, by its gap to the
    // point (squared); of boxes as near, the first met row by row. Boxes a
    // quarter line apart: open room is wide, and a page has many pixels.
    struct Open {
        std::int64_t gap2;
        gfx::Point at;
        std::uint32_t order;  // met row by row
    };
    std::vector<Open> open;
    const std::int32_t step = std::max(1, p.ch / 4);
    // Room for every box at once: a window of open room holds some hundred
    // thousand, and growing the list step by step copies it over and over.
    open.reserve(std::size_t((right - left) / step + 1) * std::size_t((bottom - top) / step + 1));
    for (std::int32_t y = top; y <= bottom; y += step) {
        for (std::int32_t x = left; x <= right; x += step) {
            const gfx::Rect box{x, y, x + p.size.cx, y + p.size.cy};
            if (room_.CrossesLine(box, 1) || !room_.Free(box, p.gapX, p.gapY)) {
                continue;
            }
            const std::int64_t dx = std::max({std::int64_t(x) - r.x, std::int64_t(0),
                                              std::int64_t(r.x) - (std::int64_t(x) + p.size.cx - 1)});
            const std::int64_t dy = std::max({std::int64_t(y) - r.y, std::int64_t(0),
                                              std::int64_t(r.y) - (std::int64_t(y) + p.size.cy - 1)});
            open.push_back({dx * dx + dy * dy, {x, y}, std::uint32_t(open.size())});
        }
    }
    if (open.empty()) {
        return false;
    }
    // The nearest that stands nearer its own member than any other (a
    // figure nearer another member reads as that one's), among the nearest
    // few thousand: each asked costs a look round it. Only those are put in
    // order.
    constexpr std::size_t kAsked = 4000;
    const std::size_t asked = std::min(open.size(), kAsked);
    const auto nearer = [](const Open& a, const Open& b) {
        return a.gap2 != b.gap2 ? a.gap2 < b.gap2 : a.order < b.order;
    };
    if (asked < open.size()) {
        std::nth_element(open.begin(), open.begin() + std::ptrdiff_t(asked), open.end(), nearer);
    }
    std::sort(open.begin(), open.begin() + std::ptrdiff_t(asked), nearer);
    const gfx::Point point{r.x, r.y};
    for (std::size_t k = 0; k < asked; ++k) {
        const gfx::Point at = open[k].at;
        if (room_.NearestIs({at.x + p.size.cx / 2, at.y + p.size.cy / 2}, r.owner)) {
            return DrawLabelAt(p, at, point, point, r.text, r.colour);
        }
    }
    return false;
}

void LineDiagrams::WriteTooSmall(std::optional<shell::Colour> colour, const std::vector<std::string>& parts)
{
    gfx::Canvas& dc = *plot_.g.DrawDC;
    Placing p = PlacingOf(true, true);
    const gfx::Rect& area = room_.Area();
    // On one line where the window is wide enough; else each part on a line
    // of its own, a part still too wide broken at its spaces: never cut at
    // the window's edge.
    const std::int32_t width = area.right - area.left - 2 * p.margin;
    std::string whole;
    for (const std::string& part : parts) {
        whole += (whole.empty() ? "" : " ") + part;
    }
    std::vector<std::string> lines;
    if (Extent(dc, whole).cx <= width) {
        lines.push_back(whole);
    } else {
        for (const std::string& part : parts) {
            const std::vector<std::string> broken = CaptionLines(dc, part, width);
            lines.insert(lines.end(), broken.begin(), broken.end());
        }
    }
    std::vector<std::int32_t> heights;
    for (const std::string& line : lines) {
        const gfx::Size e = Extent(dc, line);
        p.size.cx = std::max(p.size.cx, e.cx);
        p.size.cy += e.cy;
        heights.push_back(e.cy);
    }
    // The first room from the window's top left corner, row by row: clear
    // of the lines and of everything taken; else over lines, on a cleared
    // patch, but clear of the labels, the symbols, the legend and the
    // caption strip; else clear of the labels at least.
    const std::int32_t step = std::max(1, p.ch / 4);
    auto first = [&](auto clear) -> std::optional<gfx::Point> {
        for (std::int32_t y = area.top + p.margin; y + p.size.cy <= area.bottom - p.margin; y += step) {
            for (std::int32_t x = area.left + p.margin; x + p.size.cx <= area.right - p.margin; x += step) {
                if (clear(gfx::Rect{x, y, x + p.size.cx, y + p.size.cy})) {
                    return gfx::Point{x, y};
                }
            }
        }
        return std::nullopt;
    };
    std::optional<gfx::Point> at = first(
        [&](const gfx::Rect& box) { return !room_.CrossesLine(box, 1) && room_.Free(box, p.gapX, p.gapY); });
    const bool clear = at.has_value();
    if (!at) {
        at = first([&](const gfx::Rect& box) { return room_.Free(box, 1, 1); });
    }
    if (!at) {
        at = first([&](const gfx::Rect& box) {
            return std::none_of(labels_.begin(), labels_.end(),
                                [&](const PlacedLabel& l) { return Overlap(box, l.box); });
        });
    }
    if (!at) {
        at = gfx::Point{area.left + p.margin, area.top + p.margin};
    }
    const gfx::Rect box{at->x, at->y, at->x + p.size.cx, at->y + p.size.cy};
    if (!clear) {
        dc.FillRect(box, gfx::Brush::Solid(draw::DeviceColour(plot_.s.colours.BackColour)));
    }
    dc.SetTextColour(draw::DeviceColour(colour.value_or(plot_.s.colours.LabelTextColour)));
    std::int32_t y = at->y;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        dc.TextOut(at->x, y, lines[k]);
        y += heights[k];
    }
    room_.Take(box);
}

void LineDiagrams::ForEachDiagramStation(std::int16_t kind, std::int16_t item, int segments, bool asDrawn,
                                         const std::function<void(const DiagramStation&)>& visit)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    const ResultPlotState& p = s.plot;
    const bool twoAxes = kind == 2 || kind == 3;
    int firstAxis = twoAxes ? 2 : 1, lastAxis = 1;
    if (twoAxes && asDrawn) {
        firstAxis = p.DiagramAxis == 1 ? 1 : 2;
        lastAxis = p.DiagramAxis == 2 ? 2 : 1;
    }
    // Contour pieces lie along the axis: they have no ordinate.
    const bool flat = asDrawn && item != 1 && g.results.BeamStressContours == 1;
    const std::int16_t active = s.viewShared.ActEGroup[0];
    struct Quiet {
        bool& flag;
        ~Quiet() { flag = false; }
    } quiet{quiet_ = true};
    BeginPass();
    for (int e = 1; e <= st.ElementCount; ++e) {
        if (!st.ElemType.InRange(e) || st.ElemType[e] > 29 || st.ElemNode1[e] == st.ElemNode2[e]) {
            continue;
        }
        // As the element pass draws them: displayed, and not greyed out as
        // outside the active group.
        const bool inGroup = active == 0 || (st.ElemGroup[e] == active && active > 0);
        if (asDrawn && (st.ElemVisible[e] == 0 || !inGroup)) {
            continue;
        }
        const std::int16_t element = std::int16_t(e);
        if (st.ElemGeom[e] == -1 && item == 2) {
            continue;
        }
        const ElementStations* worked = Worked(element, kind, item, std::max(1, segments));
        if (worked == nullptr || worked->notANumber) {
            continue;
        }
        float length = 0;
        if (!ElementEndsAndAxes(element, 0, length)) {
            continue;
        }
        const float lengthOfValues = Stations().Length(element);
        const float stretch = lengthOfValues > 0 && length != lengthOfValues ? length / lengthOfValues : 1.0f;
        for (int a = firstAxis; a >= lastAxis; --a) {
            const int row = twoAxes && a == 2 ? 3 : 2;  // local z for the minor pass, else local y
            for (const StationRow& at : worked->pass[std::size_t(a - 1)]) {
                if ((flat && !at.even) || at.state != StationRow::kValue || !std::isfinite(at.value)) {
                    continue;
                }
                const float x = at.x * stretch;
                DiagramStation station;
                for (int r = 1; r <= 3; ++r) {
                    const std::size_t k = std::size_t(r - 1);
                    station.Base[k] = DiagramEnds[k] + DirCosMatrix(1, r) * x;
                    station.PerScale[k] = flat ? 0.0f : -at.value * DirCosMatrix(row, r);
                }
                visit(station);
            }
        }
    }
}

// ---- the stations worked out once --------------------------------------------------------------

namespace {

// A fingerprint of what the station values read besides the results file:
// the elements' sections, tapers, types and ends, the sections' properties,
// the element table, the fittings' records and the plot's stress divisors. The label unit, which
// changes with the plot drawn, counts for the one plot it scales alone
// (strains of the element table, in per cent), in that plot's key.
class Fingerprint {
public:
    template <class T>
    void Add(const T* data, std::size_t n)
    {
        // Eight bytes a step: the whole model is hashed at every pass.
        const auto* b = reinterpret_cast<const unsigned char*>(data);
        const std::size_t bytes = n * sizeof(T);
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, b + i, 8);
            h_ = (h_ ^ word) * 0x100000001B3ull;
            h_ ^= h_ >> 29;
        }
        for (; i < bytes; ++i) {
            h_ = (h_ ^ b[i]) * 0x100000001B3ull;
        }
    }
    template <class T>
    void Add(const common::Array1<T>& a, int last)
    {
        const int hi = std::min(a.Hi(), last);
        if (!a.Empty() && hi >= a.Lo()) {
            Add(&a[a.Lo()], std::size_t(hi - a.Lo() + 1));
        }
    }
    template <class T>
    void Add(const common::Array2<T>& a)
    {
        if (!a.Empty()) {
            Add(&a(a.Lo1(), a.Lo2()),
                std::size_t(a.Hi1() - a.Lo1() + 1) * std::size_t(a.Hi2() - a.Lo2() + 1));
        }
    }
    template <class T>
    void Add(const std::vector<T>& v)
    {
        Add(v.data(), v.size());
    }
    std::uint64_t Value() const { return h_; }

private:
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

std::uint64_t StationInputs(const model::ModelStore& st, const ResultPlotState& p,
                            const std::function<std::optional<model::PipeParamRecord>(std::int32_t)>& pipe)
{
    Fingerprint f;
    const int e = st.ElementCount, g = st.GeomCount;
    f.Add(&e, 1);
    f.Add(&g, 1);
    f.Add(st.ElemGeom, e);
    f.Add(st.ElemTaper, e);
    f.Add(st.BeamType, e);
    f.Add(st.ElemType, e);
    f.Add(st.ElemNode1, e);
    f.Add(st.ElemNode2, e);
    f.Add(st.ElemHasPipeParams, e);
    for (const common::Array1<float>* a :
         {&st.GeomArea, &st.GeomIz, &st.GeomIy, &st.GeomShearAreaY, &st.GeomShearAreaZ,
          &st.GeomTorsionStressMod, &st.GeomOD, &st.GeomWall}) {
        f.Add(*a, g);
    }
    f.Add(st.GeomStressPtY);
    f.Add(st.GeomStressPtZ);
    f.Add(st.ETableValues);
    // The fittings' records (their end and stress intensification factors),
    // read as the stations read them: a factor edited in the file changes
    // the bending stresses as much as a section does.
    for (int k = 1; k <= e && pipe; ++k) {
        if (st.ElemHasPipeParams.At(k) > 0) {
            const std::optional<model::PipeParamRecord> r = pipe(k);
            const std::array<float, 3> read = {r ? float(r->End) : -1.0f, r ? r->SifIn : 0.0f,
                                               r ? r->SifOut : 0.0f};
            f.Add(&k, 1);
            f.Add(read.data(), read.size());
        }
    }
    for (const std::vector<float>* d : {&p.StressDivAxial, &p.StressDivFy, &p.StressDivFz, &p.StressDivMx,
                                        &p.StressDivMy, &p.StressDivMz}) {
        f.Add(*d);
    }
    return f.Value();
}

}  // namespace

std::size_t LineDiagrams::ExpectedLines() const
{
    // A member's axis, its diagram's pieces and ordinates.
    const std::size_t members = std::size_t(std::max<std::int32_t>(0, plot_.s.store.ElementCount));
    const std::size_t points = std::size_t(std::max<std::int16_t>(1, plot_.s.plot.DiagramPoints));
    return members * (2 * points + 8);
}

void LineDiagrams::BeginPass()
{
    const std::uint64_t now = StationInputs(plot_.s.store, plot_.s.plot, Stations().PipeParams);
    if (now != inputs_) {
        inputs_ = now;
        plots_.clear();
    }
    const views::ViewRecord& v = plot_.g.View();
    if (v.ViewPlotKind >= 1 && v.ViewPlotKind <= 6) {
        room_.Prepare({std::abs(v.PlotRight - v.PlotLeft), std::abs(v.PlotTop - v.PlotBottom)});
    }
}

void LineDiagrams::ForgetStations()
{
    plots_.clear();
    nodes_ = {};
}

std::array<float, 6> LineDiagrams::NodeDisplacement(std::int32_t node)
{
    const ResultsFile& file = plot_.r.Active(plot_.s);
    if (!nodes_.read || nodes_.file != &file || nodes_.generation != file.Generation()) {
        nodes_.file = &file;
        nodes_.generation = file.Generation();
        nodes_.read = true;
        try {
            nodes_.displacement = file.GetNodeDisplacements();
        } catch (const ResultsError&) {
            nodes_.displacement.clear();  // a block cut short: each node is read alone
        }
    }
    if (node >= 1 && std::size_t(node) < nodes_.displacement.size()) {
        return nodes_.displacement[std::size_t(node)];
    }
    try {
        return file.GetNodeDisplacement(node);
    } catch (const ResultsError&) {
        return {};
    }
}

const LineDiagrams::ElementStations* LineDiagrams::Worked(std::int16_t e, std::int16_t kind,
                                                          std::int16_t item, int segments)
{
    const ResultsFile& file = plot_.r.Active(plot_.s);
    const float percent = kind == 5 && item == 4 ? plot_.s.store.view.LabelUnitDivisor : 0.0f;
    const PlotKey key{&file, file.Generation(), kind, item, segments, percent};
    auto found =
        std::find_if(plots_.begin(), plots_.end(), [&](const PlotStations& ps) { return ps.key == key; });
    if (found == plots_.end()) {
        // A few plots are kept, so that views showing different plots, and
        // the fit of another plot's scale, do not undo each other's work.
        // The refit after a change of view visits every plot of the
        // automatic scales (eleven), and they are all kept.
        constexpr std::size_t kKept = 16;
        if (plots_.size() >= kKept) {
            plots_.pop_back();
        }
        plots_.push_front(PlotStations{key, {}});
        found = plots_.begin();
    } else if (found != plots_.begin()) {
        plots_.splice(plots_.begin(), plots_, found);
        found = plots_.begin();
    }
    std::vector<ElementStations>& elements = found->elements;
    if (e < 0) {
        return nullptr;
    }
    if (elements.size() <= std::size_t(e)) {
        elements.resize(std::size_t(std::max<int>(plot_.s.store.ElementCount, e)) + 1);
    }
    ElementStations& w = elements[std::size_t(e)];
    const model::ModelStore& st = plot_.s.store;
    const std::array<std::int32_t, 7> record = {
        st.ElemGeom.At(e),  st.ElemTaper.At(e), st.BeamType.At(e),         st.ElemType.At(e),
        st.ElemNode1.At(e), st.ElemNode2.At(e), st.ElemHasPipeParams.At(e)};
    if (!w.worked || w.record != record) {
        w = Work(e, kind, item, segments);
        ++worked_;
        w.worked = true;
        w.record = record;
    }
    return w.n < 1 ? nullptr : &w;
}

LineDiagrams::ElementStations LineDiagrams::Work(std::int16_t e, std::int16_t kind, std::int16_t item,
                                                 int segments)
{
    ElementStations w;
    StationValues& sv = Stations();
    const ResultPlotState& p = plot_.s.plot;
    try {
        w.n = sv.DiagramSetUp(p, e, kind, item, segments);
    } catch (const ResultsError&) {
        w.n = 0;  // a damaged record: no diagram
        return w;
    }
    if (w.n < 1) {
        return w;
    }
    if (kind != 5 && !ForcesAreNumbers(sv.Forces)) {
        w.notANumber = true;
        return w;
    }
    const auto noTracking = [](float) {};
    const int passes = kind == 2 || kind == 3 ? 2 : 1;
    for (int a = 1; a <= passes; ++a) {
        std::vector<float> places, even;
        try {
            even = sv.DiagramStationPlaces(p, e, kind, item, a, w.n, false);
            places = sv.DiagramStationPlaces(p, e, kind, item, a, w.n);
        } catch (const ResultsError&) {
            places = even;
        }
        std::vector<StationRow>& rows = w.pass[std::size_t(a - 1)];
        rows.reserve(places.size());
        const int stations = int(places.size());
        for (int i = 1; i <= stations; ++i) {
            StationRow row;
            row.x = places[std::size_t(i - 1)];
            row.even = std::binary_search(even.begin(), even.end(), row.x);
            sv.StationX = row.x;
            try {
                if (const std::optional<float> v =
                        sv.DiagramStationValue(p, e, kind, item, a, i, stations, noTracking)) {
                    row.value = *v;
                    row.state = StationRow::kValue;
                }
            } catch (const ResultsError&) {
                row.state = StationRow::kNone;
            }
            rows.push_back(row);
        }
    }
    return w;
}

// ---- element temperatures ------------------------------------------------------------------

void LineDiagrams::DrawElementTemperatures(std::int16_t e)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    if (g.DrawDC == nullptr || !st.ElemTemp.InRange(e)) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    float length = 0;
    if (!ElementEndsAndAxes(e, 1, length)) {
        return;
    }
    const float temperature = st.ElemTemp[e];
    const float h = s.plot.VectorScale * temperature;
    if (!std::isfinite(h)) {
        return;
    }
    const shell::ColourScheme& cs = s.colours;
    const shell::Pen& pen = h >= 0 ? cs.PenRed : cs.NegValuePen;
    const float bx = DiagramEnds[0], by = DiagramEnds[1], bz = DiagramEnds[2];
    bool drawn = Project(bx, by, bz);
    if (drawn) {
        dc.MoveTo(PlotPointX, PlotPointY);
    }
    // The degrees themselves, whatever the plot's value format.
    const std::string text = common::FormatSingle(temperature, "0.0 C");
    // Labelled, the rectangle's lines and the member's own line are noted,
    // and each end's label waits for the end of the pass, to stand beside
    // this member as a diagram's figure does.
    const bool labelled = s.plot.ShowMagnitudes == 1;
    std::array<gfx::Point, 4> path{};  // end 1 on the axis, the two corners, end 2 on the axis
    std::array<bool, 4> projected{};
    projected[0] = drawn;
    path[0] = {PlotPointX, PlotPointY};
    auto lineTo = [&](gfx::Point to) {
        if (labelled) {
            NoteLine(dc.CurrentPosition(), to, dc.Current().pen.width, e);
        }
        dc.LineTo(to.x, to.y);
    };
    for (int end = 1; end <= 2; ++end) {
        const float x = end == 1 ? 0.0f : length;
        const model::Vec3 r1 = DirCosMatrix.Row(1), r2 = DirCosMatrix.Row(2);
        if (!Project(bx + x * r1.X + h * r2.X, by + x * r1.Y + h * r2.Y, bz + x * r1.Z + h * r2.Z)) {
            drawn = false;
            continue;
        }
        path[std::size_t(end)] = {PlotPointX, PlotPointY};
        projected[std::size_t(end)] = true;
        g.SelectPen(pen);
        if (drawn) {
            lineTo({PlotPointX, PlotPointY});
        } else {
            dc.MoveTo(PlotPointX, PlotPointY);
            drawn = true;
        }
    }
    if (Project(DiagramEnds[3], DiagramEnds[4], DiagramEnds[5])) {
        path[3] = {PlotPointX, PlotPointY};
        projected[3] = true;
        if (drawn) {
            g.SelectPen(pen);
            lineTo(path[3]);
        }
    }
    if (!labelled || !std::all_of(projected.begin(), projected.end(), [](bool p) { return p; })) {
        return;
    }
    // The member's own line, drawn by the element pass.
    NoteLine(path[0], path[3], 1, e);
    for (const std::size_t end : {std::size_t(1), std::size_t(2)}) {
        QueueLabel(text, e, path, end, end == 1 ? 0 : 2, temperature, false, cs.TextColour);
    }
}

}  // namespace results
