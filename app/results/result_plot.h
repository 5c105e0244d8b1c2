// Result graphics: the redraw's result hooks, the range scan of a case for
// the automatic plot scales, the caption line, and the one contour scale
// (levels, colour bands, range hand-over and legend) that every contour-
// coloured plot shares.
//
// The view redraw of the model drawing calls the result graphics through its
// hooks, in a fixed order: the results file of the view's case is reopened,
// the value format is set, every displayed line element, finite element,
// couple and restraint is handed to the painter of the plot kind, and the
// caption and legend end the picture. ResultPlot fills those hooks; the
// painters of the individual plots (diagrams, shapes, unity ratios, vectors,
// contours) are its Painters, empty until their drawing exists, so that the
// order and the switches hold from the start.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/session/result_plot_state.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace results {

// What a view holding fewer lines than its caption needs writes in its place.
inline constexpr const char* kCaptionTooSmall = "View too small for caption";

class ResultsState;
class DeflectedShapes;
class FeContours;
class ForceVectors;
class LineDiagrams;
class UnityRatios;
class PlotCommands;
class PlotMotion;
struct DiagramStation;

// The drawing routines of the individual plots, called in the redraw's order.
// Each draws into the open pass; an empty one draws nothing.
struct Painters {
    std::function<void(std::int16_t element)> DrawForceDiagrams;                      // kinds 1..6
    std::function<void(std::int16_t element)> DrawUnityRatioBands;                    // kind 9, contours on
    std::function<void(std::int16_t element)> DrawUnityRatioLimits;                   // kind 9, contours off
    std::function<void(std::int16_t element)> DrawElementTemperatures;                // temperature toggle
    std::function<void(std::int32_t flag)> DrawAnimationFrame;                        // kind 8
    std::function<void(std::int16_t flag)> PlotDeflectedShape;                        // kind 10
    std::function<void(std::int16_t couple)> DrawCoupleForceVectors;                  // kind 11
    std::function<void(std::int16_t entry)> DrawReactionVectors;                      // kind 12
    std::function<void(std::int16_t element, std::int16_t mode)> DrawStressContours;  // kinds 20..30
    std::function<void(std::int16_t element)> DrawJointUnityRatios;                   // kind 9
    // The contour settings dialog's UpdateScale: shows LegendMax and
    // LegendMin in its two limit boxes when the dialog is open.
    std::function<void()> UpdateContourDialog;
    // The line plot settings dialog shows the scale factors as they now are,
    // when it is open.
    std::function<void()> UpdateLineDialog;
};

// Everything the caption line is made of.
struct CaptionInputs {
    std::int16_t Kind = 0, Item = 0;
    std::array<float, 6> Factors{1, 1, 1, 1, 1, 1};  // PlotScaleFactors
    float VectorFactor = 1;  // the reaction and couple vectors' scale over their automatic one
    float PlotMaxValue = 0;
    std::int16_t PlotMaxLabel = 0, PlotMaxCase = 0;
    float ScratchSingle = 0;
    std::string LabelFormat = "0.00E-00";
    float LabelUnitDivisor = 1;
    std::int16_t DeflRefNode = 0, TrueScaleDeflections = 0, ModePlotKind = 0;
    std::int16_t ContourKind = 0, ShellSurface = 0;
    std::string PlotCaption;
    std::int16_t ResultEngUnits = 1, InchUnits = 0;
    float ContourMax = 0, ContourMin = 0;
    std::int16_t URPlotButton = 0;
    std::string DialogFileName, LoadDesc;
    float URPlotLowerLimit = 0, URPlotUpperLimit = 0;
    // ResultAve, ResultAS, ResultAS2, ResultAS3, ResultGSh, ResultCS.
    std::array<std::int16_t, 6> Trailer{0, -1, 0, 0, 0, -1};
    std::int16_t NotANumberLabel = 0;  // the element left out for a value that is not a number
    std::int16_t ETableNumber = 0;     // the element table column of item 5
};

// The caption line, and for contour plots the value format it chose.
struct Caption {
    std::string Text;
    bool SetsFormat = false;  // contour plots: the two values below replace the plot's
    std::string LabelFormat;
    float LabelUnitDivisor = 1;
};

// The factor of the line plot settings whose scale draws the plot of kind and
// item: an index of PlotScaleFactors and PlotScales (0 displacements, 1 axial
// force, 2 torsion, 3 shear force, 4 moments, 5 stress), or -1 for a plot
// drawn at none of them (mode shapes, vectors, unity ratios, contours). The
// one table that the drawing, the caption, the palette's scale buttons and
// the line plot settings go by: item 1 of kinds 1 to 4 the force, item 1 and
// items 3 to 5 of kind 5 and every deflected shape (kind 8) the
// displacements, item 2 of kinds 1 to 6 the stress.
int PlotFactorIndex(std::int16_t kind, std::int16_t item);

// The caption line of a plot. A number that cannot be formed (the period of
// a frequency of 0, a value that is not finite) is written "n/a"; so is the
// maximum of a contour plot that met no value (its range still reversed,
// ContourMin above ContourMax). The maximum of a diagram, deflected shape
// or vector plot that met no value above 0 (PlotMaxLabel 0) is 0 in the
// plot's format, and no item is named then.
// A plot that left out an element for a value that is not a number ends
// with "  Not a number in Elem N", once, naming the first such element.
Caption PlotCaptionText(const CaptionInputs& in);

// The caption `text` in lines that `dc` measures no wider than `width`: one
// line when it fits (or the width holds not three letters); else broken where its parts meet (two spaces or
// more), a part still too wide at its spaces, a word still too wide at its characters. The spaces at a break
// are left out; nothing else is.
std::vector<std::string> CaptionLines(gfx::Canvas& dc, const std::string& text, std::int32_t width);

// The contour levels L(0)..L(count) of the range min..max, and the tolerance
// (max - min) x 0.0001. With offset on and more than two contours the levels
// start one step below min and L(1), L(count - 1) are the limits; with two
// contours or fewer the offset is not applied. count is kept within 1..20.
void ComputeContourLevels(float legendMin, float legendMax, int count, bool offset,
                          std::array<float, 21>& levels, float& tolerance);

// The colour band 1..count of a value against levels L(0)..L(count): a
// filled band holds the values above L(i - 1) and not above L(i) (a value on
// a level takes the lower band); a pen takes the upper band at a level.
// Values below the range take band 1, above it band count.
int FilledBand(float value, const std::array<float, 21>& levels, int count);
int PenBand(float value, const std::array<float, 21>& levels, int count);
// A band as an index of the scheme's ten contour colours, pens and brushes.
inline int ColourIndex(int band)
{
    return band < 1 ? 1 : (band > 10 ? 10 : band);
}

class ResultPlot {
public:
    ResultPlot(shell::Session& s, draw::Graphics& g, ResultsState& r);
    ~ResultPlot();
    ResultPlot(const ResultPlot&) = delete;
    ResultPlot& operator=(const ResultPlot&) = delete;

    shell::Session& s;
    draw::Graphics& g;
    ResultsState& r;
    ResultPlotState& p;
    Painters painters;

    // The displaced shapes (with the modal file of the mode plot) and the
    // reaction and couple vectors.
    DeflectedShapes& Shapes() { return *shapes_; }
    ForceVectors& Vectors() { return *vectors_; }
    // The diagrams along line elements, with the deformed-axes file of the case.
    LineDiagrams& Diagrams() { return *diagrams_; }
    // The unity ratio tables' loader and their three plots.
    UnityRatios& Ratios() { return *ratios_; }
    // The plot commands' result side with the case stepping, and the model
    // in motion (animation, result scan, time histories).
    PlotCommands& Commands() { return *commands_; }
    PlotMotion& Motion() { return *motion_; }
    // The contours of finite elements.
    FeContours& Contours() { return *contours_; }

    // Fills the drawing's result hooks (the mode shape's displacements among
    // them), the painters of the displaced shapes and the vectors, and the
    // session's services OpenResultCase (the header read, then the range
    // scan), WriteDisplacedGeometry and ScaleForceVectors.
    void Wire();

    // Reads the header of resultCase into the active view and scans it. False,
    // after a message, when the case cannot be read; the view's results and
    // the scales are then as they were.
    bool OpenCase(std::int16_t resultCase);

    // The range scan of the active view's case: section divisors, maxima over
    // nodes and line elements, automatic scales, factors 1, the contour range
    // when "Auto-Scale" is on, and the default diagram points. False, after a
    // message naming the file, when the results file is gone or damaged;
    // what was set before the failure stays.
    bool ScanResultRanges();
    // The stress divisors of every section code (area, shear areas, torsion
    // modulus, the section moduli of the extreme fibres, signed) from the
    // sections as the store now holds them; 1E15 where a property is 0.
    void FormStressDivisors();

    // The caption line of the view's plot in the open pass, along the bottom
    // of the window; on as many lines as a narrow window needs.
    void DrawPlotCaption();
    // How many lines the caption of the plot of the open pass may take, its
    // figures not yet met (room for the widest figures it may name): the
    // value labels keep clear of them.
    std::int32_t CaptionLineCount();
    // Where the caption drawn last stands, in the logical pixels of its pass.
    const gfx::Rect& CaptionBox() const { return captionBox_; }
    // The plot of one element or couple with its caption, each in a drawing
    // pass of its own: the persistent plot of the chosen items.
    void PlotElementAlone(std::int16_t e);
    void PlotCoupleAlone(std::int16_t c);
    // The view's plot on element e, whatever its kind: the entry of the
    // element selection of a persistent plot.
    void DrawPlotOnElement(std::int16_t e);
    CaptionInputs CurrentCaptionInputs() const;

    // Contour scale: levels of the range in use; a range pass first when
    // rescan is 1. UpdateContourScale takes the range just found.
    void RefreshContourPlot(std::int16_t rescan);
    void UpdateContourScale();
    void ComputeLevels();
    // The legend: mode 1 into the view's legend box, other modes into the
    // open pass at (x, -y) in font size 8. The box is made as large as its
    // heading and texts need (never below its standard size).
    void DrawContourLegend(std::int32_t mode, float x, float y);
    // The size in pixels the legend's texts take in the box (heading, levels,
    // extremes, with their margins), measured on `dc` in its current font.
    // Where the legend is taller than `room` (0: no bound), its rows close
    // up: the colour bands are drawn thinner and label only the levels that
    // read apart, or the key of contour lines lists fewer levels, its top
    // and bottom levels always.
    gfx::Size ContourLegendExtent(gfx::Canvas& dc, std::int32_t room) const;
    // The legend text of a level or value.
    std::string LegendLabel(float value) const;
    // After a pass of the view's redraw: beam stresses drawn as contours with
    // "Auto-Scale" on take the range the pass met as their legend's, when it
    // is another; true then, and the pass is to be drawn again at the new
    // levels.
    bool TakeOwnContourRange();

    // Results file of the view's case, reopened by the redraw: false when the
    // view has no case, and when the file is gone, which the user is told
    // once (the plot is no longer shown) and after which the pass draws the
    // model without results.
    bool OpenCaseResults(std::int16_t resultCase);
    bool CaseResultsMissing() const { return missing_; }

    // The largest scale at which every point of the plot of kind and item
    // (diagrams with `segments` segments an element, deflected and mode
    // shapes, couple and reaction vectors) stays inside the active view's
    // plot area as it now stands (less a margin of two symbol units and the
    // caption strip); infinity when no point lies in the area. Points whose
    // base lies outside the area bound nothing.
    // Vectors may be drawn either way from their base and take the side with
    // more room, clear of the axis triad's corner.
    double ScaleInsideWindow(std::int16_t kind, std::int16_t item, int segments);
    // The largest scale at which one point of a plot (its base and offset per
    // unit of scale) stays inside that area; for a vector also out of the
    // axis triad's corner when a triad is shown and the base lies outside
    // it, and inside the window where its base lies within the margins.
    // Infinity for a point without offset or whose base lies outside.
    double StationRoom(const DiagramStation& d, bool vector);

    // Before a plot is drawn: when the active view was moved, turned, zoomed
    // or resized since the automatic scales were fitted (by the range scan or
    // by the last refit), whatever was shown meanwhile, every quantity's
    // automatic scale is fitted again to the window as it now stands, under
    // the factor the user set; vectors keep their ratio to the automatic
    // scale. With keep (Full, after fitting the view to the plot): under a
    // factor above 1 for the plot shown, the scales stay and count as fitted
    // to the view as it stands; at 1 or below they are fitted to the view as
    // it stands, so that the view reads as any refit of it would. Nothing with "Auto-Scale" off or no plot
    // shown (the persistent plot of chosen items counts as shown: each of its items refits before it is
    // drawn). Full with no plot shown only notes the fit it left, for no plot.
    void RefitPlotScales(bool keep = false);
    // The largest size of the quantity of plot kind and item that the last
    // range scan met over the case (the largest stress of any kind for the
    // stress items); 0 when it met none or no scan was made.
    float ScannedMaximum(std::int16_t kind, std::int16_t item) const;

    // What the automatic scales depend on of the active view: the view
    // number, its angles, extents, origin, scale, plot area, model rotation,
    // focal distance and perspective.
    using ViewFit = std::array<float, 21>;
    ViewFit FitOfView() const;

    // Makes the plot state the active view's own: each view keeps the scales
    // fitted to it, the maxima and segments of the scan they were fitted
    // from, the item's caption and the contour range, levels and legend its
    // own plot set up, whatever other views drew meanwhile; the user's
    // factors are the session's and apply to every view. A view that has
    // drawn no plot yet starts from the state as it stands, and is fitted
    // when drawn. Called whenever the active view may have changed, before
    // anything of the plot is read or set.
    void HoldViewPlot();
    // Forgets the plot state held for the view: a view added under that
    // number starts with nothing fitted to it.
    void ForgetViewPlot(std::int16_t view);
    // True when the active view stands as Full last left it and now shows
    // a plot other than the one Full fitted it for (or Full fitted it with no
    // plot shown).
    bool FitsAnotherPlot() const;

private:
    // Where a caption starts (x) and the lines it takes: at the plot's left
    // edge, or, in a window where the contour legend reaches down into the
    // caption's band, beside the legend so that neither covers the other.
    struct CaptionPlace {
        std::int32_t x = 0;
        std::vector<std::string> lines;
    };
    CaptionPlace PlaceCaption(gfx::Canvas& dc, const std::string& text);

    // The divisor and pattern of the legend's texts: the unit's, with the
    // digits the levels need to read apart; with exponent, in the exponent
    // form.
    struct LegendForm {
        float Divisor = 1;
        std::string Pattern;
        std::string Label(float value) const;
    };
    LegendForm LegendFormOf(bool exponent) const;
    // The form the legend box's texts take, measured on `dc`, and the size
    // the box needs: the levels go to the exponent form where their digits
    // would run past the box that the standard size and the heading give,
    // and it is shorter.
    // The rows of the levels: the height of a colour band (filled) or of a
    // line, and the levels labelled, top first (every level from the count
    // down to 0 when the legend stands at its full height).
    struct LegendLayout {
        LegendForm Form;
        gfx::Size Size;
        std::int32_t Step = 0;
        std::vector<int> Levels;
    };
    LegendLayout BoxLegendLayout(gfx::Canvas& dc, std::int32_t room) const;

    // The automatic scale of each factor's quantity (index order of
    // PlotScaleFactors) from the maxima of the last range scan, fitted to the
    // window; not a number where there is none.
    std::array<double, 6> AutomaticScales();
    // Every point of the plot of kind and item as a base and its offset per
    // unit of the plot's scale. asDrawn: as the plot stands (the displayed
    // elements, the passes of the axis setting), else the whole model.
    void ForEachPlotStation(std::int16_t kind, std::int16_t item, int segments, bool asDrawn,
                            const std::function<void(const DiagramStation&)>& visit);
    // The plot's points of the active view at its scale (Full).
    void ForEachPlotPoint(const std::function<void(float x, float y, float z)>& visit);

    ViewFit fitted_{};
    // The plot state of each view that is not the active one (HoldViewPlot),
    // and the view whose state the session's plot values now hold.
    struct ViewPlot {
        ViewFit fit{};
        std::array<float, 6> scales{}, maxima{};
        int segments = 10;
        std::string caption;
        float contourMax = 0, contourMin = 0, legendMin = 0, legendMax = 0, tolerance = 0;
        std::array<float, 21> levels{};
        std::int16_t legendView = -1;
    };
    std::map<std::int16_t, ViewPlot> viewPlots_;
    std::int16_t held_ = -1;
    // The scales Full kept under a factor above 1, by view, with the fit
    // they were kept for: drawn again while the view stands so. A new scan
    // forgets them.
    struct Kept {
        ViewFit fit{};
        std::array<float, 6> scales{};
    };
    std::map<std::int16_t, Kept> kept_;
    // The fit each view stood at when Full last left it, with the plot
    // (kind and item) it was fitted for.
    struct FullFit {
        ViewFit fit{};
        std::int16_t kind = 0, item = 0;
    };
    std::map<std::int16_t, FullFit> full_;
    // The view's projection while a fit visits its stations; none otherwise,
    // and then each station forms its own.
    std::optional<draw::PixelProjection> projection_;

    // The maxima of the last range scan (factor order) and its segments.
    std::array<float, 6> maxima_{};
    int segments_ = 10;
    bool missing_ = false;
    std::unique_ptr<DeflectedShapes> shapes_;
    std::unique_ptr<ForceVectors> vectors_;
    std::unique_ptr<LineDiagrams> diagrams_;
    gfx::Rect captionBox_;
    std::unique_ptr<UnityRatios> ratios_;
    std::unique_ptr<PlotCommands> commands_;
    std::unique_ptr<PlotMotion> motion_;
    std::unique_ptr<FeContours> contours_;
};

}  // namespace results
