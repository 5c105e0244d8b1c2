/*
 * Turns presses on the tool and view buttons into changes of session and host switches, followed
 * by calls on the session or the ToolHost. A button's index ties everything together: the tables
 * list it, the control name is built from it, ToolClick switches on it, and ViewButtonClick hands
 * it unchanged to ViewCommand as the command code. Apart from the constant tables no state is kept
 * here; flags live in the Session and in the host's Switches(), and are written before the
 * ViewCommand that has to show them. The BMP path asks for a file name, takes the picture from the
 * host and encodes it in memory before writing.
 */
#include "app/shell/tool_buttons.h"

#include <exception>

#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/files.h"
#include "common/records.h"

namespace shell {

namespace {

// The extents of the displayed model, and the focal distance they give
// becomes the one a fit restores.
void ExtentsAsBaseFocus(Session& s, ToolHost& host)
{
    // The returned extents are dropped here; the call matters for the focal distance it leaves in
    // the view. Without the service the present focal distance is copied as it stands.
    if (s.services.ModelExtents) {
        s.services.ModelExtents();
    }
    host.Switches().BaseFocalDistance = s.store.view.FocalDistance;
}

// The case, set and view selection dialog afresh with a saved-view request.
void SavedViewDialog(Session& s, std::int16_t request, const std::string& what)
{
    s.DialogMode = request;
    if (!s.services.SelectCase) {
        s.NotAvailable(what);
        return;
    }
    if (s.services.UnloadForm) {
        s.services.UnloadForm("frmSELCASE");
    }
    s.services.SelectCase(request);
}

// Anything other than 1 counts as off: 0 and 2 both become 1, and 1 becomes 0.
void Toggle(std::int32_t& flag)
{
    flag = flag == 1 ? 0 : 1;
}

}  // namespace

// ---- the buttons ---------------------------------------------------------------------

const std::vector<BarButton>& ToolButtons()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Position and index agree here (0 to 28). The entries flagged true are exactly
    // those listed in SideBarTools; the ones flagged false are those in ToolBarOrder.
    static const std::vector<BarButton> buttons = {
        {0, false, "N?", "Node Query"},
        {1, false, "E?", "Element Query"},
        {2, false, "Clip", "Orthogonal Window Clip"},
        {3, false, "UnCl", "Remove Window Clip"},
        {4, false, "LR", "Local Rotation/Coord System"},
        {5, false, "N", "Label Node"},
        {6, false, "E", "Label Element"},
        {7, false, "G", "Label Geom Codes"},
        {8, false, "M", "Label Mat Codes"},
        {9, false, "Prt", "Print Graphics"},
        {10, false, "VB", "Virtual Beam View"},
        {11, false, "Le", "Label Entities"},
        {12, false, "BMP", "Save Graphic(BMP)"},
        {13, true, "Capture", "Capture View"},
        {14, true, "Show", "Show Captured View"},
        {15, false, "SV", "Save View to File"},
        {16, false, "OV", "Open View from File"},
        {17, false, "Fill", "Element Solid Fill"},
        {18, false, "Shr", "Element Shrink (FE)"},
        {19, false, "Per", "Perspective View"},
        {20, true, "Dynamic", "Dynamic Model Views..."},
        {21, false, "FE", "Free Edge Check (FE)"},
        {22, true, "Rot/Tr", "Dynamic View - Rotation/Trans Toggle"},
        {23, true, "IsoClip", "ISO Window Clip"},
        {24, true, "Test 24", "Test 24"},
        {25, true, "Centre", "Set Centre of Rotation (N Pick)"},
        {26, true, "N by E", "Nodes-Only by Element Assoc"},
        {27, false, "SD", "Single/Append to Display"},
        {28, false, "Page", "Graphics - Printer Orientation"},
    };
    return buttons;
}

// Position and index differ in this table: position 3 holds index 4, and since there is no index
// 5, position 5 holds index 6. Look an entry up by its index field, not by its place.
const std::vector<BarButton>& ViewButtons()
{
    static const std::vector<BarButton> buttons = {
        {0, true, "Refresh", "R(r) Key also Refreshes"},
        {1, true, "Zoom", "Zoom Window"},
        {2, true, "Full ", "Right Button to Centralise Graphic Origin"},
        // The index is the view command code: 4 narrows the extents (in), 3
        // widens them (out).
        {4, true, "+", "Zoom In"},
        {3, true, "-", "Zoom Out"},
        {6, true, "RotL", "Rotate"},
        {7, true, "RotU", "Rotate"},
        {8, true, "RotD", "Rotate"},
        {9, true, "RotR", "Rotate"},
        {10, true, "PanL", "Pan"},
        {11, true, "PanD", "Pan"},
        {12, true, "PanU", "Pan"},
        {13, true, "PanR", "Pan"},
        {14, true, "Iso View", "Right Button to Reverse"},
        {15, true, "X-Y", "Right Button to Reverse"},
        {16, true, "Z-Y", "Right Button to Reverse"},
        {17, true, "X-Z", "Right Button to Reverse"},
    };
    return buttons;
}

const std::vector<int>& ToolBarOrder()
{
    // The negative entries match no index in ToolButtons, so they must be told apart before an
    // entry is used to look up a button.
    static const std::vector<int> order = {0,  1,  2, 3,  4,  5,  6,  7,  8,  11, -1, -2, 27,
                                           -3, 28, 9, 12, 15, -4, 16, 10, 17, 18, 19, -5, 21};
    return order;
}

const std::vector<int>& SideBarTools()
{
    static const std::vector<int> tools = {13, 14, 20, 22, 23, 25, 26, 24};
    return tools;
}

std::string ToolName(int index)
{
    return Indexed("cmdTool", index);
}

std::string ViewButtonName(int index)
{
    return Indexed("cmdVIEWC", index);
}

// ---- the rules -------------------------------------------------------------------------

void ArmWindowClip(Session& s, std::int16_t mode, const std::function<void(std::int16_t)>& setClipMode,
                   const std::function<void(std::int16_t)>& clipReset)
{
    // Either callback may be empty and is then skipped. The mode is set before the reset runs.
    if (setClipMode) {
        setClipMode(mode);
    }
    if (clipReset) {
        clipReset(0);
    }
    // Saved before SetStatus puts up the clip message, otherwise the earlier prompt could not be
    // kept.
    s.SavedStatusText = s.StatusPrompt;
    s.SetStatus(mode == kIsoWindowClip ? "Iso Window Clip - Select Window" : "Window Clip - Select Window");
}

// Handles one tool button by index. Switches that belong to the host are reached by reference
// through Switches(), so changing them here changes the host's own values. An index without a case
// does nothing except return the focus to the view.
void ToolClick(Session& s, ToolHost& host, int index)
{
    const auto armClip = [&s, &host](std::int16_t mode) {
        ArmWindowClip(
            s, mode, [&host](std::int16_t m) { host.Switches().WindowClipMode = m; },
            [&host](std::int16_t m) { host.ClipReset(m); });
    };
    model::ViewState& view = s.store.view;
    switch (index) {
        case 0:
        case 25:
            // Both buttons share the node pick; the purpose, 0 for the query and 1 for the centre
            // of rotation, is set before the prompt so that the pick can be told apart.
            s.NodePickPurpose = index == 0 ? 0 : 1;
            PickNodePrompt(s);
            break;
        case 1:
            s.NewCommand();
            s.PickState[0] = 4;
            s.SetStatus("Elem List - Pick Elem");
            break;
        case 2:
            armClip(kOrthogonalWindowClip);
            break;
        case 3:
        case 4:
            host.ClipReset(std::int16_t(index - 2));  // 1 clip off, 2 local rotations
            break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 11: {
            // Node numbers, element numbers, geometric and material codes, entity labels.
            const std::int16_t kinds[] = {1, 0, 2, 3, -1, -1, 5};
            // The table starts at button 5: index 5 gives kind 1, index 6 gives 0, and index 11
            // gives kinds[6] = 5. The two -1 entries fill the places of 9 and 10, which have their
            // own cases and never get here.
            host.ToggleLabels(kinds[index - 5]);
            break;
        }
        case 9:
            if (s.services.PrintGraphics) {
                s.services.PrintGraphics();
            } else {
                s.NotAvailable("Print Graphics");
            }
            break;
        case 10:
            // Solid faces belong to the solid beams: both go off together.
            if (view.BeamSolidView != 0) {
                view.BeamSolidView = 0;
                view.SolidFill = 0;
            } else {
                // Switching the beams on leaves SolidFill as it is; button 17 controls that
                // separately.
                view.BeamSolidView = 1;
            }
            // Code 0 is the one the Refresh button sends, so the view follows the flags just
            // changed.
            s.ViewCommand(0);
            break;
        case 12:
            SaveGraphicBmp(s, host);
            break;
        case 13:
            s.RunOperation("CaptureViewRecord", "Capture View");
            break;
        case 14:
            if (s.services.ApplyViewRecord) {
                s.services.ApplyViewRecord(-1);
            } else {
                s.NotAvailable("Show Captured View");
            }
            break;
        case 15:
            SavedViewDialog(s, 13, "Save View to File");
            break;
        case 16:
            SavedViewDialog(s, 12, "Open View from File");
            break;
        case 17:
            Toggle(view.SolidFill);
            host.ViewCoefficients();
            s.ViewCommand(0);
            break;
        case 18: {
            std::int32_t& shrink = host.Switches().ShrinkElements;
            Toggle(shrink);
            // The host's switch is the one toggled; this copy must be renewed with it or the two
            // would disagree. The value is 0 or 1 here, so the narrowing loses nothing.
            s.viewShared.ShrinkElements = std::int16_t(shrink);  // what the display dialog shows
            s.ViewCommand(0);
            break;
        }
        case 19:
            if (view.PerspectiveOn == 1) {
                view.PerspectiveOn = 0;
            } else {
                view.PerspectiveOn = 1;
                // A focal distance of 0 means none has been set yet, so one is obtained before the
                // perspective view is drawn. A distance already in use is kept, and so is the base
                // one.
                if (view.FocalDistance == 0) {
                    ExtentsAsBaseFocus(s, host);
                }
            }
            // Code 2 is that of the Full button, sent whether perspective went on or off, where
            // the other flags make do with the refresh code 0.
            s.ViewCommand(2);
            break;
        case 20:
            if (view.FocalDistance == 0) {
                // The focal distance has to be there before the form opens, as for perspective in
                // button 19.
                ExtentsAsBaseFocus(s, host);
            }
            s.ShowForm("frmRotateMod", "Dynamic Model Views");
            break;
        case 21: {
            std::int16_t& freeEdges = host.Switches().FreeEdgeCheck;
            if (freeEdges != 0) {
                // Cleared before the refresh, so that the redraw already sees the check as off.
                freeEdges = 0;
                s.ViewCommand(0);
            } else {
                s.window.SetWaitCursor(true);
                host.DrawSolidFreeEdges();
                s.window.SetWaitCursor(false);
            }
            break;
        }
        case 22:
            // The two shifts trade the value 2 between them, and RotateShift alone decides the
            // direction: (2, 0) becomes (0, 2) and back. If both are 0, the first click gives
            // rotation the 2.
            if (view.RotateShift != 0) {
                view.RotateShift = 0;
                view.PanShift = 2;
            } else {
                view.RotateShift = 2;
                view.PanShift = 0;
            }
            break;
        case 23:
            armClip(kIsoWindowClip);
            break;
        case 26:
            host.DisplayCommand(0);
            break;
        case 27:
            if (s.viewShared.AppendDisplay != 0) {
                s.viewShared.AppendDisplay = 0;
                // The caption shows the mode now in force, not the one a click would bring; the
                // table's initial "SD" corresponds to flag 0.
                s.controls.SetCaption(ToolName(27), "SD");
            } else {
                s.viewShared.AppendDisplay = 1;
                s.controls.SetCaption(ToolName(27), "AD");
            }
            break;
        case 28:
            PrinterOrientationButton(s, host);
            break;
        default:
            break;  // 24: the hidden test button
    }
    // Reached from every case, so that the keyboard goes back to the view after a button has taken
    // the focus.
    s.window.FocusActiveView();
}

// The two query buttons come through here because the mouse button matters to them. It is stored
// before ToolClick starts the pick; ToolClick itself does not set it, so a direct call would use
// the value of the previous query.
void ToolMouseUp(Session& s, ToolHost& host, int index, int button)
{
    if (index != 0 && index != 1) {
        return;
    }
    s.QueryListMode = std::int16_t(button);
    ToolClick(s, host, index);
}

void ViewButtonClick(Session& s, int index)
{
    s.ViewCommand(std::int16_t(index));
    s.window.FocusActiveView();
}

// For buttons 14 to 17 a left press only clears ReverseView and leaves the command to a separate
// ViewButtonClick. Any other mouse button, the middle one included, sets it and runs the command
// at once. The flag stays until the next press on one of these four.
void ViewButtonMouseDown(Session& s, int index, int button)
{
    if (index >= 14 && index <= 17) {
        s.ReverseView = button == kLeftButton ? 0 : 1;
        if (button != kLeftButton) {
            ViewButtonClick(s, index);
        }
    } else if (index == 2 && button == kRightButton) {
        // The origin of the view moves to the centre of what is displayed, then the fit.
        if (s.services.ModelExtents) {
            const std::array<float, 3> c = s.services.ModelExtents();
            // The cast turns a negative CurView into a huge number, so this one comparison rejects
            // both ends of the range.
            if (std::size_t(s.CurView) < s.views.size()) {
                ViewSlot& v = s.views[std::size_t(s.CurView)];
                // The second and third model axes change places and two signs turn: a centre of
                // (10, 20, 30) gives the origin (-10, 30, -20).
                v.ViewOriginP1 = -c[0];
                v.ViewOriginP2 = c[2];
                v.ViewOriginP3 = -c[1];
            }
        }
        // The fit runs even when no extents were available and the origin stayed where it was.
        ViewButtonClick(s, index);
    }
}

void SaveGraphicBmp(Session& s, ToolHost& host)
{
    const std::optional<std::string> answer = s.prompter.InputText(
        "Enter Filename for BMP graphics file\r\rWhite background recommended (Use Displ:Menu)", kProduct,
        s.store.ModelDir + "/Plot1.BMP");
    // A cancelled prompt and an empty name both skip the file, without a message.
    if (answer && !answer->empty()) {
        const std::optional<ViewPicture> picture = host.ActiveViewPicture();
        // Checked before encoding, since EncodeBmp accepts an empty size and would return a file
        // of headers only.
        if (!picture || picture->Width <= 0 || picture->Height <= 0) {
            s.prompter.Message("No view to save as " + *answer, kProduct, common::Icon::Exclamation);
        } else {
            try {
                common::WriteFileAtomic(*answer, EncodeBmp(*picture));
            } catch (const std::exception& e) {
                // A picture that could not be written is said, never lost in silence.
                s.prompter.Message(std::string("The graphics file could not be written.\r\r") + e.what(),
                                   kProduct, common::Icon::Exclamation);
            }
        }
    }
    // Outside the branch on purpose of the flow: the clipboard copy is made after a cancel, a
    // missing picture or a reported write error as well.
    host.CopyViewToClipboard();
}

void PrinterOrientationButton(Session& s, ToolHost& host)
{
    std::uint8_t& orientation = host.Switches().PrinterOrientation;
    // Any value other than 2 becomes 2, so an unset orientation goes to landscape on the first
    // click.
    orientation = orientation == 2 ? 1 : 2;
    // The button stays pressed for landscape.
    s.controls.Check(ToolName(28), orientation == 2);
    // The new orientation is already stored by now; answering No only leaves out the scaling.
    if (s.prompter.Ask("Scale active Window to Printer", kProduct, common::Buttons::YesNo,
                       common::Icon::Question) == common::Answer::Yes) {
        host.ScaleViewToPrinter();
    }
}

// ---- bitmap ----------------------------------------------------------------------------

std::vector<std::uint8_t> EncodeBmp(const ViewPicture& picture)
{
    // Negative sizes count as 0, which yields the 54 header bytes and no pixels.
    const std::size_t width = std::size_t(picture.Width > 0 ? picture.Width : 0);
    const std::size_t height = std::size_t(picture.Height > 0 ? picture.Height : 0);
    // BMP rows are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes, and (15 + 3) / 4
    // * 4 gives 16.
    const std::size_t row = (width * 3 + 3) / 4 * 4;
    const std::size_t header = 14 + 40;
    std::vector<std::uint8_t> b;
    b.reserve(header + row * height);
    common::RecordWriter w(b);
    // The 14-byte file header: signature, total size, a reserved zero and the offset of the
    // pixels. For 5 by 2 pixels the total is 54 + 16 * 2 = 86. The order and width of these fields
    // are fixed by the format.
    w.U8('B').U8('M').I32(std::int32_t(header + row * height)).I32(0).I32(std::int32_t(header));
    // The 40-byte info header, for one plane of 24 bits without compression. The positive height
    // declares the rows to be stored bottom up, which the loop below must match.
    w.I32(40).I32(std::int32_t(width)).I32(std::int32_t(height)).I16(1).I16(24).I32(0);
    w.I32(std::int32_t(row * height)).I32(3780).I32(3780).I32(0).I32(0);  // 96 dots per inch
    // Comes after the headers, which it keeps, and fills the pixel area with zeros; row padding is
    // never written again and relies on this.
    b.resize(header + row * height, 0);
    for (std::size_t y = 0; y < height; ++y) {
        // The top row of the picture goes last: with 2 rows of 16 bytes, y = 0 starts at 70 and y
        // = 1 at 54.
        const std::size_t out = header + (height - 1 - y) * row;
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t in = (y * width + x) * 3;
            // The source rows are packed without padding. If Rgb is shorter than the size
            // promises, the pixels it lacks stay black instead of being read past the end.
            if (in + 2 >= picture.Rgb.size()) {
                break;
            }
            b[out + x * 3] = picture.Rgb[in + 2];  // blue, green, red
            b[out + x * 3 + 1] = picture.Rgb[in + 1];
            b[out + x * 3 + 2] = picture.Rgb[in];
        }
    }
    return b;
}

}  // namespace shell
