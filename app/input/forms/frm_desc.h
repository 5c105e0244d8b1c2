// The model description dialog shown before New, Save and Save As write the
// model: company name, title, units, author, reference and description, with
// the choices of the save (purge results, save the current group SET, log
// model changes in the definition text) or, for a model just created, the
// choice of units.
#pragma once

#include <QCheckBox>

#include "ui/field_kit.h"

namespace shell {
class Session;
}

namespace inputforms {

class FrmDesc : public ui::KitDialog {
    Q_OBJECT
public:
    // Fills the boxes from the session's model; the model is changed only by Save.
    explicit FrmDesc(shell::Session& s, QWidget* mainWindow = nullptr);

    // "Save": DialogMode 1 (2 with "Purge Results"), DialogResult from
    // "SaveCurrent Group SET", the texts and the layout flag back to the model,
    // and the unit flag when the unit box is shown.
    void SaveClicked();
    // "&Cancel": DialogMode 0 and DialogResult 0, the model unchanged.
    void CancelClicked();

    ui::NumberBox *title, *units, *by, *ref, *desc, *company;
    QCheckBox *purge, *saveGroupSet, *keepLayout, *inchUnits;

private:
    shell::Session& s_;
    bool fresh_ = false;  // a model just created: the unit choice is shown
};

}  // namespace inputforms
