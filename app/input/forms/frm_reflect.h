// "Node Reflect": the modal choice of a reflection of nodes in a plane normal
// to a global axis, through a pivot node or a typed position, in place or
// onto new nodes. Its "Select" leaves the selection to be armed by the menu.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

#include <array>

#include "app/input/transform_input.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmREFLECT : public ui::KitDialog {
    Q_OBJECT
public:
    FrmREFLECT(edit::EditContext& c, QWidget* mainWindow);

    input::ReflectionFields Fields() const;
    // "Select": the values handed over and the dialog closed, unless a field
    // is refused.
    void Select();
    // "&Cancel" and Escape: nothing is to be armed.
    void reject() override;

private:
    void PivotChanged();

    edit::EditContext& c_;
    std::array<QCheckBox*, 3> checks_{};
    ui::NumberBox* start_;
    ui::NumberBox* pivot_;
    std::array<ui::NumberBox*, 3> translation_{};
    std::array<QRadioButton*, 3> direction_{};
};

}  // namespace inputforms
