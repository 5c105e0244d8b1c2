// The buttons of the side bar and the tool bar of the main window: the view
// buttons (cmdVIEWC, whose index is the view command they run) and the tool
// buttons (cmdTool) with their switches: queries, clipping, labels, printing,
// saved views, display switches, the bitmap of the view and the printer
// orientation.
//
// The drawing's own routines and switches and the window's picture, clipboard
// and printer page are reached through ToolHost, so every rule here runs
// without a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

class Session;

// The picture of a view window: Width x Height pixels, rows from the top,
// three bytes (red, green, blue) per pixel.
struct ViewPicture {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb;
};

// The picture as a 24-bit uncompressed bitmap file (rows from the bottom,
// each padded to four bytes).
std::vector<std::uint8_t> EncodeBmp(const ViewPicture& picture);

// The switches of the drawing that the buttons change.
struct DrawSwitches {
    std::int16_t& WindowClipMode;      // 5 iso window clip, 0 orthogonal
    std::int32_t& ShrinkElements;      // 1 = finite elements drawn shrunk
    std::int16_t& FreeEdgeCheck;       // 1 = free edges drawn after every redraw
    std::uint8_t& PrinterOrientation;  // 1 portrait, 2 landscape
    float& BaseFocalDistance;          // the focal distance a fit restores
};

// What the buttons ask of the drawing and of the main window.
class ToolHost {
public:
    virtual ~ToolHost() = default;
    virtual DrawSwitches Switches() = 0;
    // The drawing's routines on the active view.
    virtual void ClipReset(std::int16_t mode) = 0;
    virtual void ToggleLabels(std::int16_t kind) = 0;
    virtual void ViewCoefficients() = 0;
    virtual void DrawSolidFreeEdges() = 0;
    // The active view window's picture as it stands; nullopt without a view.
    virtual std::optional<ViewPicture> ActiveViewPicture() = 0;
    // Puts the active view window's picture on the clipboard.
    virtual void CopyViewToClipboard() = 0;
    // The active view window in its normal state, its width from its height
    // and the printer's page in PrinterOrientation; then a redraw.
    virtual void ScaleViewToPrinter() = 0;
    // Short-cut command n of the view windows (8 sets the active coordinate system).
    virtual void ShortCutMenu(std::int16_t n) = 0;
    // The Display menu's command `index` (0 nodes only by element association),
    // the same routine as its menu item.
    virtual void DisplayCommand(int index) = 0;
};

// One button of the bars: its index, whether it sits on the side bar, its
// short caption (the picture of a picture button) and its tool tip.
struct BarButton {
    int Index;
    bool SideBar;
    const char* Caption;
    const char* ToolTip;
};

// The tool buttons cmdTool 0..28 by index (24 is the hidden test button).
const std::vector<BarButton>& ToolButtons();
// The view buttons cmdVIEWC 0..17 without 5, top to bottom.
const std::vector<BarButton>& ViewButtons();
// The tool bar from left to right: tool button indexes, with -1 where the
// status prompt sits, -2 the active groups, -3 the entity label, -4 the saved
// view scroller, -5 the coordinate system label.
const std::vector<int>& ToolBarOrder();
// The tool buttons of the side bar, top to bottom.
const std::vector<int>& SideBarTools();

// The control name of a tool and of a view button: "cmdTool(12)", "cmdVIEWC(2)".
std::string ToolName(int index);
std::string ViewButtonName(int index);

// Mouse buttons as the bars report them.
inline constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

// Window clip modes of the drawing.
inline constexpr std::int16_t kOrthogonalWindowClip = 0, kIsoWindowClip = 5;

// Arms the window clip of the active view (tool buttons 2 and 23, and the
// Display menu's "Window Clip - Iso View"): the drawing's clip mode set, the
// clip window's pick state toggled (ClipReset 0) and the prompt shown; the
// status text comes back when the window has been picked. An empty step is
// left out.
void ArmWindowClip(Session& s, std::int16_t mode, const std::function<void(std::int16_t)>& setClipMode,
                   const std::function<void(std::int16_t)>& clipReset);

// cmdTool_Click: the action of tool button `index`, then the focus to the
// active view (for every index, the hidden 24 included).
void ToolClick(Session& s, ToolHost& host, int index);
// cmdTool mouse-up: for the two query buttons the mouse button is kept in
// QueryListMode (2 = node and element queries alternate) and the button's
// action runs; other buttons run theirs through their click.
void ToolMouseUp(Session& s, ToolHost& host, int index, int button);

// cmdVIEWC click: view command `index` on the active view, then the focus.
void ViewButtonClick(Session& s, int index);
// cmdVIEWC mouse-down: the iso and plane views look from the opposite side
// after any button but the left one, and "Full " with the right button first
// moves the view origin to the centre of the displayed model. A press that is
// not the left button runs the click itself (a left press clicks on release).
void ViewButtonMouseDown(Session& s, int index, int button);

// Tool button 12: asks for the bitmap file (default Plot1.BMP in the model's
// folder), writes the active view's picture there whole or not at all,
// telling the user when it cannot, and then, whatever the answer, puts the
// picture on the clipboard.
void SaveGraphicBmp(Session& s, ToolHost& host);
// Tool button 28: portrait and landscape alternate; on Yes to "Scale active
// Window to Printer" the active view window takes the page's shape.
void PrinterOrientationButton(Session& s, ToolHost& host);

}  // namespace shell
