// The model input dialogs of the main window, registered as the session's
// forms "frmNODEIN", "frmVLIST" and "frmCoord" so that every command that
// opens them reaches the one instance.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

#include "app/input/forms/frm_coord.h"
#include "app/input/forms/frm_nodein.h"
#include "app/input/forms/frm_vlist.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace inputforms {

class InputWindows {
public:
    // graphics may be null (no drawing); pendingLabel as FrmNODEIN takes it.
    InputWindows(shell::Session& s, draw::Graphics* graphics, std::function<std::string()> pendingLabel,
                 QWidget* mainWindow);
    ~InputWindows();

    // The node input dialog, opened (or brought up) on the label DialogResult.
    void ShowNodeInput();
    void ShowNodeList();
    void ShowCoordSystems();

    FrmNODEIN* NodeInput() const { return nodeIn_; }
    FrmVLIST* NodeList() const { return list_; }
    FrmCoord* CoordSystems() const { return coord_; }

    // Closes the dialogs that the unloading of all forms closes; the node list
    // stays open.
    void CloseAll();

private:
    shell::Session& s_;
    draw::Graphics* g_;
    std::function<std::string()> pendingLabel_;
    QWidget* mainWindow_;
    QPointer<FrmNODEIN> nodeIn_;
    QPointer<FrmVLIST> list_;
    QPointer<FrmCoord> coord_;
};

}  // namespace inputforms
