// "Distributed - Face & Edge Loads (Solids)" (frmPressDist): a pressure that
// runs linearly from Value 1 at Coord 1 to Value 2 at Coord 2 along one axis;
// each corner of a face in that range takes the value at its coordinate.
// Select hands it to the applier over the selection method, Node Group puts
// it on every face of the active node group. It has no label field and no
// edit mode: a distributed entry, once made, is edited as a face pressure.
#pragma once

#include <QRadioButton>

#include <array>

#include "app/loads/forms/load_entry_window.h"

namespace loadsforms {

class FrmPressDist : public LoadEntryWindow {
    Q_OBJECT
public:
    FrmPressDist(shell::Session& s, QWidget* mainWindow);

    static constexpr const char* kFormName = "frmPressDist";

    // The fields as the load routines read them: 0 the face, 1..4 Coord 1,
    // Value 1, Coord 2, Value 2, 5 the direction kind, 6 the axis 1..3.
    std::array<float, 11> Reals() const;
    // A field left or an option changed: the fields to the distribution this
    // window armed, while it is armed.
    void SetVal();

    ui::NumberBox* txtFace = nullptr;            // txtNODE(1), the face ("1" at start)
    std::array<ui::NumberBox*, 4> txtNODCORD{};  // Coord 1, Value 1, Coord 2, Value 2
    std::array<QRadioButton*, 3> Option1{};      // "Normal", "Tangential IP", "Tangential OP"
    std::array<QRadioButton*, 3> Option2{};      // "X Dir", "Y Dir", "Z Dir"
    QPushButton* NodeGroup = nullptr;            // Command1(2), "Node Group"

protected:
    bool OpenEntry(int) override { return false; }
    void EnterPressed() override {}
    void SelectPressed() override;
    void ListEditPressed() override {}
    int LabelLimit() const override;

private:
    // The chosen-axis coordinate of the node picked last into field i.
    void TakePickedCoordinate(std::size_t i);
    void NodeGroupPressed();
};

}  // namespace loadsforms
