// "Non-Linear Loading Effects": defines and queries one of the non-linear
// load commands of the current case (ESTR initial strain, SEFO element force,
// CDISP couple displacement, CFACT couple time curve), its fields and labels
// adapted to the command kind.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>

#include "app/session/load_session.h"
#include "ui/field_kit.h"

namespace loadsforms {

class FrmNL_LoadEFF : public ui::KitDialog {
    Q_OBJECT
public:
    // kind: 1 ESTR, 2 SEFO, 3 CDISP, 4 CFACT; pickedElem: the element picked
    // last in a view, for a double-click in the label field.
    FrmNL_LoadEFF(loads::LoadContext ctx, int kind, std::function<std::int16_t()> pickedElem,
                  QWidget* mainWindow);

    std::array<ui::NumberBox*, 2> txtINTEG{};  // 0 element or couple, 1 freedom or time curve
    ui::NumberBox* txtREAL = nullptr;          // txtREAL(0)
    std::array<QLabel*, 3> Label1{};
    QPushButton* Command1 = nullptr;      // "Query"
    QPushButton* OKButton = nullptr;      // "Define"
    QPushButton* CancelButton = nullptr;  // "Close"

private:
    void Query();

    loads::LoadContext ctx_;
    int kind_;
    ui::TypedLabelValues typed_{this};
};

}  // namespace loadsforms
