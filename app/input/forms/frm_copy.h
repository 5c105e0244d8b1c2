// "Node Copy": copies of nodes at a spatial increment, optionally joined to
// their source nodes. As a tool window it starts each copy itself; in its
// node definition mode ("Node Definition", modal) it only places the new
// nodes of an element or couple copy or an extrusion for the calling
// operation.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <array>

#include "app/input/transform_input.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmCOPY : public ui::KitDialog {
    Q_OBJECT
public:
    // definitionMode: the modal node definition mode (request code 11).
    FrmCOPY(edit::EditContext& c, bool definitionMode, QWidget* mainWindow);
    ~FrmCOPY() override;

    bool DefinitionMode() const { return definition_; }
    input::NodeCopyFields Fields() const;
    // Copies the fields into the copy values (ticking "Preserve Sequence"
    // when the copy asks for it).
    void SetDef();
    // "Close" or "Cancel", and Escape.
    void reject() override;

private:
    void ShowStartLabel();

    edit::EditContext& c_;
    bool definition_;
    ui::NumberBox* count_;
    ui::NumberBox* start_;
    QLabel* countCaption_;
    std::array<ui::NumberBox*, 3> inc_{};
    QCheckBox* attachElement_;
    QCheckBox* attachCouple_;
    QCheckBox* preserve_;
    QWidget* mainWindow_;
    shell::WindowCommand armed_;  // the command this window armed
};

}  // namespace inputforms
