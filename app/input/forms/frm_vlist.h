// "Node List": the nodes of the model a page at a time, with their group,
// coordinate system and local coordinates; a node is handed to the node
// input dialog for editing in the Model Definition task.
#pragma once

#include <QLabel>
#include <QPushButton>

#include <functional>

#include "ui/field_kit.h"
#include "ui/paged_list.h"

namespace shell {
class Session;
}

namespace inputforms {

class FrmVLIST : public ui::KitDialog {
    Q_OBJECT
public:
    // edit opens the node input dialog on a label.
    FrmVLIST(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow);

    // "UpDate": the pages as the model now stands.
    void UpDate();
    // "Edit" (and a double click): the selected row's node into the node input dialog.
    void Edit();

    ui::PagedList* List() const { return list_; }

private:
    void SetPages();

    shell::Session& s_;
    std::function<void(int)> edit_;
    ui::PagedList* list_;
    QLabel* maxLabel_;
};

}  // namespace inputforms
