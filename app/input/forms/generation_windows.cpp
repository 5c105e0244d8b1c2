#include "app/input/forms/generation_windows.h"

#include <string>
#include <vector>

#include "app/edit/edit_context.h"
#include "app/input/forms/window_handles.h"
#include "app/session/session.h"
#include "app/views/pick_services.h"

namespace inputforms {

namespace {

const char* const kGenerationForms[] = {"frmELEGEN", "frmNODEGEN", "frmNODON", "frmBETWEEN", "frmEANDN"};

template <class Form>
void RunModal(edit::EditContext& c, QWidget* mainWindow)
{
    Form dialog(c, mainWindow);
    dialog.exec();
}

}  // namespace

GenerationWindows::GenerationWindows(std::shared_ptr<edit::EditContext> context, QWidget* mainWindow)
    : context_(std::move(context)), c_(*context_), mainWindow_(mainWindow)
{
    shell::Neighbours& n = c_.s.services;
    n.Forms["frmELEGEN"] = [this] { RunModal<FrmELEGEN>(c_, mainWindow_); };
    n.Forms["frmNODEGEN"] = [this] { RunModal<FrmNODEGEN>(c_, mainWindow_); };
    n.Forms["frmNODON"] = [this] { RunModal<FrmNODON>(c_, mainWindow_); };
    n.Forms["frmBETWEEN"] = [this] { ShowBetween(); };
    n.Forms["frmEANDN"] = [this] { ShowNodesOnElement(); };
    // A pair picked after the between dialog armed the pick takes its remote
    // reference (the node dialog leaves a distance in DialogReal), and the
    // dialog comes back when it was closed. The pick machine re-arms the pair.
    auto* view = dynamic_cast<views::ViewPickServices*>(&c_.pick.Services());
    if (view == nullptr) {
        return;
    }
    auto& call = view->Calls["GenerateNodesBetween"];
    call = [this, alive = std::weak_ptr<bool>(alive_), prior = call](const std::vector<int>& a) {
        const bool ours = alive.lock() && pickArmed_ && c_.s.BetweenFromMenu != 1;
        if (ours) {
            c_.s.DialogReal = remote_;
        }
        if (prior) {
            prior(a);
        }
        if (ours && alive.lock() && !between_) {
            ShowBetween();
        }
    };
}

GenerationWindows::~GenerationWindows()
{
    shell::Neighbours& n = c_.s.services;
    for (const char* f : kGenerationForms) {
        n.Forms.erase(f);
    }
    alive_.reset();
    CloseAll();
}

void GenerationWindows::ShowBetween()
{
    if (Raise(between_)) {
        return;
    }
    between_ = new FrmBETWEEN(
        c_,
        [this](float remote) {
            remote_ = remote;
            pickArmed_ = true;
        },
        mainWindow_);
    between_->setAttribute(Qt::WA_DeleteOnClose);
    between_->show();
}

void GenerationWindows::ShowNodesOnElement()
{
    if (Raise(onElement_)) {
        return;
    }
    onElement_ = new FrmEANDN(c_, mainWindow_);
    onElement_->setAttribute(Qt::WA_DeleteOnClose);
    onElement_->show();
}

void GenerationWindows::CloseAll()
{
    Drop(between_);
    Drop(onElement_);
}

}  // namespace inputforms
