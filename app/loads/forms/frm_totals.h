// The two small dialogs of the load case in memory: the gravitational
// accelerations, and the totals of the loads with the lines of action of
// each total.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <map>

#include "app/session/load_session.h"
#include "ui/field_kit.h"

namespace model {
class ModelStore;
}

namespace loadsforms {

// "Gravitational Constants": AccelX, AccelY, AccelZ, stored only by "&OK".
class FrmGRAV : public ui::KitDialog {
    Q_OBJECT
public:
    FrmGRAV(model::ModelStore& store, QWidget* mainWindow);
    std::array<ui::NumberBox*, 3> txtNODCORD{};
    QPushButton* cmdOK = nullptr;     // Command2(0)
    QPushButton* cmdClose = nullptr;  // Command2(1)

private:
    model::ModelStore& store_;
};

// "Total Loads & Center of Force Location": the totals last computed, in
// engineer's units (divided by 1000, kN or kips) when LoadEngUnits is 1. "OK"
// hands the echo box to the case writer as session.DialogResult (1 ticked);
// closing by the window box leaves it. "Engineer's Units" sets LoadEngUnits at
// once; the fields change at the next showing.
class FrmTEMP : public ui::KitDialog {
    Q_OBJECT
public:
    FrmTEMP(model::ModelStore& store, loads::LoadSession& session, QWidget* mainWindow);
    std::map<int, QLabel*> lblFORCE;  // 0..2 totals; 4, 5, 6, 8, 9, 10 the lines of action
    QCheckBox* chkDISPSW = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
};

// The texts of the totals dialog's fields, by field number.
std::map<int, std::string> TotalsTexts(const loads::LoadTotals& t, std::int16_t engUnits,
                                       std::int32_t inchUnits);

}  // namespace loadsforms
