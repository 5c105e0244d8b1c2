// The generation dialogs of the main window, registered as the session's
// forms "frmELEGEN", "frmNODEGEN", "frmNODON" (modal, shown by the
// generation routines), "frmBETWEEN" and "frmEANDN" (modeless, from the Nodes
// menu). A pair of nodes picked after "Pick Nodes" is generated with the
// between dialog's remote reference, and reopens the dialog when it was
// closed.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "app/input/forms/generation_forms.h"

namespace inputforms {

class GenerationWindows {
public:
    GenerationWindows(std::shared_ptr<edit::EditContext> context, QWidget* mainWindow);
    ~GenerationWindows();
    GenerationWindows(const GenerationWindows&) = delete;
    GenerationWindows& operator=(const GenerationWindows&) = delete;

    void ShowBetween();
    void ShowNodesOnElement();
    FrmBETWEEN* Between() const { return between_; }
    FrmEANDN* NodesOnElement() const { return onElement_; }
    void CloseAll();

private:
    std::shared_ptr<edit::EditContext> context_;
    edit::EditContext& c_;
    QWidget* mainWindow_;
    QPointer<FrmBETWEEN> between_;
    QPointer<FrmEANDN> onElement_;
    // The remote reference the picked pairs use: the between dialog's, kept
    // when it is closed.
    float remote_ = 0;
    bool pickArmed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace inputforms
