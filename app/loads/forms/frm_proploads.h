// "Loading by Geometric Property Code (Beams & Pipes)": the entry window of
// the loads of one code at a time, and the list of every code's loads.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <array>

#include "app/loads/property_load_lines.h"
#include "app/session/load_session.h"
#include "ui/field_kit.h"

namespace loadsforms {

// The entry window, opened on a code. Typing or stepping to a code shows its
// loads at once; "Enter/Add to Table" stores the fields for the code and
// moves on to the next code, "Delete Loads" stores zeros (of both kinds). A
// code outside 1..GeomCount is refused with "Code Out of Range"; a model
// without geometric property codes gets a notice and nothing can be stored.
// The switch names the kind of distributed load the X, Y and Z fields show
// (as given or projected); a code's loads of the other kind are kept as
// they stand (loads::SwitchPropKind).
class FrmPROPLOADS : public ui::KitDialog {
    Q_OBJECT
public:
    FrmPROPLOADS(loads::LoadContext ctx, std::int16_t code, QWidget* mainWindow);

    // Loads the stored values of code into the fields.
    void INSERT(int code);

    ui::NumberBox* txtCODE = nullptr;  // txtCODE(0)
    ui::UpDown* UpDown2 = nullptr;
    std::array<ui::NumberBox*, 6> txtPROP{};  // X, Y, Z UDL, temperature, Pi, Po
    std::array<QRadioButton*, 2> optCOORD{};  // 0 "Projected UDL", 1 "UDL"
    std::array<QPushButton*, 2> Command2{};   // 0 "Enter/Add to Table", 1 "Delete Loads"
    QPushButton* Command1 = nullptr;          // "&Close"
    QLabel* lblNoCodes = nullptr;             // shown when the model has no code

private:
    void CodeChanged();
    void KindSwitched();
    void ShowUDL();
    void CodeLeaveCheck(std::string& text);
    void Step(int by);
    // Writes a code the program moves to into the code box.
    void StepTo(int code);
    // The texts of the value boxes and the kind switch.
    QStringList Boxes() const;
    void Store(bool clear);

    loads::LoadContext ctx_;
    bool refusedOnLeave_ = false;  // the code field's check has just refused its code
    // The loads of the code shown (shownCode_), as the switch and the
    // fields have left them: the kind the fields show and the other kind's
    // values, which the fields do not show.
    loads::PropLoads shown_;
    int shownCode_ = 0;
    bool stepping_ = false;   // the program writes the code box
    QStringList stepShown_;   // the boxes as the program last showed a code in them
    QStringList typedShown_;  // the boxes as a code typed last showed its loads
    bool showing_ = false;    // the boxes show the loads of the code typed
    bool keptStep_ = false;   // what typed_ kept was the program's showing
    ui::TypedLabelValues typed_{this};
};

// The list of the loads of every code, a page at a time beside its scroll
// bar. "Delete" clears the loads of the selected line's code; "Edit" opens
// the entry window on it and rebuilds the list afterwards.
class FrmPRPLDSList : public ui::KitDialog {
    Q_OBJECT
public:
    FrmPRPLDSList(loads::LoadContext ctx, QWidget* mainWindow);

    // Fills the page from the scroll bar's value.
    void Fill_List();

    QListWidget* lstVLIST = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<QPushButton*, 3> Command1{};  // 0 "&Close", 1 "Delete", 2 "Edit"
    QLabel* Label1 = nullptr;                // column heads
    QLabel* lblNoCodes = nullptr;

private:
    void SetScrollRange();
    // The code of the selected line; 0 when no line with a code is selected.
    int SelectedCode() const;

    loads::LoadContext ctx_;
    QWidget* mainWindow_;
};

}  // namespace loadsforms
