// "Load Share" (frmSHLoad): a total load W = (Wx, Wy, Wz) spread over the
// nodes (share kind 1) or line elements (share kind 2) the user collects with
// any selection method between "Select" and "End Select". The kind comes from
// DialogMode when the window opens.
#pragma once

#include <QPushButton>

#include <array>
#include <functional>

#include "app/loads/load_share.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace shell {
class Session;
}

namespace loadsforms {

class FrmSHLoad : public ui::KitDialog {
    Q_OBJECT
public:
    // draw: shows one new entry of the nodal-force (kind Nodes) or the
    // distributed-load list at once; may be empty.
    FrmSHLoad(shell::Session& s, std::function<void(loads::ShareKind, int entry)> draw, QWidget* mainWindow);

    loads::ShareKind Kind() const { return kind_; }

    std::array<ui::NumberBox*, 3> txtNODCORD{};  // Wx, Wy, Wz
    std::array<QPushButton*, 3> Command3{};      // "Select", "End Select", "Close"

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void SelectPressed();
    void EndSelectPressed();

    shell::Session& s_;
    std::function<void(loads::ShareKind, int)> draw_;
    QWidget* mainWindow_;
    loads::ShareKind kind_;
    shell::WindowCommand armed_;  // the share collection this dialog armed
};

}  // namespace loadsforms
