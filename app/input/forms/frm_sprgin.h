// "Couple Element Definition": couples entered one at a time by label, made
// from node pairs picked in a view or on a selection of nodes (to ground, or
// from a common node), loaded by label, and the fields assigned to a
// selection of couples through the element modification dialog.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cstdint>

#include "app/input/couple_input.h"
#include "app/input/forms/element_form_kit.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmSPRGIN : public ui::KitDialog {
    Q_OBJECT
public:
    // Opens in the kind DialogMode on the label DialogResult.
    FrmSPRGIN(edit::EditContext& c, QWidget* mainWindow);

    // The fields into the couple defaults and the next label.
    void DEFAULT();
    // The couple of the label field into the fields; a couple that exists
    // selects its kind.
    void UpDate();
    // The kind (0 "N to N", 1 "N to Grnd", 2 "Com N to N"): captions and
    // fields follow, a pending pick ends.
    void SetKind(int kind);
    int Kind() const { return kind_; }
    void Enter();
    void PickNodes();
    void Modify();
    void Next();
    // The couple list's "Edit": the couple's values into the fields.
    void EditCouple(int label);
    // A code chosen in the couple property list: the Stiff Code field.
    void SetStiffCode(std::int16_t code);
    // The next label that picks or a selection left.
    void TakePendingLabel();

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    input::CoupleFields Fields() const;
    // The bound of integer field i ("Label Out of Range" above it).
    double Bound(int i) const;

    edit::EditContext& c_;
    int kind_ = 0;
    std::array<ui::NumberBox*, 6> box_{};  // txtNODE(0..5)
    ui::TypedLabelValues typed_{this};
    // The boxes that show a stored couple, and the defaults they feed.
    ShownDefaults shown_;
    ui::NumberBox* rotation_;
    ui::UpDown* upDown_;
    std::array<QRadioButton*, 3> option_{};
    ui::HeadingRow* heads_;  // the column headings
    QPushButton* pick_;
    QPushButton* browse_;
    shell::WindowCommand armed_;  // the command this window armed
};

}  // namespace inputforms
