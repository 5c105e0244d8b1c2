// "Align Nodes" and "Move to Surface": the two tool windows that hand their
// values to node task 16 (align kind 0 and 1) and arm the selection. Both
// stay open for repeated selections; closing them ends the task.
#pragma once

#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <array>
#include <functional>

#include "app/input/node_align_input.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmAlign3 : public ui::KitDialog {
    Q_OBJECT
public:
    FrmAlign3(edit::EditContext& c, QWidget* mainWindow);
    ~FrmAlign3() override;

    input::AlignFields Fields() const;
    void Select();
    // The coordinates of the node a query has just shown.
    void ShowQueriedNode();
    // Hands the values over while the command this dialog armed is armed.
    void SetDefWhileArmed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    edit::EditContext& c_;
    std::array<QCheckBox*, 3> checks_{};
    std::array<ui::NumberBox*, 3> values_{};
    QCheckBox* toActive_;
    shell::WindowCommand armed_;  // the command this window armed
};

class FrmAlign2 : public ui::KitDialog {
    Q_OBJECT
public:
    FrmAlign2(edit::EditContext& c, QWidget* mainWindow);

    input::SurfaceFields Fields() const;
    void Select();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    edit::EditContext& c_;
    ui::NumberBox* csys_;
    ui::NumberBox* dir_;
    ui::NumberBox* coord_;
    std::array<QRadioButton*, 3> move_{};
    shell::WindowCommand armed_;  // the command this window armed
};

// A coordinate box of the align and plane dialogs: the real key filter and,
// when left, the text checked and given four decimals.
ui::NumberBox* AlignRealBox(QWidget* parent, const QString& name, const QString& accessible);

// The closing row of the model tool windows: "Select" (named selectName)
// running `select`, and the close button `closeCaption` ("Command1"), both
// acting after the box being edited is committed, at the right.
QHBoxLayout* SelectCloseRow(ui::KitDialog* d, const QString& selectName, const QString& closeCaption,
                            std::function<void()> select);

}  // namespace inputforms
