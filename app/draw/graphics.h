// The graphics module of the main program: projection of model points into
// the active view, the drawing pass, the view commands with their redraw, the
// visibility of nodes, elements and couples, and the drawing of the model
// through the gfx::Canvas drawing interface.
//
// One Graphics object exists beside the session. It holds the module state
// the drawing routines share (projection coefficients, the last projected
// point, pixel registers, the surface drawn on and the symbol unit); the
// per-view state lives in the session's view records, the model in the store
// and the pens in the session's colour scheme. The main window reaches it only
// through the session's services (WireServices).
//
// Angles are radians in single precision, computed with the store's PiValue.
// Pixel positions are logical coordinates of the open drawing pass:
// (ScreenX x ViewScale, -(ScreenY x ViewScale)), each rounded to the nearest
// integer with halves to even.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "app/model/store/element_axes.h"
#include "app/session/colour_scheme.h"
#include "app/session/view_record.h"
#include "gfx/canvas.h"
#include "gfx/page_job.h"

namespace model {
class ModelStore;
}
namespace shell {
class Session;
}

namespace draw {

// A stored colour (red + 256 x green + 65536 x blue) as the drawing surfaces
// take it.
inline gfx::Colour DeviceColour(shell::Colour c)
{
    return gfx::Colour(std::uint32_t(c) & 0xFFFFFFu);
}

// A picture of a view window kept in memory: 32-bit ARGB pixels, row by row.
// An empty one stands for the live picture of the view.
struct ViewImage {
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    bool Empty() const { return Pixels.empty(); }
    bool operator==(const ViewImage&) const = default;
};

// The standard size of a view's contour legend box in pixels (1155 x 2805
// twips at 96 dots per inch), at the view's top left corner.
inline constexpr gfx::Size kContourLegendBox{77, 187};
// The top left corner of the box in the view (30 twips down).
inline constexpr gfx::Point kContourLegendCorner{0, 2};
// The size of the legend box of `content` in a view that holds `room` pixels
// below the box's corner: at least the standard size, never taller than the
// room (the legend's rows close up to fit it).
inline gfx::Size ContourLegendBoxSize(gfx::Size content, std::int32_t room)
{
    const std::int32_t height = std::max(kContourLegendBox.cy, content.cy);
    return {std::max(kContourLegendBox.cx, content.cx), room > 0 ? std::min(height, room) : height};
}

// The view windows as the drawing sees them.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The back buffer of view window `view`, the size of its client area;
    // nullptr when the view has no window. The pointer stays valid until the
    // window is resized or closed, and then the next view command asks again.
    virtual gfx::Canvas* ViewCanvas(int view) = 0;
    // The picture of view `view` changed: show it.
    virtual void ViewDrawn(int /*view*/) {}
    // Hides the contour legend box of view `view`.
    virtual void HideContourLegend(int /*view*/) {}
    // Makes the contour legend box of view `view` visible and gives its
    // surface; nullptr when the view has no legend box. The box takes its
    // standard size, kContourLegendBox.
    virtual gfx::Canvas* ContourLegendCanvas(int /*view*/) { return nullptr; }
    // The same, the box made `size` (pixels; ContourLegendBoxSize), so that a
    // heading or level wider than the standard box is read whole and a box in
    // a view shorter than the standard box stays inside it.
    virtual gfx::Canvas* FitContourLegend(int view, gfx::Size /*size*/) { return ContourLegendCanvas(view); }
    // The top left corner of the contour legend box of view `view` in the
    // view's pixels: where the user dropped it, or its standard corner. A box
    // that would run past the bottom of the view stands higher, inside it.
    virtual gfx::Point ContourLegendAt(int /*view*/) { return kContourLegendCorner; }
    // The rubber figures of a pick go to the overlay of view `view`, above
    // its picture; clearing the overlay shows the picture as it was.
    virtual gfx::Canvas* OverlayCanvas(int /*view*/) { return nullptr; }
    virtual void ClearOverlay(int /*view*/) {}
    // The picture of view `view` as it shows now (empty without a window),
    // and a picture to show in its place; an empty one shows the live
    // picture again.
    virtual ViewImage CaptureView(int /*view*/) { return {}; }
    virtual void ShowFrame(int /*view*/, const ViewImage& /*image*/) {}
};

// A host without windows (offscreen pictures, benchmarks): every view draws
// on one given surface.
class SurfaceHost : public ViewHost {
public:
    explicit SurfaceHost(gfx::Canvas* surface = nullptr) : canvas(surface) {}
    gfx::Canvas* ViewCanvas(int /*view*/) override { return canvas; }
    gfx::Canvas* canvas;
};

// Calls into subsystems that are not built yet: result access and result
// graphics, load display, the node creation dialog. Each may be empty; an
// empty call does nothing (a state query answers 0).
struct Hooks {
    // Result graphics.
    std::function<void()> DrawPlotCaption;
    // Result graphics, at the start of each pass over the view's elements:
    // the value labels placed by the pass before are forgotten.
    std::function<void()> BeginPlotLabels;
    // Result graphics, at the end of the pass over the view's elements (and
    // at the end of any drawing pass, for what a single element's redraw
    // left): the value labels that wait for every member of the plot to be
    // drawn are placed.
    std::function<void()> EndPlotLabels;
    std::function<void(std::int32_t mode, float x, float y)> DrawContourLegend;
    // Result graphics: the size in pixels the contour legend of the active
    // view's plot takes in its box, its texts measured on `measure` in the
    // box's font (the surface's default), its rows closed up to stand in
    // `room` pixels of height where it can (0: as tall as it needs).
    std::function<gfx::Size(gfx::Canvas& measure, std::int32_t room)> ContourLegendExtent;
    std::function<void(std::int16_t element)> DrawForceDiagrams;
    std::function<void(std::int16_t element)> DrawMemberUnityRatios;
    std::function<void(std::int16_t element)> DrawPipeUnityRatios;
    std::function<void(std::int16_t element)> DrawElementTemperatures;
    std::function<void(std::int32_t flag)> DrawAnimationFrame;
    std::function<void(std::int16_t flag)> PlotDeflectedShape;
    std::function<void(std::int16_t couple)> DrawCoupleForceVectors;
    // Reaction vectors of restraint record `entry` (its node in CurNode2).
    std::function<void(std::int16_t entry)> DrawReactionVectors;
    // Result access: the results file of a case held open while a plot is
    // drawn, and the displacement of a node read from it (Tx, Ty, Tz, Rx, Ry, Rz).
    std::function<void(std::int16_t resultCase)> OpenCaseResults;
    std::function<void()> CloseCaseResults;
    std::function<std::array<float, 6>(std::int32_t node)> GetNodeDisplacement;
    // The mode shape's displacement of a node (the same six components).
    std::function<std::array<float, 6>(std::int32_t node)> GetModalDisplacement;
    // Result plots of finite elements: joint unity ratios, stress contours.
    std::function<void(std::int16_t element)> DrawJointUnityRatios;
    std::function<void(std::int16_t element, std::int16_t mode)> DrawStressContours;
    // Load display: every load of the current case, into the open pass (0) or
    // in a pass of its own (1).
    std::function<void(std::int32_t flag)> DrawAllLoads;
    // Result graphics: the caption line of the active view's plot, as the
    // screen writes it, of the figures its last pass met; the printed page's
    // title block shows it.
    std::function<std::string()> PlotCaptionLine;
    // Result graphics: every model point the result plot of the active view
    // draws beyond the model (the diagrams' points at their scale), for the
    // fit of Full; nothing when no such plot is shown.
    std::function<void(const std::function<void(float x, float y, float z)>& visit)> ForEachPlotPoint;
    // Result graphics: the automatic scales fitted to the active view as it
    // now stands, when the view changed since they were last fitted (any
    // command, resize or recall that moves, turns or zooms it, whatever was
    // shown meanwhile). With keep true the scales stay as they are and are
    // taken as fitted to the view as it now stands (Full, which widened the
    // view to show the plot whole at its scale).
    std::function<void(bool keep)> RefitPlotScales;
    // Result graphics: true when the active view stands as Full last left
    // it, fitted then for another plot than the one it now shows; its
    // redraw then fits it as Full does for this plot, so that the plot
    // reads as it would had it been shown when Full (or Tile) fitted it.
    std::function<bool()> FitsAnotherPlot;
    // Result graphics: the plot state (scales, contour range and legend) of
    // the view that has just become the active one, as that view last left it.
    std::function<void()> HoldViewPlot;
    // Result graphics: forgets the plot state held for the view (a view
    // number made anew by Add View).
    std::function<void(std::int16_t view)> ForgetViewPlot;
    // Result graphics, after a pass of the redraw: true when the plot's
    // legend took the range the pass met, which is then drawn once more.
    std::function<bool()> TakeOwnContourRange;
    // Node creation dialog: 1 while it is open, its grid switch, and its
    // plane option (0 X, 1 Y, 2 Z plane) chosen by the plane views.
    std::function<std::int16_t()> AlignMode;
    std::function<std::int16_t()> GridOn;
    std::function<void(int option)> SelectAlignPlane;
};

// Result display values the drawing reads and writes; the result graphics own
// their meaning.
struct ResultState {
    std::int16_t PlotOnDeformedGeom = 0;  // 1 = diagrams on the deformed geometry
    float DeflectionScale = 1;            // scale of displayed displacements
    std::int16_t URContours = 0;          // 1 = unity ratios as contours
    std::int16_t BeamStressContours = 0;  // 1 = beam stress contours
    std::int16_t ContourKeepRange = 0;    // 1 while a redraw only gathers the contour range
    // The contour range met by the redraw; it starts reversed (max below
    // min), so a range that stays so met no value.
    float ContourMax = 0, ContourMin = 0;
    float PlotMaxValue = 0;
    std::int16_t FreeEdgeCheck = 0;       // 1 = free edges drawn after every redraw
    std::int16_t AnimFrameFlag = 0;       // 1 while the deflected or mode shape plot draws the elements
    std::array<float, 3> RefNodeDispl{};  // displacement of the reference node of relative plots
    // Element, node or couple of PlotMaxValue (the mode of a mode shape).
    // The redraw sets it to 0 with PlotMaxValue: 0 afterwards means the plot
    // met no value, and the caption names neither value nor item.
    std::int16_t PlotMaxLabel = 0;
    // The first element whose record held a value that is not a number (an
    // infinity or NaN of a damaged results file): its plot is left out and
    // the caption names it. 0 when none; the redraw sets it to 0 with
    // PlotMaxValue.
    std::int16_t NotANumberLabel = 0;
    void NoteNotANumber(std::int16_t element)
    {
        if (NotANumberLabel == 0) {
            NotANumberLabel = element;
        }
    }
    // What the caption line (on the screen and on the page) adds for it.
    static std::string NotANumberNote(std::int16_t element)
    {
        return element > 0 ? "  Not a number in Elem " + std::to_string(element) : std::string();
    }

    // The redraw met a value of a diagram, vector or deflection plot.
    bool PlotMaxMet() const { return PlotMaxLabel > 0; }
    // The redraw met a contour value.
    bool ContourRangeMet() const { return ContourMin <= ContourMax; }
};

// A value of a result caption or label in the plot's pattern, with the
// decimals it needs to show two significant digits at least (0.015 MPa is
// "0.015 MPa", never "0.02 MPa"; 0.0042 MPa is "0.0042 MPa"): at most six
// more than the pattern's own, as the legends take them, and beyond them
// the exponent form ("1.50E-08 MPa").
std::string CaptionNumber(float value, std::string_view pattern);

// The logical scale of the surface drawn on: after SetViewScale its left edge
// is PlotLeft, its top PlotTop, its width PlotRight - PlotLeft and its height
// PlotBottom - PlotTop (negative: y grows upward).
struct SurfaceScale {
    bool Set = false;
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// The terms of the active view's projection, read once: the arithmetic of
// Graphics::ProjectToPixel for the many points of a symbol or a drawing while
// the view stays as it is. It sets no member of Graphics.
struct PixelProjection {
    float OriginP1 = 0, OriginP2 = 0, OriginP3 = 0;
    bool Rotate = false;
    std::array<float, 9> Rot{};  // RotMatrix(i, j) at 3 (i - 1) + j - 1
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Y3 = 0;
    bool Perspective = false;
    float Focal = 0, D1 = 0, D2 = 0, D3 = 0;
    float Scale = 0;

    // Adds the view origin and applies the rotate-model matrix when on.
    void Shift(float& p1, float& p2, float& p3) const
    {
        p1 += OriginP1;
        p2 += OriginP2;
        p3 += OriginP3;
        if (Rotate) {
            const float a = p1, b = p2, c = p3;
            p1 = Rot[0] * a + Rot[1] * b + Rot[2] * c;
            p2 = Rot[3] * a + Rot[4] * b + Rot[5] * c;
            p3 = Rot[6] * a + Rot[7] * b + Rot[8] * c;
        }
    }
    // The screen point of shifted p1..p3 (see Graphics::ProjectPoint): projX,
    // projY always; depth only under perspective; false, with sx and sy 0,
    // for a point on or behind the eye.
    bool Screen(float p1, float p2, float p3, float& projX, float& projY, float& depth, float& sx,
                float& sy) const
    {
        projX = X2 * p2 + X1 * p1;
        projY = Y2 * p2 + Y1 * p1 + Y3 * p3;
        if (Perspective) {
            depth = D2 * p2 + D1 * p1 + D3 * p3 + Focal;
            if (!(depth > 0)) {
                sx = 0;
                sy = 0;
                return false;
            }
            sx = (Focal / 2) * projX / depth;
            sy = (Focal / 2) * projY / depth;
            return std::isfinite(sx) && std::isfinite(sy);
        }
        sx = projX;
        sy = projY;
        return true;
    }
    // The pixel of a screen point at scale (see Graphics::ScreenPixel).
    static bool ToPixel(float sx, float sy, float scale, std::int32_t& x, std::int32_t& y)
    {
        const float fx = sx * scale;
        const float fy = -(sy * scale);
        // Beyond the 32-bit range (an extreme zoom) the point is not drawn; a
        // margin keeps symbol sizes and the window origin from overflowing.
        constexpr double limit = double(std::numeric_limits<std::int32_t>::max()) / 2;
        if (!(std::fabs(double(fx)) < limit) || !(std::fabs(double(fy)) < limit)) {
            return false;
        }
        x = NearestInt(fx);
        y = NearestInt(fy);
        return true;
    }
    // f to the nearest integer, halves to even (the rounding mode in force),
    // for |f| within the 32-bit range: the processor's own conversion where
    // it has one, which is what nearbyint computes, without the call.
    static std::int32_t NearestInt(float f)
    {
#if defined(__SSE__)
        return std::int32_t(_mm_cvtss_si32(_mm_set_ss(f)));
#else
        return std::int32_t(std::nearbyint(f));
#endif
    }
    // The pixel of model point (x, y, z).
    bool operator()(float x, float y, float z, std::int32_t& px, std::int32_t& py) const
    {
        float p1 = x, p2 = -z, p3 = y;
        Shift(p1, p2, p3);
        float projX = 0, projY = 0, depth = 0, sx = 0, sy = 0;
        return Screen(p1, p2, p3, projX, projY, depth, sx, sy) && ToPixel(sx, sy, Scale, px, py);
    }
};

class Graphics {
public:
    Graphics(shell::Session& session, ViewHost* host = nullptr);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    shell::Session& s;
    model::ModelStore& st;
    ViewHost* host;
    Hooks hooks;
    ResultState results;

    // ---- projection ----------------------------------------------------------

    float ViewSinH = 0, ViewCosH = 1, ViewSinV = 0, ViewCosV = 1;
    float ProjCoefX1 = 0, ProjCoefX2 = 0, ProjCoefY1 = 0, ProjCoefY2 = 0, ProjCoefY3 = 0;
    float DepthCoef1 = 0, DepthCoef2 = 0, DepthCoef3 = 0;
    float PointP1 = 0, PointP2 = 0, PointP3 = 0;   // input point (x, -z, y), then shifted
    float ProjX = 0, ProjY = 0;                    // orthographic projection of the last point
    float PointDepth = 0;                          // depth plus focal distance under perspective
    float ScreenX = 0, ScreenY = 0;                // projected point, Y upward
    std::array<std::int16_t, 3> ModelRotAngles{};  // rotate-model angles, degrees
    float ModelXMin = 0, ModelXMax = 0, ModelYMin = 0, ModelYMax = 0, ModelZMin = 0, ModelZMax = 0;
    float ModelCentreX = 0, ModelCentreY = 0, ModelCentreZ = 0;
    float ExtentsFocalDistance = 0;  // the focal distance last derived from the extents
    float BaseFocalDistance = 0;     // the focal distance a fit restores
    std::int32_t ExtentsDone = 0;    // 1 while the extents match the display flags

    // The projection terms of the active view as they stand.
    PixelProjection Projection();
    // Wraps the active view's angles (one step each) and recomputes every
    // coefficient; sorts the elements by depth when faces are filled.
    void ViewCoefficients();
    // Adds the view origin to a point of projection space and applies
    // RotMatrix when the view uses it.
    void ShiftAndRotate(float& p1, float& p2, float& p3);
    // Projects PointP1..3 into ScreenX, ScreenY. False when the point cannot be
    // drawn: under perspective a point on or behind the eye plane (PointDepth
    // 0 or below); ScreenX, ScreenY are then 0 and nothing was divided.
    bool ProjectPoint();
    // ScreenX, ScreenY of the last projection as pixels of the pass. False
    // when a pixel would lie beyond the 32-bit range.
    bool ScreenPixel(std::int32_t& x, std::int32_t& y) const;
    // Projects model point (x, y, z) to its pixel; false when it cannot be drawn.
    bool ProjectToPixel(float x, float y, float z, std::int32_t& px, std::int32_t& py);
    // Node n's pixel; false when the label lies outside the node arrays or the
    // point cannot be drawn.
    bool NodePixel(int n, std::int32_t& px, std::int32_t& py);
    // ViewScale and the plot area of the active view from its extents and the
    // size of DrawTarget; sets the target's logical scale and DrawDC.
    void SetViewScale();
    // The active view's plot shows the contour legend in its box after a
    // redraw (contours, beam stresses as contours, unity ratio contours).
    bool ShowsContourLegend() const;
    // The size in pixels of the legend box that plot shows on the view's own
    // surface; zero when it shows none or DrawTarget is another surface (a
    // printed page).
    gfx::Size ContourLegendRoom();
    // Where the contour legend of the open pass stands, in the pass's pixels
    // (y downward), as large as it is drawn: the view's box where it stands, or
    // the legend written on a printed page; empty when the pass shows none.
    gfx::Rect ContourLegendArea();
    // The height in pixels the contour legend of the active view may take:
    // the view's below the box's standard corner (a box dropped lower stands
    // higher), or on a printed page, while its pass is open, from the
    // legend's place to the bottom of the picture's frame; 0 when unknown.
    std::int32_t ContourLegendHeightRoom();
    // The font of the legend on a printed page: the printer's label face at
    // 8 points of the surface.
    gfx::Font PageLegendFont(const gfx::Canvas& page) const;
    // RotMatrix from ModelRotAngles, and the outline box of the model extents
    // as element 0 in the node slots NodeCount + 4 .. NodeCount + 11.
    void SetRotationMatrix();
    // Extents and centre of the displayed nodes of the active view's node
    // range, and the focal distance 1.5 x their largest span. With no such
    // node the previous extents and focal distance stay.
    void ModelExtents();
    // ElemDepth of every element and DrawOrder farthest first.
    void DepthSort();

    // ---- drawing pass ----------------------------------------------------------

    gfx::Canvas* DrawTarget = nullptr;  // the surface drawn on: a view's back buffer or a printer page
    gfx::Canvas* DrawDC = nullptr;      // DrawTarget during a pass
    SurfaceScale TargetScale;           // logical scale of DrawTarget
    std::int32_t SavedDC = 0;           // saved-state level of the open pass
    std::int32_t ClipRegion = 0;        // 1 while the pass has a clip region of its own
    std::int32_t PassKind = 0;          // kind of the open pass: 0 screen, 1 printer
    std::int32_t WindowOriginX = 0, WindowOriginY = 0;
    std::int32_t CharHeight = 0;          // pixel height of "N" in the surface's font
    std::int32_t SymbolUnit = 2;          // the surface's pixels per inch / 50
    std::uint8_t PrinterOrientation = 2;  // 1 portrait, 2 landscape
    // While a page that shows the contour legend is drawn: the top left of
    // its heading (logical units, y up).
    std::optional<std::array<float, 2>> PageLegendAt;

    // Opens a pass on DrawTarget: kind 0 screen, 1 printer. False, with nothing
    // opened, when there is no surface.
    bool BeginDraw(std::int32_t kind);
    // Closes the pass: the surface gets back exactly the state BeginDraw saved.
    void EndDraw();
    // DrawTarget = the active view's back buffer (when a view host exists).
    void TargetActiveView();
    // Scale width and height of DrawTarget (its pixel size until SetViewScale
    // gave it a logical scale).
    std::int32_t ScaleWidth() const;
    std::int32_t ScaleHeight() const;

    // ---- view commands -----------------------------------------------------------

    std::int16_t Drawing = 0;  // 1 from the start of a view command to the end of its redraw
    // The view whose displacements are animated, -1 when none: the session's
    // ContourOnDeformed (the elements drawn by the plot alone) is that view's,
    // and any other view drawn meanwhile shows its model.
    std::int32_t AnimatedView = -1;
    std::int16_t PlaneView = 0;           // 1 when the active view looks exactly along a model axis
    std::int32_t OutlineShown = 0;        // the rotation dialog's outline box is on screen
    std::int32_t DeflDrawFactor = 2;      // half size of a node mark, pixels
    std::array<float, 4> SavedExtents{};  // XMin, YMin, XMax, YMax before the last zoom step
    std::int32_t GraphicsOrigin = -1;     // -1 visible model centre, 0 model origin, n node n
    std::int32_t RubberLineOn = 0;        // 1 while rubber drawing is on

    // Changes the active view by `code` and redraws it (see view_commands.cpp).
    void ViewCommand(std::int16_t code);
    // Fits the view to the displayed nodes; withPlot: to the points of the
    // shown result plot as well (Hooks::ForEachPlotPoint).
    void ZoomFit(bool withPlot = false);
    // The end of a fit: on the view's own surface, while its plot shows the
    // contour legend box, the extents are widened so that the model stands
    // beside the box or below it (whichever shows it larger), never under it;
    // with captionRoom (a plot that writes its caption along the bottom), the
    // model and its diagrams stand above the caption's line.
    void LeaveLegendRoom(bool captionRoom);
    void ZoomStep(std::int32_t step, std::int32_t restore);
    void ZoomOnNode();
    void ClipReset(std::int16_t mode);
    void PlaneGrid();

    // ---- window zoom and clip box ----------------------------------------------------

    // The two picked corners, logical units of the view (y upward).
    float PickBoxX1 = 0, PickBoxY1 = 0, PickBoxX2 = 0, PickBoxY2 = 0;
    // The window in projected units, ordered.
    float WinBoxXMin = 0, WinBoxXMax = 0, WinBoxYMin = 0, WinBoxYMax = 0;
    // 5 iso window clip, 0 orthogonal; after ClipBoxFromWindow -1 = no node
    // in the window, 0 = at least one.
    std::int16_t WindowClipMode = 0;
    // Candidate clip box in model coordinates.
    float WinClipXMin = 0, WinClipXMax = 0, WinClipYMin = 0, WinClipYMax = 0, WinClipZMin = 0,
          WinClipZMax = 0;
    std::int16_t RubberDrawn = 0;  // 1 once a rubber figure has been drawn

    // 1: rubber figures go to the active view's overlay; 0: the overlay of
    // every view is cleared, showing its picture as it was.
    void RubberBand(std::int16_t on);
    // The window box from the picked corners, in either order.
    void NormaliseWindowBox();
    // Whether model point (x, y, z), projected undeformed, lies strictly
    // inside the window box: the one window test of the selections and the
    // editing operations.
    bool InsideWindow(float x, float y, float z);
    // The picked window becomes the view extents; then view command 0.
    void ZoomWindowFinish();
    // Candidate clip box of the displayed nodes inside the window; found = 1
    // when it has a size on some axis.
    void ClipBoxFromWindow(std::int16_t& found);
    // Finishes a window clip by WindowClipMode (5 iso, else orthogonal).
    void ClipBoxByWindow();
    // Keeps displayed only the items that project strictly inside the window.
    void WindowSelectFlags();
    // Keeps displayed only the items inside the view's clip box (faces included).
    void ClipSelectFlags();

    // ---- visibility --------------------------------------------------------------

    // mode 0 nodes, elements and couples; 1 elements; 2 nodes; 3 couples.
    void SetVisibility(std::int16_t mode);

    // ---- line elements, nodes and couples ------------------------------------------

    std::int16_t CurNode1 = 0, CurNode2 = 0;
    std::int32_t PixelX1 = 0, PixelY1 = 0, PixelX2 = 0, PixelY2 = 0;
    float End1PointP1 = 0, End1PointP2 = 0, End1PointP3 = 0;
    std::array<std::int16_t, 2> LabelRange{};
    std::int16_t LabelStep = 1;
    std::int16_t FittingDrawFlag = 0;

    void DrawElements();
    // Into the open pass, by the view's switches: nodes, elements, couples,
    // restraints and the loads of the case; then the labels.
    void DrawModel();
    void DrawLabels();
    // Highlights a line element (kind 1) or a couple (kind 2) in a pass of its
    // own on the screen; axes 1 also draws the element's local axes.
    void DrawElement(std::int32_t kind, std::int32_t label, std::int32_t axes);
    void DrawNodes();
    // Marks one node with a circle in a pass of its own on the screen.
    void DrawNode(std::int16_t node);
    void DrawCouples();

    // ---- arrows and strokes ----------------------------------------------------------

    // Axes of the item drawn last: DirCosMatrix (rows = local x, y, z in
    // global components) and AxisMatrix; SectionLength its length.
    model::AxisWork axes;
    float SectionLength = 0;

    // An arrow whose first tip lies on model point (x, y, z), pointing along
    // axis 1..3 (global, or local axes of DirCosMatrix when transform is not
    // 0): heads 1 or 2 (each 0.75 long), size in model units (negative
    // reverses it), scaled by ArrowSizePct; shaft 1 adds a shaft 3 head
    // lengths long. Built in the node slots NodeCount + 1..4 and element 0;
    // leaves the tip in PixelX2/Y2 and the tail in PixelX1/Y1 and End1Point.
    void DrawArrow(std::int32_t shaft, std::int32_t axis, std::int32_t heads, float size, float x, float y,
                   float z, std::int16_t transform);
    // A stroke along local axes of DirCosMatrix, half length `size` scaled by
    // ArrowSizePct: kind 1 along x centred on the point, 2 along y at local x
    // = offset, 3 along z at x = offset, 4 along x at y = offset. Uses node
    // slots NodeCount + 1..2; first end in PixelX2/Y2, second in PixelX1/Y1.
    void DrawAxisStroke(std::int32_t kind, float size, float x, float y, float z, float offset);
    // The outline of an element from its node list: a closed polygon, or the
    // twelve edges of an eight-node box (type above 69).
    void DrawElementOutline(std::int16_t element);
    // Previews of computed model points that are not in the store, each in a
    // drawing pass of its own on the screen (the next redraw erases them).
    // Points: a node's mark at each (x, y, z), with the pen of DrawNode.
    // Polygon: consecutive outlines of `perOutline` corners each, with the
    // pen of a highlighted element: a closed polygon (two corners make a
    // line), or with `box` and eight corners the twelve edges of a box
    // (corners 1-4 one face, 5-8 the opposite one).
    void DrawPreviewPoints(const std::vector<std::array<float, 3>>& points);
    void DrawPreviewPolygon(const std::vector<std::array<float, 3>>& corners, std::int32_t perOutline,
                            bool box = false);

    // ---- restraints and triads -------------------------------------------------------

    // entry 0: every restraint record into the open pass; n > 0: record n
    // alone in a pass of its own on the active view.
    void DrawRestraints(std::int16_t entry);
    // mode 1 the active system's triad at its origin, 2 its axes in the
    // corner box, 3 the global axes in the corner box; target 1 screen, 0
    // printer. The pass keeps its own clip afterwards.
    void DrawAxesTriad(std::int16_t mode, std::int16_t target);
    // The boxes, in the open pass's logical pixels, of what a value label
    // must not cover: the symbol of each displayed restraint (its square and
    // arrow heads along each fixed direction) and the triads the
    // view shows, letters included. The projection's work values are kept.
    // With heads, each restraint gives its square alone as a box and each
    // of its arrow heads as a line from the node along the head, `width`
    // pixels wide (its barbs within), so that a label may stand between
    // the heads; extents then receives each restraint's whole box.
    struct SymbolLine {
        gfx::Point a, b;
        int width = 1;
    };
    std::vector<gfx::Rect> SymbolBoxes(std::vector<SymbolLine>* heads = nullptr,
                                       std::vector<gfx::Rect>* extents = nullptr);

    // ---- couples, ground supports, axes and offsets ------------------------------------

    // Local axes of couple c into DirCosMatrix: its system (1..20), its
    // reference element, global axes for a couple to ground, else from its
    // two nodes and CoupleRot. False, with nothing defined, when the couple
    // names a system, element or node outside the tables.
    bool ElementLocalAxes(std::int16_t couple);
    // Two short strokes near the mid-point: mode 1 the gap mark of a couple;
    // 2 or 3 the ground lines of a member along local x (2) or y (3) of
    // DirCosMatrix as the caller left it.
    void DrawMidpointMarks(std::int16_t item, std::int16_t mode);
    // The couple's square and stiffness strokes at its mid-point; `visible`
    // becomes 0 when the couple lies outside the active group.
    void DrawCoupleSymbol(std::int16_t couple, std::int16_t& visible);
    // The ground-spring symbol of a member of type 7.
    void DrawGroundSupportSymbol(std::int16_t element);
    // The dotted rectangle in the local x-y plane of an element or a couple,
    // relative to End1PointP1..3 left by the caller.
    void DrawElementAxes(std::int16_t element);
    void DrawCoupleAxes(std::int16_t couple);
    // The nominal line, the offset links with their squares and the member
    // as it acts between its offset ends.
    void DrawOffsets(std::int16_t element);

    // ---- dimension lines (one list for every view) -----------------------------------

    struct DimensionLine {
        std::int16_t Node1 = 0, Node2 = 0;  // earlier and later pick
        std::int16_t Kind = 0;              // measured axis: 1 X, 2 Y, 3 Z
        std::array<float, 3> Off{};         // own axis: factor; others: model coordinate, 0 not placed
    };
    std::int16_t DimCount = 0;               // lines 1..DimCount
    std::vector<DimensionLine> DimLines{1};  // entry 0 holds no line
    // The dimension window's state: direction (1 X, 2 Y, 3 Z) and its X, Y,
    // Z boxes; the nodes come from the session's EditNode(0) and PickedLabel.
    std::int16_t DimDirection = 1;
    // 1 while dimension lines are being added by node queries; DimLink 1
    // chains them (the next line starts at the last node).
    std::int16_t DimActive = 0;
    std::int16_t DimLink = 0;
    // 1 = a new line takes the placement of the line before it ("Align to Last").
    std::int16_t DimAlignToLast = 0;
    std::array<float, 3> DimBoxes{0.2f, 0, 0};

    // 1 appends a line from the window's state (false, nothing changed, at
    // the 16-bit limit or with a node label outside the node arrays); -1
    // removes the last; any other mode clears the list.
    bool FillDimensionList(std::int32_t mode);
    // Places line d when needed and draws it: mode 1 in a pass of its own,
    // else into the open pass. A line of another kind than 1..3 or naming a
    // missing node is skipped.
    void DrawDimensions(std::int16_t line, std::int16_t align, std::int32_t mode);

    // ---- faces of finite elements -------------------------------------------------------

    std::int32_t ShrinkElements = 0;  // 1 = finite elements drawn shrunk toward their centroid
    // Centroid and shell offset (global, model units; entries 1..3) of the
    // element drawn last.
    float ElemCentroidX = 0, ElemCentroidY = 0, ElemCentroidZ = 0;
    std::array<float, 4> ShellOffset{};
    // Faces to fill: entry f holds f, or 1000 for a face turned away; the
    // section drawing keeps its face order here.
    std::array<std::int32_t, 13> SectionOrder{};
    std::array<gfx::Point, 12> FacePoints{};  // pixel vertices of the face filled last, from 1
    std::array<float, 13> FaceDepth{};        // depth of each side face of a section

    // One finite element into the open pass: centroid mark, edges (or the
    // fill), local axes, shrink or shell offset, result plots.
    void DrawSolid(std::int16_t element);
    // The faces of one finite element turned towards the viewer, filled by
    // the brush rule; nodes at their deflected places while a deflected plot
    // draws. A face that cannot be filled is skipped and told once per pass.
    void FillPolygon(std::int16_t element);
    // One element alone, highlighted, in a pass of its own on the screen.
    void DrawSolidElement(std::int16_t element);
    // SectionOrder(f) = f for each face of a solid that looks towards the
    // viewer, 1000 for one turned away (6 faces for 8 nodes, else 4).
    void SolidFaceNodes(std::int16_t element);
    // A fill of the result plots that failed: told once when the pass ends,
    // with the count of such elements and what the first one met.
    void NoteFillFailure(const std::string& what)
    {
        if (fillFailures_++ == 0) {
            fillFailure_ = what;
        }
    }
    // A node's displacement in a deflected (or, modal, mode shape) plot;
    // relative: less the reference node's, and the largest one kept.
    std::array<float, 3> PlotDisplacement(int node, bool modal, bool relative);

    // ---- rendered sections and pipework ----------------------------------------------

    float OffsetEnd1X = 0, OffsetEnd1Y = 0, OffsetEnd1Z = 0;  // end 1 of a member with offsets
    float ArcRadius = 0;            // radius of the last bend drawn; the Insert Bend default
    std::int16_t GenAlignNode = 0;  // third node of the last bend drawn

    // A line member as a solid: its section outline at both ends and the side
    // faces between them, farthest first. Nothing for a member of no length.
    void RenderBeamSection(std::int16_t element);
    // End 1, length and axes of a member with end offsets; false (nothing
    // changed) when its ends meet or its offsets cannot be read.
    bool OffsetMemberAxes(std::int16_t element, float& length);
    void DrawBendArcs(std::int16_t element, const shell::Pen& pen);
    void DrawConnectionStubs(std::int16_t element);
    void DrawPipeFittings(std::int16_t element, std::int16_t nodeA, std::int16_t nodeB);
    // The heavier stroke of a fitting from end 1 (end = 1) or end 2 of the
    // member's projected line, 1.5 x size / SectionLength of it (at most 0.45).
    void DrawFittingStroke(std::int16_t end, float size);

    // ---- free edges --------------------------------------------------------------------

    // Builds (FreeEdgeCheck 0) or replays (1) the free edges of the displayed
    // finite elements, kept in model path + ".XFR", in a pass of its own.
    void DrawSolidFreeEdges();

    // ---- labels -------------------------------------------------------------------------

    std::int16_t DontLabel = 0;  // 1 = no element or finite-element labels
    // Number pattern of result value labels (with LabelUnitDivisor of the store).
    std::string LabelFormat = "0.00E-00";

    // Labels of a range (a negative step runs downwards): mode 1 in a pass of
    // its own, elements and couples in the highlight colour; else into the
    // open pass. Each text starts at (px + SymbolUnit, py), an upper line one
    // CharHeight higher.
    void DrawNodeLabels(std::int16_t from, std::int16_t to, std::int16_t step, std::int32_t mode);
    // kind 1 elements (finite elements at their centroid), 2 couples.
    void DrawElementLabels(std::int16_t kind, std::int16_t from, std::int16_t to, std::int16_t step,
                           std::int32_t mode);
    void DrawCoupleLabels(std::int16_t from, std::int16_t to, std::int16_t step, std::int32_t mode);
    void DrawElementCentreLabel(std::int16_t element, std::int16_t mode);
    // The label buttons: 0 element numbers, 1 node numbers, 2 geometric and
    // 3 material codes, 5 entity labels; then view command 0.
    void ToggleLabels(std::int16_t code);
    // The font of the labels (a face name of the settings, points; an empty
    // name and no size keep the surface's font).
    void SelectLabelFont(const std::string& name, float points);
    // The pattern and divisor of result value labels of a plot kind and item:
    // forces and moments (item 1), stresses, per cent strains, the X
    // displacements (kind 5 item 1) in mm or in; a label shows value / divisor.
    const std::string& EngUnitFormat(std::int16_t plotKind, std::int16_t plotItem);

    // ---- graphics print -------------------------------------------------------------

    // The program's printer: a document for one print in the orientation
    // given; null with `error` when it cannot be had, null with no error when
    // the user cancelled the choice of a file.
    std::function<std::unique_ptr<gfx::PageJob>(bool landscape, std::string& error)> OpenPrinter;

    // The active view on one page with its frame and title block; the screen
    // state is back afterwards, also when the print fails (which is told).
    void PrintGraphics();
    // The frame and title block of the page (DrawTarget the printer), after
    // the picture.
    void PrintTitleBlock();

    // ---- helpers -------------------------------------------------------------------

    // The record of the active view (created when missing).
    views::ViewRecord& View();
    // Selects a pen of the colour scheme.
    void SelectPen(const shell::Pen& pen);
    // Projects node `node` as end 1 of a line: the projection inputs are kept
    // in End1PointP1..3 and the pixel goes to PixelX1, PixelY1. False when
    // the label lies outside the node arrays or the point cannot be drawn.
    bool ProjectEnd1(int node);
    // `share` of node n's position, displaced while the deformed geometry
    // shows (the picture and the hit test of a click use the same point).
    model::Vec3 DeformedPoint(int node, float share);
    // Closes the results file of the case and opens that of the view's case.
    void ReopenCaseResults(std::int16_t resultCase);
    // The node creation dialog's state through the hooks.
    std::int16_t AlignMode() const { return hooks.AlignMode ? hooks.AlignMode() : 0; }
    std::int16_t GridOn() const { return hooks.GridOn ? hooks.GridOn() : 0; }

private:
    void Redraw();
    // The rotation of member e from its third node (stored in ElemRot) and its
    // axes at that rotation in DirCosMatrix. False when they cannot be read.
    bool MemberAxes(std::int16_t e);
    // The mid-point m of nodes n1 and n2 with its square of half size
    // SymbolUnit; its pixel stays in PixelX2, PixelY2. False when it cannot
    // be drawn.
    bool MidpointSquare(int n1, int n2, model::Vec3& m);
    // A stroke of global vector g from m (its pixel in PixelX2, PixelY2),
    // ending in a square of half size SymbolUnit / 2.
    void SymbolStroke(const model::Vec3& m, const model::Vec3& g);
    // Depth of the point ProjectPoint handled last (larger is farther).
    float LastDepth() const;
    // Centroid and shell offset of element e into ElemCentroid*, ShellOffset.
    void SolidCentre(std::int16_t e);
    // The brush of a filled face of element e (nothing while faces are not filled).
    void SelectFaceBrush(std::int16_t e);
    bool OpenLabelPass(std::int32_t mode);
    void CloseLabelPass(std::int32_t mode);
    // One label line at model point `at`; nothing for an empty text.
    void LabelText(const model::Vec3& at, const std::string& text, bool upper);
    // The entity label of a line element by task and flags: an upper line is
    // drawn at once, the lower one returned.
    std::string EntityLabel(std::int16_t e, const model::Vec3& at);
    // FillPolygon with the centroid and shell offset of e already in place.
    void FillFaces(std::int16_t e);
    std::vector<gfx::Point> facePolygon_;  // the face being filled
    std::int32_t fillFailures_ = 0;        // faces left unfilled in the open pass
    std::string fillFailure_;              // what the first of them met
    // The last free-edge list, kept while its file could not be written.
    std::vector<float> freeEdgeList_;
    // The free edges (six values each: both ends as X, -Z, Y), replayed or
    // searched as DrawSolidFreeEdges does; and drawn into the open pass.
    std::vector<float> FreeEdgeList();
    void DrawFreeEdgeList(const std::vector<float>& edges);
    bool freeEdgesKept_ = false;
    // Hides every displayed element, couple and node of the view's ranges and
    // shows again those whose points pass `inside` (model x, y, z).
    void NarrowFlags(const std::function<bool(float, float, float)>& inside);
    bool inCommand_ = false;
};

// One face of a solid: its corners (local node positions) in drawing order,
// and the node triple (t1, t2, t3) whose normal (t2 - t1) x (t3 - t1) points
// out of the element through the face.
struct SolidFace {
    int count;
    int corners[4];
    int normal[3];
};
// The face table of a solid by its node count: the six faces of an eight-node
// hexahedron, else the four faces of a tetrahedron on its corners 1 to 4.
const SolidFace* SolidFaces(int nodeCount, int& faces);

// Local components v carried to global ones through the rows of m.
model::Vec3 CarryToGlobal(const model::AxisMat& m, const model::Vec3& v);

// A scheme pen as a canvas pen: width 0 stays the thinnest line, dotted stays dotted.
gfx::Pen CanvasPen(const shell::Pen& pen);

// Rounds to the nearest integer, halves to even.
std::int32_t RoundHalfEven(double x);

// Visits first, first + step, ... up to last (down to last for a negative
// step), reading the bounds once; a step of 0 is taken as 1.
template <class F>
void ForRange(int first, int last, int step, F&& visit)
{
    if (step == 0) {
        step = 1;
    }
    if (step > 0) {
        for (int i = first; i <= last; i += step) {
            visit(i);
        }
    } else {
        for (int i = first; i >= last; i += step) {
            visit(i);
        }
    }
}

// Fills the session's drawing services (ViewCommand, SetVisibility, IniView,
// ResetView0, ModelExtents) with this Graphics.
void WireServices(shell::Session& s, Graphics& g);

}  // namespace draw
