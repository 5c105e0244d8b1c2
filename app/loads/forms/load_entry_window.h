// The frame of the modeless load entry windows of the Load Definition task:
// a tool window over the main window with a label field, the value fields of
// its kind, and "Enter", "Select", "List/Edit" and "&Close". Each showing is
// an activation: DialogResult 1 or more opens that entry for edit, 0 leaves
// the window in new-entry mode. Closing the window, by its button, its close
// box or the unloading of the forms, disarms the views: GenTask and the pick
// state 0 and the status line cleared.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/session/operations.h"
#include "ui/field_kit.h"

class QGridLayout;

namespace shell {
class Session;
}

namespace loadsforms {

// The accessible name of a control (its caption as the user reads it) with
// its control name.
void NameControl(QWidget* w, const QString& objectName, const QString& accessibleName);

class LoadEntryWindow : public ui::KitDialog {
    Q_OBJECT
public:
    // form: the control name of the window ("frmPOINTLD"); topTwips: its top
    // edge below the main window's top; labelCaption: the caption over the
    // label field ("Elem", "Node").
    LoadEntryWindow(shell::Session& s, const char* form, const char* caption, int topTwips,
                    const char* labelCaption, QWidget* mainWindow);

    // The activation: reads DialogResult (1 or more: OpenEntry on it).
    void Activate();
    // The entry under edit, 0 in new-entry mode.
    int EditEntry() const { return editEntry_; }

    ui::NumberBox* txtNODE = nullptr;  // txtNODE(0), the label field (" 0" at start)
    QPushButton* Command2 = nullptr;   // "Enter"
    QPushButton* Command3 = nullptr;   // "Select"
    QPushButton* ListEdit = nullptr;   // "List/Edit"
    QPushButton* Command1 = nullptr;   // "&Close"

protected:
    // The kind's own part of the window. Call Finish() at the end of the
    // derived constructor, after the value fields are in Fields().
    QGridLayout* Fields() const { return fields_; }
    void Finish(const char* listEditName);

    // Opens entry `entry` for edit: fills the fields; false when it is no
    // entry (the window stays in new-entry mode).
    virtual bool OpenEntry(int entry) = 0;
    virtual void EnterPressed() = 0;
    virtual void SelectPressed() = 0;
    virtual void ListEditPressed() = 0;
    // The highest label the label field takes (ElementCount, NodeCount): a
    // higher one gives "Label Out of Range" when the field is left, and "0".
    virtual int LabelLimit() const = 0;

    // The whole number of the label field, 0 when it is not one.
    int TypedLabel() const;
    // The values stored for the item whose label is being typed (1 up to
    // LabelLimit()), shown in new-entry mode; false when it holds nothing
    // (the fields then hold what the user typed).
    virtual bool ShowStoredOf(int label)
    {
        (void)label;
        return false;
    }
    // Before Enter adds a load to item `itemName` ("Node 7") that already
    // holds `held` loads of the window's kind: the user's Yes to add another
    // beside them. The question says that No adds nothing and where the
    // load there is changed.
    bool AddBesideHeld(const std::string& itemName, int held);
    // A value field "txtNODCORD(index)": "0" at start, the real key filter,
    // and when it is left its text validated (not a number: 0) and written
    // again by `format`. The caller places it.
    // A box that may be left blank (`blankStays`) starts blank and stays
    // so when left blank; any other starts at 0 and takes 0 for a blank.
    ui::NumberBox* ValueBox(int index, const char* caption, std::function<std::string(float)> format,
                            bool blankStays = false);
    // The number in a value field, 0 when it holds none.
    static float BoxValue(const ui::NumberBox* box);
    // Back to new-entry mode: label " 0", DialogResult 0, the label field enabled.
    void BackToNewEntry();
    // "Select": the entry mode left and the operation armed over the
    // selection method (the range dialog, the prompt, or the applier at once)
    // with `reals`, the values its picks store.
    void ArmSelect(std::int16_t selectEntity, std::int16_t genTask, const std::array<float, 11>& reals);
    // A box left or an option changed: the values reach the picks of the
    // operation this window armed, while it is still armed, and no other.
    void HandOverWhileArmed(const std::array<float, 11>& reals);
    // "List/Edit": the entry mode left and the pick of one item armed with
    // its status text.
    void ArmListEdit(std::int16_t selectEntity, std::int16_t genTask, std::int16_t pickState,
                     const std::string& status);
    // The focus moves on as the Tab key moves it.
    void MoveOn();

    void closeEvent(QCloseEvent* e) override;

    shell::Session& s_;
    QWidget* mainWindow_;
    int editEntry_ = 0;
    ui::TypedLabelValues typed_{this};

private:
    QGridLayout* fields_;
    int topTwips_;
    shell::WindowCommand armed_;  // the pick this window armed
};

}  // namespace loadsforms
