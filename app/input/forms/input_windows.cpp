#include "app/input/forms/input_windows.h"

#include "app/draw/graphics.h"
#include "app/input/forms/window_handles.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

const char* const kInputForms[] = {"frmNODEIN", "frmVLIST", "frmCoord"};

}  // namespace

InputWindows::InputWindows(shell::Session& s, draw::Graphics* graphics,
                           std::function<std::string()> pendingLabel, QWidget* mainWindow)
    : s_(s), g_(graphics), pendingLabel_(std::move(pendingLabel)), mainWindow_(mainWindow)
{
    s.services.Forms["frmNODEIN"] = [this] { ShowNodeInput(); };
    s.services.Forms["frmVLIST"] = [this] { ShowNodeList(); };
    s.services.Forms["frmCoord"] = [this] { ShowCoordSystems(); };
}

InputWindows::~InputWindows()
{
    for (const char* f : kInputForms) {
        s_.services.Forms.erase(f);
    }
    // Deleted here, while the session they work on still exists.
    Drop(nodeIn_);
    Drop(list_);
    Drop(coord_);
}

void InputWindows::ShowNodeInput()
{
    // Each opening loads the dialog afresh.
    Drop(nodeIn_);
    nodeIn_ = new FrmNODEIN(s_, g_, pendingLabel_, mainWindow_);
    nodeIn_->setAttribute(Qt::WA_DeleteOnClose);
    nodeIn_->show();
}

void InputWindows::ShowNodeList()
{
    Drop(list_);
    list_ = new FrmVLIST(
        s_,
        [this](int label) {
            if (!nodeIn_) {
                s_.DialogResult = std::int16_t(label);
                ShowNodeInput();
            }
            nodeIn_->show();
            nodeIn_->raise();
            nodeIn_->EditLabel(label);
        },
        mainWindow_);
    list_->setAttribute(Qt::WA_DeleteOnClose);
    list_->show();
}

void InputWindows::ShowCoordSystems()
{
    Drop(coord_);
    coord_ = new FrmCoord(
        s_,
        [this](std::int16_t) {
            if (nodeIn_ && nodeIn_->isVisible()) {
                nodeIn_->ShowActiveSystem();
            }
            // The active system's triad over the picture of the active view.
            if (g_ != nullptr) {
                g_->TargetActiveView();
                if (g_->BeginDraw(0)) {
                    g_->DrawAxesTriad(1, 1);
                    g_->EndDraw();
                }
            }
        },
        mainWindow_);
    coord_->setAttribute(Qt::WA_DeleteOnClose);
    coord_->show();
}

void InputWindows::CloseAll()
{
    Drop(nodeIn_);
    Drop(coord_);
}

}  // namespace inputforms
