// "Restraints": six direction boxes applied to a typed node ("Enter"), to the
// nodes of a selection ("Select"), or loaded from the entry of a picked node
// ("List/Edit") to be changed and entered again.
#pragma once

#include <QCheckBox>

#include <array>
#include <cstdint>

#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmRESTRA : public ui::KitDialog {
    Q_OBJECT
public:
    FrmRESTRA(edit::EditContext& c, QWidget* mainWindow);

    // The six boxes into RestInput; rest = 1 when one at least is ticked,
    // else 0 after "No Restraint Defined", with an armed pick ended.
    void SetVal(std::int16_t& rest);
    // The boxes from entry DialogResult.
    void Defaults();
    // The activation: entry DialogResult (when it names one) into the node
    // field and the boxes; any other value leaves the fields.
    void LoadEntry();
    void Enter();
    void Select();
    void ListEdit();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CopyBoxes();
    // The boxes from restraint entry r, when it is one.
    void ShowCodes(int r);

    edit::EditContext& c_;
    ui::NumberBox* node_;
    ui::TypedLabelValues typed_{this};
    std::array<QCheckBox*, 6> boxes_{};
    shell::WindowCommand armed_;  // the pick this dialog armed
};

}  // namespace inputforms
