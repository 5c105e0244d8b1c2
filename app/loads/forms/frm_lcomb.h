// "Load Case Combination": composes a combination of existing load cases with
// a factor each, saves it under a number and description and opens or appends
// saved ones, all through the selection dialog; the up-down control steps
// through the combinations in use. The dialog opens with the combination just
// picked when env.DialogMode is 5.
#pragma once

#include <array>

#include "app/loads/forms/case_set_dialog.h"

namespace loadsforms {

class FrmLCOMB : public CaseSetDialog {
    Q_OBJECT
public:
    FrmLCOMB(CaseSetEnv env, QWidget* mainWindow);

    ui::NumberBox* txtCase = nullptr;
    ui::NumberBox* txtFACT = nullptr;
    std::array<QPushButton*, 2> cmdADD{};    // Add to Comb, Replace
    std::array<QPushButton*, 2> cmdREM{};    // Remove from Comb, Clear Comb
    std::array<QPushButton*, 3> Command1{};  // Save, Open, Append

private:
    void FillLists(int mode) override;
    void CaseClicked(int row) override;
    void LineClicked(int row) override;
    void AddFromList() override { AddToComb(); }
    loads::CaseLine LineFromBoxes() const;
    void AddLine(const loads::CaseLine& line);
    void AddToComb();
    void Replace();
};

}  // namespace loadsforms
