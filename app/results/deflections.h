// Displaced shapes of the model in a view: the static deflected shape of the
// view's result case (plot kind 8) and the vibration or buckling mode shapes
// of a modal case (plot kind 10), with the two drivers that walk the view's
// elements and the two element drawers they call (a line element as one
// straight line between its displaced ends with a square at each end, a
// finite element as its outline through its displaced nodes); and the export
// of the displaced node positions as definition lines.
//
// The modal results file of the view's mode plot is held here from the plot
// command until another mode plot replaces it, so that the faces filled and
// the sections rendered while a mode shape draws read the same mode.
//
// Positions are model units (Y vertical); a displacement is drawn as
// DeflectionScale model units per unit of displacement. Pixels are those of
// the open pass (Graphics::ProjectToPixel).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/results/line_diagrams.h"

namespace results {

class ResultPlot;
class ModalResultsFile;

// Translations X, Y, Z of a node at time step `step` of a time-history
// replay; zero for a node the history does not hold.
using StepDisplacements = std::function<std::array<float, 3>(std::int32_t node, std::int32_t step)>;

// The mode number typed in the mode selection box: the number at the start of
// the text (0 when there is none) rounded half to even; none when it is not
// within 1..modeCount (a number beyond the 32-bit range is not).
std::optional<std::int32_t> ModeFromText(const std::string& text, std::int32_t modeCount);

class DeflectedShapes {
public:
    explicit DeflectedShapes(ResultPlot& plot);
    ~DeflectedShapes();
    DeflectedShapes(const DeflectedShapes&) = delete;
    DeflectedShapes& operator=(const DeflectedShapes&) = delete;

    // Of the held modal file: N nodes per mode, K modes, and the eigenvalue
    // of the selected mode.
    std::int32_t ModeNodeCount = 0;
    std::int32_t ModeCount = 0;
    double ModeEigenvalue = 0;

    // The mode shape. flag 0: asks for the case and the mode ("Enter Case
    // Number", then the mode), sets the 5 % scale and draws in a pass of its
    // own (a whole redraw of the view while plots are redrawn, ResultsShown
    // above 0); Cancel in either box, a case typed as other than digits or one
    // without modal file change nothing but a zero DeflectionScale (which
    // becomes 1). Not 0: draws the stored case and mode into the caller's pass.
    // A damaged modal file is reported and nothing is drawn.
    void PlotDeflectedShape(std::int16_t flag);

    // The static deflected shape of the view's case: ownPass 1 in a pass of
    // its own, 0 into the caller's. Leaves the largest displacement met
    // (relative to DeflRefNode when set) in ScratchSingle and its node in
    // PlotMaxLabel, and the caption's value format.
    void DrawAnimationFrame(std::int32_t ownPass);

    // Line element `element` between its displaced end nodes: mode 1 static
    // displacements, any other the mode shape (about the statically deflected
    // position while PlotOnDeformedGeom is 1).
    void DrawBeamDeflection(std::int16_t element, std::int16_t mode);
    // The outline of finite element `element` through its displaced nodes:
    // mode 1 the mode shape, 2 the static displacements, 3 time step `step`
    // read through `steps` (drawn shrunk to 97 % about the element's centre).
    void DrawSolidDeflection(std::int16_t element, std::int16_t mode, std::int32_t step,
                             const StepDisplacements& steps = {});

    // Each node of the displaced shape as a station: its place (a mode shape
    // on the statically deflected place while PlotOnDeformedGeom is 1) and
    // its displacement per unit of DeflectionScale (a static one less the
    // reference node's), in global model components. modal: the mode shape
    // of the held file, else the static shape of the active view's case.
    // asDrawn: the nodes of the elements the shape draws; otherwise those of
    // every element. Nothing is drawn and no maximum is tracked.
    void ForEachShapeStation(bool modal, bool asDrawn,
                             const std::function<void(const DiagramStation&)>& visit);

    // The automatic scale of the held mode shape: its largest translation
    // 5 % of the drawing's width long, less where the shape would leave the
    // window; not a number for a shape that does not move.
    double AutomaticModeScale();

    // The six components of `node` in mode ModeNumber of the held file; zero
    // for a node beyond the file's N or without a file.
    std::array<float, 6> ModalDisplacement(std::int32_t node) const;
    bool HoldsModalFile() const { return modal_ != nullptr; }

    // Writes model path + ".UDGEOM" (one "N," line per defined node at its
    // displaced place, described in the node's own coordinate system) and,
    // for a mode shape, ".UINIDISP" (six "INIDISP" lines per node, the
    // unscaled mode). A static result is written at true scale. Each file is
    // written whole; a missing results or modal file, or a write that fails,
    // is reported and leaves no new file. Ends with a message saying what was
    // written; false when nothing was.
    bool WriteDisplacedGeometry();

private:
    // The modal file of `caseText`; nullptr after the message for a case that
    // is not digits, has no file or a damaged one.
    std::unique_ptr<ModalResultsFile> OpenModal(const std::string& caseText);
    // The description of the modal case in the processed-results index,
    // trimmed; empty when the index has none.
    std::string ModalCaseTitle(const std::string& caseText) const;
    // The element drivers of the mode shape (modal) and the static shape.
    void DrawElements(bool modal);
    // A node's static displacement less the reference node's, the largest
    // magnitude kept in ScratchSingle and its node in PlotMaxLabel.
    std::array<float, 3> Relative(std::int32_t node, std::array<float, 3> d);
    std::array<float, 6> StaticDisplacement(std::int32_t node) const;

    ResultPlot& plot_;
    std::unique_ptr<ModalResultsFile> modal_;
};

}  // namespace results
