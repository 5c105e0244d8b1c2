// "Bend Coefficients": the flexibility and stress intensification factors of
// a bend, mitre or socket welded elbow from a pipe element's section and
// material, into the shared fitting record, and the element selection that
// stores the record at the elements chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/props/pipe_fittings.h"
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

    // Evaluate; false (with the reason) when it was refused, and the results
    // it did not compute are cleared.
    bool Evaluate();
    // Arms the selection of the elements that receive the coefficients shown:
    // each element chosen gets them evaluated on its own section, material and
    // radius (props::BendForElement). Refused, with the reason and nothing
    // armed, unless the results shown come from the boxes as they stand.
    bool Select();
    // The default bend radius of the element in the box.
    void DefaultRadius();

private:
    std::int32_t Element(bool* ok) const;
    // The bend the boxes describe, or nullopt with the reason in `why`.
    std::optional<props::BendSelection> Inputs(std::string& why) const;
    // Enables the boxes that the chosen kind uses.
    void KindChanged();
    void ClearResults();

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
    // The bend of the results shown; nullopt while they show none.
    std::optional<props::BendSelection> shown_;
    ui::TypedLabelValues typed_{this};
};

// Opens the dialog modeless (one instance) and returns it; CloseBend closes it.
FrmBEND* ShowBend(shell::Session& s, QWidget* mainWindow);
void CloseBend();

}  // namespace propsforms
