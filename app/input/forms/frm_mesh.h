// "Element Sub-Division - Sub Mesh": the divisions, edge biases, family and
// start labels of a sub-mesh (element task 117) in its three forms: finite
// elements, transitions of 4-node elements (a pattern chosen among pictures
// drawn from the transition meshes) and line elements.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <vector>

#include "app/input/submesh_input.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmMESH : public ui::KitDialog {
    Q_OBJECT
public:
    FrmMESH(edit::EditContext& c, int mode, QWidget* mainWindow);
    ~FrmMESH() override;

    input::SubMeshFields Fields() const;
    void SetDef();
    void Select();
    // A click on transition picture k.
    void ChoosePattern(int k);
    // Whether the Z row is shown (family 70).
    bool ZRowShown() const { return !zRow_.empty() && !zRow_.front()->isHidden(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowZRow(bool on);
    // SetDef while the sub-mesh this dialog armed is the session's command.
    void SetDefWhileArmed();

    edit::EditContext& c_;
    int mode_;
    std::array<ui::NumberBox*, 9> ints_{};
    std::array<ui::NumberBox*, 6> reals_{};
    std::vector<QWidget*> zRow_;
    shell::WindowCommand armed_;  // the command this window armed
};

// The picture of transition pattern k (0..5) over a square, drawn from the
// pattern's elements.
QPixmap TransitionPicture(int pattern, int size);

}  // namespace inputforms
