// The result plot state of the main program: the switches, scales, maxima,
// value formats and contour settings that the plot commands set and every
// result drawing reads. One object, owned by the session, lives for the run.
//
// Values that have a home elsewhere stay there and are not repeated here:
//   - the store's view state: ResultsShown, ContourFilled, LabelUnitDivisor,
//     ContourAutoScale, ResultEngUnits, CurResults, ETableNumber, AnimSign,
//     AutoPrintScrolling; the store's ETableValues and LoadDesc;
//   - the session: ContourOnDeformed, DeformedGeomActive, DeformedAxesOpen,
//     ToolPlotTemp, URPlotSource (entry 0), DeflRefNode, ModeNumber,
//     ScratchSingle, DialogFileName; ContourCount with the colour scheme;
//   - the drawing's result values: PlotOnDeformedGeom, DeflectionScale,
//     URContours, BeamStressContours, ContourKeepRange, ContourMax,
//     ContourMin, PlotMaxValue and PlotMaxLabel; and its LabelFormat (the
//     number pattern of value labels and of the caption's value).
//
// What carries over from one element, pass or case to the next:
//   - PlotMaxValue widens with every value drawn and is reset only at the start
//     of a redraw with results, with PlotMaxLabel (the item of the maximum, 0
//     while none is met); during contour plots it holds the element label of
//     ContourMin, not a value.
//   - ScratchSingle keeps the largest displacement of a deflected shape or the
//     frequency of a mode shape until the next such plot writes it.
//   - The end forces read for one element are corrected in place (pressure
//     end force added to the axial forces); a routine that reads them again
//     for the same element sees the corrected values until the next read.
//   - The scales and factors of the case first opened serve every case stepped
//     to afterwards; only a range scan renews them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace results {

struct ResultPlotState {
    // ---- selection and drawing switches -----------------------------------------
    std::int16_t PersistPlot = 0;           // 1: a plot command draws on picked elements only
    std::string PlotCaption;                // caption of the chosen item ("Axial Stress", "Sx-Direct")
    std::int16_t ModePlotKind = 0;          // 0 vibration modes, 1 buckling modes
    std::int16_t VectorComponent = 0;       // kinds 11, 12: 1..6 one component, 7 forces, 8 moments
    std::int16_t ShowMagnitudes = 0;        // 1 = value labels on diagrams and vectors
    std::int16_t DiagramAxis = 0;           // 0 both axes, 1 major, 2 minor
    std::int16_t DiagramPoints = 0;         // intervals per line element; 0 = chosen by the next scan
    std::int16_t TrueScaleDeflections = 0;  // 1 = the entered deflection factor is the scale itself

    // ---- scales (model length per unit of the plotted quantity) ----------------------
    // Automatic scales of the last range scan: 0 deflection, 1 axial force,
    // 2 torsion, 3 shear force, 4 moment, 5 stress; and the user's factors.
    std::array<float, 6> PlotScales{};
    std::array<float, 6> PlotScaleFactors{1, 1, 1, 1, 1, 1};
    // Effective scales (factor x automatic scale); the deflection scale is
    // the drawing's DeflectionScale.
    float AxialForceScale = 1, TorsionScale = 1, ShearForceScale = 1, MomentScale = 1;
    float StressDiagramScale = 1, VectorScale = 1;
    // "Shear = Axial" and "Torsion = Mom't": the shear scale follows the
    // axial force scale, the torsion scale the moment scale, until the
    // switch is cleared; every fitting of the scales keeps them following.
    std::int16_t ShearAsAxial = 0, TorsionAsMoment = 0;
    void FollowLinkedScales()
    {
        if (ShearAsAxial == 1) {
            ShearForceScale = AxialForceScale;
        }
        if (TorsionAsMoment == 1) {
            TorsionScale = MomentScale;
        }
    }

    // ---- maxima of the drawn plot -------------------------------------------------------
    std::int16_t PlotMaxCase = 0;  // case of the largest unity ratio

    // ---- element tables -----------------------------------------------------------------------
    std::int16_t ETableCase = 0;  // case handed to the element table loader

    // ---- stress divisors per geometric code 0..GeomCount ------------------------------------
    std::vector<float> StressDivAxial, StressDivFy, StressDivFz, StressDivMx, StressDivMy, StressDivMz;
    // Sizes the six divisor arrays 0..geomCount, all 0.
    void DimensionStressDivisors(int geomCount)
    {
        const std::size_t n = std::size_t(geomCount < 0 ? 0 : geomCount) + 1;
        for (std::vector<float>* a :
             {&StressDivAxial, &StressDivFy, &StressDivFz, &StressDivMx, &StressDivMy, &StressDivMz}) {
            a->assign(n, 0.0f);
        }
    }

    // ---- unity ratio plot values read by the caption ------------------------------------------
    std::int16_t URPlotButton = 0;  // button of the unity ratio dialog last used; 3 "Show Designed Ele."
    float URPlotLowerLimit = 0.001f, URPlotUpperLimit = 10;

    // ---- unity ratio settings and tables (the unity ratio dialog writes the settings) ----------
    std::int16_t DesignCodeType = 5;              // 3 stress ratios (.V), 5 members (.5), 6 joints (.6)
    std::array<std::int16_t, 2> URPlotOptions{};  // [0] "Show UR Value" (FE), [1] "Show Geo.Prop"
    float URDrawLowerLimit = 0.001f, URDrawUpperLimit = 10;  // line-element draw limits
    std::int16_t URLabelOption = 0;                          // 1 = ratio values on line elements
    std::int16_t URGroupNumber = 0;                          // group given to plotted elements; 0 none
    std::int16_t URLifeOption = 0;                           // 1 = value labels show the life 1/ratio
    std::int16_t URElemLabelOption = 0;                      // 1 = element labels and joint node labels
    std::string URSubCase;                                   // code tag of the SET sub-case mode, empty none
    std::string URFileName;      // picked ratio file whose tag is still to be taken
    std::string ResultCodeText;  // code tag in use with its point, empty untagged
    // Caption texts of the unity ratio plot: "Result Case  12" or "Results SET 5",
    // and the case title or the SET's description.
    std::string URCaseText, URCaseDescription;
    // Choices of the unity ratio dialog kept for the run: the ratio kind's index
    // (0 stress, 1 member, 2 joint), "Show Labels" and "Sub-Cases Only in SET".
    std::int16_t URRatioKind = 0, URShowLabels = 0, SubCasesOnly = 0;
    // Per element 0..ElementCount, sized afresh by each load: the largest ratio
    // (joint files: at end 1) with its case, and the joint ratio at end 2.
    std::vector<float> UnityRatio, UnityRatioEnd2;
    std::vector<std::int16_t> URCase, URCaseEnd2;

    // ---- contour settings and the one contour scale --------------------------------------------
    std::int16_t ContourKind = 0;           // 0 stress, 1 deflection, 2 shell force
    std::int16_t ShellSurface = 0;          // 0 top, 1 bottom, 2 mid
    std::int16_t ContourOffsetLimits = 0;   // not 0: levels shifted by one step beyond the limits
    std::int16_t ContourCentralInterp = 0;  // 1 = central interpolation of filled contours
    float LegendMin = 0, LegendMax = 0;     // range in use for the levels
    std::array<float, 21> ContourLevels{};  // L(0) .. L(ContourCount)
    float ContourTolerance = 0;             // end values closer than this give no crossing
    std::int16_t LegendView = 0;            // view whose plot set up the range, levels and legend
    // Plotted value of the FE contour element at its local nodes 1..10; the
    // painters put the element's mean after the last node.
    std::array<float, 12> ContourNodeValues{};

    // ---- caption line ---------------------------------------------------------------------------------
    std::string LastPlotCaption;  // the line drawn last, in whatever view

    // ---- time-history and scan animation settings (the time plot dialog sets them) -------------------
    // [0] time-history file number, or frames per pass of the result scan;
    // [1] time steps between frames, or passes of the scan; [2] first step in
    // per cent of the step count; [3] speed -100..100; [4] last step in per cent.
    std::array<std::int16_t, 5> TimePlotSettings{};
};

}  // namespace results
