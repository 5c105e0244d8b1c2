// Contours on plates, shells, membranes and solids: the nodal values of the
// plotted quantity (stresses of a shell surface, displacements, or plate
// forces with the Wood-Armer design moments), the range the redraw widens,
// and the two painters, contour lines and filled bands.
//
// The redraw hands every displayed finite element to DrawStressContours; in
// the range pass (ContourKeepRange 1) the element only widens the range. The
// filled painter cuts each drawing unit of the element (the element, four
// triangles round its centre, or the solid faces towards the viewer) into
// the parts between consecutive levels, so that the bands of an element
// cover it exactly whatever its node values; values are taken to vary
// linearly along the edges, and an edge whose end values differ by no more
// than ContourTolerance carries no band boundary inside it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/results/results_file.h"
#include "gfx/canvas.h"

namespace results {

class ResultPlot;

// The FE plot kinds: 20 + the index 0..10 of the "&FE-Plots" item.
inline constexpr std::int16_t kFirstContourKind = 20;
inline constexpr std::int16_t kLastContourKind = 30;

// The session operation that sets up the contour plot of FE-Plots item
// `index` 0..10: "FeContours(i)". The caption is the shell's, set before.
inline std::string FeContourOperation(int index)
{
    return "FeContours(" + std::to_string(index) + ")";
}
// The session operation of the "Stress Contour Plot Switch": it sets the beam
// stress contours from the switch's check mark and redraws the view.
inline constexpr const char* kStressContourSwitchOperation = "StressContourSwitch";

// What the nodal values of one element are formed from.
struct NodalValueInputs {
    int Kind = 20;                                 // plot kind 20..30
    int Family = 0;                                // ContourKind: 0 stresses, 1 displacements, 2 plate forces
    int Surface = 0;                               // ShellSurface: 0 top, 1 bottom, 2 mid
    int Type = 0;                                  // element type code
    int Nodes = 0;                                 // node count 1..10
    float Thickness = 0;                           // plate thickness t (GeomArea of the element's code)
    FeStresses Stresses;                           // the stress record (families 0 and 2)
    std::array<std::array<float, 6>, 11> Displ{};  // displacements of local nodes 1..n (family 1)
};

// The nodal values of one element into values[1..n]; plate forces name their
// caption ("Mx/L" .. "WA-My/L") in `caption`, which stays as it is otherwise.
// False when the element has no value to plot (displacement items 26 to 30,
// Wood-Armer moments of an element of more than 8 nodes): it is left out.
bool FormNodalValues(const NodalValueInputs& in, std::array<float, 12>& values, std::string& caption);

// Which of the inputs an element's values need: the stress record, the node
// displacements.
bool NeedsStresses(int family, int type);

class FeContours {
public:
    explicit FeContours(ResultPlot& plot);

    // The contour plot of one element: its nodal values into ContourNodeValues,
    // the range widened (strict comparisons; the element of the maximum in
    // PlotMaxLabel, of the minimum in PlotMaxValue), then, unless the redraw
    // only gathers the range, the filled bands or the contour lines. With
    // beginFlag 1 the element is drawn in a pass of its own.
    void DrawStressContours(std::int16_t e, std::int32_t beginFlag);
    // The iso-lines of element e from ContourNodeValues into the open pass,
    // on the undeformed geometry, level k in ContourPens(k).
    void DrawContourLines(std::int16_t e);
    // The filled bands of element e from ContourNodeValues into the open pass,
    // outlined with PenGrey. A fault (a node outside the node table) leaves the
    // element unpainted and is told once per pass, naming the first element.
    void FillElementContours(std::int16_t e);

    // The "&FE-Plots" item's set-up after the shell has chosen the case and
    // the caption: the results file reopened, plot kind 20 + index, the legend
    // view, and for a plot on the whole view the range pass and the levels.
    void SetUpPlot(int index);
    // The "Stress Contour Plot Switch" after its check mark changed.
    void StressContourSwitch();

private:
    struct Vertex {
        float X = 0, Y = 0, Z = 0, V = 0;
    };
    // One drawing unit: a closed chain of up to 8 vertices.
    struct Unit {
        int Count = 0;
        std::array<Vertex, 8> Corner{};
    };
    // The bands of one drawing unit (split round its centre when a level
    // meets its outline more than twice).
    void FillUnit(const Unit& u);
    void FillTriangleOrPolygon(const Unit& u);
    // Projects, orders by angle about the device centre and fills one band.
    void FillBand(const std::vector<Vertex>& points, int band);
    // A pass is open and e is an element.
    bool CanPaint(std::int16_t e) const;
    // Node k (1..n) of e at its drawn place: displaced on the deformed geometry.
    Vertex NodeAt(std::int16_t e, int k, bool deformed);

    // The nodal values of element e of the plot as formed from the case's
    // records (formed: false when the element has none), worked out the
    // first time the element is drawn or ranged and kept for the results
    // file's generation, the plot kind, quantity and surface; every later
    // redraw only draws them. An element given other nodes, another type or
    // thickness is formed anew.
    struct NodalEntry {
        bool worked = false, formed = false;
        std::array<std::int32_t, 13> record{};
        std::array<float, 12> values{};
        std::string caption;
    };
    const NodalEntry& Nodal(std::int16_t e, const NodalValueInputs& in);

    ResultPlot& plot_;
    struct NodalKey {
        const void* file = nullptr;
        std::uint64_t generation = 0;
        int kind = 0, family = 0, surface = 0;
        bool operator==(const NodalKey&) const = default;
    };
    NodalKey nodalKey_;
    std::vector<NodalEntry> nodal_;   // by element label
    int bands_ = 1;                   // contours of the filled plot, 1..10
    float tolerance_ = 0;             // flat edges
    std::array<float, 12> levels_{};  // L(0)..L(bands_)
    // Work lists reused from element to element.
    std::vector<Vertex> band_;
    std::vector<gfx::Point> device_, sorted_;
    std::vector<float> angle_;
    std::vector<int> index_;
};

}  // namespace results
