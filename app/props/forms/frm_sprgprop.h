// "Couple Element Constants" and "Gap El Definition": the couple property
// table one code at a time, and one entry read as a gap element.
#pragma once

#include <array>

#include "app/props/couple_props.h"
#include "ui/field_kit.h"

class QCheckBox;
class QRadioButton;

namespace shell {
class Session;
}

namespace propsforms {

class CodePanel;

class FrmSPRGPROP : public ui::KitDialog {
    Q_OBJECT
public:
    // Opens on s.DialogResult.
    FrmSPRGPROP(shell::Session& s, QWidget* mainWindow);
    void INSERT(std::int16_t code);
    CodePanel& panel() { return *panel_; }

private:
    void EnterAdd();
    void GapDefinition();

    shell::Session& s_;
    QWidget* mainWindow_;
    CodePanel* panel_;
    std::array<ui::NumberBox*, 6> k_{};
    ui::NumberBox* ctype_;
    ui::NumberBox* co_;
};

class FrmGAP : public ui::KitDialog {
    Q_OBJECT
public:
    // Edits entry s.DialogResult (checked by the opener).
    FrmGAP(shell::Session& s, QWidget* mainWindow);

private:
    void Enter();

    shell::Session& s_;
    std::int16_t code_;
    ui::NumberBox* normal_;
    ui::NumberBox* size_;
    ui::NumberBox* coulomb_;
    ui::NumberBox* frictionZ_;
    ui::NumberBox* sliding_;
    QRadioButton* tension_;
    QRadioButton* compression_;
    QRadioButton* open_;
    QRadioButton* closed_;
    QCheckBox* conservative_;
};

}  // namespace propsforms
