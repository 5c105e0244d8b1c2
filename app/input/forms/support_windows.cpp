#include "app/input/forms/support_windows.h"

#include "app/edit/edit_context.h"
#include "app/input/forms/window_handles.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

const char* const kSupportForms[] = {"frmRESTRA", "frmRESList", "frmSPRGIN", "frmSPRCPL"};

template <class Form>
void Open(QPointer<Form>& form, Form* made)
{
    form = made;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

}  // namespace

SupportWindows::SupportWindows(edit::EditContext& c, QWidget* mainWindow) : c_(c), mainWindow_(mainWindow)
{
    shell::Neighbours& n = c.s.services;
    n.Forms["frmRESTRA"] = [this] { ShowRestraints(); };
    n.Forms["frmRESList"] = [this] { ShowRestraintList(); };
    n.Forms["frmSPRGIN"] = [this] { ShowCoupleInput(); };
    n.Forms["frmSPRCPL"] = [this] { ShowCoupleList(); };
    taker_ = n.CodeTakers.emplace("frmSPRGLIST", [this](std::int16_t code) {
        if (sprgin_ && sprgin_->isVisible()) {
            sprgin_->SetStiffCode(code);
        }
    });
    // Picks and selections show the next couple label at once.
    c.CoupleInputLabelChanged = [this] {
        if (sprgin_) {
            sprgin_->TakePendingLabel();
        }
    };
    // The couple Move command unloads the couple dialog by name.
    n.UnloadForm = [this, alive = std::weak_ptr<bool>(alive_), prior = n.UnloadForm](std::string_view form) {
        if (alive.lock() && form == "frmSPRGIN") {
            Drop(sprgin_);
        }
        if (prior) {
            prior(form);
        }
    };
}

SupportWindows::~SupportWindows()
{
    shell::Neighbours& n = c_.s.services;
    for (const char* f : kSupportForms) {
        n.Forms.erase(f);
    }
    n.CodeTakers.erase(taker_);
    c_.CoupleInputLabelChanged = nullptr;
    alive_.reset();
    // Deleted here, while the session and the editing they work on still exist.
    delete restra_.data();
    delete resList_.data();
    delete sprgin_.data();
    delete sprcpl_.data();
}

void SupportWindows::ShowRestraints()
{
    if (!Raise(restra_)) {
        Open(restra_, new FrmRESTRA(c_, mainWindow_));
    }
    // The activation's loading, also where the window system gives none.
    restra_->LoadEntry();
}

void SupportWindows::ShowRestraintList()
{
    // Each opening loads the list afresh.
    Drop(resList_);
    if (c_.st.RestCount == 0) {
        c_.s.prompter.Message("No Restraints Exist");
        return;
    }
    Open(resList_, new FrmRESList(
                       c_, [this] { ShowRestraints(); }, mainWindow_));
}

void SupportWindows::ShowCoupleInput()
{
    if (Raise(sprgin_)) {
        sprgin_->TakePendingLabel();
        return;
    }
    Open(sprgin_, new FrmSPRGIN(c_, mainWindow_));
}

void SupportWindows::ShowCoupleList()
{
    Drop(sprcpl_);
    Open(sprcpl_, new FrmSPRCPL(
                      c_.s, [this](int label) { EditCouple(label); }, mainWindow_));
}

void SupportWindows::EditCouple(int label)
{
    const model::ModelStore& st = c_.st;
    if (label < 1 || label > st.CoupleCount || label > st.CoupleNode1.Hi()) {
        return;
    }
    Drop(sprgin_);
    const bool ground = st.CoupleNode1[label] == st.CoupleNode2[label] && st.CoupleNode1[label] > 0;
    c_.s.DialogMode = ground ? 1 : 0;
    c_.s.DialogResult = std::int16_t(label);
    Open(sprgin_, new FrmSPRGIN(c_, mainWindow_));
    sprgin_->EditCouple(label);
}

void SupportWindows::CloseAll()
{
    Drop(restra_);
    Drop(sprgin_);
}

}  // namespace inputforms
