// What the beam and solid element dialogs share: the Elem field with its
// up-down and "N", the buttons "Enter", "Pick Nodes", "Modify ", "Browse" and
// "&Close", "Overwrite Check", the type list that "Browse" shows, and the
// next label that the element creation leaves for the Elem field.
#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

#include <array>
#include <string>

#include "app/input/forms/element_form_kit.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class ElementEntryDialog : public ui::KitDialog {
    Q_OBJECT
public:
    // The element whose label stands in Elem into the fields.
    virtual void UpDate() = 0;
    virtual void Enter() = 0;
    virtual void PickNodes() = 0;
    virtual void Modify() = 0;
    virtual void Browse() = 0;
    // "N": the next free label into Elem, a beep, the focus to Elem.
    virtual void Next();
    // The label the element creation left for the Elem field, if it is one
    // the dialog has not taken yet (at the dialog's activation).
    void TakePendingLabel();
    // The label the element creation has just left, into the Elem field.
    void TakeLeftLabel();
    // The up-down runs from 1 to the next free label, never past MaxElems.
    void SetUpDownRange();
    bool OverwriteCheck() const { return overwrite_->isChecked(); }

protected:
    ElementEntryDialog(edit::EditContext& c, QWidget* mainWindow, const std::array<const char*, 8>& types);

    // Elem's up-down and "N" beside it in row 1 of `grid` from column `col`;
    // the column after them.
    int AddLabelControls(QGridLayout* grid, ui::NumberBox* elem, int col);
    // The button row under the fields, the type list above it.
    void AddButtons(QLayout* top);
    // A field's value refused when it is left: the message, and "0".
    void Refuse(ui::NumberBox* box, bool label);
    // The type list shown for a choice ("Select"), and hidden again with
    // the chosen entry's first two characters.
    void ShowTypeList();
    std::string HideTypeList();
    void SetBrowseEnabled(bool on) { browse_->setEnabled(on); }
    // The value of an integer field (0 beyond 16 bits; such values are
    // refused when the field is left).
    static std::int16_t IntOf(const ui::NumberBox* box);
    // The end of the opening: the up-down's range, the size, the place.
    void FinishOpening();
    // "Modify ": the element modification dialog for operation `task`, after
    // the caller's DEFAULT.
    void ShowModify(std::int16_t task);
    // A property list ("frmGEOMLIST", "frmMATLIST", "frmCONSTLIST").
    void ShowPropertyList(const char* form);

    void changeEvent(QEvent* e) override;

    edit::EditContext& c_;
    QWidget* mainWindow_;
    ui::NumberBox* elem_ = nullptr;
    ui::TypedLabelValues typed_{this};
    // The boxes that show a stored element, and the defaults they feed.
    ShownDefaults shown_;
    ui::UpDown* upDown_ = nullptr;
    QPushButton* browse_;
    QCheckBox* overwrite_;
    QListWidget* types_;
    int browseField_ = 0;

private:
    std::string lastPending_;
};

}  // namespace inputforms
