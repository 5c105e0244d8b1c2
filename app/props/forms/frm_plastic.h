// "Non Linear Geom Properties": the plastic moduli, the non-linear type and
// the graphic offsets of a geometric property code.
#pragma once

#include <array>

#include "app/props/plastic_props.h"
#include "ui/field_kit.h"

class QGroupBox;

namespace shell {
class Session;
}

namespace propsforms {

class FrmPLASTIC : public ui::KitDialog {
    Q_OBJECT
public:
    // Opens on s.DialogResult, with the offsets when s.DialogReal is -85.
    FrmPLASTIC(shell::Session& s, QWidget* mainWindow);
    void INSERT(std::int16_t code);

private:
    void Enter();

    shell::Session& s_;
    ui::NumberBox* code_;
    ui::NumberBox* type_;
    std::array<ui::NumberBox*, 3> moduli_{};
    std::array<ui::NumberBox*, 2> offsets_{};
    QGroupBox* offsetFrame_;
    ui::TypedLabelValues typed_{this};
};

}  // namespace propsforms
