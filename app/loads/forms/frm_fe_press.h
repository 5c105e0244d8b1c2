// "Face & Edge Loads (Solids)" (frmFEPress): pressures P1..P4 at the corners
// of one face of a finite element, with their direction kind. Enter adds the
// pressures at the typed element (or rewrites the entry under edit), Select
// hands them to the applier over the selection method, List/Edit arms the
// pick that opens an element's pressure for edit, and Node Group puts them on
// every face of the active node group.
#pragma once

#include <QRadioButton>

#include <array>
#include <functional>

#include "app/loads/forms/load_entry_window.h"

namespace loadsforms {

// Draws face-pressure entry `entry` at once (nothing when not set).
using FacePressDraw = std::function<void(int entry)>;

class FrmFEPress : public LoadEntryWindow {
    Q_OBJECT
public:
    FrmFEPress(shell::Session& s, FacePressDraw draw, QWidget* mainWindow);

    static constexpr const char* kFormName = "frmFEPress";

    // The fields of entry DialogResult; a stored direction kind of 0 or
    // above 3 becomes 1 in the table first.
    void Defaults();

    ui::NumberBox* txtFace = nullptr;            // txtNODE(1), the face ("1" at start)
    std::array<ui::NumberBox*, 4> txtNODCORD{};  // P1..P4
    std::array<QRadioButton*, 3> Option1{};      // "Normal", "Tangential IP", "Tangential OP"
    QPushButton* Command5 = nullptr;             // "Node Group"
    QLabel* Label1 = nullptr;                    // Label1(0): the column header

protected:
    bool OpenEntry(int entry) override;
    void EnterPressed() override;
    void SelectPressed() override;
    void ListEditPressed() override;
    int LabelLimit() const override;
    bool ShowStoredOf(int element) override;

private:
    // The fields of face-pressure entry k as stored.
    void ShowEntry(int k);
    // The fields as the load routines read them: 0 the face, 1..4 the
    // pressures, 5 the direction kind.
    std::array<float, 11> Reals() const;
    int Direction() const;
    void NodeGroupPressed();
    // Tells the user that a point of 0 takes P1's pressure, where the
    // pressures typed vary over the face; true when told.
    bool ZeroPointsTold(const std::array<float, 11>& reals);

    FacePressDraw draw_;
};

}  // namespace loadsforms
