// The restraint and couple dialogs of the main window, registered as the
// session's forms "frmRESTRA", "frmRESList", "frmSPRGIN" and "frmSPRCPL", so
// that every command and pick that opens them reaches the one instance. The
// couple dialog takes the code chosen in the couple property list.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/input/forms/frm_reslist.h"
#include "app/input/forms/frm_restra.h"
#include "app/input/forms/frm_sprcpl.h"
#include "app/input/forms/frm_sprgin.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class SupportWindows {
public:
    SupportWindows(edit::EditContext& c, QWidget* mainWindow);
    ~SupportWindows();
    SupportWindows(const SupportWindows&) = delete;
    SupportWindows& operator=(const SupportWindows&) = delete;

    // The restraints dialog, opened or brought forward, loading entry
    // DialogResult when it names one.
    void ShowRestraints();
    // The restrained node list; "No Restraints Exist" when the table is empty.
    void ShowRestraintList();
    // The couple dialog in the kind DialogMode on the label DialogResult, or
    // brought forward when open.
    void ShowCoupleInput();
    void ShowCoupleList();
    // The couple list's "Edit": the couple dialog reopened in the couple's
    // kind with its values.
    void EditCouple(int label);

    FrmRESTRA* Restraints() const { return restra_; }
    FrmRESList* RestraintList() const { return resList_; }
    FrmSPRGIN* CoupleInput() const { return sprgin_; }
    FrmSPRCPL* CoupleList() const { return sprcpl_; }

    // Closes the dialogs that the unloading of all forms closes.
    void CloseAll();

private:
    edit::EditContext& c_;
    QWidget* mainWindow_;
    QPointer<FrmRESTRA> restra_;
    QPointer<FrmRESList> resList_;
    QPointer<FrmSPRGIN> sprgin_;
    QPointer<FrmSPRCPL> sprcpl_;
    std::multimap<std::string, std::function<void(std::int16_t)>, std::less<>>::iterator taker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace inputforms
