// "Node Translation": a tool window over the main window that collects a
// scale about an origin node, three rotations and a translation, and applies
// them to each selection of nodes until it is closed.
#pragma once

#include <QCheckBox>

#include <array>

#include "app/input/transform_input.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace shell {
class Session;
}

namespace inputforms {

class FrmTRANS : public ui::KitDialog {
    Q_OBJECT
public:
    FrmTRANS(shell::Session& s, QWidget* mainWindow);

    // The fields as they stand.
    input::TranslationFields Fields() const;
    // Copies the fields into the translation's values.
    void SetDef();
    // SetDef while the translation this dialog armed is armed.
    void SetDefWhileArmed();

private:
    void BringBackLast();

    shell::Session& s_;
    ui::NumberBox* origin_;
    std::array<ui::NumberBox*, 7> reals_{};
    std::array<QCheckBox*, 3> axes_{};
    shell::WindowCommand armed_;  // the command this window armed
};

}  // namespace inputforms
