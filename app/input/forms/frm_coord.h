// "Coordinate Systems": creates, redefines, activates and deletes the local
// coordinate systems of the model.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <array>
#include <functional>

#include "ui/field_kit.h"

namespace shell {
class Session;
}

namespace inputforms {

class FrmCoord : public ui::KitDialog {
    Q_OBJECT
public:
    // activated runs after "Active" with the new system (the node input
    // dialog's label, the triad over the active view).
    FrmCoord(shell::Session& s, std::function<void(std::int16_t)> activated, QWidget* mainWindow);

    // The stored system of the "System No" text into the fields.
    void SetCDef();
    // The list of defined systems, keeping the box's text.
    void FillList();
    void Create();
    void Activate();
    void Delete();

private:
    void NumberChanged();
    void SetCaption();

    shell::Session& s_;
    std::function<void(std::int16_t)> activated_;
    QComboBox* number_;
    QComboBox* type_;
    QCheckBox* threeNode_;
    std::array<ui::NumberBox*, 8> value_{};
    QPushButton *create_, *active_, *delete_;
    ui::TypedLabelValues typed_{this};
};

}  // namespace inputforms
