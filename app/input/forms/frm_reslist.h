// "Restrained Nodes": the restraint entries a page at a time, with a mark
// for each direction; an entry is edited in the restraints dialog or
// deleted, in the Model Definition task.
#pragma once

#include <functional>

#include "app/input/forms/label_list.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmRESList : public LabelListDialog {
    Q_OBJECT
public:
    // edit shows the restraints dialog on entry DialogResult.
    FrmRESList(edit::EditContext& c, std::function<void()> edit, QWidget* mainWindow);

    // "Delete": the selected entry removed, as one undo step.
    void Delete();
    // The activation: an empty table closes the list.
    void Activated();

protected:
    void changeEvent(QEvent* e) override;

private:
    edit::EditContext& c_;
};

}  // namespace inputforms
