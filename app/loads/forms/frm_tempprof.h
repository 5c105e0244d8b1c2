// "Temperature Profile on Line Elements (ETPR Command)": runs the line
// temperature profile command for a start node, an element group and a
// profile file, and stays open for the next line.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <array>
#include <functional>

#include "app/session/load_session.h"
#include "ui/field_kit.h"

namespace loadsforms {

class FrmTempProf : public ui::KitDialog {
    Q_OBJECT
public:
    // activeGroup: the active element group, written into the group field;
    // pickedNode: the node picked last in a view, for a double-click in the
    // start node field.
    FrmTempProf(loads::LoadContext ctx, std::int16_t activeGroup, std::function<std::int16_t()> pickedNode,
                QWidget* mainWindow);

    std::array<ui::NumberBox*, 3> txtINTEG{};  // start node, element group, profile number
    QPushButton* OKButton = nullptr;           // "Generate"
    QPushButton* CancelButton = nullptr;       // "Close"

private:
    loads::LoadContext ctx_;
};

}  // namespace loadsforms
