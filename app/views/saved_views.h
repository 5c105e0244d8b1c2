// Saved views, the dimension lines kept with them and the model rotation
// dialog's rules.
//
// A saved view keeps what makes a view window look the way it does (clip box,
// filters, labels, switches, plot area, extents, angles, scale, origin, the
// model rotation and, when asked, the task with its load case, result case
// and result plot settings). Saved view n lives beside the model in three
// files: record n + 1 of the view file (model path + ".BVU", 265-byte
// records), entry n + 1 of the view index (".NSV", the named-set records) and
// its dimension lines in model path + ".dm" + n. One record in memory serves
// capture, save, load and apply; it is also the captured view of the tool bar.
//
// The dimension lines are the drawing's one list (draw::Graphics::DimLines);
// their file is the count (int16) and per line two node labels, the axis
// (int16 each) and three float32 placement values: 2 + 18 x count bytes. The
// dimension dialog's scratch copy is model path + ".~dm".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/draw/graphics.h"

namespace shell {
class Session;
}

namespace views {

inline constexpr std::size_t kSavedViewRecordLength = 265;
inline constexpr std::size_t kSavedViewTitleLength = 50;
inline constexpr const char* kSavedViewFile = ".BVU";
inline constexpr const char* kDimensionScratch = ".~dm";
inline constexpr std::size_t kDimensionLineLength = 18;

inline constexpr const char* kSaveTaskQuestion = "Save TASK dependent settings";
inline constexpr const char* kDimensionsLostQuestion = "All dimensions will be lost.  Close?";
inline constexpr const char* kDimensionCaption = " Add Dimensions";
inline constexpr const char* kRotationCaption = "Model & ViewPort Rotation";
inline constexpr const char* kNothingCaptured = "No view has been captured or opened yet";

// One saved view as its file record holds it (offsets in the comments).
// Integer settings kept in four-byte fields are reals here as on file.
struct SavedViewRecord {
    std::string Title;                               // 0: 50 characters, blank-padded on file
    std::int16_t ClipActive = 0;                     // 50
    std::array<std::uint8_t, 4> Reserved{};          // 52: kept as read, never used
    std::int16_t PerspectiveOn = 0;                  // 56
    std::int16_t SolidFill = 0;                      // 58
    std::int16_t ActNodeGroup = 0;                   // 60: ActEGroup(1)
    std::int16_t ActElemGroup = 0;                   // 62: ActEGroup(0)
    std::int16_t BeamSolidView = 0;                  // 64
    std::int16_t URPlotSource = 0;                   // 70 (66 and 68 are written 0)
    std::array<float, 6> Clip{};                     // 74: X min, X max, Y min, Y max, Z min, Z max
    std::int16_t ViewNodeGroup = 0;                  // 98 (72 is written 0)
    std::int16_t ViewElemGroup = 0;                  // 100
    std::int16_t GroupSet = 0;                       // 102
    std::int16_t ViewGeomFilter = 0;                 // 104
    std::int16_t ViewMatFilter = 0;                  // 106
    std::int16_t CoupleStiffFilter = 0;              // 108
    std::int16_t CoupleRefFilter = 0;                // 110
    std::int16_t ElementLabelKind = 0;               // 112
    std::int16_t NodeLabelOn = 0;                    // 114
    std::array<float, 4> PlotArea{};                 // 116: left, right, bottom, top pixels
    std::array<float, 4> Extents{};                  // 132: X max, X min, Y max, Y min
    float ViewAngleH = 0, ViewAngleV = 0;            // 148, 152: radians
    float RotMatrixOn = 0;                           // 156
    float ViewScale = 0;                             // 160
    std::array<float, 3> Origin{};                   // 164
    std::int16_t Task = 0;                           // 176: 0 none
    std::array<std::int16_t, 6> Display{};           // 178: elements, nodes, couples, restraints, orientation
                                                     //      triad, active system triad
    std::int16_t FocalDistance = 0;                  // 190: whole number
    std::array<std::int16_t, 3> ModelRotAngles{};    // 192: degrees
    std::array<std::int16_t, 5> LoadDisplay{};       // 198: nodal, prescribed, distributed, point, thermal
    std::array<std::uint8_t, 7> EntityLabelFlags{};  // 208
    std::int16_t LoadCase = 0;                       // 215
    std::int16_t ResultCase = -1;                    // 217: -1 none
    // 219..242: plot kind below 20 the six diagram scales (deflection, axial,
    // torsion, shear, moment, stress); 20 and above legend min, legend max,
    // contour count, filled switch, (235 kept), engineer's units switch.
    std::array<float, 6> PlotReals{};
    // 243, 245: below 20 diagram points and axis; else contours on the
    // deformed geometry and (245 kept).
    std::array<std::int16_t, 2> PlotInts{};
    std::int16_t ResultsShown = 0;             // 247
    std::int16_t PlotKind = 0;                 // 249
    std::int16_t PlotItem = 0;                 // 251
    float URLowerLimit = 0, URUpperLimit = 0;  // 253, 257
    std::int16_t ShowURValue = 0;              // 261
    std::int16_t DesignCodeType = 0;           // 263
};

// The record as its 265 file bytes, and back (fewer bytes throw
// common::FormatError).
std::array<std::uint8_t, kSavedViewRecordLength> PackSavedView(const SavedViewRecord& r);
SavedViewRecord UnpackSavedView(std::span<const std::uint8_t> bytes);

// The dimension list of the drawing as file bytes: 2 + 18 x DimCount.
std::vector<std::uint8_t> PackDimensions(const draw::Graphics& g);
// Lines 1..count from file bytes; what follows them is ignored. An empty
// file gives no lines. A count below 0 or above what the bytes hold, a node
// label outside 1..maxNode, an axis outside 0..3 or an offset that is not a
// finite number throws common::FormatError naming `what` and the line.
std::vector<draw::Graphics::DimensionLine> UnpackDimensions(std::span<const std::uint8_t> bytes,
                                                            const std::string& what, int maxNode);

// The dimension file of saved view n: model path + ".dm" + n.
std::filesystem::path DimensionFile(const std::string& modelPath, int view);

// The saved views, the dimension dialog's commands and the model rotation
// dialog's rules of the main program, over the session and the drawing.
class SavedViews {
public:
    SavedViews(shell::Session& s, draw::Graphics& g);

    // The task switch of the main window (its task menu), and the unity-ratio
    // load of the result graphics; each may be empty (nothing switched or
    // loaded).
    std::function<bool(std::int16_t task)> SwitchTask;
    std::function<void(std::int16_t mode)> LoadUnityRatios;
    // The contour plot command of plot kind 20 + index (index 0..10) of the
    // result menus; empty: the contour settings are set, no plot is made.
    std::function<void(int index)> FeContour;

    // ---- saved views ----------------------------------------------------------------

    // The active view and the global settings into the record; asks about
    // the task in tasks above 1.
    void CaptureViewRecord();
    // The record applied to the active view (n: the saved view it came from,
    // -1 the captured view) and the view redrawn. Refused, with a message and
    // nothing changed, when the record holds no view, was not loaded for n or
    // holds values that cannot be used (false).
    bool ApplyViewRecord(std::int16_t n);
    // Mode 1 saves the record (with the index entry and the dimension lines)
    // as view n; mode 0 loads view n into the record; other modes only touch
    // the files. False, after a message, when a file failed (the record then
    // counts as not loaded).
    bool ViewFiles(std::int16_t mode, std::int16_t n);
    // The case chooser's step: retrieve (0) or save (1) view n with `title`,
    // or retitle (2) saved view n, which keeps the view as it was saved.
    bool SavedView(std::int16_t mode, std::int16_t n, const std::string& title);

    SavedViewRecord& Record() { return record_; }
    // Whether the record holds saved view n (loaded or saved last).
    bool Holds(std::int16_t n) const { return load_ == Load::Loaded && loadView_ == n; }

    // ---- the dimension dialog's commands ----------------------------------------------

    // An axis button: i 0 X, 1 Y, 2 Z.
    void DimAxis(int i);
    // The value of offset box i (0 X, 1 Y, 2 Z) as new lines take it.
    void SetDimBox(int i, float value);
    const draw::Graphics& Drawing() const { return g_; }
    void DimAlign(bool on);
    void DimActiveSwitch(bool on);
    void DimLinkSwitch(bool on);
    // "Undo Last".
    void DimUndo();
    // "Remove All" (closing false) and "Close" (true) after the question;
    // false when the user answered No.
    bool DimRemoveAll(bool closing);
    // "S" and "R" through the scratch file; false, after a message, when it
    // failed (the list is then as it was).
    bool DimSaveScratch();
    bool DimRestoreScratch();

    // ---- the model rotation dialog ----------------------------------------------------

    // What the five rows and the step bar show. Row order: 0 X, 1 Z, 2 Y (the
    // three model angles by ModelRotAngles index), 3 V, 4 H.
    struct RotationRows {
        std::array<int, 5> Slider{};
        std::array<int, 5> Label{};
        int StepBar = 1;
    };
    // Load: extents, the model rows from ModelRotAngles, the rotation matrix
    // of the active view on.
    RotationRows RotationLoad();
    // Activation: false when there is no model (focal distance 0) and the
    // dialog is to close; else the rows from the view's angles.
    bool RotationActivate(RotationRows& rows);
    // The step bar: RotateStep = value / 4 degrees.
    void RotationStep(int value);
    // A scroll event of slider `row` at `value`: the outline step in outline
    // mode, else one live step.
    void RotationScroll(int row, int value, bool outline);
    // The outline drawing step of slider `row`; the value label's new text
    // in `label` when the angle moved.
    void DrawBox(int row, int value, int* label = nullptr);
    // "Re- fresh", "In", "SI", "RI" and the small model-rotation box.
    void RotationRefresh();
    void RotationIn();
    void SetIso();
    RotationRows ResetIso();
    void RotationMatrixSwitch(bool on);
    bool CoSys = false;  // the outline shows the active system's triad

    // The outline box's corner points in view pixels: the starting box of
    // this redraw and the moving box.
    using Outline = std::array<std::array<std::int32_t, 2>, 8>;
    const Outline& StartOutline() const { return start_; }
    const Outline& MovingOutline() const { return current_; }

private:
    views::ViewRecord& Active();
    bool CheckRecord(std::int16_t n);
    void ApplySteps(std::int16_t n);
    void ApplyResults();
    // False, with nothing written, when the user keeps a dimension file
    // whose read was refused.
    bool WriteFiles(std::int16_t n);
    bool ReadFiles(std::int16_t n);
    // The dimension lines of `file` (none when it is missing); a refusal is
    // noted in the store's RefusedReads and thrown, a read whole lifts it.
    std::vector<draw::Graphics::DimensionLine> ReadDimensions(const std::filesystem::path& file);
    // Before `file` is written with the lines shown, or removed: true unless
    // its read was refused and the user keeps it (common::AgreedToWriteOver).
    // `removedWhenEmpty`: the save removes the file when no line is shown.
    bool AgreedToWriteDimensions(const std::filesystem::path& file, const std::string& title,
                                 bool removedWhenEmpty);
    void ProjectOutline(Outline& points);
    void DrawOutLine(gfx::Canvas& dc, const Outline& points);
    void PaintOutlines();
    RotationRows ViewRows();

    shell::Session& s_;
    draw::Graphics& g_;
    SavedViewRecord record_;
    bool hasRecord_ = false;  // captured or loaded since the start
    // What the last ViewFiles(0, n) or save did with view loadView_: the
    // record holds it, its entry was not in use, or a file failed.
    enum class Load { None, Loaded, Missing, Failed };
    Load load_ = Load::None;
    std::int16_t loadView_ = -1;

    bool ready_ = false;
    std::array<int, 5> lastSeen_{};
    Outline start_{}, current_{};
};

// Builds the saved views over the session and the drawing and fills the
// session's services ViewFiles, ApplyViewRecord, SavedView and
// FillDimensionList and the operation "CaptureViewRecord".
std::shared_ptr<SavedViews> InstallSavedViews(shell::Session& s, draw::Graphics& g);

}  // namespace views
