#include "app/views/pick_machine.h"

#include <cmath>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "common/text.h"

namespace views {

namespace {

std::vector<ActionRow> Rows(std::initializer_list<std::pair<std::initializer_list<int>, const char*>> groups)
{
    std::vector<ActionRow> rows;
    for (const auto& [codes, service] : groups) {
        for (int c : codes) {
            rows.push_back({std::int16_t(c), service});
        }
    }
    return rows;
}

bool IsWindowAnchorState(std::int16_t state)
{
    return state == 1 || state == 2 || state == 7 || state == 8 || state == 9 || state == 13;
}

// A release this close to its press is a click, not a drag: a hand holding
// the mouse still moves it a pixel or two.
constexpr float kClickTolerance = 3;

}  // namespace

// The tables in the order the rows are tried: a row that changes GenTask lets
// a later row of the new code run in the same click, unless it ends the event.
const std::vector<ActionRow>& NodePickTable()
{
    static const std::vector<ActionRow> rows = Rows({
        {{3}, "RunNodeCopy"},
        {{4, 5, 6, 9, 16, 29, 30, 31, 38, 110}, "RunNodeTask"},
        {{32}, "FindRestraint"},
        {{8}, "GenerateNodesBetween"},
        {{7}, "DrawNode"},
        {{17}, "GenerateNodeOnElement"},
        {{27}, "PickOffsetEnd"},
        {{25}, "frmRELEASE"},
        {{215}, "InsertEndCouple"},
        {{26}, "DrawElement"},
        {{50, 51, 53, 54, 531, 541, 80, 81, 811, 85}, "ApplyNodeLoadSet"},
        {{52}, "FindNodeForce"},
        {{55}, "FindNodeDisp"},
        {{551}, "FindNodeTemp"},
    });
    return rows;
}

const std::vector<ActionRow>& ElementPickTable()
{
    static const std::vector<ActionRow> rows = Rows({
        {{1, 2, 100}, "RunElementTask"},
        {{3, 103}, "CopyElements"},
        {{106}, "ExtrudeElements"},
        {{117, 8}, "RunElementTask"},
        {{9}, "ShowPipeCoeffInfo"},
        {{12}, "DrawElement"},
        {{112}, "DrawSolidElement"},
        {{50}, "ShowOffsetInfo"},
        {{7}, "DrawElement"},
        {{37}, "PickOffsetEnd"},
        {{4}, "RunElementTask"},
        {{76}, "DrawElement"},
        {{77}, "InsertBend"},
        {{78}, "DrawElement"},
        {{79}, "IntersectElements"},
        {{718}, "DrawElement"},
        {{719}, "SetCoupleRefElement"},
        {{104, 105}, "RunElementTask"},
        {{115, 24, 22}, "RunCoupleTask"},
        {{23}, "CopyCouples"},
        {{17}, "DrawElement"},
        {{25, 215}, "DrawElement"},
        {{26}, "DrawElement"},
        {{60, 61, 63, 64, 66, 67, 82, 83, 84, 85, 163, 164, 182, 185}, "ApplyElementLoadSet"},
        {{62}, "FindPointLoad"},
        {{65}, "FindDistLoad"},
        {{69}, "FindDistLoad"},
        {{169}, "FindFacePressure"},
        {{68}, "frmPRESS"},
        {{70, 72, 74, 174}, "RunElementTask"},
        {{71}, "frmDesPara"},
        {{73}, "frmJTPara"},
    });
    return rows;
}

const std::vector<ActionRow>& NodeWindowTable()
{
    static const std::vector<ActionRow> rows = Rows({
        {{3}, "RunNodeCopy"},
        {{4, 5, 6, 9, 16, 29, 30, 31, 38, 110}, "RunNodeTask"},
        {{50, 51, 53, 54, 80, 81, 85, 531, 541, 811}, "ApplyNodeLoadSet"},
    });
    return rows;
}

const std::vector<ActionRow>& ElementWindowTable()
{
    static const std::vector<ActionRow> rows = Rows({
        {{1, 2, 4, 8, 70, 72, 74, 100, 104, 105, 117}, "RunElementTask"},
        {{174}, "RunElementTask"},
        {{3, 103}, "CopyElements"},
        {{106}, "ExtrudeElements"},
        {{23}, "CopyCouples"},
        {{22, 24, 115}, "RunCoupleTask"},
        {{60, 61, 63, 64, 66, 67, 82, 83, 84, 85, 163, 164, 182, 185}, "ApplyElementLoadSet"},
    });
    return rows;
}

bool PickMachine::PickedANode() const
{
    // A click on the triad's origin reports MaxNodes + 1, which names no node.
    return s_.PickedLabel >= 1 && s_.PickedLabel <= s_.store.MaxNodes;
}

void PickMachine::Status(const std::string& text)
{
    s_.SetStatus(text);
}

// ---- cancel ---------------------------------------------------------------------------

void PickMachine::Cancel()
{
    if (g_.RubberLineOn == 1) {
        x_.Call("RubberBand", {0});
    }
    if (s_.PickState[0] < 0 || press_.Held) {
        x_.ClearRubber();
        g_.RubberDrawn = 0;
    }
    s_.PickState[0] = 0;
    // The armed command is dropped with its own values: a later pick armed
    // elsewhere must not take them, and no window takes a later command for
    // the one it armed.
    s_.BetweenFromMenu = 0;
    s_.NewCommand();
    x_.Call("UpdateStatusBar");
    Status("");
    s_.EditNode[1] = 0;
    s_.QueryListMode = 0;
    press_ = {};
}

void PickMachine::DropWindowPress()
{
    if (press_.Held && g_.RubberDrawn == 1 && s_.PickState[0] >= 0) {
        x_.ClearRubber();
        g_.RubberDrawn = 0;
    }
    press_ = {};
}

// ---- press ----------------------------------------------------------------------------

void PickMachine::MouseDown(int button, int /*shift*/, float x, float y, DragState& drag)
{
    if (button == kButtonMiddle) {
        // The first drag step is measured from where the button went down.
        drag.DragRefX = x;
        drag.DragRefY = y;
        return;
    }
    if (button == kButtonRight) {
        if (s_.PickState[0] == 0) {
            x_.PopupMenu(x, y);
        } else {
            Cancel();
        }
        return;
    }
    const std::int16_t state = s_.PickState[0];
    if (state < 0 && IsWindowAnchorState(std::int16_t(-state))) {
        FinishWindow(state);
        // The release of this press is no new corner.
        PickBusy = 1;
    } else if (IsWindowAnchorState(state)) {
        press_ = {true, x, y};
    }
}

void PickMachine::FinishWindow(std::int16_t state)
{
    if (state == -1 || state == -2) {
        s_.PickState[0] = s_.PickState[1];
        s_.PickState[1] = 0;
        Status(s_.SavedStatusText);
        s_.SavedStatusText.clear();
        x_.ClearRubber();
        x_.Call(state == -1 ? "ZoomWindowFinish" : "ClipBoxByWindow");
    } else {
        x_.ClearRubber();
        g_.RubberDrawn = 0;
        s_.PickState[0] = std::int16_t(-state);
        x_.Call("NormaliseWindowBox");
        WindowOperation(state);
    }
}

void PickMachine::WindowOperation(std::int16_t state)
{
    if (state == -7) {
        x_.Call("SelectNodes", {7});
    } else if (state == -8) {
        x_.Call("SelectElements", {8});
    } else if (state == -9) {
        RunRow(NodeWindowTable(), s_.GenTask);
    } else {
        const bool twice = s_.GenTask == 174;
        RunRow(ElementWindowTable(), s_.GenTask);
        if (twice && s_.GenTask == 174) {
            x_.Call("RunElementTask");
        }
    }
}

void PickMachine::RunRow(const std::vector<ActionRow>& table, std::int16_t code)
{
    for (const ActionRow& row : table) {
        if (row.code == code) {
            x_.Call(row.service);
            return;
        }
    }
}

// ---- release --------------------------------------------------------------------------

void PickMachine::MouseUp(int button, int /*shift*/, float x, float y)
{
    if (button == kButtonMiddle) {
        return;
    }
    const WindowPress press = press_;
    press_ = {};
    if (PickBusy == 1) {
        // This release belongs to the press that finished a window.
        PickBusy = 0;
        return;
    }
    const std::int16_t state = s_.PickState[0];
    if (IsWindowAnchorState(state) && press.Held &&
        (std::fabs(x - press.X) > kClickTolerance || std::fabs(y - press.Y) > kClickTolerance)) {
        // Pressed, dragged and released: the box drawn is the window, as if
        // clicked at its two corners; no anchor is left for a later click.
        g_.PickBoxX1 = press.X;
        g_.PickBoxY1 = press.Y;
        g_.PickBoxX2 = x;
        g_.PickBoxY2 = y;
        FinishWindow(std::int16_t(-state));
    } else if (IsWindowAnchorState(state)) {
        g_.PickBoxX1 = g_.PickBoxX2 = x;
        g_.PickBoxY1 = g_.PickBoxY2 = y;
        RubberPointX = x;
        RubberPointY = y;
        s_.PickState[0] = std::int16_t(-state);
        g_.RubberDrawn = 0;
    } else if (state == 3) {
        PickPointX = x, PickPointY = y;
        x_.Call("ShowNodeInfo", {s_.PickedLabel});
        if (s_.GenTask == 100) {
            x_.Call("MoveNodeToNode");
        }
        if (s_.PickedLabel > 0) {
            if (s_.GenTask == 101) {
                s_.PickState[0] = 10;
            }
            if (s_.QueryListMode == 2) {
                s_.PickState[0] = 4;
                Status("Elem List - Pick Elem");
            }
        }
    } else if (state == 4) {
        PickPointX = x, PickPointY = y;
        x_.Call("ShowElementInfo", {s_.PickedLabel, 0});
        if (s_.QueryListMode == 2 && s_.PickedLabel > 0) {
            s_.PickState[0] = 3;
            Status("Node List - Pick Node");
        }
    } else if (state == 5 || state == 6) {
        PickPointX = x, PickPointY = y;
        x_.Call(state == 5 ? "SelectNodes" : "SelectElements", {state});
    } else if (state == 10) {
        NodePick(x, y);
    } else if (state == 11) {
        PickPointX = x, PickPointY = y;
        x_.PickNode();
        if (PickedANode()) {
            Status("Pick Second Node for Ele " + common::Str(std::int32_t(NextElemLabel)));
            g_.PickBoxX1 = g_.PickBoxX2 = float(PickPixelX);
            g_.PickBoxY1 = g_.PickBoxY2 = float(PickPixelY);
            x_.Call("PickBeamElement", {0});
            // No rubber line once the pick ended the picking (a label out of
            // range) or completed a move with this one pick.
            const std::int16_t now = s_.PickState[0];
            if (g_.RubberLineOn == 0 && (now == 11 || now == 12)) {
                x_.Call("RubberBand", {1});
            }
        }
    } else if (state == 12) {
        PickPointX = x, PickPointY = y;
        x_.PickNode();
        if (PickedANode()) {
            x_.Call("RubberBand", {0});
            x_.Call("PickBeamElement", {1});
        }
    } else if (state == 14) {
        ElementPick(x, y);
    } else if (state == 15) {
        PickPointX = x, PickPointY = y;
        x_.PickNode();
        if (PickedANode()) {
            x_.Call("PickSolidElement");
        }
    }
    PickBusy = 0;
}

void PickMachine::NodePick(float x, float y)
{
    PickPointX = x, PickPointY = y;
    x_.PickNode();
    if (s_.GenTask == 101 || s_.GenTask == 102) {
        const bool move = s_.GenTask == 101;
        x_.Call("NodeAtMouse");
        if (move) {
            s_.PickState[0] = 3;
        }
    }
    const std::int16_t node = s_.PickedLabel;
    if (node < 1) {
        return;
    }
    const model::ModelStore& st = s_.store;
    const auto endOfItem = [&] {
        const int e = s_.ItemNo;
        return st.ElemNode1.InRange(e) && (st.ElemNode1[e] == node || st.ElemNode2[e] == node);
    };
    for (const ActionRow& row : NodePickTable()) {
        if (row.code != s_.GenTask) {
            continue;
        }
        switch (row.code) {
            case 32:
            case 52:
            case 55:
            case 551: {
                x_.Call(row.service);
                const char* form = row.code == 32   ? "frmRESTRA"
                                   : row.code == 52 ? "frmNODELOAD"
                                   : row.code == 55 ? "frmNODEPRESC"
                                                    : "frmNoTemp";
                if (s_.DialogResult > 0) {
                    x_.Call(form);
                }
                break;
            }
            case 8:
                x_.Call("DrawNode", {node});
                GenNode2 = node;
                s_.PickState[0] = 0;
                // The chaining belongs to the armed command, not to a
                // hand-over value a dialog may have changed since.
                x_.Call("GenerateNodesBetween", {0, s_.BetweenFromMenu == 1 ? 1 : 0});
                if (s_.BetweenFromMenu == 1) {
                    s_.GenTask = 0;
                    Status("");
                } else {
                    // The dialog's pick command arms the next pair.
                    s_.store.input.SelectMode = 1;
                    GenNode1 = GenNode2 = 0;
                    s_.ItemNo = 0;
                    s_.DialogResult = 0;
                    s_.PickState[0] = 10;
                    s_.GenTask = 7;
                    Status("Between Node - Pick two Node");
                }
                s_.BetweenFromMenu = 0;
                return;
            case 7:
                x_.Call("DrawNode", {node});
                GenNode1 = node;
                s_.GenTask = 8;
                break;
            case 17:
                x_.Call("DrawNode", {node});
                s_.DialogReal = float(node);
                s_.PickState[0] = 14;
                x_.Call("GenerateNodeOnElement");
                break;
            case 27:
                x_.Call("DrawNode", {node});
                GenNode1 = node;
                if (s_.ArmedReals[2] != 0) {
                    x_.Call("PickOffsetEnd");
                } else {
                    s_.PickState[0] = 14;
                    s_.GenTask = 37;
                    Status("Offset Defn - Pick Reference Ele ");
                }
                break;
            case 25:
            case 215:
                x_.Call("DrawNode", {node});
                GenNode1 = node;
                if (endOfItem()) {
                    s_.PickState[0] = 14;
                    x_.Call(row.service);
                }
                break;
            case 26:
                x_.Call("DrawNode", {node});
                s_.PickState[0] = 14;
                // One undo step, and a change only when the node is another.
                x_.Call("SetThirdNode", {s_.ItemNo, node});
                x_.Call("DrawElement", {1, s_.ItemNo, 1});
                break;
            default:
                x_.Call(row.service);
                break;
        }
    }
}

void PickMachine::ElementPick(float x, float y)
{
    PickPointX = x, PickPointY = y;
    PickedKind = x_.PickElement();
    const std::int16_t label = s_.PickedLabel;
    if (label < 1) {
        return;
    }
    const model::ModelStore& st = s_.store;
    const bool known = st.ElemType.InRange(label);
    const auto twoPick = [&](int kind, std::int16_t next, const char* prompt) {
        s_.FirstPickedElem = label;
        s_.GenTask = next;
        x_.Call("DrawElement", {kind, label, 0});
        Status(prompt);
    };
    const auto nodeAfterElement = [&] {
        x_.Call("DrawElement", {1, label, 0});
        s_.ItemNo = label;
        s_.PickState[0] = 10;
    };
    for (const ActionRow& row : ElementPickTable()) {
        if (row.code != s_.GenTask) {
            continue;
        }
        switch (row.code) {
            case 12:
                if ((PickedKind == 2 && s_.CoupleMode) ||
                    (!s_.CoupleMode && known && st.ElemType[label] < 30)) {
                    x_.Call("DrawElement", {s_.CoupleMode ? 2 : 1, label, 0});
                    NextElemLabel = label;
                    Status("Pick First Node for Ele  " + common::Str(std::int32_t(label)));
                    s_.PickState[0] = 11;
                }
                break;
            case 112:
                if (known && st.ElemType[label] >= 30) {
                    x_.Call("DrawSolidElement", {label});
                    NextElemLabel = label;
                    PickNodeIndex = 1;
                    s_.store.input.ActFENodes = st.ElemNodeCount[label];
                    Status("Pick First Node for Ele  " + common::Str(std::int32_t(label)));
                    s_.PickState[0] = 15;
                }
                break;
            case 50:
            case 9:
                x_.Call(row.service, {label});
                break;
            case 7:
                x_.Call("DrawElement", {1, label, 0});
                s_.ItemNo = label;
                s_.GenTask = 27;
                s_.PickState[0] = 10;
                break;
            case 37:
                x_.Call("DrawElement", {1, label, 0});
                GenNode2 = label;
                s_.PickState[0] = 0;
                x_.Call("PickOffsetEnd");
                break;
            case 76:
                twoPick(1, 77, "Insert Bend - Pick second Element");
                return;
            case 77:
                x_.Call("InsertBend", {s_.FirstPickedElem, label});
                s_.GenTask = 76;
                Status("Insert Bend - Pick first Element");
                break;
            case 78:
                twoPick(1, 79, "Intersect - Pick second Element");
                return;
            case 79:
                x_.Call("IntersectElements", {s_.FirstPickedElem, label});
                s_.GenTask = 78;
                Status("Intersect - Pick first Element");
                break;
            case 718:
                twoPick(2, 719, "Pick Ref Element");
                return;
            case 719:
                x_.Call("SetCoupleRefElement", {s_.FirstPickedElem, label});
                s_.GenTask = 718;
                Status("Pick Couple for Reference Elem");
                break;
            case 23:
                if (PickedKind == 2) {
                    x_.Call("CopyCouples");
                }
                break;
            case 17:
            case 26:
                nodeAfterElement();
                break;
            case 25:
            case 215:
                nodeAfterElement();
                x_.Call("DrawElement", {1, s_.ItemNo, 1});
                break;
            case 62:
            case 65:
            case 69:
            case 169: {
                x_.Call(row.service);
                const char* form = row.code == 62   ? "frmPOINTLD"
                                   : row.code == 65 ? "frmUDL"
                                   : row.code == 69 ? "frmDISTLDS"
                                                    : "frmFEPress";
                if (s_.DialogResult > 0) {
                    x_.Call(form);
                }
                break;
            }
            case 68:
                s_.DialogResult = label;
                x_.Call("frmPRESS");
                break;
            case 71:
            case 73:
                s_.DialogResult = label;
                x_.Call("ShowElementInfo", {label, 1});
                x_.Call(row.service);
                break;
            default:
                x_.Call(row.service);
                break;
        }
    }
}

// ---- move -----------------------------------------------------------------------------

void PickMachine::Drag(int shift, float x, float y, DragState& d)
{
    const model::ViewState& vs = s_.store.view;
    if (shift == vs.RotateShift) {
        d.DragDX = x - d.DragRefX;
        d.DragDY = y - d.DragRefY;
        if (std::fabs(d.DragDX) > 3 || std::fabs(d.DragDY) > 3) {
            std::int16_t code = 0;
            if (std::fabs(d.DragDY) >= std::fabs(d.DragDX)) {
                code = d.DragDY > 0 ? 7 : 8;
            } else {
                code = d.DragDX > 0 ? 9 : 6;
            }
            x_.Call("ViewCommand", {code});
            d.DragRefX = x;
            d.DragRefY = y;
        }
    }
    if (shift == vs.PanShift) {
        d.DragDX = x - d.DragRefX;
        d.DragDY = y - d.DragRefY;
        if (std::fabs(d.DragDX) > 3 || std::fabs(d.DragDY) > 3) {
            ViewRecord& v = s_.views.at(std::size_t(s_.CurView));
            const float width = x_.ScaleWidth(), height = x_.ScaleHeight();
            const bool vertical = std::fabs(d.DragDY) >= std::fabs(d.DragDX);
            if (!vertical) {
                const float step = (width / v.ViewScale) / 100;
                const float sign = d.DragDX > 0 ? -1.0f : 1.0f;
                v.ViewXMin += sign * step;
                v.ViewXMax += sign * step;
            } else {
                const float step = (height / v.ViewScale) / 100;
                const float sign = d.DragDY > 0 ? 1.0f : -1.0f;
                v.ViewYMin += sign * step;
                v.ViewYMax += sign * step;
            }
            x_.Call("SetViewScale");
            x_.Call("ViewCommand", {0});
            if (!vertical) {
                d.DragRefX = d.DragDX > 0 ? x - width / 100 : x + width / 100;
                d.DragRefY = y;
            } else {
                d.DragRefY = d.DragDY > 0 ? y + height / 100 : y - height / 100;
                d.DragRefX = x;
            }
        }
    }
}

void PickMachine::MouseMove(int button, int shift, float x, float y, DragState& drag)
{
    if (button == kButtonMiddle) {
        Drag(shift, x, y, drag);
    }
    if (press_.Held && (button & kButtonLeft) != 0 && IsWindowAnchorState(s_.PickState[0])) {
        // The box of a drag follows the pointer from the press.
        if (g_.RubberDrawn == 1) {
            x_.ClearRubber();
        }
        x_.RubberBox(press_.X, press_.Y, x, y);
        RubberAnchorX = press_.X, RubberAnchorY = press_.Y;
        RubberPointX = x, RubberPointY = y;
        g_.RubberDrawn = 1;
    }
    if (s_.PickState[0] < 0) {
        if (shift == kShiftKey) {
            g_.PickBoxX1 += x - RubberPointX;
            g_.PickBoxY1 += y - RubberPointY;
        }
        if (g_.RubberDrawn == 1) {
            x_.ClearRubber();
        }
        x_.RubberBox(g_.PickBoxX1, g_.PickBoxY1, x, y);
        RubberAnchorX = g_.PickBoxX1, RubberAnchorY = g_.PickBoxY1;
        RubberPointX = x, RubberPointY = y;
        g_.PickBoxX2 = x, g_.PickBoxY2 = y;
        g_.RubberDrawn = 1;
    }
    if (g_.RubberLineOn == 1) {
        if (g_.RubberDrawn == 1) {
            x_.ClearRubber();
        }
        x_.RubberLine(g_.PickBoxX1, g_.PickBoxY1, x, y);
        RubberAnchorX = g_.PickBoxX1, RubberAnchorY = g_.PickBoxY1;
        RubberPointX = x, RubberPointY = y;
        g_.PickBoxX2 = x, g_.PickBoxY2 = y;
        g_.RubberDrawn = 1;
    }
    if (g_.AlignMode() == 1) {
        MouseX = x, MouseY = y;
        x_.Call("PlaneSnapCoords", {0});
    }
}

// ---- keys -----------------------------------------------------------------------------

void PickMachine::KeyPress(int key)
{
    if (key == 27) {
        Cancel();
        return;
    }
    static const char kLetters[] = "NESPMGACHV";
    const int upper = (key >= 'a' && key <= 'z') ? key - 32 : key;
    for (int k = 0; k < 10; ++k) {
        if (upper == kLetters[k]) {
            x_.Call("ShortCutMenu", {k + 1, 0});
            return;
        }
    }
    if (upper == 'R') {
        x_.Call("ViewCommand", {0});
    }
}

}  // namespace views
