// The entry windows of the loads on line elements: "Element Point Loads"
// (frmPOINTLD), "Element Distributed Loads" (frmDISTLDS), "Element UDLs"
// (frmUDL) and "Thermal & Pressure - Beams and Pipes" (frmPRESS). One class,
// told apart by its kind: Enter adds a load to the element typed (or rewrites
// the entry under edit), Select hands the values to the appliers over the
// selection method, List/Edit arms the pick that opens the load of an
// element for edit.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "app/loads/forms/load_entry_window.h"
#include "app/loads/load_lists.h"

namespace loadsforms {

// What the window needs besides the session: drawing one entry at once (the
// point or distributed entry, or the element of a thermal row), the position
// of a point load typed as 0 along the element from node1 to node2 (nullopt:
// cancelled; without it 0 is entered as 0), and the unloading of another
// load form (the uniform load's List/Edit closes the distributed load list).
struct ElemLoadServices {
    std::function<void(loads::ElemLoadKind kind, int entry)> Draw;
    std::function<std::optional<float>(int node1, int node2)> PositionQuery;
    std::function<void(const char* form)> Unload;
};

class FrmElemLoad : public LoadEntryWindow {
    Q_OBJECT
public:
    FrmElemLoad(shell::Session& s, loads::ElemLoadKind kind, ElemLoadServices services, QWidget* mainWindow);

    loads::ElemLoadKind Kind() const { return kind_; }
    // The form's control name: "frmPOINTLD", "frmDISTLDS", "frmUDL", "frmPRESS".
    static const char* FormName(loads::ElemLoadKind kind);

    // The fields of entry DialogResult (frmPRESS: of element `element`),
    // written in plain number form.
    void Defaults(int element = 0);
    // The fields to the operation this window armed, while it is armed (the
    // thermal window: all four).
    void UDLOAD();
    // The fields in the order the load routines read them.
    loads::EntryReals Reals() const;
    // "<->": the load measured from the other end of the element.
    void Reverse();

    std::vector<ui::NumberBox*> txtNODCORD;  // the real fields, in the routines' order
    std::vector<QRadioButton*> optCOORD;     // "Global", "Local" (, "Projected Global")
    std::array<QCheckBox*, 2> Check1{};      // frmPRESS: (0) "Press", (1) "Temp"
    QLabel* lengthLabel = nullptr;           // Label2(2) or Label2(3): the element's length
    QPushButton* Command4 = nullptr;         // "<->" (frmPOINTLD, frmDISTLDS)

protected:
    bool OpenEntry(int entry) override;
    void EnterPressed() override;
    void SelectPressed() override;
    void ListEditPressed() override;
    int LabelLimit() const override;
    bool ShowStoredOf(int element) override;

private:
    std::vector<float> FieldValues() const;
    int Option() const;
    void ShowValues(const loads::ElemLoadFields& f);
    void ShowLength();
    void EnterNew(int element);
    void EnterEdit(int element);

    loads::ElemLoadKind kind_;
    ElemLoadServices services_;
};

}  // namespace loadsforms
