// "Insert  Bend": the radius, the elements of the arc, the first new node and
// whether the active bend coefficients go with them; then the two-element
// pick that replaces the corner by the bend.
#pragma once

#include "ui/field_kit.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace shell {
class Session;
}

namespace propsforms {

class FrmInsertBend : public ui::KitDialog {
public:
    FrmInsertBend(shell::Session& s, QWidget* mainWindow);

    // The option of arc elements i (0 beams, 1 type 2, 2 type 3).
    void ChooseOption(int i);
    // "Pick Elements": true when the checks passed, the pick is armed and
    // the dialog has closed.
    bool PickElements();

private:
    shell::Session& s_;
    ui::NumberBox* radius_ = nullptr;
    ui::NumberBox* segments_ = nullptr;
    ui::NumberBox* startNode_ = nullptr;
    QRadioButton* options_[3] = {};
    QCheckBox* apply_ = nullptr;
    QLabel* coeffs_[3] = {};
};

// Opens the dialog modally.
void ShowInsertBend(shell::Session& s, QWidget* mainWindow);

// True while FittingRecord holds bend coefficients (Type 1 to 5 and a bend
// radius above 0).
bool HoldsBendCoefficients(const shell::Session& s);

}  // namespace propsforms
