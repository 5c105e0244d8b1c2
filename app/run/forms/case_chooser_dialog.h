// The case chooser of the run dialogs' Browse buttons: a small modal list of
// the entries a request offers, with OK and Cancel.
#pragma once

#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <vector>

#include "app/run/case_chooser.h"
#include "ui/field_kit.h"

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}

namespace runforms {

class FrmSELCASE : public ui::KitDialog {
    Q_OBJECT
public:
    FrmSELCASE(const run::CaseListing& listing, QWidget* mainWindow);
    QListWidget* lstCASEREC = nullptr;
    QPushButton* cmdSELCASE = nullptr;  // OK
    QPushButton* cmdSELQUIT = nullptr;  // Cancel
    // The chosen entry's index after OK; -1 after Cancel.
    int Chosen() const { return chosen_; }

private:
    void Ok();
    int chosen_ = -1;
};

// The chooser for a request: "No Files Exist" when it offers nothing, the
// not-available message for a request it does not serve; DialogMode is -1
// then and after Cancel. After OK the entry is handed over (AcceptCase) and
// DialogMode keeps the request. True after OK.
bool ShowCaseChooser(QWidget* mainWindow, shell::Session& s, loads::LoadContext& ctx, std::int16_t request);

}  // namespace runforms
