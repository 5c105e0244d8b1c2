// The list windows of the load lists of the case in memory: a page of twelve
// fixed-pitch lines beside its scroll bar (the thermal rows all at once),
// the counter under it, and UpDate, Edit, Delete, Sort, "List only Visible
// Loads" and "&Close". Opened for one picked item (single-item mode) the
// list is a modal window that highlights that item's lines and closes after
// any command; closing always clears the list's item label.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/loads/load_lists.h"
#include "ui/field_kit.h"
#include "ui/paged_list.h"

namespace shell {
class Session;
}

namespace loadsforms {

class LoadListWindow : public ui::KitDialog {
    Q_OBJECT
public:
    // openEntry shows the entry window `form` ("frmPOINTLD" ...) on the
    // DialogResult the list has set. The item of single-item mode is the
    // list's item label in the session (NodeForceListNode, PointLoadListElem,
    // DistLoadListElem), 0 for a plain list.
    LoadListWindow(shell::Session& s, loads::LoadListKind kind,
                   std::function<void(const char* form)> openEntry, QWidget* mainWindow);

    loads::LoadListKind Kind() const { return kind_; }
    int Item() const { return item_; }
    bool SingleItem() const { return item_ > 0; }
    // The list's count (ElemTempCount for the thermal rows).
    int Count() const;

    // The lines of the page from the scroll value.
    void Fill_List();
    void UpDate();
    void Edit();
    void Delete();
    void Sort();
    // The activation: a list whose count is 0 closes.
    void Activate();

    ui::PagedList* lstVLIST = nullptr;
    QLabel* Label1 = nullptr;                // the column heads
    QLabel* Label2 = nullptr;                // the counter
    QCheckBox* Check1 = nullptr;             // "List only Visible Loads"
    std::array<QPushButton*, 4> Command1{};  // "UpDate", "Edit", "Delete", "Sort" (none in frmPRList)
    QPushButton* Command2 = nullptr;         // "&Close"

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::int16_t* ItemLabel() const;
    void SetPages();
    void Highlight();
    // The position of the chosen line's entry (for the thermal rows the
    // element of the line), 0 with no line chosen.
    int ChosenPosition() const;
    // The counter rewritten after a command; a single-item list then closes.
    void AfterCommand();

    shell::Session& s_;
    loads::LoadListKind kind_;
    std::function<void(const char* form)> openEntry_;
    QWidget* mainWindow_;
    int item_ = 0;
    bool visibleOnly_ = false;
    std::vector<int> thermal_;  // the elements of the thermal lines, in order
};

}  // namespace loadsforms
