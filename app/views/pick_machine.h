// The pick state machine of the view windows: what a press, release or move
// of the mouse, a key or the loss of the focus means in the current pick
// state. A command arms it by setting GenTask, PickState[0] and a prompt; the
// machine then finds entities through the pick services, hands them to the
// operations of the editing, load and generation subsystems, draws the rubber
// box and the rubber line on the view's overlay, and moves to the next state.
// The middle button rotates or pans the view by dragging.
//
// Everything it calls goes through PickServices, so it runs and is tested
// without a window. Positions are plot pixels of the active view (y down).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/session.h"

namespace draw {
class Graphics;
}

namespace views {

// Buttons and shift keys as the events give them.
inline constexpr int kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;
inline constexpr int kShiftKey = 1, kCtrlKey = 2, kAltKey = 4;

// What the pick machine calls.
class PickServices {
public:
    virtual ~PickServices() = default;
    // A service by its name with its integer arguments: the pick, query and
    // selection services ("ShowNodeInfo", "SelectNodes", "ShortCutMenu" ...),
    // the view services ("ViewCommand", "RubberBand", "ZoomWindowFinish",
    // "ClipBoxByWindow", "NormaliseWindowBox", "SetViewScale", "DrawNode",
    // "DrawElement", "DrawSolidElement"), the operations ("RunNodeTask",
    // "InsertBend" ...), the load appliers and finders, the node placement
    // routines, the dialogs by form name ("frmRESTRA") and "UpdateStatusBar".
    virtual void Call(std::string_view name, std::initializer_list<int> args = {}) = 0;
    // PickNode: PickedLabel and PickedNode (0 when none) and PickPixelX/Y.
    virtual void PickNode() = 0;
    // PickElement: PickedLabel and PickedElem; returns the kind (1 element, 2 couple).
    virtual std::int16_t PickElement() = 0;
    // The pop-up menu "mnuLabel" at the pointer.
    virtual void PopupMenu(float x, float y) = 0;
    // Rubber figures on the overlay of the active view: a dotted white box or
    // a solid white line from (x1, y1) to (x2, y2); Clear removes the figure.
    virtual void RubberBox(float x1, float y1, float x2, float y2) = 0;
    virtual void RubberLine(float x1, float y1, float x2, float y2) = 0;
    virtual void ClearRubber() = 0;
    // Width and height of the draw target in pixels (the panning step).
    virtual float ScaleWidth() = 0;
    virtual float ScaleHeight() = 0;
};

// The form-level drag values of one view window.
struct DragState {
    float DragRefX = 0, DragRefY = 0;  // reference point of the middle-button drag
    float DragDX = 0, DragDY = 0;      // displacement from it at the last move
};

// What one click runs: the service rows of the three action tables.
struct ActionRow {
    std::int16_t code;    // GenTask
    const char* service;  // the service the row reaches first
};
// State 10 (node pick), state 14 (element pick) and the windows -9 and -13.
const std::vector<ActionRow>& NodePickTable();
const std::vector<ActionRow>& ElementPickTable();
const std::vector<ActionRow>& NodeWindowTable();
const std::vector<ActionRow>& ElementWindowTable();

class PickMachine {
public:
    PickMachine(shell::Session& s, draw::Graphics& g, PickServices& services) : s_(s), g_(g), x_(services) {}

    void MouseDown(int button, int shift, float x, float y, DragState& drag);
    void MouseUp(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y, DragState& drag);
    // A character typed in the view (or its legend box).
    void KeyPress(int key);
    // The focus gone: a press held now ends without a release seen.
    void LostFocus()
    {
        PickBusy = 0;
        DropWindowPress();
    }
    // The services the machine calls.
    PickServices& Services() { return x_; }
    // Right button while picking, or Esc.
    void Cancel();

    // The machine's own values; the others live in the session
    // (PickState, GenTask, EditNode, ItemNo, FirstPickedElem, DialogResult,
    // DialogReal(s), CoupleMode, QueryListMode, PickedLabel/Node/Elem) and in
    // the drawing (the pick box and the rubber switches).
    std::int16_t PickBusy = 0;
    float PickPointX = 0, PickPointY = 0;
    std::int32_t PickPixelX = 0, PickPixelY = 0;
    std::int16_t PickedKind = 0;
    std::int16_t GenNode1 = 0, GenNode2 = 0;
    std::int16_t NextElemLabel = 0;
    std::int16_t PickNodeIndex = 0;
    float RubberAnchorX = 0, RubberAnchorY = 0, RubberPointX = 0, RubberPointY = 0;
    float MouseX = 0, MouseY = 0;

private:
    // A press of the left button in a window state, held: a drag from it to
    // its release is a window in one gesture.
    struct WindowPress {
        bool Held = false;
        float X = 0, Y = 0;
    };
    void DropWindowPress();
    // The second corner of the window given (by a click or a drag's release):
    // the box runs its command and the state goes back to the window's own.
    void FinishWindow(std::int16_t state);
    void NodePick(float x, float y);
    void ElementPick(float x, float y);
    void WindowOperation(std::int16_t state);
    void RunRow(const std::vector<ActionRow>& table, std::int16_t code);
    void Status(const std::string& text);
    // Whether the last node pick found a node (not the triad's origin).
    bool PickedANode() const;
    void Drag(int shift, float x, float y, DragState& drag);

    shell::Session& s_;
    draw::Graphics& g_;
    PickServices& x_;
    WindowPress press_;
};

}  // namespace views
