// The model tool dialogs of the main window registered as the session's
// forms: the plane dialog "frmAlign", the align and surface dialogs
// "frmAlign3" and "frmAlign2", the sub-mesh dialog "frmMESH" in the form of
// DialogMode (each opening loads them afresh) and the cable
// dialog "frmCables" (an opening while it is open brings it forward). The
// unloading of all forms closes them.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "app/input/forms/frm_align.h"
#include "app/input/forms/frm_align_nodes.h"
#include "app/input/forms/frm_cables.h"
#include "app/input/forms/frm_mesh.h"

namespace shell {
class Session;
}
namespace edit {
class EditContext;
}

namespace inputforms {

class ModelToolWindows {
public:
    ModelToolWindows(shell::Session& s, std::weak_ptr<edit::EditContext> editing, QWidget* mainWindow);
    ~ModelToolWindows();
    ModelToolWindows(const ModelToolWindows&) = delete;
    ModelToolWindows& operator=(const ModelToolWindows&) = delete;

    void ShowPlane();
    void ShowAlign();
    void ShowSurface();
    void ShowSubMesh();
    void ShowCables();

    // The open dialogs, or null.
    FrmAlign* Plane() const { return plane_; }
    FrmAlign3* Align() const { return align_; }
    FrmAlign2* Surface() const { return surface_; }
    FrmMESH* SubMesh() const { return mesh_; }
    FrmCables* Cables() const { return cables_; }

    void CloseAll();

private:
    shell::Session& s_;
    std::weak_ptr<edit::EditContext> editing_;
    QWidget* mainWindow_;
    // Loads dialog afresh (closing an open one first) on the editing.
    template <class Form>
    void Reload(QPointer<Form>& form);

    QPointer<FrmAlign> plane_;
    QPointer<FrmAlign3> align_;
    QPointer<FrmAlign2> surface_;
    QPointer<FrmMESH> mesh_;
    QPointer<FrmCables> cables_;
};

}  // namespace inputforms
