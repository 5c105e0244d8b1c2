// The element input dialogs of the main window, registered as the session's
// forms "frmELEMIN", "frmSOLIDIN", "frmEMOD", "frmEVLIST", "frmRELEASE" and
// "frmOFFSETS", so that every command that opens them reaches the one
// instance. The codes chosen in the geometric, material and constants lists
// reach the open entry dialogs through the session's code takers.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/input/forms/frm_elemin.h"
#include "app/input/forms/frm_evlist.h"
#include "app/input/forms/frm_offsets.h"
#include "app/input/forms/frm_solidin.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class ElementWindows {
public:
    // The windows keep the editing context alive.
    ElementWindows(std::shared_ptr<edit::EditContext> context, QWidget* mainWindow);
    ~ElementWindows();
    ElementWindows(const ElementWindows&) = delete;
    ElementWindows& operator=(const ElementWindows&) = delete;

    // The modeless dialogs: opened on the label DialogResult, or brought
    // forward with their fields as they are when already open.
    void ShowBeamInput();
    void ShowSolidInput();
    void ShowList();
    void ShowOffsets();
    // The modal ones: return when closed.
    void ShowModify();
    void ShowReleases();

    FrmELEMIN* BeamInput() const { return beam_; }
    FrmSOLIDIN* SolidInput() const { return solid_; }
    FrmEVLIST* List() const { return list_; }
    FrmOFFSETS* Offsets() const { return offsets_; }

    // The element list's "Edit": a node-list element to the solid dialog,
    // any other label to the beam dialog.
    void EditElement(int label);
    // A code chosen in list `form` into the open entry dialogs.
    void CodeChosen(std::string_view form, std::int16_t code);
    // Closes the dialogs that the unloading of all forms closes.
    void CloseAll();

private:
    std::shared_ptr<edit::EditContext> context_;
    edit::EditContext& c_;
    QWidget* mainWindow_;
    QPointer<FrmELEMIN> beam_;
    QPointer<FrmSOLIDIN> solid_;
    QPointer<FrmEVLIST> list_;
    QPointer<FrmOFFSETS> offsets_;
    std::vector<std::multimap<std::string, std::function<void(std::int16_t)>, std::less<>>::iterator> takers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace inputforms
