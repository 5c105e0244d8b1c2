// The state of one view window: which labels, groups and property codes it
// shows, its display switches, angles, extents, scale, plot area, clip box,
// origin and result case. The main program keeps one record per view window,
// indexed by the view number; every drawing and picking routine reads the
// record of the active view. Beside the records stand the values that all
// views share (active groups, couple filters, the append switch).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace model {
class ModelStore;
}

namespace views {

struct ViewRecord {
    // Displayed label ranges: first, last, increment.
    std::int16_t ElemFrom = 0, ElemTo = 0, ElemStep = 0;
    std::int16_t NodeFrom = 0, NodeTo = 0, NodeStep = 0;
    std::int16_t CoupleFrom = 0, CoupleTo = 0, CoupleStep = 0;
    // 1 = the last label of the range was set below the count by the display dialog.
    std::uint8_t ElemRangeFixed = 0, NodeRangeFixed = 0, CoupleRangeFixed = 0;

    // Extents in projected units (right, left, top, bottom) and angles, radians.
    float ViewXMax = 0, ViewXMin = 0, ViewYMax = 0, ViewYMin = 0;
    float ViewAngleH = 0, ViewAngleV = 0;
    std::int16_t RotMatrixOn = 0;  // 1 = the rotate-model matrix is applied
    std::string ViewTitle;         // title of the saved view shown, at most 50 characters

    // Clip box in model coordinates, bounds inclusive; +-1E8 when none.
    float ClipXMin = 0, ClipXMax = 0, ClipYMin = 0, ClipYMax = 0, ClipZMin = 0, ClipZMax = 0;
    std::uint8_t ClipActive = 0;  // 1 = the clip box is in force

    std::int16_t ElementLabelKind = 0;  // element and couple labels drawn, 0 none
    std::int16_t NodeLabelOn = 0;       // 1 = node numbers drawn
    // Group filters: above 0 one group, 0 all, below 0 ungrouped only; nodes
    // -2 = by element association.
    std::int16_t ViewNodeGroup = 0, ViewElemGroup = 0;
    std::int16_t ViewGeomFilter = 0, ViewMatFilter = 0;  // property code filters, 0 = all

    float ViewScale = 0;                                         // pixels per projected unit
    std::int16_t ViewGroupSet = 0;                               // group set loaded for the view, -1 none
    float ViewOriginP1 = 0, ViewOriginP2 = 0, ViewOriginP3 = 0;  // added to the projection inputs

    // Display switches, 1 = shown.
    std::int16_t ElementDisplay = 0, NodeDisplay = 0, CoupleDisplay = 0, RestraintDisplay = 0;
    std::int16_t OrientTriadDisplay = 0, CsysTriadDisplay = 0, LocalRotationDisplay = 0;
    std::int16_t OffsetDisplay = 0, ReleaseDisplay = 0, PipeCoeffDisplay = 0;
    // Load display switches, 1 = shown (distributed loads: negative = as totals).
    std::int16_t NodalLoadDisplay = 0, PrescDispDisplay = 0, DistLoadDisplay = 0, PointLoadDisplay = 0,
                 ThermalLoadDisplay = 0;

    std::int16_t ViewResultCase = -1;  // result case shown, -1 none
    std::string ViewCaseTitle;         // text of the result case shown
    std::int16_t ViewPlotKind = 0;     // 0 geometry only, 1..4 diagrams, 8 deflections, 9 unity ratios,
                                       // 10 modes, 11 couple forces, 12 reactions, above 19 contours
    std::int16_t ViewPlotItem = 0;     // item within the plot kind
    // The results SET whose unity ratios the view shows ("5") and the SET's
    // description; empty while its unity ratios are of the view's case.
    std::string ViewResultsSet, ViewSetTitle;

    // Plot area in pixels, y upward (PlotTop above PlotBottom).
    std::int32_t PlotLeft = 0, PlotRight = 0, PlotBottom = 0, PlotTop = 0;

    // Byte (from 1) of the FE record position table in the results file of
    // the case shown, as the result reader last found it; kept for every view.
    std::int64_t ViewResultPos = 0;
};

// Values shared by every view.
struct SharedViewState {
    // [0] active element group, [1] active node group; 0 or below = none.
    std::array<std::int16_t, 2> ActEGroup{};
    std::int16_t AppendDisplay = 0;  // 1 = a display change adds to what is shown
    // Couple display filters: property code, reference element, coordinate system; 0 = all.
    std::int16_t CoupleStiffFilter = 0, CoupleRefFilter = 0, CoupleCsysFilter = 0;
    std::int16_t LabelsOff = 0;       // 1 = element labels are not drawn
    std::int16_t ShrinkElements = 0;  // 1 = solid and shell elements drawn shrunk
};

// The defaults of a view: the whole model's label ranges, extents -1..5 both
// ways, the iso angles, no clip box, no filters, every entity switch on but
// the local rotations, offsets, releases and pipe coefficients, every load
// switch on, no group set and no result case. Label switches, the origin,
// the plot kind and the range-fixed flags keep what they hold.
void IniView(ViewRecord& v, const model::ModelStore& store);

// View 0 after a model was read: the whole model's label ranges, no property,
// group or couple filters, no active groups.
void ResetView0(ViewRecord& v, SharedViewState& shared, const model::ModelStore& store);

}  // namespace views
