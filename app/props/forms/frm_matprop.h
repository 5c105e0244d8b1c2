// "Material Properties": the material table one code at a time, with the
// pipework values and temperature points while the pipework tables exist.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "app/props/mat_props.h"
#include "ui/field_kit.h"

class QCheckBox;
class QLabel;

namespace shell {
class Session;
}

namespace propsforms {

class CodePanel;

class FrmMATPROP : public ui::KitDialog {
    Q_OBJECT
public:
    // Opens on s.DialogResult.
    FrmMATPROP(shell::Session& s, QWidget* mainWindow);

    void INSERT(std::int16_t code);
    props::MatBoxes Boxes() const;
    // Writes the boxes as the program does (the nu box derives G).
    void SetBoxes(const props::MatBoxes& b);
    bool ExtensionOpen() const;
    CodePanel& panel() { return *panel_; }
    shell::Session& session() { return s_; }

private:
    void EnterAdd();
    void ShowPoint(int k);
    void EnterPoint();
    void Extension(bool on);
    void RemoveExtension();
    // Notes the G shown and the ratio it goes with.
    void KeepShear();

    shell::Session& s_;
    QWidget* mainWindow_;
    CodePanel* panel_;
    ui::NumberBox* name_;
    std::array<ui::NumberBox*, 7> values_{};
    std::array<ui::NumberBox*, 4> pipe_{};
    std::array<ui::NumberBox*, 4> point_{};
    ui::UpDown* pointUpDown_;
    QLabel* pointLabel_;
    QWidget* panelRow_;
    QCheckBox* extn_;
    std::optional<double> keptNu_;
    QString keptG_;
};

}  // namespace propsforms
