#include "app/input/forms/transform_windows.h"

#include "app/edit/edit_context.h"
#include "app/input/forms/frm_elecopy.h"
#include "app/input/forms/frm_reflect.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

const char* const kTransformForms[] = {"frmTRANS", "frmREFLECT", "frmCOPY", "frmELECOPY"};

template <class Form>
void Drop(QPointer<Form>& form)
{
    if (form) {
        form->close();
        delete form.data();
    }
}

}  // namespace

TransformWindows::TransformWindows(shell::Session& s, std::weak_ptr<edit::EditContext> editing,
                                   QWidget* mainWindow)
    : s_(s), editing_(std::move(editing)), mainWindow_(mainWindow)
{
    s.services.Forms["frmTRANS"] = [this] { ShowTranslation(); };
    s.services.Forms["frmREFLECT"] = [this] { ShowReflection(); };
    s.services.Forms["frmCOPY"] = [this] { ShowNodeCopy(); };
    s.services.Forms["frmELECOPY"] = [this] { ShowElementCopy(); };
}

TransformWindows::~TransformWindows()
{
    for (const char* f : kTransformForms) {
        s_.services.Forms.erase(f);
    }
    // Deleted here, while the session and the editing they work on still
    // exist, without the close steps: the main window is going.
    delete trans_.data();
    delete copy_.data();
}

void TransformWindows::ShowTranslation()
{
    // Each opening loads the dialog afresh.
    Drop(trans_);
    trans_ = new FrmTRANS(s_, mainWindow_);
    trans_->setAttribute(Qt::WA_DeleteOnClose);
    trans_->show();
}

std::shared_ptr<edit::EditContext> TransformWindows::Editing()
{
    std::shared_ptr<edit::EditContext> c = editing_.lock();
    if (!c) {
        // Without the editing there is nothing to arm.
        s_.SelectionActive = 0;
    }
    return c;
}

void TransformWindows::ShowReflection()
{
    if (const std::shared_ptr<edit::EditContext> c = Editing()) {
        FrmREFLECT d(*c, mainWindow_);
        d.exec();
    }
}

void TransformWindows::ShowNodeCopy()
{
    const std::shared_ptr<edit::EditContext> c = Editing();
    if (!c) {
        return;
    }
    // A node definition asked for while the tool window is open closes it
    // first: the two share the copy values.
    Drop(copy_);
    if (s_.DialogMode == input::kNodeDefinitionMode) {
        FrmCOPY d(*c, true, mainWindow_);
        d.exec();
        return;
    }
    copy_ = new FrmCOPY(*c, false, mainWindow_);
    copy_->setAttribute(Qt::WA_DeleteOnClose);
    copy_->show();
}

void TransformWindows::ShowElementCopy()
{
    if (const std::shared_ptr<edit::EditContext> c = Editing()) {
        FrmELECOPY d(*c, mainWindow_);
        d.exec();
    }
}

void TransformWindows::CloseAll()
{
    Drop(trans_);
    Drop(copy_);
}

}  // namespace inputforms
