// "Geometric Properties": the geometric property table one code at a time.
#pragma once

#include <array>
#include <functional>

#include "app/props/geom_props.h"
#include "ui/field_kit.h"

class QCheckBox;
class QPushButton;
class QWidget;

namespace shell {
class Session;
}

namespace propsforms {

class CodePanel;

class FrmGEOMPROP : public ui::KitDialog {
    Q_OBJECT
public:
    // Opens on s.DialogResult.
    FrmGEOMPROP(shell::Session& s, QWidget* mainWindow);

    // The entries of code into the boxes; the boxes into the entries of code.
    void INSERT(std::int16_t code);
    bool ASSIGN(std::int16_t code);

    CodePanel& panel() { return *panel_; }
    void SetBoxes(const props::GeomBoxes& b);
    props::GeomBoxes Boxes() const;

private:
    void EnterAdd();
    void LibraryProps();
    void OpenPlastic(bool offsets);
    void Extension(bool on);
    void RemoveExtension();
    void CloseDialog();
    void DeriveTube();
    void MakeUserDefined();
    std::optional<std::int16_t> CurrentCode() const;

    shell::Session& s_;
    QWidget* mainWindow_;
    CodePanel* panel_;
    ui::NumberBox* kind_;
    ui::NumberBox* desig_;
    std::array<ui::NumberBox*, 7> prop_{};
    std::array<ui::NumberBox*, 10> pipe_{};
    ui::NumberBox* shape_;
    std::array<ui::NumberBox*, 7> ext_{};
    QWidget* extRow_;
    QCheckBox* extn_;
};

}  // namespace propsforms
