// The node translation, reflection and copy dialogs and the element copy
// dialog of the main window, registered as the session's forms "frmTRANS",
// "frmREFLECT", "frmCOPY" and "frmELECOPY". The modal ones run while their
// service is called; the tool windows stay open until closed.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "app/input/forms/frm_copy.h"
#include "app/input/forms/frm_trans.h"

namespace shell {
class Session;
}
namespace edit {
class EditContext;
}

namespace inputforms {

class TransformWindows {
public:
    TransformWindows(shell::Session& s, std::weak_ptr<edit::EditContext> editing, QWidget* mainWindow);
    ~TransformWindows();
    TransformWindows(const TransformWindows&) = delete;
    TransformWindows& operator=(const TransformWindows&) = delete;

    void ShowTranslation();
    void ShowReflection();
    // The node copy dialog in the mode of DialogMode (11: node definition,
    // modal; any other: the node copy tool window).
    void ShowNodeCopy();
    void ShowElementCopy();

    // The open tool windows, or null.
    FrmTRANS* Translation() const { return trans_; }
    FrmCOPY* NodeCopy() const { return copy_; }

    // Closes the tool windows (the unloading of all forms).
    void CloseAll();

private:
    // The editing context while it lasts.
    std::shared_ptr<edit::EditContext> Editing();

    shell::Session& s_;
    std::weak_ptr<edit::EditContext> editing_;
    QWidget* mainWindow_;
    QPointer<FrmTRANS> trans_;
    QPointer<FrmCOPY> copy_;
};

}  // namespace inputforms
