// The four property code lists: "Geometric Property Table", "Material
// Property Table", "Couple Ele Constants Table" and "General IC Constants
// Table". Each shows its table a page at a time under a header; a code is
// opened in its entry dialog, a new code added, the chosen code applied to a
// selection of elements or couples, or handed to the entry dialog that asked
// for it.
#pragma once

#include <QPointer>
#include <QPushButton>

#include <array>
#include <cstdint>

#include "app/props/property_lists.h"
#include "ui/field_kit.h"
#include "ui/paged_list.h"

namespace shell {
class Session;
}

namespace propsforms {

class FrmPropList : public ui::KitDialog {
    Q_OBJECT
public:
    FrmPropList(shell::Session& s, props::PropList list, QWidget* mainWindow);

    // Rebuilds the rows of the page from the table.
    void Fill_List();
    // The code of the chosen row (0 when no row is chosen).
    int ChosenCode() const;

    void Edit();
    void Add();
    void Apply();
    void SelectCodeNo();
    void CloseList();

    ui::PagedList* List() const { return list_; }
    // Close, Edit, Add and the apply button, in the places of the list's
    // control array; "Select Code No".
    QPushButton* CloseButton() const { return close_; }
    QPushButton* EditButton() const { return edit_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* ApplyButton() const { return apply_; }
    QPushButton* SelectButton() const { return select_; }

private:
    void SetPages();
    // The entry dialog of the table, opened modally on code.
    void OpenEntry(std::int16_t code);

    shell::Session& s_;
    props::PropList kind_;
    QWidget* mainWindow_;
    ui::PagedList* list_ = nullptr;
    QPushButton *close_ = nullptr, *edit_ = nullptr, *add_ = nullptr, *apply_ = nullptr, *select_ = nullptr;
};

// The lists of the main window, registered as the session's forms
// "frmGEOMLIST", "frmMATLIST", "frmSPRGLIST" and "frmCONSTLIST": one window
// each, brought up again when asked for while open.
class PropListWindows {
public:
    PropListWindows(shell::Session& s, QWidget* mainWindow);
    ~PropListWindows();

    void Show(props::PropList list);
    FrmPropList* Window(props::PropList list) const { return windows_[std::size_t(list)]; }
    // Closes every open list (the unloading of all forms).
    void CloseAll();

private:
    shell::Session& s_;
    QWidget* mainWindow_;
    std::array<QPointer<FrmPropList>, 4> windows_;
};

}  // namespace propsforms
