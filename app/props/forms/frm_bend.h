// "Bend Coefficients": the flexibility and stress intensification factors of
// a bend, mitre or socket welded elbow from a pipe element's section and
// material, into the shared fitting record, and the element selection that
// stores the record at the elements chosen.
#pragma once

#include <cstdint>

#include "ui/field_kit.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace shell {
class Session;
}

namespace propsforms {

class FrmBEND : public ui::KitDialog {
public:
    FrmBEND(shell::Session& s, QWidget* mainWindow);

    // Evaluate; false (with the message) when it failed.
    bool Evaluate();
    void Select();
    // The default bend radius of the element in the box.
    void DefaultRadius();

private:
    std::int32_t Element(bool* ok) const;

    shell::Session& s_;
    QWidget* mainWindow_;
    ui::NumberBox* elem_ = nullptr;
    QRadioButton* kinds_[3] = {};
    QCheckBox* flanges_[2] = {};
    QRadioButton* longRadius_ = nullptr;
    QRadioButton* shortRadius_ = nullptr;
    ui::NumberBox* radius_ = nullptr;
    ui::NumberBox* angle_ = nullptr;
    ui::NumberBox* pressure_ = nullptr;
    QLabel* results_[3] = {};
};

// Opens the dialog modeless (one instance) and returns it; CloseBend closes it.
FrmBEND* ShowBend(shell::Session& s, QWidget* mainWindow);
void CloseBend();

}  // namespace propsforms
