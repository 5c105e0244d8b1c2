// Diagrams along line elements: the force, moment and stress diagrams of
// plot kinds 1 to 6, the element temperature diagram, and the ends and
// local axes both of them stand on; with the deformed-axes file of the
// shown case, which supplies the axes of the deflected elements.
//
// A diagram is a polyline offset from the element's axis along local y (or
// local z for the minor pass of shear and moment plots), closed back to the
// axis at both ends; in stress plots with beam stress contours on, the
// element is drawn instead as a thick line along its axis, each piece in the
// pen of the contour band of its value. Values are those of StationValues;
// every value drawn widens the plot's range and maximum.
//
// Positions are model units (Y vertical); ordinates are the value times the
// plot scale of its kind (model length per unit of the quantity).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/canvas.h"

#include "app/model/store/element_axes.h"
#include "app/model/store/store_records.h"
#include "app/results/label_room.h"
#include "app/session/colour_scheme.h"

namespace results {

class ResultPlot;
class DeformedAxesFile;
class StationValues;

// Device coordinates of a diagram point are kept within +/- this many pixels,
// so that a huge ordinate draws as a long line and never wraps around.
inline constexpr std::int32_t kDiagramPixelLimit = 1 << 22;

// One station of a diagram before its scale is applied: the point on the
// element's axis and the ordinate's offset per unit of plot scale, both in
// global model components. The diagram's point is Base + scale x PerScale.
struct DiagramStation {
    std::array<float, 3> Base{};
    std::array<float, 3> PerScale{};
};

class LineDiagrams {
public:
    explicit LineDiagrams(ResultPlot& plot);
    ~LineDiagrams();
    LineDiagrams(const LineDiagrams&) = delete;
    LineDiagrams& operator=(const LineDiagrams&) = delete;

    // ---- the deformed-axes file of the shown case -----------------------------------
    // Opens the file of resultCase (closing any earlier one) when plots go on
    // the deformed geometry and the file exists; DeformedAxesOpen follows.
    bool OpenDeformedAxesFile(std::int16_t resultCase);
    // Closes the file; DeformedAxesOpen 0.
    void CloseResultFiles();
    DeformedAxesFile& AxesFile() { return *axes_; }

    // ---- ends and axes ------------------------------------------------------------
    // Of the element last passed to ElementEndsAndAxes: end 1 X, Y, Z, end 2
    // X, Y, Z (model units); the axes, row a = local axis a (1 x, 2 y, 3 z)
    // in global components; the offset record as read and turned global.
    std::array<float, 6> DiagramEnds{};
    model::AxisMat DirCosMatrix;
    model::ElemOffsetRecord DiagramOffsets;

    // The two ends (with end offsets; on the deformed geometry the deflected
    // node positions, after the element's deflected shape is drawn), the
    // diagram's length and the local axes of a line element; ignoreRotation
    // 1 builds the axes at a rotation angle of 0. The axes come from the
    // deformed-axes file when it is open and the element is not of type 17,
    // else they are computed, and on the undeformed geometry the direction
    // cosines go into the store's ElemCosX, ElemCosY, ElemCosZ. False, with
    // the ends set but the axes and length as they were, for an element of
    // no length or a label outside the element arrays: it has no diagram.
    bool ElementEndsAndAxes(std::int16_t element, std::int32_t ignoreRotation, float& length);

    // ---- the diagrams ------------------------------------------------------------------
    float StationX = 0;                           // distance from end 1 of the station last drawn
    std::int32_t PlotPointX = 0, PlotPointY = 0;  // device point last projected

    // The diagram of the active view's plot kind (1..6) and item for one line
    // element into the open pass.
    void DrawForceDiagrams(std::int16_t element);
    // The element's temperature as a rectangle on local y (height
    // VectorScale x ElemTemp), labelled in degrees with "0.0 C"; the plot's
    // label format, divisor and maximum are left alone.
    void DrawElementTemperatures(std::int16_t element);

    // Every station of the diagrams of plot kind (1..6) and item over the
    // line elements, with `segments` segments an element as the diagrams
    // take them. asDrawn: the displayed elements, the passes of the axis
    // setting, and no ordinate in beam stress contours, as the plot stands;
    // otherwise every line element in use and both passes of kinds 2 and 3,
    // whatever the settings. Nothing is drawn and no extreme is widened; an
    // element whose record cannot be read is left out.
    void ForEachDiagramStation(std::int16_t kind, std::int16_t item, int segments, bool asDrawn,
                               const std::function<void(const DiagramStation&)>& visit);

    // The station values of a plot are worked out the first time an element
    // is drawn or fitted (the places of its extremes among them) and kept
    // for the results file's generation, the plot kind and item and the
    // number of points; every later redraw only projects and draws them.
    // BeginPass, at the start of each pass with results, drops what was
    // kept when the model's elements or sections, the element table, the
    // fittings' records or the plot's stress divisors have changed since (a change of the label unit
    // between plots keeps it); ForgetStations drops it
    // whatever changed. A diagram plot makes the raster of the labels'
    // room ready for the view's size, labelled or not: the first labelled
    // draw at that size then costs what a later one does.
    void BeginPass();
    void ForgetStations();
    // The displacement of a node in the active view's case: the file's
    // block of displacements is read the first time one is asked for and
    // kept with the stations, for the file's generation; zero for a node
    // beyond the block. Deflected shapes and diagrams on the deformed
    // geometry take their positions from it, and a redraw reads no file.
    std::array<float, 6> NodeDisplacement(std::int32_t node);
    // How many element diagrams have been worked out (not taken as kept).
    std::uint64_t StationsWorked() const { return worked_; }
    // False draws the even stations alone, without the places between them
    // where the extremes lie (kept for comparison in the bench).
    bool BetweenStations = true;

    // A value label of the plot being drawn for the point at pixel (x, y),
    // in the open pass, placed at once: beside the point, wholly inside the
    // window and clear of its borders, clear of the caption strip, the axis
    // triads, the restraint symbols, the vector heads drawn and the legend
    // box, and a space apart from every label placed before it; a label of
    // the same text at the same point is not drawn again. A label that finds
    // no such place is left out (false); one that `must` be read counts as
    // read (true) where a label of its text stands already. Drawn in the
    // label colour, or in `colour` when one is given.
    bool PlaceLabel(std::int32_t x, std::int32_t y, const std::string& text, bool must = false,
                    std::optional<shell::Colour> colour = std::nullopt);
    // The labels of the diagrams, which wait until every member of the
    // pass is drawn: each is placed by the rule of PlaceLabel and besides
    // keeps clear of every line drawn (member axes, diagrams, element
    // marks, contour pieces) and stands nearer its own member than any
    // other. Every member's largest value goes first (the largest of them
    // first), then every member's largest of the other sign, then the
    // other labels. Called at the end of each pass.
    void PlacePendingLabels();
    // A line of member owner (0: of no member) drawn from `from` to `to`,
    // width pixels wide, in the open pass: the labels waiting for the end
    // of the pass keep clear of it and stand nearer their own member's
    // lines than any other's.
    void NoteLine(gfx::Point from, gfx::Point to, int width, std::int32_t owner);
    // A value label of member owner that waits for the end of the pass and
    // is placed there by the rule of PlacePendingLabels: `path` is the
    // member's points on screen from end 1 to end 2 (its lines noted), `at`
    // the index of the label's point in it; rank 0 a member's figure that
    // takes the nearest room along its member when its point has none, 2 a
    // label that does not (3: after those of rank 2; owner 0, a label of a
    // joint). It may stand up to four lines out. `must`:
    // counts as read where a label of its text stands already.
    void QueueLabel(const std::string& text, std::int32_t owner, std::span<const gfx::Point> path,
                    std::size_t at, int rank, float value, bool must = false,
                    std::optional<shell::Colour> colour = std::nullopt);
    // Forgets the labels placed: a new plot begins (each pass of the view's
    // elements, and a plot that met no value yet).
    void ClearLabels();
    // A box (pixels of the open pass) that the labels placed after it keep
    // clear of: the head of a vector just drawn.
    void KeepClear(const gfx::Rect& box);
    // A value label placed: its box (pixels), the point of its member it
    // stands beside (the point it tells of, or the nearest point along its
    // member with room), its text.
    struct PlacedLabel {
        gfx::Rect box;
        gfx::Point anchor;
        std::string text;
    };
    // The labels of the plot drawn last.
    const std::vector<PlacedLabel>& PlacedLabels() const { return labels_; }

private:
    // Projects model point (x, y, z) into PlotPointX, PlotPointY, clamped to
    // kDiagramPixelLimit; false when it cannot be projected.
    bool Project(float x, float y, float z);
    // The station routines reading the active view's results file.
    StationValues& Stations();
    // The element's length from the results header of the view's case, or
    // from the store when the view has none.
    float ElementLength(std::int16_t element);

    // The value labels of one pass: the two ends and, between them, the
    // largest value of each sign where it is the pass's extreme (in beam
    // stress contours the places between the even stations count, though
    // only the even ones are drawn); none when every value is nothing
    // beside the quantity's largest in the case. Each shows its significant
    // digits, and waits for the end of the pass to be placed.
    struct LabelStop {
        std::int32_t x = 0, y = 0;
        float shown = 0;
    };
    void DrawPassLabels(std::int16_t element, const std::vector<LabelStop>& stops,
                        std::optional<gfx::Point> end1, std::optional<gfx::Point> end2);

    // One station of an element's diagram as worked out: its distance from
    // end 1, its value, whether the value exists, and whether the station is
    // one of the even steps (else a place of an extreme between them).
    struct StationRow {
        static constexpr std::uint8_t kNone = 0, kValue = 1;
        float x = 0, value = 0;
        std::uint8_t state = kNone;
        bool even = true;
    };
    // An element's diagram: the segment count of its set-up (below 1: none),
    // a record whose forces are not numbers, and its passes (axis 1, 2).
    struct ElementStations {
        bool worked = false;
        // The element's own record it was worked from: a change of it (an
        // element joined to other nodes, given another section) is seen at
        // once, without waiting for the next pass.
        std::array<std::int32_t, 7> record{};
        int n = 0;
        bool notANumber = false;
        std::array<std::vector<StationRow>, 2> pass;
    };
    struct PlotKey {
        const void* file = nullptr;
        std::uint64_t generation = 0;
        std::int16_t kind = 0, item = 0;
        int segments = 0;
        float unit = 0;  // the label unit of a plot scaled by it
        bool operator==(const PlotKey&) const = default;
    };
    struct PlotStations {
        PlotKey key;
        std::vector<ElementStations> elements;  // by element label
    };
    // The element's diagram of the plot, worked out when first asked for;
    // null when it has none.
    const ElementStations* Worked(std::int16_t element, std::int16_t kind, std::int16_t item, int segments);
    ElementStations Work(std::int16_t element, std::int16_t kind, std::int16_t item, int segments);

    ResultPlot& plot_;
    std::list<PlotStations> plots_;  // the most recently used first
    // The node displacements of the case, and the file and generation they
    // were read from.
    struct CaseNodes {
        const void* file = nullptr;
        std::uint64_t generation = 0;
        bool read = false;
        std::vector<std::array<float, 6>> displacement;
    } nodes_;
    std::uint64_t inputs_ = 0;
    std::uint64_t worked_ = 0;  // fingerprint of the model and divisors they were worked from
    // The value labels of the plot being drawn.
    std::vector<PlacedLabel> labels_;
    // A label waiting for the end of the pass: the member it tells of, its
    // rank (0 an extreme of the member) and size for the order of placing.
    // Its value as shown, and the path of its member's pass (the points of
    // the diagram as drawn, from end 1 to end 2, indices into paths_) with
    // the index of its own point: a label with no room at its point takes
    // the nearest room along its member.
    struct LabelRequest {
        std::int32_t x = 0, y = 0;
        std::string text;
        std::int32_t owner = 0;
        int rank = 0;
        float magnitude = 0, value = 0;
        // The font, by its place in requestFonts_: a plot queues some ten
        // thousand labels in one or two fonts.
        std::uint16_t font = 0;
        std::uint32_t pathFrom = 0, pathTo = 0, at = 0;
        // A value of the plot (not a temperature, a ratio or a name), one
        // that may stand four lines out (else two), one that counts as read
        // where its text stands already, and its colour if not the labels'.
        bool plotValue = true, far = false, must = false;
        std::optional<shell::Colour> colour;
        // The member is seen end-on: its two ends stand within a pixel.
        bool endOn = false;
    };
    std::vector<LabelRequest> pending_, placing_;
    std::vector<gfx::Font> requestFonts_;
    // The place in requestFonts_ of font, listed when new.
    std::uint16_t RequestFont(const gfx::Font& font);
    std::vector<gfx::Point> paths_;
    std::vector<double> along_;
    // The labels placed by point (x and y packed in one key), indices into
    // labels_: the same text at the same point is read once, found without
    // a search.
    std::unordered_multimap<std::uint64_t, std::size_t> placedAt_;
    // A bit for each pair of columns and rows (folded over 256 x 256) where a
    // label's point stands: most points have no label near, seen at once.
    std::vector<std::uint64_t> placedBits_ = std::vector<std::uint64_t>(1024, 0);
    static std::size_t PlacedBit(std::int32_t x, std::int32_t y)
    {
        return (std::size_t(std::uint32_t(x) >> 1) & 255u) << 8 | (std::size_t(std::uint32_t(y) >> 1) & 255u);
    }
    // True when a label of text stands for a point within a pixel of (x, y).
    bool PlacedNear(std::int32_t x, std::int32_t y, const std::string& text) const;
    // The size of text in the canvas's font, measured once for each text
    // while the font stays the same: a large model repeats its figures.
    gfx::Size Extent(gfx::Canvas& dc, const std::string& text);
    std::unordered_map<std::string, gfx::Size> extents_;
    // The label texts of values (by the bits of the value shown) in the
    // format and unit they were written in.
    struct ValueTexts {
        std::string format;
        float divisor = 0;
        std::string zero, negativeZero;
        std::unordered_map<std::uint32_t, std::string> byValue;
    } texts_;
    gfx::Font extentsFont_;
    const gfx::Canvas* extentsCanvas_ = nullptr;
    // The room of the labels of the plot being drawn, set up at its first
    // label or line.
    LabelRoom room_;
    bool roomReady_ = false;
    void EnsureRoom();
    // The lines a diagram of the model draws: some two a point of the
    // diagram a member.
    std::size_t ExpectedLines() const;
    // How a label is placed: its places around a point (rings of offsets
    // out from it), the margins it keeps, and its size once measured; with
    // lines, clear of the lines drawn and nearest its own member; far, up
    // to four lines out (a joint's, vector's, ratio's or temperature's
    // label), else two in finer steps (a diagram's figure).
    static constexpr int kRings = 6;
    struct Placing {
        bool lines = false;
        std::int32_t u = 1, ch = 1, margin = 2, gapX = 3, gapY = 1, step = 1, reachX = 0, reachY = 0;
        std::array<std::int32_t, kRings> offsets{};
        gfx::Size size;
    };
    Placing PlacingOf(bool lines, bool far) const;
    // True when the label's box at `at` passes every test for the point
    // anchor of member owner.
    bool Fits(const Placing& p, gfx::Point at, gfx::Point anchor, std::int32_t owner) const;
    // The first place around point that fits, if any.
    std::optional<gfx::Point> PlaceAround(const Placing& p, gfx::Point point, std::int32_t owner) const;
    // Draws the label at `at` for the value of point, standing beside the
    // point `beside` of its member; takes its box. Stacked: the label's
    // words before its last space over the last, each centred in the box.
    bool DrawLabelAt(const Placing& p, gfx::Point at, gfx::Point point, gfx::Point beside,
                     const std::string& label, std::optional<shell::Colour> colour, bool stacked = false);
    // The box of a label stacked on two lines at its last space (one line
    // where it has no space).
    gfx::Size StackedExtent(gfx::Canvas& dc, const std::string& label);
    // Places one label now; with lines, clear of the lines drawn and nearest
    // its own member.
    bool PlaceNow(std::int32_t x, std::int32_t y, const std::string& text, bool must,
                  std::optional<shell::Colour> colour, std::int32_t owner, bool lines, bool far);
    // A member's label with no room at its point: placed beside the nearest
    // point along its member's path where a place passes every test, within
    // half the path's length of its point (whole: anywhere along it), up
    // to four lines out from it when far, else two.
    bool PlaceAlong(const LabelRequest& r, bool whole, bool far);
    // The plot's own largest or smallest value with no room at any of the
    // places above: the box nearest its point, pixel by pixel within four
    // lines of it, that passes every test (a joint crowded by supports and
    // a triad may leave room only between the places tried).
    // Stacked: the number on one line and its unit on the next, a box about
    // half as wide, for the caption's value where a box of one line beside
    // its member would reach as near another's (members overlapping along
    // one line on the screen, the member short and at the window's edge).
    bool PlaceNearest(const LabelRequest& r, bool stacked = false);
    // The value the caption names with no room within four lines of its
    // point: the box nearest its point anywhere in the window that is clear
    // of the lines, the symbols and the labels placed, and nearer its own
    // member than any other. A narrow view may leave room only above or below the
    // model, farther out than the places around a point reach.
    bool PlaceInOpenRoom(const LabelRequest& r);
    // Writes, where the window is clear, why the value its caption names is
    // not labelled: the view is too small for it, or (words given) the
    // member holding it is seen end-on. The words are the parts joined by a
    // space, on one line or, in a narrow window, on lines as wide as it
    // holds; they never stand over a label placed.
    void WriteTooSmall(std::optional<shell::Colour> colour, const std::vector<std::string>& parts);
    // What the labels of the plot keep clear of besides each other: the
    // restraint symbols and triads (found at the plot's first label) and the
    // vector heads drawn.
    std::vector<gfx::Rect> symbols_;
    // The whole box of each support's symbol: a label of a point under one
    // that finds no room nearer stands beside it.
    std::vector<gfx::Rect> besideSymbols_;
    // True while stations are visited: the deflected shape is not drawn.
    bool quiet_ = false;
    std::unique_ptr<DeformedAxesFile> axes_;
    std::unique_ptr<StationValues> stations_;
    const void* stationsFile_ = nullptr;
};

// The effective scale of a diagram of plot kind and item (model length per
// unit of the quantity): the force scales for item 1 of kinds 1 to 4, the
// stress scale for item 2, the deflection scale for kind 5 items 1, 3..5;
// 0 for anything else.
float DiagramScale(std::int16_t kind, std::int16_t item, float axial, float shear, float moment,
                   float torsion, float stress, float deflection);

}  // namespace results
