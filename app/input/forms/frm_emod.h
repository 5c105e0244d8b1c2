// "Element Modification": which attribute groups of the selected elements
// (line elements, node-list elements with GenTask 100, or couples in couple
// mode) the active defaults replace. "OK" records the groups in the editing
// context's ModifyFlags and starts the selection by the current method.
#pragma once

#include <QCheckBox>

#include <array>

#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmEMOD : public ui::KitDialog {
    Q_OBJECT
public:
    FrmEMOD(edit::EditContext& c, QWidget* mainWindow);

    void Ok();
    QCheckBox* Box(int i) const { return boxes_[std::size_t(i)]; }

private:
    edit::EditContext& c_;
    std::array<QCheckBox*, 7> boxes_{};
};

}  // namespace inputforms
