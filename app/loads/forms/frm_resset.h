// "Processed Results SETs": composes a SET of processed result cases, saves
// it under a number and description and opens saved ones through the
// selection dialog; the up-down control steps through the SETs in use. Opening
// the dialog sets CurResults to 1, so that the selection dialog reads a SET's
// members; it stays 1 after the dialog closes. The dialog opens with the SET
// just picked when env.DialogMode is 9.
#pragma once

#include <array>

#include "app/loads/forms/case_set_dialog.h"

namespace loadsforms {

class FrmRESSET : public CaseSetDialog {
    Q_OBJECT
public:
    FrmRESSET(CaseSetEnv env, QWidget* mainWindow);

    ui::NumberBox* txtCASE = nullptr;
    std::array<QPushButton*, 2> cmdADD{};  // Add to SET, All to SET
    QPushButton* cmdREM = nullptr;
    QLabel* Label2 = nullptr;                // position of the current SET line
    std::array<QPushButton*, 2> Command1{};  // Save, Open

private:
    void FillLists(int mode) override;
    void CaseClicked(int row) override;
    void LineClicked(int row) override;
    void AddFromList() override { AddToSet(); }
    void AddToSet();
    void AllToSet();
};

}  // namespace loadsforms
