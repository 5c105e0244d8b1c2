#include "app/input/forms/model_tool_windows.h"

#include "app/edit/edit_context.h"
#include "app/input/forms/window_handles.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

const char* const kToolForms[] = {"frmAlign", "frmAlign3", "frmAlign2", "frmMESH", "frmCables"};

}  // namespace

ModelToolWindows::ModelToolWindows(shell::Session& s, std::weak_ptr<edit::EditContext> editing,
                                   QWidget* mainWindow)
    : s_(s), editing_(std::move(editing)), mainWindow_(mainWindow)
{
    s.services.Forms["frmAlign"] = [this] { ShowPlane(); };
    s.services.Forms["frmAlign3"] = [this] { ShowAlign(); };
    s.services.Forms["frmAlign2"] = [this] { ShowSurface(); };
    s.services.Forms["frmMESH"] = [this] { ShowSubMesh(); };
    s.services.Forms["frmCables"] = [this] { ShowCables(); };
}

ModelToolWindows::~ModelToolWindows()
{
    for (const char* f : kToolForms) {
        s_.services.Forms.erase(f);
    }
    // Deleted here, while the editing they work on still exists.
    delete plane_.data();
    delete align_.data();
    delete surface_.data();
    delete mesh_.data();
    delete cables_.data();
}

template <class Form>
void ModelToolWindows::Reload(QPointer<Form>& form)
{
    const std::shared_ptr<edit::EditContext> c = editing_.lock();
    if (!c) {
        return;
    }
    Drop(form);
    form = new Form(*c, mainWindow_);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

void ModelToolWindows::ShowPlane()
{
    Reload(plane_);
}

void ModelToolWindows::ShowAlign()
{
    Reload(align_);
}

void ModelToolWindows::ShowSurface()
{
    Reload(surface_);
}

void ModelToolWindows::ShowSubMesh()
{
    const std::shared_ptr<edit::EditContext> c = editing_.lock();
    if (!c) {
        return;
    }
    Drop(mesh_);
    mesh_ = new FrmMESH(*c, s_.DialogMode, mainWindow_);
    mesh_->setAttribute(Qt::WA_DeleteOnClose);
    mesh_->show();
}

void ModelToolWindows::ShowCables()
{
    const std::shared_ptr<edit::EditContext> c = editing_.lock();
    if (!c) {
        return;
    }
    if (Raise(cables_)) {
        return;
    }
    cables_ = new FrmCables(*c, mainWindow_);
    cables_->setAttribute(Qt::WA_DeleteOnClose);
    cables_->show();
}

void ModelToolWindows::CloseAll()
{
    Drop(plane_);
    Drop(align_);
    Drop(surface_);
    Drop(mesh_);
    Drop(cables_);
}

}  // namespace inputforms
