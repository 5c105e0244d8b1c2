// "Element Copy": the modal choice of the number of copies of the selected
// elements (or couples), the label of the first copy, and whether the copies
// get new nodes or join existing nodes a fixed label increment higher.
#pragma once

#include <QRadioButton>

#include "app/input/transform_input.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmELECOPY : public ui::KitDialog {
    Q_OBJECT
public:
    FrmELECOPY(edit::EditContext& c, QWidget* mainWindow);

    input::ElementCopyFields Fields() const;
    // "&Cancel" and Escape: the values written, nothing to copy.
    void reject() override;

private:
    edit::EditContext& c_;
    ui::NumberBox* count_;
    ui::NumberBox* start_;
    ui::NumberBox* increment_;
    QRadioButton* newNodes_;
    QRadioButton* existing_;
};

}  // namespace inputforms
