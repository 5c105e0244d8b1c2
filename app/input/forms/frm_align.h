// "Create/Move Nodes": nodes created or moved at the mouse on a global
// plane, snapped to a spacing, with a dot grid in the plane views; its
// "Select" aligns chosen nodes to the plane. While it is open the views keep
// their origin offsets at 0 and the pointer's plane coordinates are shown.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <array>

#include "app/input/node_align_input.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmAlign : public ui::KitDialog {
    Q_OBJECT
public:
    FrmAlign(edit::EditContext& c, QWidget* mainWindow);
    ~FrmAlign() override;

    input::PlaneFields Fields() const;
    // Hands the fields over; spacings not above 0 are shown as replaced.
    void SetDef();
    // The plane view commands choose the plane: 0 X, 1 Y, 2 Z.
    void ChoosePlane(int option);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Show(const input::PlaneFields& f);
    // Runs a button's step on the handed-over fields.
    void Act(bool (*step)(edit::EditContext&, input::PlaneFields&));

    edit::EditContext& c_;
    std::array<QRadioButton*, 3> planes_{};
    std::array<ui::NumberBox*, 5> fields_{};  // 0..2 planes, 3 grid, 4 snap
    QCheckBox* grid_;
    std::array<QLabel*, 2> coords_{};
    shell::WindowCommand armed_;  // the command this window armed
};

}  // namespace inputforms
