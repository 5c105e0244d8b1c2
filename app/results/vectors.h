// Reaction and couple force vectors: straight lines, without heads, whose
// length is proportional to the value and whose colour gives its sign
// (ContourPens(1), blue, for a positive value; ContourPens(9), red, for any
// other), drawn at every restrained node (plot kind 12) and from the middle of
// every couple (plot kind 11); and the automatic vector scale that also
// serves the element temperature diagram.
//
// VectorComponent (1..8) chooses what is drawn: 1 to 6 one component (forces
// along X, Y, Z, moments about X, Y, Z; a couple's in its local axes), 7 the
// three forces, 8 the three moments. VectorScale is model length per unit of
// force or moment.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/model/store/element_axes.h"
#include "app/results/line_diagrams.h"

namespace results {

class ResultPlot;

// The components drawn for VectorComponent k (1..8).
std::vector<int> VectorComponents(std::int16_t k);

// The label pattern and divisor of vector values by the first component
// drawn: "0.00 kN" / "0.00 kNm" (S.I.), "0.00 kips" / "0.00 kip ft" (inch,
// divisor 1000 / 12000) with engineer's units, else "0.00E-00" and 1.
struct VectorLabelFormat {
    std::string Format;
    float Divisor = 1;
};
VectorLabelFormat VectorLabels(int firstComponent, bool engineersUnits, bool inchUnits);

// The plot kinds of the vectors.
inline constexpr std::int16_t kCoupleVectorKind = 11;
inline constexpr std::int16_t kReactionVectorKind = 12;

// The name of the session operation that sets up the vector plot of `kind`
// (11 or 12) for item `index` 0..7 of its sub-menu: "CoupleVectors(i)",
// "ReactionVectors(i)".
inline std::string VectorPlotOperation(std::int16_t kind, int index)
{
    return std::string(kind == kCoupleVectorKind ? "CoupleVectors(" : "ReactionVectors(") +
           std::to_string(index) + ")";
}

class ForceVectors {
public:
    explicit ForceVectors(ResultPlot& plot);

    // With "Auto-Scale" on: VectorScale such that the largest value of the
    // view's plot (and of the element temperatures while the temperature
    // diagram is on) is drawn 8 % of the drawing's width long; 1 when no
    // value is met or the results cannot be read. With it off, the scale
    // stays. True-scale deflections then take the entered scale.
    void ScaleForceVectors();
    // After a change of view: the automatic scale fitted again, with what the
    // palette's buttons did to it kept (the drawn scale keeps its ratio to
    // the automatic one).
    void RefitVectorScale();
    // The factor the vectors are drawn at over their automatic scale, as the
    // palette's buttons set it (1 as the scale was set); the scale itself
    // while none was set.
    float Factor() const;

    // The set-up of a vector plot of the active view's case once the case is
    // chosen: ContourOnDeformed 0, ResultsShown 2 unless the plot persists,
    // the case's results file reopened, plot kind `kind` (11 or 12) with
    // item 1, DialogMode 0, VectorComponent index + 1 and the automatic
    // scale. False, after a message naming the file, when the file cannot be
    // read; the plot is then as it was.
    bool SetUpPlot(std::int16_t kind, int index);

    // The vectors of restraint entry r at its node (Graphics::CurNode2),
    // and of couple c from the middle of its nodes (a couple to ground from
    // its node), into the open pass; the largest value drawn widens
    // PlotMaxValue with its node or couple in PlotMaxLabel.
    void DrawReactionVectors(std::int16_t r);
    void DrawCoupleForceVectors(std::int16_t c);

    // Each vector of the plot of `kind` (11 or 12) as a station: its base and
    // its offset per unit of VectorScale, in global model components; for
    // every couple or restraint entry, whether shown or not. asDrawn: a
    // vector that ends at its node in the view as it stands (DrawVectors) is
    // given from its node back to its tail, the way it is drawn.
    void ForEachVectorStation(std::int16_t kind, bool asDrawn,
                              const std::function<void(const DiagramStation&)>& visit);

private:
    // One vector: its base, its offset per unit of VectorScale (global), its
    // value and the node or couple it is labelled by.
    using VectorVisit = std::function<void(const model::Vec3& base, const model::Vec3& perScale, float value,
                                           std::int16_t label)>;
    // The vectors of restraint entry `index` at its node (kind 12) or of
    // couple `index` from the middle of its nodes (kind 11), of the components
    // drawn; false when the entry has none (a node or record beyond the
    // tables or the file).
    bool ForEachVector(std::int16_t kind, std::int16_t index, const VectorVisit& visit);
    void DrawVectors(std::int16_t kind, std::int16_t index);
    // Whether the vector `out` (from its node, per unit of scale) drawn at
    // `scale` would leave the window or run into the axis triad's corner,
    // where the other side has more room: it then ends at its node.
    bool EndsAtNode(const DiagramStation& out, float scale);
    // The label settings of the components drawn; their list.
    std::vector<int> Begin();
    // One vector from pixel p0 (model point base) along global g with value
    // w and a head at its tip, its label beside the tip, or beside the base
    // when the vector ends at its node (labelAtBase).
    void Vector(float bx, float by, float bz, float gx, float gy, float gz, float w, std::int16_t label,
                bool labelAtBase);

    ResultPlot& plot_;
    float automatic_ = 0;             // the last automatic scale, 0 when none was set
    std::array<float, 21> fitted_{};  // the view it was fitted to (ResultPlot::FitOfView)
};

}  // namespace results
