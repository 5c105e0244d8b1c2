// "Cables/Catenary Definition": the cable element, its unstretched length,
// added mass and sub-element count, the four cable commands and the list of
// their result lines. A modeless window of the main window.
#pragma once

#include <QListWidget>
#include <QPushButton>

#include <array>

#include "app/input/cable_input.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmCables : public ui::KitDialog {
    Q_OBJECT
public:
    FrmCables(edit::EditContext& c, QWidget* mainWindow);

    input::CableFields Fields() const;
    // The command of button 0..3 on the fields as they stand.
    void Run(int button);

private:
    edit::EditContext& c_;
    ui::NumberBox* element_;
    ui::NumberBox* length_;
    ui::NumberBox* mass_;
    ui::NumberBox* subs_;
    QListWidget* list_;
    std::array<QPushButton*, 4> buttons_{};
};

}  // namespace inputforms
