// "Element Offset Definition": the rigid end offsets of line elements,
// typed for one end ("Enter") or handed to the pick sequence ("Pick") that
// stores the same components at every picked end.
#pragma once

#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "app/model/store/store_records.h"
#include "app/session/operations.h"
#include "ui/field_kit.h"

namespace edit {
class EditContext;
}

namespace inputforms {

class FrmOFFSETS : public ui::KitDialog {
    Q_OBJECT
public:
    enum Field { Elem = 0, NodeEnd, RefEl };

    FrmOFFSETS(edit::EditContext& c, QWidget* mainWindow);

    // The components and the axes option for the pick sequence this window
    // armed, while it is armed: Pick hands them over.
    void SetVal();
    // The element in Elem: its offsets at the end that holds them, or what
    // the user typed where it holds none.
    void Load();
    // "<->": the other end.
    void SwitchEnd();
    void Enter();
    void Pick();

    ui::NumberBox* Box(Field f) const { return node_[std::size_t(f)]; }
    ui::NumberBox* Component(int k) const { return coord_[std::size_t(k)]; }
    QRadioButton* Option(int k) const { return option_[std::size_t(k)]; }

private:
    void ShowEnd(int end);
    void HandOver();
    void FieldLeft(int index);

    edit::EditContext& c_;
    std::array<ui::NumberBox*, 3> node_{};
    std::array<ui::NumberBox*, 3> coord_{};
    std::array<QRadioButton*, 2> option_{};
    model::ElemOffsetRecord record_;
    shell::WindowCommand armed_;  // the pick sequence this window armed
    ui::TypedLabelValues typed_{this};
};

}  // namespace inputforms
