// The selection dialog of load cases and named sets: a list of the entries of
// one index file, the number and description boxes, OK, Delete and Cancel.
// Every showing starts afresh from the request code in env.DialogMode; the
// requester reads the results from the shared values when it returns.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/loads/case_selection.h"
#include "ui/field_kit.h"

namespace loadsforms {

class FrmSELCASE : public ui::KitDialog {
    Q_OBJECT
public:
    FrmSELCASE(loads::SelectionEnv& env, QWidget* mainWindow);

    // Lists the request's index file again and selects line `line` (-1 none).
    void UpDate(int line);

    ui::HeadingRow* Label1 = nullptr;  // "No", "Description"
    ui::NumberBox* txtCase = nullptr;
    ui::NumberBox* txtCASETIT = nullptr;
    QListWidget* lstCASEREC = nullptr;
    QPushButton* cmdSELCASE = nullptr;  // OK
    QPushButton* cmdSELDEL = nullptr;   // Delete
    QPushButton* cmdSELQUIT = nullptr;  // Cancel
    QTimer Timer1;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Ok();
    void Delete();
    void FillFromLine(int row);
    void Waiting(bool on);
    // Raises and activates the window that was active when the dialog was
    // made, else the main window.
    void ReturnFocus();

    loads::SelectionEnv& env_;
    QWidget* mainWindow_;
    QPointer<QWidget> requester_;
};

// Shows the dialog for the request code in env.DialogMode and waits; true
// when it ended with the request code in place (OK).
bool ShowSelection(loads::SelectionEnv& env, QWidget* mainWindow);

}  // namespace loadsforms
