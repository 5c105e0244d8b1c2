// "Beam Element Definition": the one-row entry strip of line elements. Its
// fields are at once the element shown, the active element defaults (DEFAULT)
// and the input of "Enter", "Pick Nodes" and "Modify ".
#pragma once

#include <QLabel>

#include <array>

#include "app/input/forms/element_entry.h"

namespace inputforms {

class FrmELEMIN : public ElementEntryDialog {
    Q_OBJECT
public:
    // The fields of the strip (txtNODE indices).
    enum Field { Elem = 0, Node1, Node2, Node3, Geom, Mat, Taper, RelZ, RelY, CO, Offset, Type, kFields };

    FrmELEMIN(edit::EditContext& c, QWidget* mainWindow);

    // The fields into the active defaults.
    void DEFAULT();
    // The element whose label stands in Elem into the fields (Offset kept);
    // for a free label, nodes 0 and the active defaults.
    void UpDate() override;
    void Enter() override;
    void PickNodes() override;
    void Modify() override;
    void Browse() override;
    // "N": the next free label, nodes 0.
    void Next() override;
    // A code chosen in a property list: into field `field` (Geom, Mat or CO).
    void TakeCode(Field field, std::int16_t code);
    // The element list's "Edit": element `label` as typing its label shows it.
    void EditElement(int label);

    ui::NumberBox* Box(Field f) const { return node_[std::size_t(f)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FieldLeft(int index);
    // The active defaults into the fields from Node3 on (Offset kept).
    void ShowActiveDefaults();
    void ShowBendRadius();
    void TypeChosen(bool focusNode3);
    std::int16_t Int(Field f) const;

    std::array<ui::NumberBox*, kFields> node_{};
    std::array<ui::NumberBox*, 2> real_{};
    QLabel* radiusCaption_;
};

}  // namespace inputforms
