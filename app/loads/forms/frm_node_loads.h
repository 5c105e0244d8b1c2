// The entry windows of the nodal loads: "Nodal Loads" (frmNODELOAD), "Nodal
// Temperature - Solid Elements" (frmNoTemp) and "Prescribed Displacements"
// (frmNODEPRESC). One class, told apart by its kind: Enter adds the load at
// the node typed (or rewrites the entry under edit), Select hands the values
// to the applier over the selection method, List/Edit arms the pick that
// opens the load of a node for edit.
#pragma once

#include <functional>
#include <vector>

#include "app/loads/forms/load_entry_window.h"
#include "app/loads/load_entries.h"
#include "app/loads/node_load_fields.h"

namespace loadsforms {

// Draws entry `entry` of the kind's list at once (nothing when not set).
using NodeLoadDraw = std::function<void(loads::NodeLoadKind kind, int entry)>;

class FrmNodeLoad : public LoadEntryWindow {
    Q_OBJECT
public:
    FrmNodeLoad(shell::Session& s, loads::NodeLoadKind kind, NodeLoadDraw draw, QWidget* mainWindow);

    loads::NodeLoadKind Kind() const { return kind_; }
    // "frmNODELOAD", "frmNoTemp", "frmNODEPRESC".
    static const char* FormName(loads::NodeLoadKind kind);

    // The value fields of entry DialogResult, in plain number form.
    void Defaults();
    // The value fields in the order the load routines read them (1..).
    loads::EntryReals Reals() const;

    std::vector<ui::NumberBox*> txtNODCORD;  // the value fields, in order
    QLabel* Label1 = nullptr;                // Label1(0): the column header

protected:
    bool OpenEntry(int entry) override;
    void EnterPressed() override;
    void SelectPressed() override;
    void ListEditPressed() override;
    int LabelLimit() const override;
    bool ShowStoredOf(int node) override;

private:
    // The value fields of entry `entry` of the window's list, when it is one.
    bool ShowEntry(int entry);
    loads::NodeLoadKind kind_;
    NodeLoadDraw draw_;
};

}  // namespace loadsforms
