// The model check dialog: seven check boxes, the group that offending items
// are put into, and the list of findings of the last run. The checks
// themselves run headless (app/edit/model_checks.h); this form only gathers
// the options, runs them under the wait cursor and lists what they write.
#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <array>

#include "app/edit/model_checks.h"
#include "ui/field_kit.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace editforms {

class FrmCheckMod : public ui::KitDialog {
    Q_OBJECT
public:
    FrmCheckMod(shell::Session& s, draw::Graphics& g, QWidget* mainWindow = nullptr);

    // "Run Check": the group number (a number beyond 16 bits refuses the run
    // with a message), the wait cursor, the options as ticked, the list
    // cleared, the checks, the pointer back.
    void RunCheck();
    // "Close": unloads the dialog; group numbers already set stay.
    void CloseClicked();

    std::array<QCheckBox*, edit::kCheckOptionCount> Check1{};
    ui::NumberBox* txtNODE = nullptr;  // "Add to Group No"
    QListWidget* List1 = nullptr;      // the findings
    QPushButton* runButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    shell::Session& s_;
    draw::Graphics& g_;
    QWidget* mainWindow_;
};

// Registers the dialog as the session's form "frmCheckMod": the one instance
// is shown, loaded first when it is not.
void InstallCheckForm(shell::Session& s, draw::Graphics& g, QWidget* mainWindow);
// The instance, or null when it is not loaded.
FrmCheckMod* CheckForm();
// Unloads the instance (the main window's closing of every dialog).
void CloseCheckForm();

}  // namespace editforms
