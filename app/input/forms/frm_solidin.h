// "Solid Element Definition": the one-line entry form of elements with a
// node list (plane and axisymmetric solids, shells, membranes, 3-D solids),
// typed as a connectivity text or picked node by node.
#pragma once

#include <QLineEdit>

#include <array>

#include "app/input/forms/element_entry.h"

namespace inputforms {

class FrmSOLIDIN : public ElementEntryDialog {
    Q_OBJECT
public:
    // txtNODE indices.
    enum Field { Elem = 0, Geom, Mat, Type, NN, SOpt, CO, kFields };

    FrmSOLIDIN(edit::EditContext& c, QWidget* mainWindow);

    // The fields into the active defaults (a Type of 0 first becomes 50).
    void DEFAULT();
    // The element whose label stands in Elem into the fields.
    void UpDate() override;
    void Enter() override;
    void PickNodes() override;
    void Modify() override;
    void Browse() override;
    // "N": the next free label, the connectivity cleared.
    void Next() override;
    // A code chosen in a property list: into Geom or Mat.
    void TakeCode(Field field, std::int16_t code);
    // The element list's "Edit": element `label` as typing its label shows it.
    void EditElement(int label);

    ui::NumberBox* Box(Field f) const { return node_[std::size_t(f)]; }
    QLineEdit* Connectivity() const { return conn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FieldLeft(int index);
    void TypeChanged();
    void NodeCountChanged();
    void TypeChosen();
    std::int16_t Int(Field f) const;

    std::array<ui::NumberBox*, kFields> node_{};
    std::array<ui::NumberBox*, 2> real_{};
    QLineEdit* conn_;
};

}  // namespace inputforms
